// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The system's text for an error number, without strerror's shared buffer,
// so that any thread may ask.
#pragma once

#include <string.h>

#include <string>

namespace vesk {

namespace detail {

// strerror_r has two shapes: the XSI one returns 0 and fills the buffer,
// the GNU one returns the text, which may or may not be in the buffer.
inline const char* errorText(int result, const char* buffer) {
    return result == 0 ? buffer : "unknown error";
}
inline const char* errorText(const char* result, const char* /*buffer*/) {
    return result;
}

}  // namespace detail

inline std::string systemError(int errnum) {
    char buffer[128] = "";
    return detail::errorText(strerror_r(errnum, buffer, sizeof buffer), buffer);
}

}  // namespace vesk
