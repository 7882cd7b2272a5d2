// What a profile file becomes in the library, told as a compiler tells it:
// each element the library rejected, with its reason as the library logged
// it and a note on what was expected; malformed XML where Expat found it;
// and warnings on what loads but will not do what its author meant. The
// library's verdict decides what is rejected; this says where and why.
// Shared by the checker and by the device test of the shipped file, which
// add no rules of their own.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

#include "ProfileScan.h"

namespace android {
class VeskZuvCamProfiles;
}

namespace vesk {

enum class Severity { kError, kWarning };

struct Note {
    Position at;
    std::string text;
};

struct Diagnostic {
    Severity severity;
    Position at;
    std::string text;
    std::vector<Note> notes;
    // A profile or pairing that camera code can never get: every error, and
    // the warnings on a file that loads nothing, a misnamed element, a name
    // taken before, cut, empty or holding a character no package name holds.
    bool lost;
};

struct ProfileReport {
    size_t packages = 0;
    size_t packageRecords = 0;
    size_t evictions = 0;
    size_t evictionRecords = 0;
    std::vector<Diagnostic> diagnostics;  // in document order
    ProfileScan scan;
    std::vector<bool> becameRecord;  // one per scan element

    size_t count(Severity severity) const;
};

// scan must be of the very bytes that profiles was loaded from, and warnings
// the warning lines of that load, in the order they were logged: each
// rejected element logs exactly one. The report keeps the scan, which holds
// every attribute of the file's elements, so it is moved in, not copied.
ProfileReport reportOn(ProfileScan scan, const android::VeskZuvCamProfiles& profiles,
                       const std::vector<std::string>& warnings);

// "FILE: 2 Package elements, 1 record; 0 EvictedPackage elements, 0 records"
std::string summaryLine(const ProfileReport& report, const std::string& file);

// "FILE:LINE:COLUMN: error: TEXT" or "... warning: ...", then a
// "FILE:LINE:COLUMN: note: TEXT" line for each of its notes.
std::vector<std::string> diagnosticLines(const Diagnostic& diagnostic, const std::string& file);
std::string noteLine(const Note& note, const std::string& file);

// Why a lookup of name (a comingname when evicted) finds nothing, when the
// file shows it: the element that would have answered was rejected, its
// name was cut, it is misnamed and so ignored, or loading stopped at
// malformed XML before the end. False when the file does not say.
bool whyNotFound(const ProfileReport& report, const std::string& name, bool evicted, Note* why);

// text with every control character and backslash escaped ("\n", "\x01",
// "\\"), so that no text from a file can break or forge a line of output.
std::string escaped(const std::string& text);

}  // namespace vesk
