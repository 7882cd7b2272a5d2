// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Fix-its as edits: which are kept, the bytes they make, the diff that
// patch and git apply take to make the same bytes, and the rewrite of the
// file that either happens whole or leaves it as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "check/Fixes.h"
#include "support/TempDir.h"
#include "support/Tools.h"
#include "text/FixEdits.h"

namespace {

using vesk::DiagId;
using vesk::Diagnostic;
using vesk::FixIt;

// A warning whose edits are one fix of the kind given.
Diagnostic withFixits(std::vector<FixIt> fixits,
                      vesk::Applicability applicability = vesk::Applicability::kSafe) {
    // All the edits go into a single fix, so they are kept or dropped together; a test that wants
    // edits judged apart makes one diagnostic for each.
    Diagnostic d{DiagId::extra_attribute, {1, 1, 1, 0}, 0, {"x"}, {}, {}, vesk::Level::kWarning};
    d.fixes.push_back({std::move(fixits), applicability});
    return d;
}

// Passes through to collectFixes. The size is the byte length of the text being edited, the limit
// that an edit's offsets are held to.
std::vector<FixIt> collected(const std::vector<Diagnostic>& diagnostics, size_t size,
                             vesk::FixMode mode = vesk::FixMode::kSafe) {
    return vesk::collectFixes(diagnostics, size, mode);
}

// Opened as binary so that CRLF and a missing last newline come back as they are on disk. A file
// that cannot be opened reads as empty text, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Single quotes keep the shell from expanding anything inside, blanks included. A single quote in
// the text would end the word early, so the caller must not pass one.
std::string shellWord(const std::string& text) {
    return "'" + text + "'";  // temporary paths hold no quote
}

// Every name in dir.
std::vector<std::string> entries(const std::string& dir) {
    // The iterator leaves out "." and ".." and gives the names in no set order, so callers compare
    // the count, or the list when there is one name.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

std::string numbered(int first, int last) {
    std::string text;
    for (int i = first; i <= last; i++) text += "line " + std::to_string(i) + "\n";
    return text;
}

// One row of the table: the edits, given as byte ranges of before, must make after, and
// unifiedDiff must give exactly diff. An empty diff stands for edits that change no byte.
struct EditCase {
    const char* label;
    std::string before;
    std::vector<FixIt> edits;
    std::string after;
    std::string diff;
};

// GoogleTest finds this by argument lookup and prints the label for a failing case instead of a
// dump of the struct's bytes.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.label;
}

// The tables are function statics, built on the first call, so the suite can ask for them at any
// point of start-up. kLong comes first because the rows of kCases read it.
const std::vector<EditCase>& editCases() {
    static const std::string kLong = numbered(1, 20);
    static const std::vector<EditCase> kCases = {
            {"one edit with three lines of context",
             numbered(1, 9),
             {{33, 34, "FIVE"}},
             numbered(1, 4) + "line FIVE\n" + numbered(6, 9),
             "--- a/profiles.xml\n+++ b/profiles.xml\n@@ -2,7 +2,7 @@\n line 2\n line 3\n"
             " line 4\n-line 5\n+line FIVE\n line 6\n line 7\n line 8\n"},
            {"CRLF lines are kept byte for byte",
             "<a>\r\n<b x=\"1\"/>\r\n</a>\r\n",
             {{8, 9, "y"}},
             "<a>\r\n<b y=\"1\"/>\r\n</a>\r\n",
             "--- a/profiles.xml\n+++ b/profiles.xml\n@@ -1,3 +1,3 @@\n <a>\r\n-<b x=\"1\"/>\r\n"
             "+<b y=\"1\"/>\r\n </a>\r\n"},
            {"a last line without a newline stays without one",
             "<a>\n<b/>",
             {{5, 6, "c"}},
             "<a>\n<c/>",
             "--- a/profiles.xml\n+++ b/profiles.xml\n@@ -1,2 +1,2 @@\n <a>\n-<b/>\n"
             "\\ No newline at end of file\n+<c/>\n\\ No newline at end of file\n"},
            {"an unchanged last line without a newline is marked in the context",
             "<b/>\n<a/>",
             {{1, 2, "c"}},
             "<c/>\n<a/>",
             "--- a/profiles.xml\n+++ b/profiles.xml\n@@ -1,2 +1,2 @@\n-<b/>\n+<c/>\n <a/>\n"
             "\\ No newline at end of file\n"},
            {"an insertion at the end of an unended file",
             "<a/>",
             {{4, 4, "\n"}},
             "<a/>\n",
             "--- a/profiles.xml\n+++ b/profiles.xml\n@@ -1 +1 @@\n-<a/>\n"
             "\\ No newline at end of file\n+<a/>\n"},
            {"an edit that takes a line's end joins the next line",
             "a\nb\nc\n",
             {{1, 2, ""}},
             "ab\nc\n",
             "--- a/profiles.xml\n+++ b/profiles.xml\n@@ -1,3 +1,2 @@\n-a\n-b\n+ab\n c\n"},
            {"a start and an end tag on one line, after a byte-order mark",
             "\xef\xbb\xbf<package n=\"1\"></package>\n",
             {{4, 11, "Package"}, {20, 27, "Package"}},
             "\xef\xbb\xbf<Package n=\"1\"></Package>\n",
             "--- a/profiles.xml\n+++ b/profiles.xml\n@@ -1 +1 @@\n"
             "-\xef\xbb\xbf<package n=\"1\"></package>\n+\xef\xbb\xbf<Package "
             "n=\"1\"></Package>\n"},
            {"near edits share a hunk, far ones do not",
             kLong,
             {{12, 13, "B"}, {54, 55, "H"}, {132, 134, "XVIII"}},
             numbered(1, 1) + "line B\n" + numbered(3, 7) + "line H\n" + numbered(9, 17) +
                     "line XVIII\n" + numbered(19, 20),
             "--- a/profiles.xml\n+++ b/profiles.xml\n@@ -1,11 +1,11 @@\n line 1\n-line 2\n"
             "+line B\n line 3\n line 4\n line 5\n line 6\n line 7\n-line 8\n+line H\n"
             " line 9\n line 10\n line 11\n@@ -15,6 +15,6 @@\n line 15\n line 16\n line 17\n"
             "-line 18\n+line XVIII\n line 19\n line 20\n"},
            // diff -u joins hunks whose contexts meet: six unchanged lines
            // between two edits are both contexts, seven are not.
            {"six unchanged lines between two edits make one hunk",
             kLong,
             {{26, 27, "FOUR"}, {76, 78, "ELEVEN"}},
             numbered(1, 3) + "line FOUR\n" + numbered(5, 10) + "line ELEVEN\n" + numbered(12, 20),
             "--- a/profiles.xml\n+++ b/profiles.xml\n@@ -1,14 +1,14 @@\n line 1\n line 2\n"
             " line 3\n-line 4\n+line FOUR\n line 5\n line 6\n line 7\n line 8\n line 9\n"
             " line 10\n-line 11\n+line ELEVEN\n line 12\n line 13\n line 14\n"},
            {"seven unchanged lines between two edits make two hunks",
             kLong,
             {{26, 27, "FOUR"}, {84, 86, "TWELVE"}},
             numbered(1, 3) + "line FOUR\n" + numbered(5, 11) + "line TWELVE\n" + numbered(13, 20),
             "--- a/profiles.xml\n+++ b/profiles.xml\n@@ -1,7 +1,7 @@\n line 1\n line 2\n"
             " line 3\n-line 4\n+line FOUR\n line 5\n line 6\n line 7\n@@ -9,7 +9,7 @@\n"
             " line 9\n line 10\n line 11\n-line 12\n+line TWELVE\n line 13\n line 14\n"
             " line 15\n"},
            // A side with no line is numbered as diff -u numbers it: by the
            // line before it, 0 at the start.
            {"a file emptied whole has a new side of no line",
             "a\nb\n",
             {{0, 4, ""}},
             "",
             "--- a/profiles.xml\n+++ b/profiles.xml\n@@ -1,2 +0,0 @@\n-a\n-b\n"},
            {"text put into an empty file has an old side of no line",
             "",
             {{0, 0, "a\n"}},
             "a\n",
             "--- a/profiles.xml\n+++ b/profiles.xml\n@@ -0,0 +1 @@\n+a\n"},
            {"lines added shift the later hunk",
             kLong,
             {{12, 13, "2\nline 2a"}, {132, 134, "X"}},
             numbered(1, 2) + "line 2a\n" + numbered(3, 17) + "line X\n" + numbered(19, 20),
             "--- a/profiles.xml\n+++ b/profiles.xml\n@@ -1,5 +1,6 @@\n line 1\n-line 2\n"
             "+line 2\n+line 2a\n line 3\n line 4\n line 5\n@@ -15,6 +16,6 @@\n line 15\n"
             " line 16\n line 17\n-line 18\n+line X\n line 19\n line 20\n"},
            {"edits on lines that follow each other are one block",
             "a\nb\nc\n",
             {{0, 1, "A"}, {2, 3, "B"}},
             "A\nB\nc\n",
             "--- a/profiles.xml\n+++ b/profiles.xml\n@@ -1,3 +1,3 @@\n-a\n-b\n+A\n+B\n c\n"},
            {"an edit to the same text changes nothing", "<a/>\n", {{1, 2, "a"}}, "<a/>\n", ""},
    };
    return kCases;
}

class Edits : public ::testing::TestWithParam<EditCase> {};

// Checks the edits twice over: first the bytes and the diff text against the table, then the diff
// itself by having both programs apply it to a fresh copy of before.
TEST_P(Edits, MakeTheBytesAndADiffThatPatchAndGitApplyTake) {
    const EditCase& c = GetParam();
    // One diagnostic holds the whole row, so a single bad range would drop every edit; the count
    // below catches that before the bytes are compared.
    std::vector<FixIt> edits = collected({withFixits(c.edits)}, c.before.size());
    ASSERT_EQ(edits.size(), c.edits.size());
    EXPECT_EQ(vesk::appliedFixes(c.before, edits), c.after);
    std::string diff = vesk::unifiedDiff("profiles.xml", c.before, edits);
    EXPECT_EQ(diff, c.diff);
    // With no change there is no diff for the programs to apply.
    if (diff.empty()) return;

    VESK_NEED_PROGRAM("patch");
    VESK_NEED_PROGRAM("git");
    vesk_test::TempDir dir;
    std::string patchFile = dir.write("fix.diff", diff);
    for (const char* apply : {"patch -p1 --batch --silent", "git apply --whitespace=nowarn"}) {
        // The first three letters of the command, "pat" or "git", name a directory for each
        // program, so the second does not start from the file that the first has patched.
        std::string tree = dir.path() + "/" + std::string(apply, 3);
        std::string target = dir.write(std::string(apply, 3) + "/profiles.xml", c.before);
        // The diff names a/profiles.xml and b/profiles.xml; with one leading part stripped, which
        // git apply does by default, that is profiles.xml in the directory changed to. The shell
        // opens the diff after the cd.
        std::string command =
                "cd " + shellWord(tree) + " && " + apply + " < " + shellWord(patchFile);
        // NOLINTNEXTLINE(concurrency-mt-unsafe): patch or git, from the test's one thread
        EXPECT_EQ(system(command.c_str()), 0) << apply;
        // An exit status of 0 is not enough: patch also succeeds when it places a hunk at an
        // offset or with fuzz, so the bytes are compared too.
        EXPECT_EQ(readFile(target), c.after) << apply;
    }
}

// Each row becomes a test of its own, named by its index, so a row put in the middle renumbers the
// ones after it.
INSTANTIATE_TEST_SUITE_P(Cases, Edits, ::testing::ValuesIn(editCases()));

TEST(Edits, KeepEachDiagnosticsFixitsWholeOrNotAtAll) {
    // Only the length counts here. Offsets run from 0 to 40: an insertion at {40, 40} is at the
    // end and is kept, while {38, 41} reaches past it.
    std::string before(40, 'x');
    struct {
        const char* label;
        // Their order decides who wins an overlap. With {2, 6} taken first, {5, 8} starts inside
        // it and is dropped, and {30, 31} goes with it although it collides with nothing. Ranges
        // are half open, so {6, 8} after {2, 6} is no overlap.
        std::vector<Diagnostic> diagnostics;
        // The begin offsets of the kept edits in the order returned, which is file order. Where
        // three edits all start at 7, the single 7 says that one of them was kept.
        std::vector<size_t> keptBegins;
    } const kCases[] = {
            {"file order, whatever the order of the diagnostics",
             {withFixits({{20, 22, "b"}}), withFixits({{2, 4, "a"}})},
             {2, 20}},
            {"an overlap drops the later diagnostic's every edit",
             {withFixits({{2, 6, "a"}}), withFixits({{30, 31, "c"}, {5, 8, "b"}})},
             {2}},
            {"two insertions at one place: their order would be a guess",
             {withFixits({{7, 7, "a"}}), withFixits({{7, 7, "b"}}), withFixits({{7, 9, "c"}})},
             {7}},
            {"edits that only touch are both kept",
             {withFixits({{2, 6, "a"}}), withFixits({{6, 8, "b"}}), withFixits({{8, 8, "c"}})},
             {2, 6, 8}},
            {"an edit past the end or backwards is dropped",
             {withFixits({{38, 41, "a"}}), withFixits({{9, 8, "b"}}), withFixits({{40, 40, "c"}})},
             {40}},
            {"one diagnostic's own edits may not overlap",
             {withFixits({{2, 6, "a"}, {4, 5, "b"}}), withFixits({{10, 11, "c"}})},
             {10}},
    };
    for (const auto& c : kCases) {
        std::vector<size_t> begins;
        for (const FixIt& fixit : collected(c.diagnostics, before.size())) {
            begins.push_back(fixit.begin);
        }
        EXPECT_EQ(begins, c.keptBegins) << c.label;
    }
}

// As in clang and ruff: --fix makes a diagnostic's safe fixes, wherever
// they are shown; --unsafe-fixes its unsafe ones too; a note's own fix is a
// suggestion that no mode makes, and an ignored warning asks for nothing.
TEST(Edits, MakeSafeFixesOnlyUnlessUnsafeOnesAreAskedForAndNeverANotes) {
    // Each edit puts its own letter over a different offset, so the resulting string shows at a
    // glance which fixes were made: a at 1, n at 5, s at 8, u at 11, i at 15.
    const std::string before(20, 'x');
    using vesk::Applicability;
    using vesk::FixMode;
    Diagnostic error = withFixits({{1, 2, "a"}});
    error.level = vesk::Level::kError;
    // A note is a Diagnostic too, so the same helper makes it; its fix is marked safe, which shows
    // that it is left out for being a note's and not for its applicability.
    error.notes.push_back(withFixits({{5, 6, "n"}}));
    error.notes.back().level = vesk::Level::kNote;
    // Shown under the note, the error's own.
    error.fixes.push_back({{{8, 9, "s"}}, Applicability::kSafe, 0});
    error.fixes.push_back({{{11, 12, "u"}}, Applicability::kUnsafe, 0});
    // withFixits gives every diagnostic the same id. The error needs another one, or ignoring
    // extra_attribute below would also be aimed at it.
    error.id = DiagId::duplicate_name;
    // An ignored warning is dropped before anything asks for its fixes.
    std::vector<Diagnostic> diagnostics = {error, withFixits({{15, 16, "i"}})};
    // applyTo changes the vector in place. It has to run before collected, which is told nothing
    // of the options and would take the warning's safe fix at 15.
    vesk::DiagnosticOptions quiet;
    quiet.ignore(DiagId::extra_attribute);
    quiet.applyTo(&diagnostics);
    ASSERT_EQ(diagnostics.size(), 1u);

    EXPECT_EQ(vesk::appliedFixes(before, collected(diagnostics, before.size(), FixMode::kSafe)),
              "xaxxxxxxsxxxxxxxxxxx");
    EXPECT_EQ(vesk::appliedFixes(before,
                                 collected(diagnostics, before.size(), FixMode::kSafeAndUnsafe)),
              "xaxxxxxxsxxuxxxxxxxx");
    // Even the safe fixes stay out in this mode.
    EXPECT_TRUE(collected(diagnostics, before.size(), FixMode::kNone).empty());
}

TEST(Edits, ANameWithBlanksOrNonAsciiIsQuotedAsGitQuotesIt) {
    // The two bytes of the accented letter come out as the octal escapes \303\251 and each double
    // quote as \"; the quotes around the name also take in the a/ or b/ prefix.
    const std::string name = "my caf\xc3\xa9 \"1\".xml";
    std::string diff = vesk::unifiedDiff(name, "<a/>\n", {{1, 2, "b"}});
    // Just the two header lines, up to the first hunk, are compared here; the hunk is tested by
    // applying it.
    EXPECT_EQ(diff.substr(0, diff.find("@@")),
              "--- \"a/my caf\\303\\251 \\\"1\\\".xml\"\n"
              "+++ \"b/my caf\\303\\251 \\\"1\\\".xml\"\n");
    VESK_NEED_PROGRAM("patch");
    VESK_NEED_PROGRAM("git");
    vesk_test::TempDir dir;
    std::string patchFile = dir.write("fix.diff", diff);
    for (const char* apply : {"patch -p1 --batch --silent", "git apply"}) {
        // Both programs work in the same directory, so the old text is written again before each
        // run.
        std::string target = dir.write(name, "<a/>\n");
        std::string command =
                "cd " + shellWord(dir.path()) + " && " + apply + " < " + shellWord(patchFile);
        // NOLINTNEXTLINE(concurrency-mt-unsafe): patch or git, from the test's one thread
        EXPECT_EQ(system(command.c_str()), 0) << apply;
        EXPECT_EQ(readFile(target), "<b/>\n") << apply;
    }
}

// Seeded edits of seeded files of LF and CRLF lines, blank lines, an
// unended last line or none: each diff, applied by patch, gives the bytes
// the edits give.
TEST(Edits, AnyEditsGiveADiffThatPatchAppliesToTheSameBytes) {
    // A fixed seed makes a failing round come back on the next run. The distributions may draw
    // differently in another standard library, so a round number holds for one build setup.
    std::mt19937 random(22);
    // Joined at random these give the line endings and blank lines wanted. The accented letter is
    // two bytes, so an edit may begin or end inside it, as it may between \r and \n.
    const char* const kPieces[] = {"<a/>", "\n", "\r\n", "x", "\xc3\xa9", " ", "\n\n"};
    vesk_test::TempDir dir;
    for (int round = 0; round < 40; round++) {
        std::string before;
        // The count is drawn once, in the loop's initialiser; 0 leaves an empty file.
        for (int i = std::uniform_int_distribution<int>(0, 40)(random); i > 0; i--) {
            before += kPieces[random() % (sizeof kPieces / sizeof kPieces[0])];
        }
        std::vector<Diagnostic> diagnostics;
        for (int i = std::uniform_int_distribution<int>(1, 4)(random); i > 0; i--) {
            // The range is 0 to 5 bytes long and cut off at the end of the text: with 10 bytes, a
            // begin of 8 and a draw of 5 give {8, 10}. Begin may equal the size, which is an
            // insertion at the end, and no range runs backwards.
            size_t begin = std::uniform_int_distribution<size_t>(0, before.size())(random);
            size_t end = std::min(before.size(), begin + random() % 6);
            std::string text;
            // No piece at all makes the edit a deletion, or nothing when its range is empty too.
            for (int k = static_cast<int>(random() % 3); k > 0; k--) {
                text += kPieces[random() % (sizeof kPieces / sizeof kPieces[0])];
            }
            // A diagnostic for each edit, so that an overlap costs one edit and not the whole
            // round.
            diagnostics.push_back(withFixits({{begin, end, text}}));
        }
        std::vector<FixIt> edits = collected(diagnostics, before.size());
        std::string after = vesk::appliedFixes(before, edits);
        std::string diff = vesk::unifiedDiff("profiles.xml", before, edits);
        // The diff must be empty exactly when the bytes are unchanged, as when an edit puts back
        // the text it takes out.
        EXPECT_EQ(diff.empty(), after == before) << round;
        if (diff.empty()) continue;
        // The same two names are used every round, each written anew, so no round depends on what
        // patch left behind. The option against backups keeps patch from adding an .orig file when
        // a hunk does not match exactly.
        std::string target = dir.write("profiles.xml", before);
        std::string patchFile = dir.write("fix.diff", diff);
        std::string command = "cd " + shellWord(dir.path()) +
                              " && patch -p1 --batch --silent --no-backup-if-mismatch < " +
                              shellWord(patchFile);
        // NOLINTNEXTLINE(concurrency-mt-unsafe): patch or git, from the test's one thread
        EXPECT_EQ(system(command.c_str()), 0) << round << "\n" << diff;
        EXPECT_EQ(readFile(target), after) << round << "\n" << diff;
    }
}

// GoogleTest makes a new fixture for each test, so each starts with its own directory and may
// count the entries in it.
class Replace : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& content) {
        return mDir.write(name, content);
    }
    // What is left of the directory after a failed rewrite, and the file.
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a directory and a file in it
    void expectUntouched(const std::string& dir, const std::string& path,
                         const std::string& content, size_t entryCount) {
        // The content shows that the file was not cut short or half written; the entry count,
        // which includes the file itself, shows that no temporary copy stayed behind.
        EXPECT_EQ(readFile(path), content);
        EXPECT_EQ(entries(dir).size(), entryCount);
    }
    vesk_test::TempDir mDir;
};

TEST_F(Replace, WritesTheBytesWithTheFilesModeAndLeavesNothingElse) {
    std::string path = write("profiles.xml", "<old/>\n");
    // A mode set by hand, so that finding it again on the new file shows it was carried over and
    // did not come from the defaults for new files.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    android::base::Result<void> replaced = vesk::replaceFile(path, "<new/>\r\n");
    ASSERT_TRUE(replaced.ok()) << replaced.error();
    EXPECT_EQ(readFile(path), "<new/>\r\n");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask takes off the file type and leaves the permission bits with setuid, setgid and
    // sticky.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(mDir.path()), std::vector<std::string>{"profiles.xml"});
}

TEST_F(Replace, RefusesASymlinkAndWhatIsNotAFile) {
    std::string target = write("real.xml", "<old/>\n");
    std::string link = mDir.path() + "/link.xml";
    // The link's text is relative and is resolved from the link's own directory, so it reaches
    // real.xml beside it.
    ASSERT_EQ(symlink("real.xml", link.c_str()), 0);
    android::base::Result<void> replaced = vesk::replaceFile(link, "<new/>\n");
    ASSERT_FALSE(replaced.ok());
    EXPECT_EQ(replaced.error().message(),
              link + " is a symlink; it is left as it is, and so is what it points to");
    // The two entries are the target and the link. This has to come before the FIFO is made, which
    // would be a third.
    expectUntouched(mDir.path(), target, "<old/>\n", 2);
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report a regular file even with the
    // link in place.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    // A plain open of a FIFO for reading or for writing waits for the other end, so the refusal
    // must come without such an open, or this test would hang.
    std::string fifo = mDir.path() + "/fifo.xml";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    replaced = vesk::replaceFile(fifo, "<new/>\n");
    ASSERT_FALSE(replaced.ok());
    EXPECT_EQ(replaced.error().message(), fifo + " is not a regular file; it is left as it is");
    replaced = vesk::replaceFile(mDir.path() + "/missing.xml", "<new/>\n");
    ASSERT_FALSE(replaced.ok());
    EXPECT_EQ(replaced.error().message(),
              "cannot write " + mDir.path() + "/missing.xml: No such file or directory");
}

TEST_F(Replace, LeavesTheFileAsItWasWhenItsDirectoryIsNotWritable) {
    std::string dir = mDir.path() + "/ro";
    std::string path = write("ro/profiles.xml", "<old/>\n");
    // Search permission for others on the parent lets the identity taken on below reach the
    // subdirectory; without it the failure would come from the path and not from the read-only
    // directory.
    ASSERT_EQ(chmod(mDir.path().c_str(), 0711), 0);
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    // Root writes anywhere; with another file-system identity it is held
    // to the directory's mode like anyone, and only for this thread.
    bool root = geteuid() == 0;
    // Moving the file-system user id from 0 to another also takes away the capabilities that
    // override file permissions, so the 0555 mode holds.
    if (root) setfsuid(65534);
    android::base::Result<void> replaced = vesk::replaceFile(path, "<new/>\n");
    // Identity and mode are put back before the first check on the result, because a failed ASSERT
    // returns at once and would leave the thread and the directory changed for the clean-up.
    if (root) setfsuid(0);
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    ASSERT_FALSE(replaced.ok());
    EXPECT_EQ(replaced.error().message(),
              "cannot write a temporary file beside " + path + ": Permission denied");
    expectUntouched(dir, path, "<old/>\n", 1);
}

TEST_F(Replace, LeavesTheFileAsItWasWhenTheDiskFillsUp) {
    std::string path = write("profiles.xml", "<old/>\n");
    // A file-size limit fails the write as a full disk does, part way.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privilege. Of the 4096
    // bytes, 4 fit in the file before writing fails.
    small.rlim_cur = 4;
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with EFBIG, the "File too large" of the message. It has to be set before the
    // limit is.
    void (*savedHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    android::base::Result<void> replaced = vesk::replaceFile(path, std::string(4096, 'x'));
    // The limit holds for the whole process, so it is lifted before anything else is written.
    // These two are EXPECTs so that a failure of the first does not skip putting the handler back.
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    EXPECT_NE(signal(SIGXFSZ, savedHandler), SIG_ERR);
    ASSERT_FALSE(replaced.ok());
    EXPECT_EQ(replaced.error().message(),
              "cannot write the fixed copy of " + path + ": File too large; it is left as it was");
    // One entry means that the partly written copy was removed.
    expectUntouched(mDir.path(), path, "<old/>\n", 1);
}

}  // namespace
