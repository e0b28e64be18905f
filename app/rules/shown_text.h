// Text from a file or the keyboard as a message repeats it: at most
// kShownCharacters characters, then an ellipsis. The cut falls between
// characters, never inside one; control characters and bytes that are no
// part of a well-formed UTF-8 character show as "?", so what is shown is
// always valid UTF-8, whatever the text was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rules {

inline constexpr std::size_t kShownCharacters = 20;

std::string ShownText(std::string_view text);

}  // namespace rules
