// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "names/NearNames.h"

#include <strings.h>

#include <algorithm>
#include <vector>

#include "ProfileFormat.h"
#include "names/Characters.h"
#include "names/Utf8.h"

namespace vesk {

namespace format = android::profile_format;

namespace {

// Lower-cased code points. A letter that only looks Latin stays what it is,
// so it costs one slip, as any other wrong letter does.
std::vector<uint32_t> folded(const std::string& text) {
    std::vector<uint32_t> points = codePoints(text);
    for (uint32_t& point : points) {
        // Only ASCII capitals are lowered, so the result does not depend on the locale.
        if (point >= 'A' && point <= 'Z') point += 'a' - 'A';
    }
    return points;
}

// Optimal string alignment distance over code points.
size_t editDistance(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // d[i][j] is the number of slips between the first i characters of a and the first j of b. Row
    // and column 0 stand for an empty side, which costs one insertion or removal per character.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); i++) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); j++) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); i++) {
        for (size_t j = 1; j <= b.size(); j++) {
            size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Two swapped neighbours cost one slip, not two replacements: "pacakge" is one away
            // from "package". The test on i and j keeps d[i - 2][j - 2] inside the table.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

const char* nearMissOf(const std::string& name, const char* const* candidates, size_t count) {
    std::vector<uint32_t> word = folded(name);
    // "packages" is compared as "package". A lone "s" is kept, so the word never becomes empty
    // here. Candidates keep their own final 's', which then costs one slip.
    if (word.size() > 1 && word.back() == 's') word.pop_back();
    // All candidates are tried for an exact match, with case, before any is tried as a near miss.
    // Otherwise a correct name that lies close to an earlier candidate would be reported as a
    // misspelling of it.
    for (size_t i = 0; i < count; i++) {
        if (name == candidates[i]) return nullptr;
    }
    for (size_t i = 0; i < count; i++) {
        std::vector<uint32_t> wanted = folded(candidates[i]);
        size_t allowed = wanted.size() >= 10 ? 2 : 1;
        // The distance can't be less than the difference in length, so a candidate too long or too
        // short is dropped without filling the table. The larger size comes first because size_t
        // can't go below zero.
        size_t gap = word.size() > wanted.size() ? word.size() - wanted.size()
                                                 : wanted.size() - word.size();
        // The first candidate within its limit wins, even if a later one is nearer, so the order
        // of candidates matters.
        if (gap <= allowed && editDistance(word, wanted) <= allowed) return candidates[i];
    }
    return nullptr;
}

std::vector<size_t> nearestNames(const std::string& name,
                                 const std::vector<std::string>& candidates) {
    const std::vector<uint32_t> word = folded(name);
    const size_t allowed = std::max<size_t>(2, word.size() / 3);
    std::vector<size_t> nearest;
    size_t best = allowed + 1;
    for (size_t i = 0; i < candidates.size(); i++) {
        size_t distance = editDistance(word, folded(candidates[i]));
        if (distance > best) continue;
        // A strictly nearer candidate throws out those gathered so far, and an equal one joins
        // them, so the indices returned share one distance and stay in ascending order.
        if (distance < best) nearest.clear();
        best = distance;
        nearest.push_back(i);
    }
    return nearest;
}

const char* nearProfileElementName(const std::string& name) {
    static const char* const kElements[] = {format::kPackageElement,
                                            format::kEvictedPackageElement};
    return nearMissOf(name, kElements, sizeof kElements / sizeof kElements[0]);
}

namespace {

// Walks text by whole characters and returns at the first for which lookalike gives a letter; 0
// means no match. The offset and length are in bytes, so a caller can cut out or underline just
// that character.
std::optional<Lookalike> firstOf(const std::string& text, char (*lookalike)(uint32_t)) {
    for (size_t i = 0; i < text.size();) {
        uint32_t point = 0;
        const size_t length = decodeUtf8(text, i, text.size(), &point);
        if (char letter = lookalike(point)) return Lookalike{point, letter, i, length};
        i += length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Lookalike> firstLookalike(const std::string& name) {
    return firstOf(name, latinLookalike);
}

std::optional<Lookalike> firstAsciiLookalike(const std::string& text) {
    return firstOf(text, asciiLookalike);
}

std::string withAsciiLookalikesReplaced(const std::string& text) {
    std::string replaced;
    for (size_t i = 0; i < text.size();) {
        uint32_t point = 0;
        const size_t length = decodeUtf8(text, i, text.size(), &point);
        const char ascii = asciiLookalike(point);
        // A stray byte decodes to kNotACharacter, which has no lookalike, so it is copied through
        // as it is.
        if (ascii != 0) {
            replaced += ascii;
        } else {
            replaced.append(text, i, length);
        }
        i += length;
    }
    return replaced;
}

const char* encodingMeant(const std::string& declared) {
    // The name without case, blanks, '-' and '_', as people misremember it.
    std::string key;
    for (char c : declared) {
        if (c == '-' || c == '_' || c == ' ') continue;
        key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    static const struct {
        const char* key;
        const char* name;
    } kMeant[] = {
            {"utf8", "UTF-8"},        {"utf16", "UTF-16"},     {"iso88591", "ISO-8859-1"},
            {"latin1", "ISO-8859-1"}, {"usascii", "US-ASCII"}, {"ascii", "US-ASCII"},
    };
    for (const auto& row : kMeant) {
        if (key != row.key) continue;
        // A key can match although the name is already right: "utf-8" and "utf8" both give the key
        // "utf8". Only the second is a misspelling, so a name equal to a known one in all but case
        // gives null.
        for (const char* known : {"UTF-8", "UTF-16", "ISO-8859-1", "US-ASCII"}) {
            if (strcasecmp(declared.c_str(), known) == 0) return nullptr;
        }
        return row.name;
    }
    return nullptr;
}

}  // namespace vesk
