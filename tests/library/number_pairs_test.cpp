// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The frame-rate table and the number-pair parsing behind it.
#include <VeskZuvCamProfiles.h>

#include <errno.h>
#include <stdint.h>
#include <stdlib.h>

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProfileFormat.h"
#include "support/LogCapture.h"

using android::VeskZuvCamProfiles;
using vesk_test::E;
using vesk_test::LogCapture;
using vesk_test::LogLine;

namespace {

constexpr size_t kRows = 9;

TEST(FrameRateTable, HoldsTheNineRangesInOrder) {
    const char* const names[kRows] = {"",      "10,10", "15,15", "5,20", "15,20",
                                      "20,20", "24,24", "5,30",  "30,30"};
    for (size_t tag = 0; tag < kRows; tag++) {
        EXPECT_STREQ(VeskZuvCamProfiles::sFPSNameMap[tag].name, names[tag]);
        EXPECT_EQ(VeskZuvCamProfiles::sFPSNameMap[tag].tag, static_cast<int>(tag));
        EXPECT_EQ(VeskZuvCamProfiles::findTagForName(VeskZuvCamProfiles::sFPSNameMap, kRows,
                                                     names[tag]),
                  static_cast<int>(tag));
    }
}

// The loader finds a row by a hash built from the rows; it must find exactly
// what walking them finds. Every text of up to one byte more than the
// longest row, over the bytes the rows are made of, lands in some slot, most
// of them in a row's.
TEST(FrameRateTable, HashFindsWhatWalkingTheRowsFinds) {
    namespace format = android::profile_format;
    const std::string alphabet = "012345,";
    std::vector<std::string> texts = {""};
    for (size_t begin = 0; texts.back().size() <= format::fps_hash::kLongestRow;) {
        const size_t end = texts.size();
        for (size_t i = begin; i < end; i++) {
            for (char c : alphabet) texts.push_back(texts[i] + c);
        }
        begin = end;
    }
    size_t found = 0;
    for (const std::string& text : texts) {
        const int row = format::findFpsRange(text.c_str());
        const int tag = VeskZuvCamProfiles::findTagForName(VeskZuvCamProfiles::sFPSNameMap, kRows,
                                                           text.c_str());
        ASSERT_EQ(row < 0 ? -1 : format::kFpsRanges[row].tag, tag) << "\"" << text << "\"";
        if (row >= 0) found++;
    }
    EXPECT_EQ(found, kRows);
}

TEST(FindTagForName, MissesGiveMinusOne) {
    const auto* map = VeskZuvCamProfiles::sFPSNameMap;
    EXPECT_EQ(VeskZuvCamProfiles::findTagForName(map, kRows, "60,60"), -1);
    EXPECT_EQ(VeskZuvCamProfiles::findTagForName(map, kRows, "30,30 "), -1);
    // Only the rows counted are searched.
    EXPECT_EQ(VeskZuvCamProfiles::findTagForName(map, 0, ""), -1);
    EXPECT_EQ(VeskZuvCamProfiles::findTagForName(map, 8, "30,30"), -1);

    const VeskZuvCamProfiles::NameToTagMap duplicated[] = {{"a", 3}, {"a", 4}};
    EXPECT_EQ(VeskZuvCamProfiles::findTagForName(duplicated, 2, "a"), 3);
}

struct PairCase {
    const char* label;
    const char* text;
    char delim;
    int result;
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
    const int untouched = 777;
    int first = untouched, second = untouched;
    char sentinel = 0;
    char* end = &sentinel;

    EXPECT_EQ(VeskZuvCamProfiles::parse_pair(c.text, &first, &second, c.delim, &end), c.result);
    EXPECT_EQ(log.take(), c.lines);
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

PairCase ok(const char* label, const char* text, int first, int second, const char* rest,
            char delim = ',') {
    return {label, text, delim, 0, first, second, rest, {}};
}

PairCase bad(const char* label, const char* text, const std::string& line, char delim = ',') {
    return {label, text, delim, -1, 0, 0, "", {E(line)}};
}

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

// parse_pair reads its numbers without strtol but must read exactly what
// strtol reads in base 10: the same numbers, the same end, the same failures
// and, for a number out of range, ERANGE in errno. Every text here is a first
// part, a separator and a second part; strtol itself says what each gives.
TEST(ParsePair, ReadsWhatStrtolReads) {
    const char* const firsts[] = {
            "", " ", " \t\n\v\f\r5", "+", "-", "+-5", "- 5", "007", "-0", "0x1F",
            // No blank in the C locale: strtol stops at it.
            ("\xa0"
             "5"),
            "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967301",
            "9223372036854775807", "9223372036854775808", "-9223372036854775808",
            "-9223372036854775809", "123456789012345678901234567890"};
    const char* const separators[] = {",", ";", " ,", ",,"};
    const char* const seconds[] = {"",   "30",    " 30",         "-",
                                   "+7", "30fps", "-2147483649", "99999999999999999999"};
    LogCapture log;
    for (const char* first : firsts) {
        for (const char* separator : separators) {
            for (const char* second : seconds) {
                const std::string text = std::string(first) + separator + second;
                SCOPED_TRACE("str=\"" + text + "\"");

                errno = 0;
                char* afterFirst = nullptr;
                const long a = strtol(text.c_str(), &afterFirst, 10);
                const bool delimited = *afterFirst == ',';
                char* afterSecond = nullptr;
                const long b = delimited ? strtol(afterFirst + 1, &afterSecond, 10) : 0;
                const int strtolErrno = errno;

                errno = 0;
                int gotFirst = 777, gotSecond = 777;
                char sentinel = 0;
                char* end = &sentinel;
                const int result = VeskZuvCamProfiles::parse_pair(text.c_str(), &gotFirst,
                                                                  &gotSecond, ',', &end);
                EXPECT_EQ(errno, strtolErrno);
                if (!delimited) {
                    EXPECT_EQ(result, -1);
                    EXPECT_EQ(gotFirst, 777);
                    EXPECT_EQ(end, &sentinel);
                    EXPECT_EQ(log.take(),
                              std::vector<LogLine>{
                                      E("[parse_pair] Cannot find delimeter (,) in str=" + text)});
                    continue;
                }
                EXPECT_EQ(result, 0);
                EXPECT_EQ(gotFirst, static_cast<int>(a));
                EXPECT_EQ(gotSecond, static_cast<int>(b));
                EXPECT_EQ(end, afterSecond);
                EXPECT_EQ(log.take(), std::vector<LogLine>{});
            }
        }
    }
}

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

    VeskZuvCamProfiles::parseFpsRange(nullptr, &min, &max);
    EXPECT_EQ(min, -1);
    EXPECT_EQ(max, -1);
    EXPECT_EQ(log.take(), std::vector<LogLine>{});

    min = max = 0;
    VeskZuvCamProfiles::parseFpsRange("thirty", &min, &max);
    EXPECT_EQ(min, -1);
    EXPECT_EQ(max, -1);
    EXPECT_EQ(log.take(),
              std::vector<LogLine>{E("[parse_pair] Cannot find delimeter (,) in str=thirty")});
}

}  // namespace
