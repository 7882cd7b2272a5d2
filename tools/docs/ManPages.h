// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

// The man pages, written from the tables the checker itself prints from:
// its --help, the catalogue of diagnostics and the format's header.
#pragma once

#include <string>

#include "Usage.h"

namespace vesk {
namespace docs {

// Where the install puts what the pages name.
struct InstalledPaths {
    std::string docDir;       // the information page's directory
    std::string examplesDir;  // the sample and the file of mistakes
};

// vesk-camprofiles-check(1); empty when usage has not the shape of --help.
std::string checkerPage(const Usage& usage, const std::string& version,
                        const InstalledPaths& paths);
// vesk_camprofiles.xml(5).
std::string formatPage(const std::string& version, const InstalledPaths& paths);

}  // namespace docs
}  // namespace vesk
