// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Cases of malformed XML, each with the note that says how to mend it, and
// of where positions stand.
#include <string>
#include <vector>

#include "DiagnosticCases.h"

namespace vesk_test {

namespace {

const char kStopped[] =
        "loading stopped at this malformed XML, before the end of the file [note-lookup-stopped]";
const char kInvalidToken[] =
        "error: malformed XML: not well-formed (invalid token); nothing after it is loaded "
        "[malformed-xml]";

// What nearly every real file opens with, a '<', quotes and a "/>" in it
// included: a fault after it is still found where it stands.
const std::string kHeader =
        "<!-- Profiles of this device, one <Package name=\"...\"/> per app. -->\n";

}  // namespace

std::vector<DiagnosticCase> xmlCases() {
    const std::string kPackageB = casePackage("com.b");
    return {
            // The element that draws the error stands after the error's own
            // start: it is what loading stopped before.
            {"xml_junk_after_the_document_element",
             "<CamProfiles></CamProfiles>" + kPackageB,
             {"--lookup", "com.b"},
             {"1:30: error: malformed XML: junk after document element; nothing after it is "
              "loaded [malformed-xml]"},
             {std::string("1:30: note: lookup com.b: ") + kStopped},
             1,
             true},
            // Expat names the start tag, four lines up; the entity stands here.
            {"xml_undefined_entity",
             caseFile("  <Package name=\"com.a\"\n"
                      "           supportedPreviewSizes=\"1920x1080\"\n"
                      "           supportedVideoSizes=\"1280&nbsp;x720\"\n"
                      "           supportedPictureSizes=\"\" fpsRange=\"\"/>\n"),
             {},
             {"4:37: error: malformed XML: undefined entity; nothing after it is loaded "
              "[malformed-xml]",
              "4:37: note: '&nbsp;' is not defined; XML defines only &amp; &lt; &gt; &quot; "
              "&apos; (write &#160; for a no-break space) [note-undefined-entity]"},
             {},
             1,
             true},
            {"xml_raw_ampersand",
             caseFile(casePackage("R&D")),
             {},
             {"2:19: error: malformed XML: not well-formed (invalid token); nothing after it is "
              "loaded [malformed-xml]",
              "2:19: note: this '&' starts no entity; write '&amp;' for the character "
              "[note-raw-ampersand]"},
             {},
             1,
             true},
            {"xml_double_hyphen_in_a_comment",
             caseFile("  <!-- a -- b -->\n"),
             {},
             {"2:10: error: malformed XML: not well-formed (invalid token); nothing after it is "
              "loaded [malformed-xml]",
              "2:10: note: '--' may not stand inside a comment [note-double-hyphen]"},
             {},
             1,
             true},
            // A no-break space pasted between two attributes.
            {"xml_no_break_space_between_attributes",
             caseFile("  <Package name=\"com.a\"\xc2\xa0supportedPreviewSizes=\"\"/>\n"),
             {},
             {"2:24: error: malformed XML: not well-formed (invalid token); nothing after it is "
              "loaded [malformed-xml]",
              "2:24: note: U+00A0 may not stand between attributes [note-invalid-character]"},
             {},
             1,
             true},
            {"xml_blank_line_before_the_declaration",
             "\n<?xml version=\"1.0\"?>\n<CamProfiles/>\n",
             {},
             {"2:1: error: malformed XML: XML or text declaration not at start of entity; "
              "nothing after it is loaded [malformed-xml]",
              "2:1: note: the declaration must be the first bytes of the file "
              "[note-declaration-not-first]"},
             {},
             1,
             true},
            {"xml_comment_before_the_declaration",
             "<!-- x --><?xml version=\"1.0\"?>\n<CamProfiles/>\n",
             {},
             {"1:11: error: malformed XML: XML or text declaration not at start of entity; "
              "nothing after it is loaded [malformed-xml]",
              "1:11: note: the declaration must be the first bytes of the file "
              "[note-declaration-not-first]"},
             {},
             1,
             true},
            {"xml_unknown_encoding",
             "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<CamProfiles/>\n",
             {},
             {"1:31: error: malformed XML: unknown encoding; nothing after it is loaded "
              "[malformed-xml]",
              "1:31: note: 'windows-1252' is not an encoding the library reads; use UTF-8, "
              "UTF-16, ISO-8859-1 or US-ASCII [note-unknown-encoding]"},
             {},
             1,
             true},
            // The usual Notepad save: UTF-16 bytes that declare UTF-8.
            {"xml_utf16_declaring_utf8",
             [] {
                 std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CamProfiles/>\n";
                 std::string utf16 = "\xff\xfe";
                 for (char c : text) utf16 += std::string{c, '\0'};
                 return utf16;
             }(),
             {},
             {"1:31: error: malformed XML: encoding specified in XML declaration is incorrect; "
              "nothing after it is loaded [malformed-xml]",
              "1:31: note: the file's bytes are UTF-16, but it declares 'utf-8'; save it as "
              "UTF-8 [note-utf16-file]"},
             {},
             1,
             true},
            // Expat counts the mark as a character before it reads the
            // declaration; the column does not.
            {"xml_unknown_encoding_after_a_byte_order_mark",
             "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<CamProfiles/>\n",
             {},
             {"1:31: error: malformed XML: unknown encoding; nothing after it is loaded "
              "[malformed-xml]",
              "1:31: note: 'windows-1252' is not an encoding the library reads; use UTF-8, "
              "UTF-16, ISO-8859-1 or US-ASCII [note-unknown-encoding]"},
             {},
             1,
             true},
            // A UTF-16 file's places are Expat's, its mark taken off.
            {"xml_utf16_rejected_element",
             [] {
                 std::string text = "<CamProfiles><Package name=\"com.a\"/></CamProfiles>\n";
                 std::string utf16 = "\xff\xfe";
                 for (char c : text) utf16 += std::string{c, '\0'};
                 return utf16;
             }(),
             {},
             {"1:14: error: rejected Package: [createPackageProfiles] unknown Package "
              "atts[0]:name atts[2]:(null) atts[4]:(null) atts[6]:(null) atts[8]:(null) "
              "[rejected-element]",
              "1:14: note: missing attributes 'supportedPreviewSizes', 'supportedVideoSizes', "
              "'supportedPictureSizes', 'fpsRange' [note-missing-attributes]"},
             {},
             1,
             true},
            // ISO-8859-1 is read a byte a character, so its faults are found
            // where they stand, as in UTF-8; a guillemet before the fault, one
            // byte that UTF-8 would take for no character, is one.
            {"xml_raw_ampersand_in_iso_8859_1",
             "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<CamProfiles>\n"
             "<b c=\"x & y\"/>\n</CamProfiles>\n",
             {},
             {std::string("3:9: ") + kInvalidToken,
              "3:9: note: this '&' starts no entity; write '&amp;' for the character "
              "[note-raw-ampersand]"},
             {},
             1,
             true},
            {"xml_guillemets_around_a_value_in_iso_8859_1",
             "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<CamProfiles>\n"
             "  <!-- \xab"
             "cam\xe9ra\xbb --><Package name=\xab"
             "com.a\xbb/>\n</CamProfiles>\n",
             {},
             {std::string("3:34: ") + kInvalidToken,
              "3:34: note: U+00AB is no quote to XML; type a straight '\"' around the value "
              "[note-not-a-quote]"},
             {},
             1,
             true},
            // What may not stand where it does, named for what it is: a
            // byte that is no UTF-8 (a Latin-1 'é' in a comment), a control
            // character in a value, a second byte-order mark.
            {"xml_byte_that_is_not_utf8",
             caseFile("  <!-- caf\xe9 -->\n"),
             {},
             {"2:11: error: malformed XML: not well-formed (invalid token); nothing after it is "
              "loaded [malformed-xml]",
              "2:11: note: byte 0xE9 is not UTF-8, which the file is read as; save it as UTF-8, "
              "or declare the encoding it is written in [note-not-utf8]"},
             {},
             1,
             true},
            {"xml_control_character_in_a_value",
             caseFile(std::string("  <Package name=\"a\x01"
                                  "b\"/>\n")),
             {},
             {"2:19: error: malformed XML: not well-formed (invalid token); nothing after it is "
              "loaded [malformed-xml]",
              "2:19: note: U+0001 is a control character, which may stand nowhere in an XML "
              "document [note-forbidden-character]"},
             {},
             1,
             true},
            {"xml_second_byte_order_mark",
             "\xef\xbb\xbf\xef\xbb\xbf<CamProfiles/>\n",
             {},
             {"1:1: error: malformed XML: not well-formed (invalid token); nothing after it is "
              "loaded [malformed-xml]",
              "1:1: note: a byte-order mark (U+FEFF) may stand only at the very start of the "
              "file [note-stray-byte-order-mark]"},
             {},
             1,
             true},
            // The error already says why nothing loaded.
            {"xml_no_nothing_loaded_after_malformed_xml",
             "<CamProfiles>\n  <Profile/>\n",
             {},
             {"3:1: error: malformed XML: no element found; nothing after it is loaded "
              "[malformed-xml]",
              "1:1: note: element 'CamProfiles' opened here is not closed [note-unclosed-element]"},
             {},
             1,
             true},
            // Expat stops inside the character data it took for the last
            // byte, a carriage return, whose line end it cannot know yet.
            {"xml_carriage_return_at_the_end_of_the_file",
             "<R:S..:>:\r",
             {},
             {"1:10: error: malformed XML: no element found; nothing after it is loaded "
              "[malformed-xml]",
              "1:1: note: element 'R:S..:' opened here is not closed [note-unclosed-element]"},
             {},
             1,
             true},
            // Editors hide a byte-order mark; columns do not count it.
            {"xml_byte_order_mark_takes_no_column",
             "\xef\xbb\xbf<CamProfiles><EvictedPackage comingname=\"a\" stillname=\"a\"/>"
             "</CamProfiles>\n",
             {},
             {"1:45: warning: EvictedPackage pairs 'a' with itself [-Wself-pairing]"},
             {},
             0,
             false},
            // What follows an error is known from the bytes, however many
            // reads away it is and however long the token Expat stopped in.
            {"xml_markup_three_kilobytes_after_the_error",
             "<CamProfiles>\n  </Other>" + std::string(3000, ' ') + "\n" + kPackageB,
             {"--lookup", "com.b"},
             {"2:5: error: malformed XML: mismatched tag; nothing after it is loaded "
              "[malformed-xml]",
              "1:1: note: element 'CamProfiles' opened here is not closed [note-unclosed-element]"},
             {std::string("2:5: note: lookup com.b: ") + kStopped},
             1,
             true},
            {"xml_markup_after_a_long_token",
             "<CamProfiles>\n  <Package name=\"com.a\" supportedPreviewSizes=\"" +
                     std::string(1200, '1') + "\"<" + std::string(2000, ' ') + "\n" + kPackageB,
             {"--lookup", "com.b"},
             {"2:1249: error: malformed XML: not well-formed (invalid token); nothing after it "
              "is loaded [malformed-xml]"},
             {std::string("2:1249: note: lookup com.b: ") + kStopped},
             1,
             true},

            // After a comment, each fault is found where it stands: the
            // comment closed before it and is no part of it.
            {"xml_raw_ampersand_after_a_comment",
             "<!-- c -->\n<a b=\"x & y\"/>\n",
             {},
             {std::string("2:9: ") + kInvalidToken,
              "2:9: note: this '&' starts no entity; write '&amp;' for the character "
              "[note-raw-ampersand]"},
             {},
             1,
             true},
            {"xml_no_break_space_between_attributes_after_a_comment",
             kHeader + caseFile("  <Package name=\"com.a\"\xc2\xa0supportedPreviewSizes=\"\"/>\n"),
             {},
             {std::string("3:24: ") + kInvalidToken,
              "3:24: note: U+00A0 may not stand between attributes [note-invalid-character]"},
             {},
             1,
             true},
            // GB18030 bytes, as a Chinese editor saves them.
            {"xml_gb18030_bytes_after_a_comment",
             kHeader + caseFile("  <Package name=\"\xd6\xd0\xce\xc4\"/>\n"),
             {},
             {std::string("3:18: ") + kInvalidToken,
              "3:18: note: byte 0xD6 is not UTF-8, which the file is read as; save it as UTF-8, "
              "or declare the encoding it is written in [note-not-utf8]"},
             {},
             1,
             true},
            // Quotes that a wiki page or a word processor put around a value.
            {"xml_curly_quotes_around_a_value",
             kHeader + caseFile("  <Package name=\"com.a\" fpsRange=\xe2\x80\x9c"
                                "15,15\xe2\x80\x9d/>\n"),
             {},
             {std::string("3:34: ") + kInvalidToken,
              "3:34: note: U+201C is no quote to XML; type a straight '\"' around the value "
              "[note-not-a-quote]"},
             {},
             1,
             true},
            // The value runs on to the next attribute's quote; Expat gives
            // up a line later, and the note shows where the quote opened.
            {"xml_value_left_open",
             kHeader + caseFile("  <Package name=\"com.example.maps\n"
                                "           supportedPreviewSizes=\"1920x1080\" "
                                "supportedVideoSizes=\"\"\n"
                                "           supportedPictureSizes=\"\" fpsRange=\"\"/>\n"),
             {},
             {std::string("4:35: ") + kInvalidToken,
              "3:17: note: the value of 'name' opened here has no closing quote "
              "[note-unclosed-value]"},
             {},
             1,
             true},
            // It runs on into the next tag, whose '<' no value may hold, or
            // to the end of the file; a curly quote typed for its closing one.
            {"xml_value_running_into_the_next_tag",
             kHeader + caseFile("  <EvictedPackage comingname=\"com.a\" stillname=\"com.b/>\n"),
             {},
             {std::string("4:1: ") + kInvalidToken,
              "3:48: note: the value of 'stillname' opened here has no closing quote "
              "[note-unclosed-value]"},
             {},
             1,
             true},
            {"xml_value_left_open_at_the_end_of_the_file",
             kHeader + "<CamProfiles>\n  <Package name=\"com.a",
             {},
             {"3:3: error: malformed XML: unclosed token; nothing after it is loaded "
              "[malformed-xml]",
              "3:17: note: the value of 'name' opened here has no closing quote "
              "[note-unclosed-value]"},
             {},
             1,
             true},
            {"xml_value_closed_by_a_curly_quote",
             kHeader + caseFile("  <Package name=\"com.a\xe2\x80\x9d/>\n"),
             {},
             {std::string("4:1: ") + kInvalidToken,
              "3:17: note: the value of 'name' opened here has no closing quote "
              "[note-unclosed-value]"},
             {},
             1,
             true},
            // A comment whose "-->" lost a hyphen runs on to the next one.
            {"xml_comment_left_open",
             "<!-- Profiles of this device ->\n" +
                     caseFile("  <!-- the vendor's camera -->\n" + casePackage("com.a")),
             {},
             {std::string("3:5: ") + kInvalidToken,
              "3:5: note: '--' may not stand inside a comment [note-double-hyphen]",
              "1:1: note: the comment opened here is not closed: its '-->' is missing "
              "[note-unclosed-comment]"},
             {},
             1,
             true},
            {"xml_comment_left_open_at_the_end_of_the_file",
             kHeader + "<CamProfiles>\n" + casePackage("com.a") + "  <!-- end of the profiles\n",
             {},
             {"4:3: error: malformed XML: unclosed token; nothing after it is loaded "
              "[malformed-xml]",
              "4:3: note: the comment opened here is not closed: its '-->' is missing "
              "[note-unclosed-comment]"},
             {},
             1,
             true},
            // A '&' in a comment is no fault; the byte after it is.
            {"xml_ampersand_in_a_comment_is_no_fault",
             kHeader + caseFile("  <!-- R&D's caf\xe9 -->\n"),
             {},
             {std::string("3:17: ") + kInvalidToken,
              "3:17: note: byte 0xE9 is not UTF-8, which the file is read as; save it as UTF-8, "
              "or declare the encoding it is written in [note-not-utf8]"},
             {},
             1,
             true},
            // A '>' in an earlier value does not end the tag.
            {"xml_greater_than_in_a_value_before_the_fault",
             kHeader + caseFile("  <Package name=\"a>b\"\xc2\xa0supportedPreviewSizes=\"\"/>\n"),
             {},
             {std::string("3:22: ") + kInvalidToken,
              "3:22: note: U+00A0 may not stand between attributes [note-invalid-character]"},
             {},
             1,
             true},
            // The entity the document declares is none of the fault.
            {"xml_undefined_entity_beside_a_declared_one",
             kHeader + "<!DOCTYPE CamProfiles [\n  <!ENTITY vendor \"com.vendor\">\n]>\n" +
                     caseFile("  <Package name=\"&vendor;.camera\" "
                              "supportedPreviewSizes=\"&nbsp;\"/>\n"),
             {},
             {"6:58: error: malformed XML: undefined entity; nothing after it is loaded "
              "[malformed-xml]",
              "6:58: note: '&nbsp;' is not defined; XML defines only &amp; &lt; &gt; &quot; "
              "&apos; (write &#160; for a no-break space) [note-undefined-entity]"},
             {},
             1,
             true},
    };
}

}  // namespace vesk_test
