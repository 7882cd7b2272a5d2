// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "text/Sarif.h"

#include <json/json.h>
#include <stdint.h>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "check/Ranges.h"
#include "names/Escape.h"
#include "names/Utf8.h"
#include "text/DiagnosticText.h"
#include "text/Fingerprints.h"
#include "text/Help.h"

namespace vesk {

const char kFingerprintKey[] = "ruleElementArguments/v1";

namespace {

// The platform builds jsoncpp without exceptions, where a value used as a
// kind it is not aborts: values here are only ever built, each as the kind
// it is made.

// text with every byte that is no part of well-formed UTF-8 as U+FFFD, so
// that jsoncpp, which decodes UTF-8 to write \u escapes, never reads past a
// broken sequence or into the next character.
Json::Value textValue(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        uint32_t c;
        i += decodeUtf8(text, i, text.size(), &c);
        appendUtf8(c == kNotACharacter ? 0xfffd : c, &out);
    }
    return Json::Value(out);
}

// Json::Value takes no size_t: on LP64 it is unsigned long, which jsoncpp's
// unsigned long long does not match without a cast.
Json::Value number(uint64_t value) {
    return Json::Value(static_cast<Json::UInt64>(value));
}

Json::Value textOf(const std::string& text) {
    Json::Value message(Json::objectValue);
    message["text"] = textValue(text);
    return message;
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

Json::Value ruleOf(DiagId id) {
    const DiagInfo& info = infoOf(id);
    const bool failsDeviceTest = info.level == Level::kError || info.level == Level::kFatal;
    std::string verdict = info.level == Level::kNote ? ""
                          : failsDeviceTest
                                  ? " The device test of the shipped file fails on it."
                                  : " The device test of the shipped file does not fail on it.";
    Json::Value rule(Json::objectValue);
    rule["id"] = flagOf(id);
    rule["name"] = friendlyName(info.id);
    rule["shortDescription"] = textOf(info.summary);
    rule["fullDescription"] =
            textOf(std::string(info.summary) + " Its message: " + descriptionOf(info) + verdict);
    rule["help"]["text"] = textValue(helpText(id));
    rule["help"]["markdown"] = textValue(helpMarkdown(id));
    rule["defaultConfiguration"]["level"] = wordsOf(info.level).sarif;
    return rule;
}

const char kSourceRoot[] = "%SRCROOT%";
const char kStandardInput[] = "standard input";

struct Artifact {
    const SarifFile* file;
    SarifUri uri;
    size_t index;

    // Standard input has no URI; its artifact, by index, says what it is.
    Json::Value location() const {
        Json::Value location(Json::objectValue);
        if (file->path.empty()) {
            location["description"] = textOf(kStandardInput);
        } else {
            location["uri"] = uri.uri;
            if (uri.underRoot) location["uriBaseId"] = kSourceRoot;
        }
        location["index"] = number(index);
        return location;
    }
    // An offset that lies within the file's text.
    bool holds(size_t offset) const { return file->source->holds(offset); }
};

// A text region by line and column; with an end, from begin to end.
Json::Value regionOf(const SourceLocation& begin, const SourceLocation* end) {
    Json::Value region(Json::objectValue);
    region["startLine"] = number(begin.line);
    region["startColumn"] = number(begin.column);
    if (end == nullptr) return region;
    region["endLine"] = number(end->line);
    region["endColumn"] = number(end->column);
    return region;
}

// Where diagnostic itself (shown == kOwnLine) or its note number shown
// stands.
Json::Value physicalLocationOf(const Diagnostic& diagnostic, size_t shown,
                               const Artifact& artifact) {
    Json::Value physical(Json::objectValue);
    physical["artifactLocation"] = artifact.location();
    const SourceLocation& begin = shown == kOwnLine ? diagnostic.at : diagnostic.notes[shown].at;
    const SourceBuffer& source = *artifact.file->source;
    std::optional<DiagnosticRanges> ranges = rangesOf(diagnostic, shown, source);
    if (!artifact.holds(begin.offset) || !ranges.has_value()) {
        physical["region"] = regionOf(begin, nullptr);
        return physical;
    }
    const std::string& bytes = source.bytes();
    const size_t from = ranges->primary.begin;
    const size_t to = ranges->primary.end;
    // The lines are the analysis' own, so the log and the plain text never
    // disagree.
    const SourceLocation end = source.locate(to);
    Json::Value region = regionOf(begin, to > from ? &end : nullptr);
    if (to > from) region["snippet"] = textOf(bytes.substr(from, to - from));
    physical["region"] = std::move(region);

    // The whole lines the fault stands on, for a viewer that shows context.
    size_t lineStart = source.lineStart(from);
    size_t lineEnd = std::max(source.lineEnd(to), to);
    // A region with no end runs to the end of its line, so from the line's
    // start it is the whole line: a context would be no more than it, which
    // SARIF forbids.
    if (from == lineStart && (to == from || to >= lineEnd)) return physical;
    unsigned long lastLine = source.locate(lineEnd).line;
    Json::Value context(Json::objectValue);
    context["startLine"] = number(begin.line);
    if (lastLine != begin.line) context["endLine"] = number(lastLine);
    context["snippet"] = textOf(bytes.substr(lineStart, lineEnd - lineStart));
    physical["contextRegion"] = std::move(context);
    return physical;
}

// A fix as SARIF has it: the replacement of regions of characters, each
// with the same edit by byte offset for a tool that edits bytes, in file
// order, and whether --fix makes it. Null when no edit lies in the file.
Json::Value fixOf(std::vector<FixIt> edits, Applicability applicability, const Artifact& artifact) {
    const SourceBuffer& source = *artifact.file->source;
    const std::string& bytes = source.bytes();
    edits.erase(std::remove_if(edits.begin(), edits.end(),
                               [&](const FixIt& fixit) {
                                   return fixit.begin > fixit.end || fixit.end > bytes.size();
                               }),
                edits.end());
    if (edits.empty()) return Json::Value();
    std::stable_sort(edits.begin(), edits.end(),
                     [](const FixIt& a, const FixIt& b) { return a.begin < b.begin; });
    Json::Value replacements(Json::arrayValue);
    for (const FixIt& fixit : edits) {
        const SourceLocation begin = source.locate(fixit.begin);
        const SourceLocation end = source.locate(fixit.end);
        Json::Value replacement(Json::objectValue);
        Json::Value& deleted = replacement["deletedRegion"] = regionOf(begin, &end);
        deleted["byteOffset"] = number(fixit.begin);
        deleted["byteLength"] = number(fixit.end - fixit.begin);
        replacement["insertedContent"] = textOf(fixit.text);
        replacements.append(std::move(replacement));
    }
    Json::Value change(Json::objectValue);
    change["artifactLocation"] = artifact.location();
    change["replacements"] = std::move(replacements);
    Json::Value fix(Json::objectValue);
    std::string description = describedEdits(edits, bytes);
    // A sentence, as every message of a log is.
    if (!description.empty() && description[0] >= 'a' && description[0] <= 'z') {
        description[0] = static_cast<char>(description[0] - 'a' + 'A');
    }
    fix["description"] = textOf(sentence(description));
    fix["artifactChanges"].append(std::move(change));
    fix["properties"]["applicability"] = applicabilityName(applicability);
    return fix;
}

// SARIF reads a result's fixes as alternatives. The first holds every edit
// --fix makes for the diagnostic; where some of them are unsafe, the next
// holds every edit --unsafe-fixes makes; then each display-only fix (a
// note's suggestion) on its own, which no --fix makes.
Json::Value fixesOf(const Diagnostic& diagnostic, const Artifact& artifact) {
    std::vector<FixIt> safe;
    std::vector<FixIt> unsafe;
    std::vector<const Fix*> displayOnly;
    auto take = [&](const Fix& fix) {
        if (fix.applies(Applicability::kSafe))
            safe.insert(safe.end(), fix.edits.begin(), fix.edits.end());
        if (fix.applies(Applicability::kUnsafe)) {
            unsafe.insert(unsafe.end(), fix.edits.begin(), fix.edits.end());
        } else {
            displayOnly.push_back(&fix);
        }
    };
    for (const Fix& fix : diagnostic.fixes) take(fix);
    for (const Diagnostic& note : diagnostic.notes) {
        for (const Fix& fix : note.fixes) take(fix);
    }
    Json::Value fixes(Json::arrayValue);
    auto add = [&](std::vector<FixIt> edits, Applicability applicability) {
        Json::Value fix = fixOf(std::move(edits), applicability, artifact);
        if (!fix.isNull()) fixes.append(std::move(fix));
    };
    add(safe, Applicability::kSafe);
    if (unsafe.size() > safe.size()) add(unsafe, Applicability::kUnsafe);
    for (const Fix* fix : displayOnly) add(fix->edits, Applicability::kDisplayOnly);
    return fixes;
}

Json::Value resultOf(const Diagnostic& diagnostic, const Artifact& artifact,
                     std::map<std::string, size_t>* seen) {
    Json::Value result(Json::objectValue);
    result["ruleId"] = flagOf(diagnostic.id);
    result["ruleIndex"] = number(static_cast<size_t>(diagnostic.id));
    result["level"] = wordsOf(diagnostic.level).sarif;
    result["message"] = textOf(sentence(messageOf(diagnostic)));
    Json::Value location(Json::objectValue);
    location["physicalLocation"] = physicalLocationOf(diagnostic, kOwnLine, artifact);
    result["locations"].append(std::move(location));
    result["partialFingerprints"][kFingerprintKey] =
            fingerprintOf(diagnostic, artifact.file->elements, seen);
    for (size_t i = 0; i < diagnostic.notes.size(); i++) {
        const Diagnostic& note = diagnostic.notes[i];
        Json::Value related(Json::objectValue);
        related["id"] = number(i + 1);
        related["physicalLocation"] = physicalLocationOf(diagnostic, i, artifact);
        related["message"] = textOf(sentence(messageOf(note)));
        related["properties"]["ruleId"] = flagOf(note.id);
        result["relatedLocations"].append(std::move(related));
    }
    if (artifact.file->source->readable()) {
        Json::Value fixes = fixesOf(diagnostic, artifact);
        if (!fixes.empty()) result["fixes"] = std::move(fixes);
    }
    return result;
}

Json::Value notificationOf(const SarifNotification& notification, const std::string& root,
                           const std::vector<Artifact>& artifacts) {
    Json::Value made(Json::objectValue);
    made["level"] = wordsOf(notification.level).sarif;
    made["message"] = textOf(sentence(notification.text));
    if (!notification.priority.empty()) made["properties"]["priority"] = notification.priority;
    if (notification.path.empty()) return made;
    Json::Value physical(Json::objectValue);
    auto known = std::find_if(artifacts.begin(), artifacts.end(), [&](const Artifact& artifact) {
        return artifact.file->path == notification.path;
    });
    if (known != artifacts.end()) {
        physical["artifactLocation"] = known->location();
    } else {
        SarifUri uri = sarifUriOf(notification.path, root);
        physical["artifactLocation"]["uri"] = uri.uri;
        if (uri.underRoot) physical["artifactLocation"]["uriBaseId"] = kSourceRoot;
    }
    Json::Value location(Json::objectValue);
    location["physicalLocation"] = std::move(physical);
    made["locations"].append(std::move(location));
    return made;
}

}  // namespace

std::string sarifLog(const SarifRun& run, const std::vector<SarifFile>& files) {
    Json::Value driver(Json::objectValue);
    driver["name"] = run.tool.name;
    if (!run.tool.version.empty()) driver["version"] = run.tool.version;
    if (!run.tool.semanticVersion.empty()) driver["semanticVersion"] = run.tool.semanticVersion;
    if (!run.tool.informationUri.empty()) driver["informationUri"] = run.tool.informationUri;
    driver["rules"] = Json::Value(Json::arrayValue);
    for (DiagId id : allDiagnostics()) driver["rules"].append(ruleOf(id));

    std::vector<Artifact> artifacts;
    Json::Value artifactList(Json::arrayValue);
    for (size_t i = 0; i < files.size(); i++) {
        const SarifFile& file = files[i];
        artifacts.push_back({&file, sarifUriOf(file.path, run.root), i});
        Json::Value entry(Json::objectValue);
        Json::Value location = artifacts.back().location();
        location.removeMember("index");
        if (file.path.empty()) {
            entry["description"] = textOf(kStandardInput);
        } else {
            entry["location"] = std::move(location);
        }
        entry["length"] = number(file.source->size());
        entry["mimeType"] = "application/xml";
        if (file.source->readable()) entry["encoding"] = "UTF-8";
        artifactList.append(std::move(entry));
    }
    Json::Value results(Json::arrayValue);
    for (const Artifact& artifact : artifacts) {
        std::map<std::string, size_t> seen;
        for (const Diagnostic& diagnostic : *artifact.file->diagnostics) {
            results.append(resultOf(diagnostic, artifact, &seen));
        }
    }

    Json::Value invocation(Json::objectValue);
    // A run that reports faults in the files it checked still did its work;
    // one that could not read or analyse a file did not.
    invocation["executionSuccessful"] = run.exitCode != 2;
    invocation["exitCode"] = run.exitCode;
    for (const SarifNotification& notification : run.notifications) {
        invocation["toolExecutionNotifications"].append(
                notificationOf(notification, run.root, artifacts));
    }

    Json::Value out(Json::objectValue);
    out["tool"]["driver"] = std::move(driver);
    out["invocations"].append(std::move(invocation));
    out["automationDetails"]["id"] = run.category;
    out["originalUriBaseIds"][kSourceRoot]["uri"] = fileUriOf(run.root, true);
    out["artifacts"] = std::move(artifactList);
    out["results"] = std::move(results);
    out["columnKind"] = "unicodeCodePoints";
    Json::Value log(Json::objectValue);
    log["$schema"] = "https://json.schemastore.org/sarif-2.1.0.json";
    log["version"] = "2.1.0";
    log["runs"].append(std::move(out));

    Json::StreamWriterBuilder writer;
    // Indented, so that a validator's line numbers point somewhere readable;
    // members in jsoncpp's order of keys, so that the same run writes the
    // same bytes; every character past ASCII as \u, so that the log is the
    // same to a reader whatever encoding it assumes.
    writer["indentation"] = "  ";
    writer["commentStyle"] = "None";
    writer["emitUTF8"] = false;
    writer["enableYAMLCompatibility"] = false;
    writer["dropNullPlaceholders"] = false;
    return Json::writeString(writer, log) + "\n";
}

}  // namespace vesk
