// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The words of a command line that set the levels of warnings, as compilers
// take them. The checker's command line and the language server's settings
// read them here alone, so that a word means the same in both.
#pragma once

#include <android-base/result.h>
#include <string>

#include "rules/Diagnostic.h"

namespace vesk {

// --strict, -Werror, -Wno-error, -Werror=ID, -Wno-error=ID, -Wno-ID, -WID,
// where ID is a warning or a group of them (all, extra).
bool setsLevels(const std::string& word);

// Applies word, one of those, to levels; fails with the reason it is
// refused: an error or a note, which no -W option changes, or no warning of
// that name, with the warnings it may mean.
android::base::Result<void> applyLevelWord(const std::string& word, DiagnosticOptions* levels);

}  // namespace vesk
