// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The bytes an editor's buffer would be saved as, where its XML declaration
// names the encoding: what the library reads is those bytes, not the text.
#pragma once

#include <stdint.h>

#include <string>

#include "Checking.h"

namespace vesk {
namespace lsp {

enum class Saved { kAsText, kLatin1, kUtf16, kUnknown };

// How text is saved under encoding, the name its declaration gives, from a
// file stored as disk: unknown, with the first character that encoding
// cannot hold in *unheld, where it cannot hold the text.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a name and the text it encodes
Saved savedAs(const std::string& encoding, const std::string& text, OnDisk disk, uint32_t* unheld);

// How the file a file: URI names is stored now.
OnDisk storedAs(const std::string& uri);

// The bytes an editor writes before text when it saves it to a file stored
// as disk: the byte-order mark it took off as the file's own, where the
// mark left at the start of text then makes two; else none, as a second
// mark changes nothing else that the library reads.
std::string writtenBefore(const std::string& text, OnDisk disk);

// text's bytes as saved (kLatin1 or kUtf16).
std::string encodedAs(Saved saved, const std::string& text);

// Where the declaration names its encoding: the name inside its quotes.
Span declaredEncodingSpan(const std::string& text);

}  // namespace lsp
}  // namespace vesk
