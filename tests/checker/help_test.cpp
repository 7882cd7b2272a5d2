// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The help of every diagnostic: each example, checked by the checker, draws
// its diagnostic and, mended, nothing; --explain prints the help that the
// SARIF log gives the rule; an unknown ID gets the ones nearest to it.
#include <string.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "names/Utf8.h"
#include "rules/DiagnosticHelp.h"
#include "sarif/StrictJson.h"
#include "support/Run.h"
#include "support/TempDir.h"
#include "text/Help.h"

namespace {

using vesk::DiagId;

vesk_test::ProgramRun check(const std::vector<std::string>& args) {
    return vesk_test::runProgram(VESK_CHECKER_PATH, args);
}

// An example's bytes: its \xHH a byte, its \uHHHH a character in UTF-8.
std::string bytesOf(const std::string& text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); i++) {
        size_t digits = text.compare(i, 2, "\\x") == 0 ? 2 : text.compare(i, 2, "\\u") == 0 ? 4 : 0;
        if (digits == 0 || i + 2 + digits > text.size()) {
            bytes += text[i];
            continue;
        }
        unsigned long value = std::stoul(text.substr(i + 2, digits), nullptr, 16);
        if (digits == 2) {
            bytes += static_cast<char>(value);
        } else {
            vesk::appendUtf8(static_cast<uint32_t>(value), &bytes);
        }
        i += 1 + digits;
    }
    return bytes;
}

// What the example of the UTF-16 note says it is: the text saved as UTF-16.
std::string utf16(const std::string& text) {
    std::string bytes = "\xff\xfe";
    for (char c : text) bytes += std::string{c, '\0'};
    return bytes;
}

// The rules a SARIF log's results and related locations name.
std::vector<std::string> rulesIn(const std::string& log) {
    Json::Value value;
    std::string error;
    EXPECT_TRUE(vesk_test::readStrictJson(log, &value, &error)) << error;
    std::vector<std::string> rules;
    for (const Json::Value& result : value["runs"][0]["results"]) {
        rules.push_back(result["ruleId"].asString());
        for (const Json::Value& related : result["relatedLocations"])
            rules.push_back(related["properties"]["ruleId"].asString());
    }
    return rules;
}

// A lookup note's message as the catalogue's format says it, any argument
// standing for anything.
std::regex messagePattern(DiagId id) {
    std::string pattern;
    for (const char* c = vesk::infoOf(id).format; *c != '\0'; c++) {
        if (c[0] == '%' && c[1] >= '0' && c[1] <= '9') {
            pattern += ".*";
            c++;
        } else if (c[0] == '%' &&
                   (strncmp(c, "%select{", 8) == 0 || strncmp(c, "%plural{", 8) == 0)) {
            // A choice among texts by an argument stands for any of them.
            c = strchr(c, '}') + 1;
            pattern += ".*";
        } else {
            if (strchr("\\^$.|?*+()[]{}", *c) != nullptr) pattern += '\\';
            pattern += *c;
        }
    }
    return std::regex(".*:[0-9]+:[0-9]+: note: " + pattern + " \\[" + vesk::flagOf(id) + "\\]");
}

TEST(Help, EachExampleDrawsItsDiagnosticAndMendedDrawsNothing) {
    vesk_test::TempDir dir;
    for (DiagId id : vesk::allDiagnostics()) {
        const std::string flag = vesk::flagOf(id);
        // No file draws a disagreement of the checker with the library.
        if (vesk::infoOf(id).level == vesk::Level::kFatal) continue;
        // Only an editor's buffer, never a file's bytes, draws this one; the
        // language server's test holds it.
        if (id == DiagId::unknown_saved_bytes) continue;
        const vesk::DiagHelp& help = vesk::helpOf(id);
        ASSERT_EQ(help.id, id) << flag << " is given another's help";
        std::string example = bytesOf(vesk::withFormatNames(help.example));
        if (id == DiagId::note_utf16_file) example = utf16(example);
        const std::string lookup = vesk::withFormatNames(help.lookup);
        const std::string file = dir.write(flag + ".xml", example);
        if (lookup.empty()) {
            vesk_test::ProgramRun run = check({"-q", "--format=sarif", file});
            std::vector<std::string> rules = rulesIn(run.out);
            EXPECT_NE(std::find(rules.begin(), rules.end(), flag), rules.end())
                    << flag << ": its example draws " << ::testing::PrintToString(rules);
        } else {
            vesk_test::ProgramRun run =
                    check({"-q", "--no-source", "--color=never", "--lookup", lookup, file});
            bool drawn = false;
            std::istringstream lines(run.err);
            for (std::string line; std::getline(lines, line);)
                drawn = drawn || std::regex_match(line, messagePattern(id));
            EXPECT_TRUE(drawn) << flag << ": its example draws\n" << run.err;
        }
        if (help.mended[0] == '\0') continue;
        const std::string mended =
                dir.write(flag + ".mended.xml", bytesOf(vesk::withFormatNames(help.mended)));
        std::vector<std::string> args = {"-q", "--no-source", mended};
        if (!lookup.empty()) args.insert(args.end(), {"--lookup", lookup});
        vesk_test::ProgramRun run = check(args);
        EXPECT_EQ(run.status, 0) << flag;
        EXPECT_EQ(run.err, "") << flag << ": mended, its example draws\n" << run.err;
        // A lookup asked of a name the mended file still holds finds it.
        if (!lookup.empty() &&
            vesk::withFormatNames(help.mended).find(lookup) != std::string::npos) {
            EXPECT_NE(run.out.find("lookup " + lookup + ": " + vesk::withFormatNames("{package}") +
                                   " [1/1]"),
                      std::string::npos)
                    << flag << ": mended, its example does not answer\n"
                    << run.out;
        }
    }
}

TEST(Help, ExplainPrintsTheHelpTheLogGivesEachRule) {
    vesk_test::TempDir dir;
    const std::string file = dir.write("clean.xml", "");
    vesk_test::ProgramRun sarif = check({"-q", "--format=sarif", file});
    Json::Value log;
    std::string error;
    ASSERT_TRUE(vesk_test::readStrictJson(sarif.out, &log, &error)) << error;
    const Json::Value& rules = log["runs"][0]["tool"]["driver"]["rules"];
    ASSERT_EQ(rules.size(), vesk::allDiagnostics().size());
    for (const Json::Value& rule : rules) {
        const std::string id = rule["id"].asString();
        const std::string text = rule["help"]["text"].asString();
        const std::string markdown = rule["help"]["markdown"].asString();
        vesk_test::ProgramRun explained = check({"--explain", id});
        EXPECT_EQ(explained.status, 0) << id;
        EXPECT_EQ(explained.err, "") << id;
        // Its name and summary, then the very help of the log.
        EXPECT_EQ(explained.out.rfind(id + " (", 0), 0u) << explained.out;
        ASSERT_GT(explained.out.size(), text.size()) << id;
        EXPECT_EQ(explained.out.substr(explained.out.size() - text.size()), text) << id;
        std::string unwrapped = explained.out;
        std::replace(unwrapped.begin(), unwrapped.end(), '\n', ' ');
        EXPECT_NE(unwrapped.find(rule["shortDescription"]["text"].asString()), std::string::npos)
                << id;
        // Both forms hold every part, with the format spelt out.
        for (const char* part :
             {"What it means.", "Why it matters for camera code.", "How to mend it.", "Example"}) {
            EXPECT_NE(text.find(part), std::string::npos) << id << ": " << part;
            EXPECT_NE(markdown.find(std::string("**") + part), std::string::npos) << id;
        }
        EXPECT_EQ(text.find('{'), std::string::npos) << id << ": " << text;
        EXPECT_EQ(markdown.find('{'), std::string::npos) << id << ": " << markdown;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            // Prose is wrapped; only an example's line, or a word longer
            // than a line, may run longer.
            if (line.rfind("    ", 0) != 0 && line.find(' ') != std::string::npos) {
                EXPECT_LE(line.size(), 78u) << id << ": " << line;
            }
        }
    }
}

// As rustc and ruff print them: every line of a diagnostic, an error's, a
// warning's (made an error or not) and a note's, lookups' included, ends in
// an ID that --explain takes as it is printed.
TEST(Help, EveryLineNamesAnIdThatExplainTakes) {
    const std::regex diagnosticLine(".*:[0-9]+:[0-9]+: (error|warning|note|fatal error): .*");
    const std::regex named(".* \\[([-a-zA-Z,]+)\\]");
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"--strict"}}) {
        std::vector<std::string> args = {
                "-q",       "--no-source",          "--lookup",        "com.example.docscan",
                "--lookup", "com.example.qrreader", VESK_MISTAKES_PATH};
        args.insert(args.end(), options.begin(), options.end());
        vesk_test::ProgramRun run = check(args);
        ASSERT_EQ(run.status, 1) << run.err;
        std::istringstream lines(run.err);
        std::vector<std::string> ids;
        for (std::string line; std::getline(lines, line);) {
            if (!std::regex_match(line, diagnosticLine)) continue;
            std::smatch id;
            ASSERT_TRUE(std::regex_match(line, id, named)) << line;
            ids.push_back(id[1]);
            vesk_test::ProgramRun explained = check({"--explain", ids.back()});
            EXPECT_EQ(explained.status, 0) << line << "\n" << explained.err;
        }
        // Errors, warnings and notes, the lookups' among them.
        const char* sizes = options.empty() ? "-Wsize-list" : "-Werror,-Wsize-list";
        for (const char* id : {"rejected-element", sizes, "note-wrong-attribute",
                               "note-lookup-rejected", "note-lookup-near-name"}) {
            EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
        }
    }
}

TEST(Help, AnUnknownIdGetsTheNearestOnes) {
    struct {
        const char* asked;
        int status;
        const char* said;  // the start of standard output, or all of standard error
    } const kCases[] = {
            {"-Wself-pairing", 0, "self-pairing (warning, -Wself-pairing; "},
            {"duplicate_name", 0, "duplicate-name (error; the device test fails on it)\n"},
            {"-Wsize_list", 0, "size-list (warning, -Wsize-list; "},
            {"duplicat-name", 2,
             "vesk-camprofiles-check: no diagnostic is called 'duplicat-name'; did you mean "
             "duplicate-name?\n"},
            {"note-missing-attributez", 2,
             "vesk-camprofiles-check: no diagnostic is called 'note-missing-attributez'; did you "
             "mean note-missing-attribute or note-missing-attributes?\n"},
            {"stopped", 2,
             "vesk-camprofiles-check: no diagnostic is called 'stopped'; did you mean "
             "note-lookup-stopped?\n"},
            // What was asked is text from outside, and printed escaped.
            {"a\nb: error: x", 2,
             "vesk-camprofiles-check: no diagnostic is called 'a\\nb: error: x'; --reference "
             "lists them all\n"},
            {"E0308", 2,
             "vesk-camprofiles-check: no diagnostic is called 'E0308'; --reference lists them "
             "all\n"},
    };
    for (const auto& c : kCases) {
        vesk_test::ProgramRun run = check({"--explain", c.asked});
        EXPECT_EQ(run.status, c.status) << c.asked;
        if (c.status == 0) {
            EXPECT_EQ(run.out.rfind(c.said, 0), 0u) << run.out;
        } else {
            EXPECT_EQ(run.out, "") << c.asked;
            EXPECT_EQ(run.err, c.said) << c.asked;
        }
    }
    vesk_test::ProgramRun missing = check({"--explain"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err.rfind("vesk-camprofiles-check: --explain needs an ID\n", 0), 0u);
}

}  // namespace
