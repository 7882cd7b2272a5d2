// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "Features.h"

#include <string.h>

#include <algorithm>
#include <set>
#include <vector>

#include "FeatureParts.h"

namespace vesk {
namespace lsp {

namespace {

const char kSource[] = "vesk-camprofiles-check";
const char kFixAllKind[] = "source.fixAll.vesk";

}  // namespace

void Document::setText(std::string newText, PositionEncoding encoding) {
    map.reset();
    text = std::move(newText);
    map = std::make_unique<PositionMap>(text, encoding);
    checked.reset();
    checkError.clear();
    published = false;
}

Json::Value rangeOf(const PositionMap& map, const Span& span) {
    auto positionJson = [&map](size_t offset) {
        Position position = map.positionOf(offset);
        Json::Value json(Json::objectValue);
        json["line"] = Json::UInt64(position.line);
        json["character"] = Json::UInt64(position.character);
        return json;
    };
    Json::Value range(Json::objectValue);
    range["start"] = positionJson(span.begin);
    range["end"] = positionJson(std::max(span.begin, span.end));
    return range;
}

namespace {

Json::Value diagnosticJson(const Document& document, const Finding& finding,
                           const ClientFeatures& client) {
    Json::Value diagnostic(Json::objectValue);
    diagnostic["range"] = rangeOf(*document.map, finding.range);
    diagnostic["severity"] = finding.severity;
    diagnostic["code"] = finding.code;
    diagnostic["source"] = kSource;
    std::string message = finding.message;
    Json::Value related(Json::arrayValue);
    for (const Related& note : finding.notes) {
        Json::Value information(Json::objectValue);
        information["location"] = locationOf(document, note.at);
        information["message"] = note.message;
        related.append(information);
        // A client that shows no related information still shows the notes.
        if (!client.relatedInformation) {
            Position at = document.map->positionOf(note.at.begin);
            message += "\n" + std::to_string(at.line + 1) + ":" + std::to_string(at.character + 1) +
                       ": note: " + note.message;
        }
    }
    diagnostic["message"] = message;
    if (!related.empty()) diagnostic["relatedInformation"] = related;
    return diagnostic;
}

}  // namespace

Json::Value diagnosticsOf(const Document& document, const ClientFeatures& client) {
    Json::Value params(Json::objectValue);
    params["uri"] = document.uri;
    if (!document.version.isNull()) params["version"] = document.version;
    Json::Value diagnostics(Json::arrayValue);
    if (document.checked != nullptr) {
        for (const Finding& finding : document.checked->findings) {
            diagnostics.append(diagnosticJson(document, finding, client));
        }
    }
    params["diagnostics"] = diagnostics;
    return params;
}

namespace {

Json::Value workspaceEdit(const Document& document, const std::vector<TextEdit>& edits) {
    Json::Value list(Json::arrayValue);
    for (const TextEdit& edit : edits) {
        Json::Value json(Json::objectValue);
        json["range"] = rangeOf(*document.map, edit.span);
        json["newText"] = edit.text;
        list.append(json);
    }
    Json::Value changes(Json::objectValue);
    changes[document.uri] = list;
    Json::Value workspace(Json::objectValue);
    workspace["changes"] = changes;
    return workspace;
}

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
                          const CheckSettings& settings, const ClientFeatures& client) {
    Json::Value actions(Json::arrayValue);
    if (document.checked == nullptr) return actions;
    bool anyFix = false;
    for (const Finding& finding : document.checked->findings) {
        anyFix = anyFix || !finding.fixes.empty();
        if (!kindWanted(only, "quickfix")) continue;
        // Asked where the fault is, where a note points, or where the fix
        // writes: the caret of a note often stands lines away from the
        // diagnostic's own.
        bool here = overlaps(finding.range, range);
        for (const Related& note : finding.notes) here = here || overlaps(note.at, range);
        for (const FixSet& fix : finding.fixes) {
            bool writesHere = here;
            for (const TextEdit& edit : fix.edits) {
                writesHere = writesHere || overlaps(edit.span, range);
            }
            if (!writesHere) continue;
            Json::Value action(Json::objectValue);
            action["title"] = fix.title;
            action["kind"] = "quickfix";
            action["diagnostics"].append(diagnosticJson(document, finding, client));
            action["isPreferred"] = fix.safe;
            action["edit"] = workspaceEdit(document, fix.edits);
            actions.append(action);
        }
    }
    if (!anyFix || !kindWanted(only, kFixAllKind) || !document.checked->sameBytes) return actions;
    android::base::Result<std::vector<TextEdit>> edits = fixAll(document.text, settings);
    if (!edits.ok() || edits->empty()) return actions;
    Json::Value action(Json::objectValue);
    action["title"] = "make every safe fix in the file, as --fix does";
    action["kind"] = kFixAllKind;
    action["edit"] = workspaceEdit(document, *edits);
    actions.append(action);
    return actions;
}

Json::Value definitionAt(const Document& document, size_t offset) {
    if (document.checked == nullptr) return Json::Value();
    bool fromPairing = false;
    const ProfileElement* package = packageAt(*document.checked, offset, &fromPairing);
    if (package == nullptr || !fromPairing) return Json::Value();
    return locationOf(document, keySpan(*package));
}

Json::Value referencesAt(const Document& document, size_t offset, bool includeDeclaration) {
    Json::Value locations(Json::arrayValue);
    if (document.checked == nullptr) return locations;
    bool fromPairing = false;
    const ProfileElement* package = packageAt(*document.checked, offset, &fromPairing);
    if (package == nullptr) return locations;
    const std::string name = keyOf(*package)->value;
    if (includeDeclaration) locations.append(locationOf(document, keySpan(*package)));
    for (const ProfileElement& element : document.checked->elements) {
        if (element.kind != ProfileKind::kEvictedPackage) continue;
        for (const ProfileAttribute& attribute : element.attributes) {
            if (isPairingName(attribute.name) && attribute.value == name) {
                locations.append(locationOf(document, attribute.valueSpan));
            }
        }
    }
    return locations;
}

Json::Value symbolsOf(const Document& document, const ClientFeatures& client) {
    Json::Value symbols(Json::arrayValue);
    if (document.checked == nullptr) return symbols;
    const CheckedBuffer& checked = *document.checked;
    for (const ProfileElement& element : checked.elements) {
        const ProfileAttribute* key = keyOf(element);
        std::string name =
                key != nullptr && !key->value.empty() ? escapedText(key->value) : "(no name)";
        name += " " + slotText(element.slot, slotsOf(checked, element.kind));
        if (!element.isRecord) name += " (rejected)";
        Json::Value symbol(Json::objectValue);
        symbol["name"] = name;
        symbol["kind"] = element.kind == ProfileKind::kPackage ? kSymbolPackage : kSymbolEvent;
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
