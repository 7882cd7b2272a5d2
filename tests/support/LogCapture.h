// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vesk_test {

struct LogLine {
    int prio;
    std::string tag;
    std::string msg;

    bool operator==(const LogLine& other) const {
        return prio == other.prio && tag == other.tag && msg == other.msg;
    }
};

void PrintTo(const LogLine& line, std::ostream* os);

// Lines as the library writes them: its tag, at info, warn or error priority.
// Named as the ALOGI, ALOGW and ALOGE lines they stand for, so that a case
// reads as the log it expects.
// NOLINTBEGIN(readability-identifier-naming)
LogLine I(const std::string& msg);
LogLine W(const std::string& msg);
LogLine E(const std::string& msg);
// NOLINTEND(readability-identifier-naming)

// Collects every line the process logs while it lives, through the
// platform log's own hook; safe to log into from many threads.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Returns the lines so far and forgets them.
    std::vector<LogLine> take();

private:
    static void receive(int prio, const char* tag, const char* msg);

    std::vector<LogLine> mLines;
};

}  // namespace vesk_test
