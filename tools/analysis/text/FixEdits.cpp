// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "text/FixEdits.h"

#include <android-base/file.h>
#include <android-base/scopeguard.h>
#include <android-base/stringprintf.h>
#include <android-base/unique_fd.h>
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "SystemError.h"
#include "names/Escape.h"
#include "text/DiagnosticText.h"

using android::base::StringPrintf;

namespace vesk {

namespace {

// The file's lines as diff counts them, each with its '\n' where it has one.
struct Lines {
    explicit Lines(const std::string& bytes) : bytes(bytes), index(LineBreaks::kNewline) {
        index.extend(bytes);
        lines = index.lineCount();
        // The empty "line" after a final '\n' is none to diff.
        if (index.startOfLine(lines, bytes.size()) == bytes.size()) lines--;
    }
    size_t count() const { return lines; }
    size_t startOf(size_t line) const {
        return line < count()
                       ? index.startOfLine(static_cast<unsigned long>(line + 1), bytes.size())
                       : bytes.size();
    }
    // The line that holds offset; count() for the end of a file whose last
    // line is ended.
    size_t lineOf(size_t offset) const {
        if (offset >= bytes.size()) {
            bool ended = bytes.empty() || bytes.back() == '\n';
            return ended ? count() : count() - 1;
        }
        return index.lineOf(offset) - 1;
    }
    std::string text(size_t first, size_t last) const {
        return bytes.substr(startOf(first), startOf(last) - startOf(first));
    }

    const std::string& bytes;
    LineIndex index;
    size_t lines;
};

bool ended(const std::string& line) {
    return !line.empty() && line.back() == '\n';
}

// Whole lines [first, last) of the file and what the edits make of them.
struct Change {
    size_t first;
    size_t last;
    std::vector<std::string> after;
};

std::vector<std::string> splitLines(const std::string& text) {
    const Lines lines(text);
    std::vector<std::string> split;
    for (size_t line = 0; line < lines.count(); line++) split.push_back(lines.text(line, line + 1));
    return split;
}

// The edits grouped into changes of whole lines, none sharing a line.
std::vector<Change> changesOf(const Lines& lines, const std::vector<FixIt>& edits) {
    std::vector<Change> changes;
    size_t next = 0;
    while (next < edits.size()) {
        size_t first = lines.lineOf(edits[next].begin);
        size_t last = std::min(lines.count(), first + 1);
        size_t end = next;
        std::string after;
        for (;;) {
            // Every edit that starts on the lines taken, and one at the very
            // end of the file, belongs to them.
            while (end < edits.size() &&
                   (edits[end].begin < lines.startOf(last) ||
                    (last == lines.count() && edits[end].begin == lines.bytes.size()))) {
                const FixIt& edit = edits[end++];
                size_t lastByte = edit.end > edit.begin ? edit.end - 1 : edit.begin;
                last = std::max(last, std::min(lines.count(), lines.lineOf(lastByte) + 1));
            }
            after = lines.text(first, last);
            size_t base = lines.startOf(first);
            for (size_t i = end; i-- > next;) {
                after.replace(edits[i].begin - base, edits[i].end - edits[i].begin, edits[i].text);
            }
            // An edit that took a line's '\n' joins the next line to it.
            if (after.empty() || ended(after) || last == lines.count()) break;
            last++;
        }
        if (after != lines.text(first, last)) {
            // Changed lines that follow changed lines are one block, all
            // taken then all added, as diff shows them.
            std::vector<std::string> added = splitLines(after);
            if (!changes.empty() && changes.back().last == first) {
                changes.back().last = last;
                changes.back().after.insert(changes.back().after.end(), added.begin(), added.end());
            } else {
                changes.push_back({first, last, std::move(added)});
            }
        }
        next = std::max(end, next + 1);
    }
    return changes;
}

void appendLine(char sign, const std::string& line, std::string* out) {
    *out += sign;
    *out += line;
    if (!ended(line)) *out += "\n\\ No newline at end of file\n";
}

// A hunk's range as diff writes it: "3,7"; "3" for one line; "2,0" for none,
// naming the line before it.
std::string range(size_t start, size_t count) {
    if (count == 1) return std::to_string(start + 1);
    size_t shown = count == 0 ? start : start + 1;
    return std::to_string(shown) + "," + std::to_string(count);
}

// A name as git writes it in a diff header: quoted, with C escapes, when it
// holds a blank, a quote, a backslash, a control or a non-ASCII byte.
std::string headerName(const std::string& prefix, const std::string& name) {
    std::string path = prefix + name;
    bool plain = std::all_of(path.begin(), path.end(), [](char c) {
        unsigned char u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7f && c != '"' && c != '\\';
    });
    if (plain) return path;
    return "\"" + octalEscaped(path) + "\"";
}

constexpr size_t kContext = 3;

// edits less any out of bytes or out of file order, as a caller might pass
// them; collectFixIts never gives such.
std::vector<FixIt> orderedEdits(const std::string& bytes, const std::vector<FixIt>& edits) {
    std::vector<FixIt> ordered;
    for (const FixIt& edit : edits) {
        if (edit.begin > edit.end || edit.end > bytes.size()) continue;
        if (!ordered.empty() &&
            (edit.begin < ordered.back().end || conflict(edit, ordered.back()))) {
            continue;
        }
        ordered.push_back(edit);
    }
    return ordered;
}

}  // namespace

std::vector<std::string> fixNotices(const std::string& file, const FixOutcome& outcome) {
    std::vector<std::string> notices;
    if (!outcome.settled) {
        notices.push_back(std::string(wordsOf(Level::kWarning).text) + ": " +
                          textOf<TextId::fixes_unsettled>(file, outcome.rounds));
    }
    if (outcome.unsafeLeft > 0) {
        notices.push_back(textOf<TextId::unsafe_fixes_left>(file, outcome.unsafeLeft));
    }
    return notices;
}

std::string unifiedDiff(const std::string& name,  // NOLINT(bugprone-easily-swappable-parameters)
                        const std::string& bytes, const std::vector<FixIt>& edits) {
    Lines lines(bytes);
    std::vector<Change> changes = changesOf(lines, orderedEdits(bytes, edits));
    if (changes.empty()) return "";
    std::string out = "--- " + headerName("a/", name) + "\n+++ " + headerName("b/", name) + "\n";
    long shift = 0;  // lines the hunks so far added, less those they took
    for (size_t first = 0; first < changes.size();) {
        // Changes closer than twice the context share a hunk, as diff's do.
        size_t last = first + 1;
        while (last < changes.size() &&
               changes[last].first - changes[last - 1].last <= 2 * kContext) {
            last++;
        }
        size_t from = changes[first].first > kContext ? changes[first].first - kContext : 0;
        size_t to = std::min(lines.count(), changes[last - 1].last + kContext);
        std::string body;
        size_t line = from;
        long added = 0;
        for (size_t i = first; i < last; i++) {
            for (; line < changes[i].first; line++)
                appendLine(' ', lines.text(line, line + 1), &body);
            for (; line < changes[i].last; line++)
                appendLine('-', lines.text(line, line + 1), &body);
            for (const std::string& after : changes[i].after) appendLine('+', after, &body);
            added += static_cast<long>(changes[i].after.size()) -
                     static_cast<long>(changes[i].last - changes[i].first);
        }
        for (; line < to; line++) appendLine(' ', lines.text(line, line + 1), &body);
        size_t count = to - from;
        out += "@@ -" + range(from, count) + " +" +
               range(static_cast<size_t>(static_cast<long>(from) + shift),
                     static_cast<size_t>(static_cast<long>(count) + added)) +
               " @@\n" + body;
        shift += added;
        first = last;
    }
    return out;
}

android::base::Result<void> replaceFile(
        const std::string& path,  // NOLINT(bugprone-easily-swappable-parameters)
        const std::string& bytes) {
    using android::base::Error;
    std::string shown = escaped(path);
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        return Error() << "cannot write " << shown << ": " << systemError(errno);
    }
    if (S_ISLNK(st.st_mode)) {
        return Error() << shown
                       << " is a symlink; it is left as it is, and so is what it points to";
    }
    if (!S_ISREG(st.st_mode))
        return Error() << shown << " is not a regular file; it is left as it is";
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // Hidden beside the file, so that the rename stays on its file system
    // and a directory listing taken meanwhile does not show it as a profile.
    std::string temp = dir + "/." + base + ".fix-XXXXXX";
    if (base.size() + 12 > NAME_MAX) temp = dir + "/.vesk-fix-XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    android::base::unique_fd fd(mkstemp(name.data()));
    if (fd.get() < 0) {
        return Error() << "cannot write a temporary file beside " << shown << ": "
                       << systemError(errno);
    }
    auto removeTemporary = android::base::make_scope_guard([&name] { unlink(name.data()); });
    auto failed = [&](const char* what) {
        return StringPrintf("cannot %s %s: %s; it is left as it was", what, shown.c_str(),
                            systemError(errno).c_str());
    };
    if (fchmod(fd.get(), st.st_mode & 07777) != 0) return Error() << failed("keep the mode of");
    struct stat made;
    if (fstat(fd.get(), &made) != 0) return Error() << failed("write the fixed copy of");
    if ((made.st_uid != st.st_uid || made.st_gid != st.st_gid) &&
        fchown(fd.get(), st.st_uid, st.st_gid) != 0) {
        return Error() << failed("keep the owner of");
    }
    // fchown may clear set-id bits; the mode is set again after it.
    if (fchmod(fd.get(), st.st_mode & 07777) != 0) return Error() << failed("keep the mode of");
    if (!android::base::WriteStringToFd(bytes, fd.get())) {
        return Error() << failed("write the fixed copy of");
    }
    if (fsync(fd.get()) != 0) return Error() << failed("write the fixed copy of");
    // A close that fails (a full disk on NFS) is a failed write; unique_fd
    // would not say.
    if (close(fd.release()) != 0) return Error() << failed("write the fixed copy of");
    if (rename(name.data(), path.c_str()) != 0) return Error() << failed("replace");
    removeTemporary.Disable();
    return {};
}

}  // namespace vesk
