// The frame-rate table and the number-pair parsing behind it.
#include <VeskZuvCamProfiles.h>

#include <stdint.h>

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/LogCapture.h"

using android::VeskZuvCamProfiles;
using vesk_test::E;
using vesk_test::LogCapture;
using vesk_test::LogLine;

namespace {

// Both the length of the expected list and the row count handed to findTagForName, so it has to
// change together with the table.
constexpr size_t kRows = 9;

TEST(FrameRateTable, HoldsTheNineRangesInOrder) {
    // The position in this list is the expected tag, so "5,30" must be tag 7. The empty name is a
    // real row with tag 0.
    const char* const names[kRows] = {"",      "10,10", "15,15", "5,20", "15,20",
                                      "20,20", "24,24", "5,30",  "30,30"};
    // Checks each row in three ways: its name, its tag against its index, and a search by name
    // that must lead back to the same tag.
    for (size_t tag = 0; tag < kRows; tag++) {
        EXPECT_STREQ(VeskZuvCamProfiles::sFPSNameMap[tag].name, names[tag]);
        EXPECT_EQ(VeskZuvCamProfiles::sFPSNameMap[tag].tag, static_cast<int>(tag));
        EXPECT_EQ(VeskZuvCamProfiles::findTagForName(VeskZuvCamProfiles::sFPSNameMap, kRows,
                                                     names[tag]),
                  static_cast<int>(tag));
    }
}

// -1 lies outside the tags in use, so a miss cannot be mistaken for the empty name's tag 0. The
// match is exact, and a trailing blank is enough to miss.
TEST(FindTagForName, MissesGiveMinusOne) {
    const auto* map = VeskZuvCamProfiles::sFPSNameMap;
    EXPECT_EQ(VeskZuvCamProfiles::findTagForName(map, kRows, "60,60"), -1);
    EXPECT_EQ(VeskZuvCamProfiles::findTagForName(map, kRows, "30,30 "), -1);
    // Only the rows counted are searched.
    EXPECT_EQ(VeskZuvCamProfiles::findTagForName(map, 0, ""), -1);
    // "30,30" is the ninth row, index 8, so a search limited to eight rows must end before it.
    EXPECT_EQ(VeskZuvCamProfiles::findTagForName(map, 8, "30,30"), -1);

    // With equal names the earlier row wins, giving 3 and not 4.
    const VeskZuvCamProfiles::NameToTagMap duplicated[] = {{"a", 3}, {"a", 4}};
    EXPECT_EQ(VeskZuvCamProfiles::findTagForName(duplicated, 2, "a"), 3);
}

struct PairCase {
    const char* label;
    const char* text;
    char delim;
    int result;
    // Compared only when result is 0, as is rest. For a failing case they are mere fillers.
    int first, second;
    const char* rest;  // what end points at on success
    std::vector<LogLine> lines;
};

// Names the case instead of dumping its bytes, padding included.
void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.label;
}

class ParsePair : public ::testing::TestWithParam<PairCase> {};

TEST_P(ParsePair, FollowsStrtol) {
    const PairCase& c = GetParam();
    LogCapture log;
    // No case parses to this value, so finding it afterwards proves that parse_pair did not write
    // the output.
    const int untouched = 777;
    int first = untouched, second = untouched;
    char sentinel = 0;
    char* end = &sentinel;

    EXPECT_EQ(VeskZuvCamProfiles::parse_pair(c.text, &first, &second, c.delim, &end), c.result);
    EXPECT_EQ(log.take(), c.lines);
    // On failure all three outputs must keep what the caller put there, including end, which still
    // points at the sentinel. The values are therefore not compared with the case.
    if (c.result != 0) {
        EXPECT_EQ(first, untouched);
        EXPECT_EQ(second, untouched);
        EXPECT_EQ(end, &sentinel);
        return;
    }
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
    EXPECT_STREQ(end, c.rest);
}

// A successful case expects result 0 and an empty log.
PairCase ok(const char* label, const char* text, int first, int second, const char* rest,
            char delim = ',') {
    return {label, text, delim, 0, first, second, rest, {}};
}

// A failing case expects -1 and exactly one error line.
PairCase bad(const char* label, const char* text, const std::string& line, char delim = ',') {
    return {label, text, delim, -1, 0, 0, "", {E(line)}};
}

// On 64 bits, 4294967301 is 2^32 + 5 and is cut to 5, while -4294967297 is -2^32 - 1 and becomes
// -1. In "5 ,30" the first number ends at the blank, which is not the delimiter, but a blank after
// the delimiter is skipped by strtol. The labels become test names, so they must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
        Cases, ParsePair,
        ::testing::Values(
                ok("plain", "5,30", 5, 30, ""), ok("leading_blank_skipped", "  5,30", 5, 30, ""),
                ok("signs", "-5,+7", -5, 7, ""), ok("starts_with_delimiter", ",30", 0, 30, ""),
                ok("ends_at_delimiter", "5,", 5, 0, ""),
                ok("rest_not_examined", "5,30fps", 5, 30, "fps"),
                ok("blank_after_delimiter", "5, 30", 5, 30, ""),
                ok("other_delimiter", "640x480", 640, 480, "", 'x'),
                // strtol reads a long: 64 bits on arm64, where the value is
                // then cut to its low 32 bits; 32 on arm, where it saturates.
                ok("narrowed_to_32_bits", "4294967301,-4294967297",
                   sizeof(long) == 8 ? 5 : INT32_MAX, sizeof(long) == 8 ? -1 : INT32_MIN, ""),
                bad("other_separator", "5;30",
                    "[parse_pair] Cannot find delimeter (,) in str=5;30"),
                bad("blank_before_delimiter", "5 ,30",
                    "[parse_pair] Cannot find delimeter (,) in str=5 ,30"),
                bad("no_delimiter", "30", "[parse_pair] Cannot find delimeter (,) in str=30"),
                bad("empty", "", "[parse_pair] Cannot find delimeter (,) in str="),
                // The terminator never counts as the delimiter, so nothing past it is
                // read; the line stops at the NUL that %c prints.
                bad("nul_delimiter", "5", "[parse_pair] Cannot find delimeter (", '\0')),
        [](const ::testing::TestParamInfo<PairCase>& info) { return info.param.label; });

// A caller that does not need the stopping point may pass null, and both numbers are still stored.
TEST(ParsePair, EndMayBeNull) {
    int first = 0, second = 0;
    EXPECT_EQ(VeskZuvCamProfiles::parse_pair("15,20", &first, &second, ',', nullptr), 0);
    EXPECT_EQ(first, 15);
    EXPECT_EQ(second, 20);
}

TEST(ParseFpsRange, FillsMinusOneUnlessAPairParses) {
    LogCapture log;
    int min = 0, max = 0;

    VeskZuvCamProfiles::parseFpsRange("5,30", &min, &max);
    EXPECT_EQ(min, 5);
    EXPECT_EQ(max, 30);

    // Starting from 5 and 30, both outputs must be overwritten with -1. A null text logs nothing,
    // unlike a text that fails to parse.
    VeskZuvCamProfiles::parseFpsRange(nullptr, &min, &max);
    EXPECT_EQ(min, -1);
    EXPECT_EQ(max, -1);
    EXPECT_EQ(log.take(), std::vector<LogLine>{});

    // Clears the -1 values left by the null case, so the checks below show that this call wrote
    // them itself.
    min = max = 0;
    VeskZuvCamProfiles::parseFpsRange("thirty", &min, &max);
    EXPECT_EQ(min, -1);
    EXPECT_EQ(max, -1);
    EXPECT_EQ(log.take(),
              std::vector<LogLine>{E("[parse_pair] Cannot find delimeter (,) in str=thirty")});
}

}  // namespace
