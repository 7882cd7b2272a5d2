// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Per-application camera profiles and eviction pairings, read once per process
// from the vendor profile file.
//
// Callers normally use the three entry points, getInstance(),
// getPackageProfiles() and getEvictedPackageProfiles(). Records they return
// belong to the shared registry, stay valid for the life of the process and
// are never freed by the caller.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <utils/Mutex.h>
#include <utils/String8.h>
#include <utils/Vector.h>

namespace android {

class __attribute__((visibility("default"))) VeskZuvCamProfiles {
public:
    // Field order and widths are part of the interface: callers read them directly.
    struct PackageProfiles {
        char packageName[128];  // NUL-terminated, at most 127 bytes
        String8 supportedPreviewSizes;
        String8 supportedVideoSizes;
        String8 supportedPictureSizes;
        int32_t minFps;  // -1 when the profile has no frame-rate range
        int32_t maxFps;  // -1 when the profile has no frame-rate range
    };

    struct EvictedPackageProfiles {
        char comingPackageName[128];  // the key a pairing is found by
        char stillPackageName[128];
    };

    struct NameToTagMap {
        const char* name;
        int32_t tag;
    };

    // Frees every record; not virtual, the class has no base.
    ~VeskZuvCamProfiles();

    // A registry owns its records, and the platform's Vector copies share
    // their items: a copy would free the records of the original when it dies.
    VeskZuvCamProfiles(const VeskZuvCamProfiles&) = delete;
    VeskZuvCamProfiles& operator=(const VeskZuvCamProfiles&) = delete;

    // Writes every slot of both vectors, null slots included, at info priority.
    void dump() const;

    // Tag of the first of count rows whose name equals name, or -1.
    static int findTagForName(const NameToTagMap* map, size_t count, const char* name);

    // Reads "<int><delim><int>" by the rules of strtol. Returns 0 and fills
    // first, second and, when not null, end (just past the second number);
    // returns -1 with an error line and the outputs untouched when the
    // delimiter is not where expected.
    static int parse_pair(const char* str, int* first, int* second, char delim, char** end);

    // Sets min and max to -1, then to the pair in str (which may be null).
    static void parseFpsRange(const char* str, int* min, int* max);

    // Build a record from an Expat attribute list (name/value pairs ending in
    // a null name); an invalid element gives null and one warning.
    static PackageProfiles* createPackageProfiles(const char** atts);
    static EvictedPackageProfiles* createEvictedPackageProfiles(const char** atts);

    // Expat start-element callback; userData is the registry being filled.
    static void startElementHandler(void* userData, const char* name, const char** atts);

    // Loads a profile file into a new registry owned by the caller, or
    // returns null after one error line.
    static VeskZuvCamProfiles* createInstanceFromXmlFile(const char* path);

    // The shared registry, loaded from the vendor profile file on first use and
    // retried on every call until a load succeeds; null while none has.
    static VeskZuvCamProfiles* getInstance();

    // First record of the shared registry whose name equals the argument, or null.
    static PackageProfiles* getPackageProfiles(const String8& packageName);
    static EvictedPackageProfiles* getEvictedPackageProfiles(const String8& comingName);

    // One slot per element in document order; a rejected element leaves null.
    Vector<PackageProfiles*> mPackageProfiles;
    Vector<EvictedPackageProfiles*> mEvictedPackageProfiles;

    static const NameToTagMap sFPSNameMap[];

    // Guards the load of the shared registry. sInstance and sIsInitialized are
    // set together under it, once, and never change afterwards.
    // Under Clang's -Wthread-safety, touching either without holding sLock
    // is a compile error.
    static Mutex sLock;
    static VeskZuvCamProfiles* sInstance GUARDED_BY(sLock);
    static bool sIsInitialized GUARDED_BY(sLock);

private:
    // Only the loader constructs registries.
    __attribute__((visibility("hidden"))) VeskZuvCamProfiles();
};

}  // namespace android
