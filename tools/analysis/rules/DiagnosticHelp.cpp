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

// Row i helps the catalogue's row i: with as many rows as the catalogue,
// every diagnostic has exactly one, and helpOf() is an index.
constexpr bool helpInCatalogueOrder() {
    for (size_t i = 0; i < kHelpRows && i < kCatalogueRows; i++) {
        if (kHelp[i].id != kCatalogue[i] || static_cast<size_t>(kHelp[i].id) != i) return false;
    }
    return true;
}
static_assert(kHelpRows == kCatalogueRows,
              "DiagnosticHelp.def and NoteHelp.def need one row for each row of Diagnostics.def");
static_assert(helpInCatalogueOrder(),
              "DiagnosticHelp.def and NoteHelp.def keep the order of Diagnostics.def");

}  // namespace

const DiagHelp& helpOf(DiagId id) {
    return kHelp[static_cast<size_t>(id)];
}

}  // namespace vesk
