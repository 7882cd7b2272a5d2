// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

// An editor underlines what code scanning marks: for every result of the
// diagnostic table and of the file of mistakes, the language server's range
// of the diagnostic and of each note is the SARIF log's region, counted
// apart (the protocol's code points from 0, the log's columns from 1).
#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Checking.h"
#include "Positions.h"
#include "check/Check.h"
#include "names/Utf8.h"
#include "support/DiagnosticCases.h"
#include "text/Sarif.h"

namespace {

using vesk::lsp::Position;
using vesk::lsp::PositionEncoding;
using vesk::lsp::PositionMap;
using vesk::lsp::Span;

bool isUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        uint32_t c;
        i += vesk::decodeUtf8(text, i, text.size(), &c);
        if (c == vesk::kNotACharacter) return false;
    }
    return text.compare(0, 2, "\xff\xfe") != 0 && text.compare(0, 2, "\xfe\xff") != 0;
}

Json::Value sarifOf(const std::string& text) {
    vesk::CheckOptions options;
    options.name = "<buffer>";
    android::base::Result<vesk::CheckedFile> checked = vesk::checkProfile(text, options);
    EXPECT_TRUE(checked.ok()) << checked.error();
    if (!checked.ok()) return Json::Value();
    const vesk::LoadedFile& loaded = checked->given();
    vesk::SarifRun run;
    run.tool.name = "test";
    run.root = "/";
    const std::vector<vesk::SarifFile> files = {{"/profiles.xml", &loaded.source(),
                                                 &loaded.diagnostics(),
                                                 &loaded.analysis->scan.elements}};
    Json::Value log;
    std::string errors;
    const std::string written = vesk::sarifLog(run, files);
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    EXPECT_TRUE(reader->parse(written.data(), written.data() + written.size(), &log, &errors))
            << errors;
    return log["runs"][0];
}

// The protocol counts a byte-order mark as a character of the first line,
// where the log, as compilers do, counts none.
Position counted(Position p, const std::string& text) {
    if (p.line == 0 && p.character > 0 && text.compare(0, 3, "\xef\xbb\xbf") == 0) p.character--;
    return p;
}

// The region as the protocol would give it: lines and code points from 0.
// A region with no end runs to the end of its line, as SARIF reads one.
struct Place {
    Position start, end;
};

Place placeOf(const Json::Value& region, const std::string& text) {
    Place place;
    place.start = {region["startLine"].asUInt64() - 1, region["startColumn"].asUInt64() - 1};
    if (region.isMember("endColumn")) {
        place.end = {region.get("endLine", region["startLine"]).asUInt64() - 1,
                     region["endColumn"].asUInt64() - 1};
        return place;
    }
    const PositionMap map(text, PositionEncoding::kUtf32);
    Position start = place.start;
    if (start.line == 0 && text.compare(0, 3, "\xef\xbb\xbf") == 0) start.character++;
    size_t end = map.offsetOf(start);
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') end++;
    place.end = counted(map.positionOf(end), text);
    return place;
}

std::string shown(const Position& p) {
    return std::to_string(p.line + 1) + ":" + std::to_string(p.character + 1);
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the file's text, then what the case is
void expectSame(const Span& span, const Json::Value& region, const std::string& text,
                const std::string& what) {
    const PositionMap map(text, PositionEncoding::kUtf32);
    const Place underlined{counted(map.positionOf(span.begin), text),
                           counted(map.positionOf(span.end), text)};
    const Place marked = placeOf(region, text);
    EXPECT_EQ(shown(underlined.start) + "-" + shown(underlined.end),
              shown(marked.start) + "-" + shown(marked.end))
            << what;
}

// How many places of text were compared.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the file's text, then its label
size_t compare(const std::string& text, const std::string& label) {
    vesk::lsp::CheckedBuffer checked;
    const vesk::lsp::BufferLines lines(text);
    const android::base::Result<void> made = vesk::lsp::checkBuffer(
            text, lines, vesk::lsp::OnDisk::kUnknown, vesk::lsp::CheckSettings(), &checked);
    EXPECT_TRUE(made.ok()) << made.error();
    // A buffer saved in another encoding is placed by line and column
    // alone: its bytes are not the log's.
    if (!checked.sameBytes) return 0;
    const Json::Value run = sarifOf(text);
    // Nor are bytes the analysis did not read as UTF-8 placed by offset, in
    // the log or in the editor: both have the line and column alone.
    if (run["artifacts"][0]["encoding"] != "UTF-8") return 0;
    const Json::Value& results = run["results"];
    const std::vector<const vesk::Diagnostic*>& diagnostics = checked.diagnostics();
    EXPECT_EQ(diagnostics.size(), results.size()) << label;
    size_t compared = 0;
    for (Json::ArrayIndex i = 0; i < results.size() && i < diagnostics.size(); i++) {
        const vesk::Diagnostic& diagnostic = *diagnostics[i];
        const Json::Value& result = results[i];
        const std::string code = vesk::flagOf(diagnostic.id);
        std::string what = label;
        what.append(": ").append(code);
        EXPECT_EQ(code, result["ruleId"].asString()) << what;
        expectSame(checked.rangeOf(diagnostic),
                   result["locations"][0]["physicalLocation"]["region"], text, what);
        compared++;
        const Json::Value& related = result["relatedLocations"];
        EXPECT_EQ(diagnostic.notes.size(), related.size()) << what;
        for (Json::ArrayIndex j = 0; j < related.size() && j < diagnostic.notes.size(); j++) {
            expectSame(checked.rangeOf(diagnostic, j), related[j]["physicalLocation"]["region"],
                       text, what + ", note " + std::to_string(j + 1));
            compared++;
        }
    }
    return compared;
}

TEST(Ranges, TheLanguageServerUnderlinesTheSarifRegionOfEveryResult) {
    size_t compared = 0;
    for (const vesk_test::DiagnosticCase& c : vesk_test::diagnosticCases()) {
        // An editor holds text: the cases in other encodings are bytes none
        // would give the server.
        if (!isUtf8(c.content)) continue;
        compared += compare(c.content, c.label);
    }
    std::ifstream in(VESK_MISTAKES_PATH, std::ios::binary);
    const std::string mistakes{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    ASSERT_FALSE(mistakes.empty());
    const size_t inMistakes = compare(mistakes, "mistakes.xml");
    EXPECT_GE(inMistakes, 10u);
    // Not a count to keep: a floor, so that a table that stopped giving
    // places could not pass unread.
    EXPECT_GE(compared, 90u);
}

}  // namespace
