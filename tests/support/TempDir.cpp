// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "TempDir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "TemporaryDirectory.h"

namespace vesk_test {

// Gives tests a scratch directory and null-terminated attribute arrays. Failing to create the
// directory or write a file throws, while a failed cleanup is ignored so that the destructor does
// not throw.
TempDir::TempDir() {
    std::string pattern = std::string(vesk::temporaryDirectory()) + "/vesk_camprofiles_test.XXXXXX";
    // mkdtemp overwrites the X's in place, so it gets a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    mPath = buffer.data();
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a name and the text written there
std::string TempDir::write(const std::string& name, const std::string& content) const {
    std::filesystem::path file = std::filesystem::path(mPath) / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closing before the check flushes buffered bytes, so a write that fails only then still
    // throws.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file.string();
}

// Copies the pointers, not the text, so the strings must outlive this object.
Atts::Atts(const std::vector<const char*>& items) : mItems(new const char*[items.size() + 1]) {
    size_t i = 0;
    for (const char* item : items) mItems[i++] = item;
    mItems[i] = nullptr;
}

}  // namespace vesk_test
