// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "check/Check.h"

#include <errno.h>

#include <algorithm>
#include <mutex>
#include <utility>

#include <android-base/file.h>
#include <android/log.h>

#include "LogHook.h"
#include "SystemError.h"
#include "TemporaryDirectory.h"
#include "check/Fixes.h"
#include "names/Escape.h"
#include "scan/ProfileScan.h"

namespace vesk {

using android::VeskZuvCamProfiles;
using android::base::Error;
using android::base::Result;

ProfileInput ProfileInput::stream(FILE* in) {
    ProfileInput input;
    input.mStream = in;
    return input;
}

ProfileInput ProfileInput::path(std::string path) {
    ProfileInput input;
    input.mPath = std::move(path);
    input.mIsPath = true;
    return input;
}

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// The library logs through the process-wide hook; one check at a time
// takes its lines.
std::mutex gCheckLock;
std::vector<LogLine>* gLogSink = nullptr;

void keepLogLine(int priority, const char* tag, const char* message) {
    if (gLogSink != nullptr) gLogSink->push_back({priority, tag, message});
}

// The lines of one load, taken while it runs.
class LogTaken {
public:
    explicit LogTaken(std::vector<LogLine>* log) : mLog(log), mFirst(log->size()) {
        gLogSink = log;
        routeLogTo<keepLogLine>();
    }
    ~LogTaken() {
        restoreDefaultLogger();
        gLogSink = nullptr;
    }
    LogTaken(const LogTaken&) = delete;
    LogTaken& operator=(const LogTaken&) = delete;

    std::vector<std::string> warnings() const {
        std::vector<std::string> lines;
        for (size_t i = mFirst; i < mLog->size(); i++) {
            if ((*mLog)[i].priority == ANDROID_LOG_WARN) lines.push_back((*mLog)[i].message);
        }
        return lines;
    }
    std::string lastError() const {
        for (size_t i = mLog->size(); i-- > mFirst;) {
            if ((*mLog)[i].priority == ANDROID_LOG_ERROR) return (*mLog)[i].message;
        }
        return "";
    }

private:
    std::vector<LogLine>* mLog;
    size_t mFirst;
};

// Reads in to its end: a fix rewrites the whole file, so it needs the bytes
// past any error too.
Result<std::string> readWhole(FILE* in, const std::string& name) {
    std::string bytes;
    char buffer[4096];
    for (;;) {
        size_t length = fread(buffer, 1, sizeof buffer, in);
        bytes.append(buffer, length);
        if (length < sizeof buffer) break;
    }
    if (ferror(in) != 0) return Error() << name << " cannot be read: " << systemError(errno);
    return bytes;
}

Result<File> openedFile(const std::string& path, const CheckOptions& options) {
    File in(fopen(path.c_str(), "re"), fclose);
    if (in == nullptr) return Error() << options.name << " cannot be read: " << systemError(errno);
    return in;
}

// The bytes of in, scanned and loaded by the library from a copy of the
// very bytes scanned: the input may be a pipe that can be read only once,
// and the verdict and the places must come from the same bytes.
Result<LoadedFile> loadPrivateCopy(FILE* in, const CheckOptions& options,
                                   std::vector<LogLine>* log) {
    ::TemporaryFile copyFile(temporaryDirectory());  // android-base's, in the global namespace
    const std::string copyProblem = "cannot write a copy of " + options.name + " in " +
                                    escaped(temporaryDirectory()) + " (TMPDIR): ";
    if (copyFile.fd < 0) return Error() << copyProblem << systemError(errno);
    File copy(fdopen(copyFile.release(), "we"), fclose);
    if (copy == nullptr) return Error() << copyProblem << systemError(errno);
    Result<ProfileScan> scan = scanProfileFile(in, copy.get());
    if (!scan.ok()) return Error() << options.name << " cannot be read: " << scan.error();
    if (fclose(copy.release()) != 0) return Error() << copyProblem << systemError(errno);

    LoadedFile loaded;
    LogTaken taken(log);
    VeskZuvCamProfiles* made =
            options.loadInstead != nullptr
                    ? options.loadInstead(copyFile.path)
                    : VeskZuvCamProfiles::createInstanceFromXmlFile(copyFile.path);
    loaded.owned.reset(made);
    if (made == nullptr) {
        return Error() << options.name << " cannot be loaded: " << escaped(taken.lastError());
    }
    loaded.registry = made;
    loaded.analysis = analyze(std::move(scan.value()), *made, taken.warnings());
    return loaded;
}

// The file at path, scanned, then loaded by the process's shared instance,
// which reads the same path, as camera code has it loaded.
Result<LoadedFile> loadSharedInstance(const std::string& path, const CheckOptions& options,
                                      std::vector<LogLine>* log) {
    Result<File> in = openedFile(path, options);
    if (!in.ok()) return in.error();
    Result<ProfileScan> scan = scanProfileFile(in->get(), nullptr);
    if (!scan.ok()) return Error() << options.name << " cannot be read: " << scan.error();
    LoadedFile loaded;
    LogTaken taken(log);
    loaded.registry = VeskZuvCamProfiles::getInstance();
    if (loaded.registry == nullptr) {
        return Error() << options.name << " cannot be loaded: " << escaped(taken.lastError());
    }
    loaded.analysis = analyze(std::move(scan.value()), *loaded.registry, taken.warnings());
    return loaded;
}

Result<LoadedFile> loadBytes(const std::string& bytes, const CheckOptions& options,
                             std::vector<LogLine>* log) {
    // fmemopen takes no empty buffer; an empty file reads the same.
    File in(bytes.empty() ? fopen("/dev/null", "re")
                          : fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r"),
            fclose);
    if (in == nullptr)
        return Error() << options.name << " cannot be read back: " << systemError(errno);
    return loadPrivateCopy(in.get(), options, log);
}

// The rounds' edits as one set on the first round's bytes. Each round's
// bytes are pieces: a run of the bytes as given, or text an edit wrote.
class Pieces {
public:
    explicit Pieces(size_t size) {
        if (size > 0) mPieces.push_back({0, size, ""});
    }

    // edits, in file order, on the bytes the pieces make now.
    void apply(const std::vector<FixIt>& edits) {
        std::vector<size_t> starts;  // of each piece in the current bytes
        size_t size = 0;
        for (const Piece& piece : mPieces) {
            starts.push_back(size);
            size += piece.size();
        }
        std::vector<Piece> next;
        auto copy = [&](size_t from, size_t to) {
            for (size_t i = 0; i < mPieces.size(); i++) {
                const size_t begin = std::max(from, starts[i]);
                const size_t end = std::min(to, starts[i] + mPieces[i].size());
                if (begin < end) keep(mPieces[i], begin - starts[i], end - starts[i], &next);
            }
        };
        size_t at = 0;
        for (const FixIt& edit : edits) {
            copy(at, edit.begin);
            next.push_back({0, 0, edit.text});
            at = edit.end;
        }
        copy(at, size);
        mPieces = std::move(next);
    }

    // Edits of the first bytes that make the pieces, in file order.
    std::vector<FixIt> edits(size_t size) const {
        std::vector<FixIt> out;
        size_t original = 0;
        std::string written;
        for (const Piece& piece : mPieces) {
            if (piece.isOriginal()) {
                if (piece.begin != original || !written.empty()) {
                    out.push_back({original, piece.begin, written});
                }
                written.clear();
                original = piece.end;
            } else {
                written += piece.text;
            }
        }
        if (original != size || !written.empty()) out.push_back({original, size, written});
        return out;
    }

private:
    struct Piece {
        size_t begin;  // of the first bytes, where the piece is a run of them
        size_t end;
        std::string text;  // else what an edit wrote
        bool isOriginal() const { return end > begin; }
        size_t size() const { return isOriginal() ? end - begin : text.size(); }
    };

    static void keep(const Piece& piece, size_t from, size_t to, std::vector<Piece>* out) {
        if (to <= from) return;
        if (piece.isOriginal()) {
            out->push_back({piece.begin + from, piece.begin + to, ""});
        } else {
            out->push_back({0, 0, piece.text.substr(from, to - from)});
        }
    }

    std::vector<Piece> mPieces;
};

size_t unsafeFixesOf(const std::vector<Diagnostic>& diagnostics) {
    size_t count = 0;
    for (const Diagnostic& diagnostic : diagnostics) {
        for (const Fix& fix : diagnostic.fixes) {
            if (fix.applies(Applicability::kUnsafe) && !fix.applies(Applicability::kSafe)) count++;
        }
    }
    return count;
}

}  // namespace

// Reaches into CheckedFile for checkProfile(), which alone makes one.
class Checker {
public:
    static Result<CheckedFile> check(const ProfileInput& input, const CheckOptions& options);

private:
    static Result<void> fixRounds(const CheckOptions& options, CheckedFile* checked);
};

Result<CheckedFile> Checker::check(const ProfileInput& input, const CheckOptions& options) {
    std::lock_guard<std::mutex> lock(gCheckLock);
    CheckedFile checked;
    Result<LoadedFile> loaded = Error() << "no input";
    if (options.loadThrough == LoadThrough::kSharedInstance) {
        if (!input.mIsPath) return Error() << "the shared instance reads only its own path";
        loaded = loadSharedInstance(input.mPath, options, &checked.mLog);
    } else {
        File opened(nullptr, fclose);
        FILE* stream = input.mStream;
        if (input.mIsPath) {
            Result<File> in = openedFile(input.mPath, options);
            if (!in.ok()) return in.error();
            opened = std::move(in.value());
            stream = opened.get();
        }
        if (stream != nullptr && options.fix == FixMode::kNone) {
            // Reading stops where the library's does, whatever follows.
            loaded = loadPrivateCopy(stream, options, &checked.mLog);
        } else {
            std::string bytes(input.mBytes);
            if (stream != nullptr) {
                Result<std::string> whole = readWhole(stream, options.name);
                if (!whole.ok()) return whole.error();
                bytes = std::move(whole.value());
            }
            loaded = loadBytes(bytes, options, &checked.mLog);
            if (options.fix != FixMode::kNone) checked.mFix.given = std::move(bytes);
        }
    }
    if (!loaded.ok()) return loaded.error();
    checked.mGiven = std::move(loaded.value());
    options.levels.applyTo(&checked.mGiven.analysis->report.diagnostics);
    if (options.fix != FixMode::kNone) {
        Result<void> fixed = fixRounds(options, &checked);
        if (!fixed.ok()) return fixed.error();
    }
    return checked;
}

Result<void> Checker::fixRounds(const CheckOptions& options, CheckedFile* checked) {
    FixOutcome& outcome = checked->mFix;
    outcome.fixed = outcome.given;
    outcome.fixable = checked->mGiven.source().readable();
    if (!outcome.fixable) return {};
    // The edits stand in the part the analysis read, which the whole file
    // begins with; they are made on the whole file.
    Pieces pieces(outcome.given.size());
    const LoadedFile* current = &checked->mGiven;
    for (size_t round = 0; round < options.fixRounds; round++) {
        const std::string& bytes = outcome.fixed;
        std::vector<DiagId> madeFor;
        std::vector<FixIt> edits = collectFixes(current->diagnostics(), current->source().size(),
                                                options.fix, &madeFor);
        if (edits.empty()) break;
        std::string next = appliedFixes(bytes, edits);
        if (next == bytes) break;
        outcome.made.insert(outcome.made.end(), madeFor.begin(), madeFor.end());
        Result<LoadedFile> again = loadBytes(next, options, &checked->mLog);
        if (!again.ok()) return again.error();
        auto fixed = std::make_unique<LoadedFile>(std::move(again.value()));
        options.levels.applyTo(&fixed->analysis->report.diagnostics);
        pieces.apply(edits);
        checked->mFixed = std::move(fixed);
        current = checked->mFixed.get();
        outcome.fixed = std::move(next);
        outcome.rounds++;
    }
    if (outcome.rounds == options.fixRounds) {
        const std::vector<FixIt> more =
                collectFixes(current->diagnostics(), current->source().size(), options.fix);
        outcome.settled = more.empty() || appliedFixes(outcome.fixed, more) == outcome.fixed;
    }
    outcome.edits = outcome.rounds > 0 ? pieces.edits(outcome.given.size()) : std::vector<FixIt>();
    outcome.unsafeLeft = options.fix == FixMode::kSafe ? unsafeFixesOf(current->diagnostics()) : 0;
    return {};
}

Result<CheckedFile> checkProfile(const ProfileInput& input, const CheckOptions& options) {
    return Checker::check(input, options);
}

int exitStatusOf(const std::vector<Diagnostic>& diagnostics) {
    int status = 0;
    for (const Diagnostic& diagnostic : diagnostics) {
        if (diagnostic.level == Level::kFatal) status = 2;
        if (diagnostic.level == Level::kError) status = std::max(status, 1);
    }
    return status;
}

}  // namespace vesk
