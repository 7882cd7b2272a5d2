#include "ProfileScan.h"

#include <errno.h>
#include <string.h>
#include <strings.h>

#include <algorithm>
#include <memory>
#include <utility>

#include <expat.h>

#include "SystemError.h"

namespace vesk {

namespace {

struct OpenElement {
    std::string name;
    Position at;
    bool nearlyNamed;  // kept in the scan as a near miss
};

struct ScanState {
    XML_Parser parser;
    ProfileScan* scan;
    // Attribute offsets are found in the tag's own bytes, which read as
    // ASCII only in a UTF-8 or ASCII document.
    bool bytesReadAsText = true;
    std::vector<OpenElement> open;
    // Where the open near misses stand in scan->elements, innermost last.
    std::vector<size_t> openNearMisses;
};

ScanState* stateOf(void* handlerArg) {
    return static_cast<ScanState*>(XML_GetUserData(static_cast<XML_Parser>(handlerArg)));
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Where each attribute name starts in the bytes of a start tag, "<Name a='1'
// b="2">": empty when the bytes are not that tag (another encoding).
std::vector<size_t> attributeOffsets(const char* tag, size_t size, const std::string& element) {
    std::vector<size_t> offsets;
    if (size < element.size() + 2 || tag[0] != '<' ||
        memcmp(tag + 1, element.data(), element.size()) != 0) {
        return offsets;
    }
    size_t i = 1 + element.size();
    for (;;) {
        while (i < size && isSpace(tag[i])) i++;
        if (i >= size || tag[i] == '/' || tag[i] == '>') return offsets;
        offsets.push_back(i);
        while (i < size && tag[i] != '=' && !isSpace(tag[i])) i++;
        while (i < size && (tag[i] == '=' || isSpace(tag[i]))) i++;
        if (i >= size || (tag[i] != '"' && tag[i] != '\'')) return {};
        const char* close = static_cast<const char*>(memchr(tag + i + 1, tag[i], size - i - 1));
        if (close == nullptr) return {};
        i = static_cast<size_t>(close - tag) + 1;
    }
}

// The position of bytes[length] when bytes[0] stands at start, counting line
// breaks and characters as Expat does: CR LF, CR and LF each end a line, and
// a UTF-8 sequence is one column.
Position advance(Position start, const char* bytes, size_t length) {
    Position at = start;
    for (size_t i = 0; i < length; i++) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < length && bytes[i + 1] == '\n') i++;
            at.line++;
            at.column = 1;
        } else if ((c & 0xC0) != 0x80) {
            at.column++;
        }
    }
    return at;
}

Position currentPosition(XML_Parser parser) {
    return {static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)),
            static_cast<unsigned long>(XML_GetCurrentColumnNumber(parser)) + 1};
}

void onXmlDecl(void* handlerArg, const XML_Char* /*version*/, const XML_Char* encoding,
               int /*standalone*/) {
    if (encoding != nullptr && strcasecmp(encoding, "UTF-8") != 0 &&
        strcasecmp(encoding, "US-ASCII") != 0) {
        stateOf(handlerArg)->bytesReadAsText = false;
    }
}

void onStartElement(void* handlerArg, const char* name, const char** atts) {
    XML_Parser parser = static_cast<XML_Parser>(handlerArg);
    ScanState* state = stateOf(handlerArg);
    ProfileScan* scan = state->scan;
    Position at = currentPosition(parser);
    if (!scan->hasRoot) {
        scan->hasRoot = true;
        scan->rootAt = at;
    }
    std::string elementName = name;
    bool profileElement = elementName == "Package" || elementName == "EvictedPackage";
    bool nearlyNamed = !profileElement && nearProfileElementName(elementName) != nullptr;
    state->open.push_back({elementName, at, nearlyNamed});
    if (!profileElement && !nearlyNamed) return;
    if (nearlyNamed) {
        state->openNearMisses.push_back(scan->elements.size());
    } else {
        // Every open near miss holds this element. The ones below a marked
        // one were marked with it, so the walk stops there.
        for (auto i = state->openNearMisses.rbegin(); i != state->openNearMisses.rend(); ++i) {
            ScannedElement& container = scan->elements[*i];
            if (container.holdsProfileElements) break;
            container.holdsProfileElements = true;
        }
    }

    // The tag's own bytes, when the parser still holds them (an element from
    // an entity has none), give each attribute its place.
    std::vector<size_t> offsets;
    const char* tag = nullptr;
    int offset = 0, size = 0;
    const char* context = XML_GetInputContext(parser, &offset, &size);
    int count = XML_GetCurrentByteCount(parser);
    if (state->bytesReadAsText && context != nullptr && count > 0 && offset + count <= size) {
        tag = context + offset;
        offsets = attributeOffsets(tag, static_cast<size_t>(count), elementName);
    }

    ScannedElement element{elementName, at, {}, false};
    const size_t specified = static_cast<size_t>(XML_GetSpecifiedAttributeCount(parser)) / 2;
    for (size_t i = 0; atts[2 * i] != nullptr; i++) {
        ScannedAttribute attribute{atts[2 * i], atts[2 * i + 1], at};
        if (i < specified && i < offsets.size() &&
            strncmp(tag + offsets[i], atts[2 * i], attribute.name.size()) == 0) {
            attribute.at = advance(at, tag, offsets[i]);
        }
        element.attributes.push_back(std::move(attribute));
    }
    scan->elements.push_back(std::move(element));
}

void onEndElement(void* handlerArg, const char* /*name*/) {
    ScanState* state = stateOf(handlerArg);
    if (state->open.empty()) return;
    if (state->open.back().nearlyNamed) state->openNearMisses.pop_back();
    state->open.pop_back();
}

// Optimal string alignment distance: edits, each one character inserted,
// removed, replaced, or two neighbours swapped.
size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); i++) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); j++) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); i++) {
        for (size_t j = 1; j <= b.size(); j++) {
            size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

std::string lowered(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Whether markup, which an element needs, follows the error: looked for in
// the rest of the chunk after it, then in one more chunk at most, so that an
// endless input still ends. Text after the error cannot hold one.
bool markupFollows(FILE* in, const char* rest, size_t restLength, bool isFinal) {
    if (memchr(rest, '<', restLength) != nullptr) return true;
    if (isFinal) return false;
    char ahead[512];
    size_t more = fread(ahead, 1, sizeof ahead, in);
    return memchr(ahead, '<', more) != nullptr;
}

}  // namespace

const ScannedAttribute* ScannedElement::attribute(const char* attributeName) const {
    for (const ScannedAttribute& candidate : attributes) {
        if (candidate.name == attributeName) return &candidate;
    }
    return nullptr;
}

const char* nearProfileElementName(const std::string& name) {
    static const char* const kNames[] = {"Package", "EvictedPackage"};
    std::string word = lowered(name);
    if (word.size() > 1 && word.back() == 's') word.pop_back();
    for (const char* target : kNames) {
        if (name == target) return nullptr;
        std::string wanted = lowered(target);
        // One slip in a short name, two in a long one: "Pakage", "EvictedPakcage".
        size_t allowed = wanted.size() >= 10 ? 2 : 1;
        size_t gap = word.size() > wanted.size() ? word.size() - wanted.size()
                                                 : wanted.size() - word.size();
        if (gap <= allowed && editDistance(word, wanted) <= allowed) return target;
    }
    return nullptr;
}

// The copy is optional and named at both callers, so in and copy stay apart.
bool scanProfileFile(FILE* in,  // NOLINT(bugprone-easily-swappable-parameters)
                     FILE* copy, ProfileScan* scan, std::string* error) {
    *scan = ProfileScan();
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr),
                                                                   XML_ParserFree);
    if (parser == nullptr) {
        *error = "cannot create an XML parser";
        return false;
    }
    ScanState state{parser.get(), scan, true, {}, {}};
    XML_SetUserData(parser.get(), &state);
    XML_UseParserAsHandlerArg(parser.get());
    XML_SetXmlDeclHandler(parser.get(), onXmlDecl);
    XML_SetElementHandler(parser.get(), onStartElement, onEndElement);

    char buffer[512];
    long long chunkStart = 0;
    for (;;) {
        size_t length = fread(buffer, 1, sizeof buffer, in);
        if (ferror(in)) {
            *error = systemError(errno);
            return false;
        }
        if (copy != nullptr && length > 0 && fwrite(buffer, 1, length, copy) != length) {
            *error = systemError(errno);
            return false;
        }
        if (length > 0) scan->empty = false;
        bool isFinal = length == 0;
        // An empty file is no error to the loader, so it is none here.
        if (XML_Parse(parser.get(), buffer, static_cast<int>(length), isFinal) ==
                    XML_STATUS_ERROR &&
            !scan->empty) {
            XML_Error code = XML_GetErrorCode(parser.get());
            scan->malformed = true;
            scan->errorAt = {static_cast<unsigned long>(XML_GetErrorLineNumber(parser.get())),
                             static_cast<unsigned long>(XML_GetErrorColumnNumber(parser.get())) +
                                     1};
            scan->error = XML_ErrorString(code);
            long long errorIndex = static_cast<long long>(XML_GetCurrentByteIndex(parser.get()));
            size_t after = static_cast<size_t>(
                    std::min(std::max(errorIndex + 1 - chunkStart, 0LL),
                             static_cast<long long>(length)));
            scan->markupAfterError = markupFollows(in, buffer + after, length - after, isFinal);
            // At a mismatched tag, or at the end with elements still open,
            // the element to close is the innermost open one.
            if ((code == XML_ERROR_TAG_MISMATCH || code == XML_ERROR_NO_ELEMENTS ||
                 code == XML_ERROR_UNCLOSED_TOKEN) &&
                !state.open.empty()) {
                scan->unclosed = true;
                scan->unclosedName = state.open.back().name;
                scan->unclosedAt = state.open.back().at;
            }
            return true;
        }
        if (isFinal) return true;
        chunkStart += static_cast<long long>(length);
    }
}

}  // namespace vesk
