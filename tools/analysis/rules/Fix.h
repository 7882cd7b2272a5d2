// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

// The fixes a diagnostic offers, as ruff has them: edits made by named
// constructors, as clang's fix-it hints are, grouped into fixes that stand
// or fall together, each with an ordered weight that --fix asks for.
#pragma once

#include <stddef.h>

#include <string>
#include <utility>
#include <vector>

namespace vesk {

// Replace the file's bytes [begin, end) by text.
struct FixIt {
    size_t begin = 0;
    size_t end = 0;
    std::string text;

    static FixIt replacement(size_t begin, size_t end, std::string text) {
        return {begin, end, std::move(text)};
    }
    static FixIt insertion(size_t at, std::string text) { return {at, at, std::move(text)}; }
    static FixIt deletion(size_t begin, size_t end) { return {begin, end, ""}; }
};

// Two edits whose order in the file would be a guess, or that touch the
// same bytes: only one of them can be made.
bool conflict(const FixIt& a, const FixIt& b);

// What a fix does, in the words every form gives it ("replace 'a' with
// 'b'", "insert 'x'", "remove 'x'", joined by "; "), with the file's text
// escaped as every message escapes it: bytes are the file the edits are
// offsets into. Edits that write
// one text over the same one (a renamed start tag and its end tag) are said
// once.
std::string describedEdits(const std::vector<FixIt>& edits, const std::string& bytes);

// In ruff's order: a safe fix surely keeps what the author meant (a case
// slip, a pasted blank, a misspelt name with one candidate); an unsafe one
// is a guess that --unsafe-fixes makes; a display-only one is shown and
// never made (a note's suggestion, as clang has it).
enum class Applicability : unsigned char { kDisplayOnly, kUnsafe, kSafe };

// "safe", "unsafe", "suggestion": as a SARIF log's properties.applicability
// names each.
const char* applicabilityName(Applicability applicability);

constexpr size_t kOwnLine = static_cast<size_t>(-1);

// Edits that stand or fall together: a renamed start tag without its end
// tag would break the file. A rule makes one by Fix::safe, Fix::unsafe or
// Fix::displayOnly, and shows it under a note with shownWithNote.
struct Fix {
    std::vector<FixIt> edits;
    Applicability applicability = Applicability::kSafe;
    // The note of the same diagnostic that names the fault it mends, whose
    // source line shows it; kOwnLine for the diagnostic's own line.
    size_t shownWith = kOwnLine;

    static Fix of(Applicability applicability, std::vector<FixIt> edits) {
        return {std::move(edits), applicability, kOwnLine};
    }
    static Fix safe(std::vector<FixIt> edits) { return of(Applicability::kSafe, std::move(edits)); }
    static Fix unsafe(std::vector<FixIt> edits) {
        return of(Applicability::kUnsafe, std::move(edits));
    }
    static Fix displayOnly(std::vector<FixIt> edits) {
        return of(Applicability::kDisplayOnly, std::move(edits));
    }
    // The fix, shown under the line of the diagnostic's note number note.
    Fix shownWithNote(size_t note) && {
        shownWith = note;
        return std::move(*this);
    }

    // Whether a run that asks for fixes of at least required makes this one.
    bool applies(Applicability required) const { return applicability >= required; }
};

}  // namespace vesk
