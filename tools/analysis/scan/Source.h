// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// A profile file's bytes as every consumer reads them: the one index of its
// lines, and places as the line and columns an editor shows for an offset.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace vesk {

constexpr size_t kNoOffset = static_cast<size_t>(-1);

// Lines and columns from 1; columns count characters, a tab one, and line 1
// does not count a byte-order mark. offset and byteColumn are known where
// the file's bytes can be read a character at a time (UTF-8, ASCII,
// ISO-8859-1); elsewhere offset is kNoOffset and byteColumn is column.
struct SourceLocation {
    unsigned long line = 0;
    unsigned long column = 0;
    unsigned long byteColumn = 0;
    size_t offset = kNoOffset;
};

// What ends a line: CR LF, CR and LF, as XML reads them and every place
// of a diagnostic counts them; or LF alone, as diff and patch count lines.
enum class LineBreaks { kXml, kNewline };

// Where each line of a text starts, kept up as the text grows chunk by
// chunk.
class LineIndex {
public:
    explicit LineIndex(LineBreaks breaks = LineBreaks::kXml) : mBreaks(breaks) {}

    // bytes is the whole text so far; the part not yet seen is indexed.
    void extend(const std::string& bytes);
    // The offset where line number line (from 1) starts; the text's size
    // past the last line.
    size_t startOfLine(unsigned long line, size_t textSize) const;
    unsigned long lineOf(size_t offset) const;  // from 1
    unsigned long lineCount() const { return static_cast<unsigned long>(mStarts.size()); }

private:
    friend class SourceBuffer;
    LineBreaks mBreaks;
    std::vector<size_t> mStarts{0};
    size_t mSeen = 0;
    // The last place located: places come mostly in file order, so the
    // characters of a long line are counted once, not once for each place
    // on it.
    mutable size_t mLastLineStart = 0;
    mutable size_t mLastOffset = 0;
    mutable unsigned long mLastCharacters = 0;
};

// Where the line that offset stands in ends: at its line break, or at the
// end of bytes. For every holder of a text's lines, SourceBuffer's and the
// language server's alike.
size_t lineEndIn(const std::string& bytes, size_t offset);

// How a file's bytes make characters: as UTF-8 (ASCII included), one byte
// one code point (ISO-8859-1), or in a way no place is counted in here
// (UTF-16, an encoding the library cannot read), where Expat's places stand.
enum class TextEncoding { kUtf8, kLatin1, kOther };

// The bytes of one file with the one index of their lines. Every place a
// diagnostic, a source line, a fix, a diff or a SARIF region names is
// counted here, and so is the byte-order mark.
class SourceBuffer {
public:
    SourceBuffer() = default;
    // A whole text at once, indexed; readable says whether it reads as UTF-8.
    explicit SourceBuffer(std::string bytes, TextEncoding encoding = TextEncoding::kUtf8);

    void append(const char* data, size_t size);

    const std::string& bytes() const { return mBytes; }
    const LineIndex& lines() const { return mLines; }
    size_t size() const { return mBytes.size(); }

    TextEncoding encoding() const { return mEncoding; }
    void setEncoding(TextEncoding encoding) { mEncoding = encoding; }
    // The bytes read as UTF-8 (ASCII included), so that edits of them are
    // edits of text.
    bool readable() const { return mEncoding == TextEncoding::kUtf8; }
    // The bytes read a character at a time, so offsets in them give places
    // and the lines can be shown.
    bool placeable() const { return mEncoding != TextEncoding::kOther; }
    // An offset that lies within UTF-8 text.
    bool holds(size_t offset) const {
        return readable() && offset != kNoOffset && offset <= mBytes.size();
    }
    // An offset that lies within text whose lines can be shown.
    bool shows(size_t offset) const {
        return placeable() && offset != kNoOffset && offset <= mBytes.size();
    }
    // The character at bytes()[i], in the text's encoding: its length in
    // bytes (0 only at end) and its code point in *codePoint, kNotACharacter
    // for a byte that is none (see decodeUtf8).
    size_t characterAt(size_t i, size_t end, uint32_t* codePoint) const;
    // Whether bytes()[i] starts a character (rather than continuing one).
    bool startsCharacter(size_t i) const;

    SourceLocation locate(size_t offset) const;
    // The place Expat gives (its line, and its column from 0), where the
    // bytes are not counted here: Expat counts a byte-order mark on line 1
    // as a character of its own, so it is taken off here.
    SourceLocation fromExpat(unsigned long line, unsigned long expatColumn) const;
    // Where the line of offset starts (on line 1, past a byte-order mark),
    // and where it ends (at its line break, or at the end of the text).
    size_t lineStart(size_t offset) const;
    size_t lineEnd(size_t offset) const;
    // The bytes of the byte-order mark the text starts with, 0 for none.
    size_t byteOrderMarkSize() const;

private:
    std::string mBytes;
    LineIndex mLines;
    TextEncoding mEncoding = TextEncoding::kUtf8;
};

}  // namespace vesk
