// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

// The fix model on its own: which weights of fix each mode makes, the one
// describer of edits, the one test of two edits that cannot both be made,
// and rounds of fixes that have not settled when the bound is reached.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/Check.h"
#include "check/Fixes.h"
#include "rules/Diagnostic.h"
#include "support/DiagnosticCases.h"
#include "text/FixEdits.h"

namespace {

using vesk::Applicability;
using vesk::Diagnostic;
using vesk::Fix;
using vesk::FixIt;
using vesk::FixMode;

TEST(FixModel, EachModeMakesTheWeightsItAsksForAndNoneMakesADisplayOnlyFix) {
    Diagnostic warning{vesk::DiagId::extra_attribute, {1, 1, 1, 0}, 0, {"x"}, {}, {},
                       vesk::Level::kWarning};
    warning.fixes = {Fix::displayOnly({FixIt::replacement(0, 1, "d")}),
                     Fix::unsafe({FixIt::insertion(2, "u")}),
                     Fix::safe({FixIt::deletion(4, 5)}).shownWithNote(0)};
    const std::string before = "abcdef";
    const struct {
        FixMode mode;
        const char* after;
    } kCases[] = {
            {FixMode::kNone, "abcdef"},
            {FixMode::kSafe, "abcdf"},
            {FixMode::kSafeAndUnsafe, "abucdf"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(vesk::appliedFixes(before, vesk::collectFixes({warning}, before.size(), c.mode)),
                  c.after)
                << static_cast<int>(c.mode);
    }
}

TEST(FixModel, OneDescriberNamesEveryKindOfEdit) {
    const std::string bytes = "<package a=\"1\">\t</package>";
    const struct {
        std::vector<FixIt> edits;
        const char* said;
    } kCases[] = {
            {{FixIt::replacement(1, 8, "Package")}, "replace 'package' with 'Package'"},
            {{FixIt::insertion(14, " b=\"2\"")}, "insert ' b=\"2\"'"},
            {{FixIt::deletion(8, 14)}, "remove ' a=\"1\"'"},
            // A renamed start tag and its end tag: one change, said once.
            {{FixIt::replacement(1, 8, "Package"), FixIt::replacement(18, 25, "Package")},
             "replace 'package' with 'Package'"},
            {{FixIt::replacement(12, 13, "2"), FixIt::deletion(15, 16)},
             "replace '1' with '2'; remove '\\t'"},
            // An edit that is not within the bytes is no part of what is said.
            {{FixIt::deletion(8, 14), FixIt::deletion(20, 99)}, "remove ' a=\"1\"'"},
    };
    for (const auto& c : kCases) EXPECT_EQ(vesk::describedEdits(c.edits, bytes), c.said);
}

TEST(FixModel, TwoEditsConflictWhereTheyOverlapOrStartAtOneOffset) {
    const struct {
        FixIt a, b;
        bool conflict;
    } kCases[] = {
            {FixIt::replacement(2, 5, "x"), FixIt::replacement(4, 6, "y"), true},
            {FixIt::deletion(2, 6), FixIt::replacement(3, 4, "y"), true},
            // Which would come first is a guess.
            {FixIt::insertion(3, "x"), FixIt::insertion(3, "y"), true},
            {FixIt::insertion(3, "x"), FixIt::deletion(3, 4), true},
            {FixIt::replacement(2, 3, "x"), FixIt::replacement(3, 4, "y"), false},
            {FixIt::deletion(2, 3), FixIt::insertion(3, "y"), false},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(vesk::conflict(c.a, c.b), c.conflict) << c.a.begin << " " << c.b.begin;
        EXPECT_EQ(vesk::conflict(c.b, c.a), c.conflict) << c.b.begin << " " << c.a.begin;
    }
}

// A misnamed element's attributes are read only once it is renamed, so its
// size list is mended in a second round.
TEST(FixModel, RoundsThatHaveNotSettledAtTheBoundAreSaidToBeSo) {
    std::string content = vesk_test::caseFile(vesk_test::casePackage("com.a", "640x480, 320x240"));
    content.replace(content.find("<Package"), 8, "<package");
    const struct {
        size_t bound;
        size_t rounds;
        std::vector<std::string> notices;  // as --fix says them after its name
    } kCases[] = {
            {1,
             1,
             {"warning: profiles.xml: the fixes had not settled after 1 round; --fix again makes "
              "those that are left"}},
            {2, 2, {}},
            {vesk::kFixRounds, 2, {}},
    };
    for (const auto& c : kCases) {
        vesk::CheckOptions options;
        options.name = "profiles.xml";
        options.fix = FixMode::kSafeAndUnsafe;
        options.fixRounds = c.bound;
        android::base::Result<vesk::CheckedFile> checked = vesk::checkProfile(content, options);
        ASSERT_TRUE(checked.ok()) << checked.error();
        EXPECT_EQ(checked->fix().rounds, c.rounds) << c.bound;
        EXPECT_EQ(checked->fix().settled, c.notices.empty()) << c.bound;
        EXPECT_EQ(vesk::fixNotices("profiles.xml", checked->fix()), c.notices) << c.bound;
    }
}

}  // namespace
