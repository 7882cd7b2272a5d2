// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "rules/Lookups.h"

#include <strings.h>

#include <android-base/stringprintf.h>

#include "ProfileFormat.h"
#include "names/Characters.h"
#include "rules/Rules.h"

namespace vesk {

namespace format = android::profile_format;

namespace {

// The name as a lookup sees it once letter case and every character that no
// package name holds are set aside.
std::string comparable(const std::string& name) {
    // Used only to compare, never to show: "Foo" and "foo" both become "foo". A name made up of
    // nothing but foreign characters becomes empty, which callers must not take for a match.
    std::string kept;
    for (uint32_t point : codePoints(name)) {
        if (!isNameCharacter(point)) continue;
        char c = static_cast<char>(point);
        // Folds ASCII letters by hand, so the result does not depend on the locale.
        kept += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return kept;
}

// The name as an eye reads it: letter case set aside, and each character
// that only looks like an ASCII one read as that one (a Cyrillic 'а' as
// 'a'); what no package name holds and looks like nothing is still set
// aside.
std::string asRead(const std::string& name) {
    std::string kept;
    for (uint32_t point : codePoints(name)) {
        char c = isNameCharacter(point) ? static_cast<char>(point) : asciiLookalike(point);
        if (c == 0) continue;
        kept += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return kept;
}

// The first character of name that only looks like an ASCII one, or 0.
uint32_t firstLookalike(const std::string& name) {
    for (uint32_t point : codePoints(name)) {
        if (!isNameCharacter(point) && asciiLookalike(point) != 0) return point;
    }
    return 0;
}

// The key attribute of an element, by its name in any case.
const ScannedAttribute* keyOf(const ScannedElement& element, const char* key) {
    for (const ScannedAttribute& attribute : element.attributes) {
        if (strcasecmp(attribute.name.c_str(), key) == 0) return &attribute;
    }
    return nullptr;
}

// The first character of name that no package name holds, or 0.
uint32_t firstForeign(const std::string& name) {
    for (uint32_t point : codePoints(name)) {
        if (!isNameCharacter(point)) return point;
    }
    return 0;
}

}  // namespace

size_t answeringSlot(const android::VeskZuvCamProfiles& profiles, const std::string& name,
                     bool evicted) {
    using Profiles = android::VeskZuvCamProfiles;
    if (evicted) {
        // The pointer to member tells the one shared search which name field of the record to
        // compare.
        return format::findFirstSlot(profiles.mEvictedPackageProfiles,
                                     &Profiles::EvictedPackageProfiles::comingPackageName,
                                     name.c_str());
    }
    return format::findFirstSlot(profiles.mPackageProfiles, &Profiles::PackageProfiles::packageName,
                                 name.c_str());
}

std::string selectedRecordLine(const android::VeskZuvCamProfiles& profiles, size_t slot,
                               bool evicted) {
    const size_t count =
            evicted ? profiles.mEvictedPackageProfiles.size() : profiles.mPackageProfiles.size();
    // Slots count from 0 and the line from 1, so slot 0 of 3 is logged as 1 of 3. The slot must be
    // one that was found: the vector's size, which stands for no answer, would give a number past
    // the count.
    return android::base::StringPrintf(
            VESK_SELECTED_RECORD_FORMAT,
            evicted ? format::kEvictedPackageRecords : format::kPackageRecords, slot + 1, count);
}

std::optional<Diagnostic> whyNotFound(const Analysis& analysis, const std::string& name,
                                      bool evicted) {
    const ElementKind wanted = evicted ? ElementKind::kEvictedPackage : ElementKind::kPackage;
    const char* key = evicted ? format::kEvictedPackageAttributes[format::kComingName]
                              : format::kPackageAttributes[format::kName];
    const char* wantedElement = elementNameOf(wanted);
    const std::string looked = comparable(name);
    const std::string read = asRead(name);
    for (const JoinedElement& joined : analysis.join.elements) {
        const ScannedElement& element = *joined.element;
        const char* meant = meantAsProfileElement(element);
        bool ignored = meant != nullptr && meant == wantedElement;
        if (!ignored && joined.kind != wanted) continue;
        const ScannedAttribute* attribute = keyOf(element, key);
        if (attribute == nullptr) continue;
        if (attribute->value == name) {
            if (ignored) {
                return diagnosticAt<DiagId::note_lookup_misnamed>(
                        element.at, 0, evicted, name, element.name, attribute->name, meant);
            }
            if (!joined.isRecord()) {
                return diagnosticAt<DiagId::note_lookup_rejected>(element.at, 0, evicted, name,
                                                                  element.name, key);
            }
            if (name.size() > format::kStoredNameBytes) {
                return diagnosticAt<DiagId::note_lookup_cut>(attribute->at, 0, evicted, name, key,
                                                             format::kStoredNameBytes);
            }
            continue;
        }
        if (!joined.isRecord() || looked.empty()) continue;
        if (comparable(attribute->value) != looked) {
            // The two print alike: only the code point tells them apart.
            if (asRead(attribute->value) != read) continue;
            const uint32_t asked = firstLookalike(name);
            const uint32_t point = asked != 0 ? asked : firstLookalike(attribute->value);
            if (point == 0) continue;
            return diagnosticAt<DiagId::note_lookup_lookalike>(
                    attribute->at, 0, evicted, name, element.name, attribute->name,
                    attribute->value, asked != 0 ? 0 : 1, point,
                    std::string(1, asciiLookalike(point)));
        }
        // Kept with another name than the one asked for, and only by what
        // an eye skips: letter case, a blank, an invisible character, in
        // the name asked for or in the file's.
        if (uint32_t asked = firstForeign(name)) {
            return diagnosticAt<DiagId::note_lookup_asked_foreign>(
                    attribute->at, 0, evicted, name, asked, element.name, attribute->name,
                    attribute->value);
        }
        const uint32_t foreign = firstForeign(attribute->value);
        return foreign != 0 ? diagnosticAt<DiagId::note_lookup_near_name>(
                                      attribute->at, 0, evicted, name, element.name,
                                      attribute->name, attribute->value, foreign)
                            : diagnosticAt<DiagId::note_lookup_other_case>(
                                      attribute->at, 0, evicted, name, element.name,
                                      attribute->name, attribute->value);
    }
    if (!analysis.scan.markupAfterError) return std::nullopt;
    // Where the report places the fault, which may be past where Expat saw it.
    for (const Diagnostic& diagnostic : analysis.report.diagnostics) {
        if (diagnostic.id != DiagId::malformed_xml) continue;
        return diagnosticAt<DiagId::note_lookup_stopped>(diagnostic.at, 0, evicted, name);
    }
    return std::nullopt;
}

}  // namespace vesk
