#include <log/log.h>
#include <log/log_host.h>

#include <atomic>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/types.h>

namespace {

// The platform formats into a buffer of this size and drops the rest.
constexpr size_t kMessageBufferSize = 1024;

void writeToStderr(int prio, const char* tag, const char* msg, void* /*cookie*/) {
    fprintf(stderr, "%c/%s: %s\n", host_log_priority_letter(prio), tag, msg);
}

std::atomic<HostLogSink> gSink{writeToStderr};
std::atomic<void*> gCookie{nullptr};

// Appends to a fixed buffer, keeping room for the terminating NUL and
// silently dropping what does not fit, as vsnprintf does.
class Message {
public:
    Message(char* buffer, size_t size) : mBuffer(buffer), mEnd(buffer + size - 1), mAt(buffer) {}

    void put(const char* text, size_t length) {
        size_t room = static_cast<size_t>(mEnd - mAt);
        if (length > room) length = room;
        memcpy(mAt, text, length);
        mAt += length;
    }

    void put(char c) {
        if (mAt < mEnd) *mAt++ = c;
    }

    void putUnsigned(unsigned long long value, bool negative) {
        char digits[24];
        char* start = digits + sizeof digits;
        do {
            *--start = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        if (negative) *--start = '-';
        put(start, static_cast<size_t>(digits + sizeof digits - start));
    }

    void putSigned(long long value) {
        // Negating through unsigned keeps the most negative value defined.
        unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
        putUnsigned(magnitude, value < 0);
    }

    int finish() {
        *mAt = '\0';
        return static_cast<int>(mAt - mBuffer);
    }

private:
    char* mBuffer;
    char* mEnd;
    char* mAt;
};

enum class Length { kNone, kLong, kLongLong, kSize };

// Reads the length modifier and conversion of one directive after its '%'.
// Returns the conversion character, or 0 for anything this formatter leaves
// to vsnprintf (flags, width, precision, other conversions).
char parseDirective(const char** at, Length* length) {
    const char* p = *at;
    *length = Length::kNone;
    // Most of the library's directives are these; they need no more parsing.
    if (*p == 's' || *p == 'd' || *p == 'c' || *p == '%') {
        *at = p + 1;
        return *p;
    }
    if (*p == 'z') {
        *length = Length::kSize;
        p++;
    } else if (*p == 'l') {
        p++;
        *length = Length::kLong;
        if (*p == 'l') {
            *length = Length::kLongLong;
            p++;
        }
    }
    // %s, %c and %% take no length modifier and returned above.
    char conversion = *p;
    if (conversion != 'd' && conversion != 'i' && conversion != 'u') return 0;
    *at = p + 1;
    return conversion;
}

// Formats the plain %s %c %d %i %u directives (with z, l or ll) and %%
// exactly as vsnprintf does, without its stream machinery: every library
// line passes through here, and a load logs one per element. Returns the
// length written, or -1 at the first directive it leaves to vsnprintf.
int formatSimple(char* buffer, size_t size, const char* fmt, va_list ap) {
    Message message(buffer, size);
    for (const char* p = fmt; *p != '\0';) {
        const char* percent = strchr(p, '%');
        if (percent == nullptr) {
            message.put(p, strlen(p));
            break;
        }
        message.put(p, static_cast<size_t>(percent - p));
        p = percent + 1;
        Length length;
        switch (parseDirective(&p, &length)) {
            case 0:
                return -1;
            case 's': {
                const char* text = va_arg(ap, const char*);
                if (text == nullptr) text = "(null)";
                message.put(text, strlen(text));
                break;
            }
            case 'c':
                message.put(static_cast<char>(va_arg(ap, int)));
                break;
            case '%':
                message.put('%');
                break;
            case 'u':
                switch (length) {
                    case Length::kNone: message.putUnsigned(va_arg(ap, unsigned), false); break;
                    case Length::kLong: message.putUnsigned(va_arg(ap, unsigned long), false); break;
                    case Length::kLongLong:
                        message.putUnsigned(va_arg(ap, unsigned long long), false);
                        break;
                    case Length::kSize: message.putUnsigned(va_arg(ap, size_t), false); break;
                }
                break;
            default:  // 'd' and 'i'; %zd takes the signed type of size_t
                switch (length) {
                    case Length::kNone: message.putSigned(va_arg(ap, int)); break;
                    case Length::kLong: message.putSigned(va_arg(ap, long)); break;
                    case Length::kLongLong: message.putSigned(va_arg(ap, long long)); break;
                    case Length::kSize: message.putSigned(va_arg(ap, ssize_t)); break;
                }
                break;
        }
    }
    return message.finish();
}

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
    va_list again;
    va_copy(again, ap);
    int written = formatSimple(msg, sizeof msg, fmt, ap);
    if (written < 0) written = vsnprintf(msg, sizeof msg, fmt, again);
    va_end(again);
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
