// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The source view under a diagnostic: where the caret lands among tabs,
// controls, multibyte and wide characters; the window of a long line; a
// note's own line; fix-it hints, in the view and as "fix-it:" lines; colour.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "names/Utf8.h"
#include "text/SourceView.h"

namespace {

using vesk::DiagId;
using vesk::Diagnostic;
using vesk::FixIt;
using vesk::Level;

// A diagnostic at its row's own level, with its edits as one safe fix.
Diagnostic diagnostic(DiagId id, unsigned long line, unsigned long column, size_t offset,
                      size_t length, std::vector<vesk::DiagArg> args,
                      std::vector<FixIt> fixits = {}) {
    // The column given here only reaches the printed position: a case that passes column 20
    // expects its caret after 21 spaces, since wide characters take two cells. What the view draws
    // depends on the offset, a byte index into the whole file, so a case must keep the two in step
    // by hand.
    Diagnostic d{id, {line, column, column, offset}, length, std::move(args), {}, {}};
    // With no edits the list of fixes stays empty, rather than holding one fix that changes
    // nothing.
    if (!fixits.empty()) d.fixes.push_back({std::move(fixits)});
    d.level = vesk::infoOf(id).level;
    return d;
}

// Takes its diagnostic by value, so a shared constant such as kTabbedDiagnostic is left as it was.
// Notes already attached keep their own levels.
Diagnostic at(Diagnostic d, Level level) {
    d.level = level;
    return d;
}

// The parentheses matter: braces would select the constructor that takes a list of characters, not
// a count and a character.
std::string spaces(size_t n) {
    return std::string(n, ' ');
}

// The whole message line, its newline included, so it is also the complete expected output where
// no source may be shown.
const char kRejected[] =
        "p.xml:1:11: error: rejected Package: its first attribute is not 'name' "
        "[rejected-element]\n";
// The tab is one byte and one counted column but eight cells on screen. 'naem' starts at byte 10,
// hence column 11 in the message, while the caret needs 8 cells for the tab and 9 for "<Package ",
// 17 in all.
const std::string kTabbed = "\t<Package naem=\"com.a\"/>\n";
// The edit is a half-open byte range: 10 up to but not including 14 covers the four letters of
// 'naem'.
const Diagnostic kTabbedDiagnostic =
        diagnostic(DiagId::rejected_element, 1, 11, 10, 4,
                   {"Package", "its first attribute is not 'name'"}, {{10, 14, "name"}});

// A line of 263 columns whose window, 40 wide, would start inside the wide
// character at columns 167-168.
std::string longLine() {
    // XYZ starts at byte 201 (167 + 3 + 31) but at character 200, as the wide character has three
    // bytes and counts once. Counting cells from 0, it starts at 200 too, because that character
    // fills two. The window then runs over cells 169 to 208: an ellipsis, 30 b, XYZ, 5 c and an
    // ellipsis make 40, with the caret 200 - 169 = 31 cells in.
    return std::string(167, 'a') + "\xe7\x9b\xb8" + std::string(31, 'b') + "XYZ" +
           std::string(60, 'c') + "\n";
}

// One row of the table: the file's bytes, the diagnostic raised on them, the settings to render
// with, and the exact text expected. The level is held apart from the diagnostic because the test
// puts it in place of the one from the catalogue row.
struct RenderCase {
    const char* label;
    std::string content;
    Diagnostic diagnostic;
    Level level;
    bool readable;
    size_t width;
    std::string expected;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RenderCase. Without it a failing case would be printed as a dump of the struct's bytes.
void PrintTo(const RenderCase& c, std::ostream* os) {
    *os << c.label;
}

// Expected caret positions are counted in screen cells. In the second case "<A" fills 2, the tab
// runs to 8, b="1" ends at 13, the next tab runs to 16 and the space makes 17. An escaped control
// such as \x01 takes 4 cells, and <U+200B> takes 8, all underlined although the character has
// three bytes. The line separator's length of 4 takes in the closing quote as well, so 9 cells are
// marked. A length of 0 still draws the caret, with no tildes.
const std::vector<RenderCase>& renderCases() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The rows use kTabbed, kTabbedDiagnostic and kRejected, which therefore have to be defined
    // above.
    static const std::vector<RenderCase> kCases = {
            {"a tab before the fault widens to the next stop", kTabbed, kTabbedDiagnostic,
             Level::kError, true, 160,
             kRejected + spaces(8) + "<Package naem=\"com.a\"/>\n" + spaces(17) + "^~~~\n" +
                     spaces(17) + "name\n"},
            // Tabs after text run to the next multiple of 8, not 8 on.
            {"a tab within the line runs to the next stop", "<A\tb=\"1\"\t c=\"2\"/>\n",
             diagnostic(DiagId::extra_attribute, 1, 11, 10, 5, {"c"}), Level::kWarning, true, 160,
             "p.xml:1:11: warning: attribute 'c' after the required ones is ignored "
             "[-Wextra-attribute]\n"
             "<A" + spaces(6) +
                     "b=\"1\"" + spaces(3) + " c=\"2\"/>\n" + spaces(17) + "^~~~~\n"},
            {"a control character is shown escaped and the caret stays after it",
             "<Package\x01 name=\"a\"/>\n",
             diagnostic(DiagId::extra_attribute, 1, 11, 10, 8, {"name"}), Level::kWarning, true,
             160,
             "p.xml:1:11: warning: attribute 'name' after the required ones is ignored "
             "[-Wextra-attribute]\n"
             "<Package\\x01 name=\"a\"/>\n" +
                     spaces(13) + "^~~~~~~~\n"},
            {"a two-byte character counts one column",
             "<Package name=\"caf\xc3\xa9.app\" x=\"1\"/>\n",
             diagnostic(DiagId::extra_attribute, 1, 26, 26, 5, {"x"}), Level::kWarning, true, 160,
             "p.xml:1:26: warning: attribute 'x' after the required ones is ignored "
             "[-Wextra-attribute]\n"
             "<Package name=\"caf\xc3\xa9.app\" x=\"1\"/>\n" +
                     spaces(25) + "^~~~~\n"},
            {"a wide character counts two columns",
             "<Package name=\"\xe7\x9b\xb8\xe6\x9c\xba\" x=\"1\"/>\n",
             diagnostic(DiagId::extra_attribute, 1, 20, 23, 5, {"x"}), Level::kWarning, true, 160,
             "p.xml:1:20: warning: attribute 'x' after the required ones is ignored "
             "[-Wextra-attribute]\n"
             "<Package name=\"\xe7\x9b\xb8\xe6\x9c\xba\" x=\"1\"/>\n" +
                     spaces(21) + "^~~~~\n"},
            {"a zero-width space is shown by its code point, under a caret",
             "<Package name=\"com.a\xe2\x80\x8b\"/>\n",
             diagnostic(DiagId::name_character, 1, 21, 20, 3,
                        {"name", "com.a\xe2\x80\x8b", "U+200B"}),
             Level::kError, true, 160,
             "p.xml:1:21: error: name 'com.a\\u200b' holds U+200B, a blank, control or "
             "non-ASCII character; no package name does [name-character]\n"
             "<Package name=\"com.a<U+200B>\"/>\n" +
                     spaces(20) + "^~~~~~~~\n"},
            // The one table of characters that hide: a line separator, which
            // a terminal may break the line at, is escaped in the message and
            // shown by its code point in the source line alike.
            {"a line separator is shown by its code point, as the message escapes it",
             "<Package name=\"a\xe2\x80\xa8\"/>\n",
             diagnostic(DiagId::name_character, 1, 16, 15, 4, {"name", "a\xe2\x80\xa8", "U+2028"}),
             Level::kError, true, 160,
             "p.xml:1:16: error: name 'a\\u2028' holds U+2028, a blank, control or "
             "non-ASCII character; no package name does [name-character]\n"
             "<Package name=\"a<U+2028>\"/>\n" +
                     spaces(15) + "^~~~~~~~~\n"},
            {"a CRLF line is shown without its CR", "<A b=\"1\"/>\r\n<B/>\r\n",
             diagnostic(DiagId::extra_attribute, 1, 4, 3, 5, {"b"}), Level::kWarning, true, 160,
             "p.xml:1:4: warning: attribute 'b' after the required ones is ignored "
             "[-Wextra-attribute]\n"
             "<A b=\"1\"/>\n" +
                     spaces(3) + "^~~~~\n"},
            {"a long line is a window that starts after a wide character, not inside it, and shows "
             "its cuts",
             longLine(), diagnostic(DiagId::extra_attribute, 1, 200, 201, 3, {"XYZ"}),
             Level::kWarning, true, 40,
             "p.xml:1:200: warning: attribute 'XYZ' after the required ones is ignored "
             // An ellipsis at each cut, in the place of the character there.
             "[-Wextra-attribute]\n"
             "\xe2\x80\xa6" +
                     std::string(30, 'b') + "XYZ" + std::string(5, 'c') + "\xe2\x80\xa6\n" +
                     spaces(31) + "^~~\n"},
            {"a fault at the end of a line puts the caret past it", "<Packages>\n",
             diagnostic(DiagId::malformed_xml, 1, 11, 10, 0, {"no element found"}), Level::kError,
             true, 160,
             "p.xml:1:11: error: malformed XML: no element found; nothing after it is loaded "
             "[malformed-xml]\n"
             "<Packages>\n" +
                     spaces(10) + "^\n"},
            {"an unreadable file shows no source", kTabbed, kTabbedDiagnostic, Level::kError, false,
             160, kRejected},
            {"a place without an offset shows no source", kTabbed,
             diagnostic(DiagId::rejected_element, 1, 11, vesk::kNoOffset, 4,
                        {"Package", "its first attribute is not 'name'"}),
             Level::kError, true, 160, kRejected},
    };
    return kCases;
}

// Only the parameterized test uses this class. Its instances are registered under the suite name
// Cases/Render, so the plain TEST(Render, ...) cases below form a separate suite and have no
// parameter.
class Render : public ::testing::TestWithParam<RenderCase> {};

TEST_P(Render, ShowsTheLineWithTheCaretUnderTheFault) {
    const RenderCase& c = GetParam();
    // An unreadable file is modelled by its encoding, not by missing bytes: the content is still
    // handed over, and the expected output is the message line alone.
    const vesk::SourceBuffer source(
            c.content, c.readable ? vesk::TextEncoding::kUtf8 : vesk::TextEncoding::kOther);
    vesk::RenderOptions options;
    options.sourceWidth = c.width;
    EXPECT_EQ(vesk::renderDiagnostic(at(c.diagnostic, c.level), source, "p.xml", options),
              c.expected);
}

// Each row becomes a test of its own, numbered by its place in the table, so a row inserted in the
// middle shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Cases, Render, ::testing::ValuesIn(renderCases()));

// An ISO-8859-1 line is shown as the terminal reads text, in UTF-8, the
// caret under its character: every byte is one, as 0xBB is, which in UTF-8
// would continue one.
TEST(Render, ShowsAnIso88591LineInUtf8) {
    // Both 0xE9 and 0xBB are single characters here, so '&' at byte 13 is column 14. In the output
    // each of them grows to two bytes but still fills one cell, which leaves 13 spaces before the
    // caret.
    const std::string content = "<b c=\"caf\xe9 \xbb & y\"/>\n";
    const vesk::SourceBuffer latin1(content, vesk::TextEncoding::kLatin1);
    // The place comes from the buffer itself rather than by hand, so the test also covers how
    // locate counts columns in this encoding.
    const vesk::SourceLocation place = latin1.locate(content.find('&'));
    EXPECT_EQ(place.column, 14u);
    EXPECT_EQ(vesk::renderDiagnostic(at(diagnostic(DiagId::note_raw_ampersand, 1, place.column,
                                                   place.offset, 1, {}),
                                        Level::kNote),
                                     latin1, "p.xml", {}),
              "p.xml:1:14: note: this '&' starts no entity; write '&amp;' for the character "
              "[note-raw-ampersand]\n"
              "<b c=\"caf\xc3\xa9 \xc2\xbb & y\"/>\n" +
                      spaces(13) + "^\n");
}

TEST(Render, GivesEachNoteItsOwnLine) {
    std::string content = "<Package name=\"com.a\"/>\n<Package name=\"com.a\"/>\n";
    // The first line is 23 bytes and a newline, so the second starts at byte 24 and its name at 24
    // + 15 = 39. Both names are at column 16 of their lines.
    Diagnostic d = diagnostic(DiagId::duplicate_name, 2, 16, 39, 5, {"com.a", "name", "Package"});
    d.notes.push_back(
            diagnostic(DiagId::note_earlier_name, 1, 16, 15, 5, {"Package", "name", "com.a"}));
    const vesk::SourceBuffer file(content);
    // The two lines of the file are identical, so one expected excerpt serves for the error and
    // for the note. Only the position in the message line tells them apart.
    std::string line = "<Package name=\"com.a\"/>\n";
    std::string caret = spaces(15) + "^~~~~\n";
    EXPECT_EQ(vesk::renderDiagnostic(d, file, "p.xml", {}),
              "p.xml:2:16: error: 'com.a' is already the name of an earlier Package; lookups "
              "only ever return the first [duplicate-name]\n" +
                      line + caret +
                      "p.xml:1:16: note: the earlier Package with name 'com.a' is here "
                      "[note-earlier-name]\n" +
                      line + caret);

    // The same lines for a caller that prints its own message line.
    EXPECT_EQ(vesk::sourceExcerpt(d.notes[0], file, {}), line + caret);

    // Turning the source off empties the excerpt but keeps the message lines, the note's included.
    vesk::RenderOptions quiet;
    quiet.showSource = false;
    EXPECT_EQ(vesk::sourceExcerpt(d, file, quiet), "");
    EXPECT_EQ(vesk::renderDiagnostic(d, file, "p.xml", quiet),
              "p.xml:2:16: error: 'com.a' is already the name of an earlier Package; lookups "
              "only ever return the first [duplicate-name]\n"
              "p.xml:1:16: note: the earlier Package with name 'com.a' is here "
              "[note-earlier-name]\n");
}

// Attributes put in order across a line break: the edit runs on past the
// line, and still shows, marked to the line's end, its text whole.
TEST(Render, ShowsAFixThatRunsOnToTheNextLine) {
    const std::string content = "<P b=\"2\" a=\"1\"\n  c=\"3\"/>\n";
    // The diagnostic itself is only 1 byte long, so the tildes after the caret come from the edit.
    // It starts at byte 3 and the line's last byte is 13, which gives 11 marked cells: the caret
    // and 10 tildes.
    Diagnostic d = diagnostic(DiagId::note_wrong_attribute, 1, 4, 3, 1,
                              {vesk::DiagArg::of(vesk::ArgKind::kNumber, 0), "a", "b"},
                              {{3, 23, "a=\"1\" b=\"2\"\n  c=\"3\""}});
    const vesk::SourceBuffer file(content);
    // The line break inside the replacement is printed as a backslash and an n, which keeps the
    // hint on a single row.
    EXPECT_EQ(vesk::sourceExcerpt(d, file, {}), "<P b=\"2\" a=\"1\"\n" + spaces(3) +
                                                        "^~~~~~~~~~~\n" + spaces(3) +
                                                        "a=\"1\" b=\"2\"\\n  c=\"3\"\n");
}

// A fix shows under the line of the note that names the fault it mends, and
// a guess says there that --fix leaves it.
TEST(Render, ShowsAFixUnderTheNoteThatNamesItsFault) {
    const std::string content = "<P fpsRange=\"30,5\"/>\n";
    const std::string line = "<P fpsRange=\"30,5\"/>\n";
    Diagnostic d = diagnostic(DiagId::rejected_element, 1, 4, 3, 8, {"P", "why"});
    d.notes.push_back(diagnostic(DiagId::note_fps_range, 1, 4, 3, 8, {"fpsRange", "5,30", "30,5"}));
    // The last value is an index into the notes, so this edit belongs to the first note and the
    // excerpt under the error itself shows no hint. Bytes 13 to 17 are the text between the
    // quotes.
    d.fixes.push_back({{{13, 17, "5,30"}}, vesk::Applicability::kUnsafe, 0});
    const vesk::SourceBuffer file(content);
    vesk::RenderOptions options;
    options.parseableFixits = true;
    // Under the note, fpsRange is marked over cells 3 to 10 and the edit over 13 to 16, with the
    // '=' and the quote left unmarked between them. The machine-readable line gives the same edit
    // in columns counted from 1, with the end exclusive: 14 to 18.
    EXPECT_EQ(vesk::renderDiagnostic(d, file, "p.xml", options),
              "p.xml:1:4: error: rejected P: why [rejected-element]\n" + line + spaces(3) +
                      "^~~~~~~~\n" +
                      "p.xml:1:4: note: fpsRange must be empty or one of 5,30, not '30,5' "
                      "[note-fps-range]\n" +
                      line + spaces(3) + "^~~~~~~~  ~~~~\n" + spaces(13) + "5,30\n" + spaces(13) +
                      "an unsafe fix: --fix leaves it; --unsafe-fixes makes it\n" +
                      "fix-it:\"p.xml\":{1:14-1:18}:\"5,30\"\n");

    // Made safe, it shows the same, without the word.
    d.fixes[0].applicability = vesk::Applicability::kSafe;
    // The search covers the whole output, which works because neither message contains the word.
    EXPECT_EQ(vesk::renderDiagnostic(d, file, "p.xml", {}).find("unsafe"), std::string::npos);
}

TEST(Render, PrintsParseableFixitsAsClangDoes) {
    const vesk::SourceBuffer file(kTabbed);
    vesk::RenderOptions options;
    options.parseableFixits = true;
    // The hint in the view and the line for tools are both expected, the latter last. Its columns
    // count bytes, so the tab is one and offsets 10 and 14 become 11 and 15.
    EXPECT_EQ(vesk::renderDiagnostic(kTabbedDiagnostic, file, "p.xml", options),
              kRejected + spaces(8) + "<Package naem=\"com.a\"/>\n" + spaces(17) + "^~~~\n" +
                      spaces(17) + "name\n" + "fix-it:\"p.xml\":{1:11-1:15}:\"name\"\n");

    // Byte columns past a multibyte character; the name and the text in
    // llvm's escapes (octal for every byte outside printable ASCII).
    std::string content = "<P n=\"\xc3\xa9\" x=\"1\"/>\nsecond\n";
    const vesk::SourceBuffer lines(content);
    EXPECT_EQ(vesk::parseableFixit("d\\\xc3\xa9 \"q\".xml", lines, {10, 15, "a\tb\"\n"}),
              "fix-it:\"d\\\\\\303\\251 \\\"q\\\".xml\":{1:11-1:16}:\"a\\tb\\\"\\n\"");
    EXPECT_EQ(vesk::parseableFixit("p.xml", lines, {18, 18, ""}),
              "fix-it:\"p.xml\":{2:1-2:1}:\"\"");
    // An edit that ends past the last byte of the file has no position to print, so the result is
    // an empty string.
    EXPECT_EQ(vesk::parseableFixit("p.xml", lines, {3, content.size() + 1, ""}), "");
    // Lines end at CR alone too, as XML and the diagnostics count them.
    const std::string crOnly = "<r>\r<P n=\"x\"/>\r";
    EXPECT_EQ(vesk::parseableFixit("p.xml", vesk::SourceBuffer(crOnly), {7, 8, "name"}),
              "fix-it:\"p.xml\":{2:4-2:5}:\"name\"");
}

TEST(Render, ColoursAsGccDoesOnlyWhenAsked) {
    std::string content = "<Package name=\"caf\xc3\xa9.app\" x=\"1\"/>\n";
    // The edit deletes the attribute together with the space before it, so its mark starts one
    // cell left of the caret and gives "~^~~~~". The replacement is empty, so no row of hint text
    // follows. Byte 25 is cell 24, since the accented letter has two bytes.
    Diagnostic d = diagnostic(DiagId::extra_attribute, 1, 26, 26, 5, {"x"}, {{25, 31, ""}});
    d.notes.push_back(diagnostic(DiagId::note_missing_attribute, 1, 2, 1, 7, {"fpsRange"}));
    const vesk::SourceBuffer file(content);
    vesk::RenderOptions options;
    options.color = true;
    std::string line = "<Package name=\"caf\xc3\xa9.app\" x=\"1\"/>\n";
    EXPECT_EQ(vesk::renderDiagnostic(d, file, "p.xml", options),
              "\033[1mp.xml:1:26:\033[0m \033[1;35mwarning:\033[0m attribute 'x' after the "
              "required ones is ignored [\033[1;35m-Wextra-attribute\033[0m]\n" +
                      line + spaces(24) + "\033[1;32m~^~~~~\033[0m\n" +
                      "\033[1mp.xml:1:2:\033[0m \033[1;36mnote:\033[0m missing attribute "
                      "'fpsRange' [\033[1;36mnote-missing-attribute\033[0m]\n" +
                      line + " \033[1;32m^~~~~~~\033[0m\n");
    // Made an error, the warning names -Werror in red.
    std::string promoted = vesk::renderDiagnostic(at(d, Level::kError), file, "p.xml", options);
    // Only the message line is compared, as the level does not bear on the source below it.
    EXPECT_EQ(promoted.substr(0, promoted.find('\n')),
              "\033[1mp.xml:1:26:\033[0m \033[1;31merror:\033[0m attribute 'x' after the "
              "required ones is ignored [\033[1;31m-Werror,-Wextra-attribute\033[0m]");
    // The same diagnostic, with its note and its edit, must then hold no escape character in any
    // of its lines.
    options.color = false;
    EXPECT_EQ(vesk::renderDiagnostic(d, file, "p.xml", options).find('\033'), std::string::npos);
}

// An unknown word must yield no value instead of falling back to auto. The kAuto in those two rows
// is a filler and is not compared.
TEST(Color, WordsOfTheColorOption) {
    struct {
        const char* word;
        bool known;
        vesk::ColorWhen when;
    } const kWords[] = {{"always", true, vesk::ColorWhen::kAlways},
                        {"never", true, vesk::ColorWhen::kNever},
                        {"auto", true, vesk::ColorWhen::kAuto},
                        {"yes", false, vesk::ColorWhen::kAuto},
                        {"", false, vesk::ColorWhen::kAuto}};
    for (const auto& row : kWords) {
        const std::optional<vesk::ColorWhen> when = vesk::colorWhenNamed(row.word);
        EXPECT_EQ(when.has_value(), row.known) << row.word;
        // Reading an empty optional is undefined behaviour, so the value is looked at only in rows
        // that expect one.
        if (row.known) {
            EXPECT_EQ(*when, row.when) << row.word;
        }
    }
}

// The environment of one case, put back as it was after it.
// The colour choice reads the process's environment, which these tests set
// and restore; each test runs on the one thread.
// NOLINTBEGIN(concurrency-mt-unsafe)
class ColorEnvironment : public ::testing::Test {
protected:
    // Saves the two variables first, then sets a known start: NO_COLOR absent and TERM a terminal
    // that can colour. The results then do not hang on the shell the tests were started from. A
    // failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override {
        for (const char* name : {"NO_COLOR", "TERM"}) {
            const char* value = getenv(name);
            // The value is copied at once, since a later setenv or unsetenv may invalidate the
            // pointer from getenv. The flag keeps "not set" apart from "set to nothing", which an
            // empty string alone could not.
            mSaved.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
        unsetenv("NO_COLOR");
        setenv("TERM", "xterm", 1);
        // A pseudo-terminal stands in for a real one, so the test also works where its own output
        // is a file or a pipe. O_NOCTTY keeps it from becoming the controlling terminal of the
        // test process.
        mTerminal = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(mTerminal, 0);
        ASSERT_EQ(grantpt(mTerminal), 0);
        ASSERT_EQ(unlockpt(mTerminal), 0);
        ASSERT_EQ(pipe2(mPipe, O_CLOEXEC), 0);
    }
    void TearDown() override {
        for (const Saved& saved : mSaved) {
            if (saved.set) {
                setenv(saved.name, saved.value.c_str(), 1);
            } else {
                unsetenv(saved.name);
            }
        }
        // The descriptors start at -1, so whatever SetUp did not get to open is passed over here.
        if (mTerminal >= 0) close(mTerminal);
        for (int fd : mPipe) {
            if (fd >= 0) close(fd);
        }
    }

    struct Saved {
        // Points at a string literal from SetUp, so it outlives the vector and needs no copy.
        const char* name;
        bool set;
        std::string value;
    };
    std::vector<Saved> mSaved;
    int mTerminal = -1;
    int mPipe[2] = {-1, -1};
};

// The steps share one environment and build on each other, so their order matters.
TEST_F(ColorEnvironment, AutoColoursOnlyATerminalAndHonoursNoColor) {
    using vesk::colorWanted;
    using vesk::ColorWhen;
    EXPECT_TRUE(colorWanted(ColorWhen::kAuto, mTerminal));
    // The write end of a pipe is an open descriptor that is no terminal, as when output is piped
    // to another program.
    EXPECT_FALSE(colorWanted(ColorWhen::kAuto, mPipe[1]));
    EXPECT_TRUE(colorWanted(ColorWhen::kAlways, mPipe[1]));
    EXPECT_FALSE(colorWanted(ColorWhen::kNever, mTerminal));

    setenv("NO_COLOR", "", 1);  // set but empty asks nothing
    EXPECT_TRUE(colorWanted(ColorWhen::kAuto, mTerminal));
    setenv("NO_COLOR", "1", 1);
    EXPECT_FALSE(colorWanted(ColorWhen::kAuto, mTerminal));
    EXPECT_TRUE(colorWanted(ColorWhen::kAlways, mTerminal));  // the option is the last word
    // Cleared first, so that the next refusal can only come from TERM.
    unsetenv("NO_COLOR");
    setenv("TERM", "dumb", 1);
    EXPECT_FALSE(colorWanted(ColorWhen::kAuto, mTerminal));
}
// NOLINTEND(concurrency-mt-unsafe)

}  // namespace

namespace {

// Walks the text one decoded character at a time, the step being what decodeUtf8 returns. Empty
// text counts as well formed.
bool wellFormed(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        uint32_t c;
        i += vesk::decodeUtf8(text, i, text.size(), &c);
        if (c == vesk::kNotACharacter) return false;
    }
    return true;
}

// Splits at newlines and leaves them out. Text after the last newline is dropped: "a\nb" gives
// only "a".
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t newline; (newline = text.find('\n', start)) != std::string::npos;
         start = newline + 1) {
        lines.push_back(text.substr(start, newline - start));
    }
    return lines;
}

// Every place in a line of tabs, controls, wide, invisible and ill-formed
// characters, with every length and window: the view is well-formed UTF-8
// whatever the file held, one caret, and a window is a piece of the whole.
TEST(Render, EveryPlaceInAHostileLineGivesOneCaretAndAPieceOfTheLine) {
    // Among the odd bytes, 0xFF can occur nowhere in UTF-8, and 0xE0 0x80 is the start of a
    // sequence that cannot be completed.
    std::string content = std::string("a\tb\x01\xe7\x9b\xb8z\xe2\x80\x8b\xc3\xa9\xff\xe0\x80") +
                          std::string(30, 'x') + "\xe6\x9c\xba\t\\end\r\nnext\n";
    const vesk::SourceBuffer file(content);
    // Offsets run byte by byte, so many fall inside a character, and the last is the end of the
    // file itself. The printed position stays 1:1 throughout.
    for (size_t offset = 0; offset <= content.size(); offset++) {
        for (size_t length : {0, 1, 4, 1000}) {
            // The length is passed as it is, up to 1000, to run far past the end of the file,
            // while the edit is cut to the content. Its text opens with a zero-width space, so the
            // hint has something to escape too.
            Diagnostic d = diagnostic(
                    DiagId::extra_attribute, 1, 1, offset, length, {"x"},
                    {{offset, std::min(offset + length, content.size()), "\xe2\x80\x8bhint"}});
            vesk::RenderOptions whole;
            // A width of 0 means no window, which gives the full line that the cut ones are
            // compared with.
            whole.sourceWidth = 0;
            std::vector<std::string> full =
                    linesOf(vesk::renderDiagnostic(d, file, "p.xml", whole));
            // Message, source line and caret line: fewer than three would make the indexing below
            // run off the vector.
            ASSERT_GE(full.size(), 3u) << offset;
            for (size_t width : {8, 13, 40}) {
                vesk::RenderOptions options;
                options.sourceWidth = width;
                std::vector<std::string> lines =
                        linesOf(vesk::renderDiagnostic(d, file, "p.xml", options));
                ASSERT_GE(lines.size(), 3u) << offset;
                const std::string& shown = lines[1];
                const std::string& caret = lines[2];
                EXPECT_TRUE(wellFormed(shown)) << offset << " " << length << " " << width;
                // An ellipsis stands for a cut character; the rest is a
                // piece of the whole.
                std::string piece = shown;
                const std::string ellipsis = "\xe2\x80\xa6";
                // The spaces after a leading ellipsis are removed with it, because they are
                // padding and have no counterpart in the full line.
                if (piece.rfind(ellipsis, 0) == 0) {
                    piece.erase(0, ellipsis.size());
                    piece.erase(0, piece.find_first_not_of(' '));
                }
                const size_t end = piece.find_last_not_of(' ');
                // The sizes are unsigned, so the check that at least three bytes are there has to
                // come before the subtraction. For "abc" and an ellipsis, the last byte is at 5
                // and the comparison starts at 3.
                if (end != std::string::npos && end + 1 >= ellipsis.size() &&
                    piece.compare(end + 1 - ellipsis.size(), ellipsis.size(), ellipsis) == 0) {
                    piece.erase(end + 1 - ellipsis.size());
                }
                EXPECT_NE(full[1].find(piece), std::string::npos) << offset << " " << width;
                EXPECT_EQ(std::count(caret.begin(), caret.end(), '^'), 1) << offset << " " << width;
                EXPECT_EQ(caret.find_first_not_of(" ^~"), std::string::npos) << offset;
                // One cell beyond the window is allowed for a caret that stands just past the last
                // character. The line holds only spaces, '^' and '~', so its size in bytes is its
                // width in cells.
                EXPECT_LE(caret.size(), width + 1) << offset << " " << width;
            }
        }
    }
}

}  // namespace
