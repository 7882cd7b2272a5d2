// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "names/Escape.h"

#include <stdint.h>

#include <android-base/stringprintf.h>

#include "names/Characters.h"
#include "names/Utf8.h"

namespace vesk {

// Rewrites text so that it prints on one line, in two notations. escaped() walks whole characters
// with decodeUtf8() and lets appearanceOf() choose what is spelt out, while octalEscaped() goes
// byte by byte and decodes nothing. Neither keeps any state between calls.
std::string escaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        uint32_t point = 0;
        const size_t length = decodeUtf8(text, i, text.size(), &point);
        const size_t at = i;
        i += length;
        // A stray byte is no character to hide or to break a line with.
        if (point == kNotACharacter) {
            out += text[at];
            continue;
        }
        const Appearance appearance = appearanceOf(point);
        // A backslash is doubled so that a typed \n stays distinct from a real newline. The named
        // escapes are tested before the general one because newline, carriage return and tab are
        // controls too and would come out as \x0a, \x0d and \x09.
        if (point == '\\') {
            out += "\\\\";
        } else if (point == '\n') {
            out += "\\n";
        } else if (point == '\r') {
            out += "\\r";
        } else if (point == '\t') {
            out += "\\t";
        } else if (appearance == Appearance::kControl && point < 0x80) {
            out += android::base::StringPrintf("\\x%02x", static_cast<unsigned>(point));
        } else if (appearance != Appearance::kPlain && point <= 0xFFFF) {
            out += android::base::StringPrintf("\\u%04x", static_cast<unsigned>(point));
        } else if (appearance != Appearance::kPlain) {
            // Eight digits, as C and Python write one beyond the first
            // plane: "\ue0001" would read as U+E000 and a '1'.
            out += android::base::StringPrintf("\\U%08x", static_cast<unsigned>(point));
        } else {
            out.append(text, at, length);
        }
    }
    return out;
}

std::string octalEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (u >= 0x20 && u < 0x7f) {
            out += c;
        } else {
            // Three digits even for small values, so that a digit that follows in the text is not
            // read as part of the escape. The byte 0xC3 gives \303: 3, 0 and 3 from its top two,
            // middle three and low three bits.
            out += '\\';
            out += static_cast<char>('0' + (u >> 6));
            out += static_cast<char>('0' + ((u >> 3) & 7));
            out += static_cast<char>('0' + (u & 7));
        }
    }
    return out;
}

}  // namespace vesk
