// --fix and --fix-diff: the fix-its of a file made, as often as the fixed
// file still has some, so that fixing the fixed file again changes nothing.
#pragma once

#include <string>

#include "Load.h"

namespace vesk {

// How many rounds of fix-its a file gets at most: one fix can bring out
// another (a renamed element whose attributes are then read), and a bound
// keeps any cycle finite.
constexpr int kFixRounds = 8;

// bytes, the whole file that loaded was loaded from, with its fix-its made
// round after round, in fixed; loaded is replaced by the analysis of the
// fixed bytes. Only a file whose bytes read as UTF-8 is fixed (*fixable is
// false otherwise, and nothing changes). False, with the reason in error,
// when the fixed bytes cannot be loaded again.
bool fixProfileFile(const std::string& bytes, LoadedFile* loaded, const std::string& file,
                    std::string* fixed, bool* fixable, std::string* error);

}  // namespace vesk
