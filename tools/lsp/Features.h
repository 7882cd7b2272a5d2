// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// What the server answers about one open document: its diagnostics, code
// actions, hover, completion, definition, references, highlights, renames
// and symbols, as the protocol's JSON, from the document's checked buffer.
#pragma once

#include <stddef.h>

#include <memory>
#include <string>

#include <json/json.h>

#include "Checking.h"
#include "Positions.h"

namespace vesk {
namespace lsp {

// What the client said it takes, at initialize.
struct ClientFeatures {
    PositionEncoding encoding = PositionEncoding::kUtf16;
    bool markdownHover = false;
    bool snippets = false;
    bool relatedInformation = false;
    bool hierarchicalSymbols = false;
};

struct Document {
    std::string uri;
    std::string text;
    Json::Value version;
    std::unique_ptr<PositionMap> map;        // of text
    std::unique_ptr<CheckedBuffer> checked;  // of text, or null until it is checked
    std::string checkError;                  // why it could not be, when checked is null
    OnDisk disk = OnDisk::kUnknown;          // how its file is stored, when it has one
    bool published = false;                  // the diagnostics of text are out

    void setText(std::string newText, PositionEncoding encoding);
};

// The publishDiagnostics parameters for the document's checked text.
Json::Value diagnosticsOf(const Document& document, const ClientFeatures& client,
                          const std::string& helpUri);

// The code actions within range: a quickfix for each fix-it of a finding
// there, and source.fixAll.vesk when kinds allows it. fixAll runs --fix's
// rounds with settings' levels, so it is made only when asked for.
Json::Value codeActionsOf(const Document& document, const Span& range, const Json::Value& only,
                          const CheckSettings& settings, const ClientFeatures& client,
                          const std::string& helpUri);

Json::Value hoverAt(const Document& document, size_t offset, const ClientFeatures& client);
Json::Value completionAt(const Document& document, size_t offset, const ClientFeatures& client);
Json::Value definitionAt(const Document& document, size_t offset);
Json::Value referencesAt(const Document& document, size_t offset, bool includeDeclaration);
Json::Value highlightsAt(const Document& document, size_t offset);
// The package name at offset that a rename renames: its range and text, or
// null.
Json::Value renameTargetAt(const Document& document, size_t offset);
// The edit that renames it in every Package and pairing that names it;
// null where there is none. Why newName can be no package's name, where it
// cannot, and no edit; else "".
std::string renameAt(const Document& document, size_t offset, const std::string& newName,
                     Json::Value* edit);
Json::Value symbolsOf(const Document& document, const ClientFeatures& client);

}  // namespace lsp
}  // namespace vesk
