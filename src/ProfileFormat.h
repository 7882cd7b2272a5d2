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
// empty row lets a profile say "no range"; its tag is 0.
// The rows stay laid out as a list, one edit each.
// clang-format off
#define VESK_FPS_RANGE_ROWS                                                                     \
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
// themselves, so a row added above is found without another edit, at the
// cost of hashing the few bytes a row can have.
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

// A power of two of at least four slots per row, so that a seed without
// collisions is found within a few tries.
constexpr size_t slotCount() {
    size_t slots = 1;
    while (slots < 4 * kFpsRangeCount) slots *= 2;
    return slots;
}
inline constexpr size_t kSlots = slotCount();

// FNV-1a from a seed, folded to a slot.
constexpr uint32_t mix(uint32_t h, char c) {
    return (h ^ static_cast<unsigned char>(c)) * 16777619u;
}
constexpr uint32_t slotOf(uint32_t h) {
    return (h ^ (h >> 16)) & (kSlots - 1);
}
constexpr uint32_t hash(uint32_t seed, const char* text, size_t length) {
    uint32_t h = seed;
    for (size_t i = 0; i < length; i++) h = mix(h, text[i]);
    return slotOf(h);
}

constexpr bool collisionFree(uint32_t seed) {
    bool taken[kSlots] = {};
    for (const auto& row : kFpsRanges) {
        const uint32_t slot = hash(seed, row.name, length(row.name));
        if (taken[slot]) return false;
        taken[slot] = true;
    }
    return true;
}

constexpr uint32_t findSeed() {
    for (uint32_t seed = 2166136261u; seed < 2166136261u + 4096; seed++) {
        if (collisionFree(seed)) return seed;
    }
    return 0;
}
inline constexpr uint32_t kSeed = findSeed();
static_assert(kSeed != 0, "no seed hashes the frame-rate rows without a collision");

struct Table {
    int8_t rowAt[kSlots];
};

constexpr Table table() {
    Table t{};
    for (size_t slot = 0; slot < kSlots; slot++) t.rowAt[slot] = -1;
    for (size_t row = 0; row < kFpsRangeCount; row++) {
        t.rowAt[hash(kSeed, kFpsRanges[row].name, length(kFpsRanges[row].name))] =
                static_cast<int8_t>(row);
    }
    return t;
}
inline constexpr Table kTable = table();
static_assert(kFpsRangeCount <= 127, "a slot holds a row's index in an int8_t");

}  // namespace fps_hash

// The index of the frame-rate row whose text equals text, or -1: what
// findTagForName finds over these rows, without walking them. Reads no byte
// past the longest row's length and text's own end.
inline int findFpsRange(const char* text) {
    size_t length = 0;
    uint32_t h = fps_hash::kSeed;
    for (; text[length] != '\0'; length++) {
        if (length == fps_hash::kLongestRow) return -1;
        h = fps_hash::mix(h, text[length]);
    }
    const int row = fps_hash::kTable.rowAt[fps_hash::slotOf(h)];
    if (row < 0) return -1;
    const char* name = kFpsRanges[row].name;
    for (size_t i = 0; i <= length; i++) {
        if (name[i] != text[i]) return -1;
    }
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
