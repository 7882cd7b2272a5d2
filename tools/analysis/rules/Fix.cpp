// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

#include "rules/Fix.h"

#include "rules/Diagnostic.h"

namespace vesk {

bool conflict(const FixIt& a, const FixIt& b) {
    // Ends are exclusive, so [2, 5) and [5, 8) do not conflict. The test for equal begins catches
    // what the overlap test misses: an insertion at 5 beside a replacement of [5, 8), where 5 < 5
    // is false.
    return a.begin == b.begin || (a.begin < b.end && b.begin < a.end);
}

std::string describedEdits(const std::vector<FixIt>& edits, const std::string& bytes) {
    std::string text;
    for (size_t i = 0; i < edits.size(); i++) {
        const FixIt& edit = edits[i];
        // An inverted or overlong range would wrap the length or make substr throw, so such an
        // edit goes unsaid.
        if (edit.begin > edit.end || edit.end > bytes.size()) continue;
        const std::string removed = bytes.substr(edit.begin, edit.end - edit.begin);
        bool said = false;
        for (size_t j = 0; j < i && !said; j++) {
            const FixIt& earlier = edits[j];
            // An earlier edit may itself have been skipped above, so its range is checked again
            // before compare, which throws when begin lies past the end.
            said = earlier.text == edit.text && earlier.end <= bytes.size() &&
                   earlier.begin <= earlier.end &&
                   bytes.compare(earlier.begin, earlier.end - earlier.begin, removed) == 0;
        }
        if (said) continue;
        if (!text.empty()) text += "; ";
        if (removed.empty()) {
            text += textOf<TextId::edit_insertion>(edit.text);
        } else if (edit.text.empty()) {
            text += textOf<TextId::edit_deletion>(removed);
        } else {
            text += textOf<TextId::edit_replacement>(removed, edit.text);
        }
    }
    return text;
}

const char* applicabilityName(Applicability applicability) {
    switch (applicability) {
        case Applicability::kSafe:
            return "safe";
        case Applicability::kUnsafe:
            return "unsafe";
        case Applicability::kDisplayOnly:
            break;
    }
    // Reached by kDisplayOnly and by a value outside the enum.
    return "suggestion";
}

}  // namespace vesk
