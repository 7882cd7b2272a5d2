// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "SavedBytes.h"

#include <strings.h>

#include <algorithm>

namespace vesk {
namespace lsp {

namespace {

bool isAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The first character of text above limit (or not UTF-8), or kNoCharacter.
uint32_t firstAbove(const std::string& text, uint32_t limit) {
    for (size_t i = 0; i < text.size();) {
        uint32_t c;
        i += characterAt(text, i, text.size(), &c);
        if (c == kNoCharacter || c > limit) return c;
    }
    return kNoCharacter;
}

}  // namespace

// The bytes an editor saves text as, where the file declares encoding: the
// XML declaration is what tells a reader, the library included, how to read
// them. An encoding the library does not read is malformed at its
// declaration whatever the bytes, so the text itself is checked.
Saved savedAs(const std::string& encoding,  // NOLINT(bugprone-easily-swappable-parameters)
              const std::string& text, uint32_t* unheld) {
    const char* const kAsText[] = {"UTF-8", "UTF8"};
    for (const char* name : kAsText) {
        if (strcasecmp(encoding.c_str(), name) == 0) return Saved::kAsText;
    }
    if (encoding.empty()) return Saved::kAsText;
    if (strcasecmp(encoding.c_str(), "US-ASCII") == 0) {
        *unheld = firstAbove(text, 0x7f);
        return *unheld == kNoCharacter ? Saved::kAsText : Saved::kUnknown;
    }
    if (strcasecmp(encoding.c_str(), "ISO-8859-1") == 0) {
        *unheld = firstAbove(text, 0xff);
        if (*unheld != kNoCharacter) return Saved::kUnknown;
        return isAscii(text) ? Saved::kAsText : Saved::kLatin1;
    }
    if (strcasecmp(encoding.c_str(), "UTF-16") == 0) {
        *unheld = firstAbove(text, 0x10ffff);
        return *unheld == kNoCharacter ? Saved::kUtf16 : Saved::kUnknown;
    }
    return Saved::kAsText;
}

std::string encodedAs(Saved saved, const std::string& text) {
    std::string bytes;
    // UTF-16 as it must be written for XML, with its byte-order mark; the
    // order of the bytes does not change what the library reads.
    if (saved == Saved::kUtf16) bytes = "\xff\xfe";
    for (size_t i = 0; i < text.size();) {
        uint32_t c;
        i += characterAt(text, i, text.size(), &c);
        if (saved == Saved::kLatin1) {
            bytes.push_back(static_cast<char>(c));
            continue;
        }
        if (c == 0xfeff && i == 3) continue;  // its own mark is written once
        auto unit = [&bytes](uint32_t u) {
            bytes.push_back(static_cast<char>(u & 0xff));
            bytes.push_back(static_cast<char>(u >> 8));
        };
        if (c < 0x10000) {
            unit(c);
        } else {
            unit(0xd800 + ((c - 0x10000) >> 10));
            unit(0xdc00 + ((c - 0x10000) & 0x3ff));
        }
    }
    return bytes;
}

// Where the declaration names its encoding: the name inside its quotes.
Span declaredEncodingSpan(const std::string& text) {
    size_t start = text.compare(0, 3, "\xef\xbb\xbf") == 0 ? 3 : 0;
    if (text.compare(start, 5, "<?xml") != 0) return {start, start};
    size_t close = text.find("?>", start);
    size_t name = text.find("encoding", start);
    if (name == std::string::npos || name > close) return {start, start};
    size_t quote = text.find_first_of("\"'", name);
    if (quote == std::string::npos || quote > close) return {name, name + 8};
    size_t end = text.find(text[quote], quote + 1);
    if (end == std::string::npos || end > close) return {name, name + 8};
    return {quote + 1, end};
}

}  // namespace lsp
}  // namespace vesk
