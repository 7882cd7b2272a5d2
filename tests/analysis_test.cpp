// The analysis on its own: the join refuses a registry that was not loaded
// from the scanned bytes, and the README holds the format and the catalogue
// as the tools print them.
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
#include "rules/Analysis.h"
#include "support/DiagnosticCases.h"
#include "support/Profiles.h"
#include "support/TempDir.h"
#include "text/DiagnosticText.h"
#include "text/Reference.h"

using android::VeskZuvCamProfiles;

namespace {

// The scan comes back by value, so the file is closed on return and nothing refers to it
// afterwards. Failures are recorded with EXPECT because gtest's ASSERT macros can only return from
// a void function; the caller then goes on with whatever the scan holds.
vesk::ProfileScan scanOf(const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> in(fopen(path.c_str(), "re"), fclose);
    vesk::ProfileScan scan;
    std::string error;
    EXPECT_NE(in, nullptr) << path;
    // EXPECT_NE does not stop the function, so this guard keeps a null file out of the scanner.
    if (in != nullptr) {
        EXPECT_TRUE(vesk::scanProfileFile(in.get(), nullptr, &scan, &error)) << error;
    }
    return scan;
}

TEST(Join, ADisagreementIsAFatalErrorNeverARejection) {
    vesk_test::TempDir dir;
    const std::string two =
            dir.write("two.xml", vesk_test::profileDocument(vesk_test::packageElement("com.a") +
                                                            vesk_test::packageElement("com.b")));
    // One element of each kind: its registry has one Package slot against the two in two.xml, and
    // its scan has one EvictedPackage against none in rejected.xml.
    const std::string one =
            dir.write("one.xml", vesk_test::profileDocument(vesk_test::packageElement("com.a") +
                                                            vesk_test::evictedElement("a", "b")));
    // With the name attribute alone the builder returns null, yet the null still takes a slot. The
    // registry therefore has one Package slot and no EvictedPackage slot.
    const std::string rejected =
            dir.write("rejected.xml", vesk_test::profileDocument("<Package name=\"com.a\"/>\n"));
    // Loaded directly, since getInstance keeps a single registry per process from a fixed path.
    // The caller owns the result, and these owners must outlive the raw pointers in the cases.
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
    // The first two cases pair a scan with another file's registry. In the second, both sides
    // count one Package, so only the EvictedPackage counts, 1 against 0, disagree. The last two
    // use one file for both sides, so the slots agree and only the number of warning lines, 0 or 2
    // against 1 rejection, is wrong.
    const std::vector<Case> cases = {
            {two,
             oneLoaded.get(),
             {},
             "2 Package elements were seen, but the library made 1 slots"},
            {one,
             rejectedLoaded.get(),
             {},
             "1 EvictedPackage elements were seen, but the library made 0 slots"},
            {rejected,
             rejectedLoaded.get(),
             {},
             "1 elements were rejected, but the library logged 0 warning lines"},
            {rejected,
             rejectedLoaded.get(),
             {"a", "b"},
             "1 elements were rejected, but the library logged 2 warning lines"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<vesk::Analysis> analysis =
                vesk::analyze(scanOf(c.scanned), *c.loaded, c.warnings);
        EXPECT_EQ(analysis->join.mismatch, c.mismatch);
        // Exactly one diagnostic means the rejected element in the last two cases gets none of its
        // own. It must be an ASSERT because the next line indexes the list.
        ASSERT_EQ(analysis->report.diagnostics.size(), 1u) << c.mismatch;
        const vesk::Diagnostic& fatal = analysis->report.diagnostics[0];
        EXPECT_EQ(fatal.id, vesk::DiagId::analysis_mismatch);
        EXPECT_TRUE(vesk::infoOf(fatal.id).failsDeviceTest);
        EXPECT_EQ(vesk::diagnosticLines(fatal, vesk::Level::kFatal, "f", {})[0],
                  "f:2:1: fatal error: internal error: the analysis and the library disagree: " +
                          c.mismatch);
    }
}

TEST(Reference, TheReadmeHoldsTheTablesTheToolsPrint) {
    std::ifstream in(VESK_README_PATH, std::ios::binary);
    ASSERT_TRUE(in.good()) << VESK_README_PATH;
    const std::string readme((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    const std::string tables = vesk::referenceTables();
    // The leading newline makes the tables start at the beginning of a line.
    EXPECT_NE(readme.find("\n" + tables), std::string::npos)
            << "README.md must hold, as `vesk-camprofiles-check --reference` prints them:\n"
            << tables;
}

// The sample tells its readers the accepted frame-rate ranges, so it must
// list the format's own.
TEST(Reference, TheSampleListsTheFormatsFrameRateRanges) {
    std::ifstream in(VESK_SAMPLE_PATH, std::ios::binary);
    const std::string sample((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    std::string list;
    // The row with an empty name has nothing to list. Names A and B would give a line of four
    // spaces, A, two spaces, B, so order and spacing must match too.
    for (const auto& row : android::profile_format::kFpsRanges) {
        if (row.name[0] != '\0') list += "  " + std::string(row.name);
    }
    EXPECT_NE(sample.find("\n  " + list + "\n"), std::string::npos)
            << "the sample must list:" << list;
}

// The analysis fuzzer starts from the checker's table of cases; its seed
// corpus is kept equal to the table. VESK_WRITE_CORPUS=1 rewrites it.
TEST(Corpus, TheAnalysisFuzzerSeedsAreTheDiagnosticCases) {
    // Only the variable's presence counts, so even an empty value rewrites.
    const bool rewrite = getenv("VESK_WRITE_CORPUS") != nullptr;  // NOLINT(concurrency-mt-unsafe)
    for (const vesk_test::DiagnosticCase& c : vesk_test::diagnosticCases()) {
        // The label doubles as the file name, so labels must differ between cases.
        const std::string path = std::string(VESK_ANALYSIS_CORPUS) + "/" + c.label + ".xml";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read back below.
        if (rewrite) std::ofstream(path, std::ios::binary) << c.content;
        std::ifstream in(path, std::ios::binary);
        const std::string seed((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_EQ(seed, c.content) << path << " differs from its case; run this test with "
                                   << "VESK_WRITE_CORPUS=1 to rewrite the corpus";
    }
}

}  // namespace
