// The fix-its of a file's diagnostics as edits: collected without
// conflicts, applied to the file's bytes, shown as a unified diff, and
// written back in one rename.
#pragma once

#include <string>
#include <vector>

#include "rules/Diagnostic.h"

namespace vesk {

// Every fix-it of diagnostics and of their notes, in file order. The
// fix-its of one diagnostic (or note) stand or fall together, since a
// renamed start tag without its end tag would break the file: a set is
// dropped whole when any of its edits overlaps one kept from an earlier
// diagnostic, starts where one does, or falls outside fileSize bytes.
std::vector<FixIt> collectFixIts(const std::vector<Diagnostic>& diagnostics, size_t fileSize);

// bytes with edits (as collectFixIts returns them) made; every byte outside
// them is kept as it was.
std::string appliedFixIts(const std::string& bytes, const std::vector<FixIt>& edits);

// The edits as one unified diff of the file name ("--- a/NAME",
// "+++ b/NAME", hunks with three lines of context), as git apply and
// patch -p1 take it; empty when the edits change nothing. Line endings are
// kept byte for byte, and a last line without one is marked as diff marks it.
std::string unifiedDiff(const std::string& name, const std::string& bytes,
                        const std::vector<FixIt>& edits);

// The edits that turn before into after, for a diff of them: a line each
// where both have as many lines, else the one span between what they begin
// and end with alike.
std::vector<FixIt> editsBetween(const std::string& before, const std::string& after);

// Replaces the file at path by bytes: writes a temporary file beside it with
// its mode and owner, then renames it over it. A symlink or anything but a
// regular file is refused. On every failure the file is left as it was, no
// temporary file is left behind, and *error says what failed (printable).
bool replaceFile(const std::string& path, const std::string& bytes, std::string* error);

}  // namespace vesk
