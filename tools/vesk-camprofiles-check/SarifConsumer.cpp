// --format=sarif: one SARIF log of every file, written once every file is
// checked; its exit status is the plain form's.
#include <algorithm>
#include <string>
#include <vector>

#include "Consumer.h"
#include "Output.h"
#include "text/Sarif.h"

// Where the README is installed, for the SARIF log's readers.
#ifndef VESK_DOC_URI
#define VESK_DOC_URI ""
#endif
#ifndef VESK_VERSION
#define VESK_VERSION "(unknown version)"
#endif

namespace vesk {

namespace {

class SarifConsumer : public Consumer {
public:
    explicit SarifConsumer(const CheckerOptions& options) : mOptions(options) {}

    int consume(const std::string& file, CheckedFile checked) override {
        printLibraryLog(mOptions, checked);
        int status = exitStatusOf(checked.given().diagnostics());
        mFiles.push_back({file == "-" ? "stdin" : file, std::move(checked)});
        return status;
    }

    int finish() override {
        std::vector<SarifFile> files;
        for (const Kept& kept : mFiles) {
            const LoadedFile& loaded = kept.checked.given();
            files.push_back({kept.path, &loaded.source(), &loaded.diagnostics()});
        }
        printAnswer(sarifLog({kProgram, VESK_VERSION, VESK_DOC_URI}, files));
        return 0;
    }

private:
    const CheckerOptions& mOptions;
    struct Kept {
        std::string path;
        CheckedFile checked;
    };
    std::vector<Kept> mFiles;
};

}  // namespace

std::unique_ptr<Consumer> makeSarifConsumer(const CheckerOptions& options) {
    return std::make_unique<SarifConsumer>(options);
}

}  // namespace vesk
