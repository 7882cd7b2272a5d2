// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The records callers read directly, and what dump writes about a registry.
#include <VeskZuvCamProfiles.h>

#include <stddef.h>

#include <memory>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/Profiles.h"
#include "support/TempDir.h"

using android::String8;
using android::VeskZuvCamProfiles;
using vesk_test::I;
using vesk_test::LogCapture;
using vesk_test::LogLine;

namespace {

using Package = VeskZuvCamProfiles::PackageProfiles;
using Evicted = VeskZuvCamProfiles::EvictedPackageProfiles;
using Row = VeskZuvCamProfiles::NameToTagMap;

// Callers compiled against the device's headers read these offsets directly.
// A device runs 64-bit (arm64) and 32-bit (arm) processes: one table each.
struct Layout {
    // The size of one String8, which is a single pointer and so sets the spacing of the three size
    // lists.
    size_t string8;
    // Byte offsets within the package record, except for the last, package, which is the size of
    // the whole record.
    size_t previewSizes, videoSizes, pictureSizes, minFps, maxFps, package;
    // The offset of tag and the size of a whole table row. A row is a pointer and an int, so on
    // 64-bit it ends at byte 12 and is padded to 16.
    size_t rowTag, row;
};
// name, then three String8 of one pointer each, then two int32.
constexpr Layout kLP64 = {8, 128, 136, 144, 152, 156, 160, 8, 16};
// The 128-byte name is followed by three 4-byte pointers at 128, 132 and 136, then the two int32
// at 140 and 144, which ends the record at 148 with no padding.
constexpr Layout kILP32 = {4, 128, 132, 136, 140, 144, 148, 4, 8};

// Compares every offset and size with the table for the pointer width of the build, so each run
// checks one table. Reordering, adding or resizing a field fails here, before it can make already
// compiled callers read the wrong bytes.
TEST(RecordLayout, MatchesTheDeviceLayout) {
    static_assert(sizeof(void*) == 8 || sizeof(void*) == 4, "a device is LP64 or ILP32");
    const Layout& want = sizeof(void*) == 8 ? kLP64 : kILP32;
    EXPECT_EQ(sizeof(String8), want.string8);

    EXPECT_EQ(offsetof(Package, packageName), 0u);
    EXPECT_EQ(offsetof(Package, supportedPreviewSizes), want.previewSizes);
    EXPECT_EQ(offsetof(Package, supportedVideoSizes), want.videoSizes);
    EXPECT_EQ(offsetof(Package, supportedPictureSizes), want.pictureSizes);
    EXPECT_EQ(offsetof(Package, minFps), want.minFps);
    EXPECT_EQ(offsetof(Package, maxFps), want.maxFps);
    EXPECT_EQ(sizeof(Package), want.package);

    // The pairing record is two 128-byte arrays and holds no pointers, so its numbers are the same
    // on both widths and need no entry in Layout.
    EXPECT_EQ(offsetof(Evicted, comingPackageName), 0u);
    EXPECT_EQ(offsetof(Evicted, stillPackageName), 128u);
    EXPECT_EQ(sizeof(Evicted), 256u);
    // A trivial type has no constructor or destructor code of its own. Giving this record a
    // String8 member would break that.
    EXPECT_TRUE(std::is_trivial<Evicted>::value);

    EXPECT_EQ(offsetof(Row, name), 0u);
    EXPECT_EQ(offsetof(Row, tag), want.rowTag);
    EXPECT_EQ(sizeof(Row), want.row);

    // A virtual method would put a hidden pointer at the start of the object and move its members
    // for callers that read them directly.
    EXPECT_FALSE(std::is_polymorphic<VeskZuvCamProfiles>::value);
    EXPECT_FALSE(std::is_default_constructible<VeskZuvCamProfiles>::value);
}

// Packages listed one after another with the same size lists keep one copy
// of each text, and yet every record's strings are its own: a caller that
// changes one changes no other record.
TEST(Records, RepeatedSizeListsAreSharedYetIndependent) {
    vesk_test::TempDir dir;
    std::string path = dir.write(
            "profiles.xml",
            vesk_test::profileDocument(
                    vesk_test::packageElement("com.a", "640x480", "320x240", "800x600", "5,30") +
                    vesk_test::packageElement("com.b", "640x480", "320x240", "800x600", "") +
                    vesk_test::packageElement("com.c", "640x480", "176x144", "800x600", "")));
    LogCapture log;
    std::unique_ptr<VeskZuvCamProfiles> profiles(
            VeskZuvCamProfiles::createInstanceFromXmlFile(path.c_str()));
    ASSERT_NE(profiles, nullptr);
    ASSERT_EQ(profiles->mPackageProfiles.size(), 3u);
    // The pointers are borrowed from the registry, so the test does not delete them and uses them
    // only while profiles is alive.
    Package* a = profiles->mPackageProfiles[0];
    Package* b = profiles->mPackageProfiles[1];
    Package* c = profiles->mPackageProfiles[2];
    ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);
    // Both sides are char pointers, so EXPECT_EQ compares addresses and passes only if the two
    // records share one buffer. The checks with EXPECT_STREQ compare the text instead.
    EXPECT_EQ(a->supportedPreviewSizes.c_str(), b->supportedPreviewSizes.c_str());
    // The third package still shares its picture list although its video list differs, so sharing
    // is decided for each list and not for the record as a whole.
    EXPECT_EQ(b->supportedPictureSizes.c_str(), c->supportedPictureSizes.c_str());
    EXPECT_STREQ(c->supportedVideoSizes.c_str(), "176x144");

    // Appending must give b a buffer of its own first. If it wrote into the shared one, the text
    // of a would change with it.
    b->supportedPreviewSizes.append(",1280x720");
    // Assignment lets go of the shared text and takes another one, a second way to change a record
    // besides editing it in place.
    b->supportedPictureSizes = String8("1x1");
    EXPECT_STREQ(a->supportedPreviewSizes.c_str(), "640x480");
    EXPECT_STREQ(b->supportedPreviewSizes.c_str(), "640x480,1280x720");
    EXPECT_STREQ(c->supportedPreviewSizes.c_str(), "640x480");
    EXPECT_STREQ(a->supportedPictureSizes.c_str(), "800x600");
    EXPECT_STREQ(c->supportedPictureSizes.c_str(), "800x600");
}

// Each test gets a fresh fixture, so no directory or captured line carries over from one test to
// the next.
class Dump : public ::testing::Test {
protected:
    // Loads body, forgets the loader's lines, and returns what dump writes.
    std::vector<LogLine> dumpOf(const std::string& body) {
        std::string path = mDir.write("profiles.xml", vesk_test::profileDocument(body));
        std::unique_ptr<VeskZuvCamProfiles> profiles(
                VeskZuvCamProfiles::createInstanceFromXmlFile(path.c_str()));
        // ASSERT_NE cannot be used here because it returns without a value and this function
        // returns a vector. The failure is recorded and the check below then leaves early, so that
        // dump is not called on null.
        EXPECT_NE(profiles, nullptr);
        if (profiles == nullptr) return {};
        // Empties the capture of what the load logged, so the lines taken after dump are its own.
        mLog.take();
        profiles->dump();
        return mLog.take();
    }

    vesk_test::TempDir mDir;
    LogCapture mLog;
};

TEST_F(Dump, EmptyRegistryWritesNothing) {
    EXPECT_EQ(dumpOf(""), std::vector<LogLine>{});
}

// Positions count from 1 and include rejected elements. The bad package is 2 of 3 and the bad
// pairing 2 of 2, so a position matches the slot index plus one. The empty frame-rate range of
// com.c is written as -1,-1.
TEST_F(Dump, CountsNullSlotsInPositionsAndSizes) {
    std::string body =
            vesk_test::packageElement("com.a", "640x480", "320x240", "800x600", "5,30") +
            "<Package name=\"com.bad\"/>\n" +
            vesk_test::packageElement("com.c", "1920x1080", "1280x720", "4000x3000", "") +
            vesk_test::evictedElement("com.coming", "com.still") +
            "<EvictedPackage stillname=\"x\" comingname=\"y\"/>\n";
    std::vector<LogLine> expected = {
            I("[dump] mPackageProfiles[1/3], packagename[com.a] supportedPreviewSizes:[640x480] "
              "supportedVideoSizes:[320x240] supportedPictureSizes:[800x600] fpsRange:[5,30]"),
            I("[dump] mPackageProfiles[2/3] is NULL"),
            I("[dump] mPackageProfiles[3/3], packagename[com.c] "
              "supportedPreviewSizes:[1920x1080] supportedVideoSizes:[1280x720] "
              "supportedPictureSizes:[4000x3000] fpsRange:[-1,-1]"),
            I("[dump] mEvictedPackageProfiles[1/2], comingpackagename[com.coming] "
              "stillpackagename[com.still]"),
            I("[dump] mEvictedPackageProfiles[2/2] is NULL"),
    };
    EXPECT_EQ(dumpOf(body), expected);
}

TEST_F(Dump, WritesSizeTextsExactlyAsStored) {
    // The two blanks after the comma must survive, and "%s%d" must come out as plain text, which
    // holds only if stored values are passed as arguments and never used as the format string.
    std::string body = vesk_test::packageElement("com.sizes", "", "176x144,  320x240", "%s%d", "");
    std::vector<LogLine> expected = {
            I("[dump] mPackageProfiles[1/1], packagename[com.sizes] supportedPreviewSizes:[] "
              "supportedVideoSizes:[176x144,  320x240] supportedPictureSizes:[%s%d] "
              "fpsRange:[-1,-1]"),
    };
    EXPECT_EQ(dumpOf(body), expected);
}

}  // namespace
