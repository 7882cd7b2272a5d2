// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "SavedBytes.h"

#include <fcntl.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <android-base/unique_fd.h>

#include "names/Utf8.h"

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
              const std::string& text, OnDisk disk, uint32_t* unheld) {
    // An editor that read the file as UTF-16 (by its byte-order mark, as a
    // Windows editor writes it) writes it back so, and one that read it as
    // UTF-8 writes UTF-8, whatever the declaration says: the library then
    // reads a declaration that lies, as the command line says.
    if (disk == OnDisk::kUtf16) {
        *unheld = firstAbove(text, 0x10ffff);
        return *unheld == kNoCharacter ? Saved::kUtf16 : Saved::kUnknown;
    }
    if ((disk == OnDisk::kEightBit || disk == OnDisk::kMarkedTwice) &&
        strncasecmp(encoding.c_str(), "UTF-16", 6) == 0) {
        return Saved::kAsText;
    }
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

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path of a file: URI on this host, or empty.
std::string pathOf(const std::string& uri) {
    std::string rest;
    for (const char* prefix : {"file:///", "file://localhost/"}) {
        if (uri.compare(0, strlen(prefix), prefix) == 0) rest = uri.substr(strlen(prefix) - 1);
    }
    std::string path;
    for (size_t i = 0; i < rest.size(); i++) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        const int high = i + 2 < rest.size() ? hexDigit(rest[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(rest[i + 2]) : -1;
        if (low < 0) return "";
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    // A NUL would end the path early: no such file is the one meant.
    return path.find('\0') == std::string::npos ? path : "";
}

}  // namespace

OnDisk storedAs(const std::string& uri) {
    const std::string path = pathOf(uri);
    if (path.empty()) return OnDisk::kUnknown;
    // A regular file only, known so before it is opened: a FIFO or a
    // device would never answer, or answer for ever, and opening some
    // devices does something of itself (a watchdog starts, a tape winds).
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return OnDisk::kUnknown;
    android::base::unique_fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0 || fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return OnDisk::kUnknown;
    }
    // Enough for two UTF-8 byte-order marks.
    char buffer[6] = {};
    const ssize_t got = TEMP_FAILURE_RETRY(read(fd.get(), buffer, sizeof buffer));
    if (got < 2) return OnDisk::kEightBit;
    const std::string head(buffer, static_cast<size_t>(got));
    const ByteOrderMark mark = byteOrderMarkAt(head, 0);
    // A byte-order mark, or '<' as UTF-16 in either order.
    if (mark == ByteOrderMark::kUtf16LittleEndian || mark == ByteOrderMark::kUtf16BigEndian ||
        head.compare(0, 2, std::string("<\0", 2)) == 0 ||
        head.compare(0, 2, std::string("\0<", 2)) == 0) {
        return OnDisk::kUtf16;
    }
    if (mark == ByteOrderMark::kUtf8 && byteOrderMarkAt(head, 3) == ByteOrderMark::kUtf8) {
        return OnDisk::kMarkedTwice;
    }
    return OnDisk::kEightBit;
}

std::string writtenBefore(const std::string& text, OnDisk disk) {
    // An editor that sent the file's own mark in the text would have sent
    // both: one mark in the text is the second, and so is the stray one.
    if (disk != OnDisk::kMarkedTwice || byteOrderMarkAt(text, 0) != ByteOrderMark::kUtf8 ||
        byteOrderMarkAt(text, 3) == ByteOrderMark::kUtf8) {
        return "";
    }
    return "\xef\xbb\xbf";
}

// Where the declaration names its encoding: the name inside its quotes.
Span declaredEncodingSpan(const std::string& text) {
    size_t start = byteOrderMarkAt(text, 0) == ByteOrderMark::kUtf8 ? 3 : 0;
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
