/*
 * Applies a file's fix-its in rounds, loading the result again after each, so that every round's
 * edits come from diagnostics of the very text they change.
 */
#include "Fix.h"

#include <utility>
#include <vector>

#include "text/FixEdits.h"

namespace vesk {

bool fixProfileFile(const std::string& bytes, LoadedFile* loaded, const std::string& file,
                    std::string* fixed, bool* fixable, std::string* error) {
    *fixed = bytes;
    *fixable = loaded->analysis->scan.readable;
    if (!*fixable) return true;
    for (int round = 0; round < kFixRounds; round++) {
        std::vector<FixIt> edits =
                collectFixIts(loaded->analysis->report.diagnostics, fixed->size());
        if (edits.empty()) return true;
        std::string next = appliedFixIts(*fixed, edits);
        if (next == *fixed) return true;
        LoadedFile again;
        // On failure loaded and fixed keep the last round that did load, and still match.
        if (!loadProfileBytes(next, &again, file, error)) return false;
        *loaded = std::move(again);
        *fixed = std::move(next);
    }
    return true;
}

}  // namespace vesk
