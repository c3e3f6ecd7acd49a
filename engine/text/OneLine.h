#pragma once
// Text from a file or the command line, made safe to show inside one line of a message.
#include <string>
#include <string_view>

namespace eng {

// Control characters (C0, DEL and the C1 range in UTF-8) become escapes ("\n", "\t", "\x1b",
// "\u0085"), as do the line and paragraph separators; everything else is kept as it is.
std::string oneLine(std::string_view text);

}  // namespace eng
