// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The analysis on its own: the join refuses a registry that was not loaded
// from the scanned bytes, and the profile file's page holds the format and
// the catalogue as the tools print them.
#include <VeskZuvCamProfiles.h>

#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProfileFormat.h"
#include "check/Check.h"
#include "rules/Analysis.h"
#include "support/DiagnosticCases.h"
#include "support/Profiles.h"
#include "support/TempDir.h"
#include "text/DiagnosticText.h"
#include "text/Reference.h"

using android::VeskZuvCamProfiles;

namespace {

vesk::ProfileScan scanOf(const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> in(fopen(path.c_str(), "re"), fclose);
    EXPECT_NE(in, nullptr) << path;
    if (in == nullptr) return {};
    android::base::Result<vesk::ProfileScan> scan = vesk::scanProfileFile(in.get(), nullptr);
    EXPECT_TRUE(scan.ok()) << scan.error();
    return scan.ok() ? std::move(scan.value()) : vesk::ProfileScan();
}

TEST(Join, ADisagreementIsAFatalErrorNeverARejection) {
    vesk_test::TempDir dir;
    const std::string two =
            dir.write("two.xml", vesk_test::profileDocument(vesk_test::packageElement("com.a") +
                                                            vesk_test::packageElement("com.b")));
    const std::string one =
            dir.write("one.xml", vesk_test::profileDocument(vesk_test::packageElement("com.a") +
                                                            vesk_test::evictedElement("a", "b")));
    const std::string rejected =
            dir.write("rejected.xml", vesk_test::profileDocument("<Package name=\"com.a\"/>\n"));
    std::unique_ptr<VeskZuvCamProfiles> oneLoaded(
            VeskZuvCamProfiles::createInstanceFromXmlFile(one.c_str()));
    std::unique_ptr<VeskZuvCamProfiles> rejectedLoaded(
            VeskZuvCamProfiles::createInstanceFromXmlFile(rejected.c_str()));
    ASSERT_NE(oneLoaded, nullptr);
    ASSERT_NE(rejectedLoaded, nullptr);

    struct Case {
        std::string scanned;
        const VeskZuvCamProfiles* loaded;
        std::vector<std::string> warnings;
        std::string mismatch;
    };
    const std::vector<Case> cases = {
            {two, oneLoaded.get(), {}, "2 Package elements were seen, but the library made 1 slot"},
            {one,
             rejectedLoaded.get(),
             {},
             "1 EvictedPackage element was seen, but the library made 0 slots"},
            {rejected,
             rejectedLoaded.get(),
             {},
             "1 element was rejected, but the library logged 0 warning lines"},
            {rejected,
             rejectedLoaded.get(),
             {"a", "b"},
             "1 element was rejected, but the library logged 2 warning lines"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<vesk::Analysis> analysis =
                vesk::analyze(scanOf(c.scanned), *c.loaded, c.warnings);
        EXPECT_EQ(analysis->join.mismatch, c.mismatch);
        ASSERT_EQ(analysis->report.diagnostics.size(), 1u) << c.mismatch;
        vesk::DiagnosticOptions().applyTo(&analysis->report.diagnostics);
        const vesk::Diagnostic& fatal = analysis->report.diagnostics[0];
        EXPECT_EQ(fatal.id, vesk::DiagId::analysis_mismatch);
        EXPECT_EQ(fatal.level, vesk::Level::kFatal);
        EXPECT_EQ(vesk::exitStatusOf(analysis->report.diagnostics), 2);
        EXPECT_EQ(vesk::diagnosticLines(fatal, "f", {})[0],
                  "f:2:1: fatal error: internal error: the analysis and the library disagree: " +
                          c.mismatch + " [analysis-mismatch]");
    }
}

TEST(Reference, TheProfileFilePageHoldsTheTablesTheToolsPrint) {
    std::ifstream in(VESK_PROFILE_FILE_PAGE, std::ios::binary);
    ASSERT_TRUE(in.good()) << VESK_PROFILE_FILE_PAGE;
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string tables = vesk::referenceTables();
    EXPECT_NE(page.find("\n" + tables), std::string::npos)
            << "docs/profile-file.md must hold, as `vesk-camprofiles-check --reference` prints "
               "them:\n"
            << tables;
}

// The sample tells its readers the accepted frame-rate ranges, so it must
// list the format's own.
TEST(Reference, TheSampleListsTheFormatsFrameRateRanges) {
    std::ifstream in(VESK_SAMPLE_PATH, std::ios::binary);
    const std::string sample((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    std::string list;
    for (const auto& row : android::profile_format::kFpsRanges) {
        if (row.name[0] != '\0') list += "  " + std::string(row.name);
    }
    EXPECT_NE(sample.find("\n  " + list + "\n"), std::string::npos)
            << "the sample must list:" << list;
}

// A byte-order mark takes no column, whatever the encoding: where the bytes
// are no UTF-8 and Expat counts the places, it counts the mark on line 1,
// and that is taken off.
TEST(Scan, AByteOrderMarkTakesNoColumnInAnyEncoding) {
    const std::string body = "<CamProfiles><Package name=\"a\"/></CamProfiles>\n";
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body;
    auto utf16 = [](const std::string& text) {
        std::string bytes;
        for (char c : text) bytes += std::string{c, '\0'};
        return bytes;
    };
    struct {
        const char* label;
        std::string bytes;
        unsigned long column;
    } const kCases[] = {
            {"UTF-8", "\xef\xbb\xbf" + body, 14},
            {"UTF-16, little-endian", "\xff\xfe" + utf16(body), 14},
            {"UTF-16 without a mark", utf16(body), 14},
            {"ISO-8859-1 after UTF-8's mark", "\xef\xbb\xbf" + latin1, 57},
            {"ISO-8859-1", latin1, 57},
    };
    vesk_test::TempDir dir;
    for (const auto& c : kCases) {
        const vesk::ProfileScan scan = scanOf(dir.write("file.xml", c.bytes));
        ASSERT_EQ(scan.elements.size(), 1u) << c.label;
        EXPECT_EQ(scan.elements[0].at.line, 1u) << c.label;
        EXPECT_EQ(scan.elements[0].at.column, c.column) << c.label;
    }
}

// A registry loaded from bytes of two elements, whatever the check reads.
android::VeskZuvCamProfiles* loadTwoPackages(const char* /*path*/) {
    vesk_test::TempDir dir;
    const std::string two =
            dir.write("two.xml", vesk_test::profileDocument(vesk_test::packageElement("com.a") +
                                                            vesk_test::packageElement("com.b")));
    return VeskZuvCamProfiles::createInstanceFromXmlFile(two.c_str());
}

// Through the one way in, a disagreement between what the check read and
// what the library built is the one fatal error, and exit status 2.
TEST(Check, ADisagreementWithTheLibraryExitsTwo) {
    vesk::CheckOptions options;
    options.name = "one.xml";
    options.loadInstead = loadTwoPackages;
    const std::string one = vesk_test::profileDocument(vesk_test::packageElement("com.a"));
    android::base::Result<vesk::CheckedFile> checked = vesk::checkProfile(one, options);
    ASSERT_TRUE(checked.ok()) << checked.error();
    const std::vector<vesk::Diagnostic>& diagnostics = checked->given().diagnostics();
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].level, vesk::Level::kFatal);
    EXPECT_EQ(vesk::messageOf(diagnostics[0]),
              "internal error: the analysis and the library disagree: 1 Package element was "
              "seen, but the library made 2 slots");
    EXPECT_EQ(vesk::exitStatusOf(diagnostics), 2);

    // Loaded by the library itself, the same bytes agree.
    options.loadInstead = nullptr;
    checked = vesk::checkProfile(one, options);
    ASSERT_TRUE(checked.ok()) << checked.error();
    EXPECT_EQ(checked->given().report().packageRecords, 1u);
    EXPECT_EQ(vesk::exitStatusOf(checked->given().diagnostics()), 0);
}

// Every row of the catalogue takes the arguments its format names: each
// one in some place, none that it does not take, a %select or %plural only
// of a number; and formatted with arguments of its kinds, it leaves no '%'
// unread.
TEST(Catalogue, EveryRowsFormatTakesTheArgumentsItsRowNames) {
    auto sampleArgs = [](const vesk::ArgSignature& signature) {
        std::vector<vesk::DiagArg> args;
        for (size_t i = 0; i < signature.count; i++) {
            const vesk::ArgKind kind = signature.kinds[i];
            if (kind == vesk::ArgKind::kText) {
                args.emplace_back("t" + std::to_string(i));
            } else if (kind == vesk::ArgKind::kList) {
                args.push_back(vesk::DiagArg::of(std::vector<std::string>{"a", "b"}));
            } else {
                args.push_back(vesk::DiagArg::of(kind, 1));
            }
        }
        return args;
    };
    size_t rows = 0;
    for (vesk::DiagId id : vesk::allDiagnostics()) {
        const vesk::DiagInfo& info = vesk::infoOf(id);
        const android::base::Result<void> fits = vesk::formatFits(info.format, info.signature);
        EXPECT_TRUE(fits.ok()) << info.id << ": " << fits.error();
        const std::string text = vesk::formatWith(info.format, sampleArgs(info.signature));
        EXPECT_FALSE(text.empty()) << info.id;
        EXPECT_EQ(text.find('%'), std::string::npos) << info.id << ": " << text;
        rows++;
    }
    for (vesk::TextId id : vesk::allTexts()) {
        const vesk::TextInfo& info = vesk::infoOf(id);
        const android::base::Result<void> fits = vesk::formatFits(info.format, info.signature);
        EXPECT_TRUE(fits.ok()) << info.id << ": " << fits.error();
        EXPECT_EQ(vesk::formatWith(info.format, sampleArgs(info.signature)).find('%'),
                  std::string::npos)
                << info.id;
        rows++;
    }
    EXPECT_GT(rows, 40u);

    // The walk itself catches a row whose arguments and format disagree.
    const vesk::ArgSignature two{2, {vesk::ArgKind::kText, vesk::ArgKind::kText}};
    const vesk::ArgSignature number{1, {vesk::ArgKind::kNumber}};
    const vesk::ArgSignature text{1, {vesk::ArgKind::kText}};
    EXPECT_EQ(vesk::formatFits("only %0", two).error().message(),
              "argument 1 is in no place of the format");
    EXPECT_EQ(vesk::formatFits("%0 and %1", text).error().message(),
              "%1 names an argument the row does not take");
    EXPECT_FALSE(vesk::formatFits("%plural{a|b}0", text).ok());
    EXPECT_FALSE(vesk::formatFits("%plural{a}0", number).ok());
    EXPECT_FALSE(vesk::formatFits("100% sure %0", text).ok());
    EXPECT_TRUE(vesk::formatFits("%0 %plural{slot|slots}0", number).ok());

    // The texts a plural decides.
    EXPECT_EQ(vesk::textOf<vesk::TextId::mismatch_warnings>(1, 2),
              "1 element was rejected, but the library logged 2 warning lines");
    EXPECT_EQ(vesk::textOf<vesk::TextId::mismatch_warnings>(2, 1),
              "2 elements were rejected, but the library logged 1 warning line");
    // The positions of a wrong attribute that its note names in words.
    const vesk::DiagInfo& wrong = vesk::infoOf(vesk::DiagId::note_wrong_attribute);
    for (size_t position = 0; position < android::profile_format::kPackageAttributeCount;
         position++) {
        EXPECT_EQ(vesk::formatWith(wrong.format,
                                   {vesk::DiagArg::of(vesk::ArgKind::kNumber, position), "a", "b"})
                          .find("the  attribute"),
                  std::string::npos)
                << position;
    }
}

// -Wall is every warning, as the help says, and -Wextra holds -Wall; a group
// holds only warnings and takes no diagnostic's name, so that -WID names
// one thing.
TEST(Catalogue, GroupsHoldWarningsAndAllHoldsEveryOne) {
    std::vector<vesk::DiagId> warnings;
    for (vesk::DiagId id : vesk::allDiagnostics()) {
        if (vesk::infoOf(id).level == vesk::Level::kWarning) warnings.push_back(id);
    }
    ASSERT_NE(vesk::groupNamed("all"), nullptr);
    ASSERT_NE(vesk::groupNamed("extra"), nullptr);
    EXPECT_EQ(vesk::groupNamed("all")->warnings, warnings);
    EXPECT_EQ(vesk::groupNamed("extra")->warnings, warnings);
    for (const vesk::DiagGroup& group : vesk::allGroups()) {
        EXPECT_FALSE(vesk::diagnosticNamed(group.name).has_value()) << group.name;
        EXPECT_FALSE(group.warnings.empty()) << group.name;
        for (vesk::DiagId id : group.warnings) {
            EXPECT_EQ(vesk::infoOf(id).level, vesk::Level::kWarning)
                    << group.name << " holds " << vesk::flagOf(id);
        }
    }
    EXPECT_EQ(vesk::diagnosticNamed("size_list"), vesk::DiagId::size_list);
    EXPECT_EQ(vesk::diagnosticNamed("size-list"), vesk::DiagId::size_list);
}

// Each bit of a mapping stands apart: -Wno-error=ID neither turns ID on nor
// keeps -Werror from the others, and -Werror=ID, turning it on, leaves
// -Wno-error=ID's bit as it was, for -Werror to meet later.
TEST(Catalogue, AMappingsBitsStandApart) {
    vesk::DiagnosticOptions options;
    options.ignore(vesk::DiagId::size_list);
    options.exemptFromErrors(vesk::DiagId::size_list);
    options.promoteAllWarnings();
    EXPECT_EQ(options.levelOf(vesk::DiagId::size_list), vesk::Level::kIgnored);
    EXPECT_EQ(options.levelOf(vesk::DiagId::self_pairing), vesk::Level::kError);
    options.enable(vesk::DiagId::size_list);
    EXPECT_EQ(options.levelOf(vesk::DiagId::size_list), vesk::Level::kWarning);
    const vesk::DiagnosticMapping& mapping = options.mappingOf(vesk::DiagId::size_list);
    EXPECT_TRUE(mapping.enabled);
    EXPECT_TRUE(mapping.noWarningAsError);
    EXPECT_EQ(mapping.severity, vesk::Level::kWarning);
    // An error keeps its level whatever is asked of it.
    options.ignore(vesk::DiagId::duplicate_name);
    EXPECT_EQ(options.levelOf(vesk::DiagId::duplicate_name), vesk::Level::kError);
}

// The analysis fuzzer starts from the checker's table of cases; its seed
// corpus is kept equal to the table. VESK_WRITE_CORPUS=1 rewrites it.
TEST(Corpus, TheAnalysisFuzzerSeedsAreTheDiagnosticCases) {
    const bool rewrite = getenv("VESK_WRITE_CORPUS") != nullptr;  // NOLINT(concurrency-mt-unsafe)
    for (const vesk_test::DiagnosticCase& c : vesk_test::diagnosticCases()) {
        const std::string path = std::string(VESK_ANALYSIS_CORPUS) + "/" + c.label + ".xml";
        if (rewrite) std::ofstream(path, std::ios::binary) << c.content;
        std::ifstream in(path, std::ios::binary);
        const std::string seed((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_EQ(seed, c.content) << path << " differs from its case; run this test with "
                                   << "VESK_WRITE_CORPUS=1 to rewrite the corpus";
    }
}

}  // namespace
