#include "rules/Diagnostic.h"

#include <algorithm>

namespace vesk {

namespace {

const DiagInfo kCatalogue[] = {
#define DIAG(ID, LEVEL, FAILS_DEVICE_TEST, SUMMARY, FORMAT) \
    {#ID, Level::k##LEVEL, FAILS_DEVICE_TEST, SUMMARY, FORMAT},
#include "rules/Diagnostics.def"
#undef DIAG
};
constexpr size_t kCatalogueSize = sizeof kCatalogue / sizeof kCatalogue[0];

}  // namespace

const DiagInfo& infoOf(DiagId id) {
    return kCatalogue[static_cast<size_t>(id)];
}

const std::vector<DiagId>& allDiagnostics() {
    static const std::vector<DiagId> kAll = [] {
        std::vector<DiagId> ids;
        for (size_t i = 0; i < kCatalogueSize; i++) ids.push_back(static_cast<DiagId>(i));
        return ids;
    }();
    return kAll;
}

std::string flagOf(DiagId id) {
    std::string flag = infoOf(id).id;
    std::replace(flag.begin(), flag.end(), '_', '-');
    return flag;
}

bool diagnosticNamed(const std::string& name, DiagId* id) {
    for (DiagId candidate : allDiagnostics()) {
        if (flagOf(candidate) != name) continue;
        *id = candidate;
        return true;
    }
    return false;
}

void DiagnosticOptions::ignore(DiagId id) {
    mSettings.push_back({id, Level::kIgnored});
}

void DiagnosticOptions::keep(DiagId id) {
    mSettings.push_back({id, Level::kWarning});
}

void DiagnosticOptions::promote(DiagId id) {
    mSettings.push_back({id, Level::kError});
}

void DiagnosticOptions::promoteAllWarnings() {
    mAllPromoted = true;
}

Level DiagnosticOptions::levelOf(DiagId id) const {
    Level level = infoOf(id).level;
    if (level != Level::kWarning) return level;
    for (auto setting = mSettings.rbegin(); setting != mSettings.rend(); ++setting) {
        if (setting->id == id) return setting->level;
    }
    return mAllPromoted ? Level::kError : level;
}

}  // namespace vesk
