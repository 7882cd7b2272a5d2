// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The language server's answer to typing: the time from a didChange (one
// character of a size list typed over, as an editor sends it) to the
// publishDiagnostics of the changed text, through the framing, the JSON,
// the edit, the analysis and the library's load, as the checker serves it,
// for the shipped sample and generated files of 5,000 and 7,500 packages;
// and one didChange that holds 10,000 ranged changes.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>
#include <json/json.h>

#include "Framing.h"
#include "ProfileFiles.h"
#include "Server.h"

namespace {

class Published : public vesk::lsp::MessageSink {
public:
    void send(const std::string& body) override {
        if (body.find("\"textDocument/publishDiagnostics\"") != std::string::npos) count++;
    }
    int count = 0;
};

std::string jsonText(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

void serve(vesk::lsp::Server* server, const std::string& bytes) {
    vesk::lsp::MemorySource source(bytes);
    vesk::lsp::FrameReader reader(&source);
    (void)server->serve(&reader);
}

const char kUri[] = "file:///bench/vesk_camprofiles.xml";

// Initializes server and opens text in it, as an editor starts.
void initializeAndOpen(vesk::lsp::Server* server, const std::string& text) {
    Json::Value open(Json::objectValue);
    open["jsonrpc"] = "2.0";
    open["method"] = "textDocument/didOpen";
    open["params"]["textDocument"]["uri"] = kUri;
    open["params"]["textDocument"]["languageId"] = "xml";
    open["params"]["textDocument"]["version"] = 1;
    open["params"]["textDocument"]["text"] = text;
    serve(server, vesk::lsp::framed("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\","
                                    "\"params\":{\"capabilities\":{}}}") +
                          vesk::lsp::framed(jsonText(open)));
}

void BM_DidChangeToDiagnostics(benchmark::State& state, const std::string& text) {
    // The character typed over: the last digit of the first size list.
    const size_t at = text.find("1920x1080") + 8;
    const size_t lineStart = text.rfind('\n', at) + 1;
    Json::Value position(Json::objectValue);
    const std::string before = text.substr(0, at);
    position["line"] = static_cast<Json::UInt64>(std::count(before.begin(), before.end(), '\n'));
    position["character"] = static_cast<Json::UInt64>(at - lineStart);
    Json::Value end = position;
    end["character"] = position["character"].asUInt64() + 1;

    Published sink;
    vesk::lsp::Server server(&sink, {});
    initializeAndOpen(&server, text);
    if (sink.count != 1) state.SkipWithError("no diagnostics on open");

    Json::Value change(Json::objectValue);
    change["jsonrpc"] = "2.0";
    change["method"] = "textDocument/didChange";
    change["params"]["textDocument"]["uri"] = kUri;
    Json::Value edit(Json::objectValue);
    edit["range"]["start"] = position;
    edit["range"]["end"] = end;
    int version = 1;
    for ([[maybe_unused]] auto _ : state) {
        change["params"]["textDocument"]["version"] = ++version;
        edit["text"] = version % 2 == 0 ? "1" : "0";
        change["params"]["contentChanges"] = Json::Value(Json::arrayValue);
        change["params"]["contentChanges"].append(edit);
        serve(&server, vesk::lsp::framed(jsonText(change)));
    }
    if (sink.count != version) state.SkipWithError("a change was not published");
    state.counters["bytes"] = static_cast<double>(text.size());
}

// One didChange of 10,000 ranged changes, as an editor's replace-all sends
// them: a character put into one package name after another, through the
// file and round again. What it costs is the edits and one index of the text, then
// the one check of it.
void BM_ManyRangedChangesInOneDidChange(benchmark::State& state, const std::string& text) {
    Published sink;
    vesk::lsp::Server server(&sink, {});
    initializeAndOpen(&server, text);
    const long lines = std::count(text.begin(), text.end(), '\n');
    Json::Value change(Json::objectValue);
    change["jsonrpc"] = "2.0";
    change["method"] = "textDocument/didChange";
    change["params"]["textDocument"]["uri"] = kUri;
    Json::Value& changes = change["params"]["contentChanges"];
    changes = Json::Value(Json::arrayValue);
    for (int i = 0; i < 10000; i++) {
        Json::Value edit(Json::objectValue);
        // Into each Package's name, after its first letter.
        edit["range"]["start"]["line"] = static_cast<Json::UInt64>(2 + i % (lines - 8));
        edit["range"]["start"]["character"] = 20;
        edit["range"]["end"] = edit["range"]["start"];
        edit["text"] = "x";
        changes.append(edit);
    }
    int version = 1;
    for ([[maybe_unused]] auto _ : state) {
        change["params"]["textDocument"]["version"] = ++version;
        serve(&server, vesk::lsp::framed(jsonText(change)));
    }
    if (sink.count != version) state.SkipWithError("a change was not published");
    state.counters["bytes"] = static_cast<double>(text.size());
}

std::string sample() {
    std::ifstream in(VESK_SAMPLE_PATH, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

BENCHMARK_CAPTURE(BM_DidChangeToDiagnostics, sample, sample())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DidChangeToDiagnostics, packages_5000, vesk_bench::profileFile(5000))
        ->Unit(benchmark::kMillisecond);

// As large again and a half: 1.6 MB.
BENCHMARK_CAPTURE(BM_DidChangeToDiagnostics, packages_7500, vesk_bench::profileFile(7500))
        ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_ManyRangedChangesInOneDidChange, packages_7500, vesk_bench::profileFile(7500))
        ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
