// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

// What the files that serve messages share: the messages out, the check of
// a document and its publication, and the client's settings.
#include "ServerState.h"

#include <utility>

namespace vesk {
namespace lsp {

void Server::State::send(const Json::Value& message) {
    sink->send(jsonText(message));
}

void Server::State::reply(const Json::Value& id, const Json::Value& result) {
    Json::Value message(Json::objectValue);
    message["jsonrpc"] = "2.0";
    message["id"] = id;
    message["result"] = result;
    send(message);
}

void Server::State::fail(const Json::Value& id, int code, const std::string& text) {
    Json::Value message(Json::objectValue);
    message["jsonrpc"] = "2.0";
    message["id"] = id;
    message["error"]["code"] = code;
    message["error"]["message"] = text;
    send(message);
}

void Server::State::notify(const char* method, const Json::Value& params) {
    Json::Value message(Json::objectValue);
    message["jsonrpc"] = "2.0";
    message["method"] = method;
    message["params"] = params;
    send(message);
}

void Server::State::show(int type, const std::string& text) {
    Json::Value params(Json::objectValue);
    params["type"] = type;
    params["message"] = std::string(kName) + ": " + text;
    notify("window/showMessage", params);
}
void Server::State::log(int type, const std::string& text) {
    Json::Value params(Json::objectValue);
    params["type"] = type;
    params["message"] = text;
    notify("window/logMessage", params);
}

void Server::State::check(Document* document) {
    if (document->checked != nullptr || !document->checkError.empty()) return;
    auto checked = std::make_unique<CheckedBuffer>();
    android::base::Result<void> made = checkBuffer(document->text, document->map->lines(),
                                                   document->disk, settings, checked.get());
    if (made.ok()) {
        document->checked = std::move(checked);
    } else {
        const std::string& error = made.error().message();
        document->checkError = error.empty() ? "it cannot be checked" : error;
        log(1, escapedText(document->uri) + " cannot be checked: " + document->checkError);
    }
}

void Server::State::publishPending() {
    // The settings asked for decide the first diagnostics: a publish
    // before them would be replaced a moment later.
    if (!configurationRequest.empty()) return;
    for (auto& entry : documents) {
        Document& document = *entry.second;
        if (document.published) continue;
        check(&document);
        notify("textDocument/publishDiagnostics", diagnosticsOf(document, client, helpUri));
        document.published = true;
    }
}

void Server::State::useSettings(const ClientWords& given) {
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
        if (!fresh.apply({word}).ok()) refuse("'" + escapedText(word) + "'");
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

void Server::State::settingsFrom(const Json::Value& value) {
    ClientWords clientWords;
    // null is what Neovim 0.7 answers for a section it does not have:
    // no settings, as [] and {} are.
    if (!wordsFrom(value, &clientWords.words, &clientWords.notWords)) {
        show(1,
             "the settings are not a list of the checker's words, nor an object whose "
             "\"arguments\" are one; they are left out");
        return;
    }
    useSettings(clientWords);
}

void Server::State::pullSettings() {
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

Document* Server::State::documentNamed(const std::string& uri) {
    auto found = documents.find(uri);
    return found == documents.end() ? nullptr : found->second.get();
}

}  // namespace lsp
}  // namespace vesk
