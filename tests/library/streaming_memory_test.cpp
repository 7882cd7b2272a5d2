// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// A profile file streams through the parser: loading 100 MB costs no more
// heap at its peak than loading 1 MB of the same kind.
//
// This executable counts every heap byte itself, by defining malloc and
// friends over glibc's own entry points, so it is built only without
// sanitizers and is left out of valgrind runs (both replace malloc too).
#include <VeskZuvCamProfiles.h>

#include <malloc.h>
#include <stdlib.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/Profiles.h"
#include "support/TempDir.h"

// glibc's own allocator, under the names glibc gives it.
// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* ptr, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* ptr);
}
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)

namespace {

std::atomic<long> gInUse{0};
std::atomic<long> gPeak{0};

void* counted(void* ptr) {
    if (ptr == nullptr) return ptr;
    long now = gInUse += static_cast<long>(malloc_usable_size(ptr));
    long peak = gPeak.load();
    while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
    }
    return ptr;
}

void uncount(void* ptr) {
    if (ptr != nullptr) gInUse -= static_cast<long>(malloc_usable_size(ptr));
}

}  // namespace

extern "C" void* malloc(size_t size) {
    return counted(__libc_malloc(size));
}
extern "C" void* calloc(size_t count, size_t size) {
    return counted(__libc_calloc(count, size));
}
extern "C" void free(void* ptr) {
    uncount(ptr);
    __libc_free(ptr);
}
extern "C" void* realloc(void* ptr, size_t size) {
    long before = ptr != nullptr ? static_cast<long>(malloc_usable_size(ptr)) : 0;
    void* grown = __libc_realloc(ptr, size);
    if (grown != nullptr || size == 0) gInUse -= before;  // size 0 freed ptr
    return counted(grown);
}
extern "C" void* memalign(size_t alignment, size_t size) {
    return counted(__libc_memalign(alignment, size));
}
extern "C" void* aligned_alloc(size_t alignment, size_t size) {
    return counted(__libc_memalign(alignment, size));
}
extern "C" int posix_memalign(void** out, size_t alignment, size_t size) {
    void* ptr = counted(__libc_memalign(alignment, size));
    if (ptr == nullptr) return ENOMEM;
    *out = ptr;
    return 0;
}

namespace {

using android::VeskZuvCamProfiles;

constexpr int kElements = 10;

// Mostly comments and text, with the same ten Package elements spread over
// it whatever its size.
std::string writeMostlyText(const vesk_test::TempDir& dir, const char* name, size_t bytes) {
    const std::string comment =
            "<!-- tuning notes: preview and video sizes were chosen with the HAL team -->\n";
    const std::string text = "    free text between elements, ignored by the loader\n";
    std::string block;
    while (block.size() < (1 << 16)) block += comment + text;

    std::string path = dir.path() + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CamProfiles>\n";
    size_t written = 0;
    for (int element = 0; element < kElements; element++) {
        out << vesk_test::packageElement("com.vendor.app" + std::to_string(element));
        for (size_t goal = bytes / kElements * (element + 1); written < goal;
             written += block.size()) {
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
    }
    out << "</CamProfiles>\n";
    out.close();
    EXPECT_TRUE(out.good());
    return path;
}

// The most heap the load held at once, over what was in use before it.
long peakHeapOfLoad(const std::string& path) {
    vesk_test::LogCapture quiet;
    long before = gInUse.load();
    gPeak = before;
    std::unique_ptr<VeskZuvCamProfiles> profiles(
            VeskZuvCamProfiles::createInstanceFromXmlFile(path.c_str()));
    long peak = gPeak.load() - before;
    EXPECT_NE(profiles, nullptr);
    if (profiles != nullptr) {
        EXPECT_EQ(profiles->mPackageProfiles.size(), size_t(kElements));
    }
    return peak;
}

TEST(StreamingMemory, HundredMegabytesPeakLikeOne) {
    vesk_test::TempDir dir;
    std::string small = writeMostlyText(dir, "1mb.xml", size_t(1) << 20);
    std::string large = writeMostlyText(dir, "100mb.xml", size_t(100) << 20);

    long smallPeak = peakHeapOfLoad(small);
    long largePeak = peakHeapOfLoad(large);
    RecordProperty("peak_heap_1mb", std::to_string(smallPeak));
    RecordProperty("peak_heap_100mb", std::to_string(largePeak));
    EXPECT_GT(smallPeak, 0) << "the heap counter saw nothing";
    EXPECT_LE(largePeak, smallPeak + 64L * 1024)
            << "1 MB peaked at " << smallPeak << " bytes, 100 MB at " << largePeak;
}

}  // namespace
