// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The language server's framing: each message is a header block ("Name:
// value" lines, one of them Content-Length, ended by an empty line) and a
// body of exactly that many bytes. Whatever arrives, the reader hands back
// either a body or a fault it can answer, keeps its memory bounded, and finds
// the next message after a broken one.
#pragma once

#include <stddef.h>
#include <sys/types.h>

#include <deque>
#include <string>

namespace vesk {
namespace lsp {

// Where the bytes come from: standard input, or memory for the tests and the
// fuzzer.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to size bytes into buffer: how many, 0 at the end of the input, -1
    // when reading fails.
    virtual ssize_t read(char* buffer, size_t size) = 0;
    // Whether a read would return at once: bytes are waiting, or the end.
    virtual bool ready() = 0;
};

class FdSource : public ByteSource {
public:
    explicit FdSource(int fd) : mFd(fd) {}
    ssize_t read(char* buffer, size_t size) override;
    bool ready() override;

private:
    int mFd;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string bytes) : mBytes(std::move(bytes)) {}
    ssize_t read(char* buffer, size_t size) override;
    bool ready() override { return true; }

private:
    std::string mBytes;
    size_t mAt = 0;
};

struct Frame {
    enum class Kind {
        kMessage,  // body holds a whole message
        kFault,    // the bytes held no message that can be read; fault says why
        kEnd,      // the input has ended
    };
    Kind kind = Kind::kEnd;
    std::string body;
    std::string fault;  // fixed text, never bytes of the input
};

struct FrameLimits {
    // A body longer than this is skipped unread, and answered as a fault.
    size_t maxBody = size_t{256} * 1024 * 1024;
    // A header block longer than this is skipped to its end, with its body.
    size_t maxHeader = size_t{64} * 1024;
};

class FrameReader {
public:
    explicit FrameReader(ByteSource* source, FrameLimits limits = FrameLimits());

    // The next message or fault; kEnd for ever once the input has ended.
    Frame next();
    // Whether next() returns without waiting for input.
    bool pending();

private:
    int get();   // the next byte, or -1 at the end of the input
    int peek();  // the next byte, left to be read
    bool fill();
    Frame readFrame();
    void readBody(size_t length, std::string* body);
    size_t skip(size_t length);

    ByteSource* mSource;
    FrameLimits mLimits;
    std::string mBuffer;
    size_t mAt = 0;
    bool mEnded = false;
    // The bytes just read were a header block without a body we could find:
    // what follows it up to the next header is that body, and is not a
    // fault of its own.
    bool mAfterFault = false;
    std::deque<Frame> mQueue;
};

// body with its header, ready to write.
std::string framed(const std::string& body);

}  // namespace lsp
}  // namespace vesk
