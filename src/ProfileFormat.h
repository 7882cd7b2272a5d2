// The profile file's format, defined once: the library reads it, and the
// checker and the device test explain it. Internal to this project: it is
// neither installed nor part of the exported interface. A change here (a
// frame-rate range, an attribute name) is one edit that the loader, the
// checker's notes and the README's generated tables all follow.
#pragma once

#include <stddef.h>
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
