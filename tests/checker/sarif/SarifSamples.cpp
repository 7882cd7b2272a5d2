// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "sarif/SarifSamples.h"

namespace vesk_test {

namespace {

using vesk::DiagId;
using vesk::Diagnostic;

Diagnostic at(DiagId id, unsigned long line, unsigned long column, size_t offset, size_t length,
              std::vector<vesk::DiagArg> args) {
    Diagnostic d{id, {line, column, column, offset}, length, std::move(args), {}, {}};
    return d;
}

vesk::DiagArg number(uint64_t value) {
    return vesk::DiagArg::of(vesk::ArgKind::kNumber, value);
}

// Offsets below are counted in this text.
const char kProfiles[] =
        "<PackageProfiles>\n"                              // 0
        "  <Package name=\"com.a\"/>\n"                    // 18
        "  <Package name=\"com.a\"/>\n"                    // 44
        "  <package name=\"com.b\"></package>\n"           // 70
        "  <Package name=\"com.c\" extra=\"1\"/>\n"        // 105
        "  <Package name=\"com.d\xe2\x80\x8b\"/>\n"        // 141
        "  <Package name=\"caf\xc3\xa9\t[x](1) \\ \"/>\n"  // 170
        "  <Package name=\"two\n"                          // 206
        "lines\"/>\n"                                      // 227
        "</PackageProfiles>\n";                            // 236

std::vector<Diagnostic> profileDiagnostics() {
    std::vector<Diagnostic> list;

    Diagnostic duplicate = at(DiagId::duplicate_name, 3, 18, 61, 5, {"com.a", "name", "Package"});
    duplicate.notes.push_back(
            at(DiagId::note_earlier_name, 2, 18, 35, 5, {"Package", "name", "com.a"}));
    list.push_back(duplicate);

    Diagnostic misnamed = at(DiagId::misnamed_element, 4, 4, 73, 7, {"package", "Package"});
    // Two fixes, both safe: one fix of the result holds both.
    misnamed.fixes = {{{{73, 80, "Package"}}}, {{{96, 103, "Package"}}}};
    list.push_back(misnamed);

    Diagnostic extra = at(DiagId::extra_attribute, 5, 25, 129, 9, {"extra"});
    extra.fixes = {{{{128, 138, ""}}, vesk::Applicability::kUnsafe}};
    list.push_back(extra);

    // A pasted zero-width space, and a note that offers to remove it.
    Diagnostic zeroWidth =
            at(DiagId::name_character, 6, 18, 158, 8, {"name", "com.d\xe2\x80\x8b", "U+200B"});
    Diagnostic lookalike =
            at(DiagId::note_lookalike, 6, 23, 163, 3, {"com.d\xe2\x80\x8b", "U+200B", " "});
    // The error's fix, shown with the note that names the fault; and the
    // note's own suggestion, which no --fix makes.
    zeroWidth.fixes = {{{{163, 166, ""}}, vesk::Applicability::kSafe, 0}};
    lookalike.fixes = {vesk::Fix::displayOnly({vesk::FixIt::replacement(158, 166, "com.d")})};
    zeroWidth.notes.push_back(lookalike);
    list.push_back(zeroWidth);

    // Quotes, a tab, a backslash, brackets that read as a link, and a byte
    // that is no UTF-8, all in a message.
    list.push_back(at(DiagId::name_character, 7, 18, 187, 15,
                      {"name", "caf\xc3\xa9\t[x](1) \\ \"\xff", "U+0009"}));

    // A fault that runs over a line's end.
    list.push_back(at(DiagId::name_character, 8, 18, 223, 9, {"name", "two\nlines", "U+000A"}));

    // A point with no extent, and a lookup note on its own.
    list.push_back(at(DiagId::malformed_xml, 10, 19, 254, 0, {"junk after document element"}));
    list.push_back(at(DiagId::note_lookup_misnamed, 4, 4, 73, 7,
                      {number(0), "com.b", "package", "name", "Package"}));
    // A fault that takes its line's end.
    list.push_back(at(DiagId::extra_attribute, 9, 1, 227, 9, {"lines"}));
    // After a two-byte character, where a column of bytes would be one more.
    Diagnostic afterAccent = at(DiagId::extra_attribute, 7, 23, 193, 3, {"[x]"});
    afterAccent.at.byteColumn = 24;
    // A safe and an unsafe fix of one diagnostic, given out of file order.
    afterAccent.fixes = {{{{195, 196, ""}}, vesk::Applicability::kUnsafe},
                         {{{193, 194, ""}}, vesk::Applicability::kSafe}};
    list.push_back(afterAccent);
    return list;
}

}  // namespace

const std::vector<SarifSample>& sarifSamples() {
    static const std::vector<SarifSample> kSamples = {
            {"/src/device/profiles.xml", kProfiles, true, profileDiagnostics()},
            // Latin-1 bytes: the analysis knows lines and columns, not offsets.
            {"/src/device/saved as/\xc3\xbc latin1:1.xml",
             "<Package name=\"caf\xe9\"/>\n",
             false,
             {at(DiagId::name_character, 1, 15, vesk::kNoOffset, 0,
                 {"name", "caf\xe9", "U+00E9"})}},
            {"/vendor/etc/clean.xml", "<PackageProfiles/>\n", true, {}},
    };
    return kSamples;
}

vesk::SarifRun sampleRun() {
    vesk::SarifRun run;
    run.tool = {"vesk-camprofiles-check", "1.0.0", "1.0.0",
                "file:///usr/share/doc/VeskCamProfiles/README.md"};
    run.root = "/src/device";
    run.category = "vesk-camprofiles-check/";
    run.exitCode = 1;
    return run;
}

std::string sampleLog(const std::vector<SarifSample>& samples,
                      const vesk::DiagnosticOptions& options) {
    std::vector<vesk::SourceBuffer> sources;
    std::vector<std::vector<Diagnostic>> diagnostics;
    for (const SarifSample& sample : samples) {
        sources.emplace_back(sample.bytes, sample.readable ? vesk::TextEncoding::kUtf8
                                                           : vesk::TextEncoding::kOther);
        diagnostics.push_back(sample.diagnostics);
        options.applyTo(&diagnostics.back());
    }
    std::vector<vesk::SarifFile> files;
    for (size_t i = 0; i < samples.size(); i++) {
        files.push_back({samples[i].path, &sources[i], &diagnostics[i]});
    }
    return vesk::sarifLog(sampleRun(), files);
}

}  // namespace vesk_test
