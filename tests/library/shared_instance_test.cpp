// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The shared registry and the two lookups, as callers meet them. This binary
// links a build of the library whose profile path is the relative
// "vendor/etc/vesk_camprofiles.xml"; each case works in a directory of its own
// and, since the shared state lives for the whole process, in a process of its
// own (ctest runs every case separately).
#include <VeskZuvCamProfiles.h>

#include <unistd.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "LogHook.h"
#include "support/LogCapture.h"
#include "support/Profiles.h"
#include "support/TempDir.h"

using android::String8;
using android::VeskZuvCamProfiles;
using vesk_test::E;
using vesk_test::I;
using vesk_test::LogCapture;
using vesk_test::LogLine;
using vesk_test::packageElement;
using vesk_test::profileDocument;

namespace {

// Drives the process-wide registry through a missing file, a single load, exact lookups and many
// threads at once, checking both the pointers handed back and the log lines written. The fixture
// moves the process into a temporary directory, so this relative path leads the library to
// whatever writeProfiles put there. Most cases load first, drain the log with mLog.take() and then
// check only the lines of the calls that follow. The threaded cases hold their threads at a gate,
// so that first calls or lookups overlap, and check results after joining them.
const char kProfileName[] = VESK_TEST_PROFILE_PATH;

LogLine built(const std::string& name) {
    return vesk_test::packageBuiltLine(name);
}

class SharedInstance : public ::testing::Test {
protected:
    void SetUp() override {
        // Nothing here resets the shared state, so a second case in the same process would see the
        // first one's instance. A fatal failure in SetUp keeps the test body from running on such
        // leftovers.
        ASSERT_FALSE(initialized()) << "every case needs a fresh process; run them through ctest";
        ASSERT_EQ(published(), nullptr);
        // With a null buffer getcwd allocates the result itself, hence the copy into mPreviousDir
        // and the free.
        char* cwd = getcwd(nullptr, 0);
        ASSERT_NE(cwd, nullptr);
        mPreviousDir = cwd;
        free(cwd);
        ASSERT_EQ(chdir(mDir.path().c_str()), 0);
    }

    // Runs before the fixture's members are destroyed, so the process has already left the
    // directory when mDir goes.
    void TearDown() override { ASSERT_EQ(chdir(mPreviousDir.c_str()), 0); }

    void writeProfiles(const std::string& content) { mDir.write(kProfileName, content); }

    // The shared state, read as the library reads it: under its lock.
    static bool initialized() {
        android::Mutex::Autolock lock(VeskZuvCamProfiles::sLock);
        return VeskZuvCamProfiles::sIsInitialized;
    }
    // Takes sLock by itself, so no caller may hold it. This and initialized() are two separate
    // locked reads; together they describe one moment only while no other thread is loading.
    static VeskZuvCamProfiles* published() {
        android::Mutex::Autolock lock(VeskZuvCamProfiles::sLock);
        return VeskZuvCamProfiles::sInstance;
    }

    // Hands back the registry's own record, not a copy, so tests can compare addresses; null means
    // that no stored name matched.
    static VeskZuvCamProfiles::PackageProfiles* package(const std::string& name) {
        return VeskZuvCamProfiles::getPackageProfiles(String8(name.c_str()));
    }

    static VeskZuvCamProfiles::EvictedPackageProfiles* evicted(const std::string& name) {
        return VeskZuvCamProfiles::getEvictedPackageProfiles(String8(name.c_str()));
    }

    vesk_test::TempDir mDir;
    std::string mPreviousDir;
    LogCapture mLog;
};

TEST_F(SharedInstance, MissingFileFailsEveryCallUntilItAppears) {
    const LogLine openFailed = E(std::string("[createInstanceFromXmlFile] open ") + kProfileName +
                                 " failed! errno = 2 reason = No such file or directory");

    EXPECT_EQ(VeskZuvCamProfiles::getInstance(), nullptr);
    EXPECT_EQ(package("com.a"), nullptr);
    EXPECT_EQ(evicted("com.a"), nullptr);
    // Three calls, three failures: a failed open is not remembered, and each call tries the file
    // again. take() also empties the capture, so the next check starts from nothing.
    EXPECT_EQ(mLog.take(), (std::vector<LogLine>{openFailed, openFailed, openFailed}));
    EXPECT_FALSE(initialized());
    EXPECT_EQ(published(), nullptr);

    writeProfiles(profileDocument(packageElement("com.a")));
    VeskZuvCamProfiles::PackageProfiles* record = package("com.a");
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->packageName, "com.a");
    EXPECT_EQ(mLog.take(), (std::vector<LogLine>{built("com.a"),
                                                 I("select appropriate PackageProfiles [1/1]")}));
    EXPECT_TRUE(initialized());
    EXPECT_EQ(published(), VeskZuvCamProfiles::getInstance());
}

TEST_F(SharedInstance, LoadsOnceAndNeverRereads) {
    writeProfiles(profileDocument(packageElement("com.old")));
    VeskZuvCamProfiles* first = VeskZuvCamProfiles::getInstance();
    ASSERT_NE(first, nullptr);
    // Drops the lines of the load, so that a second load would show up in the check at the end.
    mLog.take();

    writeProfiles(profileDocument(packageElement("com.new")));
    EXPECT_EQ(VeskZuvCamProfiles::getInstance(), first);
    EXPECT_EQ(package("com.new"), nullptr);
    EXPECT_NE(package("com.old"), nullptr);
    // One line for three calls: neither getInstance nor the failed lookup of com.new logs
    // anything, and a reread would have added a line for a built record.
    EXPECT_EQ(mLog.take(), std::vector<LogLine>{I("select appropriate PackageProfiles [1/1]")});
}

TEST_F(SharedInstance, FileWithoutValidElementsStillCountsAsLoaded) {
    // A Package with only a name lacks the other required attributes and is rejected, yet the
    // document itself is well formed.
    writeProfiles(profileDocument("<Package name=\"com.a\"/>\n"));
    VeskZuvCamProfiles* loaded = VeskZuvCamProfiles::getInstance();
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(initialized());
    mLog.take();

    // With the file gone, any attempt to read it again would log a failed open, which the empty
    // log below rules out.
    ASSERT_EQ(unlink(kProfileName), 0);
    EXPECT_EQ(package("com.a"), nullptr);
    EXPECT_EQ(evicted("com.a"), nullptr);
    EXPECT_EQ(VeskZuvCamProfiles::getInstance(), loaded);
    EXPECT_EQ(mLog.take(), std::vector<LogLine>{});
}

TEST_F(SharedInstance, PositionsCountNullSlots) {
    // The middle element is rejected but keeps its place as a null slot. That is why com.c is
    // reported as [3/3] and not [2/2], and why the lookup has to step over a null on its way
    // there.
    writeProfiles(profileDocument(packageElement("com.a") + "<Package name=\"com.b\"/>\n" +
                                  packageElement("com.c")));
    ASSERT_NE(VeskZuvCamProfiles::getInstance(), nullptr);
    mLog.take();

    VeskZuvCamProfiles::PackageProfiles* record = package("com.c");
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->packageName, "com.c");
    EXPECT_EQ(package("com.b"), nullptr);
    EXPECT_EQ(mLog.take(), std::vector<LogLine>{I("select appropriate PackageProfiles [3/3]")});
}

TEST_F(SharedInstance, LookupsMatchExactlyAndTakeTheFirst) {
    // Longer than the 127 bytes a record stores. The full 200 bytes therefore find nothing below,
    // while the first 127 find packages[3].
    const std::string longName(200, 'l');
    writeProfiles(profileDocument(packageElement("com.dup", "1x1", "1x1", "1x1", "10,10") +
                                  packageElement("com.dup", "2x2", "2x2", "2x2", "30,30") +
                                  packageElement("com.Case") + packageElement(longName) +
                                  packageElement("") +
                                  vesk_test::evictedElement("com.coming", "com.still") +
                                  vesk_test::evictedElement("com.other", "com.coming") +
                                  vesk_test::evictedElement("com.coming", "com.second")));
    VeskZuvCamProfiles* profiles = VeskZuvCamProfiles::getInstance();
    ASSERT_NE(profiles, nullptr);
    mLog.take();

    struct Lookup {
        std::string name;
        // An untyped pointer lets one struct serve both tables, whose records have different
        // types.
        const void* expected;
        std::vector<LogLine> lines;
    };
    // Slots follow document order within each kind: five packages and three pairings, counted
    // apart. The second com.dup sits in packages[1] and the second com.coming in pairings[2], and
    // no lookup reaches either.
    const auto& packages = profiles->mPackageProfiles;
    const auto& pairings = profiles->mEvictedPackageProfiles;
    const std::vector<Lookup> packageLookups = {
            {"com.dup", packages[0], {I("select appropriate PackageProfiles [1/5]")}},
            {"com.case", nullptr, {}},
            {"com.Case", packages[2], {I("select appropriate PackageProfiles [3/5]")}},
            {longName, nullptr, {}},
            {longName.substr(0, 127), packages[3], {I("select appropriate PackageProfiles [4/5]")}},
            {"", packages[4], {I("select appropriate PackageProfiles [5/5]")}},
            {"com.coming", nullptr, {}},
    };
    for (const Lookup& lookup : packageLookups) {
        SCOPED_TRACE("package \"" + lookup.name + "\"");
        EXPECT_EQ(package(lookup.name), lookup.expected);
        // Draining on each round ties the lines to this one lookup; a miss must log nothing.
        EXPECT_EQ(mLog.take(), lookup.lines);
    }

    const std::vector<Lookup> pairingLookups = {
            {"com.coming", pairings[0], {I("select appropriate EvictedPackageProfiles [1/3]")}},
            {"com.still", nullptr, {}},
            // A still name is found only where it is also a coming name.
            {"com.other", pairings[1], {I("select appropriate EvictedPackageProfiles [2/3]")}},
            {"com.second", nullptr, {}},
            {"com.dup", nullptr, {}},
    };
    for (const Lookup& lookup : pairingLookups) {
        SCOPED_TRACE("pairing \"" + lookup.name + "\"");
        EXPECT_EQ(evicted(lookup.name), lookup.expected);
        EXPECT_EQ(mLog.take(), lookup.lines);
    }
}

TEST_F(SharedInstance, ConcurrentFirstCallsShareOneLoad) {
    writeProfiles(profileDocument(packageElement("com.a")));
    constexpr int kThreads = 48;
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    // Sized before the threads start, so each writes its own slot without a lock; the joins make
    // the writes visible to the checks.
    std::vector<VeskZuvCamProfiles::PackageProfiles*> results(kThreads, nullptr);
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int i = 0; i < kThreads; i++) {
        threads.emplace_back([&, i] {
            ready++;
            while (!go.load()) std::this_thread::yield();
            results[i] = package("com.a");
        });
    }
    while (ready.load() < kThreads) std::this_thread::yield();
    // Opened only once all threads are waiting. Without the gate an early thread could finish the
    // load before the later ones exist, and nothing would race.
    go = true;
    for (std::thread& thread : threads) thread.join();

    ASSERT_NE(results[0], nullptr);
    for (auto* result : results) EXPECT_EQ(result, results[0]);

    // The file was read once: one record built, one selection per caller.
    std::vector<LogLine> lines = mLog.take();
    // The 48 selection lines are identical, so their order among the threads cannot matter. Only
    // the built line has a fixed place, ahead of them all: 49 lines in total.
    std::vector<LogLine> expected(kThreads, I("select appropriate PackageProfiles [1/1]"));
    expected.insert(expected.begin(), built("com.a"));
    EXPECT_EQ(lines, expected);
}

// Starts count threads that each run body(i) once all of them are ready.
template <typename Body>
void runTogether(int count, Body body) {
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    threads.reserve(count);
    for (int i = 0; i < count; i++) {
        // The index is copied because the loop goes on changing it; the rest can be captured by
        // reference, since every thread is joined before this function returns. body itself is
        // shared and runs in all threads at once.
        threads.emplace_back([&, i] {
            ready++;
            while (!go.load()) std::this_thread::yield();
            body(i);
        });
    }
    while (ready.load() < count) std::this_thread::yield();
    go = true;
    for (std::thread& thread : threads) thread.join();
}

TEST_F(SharedInstance, FirstCallsRaceTheFileAppearing) {
    constexpr int kThreads = 48;
    // Bounds the polling, so that a file that never loads ends in a failed check rather than a
    // hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<VeskZuvCamProfiles::PackageProfiles*> results(kThreads, nullptr);
    std::thread publisher([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Appears whole: a rename, never a half-written file.
        std::string staged =
                mDir.write("vendor/etc/staged.xml", profileDocument(packageElement("com.a")));
        std::string target = mDir.path() + "/" + kProfileName;
        ASSERT_EQ(rename(staged.c_str(), target.c_str()), 0);
    });
    runTogether(kThreads, [&](int i) {
        // Each thread stops at its first record, so a full run logs exactly 48 selections. The
        // number of failed opens before that depends on timing, which is why the log is counted
        // below and not compared whole.
        while (results[i] == nullptr && std::chrono::steady_clock::now() < deadline) {
            results[i] = package("com.a");
        }
    });
    publisher.join();

    ASSERT_NE(results[0], nullptr);
    for (auto* result : results) EXPECT_EQ(result, results[0]);
    std::vector<LogLine> lines = mLog.take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), built("com.a")), 1)
            << "the file must be loaded exactly once";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), I("select appropriate PackageProfiles [1/1]")),
              kThreads);
}

// Counts lines without keeping them, for callers that log millions.
std::atomic<long> gLinesCounted{0};
void countLine(int, const char*, const char*) {
    // Relaxed order is enough: only the total matters, and it is read after the threads are
    // joined.
    gLinesCounted.fetch_add(1, std::memory_order_relaxed);
}

TEST_F(SharedInstance, ManyThreadsHammerBothLookups) {
    writeProfiles(profileDocument(packageElement("com.a") + packageElement("com.b") +
                                  vesk_test::evictedElement("com.b", "com.a")));
    VeskZuvCamProfiles* profiles = VeskZuvCamProfiles::getInstance();
    ASSERT_NE(profiles, nullptr);
    auto* a = profiles->mPackageProfiles[0];
    auto* b = profiles->mPackageProfiles[1];
    auto* pairing = profiles->mEvictedPackageProfiles[0];

    // Switched after the load, so the line for each built record stays out of the count.
    vesk::routeLogTo<countLine>();
    std::atomic<long> calls{0};
    std::atomic<long> wrong{0};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    runTogether(64, [&](int) {
        // At least one round each, however slowly the threads start (valgrind
        // runs them one at a time).
        long mine = 0;
        do {
            if (package("com.a") != a || package("com.b") != b || evicted("com.b") != pairing ||
                evicted("com.a") != nullptr || package("com.none") != nullptr) {
                wrong++;
            }
            // Counts a full round even when a mismatch cuts the chain of || short; in that case
            // wrong is already above zero and fails the test.
            mine += 5;
        } while (std::chrono::steady_clock::now() < until);
        calls += mine;
    });
    vesk::restoreDefaultLogger();

    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(calls.load(), 0);
    // Three of every five calls find a record and log its selection.
    EXPECT_EQ(gLinesCounted.load(), calls.load() / 5 * 3);
    EXPECT_EQ(VeskZuvCamProfiles::getInstance(), profiles);
}

// Camera processes exit with threads still calling in. Exit handlers must
// leave the lock alone: a destroyed mutex excludes nobody on glibc, and
// bionic aborts on one.
TEST_F(SharedInstance, LockOutlivesExitWhileThreadsStillCallIn) {
    writeProfiles(profileDocument(packageElement("com.a")));
    // Loading ahead of the death test leaves the child's threads nothing but lookups to do.
    ASSERT_NE(VeskZuvCamProfiles::getInstance(), nullptr);
    mLog.take();

    EXPECT_EXIT(
            {
                // Found nowhere, so no thread logs while the process tears
                // down; never destroyed, like the lock it must not outlive.
                static const String8* const kAbsent = new String8("com.absent");
                constexpr int kThreads = 8;
                static std::atomic<int> running{0};
                for (int i = 0; i < kThreads; i++) {
                    // Captures nothing: a detached thread can outlive this block, so it may use
                    // only the static kAbsent and running.
                    std::thread([] {
                        running++;
                        for (;;) (void)VeskZuvCamProfiles::getPackageProfiles(*kAbsent);
                    }).detach();
                }
                while (running.load() < kThreads) std::this_thread::yield();
                // The exit handlers running while threads call in is the
                // case itself.
                exit(0);  // NOLINT(concurrency-mt-unsafe)
            },
            ::testing::ExitedWithCode(0), "");
}

}  // namespace
