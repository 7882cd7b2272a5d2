// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Positions as the protocol gives them, a line and a character counted in
// the code units of the encoding agreed at initialize, turned into byte
// offsets of a buffer's UTF-8 text and back, on the analysis' own lines.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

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

}  // namespace lsp
}  // namespace vesk
