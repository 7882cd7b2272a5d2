// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Routes every line of the platform log to one function, through liblog's
// own process-wide hook. The hook has had two shapes: the packaged host
// liblog calls (const __android_logger_data*, const char* message), Android 11
// and later call (const __android_log_message*) with the message inside. The
// declared type of __android_logger_function picks the adapter, so the same
// source builds against either liblog.
#pragma once

#include <android/log.h>

namespace vesk {

using LogReceiver = void (*)(int priority, const char* tag, const char* message);

namespace detail {

template <LogReceiver Receive, typename Logger>
struct LoggerFor;

template <LogReceiver Receive, typename Data>
struct LoggerFor<Receive, void (*)(const Data*, const char*)> {
    static void log(const Data* data, const char* message) {
        Receive(data->priority, data->tag != nullptr ? data->tag : "", message);
    }
};

template <LogReceiver Receive, typename Message>
struct LoggerFor<Receive, void (*)(const Message*)> {
    static void log(const Message* message) {
        Receive(message->priority, message->tag != nullptr ? message->tag : "", message->message);
    }
};

}  // namespace detail

// From now on every line the process logs goes to Receive, already formatted.
template <LogReceiver Receive>
void routeLogTo() {
    __android_log_set_logger(detail::LoggerFor<Receive, __android_logger_function>::log);
}

// Back to where the platform sends lines by default.
inline void restoreDefaultLogger() {
#ifdef __ANDROID__
    __android_log_set_logger(__android_log_logd_logger);
#else
    __android_log_set_logger(__android_log_stderr_logger);
#endif
}

// "I", "W", "E", ... as logcat prints priorities.
inline char priorityLetter(int priority) {
    static const char kLetters[] = "??VDIWEFS";
    return priority >= 0 && priority < static_cast<int>(sizeof kLetters - 1) ? kLetters[priority]
                                                                             : '?';
}

}  // namespace vesk
