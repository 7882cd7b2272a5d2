// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Random message streams through the language server, as a client of any
// quality would send them. The input is cut at each 0x1e byte into pieces:
// a piece that starts with '{' is sent framed, any other as raw bytes, so
// that both whole messages and broken framing reach the server; an odd
// first byte starts the stream with an initialize. The seeds hold members
// of every wrong type: jsoncpp built without exceptions, as the platform
// builds it, aborts where one is read as the type it is not, and here,
// where jsoncpp throws instead, nothing catches it. On every input the
// server ends, writes only JSON messages, and fails no request for a fault
// of its own.
#include <stdio.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include <json/json.h>

#include "Framing.h"
#include "Server.h"

namespace {

// JSON-RPC's code for a fault of the server's own.
constexpr int kInternalError = -32603;

void check(bool holds, const char* what) {
    if (holds) return;
    (void)fprintf(stderr, "lsp_fuzzer: %s\n", what);
    abort();
}

class JsonOnly : public vesk::lsp::MessageSink {
public:
    void send(const std::string& body) override {
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value value;
        std::string errors;
        check(reader->parse(body.data(), body.data() + body.size(), &value, &errors) &&
                      value.isObject() && value["jsonrpc"] == "2.0",
              "the server wrote something that is no JSON-RPC message");
        const Json::Value& error = static_cast<const Json::Value&>(value)["error"];
        check(!error.isObject() || error["code"] != kInternalError,
              "the server failed a request for a fault of its own");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string stream;
    if ((data[0] & 1) != 0) {
        stream = vesk::lsp::framed(
                "{\"jsonrpc\":\"2.0\",\"id\":0,\"method\":\"initialize\",\"params\":{"
                "\"capabilities\":{}}}");
    }
    size_t start = 0;
    while (start <= input.size()) {
        size_t end = input.find('\x1e', start);
        if (end == std::string::npos) end = input.size();
        const std::string piece = input.substr(start, end - start);
        stream += !piece.empty() && piece[0] == '{' ? vesk::lsp::framed(piece) : piece;
        start = end + 1;
    }
    vesk::lsp::MemorySource source(stream);
    vesk::lsp::FrameReader reader(&source);
    JsonOnly sink;
    vesk::lsp::Server server(&sink, {});
    const int status = server.serve(&reader);
    check(status == 0 || status == 1, "an exit status the protocol has not");
    return 0;
}
