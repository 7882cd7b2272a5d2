#include "Features.h"

#include <string.h>

#include <algorithm>
#include <set>
#include <vector>

#include "ProfileFormat.h"

namespace format = android::profile_format;

namespace vesk {
namespace lsp {

namespace {

const char kSource[] = "vesk-camprofiles-check";
const char kFixAllKind[] = "source.fixAll.vesk";

// The protocol's numbers for what it names.
enum : int { kSeverityError = 1, kSeverityWarning = 2, kSeverityInformation = 3 };
enum : int {
    kCompletionClass = 7,
    kCompletionProperty = 10,
    kCompletionValue = 12,
    kCompletionReference = 18
};
enum : int { kSymbolPackage = 4, kSymbolEvent = 24 };
enum : int { kPlainText = 1, kSnippet = 2 };

bool within(size_t offset, const Span& span) {
    return offset >= span.begin && offset <= span.end;
}

bool overlaps(const Span& a, const Span& b) {
    return a.begin <= b.end && b.begin <= a.end;
}

Json::Value locationOf(const Document& document, const Span& span) {
    Json::Value location(Json::objectValue);
    location["uri"] = document.uri;
    location["range"] = rangeOf(*document.map, span);
    return location;
}

const char* const* attributesOf(ProfileKind kind, size_t* count) {
    if (kind == ProfileKind::kPackage) {
        *count = format::kPackageAttributeCount;
        return format::kPackageAttributes;
    }
    *count = format::kEvictedPackageAttributeCount;
    return format::kEvictedPackageAttributes;
}

const char* elementName(ProfileKind kind) {
    return kind == ProfileKind::kPackage ? format::kPackageElement : format::kEvictedPackageElement;
}

std::string slotText(size_t slot, size_t count) {
    return "[" + std::to_string(slot + 1) + "/" + std::to_string(count) + "]";
}

size_t slotsOf(const CheckedBuffer& checked, ProfileKind kind) {
    return kind == ProfileKind::kPackage ? checked.packageSlots : checked.evictionSlots;
}

// The text a record is found by: a Package's name, a pairing's coming name.
const ProfileAttribute* keyOf(const ProfileElement& element) {
    return element.attribute(element.kind == ProfileKind::kPackage
                                     ? format::kPackageAttributes[format::kName]
                                     : format::kEvictedPackageAttributes[format::kComingName]);
}

// The Package record a lookup of name answers, among the elements.
const ProfileElement* packageAnswering(const CheckedBuffer& checked, const std::string& name) {
    size_t slot = checked.lookup(name, false);
    if (slot >= checked.packageSlots) return nullptr;
    for (const ProfileElement& element : checked.elements) {
        if (element.kind == ProfileKind::kPackage && element.slot == slot) return &element;
    }
    return nullptr;
}

bool isPairingName(const std::string& name) {
    return name == format::kEvictedPackageAttributes[format::kComingName] ||
           name == format::kEvictedPackageAttributes[format::kStillName];
}

// Hover text, in Markdown or plain, as the client reads it.
class Writer {
public:
    explicit Writer(bool markdown) : mMarkdown(markdown) {}

    // Text from the document or the checker: no Markdown of its own.
    std::string text(const std::string& raw) const {
        std::string safe = escapedText(raw);
        if (!mMarkdown) return safe;
        std::string out;
        for (char c : safe) {
            if (strchr("\\`*_[]<>|~", c) != nullptr) out += '\\';
            out += c;
        }
        return out;
    }
    std::string code(const std::string& raw) const {
        return mMarkdown ? "`" + raw + "`" : "'" + raw + "'";
    }
    std::string bold(const std::string& raw) const { return mMarkdown ? "**" + raw + "**" : raw; }
    void paragraph(const std::string& line) {
        if (!mOut.empty()) mOut += "\n\n";
        mOut += line;
    }
    void line(const std::string& line) {
        if (!mOut.empty()) mOut += "\n";
        mOut += line;
    }
    bool markdown() const { return mMarkdown; }
    const std::string& out() const { return mOut; }

private:
    bool mMarkdown;
    std::string mOut;
};

std::string severityWord(Severity severity) {
    switch (severity) {
        case Severity::kError:
            return "error";
        case Severity::kWarning:
            return "warning";
        case Severity::kNote:
            return "note";
    }
    return "error";
}

void describeFindings(const CheckedBuffer& checked, const Span& span, Writer* writer) {
    for (const Finding& finding : checked.findings) {
        if (!overlaps(finding.range, span)) continue;
        writer->paragraph(writer->bold(finding.code) + " (" + severityWord(finding.severity) +
                          "): " + writer->text(finding.message));
        writer->line(writer->text(finding.summary));
    }
}

void describeFpsRanges(Writer* writer) {
    const char* name = format::kPackageAttributes[format::kFpsRange];
    writer->paragraph(writer->code(name) +
                      " must be one of these, the smaller rate first, without blanks:");
    std::string table = writer->markdown()
                                ? "| " + std::string(name) + " | minFps | maxFps |\n|---|---|---|"
                                : std::string(name) + "  minFps  maxFps";
    for (const auto& row : format::kFpsRanges) {
        std::string text = row.name;
        std::string low = "-1", high = "-1";
        size_t comma = text.find(',');
        if (comma != std::string::npos) {
            low = text.substr(0, comma);
            high = text.substr(comma + 1);
        }
        std::string shown = text.empty() ? "(empty: no range)" : writer->code(text);
        const char* gap = writer->markdown() ? " | " : "  ";
        table += writer->markdown() ? "\n| " : "\n";
        table += shown;
        table += gap;
        table += low;
        table += gap;
        table += high;
        if (writer->markdown()) table += " |";
    }
    writer->paragraph(table);
}

void describeElement(const CheckedBuffer& checked, const ProfileElement& element, Writer* writer) {
    const size_t slots = slotsOf(checked, element.kind);
    std::string what = element.kind == ProfileKind::kPackage
                               ? "a camera profile: the size lists and frame-rate range that "
                                 "camera code gets for one app by its name"
                               : "an eviction pairing: for a coming package, the still package "
                                 "that gives way to it";
    writer->paragraph(writer->bold(elementName(element.kind)) + " " +
                      slotText(element.slot, slots) + ": " + what + ".");
    size_t count = 0;
    const char* const* names = attributesOf(element.kind, &count);
    std::string order;
    for (size_t i = 0; i < count; i++) order += (i == 0 ? "" : ", ") + writer->code(names[i]);
    writer->paragraph("Its attributes, in this order and no other: " + order +
                      ". Any after them are ignored.");
    if (!element.isRecord) {
        writer->paragraph("The library rejected it: slot " + slotText(element.slot, slots) +
                          " is empty.");
    }
}

void describeAttribute(const ProfileElement& element, size_t index, Writer* writer) {
    size_t count = 0;
    const char* const* names = attributesOf(element.kind, &count);
    const std::string& name = element.attributes[index].name;
    const char* kind = elementName(element.kind);
    size_t wanted = count;
    for (size_t i = 0; i < count; i++) {
        if (name == names[i]) wanted = i;
    }
    if (index >= count) {
        writer->paragraph(writer->code(writer->text(name)) + " stands after the " +
                          std::to_string(count) + " attributes a " + kind +
                          " must start with: the library ignores it.");
        return;
    }
    std::string place = "attribute " + std::to_string(index + 1) + " of the " +
                        std::to_string(count) + " a " + kind + " must start with";
    if (wanted == index) {
        std::string around;
        if (index > 0) around += ", after " + writer->code(names[index - 1]);
        if (index + 1 < count)
            around += (index > 0 ? " and" : ",") + std::string(" before ") +
                      writer->code(names[index + 1]);
        writer->paragraph(writer->code(name) + ": " + place + around + ".");
        return;
    }
    writer->paragraph(writer->code(writer->text(name)) + " stands as " + place +
                      ", which must be " + writer->code(names[index]) + ".");
}

void describePackageName(const CheckedBuffer& checked, const ProfileElement& element,
                         const std::string& name, Writer* writer) {
    const ProfileElement* answering = packageAnswering(checked, name);
    const std::string lookup = writer->code("getPackageProfiles(\"" + writer->text(name) + "\")");
    if (answering == &element) {
        writer->paragraph(lookup + " answers " + elementName(element.kind) + " " +
                          slotText(element.slot, checked.packageSlots) + ", this one.");
    } else if (answering != nullptr) {
        writer->paragraph(lookup + " answers " + elementName(element.kind) + " " +
                          slotText(answering->slot, checked.packageSlots) +
                          ", an earlier one: this one is never returned.");
    } else {
        writer->paragraph(lookup + " finds nothing.");
    }
    std::vector<std::string> pairings;
    for (const ProfileElement& pairing : checked.elements) {
        if (pairing.kind != ProfileKind::kEvictedPackage) continue;
        for (const ProfileAttribute& attribute : pairing.attributes) {
            if (!isPairingName(attribute.name) || attribute.value != name) continue;
            pairings.push_back(std::string(format::kEvictedPackageElement) + " " +
                               slotText(pairing.slot, checked.evictionSlots) + " " +
                               writer->code(attribute.name));
        }
    }
    if (pairings.empty()) {
        writer->paragraph("No pairing names it.");
        return;
    }
    std::string list;
    for (const std::string& pairing : pairings) list += (list.empty() ? "" : ", ") + pairing;
    writer->paragraph("Named by " + list + ".");
}

void describePairingName(const CheckedBuffer& checked, const ProfileAttribute& attribute,
                         Writer* writer) {
    const ProfileElement* answering = packageAnswering(checked, attribute.value);
    std::string found = answering == nullptr
                                ? "no Package record has this name"
                                : std::string(format::kPackageElement) + " " +
                                          slotText(answering->slot, checked.packageSlots) +
                                          " has it";
    writer->paragraph(writer->code(attribute.name) + " " +
                      writer->code(writer->text(attribute.value)) + ": " + found + ".");
    if (attribute.name != format::kEvictedPackageAttributes[format::kComingName]) return;
    size_t slot = checked.lookup(attribute.value, true);
    writer->paragraph(
            writer->code("getEvictedPackageProfiles(\"" + writer->text(attribute.value) + "\")") +
            (slot < checked.evictionSlots
                     ? " answers " + std::string(format::kEvictedPackageElement) + " " +
                               slotText(slot, checked.evictionSlots) + "."
                     : " finds nothing."));
}

// The caret's place in the markup just before it, read from the text
// itself: the file may be half typed, and no parser reads that.
struct Context {
    enum class Where { kNone, kElementName, kAttributeName, kValue } where = Where::kNone;
    Span typed;           // what is typed of the name or value so far
    std::string element;  // its start tag's element name
    size_t attributesBefore = 0;
    std::string attribute;  // for kValue
};

bool isNameByte(char c) {
    return isalnum(static_cast<unsigned char>(c)) != 0 || strchr("_:.-", c) != nullptr ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

Context contextAt(const std::string& text, size_t offset) {
    Context context;
    if (offset == 0 || offset > text.size()) return context;
    size_t open = text.rfind('<', offset - 1);
    if (open == std::string::npos) return context;
    size_t i = open + 1;
    if (i < text.size() && strchr("!?/", text[i]) != nullptr) return context;
    while (i < offset && isNameByte(text[i])) i++;
    if (i == offset) {
        context.where = Context::Where::kElementName;
        context.typed = {open + 1, offset};
        return context;
    }
    context.element = text.substr(open + 1, i - open - 1);
    for (;;) {
        while (i < offset && isBlank(text[i])) i++;
        if (i == offset) {
            context.where = Context::Where::kAttributeName;
            context.typed = {offset, offset};
            return context;
        }
        const size_t nameStart = i;
        while (i < offset && isNameByte(text[i])) i++;
        if (i == offset) {
            context.where = Context::Where::kAttributeName;
            context.typed = {nameStart, offset};
            return context;
        }
        if (i == nameStart) return context;  // '>', '/' or something no tag holds
        const std::string name = text.substr(nameStart, i - nameStart);
        while (i < offset && isBlank(text[i])) i++;
        if (i == offset || text[i] != '=') return context;
        i++;
        while (i < offset && isBlank(text[i])) i++;
        if (i == offset || (text[i] != '"' && text[i] != '\'')) return context;
        const char quote = text[i++];
        const size_t valueStart = i;
        while (i < offset && text[i] != quote) i++;
        if (i == offset) {
            context.where = Context::Where::kValue;
            context.typed = {valueStart, offset};
            context.attribute = name;
            return context;
        }
        i++;
        context.attributesBefore++;
    }
}

Json::Value completionItem(
        const Document& document, const Span& typed,
        const std::string& label,  // NOLINT(bugprone-easily-swappable-parameters)
        const std::string& newText, int kind, bool snippet) {
    Json::Value item(Json::objectValue);
    item["label"] = label;
    item["kind"] = kind;
    item["filterText"] = label;
    item["insertTextFormat"] = snippet ? kSnippet : kPlainText;
    Json::Value edit(Json::objectValue);
    edit["range"] = rangeOf(*document.map, typed);
    edit["newText"] = newText;
    item["textEdit"] = edit;
    return item;
}

}  // namespace

void Document::setText(std::string newText, PositionEncoding encoding) {
    map.reset();
    text = std::move(newText);
    map = std::make_unique<PositionMap>(text, encoding);
    checked.reset();
    checkError.clear();
    published = false;
}

Json::Value rangeOf(const PositionMap& map, const Span& span) {
    auto positionJson = [&map](size_t offset) {
        Position position = map.positionOf(offset);
        Json::Value json(Json::objectValue);
        json["line"] = Json::UInt64(position.line);
        json["character"] = Json::UInt64(position.character);
        return json;
    };
    Json::Value range(Json::objectValue);
    range["start"] = positionJson(span.begin);
    range["end"] = positionJson(std::max(span.begin, span.end));
    return range;
}

namespace {

Json::Value diagnosticJson(const Document& document, const Finding& finding,
                           const ClientFeatures& client) {
    Json::Value diagnostic(Json::objectValue);
    diagnostic["range"] = rangeOf(*document.map, finding.range);
    diagnostic["severity"] = finding.severity == Severity::kError     ? kSeverityError
                             : finding.severity == Severity::kWarning ? kSeverityWarning
                                                                      : kSeverityInformation;
    diagnostic["code"] = finding.code;
    diagnostic["source"] = kSource;
    std::string message = finding.message;
    Json::Value related(Json::arrayValue);
    for (const Related& note : finding.notes) {
        Json::Value information(Json::objectValue);
        information["location"] = locationOf(document, note.at);
        information["message"] = note.message;
        related.append(information);
        // A client that shows no related information still shows the notes.
        if (!client.relatedInformation) {
            Position at = document.map->positionOf(note.at.begin);
            message += "\n" + std::to_string(at.line + 1) + ":" + std::to_string(at.character + 1) +
                       ": note: " + note.message;
        }
    }
    diagnostic["message"] = message;
    if (!related.empty()) diagnostic["relatedInformation"] = related;
    return diagnostic;
}

}  // namespace

Json::Value diagnosticsOf(const Document& document, const ClientFeatures& client) {
    Json::Value params(Json::objectValue);
    params["uri"] = document.uri;
    if (!document.version.isNull()) params["version"] = document.version;
    Json::Value diagnostics(Json::arrayValue);
    if (document.checked != nullptr) {
        for (const Finding& finding : document.checked->findings) {
            diagnostics.append(diagnosticJson(document, finding, client));
        }
    }
    params["diagnostics"] = diagnostics;
    return params;
}

namespace {

Json::Value workspaceEdit(const Document& document, const std::vector<TextEdit>& edits) {
    Json::Value list(Json::arrayValue);
    for (const TextEdit& edit : edits) {
        Json::Value json(Json::objectValue);
        json["range"] = rangeOf(*document.map, edit.span);
        json["newText"] = edit.text;
        list.append(json);
    }
    Json::Value changes(Json::objectValue);
    changes[document.uri] = list;
    Json::Value workspace(Json::objectValue);
    workspace["changes"] = changes;
    return workspace;
}

bool kindWanted(const Json::Value& only, const std::string& kind) {
    if (!only.isArray()) return true;
    for (const Json::Value& wanted : only) {
        if (!wanted.isString()) continue;
        const std::string prefix = wanted.asString();
        if (kind == prefix || kind.compare(0, prefix.size() + 1, prefix + ".") == 0) return true;
    }
    return false;
}

}  // namespace

Json::Value codeActionsOf(const Document& document, const Span& range, const Json::Value& only,
                          const CheckSettings& settings, const ClientFeatures& client) {
    Json::Value actions(Json::arrayValue);
    if (document.checked == nullptr) return actions;
    bool anyFix = false;
    for (const Finding& finding : document.checked->findings) {
        anyFix = anyFix || !finding.fixes.empty();
        if (!kindWanted(only, "quickfix")) continue;
        // Asked where the fault is, where a note points, or where the fix
        // writes: the caret of a note often stands lines away from the
        // diagnostic's own.
        bool here = overlaps(finding.range, range);
        for (const Related& note : finding.notes) here = here || overlaps(note.at, range);
        for (const FixSet& fix : finding.fixes) {
            bool writesHere = here;
            for (const TextEdit& edit : fix.edits) {
                writesHere = writesHere || overlaps(edit.span, range);
            }
            if (!writesHere) continue;
            Json::Value action(Json::objectValue);
            action["title"] = fix.title;
            action["kind"] = "quickfix";
            action["diagnostics"].append(diagnosticJson(document, finding, client));
            action["isPreferred"] = fix.safe;
            action["edit"] = workspaceEdit(document, fix.edits);
            actions.append(action);
        }
    }
    if (!anyFix || !kindWanted(only, kFixAllKind) || !document.checked->sameBytes) return actions;
    std::vector<TextEdit> edits;
    std::string error;
    if (!fixAll(document.text, settings, &edits, &error) || edits.empty()) return actions;
    Json::Value action(Json::objectValue);
    action["title"] = "make every safe fix in the file, as --fix does";
    action["kind"] = kFixAllKind;
    action["edit"] = workspaceEdit(document, edits);
    actions.append(action);
    return actions;
}

Json::Value hoverAt(const Document& document, size_t offset, const ClientFeatures& client) {
    if (document.checked == nullptr) return Json::Value();
    const CheckedBuffer& checked = *document.checked;
    Writer writer(client.markdownHover);
    Span span;
    bool found = false;
    for (const ProfileElement& element : checked.elements) {
        if (!within(offset, element.tag)) continue;
        if (within(offset, element.nameSpan)) {
            describeElement(checked, element, &writer);
            span = element.nameSpan;
            describeFindings(checked, element.tag, &writer);
            found = true;
            break;
        }
        for (size_t i = 0; i < element.attributes.size() && !found; i++) {
            const ProfileAttribute& attribute = element.attributes[i];
            const bool onName = within(offset, attribute.nameSpan);
            const bool onValue = within(offset, attribute.valueSpan);
            if (!onName && !onValue) continue;
            found = true;
            span = onName ? attribute.nameSpan : attribute.valueSpan;
            if (onName) describeAttribute(element, i, &writer);
            if (attribute.name == format::kPackageAttributes[format::kFpsRange] &&
                element.kind == ProfileKind::kPackage) {
                describeFpsRanges(&writer);
            } else if (onValue && &attribute == keyOf(element) &&
                       element.kind == ProfileKind::kPackage) {
                describePackageName(checked, element, attribute.value, &writer);
            } else if (onValue && element.kind == ProfileKind::kEvictedPackage &&
                       isPairingName(attribute.name)) {
                describePairingName(checked, attribute, &writer);
            }
            describeFindings(checked, span, &writer);
        }
        if (found) break;
    }
    if (!found) return Json::Value();
    Json::Value contents(Json::objectValue);
    contents["kind"] = client.markdownHover ? "markdown" : "plaintext";
    contents["value"] = writer.out();
    Json::Value hover(Json::objectValue);
    hover["contents"] = contents;
    hover["range"] = rangeOf(*document.map, span);
    return hover;
}

Json::Value completionAt(const Document& document, size_t offset, const ClientFeatures& client) {
    Json::Value items(Json::arrayValue);
    const Context context = contextAt(document.text, offset);
    switch (context.where) {
        case Context::Where::kNone:
            break;
        case Context::Where::kElementName:
            for (const char* name : {format::kPackageElement, format::kEvictedPackageElement}) {
                items.append(completionItem(document, context.typed, name, name, kCompletionClass,
                                            false));
            }
            break;
        case Context::Where::kAttributeName: {
            size_t count = 0;
            const char* const* names = nullptr;
            if (context.element == format::kPackageElement) {
                names = attributesOf(ProfileKind::kPackage, &count);
            } else if (context.element == format::kEvictedPackageElement) {
                names = attributesOf(ProfileKind::kEvictedPackage, &count);
            }
            // Only the one the required order wants here.
            if (names == nullptr || context.attributesBefore >= count) break;
            const std::string name = names[context.attributesBefore];
            items.append(completionItem(document, context.typed, name,
                                        client.snippets ? name + "=\"$1\"$0" : name + "=\"\"",
                                        kCompletionProperty, client.snippets));
            break;
        }
        case Context::Where::kValue: {
            if (context.element == format::kPackageElement &&
                context.attribute == format::kPackageAttributes[format::kFpsRange]) {
                for (const auto& row : format::kFpsRanges) {
                    if (row.name[0] == '\0') continue;
                    items.append(completionItem(document, context.typed, row.name, row.name,
                                                kCompletionValue, false));
                }
            } else if (context.element == format::kEvictedPackageElement &&
                       isPairingName(context.attribute) && document.checked != nullptr) {
                std::set<std::string> seen;
                for (const ProfileElement& element : document.checked->elements) {
                    const ProfileAttribute* key = keyOf(element);
                    if (element.kind != ProfileKind::kPackage || !element.isRecord ||
                        key == nullptr || !seen.insert(key->value).second) {
                        continue;
                    }
                    items.append(completionItem(document, context.typed, key->value, key->value,
                                                kCompletionReference, false));
                }
            }
            break;
        }
    }
    Json::Value list(Json::objectValue);
    list["isIncomplete"] = false;
    list["items"] = items;
    return list;
}

namespace {

// The Package that a place names: its own name, or a pairing's name that a
// lookup finds it by. found says which attribute was under the caret.
const ProfileElement* packageAt(const CheckedBuffer& checked, size_t offset, bool* fromPairing) {
    for (const ProfileElement& element : checked.elements) {
        if (!within(offset, element.tag)) continue;
        for (const ProfileAttribute& attribute : element.attributes) {
            if (!within(offset, attribute.valueSpan)) continue;
            if (element.kind == ProfileKind::kPackage && &attribute == keyOf(element)) {
                *fromPairing = false;
                return packageAnswering(checked, attribute.value) == &element ? &element : nullptr;
            }
            if (element.kind == ProfileKind::kEvictedPackage && isPairingName(attribute.name)) {
                *fromPairing = true;
                return packageAnswering(checked, attribute.value);
            }
        }
    }
    return nullptr;
}

Span keySpan(const ProfileElement& element) {
    const ProfileAttribute* key = keyOf(element);
    return key != nullptr ? key->valueSpan : element.nameSpan;
}

}  // namespace

Json::Value definitionAt(const Document& document, size_t offset) {
    if (document.checked == nullptr) return Json::Value();
    bool fromPairing = false;
    const ProfileElement* package = packageAt(*document.checked, offset, &fromPairing);
    if (package == nullptr || !fromPairing) return Json::Value();
    return locationOf(document, keySpan(*package));
}

Json::Value referencesAt(const Document& document, size_t offset, bool includeDeclaration) {
    Json::Value locations(Json::arrayValue);
    if (document.checked == nullptr) return locations;
    bool fromPairing = false;
    const ProfileElement* package = packageAt(*document.checked, offset, &fromPairing);
    if (package == nullptr) return locations;
    const std::string name = keyOf(*package)->value;
    if (includeDeclaration) locations.append(locationOf(document, keySpan(*package)));
    for (const ProfileElement& element : document.checked->elements) {
        if (element.kind != ProfileKind::kEvictedPackage) continue;
        for (const ProfileAttribute& attribute : element.attributes) {
            if (isPairingName(attribute.name) && attribute.value == name) {
                locations.append(locationOf(document, attribute.valueSpan));
            }
        }
    }
    return locations;
}

Json::Value symbolsOf(const Document& document, const ClientFeatures& client) {
    Json::Value symbols(Json::arrayValue);
    if (document.checked == nullptr) return symbols;
    const CheckedBuffer& checked = *document.checked;
    for (const ProfileElement& element : checked.elements) {
        const ProfileAttribute* key = keyOf(element);
        std::string name =
                key != nullptr && !key->value.empty() ? escapedText(key->value) : "(no name)";
        name += " " + slotText(element.slot, slotsOf(checked, element.kind));
        if (!element.isRecord) name += " (rejected)";
        Json::Value symbol(Json::objectValue);
        symbol["name"] = name;
        symbol["kind"] = element.kind == ProfileKind::kPackage ? kSymbolPackage : kSymbolEvent;
        if (client.hierarchicalSymbols) {
            symbol["detail"] = elementName(element.kind);
            symbol["range"] = rangeOf(*document.map, element.tag);
            symbol["selectionRange"] = rangeOf(*document.map, keySpan(element));
        } else {
            symbol["containerName"] = elementName(element.kind);
            symbol["location"] = locationOf(document, element.tag);
        }
        symbols.append(symbol);
    }
    return symbols;
}

}  // namespace lsp
}  // namespace vesk
