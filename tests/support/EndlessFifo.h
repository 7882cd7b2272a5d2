// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace vesk_test {

// A FIFO at path that feeds head, then garbage, until its reader goes away:
// an input that never ends for a reader that does not stop by itself. A
// bound of 256 MiB only keeps a broken reader from hanging the suite.
class EndlessFifo {
public:
    EndlessFifo(const std::string& path, const std::string& head);
    ~EndlessFifo();
    EndlessFifo(const EndlessFifo&) = delete;
    EndlessFifo& operator=(const EndlessFifo&) = delete;

    bool created() const { return mCreated; }

    // Waits for the writer; true when it stopped because the reader closed.
    bool readerLeft();

private:
    bool mCreated;
    std::atomic<bool> mReaderLeft{false};
    std::thread mWriter;
};

}  // namespace vesk_test
