// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The rules, by what they look at. Each appends its diagnostics in document
// order; analyze() runs them in turn.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "rules/Diagnostic.h"
#include "rules/Join.h"
#include "scan/ProfileScan.h"

namespace vesk {

// The required attribute names of a profile element, in order.
struct RequiredAttributes {
    const char* const* names;
    size_t count;
};
RequiredAttributes requiredAttributesOf(ElementKind kind);
const char* elementNameOf(ElementKind kind);

// The required position that attribute stands for, as written or plainly
// meant (another case, a slip), or kNotRequired.
constexpr size_t kNotRequired = static_cast<size_t>(-1);
size_t requiredIndexOf(ElementKind kind, const std::string& attribute);

// The bytes of the file from begin to end; empty where the scan has none.
std::string bytesBetween(const ProfileScan& scan, size_t begin, size_t end);

// The note on the first character of typed that only looks like an ASCII
// one, at it: typed stands in the file from offset begin, and shown is
// what the note names as holding it. False where typed holds none.
bool lookalikeNote(const ProfileScan& scan, size_t begin, const std::string& typed,
                   const std::string& shown, Diagnostic* note);

// The names that records took before, for duplicates: stored name to where
// it stands, one map per kind.
struct TakenNames {
    std::map<std::string, SourceLocation> packages;
    std::map<std::string, SourceLocation> comings;
};

// A rejected element: the library's reason and what the element should have
// held instead.
Diagnostic rejectionOf(const ProfileScan& scan, const JoinedElement& joined);

// What a record took from its element that will not work as written.
void checkRecord(const ProfileScan& scan, const ScannedElement& element, TakenNames* taken,
                 std::vector<Diagnostic>* out);

// The names of each pairing that no Package has but one that is one slip
// from it, once every record is known.
void checkPairingNames(const std::vector<JoinedElement>& elements, const TakenNames& taken,
                       std::vector<Diagnostic>* out);

// The same for the values of a rejected element, each found by the
// attribute name meant for it, so that one run names every fault of an
// element: mended only for its rejection, it would still fail on them.
void checkRejectedValues(const ProfileScan& scan, const ScannedElement& element,
                         std::vector<Diagnostic>* out);

// An element of another name that the library ignores but that its author
// plainly meant as a profile element: the profile element it was meant as,
// or null. Containers of profile elements are none.
const char* meantAsProfileElement(const ScannedElement& element);
void checkIgnoredElement(const ProfileScan& scan, const ScannedElement& element,
                         std::vector<Diagnostic>* out);

// Malformed XML, where the fault stands, with a note on how to mend it.
Diagnostic malformedXmlOf(const ProfileScan& scan);

}  // namespace vesk
