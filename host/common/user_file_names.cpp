/*
 * Builds file names around a local time formatted by strftime, adding a copy number only from 2
 * up.
 */
#include "host/common/user_file_names.h"

namespace {

std::string formatted(const char* format, const std::tm& when) {
  char text[64];
  // strftime returns 0 when the result does not fit, which gives an empty string; the longer
  // format used here takes 19 characters.
  const std::size_t length = std::strftime(text, sizeof text, format, &when);
  return std::string(text, length);
}

}  // namespace

std::string asideName(const std::string& name, const std::tm& when, int copy) {
  std::string out = name + ".bad-" + formatted("%Y%m%d-%H%M%S", when);
  if (copy > 1) out += "-" + std::to_string(copy);
  return out;
}

std::string pgnFileName(const std::tm& when, int copy) {
  std::string out = "Brelo Chess " + formatted("%Y-%m-%d %H-%M-%S", when);
  if (copy > 1) out += " (" + std::to_string(copy) + ")";
  return out + ".pgn";
}

std::tm localTime(std::time_t when) {
  std::tm out{};
#if defined(_WIN32)
  localtime_s(&out, &when);
#else
  localtime_r(&when, &out);
#endif
  return out;
}
