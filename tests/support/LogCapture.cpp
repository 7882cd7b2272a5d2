#include "LogCapture.h"

#include <log/log.h>

// Host builds receive lines through the stand-in log's sink; a device's
// liblog offers the same through its process-wide logger hook.
#if __has_include(<log/log_host.h>)
#include <log/log_host.h>
#else
#include <android/log.h>
#endif

namespace vesk_test {

namespace {

const char kTag[] = "VeskZuvCamProfiles";

char priorityLetter(int prio) {
    static const char kLetters[] = "??VDIWEFS";
    return prio >= 0 && prio < static_cast<int>(sizeof kLetters - 1) ? kLetters[prio] : '?';
}

#if !__has_include(<log/log_host.h>)
// The device hook carries no cookie, so the capture in force is kept here.
LogCapture* gActive = nullptr;
#endif

}  // namespace

void PrintTo(const LogLine& line, std::ostream* os) {
    *os << priorityLetter(line.prio) << '/' << line.tag << ": " << line.msg;
}

LogLine I(const std::string& msg) { return {ANDROID_LOG_INFO, kTag, msg}; }
LogLine W(const std::string& msg) { return {ANDROID_LOG_WARN, kTag, msg}; }
LogLine E(const std::string& msg) { return {ANDROID_LOG_ERROR, kTag, msg}; }

#if __has_include(<log/log_host.h>)

LogCapture::LogCapture() { host_log_set_sink(receive, this); }

LogCapture::~LogCapture() { host_log_set_sink(nullptr, nullptr); }

#else

LogCapture::LogCapture() {
    gActive = this;
    __android_log_set_logger([](const struct __android_log_message* message) {
        if (gActive != nullptr) {
            receive(message->priority, message->tag != nullptr ? message->tag : "",
                    message->message, gActive);
        }
    });
}

LogCapture::~LogCapture() {
    __android_log_set_logger(__android_log_logd_logger);
    gActive = nullptr;
}

#endif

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
