// Host-only: where the stand-in log sends its lines. A device has no such
// call; only host programs (tests, tools, benchmarks) include this header.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Receives each formatted line: the priority, the tag (never null; an absent
// tag arrives as "") and the message without a trailing newline.
typedef void (*HostLogSink)(int prio, const char* tag, const char* msg, void* cookie);

// Installs sink for all later lines; null restores the default, which writes
// "P/tag: message" to stderr as logcat's tag format does. Install before other
// threads log: lines already in flight may still reach the previous sink.
void host_log_set_sink(HostLogSink sink, void* cookie);

// The single letter logcat shows for a priority ('I', 'W', 'E', ...), or '?'.
char host_log_priority_letter(int prio);

#ifdef __cplusplus
}
#endif
