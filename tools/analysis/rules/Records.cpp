// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Rules on records: what an element gave the library that will not work as
// its author meant, from names no lookup can match to size lists camera
// code will not read.
#include <utility>
#include <vector>

#include "ProfileFormat.h"
#include "names/Characters.h"
#include "names/Utf8.h"
#include "rules/Rules.h"

namespace vesk {

namespace format = android::profile_format;

namespace {

bool readPositive(const std::string& text, size_t* i) {
    if (*i >= text.size() || text[*i] < '1' || text[*i] > '9') return false;
    while (*i < text.size() && text[*i] >= '0' && text[*i] <= '9') ++*i;
    return true;
}

// "1920x1080,1280x720": WIDTHxHEIGHT, positive, comma-separated, no blanks.
bool isSizeList(const std::string& text) {
    for (size_t i = 0;; i++) {
        if (!readPositive(text, &i) || i >= text.size() || text[i] != 'x') return false;
        i++;
        if (!readPositive(text, &i)) return false;
        if (i == text.size()) return true;
        if (text[i] != ',') return false;
    }
}

// The value's bytes as typed, where they can be read and hold no entity:
// only then is an edit of them an edit of the value.
bool typedValue(const ProfileScan& scan, const ScannedAttribute& attribute, std::string* typed) {
    if (!attribute.hasOffsets()) return false;
    *typed = bytesBetween(scan, attribute.valueBegin, attribute.valueEnd);
    return typed->find('&') == std::string::npos;
}

// What a paste leaves at the ends of a name: blanks, and the characters
// that show as nothing or as a plain space.
bool pastedAround(uint32_t point) {
    return point == ' ' || point == '\t' || point == '\r' || point == '\n' ||
           appearanceOf(point) == Appearance::kSpaceLike ||
           appearanceOf(point) == Appearance::kInvisible ||
           appearanceOf(point) == Appearance::kLineSeparator;
}

// The name without what a paste left at either end; false when that is
// not all that is wrong with it.
bool trimmedName(const std::string& typed, std::string* trimmed) {
    struct Character {
        size_t begin;
        size_t end;
        uint32_t point;
    };
    std::vector<Character> characters;
    for (size_t i = 0; i < typed.size();) {
        uint32_t point = 0;
        const size_t length = decodeUtf8(typed, i, typed.size(), &point);
        characters.push_back({i, i + length, point});
        i += length;
    }
    size_t first = 0, last = characters.size();
    while (first < last && pastedAround(characters[first].point)) first++;
    while (last > first && pastedAround(characters[last - 1].point)) last--;
    if (first == last || (first == 0 && last == characters.size())) return false;
    *trimmed = typed.substr(characters[first].begin,
                            characters[last - 1].end - characters[first].begin);
    for (uint32_t point : codePoints(*trimmed)) {
        if (!isNameCharacter(point)) return false;
    }
    return true;
}

// The first character no package name holds, as "U+00A0". XML reads a
// typed tab as a space, so where the bytes show a tab, a tab is named.
std::string foreignCharacterOf(const ProfileScan& scan, const ScannedAttribute& attribute) {
    for (uint32_t point : codePoints(attribute.value)) {
        if (isNameCharacter(point)) continue;
        std::string typed;
        if (point == ' ' && typedValue(scan, attribute, &typed)) {
            for (uint32_t typedPoint : codePoints(typed)) {
                if (isNameCharacter(typedPoint)) continue;
                if (typedPoint == '\t') return textOf<TextId::tab_read_as_space>(typedPoint);
                break;
            }
        }
        return codePointName(point);
    }
    return "";
}

void checkName(const ProfileScan& scan, const ScannedAttribute& attribute,
               std::vector<Diagnostic>* out) {
    const std::string& value = attribute.value;
    const size_t length = attribute.hasOffsets() ? attribute.name.size() : 0;
    if (value.size() > format::kStoredNameBytes) {
        out->push_back(diagnosticAt<DiagId::name_cut>(attribute.at, length, attribute.name,
                                                      value.size(), format::kStoredNameBytes));
    }
    if (value.empty()) {
        out->push_back(diagnosticAt<DiagId::empty_name>(attribute.at, length, attribute.name));
        return;
    }
    std::string foreign = foreignCharacterOf(scan, attribute);
    if (foreign.empty()) return;
    Diagnostic error = diagnosticAt<DiagId::name_character>(attribute.at, length, attribute.name,
                                                            value, foreign);
    std::string typed, trimmed;
    if (typedValue(scan, attribute, &typed) && trimmedName(typed, &trimmed)) {
        error.fixes.push_back(
                Fix::safe({FixIt::replacement(attribute.valueBegin, attribute.valueEnd, trimmed)}));
    }
    out->push_back(std::move(error));
}

// Lookups return the first record with a name, so a later one is never seen.
void checkTaken(const ScannedElement& element, const ScannedAttribute& key,
                std::map<std::string, SourceLocation>* first, std::vector<Diagnostic>* out) {
    std::string stored = key.value.substr(0, format::kStoredNameBytes);
    auto taken = first->emplace(stored, key.at);
    if (taken.second) return;
    const size_t length = key.hasOffsets() ? key.name.size() : 0;
    Diagnostic twice =
            diagnosticAt<DiagId::duplicate_name>(key.at, length, stored, key.name, element.name);
    twice.notes.push_back(diagnosticAt<DiagId::note_earlier_name>(
            taken.first->second, taken.first->second.offset != kNoOffset ? length : 0, element.name,
            key.name, stored));
    out->push_back(std::move(twice));
}

void checkSizeList(const ProfileScan& scan, const ScannedAttribute& sizes,
                   std::vector<Diagnostic>* out) {
    if (sizes.value.empty() || isSizeList(sizes.value)) return;
    Diagnostic warning = diagnosticAt<DiagId::size_list>(
            sizes.at, sizes.hasOffsets() ? sizes.name.size() : 0, sizes.name, sizes.value);
    // Blanks after the commas are all that is wrong: they go, and so does a
    // pasted character that shows as one (a no-break space) or as nothing.
    std::string typed, compact;
    if (typedValue(scan, sizes, &typed)) {
        for (size_t i = 0; i < typed.size();) {
            uint32_t c = 0;
            const size_t length = decodeUtf8(typed, i, typed.size(), &c);
            const bool afterComma = !compact.empty() && compact.back() == ',';
            const Appearance looks = appearanceOf(c);
            if (!afterComma || (c != ' ' && c != '\t' && looks != Appearance::kSpaceLike &&
                                looks != Appearance::kInvisible)) {
                compact.append(typed, i, length);
            }
            i += length;
        }
        if (isSizeList(compact)) {
            warning.fixes.push_back(
                    Fix::safe({FixIt::replacement(sizes.valueBegin, sizes.valueEnd, compact)}));
        }
    }
    out->push_back(std::move(warning));
}

}  // namespace

void checkRecord(const ProfileScan& scan, const ScannedElement& element, TakenNames* taken,
                 std::vector<Diagnostic>* out) {
    const std::vector<ScannedAttribute>& attributes = element.attributes;
    RequiredAttributes required = requiredAttributesOf(element.kind);
    if (attributes.size() < required.count) return;  // not as the library read it
    const bool package = element.kind == ElementKind::kPackage;
    const ScannedAttribute& key =
            attributes[package ? size_t{format::kName} : size_t{format::kComingName}];
    checkName(scan, key, out);
    checkTaken(element, key, package ? &taken->packages : &taken->comings, out);
    if (package) {
        for (size_t i : {format::kPreviewSizes, format::kVideoSizes, format::kPictureSizes}) {
            checkSizeList(scan, attributes[i], out);
        }
    } else {
        const ScannedAttribute& still = attributes[format::kStillName];
        checkName(scan, still, out);
        if (still.value.substr(0, format::kStoredNameBytes) ==
            key.value.substr(0, format::kStoredNameBytes)) {
            out->push_back(diagnosticAt<DiagId::self_pairing>(
                    still.at, still.hasOffsets() ? still.name.size() : 0, element.name,
                    still.value));
        }
    }
    for (size_t i = required.count; i < attributes.size(); i++) {
        out->push_back(diagnosticAt<DiagId::extra_attribute>(
                attributes[i].at, attributes[i].hasOffsets() ? attributes[i].name.size() : 0,
                attributes[i].name));
    }
}

void checkRejectedValues(const ProfileScan& scan, const ScannedElement& element,
                         std::vector<Diagnostic>* out) {
    for (const ScannedAttribute& attribute : element.attributes) {
        const size_t meant = requiredIndexOf(element.kind, attribute.name);
        if (meant == kNotRequired) continue;
        if (element.kind == ElementKind::kEvictedPackage || meant == format::kName) {
            checkName(scan, attribute, out);
        } else if (meant != format::kFpsRange) {
            checkSizeList(scan, attribute, out);
        }
    }
}

}  // namespace vesk
