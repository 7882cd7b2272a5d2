// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The JSON of the protocol's messages: read strictly, written as ASCII, and
// their members taken only as the kinds they are, as the platform's jsoncpp,
// built without exceptions, needs.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include <json/json.h>

#include "Positions.h"

namespace vesk {
namespace lsp {

// value as one line of JSON, every character past ASCII escaped.
std::string jsonText(const Json::Value& value);

// text read strictly, and refused past the nesting an LSP message has.
bool parseJson(const std::string& text, Json::Value* value);

// A member of object, if object is an object that has it.
const Json::Value* member(const Json::Value& object, const char* key);

// A member that is a string, in *out; a boolean member that is true; the
// value at a path of members; whether an array holds a string.
bool stringMember(const Json::Value& object, const char* key, std::string* out);

bool boolMember(const Json::Value& object, std::initializer_list<const char*> path);

const Json::Value* path(const Json::Value& object, std::initializer_list<const char*> keys);

bool arrayHolds(const Json::Value* array, const char* text);

// A number without a fraction; a Position of the protocol.
bool isWholeNumber(const Json::Value& value);

bool positionFrom(const Json::Value* json, Position* position);

// The checker's words from a client's settings: a list of them, or an
// object that holds the list as "arguments".
bool wordsFrom(const Json::Value& settings, std::vector<std::string>* words,
               std::vector<std::string>* bad);

}  // namespace lsp
}  // namespace vesk
