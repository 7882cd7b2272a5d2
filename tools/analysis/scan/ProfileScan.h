// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Where things stand in a profile file: each Package and EvictedPackage
// element, and each element that may be one misnamed, with its attributes
// and their places; the first element; where the XML breaks, if it does.
// Read in one pass with the loader's own parser settings, so what is seen
// here is what the library is handed.
#pragma once

#include <stdio.h>

#include <android-base/result.h>

#include <string>
#include <vector>

#include "scan/Source.h"

namespace vesk {

struct ScannedAttribute {
    std::string name;
    std::string value;  // as Expat hands it over: entities replaced, blanks normalised
    // Where its name starts. Where the bytes cannot tell (another encoding,
    // an element from an entity, a default from a DTD), the start tag's place.
    SourceLocation at;
    // Offsets in the file, where its bytes read as UTF-8: just after the
    // opening quote, at the closing quote. kNoOffset elsewhere.
    size_t valueBegin = kNoOffset;
    size_t valueEnd = kNoOffset;

    bool hasOffsets() const { return valueBegin != kNoOffset; }
};

enum class ElementKind { kPackage, kEvictedPackage, kOther };

struct ScannedElement {
    std::string name;
    ElementKind kind = ElementKind::kOther;
    // For an element of another kind: the profile element's name that its
    // own is a near miss of, or null.
    const char* nearName = nullptr;
    SourceLocation at;  // of the start tag's '<'
    // Of the end tag's '<', where the element has one and the bytes tell.
    size_t endTagOffset = kNoOffset;
    bool emptyElementTag = false;  // written as <Name .../>, with no end tag
    std::vector<ScannedAttribute> attributes;
    // A Package or EvictedPackage element stands inside it: a container, such
    // as <Packages>, rather than a misnamed element.
    bool holdsProfileElements = false;

    // The attribute called attributeName, wherever it stands, or null.
    const ScannedAttribute* attribute(const char* attributeName) const;
};

struct OpenElement {
    std::string name;
    SourceLocation at;
};

struct ProfileScan {
    // Every byte read, up to where reading stopped, with its lines.
    SourceBuffer source;
    bool utf16 = false;            // by its byte-order mark or its zero bytes
    std::string declaredEncoding;  // as the XML declaration gives it

    bool empty = true;     // not a single byte
    bool hasRoot = false;  // any element at all
    SourceLocation rootAt;
    std::vector<ScannedElement> elements;  // in document order

    bool malformed = false;
    int errorCode = 0;  // Expat's XML_Error
    std::string error;  // Expat's reason
    SourceLocation errorAt;
    // Markup follows the error within kLookAhead bytes: loading stopped
    // before the end of the file.
    bool markupAfterError = false;
    // The elements still open when the error came, outermost first.
    std::vector<OpenElement> openAtError;
    // Just past the last construct Expat took whole before the error (a tag,
    // a comment, text, a declaration): whatever stands before it had closed
    // when the error came, so the fault lies in what starts here or later.
    size_t closedBefore = 0;
    // The general entities the document type declares, which a reference
    // may name besides XML's own.
    std::vector<std::string> declaredEntities;

    SourceLocation locate(size_t offset) const { return source.locate(offset); }
    const std::string& bytes() const { return source.bytes(); }
    bool readable() const { return source.readable(); }
};

// How far past an error the scan reads to see whether markup follows, so
// that an endless input still ends.
constexpr size_t kLookAhead = size_t{64} * 1024;

// Reads a profile file from in as the loader does: the same parser settings,
// 512 bytes at a time, and nothing after the first XML error but the look
// ahead. Every chunk read is also written to copy, when one is given: the
// copy then loads as the file does. Fails with the system's reason when
// reading or writing fails.
android::base::Result<ProfileScan> scanProfileFile(FILE* in, FILE* copy);

}  // namespace vesk
