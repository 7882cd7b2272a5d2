// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// A diagnostic as a person reads it in a terminal, as clang and GCC print
// theirs: its line, then the line of the file it stands on with a caret
// under the column and '~' under the rest of the fault, then the fix-it's
// text under the caret; the same for each note. Optionally in colour, and
// with each fix-it also as a "fix-it:" line that editors parse.
#pragma once

#include <optional>
#include <string>

#include "rules/Diagnostic.h"
#include "scan/Source.h"
#include "text/DiagnosticText.h"

namespace vesk {

struct RenderOptions {
    TextOptions text;
    bool showSource = true;        // off: --no-source, as -fno-caret-diagnostics
    bool color = false;            // see colorWanted()
    bool parseableFixits = false;  // -fdiagnostics-parseable-fixits
    // Columns of the terminal a source line is fitted into; a longer line
    // is shown as a window around the caret. 0 shows every line whole.
    size_t sourceWidth = 160;
};

// Every line of the diagnostic and of its notes, each ending in '\n', at the
// levels they have. The source and caret lines appear where the source is
// readable, the place has an offset and options.showSource holds; each fix
// shows under the line of the note that names its fault, or under the
// diagnostic's own. file is the name as given (escaped here).
std::string renderDiagnostic(const Diagnostic& diagnostic, const SourceBuffer& source,
                             const std::string& file, const RenderOptions& options);

// The source line that holds the diagnostic's place, as renderDiagnostic
// shows it, with the caret line under it (and the fix-it line, if any,
// under that): for a caller that prints its own message line. Empty where
// the line cannot be shown.
std::string sourceExcerpt(const Diagnostic& diagnostic, const SourceBuffer& source,
                          const RenderOptions& options);

// fix-it:"FILE":{LINE:COL-LINE:COL}:"TEXT" as clang prints it: byte columns
// from 1, the end one past the last byte replaced, FILE and TEXT escaped as
// clang escapes them. Empty when the edit is not within the source.
std::string parseableFixit(const std::string& file, const SourceBuffer& source, const FixIt& fixit);

enum class ColorWhen { kAuto, kAlways, kNever };
// "always", "never" or "auto", as --color= takes them; none for another word.
std::optional<ColorWhen> colorWhenNamed(const std::string& word);
// Whether to colour what goes to fd: always and never say so; auto colours
// a terminal only, and neither a NO_COLOR set to anything nor TERM=dumb.
bool colorWanted(ColorWhen when, int fd);

}  // namespace vesk
