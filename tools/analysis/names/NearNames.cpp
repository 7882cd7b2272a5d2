// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "names/NearNames.h"

#include <algorithm>
#include <vector>

#include "ProfileFormat.h"
#include "names/Characters.h"

namespace vesk {

namespace format = android::profile_format;

namespace {

// Lower-cased code points. A letter that only looks Latin stays what it is,
// so it costs one slip, as any other wrong letter does.
std::vector<uint32_t> folded(const std::string& text) {
    std::vector<uint32_t> points = codePoints(text);
    for (uint32_t& point : points) {
        if (point >= 'A' && point <= 'Z') point += 'a' - 'A';
    }
    return points;
}

// Optimal string alignment distance over code points.
size_t editDistance(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); i++) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); j++) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); i++) {
        for (size_t j = 1; j <= b.size(); j++) {
            size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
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
    if (word.size() > 1 && word.back() == 's') word.pop_back();
    for (size_t i = 0; i < count; i++) {
        if (name == candidates[i]) return nullptr;
    }
    for (size_t i = 0; i < count; i++) {
        std::vector<uint32_t> wanted = folded(candidates[i]);
        size_t allowed = wanted.size() >= 10 ? 2 : 1;
        size_t gap = word.size() > wanted.size() ? word.size() - wanted.size()
                                                 : wanted.size() - word.size();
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

std::optional<Lookalike> firstLookalike(const std::string& name) {
    for (uint32_t point : codePoints(name)) {
        char letter = latinLookalike(point);
        if (letter != 0) return Lookalike{point, letter};
    }
    return std::nullopt;
}

}  // namespace vesk
