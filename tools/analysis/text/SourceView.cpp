#include "text/SourceView.h"

#include <android-base/stringprintf.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "names/Utf8.h"
#include "text/Escape.h"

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

// Characters that take no room on screen, so that a pasted one at the end of
// a name would leave a caret under nothing: shown by code point instead, as
// GCC shows them in its unicode escape form.
const Range kInvisible[] = {
        {0x00ad, 0x00ad}, {0x200b, 0x200f}, {0x202a, 0x202e},
        {0x2060, 0x2064}, {0x2066, 0x2069}, {0xfeff, 0xfeff},
};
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

Cell cellAt(const std::string& bytes, size_t i, size_t end, size_t column) {
    uint32_t c;
    size_t length = decodeUtf8(bytes, i, end, &c);
    Cell cell{i, i + length, column, 1, bytes.substr(i, length)};
    if (c == '\t') {
        cell.width = kTabStop - column % kTabStop;
        cell.shown.assign(cell.width, ' ');
        return cell;
    }
    if (c == kNotACharacter) {
        cell.shown = hexOf(static_cast<unsigned char>(bytes[i]), false);
    } else if (c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f) || c == '\\') {
        cell.shown = escaped(cell.shown);
    } else if (within(c, kInvisible)) {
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

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

// The line that holds offset, or, on a line longer than reach bytes either
// side, the part of it within reach: a window shows no more, and a file of
// one long line must not cost its whole length for every diagnostic on it.
// The part starts and ends on a character. A reach of 0 takes the whole line.
// How far a line is read either side of a place; 0 reads to its end.
struct Reach {
    size_t before;
    size_t after;
};

SourceLine lineAt(const std::string& bytes, size_t offset, Reach reach) {
    const size_t reachBefore = reach.before, reachAfter = reach.after;
    SourceLine line;
    // Each end is looked for within reach only: beyond it the line is cut.
    const size_t back = reachBefore > 0 && offset > reachBefore ? offset - reachBefore : 0;
    line.start = offset;
    while (line.start > back && bytes[line.start - 1] != '\n' && bytes[line.start - 1] != '\r') {
        line.start--;
    }
    if (line.start == 0 && bytes.compare(0, 3, "\xef\xbb\xbf") == 0 && offset >= 3) line.start = 3;
    while (line.start < offset && isContinuation(bytes[line.start])) line.start++;
    const size_t ahead =
            reachAfter > 0 ? std::min(bytes.size(), offset + reachAfter) : bytes.size();
    size_t end = offset;
    while (end < ahead && bytes[end] != '\n' && bytes[end] != '\r') end++;
    while (end > offset && end < bytes.size() && isContinuation(bytes[end])) end--;
    line.contentEnd = end;
    for (size_t i = line.start; i < end;) {
        line.cells.push_back(cellAt(bytes, i, end, line.width));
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

std::string excerptOf(const Diagnostic& diagnostic, const std::string& bytes,
                      const RenderOptions& options) {
    size_t offset = diagnostic.at.offset;
    // A character takes at least one column and at most four bytes. Tabs
    // are expanded from where the part starts, so a line is cut only when
    // it is long enough for that to matter to no one.
    const size_t reach =
            options.sourceWidth == 0 ? 0 : std::max<size_t>(4 * options.sourceWidth, 1024);
    SourceLine line = lineAt(bytes, offset, {reach, reach == 0 ? 0 : reach + diagnostic.length});
    size_t faultEnd = std::min(offset + std::min(diagnostic.length, bytes.size()), line.contentEnd);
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
    std::string shown;
    bool started = false;
    for (const Cell& cell : line.cells) {
        if (!started && cell.column >= first) {
            started = true;
            first = cell.column;
            last = width == 0 ? line.width : first + width;
        }
        if (started && cell.column + cell.width <= last) shown += cell.shown;
    }
    if (!started) first = std::min(first, caret);

    std::string marks;
    mark(&marks, caret, caret + 1, '^');
    mark(&marks, caret + 1, rangeEnd, '~');
    std::vector<FixIt> fixits = diagnostic.fixits;
    std::stable_sort(fixits.begin(), fixits.end(),
                     [](const FixIt& a, const FixIt& b) { return a.begin < b.begin; });
    std::string hints;
    for (const FixIt& fixit : fixits) {
        if (fixit.begin < line.start || fixit.begin > line.contentEnd || fixit.end < fixit.begin ||
            fixit.end > line.contentEnd) {
            continue;
        }
        size_t from = line.columnAt(fixit.begin);
        mark(&marks, from, line.columnAfter(fixit.end), '~');
        if (fixit.text.empty() || from < first || from >= last) continue;
        size_t at = from - first;
        size_t gap = hints.empty() ? 0 : 1;
        if (at < hints.size() + gap) continue;
        hints.resize(at, ' ');
        hints += escaped(fixit.text);
    }
    marks = marks.substr(std::min(first, marks.size()));
    if (marks.size() > last - first + 1) marks.resize(last - first + 1);
    while (!marks.empty() && marks.back() == ' ') marks.pop_back();

    std::string out = shown + "\n" + painted(marks, kGreen, options.color) + "\n";
    if (!hints.empty()) out += painted(hints, kPlainGreen, options.color) + "\n";
    return out;
}

// The message line, coloured as GCC colours it: the place in bold, the level
// word and a warning's flag in the level's colour.
std::string paintedLine(const std::string& line, const Diagnostic& diagnostic, Level level,
                        const std::string& place) {
    if (line.compare(0, place.size(), place) != 0) return line;
    size_t word = line.find(": ", place.size());
    if (word == std::string::npos) return line;
    const char* color = colorOf(level);
    std::string out = painted(place.substr(0, place.size() - 1), kBold, true) + " " +
                      painted(line.substr(place.size(), word + 1 - place.size()), color, true);
    std::string rest = line.substr(word + 1);
    size_t flag = rest.rfind(" [");
    if (infoOf(diagnostic.id).level != Level::kWarning || flag == std::string::npos ||
        rest.back() != ']') {
        return out + rest;
    }
    return out + rest.substr(0, flag + 2) +
           painted(rest.substr(flag + 2, rest.size() - flag - 3), color, true) + "]";
}

std::string blockOf(const Diagnostic& diagnostic, const SourceFile& file,
                    const RenderOptions& options) {
    std::string out = sourceExcerpt(diagnostic, file, options);
    if (!options.parseableFixits || file.bytes == nullptr || file.lines == nullptr) return out;
    const std::string& name = file.rawName.empty() ? file.name : file.rawName;
    for (const FixIt& fixit : diagnostic.fixits) {
        std::string line = parseableFixit(name, *file.bytes, *file.lines, fixit);
        if (!line.empty()) out += line + "\n";
    }
    return out;
}

}  // namespace

std::string sourceExcerpt(const Diagnostic& diagnostic, const SourceFile& file,
                          const RenderOptions& options) {
    if (!options.showSource || !file.readable || file.bytes == nullptr ||
        diagnostic.at.offset == kNoOffset || diagnostic.at.offset > file.bytes->size()) {
        return "";
    }
    return excerptOf(diagnostic, *file.bytes, options);
}

std::string renderDiagnostic(const Diagnostic& diagnostic, Level level, const SourceFile& file,
                             const RenderOptions& options) {
    std::vector<std::string> lines = diagnosticLines(diagnostic, level, file.name, options.text);
    std::string out;
    for (size_t i = 0; i < lines.size(); i++) {
        const Diagnostic& which = i == 0 ? diagnostic : diagnostic.notes[i - 1];
        Level shownLevel = i == 0 ? level : Level::kNote;
        if (options.color) {
            out += paintedLine(lines[i], which, shownLevel,
                               placeOf(file.name, which.at, options.text));
        } else {
            out += lines[i];
        }
        out += "\n" + blockOf(which, file, options);
    }
    return out;
}

std::string parseableFixit(
        const std::string& rawName,  // NOLINT(bugprone-easily-swappable-parameters)
        const std::string& bytes, const LineIndex& lines, const FixIt& fixit) {
    if (fixit.begin > fixit.end || fixit.end > bytes.size()) return "";
    const SourceLocation begin = lines.locate(bytes, fixit.begin);
    const SourceLocation end = lines.locate(bytes, fixit.end);
    return "fix-it:\"" + octalEscaped(rawName) + "\":{" + std::to_string(begin.line) + ":" +
           std::to_string(begin.byteColumn) + "-" + std::to_string(end.line) + ":" +
           std::to_string(end.byteColumn) + "}:\"" + octalEscaped(fixit.text) + "\"";
}

bool parseColorWhen(const std::string& word, ColorWhen* when) {
    static const struct {
        const char* word;
        ColorWhen when;
    } kWords[] = {{"auto", ColorWhen::kAuto},
                  {"always", ColorWhen::kAlways},
                  {"never", ColorWhen::kNever}};
    for (const auto& row : kWords) {
        if (word != row.word) continue;
        *when = row.when;
        return true;
    }
    return false;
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
