// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Where programs of this project put their temporary files: TMPDIR when it
// is set, else the system's own place. A device has no /tmp.
#pragma once

#include <stdlib.h>

namespace vesk {

inline const char* temporaryDirectory() {
    // Nothing in these programs changes the environment, so no read races.
    const char* dir = getenv("TMPDIR");  // NOLINT(concurrency-mt-unsafe)
    if (dir != nullptr && dir[0] != '\0') return dir;
#ifdef __ANDROID__
    return "/data/local/tmp";
#else
    return "/tmp";
#endif
}

}  // namespace vesk
