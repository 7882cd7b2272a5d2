#include "Load.h"

#include <errno.h>

#include <utility>

#include <android-base/file.h>
#include <android/log.h>

#include "LogHook.h"
#include "SystemError.h"
#include "TemporaryDirectory.h"
#include "text/Escape.h"

namespace vesk {

namespace {

// The library's lines of one load, kept for the analysis.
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
        (void)fflush(stdout);
        std::string line = std::string(1, priorityLetter(priority)) + "/" + tag + ": " +
                           escaped(message) + "\n";
        (void)fwrite(line.data(), 1, line.size(), stderr);
    }
    if (priority == ANDROID_LOG_WARN) gLines.warnings.push_back(message);
    if (priority == ANDROID_LOG_ERROR) gLines.lastError = message;
}

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

}  // namespace

void echoLibraryLog(bool echo) {
    gLines.echo = echo;
}

void routeLibraryLog() {
    routeLogTo<onLogLine>();
}

// The input may be a pipe that can be read only once, so the bytes the
// library loads are the scan's copy of them: the verdict and the places
// come from the same bytes.
bool loadProfileFile(FILE* in, LoadedFile* loaded, const std::string& file, std::string* error) {
    ::TemporaryFile copyFile(
            temporaryDirectory());  // android-base keeps it in the global namespace
    const std::string copyProblem = "cannot write a copy of " + file + " in " +
                                    escaped(temporaryDirectory()) + " (TMPDIR): ";
    if (copyFile.fd < 0) {
        *error = copyProblem + systemError(errno);
        return false;
    }
    File copy(fdopen(copyFile.release(), "we"), fclose);
    if (copy == nullptr) {
        *error = copyProblem + systemError(errno);
        return false;
    }
    ProfileScan scan;
    if (!scanProfileFile(in, copy.get(), &scan, error)) {
        *error = file + " cannot be read: " + *error;
        return false;
    }
    if (fclose(copy.release()) != 0) {
        *error = copyProblem + systemError(errno);
        return false;
    }

    const bool echo = gLines.echo;
    gLines = LogLines();
    gLines.echo = echo;
    loaded->profiles.reset(android::VeskZuvCamProfiles::createInstanceFromXmlFile(copyFile.path));
    if (loaded->profiles == nullptr) {
        *error = file + " cannot be loaded: " + escaped(gLines.lastError);
        return false;
    }
    loaded->analysis = analyze(std::move(scan), *loaded->profiles, gLines.warnings);
    return true;
}

bool loadProfileBytes(const std::string& bytes, LoadedFile* loaded, const std::string& file,
                      std::string* error) {
    // fmemopen takes no empty buffer; an empty file reads the same.
    File in(bytes.empty() ? fopen("/dev/null", "re")
                          : fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r"),
            fclose);
    if (in == nullptr) {
        *error = file + " cannot be read back: " + systemError(errno);
        return false;
    }
    return loadProfileFile(in.get(), loaded, file, error);
}

bool readWhole(FILE* in, std::string* bytes, int* error) {
    char buffer[4096];
    for (;;) {
        size_t length = fread(buffer, 1, sizeof buffer, in);
        bytes->append(buffer, length);
        if (length < sizeof buffer) break;
    }
    if (ferror(in) == 0) return true;
    *error = errno;
    return false;
}

}  // namespace vesk
