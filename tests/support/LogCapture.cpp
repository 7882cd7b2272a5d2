#include "LogCapture.h"

#include <android/log.h>

#include "LogHook.h"

namespace vesk_test {

namespace {

const char kTag[] = "VeskZuvCamProfiles";

// The platform's hook carries no cookie, so the capture in force is kept
// here. The library may log from many threads at once.
std::mutex gActiveMutex;
LogCapture* gActive = nullptr;

}  // namespace

void PrintTo(const LogLine& line, std::ostream* os) {
    *os << vesk::priorityLetter(line.prio) << '/' << line.tag << ": " << line.msg;
}

LogLine I(const std::string& msg) { return {ANDROID_LOG_INFO, kTag, msg}; }
LogLine W(const std::string& msg) { return {ANDROID_LOG_WARN, kTag, msg}; }
LogLine E(const std::string& msg) { return {ANDROID_LOG_ERROR, kTag, msg}; }

LogCapture::LogCapture() {
    {
        std::lock_guard<std::mutex> lock(gActiveMutex);
        gActive = this;
    }
    vesk::routeLogTo<receive>();
}

LogCapture::~LogCapture() {
    vesk::restoreDefaultLogger();
    std::lock_guard<std::mutex> lock(gActiveMutex);
    gActive = nullptr;
}

std::vector<LogLine> LogCapture::take() {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<LogLine> lines;
    lines.swap(mLines);
    return lines;
}

void LogCapture::receive(int prio, const char* tag, const char* msg) {
    std::lock_guard<std::mutex> activeLock(gActiveMutex);
    if (gActive == nullptr) return;
    std::lock_guard<std::mutex> lock(gActive->mMutex);
    gActive->mLines.push_back({prio, tag, msg});
}

}  // namespace vesk_test
