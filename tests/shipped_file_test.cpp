// The device's test of its own profile file, run here on files of ours: it
// passes on a clean file, and fails naming the line and the reason of every
// rejected element, the position of malformed XML, or the missing file.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Profiles.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace {

// Set by the build. It serves both as the path of the file written into the temporary directory
// and as the prefix of the expected messages, so the two cannot drift apart.
const char kProfileName[] = VESK_TEST_PROFILE_PATH;

// One run of the device test: the profile file it finds, the exit status it must return and lines
// its standard output must contain. Other output is allowed, and the order of the lines is not
// checked.
struct FileCase {
    const char* label;
    const char* content;  // null: no profile file at all
    int status;
    std::vector<std::string> lines;  // each must stand whole in the output
};

// GoogleTest finds this by the argument's type and prints the label for a case, instead of the
// bytes of the struct.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.label; }

class DeviceProfileFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(DeviceProfileFileTest, Verdict) {
    const FileCase& c = GetParam();
    // A new directory for each case, so in the missing case no file from an earlier one can be
    // found.
    vesk_test::TempDir dir;
    if (c.content != nullptr) dir.write(kProfileName, c.content);
    vesk_test::ProgramRun run = vesk_test::runProgram(VESK_PROFILE_FILE_TEST, {}, "", dir.path());
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    for (const std::string& line : c.lines) {
        // The newlines on both sides demand a whole line: a message with extra text before or
        // after it does not match.
        EXPECT_NE(run.out.find("\n" + line + "\n"), std::string::npos)
                << "no line \"" << line << "\" in\n" << run.out;
    }
}

// A std::string, so that + joins it to the literals in the table below.
const std::string p = kProfileName;

// The clean case shows that empty size lists and an empty fpsRange are accepted. In the second,
// each rejected element is reported with its own line and reading goes on, until the mismatched
// tag ends it. Its position 5:5 is the O of Other, after two spaces and the two characters that
// open an end tag. Attributes print as name and value pairs, so the names are at even indexes, and
// those that com.c lacks print as (null). The missing case must fail too, not pass for want of
// anything to check.
INSTANTIATE_TEST_SUITE_P(
        Files, DeviceProfileFileTest,
        ::testing::Values(
                FileCase{"clean",
                         "<CamProfiles>\n"
                         "  <Package name=\"com.a\" supportedPreviewSizes=\"1280x720\""
                         " supportedVideoSizes=\"\" supportedPictureSizes=\"\" fpsRange=\"\"/>\n"
                         "  <EvictedPackage comingname=\"com.a\" stillname=\"com.b\"/>\n"
                         "</CamProfiles>\n",
                         0,
                         {p + ": 1 Package element, 1 record; 1 EvictedPackage element, 1 "
                              "record",
                          "[  PASSED  ] 1 test."}},
                FileCase{"rejected_then_malformed",
                         "<CamProfiles>\n"
                         "  <Package name=\"com.a\" supportedPreviewSizes=\"\""
                         " supportedVideoSizes=\"\" supportedPictureSizes=\"\""
                         " fpsRange=\"60,60\"/>\n"
                         "  <EvictedPackage stillname=\"com.b\" comingname=\"com.a\"/>\n"
                         "  <Package name=\"com.c\"/>\n"
                         "  </Other>\n",
                         1,
                         {p + ":2: rejected Package: [createPackageProfiles] unknown Package "
                              "fpsRange[60,60] is not support",
                          p + ":3: rejected EvictedPackage: [createEvictedPackageProfiles] "
                              "unknown Package atts[0]:stillname atts[2]:comingname",
                          p + ":4: rejected Package: [createPackageProfiles] unknown Package "
                              "atts[0]:name atts[2]:(null) atts[4]:(null) atts[6]:(null) "
                              "atts[8]:(null)",
                          p + ":5:5: malformed XML: mismatched tag; nothing after it is loaded",
                          "[  FAILED  ] 1 test, listed below:"}},
                FileCase{"missing",
                         nullptr,
                         1,
                         {"the profile file " + p +
                                  " cannot be read: No such file or directory",
                          "[  FAILED  ] 1 test, listed below:"}}),
        [](const ::testing::TestParamInfo<FileCase>& info) { return info.param.label; });

}  // namespace
