// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

// vesk-camprofiles-docs PAGE: writes to standard output one of the pages
// that the build makes from the checker's own tables, so that they say what
// the checker says: "man1" (vesk-camprofiles-check(1)), "man5"
// (vesk_camprofiles.xml(5)) or "bash-completion". Built and run by the
// build only; never installed.
#include <stdio.h>

#include <string>

#include "Completion.h"
#include "ManPages.h"
#include "Options.h"
#include "Usage.h"
#include "VeskVersion.h"

#ifndef VESK_FULL_DOCDIR
#error "the build names the installed directories (VESK_FULL_DOCDIR, VESK_FULL_EXAMPLESDIR)"
#endif

int main(int argc, char** argv) {
    using namespace vesk::docs;
    const std::string page = argc == 2 ? argv[1] : "";
    const Usage usage = usageOf(vesk::kCheckerUsage);
    const InstalledPaths paths{VESK_FULL_DOCDIR, VESK_FULL_EXAMPLESDIR};
    std::string text;
    if (page == "man1") {
        text = checkerPage(usage, VESK_VERSION, paths);
    } else if (page == "man5") {
        text = formatPage(VESK_VERSION, paths);
    } else if (page == "bash-completion") {
        text = bashCompletion(usage);
    } else {
        (void)fputs("usage: vesk-camprofiles-docs man1|man5|bash-completion\n", stderr);
        return 2;
    }
    if (text.empty()) {
        (void)fputs("vesk-camprofiles-docs: the checker's --help is no longer laid out as "
                    "usage lines, a paragraph, the options and the exit statuses\n",
                    stderr);
        return 1;
    }
    if (fwrite(text.data(), 1, text.size(), stdout) != text.size() || fflush(stdout) != 0) {
        (void)fputs("vesk-camprofiles-docs: cannot write the page\n", stderr);
        return 1;
    }
    return 0;
}
