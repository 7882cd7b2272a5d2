// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

#include "Protocol.h"

#include <algorithm>

#include "Messages.h"
#include "rules/Diagnostic.h"

namespace vesk {
namespace lsp {

namespace {

const char kSource[] = "vesk-camprofiles-check";

// The uri sits one level down, in textDocument, and the null test must come first because that
// member is dereferenced to read it.
bool uriFrom(const Json::Value& params, std::string* uri) {
    const Json::Value* textDocument = member(params, "textDocument");
    return textDocument != nullptr && stringMember(*textDocument, "uri", uri);
}

}  // namespace

bool fromJSON(const Json::Value& params, TextDocumentParams* out) {
    return uriFrom(params, &out->uri);
}

bool fromJSON(const Json::Value& params, TextDocumentPositionParams* out) {
    return uriFrom(params, &out->uri) && positionFrom(member(params, "position"), &out->position);
}

// A missing includeDeclaration does not fail the read, since the result is that of the base's
// fields alone. The cast picks the overload for the base; without it the call would choose this
// same function and never end.
bool fromJSON(const Json::Value& params, ReferenceParams* out) {
    out->includeDeclaration = boolMember(params, {"context", "includeDeclaration"});
    return fromJSON(params, static_cast<TextDocumentPositionParams*>(out));
}

// A missing newName fails the whole read, although the uri and position are by then already filled
// in.
bool fromJSON(const Json::Value& params, RenameParams* out) {
    return fromJSON(params, static_cast<TextDocumentPositionParams*>(out)) &&
           stringMember(params, "newName", &out->newName);
}

bool fromJSON(const Json::Value& params, CodeActionParams* out) {
    const Json::Value* range = member(params, "range");
    const Json::Value* only = path(params, {"context", "only"});
    // The filter is kept as the client sent it, with no test of its type here. Assigning null
    // where there is none also clears whatever out held before.
    out->only = only != nullptr ? *only : Json::Value();
    // The test of range has to stand before the two reads that dereference it; && stops at the
    // first failure, so a params with no range never reaches them.
    return uriFrom(params, &out->uri) && range != nullptr &&
           positionFrom(member(*range, "start"), &out->start) &&
           positionFrom(member(*range, "end"), &out->end);
}

bool fromJSON(const Json::Value& params, DidOpenParams* out) {
    const Json::Value* item = member(params, "textDocument");
    if (item == nullptr || !stringMember(*item, "uri", &out->uri) ||
        !stringMember(*item, "text", &out->text)) {
        return false;
    }
    const Json::Value* version = member(*item, "version");
    // Unlike uri and text, the version is not required: one that is missing or not a whole number
    // is stored as null, and the document still opens.
    out->version = version != nullptr && isWholeNumber(*version) ? *version : Json::Value();
    return true;
}

bool fromJSON(const Json::Value& params, DidChangeParams* out) {
    const Json::Value* changes = member(params, "contentChanges");
    // A failure here loses the whole notification, while a fault in a single change below marks
    // only that change.
    if (!uriFrom(params, &out->uri) || changes == nullptr || !changes->isArray()) return false;
    const Json::Value* version = path(params, {"textDocument", "version"});
    out->version = version != nullptr && isWholeNumber(*version) ? *version : Json::Value();
    for (const Json::Value& given : *changes) {
        ContentChange change;
        const Json::Value* range = member(given, "range");
        // Set from the range being present, not from its being well formed. A change with a broken
        // range thus stays ranged and becomes invalid, and cannot be taken for a whole new text.
        change.ranged = range != nullptr;
        change.valid = stringMember(given, "text", &change.text);
        if (range != nullptr) {
            change.valid = change.valid && positionFrom(member(*range, "start"), &change.start) &&
                           positionFrom(member(*range, "end"), &change.end);
        }
        // Invalid changes are appended too, and the client's order is kept, because each change's
        // positions count on the text left by the ones before it. The text may be a whole
        // document, so it is moved.
        out->changes.push_back(std::move(change));
    }
    return true;
}

// No settings is a valid outcome, so this read always succeeds and leaves null for the caller to
// act on.
bool fromJSON(const Json::Value& params, DidChangeConfigurationParams* out) {
    const Json::Value* settings = path(params, {"settings", kSection});
    out->settings = settings != nullptr ? *settings : Json::Value();
    return true;
}

bool fromJSON(const Json::Value& params, InitializeParams* out) {
    // This is the only way the read fails; everything below is optional and leaves its default
    // when absent.
    if (!params.isObject()) return false;
    // Stands in for missing capabilities so that the lookups below need no null test. It is
    // declared at function level because the capabilities reference may be bound to it until the
    // end.
    const Json::Value empty;
    const Json::Value* found = member(params, "capabilities");
    const Json::Value& capabilities = found != nullptr ? *found : empty;
    ClientFeatures& client = out->client;
    const Json::Value* offered = path(capabilities, {"general", "positionEncodings"});
    const Json::Value* offsetEncoding = member(capabilities, "offsetEncoding");
    // UTF-16 unless the client takes UTF-8, which the text is in; as 3.17
    // asks, or as clients before it ask through offsetEncoding. Neovim
    // 0.7.2 sends neither, and gets UTF-16.
    if (offered != nullptr && offered->isArray()) {
        // The place in the list does not matter here: a client offering utf-16 before utf-8 still
        // gets UTF-8. A list without utf-8 leaves the encoding as it was, and offsetEncoding is
        // then not consulted.
        if (arrayHolds(offered, "utf-8")) client.encoding = PositionEncoding::kUtf8;
    } else if (offsetEncoding != nullptr && offsetEncoding->isArray()) {
        // Recorded as soon as the client sends the list, even if no name in it turns out to be
        // usable.
        out->offsetEncodingAsked = true;
        for (const Json::Value& name : *offsetEncoding) {
            PositionEncoding encoding;
            // Here the client's order decides: utf-32, utf-16, utf-8 gives UTF-16, the first name
            // that is known and not UTF-32. The encoding variable starts unset, so encodingNamed
            // must succeed before it is compared.
            if (name.isString() && encodingNamed(name.asString(), &encoding) &&
                encoding != PositionEncoding::kUtf32) {
                client.encoding = encoding;
                break;
            }
        }
    }
    client.markdownHover =
            arrayHolds(path(capabilities, {"textDocument", "hover", "contentFormat"}), "markdown");
    client.snippets = boolMember(
            capabilities, {"textDocument", "completion", "completionItem", "snippetSupport"});
    client.relatedInformation =
            boolMember(capabilities, {"textDocument", "publishDiagnostics", "relatedInformation"});
    client.hierarchicalSymbols = boolMember(
            capabilities, {"textDocument", "documentSymbol", "hierarchicalDocumentSymbolSupport"});
    out->pullConfiguration = boolMember(capabilities, {"workspace", "configuration"});
    const Json::Value* options = member(params, "initializationOptions");
    // Presence is kept apart from the value, which stays null when no options were sent.
    out->hasOptions = options != nullptr;
    if (options != nullptr) out->options = *options;
    return true;
}

Json::Value rangeOf(const PositionMap& map, const Span& span) {
    auto positionJson = [&map](size_t offset) {
        Position position = map.positionOf(offset);
        Json::Value json(Json::objectValue);
        // The cast names one of the integer types Json::Value takes, so the conversion is not
        // ambiguous where uint64_t is another type of the same width.
        json["line"] = Json::UInt64(position.line);
        json["character"] = Json::UInt64(position.character);
        return json;
    };
    Json::Value range(Json::objectValue);
    range["start"] = positionJson(span.begin);
    // A span that ends before it begins becomes an empty range at its start: begin 10 and end 4
    // give 10 to 10.
    range["end"] = positionJson(std::max(span.begin, span.end));
    return range;
}

Json::Value locationOf(const Document& document, const Span& span) {
    Json::Value location(Json::objectValue);
    location["uri"] = document.uri;
    location["range"] = rangeOf(*document.map, span);
    return location;
}

// Both document.checked and document.map are dereferenced untested, so the document must have been
// checked first. The engine's spans are byte offsets, which the map turns into the client's lines
// and characters.
Json::Value toJSON(const Document& document, const Diagnostic& engine, const ClientFeatures& client,
                   const std::string& helpUri) {
    const CheckedBuffer& checked = *document.checked;
    Json::Value diagnostic(Json::objectValue);
    diagnostic["range"] = rangeOf(*document.map, checked.rangeOf(engine));
    diagnostic["severity"] = wordsOf(engine.level).lspSeverity;
    diagnostic["code"] = flagOf(engine.id);
    // Every rule's help is on the one page the checker installs with it.
    if (!helpUri.empty()) {
        // Indexing a Json::Value creates the member, so the whole statement is skipped without a
        // helpUri; otherwise an empty codeDescription would be sent.
        diagnostic["codeDescription"]["href"] = helpUri;
    }
    diagnostic["source"] = kSource;
    std::string message = messageOf(engine);
    Json::Value related(Json::arrayValue);
    for (size_t i = 0; i < engine.notes.size(); i++) {
        // The index selects the span of that note; the call without one, above, gives the span of
        // the diagnostic itself.
        const Span at = checked.rangeOf(engine, i);
        const std::string text = messageOf(engine.notes[i]);
        Json::Value information(Json::objectValue);
        information["location"] = locationOf(document, at);
        information["message"] = text;
        related.append(information);
        // In the message too: Neovim 0.7 says it takes related information
        // and shows none of it.
        Position place = document.map->positionOf(at.begin);
        message += "\n" + std::to_string(place.line + 1) + ":" +
                   std::to_string(place.character + 1) + ": note: " + text;
    }
    diagnostic["message"] = message;
    // The list is built for every client but attached only for one that declared support, and
    // never empty. The notes in the message stay in both cases.
    if (!related.empty() && client.relatedInformation) diagnostic["relatedInformation"] = related;
    return diagnostic;
}

// Every range is worked out on the document's current text, before any of the edits is applied, so
// all spans must be offsets into that one text. The edits are passed on in the order given.
Json::Value workspaceEdit(const Document& document, const std::vector<TextEdit>& edits) {
    // Starting as an array makes an empty set of edits come out as an empty list, where a default
    // value would come out as null.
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

}  // namespace lsp
}  // namespace vesk
