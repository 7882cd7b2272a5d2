// Diagnostics as lines of text, in the form compilers use:
// "FILE:LINE:COLUMN: error: TEXT", "... warning: TEXT [-Wflag]", and a
// "FILE:LINE:COLUMN: note: TEXT" line for each note.
#pragma once

#include <string>
#include <vector>

#include "rules/Analysis.h"
#include "rules/Diagnostic.h"

namespace vesk {

// The catalogue's format with each %N replaced by argument N, escaped.
std::string messageOf(const Diagnostic& diagnostic);

struct TextOptions {
    bool byteColumns = false;  // --column-unit=byte
};

// "error", "warning", "note" or "fatal error", as the lines name a level.
const char* levelName(Level level);

// "FILE:LINE:COLUMN: "
std::string placeOf(const std::string& file, const SourceLocation& at, const TextOptions& options);

// The diagnostic's own line at the level it is given (an error, a warning,
// a note or a fatal error), then one line for each of its notes. A warning
// names its flag; one made an error names -Werror as well.
std::vector<std::string> diagnosticLines(const Diagnostic& diagnostic, Level level,
                                         const std::string& file, const TextOptions& options);

// "FILE: 2 Package elements, 1 record; 0 EvictedPackage elements, 0 records"
std::string summaryLine(const ProfileReport& report, const std::string& file);

}  // namespace vesk
