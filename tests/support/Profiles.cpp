// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "Profiles.h"

#include <VeskZuvCamProfiles.h>

namespace vesk_test {

// Builds both halves of a loading test as text: the profile file to load, and the log lines and
// registry summary expected from it. Elements are joined into a body, which profileDocument()
// wraps into a whole file, while the built-line helpers give the matching log lines from the same
// values. describe() then flattens a loaded registry into one string that can be compared. Values
// are inserted as they are, with no XML escaping, so a caller can also write broken markup with
// them.
std::string packageElement(const std::string& name, const std::string& preview,
                           const std::string& video, const std::string& picture,
                           const std::string& fpsRange) {
    return "<Package name=\"" + name + "\" supportedPreviewSizes=\"" + preview +
           "\" supportedVideoSizes=\"" + video + "\" supportedPictureSizes=\"" + picture +
           "\" fpsRange=\"" + fpsRange + "\"/>\n";
}

std::string evictedElement(const std::string& coming, const std::string& still) {
    return "<EvictedPackage comingname=\"" + coming + "\" stillname=\"" + still + "\"/>\n";
}

std::string profileDocument(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CamProfiles>\n" + body +
           "</CamProfiles>\n";
}

LogLine packageBuiltLine(const std::string& name, const std::string& preview,
                         const std::string& video, const std::string& picture, int minFps,
                         int maxFps) {
    return I("[createPackageProfiles] packagename [" + name + "], supportedPreviewSizes:[" +
             preview + "] supportedVideoSizes:[" + video + "] supportedPictureSizes:[" + picture +
             "] fpsRange[" + std::to_string(minFps) + "," + std::to_string(maxFps) + "]");
}

LogLine evictedBuiltLine(const std::string& coming, const std::string& still) {
    // The space after the last bracket belongs to the expected text, as LogLine compares messages
    // exactly.
    return I("[createEvictedPackageProfiles] comingpackagename:[" + coming +
             "], stillpackagename:[" + still + "] ");
}

LogLine packageBuiltLine(const std::string& name) {
    // These values repeat the default arguments of packageElement(), with "5,30" split into two
    // integers; change both together.
    return packageBuiltLine(name, "1920x1080", "1280x720", "4000x3000", 5, 30);
}

LogLine malformedLine(int line, const std::string& expatError) {
    return E("[createInstanceFromXmlFile] malformed XML at line " + std::to_string(line) + ": " +
             expatError);
}

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.label;
}

}  // namespace vesk_test

namespace vesk_test {

std::string describe(const android::VeskZuvCamProfiles& profiles) {
    std::string text = "P[";
    // A null slot is still written, so positions and counts show in the text; an empty registry
    // gives "P[] E[]".
    for (size_t i = 0; i < profiles.mPackageProfiles.size(); i++) {
        const auto* record = profiles.mPackageProfiles[i];
        if (i > 0) text += ",";
        text += record != nullptr ? record->packageName : "NULL";
    }
    text += "] E[";
    for (size_t i = 0; i < profiles.mEvictedPackageProfiles.size(); i++) {
        const auto* record = profiles.mEvictedPackageProfiles[i];
        if (i > 0) text += ",";
        text += record != nullptr
                        ? std::string(record->comingPackageName) + ">" + record->stillPackageName
                        : "NULL";
    }
    return text + "]";
}

}  // namespace vesk_test
