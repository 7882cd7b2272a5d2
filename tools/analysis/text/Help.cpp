// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "text/Help.h"

#include <string.h>

#include <algorithm>

#include "ProfileFormat.h"
#include "names/Characters.h"
#include "names/NearNames.h"
#include "rules/DiagnosticHelp.h"
#include "text/DiagnosticText.h"

namespace vesk {

namespace format = android::profile_format;

namespace {

// Turns the help of a diagnostic into plain text or Markdown, and maps what a user typed to a
// diagnostic or to ones like it. renderedHelp makes both forms from one row: withFormatNames first
// puts the format's values in place of each known {key}, then paragraphText and wrapped shape the
// prose, while examples go through indented or into a code fence with their lines unbroken.
// explanationOf sets a title and the summary before the plain form. The two lookups share
// normalName, so they read an argument alike. Nothing is kept between calls.
constexpr size_t kColumns = 78;

// A name one byte longer than a record keeps, for the examples of a cut name.
std::string tooLongName() {
    // The length comes to kStoredNameBytes + 1 whatever the prefix is, since the prefix's own size
    // is taken off the padding. The subtraction is unsigned, so kStoredNameBytes must be at least
    // 11, one less than the 12 bytes of the prefix.
    std::string name = "com.example.";
    name.append(format::kStoredNameBytes + 1 - name.size(), 'a');
    return name;
}

std::string acceptedRanges() {
    std::string list;
    for (const auto& row : format::kFpsRanges) {
        // The row with an empty name is left out here, whereas referenceTables lists it as
        // "empty".
        if (row.name[0] == '\0') continue;
        if (!list.empty()) list += ' ';
        list += row.name;
    }
    return list;
}

// known is reported apart from the text, because an empty string alone could not tell an unknown
// key from a known one with an empty value, such as ranges when no row has a name.
std::string placeholderValue(const std::string& key, bool* known) {
    *known = true;
    if (key == "package") return format::kPackageElement;
    if (key == "evicted") return format::kEvictedPackageElement;
    if (key == "name") return format::kPackageAttributes[format::kName];
    if (key == "preview") return format::kPackageAttributes[format::kPreviewSizes];
    if (key == "video") return format::kPackageAttributes[format::kVideoSizes];
    if (key == "picture") return format::kPackageAttributes[format::kPictureSizes];
    if (key == "fps") return format::kPackageAttributes[format::kFpsRange];
    if (key == "coming") return format::kEvictedPackageAttributes[format::kComingName];
    if (key == "still") return format::kEvictedPackageAttributes[format::kStillName];
    if (key == "ranges") return acceptedRanges();
    if (key == "range") return format::kFpsRanges[format::kFpsRangeCount - 1].name;
    if (key == "bytes") return std::to_string(format::kStoredNameBytes);
    if (key == "long-name") return tooLongName();
    if (key == "path") return format::kVendorPath;
    *known = false;
    return "";
}

// A paragraph of the table: its code spans as quotes for plain text, or
// kept as code spans with everything else escaped for Markdown.
std::string paragraphText(const std::string& text, bool markdown) {
    std::string out;
    bool code = false;
    for (char c : text) {
        if (c == '`') {
            code = !code;
            out += markdown ? '`' : '\'';
            continue;
        }
        // Markdown shows a backslash inside a code span as it is, so only text outside one is
        // escaped: a_b becomes a\_b, but `a_b` stays.
        if (markdown && !code && strchr("\\*_[]<>&|~#", c) != nullptr) out += '\\';
        out += c;
    }
    return out;
}

// Words into lines of at most kColumns characters; a longer word stands on
// a line of its own.
std::string wrapped(const std::string& text) {
    std::string out;
    size_t column = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        start = end + 1;
        // Runs of spaces give empty words; skipping them leaves one space between words.
        if (word.empty()) continue;
        // Width is counted in code points, not bytes, so a word with accented letters is not moved
        // down early. At column 70 a word of 7 still fits (70 + 1 + 7 = 78), while one of 8 starts
        // a new line.
        size_t width = codePoints(word).size();
        if (column > 0 && column + 1 + width > kColumns) {
            out += '\n';
            column = 0;
        } else if (column > 0) {
            out += ' ';
            column++;
        }
        out += word;
        column += width;
    }
    return out;
}

std::string indented(const std::string& block) {
    std::string out;
    size_t start = 0;
    while (start < block.size()) {
        size_t end = block.find('\n', start);
        if (end == std::string::npos) end = block.size();
        std::string line = block.substr(start, end - start);
        // An empty line gets no indent, which would be trailing space, and the last line ends in
        // '\n' whether or not the block did.
        out += (line.empty() ? "" : "    " + line) + "\n";
        start = end + 1;
    }
    return out;
}

// The three paragraphs, the example and the mended one, in either form.
std::string renderedHelp(DiagId id, bool markdown) {
    const DiagHelp& help = helpOf(id);
    const struct {
        const char* heading;
        const char* text;
    } kParagraphs[] = {{"What it means.", help.meaning},
                       {"Why it matters for camera code.", help.why},
                       {"How to mend it.", help.mend}};
    std::string out;
    for (const auto& paragraph : kParagraphs) {
        // Names are filled in before the escaping, so that a '_' within a value is escaped too
        // when it stands outside a code span.
        std::string body = paragraphText(withFormatNames(paragraph.text), markdown);
        if (!out.empty()) out += "\n";
        // The heading is wrapped together with its body, so that the width of the first line
        // counts it.
        out += markdown ? "**" + std::string(paragraph.heading) + "** " + body + "\n"
                        : wrapped(std::string(paragraph.heading) + " " + body) + "\n";
    }
    // Appends to out, so the order of the calls is the order in the help. An empty text drops its
    // heading as well.
    auto block = [&](const std::string& heading, const char* text) {
        if (text[0] == '\0') return;
        std::string content = withFormatNames(text);
        // The closing fence has to start a line of its own.
        if (content.back() != '\n') content += '\n';
        out += "\n" + (markdown ? heading : wrapped(heading)) + "\n\n";
        out += markdown ? "```\n" + content + "```\n" : indented(content);
    };
    std::string lookup = withFormatNames(help.lookup);
    std::string example = "Example:";
    if (!lookup.empty()) {
        // The opening "**" is added at the call of block, so each Markdown branch closes it here:
        // right after "Example" when a lookup follows, which keeps the code span out of the bold,
        // else after the colon.
        example = markdown ? "Example** (with `--lookup '" + lookup + "'`):"
                           : "Example (with --lookup '" + lookup + "'):";
    } else if (markdown) {
        example += "**";
    }
    block(markdown ? "**" + example : example, help.example);
    block(markdown ? "**Mended:**" : "Mended:", help.mended);
    return out;
}

// An ID as a line ends in it, "[-Werror,-Wsize-list]" too, is taken.
std::string normalName(std::string name) {
    // This prefix has to go first: "-Werror,-Wsize_list" becomes "-Wsize_list", then "size_list",
    // then "size-list". Taking "-W" off first would leave "error,-Wsize_list".
    if (name.rfind("-Werror,", 0) == 0) name = name.substr(strlen("-Werror,"));
    if (name.rfind("-W", 0) == 0) name = name.substr(2);
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

}  // namespace

std::string helpText(DiagId id) {
    return renderedHelp(id, false);
}

std::string helpMarkdown(DiagId id) {
    return renderedHelp(id, true);
}

std::string explanationOf(DiagId id) {
    const DiagInfo& info = infoOf(id);
    // A warning named size-list gets "size-list (LEVEL, -Wsize-list; the device test does not fail
    // on it)", with the level's word for LEVEL. Errors get the verdict without the -W name, and a
    // note gets neither.
    std::string title = flagOf(id) + " (" + wordsOf(info.level).text;
    if (info.level == Level::kWarning) title += ", -W" + flagOf(id);
    if (info.level != Level::kNote) {
        const bool fails = info.level == Level::kError || info.level == Level::kFatal;
        title += fails ? "; the device test fails on it" : "; the device test does not fail on it";
    }
    return title + ")\n" + wrapped(info.summary) + "\n\n" + helpText(id);
}

std::optional<DiagId> diagnosticAsked(const std::string& asked) {
    return diagnosticNamed(normalName(asked));
}

std::vector<DiagId> diagnosticsLike(const std::string& asked) {
    const std::string name = normalName(asked);
    // Filled in the order of allDiagnostics(), so that an index into one is an index into the
    // other; sorting or filtering names alone would return the wrong IDs.
    std::vector<std::string> names;
    for (DiagId id : allDiagnostics()) names.push_back(flagOf(id));
    std::vector<DiagId> like;
    for (size_t i : nearestNames(name, names)) like.push_back(allDiagnostics()[i]);
    // The substring search is only a fallback for when nothing is near. It needs three bytes,
    // since an empty name would match every diagnostic and one or two letters could match many.
    if (!like.empty() || name.size() < 3) return like;
    for (size_t i = 0; i < names.size(); i++) {
        if (names[i].find(name) != std::string::npos) like.push_back(allDiagnostics()[i]);
    }
    return like;
}

std::string withFormatNames(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        size_t close = text[i] == '{' ? text.find('}', i) : std::string::npos;
        bool known = false;
        std::string value = close == std::string::npos
                                    ? ""
                                    : placeholderValue(text.substr(i + 1, close - i - 1), &known);
        // Only the '{' is copied for an unknown key, and the scan goes on right after it. So in
        // "{x {fps}}" the key "x {fps" is unknown, but the inner {fps} is still replaced.
        if (!known) {
            out += text[i];
            continue;
        }
        out += value;
        // The loop then steps past the '}', so a value is never searched for placeholders itself.
        i = close;
    }
    return out;
}

}  // namespace vesk
