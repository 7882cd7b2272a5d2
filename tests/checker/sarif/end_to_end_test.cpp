// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

// The checker's SARIF log end to end: what standard error keeps beside it,
// how it names the files and the source root, the tool and the category.
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CheckerRun.h"
#include "sarif/StrictJson.h"
#include "support/Profiles.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace {

using vesk_test::check;
using vesk_test::Checker;
using vesk_test::linesOf;
using vesk_test::sarifOf;
using vesk_test::ToolRun;

// A file: URI's path as the file system names it.
std::string percentDecoded(const std::string& text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '%' && i + 2 < text.size()) {
            decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// With --format=sarif, standard error holds only what kept a file from
// being checked, and the library's lines only on --log; the log holds those
// lines, and a file that could not be read as an error of the run.
TEST_F(Checker, SarifStandardErrorHoldsOnlyWhatWentWrong) {
    const std::string path = write(vesk_test::profileDocument(
            vesk_test::packageElement("com.a") + "  <EvictedPackage comingname=\"a\"/>\n"));
    const std::string missing = mDir.path() + "/missing.xml";
    // The plain form's lines of the library: an info line and a warning.
    std::string libraryLines;
    for (const std::string& line : linesOf(check({path}).err)) {
        if (line.find("/VeskZuvCamProfiles: ") == 1) libraryLines += line + "\n";
    }
    ASSERT_EQ(linesOf(libraryLines).size(), 2u) << libraryLines;
    const std::string problem =
            "vesk-camprofiles-check: " + missing + " cannot be read: No such file or directory\n";
    // NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): a few rows, fields as a row reads
    struct {
        std::vector<std::string> args;
        int status;
        std::string err;
        bool notified;  // the library's lines are in the log
        // (the rejected pairing is an error: exit status 1)
    } const kRuns[] = {
            {{"--format=sarif", path}, 1, "", true},
            {{"--format=sarif", "--log", path}, 1, libraryLines, true},
            {{"--format=sarif", "-q", path}, 1, "", false},
            {{"--format=sarif", "-q", "--log", path}, 1, "", false},
            {{"--format=sarif", path, missing}, 2, problem, true},
    };
    for (const auto& run : kRuns) {
        ToolRun sarif = check(run.args);
        const std::string what = run.args.back() + (run.args.size() > 2 ? " " + run.args[1] : "");
        EXPECT_EQ(sarif.status, run.status) << what;
        EXPECT_EQ(sarif.err, run.err) << what;
        const Json::Value invocation = sarifOf(sarif)["runs"][0]["invocations"][0];
        EXPECT_EQ(invocation["exitCode"].asInt(), run.status) << what;
        EXPECT_EQ(invocation["executionSuccessful"].asBool(), run.status != 2) << what;
        std::vector<std::string> notified;
        for (const Json::Value& notification : invocation["toolExecutionNotifications"]) {
            const std::string text = notification["message"]["text"].asString();
            notified.push_back(notification["level"].asString() + " " +
                               text.substr(0, text.size() - 1));
        }
        std::vector<std::string> expected;
        for (const std::string& line : linesOf(libraryLines)) {
            if (run.notified) expected.push_back("note " + line);
        }
        if (run.status == 2) expected.push_back("error " + problem.substr(24, problem.size() - 25));
        EXPECT_EQ(notified, expected) << what;
    }
}

// Files under --sarif-root (the working directory by default) are named
// relative to %SRCROOT%, which the log names by its file: URI; others by
// theirs.
TEST_F(Checker, SarifNamesFilesFromTheSourceRoot) {
    const std::string profile = vesk_test::profileDocument(vesk_test::packageElement("com.a"));
    write(profile, "top.xml");
    ASSERT_EQ(mkdir((mDir.path() + "/my device").c_str(), 0755), 0);
    write(profile, "my device/p.xml");
    const std::string top = mDir.path();
    struct {
        std::string cwd;
        std::vector<std::string> args;
        std::string root;  // the URI of %SRCROOT%
        std::string uri;
        bool based;
    } const kRuns[] = {
            {top, {"top.xml"}, "file://" + top + "/", "top.xml", true},
            {top, {"my device/../top.xml"}, "file://" + top + "/", "top.xml", true},
            {top, {"my device/p.xml"}, "file://" + top + "/", "my%20device/p.xml", true},
            {top + "/my device",
             {"../top.xml"},
             "file://" + top + "/my%20device/",
             "file://" + top + "/top.xml",
             false},
            {"/", {top + "/top.xml"}, "file:///", top.substr(1) + "/top.xml", true},
            {top,
             {"--sarif-root", "my device", "my device/p.xml"},
             "file://" + top + "/my%20device/",
             "p.xml",
             true},
            {top,
             {"--sarif-root=" + top + "/my device", top + "/top.xml"},
             "file://" + top + "/my%20device/",
             "file://" + top + "/top.xml",
             false},
    };
    for (const auto& run : kRuns) {
        std::vector<std::string> args = {"-q", "--format=sarif"};
        args.insert(args.end(), run.args.begin(), run.args.end());
        ToolRun sarif = vesk_test::runProgram(VESK_CHECKER_PATH, args, "", run.cwd);
        ASSERT_EQ(sarif.status, 0) << sarif.err;
        const Json::Value log = sarifOf(sarif)["runs"][0];
        EXPECT_EQ(log["originalUriBaseIds"]["%SRCROOT%"]["uri"].asString(), run.root)
                << run.args.back();
        const Json::Value& location = log["artifacts"][0]["location"];
        EXPECT_EQ(location["uri"].asString(), run.uri) << run.args.back();
        EXPECT_EQ(location["uriBaseId"].asString(), run.based ? "%SRCROOT%" : "")
                << run.args.back();
    }

    // Standard input has no URI: its artifact says what it is.
    ToolRun piped = check({"-q", "--format=sarif", "-"}, top + "/top.xml");
    const Json::Value input = sarifOf(piped)["runs"][0]["artifacts"][0];
    EXPECT_FALSE(input.isMember("location"));
    EXPECT_EQ(input["description"]["text"].asString(), "standard input");

    ToolRun noRoot = check({"--format=sarif", "--sarif-root", top + "/none", "top.xml"});
    EXPECT_EQ(noRoot.status, 2);
    EXPECT_EQ(noRoot.err,
              "vesk-camprofiles-check: --sarif-root " + top + "/none: No such file or directory\n");
    EXPECT_EQ(check({"--sarif-root", top, "top.xml"}).status, 2);
}

// The log's category, version and information page: the README the running
// checker finds where an install puts it beside itself, or none at all for
// a checker copied where no README is.
TEST_F(Checker, SarifNamesTheToolAndItsCategory) {
    const std::string path = write(vesk_test::profileDocument(vesk_test::packageElement("com.a")));
    const Json::Value built = sarifOf(check({"-q", "--format=sarif", path}))["runs"][0];
    EXPECT_EQ(built["automationDetails"]["id"].asString(), "vesk-camprofiles-check/");
    const Json::Value& driver = built["tool"]["driver"];
    EXPECT_EQ(driver["semanticVersion"].asString(), VESK_VERSION);
    const std::string uri = driver["informationUri"].asString();
    std::unique_ptr<char, decltype(&free)> staged(realpath(VESK_STAGED_PAGE, nullptr), free);
    ASSERT_NE(staged, nullptr) << VESK_STAGED_PAGE;
    ASSERT_EQ(uri.rfind("file://", 0), 0u) << uri;
    // A checkout under a path with a blank gives "%20" in the URI.
    EXPECT_EQ(percentDecoded(uri.substr(7)), std::string(staged.get()));

    ToolRun category = check({"-q", "--format=sarif", "--sarif-category", "profiles/vendor", path});
    EXPECT_EQ(sarifOf(category)["runs"][0]["automationDetails"]["id"].asString(),
              "profiles/vendor");

    const std::string copy = mDir.path() + "/vesk-camprofiles-check";
    {
        std::ifstream from(VESK_CHECKER_PATH, std::ios::binary);
        std::ofstream to(copy, std::ios::binary);
        to << from.rdbuf();
    }
    ASSERT_EQ(chmod(copy.c_str(), 0755), 0);
    // The build tree's RUNPATH is relative to the checker, so the copy is
    // told where the library is, before what the run already needs (an
    // emulated build's guest libraries).
    const char* paths = getenv("LD_LIBRARY_PATH");  // NOLINT(concurrency-mt-unsafe)
    ToolRun alone = vesk_test::runProgram(
            copy, {"-q", "--format=sarif", path}, "", "", "",
            {std::string("LD_LIBRARY_PATH=") + VESK_LIBRARY_DIR +
             (paths != nullptr && paths[0] != '\0' ? std::string(":") + paths : "")});
    ASSERT_EQ(alone.status, 0) << alone.err;
    EXPECT_FALSE(sarifOf(alone)["runs"][0]["tool"]["driver"].isMember("informationUri"));
}

}  // namespace
