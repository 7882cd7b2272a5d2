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
    Span typed;           // what is typed of the name or value so far
    std::string element;  // its start tag's element name
    size_t attributesBefore = 0;
    std::string attribute;  // for kValue
};

bool isNameByte(char c) {
    return isalnum(static_cast<unsigned char>(c)) != 0 || strchr("_:.-", c) != nullptr ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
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
        context.where = Context::Where::kElementName;
        context.typed = {open + 1, offset};
        return context;
    }
    context.element = text.substr(open + 1, i - open - 1);
    for (;;) {
        while (i < offset && isBlank(text[i])) i++;
        if (i == offset) {
            context.where = Context::Where::kAttributeName;
            context.typed = {offset, offset};
            return context;
        }
        const size_t nameStart = i;
        while (i < offset && isNameByte(text[i])) i++;
        if (i == offset) {
            context.where = Context::Where::kAttributeName;
            context.typed = {nameStart, offset};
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
            context.typed = {valueStart, offset};
            context.attribute = name;
            return context;
        }
        i++;
        context.attributesBefore++;
    }
}

Json::Value completionItem(
        const Document& document, const Span& typed,
        const std::string& label,  // NOLINT(bugprone-easily-swappable-parameters)
        const std::string& newText, int kind, bool snippet) {
    Json::Value item(Json::objectValue);
    item["label"] = label;
    item["kind"] = kind;
    item["filterText"] = label;
    item["insertTextFormat"] = snippet ? kSnippet : kPlainText;
    Json::Value edit(Json::objectValue);
    edit["range"] = rangeOf(*document.map, typed);
    edit["newText"] = newText;
    item["textEdit"] = edit;
    return item;
}

}  // namespace

Json::Value completionAt(const Document& document, size_t offset, const ClientFeatures& client) {
    Json::Value items(Json::arrayValue);
    const Context context = contextAt(document.text, offset);
    switch (context.where) {
        case Context::Where::kNone:
            break;
        case Context::Where::kElementName:
            for (const char* name : {format::kPackageElement, format::kEvictedPackageElement}) {
                items.append(completionItem(document, context.typed, name, name, kCompletionClass,
                                            false));
            }
            break;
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
            items.append(completionItem(document, context.typed, name,
                                        client.snippets ? name + "=\"$1\"$0" : name + "=\"\"",
                                        kCompletionProperty, client.snippets));
            break;
        }
        case Context::Where::kValue: {
            if (context.element == format::kPackageElement &&
                context.attribute == format::kPackageAttributes[format::kFpsRange]) {
                for (const auto& row : format::kFpsRanges) {
                    if (row.name[0] == '\0') continue;
                    items.append(completionItem(document, context.typed, row.name, row.name,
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
                    items.append(completionItem(document, context.typed, key->value, key->value,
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
