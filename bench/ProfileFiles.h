// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Profile files of any size for the benchmarks, like a device's.
#pragma once

#include <string>

namespace vesk_bench {

inline std::string packageName(int i) {
    return "com.vendor.app" + std::to_string(i);
}

// How the size lists run from one package to the next: all the same, or
// alternating between two sets that differ only in their last size, so that
// no package has the lists of the one before it.
enum class Lists { kSame, kAlternating };

// A profile file like a device's: three sizes per list, ranges from the
// table (and now and then none), a few eviction pairings.
inline std::string profileFile(int packages, Lists lists = Lists::kSame) {
    static const char* const kRanges[] = {"5,30",  "30,30", "15,20", "24,24", "",
                                          "10,10", "20,20", "5,20",  "15,15"};
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CamProfiles>\n";
    for (int i = 0; i < packages; i++) {
        const bool other = lists == Lists::kAlternating && i % 2 == 1;
        xml += "    <Package name=\"" + packageName(i) + "\" supportedPreviewSizes=\"" +
               (other ? "1920x1080,1280x720,640x360" : "1920x1080,1280x720,640x480") +
               "\" supportedVideoSizes=\"" +
               (other ? "3840x2160,1920x1080,1280x960" : "3840x2160,1920x1080,1280x720") +
               "\" supportedPictureSizes=\"" +
               (other ? "4000x3000,3264x2448,1920x1440" : "4000x3000,3264x2448,1920x1080") +
               "\" fpsRange=\"" + kRanges[i % 9] + "\"/>\n";
    }
    for (int i = 0; i < 5 && i + 1 < packages; i++) {
        xml += "    <EvictedPackage comingname=\"" + packageName(i) + "\" stillname=\"" +
               packageName(i + 1) + "\"/>\n";
    }
    return xml + "</CamProfiles>\n";
}

}  // namespace vesk_bench
