// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The checker on XML files that nobody here wrote, as they are and with one
// fault put in, held to Expat's own reading of them: the checker calls a
// file malformed exactly when Expat does, and puts the fault on Expat's line
// or before it (within the start tag Expat names, for an undefined entity
// in one), never inside a construct that Expat took whole before its error
// (a comment, a tag, a value that closed earlier cannot be the fault).
// The files are those that the test set-up installs (iso-codes, xml-core,
// valgrind's), whatever else of the kind a machine has, and a few of our own
// making, each with a header comment and one fault.
#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <expat.h>
#include <gtest/gtest.h>

#include "support/Run.h"
#include "support/TempDir.h"
#include "support/Tools.h"

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What Expat makes of a file, read in one piece with the loader's settings.
struct ExpatReading {
    bool malformed = false;
    unsigned long line = 0;
    XML_Error code = XML_ERROR_NONE;
    size_t offset = 0;     // of the error
    std::string encoding;  // as the declaration names it
    // The byte spans of the constructs Expat reported before its error:
    // each was taken whole.
    std::vector<std::pair<size_t, size_t>> taken;
};

void taken(void* parserArg) {
    XML_Parser parser = static_cast<XML_Parser>(parserArg);
    auto* reading = static_cast<ExpatReading*>(XML_GetUserData(parser));
    const XML_Index index = XML_GetCurrentByteIndex(parser);
    const int count = XML_GetCurrentByteCount(parser);
    if (index >= 0 && count > 0) {
        reading->taken.emplace_back(static_cast<size_t>(index),
                                    static_cast<size_t>(index) + static_cast<size_t>(count));
    }
}

ExpatReading readWithExpat(const std::string& bytes) {
    ExpatReading reading;
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr),
                                                                   XML_ParserFree);
    XML_Parser p = parser.get();
    XML_SetUserData(p, &reading);
    XML_UseParserAsHandlerArg(p);
    XML_SetElementHandler(
            p, [](void* arg, const XML_Char*, const XML_Char**) { taken(arg); },
            [](void* arg, const XML_Char*) { taken(arg); });
    XML_SetCharacterDataHandler(p, [](void* arg, const XML_Char*, int) { taken(arg); });
    XML_SetCommentHandler(p, [](void* arg, const XML_Char*) { taken(arg); });
    XML_SetProcessingInstructionHandler(
            p, [](void* arg, const XML_Char*, const XML_Char*) { taken(arg); });
    XML_SetXmlDeclHandler(p, [](void* arg, const XML_Char*, const XML_Char* encoding, int) {
        taken(arg);
        auto* self = static_cast<ExpatReading*>(XML_GetUserData(static_cast<XML_Parser>(arg)));
        if (encoding != nullptr) self->encoding = encoding;
    });
    XML_SetDefaultHandlerExpand(p, [](void* arg, const XML_Char*, int) { taken(arg); });
    if (XML_Parse(p, bytes.data(), static_cast<int>(bytes.size()), 1) == XML_STATUS_ERROR) {
        reading.malformed = true;
        reading.line = static_cast<unsigned long>(XML_GetErrorLineNumber(p));
        reading.code = XML_GetErrorCode(p);
        reading.offset = static_cast<size_t>(std::max<XML_Index>(XML_GetErrorByteIndex(p), 0));
    }
    return reading;
}

// The offset of LINE:COLUMN, the column in bytes, as XML counts lines (CR
// LF, CR and LF each end one) and with line 1 after a byte-order mark.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a line and a column, in that order
size_t offsetOf(const std::string& bytes, unsigned long line, unsigned long column) {
    size_t at = bytes.compare(0, 3, "\xef\xbb\xbf") == 0 ? 3 : 0;
    for (unsigned long l = 1; l < line && at < bytes.size(); at++) {
        if (bytes[at] == '\n' ||
            (bytes[at] == '\r' && (at + 1 == bytes.size() || bytes[at + 1] != '\n'))) {
            l++;
        }
    }
    return at + column - 1;
}

struct Verdict {
    bool malformed = false;
    unsigned long line = 0;
    unsigned long column = 0;
};

Verdict checkerVerdict(const std::string& path, std::string* err) {
    vesk_test::ProgramRun run = vesk_test::runProgram(
            VESK_CHECKER_PATH, {"-q", "--no-source", "--column-unit=byte", path});
    *err = run.err;
    Verdict verdict;
    const std::string mark = ": error: malformed XML: ";
    const size_t at = run.err.find(path + ":");
    for (size_t line = at; line != std::string::npos; line = run.err.find(path + ":", line + 1)) {
        const size_t end = run.err.find('\n', line);
        const std::string text =
                run.err.substr(line + path.size() + 1, end - line - path.size() - 1);
        if (text.find(mark) == std::string::npos) continue;
        verdict.malformed = true;
        verdict.line = std::stoul(text);
        verdict.column = std::stoul(text.substr(text.find(':') + 1));
        break;
    }
    return verdict;
}

// The first offset at or after at that starts a character.
size_t characterStart(const std::string& bytes, size_t at) {
    while (at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80) at++;
    return at;
}

// The file as it is, and as hands and tools break it: cut short, a raw
// '&', a "--", a quote, a '<', a byte of another encoding or a reference to
// no entity put in, and a '&' right after the first comment, where the
// faults of real files stood.
std::vector<std::pair<std::string, std::string>> variantsOf(const std::string& bytes) {
    std::vector<std::pair<std::string, std::string>> variants = {{"as it is", bytes}};
    auto insert = [&](const char* what, size_t at, const std::string& text) {
        at = characterStart(bytes, std::min(at, bytes.size()));
        variants.emplace_back(std::string(what) + " at byte " + std::to_string(at),
                              bytes.substr(0, at) + text + bytes.substr(at));
    };
    const size_t n = bytes.size();
    variants.emplace_back("cut at the middle", bytes.substr(0, characterStart(bytes, n / 2)));
    insert("'& '", n / 3, "& ");
    insert("'--'", n / 2, "--");
    insert("'\"'", n / 4, "\"");
    insert("'<'", 3 * n / 4, "<");
    insert("byte 0xE9", 2 * n / 5, "\xe9");
    insert("'&undefined;'", 3 * n / 5, "&undefined;");
    const size_t comment = bytes.find("-->");
    if (comment != std::string::npos) insert("'&' after the first comment", comment + 3, "&");
    return variants;
}

// Every regular file in dir whose name ends in suffix, sorted; at most
// most of them, spread over the list.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a directory and a suffix
std::vector<std::string> filesIn(const std::string& dir, const std::string& suffix, size_t most) {
    std::vector<std::string> all;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string path = entry.path().string();
        if (entry.is_regular_file(error) && path.size() >= suffix.size() &&
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
            all.push_back(path);
        }
    }
    std::sort(all.begin(), all.end());
    if (all.size() <= most) return all;
    std::vector<std::string> spread;
    for (size_t i = 0; i < most; i++) spread.push_back(all[i * all.size() / most]);
    return spread;
}

// The file's bytes read as UTF-8 (or ASCII), so the checker's byte column
// is an offset in them.
bool readAsUtf8(const std::string& bytes, const ExpatReading& reading) {
    if (bytes.size() >= 2 &&
        (bytes[0] == '\0' || bytes[1] == '\0' || bytes.compare(0, 2, "\xff\xfe") == 0 ||
         bytes.compare(0, 2, "\xfe\xff") == 0)) {
        return false;
    }
    return reading.encoding.empty() || strcasecmp(reading.encoding.c_str(), "UTF-8") == 0 ||
           strcasecmp(reading.encoding.c_str(), "US-ASCII") == 0;
}

// Checks every variant of every file.
void holdToExpat(const std::vector<std::string>& files) {
    vesk_test::TempDir dir;
    for (const std::string& file : files) {
        const std::string original = slurp(file);
        if (original.empty()) continue;  // no error to the loader, none to Expat's XML_Parse
        for (const auto& variant : variantsOf(original)) {
            SCOPED_TRACE(file + ", " + variant.first);
            const std::string& bytes = variant.second;
            const std::string path = dir.write("file.xml", bytes);
            const ExpatReading expat = readWithExpat(bytes);
            std::string err;
            const Verdict verdict = checkerVerdict(path, &err);
            EXPECT_EQ(verdict.malformed, expat.malformed) << err;
            if (!expat.malformed || !verdict.malformed) continue;
            // For an undefined entity in a start tag Expat names the tag,
            // and the fault lies on in it, on a later line of it or not.
            const bool inTheTagNamed = expat.code == XML_ERROR_UNDEFINED_ENTITY &&
                                       expat.offset < bytes.size() && bytes[expat.offset] == '<';
            if (!inTheTagNamed) {
                EXPECT_LE(verdict.line, expat.line) << err;
            }
            if (!readAsUtf8(bytes, expat)) continue;
            const size_t offset = offsetOf(bytes, verdict.line, verdict.column);
            if (inTheTagNamed) {
                EXPECT_GE(offset, expat.offset) << err;
                EXPECT_LT(offset, bytes.find('>', expat.offset)) << err;
            }
            for (const auto& span : expat.taken) {
                EXPECT_FALSE(span.first <= offset && offset < span.second)
                        << "the fault is put at byte " << offset << ", in bytes " << span.first
                        << "-" << span.second << ", which Expat took whole before its error: "
                        << bytes.substr(span.first, std::min<size_t>(span.second - span.first, 80))
                        << "\n"
                        << err;
            }
        }
    }
}

TEST(RealFiles, ThoseTheSetUpInstallsAreReadAsExpatReadsThem) {
    // iso-codes and xml-core are in the test set of scripts/setup-host;
    // valgrind, in it too, brings its own descriptions of targets.
    std::vector<std::string> files = filesIn("/usr/share/xml/iso-codes", ".xml", 20);
    VESK_SKIP_WITHOUT(files.empty(), "iso-codes (scripts/setup-host test installs it)");
    std::vector<std::string> xmlCore = filesIn("/usr/share/xml/schema/xml-core", ".xml", 5);
    VESK_SKIP_WITHOUT(xmlCore.empty(), "xml-core (scripts/setup-host test installs it)");
    files.insert(files.end(), xmlCore.begin(), xmlCore.end());
    for (const auto& other :
         {std::make_pair("/usr/libexec/valgrind", ".xml"), std::make_pair("/etc/xml", ".xml"),
          std::make_pair("/usr/share/fontconfig/conf.avail", ".conf"),
          std::make_pair("/usr/share/mime/packages", ".xml")}) {
        std::vector<std::string> more = filesIn(other.first, other.second, 8);
        files.insert(files.end(), more.begin(), more.end());
    }
    holdToExpat(files);
}

TEST(RealFiles, OurOwnWithAHeaderAndAFaultAreReadAsExpatReadsThem) {
    const std::vector<std::string> files = filesIn(VESK_FAULTY_FILES_DIR, ".xml", 100);
    ASSERT_GE(files.size(), 6u) << VESK_FAULTY_FILES_DIR;
    for (const std::string& file : files) {
        EXPECT_TRUE(readWithExpat(slurp(file)).malformed) << file << " lost its fault";
    }
    holdToExpat(files);
}

}  // namespace
