// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "LogCapture.h"

#include <android/log.h>

#include <mutex>

#include "LogHook.h"

namespace vesk_test {

namespace {

const char kTag[] = "VeskZuvCamProfiles";

// The platform's hook carries no cookie, so the capture in force is kept
// here. The library may log from many threads at once; one mutex guards the
// capture in force and its lines.
std::mutex gMutex;
LogCapture* gActive = nullptr;

}  // namespace

void PrintTo(const LogLine& line, std::ostream* os) {
    *os << vesk::priorityLetter(line.prio) << '/' << line.tag << ": " << line.msg;
}

LogLine I(const std::string& msg) {
    return {ANDROID_LOG_INFO, kTag, msg};
}
LogLine W(const std::string& msg) {
    return {ANDROID_LOG_WARN, kTag, msg};
}
LogLine E(const std::string& msg) {
    return {ANDROID_LOG_ERROR, kTag, msg};
}

LogCapture::LogCapture() {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gActive = this;
    }
    vesk::routeLogTo<receive>();
}

LogCapture::~LogCapture() {
    vesk::restoreDefaultLogger();
    std::lock_guard<std::mutex> lock(gMutex);
    gActive = nullptr;
}

std::vector<LogLine> LogCapture::take() {
    std::lock_guard<std::mutex> lock(gMutex);
    std::vector<LogLine> lines;
    lines.swap(mLines);
    return lines;
}

void LogCapture::receive(int prio, const char* tag, const char* msg) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gActive != nullptr) gActive->mLines.push_back({prio, tag, msg});
}

}  // namespace vesk_test
