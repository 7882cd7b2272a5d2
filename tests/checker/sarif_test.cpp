// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The SARIF log read back by jsoncpp, strictly: the catalogue as rules,
// each diagnostic a result with its region, snippet, related locations and
// fixes, the options' levels, and the escaping of names and text.
#include "text/Sarif.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "check/Check.h"
#include "sarif/SarifSamples.h"
#include "sarif/StrictJson.h"
#include "support/Profiles.h"

namespace {

// Returns a value, so it can't use ASSERT, which needs a void function. A log the strict reader
// refuses is recorded as a failure with the reader's reason, and the caller goes on with whatever
// the value then holds.
Json::Value parsed(const std::string& log) {
    Json::Value value;
    std::string error;
    EXPECT_TRUE(vesk_test::readStrictJson(log, &value, &error)) << error;
    return value;
}

// jsoncpp takes an index as an int or an ArrayIndex, not as a size_t.
const Json::Value& item(const Json::Value& array, size_t index) {
    // The reference points into the array, so the array must outlive it. On a const value jsoncpp
    // answers an index past the end with a null value instead of growing the array, which is why
    // callers compare sizes first.
    return array[static_cast<Json::ArrayIndex>(index)];
}

// Writes all the hand-made samples as one log under the given options, checks the log's envelope
// and hands back its single run. The run is copied out because the log is local. Tests keep the
// copy in a variable of their own, since the references they take point into it. It is not
// vesk_test::sampleRun, which gives the writer's input rather than parsed JSON.
Json::Value sampleRun(const vesk::DiagnosticOptions& options = {}) {
    Json::Value log = parsed(vesk_test::sampleLog(vesk_test::sarifSamples(), options));
    EXPECT_EQ(log["$schema"].asString(), "https://json.schemastore.org/sarif-2.1.0.json");
    EXPECT_EQ(log["version"].asString(), "2.1.0");
    EXPECT_EQ(log["runs"].size(), 1u);
    return log["runs"][0];
}

// The empty check comes first because back() on an empty string is undefined.
bool endsWithPeriod(const std::string& text) {
    return !text.empty() && text.back() == '.';
}

TEST(Sarif, TheCatalogueIsTheRunsRules) {
    Json::Value run = sampleRun();
    const Json::Value& driver = run["tool"]["driver"];
    EXPECT_EQ(driver["name"].asString(), "vesk-camprofiles-check");
    EXPECT_EQ(driver["version"].asString(), "1.0.0");
    EXPECT_EQ(driver["semanticVersion"].asString(), "1.0.0");
    EXPECT_EQ(driver["informationUri"].asString(),
              "file:///usr/share/doc/VeskCamProfiles/README.md");
    EXPECT_EQ(run["columnKind"].asString(), "unicodeCodePoints");
    EXPECT_EQ(run["automationDetails"]["id"].asString(), "vesk-camprofiles-check/");
    EXPECT_EQ(run["originalUriBaseIds"]["%SRCROOT%"]["uri"].asString(), "file:///src/device/");
    // Asserted before the index below, because run is not const and jsoncpp would add a null
    // element at a missing index rather than report it.
    ASSERT_EQ(run["invocations"].size(), 1u);
    EXPECT_EQ(run["invocations"][0]["exitCode"].asInt(), 1);
    EXPECT_TRUE(run["invocations"][0]["executionSuccessful"].asBool());

    const Json::Value& rules = driver["rules"];
    const auto& catalogue = vesk::allDiagnostics();
    // The loop uses one index for both lists, so a difference in length has to stop the test here.
    ASSERT_EQ(rules.size(), catalogue.size());
    for (size_t i = 0; i < catalogue.size(); i++) {
        const Json::Value& rule = item(rules, i);
        // Rule i must be catalogue entry i: the order matters as much as the content, since a
        // result points at its rule by ruleIndex as well as by ID.
        EXPECT_EQ(rule["id"].asString(), vesk::flagOf(catalogue[i]));
        EXPECT_TRUE(endsWithPeriod(rule["shortDescription"]["text"].asString())) << i;
        EXPECT_TRUE(endsWithPeriod(rule["fullDescription"]["text"].asString())) << i;
        // A find result of 0 means that the full description begins with the short one word for
        // word. A description that held it further on would give a larger position and fail.
        EXPECT_EQ(rule["fullDescription"]["text"].asString().find(
                          rule["shortDescription"]["text"].asString()),
                  0u);
    }
    // A DiagId's numeric value serves as its index among the rules, so this also fails if the
    // enumerators and the catalogue fall out of step.
    const Json::Value& duplicate = item(rules, static_cast<size_t>(vesk::DiagId::duplicate_name));
    EXPECT_EQ(duplicate["name"].asString(), "DuplicateName");
    EXPECT_EQ(duplicate["shortDescription"]["text"].asString(),
              "A name an earlier record already has: lookups never return the later one.");
    // The three-byte escapes are the UTF-8 form of an ellipsis, which stands in the description
    // where a real message has its arguments.
    EXPECT_EQ(duplicate["fullDescription"]["text"].asString(),
              "A name an earlier record already has: lookups never return the later one. Its "
              "message: '\xe2\x80\xa6' is already the \xe2\x80\xa6 of an earlier \xe2\x80\xa6; "
              "lookups only ever return the first. The device test of the shipped file fails on "
              "it.");
    // One row at least for each of the three levels, looked up by the same enum index as above.
    struct {
        vesk::DiagId id;
        const char* level;
    } const kLevels[] = {{vesk::DiagId::duplicate_name, "error"},
                         {vesk::DiagId::extra_attribute, "warning"},
                         {vesk::DiagId::note_earlier_name, "note"},
                         {vesk::DiagId::analysis_mismatch, "error"}};
    for (const auto& row : kLevels) {
        EXPECT_EQ(item(rules, static_cast<size_t>(row.id))["defaultConfiguration"]["level"]
                          .asString(),
                  row.level)
                << vesk::flagOf(row.id);
    }
}

TEST(Sarif, EachDiagnosticIsAResultWithItsRegionAndSnippet) {
    // Lines and columns count from 1, columns in code points, and the end column is the one after
    // the last character. In the first row com.a fills columns 18 to 22, so the region ends at 23.
    struct Expected {
        const char* ruleId;
        const char* level;
        size_t artifact;
        unsigned long startLine, startColumn, endLine, endColumn;  // end 0: none
        const char* snippet;                                       // nullptr: none
        const char* context;                                       // nullptr: none
    };
    const Expected kResults[] = {
            {"duplicate-name", "error", 0, 3, 18, 3, 23, "com.a", "  <Package name=\"com.a\"/>"},
            {"misnamed-element", "error", 0, 4, 4, 4, 11, "package",
             "  <package name=\"com.b\"></package>"},
            {"extra-attribute", "warning", 0, 5, 25, 5, 34, "extra=\"1\"",
             "  <Package name=\"com.c\" extra=\"1\"/>"},
            {"name-character", "error", 0, 6, 18, 6, 24, "com.d\xe2\x80\x8b",
             "  <Package name=\"com.d\xe2\x80\x8b\"/>"},
            {"name-character", "error", 0, 7, 18, 7, 32, "caf\xc3\xa9\t[x](1) \\ ",
             "  <Package name=\"caf\xc3\xa9\t[x](1) \\ \"/>"},
            {"name-character", "error", 0, 8, 18, 9, 6, "two\nlines",
             "  <Package name=\"two\nlines\"/>"},
            {"malformed-xml", "error", 0, 10, 19, 0, 0, nullptr, "</PackageProfiles>"},
            {"note-lookup-misnamed", "note", 0, 4, 4, 4, 11, "package",
             "  <package name=\"com.b\"></package>"},
            {"extra-attribute", "warning", 0, 9, 1, 10, 1, "lines\"/>\n",
             "lines\"/>\n</PackageProfiles>"},
            {"extra-attribute", "warning", 0, 7, 23, 7, 26, "[x]",
             "  <Package name=\"caf\xc3\xa9\t[x](1) \\ \"/>"},
            {"name-character", "error", 1, 1, 15, 0, 0, nullptr, nullptr},
    };
    Json::Value run = sampleRun();
    const Json::Value& results = run["results"];
    // The loop below runs to the log's count but reads this table, so a surplus result must stop
    // the test before it reads past the last row.
    ASSERT_EQ(results.size(), sizeof kResults / sizeof kResults[0]);
    const Json::Value& artifacts = run["artifacts"];
    ASSERT_EQ(artifacts.size(), 3u);
    for (size_t i = 0; i < results.size(); i++) {
        const Expected& e = kResults[i];
        const Json::Value& result = item(results, i);
        // Turns the ID in the log back into the enum, which also shows that the log names a known
        // diagnostic. The assertion guards the dereference two lines on.
        const std::optional<vesk::DiagId> id = vesk::diagnosticNamed(result["ruleId"].asString());
        ASSERT_TRUE(id.has_value()) << i;
        EXPECT_EQ(result["ruleId"].asString(), e.ruleId) << i;
        // The expected index is the enum's value, the same one that finds a rule in the catalogue
        // test.
        EXPECT_EQ(result["ruleIndex"].asUInt64(), static_cast<size_t>(*id)) << i;
        EXPECT_EQ(result["level"].asString(), e.level) << i;
        EXPECT_TRUE(endsWithPeriod(result["message"]["text"].asString())) << i;
        const Json::Value& physical = result["locations"][0]["physicalLocation"];
        // A result names its file twice, by index into the artifacts and by URI. The checks that
        // follow hold the two together, so that a reader using either one reaches the same file.
        EXPECT_EQ(physical["artifactLocation"]["index"].asUInt64(), e.artifact) << i;
        EXPECT_EQ(physical["artifactLocation"]["uri"].asString(),
                  item(artifacts, e.artifact)["location"]["uri"].asString())
                << i;
        // Compared as JSON values, not as strings: asString() turns a missing member into an empty
        // string, which would hide the difference between no base and an empty one.
        EXPECT_EQ(physical["artifactLocation"]["uriBaseId"],
                  item(artifacts, e.artifact)["location"]["uriBaseId"])
                << i;
        const Json::Value& region = physical["region"];
        EXPECT_EQ(region["startLine"].asUInt64(), e.startLine) << i;
        EXPECT_EQ(region["startColumn"].asUInt64(), e.startColumn) << i;
        // Where only a start is known the end must be missing altogether, not written as 0. The
        // malformed-xml row is such a case.
        EXPECT_EQ(region.isMember("endColumn"), e.endColumn != 0) << i;
        if (e.endColumn != 0) {
            EXPECT_EQ(region["endLine"].asUInt64(), e.endLine) << i;
            EXPECT_EQ(region["endColumn"].asUInt64(), e.endColumn) << i;
        }
        EXPECT_EQ(region.isMember("snippet"), e.snippet != nullptr) << i;
        if (e.snippet != nullptr) {
            EXPECT_EQ(region["snippet"]["text"].asString(), e.snippet) << i;
        }
        // The context is the whole of the lines the region touches, starting at the region's own
        // first line. The rows for the second file expect neither snippet nor context.
        EXPECT_EQ(physical.isMember("contextRegion"), e.context != nullptr) << i;
        if (e.context != nullptr) {
            EXPECT_EQ(physical["contextRegion"]["snippet"]["text"].asString(), e.context) << i;
            EXPECT_EQ(physical["contextRegion"]["startLine"].asUInt64(), e.startLine) << i;
        }
    }
    EXPECT_EQ(artifacts[0]["location"]["uri"].asString(), "profiles.xml");
    EXPECT_EQ(artifacts[0]["location"]["uriBaseId"].asString(), "%SRCROOT%");
    EXPECT_EQ(artifacts[0]["encoding"].asString(), "UTF-8");
    // Blank, non-ASCII letter and colon are percent-encoded, the letter as its two UTF-8 bytes,
    // while the slash between directory and file stays as it is.
    EXPECT_EQ(artifacts[1]["location"]["uri"].asString(), "saved%20as/%C3%BC%20latin1%3A1.xml");
    EXPECT_EQ(artifacts[1]["location"]["uriBaseId"].asString(), "%SRCROOT%");
    EXPECT_FALSE(artifacts[1].isMember("encoding"));
    // Outside the source root: a file: URI with no base.
    EXPECT_EQ(artifacts[2]["location"]["uri"].asString(), "file:///vendor/etc/clean.xml");
    EXPECT_FALSE(artifacts[2]["location"].isMember("uriBaseId"));
    // No row of the table above belongs to this third file, yet the log lists it: a file without
    // results is still an artifact, with its length.
    EXPECT_EQ(artifacts[2]["length"].asUInt64(), 19u);
}

TEST(Sarif, NotesAreRelatedLocationsAndFixItsAreFixes) {
    Json::Value run = sampleRun();
    const Json::Value& results = run["results"];

    // The indexes into results in this test are row numbers of the table in the test before: 0 is
    // the duplicate name, 1 the misnamed element, 2 the extra attribute, 3 the zero-width space.
    const Json::Value& earlier = results[0]["relatedLocations"][0];
    EXPECT_EQ(earlier["id"].asUInt64(), 1u);
    EXPECT_EQ(earlier["message"]["text"].asString(),
              "the earlier Package with name 'com.a' is here.");
    // A SARIF location has no field for a rule, so the note's ID travels in its property bag.
    EXPECT_EQ(earlier["properties"]["ruleId"].asString(), "note-earlier-name");
    EXPECT_EQ(earlier["physicalLocation"]["region"]["startLine"].asUInt64(), 2u);
    EXPECT_EQ(earlier["physicalLocation"]["region"]["startColumn"].asUInt64(), 18u);
    // With nothing to edit the member is left out, rather than written as an empty array.
    EXPECT_FALSE(results[0].isMember("fixes"));

    // Two safe fixes of one diagnostic: one fix of the result holds both,
    // and its description says the same edit once.
    ASSERT_EQ(results[1]["fixes"].size(), 1u);
    const Json::Value& rename = results[1]["fixes"][0];
    EXPECT_EQ(rename["description"]["text"].asString(), "Replace 'package' with 'Package'.");
    const Json::Value& change = rename["artifactChanges"][0];
    EXPECT_EQ(change["artifactLocation"]["uri"].asString(), "profiles.xml");
    EXPECT_EQ(change["artifactLocation"]["uriBaseId"].asString(), "%SRCROOT%");
    // Start tag and end tag are renamed together. Applying just one of the two would leave tags
    // that do not match, so both belong to one change.
    EXPECT_EQ(change["replacements"].size(), 2u);
    const Json::Value& endTag = change["replacements"][1];
    EXPECT_EQ(endTag["deletedRegion"]["byteOffset"].asUInt64(), 96u);
    EXPECT_EQ(endTag["deletedRegion"]["byteLength"].asUInt64(), 7u);
    EXPECT_EQ(endTag["deletedRegion"]["startLine"].asUInt64(), 4u);
    EXPECT_EQ(endTag["deletedRegion"]["startColumn"].asUInt64(), 27u);
    EXPECT_EQ(endTag["deletedRegion"]["endColumn"].asUInt64(), 34u);
    EXPECT_EQ(endTag["insertedContent"]["text"].asString(), "Package");

    // The blank before the attribute is part of the removed text, so no double space is left
    // behind.
    EXPECT_EQ(results[2]["fixes"][0]["description"]["text"].asString(), "Remove ' extra=\"1\"'.");
    // A note's fix-it is a fix of the result the note belongs to.
    const Json::Value& zeroWidth = results[3];
    EXPECT_EQ(zeroWidth["relatedLocations"][0]["properties"]["ruleId"].asString(),
              "note-lookalike");
    const Json::Value& removal = zeroWidth["fixes"][0]["artifactChanges"][0]["replacements"][0];
    // The character after com.d, which fills columns 18 to 22. It is a single column, 23 to 24,
    // though it takes three bytes in the file, so byte and column positions drift apart from here
    // to the end of the line.
    EXPECT_EQ(removal["deletedRegion"]["byteOffset"].asUInt64(), 163u);
    EXPECT_EQ(removal["deletedRegion"]["startColumn"].asUInt64(), 23u);
    EXPECT_EQ(removal["deletedRegion"]["endColumn"].asUInt64(), 24u);
    EXPECT_EQ(removal["insertedContent"]["text"].asString(), "");

    // Each fix says whether --fix makes it: safe ones, unsafe ones with
    // --unsafe-fixes, a note's own suggestion never.
    EXPECT_EQ(rename["properties"]["applicability"].asString(), "safe");
    EXPECT_EQ(results[2]["fixes"][0]["properties"]["applicability"].asString(), "unsafe");
    EXPECT_EQ(zeroWidth["fixes"][0]["properties"]["applicability"].asString(), "safe");
    EXPECT_EQ(zeroWidth["fixes"][1]["properties"]["applicability"].asString(), "suggestion");
    EXPECT_EQ(zeroWidth["fixes"][1]["artifactChanges"][0]["replacements"][0]["insertedContent"]
                       ["text"]
                               .asString(),
              "com.d");

    // SARIF reads fixes as alternatives: what --fix makes, then what
    // --unsafe-fixes makes, each whole and in file order.
    struct {
        // The unsafe alternative repeats the edit at 193 and adds the one at 195. A reader applies
        // one alternative and not the other, so an unsafe fix holding only 195 would lose the safe
        // edit. The two offsets are the brackets of [x], with the x at 194 between them.
        const char* applicability;
        std::vector<uint64_t> offsets;
    } const kAlternatives[] = {{"safe", {193}}, {"unsafe", {193, 195}}};
    const Json::Value& both = results[9]["fixes"];
    ASSERT_EQ(both.size(), 2u);
    for (size_t i = 0; i < 2; i++) {
        const Json::Value& fix = item(both, i);
        EXPECT_EQ(fix["properties"]["applicability"].asString(), kAlternatives[i].applicability);
        const Json::Value& replacements = fix["artifactChanges"][0]["replacements"];
        // Stops before the inner loop, which reads the expected offsets by the log's count.
        ASSERT_EQ(replacements.size(), kAlternatives[i].offsets.size()) << i;
        for (size_t j = 0; j < replacements.size(); j++) {
            EXPECT_EQ(item(replacements, j)["deletedRegion"]["byteOffset"].asUInt64(),
                      kAlternatives[i].offsets[j])
                    << i;
        }
    }
}

// Two layers of escaping meet in the first message: the plain form turns a tab into a backslash
// and a t and doubles a backslash, then the log puts a backslash before each bracket, so [x] reads
// \[x\]. The parentheses stay bare.
TEST(Sarif, MessagesKeepEveryCharacterSafely) {
    Json::Value run = sampleRun();
    // The plain text's escapes, brackets that would read as a link escaped,
    // and the byte that is no UTF-8 as U+FFFD.
    EXPECT_EQ(run["results"][4]["message"]["text"].asString(),
              "name 'caf\xc3\xa9\\t\\[x\\](1) \\\\ \"\xef\xbf\xbd' holds U+0009, a blank, control "
              "or non-ASCII character; no package name does.");
    // The quoted name shows the replacement character for its stray byte, while the explanation
    // still gives the code point as U+00E9.
    EXPECT_EQ(run["results"][10]["message"]["text"].asString(),
              "name 'caf\xef\xbf\xbd' holds U+00E9, a blank, control or non-ASCII character; no "
              "package name does.");
}

TEST(Sarif, FollowsTheOptionsLevels) {
    vesk::DiagnosticOptions quiet;
    quiet.ignore(vesk::DiagId::extra_attribute);
    Json::Value run = sampleRun(quiet);
    // The full table has 11 results, three of them extra-attribute, which leaves 8.
    EXPECT_EQ(run["results"].size(), 8u);
    for (const Json::Value& result : run["results"])
        EXPECT_NE(result["ruleId"].asString(), "extra-attribute");

    vesk::DiagnosticOptions strict;
    strict.promoteAllWarnings();
    // Row 2 of the table, an extra-attribute that is a warning under the default options.
    // Promotion changes the level and not the order, so the index still finds it.
    EXPECT_EQ(sampleRun(strict)["results"][2]["level"].asString(), "error");
}

// The root may come with or without its final slash. Characters with a meaning in a URI are
// encoded, the percent sign included: 100%#?.xml becomes 100%25%23%3F.xml. The root itself does
// not count as under the root and gets a full file: URI.
TEST(Sarif, FilesAreNamedFromTheSourceRoot) {
    struct {
        const char* path;
        const char* root;
        const char* uri;
        bool underRoot;
    } const kUris[] = {
            {"/src/device/profiles.xml", "/src/device", "profiles.xml", true},
            {"/src/device/a b/\xc3\xbc:1.xml", "/src/device/", "a%20b/%C3%BC%3A1.xml", true},
            {"/src/device/100%#?.xml", "/src/device", "100%25%23%3F.xml", true},
            {"/x.xml", "/", "x.xml", true},
            // A sibling whose name starts as the root's does is not under it.
            {"/src/devices/x.xml", "/src/device", "file:///src/devices/x.xml", false},
            {"/vendor/etc/x.xml", "/src/device", "file:///vendor/etc/x.xml", false},
            {"/src/device", "/src/device", "file:///src/device", false},
    };
    for (const auto& row : kUris) {
        vesk::SarifUri uri = vesk::sarifUriOf(row.path, row.root);
        EXPECT_EQ(uri.uri, row.uri) << row.path;
        EXPECT_EQ(uri.underRoot, row.underRoot) << row.path;
    }
    // A base URI has to end in a slash, because resolving a relative reference drops whatever
    // follows the last one: without it, p.xml would land beside the directory instead of in it.
    // The root directory already ends in one and gets no second.
    EXPECT_EQ(vesk::fileUriOf("/src/my device", true), "file:///src/my%20device/");
    EXPECT_EQ(vesk::fileUriOf("/", true), "file:///");
}

// Every text reaches the log as the characters it holds, a byte that is no
// UTF-8 as U+FFFD, and the log itself is ASCII, whatever a reader assumes.
TEST(Sarif, TextsReadBackAsTheirCharacters) {
    // Each pair is what goes in and what a reader gets back. A stray byte and a cut-off sequence
    // give one U+FFFD each, and an encoded surrogate gives one for each of its three bytes. In the
    // broken pair before a parenthesis only the first byte is replaced and the parenthesis
    // survives. The last row states its length, since a plain literal would end at the NUL.
    struct {
        std::string text;
        std::string read;
    } const kTexts[] = {{"a\"b\\c/", "a\"b\\c/"},
                        {"\n\r\t\x01\x7f", "\n\r\t\x01\x7f"},
                        {"\xc2\x85\xe2\x80\xa8", "\xc2\x85\xe2\x80\xa8"},
                        {"caf\xc3\xa9 \xf0\x9f\x93\xb7", "caf\xc3\xa9 \xf0\x9f\x93\xb7"},
                        {"\xff\xc3", "\xef\xbf\xbd\xef\xbf\xbd"},
                        {"\xc3(", "\xef\xbf\xbd("},
                        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
                        {std::string("a\0b", 3), std::string("a\0b", 3)}};
    // This is the writer's input with its tool and invocation, not the parsed run of the helper
    // above. The texts go in as notifications, so no file or diagnostic is needed to carry them.
    vesk::SarifRun run = vesk_test::sampleRun();
    for (const auto& row : kTexts)
        run.notifications.push_back({vesk::Level::kNote, row.text, "", ""});
    const std::string log = vesk::sarifLog(run, {});
    for (char c : log) {
        const auto byte = static_cast<unsigned char>(c);
        // Looks at the raw log before any parsing, as the reader would undo the escapes. The cast
        // matters where char is signed: a byte such as 0xC3 would be negative there and pass as
        // less than 0x80.
        ASSERT_TRUE(byte < 0x80 && (byte >= 0x20 || c == '\n')) << static_cast<int>(byte);
    }
    const Json::Value value = parsed(log);
    const Json::Value& notifications =
            value["runs"][0]["invocations"][0]["toolExecutionNotifications"];
    // An equal count also shows that the sample run brought no notifications of its own, which
    // would shift the rows.
    ASSERT_EQ(notifications.size(), sizeof kTexts / sizeof kTexts[0]);
    for (size_t i = 0; i < notifications.size(); i++) {
        // The writer ends each message with a period, so the expected text gets one too.
        EXPECT_EQ(item(notifications, i)["message"]["text"].asString(), kTexts[i].read + ".") << i;
    }
}

// The rule and fingerprint of each result of the checker's log of bytes,
// given as many times as copies says, each copy a file of its own.
std::vector<std::string> fingerprintsOf(const std::string& bytes, size_t copies = 1) {
    vesk::CheckOptions options;
    options.name = "profiles.xml";
    android::base::Result<vesk::CheckedFile> checked = vesk::checkProfile(bytes, options);
    // The message after << is evaluated only when the check fails, so error() is not asked of a
    // good result.
    EXPECT_TRUE(checked.ok()) << checked.error().message();
    // Without a value there is nothing to dereference. The empty list then fails the size
    // assertion in the caller.
    if (!checked.ok()) return {};
    // The entries made below hold pointers into this object, so checked has to stay alive until
    // the log is written.
    const vesk::LoadedFile& loaded = checked->given();
    std::vector<vesk::SarifFile> files;
    for (size_t i = 0; i < copies; i++) {
        // The copies differ in path alone, profiles0.xml, profiles1.xml and so on, and share one
        // source, one list of diagnostics and one list of elements.
        files.push_back({"/src/device/profiles" + std::to_string(i) + ".xml", &loaded.source(),
                         &loaded.diagnostics(), &loaded.analysis->scan.elements});
    }
    const Json::Value log = parsed(vesk::sarifLog(vesk_test::sampleRun(), files));
    std::vector<std::string> fingerprints;
    for (const Json::Value& result : log["runs"][0]["results"]) {
        // The rule ID is put in front so that a failure names the diagnostic, and so that two
        // results compare equal only if their rules agree as well.
        fingerprints.push_back(result["ruleId"].asString() + " " +
                               result["partialFingerprints"][vesk::kFingerprintKey].asString());
    }
    return fingerprints;
}

// A result keeps its fingerprint wherever its lines move, and the
// fingerprint changes with its element's name or the message's arguments.
TEST(Sarif, FingerprintsFollowTheElementNotTheLine) {
    using vesk_test::packageElement;
    // Builds one document with five faults in a fixed order, so that results of different variants
    // can be compared by index. The first Package always gets the range 30,5, whatever its name,
    // and the text in above goes in before it.
    auto file = [](const std::string& above, const std::string& first, const std::string& range) {
        return vesk_test::profileDocument(
                above + packageElement(first, "1920x1080", "1280x720", "4000x3000", "30,5") +
                packageElement("com.b", "1920x1080", "1280x720", "4000x3000", range) +
                "  <Package/>\n  <Package/>\n" +
                "  <EvictedPackage comingname=\"com.b\" stillname=\"com.b\"/>\n" +
                "  <EvictedPackage comingName=\"a\" stillName=\"b\"/>\n");
    };
    const std::vector<std::string> base = fingerprintsOf(file("", "com.a", "5,30"));
    // com.a's range, the two nameless elements, the pairing of com.b with
    // itself, the pairing whose names are in another case, which has none.
    ASSERT_EQ(base.size(), 5u);
    EXPECT_NE(base[1], base[2]);  // the nameless ones by their place
    struct {
        const char* what;
        std::string bytes;
        // One flag for each result of base, in its order: true if the fingerprint must stay, false
        // if it must change. Renaming com.a touches only the first. A Package put above moves the
        // two nameless ones down a place among the Packages, and leaves com.a alone since it is
        // known by name.
        std::vector<bool> kept;
    } const kChanges[] = {
            {"lines above",
             file("  <!-- a comment\n\n  over lines -->\n", "com.a", "5,30"),
             {true, true, true, true, true}},
            {"another name", file("", "com.c", "5,30"), {false, true, true, true, true}},
            {"another element above",
             file("  <Other/>\n", "com.a", "5,30"),
             {true, true, true, true, true}},
            // A nameless element's place counts only the elements of its
            // own name: a Package moves the nameless Packages, not the
            // pairing.
            {"a Package above",
             file(packageElement("com.z", "1920x1080", "1280x720", "4000x3000", "5,30"), "com.a",
                  "5,30"),
             {true, false, false, true, true}},
    };
    for (const auto& change : kChanges) {
        const std::vector<std::string> changed = fingerprintsOf(change.bytes);
        // Added elements must bring no result of their own, or entry i of the two lists would no
        // longer be the same fault.
        ASSERT_EQ(changed.size(), base.size()) << change.what;
        for (size_t i = 0; i < base.size(); i++) {
            // Comparing the equality with the flag tests both directions: a fingerprint that stays
            // when it should change fails just like one that changes when it should stay.
            EXPECT_EQ(changed[i] == base[i], change.kept[i]) << change.what << " " << base[i];
        }
    }
    // Two alike results in one file are told apart by their order.
    const std::vector<std::string> twice = fingerprintsOf(
            vesk_test::profileDocument("  <Package/>\n  <Package/>\n  <Package/>\n"));
    ASSERT_EQ(twice.size(), 3u);
    EXPECT_NE(twice[0], twice[1]);
    EXPECT_NE(twice[1], twice[2]);
    // The order starts again in each file: one file given twice has the
    // same fingerprints in both.
    const std::vector<std::string> copies = fingerprintsOf(file("", "com.a", "5,30"), 2);
    ASSERT_EQ(copies.size(), 2 * base.size());
    for (size_t i = 0; i < base.size(); i++) {
        EXPECT_EQ(copies[i], base[i]);
        // The second file's results follow all of the first's, so its entry i stands base.size()
        // places further on.
        EXPECT_EQ(copies[base.size() + i], base[i]);
        // The count after the colon is 1 throughout, for the two nameless Packages too. As those
        // two differ, they must differ in the part before the colon.
        EXPECT_EQ(base[i].substr(base[i].size() - 2), ":1") << base[i];
    }
}

// The reader the tests above stand on refuses what jsoncpp alone would let
// through, and takes the log's own layout.
TEST(StrictJson, RefusesWhatNoLogMayHold) {
    // The accepted case has newline, tab and carriage return between its tokens and an escaped
    // newline inside a string. The next two put a raw newline and a raw tab inside a string and
    // are refused, so it is the place that decides, not the character. The rest are a control
    // character deeper down, a lone byte, an encoded surrogate, a trailing comma, a repeated key
    // and a second value.
    struct {
        std::string text;
        bool taken;
    } const kCases[] = {
            {"{\n  \"a\": [\"x\\ny\", 1],\n\t\"b\": {}\r\n}", true},
            {"{\"a\": \"x\ny\"}", false},
            {"{\"a\": \"x\ty\"}", false},
            {"{\"a\": [{\"b\": \"\x01\"}]}", false},
            {"{\"a\": \"caf\xe9\"}", false},
            {"{\"a\": \"\xed\xa0\x80\"}", false},
            {"{\"a\": [1,]}", false},
            {"{\"a\": 1, \"a\": 2}", false},
            {"{\"a\": 1} {}", false},
    };
    for (const auto& c : kCases) {
        Json::Value value;
        std::string error;
        // Value and error are fresh for each case, and only the verdict is compared, so the
        // reader's wording may change freely.
        EXPECT_EQ(vesk_test::readStrictJson(c.text, &value, &error), c.taken) << c.text;
    }
}

}  // namespace
