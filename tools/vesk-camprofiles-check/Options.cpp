// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "Options.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "SystemError.h"
#include "VeskVersion.h"
#include "check/Levels.h"
#include "names/Escape.h"
#include "text/Help.h"

namespace vesk {

// Turns the command line into one CheckerOptions that the caller owns and passes in.
// parseCheckerOptions() walks the words once from left to right, storing each option as it meets
// it, and tests which options go together only after the last word, so options and files may be
// mixed in any order. Failures come back as a Result for the caller to print; only --help and
// --version write anything here. The directory of --sarif-root is held back until the end, since
// only a SARIF run resolves it.
const char kCheckerUsage[] =
        "usage: vesk-camprofiles-check [--lookup NAME]... [--evicted NAME]... [--quiet]\n"
        "                              [--strict] [-Werror[=ID]] [-W[no-[error=]]ID]\n"
        "                              [--no-source] [--color=WHEN] [--column-unit=char|byte]\n"
        "                              [-fdiagnostics-parseable-fixits] [--fix | --fix-diff]\n"
        "                              [--unsafe-fixes]\n"
        "                              [--format=text|sarif] [--log] [--sarif-root DIR]\n"
        "                              [--sarif-category ID] FILE...\n"
        "       vesk-camprofiles-check --reference\n"
        "       vesk-camprofiles-check --explain ID\n"
        "       vesk-camprofiles-check --lsp [--stdio] [--strict] [-W...]\n"
        "\n"
        "Loads each camera profile file FILE ('-' for standard input) as the device\n"
        "library does. Standard error gets the library's log lines and the diagnostics,\n"
        "FILE:LINE:COLUMN: error|warning|note: ... [ID]: an error for every profile or\n"
        "pairing camera code can never get, a warning for what loads but looks unmeant.\n"
        "Standard output gets one summary line per FILE and the lookup answers.\n"
        "With --format=sarif, standard output gets the log and standard error only\n"
        "what kept a FILE from being checked.\n"
        "\n"
        "  --lookup NAME         what getPackageProfiles(NAME) answers for each FILE\n"
        "  --evicted NAME        what getEvictedPackageProfiles(NAME) answers\n"
        "  --quiet, -q           leave out the library's log lines\n"
        "  --strict, -Werror     every warning fails as an error does; -Wno-error\n"
        "                        takes that back\n"
        "  -Werror=ID            warning ID is on and fails as an error does\n"
        "  -Wno-error=ID         warning ID stays a warning, even with --strict\n"
        "  -Wno-ID               leave warning ID out; -WID takes it back\n"
        "                        (ID may be a group: all, or extra, is every warning)\n"
        "  --column-unit=byte    count columns in bytes (default: characters)\n"
        "  --no-source           leave out the source line, the caret and the fix-it\n"
        "  --color=WHEN          colour the diagnostics: always, never or auto (a\n"
        "                        terminal without NO_COLOR)\n"
        "  -fdiagnostics-parseable-fixits\n"
        "                        also print each fix-it as fix-it:\"FILE\":{L:C-L:C}:\"TEXT\"\n"
        "  --fix                 make every fix-it in each FILE ('-': write the fixed\n"
        "                        file to standard output), then report what is left\n"
        "  --fix-diff            print the fix-its as one unified diff; change nothing\n"
        "  --unsafe-fixes        --fix and --fix-diff make unsafe fixes too, which are\n"
        "                        guesses (a frame-rate range turned round, an element\n"
        "                        renamed by its attributes); by default they make safe\n"
        "                        ones only\n"
        "  --format=sarif        write one SARIF 2.1.0 log of every FILE to standard\n"
        "                        output instead of the summary and the lookups; the\n"
        "                        library's log lines go into it, not to standard error\n"
        "  --log                 the library's log lines on standard error with\n"
        "                        --format=sarif too\n"
        "  --sarif-root DIR      name files under DIR (default: the working directory)\n"
        "                        relative to it, as %SRCROOT%\n"
        "  --sarif-category ID   the log's automationDetails.id (default:\n"
        "                        vesk-camprofiles-check/), one per analysis of a tree\n"
        "  --reference           print the file format and every diagnostic, as tables\n"
        "  --explain ID          what diagnostic ID means, why it matters and how to\n"
        "                        mend it, with an example\n"
        "  --lsp                 serve an editor as a language server on standard input\n"
        "                        and output, at the levels its -W options give\n"
        "  --stdio               with --lsp, changes nothing: language clients add it\n"
        "  --help, -h            show this text\n"
        "  --version             show the version\n"
        "\n"
        "Exit status, the worst over all FILEs: 0 no error; 1 an error (or a warning\n"
        "made one); 2 a FILE cannot be read or loaded, the analysis failed, the output\n"
        "cannot be written, or bad usage.\n";

namespace {

using android::base::Error;
using android::base::Result;

// Local to this file through the unnamed namespace, and so apart from the vesk::kProgram that
// Output.h declares. Including that header here would make the plain name ambiguous in
// parseCheckerOptions().
const char kProgram[] = "vesk-camprofiles-check";

// The problem on one line and where the options are told, as GNU tools
// say it: the whole help would bury the one line that matters.
Result<void> usageError(const std::string& problem) {
    // The text has no program name in front and no newline at its end; both are left to whoever
    // prints it.
    return Error() << problem << "\nTry '" << kProgram << " --help' for more information.";
}

// --explain ID; for an unknown ID, fails naming the ones the user may have
// meant.
Result<void> explainAsked(const std::string& asked, CheckerOptions* options) {
    // Set before the ID is known to be good: after a failure explain is true while explained still
    // holds its earlier value, so the Result must be looked at first.
    options->explain = true;
    if (std::optional<DiagId> id = diagnosticAsked(asked)) {
        options->explained = *id;
        return {};
    }
    std::string problem = "no diagnostic is called '" + escaped(asked) + "'";
    std::vector<DiagId> like = diagnosticsLike(asked);
    // Joins the names as a sentence does: one gives "; did you mean A?", two "A or B", three "A, B
    // or C". The first name is tested before the last, so a lone one gets no "or".
    for (size_t i = 0; i < like.size(); i++) {
        problem += i == 0 ? "; did you mean " : i + 1 == like.size() ? " or " : ", ";
        problem += flagOf(like[i]);
    }
    // With no similar name the loop has added nothing, so the message points to the whole list
    // instead of ending in a question mark.
    problem += like.empty() ? "; --reference lists them all" : "?";
    return Error() << problem;
}

// The directory --sarif-root names, absolute and with its links resolved,
// as the files' paths are, so that one lies under the other as the file
// system has it; fails, saying why, where there is no such directory.
Result<std::string> sourceRootOf(const std::string& dir) {
    // With a null buffer realpath() allocates the result by malloc(), so it must be released with
    // free(), not delete. On failure the pointer is null and the deleter is not run.
    std::unique_ptr<char, decltype(&free)> resolved(realpath(dir.c_str(), nullptr), free);
    struct stat status;
    std::string problem;
    if (resolved == nullptr) {
        problem = systemError(errno);
    } else if (stat(resolved.get(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        // realpath() succeeds for a plain file as well, so the type needs its own test. The mode
        // is read only once stat() has succeeded, as status is not filled in before that.
        problem = "not a directory";
    } else {
        return std::string(resolved.get());
    }
    return Error() << "--sarif-root " << escaped(dir) << ": " << problem;
}

}  // namespace

bool libraryLogOnStderr(const CheckerOptions& options) {
    // --quiet wins over --log, so the two together show nothing. Without --format=sarif, --log
    // makes no difference, as the lines are shown already.
    return !options.quiet && (!options.sarif || options.log);
}

// Expects *options with its defaults: the lists are appended to, never cleared, and a failure
// leaves whatever was stored before it. A repeated option with a single value keeps the last one,
// while --lookup and --evicted collect every name.
Result<void> parseCheckerOptions(int argc, char** argv, CheckerOptions* options) {
    bool positionalOnly = false;
    std::optional<std::string> root;
    bool categoryGiven = false;
    // The body moves i on as well when an option takes the next word as its value, so that word is
    // not read again as an option or a file.
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        // The empty word is caught before arg[0] is looked at and counts as a file name. Past this
        // test a word starts with '-' and has at least one more character.
        if (positionalOnly || arg == "-" || arg.empty() || arg[0] != '-') {
            options->files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            positionalOnly = true;
        } else if (arg == "--help" || arg == "-h") {
            (void)fputs(kCheckerUsage, stdout);
            // Ends the reading at once, so later words are not checked: "--help --bogus" prints
            // the help, while "--bogus --help" fails on the first word.
            options->answered = true;
            return {};
        } else if (arg == "--version") {
            (void)printf("%s %s\n", kProgram, VESK_VERSION);
            options->answered = true;
            return {};
        } else if (arg == "--quiet" || arg == "-q") {
            options->quiet = true;
        } else if (arg == "--log") {
            options->log = true;
        } else if (arg == "--reference") {
            options->reference = true;
        } else if (arg == "--explain" || arg.rfind("--explain=", 0) == 0) {
            // Must come before the ++i below, which would otherwise step onto the null pointer
            // that ends argv.
            if (arg == "--explain" && i + 1 == argc) return usageError("--explain needs an ID");
            // 10 is the length of "--explain=", so "--explain=ID" leaves "ID".
            Result<void> asked =
                    explainAsked(arg == "--explain" ? argv[++i] : arg.substr(10), options);
            // Passed on as it is, without the --help line that usageError() adds.
            if (!asked.ok()) return asked.error();
        } else if (arg == "--column-unit=byte" || arg == "--column-unit=char") {
            options->render.text.byteColumns = arg == "--column-unit=byte";
        } else if (arg == "--no-source") {
            options->render.showSource = false;
        } else if (arg == "-fdiagnostics-parseable-fixits") {
            options->render.parseableFixits = true;
        } else if (arg.rfind("--color=", 0) == 0) {
            std::optional<ColorWhen> when = colorWhenNamed(arg.substr(8));
            if (when) options->color = *when;
            if (!when) {
                return usageError("--color takes always, never or auto, not '" + arg.substr(8) +
                                  "'");
            }
        } else if (arg == "--fix") {
            options->fix = true;
        } else if (arg == "--fix-diff") {
            options->fixDiff = true;
        } else if (arg == "--unsafe-fixes") {
            options->unsafeFixes = true;
        } else if (arg == "--format=sarif" || arg == "--format=text") {
            options->sarif = arg == "--format=sarif";
        } else if (setsLevels(arg)) {
            // Level words are applied one by one to the same DiagnosticOptions, in the order
            // given, so a later word works on what the earlier ones left, as when -Wno-error
            // follows --strict.
            Result<void> applied = applyLevelWord(arg, &options->diagnostics);
            if (!applied.ok()) return usageError(applied.error().message());
        } else {
            std::string option;
            for (const char* known :
                 {"--lookup", "--evicted", "--sarif-root", "--sarif-category"}) {
                // The '=' is part of the comparison so that a longer word such as "--lookups" does
                // not pass for "--lookup" and is reported as unknown.
                if (arg == known || arg.rfind(std::string(known) + "=", 0) == 0) option = known;
            }
            if (option.empty()) return usageError("unknown option " + arg);
            std::string value;
            // A word longer than its option has the "=VALUE" form: for "--lookup=a" the option has
            // 8 characters and the value starts at 9. "--lookup=" gives an empty value and does
            // not take the next word.
            if (arg.size() > option.size()) {
                value = arg.substr(option.size() + 1);
            } else if (i + 1 < argc) {
                // The next word is the value whatever it looks like: "--lookup --quiet" asks for
                // the name "--quiet".
                value = argv[++i];
            } else {
                return usageError(option + (option == "--sarif-root"       ? " needs a DIR"
                                            : option == "--sarif-category" ? " needs an ID"
                                                                           : " needs a NAME"));
            }
            if (option == "--sarif-root") {
                root = value;
            } else if (option == "--sarif-category") {
                if (value.empty()) return usageError("--sarif-category needs an ID");
                options->sarifCategory = value;
                // Needed because sarifCategory has a default, so its value cannot tell whether the
                // option was given.
                categoryGiven = true;
            } else {
                (option == "--lookup" ? options->lookups : options->evictions).push_back(value);
            }
        }
    }
    // A second ID lands among the files: "--explain A B" stores A and leaves B here.
    if (options->explain && !options->files.empty()) {
        return usageError("--explain takes one ID, not '" + escaped(options->files[0]) + "' too");
    }
    // These two need no FILE, so they leave before the checks below; sarifRoot then stays empty
    // even with --format=sarif.
    if (options->reference || options->explain) return {};
    if (options->files.empty()) return usageError("no FILE given");
    if (std::count(options->files.begin(), options->files.end(), "-") > 1) {
        return usageError("standard input ('-') can be read only once");
    }
    // Each of these gives standard output to one thing alone.
    const bool lookups = !options->lookups.empty() || !options->evictions.empty();
    if (options->fix && options->fixDiff)
        return usageError("--fix and --fix-diff exclude each other");
    if (options->sarif && (options->fix || options->fixDiff || lookups)) {
        return usageError("--format=sarif takes no --fix, --fix-diff, --lookup or --evicted");
    }
    if (options->fixDiff && lookups) return usageError("--fix-diff takes no --lookup or --evicted");
    // Tested while root is still unset if not given; the default "." comes in only below.
    if (!options->sarif && (root || categoryGiven)) {
        return usageError("--sarif-root and --sarif-category go with --format=sarif");
    }
    // Only '-' sends the fixed file to standard output, so --fix with --lookup is refused for '-'
    // and accepted for named files.
    const bool fixesInput =
            options->fix && std::count(options->files.begin(), options->files.end(), "-") > 0;
    if (fixesInput && lookups) {
        return usageError(
                "--fix on standard input writes the file to standard output, so it takes "
                "no --lookup or --evicted");
    }
    // Comes last, so the file system is asked only once the options agree. The default "." is
    // resolved too, which makes it the absolute path of the working directory at this moment.
    if (options->sarif) {
        Result<std::string> sourceRoot = sourceRootOf(root ? *root : ".");
        if (!sourceRoot.ok()) return sourceRoot.error();
        options->sarifRoot = std::move(sourceRoot.value());
    }
    return {};
}

}  // namespace vesk
