// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Built only by the CompileFail tests: a diagnostic raised with fewer
// arguments than its catalogue row names (VESK_TOO_FEW), more
// (VESK_TOO_MANY), or a number where the row takes a text (VESK_WRONG_KIND)
// must not compile.
#include "rules/Diagnostic.h"

vesk::Diagnostic nameCut(const vesk::SourceLocation& at) {
#if defined(VESK_TOO_FEW)
    return vesk::diagnosticAt<vesk::DiagId::name_cut>(at, 4, "name", 200);
#elif defined(VESK_TOO_MANY)
    return vesk::diagnosticAt<vesk::DiagId::name_cut>(at, 4, "name", 200, 127, "more");
#elif defined(VESK_WRONG_KIND)
    return vesk::diagnosticAt<vesk::DiagId::name_cut>(at, 4, 1, 200, 127);
#else
    return vesk::diagnosticAt<vesk::DiagId::name_cut>(at, 4, "name", 200, 127);
#endif
}
