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
#include "Protocol.h"
#include "Server.h"
#include "VeskVersion.h"

namespace vesk {
namespace lsp {

inline constexpr char kName[] = "vesk-camprofiles-check";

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

// The capabilities of every request the server serves, as initialize
// answers them.
void addCapabilities(Json::Value* capabilities);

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
    std::string helpUri;               // where the checker's help is installed, if it is

    void send(const Json::Value& message);
    void reply(const Json::Value& id, const Json::Value& result);
    void fail(const Json::Value& id, int code, const std::string& text);
    void notify(const char* method, const Json::Value& params);
    // text is the server's own, or escaped: nothing of a document goes out
    // as it stands.
    void show(int type, const std::string& text);
    void log(int type, const std::string& text);
    void check(Document* document);
    void publishPending();

    // What a client's settings hold: its words, and the JSON of the items
    // that are no strings, which are left out too.
    struct ClientWords {
        std::vector<std::string> words;
        std::vector<std::string> notWords;
    };
    void useSettings(const ClientWords& given);
    void settingsFrom(const Json::Value& value);
    void pullSettings();
    Document* documentNamed(const std::string& uri);

    Json::Value initialize(const Json::Value& params);
    void handle(const Incoming& incoming);
    void request(const Json::Value& id, const std::string& method, const Json::Value& params);
    void notification(const std::string& method, const Json::Value& params);
    bool cancelled(const Json::Value& id);
    void applyChange(EditedText* edited, const ContentChange& change);
};

}  // namespace lsp
}  // namespace vesk
