// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "scan/ProfileScan.h"

#include <errno.h>
#include <string.h>
#include <strings.h>

#include <algorithm>
#include <memory>
#include <utility>

#include <expat.h>

#include "ProfileFormat.h"
#include "SystemError.h"
#include "names/NearNames.h"
#include "names/Utf8.h"

namespace vesk {

namespace format = android::profile_format;

namespace {

struct ScanState {
    ProfileScan* scan;
    std::vector<OpenElement> open;
    // For each open element, where it stands in scan->elements, or kNoOffset
    // when the scan keeps none of it.
    std::vector<size_t> kept;
};

ScanState* stateOf(void* handlerArg) {
    return static_cast<ScanState*>(XML_GetUserData(static_cast<XML_Parser>(handlerArg)));
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

struct AttributeSpan {
    size_t name;        // where its name starts
    size_t valueBegin;  // just after the opening quote
    size_t valueEnd;    // at the closing quote
};

// Where each attribute stands in the bytes of a start tag, "<Name a='1'
// b="2">", counted from the tag's '<': empty when the bytes are not that
// tag.
std::vector<AttributeSpan> attributeSpans(const char* tag, size_t size,
                                          const std::string& element) {
    std::vector<AttributeSpan> spans;
    if (size < element.size() + 2 || tag[0] != '<' ||
        memcmp(tag + 1, element.data(), element.size()) != 0) {
        return spans;
    }
    size_t i = 1 + element.size();
    for (;;) {
        while (i < size && isSpace(tag[i])) i++;
        if (i >= size || tag[i] == '/' || tag[i] == '>') return spans;
        AttributeSpan span{i, 0, 0};
        while (i < size && tag[i] != '=' && !isSpace(tag[i])) i++;
        while (i < size && (tag[i] == '=' || isSpace(tag[i]))) i++;
        if (i >= size || (tag[i] != '"' && tag[i] != '\'')) return {};
        const char* close = static_cast<const char*>(memchr(tag + i + 1, tag[i], size - i - 1));
        if (close == nullptr) return {};
        span.valueBegin = i + 1;
        span.valueEnd = static_cast<size_t>(close - tag);
        spans.push_back(span);
        i = span.valueEnd + 1;
    }
}

SourceLocation expatPosition(XML_Parser parser, const ProfileScan& scan) {
    return scan.source.fromExpat(static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)),
                                 static_cast<unsigned long>(XML_GetCurrentColumnNumber(parser)));
}

// The bytes of the current event, when they are the file's own: an element
// from an entity has none, and bytes in another encoding are no text.
bool currentBytes(XML_Parser parser, const ProfileScan& scan, size_t* offset, size_t* count) {
    XML_Index index = XML_GetCurrentByteIndex(parser);
    int length = XML_GetCurrentByteCount(parser);
    if (!scan.source.placeable() || index < 0 || length <= 0) return false;
    *offset = static_cast<size_t>(index);
    *count = static_cast<size_t>(length);
    return *offset + *count <= scan.bytes().size();
}

// Every event Expat reports is a construct it took whole, so the error
// cannot stand before its end.
void settle(XML_Parser parser, ProfileScan* scan) {
    XML_Index index = XML_GetCurrentByteIndex(parser);
    int count = XML_GetCurrentByteCount(parser);
    if (index < 0 || count < 0) return;
    size_t end = static_cast<size_t>(index) + static_cast<size_t>(count);
    if (end <= scan->bytes().size()) scan->closedBefore = std::max(scan->closedBefore, end);
}

// Text, markup of the document type, processing instructions, comments:
// everything no other handler takes. Internal entities are still expanded,
// as the loader has them.
void onOther(void* handlerArg, const XML_Char* /*text*/, int /*length*/) {
    settle(static_cast<XML_Parser>(handlerArg), stateOf(handlerArg)->scan);
}

void onEntityDecl(void* handlerArg, const XML_Char* name, int isParameterEntity,
                  const XML_Char* /*value*/, int /*valueLength*/, const XML_Char* /*base*/,
                  const XML_Char* /*systemId*/, const XML_Char* /*publicId*/,
                  const XML_Char* /*notationName*/) {
    ProfileScan* scan = stateOf(handlerArg)->scan;
    settle(static_cast<XML_Parser>(handlerArg), scan);
    if (isParameterEntity == 0 && name != nullptr) scan->declaredEntities.emplace_back(name);
}

SourceLocation currentPosition(XML_Parser parser, const ProfileScan& scan) {
    XML_Index index = XML_GetCurrentByteIndex(parser);
    if (!scan.source.placeable() || index < 0 || static_cast<size_t>(index) > scan.bytes().size()) {
        return expatPosition(parser, scan);
    }
    return scan.locate(static_cast<size_t>(index));
}

void onXmlDecl(void* handlerArg, const XML_Char* /*version*/, const XML_Char* encoding,
               int /*standalone*/) {
    ProfileScan* scan = stateOf(handlerArg)->scan;
    settle(static_cast<XML_Parser>(handlerArg), scan);
    if (encoding == nullptr) return;
    scan->declaredEncoding = encoding;
    // Expat knows no other single-byte encoding. The handler runs before
    // Expat refuses a declaration the bytes belie, as a UTF-16 file's of
    // ISO-8859-1.
    if (scan->utf16) return;
    // A misspelt name ("utf8") stops Expat at once, but the bytes are read
    // as the encoding it was meant for, so that its fix can be made.
    const char* meant = encodingMeant(encoding);
    if (meant == nullptr) meant = encoding;
    if (strcasecmp(meant, "ISO-8859-1") == 0) {
        scan->source.setEncoding(TextEncoding::kLatin1);
    } else if (strcasecmp(meant, "UTF-8") != 0 && strcasecmp(meant, "US-ASCII") != 0) {
        scan->source.setEncoding(TextEncoding::kOther);
    }
}

bool startsWithLower(const char* name, const char* wanted) {
    return name != nullptr && strcasecmp(name, wanted) == 0;
}

// Only profile elements, and those an author may have meant as one, are
// kept: the rest of the document is nobody's profile.
ElementKind kindOf(const std::string& name) {
    if (name == format::kPackageElement) return ElementKind::kPackage;
    if (name == format::kEvictedPackageElement) return ElementKind::kEvictedPackage;
    return ElementKind::kOther;
}

bool mayBeMeantAsProfile(const std::string& name, const char** atts) {
    if (nearProfileElementName(name) != nullptr) return true;
    if (name.find(':') != std::string::npos) return true;
    return startsWithLower(atts[0], format::kPackageAttributes[format::kName]) ||
           startsWithLower(atts[0], format::kEvictedPackageAttributes[format::kComingName]);
}

void onStartElement(void* handlerArg, const char* name, const char** atts) {
    XML_Parser parser = static_cast<XML_Parser>(handlerArg);
    ScanState* state = stateOf(handlerArg);
    ProfileScan* scan = state->scan;
    settle(parser, scan);
    SourceLocation at = currentPosition(parser, *scan);
    if (!scan->hasRoot) {
        scan->hasRoot = true;
        scan->rootAt = at;
    }
    std::string elementName = name;
    ElementKind kind = kindOf(elementName);
    state->open.push_back({elementName, at});
    if (kind == ElementKind::kOther && !mayBeMeantAsProfile(elementName, atts)) {
        state->kept.push_back(kNoOffset);
        return;
    }
    if (kind != ElementKind::kOther) {
        // Every open element kept as a possible misnaming holds this one.
        for (size_t index : state->kept) {
            if (index != kNoOffset) scan->elements[index].holdsProfileElements = true;
        }
    }
    state->kept.push_back(scan->elements.size());

    std::vector<AttributeSpan> spans;
    size_t tagOffset = 0, tagSize = 0;
    if (currentBytes(parser, *scan, &tagOffset, &tagSize)) {
        spans = attributeSpans(scan->bytes().data() + tagOffset, tagSize, elementName);
    }
    ScannedElement element;
    element.name = elementName;
    element.kind = kind;
    element.nearName = kind == ElementKind::kOther ? nearProfileElementName(elementName) : nullptr;
    element.at = at;
    // Attributes past the specified ones are defaults from a DTD, which
    // stand nowhere in the file.
    const size_t specified = static_cast<size_t>(XML_GetSpecifiedAttributeCount(parser)) / 2;
    for (size_t i = 0; atts[2 * i] != nullptr; i++) {
        ScannedAttribute attribute{atts[2 * i], atts[2 * i + 1], at};
        if (i < specified && i < spans.size() &&
            scan->bytes().compare(tagOffset + spans[i].name, attribute.name.size(),
                                  attribute.name) == 0) {
            attribute.at = scan->locate(tagOffset + spans[i].name);
            attribute.valueBegin = tagOffset + spans[i].valueBegin;
            attribute.valueEnd = tagOffset + spans[i].valueEnd;
        }
        element.attributes.push_back(std::move(attribute));
    }
    scan->elements.push_back(std::move(element));
}

void onEndElement(void* handlerArg, const char* /*name*/) {
    XML_Parser parser = static_cast<XML_Parser>(handlerArg);
    ScanState* state = stateOf(handlerArg);
    settle(parser, state->scan);
    if (state->open.empty()) return;
    size_t offset = 0, count = 0;
    if (state->kept.back() != kNoOffset) {
        ScannedElement& element = state->scan->elements[state->kept.back()];
        // An empty-element tag ends without bytes of its own.
        if (XML_GetCurrentByteCount(parser) == 0) {
            element.emptyElementTag = true;
        } else if (currentBytes(parser, *state->scan, &offset, &count) &&
                   state->scan->bytes().compare(offset, 2, "</") == 0) {
            element.endTagOffset = offset;
        }
    }
    state->kept.pop_back();
    state->open.pop_back();
}

// UTF-16 by its byte-order mark, or by the zero byte beside the first '<'.
bool looksLikeUtf16(const std::string& bytes) {
    const ByteOrderMark mark = byteOrderMarkAt(bytes, 0);
    if (mark == ByteOrderMark::kUtf16LittleEndian || mark == ByteOrderMark::kUtf16BigEndian) {
        return true;
    }
    return bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0');
}

// Reads on past an error, up to kLookAhead bytes after it or the end of the
// input, so that what follows the error is known whatever the chunks were
// and however far Expat ran ahead of the error before it reported it.
android::base::Result<void> readAhead(FILE* in, size_t errorOffset, FILE* copy, ProfileScan* scan) {
    const size_t wanted = errorOffset + 1 + kLookAhead;
    char buffer[512];
    while (scan->bytes().size() < wanted) {
        size_t length =
                fread(buffer, 1, std::min(sizeof buffer, wanted - scan->bytes().size()), in);
        if (ferror(in)) return android::base::Error() << systemError(errno);
        if (length == 0) break;
        if (copy != nullptr && fwrite(buffer, 1, length, copy) != length) {
            return android::base::Error() << systemError(errno);
        }
        scan->source.append(buffer, length);
    }
    // The element that draws "junk after document element" starts at the
    // error itself.
    size_t from =
            scan->errorCode == XML_ERROR_JUNK_AFTER_DOC_ELEMENT ? errorOffset : errorOffset + 1;
    size_t to = std::min(scan->bytes().size(), wanted);
    scan->markupAfterError =
            from < to && memchr(scan->bytes().data() + from, '<', to - from) != nullptr;
    return {};
}

// ASCII bytes read alike as ISO-8859-1 and as UTF-8, so a file of them is
// placed and fixed as the text it is, whatever its declaration calls it.
void settleEncoding(ProfileScan* scan) {
    if (scan->source.encoding() != TextEncoding::kLatin1) return;
    const std::string& bytes = scan->bytes();
    if (std::all_of(bytes.begin(), bytes.end(),
                    [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; })) {
        scan->source.setEncoding(TextEncoding::kUtf8);
    }
}

}  // namespace

const ScannedAttribute* ScannedElement::attribute(const char* attributeName) const {
    for (const ScannedAttribute& candidate : attributes) {
        if (candidate.name == attributeName) return &candidate;
    }
    return nullptr;
}

// The copy is optional and named at both callers, so in and copy stay apart.
android::base::Result<ProfileScan> scanProfileFile(
        FILE* in,  // NOLINT(bugprone-easily-swappable-parameters)
        FILE* copy) {
    ProfileScan scanned;
    ProfileScan* scan = &scanned;
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr),
                                                                   XML_ParserFree);
    if (parser == nullptr) return android::base::Error() << "cannot create an XML parser";
    ScanState state{scan, {}, {}};
    XML_SetUserData(parser.get(), &state);
    XML_UseParserAsHandlerArg(parser.get());
    XML_SetXmlDeclHandler(parser.get(), onXmlDecl);
    XML_SetElementHandler(parser.get(), onStartElement, onEndElement);
    XML_SetEntityDeclHandler(parser.get(), onEntityDecl);
    XML_SetDefaultHandlerExpand(parser.get(), onOther);

    char buffer[512];
    for (;;) {
        size_t length = fread(buffer, 1, sizeof buffer, in);
        if (ferror(in)) return android::base::Error() << systemError(errno);
        if (copy != nullptr && length > 0 && fwrite(buffer, 1, length, copy) != length) {
            return android::base::Error() << systemError(errno);
        }
        if (length > 0 && scan->empty) {
            scan->empty = false;
            // Decided on the first bytes, before any handler places anything.
            std::string head(buffer, std::min<size_t>(length, 4));
            scan->utf16 = looksLikeUtf16(head);
            if (scan->utf16) scan->source.setEncoding(TextEncoding::kOther);
        }
        scan->source.append(buffer, length);
        bool isFinal = length == 0;
        // An empty file is no error to the loader, so it is none here.
        if (XML_Parse(parser.get(), buffer, static_cast<int>(length), isFinal) ==
                    XML_STATUS_ERROR &&
            !scan->empty) {
            scan->malformed = true;
            scan->errorCode = static_cast<int>(XML_GetErrorCode(parser.get()));
            scan->error = XML_ErrorString(XML_GetErrorCode(parser.get()));
            scan->openAtError = state.open;
            XML_Index index = XML_GetErrorByteIndex(parser.get());
            size_t errorOffset = index < 0 ? scan->bytes().size() : static_cast<size_t>(index);
            android::base::Result<void> ahead = readAhead(in, errorOffset, copy, scan);
            if (!ahead.ok()) return android::base::Error() << ahead.error();
            scan->errorAt = scan->source.placeable() && errorOffset <= scan->bytes().size()
                                    ? scan->locate(errorOffset)
                                    : scan->source.fromExpat(
                                              static_cast<unsigned long>(
                                                      XML_GetErrorLineNumber(parser.get())),
                                              static_cast<unsigned long>(
                                                      XML_GetErrorColumnNumber(parser.get())));
            settleEncoding(scan);
            return scanned;
        }
        if (isFinal) {
            settleEncoding(scan);
            return scanned;
        }
    }
}

}  // namespace vesk
