// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "EndlessFifo.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk_test {

EndlessFifo::EndlessFifo(const std::string& path, const std::string& head)
    : mCreated(mkfifo(path.c_str(), 0600) == 0) {
    if (!mCreated) return;
    // A closed reader shows as EPIPE, not as the end of the process. (It
    // cannot fail: SIGPIPE is a signal that may be ignored.)
    (void)signal(SIGPIPE, SIG_IGN);
    mWriter = std::thread([this, path, head] {
        constexpr size_t kBound = size_t(256) << 20;
        int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return;
        size_t written = static_cast<size_t>(write(fd, head.data(), head.size()));
        const std::string garbage(4096, '<');
        while (written < kBound) {
            ssize_t n = write(fd, garbage.data(), garbage.size());
            if (n < 0) {
                mReaderLeft = errno == EPIPE;
                break;
            }
            written += static_cast<size_t>(n);
        }
        close(fd);
    });
}

EndlessFifo::~EndlessFifo() {
    if (mWriter.joinable()) mWriter.join();
}

bool EndlessFifo::readerLeft() {
    if (mWriter.joinable()) mWriter.join();
    return mReaderLeft;
}

}  // namespace vesk_test
