// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// --fix and --fix-diff: what the fix rounds made of a file, written back
// (standard input's to standard output) or shown as a diff, then the plain
// report of what --fix leaves, or of the file as it stands.
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Consumer.h"
#include "Output.h"
#include "names/Escape.h"
#include "text/FixEdits.h"

namespace vesk {

namespace {

// path with "." and ".." taken out, as the words of it say: "x/../y" is
// "y". Leading ".." of a relative path stay.
std::string lexicallyNormal(const std::string& path) {
    const bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    for (size_t at = 0; at <= path.size();) {
        size_t slash = path.find('/', at);
        if (slash == std::string::npos) slash = path.size();
        const std::string part = path.substr(at, slash - at);
        at = slash + 1;
        if (part.empty() || part == ".") continue;
        if (part == ".." && !parts.empty() && parts.back() != "..") {
            parts.pop_back();
        } else if (part != ".." || !absolute) {
            parts.push_back(part);
        }
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); i++) out += (i == 0 ? "" : "/") + parts[i];
    return out;
}

// The file as a diff names it: relative, without "." or "..", as git apply
// and patch -p1 want it. A file below the working directory is named from
// it; any other (an absolute path elsewhere, "../c/x.xml") from the root,
// where its diff applies.
std::string diffName(const std::string& file) {
    if (file == "-") return "stdin";
    if (file.empty()) return file;
    char here[PATH_MAX];
    if (getcwd(here, sizeof here) == nullptr) {
        const std::string normal = lexicallyNormal(file);
        return normal.substr(std::min(normal.find_first_not_of('/'), normal.size()));
    }
    const std::string cwd = here;
    const std::string absolute = lexicallyNormal(file[0] == '/' ? file : cwd + "/" + file);
    const std::string prefix = cwd == "/" ? "/" : cwd + "/";
    if (absolute.compare(0, prefix.size(), prefix) == 0) return absolute.substr(prefix.size());
    return absolute.substr(std::min(absolute.find_first_not_of('/'), absolute.size()));
}

// What --fix changed, as ruff --fix names it: how many fixes, then how many
// of each diagnostic, in the order first made.
std::string fixedSummary(const std::string& file, const std::vector<DiagId>& made) {
    std::vector<std::pair<DiagId, size_t>> counts;
    for (DiagId id : made) {
        auto same =
                std::find_if(counts.begin(), counts.end(),
                             [id](const std::pair<DiagId, size_t>& c) { return c.first == id; });
        if (same == counts.end()) {
            counts.emplace_back(id, 1);
        } else {
            same->second++;
        }
    }
    std::string text = textOf<TextId::fixed_summary>(made.size(), shownName(file)) + "\n";
    for (const auto& [id, count] : counts) {
        text += textOf<TextId::fixed_kind>(count, flagOf(id)) + "\n";
    }
    return text;
}

class FixConsumer : public Consumer {
public:
    explicit FixConsumer(const CheckerOptions& options) : mOptions(options) {}

    int consume(const std::string& file, CheckedFile checked) override {
        printLibraryLog(mOptions, checked);
        const FixOutcome& fix = checked.fix();
        const std::string& given = fix.given;
        const std::string& fixed = fix.fixed;
        if (!fix.fixable) {
            printProblem(escapedName(file) + " is not UTF-8 or ASCII text; it is left as it is");
            // Standard output stands for the file: a pipe that writes it
            // somewhere must get it whole, as it was, not nothing.
            if (file == "-" && !mOptions.fixDiff) printAnswer(given);
        } else if (mOptions.fixDiff) {
            printAnswer(unifiedDiff(diffName(file), given, fix.edits));
        } else if (file == "-") {
            printAnswer(fixed);
        } else if (fixed != given) {
            android::base::Result<void> replaced = replaceFile(file, fixed);
            if (!replaced.ok()) {
                printProblem(escapedName(file) + " cannot be fixed: " + replaced.error().message());
                return 2;
            }
        }
        // Standard output holds the fixed file or the diff alone.
        const bool outputIsTaken = mOptions.fixDiff || file == "-";
        // --fix-diff changes nothing, so the file it reports on is the one
        // as it stands.
        const LoadedFile& reported = mOptions.fixDiff ? checked.given() : checked.fixed();
        int status = printPlainReport(mOptions, file, reported, !outputIsTaken);
        if (!mOptions.fixDiff && fix.fixable && !fix.made.empty()) {
            printDiagnostic(fixedSummary(file, fix.made));
        }
        for (const std::string& notice : fixNotices(shownName(file), fix)) printProblem(notice);
        return status;
    }

private:
    static std::string escapedName(const std::string& file) {
        return file == "-" ? "<stdin>" : escaped(file);
    }

    const CheckerOptions& mOptions;
};

}  // namespace

std::unique_ptr<Consumer> makeFixConsumer(const CheckerOptions& options) {
    return std::make_unique<FixConsumer>(options);
}

}  // namespace vesk
