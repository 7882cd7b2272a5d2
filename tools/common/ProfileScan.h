// Where things stand in a profile file: each Package and EvictedPackage
// element (and each element named nearly so) with its attributes and their
// positions, the first element, and where the XML breaks, if it does. Read in
// one pass with the loader's own parser settings, so what is seen here is what
// the library is handed.
#pragma once

#include <stdio.h>

#include <string>
#include <vector>

namespace vesk {

// LINE and COLUMN from 1. Columns count characters, as Expat does.
struct Position {
    unsigned long line = 0;
    unsigned long column = 0;
};

struct ScannedAttribute {
    std::string name;
    std::string value;
    // Of its name; the start tag's where the bytes cannot tell (a file in
    // UTF-16 or Latin-1, an element from an entity, a default from a DTD).
    Position at;
};

struct ScannedElement {
    std::string name;  // Package, EvictedPackage, or nearly one of them
    Position at;       // of the start tag's '<'
    std::vector<ScannedAttribute> attributes;
    // A Package or EvictedPackage element stands inside it: a container, such
    // as <Packages>, rather than a misnamed element.
    bool holdsProfileElements = false;

    bool isPackage() const { return name == "Package"; }
    bool isEvicted() const { return name == "EvictedPackage"; }
    // The attribute called name, wherever it stands, or null.
    const ScannedAttribute* attribute(const char* attributeName) const;
};

struct ProfileScan {
    bool empty = true;       // not a single byte
    bool hasRoot = false;    // any element at all
    Position rootAt;
    std::vector<ScannedElement> elements;  // in document order

    bool malformed = false;
    Position errorAt;
    std::string error;       // Expat's reason
    // Markup follows the error: loading stopped before the end of the file.
    bool markupAfterError = false;
    // The innermost element still open at a mismatched tag or at the end
    // of the file.
    bool unclosed = false;
    std::string unclosedName;
    Position unclosedAt;
};

// "Package" or "EvictedPackage" when name differs from one of them only in
// letter case, by a plural or by a small misspelling; else null (the exact
// names included).
const char* nearProfileElementName(const std::string& name);

// Reads a profile file from in as the loader does: the same parser settings,
// 512 bytes at a time, and nothing after the first XML error, so an endless
// input of garbage ends as it does for the loader. Every chunk read is also
// written to copy, when one is given: the copy then loads as the file does.
// False, with the system's reason in error, when reading or writing fails.
bool scanProfileFile(FILE* in, FILE* copy, ProfileScan* scan, std::string* error);

}  // namespace vesk
