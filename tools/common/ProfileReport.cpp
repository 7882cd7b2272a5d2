/*
 * Notes with Expat on which lines the package elements of a profile file start, then matches them
 * with the slots of the loaded profiles to tell which became records. The start-element handler
 * fills a ProfileScan while scanProfileFile feeds the parser; reportOn joins that scan with the
 * library's vectors and logged warnings, and summaryLine and problemLines turn the result into
 * text. The join is by position alone, so inputs from different loads would silently put reasons
 * on the wrong lines.
 */
#include "ProfileReport.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <memory>

#include <VeskZuvCamProfiles.h>
#include <expat.h>

namespace vesk {

namespace {

// The parser itself is the handler's argument (XML_UseParserAsHandlerArg), so
// the handler can ask it for the line.
void onStartElement(void* handlerArg, const char* name, const char** /*atts*/) {
    XML_Parser parser = static_cast<XML_Parser>(handlerArg);
    ProfileScan* scan = static_cast<ProfileScan*>(XML_GetUserData(parser));
    bool package = strcmp(name, "Package") == 0;
    // The match is exact and ignores depth: a nested element counts too, one spelled "package"
    // does not.
    if (!package && strcmp(name, "EvictedPackage") != 0) return;
    scan->elements.push_back(
            {!package, static_cast<unsigned long>(XML_GetCurrentLineNumber(parser))});
}

template <typename Record>
size_t records(const android::Vector<Record*>& slots) {
    size_t count = 0;
    for (size_t i = 0; i < slots.size(); i++) {
        // A null slot keeps the place of a rejected element, so the vector's size alone would
        // count too many.
        if (slots[i] != nullptr) count++;
    }
    return count;
}

template <typename Record>
bool isRecord(const android::Vector<Record*>& slots, size_t slot) {
    // A slot past the end counts as rejected, which also keeps the index within the vector.
    return slot < slots.size() && slots[slot] != nullptr;
}

const char* plural(size_t n, const char* one, const char* many) {
    return n == 1 ? one : many;
}

}  // namespace

bool scanProfileFile(FILE* in, FILE* copy, ProfileScan* scan, std::string* error) {
    *scan = ProfileScan();
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr),
                                                                   XML_ParserFree);
    if (parser == nullptr) {
        *error = "cannot create an XML parser";
        return false;
    }
    XML_SetUserData(parser.get(), scan);
    XML_UseParserAsHandlerArg(parser.get());
    XML_SetStartElementHandler(parser.get(), onStartElement);

    // An empty file is no error to the loader, so it is none here.
    bool empty = true;
    char buffer[512];
    for (;;) {
        size_t length = fread(buffer, 1, sizeof buffer, in);
        if (ferror(in)) {
            *error = strerror(errno);
            return false;
        }
        // Copied before parsing, so the chunk that holds an XML error still reaches the copy
        // whole.
        if (copy != nullptr && length > 0 && fwrite(buffer, 1, length, copy) != length) {
            *error = strerror(errno);
            return false;
        }
        if (length > 0) empty = false;
        bool isFinal = length == 0;
        // The zero-length last call is what reveals a document cut short. It fails for a file
        // without a single byte as well, which the test of empty lets through.
        if (XML_Parse(parser.get(), buffer, static_cast<int>(length), isFinal) ==
                    XML_STATUS_ERROR &&
            !empty) {
            scan->malformed = true;
            scan->errorLine = XML_GetErrorLineNumber(parser.get());
            // Expat counts columns from 0 but lines from 1, so only the column is shifted.
            scan->errorColumn = XML_GetErrorColumnNumber(parser.get()) + 1;
            scan->error = XML_ErrorString(XML_GetErrorCode(parser.get()));
            // Broken XML is a finding, not a failure: the elements seen before it stay in the
            // scan.
            return true;
        }
        if (isFinal) return true;
    }
}

ProfileReport reportOn(const ProfileScan& scan, const android::VeskZuvCamProfiles& profiles,
                       const std::vector<std::string>& warnings) {
    ProfileReport report;
    report.scan = scan;
    report.packageRecords = records(profiles.mPackageProfiles);
    report.evictionRecords = records(profiles.mEvictedPackageProfiles);

    // Slots follow document order, one per element, so the n-th element of a
    // kind is the n-th slot of its vector, and the rejected ones logged their
    // warnings in the same order.
    size_t nextWarning = 0;
    for (const ProfileScan::Element& element : scan.elements) {
        // The count before the increment is the element's slot, and the final count is the total
        // of its kind.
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
    // The name is joined outside the fixed buffer, so a long path cannot cut the counts short.
    return file + line;
}

std::vector<std::string> problemLines(const ProfileReport& report, const std::string& file) {
    std::vector<std::string> lines;
    for (const Rejection& rejection : report.rejections) {
        lines.push_back(file + ":" + std::to_string(rejection.line) + ": rejected " +
                        (rejection.evicted ? "EvictedPackage" : "Package") + ": " +
                        rejection.reason);
    }
    if (report.scan.malformed) {
        lines.push_back(file + ":" + std::to_string(report.scan.errorLine) + ":" +
                        std::to_string(report.scan.errorColumn) +
                        ": malformed XML: " + report.scan.error + "; nothing after it is loaded");
    }
    return lines;
}

}  // namespace vesk
