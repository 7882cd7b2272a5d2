// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "Positions.h"

#include <string.h>

#include <algorithm>
#include <utility>

namespace vesk {
namespace lsp {

namespace {

const struct {
    PositionEncoding encoding;
    const char* name;
} kEncodings[] = {
        {PositionEncoding::kUtf16, "utf-16"},
        {PositionEncoding::kUtf8, "utf-8"},
        {PositionEncoding::kUtf32, "utf-32"},
};

// The code units of one character: a byte that is no UTF-8 is one unit in
// every encoding, as a client that decodes it into U+FFFD counts it.
uint64_t unitsOf(uint32_t codePoint,  // NOLINT(bugprone-easily-swappable-parameters)
                 size_t bytes, PositionEncoding encoding) {
    // U+1F600, four bytes long, counts 4 in UTF-8, 2 in UTF-16 and 1 in UTF-32.
    switch (encoding) {
        case PositionEncoding::kUtf8:
            return bytes;
        case PositionEncoding::kUtf16:
            return codePoint != kNoCharacter && codePoint >= 0x10000 ? 2 : 1;
        case PositionEncoding::kUtf32:
            return 1;
    }
    return 1;
}

}  // namespace

const char* nameOf(PositionEncoding encoding) {
    for (const auto& row : kEncodings) {
        if (row.encoding == encoding) return row.name;
    }
    return kEncodings[0].name;
}

bool encodingNamed(const std::string& name, PositionEncoding* encoding) {
    for (const auto& row : kEncodings) {
        if (name != row.name) continue;
        *encoding = row.encoding;
        return true;
    }
    return false;
}

PositionMap::PositionMap(const std::string& text, PositionEncoding encoding)
    : mText(text), mLines(text), mEncoding(encoding) {}

size_t PositionMap::offsetOf(const Position& position) const {
    // Tested before the cast below, so a huge line number cannot be cut down to a valid one where
    // size_t is narrower than 64 bits.
    if (position.line >= mLines.lineCount()) return mText.size();
    const size_t line = static_cast<size_t>(position.line);
    size_t at = mLines.startOf(line);
    const size_t end = mLines.endOf(line);
    uint64_t units = 0;
    while (at < end) {
        uint32_t c;
        size_t bytes = characterAt(mText, at, end, &c);
        units += unitsOf(c, bytes, mEncoding);
        // Stops before at moves on: in UTF-16, character 1 on a line that starts with U+1F600
        // brings units to 2, and at stays at the line's start.
        if (units > position.character) break;
        at += bytes;
    }
    return at;
}

Position PositionMap::positionOf(size_t offset) const {
    offset = std::min(offset, mText.size());
    Position position;
    position.line = mLines.lineOf(offset);
    size_t at = mLines.startOf(static_cast<size_t>(position.line));
    // An offset inside a line break is the end of its line.
    const size_t end = std::min(offset, mLines.endOf(static_cast<size_t>(position.line)));
    while (at < end) {
        uint32_t c;
        size_t bytes = characterAt(mText, at, end, &c);
        position.character += unitsOf(c, bytes, mEncoding);
        at += bytes;
    }
    return position;
}

EditedText::EditedText(std::string text)
    : mBytes(std::move(text)), mGapBegin(mBytes.size()), mGapEnd(mBytes.size()) {
    for (size_t offset = 1; offset <= mBytes.size(); offset++) {
        if (startsLine(offset)) mHead.push_back(offset);
    }
}

char EditedText::at(size_t offset) const {
    return mBytes[offset < mGapBegin ? offset : offset + gap()];
}

// A line starts after LF, and after a CR that no LF follows, as the
// analysis counts lines.
bool EditedText::startsLine(size_t offset) const {
    const char before = at(offset - 1);
    return before == '\n' || (before == '\r' && (offset == size() || at(offset) != '\n'));
}

size_t EditedText::lineStart(size_t line) const {
    if (line == 0) return 0;
    const size_t i = line - 1;
    return i < mHead.size() ? mHead[i] : size() - mTail[mTail.size() - 1 - (i - mHead.size())];
}

void EditedText::moveGap(size_t to) {
    if (to < mGapBegin) {
        memmove(&mBytes[to + gap()], &mBytes[to], mGapBegin - to);
    } else if (to > mGapBegin) {
        memmove(&mBytes[mGapBegin], &mBytes[mGapEnd], to - mGapBegin);
    }
    const size_t length = gap();
    mGapBegin = to;
    mGapEnd = to + length;
}

// The lines that start before offset in mHead, the others in mTail.
void EditedText::splitLinesAt(size_t offset) {
    while (!mHead.empty() && mHead.back() >= offset) {
        mTail.push_back(size() - mHead.back());
        mHead.pop_back();
    }
    while (!mTail.empty() && size() - mTail.back() < offset) {
        mHead.push_back(size() - mTail.back());
        mTail.pop_back();
    }
}

size_t EditedText::offsetOf(const Position& position, PositionEncoding encoding) {
    if (position.line >= lineCount()) return size();
    const size_t start = lineStart(static_cast<size_t>(position.line));
    size_t end = start;
    while (end < size() && at(end) != '\n' && at(end) != '\r') end++;
    // The line's bytes in one piece, for the characters to be read.
    if (mGapBegin > start && mGapBegin < end) moveGap(start);
    const size_t shift = start >= mGapBegin ? gap() : 0;
    size_t i = start + shift;
    uint64_t units = 0;
    while (i < end + shift) {
        uint32_t c;
        size_t bytes = characterAt(mBytes, i, end + shift, &c);
        units += unitsOf(c, bytes, encoding);
        if (units > position.character) break;
        i += bytes;
    }
    return i - shift;
}

void EditedText::replace(size_t from, size_t to, const std::string& text) {
    to = std::min(to, size());
    from = std::min(from, to);
    // The lines that start in [from, to] may start elsewhere, or not at
    // all, once those bytes change; the others keep their places.
    splitLinesAt(from);
    while (!mTail.empty() && size() - mTail.back() <= to) mTail.pop_back();
    moveGap(from);
    mGapEnd += to - from;
    if (gap() < text.size()) {
        // Room for this edit and as many again as the text holds.
        const size_t room = text.size() + size() / 2 + 64;
        mBytes.insert(mGapBegin, room, '\0');
        mGapEnd += room;
    }
    memcpy(&mBytes[mGapBegin], text.data(), text.size());
    mGapBegin += text.size();
    for (size_t offset = std::max<size_t>(from, 1); offset <= from + text.size(); offset++) {
        if (offset <= size() && startsLine(offset)) mHead.push_back(offset);
    }
}

std::string EditedText::take() {
    moveGap(size());
    mBytes.resize(mGapBegin);
    mGapEnd = mGapBegin;
    mHead.clear();
    mTail.clear();
    return std::move(mBytes);
}

}  // namespace lsp
}  // namespace vesk
