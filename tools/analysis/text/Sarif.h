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

// One file of the log: its path as given (the log makes a URI of it), its
// source buffer, for regions, snippets and fixes, and its diagnostics with
// their levels.
struct SarifFile {
    std::string path;
    const SourceBuffer* source;
    const std::vector<Diagnostic>* diagnostics;
};

// The whole log, ending in '\n'. An ignored diagnostic is left out.
std::string sarifLog(const SarifTool& tool, const std::vector<SarifFile>& files);

// A relative reference for a relative path, a file: URI for an absolute
// one; every byte but letters, digits, '-', '.', '_', '~' and '/'
// percent-encoded.
std::string uriOf(const std::string& path);

// text as a JSON string, quotes included: controls escaped, other
// characters as UTF-8, each byte of ill-formed UTF-8 as U+FFFD.
std::string jsonQuoted(const std::string& text);

}  // namespace vesk
