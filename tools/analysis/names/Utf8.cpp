// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "names/Utf8.h"

namespace vesk {

// Converts between UTF-8 bytes and code points and recognises byte-order marks. decodeUtf8()
// starts from kNotACharacter and overwrites it only when a sequence passes each check, so its
// early returns need set nothing. An ill-formed sequence returns 1, which lets a caller's loop go
// on at the next byte; 0 means that no byte was left, and a loop must not wait for it to advance.
size_t decodeUtf8(const std::string& bytes, size_t i, size_t end, uint32_t* codePoint) {
    *codePoint = kNotACharacter;
    if (end > bytes.size()) end = bytes.size();
    if (i >= end) return 0;
    unsigned char lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    }
    size_t length;
    uint32_t value;
    uint32_t least;
    // 0xc0 and 0xc1 could only start overlong forms, and 0x80 to 0xbf are continuation bytes, so
    // both fall to the last branch.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, value = lead & 0x1f, least = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, value = lead & 0x0f, least = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return 1;
    }
    if (end - i < length) return 1;
    for (size_t k = 1; k < length; k++) {
        unsigned char next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xc0) != 0x80) return 1;
        value = (value << 6) | (next & 0x3f);
    }
    // The lead byte alone does not rule out these cases: e0 80 80 has the right shape but its
    // value 0 is below least, and ed a0 80 gives the surrogate U+D800.
    if (value < least || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return 1;
    *codePoint = value;
    return length;
}

// Each branch puts the top bits in the lead byte and six bits in each byte after it: U+00E9
// becomes c3 a9, and U+20AC becomes e2 82 ac.
void appendUtf8(uint32_t codePoint, std::string* out) {
    if (codePoint < 0x80) {
        out->push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out->push_back(static_cast<char>(0xc0 | (codePoint >> 6)));
        out->push_back(static_cast<char>(0x80 | (codePoint & 0x3f)));
    } else if (codePoint < 0x10000) {
        out->push_back(static_cast<char>(0xe0 | (codePoint >> 12)));
        out->push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f)));
        out->push_back(static_cast<char>(0x80 | (codePoint & 0x3f)));
    } else {
        out->push_back(static_cast<char>(0xf0 | (codePoint >> 18)));
        out->push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3f)));
        out->push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f)));
        out->push_back(static_cast<char>(0x80 | (codePoint & 0x3f)));
    }
}

ByteOrderMark byteOrderMarkAt(const std::string& bytes, size_t offset) {
    // compare() throws for an offset past the end. At the end itself, or with too few bytes left,
    // it compares a shorter piece, which equals no mark.
    if (offset > bytes.size()) return ByteOrderMark::kNone;
    if (bytes.compare(offset, 3, "\xef\xbb\xbf") == 0) return ByteOrderMark::kUtf8;
    if (bytes.compare(offset, 2, "\xff\xfe") == 0) return ByteOrderMark::kUtf16LittleEndian;
    if (bytes.compare(offset, 2, "\xfe\xff") == 0) return ByteOrderMark::kUtf16BigEndian;
    return ByteOrderMark::kNone;
}

size_t byteOrderMarkLength(ByteOrderMark mark) {
    switch (mark) {
        case ByteOrderMark::kUtf8:
            return 3;
        case ByteOrderMark::kUtf16LittleEndian:
        case ByteOrderMark::kUtf16BigEndian:
            return 2;
        case ByteOrderMark::kNone:
            break;
    }
    return 0;
}

}  // namespace vesk
