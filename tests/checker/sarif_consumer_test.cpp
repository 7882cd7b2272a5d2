// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// A real consumer reads the checker's SARIF log: sarif-junit, pinned in
// tools/sarif, turns it into a JUnit report, as a CI system that shows test
// reports reads it. Every result must come out with its rule, file, line,
// column and message, and the message as the plain form says it: no escape
// that only a Markdown reader would undo.
#include <expat.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sarif/StrictJson.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace {

struct TestCase {
    std::string classname, name, file;
    bool failure = false;
};

// The report's test cases, read with Expat.
std::vector<TestCase> testCasesOf(const std::string& xml) {
    std::vector<TestCase> cases;
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"),
                                                                   XML_ParserFree);
    XML_SetUserData(parser.get(), &cases);
    XML_SetStartElementHandler(parser.get(),
                               [](void* data, const XML_Char* name, const XML_Char** atts) {
                                   auto* cases = static_cast<std::vector<TestCase>*>(data);
                                   if (strcmp(name, "failure") == 0 && !cases->empty())
                                       cases->back().failure = true;
                                   if (strcmp(name, "testcase") != 0) return;
                                   TestCase c;
                                   for (size_t i = 0; atts[i] != nullptr; i += 2) {
                                       std::string key = atts[i];
                                       if (key == "classname") c.classname = atts[i + 1];
                                       if (key == "name") c.name = atts[i + 1];
                                       if (key == "file") c.file = atts[i + 1];
                                   }
                                   cases->push_back(c);
                               });
    EXPECT_EQ(XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), 1), XML_STATUS_OK)
            << XML_ErrorString(XML_GetErrorCode(parser.get()));
    return cases;
}

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SarifConsumer, JUnitReportHoldsEveryResultInPlainText) {
    // The files of the diagnostic table and the README's file of mistakes,
    // named from the source directory.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VESK_SOURCE_DIR) +
                                                                 "/fuzz/corpus/analysis")) {
        if (entry.path().extension() == ".xml")
            files.push_back("fuzz/corpus/analysis/" + entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    files.push_back("examples/mistakes.xml");

    vesk_test::TempDir dir;
    const std::string log = dir.path() + "/log.sarif";
    const std::string junit = dir.path() + "/junit.xml";
    std::vector<std::string> args = {"-q", "--format=sarif"};
    args.insert(args.end(), files.begin(), files.end());
    vesk_test::ProgramRun sarif =
            vesk_test::runProgram(VESK_CHECKER_PATH, args, "", VESK_SOURCE_DIR, log);
    ASSERT_EQ(sarif.status, 1) << sarif.err;
    vesk_test::ProgramRun converted = vesk_test::runProgram(
            VESK_NODE, {VESK_SARIF_JUNIT, "-i", log, "-o", junit}, "", VESK_SOURCE_DIR);
    ASSERT_EQ(converted.status, 0) << converted.out << converted.err;
    const std::vector<TestCase> cases = testCasesOf(contentsOf(junit));

    // What the plain form says of the same files.
    args = {"-q", "--no-source", "--color=never"};
    args.insert(args.end(), files.begin(), files.end());
    vesk_test::ProgramRun plain =
            vesk_test::runProgram(VESK_CHECKER_PATH, args, "", VESK_SOURCE_DIR);
    const std::regex diagnostic(
            "(.*):([0-9]+):([0-9]+): (error|warning|fatal error): (.*?)( \\[(?:-W)?([a-z-]+)\\])?");
    std::vector<TestCase> expected;
    std::istringstream lines(plain.err);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, diagnostic)) continue;
        std::string message = m[5];
        if (message.back() != '.') message += '.';
        TestCase c;
        c.classname = m[7];  // the ID a line ends in is its rule
        c.name = "Ln " + m[2].str() + " Col " + m[3].str() + " " + message;
        c.file = m[1];
        c.failure = true;
        expected.push_back(c);
    }
    ASSERT_GT(expected.size(), files.size());
    ASSERT_EQ(cases.size(), expected.size()) << contentsOf(junit);
    for (size_t i = 0; i < cases.size(); i++) {
        EXPECT_EQ(cases[i].name, expected[i].name) << i;
        EXPECT_EQ(cases[i].file, expected[i].file) << i;
        EXPECT_TRUE(cases[i].failure) << i;
        if (!expected[i].classname.empty()) {
            EXPECT_EQ(cases[i].classname, expected[i].classname) << i;
        }
    }

    // Each result's rule, as the log names it, is its test case's class.
    Json::Value value;
    std::string error;
    ASSERT_TRUE(vesk_test::readStrictJson(contentsOf(log), &value, &error)) << error;
    const Json::Value& results = value["runs"][0]["results"];
    ASSERT_EQ(results.size(), cases.size());
    for (Json::ArrayIndex i = 0; i < results.size(); i++) {
        EXPECT_EQ(cases[i].classname, results[i]["ruleId"].asString()) << i;
        EXPECT_FALSE(cases[i].classname.empty()) << i;
    }
}

}  // namespace
