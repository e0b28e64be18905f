#include "app/rules/shown_text.h"

namespace rules {

namespace {

// The length of the well-formed UTF-8 character at the start of `s`, 0 when
// there is none (a stray continuation byte, an overlong form, a surrogate,
// a code point beyond U+10FFFF, or a sequence cut short).
std::size_t CharacterLength(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const auto continues = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
  const unsigned char lead = b(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return continues(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (!continues(1) || !continues(2)) return 0;
    if ((lead == 0xE0 && b(1) < 0xA0) || (lead == 0xED && b(1) > 0x9F)) return 0;
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (!continues(1) || !continues(2) || !continues(3)) return 0;
    if ((lead == 0xF0 && b(1) < 0x90) || (lead == 0xF4 && b(1) > 0x8F)) return 0;
    return 4;
  }
  return 0;
}

}  // namespace

std::string ShownText(std::string_view text) {
  std::string s;
  std::size_t shown = 0;
  while (!text.empty() && shown < kShownCharacters) {
    const std::size_t length = CharacterLength(text);
    const auto first = static_cast<unsigned char>(text.front());
    if (length == 0 || first < 0x20 || first == 0x7f)
      s += '?';
    else
      s += text.substr(0, length);
    text.remove_prefix(length == 0 ? 1 : length);
    ++shown;
  }
  if (!text.empty()) s += "\xE2\x80\xA6";  // an ellipsis
  return s;
}

}  // namespace rules
