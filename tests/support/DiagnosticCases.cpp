// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "DiagnosticCases.h"

#include <utility>

#include "Profiles.h"

namespace vesk_test {

std::string caseFile(const std::string& body) {
    return "<CamProfiles>\n" + body + "</CamProfiles>\n";
}

// Two spaces of indent put the '<' in column 3 and the first attribute in column 12, where
// messages about a name point. Video and picture sizes are fixed, so only the name, the preview
// list and the frame rates move what follows them. For "com.a" the preview attribute starts in
// column 25: 12, plus the 12 characters of name="com.a", plus a space. With a 1920x1080 preview
// fpsRange then starts in column 124, as error_note_frame_rates expects.
std::string casePackage(const std::string& name, const std::string& preview,
                        const std::string& fps) {
    return "  " + packageElement(name, preview, "1280x720", "4000x3000", fps);
}

namespace {

// A short local name that keeps the table below readable. The unnamed namespace gives it internal
// linkage, so another source file can have a file() of its own without a clash at link time.
std::string file(const std::string& body) {
    return caseFile(body);
}
// The defaults form an element that is accepted without a message, provided the name is a plain
// one: a single valid size, and a frame rate pair from the accepted list. A case therefore spells
// out only the value it is about, as with "30,5" for the frame rates, and the messages it expects
// come from that value alone. Changing the default preview to a text of another length would move
// the fpsRange column.
std::string package(const std::string& name, const std::string& preview = "1920x1080",
                    const std::string& fps = "5,30") {
    return casePackage(name, preview, fps);
}

}  // namespace

// Hands out the same list on every call, so references and iterators into it stay valid between
// calls, until static objects are destroyed at exit. The list is const: a test that wants to alter
// a case has to copy it first. Element cases come first, followed by those of xmlCases and
// trialCases, each group in its own order.
const std::vector<DiagnosticCase>& diagnosticCases() {
    // Filling the vector inside a lambda lets the finished list be const. A local static is
    // initialised once, even when several threads arrive together, and only when first asked for,
    // so it does not depend on the order in which globals of other source files are set up. For
    // the same reason nothing called from the lambda may call diagnosticCases(): re-entering the
    // initialisation of a static is undefined behaviour.
    static const std::vector<DiagnosticCase> kCases = [] {
        std::vector<DiagnosticCase> cases = elementCases();
        // Moves each case's strings and lists into the joined vector instead of copying them,
        // which is why the loop variable is a non-const reference. The source elements are left
        // valid but with unspecified contents. If the list comes back by value, the range-for
        // keeps that temporary alive until the loop ends.
        for (DiagnosticCase& c : xmlCases()) cases.push_back(std::move(c));
        for (DiagnosticCase& c : trialCases()) cases.push_back(std::move(c));
        return cases;
    }();
    return kCases;
}

// Each entry gives a label, the document, the command options, the messages about the document
// itself, the notes that a --lookup or --evicted option adds, and last a number and a flag. Here
// the two go together: 1 and true where an error is expected, 0 and false where there are only
// warnings or nothing. Messages are listed in order, and a note follows the error it explains even
// when it points to an earlier line. A lookup that finds its record adds no note, as
// name_of_127_bytes_stored_whole shows.
std::vector<DiagnosticCase> elementCases() {
    // "com.example." has 12 bytes, and 188 more make the 200 that the message quotes. Only the
    // first 127 are stored, so the case needs a name well past that limit; the cases with 127 and
    // 128 bytes test the edge itself. The same string goes into the document, the --lookup option
    // and the expected note, so the three cannot drift apart.
    const std::string kLongName = "com.example." + std::string(188, 'a');
    return {
            {"error_nothing_to_load",
             file("  <Profile name=\"com.a\"/>\n"),
             {},
             {"1:1: error: no Package or EvictedPackage element; this file loads no profile "
              "[nothing-loaded]"},
             {},
             1,
             true},
            // A container named nearly so loses nothing and is not warned of.
            {"error_misnamed_element",
             file("  <Packages version=\"2\">\n" + package("com.a") + "  </Packages>\n" +
                  "  <EvictedPackages comingname=\"com.a\" stillname=\"com.b\"/>\n"),
             {"--evicted", "com.a"},
             {"5:3: error: element 'EvictedPackages' is ignored; only 'EvictedPackage' is read "
              "[misnamed-element]"},
             {"5:3: note: evicted com.a: the element 'EvictedPackages' with this comingname is "
              "ignored; only 'EvictedPackage' is read [note-lookup-misnamed]"},
             1,
             true},
            {"error_name_taken_before",
             file(package("com.a") + package("com.a", "1280x720")),
             {},
             {"3:12: error: 'com.a' is already the name of an earlier Package; lookups only "
              "ever return the first [duplicate-name]",
              "2:12: note: the earlier Package with name 'com.a' is here [note-earlier-name]"},
             {},
             1,
             true},
            {"error_name_cut_and_lookup_note",
             file(package(kLongName)),
             {"--lookup", kLongName},
             {"2:12: error: name is 200 bytes long; it is stored cut to its first 127, so it "
              "never matches the full name [name-cut]"},
             {"2:12: note: lookup " + kLongName +
              ": this name was stored cut to its first 127 "
              "bytes [note-lookup-cut]"},
             1,
             true},
            // The second name ends in a no-break space, which prints as a blank.
            {"error_name_with_control_character",
             file(package("com.a&#10;") + package("com.b\xc2\xa0")),
             {},
             {"2:12: error: name 'com.a\\n' holds U+000A, a blank, control or non-ASCII "
              "character; no package name does [name-character]",
              "3:12: error: name 'com.b\\u00a0' holds U+00A0, a blank, control or non-ASCII "
              "character; no package name does [name-character]"},
             {},
             1,
             true},
            // Characters a font draws as nothing: a tag and a musical
            // formatting mark beyond the first plane, and the emoji variation
            // selector a phone keyboard adds.
            {"error_name_with_characters_that_show_as_nothing",
             file(package("com.a\xf3\xa0\x80\x81") + package("com.b\xf0\x9d\x85\xb3") +
                  package("com.c\xef\xb8\x8f")),
             {},
             {"2:12: error: name 'com.a\\U000e0001' holds U+E0001, a blank, control or "
              "non-ASCII character; no package name does [name-character]",
              "3:12: error: name 'com.b\\U0001d173' holds U+1D173, a blank, control or "
              "non-ASCII character; no package name does [name-character]",
              "4:12: error: name 'com.c\\ufe0f' holds U+FE0F, a blank, control or non-ASCII "
              "character; no package name does [name-character]"},
             {},
             1,
             true},
            {"warning_pairing_with_itself",
             file("  <EvictedPackage comingname=\"com.a\" stillname=\"com.a\"/>\n"),
             {},
             {"2:38: warning: EvictedPackage pairs 'com.a' with itself [-Wself-pairing]"},
             {},
             0,
             false},
            {"warning_attribute_after_the_required",
             file("  <EvictedPackage comingname=\"com.a\" stillname=\"com.b\""
                  " reason=\"video\"/>\n"),
             {},
             {"2:56: warning: attribute 'reason' after the required ones is ignored "
              "[-Wextra-attribute]"},
             {},
             0,
             false},
            {"warning_size_list",
             file(package("com.a", "1920x1080, 1280x720")),
             {},
             {"2:25: warning: supportedPreviewSizes '1920x1080, 1280x720' is not a "
              "comma-separated list of WIDTHxHEIGHT with positive numbers [-Wsize-list]"},
             {},
             0,
             false},
            // The misspelt attribute stands on the line after its tag's start.
            {"error_note_wrong_attribute_and_lookup_note",
             file("  <Package name=\"com.a\"\n"
                  "           supportedPreveiwSizes=\"1920x1080\" supportedVideoSizes=\"\""
                  " supportedPictureSizes=\"\" fpsRange=\"\"/>\n"),
             {"--lookup", "com.a"},
             {"3:12: error: rejected Package: [createPackageProfiles] unknown Package "
              "atts[0]:name atts[2]:supportedPreveiwSizes atts[4]:supportedVideoSizes "
              "atts[6]:supportedPictureSizes atts[8]:fpsRange [rejected-element]",
              "3:12: note: the second attribute must be 'supportedPreviewSizes', not "
              "'supportedPreveiwSizes' [note-wrong-attribute]"},
             {"2:3: note: lookup com.a: the Package with this name was rejected "
              "[note-lookup-rejected]"},
             1,
             true},
            {"error_note_missing_attribute",
             file("  <EvictedPackage comingname=\"com.a\"/>\n"),
             {},
             {"2:3: error: rejected EvictedPackage: [createEvictedPackageProfiles] unknown "
              "Package atts[0]:comingname atts[2]:(null) [rejected-element]",
              "2:3: note: missing attribute 'stillname' [note-missing-attribute]"},
             {},
             1,
             true},
            {"error_note_frame_rates",
             file(package("com.a", "1920x1080", "30,5")),
             {},
             {"2:124: error: rejected Package: [createPackageProfiles] unknown Package "
              "fpsRange[30,5] is not support [rejected-element]",
              "2:124: note: fpsRange must be empty or one of 10,10 15,15 5,20 15,20 20,20 24,24 "
              "5,30 30,30, not '30,5' [note-fps-range]"},
             {},
             1,
             true},
            {"error_note_unclosed_element_and_lookup_note",
             file("  <Group>\n"
                  "    <EvictedPackage comingname=\"com.a\" stillname=\"com.b\">\n"
                  "  </Group>\n" +
                  package("com.c")),
             {"--lookup", "com.c"},
             {"4:5: error: malformed XML: mismatched tag; nothing after it is loaded "
              "[malformed-xml]",
              "3:5: note: element 'EvictedPackage' opened here is not closed "
              "[note-unclosed-element]"},
             {"4:5: note: lookup com.c: loading stopped at this malformed XML, before the end "
              "of the file [note-lookup-stopped]"},
             1,
             true},

            // An element the library ignores for its name, though its
            // attributes say what it was meant to be.
            {"error_misnamed_by_its_attributes",
             file(package("com.a") +
                  "  <PackageProfiles name=\"com.whatsapp\" supportedPreviewSizes=\"\""
                  " supportedVideoSizes=\"\" supportedPictureSizes=\"\" fpsRange=\"\"/>\n" +
                  "  <Eviction comingName=\"com.c\" stillname=\"com.d\"></Eviction>\n"),
             {"--lookup", "com.whatsapp", "--evicted", "com.c"},
             {"3:3: error: element 'PackageProfiles' is ignored; only 'Package' is read "
              "[misnamed-element]",
              "4:3: error: element 'Eviction' is ignored; only 'EvictedPackage' is read "
              "[misnamed-element]"},
             {"3:3: note: lookup com.whatsapp: the element 'PackageProfiles' with this name is "
              "ignored; only 'Package' is read [note-lookup-misnamed]",
              "4:3: note: evicted com.c: the element 'Eviction' with this comingName is "
              "ignored; only 'EvictedPackage' is read [note-lookup-misnamed]"},
             1,
             true},
            {"error_prefixed_element",
             file(package("com.a") + "  <cam:Package name=\"com.b\"/>\n"),
             {"--lookup", "com.b"},
             {"3:3: error: element 'cam:Package' is ignored; its prefix 'cam' makes it another "
              "element to the library, and only 'Package' is read [prefixed-element]"},
             {"3:3: note: lookup com.b: the element 'cam:Package' with this name is ignored; "
              "only 'Package' is read [note-lookup-misnamed]"},
             1,
             true},
            // Letter case, a plural, two neighbours swapped, one slip in a
            // short name and two in a long one; two slips in a short name
            // ("Pkge") is another word.
            {"error_near_misses",
             file(package("com.a") +
                  "  <package name=\"x\"/>\n  <Packages name=\"x\"/>\n  <Pacakge name=\"x\"/>\n"
                  "  <Pkge name=\"x\"/>\n  <EvictdPakage comingname=\"x\"/>\n"),
             {},
             {"3:3: error: element 'package' is ignored; only 'Package' is read [misnamed-element]",
              "4:3: error: element 'Packages' is ignored; only 'Package' is read "
              "[misnamed-element]",
              "5:3: error: element 'Pacakge' is ignored; only 'Package' is read [misnamed-element]",
              "7:3: error: element 'EvictdPakage' is ignored; only 'EvictedPackage' is read "
              "[misnamed-element]"},
             {},
             1,
             true},
            // The 'а' is Cyrillic (U+0430): one slip, and named where it
            // stands, under the letter.
            {"error_letter_that_only_looks_latin",
             file(package("com.a") + "  <P\xd0\xb0"
                                     "ckage name=\"com.b\"/>\n"),
             {"--lookup", "com.b"},
             {"3:3: error: element 'P\xd0\xb0"
              "ckage' is ignored; only 'Package' is read [misnamed-element]",
              "3:5: note: 'P\xd0\xb0"
              "ckage' holds U+0430, which only looks like the Latin "
              "letter 'a' [note-lookalike]"},
             {"3:3: note: lookup com.b: the element 'P\xd0\xb0"
              "ckage' with this name is "
              "ignored; only 'Package' is read [note-lookup-misnamed]"},
             1,
             true},
            // The element stands before the malformed XML, so the lookup
            // note names the element, not the XML.
            {"error_misnamed_before_malformed_xml",
             file(package("com.a") +
                  "  <Profile name=\"com.b\" supportedPreviewSizes=\"\" supportedVideoSizes=\"\""
                  " supportedPictureSizes=\"\" fpsRange=\"\"/>\n  </Other>\n"),
             {"--lookup", "com.b"},
             {"3:3: error: element 'Profile' is ignored; only 'Package' is read [misnamed-element]",
              "4:5: error: malformed XML: mismatched tag; nothing after it is loaded "
              "[malformed-xml]",
              "1:1: note: element 'CamProfiles' opened here is not closed [note-unclosed-element]"},
             {"3:3: note: lookup com.b: the element 'Profile' with this name is ignored; only "
              "'Package' is read [note-lookup-misnamed]"},
             1,
             true},
            {"error_name_of_128_bytes",
             file(package(std::string(128, 'a'))),
             {},
             {"2:12: error: name is 128 bytes long; it is stored cut to its first 127, so it "
              "never matches the full name [name-cut]"},
             {},
             1,
             true},
            // One byte short of the cut: stored whole, found whole.
            {"name_of_127_bytes_stored_whole",
             file(package(std::string(127, 'a'))),
             {"--lookup", std::string(127, 'a')},
             {},
             {},
             0,
             false},
            {"error_empty_name",
             file(package("")),
             {},
             {"2:12: error: name is empty; no package name is [empty-name]"},
             {},
             1,
             true},
            // XML reads a typed tab as a space; the author typed a tab.
            {"error_space_and_tab_in_names",
             file(package("com a") + package("com\tb")),
             {},
             {"2:12: error: name 'com a' holds U+0020, a blank, control or non-ASCII character; "
              "no package name does [name-character]",
              "3:12: error: name 'com b' holds U+0009 (a tab, which XML reads as a space), a "
              "blank, control or non-ASCII character; no package name does [name-character]"},
             {},
             1,
             true},
            // Two names that differ only past the stored bytes are one name.
            {"error_names_taken_on_their_stored_bytes",
             file(package(std::string(127, 'a') + "x") + package(std::string(127, 'a') + "y")),
             {},
             {"2:12: error: name is 128 bytes long; it is stored cut to its first 127, so it "
              "never matches the full name [name-cut]",
              "3:12: error: name is 128 bytes long; it is stored cut to its first 127, so it "
              "never matches the full name [name-cut]",
              "3:12: error: '" + std::string(127, 'a') +
                      "' is already the name of an earlier "
                      "Package; lookups only ever return the first [duplicate-name]",
              "2:12: note: the earlier Package with name '" + std::string(127, 'a') +
                      "' is here [note-earlier-name]"},
             {},
             1,
             true},
            // A lookup of the name as it was meant finds the one pasted in.
            {"error_pasted_no_break_space_and_lookup_note",
             file(package("com.tencent.mm\xc2\xa0")),
             {"--lookup", "com.tencent.mm"},
             {"2:12: error: name 'com.tencent.mm\\u00a0' holds U+00A0, a blank, control or "
              "non-ASCII character; no package name does [name-character]"},
             {"2:12: note: lookup com.tencent.mm: the Package here has name "
              "'com.tencent.mm\\u00a0', which holds U+00A0 [note-lookup-near-name]"},
             1,
             true},
            // Names in another case are named, never called missing.
            {"error_attribute_names_in_another_case",
             file("  <EvictedPackage comingName=\"com.snapchat.android\" stillName=\"com.x\"/>\n"),
             {"--evicted", "com.snapchat.android"},
             {"2:19: error: rejected EvictedPackage: [createEvictedPackageProfiles] unknown "
              "Package atts[0]:comingName atts[2]:stillName [rejected-element]",
              "2:19: note: the first attribute must be 'comingname', not 'comingName' "
              "[note-wrong-attribute]",
              "2:53: note: the second attribute must be 'stillname', not 'stillName' "
              "[note-wrong-attribute]"},
             {"2:3: note: evicted com.snapchat.android: the EvictedPackage with this comingname "
              "was rejected [note-lookup-rejected]"},
             1,
             true},
            // A required attribute left out, the next ones moved up: it is
            // missing, and the one in its place is right where it is.
            {"error_attribute_left_out_in_the_middle",
             file("  <Package name=\"a\" supportedPreviewSizes=\"\" supportedPictureSizes=\"\""
                  " fpsRange=\"\"/>\n"
                  "  <Package name=\"b\" supportedPreviewSizes=\"\" fpsRange=\"\"/>\n"),
             {},
             {"2:3: error: rejected Package: [createPackageProfiles] unknown Package "
              "atts[0]:name atts[2]:supportedPreviewSizes atts[4]:supportedPictureSizes "
              "atts[6]:fpsRange atts[8]:(null) [rejected-element]",
              "2:3: note: missing attribute 'supportedVideoSizes' [note-missing-attribute]",
              "3:3: error: rejected Package: [createPackageProfiles] unknown Package "
              "atts[0]:name atts[2]:supportedPreviewSizes atts[4]:fpsRange atts[6]:(null) "
              "atts[8]:(null) [rejected-element]",
              "3:3: note: missing attributes 'supportedVideoSizes', 'supportedPictureSizes' "
              "[note-missing-attributes]"},
             {},
             1,
             true},
            // A zero is no size; a backslash is doubled when shown.
            {"warning_size_lists",
             file(package("com.a", "0x480") + package("com.b", "1920x1080,\\720")),
             {},
             {"2:25: warning: supportedPreviewSizes '0x480' is not a comma-separated list of "
              "WIDTHxHEIGHT with positive numbers [-Wsize-list]",
              "3:25: warning: supportedPreviewSizes '1920x1080,\\\\720' is not a comma-separated "
              "list of WIDTHxHEIGHT with positive numbers [-Wsize-list]"},
             {},
             0,
             false},
            {"warning_single_quoted_values",
             file("  <EvictedPackage comingname='com.a' stillname='com.a' reason='x'/>\n"),
             {},
             {"2:38: warning: EvictedPackage pairs 'com.a' with itself [-Wself-pairing]",
              "2:56: warning: attribute 'reason' after the required ones is ignored "
              "[-Wextra-attribute]"},
             {},
             0,
             false},
    };
}

// GoogleTest finds this overload through argument-dependent lookup, so it has to stay in the
// namespace of DiagnosticCase. Without it a failing parameterised test would show the case in the
// library's fallback form, a dump of the object's bytes, unless the type can be printed in another
// way. The label alone is enough to find the entry in the table, and it keeps whole documents and
// message lists out of the test output.
void PrintTo(const DiagnosticCase& c, std::ostream* os) {
    *os << c.label;
}

}  // namespace vesk_test
