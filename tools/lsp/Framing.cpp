// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "Framing.h"

#include <errno.h>
#include <poll.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>

namespace vesk {
namespace lsp {

namespace {

constexpr size_t kChunk = size_t{64} * 1024;
// A header line longer than this is no header this server reads; it is
// skipped without being kept.
constexpr size_t kMaxLine = 1024;
constexpr char kContentLength[] = "content-length";

// ASCII letters only, whatever the locale, as header names are ASCII.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only a is lowered, so b must already be in lower case, as kContentLength is.
bool sameName(const std::string& a, const char* b) {
    size_t length = strlen(b);
    if (a.size() != length) return false;
    for (size_t i = 0; i < length; i++) {
        if (lower(a[i]) != b[i]) return false;
    }
    return true;
}

// Where "content-length:" starts in line, in any case, or npos.
size_t findContentLength(const std::string& line) {
    const std::string wanted = std::string(kContentLength) + ":";
    auto at = std::search(line.begin(), line.end(), wanted.begin(), wanted.end(),
                          [](char a, char b) { return lower(a) == b; });
    return at == line.end() ? std::string::npos : static_cast<size_t>(at - line.begin());
}

// A header's name is an HTTP token.
bool isToken(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  strchr("!#$%&'*+-.^_`|~", c) != nullptr;
        // strchr also finds the terminating zero of its string, so a NUL byte would pass as a
        // token character without the second test.
        if (!ok || c == '\0') return false;
    }
    return true;
}

std::string trimmed(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end + 1 - begin);
}

// Digits only; a number too long for size_t reads as the largest one, which
// no limit admits, never as a small one after wrapping.
bool parseLength(const std::string& text, size_t* length) {
    // An empty value, a sign or an inner space is refused, and length is written only on success,
    // so the caller's value survives a failure.
    if (text.empty()) return false;
    size_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        size_t digit = static_cast<size_t>(c - '0');
        // The test comes before the multiplication, so nothing wraps. Once value is the largest
        // number it stays there, since it exceeds any quotient here.
        value = value > (static_cast<size_t>(-1) - digit) / 10 ? static_cast<size_t>(-1)
                                                               : value * 10 + digit;
    }
    *length = value;
    return true;
}

Frame faultFrame(const std::string& fault) {
    Frame frame;
    frame.kind = Frame::Kind::kFault;
    frame.fault = fault;
    return frame;
}

}  // namespace

// A signal that interrupts the read is no failure, so the read is tried again; other errors reach
// the caller as -1.
ssize_t FdSource::read(char* buffer, size_t size) {
    for (;;) {
        ssize_t n = ::read(mFd, buffer, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

bool FdSource::ready() {
    struct pollfd fd = {mFd, POLLIN, 0};
    // A zero timeout makes this a question, not a wait. A hang-up also makes poll return more than
    // zero, so the end of the input counts as ready.
    return poll(&fd, 1, 0) > 0;
}

ssize_t MemorySource::read(char* buffer, size_t size) {
    // mAt never passes the size, so the subtraction cannot wrap; at the end n is 0, which reads as
    // the end of the input.
    size_t n = std::min(size, mBytes.size() - mAt);
    memcpy(buffer, mBytes.data() + mAt, n);
    mAt += n;
    return static_cast<ssize_t>(n);
}

// The source is kept as a bare pointer and not deleted here, so it must outlive the reader.
FrameReader::FrameReader(ByteSource* source, FrameLimits limits)
    : mSource(source), mLimits(limits) {}

// Overwrites the whole buffer, so it may be called only when mAt has reached its end. mEnded is
// lasting: after an end or a failure the source is not read again.
bool FrameReader::fill() {
    if (mEnded) return false;
    mBuffer.resize(kChunk);
    ssize_t n = mSource->read(&mBuffer[0], mBuffer.size());
    // A failed read ends the input as its end does: nothing more can come.
    if (n <= 0) {
        mBuffer.clear();
        mAt = 0;
        mEnded = true;
        return false;
    }
    mBuffer.resize(static_cast<size_t>(n));
    mAt = 0;
    return true;
}

int FrameReader::get() {
    if (mAt == mBuffer.size() && !fill()) return -1;
    // The cast keeps byte 0xFF at 255; as a signed char it would be -1 and look like the end of
    // the input.
    return static_cast<unsigned char>(mBuffer[mAt++]);
}

int FrameReader::peek() {
    if (mAt == mBuffer.size() && !fill()) return -1;
    return static_cast<unsigned char>(mBuffer[mAt]);
}

bool FrameReader::pending() {
    // The source is asked last: bytes already in mBuffer have left the descriptor, so poll would
    // not know of them.
    return !mQueue.empty() || mAt < mBuffer.size() || mEnded || mSource->ready();
}

// Returns early when the input ends, and the caller detects that by comparing the body's size with
// length.
void FrameReader::readBody(size_t length, std::string* body) {
    body->clear();
    body->reserve(std::min(length, mLimits.maxBody));
    while (body->size() < length) {
        if (mAt == mBuffer.size() && !fill()) return;
        size_t n = std::min(length - body->size(), mBuffer.size() - mAt);
        body->append(mBuffer, mAt, n);
        mAt += n;
    }
}

// Passes over bytes without keeping them, so an oversized body costs no more memory than the
// buffer. A result below length means the input ended first.
size_t FrameReader::skip(size_t length) {
    size_t skipped = 0;
    while (skipped < length) {
        if (mAt == mBuffer.size() && !fill()) break;
        size_t n = std::min(length - skipped, mBuffer.size() - mAt);
        mAt += n;
        skipped += n;
    }
    return skipped;
}

Frame FrameReader::next() {
    while (mQueue.empty()) {
        Frame frame = readFrame();
        const bool end = frame.kind == Frame::Kind::kEnd;
        // readFrame may have queued a fault for stray bytes itself. Its returned frame goes behind
        // that one, so frames come out in the order of the input.
        mQueue.push_back(std::move(frame));
        if (end) break;
    }
    Frame frame = std::move(mQueue.front());
    mQueue.pop_front();
    // A default Frame is a kEnd, so the queue is never empty again and later calls answer the end
    // without reading.
    if (frame.kind == Frame::Kind::kEnd) mQueue.push_back(Frame());
    return frame;
}

// One header block and its body. Bytes that are no header line are skipped
// up to the next line that holds a Content-Length, which starts a header
// block afresh: a broken message costs itself, not the ones after it.
Frame FrameReader::readFrame() {
    for (;;) {
        bool started = false;  // a byte of this block has been read
        bool garbage = false;  // lines that are no header were skipped
        bool anyHeader = false;
        bool lengthSeen = false;
        size_t length = 0;
        size_t headerBytes = 0;
        std::string fault;
        std::string line;  // its first kMaxLine bytes
        std::string tail;  // of a longer line, its last bytes
        bool longLine = false;
        for (;;) {
            int c = get();
            if (c < 0) {
                if (!started) return Frame();
                mAfterFault = true;
                return faultFrame("the input ended inside a message's header");
            }
            // Blank lines between messages are no header.
            if (!started && (c == '\r' || c == '\n')) continue;
            started = true;
            headerBytes++;
            // A CR alone ends a line as CR LF and LF do: a header written
            // so must not run on into the message after it.
            if (c == '\r') {
                if (peek() == '\n') continue;
                c = '\n';
            }
            if (c != '\n') {
                if (line.size() < kMaxLine) {
                    line.push_back(static_cast<char>(c));
                    continue;
                }
                longLine = true;
                tail.push_back(static_cast<char>(c));
                if (tail.size() >= 2 * kMaxLine) tail.erase(0, kMaxLine);
                continue;
            }
            if (line.empty()) break;
            if (headerBytes > mLimits.maxHeader && fault.empty()) {
                fault = "a message's header is longer than " +
                        std::to_string(mLimits.maxHeader / 1024) + " KiB";
            }
            size_t colon = line.find(':');
            bool isHeader = colon != std::string::npos && isToken(line.substr(0, colon));
            // A Content-Length inside a line starts a message there: what
            // stood before it belonged to no message that can be read.
            size_t at = findContentLength(line);
            const bool inTail = at == std::string::npos && longLine;
            if (inTail) at = findContentLength(tail);
            const bool resynced = at != std::string::npos && (at > 0 || inTail);
            if (resynced) {
                line = inTail ? tail.substr(at) : line.substr(at);
                garbage = true;
                colon = strlen(kContentLength);
                isHeader = true;
                lengthSeen = false;
                fault.clear();
                headerBytes = line.size() + 1;
                longLine = false;
            }
            if (isHeader && longLine) {
                anyHeader = true;
                if (fault.empty()) {
                    fault = "a header line is longer than " + std::to_string(kMaxLine) + " bytes";
                }
            }
            if (!isHeader) garbage = true;
            if (longLine || (!isHeader && !resynced)) {
                line.clear();
                tail.clear();
                longLine = false;
                continue;
            }
            anyHeader = true;
            const std::string name = line.substr(0, colon);
            const std::string value = trimmed(line.substr(colon + 1));
            line.clear();
            tail.clear();
            if (!sameName(name, kContentLength)) continue;
            size_t parsed = 0;
            if (!parseLength(value, &parsed)) {
                if (fault.empty()) fault = "Content-Length is not a number of bytes";
            } else if (lengthSeen && parsed != length) {
                if (fault.empty()) fault = "two Content-Length headers disagree";
            } else {
                lengthSeen = true;
                length = parsed;
            }
        }
        if (!anyHeader) {
            // Lines of a body whose length was not known say nothing new.
            if (!garbage || mAfterFault) continue;
            mAfterFault = true;
            return faultFrame("bytes outside any message");
        }
        if (garbage && !mAfterFault) mQueue.push_back(faultFrame("bytes outside any message"));
        if (!lengthSeen) {
            mAfterFault = true;
            return faultFrame(fault.empty() ? "a message without a Content-Length header" : fault);
        }
        mAfterFault = false;
        if (length > mLimits.maxBody) {
            // A length over the limit is not trusted to be the body's:
            // skipping that many bytes (past 64 bits, all of them) would
            // cost every message after it. What follows, up to the next
            // Content-Length, is taken as its body.
            mAfterFault = true;
            const std::string limit =
                    std::to_string(mLimits.maxBody / (size_t{1024} * 1024)) + " MiB";
            // The largest length is what a longer one was read as.
            if (length == static_cast<size_t>(-1)) {
                return faultFrame("a message longer than the limit of " + limit);
            }
            return faultFrame("a message of " + std::to_string(length) +
                              " bytes, over the limit of " + limit);
        }
        if (!fault.empty()) {
            size_t skipped = skip(length);
            if (skipped < length) return faultFrame("the input ended inside a message");
            return faultFrame(fault);
        }
        Frame frame;
        frame.kind = Frame::Kind::kMessage;
        readBody(length, &frame.body);
        if (frame.body.size() < length) {
            return faultFrame("the input ended " + std::to_string(frame.body.size()) +
                              " bytes into a message of " + std::to_string(length) + " bytes");
        }
        return frame;
    }
}

// The length counts bytes, not characters: a two-byte UTF-8 letter adds 2. A body of {} is sent
// after "Content-Length: 2" and an empty line.
std::string framed(const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace lsp
}  // namespace vesk
