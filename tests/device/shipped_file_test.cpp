// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The device's test of its own profile file, run here on files of ours: it
// passes on a clean file, prints the checker's diagnostics, fails on every
// error and on every warning about a profile camera code can never get, and
// fails on a missing file.
#include <ctype.h>

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/DiagnosticCases.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace {

// Runs the device test as a program of its own on a profile file written for the occasion, then
// judges it from outside by exit status and printed output. runOn puts the content in a fresh
// directory and returns the finished run; diagnosticsIn cuts the output down to the lines that
// carry a position. The table compares both with shared cases, and the tests after it look for
// exact summary, caret and gtest lines. The name below both places the file and recognises its
// lines, so the program has to be built to read that same name.
const char kProfileName[] = VESK_TEST_PROFILE_PATH;

// Runs the device test with content as the profile file; null: no file.
vesk_test::ProgramRun runOn(const std::string* content) {
    // A directory per run keeps one case's file from being found by the next, which the
    // missing-file case depends on. It is a local, so it outlives the run and ends with it.
    vesk_test::TempDir dir;
    if (content != nullptr) dir.write(kProfileName, *content);
    return vesk_test::runProgram(VESK_PROFILE_FILE_TEST, {}, "", dir.path());
}

// The lines that give a position in the profile file, in order, each after
// "FILE:"; the summary line gives none.
std::vector<std::string> diagnosticsIn(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    const std::string prefix = std::string(kProfileName) + ":";
    for (std::string line; std::getline(in, line);) {
        // The digit after the prefix is what tells a diagnostic from the summary: "FILE:3:19:
        // error" is kept as "3:19: error", while "FILE: 1 Package element" has a blank there. The
        // size test comes first so that a bare "FILE:" is not indexed past its text.
        if (line.rfind(prefix, 0) == 0 && line.size() > prefix.size() &&
            isdigit(static_cast<unsigned char>(line[prefix.size()]))) {
            lines.push_back(line.substr(prefix.size()));
        }
    }
    return lines;
}

// The status gtest's RUN_ALL_TESTS returns when a test fails. Comparing with exactly 1, not just
// nonzero, keeps another exit status from counting as the expected failure.
const int kFails = 1;

class DeviceDiagnosticTable : public ::testing::TestWithParam<vesk_test::DiagnosticCase> {};

TEST_P(DeviceDiagnosticTable, GivesTheCheckersDiagnosticsAndItsOwnVerdict) {
    const vesk_test::DiagnosticCase& c = GetParam();
    vesk_test::ProgramRun run = runOn(&c.content);
    // The verdict is a field of its own in the case, since a file may have diagnostics and still
    // pass.
    EXPECT_EQ(run.status, c.deviceFails ? kFails : 0) << run.out << run.err;
    EXPECT_EQ(diagnosticsIn(run.out), c.diagnostics) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceDiagnosticTable,
                         ::testing::ValuesIn(vesk_test::diagnosticCases()),
                         [](const ::testing::TestParamInfo<vesk_test::DiagnosticCase>& info) {
                             return info.param.label;
                         });

TEST(DeviceProfileFile, CleanFilePasses) {
    const std::string clean =
            "<CamProfiles>\n"
            "  <Package name=\"com.a\" supportedPreviewSizes=\"1280x720\""
            " supportedVideoSizes=\"\" supportedPictureSizes=\"\" fpsRange=\"\"/>\n"
            "  <EvictedPackage comingname=\"com.a\" stillname=\"com.b\"/>\n"
            "</CamProfiles>\n";
    vesk_test::ProgramRun run = runOn(&clean);
    EXPECT_EQ(run.status, 0) << run.out;
    // The newline on both sides makes this match a whole line, so extra text before or after the
    // counts fails the test.
    EXPECT_NE(run.out.find("\n" + std::string(kProfileName) +
                           ": 1 Package element, 1 record; 1 EvictedPackage element, 1 record\n"),
              std::string::npos)
            << run.out;
    EXPECT_NE(run.out.find("\n[  PASSED  ] 1 test.\n"), std::string::npos) << run.out;
}

TEST(DeviceProfileFile, EveryProblemOfAFileFailsIt) {
    const std::string bad =
            "<CamProfiles>\n"
            "  <Package name=\"com.a\" supportedPreviewSizes=\"\""
            " supportedVideoSizes=\"\" supportedPictureSizes=\"\""
            " fpsRange=\"60,60\"/>\n"
            "  <EvictedPackage stillname=\"com.b\" comingname=\"com.a\"/>\n"
            "  <Package name=\"com.c\"/>\n"
            "  </Other>\n";
    vesk_test::ProgramRun run = runOn(&bad);
    EXPECT_EQ(run.status, kFails);
    // Columns count from 1. In 2:98 and 3:19 they point at the attribute name, in 4:3 at the "<"
    // of an element that lacks attributes, and in 5:5 at the name inside "</Other>". Each note
    // follows the error it explains, which is why 1:1 comes last: the order is not that of the
    // positions alone.
    EXPECT_EQ(diagnosticsIn(run.out),
              (std::vector<std::string>{
                      "2:98: error: rejected Package: [createPackageProfiles] unknown Package "
                      "fpsRange[60,60] is not support [rejected-element]",
                      "2:98: note: fpsRange must be empty or one of 10,10 15,15 5,20 15,20 "
                      "20,20 24,24 5,30 30,30, not '60,60' [note-fps-range]",
                      "3:19: error: rejected EvictedPackage: [createEvictedPackageProfiles] "
                      "unknown Package atts[0]:stillname atts[2]:comingname [rejected-element]",
                      "3:19: note: the first attribute must be 'comingname', not 'stillname' "
                      "[note-wrong-attribute]",
                      "4:3: error: rejected Package: [createPackageProfiles] unknown Package "
                      "atts[0]:name atts[2]:(null) atts[4]:(null) atts[6]:(null) atts[8]:(null) "
                      "[rejected-element]",
                      "4:3: note: missing attributes 'supportedPreviewSizes', "
                      "'supportedVideoSizes', 'supportedPictureSizes', 'fpsRange' "
                      "[note-missing-attributes]",
                      "5:5: error: malformed XML: mismatched tag; nothing after it is loaded "
                      "[malformed-xml]",
                      "1:1: note: element 'CamProfiles' opened here is not closed "
                      "[note-unclosed-element]"}))
            << run.out;
    EXPECT_NE(run.out.find("\n[  FAILED  ] 1 test, listed below:\n"), std::string::npos) << run.out;
    // A failure message shows the line that fails, with a caret.
    EXPECT_NE(
            run.out.find(std::string(kProfileName) +
                         ":3:19: error: rejected EvictedPackage: [createEvictedPackageProfiles] "
                         "unknown Package atts[0]:stillname atts[2]:comingname [rejected-element]\n"
                         "  <EvictedPackage stillname=\"com.b\" comingname=\"com.a\"/>\n"
                         "                  ^~~~~~~~~\n"),
            std::string::npos)
            << run.out;
}

TEST(DeviceProfileFile, MissingFileFails) {
    // Null differs from an empty string here: an empty string would still create the file.
    vesk_test::ProgramRun run = runOn(nullptr);
    EXPECT_EQ(run.status, kFails);
    EXPECT_NE(run.out.find(std::string("\nthe profile file ") + kProfileName +
                           " cannot be read: No such file or directory\n"),
              std::string::npos)
            << run.out;
}

}  // namespace
