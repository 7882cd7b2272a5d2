// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Every call of the language server into the analysis and the checker's
// loading, fixing and options stands here; a diagnostic's range is taken
// from the engine in CheckedBuffer::rangeOf alone.
#include "Checking.h"

#include <string.h>
#include <strings.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "ProfileFormat.h"
#include "SavedBytes.h"
#include "check/Check.h"
#include "check/Levels.h"
#include "check/Ranges.h"
#include "names/Characters.h"
#include "names/Escape.h"
#include "names/Utf8.h"
#include "rules/Analysis.h"
#include "rules/Diagnostic.h"
#include "rules/Lookups.h"
#include "scan/Source.h"

namespace vesk {
namespace lsp {

namespace format = android::profile_format;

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

// Keeps a reference to text, not a copy, and indexes it once here: text must outlive this object
// and stay unchanged, or the line starts no longer fit it.
BufferLines::BufferLines(const std::string& text)
    : mText(text), mIndex(std::make_unique<LineIndex>()) {
    mIndex->extend(text);
}

BufferLines::~BufferLines() = default;

size_t BufferLines::lineCount() const {
    return mIndex->lineCount();
}

size_t BufferLines::lineOf(size_t offset) const {
    // The index counts lines from 1 and the protocol from 0, so one is taken off here and added
    // back in startOf.
    return mIndex->lineOf(offset) - 1;
}

size_t BufferLines::startOf(size_t line) const {
    return mIndex->startOfLine(std::min(line, lineCount() - 1) + 1, mText.size());
}

size_t BufferLines::endOf(size_t line) const {
    return lineEndIn(mText, startOf(line));
}

size_t characterAt(const std::string& text, size_t i, size_t end, uint32_t* codePoint) {
    size_t length = decodeUtf8(text, i, end, codePoint);
    // The decoder has its own mark for an ill-formed byte. It is turned into the header's
    // kNoCharacter here, so callers of this function need no header of the checker's.
    if (*codePoint == kNotACharacter) *codePoint = kNoCharacter;
    return length;
}

// The words are kept beside the options they gave because apply parses the whole list again each
// time; options always matches words.
struct CheckSettings::Levels {
    std::vector<std::string> words;
    DiagnosticOptions options;
};

CheckSettings::CheckSettings() : mLevels(std::make_unique<Levels>()) {}
CheckSettings::~CheckSettings() = default;
// Copies the levels themselves, so changing one copy leaves the other alone. Since the copy
// operations are declared, no move is generated, and mLevels is never left null by one.
CheckSettings::CheckSettings(const CheckSettings& other)
    : mLevels(std::make_unique<Levels>(*other.mLevels)) {}
CheckSettings& CheckSettings::operator=(const CheckSettings& other) {
    *mLevels = *other.mLevels;
    return *this;
}

namespace {

// Words that do not set levels, and levels the words do not give, are the
// server's to tell, once and to the client.
bool parsedWords(const std::vector<std::string>& words, DiagnosticOptions* options,
                 std::string* why = nullptr) {
    DiagnosticOptions levels;
    for (const std::string& word : words) {
        android::base::Result<void> applied = applyLevelWord(word, &levels);
        if (applied.ok()) continue;
        if (why != nullptr) *why = applied.error().message();
        return false;
    }
    *options = levels;
    return true;
}

}  // namespace

android::base::Result<void> CheckSettings::apply(const std::vector<std::string>& words) {
    DiagnosticOptions options;
    std::string why;
    for (const std::string& word : words) {
        if (!parsedWords({word}, &options, &why)) return android::base::Error() << why;
    }
    std::vector<std::string> all = mLevels->words;
    all.insert(all.end(), words.begin(), words.end());
    if (!parsedWords(all, &options, &why)) return android::base::Error() << why;
    mLevels->words = std::move(all);
    mLevels->options = options;
    return {};
}

const ProfileAttribute* ProfileElement::attribute(const char* name) const {
    // A plain search in document order: of two attributes with the same name, the first is given.
    for (const ProfileAttribute& attribute : attributes) {
        if (attribute.name == name) return &attribute;
    }
    return nullptr;
}

CheckedBuffer::CheckedBuffer() = default;
CheckedBuffer::~CheckedBuffer() = default;

size_t CheckedBuffer::lookup(const std::string& name, bool evicted) const {
    // With no registry to ask, the answer is the count of slots, which callers already read as no
    // slot found.
    if (mChecked == nullptr || mChecked->given().registry == nullptr)
        return evicted ? evictionSlots : packageSlots;
    return answeringSlot(*mChecked->given().registry, name, evicted);
}

// Places in bytes that are the text's own, after the lead bytes the editor
// writes before it.
class Placing {
public:
    Placing(const std::string& text, const BufferLines& lines, const SourceBuffer& source,
            bool sameBytes, size_t lead)
        : mText(text), mLines(lines), mSource(source), mSameBytes(sameBytes), mLead(lead) {}

    bool hasOffsets() const { return mSameBytes && mSource.readable(); }
    const std::string& text() const { return mText; }
    size_t lead() const { return mLead; }

    // What the editor underlines: the fault as the engine places it for
    // every form, SARIF's region included. shown is the diagnostic's own
    // line (kOwnLine) or the index of its note.
    Span underlined(const Diagnostic& diagnostic, size_t shown) const {
        std::optional<DiagnosticRanges> ranges;
        if (hasOffsets()) ranges = rangesOf(diagnostic, shown, mSource);
        if (!ranges.has_value()) {
            return approximated(shown == kOwnLine ? diagnostic : diagnostic.notes[shown]);
        }
        return {inText(ranges->primary.begin), inText(ranges->primary.end)};
    }

    size_t inText(size_t offset) const { return offset < mLead ? 0 : offset - mLead; }

private:
    // A place known only by line and column, in bytes of another encoding:
    // the column's character in the text, and the name that starts there.
    Span approximated(const Diagnostic& diagnostic) const {
        if (diagnostic.at.line == 0) return {0, 0};
        const size_t line = std::min<size_t>(diagnostic.at.line - 1, mLines.lineCount() - 1);
        size_t at = mLines.startOf(line);
        const size_t end = mLines.endOf(line);
        if (line == 0) at += byteOrderMarkLength(byteOrderMarkAt(mText, 0));
        // Columns count characters while the span needs bytes, hence the walk one character at a
        // time. Column 1 takes no step, and a column past the end stops at the line's end.
        for (unsigned long column = 1; column < diagnostic.at.column && at < end; column++) {
            uint32_t c;
            at += characterAt(mText, at, end, &c);
        }
        // A start tag's place is its '<': the name after it goes with it.
        size_t stop = at < end && mText[at] == '<' ? at + 1 : at;
        // Takes the name as far as it goes. For <Package with its '<' at byte 4, stop starts at 5
        // and ends at 12, giving [4, 12).
        while (stop < end && (isalnum(static_cast<unsigned char>(mText[stop])) != 0 ||
                              strchr("_:.-", mText[stop]) != nullptr)) {
            stop++;
        }
        // No name starts here, so one character is marked instead of an empty range.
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
    size_t mLead;
};

namespace {

// fixits as edits of text, which the lead bytes come before: none where one
// would edit those, which the text does not hold.
bool shiftedIntoText(const std::vector<FixIt>& fixits, size_t lead, std::vector<FixIt>* shifted) {
    for (const FixIt& fixit : fixits) {
        if (fixit.begin < lead) return false;
        shifted->push_back({fixit.begin - lead, fixit.end - lead, fixit.text});
    }
    return true;
}

// preferred: what --fix makes; an unsafe fix, or a note's own suggestion,
// is offered too, but not as the one to take. Its title is what every form
// calls the edits.
void addFix(const std::string& text, size_t lead, const std::vector<FixIt>& given, bool preferred,
            std::vector<QuickFix>* fixes) {
    std::vector<FixIt> fixits;
    if (given.empty() || !shiftedIntoText(given, lead, &fixits)) return;
    for (const FixIt& fixit : fixits) {
        if (fixit.begin > fixit.end || fixit.end > text.size()) return;
    }
    QuickFix fix;
    fix.title = describedEdits(fixits, text);
    for (const FixIt& fixit : fixits) fix.edits.push_back({{fixit.begin, fixit.end}, fixit.text});
    fix.preferred = preferred;
    fixes->push_back(std::move(fix));
}

// The elements as the analysis of the lead bytes and the text found them,
// placed in the text: the lead holds no element.
void addElements(const Analysis& analysis, size_t lead, CheckedBuffer* checked) {
    for (const JoinedElement& joined : analysis.join.elements) {
        if (!joined.isProfile() || joined.element->at.offset == kNoOffset ||
            joined.element->at.offset < lead) {
            continue;
        }
        const ScannedElement& scanned = *joined.element;
        const size_t at = scanned.at.offset - lead;
        ProfileElement element;
        element.kind = joined.kind == ElementKind::kPackage ? ProfileKind::kPackage
                                                            : ProfileKind::kEvictedPackage;
        element.nameSpan = {at + 1, at + 1 + scanned.name.size()};
        element.tag = {at, element.nameSpan.end};
        element.slot = joined.slot;
        element.isRecord = joined.isRecord();
        for (const ScannedAttribute& scannedAttribute : scanned.attributes) {
            if (!scannedAttribute.hasOffsets() || scannedAttribute.at.offset == kNoOffset) continue;
            ProfileAttribute attribute;
            attribute.name = scannedAttribute.name;
            attribute.value = scannedAttribute.value;
            attribute.nameSpan = {scannedAttribute.at.offset - lead,
                                  scannedAttribute.at.offset - lead + scannedAttribute.name.size()};
            attribute.valueSpan = {scannedAttribute.valueBegin - lead,
                                   scannedAttribute.valueEnd - lead};
            element.tag.end = std::max(element.tag.end, attribute.valueSpan.end + 1);
            element.attributes.push_back(std::move(attribute));
        }
        checked->elements.push_back(std::move(element));
    }
}

}  // namespace

// The one place the server takes a diagnostic's range from the engine.
Span CheckedBuffer::rangeOf(const Diagnostic& diagnostic, size_t note) const {
    if (!mUnsaved.empty()) return mDeclaration;
    return mPlacing->underlined(diagnostic, note == kNoNote ? kOwnLine : note);
}

std::vector<QuickFix> CheckedBuffer::fixesOf(const Diagnostic& diagnostic) const {
    std::vector<QuickFix> fixes;
    if (mPlacing == nullptr || !mPlacing->hasOffsets()) return fixes;
    const std::string& text = mPlacing->text();
    // As --fix takes them: the safe ones; the engine makes a note's own
    // display-only.
    const size_t lead = mPlacing->lead();
    for (const Fix& fix : diagnostic.fixes) {
        addFix(text, lead, fix.edits, fix.applies(Applicability::kSafe), &fixes);
    }
    for (const Diagnostic& note : diagnostic.notes) {
        for (const Fix& fix : note.fixes) {
            addFix(text, lead, fix.edits, fix.applies(Applicability::kSafe), &fixes);
        }
    }
    return fixes;
}

android::base::Result<void> checkBuffer(const std::string& text, const BufferLines& lines,
                                        OnDisk disk, const CheckSettings& settings,
                                        CheckedBuffer* checked) {
    const DiagnosticOptions& levels = settings.levels().options;
    android::base::Result<CheckedFile> result = vesk::lsp::checked(text, levels, FixMode::kNone);
    if (!result.ok()) return result.error();
    auto file = std::make_unique<CheckedFile>(std::move(result.value()));
    uint32_t unheld = kNoCharacter;
    const std::string declared = file->given().analysis->scan.declaredEncoding;
    const Saved saved = savedAs(declared, text, disk, &unheld);
    checked->mDiagnostics.clear();
    checked->mUnsaved.clear();
    checked->mPlacing.reset();
    checked->elements.clear();
    checked->sameBytes = saved == Saved::kAsText;
    if (saved == Saved::kUnknown) {
        // Judging the text's own bytes would judge bytes no one saves.
        Diagnostic diagnostic = diagnosticAt<DiagId::unknown_saved_bytes>(
                SourceLocation{}, 0, declared,
                unheld == kNoCharacter ? std::string("a byte that is no UTF-8")
                                       : codePointName(unheld));
        diagnostic.level = Level::kError;
        checked->mUnsaved.push_back(std::move(diagnostic));
        checked->mDiagnostics.push_back(&checked->mUnsaved.back());
        checked->mDeclaration = declaredEncodingSpan(text);
        checked->packageSlots = checked->evictionSlots = 0;
        checked->mChecked.reset();
        return {};
    }
    const std::string lead = saved == Saved::kAsText ? writtenBefore(text, disk) : "";
    if (saved != Saved::kAsText || !lead.empty()) {
        result = vesk::lsp::checked(lead.empty() ? encodedAs(saved, text) : lead + text, levels,
                                    FixMode::kNone);
        if (!result.ok()) return result.error();
        file = std::make_unique<CheckedFile>(std::move(result.value()));
    }
    const LoadedFile& loaded = file->given();
    checked->mPlacing = std::make_unique<Placing>(text, lines, loaded.source(), checked->sameBytes,
                                                  lead.size());
    // The engine has dropped what is ignored.
    for (const Diagnostic& diagnostic : loaded.diagnostics()) {
        checked->mDiagnostics.push_back(&diagnostic);
    }
    if (checked->mPlacing->hasOffsets()) addElements(*loaded.analysis, lead.size(), checked);
    checked->packageSlots = loaded.registry->mPackageProfiles.size();
    checked->evictionSlots = loaded.registry->mEvictedPackageProfiles.size();
    checked->mChecked = std::move(file);
    return {};
}

android::base::Result<std::vector<TextEdit>> fixAll(const std::string& text, OnDisk disk,
                                                    const CheckSettings& settings) {
    const std::string lead = writtenBefore(text, disk);
    // The levels count: --fix -Wno-size-list leaves the size lists.
    android::base::Result<CheckedFile> result =
            vesk::lsp::checked(lead + text, settings.levels().options, FixMode::kSafe);
    if (!result.ok()) return result.error();
    std::vector<TextEdit> edits;
    std::vector<FixIt> fixits;
    if (!result->fix().fixable || !shiftedIntoText(result->fix().edits, lead.size(), &fixits))
        return edits;
    for (const FixIt& fixit : fixits) {
        edits.push_back({{fixit.begin, fixit.end}, fixit.text});
    }
    return edits;
}

std::string whyNoPackageName(const std::string& name) {
    if (name.empty()) return "a package name is not empty";
    if (name.size() > format::kStoredNameBytes) {
        return "a package name is at most " + std::to_string(format::kStoredNameBytes) +
               " bytes, as a record keeps it";
    }
    for (uint32_t point : codePoints(name)) {
        if (isPackageNameCharacter(point)) continue;
        return "a package name holds only ASCII letters, digits, '_' and '.', not " +
               codePointName(point);
    }
    return "";
}

std::string escapedText(const std::string& text) {
    return escaped(text);
}

}  // namespace lsp
}  // namespace vesk
