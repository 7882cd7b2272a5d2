// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Rules on elements the library did not turn into records: the rejected
// ones, and those it ignores because their name is not a profile element's.
#include <strings.h>

#include <optional>
#include <string>
#include <utility>

#include "ProfileFormat.h"
#include "names/Characters.h"
#include "names/NearNames.h"
#include "rules/Rules.h"

namespace vesk {

namespace format = android::profile_format;

namespace {

bool sameIgnoringCase(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

// The attribute a required name was plainly meant by: the same name in
// another case, or a near miss of it.
bool meantAs(const std::string& written, const char* required) {
    if (written == required) return false;
    return sameIgnoringCase(written, required) || nearMissOf(written, &required, 1) != nullptr;
}

// Whether the element holds the required name as written, or an attribute
// plainly meant as it.
bool writtenSomehow(const ScannedElement& element, const char* required) {
    for (const ScannedAttribute& attribute : element.attributes) {
        if (attribute.name == required || meantAs(attribute.name, required)) return true;
    }
    return false;
}

FixIt renameAt(const SourceLocation& at, size_t length, const std::string& text) {
    return FixIt::replacement(at.offset, at.offset + length, text);
}

// A rename is safe where the name written is a slip of one required name
// alone; a slip of several is a guess among them.
Applicability renameApplicability(ElementKind kind, const std::string& written);

// The required attributes, all there but in another order, put in order:
// each name="value" text moves whole, and the blanks between them stay.
bool reorderFix(const ProfileScan& scan, const ScannedElement& element, RequiredAttributes required,
                FixIt* fix) {
    const std::vector<ScannedAttribute>& attributes = element.attributes;
    if (attributes.size() < required.count) return false;
    std::vector<size_t> order;
    for (size_t i = 0; i < required.count; i++) {
        for (size_t k = 0; k < required.count; k++) {
            if (attributes[k].name == required.names[i]) order.push_back(k);
        }
        if (order.size() != i + 1 || !attributes[order.back()].hasOffsets()) return false;
    }
    const size_t begin = attributes[0].at.offset;
    const size_t end = attributes[required.count - 1].valueEnd + 1;
    auto text = [&](size_t k) {
        return bytesBetween(scan, attributes[k].at.offset, attributes[k].valueEnd + 1);
    };
    std::string ordered;
    for (size_t i = 0; i < required.count; i++) {
        ordered += text(order[i]);
        if (i + 1 < required.count) {
            ordered += bytesBetween(scan, attributes[i].valueEnd + 1, attributes[i + 1].at.offset);
        }
    }
    *fix = FixIt::replacement(begin, end, ordered);
    return true;
}

std::string fpsRangeList() {
    std::string list;
    for (const auto& row : format::kFpsRanges) {
        if (row.name[0] == '\0') continue;
        list += (list.empty() ? "" : " ") + std::string(row.name);
    }
    return list;
}

bool isFpsRange(const std::string& text) {
    for (const auto& row : format::kFpsRanges) {
        if (text == row.name) return true;
    }
    return false;
}

// "30,5" for "5,30": the larger number written first.
bool reversedFpsRange(const std::string& text, std::string* accepted) {
    size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    std::string swapped = text.substr(comma + 1) + "," + text.substr(0, comma);
    if (!isFpsRange(swapped) || swapped == text) return false;
    *accepted = swapped;
    return true;
}

// The accepted range a typed range plainly means: the same numbers
// without the blanks a hand puts after a comma ("5, 30"), which is surely
// what was meant, or in the other order ("30,5"), which may as well be a
// slip for another row ("5,20"): a guess. Never from a value that holds a
// reference, whose bytes are not its text.
struct FpsRangeMend {
    std::string accepted;
    bool swapped = false;
};
std::optional<FpsRangeMend> plainFpsRange(const std::string& typed) {
    if (typed.find('&') != std::string::npos) return std::nullopt;
    std::string compact;
    for (char c : typed) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
    }
    if (compact.empty()) return std::nullopt;
    if (compact != typed && isFpsRange(compact)) return FpsRangeMend{compact, false};
    std::string accepted;
    if (!reversedFpsRange(compact, &accepted)) return std::nullopt;
    return FpsRangeMend{accepted, true};
}

}  // namespace

RequiredAttributes requiredAttributesOf(ElementKind kind) {
    if (kind == ElementKind::kEvictedPackage) {
        return {format::kEvictedPackageAttributes, format::kEvictedPackageAttributeCount};
    }
    return {format::kPackageAttributes, format::kPackageAttributeCount};
}

namespace {

Applicability renameApplicability(ElementKind kind, const std::string& written) {
    RequiredAttributes required = requiredAttributesOf(kind);
    size_t candidates = 0;
    for (size_t i = 0; i < required.count; i++) {
        if (meantAs(written, required.names[i])) candidates++;
    }
    return candidates == 1 ? Applicability::kSafe : Applicability::kUnsafe;
}

}  // namespace

size_t requiredIndexOf(ElementKind kind, const std::string& attribute) {
    RequiredAttributes required = requiredAttributesOf(kind);
    for (size_t i = 0; i < required.count; i++) {
        if (attribute == required.names[i] || meantAs(attribute, required.names[i])) return i;
    }
    return kNotRequired;
}

const char* elementNameOf(ElementKind kind) {
    return kind == ElementKind::kEvictedPackage ? format::kEvictedPackageElement
                                                : format::kPackageElement;
}

std::string bytesBetween(const ProfileScan& scan, size_t begin, size_t end) {
    if (begin == kNoOffset || end == kNoOffset || begin > end || end > scan.bytes().size()) {
        return "";
    }
    return scan.bytes().substr(begin, end - begin);
}

namespace {

// The name at position index should be wanted. Where it is wanted but for
// characters that only look like its letters, the two print alike, so the
// note names the character, where it stands.
Diagnostic wrongAttributeNote(const ProfileScan& scan, const ScannedAttribute& wrong, size_t index,
                              const char* wanted) {
    Diagnostic note;
    if (wrong.at.offset != kNoOffset && withAsciiLookalikesReplaced(wrong.name) == wanted &&
        lookalikeNote(scan, wrong.at.offset, wrong.name, wrong.name, &note)) {
        return note;
    }
    return diagnosticAt<DiagId::note_wrong_attribute>(wrong.at, wrong.name.size(), index, wanted,
                                                      wrong.name);
}

}  // namespace

Diagnostic rejectionOf(const ProfileScan& scan, const JoinedElement& joined) {
    const ScannedElement& element = *joined.element;
    // Under the start tag's '<' and name, where the bytes tell.
    const size_t tagLength = element.at.offset != kNoOffset ? element.name.size() + 1 : 0;
    Diagnostic error = diagnosticAt<DiagId::rejected_element>(element.at, tagLength, element.name,
                                                              joined.rejection);
    RequiredAttributes required = requiredAttributesOf(element.kind);
    const std::vector<ScannedAttribute>& attributes = element.attributes;

    // The first position that holds another name than its own.
    std::vector<bool> named(required.count, false);
    for (size_t i = 0; i < required.count && i < attributes.size(); i++) {
        if (attributes[i].name == required.names[i]) continue;
        // A required attribute written nowhere, and the next ones moved up
        // into its place: it is missing, and the one in its place is right.
        const size_t meantIndex = requiredIndexOf(element.kind, attributes[i].name);
        if (meantIndex != kNotRequired && meantIndex > i &&
            !writtenSomehow(element, required.names[i])) {
            break;
        }
        const ScannedAttribute& wrong = attributes[i];
        error.at = wrong.at;
        error.length = wrong.name.size();
        // The fix mends the error; the note that names the fault shows it.
        const size_t shownWith = error.notes.size();
        error.notes.push_back(wrongAttributeNote(scan, wrong, i, required.names[i]));
        // Never to a name the element already has: two attributes of one
        // name are malformed XML, which would lose every element after it.
        FixIt reorder;
        if (meantAs(wrong.name, required.names[i]) && wrong.at.offset != kNoOffset &&
            element.attribute(required.names[i]) == nullptr) {
            error.fixes.push_back(
                    Fix::of(renameApplicability(element.kind, wrong.name),
                            {renameAt(wrong.at, wrong.name.size(), required.names[i])})
                            .shownWithNote(shownWith));
        } else if (reorderFix(scan, element, required, &reorder)) {
            // Every name is there as written: only their order moves.
            error.fixes.push_back(Fix::safe({reorder}).shownWithNote(shownWith));
        }
        named[i] = true;
        break;
    }

    // Each required name not written as such: misspelt or in another case
    // somewhere, and so named; else missing.
    std::vector<std::string> missing;
    for (size_t i = 0; i < required.count; i++) {
        if (named[i] || element.attribute(required.names[i]) != nullptr) continue;
        const ScannedAttribute* slip = nullptr;
        for (const ScannedAttribute& attribute : attributes) {
            if (meantAs(attribute.name, required.names[i])) {
                slip = &attribute;
                break;
            }
        }
        if (slip == nullptr) {
            missing.push_back(required.names[i]);
            continue;
        }
        if (slip->at.offset != kNoOffset) {
            error.fixes.push_back(
                    Fix::of(renameApplicability(element.kind, slip->name),
                            {renameAt(slip->at, slip->name.size(), required.names[i])})
                            .shownWithNote(error.notes.size()));
        }
        error.notes.push_back(wrongAttributeNote(scan, *slip, i, required.names[i]));
    }
    if (missing.size() == 1) {
        error.notes.push_back(
                diagnosticAt<DiagId::note_missing_attribute>(element.at, tagLength, missing[0]));
    } else if (!missing.empty()) {
        error.notes.push_back(
                diagnosticAt<DiagId::note_missing_attributes>(element.at, tagLength, missing));
    }

    // Every name in place: the library turned down the frame-rate range.
    // With a name out of place, the range is looked at too, where it stands,
    // so that mending the names does not bring out one more error.
    const bool namesInPlace = error.notes.empty();
    const ScannedAttribute* fpsAttribute = nullptr;
    if (element.kind == ElementKind::kPackage && namesInPlace &&
        attributes.size() >= required.count) {
        fpsAttribute = &attributes[format::kFpsRange];
    } else if (element.kind == ElementKind::kPackage) {
        for (const ScannedAttribute& attribute : attributes) {
            if (requiredIndexOf(element.kind, attribute.name) == format::kFpsRange &&
                !isFpsRange(attribute.value)) {
                fpsAttribute = &attribute;
            }
        }
    }
    if (fpsAttribute != nullptr) {
        const ScannedAttribute& fps = *fpsAttribute;
        if (namesInPlace) {
            error.at = fps.at;
            error.length = fps.hasOffsets() ? fps.name.size() : 0;
        }
        if (fps.hasOffsets()) {
            // "３０,３０" from an input method's wide mode is the range it shows.
            std::string typed = bytesBetween(scan, fps.valueBegin, fps.valueEnd);
            Diagnostic lookalike;
            std::optional<FpsRangeMend> mend;
            if (lookalikeNote(scan, fps.valueBegin, typed, fps.value, &lookalike)) {
                typed = withAsciiLookalikesReplaced(typed);
                error.notes.push_back(std::move(lookalike));
                if (isFpsRange(typed)) mend = FpsRangeMend{typed, false};
            }
            if (!mend) mend = plainFpsRange(typed);
            if (mend) {
                error.fixes.push_back(
                        Fix::of(mend->swapped ? Applicability::kUnsafe : Applicability::kSafe,
                                {FixIt::replacement(fps.valueBegin, fps.valueEnd, mend->accepted)})
                                .shownWithNote(error.notes.size()));
            }
        }
        error.notes.push_back(
                diagnosticAt<DiagId::note_fps_range>(fps.at, fps.hasOffsets() ? fps.name.size() : 0,
                                                     fps.name, fpsRangeList(), fps.value));
    }
    return error;
}

namespace {

// The profile element whose attributes element holds: a Package's first and
// every one of its others, or a pairing's two, in any case; else null.
const char* kindByAttributes(const ScannedElement& element) {
    for (ElementKind kind : {ElementKind::kPackage, ElementKind::kEvictedPackage}) {
        RequiredAttributes required = requiredAttributesOf(kind);
        if (!sameIgnoringCase(element.attributes[0].name, required.names[0])) continue;
        bool all = true;
        for (size_t i = 1; i < required.count && all; i++) {
            bool present = false;
            for (const ScannedAttribute& attribute : element.attributes) {
                present |= sameIgnoringCase(attribute.name, required.names[i]);
            }
            all = present;
        }
        if (all) return elementNameOf(kind);
    }
    return nullptr;
}

// Whether element starts with exactly the attributes that meant requires,
// so that renaming it makes an element the library takes.
bool startsWithRequiredAttributes(const ScannedElement& element, const char* meant) {
    RequiredAttributes required = requiredAttributesOf(meant == format::kEvictedPackageElement
                                                               ? ElementKind::kEvictedPackage
                                                               : ElementKind::kPackage);
    if (element.attributes.size() < required.count) return false;
    for (size_t i = 0; i < required.count; i++) {
        if (element.attributes[i].name != required.names[i]) return false;
    }
    return true;
}

}  // namespace

const char* meantAsProfileElement(const ScannedElement& element) {
    if (element.kind != ElementKind::kOther || element.holdsProfileElements ||
        element.attributes.empty()) {
        return nullptr;
    }
    // What the attributes say wins over what the name is nearly.
    if (const char* byAttributes = kindByAttributes(element)) return byAttributes;
    if (element.nearName != nullptr) return element.nearName;
    size_t colon = element.name.rfind(':');
    if (colon != std::string::npos) {
        std::string local = element.name.substr(colon + 1);
        if (local == format::kPackageElement) return format::kPackageElement;
        if (local == format::kEvictedPackageElement) return format::kEvictedPackageElement;
    }
    return nullptr;
}

void checkIgnoredElement(const ProfileScan& scan, const ScannedElement& element,
                         std::vector<Diagnostic>* out) {
    const char* meant = meantAsProfileElement(element);
    if (meant == nullptr) return;
    size_t colon = element.name.rfind(':');
    bool prefixed = colon != std::string::npos && element.name.substr(colon + 1) == meant;
    Diagnostic error =
            prefixed ? diagnosticAt<DiagId::prefixed_element>(element.at, 0, element.name,
                                                              element.name.substr(0, colon), meant)
                     : diagnosticAt<DiagId::misnamed_element>(element.at, 0, element.name, meant);
    // "<" then the name, in the start tag and in the end tag: only where
    // both can be renamed does the file stay well-formed.
    const bool startTagTells =
            element.at.offset != kNoOffset &&
            bytesBetween(scan, element.at.offset + 1,
                         element.at.offset + 1 + element.name.size()) == element.name;
    const std::optional<Lookalike> lookalike = firstLookalike(element.name);
    Diagnostic note;
    if (!prefixed && startTagTells &&
        lookalikeNote(scan, element.at.offset + 1, element.name, element.name, &note)) {
        error.notes.push_back(std::move(note));
    } else if (!prefixed && lookalike) {
        error.notes.push_back(diagnosticAt<DiagId::note_lookalike>(
                element.at, 0, element.name, lookalike->codePoint,
                std::string(1, lookalike->latin)));
    }
    const bool endTagTells =
            element.emptyElementTag ||
            (element.endTagOffset != kNoOffset &&
             bytesBetween(scan, element.endTagOffset + 2,
                          element.endTagOffset + 2 + element.name.size()) == element.name);
    if (startTagTells) error.length = element.name.size() + 1;
    // Plain only where the renamed element loads as it stands, and where its
    // name and its attributes do not point at different elements.
    const bool plain = startsWithRequiredAttributes(element, meant) &&
                       (element.nearName == nullptr || element.nearName == meant);
    if (startTagTells && endTagTells && plain) {
        // Safe where the name is a slip of the one meant; renamed from its
        // attributes alone, a guess.
        Fix rename =
                Fix::of(element.nearName == meant ? Applicability::kSafe : Applicability::kUnsafe,
                        {FixIt::replacement(element.at.offset + 1,
                                            element.at.offset + 1 + element.name.size(), meant)});
        if (!element.emptyElementTag) {
            rename.edits.push_back(
                    FixIt::replacement(element.endTagOffset + 2,
                                       element.endTagOffset + 2 + element.name.size(), meant));
        }
        error.fixes.push_back(std::move(rename));
    }
    out->push_back(std::move(error));
}

}  // namespace vesk
