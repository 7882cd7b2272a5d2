// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Any bytes as a profile file: load, dump and destroy without a crash, a
// leak or a read out of bounds, and only ever records the loader promises.
#include <VeskZuvCamProfiles.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "LogHook.h"
#include "TemporaryDirectory.h"

using android::VeskZuvCamProfiles;

namespace {

std::string gPath;

// Lines are still formatted, so every argument dump passes is read.
void discard(int, const char*, const char*) {}

void check(bool holds) {
    if (!holds) __builtin_trap();
}

void checkName(const char (&name)[128]) {
    check(memchr(name, '\0', sizeof name) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* dir = vesk::temporaryDirectory();
    std::string pattern = std::string(dir) + "/vesk_profile_fuzzer.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) {
        // Set-up runs before the fuzzer starts any thread.
        (void)fprintf(stderr, "profile_file_fuzzer: cannot create a temporary file in %s: %s\n",
                      dir, strerror(errno));  // NOLINT(concurrency-mt-unsafe)
        abort();
    }
    close(fd);
    gPath = name.data();
    if (atexit([] { unlink(gPath.c_str()); }) != 0) abort();
    vesk::routeLogTo<discard>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = fopen(gPath.c_str(), "wbe");
    if (file == nullptr) abort();
    if (size > 0 && fwrite(data, 1, size, file) != size) abort();
    if (fclose(file) != 0) abort();

    VeskZuvCamProfiles* profiles = VeskZuvCamProfiles::createInstanceFromXmlFile(gPath.c_str());
    check(profiles != nullptr);  // a regular file always loads, malformed or not
    for (size_t i = 0; i < profiles->mPackageProfiles.size(); i++) {
        const auto* record = profiles->mPackageProfiles[i];
        if (record == nullptr) continue;
        checkName(record->packageName);
        check((record->minFps == -1) == (record->maxFps == -1));
        check(record->minFps <= record->maxFps);
    }
    for (size_t i = 0; i < profiles->mEvictedPackageProfiles.size(); i++) {
        const auto* record = profiles->mEvictedPackageProfiles[i];
        if (record == nullptr) continue;
        checkName(record->comingPackageName);
        checkName(record->stillPackageName);
    }
    profiles->dump();
    delete profiles;
    return 0;
}
