// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Built only by the CompileFail tests, with Clang: with VESK_UNLOCKED_READ it
// must not compile, since the shared state may be read only under its lock.
#include <VeskZuvCamProfiles.h>

using android::Mutex;
using android::VeskZuvCamProfiles;

bool loaded() {
#if defined(VESK_UNLOCKED_READ)
    return VeskZuvCamProfiles::sIsInitialized;
#else
    Mutex::Autolock lock(VeskZuvCamProfiles::sLock);
    return VeskZuvCamProfiles::sIsInitialized;
#endif
}
