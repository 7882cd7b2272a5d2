// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Files a device maker should never ship but might: each loads to a defined
// registry, keeps every valid element before the fault, says what went
// wrong, and neither crashes, blows up nor hangs.
#include <VeskZuvCamProfiles.h>

#include <sys/resource.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/EndlessFifo.h"
#include "support/Interpose.h"
#include "support/LogCapture.h"
#include "support/Profiles.h"
#include "support/TempDir.h"

using android::VeskZuvCamProfiles;
using vesk_test::E;
using vesk_test::LogCapture;
using vesk_test::LogLine;
using vesk_test::packageElement;
namespace interpose = vesk_test::interpose;

namespace {

const std::string kBefore = packageElement("com.before");
const LogLine kBeforeBuilt = vesk_test::packageBuiltLine("com.before");
LogLine malformed(int line, const std::string& expatError) {
    return vesk_test::malformedLine(line, expatError);
}

// Builds nested entities in which each level refers ten times to the level below. lol1 is ten
// times lol0 and lol9 is 10^9 times the three bytes of "lol", about 3 GB once expanded, from a
// document of 16 lines.
std::string entityBomb() {
    std::string doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ENTITY lol0 \"lol\">\n";
    for (int i = 1; i <= 9; i++) {
        std::string value;
        for (int j = 0; j < 10; j++) value += "&lol" + std::to_string(i - 1) + ";";
        doc += "<!ENTITY lol" + std::to_string(i) + " \"" + value + "\">\n";
    }
    return doc + "]>\n<r>\n" + kBefore + packageElement("&lol9;") + "</r>\n";
}

// Widens each byte to a little-endian 16-bit unit by putting a zero byte after it, so 'A' becomes
// 41 00. This is right for ASCII input alone, since a multi-byte UTF-8 character would be split
// into several wrong units.
std::string utf16WithByteOrderMark(const std::string& ascii) {
    std::string doc = "\xff\xfe";  // little-endian byte-order mark
    for (char c : ascii) {
        doc += c;
        doc += '\0';
    }
    return doc;
}

// Opens depth elements, puts one valid Package at the bottom and closes them all again. At 100000
// levels the Package comes only after 300,000 bytes of open tags, so it is found only if parsing
// survives the full depth, and the matching end tags keep the document well-formed.
std::string deeplyNested(int depth) {
    std::string doc;
    for (int i = 0; i < depth; i++) doc += "<a>";
    doc += packageElement("com.deep");
    for (int i = 0; i < depth; i++) doc += "</a>";
    return doc;
}

using HostileCase = vesk_test::LoadCase;

class HostileFile : public ::testing::TestWithParam<HostileCase> {};

// What every file of the loader's table gives (loader_test), and more: no
// other file is opened and the heap stays small.
TEST_P(HostileFile, LoadsToADefinedRegistry) {
    const HostileCase& c = GetParam();
    vesk_test::TempDir dir;
    std::string path = dir.write("profiles.xml", c.content);
    // Discards the paths recorded so far, among them any from writing the profile, so that the
    // later check sees what the load alone opened.
    interpose::takeOpenedPaths();

    vesk_test::expectLoad(path, c);
    // No DTD or external entity is ever fetched: the profile is the only file opened.
    EXPECT_EQ(interpose::takeOpenedPaths(), std::set<std::string>{path});

    // Expat's amplification limit keeps entity expansion from growing the heap.
    struct rusage usage {};
    // ru_maxrss is the peak of the whole process and never falls, so memory used by earlier tests
    // in the same run counts too. Linux gives it in KiB, which makes the bound 512 MiB, far below
    // the roughly 3 GB a full expansion would need.
    ASSERT_EQ(getrusage(RUSAGE_SELF, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 512L * 1024) << "peak resident KiB";
}

INSTANTIATE_TEST_SUITE_P(
        Cases, HostileFile,
        ::testing::Values(
                HostileCase{"entity_expansion_bomb",
                            entityBomb(),
                            "P[com.before] E[]",
                            {kBeforeBuilt,
                             malformed(16,
                                       "limit on input amplification factor (from DTD and "
                                       "entities) breached")}},
                HostileCase{"external_dtd_and_entity",
                            "<?xml version=\"1.0\"?>\n"
                            "<!DOCTYPE r SYSTEM \"/etc/vesk_missing.dtd\" [\n"
                            "<!ENTITY ext SYSTEM \"/etc/passwd\">\n]>\n<r>\n" +
                                    kBefore + "&ext;\n</r>\n",
                            "P[com.before] E[]",
                            {kBeforeBuilt}},
                HostileCase{"nul_byte",
                            "<r>\n" + kBefore + std::string("<a>\0</a></r>\n", 13),
                            "P[com.before] E[]",
                            {kBeforeBuilt, malformed(3, "not well-formed (invalid token)")}},
                HostileCase{"invalid_utf8",
                            "<r>\n" + kBefore + "<a b=\"\xff\xfe\"/></r>\n",
                            "P[com.before] E[]",
                            {kBeforeBuilt, malformed(3, "not well-formed (invalid token)")}},
                HostileCase{"utf16_with_byte_order_mark",
                            utf16WithByteOrderMark("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
                                                   "<r>\n" +
                                                   kBefore + "</r>\n"),
                            "P[com.before] E[]",
                            {kBeforeBuilt}},
                HostileCase{"unknown_encoding",
                            "<?xml version=\"1.0\" encoding=\"x-vendor-unknown\"?>\n<r>\n" +
                                    kBefore + "</r>\n",
                            "P[] E[]",
                            {malformed(1, "unknown encoding")}},
                HostileCase{"nested_100000_deep",
                            deeplyNested(100000),
                            "P[com.deep] E[]",
                            {vesk_test::packageBuiltLine("com.deep")}},
                HostileCase{"garbage_after_valid_elements",
                            "<r>\n" + kBefore + "<<<>>>&&&" + packageElement("com.after"),
                            "P[com.before] E[]",
                            {kBeforeBuilt, malformed(3, "not well-formed (invalid token)")}}),
        [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.label; });

// Feeds 1 MiB values through both kinds of element. Names live in fixed arrays and are cut, size
// lists are kept whole, and the log shortens its own message without affecting what is stored.
TEST(HostileValues, MegabyteValuesAreStoredAsWrittenAndNamesCut) {
    const std::string huge(1 << 20, 'x');
    vesk_test::TempDir dir;
    // The huge text serves as package name, preview sizes and coming name. The empty last argument
    // is the frame-rate range, which is stored as -1,-1 and appears as such in the expected line
    // below.
    std::string path =
            dir.write("profiles.xml",
                      vesk_test::profileDocument(packageElement(huge, huge, "v", "p", "") +
                                                 vesk_test::evictedElement(huge, "com.still")));
    LogCapture log;

    std::unique_ptr<VeskZuvCamProfiles> profiles(
            VeskZuvCamProfiles::createInstanceFromXmlFile(path.c_str()));
    ASSERT_NE(profiles, nullptr);
    ASSERT_EQ(profiles->mPackageProfiles.size(), 1u);
    const auto* record = profiles->mPackageProfiles[0];
    // A rejected element leaves a null pointer in its slot, so the right count alone does not
    // prove that there is a record to read.
    ASSERT_NE(record, nullptr);
    // The name array has 128 bytes: 127 characters and the terminator.
    EXPECT_EQ(std::string(record->packageName), huge.substr(0, 127));
    EXPECT_EQ(record->supportedPreviewSizes.c_str(), huge);
    ASSERT_EQ(profiles->mEvictedPackageProfiles.size(), 1u);
    EXPECT_EQ(std::string(profiles->mEvictedPackageProfiles[0]->comingPackageName),
              huge.substr(0, 127));

    // The log, like the platform's, cuts each message at 1023 bytes.
    std::string fullLine =
            vesk_test::packageBuiltLine(huge.substr(0, 127), huge, "v", "p", -1, -1).msg;
    // The package line carries the full preview list, so it is compared after the cut to 1023
    // bytes. The pairing line holds only a 127-character name and a short one and is expected
    // whole.
    EXPECT_EQ(log.take(), (std::vector<LogLine>{
                                  vesk_test::I(fullLine.substr(0, 1023)),
                                  vesk_test::evictedBuiltLine(huge.substr(0, 127), "com.still")}));
}

// The first read of /dev/null reports the end of the file, so no bytes reach the loader. That
// counts as an empty registry with no log line, unlike a file of blank lines, which is malformed.
TEST(HostilePaths, DevNullIsAnEmptyRegistry) {
    vesk_test::expectLoad("/dev/null", HostileCase{"dev_null", "", "P[] E[]", {}});
}

TEST(HostilePaths, EndlessStreamStopsAtTheParseError) {
    vesk_test::TempDir dir;
    std::string fifo = dir.path() + "/endless.xml";
    // A valid element, then garbage until the reader goes away.
    vesk_test::EndlessFifo endless(fifo, "<r>\n" + kBefore);
    // Without the FIFO the load below would only test a missing file, so the test stops here.
    ASSERT_TRUE(endless.created());

    LogCapture log;
    std::unique_ptr<VeskZuvCamProfiles> profiles(
            VeskZuvCamProfiles::createInstanceFromXmlFile(fifo.c_str()));

    ASSERT_NE(profiles, nullptr);
    // Checked after the load has returned. The stream has no end of its own, so the loader must
    // close it because of the parse error and not wait for the end of the file.
    EXPECT_TRUE(endless.readerLeft()) << "the loader read on after the parse error";
    EXPECT_EQ(vesk_test::describe(*profiles), "P[com.before] E[]");
    EXPECT_EQ(log.take(), (std::vector<LogLine>{kBeforeBuilt,
                                                malformed(3, "not well-formed (invalid token)")}));
}

}  // namespace
