// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// vesk-camprofiles-check --lsp: the Language Server Protocol (3.17) on
// standard input and output, over the checker's own analysis.
#pragma once

#include <stddef.h>

#include <memory>
#include <string>
#include <vector>

#include "Framing.h"

namespace vesk {
namespace lsp {

// Where the server's messages go, each a whole JSON text.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void send(const std::string& body) = 0;
};

class Server {
public:
    // words: the -W options and --strict of the command line; a client's
    // settings come after them, so the client has the last word. helpUri:
    // the page of the checker's help, which each diagnostic's code links to;
    // empty where none is installed.
    Server(MessageSink* sink, std::vector<std::string> words, std::string helpUri = "");
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Serves every message from reader until exit or the end of the input,
    // and returns the exit status the protocol asks for: 0 after shutdown,
    // else 1.
    int serve(FrameReader* reader);

    // Known to the files that serve messages alone (ServerState.h).
    struct State;

private:
    std::unique_ptr<State> mState;
};

// Serves standard input and output; returns the exit status.
int runLanguageServer(const std::vector<std::string>& words, const std::string& helpUri);

}  // namespace lsp
}  // namespace vesk
