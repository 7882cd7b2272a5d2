// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Characters of UTF-8 text, as the file's author sees them: code points,
// their U+ names, and the few that only look like Latin letters.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace vesk {

// The code points of text, which Expat hands over as well-formed UTF-8; a
// stray byte of ill-formed text counts as one code point of its own value.
std::vector<uint32_t> codePoints(const std::string& text);

// "U+00A0"
std::string codePointName(uint32_t codePoint);

// The Latin letter that codePoint only looks like (a Cyrillic 'а', a Greek
// 'Ρ'), or 0.
char latinLookalike(uint32_t codePoint);

// The ASCII character that codePoint only looks like: a letter of
// latinLookalike, a multiplication sign for the 'x' of a size, a fullwidth
// digit, letter, comma or stop, a hyphen or minus sign other than '-'; or 0.
char asciiLookalike(uint32_t codePoint);

// No package name holds a blank, a control character or any non-ASCII one.
bool isNameCharacter(uint32_t codePoint);

// What an application package name is made of: ASCII letters, digits, '_'
// and the '.' between its parts.
bool isPackageNameCharacter(uint32_t codePoint);

// How a character shows where the file's text is printed. The one table of
// characters that hide: messages escape every one that is not plain, the
// source view shows the invisible ones by code point, a SARIF log escapes
// controls and line separators, and a fix trims what a paste leaves.
enum class Appearance {
    kPlain,
    kControl,        // C0, DEL, C1
    kLineSeparator,  // U+2028, U+2029: some readers end a line there
    kInvisible,      // takes no room: a soft hyphen, zero-width and directional marks, U+FEFF
    kSpaceLike,      // shows as a plain space: a no-break space, the wide spaces
};
Appearance appearanceOf(uint32_t codePoint);

}  // namespace vesk
