// Malformed XML: Expat's reason, moved to where the fault stands when the
// bytes show it, with a note on how to mend it.
#include <string.h>

#include <expat.h>

#include "names/Characters.h"
#include "names/Utf8.h"
#include "rules/Rules.h"

namespace vesk {

namespace {

bool isNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ':' || (c & 0x80) != 0;
}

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

// Where the markup or the text that holds the error begins: just after the
// last '>' or at the last '<' before it.
size_t constructStart(const std::string& bytes, size_t errorOffset) {
    size_t end = std::min(errorOffset, bytes.size());
    for (size_t i = end; i > 0; i--) {
        if (bytes[i - 1] == '<') return i - 1;
        if (bytes[i - 1] == '>') return i;
    }
    return 0;
}

void moveTo(const ProfileScan& scan, size_t offset, Diagnostic* error, size_t length) {
    error->at = scan.locate(offset);
    error->length = length;
}

// A reference to an entity XML does not define: Expat names the start tag
// that holds it, or the reference itself in text.
bool undefinedEntity(const ProfileScan& scan, size_t from, Diagnostic* error) {
    const std::string& bytes = scan.bytes();
    for (size_t i = from; i < bytes.size() && i < from + kLookAhead; i++) {
        if (bytes[i] != '&') continue;
        size_t length = referenceLength(bytes, i);
        if (length == 0 || bytes[i + 1] == '#') continue;
        std::string name = bytes.substr(i + 1, length - 2);
        if (isPredefined(name)) continue;
        moveTo(scan, i, error, length);
        error->notes.push_back(
                diagnosticAt<DiagId::note_undefined_entity>(error->at, length, name));
        return true;
    }
    return false;
}

// A '&' that starts no reference, in the tag or text before the error:
// Expat only sees it go wrong further on.
bool rawAmpersand(const ProfileScan& scan, size_t errorOffset, Diagnostic* error) {
    const std::string& bytes = scan.bytes();
    size_t end = std::min(errorOffset + 1, bytes.size());
    for (size_t i = constructStart(bytes, errorOffset); i < end; i++) {
        if (bytes[i] != '&' || referenceLength(bytes, i) != 0) continue;
        moveTo(scan, i, error, 1);
        error->notes.push_back(diagnosticAt<DiagId::note_raw_ampersand>(error->at, 1));
        return true;
    }
    return false;
}

// "--" inside a comment; Expat names the character after it.
bool doubleHyphen(const ProfileScan& scan, size_t errorOffset, Diagnostic* error) {
    const std::string& bytes = scan.bytes();
    size_t open = bytes.rfind("<!--", errorOffset);
    if (open == std::string::npos) return false;
    size_t hyphens = bytes.find("--", open + 4);
    if (hyphens == std::string::npos || hyphens > errorOffset) return false;
    moveTo(scan, hyphens, error, 2);
    error->notes.push_back(diagnosticAt<DiagId::note_double_hyphen>(error->at, 2));
    return true;
}

// Whether offset stands in a start tag, after its name and outside any
// quoted value: between its attributes.
bool betweenAttributes(const std::string& bytes, size_t offset) {
    size_t start = constructStart(bytes, offset);
    if (start >= offset || bytes[start] != '<' || start + 1 >= bytes.size() ||
        !isNameByte(bytes[start + 1]) || bytes[start + 1] == '-' || bytes[start + 1] == '.') {
        return false;
    }
    size_t i = start + 1;
    while (i < offset && isNameByte(bytes[i])) i++;
    if (i >= offset) return false;
    char quote = '\0';
    for (; i < offset; i++) {
        if (quote == '\0' && (bytes[i] == '"' || bytes[i] == '\'')) {
            quote = bytes[i];
        } else if (bytes[i] == quote) {
            quote = '\0';
        }
    }
    return quote == '\0';
}

// A character that may not stand where it does: a byte that is no UTF-8,
// a control character, or another character between a tag's attributes.
bool invalidCharacter(const ProfileScan& scan, size_t errorOffset, Diagnostic* error) {
    const std::string& bytes = scan.bytes();
    if (errorOffset >= bytes.size()) return false;
    unsigned char c = static_cast<unsigned char>(bytes[errorOffset]);
    if (c >= 0x20 && c < 0x80) return false;
    uint32_t point = 0;
    size_t length = decodeUtf8(bytes, errorOffset, bytes.size(), &point);
    error->length = length;
    if (point == kNotACharacter) {
        error->notes.push_back(diagnosticAt<DiagId::note_not_utf8>(error->at, length, c));
    } else if (point < 0x20) {
        error->notes.push_back(
                diagnosticAt<DiagId::note_forbidden_character>(error->at, length, point));
    } else if (betweenAttributes(bytes, errorOffset)) {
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
    const bool bytesTell = scan.readable() && offset != kNoOffset;
    switch (static_cast<XML_Error>(scan.errorCode)) {
        case XML_ERROR_UNDEFINED_ENTITY:
            if (bytesTell) (void)undefinedEntity(scan, offset, &error);
            break;
        case XML_ERROR_INVALID_TOKEN:
        case XML_ERROR_SYNTAX:
            if (!bytesTell) break;
            if (doubleHyphen(scan, offset, &error) || rawAmpersand(scan, offset, &error)) break;
            if (byteOrderMarkAt(scan.bytes(), offset) == ByteOrderMark::kUtf8) {
                const bool declarationFollows = scan.bytes().compare(offset + 3, 5, "<?xml") == 0;
                error.length = 3;
                error.notes.push_back(
                        declarationFollows
                                ? diagnosticAt<DiagId::note_declaration_not_first>(error.at, 3)
                                : diagnosticAt<DiagId::note_stray_byte_order_mark>(error.at, 3));
                break;
            }
            (void)invalidCharacter(scan, offset, &error);
            break;
        case XML_ERROR_MISPLACED_XML_PI:
            error.notes.push_back(diagnosticAt<DiagId::note_declaration_not_first>(error.at, 0));
            break;
        case XML_ERROR_INCORRECT_ENCODING:
            if (scan.utf16) {
                error.notes.push_back(diagnosticAt<DiagId::note_utf16_file>(
                        error.at, 0, declaredEncodingOf(scan)));
            }
            break;
        case XML_ERROR_UNKNOWN_ENCODING:
            error.notes.push_back(diagnosticAt<DiagId::note_unknown_encoding>(
                    error.at, 0, declaredEncodingOf(scan)));
            break;
        case XML_ERROR_TAG_MISMATCH:
        case XML_ERROR_NO_ELEMENTS:
        case XML_ERROR_UNCLOSED_TOKEN:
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
