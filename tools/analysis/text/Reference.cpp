// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "text/Reference.h"

#include "ProfileFormat.h"
#include "rules/Diagnostic.h"
#include "text/DiagnosticText.h"

namespace vesk {

namespace format = android::profile_format;

namespace {

// Builds the Markdown reference from the format's constants and the diagnostic catalogue, so that
// a change to either shows in the output. referenceTables puts two tables into one string: first
// the path, attributes, range values and name size, with quotedList making the attribute lists;
// then a row for each diagnostic in allDiagnostics() order, with cell quoting its message.
std::string quotedList(const char* const* names, size_t count) {
    std::string list;
    for (size_t i = 0; i < count; i++) list += (i > 0 ? ", `" : "`") + std::string(names[i]) + "`";
    return list;
}

// As code, so that "&amp;" reads as written; a '|' would end the cell.
std::string cell(const std::string& text) {
    // A Markdown table is split into cells before code spans are read, so the backslash is needed
    // even between backticks and is not shown: "a|b" is written as `a\|b`.
    std::string out = "`";
    for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out + "`";
}

}  // namespace

std::string referenceTables() {
    std::string fps;
    for (const auto& row : format::kFpsRanges) {
        // "empty" brings no separator while each named row brings its own in front, so the row
        // without a name has to come first: "", "A", "B" gives "empty, `A`, `B`".
        fps += row.name[0] == '\0' ? "empty" : std::string(", `") + row.name + "`";
    }
    // The lone "\n" ends the first table; without it the second header would be read as more rows.
    std::string text =
            "| the format | |\n"
            "|---|---|\n"
            "| path on the device | `" +
            std::string(format::kVendorPath) +
            "` |\n"
            "| `" +
            format::kPackageElement + "` attributes, in order | " +
            quotedList(format::kPackageAttributes, format::kPackageAttributeCount) +
            " |\n"
            "| `" +
            format::kEvictedPackageElement + "` attributes, in order | " +
            quotedList(format::kEvictedPackageAttributes, format::kEvictedPackageAttributeCount) +
            " |\n"
            "| `" +
            format::kPackageAttributes[format::kFpsRange] + "` values | " + fps +
            " |\n"
            "| bytes a name keeps | " +
            std::to_string(format::kStoredNameBytes) +
            " |\n"
            "\n"
            "| identifier | severity | fails the device test | what it is about | message |\n"
            "|---|---|---|---|---|\n";
    for (DiagId id : allDiagnostics()) {
        const DiagInfo& info = infoOf(id);
        std::string name =
                info.level == Level::kWarning ? "`-W" + flagOf(id) + "`" : "`" + flagOf(id) + "`";
        // A note leaves the device test cell empty. The message is the catalogue's format with its
        // arguments not filled in.
        text += "| " + name + " | " + wordsOf(info.level).text + " | " +
                (info.level == Level::kNote                                   ? ""
                 : info.level == Level::kError || info.level == Level::kFatal ? "yes"
                                                                              : "no") +
                " | " + info.summary + " | " + cell(info.format) + " |\n";
    }
    return text;
}

}  // namespace vesk
