// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// vesk-camprofiles-check: loads profile files exactly as a device would and
// says, before they ship, which elements became records, what camera code
// can never get and why, what loads but looks unmeant, and what lookups
// will answer; mends what is plain. The options, and the choice of the form
// the checked files are written in; the rest is the analysis' and the
// consumers'.
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Consumer.h"
#include "Options.h"
#include "Output.h"
#include "Server.h"
#include "check/Check.h"
#include "names/Escape.h"
#include "text/Help.h"
#include "text/Reference.h"

int main(int argc, char** argv) {
    using namespace vesk;
    // The language server takes the words that set levels, and nothing else.
    if (argc > 1 && std::string(argv[1]) == "--lsp") {
        return lsp::runLanguageServer(std::vector<std::string>(argv + 2, argv + argc),
                                      informationUri());
    }
    CheckerOptions options;
    android::base::Result<void> parsed = parseCheckerOptions(argc, argv, &options);
    if (!parsed.ok()) {
        printProblem(parsed.error().message());
        return finishOutput(2);
    }
    if (options.answered) return finishOutput(0);
    if (options.reference) {
        printAnswer(referenceTables());
        return finishOutput(0);
    }
    if (options.explain) {
        printAnswer(explanationOf(options.explained));
        return finishOutput(0);
    }
    options.render.color = colorWanted(options.color, STDERR_FILENO);

    std::unique_ptr<Consumer> consumer = options.sarif ? makeSarifConsumer(options)
                                         : options.fix || options.fixDiff
                                                 ? makeFixConsumer(options)
                                                 : makeTextConsumer(options);
    CheckOptions check;
    check.levels = options.diagnostics;
    if (options.fix || options.fixDiff) {
        check.fix = options.unsafeFixes ? FixMode::kSafeAndUnsafe : FixMode::kSafe;
    }
    int status = 0;
    for (const std::string& file : options.files) {
        // A name is text from outside too: a generated one must not forge lines.
        check.name = file == "-" ? "<stdin>" : escaped(file);
        android::base::Result<CheckedFile> checked = checkProfile(
                file == "-" ? ProfileInput::stream(stdin) : ProfileInput::path(file), check);
        if (!checked.ok()) {
            consumer->failed(file, checked.error().message());
            status = 2;
            continue;
        }
        status = std::max(status, consumer->consume(file, std::move(checked.value())));
    }
    return finishOutput(std::max(status, consumer->finish()));
}
