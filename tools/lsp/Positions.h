// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Positions as the protocol gives them, a line and a character counted in
// the code units of the encoding agreed at initialize, turned into byte
// offsets of a buffer's UTF-8 text and back, on the analysis' own lines.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "Checking.h"

namespace vesk {
namespace lsp {

enum class PositionEncoding { kUtf16, kUtf8, kUtf32 };

// "utf-16", "utf-8", "utf-32"; as a client names them.
const char* nameOf(PositionEncoding encoding);
bool encodingNamed(const std::string& name, PositionEncoding* encoding);

struct Position {
    uint64_t line = 0;
    uint64_t character = 0;
};

class PositionMap {
public:
    PositionMap(const std::string& text, PositionEncoding encoding);

    // The offset of a position; past a line's end it is the line's end, past
    // the last line the text's end, as the protocol says. Inside a
    // character (half of a surrogate pair) it is where the character starts.
    size_t offsetOf(const Position& position) const;
    Position positionOf(size_t offset) const;

    const BufferLines& lines() const { return mLines; }

private:
    const std::string& mText;
    BufferLines mLines;
    PositionEncoding mEncoding;
};

// A document's text while a batch of ranged changes is made to it: each
// change's positions are on the text the changes before it made, so each
// is found on lines kept up to date edit by edit, and the text is copied
// and indexed again once, when the batch is done, not once a change. The
// bytes keep a gap where the last edit was, and so do the lines: an edit
// near the last one costs its own size.
class EditedText {
public:
    explicit EditedText(std::string text);

    // As PositionMap::offsetOf, on the text as edited so far.
    size_t offsetOf(const Position& position, PositionEncoding encoding);
    // Bytes [from, to) replaced by text.
    void replace(size_t from, size_t to, const std::string& text);
    size_t size() const { return mBytes.size() - gap(); }
    std::string take();

private:
    size_t gap() const { return mGapEnd - mGapBegin; }
    char at(size_t offset) const;
    void moveGap(size_t to);
    void splitLinesAt(size_t offset);
    bool startsLine(size_t offset) const;
    size_t lineStart(size_t line) const;
    size_t lineCount() const { return 1 + mHead.size() + mTail.size(); }

    std::string mBytes;
    size_t mGapBegin;
    size_t mGapEnd;
    // Where lines 1, 2, ... start: those before the gap as offsets, those
    // after it as distances from the end (last first), which an edit
    // before them leaves as they are.
    std::vector<size_t> mHead;
    std::vector<size_t> mTail;
};

}  // namespace lsp
}  // namespace vesk
