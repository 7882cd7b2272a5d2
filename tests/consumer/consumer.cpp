// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Loads the profile file named on the command line and finds one package in
// it: exits 0 when the installed library, its header and the packaged
// platform libraries work together.
#include <VeskZuvCamProfiles.h>

#include <stdio.h>
#include <string.h>

#include <memory>

#include <utils/String8.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: consumer FILE PACKAGE\n");
        return 2;
    }
    std::unique_ptr<android::VeskZuvCamProfiles> profiles(
            android::VeskZuvCamProfiles::createInstanceFromXmlFile(argv[1]));
    if (profiles == nullptr) return 1;
    android::String8 wanted(argv[2]);
    for (size_t i = 0; i < profiles->mPackageProfiles.size(); i++) {
        const auto* record = profiles->mPackageProfiles[i];
        if (record != nullptr && strcmp(record->packageName, wanted.c_str()) == 0) {
            printf("%s: %s fps %d-%d\n", record->packageName, record->supportedPreviewSizes.c_str(),
                   record->minFps, record->maxFps);
            return 0;
        }
    }
    return 1;
}
