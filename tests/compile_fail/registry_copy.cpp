// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Built only by the CompileFail tests: with VESK_COPY_CONSTRUCT or
// VESK_COPY_ASSIGN it must not compile, since a copy of a registry would free
// the records of the original.
#include <VeskZuvCamProfiles.h>

using android::VeskZuvCamProfiles;

size_t slots(const VeskZuvCamProfiles& shared) {
#if defined(VESK_COPY_CONSTRUCT)
    VeskZuvCamProfiles copy = shared;
    return copy.mPackageProfiles.size();
#elif defined(VESK_COPY_ASSIGN)
    *VeskZuvCamProfiles::getInstance() = shared;
    return 0;
#else
    return shared.mPackageProfiles.size();
#endif
}
