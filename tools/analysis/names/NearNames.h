// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Names an author nearly wrote: an element or attribute name that differs
// from the one meant by letter case, a plural, a small misspelling or a
// letter that only looks Latin.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

namespace vesk {

// The one of candidates that name is a near miss of, or null: the same
// after lower-casing and dropping one trailing 's', or within one slip for
// a short name and two for a long one (10 letters and more). A slip is one
// character inserted, removed or replaced, or two neighbours swapped;
// characters are code points, so a letter that only looks Latin is one
// slip. The exact name is no near miss.
const char* nearMissOf(const std::string& name, const char* const* candidates, size_t count);

// The candidates fewest slips away from name, letter case aside, in their
// order: none when even those are more than a third of name's length away
// (two slips at least are allowed). For a name someone asked for that does
// not exist.
std::vector<size_t> nearestNames(const std::string& name,
                                 const std::vector<std::string>& candidates);

// The name of the profile element that name is a near miss of, or null.
const char* nearProfileElementName(const std::string& name);

// A character that only looks like a Latin letter, with that letter, and
// where its bytes stand in the text it was found in.
struct Lookalike {
    uint32_t codePoint;
    char latin;
    size_t offset = 0;
    size_t length = 0;
};
// The first of name, if any.
std::optional<Lookalike> firstLookalike(const std::string& name);
// The first character of text that only looks like an ASCII one (see
// asciiLookalike), if any.
std::optional<Lookalike> firstAsciiLookalike(const std::string& text);
// text with each such character replaced by the one it looks like.
std::string withAsciiLookalikesReplaced(const std::string& text);

// The encoding of those Expat reads that declared is a misspelling of
// ("utf8", "latin1", "ascii"), as Expat knows it by name; null for a name
// Expat reads, or one that is none of them.
const char* encodingMeant(const std::string& declared);

}  // namespace vesk
