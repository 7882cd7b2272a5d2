// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// vesk-camprofiles-check end to end: its diagnostics, its answers, its exit
// status and its command line.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CheckerRun.h"
#include "sarif/StrictJson.h"
#include "support/DiagnosticCases.h"
#include "support/EndlessFifo.h"
#include "support/Profiles.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace {

using vesk_test::check;
using vesk_test::Checker;
using vesk_test::linesOf;
using vesk_test::sarifOf;
using vesk_test::ToolRun;

// Lines, each after "FILE:", as the checker prints them.
std::string prefixed(const std::string& file, const std::vector<std::string>& lines) {
    // An empty list gives an empty string, so a row that expects no diagnostics demands that
    // standard error be empty. Every entry, the last one included, ends in a line break, and the
    // results of two calls can be joined as they are.
    std::string text;
    for (const std::string& line : lines) text.append(file).append(":").append(line).append("\n");
    return text;
}

// Whether actual is expected, where a line "..." stands for one or more
// lines of actual.
bool matchesWithGaps(const std::vector<std::string>& actual,
                     const std::vector<std::string>& expected, size_t a = 0, size_t e = 0) {
    // The expected lines have run out, so the actual ones must have run out too: a line the
    // checker prints beyond those expected makes the match fail unless a closing "..." takes it.
    if (e == expected.size()) return a == actual.size();
    if (expected[e] == "...") {
        // The gap takes at least one line because skip starts at a + 1, and it may take the rest
        // because skip reaches actual.size(). With actual x, y, z and expected x, "...", the call
        // at a = 1 tries skip = 2, which leaves z unmatched, then skip = 3, where both lists end
        // together and the answer is true.
        for (size_t skip = a + 1; skip <= actual.size(); skip++) {
            if (matchesWithGaps(actual, expected, skip, e + 1)) return true;
        }
        return false;
    }
    // The bound on a is tested before actual[a] is read, so expected lines that outnumber the
    // actual ones give false and never an access past the end.
    return a < actual.size() && actual[a] == expected[e] &&
           matchesWithGaps(actual, expected, a + 1, e + 1);
}

TEST_F(Checker, ShippedSampleIsCleanAndAnswersLookups) {
    // Both spellings of an option's value are used here, the next argument and "=NAME", and
    // options stand after the file. The answers come in the order asked, below the summary line.
    ToolRun run = check({VESK_SAMPLE_PATH, "--quiet", "--lookup", "com.example.qrreader",
                         "--lookup=com.Example.qrreader", "--evicted", "com.example.docscan",
                         "--evicted=com.example.qrreader"});
    // Two of the four names are not found and the status is still 0: a lookup without a match is
    // an answer, not a fault of the file.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              std::string(VESK_SAMPLE_PATH) +
                      ": 5 Package elements, 5 records; 3 EvictedPackage elements, 3 records\n"
                      "lookup com.example.qrreader: Package [4/5] supportedPreviewSizes "
                      "[1280x720,640x480] supportedVideoSizes [] supportedPictureSizes "
                      "[1280x720] fpsRange [-1,-1]\n"
                      "lookup com.Example.qrreader: not found\n"
                      "evicted com.example.docscan: EvictedPackage [3/3] stillname "
                      "[com.example.qrreader]\n"
                      "evicted com.example.qrreader: not found\n");
    // A name that differs only in letter case is said to be one.
    EXPECT_EQ(run.err,
              std::string(VESK_SAMPLE_PATH) +
                      ":49:14: note: lookup com.Example.qrreader: the Package here has "
                      "name 'com.example.qrreader', in another case [note-lookup-other-case]\n");
}

// The sample opens with a long comment that shows elements, quotes and all,
// as real files do: a raw '&' further on is still found where it stands,
// and so is every record before it.
TEST_F(Checker, FindsARawAmpersandInTheSampleWhereItStands) {
    std::ifstream in(VESK_SAMPLE_PATH, std::ios::binary);
    std::string sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The offset of 2 puts the insertion point behind the "qr" of the first quoted name that ends
    // in qrreader, so the value becomes "...qr&reader". The '&' then stands inside an attribute
    // value, well after the opening comment.
    const size_t at = sample.find("qrreader\"") + 2;
    ASSERT_EQ(sample.substr(at - 2, 2), "qr");
    sample.insert(at, "&");
    // The insertion is at this very offset, so at now indexes the '&' itself. On a first line
    // rfind gives npos, and npos + 1 wraps to 0, which is still the start of the line. The column
    // below is a count of bytes, which equals the checker's count of characters as long as the
    // text before the '&' on its line is ASCII.
    const size_t lineStart = sample.rfind('\n', at) + 1;
    const std::string place =
            std::to_string(std::count(sample.begin(),
                                      sample.begin() + static_cast<std::ptrdiff_t>(at), '\n') +
                           1) +
            ":" + std::to_string(at - lineStart + 1);
    const std::string path = write(sample);
    ToolRun run = check({"-q", path});
    EXPECT_EQ(run.status, 1);
    // The broken element is the fourth Package of the sample. The three before it keep their
    // records, while it and all that follows, the EvictedPackage elements too, are neither counted
    // nor loaded.
    EXPECT_EQ(run.out,
              path + ": 3 Package elements, 3 records; 0 EvictedPackage elements, 0 records\n");
    EXPECT_EQ(run.err,
              prefixed(path, {place + ": error: malformed XML: not well-formed (invalid "
                                      "token); nothing after it is loaded [malformed-xml]",
                              place + ": note: this '&' starts no entity; write '&amp;' for "
                                      "the character [note-raw-ampersand]"}));
}

TEST_F(Checker, PrintsTheLibraryLinesInLogcatFormatOnStandardError) {
    std::string path = write(vesk_test::profileDocument(vesk_test::packageElement("com.a")));
    // Run without -q, so the library's own lines appear. They go to standard error and the summary
    // and answers to standard output, which lets a script read the answers alone; comparing both
    // streams whole pins that split.
    ToolRun run = check({path, "--lookup", "com.a"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "I/VeskZuvCamProfiles: [createPackageProfiles] packagename [com.a], "
              "supportedPreviewSizes:[1920x1080] supportedVideoSizes:[1280x720] "
              "supportedPictureSizes:[4000x3000] fpsRange[5,30]\n"
              // The line a device logs when camera code asks, before the answer.
              "I/VeskZuvCamProfiles: select appropriate PackageProfiles [1/1]\n");
    EXPECT_EQ(run.out, path + ": 1 Package element, 1 record; 0 EvictedPackage elements, 0 "
                              "records\n"
                              "lookup com.a: Package [1/1] supportedPreviewSizes [1920x1080] "
                              "supportedVideoSizes [1280x720] supportedPictureSizes [4000x3000] "
                              "fpsRange [5,30]\n");
}

// Runs each test written with TEST_P below once for every row of diagnosticCases(), so a new row
// is checked both as it stands and under an added comment line without a test of its own.
class DiagnosticTable : public ::testing::TestWithParam<vesk_test::DiagnosticCase> {};

// Compares the whole of standard error: the diagnostics of the file come first and the notes on
// lookups after them, whatever lines they point at. The row's lookups are ready-made arguments,
// appended behind the path. Standard output is not compared here.
TEST_P(DiagnosticTable, GivesEachDiagnosticWhereItStands) {
    const vesk_test::DiagnosticCase& c = GetParam();
    vesk_test::TempDir dir;
    std::string path = dir.write("profiles.xml", c.content);
    std::vector<std::string> args = {"-q", path};
    args.insert(args.end(), c.lookups.begin(), c.lookups.end());
    ToolRun run = check(args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, prefixed(path, c.diagnostics) + prefixed(path, c.lookupNotes));
}

// The case's file with a comment line put on top, where a comment may
// stand: after a byte-order mark and after the declaration's line, in the
// file's own UTF-16 where it is one. *line is the line the comment takes.
std::string withCommentOnTop(const std::string& content, unsigned long* line) {
    // Only a file that opens with the little-endian mark is treated as UTF-16. A file shorter than
    // two bytes compares unequal and is handled byte by byte, so an empty row works too.
    const bool utf16 = content.compare(0, 2, "\xff\xfe") == 0;
    // Widens by adding a zero byte after each character, which is right for ASCII alone. The texts
    // passed in, the declaration's opening, a line break and the comment, are all ASCII.
    auto encoded = [utf16](const std::string& text) {
        if (!utf16) return text;
        std::string wide;
        for (char c : text) wide += std::string{c, '\0'};
        return wide;
    };
    // A byte-order mark must remain the first bytes of the file, so the insertion point starts
    // behind it: 3 bytes for UTF-8's, 2 for UTF-16's, 0 without one.
    size_t at = content.compare(0, 3, "\xef\xbb\xbf") == 0 ? 3 : utf16 ? 2 : 0;
    *line = 1;
    if (content.compare(at, encoded("<?xml").size(), encoded("<?xml")) == 0) {
        at = content.find(encoded("\n"), at) + encoded("\n").size();
        *line = 2;
    }
    // The inserted text ends in its own line break, so what followed moves down by exactly one
    // line and keeps its columns. That is what lets movedDown() change the line number alone.
    return content.substr(0, at) + encoded("<!-- Camera profiles of this device. -->\n") +
           content.substr(at);
}

// "LINE:COLUMN: ..." a line further down, where it stands at line or below.
std::vector<std::string> movedDown(const std::vector<std::string>& lines, unsigned long line) {
    // Reads the number before the first colon, so each entry must begin with "LINE:"; std::stoul
    // throws on anything else. With line = 2, as after a declaration, "1:31: ..." stays as it is
    // and "2:1: ..." becomes "3:1: ...". Numbers later in the text are left alone.
    std::vector<std::string> moved;
    for (const std::string& text : lines) {
        const size_t colon = text.find(':');
        const unsigned long at = std::stoul(text.substr(0, colon));
        moved.push_back(at < line ? text : std::to_string(at + 1) + text.substr(colon));
    }
    return moved;
}

// Nearly every real file opens with a comment: it changes nothing but the
// lines.
TEST_P(DiagnosticTable, GivesTheSameDiagnosticsALineDownUnderACommentOnTop) {
    // The expected text is derived from the same row as in the test above, by moving the line
    // numbers, so the two tests cannot drift apart. The exit status must not change either.
    const vesk_test::DiagnosticCase& c = GetParam();
    vesk_test::TempDir dir;
    unsigned long line = 0;
    std::string path = dir.write("profiles.xml", withCommentOnTop(c.content, &line));
    std::vector<std::string> args = {"-q", path};
    args.insert(args.end(), c.lookups.begin(), c.lookups.end());
    ToolRun run = check(args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, prefixed(path, movedDown(c.diagnostics, line)) +
                               prefixed(path, movedDown(c.lookupNotes, line)));
}

INSTANTIATE_TEST_SUITE_P(Cases, DiagnosticTable, ::testing::ValuesIn(vesk_test::diagnosticCases()),
                         [](const ::testing::TestParamInfo<vesk_test::DiagnosticCase>& info) {
                             // The label becomes part of the test's name, so GoogleTest needs it
                             // to be unique among the rows and made of letters, digits and
                             // underscores.
                             return info.param.label;
                         });

TEST_F(Checker, ReportsEveryRejectedElementWithItsCounts) {
    std::string path = write("<CamProfiles>\n" + vesk_test::packageElement("com.a") +
                             vesk_test::packageElement("com.b", "a", "b", "c", "60,60") +
                             "<EvictedPackage comingname=\"x\"\n  stillname=\"y\"/>\n" +
                             "<EvictedPackage stillname=\"y\" comingname=\"x\"/>\n"
                             "</CamProfiles>\n");
    ToolRun run = check({path, "-q"});
    EXPECT_EQ(run.status, 1);
    // The summary counts elements seen apart from records made: each kind has one element that
    // loads and one that is rejected, so 2 against 1 for both.
    EXPECT_EQ(run.out,
              path + ": 2 Package elements, 1 record; 2 EvictedPackage elements, 1 record\n");
    EXPECT_EQ(run.err,
              prefixed(path,
                       {// A rejected element's other faults are named in the same run, all
                        // in file order, each line written in two literals.
                        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
                        "3:23: warning: supportedPreviewSizes 'a' is not a comma-separated list "
                        "of WIDTHxHEIGHT with positive numbers [-Wsize-list]",
                        "3:49: warning: supportedVideoSizes 'b' is not a comma-separated list of "
                        "WIDTHxHEIGHT with positive numbers [-Wsize-list]",
                        "3:73: warning: supportedPictureSizes 'c' is not a comma-separated list "
                        "of WIDTHxHEIGHT with positive numbers [-Wsize-list]",
                        "3:99: error: rejected Package: [createPackageProfiles] unknown Package "
                        "fpsRange[60,60] is not support [rejected-element]",
                        "3:99: note: fpsRange must be empty or one of 10,10 15,15 5,20 15,20 "
                        "20,20 24,24 5,30 30,30, not '60,60' [note-fps-range]",
                        "6:17: error: rejected EvictedPackage: [createEvictedPackageProfiles] "
                        "unknown Package atts[0]:stillname atts[2]:comingname [rejected-element]",
                        "6:17: note: the first attribute must be 'comingname', not 'stillname' "
                        "[note-wrong-attribute]"}));
}

TEST_F(Checker, MalformedXmlStopsTheLoadAndLookupsSaySoOnlyWhenMoreFollows) {
    std::string path = write("<CamProfiles>\n" + vesk_test::packageElement("com.a") +
                             "  </Other>\n" + vesk_test::packageElement("com.b"));
    ToolRun run = check({path, "--quiet", "--lookup", "com.b"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              path + ": 1 Package element, 1 record; 0 EvictedPackage elements, 0 records\n"
                     "lookup com.b: not found\n");
    EXPECT_EQ(run.err,
              prefixed(path, {"3:5: error: malformed XML: mismatched tag; nothing after it is "
                              "loaded [malformed-xml]",
                              "1:1: note: element 'CamProfiles' opened here is not closed "
                              "[note-unclosed-element]",
                              "3:5: note: lookup com.b: loading stopped at this malformed XML, "
                              "before the end of the file [note-lookup-stopped]"}));

    // A mismatch, or an end with the root still open, at the very end
    // hides nothing.
    struct AtTheEnd {
        std::string content;
        std::string error;
    };
    const std::string opened = "<CamProfiles>\n" + vesk_test::packageElement("com.a");
    for (const AtTheEnd& end :
         {AtTheEnd{opened + "</CamProfile>\n",
                   "3:3: error: malformed XML: mismatched tag; nothing after it is loaded "
                   "[malformed-xml]"},
          AtTheEnd{opened,
                   "3:1: error: malformed XML: no element found; nothing after it is "
                   "loaded [malformed-xml]"}}) {
        path = write(end.content);
        run = check({path, "--quiet", "--lookup", "com.b"});
        EXPECT_EQ(run.status, 1);
        // The lookup of com.b is asked for again, and the exact comparison shows that no note
        // about stopped loading is printed, since no content follows the error.
        EXPECT_EQ(run.err, prefixed(path, {end.error,
                                           "1:1: note: element 'CamProfiles' opened here is not "
                                           "closed [note-unclosed-element]"}));
    }
}

TEST_F(Checker, AttributePositionsHoldAcrossChunksLineEndsAndWideCharacters) {
    // Line 3 starts at byte 495 of the file, so its start tag straddles the
    // first 512-byte read; the 'ö' is one column and two bytes.
    std::string head = "<CamProfiles>\n<!--";
    // The head is 18 bytes and the comment's end with its line break takes 4, so 473 blanks bring
    // the next tag to offset 495. The read boundary at byte 512 then falls 17 bytes into the tag,
    // between the two bytes of 'ö', which is the hardest place to keep a column count right.
    std::string padding(495 - head.size() - 4, ' ');
    std::string content = head + padding + "-->\n" +
                          "<Package name=\"c\xc3\xb6m.a\" supportedPreveiwSizes=\"\" "
                          "supportedVideoSizes=\"\" supportedPictureSizes=\"\" fpsRange=\"\"/>\n"
                          "</CamProfiles>\n";
    // Guards the arithmetic above: if the text before the tag is edited and its offset moves, the
    // test stops here instead of passing without crossing the boundary where it should.
    ASSERT_EQ(content.find("<Package"), 495u);
    std::string path = write(content);
    ToolRun run = check({path, "-q"});
    EXPECT_EQ(run.status, 1);
    // In file order, after the name's own error at 3:10.
    const size_t second = run.err.find('\n') + 1;
    // Takes the second line of standard error without its line break. The misspelt attribute
    // stands at column 23 when 'ö' counts as one character; counted in bytes it would be 24.
    EXPECT_EQ(run.err.substr(second, run.err.find('\n', second) - second),
              path + ":3:23: error: rejected Package: [createPackageProfiles] unknown Package "
                     "atts[0]:name atts[2]:supportedPreveiwSizes atts[4]:supportedVideoSizes "
                     "atts[6]:supportedPictureSizes atts[8]:fpsRange [rejected-element]");

    path =
            write("<CamProfiles>\r\n<EvictedPackage\r\n   comingname=\"a\" stillname=\"a\"/>\r\n"
                  "</CamProfiles>\r\n");
    run = check({path, "-q"});
    EXPECT_EQ(run.err,
              path + ":3:19: warning: EvictedPackage pairs 'a' with itself [-Wself-pairing]\n");
}

// UTF-16 is read by Expat alone, which places only the start tag; ISO-8859-1
// is a byte a character, so it is placed by its bytes as UTF-8 is, a byte
// beyond ASCII or none.
TEST_F(Checker, OtherEncodingsPointAtTheStartTag) {
    const std::string body =
            "<CamProfiles>\n<EvictedPackage\n   comingname=\"a\" stillname=\"a\"/>\n"
            "</CamProfiles>\n";
    std::string utf16 = "\xff\xfe";  // little-endian byte-order mark
    for (char c : body) utf16 += std::string{c, '\0'};
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
    const std::pair<std::string, std::string> kFiles[] = {
            {utf16, "2:1"},
            {latin1 + body, "4:19"},
            {latin1 + "<!-- cam\xe9ra -->\n" + body, "5:19"},
    };
    for (const auto& file : kFiles) {
        std::string path = write(file.first);
        ToolRun run = check({path, "-q"});
        EXPECT_EQ(run.err, path + ":" + file.second +
                                   ": warning: EvictedPackage pairs 'a' with itself "
                                   "[-Wself-pairing]\n");
    }
}

TEST_F(Checker, EscapesEveryTextFromTheFile) {
    // A character reference puts a line break into a value; printed raw, it
    // would forge a report line of its own.
    std::string path = write(vesk_test::profileDocument(
            vesk_test::packageElement("com.a", "1920x1080&#10;forged:1:1: error: x")));
    ToolRun run = check({path, "--lookup", "com.a"});
    EXPECT_EQ(run.status, 0);
    // The search is for a real line break before the word, so the escaped form, a backslash and an
    // n, does not count. Both streams are searched because the value is printed on both.
    for (const std::string& output : {run.out, run.err}) {
        EXPECT_EQ(output.find("\nforged"), std::string::npos) << output;
    }
    // The same value reaches the output in three ways, and each is checked to be escaped: the
    // library's own log line here, then the warning about the size list, then the answer to the
    // lookup on standard output.
    EXPECT_NE(run.err.find("supportedPreviewSizes:[1920x1080\\nforged:1:1: error: x]"),
              std::string::npos)
            << run.err;
    EXPECT_NE(run.err.find(":3:23: warning: supportedPreviewSizes '1920x1080\\nforged:1:1: "
                           "error: x' is not"),
              std::string::npos)
            << run.err;
    EXPECT_NE(run.out.find("supportedPreviewSizes [1920x1080\\nforged:1:1: error: x]"),
              std::string::npos)
            << run.out;
}

TEST_F(Checker, StrictFailsOnWarnings) {
    // The first run shows the same file passing without --strict, so the status of 1 below comes
    // from the option alone. The warning is then printed as an error, and its tag names -Werror in
    // front of the warning's own flag.
    std::string path = write(vesk_test::profileDocument(vesk_test::evictedElement("a", "a")));
    EXPECT_EQ(check({path, "-q"}).status, 0);
    ToolRun strict = check({"--strict", path, "-q"});
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.err, path + ":3:32: error: EvictedPackage pairs 'a' with itself "
                                 "[-Werror,-Wself-pairing]\n");
}

TEST_F(Checker, WarningFlagsActOnOneWarning) {
    // One file holds two different warnings, so each row shows both what a flag changes and what
    // it leaves alone. The blank after the comma is what makes "1x1, 2x2" fail as a size list.
    std::string path = write(vesk_test::profileDocument(
            vesk_test::evictedElement("a", "a") + vesk_test::packageElement("com.a", "1x1, 2x2")));
    const std::string self =
            ":3:32: warning: EvictedPackage pairs 'a' with itself [-Wself-pairing]\n";
    const std::string sizes =
            ":4:23: warning: supportedPreviewSizes '1x1, 2x2' is not a "
            "comma-separated list of WIDTHxHEIGHT with positive numbers "
            "[-Wsize-list]\n";
    struct Case {
        std::vector<std::string> flags;
        int status;
        std::string err;
    };
    const std::vector<Case> cases = {
            {{}, 0, path + self + path + sizes},
            {{"-Wno-self-pairing"}, 0, path + sizes},
            {{"-Werror=size-list"},
             1,
             path + self + path +
                     ":4:23: error: supportedPreviewSizes '1x1, 2x2' is not a comma-separated "
                     "list of WIDTHxHEIGHT with positive numbers [-Werror,-Wsize-list]\n"},
            // The last word on a warning holds; one turned off stays off.
            {{"-Werror=size-list", "-Wno-size-list", "-Werror"},
             1,
             path + ":3:32: error: EvictedPackage pairs 'a' with itself "
                    "[-Werror,-Wself-pairing]\n"},
            {{"-Wno-self-pairing", "-Wno-size-list", "--strict"}, 0, ""},
            // -Wno-error=ID keeps one a warning under --strict; -WID takes a
            // -Wno-ID back.
            {{"--strict", "-Wno-error=self-pairing", "-Wno-size-list"}, 0, path + self},
            {{"-Wno-self-pairing", "-Wself-pairing", "-Wno-size-list"}, 0, path + self},
    };
    // Standard error is compared whole for each row, so a warning that should have been silenced,
    // or one lost along with it, fails the row even when the exit status is right.
    for (const Case& c : cases) {
        std::vector<std::string> args = c.flags;
        args.push_back("-q");
        args.push_back(path);
        ToolRun run = check(args);
        EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.flags);
        EXPECT_EQ(run.err, c.err) << ::testing::PrintToString(c.flags);
    }
    // -Wall, typed from habit, takes back what a -Wno- before it left out.
    ToolRun all = check({"-Wno-size-list", "-Wall", "-q", "--no-source", path});
    EXPECT_EQ(all.status, 0);
    EXPECT_NE(all.err.find("[-Wsize-list]"), std::string::npos) << all.err;
    // Errors have no flag to turn them off, and a misspelt flag is refused
    // with the warnings it may mean, or all of them.
    const struct {
        const char* flag;
        const char* problem;
    } refused[] = {
            {"-Wno-duplicate-name",
             "'duplicate-name' is an error, which no -W option turns off or changes; only "
             "warnings have -W options"},
            {"-Werror=self-paring",
             "no warning is called 'self-paring'; did you mean self-pairing?"},
            {"-Wfoo",
             "no warning is called 'foo'; the warnings are self-pairing, extra-attribute, "
             "size-list and pairing-near-package"},
    };
    // A bad flag is refused before the file is looked at: path holds two warnings, yet standard
    // error has the refusal and the pointer to the help and nothing else, and the status is 2, not
    // 1.
    for (const auto& r : refused) {
        ToolRun run = check({r.flag, path});
        EXPECT_EQ(run.status, 2) << r.flag;
        EXPECT_EQ(run.err, std::string("vesk-camprofiles-check: ") + r.problem +
                                   "\nTry 'vesk-camprofiles-check --help' for more information.\n");
    }
}

// The exit status of a command line as compilers teach people to write it:
// the later of -WID and -Wno-ID holds, -Wno-error=ID holds whatever its
// order, -Werror=ID turns ID on, and a group names each of its warnings.
TEST_F(Checker, LevelOptionsExitAsCompilersDo) {
    // The three files differ in what they can yield: sizes has one warning that the flags may
    // promote or silence, clean has nothing to report, and twice has an error.
    const std::string sizes = write(
            vesk_test::profileDocument(vesk_test::packageElement("com.a", "640x480, 320x240")),
            "sizes.xml");
    const std::string clean =
            write(vesk_test::profileDocument(vesk_test::packageElement("com.a")), "clean.xml");
    // An error, which no -W option changes.
    const std::string twice = write(vesk_test::profileDocument(vesk_test::packageElement("com.a") +
                                                               vesk_test::packageElement("com.a")),
                                    "twice.xml");
    // Each row gives the flags and then the exit status expected for each of the three files. The
    // last two columns read 0 and 1 in all rows: no flag makes a clean file fail and none lets an
    // error pass. The first column is where the flags show.
    const struct {
        std::vector<std::string> line;
        int sizes, clean, twice;
    } kLines[] = {
            {{}, 0, 0, 1},
            {{"-Werror"}, 1, 0, 1},
            {{"--strict"}, 1, 0, 1},
            {{"-Wall", "-Werror"}, 1, 0, 1},
            {{"-Werror", "-Wall"}, 1, 0, 1},
            {{"--strict", "-Wall"}, 1, 0, 1},
            {{"-Wextra", "-Werror"}, 1, 0, 1},
            {{"-Werror", "-Wsize-list"}, 1, 0, 1},
            {{"-Wsize-list", "-Werror"}, 1, 0, 1},
            {{"-Wsize_list", "-Werror"}, 1, 0, 1},
            {{"-Werror=size-list"}, 1, 0, 1},
            {{"-Werror=all"}, 1, 0, 1},
            {{"-Werror=self-pairing"}, 0, 0, 1},
            // The later of -WID and -Wno-ID holds; -Werror=ID turns it on.
            {{"-Wno-size-list", "-Werror"}, 0, 0, 1},
            {{"-Werror", "-Wno-size-list"}, 0, 0, 1},
            {{"-Wno-size-list", "-Wsize-list", "-Werror"}, 1, 0, 1},
            {{"-Wno-size-list", "-Wall", "-Werror"}, 1, 0, 1},
            {{"-Wall", "-Wno-size-list", "-Werror"}, 0, 0, 1},
            {{"-Wno-all", "-Werror"}, 0, 0, 1},
            {{"-Wno-all", "-Werror=size-list"}, 1, 0, 1},
            {{"-Werror=size-list", "-Wno-size-list"}, 0, 0, 1},
            {{"-Werror=size-list", "-Wsize-list"}, 1, 0, 1},
            // -Wno-error=ID holds before -Werror and after; between it and
            // -Werror=ID the later holds.
            {{"-Wno-error=size-list", "-Werror"}, 0, 0, 1},
            {{"-Werror", "-Wno-error=size-list"}, 0, 0, 1},
            {{"--strict", "-Wno-error=all"}, 0, 0, 1},
            {{"-Werror=size-list", "-Wno-error=size-list"}, 0, 0, 1},
            {{"-Wno-error=size-list", "-Werror=size-list"}, 1, 0, 1},
            {{"-Werror", "-Wno-error"}, 0, 0, 1},
            {{"-Wno-error", "-Werror"}, 1, 0, 1},
    };
    for (const auto& l : kLines) {
        for (const auto& file : {std::make_pair(sizes, l.sizes), std::make_pair(clean, l.clean),
                                 std::make_pair(twice, l.twice)}) {
            std::vector<std::string> args = l.line;
            args.insert(args.end(), {"-q", file.first});
            // Only the status is compared. The flags stand first and in the row's order, which
            // matters because several rows differ in order alone.
            EXPECT_EQ(check(args).status, file.second)
                    << ::testing::PrintToString(args) << " on " << file.first;
        }
    }
}

// A lookup that holds a blank or a control character is told so, not
// taken for a slip of case.
TEST_F(Checker, ALookupWithABlankIsToldSo) {
    std::string path = write(vesk_test::profileDocument(vesk_test::packageElement("new.cam")));
    // The leading blank is part of the name and arrives as written, since no shell splits the
    // argument. It also shows in the message, which has two blanks after "lookup": its own and the
    // name's.
    ToolRun run = check({"-q", path, "--lookup", " new.cam"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find(path +
                           ":3:10: note: lookup  new.cam: the name asked for holds U+0020; "
                           "the Package here has name 'new.cam' [note-lookup-asked-foreign]\n"),
              std::string::npos)
            << run.err;
}

TEST_F(Checker, FixingStandardInputTakesNoLookup) {
    ToolRun run = check({"--fix", "-", "--lookup", "com.a"});
    EXPECT_EQ(run.status, 2);
    // rfind with position 0 can match only at the very start, so this asks that the output begin
    // with the text and leaves room for lines after it.
    EXPECT_EQ(run.err.rfind("vesk-camprofiles-check: --fix on standard input writes the file to "
                            "standard output, so it takes no --lookup or --evicted\n",
                            0),
              0u)
            << run.err;
}

TEST_F(Checker, ColumnsCountCharactersOrBytes) {
    // A tab and a two-byte 'ö' before the element: one column each, or
    // their bytes.
    std::string path =
            write("<CamProfiles>\n\t<!--\xc3\xb6--><EvictedPackage comingname=\"a\" "
                  "stillname=\"a\"/>\n</CamProfiles>\n");
    // In characters, the tab is column 1 and the comment takes 2 to 9, so the element starts at
    // 10, its first attribute at 26 and stillname at 41. The two bytes of 'ö' make that 42 below.
    // The tab counts as one column in both units, not as a jump to a tab stop.
    ToolRun chars = check({"-q", path});
    EXPECT_EQ(chars.err,
              path + ":2:41: warning: EvictedPackage pairs 'a' with itself [-Wself-pairing]\n");
    ToolRun bytes = check({"-q", "--column-unit=byte", path});
    EXPECT_EQ(bytes.err,
              path + ":2:42: warning: EvictedPackage pairs 'a' with itself [-Wself-pairing]\n");
}

// Colour only where asked, or on a terminal; the SARIF log exits as the
// plain form does.
TEST_F(Checker, ColourAndSarifKeepTheVerdict) {
    std::string warned =
            write(vesk_test::profileDocument(vesk_test::evictedElement("a", "a")), "warned.xml");
    std::string rejected =
            write(vesk_test::profileDocument("<Package name=\"com.a\"/>\n"), "rejected.xml");
    ToolRun always = vesk_test::runProgram(VESK_CHECKER_PATH, {"-q", "--color=always", warned});
    // The escape sequences enclose the word "warning:" alone: bold magenta before it and a reset
    // right after, so the message itself is plain.
    EXPECT_NE(always.err.find("\x1b[1;35mwarning:\x1b[0m EvictedPackage pairs"), std::string::npos)
            << always.err;
    // The output is captured here and no terminal is attached, so auto has to behave as never
    // does.
    for (const char* when : {"--color=never", "--color=auto"}) {
        ToolRun plain = vesk_test::runProgram(VESK_CHECKER_PATH, {"-q", when, warned});
        EXPECT_EQ(plain.err.find('\x1b'), std::string::npos) << when;
    }
    EXPECT_EQ(check({"--color=sometimes", warned}).status, 2);

    for (const auto& c : {std::make_pair(warned, 0), std::make_pair(rejected, 1)}) {
        ToolRun sarif = check({"-q", "--format=sarif", c.first});
        EXPECT_EQ(sarif.status, c.second) << c.first;
        const Json::Value log = sarifOf(sarif);
        // The exit code written into the log must equal the status of the process. The run counts
        // as successful even with status 1, because a rejected element is a finding and not a
        // failure of the tool. The diagnostics are in the log, which leaves standard error empty.
        EXPECT_EQ(log["runs"][0]["invocations"][0]["exitCode"].asInt(), c.second);
        EXPECT_TRUE(log["runs"][0]["invocations"][0]["executionSuccessful"].asBool());
        EXPECT_EQ(sarif.err, "");
    }
    EXPECT_EQ(check({"-q", "--format=sarif", "-Werror=self-pairing", warned}).status, 1);
}

TEST_F(Checker, StopsReadingAPipeAtAnEarlyError) {
    // The checker stops at the error with most of its input unread; the
    // test's writer must see the end of the pipe, not die of it.
    std::string path = write("<r>&bad;" + std::string(300000, ' ') + "</r>");
    ToolRun run = check({"-q", "-"}, path);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("<stdin>:1:4: error: malformed XML: undefined entity", 0), 0u)
            << run.err;
}

TEST_F(Checker, SeveralFilesReportEachAndExitWithTheWorst) {
    std::string clean =
            write(vesk_test::profileDocument(vesk_test::packageElement("com.a")), "clean.xml");
    std::string rejected =
            write(vesk_test::profileDocument("<Package name=\"com.a\"/>\n"), "rejected.xml");
    std::string warned =
            write(vesk_test::profileDocument(vesk_test::evictedElement("a", "a")), "warned.xml");
    std::string absent = mDir.path() + "/absent.xml";

    // The dash stands between two named files and reads the content of warned, so the output also
    // shows that files are reported in the order given. The lookup is answered once for each file,
    // under that file's summary. The statuses of the three are 0, 0 and 1, and the run exits with
    // 1.
    ToolRun run = check({"-q", clean, "-", rejected, "--lookup", "com.a"}, warned);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              clean +
                      ": 1 Package element, 1 record; 0 EvictedPackage elements, 0 records\n"
                      "lookup com.a: Package [1/1] supportedPreviewSizes [1920x1080] "
                      "supportedVideoSizes [1280x720] supportedPictureSizes [4000x3000] "
                      "fpsRange [5,30]\n"
                      "<stdin>: 0 Package elements, 0 records; 1 EvictedPackage element, 1 "
                      "record\n"
                      "lookup com.a: not found\n" +
                      rejected +
                      ": 1 Package element, 0 records; 0 EvictedPackage elements, 0 records\n"
                      "lookup com.a: not found\n");
    EXPECT_EQ(run.err,
              "<stdin>:3:32: warning: EvictedPackage pairs 'a' with itself [-Wself-pairing]\n" +
                      rejected +
                      ":3:1: error: rejected Package: [createPackageProfiles] unknown Package "
                      "atts[0]:name atts[2]:(null) atts[4]:(null) atts[6]:(null) atts[8]:(null) "
                      "[rejected-element]\n" +
                      rejected +
                      ":3:1: note: missing attributes 'supportedPreviewSizes', "
                      "'supportedVideoSizes', 'supportedPictureSizes', 'fpsRange' "
                      "[note-missing-attributes]\n" +
                      rejected +
                      ":3:1: note: lookup com.a: the Package with this name was "
                      "rejected [note-lookup-rejected]\n");

    // A file that cannot be read makes the status 2 but does not end the run: the clean file after
    // it still gets its summary.
    run = check({"-q", absent, clean});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out,
              clean + ": 1 Package element, 1 record; 0 EvictedPackage elements, 0 records\n");
}

TEST_F(Checker, OutputThatCannotBeWrittenExitsTwo) {
    // On Linux, /dev/full opens like any other file and fails each write with "No space left on
    // device". The sample is clean and would exit with 0, so the status of 2 comes from the lost
    // report alone.
    ToolRun run =
            vesk_test::runProgram(VESK_CHECKER_PATH, {"-q", VESK_SAMPLE_PATH}, "", "", "/dev/full");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "vesk-camprofiles-check: cannot write standard output: No space left on device\n");
    EXPECT_EQ(vesk_test::runProgram(VESK_CHECKER_PATH, {"--help"}, "", "", "/dev/full").status, 2);
}

TEST_F(Checker, UnreadableFileExitsTwoWithTheReason) {
    std::string path = mDir.path() + "/absent.xml";
    ToolRun run = check({path});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "vesk-camprofiles-check: " + path + " cannot be read: No such file or directory\n");

    // A directory exists but has no bytes to give, so the reason must be its own and not the one
    // for a missing file.
    run = check({mDir.path(), "--quiet"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "vesk-camprofiles-check: " + mDir.path() + " cannot be read: Is a directory\n");

    // The copy the library loads goes to TMPDIR; its failure names it, not the file.
    std::string readable = write("<CamProfiles/>\n");
    // This directory is never created, so the copy cannot be written there. The input file is
    // readable, and the message must name both the file and the directory to show which of the two
    // is at fault.
    std::string nowhere = mDir.path() + "/no-such-dir";
    run = vesk_test::runProgram(VESK_CHECKER_PATH, {readable, "-q"}, "", "", "",
                                {"TMPDIR=" + nowhere});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "vesk-camprofiles-check: cannot write a copy of " + readable + " in " +
                               nowhere + " (TMPDIR): No such file or directory\n");
}

TEST_F(Checker, PipeGivesTheSameReportAsThePath) {
    // A pipe can be read only once: the report must still come from the
    // bytes the library loaded.
    std::string content = "<CamProfiles>\n" + vesk_test::packageElement("com.a") +
                          vesk_test::packageElement("com.b", "a", "b", "c", "60,60") +
                          "<Package name=\"com.c\"/>\n</CamProfiles>\n";
    std::string path = write(content);
    ToolRun byPath = check({path, "-q"});
    ToolRun byPipe = check({"/dev/stdin", "-q"}, path);
    ToolRun byDash = check({"-", "-q"}, path);
    EXPECT_EQ(byPath.status, 1);
    EXPECT_EQ(byPipe.status, byPath.status);
    EXPECT_EQ(byDash.status, byPath.status);
    // Rewrites the report made by path as it should read under another name, so the three runs can
    // be compared whole. The search restarts at the beginning after each replacement, so it ends
    // only because neither replacement name contains the path.
    auto named = [&](const std::string& file) {
        std::string text = byPath.out + byPath.err;
        for (size_t at; (at = text.find(path)) != std::string::npos;) {
            text.replace(at, path.size(), file);
        }
        return text;
    };
    EXPECT_EQ(byPipe.out + byPipe.err, named("/dev/stdin"));
    EXPECT_EQ(byDash.out + byDash.err, named("<stdin>"));
}

TEST_F(Checker, EndlessGarbageEndsAtTheFirstError) {
    // The loader reads nothing after the first XML error, so neither may the
    // checker: on an endless input it would otherwise never end.
    std::string fifo = mDir.path() + "/endless.xml";
    vesk_test::EndlessFifo endless(fifo, "<r>\n" + vesk_test::packageElement("com.a"));
    ASSERT_TRUE(endless.created());
    ToolRun run = check({fifo, "-q"});

    // Asks the writing side whether the reader went away. A correct report alone would not show
    // that the checker had stopped reading at the error.
    EXPECT_TRUE(endless.readerLeft()) << "the checker read on after the parse error";
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              fifo + ": 1 Package element, 1 record; 0 EvictedPackage elements, 0 records\n");
    EXPECT_EQ(run.err, fifo + ":3:2: error: malformed XML: not well-formed (invalid token); "
                              "nothing after it is loaded [malformed-xml]\n");
}

TEST_F(Checker, EmptyFileIsCleanlyEmpty) {
    // A file of no bytes is not reported as malformed, unlike a file that ends with its root still
    // open: the counts are zero, standard error is empty and the status is 0.
    ToolRun run = check({write(""), "-q"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(
            run.out.find(": 0 Package elements, 0 records; 0 EvictedPackage elements, 0 records\n"),
            std::string::npos);
    EXPECT_EQ(run.err, "");
}

// Every example of the checker in the README and the pages of docs/ is its
// real output: each block that starts with "$ vesk-camprofiles-check ARGS"
// is run from the top of the tree, and its lines must be the output's,
// where "..." stands for any lines left out. "2>/dev/null" at the end keeps
// standard error out.
TEST(CheckerReadme, ExamplesAreWhatTheCheckerPrints) {
    std::vector<std::string> pages;
    for (const auto& entry : std::filesystem::directory_iterator(VESK_SOURCE_DIR "/docs")) {
        if (entry.path().extension() == ".md") pages.push_back(entry.path().string());
    }
    // A directory is listed in no fixed order, so sorting keeps the order of the examples, and of
    // any failures, the same on each run. The README is then put in front. The listing does not go
    // into subdirectories.
    std::sort(pages.begin(), pages.end());
    pages.insert(pages.begin(), VESK_SOURCE_DIR "/README.md");
    std::string readme;  // every page, one after another
    for (const std::string& page : pages) {
        std::ifstream in(page, std::ios::binary);
        ASSERT_TRUE(in.good()) << page;
        readme.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // An example is recognised by a bare opening fence with the command on the next line. A block
    // whose fence carries a language name does not match and is not run.
    const std::string start = "```\n$ vesk-camprofiles-check ";
    size_t examples = 0;
    for (size_t at = 0; (at = readme.find(start, at)) != std::string::npos; examples++) {
        // The 4 skips the fence and its line break, so the line break found is the one that ends
        // the command.
        size_t commandEnd = readme.find('\n', at + 4);
        // The search starts at the line break that ends the command, so a block that shows no
        // output is also closed properly: both offsets are then equal and the expected text is
        // empty.
        size_t blockEnd = readme.find("\n```\n", commandEnd);
        ASSERT_NE(blockEnd, std::string::npos);
        std::string command = readme.substr(at + start.size(), commandEnd - at - start.size());
        std::vector<std::string> expected =
                linesOf(readme.substr(commandEnd + 1, blockEnd - commandEnd));
        at = blockEnd;

        const std::string quiet = " 2>/dev/null";
        // The length is tested first: for a command shorter than the suffix the subtraction would
        // wrap around, and compare() throws on a position past the end.
        const bool withErrors =
                command.size() < quiet.size() ||
                command.compare(command.size() - quiet.size(), quiet.size(), quiet) != 0;
        // No shell runs the command, so the redirection is cut off here and carried out through
        // withErrors; left in, it would reach the checker as one more argument.
        if (!withErrors) command.resize(command.size() - quiet.size());
        std::vector<std::string> args;
        // Splits at white space alone and knows no quotes, so an example in the pages cannot use
        // an argument that contains a blank.
        std::istringstream words(command);
        for (std::string word; words >> word;) args.push_back(word);
        // Runs in the top directory of the tree, because the examples name files relative to it.
        // Only run.out is compared below, so what an example shows of standard error has to arrive
        // there too, which the last argument decides.
        ToolRun run = vesk_test::runProgram(VESK_CHECKER_PATH, args, "", VESK_SOURCE_DIR, "", {},
                                            withErrors);
        EXPECT_TRUE(matchesWithGaps(linesOf(run.out), expected))
                << "$ vesk-camprofiles-check " << command << "\nprints:\n"
                << run.out;
    }
    // Keeps the test from passing without work: if the pages changed their way of writing
    // examples, the loop would find none and check nothing.
    EXPECT_GE(examples, 8u);
}

TEST(CheckerUsage, HelpVersionAndBadUsage) {
    ToolRun help = check({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: vesk-camprofiles-check ", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");

    ToolRun version = check({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("vesk-camprofiles-check ") + VESK_VERSION + "\n");

    struct Bad {
        std::vector<std::string> args;
        std::string problem;
    };
    // The test writes no a.xml, and the message is still about the command line and not about a
    // missing file, so the arguments are judged before a file is opened. Each row must leave
    // standard output empty, so that a script reading it never takes an error text for a report.
    const std::vector<Bad> cases = {
            {{}, "no FILE given"},
            {{"--quiet"}, "no FILE given"},
            {{"a.xml", "--verbose"}, "unknown option --verbose"},
            {{"a.xml", "--lookup"}, "--lookup needs a NAME"},
            {{"a.xml", "--evicted"}, "--evicted needs a NAME"},
            {{"-", "a.xml", "-"}, "standard input ('-') can be read only once"},
            {{"--explain", "self-pairing", "extra"}, "--explain takes one ID, not 'extra' too"},
    };
    for (const Bad& bad : cases) {
        ToolRun run = check(bad.args);
        EXPECT_EQ(run.status, 2) << bad.problem;
        EXPECT_EQ(run.out, "") << bad.problem;
        EXPECT_EQ(run.err, "vesk-camprofiles-check: " + bad.problem +
                                   "\nTry 'vesk-camprofiles-check --help' for more information.\n");
    }
}

TEST_F(Checker, DoubleDashEndsOptions) {
    std::string path =
            mDir.write("-odd.xml", vesk_test::profileDocument(vesk_test::packageElement("com.a")));
    ToolRun run = check({"-q", "--", path});
    EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
