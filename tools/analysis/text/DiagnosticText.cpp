// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "text/DiagnosticText.h"

#include "ProfileFormat.h"
#include "names/Escape.h"

namespace vesk {

// Builds a report's lines of text. messageLineOf splits a diagnostic into place, level, message
// and ID, plainLine joins these pieces, and diagnosticLines runs both for a diagnostic and then
// for its notes. summaryLine stands apart and fills a single message with the report's counts.
std::string summaryLine(const ProfileReport& report, const std::string& file) {
    namespace format = android::profile_format;
    return textOf<TextId::summary>(file, report.packages, format::kPackageElement,
                                   report.packageRecords, report.evictions,
                                   format::kEvictedPackageElement, report.evictionRecords);
}

MessageLine messageLineOf(const Diagnostic& diagnostic, const std::string& file,
                          const TextOptions& options) {
    const SourceLocation& at = diagnostic.at;
    MessageLine line;
    line.place = escaped(file) + ":" + std::to_string(at.line) + ":" +
                 std::to_string(options.byteColumns ? at.byteColumn : at.column) + ":";
    line.level = diagnostic.level;
    line.message = messageOf(diagnostic);
    line.id = flagOf(diagnostic.id);
    // The rule's own level picks the "-W" form, the diagnostic's level only the prefix: a warning
    // x raised to an error gives "-Werror,-Wx", while a rule that is an error by itself keeps "x".
    if (infoOf(diagnostic.id).level == Level::kWarning) {
        line.id = std::string(diagnostic.level == Level::kError ? "-Werror," : "") + "-W" + line.id;
    }
    return line;
}

std::string plainLine(const MessageLine& line) {
    return line.place + " " + wordsOf(line.level).text + ": " + line.message + " [" + line.id + "]";
}

std::vector<std::string> diagnosticLines(const Diagnostic& diagnostic, const std::string& file,
                                         const TextOptions& options) {
    std::vector<std::string> lines{plainLine(messageLineOf(diagnostic, file, options))};
    // Only one level is followed: notes held by a note are not printed.
    for (const Diagnostic& note : diagnostic.notes) {
        lines.push_back(plainLine(messageLineOf(note, file, options)));
    }
    return lines;
}

}  // namespace vesk
