#include "ProfileReport.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <memory>

#include <VeskZuvCamProfiles.h>
#include <expat.h>

namespace vesk {

namespace {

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

// The parser itself is the handler's argument (XML_UseParserAsHandlerArg), so
// the handler can ask it for the line.
void onStartElement(void* handlerArg, const char* name, const char** /*atts*/) {
    XML_Parser parser = static_cast<XML_Parser>(handlerArg);
    Scan* scan = static_cast<Scan*>(XML_GetUserData(parser));
    bool package = strcmp(name, "Package") == 0;
    if (!package && strcmp(name, "EvictedPackage") != 0) return;
    scan->elements.push_back(
            {!package, static_cast<unsigned long>(XML_GetCurrentLineNumber(parser))});
}

// Reads text as the loader does: the same parser settings, element names
// matched the same way, and nothing after the first error. An empty text is
// no error to the loader, so it is none here.
Scan scan(const std::string& text) {
    Scan result;
    if (text.empty()) return result;
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr),
                                                                   XML_ParserFree);
    if (parser == nullptr) return result;
    XML_SetUserData(parser.get(), &result);
    XML_UseParserAsHandlerArg(parser.get());
    XML_SetStartElementHandler(parser.get(), onStartElement);

    const size_t kChunk = 512;
    for (size_t done = 0;;) {
        size_t length = text.size() - done < kChunk ? text.size() - done : kChunk;
        bool isFinal = length == 0;
        if (XML_Parse(parser.get(), text.data() + done, static_cast<int>(length), isFinal) ==
            XML_STATUS_ERROR) {
            result.malformed = true;
            result.errorLine = XML_GetErrorLineNumber(parser.get());
            result.errorColumn = XML_GetErrorColumnNumber(parser.get()) + 1;
            result.error = XML_ErrorString(XML_GetErrorCode(parser.get()));
            return result;
        }
        if (isFinal) return result;
        done += length;
    }
}

template <typename Record>
size_t records(const android::Vector<Record*>& slots) {
    size_t count = 0;
    for (size_t i = 0; i < slots.size(); i++) {
        if (slots[i] != nullptr) count++;
    }
    return count;
}

template <typename Record>
bool isRecord(const android::Vector<Record*>& slots, size_t slot) {
    return slot < slots.size() && slots[slot] != nullptr;
}

const char* plural(size_t n, const char* one, const char* many) {
    return n == 1 ? one : many;
}

}  // namespace

bool readWholeFile(const std::string& path, std::string* text, std::string* error) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(fopen(path.c_str(), "r"), fclose);
    if (file == nullptr) {
        *error = strerror(errno);
        return false;
    }
    text->clear();
    char buffer[4096];
    size_t length;
    while ((length = fread(buffer, 1, sizeof buffer, file.get())) > 0) text->append(buffer, length);
    if (ferror(file.get())) {
        *error = strerror(errno);
        return false;
    }
    return true;
}

ProfileReport reportOn(const std::string& text, const android::VeskZuvCamProfiles& profiles,
                       const std::vector<std::string>& warnings) {
    Scan elements = scan(text);
    ProfileReport report;
    report.packageRecords = records(profiles.mPackageProfiles);
    report.evictionRecords = records(profiles.mEvictedPackageProfiles);
    report.malformed = elements.malformed;
    report.errorLine = elements.errorLine;
    report.errorColumn = elements.errorColumn;
    report.error = elements.error;

    // Slots follow document order, one per element, so the n-th element of a
    // kind is the n-th slot of its vector, and the rejected ones logged their
    // warnings in the same order.
    size_t nextWarning = 0;
    for (const Element& element : elements.elements) {
        size_t slot = element.evicted ? report.evictions++ : report.packages++;
        if (element.evicted ? isRecord(profiles.mEvictedPackageProfiles, slot)
                            : isRecord(profiles.mPackageProfiles, slot)) {
            continue;
        }
        std::string reason = nextWarning < warnings.size() ? warnings[nextWarning++]
                                                           : "(no warning was logged)";
        report.rejections.push_back({element.line, element.evicted, reason});
    }
    return report;
}

std::string summaryLine(const ProfileReport& report, const std::string& file) {
    char line[256];
    snprintf(line, sizeof line, ": %zu Package %s, %zu %s; %zu EvictedPackage %s, %zu %s",
             report.packages, plural(report.packages, "element", "elements"),
             report.packageRecords, plural(report.packageRecords, "record", "records"),
             report.evictions, plural(report.evictions, "element", "elements"),
             report.evictionRecords, plural(report.evictionRecords, "record", "records"));
    return file + line;
}

std::vector<std::string> problemLines(const ProfileReport& report, const std::string& file) {
    std::vector<std::string> lines;
    for (const Rejection& rejection : report.rejections) {
        lines.push_back(file + ":" + std::to_string(rejection.line) + ": rejected " +
                        (rejection.evicted ? "EvictedPackage" : "Package") + ": " +
                        rejection.reason);
    }
    if (report.malformed) {
        lines.push_back(file + ":" + std::to_string(report.errorLine) + ":" +
                        std::to_string(report.errorColumn) + ": malformed XML: " + report.error +
                        "; nothing after it is loaded");
    }
    return lines;
}

}  // namespace vesk
