// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Completion: what may be typed at the caret, read from the half-typed
// markup before it.
#include "Features.h"

#include <string.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "FeatureParts.h"

namespace vesk {
namespace lsp {

namespace {

// The caret's place in the markup just before it, read from the text
// itself: the file may be half typed, and no parser reads that.
struct Context {
    enum class Where { kNone, kElementName, kAttributeName, kValue } where = Where::kNone;
    std::string element;  // its start tag's element name
    size_t attributesBefore = 0;
    std::string attribute;  // for kValue
    // What a chosen item replaces: the whole name or value under the caret,
    // not only what stands before it.
    Span replaced;
    // The caret stands right after a closing quote: an attribute needs a
    // blank before it.
    bool needsBlank = false;
};

// Bytes from 0x80 up are parts of longer UTF-8 characters. Counting them as name bytes keeps such
// a name in one piece.
bool isNameByte(char c) {
    return isalnum(static_cast<unsigned char>(c)) != 0 || strchr("_:.-", c) != nullptr ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Where the name that the caret stands in ends.
size_t nameEnd(const std::string& text, size_t offset) {
    while (offset < text.size() && isNameByte(text[offset])) offset++;
    return offset;
}

// Where the value that the caret stands in ends: at its closing quote on
// the caret's line; where there is none, at the caret.
size_t valueEnd(const std::string& text,
                size_t offset,  // NOLINT(bugprone-easily-swappable-parameters): a place, a byte
                char quote) {
    for (size_t i = offset; i < text.size(); i++) {
        if (text[i] == quote) return i;
        if (text[i] == '\n' || text[i] == '\r' || text[i] == '<' || text[i] == '>') break;
    }
    return offset;
}

Context contextAt(const std::string& text, size_t offset) {
    Context context;
    if (offset == 0 || offset > text.size()) return context;
    size_t open = text.rfind('<', offset - 1);
    if (open == std::string::npos) return context;
    size_t i = open + 1;
    if (i < text.size() && strchr("!?/", text[i]) != nullptr) return context;
    while (i < offset && isNameByte(text[i])) i++;
    if (i == offset) {
        // From the '<': clients that take it as part of the word (Emacs'
        // nxml-mode does) filter on "<Pa", and those that do not start
        // where the edit starts.
        context.where = Context::Where::kElementName;
        context.replaced = {open, nameEnd(text, offset)};
        return context;
    }
    context.element = text.substr(open + 1, i - open - 1);
    for (;;) {
        while (i < offset && isBlank(text[i])) i++;
        if (i == offset) {
            context.where = Context::Where::kAttributeName;
            context.replaced = {offset, nameEnd(text, offset)};
            context.needsBlank = text[offset - 1] == '"' || text[offset - 1] == '\'';
            return context;
        }
        const size_t nameStart = i;
        while (i < offset && isNameByte(text[i])) i++;
        if (i == offset) {
            context.where = Context::Where::kAttributeName;
            context.replaced = {nameStart, nameEnd(text, offset)};
            return context;
        }
        if (i == nameStart) return context;  // '>', '/' or something no tag holds
        const std::string name = text.substr(nameStart, i - nameStart);
        while (i < offset && isBlank(text[i])) i++;
        if (i == offset || text[i] != '=') return context;
        i++;
        while (i < offset && isBlank(text[i])) i++;
        if (i == offset || (text[i] != '"' && text[i] != '\'')) return context;
        const char quote = text[i++];
        const size_t valueStart = i;
        while (i < offset && text[i] != quote) i++;
        if (i == offset) {
            context.where = Context::Where::kValue;
            context.replaced = {valueStart, valueEnd(text, offset, quote)};
            context.attribute = name;
            return context;
        }
        i++;
        context.attributesBefore++;
    }
}

// No filterText: a client filters on the edit's own text from where the
// edit starts (Neovim 0.7 takes the start of a textEdit only from items
// without one, and otherwise filters on the word before the caret, which is
// "q" of "com.example.q").
Json::Value completionItem(
        const Document& document, const Span& replaced,
        const std::string& label,  // NOLINT(bugprone-easily-swappable-parameters)
        const std::string& newText, int kind, bool snippet) {
    Json::Value item(Json::objectValue);
    item["label"] = label;
    item["kind"] = kind;
    item["insertTextFormat"] = snippet ? kSnippet : kPlainText;
    Json::Value edit(Json::objectValue);
    edit["range"] = rangeOf(*document.map, replaced);
    edit["newText"] = newText;
    item["textEdit"] = edit;
    return item;
}

// Whether nothing but blanks follows offset on its line: a start tag being
// typed there takes all its attributes.
bool endsItsLine(const std::string& text, size_t offset) {
    for (size_t i = offset; i < text.size() && text[i] != '\n' && text[i] != '\r'; i++) {
        if (!isBlank(text[i])) return false;
    }
    return true;
}

// A whole element: its attributes in the order the library reads them,
// each value a tab stop where the client takes snippets.
std::string skeletonOf(ProfileKind kind, bool snippets) {
    size_t count = 0;
    const char* const* names = attributesOf(kind, &count);
    std::string text = std::string("<") + elementName(kind);
    for (size_t i = 0; i < count; i++) {
        text += std::string(" ") + names[i] + "=\"";
        if (snippets) text += "$" + std::to_string(i + 1);
        text += "\"";
    }
    return text + (snippets ? "/>$0" : "/>");
}

}  // namespace

Json::Value completionAt(const Document& document, size_t offset, const ClientFeatures& client) {
    Json::Value items(Json::arrayValue);
    const Context context = contextAt(document.text, offset);
    switch (context.where) {
        case Context::Where::kNone:
            break;
        case Context::Where::kElementName: {
            const bool whole = endsItsLine(document.text, context.replaced.end);
            for (ProfileKind kind : {ProfileKind::kPackage, ProfileKind::kEvictedPackage}) {
                const std::string name = std::string("<") + elementName(kind);
                const bool snippet = whole && client.snippets;
                Json::Value item = completionItem(document, context.replaced, elementName(kind),
                                                  whole ? skeletonOf(kind, snippet) : name,
                                                  kCompletionClass, snippet);
                // eglot filters and completes on this, and then makes the
                // edit; from the '<', as its word starts there.
                item["insertText"] = name;
                if (whole) item["detail"] = "with its attributes in order";
                items.append(item);
            }
            break;
        }
        case Context::Where::kAttributeName: {
            size_t count = 0;
            const char* const* names = nullptr;
            if (context.element == format::kPackageElement) {
                names = attributesOf(ProfileKind::kPackage, &count);
            } else if (context.element == format::kEvictedPackageElement) {
                names = attributesOf(ProfileKind::kEvictedPackage, &count);
            }
            // Only the one the required order wants here.
            if (names == nullptr || context.attributesBefore >= count) break;
            const std::string name = names[context.attributesBefore];
            const std::string blank = context.needsBlank ? " " : "";
            // A name that has its value already is renamed, and keeps it.
            const size_t end = context.replaced.end;
            if (end < document.text.size() && document.text[end] == '=') {
                items.append(completionItem(document, context.replaced, name, name,
                                            kCompletionProperty, false));
                break;
            }
            items.append(
                    completionItem(document, context.replaced, name,
                                   blank + (client.snippets ? name + "=\"$1\"$0" : name + "=\"\""),
                                   kCompletionProperty, client.snippets));
            break;
        }
        case Context::Where::kValue: {
            if (context.element == format::kPackageElement &&
                context.attribute == format::kPackageAttributes[format::kFpsRange]) {
                for (const auto& row : format::kFpsRanges) {
                    if (row.name[0] == '\0') continue;
                    items.append(completionItem(document, context.replaced, row.name, row.name,
                                                kCompletionValue, false));
                }
            } else if (context.element == format::kEvictedPackageElement &&
                       isPairingName(context.attribute) && document.checked != nullptr) {
                std::set<std::string> seen;
                for (const ProfileElement& element : document.checked->elements) {
                    const ProfileAttribute* key = keyOf(element);
                    if (element.kind != ProfileKind::kPackage || !element.isRecord ||
                        key == nullptr || !seen.insert(key->value).second) {
                        continue;
                    }
                    items.append(completionItem(document, context.replaced, key->value, key->value,
                                                kCompletionReference, false));
                }
            }
            break;
        }
    }
    Json::Value list(Json::objectValue);
    list["isIncomplete"] = false;
    list["items"] = items;
    return list;
}

}  // namespace lsp
}  // namespace vesk
