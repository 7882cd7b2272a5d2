#include "DiagnosticCases.h"

#include "Profiles.h"

namespace vesk_test {

namespace {

// Elements indented by two, so that on each line of a case a Package's
// attributes stand at fixed columns: name 12, supportedPreviewSizes 25,
// and, with the default sizes, fpsRange 124.
std::string file(const std::string& body) {
    return "<CamProfiles>\n" + body + "</CamProfiles>\n";
}

std::string package(const std::string& name, const std::string& preview = "1920x1080",
                    const std::string& fps = "5,30") {
    return "  " + packageElement(name, preview, "1280x720", "4000x3000", fps);
}

}  // namespace

const std::vector<DiagnosticCase>& diagnosticCases() {
    const std::string kLongName = "com.example." + std::string(188, 'a');
    static const std::vector<DiagnosticCase> kCases = {
            {"error_nothing_to_load",
             file("  <Profile name=\"com.a\"/>\n"),
             {},
             {"1:1: error: no Package or EvictedPackage element; this file loads no profile"},
             {},
             1,
             true},
            // A container named nearly so loses nothing and is not warned of.
            {"error_misnamed_element",
             file("  <Packages version=\"2\">\n" + package("com.a") + "  </Packages>\n" +
                  "  <EvictedPackages comingname=\"com.a\" stillname=\"com.b\"/>\n"),
             {"--evicted", "com.a"},
             {"5:3: error: element 'EvictedPackages' is ignored; only 'EvictedPackage' is read"},
             {"5:3: note: evicted com.a: the element 'EvictedPackages' with this comingname is "
              "ignored; only 'EvictedPackage' is read"},
             1,
             true},
            {"error_name_taken_before",
             file(package("com.a") + package("com.a", "1280x720")),
             {},
             {"3:12: error: 'com.a' is already the name of an earlier Package; lookups only "
              "ever return the first",
              "2:12: note: the earlier Package with name 'com.a' is here"},
             {},
             1,
             true},
            {"error_name_cut_and_lookup_note",
             file(package(kLongName)),
             {"--lookup", kLongName},
             {"2:12: error: name is 200 bytes long; it is stored cut to its first 127, so it "
              "never matches the full name"},
             {"2:12: note: lookup " + kLongName + ": this name was stored cut to its first 127 "
                                                  "bytes"},
             1,
             true},
            // The second name ends in a no-break space, which prints as a blank.
            {"error_name_with_control_character",
             file(package("com.a&#10;") + package("com.b\xc2\xa0")),
             {},
             {"2:12: error: name 'com.a\\n' holds U+000A, a blank, control or non-ASCII "
              "character; no package name does",
              "3:12: error: name 'com.b\xc2\xa0' holds U+00A0, a blank, control or non-ASCII "
              "character; no package name does"},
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
             {"2:56: warning: attribute 'reason' after the required ones is ignored [-Wextra-attribute]"},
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
              "atts[6]:supportedPictureSizes atts[8]:fpsRange",
              "3:12: note: the second attribute must be 'supportedPreviewSizes', not "
              "'supportedPreveiwSizes'"},
             {"2:3: note: lookup com.a: the Package with this name was rejected"},
             1,
             true},
            {"error_note_missing_attribute",
             file("  <EvictedPackage comingname=\"com.a\"/>\n"),
             {},
             {"2:3: error: rejected EvictedPackage: [createEvictedPackageProfiles] unknown "
              "Package atts[0]:comingname atts[2]:(null)",
              "2:3: note: missing attribute 'stillname'"},
             {},
             1,
             true},
            {"error_note_frame_rates",
             file(package("com.a", "1920x1080", "30,5")),
             {},
             {"2:124: error: rejected Package: [createPackageProfiles] unknown Package "
              "fpsRange[30,5] is not support",
              "2:124: note: fpsRange must be empty or one of 10,10 15,15 5,20 15,20 20,20 24,24 "
              "5,30 30,30, not '30,5'"},
             {},
             1,
             true},
            {"error_note_unclosed_element_and_lookup_note",
             file("  <Group>\n"
                  "    <EvictedPackage comingname=\"com.a\" stillname=\"com.b\">\n"
                  "  </Group>\n" +
                  package("com.c")),
             {"--lookup", "com.c"},
             {"4:5: error: malformed XML: mismatched tag; nothing after it is loaded",
              "3:5: note: element 'EvictedPackage' opened here is not closed"},
             {"4:5: note: lookup com.c: loading stopped at this malformed XML, before the end "
              "of the file"},
             1,
             true},
    };
    return kCases;
}

void PrintTo(const DiagnosticCase& c, std::ostream* os) {
    *os << c.label;
}

}  // namespace vesk_test
