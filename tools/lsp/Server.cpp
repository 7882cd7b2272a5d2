// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "Server.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <deque>
#include <map>
#include <utility>

#include <json/json.h>

#include "Protocol.h"
#include "ServerState.h"
#include "check/Levels.h"

namespace vesk {
namespace lsp {

namespace {

// Writes each message whole, however many writes it takes. The first failure is kept in mBroken,
// and from then on send() drops what it is given, so callers need no check of their own and ask
// broken() once at the end.
class FdSink : public MessageSink {
public:
    explicit FdSink(int fd) : mFd(fd) {}
    void send(const std::string& body) override {
        const std::string bytes = framed(body);
        size_t written = 0;
        while (written < bytes.size() && !mBroken) {
            // A pipe may take only part: if 60 of 100 bytes go out, the next turn starts at byte
            // 60 with 40 left.
            ssize_t n = write(mFd, bytes.data() + written, bytes.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                mBroken = true;
                break;
            }
            written += static_cast<size_t>(n);
        }
    }
    bool broken() const { return mBroken; }

private:
    int mFd;
    bool mBroken = false;
};

}  // namespace

Json::Value Server::State::initialize(const Json::Value& json) {
    InitializeParams params;
    (void)fromJSON(json, &params);  // an object, as request() has seen
    client = params.client;
    pullConfiguration = params.pullConfiguration;
    if (params.hasOptions) settingsFrom(params.options);
    Json::Value result(Json::objectValue);
    // Neovim 0.7 reads the encoding from here.
    if (params.offsetEncodingAsked) result["offsetEncoding"] = nameOf(client.encoding);
    Json::Value& server = result["capabilities"];
    server["positionEncoding"] = nameOf(client.encoding);
    server["textDocumentSync"]["openClose"] = true;
    server["textDocumentSync"]["change"] = 2;  // incremental
    server["textDocumentSync"]["save"] = Json::Value(Json::objectValue);
    addCapabilities(&server);
    result["serverInfo"]["name"] = kName;
    result["serverInfo"]["version"] = VESK_VERSION;
    return result;
}

// Whether a $/cancelRequest of id waits behind the request: then it is
// answered as cancelled, and not served.
bool Server::State::cancelled(const Json::Value& id) {
    // The request itself has already left the queue, so only later messages are searched, at most
    // kReadAhead of them. A match stays queued and is handled in its turn as a notification.
    for (const Incoming& later : queue) {
        std::string method;
        if (!later.json || !stringMember(later.message, "method", &method) ||
            method != "$/cancelRequest") {
            continue;
        }
        // Ids compare by type as well as value: the string "1" does not cancel the request 1.
        const Json::Value* cancelledId = path(later.message, {"params", "id"});
        if (cancelledId != nullptr && *cancelledId == id) return true;
    }
    return false;
}

void Server::State::handle(const Incoming& incoming) {
    if (incoming.fault) {
        fail(Json::Value(), kParseError, "no message could be read: " + incoming.what);
        return;
    }
    if (!incoming.json) {
        fail(Json::Value(), kParseError, "the message is not JSON");
        return;
    }
    const Json::Value& message = incoming.message;
    std::string version;
    const Json::Value* id = member(message, "id");
    const bool validId = id != nullptr && (id->isString() || isWholeNumber(*id));
    if (!message.isObject() || !stringMember(message, "jsonrpc", &version) || version != "2.0" ||
        (id != nullptr && !validId)) {
        fail(validId ? *id : Json::Value(), kInvalidRequest,
             "a message is a JSON-RPC 2.0 object with a string or integer id");
        return;
    }
    const Json::Value* methodValue = member(message, "method");
    if (methodValue == nullptr) {
        // A response to a request of ours.
        if (id == nullptr ||
            (member(message, "result") == nullptr && member(message, "error") == nullptr)) {
            fail(Json::Value(), kInvalidRequest, "a message without a method is no response");
            return;
        }
        const Json::Value* result = member(message, "result");
        if (id->isString() && id->asString() == configurationRequest) {
            configurationRequest.clear();
            if (result != nullptr && result->isArray() && result->size() == 1) {
                settingsFrom((*result)[0]);
            }
            publishPending();
        }
        return;
    }
    const Json::Value* params = member(message, "params");
    // Clients send null for no params; JSON-RPC would leave them out.
    if (params != nullptr && params->isNull()) params = nullptr;
    if (!methodValue->isString() ||
        (params != nullptr && !params->isObject() && !params->isArray())) {
        fail(validId ? *id : Json::Value(), kInvalidRequest,
             "a method is a string, and params an object or an array");
        return;
    }
    const std::string method = methodValue->asString();
    const Json::Value noParams(Json::objectValue);
    if (id == nullptr) {
        notification(method, params != nullptr ? *params : noParams);
        return;
    }
    // A client waiting for an answer is no client typing: what it has
    // changed is published first.
    publishPending();
    if (initialized && cancelled(*id)) {
        fail(*id, kRequestCancelled, "the request was cancelled");
        return;
    }
    request(*id, method, params != nullptr ? *params : noParams);
}

Server::Server(MessageSink* sink, std::vector<std::string> words, std::string helpUri)
    : mState(std::make_unique<State>()) {
    mState->sink = sink;
    mState->words = std::move(words);
    mState->helpUri = std::move(helpUri);
    mState->useSettings({});
}

// Defined here because State is complete here; the header only declares it, and unique_ptr must
// see the whole type to delete it.
Server::~Server() = default;

int Server::serve(FrameReader* reader) {
    State& state = *mState;
    bool ended = false;
    while (!state.exited) {
        // Whatever has come is read before the next is served, so that a
        // cancellation can reach its request and a run of changes is
        // checked once, at its end.
        while (!ended && state.queue.size() < kReadAhead &&
               (state.queue.empty() || reader->pending())) {
            if (state.queue.empty() && !reader->pending()) state.publishPending();
            Frame frame = reader->next();
            Incoming incoming;
            if (frame.kind == Frame::Kind::kEnd) {
                ended = true;
                break;
            }
            if (frame.kind == Frame::Kind::kFault) {
                incoming.fault = true;
                incoming.what = frame.fault;
            } else {
                incoming.json = parseJson(frame.body, &incoming.message);
            }
            state.queue.push_back(std::move(incoming));
        }
        if (state.queue.empty()) break;
        Incoming incoming = std::move(state.queue.front());
        state.queue.pop_front();
        state.handle(incoming);
    }
    if (!state.exited) {
        // A client gone without answering the pull still gets what it has.
        state.configurationRequest.clear();
        state.publishPending();
    }
    return state.shutDown ? 0 : 1;
}

int runLanguageServer(const std::vector<std::string>& given, const std::string& helpUri) {
    // VS Code's language client adds --stdio to the command it starts a
    // server with; standard input and output are all this server speaks.
    std::vector<std::string> words;
    for (const std::string& word : given) {
        if (word != "--stdio") words.push_back(word);
    }
    CheckSettings settings;
    // A word that sets no level is named as the server's own usage; a -W
    // option that names no warning is refused as the command line refuses it.
    for (const std::string& word : words) {
        if (setsLevels(word)) continue;
        std::string text = std::string(kName) + ": --lsp takes -W options and --strict, not '" +
                           escapedText(word) + "'\n";
        (void)fwrite(text.data(), 1, text.size(), stderr);
        return 2;
    }
    if (android::base::Result<void> applied = settings.apply(words); !applied.ok()) {
        std::string text = std::string(kName) + ": " + applied.error().message() + "\n";
        (void)fwrite(text.data(), 1, text.size(), stderr);
        return 2;
    }
    // The protocol owns standard output: it gets a descriptor of its own,
    // and whatever else would write there goes to standard error.
    (void)fflush(stdout);
    int protocol = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (protocol < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        perror(kName);
        return 2;
    }
    // A client that goes away is a failed write, not a signal.
    (void)signal(SIGPIPE, SIG_IGN);
    FdSink sink(protocol);
    FdSource source(STDIN_FILENO);
    FrameReader reader(&source);
    Server server(&sink, words, helpUri);
    int status = server.serve(&reader);
    (void)close(protocol);
    return sink.broken() ? 1 : status;
}

}  // namespace lsp
}  // namespace vesk
