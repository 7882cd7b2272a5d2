// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The device's own profile file, loaded through the shipped library exactly
// as camera code loads it, and reported on with the checker's diagnostics.
// Every error is a failure here, with its notes; the warnings are printed
// and let it pass. A bad file is caught before it ships.
#include <stdio.h>

#include <string>

#include <gtest/gtest.h>

#include "ProfileFormat.h"
#include "check/Check.h"
#include "text/DiagnosticText.h"
#include "text/SourceView.h"

namespace {

// The path the library reads. Host builds of this test link a build of the
// library that reads it relative to the working directory, and say so here.
#ifdef VESK_CAMPROFILES_PATH
const char* const kProfilePath = VESK_CAMPROFILES_PATH;
#else
const char* const kProfilePath = android::profile_format::kVendorPath;
#endif

TEST(ProfileFile, EveryProfileReachesCameraCode) {
    vesk::CheckOptions options;
    options.name = kProfilePath;
    options.loadThrough = vesk::LoadThrough::kSharedInstance;
    android::base::Result<vesk::CheckedFile> checked =
            vesk::checkProfile(vesk::ProfileInput::path(kProfilePath), options);
    ASSERT_TRUE(checked.ok()) << "the profile file " << checked.error().message();

    const vesk::LoadedFile& file = checked->given();
    printf("%s\n", vesk::summaryLine(file.report(), kProfilePath).c_str());
    // Each message shows the line of the file it is about, with a caret.
    const vesk::RenderOptions render;
    for (const vesk::Diagnostic& diagnostic : file.diagnostics()) {
        std::string text = vesk::renderDiagnostic(diagnostic, file.source(), kProfilePath, render);
        if (diagnostic.level >= vesk::Level::kError) {
            ADD_FAILURE() << text;
        } else {
            printf("%s", text.c_str());
        }
    }
}

}  // namespace
