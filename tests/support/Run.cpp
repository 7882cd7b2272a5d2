// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "Run.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "TempDir.h"

// Runs a program as a child process, under an emulator if one is configured, and returns its exit
// status with what it wrote. Arguments, environment and redirections are all prepared before the
// spawn; the parent then feeds standard input through a pipe, waits for the child, and only after
// that reads the output files back. Output goes to files, not pipes, so a child that writes a lot
// cannot block while the parent is still feeding it.
extern char** environ;

namespace vesk_test {

namespace {

std::string slurp(const std::string& path) {
    // A file that cannot be opened reads as an empty string, which is also what out gives when the
    // output was sent to stdoutFile.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A program may stop reading early, at the first error of its input: the
// broken pipe then ends the input, not the test. SIGPIPE is ignored while
// writing, and EPIPE taken as the end.
void feed(int fd, const std::string& content) {
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    for (size_t done = 0; done < content.size();) {
        ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    sigaction(SIGPIPE, &previous, nullptr);
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& stdinFile, const std::string& dir,
                      const std::string& stdoutFile, const std::vector<std::string>& setEnv,
                      bool mergeErr) {
    TempDir outputs;
    const std::string out = outputs.path() + "/out", err = outputs.path() + "/err";
    std::vector<std::string> words;
    if (VESK_EMULATOR[0] != '\0') words.push_back(VESK_EMULATOR);
    words.push_back(program);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    // argv points into the strings of words, so words must be complete before this loop and stay
    // unchanged until the spawn.
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);

    int pipeFds[2] = {-1, -1};
    // Close-on-exec keeps the pipe's own descriptors out of the program; the copy that dup2 makes
    // on descriptor 0 does not have the flag and so survives.
    if (!stdinFile.empty() && pipe2(pipeFds, O_CLOEXEC) != 0) return {-1, "", "pipe failed"};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string& stdoutPath = stdoutFile.empty() ? out : stdoutFile;
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    if (mergeErr) {
        // File actions run in the order added, so descriptor 1 already refers to the output file
        // when 2 is made a copy of it.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    }
    if (pipeFds[0] >= 0) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
        posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    }
    // Added last, so a relative stdoutFile is opened from the caller's directory, while a relative
    // program path with a slash is resolved from dir.
    if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    std::vector<std::string> variables = setEnv;
    for (char** entry = environ; *entry != nullptr; entry++) {
        std::string variable = *entry;
        std::string name = variable.substr(0, variable.find('='));
        bool replaced = false;
        // The "=" makes this match whole names: with "LANG=C" in setEnv, an inherited "LANG=de" is
        // dropped but "LANGUAGE=de" is kept.
        for (const std::string& set : setEnv) replaced |= set.rfind(name + "=", 0) == 0;
        if (!replaced) variables.push_back(variable);
    }
    std::vector<char*> envp;
    envp.reserve(variables.size() + 1);
    for (std::string& variable : variables) envp.push_back(&variable[0]);
    envp.push_back(nullptr);

    pid_t pid = 0;
    // The emulator is found on PATH, and hands the environment to the guest.
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);

    if (pipeFds[0] >= 0) {
        // With the parent's read end closed, the child holds the last one, so if it exits early
        // feed() gets EPIPE instead of blocking on a full pipe.
        close(pipeFds[0]);
        if (spawned == 0) feed(pipeFds[1], slurp(stdinFile));
        // Closing the write end is what gives the child its end of input; it must come before
        // waitpid, or a child reading to the end would never exit.
        close(pipeFds[1]);
    }
    if (spawned != 0) return {-1, "", "spawn failed"};
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    // A child ended by a signal has no exit status and is reported as -1, but with its output,
    // unlike a failed spawn.
    return {WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, slurp(out),
            mergeErr ? std::string() : slurp(err)};
}

}  // namespace vesk_test
