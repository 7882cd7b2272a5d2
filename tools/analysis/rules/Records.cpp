// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Rules on records: what an element gave the library that will not work as
// its author meant, from names no lookup can match to size lists camera
// code will not read.
#include <string.h>

#include <utility>
#include <vector>

#include "ProfileFormat.h"
#include "names/Characters.h"
#include "names/NearNames.h"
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
    if (foreign.empty()) {
        for (char c : value) {
            if (isPackageNameCharacter(static_cast<unsigned char>(c))) continue;
            out->push_back(diagnosticAt<DiagId::name_symbol>(attribute.at, length, attribute.name,
                                                             value, std::string(1, c)));
            return;
        }
        return;
    }
    Diagnostic error = diagnosticAt<DiagId::name_character>(attribute.at, length, attribute.name,
                                                            value, foreign);
    std::string typed, trimmed;
    Diagnostic lookalike;
    if (typedValue(scan, attribute, &typed) && trimmedName(typed, &trimmed)) {
        error.fixes.push_back(
                Fix::safe({FixIt::replacement(attribute.valueBegin, attribute.valueEnd, trimmed)}));
    } else if (!typed.empty() &&
               lookalikeNote(scan, attribute.valueBegin, typed, value, &lookalike)) {
        // Each foreign character only looks like the one of a package name
        // that stands in its place: the name meant is plain.
        const std::string meant = withAsciiLookalikesReplaced(typed);
        bool plain = true;
        for (uint32_t point : codePoints(meant)) plain = plain && isPackageNameCharacter(point);
        if (plain) {
            error.fixes.push_back(
                    Fix::safe({FixIt::replacement(attribute.valueBegin, attribute.valueEnd, meant)})
                            .shownWithNote(error.notes.size()));
        }
        error.notes.push_back(std::move(lookalike));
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
    // Blanks around the sizes are all that is wrong: they go, and so does a
    // pasted character that shows as one (a no-break space) or as nothing.
    // A blank inside a size ("1280 x720") is no plain slip.
    std::string typed, compact;
    if (typedValue(scan, sizes, &typed)) {
        // "1280×720": the sign is named, and the 'x' it looks like is meant.
        Diagnostic lookalike;
        const bool looksLike =
                lookalikeNote(scan, sizes.valueBegin, typed, sizes.value, &lookalike);
        if (looksLike) {
            typed = withAsciiLookalikesReplaced(typed);
            warning.notes.push_back(std::move(lookalike));
        }
        std::string size;   // the size being read, up to its comma
        size_t blanks = 0;  // the bytes of blanks at its end
        auto endSize = [&]() {
            compact.append(size, 0, size.size() - blanks);
            size.clear();
            blanks = 0;
        };
        for (size_t i = 0; i < typed.size();) {
            uint32_t c = 0;
            const size_t length = decodeUtf8(typed, i, typed.size(), &c);
            const Appearance looks = appearanceOf(c);
            const bool blank = c == ' ' || c == '\t' || looks == Appearance::kSpaceLike ||
                               looks == Appearance::kInvisible;
            if (c == ',') {
                endSize();
                compact += ',';
            } else if (blank) {
                if (!size.empty()) {
                    size.append(typed, i, length);
                    blanks += length;
                }
            } else {
                size += c == 'X' ? std::string(1, 'x')  // "1920X1080": the letter meant
                                 : typed.substr(i, length);
                blanks = 0;
            }
            i += length;
        }
        endSize();
        if (isSizeList(compact)) {
            Fix fix = Fix::safe({FixIt::replacement(sizes.valueBegin, sizes.valueEnd, compact)});
            warning.fixes.push_back(looksLike ? std::move(fix).shownWithNote(0) : std::move(fix));
        }
    }
    out->push_back(std::move(warning));
}

// Whether a and b differ by one slip: a character added, left out or
// changed, or two neighbours swapped. A digit is no slip, as "camera2"
// beside "camera" is another app; nor is a change in a last part of
// fewer than four characters, as "com.a" beside "com.b".
bool oneSlipApart(const std::string& a, const std::string& b) {
    if (a == b) return false;
    const std::string& longer = a.size() >= b.size() ? a : b;
    const std::string& shorter = a.size() >= b.size() ? b : a;
    if (longer.size() - shorter.size() > 1) return false;
    size_t first = 0;
    while (first < shorter.size() && shorter[first] == longer[first]) first++;
    const size_t lastPart = longer.rfind('.');
    if (lastPart != std::string::npos && longer.size() - lastPart - 1 < 4) return false;
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (isDigit(longer[first]) || (first < shorter.size() && isDigit(shorter[first]))) return false;
    if (longer.size() != shorter.size()) {
        return longer.compare(first + 1, std::string::npos, shorter, first) == 0;
    }
    if (longer.compare(first + 1, std::string::npos, shorter, first + 1) == 0) return true;
    return first + 1 < longer.size() && longer[first] == shorter[first + 1] &&
           longer[first + 1] == shorter[first] &&
           longer.compare(first + 2, std::string::npos, shorter, first + 2) == 0;
}

}  // namespace

void checkPairingNames(const std::vector<JoinedElement>& elements, const TakenNames& taken,
                       std::vector<Diagnostic>* out) {
    for (const JoinedElement& joined : elements) {
        if (joined.kind != ElementKind::kEvictedPackage || !joined.isRecord()) continue;
        for (size_t i : {format::kComingName, format::kStillName}) {
            const ScannedAttribute& attribute = joined.element->attributes[i];
            const std::string stored = attribute.value.substr(0, format::kStoredNameBytes);
            if (taken.packages.count(stored) != 0) continue;
            for (const auto& package : taken.packages) {
                if (!oneSlipApart(stored, package.first)) continue;
                const size_t length = attribute.hasOffsets() ? attribute.name.size() : 0;
                Diagnostic warning = diagnosticAt<DiagId::pairing_near_package>(
                        attribute.at, length, attribute.name, attribute.value,
                        format::kPackageElement, package.first);
                const SourceLocation& at = package.second;
                warning.notes.push_back(diagnosticAt<DiagId::note_near_package>(
                        at,
                        at.offset != kNoOffset ? strlen(format::kPackageAttributes[format::kName])
                                               : 0,
                        format::kPackageElement, format::kPackageAttributes[format::kName],
                        package.first));
                out->push_back(std::move(warning));
                break;
            }
        }
    }
}

// The bytes as typed, then the text the note names, as the caller has them.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
bool lookalikeNote(const ProfileScan& scan, size_t begin, const std::string& typed,
                   const std::string& shown, Diagnostic* note) {
    const std::optional<Lookalike> lookalike = firstAsciiLookalike(typed);
    if (!lookalike || begin == kNoOffset) return false;
    const SourceLocation at = scan.locate(begin + lookalike->offset);
    const std::string ascii(1, lookalike->latin);
    *note = latinLookalike(lookalike->codePoint) != 0
                    ? diagnosticAt<DiagId::note_lookalike>(at, lookalike->length, shown,
                                                           lookalike->codePoint, ascii)
                    : diagnosticAt<DiagId::note_lookalike_sign>(at, lookalike->length, shown,
                                                                lookalike->codePoint, ascii);
    return true;
}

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
