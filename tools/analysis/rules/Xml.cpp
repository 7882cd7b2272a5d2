// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Malformed XML: Expat's reason, moved to where the fault stands when the
// bytes show it, with a note on how to mend it.
#include <string.h>

#include <algorithm>
#include <utility>
#include <vector>

#include <expat.h>

#include "names/Characters.h"
#include "names/Utf8.h"
#include "rules/Rules.h"
#include "rules/XmlSites.h"

namespace vesk {

namespace {

// The length of a well-formed reference starting at '&' at i ("&amp;",
// "&#160;", "&#xA0;", "&name;"), or 0.
size_t referenceLength(const std::string& bytes, size_t i) {
    size_t k = i + 1;
    if (k < bytes.size() && bytes[k] == '#') k++;
    size_t nameStart = k;
    while (k < bytes.size() && isNameByte(bytes[k])) k++;
    return k > nameStart && k < bytes.size() && bytes[k] == ';' ? k + 1 - i : 0;
}

bool isPredefined(const std::string& name) {
    for (const char* entity : {"amp", "lt", "gt", "quot", "apos"}) {
        if (name == entity) return true;
    }
    return false;
}

// Where the construct that holds the error begins. Expat took everything
// before scan.closedBefore whole, so no comment, tag or value there is the
// fault; text holds no '<', so the first '<' from there starts the markup
// at the error, and without one the error stands in text.
size_t openConstructStart(const ProfileScan& scan, size_t errorOffset) {
    const std::string& bytes = scan.bytes();
    const size_t end = std::min(errorOffset + 1, bytes.size());
    const size_t from = std::min(scan.closedBefore, end);
    const void* markup = memchr(bytes.data() + from, '<', end - from);
    return markup == nullptr ? from
                             : static_cast<size_t>(static_cast<const char*>(markup) - bytes.data());
}

}  // namespace

bool tagValues(const std::string& bytes, size_t start, size_t limit, std::vector<TagValue>* values,
               size_t* end) {
    limit = std::min(limit, bytes.size());
    if (end != nullptr) *end = limit;
    if (start + 1 >= limit || bytes[start] != '<' || !isNameByte(bytes[start + 1]) ||
        bytes[start + 1] == '-' || bytes[start + 1] == '.') {
        return false;
    }
    size_t i = start + 1;
    while (i < limit && isNameByte(bytes[i])) i++;
    size_t nameBegin = kNoOffset, nameEnd = kNoOffset;
    for (; i < limit; i++) {
        const char c = bytes[i];
        if (c == '>') {
            if (end != nullptr) *end = i;
            return true;
        }
        if (c == '"' || c == '\'') {
            TagValue value;
            value.nameBegin = nameBegin;
            value.nameEnd = nameEnd;
            value.open = i;
            const void* close = memchr(bytes.data() + i + 1, c, limit - i - 1);
            if (close != nullptr) {
                value.close = static_cast<size_t>(static_cast<const char*>(close) - bytes.data());
            }
            values->push_back(value);
            if (close == nullptr) return true;
            i = value.close;
            nameBegin = nameEnd = kNoOffset;
        } else if (isNameByte(c) && !isNameByte(bytes[i - 1])) {
            nameBegin = i;
            while (i + 1 < limit && isNameByte(bytes[i + 1])) i++;
            nameEnd = i + 1;
        }
    }
    return true;
}

namespace {

// Whether offset stands in the start tag at start, after its name and
// outside any quoted value: between its attributes.
bool betweenAttributes(const std::string& bytes, size_t start, size_t offset) {
    std::vector<TagValue> values;
    size_t end = 0;
    if (!tagValues(bytes, start, offset, &values, &end) || end != std::min(offset, bytes.size())) {
        return false;
    }
    size_t i = start + 1;
    while (i < offset && isNameByte(bytes[i])) i++;
    return i < offset && (values.empty() || values.back().close != kNoOffset);
}

// The quotes a word processor, a wiki page or an input method puts around
// a text, none of which XML takes for one.
const uint32_t kNotQuotes[] = {0x201C, 0x201D, 0x201E, 0x201F, 0x2018, 0x2019, 0x201A,
                               0x201B, 0x00AB, 0x00BB, 0x2033, 0x2032, 0xFF02, 0xFF07};

// The length of such a quote at bytes[i], or 0.
size_t notAQuoteAt(const SourceBuffer& source, size_t i) {
    uint32_t point = 0;
    size_t length = source.characterAt(i, source.size(), &point);
    for (uint32_t quote : kNotQuotes) {
        if (point == quote) return length;
    }
    return 0;
}

// A value that runs on from here: where its closing quote stands if it
// was typed as another quote, as in "15,15”; else kNoOffset.
size_t typedClosingQuote(const SourceBuffer& source, size_t from, size_t end, size_t* length) {
    const std::string& bytes = source.bytes();
    for (size_t i = from; i < end && bytes[i] != '\n' && bytes[i] != '\r'; i++) {
        *length = notAQuoteAt(source, i);
        if (*length != 0 && endsAValue(bytes, i + *length)) return i;
    }
    return kNoOffset;
}

// A value quoted with a character XML does not take for a quote: the
// error stands where its quote must. The other quote of the pair, curly or
// straight, on the same line and before anything that would end the tag,
// makes the fix plain.
bool quoteNotTaken(const ProfileScan& scan, const ErrorSite& site, size_t length, uint32_t point,
                   Diagnostic* error) {
    const std::string& bytes = scan.bytes();
    const size_t start = site.open;
    const size_t offset = site.offset;
    if (!betweenAttributes(bytes, start, offset)) return false;
    size_t before = offset;
    while (before > start && isBlank(bytes[before - 1])) before--;
    if (before == start || bytes[before - 1] != '=') return false;
    Diagnostic note = diagnosticAt<DiagId::note_not_a_quote>(error->at, length, point);
    Fix fix = Fix::safe({}).shownWithNote(error->notes.size());
    for (size_t i = offset + length; i < bytes.size(); i++) {
        const char c = bytes[i];
        if (c == '<' || c == '>' || c == '=' || c == '\'' || c == '\n' || c == '\r') break;
        const size_t closing = c == '"' ? 1 : notAQuoteAt(scan.source, i);
        if (closing == 0) continue;
        if (!endsAValue(bytes, i + closing)) break;
        fix.edits.push_back(FixIt::replacement(offset, offset + length, "\""));
        if (c != '"') fix.edits.push_back(FixIt::replacement(i, i + closing, "\""));
        break;
    }
    if (!fix.edits.empty()) error->fixes.push_back(std::move(fix));
    error->notes.push_back(std::move(note));
    return true;
}

// A value whose closing quote is missing runs on: to a '<', which no value
// may hold, or to the end of the file; or it takes in the next attribute's
// name and '=' and ends at that one's opening quote, and the error comes
// right after it, at whatever that one holds: a digit, or its closing quote
// when it is empty (name="com.a size="" ...), which is no less the fault.
bool valueLeftOpen(const ProfileScan& scan, const ErrorSite& site, Diagnostic* error) {
    const std::string& bytes = scan.bytes();
    const size_t start = site.open;
    const size_t errorOffset = site.offset;
    std::vector<TagValue> values;
    if (!tagValues(bytes, start, errorOffset, &values) || values.empty()) return false;
    const TagValue& value = values.back();
    size_t end = errorOffset;
    // Where the value most likely meant to end: before the blank that
    // precedes the name it took in.
    size_t closeAt = kNoOffset;
    if (value.close == kNoOffset) {
        if (errorOffset < bytes.size() && bytes[errorOffset] != '<') return false;
        // A '<' in a value that its quote closes further on is no quote
        // left out.
        if (errorOffset < bytes.size() && lessThanInValue(scan, site, value, error)) return true;
    } else {
        if (value.close + 1 != errorOffset || errorOffset >= bytes.size()) return false;
        // "...maps\n    supportedPreviewSizes=" before the quote.
        size_t i = value.close;
        while (i > value.open + 1 && isBlank(bytes[i - 1])) i--;
        if (i == value.open + 1 || bytes[i - 1] != '=') return false;
        i--;
        while (i > value.open + 1 && isBlank(bytes[i - 1])) i--;
        const size_t nameEnd = i;
        while (i > value.open + 1 && isNameByte(bytes[i - 1])) i--;
        if (i == nameEnd || i == value.open + 1 || !isBlank(bytes[i - 1])) return false;
        end = i;
        while (i > value.open + 1 && isBlank(bytes[i - 1])) i--;
        closeAt = i;
    }
    if (value.nameBegin == kNoOffset) return false;
    const std::string name = bytes.substr(value.nameBegin, value.nameEnd - value.nameBegin);
    size_t length = 0;
    size_t typed = typedClosingQuote(scan.source, value.open + 1, end, &length);
    if (typed != kNoOffset) {
        error->fixes.push_back(Fix::safe({FixIt::replacement(typed, typed + length,
                                                             std::string(1, bytes[value.open]))})
                                       .shownWithNote(error->notes.size()));
    } else if (closeAt != kNoOffset) {
        // A guess: the value may have been meant to hold a blank and more.
        error->fixes.push_back(
                Fix::unsafe({FixIt::insertion(closeAt, std::string(1, bytes[value.open]))})
                        .shownWithNote(error->notes.size()));
    }
    error->notes.push_back(
            diagnosticAt<DiagId::note_unclosed_value>(scan.locate(value.open), 1, name));
    return true;
}

// A comment whose "-->" is missing runs on until a "--" further on, the
// next comment's "<!--" or the end of the file.
Diagnostic commentLeftOpen(const ProfileScan& scan, size_t start) {
    return diagnosticAt<DiagId::note_unclosed_comment>(scan.locate(start), 4);
}

bool isDeclared(const ProfileScan& scan, const std::string& name) {
    return isPredefined(name) ||
           std::find(scan.declaredEntities.begin(), scan.declaredEntities.end(), name) !=
                   scan.declaredEntities.end();
}

// A reference to an entity nothing declares: Expat names the start tag
// that holds it, or the reference itself in text.
bool undefinedEntity(const ProfileScan& scan, size_t from, Diagnostic* error) {
    const std::string& bytes = scan.bytes();
    size_t end = std::min(from + 1, bytes.size());
    if (from < bytes.size() && bytes[from] == '<') {
        // To the tag's end: a reference in a later element is not this one.
        std::vector<TagValue> values;
        if (!tagValues(bytes, from, from + kLookAhead, &values, &end)) return false;
    }
    for (size_t i = from; i < end; i++) {
        if (bytes[i] != '&') continue;
        size_t length = referenceLength(bytes, i);
        if (length == 0 || bytes[i + 1] == '#') continue;
        std::string name = bytes.substr(i + 1, length - 2);
        if (isDeclared(scan, name)) continue;
        moveTo(scan, i, error, length);
        error->notes.push_back(
                diagnosticAt<DiagId::note_undefined_entity>(error->at, length, name));
        return true;
    }
    return false;
}

// A '&' that starts no reference, in the tag or text that holds the error:
// Expat only sees it go wrong further on. In a comment, a processing
// instruction or a declaration a '&' is no fault.
bool rawAmpersand(const ProfileScan& scan, const ErrorSite& site, Diagnostic* error) {
    const std::string& bytes = scan.bytes();
    const size_t start = site.open;
    const size_t errorOffset = site.offset;
    if (bytes.compare(start, 2, "<!") == 0 || bytes.compare(start, 2, "<?") == 0) return false;
    size_t end = std::min(errorOffset + 1, bytes.size());
    for (size_t i = start; i < end; i++) {
        if (bytes[i] != '&' || referenceLength(bytes, i) != 0) continue;
        moveTo(scan, i, error, 1);
        Diagnostic note = diagnosticAt<DiagId::note_raw_ampersand>(error->at, 1);
        error->notes.push_back(note);
        return true;
    }
    return false;
}

// "--" inside the comment that holds the error; Expat names the character
// after it. When the "--" opens the next comment, this one's "-->" is what
// is missing.
bool doubleHyphen(const ProfileScan& scan, const ErrorSite& site, Diagnostic* error) {
    const std::string& bytes = scan.bytes();
    const size_t start = site.open;
    const size_t errorOffset = site.offset;
    if (bytes.compare(start, 4, "<!--") != 0) return false;
    size_t hyphens = bytes.find("--", start + 4);
    if (hyphens == std::string::npos || hyphens + 2 > errorOffset ||
        bytes.compare(hyphens, 3, "-->") == 0) {
        return false;
    }
    moveTo(scan, hyphens, error, 2);
    error->notes.push_back(diagnosticAt<DiagId::note_double_hyphen>(error->at, 2));
    if (bytes.compare(hyphens - 2, 4, "<!--") == 0) {
        error->notes.push_back(commentLeftOpen(scan, start));
    }
    return true;
}

// A character that may not stand where it does: a byte that is no UTF-8,
// a control character, a quote XML does not take where a value's quote
// must stand, or another character between a tag's attributes.
bool invalidCharacter(const ProfileScan& scan, const ErrorSite& site, Diagnostic* error) {
    const std::string& bytes = scan.bytes();
    const size_t start = site.open;
    const size_t errorOffset = site.offset;
    if (errorOffset >= bytes.size()) return false;
    unsigned char c = static_cast<unsigned char>(bytes[errorOffset]);
    if (c >= 0x20 && c < 0x80) return false;
    uint32_t point = 0;
    size_t length = scan.source.characterAt(errorOffset, bytes.size(), &point);
    error->length = length;
    if (point == kNotACharacter) {
        error->notes.push_back(diagnosticAt<DiagId::note_not_utf8>(error->at, length, c));
    } else if (point < 0x20) {
        error->notes.push_back(
                diagnosticAt<DiagId::note_forbidden_character>(error->at, length, point));
    } else if (notAQuoteAt(scan.source, errorOffset) != 0 &&
               quoteNotTaken(scan, site, length, point, error)) {
        return true;
    } else if (betweenAttributes(bytes, start, errorOffset)) {
        error->notes.push_back(
                diagnosticAt<DiagId::note_invalid_character>(error->at, length, point));
    } else {
        error->length = 0;
        return false;
    }
    return true;
}

// The encoding the declaration names. Expat stops before it reports an
// encoding it cannot read, so the declaration is read here, zero bytes of
// UTF-16 set aside.
std::string declaredEncodingOf(const ProfileScan& scan) {
    if (!scan.declaredEncoding.empty()) return scan.declaredEncoding;
    std::string head;
    for (size_t i = 0; i < scan.bytes().size() && i < 512; i++) {
        if (scan.bytes()[i] != '\0') head += scan.bytes()[i];
    }
    // Only a byte-order mark may stand before the declaration.
    size_t declaration = head.find("<?xml");
    if (declaration == std::string::npos || declaration > 3) return "";
    size_t end = head.find("?>", declaration);
    size_t at = head.find("encoding", declaration);
    if (at == std::string::npos || at > end) return "";
    size_t quote = head.find_first_of("\"'", at);
    if (quote == std::string::npos) return "";
    size_t close = head.find(head[quote], quote + 1);
    if (close == std::string::npos || close > end) return "";
    return head.substr(quote + 1, close - quote - 1);
}

}  // namespace

Diagnostic malformedXmlOf(const ProfileScan& scan) {
    Diagnostic error = diagnosticAt<DiagId::malformed_xml>(scan.errorAt, 0, scan.error);
    const size_t offset = scan.errorAt.offset;
    const bool bytesTell = scan.source.placeable() && offset != kNoOffset;
    const ErrorSite site{offset, bytesTell ? openConstructStart(scan, offset) : 0};
    switch (static_cast<XML_Error>(scan.errorCode)) {
        case XML_ERROR_UNDEFINED_ENTITY:
            if (bytesTell) (void)undefinedEntity(scan, offset, &error);
            break;
        case XML_ERROR_INVALID_TOKEN:
        case XML_ERROR_SYNTAX:
            if (!bytesTell) break;
            if (conflictMarker(scan, site, &error) || markdownFence(scan, site, &error) ||
                upperCaseDeclaration(scan, site, &error) || doubleHyphen(scan, site, &error) ||
                rawAmpersand(scan, site, &error) || valueLeftOpen(scan, site, &error) ||
                escapedQuote(scan, site, &error) || unquotedValue(scan, site, &error)) {
                break;
            }
            if (byteOrderMarkAt(scan.bytes(), offset) == ByteOrderMark::kUtf8) {
                strayByteOrderMark(scan, offset, &error);
                break;
            }
            (void)invalidCharacter(scan, site, &error);
            break;
        case XML_ERROR_MISPLACED_XML_PI:
            declarationNotFirst(scan, bytesTell ? offset : kNoOffset, &error);
            break;
        case XML_ERROR_INCORRECT_ENCODING:
            if (scan.utf16) {
                error.notes.push_back(diagnosticAt<DiagId::note_utf16_file>(
                        error.at, 0, declaredEncodingOf(scan)));
            }
            break;
        case XML_ERROR_UNKNOWN_ENCODING: {
            const std::string declared = declaredEncodingOf(scan);
            if (misspeltEncoding(scan, declared, &error)) break;
            error.notes.push_back(
                    diagnosticAt<DiagId::note_unknown_encoding>(error.at, 0, declared));
            break;
        }
        case XML_ERROR_UNCLOSED_TOKEN:
            // What is left open at the end is the token itself: a comment,
            // or a tag whose value runs to the end.
            if (bytesTell && scan.bytes().compare(site.open, 4, "<!--") == 0) {
                error.notes.push_back(commentLeftOpen(scan, site.open));
                break;
            }
            if (bytesTell && valueLeftOpen(scan, {scan.bytes().size(), site.open}, &error)) break;
            [[fallthrough]];
        case XML_ERROR_TAG_MISMATCH:
        case XML_ERROR_NO_ELEMENTS:
            // The element to close is the innermost one still open.
            if (!scan.openAtError.empty()) {
                const OpenElement& open = scan.openAtError.back();
                error.notes.push_back(
                        diagnosticAt<DiagId::note_unclosed_element>(open.at, 0, open.name));
            }
            break;
        default:
            break;
    }
    return error;
}

}  // namespace vesk
