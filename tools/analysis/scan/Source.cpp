// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "scan/Source.h"

#include <algorithm>
#include <utility>

#include "names/Utf8.h"

namespace vesk {

// Turns offsets in a growing text into line and column numbers. Appended bytes extend an index of
// line starts, a binary search maps an offset to its line, and the characters from that line's
// start to the offset give the column. The index resumes at the first byte not yet seen, so text
// already indexed must not change. locate also keeps its last result in mutable fields of the
// index, so const calls on one buffer still write shared state.
void LineIndex::extend(const std::string& bytes) {
    for (; mSeen < bytes.size(); mSeen++) {
        char c = bytes[mSeen];
        if (mBreaks == LineBreaks::kNewline) {
            if (c == '\n') mStarts.push_back(mSeen + 1);
        } else if (c == '\n' && mSeen > 0 && bytes[mSeen - 1] == '\r') {
            // The CR, perhaps the last byte of an earlier chunk, has already added a start: in
            // "a\r\nb" it moves from 2 to 3.
            mStarts.back() = mSeen + 1;  // CR LF ends one line, not two
        } else if (c == '\n' || c == '\r') {
            mStarts.push_back(mSeen + 1);
        }
    }
}

size_t LineIndex::startOfLine(unsigned long line, size_t textSize) const {
    if (line == 0) return 0;
    return line <= mStarts.size() ? mStarts[line - 1] : textSize;
}

unsigned long LineIndex::lineOf(size_t offset) const {
    return static_cast<unsigned long>(std::upper_bound(mStarts.begin(), mStarts.end(), offset) -
                                      mStarts.begin());
}

SourceBuffer::SourceBuffer(std::string bytes, TextEncoding encoding)
    : mBytes(std::move(bytes)), mEncoding(encoding) {
    mLines.extend(mBytes);
}

void SourceBuffer::append(const char* data, size_t size) {
    mBytes.append(data, size);
    mLines.extend(mBytes);
}

size_t SourceBuffer::byteOrderMarkSize() const {
    return byteOrderMarkLength(byteOrderMarkAt(mBytes, 0));
}

size_t SourceBuffer::characterAt(size_t i, size_t end, uint32_t* codePoint) const {
    if (mEncoding != TextEncoding::kLatin1) return decodeUtf8(mBytes, i, end, codePoint);
    *codePoint = kNotACharacter;
    if (i >= std::min(end, mBytes.size())) return 0;
    *codePoint = static_cast<unsigned char>(mBytes[i]);
    return 1;
}

bool SourceBuffer::startsCharacter(size_t i) const {
    return mEncoding == TextEncoding::kLatin1 ||
           (static_cast<unsigned char>(mBytes[i]) & 0xC0) != 0x80;
}

size_t SourceBuffer::lineStart(size_t offset) const {
    size_t start = mLines.startOfLine(mLines.lineOf(offset), mBytes.size());
    const size_t mark = byteOrderMarkSize();
    // An offset inside the mark keeps start 0; otherwise offset - start in locate would wrap
    // around.
    return start == 0 && offset >= mark ? mark : start;
}

size_t lineEndIn(const std::string& bytes, size_t offset) {
    size_t end = offset;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') end++;
    return end;
}

size_t SourceBuffer::lineEnd(size_t offset) const {
    return lineEndIn(mBytes, offset);
}

SourceLocation SourceBuffer::locate(size_t offset) const {
    SourceLocation at;
    at.line = mLines.lineOf(offset);
    at.offset = offset;
    const size_t start = lineStart(offset);
    size_t end = std::min(offset, mBytes.size());
    unsigned long characters = 0;
    size_t from = start;
    // Counting resumes only on the same line and not before the last place; a step backwards
    // counts again from the line's start.
    if (mLines.mLastLineStart == start && mLines.mLastOffset >= start &&
        mLines.mLastOffset <= end) {
        from = mLines.mLastOffset;
        characters = mLines.mLastCharacters;
    }
    for (size_t i = from; i < end; i++) {
        if (startsCharacter(i)) characters++;
    }
    mLines.mLastLineStart = start;
    mLines.mLastOffset = end;
    mLines.mLastCharacters = characters;
    // After a two-byte character at the line's start, column is 2 and byteColumn is 3.
    at.column = characters + 1;
    at.byteColumn = static_cast<unsigned long>(offset - start) + 1;
    return at;
}

// Expat's line and column, in the order Expat gives them.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
SourceLocation SourceBuffer::fromExpat(unsigned long line, unsigned long expatColumn) const {
    SourceLocation at;
    at.line = line;
    at.column = expatColumn + 1;
    // Expat reads the mark in the encoding it announces, before any
    // declaration names another (ISO-8859-1's bytes are counted here).
    if (line == 1 && byteOrderMarkAt(mBytes, 0) != ByteOrderMark::kNone && at.column > 1) {
        at.column -= 1;
    }
    at.byteColumn = at.column;
    return at;
}

}  // namespace vesk
