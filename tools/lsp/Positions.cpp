// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "Positions.h"

#include <algorithm>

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
    if (position.line >= mLines.lineCount()) return mText.size();
    const size_t line = static_cast<size_t>(position.line);
    size_t at = mLines.startOf(line);
    const size_t end = mLines.endOf(line);
    uint64_t units = 0;
    while (at < end) {
        uint32_t c;
        size_t bytes = characterAt(mText, at, end, &c);
        units += unitsOf(c, bytes, mEncoding);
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

}  // namespace lsp
}  // namespace vesk
