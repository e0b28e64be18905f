// Local pages with a query or fragment: many desktop openers turn a
// "file://" address into a path and lose or mangle the rest (the View page's
// move record). Such an address is opened through a small page in the
// game's own folder for pages that forwards the browser to it. Web
// addresses and plain files are opened as they are.
#pragma once

#include <filesystem>
#include <string>

inline constexpr const char* kForwardingPage = "view-game.html";

// Whether `url` has to go through a forwarding page.
bool needsForwarding(const std::string& url);

// The forwarding page for `url`: it holds nothing but the address, escaped.
std::string forwardingPage(const std::string& url);

// The address to hand to the opener for `url`; writes the forwarding page
// into `pagesFolder` (made when missing) when one is needed. Empty, with
// `error` saying why, when that page cannot be written.
std::string addressToOpen(const std::string& url, const std::filesystem::path& pagesFolder, std::string& error);

// The game's own folder for the pages it writes, or empty when the user has
// none. One implementation per platform.
std::filesystem::path userPagesFolder();

// Writes `text` into a file that did not exist before, in `folder`, named
// `stem`, a unique part and ".part"; its path, or empty with `error` saying
// why.
// Whatever already lies in the folder (a link, a FIFO) is never opened. One
// implementation per platform, beside userPagesFolder.
std::filesystem::path writeNewFile(const std::filesystem::path& folder, const std::string& stem,
                                   const std::string& text, std::string& error);
