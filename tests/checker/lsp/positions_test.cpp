// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Positions in the protocol's code units, to byte offsets of the text and
// back, on every kind of line the analysis reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Positions.h"

using vesk::lsp::Position;
using vesk::lsp::PositionEncoding;
using vesk::lsp::PositionMap;

namespace {

TEST(Positions, CodeUnitsOfEveryEncodingOnEveryKindOfLine) {
    // "é" is 2 bytes and 1 UTF-16 unit, "😀" 4 bytes and 2 units, "日" 3 and 1.
    const std::string text =
            "\xef\xbb\xbf<a>\r\n"                      // line 0: a byte-order mark, CR LF
            "\t\xc3\xa9<b x=\"\xf0\x9f\x98\x80\"/>\r"  // line 1: a tab, é, an emoji, CR alone
            "\xe6\x97\xa5z\n"                          // line 2: 日, LF
            "end";                                     // line 3: no line break
    struct Case {
        size_t offset;
        Position utf16, utf8, utf32;
    } const kCases[] = {
            {0, {0, 0}, {0, 0}, {0, 0}},     {3, {0, 1}, {0, 3}, {0, 1}},
            {6, {0, 4}, {0, 6}, {0, 4}},     {8, {1, 0}, {1, 0}, {1, 0}},
            {9, {1, 1}, {1, 1}, {1, 1}},     {11, {1, 2}, {1, 3}, {1, 2}},
            {17, {1, 8}, {1, 9}, {1, 8}},    {21, {1, 10}, {1, 13}, {1, 9}},
            {24, {1, 13}, {1, 16}, {1, 12}}, {25, {2, 0}, {2, 0}, {2, 0}},
            {28, {2, 1}, {2, 3}, {2, 1}},    {30, {3, 0}, {3, 0}, {3, 0}},
            {33, {3, 3}, {3, 3}, {3, 3}},
    };
    ASSERT_EQ(text.size(), 33u);
    const struct {
        PositionEncoding encoding;
        Position Case::*position;
    } kEncodings[] = {{PositionEncoding::kUtf16, &Case::utf16},
                      {PositionEncoding::kUtf8, &Case::utf8},
                      {PositionEncoding::kUtf32, &Case::utf32}};
    for (const auto& encoding : kEncodings) {
        PositionMap map(text, encoding.encoding);
        for (const Case& c : kCases) {
            const Position& expected = c.*encoding.position;
            Position found = map.positionOf(c.offset);
            EXPECT_EQ(found.line, expected.line) << c.offset;
            EXPECT_EQ(found.character, expected.character) << c.offset;
            EXPECT_EQ(map.offsetOf(expected), c.offset)
                    << expected.line << ":" << expected.character;
        }
    }
}

TEST(Positions, OutOfRangeStandsAtTheEndAndHalfACharacterAtItsStart) {
    const std::string text = "ab\xf0\x9f\x98\x80\r\nlast";
    PositionMap map(text, PositionEncoding::kUtf16);
    EXPECT_EQ(map.offsetOf({0, 3}), 2u);    // inside the surrogate pair
    EXPECT_EQ(map.offsetOf({0, 4}), 6u);    // the line's end, before CR LF
    EXPECT_EQ(map.offsetOf({0, 999}), 6u);  // past the line's end
    EXPECT_EQ(map.offsetOf({1, 999}), text.size());
    EXPECT_EQ(map.offsetOf({7, 0}), text.size());  // past the last line
    EXPECT_EQ(map.positionOf(7).line, 0u);         // between CR and LF
    EXPECT_EQ(map.positionOf(7).character, 4u);
    EXPECT_EQ(map.positionOf(999).line, 1u);
    // A byte that is no UTF-8 is one unit.
    const std::string broken =
            "a\xff"
            "b";
    PositionMap brokenMap(broken, PositionEncoding::kUtf16);
    EXPECT_EQ(brokenMap.positionOf(2).character, 2u);
    EXPECT_EQ(brokenMap.offsetOf({0, 2}), 2u);
}

// Edits that make and break every kind of line break, and characters of
// every length, made one after another: after each, every position finds
// the offset that indexing the whole text again finds.
TEST(Positions, EditedTextFindsWhatIndexingTheWholeTextFinds) {
    const std::vector<std::string> kPieces = {
            "\r", "\n", "\r\n", "a", "\xc3\xa9", "\xf0\x9f\x98\x80", "", "xy\rz", "\xff"};
    std::string text = "<a>\r\n\t\xc3\xa9<b/>\r\xe6\x97\xa5z\nend";
    vesk::lsp::EditedText edited(text);
    std::mt19937 random(34);
    for (int round = 0; round < 3000; round++) {
        const std::string& piece = kPieces[random() % kPieces.size()];
        const size_t from = random() % (text.size() + 1);
        const size_t to = std::min(text.size(), from + random() % 4);
        text.replace(from, to - from, piece);
        edited.replace(from, to, piece);
        ASSERT_EQ(edited.size(), text.size());
        if (round % 50 != 0 && text.size() > 300) {
            // Kept short: shrink it from the end now and then.
            text.erase(200);
            edited.replace(200, edited.size(), "");
        }
        PositionMap map(text, PositionEncoding::kUtf16);
        for (uint64_t line = 0; line <= map.lines().lineCount(); line++) {
            for (uint64_t character : {0, 1, 2, 5, 999}) {
                ASSERT_EQ(edited.offsetOf({line, character}, PositionEncoding::kUtf16),
                          map.offsetOf({line, character}))
                        << round << " " << line << ":" << character;
            }
        }
    }
    EXPECT_EQ(edited.take(), text);
}

}  // namespace
