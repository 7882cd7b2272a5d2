// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Stand-in for bionic's <android/api-level.h>, the one header of bionic's
// that the headers the device sources include ask for and glibc, standing in
// for bionic, lacks. Without an API level from the compiler, bionic's own
// header means the newest, as Soong's -target ...android10000 does.
#pragma once

#define __ANDROID_API_FUTURE__ 10000

#ifndef __ANDROID_API__
#define __ANDROID_API__ __ANDROID_API_FUTURE__
#endif
