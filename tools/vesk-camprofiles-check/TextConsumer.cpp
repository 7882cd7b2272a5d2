// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The plain form, as compilers write theirs: the library's log lines in
// logcat's brief form, a summary line, each diagnostic with its source line,
// and what each lookup answers, as the device would.
#include <optional>
#include <string>

#include <VeskZuvCamProfiles.h>
#include <android/log.h>

#include "Consumer.h"
#include "LogHook.h"
#include "Output.h"
#include "ProfileFormat.h"
#include "names/Escape.h"
#include "rules/Lookups.h"
#include "text/DiagnosticText.h"
#include "text/SourceView.h"

namespace vesk {

using android::VeskZuvCamProfiles;

namespace {

std::string slotOf(size_t slot, size_t size) {
    return "[" + std::to_string(slot + 1) + "/" + std::to_string(size) + "]";
}

// What a lookup answers, as the device would; empty when it finds nothing.
std::string answerOf(const VeskZuvCamProfiles& profiles, const std::string& name, bool evicted) {
    namespace format = android::profile_format;
    size_t slot = answeringSlot(profiles, name, evicted);
    if (evicted) {
        const auto& slots = profiles.mEvictedPackageProfiles;
        if (slot == slots.size()) return "";
        return std::string(format::kEvictedPackageElement) + " " + slotOf(slot, slots.size()) +
               " " + format::kEvictedPackageAttributes[format::kStillName] + " [" +
               escaped(slots[slot]->stillPackageName) + "]";
    }
    const auto& slots = profiles.mPackageProfiles;
    if (slot == slots.size()) return "";
    const VeskZuvCamProfiles::PackageProfiles* record = slots[slot];
    auto field = [](size_t attribute, const std::string& value) {
        return std::string(" ") + format::kPackageAttributes[attribute] + " [" + value + "]";
    };
    return std::string(format::kPackageElement) + " " + slotOf(slot, slots.size()) +
           field(format::kPreviewSizes, escaped(record->supportedPreviewSizes.c_str())) +
           field(format::kVideoSizes, escaped(record->supportedVideoSizes.c_str())) +
           field(format::kPictureSizes, escaped(record->supportedPictureSizes.c_str())) +
           field(format::kFpsRange,
                 std::to_string(record->minFps) + "," + std::to_string(record->maxFps));
}

// "lookup NAME: ANSWER" on standard output; when nothing is found and the
// file shows why, a note on standard error.
void printLookups(const CheckerOptions& options, const std::string& file,
                  const LoadedFile& loaded) {
    for (bool evicted : {false, true}) {
        for (const std::string& name : evicted ? options.evictions : options.lookups) {
            std::string asked = (evicted ? "evicted " : "lookup ") + escaped(name) + ": ";
            std::string found = answerOf(*loaded.registry, name, evicted);
            // The library's line, as a device logs it when camera code asks.
            if (!found.empty() && !options.quiet) {
                const size_t slot = answeringSlot(*loaded.registry, name, evicted);
                printDiagnostic(std::string(1, priorityLetter(ANDROID_LOG_INFO)) + "/" +
                                android::profile_format::kLogTag + ": " +
                                selectedRecordLine(*loaded.registry, slot, evicted) + "\n");
            }
            printAnswer(asked + (found.empty() ? "not found" : found) + "\n");
            if (!found.empty()) continue;
            if (std::optional<Diagnostic> why = whyNotFound(*loaded.analysis, name, evicted)) {
                printDiagnostic(
                        renderDiagnostic(*why, loaded.source(), shownName(file), options.render));
            }
        }
    }
}

class TextConsumer : public Consumer {
public:
    explicit TextConsumer(const CheckerOptions& options) : mOptions(options) {}

    int consume(const std::string& file, CheckedFile checked) override {
        printLibraryLog(mOptions, checked);
        return printPlainReport(mOptions, file, checked.given(), true);
    }

private:
    const CheckerOptions& mOptions;
};

}  // namespace

std::string shownName(const std::string& file) {
    return file == "-" ? "<stdin>" : file;
}

void Consumer::failed(const std::string& /*file*/, const std::string& problem) {
    printProblem(problem);
}

std::string libraryLogLine(const LogLine& line) {
    // The brief logcat form, "I/VeskZuvCamProfiles: message", that a reader
    // compares with a device's logcat; the message holds texts of the file.
    return std::string(1, priorityLetter(line.priority)) + "/" + line.tag + ": " +
           escaped(line.message);
}

void printLibraryLog(const CheckerOptions& options, const CheckedFile& checked) {
    if (!libraryLogOnStderr(options)) return;
    std::string lines;
    for (const LogLine& line : checked.log()) lines += libraryLogLine(line) + "\n";
    if (!lines.empty()) printDiagnostic(lines);
}

int printPlainReport(const CheckerOptions& options, const std::string& file,
                     const LoadedFile& loaded, bool withAnswers) {
    if (withAnswers) printAnswer(summaryLine(loaded.report(), shownName(file)) + "\n");
    for (const Diagnostic& diagnostic : loaded.diagnostics()) {
        printDiagnostic(
                renderDiagnostic(diagnostic, loaded.source(), shownName(file), options.render));
    }
    if (withAnswers) printLookups(options, file, loaded);
    return exitStatusOf(loaded.diagnostics());
}

std::unique_ptr<Consumer> makeTextConsumer(const CheckerOptions& options) {
    return std::make_unique<TextConsumer>(options);
}

}  // namespace vesk
