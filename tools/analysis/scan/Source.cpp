#include "scan/Source.h"

#include <algorithm>

namespace vesk {

namespace {

bool startsWithByteOrderMark(const std::string& bytes) {
    return bytes.compare(0, 3, "\xef\xbb\xbf") == 0;
}

}  // namespace

void LineIndex::extend(const std::string& bytes) {
    for (; mSeen < bytes.size(); mSeen++) {
        char c = bytes[mSeen];
        if (c == '\n' && mSeen > 0 && bytes[mSeen - 1] == '\r') {
            mStarts.back() = mSeen + 1;  // CR LF ends one line, not two
        } else if (c == '\n' || c == '\r') {
            mStarts.push_back(mSeen + 1);
        }
    }
}

size_t LineIndex::lineStart(const std::string& bytes, size_t offset) const {
    size_t start = *(std::upper_bound(mStarts.begin(), mStarts.end(), offset) - 1);
    return start == 0 && startsWithByteOrderMark(bytes) && offset >= 3 ? 3 : start;
}

size_t LineIndex::lineOf(size_t offset) const {
    return static_cast<size_t>(std::upper_bound(mStarts.begin(), mStarts.end(), offset) -
                               mStarts.begin());
}

size_t LineIndex::lineEnd(const std::string& bytes, size_t offset) const {
    size_t end = offset;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') end++;
    return end;
}

SourceLocation LineIndex::locate(const std::string& bytes, size_t offset) const {
    auto after = std::upper_bound(mStarts.begin(), mStarts.end(), offset);
    size_t start = *(after - 1);
    SourceLocation at;
    at.line = static_cast<unsigned long>(after - mStarts.begin());
    at.offset = offset;
    if (at.line == 1 && startsWithByteOrderMark(bytes) && offset >= 3) start = 3;
    size_t end = std::min(offset, bytes.size());
    unsigned long characters = 0;
    size_t from = start;
    if (mLastLineStart == start && mLastOffset >= start && mLastOffset <= end) {
        from = mLastOffset;
        characters = mLastCharacters;
    }
    for (size_t i = from; i < end; i++) {
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) characters++;
    }
    mLastLineStart = start;
    mLastOffset = end;
    mLastCharacters = characters;
    at.column = characters + 1;
    at.byteColumn = static_cast<unsigned long>(offset - start) + 1;
    return at;
}

}  // namespace vesk
