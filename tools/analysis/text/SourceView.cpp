// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "text/SourceView.h"

#include <android-base/stringprintf.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "check/Ranges.h"
#include "names/Characters.h"
#include "names/Escape.h"
#include "names/Utf8.h"

using android::base::StringPrintf;

namespace vesk {

namespace {

// The SGR sequences of GCC's default colours: bold place, red errors,
// magenta warnings, cyan notes, green carets and fix-its.
constexpr char kBold[] = "\033[1m";
constexpr char kRed[] = "\033[1;31m";
constexpr char kMagenta[] = "\033[1;35m";
constexpr char kCyan[] = "\033[1;36m";
constexpr char kGreen[] = "\033[1;32m";
constexpr char kPlainGreen[] = "\033[32m";
constexpr char kReset[] = "\033[0m";
constexpr size_t kTabStop = 8;

const char* colorOf(Level level) {
    switch (level) {
        case Level::kNote:
            return kCyan;
        case Level::kWarning:
            return kMagenta;
        default:
            return kRed;
    }
}

// text in color, leading blanks left plain as GCC leaves them.
std::string painted(const std::string& text, const char* color, bool on) {
    size_t start = text.find_first_not_of(' ');
    if (!on || start == std::string::npos) return text;
    return text.substr(0, start) + color + text.substr(start) + kReset;
}

// One character of a source line as the terminal shows it.
struct Cell {
    size_t begin;  // its bytes in the file
    size_t end;
    size_t column;  // where it starts on screen, from 0
    size_t width;
    std::string shown;
};

struct Range {
    uint32_t first;
    uint32_t last;
};

template <size_t N>
bool within(uint32_t c, const Range (&ranges)[N]) {
    for (const Range& range : ranges) {
        if (c >= range.first && c <= range.last) return true;
    }
    return false;
}

// Marks that combine with the character before them.
const Range kCombining[] = {
        {0x0300, 0x036f}, {0x1ab0, 0x1aff}, {0x1dc0, 0x1dff}, {0x20d0, 0x20ff}, {0xfe20, 0xfe2f},
};
// East Asian wide and full-width characters, and emoji: two columns each.
const Range kWide[] = {
        {0x1100, 0x115f},   {0x2e80, 0x303e},   {0x3041, 0x33ff},   {0x3400, 0x4dbf},
        {0x4e00, 0x9fff},   {0xa000, 0xa4cf},   {0xac00, 0xd7a3},   {0xf900, 0xfaff},
        {0xfe30, 0xfe4f},   {0xff00, 0xff60},   {0xffe0, 0xffe6},   {0x1f300, 0x1f64f},
        {0x1f900, 0x1f9ff}, {0x20000, 0x2fffd}, {0x30000, 0x3fffd},
};

// "<e9>" for a byte, as GCC shows one; "<U+200B>" for a code point.
std::string hexOf(uint32_t value, bool codePoint) {
    unsigned shown = static_cast<unsigned>(value);
    return codePoint ? StringPrintf("<U+%04X>", shown) : StringPrintf("<%02x>", shown);
}

Cell cellAt(const SourceBuffer& source, size_t i, size_t end, size_t column) {
    const std::string& bytes = source.bytes();
    uint32_t c;
    size_t length = source.characterAt(i, end, &c);
    Cell cell{i, i + length, column, 1, bytes.substr(i, length)};
    // The terminal takes UTF-8, whatever the file's encoding.
    if (!source.readable() && c != kNotACharacter) {
        cell.shown.clear();
        appendUtf8(c, &cell.shown);
    }
    if (c == '\t') {
        cell.width = kTabStop - column % kTabStop;
        cell.shown.assign(cell.width, ' ');
        return cell;
    }
    if (c == kNotACharacter) {
        cell.shown = hexOf(static_cast<unsigned char>(bytes[i]), false);
    } else if (appearanceOf(c) == Appearance::kControl || c == '\\') {
        cell.shown = escaped(cell.shown);
    } else if (appearanceOf(c) == Appearance::kInvisible ||
               appearanceOf(c) == Appearance::kLineSeparator) {
        // Nothing on screen, so that a pasted one at the end of a name would
        // leave a caret under nothing: shown by code point instead, as GCC
        // shows them in its unicode escape form.
        cell.shown = hexOf(c, true);
    } else if (within(c, kCombining)) {
        cell.width = 0;
        return cell;
    } else if (within(c, kWide)) {
        cell.width = 2;
        return cell;
    } else {
        return cell;
    }
    // Every stand-in above is ASCII: one column a byte.
    cell.width = cell.shown.size();
    return cell;
}

// The line of the file that holds a place, cut into cells.
struct SourceLine {
    size_t start;
    size_t contentEnd;  // before its '\n' or "\r\n"
    std::vector<Cell> cells;
    size_t width = 0;

    // The screen column of the character at offset; past the last for an
    // offset at the end of the line.
    size_t columnAt(size_t offset) const {
        for (const Cell& cell : cells) {
            if (offset < cell.end) return cell.column;
        }
        return width;
    }
    // The screen column just past the characters before end.
    size_t columnAfter(size_t end) const {
        size_t column = 0;
        for (const Cell& cell : cells) {
            if (cell.begin >= end) break;
            column = cell.column + cell.width;
        }
        return column;
    }
};

// The line that holds offset, or, on a line longer than reach bytes either
// side, the part of it within reach: a window shows no more, and a file of
// one long line must not cost its whole length for every diagnostic on it.
// The part starts and ends on a character. A reach of 0 takes the whole line.
// How far a line is read either side of a place; 0 reads to its end.
struct Reach {
    size_t before;
    size_t after;
};

SourceLine lineAt(const SourceBuffer& source, size_t offset, Reach reach) {
    const std::string& bytes = source.bytes();
    SourceLine line;
    // Each end is looked for within reach only: beyond it the line is cut.
    const size_t back = reach.before > 0 && offset > reach.before ? offset - reach.before : 0;
    line.start = std::max(source.lineStart(offset), back);
    while (line.start < offset && !source.startsCharacter(line.start)) line.start++;
    const size_t ahead =
            reach.after > 0 ? std::min(bytes.size(), offset + reach.after) : bytes.size();
    size_t end = std::min(source.lineEnd(offset), std::max(ahead, offset));
    while (end > offset && end < bytes.size() && !source.startsCharacter(end)) end--;
    line.contentEnd = end;
    for (size_t i = line.start; i < end;) {
        line.cells.push_back(cellAt(source, i, end, line.width));
        line.width += line.cells.back().width;
        i = line.cells.back().end;
    }
    return line;
}

// Writes mark over [from, to) of a line of marks, growing it as needed.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a range's two ends
void mark(std::string* marks, size_t from, size_t to, char c) {
    if (marks->size() < to) marks->resize(to, ' ');
    for (size_t i = from; i < to; i++) {
        if ((*marks)[i] != '^') (*marks)[i] = c;
    }
}

std::string excerptOf(const DiagnosticRanges& ranges, const SourceBuffer& source,
                      const RenderOptions& options) {
    const size_t offset = ranges.primary.begin;
    const size_t length = ranges.primary.end - offset;
    // A character takes at least one column and at most four bytes. Tabs
    // are expanded from where the part starts, so a line is cut only when
    // it is long enough for that to matter to no one.
    const size_t reach =
            options.sourceWidth == 0 ? 0 : std::max<size_t>(4 * options.sourceWidth, 1024);
    SourceLine line = lineAt(source, offset, {reach, reach == 0 ? 0 : reach + length});
    size_t faultEnd = std::min(ranges.primary.end, line.contentEnd);
    size_t caret = line.columnAt(offset);
    size_t rangeEnd = std::max(caret + 1, line.columnAfter(faultEnd));

    // The window keeps the caret in view with as much of the fault as fits,
    // and starts on a character so that none is cut.
    size_t width = options.sourceWidth;
    size_t first = 0;
    if (width > 0 && line.width > width) {
        size_t room = std::min(rangeEnd - caret, width / 2) + std::min<size_t>(10, width / 8);
        if (caret + room > width) first = caret + room - width;
        first = std::min(first, line.width - width);
    }
    size_t last = width == 0 ? line.width : first + width;
    std::vector<const Cell*> inWindow;
    bool started = false;
    for (const Cell& cell : line.cells) {
        if (!started && cell.column >= first) {
            started = true;
            first = cell.column;
            last = width == 0 ? line.width : first + width;
        }
        if (started && cell.column + cell.width <= last) inWindow.push_back(&cell);
    }
    if (!started) first = std::min(first, caret);
    // A cut shows, as an ellipsis in the place of the character at it, where
    // that is not the one at the caret: a reader must not take the piece
    // for the whole line.
    const bool cutBefore = !inWindow.empty() && inWindow.front()->begin > source.lineStart(offset);
    const bool cutAfter = !inWindow.empty() && (inWindow.back()->end < line.contentEnd ||
                                                line.contentEnd < source.lineEnd(offset));
    std::string shown;
    for (size_t i = 0; i < inWindow.size(); i++) {
        const Cell& cell = *inWindow[i];
        const bool atCut = (i == 0 && cutBefore && cell.column + cell.width <= caret) ||
                           (i + 1 == inWindow.size() && cutAfter && cell.column > caret);
        if (atCut && cell.width > 0) {
            shown += "\u2026" + std::string(cell.width - 1, ' ');
        } else {
            shown += cell.shown;
        }
    }

    std::string marks;
    mark(&marks, caret, caret + 1, '^');
    mark(&marks, caret + 1, rangeEnd, '~');
    std::string hints;
    size_t unsafeAt = std::string::npos;  // where the first hint of an unsafe fix stands
    for (const ShownFixIt& shownEdit : ranges.fixIts) {
        const FixIt& fixit = *shownEdit.edit;
        if (fixit.begin < line.start || fixit.begin > line.contentEnd || fixit.end < fixit.begin) {
            continue;
        }
        // An edit that runs on to later lines (attributes put in order
        // across a line break) is marked to the end of this one, and its
        // text shown whole, its line breaks escaped, as the fix-it line has it.
        size_t from = line.columnAt(fixit.begin);
        mark(&marks, from, line.columnAfter(std::min(fixit.end, line.contentEnd)), '~');
        if (fixit.text.empty() || from < first || from >= last) continue;
        size_t hintAt = from - first;
        size_t gap = hints.empty() ? 0 : 1;
        if (hintAt < hints.size() + gap) continue;
        hints.resize(hintAt, ' ');
        hints += escaped(fixit.text);
        if (shownEdit.applicability == Applicability::kUnsafe && unsafeAt == std::string::npos) {
            unsafeAt = hintAt;
        }
    }
    marks = marks.substr(std::min(first, marks.size()));
    if (marks.size() > last - first + 1) marks.resize(last - first + 1);
    while (!marks.empty() && marks.back() == ' ') marks.pop_back();

    std::string out = shown + "\n" + painted(marks, kGreen, options.color) + "\n";
    if (!hints.empty()) out += painted(hints, kPlainGreen, options.color) + "\n";
    // A guess is said to be one where it is shown, as --fix leaves it.
    if (unsafeAt != std::string::npos) {
        out += std::string(unsafeAt, ' ') + textOf<TextId::unsafe_fix_hint>() + "\n";
    }
    return out;
}

// The message line, coloured as GCC colours it, piece by piece: the place in
// bold, the level word and a warning's flag in the level's colour.
std::string lineOf(const MessageLine& line, bool color) {
    if (!color) return plainLine(line);
    const char* levelColor = colorOf(line.level);
    std::string out = painted(line.place, kBold, true) + " " +
                      painted(std::string(wordsOf(line.level).text) + ":", levelColor, true) + " " +
                      line.message;
    out += " [" + painted(line.id, levelColor, true) + "]";
    return out;
}

std::string excerptShown(const Diagnostic& diagnostic, size_t shown, const SourceBuffer& source,
                         const RenderOptions& options) {
    if (!options.showSource) return "";
    std::optional<DiagnosticRanges> ranges = rangesOf(diagnostic, shown, source);
    return ranges.has_value() ? excerptOf(*ranges, source, options) : "";
}

}  // namespace

std::string sourceExcerpt(const Diagnostic& diagnostic, const SourceBuffer& source,
                          const RenderOptions& options) {
    return excerptShown(diagnostic, kOwnLine, source, options);
}

std::string renderDiagnostic(const Diagnostic& diagnostic, const SourceBuffer& source,
                             const std::string& file, const RenderOptions& options) {
    std::string out;
    for (size_t i = 0; i <= diagnostic.notes.size(); i++) {
        const size_t shown = i == 0 ? kOwnLine : i - 1;
        const Diagnostic& which = i == 0 ? diagnostic : diagnostic.notes[i - 1];
        out += lineOf(messageLineOf(which, file, options.text), options.color) + "\n";
        out += excerptShown(diagnostic, shown, source, options);
        if (!options.parseableFixits || !source.readable()) continue;
        for (const ShownFixIt& edit : fixItsShownWith(diagnostic, shown)) {
            std::string fixit = parseableFixit(file, source, *edit.edit);
            if (!fixit.empty()) out += fixit + "\n";
        }
    }
    return out;
}

std::string parseableFixit(const std::string& file, const SourceBuffer& source,
                           const FixIt& fixit) {
    if (fixit.begin > fixit.end || fixit.end > source.size()) return "";
    const SourceLocation begin = source.locate(fixit.begin);
    const SourceLocation end = source.locate(fixit.end);
    return "fix-it:\"" + octalEscaped(file) + "\":{" + std::to_string(begin.line) + ":" +
           std::to_string(begin.byteColumn) + "-" + std::to_string(end.line) + ":" +
           std::to_string(end.byteColumn) + "}:\"" + octalEscaped(fixit.text) + "\"";
}

std::optional<ColorWhen> colorWhenNamed(const std::string& word) {
    static const struct {
        const char* word;
        ColorWhen when;
    } kWords[] = {{"auto", ColorWhen::kAuto},
                  {"always", ColorWhen::kAlways},
                  {"never", ColorWhen::kNever}};
    for (const auto& row : kWords) {
        if (word == row.word) return row.when;
    }
    return std::nullopt;
}

bool colorWanted(ColorWhen when, int fd) {
    if (when != ColorWhen::kAuto) return when == ColorWhen::kAlways;
    // Read where the checker starts, before any thread could set them.
    const char* noColor = getenv("NO_COLOR");  // NOLINT(concurrency-mt-unsafe)
    if (noColor != nullptr && noColor[0] != '\0') return false;
    const char* term = getenv("TERM");  // NOLINT(concurrency-mt-unsafe)
    if (term != nullptr && strcmp(term, "dumb") == 0) return false;
    return isatty(fd) == 1;
}

}  // namespace vesk
