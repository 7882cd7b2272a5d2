// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The loader's failure paths, driven by real failures injected from outside
// the library: each gives null and exactly its one line, frees what was built
// and leaves no parser or descriptor behind.
#include <VeskZuvCamProfiles.h>

#include <dirent.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Interpose.h"
#include "support/LogCapture.h"
#include "support/Profiles.h"
#include "support/TempDir.h"

using android::VeskZuvCamProfiles;
using vesk_test::E;
using vesk_test::LogCapture;
using vesk_test::LogLine;
namespace interpose = vesk_test::interpose;

namespace {

int openDescriptors() {
    int count = 0;
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr) return -1;
    // A stream of its own, which no other thread reads.
    while (readdir(dir) != nullptr) count++;  // NOLINT(concurrency-mt-unsafe)
    closedir(dir);
    return count;
}

class LoadFault : public ::testing::Test {
protected:
    void SetUp() override {
        interpose::reset();
        // Enough packages to fill several 512-byte reads.
        std::string body;
        for (int i = 0; i < kPackages; i++) {
            body += vesk_test::packageElement("com.app" + std::to_string(i));
        }
        mContent = vesk_test::profileDocument(body);
        mPath = mDir.write("profiles.xml", mContent);
        mDescriptors = openDescriptors();
    }

    void TearDown() override { interpose::reset(); }

    // Loads, expecting failure, and returns the lines the load wrote.
    std::vector<LogLine> failingLoad() {
        LogCapture log;
        EXPECT_EQ(VeskZuvCamProfiles::createInstanceFromXmlFile(mPath.c_str()), nullptr);
        EXPECT_EQ(openDescriptors(), mDescriptors) << "the profile file was left open";
        EXPECT_EQ(interpose::parsersFreed(), interpose::parsersCreated());
        return log.take();
    }

    // How many elements end within the first `bytes` of the file: the ones the
    // parser has reported by the time those bytes are handed over.
    int completeWithin(size_t bytes) const {
        int complete = 0;
        for (size_t end = mContent.find("/>"); end != std::string::npos && end + 2 <= bytes;
             end = mContent.find("/>", end + 2)) {
            complete++;
        }
        return complete;
    }

    static std::vector<LogLine> builtThenFailure(int built, const std::string& failure) {
        std::vector<LogLine> lines;
        lines.reserve(built + 1);
        for (int i = 0; i < built; i++) {
            lines.push_back(vesk_test::packageBuiltLine("com.app" + std::to_string(i)));
        }
        lines.push_back(E("[createInstanceFromXmlFile] " + failure));
        return lines;
    }

    static constexpr int kPackages = 12;
    vesk_test::TempDir mDir;
    std::string mContent;
    std::string mPath;
    int mDescriptors = 0;
};

TEST_F(LoadFault, ParserThatCannotBeCreated) {
    interpose::failParserCreate(1);
    EXPECT_EQ(failingLoad(), builtThenFailure(0, "failed to create the XML parser"));
    EXPECT_EQ(interpose::parsersCreated(), 0);
}

TEST_F(LoadFault, FirstBufferRefused) {
    interpose::failGetBuffer(1);
    EXPECT_EQ(failingLoad(), builtThenFailure(0, "failed to in call to XML_GetBuffer()"));
    EXPECT_EQ(interpose::parsersCreated(), 1);
}

TEST_F(LoadFault, LaterBufferRefusedDestroysWhatWasBuilt) {
    // The third buffer is refused after two reads of 512 bytes were parsed.
    int built = completeWithin(1024);
    ASSERT_GT(built, 0);
    interpose::failGetBuffer(3);
    EXPECT_EQ(failingLoad(), builtThenFailure(built, "failed to in call to XML_GetBuffer()"));
}

TEST_F(LoadFault, ReadFailingMidFileDestroysWhatWasBuilt) {
    int built = completeWithin(1024);
    ASSERT_GT(built, 0);
    interpose::failRead(3);
    EXPECT_EQ(failingLoad(), builtThenFailure(built, "failed in call to read"));
}

TEST_F(LoadFault, SlotThatCannotBeAddedFailsTheLoad) {
    // The third record is built, cannot take its slot and is freed (the
    // leak checkers would see it otherwise); nothing after it is read.
    interpose::failVectorAdd(3);
    EXPECT_EQ(failingLoad(), builtThenFailure(3, "failed to add a record: out of memory"));
}

TEST_F(LoadFault, ProfileFileIsClosedOnExec) {
    // A caller that forks and execs while a load runs hands the child nothing.
    std::unique_ptr<VeskZuvCamProfiles> profiles(
            VeskZuvCamProfiles::createInstanceFromXmlFile(mPath.c_str()));
    ASSERT_NE(profiles, nullptr);
    EXPECT_GT(interpose::reads(), 1);
    EXPECT_EQ(interpose::inheritableReads(), 0);
}

TEST_F(LoadFault, UnfailedLoadPassesThroughTheInterposers) {
    // The same file loads whole when nothing is armed, so the failures above
    // come from the injection and not from the file.
    LogCapture log;
    std::unique_ptr<VeskZuvCamProfiles> profiles(
            VeskZuvCamProfiles::createInstanceFromXmlFile(mPath.c_str()));
    ASSERT_NE(profiles, nullptr);
    EXPECT_EQ(profiles->mPackageProfiles.size(), static_cast<size_t>(kPackages));
    EXPECT_EQ(interpose::parsersCreated(), 1);
    EXPECT_EQ(interpose::parsersFreed(), 1);
    EXPECT_EQ(openDescriptors(), mDescriptors);
}

}  // namespace
