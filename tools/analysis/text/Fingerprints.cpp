// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "text/Fingerprints.h"

#include <stdint.h>

#include "ProfileFormat.h"

namespace vesk {

namespace {

// Whether a stands before b in the file, by offset where both have one.
bool before(const SourceLocation& a, const SourceLocation& b) {
    if (a.offset != kNoOffset && b.offset != kNoOffset) return a.offset < b.offset;
    return a.line != b.line ? a.line < b.line : a.column < b.column;
}

// What names an element whatever lines stand above it: its name values
// ("Package name=com.a"), or, where it has none, its place among the
// elements of its name ("Package #3").
std::string identityOf(const std::vector<ScannedElement>& elements, size_t index) {
    namespace format = android::profile_format;
    const ScannedElement& element = elements[index];
    std::string identity = element.name;
    bool named = false;
    for (const char* key : {format::kPackageAttributes[format::kName],
                            format::kEvictedPackageAttributes[format::kComingName],
                            format::kEvictedPackageAttributes[format::kStillName]}) {
        if (const ScannedAttribute* attribute = element.attribute(key)) {
            identity.append(" ").append(key).append("=").append(attribute->value);
            named = true;
        }
    }
    if (named) return identity;
    size_t place = 0;
    for (size_t i = 0; i <= index; i++) place += elements[i].name == element.name ? 1 : 0;
    return identity + " #" + std::to_string(place);
}

// The element a diagnostic stands in: the last to start at or before it.
// Empty for one before every element, which is of the file as a whole.
std::string elementOf(const Diagnostic& diagnostic, const std::vector<ScannedElement>* elements) {
    if (elements == nullptr) return "";
    size_t found = elements->size();
    for (size_t i = 0; i < elements->size() && !before(diagnostic.at, (*elements)[i].at); i++) {
        found = i;
    }
    return found == elements->size() ? "" : identityOf(*elements, found);
}

// 64-bit FNV-1a: the same on every host, so a fingerprint made on one
// build machine matches the next one's.
uint64_t hashOf(const std::string& text) {
    uint64_t hash = 0xcbf29ce484222325u;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    return hash;
}

// The rule, the element and the arguments, each field ended by a byte no
// text of a fingerprint holds where it is: never a line or a column.
std::string fingerprintText(const Diagnostic& diagnostic, const std::string& element) {
    std::string text = flagOf(diagnostic.id) + '\x1e' + element + '\x1e';
    for (const DiagArg& arg : diagnostic.args) {
        text += static_cast<char>('0' + static_cast<int>(arg.kind));
        if (arg.kind == ArgKind::kText) {
            text += arg.text;
        } else if (arg.kind == ArgKind::kList) {
            for (const std::string& item : arg.items) text += item + '\x1f';
        } else {
            text += std::to_string(arg.number);
        }
        text += '\x1e';
    }
    return text;
}

}  // namespace

std::string fingerprintOf(const Diagnostic& diagnostic, const std::vector<ScannedElement>* elements,
                          std::map<std::string, size_t>* seen) {
    const std::string text = fingerprintText(diagnostic, elementOf(diagnostic, elements));
    static const char kHex[] = "0123456789abcdef";
    uint64_t hash = hashOf(text);
    std::string hex(16, '0');
    for (size_t i = 16; i-- > 0; hash >>= 4) hex[i] = kHex[hash & 0xf];
    return hex + ":" + std::to_string(++(*seen)[text]);
}

}  // namespace vesk
