// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Text from a profile file, made safe to print on one line.
#pragma once

#include <string>

namespace vesk {

// text with every control character and backslash escaped ("\n", "\x01",
// "\u0085", "\\"), so that no text from a file can break or forge a line of
// output, and every character that shows as nothing or as a plain space
// ("\u00a0", "\u200b", "\U000e0001" beyond the first plane), so that none
// hides in a name.
std::string escaped(const std::string& text);

// text as the inside of a C string literal, the way git quotes a path in a
// diff header and clang writes the texts of its "fix-it:" lines: backslash,
// quote, tab and newline escaped by a backslash, every other byte outside
// printable ASCII as three octal digits.
std::string octalEscaped(const std::string& text);

}  // namespace vesk
