// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// A diagnostic as the rules raise it and the consumers write it: a row of
// the catalogue (Diagnostics.def), its level, where it stands, its
// arguments, its notes and the fixes that would mend it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <android-base/result.h>

#include "rules/Fix.h"
#include "scan/Source.h"

namespace vesk {

enum class Level { kIgnored, kNote, kWarning, kError, kFatal };

enum class DiagId : unsigned char {
#define DIAG(ID, LEVEL, SUMMARY, FORMAT, ARGS) ID,
#define TEXT(ID, FORMAT, ARGS)
#include "rules/Diagnostics.def"
#undef TEXT
#undef DIAG
};

// The texts of the catalogue that are no diagnostic of their own.
enum class TextId : unsigned char {
#define DIAG(ID, LEVEL, SUMMARY, FORMAT, ARGS)
#define TEXT(ID, FORMAT, ARGS) ID,
#include "rules/Diagnostics.def"
#undef TEXT
#undef DIAG
};

// What an argument is, as a row's ARGS name it.
enum class ArgKind : unsigned char { kText, kNumber, kCodePoint, kByte, kList };

constexpr size_t kMaxArgs = 8;

struct ArgSignature {
    size_t count;
    ArgKind kinds[kMaxArgs];
};

namespace catalogue {

// The words of an ARGS column, named as the catalogue writes them.
// NOLINTBEGIN(readability-identifier-naming)
constexpr ArgKind Text = ArgKind::kText;
constexpr ArgKind Number = ArgKind::kNumber;
constexpr ArgKind CodePoint = ArgKind::kCodePoint;
constexpr ArgKind Byte = ArgKind::kByte;
constexpr ArgKind List = ArgKind::kList;
// NOLINTEND(readability-identifier-naming)

template <typename... Kinds>
constexpr ArgSignature signature(Kinds... kinds) {
    static_assert(sizeof...(Kinds) <= kMaxArgs, "a row takes at most kMaxArgs arguments");
    return ArgSignature{sizeof...(Kinds), {kinds...}};
}

constexpr ArgSignature kDiagSignatures[] = {
#define DIAG(ID, LEVEL, SUMMARY, FORMAT, ARGS) signature ARGS,
#define TEXT(ID, FORMAT, ARGS)
#include "rules/Diagnostics.def"
#undef TEXT
#undef DIAG
};

constexpr ArgSignature kTextSignatures[] = {
#define DIAG(ID, LEVEL, SUMMARY, FORMAT, ARGS)
#define TEXT(ID, FORMAT, ARGS) signature ARGS,
#include "rules/Diagnostics.def"
#undef TEXT
#undef DIAG
};

// The kind a C++ argument stands for: a number for an integer, a list for
// strings, a text for anything a string takes.
template <typename T>
constexpr bool fits(ArgKind kind) {
    using Plain = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (std::is_same_v<Plain, bool>) {
        return kind == ArgKind::kNumber;
    } else if constexpr (std::is_integral_v<Plain>) {
        return kind == ArgKind::kNumber || kind == ArgKind::kCodePoint || kind == ArgKind::kByte;
    } else if constexpr (std::is_same_v<Plain, std::vector<std::string>>) {
        return kind == ArgKind::kList;
    } else {
        return kind == ArgKind::kText && std::is_constructible_v<std::string, T>;
    }
}

template <typename... Args>
constexpr bool matches(const ArgSignature& wanted) {
    if (sizeof...(Args) != wanted.count) return false;
    size_t i = 0;
    bool all = true;
    ((all = all && fits<Args>(wanted.kinds[i++])), ...);
    (void)i;
    return all;
}

}  // namespace catalogue

// One argument of a diagnostic or a text, of the kind its row names.
struct DiagArg {
    ArgKind kind = ArgKind::kText;
    std::string text;                // kText
    uint64_t number = 0;             // kNumber, kCodePoint, kByte
    std::vector<std::string> items;  // kList

    DiagArg() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): a text, as rows take most
    DiagArg(std::string value) : text(std::move(value)) {}
    // NOLINTNEXTLINE(google-explicit-constructor)
    DiagArg(const char* value) : text(value) {}
    static DiagArg of(ArgKind kind, uint64_t value) {
        DiagArg arg;
        arg.kind = kind;
        arg.number = value;
        return arg;
    }
    static DiagArg of(std::vector<std::string> items) {
        DiagArg arg;
        arg.kind = ArgKind::kList;
        arg.items = std::move(items);
        return arg;
    }
};

struct DiagInfo {
    const char* id;  // as written in the catalogue, "duplicate_name"
    Level level;
    const char* summary;
    const char* format;
    ArgSignature signature;
};

const DiagInfo& infoOf(DiagId id);
const std::vector<DiagId>& allDiagnostics();  // in catalogue order

struct TextInfo {
    const char* id;
    const char* format;
    ArgSignature signature;
};
const TextInfo& infoOf(TextId id);
const std::vector<TextId>& allTexts();  // in catalogue order

// "duplicate-name": the name of a -W flag, and of a rule in a SARIF log.
std::string flagOf(DiagId id);
// The diagnostic whose flag is name, if any: '_' and '-' are read alike,
// so that "duplicate_name" is taken too.
std::optional<DiagId> diagnosticNamed(const std::string& name);

// A group of warnings of DiagnosticGroups.def that one -W option names.
struct DiagGroup {
    const char* name;              // as written there, "all"
    std::vector<DiagId> warnings;  // its own and its subgroups', in catalogue order
};
const std::vector<DiagGroup>& allGroups();  // in the order of DiagnosticGroups.def
// The group whose -W name is name, '_' and '-' read alike, if any.
const DiagGroup* groupNamed(const std::string& name);

// What a level is called, as each form writes it: one table, so that the
// text, a SARIF log and an editor cannot give one level two names.
struct LevelWords {
    const char* text;   // "warning", in a diagnostic line
    const char* sarif;  // a SARIF result's "level"
    int lspSeverity;    // an LSP Diagnostic's "severity": 1 error, 2 warning, 3 information
};
const LevelWords& wordsOf(Level level);

struct Diagnostic {
    DiagId id;
    SourceLocation at;
    size_t length = 0;          // bytes from at.offset that the fault spans
    std::vector<DiagArg> args;  // as in the file; formatting escapes them
    std::vector<Diagnostic> notes;
    std::vector<Fix> fixes;
    // What the options made of the row's level; a note is kNote.
    Level level = Level::kNote;
};

// The argument value stands for, of the kind its row names there.
template <typename T>
DiagArg argOf(ArgKind kind, T&& value) {
    using Plain = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (std::is_integral_v<Plain>) {
        return DiagArg::of(kind, static_cast<uint64_t>(value));
    } else if constexpr (std::is_same_v<Plain, std::vector<std::string>>) {
        return DiagArg::of(std::forward<T>(value));
    } else {
        return DiagArg(std::string(std::forward<T>(value)));
    }
}

// A diagnostic of row Id at at, spanning length bytes, with args of the
// kinds the row names: a call that passes others does not compile.
template <DiagId Id, typename... Args>
Diagnostic diagnosticAt(const SourceLocation& at, size_t length, Args&&... args) {
    static_assert(catalogue::matches<Args...>(catalogue::kDiagSignatures[static_cast<size_t>(Id)]),
                  "the arguments are not those the catalogue's row names");
    const ArgSignature& wanted = catalogue::kDiagSignatures[static_cast<size_t>(Id)];
    Diagnostic diagnostic{Id, at, length, {}, {}, {}, Level::kNote};
    size_t i = 0;
    (diagnostic.args.push_back(argOf(wanted.kinds[i++], std::forward<Args>(args))), ...);
    (void)wanted;
    (void)i;
    return diagnostic;
}

// The row's format with each argument in its place.
std::string messageOf(const Diagnostic& diagnostic);

// A text of the catalogue with args of the kinds its row names.
std::string formatText(TextId id, const std::vector<DiagArg>& args);
template <TextId Id, typename... Args>
std::string textOf(Args&&... args) {
    static_assert(catalogue::matches<Args...>(catalogue::kTextSignatures[static_cast<size_t>(Id)]),
                  "the arguments are not those the catalogue's row names");
    const ArgSignature& wanted = catalogue::kTextSignatures[static_cast<size_t>(Id)];
    std::vector<DiagArg> list;
    size_t i = 0;
    (list.push_back(argOf(wanted.kinds[i++], std::forward<Args>(args))), ...);
    (void)wanted;
    (void)i;
    return formatText(Id, list);
}

// format with args in place, as messageOf and formatText do: "" where the
// format does not take args as its row says.
std::string formatWith(const char* format, const std::vector<DiagArg>& args);

// Whether format names each argument of signature, by a kind that takes it,
// and nothing else; else why not. A test walks every row with it.
android::base::Result<void> formatFits(const char* format, const ArgSignature& signature);

// What the options make of one diagnostic, as clang's DiagnosticMapping has
// it: each bit apart, so that an option on one bit leaves the others as
// they were.
struct DiagnosticMapping {
    // What it is given as when it is given: the row's level, or an error by
    // -Werror=ID.
    Level severity = Level::kWarning;
    // -Wno-ID turns it off, the later of it and -WID or -Werror=ID holding.
    bool enabled = true;
    // -Wno-error=ID: -Werror leaves it a warning, before it or after.
    bool noWarningAsError = false;
};

// What -W options, --strict and -Werror make of the catalogue's levels. Only
// a warning's mapping changes; an error, a note or a fatal one keeps its
// row's level.
class DiagnosticOptions {
public:
    DiagnosticOptions();

    void enable(DiagId id);                         // -WID
    void ignore(DiagId id);                         // -Wno-ID
    void promote(DiagId id);                        // -Werror=ID: on, and an error
    void exemptFromErrors(DiagId id);               // -Wno-error=ID: a warning, under -Werror too
    void promoteAllWarnings(bool promoted = true);  // -Werror, --strict; -Wno-error

    const DiagnosticMapping& mappingOf(DiagId id) const;
    // The level a diagnostic is given; kIgnored where it is off.
    Level levelOf(DiagId id) const;

    // Each diagnostic at the level these options give it, its notes notes,
    // and those turned off dropped: the one place where options become
    // levels, so that no form has an ignored diagnostic to leave out.
    void applyTo(std::vector<Diagnostic>* diagnostics) const;

private:
    std::vector<DiagnosticMapping> mMappings;  // by DiagId
    bool mWarningsAsErrors = false;
};

}  // namespace vesk
