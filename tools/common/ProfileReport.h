// What a profile file becomes in the library, element by element: which
// Package and EvictedPackage elements became records and, for each one that
// did not, its line in the file and the library's reason. The library's own
// messages carry no line numbers; this puts them back. Shared by the checker
// and by the device test of the shipped file.
#pragma once

#include <stddef.h>
#include <stdio.h>

#include <string>
#include <vector>

namespace android {
class VeskZuvCamProfiles;
}

namespace vesk {

// Where the elements stand in a file, and where its XML breaks, if it does.
struct ProfileScan {
    struct Element {
        bool evicted;  // an EvictedPackage element, else a Package element
        unsigned long line;
    };
    std::vector<Element> elements;
    bool malformed = false;
    unsigned long errorLine = 0;
    unsigned long errorColumn = 0;
    std::string error;  // Expat's reason
};

// Reads a profile file from in as the loader does: the same parser settings,
// 512 bytes at a time, and nothing after the first XML error, so an endless
// input of garbage ends as it does for the loader. Every chunk read is also
// written to copy, when one is given: the copy then loads as the file does.
// False, with the system's reason in error, when reading or writing fails.
bool scanProfileFile(FILE* in, FILE* copy, ProfileScan* scan, std::string* error);

struct Rejection {
    unsigned long line;
    bool evicted;
    std::string reason;  // the warning the library logged for it
};

struct ProfileReport {
    size_t packages = 0;
    size_t packageRecords = 0;
    size_t evictions = 0;
    size_t evictionRecords = 0;
    std::vector<Rejection> rejections;
    ProfileScan scan;

    bool clean() const { return rejections.empty() && !scan.malformed; }
};

// scan must be of the very bytes that profiles was loaded from, and warnings
// the warning lines of that load, in the order they were logged: each
// rejected element logs exactly one.
ProfileReport reportOn(const ProfileScan& scan, const android::VeskZuvCamProfiles& profiles,
                       const std::vector<std::string>& warnings);

// "FILE: 2 Package elements, 1 record; 0 EvictedPackage elements, 0 records"
std::string summaryLine(const ProfileReport& report, const std::string& file);

// One line per rejected element, "FILE:LINE: rejected Package: REASON", then
// "FILE:LINE:COLUMN: malformed XML: REASON; nothing after it is loaded".
std::vector<std::string> problemLines(const ProfileReport& report, const std::string& file);

}  // namespace vesk
