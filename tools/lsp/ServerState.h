// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The language server's state between messages, which the files that
// serve them share (Server.cpp: the requests and the loop; Notifications.cpp:
// what the client says without asking).
#pragma once

#include <stddef.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <json/json.h>

#include "Checking.h"
#include "Features.h"
#include "Framing.h"
#include "Messages.h"
#include "Positions.h"
#include "Server.h"

#ifndef VESK_VERSION
#define VESK_VERSION "(unknown version)"
#endif

namespace vesk {
namespace lsp {

inline constexpr char kName[] = "vesk-camprofiles-check";
// The section of a client's settings that holds the checker's words.
inline constexpr char kSection[] = "vesk-camprofiles-check";

// JSON-RPC's and the protocol's error codes.
enum ErrorCode : int {
    kParseError = -32700,
    kInvalidRequest = -32600,
    kMethodNotFound = -32601,
    kInvalidParams = -32602,
    kInternalError = -32603,
    kServerNotInitialized = -32002,
    kRequestCancelled = -32800,
};

// A message is read ahead of the one being served only so far, so that a
// client sending without pause still gets answers.
inline constexpr size_t kReadAhead = 64;

struct Incoming {
    bool fault = false;
    std::string what;  // for a fault
    bool json = false;
    Json::Value message;
};

struct Server::State {
    MessageSink* sink;
    std::vector<std::string> words;
    CheckSettings settings;
    ClientFeatures client;
    bool initialized = false;
    bool shutDown = false;
    bool exited = false;
    bool pullConfiguration = false;
    std::map<std::string, std::unique_ptr<Document>> documents;
    std::deque<Incoming> queue;
    unsigned long nextRequest = 1;
    std::string configurationRequest;  // the id of the pull in flight

    void send(const Json::Value& message) { sink->send(jsonText(message)); }

    void reply(const Json::Value& id, const Json::Value& result) {
        Json::Value message(Json::objectValue);
        message["jsonrpc"] = "2.0";
        message["id"] = id;
        message["result"] = result;
        send(message);
    }

    void fail(const Json::Value& id, int code, const std::string& text) {
        Json::Value message(Json::objectValue);
        message["jsonrpc"] = "2.0";
        message["id"] = id;
        message["error"]["code"] = code;
        message["error"]["message"] = text;
        send(message);
    }

    void notify(const char* method, const Json::Value& params) {
        Json::Value message(Json::objectValue);
        message["jsonrpc"] = "2.0";
        message["method"] = method;
        message["params"] = params;
        send(message);
    }

    // text is the server's own, or escaped: nothing of a document goes out
    // as it stands.
    void show(int type, const std::string& text) {
        Json::Value params(Json::objectValue);
        params["type"] = type;
        params["message"] = std::string(kName) + ": " + text;
        notify("window/showMessage", params);
    }
    void log(int type, const std::string& text) {
        Json::Value params(Json::objectValue);
        params["type"] = type;
        params["message"] = text;
        notify("window/logMessage", params);
    }

    void check(Document* document) {
        if (document->checked != nullptr || !document->checkError.empty()) return;
        auto checked = std::make_unique<CheckedBuffer>();
        android::base::Result<void> made = checkBuffer(document->text, settings, checked.get());
        if (made.ok()) {
            document->checked = std::move(checked);
        } else {
            const std::string& error = made.error().message();
            document->checkError = error.empty() ? "it cannot be checked" : error;
            log(1, escapedText(document->uri) + " cannot be checked: " + document->checkError);
        }
    }

    void publishPending() {
        for (auto& entry : documents) {
            Document& document = *entry.second;
            if (document.published) continue;
            check(&document);
            notify("textDocument/publishDiagnostics", diagnosticsOf(document, client));
            document.published = true;
        }
    }

    // What a client's settings hold: its words, and the JSON of the items
    // that are no strings, which are left out too.
    struct ClientWords {
        std::vector<std::string> words;
        std::vector<std::string> notWords;
    };

    void useSettings(const ClientWords& given) {
        CheckSettings fresh;
        // The command line's words were checked when the server started.
        (void)fresh.apply(words);
        std::string refused;
        size_t refusedCount = 0;
        auto refuse = [&](const std::string& shown) {
            refused += (refusedCount++ == 0 ? "" : ", ") + shown;
        };
        for (const std::string& word : given.notWords) refuse(escapedText(word));
        for (const std::string& word : given.words) {
            android::base::Result<void> applied = fresh.apply({word});
            if (!applied.ok()) refuse(applied.error().message());
        }
        // One message for all of them: a client shows each as a pop-up.
        if (refusedCount == 1) {
            show(1, "the setting " + refused +
                            " is no -W option or --strict of the checker; it is left out");
        } else if (refusedCount > 1) {
            show(1, "the settings " + refused +
                            " are no -W options or --strict of the checker; they are left out");
        }
        settings = fresh;
        for (auto& entry : documents) {
            entry.second->checked.reset();
            entry.second->checkError.clear();
            entry.second->published = false;
        }
    }

    void settingsFrom(const Json::Value& value) {
        ClientWords clientWords;
        if (value.isNull()) return;
        if (!wordsFrom(value, &clientWords.words, &clientWords.notWords)) {
            show(1,
                 "the settings are not a list of the checker's words, nor an object whose "
                 "\"arguments\" are one; they are left out");
            return;
        }
        useSettings(clientWords);
    }

    void pullSettings() {
        if (!pullConfiguration) return;
        configurationRequest = "vesk-" + std::to_string(nextRequest++);
        Json::Value message(Json::objectValue);
        message["jsonrpc"] = "2.0";
        message["id"] = configurationRequest;
        message["method"] = "workspace/configuration";
        Json::Value item(Json::objectValue);
        item["section"] = kSection;
        message["params"]["items"].append(item);
        send(message);
    }

    Document* documentOf(const Json::Value& params) {
        std::string uri;
        const Json::Value* textDocument = member(params, "textDocument");
        if (textDocument == nullptr || !stringMember(*textDocument, "uri", &uri)) return nullptr;
        auto found = documents.find(uri);
        return found == documents.end() ? nullptr : found->second.get();
    }

    Json::Value initialize(const Json::Value& params);
    void handle(const Incoming& incoming);
    void request(const Json::Value& id, const std::string& method, const Json::Value& params);
    void notification(const std::string& method, const Json::Value& params);
    bool cancelled(const Json::Value& id);
    bool applyChange(Document* document, const Json::Value& change);
};

}  // namespace lsp
}  // namespace vesk
