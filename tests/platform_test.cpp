// The host stand-ins behave as the library relies on the platform's to.
#include <limits.h>
#include <stdint.h>
#include <stdio.h>

#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

// Defined before log/log.h is included, because ALOGW takes its tag from this macro. LOG_TAG_TEXT
// must hold the same text: the stderr test logs through the one and builds its expected line from
// the other.
#define LOG_TAG "HostTest"
#define LOG_TAG_TEXT "HostTest"
#include <log/log.h>
#include <log/log_host.h>
#include <utils/Mutex.h>
#include <utils/String8.h>
#include <utils/Vector.h>

#include "support/LogCapture.h"

using android::String8;
using android::Vector;

namespace {

TEST(HostString8, AppendsAndCopies) {
    String8 empty;
    EXPECT_STREQ(empty.c_str(), "");
    // The object must be exactly one pointer wide, so a length or capacity has to live outside it.
    EXPECT_EQ(sizeof(String8), sizeof(void*));

    String8 text;
    EXPECT_EQ(text.append("1920x1080"), android::OK);
    EXPECT_EQ(text.append(""), android::OK);
    EXPECT_EQ(text.append(",640x480"), android::OK);
    EXPECT_STREQ(text.c_str(), "1920x1080,640x480");
    // 9 characters, then 0, then 8 make 17; the empty append in between succeeds and adds nothing.
    EXPECT_EQ(text.length(), 17u);

    String8 copy(text);
    // Changing the source after the copy shows that the copy keeps its own text.
    text.append("!");
    EXPECT_STREQ(copy.c_str(), "1920x1080,640x480");
    copy = text;
    EXPECT_STREQ(copy.c_str(), "1920x1080,640x480!");
    // Going through a reference makes the next line a self-assignment, which an operator= that
    // released its text before copying would break.
    String8& self = copy;
    copy = self;
    EXPECT_STREQ(copy.c_str(), "1920x1080,640x480!");
    EXPECT_STREQ(String8("abc").c_str(), "abc");
}

TEST(HostVector, KeepsPointersInOrderAndNeverOwnsThem) {
    int items[100];
    Vector<int*> vector;
    EXPECT_TRUE(vector.isEmpty());
    for (int i = 0; i < 100; i++) {
        // add returns the index of the new item. Items 1, 4, 7 and so on are null, and a null
        // takes a slot like any other pointer.
        EXPECT_EQ(vector.add(i % 3 == 1 ? nullptr : &items[i]), i);
    }
    ASSERT_EQ(vector.size(), 100u);
    for (size_t i = 0; i < 100; i++) {
        EXPECT_EQ(vector[i], i % 3 == 1 ? nullptr : &items[i]);
        EXPECT_EQ(vector.itemAt(i), vector[i]);
    }
    // The pointers lead into a stack array, so clear may only forget them; deleting them would be
    // an error. Indexes start from 0 again afterwards.
    vector.clear();
    EXPECT_EQ(vector.size(), 0u);
    EXPECT_EQ(vector.add(&items[0]), 0);
}

TEST(HostMutex, IsPlainAndNonRecursive) {
    android::Mutex mutex;
    {
        android::Mutex::Autolock lock(mutex);
        EXPECT_NE(mutex.tryLock(), android::OK);  // held, even by this thread
    }
    // The Autolock released the mutex at the end of its scope, so this attempt takes it and must
    // be paired with unlock.
    EXPECT_EQ(mutex.tryLock(), android::OK);
    mutex.unlock();
}

// Whatever the log formats must equal what snprintf makes of the same call,
// cut to the platform's 1023 bytes.
template <typename... Args>
void expectFormatsLikePrintf(const char* fmt, Args... args) {
    std::vector<char> expected(1 << 16);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    // The size of 1024 counts the ending NUL, which leaves at most 1023 bytes of text.
    snprintf(expected.data(), 1024, fmt, args...);
    vesk_test::LogCapture log;
    __android_log_print(ANDROID_LOG_WARN, "Tag", fmt, args...);
#pragma GCC diagnostic pop
    std::vector<vesk_test::LogLine> lines = log.take();
    // An assertion rather than an expectation, since the lines below index lines[0].
    ASSERT_EQ(lines.size(), 1u) << fmt;
    EXPECT_EQ(lines[0].msg, std::string(expected.data())) << fmt;
    EXPECT_EQ(lines[0].prio, ANDROID_LOG_WARN);
    EXPECT_EQ(lines[0].tag, "Tag");
}

TEST(HostLog, FormatsExactlyAsPrintf) {
    const std::string long2000(2000, 'x');
    const std::string long1010(1010, 'y');
    const char* nullText = nullptr;

    expectFormatsLikePrintf("plain text, no directives");
    expectFormatsLikePrintf("");
    expectFormatsLikePrintf("[%s] a %s b", "dump", "");
    expectFormatsLikePrintf("%d %d %d %d", 0, -1, INT_MAX, INT_MIN);
    expectFormatsLikePrintf("%i/%u", -42, UINT_MAX);
    expectFormatsLikePrintf("[%zu/%zu]", size_t(0), SIZE_MAX);
    expectFormatsLikePrintf("%zd %zd", ssize_t(-5), ssize_t(SSIZE_MAX));
    expectFormatsLikePrintf("%ld %lu %lld %llu", LONG_MIN, ULONG_MAX, LLONG_MIN, ULLONG_MAX);
    expectFormatsLikePrintf("(%c) (%c)", ',', 'x');
    expectFormatsLikePrintf("100%% %s", "done");
    // The expected text is whatever the host's own snprintf prints for a null string.
    expectFormatsLikePrintf("%s", nullText);
    // The prefix takes 5 bytes, so 1018 of the 2000 x's fit in the 1023.
    expectFormatsLikePrintf("cut: %s", long2000.c_str());
    expectFormatsLikePrintf("%s%d", long1010.c_str(), 123456789);  // digits cut mid-number
    // Everything else goes to vsnprintf itself.
    expectFormatsLikePrintf("%5d|%-4s|%.2s|%x|%f|%p", 7, "ab", "abc", 255, 1.5,
                            static_cast<void*>(nullptr));
    expectFormatsLikePrintf("%ls", L"wide");
}

TEST(HostLog, NulFromPercentCEndsTheLine) {
    vesk_test::LogCapture log;
    __android_log_print(ANDROID_LOG_ERROR, "Tag", "before (%c) after", '\0');
    // The NUL is written into the text as a character, and everything from it on, including the
    // closing bracket, is lost.
    EXPECT_EQ(log.take(), (std::vector<vesk_test::LogLine>{{ANDROID_LOG_ERROR, "Tag", "before ("}}));
}

TEST(HostLog, WritesLogcatLinesToStderrByDefault) {
    testing::internal::CaptureStderr();
    ALOGW("%s = %d", "answer", 42);
    __android_log_print(ANDROID_LOG_INFO, nullptr, "no tag");
    // ALOGW supplies its tag from LOG_TAG, while a null tag leaves nothing between the slash and
    // the colon.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "W/" LOG_TAG_TEXT ": answer = 42\nI/: no tag\n");
}

}  // namespace
