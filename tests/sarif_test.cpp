// The SARIF log read back by a strict JSON reader: the catalogue as rules,
// each diagnostic a result with its region, snippet, related locations and
// fixes, the options' levels, and the escaping of names and text.
#include "text/Sarif.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sarif/SarifSamples.h"
#include "sarif/TinyJson.h"

namespace {

using vesk_test::JsonValue;

// A log that does not parse is recorded as a failure, yet the part that was read is still returned
// and the caller carries on.
JsonValue parsed(const std::string& log) {
    JsonValue value;
    std::string error;
    EXPECT_TRUE(vesk_test::parseJson(log, &value, &error)) << error;
    return value;
}

JsonValue sampleRun(const vesk::DiagnosticOptions& options = {}) {
    JsonValue log = parsed(vesk_test::sampleLog(vesk_test::sarifSamples(), options));
    EXPECT_EQ(log["$schema"].text, "https://json.schemastore.org/sarif-2.1.0.json");
    EXPECT_EQ(log["version"].text, "2.1.0");
    EXPECT_EQ(log["runs"].size(), 1u);
    // Returned by value: the lookup gives a reference into log, which is destroyed here.
    return log["runs"][0];
}

bool endsWithPeriod(const std::string& text) {
    return !text.empty() && text.back() == '.';
}

TEST(Sarif, TheCatalogueIsTheRunsRules) {
    // Held in a local because driver, rules and the other references below point into it.
    JsonValue run = sampleRun();
    const JsonValue& driver = run["tool"]["driver"];
    EXPECT_EQ(driver["name"].text, "vesk-camprofiles-check");
    EXPECT_EQ(driver["version"].text, "1.0.0");
    EXPECT_EQ(driver["informationUri"].text, "file:///usr/share/doc/vesk-camprofiles/README.md");
    // Declares that columns count characters rather than bytes, which the column numbers expected
    // of the results depend on.
    EXPECT_EQ(run["columnKind"].text, "unicodeCodePoints");

    const JsonValue& rules = driver["rules"];
    const auto& catalogue = vesk::allDiagnostics();
    // Must hold before the loop, which walks both lists by one index. The matching order is also
    // what lets a DiagId serve as an index into the rules further down.
    ASSERT_EQ(rules.size(), catalogue.size());
    for (size_t i = 0; i < catalogue.size(); i++) {
        const JsonValue& rule = rules[i];
        EXPECT_EQ(rule["id"].text, vesk::flagOf(catalogue[i]));
        EXPECT_TRUE(endsWithPeriod(rule["shortDescription"]["text"].text)) << i;
        EXPECT_TRUE(endsWithPeriod(rule["fullDescription"]["text"].text)) << i;
        // A find result of 0 means that the full description begins with the short one.
        EXPECT_EQ(rule["fullDescription"]["text"].text.find(rule["shortDescription"]["text"].text),
                  0u);
    }
    const JsonValue& duplicate = rules[static_cast<size_t>(vesk::DiagId::duplicate_name)];
    EXPECT_EQ(duplicate["name"].text, "DuplicateName");
    EXPECT_EQ(duplicate["shortDescription"]["text"].text,
              "A name an earlier record already has: lookups never return the later one.");
    // The bytes e2 80 a6 are an ellipsis, U+2026, which stands where the message would take its
    // arguments.
    EXPECT_EQ(duplicate["fullDescription"]["text"].text,
              "A name an earlier record already has: lookups never return the later one. Its "
              "message: '\xe2\x80\xa6' is already the \xe2\x80\xa6 of an earlier \xe2\x80\xa6; "
              "lookups only ever return the first. The device test of the shipped file fails on "
              "it.");
    // The levels that hold without any options; FollowsTheOptionsLevels covers how options change
    // them.
    struct {
        vesk::DiagId id;
        const char* level;
    } const kLevels[] = {{vesk::DiagId::duplicate_name, "error"},
                         {vesk::DiagId::extra_attribute, "warning"},
                         {vesk::DiagId::note_earlier_name, "note"},
                         {vesk::DiagId::analysis_mismatch, "error"}};
    for (const auto& row : kLevels) {
        EXPECT_EQ(rules[static_cast<size_t>(row.id)]["defaultConfiguration"]["level"].text,
                  row.level)
                << vesk::flagOf(row.id);
    }
}

TEST(Sarif, EachDiagnosticIsAResultWithItsRegionAndSnippet) {
    // One row per result, in the log's order. Lines and columns count from 1 and the end column is
    // exclusive, so com.a at columns 18 to 23 is five characters. A zero end or a null text means
    // that the property must be absent, not empty.
    struct Expected {
        const char* ruleId;
        const char* level;
        size_t artifact;
        unsigned long startLine, startColumn, endLine, endColumn;  // end 0: none
        const char* snippet;                                       // nullptr: none
        const char* context;                                       // nullptr: none
    };
    // The widths are in code points: com.d with a zero-width space runs from 18 to 24, six columns
    // for eight bytes. A region may cross a line, as two\nlines does from 8:18 to 9:6, and may end
    // at column 1 of the next line when it takes in the line break. Its context then holds every
    // line it touches. The malformed XML has only a start, so it has a context but no snippet.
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
            {"name-character", "error", 1, 1, 15, 0, 0, nullptr, nullptr},
    };
    JsonValue run = sampleRun();
    const JsonValue& results = run["results"];
    // Checked first, because the loop below takes its row of kResults by the result's index.
    ASSERT_EQ(results.size(), sizeof kResults / sizeof kResults[0]);
    const JsonValue& artifacts = run["artifacts"];
    ASSERT_EQ(artifacts.size(), 3u);
    for (size_t i = 0; i < results.size(); i++) {
        const Expected& e = kResults[i];
        const JsonValue& result = results[i];
        // Turns the written name back into an id, whose numeric value must equal ruleIndex. This
        // ties each result to its entry in the rules; the assertion guards the dereference of id.
        const std::optional<vesk::DiagId> id = vesk::diagnosticNamed(result["ruleId"].text);
        ASSERT_TRUE(id.has_value()) << i;
        EXPECT_EQ(result["ruleId"].text, e.ruleId) << i;
        EXPECT_EQ(result["ruleIndex"].number(), static_cast<size_t>(*id)) << i;
        EXPECT_EQ(result["level"].text, e.level) << i;
        EXPECT_TRUE(endsWithPeriod(result["message"]["text"].text)) << i;
        const JsonValue& physical = result["locations"][0]["physicalLocation"];
        EXPECT_EQ(physical["artifactLocation"]["index"].number(), e.artifact) << i;
        // A location gives its file both by index and by URI, and the two must name the same
        // artifact.
        EXPECT_EQ(physical["artifactLocation"]["uri"].text,
                  artifacts[e.artifact]["location"]["uri"].text)
                << i;
        const JsonValue& region = physical["region"];
        EXPECT_EQ(region["startLine"].number(), e.startLine) << i;
        EXPECT_EQ(region["startColumn"].number(), e.startColumn) << i;
        // Presence is tested before the value is read: a missing member reads as a null with empty
        // text, on which number would throw.
        EXPECT_EQ(region.has("endColumn"), e.endColumn != 0) << i;
        if (e.endColumn != 0) {
            EXPECT_EQ(region["endLine"].number(), e.endLine) << i;
            EXPECT_EQ(region["endColumn"].number(), e.endColumn) << i;
        }
        EXPECT_EQ(region.has("snippet"), e.snippet != nullptr) << i;
        if (e.snippet != nullptr) {
            EXPECT_EQ(region["snippet"]["text"].text, e.snippet) << i;
        }
        EXPECT_EQ(physical.has("contextRegion"), e.context != nullptr) << i;
        if (e.context != nullptr) {
            // The context is made of whole lines, so it starts on the region's first line and
            // includes the indentation before it.
            EXPECT_EQ(physical["contextRegion"]["snippet"]["text"].text, e.context) << i;
            EXPECT_EQ(physical["contextRegion"]["startLine"].number(), e.startLine) << i;
        }
    }
    EXPECT_EQ(artifacts[0]["location"]["uri"].text, "profiles.xml");
    EXPECT_EQ(artifacts[0]["encoding"].text, "UTF-8");
    // Each byte of the name is escaped by itself: the space is %20, the two bytes of U+00FC are
    // %C3%BC and the colon is %3A, while the slash stays.
    EXPECT_EQ(artifacts[1]["location"]["uri"].text, "saved%20as/%C3%BC%20latin1%3A1.xml");
    EXPECT_FALSE(artifacts[1].has("encoding"));
    // No result refers to this third file, yet it is listed, so a file without diagnostics still
    // appears in the log.
    EXPECT_EQ(artifacts[2]["location"]["uri"].text, "file:///vendor/etc/clean.xml");
    EXPECT_EQ(artifacts[2]["length"].number(), 19u);
}

TEST(Sarif, NotesAreRelatedLocationsAndFixItsAreFixes) {
    JsonValue run = sampleRun();
    const JsonValue& results = run["results"];

    const JsonValue& earlier = results[0]["relatedLocations"][0];
    EXPECT_EQ(earlier["id"].number(), 1u);
    EXPECT_EQ(earlier["message"]["text"].text, "the earlier Package with name 'com.a' is here.");
    // A note inside a result is a related location and not a result, so its own rule is given in
    // the properties.
    EXPECT_EQ(earlier["properties"]["ruleId"].text, "note-earlier-name");
    EXPECT_EQ(earlier["physicalLocation"]["region"]["startLine"].number(), 2u);
    EXPECT_EQ(earlier["physicalLocation"]["region"]["startColumn"].number(), 18u);
    // The note here offers no edit, so the member must be left out altogether.
    EXPECT_FALSE(results[0].has("fixes"));

    const JsonValue& rename = results[1]["fixes"][0];
    // One fix carries two edits, for the start tag and the end tag, and its description joins
    // them; applying just one would leave the tags mismatched.
    EXPECT_EQ(rename["description"]["text"].text,
              "Replace 'package' with 'Package'; replace 'package' with 'Package'.");
    const JsonValue& change = rename["artifactChanges"][0];
    EXPECT_EQ(change["artifactLocation"]["uri"].text, "profiles.xml");
    const JsonValue& endTag = change["replacements"][1];
    EXPECT_EQ(endTag["deletedRegion"]["byteOffset"].number(), 96u);
    EXPECT_EQ(endTag["deletedRegion"]["byteLength"].number(), 7u);
    EXPECT_EQ(endTag["deletedRegion"]["startLine"].number(), 4u);
    EXPECT_EQ(endTag["deletedRegion"]["startColumn"].number(), 27u);
    EXPECT_EQ(endTag["deletedRegion"]["endColumn"].number(), 34u);
    EXPECT_EQ(endTag["insertedContent"]["text"].text, "Package");

    // The space before the attribute goes with it, so no double gap is left behind.
    EXPECT_EQ(results[2]["fixes"][0]["description"]["text"].text, "Remove ' extra=\"1\"'.");
    // A note's fix-it is a fix of the result the note belongs to.
    const JsonValue& zeroWidth = results[3];
    EXPECT_EQ(zeroWidth["relatedLocations"][0]["properties"]["ruleId"].text, "note-lookalike");
    const JsonValue& removal = zeroWidth["fixes"][0]["artifactChanges"][0]["replacements"][0];
    EXPECT_EQ(removal["deletedRegion"]["byteOffset"].number(), 163u);
    EXPECT_EQ(removal["deletedRegion"]["startColumn"].number(), 23u);
    EXPECT_EQ(removal["deletedRegion"]["endColumn"].number(), 24u);
    EXPECT_EQ(removal["insertedContent"]["text"].text, "");

    // Each fix says whether --fix makes it: safe ones, unsafe ones with
    // --unsafe-fixes, a note's own suggestion never.
    EXPECT_EQ(rename["properties"]["applicability"].text, "safe");
    EXPECT_EQ(results[2]["fixes"][0]["properties"]["applicability"].text, "unsafe");
    EXPECT_EQ(zeroWidth["fixes"][0]["properties"]["applicability"].text, "safe");
    // The same result has two fixes from different sources, and each carries its own
    // applicability.
    EXPECT_EQ(zeroWidth["fixes"][1]["properties"]["applicability"].text, "suggestion");
    EXPECT_EQ(zeroWidth["fixes"][1]["artifactChanges"][0]["replacements"][0]["insertedContent"]
                       ["text"]
                               .text,
              "com.d");
}

TEST(Sarif, MessagesKeepEveryCharacterSafely) {
    JsonValue run = sampleRun();
    // The plain text's escapes, brackets that would read as a link escaped,
    // and the byte that is no UTF-8 as U+FFFD.
    EXPECT_EQ(run["results"][4]["message"]["text"].text,
              "name 'caf\xc3\xa9\\t\\[x\\](1) \\\\ \"\xef\xbf\xbd' holds U+0009, a blank, control "
              "or non-ASCII character; no package name does.");
    // The lone byte cannot stand in JSON text, so it shows as U+FFFD, the bytes ef bf bd; the
    // message still gives the character's number, U+00E9.
    EXPECT_EQ(run["results"][9]["message"]["text"].text,
              "name 'caf\xef\xbf\xbd' holds U+00E9, a blank, control or non-ASCII character; no "
              "package name does.");
}

TEST(Sarif, FollowsTheOptionsLevels) {
    vesk::DiagnosticOptions quiet;
    quiet.ignore(vesk::DiagId::extra_attribute);
    JsonValue run = sampleRun(quiet);
    // Two of the ten default results are extra-attribute, so ignoring that one diagnostic leaves
    // eight.
    EXPECT_EQ(run["results"].size(), 8u);
    for (const JsonValue& result : run["results"].items)
        EXPECT_NE(result["ruleId"].text, "extra-attribute");

    vesk::DiagnosticOptions strict;
    strict.promoteAllWarnings();
    // Result 2 is an extra-attribute, a warning by default, and becomes an error once warnings are
    // promoted.
    EXPECT_EQ(sampleRun(strict)["results"][2]["level"].text, "error");
}

TEST(Sarif, UrisAndJsonStrings) {
    struct {
        const char* path;
        const char* uri;
    } const kUris[] = {{"profiles.xml", "profiles.xml"},
                       {"a b/\xc3\xbc:1.xml", "a%20b/%C3%BC%3A1.xml"},
                       {"/vendor/etc/x.xml", "file:///vendor/etc/x.xml"},
                       {"100%#?.xml", "100%25%23%3F.xml"},
                       {"-", "-"}};
    for (const auto& row : kUris) EXPECT_EQ(vesk::uriOf(row.path), row.uri) << row.path;

    // Readable text such as é stays as UTF-8, but control characters and U+2028 are escaped. Each
    // ill-formed byte gives its own U+FFFD: ed a0 80, an encoded surrogate, gives three. The last
    // row passes its length, because a plain literal would end at the NUL.
    struct {
        std::string text;
        std::string json;
    } const kStrings[] = {{"a\"b\\c/", "\"a\\\"b\\\\c/\""},
                          {"\n\r\t\x01\x7f", "\"\\n\\r\\t\\u0001\\u007f\""},
                          {"\xc2\x85\xe2\x80\xa8", "\"\\u0085\\u2028\""},
                          {"caf\xc3\xa9 \xf0\x9f\x93\xb7", "\"caf\xc3\xa9 \xf0\x9f\x93\xb7\""},
                          {"\xff\xc3", "\"\\ufffd\\ufffd\""},
                          {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
                          {std::string("a\0b", 3), "\"a\\u0000b\""}};
    for (const auto& row : kStrings) EXPECT_EQ(vesk::jsonQuoted(row.text), row.json) << row.json;
}

}  // namespace
