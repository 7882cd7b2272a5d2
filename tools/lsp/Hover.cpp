// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Hover: what stands under the caret, in Markdown or plain text.
#include "Features.h"

#include <string.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "FeatureParts.h"
#include "rules/Diagnostic.h"

namespace vesk {
namespace lsp {

namespace {

// Hover text, in Markdown or plain, as the client reads it.
class Writer {
public:
    // The mode is fixed for the Writer's life. hoverAt sets it from client.markdownHover, the same
    // flag that picks the "kind" it sends, so text and kind agree.
    explicit Writer(bool markdown) : mMarkdown(markdown) {}

    // Text from the document or the checker: no Markdown of its own.
    std::string text(const std::string& raw) const {
        // escapedText runs in both modes; only Markdown adds backslashes on top. A result of "a_b"
        // leaves here as "a\_b" in Markdown and unchanged in plain text.
        std::string safe = escapedText(raw);
        if (!mMarkdown) return safe;
        std::string out;
        for (char c : safe) {
            if (strchr("\\`*_[]<>|~", c) != nullptr) out += '\\';
            out += c;
        }
        return out;
    }
    // Adds the delimiters and changes nothing inside them. Names from the format's own tables go
    // in as they are; names and values from the document pass through text() first, unless they
    // have just been matched against a known name.
    std::string code(const std::string& raw) const {
        return mMarkdown ? "`" + raw + "`" : "'" + raw + "'";
    }
    std::string bold(const std::string& raw) const { return mMarkdown ? "**" + raw + "**" : raw; }
    // The blank line goes before a paragraph, not after it, so the output neither starts nor ends
    // with one.
    void paragraph(const std::string& line) {
        if (!mOut.empty()) mOut += "\n\n";
        mOut += line;
    }
    // A single newline does not end a Markdown paragraph, so what is added here stays in the
    // paragraph before it.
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

// Callers run this last, so findings stand below the description. The span they pass sets the
// reach: the whole tag when the caret is on an element's name, but just the name or the value when
// it is on an attribute.
void describeDiagnostics(const CheckedBuffer& checked, const Span& span, Writer* writer) {
    for (const Diagnostic* diagnostic : checked.diagnostics()) {
        if (!overlaps(checked.rangeOf(*diagnostic), span)) continue;
        writer->paragraph(writer->bold(flagOf(diagnostic->id)) + " (" +
                          wordsOf(diagnostic->level).text +
                          "): " + writer->text(messageOf(*diagnostic)));
        // The summary joins its message's paragraph through line(); the next diagnostic starts a
        // new one.
        writer->line(writer->text(infoOf(diagnostic->id).summary));
    }
}

void describeFpsRanges(Writer* writer) {
    const char* name = format::kPackageAttributes[format::kFpsRange];
    writer->paragraph(writer->code(name) +
                      " must be one of these, the smaller rate first, without blanks:");
    // The header has no newline at its end, because each row below brings its own in front.
    std::string table = writer->markdown()
                                ? "| " + std::string(name) + " | minFps | maxFps |\n|---|---|---|"
                                : std::string(name) + "  minFps  maxFps";
    for (const auto& row : format::kFpsRanges) {
        std::string text = row.name;
        // These stand for a row whose name has no comma, such as the empty one. A name "15,30" has
        // its comma at 2 and gives low "15" and high "30".
        std::string low = "-1", high = "-1";
        size_t comma = text.find(',');
        if (comma != std::string::npos) {
            low = text.substr(0, comma);
            high = text.substr(comma + 1);
        }
        // An empty name gets words instead, since a pair of backticks with nothing between them is
        // no code span in Markdown.
        std::string shown = text.empty() ? "(empty: no range)" : writer->code(text);
        const char* gap = writer->markdown() ? " | " : "  ";
        // With the name "15,30", a Markdown row becomes "| `15,30` | 15 | 30 |" and a plain one
        // "'15,30'  15  30".
        table += writer->markdown() ? "\n| " : "\n";
        table += shown;
        table += gap;
        table += low;
        table += gap;
        table += high;
        if (writer->markdown()) table += " |";
    }
    // The table goes out as one paragraph: calling paragraph() for each row would put blank lines
    // between them, and a blank line ends a Markdown table.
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
    // A rejected element is still described in full, as its tag is there to hover over; this only
    // adds that its slot holds nothing.
    if (!element.isRecord) {
        writer->paragraph("The library rejected it: slot " + slotText(element.slot, slots) +
                          " is empty.");
    }
}

// "a Package", "an EvictedPackage".
std::string articled(const char* noun) {
    // The test for '\0' comes first because strchr also finds the string's terminator: without it
    // an empty noun would count as starting with a vowel.
    return (noun[0] != '\0' && strchr("AEIOUaeiou", noun[0]) != nullptr ? "an " : "a ") +
           std::string(noun);
}

void describeAttribute(const ProfileElement& element, size_t index, Writer* writer) {
    size_t count = 0;
    const char* const* names = attributesOf(element.kind, &count);
    const std::string& name = element.attributes[index].name;
    const char* kind = elementName(element.kind);
    // count means "not in the list". Past the index >= count return below, wanted can equal index
    // only if the name was found at exactly that place.
    size_t wanted = count;
    for (size_t i = 0; i < count; i++) {
        if (name == names[i]) wanted = i;
    }
    // This must stay ahead of the rest, which reads names[index]. index itself has to be a valid
    // index into element.attributes.
    if (index >= count) {
        writer->paragraph(writer->code(writer->text(name)) + " stands after the " +
                          std::to_string(count) + " attributes " + articled(kind) +
                          " must start with: the library ignores it.");
        return;
    }
    std::string place = "attribute " + std::to_string(index + 1) + " of the " +
                        std::to_string(count) + " " + articled(kind) + " must start with";
    if (wanted == index) {
        // With three names a, b and c, index 0 gives ", before b", index 1 ", after a and before
        // c", and index 2 ", after b". A list of one name leaves this empty.
        std::string around;
        if (index > 0) around += ", after " + writer->code(names[index - 1]);
        if (index + 1 < count)
            around += (index > 0 ? " and" : ",") + std::string(" before ") +
                      writer->code(names[index + 1]);
        writer->paragraph(writer->code(name) + ": " + place + around + ".");
        return;
    }
    // Reached both by a known name in the wrong place and by a name that is not in the list at
    // all.
    writer->paragraph(writer->code(writer->text(name)) + " stands as " + place +
                      ", which must be " + writer->code(names[index]) + ".");
}

void describePackageName(const CheckedBuffer& checked, const ProfileElement& element,
                         const std::string& name, Writer* writer) {
    const ProfileElement* answering = packageAnswering(checked, name);
    const std::string lookup = writer->code("getPackageProfiles(\"" + writer->text(name) + "\")");
    // Compared by address, because several Packages can carry the same name. element must
    // therefore be the one inside checked.elements, never a copy.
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
        // A pairing that holds the name in both of its attributes is listed twice, once under
        // each. Rejected pairings are not filtered out.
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
    const ProfileElement* named = packageNamed(checked, attribute.value);
    std::string found;
    if (named == nullptr) {
        found = "no Package record has this name";
    } else {
        found = std::string(format::kPackageElement) + " " +
                slotText(named->slot, checked.packageSlots) + " has it";
        // The name can stand in the text without being in the library's records, so the slot is
        // named and the rejection added.
        if (!named->isRecord) found += ", but the library rejected it: no record has this name";
    }
    writer->paragraph(writer->code(attribute.name) + " " +
                      writer->code(writer->text(attribute.value)) + ": " + found + ".");
    // Only the coming name is a key for the eviction lookup; for the other name of a pairing the
    // text ends here.
    if (attribute.name != format::kEvictedPackageAttributes[format::kComingName]) return;
    size_t slot = checked.lookup(attribute.value, true);
    writer->paragraph(
            writer->code("getEvictedPackageProfiles(\"" + writer->text(attribute.value) + "\")") +
            (slot < checked.evictionSlots
                     ? " answers " + std::string(format::kEvictedPackageElement) + " " +
                               slotText(slot, checked.evictionSlots) + "."
                     : " finds nothing."));
}

}  // namespace

Json::Value hoverAt(const Document& document, size_t offset, const ClientFeatures& client) {
    // A document's checked result is reset when its text changes, so it can be null here. A null
    // JSON value is the protocol's way to say there is no hover.
    if (document.checked == nullptr) return Json::Value();
    const CheckedBuffer& checked = *document.checked;
    Writer writer(client.markdownHover);
    Span span;
    bool found = false;
    for (const ProfileElement& element : checked.elements) {
        if (!within(offset, element.tag)) continue;
        if (within(offset, element.nameSpan)) {
            describeElement(checked, element, &writer);
            // The highlighted range is the name alone, though the diagnostics that follow are
            // taken from the whole tag.
            span = element.nameSpan;
            describeDiagnostics(checked, element.tag, &writer);
            found = true;
            break;
        }
        for (size_t i = 0; i < element.attributes.size() && !found; i++) {
            const ProfileAttribute& attribute = element.attributes[i];
            const bool onName = within(offset, attribute.nameSpan);
            const bool onValue = within(offset, attribute.valueSpan);
            // Between a name and its value, or in the blanks of a tag, nothing matches; found
            // stays false and the answer is null.
            if (!onName && !onValue) continue;
            found = true;
            span = onName ? attribute.nameSpan : attribute.valueSpan;
            if (onName) describeAttribute(element, i, &writer);
            // Unlike the two cases below, this one does not ask for onValue: the table follows the
            // attribute's description on the name, and stands alone on the value.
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
            describeDiagnostics(checked, span, &writer);
        }
        if (found) break;
    }
    if (!found) return Json::Value();
    Json::Value contents(Json::objectValue);
    contents["kind"] = client.markdownHover ? "markdown" : "plaintext";
    contents["value"] = writer.out();
    Json::Value hover(Json::objectValue);
    hover["contents"] = contents;
    // Spans are byte offsets in the text; the document's map turns them into lines and characters
    // in the client's encoding.
    hover["range"] = rangeOf(*document.map, span);
    return hover;
}

}  // namespace lsp
}  // namespace vesk
