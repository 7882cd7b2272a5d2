// Any bytes through the analysis the checker and the device test share: the
// scan, the join with what the library loaded, the rules and the text. On
// every input, every place is within the input, the report counts what the
// library built, no line printed holds a raw control character, and every
// lookup note stands at an element of the file or at its malformed XML.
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

#include "LogHook.h"
#include "ProfileFormat.h"
#include "TemporaryDirectory.h"
#include "rules/Analysis.h"
#include "rules/Lookups.h"
#include "text/DiagnosticText.h"

using android::VeskZuvCamProfiles;

namespace {

std::string gPath;
std::vector<std::string> gWarnings;

void keepWarnings(int priority, const char* /*tag*/, const char* message) {
    if (priority == ANDROID_LOG_WARN) gWarnings.push_back(message);
}

void check(bool holds) {
    if (!holds) __builtin_trap();
}

void checkPlace(const vesk::ProfileScan& scan, const vesk::SourceLocation& at) {
    check(at.line >= 1 && at.column >= 1 && at.byteColumn >= at.column);
    if (at.offset == vesk::kNoOffset) return;
    check(at.offset <= scan.bytes.size());
    check(scan.locate(at.offset).line == at.line);
}

void checkLines(const vesk::Diagnostic& diagnostic) {
    for (const std::string& line :
         vesk::diagnosticLines(diagnostic, vesk::Level::kError, "f", vesk::TextOptions())) {
        for (char c : line) check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
    }
}

template <typename Record>
size_t recordsOf(const android::Vector<Record*>& slots) {
    size_t n = 0;
    for (size_t i = 0; i < slots.size(); i++) n += slots[i] != nullptr ? 1 : 0;
    return n;
}

// A lookup note stands where an element or one of its attributes starts,
// or where the report puts the malformed XML.
bool standsAtAnElement(const vesk::Analysis& analysis, const vesk::SourceLocation& at) {
    auto same = [&at](const vesk::SourceLocation& other) {
        return other.line == at.line && other.column == at.column;
    };
    for (const vesk::ScannedElement& element : analysis.scan.elements) {
        if (same(element.at)) return true;
        for (const vesk::ScannedAttribute& attribute : element.attributes) {
            if (same(attribute.at)) return true;
        }
    }
    for (const vesk::Diagnostic& diagnostic : analysis.report.diagnostics) {
        if (diagnostic.id == vesk::DiagId::malformed_xml && same(diagnostic.at)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* dir = vesk::temporaryDirectory();
    std::string pattern = std::string(dir) + "/vesk_analysis_fuzzer.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) {
        // Set-up runs before the fuzzer starts any thread.
        (void)fprintf(stderr, "analysis_fuzzer: cannot create a temporary file in %s: %s\n", dir,
                      strerror(errno));  // NOLINT(concurrency-mt-unsafe)
        abort();
    }
    close(fd);
    gPath = name.data();
    if (atexit([] { unlink(gPath.c_str()); }) != 0) abort();
    vesk::routeLogTo<keepWarnings>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<FILE, int (*)(FILE*)> out(fopen(gPath.c_str(), "wbe"), fclose);
    if (out == nullptr || (size > 0 && fwrite(data, 1, size, out.get()) != size)) abort();
    if (fclose(out.release()) != 0) abort();

    vesk::ProfileScan scan;
    std::string error;
    std::unique_ptr<FILE, int (*)(FILE*)> in(fopen(gPath.c_str(), "re"), fclose);
    if (in == nullptr || !vesk::scanProfileFile(in.get(), nullptr, &scan, &error)) abort();
    gWarnings.clear();
    std::unique_ptr<VeskZuvCamProfiles> profiles(
            VeskZuvCamProfiles::createInstanceFromXmlFile(gPath.c_str()));
    check(profiles != nullptr);

    std::unique_ptr<vesk::Analysis> analysis = vesk::analyze(std::move(scan), *profiles, gWarnings);
    const vesk::ProfileReport& report = analysis->report;
    check(analysis->join.mismatch.empty());
    check(report.packages == profiles->mPackageProfiles.size());
    check(report.evictions == profiles->mEvictedPackageProfiles.size());
    check(report.packageRecords == recordsOf(profiles->mPackageProfiles));
    check(report.evictionRecords == recordsOf(profiles->mEvictedPackageProfiles));
    for (const vesk::Diagnostic& diagnostic : report.diagnostics) {
        checkPlace(analysis->scan, diagnostic.at);
        for (const vesk::Diagnostic& note : diagnostic.notes) checkPlace(analysis->scan, note.at);
        for (const vesk::FixIt& fix : diagnostic.fixits) {
            check(fix.begin <= fix.end && fix.end <= analysis->scan.bytes.size());
        }
        checkLines(diagnostic);
    }

    // Every name the file holds, asked for as it stands and as a camera
    // would ask for it.
    std::vector<std::string> names;
    for (const vesk::ScannedElement& element : analysis->scan.elements) {
        for (const vesk::ScannedAttribute& attribute : element.attributes) {
            names.push_back(attribute.value);
            names.push_back(attribute.value.substr(0, attribute.value.size() / 2));
        }
    }
    for (const std::string& name : names) {
        for (bool evicted : {false, true}) {
            vesk::Diagnostic why;
            if (vesk::answeringSlot(*profiles, name, evicted) !=
                        (evicted ? profiles->mEvictedPackageProfiles.size()
                                 : profiles->mPackageProfiles.size()) ||
                !vesk::whyNotFound(*analysis, name, evicted, &why)) {
                continue;
            }
            checkPlace(analysis->scan, why.at);
            check(standsAtAnElement(*analysis, why.at));
            checkLines(why);
        }
    }
    return 0;
}
