// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The language server's one way into the checker: every call it makes into
// the analysis and the checker's loading stands in Checking.cpp, and gives
// back plain places in the editor's buffer. The rest of the server knows
// the format (ProfileFormat.h), the engine's diagnostics as they are
// (rules/Diagnostic.h) and this file, nothing else.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include <android-base/result.h>

namespace vesk {

class CheckedFile;
class LineIndex;
struct Diagnostic;

namespace lsp {

// Bytes [begin, end) of the buffer's text, as UTF-8.
struct Span {
    size_t begin = 0;
    size_t end = 0;
};

// Lines of the buffer's text, as the analysis counts them: CR LF, CR and
// LF each end one. Lines count from 0 here, as the protocol counts them.
class BufferLines {
public:
    explicit BufferLines(const std::string& text);
    ~BufferLines();
    BufferLines(const BufferLines&) = delete;
    BufferLines& operator=(const BufferLines&) = delete;

    size_t lineCount() const;
    size_t lineOf(size_t offset) const;
    // Where a line starts (a byte-order mark is a character of line 0), and
    // where its text ends, before its line break.
    size_t startOf(size_t line) const;
    size_t endOf(size_t line) const;

private:
    const std::string& mText;
    std::unique_ptr<LineIndex> mIndex;
};

// The length of the UTF-8 character at text[i] (never past end) and its code
// point; an ill-formed byte counts as a character of one byte, kNoCharacter.
constexpr uint32_t kNoCharacter = 0xffffffff;
size_t characterAt(const std::string& text, size_t i, size_t end, uint32_t* codePoint);

// The -W words, --strict and -Werror, as the command line takes them.
class CheckSettings {
public:
    CheckSettings();
    ~CheckSettings();
    CheckSettings(const CheckSettings& other);
    CheckSettings& operator=(const CheckSettings& other);
    // Applies words in order, the last word on one warning holding. Fails
    // at the first word that is none of these, with why (as the command
    // line's -W options are refused); the settings are then as before.
    android::base::Result<void> apply(const std::vector<std::string>& words);

    struct Levels;
    const Levels& levels() const { return *mLevels; }

private:
    std::unique_ptr<Levels> mLevels;
};

// How the document's file is stored where the editor read it from, by its
// first bytes: an editor saves the text back as it read it, whatever the
// text declares. Unknown where there is no such file. kMarkedTwice: eight
// bits that start with two UTF-8 byte-order marks, of which an editor
// takes the first off as the file's own and writes it back on saving.
enum class OnDisk { kUnknown, kEightBit, kMarkedTwice, kUtf16 };

struct TextEdit {
    Span span;
    std::string text;
};

// A fix of a diagnostic as an editor makes it: edits that stand or fall
// together, what they do, and whether --fix makes them (a safe fix of an
// error or a warning); an unsafe fix, or a note's own suggestion, is
// offered, but not as the one to take.
struct QuickFix {
    std::string title;
    std::vector<TextEdit> edits;
    bool preferred = false;
};

enum class ProfileKind { kPackage, kEvictedPackage };

struct ProfileAttribute {
    std::string name;
    std::string value;  // as the library is handed it
    Span nameSpan;
    Span valueSpan;  // inside the quotes
};

struct ProfileElement {
    ProfileKind kind = ProfileKind::kPackage;
    Span nameSpan;  // the element's name in its start tag
    Span tag;       // from its '<' to the end of its last attribute
    size_t slot = 0;
    bool isRecord = false;  // false: the library rejected it
    std::vector<ProfileAttribute> attributes;

    const ProfileAttribute* attribute(const char* name) const;
};

class Placing;

// The buffer as the checker sees it: the engine's diagnostics with their
// levels, the profile elements with their slots, and lookups in the
// registry built from it.
class CheckedBuffer {
public:
    CheckedBuffer();
    ~CheckedBuffer();
    CheckedBuffer(const CheckedBuffer&) = delete;
    CheckedBuffer& operator=(const CheckedBuffer&) = delete;

    // The engine's diagnostics as it gives them, in document order (it
    // has left out those turned off).
    const std::vector<const Diagnostic*>& diagnostics() const { return mDiagnostics; }
    // Where one stands in the buffer, or its note of index note: the range
    // the engine gives it.
    Span rangeOf(const Diagnostic& diagnostic, size_t note = kNoNote) const;
    // Its fixes, and its notes', as edits of the buffer: none where the
    // bytes checked are not its text.
    std::vector<QuickFix> fixesOf(const Diagnostic& diagnostic) const;
    static constexpr size_t kNoNote = static_cast<size_t>(-1);

    std::vector<ProfileElement> elements;  // Package and EvictedPackage, in document order
    size_t packageSlots = 0;
    size_t evictionSlots = 0;
    // The places above are the buffer's own: the bytes checked are its
    // text, after what the editor writes before it (writtenBefore). False
    // where the file declares another encoding, so that the bytes checked
    // are the text written in it: then only diagnostics have places, fixes
    // are not offered, and fixAll does nothing.
    bool sameBytes = true;

    // The slot a lookup of name answers from (getPackageProfiles, or
    // getEvictedPackageProfiles when evicted), or that vector's size.
    size_t lookup(const std::string& name, bool evicted) const;

private:
    friend android::base::Result<void> checkBuffer(const std::string&, const BufferLines&, OnDisk,
                                                   const CheckSettings&, CheckedBuffer*);
    std::unique_ptr<CheckedFile> mChecked;
    std::unique_ptr<Placing> mPlacing;
    std::vector<const Diagnostic*> mDiagnostics;
    // Where nobody knows the bytes saved: the one diagnostic at the
    // declaration, in place of the engine's.
    std::vector<Diagnostic> mUnsaved;
    Span mDeclaration;
};

// Checks text as the bytes that saving it would write: its own UTF-8, or,
// where it declares an encoding the library reads, the text in that
// encoding, or UTF-16 where the file is stored so; where that cannot hold
// the text, one diagnostic at the declaration. Fails, with the reason, when
// it cannot be loaded at all. lines: the text's, as the document indexed
// them.
android::base::Result<void> checkBuffer(const std::string& text, const BufferLines& lines,
                                        OnDisk disk, const CheckSettings& settings,
                                        CheckedBuffer* checked);

// The edits --fix with settings would make of text saved from a file
// stored as disk, round after round, as one set on text in its order (none
// when nothing is fixed). Fails, with the reason, when it cannot be loaded.
android::base::Result<std::vector<TextEdit>> fixAll(const std::string& text, OnDisk disk,
                                                    const CheckSettings& settings);

// Why name can be no package's name (the checker's error that a file
// naming a package so would get), or "" where it can.
std::string whyNoPackageName(const std::string& name);

// text made safe to show on one line: controls, backslashes and characters
// that show as nothing escaped, as the checker's messages escape them.
std::string escapedText(const std::string& text);

}  // namespace lsp
}  // namespace vesk
