// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

// The protocol's parameters and results as this server reads and writes
// them: each read from its JSON by one fromJSON, which says false where a
// member it needs is missing or of another type, and each result written by
// one toJSON. Nothing else in the server reads a request's members.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

#include <json/json.h>

#include "Checking.h"
#include "Features.h"
#include "Positions.h"

namespace vesk {
namespace lsp {

// The section of a client's settings that holds the checker's words.
inline constexpr char kSection[] = "vesk-camprofiles-check";

struct TextDocumentParams {
    std::string uri;
};
bool fromJSON(const Json::Value& params, TextDocumentParams* out);

struct TextDocumentPositionParams {
    std::string uri;
    Position position;
};
bool fromJSON(const Json::Value& params, TextDocumentPositionParams* out);

struct ReferenceParams : TextDocumentPositionParams {
    bool includeDeclaration = false;
};
bool fromJSON(const Json::Value& params, ReferenceParams* out);

struct RenameParams : TextDocumentPositionParams {
    std::string newName;
};
bool fromJSON(const Json::Value& params, RenameParams* out);

struct CodeActionParams {
    std::string uri;
    Position start;
    Position end;
    Json::Value only;  // null for every kind
};
bool fromJSON(const Json::Value& params, CodeActionParams* out);

struct DidOpenParams {
    std::string uri;
    std::string text;
    Json::Value version;  // null where the client sent none that is whole
};
bool fromJSON(const Json::Value& params, DidOpenParams* out);

// One of a didChange's contentChanges: a whole new text, or a range of the
// old one replaced. valid is false where it has no text or its range is
// none, so that the one change is left out and not the batch.
struct ContentChange {
    bool valid = false;
    bool ranged = false;
    Position start;
    Position end;
    std::string text;
};

struct DidChangeParams {
    std::string uri;
    Json::Value version;  // null where the client sent none that is whole
    std::vector<ContentChange> changes;
};
bool fromJSON(const Json::Value& params, DidChangeParams* out);

struct DidChangeConfigurationParams {
    // The server's own section of the settings pushed; null where there is
    // none, which asks the client for them instead.
    Json::Value settings;
};
bool fromJSON(const Json::Value& params, DidChangeConfigurationParams* out);

struct InitializeParams {
    ClientFeatures client;
    bool offsetEncodingAsked = false;  // as Neovim 0.7 asks, answered in kind
    bool pullConfiguration = false;
    bool hasOptions = false;
    Json::Value options;  // initializationOptions
};
bool fromJSON(const Json::Value& params, InitializeParams* out);

// The one conversion of an engine's diagnostic into the protocol's: its
// range the one the engine gives it (CheckedBuffer::rangeOf), in the
// client's units; its code links to helpUri where the checker's help is
// installed.
Json::Value toJSON(const Document& document, const Diagnostic& diagnostic,
                   const ClientFeatures& client, const std::string& helpUri);

Json::Value rangeOf(const PositionMap& map, const Span& span);
Json::Value locationOf(const Document& document, const Span& span);

// A WorkspaceEdit of one document.
Json::Value workspaceEdit(const Document& document, const std::vector<TextEdit>& edits);

}  // namespace lsp
}  // namespace vesk
