#include "text/Sarif.h"

#include <android-base/stringprintf.h>

#include <memory>
#include <utility>

#include "names/Characters.h"
#include "names/Escape.h"
#include "names/Utf8.h"
#include "text/DiagnosticText.h"
#include "text/Help.h"

namespace vesk {

namespace {

// Just enough of a JSON value to build the log in order and print it
// indented, so that a validator's line numbers point somewhere readable.
class Json {
public:
    static Json object() { return Json(kObject); }
    static Json array() { return Json(kArray); }
    static Json string(const std::string& text) { return Json(kLiteral, jsonQuoted(text)); }
    static Json number(unsigned long long value) { return Json(kLiteral, std::to_string(value)); }
    static Json boolean(bool value) { return Json(kLiteral, value ? "true" : "false"); }

    Json& set(const std::string& key, Json value) {
        mMembers.emplace_back(key, std::move(value));
        return *this;
    }
    Json& add(Json value) {
        mMembers.emplace_back("", std::move(value));
        return *this;
    }
    bool empty() const { return mMembers.empty(); }

    void print(std::string* out, size_t depth) const {
        if (mKind == kLiteral) {
            *out += mLiteral;
            return;
        }
        *out += mKind == kObject ? '{' : '[';
        for (size_t i = 0; i < mMembers.size(); i++) {
            *out += i == 0 ? "\n" : ",\n";
            out->append(2 * (depth + 1), ' ');
            if (mKind == kObject) *out += jsonQuoted(mMembers[i].first) + ": ";
            mMembers[i].second.print(out, depth + 1);
        }
        if (!mMembers.empty()) {
            *out += '\n';
            out->append(2 * depth, ' ');
        }
        *out += mKind == kObject ? '}' : ']';
    }

private:
    enum Kind { kObject, kArray, kLiteral };
    explicit Json(Kind kind, std::string literal = "")
        : mKind(kind), mLiteral(std::move(literal)) {}

    Kind mKind;
    std::string mLiteral;
    std::vector<std::pair<std::string, Json>> mMembers;
};

Json textOf(const std::string& text) {
    return Json::object().set("text", Json::string(text));
}

const char* sarifLevel(Level level) {
    switch (level) {
        case Level::kNote:
            return "note";
        case Level::kWarning:
            return "warning";
        default:
            return "error";
    }
}

// Messages in a log are sentences, as validators and viewers want them.
// Where a viewer could read "[text](n)" as a link, '[' and ']' are escaped;
// elsewhere they stay, so that a reader that shows the text as it is (a
// JUnit report, a build log) shows what the plain form says.
std::string sentence(const std::string& text) {
    const bool linkLike = text.find("](") != std::string::npos;
    std::string out;
    for (char c : text) {
        if (linkLike && (c == '[' || c == ']')) out += '\\';
        out += c;
    }
    if (out.empty() || out.back() != '.') out += '.';
    return out;
}

// "duplicate_name" as a rule's friendly name: "DuplicateName".
std::string friendlyName(const char* id) {
    std::string name;
    bool upper = true;
    for (const char* c = id; *c != '\0'; c++) {
        if (*c == '_') {
            upper = true;
            continue;
        }
        name += upper && *c >= 'a' && *c <= 'z' ? static_cast<char>(*c - 'a' + 'A') : *c;
        upper = false;
    }
    return name;
}

// The catalogue's format as a description: each argument, and each
// %select or %plural of one, as "…", since the rule stands for every message
// it gives.
std::string descriptionOf(const DiagInfo& info) {
    std::string text;
    for (const char* c = info.format; *c != '\0'; c++) {
        if (c[0] != '%') {
            text += *c;
            continue;
        }
        if (c[1] == 's' || c[1] == 'p') {
            while (c[1] != '\0' && c[1] != '}') c++;
            if (c[1] == '}') c++;
        }
        if (c[1] >= '0' && c[1] <= '9') c++;
        text += "\xe2\x80\xa6";
    }
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return sentence(text);
}

Json ruleOf(DiagId id) {
    const DiagInfo& info = infoOf(id);
    const bool failsDeviceTest = info.level == Level::kError || info.level == Level::kFatal;
    std::string verdict = info.level == Level::kNote ? ""
                          : failsDeviceTest
                                  ? " The device test of the shipped file fails on it."
                                  : " The device test of the shipped file does not fail on it.";
    return Json::object()
            .set("id", Json::string(flagOf(id)))
            .set("name", Json::string(friendlyName(info.id)))
            .set("shortDescription", textOf(info.summary))
            .set("fullDescription", textOf(std::string(info.summary) +
                                           " Its message: " + descriptionOf(info) + verdict))
            .set("help", Json::object()
                                 .set("text", Json::string(helpText(id)))
                                 .set("markdown", Json::string(helpMarkdown(id))))
            .set("defaultConfiguration",
                 Json::object().set("level", Json::string(sarifLevel(info.level))));
}

// The bytes [begin, end) as text; an ill-formed byte becomes U+FFFD when
// jsonQuoted prints it.
std::string snippetOf(const std::string& bytes, size_t begin, size_t end) {
    return bytes.substr(begin, end - begin);
}

struct Artifact {
    const SarifFile* file;
    std::string uri;
    size_t index;

    Json location() const {
        return Json::object().set("uri", Json::string(uri)).set("index", Json::number(index));
    }
    // An offset that lies within the file's text.
    bool holds(size_t offset) const { return file->source->holds(offset); }
};

// A text region by line and column; with an end, from begin to end.
Json regionOf(const SourceLocation& begin, const SourceLocation* end) {
    Json region = Json::object()
                          .set("startLine", Json::number(begin.line))
                          .set("startColumn", Json::number(begin.column));
    if (end == nullptr) return region;
    return region.set("endLine", Json::number(end->line))
            .set("endColumn", Json::number(end->column));
}

Json physicalLocationOf(const Diagnostic& diagnostic, const Artifact& artifact) {
    Json physical = Json::object().set("artifactLocation", artifact.location());
    const SourceLocation& begin = diagnostic.at;
    if (!artifact.holds(begin.offset)) return physical.set("region", regionOf(begin, nullptr));
    const SourceBuffer& source = *artifact.file->source;
    const std::string& bytes = source.bytes();
    size_t from = begin.offset;
    size_t to = from + std::min(diagnostic.length, bytes.size() - from);
    // The lines are the analysis' own, so the log and the plain text never
    // disagree.
    const SourceLocation end = source.locate(to);
    Json region = regionOf(begin, to > from ? &end : nullptr);
    if (to > from) region.set("snippet", textOf(snippetOf(bytes, from, to)));
    physical.set("region", std::move(region));

    // The whole lines the fault stands on, for a viewer that shows context.
    size_t lineStart = source.lineStart(from);
    size_t lineEnd = std::max(source.lineEnd(to), to);
    // A region with no end runs to the end of its line, so from the line's
    // start it is the whole line: a context would be no more than it, which
    // SARIF forbids.
    if (from == lineStart && (to == from || to >= lineEnd)) return physical;
    unsigned long lastLine = source.locate(lineEnd).line;
    Json context = Json::object().set("startLine", Json::number(begin.line));
    if (lastLine != begin.line) context.set("endLine", Json::number(lastLine));
    context.set("snippet", textOf(snippetOf(bytes, lineStart, lineEnd)));
    return physical.set("contextRegion", std::move(context));
}

// "Replace 'package' with 'Package'.", "Remove ' extra=\"1\"'.": what a
// fix does, for a viewer that offers it.
std::string fixDescriptionOf(const Fix& fix, const std::string& bytes) {
    std::string text;
    for (const FixIt& fixit : fix.edits) {
        if (fixit.begin > fixit.end || fixit.end > bytes.size()) continue;
        std::string removed = escaped(bytes.substr(fixit.begin, fixit.end - fixit.begin));
        std::string inserted = escaped(fixit.text);
        if (!text.empty()) text += "; ";
        if (removed.empty()) {
            text.append("insert '").append(inserted).append("'");
        } else if (inserted.empty()) {
            text.append("remove '").append(removed).append("'");
        } else {
            text.append("replace '")
                    .append(removed)
                    .append("' with '")
                    .append(inserted)
                    .append("'");
        }
    }
    if (!text.empty()) text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return sentence(text);
}

// A fix as SARIF has it: the replacement of a region of characters, with
// the same edit by byte offset for a tool that edits bytes, and whether
// --fix makes it.
Json fixOf(const Fix& fix, bool suggestion, const Artifact& artifact) {
    const SourceBuffer& source = *artifact.file->source;
    const std::string& bytes = source.bytes();
    Json replacements = Json::array();
    for (const FixIt& fixit : fix.edits) {
        if (fixit.begin > fixit.end || fixit.end > bytes.size()) continue;
        const SourceLocation begin = source.locate(fixit.begin);
        const SourceLocation end = source.locate(fixit.end);
        Json deleted = regionOf(begin, &end)
                               .set("byteOffset", Json::number(fixit.begin))
                               .set("byteLength", Json::number(fixit.end - fixit.begin));
        replacements.add(Json::object()
                                 .set("deletedRegion", std::move(deleted))
                                 .set("insertedContent", textOf(fixit.text)));
    }
    if (replacements.empty()) return replacements;
    const char* applicability = suggestion                                  ? "suggestion"
                                : fix.applicability == Applicability::kSafe ? "safe"
                                                                            : "unsafe";
    return Json::object()
            .set("description", textOf(fixDescriptionOf(fix, bytes)))
            .set("artifactChanges",
                 Json::array().add(Json::object()
                                           .set("artifactLocation", artifact.location())
                                           .set("replacements", std::move(replacements))))
            .set("properties", Json::object().set("applicability", Json::string(applicability)));
}

// The fixes that stand with the diagnostic's own line (shown kOwnLine) or
// with its note number shown, in order.
void addFixes(const Diagnostic& diagnostic, size_t shown, const Artifact& artifact, Json* fixes) {
    for (const Fix& fix : diagnostic.fixes) {
        if (fix.shownWith != shown) continue;
        Json made = fixOf(fix, false, artifact);
        if (!made.empty()) fixes->add(std::move(made));
    }
    if (shown == kOwnLine) return;
    for (const Fix& fix : diagnostic.notes[shown].fixes) {
        Json made = fixOf(fix, true, artifact);
        if (!made.empty()) fixes->add(std::move(made));
    }
}

Json resultOf(const Diagnostic& diagnostic, const Artifact& artifact) {
    Json result =
            Json::object()
                    .set("ruleId", Json::string(flagOf(diagnostic.id)))
                    .set("ruleIndex", Json::number(static_cast<size_t>(diagnostic.id)))
                    .set("level", Json::string(sarifLevel(diagnostic.level)))
                    .set("message", textOf(sentence(messageOf(diagnostic))))
                    .set("locations",
                         Json::array().add(Json::object().set(
                                 "physicalLocation", physicalLocationOf(diagnostic, artifact))));
    Json related = Json::array();
    Json fixes = Json::array();
    const bool editable = artifact.file->source->readable();
    if (editable) addFixes(diagnostic, kOwnLine, artifact, &fixes);
    for (size_t i = 0; i < diagnostic.notes.size(); i++) {
        const Diagnostic& note = diagnostic.notes[i];
        related.add(Json::object()
                            .set("id", Json::number(i + 1))
                            .set("physicalLocation", physicalLocationOf(note, artifact))
                            .set("message", textOf(sentence(messageOf(note))))
                            .set("properties",
                                 Json::object().set("ruleId", Json::string(flagOf(note.id)))));
        if (editable) addFixes(diagnostic, i, artifact, &fixes);
    }
    if (!related.empty()) result.set("relatedLocations", std::move(related));
    if (!fixes.empty()) result.set("fixes", std::move(fixes));
    return result;
}

}  // namespace

std::string sarifLog(const SarifTool& tool, const std::vector<SarifFile>& files) {
    Json rules = Json::array();
    for (DiagId id : allDiagnostics()) rules.add(ruleOf(id));
    Json driver = Json::object().set("name", Json::string(tool.name));
    if (!tool.version.empty()) driver.set("version", Json::string(tool.version));
    if (!tool.informationUri.empty())
        driver.set("informationUri", Json::string(tool.informationUri));
    driver.set("rules", std::move(rules));

    Json artifacts = Json::array();
    Json results = Json::array();
    for (size_t i = 0; i < files.size(); i++) {
        const SarifFile& file = files[i];
        Artifact artifact{&file, uriOf(file.path), i};
        Json entry = Json::object().set("location",
                                        Json::object().set("uri", Json::string(artifact.uri)));
        entry.set("length", Json::number(file.source->size()));
        entry.set("mimeType", Json::string("application/xml"));
        if (file.source->readable()) entry.set("encoding", Json::string("UTF-8"));
        artifacts.add(std::move(entry));
        for (const Diagnostic& diagnostic : *file.diagnostics) {
            if (diagnostic.level == Level::kIgnored) continue;
            results.add(resultOf(diagnostic, artifact));
        }
    }
    Json run = Json::object()
                       .set("tool", Json::object().set("driver", std::move(driver)))
                       .set("artifacts", std::move(artifacts))
                       .set("results", std::move(results))
                       .set("columnKind", Json::string("unicodeCodePoints"));
    Json log =
            Json::object()
                    .set("$schema", Json::string("https://json.schemastore.org/sarif-2.1.0.json"))
                    .set("version", Json::string("2.1.0"))
                    .set("runs", Json::array().add(std::move(run)));
    std::string out;
    log.print(&out, 0);
    return out + "\n";
}

std::string uriOf(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = !path.empty() && path[0] == '/' ? "file://" : "";
    for (char c : path) {
        unsigned char u = static_cast<unsigned char>(c);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[u >> 4];
            uri += kHex[u & 0xf];
        }
    }
    return uri;
}

std::string jsonQuoted(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        uint32_t c;
        size_t length = decodeUtf8(text, i, text.size(), &c);
        i += length;
        switch (c) {
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\t':
                out += "\\t";
                continue;
            case kNotACharacter:
                out += "\\ufffd";
                continue;
        }
        // Controls, and the two line separators that some JSON readers
        // (JavaScript's before 2019) take as line ends.
        if (appearanceOf(c) == Appearance::kControl ||
            appearanceOf(c) == Appearance::kLineSeparator) {
            out += android::base::StringPrintf("\\u%04x", static_cast<unsigned>(c));
            continue;
        }
        appendUtf8(c, &out);
    }
    return out + "\"";
}

}  // namespace vesk
