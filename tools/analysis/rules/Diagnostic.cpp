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
constexpr size_t kCatalogueSize = sizeof kCatalogue / sizeof kCatalogue[0];
constexpr size_t kTextCount = sizeof kTexts / sizeof kTexts[0];

std::string shownArg(const DiagArg& arg) {
    switch (arg.kind) {
        case ArgKind::kText:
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
            if (text.compare(k, strlen(word.first), word.first) != 0) continue;
            size_t close = text.find('}', k);
            if (close == std::string::npos) {
                return Error() << "an unclosed %" << word.first;
            }
            std::string inside =
                    text.substr(k + strlen(word.first), close - k - strlen(word.first));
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
        if (k >= text.size() || text[k] < '0' || text[k] > '9') {
            return Error() << "a '%' at " << i << " names no argument";
        }
        if (piece.what == Piece::kPlain) piece.what = Piece::kArg;
        piece.arg = static_cast<size_t>(text[k] - '0');
        if (piece.what == Piece::kPlural && piece.choices.size() != 2) {
            return Error() << "a %plural takes two choices";
        }
        pieces.push_back(piece);
        i = k + 1;
    }
    return pieces;
}

}  // namespace

const DiagInfo& infoOf(DiagId id) {
    return kCatalogue[static_cast<size_t>(id)];
}

const TextInfo& infoOf(TextId id) {
    return kTexts[static_cast<size_t>(id)];
}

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
            out += piece.choices[arg.number == 1 ? 0 : 1];
        } else if (arg.number < piece.choices.size()) {
            out += piece.choices[arg.number];
        }
    }
    return out;
}

android::base::Result<void> formatFits(const char* format, const ArgSignature& signature) {
    Result<std::vector<Piece>> pieces = piecesOf(format);
    if (!pieces.ok()) return pieces.error();
    std::vector<bool> used(signature.count, false);
    for (const Piece& piece : *pieces) {
        if (piece.what == Piece::kPlain) continue;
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
    std::string flag = infoOf(id).id;
    std::replace(flag.begin(), flag.end(), '_', '-');
    return flag;
}

std::optional<DiagId> diagnosticNamed(const std::string& name) {
    for (DiagId candidate : allDiagnostics()) {
        if (flagOf(candidate) == name) return candidate;
    }
    return std::nullopt;
}

void DiagnosticOptions::ignore(DiagId id) {
    mSettings.push_back({id, Level::kIgnored});
}

void DiagnosticOptions::keep(DiagId id) {
    mSettings.push_back({id, Level::kWarning});
}

void DiagnosticOptions::promote(DiagId id) {
    mSettings.push_back({id, Level::kError});
}

void DiagnosticOptions::promoteAllWarnings() {
    mAllPromoted = true;
}

Level DiagnosticOptions::levelOf(DiagId id) const {
    Level level = infoOf(id).level;
    if (level != Level::kWarning) return level;
    for (auto setting = mSettings.rbegin(); setting != mSettings.rend(); ++setting) {
        if (setting->id == id) return setting->level;
    }
    return mAllPromoted ? Level::kError : level;
}

void DiagnosticOptions::applyTo(std::vector<Diagnostic>* diagnostics) const {
    for (Diagnostic& diagnostic : *diagnostics) {
        diagnostic.level = levelOf(diagnostic.id);
        for (Diagnostic& note : diagnostic.notes) note.level = Level::kNote;
    }
}

}  // namespace vesk
