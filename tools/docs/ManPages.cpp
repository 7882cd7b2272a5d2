// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

#include "ManPages.h"

#include <string.h>

#include <algorithm>

#include "ProfileFormat.h"
#include "rules/Diagnostic.h"
#include "text/DiagnosticText.h"

namespace vesk {
namespace docs {

namespace format = android::profile_format;

namespace {

// Writes two man pages as roff source, each returned as one string: the checker's, from its parsed
// --help and the catalogue of diagnostics, and the file format's, from the format header's
// constants. Both start with pageHeader and then append sections built by small helpers. Plain
// text must pass through roff exactly once: paragraph, example and the text of tagged escape it
// themselves, while headings, tags and lines appended directly must arrive as finished roff.
// Escaping twice would print the escapes, font changes included.
const char kProgram[] = "vesk-camprofiles-check";

// Text as roff prints it: a backslash written as one, a dash that stays a
// dash in a copied command, no line read as a request.
std::string roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            // "\e" prints the escape character itself; a bare backslash would start an escape with
            // whatever follows it.
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
        // "\&" prints nothing but takes the first place on the new line, so a '.' or a quote after
        // it is read as text: "a\n.b" becomes "a\n\&.b".
        if (c == '\n') out += "\\&";
    }
    // The same guard for the very first character. Empty text stays empty.
    return out.empty() || (out[0] != '.' && out[0] != '\'') ? out : "\\&" + out;
}

bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

// A command line as man pages set one: options bold, placeholders (NAME,
// ID, FILE) in italics, the brackets and bars plain.
std::string commandLine(const std::string& text) {
    // Walks the text once and takes a whole token or a single character at each step.
    // "[--color=WHEN]" comes out as a plain '[', a bold "--color=", an italic "WHEN" and a plain
    // ']'.
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = i;
        // A dash starts an option only at the beginning or after a blank, '[' or '|', so a dash
        // inside a word stays plain.
        const bool option = text[i] == '-' && (i == 0 || strchr(" [|", text[i - 1]) != nullptr);
        const bool name = text.compare(i, strlen(kProgram), kProgram) == 0;
        // Two capitals in a row are required, so a single capital opening a sentence is not set in
        // italics.
        const bool placeholder = isUpper(text[i]) && i + 1 < text.size() && isUpper(text[i + 1]);
        if (name) {
            end = i + strlen(kProgram);
        } else if (option) {
            while (end < text.size() && strchr(" []|=", text[end]) == nullptr) end++;
            // The '=' belongs to the bold part; the value after it is looked at afresh in the next
            // round.
            if (end < text.size() && text[end] == '=') end++;
        } else if (placeholder) {
            while (end < text.size() && (isUpper(text[end]) || text[end] == '_')) end++;
        }
        // No token starts here, so one character is copied. A '.' gets its "\&" even in mid-line,
        // where it does no more than print nothing.
        if (end == i) {
            out += roff(std::string(1, text[i]));
            i++;
            continue;
        }
        // A program name starts with 'v' and an option with '-', so placeholder is true here only
        // when its own branch found the end.
        out += (placeholder ? "\\fI" : "\\fB") + roff(text.substr(i, end - i)) + "\\fR";
        i = end;
    }
    return out;
}

std::string heading(const std::string& title) {
    // The title goes in unescaped, so callers pass text that roff can take as it stands.
    return ".SH " + title + "\n";
}

std::string paragraph(const std::string& text) {
    // Escapes the whole text, so a font change inside it would be printed as typed. Text that
    // needs fonts has to be appended to the page directly.
    return ".PP\n" + roff(text) + "\n";
}

std::string tagged(const std::string& tag, const std::string& text) {
    // .TP takes the next line as the tag, so the tag must be a single line. It goes in as it is,
    // with its fonts already set and its own text already escaped; only the description is escaped
    // here.
    return ".TP\n" + tag + "\n" + roff(text) + "\n";
}

std::string example(const std::string& what, const std::string& command) {
    // .EX turns filling off, so a command of two lines keeps its line break; .RS 4 indents the
    // block.
    return ".PP\n" + roff(what) + "\n.PP\n.RS 4\n.EX\n" + roff(command) + "\n.EE\n.RE\n";
}

std::string pageHeader(const std::string& title, int section, const std::string& version,
                       const std::string& manual) {
    // The title must come escaped already. The arguments of .TH are title, section, date, source
    // and manual; the date is left empty, so the page's text does not change from day to day.
    // version and manual stand inside quotes unescaped, so a double quote in them would end the
    // argument early.
    return ".\\\" SPDX-License-Identifier: Apache-2.0\n"
           ".\\\" Written by vesk-camprofiles-docs from the checker's own tables; edit those.\n"
           ".TH " +
           title + " " + std::to_string(section) + " \"\" \"" + std::string(kProgram) + " " +
           version + "\" \"" + manual +
           "\"\n"
           // Options and paths read as typed: no hyphenation, no stretched lines.
           ".nh\n.ad l\n";
}

std::string diagnosticName(DiagId id) {
    // Only a warning is shown with -W in front, the form in which it is given on the command line;
    // other levels show the bare identifier.
    const bool warning = infoOf(id).level == Level::kWarning;
    return std::string("\\fB") + (warning ? "\\-W" : "") + roff(flagOf(id)) + "\\fR (" +
           wordsOf(infoOf(id).level).text + ")";
}

// The frame-rate table, a row a line: the text and the tag the library
// gives it.
std::string rangeTable() {
    // The tab stop at 12n lines up the tags in a second column.
    std::string rows = ".PP\n.RS 4\n.ta 12n\n";
    for (const auto& row : format::kFpsRanges) {
        // An empty range name is a valid row; "(empty)" stands in for it so that the row does not
        // begin with a blank column. Filling is still on here, so .br is what keeps each row on
        // its own line.
        rows += std::string(row.name[0] == '\0' ? "(empty)" : roff(row.name)) + "\t" +
                std::to_string(row.tag) + "\n.br\n";
    }
    return rows + ".RE\n";
}

}  // namespace

std::string checkerPage(const Usage& usage, const std::string& version,
                        const InstalledPaths& paths) {
    // A help text that did not parse leaves these parts empty. An empty result tells the caller
    // so, instead of giving a page with bare sections.
    if (usage.synopses.empty() || usage.options.empty() || usage.exitStatus.empty()) return "";
    std::string page = pageHeader("VESK\\-CAMPROFILES\\-CHECK", 1, version, "User Commands");
    page += heading("NAME");
    // The "\-" between name and description is what man page indexers split this line on.
    page += std::string(kProgram) +
            " \\- check camera profile files as the device's library loads them\n";
    page += heading("SYNOPSIS");
    // Each with its words hanging under the first, as .SY sets them.
    for (const std::string& synopsis : usage.synopses) {
        // Cuts off the program's name and the blank after it, since .SY prints the name. For a
        // synopsis of the name alone, 22 characters, the cut would start at 23 and substr would
        // throw; min brings it back to 22, which gives an empty rest.
        page += ".SY " + roff(kProgram) + "\n" +
                commandLine(synopsis.substr(std::min(synopsis.size(), strlen(kProgram) + 1))) +
                "\n.YS\n";
    }
    page += heading("DESCRIPTION");
    page += paragraph(usage.description);
    page += paragraph(std::string("The file's format, and what a device does with a bad one, are "
                                  "in vesk_camprofiles.xml(5). Every diagnostic names its "
                                  "identifier in brackets; ") +
                      kProgram + " --explain ID says what it means and how to mend it.");
    page += heading("OPTIONS");
    for (const UsageOption& option : usage.options) {
        // commandLine returns finished roff, as a tag must be; the option's text is still plain
        // and tagged escapes it.
        page += tagged(commandLine(option.form), option.text);
    }
    page += heading("EXIT STATUS");
    page += paragraph(usage.exitStatus);
    page += heading("ENVIRONMENT");
    page += tagged("\\fBNO_COLOR\\fR",
                   "When set and not empty, --color=auto writes no colour, as where standard "
                   "error is no terminal.");
    page += tagged("\\fBTERM\\fR", "When dumb, --color=auto writes no colour.");
    page += tagged("\\fBTMPDIR\\fR",
                   "Where the checker keeps the copy of each file that the library loads, so "
                   "that the verdict and the places come from the same bytes (default: /tmp).");
    page += heading("FILES");
    // The path is escaped before the font changes go round it; the other way round, the font
    // changes would be printed as text.
    page += tagged(std::string("\\fI") + roff(format::kVendorPath) + "\\fR",
                   "The one file a device's library reads; this is the file to check before it "
                   "ships.");
    page += tagged("\\fI" + roff(paths.examplesDir) + "\\fR",
                   "A sample file that passes, vesk_camprofiles.xml, and mistakes.xml, one with "
                   "the mistakes people make.");
    page += tagged("\\fI" + roff(paths.docDir) + "\\fR",
                   "The README, which a SARIF log names as its information page.");
    page += heading("EXAMPLES");
    const std::string sample = paths.examplesDir + "/vesk_camprofiles.xml";
    const std::string mistakes = paths.examplesDir + "/mistakes.xml";
    page += example("Check a file, and ask what a device would answer for one package:",
                    std::string(kProgram) + " " + sample + " --lookup com.vendor.camera");
    page += example("Fail on every warning too, as a build step would:",
                    std::string(kProgram) + " --strict vesk_camprofiles.xml");
    // The newline between the two commands survives because example sets them unfilled.
    page += example("See the fixes as a diff, then make the safe ones:",
                    std::string(kProgram) + " --fix-diff mistakes.xml\n" + kProgram +
                            " --fix mistakes.xml");
    page += example("Write a SARIF log for a code-scanning service:",
                    std::string(kProgram) + " --format=sarif " + mistakes + " >checked.sarif");
    page += example("Learn what a diagnostic means:",
                    std::string(kProgram) + " --explain duplicate-name");
    page += heading("DIAGNOSTICS");
    page += paragraph(
            "Each diagnostic is one line, FILE:LINE:COLUMN: LEVEL: message [ID], then the "
            "source line with a caret under the place and the fix-it, if there is one. An error "
            "is a profile or pairing camera code can never get; a warning is what loads but "
            "looks unmeant, and -W options change it; a note says more of the line above. "
            "These are the identifiers:");
    // Lists every diagnostic of the catalogue in its own order, so a new entry there appears here
    // without a change to this code.
    for (DiagId id : allDiagnostics()) page += tagged(diagnosticName(id), infoOf(id).summary);
    page += heading("SEE ALSO");
    // Appended directly rather than through paragraph, which would escape the font changes.
    page += "\\fBvesk_camprofiles.xml\\fR(5)\n";
    return page;
}

// Needs no parsed help, so unlike checkerPage it has no case that returns an empty page.
std::string formatPage(const std::string& version, const InstalledPaths& paths) {
    // Names and limits come from the format header, so the page follows them when they change; the
    // prose around them is fixed text and has to be kept in step by hand.
    const std::string package = format::kPackageElement;
    const std::string evicted = format::kEvictedPackageElement;
    const std::string bytes = std::to_string(format::kStoredNameBytes);
    std::string page = pageHeader("VESK_CAMPROFILES.XML", 5, version, "File Formats");
    page += heading("NAME");
    page += "vesk_camprofiles.xml \\- camera profiles of applications on a vendor device\n";
    page += heading("SYNOPSIS");
    page += std::string("\\fI") + roff(format::kVendorPath) + "\\fR\n";
    page += heading("DESCRIPTION");
    page += paragraph(std::string("The vendor library reads one file, ") + format::kVendorPath +
                      ", with Expat, once, the first time camera code asks for a profile. It "
                      "holds a profile for each application package, the sizes and the "
                      "frame-rate range the camera gives it, and pairings of packages.");
    page += paragraph(
            "Only start tags count, and an element counts by its name alone, compared "
            "exactly, case included, wherever it stands: the root element's name and "
            "any nesting do not matter, and every other element is ignored. A name "
            "with a namespace prefix is another name.");
    page += heading("ELEMENTS");
    page += tagged("\\fB" + roff(package) + "\\fR",
                   "One application's profile: its package name, the preview, video and "
                   "picture sizes handed to camera code as written, and its frame-rate range.");
    // The two attribute names are picked by index from the header's array, so the sentence follows
    // a renamed attribute.
    page += tagged("\\fB" + roff(evicted) + "\\fR",
                   "One pairing: the package that comes (" +
                           std::string(format::kEvictedPackageAttributes[format::kComingName]) +
                           ") and the one that stays (" +
                           format::kEvictedPackageAttributes[format::kStillName] + ").");
    page += heading("ATTRIBUTE ORDER");
    page += paragraph(
            "The library reads attributes by their place, not their name. An element "
            "must start with these attributes, in this order; those after them are "
            "ignored. Another order, a missing or a misspelt one rejects the element.");
    // Builds a numbered list as finished roff, which is why it does not go through paragraph.
    // count must be the length of names, as the pointer alone does not carry it. Numbers start at
    // 1 for index 0, and .br goes before each entry but the first, so that filling does not run
    // them together.
    auto order = [&](const std::string& element, const char* const* names, size_t count) {
        std::string text = ".PP\n\\fB" + roff(element) + "\\fR:\n.RS 4\n";
        for (size_t i = 0; i < count; i++) {
            text += std::string(i == 0 ? "" : ".br\n") + std::to_string(i + 1) + ". \\fB" +
                    roff(names[i]) + "\\fR\n";
        }
        return text + ".RE\n";
    };
    page += order(package, format::kPackageAttributes, format::kPackageAttributeCount);
    page += order(evicted, format::kEvictedPackageAttributes,
                  format::kEvictedPackageAttributeCount);
    page += heading("FRAME-RATE RANGES");
    // Says "the texts below", so the table has to follow this paragraph directly.
    page += paragraph(std::string("The value of ") + format::kPackageAttributes[format::kFpsRange] +
                      " is empty, for no range, or exactly one of the texts below, written "
                      "without blanks, the smaller number first; the library stores the tag "
                      "beside it. Any other value rejects the element.");
    page += rangeTable();
    page += heading("NAMES");
    // bytes is the stored length from the header, already turned into text above.
    page += paragraph(
            "Package names are matched exactly, case included. A record keeps the "
            "first " +
            bytes +
            " bytes of a name: a longer one is cut, and never matches in full. Of two "
            "records with the same name, lookups only ever return the first.");
    page += heading("A BAD FILE ON A DEVICE");
    page += paragraph(
            "A device never stops on a bad file. A rejected element is skipped with a "
            "warning in the log (tag " +
            std::string(format::kLogTag) +
            "), and its application gets no profile; loading goes on. At malformed "
            "XML, loading stops: what came before it is kept, nothing after it. A "
            "missing or unreadable file leaves no profile at all, with an error in the "
            "log. Camera code cannot tell any of these from a package that has no "
            "profile, so check the file before it ships.");
    page += heading("EXAMPLE");
    // The directory goes in plain, because paragraph escapes the whole sentence, path included.
    page += paragraph("A sample that passes every check is installed as " + paths.examplesDir +
                      "/vesk_camprofiles.xml.");
    page += heading("SEE ALSO");
    page += "\\fBvesk\\-camprofiles\\-check\\fR(1)\n";
    return page;
}

}  // namespace docs
}  // namespace vesk
