// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

// The requests a client makes once it is initialized: one table binds each
// method to the function that serves it and to the capability that offers
// it, so that a feature is a row here and a function in its own file.
#include "Protocol.h"
#include "ServerState.h"

namespace vesk {
namespace lsp {

namespace {

using State = Server::State;

// A request as a handler takes it: its id, to answer, and its params.
struct Request {
    // Both members are references, so a Request is good only while the caller's id and params
    // live; a handler that kept one for later would be left with dangling references.
    const Json::Value& id;
    const Json::Value& params;
};

// The document a request names, checked; null, answered, when it is not
// open.
Document* openDocument(State& state, const Json::Value& id, const std::string& uri) {
    auto found = state.documents.find(uri);
    if (found == state.documents.end()) {
        state.fail(id, kInvalidParams, "the document is not open");
        return nullptr;
    }
    // The check runs before the pointer is handed out because callers go straight on to use the
    // document's map. The pointer is borrowed: state.documents keeps the ownership, and it holds
    // only while the entry does.
    state.check(found->second.get());
    return found->second.get();
}

// A request at a position: its document and the offset there, or null,
// answered.
template <typename Params>
Document* locate(State& state, const Request& request, Params* params, size_t* offset) {
    const Json::Value& id = request.id;
    const Json::Value& json = request.params;
    // When the read fails, the uri is looked up again by itself to choose the message. A document
    // that is unnamed or not open is reported as such, even if the position is bad as well.
    if (!fromJSON(json, params)) {
        std::string uri;
        const Json::Value* textDocument = member(json, "textDocument");
        if (textDocument == nullptr || !stringMember(*textDocument, "uri", &uri) ||
            state.documents.count(uri) == 0) {
            state.fail(id, kInvalidParams, "the document is not open");
        } else {
            state.fail(id, kInvalidParams,
                       "a position is a line and a character, both whole numbers");
        }
        return nullptr;
    }
    Document* document = openDocument(state, id, params->uri);
    // The offset is written only when there is a document, so the caller must test the returned
    // pointer first. The conversion uses the map of the text just checked, in the encoding agreed
    // with the client.
    if (document != nullptr) *offset = document->map->offsetOf(params->position);
    return document;
}

// Answers a request at a position with answer(document, offset, params),
// or fails it where the position names no open document.
template <typename Params = TextDocumentPositionParams, typename Answer>
void answerAt(State& state, const Request& request, Answer answer) {
    Params params;
    size_t offset = 0;
    // Null means locate has already sent the failure, so nothing more is done here; a second
    // answer to the same id would break the protocol.
    if (Document* document = locate(state, request, &params, &offset)) {
        state.reply(request.id, answer(*document, offset, params));
    }
}

void hover(State& state, const Request& request) {
    // Capturing by reference is sound because answerAt calls the function before it returns and
    // does not keep it.
    answerAt(state, request, [&](const Document& document, size_t offset, const auto&) {
        return hoverAt(document, offset, state.client);
    });
}

void completion(State& state, const Request& request) {
    answerAt(state, request, [&](const Document& document, size_t offset, const auto&) {
        return completionAt(document, offset, state.client);
    });
}

void definition(State& state, const Request& request) {
    answerAt(state, request, [](const Document& document, size_t offset, const auto&) {
        return definitionAt(document, offset);
    });
}

void references(State& state, const Request& request) {
    // The type is named so that the overload reading includeDeclaration is chosen; the default
    // parameter type would read only the uri and position.
    answerAt<ReferenceParams>(
            state, request,
            [](const Document& document, size_t offset, const ReferenceParams& params) {
                return referencesAt(document, offset, params.includeDeclaration);
            });
}

void highlight(State& state, const Request& request) {
    answerAt(state, request, [](const Document& document, size_t offset, const auto&) {
        return highlightsAt(document, offset);
    });
}

void prepareRename(State& state, const Request& request) {
    answerAt(state, request, [](const Document& document, size_t offset, const auto&) {
        return renameTargetAt(document, offset);
    });
}

// This does not go through answerAt, which replies with whatever its function returns: a rename
// can still be refused after its document and offset are found, and that has to be sent as an
// error.
void rename(State& state, const Request& request) {
    const Json::Value& id = request.id;
    RenameParams params;
    size_t offset = 0;
    Document* document = locate(state, request, &params, &offset);
    if (document == nullptr) return;
    Json::Value edit;
    // The returned string is the reason for refusing, and empty means the edit was made. The edit
    // is therefore sent only after that test.
    const std::string refused = renameAt(*document, offset, params.newName, &edit);
    if (!refused.empty()) {
        state.fail(id, kInvalidParams, refused);
        return;
    }
    state.reply(id, edit);
}

void symbols(State& state, const Request& request) {
    TextDocumentParams params;
    // A failed read gets no answer of its own: the uri is cleared and openDocument fails it like
    // any other address that is not open.
    if (!fromJSON(request.params, &params)) params.uri.clear();
    if (Document* document = openDocument(state, request.id, params.uri)) {
        state.reply(request.id, symbolsOf(*document, state.client));
    }
}

// A range has two positions where locate handles one, so the steps are repeated here: read, tell a
// missing document from a bad range, then open and convert.
void codeAction(State& state, const Request& request) {
    const Json::Value& id = request.id;
    const Json::Value& json = request.params;
    CodeActionParams params;
    if (!fromJSON(json, &params)) {
        std::string uri;
        const Json::Value* textDocument = member(json, "textDocument");
        if (textDocument != nullptr && stringMember(*textDocument, "uri", &uri) &&
            state.documents.count(uri) != 0) {
            state.fail(id, kInvalidParams, "codeAction takes a range");
        } else {
            state.fail(id, kInvalidParams, "the document is not open");
        }
        return;
    }
    Document* document = openDocument(state, id, params.uri);
    if (document == nullptr) return;
    // Both ends are converted on the same map, after openDocument has checked the text. A
    // character past its line's end is taken as the line's end, so a range reaching too far is
    // shortened and not refused.
    const Span range = {document->map->offsetOf(params.start), document->map->offsetOf(params.end)};
    state.reply(id, codeActionsOf(*document, range, params.only, state.settings, state.client,
                                  state.helpUri));
}

// A function and not a constant, because the table holds a function pointer for each capability's
// value.
Json::Value yes() {
    return true;
}

Json::Value completionOptions() {
    Json::Value options(Json::objectValue);
    // After these characters the client asks for completion without being told to; in XML they
    // come where a tag, an attribute or a value begins. The first append turns the new, null
    // member into an array.
    for (const char* trigger : {"<", " ", "\"", "'"}) options["triggerCharacters"].append(trigger);
    return options;
}

Json::Value codeActionOptions() {
    Json::Value options(Json::objectValue);
    // Kinds are hierarchical by their dots, so a client asking for source.fixAll also covers
    // source.fixAll.vesk.
    for (const char* kind : {"quickfix", "source.fixAll.vesk"}) {
        options["codeActionKinds"].append(kind);
    }
    return options;
}

Json::Value renameOptions() {
    Json::Value options(Json::objectValue);
    // This is what tells the client it may send textDocument/prepareRename, and why that method's
    // row in the table has no capability of its own.
    options["prepareProvider"] = true;
    return options;
}

// The table is read twice: addCapabilities announces its rows and State::request dispatches by
// them, so what is offered and what is served stay in step. A row that names a capability must
// also give an offer, which is called without a test; a row without one leaves both null.
const struct Handler {
    const char* method;
    void (*serve)(State& state, const Request& request);
    const char* capability;  // the server capability that offers it, if any
    Json::Value (*offer)();  // its value
} kHandlers[] = {
        {"textDocument/hover", hover, "hoverProvider", yes},
        {"textDocument/completion", completion, "completionProvider", completionOptions},
        {"textDocument/definition", definition, "definitionProvider", yes},
        {"textDocument/references", references, "referencesProvider", yes},
        {"textDocument/documentHighlight", highlight, "documentHighlightProvider", yes},
        {"textDocument/prepareRename", prepareRename, nullptr, nullptr},
        {"textDocument/rename", rename, "renameProvider", renameOptions},
        {"textDocument/documentSymbol", symbols, "documentSymbolProvider", yes},
        {"textDocument/codeAction", codeAction, "codeActionProvider", codeActionOptions},
};

}  // namespace

// Members are added to the object passed in, and those already there under other names are left
// alone.
void addCapabilities(Json::Value* capabilities) {
    for (const Handler& row : kHandlers) {
        if (row.capability != nullptr) (*capabilities)[row.capability] = row.offer();
    }
}

// The order of the tests is the server's life cycle: initialize is the one method accepted at
// first, then anything is refused until it has succeeded, then anything is refused after shutdown,
// and only what is left reaches the table. Each branch returns once it has answered.
void Server::State::request(const Json::Value& id, const std::string& method,
                            const Json::Value& params) {
    if (method == "initialize") {
        if (initialized) {
            fail(id, kInvalidRequest, "initialize may be sent only once");
            return;
        }
        // Tested before initialized is set, so a client whose params were refused here may send
        // initialize again.
        if (!params.isObject()) {
            fail(id, kInvalidParams, "initialize takes an object");
            return;
        }
        initialized = true;
        reply(id, initialize(params));
        return;
    }
    if (!initialized) {
        fail(id, kServerNotInitialized, "the first request must be initialize");
        return;
    }
    // This stands before the test for shutdown, so a second shutdown is refused too. A second
    // initialize never gets here, as it is refused above.
    if (shutDown) {
        fail(id, kInvalidRequest, "the server is shut down; only exit is left");
        return;
    }
    if (method == "shutdown") {
        shutDown = true;
        // The protocol wants a result of null for shutdown, which a default Json::Value is. Here
        // only the flag changes; the process goes on until exit.
        reply(id, Json::Value());
        return;
    }
    for (const Handler& row : kHandlers) {
        if (method == row.method) {
            row.serve(*this, {id, params});
            return;
        }
    }
    // The method's name is the client's own text, so it goes through escapedText before it is put
    // into the message.
    fail(id, kMethodNotFound, "no method " + escapedText(method));
}

}  // namespace lsp
}  // namespace vesk
