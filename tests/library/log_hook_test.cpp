// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The logger adapter for both shapes liblog's hook has had. A build sees only
// one of them in <android/log.h> (the packaged host liblog the older, a
// device of API level 30 or later the newer), so each shape is instantiated
// here with a record of its own layout, and on every build both bodies are
// compiled and run.
#include <gtest/gtest.h>
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <type_traits>
#include <vector>

#include "LogHook.h"
#include "support/LogCapture.h"

namespace {

using vesk_test::LogLine;

std::vector<LogLine> gReceived;

void receive(int priority, const char* tag, const char* message) {
    gReceived.push_back({priority, tag, message});
}

// The records' fields as liblog fills them in either shape: the older one
// passes the message beside the record, the newer one inside it. The names
// are liblog's own.
// NOLINTBEGIN(readability-identifier-naming)
struct LoggerData {
    size_t struct_size;
    int32_t buffer_id;
    int32_t priority;
    const char* tag;
    const char* file;
    uint32_t line;
};

struct LogMessage {
    size_t struct_size;
    int32_t buffer_id;
    int32_t priority;
    const char* tag;
    const char* file;
    uint32_t line;
    const char* message;
};
// NOLINTEND(readability-identifier-naming)

using OlderShape = vesk::detail::LoggerFor<receive, void (*)(const LoggerData*, const char*)>;
using NewerShape = vesk::detail::LoggerFor<receive, void (*)(const LogMessage*)>;

// Whichever shape this build's liblog has, the adapter fits its hook.
static_assert(
        std::is_same_v<decltype(&vesk::detail::LoggerFor<receive, __android_logger_function>::log),
                       __android_logger_function>);

struct Case {
    int priority;
    const char* tag;
    const char* message;
    LogLine expected;
};

const Case kCases[] = {
        {ANDROID_LOG_WARN,
         "VeskZuvCamProfiles",
         "rejected Package",
         {ANDROID_LOG_WARN, "VeskZuvCamProfiles", "rejected Package"}},
        // liblog passes a null tag when the caller gave none.
        {ANDROID_LOG_INFO, nullptr, "untagged", {ANDROID_LOG_INFO, "", "untagged"}},
        {ANDROID_LOG_FATAL, "t", "", {ANDROID_LOG_FATAL, "t", ""}},
};

TEST(LogHook, EitherShapeHandsOnPriorityTagAndMessage) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.message);
        gReceived.clear();
        LoggerData data{sizeof(LoggerData), 0, c.priority, c.tag, "file.cpp", 1};
        OlderShape::log(&data, c.message);
        LogMessage message{sizeof(LogMessage), 0, c.priority, c.tag, "file.cpp", 1, c.message};
        NewerShape::log(&message);
        EXPECT_EQ(gReceived, (std::vector<LogLine>{c.expected, c.expected}));
    }
}

}  // namespace
