// What the library costs at camera start-up: loading a profile file against
// Expat alone streaming the same bytes, and lookups against registries of
// growing size.
#include <VeskZuvCamProfiles.h>

#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <expat.h>
#include <utils/Mutex.h>
#include <utils/String8.h>

#include "LogHook.h"
#include "ProfileFiles.h"
#include "TemporaryDirectory.h"

using android::String8;
using android::VeskZuvCamProfiles;
using vesk_bench::packageName;
using vesk_bench::profileFile;

namespace {

// The platform's liblog still formats every line, as on a device; only the
// write is skipped.
void discard(int, const char*, const char*) {}

struct ProfileFile {
    std::string path;
    size_t bytes;
};

// One generated file per size, removed at exit.
const ProfileFile& fileFor(int packages) {
    static std::map<int, ProfileFile> files;
    auto found = files.find(packages);
    if (found != files.end()) return found->second;

    std::string path = std::string(vesk::temporaryDirectory()) + "/vesk_bench_" +
                       std::to_string(getpid()) + "_" + std::to_string(packages) + ".xml";
    std::string xml = profileFile(packages);
    FILE* out = fopen(path.c_str(), "we");
    if (out == nullptr || fwrite(xml.data(), 1, xml.size(), out) != xml.size()) abort();
    if (fclose(out) != 0) abort();
    static bool cleanup = atexit([] {
                              for (const auto& entry : files) unlink(entry.second.path.c_str());
                          }) == 0;
    if (!cleanup) abort();
    return files.emplace(packages, ProfileFile{path, xml.size()}).first->second;
}

size_t heapInUse() {
    return mallinfo2().uordblks;
}

void BM_Load(benchmark::State& state) {
    const int packages = static_cast<int>(state.range(0));
    const ProfileFile& file = fileFor(packages);
    vesk::routeLogTo<discard>();

    // What a loaded registry keeps on the heap, measured once outside the timing.
    size_t before = heapInUse();
    VeskZuvCamProfiles* kept = VeskZuvCamProfiles::createInstanceFromXmlFile(file.path.c_str());
    size_t retained = heapInUse() - before;
    delete kept;

    for ([[maybe_unused]] auto _ : state) {
        VeskZuvCamProfiles* profiles =
                VeskZuvCamProfiles::createInstanceFromXmlFile(file.path.c_str());
        benchmark::DoNotOptimize(profiles);
        delete profiles;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes));
    state.counters["heap_bytes_per_record"] =
            benchmark::Counter(static_cast<double>(retained) / packages);
    vesk::restoreDefaultLogger();
}

void emptyStart(void*, const char*, const char**) {}

}  // namespace

void streamThroughExpat(const char* path);

// The floor: Expat alone, the same file in the same 512-byte reads. Outside
// the unnamed namespace so that bench/count-instructions can name it.
__attribute__((noinline)) void streamThroughExpat(const char* path) {
    FILE* in = fopen(path, "re");
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetStartElementHandler(parser, emptyStart);
    for (;;) {
        void* buffer = XML_GetBuffer(parser, 512);
        size_t length = fread_unlocked(buffer, 1, 512, in);
        XML_ParseBuffer(parser, static_cast<int>(length), length == 0);
        if (length == 0) break;
    }
    XML_ParserFree(parser);
    // As in the library: a stream that was only read loses nothing on close.
    (void)fclose(in);
}

namespace {

void BM_RawExpat(benchmark::State& state) {
    const ProfileFile& file = fileFor(static_cast<int>(state.range(0)));
    for ([[maybe_unused]] auto _ : state) streamThroughExpat(file.path.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes));
}

// Makes a registry the loader built the shared one. The benchmark owns its
// process, so it may swap the shared registry between runs; the previous one
// is kept alive, as the library keeps every published registry.
void publish(int packages) {
    static std::map<int, VeskZuvCamProfiles*> loaded;
    VeskZuvCamProfiles*& profiles = loaded[packages];
    if (profiles == nullptr) {
        vesk::routeLogTo<discard>();
        profiles = VeskZuvCamProfiles::createInstanceFromXmlFile(fileFor(packages).path.c_str());
        if (profiles == nullptr) abort();
    }
    android::Mutex::Autolock lock(VeskZuvCamProfiles::sLock);
    VeskZuvCamProfiles::sInstance = profiles;
    VeskZuvCamProfiles::sIsInitialized = true;
}

void lookup(benchmark::State& state, const std::string& name, bool hit) {
    publish(static_cast<int>(state.range(0)));
    vesk::routeLogTo<discard>();
    String8 key(name.c_str());
    for ([[maybe_unused]] auto _ : state) {
        auto* record = VeskZuvCamProfiles::getPackageProfiles(key);
        if ((record != nullptr) != hit) state.SkipWithError("unexpected lookup result");
        benchmark::DoNotOptimize(record);
    }
    vesk::restoreDefaultLogger();
}

void BM_LookupHitFirst(benchmark::State& state) {
    lookup(state, packageName(0), true);
}

void BM_LookupHitLast(benchmark::State& state) {
    lookup(state, packageName(static_cast<int>(state.range(0)) - 1), true);
}

void BM_LookupMiss(benchmark::State& state) {
    lookup(state, "com.vendor.absent", false);
}

}  // namespace

BENCHMARK(BM_Load)->RangeMultiplier(10)->Range(10, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawExpat)->RangeMultiplier(10)->Range(10, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupHitFirst)->RangeMultiplier(10)->Range(10, 10000);
BENCHMARK(BM_LookupHitLast)->RangeMultiplier(10)->Range(10, 10000);
BENCHMARK(BM_LookupMiss)->RangeMultiplier(10)->Range(10, 10000);

BENCHMARK_MAIN();
