#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

// (Shared by the link tests and the link benchmarks.)
// The reference server in its own process on a free loopback port, ended by its pid.
class LinkServer {
public:
    static constexpr const char* KEY = "t3stK3y!";

    // `flood`: how many frames the flood mode sends per request.
    explicit LinkServer(const std::string& mode, int flood = 20000) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
#ifdef CUBEPAIRS_TEST_DIR
        const std::string script = std::string(CUBEPAIRS_TEST_DIR) + "/../tools/linkserver/linkserver.py";
#else
        const std::string script = std::string(CUBEPAIRS_BENCH_DIR) + "/../tools/linkserver/linkserver.py";
#endif
        std::vector<std::string> args = {"/usr/bin/python3", script, "--key", KEY, "--mode", mode, "--flood", std::to_string(flood)};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        FILE* in = fdopen(out[0], "r");
        if (in && std::fscanf(in, "PORT %d", &m_port) != 1) m_port = 0;
        if (in) std::fclose(in);
    }
    ~LinkServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    int Port() const { return m_port; }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_port = 0;
};

}  // namespace testsupport
