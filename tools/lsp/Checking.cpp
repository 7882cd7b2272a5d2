// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Every call of the language server into the analysis and the checker's
// loading, fixing and options stands here, so that pointing the server at
// another engine changes this file alone.
#include "Checking.h"

#include <string.h>
#include <strings.h>

#include <algorithm>
#include <utility>

#include "SavedBytes.h"
#include "check/Check.h"
#include "check/Levels.h"
#include "names/Characters.h"
#include "names/Escape.h"
#include "names/Utf8.h"
#include "rules/Analysis.h"
#include "rules/Diagnostic.h"
#include "rules/Lookups.h"
#include "scan/Source.h"

namespace vesk {
namespace lsp {

namespace {

// How the checker names the buffer in what it says about loading it.
const char kBufferName[] = "<buffer>";

// The one way into the checker, for the bytes an editor would save.
android::base::Result<CheckedFile> checked(const std::string& bytes,
                                           const DiagnosticOptions& levels, FixMode fix) {
    CheckOptions options;
    options.name = kBufferName;
    options.levels = levels;
    options.fix = fix;
    return checkProfile(bytes, options);
}

}  // namespace

BufferLines::BufferLines(const std::string& text)
    : mText(text), mIndex(std::make_unique<LineIndex>()) {
    mIndex->extend(text);
}

BufferLines::~BufferLines() = default;

size_t BufferLines::lineCount() const {
    return mIndex->lineCount();
}

size_t BufferLines::lineOf(size_t offset) const {
    return mIndex->lineOf(offset) - 1;
}

size_t BufferLines::startOf(size_t line) const {
    return mIndex->startOfLine(std::min(line, lineCount() - 1) + 1, mText.size());
}

size_t BufferLines::endOf(size_t line) const {
    size_t end = startOf(line);
    while (end < mText.size() && mText[end] != '\n' && mText[end] != '\r') end++;
    return end;
}

size_t characterAt(const std::string& text, size_t i, size_t end, uint32_t* codePoint) {
    size_t length = decodeUtf8(text, i, end, codePoint);
    if (*codePoint == kNotACharacter) *codePoint = kNoCharacter;
    return length;
}

struct CheckSettings::Levels {
    std::vector<std::string> words;
    DiagnosticOptions options;
};

CheckSettings::CheckSettings() : mLevels(std::make_unique<Levels>()) {}
CheckSettings::~CheckSettings() = default;
CheckSettings::CheckSettings(const CheckSettings& other)
    : mLevels(std::make_unique<Levels>(*other.mLevels)) {}
CheckSettings& CheckSettings::operator=(const CheckSettings& other) {
    *mLevels = *other.mLevels;
    return *this;
}

namespace {

// Words that do not set levels, and levels the words do not give, are the
// server's to tell, once and to the client.
bool parsedWords(const std::vector<std::string>& words, DiagnosticOptions* options) {
    DiagnosticOptions levels;
    for (const std::string& word : words) {
        if (applyLevelWord(word, &levels)) return false;
    }
    *options = levels;
    return true;
}

}  // namespace

bool CheckSettings::apply(const std::vector<std::string>& words, std::string* bad) {
    DiagnosticOptions options;
    for (const std::string& word : words) {
        if (!setsLevels(word) || !parsedWords({word}, &options)) {
            *bad = word;
            return false;
        }
    }
    std::vector<std::string> all = mLevels->words;
    all.insert(all.end(), words.begin(), words.end());
    if (!parsedWords(all, &options)) {
        *bad = words.empty() ? "" : words.front();
        return false;
    }
    mLevels->words = std::move(all);
    mLevels->options = options;
    return true;
}

const ProfileAttribute* ProfileElement::attribute(const char* name) const {
    for (const ProfileAttribute& attribute : attributes) {
        if (attribute.name == name) return &attribute;
    }
    return nullptr;
}

CheckedBuffer::CheckedBuffer() = default;
CheckedBuffer::~CheckedBuffer() = default;

size_t CheckedBuffer::lookup(const std::string& name, bool evicted) const {
    if (mChecked == nullptr || mChecked->given().registry == nullptr)
        return evicted ? evictionSlots : packageSlots;
    return answeringSlot(*mChecked->given().registry, name, evicted);
}

namespace {

// Places in bytes that are the text's own.
class Placing {
public:
    Placing(const std::string& text, const BufferLines& lines, const SourceBuffer& source,
            bool sameBytes)
        : mText(text), mLines(lines), mSource(source), mSameBytes(sameBytes) {}

    bool hasOffsets() const { return mSameBytes && mSource.readable(); }

    // What the caret line underlines: the fault from its place to its
    // length's end on that line, and the fix-its shown with that line:
    // shown is the diagnostic's own line (kOwnLine) or the index of the note
    // of owner that place is.
    Span underlined(const Diagnostic& place, const Diagnostic& owner, size_t shown) const {
        if (!hasOffsets() || place.at.offset == kNoOffset) return approximated(place);
        const size_t begin = std::min(place.at.offset, mText.size());
        const size_t lineStart = mSource.lineStart(begin);
        const size_t lineEnd = mSource.lineEnd(begin);
        Span span{begin, std::min(begin + place.length, lineEnd)};
        if (span.end <= span.begin && begin < lineEnd) {
            uint32_t c;
            span.end = begin + characterAt(mText, begin, lineEnd, &c);
        }
        auto take = [&](const Fix& fix) {
            for (const FixIt& fixit : fix.edits) {
                if (fixit.begin < lineStart || fixit.end > lineEnd || fixit.begin > fixit.end) {
                    continue;
                }
                span.begin = std::min(span.begin, fixit.begin);
                span.end = std::max(span.end, fixit.end);
            }
        };
        for (const Fix& fix : owner.fixes) {
            if (fix.shownWith == shown) take(fix);
        }
        if (shown != kOwnLine) {
            for (const Fix& fix : place.fixes) take(fix);
        }
        return span;
    }

private:
    // A place known only by line and column, in bytes of another encoding:
    // the column's character in the text, and the name that starts there.
    Span approximated(const Diagnostic& diagnostic) const {
        if (diagnostic.at.line == 0) return {0, 0};
        const size_t line = std::min<size_t>(diagnostic.at.line - 1, mLines.lineCount() - 1);
        size_t at = mLines.startOf(line);
        const size_t end = mLines.endOf(line);
        if (line == 0) at += byteOrderMarkLength(byteOrderMarkAt(mText, 0));
        for (unsigned long column = 1; column < diagnostic.at.column && at < end; column++) {
            uint32_t c;
            at += characterAt(mText, at, end, &c);
        }
        // A start tag's place is its '<': the name after it goes with it.
        size_t stop = at < end && mText[at] == '<' ? at + 1 : at;
        while (stop < end && (isalnum(static_cast<unsigned char>(mText[stop])) != 0 ||
                              strchr("_:.-", mText[stop]) != nullptr)) {
            stop++;
        }
        if (stop == at && at < end) {
            uint32_t c;
            stop += characterAt(mText, at, end, &c);
        }
        return {at, stop};
    }

    const std::string& mText;
    const BufferLines& mLines;
    const SourceBuffer& mSource;
    bool mSameBytes;
};

// "change 'a' to 'b'" where every edit of a fix-it writes one text over
// another (a renamed element's start and end tag), else what the note or
// diagnostic that offers it says.
std::string titleOf(const std::string& text, const std::vector<FixIt>& fixits,
                    const std::string& message) {
    const FixIt& first = fixits.front();
    const std::string before = text.substr(first.begin, first.end - first.begin);
    bool alike = std::all_of(fixits.begin(), fixits.end(), [&](const FixIt& fixit) {
        return fixit.text == first.text &&
               text.compare(fixit.begin, fixit.end - fixit.begin, before) == 0;
    });
    if (alike && !before.empty() && !first.text.empty()) {
        return "change '" + escaped(before) + "' to '" + escaped(first.text) + "'";
    }
    if (alike && fixits.size() == 1 && first.text.empty())
        return "remove '" + escaped(before) + "'";
    return "fix: " + message;
}

// safe: what --fix makes; an unsafe fix, or a note's own suggestion, is
// offered too, but not as the one to take.
void addFix(const std::string& text, const std::vector<FixIt>& fixits, bool safe,
            const std::string& message, Finding* finding) {
    if (fixits.empty()) return;
    for (const FixIt& fixit : fixits) {
        if (fixit.begin > fixit.end || fixit.end > text.size()) return;
    }
    FixSet fix;
    fix.title = titleOf(text, fixits, message);
    for (const FixIt& fixit : fixits) fix.edits.push_back({{fixit.begin, fixit.end}, fixit.text});
    fix.safe = safe;
    finding->fixes.push_back(std::move(fix));
}

void addFindings(const std::string& text, const std::vector<Diagnostic>& diagnostics,
                 const Placing& placing, CheckedBuffer* checked) {
    for (const Diagnostic& diagnostic : diagnostics) {
        Finding finding;
        finding.code = flagOf(diagnostic.id);
        if (infoOf(diagnostic.id).level == Level::kWarning) finding.flag = "-W" + finding.code;
        finding.severity = wordsOf(diagnostic.level).lspSeverity;
        finding.level = wordsOf(diagnostic.level).text;
        finding.range = placing.underlined(diagnostic, diagnostic, kOwnLine);
        finding.message = messageOf(diagnostic);
        finding.summary = infoOf(diagnostic.id).summary;
        std::vector<std::string> noteMessages;
        for (size_t i = 0; i < diagnostic.notes.size(); i++) {
            const Diagnostic& note = diagnostic.notes[i];
            noteMessages.push_back(messageOf(note));
            finding.notes.push_back({placing.underlined(note, diagnostic, i), noteMessages.back()});
        }
        if (placing.hasOffsets()) {
            // As --fix takes them: the safe fixes of errors and warnings.
            const bool made = diagnostic.level != Level::kNote;
            for (const Fix& fix : diagnostic.fixes) {
                const bool own = fix.shownWith >= noteMessages.size();
                addFix(text, fix.edits, made && fix.applicability == Applicability::kSafe,
                       own ? finding.message : noteMessages[fix.shownWith], &finding);
            }
            for (size_t i = 0; i < diagnostic.notes.size(); i++) {
                for (const Fix& fix : diagnostic.notes[i].fixes) {
                    addFix(text, fix.edits, false, noteMessages[i], &finding);
                }
            }
        }
        checked->findings.push_back(std::move(finding));
    }
}

void addElements(const Analysis& analysis, CheckedBuffer* checked) {
    for (const JoinedElement& joined : analysis.join.elements) {
        if (!joined.isProfile() || joined.element->at.offset == kNoOffset) continue;
        const ScannedElement& scanned = *joined.element;
        ProfileElement element;
        element.kind = joined.kind == ElementKind::kPackage ? ProfileKind::kPackage
                                                            : ProfileKind::kEvictedPackage;
        element.nameSpan = {scanned.at.offset + 1, scanned.at.offset + 1 + scanned.name.size()};
        element.tag = {scanned.at.offset, element.nameSpan.end};
        element.slot = joined.slot;
        element.isRecord = joined.isRecord();
        for (const ScannedAttribute& scannedAttribute : scanned.attributes) {
            if (!scannedAttribute.hasOffsets() || scannedAttribute.at.offset == kNoOffset) continue;
            ProfileAttribute attribute;
            attribute.name = scannedAttribute.name;
            attribute.value = scannedAttribute.value;
            attribute.nameSpan = {scannedAttribute.at.offset,
                                  scannedAttribute.at.offset + scannedAttribute.name.size()};
            attribute.valueSpan = {scannedAttribute.valueBegin, scannedAttribute.valueEnd};
            element.tag.end = std::max(element.tag.end, scannedAttribute.valueEnd + 1);
            element.attributes.push_back(std::move(attribute));
        }
        checked->elements.push_back(std::move(element));
    }
}

}  // namespace

bool checkBuffer(const std::string& text, const CheckSettings& settings, CheckedBuffer* checked,
                 std::string* error) {
    const DiagnosticOptions& levels = settings.levels().options;
    android::base::Result<CheckedFile> result = vesk::lsp::checked(text, levels, FixMode::kNone);
    if (!result.ok()) {
        *error = result.error().message();
        return false;
    }
    auto file = std::make_unique<CheckedFile>(std::move(result.value()));
    uint32_t unheld = kNoCharacter;
    const std::string declared = file->given().analysis->scan.declaredEncoding;
    const Saved saved = savedAs(declared, text, &unheld);
    checked->findings.clear();
    checked->elements.clear();
    checked->sameBytes = saved == Saved::kAsText;
    BufferLines lines(text);
    if (saved == Saved::kUnknown) {
        // Judging the text's own bytes would judge bytes no one saves.
        const Diagnostic diagnostic = diagnosticAt<DiagId::unknown_saved_bytes>(
                SourceLocation{}, 0, declared,
                unheld == kNoCharacter ? std::string("a byte that is no UTF-8")
                                       : codePointName(unheld));
        Finding finding;
        finding.code = flagOf(diagnostic.id);
        finding.severity = wordsOf(Level::kError).lspSeverity;
        finding.level = wordsOf(Level::kError).text;
        finding.range = declaredEncodingSpan(text);
        finding.message = messageOf(diagnostic);
        finding.summary = infoOf(diagnostic.id).summary;
        checked->findings.push_back(std::move(finding));
        checked->packageSlots = checked->evictionSlots = 0;
        checked->mChecked.reset();
        return true;
    }
    if (saved != Saved::kAsText) {
        result = vesk::lsp::checked(encodedAs(saved, text), levels, FixMode::kNone);
        if (!result.ok()) {
            *error = result.error().message();
            return false;
        }
        file = std::make_unique<CheckedFile>(std::move(result.value()));
    }
    const LoadedFile& loaded = file->given();
    Placing placing(text, lines, loaded.source(), checked->sameBytes);
    addFindings(text, loaded.diagnostics(), placing, checked);
    if (placing.hasOffsets()) addElements(*loaded.analysis, checked);
    checked->packageSlots = loaded.registry->mPackageProfiles.size();
    checked->evictionSlots = loaded.registry->mEvictedPackageProfiles.size();
    checked->mChecked = std::move(file);
    return true;
}

bool fixAll(const std::string& text, const CheckSettings& settings, std::vector<TextEdit>* edits,
            std::string* error) {
    // The levels count: --fix -Wno-size-list leaves the size lists.
    android::base::Result<CheckedFile> result =
            vesk::lsp::checked(text, settings.levels().options, FixMode::kSafe);
    if (!result.ok()) {
        *error = result.error().message();
        return false;
    }
    edits->clear();
    if (!result->fix().fixable) return true;
    for (const FixIt& fixit : result->fix().edits) {
        edits->push_back({{fixit.begin, fixit.end}, fixit.text});
    }
    return true;
}

std::string escapedText(const std::string& text) {
    return escaped(text);
}

}  // namespace lsp
}  // namespace vesk
