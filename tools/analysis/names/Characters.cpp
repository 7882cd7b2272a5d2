// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "names/Characters.h"

#include "names/Utf8.h"

#include <android-base/stringprintf.h>

namespace vesk {

namespace {

struct LookalikeRow {
    uint32_t codePoint;
    char latin;
};

// Cyrillic and Greek letters that most fonts draw as a Latin one.
const LookalikeRow kLookalikes[] = {
        {0x0391, 'A'}, {0x0392, 'B'}, {0x0395, 'E'}, {0x0396, 'Z'}, {0x0397, 'H'}, {0x0399, 'I'},
        {0x039A, 'K'}, {0x039C, 'M'}, {0x039D, 'N'}, {0x039F, 'O'}, {0x03A1, 'P'}, {0x03A4, 'T'},
        {0x03A5, 'Y'}, {0x03A7, 'X'}, {0x03BF, 'o'}, {0x0405, 'S'}, {0x0406, 'I'}, {0x0408, 'J'},
        {0x0410, 'A'}, {0x0412, 'B'}, {0x0415, 'E'}, {0x041A, 'K'}, {0x041C, 'M'}, {0x041D, 'H'},
        {0x041E, 'O'}, {0x0420, 'P'}, {0x0421, 'C'}, {0x0422, 'T'}, {0x0425, 'X'}, {0x0430, 'a'},
        {0x0435, 'e'}, {0x043E, 'o'}, {0x0440, 'p'}, {0x0441, 'c'}, {0x0443, 'y'}, {0x0445, 'x'},
        {0x0455, 's'}, {0x0456, 'i'}, {0x0458, 'j'},
};

struct AppearanceRange {
    uint32_t first;
    uint32_t last;
    Appearance appearance;
};

// In code point order; a character in no row is plain. The invisible ones
// are Unicode's default-ignorable characters, which a font draws as nothing:
// the variation selectors (U+FE0F after an emoji included), the fillers, the
// musical formatting marks and the tags beyond the first plane among them.
const AppearanceRange kAppearances[] = {
        {0x0000, 0x001F, Appearance::kControl},     {0x007F, 0x009F, Appearance::kControl},
        {0x00A0, 0x00A0, Appearance::kSpaceLike},   {0x00AD, 0x00AD, Appearance::kInvisible},
        {0x034F, 0x034F, Appearance::kInvisible},   {0x061C, 0x061C, Appearance::kInvisible},
        {0x115F, 0x1160, Appearance::kInvisible},   {0x17B4, 0x17B5, Appearance::kInvisible},
        {0x180B, 0x180F, Appearance::kInvisible},   {0x2000, 0x200A, Appearance::kSpaceLike},
        {0x200B, 0x200F, Appearance::kInvisible},   {0x2028, 0x2029, Appearance::kLineSeparator},
        {0x202A, 0x202E, Appearance::kInvisible},   {0x202F, 0x202F, Appearance::kSpaceLike},
        {0x205F, 0x205F, Appearance::kSpaceLike},   {0x2060, 0x206F, Appearance::kInvisible},
        {0x3000, 0x3000, Appearance::kSpaceLike},   {0x3164, 0x3164, Appearance::kInvisible},
        {0xFE00, 0xFE0F, Appearance::kInvisible},   {0xFEFF, 0xFEFF, Appearance::kInvisible},
        {0xFFA0, 0xFFA0, Appearance::kInvisible},   {0xFFF0, 0xFFF8, Appearance::kInvisible},
        {0x1BCA0, 0x1BCA3, Appearance::kInvisible}, {0x1D173, 0x1D17A, Appearance::kInvisible},
        {0xE0000, 0xE0FFF, Appearance::kInvisible},
};

}  // namespace

Appearance appearanceOf(uint32_t codePoint) {
    for (const AppearanceRange& range : kAppearances) {
        if (codePoint < range.first) break;
        if (codePoint <= range.last) return range.appearance;
    }
    return Appearance::kPlain;
}

std::vector<uint32_t> codePoints(const std::string& text) {
    std::vector<uint32_t> points;
    for (size_t i = 0; i < text.size();) {
        uint32_t point = 0;
        size_t length = decodeUtf8(text, i, text.size(), &point);
        // A stray byte stands for itself, so it is named by its value.
        points.push_back(point == kNotACharacter ? static_cast<unsigned char>(text[i]) : point);
        i += length;
    }
    return points;
}

std::string codePointName(uint32_t codePoint) {
    return android::base::StringPrintf("U+%04X", static_cast<unsigned>(codePoint));
}

char latinLookalike(uint32_t codePoint) {
    for (const LookalikeRow& lookalike : kLookalikes) {
        if (lookalike.codePoint == codePoint) return lookalike.latin;
    }
    return 0;
}

char asciiLookalike(uint32_t codePoint) {
    if (char letter = latinLookalike(codePoint)) return letter;
    // Typed by an input method in its wide mode: U+FF01 to U+FF5E stand for
    // '!' to '~' in order.
    if (codePoint >= 0xFF01 && codePoint <= 0xFF5E) {
        return static_cast<char>(codePoint - 0xFF01 + '!');
    }
    switch (codePoint) {
        case 0x00D7:  // the multiplication sign of "1280×720"
            return 'x';
        case 0x2010:  // hyphen
        case 0x2011:  // non-breaking hyphen
        case 0x2012:  // figure dash
        case 0x2013:  // en dash, as word processors turn "-" into
        case 0x2212:  // minus sign
            return '-';
        case 0x201A:  // single low quotation mark
            return ',';
        case 0x2024:  // one dot leader
            return '.';
        default:
            return 0;
    }
}

bool isPackageNameCharacter(uint32_t codePoint) {
    return (codePoint >= 'a' && codePoint <= 'z') || (codePoint >= 'A' && codePoint <= 'Z') ||
           (codePoint >= '0' && codePoint <= '9') || codePoint == '_' || codePoint == '.';
}

bool isNameCharacter(uint32_t codePoint) {
    return codePoint > ' ' && codePoint < 0x7f;
}

}  // namespace vesk
