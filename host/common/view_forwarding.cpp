#include "host/common/view_forwarding.h"

#include <system_error>

#include "host/common/address_policy.h"
#include "host/common/file_url.h"
#include "toolkit/percent_encoding.h"

namespace {

// The address as it goes into the page: characters that are not plain
// address characters are percent-encoded (so that quotes and markup cannot
// leave the attribute), then "&" is written as markup requires.
std::string escapedAddress(const std::string& url) {
  std::string out;
  for (char c : toolkit::percentEncode(url, ":/?#[]@!$&()*+,;=%")) {
    if (c == '&')
      out += "&amp;";
    else
      out += c;
  }
  return out;
}

}  // namespace

bool needsForwarding(const std::string& url) {
  return hasUrlScheme(url, "file") && url.find_first_of("?#") != std::string::npos;
}

std::string forwardingPage(const std::string& url) {
  const std::string target = escapedAddress(url);
  return "<!DOCTYPE html>\n"
         "<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"refresh\" content=\"0; url='" +
         target +
         "'\">\n"
         "<title>Brelo Chess</title>\n"
         "<p><a href=\"" +
         target + "\">View the game</a></p>\n";
}

std::string addressToOpen(const std::string& url, const std::filesystem::path& folder, std::string& error) {
  if (!needsForwarding(url)) return url;
  if (folder.empty()) {
    error = "there is no folder to write the game's page into";
    return {};
  }
  const std::filesystem::path page = folder / kForwardingPage;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Written into a file of its own and renamed into place, so that a browser
  // never reads half a page, and nothing planted in the folder (a link at
  // the page's name, a FIFO) is followed or opened.
  const std::filesystem::path part =
      writeNewFile(folder, std::string(kForwardingPage) + ".", forwardingPage(url), error);
  if (part.empty()) return {};
  std::filesystem::rename(part, page, ec);
  if (ec) {
    error = "cannot write " + page.string() + ": " + ec.message();
    std::filesystem::remove(part, ec);
    return {};
  }
  return fileUrl(page);
}
