// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

// A package name, where it is defined and everywhere it is named: go to
// definition, references, document highlight and rename.
#include "Features.h"

#include <string>
#include <vector>

#include "FeatureParts.h"

namespace vesk {
namespace lsp {

namespace {

// The protocol's kinds of highlight: a pairing reads a name, its Package
// writes it.
enum : int { kHighlightRead = 2, kHighlightWrite = 3 };

struct Named {
    const ProfileElement* package = nullptr;  // null: nothing to follow
    bool fromPairing = false;
    // Every Package's name that is it, the package's own first: a later
    // one of the same name, or a rejected one, is renamed with it, so that
    // a rename changes what no lookup of the old name answered.
    std::vector<Span> packages;
    std::vector<Span> pairings;  // the pairings' values that name it
};

Named namedAt(const Document& document, size_t offset) {
    Named named;
    if (document.checked == nullptr) return named;
    named.package = packageAt(*document.checked, offset, &named.fromPairing);
    if (named.package == nullptr) return named;
    const std::string& name = keyOf(*named.package)->value;
    named.packages.push_back(keySpan(*named.package));
    for (const ProfileElement& element : document.checked->elements) {
        if (element.kind == ProfileKind::kPackage) {
            const ProfileAttribute* key = keyOf(element);
            if (&element != named.package && key != nullptr && key->value == name) {
                named.packages.push_back(keySpan(element));
            }
            continue;
        }
        for (const ProfileAttribute& attribute : element.attributes) {
            if (isPairingName(attribute.name) && attribute.value == name) {
                named.pairings.push_back(attribute.valueSpan);
            }
        }
    }
    return named;
}

}  // namespace

Json::Value definitionAt(const Document& document, size_t offset) {
    const Named named = namedAt(document, offset);
    if (named.package == nullptr || !named.fromPairing) return Json::Value();
    return locationOf(document, keySpan(*named.package));
}

Json::Value referencesAt(const Document& document, size_t offset, bool includeDeclaration) {
    Json::Value locations(Json::arrayValue);
    const Named named = namedAt(document, offset);
    if (named.package == nullptr) return locations;
    if (includeDeclaration) {
        for (const Span& span : named.packages) locations.append(locationOf(document, span));
    }
    for (const Span& span : named.pairings) locations.append(locationOf(document, span));
    return locations;
}

Json::Value highlightsAt(const Document& document, size_t offset) {
    Json::Value highlights(Json::arrayValue);
    const Named named = namedAt(document, offset);
    if (named.package == nullptr) return highlights;
    auto add = [&](const Span& span, int kind) {
        Json::Value highlight(Json::objectValue);
        highlight["range"] = rangeOf(*document.map, span);
        highlight["kind"] = kind;
        highlights.append(highlight);
    };
    for (const Span& span : named.packages) add(span, kHighlightWrite);
    for (const Span& span : named.pairings) add(span, kHighlightRead);
    return highlights;
}

Json::Value renameTargetAt(const Document& document, size_t offset) {
    const Named named = namedAt(document, offset);
    if (named.package == nullptr) return Json::Value();
    std::vector<Span> places = named.pairings;
    places.insert(places.end(), named.packages.begin(), named.packages.end());
    for (const Span& span : places) {
        if (!within(offset, span)) continue;
        Json::Value target(Json::objectValue);
        target["range"] = rangeOf(*document.map, span);
        target["placeholder"] = keyOf(*named.package)->value;
        return target;
    }
    return Json::Value();
}

std::string renameAt(const Document& document, size_t offset, const std::string& newName,
                     Json::Value* edit) {
    *edit = Json::Value();
    const Named named = namedAt(document, offset);
    if (named.package == nullptr) return "";
    // A name the checker would call an error is refused, not written.
    std::string why = whyNoPackageName(newName);
    if (!why.empty()) return why;
    std::vector<TextEdit> edits;
    for (const Span& span : named.packages) edits.push_back({span, newName});
    for (const Span& span : named.pairings) edits.push_back({span, newName});
    *edit = workspaceEdit(document, edits);
    return "";
}

}  // namespace lsp
}  // namespace vesk
