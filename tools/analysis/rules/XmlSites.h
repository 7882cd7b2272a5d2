// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

// What the rules on malformed XML share: the bytes of a start tag as Expat
// reads them, and where its error stands. Xml.cpp finds the faults Expat
// names; XmlMistakes.cpp those that people make and Expat only sees as
// an invalid token.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

#include "rules/Diagnostic.h"
#include "scan/ProfileScan.h"

namespace vesk {

inline bool isNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ':' || (c & 0x80) != 0;
}

inline bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Whether what follows a value's closing quote at i lets the tag go on.
inline bool endsAValue(const std::string& bytes, size_t i) {
    return i >= bytes.size() || isBlank(bytes[i]) || bytes[i] == '/' || bytes[i] == '>';
}

// Where Expat stopped, and where the construct it stopped in begins.
struct ErrorSite {
    size_t offset;
    size_t open;
};

// A quoted value of a start tag, as Expat reads it: from its quote to the
// next of the same.
struct TagValue {
    size_t nameBegin = kNoOffset;  // of the attribute name before its '='
    size_t nameEnd = kNoOffset;
    size_t open = 0;           // the opening quote
    size_t close = kNoOffset;  // the closing one; kNoOffset while still open
};

// The values of the start tag at start, up to its '>' or limit, and where
// that is in *end; false when the bytes there are no start tag.
bool tagValues(const std::string& bytes, size_t start, size_t limit, std::vector<TagValue>* values,
               size_t* end = nullptr);

inline void moveTo(const ProfileScan& scan, size_t offset, Diagnostic* error, size_t length) {
    error->at = scan.locate(offset);
    error->length = length;
}

// The mistakes of XmlMistakes.cpp, each true when it is what the error
// stands in, and then moved to it with its note (and its fix, if plain).
//
// A line that a merge left, "<<<<<<< HEAD".
bool conflictMarker(const ProfileScan& scan, const ErrorSite& site, Diagnostic* error);
// comingname=\"a\", as a string in code has it.
bool escapedQuote(const ProfileScan& scan, const ErrorSite& site, Diagnostic* error);
// "```xml" above the document or "```" below it.
bool markdownFence(const ProfileScan& scan, const ErrorSite& site, Diagnostic* error);
// fpsRange=30,30, without its quotes.
bool unquotedValue(const ProfileScan& scan, const ErrorSite& site, Diagnostic* error);
// "<?XML version=...?>".
bool upperCaseDeclaration(const ProfileScan& scan, const ErrorSite& site, Diagnostic* error);
// name="a<b": the value is closed, but holds a '<'.
bool lessThanInValue(const ProfileScan& scan, const ErrorSite& site, const TagValue& value,
                     Diagnostic* error);
// encoding="utf8": the name of an encoding Expat reads, misspelt.
bool misspeltEncoding(const ProfileScan& scan, const std::string& declared, Diagnostic* error);

// The notes, and the fixes, of a declaration after blanks and of a
// byte-order mark where Expat takes none, both at offset.
void declarationNotFirst(const ProfileScan& scan, size_t offset, Diagnostic* error);
void strayByteOrderMark(const ProfileScan& scan, size_t offset, Diagnostic* error);

}  // namespace vesk
