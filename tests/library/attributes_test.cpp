// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Which attribute lists become records, what the records hold, and the one
// line each element logs.
#include <VeskZuvCamProfiles.h>

#include <string.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/Profiles.h"
#include "support/TempDir.h"

using android::VeskZuvCamProfiles;
using vesk_test::Atts;
using vesk_test::LogCapture;
using vesk_test::LogLine;
using vesk_test::W;

namespace {

using Package = VeskZuvCamProfiles::PackageProfiles;
using Evicted = VeskZuvCamProfiles::EvictedPackageProfiles;

// Feeds tables of attribute lists to the two record builders and compares the record and the log
// with what each case states. Every case goes two ways: straight into the static builder, and
// through startElementHandler on an empty registry, where the result has to land in the right
// vector. The two kinds share expectHandlerSlot, which picks the matching expectRecord by the
// types it is given. In each test the log capture starts before the call under test, and the
// expected lines are compared as a whole list, so a surplus line fails as a missing one does.
const std::string kLong200(200, 'n');
// The longest name that fits: a field has 128 bytes and the last is the terminator. Cases keep
// c_str() pointers into both strings, so these must stay alive and unchanged as long as the cases
// do.
const std::string kLong127(127, 'n');

// Every byte after the stored name must stay zero.
bool zeroPadded(const char (&field)[128]) {
    // strnlen stops at the end of the field, so a name without a terminator gives 128 and the
    // function returns false instead of reading on. For "com.a" it gives 5, and bytes 5 to 127 are
    // then checked.
    size_t used = strnlen(field, sizeof field);
    return used < sizeof field &&
           std::all_of(field + used, field + sizeof field, [](char c) { return c == '\0'; });
}

// One attribute list with the outcome it must have. When accepted is false the record fields are
// not looked at, but lines still is, because a rejected element logs its one line too.
struct PackageCase {
    const char* label;
    // Names and values alternate, so names sit at the even indexes. The pointers are not owned:
    // they have to come from literals or from the strings above, not from a temporary.
    std::vector<const char*> atts;
    bool accepted;
    std::string name, preview, video, picture;
    // Both are -1 when fpsRange is empty, so an absent range cannot be taken for a real one.
    int minFps, maxFps;
    std::vector<LogLine> lines;
};

// Names the case instead of dumping its bytes, padding included.
void PrintTo(const PackageCase& c, std::ostream* os) {
    *os << c.label;
}

// The five pairs in the one order the builder accepts. The order matters because it expects a
// given name at each of atts[0], [2], [4], [6] and [8]; the cases with swapped names below are
// rejected for that. The list holds no terminating null of its own.
std::vector<const char*> packageAtts(const char* name, const char* fps) {
    return {"name",
            name,
            "supportedPreviewSizes",
            "640x480,1280x720",
            "supportedVideoSizes",
            "1280x720",
            "supportedPictureSizes",
            "4000x3000",
            "fpsRange",
            fps};
}

// The sizes expected here repeat the values in packageAtts, so atts must be built from that
// function and the two changed together. storedName is the name as the record keeps it, which for
// a name of 200 characters is its first 127; the log line is expected to show that cut form as
// well.
PackageCase acceptedPackage(const char* label, std::vector<const char*> atts,
                            const std::string& storedName, int minFps, int maxFps) {
    return {label,
            std::move(atts),
            true,
            storedName,
            "640x480,1280x720",
            "1280x720",
            "4000x3000",
            minFps,
            maxFps,
            {vesk_test::packageBuiltLine(storedName, "640x480,1280x720", "1280x720", "4000x3000",
                                         minFps, maxFps)}};
}

// The line is spelled out by each case instead of being derived from atts, so the tables show the
// exact wording. A rejected range is logged by its value, a wrong name by the names at all five
// positions.
PackageCase rejectedPackage(const char* label, std::vector<const char*> atts, const char* line) {
    return {label, std::move(atts), false, "", "", "", "", 0, 0, {W(line)}};
}

// Takes the list by value, so the caller's copy keeps its five pairs. The added pair lands at
// atts[10] and [11], after everything the builder checks.
std::vector<const char*> withExtra(std::vector<const char*> atts) {
    atts.push_back("vendorExtra");
    atts.push_back("ignored");
    return atts;
}

// The record a case must give, or null when it is rejected.
void expectRecord(const Package* record, const PackageCase& c) {
    // For a rejected case null is the whole expectation, so the field checks are skipped.
    if (!c.accepted) {
        EXPECT_EQ(record, nullptr);
        return;
    }
    // A fatal assertion returns from this function only, which is enough to keep the lines below
    // from reading through null; the calling test goes on.
    ASSERT_NE(record, nullptr);
    // Comparing with a std::string stops at the terminator, so it says nothing about the bytes
    // after it. The padding check on the next line covers those.
    EXPECT_EQ(record->packageName, c.name);
    EXPECT_TRUE(zeroPadded(record->packageName));
    EXPECT_STREQ(record->supportedPreviewSizes.c_str(), c.preview.c_str());
    EXPECT_STREQ(record->supportedVideoSizes.c_str(), c.video.c_str());
    EXPECT_STREQ(record->supportedPictureSizes.c_str(), c.picture.c_str());
    EXPECT_EQ(record->minFps, c.minFps);
    EXPECT_EQ(record->maxFps, c.maxFps);
}

// A registry as the loader hands one to startElementHandler: empty, from an
// empty file.
std::unique_ptr<VeskZuvCamProfiles> emptyRegistry() {
    // The file is needed only while the load runs, so the directory may end with this function.
    // The caller owns the registry and has to check it for null before use.
    vesk_test::TempDir dir;
    return std::unique_ptr<VeskZuvCamProfiles>(
            VeskZuvCamProfiles::createInstanceFromXmlFile(dir.write("empty.xml", "").c_str()));
}

class CreatePackageProfiles : public ::testing::TestWithParam<PackageCase> {};

TEST_P(CreatePackageProfiles, BuildsOrRejectsWithOneLine) {
    const PackageCase& c = GetParam();
    LogCapture log;
    Atts atts(c.atts);
    // The builder hands over a new record that the caller must free, hence the unique_ptr. A
    // rejected case gives null, which it holds without harm.
    std::unique_ptr<Package> record(VeskZuvCamProfiles::createPackageProfiles(atts.get()));

    EXPECT_EQ(log.take(), c.lines);
    expectRecord(record.get(), c);
}

// The exported handler logs what the builder logs and gives the element its
// slot, null when rejected, in the vector of its kind and nowhere else.
template <typename Record, typename Case>
void expectHandlerSlot(const Case& c, const char* element,
                       android::Vector<Record*> VeskZuvCamProfiles::*kind) {
    // Loaded before the capture below starts, so that nothing the load itself may log is counted
    // among the element's lines.
    std::unique_ptr<VeskZuvCamProfiles> profiles = emptyRegistry();
    ASSERT_NE(profiles, nullptr);
    LogCapture log;
    Atts atts(c.atts);
    VeskZuvCamProfiles::startElementHandler(profiles.get(), element, atts.get());

    EXPECT_EQ(log.take(), c.lines);
    // The pointer to member selects which of the two vectors to look at, so one body serves both
    // kinds of element.
    const android::Vector<Record*>& slots = profiles.get()->*kind;
    // A rejected element takes a slot too, holding null, so the size is 1 whether or not a record
    // was built. The assertion is fatal because slots[0] is read below.
    ASSERT_EQ(slots.size(), 1u);
    // With one slot already found in the expected vector, a sum of 1 proves that the other vector
    // is empty.
    EXPECT_EQ(profiles->mPackageProfiles.size() + profiles->mEvictedPackageProfiles.size(), 1u);
    // The overload for evicted packages is declared further down. It is still found, because the
    // lookup at instantiation searches the namespace of EvictedCase; moving that type to another
    // namespace without the overload would break the build. The record stays with the registry and
    // is only looked at here.
    expectRecord(slots[0], c);
}

TEST_P(CreatePackageProfiles, StartElementHandlerAddsItsSlot) {
    expectHandlerSlot(GetParam(), "Package", &VeskZuvCamProfiles::mPackageProfiles);
}

// The accepted cases together use ranges 10,10 15,15 5,20 15,20 20,20 24,24 5,30 and 30,30, plus
// the empty one. The rejected ranges show that the whole text must match: "5,3" is the start of
// "5,30", "30,300" starts with "30,30", and "5, 30" differs by a blank. Cases with a wrong or
// missing name expect all five positions in the log, with "(null)" where the list has ended.
INSTANTIATE_TEST_SUITE_P(
        Cases, CreatePackageProfiles,
        ::testing::Values(
                acceptedPackage("range_5_30", packageAtts("com.a", "5,30"), "com.a", 5, 30),
                acceptedPackage("range_30_30", packageAtts("com.a", "30,30"), "com.a", 30, 30),
                acceptedPackage("range_15_15", packageAtts("com.a", "15,15"), "com.a", 15, 15),
                acceptedPackage("range_5_20", packageAtts("com.a", "5,20"), "com.a", 5, 20),
                acceptedPackage("range_20_20", packageAtts("com.a", "20,20"), "com.a", 20, 20),
                acceptedPackage("empty_range_means_none", packageAtts("com.a", ""), "com.a", -1,
                                -1),
                acceptedPackage("sixth_attribute_ignored", withExtra(packageAtts("com.a", "15,20")),
                                "com.a", 15, 20),
                acceptedPackage("empty_name", packageAtts("", "10,10"), "", 10, 10),
                acceptedPackage("name_of_127_kept", packageAtts(kLong127.c_str(), "24,24"),
                                kLong127, 24, 24),
                acceptedPackage("name_of_200_cut_to_127", packageAtts(kLong200.c_str(), "24,24"),
                                kLong127, 24, 24),
                rejectedPackage("larger_number_first", packageAtts("com.a", "30,5"),
                                "[createPackageProfiles] unknown Package fpsRange[30,5] is not "
                                "support"),
                rejectedPackage("blank_after_comma", packageAtts("com.a", "5, 30"),
                                "[createPackageProfiles] unknown Package fpsRange[5, 30] is not "
                                "support"),
                rejectedPackage("range_not_in_table", packageAtts("com.a", "60,60"),
                                "[createPackageProfiles] unknown Package fpsRange[60,60] is not "
                                "support"),
                rejectedPackage("prefix_of_a_range", packageAtts("com.a", "5,3"),
                                "[createPackageProfiles] unknown Package fpsRange[5,3] is not "
                                "support"),
                rejectedPackage("range_with_more_after", packageAtts("com.a", "30,300"),
                                "[createPackageProfiles] unknown Package fpsRange[30,300] is not "
                                "support"),
                rejectedPackage("longer_than_any_range", packageAtts("com.a", "24,24,24,24"),
                                "[createPackageProfiles] unknown Package fpsRange[24,24,24,24] is "
                                "not support"),
                rejectedPackage("fpsRange_first",
                                {"fpsRange", "5,30", "name", "com.a", "supportedPreviewSizes", "a",
                                 "supportedVideoSizes", "b", "supportedPictureSizes", "c"},
                                "[createPackageProfiles] unknown Package atts[0]:fpsRange "
                                "atts[2]:name atts[4]:supportedPreviewSizes "
                                "atts[6]:supportedVideoSizes atts[8]:supportedPictureSizes"),
                rejectedPackage("name_in_other_case",
                                {"Name", "com.a", "supportedPreviewSizes", "a",
                                 "supportedVideoSizes", "b", "supportedPictureSizes", "c",
                                 "fpsRange", ""},
                                "[createPackageProfiles] unknown Package atts[0]:Name "
                                "atts[2]:supportedPreviewSizes atts[4]:supportedVideoSizes "
                                "atts[6]:supportedPictureSizes atts[8]:fpsRange"),
                rejectedPackage("preview_misspelt",
                                {"name", "com.a", "supportedPreveiwSizes", "a",
                                 "supportedVideoSizes", "b", "supportedPictureSizes", "c",
                                 "fpsRange", ""},
                                "[createPackageProfiles] unknown Package atts[0]:name "
                                "atts[2]:supportedPreveiwSizes atts[4]:supportedVideoSizes "
                                "atts[6]:supportedPictureSizes atts[8]:fpsRange"),
                rejectedPackage("fpsRange_extended",
                                {"name", "com.a", "supportedPreviewSizes", "a",
                                 "supportedVideoSizes", "b", "supportedPictureSizes", "c",
                                 "fpsRangeTypo", "5,30"},
                                "[createPackageProfiles] unknown Package atts[0]:name "
                                "atts[2]:supportedPreviewSizes atts[4]:supportedVideoSizes "
                                "atts[6]:supportedPictureSizes atts[8]:fpsRangeTypo"),
                rejectedPackage("fifth_missing",
                                {"name", "com.a", "supportedPreviewSizes", "a",
                                 "supportedVideoSizes", "b", "supportedPictureSizes", "c"},
                                "[createPackageProfiles] unknown Package atts[0]:name "
                                "atts[2]:supportedPreviewSizes atts[4]:supportedVideoSizes "
                                "atts[6]:supportedPictureSizes atts[8]:(null)"),
                rejectedPackage("only_name", {"name", "com.a"},
                                "[createPackageProfiles] unknown Package atts[0]:name "
                                "atts[2]:(null) atts[4]:(null) atts[6]:(null) atts[8]:(null)"),
                rejectedPackage("no_attributes", {},
                                "[createPackageProfiles] unknown Package atts[0]:(null) "
                                "atts[2]:(null) atts[4]:(null) atts[6]:(null) atts[8]:(null)")),
        [](const ::testing::TestParamInfo<PackageCase>& info) { return info.param.label; });

// The counterpart of PackageCase for a pairing of two names. The same rules hold: atts does not
// own its strings, and a rejected case still expects its log line.
struct EvictedCase {
    const char* label;
    std::vector<const char*> atts;
    bool accepted;
    std::string coming, still;
    std::vector<LogLine> lines;
};

// Names the case instead of dumping its bytes, padding included.
void PrintTo(const EvictedCase& c, std::ostream* os) {
    *os << c.label;
}

// coming and still are the names as stored, so the case with 200 characters passes the
// 127-character form for both, and the expected log line is built from that.
EvictedCase acceptedPairing(const char* label, std::vector<const char*> atts,
                            const std::string& coming, const std::string& still) {
    return {label,  std::move(atts), true,
            coming, still,           {vesk_test::evictedBuiltLine(coming, still)}};
}

EvictedCase rejectedPairing(const char* label, std::vector<const char*> atts, const char* line) {
    return {label, std::move(atts), false, "", "", {W(line)}};
}

// Overloads the function above for the other record type, so that the shared handler check can
// call either by one name.
void expectRecord(const Evicted* record, const EvictedCase& c) {
    if (!c.accepted) {
        EXPECT_EQ(record, nullptr);
        return;
    }
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->comingPackageName, c.coming);
    EXPECT_EQ(record->stillPackageName, c.still);
    // Both fields are checked for padding, since each name is cut and stored in its own 128 bytes.
    EXPECT_TRUE(zeroPadded(record->comingPackageName));
    EXPECT_TRUE(zeroPadded(record->stillPackageName));
}

class CreateEvictedPackageProfiles : public ::testing::TestWithParam<EvictedCase> {};

TEST_P(CreateEvictedPackageProfiles, BuildsOrRejectsWithOneLine) {
    const EvictedCase& c = GetParam();
    LogCapture log;
    Atts atts(c.atts);
    std::unique_ptr<Evicted> record(VeskZuvCamProfiles::createEvictedPackageProfiles(atts.get()));

    EXPECT_EQ(log.take(), c.lines);
    expectRecord(record.get(), c);
}

TEST_P(CreateEvictedPackageProfiles, StartElementHandlerAddsItsSlot) {
    expectHandlerSlot(GetParam(), "EvictedPackage", &VeskZuvCamProfiles::mEvictedPackageProfiles);
}

// Only the names at atts[0] and atts[2] decide here. A third pair is ignored, while the same two
// names in reverse order are rejected, so the order carries meaning just as it does for Package.
INSTANTIATE_TEST_SUITE_P(
        Cases, CreateEvictedPackageProfiles,
        ::testing::Values(
                acceptedPairing("pairing", {"comingname", "com.coming", "stillname", "com.still"},
                                "com.coming", "com.still"),
                acceptedPairing("third_attribute_ignored",
                                {"comingname", "a", "stillname", "b", "extra", "c"}, "a", "b"),
                acceptedPairing("names_of_200_cut_to_127",
                                {"comingname", kLong200.c_str(), "stillname", kLong200.c_str()},
                                kLong127, kLong127),
                rejectedPairing("reversed", {"stillname", "b", "comingname", "a"},
                                "[createEvictedPackageProfiles] unknown Package "
                                "atts[0]:stillname atts[2]:comingname"),
                rejectedPairing("still_misspelt", {"comingname", "a", "stilname", "b"},
                                "[createEvictedPackageProfiles] unknown Package "
                                "atts[0]:comingname atts[2]:stilname"),
                rejectedPairing("still_missing", {"comingname", "a"},
                                "[createEvictedPackageProfiles] unknown Package "
                                "atts[0]:comingname atts[2]:(null)"),
                rejectedPairing("no_attributes", {},
                                "[createEvictedPackageProfiles] unknown Package atts[0]:(null) "
                                "atts[2]:(null)")),
        [](const ::testing::TestParamInfo<EvictedCase>& info) { return info.param.label; });

TEST(StartElementHandler, OtherElementsTakeNoSlot) {
    std::unique_ptr<VeskZuvCamProfiles> profiles = emptyRegistry();
    ASSERT_NE(profiles, nullptr);
    LogCapture log;
    // A list that a Package element would be accepted with, so the element name alone can be why
    // no slot appears.
    Atts atts(packageAtts("com.a", "5,30"));
    // Each name is close to a real one or is the document's root: another case, a plural of either
    // kind, and CamProfiles. They show that the handler compares the whole name, case included.
    for (const char* name : {"package", "Packages", "CamProfiles", "EvictedPackages"}) {
        VeskZuvCamProfiles::startElementHandler(profiles.get(), name, atts.get());
    }
    EXPECT_EQ(profiles->mPackageProfiles.size(), 0u);
    EXPECT_EQ(profiles->mEvictedPackageProfiles.size(), 0u);
    // Unlike a rejected Package, an element of another name is passed over without a line in the
    // log.
    EXPECT_EQ(log.take(), std::vector<LogLine>{});
}

}  // namespace
