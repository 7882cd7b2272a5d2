#include "LogCapture.h"

#include <log/log.h>
#include <log/log_host.h>

namespace vesk_test {

namespace {
const char kTag[] = "VeskZuvCamProfiles";
}

void PrintTo(const LogLine& line, std::ostream* os) {
    *os << host_log_priority_letter(line.prio) << '/' << line.tag << ": " << line.msg;
}

LogLine I(const std::string& msg) { return {ANDROID_LOG_INFO, kTag, msg}; }
LogLine W(const std::string& msg) { return {ANDROID_LOG_WARN, kTag, msg}; }
LogLine E(const std::string& msg) { return {ANDROID_LOG_ERROR, kTag, msg}; }

LogCapture::LogCapture() { host_log_set_sink(receive, this); }

LogCapture::~LogCapture() { host_log_set_sink(nullptr, nullptr); }

std::vector<LogLine> LogCapture::take() {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<LogLine> lines;
    lines.swap(mLines);
    return lines;
}

void LogCapture::receive(int prio, const char* tag, const char* msg, void* cookie) {
    LogCapture* self = static_cast<LogCapture*>(cookie);
    std::lock_guard<std::mutex> lock(self->mMutex);
    self->mLines.push_back({prio, tag, msg});
}

}  // namespace vesk_test
