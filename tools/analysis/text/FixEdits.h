// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Fixes as the checker writes them: the edits of a file shown as a unified
// diff, and the fixed bytes written back in one rename.
#pragma once

#include <string>
#include <vector>

#include <android-base/result.h>

#include "check/Check.h"
#include "rules/Diagnostic.h"

namespace vesk {

// What --fix says of file (as shown) once its rounds are made, each line
// without the program's name and '\n': that the rounds had not settled, as a
// warning; then the unsafe fixes it left.
std::vector<std::string> fixNotices(const std::string& file, const FixOutcome& outcome);

// The edits, in file order, as one unified diff of the file name
// ("--- a/NAME", "+++ b/NAME", hunks with three lines of context), as git
// apply and patch -p1 take it; empty when the edits change nothing. Line
// endings are kept byte for byte, and a last line without one is marked as
// diff marks it.
std::string unifiedDiff(const std::string& name, const std::string& bytes,
                        const std::vector<FixIt>& edits);

// Replaces the file at path by bytes: writes a temporary file beside it with
// its mode and owner, then renames it over it. A symlink or anything but a
// regular file is refused. On every failure the file is left as it was, no
// temporary file is left behind, and the error says what failed (printable).
android::base::Result<void> replaceFile(const std::string& path, const std::string& bytes);

}  // namespace vesk
