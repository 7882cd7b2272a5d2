// vesk-camprofiles-check: loads a profile file exactly as a device would and
// says, before it ships, which elements became records, which were rejected
// and where, and what lookups will answer.
#include <VeskZuvCamProfiles.h>

#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include <expat.h>
#include <log/log.h>
#include <log/log_host.h>
#include <utils/Mutex.h>
#include <utils/String8.h>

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

// The library's lines, kept for the summary and shown as they come.
struct LogLines {
    bool echo = true;
    std::vector<std::string> warnings;
    std::string lastError;
};

void onLogLine(int prio, const char* tag, const char* msg, void* cookie) {
    LogLines* lines = static_cast<LogLines*>(cookie);
    if (lines->echo) printf("%c/%s: %s\n", host_log_priority_letter(prio), tag, msg);
    if (prio == ANDROID_LOG_WARN) lines->warnings.push_back(msg);
    if (prio == ANDROID_LOG_ERROR) lines->lastError = msg;
}

// Where each element stands in the file. The library's messages carry no
// line numbers, so this pass reads the file the way the loader does: same
// parser settings, same 512-byte reads, and it stops at the first error.
struct Element {
    bool evicted;
    unsigned long line;
};

struct Scan {
    std::vector<Element> elements;
    bool malformed = false;
    unsigned long errorLine = 0;
    unsigned long errorColumn = 0;
    std::string error;
};

// Expat hands the parser itself as the first argument (XML_UseParserAsHandlerArg).
void onStartElement(void* handlerArg, const char* name, const char** /*atts*/) {
    XML_Parser parser = static_cast<XML_Parser>(handlerArg);
    Scan* scan = static_cast<Scan*>(XML_GetUserData(parser));
    bool package = strcmp(name, "Package") == 0;
    if (!package && strcmp(name, "EvictedPackage") != 0) return;
    scan->elements.push_back({!package, static_cast<unsigned long>(XML_GetCurrentLineNumber(parser))});
}

Scan scanFile(const std::string& path) {
    Scan scan;
    std::unique_ptr<FILE, int (*)(FILE*)> file(fopen(path.c_str(), "r"), fclose);
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr),
                                                                   XML_ParserFree);
    if (file == nullptr || parser == nullptr) return scan;
    XML_SetUserData(parser.get(), &scan);
    XML_UseParserAsHandlerArg(parser.get());
    XML_SetStartElementHandler(parser.get(), onStartElement);

    size_t total = 0;
    for (;;) {
        void* buffer = XML_GetBuffer(parser.get(), 512);
        if (buffer == nullptr) return scan;
        size_t length = fread(buffer, 1, 512, file.get());
        if (ferror(file.get())) return scan;
        total += length;
        if (XML_ParseBuffer(parser.get(), static_cast<int>(length), length == 0) ==
                    XML_STATUS_ERROR &&
            total > 0) {
            scan.malformed = true;
            scan.errorLine = XML_GetErrorLineNumber(parser.get());
            scan.errorColumn = XML_GetErrorColumnNumber(parser.get()) + 1;
            scan.error = XML_ErrorString(XML_GetErrorCode(parser.get()));
            return scan;
        }
        if (length == 0) return scan;
    }
}

const char* plural(size_t n, const char* one, const char* many) {
    return n == 1 ? one : many;
}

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

    LogLines lines;
    lines.echo = !options.quiet;
    host_log_set_sink(onLogLine, &lines);
    VeskZuvCamProfiles* profiles = VeskZuvCamProfiles::createInstanceFromXmlFile(options.file.c_str());
    if (profiles == nullptr) {
        fprintf(stderr, "%s: %s cannot be loaded: %s\n", kProgram, options.file.c_str(),
                lines.lastError.c_str());
        return 2;
    }
    Scan scan = scanFile(options.file);

    const char* file = options.file.c_str();
    size_t packages = 0, evictions = 0;
    for (const Element& element : scan.elements) (element.evicted ? evictions : packages)++;
    size_t packageRecords = 0, evictionRecords = 0;
    for (size_t i = 0; i < profiles->mPackageProfiles.size(); i++) {
        if (profiles->mPackageProfiles[i] != nullptr) packageRecords++;
    }
    for (size_t i = 0; i < profiles->mEvictedPackageProfiles.size(); i++) {
        if (profiles->mEvictedPackageProfiles[i] != nullptr) evictionRecords++;
    }
    printf("%s: %zu Package %s, %zu %s; %zu EvictedPackage %s, %zu %s\n", file, packages,
           plural(packages, "element", "elements"), packageRecords,
           plural(packageRecords, "record", "records"), evictions,
           plural(evictions, "element", "elements"), evictionRecords,
           plural(evictionRecords, "record", "records"));

    // Each rejected element logged exactly one warning, in document order.
    bool rejected = false;
    size_t nextPackage = 0, nextEviction = 0, nextWarning = 0;
    for (const Element& element : scan.elements) {
        size_t slot = element.evicted ? nextEviction++ : nextPackage++;
        bool isRecord = element.evicted
                                ? slot < profiles->mEvictedPackageProfiles.size() &&
                                          profiles->mEvictedPackageProfiles[slot] != nullptr
                                : slot < profiles->mPackageProfiles.size() &&
                                          profiles->mPackageProfiles[slot] != nullptr;
        if (isRecord) continue;
        rejected = true;
        const char* why = nextWarning < lines.warnings.size()
                                  ? lines.warnings[nextWarning++].c_str()
                                  : "(no warning was logged)";
        printf("%s:%lu: rejected %s: %s\n", file, element.line,
               element.evicted ? "EvictedPackage" : "Package", why);
    }
    if (scan.malformed) {
        printf("%s:%lu:%lu: malformed XML: %s; nothing after it is loaded\n", file, scan.errorLine,
               scan.errorColumn, scan.error.c_str());
    }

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
    return rejected || scan.malformed ? 1 : 0;
}
