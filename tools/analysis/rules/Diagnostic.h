// A diagnostic as the rules raise it and the text layer prints it: a row of
// the catalogue (Diagnostics.def), where it stands, its arguments, its notes
// and the edits that would mend it.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

#include "scan/Source.h"

namespace vesk {

enum class Level { kIgnored, kNote, kWarning, kError, kFatal };

enum class DiagId : unsigned char {
#define DIAG(ID, LEVEL, FAILS_DEVICE_TEST, SUMMARY, FORMAT) ID,
#include "rules/Diagnostics.def"
#undef DIAG
};

struct DiagInfo {
    const char* id;  // as written in the catalogue, "duplicate_name"
    Level level;
    bool failsDeviceTest;
    const char* summary;
    const char* format;
};

const DiagInfo& infoOf(DiagId id);
const std::vector<DiagId>& allDiagnostics();  // in catalogue order

// "duplicate-name": the name of a -W flag, and of a rule in a SARIF log.
std::string flagOf(DiagId id);
// The diagnostic whose flag is name; false when there is none.
bool diagnosticNamed(const std::string& name, DiagId* id);

// Replace the file's bytes [begin, end) by text.
struct FixIt {
    size_t begin = 0;
    size_t end = 0;
    std::string text;
};

struct Diagnostic {
    DiagId id;
    SourceLocation at;
    size_t length = 0;              // bytes from at.offset that the fault spans
    std::vector<std::string> args;  // as in the file; the text layer escapes them
    std::vector<Diagnostic> notes;
    std::vector<FixIt> fixits;
};

// What -W options, --strict and -Werror make of the catalogue's levels.
class DiagnosticOptions {
public:
    // As compilers take them, the last word on one warning holds, and a
    // warning turned off stays off under -Werror.
    void ignore(DiagId id);     // -Wno-ID
    void keep(DiagId id);       // -WID, -Wno-error=ID: a warning as it is
    void promote(DiagId id);    // -Werror=ID
    void promoteAllWarnings();  // -Werror, --strict
    // The level a diagnostic is given: a warning may be ignored or made an
    // error; an error, a note or a fatal one keeps its level.
    Level levelOf(DiagId id) const;

private:
    struct Setting {
        DiagId id;
        Level level;
    };
    std::vector<Setting> mSettings;
    bool mAllPromoted = false;
};

}  // namespace vesk
