// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

// Malformed XML as people make it, by a merge, a paste or a habit from
// another format, which Expat only sees as an invalid token: moved to
// the mistake, with a note that names it.
#include <string.h>
#include <strings.h>

#include <algorithm>
#include <cstddef>
#include <utility>

#include "names/NearNames.h"
#include "names/Utf8.h"
#include "rules/XmlSites.h"

namespace vesk {

namespace {

bool endsLine(const std::string& bytes, size_t i) {
    return i >= bytes.size() || bytes[i] == '\n' || bytes[i] == '\r';
}

}  // namespace

bool conflictMarker(const ProfileScan& scan, const ErrorSite& site, Diagnostic* error) {
    const std::string& bytes = scan.bytes();
    const size_t line = scan.source.lineStart(site.offset);
    // Only the first marker is markup to Expat: "=======" and ">>>>>>>"
    // are text wherever they stand.
    // Nothing Expat took whole stands on the line before the marker.
    if (line < scan.closedBefore || bytes.compare(line, 7, "<<<<<<<") != 0 ||
        site.offset > line + 7 || !(endsLine(bytes, line + 7) || isBlank(bytes[line + 7]))) {
        return false;
    }
    moveTo(scan, line, error, 7);
    error->notes.push_back(diagnosticAt<DiagId::note_conflict_marker>(error->at, 7));
    return true;
}

bool escapedQuote(const ProfileScan& scan, const ErrorSite& site, Diagnostic* error) {
    const std::string& bytes = scan.bytes();
    const size_t offset = site.offset;
    if (offset + 1 >= bytes.size() || bytes[offset] != '\\' ||
        (bytes[offset + 1] != '"' && bytes[offset + 1] != '\'') ||
        bytes.compare(site.open, 1, "<") != 0) {
        return false;
    }
    moveTo(scan, offset, error, 1);
    // Every backslash before a quote in the tag goes, up to its end.
    std::vector<FixIt> edits;
    for (size_t i = site.open; i + 1 < bytes.size() && bytes[i] != '>'; i++) {
        if (bytes[i] == '\\' && (bytes[i + 1] == '"' || bytes[i + 1] == '\'')) {
            edits.push_back(FixIt::deletion(i, i + 1));
        }
    }
    error->fixes.push_back(Fix::safe(std::move(edits)).shownWithNote(error->notes.size()));
    error->notes.push_back(diagnosticAt<DiagId::note_escaped_quote>(error->at, 1));
    return true;
}

bool markdownFence(const ProfileScan& scan, const ErrorSite& site, Diagnostic* error) {
    const std::string& bytes = scan.bytes();
    const size_t line = scan.source.lineStart(site.offset);
    // Only outside the document is a fence an error, and there Expat
    // stops at its first backquote; inside, it is text.
    if (site.offset != line || line < scan.closedBefore || bytes.compare(line, 3, "```") != 0) {
        return false;
    }
    size_t end = line + 3;
    while (!endsLine(bytes, end)) end++;
    moveTo(scan, line, error, end - line);
    // The line goes with its line break, as an editor deletes a line.
    if (end < bytes.size() && bytes[end] == '\r') end++;
    if (end < bytes.size() && bytes[end] == '\n') end++;
    error->fixes.push_back(
            Fix::safe({FixIt::deletion(line, end)}).shownWithNote(error->notes.size()));
    error->notes.push_back(diagnosticAt<DiagId::note_markdown_fence>(error->at, error->length));
    return true;
}

bool unquotedValue(const ProfileScan& scan, const ErrorSite& site, Diagnostic* error) {
    const std::string& bytes = scan.bytes();
    const size_t offset = site.offset;
    if (offset >= bytes.size()) return false;
    const char first = bytes[offset];
    if (first <= ' ' || first >= 0x7f || first == '"' || first == '\'' || first == '<' ||
        first == '>' || first == '/' || first == '=') {
        return false;
    }
    // After an attribute's name and its '=', in a start tag whose values
    // so far are closed.
    std::vector<TagValue> values;
    size_t end = 0;
    if (!tagValues(bytes, site.open, offset, &values, &end) || end != offset ||
        (!values.empty() && values.back().close == kNoOffset)) {
        return false;
    }
    size_t i = offset;
    while (i > site.open && isBlank(bytes[i - 1])) i--;
    if (i == site.open || bytes[i - 1] != '=') return false;
    i--;
    while (i > site.open && isBlank(bytes[i - 1])) i--;
    const size_t nameEnd = i;
    while (i > site.open && isNameByte(bytes[i - 1])) i--;
    if (i == nameEnd || !isBlank(bytes[i - 1])) return false;
    const std::string name = bytes.substr(i, nameEnd - i);

    moveTo(scan, offset, error, 1);
    // The value runs to a blank or the tag's end; a quote, a '<' or a '='
    // in it leaves what was meant unclear.
    size_t valueEnd = offset;
    while (valueEnd < bytes.size() && !isBlank(bytes[valueEnd]) && bytes[valueEnd] != '>' &&
           bytes.compare(valueEnd, 2, "/>") != 0) {
        const char c = bytes[valueEnd];
        if (c == '"' || c == '\'' || c == '<' || c == '=') {
            valueEnd = kNoOffset;
            break;
        }
        valueEnd++;
    }
    if (valueEnd != kNoOffset && valueEnd < bytes.size()) {
        error->length = valueEnd - offset;
        error->fixes.push_back(
                Fix::safe({FixIt::insertion(offset, "\""), FixIt::insertion(valueEnd, "\"")})
                        .shownWithNote(error->notes.size()));
    }
    error->notes.push_back(diagnosticAt<DiagId::note_unquoted_value>(error->at, 0, name));
    error->notes.back().length = error->length;
    return true;
}

bool upperCaseDeclaration(const ProfileScan& scan, const ErrorSite& site, Diagnostic* error) {
    const std::string& bytes = scan.bytes();
    const size_t target = site.open + 2;
    if (bytes.compare(site.open, 2, "<?") != 0 || target + 3 >= bytes.size() ||
        bytes.compare(target, 3, "xml") == 0 ||
        strncasecmp(bytes.c_str() + target, "xml", 3) != 0 || !isBlank(bytes[target + 3])) {
        return false;
    }
    moveTo(scan, target, error, 3);
    error->fixes.push_back(Fix::safe({FixIt::replacement(target, target + 3, "xml")})
                                   .shownWithNote(error->notes.size()));
    error->notes.push_back(diagnosticAt<DiagId::note_upper_case_declaration>(error->at, 3));
    return true;
}

bool lessThanInValue(const ProfileScan& scan, const ErrorSite& site, const TagValue& value,
                     Diagnostic* error) {
    const std::string& bytes = scan.bytes();
    // The same quote further on the line, where a value may end, closes
    // it; a value left open runs on past the line's end instead.
    size_t close = value.open + 1;
    while (!endsLine(bytes, close) && bytes[close] != bytes[value.open]) close++;
    if (endsLine(bytes, close) || close < site.offset || !endsAValue(bytes, close + 1)) {
        return false;
    }
    // Every '<' of the tag's values that close as this one does goes at
    // once: Expat stops at the first, so each would cost a round of --fix.
    std::vector<TagValue> values;
    (void)tagValues(bytes, site.open, site.open + kLookAhead, &values);
    std::vector<FixIt> edits;
    for (const TagValue& other : values) {
        if (other.open < value.open || other.close == kNoOffset ||
            !endsAValue(bytes, other.close + 1)) {
            continue;
        }
        bool oneLine = true;
        for (size_t i = other.open + 1; i < other.close && oneLine; i++) {
            oneLine = bytes[i] != '\n' && bytes[i] != '\r';
        }
        if (!oneLine) break;
        for (size_t i = other.open + 1; i < other.close; i++) {
            if (bytes[i] == '<') edits.push_back(FixIt::replacement(i, i + 1, "&lt;"));
        }
    }
    error->length = 1;
    error->fixes.push_back(Fix::safe(std::move(edits)).shownWithNote(error->notes.size()));
    error->notes.push_back(diagnosticAt<DiagId::note_less_than_in_value>(error->at, 1));
    return true;
}

bool misspeltEncoding(const ProfileScan& scan, const std::string& declared, Diagnostic* error) {
    const char* meant = encodingMeant(declared);
    if (meant == nullptr) return false;
    // The name as it stands in the declaration, where the bytes are text.
    const std::string& bytes = scan.bytes();
    const size_t begin = scan.source.byteOrderMarkSize();
    const size_t end = bytes.find("?>", begin);
    const size_t at = bytes.find("encoding", begin);
    size_t quote = at == std::string::npos ? at : bytes.find_first_of("\"'", at);
    if (bytes.compare(begin, 5, "<?xml") != 0 || end == std::string::npos || quote >= end ||
        bytes.compare(quote + 1, declared.size(), declared) != 0 || !scan.readable()) {
        error->notes.push_back(
                diagnosticAt<DiagId::note_misspelt_encoding>(error->at, 0, declared, meant));
        return true;
    }
    const size_t name = quote + 1;
    moveTo(scan, name, error, declared.size());
    // The bytes are no UTF-16, so the name of UTF-16 would make another
    // error of this one.
    if (strcmp(meant, "UTF-16") != 0) {
        error->fixes.push_back(Fix::safe({FixIt::replacement(name, name + declared.size(), meant)})
                                       .shownWithNote(error->notes.size()));
    }
    error->notes.push_back(diagnosticAt<DiagId::note_misspelt_encoding>(error->at, declared.size(),
                                                                        declared, meant));
    return true;
}

// A declaration after nothing but blanks (and a byte-order mark): the
// blanks go.
void declarationNotFirst(const ProfileScan& scan, size_t offset, Diagnostic* error) {
    Diagnostic note = diagnosticAt<DiagId::note_declaration_not_first>(error->at, 0);
    const std::string& bytes = scan.bytes();
    const size_t begin = byteOrderMarkLength(byteOrderMarkAt(bytes, 0));
    if (offset != kNoOffset && scan.readable() && offset > begin && offset < bytes.size() &&
        bytes.compare(offset, 5, "<?xml") == 0 &&
        std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(begin),
                    bytes.begin() + static_cast<std::ptrdiff_t>(offset), isBlank)) {
        note.length = 5;
        error->fixes.push_back(
                Fix::safe({FixIt::deletion(begin, offset)}).shownWithNote(error->notes.size()));
    }
    error->notes.push_back(std::move(note));
}

// A byte-order mark where Expat takes none: stray, declaration after it or
// not (a mark typed twice, a comment before it), and it goes; only after
// nothing but blanks is it the start the declaration was meant to have, so
// that the blanks are the fault.
void strayByteOrderMark(const ProfileScan& scan, size_t offset, Diagnostic* error) {
    const std::string& bytes = scan.bytes();
    const bool afterBlanks = std::all_of(
            bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), isBlank);
    error->length = 3;
    if (afterBlanks && bytes.compare(offset + 3, 5, "<?xml") == 0) {
        error->notes.push_back(diagnosticAt<DiagId::note_declaration_not_first>(error->at, 3));
        return;
    }
    if (scan.readable()) {
        error->fixes.push_back(Fix::safe({FixIt::deletion(offset, offset + 3)})
                                       .shownWithNote(error->notes.size()));
    }
    error->notes.push_back(diagnosticAt<DiagId::note_stray_byte_order_mark>(error->at, 3));
}

}  // namespace vesk
