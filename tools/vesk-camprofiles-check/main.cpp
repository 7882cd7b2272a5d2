// vesk-camprofiles-check: loads profile files exactly as a device would and
// says, before they ship, which elements became records, what camera code
// can never get and why, what loads but looks unmeant, and what lookups
// will answer; mends what is plain. Options, input and output only: the
// rules are the analysis'.
#include <VeskZuvCamProfiles.h>

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Fix.h"
#include "Load.h"
#include "Options.h"
#include "ProfileFormat.h"
#include "Server.h"
#include "SystemError.h"
#include "rules/Lookups.h"
#include "text/Escape.h"
#include "text/FixEdits.h"
#include "text/Help.h"
#include "text/Reference.h"
#include "text/Sarif.h"

// Where the README is installed, for the SARIF log's readers.
#ifndef VESK_DOC_URI
#define VESK_DOC_URI ""
#endif
#ifndef VESK_VERSION
#define VESK_VERSION "(unknown version)"
#endif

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

void printDiagnostic(const std::string& text) {
    (void)fflush(stdout);
    put(stderr, text);
}

void printProblem(const std::string& problem) {
    printDiagnostic(std::string(kProgram) + ": " + problem + "\n");
}

// A report cut short must not pass for a clean one: output that did not
// reach its file fails the run.
int finish(int status) {
    bool failed = ferror(stdout) != 0;
    if (fclose(stdout) != 0) {
        put(stderr, std::string(kProgram) +
                            ": cannot write standard output: " + vesk::systemError(errno) + "\n");
        failed = true;
    } else if (failed) {
        put(stderr, std::string(kProgram) + ": cannot write standard output\n");
    }
    if (fflush(stderr) != 0 || ferror(stderr) != 0) failed = true;
    return failed ? 2 : status;
}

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

// The file as a diff names it: relative, as git apply and patch -p1 want
// it, so an absolute path is taken from the working directory when it lies
// below it, else from the root.
std::string diffName(const std::string& arg) {
    if (arg == "-") return "stdin";
    if (arg.empty() || arg[0] != '/') return arg;
    char here[PATH_MAX];
    if (getcwd(here, sizeof here) != nullptr) {
        std::string prefix = std::string(here) + "/";
        if (prefix != "//" && arg.compare(0, prefix.size(), prefix) == 0)
            return arg.substr(prefix.size());
    }
    return arg.substr(arg.find_first_not_of('/'));
}

// One FILE as the checker holds it while it reports.
struct CheckedFile {
    std::string arg;    // as given
    std::string name;   // as printed
    std::string bytes;  // the whole file, read for --fix and --fix-diff only
    vesk::LoadedFile loaded;
};

vesk::SourceFile sourceOf(const CheckedFile& checked) {
    // The places of the diagnostics point into the bytes scanned.
    const vesk::ProfileScan& scan = checked.loaded.analysis->scan;
    return {checked.name, &scan.bytes, scan.readable, checked.arg == "-" ? "<stdin>" : checked.arg,
            &scan.lines};
}

// "lookup NAME: ANSWER" on standard output; when nothing is found and the
// file shows why, a note on standard error.
void printLookups(const vesk::CheckerOptions& options, const CheckedFile& checked) {
    const VeskZuvCamProfiles& profiles = *checked.loaded.profiles;
    for (bool evicted : {false, true}) {
        for (const std::string& name : evicted ? options.evictions : options.lookups) {
            std::string asked = (evicted ? "evicted " : "lookup ") + vesk::escaped(name) + ": ";
            std::string found = answerOf(profiles, name, evicted);
            printAnswer(asked + (found.empty() ? "not found" : found));
            vesk::Diagnostic why;
            if (found.empty() && vesk::whyNotFound(*checked.loaded.analysis, name, evicted, &why)) {
                printDiagnostic(vesk::renderDiagnostic(why, vesk::Level::kNote, sourceOf(checked),
                                                       options.render));
            }
        }
    }
}

// The diagnostics of a file; returns its exit status.
int printDiagnostics(const vesk::CheckerOptions& options, const CheckedFile& checked) {
    int status = 0;
    for (const vesk::Diagnostic& diagnostic : checked.loaded.analysis->report.diagnostics) {
        vesk::Level level = options.diagnostics.levelOf(diagnostic.id);
        if (level == vesk::Level::kIgnored) continue;
        if (level == vesk::Level::kFatal) status = 2;
        if (level == vesk::Level::kError) status = std::max(status, 1);
        printDiagnostic(
                vesk::renderDiagnostic(diagnostic, level, sourceOf(checked), options.render));
    }
    return status;
}

// With --fix, the file's fix-its made and written back (standard input's to
// standard output); checked then holds the fixed file. False when it could
// not be.
bool fixFile(CheckedFile* checked) {
    std::string fixed, error;
    bool fixable = false;
    if (!vesk::fixProfileFile(checked->bytes, &checked->loaded, checked->name, &fixed, &fixable,
                              &error)) {
        printProblem(error);
        return false;
    }
    if (!fixable) {
        printProblem(checked->name + " is not UTF-8 or ASCII text; it is left as it is");
    } else if (checked->arg == "-") {
        put(stdout, fixed);
    } else if (fixed != checked->bytes && !vesk::replaceFile(checked->arg, fixed, &error)) {
        printProblem(checked->name + " cannot be fixed: " + error);
        return false;
    }
    checked->bytes = std::move(fixed);
    return true;
}

// With --fix-diff, what --fix would write, as a diff of the file; the file
// and checked stay as they are.
bool printFixDiff(const CheckedFile& checked) {
    vesk::LoadedFile fixing;
    std::string fixed, error;
    bool fixable = false;
    if (!vesk::loadProfileBytes(checked.bytes, &fixing, checked.name, &error) ||
        !vesk::fixProfileFile(checked.bytes, &fixing, checked.name, &fixed, &fixable, &error)) {
        printProblem(error);
        return false;
    }
    put(stdout, vesk::unifiedDiff(diffName(checked.arg), checked.bytes,
                                  vesk::editsBetween(checked.bytes, fixed)));
    return true;
}

// Reads and loads one FILE; false, having said why, when it cannot.
bool readFile(const vesk::CheckerOptions& options, CheckedFile* checked) {
    using File = std::unique_ptr<FILE, int (*)(FILE*)>;
    auto keep = [](FILE*) { return 0; };
    File in = checked->arg == "-" ? File(stdin, keep)
                                  : File(fopen(checked->arg.c_str(), "re"), fclose);
    std::string error;
    if (in == nullptr) {
        printProblem(checked->name + " cannot be read: " + vesk::systemError(errno));
        return false;
    }
    // A fix rewrites the whole file, so it is read whole; otherwise reading
    // stops where the library's does, whatever follows.
    bool loaded = false;
    if (options.fix || options.fixDiff) {
        int readError = 0;
        if (!vesk::readWhole(in.get(), &checked->bytes, &readError)) {
            printProblem(checked->name + " cannot be read: " + vesk::systemError(readError));
            return false;
        }
        loaded = vesk::loadProfileBytes(checked->bytes, &checked->loaded, checked->name, &error);
    } else {
        loaded = vesk::loadProfileFile(in.get(), &checked->loaded, checked->name, &error);
    }
    if (!loaded) printProblem(error);
    return loaded;
}

// One FILE, loaded and reported on its own; returns its exit status.
int check(CheckedFile* checked, const vesk::CheckerOptions& options) {
    if (!readFile(options, checked)) return 2;
    if (options.fix && !fixFile(checked)) return 2;
    if (options.fixDiff && !printFixDiff(*checked)) return 2;
    // Standard output holds the fixed file or the diff alone.
    const bool outputIsTaken = options.fixDiff || (options.fix && checked->arg == "-");
    if (!outputIsTaken)
        printAnswer(vesk::summaryLine(checked->loaded.analysis->report, checked->name));
    int status = printDiagnostics(options, *checked);
    if (!outputIsTaken) printLookups(options, *checked);
    return status;
}

int sarifStatus(const vesk::CheckerOptions& options, const CheckedFile& checked) {
    int status = 0;
    for (const vesk::Diagnostic& diagnostic : checked.loaded.analysis->report.diagnostics) {
        vesk::Level level = options.diagnostics.levelOf(diagnostic.id);
        if (level == vesk::Level::kFatal) status = 2;
        if (level == vesk::Level::kError) status = std::max(status, 1);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // The language server takes the words that set levels, and nothing else.
    if (argc > 1 && std::string(argv[1]) == "--lsp") {
        return vesk::lsp::runLanguageServer(std::vector<std::string>(argv + 2, argv + argc));
    }
    vesk::CheckerOptions options;
    int status = vesk::parseCheckerOptions(argc, argv, &options);
    if (status >= 0) return finish(status);
    if (options.reference) {
        put(stdout, vesk::referenceTables());
        return finish(0);
    }
    if (options.explain) {
        put(stdout, vesk::explanationOf(options.explained));
        return finish(0);
    }
    options.render.color = vesk::colorWanted(options.color, STDERR_FILENO);

    vesk::echoLibraryLog(!options.quiet);
    vesk::routeLibraryLog();
    status = 0;
    std::vector<std::unique_ptr<CheckedFile>> checked;
    for (const std::string& arg : options.files) {
        auto file = std::make_unique<CheckedFile>();
        file->arg = arg;
        // A name is text from outside too: a generated one must not forge lines.
        file->name = arg == "-" ? "<stdin>" : vesk::escaped(arg);
        int fileStatus = options.sarif ? (readFile(options, file.get()) ? 0 : 2)
                                       : check(file.get(), options);
        status = std::max(status, fileStatus);
        // The log of every file is written at the end, so each is kept.
        if (options.sarif && fileStatus == 0) checked.push_back(std::move(file));
    }
    if (options.sarif) {
        std::vector<vesk::SarifFile> files;
        for (const auto& file : checked) {
            status = std::max(status, sarifStatus(options, *file));
            const vesk::Analysis& analysis = *file->loaded.analysis;
            files.push_back({file->arg == "-" ? "stdin" : file->arg, &analysis.scan.bytes,
                             analysis.scan.readable, &analysis.report.diagnostics,
                             &analysis.scan.lines});
        }
        put(stdout,
            vesk::sarifLog({kProgram, VESK_VERSION, VESK_DOC_URI}, files, options.diagnostics));
    }
    return finish(status);
}
