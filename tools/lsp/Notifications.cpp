// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// What the client says without asking: the lifecycle's, the documents'
// and the settings' notifications.
#include <utility>

#include "SavedBytes.h"
#include "ServerState.h"

namespace vesk {
namespace lsp {

// Edits an open document as the client edited its copy: a whole new text,
// or a range replaced. A range past the end stands at the end, as the
// protocol says.
bool Server::State::applyChange(EditedText* edited, const Json::Value& change) {
    std::string text;
    if (!stringMember(change, "text", &text)) return false;
    const Json::Value* range = member(change, "range");
    if (range == nullptr) {
        edited->replace(0, edited->size(), text);
        return true;
    }
    Position start, end;
    if (!positionFrom(member(*range, "start"), &start) ||
        !positionFrom(member(*range, "end"), &end)) {
        return false;
    }
    size_t from = edited->offsetOf(start, client.encoding);
    size_t to = edited->offsetOf(end, client.encoding);
    if (to < from) std::swap(from, to);
    edited->replace(from, to, text);
    return true;
}

void Server::State::notification(const std::string& method, const Json::Value& params) {
    if (method == "exit") {
        exited = true;
        return;
    }
    // Before initialize, and after shutdown, notifications are dropped.
    if (!initialized || shutDown) return;
    if (method == "initialized") {
        pullSettings();
    } else if (method == "textDocument/didOpen") {
        const Json::Value* item = member(params, "textDocument");
        std::string uri, text;
        if (item == nullptr || !stringMember(*item, "uri", &uri) ||
            !stringMember(*item, "text", &text)) {
            log(1, "textDocument/didOpen without a uri and a text");
            return;
        }
        auto document = std::make_unique<Document>();
        document->uri = uri;
        const Json::Value* version = member(*item, "version");
        if (version != nullptr && isWholeNumber(*version)) document->version = *version;
        document->disk = storedAs(uri);
        document->setText(std::move(text), client.encoding);
        documents[uri] = std::move(document);
    } else if (method == "textDocument/didChange") {
        Document* document = documentOf(params);
        const Json::Value* changes = member(params, "contentChanges");
        if (document == nullptr || changes == nullptr || !changes->isArray()) {
            log(1, "textDocument/didChange of no open document, or without contentChanges");
            return;
        }
        // The text is indexed again once for all the changes.
        EditedText edited(std::move(document->text));
        for (const Json::Value& change : *changes) {
            if (!applyChange(&edited, change)) {
                log(1, "a change without a text or with a range that is none was left out");
            }
        }
        document->setText(edited.take(), client.encoding);
        const Json::Value* version = path(params, {"textDocument", "version"});
        if (version != nullptr && isWholeNumber(*version)) document->version = *version;
        document->published = false;
        document->checked.reset();
        document->checkError.clear();
    } else if (method == "textDocument/didClose") {
        Document* document = documentOf(params);
        if (document == nullptr) return;
        Json::Value cleared(Json::objectValue);
        cleared["uri"] = document->uri;
        cleared["diagnostics"] = Json::Value(Json::arrayValue);
        notify("textDocument/publishDiagnostics", cleared);
        documents.erase(document->uri);
    } else if (method == "textDocument/didSave") {
        // Saved under another encoding, the file now holds other bytes.
        Document* document = documentOf(params);
        if (document == nullptr) return;
        const OnDisk disk = storedAs(document->uri);
        if (disk == document->disk) return;
        document->disk = disk;
        document->checked.reset();
        document->checkError.clear();
        document->published = false;
    } else if (method == "workspace/didChangeConfiguration") {
        const Json::Value* settings = path(params, {"settings", kSection});
        if (settings != nullptr) {
            settingsFrom(*settings);
        } else {
            pullSettings();
        }
    }
    // Anything else ($/cancelRequest of a request already answered,
    // $/setTrace, notifications of other servers) needs nothing.
}

void Server::State::request(const Json::Value& id, const std::string& method,
                            const Json::Value& params) {
    if (method == "initialize") {
        if (initialized) {
            fail(id, kInvalidRequest, "initialize may be sent only once");
            return;
        }
        if (!params.isObject()) {
            fail(id, kInvalidParams, "initialize takes an object");
            return;
        }
        initialized = true;
        reply(id, initialize(params));
        return;
    }
    if (!initialized) {
        fail(id, kServerNotInitialized, "the first request must be initialize");
        return;
    }
    if (shutDown) {
        fail(id, kInvalidRequest, "the server is shut down; only exit is left");
        return;
    }
    if (method == "shutdown") {
        shutDown = true;
        reply(id, Json::Value());
        return;
    }
    struct Handler {
        const char* method;
        bool atPosition;
    };
    static const Handler kHandlers[] = {
            {"textDocument/hover", true},           {"textDocument/completion", true},
            {"textDocument/definition", true},      {"textDocument/references", true},
            {"textDocument/documentSymbol", false}, {"textDocument/codeAction", false},
    };
    const Handler* handler = nullptr;
    for (const Handler& row : kHandlers) {
        if (method == row.method) handler = &row;
    }
    if (handler == nullptr) {
        fail(id, kMethodNotFound, "no method " + escapedText(method));
        return;
    }
    Document* document = documentOf(params);
    if (document == nullptr) {
        fail(id, kInvalidParams, "the document is not open");
        return;
    }
    check(document);
    size_t offset = 0;
    if (handler->atPosition) {
        Position position;
        if (!positionFrom(member(params, "position"), &position)) {
            fail(id, kInvalidParams, "a position is a line and a character, both whole numbers");
            return;
        }
        offset = document->map->offsetOf(position);
    }
    if (method == "textDocument/hover") {
        reply(id, hoverAt(*document, offset, client));
    } else if (method == "textDocument/completion") {
        reply(id, completionAt(*document, offset, client));
    } else if (method == "textDocument/definition") {
        reply(id, definitionAt(*document, offset));
    } else if (method == "textDocument/references") {
        reply(id, referencesAt(*document, offset,
                               boolMember(params, {"context", "includeDeclaration"})));
    } else if (method == "textDocument/documentSymbol") {
        reply(id, symbolsOf(*document, client));
    } else {
        Position start, end;
        const Json::Value* range = member(params, "range");
        if (range == nullptr || !positionFrom(member(*range, "start"), &start) ||
            !positionFrom(member(*range, "end"), &end)) {
            fail(id, kInvalidParams, "codeAction takes a range");
            return;
        }
        const Json::Value* only = path(params, {"context", "only"});
        reply(id, codeActionsOf(*document,
                                {document->map->offsetOf(start), document->map->offsetOf(end)},
                                only != nullptr ? *only : Json::Value(), settings, client));
    }
}

}  // namespace lsp
}  // namespace vesk
