#include "text/DiagnosticText.h"

#include "ProfileFormat.h"
#include "text/Escape.h"

namespace vesk {

namespace {

// " [-Wflag]" on a warning, " [-Werror,-Wflag]" on one made an error.
std::string flagSuffix(DiagId id, Level level) {
    if (infoOf(id).level != Level::kWarning) return "";
    return std::string(" [") + (level == Level::kError ? "-Werror," : "") + "-W" + flagOf(id) + "]";
}

// "1 record", "2 records"
std::string countOf(size_t n, const std::string& what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

const char* levelName(Level level) {
    switch (level) {
        case Level::kNote:
            return "note";
        case Level::kWarning:
            return "warning";
        case Level::kError:
            return "error";
        case Level::kFatal:
            return "fatal error";
        case Level::kIgnored:
            break;
    }
    return "ignored";
}

std::string summaryLine(const ProfileReport& report, const std::string& file) {
    namespace format = android::profile_format;
    const std::string package = std::string(format::kPackageElement) + " element";
    const std::string evicted = std::string(format::kEvictedPackageElement) + " element";
    return file + ": " + countOf(report.packages, package) + ", " +
           countOf(report.packageRecords, "record") + "; " + countOf(report.evictions, evicted) +
           ", " + countOf(report.evictionRecords, "record");
}

std::string messageOf(const Diagnostic& diagnostic) {
    const std::string format = infoOf(diagnostic.id).format;
    std::string text;
    for (size_t i = 0; i < format.size(); i++) {
        char next = i + 1 < format.size() ? format[i + 1] : '\0';
        if (format[i] == '%' && next >= '0' && next <= '9') {
            size_t arg = static_cast<size_t>(next - '0');
            if (arg < diagnostic.args.size()) text += escaped(diagnostic.args[arg]);
            i++;
            continue;
        }
        text += format[i];
    }
    return text;
}

std::string placeOf(const std::string& file, const SourceLocation& at, const TextOptions& options) {
    return file + ":" + std::to_string(at.line) + ":" +
           std::to_string(options.byteColumns ? at.byteColumn : at.column) + ": ";
}

std::vector<std::string> diagnosticLines(const Diagnostic& diagnostic, Level level,
                                         const std::string& file, const TextOptions& options) {
    std::vector<std::string> lines;
    lines.push_back(placeOf(file, diagnostic.at, options) + levelName(level) + ": " +
                    messageOf(diagnostic) + flagSuffix(diagnostic.id, level));
    for (const Diagnostic& note : diagnostic.notes) {
        lines.push_back(placeOf(file, note.at, options) + "note: " + messageOf(note));
    }
    return lines;
}

}  // namespace vesk
