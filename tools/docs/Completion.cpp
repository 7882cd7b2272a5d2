// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

#include "Completion.h"

#include <algorithm>
#include <sstream>

#include "rules/Diagnostic.h"
#include "text/SourceView.h"

namespace vesk {
namespace docs {

namespace {

// Turns the parsed --help text and the catalogue of diagnostics into one bash script, held in a
// string. bashCompletion sorts the option words by how they take a value, collects diagnostic
// flags and group names, and pastes these lists into the script as variables and case branches.
// The helpers above it clean, join and format the lists. Branch order carries meaning, because
// bash runs the first pattern that matches.
std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
    return out;
}

// A linear search that keeps the order of first appearance, so the script lists words in the order
// the help gives them.
void addOnce(std::vector<std::string>* words, const std::string& word) {
    if (std::find(words->begin(), words->end(), word) == words->end()) words->push_back(word);
}

// The words of an option's text that the checker takes as a colour choice:
// the help names them, the checker's own table decides.
std::vector<std::string> colourWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        // Punctuation around a word would hide it from the table: "auto," is looked up as "auto".
        word.erase(
                std::remove_if(word.begin(), word.end(), [](char c) { return c < 'a' || c > 'z'; }),
                word.end());
        if (colorWhenNamed(word)) addOnce(&words, word);
    }
    return words;
}

// A branch of the case on the word before the one completed, for the
// options that take it as their argument.
std::string previousCase(const std::vector<std::string>& words, const std::string& action) {
    // A branch with no pattern before its ")" would be a syntax error in the script, so an empty
    // list adds nothing.
    if (words.empty()) return "";
    std::string branch = "    ";
    // Two words, "--a" and "--b", give the pattern "--a | --b)".
    for (size_t i = 0; i < words.size(); i++) branch += (i == 0 ? "" : " | ") + words[i];
    branch += ")\n";
    // Without an action the branch only returns, which keeps file names from being offered for a
    // word the user makes up.
    if (!action.empty()) branch += "        " + action + "\n";
    return branch + "        return\n        ;;\n";
}

}  // namespace

std::string bashCompletion(const Usage& usage) {
    if (usage.options.empty()) return "";
    std::vector<std::string> options;
    std::vector<std::string> valued;  // "--format=": completed up to the '='
    // Options whose argument is the next word ("--lookup NAME"): a directory,
    // a diagnostic's ID or a word of the user's own.
    std::vector<std::string> directories;
    std::vector<std::string> identifiers;
    std::vector<std::string> ownWords;
    std::string colours;
    for (const UsageOption& option : usage.options) {
        for (const std::string& word : optionWords(option.form)) {
            // optionWords returns no word shorter than two characters, so back() has one to read.
            if (word.back() != '=') {
                addOnce(&options, word);
                // Only a form that is the word itself, a blank and an argument counts. "--lookup
                // NAME" has its blank at 8 and "--lookup" before it. In "-h, --help" the part
                // before the blank is "-h,", which equals neither word, so neither is taken to
                // have an argument.
                const size_t blank = option.form.find(' ');
                if (blank == std::string::npos || option.form.compare(0, blank, word) != 0) {
                    continue;
                }
                const std::string argument = option.form.substr(blank + 1);
                // The help text tells the kinds apart: an argument ID whose text says "diagnostic
                // ID" is completed from the identifiers.
                const bool diagnostic =
                        option.text.find("diagnostic " + argument) != std::string::npos;
                addOnce(argument == "DIR" ? &directories
                        : diagnostic      ? &identifiers
                                          : &ownWords,
                        word);
                continue;
            }
            addOnce(&valued, word);
            // The synopsis may show only a placeholder for this value, so the choices are taken
            // from the option's text.
            if (word == "--color=") colours = joined(colourWords(option.text));
        }
    }
    std::vector<std::string> warnings;
    std::vector<std::string> ids;
    // ids takes every diagnostic, whatever its level; warnings takes only those of warning level,
    // for the -W forms.
    for (DiagId id : allDiagnostics()) {
        ids.push_back(flagOf(id));
        if (infoOf(id).level == Level::kWarning) warnings.push_back(flagOf(id));
    }
    // The groups a -W option names beside the warnings (all, extra).
    std::vector<std::string> groups;
    for (const DiagGroup& group : allGroups()) {
        std::string name = group.name;
        std::replace(name.begin(), name.end(), '_', '-');
        groups.push_back(name);
    }
    std::string valueCases;
    for (const std::string& word : valued) {
        std::vector<std::string> values = synopsisValues(usage, word);
        std::string list = word == "--color=" ? colours : joined(values);
        // These stay as shell variables in the script; bash expands them from the locals set
        // before the case.
        if (word == "-Werror=" || word == "-Wno-error=") list = "$warnings $groups";
        if (word == "--explain=") list = "$ids";
        // An option with no known values gets no branch of its own and falls to the general ones
        // below.
        if (list.empty()) continue;
        valueCases += "    ";
        valueCases += word;
        // "${cur#*=}" drops everything up to the first '=', so for "--format=sa" the list is
        // matched against "sa".
        valueCases += "*)\n        COMPREPLY=($(compgen -W \"";
        valueCases += list;
        valueCases += "\" -- \"${cur#*=}\"))\n        return\n        ;;\n";
    }
    // The $prev case comes first, since an option's argument may look like anything. In the $cur
    // case the branches run from narrow to wide: the valued options, then -Wno-*, -W* and -*. Were
    // -W* first, it would also catch -Wno-* and -Werror=. compgen -P puts back the prefix that was
    // cut from cur for matching, and nospace leaves the cursor right after a completed '='.
    std::string script =
            "# SPDX-License-Identifier: Apache-2.0\n"
            "# bash completion for vesk-camprofiles-check, written by vesk-camprofiles-docs\n"
            "# from the checker's own lists (its --help and its catalogue of diagnostics).\n"
            "\n"
            "_vesk_camprofiles_check() {\n"
            "    local cur prev words cword\n"
            "    _init_completion -n = || return\n"
            "    local options=\"" +
            joined(options) + " " + joined(valued) +
            "\"\n"
            "    local warnings=\"" +
            joined(warnings) +
            "\"\n"
            "    local ids=\"" +
            joined(ids) +
            "\"\n"
            "    local groups=\"" +
            joined(groups) +
            "\"\n"
            "    case $prev in\n" +
            previousCase(identifiers, "COMPREPLY=($(compgen -W \"$ids\" -- \"$cur\"))") +
            previousCase(directories, "_filedir -d") + previousCase(ownWords, "") +
            "    esac\n"
            "    case $cur in\n" +
            valueCases +
            "    -Wno-*)\n"
            "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\")\n"
            "            $(compgen -P -Wno- -W \"$warnings $groups\" -- \"${cur#-Wno-}\"))\n"
            "        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace\n"
            "        return\n"
            "        ;;\n"
            "    -W*)\n"
            "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\")\n"
            "            $(compgen -P -W -W \"$warnings $groups\" -- \"${cur#-W}\"))\n"
            "        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace\n"
            "        return\n"
            "        ;;\n"
            "    -*)\n"
            "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
            "        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace\n"
            "        return\n"
            "        ;;\n"
            "    esac\n"
            "    _filedir\n"
            "} &&\n"
            "    complete -F _vesk_camprofiles_check vesk-camprofiles-check\n";
    return script;
}

}  // namespace docs
}  // namespace vesk
