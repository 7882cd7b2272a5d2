// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "rules/Diagnostic.h"

#include <string.h>

#include <algorithm>
#include <utility>

#include <android-base/stringprintf.h>

#include "names/Characters.h"
#include "names/Escape.h"

namespace vesk {

using android::base::Error;
using android::base::Result;

namespace {

namespace catalogue_words {
using namespace catalogue;  // the kinds that ARGS columns name
// Keeps the wording and grouping of diagnostics, builds messages from them and decides at what
// level each is reported. The tables and name constants are expanded from the two .def files by
// redefining their row macros before each include. An id is the index of its row, so infoOf() is a
// plain lookup, and DiagnosticOptions keeps its mappings in the same order. A message goes from
// its format through piecesOf() and formatWith(), where shownArg() writes each argument; applyTo()
// then sets the levels and drops what is ignored.
const DiagInfo kCatalogue[] = {
#define DIAG(ID, LEVEL, SUMMARY, FORMAT, ARGS) \
    {#ID, Level::k##LEVEL, SUMMARY, FORMAT, signature ARGS},
#define TEXT(ID, FORMAT, ARGS)
#include "rules/Diagnostics.def"
#undef TEXT
#undef DIAG
};
const TextInfo kTexts[] = {
#define DIAG(ID, LEVEL, SUMMARY, FORMAT, ARGS)
#define TEXT(ID, FORMAT, ARGS) {#ID, FORMAT, signature ARGS},
#include "rules/Diagnostics.def"
#undef TEXT
#undef DIAG
};
}  // namespace catalogue_words

using catalogue_words::kCatalogue;
using catalogue_words::kTexts;
// The row counts bound the loops of allDiagnostics() and allTexts(), so a new row in the .def file
// is taken in without a change here.
constexpr size_t kCatalogueSize = sizeof kCatalogue / sizeof kCatalogue[0];
constexpr size_t kTextCount = sizeof kTexts / sizeof kTexts[0];

// The values follow the order of the rows, which allGroups() relies on: it uses a GroupId as an
// index into the groups built so far.
enum class GroupId : unsigned char {
#define GROUP(NAME, WARNINGS, SUBGROUPS) NAME,
#include "rules/DiagnosticGroups.def"
#undef GROUP
};

// The names that a row of DiagnosticGroups.def writes bare, each a constant
// of its kind: a name of no diagnostic or group does not compile.
namespace group_words {
// NOLINTBEGIN(readability-identifier-naming)
#define DIAG(ID, LEVEL, SUMMARY, FORMAT, ARGS) constexpr DiagId ID = DiagId::ID;
// The file holds rows of both macros, so the one not wanted is defined as empty.
#define TEXT(ID, FORMAT, ARGS)
#include "rules/Diagnostics.def"
#undef TEXT
#undef DIAG
namespace groups {
// Groups have a namespace of their own so that a group and a diagnostic may share a name. For the
// same reason allGroups() opens only one of the two in each lambda.
#define GROUP(NAME, WARNINGS, SUBGROUPS) constexpr GroupId NAME = GroupId::NAME;
#include "rules/DiagnosticGroups.def"
#undef GROUP
}  // namespace groups
// NOLINTEND(readability-identifier-naming)

template <typename... Ids>
std::vector<DiagId> warnings(Ids... ids) {
    // With no arguments this gives an empty vector, so a row can write () for none.
    return {ids...};
}

// A group as its row writes it: warnings holds only those the row names itself. allGroups() adds
// those of the subgroups.
struct GroupRow {
    const char* name;
    std::vector<DiagId> warnings;
    std::vector<GroupId> subgroups;
};

template <typename... Ids>
std::vector<GroupId> subgroups(Ids... ids) {
    return {ids...};
}
}  // namespace group_words

using group_words::GroupRow;

// Both sides of a lookup by name pass through this, so nothing_loaded and nothing-loaded find the
// same row.
std::string dashed(std::string name) {
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

std::string shownArg(const DiagArg& arg) {
    switch (arg.kind) {
        case ArgKind::kText:
            // Text is escaped here, at the one place where arguments enter a message, so callers
            // pass it raw; escaping it beforehand would double its backslashes.
            return escaped(arg.text);
        case ArgKind::kNumber:
            return std::to_string(arg.number);
        case ArgKind::kCodePoint:
            return codePointName(static_cast<uint32_t>(arg.number));
        case ArgKind::kByte:
            return android::base::StringPrintf("%02X", static_cast<unsigned>(arg.number & 0xff));
        case ArgKind::kList: {
            std::string list;
            for (const std::string& item : arg.items) {
                // Each item is escaped on its own and then quoted: the items a and b give 'a',
                // 'b', and an empty list gives an empty string.
                list += (list.empty() ? "'" : ", '") + escaped(item) + "'";
            }
            return list;
        }
    }
    return "";
}

// One piece of a format: plain text, or an argument with what %select or
// %plural make of it.
struct Piece {
    // A piece starts as kPlain, which piecesOf() also uses to tell that neither %select nor
    // %plural was found after a '%'.
    enum { kPlain, kArg, kSelect, kPlural } what = kPlain;
    std::string text;                  // kPlain
    size_t arg = 0;                    // the others
    std::vector<std::string> choices;  // kSelect, kPlural
};

// The pieces of format; fails with the reason where it is not well made.
Result<std::vector<Piece>> piecesOf(const char* format) {
    std::vector<Piece> pieces;
    const std::string text = format;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '%') {
            size_t next = text.find('%', i);
            if (next == std::string::npos) next = text.size();
            pieces.push_back({Piece::kPlain, text.substr(i, next - i), 0, {}});
            i = next;
            continue;
        }
        Piece piece;
        size_t k = i + 1;
        for (const auto& word : {std::make_pair("select{", Piece::kSelect),
                                 std::make_pair("plural{", Piece::kPlural)}) {
            // compare() accepts k at the end of the text, so a format that ends in '%' gets as far
            // as the digit check below and fails there.
            if (text.compare(k, strlen(word.first), word.first) != 0) continue;
            // The first '}' closes the list, so a choice can't contain one. Choices are later
            // copied out as plain text, and a placeholder inside one would not be filled in.
            size_t close = text.find('}', k);
            if (close == std::string::npos) {
                return Error() << "an unclosed %" << word.first;
            }
            std::string inside =
                    text.substr(k + strlen(word.first), close - k - strlen(word.first));
            // Splits at each '|' and keeps empty choices: "|s" gives an empty one and "s". At the
            // last choice bar is npos, and substr() takes the rest.
            for (size_t from = 0;;) {
                size_t bar = inside.find('|', from);
                piece.choices.push_back(inside.substr(from, bar - from));
                if (bar == std::string::npos) break;
                from = bar + 1;
            }
            piece.what = word.second;
            k = close + 1;
            break;
        }
        // An argument is named by one digit, so a format reaches %0 to %9, and "%12" means
        // argument 1 followed by a "2". There is no escape for a literal '%': "%%" is an error.
        if (k >= text.size() || text[k] < '0' || text[k] > '9') {
            return Error() << "a '%' at " << i << " names no argument";
        }
        if (piece.what == Piece::kPlain) piece.what = Piece::kArg;
        piece.arg = static_cast<size_t>(text[k] - '0');
        // Checked here so that formatWith() can pick choice 0 or 1 without looking at the size.
        if (piece.what == Piece::kPlural && piece.choices.size() != 2) {
            return Error() << "a %plural takes two choices";
        }
        pieces.push_back(piece);
        i = k + 1;
    }
    return pieces;
}

}  // namespace

// id must belong to a row of the catalogue, as its value is used directly as the index.
const DiagInfo& infoOf(DiagId id) {
    return kCatalogue[static_cast<size_t>(id)];
}

const TextInfo& infoOf(TextId id) {
    return kTexts[static_cast<size_t>(id)];
}

// Built on the first call and kept for the life of the program, so the reference may be held.
const std::vector<DiagId>& allDiagnostics() {
    static const std::vector<DiagId> kAll = [] {
        std::vector<DiagId> ids;
        for (size_t i = 0; i < kCatalogueSize; i++) ids.push_back(static_cast<DiagId>(i));
        return ids;
    }();
    return kAll;
}

const std::vector<TextId>& allTexts() {
    static const std::vector<TextId> kAll = [] {
        std::vector<TextId> ids;
        for (size_t i = 0; i < kTextCount; i++) ids.push_back(static_cast<TextId>(i));
        return ids;
    }();
    return kAll;
}

// Gives an empty string, not a partial message, when the format is ill made or names an argument
// that was not passed. "%0 record%plural{|s}0" gives "1 record" for 1 and "3 records" for 3.
std::string formatWith(const char* format, const std::vector<DiagArg>& args) {
    Result<std::vector<Piece>> pieces = piecesOf(format);
    if (!pieces.ok()) return "";
    std::string out;
    for (const Piece& piece : *pieces) {
        if (piece.what == Piece::kPlain) {
            out += piece.text;
            continue;
        }
        if (piece.arg >= args.size()) return "";
        const DiagArg& arg = args[piece.arg];
        if (piece.what == Piece::kArg) {
            out += shownArg(arg);
        } else if (piece.what == Piece::kPlural) {
            // Only exactly 1 takes the first choice; 0 takes the second, as in "0 records".
            out += piece.choices[arg.number == 1 ? 0 : 1];
        } else if (arg.number < piece.choices.size()) {
            out += piece.choices[arg.number];
        }
    }
    return out;
}

// Reports, with a reason, what formatWith() answers only with an empty string, and also arguments
// that the format leaves out. It sees the kinds of the arguments but not their values, so it can't
// tell whether a number has a choice in its %select.
android::base::Result<void> formatFits(const char* format, const ArgSignature& signature) {
    Result<std::vector<Piece>> pieces = piecesOf(format);
    if (!pieces.ok()) return pieces.error();
    std::vector<bool> used(signature.count, false);
    for (const Piece& piece : *pieces) {
        if (piece.what == Piece::kPlain) continue;
        // Has to come before the two lookups below, which index by piece.arg.
        if (piece.arg >= signature.count) {
            return Error() << "%" << piece.arg << " names an argument the row does not take";
        }
        used[piece.arg] = true;
        if (piece.what != Piece::kArg && signature.kinds[piece.arg] != ArgKind::kNumber) {
            return Error() << "a %select or %plural of argument " << piece.arg
                           << ", which is no Number";
        }
    }
    for (size_t i = 0; i < used.size(); i++) {
        if (!used[i]) return Error() << "argument " << i << " is in no place of the format";
    }
    return {};
}

std::string messageOf(const Diagnostic& diagnostic) {
    return formatWith(infoOf(diagnostic.id).format, diagnostic.args);
}

std::string formatText(TextId id, const std::vector<DiagArg>& args) {
    return formatWith(infoOf(id).format, args);
}

std::string flagOf(DiagId id) {
    return dashed(infoOf(id).id);
}

// Accepts the name with underscores, dashes or a mix, but letter case counts.
std::optional<DiagId> diagnosticNamed(const std::string& name) {
    const std::string flag = dashed(name);
    for (DiagId candidate : allDiagnostics()) {
        if (flagOf(candidate) == flag) return candidate;
    }
    return std::nullopt;
}

const std::vector<DiagGroup>& allGroups() {
    static const std::vector<DiagGroup> kAll = [] {
        static const GroupRow kGroupRows[] = {
#define GROUP(NAME, WARNINGS, SUBGROUPS)                                \
    {#NAME,                                                             \
     [] {                                                               \
         using namespace group_words; /* the IDs a row names bare */    \
         return warnings WARNINGS;                                      \
     }(),                                                               \
     [] {                                                               \
         using namespace group_words::groups; /* the groups it names */ \
         return group_words::subgroups SUBGROUPS;                       \
     }()},
#include "rules/DiagnosticGroups.def"
#undef GROUP
        };
        std::vector<DiagGroup> groups;
        for (const GroupRow& row : kGroupRows) {
            // One flag for each row of the catalogue: a warning named both by the group and by a
            // subgroup is held once, and the loop over allDiagnostics() below lists the warnings
            // in catalogue order, however the row orders them.
            std::vector<bool> held(kCatalogueSize, false);
            for (DiagId id : row.warnings) held[static_cast<size_t>(id)] = true;
            // A subgroup stands above the group that holds it.
            for (GroupId sub : row.subgroups) {
                // groups holds only the rows above this one, so a later group, or the group
                // itself, has no list to take from yet. Those above already include their own
                // subgroups, so nesting of any depth is covered in one pass.
                if (static_cast<size_t>(sub) >= groups.size()) continue;
                for (DiagId id : groups[static_cast<size_t>(sub)].warnings) {
                    held[static_cast<size_t>(id)] = true;
                }
            }
            DiagGroup group{row.name, {}};
            for (DiagId id : allDiagnostics()) {
                if (held[static_cast<size_t>(id)]) group.warnings.push_back(id);
            }
            groups.push_back(std::move(group));
        }
        return groups;
    }();
    return kAll;
}

// The pointer is into the list kept by allGroups() and stays valid; null when no group has the
// name.
const DiagGroup* groupNamed(const std::string& name) {
    const std::string flag = dashed(name);
    for (const DiagGroup& group : allGroups()) {
        if (dashed(group.name) == flag) return &group;
    }
    return nullptr;
}

const LevelWords& wordsOf(Level level) {
    // By Level: kIgnored has words only so that the table is total; the
    // engine drops what is ignored before any form writes it.
    static const LevelWords kWords[] = {
            {"ignored", "none", 4},       // kIgnored
            {"note", "note", 3},          // kNote
            {"warning", "warning", 2},    // kWarning
            {"error", "error", 1},        // kError
            {"fatal error", "error", 1},  // kFatal
    };
    // This checks the number of rows and not their order, which must follow Level because the
    // level is the index.
    static_assert(sizeof kWords / sizeof kWords[0] == static_cast<size_t>(Level::kFatal) + 1,
                  "one row of words for each level");
    return kWords[static_cast<size_t>(level)];
}

DiagnosticOptions::DiagnosticOptions() {
    // One mapping for each diagnostic, pushed in id order, so that the other methods can index
    // mMappings by id.
    for (DiagId id : allDiagnostics()) mMappings.push_back({infoOf(id).level, true, false});
}

void DiagnosticOptions::enable(DiagId id) {
    // Here and in the methods below, only what the catalogue calls a warning can be changed; for
    // any other level the call does nothing.
    if (infoOf(id).level != Level::kWarning) return;
    mMappings[static_cast<size_t>(id)].enabled = true;
}

void DiagnosticOptions::ignore(DiagId id) {
    if (infoOf(id).level != Level::kWarning) return;
    // Only the switch is cleared. The severity and the exemption stay, so a later enable() brings
    // back a promoted warning as an error.
    mMappings[static_cast<size_t>(id)].enabled = false;
}

// Also switches the warning on, so promoting one that was ignored makes it show. An earlier
// exemption does not hold it back, because levelOf() looks at that only while the severity is
// still kWarning.
void DiagnosticOptions::promote(DiagId id) {
    if (infoOf(id).level != Level::kWarning) return;
    DiagnosticMapping& mapping = mMappings[static_cast<size_t>(id)];
    mapping.enabled = true;
    mapping.severity = Level::kError;
}

// Leaves enabled alone, so an ignored warning stays ignored.
void DiagnosticOptions::exemptFromErrors(DiagId id) {
    if (infoOf(id).level != Level::kWarning) return;
    DiagnosticMapping& mapping = mMappings[static_cast<size_t>(id)];
    mapping.noWarningAsError = true;
    // As clang: the later of -Werror=ID and -Wno-error=ID holds.
    mapping.severity = Level::kWarning;
}

void DiagnosticOptions::promoteAllWarnings(bool promoted) {
    // Kept apart from the mappings and looked at only in levelOf(), so it makes no difference
    // whether this is called before or after the calls for single warnings.
    mWarningsAsErrors = promoted;
}

const DiagnosticMapping& DiagnosticOptions::mappingOf(DiagId id) const {
    return mMappings[static_cast<size_t>(id)];
}

Level DiagnosticOptions::levelOf(DiagId id) const {
    const DiagnosticMapping& mapping = mappingOf(id);
    if (!mapping.enabled) return Level::kIgnored;
    // With all warnings promoted, an ordinary one becomes an error and an exempted one stays a
    // warning. One promoted by itself skips this test and is returned as an error below.
    if (mapping.severity == Level::kWarning && mWarningsAsErrors && !mapping.noWarningAsError) {
        return Level::kError;
    }
    return mapping.severity;
}

// Levels are worked out from the id, not from the level a diagnostic already has, so applying the
// same options again changes nothing. Notes have no mapping of their own here: they go along with
// their diagnostic and disappear with it when it is ignored.
void DiagnosticOptions::applyTo(std::vector<Diagnostic>* diagnostics) const {
    for (Diagnostic& diagnostic : *diagnostics) {
        diagnostic.level = levelOf(diagnostic.id);
        for (Diagnostic& note : diagnostic.notes) note.level = Level::kNote;
    }
    // remove_if() keeps the rest in their order, so a sorted list stays sorted.
    diagnostics->erase(std::remove_if(diagnostics->begin(), diagnostics->end(),
                                      [](const Diagnostic& diagnostic) {
                                          return diagnostic.level == Level::kIgnored;
                                      }),
                       diagnostics->end());
}

}  // namespace vesk
