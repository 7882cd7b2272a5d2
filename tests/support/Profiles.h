// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#pragma once

#include <VeskZuvCamProfiles.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LogCapture.h"

namespace vesk_test {

// Profile file fragments, attributes in the order the loader requires.
std::string packageElement(const std::string& name, const std::string& preview = "1920x1080",
                           const std::string& video = "1280x720",
                           const std::string& picture = "4000x3000",
                           const std::string& fpsRange = "5,30");
std::string evictedElement(const std::string& coming, const std::string& still);
std::string profileDocument(const std::string& body);

// The info lines a record produces when it is built and when it is dumped.
LogLine packageBuiltLine(const std::string& name, const std::string& preview,
                         const std::string& video, const std::string& picture, int minFps,
                         int maxFps);
LogLine evictedBuiltLine(const std::string& coming, const std::string& still);

// The built line of a packageElement() with its default attributes.
LogLine packageBuiltLine(const std::string& name);

LogLine malformedLine(int line, const std::string& expatError);

// A whole file and what loading it must give: the registry as describe()
// writes it, and every line logged.
struct LoadCase {
    const char* label;
    std::string content;
    std::string registry;
    std::vector<LogLine> lines;
};

// Names the case instead of dumping its bytes, padding included.
void PrintTo(const LoadCase& c, std::ostream* os);

// A registry in one line: package slots by name and pairings as coming>still,
// null slots as NULL, e.g. "P[com.a,NULL] E[com.b>com.c]".
std::string describe(const android::VeskZuvCamProfiles& profiles);

// Loads path, which holds c.content, and expects c's registry and lines.
// Inline, so that only the tests that load files link the library for it.
inline void expectLoad(const std::string& path, const LoadCase& c) {
    LogCapture log;
    std::unique_ptr<android::VeskZuvCamProfiles> profiles(
            android::VeskZuvCamProfiles::createInstanceFromXmlFile(path.c_str()));
    ASSERT_NE(profiles, nullptr);
    EXPECT_EQ(describe(*profiles), c.registry);
    EXPECT_EQ(log.take(), c.lines);
}

}  // namespace vesk_test
