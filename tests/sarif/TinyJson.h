// A strict reader of JSON for the SARIF tests: it refuses what a lenient
// one would let through (a raw control character in a string, ill-formed
// UTF-8, a trailing comma), so that a fault in the log's escaping fails a
// test rather than a code-review upload.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vesk_test {

struct JsonValue {
    enum Type { kNull, kBool, kNumber, kString, kArray, kObject } type = kNull;
    bool boolean = false;
    std::string text;  // a string's value, or a number as written
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;

    bool has(const std::string& key) const;
    // The member or item; a null value when there is none.
    const JsonValue& operator[](const std::string& key) const;
    const JsonValue& operator[](size_t index) const;
    size_t size() const { return type == kObject ? members.size() : items.size(); }
    unsigned long number() const { return std::stoul(text); }
};

// False, with *error saying where, for anything but one well-formed value.
bool parseJson(const std::string& text, JsonValue* value, std::string* error);

}  // namespace vesk_test
