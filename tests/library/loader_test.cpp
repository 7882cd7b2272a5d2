// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Loading real files: which elements become records, what the load logs, and
// how it fails.
#include <VeskZuvCamProfiles.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/Profiles.h"
#include "support/TempDir.h"

using android::VeskZuvCamProfiles;
using vesk_test::E;
using vesk_test::LogCapture;
using vesk_test::LogLine;
using vesk_test::packageElement;
using vesk_test::profileDocument;
using vesk_test::W;

namespace {

using vesk_test::LoadCase;
LogLine built(const std::string& name) {
    return vesk_test::packageBuiltLine(name);
}
LogLine malformed(int line, const std::string& expatError) {
    return vesk_test::malformedLine(line, expatError);
}

// Expat passes attributes as a flat array of name, value, name, value, closed by a null pointer,
// so the even indices are names. With one attribute, index 2 already holds the closing null, and
// the message shows (null) for every later name as well.
const LogLine kRejectedShortPackage =
        W("[createPackageProfiles] unknown Package atts[0]:name atts[2]:(null) atts[4]:(null) "
          "atts[6]:(null) atts[8]:(null)");

class LoadFile : public ::testing::TestWithParam<LoadCase> {};

// The temporary directory is a local of the test, so the file exists for the whole of expectLoad.
TEST_P(LoadFile, BuildsTheRegistryAndLogs) {
    const LoadCase& c = GetParam();
    vesk_test::TempDir dir;
    vesk_test::expectLoad(dir.write("profiles.xml", c.content), c);
}

// Pads with a comment so that the element after it starts `before` bytes
// ahead of a multiple of the 512-byte read size.
std::string padTo(size_t already, size_t before) {
    // Four bytes for the opening mark and four for the closing mark with its newline. Change this
    // number together with the text returned below, or the element no longer starts where it
    // should.
    const size_t overhead = 8;  // "<!--" "-->\n"
    // Picks the first multiple of 512 that leaves room for the comment, then steps back by before.
    // With already = 14 and before = 40, 62 / 512 is 0, so target is 512 - 40 = 472 and the
    // comment holds 472 - 14 - 8 = 450 fill characters. The rounding up always leaves at least
    // one, so the unsigned subtraction below cannot wrap.
    size_t target = ((already + overhead + before) / 512 + 1) * 512 - before;
    return "<!--" + std::string(target - already - overhead, 'x') + "-->\n";
}

std::string straddling() {
    std::string head = "<CamProfiles>\n";
    // The padding is computed from the length of head, so head must be everything that precedes
    // it. The element then starts at byte 472, with its first 40 bytes in one read and the rest in
    // the next.
    std::string doc =
            head + padTo(head.size(), 40) + packageElement("com.straddle") + "</CamProfiles>\n";
    return doc;
}

// Builds the document and, in the same loop, the registry text and log lines expected from it, so
// the three cannot drift apart. For a count of 2 the registry is
// "P[com.vendor.app0,com.vendor.app1] E[]". The registry string is overwritten, while lines is
// only appended to and should start empty.
std::string manyPackages(int count, std::string* registry, std::vector<LogLine>* lines) {
    std::string body;
    *registry = "P[";
    for (int i = 0; i < count; i++) {
        std::string name = "com.vendor.app" + std::to_string(i);
        body += packageElement(name);
        *registry += (i > 0 ? "," : "") + name;
        lines->push_back(built(name));
    }
    *registry += "] E[]";
    return profileDocument(body);
}

// With 300 packages the names alone take 4,990 bytes, more than nine reads of 512 bytes, so
// elements fall across many read boundaries at varied offsets.
LoadCase manyPackagesCase() {
    LoadCase c{"three_hundred_packages_over_many_reads", "", "", {}};
    c.content = manyPackages(300, &c.registry, &c.lines);
    return c;
}

INSTANTIATE_TEST_SUITE_P(
        Cases, LoadFile,
        ::testing::Values(
                LoadCase{"invalid_element_keeps_its_slot",
                         profileDocument(packageElement("com.a") + "<Package name=\"com.b\"/>\n" +
                                         packageElement("com.c")),
                         "P[com.a,NULL,com.c] E[]",
                         {built("com.a"), kRejectedShortPackage, built("com.c")}},
                LoadCase{"pairings",
                         profileDocument(vesk_test::evictedElement("com.x", "com.y") +
                                         "<EvictedPackage stillname=\"a\" comingname=\"b\"/>\n"),
                         "P[] E[com.x>com.y,NULL]",
                         {vesk_test::evictedBuiltLine("com.x", "com.y"),
                          W("[createEvictedPackageProfiles] unknown Package atts[0]:stillname "
                            "atts[2]:comingname")}},
                LoadCase{"names_only_match_exactly",
                         profileDocument("<package name=\"a\"/><PackageX name=\"a\"/>"
                                         "<ns:Package xmlns:ns=\"urn:x\" name=\"a\"/>"
                                         "<EVICTEDPACKAGE comingname=\"a\" stillname=\"b\"/>\n"),
                         "P[] E[]",
                         {}},
                LoadCase{"nesting_and_root_do_not_matter",
                         "<EvictedPackage comingname=\"com.x\" stillname=\"com.y\">" +
                                 packageElement("com.in") + "</EvictedPackage>",
                         "P[com.in] E[com.x>com.y]",
                         {vesk_test::evictedBuiltLine("com.x", "com.y"), built("com.in")}},
                LoadCase{"name_cut_to_127",
                         profileDocument(packageElement(std::string(200, 'q'))),
                         "P[" + std::string(127, 'q') + "] E[]",
                         {built(std::string(127, 'q'))}},
                LoadCase{"element_across_a_read_boundary",
                         straddling(),
                         "P[com.straddle] E[]",
                         {built("com.straddle")}},
                manyPackagesCase(), LoadCase{"empty_file_is_an_empty_registry", "", "P[] E[]", {}},
                LoadCase{"blank_file_is_malformed",
                         "\n\n",
                         "P[] E[]",
                         {malformed(3, "no element found")}},
                LoadCase{"malformed_keeps_what_came_before",
                         "<CamProfiles>\n" + packageElement("com.a") + "</Other>\n" +
                                 packageElement("com.after"),
                         "P[com.a] E[]",
                         {built("com.a"), malformed(3, "mismatched tag")}},
                LoadCase{"cut_off_mid_tag",
                         "<CamProfiles>\n" + packageElement("com.a") + "<Package name=\"com.b",
                         "P[com.a] E[]",
                         {built("com.a"), malformed(3, "unclosed token")}}),
        [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.label; });

// The directory exists and only the file in it is absent, so open fails with errno 2, ENOENT. The
// result is null rather than an empty registry, which lets a caller tell a missing file from an
// empty one.
TEST(LoadFailure, MissingFileGivesNullAndTheSystemReason) {
    vesk_test::TempDir dir;
    std::string path = dir.path() + "/absent.xml";
    LogCapture log;

    EXPECT_EQ(VeskZuvCamProfiles::createInstanceFromXmlFile(path.c_str()), nullptr);
    EXPECT_EQ(log.take(), std::vector<LogLine>{E("[createInstanceFromXmlFile] open " + path +
                                                 " failed! errno = 2 reason = No such file or "
                                                 "directory")});
}

// Here open succeeds and the failure comes from read, so this covers the second way to get null.
// Exactly one line is expected: a failed read must not also be reported as malformed XML.
TEST(LoadFailure, ReadErrorGivesNull) {
    // A directory opens for reading but every read of it fails.
    vesk_test::TempDir dir;
    LogCapture log;

    EXPECT_EQ(VeskZuvCamProfiles::createInstanceFromXmlFile(dir.path().c_str()), nullptr);
    EXPECT_EQ(log.take(),
              std::vector<LogLine>{E("[createInstanceFromXmlFile] failed in call to read")});
}

}  // namespace
