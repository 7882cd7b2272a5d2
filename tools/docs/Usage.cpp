// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

#include "Usage.h"

#include <sstream>

namespace vesk {
namespace docs {

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string trimmed(const std::string& text) {
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return "";
    return text.substr(begin, text.find_last_not_of(' ') + 1 - begin);
}

void joinTo(std::string* text, const std::string& line) {
    if (!text->empty()) *text += ' ';
    *text += trimmed(line);
}

bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

// Whether text[i] goes on with an option's name: a placeholder (ID, NAME)
// after a '-' or '=' ends it, as in -Wno-ID; -Werror's W does not.
bool continuesOption(const std::string& text, size_t i) {
    const char c = text[i];
    if (isUpper(c)) return !(i + 1 < text.size() && isUpper(text[i + 1]));
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

Usage usageOf(const std::string& help) {
    const std::vector<std::string> lines = linesOf(help);
    const std::string kUsage = "usage: ";
    Usage usage;
    size_t i = 0;
    if (lines.empty() || lines[0].rfind(kUsage, 0) != 0) return usage;
    const std::string first = trimmed(lines[0].substr(kUsage.size()));
    const std::string program = first.substr(0, first.find(' '));
    // A synopsis starts with the program's name; a line indented further
    // goes on with the one above.
    for (; i < lines.size() && !trimmed(lines[i]).empty(); i++) {
        std::string line = i == 0 ? lines[0].substr(kUsage.size()) : lines[i];
        if (trimmed(line).rfind(program, 0) == 0) {
            usage.synopses.push_back(trimmed(line));
        } else if (!usage.synopses.empty()) {
            joinTo(&usage.synopses.back(), line);
        }
    }
    for (i++; i < lines.size() && !trimmed(lines[i]).empty(); i++) {
        joinTo(&usage.description, lines[i]);
    }
    // "  --option FORM   text", the text going on in lines indented further,
    // or starting on the next line where the form fills the column.
    for (i++; i < lines.size() && !trimmed(lines[i]).empty(); i++) {
        const std::string& line = lines[i];
        if (line.rfind("  -", 0) == 0) {
            size_t gap = line.find("  ", 2);
            usage.options.push_back({trimmed(line.substr(0, gap)),
                                     gap == std::string::npos ? "" : trimmed(line.substr(gap))});
        } else if (!usage.options.empty()) {
            joinTo(&usage.options.back().text, line);
        }
    }
    for (i++; i < lines.size() && !trimmed(lines[i]).empty(); i++) {
        joinTo(&usage.exitStatus, lines[i]);
    }
    return usage;
}

std::vector<std::string> optionWords(const std::string& form) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start < form.size()) {
        size_t end = form.find(", ", start);
        if (end == std::string::npos) end = form.size();
        std::string alternative = form.substr(start, end - start);
        size_t stop = 0;
        while (stop < alternative.size() && continuesOption(alternative, stop)) stop++;
        // An option with its value after '=' is completed up to the '='.
        if (stop < alternative.size() && alternative[stop] == '=') stop++;
        if (stop > 1) words.push_back(alternative.substr(0, stop));
        start = end + 2;
    }
    return words;
}

std::vector<std::string> synopsisValues(const Usage& usage, const std::string& word) {
    std::vector<std::string> values;
    for (const std::string& synopsis : usage.synopses) {
        size_t at = synopsis.find("[" + word);
        if (at == std::string::npos) continue;
        at += 1 + word.size();
        size_t end = synopsis.find(']', at);
        std::string list = synopsis.substr(at, end - at);
        // Lower-case words joined by '|'; a placeholder (WHEN) is no list.
        size_t start = 0;
        while (start <= list.size()) {
            size_t bar = list.find('|', start);
            if (bar == std::string::npos) bar = list.size();
            std::string value = list.substr(start, bar - start);
            if (value.empty() ||
                value.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") != std::string::npos) {
                return {};
            }
            values.push_back(value);
            start = bar + 1;
        }
        return values;
    }
    return values;
}

}  // namespace docs
}  // namespace vesk
