// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The JSON of the protocol's messages: read strictly, written as ASCII, and
// their members taken only as the kinds they are.
#include "Messages.h"

#include <string.h>

#include <memory>

namespace vesk {
namespace lsp {

namespace {

// The JSON of one message is no deeper than this; deeper is no LSP message.
constexpr int kJsonDepth = 64;

// Whether text nests no deeper than limit, counting brackets outside
// strings. The platform builds jsoncpp and this server without exceptions,
// and there a text past jsoncpp's stack limit aborts the process instead of
// throwing, so the depth is measured before jsoncpp sees the text.
bool nestsWithin(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); i++) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                i++;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            depth--;
        }
    }
    return true;
}

}  // namespace

std::string jsonText(const Json::Value& value) {
    static const Json::StreamWriterBuilder kWriter = [] {
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "";
        // Every character past ASCII as \u: what goes out is JSON whatever
        // bytes a document held.
        builder["emitUTF8"] = false;
        return builder;
    }();
    return Json::writeString(kWriter, value);
}

bool parseJson(const std::string& text, Json::Value* value) {
    static const Json::CharReaderBuilder kReader = [] {
        Json::CharReaderBuilder builder;
        Json::CharReaderBuilder::strictMode(&builder.settings_);
        builder["stackLimit"] = kJsonDepth + 1;
        return builder;
    }();
    if (!nestsWithin(text, kJsonDepth)) return false;
    std::unique_ptr<Json::CharReader> reader(kReader.newCharReader());
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), value, &errors);
}

const Json::Value* member(const Json::Value& object, const char* key) {
    if (!object.isObject()) return nullptr;
    return object.find(key, key + strlen(key));
}

bool stringMember(const Json::Value& object, const char* key, std::string* out) {
    const Json::Value* value = member(object, key);
    if (value == nullptr || !value->isString()) return false;
    *out = value->asString();
    return true;
}

bool boolMember(const Json::Value& object, std::initializer_list<const char*> path) {
    const Json::Value* value = &object;
    for (const char* key : path) {
        value = member(*value, key);
        if (value == nullptr) return false;
    }
    return value->isBool() && value->asBool();
}

const Json::Value* path(const Json::Value& object, std::initializer_list<const char*> keys) {
    const Json::Value* value = &object;
    for (const char* key : keys) {
        value = member(*value, key);
        if (value == nullptr) return nullptr;
    }
    return value;
}

bool arrayHolds(const Json::Value* array, const char* text) {
    if (array == nullptr || !array->isArray()) return false;
    for (const Json::Value& item : *array) {
        if (item.isString() && item.asString() == text) return true;
    }
    return false;
}

bool isWholeNumber(const Json::Value& value) {
    return (value.isInt64() || value.isUInt64()) && value.type() != Json::realValue;
}

bool positionFrom(const Json::Value* json, Position* position) {
    if (json == nullptr) return false;
    const Json::Value* line = member(*json, "line");
    const Json::Value* character = member(*json, "character");
    if (line == nullptr || character == nullptr || !isWholeNumber(*line) ||
        !isWholeNumber(*character) || !line->isUInt64() || !character->isUInt64()) {
        return false;
    }
    position->line = line->asUInt64();
    position->character = character->asUInt64();
    return true;
}

// The checker's words from a client's settings: a list of them, or an
// object that holds the list as "arguments".
bool wordsFrom(const Json::Value& settings, std::vector<std::string>* words,
               std::vector<std::string>* bad) {
    if (settings.isNull()) return true;
    const Json::Value* list = settings.isArray() ? &settings : member(settings, "arguments");
    // An object without them, as clients send when they have no settings,
    // says nothing.
    if (list == nullptr) return settings.isObject();
    if (!list->isArray()) return false;
    for (const Json::Value& word : *list) {
        if (word.isString()) {
            words->push_back(word.asString());
        } else {
            bad->push_back(jsonText(word));
        }
    }
    return true;
}

}  // namespace lsp
}  // namespace vesk
