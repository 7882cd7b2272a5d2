// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

#include "FixCases.h"

namespace vesk_test {

void PrintTo(const FixCase& c, std::ostream* os) {
    *os << c.label;
}

std::string fixCaseFile(const std::string& body) {
    return "<CamProfiles>\n" + body + "</CamProfiles>\n";
}

std::vector<FixCase> trialFixCases() {
    const auto file = fixCaseFile;
    const std::string sizes = kSizes;
    return {
            // ASCII declared as ISO-8859-1 is fixed as the text its bytes are.
            {"ascii_declaring_iso_8859_1",
             "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" +
                     file("<EvictedPackage comingname=\"a\" stillName=\"b\"/>\n"),
             {"{3:32-3:41}:\"stillname\""},
             "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" +
                     file("<EvictedPackage comingname=\"a\" stillname=\"b\"/>\n"),
             0},
            {"misspelt_encoding_name",
             "<?xml version=\"1.0\" encoding=\"utf8\"?>\n" +
                     file("<EvictedPackage comingname=\"a\" stillname=\"b\"/>\n"),
             {"{1:31-1:35}:\"UTF-8\""},
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
                     file("<EvictedPackage comingname=\"a\" stillname=\"b\"/>\n"),
             0},
            {"encoding_under_another_name",
             "<?xml version=\"1.0\" encoding=\"Latin1\"?>\n" +
                     file("<EvictedPackage comingname=\"a\" stillname=\"b\"/>\n"),
             {"{1:31-1:37}:\"ISO-8859-1\""},
             "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" +
                     file("<EvictedPackage comingname=\"a\" stillname=\"b\"/>\n"),
             0},
            // Characters that only look like the ASCII ones meant: a
            // Cyrillic 'е' and 'а', a multiplication sign and a Cyrillic 'х'
            // for the 'x' of a size (and an 'X' in the wrong case),
            // fullwidth digits.
            {"lookalike_in_an_attribute_name",
             file("<Package name=\"a\" supportedPr\xd0\xb5viewSizes=\"\"" + sizes +
                  " fpsRange=\"\"/>\n"),
             {"{2:19-2:41}:\"supportedPreviewSizes\""},
             file("<Package name=\"a\" supportedPreviewSizes=\"\"" + sizes + " fpsRange=\"\"/>\n"),
             0},
            {"lookalikes_in_size_lists",
             file("<Package name=\"a\" supportedPreviewSizes=\"1280\xc3\x97"
                  "720,640\xd1\x85"
                  "480\"" +
                  sizes +
                  " fpsRange=\"\"/>\n<Package name=\"b\" supportedPreviewSizes=\"1920X1080\"" +
                  sizes + " fpsRange=\"\"/>\n"),
             {"{2:42-2:60}:\"1280x720,640x480\"", "{3:42-3:51}:\"1920x1080\""},
             file("<Package name=\"a\" supportedPreviewSizes=\"1280x720,640x480\"" + sizes +
                  " fpsRange=\"\"/>\n<Package name=\"b\" supportedPreviewSizes=\"1920x1080\"" +
                  sizes + " fpsRange=\"\"/>\n"),
             0},
            {"lookalikes_in_a_frame_rate_range",
             file("<Package name=\"a\" supportedPreviewSizes=\"\"" + sizes +
                  " fpsRange=\"\xef\xbc\x93\xef\xbc\x90,\xef\xbc\x93\xef\xbc\x90\"/>\n"),
             {"{2:102-2:115}:\"30,30\""},
             file("<Package name=\"a\" supportedPreviewSizes=\"\"" + sizes +
                  " fpsRange=\"30,30\"/>\n"),
             0},
            {"lookalike_in_a_name",
             file("<EvictedPackage comingname=\"com.wh\xd0\xb0tsapp\" stillname=\"b\"/>\n"),
             {"{2:29-2:42}:\"com.whatsapp\""},
             file("<EvictedPackage comingname=\"com.whatsapp\" stillname=\"b\"/>\n"),
             0},
            // Malformed XML whose meaning is plain: a value without its
            // quotes, a declaration in upper case, a '<' in a closed value.
            {"unquoted_value",
             file("<Package name=\"a\" supportedPreviewSizes=\"\"" + sizes + " fpsRange=30,30/>\n"),
             {"{2:101-2:101}:\"\\\"\"", "{2:106-2:106}:\"\\\"\""},
             file("<Package name=\"a\" supportedPreviewSizes=\"\"" + sizes +
                  " fpsRange=\"30,30\"/>\n"),
             0},
            {"upper_case_declaration",
             "<?XML version=\"1.0\"?>\n" +
                     file("<EvictedPackage comingname=\"a\" stillname=\"b\"/>\n"),
             {"{1:3-1:6}:\"xml\""},
             "<?xml version=\"1.0\"?>\n" +
                     file("<EvictedPackage comingname=\"a\" stillname=\"b\"/>\n"),
             0},
            {"less_than_in_a_closed_value",
             "<CamProfiles comment=\"a<b\" owner=\"c<d\">\n"
             "<EvictedPackage comingname=\"a\" stillname=\"b\"/>\n</CamProfiles>\n",
             // Each '<' of the tag at once, not one a round.
             {"{1:24-1:25}:\"&lt;\"", "{1:36-1:37}:\"&lt;\""},
             "<CamProfiles comment=\"a&lt;b\" owner=\"c&lt;d\">\n"
             "<EvictedPackage comingname=\"a\" stillname=\"b\"/>\n</CamProfiles>\n",
             0},
            {"quotes_escaped_as_in_code",
             file("<EvictedPackage comingname=\\\"a\\\" stillname=\\\"b\\\"/>\n"),
             {"{2:28-2:29}:\"\"", "{2:31-2:32}:\"\"", "{2:44-2:45}:\"\"", "{2:47-2:48}:\"\""},
             file("<EvictedPackage comingname=\"a\" stillname=\"b\"/>\n"),
             0},
            // The fence above goes first, and the one below in the next round.
            {"markdown_fences_around_the_document",
             "```xml\n" + file("<EvictedPackage comingname=\"a\" stillname=\"b\"/>\n") + "```\n",
             {"{1:1-2:1}:\"\""},
             file("<EvictedPackage comingname=\"a\" stillname=\"b\"/>\n"),
             0},
            // Which side of a conflict is meant, only its author knows.
            {"no_fix_for_a_merge_conflict",
             file("<<<<<<< HEAD\n<EvictedPackage comingname=\"a\" stillname=\"b\"/>\n=======\n"
                  "<EvictedPackage comingname=\"a\" stillname=\"c\"/>\n>>>>>>> vendor\n"),
             {},
             "",
             1},
    };
}

}  // namespace vesk_test
