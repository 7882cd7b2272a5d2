// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// What the client says without asking: the lifecycle's, the documents'
// and the settings' notifications.
#include <utility>

#include "Protocol.h"
#include "SavedBytes.h"
#include "ServerState.h"

namespace vesk {
namespace lsp {

// Edits an open document as the client edited its copy: a whole new text,
// or a range replaced. A range past the end stands at the end, as the
// protocol says.
void Server::State::applyChange(EditedText* edited, const ContentChange& change) {
    if (!change.ranged) {
        edited->replace(0, edited->size(), change.text);
        return;
    }
    size_t from = edited->offsetOf(change.start, client.encoding);
    size_t to = edited->offsetOf(change.end, client.encoding);
    if (to < from) std::swap(from, to);
    edited->replace(from, to, change.text);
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
        DidOpenParams opened;
        if (!fromJSON(params, &opened)) {
            log(1, "textDocument/didOpen without a uri and a text");
            return;
        }
        auto document = std::make_unique<Document>();
        document->uri = opened.uri;
        document->version = opened.version;
        document->disk = storedAs(opened.uri);
        document->setText(std::move(opened.text), client.encoding);
        documents[opened.uri] = std::move(document);
    } else if (method == "textDocument/didChange") {
        DidChangeParams changed;
        Document* document = fromJSON(params, &changed) ? documentNamed(changed.uri) : nullptr;
        if (document == nullptr) {
            log(1, "textDocument/didChange of no open document, or without contentChanges");
            return;
        }
        // The text is indexed again once for all the changes.
        EditedText edited(std::move(document->text));
        for (const ContentChange& change : changed.changes) {
            if (change.valid) {
                applyChange(&edited, change);
            } else {
                log(1, "a change without a text or with a range that is none was left out");
            }
        }
        document->setText(edited.take(), client.encoding);
        if (!changed.version.isNull()) document->version = changed.version;
        document->published = false;
        document->checked.reset();
        document->checkError.clear();
    } else if (method == "textDocument/didClose") {
        TextDocumentParams closed;
        Document* document = fromJSON(params, &closed) ? documentNamed(closed.uri) : nullptr;
        if (document == nullptr) return;
        Json::Value cleared(Json::objectValue);
        cleared["uri"] = document->uri;
        cleared["diagnostics"] = Json::Value(Json::arrayValue);
        notify("textDocument/publishDiagnostics", cleared);
        documents.erase(document->uri);
    } else if (method == "textDocument/didSave") {
        // Saved under another encoding, the file now holds other bytes.
        TextDocumentParams saved;
        Document* document = fromJSON(params, &saved) ? documentNamed(saved.uri) : nullptr;
        if (document == nullptr) return;
        const OnDisk disk = storedAs(document->uri);
        if (disk == document->disk) return;
        document->disk = disk;
        document->checked.reset();
        document->checkError.clear();
        document->published = false;
    } else if (method == "workspace/didChangeConfiguration") {
        DidChangeConfigurationParams pushed;
        (void)fromJSON(params, &pushed);
        if (!pushed.settings.isNull()) {
            settingsFrom(pushed.settings);
        } else {
            pullSettings();
        }
    }
    // Anything else ($/cancelRequest of a request already answered,
    // $/setTrace, notifications of other servers) needs nothing.
}

}  // namespace lsp
}  // namespace vesk
