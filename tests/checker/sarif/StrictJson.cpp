// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "sarif/StrictJson.h"

#include <stdint.h>

#include <memory>

#include "names/Utf8.h"

namespace vesk_test {

namespace {

// The first string value of value, at any depth, whose token as written in
// text holds a raw control character; JSON allows them only escaped.
bool findRawControl(const Json::Value& value, const std::string& text, size_t* offset) {
    if (value.isString()) {
        for (size_t i = static_cast<size_t>(value.getOffsetStart());
             i < static_cast<size_t>(value.getOffsetLimit()) && i < text.size(); i++) {
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // would count as control characters.
            if (static_cast<unsigned char>(text[i]) >= 0x20) continue;
            *offset = i;
            return true;
        }
        return false;
    }
    if (!value.isArray() && !value.isObject()) return false;
    for (const Json::Value& item : value) {
        if (findRawControl(item, text, offset)) return true;
    }
    return false;
}

}  // namespace

bool readStrictJson(const std::string& text, Json::Value* value, std::string* error) {
    for (size_t i = 0; i < text.size();) {
        uint32_t c;
        size_t length = vesk::decodeUtf8(text, i, text.size(), &c);
        if (c == vesk::kNotACharacter) {
            *error = "not UTF-8 at byte " + std::to_string(i);
            return false;
        }
        i += length;
    }
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(text.data(), text.data() + text.size(), value, error)) return false;
    size_t offset = 0;
    if (findRawControl(*value, text, &offset)) {
        *error = "a raw control character in a string at byte " + std::to_string(offset);
        return false;
    }
    return true;
}

}  // namespace vesk_test
