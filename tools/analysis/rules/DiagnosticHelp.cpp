// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "rules/DiagnosticHelp.h"

#include <stddef.h>

namespace vesk {

namespace {

constexpr DiagHelp kHelp[] = {
#define HELP(ID, MEANING, WHY, MEND, LOOKUP, EXAMPLE, MENDED) \
    {DiagId::ID, MEANING, WHY, MEND, LOOKUP, EXAMPLE, MENDED},
#include "rules/DiagnosticHelp.def"
#include "rules/LookupHelp.def"
#include "rules/NoteHelp.def"
#undef HELP
};
constexpr size_t kHelpRows = sizeof kHelp / sizeof kHelp[0];

constexpr DiagId kCatalogue[] = {
#define DIAG(ID, ...) DiagId::ID,
#define TEXT(ID, ...)
#include "rules/Diagnostics.def"
#undef TEXT
#undef DIAG
};
constexpr size_t kCatalogueRows = sizeof kCatalogue / sizeof kCatalogue[0];

// How many help rows each catalogue row has: exactly one each, in any
// order and in any of the files.
constexpr bool everyDiagnosticHelpedOnce() {
    for (size_t i = 0; i < kCatalogueRows; i++) {
        size_t rows = 0;
        for (size_t r = 0; r < kHelpRows; r++) rows += kHelp[r].id == kCatalogue[i] ? 1 : 0;
        if (rows != 1) return false;
    }
    return kHelpRows == kCatalogueRows;
}
static_assert(
        everyDiagnosticHelpedOnce(),
        "DiagnosticHelp.def, NoteHelp.def and LookupHelp.def need exactly one row for each row of "
        "Diagnostics.def");

// The help row of each diagnostic, by its ID, found as the program compiles.
struct HelpIndex {
    size_t rowOf[kCatalogueRows];
};
constexpr HelpIndex helpIndex() {
    HelpIndex index{};
    for (size_t r = 0; r < kHelpRows; r++) index.rowOf[static_cast<size_t>(kHelp[r].id)] = r;
    return index;
}
constexpr HelpIndex kHelpIndex = helpIndex();

}  // namespace

const DiagHelp& helpOf(DiagId id) {
    return kHelp[kHelpIndex.rowOf[static_cast<size_t>(id)]];
}

}  // namespace vesk
