// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Diagnostics as lines of text, in the form compilers use, each ending in
// the ID that --explain takes, as rustc and ruff print it:
// "FILE:LINE:COLUMN: error: TEXT [id]", "... warning: TEXT [-Wid]", and a
// "FILE:LINE:COLUMN: note: TEXT [id]" line for each note.
#pragma once

#include <string>
#include <vector>

#include "rules/Analysis.h"
#include "rules/Diagnostic.h"

namespace vesk {

struct TextOptions {
    bool byteColumns = false;  // --column-unit=byte
};

// The pieces of one message line, so that a printer that colours them
// writes each piece in its colour as it writes it.
struct MessageLine {
    std::string place;  // "FILE:LINE:COLUMN:"
    Level level;
    std::string message;
    // The diagnostic's ID: a warning's as its flag, "-Wid", or
    // "-Werror,-Wid" for one made an error; the others' bare, "id".
    std::string id;
};

// file is the name as given; it is escaped here.
MessageLine messageLineOf(const Diagnostic& diagnostic, const std::string& file,
                          const TextOptions& options);
// The pieces joined: "FILE:LINE:COLUMN: LEVEL: MESSAGE [ID]".
std::string plainLine(const MessageLine& line);

// The diagnostic's own line at its level, then one line for each of its
// notes.
std::vector<std::string> diagnosticLines(const Diagnostic& diagnostic, const std::string& file,
                                         const TextOptions& options);

// "FILE: 2 Package elements, 1 record; 0 EvictedPackage elements, 0 records"
std::string summaryLine(const ProfileReport& report, const std::string& file);

}  // namespace vesk
