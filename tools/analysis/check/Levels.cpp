// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "check/Levels.h"

#include <string.h>

#include <optional>
#include <utility>
#include <vector>

#include "names/Escape.h"
#include "names/NearNames.h"

namespace vesk {

namespace {

// Reads one command-line word into a change of DiagnosticOptions, or into the reason it is
// refused. applyLevelWord takes the words for all warnings first, then splits off a prefix that
// picks the action and looks up the rest as a group or a single warning. A name that is neither
// goes to unknownWarning for its message. Levels change only after the name is resolved, so a
// refused word leaves them as they were.
std::vector<std::string> warningsAmong(const std::vector<DiagId>& ids) {
    std::vector<std::string> names;
    for (DiagId id : ids) {
        if (infoOf(id).level == Level::kWarning) names.push_back(flagOf(id));
    }
    return names;
}

std::string unknownWarning(const std::string& name) {
    if (std::optional<DiagId> id = diagnosticNamed(name)) {
        return "'" + flagOf(*id) + "' is " +
               (infoOf(*id).level == Level::kNote ? "a note" : "an error") +
               ", which no -W option turns off or changes; only warnings have -W options";
    }
    const std::vector<std::string> all = warningsAmong(allDiagnostics());
    std::vector<std::string> near;
    for (size_t i : nearestNames(name, all)) near.push_back(all[i]);
    const bool guessed = !near.empty();
    const std::vector<std::string>& listed = guessed ? near : all;
    std::string text = "no warning is called '" + escaped(name) + "'";
    for (size_t i = 0; i < listed.size(); i++) {
        // Three near names a, b and c read "; did you mean a, b or c?". A single name takes the i
        // == 0 branch, so it gets no "or".
        text += i == 0                   ? (guessed ? "; did you mean " : "; the warnings are ")
                : i + 1 == listed.size() ? (guessed ? " or " : " and ")
                                         : ", ";
        text += listed[i];
    }
    return text + (guessed ? "?" : "");
}

}  // namespace

bool setsLevels(const std::string& word) {
    return word == "--strict" || (word.size() > 2 && word.compare(0, 2, "-W") == 0);
}

android::base::Result<void> applyLevelWord(const std::string& word, DiagnosticOptions* levels) {
    using android::base::Error;
    // These must be matched whole before the prefixes: "-Wno-error" would otherwise match "no-"
    // and be looked up as a warning called "error".
    if (word == "--strict" || word == "-Werror" || word == "-Wno-error") {
        levels->promoteAllWarnings(word != "-Wno-error");
        return {};
    }
    if (!setsLevels(word)) return Error() << "'" << escaped(word) << "' sets no level";
    enum { kEnable, kIgnore, kPromote, kExempt } what = kEnable;
    std::string name = word.substr(2);
    // "no-error=" has to come before "no-", since the first match ends the loop: "-Wno-error=x"
    // would otherwise ask to ignore "error=x".
    for (const auto& prefix :
         {std::make_pair("error=", kPromote), std::make_pair("no-error=", kExempt),
          std::make_pair("no-", kIgnore)}) {
        if (name.rfind(prefix.first, 0) != 0) continue;
        name = name.substr(strlen(prefix.first));
        what = prefix.second;
        break;
    }
    std::vector<DiagId> named;
    if (const DiagGroup* group = groupNamed(name)) {
        named = group->warnings;
    } else if (std::optional<DiagId> id = diagnosticNamed(name);
               id && infoOf(*id).level == Level::kWarning) {
        named.push_back(*id);
    } else {
        return Error() << unknownWarning(name);
    }
    for (DiagId id : named) {
        if (what == kEnable) levels->enable(id);
        if (what == kIgnore) levels->ignore(id);
        if (what == kPromote) levels->promote(id);
        if (what == kExempt) levels->exemptFromErrors(id);
    }
    return {};
}

}  // namespace vesk
