// Text from a profile file, made safe to print on one line.
#pragma once

#include <string>

namespace vesk {

// text with every control character and backslash escaped ("\n", "\x01",
// "\u0085", "\\"), so that no text from a file can break or forge a line of
// output.
std::string escaped(const std::string& text);

}  // namespace vesk
