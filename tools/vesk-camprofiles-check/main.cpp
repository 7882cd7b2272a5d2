// vesk-camprofiles-check: loads profile files exactly as a device would and
// says, before they ship, which elements became records, what was rejected
// or will not work as written and where, and what lookups will answer.
#include <VeskZuvCamProfiles.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <android/log.h>
#include <utils/Mutex.h>
#include <utils/String8.h>

#include "LogHook.h"
#include "ProfileReport.h"
#include "SystemError.h"
#include "TemporaryDirectory.h"

using android::String8;
using android::VeskZuvCamProfiles;

// The build names the project's version; an editor's or a linter's
// compile of this file alone still parses.
#ifndef VESK_VERSION
#define VESK_VERSION "(unknown version)"
#endif

namespace {

const char kProgram[] = "vesk-camprofiles-check";

const char kUsage[] =
        "usage: vesk-camprofiles-check [--lookup NAME]... [--evicted NAME]... [--quiet]\n"
        "                              [--strict] FILE...\n"
        "\n"
        "Loads each camera profile file FILE ('-' for standard input) as the device\n"
        "library does. Standard error gets the library's log lines and the diagnostics,\n"
        "FILE:LINE:COLUMN: error|warning|note: ...: every rejected element and malformed\n"
        "XML as an error, what loads but will not work as written as a warning.\n"
        "Standard output gets one summary line per FILE and the lookup answers.\n"
        "\n"
        "  --lookup NAME   what getPackageProfiles(NAME) answers for each FILE\n"
        "  --evicted NAME  what getEvictedPackageProfiles(NAME) answers for each FILE\n"
        "  --quiet, -q     leave out the library's log lines\n"
        "  --strict        warnings fail as errors do\n"
        "  --help, -h      show this text\n"
        "  --version       show the version\n"
        "\n"
        "Exit status, the worst over all FILEs: 0 clean (warnings allowed unless\n"
        "--strict); 1 an error, or a warning with --strict; 2 a FILE cannot be read or\n"
        "loaded, the output cannot be written, or bad usage.\n";

struct Options {
    std::vector<std::string> files;
    std::vector<std::string> lookups;
    std::vector<std::string> evictions;
    bool quiet = false;
    bool strict = false;
};

// Answers go to standard output, diagnostics to standard error. Standard
// output is flushed before each diagnostic, so that the two keep their
// order on one terminal. A write that fails sets its stream's error flag,
// which finish() reads.
void put(FILE* stream, const std::string& text) {
    (void)fwrite(text.data(), 1, text.size(), stream);
}

void answer(const std::string& line) {
    put(stdout, line + "\n");
}

void tell(const std::string& line) {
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

int usageError(const std::string& problem) {
    put(stderr, std::string(kProgram) + ": " + problem + "\n\n" + kUsage);
    return 2;
}

// Returns -1 when the options are good, else the exit status to end with.
int parseOptions(int argc, char** argv, Options* options) {
    bool positionalOnly = false;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (!positionalOnly && (arg == "--help" || arg == "-h")) {
            put(stdout, kUsage);
            return 0;
        }
        if (!positionalOnly && arg == "--version") {
            answer(std::string(kProgram) + " " + VESK_VERSION);
            return 0;
        }
        if (!positionalOnly && (arg == "--quiet" || arg == "-q")) {
            options->quiet = true;
            continue;
        }
        if (!positionalOnly && arg == "--strict") {
            options->strict = true;
            continue;
        }
        if (!positionalOnly && arg == "--") {
            positionalOnly = true;
            continue;
        }
        std::string option;
        if (!positionalOnly) {
            for (const char* known : {"--lookup", "--evicted"}) {
                if (arg == known || arg.rfind(std::string(known) + "=", 0) == 0) option = known;
            }
        }
        if (!option.empty()) {
            std::vector<std::string>* names =
                    option == "--lookup" ? &options->lookups : &options->evictions;
            if (arg.size() > option.size()) {
                names->push_back(arg.substr(option.size() + 1));
            } else if (i + 1 < argc) {
                names->push_back(argv[++i]);
            } else {
                return usageError(option + " needs a NAME");
            }
            continue;
        }
        if (!positionalOnly && arg.size() > 1 && arg[0] == '-') {
            return usageError("unknown option " + arg);
        }
        options->files.push_back(arg);
    }
    if (options->files.empty()) return usageError("no FILE given");
    if (std::count(options->files.begin(), options->files.end(), "-") > 1) {
        return usageError("standard input ('-') can be read only once");
    }
    return -1;
}

// The library's lines of one load, kept for the report and shown as they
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
        tell(std::string(1, vesk::priorityLetter(priority)) + "/" + tag + ": " +
             vesk::escaped(message));
    }
    if (priority == ANDROID_LOG_WARN) gLines.warnings.push_back(message);
    if (priority == ANDROID_LOG_ERROR) gLines.lastError = message;
}

int keepOpen(FILE*) {
    return 0;
}

// FILE may be a pipe that can be read only once, so it is read once, into a
// private copy that the library loads while the same bytes are scanned: the
// verdict and the positions come from the same bytes. Removed when it goes.
class Snapshot {
public:
    ~Snapshot() {
        if (!mPath.empty()) unlink(mPath.c_str());
    }

    // path is opened and scanned into scan; file names it in messages, and
    // error says what failed.
    bool take(const std::string& path, vesk::ProfileScan* scan, const std::string& file,
              std::string* error) {
        std::unique_ptr<FILE, int (*)(FILE*)> in(nullptr, keepOpen);
        if (path == "-") {
            in.reset(stdin);
        } else {
            in = std::unique_ptr<FILE, int (*)(FILE*)>(fopen(path.c_str(), "re"), fclose);
        }
        if (in == nullptr) {
            *error = file + " cannot be read: " + vesk::systemError(errno);
            return false;
        }
        const std::string dir = vesk::temporaryDirectory();
        const std::string copyProblem = "cannot write a copy of " + file + " in " +
                                        vesk::escaped(dir) + " (TMPDIR): ";
        std::string pattern = dir + "/vesk-camprofiles-check.XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        int fd = mkstemp(name.data());
        if (fd < 0) {
            *error = copyProblem + vesk::systemError(errno);
            return false;
        }
        mPath = name.data();
        std::unique_ptr<FILE, int (*)(FILE*)> copy(fdopen(fd, "we"), fclose);
        if (copy == nullptr) {
            *error = copyProblem + vesk::systemError(errno);
            close(fd);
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

    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

// Lookups go through the library's own entry points: the checker owns its
// process, so it publishes the registry it loaded as the shared one, in
// place of the previous file's, whose records nobody holds any more. Null
// takes the last one back before the checker ends.
void publish(VeskZuvCamProfiles* profiles) {
    android::Mutex::Autolock lock(VeskZuvCamProfiles::sLock);
    delete VeskZuvCamProfiles::sInstance;
    VeskZuvCamProfiles::sInstance = profiles;
    VeskZuvCamProfiles::sIsInitialized = profiles != nullptr;
}

template <typename Record>
size_t positionOf(const android::Vector<Record*>& slots, const Record* record) {
    for (size_t i = 0; i < slots.size(); i++) {
        if (slots[i] == record) return i + 1;
    }
    return 0;
}

std::string slotOf(size_t position, size_t size) {
    return "[" + std::to_string(position) + "/" + std::to_string(size) + "]";
}

// What a lookup answers, as the device would; empty when it finds nothing.
std::string described(const VeskZuvCamProfiles& profiles,
                      const VeskZuvCamProfiles::PackageProfiles* record) {
    if (record == nullptr) return "";
    return "Package " +
           slotOf(positionOf(profiles.mPackageProfiles, record), profiles.mPackageProfiles.size()) +
           " supportedPreviewSizes [" + vesk::escaped(record->supportedPreviewSizes.c_str()) +
           "] supportedVideoSizes [" + vesk::escaped(record->supportedVideoSizes.c_str()) +
           "] supportedPictureSizes [" + vesk::escaped(record->supportedPictureSizes.c_str()) +
           "] fpsRange [" + std::to_string(record->minFps) + "," +
           std::to_string(record->maxFps) + "]";
}

std::string described(const VeskZuvCamProfiles& profiles,
                      const VeskZuvCamProfiles::EvictedPackageProfiles* record) {
    if (record == nullptr) return "";
    return "EvictedPackage " +
           slotOf(positionOf(profiles.mEvictedPackageProfiles, record),
                  profiles.mEvictedPackageProfiles.size()) +
           " stillname [" + vesk::escaped(record->stillPackageName) + "]";
}

// "lookup NAME: ANSWER" on standard output; when nothing is found and the
// file shows why, a note on standard error.
void answerLookup(const std::string& file, const vesk::ProfileReport& report,
                  const std::string& name, bool evicted, const std::string& found) {
    std::string asked = (evicted ? "evicted " : "lookup ") + vesk::escaped(name) + ": ";
    if (!found.empty()) {
        answer(asked + found);
        return;
    }
    answer(asked + "not found");
    vesk::Note why;
    if (vesk::whyNotFound(report, name, evicted, &why)) tell(vesk::noteLine(why, file));
}

void answerLookups(const Options& options, const VeskZuvCamProfiles& profiles,
                   const vesk::ProfileReport& report, const std::string& file) {
    for (const std::string& name : options.lookups) {
        answerLookup(file, report, name, false,
                     described(profiles,
                               VeskZuvCamProfiles::getPackageProfiles(String8(name.c_str()))));
    }
    for (const std::string& name : options.evictions) {
        answerLookup(file, report, name, true,
                     described(profiles, VeskZuvCamProfiles::getEvictedPackageProfiles(
                                                 String8(name.c_str()))));
    }
}

// One FILE, loaded and reported on its own; returns its exit status.
int check(const std::string& arg, const Options& options) {
    // A name is text from outside too: a generated one must not forge lines.
    const std::string file = arg == "-" ? "<stdin>" : vesk::escaped(arg);
    vesk::ProfileScan scan;
    std::string error;
    Snapshot snapshot;
    if (!snapshot.take(arg, &scan, file, &error)) {
        tell(std::string(kProgram) + ": " + error);
        return 2;
    }

    gLines = LogLines();
    gLines.echo = !options.quiet;
    VeskZuvCamProfiles* profiles =
            VeskZuvCamProfiles::createInstanceFromXmlFile(snapshot.path().c_str());
    if (profiles == nullptr) {
        tell(std::string(kProgram) + ": " + file + " cannot be loaded: " +
             vesk::escaped(gLines.lastError));
        return 2;
    }

    vesk::ProfileReport report = vesk::reportOn(std::move(scan), *profiles, gLines.warnings);
    answer(vesk::summaryLine(report, file));
    for (const vesk::Diagnostic& diagnostic : report.diagnostics) {
        for (const std::string& line : vesk::diagnosticLines(diagnostic, file)) tell(line);
    }
    publish(profiles);
    answerLookups(options, *profiles, report, file);

    if (report.count(vesk::Severity::kError) > 0) return 1;
    return options.strict && report.count(vesk::Severity::kWarning) > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int status = parseOptions(argc, argv, &options);
    if (status >= 0) return finish(status);

    vesk::routeLogTo<onLogLine>();
    status = 0;
    for (const std::string& file : options.files) status = std::max(status, check(file, options));
    publish(nullptr);
    return finish(status);
}
