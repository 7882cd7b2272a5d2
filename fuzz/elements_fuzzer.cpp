// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Structured attribute lists and texts straight into the element builders and
// the number-pair parser, past anything Expat would filter.
#include <VeskZuvCamProfiles.h>

#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>
#include "LogHook.h"

using android::VeskZuvCamProfiles;

namespace {

const char* const kNames[] = {
        "name",
        "supportedPreviewSizes",
        "supportedVideoSizes",
        "supportedPictureSizes",
        "fpsRange",
        "comingname",
        "stillname",
        "",
};

// Lines are still formatted, so every argument they carry is read.
void discard(int, const char*, const char*) {}

void check(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vesk::routeLogTo<discard>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);

    // Names mostly from the expected ones, so that the checks get past the
    // first position; values anything.
    std::vector<std::string> texts;
    size_t pairs = input.ConsumeIntegralInRange<size_t>(0, 7);
    for (size_t i = 0; i < pairs; i++) {
        texts.push_back(input.ConsumeBool() ? kNames[input.ConsumeIntegralInRange<size_t>(
                                                      0, sizeof kNames / sizeof kNames[0] - 1)]
                                            : input.ConsumeRandomLengthString(64));
        texts.push_back(input.ConsumeRandomLengthString(256));
    }
    // Exactly as long as the list, so a read past its end is caught.
    std::unique_ptr<const char*[]> atts(new const char*[texts.size() + 1]);
    for (size_t i = 0; i < texts.size(); i++) atts[i] = texts[i].c_str();
    atts[texts.size()] = nullptr;

    std::unique_ptr<VeskZuvCamProfiles::PackageProfiles> package(
            VeskZuvCamProfiles::createPackageProfiles(atts.get()));
    if (package != nullptr) {
        check(memchr(package->packageName, '\0', sizeof package->packageName) != nullptr);
        check(strcmp(package->supportedPreviewSizes.c_str(), atts[3]) == 0);
    }
    std::unique_ptr<VeskZuvCamProfiles::EvictedPackageProfiles> evicted(
            VeskZuvCamProfiles::createEvictedPackageProfiles(atts.get()));
    if (evicted != nullptr) {
        check(memchr(evicted->stillPackageName, '\0', sizeof evicted->stillPackageName) != nullptr);
    }

    char delim = input.ConsumeIntegral<char>();
    std::string text = input.ConsumeRemainingBytesAsString();
    int first = 0, second = 0;
    char* end = nullptr;
    if (VeskZuvCamProfiles::parse_pair(text.c_str(), &first, &second, delim, &end) == 0) {
        // end stays inside the text it parsed.
        check(end >= text.c_str() && end <= text.c_str() + strlen(text.c_str()));
    }
    int min = 0, max = 0;
    VeskZuvCamProfiles::parseFpsRange(text.c_str(), &min, &max);
    VeskZuvCamProfiles::findTagForName(VeskZuvCamProfiles::sFPSNameMap, 9, text.c_str());
    return 0;
}
