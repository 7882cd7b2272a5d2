// vesk-camprofiles-check: loads profile files exactly as a device would and
// says, before they ship, which elements became records, what camera code
// can never get and why, what loads but looks unmeant, and what lookups
// will answer. Options, input and output only: the rules are the analysis'.
#include <VeskZuvCamProfiles.h>

#include <errno.h>
#include <stdio.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <android-base/file.h>
#include <android/log.h>

#include "LogHook.h"
#include "Options.h"
#include "ProfileFormat.h"
#include "SystemError.h"
#include "TemporaryDirectory.h"
#include "rules/Analysis.h"
#include "rules/Lookups.h"
#include "text/DiagnosticText.h"
#include "text/Escape.h"
#include "text/Reference.h"

using android::VeskZuvCamProfiles;

namespace {

const char kProgram[] = "vesk-camprofiles-check";

// Answers go to standard output, diagnostics to standard error. Standard
// output is flushed before each diagnostic, so that the two keep their
// order on one terminal. A write that fails sets its stream's error flag,
// which finish() reads.
void put(FILE* stream, const std::string& text) {
    (void)fwrite(text.data(), 1, text.size(), stream);
}

void printAnswer(const std::string& line) {
    put(stdout, line + "\n");
}

void printDiagnostic(const std::string& line) {
    (void)fflush(stdout);
    put(stderr, line + "\n");
}

// A report cut short must not pass for a clean one: output that did not
// reach its file fails the run.
int finish(int status) {
    bool failed = ferror(stdout) != 0;
    if (fclose(stdout) != 0) {
        put(stderr, std::string(kProgram) + ": cannot write standard output: " +
                            vesk::systemError(errno) + "\n");
        failed = true;
    } else if (failed) {
        put(stderr, std::string(kProgram) + ": cannot write standard output\n");
    }
    if (fflush(stderr) != 0 || ferror(stderr) != 0) failed = true;
    return failed ? 2 : status;
}

// The library's lines of one load, kept for the analysis and shown as they
// come.
struct LogLines {
    bool echo = true;
    std::vector<std::string> warnings;
    std::string lastError;
};
LogLines gLines;

// The brief logcat form, "I/VeskZuvCamProfiles: message", that a reader
// compares with a device's logcat; the message holds texts of the file.
void onLogLine(int priority, const char* tag, const char* message) {
    if (gLines.echo) {
        printDiagnostic(std::string(1, vesk::priorityLetter(priority)) + "/" + tag + ": " +
                        vesk::escaped(message));
    }
    if (priority == ANDROID_LOG_WARN) gLines.warnings.push_back(message);
    if (priority == ANDROID_LOG_ERROR) gLines.lastError = message;
}

struct FileCloser {
    void operator()(FILE* file) const {
        if (file != stdin) (void)fclose(file);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

// FILE may be a pipe that can be read only once, so it is read once, into a
// private copy that the library loads while the same bytes are scanned: the
// verdict and the positions come from the same bytes. The copy goes with
// the snapshot.
class Snapshot {
public:
    Snapshot() : mCopy(vesk::temporaryDirectory()) {}

    // path is opened and scanned into scan; file names it in messages, and
    // error says what failed.
    bool take(const std::string& path, vesk::ProfileScan* scan, const std::string& file,
              std::string* error) {
        File in(path == "-" ? stdin : fopen(path.c_str(), "re"));
        if (in == nullptr) {
            *error = file + " cannot be read: " + vesk::systemError(errno);
            return false;
        }
        const std::string copyProblem = "cannot write a copy of " + file + " in " +
                                        vesk::escaped(vesk::temporaryDirectory()) + " (TMPDIR): ";
        if (mCopy.fd < 0) {
            *error = copyProblem + vesk::systemError(errno);
            return false;
        }
        File copy(fdopen(mCopy.release(), "we"));
        if (copy == nullptr) {
            *error = copyProblem + vesk::systemError(errno);
            return false;
        }
        if (!vesk::scanProfileFile(in.get(), copy.get(), scan, error)) {
            *error = file + " cannot be read: " + *error;
            return false;
        }
        if (fclose(copy.release()) != 0) {
            *error = copyProblem + vesk::systemError(errno);
            return false;
        }
        return true;
    }

    const char* path() const { return mCopy.path; }

private:
    ::TemporaryFile mCopy;  // android-base keeps it in the global namespace
};

std::string slotOf(size_t slot, size_t size) {
    return "[" + std::to_string(slot + 1) + "/" + std::to_string(size) + "]";
}

// What a lookup answers, as the device would; empty when it finds nothing.
std::string answerOf(const VeskZuvCamProfiles& profiles, const std::string& name, bool evicted) {
    namespace format = android::profile_format;
    size_t slot = vesk::answeringSlot(profiles, name, evicted);
    if (evicted) {
        const auto& slots = profiles.mEvictedPackageProfiles;
        if (slot == slots.size()) return "";
        return std::string(format::kEvictedPackageElement) + " " + slotOf(slot, slots.size()) +
               " " + format::kEvictedPackageAttributes[format::kStillName] + " [" +
               vesk::escaped(slots[slot]->stillPackageName) + "]";
    }
    const auto& slots = profiles.mPackageProfiles;
    if (slot == slots.size()) return "";
    const VeskZuvCamProfiles::PackageProfiles* record = slots[slot];
    auto field = [](size_t attribute, const std::string& value) {
        return std::string(" ") + format::kPackageAttributes[attribute] + " [" + value + "]";
    };
    return std::string(format::kPackageElement) + " " + slotOf(slot, slots.size()) +
           field(format::kPreviewSizes, vesk::escaped(record->supportedPreviewSizes.c_str())) +
           field(format::kVideoSizes, vesk::escaped(record->supportedVideoSizes.c_str())) +
           field(format::kPictureSizes, vesk::escaped(record->supportedPictureSizes.c_str())) +
           field(format::kFpsRange,
                 std::to_string(record->minFps) + "," + std::to_string(record->maxFps));
}

// "lookup NAME: ANSWER" on standard output; when nothing is found and the
// file shows why, a note on standard error.
void printLookups(const vesk::CheckerOptions& options, const VeskZuvCamProfiles& profiles,
                  const vesk::Analysis& analysis, const std::string& file) {
    for (bool evicted : {false, true}) {
        for (const std::string& name : evicted ? options.evictions : options.lookups) {
            std::string asked = (evicted ? "evicted " : "lookup ") + vesk::escaped(name) + ": ";
            std::string found = answerOf(profiles, name, evicted);
            printAnswer(asked + (found.empty() ? "not found" : found));
            vesk::Diagnostic why;
            if (found.empty() && vesk::whyNotFound(analysis, name, evicted, &why)) {
                for (const std::string& line : vesk::diagnosticLines(why, vesk::Level::kNote, file,
                                                                     options.text)) {
                    printDiagnostic(line);
                }
            }
        }
    }
}

// One FILE, loaded and reported on its own; returns its exit status.
int check(const std::string& arg, const vesk::CheckerOptions& options) {
    // A name is text from outside too: a generated one must not forge lines.
    const std::string file = arg == "-" ? "<stdin>" : vesk::escaped(arg);
    vesk::ProfileScan scan;
    std::string error;
    Snapshot snapshot;
    if (!snapshot.take(arg, &scan, file, &error)) {
        printDiagnostic(std::string(kProgram) + ": " + error);
        return 2;
    }

    gLines = LogLines();
    gLines.echo = !options.quiet;
    std::unique_ptr<VeskZuvCamProfiles> profiles(
            VeskZuvCamProfiles::createInstanceFromXmlFile(snapshot.path()));
    if (profiles == nullptr) {
        printDiagnostic(std::string(kProgram) + ": " + file + " cannot be loaded: " +
                        vesk::escaped(gLines.lastError));
        return 2;
    }

    std::unique_ptr<vesk::Analysis> analysis =
            vesk::analyze(std::move(scan), *profiles, gLines.warnings);
    printAnswer(vesk::summaryLine(analysis->report, file));
    int status = 0;
    for (const vesk::Diagnostic& diagnostic : analysis->report.diagnostics) {
        vesk::Level level = options.diagnostics.levelOf(diagnostic.id);
        if (level == vesk::Level::kIgnored) continue;
        if (level == vesk::Level::kFatal) status = 2;
        if (level == vesk::Level::kError) status = std::max(status, 1);
        for (const std::string& line : vesk::diagnosticLines(diagnostic, level, file, options.text)) {
            printDiagnostic(line);
        }
    }
    printLookups(options, *profiles, *analysis, file);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    vesk::CheckerOptions options;
    int status = vesk::parseCheckerOptions(argc, argv, &options);
    if (status >= 0) return finish(status);
    if (options.reference) {
        put(stdout, vesk::referenceTables());
        return finish(0);
    }

    vesk::routeLogTo<onLogLine>();
    status = 0;
    for (const std::string& file : options.files) status = std::max(status, check(file, options));
    return finish(status);
}
