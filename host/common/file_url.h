// "file://" addresses of local files, with every character that needs it
// percent-encoded, so that a folder name cannot change what the address says.
#pragma once

#include <filesystem>
#include <string>

// `file` is made absolute first. A drive ("C:") stays as it is and
// backslashes become slashes.
std::string fileUrl(const std::filesystem::path& file);
