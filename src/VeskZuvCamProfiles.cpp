// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#define LOG_TAG "VeskZuvCamProfiles"

#include "VeskZuvCamProfiles.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <memory>

#include <expat.h>
#include <log/log.h>
#include <utils/Mutex.h>
#include <utils/String8.h>
#include <utils/Vector.h>

#include "ProfileFormat.h"

namespace android {

namespace {

namespace format = profile_format;

// Host tests compile this file with a path of their own so that they never
// touch a real /vendor; every other build reads the vendor file.
#ifdef VESK_CAMPROFILES_PATH
const char kProfilePath[] = VESK_CAMPROFILES_PATH;
#else
const char* const kProfilePath = format::kVendorPath;
#endif

// The loader feeds the parser this many bytes at a time, so a file of any
// size costs one parser buffer, never the whole file.
constexpr int kReadChunkSize = 512;

}  // namespace

/*static*/ const VeskZuvCamProfiles::NameToTagMap VeskZuvCamProfiles::sFPSNameMap[] = {
        VESK_FPS_RANGE_ROWS};

// Camera processes exit with threads still calling in, so nothing may
// destroy the lock at exit: a destroyed mutex excludes nobody on glibc, and
// bionic aborts on one. It is built when the library loads and never torn down.
#if defined(__clang__)
[[clang::no_destroy]] /*static*/ Mutex VeskZuvCamProfiles::sLock;
#else
// GCC has no no_destroy. The lock lives in a union whose destructor leaves it
// alone, defined under the static member's own symbol, so callers still see
// a Mutex of the same name and size.
union NeverDestroyedMutex {
    NeverDestroyedMutex() : mutex() {}
    ~NeverDestroyedMutex() {}
    Mutex mutex;
};
static_assert(sizeof(NeverDestroyedMutex) == sizeof(Mutex), "sLock keeps its size");
__attribute__((visibility("default")))
NeverDestroyedMutex gSharedLock __asm__("_ZN7android18VeskZuvCamProfiles5sLockE");
#endif
/*static*/ VeskZuvCamProfiles* VeskZuvCamProfiles::sInstance = nullptr;
/*static*/ bool VeskZuvCamProfiles::sIsInitialized = false;

VeskZuvCamProfiles::VeskZuvCamProfiles() = default;

VeskZuvCamProfiles::~VeskZuvCamProfiles() {
    for (size_t i = 0; i < mPackageProfiles.size(); i++) {
        delete mPackageProfiles[i];
    }
    mPackageProfiles.clear();
    for (size_t i = 0; i < mEvictedPackageProfiles.size(); i++) {
        delete mEvictedPackageProfiles[i];
    }
    mEvictedPackageProfiles.clear();
}

void VeskZuvCamProfiles::dump() const {
    const size_t packageCount = mPackageProfiles.size();
    for (size_t i = 0; i < packageCount; i++) {
        const PackageProfiles* profiles = mPackageProfiles[i];
        if (profiles == nullptr) {
            ALOGI("[%s] mPackageProfiles[%zu/%zu] is NULL", __func__, i + 1, packageCount);
            continue;
        }
        ALOGI("[%s] mPackageProfiles[%zu/%zu], packagename[%s] supportedPreviewSizes:[%s] "
              "supportedVideoSizes:[%s] supportedPictureSizes:[%s] fpsRange:[%d,%d]",
              __func__, i + 1, packageCount, profiles->packageName,
              profiles->supportedPreviewSizes.c_str(), profiles->supportedVideoSizes.c_str(),
              profiles->supportedPictureSizes.c_str(), profiles->minFps, profiles->maxFps);
    }

    const size_t evictedCount = mEvictedPackageProfiles.size();
    for (size_t i = 0; i < evictedCount; i++) {
        const EvictedPackageProfiles* evicted = mEvictedPackageProfiles[i];
        if (evicted == nullptr) {
            ALOGI("[%s] mEvictedPackageProfiles[%zu/%zu] is NULL", __func__, i + 1, evictedCount);
            continue;
        }
        ALOGI("[%s] mEvictedPackageProfiles[%zu/%zu], comingpackagename[%s] stillpackagename[%s]",
              __func__, i + 1, evictedCount, evicted->comingPackageName, evicted->stillPackageName);
    }
}

/*static*/ int VeskZuvCamProfiles::findTagForName(const NameToTagMap* map, size_t count,
                                                  const char* name) {
    for (size_t i = 0; i < count; i++) {
        if (strcmp(map[i].name, name) == 0) return map[i].tag;
    }
    return -1;
}

/*static*/ int VeskZuvCamProfiles::parse_pair(const char* str, int* first, int* second, char delim,
                                              char** end) {
    const format::NumberPair pair = format::readNumberPair(str, delim);
    // As strtol does, a number out of range says so in errno.
    if (pair.first.overflowed || pair.second.overflowed) errno = ERANGE;
    if (!pair.delimited) {
        ALOGE("[%s] Cannot find delimeter (%c) in str=%s", __func__, delim, str);
        return -1;
    }

    *first = static_cast<int>(pair.first.value);
    *second = static_cast<int>(pair.second.value);
    // strtol's own signature: the end points into the caller's text.
    if (end != nullptr) *end = const_cast<char*>(str + pair.second.end);
    return 0;
}

/*static*/ void VeskZuvCamProfiles::parseFpsRange(const char* str, int* min, int* max) {
    *min = -1;
    *max = -1;
    if (str == nullptr) return;
    // A failed parse has already logged and left both at -1.
    (void)parse_pair(str, min, max, ',', nullptr);
}

namespace {

// Expat lists attributes as name/value pairs and ends the list with a null
// name. Reads the names at positions 0, 2, 4, ... into found, leaving null
// for every position past the end of the list, so nothing after the
// terminator is ever read. True when all count names are the expected ones.
bool readLeadingNames(const char** atts, const char* const* expected, size_t count,
                      const char** found) {
    bool matches = true;
    bool ended = false;
    for (size_t i = 0; i < count; i++) {
        found[i] = ended ? nullptr : atts[2 * i];
        if (found[i] == nullptr) {
            ended = true;
            matches = false;
            continue;
        }
        if (matches && strcmp(found[i], expected[i]) != 0) matches = false;
    }
    return matches;
}

// Printing a null through %s is undefined; the warnings spell it out instead.
const char* orNull(const char* text) {
    return text != nullptr ? text : "(null)";
}

// Copies at most the stored bytes of a name and terminates them, as the
// records promise.
// The bytes after the name stay as the zero-filled record left them.
void copyName(char (&dst)[128], const char* src) {
    size_t length = strnlen(src, sizeof dst - 1);
    memcpy(dst, src, length);
    dst[length] = '\0';
}

// Each string holds its text from the start, which is what appending the
// text to an empty string gives, but without taking and dropping the shared
// empty buffer first. A text equal to the one the previous record holds
// shares its buffer instead: profile files repeat the same size lists from
// app to app, and a registry lives as long as its process. String8 copies
// on write, so a caller that changes one record's text changes no other.
String8 sizesText(const String8* previous, const char* text) {
    if (previous != nullptr && strcmp(previous->c_str(), text) == 0) return *previous;
    return String8(text);
}

using PackageProfiles = VeskZuvCamProfiles::PackageProfiles;

// createPackageProfiles, for a record that follows previous (may be null)
// in its registry. Logs under the exported builder's name, as it always has.
PackageProfiles* packageProfiles(const char** atts, const PackageProfiles* previous) {
    static constexpr char kFunction[] = "createPackageProfiles";
    const char* names[format::kPackageAttributeCount];
    if (!readLeadingNames(atts, format::kPackageAttributes, format::kPackageAttributeCount,
                          names)) {
        // Log readers match this line as it has always been, five positions.
        static_assert(format::kPackageAttributeCount == 5, "the warning names every position");
        ALOGW("[%s] unknown Package atts[0]:%s atts[2]:%s atts[4]:%s atts[6]:%s atts[8]:%s",
              kFunction, orNull(names[0]), orNull(names[1]), orNull(names[2]), orNull(names[3]),
              orNull(names[4]));
        return nullptr;
    }

    // Every required attribute is there, so the value at each position is too.
    auto value = [atts](size_t attribute) { return atts[2 * attribute + 1]; };
    const char* fpsRange = value(format::kFpsRange);
    const int row = format::findFpsRange(fpsRange);
    if (row < 0) {
        ALOGW("[%s] unknown Package fpsRange[%s] is not support", kFunction, fpsRange);
        return nullptr;
    }

    // Every byte of the name starts at zero.
    auto previousText = [previous](String8 PackageProfiles::*text) {
        return previous != nullptr ? &(previous->*text) : nullptr;
    };
    PackageProfiles* profiles =
            new PackageProfiles{{},
                                sizesText(previousText(&PackageProfiles::supportedPreviewSizes),
                                          value(format::kPreviewSizes)),
                                sizesText(previousText(&PackageProfiles::supportedVideoSizes),
                                          value(format::kVideoSizes)),
                                sizesText(previousText(&PackageProfiles::supportedPictureSizes),
                                          value(format::kPictureSizes)),
                                -1,
                                -1};
    copyName(profiles->packageName, value(format::kName));
    // A row's numbers were read when the library was built, as parseFpsRange
    // reads them.
    if (fpsRange[0] != '\0') {
        profiles->minFps = static_cast<int>(format::kFpsRangePairs.pairs[row].first.value);
        profiles->maxFps = static_cast<int>(format::kFpsRangePairs.pairs[row].second.value);
    }

    ALOGI("[%s] packagename [%s], supportedPreviewSizes:[%s] "
          "supportedVideoSizes:[%s] supportedPictureSizes:[%s] fpsRange[%d,%d]",
          kFunction, profiles->packageName, profiles->supportedPreviewSizes.c_str(),
          profiles->supportedVideoSizes.c_str(), profiles->supportedPictureSizes.c_str(),
          profiles->minFps, profiles->maxFps);
    return profiles;
}

}  // namespace

/*static*/ VeskZuvCamProfiles::PackageProfiles* VeskZuvCamProfiles::createPackageProfiles(
        const char** atts) {
    return packageProfiles(atts, nullptr);
}

/*static*/ VeskZuvCamProfiles::EvictedPackageProfiles*
VeskZuvCamProfiles::createEvictedPackageProfiles(const char** atts) {
    const char* names[format::kEvictedPackageAttributeCount];
    if (!readLeadingNames(atts, format::kEvictedPackageAttributes,
                          format::kEvictedPackageAttributeCount, names)) {
        // Devices have always logged "Package" here; log readers match on it.
        static_assert(format::kEvictedPackageAttributeCount == 2,
                      "the warning names every position");
        ALOGW("[%s] unknown Package atts[0]:%s atts[2]:%s", __func__, orNull(names[0]),
              orNull(names[1]));
        return nullptr;
    }

    EvictedPackageProfiles* evicted = new EvictedPackageProfiles();
    copyName(evicted->comingPackageName, atts[2 * format::kComingName + 1]);
    copyName(evicted->stillPackageName, atts[2 * format::kStillName + 1]);

    ALOGI("[%s] comingpackagename:[%s], stillpackagename:[%s] ", __func__,
          evicted->comingPackageName, evicted->stillPackageName);
    return evicted;
}

namespace {

// A rejected element still takes its slot, so positions match the file. A
// vector that cannot grow would shift every later slot, so the record is
// freed and the caller told.
template <typename Record>
bool addSlot(Vector<Record*>& slots, Record* record) {
    if (slots.add(record) >= 0) return true;
    delete record;
    return false;
}

// False only when a slot could not be added.
bool addElement(VeskZuvCamProfiles* profiles, const char* name, const char** atts) {
    if (strcmp(name, format::kPackageElement) == 0) {
        Vector<PackageProfiles*>& slots = profiles->mPackageProfiles;
        return addSlot(slots, packageProfiles(atts, slots.isEmpty() ? nullptr : slots.top()));
    }
    if (strcmp(name, format::kEvictedPackageElement) == 0) {
        return addSlot(profiles->mEvictedPackageProfiles,
                       VeskZuvCamProfiles::createEvictedPackageProfiles(atts));
    }
    return true;
}

}  // namespace

/*static*/ void VeskZuvCamProfiles::startElementHandler(void* userData, const char* name,
                                                        const char** atts) {
    (void)addElement(static_cast<VeskZuvCamProfiles*>(userData), name, atts);
}

namespace {

struct FileCloser {
    // The file is only read: a failed close loses nothing and changes no result.
    void operator()(FILE* file) const { (void)fclose(file); }
};

struct ParserFreer {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

// What the loader's handler needs beyond the registry: the parser, to stop it
// when a slot cannot be added, and a note that it did.
struct Load {
    VeskZuvCamProfiles* profiles;
    XML_Parser parser;
    bool slotLost;
};

void loadStartElement(void* userData, const char* name, const char** atts) {
    Load* load = static_cast<Load*>(userData);
    if (addElement(load->profiles, name, atts)) return;
    load->slotLost = true;
    XML_StopParser(load->parser, XML_FALSE);
}

}  // namespace

/*static*/ VeskZuvCamProfiles* VeskZuvCamProfiles::createInstanceFromXmlFile(const char* path) {
    // Declared in release order: the registry (when not handed out) goes
    // first, then the parser, then the file.
    // Close-on-exec: a caller that forks and execs during a load must not hand
    // the file to the child.
    std::unique_ptr<FILE, FileCloser> file(fopen(path, "re"));
    if (file == nullptr) {
        int error = errno;
        // bionic's strerror is thread-safe (unknown numbers are formatted
        // into a thread-local buffer), and so is glibc's for every errno
        // that fopen sets.
        ALOGE("[%s] open %s failed! errno = %d reason = %s", __func__, path, error,
              strerror(error));  // NOLINT(concurrency-mt-unsafe)
        return nullptr;
    }

    std::unique_ptr<XML_ParserStruct, ParserFreer> parser(XML_ParserCreate(nullptr));
    if (parser == nullptr) {
        ALOGE("[%s] failed to create the XML parser", __func__);
        return nullptr;
    }

    std::unique_ptr<VeskZuvCamProfiles> profiles(new VeskZuvCamProfiles());
    // The handler builds slots exactly as startElementHandler does, and also
    // stops the parser when one cannot be added.
    Load load = {profiles.get(), parser.get(), false};
    XML_SetUserData(parser.get(), &load);
    XML_SetElementHandler(parser.get(), loadStartElement, nullptr);

    bool fileIsEmpty = true;
    for (;;) {
        void* buffer = XML_GetBuffer(parser.get(), kReadChunkSize);
        if (buffer == nullptr) {
            ALOGE("[%s] failed to in call to XML_GetBuffer()", __func__);
            return nullptr;
        }

        size_t length = fread_unlocked(buffer, 1, kReadChunkSize, file.get());
        if (ferror(file.get())) {
            ALOGE("[%s] failed in call to read", __func__);
            return nullptr;
        }
        if (length > 0) fileIsEmpty = false;

        bool isFinal = length == 0;
        XML_Status status = XML_ParseBuffer(parser.get(), static_cast<int>(length), isFinal);
        // Out of memory, as when a buffer is refused: a registry with a slot
        // missing would answer for the wrong elements.
        if (load.slotLost) {
            ALOGE("[%s] failed to add a record: out of memory", __func__);
            return nullptr;
        }
        // A parser that has failed reports nothing more, so reading on would
        // only waste time, or never end on an endless input. What it built
        // before the error is kept: shipped files may rely on that. An empty
        // file is the usual way to ship "no profiles", so it is not an error.
        if (status == XML_STATUS_ERROR && !fileIsEmpty) {
            ALOGE("[%s] malformed XML at line %lu: %s", __func__,
                  static_cast<unsigned long>(XML_GetErrorLineNumber(parser.get())),
                  XML_ErrorString(XML_GetErrorCode(parser.get())));
            return profiles.release();
        }
        if (isFinal) return profiles.release();
    }
}

static_assert(format::sameText(LOG_TAG, format::kLogTag), "the tag the checker prints");

namespace {

// Positions in the line count null slots, so they match the element's place
// in the file.
template <typename Record>
Record* findFirst(const char* recordKind, const Vector<Record*>& slots, char (Record::*key)[128],
                  const char* name) {
    const size_t count = slots.size();
    const size_t i = format::findFirstSlot(slots, key, name);
    if (i == count) return nullptr;
    ALOGI(VESK_SELECTED_RECORD_FORMAT, recordKind, i + 1, count);
    return slots[i];
}

}  // namespace

/*static*/ VeskZuvCamProfiles* VeskZuvCamProfiles::getInstance() {
    // Held across the whole load, so callers arriving meanwhile wait for it
    // and at most one load ever succeeds.
    Mutex::Autolock lock(sLock);
    if (sIsInitialized) return sInstance;

    VeskZuvCamProfiles* loaded = createInstanceFromXmlFile(kProfilePath);
    if (loaded == nullptr) return nullptr;
    sInstance = loaded;
    sIsInitialized = true;
    return loaded;
}

// The searches run unlocked: a published registry never changes and is never freed.
/*static*/ VeskZuvCamProfiles::PackageProfiles* VeskZuvCamProfiles::getPackageProfiles(
        const String8& packageName) {
    VeskZuvCamProfiles* profiles = getInstance();
    if (profiles == nullptr) return nullptr;
    return findFirst(format::kPackageRecords, profiles->mPackageProfiles,
                     &PackageProfiles::packageName, packageName.c_str());
}

/*static*/ VeskZuvCamProfiles::EvictedPackageProfiles*
VeskZuvCamProfiles::getEvictedPackageProfiles(const String8& comingName) {
    VeskZuvCamProfiles* profiles = getInstance();
    if (profiles == nullptr) return nullptr;
    return findFirst(format::kEvictedPackageRecords, profiles->mEvictedPackageProfiles,
                     &EvictedPackageProfiles::comingPackageName, comingName.c_str());
}

}  // namespace android
