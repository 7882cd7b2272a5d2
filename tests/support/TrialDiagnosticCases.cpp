// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

// Cases of what hand-edited files hold: characters that only look like the
// ASCII ones a name or a number is written in, the malformed XML a merge or
// a paste leaves, names no application has, and a file placed by its bytes
// rather than by the encoding it declares.
#include <string>
#include <vector>

#include "DiagnosticCases.h"

namespace vesk_test {

namespace {

const char kInvalidToken[] =
        "error: malformed XML: not well-formed (invalid token); nothing after it is loaded "
        "[malformed-xml]";

}  // namespace

std::vector<DiagnosticCase> trialCases() {
    return {
            // ASCII bytes read alike in both, so the declaration does not
            // keep the fault from being found where it stands.
            {"ascii_declaring_iso_8859_1",
             "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" +
                     caseFile("  <EvictedPackage comingname=\"com.a\"\n"
                              "      stillName=\"com.b\"/>\n"),
             {},
             {"4:7: error: rejected EvictedPackage: [createEvictedPackageProfiles] unknown "
              "Package atts[0]:comingname atts[2]:stillName [rejected-element]",
              "4:7: note: the second attribute must be 'stillname', not 'stillName' "
              "[note-wrong-attribute]"},
             {},
             1,
             true},
            {"misspelt_encoding_name",
             "<?xml version=\"1.0\" encoding=\"utf8\"?>\n" + caseFile(casePackage("com.a")),
             {},
             {"1:31: error: malformed XML: unknown encoding; nothing after it is loaded "
              "[malformed-xml]",
              "1:31: note: 'utf8' is not a name the library knows; the encoding is named "
              "'UTF-8' [note-misspelt-encoding]"},
             {},
             1,
             true},
            // A Cyrillic 'е' (U+0435): the two names print alike, so the
            // note names the letter, under it.
            {"lookalike_in_an_attribute_name",
             caseFile("  <Package name=\"com.a\" supportedPr\xd0\xb5viewSizes=\"1920x1080\""
                      " supportedVideoSizes=\"\" supportedPictureSizes=\"\" fpsRange=\"\"/>\n"),
             {},
             {"2:25: error: rejected Package: [createPackageProfiles] unknown Package "
              "atts[0]:name atts[2]:supportedPr\xd0\xb5viewSizes atts[4]:supportedVideoSizes "
              "atts[6]:supportedPictureSizes atts[8]:fpsRange [rejected-element]",
              "2:36: note: 'supportedPr\xd0\xb5viewSizes' holds U+0435, which only looks like "
              "the Latin letter 'e' [note-lookalike]"},
             {},
             1,
             true},
            // A multiplication sign and a Cyrillic 'х' for the 'x' of a size.
            {"lookalike_in_a_size_list",
             caseFile(casePackage("com.a",
                                  "1280\xc3\x97"
                                  "720,640\xd1\x85"
                                  "480")),
             {},
             {"2:25: warning: supportedPreviewSizes '1280\xc3\x97"
              "720,640\xd1\x85"
              "480' is not a comma-separated list of WIDTHxHEIGHT with positive numbers "
              "[-Wsize-list]",
              "2:52: note: '1280\xc3\x97"
              "720,640\xd1\x85"
              "480' holds U+00D7, which only looks like 'x' [note-lookalike-sign]"},
             {},
             0,
             false},
            // Fullwidth digits, as an input method's wide mode types them.
            {"lookalike_in_a_frame_rate_range",
             caseFile(casePackage("com.a", "1920x1080",
                                  "\xef\xbc\x93\xef\xbc\x90,\xef\xbc\x93\xef\xbc\x90")),
             {},
             {"2:124: error: rejected Package: [createPackageProfiles] unknown Package "
              "fpsRange[\xef\xbc\x93\xef\xbc\x90,\xef\xbc\x93\xef\xbc\x90] is not support "
              "[rejected-element]",
              "2:134: note: '\xef\xbc\x93\xef\xbc\x90,\xef\xbc\x93\xef\xbc\x90' holds U+FF13, "
              "which only looks like '3' [note-lookalike-sign]",
              "2:124: note: fpsRange must be empty or one of 10,10 15,15 5,20 15,20 20,20 24,24 "
              "5,30 30,30, not '\xef\xbc\x93\xef\xbc\x90,\xef\xbc\x93\xef\xbc\x90' "
              "[note-fps-range]"},
             {},
             1,
             true},
            // A Cyrillic 'а' in a name, and an en dash a word processor made
            // of a '-'.
            {"lookalikes_in_names",
             caseFile(casePackage("com.wh\xd0\xb0tsapp") +
                      casePackage("com.example.scan\xe2\x80\x93go")),
             {},
             {"2:12: error: name 'com.wh\xd0\xb0tsapp' holds U+0430, a blank, control or "
              "non-ASCII character; no package name does [name-character]",
              "2:24: note: 'com.wh\xd0\xb0tsapp' holds U+0430, which only looks like the Latin "
              "letter 'a' [note-lookalike]",
              "3:12: error: name 'com.example.scan\xe2\x80\x93go' holds U+2013, a blank, control "
              "or "
              "non-ASCII character; no package name does [name-character]",
              "3:34: note: 'com.example.scan\xe2\x80\x93go' holds U+2013, which only looks like "
              "'-' [note-lookalike-sign]"},
             {},
             1,
             true},
            // Every character no application package name holds is named,
            // as a non-ASCII one is.
            {"names_holding_what_no_package_name_holds",
             caseFile(casePackage("com.example.scan&amp;go") + casePackage("com.example.scan-go") +
                      casePackage("com.example/go")),
             {},
             {"2:12: error: name 'com.example.scan&go' holds '&'; a package name holds only "
              "ASCII letters, digits, '_' and '.' [name-symbol]",
              "3:12: error: name 'com.example.scan-go' holds '-'; a package name holds only "
              "ASCII letters, digits, '_' and '.' [name-symbol]",
              "4:12: error: name 'com.example/go' holds '/'; a package name holds only ASCII "
              "letters, digits, '_' and '.' [name-symbol]"},
             {},
             1,
             true},
            // Two letters swapped; another digit or a short last part is
            // another app, and no slip.
            {"warning_pairing_one_slip_from_a_package",
             caseFile(casePackage("com.example.videochat") + casePackage("com.a") +
                      "  <EvictedPackage comingname=\"com.example.videochta\""
                      " stillname=\"com.b\"/>\n"
                      "  <EvictedPackage comingname=\"com.example.videochat2\""
                      " stillname=\"com.example.camera\"/>\n"),
             {},
             {"4:19: warning: comingname 'com.example.videochta' names no Package, but is one "
              "slip from the Package 'com.example.videochat' [-Wpairing-near-package]",
              "2:12: note: the Package with name 'com.example.videochat' is here "
              "[note-near-package]"},
             {},
             0,
             false},
            // What a merge leaves: only the first marker is markup; the
            // others are text.
            {"xml_merge_conflict_marker",
             caseFile("<<<<<<< HEAD\n" + casePackage("com.a") + "=======\n" + casePackage("com.b") +
                      ">>>>>>> vendor\n"),
             {},
             {std::string("2:1: ") + kInvalidToken,
              "2:1: note: this is a merge-conflict marker: keep the lines that are meant and "
              "delete the markers [note-conflict-marker]"},
             {},
             1,
             true},
            {"xml_unquoted_value",
             caseFile("  <Package name=\"com.a\" fpsRange=30,30/>\n"),
             {},
             {std::string("2:34: ") + kInvalidToken,
              "2:34: note: the value of 'fpsRange' has no quotes; write it between '\"' "
              "[note-unquoted-value]"},
             {},
             1,
             true},
            {"xml_upper_case_declaration",
             "<?XML version=\"1.0\"?>\n" + caseFile(casePackage("com.a")),
             {},
             {std::string("1:3: ") + kInvalidToken,
              "1:3: note: the XML declaration is written '<?xml', in lower case "
              "[note-upper-case-declaration]"},
             {},
             1,
             true},
            // The value's quote is there; its '<' is the fault, not a quote
            // left out.
            {"xml_less_than_in_a_closed_value",
             "<r><Package name=\"a<b\"/></r>\n",
             {},
             {std::string("1:20: ") + kInvalidToken,
              "1:20: note: a value may not hold '<'; write '&lt;' for the character "
              "[note-less-than-in-value]"},
             {},
             1,
             true},
            // What a paste from code or from a chat leaves: escaped quotes,
            // a Markdown fence above the document and below it.
            {"xml_quotes_escaped_as_in_code",
             caseFile("  <EvictedPackage comingname=\\\"com.a\\\" stillname=\\\"com.b\\\"/>\n"),
             {},
             {std::string("2:30: ") + kInvalidToken,
              "2:30: note: a '\\' before a quote escapes nothing in XML; delete it "
              "[note-escaped-quote]"},
             {},
             1,
             true},
            {"xml_markdown_fence_above_the_document",
             "```xml\n" + caseFile(casePackage("com.a")) + "```\n",
             {},
             {std::string("1:1: ") + kInvalidToken,
              "1:1: note: this is a Markdown code fence, which a paste left; delete the line "
              "[note-markdown-fence]"},
             {},
             1,
             true},
            {"xml_markdown_fence_below_the_document",
             caseFile(casePackage("com.a")) + "```\n",
             {},
             {std::string("4:1: ") + kInvalidToken,
              "4:1: note: this is a Markdown code fence, which a paste left; delete the line "
              "[note-markdown-fence]"},
             {},
             1,
             true},
    };
}

}  // namespace vesk_test
