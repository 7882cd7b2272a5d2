// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

// The checker's bash completion, from its own lists: the options of its
// --help, the warnings -W names and every diagnostic --explain takes.
#pragma once

#include <string>

#include "Usage.h"

namespace vesk {
namespace docs {

// A script for bash-completion's completions directory; empty when usage
// has not the shape of --help.
std::string bashCompletion(const Usage& usage);

}  // namespace docs
}  // namespace vesk
