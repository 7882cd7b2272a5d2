// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// --format=sarif: one SARIF log of every file, written once every file is
// checked; its exit status is the plain form's, and the log says it too.
// Standard error gets only what kept a file from being checked, and the
// library's lines on --log; the log holds those lines as notifications.
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Consumer.h"
#include "LogHook.h"
#include "Output.h"
#include "VeskVersion.h"
#include "text/Sarif.h"

// The build names where the checker's information page lies from the
// installed checker; an editor's or a linter's compile of this file alone
// still parses.
#ifndef VESK_DOC_FROM_BIN
#define VESK_DOC_FROM_BIN ""
#endif
#ifndef VESK_INFORMATION_PAGE
#define VESK_INFORMATION_PAGE "README.md"
#endif
// A page where a team publishes the README, which then stands for it.
#ifndef VESK_INFORMATION_URI
#define VESK_INFORMATION_URI ""
#endif

namespace vesk {

namespace {

std::string resolved(const std::string& path) {
    std::unique_ptr<char, decltype(&free)> real(realpath(path.c_str(), nullptr), free);
    return real == nullptr ? "" : std::string(real.get());
}

std::string workingDirectory() {
    char here[PATH_MAX];
    return getcwd(here, sizeof here) != nullptr ? here : "";
}

// The file's path as the log names it: absolute, its directory's links
// resolved as the source root's are, and the name itself kept, so that a
// link in the tree to a file elsewhere is named where it stands.
std::string absolutePathOf(const std::string& file) {
    if (file == "-") return "";
    size_t slash = file.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    std::string real = resolved(dir);
    if (real.empty()) real = file[0] == '/' ? dir : workingDirectory() + "/" + dir;
    return real == "/" ? "/" + name : real + "/" + name;
}

}  // namespace

// The information page beside the running checker, where the install put
// it, as a file: URI: as installed, or as a packager's dh_compress left it;
// none when it is not there (a checker copied elsewhere alone). Where the
// build named a page for it, that page.
std::string informationUri() {
    if (VESK_INFORMATION_URI[0] != '\0') return VESK_INFORMATION_URI;
    if (VESK_DOC_FROM_BIN[0] == '\0') return "";
    std::string program = resolved("/proc/self/exe");
    if (program.empty()) return "";
    const std::string page = program.substr(0, program.rfind('/') + 1) + VESK_DOC_FROM_BIN + "/" +
                             VESK_INFORMATION_PAGE;
    for (const char* suffix : {"", ".gz"}) {
        std::string found = resolved(page + suffix);
        if (!found.empty() && access(found.c_str(), R_OK) == 0) return fileUriOf(found);
    }
    return "";
}

namespace {

// "1.0.0" is a semantic version; "1.0" or "1.0.0~rc1" is not.
std::string semanticVersionOf(const std::string& version) {
    size_t dots = 0;
    bool digit = false;
    for (char c : version) {
        if (c == '.' && digit) {
            dots++;
            digit = false;
        } else if (c >= '0' && c <= '9') {
            digit = true;
        } else {
            return "";
        }
    }
    return dots == 2 && digit ? version : "";
}

class SarifConsumer : public Consumer {
public:
    explicit SarifConsumer(const CheckerOptions& options) : mOptions(options) {}

    int consume(const std::string& file, CheckedFile checked) override {
        printLibraryLog(mOptions, checked);
        std::string path = absolutePathOf(file);
        if (!mOptions.quiet) {
            for (const LogLine& line : checked.log()) {
                mNotifications.push_back({Level::kNote, libraryLogLine(line), path,
                                          std::string(1, priorityLetter(line.priority))});
            }
        }
        int status = exitStatusOf(checked.given().diagnostics());
        mStatus = std::max(mStatus, status);
        mFiles.push_back({path, std::move(checked)});
        return status;
    }

    void failed(const std::string& file, const std::string& problem) override {
        Consumer::failed(file, problem);
        mNotifications.push_back({Level::kError, problem, absolutePathOf(file), ""});
        mStatus = 2;
    }

    int finish() override {
        std::vector<SarifFile> files;
        for (const Kept& kept : mFiles) {
            const LoadedFile& loaded = kept.checked.given();
            files.push_back({kept.path, &loaded.source(), &loaded.diagnostics(),
                             &loaded.analysis->scan.elements});
        }
        SarifRun run;
        run.tool = {kProgram, VESK_VERSION, semanticVersionOf(VESK_VERSION), informationUri()};
        run.root = mOptions.sarifRoot;
        run.category = mOptions.sarifCategory;
        run.exitCode = mStatus;
        run.notifications = std::move(mNotifications);
        printAnswer(sarifLog(run, files));
        return 0;
    }

private:
    const CheckerOptions& mOptions;
    struct Kept {
        std::string path;
        CheckedFile checked;
    };
    std::vector<Kept> mFiles;
    std::vector<SarifNotification> mNotifications;
    int mStatus = 0;
};

}  // namespace

std::unique_ptr<Consumer> makeSarifConsumer(const CheckerOptions& options) {
    return std::make_unique<SarifConsumer>(options);
}

}  // namespace vesk
