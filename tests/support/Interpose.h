// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#pragma once

#include <set>
#include <string>

// Failures injected from outside the library. The test executables that link
// Interpose.cpp define XML_ParserCreate, XML_GetBuffer, XML_ParserFree,
// fread_unlocked, fopen and libutils' VectorImpl::add themselves; the library resolves those names
// dynamically, so its calls land here first and are passed on to Expat and
// libc unless a failure is armed.
namespace vesk_test::interpose {

// 0 disarms; n > 0 makes the n-th call from now fail.
void failParserCreate(int nthCall);
void failGetBuffer(int nthCall);
// The n-th Vector::add from now fails as when memory runs out.
void failVectorAdd(int nthCall);
// The n-th read from now fails for real: its descriptor is swapped for a
// directory's just before the read.
void failRead(int nthCall);

// Reads through the library's stdio, and how many of them were from a
// descriptor that an exec would hand on (no FD_CLOEXEC).
int reads();
int inheritableReads();

int parsersCreated();
int parsersFreed();

// Every path passed to fopen since the last call.
std::set<std::string> takeOpenedPaths();

// Disarms everything and zeroes the counters.
void reset();

}  // namespace vesk_test::interpose
