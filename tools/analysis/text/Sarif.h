// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// One SARIF 2.1.0 log of the diagnostics of several files, for code review
// systems: the catalogue as the run's rules, each diagnostic a result with
// its region, snippet and fingerprint, its notes as related locations, the
// edits --fix makes for it as a fix; files under the source root named
// relative to %SRCROOT%. Columns are characters (code points), as the plain
// text counts them. Built as jsoncpp values and written by jsoncpp.
#pragma once

#include <string>
#include <vector>

#include "rules/Diagnostic.h"
#include "scan/ProfileScan.h"
#include "scan/Source.h"

namespace vesk {

struct SarifTool {
    std::string name;
    std::string version;          // as --version says it
    std::string semanticVersion;  // empty where the version is no MAJOR.MINOR.PATCH
    // Where a reader learns about the tool; empty where nothing is known.
    std::string informationUri;
};

// One file of the log.
struct SarifFile {
    // Its absolute path, with no "." or ".." in it, or empty for standard
    // input, which has no URI.
    std::string path;
    const SourceBuffer* source;
    const std::vector<Diagnostic>* diagnostics;
    // The elements the diagnostics stand in, which give each result's
    // fingerprint its element; null: every result is of the file as a whole.
    const std::vector<ScannedElement>* elements = nullptr;
};

// Something the run itself met: a line the library logged while loading a
// file (a note), or a file that could not be checked (an error).
struct SarifNotification {
    Level level;
    std::string text;
    std::string path;      // the file it concerns, as SarifFile::path; empty: none
    std::string priority;  // the library's log priority ("W"); empty for the run's own
};

struct SarifRun {
    SarifTool tool;
    // The absolute directory that %SRCROOT% stands for.
    std::string root;
    std::string category;  // automationDetails.id
    int exitCode = 0;      // exitStatusOf's, or 2 for a file that could not be checked
    std::vector<SarifNotification> notifications;
};

// The whole log, ending in '\n'. An ignored diagnostic is left out.
std::string sarifLog(const SarifRun& run, const std::vector<SarifFile>& files);

// Where a log names a file: a reference relative to root with uriBaseId
// %SRCROOT% when path lies under root, else path's file: URI. Every byte but
// letters, digits, '-', '.', '_', '~' and '/' is percent-encoded.
struct SarifUri {
    std::string uri;
    bool underRoot = false;
};
SarifUri sarifUriOf(const std::string& path, const std::string& root);
// The file: URI of an absolute path; of a directory, ending in '/'.
std::string fileUriOf(const std::string& path, bool directory = false);

// The key of the fingerprint each result carries in partialFingerprints.
extern const char kFingerprintKey[];

}  // namespace vesk
