// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

// The checker's --help read back into its parts, so that the man page and
// the shell completion say what --help says and cannot drift from it.
#pragma once

#include <string>
#include <vector>

namespace vesk {
namespace docs {

struct UsageOption {
    std::string form;  // "--lookup NAME", "--quiet, -q"
    std::string text;  // its description, on one line
};

struct Usage {
    std::vector<std::string> synopses;  // each a command line, "[...]" and all
    std::string description;            // the paragraph after the synopses
    std::vector<UsageOption> options;
    std::string exitStatus;  // the paragraph on exit statuses
};

// help laid out as --help lays it out: the "usage:" lines, a paragraph, the
// options indented by two, a last paragraph on exit statuses. Empty parts
// where help has another shape, which the caller refuses.
Usage usageOf(const std::string& help);

// The words an option's form names, as a command line takes them: "--lookup",
// "-q", "--color=", "-Werror=".
std::vector<std::string> optionWords(const std::string& form);

// The values a synopsis gives an option that takes one of a few
// ("--format=text|sarif" gives text and sarif for "--format=").
std::vector<std::string> synopsisValues(const Usage& usage, const std::string& word);

}  // namespace docs
}  // namespace vesk
