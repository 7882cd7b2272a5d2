#include "TempDir.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace vesk_test {

// android-base makes the directory in TMPDIR (or the system's place) and
// removes it with all it holds; it reports no failure, so one is looked for.
TempDir::TempDir() : mDir(std::make_unique<::TemporaryDir>()), mPath(mDir->path) {
    struct stat made = {};
    if (stat(mPath.c_str(), &made) != 0 || !S_ISDIR(made.st_mode)) {
        throw std::runtime_error("cannot make a temporary directory: " + mPath);
    }
}

TempDir::~TempDir() = default;

std::string TempDir::write(const std::string& name, const std::string& content) const {
    std::filesystem::path file = std::filesystem::path(mPath) / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file.string();
}

Atts::Atts(const std::vector<const char*>& items) : mItems(new const char*[items.size() + 1]) {
    size_t i = 0;
    for (const char* item : items) mItems[i++] = item;
    mItems[i] = nullptr;
}

}  // namespace vesk_test
