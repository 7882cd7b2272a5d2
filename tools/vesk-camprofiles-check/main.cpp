// vesk-camprofiles-check: loads a profile file exactly as a device would and
// says, before it ships, which elements became records, which were rejected
// and where, and what lookups will answer.
#include <VeskZuvCamProfiles.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include <android/log.h>
#include <utils/Mutex.h>
#include <utils/String8.h>

#include "LogHook.h"
#include "ProfileReport.h"

using android::String8;
using android::VeskZuvCamProfiles;

namespace {

const char kProgram[] = "vesk-camprofiles-check";

const char kUsage[] =
        "usage: vesk-camprofiles-check FILE [--lookup NAME]... [--evicted NAME]... [--quiet]\n"
        "\n"
        "Loads the camera profile file FILE as the device library does, prints the\n"
        "library's log lines, then a summary: the Package and EvictedPackage elements,\n"
        "how many became records, and the line and reason of each one rejected.\n"
        "\n"
        "  --lookup NAME   what getPackageProfiles(NAME) answers for FILE\n"
        "  --evicted NAME  what getEvictedPackageProfiles(NAME) answers for FILE\n"
        "  --quiet, -q     leave out the library's log lines\n"
        "  --help, -h      show this text\n"
        "\n"
        "Exit status: 0 every element became a record; 1 an element was rejected or\n"
        "the XML is malformed; 2 FILE cannot be loaded, or bad usage.\n";

struct Options {
    std::string file;
    std::vector<std::string> lookups;
    std::vector<std::string> evictions;
    bool quiet = false;
};

int usageError(const std::string& problem) {
    fprintf(stderr, "%s: %s\n\n%s", kProgram, problem.c_str(), kUsage);
    return 2;
}

// Returns -1 when the options are good, else the exit status to end with.
int parseOptions(int argc, char** argv, Options* options) {
    bool positionalOnly = false;
    bool haveFile = false;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (!positionalOnly && (arg == "--help" || arg == "-h")) {
            fputs(kUsage, stdout);
            return 0;
        }
        if (!positionalOnly && (arg == "--quiet" || arg == "-q")) {
            options->quiet = true;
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
        if (haveFile) return usageError("only one FILE, not also " + arg);
        options->file = arg;
        haveFile = true;
    }
    if (!haveFile) return usageError("no FILE given");
    return -1;
}

// The library's lines, kept for the report and shown as they come.
struct LogLines {
    bool echo = true;
    std::vector<std::string> warnings;
    std::string lastError;
};
LogLines gLines;

// The brief logcat form, "I/VeskZuvCamProfiles: message", that a reader
// compares with a device's logcat.
void onLogLine(int priority, const char* tag, const char* message) {
    if (gLines.echo) printf("%c/%s: %s\n", vesk::priorityLetter(priority), tag, message);
    if (priority == ANDROID_LOG_WARN) gLines.warnings.push_back(message);
    if (priority == ANDROID_LOG_ERROR) gLines.lastError = message;
}

// FILE may be a pipe that can be read only once, so it is read once, into a
// private copy that the library loads while the same bytes are scanned for
// line numbers: the verdict and the lines come from the same bytes. Removed
// when it goes.
class Snapshot {
public:
    ~Snapshot() {
        if (!mPath.empty()) unlink(mPath.c_str());
    }

    bool take(const std::string& file, vesk::ProfileScan* scan, std::string* error) {
        std::unique_ptr<FILE, int (*)(FILE*)> in(fopen(file.c_str(), "r"), fclose);
        if (in == nullptr) {
            *error = strerror(errno);
            return false;
        }
        const char* dir = getenv("TMPDIR");
        std::string pattern = std::string(dir != nullptr && dir[0] != '\0' ? dir : "/tmp") +
                              "/vesk-camprofiles-check.XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        int fd = mkstemp(name.data());
        if (fd < 0) {
            *error = std::string("cannot create a copy: ") + strerror(errno);
            return false;
        }
        mPath = name.data();
        std::unique_ptr<FILE, int (*)(FILE*)> copy(fdopen(fd, "w"), fclose);
        if (copy == nullptr) {
            *error = std::string("cannot write a copy: ") + strerror(errno);
            close(fd);
            return false;
        }
        if (!vesk::scanProfileFile(in.get(), copy.get(), scan, error)) return false;
        if (fclose(copy.release()) != 0) {
            *error = std::string("cannot write a copy: ") + strerror(errno);
            return false;
        }
        return true;
    }

    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

// Lookups go through the library's own entry points: the checker owns its
// process, so it publishes the registry it loaded as the shared one.
void publish(VeskZuvCamProfiles* profiles) {
    android::Mutex::Autolock lock(VeskZuvCamProfiles::sLock);
    VeskZuvCamProfiles::sInstance = profiles;
    VeskZuvCamProfiles::sIsInitialized = true;
}

template <typename Record>
size_t positionOf(const android::Vector<Record*>& slots, const Record* record) {
    for (size_t i = 0; i < slots.size(); i++) {
        if (slots[i] == record) return i + 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int status = parseOptions(argc, argv, &options);
    if (status >= 0) return status;

    const char* file = options.file.c_str();
    vesk::ProfileScan scan;
    std::string error;
    Snapshot snapshot;
    if (!snapshot.take(options.file, &scan, &error)) {
        fprintf(stderr, "%s: %s cannot be read: %s\n", kProgram, file, error.c_str());
        return 2;
    }

    gLines.echo = !options.quiet;
    vesk::routeLogTo<onLogLine>();
    VeskZuvCamProfiles* profiles =
            VeskZuvCamProfiles::createInstanceFromXmlFile(snapshot.path().c_str());
    if (profiles == nullptr) {
        fprintf(stderr, "%s: %s cannot be loaded: %s\n", kProgram, file, gLines.lastError.c_str());
        return 2;
    }

    vesk::ProfileReport report = vesk::reportOn(scan, *profiles, gLines.warnings);
    printf("%s\n", vesk::summaryLine(report, file).c_str());
    for (const std::string& line : vesk::problemLines(report, file)) printf("%s\n", line.c_str());

    publish(profiles);
    for (const std::string& name : options.lookups) {
        const auto* record = VeskZuvCamProfiles::getPackageProfiles(String8(name.c_str()));
        if (record == nullptr) {
            printf("lookup %s: not found\n", name.c_str());
            continue;
        }
        printf("lookup %s: Package [%zu/%zu] supportedPreviewSizes [%s] supportedVideoSizes [%s] "
               "supportedPictureSizes [%s] fpsRange [%d,%d]\n",
               name.c_str(), positionOf(profiles->mPackageProfiles, record),
               profiles->mPackageProfiles.size(), record->supportedPreviewSizes.c_str(),
               record->supportedVideoSizes.c_str(), record->supportedPictureSizes.c_str(),
               record->minFps, record->maxFps);
    }
    for (const std::string& name : options.evictions) {
        const auto* record = VeskZuvCamProfiles::getEvictedPackageProfiles(String8(name.c_str()));
        if (record == nullptr) {
            printf("evicted %s: not found\n", name.c_str());
            continue;
        }
        printf("evicted %s: EvictedPackage [%zu/%zu] stillname [%s]\n", name.c_str(),
               positionOf(profiles->mEvictedPackageProfiles, record),
               profiles->mEvictedPackageProfiles.size(), record->stillPackageName);
    }
    return report.clean() ? 0 : 1;
}
