// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The checker's fix-its end to end: each kind as clang's parseable line, the
// bytes --fix writes, what the re-check still says, and a second --fix that
// changes nothing; where no fix is plain, none is offered.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "FixCases.h"
#include "sarif/StrictJson.h"
#include "support/Run.h"
#include "support/TempDir.h"
#include "support/Tools.h"

namespace {

using vesk_test::FixCase;
using vesk_test::kSizes;
std::string file(const std::string& body) {
    return vesk_test::fixCaseFile(body);
}

using ToolRun = vesk_test::ProgramRun;

ToolRun check(std::vector<std::string> args, const std::string& stdinFile = "") {
    args.insert(args.begin(), {"-q", "--no-source"});
    return vesk_test::runProgram(VESK_CHECKER_PATH, args, stdinFile);
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The table of each kind of fix, and of where none is plain.
std::vector<FixCase> fixCases() {
    const std::string sizes = kSizes;
    return {
            {"misspelt_attribute",
             file("<Package name=\"a\" supportedPreveiwSizes=\"\"" + sizes + " fpsRange=\"\"/>\n"),
             {"{2:19-2:40}:\"supportedPreviewSizes\""},
             file("<Package name=\"a\" supportedPreviewSizes=\"\"" + sizes + " fpsRange=\"\"/>\n"),
             0},
            {"attribute_in_another_case",
             file("<EvictedPackage comingname=\"a\" stillName=\"b\"/>\n"),
             {"{2:32-2:41}:\"stillname\""},
             file("<EvictedPackage comingname=\"a\" stillname=\"b\"/>\n"),
             0},
            // Start tag and end tag alike.
            {"element_in_another_case",
             file("<package name=\"a\" supportedPreviewSizes=\"\"" + sizes +
                  " fpsRange=\"\">"
                  "</package>\n"),
             {"{2:2-2:9}:\"Package\"", "{2:106-2:113}:\"Package\""},
             file("<Package name=\"a\" supportedPreviewSizes=\"\"" + sizes +
                  " fpsRange=\"\">"
                  "</Package>\n"),
             0},
            {"plural_element_for_one_app",
             file("<Packages name=\"a\" supportedPreviewSizes=\"\"" + sizes + " fpsRange=\"\"/>\n"),
             {"{2:2-2:10}:\"Package\""},
             file("<Package name=\"a\" supportedPreviewSizes=\"\"" + sizes + " fpsRange=\"\"/>\n"),
             0},
            // Named by its attributes alone, not by a slip of its name: a guess.
            {"element_named_for_the_record",
             file("<EvictedPackageProfiles comingname=\"a\" stillname=\"b\"/>\n"),
             {"{2:2-2:24}:\"EvictedPackage\""},
             file("<EvictedPackage comingname=\"a\" stillname=\"b\"/>\n"),
             0,
             1},
            // Each text moves whole, its quotes and entities as written; the
            // blanks between them, a line break among them, stay.
            {"attributes_in_another_order",
             file("<Package fpsRange='5,30' name=\"a\"\n  supportedPreviewSizes=\"1x1&#44;2x2\"" +
                  sizes + "/>\n"),
             {"{2:10-3:86}:\"name=\\\"a\\\" supportedPreviewSizes=\\\"1x1&#44;2x2\\\"\\n  "
              "supportedVideoSizes=\\\"\\\" supportedPictureSizes=\\\"\\\" fpsRange='5,30'\""},
             file("<Package name=\"a\" supportedPreviewSizes=\"1x1&#44;2x2\"\n  "
                  "supportedVideoSizes=\"\" supportedPictureSizes=\"\" fpsRange='5,30'/>\n"),
             0},
            // A blank, a no-break space and a zero-width space pasted at the
            // ends of names.
            {"pasted_blanks_around_names",
             file("<EvictedPackage comingname=\" a\" stillname=\"\xc2\xa0"
                  "b\xe2\x80\x8b\"/>\n"),
             {"{2:29-2:31}:\"a\"", "{2:44-2:50}:\"b\""},
             file("<EvictedPackage comingname=\"a\" stillname=\"b\"/>\n"),
             0},
            {"blanks_after_commas",
             file("<Package name=\"a\" supportedPreviewSizes=\"1x1, 2x2,  3x3\"" + sizes +
                  " fpsRange=\"\"/>\n"),
             {"{2:42-2:56}:\"1x1,2x2,3x3\""},
             file("<Package name=\"a\" supportedPreviewSizes=\"1x1,2x2,3x3\"" + sizes +
                  " fpsRange=\"\"/>\n"),
             0},
            // Before a comma and at either end, as after one; a blank inside a
            // size is no plain slip, and its list gets no fix.
            {"blanks_around_sizes",
             file("<Package name=\"a\" supportedPreviewSizes=\" 1x1 , 2x2\t,3x3 \"" + sizes +
                  " fpsRange=\"\"/>\n<Package name=\"b\" supportedPreviewSizes=\"1x1,2 x2\"" +
                  sizes + " fpsRange=\"\"/>\n"),
             {"{2:42-2:58}:\"1x1,2x2,3x3\""},
             file("<Package name=\"a\" supportedPreviewSizes=\"1x1,2x2,3x3\"" + sizes +
                  " fpsRange=\"\"/>\n<Package name=\"b\" supportedPreviewSizes=\"1x1,2 x2\"" +
                  sizes + " fpsRange=\"\"/>\n"),
             0},
            // A no-break space or a zero-width one pasted after a comma.
            {"pasted_spaces_after_commas",
             file("<Package name=\"a\" supportedPreviewSizes=\"1x1,\xc2\xa0"
                  "2x2,\xe2\x80\x8b"
                  "3x3\"" +
                  sizes + " fpsRange=\"\"/>\n"),
             {"{2:42-2:58}:\"1x1,2x2,3x3\""},
             file("<Package name=\"a\" supportedPreviewSizes=\"1x1,2x2,3x3\"" + sizes +
                  " fpsRange=\"\"/>\n"),
             0},
            // "30,5" may as well have meant "5,20": a guess.
            {"frame_rates_larger_first",
             file("<Package name=\"a\" supportedPreviewSizes=\"\"" + sizes +
                  " fpsRange=\"30,5\"/>\n"),
             {"{2:102-2:106}:\"5,30\""},
             file("<Package name=\"a\" supportedPreviewSizes=\"\"" + sizes +
                  " fpsRange=\"5,30\"/>\n"),
             0,
             1},
            // Two slips from a ten-letter name are still a slip.
            {"attribute_two_slips_from_its_name",
             file("<EvictedPackage comingnm=\"a\" stillname=\"b\"/>\n"),
             {"{2:17-2:25}:\"comingname\""},
             file("<EvictedPackage comingname=\"a\" stillname=\"b\"/>\n"),
             0},
            {"blanks_in_a_frame_rate_range",
             file("<Package name=\"a\" supportedPreviewSizes=\"\"" + sizes +
                  " fpsRange=\"5, 30\"/>\n"),
             {"{2:102-2:107}:\"5,30\""},
             file("<Package name=\"a\" supportedPreviewSizes=\"\"" + sizes +
                  " fpsRange=\"5,30\"/>\n"),
             0},
            // Malformed XML whose meaning is plain: the quotes a word
            // processor puts around a value, a closing quote typed curly,
            // blank lines before the declaration.
            {"curly_quotes_around_a_value",
             file("<Package name=\"a\" supportedPreviewSizes=\"\"" + sizes +
                  " fpsRange=\xe2\x80\x9c"
                  "5,30\xe2\x80\x9d/>\n"),
             {"{2:101-2:104}:\"\\\"\"", "{2:108-2:111}:\"\\\"\""},
             file("<Package name=\"a\" supportedPreviewSizes=\"\"" + sizes +
                  " fpsRange=\"5,30\"/>\n"),
             0},
            {"closing_quote_typed_curly",
             file("<EvictedPackage comingname=\"a\xe2\x80\x9d stillname=\"b\"/>\n"),
             {"{2:30-2:33}:\"\\\"\""},
             file("<EvictedPackage comingname=\"a\" stillname=\"b\"/>\n"),
             0},
            // Each fix brings out the next fault, which the next round
            // mends: Expat stops at the first of them.
            {"one_fix_brings_out_the_next",
             "\n\n<?xml version=\"1.0\"?>\n" + file("<EvictedPackage comingname=\xe2\x80\x9c"
                                                    "a\xe2\x80\x9d stillName=\xe2\x80\x98"
                                                    "b\xe2\x80\x99/>\n"),
             {"{1:1-3:1}:\"\""},
             "<?xml version=\"1.0\"?>\n" +
                     file("<EvictedPackage comingname=\"a\" stillname=\"b\"/>\n"),
             0},
            // Every fault of a rejected element is named and mended in one
            // run, the diff included: names first, then what they uncover.
            {"every_fault_of_a_rejected_element",
             file("<Package Name=\"a.b\xc2\xa0\" supportedPreveiwSizes=\"1x1, 2x2\"" + sizes +
                  " fpsRange=\"30,5\"/>\n"),
             {"{2:10-2:14}:\"name\"", "{2:23-2:44}:\"supportedPreviewSizes\"",
              "{2:114-2:118}:\"5,30\"", "{2:16-2:21}:\"a.b\"", "{2:46-2:54}:\"1x1,2x2\""},
             file("<Package name=\"a.b\" supportedPreviewSizes=\"1x1,2x2\"" + sizes +
                  " fpsRange=\"5,30\"/>\n"),
             0,
             1,
             file("<Package name=\"a.b\" supportedPreviewSizes=\"1x1,2x2\"" + sizes +
                  " fpsRange=\"30,5\"/>\n")},
            // Nothing is plain here: an unknown range, a name taken twice,
            // a name too long, malformed XML.
            // Renamed, these would still be rejected: their attributes are
            // not yet those of the element meant, or the name and the
            // attributes point at different elements.
            {"no_rename_that_would_not_load",
             file("<package name=\"a\"/>\n"
                  "<EvictPackage name=\"b\" supportedPreviewSizes=\"\"" +
                  sizes +
                  " fpsRange=\"\"/>\n"
                  "<v:EvictedPackage xmlns:v=\"urn:x\" comingname=\"c\" stillname=\"d\"/>\n"),
             {},
             "",
             1},
            // The misspelt name is also written right further on: renamed,
            // the element would hold one attribute twice, which is
            // malformed XML (found by the analysis fuzzer).
            {"no_rename_to_a_name_the_element_has",
             file("<Package name=\"a\" supportedPreviewSizes=\"\" supportedVideoSizes=\"\""
                  " supporptedPictureSizes=\"\" supportedPictureSizes=\"\"/>\n"
                  "<Package name=\"b\" supportedPreviewSizes=\"\"" +
                  sizes + " fpsRange=\"\"/>\n"),
             {},
             "",
             1},
            // 31,5 the other way round is no accepted range either.
            {"no_fix_for_a_range_no_order_makes_accepted",
             file("<Package name=\"a\" supportedPreviewSizes=\"\"" + sizes +
                  " fpsRange=\"31,5\"/>\n"),
             {},
             "",
             1},
            {"no_fix_where_the_meaning_is_not_plain",
             file("<Package name=\"a\" supportedPreviewSizes=\"\"" + sizes +
                  " fpsRange=\"60,60\"/>\n"
                  "<EvictedPackage comingname=\"a\" stillname=\"b\"/>\n"
                  "<EvictedPackage comingname=\"a\" stillname=\"c\"/>\n"
                  "<EvictedPackage comingname=\"" +
                  std::string(130, 'x') +
                  "\" stillname=\"d\"/>\n"
                  "<Other a=\"R&D\"/>\n"),
             {},
             "",
             1},
    };
}

class FixTable : public ::testing::TestWithParam<FixCase> {};

TEST_P(FixTable, OffersMakesAndKeepsEachFix) {
    const FixCase& c = GetParam();
    vesk_test::TempDir dir;
    const std::string path = dir.write("profiles.xml", c.content);

    ToolRun listed = check({"-fdiagnostics-parseable-fixits", path});
    std::vector<std::string> fixits;
    const std::string prefix = "fix-it:\"" + path + "\":";
    for (size_t at = 0; (at = listed.err.find(prefix, at)) != std::string::npos;) {
        size_t end = listed.err.find('\n', at);
        fixits.push_back(listed.err.substr(at + prefix.size(), end - at - prefix.size()));
        at = end;
    }
    EXPECT_EQ(fixits, c.fixits) << listed.err;

    // The diff is what --fix writes, every round of it.
    const std::string expected = c.fixits.empty() ? c.content : c.fixed;
    ToolRun diff = vesk_test::runProgram(VESK_CHECKER_PATH,
                                         {"-q", "--fix-diff", "--unsafe-fixes", "profiles.xml"}, "",
                                         dir.path());
    const std::string copy = dir.write("copy/profiles.xml", c.content);
    const std::string patchFile = dir.write("fix.diff", diff.out);
    const std::string apply = "cd '" + dir.path() + "/copy' && patch -s -p1 -i '" + patchFile + "'";
    if (!diff.out.empty()) {
        // NOLINTNEXTLINE(cert-env33-c,concurrency-mt-unsafe): patch, from the test's one thread
        EXPECT_EQ(std::system(apply.c_str()), 0) << diff.out;
    }
    EXPECT_EQ(slurp(copy), expected) << diff.out;

    // --fix alone makes the safe ones and says what it left.
    const std::string safeOnly = c.unsafe == 0        ? expected
                                 : c.safeOnly.empty() ? c.content
                                                      : c.safeOnly;
    ToolRun safe = check({"--fix", path});
    EXPECT_EQ(slurp(path), safeOnly);
    const std::string left = "vesk-camprofiles-check: " + path +
                             ": 1 unsafe fix is left as it "
                             "is; --unsafe-fixes makes it\n";
    EXPECT_EQ(safe.err.find(left) != std::string::npos, c.unsafe == 1) << safe.err;
    if (c.unsafe > 0) {
        EXPECT_EQ(safe.status, 1) << safe.err;
    }

    ToolRun fixed = check({"--fix", "--unsafe-fixes", path});
    EXPECT_EQ(slurp(path), expected);
    EXPECT_EQ(fixed.status, c.recheck) << fixed.err;
    EXPECT_EQ(fixed.err.find("unsafe fix"), std::string::npos) << fixed.err;
    EXPECT_EQ(check({path}).status, c.recheck);

    ToolRun again = check({"--fix", "--unsafe-fixes", path});
    EXPECT_EQ(slurp(path), expected) << "a second --fix changed the file";
    EXPECT_EQ(check({"--fix-diff", "--unsafe-fixes", path}).out, "")
            << "fixed, the file still has fix-its";
}

std::vector<FixCase> allFixCases() {
    std::vector<FixCase> cases = fixCases();
    for (FixCase& c : vesk_test::trialFixCases()) cases.push_back(std::move(c));
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, FixTable, ::testing::ValuesIn(allFixCases()),
                         [](const ::testing::TestParamInfo<FixCase>& info) {
                             return info.param.label;
                         });

// Everything outside the edits stays: the byte-order mark, CR LF, a
// comment, the indentation, a file that ends without a line break. The diff
// is what --fix does, as patch reads it.
TEST(Fix, KeepsEveryOtherByteAndTheDiffSaysTheSame) {
    vesk_test::TempDir dir;
    const std::string content =
            "\xef\xbb\xbf<CamProfiles>\r\n\t<!-- keep -->\r\n"
            "\t<EvictedPackage comingname=\"a\" stillName=\"b\"/>\r\n</CamProfiles>";
    const std::string fixed =
            "\xef\xbb\xbf<CamProfiles>\r\n\t<!-- keep -->\r\n"
            "\t<EvictedPackage comingname=\"a\" stillname=\"b\"/>\r\n</CamProfiles>";
    const std::string path = dir.write("profiles.xml", content);
    const std::string copy = dir.write("copy/profiles.xml", content);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);

    ToolRun diffRun = vesk_test::runProgram(VESK_CHECKER_PATH, {"-q", "--fix-diff", "profiles.xml"},
                                            "", dir.path());
    EXPECT_EQ(diffRun.status, 1);
    EXPECT_EQ(slurp(path), content) << "--fix-diff changed the file";
    const std::string patchFile = dir.write("fix.diff", diffRun.out);
    // patch is the build machine's, never the emulated guest's. The paths
    // are the test's own, without a quote in them.
    const std::string apply = "cd '" + dir.path() + "/copy' && patch -s -p1 -i '" + patchFile + "'";
    // NOLINTNEXTLINE(cert-env33-c,concurrency-mt-unsafe): patch, from the test's one thread
    EXPECT_EQ(std::system(apply.c_str()), 0) << diffRun.out;

    ToolRun run = check({"--fix", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(slurp(path), fixed);
    EXPECT_EQ(slurp(copy), fixed);
    struct stat after = {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 0777, 0640u);
}

// A file that --fix has nothing to change in is not written at all: a
// build that watches it, or a second hard link, sees no change.
TEST(Fix, LeavesAFileWithNothingToFixUntouched) {
    vesk_test::TempDir dir;
    for (const std::string& content :
         {file("<EvictedPackage comingname=\"a\" stillname=\"b\"/>\n"),
          file("<EvictedPackage comingname=\"a\" stillname=\"a\"/>\n<Other x=\"R&D\"/>\n")}) {
        const std::string path = dir.write("profiles.xml", content);
        const struct timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), past, 0), 0);
        struct stat before = {};
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        check({"--fix", path});
        struct stat after = {};
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << content;
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec) << content;
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << content;
        EXPECT_EQ(slurp(path), content);
    }
}

// The README's file of mistakes, fixed, is the file the README's diff shows;
// what is left is what no fix can mend: an unknown frame-rate range, a name
// taken twice, a pairing with itself.
TEST(Fix, MendsTheReadmesExampleAndLeavesWhatIsNotPlain) {
    vesk_test::TempDir dir;
    const std::string path = dir.write("mistakes.xml", slurp(VESK_MISTAKES_PATH));
    // Without --unsafe-fixes, the range written larger number first stays,
    // and --fix says so.
    ToolRun safe = check({"--fix", path});
    EXPECT_EQ(safe.status, 1);
    EXPECT_NE(safe.err.find(path +
                            ":22:14: error: rejected Package: [createPackageProfiles] "
                            "unknown Package fpsRange[30,5] is not support [rejected-element]\n"),
              std::string::npos)
            << safe.err;
    // What it changed, named as ruff --fix names it, after what is left.
    const std::string said = "Fixed 6 problems in " + path +
                             ":\n"
                             "    3 \u00d7 rejected-element\n"
                             "    1 \u00d7 misnamed-element\n"
                             "    1 \u00d7 name-character\n"
                             "    1 \u00d7 size-list\n"
                             "vesk-camprofiles-check: " +
                             path + ": 1 unsafe fix is left as it is; --unsafe-fixes makes it\n";
    ASSERT_GE(safe.err.size(), said.size());
    EXPECT_EQ(safe.err.substr(safe.err.size() - said.size()), said);
    ToolRun run = check({"--fix", "--unsafe-fixes", path});
    EXPECT_EQ(slurp(path), slurp(VESK_MISTAKES_FIXED_PATH));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              path + ": 8 Package elements, 7 records; 2 EvictedPackage elements, 2 records\n");
    EXPECT_EQ(run.err,
              path +
                      ":30:70: error: rejected Package: [createPackageProfiles] unknown Package "
                      "fpsRange[60,60] is not support [rejected-element]\n" +
                      path +
                      ":30:70: note: fpsRange must be empty or one of 10,10 15,15 5,20 "
                      "15,20 20,20 24,24 5,30 30,30, not '60,60' [note-fps-range]\n" +
                      path +
                      ":31:14: error: 'com.example.social' is already the name of an "
                      "earlier Package; lookups only ever return the first [duplicate-name]\n" +
                      path +
                      ":8:14: note: the earlier Package with name 'com.example.social' "
                      "is here [note-earlier-name]\n" +
                      path +
                      ":33:53: warning: EvictedPackage pairs 'com.example.social' with "
                      "itself [-Wself-pairing]\n" +
                      "Fixed 1 problem in " + path + ":\n    1 \u00d7 rejected-element\n");
    ToolRun again = check({"--fix", "--unsafe-fixes", path});
    EXPECT_EQ(again.err.find("Fixed"), std::string::npos) << again.err;
    EXPECT_EQ(slurp(path), slurp(VESK_MISTAKES_FIXED_PATH)) << "a second --fix changed the file";
}

// The analysis reads no further than the library, a little past malformed
// XML; a fix rewrites the whole file, so every byte after that stays too.
TEST(Fix, KeepsWhatFollowsMalformedXmlFarBeyondWhatTheAnalysisReads) {
    vesk_test::TempDir dir;
    const std::string tail =
            "<!-- " + std::string(size_t(100) * 1024, 'x') + " -->\n</CamProfiles>\n";
    const std::string content =
            "<CamProfiles>\n<EvictedPackage comingname=\"a\" stillName=\"b\"/>\n"
            "<Broken\n" +
            tail;
    const std::string fixed =
            "<CamProfiles>\n<EvictedPackage comingname=\"a\" stillname=\"b\"/>\n"
            "<Broken\n" +
            tail;
    const std::string path = dir.write("profiles.xml", content);
    const std::string copy = dir.write("copy/profiles.xml", content);
    ToolRun diff = vesk_test::runProgram(VESK_CHECKER_PATH, {"-q", "--fix-diff", "profiles.xml"},
                                         "", dir.path());
    const std::string patchFile = dir.write("fix.diff", diff.out);
    const std::string apply = "cd '" + dir.path() + "/copy' && patch -s -p1 -i '" + patchFile + "'";
    // NOLINTNEXTLINE(cert-env33-c,concurrency-mt-unsafe): patch, from the test's one thread
    EXPECT_EQ(std::system(apply.c_str()), 0) << diff.out;
    EXPECT_EQ(slurp(copy), fixed);
    ToolRun run = check({"--fix", path});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(slurp(path), fixed);
    EXPECT_EQ(check({"--fix", "-"}, copy).out, fixed);
}

// git apply and patch -p1 take only relative names: an absolute path is
// named from the working directory, or else from the root.
TEST(Fix, TheDiffNamesAFileAsPatchTakesIt) {
    vesk_test::TempDir dir;
    const std::string path =
            dir.write("in.xml", file("<EvictedPackage comingname=\"a\" stillName=\"b\"/>\n"));
    ToolRun below =
            vesk_test::runProgram(VESK_CHECKER_PATH, {"-q", "--fix-diff", path}, "", dir.path());
    EXPECT_EQ(below.out.rfind("--- a/in.xml\n+++ b/in.xml\n", 0), 0u) << below.out;
    ToolRun elsewhere =
            vesk_test::runProgram(VESK_CHECKER_PATH, {"-q", "--fix-diff", path}, "", "/");
    const std::string relative = path.substr(1);
    EXPECT_EQ(elsewhere.out.rfind("--- a/" + relative + "\n+++ b/" + relative + "\n", 0), 0u)
            << elsewhere.out;

    // A relative path is named as it lies, without "." or "..": from the
    // working directory below it, else from the root, where patch -p1 takes
    // it from.
    dir.write("a/keep", "");
    ToolRun dotted = vesk_test::runProgram(VESK_CHECKER_PATH, {"-q", "--fix-diff", "./a/../in.xml"},
                                           "", dir.path());
    EXPECT_EQ(dotted.out.rfind("--- a/in.xml\n+++ b/in.xml\n", 0), 0u) << dotted.out;
    ToolRun beside = vesk_test::runProgram(VESK_CHECKER_PATH, {"-q", "--fix-diff", "../in.xml"}, "",
                                           dir.path() + "/a");
    EXPECT_EQ(beside.out.rfind("--- a/" + relative + "\n+++ b/" + relative + "\n", 0), 0u)
            << beside.out;
    VESK_NEED_PROGRAM("patch");
    const std::string patchFile = dir.write("fix.diff", beside.out);
    const std::string apply = "patch -s -p1 --dry-run -d / -i '" + patchFile + "'";
    // NOLINTNEXTLINE(cert-env33-c,concurrency-mt-unsafe): patch, from the test's one thread
    EXPECT_EQ(std::system(apply.c_str()), 0) << beside.out;
}

// A file whose lines end in CR alone: the fix-it line and the SARIF fix
// stand on the line the diagnostic names.
TEST(Fix, PlacesFixesOnTheDiagnosticsLines) {
    vesk_test::TempDir dir;
    const std::string path =
            dir.write("cr.xml",
                      "<CamProfiles>\r<EvictedPackage comingname=\"a\" stillName=\"b\"/>\r"
                      "</CamProfiles>\r");
    ToolRun run = check({"-fdiagnostics-parseable-fixits", path});
    EXPECT_NE(run.err.find(path +
                           ":2:32: note: the second attribute must be 'stillname', not "
                           "'stillName' [note-wrong-attribute]\nfix-it:\"" +
                           path + "\":{2:32-2:41}:\"stillname\"\n"),
              std::string::npos)
            << run.err;
    ToolRun sarif = check({"--format=sarif", path});
    Json::Value log;
    std::string error;
    ASSERT_TRUE(vesk_test::readStrictJson(sarif.out, &log, &error)) << error;
    const Json::Value& deleted = log["runs"][0]["results"][0]["fixes"][0]["artifactChanges"][0]
                                    ["replacements"][0]["deletedRegion"];
    EXPECT_EQ(deleted["startLine"].asUInt64(), 2u) << sarif.out;
    EXPECT_EQ(deleted["startColumn"].asUInt64(), 32u);
    EXPECT_EQ(deleted["endLine"].asUInt64(), 2u);
    EXPECT_EQ(deleted["endColumn"].asUInt64(), 41u);
}

TEST(Fix, StandardInputIsWrittenFixedToStandardOutput) {
    vesk_test::TempDir dir;
    const std::string path =
            dir.write("in.xml", file("<EvictedPackage comingname=\"a\" stillName=\"b\"/>\n"));
    ToolRun run = check({"--fix", "-"}, path);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, file("<EvictedPackage comingname=\"a\" stillname=\"b\"/>\n"));
}

// Nothing is written where it cannot be whole: a file in another encoding
// (its 'é' one byte that UTF-8 would take for none), a symbolic link, a
// directory that takes no new file.
TEST(Fix, LeavesAloneWhatItCannotRewriteWhole) {
    vesk_test::TempDir dir;
    const std::string body = file("<EvictedPackage comingname=\"a\" stillName=\"b\"/>\n");
    const std::string latin1 =
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!-- cam\xe9ra -->\n" + body;
    const std::string encoded = dir.write("latin1.xml", latin1);
    // Standard input comes out as it went in, and a diff is empty: each
    // says why, as --fix on the file does (whose standard output is its
    // summary, not the file).
    const struct {
        std::vector<std::string> args;
        std::string name;
        std::optional<std::string> out;
    } kLeftAlone[] = {
            {{"--fix", encoded}, encoded, std::nullopt},
            {{"--fix", "-"}, "<stdin>", latin1},
            {{"--fix-diff", encoded}, encoded, ""},
    };
    ToolRun run;
    for (const auto& row : kLeftAlone) {
        SCOPED_TRACE(::testing::PrintToString(row.args));
        run = check(row.args, row.name == "<stdin>" ? encoded : "");
        EXPECT_EQ(slurp(encoded), latin1);
        EXPECT_EQ(run.status, 1);
        if (row.out.has_value()) {
            EXPECT_EQ(run.out, *row.out);
        }
        EXPECT_NE(run.err.find("vesk-camprofiles-check: " + row.name +
                               " is not UTF-8 or ASCII text; it is left as it is\n"),
                  std::string::npos)
                << run.err;
    }

    const std::string target = dir.write("target.xml", body);
    const std::string link = dir.path() + "/link.xml";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    run = check({"--fix", link});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(slurp(target), body);
    EXPECT_NE(run.err.find("vesk-camprofiles-check: " + link + " cannot be fixed: "),
              std::string::npos)
            << run.err;
}

TEST(Fix, ExcludesWhatWouldShareStandardOutput) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--fix", "--fix-diff", "a.xml"},
          {"--format=sarif", "--fix", "a.xml"},
          {"--fix-diff", "--lookup", "x", "a.xml"}}) {
        EXPECT_EQ(check(args).status, 2) << ::testing::PrintToString(args);
    }
}

}  // namespace
