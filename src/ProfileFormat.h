// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The profile file's format, defined once: the library reads it, and the
// checker and the device test explain it. Internal to this project: it is
// neither installed nor part of the exported interface. A change here (a
// frame-rate range, an attribute name) is one edit that the loader, the
// checker's notes and the README's generated tables all follow.
#pragma once

#include <limits.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <utils/Vector.h>

#include "VeskZuvCamProfiles.h"

namespace android {
namespace profile_format {

// Where a device keeps the file; the only configuration the library has.
inline constexpr char kVendorPath[] = "/vendor/etc/vesk_camprofiles.xml";

inline constexpr char kPackageElement[] = "Package";
inline constexpr char kEvictedPackageElement[] = "EvictedPackage";

// The library's log tag, and the line it logs at info priority when a
// lookup finds a record: the kind of record, its slot from 1 and the number
// of slots. The checker prints the same line beside its answer, so that a
// device's log and the checker's read the same.
inline constexpr char kLogTag[] = "VeskZuvCamProfiles";
#define VESK_SELECTED_RECORD_FORMAT "select appropriate %s [%zu/%zu]"
inline constexpr char kPackageRecords[] = "PackageProfiles";
inline constexpr char kEvictedPackageRecords[] = "EvictedPackageProfiles";

constexpr bool sameText(const char* a, const char* b) {
    size_t i = 0;
    while (a[i] != '\0' && a[i] == b[i]) i++;
    return a[i] == b[i];
}

// Attribute names in the order an element must start with; positions past
// these are ignored by the loader.
enum PackageAttribute : size_t {
    kName,
    kPreviewSizes,
    kVideoSizes,
    kPictureSizes,
    kFpsRange,
};
inline constexpr const char* kPackageAttributes[] = {
        "name", "supportedPreviewSizes", "supportedVideoSizes", "supportedPictureSizes", "fpsRange",
};
inline constexpr size_t kPackageAttributeCount =
        sizeof kPackageAttributes / sizeof kPackageAttributes[0];
static_assert(kPackageAttributeCount == kFpsRange + 1, "one name per PackageAttribute");

enum EvictedPackageAttribute : size_t {
    kComingName,
    kStillName,
};
inline constexpr const char* kEvictedPackageAttributes[] = {"comingname", "stillname"};
inline constexpr size_t kEvictedPackageAttributeCount =
        sizeof kEvictedPackageAttributes / sizeof kEvictedPackageAttributes[0];
static_assert(kEvictedPackageAttributeCount == kStillName + 1,
              "one name per EvictedPackageAttribute");

// The accepted fpsRange texts with their tags, as rows of sFPSNameMap. The
// empty row lets a profile say "no range"; its tag is 0. Kept out of
// clang-format's hands, which splits a row across lines, so that each row
// reads, and is edited, as one text.
// clang-format off
#define VESK_FPS_RANGE_ROWS \
    {"", 0}, {"10,10", 1}, {"15,15", 2}, {"5,20", 3}, {"15,20", 4}, {"20,20", 5}, {"24,24", 6}, \
    {"5,30", 7}, {"30,30", 8}
// clang-format on

inline constexpr VeskZuvCamProfiles::NameToTagMap kFpsRanges[] = {VESK_FPS_RANGE_ROWS};
inline constexpr size_t kFpsRangeCount = sizeof kFpsRanges / sizeof kFpsRanges[0];

// A number read as strtol reads one in base 10 in the C locale: blanks, a
// sign, digits, saturating at the limits of long. end is where reading
// stopped; with no digits at all it is where it started, as strtol leaves it.
struct NumberRead {
    long value;
    size_t end;
    bool overflowed;
};

constexpr bool isCBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr NumberRead readNumber(const char* text, size_t start) {
    size_t i = start;
    while (isCBlank(text[i])) i++;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') i++;
    if (text[i] < '0' || text[i] > '9') return {0, start, false};

    // The magnitude of LONG_MIN is one more than LONG_MAX.
    const unsigned long limit = static_cast<unsigned long>(LONG_MAX) + (negative ? 1 : 0);
    unsigned long magnitude = 0;
    bool overflowed = false;
    for (; text[i] >= '0' && text[i] <= '9'; i++) {
        const unsigned long digit = static_cast<unsigned long>(text[i] - '0');
        if (magnitude > (limit - digit) / 10) overflowed = true;
        if (!overflowed) magnitude = magnitude * 10 + digit;
    }
    if (overflowed) return {negative ? LONG_MIN : LONG_MAX, i, true};
    if (!negative || magnitude == 0) return {static_cast<long>(magnitude), i, false};
    return {-static_cast<long>(magnitude - 1) - 1, i, false};
}

// Two numbers with a delimiter between them, the grammar of fpsRange values.
// Not delimited when the first number is not followed by delim; the
// terminating NUL never counts as one, so nothing past the text is read.
struct NumberPair {
    bool delimited;
    NumberRead first, second;
};

constexpr NumberPair readNumberPair(const char* text, char delim) {
    const NumberRead first = readNumber(text, 0);
    if (text[first.end] != delim || text[first.end] == '\0') return {false, first, {}};
    return {true, first, readNumber(text, first.end + 1)};
}

// The frame-rate rows are found by a perfect hash built here from the rows
// themselves, so a row added above is found without another edit. A text
// of no more bytes than the longest row is packed, zero-padded, into a key
// of whole words: two such texts are equal when their keys are, so one
// lookup and one comparison of words find a row or miss.
namespace fps_hash {

constexpr size_t length(const char* text) {
    size_t n = 0;
    while (text[n] != '\0') n++;
    return n;
}

constexpr size_t longestRow() {
    size_t longest = 0;
    for (const auto& row : kFpsRanges) {
        if (length(row.name) > longest) longest = length(row.name);
    }
    return longest;
}
inline constexpr size_t kLongestRow = longestRow();

struct Key {
    uint64_t words[kLongestRow / 8 + 1];
};

constexpr void pack(Key& key, size_t i, char c) {
    key.words[i / 8] |= uint64_t{static_cast<unsigned char>(c)} << (8 * (i % 8));
}

constexpr Key keyOf(const char* text) {
    Key key{};
    for (size_t i = 0; text[i] != '\0'; i++) pack(key, i, text[i]);
    return key;
}

constexpr bool sameKey(const Key& a, const Key& b) {
    for (size_t i = 0; i < sizeof a.words / sizeof a.words[0]; i++) {
        if (a.words[i] != b.words[i]) return false;
    }
    return true;
}

// A power of two of at least four slots per row, so that a multiplier
// without collisions is found within a few tries.
constexpr unsigned slotBits() {
    unsigned bits = 0;
    while ((size_t{1} << bits) < 4 * kFpsRangeCount) bits++;
    return bits;
}
inline constexpr unsigned kSlotBits = slotBits();

// Multiplicative hashing: the key folded to one word, times an odd
// multiplier, whose top bits pick the slot.
constexpr size_t slotOf(const Key& key, uint64_t multiplier) {
    uint64_t folded = 0;
    for (uint64_t word : key.words) folded = folded * 0x100000001b3u ^ word;
    return static_cast<size_t>((folded * multiplier) >> (64 - kSlotBits));
}

constexpr bool collisionFree(uint64_t multiplier) {
    bool taken[size_t{1} << kSlotBits] = {};
    for (const auto& row : kFpsRanges) {
        const size_t slot = slotOf(keyOf(row.name), multiplier);
        if (taken[slot]) return false;
        taken[slot] = true;
    }
    return true;
}

// Candidates spread over all the words, as splitmix64 spreads 1, 2, 3, ...
constexpr uint64_t candidate(uint64_t n) {
    uint64_t z = n * 0x9e3779b97f4a7c15u;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return (z ^ (z >> 31)) | 1;
}

constexpr uint64_t findMultiplier() {
    for (uint64_t n = 1; n <= 4096; n++) {
        if (collisionFree(candidate(n))) return candidate(n);
    }
    return 0;
}
inline constexpr uint64_t kMultiplier = findMultiplier();
static_assert(kMultiplier != 0, "no multiplier hashes the frame-rate rows without a collision");

// What an empty slot holds in place of a row's index.
inline constexpr uint8_t kNoRow = UINT8_MAX;
static_assert(kFpsRangeCount < kNoRow, "a slot holds a row's index in a byte");

struct Table {
    uint8_t rowAt[size_t{1} << kSlotBits];
    Key keys[kFpsRangeCount];
};

constexpr Table table() {
    Table t{};
    for (auto& row : t.rowAt) row = kNoRow;
    for (size_t row = 0; row < kFpsRangeCount; row++) {
        t.keys[row] = keyOf(kFpsRanges[row].name);
        t.rowAt[slotOf(t.keys[row], kMultiplier)] = static_cast<uint8_t>(row);
    }
    return t;
}
inline constexpr Table kTable = table();

}  // namespace fps_hash

// The index of the frame-rate row whose text equals text, or -1: what
// findTagForName finds over these rows, without walking them. Reads no byte
// past the longest row's length and text's own end.
inline int findFpsRange(const char* text) {
    fps_hash::Key key{};
    for (size_t i = 0; text[i] != '\0'; i++) {
        if (i == fps_hash::kLongestRow) return -1;
        fps_hash::pack(key, i, text[i]);
    }
    const uint8_t row = fps_hash::kTable.rowAt[fps_hash::slotOf(key, fps_hash::kMultiplier)];
    if (row == fps_hash::kNoRow || !fps_hash::sameKey(fps_hash::kTable.keys[row], key)) return -1;
    return row;
}

// Each row's numbers, read once here: the loader needs no parse of its own
// for a value it has found among the rows.
struct FpsRangePairs {
    NumberPair pairs[kFpsRangeCount];
};
constexpr FpsRangePairs fpsRangePairs() {
    FpsRangePairs all{};
    for (size_t row = 0; row < kFpsRangeCount; row++) {
        all.pairs[row] = readNumberPair(kFpsRanges[row].name, ',');
    }
    return all;
}
inline constexpr FpsRangePairs kFpsRangePairs = fpsRangePairs();

constexpr bool rowsAreNumberPairs() {
    for (size_t row = 0; row < kFpsRangeCount; row++) {
        const NumberPair& pair = kFpsRangePairs.pairs[row];
        if (kFpsRanges[row].name[0] == '\0') continue;
        if (!pair.delimited || pair.first.overflowed || pair.second.overflowed) return false;
        if (kFpsRanges[row].name[pair.second.end] != '\0') return false;
    }
    return true;
}
static_assert(rowsAreNumberPairs(), "every frame-rate row but the empty one is two numbers");

// The bytes of a name that a record keeps: its field, less the NUL.
inline constexpr size_t kStoredNameBytes =
        sizeof VeskZuvCamProfiles::PackageProfiles::packageName - 1;
static_assert(sizeof VeskZuvCamProfiles::EvictedPackageProfiles::comingPackageName - 1 ==
                              kStoredNameBytes &&
                      sizeof VeskZuvCamProfiles::EvictedPackageProfiles::stillPackageName - 1 ==
                              kStoredNameBytes,
              "pairings keep names as packages do");

// The search behind the lookups: the first non-null slot whose key equals
// name, or slots.size() when there is none. Lookups return the first match,
// so a later record of the same name is never seen. The checker answers
// lookups with this very search on the registry it loaded.
template <typename Record>
size_t findFirstSlot(const Vector<Record*>& slots, char (Record::*key)[kStoredNameBytes + 1],
                     const char* name) {
    const size_t count = slots.size();
    for (size_t i = 0; i < count; i++) {
        const Record* record = slots[i];
        if (record != nullptr && strcmp(record->*key, name) == 0) return i;
    }
    return count;
}

}  // namespace profile_format
}  // namespace android
