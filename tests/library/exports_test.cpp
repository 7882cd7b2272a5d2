// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// What the shipped library shows a dynamic linker: exactly the class's
// operations and static members, the platform libraries it needs, and the
// fixed profile path.
#include <stdio.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <utils/Mutex.h>

namespace {

std::string run(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return "";
    std::string output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
}

std::string contents(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Exports, AreExactlyTheClassInterface) {
    std::istringstream lines(
            run(std::string(VESK_NM) + " -DC --defined-only " + VESK_LIBRARY_PATH));
    std::set<std::string> symbols;
    std::string line;
    while (std::getline(lines, line)) {
        // "<address> <type> <name>"; the name may hold blanks.
        size_t second = line.find(' ', line.find(' ') + 1);
        ASSERT_NE(second, std::string::npos) << line;
        symbols.insert(line.substr(second + 1));
    }

    // size_t is unsigned long on LP64 (arm64) and unsigned int on ILP32
    // (arm), and the mangled names follow it.
    const std::string sizeType = sizeof(size_t) == 8 ? "unsigned long" : "unsigned int";
    const std::string c = "android::VeskZuvCamProfiles::";
    const std::string members[] = {
            "~VeskZuvCamProfiles()",
            "dump() const",
            "findTagForName(android::VeskZuvCamProfiles::NameToTagMap const*, " + sizeType +
                    ", char const*)",
            "parse_pair(char const*, int*, int*, char, char**)",
            "parseFpsRange(char const*, int*, int*)",
            "createPackageProfiles(char const**)",
            "createEvictedPackageProfiles(char const**)",
            "startElementHandler(void*, char const*, char const**)",
            "createInstanceFromXmlFile(char const*)",
            "getInstance()",
            "getPackageProfiles(android::String8 const&)",
            "getEvictedPackageProfiles(android::String8 const&)",
            "sFPSNameMap",
            "sLock",
            "sInstance",
            "sIsInitialized",
    };
    std::set<std::string> expected;
    for (const std::string& member : members) expected.insert(c + member);
    EXPECT_EQ(symbols, expected);
}

TEST(Exports, NeedsThePlatformLibrariesDynamically) {
    // A device names them liblog.so and libutils.so, Debian's packages add a
    // version: either way each is needed, not linked in.
    std::istringstream lines(run(std::string(VESK_READELF) + " -d " + VESK_LIBRARY_PATH));
    std::set<std::string> needed;
    std::string line;
    while (std::getline(lines, line)) {
        size_t open = line.find("(NEEDED)");
        if (open == std::string::npos) continue;
        size_t start = line.find('[', open), end = line.find(".so", start);
        ASSERT_NE(end, std::string::npos) << line;
        needed.insert(line.substr(start + 1, end + 3 - start - 1));
    }
    for (const char* library : {"liblog.so", "libutils.so", "libexpat.so"}) {
        EXPECT_EQ(needed.count(library), 1u) << library;
    }
}

TEST(Exports, ShippedLibraryReadsTheVendorPath) {
    const std::string path("/vendor/etc/vesk_camprofiles.xml\0", 33);
    EXPECT_NE(contents(VESK_LIBRARY_PATH).find(path), std::string::npos);
    // The tests' own build must not fall back to the vendor file.
    EXPECT_EQ(contents(VESK_TEST_LIBRARY_PATH).find(path), std::string::npos);
}

// Callers lock sLock themselves, so it stays a Mutex of its own size; and
// since threads may still take it while the process exits, the library never
// destroys it: no mutex of the library is ever destroyed at all.
TEST(Exports, SharedLockIsAMutexThatIsNeverDestroyed) {
    std::istringstream lines(run(std::string(VESK_NM) + " -DS " + VESK_LIBRARY_PATH));
    std::string line;
    unsigned long long lockSize = 0;
    bool destroysMutexes = false;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> words{std::istream_iterator<std::string>(fields),
                                       std::istream_iterator<std::string>()};
        if (words.empty()) continue;
        const std::string& name = words.back();
        if (name.rfind("pthread_mutex_destroy", 0) == 0) destroysMutexes = true;
        if (name == "_ZN7android18VeskZuvCamProfiles5sLockE" && words.size() == 4) {
            lockSize = std::stoull(words[1], nullptr, 16);
        }
    }
    EXPECT_EQ(lockSize, sizeof(android::Mutex));
    EXPECT_FALSE(destroysMutexes) << "the library calls pthread_mutex_destroy";
}

}  // namespace
