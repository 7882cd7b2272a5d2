// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "Features.h"

#include <string.h>

#include <algorithm>
#include <set>
#include <vector>

#include "FeatureParts.h"
#include "rules/Diagnostic.h"

namespace vesk {
namespace lsp {

namespace {

// Builds JSON answers from a document's last check: the diagnostics to publish, the code actions
// for a range, and the symbol list. Replacing a document's text drops the check made of the old
// text, and until a new one is stored each of these answers is an empty list. Findings and their
// fixes come from the checked buffer, while the document's position map turns symbol spans into
// protocol ranges.
const char kFixAllKind[] = "source.fixAll.vesk";

}  // namespace

// The map is made from text, so the old one goes before text changes and the new one is built only
// after the move. The check, its error and the published mark described the old text, so they are
// cleared too; uri, version and disk stay as they were.
void Document::setText(std::string newText, PositionEncoding encoding) {
    map.reset();
    text = std::move(newText);
    map = std::make_unique<PositionMap>(text, encoding);
    checked.reset();
    checkError.clear();
    published = false;
}

Json::Value diagnosticsOf(const Document& document, const ClientFeatures& client,
                          const std::string& helpUri) {
    Json::Value params(Json::objectValue);
    params["uri"] = document.uri;
    if (!document.version.isNull()) params["version"] = document.version;
    Json::Value diagnostics(Json::arrayValue);
    if (document.checked != nullptr) {
        for (const Diagnostic* diagnostic : document.checked->diagnostics()) {
            diagnostics.append(toJSON(document, *diagnostic, client, helpUri));
        }
    }
    params["diagnostics"] = diagnostics;
    return params;
}

namespace {

// A wanted kind covers itself and its dotted children: "source" admits "source.fixAll.vesk"
// because the first seven characters equal "source.", while "quick" does not admit "quickfix".
// Without an array there is no filter, but an empty array admits nothing.
bool kindWanted(const Json::Value& only, const std::string& kind) {
    if (!only.isArray()) return true;
    for (const Json::Value& wanted : only) {
        if (!wanted.isString()) continue;
        const std::string prefix = wanted.asString();
        if (kind == prefix || kind.compare(0, prefix.size() + 1, prefix + ".") == 0) return true;
    }
    return false;
}

}  // namespace

Json::Value codeActionsOf(const Document& document, const Span& range, const Json::Value& only,
                          const CheckSettings& settings, const ClientFeatures& client,
                          const std::string& helpUri) {
    Json::Value actions(Json::arrayValue);
    if (document.checked == nullptr) return actions;
    bool anyFix = false;
    const CheckedBuffer& checked = *document.checked;
    for (const Diagnostic* diagnostic : checked.diagnostics()) {
        const std::vector<QuickFix> fixes = checked.fixesOf(*diagnostic);
        // Counted before the kind filter and regardless of range, so a request for the fix-all
        // kind alone still learns that the document has something to fix.
        anyFix = anyFix || !fixes.empty();
        if (!kindWanted(only, "quickfix")) continue;
        // Asked where the fault is, where a note points, or where the fix
        // writes: the caret of a note often stands lines away from the
        // diagnostic's own.
        bool here = overlaps(checked.rangeOf(*diagnostic), range);
        for (size_t i = 0; i < diagnostic->notes.size(); i++) {
            here = here || overlaps(checked.rangeOf(*diagnostic, i), range);
        }
        for (const QuickFix& fix : fixes) {
            // Spans that merely touch overlap, so a bare caret at 5 matches a span of 2 to 5.
            bool writesHere = here;
            for (const TextEdit& edit : fix.edits) {
                writesHere = writesHere || overlaps(edit.span, range);
            }
            if (!writesHere) continue;
            Json::Value action(Json::objectValue);
            action["title"] = fix.title;
            action["kind"] = "quickfix";
            action["diagnostics"].append(toJSON(document, *diagnostic, client, helpUri));
            action["isPreferred"] = fix.preferred;
            action["edit"] = workspaceEdit(document, fix.edits);
            actions.append(action);
        }
    }
    // The cheap tests come first because fixAll works over the whole text, not just range.
    if (!anyFix || !kindWanted(only, kFixAllKind) || !document.checked->sameBytes) return actions;
    android::base::Result<std::vector<TextEdit>> edits =
            fixAll(document.text, document.disk, settings);
    // A failed or empty run drops only this action; the quickfixes gathered above are still
    // returned.
    if (!edits.ok() || edits->empty()) return actions;
    Json::Value action(Json::objectValue);
    action["title"] = "make every safe fix in the file, as --fix does";
    action["kind"] = kFixAllKind;
    action["edit"] = workspaceEdit(document, *edits);
    actions.append(action);
    return actions;
}

Json::Value symbolsOf(const Document& document, const ClientFeatures& client) {
    Json::Value symbols(Json::arrayValue);
    if (document.checked == nullptr) return symbols;
    const CheckedBuffer& checked = *document.checked;
    for (const ProfileElement& element : checked.elements) {
        const ProfileAttribute* key = keyOf(element);
        std::string name =
                key != nullptr && !key->value.empty() ? escapedText(key->value) : "(no name)";
        // Slots count from zero but are shown from one: slot 0 of 3 reads "[1/3]".
        name += " " + slotText(element.slot, slotsOf(checked, element.kind));
        if (!element.isRecord) name += " (rejected)";
        Json::Value symbol(Json::objectValue);
        symbol["name"] = name;
        symbol["kind"] = element.kind == ProfileKind::kPackage ? kSymbolPackage : kSymbolEvent;
        // The protocol has two symbol shapes; clients without hierarchical support get the flat
        // one, which has a location and no selectionRange.
        if (client.hierarchicalSymbols) {
            symbol["detail"] = elementName(element.kind);
            symbol["range"] = rangeOf(*document.map, element.tag);
            symbol["selectionRange"] = rangeOf(*document.map, keySpan(element));
        } else {
            symbol["containerName"] = elementName(element.kind);
            symbol["location"] = locationOf(document, element.tag);
        }
        symbols.append(symbol);
    }
    return symbols;
}

}  // namespace lsp
}  // namespace vesk
