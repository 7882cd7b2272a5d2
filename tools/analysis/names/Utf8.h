// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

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

// A byte-order mark, in any encoding the library reads by one.
enum class ByteOrderMark { kNone, kUtf8, kUtf16LittleEndian, kUtf16BigEndian };

// The mark that starts at bytes[offset], and how many bytes it takes.
ByteOrderMark byteOrderMarkAt(const std::string& bytes, size_t offset);
size_t byteOrderMarkLength(ByteOrderMark mark);

}  // namespace vesk
