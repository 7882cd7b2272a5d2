// Reading a profile file's bytes one character at a time, for the output
// layer: the source view, the SARIF log and the diff all walk the same text.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace vesk {

constexpr uint32_t kNotACharacter = 0xffffffff;

// The length of the UTF-8 sequence at bytes[i] (1 to 4, never past end; 0
// only when i is at end) and its code point in *codePoint; an ill-formed
// sequence (overlong, a surrogate, cut short by end) counts as one byte of
// kNotACharacter.
size_t decodeUtf8(const std::string& bytes, size_t i, size_t end, uint32_t* codePoint);

// Appends codePoint in UTF-8.
void appendUtf8(uint32_t codePoint, std::string* out);

// The offset just past the line that holds offset: its '\n', or the end.
size_t lineEndOf(const std::string& bytes, size_t offset);
// The offset of the first byte of the line that holds offset; on line 1
// past a byte-order mark, as the analysis counts columns.
size_t lineStartOf(const std::string& bytes, size_t offset);

// A place in the file, counted as the analysis counts it: line from 1,
// column in characters and in bytes from 1, line 1 not counting a BOM.
struct TextPosition {
    unsigned long line = 1;
    unsigned long column = 1;
    unsigned long byteColumn = 1;
};
TextPosition positionOf(const std::string& bytes, size_t offset);

}  // namespace vesk
