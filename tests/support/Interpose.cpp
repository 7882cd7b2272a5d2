// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "Interpose.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include <expat.h>
#include <utils/Errors.h>

namespace vesk_test::interpose {

namespace {

// Stands in front of the Expat, stdio and libutils calls the library makes, so that a test can
// make a chosen call fail and count what passed through. Tests arm countdowns and read counters
// through the functions of the namespace; the extern "C" definitions below consult that state,
// then forward to the next definition found by dlsym. Counters and countdowns are atomics and the
// set of opened paths has its own mutex, since the calls may come from several threads. The state
// is global to the process, so it carries over from one test to the next until reset() is called.
std::atomic<int> gParserCreateCountdown{0};
std::atomic<int> gGetBufferCountdown{0};
std::atomic<int> gReadCountdown{0};
std::atomic<int> gVectorAddCountdown{0};
std::atomic<int> gParsersCreated{0};
std::atomic<int> gParsersFreed{0};
std::atomic<int> gReads{0};
std::atomic<int> gInheritableReads{0};
std::mutex gPathsMutex;
std::set<std::string> gOpenedPaths;

// True on the call that an armed countdown reaches.
bool fires(std::atomic<int>& countdown) {
    // Armed with 3, successive calls see 3, 2 and 1, and the third returns true and leaves 0,
    // which is disarmed. A failed exchange reloads left, so two threads never consume the same
    // step and just one call fires.
    int left = countdown.load();
    while (left > 0 && !countdown.compare_exchange_weak(left, left - 1)) {
    }
    return left == 1;
}

template <typename Function>
Function next(const char* name) {
    // RTLD_NEXT searches the objects after this one, so the lookup skips the definition below; a
    // plain lookup could find it again and recurse without end.
    void* symbol = dlsym(RTLD_NEXT, name);
    if (symbol == nullptr) {
        (void)fprintf(stderr, "interpose: no next definition of %s\n", name);
        abort();
    }
    return reinterpret_cast<Function>(symbol);
}

}  // namespace

void failParserCreate(int nthCall) {
    gParserCreateCountdown = nthCall;
}
void failGetBuffer(int nthCall) {
    gGetBufferCountdown = nthCall;
}
void failRead(int nthCall) {
    gReadCountdown = nthCall;
}
void failVectorAdd(int nthCall) {
    gVectorAddCountdown = nthCall;
}
int parsersCreated() {
    return gParsersCreated;
}
int parsersFreed() {
    return gParsersFreed;
}
int reads() {
    return gReads;
}
int inheritableReads() {
    return gInheritableReads;
}

std::set<std::string> takeOpenedPaths() {
    std::lock_guard<std::mutex> lock(gPathsMutex);
    std::set<std::string> paths;
    paths.swap(gOpenedPaths);
    return paths;
}

void reset() {
    gParserCreateCountdown = 0;
    gGetBufferCountdown = 0;
    gReadCountdown = 0;
    gVectorAddCountdown = 0;
    gParsersCreated = 0;
    gParsersFreed = 0;
    gReads = 0;
    gInheritableReads = 0;
    // The returned set is dropped here; the call is made for its side effect of emptying
    // gOpenedPaths.
    takeOpenedPaths();
}

}  // namespace vesk_test::interpose

using namespace vesk_test::interpose;

extern "C" XML_Parser XML_ParserCreate(const XML_Char* encoding) {
    static auto real = next<XML_Parser (*)(const XML_Char*)>("XML_ParserCreate");
    if (fires(gParserCreateCountdown)) return nullptr;
    XML_Parser parser = real(encoding);
    // Only parsers really handed out are counted, and XML_ParserFree counts only non-null ones, so
    // equal totals mean that each parser was freed.
    if (parser != nullptr) gParsersCreated++;
    return parser;
}

extern "C" void XML_ParserFree(XML_Parser parser) {
    static auto real = next<void (*)(XML_Parser)>("XML_ParserFree");
    if (parser != nullptr) gParsersFreed++;
    real(parser);
}

extern "C" void* XML_GetBuffer(XML_Parser parser, int len) {
    static auto real = next<void* (*)(XML_Parser, int)>("XML_GetBuffer");
    if (fires(gGetBufferCountdown)) return nullptr;
    return real(parser, len);
}

extern "C" size_t fread_unlocked(void* ptr, size_t size, size_t n, FILE* stream) {
    static auto real = next<size_t (*)(void*, size_t, size_t, FILE*)>("fread_unlocked");
    gReads++;
    // The flag is read before any swap below, so this read is judged by the descriptor the caller
    // opened.
    int flags = fcntl(fileno(stream), F_GETFD);
    if (flags < 0 || (flags & FD_CLOEXEC) == 0) gInheritableReads++;
    if (fires(gReadCountdown)) {
        // Reading a directory fails with EISDIR, which sets the stream's
        // error flag exactly as a failing device would. Dropping what stdio
        // has buffered makes this very read reach the descriptor.
        __fpurge(stream);
        int directory = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (directory >= 0) {
            // dup2 keeps the stream's descriptor number and changes what it refers to, so the
            // caller's later fclose still closes it; only the temporary number is closed here.
            dup2(directory, fileno(stream));
            close(directory);
        }
    }
    return real(ptr, size, n, stream);
}

extern "C" FILE* fopen(const char* path, const char* mode) {
    static auto real = next<FILE* (*)(const char*, const char*)>("fopen");
    {
        std::lock_guard<std::mutex> lock(gPathsMutex);
        gOpenedPaths.insert(path);
    }
    return real(path, mode);
}

// android::VectorImpl::add(const void*), which every Vector<T>::add calls.
// Defined under its mangled name, so no libutils class is redefined here.
#define VESK_VECTOR_ADD "_ZN7android10VectorImpl3addEPKv"
extern "C" ssize_t interposedVectorAdd(void* self, const void* item) __asm__(VESK_VECTOR_ADD);
extern "C" ssize_t interposedVectorAdd(void* self, const void* item) {
    static auto real = next<ssize_t (*)(void*, const void*)>(VESK_VECTOR_ADD);
    if (fires(gVectorAddCountdown)) return android::NO_MEMORY;
    return real(self, item);
}
