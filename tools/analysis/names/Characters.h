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

// No package name holds a blank, a control character or any non-ASCII one.
bool isNameCharacter(uint32_t codePoint);

}  // namespace vesk
