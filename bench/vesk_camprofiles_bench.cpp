// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// What the library costs at camera start-up: loading a profile file against
// Expat alone streaming the same bytes and against a loader on libxml2's
// streaming reader building the same records, and lookups against registries
// of growing size.
#include <VeskZuvCamProfiles.h>

#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <expat.h>
#include <log/log.h>
#include <utils/Mutex.h>
#include <utils/String8.h>
#include <utils/Vector.h>
#ifdef VESK_BENCH_LIBXML2
#include <libxml/xmlreader.h>
#endif

#include "LogHook.h"
#include "ProfileFiles.h"
#include "ProfileFormat.h"
#include "TemporaryDirectory.h"

using android::String8;
using android::VeskZuvCamProfiles;
using vesk_bench::Lists;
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

// One generated file per size and shape, removed at exit.
const ProfileFile& fileFor(int packages, Lists lists = Lists::kSame) {
    static std::map<std::pair<int, Lists>, ProfileFile> files;
    auto found = files.find({packages, lists});
    if (found != files.end()) return found->second;

    std::string path = std::string(vesk::temporaryDirectory()) + "/vesk_bench_" +
                       std::to_string(getpid()) + "_" + std::to_string(packages) +
                       (lists == Lists::kAlternating ? "_alternating" : "") + ".xml";
    std::string xml = profileFile(packages, lists);
    FILE* out = fopen(path.c_str(), "we");
    if (out == nullptr || fwrite(xml.data(), 1, xml.size(), out) != xml.size()) abort();
    if (fclose(out) != 0) abort();
    static bool cleanup = atexit([] {
                              for (const auto& entry : files) unlink(entry.second.path.c_str());
                          }) == 0;
    if (!cleanup) abort();
    return files.emplace(std::make_pair(packages, lists), ProfileFile{path, xml.size()})
            .first->second;
}

size_t heapInUse() {
    return mallinfo2().uordblks;
}

void load(benchmark::State& state, Lists lists) {
    const int packages = static_cast<int>(state.range(0));
    const ProfileFile& file = fileFor(packages, lists);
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

void BM_Load(benchmark::State& state) {
    load(state, Lists::kSame);
}

void BM_LoadAlternatingLists(benchmark::State& state) {
    load(state, Lists::kAlternating);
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

void rawExpat(benchmark::State& state, Lists lists) {
    const ProfileFile& file = fileFor(static_cast<int>(state.range(0)), lists);
    for ([[maybe_unused]] auto _ : state) streamThroughExpat(file.path.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes));
}

void BM_RawExpat(benchmark::State& state) {
    rawExpat(state, Lists::kSame);
}

void BM_RawExpatAlternatingLists(benchmark::State& state) {
    rawExpat(state, Lists::kAlternating);
}

}  // namespace

#ifdef VESK_BENCH_LIBXML2
namespace {

using PackageProfiles = VeskZuvCamProfiles::PackageProfiles;
using EvictedPackageProfiles = VeskZuvCamProfiles::EvictedPackageProfiles;

namespace format = android::profile_format;

// libxml2 pulls its input through this, asking for more than 512 bytes; it
// gets 512 at a time, as Expat does from the library.
int read512(void* context, char* buffer, int length) {
    size_t wanted = length < 512 ? static_cast<size_t>(length) : 512;
    size_t got = fread_unlocked(buffer, 1, wanted, static_cast<FILE*>(context));
    return ferror(static_cast<FILE*>(context)) ? -1 : static_cast<int>(got);
}

int closeFile(void* context) {
    return fclose(static_cast<FILE*>(context));
}

// Moves to each of the first count attributes, checks its name and keeps its
// value. A value stays valid while the reader stays on the element: these
// values are plain text, held by the attribute's own node.
bool readAttributes(xmlTextReaderPtr reader, const char* const* names, size_t count,
                    const char** values) {
    for (size_t i = 0; i < count; i++) {
        if (xmlTextReaderMoveToNextAttribute(reader) != 1) return false;
        const char* name = reinterpret_cast<const char*>(xmlTextReaderConstName(reader));
        if (strcmp(name, names[i]) != 0) return false;
        values[i] = reinterpret_cast<const char*>(xmlTextReaderConstValue(reader));
    }
    return true;
}

void copyName(char (&dst)[128], const char* src) {
    size_t length = strnlen(src, sizeof dst - 1);
    memcpy(dst, src, length);
    dst[length] = '\0';
}

// The same checks, records and info lines as the library's loader, written
// as a loader on the reader would write them; the rejections, which this
// file never needs, log nothing here.
PackageProfiles* peerPackage(xmlTextReaderPtr reader) {
    const char* values[format::kPackageAttributeCount];
    if (!readAttributes(reader, format::kPackageAttributes, format::kPackageAttributeCount,
                        values)) {
        return nullptr;
    }
    if (VeskZuvCamProfiles::findTagForName(VeskZuvCamProfiles::sFPSNameMap, format::kFpsRangeCount,
                                           values[format::kFpsRange]) < 0) {
        return nullptr;
    }
    const char* fpsRange = values[format::kFpsRange];
    auto* profiles = new PackageProfiles{{},
                                         String8(values[format::kPreviewSizes]),
                                         String8(values[format::kVideoSizes]),
                                         String8(values[format::kPictureSizes]),
                                         -1,
                                         -1};
    copyName(profiles->packageName, values[format::kName]);
    if (fpsRange[0] != '\0') {
        VeskZuvCamProfiles::parseFpsRange(fpsRange, &profiles->minFps, &profiles->maxFps);
    }
    __android_log_print(
            ANDROID_LOG_INFO, "VeskZuvCamProfiles",
            "[%s] packagename [%s], supportedPreviewSizes:[%s] "
            "supportedVideoSizes:[%s] supportedPictureSizes:[%s] fpsRange[%d,%d]",
            "createPackageProfiles", profiles->packageName, profiles->supportedPreviewSizes.c_str(),
            profiles->supportedVideoSizes.c_str(), profiles->supportedPictureSizes.c_str(),
            profiles->minFps, profiles->maxFps);
    return profiles;
}

EvictedPackageProfiles* peerEvicted(xmlTextReaderPtr reader) {
    const char* values[format::kEvictedPackageAttributeCount];
    if (!readAttributes(reader, format::kEvictedPackageAttributes,
                        format::kEvictedPackageAttributeCount, values)) {
        return nullptr;
    }
    auto* evicted = new EvictedPackageProfiles();
    copyName(evicted->comingPackageName, values[format::kComingName]);
    copyName(evicted->stillPackageName, values[format::kStillName]);
    __android_log_print(ANDROID_LOG_INFO, "VeskZuvCamProfiles",
                        "[%s] comingpackagename:[%s], stillpackagename:[%s] ",
                        "createEvictedPackageProfiles", evicted->comingPackageName,
                        evicted->stillPackageName);
    return evicted;
}

// What the peer builds: one slot per element, as the library's registry has.
struct PeerRecords {
    android::Vector<PackageProfiles*> packages;
    android::Vector<EvictedPackageProfiles*> evicted;

    PeerRecords() = default;
    PeerRecords(const PeerRecords&) = delete;
    PeerRecords& operator=(const PeerRecords&) = delete;
    ~PeerRecords() {
        for (size_t i = 0; i < packages.size(); i++) delete packages[i];
        for (size_t i = 0; i < evicted.size(); i++) delete evicted[i];
    }
};

void peerLoad(const char* path, PeerRecords* records) {
    FILE* in = fopen(path, "re");
    if (in == nullptr) abort();
    // The reader owns the file from here on and closes it.
    xmlTextReaderPtr reader =
            xmlReaderForIO(read512, closeFile, in, path, nullptr, XML_PARSE_NONET);
    if (reader == nullptr) abort();
    while (xmlTextReaderRead(reader) == 1) {
        if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT) continue;
        const char* name = reinterpret_cast<const char*>(xmlTextReaderConstName(reader));
        if (strcmp(name, format::kPackageElement) == 0) {
            records->packages.add(peerPackage(reader));
        } else if (strcmp(name, format::kEvictedPackageElement) == 0) {
            records->evicted.add(peerEvicted(reader));
        }
    }
    xmlFreeTextReader(reader);
}

std::vector<std::string> gLines;
void keep(int priority, const char* tag, const char* message) {
    gLines.push_back(std::to_string(priority) + " " + tag + " " + message);
}

bool samePackage(const PackageProfiles* a, const PackageProfiles* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return memcmp(a->packageName, b->packageName, sizeof a->packageName) == 0 &&
           strcmp(a->supportedPreviewSizes.c_str(), b->supportedPreviewSizes.c_str()) == 0 &&
           strcmp(a->supportedVideoSizes.c_str(), b->supportedVideoSizes.c_str()) == 0 &&
           strcmp(a->supportedPictureSizes.c_str(), b->supportedPictureSizes.c_str()) == 0 &&
           a->minFps == b->minFps && a->maxFps == b->maxFps;
}

bool sameEvicted(const EvictedPackageProfiles* a, const EvictedPackageProfiles* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return memcmp(a, b, sizeof *a) == 0;
}

// Whether the peer builds what the library builds from the file, and logs
// the same lines: a baseline that did less would flatter the peer.
bool peerMatchesTheLibrary(const char* path) {
    gLines.clear();
    vesk::routeLogTo<keep>();
    std::unique_ptr<VeskZuvCamProfiles> library(
            VeskZuvCamProfiles::createInstanceFromXmlFile(path));
    std::vector<std::string> libraryLines;
    libraryLines.swap(gLines);
    PeerRecords peer;
    peerLoad(path, &peer);
    vesk::routeLogTo<discard>();
    if (library == nullptr || gLines != libraryLines) return false;
    if (peer.packages.size() != library->mPackageProfiles.size() ||
        peer.evicted.size() != library->mEvictedPackageProfiles.size()) {
        return false;
    }
    for (size_t i = 0; i < peer.packages.size(); i++) {
        if (!samePackage(peer.packages[i], library->mPackageProfiles[i])) return false;
    }
    for (size_t i = 0; i < peer.evicted.size(); i++) {
        if (!sameEvicted(peer.evicted[i], library->mEvictedPackageProfiles[i])) return false;
    }
    return true;
}

}  // namespace

void loadThroughLibxml2Reader(const char* path);

// The peer: libxml2's streaming reader fed the same file in the same 512-byte
// reads, building and then freeing the same records. Outside the unnamed
// namespace so that bench/count-instructions can name it.
__attribute__((noinline)) void loadThroughLibxml2Reader(const char* path) {
    PeerRecords records;
    peerLoad(path, &records);
}

namespace {

void libxml2Reader(benchmark::State& state, Lists lists) {
    const ProfileFile& file = fileFor(static_cast<int>(state.range(0)), lists);
    if (!peerMatchesTheLibrary(file.path.c_str())) {
        state.SkipWithError("the libxml2 loader builds or logs what the library does not");
        vesk::restoreDefaultLogger();
        return;
    }
    for ([[maybe_unused]] auto _ : state) loadThroughLibxml2Reader(file.path.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes));
    vesk::restoreDefaultLogger();
}

void BM_Libxml2Reader(benchmark::State& state) {
    libxml2Reader(state, Lists::kSame);
}

void BM_Libxml2ReaderAlternatingLists(benchmark::State& state) {
    libxml2Reader(state, Lists::kAlternating);
}

}  // namespace
#endif

namespace {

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

#define VESK_LOAD_BENCHMARK(name) \
    BENCHMARK(name)->RangeMultiplier(10)->Range(10, 100000)->Unit(benchmark::kMicrosecond)
VESK_LOAD_BENCHMARK(BM_Load);
VESK_LOAD_BENCHMARK(BM_RawExpat);
VESK_LOAD_BENCHMARK(BM_LoadAlternatingLists);
VESK_LOAD_BENCHMARK(BM_RawExpatAlternatingLists);
#ifdef VESK_BENCH_LIBXML2
VESK_LOAD_BENCHMARK(BM_Libxml2Reader);
VESK_LOAD_BENCHMARK(BM_Libxml2ReaderAlternatingLists);
#endif
BENCHMARK(BM_LookupHitFirst)->RangeMultiplier(10)->Range(10, 10000);
BENCHMARK(BM_LookupHitLast)->RangeMultiplier(10)->Range(10, 10000);
BENCHMARK(BM_LookupMiss)->RangeMultiplier(10)->Range(10, 10000);

BENCHMARK_MAIN();
