// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Any bytes through the checker's one way in: the scan, the join with what
// the library loaded, the rules and the text, and the fix rounds of --fix
// and --unsafe-fixes. On every input, every place is within the input, the
// report counts what the library built, no line printed holds a raw control
// character, every lookup note stands at an element of the file or at its
// malformed XML, malformed XML is put in what was still open at Expat's
// error, and a fix changes only its edits, loses no record and, made again,
// changes nothing.
#include <VeskZuvCamProfiles.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <expat.h>

#include "ProfileFormat.h"
#include "check/Check.h"
#include "rules/Lookups.h"
#include "text/DiagnosticText.h"

using android::VeskZuvCamProfiles;

namespace {

void check(bool holds) {
    if (!holds) __builtin_trap();
}

void checkPlace(const vesk::SourceBuffer& source, const vesk::SourceLocation& at) {
    check(at.line >= 1 && at.column >= 1 && at.byteColumn >= at.column);
    if (at.offset == vesk::kNoOffset) return;
    check(at.offset <= source.size());
    check(source.locate(at.offset).line == at.line);
}

void checkLines(const vesk::Diagnostic& diagnostic) {
    for (const std::string& line : vesk::diagnosticLines(diagnostic, "f", vesk::TextOptions())) {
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

// The edits keep every byte outside them: what lies between two edits in
// the input lies between them, in order, in the fixed bytes.
void checkOnlyEditsChanged(const std::string& input, const std::vector<vesk::FixIt>& edits,
                           const std::string& fixed) {
    size_t from = 0, at = 0;
    for (const vesk::FixIt& edit : edits) {
        check(edit.begin >= from && edit.end >= edit.begin && edit.end <= input.size());
        const size_t kept = edit.begin - from;
        check(fixed.compare(at, kept, input, from, kept) == 0);
        check(fixed.compare(at + kept, edit.text.size(), edit.text) == 0);
        at += kept + edit.text.size();
        from = edit.end;
    }
    check(fixed.compare(at, std::string::npos, input, from, std::string::npos) == 0);
}

// The byte spans of the constructs Expat reports, each taken whole.
void takenBy(void* parserArg) {
    XML_Parser parser = static_cast<XML_Parser>(parserArg);
    auto* taken = static_cast<std::vector<std::pair<size_t, size_t>>*>(XML_GetUserData(parser));
    const XML_Index index = XML_GetCurrentByteIndex(parser);
    const int count = XML_GetCurrentByteCount(parser);
    if (index >= 0 && count > 0) {
        taken->emplace_back(static_cast<size_t>(index),
                            static_cast<size_t>(index) + static_cast<size_t>(count));
    }
}

// Malformed XML stands in no construct that Expat, reading the input in one
// piece, took whole before its error; and on the error's line or before it,
// but for an undefined entity in the start tag Expat names. A construct that
// ends at or after the error was not taken before it: Expat may report its
// error inside character data it has already handed over, as it does for a
// carriage return at the end of the input, whose line end it cannot know.
void checkMalformedPlace(const std::string& input, const vesk::Analysis& analysis) {
    const vesk::ProfileScan& scan = analysis.scan;
    if (!scan.malformed || !scan.source.readable()) return;
    std::vector<std::pair<size_t, size_t>> taken;
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr),
                                                                   XML_ParserFree);
    check(parser != nullptr);
    XML_Parser p = parser.get();
    XML_SetUserData(p, &taken);
    XML_UseParserAsHandlerArg(p);
    XML_SetElementHandler(
            p, [](void* arg, const XML_Char*, const XML_Char**) { takenBy(arg); },
            [](void* arg, const XML_Char*) { takenBy(arg); });
    XML_SetCharacterDataHandler(p, [](void* arg, const XML_Char*, int) { takenBy(arg); });
    XML_SetCommentHandler(p, [](void* arg, const XML_Char*) { takenBy(arg); });
    XML_SetProcessingInstructionHandler(
            p, [](void* arg, const XML_Char*, const XML_Char*) { takenBy(arg); });
    XML_SetXmlDeclHandler(p,
                          [](void* arg, const XML_Char*, const XML_Char*, int) { takenBy(arg); });
    XML_SetDefaultHandlerExpand(p, [](void* arg, const XML_Char*, int) { takenBy(arg); });
    check(XML_Parse(p, input.data(), static_cast<int>(input.size()), 1) == XML_STATUS_ERROR);
    for (const vesk::Diagnostic& diagnostic : analysis.report.diagnostics) {
        if (diagnostic.id != vesk::DiagId::malformed_xml) continue;
        const size_t at = diagnostic.at.offset;
        if (at == vesk::kNoOffset) continue;
        const size_t expat = scan.errorAt.offset;
        // A construct that ends at or after Expat's error was not taken
        // before it: Expat reports a declaration, then refuses the encoding
        // it names, at the name.
        for (const auto& span : taken) {
            if (span.second <= expat) check(at < span.first || at >= span.second);
        }
        if (scan.errorCode == XML_ERROR_UNDEFINED_ENTITY && expat < input.size() &&
            input[expat] == '<') {
            check(at >= expat);
        } else {
            check(diagnostic.at.line <= scan.errorAt.line);
        }
    }
}

size_t recordsOf(const vesk::LoadedFile& loaded) {
    return loaded.report().packageRecords + loaded.report().evictionRecords;
}

vesk::CheckedFile checked(const std::string& bytes, vesk::FixMode mode) {
    vesk::CheckOptions options;
    options.name = "f";
    options.fix = mode;
    android::base::Result<vesk::CheckedFile> result = vesk::checkProfile(bytes, options);
    // Failing to write the library's copy in TMPDIR is the machine's fault.
    if (!result.ok()) abort();
    return std::move(result.value());
}

// What --fix does to the input, with and without unsafe fixes: the rounds'
// edits make the fixed bytes and change nothing else, no record is lost,
// and fixing the fixed bytes again changes nothing.
void checkFix(const std::string& input, vesk::FixMode mode) {
    const vesk::CheckedFile fixing = checked(input, mode);
    if (!fixing.fix().fixable) return;
    const std::string& fixed = fixing.fix().fixed;
    check(fixing.fix().given == input);
    checkOnlyEditsChanged(input, fixing.fix().edits, fixed);
    check(recordsOf(fixing.fixed()) >= recordsOf(fixing.given()));
    // Fixes of malformed XML come one a round, as Expat stops at the first:
    // a file with more of them than the rounds is left part fixed.
    if (fixing.fix().rounds == vesk::kFixRounds) return;
    const vesk::CheckedFile again = checked(fixed, mode);
    check(again.fix().fixed == fixed);
    check(again.fix().edits.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const vesk::CheckedFile file = checked(input, vesk::FixMode::kNone);
    const vesk::LoadedFile& loaded = file.given();
    const VeskZuvCamProfiles& profiles = *loaded.registry;
    const vesk::Analysis& analysis = *loaded.analysis;
    const vesk::ProfileReport& report = analysis.report;
    check(analysis.join.mismatch.empty());
    check(report.packages == profiles.mPackageProfiles.size());
    check(report.evictions == profiles.mEvictedPackageProfiles.size());
    check(report.packageRecords == recordsOf(profiles.mPackageProfiles));
    check(report.evictionRecords == recordsOf(profiles.mEvictedPackageProfiles));
    for (const vesk::Diagnostic& diagnostic : report.diagnostics) {
        checkPlace(loaded.source(), diagnostic.at);
        for (const vesk::Diagnostic& note : diagnostic.notes) checkPlace(loaded.source(), note.at);
        for (const vesk::Fix& fix : diagnostic.fixes) {
            check(fix.shownWith == vesk::kOwnLine || fix.shownWith < diagnostic.notes.size());
            for (const vesk::FixIt& edit : fix.edits) {
                check(edit.begin <= edit.end && edit.end <= loaded.source().size());
            }
        }
        checkLines(diagnostic);
    }

    // Every name the file holds, asked for as it stands and cut short.
    std::vector<std::string> names;
    for (const vesk::ScannedElement& element : analysis.scan.elements) {
        for (const vesk::ScannedAttribute& attribute : element.attributes) {
            names.push_back(attribute.value);
            names.push_back(attribute.value.substr(0, attribute.value.size() / 2));
        }
    }
    for (const std::string& name : names) {
        for (bool evicted : {false, true}) {
            const size_t none = evicted ? profiles.mEvictedPackageProfiles.size()
                                        : profiles.mPackageProfiles.size();
            if (vesk::answeringSlot(profiles, name, evicted) != none) continue;
            const std::optional<vesk::Diagnostic> why = vesk::whyNotFound(analysis, name, evicted);
            if (!why) continue;
            checkPlace(loaded.source(), why->at);
            check(standsAtAnElement(analysis, why->at));
            checkLines(*why);
        }
    }
    checkMalformedPlace(input, analysis);
    if (loaded.source().readable()) {
        checkFix(input, vesk::FixMode::kSafe);
        checkFix(input, vesk::FixMode::kSafeAndUnsafe);
    }
    return 0;
}
