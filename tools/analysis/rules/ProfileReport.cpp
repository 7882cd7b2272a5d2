/*
 * Turns a scan, the loaded registry and the load's warning lines into a list of diagnostics, and
 * that list into printable lines. reportOn() matches each element with its slot: a record goes
 * through the checks for values that loaded but will not work, and a null slot becomes an error
 * carrying the library's own reason. It also fills becameRecord in step with the scanned elements,
 * which whyNotFound() later relies on to explain a failed lookup. The text of names and values
 * goes through escaped(), so control characters in the file cannot break up the output.
 */
#include "ProfileReport.h"

#include <stdio.h>
#include <string.h>

#include <map>
#include <utility>

#include <VeskZuvCamProfiles.h>

namespace vesk {

namespace {

// The file's format as its author must write it, for the notes that say
// what was expected. Whether an element is rejected is the library's call,
// read from its slots; these tables only explain it.
const char* const kPackageAttributes[] = {"name", "supportedPreviewSizes", "supportedVideoSizes",
                                          "supportedPictureSizes", "fpsRange"};
const char* const kEvictedAttributes[] = {"comingname", "stillname"};
const char kFpsRanges[] = "10,10 15,15 5,20 15,20 20,20 24,24 5,30 30,30";
// rejection() indexes this by attribute position, so it needs at least as many words as the longer
// of the two attribute tables, now five.
const char* const kOrdinals[] = {"first", "second", "third", "fourth", "fifth"};
// The bytes of a name that a record keeps: its field, less the NUL.
const size_t kNameBytes = sizeof android::VeskZuvCamProfiles::PackageProfiles::packageName - 1;
// checkName() and checkTaken() use kNameBytes for both kinds of element. If the two fields
// differed in size, their cut and duplicate warnings would be wrong for one kind.
static_assert(sizeof android::VeskZuvCamProfiles::EvictedPackageProfiles::comingPackageName - 1 ==
                      kNameBytes,
              "pairings keep names as packages do");

// A view of one of the static tables above; it owns nothing and can be copied freely.
struct Required {
    const char* const* names;
    size_t count;
};

// Any element that is not a Package gets the EvictedPackage table, so callers must have ruled out
// other elements first, as reportOn() does.
Required requiredOf(const ScannedElement& element) {
    if (element.isPackage()) {
        return {kPackageAttributes, sizeof kPackageAttributes / sizeof kPackageAttributes[0]};
    }
    return {kEvictedAttributes, sizeof kEvictedAttributes / sizeof kEvictedAttributes[0]};
}

// Bytes of the control character at text[i] (C0, DEL, or C1 in UTF-8), or 0.
size_t controlLength(const std::string& text, size_t i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) return 1;
    // C1 controls take two bytes in UTF-8, 0xc2 and then 0x80 to 0x9f: U+0085 is c2 85. The bounds
    // check keeps a 0xc2 at the very end from reading past the text.
    if (c == 0xc2 && i + 1 < text.size()) {
        unsigned char next = static_cast<unsigned char>(text[i + 1]);
        if (next >= 0x80 && next <= 0x9f) return 2;
    }
    return 0;
}

// The first character of text that no package name holds, a blank, a
// control character or any non-ASCII one (a no-break or zero-width space
// pasted in looks like nothing), as "U+00A0"; empty when there is none.
// Expat hands over well-formed UTF-8.
std::string foreignCharacter(const std::string& text) {
    for (size_t i = 0; i < text.size(); i++) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Starts above the blank itself, so a space counts as foreign too and is named U+0020.
        if (c > ' ' && c < 0x7f) continue;
        // The lead byte gives the length, and the mask drops its length bits. For c2 a0 the length
        // is 2, the mask is 0x1f and code starts at 2; the next byte adds six bits, 2 << 6 | 0x20,
        // which makes 0xa0, printed as U+00A0.
        size_t length = c < 0x80 ? 1 : c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
        unsigned long code = length == 1 ? c : c & (0x7fu >> length);
        for (size_t k = 1; k < length && i + k < text.size(); k++) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3fu);
        }
        // Four bytes of UTF-8 carry at most 21 bits, or six hex digits, so "U+", the digits and
        // the NUL fit.
        char name[16];
        (void)snprintf(name, sizeof name, "U+%04lX", code);
        return name;
    }
    return "";
}

std::string quoted(const std::string& text) {
    return "'" + escaped(text) + "'";
}

// Moves *i past the digits on success and leaves it alone on failure. The first digit must be 1 to
// 9, so "0" and "010" both fail. The number is never converted, so one of any length passes
// without overflow.
bool readPositive(const std::string& text, size_t* i) {
    if (*i >= text.size() || text[*i] < '1' || text[*i] > '9') return false;
    while (*i < text.size() && text[*i] >= '0' && text[*i] <= '9') ++*i;
    return true;
}

// "1920x1080,1280x720": WIDTHxHEIGHT, positive, comma-separated, no blanks.
bool isSizeList(const std::string& text) {
    // The loop's own i++ steps over the comma. A trailing comma therefore fails: in "1x1," the
    // second round starts at 4, the end, where readPositive() finds no digit. Empty text fails as
    // well, so a caller that allows it must test for it first.
    for (size_t i = 0;; i++) {
        if (!readPositive(text, &i) || i >= text.size() || text[i] != 'x') return false;
        i++;
        if (!readPositive(text, &i)) return false;
        if (i == text.size()) return true;
        if (text[i] != ',') return false;
    }
}

// Callers pass lost as true where an element, a record or a usable name is gone, and as false for
// odd size lists, self-pairings and extra attributes, where the record still stands.
Diagnostic warning(Position at, const std::string& text, bool lost) {
    return {Severity::kWarning, at, text, {}, lost};
}

// The library's reason, and what the element should have held instead.
Diagnostic rejection(const ScannedElement& element, const std::string& reason) {
    // Starts at the element and moves to an attribute once one can be blamed, so the position
    // shown is the closest known cause.
    Diagnostic error{Severity::kError, element.at,
                     "rejected " + element.name + ": " + escaped(reason), {}, true};
    Required required = requiredOf(element);
    const std::vector<ScannedAttribute>& attributes = element.attributes;
    const char* wanted = nullptr;
    // Attributes are compared by position, since they must come in the table's order. It stops at
    // the first that differs, because one left out shifts all that follow: without
    // supportedPreviewSizes, the second is supportedVideoSizes, and only that one is noted.
    for (size_t i = 0; i < required.count && i < attributes.size(); i++) {
        if (attributes[i].name == required.names[i]) continue;
        wanted = required.names[i];
        error.at = attributes[i].at;
        error.notes.push_back({error.at, std::string("the ") + kOrdinals[i] +
                                                 " attribute must be '" + wanted + "', not " +
                                                 quoted(attributes[i].name)});
        break;
    }
    // Besides the one just named.
    std::string missing;
    size_t missingCount = 0;
    for (size_t i = 0; i < required.count; i++) {
        // wanted was taken from this same table, so comparing pointers is enough. Skipping it
        // keeps one attribute from being reported both as out of place and as missing.
        if (required.names[i] == wanted || element.attribute(required.names[i]) != nullptr) {
            continue;
        }
        missing += std::string(missingCount++ > 0 ? ", '" : "'") + required.names[i] + "'";
    }
    if (missingCount > 0) {
        error.notes.push_back(
                {element.at, (missingCount == 1 ? "missing attribute " : "missing attributes ") +
                                     missing});
    }
    // With no notes so far, every required name is present and in its place, which leaves the
    // value of the last one, fpsRange at index 4, to explain the rejection. An EvictedPackage gets
    // no such note and keeps just the library's reason.
    if (error.notes.empty() && element.isPackage() && attributes.size() >= required.count) {
        const ScannedAttribute& fps = attributes[required.count - 1];
        error.at = fps.at;
        error.notes.push_back({fps.at, std::string("fpsRange must be empty or one of ") +
                                               kFpsRanges + ", not " + quoted(fps.value)});
    }
    return error;
}

// Names that load but that no package has, or that never match in full.
void checkName(const ScannedAttribute& attribute, std::vector<Diagnostic>* out) {
    const std::string& value = attribute.value;
    // A name of exactly kNameBytes still fits whole. This test stands apart from the next two, so
    // a long name that also holds a foreign character gets both warnings.
    if (value.size() > kNameBytes) {
        out->push_back(warning(attribute.at,
                               attribute.name + " is " + std::to_string(value.size()) +
                                       " bytes long; it is stored cut to its first " +
                                       std::to_string(kNameBytes) +
                                       ", so it never matches the full name",
                               true));
    }
    if (value.empty()) {
        out->push_back(warning(attribute.at, attribute.name + " is empty; no package name is",
                               true));
    } else if (std::string foreign = foreignCharacter(value); !foreign.empty()) {
        out->push_back(warning(attribute.at,
                               attribute.name + " " + quoted(value) + " holds " + foreign +
                                       ", a blank, control or non-ASCII character; no package "
                                       "name does",
                               true));
    }
}

// Lookups return the first record with a name, so a later one is never seen.
void checkTaken(const ScannedElement& element, const ScannedAttribute& key,
                std::map<std::string, Position>* first, std::vector<Diagnostic>* out) {
    // Names are compared as stored, after the cut, so two long names that share their first
    // kNameBytes bytes count as the same one.
    std::string stored = key.value.substr(0, kNameBytes);
    // emplace() leaves an existing entry untouched, so a third element with the name is also
    // pointed at the first, the one that lookups return.
    auto taken = first->emplace(stored, key.at);
    if (taken.second) return;
    Diagnostic twice = warning(key.at,
                               quoted(stored) + " is already the " + key.name + " of an earlier " +
                                       element.name + "; lookups only ever return the first",
                               true);
    twice.notes.push_back({taken.first->second, "the earlier " + element.name + " with " +
                                                        key.name + " " + quoted(stored) +
                                                        " is here"});
    out->push_back(twice);
}

// One map for each kind, because each kind has its own vector of records: a Package and an
// EvictedPackage may share a name without hiding each other. Must outlive the whole walk over the
// elements.
struct Firsts {
    std::map<std::string, Position> packages;
    std::map<std::string, Position> comings;
};

// What a record took from its element that will not work as written.
void checkRecord(const ScannedElement& element, Firsts* firsts, std::vector<Diagnostic>* out) {
    const std::vector<ScannedAttribute>& attributes = element.attributes;
    Required required = requiredOf(element);
    if (attributes.size() < required.count) return;  // not as the library read it
    // A record's attributes are read by position, not by name: index 0 is the key that lookups
    // compare, name or comingname.
    checkName(attributes[0], out);
    checkTaken(element, attributes[0], element.isPackage() ? &firsts->packages : &firsts->comings,
               out);
    if (element.isPackage()) {
        for (size_t i = 1; i <= 3; i++) {  // the three size lists
            const ScannedAttribute& sizes = attributes[i];
            // An empty list is accepted without a warning.
            if (sizes.value.empty() || isSizeList(sizes.value)) continue;
            out->push_back(warning(sizes.at,
                                   sizes.name + " " + quoted(sizes.value) +
                                           " is not a comma-separated list of WIDTHxHEIGHT "
                                           "with positive numbers",
                                   false));
        }
    } else {
        const ScannedAttribute& still = attributes[1];
        checkName(still, out);
        // Compares the cut forms, as the record holds them, so two long names that differ only
        // past kNameBytes are also reported as a pair of the same name.
        if (still.value.substr(0, kNameBytes) == attributes[0].value.substr(0, kNameBytes)) {
            out->push_back(warning(still.at,
                                   "EvictedPackage pairs " + quoted(still.value) +
                                           " with itself",
                                   false));
        }
    }
    for (size_t i = required.count; i < attributes.size(); i++) {
        out->push_back(warning(attributes[i].at,
                               "attribute " + quoted(attributes[i].name) +
                                       " after the required ones is ignored",
                               false));
    }
}

// A rejected element leaves a null in its slot, so the vector's size counts elements and only the
// non-null slots count records.
template <typename Record>
size_t records(const android::Vector<Record*>& slots) {
    size_t count = 0;
    for (size_t i = 0; i < slots.size(); i++) {
        if (slots[i] != nullptr) count++;
    }
    return count;
}

// A slot past the end is treated like a null one, so an element without a slot is reported as
// rejected instead of being read out of bounds.
template <typename Record>
bool isRecord(const android::Vector<Record*>& slots, size_t slot) {
    return slot < slots.size() && slots[slot] != nullptr;
}

// "1 record", "2 records"
std::string counted(size_t n, const std::string& what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

std::string hex(unsigned char c) {
    static const char kDigits[] = "0123456789abcdef";
    // The braces build a string of two characters, high digit first: 0x1b gives "1b".
    return {kDigits[c >> 4], kDigits[c & 0xf]};
}

std::string place(const std::string& file, Position at) {
    return file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": ";
}

}  // namespace

size_t ProfileReport::count(Severity severity) const {
    size_t n = 0;
    for (const Diagnostic& diagnostic : diagnostics) {
        if (diagnostic.severity == severity) n++;
    }
    return n;
}

ProfileReport reportOn(ProfileScan scan, const android::VeskZuvCamProfiles& profiles,
                       const std::vector<std::string>& warnings) {
    ProfileReport report;
    report.scan = std::move(scan);
    // The parameter has been moved from by now, so everything below must read the scan through the
    // report.
    const ProfileScan& scanned = report.scan;
    report.packageRecords = records(profiles.mPackageProfiles);
    report.evictionRecords = records(profiles.mEvictedPackageProfiles);

    // Kept apart until the walk is over, because the warning about a file without profiles goes in
    // front of these and depends on the final counts.
    std::vector<Diagnostic> elementDiagnostics;
    Firsts firsts;
    // Slots follow document order, one per element, so the n-th element of a
    // kind is the n-th slot of its vector, and the rejected ones logged their
    // warnings in the same order.
    size_t nextWarning = 0;
    for (const ScannedElement& element : scanned.elements) {
        if (!element.isPackage() && !element.isEvicted()) {
            // An ignored element gets an entry too. Without it, becameRecord would fall out of
            // step with scan.elements, and whyNotFound() would read another element's result.
            report.becameRecord.push_back(false);
            // The library ignores it. Only an element with attributes, as
            // the two it reads have, is taken for a misnamed one: a
            // container such as <Packages> loses nothing.
            if (element.attributes.empty() || element.holdsProfileElements) continue;
            elementDiagnostics.push_back(warning(element.at,
                                                 "element " + quoted(element.name) +
                                                         " is ignored; did you mean '" +
                                                         nearProfileElementName(element.name) +
                                                         "'?",
                                                 true));
            continue;
        }
        // The counter's old value is the slot and its new value the count so far: the third
        // Package element looks at slot 2 and leaves packages at 3.
        bool record = element.isEvicted()
                              ? isRecord(profiles.mEvictedPackageProfiles, report.evictions++)
                              : isRecord(profiles.mPackageProfiles, report.packages++);
        report.becameRecord.push_back(record);
        if (record) {
            checkRecord(element, &firsts, &elementDiagnostics);
            continue;
        }
        // Only rejected elements take a warning, so this index moves independently of the slots.
        // If the lines run out, the element is still reported, with a placeholder for the reason.
        std::string reason = nextWarning < warnings.size() ? warnings[nextWarning++]
                                                           : "(no warning was logged)";
        elementDiagnostics.push_back(rejection(element, reason));
    }

    // After malformed XML the error says why nothing loaded.
    if (!scanned.empty && scanned.hasRoot && !scanned.malformed && report.packages == 0 &&
        report.evictions == 0) {
        report.diagnostics.push_back(warning(
                scanned.rootAt, "no Package or EvictedPackage element; this file loads no profile",
                true));
    }
    report.diagnostics.insert(report.diagnostics.end(), elementDiagnostics.begin(),
                              elementDiagnostics.end());
    // Comes last in the list, after the diagnostics of the elements that were read before the
    // error.
    if (scanned.malformed) {
        Diagnostic error{Severity::kError, scanned.errorAt,
                         "malformed XML: " + scanned.error + "; nothing after it is loaded", {}, true};
        if (scanned.unclosed) {
            error.notes.push_back({scanned.unclosedAt, "element " + quoted(scanned.unclosedName) +
                                                            " opened here is not closed"});
        }
        report.diagnostics.push_back(error);
    }
    return report;
}

std::string summaryLine(const ProfileReport& report, const std::string& file) {
    // Elements and records are counted separately, so a gap between them shows rejections: two
    // Package elements with one rejected read "2 Package elements, 1 record".
    return file + ": " + counted(report.packages, "Package element") + ", " +
           counted(report.packageRecords, "record") + "; " +
           counted(report.evictions, "EvictedPackage element") + ", " +
           counted(report.evictionRecords, "record");
}

std::vector<std::string> diagnosticLines(const Diagnostic& diagnostic, const std::string& file) {
    std::vector<std::string> lines;
    lines.push_back(place(file, diagnostic.at) +
                    (diagnostic.severity == Severity::kError ? "error: " : "warning: ") +
                    diagnostic.text);
    // Each note has a position of its own, often on another line than its diagnostic, as with the
    // earlier element of a duplicate name.
    for (const Note& note : diagnostic.notes) lines.push_back(noteLine(note, file));
    return lines;
}

std::string noteLine(const Note& note, const std::string& file) {
    return place(file, note.at) + "note: " + note.text;
}

// Writes *why only when it returns true. The first element in document order that carries this
// exact name and has a reason wins, and malformed XML is considered only after all of them.
bool whyNotFound(const ProfileReport& report, const std::string& name, bool evicted, Note* why) {
    const char* key = evicted ? "comingname" : "name";
    std::string lookup = (evicted ? "evicted " : "lookup ") + escaped(name) + ": ";
    const std::vector<ScannedElement>& elements = report.scan.elements;
    for (size_t i = 0; i < elements.size(); i++) {
        const ScannedElement& element = elements[i];
        // The scan kept every other element as a near miss of one of the two.
        const char* meant = element.isPackage() || element.isEvicted()
                                    ? nullptr
                                    : nearProfileElementName(element.name);
        // An ignored element counts only when it resembles the kind being looked up; one that
        // holds profile elements is taken for a container and passed over.
        bool misnamed = meant != nullptr && !element.holdsProfileElements &&
                        strcmp(meant, evicted ? "EvictedPackage" : "Package") == 0;
        if (!misnamed && (evicted ? !element.isEvicted() : !element.isPackage())) continue;
        const ScannedAttribute* attribute = element.attribute(key);
        if (attribute == nullptr || attribute->value != name) continue;
        if (misnamed) {
            *why = {element.at, lookup + "the element " + quoted(element.name) +
                                        " with this " + key + " is ignored; only '" + meant +
                                        "' is read"};
            return true;
        }
        // Reads the flag at the element's own index, which works because reportOn() adds exactly
        // one for each scanned element.
        if (!report.becameRecord[i]) {
            *why = {element.at, lookup + "the " + element.name + " with this " + key +
                                        " was rejected"};
            return true;
        }
        // Reached only by an element that became a record. If its name fits, it explains no miss
        // and the search goes on.
        if (name.size() > kNameBytes) {
            *why = {attribute->at, lookup + "this " + key + " was stored cut to its first " +
                                           std::to_string(kNameBytes) + " bytes"};
            return true;
        }
    }
    // The error is to blame only if markup follows it, since otherwise no element can have been
    // left unread.
    if (report.scan.malformed && report.scan.markupAfterError) {
        *why = {report.scan.errorAt,
                lookup + "loading stopped at this malformed XML, before the end of the file"};
        return true;
    }
    return false;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        size_t control = controlLength(text, i);
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The backslash is doubled so that a literal \n in the file, two characters, comes out as
        // \\n and cannot be confused with an escaped line feed.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            // Tab, line feed and carriage return are control characters too, so their short forms
            // have to be tested before the general \x case.
            out += "\\t";
        } else if (control == 1) {
            out += "\\x" + hex(c);
        } else if (control == 2) {
            out += "\\u00" + hex(static_cast<unsigned char>(text[++i]));
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace vesk
