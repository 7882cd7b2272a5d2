// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The one way in: a profile file's bytes, loaded by the library itself and
// told as a compiler tells it. The checker, the device test, the analysis
// fuzzer and the language server all reach a file through checkProfile(),
// and each of them writes what it gives in one form of its own.
#pragma once

#include <stddef.h>
#include <stdio.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <VeskZuvCamProfiles.h>
#include <android-base/result.h>

#include "check/Fixes.h"
#include "rules/Analysis.h"
#include "rules/Diagnostic.h"

namespace vesk {

// What a check reads: bytes in memory, a stream that can be read only once
// (a pipe), or a file by its path.
class ProfileInput {
public:
    // NOLINTNEXTLINE(google-explicit-constructor): bytes are the common case
    ProfileInput(std::string_view bytes) : mBytes(bytes) {}
    // NOLINTNEXTLINE(google-explicit-constructor)
    ProfileInput(const std::string& bytes) : mBytes(bytes) {}
    static ProfileInput stream(FILE* in);
    static ProfileInput path(std::string path);

private:
    friend class Checker;
    ProfileInput() = default;
    std::string_view mBytes;
    FILE* mStream = nullptr;
    std::string mPath;
    bool mIsPath = false;
};

// How the library loads the bytes.
enum class LoadThrough {
    // createInstanceFromXmlFile() on a private copy of the very bytes read:
    // the checker and the analysis fuzzer.
    kPrivateCopy,
    // getInstance(), as camera code asks, for the file at the input's path:
    // the device test.
    kSharedInstance,
};

// How many rounds of fixes a file gets at most: one fix can bring out
// another (a renamed element whose attributes are then read), and a bound
// keeps any cycle finite.
constexpr size_t kFixRounds = 8;

struct CheckOptions {
    // How the input is named in the reasons a check fails with.
    std::string name;
    // -W..., -Werror, --strict: the one place that gives each diagnostic its
    // level.
    DiagnosticOptions levels;
    FixMode fix = FixMode::kNone;
    size_t fixRounds = kFixRounds;  // fewer for a test of a file that needs more
    LoadThrough loadThrough = LoadThrough::kPrivateCopy;
    // For a test only: loads the private copy in the library's place, so
    // that the analysis meets a registry of other bytes.
    android::VeskZuvCamProfiles* (*loadInstead)(const char* path) = nullptr;
};

// One line the library logged.
struct LogLine {
    int priority;
    std::string tag;
    std::string message;
};

// One reading of the file: the source buffer (in analysis->scan.source), the
// registry the library built from those very bytes, the join and the
// diagnostics, each with its level.
struct LoadedFile {
    std::unique_ptr<android::VeskZuvCamProfiles> owned;  // null for the shared instance
    const android::VeskZuvCamProfiles* registry = nullptr;
    std::unique_ptr<Analysis> analysis;

    const SourceBuffer& source() const { return analysis->scan.source; }
    const std::vector<Diagnostic>& diagnostics() const { return analysis->report.diagnostics; }
    const ProfileReport& report() const { return analysis->report; }
};

// What the fix rounds did.
struct FixOutcome {
    // The whole file as read and as fixed: the analysis reads no further
    // than the library does, but a fix rewrites every byte.
    std::string given;
    std::string fixed;
    // The bytes read as UTF-8, so that edits of them are edits of text; a
    // file of another encoding is never fixed.
    bool fixable = false;
    size_t rounds = 0;  // rounds that changed the bytes
    // False where the last round allowed still changed the bytes and what it
    // left has fixes that would change them again: --fix says so.
    bool settled = true;
    // The rounds' edits as one set on the bytes as given, in file order.
    std::vector<FixIt> edits;
    // The diagnostic each fix made mends, round by round, each round's in
    // file order.
    std::vector<DiagId> made;
    // The fixes of what is left that FixMode::kSafe did not make.
    size_t unsafeLeft = 0;
};

class CheckedFile {
public:
    // The file as read.
    const LoadedFile& given() const { return mGiven; }
    // After the fix rounds, when any changed the bytes; else the file as read.
    const LoadedFile& fixed() const { return mFixed != nullptr ? *mFixed : mGiven; }
    const FixOutcome& fix() const { return mFix; }
    // Every line the library logged, in every round, in order.
    const std::vector<LogLine>& log() const { return mLog; }

private:
    friend class Checker;
    LoadedFile mGiven;
    std::unique_ptr<LoadedFile> mFixed;
    FixOutcome mFix;
    std::vector<LogLine> mLog;
};

// Reads the input, loads it with the library, joins what the library built
// with what the bytes show, runs the rules and gives every diagnostic the
// level options make of it; with options.fix, fixes the bytes round after
// round and checks each result again. Fails, with the reason (naming
// options.name), when the input cannot be read, copied or loaded.
android::base::Result<CheckedFile> checkProfile(const ProfileInput& input,
                                                const CheckOptions& options);

// The exit status that diagnostics give: 2 for a fatal one, 1 for an error,
// else 0. The one place that says so.
int exitStatusOf(const std::vector<Diagnostic>& diagnostics);

}  // namespace vesk
