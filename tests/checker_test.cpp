// vesk-camprofiles-check end to end: its output, its exit status and its usage.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/EndlessFifo.h"
#include "support/Profiles.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace {

using ToolRun = vesk_test::ProgramRun;

// Runs the checker with args; its standard input is a pipe fed with the
// contents of stdinFile when one is given.
ToolRun check(const std::vector<std::string>& args, const std::string& stdinFile = "") {
    // VESK_CHECKER_PATH comes from the build, so the tests run the built program as a process of
    // its own and see only what a user would see: its output, its error text and its exit status.
    return vesk_test::runProgram(VESK_CHECKER_PATH, args, stdinFile);
}

// The framework makes a new fixture for each test, so each one starts with its own directory and
// sees no profile file written by another.
class Checker : public ::testing::Test {
protected:
    // Gives back the path of the new file. Tests pass it to the checker and also put it into the
    // expected text, since report lines start with the path as it was given. The name is fixed, so
    // a test that needs two files at once must name the other itself.
    std::string write(const std::string& content) { return mDir.write("profiles.xml", content); }
    vesk_test::TempDir mDir;
};

TEST_F(Checker, ShippedSampleIsCleanAndAnswersLookups) {
    // Both spellings of each option are used, with the name as the next argument and after an
    // equals sign. The second lookup differs from the first only in one capital letter, and must
    // fail. The second eviction query asks for a name that appears as a stillname, which must not
    // count as a match.
    ToolRun run = check({VESK_SAMPLE_PATH, "--quiet", "--lookup", "com.example.qrreader",
                     "--lookup=com.Example.qrreader", "--evicted", "com.example.docscan",
                     "--evicted=com.example.qrreader"});
    // Two of the four queries find nothing, yet the status stays 0: a query without an answer is a
    // result, not a fault of the file.
    EXPECT_EQ(run.status, 0) << run.err;
    // A position such as [4/5] counts from one. An fpsRange of [-1,-1] is how a record shows that
    // its range was left empty.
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
    EXPECT_EQ(run.err, "");
}

TEST_F(Checker, PrintsTheLibraryLinesInLogcatFormat) {
    std::string path = write(vesk_test::profileDocument(vesk_test::packageElement("com.a")));
    ToolRun run = check({path, "--lookup", "com.a"});
    EXPECT_EQ(run.status, 0);
    // The order matters as much as the text. The library logs the new record while loading, so
    // that line precedes the summary; it logs the selection during the lookup, so that line stands
    // between the summary and the answer. Without --quiet these lines share standard output with
    // the report.
    EXPECT_EQ(run.out,
              "I/VeskZuvCamProfiles: [createPackageProfiles] packagename [com.a], "
              "supportedPreviewSizes:[1920x1080] supportedVideoSizes:[1280x720] "
              "supportedPictureSizes:[4000x3000] fpsRange[5,30]\n" +
                      path + ": 1 Package element, 1 record; 0 EvictedPackage elements, 0 records\n"
                      "I/VeskZuvCamProfiles: select appropriate PackageProfiles [1/1]\n"
                      "lookup com.a: Package [1/1] supportedPreviewSizes [1920x1080] "
                      "supportedVideoSizes [1280x720] supportedPictureSizes [4000x3000] "
                      "fpsRange [5,30]\n");
}

TEST_F(Checker, NamesTheLineAndReasonOfEachRejectedElement) {
    std::string path = write("<CamProfiles>\n" + vesk_test::packageElement("com.a") +
                             vesk_test::packageElement("com.b", "a", "b", "c", "60,60") +
                             "<EvictedPackage comingname=\"x\"\n  stillname=\"y\"/>\n" +
                             "<EvictedPackage stillname=\"y\" comingname=\"x\"/>\n"
                             "</CamProfiles>\n");
    ToolRun run = check({path, "-q"});
    EXPECT_EQ(run.status, 1);
    // Elements and records are counted apart, so a rejected element raises only the first number:
    // two Package elements give one record.
    EXPECT_EQ(run.out,
              path + ": 2 Package elements, 1 record; 2 EvictedPackage elements, 1 record\n" +
                      path + ":3: rejected Package: [createPackageProfiles] unknown Package "
                             "fpsRange[60,60] is not support\n" +
                      path + ":6: rejected EvictedPackage: [createEvictedPackageProfiles] unknown "
                             "Package atts[0]:stillname atts[2]:comingname\n");
}

TEST_F(Checker, ReportsMalformedXmlWithItsPosition) {
    std::string path = write("<CamProfiles>\n" + vesk_test::packageElement("com.a") +
                             "  </Other>\n" + vesk_test::packageElement("com.b"));
    ToolRun run = check({path, "--quiet", "--lookup", "com.b"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              path + ": 1 Package element, 1 record; 0 EvictedPackage elements, 0 records\n" +
                      path + ":3:5: malformed XML: mismatched tag; nothing after it is loaded\n"
                             "lookup com.b: not found\n");
}

TEST_F(Checker, UnreadableFileExitsTwoWithTheReason) {
    std::string path = mDir.path() + "/absent.xml";
    ToolRun run = check({path});
    EXPECT_EQ(run.status, 2);
    // No summary may appear here, or an unreadable file would look like one with no elements.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vesk-camprofiles-check: " + path +
                               " cannot be read: No such file or directory\n");

    // On Linux a directory can be opened for reading and fails only when read, so this covers a
    // different failure from the missing file.
    run = check({mDir.path(), "--quiet"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vesk-camprofiles-check: " + mDir.path() + " cannot be read: Is a directory\n");
}

TEST_F(Checker, PipeGivesTheSameReportAsThePath) {
    // A pipe can be read only once: the report must still come from the
    // bytes the library loaded.
    std::string content = "<CamProfiles>\n" + vesk_test::packageElement("com.a") +
                          vesk_test::packageElement("com.b", "a", "b", "c", "60,60") +
                          "<Package name=\"com.c\"/>\n</CamProfiles>\n";
    std::string path = write(content);
    ToolRun byPath = check({path, "-q"});
    // The same file feeds the pipe, so both runs get equal bytes and may differ only in the name
    // they print.
    ToolRun byPipe = check({"/dev/stdin", "-q"}, path);
    EXPECT_EQ(byPath.status, 1);
    EXPECT_EQ(byPipe.status, byPath.status);
    const std::string report =
            ": 3 Package elements, 1 record; 0 EvictedPackage elements, 0 records\n"
            "FILE:3: rejected Package: [createPackageProfiles] unknown Package fpsRange[60,60] "
            "is not support\n"
            "FILE:4: rejected Package: [createPackageProfiles] unknown Package atts[0]:name "
            "atts[2]:(null) atts[4]:(null) atts[6]:(null) atts[8]:(null)\n";
    // Puts the name in front of the report and in place of each FILE mark. The name must not end
    // in FILE itself, since the search starts over after each replacement.
    auto named = [&](const std::string& file) {
        std::string text = file + report;
        for (size_t at; (at = text.find("FILE:")) != std::string::npos;) {
            // Four characters are replaced, not five, so the colon stays: FILE:3: becomes
            // /dev/stdin:3:.
            text.replace(at, 4, file);
        }
        return text;
    };
    // Each run is held against the expected text, not against the other, so a mistake made by both
    // cannot pass.
    EXPECT_EQ(byPath.out, named(path));
    EXPECT_EQ(byPipe.out, named("/dev/stdin"));
}

TEST_F(Checker, EndlessGarbageEndsAtTheFirstError) {
    // The loader reads nothing after the first XML error, so neither may the
    // checker: on an endless input it would otherwise never end.
    std::string fifo = mDir.path() + "/endless.xml";
    vesk_test::EndlessFifo endless(fifo, "<r>\n" + vesk_test::packageElement("com.a"));
    // Without the pipe the checker would merely report a missing file, so the test stops here.
    ASSERT_TRUE(endless.created());
    ToolRun run = check({fifo, "-q"});

    EXPECT_TRUE(endless.readerLeft()) << "the checker read on after the parse error";
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, fifo + ": 1 Package element, 1 record; 0 EvictedPackage elements, 0 records\n" +
                               fifo + ":3:2: malformed XML: not well-formed (invalid token); "
                                      "nothing after it is loaded\n");
}

TEST_F(Checker, EmptyFileIsCleanlyEmpty) {
    // XML requires a root element, but a file of no bytes counts as one with no profiles and gives
    // status 0.
    ToolRun run = check({write(""), "-q"});
    EXPECT_EQ(run.status, 0);
    // The search starts at the colon because the path of the temporary file is not kept.
    EXPECT_NE(run.out.find(": 0 Package elements, 0 records; 0 EvictedPackage elements, 0 records\n"),
              std::string::npos);
}

TEST(CheckerUsage, HelpAndBadUsage) {
    ToolRun help = check({"--help"});
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // output begins with the text.
    EXPECT_EQ(help.out.rfind("usage: vesk-camprofiles-check FILE", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");

    struct Bad {
        std::vector<std::string> args;
        std::string problem;
    };
    // None of these files is created. The expected messages speak of the arguments alone, so bad
    // usage must be found before a file is opened.
    const std::vector<Bad> cases = {
            {{}, "no FILE given"},
            {{"--quiet"}, "no FILE given"},
            {{"a.xml", "b.xml"}, "only one FILE, not also b.xml"},
            {{"a.xml", "--verbose"}, "unknown option --verbose"},
            {{"a.xml", "--lookup"}, "--lookup needs a NAME"},
            {{"a.xml", "--evicted"}, "--evicted needs a NAME"},
    };
    for (const Bad& bad : cases) {
        ToolRun run = check(bad.args);
        EXPECT_EQ(run.status, 2) << bad.problem;
        EXPECT_EQ(run.out, "") << bad.problem;
        // A usage error gives its reason, an empty line and then the usage, all on standard error;
        // --help prints the usage on standard output instead.
        EXPECT_EQ(run.err.rfind("vesk-camprofiles-check: " + bad.problem + "\n\nusage: ", 0), 0u)
                << run.err;
    }
}

TEST_F(Checker, DoubleDashEndsOptions) {
    std::string path = mDir.write("-odd.xml", vesk_test::profileDocument(""));
    ToolRun run = check({"-q", "--", path});
    EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
