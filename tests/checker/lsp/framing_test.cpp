// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The language server's framing: whatever bytes arrive, each message comes
// out whole, each broken one as one fault, and the ones after a broken one
// still come out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Framing.h"

using vesk::lsp::Frame;
using vesk::lsp::framed;
using vesk::lsp::FrameLimits;
using vesk::lsp::FrameReader;
using vesk::lsp::MemorySource;

namespace {

// "M:body" for a message, "F" for a fault, up to the end.
std::vector<std::string> framesOf(const std::string& bytes, FrameLimits limits = FrameLimits()) {
    // The reader takes the source by pointer, so the source is declared first and outlives it.
    MemorySource source(bytes);
    FrameReader reader(&source, limits);
    std::vector<std::string> frames;
    // The bound turns a reader that never reports the end into a failure instead of a hang; no
    // input here comes near 100 frames.
    for (int i = 0; i < 100; i++) {
        Frame frame = reader.next();
        // The end adds no entry, so empty input gives an empty list while a message with an empty
        // body still gives "M:".
        if (frame.kind == Frame::Kind::kEnd) return frames;
        if (frame.kind == Frame::Kind::kFault) {
            // A fault must carry some text, but only "F" is recorded, so the expected lists don't
            // depend on its wording.
            EXPECT_FALSE(frame.fault.empty());
            frames.push_back("F");
        } else {
            frames.push_back("M:" + frame.body);
        }
    }
    ADD_FAILURE() << "no end";
    return frames;
}

// Put after broken input, this shows that the reader has found the next header again: it must come
// out unharmed as the last frame.
const std::string kGood = framed("{\"good\":1}");

TEST(Framing, MessagesComeOutWholeAndBrokenOnesAsOneFaultEach) {
    const std::string huge(size_t{1} << 20, 'x');
    // The lists are compared whole, so a second fault for one broken message fails a case just as
    // a lost message does. With a length of 4, the 7-byte body {"a":1} yields {"a" as a message;
    // the left-over :1} then stands on the same line as the next header, and must cost one fault
    // without taking that header along.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> frames;
    } const kCases[] = {
            {"two messages", framed("{}") + framed("[1]"), {"M:{}", "M:[1]"}},
            {"other headers, any case, LF alone, blank lines between",
             "content-length: 2\r\nContent-Type: application/vscode-jsonrpc; "
             "charset=utf-8\r\n\r\n{}"
             "\r\n\r\nCONTENT-LENGTH:2\n\n[]",
             {"M:{}", "M:[]"}},
            {"no Content-Length: its body is skipped to the next header",
             "Content-Type: x\r\n\r\n{\"lost\":1}" + kGood,
             {"F", "M:{\"good\":1}"}},
            {"a Content-Length too short: what is left over is one fault",
             "Content-Length: 4\r\n\r\n{\"a\":1}" + kGood,
             {"M:{\"a\"", "F", "M:{\"good\":1}"}},
            {"a Content-Length that is no number",
             "Content-Length: ten\r\n\r\n{}\r\n" + kGood,
             {"F", "M:{\"good\":1}"}},
            {"a negative Content-Length",
             "Content-Length: -2\r\n\r\n{}" + kGood,
             {"F", "M:{\"good\":1}"}},
            {"two that disagree",
             "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}" + kGood,
             {"F", "M:{\"good\":1}"}},
            {"a header line of 1 MiB",
             "Content-Length: 2\r\nX-Padding: " + huge + "\r\n\r\n{}" + kGood,
             {"F", "M:{\"good\":1}"}},
            {"a line of 1 MiB that is no header",
             huge + "\r\n\r\n" + kGood,
             {"F", "M:{\"good\":1}"}},
            {"bytes before a message on its line", "garbage" + kGood, {"F", "M:{\"good\":1}"}},
            {"a Content-Length past the end of the input", "Content-Length: 99\r\n\r\n{}", {"F"}},
            {"cut short in its header", "Content-Length: 2\r\nContent-Ty", {"F"}},
            {"a header whose lines end in CR alone",
             "Content-Length: 2\r\r{}" + kGood,
             {"M:{}", "M:{\"good\":1}"}},
            {"a Content-Length past 64 bits costs that message alone",
             "Content-Length: 18446744073709551616\r\n\r\n{\"lost\":1}" + kGood,
             {"F", "M:{\"good\":1}"}},
            // 2^64 + 75: wrapped, it would be the 75 bytes of a message.
            {"a Content-Length too large for size_t is over the limit, never wrapped",
             "Content-Length: 18446744073709551691\r\n\r\n" +
                     std::string("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\","
                                 "\"params\":{\"capabilities\":{}}}") +
                     kGood,
             {"F", "M:{\"good\":1}"}},
            {"nothing", "", {}},
            {"an empty body", framed(""), {"M:"}},
    };
    // Each case gets a reader of its own, so nothing left from one input reaches the next.
    for (const Case& c : kCases) EXPECT_EQ(framesOf(c.bytes), c.frames) << c.what;
}

TEST(Framing, LimitsSkipWhatIsOverThemAndKeepServing) {
    FrameLimits limits;
    limits.maxBody = 10;
    limits.maxHeader = 64;
    // The first body is 14 bytes, over the limit of 10. It has to be skipped as well as refused,
    // or its bytes would be read as a header and draw a second fault.
    EXPECT_EQ(framesOf(framed("{\"too long\":1}") + framed("{}"), limits),
              (std::vector<std::string>{"F", "M:{}"}));
    // No line here is over 64 bytes by itself (17, 43 and 43), but with their line breaks they
    // come to 107: the limit holds for the header as a whole.
    const std::string longHeader =
            "Content-Length: 2\r\n" + std::string(40, 'X') + ": 1\r\nY: " + std::string(40, 'y');
    // The {} belongs to the refused header and goes with it under the same fault.
    EXPECT_EQ(framesOf(longHeader + "\r\n\r\n{}" + framed("[]"), limits),
              (std::vector<std::string>{"F", "M:[]"}));
    // A body of many megabytes is read as one message.
    const std::string big = "\"" + std::string(size_t{10} << 20, 'a') + "\"";
    std::vector<std::string> frames = framesOf(framed(big) + framed("{}"));
    ASSERT_EQ(frames.size(), 2u);
    // The 2 is for the "M:" that framesOf puts before the body.
    EXPECT_EQ(frames[0].size(), big.size() + 2);
}

TEST(Framing, TheEndStaysTheEnd) {
    // Five bytes are promised and two arrive, so the input ends inside a body: one fault first,
    // then the end however often it is asked for.
    MemorySource source("Content-Length: 5\r\n\r\n{}");
    FrameReader reader(&source);
    EXPECT_EQ(reader.next().kind, Frame::Kind::kFault);
    for (int i = 0; i < 3; i++) {
        // At the end pending() still holds, so a caller that asks it before each next() gets to
        // see the end.
        EXPECT_TRUE(reader.pending());
        EXPECT_EQ(reader.next().kind, Frame::Kind::kEnd);
    }
}

TEST(Framing, FramedWritesTheLengthInBytes) {
    // The é is two bytes in UTF-8, so these 7 characters count as 8.
    EXPECT_EQ(framed("{\"\xc3\xa9\":1}"), "Content-Length: 8\r\n\r\n{\"\xc3\xa9\":1}");
}

}  // namespace
