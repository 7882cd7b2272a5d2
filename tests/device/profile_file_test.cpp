// The device's own profile file, loaded through the shipped library exactly
// as camera code loads it, and reported on with the checker's diagnostics.
// Every diagnostic that fails the device test in the catalogue is a failure
// here, with its notes; the others are printed and let it pass. A bad file
// is caught before it ships.
#include <VeskZuvCamProfiles.h>

#include <errno.h>
#include <stdio.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <android/log.h>
#include <gtest/gtest.h>

#include "LogHook.h"
#include "ProfileFormat.h"
#include "SystemError.h"
#include "rules/Analysis.h"
#include "text/DiagnosticText.h"
#include "text/Escape.h"
#include "text/SourceView.h"

using android::VeskZuvCamProfiles;

namespace {

// The path the library reads. Host builds of this test link a build of the
// library that reads it relative to the working directory, and say so here.
#ifdef VESK_CAMPROFILES_PATH
const char* const kProfilePath = VESK_CAMPROFILES_PATH;
#else
const char* const kProfilePath = android::profile_format::kVendorPath;
#endif

std::mutex gLinesMutex;
std::vector<std::string> gWarnings;
std::string gLastError;

void keepLine(int priority, const char* /*tag*/, const char* message) {
    std::lock_guard<std::mutex> lock(gLinesMutex);
    if (priority == ANDROID_LOG_WARN) gWarnings.push_back(message);
    if (priority == ANDROID_LOG_ERROR) gLastError = message;
}

TEST(ProfileFile, EveryProfileReachesCameraCode) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(fopen(kProfilePath, "re"), fclose);
    ASSERT_NE(file, nullptr) << "the profile file " << kProfilePath
                             << " cannot be read: " << vesk::systemError(errno);
    vesk::ProfileScan scan;
    std::string error;
    ASSERT_TRUE(vesk::scanProfileFile(file.get(), nullptr, &scan, &error))
            << "the profile file " << kProfilePath << " cannot be read: " << error;

    vesk::routeLogTo<keepLine>();
    VeskZuvCamProfiles* profiles = VeskZuvCamProfiles::getInstance();
    vesk::restoreDefaultLogger();
    ASSERT_NE(profiles, nullptr) << "the library could not load " << kProfilePath << ": "
                                 << vesk::escaped(gLastError);

    std::unique_ptr<vesk::Analysis> analysis = vesk::analyze(std::move(scan), *profiles, gWarnings);
    printf("%s\n", vesk::summaryLine(analysis->report, kProfilePath).c_str());
    // Each message shows the line of the file it is about, with a caret.
    const vesk::SourceFile source{kProfilePath, &analysis->scan.bytes, analysis->scan.readable,
                                  kProfilePath, &analysis->scan.lines};
    vesk::RenderOptions render;
    for (const vesk::Diagnostic& diagnostic : analysis->report.diagnostics) {
        const vesk::DiagInfo& info = vesk::infoOf(diagnostic.id);
        std::string text = vesk::renderDiagnostic(diagnostic, info.level, source, render);
        if (info.failsDeviceTest) {
            ADD_FAILURE() << text;
        } else {
            printf("%s", text.c_str());
        }
    }
}

}  // namespace
