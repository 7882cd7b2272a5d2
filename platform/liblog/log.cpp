#include <log/log.h>
#include <log/log_host.h>

#include <atomic>
#include <stdio.h>

namespace {

// The platform formats into a buffer of this size and drops the rest.
constexpr size_t kMessageBufferSize = 1024;

void writeToStderr(int prio, const char* tag, const char* msg, void* /*cookie*/) {
    fprintf(stderr, "%c/%s: %s\n", host_log_priority_letter(prio), tag, msg);
}

std::atomic<HostLogSink> gSink{writeToStderr};
std::atomic<void*> gCookie{nullptr};

}  // namespace

extern "C" void host_log_set_sink(HostLogSink sink, void* cookie) {
    gCookie.store(cookie, std::memory_order_relaxed);
    gSink.store(sink != nullptr ? sink : writeToStderr, std::memory_order_release);
}

extern "C" char host_log_priority_letter(int prio) {
    static const char kLetters[] = "??VDIWEFS";
    if (prio < 0 || prio >= static_cast<int>(sizeof kLetters - 1)) return '?';
    return kLetters[prio];
}

extern "C" int __android_log_vprint(int prio, const char* tag, const char* fmt, va_list ap) {
    char msg[kMessageBufferSize];
    int written = vsnprintf(msg, sizeof msg, fmt, ap);
    if (written < 0) return written;
    HostLogSink sink = gSink.load(std::memory_order_acquire);
    sink(prio, tag != nullptr ? tag : "", msg, gCookie.load(std::memory_order_relaxed));
    return written;
}

extern "C" int __android_log_print(int prio, const char* tag, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int written = __android_log_vprint(prio, tag, fmt, ap);
    va_end(ap);
    return written;
}
