#include "host/common/view_forwarding.h"

#include <fstream>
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
         "<meta http-equiv=\"refresh\" content=\"0; url='" + target + "'\">\n"
         "<title>Brelo Chess</title>\n"
         "<p><a href=\"" + target + "\">View the game</a></p>\n";
}

std::string addressToOpen(const std::string& url, const std::filesystem::path& cacheFolder, std::string& error) {
  if (!needsForwarding(url)) return url;
  if (cacheFolder.empty()) {
    error = "there is no cache folder to write the game's page into";
    return {};
  }
  const std::filesystem::path folder = cacheFolder / kForwardingFolder;
  const std::filesystem::path page = folder / kForwardingPage;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Written beside and renamed into place, so that a browser never reads half
  // a page and a link left at the page's name is replaced, not followed.
  const std::filesystem::path part = folder / (std::string(kForwardingPage) + ".part");
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << forwardingPage(url);
    out.close();
    if (!out) {
      error = "cannot write " + part.string();
      std::filesystem::remove(part, ec);
      return {};
    }
  }
  std::filesystem::rename(part, page, ec);
  if (ec) {
    error = "cannot write " + page.string() + ": " + ec.message();
    std::filesystem::remove(part, ec);
    return {};
  }
  return fileUrl(page);
}
