#include "rules/Join.h"

#include "ProfileFormat.h"

namespace vesk {

Join joinWithRegistry(const ProfileScan& scan, const android::VeskZuvCamProfiles& profiles,
                      const std::vector<std::string>& warnings) {
    Join join;
    const auto& packages = profiles.mPackageProfiles;
    const auto& evictions = profiles.mEvictedPackageProfiles;
    size_t nextPackage = 0, nextEviction = 0, nextWarning = 0;
    for (const ScannedElement& element : scan.elements) {
        JoinedElement joined{&element, element.kind, 0, nullptr, nullptr, ""};
        if (element.kind == ElementKind::kPackage) {
            joined.slot = nextPackage++;
            if (joined.slot < packages.size()) joined.package = packages[joined.slot];
        } else if (element.kind == ElementKind::kEvictedPackage) {
            joined.slot = nextEviction++;
            if (joined.slot < evictions.size()) joined.evicted = evictions[joined.slot];
        }
        if (joined.isProfile() && !joined.isRecord() && nextWarning < warnings.size()) {
            joined.rejection = warnings[nextWarning];
        }
        if (joined.isProfile() && !joined.isRecord()) nextWarning++;
        join.elements.push_back(std::move(joined));
    }

    auto slotsDiffer = [](size_t seen, const char* element, size_t slots) {
        return std::to_string(seen) + " " + element + " elements were seen, but the library made " +
               std::to_string(slots) + " slots";
    };
    namespace format = android::profile_format;
    if (nextPackage != packages.size()) {
        join.mismatch = slotsDiffer(nextPackage, format::kPackageElement, packages.size());
    } else if (nextEviction != evictions.size()) {
        join.mismatch = slotsDiffer(nextEviction, format::kEvictedPackageElement, evictions.size());
    } else if (nextWarning != warnings.size()) {
        join.mismatch = std::to_string(nextWarning) +
                        " elements were rejected, but the library logged " +
                        std::to_string(warnings.size()) + " warning lines";
    }
    return join;
}

}  // namespace vesk
