// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

// vesk-camprofiles-docs PAGE HELP: writes to standard output one of the
// pages that the build makes from the checker's own tables, so that they say
// what the checker says: "man1" (vesk-camprofiles-check(1)), "man5"
// (vesk_camprofiles.xml(5)) or "bash-completion". HELP is the file the
// built checker's --help wrote; the catalogue and the format are linked in.
// Built and run by the build only; never installed.
#include <stdio.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Completion.h"
#include "ManPages.h"
#include "Usage.h"
#include "VeskVersion.h"

#ifndef VESK_FULL_DOCDIR
#error "the build names the installed directories (VESK_FULL_DOCDIR, VESK_FULL_EXAMPLESDIR)"
#endif

int main(int argc, char** argv) {
    using namespace vesk::docs;
    const std::string page = argc == 3 ? argv[1] : "";
    std::ifstream in(argc == 3 ? argv[2] : "", std::ios::binary);
    std::ostringstream help;
    help << in.rdbuf();
    const Usage usage = usageOf(help.str());
    const InstalledPaths paths{VESK_FULL_DOCDIR, VESK_FULL_EXAMPLESDIR};
    std::string text;
    if (!in) {
        (void)fputs("vesk-camprofiles-docs: the checker's --help cannot be read\n", stderr);
        return 2;
    }
    if (page == "man1") {
        text = checkerPage(usage, VESK_VERSION, paths);
    } else if (page == "man5") {
        text = formatPage(VESK_VERSION, paths);
    } else if (page == "bash-completion") {
        text = bashCompletion(usage);
    } else {
        (void)fputs("usage: vesk-camprofiles-docs man1|man5|bash-completion HELP\n", stderr);
        return 2;
    }
    if (text.empty()) {
        (void)fputs(
                "vesk-camprofiles-docs: the checker's --help is no longer laid out as "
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
