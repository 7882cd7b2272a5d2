// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// What the language server's answers share: the protocol's numbers, and
// where the profile elements of a checked buffer stand and what names them.
// For the files of tools/lsp/ that answer requests, and no others.
#pragma once

#include <stddef.h>

#include <string>

#include <json/json.h>

#include "Checking.h"
#include "Features.h"
#include "ProfileFormat.h"
#include "Protocol.h"

namespace vesk {
namespace lsp {

namespace format = android::profile_format;

// The protocol's numbers for what it names.
enum : int {
    kCompletionClass = 7,
    kCompletionProperty = 10,
    kCompletionValue = 12,
    kCompletionReference = 18
};
enum : int { kSymbolPackage = 4, kSymbolEvent = 24 };
enum : int { kPlainText = 1, kSnippet = 2 };

inline bool within(size_t offset, const Span& span) {
    return offset >= span.begin && offset <= span.end;
}

inline bool overlaps(const Span& a, const Span& b) {
    return a.begin <= b.end && b.begin <= a.end;
}

inline const char* const* attributesOf(ProfileKind kind, size_t* count) {
    if (kind == ProfileKind::kPackage) {
        *count = format::kPackageAttributeCount;
        return format::kPackageAttributes;
    }
    *count = format::kEvictedPackageAttributeCount;
    return format::kEvictedPackageAttributes;
}

inline const char* elementName(ProfileKind kind) {
    return kind == ProfileKind::kPackage ? format::kPackageElement : format::kEvictedPackageElement;
}

inline std::string slotText(size_t slot, size_t count) {
    return "[" + std::to_string(slot + 1) + "/" + std::to_string(count) + "]";
}

inline size_t slotsOf(const CheckedBuffer& checked, ProfileKind kind) {
    return kind == ProfileKind::kPackage ? checked.packageSlots : checked.evictionSlots;
}

// The text a record is found by: a Package's name, a pairing's coming name.
inline const ProfileAttribute* keyOf(const ProfileElement& element) {
    return element.attribute(element.kind == ProfileKind::kPackage
                                     ? format::kPackageAttributes[format::kName]
                                     : format::kEvictedPackageAttributes[format::kComingName]);
}

// The Package record a lookup of name answers, among the elements.
inline const ProfileElement* packageAnswering(const CheckedBuffer& checked,
                                              const std::string& name) {
    size_t slot = checked.lookup(name, false);
    if (slot >= checked.packageSlots) return nullptr;
    for (const ProfileElement& element : checked.elements) {
        if (element.kind == ProfileKind::kPackage && element.slot == slot) return &element;
    }
    return nullptr;
}

// The Package that name stands for: the record a lookup answers, else the
// first Package of that name that the library rejected, which is where a
// user goes to learn why.
inline const ProfileElement* packageNamed(const CheckedBuffer& checked, const std::string& name) {
    if (const ProfileElement* answering = packageAnswering(checked, name)) return answering;
    for (const ProfileElement& element : checked.elements) {
        const ProfileAttribute* key = keyOf(element);
        if (element.kind == ProfileKind::kPackage && key != nullptr && key->value == name) {
            return &element;
        }
    }
    return nullptr;
}

inline bool isPairingName(const std::string& name) {
    return name == format::kEvictedPackageAttributes[format::kComingName] ||
           name == format::kEvictedPackageAttributes[format::kStillName];
}

// The Package that a place names: a Package's name, or a pairing's name
// that a lookup finds it by. found says which attribute was under the caret.
inline const ProfileElement* packageAt(const CheckedBuffer& checked, size_t offset,
                                       bool* fromPairing) {
    for (const ProfileElement& element : checked.elements) {
        if (!within(offset, element.tag)) continue;
        for (const ProfileAttribute& attribute : element.attributes) {
            if (!within(offset, attribute.valueSpan)) continue;
            if (element.kind == ProfileKind::kPackage && &attribute == keyOf(element)) {
                // A later Package of the same name, or a rejected one, is
                // one more place that names the package a lookup finds.
                *fromPairing = false;
                return packageNamed(checked, attribute.value);
            }
            if (element.kind == ProfileKind::kEvictedPackage && isPairingName(attribute.name)) {
                *fromPairing = true;
                return packageNamed(checked, attribute.value);
            }
        }
    }
    return nullptr;
}

inline Span keySpan(const ProfileElement& element) {
    const ProfileAttribute* key = keyOf(element);
    return key != nullptr ? key->valueSpan : element.nameSpan;
}

}  // namespace lsp
}  // namespace vesk
