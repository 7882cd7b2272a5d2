// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

// What the checker's end-to-end tests share: a run of the built checker,
// its lines, its SARIF log read strictly, and a fixture that writes the
// profile files it reads. A test target that includes this defines
// VESK_CHECKER_PATH.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "sarif/StrictJson.h"
#include "support/Run.h"
#include "support/TempDir.h"

namespace vesk_test {

using ToolRun = ProgramRun;

// Runs the checker with args and without its source lines, which the
// source view's own tests hold; its standard input is a pipe fed with the
// contents of stdinFile when one is given.
inline ToolRun check(std::vector<std::string> args, const std::string& stdinFile = "") {
    args.insert(args.begin(), "--no-source");
    return runProgram(VESK_CHECKER_PATH, args, stdinFile);
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The SARIF log a run wrote, read strictly.
inline Json::Value sarifOf(const ToolRun& run) {
    Json::Value log;
    std::string error;
    EXPECT_TRUE(readStrictJson(run.out, &log, &error)) << error << run.out;
    return log;
}

class Checker : public ::testing::Test {
protected:
    std::string write(const std::string& content, const std::string& name = "profiles.xml") {
        return mDir.write(name, content);
    }
    TempDir mDir;
};

}  // namespace vesk_test
