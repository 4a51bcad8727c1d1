#include "tests/support/host/pty_peer.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

namespace test {

void PtyPeer::StartWatcher() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    const pid_t group = pid_;
    watcher_ = fork();
    if (watcher_ == 0) {
        // In a group of its own, so that whatever ends the test's group leaves it to do its work; it holds nothing
        // of the test but the pipe's reading end.
        setpgid(0, 0);
        signal(SIGINT, SIG_IGN);
        signal(SIGTERM, SIG_IGN);
        for (int fd = 0; fd < 4096; ++fd) {
            if (fd != ends[0]) close(fd);
        }
        char byte = 0;
        while (read(ends[0], &byte, 1) < 0 && errno == EINTR) {
        }
        kill(-group, SIGKILL);
        _exit(0);
    }
    close(ends[0]);
    if (watcher_ < 0) {
        close(ends[1]);
        return;
    }
    watcherPipe_ = ends[1];
}

PtyPeer::PtyPeer(std::string_view script) {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvalith-pty-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "no temporary directory";
        return;
    }
    directory_ = pattern;
    const std::string link = directory_ + "/line";
    // socat's own address syntax would split the script, so the shell reads it from a file.
    const std::string scriptPath = directory_ + "/peer.sh";
    std::ofstream(scriptPath) << "PEER_DIR='" << directory_ << "'\n" << script << "\n";
    const std::string pty = "PTY,link=" + link + ",rawer,wait-slave";
    const std::string system = "EXEC:sh " + scriptPath;
    pid_ = fork();
    if (pid_ == 0) {
        // In a process group of its own, which ends with it: what the script starts would otherwise outlive the test.
        setpgid(0, 0);
        execlp("socat", "socat", "-b65536", pty.c_str(), system.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    setpgid(pid_, pid_);
    StartWatcher();
    // socat makes the link once the pseudo-terminal is ready; until then there is nothing to open.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        struct stat info {};
        if (lstat(link.c_str(), &info) == 0) {
            device_ = link;
            return;
        }
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "socat made no pseudo-terminal";
}

void PtyPeer::End() {
    if (pid_ <= 0) return;
    // A relay, or a peer still waiting out its own time-outs, goes with socat, and whatever stays on after the
    // polite request is killed.
    kill(-pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    kill(-pid_, SIGKILL);
    pid_ = -1;
    if (watcherPipe_ >= 0) close(watcherPipe_);
    if (watcher_ > 0) waitpid(watcher_, nullptr, 0);
    watcherPipe_ = watcher_ = -1;
}

PtyPeer::~PtyPeer() {
    End();
    if (directory_.empty()) return;
    // A peer's own children may still be taking their links away while the directory goes.
    for (int tries = 0; tries < 50; ++tries) {
        std::error_code failed;
        std::filesystem::remove_all(directory_, failed);
        if (!failed) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace test
