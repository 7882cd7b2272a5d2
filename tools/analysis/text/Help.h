// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The help of each diagnostic as people read it: plain text for the
// terminal (`vesk-camprofiles-check --explain ID`) and for a SARIF rule's
// help.text, Markdown for its help.markdown. Both say the same, from one
// row of DiagnosticHelp.def, with the format's names spelt out.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/Diagnostic.h"

namespace vesk {

// Lines of at most 78 columns: what it means, why it matters for camera
// code, how to mend it, an example and the example mended.
std::string helpText(DiagId id);
std::string helpMarkdown(DiagId id);

// What --explain prints: the rule's name, level and summary, a blank line,
// then helpText.
std::string explanationOf(DiagId id);

// The diagnostic an --explain argument names: its name as a log and -W
// give it ("self-pairing", "-Wself-pairing") or as the catalogue writes it
// ("self_pairing"), in any letter case, and as a line ends in it, brackets
// and all ("[-Wself-pairing]"). False when there is none.
std::optional<DiagId> diagnosticAsked(const std::string& asked);
// For an argument that names none: the diagnostics nearest to it, else
// those whose names hold it.
std::vector<DiagId> diagnosticsLike(const std::string& asked);

// text with the placeholders of DiagnosticHelp.def ({package}, {fps},
// {ranges}, ...) replaced by the format's names and values.
std::string withFormatNames(const std::string& text);

}  // namespace vesk
