// Places in a profile file: a byte offset as the line and columns an editor
// shows for it.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

namespace vesk {

constexpr size_t kNoOffset = static_cast<size_t>(-1);

// Lines and columns from 1; columns count characters, a tab one, and line 1
// does not count a byte-order mark. offset and byteColumn are known where
// the file's bytes read as UTF-8 (ASCII included); elsewhere offset is
// kNoOffset and byteColumn is column.
struct SourceLocation {
    unsigned long line = 0;
    unsigned long column = 0;
    unsigned long byteColumn = 0;
    size_t offset = kNoOffset;
};

// Where each line of a text starts, kept up as the text grows chunk by
// chunk. CR LF, CR and LF each end a line, as XML reads them.
class LineIndex {
public:
    // bytes is the whole text so far; the part not yet seen is indexed.
    void extend(const std::string& bytes);
    SourceLocation locate(const std::string& bytes, size_t offset) const;
    // The offset where the line of offset starts (on line 1, past a
    // byte-order mark), and where it ends (at its line break, or at the end
    // of the text).
    size_t lineStart(const std::string& bytes, size_t offset) const;
    size_t lineEnd(const std::string& bytes, size_t offset) const;
    // How many lines the text so far holds; where line (from 1) starts, a
    // byte-order mark counted as bytes of line 1; the line (from 1) that
    // holds offset. For a reader that turns places of its own into offsets.
    size_t lineCount() const { return mStarts.size(); }
    size_t startOfLine(size_t line) const { return mStarts[line - 1]; }
    size_t lineOf(size_t offset) const;

private:
    std::vector<size_t> mStarts{0};
    size_t mSeen = 0;
    // The last place located: places come mostly in file order, so the
    // characters of a long line are counted once, not once for each place
    // on it.
    mutable size_t mLastLineStart = 0;
    mutable size_t mLastOffset = 0;
    mutable unsigned long mLastCharacters = 0;
};

}  // namespace vesk
