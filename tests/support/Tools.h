// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

// Tests that need a program or files from outside the build (patch, git,
// iso-codes): skipped, naming what is missing, where it is not installed, as
// in a package build that installs only what the library needs; failed
// where the run asks for every test (VESK_ALL_TESTS=1, which CI and
// scripts/run-tests set).
#pragma once

#include <string>

#include <gtest/gtest.h>

namespace vesk_test {

// Whether a program of that name is on PATH.
bool programInstalled(const std::string& program);
// Whether the run asks for every test.
bool everyTestAsked();

}  // namespace vesk_test

// Skips the test, or fails it under VESK_ALL_TESTS, when missing is true;
// what names the program or package that is missing.
#define VESK_SKIP_WITHOUT(missing, what)                                              \
    do {                                                                              \
        if (missing) {                                                                \
            if (vesk_test::everyTestAsked()) FAIL() << (what) << " is not installed"; \
            GTEST_SKIP() << "needs " << (what) << ", which is not installed";         \
        }                                                                             \
    } while (0)

// Skips the test, or fails it, when program is not on PATH.
#define VESK_NEED_PROGRAM(program) VESK_SKIP_WITHOUT(!vesk_test::programInstalled(program), program)
