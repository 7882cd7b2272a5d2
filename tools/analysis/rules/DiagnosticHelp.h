// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The help of each diagnostic, as DiagnosticHelp.def writes it: the text
// layer (text/Help.h) spells out the format's names and lays it out for the
// terminal and for a SARIF log.
#pragma once

#include "rules/Diagnostic.h"

namespace vesk {

struct DiagHelp {
    DiagId id;
    const char* meaning;
    const char* why;
    const char* mend;
    const char* lookup;   // "" but for a lookup's note
    const char* example;  // a whole file that draws the diagnostic
    const char* mended;   // "" where the file was right
};

const DiagHelp& helpOf(DiagId id);

}  // namespace vesk
