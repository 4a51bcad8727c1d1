#include "tests/support/host/pty_peer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

// A process that is gone, or only waits to be reaped.
bool Gone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return true;
    const std::size_t state = text.rfind(')');
    return state != std::string::npos && state + 2 < text.size() && text[state + 2] == 'Z';
}

TEST(PtyPeerTest, WhatAPeersScriptStartedEndsWithATestThatDiesWithoutEndingIt) {
    // A test that crashes, or that is killed on its time-out, never ends its peers; their programs must not stay.
    int report[2];
    // Not inherited by the peer, so that only the dying test holds it.
    ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
    const pid_t dying = fork();
    if (dying == 0) {
        close(report[0]);
        test::PtyPeer peer("sleep 300 & echo $! >\"$PEER_DIR/sleeper\"; wait");
        // The script starts once somebody holds the line.
        const int line = open(peer.Device().c_str(), O_RDWR | O_NOCTTY);
        const std::string pidFile = peer.Directory() + "/sleeper";
        std::string pid;
        for (int i = 0; i < 500 && pid.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::ifstream(pidFile) >> pid;
        }
        const std::string message = pid + " " + peer.Directory() + "\n";
        (void)!write(report[1], message.data(), message.size());
        (void)line;
        kill(getpid(), SIGKILL);
    }
    close(report[1]);
    std::string message;
    char chunk[256];
    for (ssize_t n; message.find('\n') == std::string::npos && (n = read(report[0], chunk, sizeof chunk)) > 0;)
        message.append(chunk, static_cast<std::size_t>(n));
    close(report[0]);
    waitpid(dying, nullptr, 0);
    const std::size_t blank = message.find(' ');
    ASSERT_NE(blank, std::string::npos) << message;
    const pid_t sleeper = std::stoi(message.substr(0, blank));
    const std::string directory = message.substr(blank + 1, message.size() - blank - 2);
    ASSERT_GT(sleeper, 1);
    for (int i = 0; i < 500 && !Gone(sleeper); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(Gone(sleeper));
    kill(sleeper, SIGKILL);
    std::filesystem::remove_all(directory);
}

}  // namespace
