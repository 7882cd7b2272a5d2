#include "text/Escape.h"

#include <stdint.h>

#include <android-base/stringprintf.h>

#include "names/Utf8.h"

namespace vesk {

namespace {

std::string hex(unsigned char c) {
    static const char kDigits[] = "0123456789abcdef";
    return {kDigits[c >> 4], kDigits[c & 0xf]};
}

// Bytes of the control character at text[i] (C0, DEL, or C1 in UTF-8), or 0.
size_t controlLength(const std::string& text, size_t i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) return 1;
    if (c == 0xc2 && i + 1 < text.size()) {
        unsigned char next = static_cast<unsigned char>(text[i + 1]);
        if (next >= 0x80 && next <= 0x9f) return 2;
    }
    return 0;
}

// Characters that show as nothing, or as a plain space: a no-break space, a
// soft hyphen, the zero-width and directional marks, the wide spaces, a
// byte-order mark. Pasted into a name they hide; escaped, they show.
bool isInvisible(uint32_t c) {
    return c == 0x00A0 || c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x180E ||
           (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0xFEFF;
}

}  // namespace

std::string escaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        size_t control = controlLength(text, i);
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t point = 0;
        size_t length = c >= 0x80 ? decodeUtf8(text, i, text.size(), &point) : 0;
        if (length > 1 && isInvisible(point)) {
            out += android::base::StringPrintf("\\u%04x", static_cast<unsigned>(point));
            i += length - 1;
            continue;
        }
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (control == 1) {
            out += "\\x" + hex(c);
        } else if (control == 2) {
            out += "\\u00" + hex(static_cast<unsigned char>(text[++i]));
        } else {
            out += text[i];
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
            out += '\\';
            out += static_cast<char>('0' + (u >> 6));
            out += static_cast<char>('0' + ((u >> 3) & 7));
            out += static_cast<char>('0' + (u & 7));
        }
    }
    return out;
}

}  // namespace vesk
