// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vesk_test {

// A fresh directory in the tools' temporary directory (TMPDIR, else the
// system's place), removed with all it holds. android-base's TemporaryDir,
// as Debian packages it, takes no directory of its own.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return mPath; }

    // Writes content to name inside the directory (creating parent
    // directories) and returns the file's full path.
    std::string write(const std::string& name, const std::string& content) const;

private:
    std::string mPath;
};

// An Expat-style attribute list: name/value pairs ending in a null name.
// The array is allocated to its exact length, so a read past the terminator
// is caught by the address sanitizer and by valgrind.
class Atts {
public:
    explicit Atts(const std::vector<const char*>& items);
    const char** get() const { return mItems.get(); }

private:
    std::unique_ptr<const char*[]> mItems;
};

}  // namespace vesk_test
