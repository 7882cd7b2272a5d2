// One SARIF 2.1.0 log of the diagnostics of several files, for code review
// systems: the catalogue as the run's rules, each diagnostic a result with
// its region and snippet, its notes as related locations, its fix-its as
// fixes. Columns are characters (code points), as the plain text counts them.
#pragma once

#include <string>
#include <vector>

#include "rules/Diagnostic.h"
#include "scan/Source.h"

namespace vesk {

struct SarifTool {
    std::string name;
    std::string version;
    // Where a reader learns about the tool; validators want one.
    std::string informationUri;
};

struct SarifFile {
    std::string path;                    // as given; the log makes a URI of it
    const std::string* bytes = nullptr;  // the file, for regions, snippets and fixes
    bool readable = false;               // bytes are UTF-8 (or ASCII) text
    const std::vector<Diagnostic>* diagnostics = nullptr;
    // The lines of bytes as the analysis counts them (the scan's own), for
    // the places the log works out itself: ends of regions, contexts, fixes.
    const LineIndex* lines = nullptr;
};

// The whole log, ending in '\n'. A diagnostic that options ignore is left
// out; one they make an error is an error.
std::string sarifLog(const SarifTool& tool, const std::vector<SarifFile>& files,
                     const DiagnosticOptions& options);

// A relative reference for a relative path, a file: URI for an absolute
// one; every byte but letters, digits, '-', '.', '_', '~' and '/'
// percent-encoded.
std::string uriOf(const std::string& path);

// text as a JSON string, quotes included: controls escaped, other
// characters as UTF-8, each byte of ill-formed UTF-8 as U+FFFD.
std::string jsonQuoted(const std::string& text);

}  // namespace vesk
