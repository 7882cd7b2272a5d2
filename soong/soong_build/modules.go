// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The packaged cmd/soong_build registers no module types of its own; these
// imports register the ones Android.bp uses (cc_*, prebuilt_etc) and genrule,
// which cc's build rules need. The rest of this main package is copied from
// /usr/share/gocode at build time by scripts/check-device-build.
package main

import (
	_ "android/soong/cc"
	_ "android/soong/etc"
	_ "android/soong/genrule"
)
