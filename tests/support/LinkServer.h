#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

// (Shared by the link tests and the link benchmarks.)
// The reference server in its own process on a free loopback port, ended by its pid. Its
// stdout is read line by line for the whole run ("PORT", "HTTP", "CODE ...", "LOGIN ...");
// its stdin takes commands ("DROP").
class LinkServer {
public:
    static constexpr const char* KEY = "t3stK3y!";

    // The account side: what a test hands the login commands and the account web service.
    struct Accounts {
        std::string salt;                   // --salt; empty: no login is signed right
        std::vector<std::string> accounts;  // --account ID:PASSWORD each
        double dropAfterLogin = -1;         // --drop-after-login seconds; < 0: never
        bool http = false;                  // --http-port 0, and the keys below
        std::string rsaKeyFile;             // --rsa-key, a PEM private key
        std::string skey;                   // --skey
        std::string desKey;                 // --des-key (8 characters)
        std::string smsKey;                 // --sms-key
        std::string httpMode = "normal";    // --http-mode
    };

    // `flood`: how many frames the flood mode sends per request.
    explicit LinkServer(const std::string& mode, int flood = 20000) { Start(mode, flood, nullptr); }
    LinkServer(const std::string& mode, const Accounts& accounts) { Start(mode, 20000, &accounts); }
    LinkServer(const LinkServer&) = delete;
    LinkServer& operator=(const LinkServer&) = delete;

    ~LinkServer() {
        if (m_commands >= 0) close(m_commands);
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_reader.joinable()) m_reader.join();
    }
    int Port() const { return m_port; }
    // The account web service's port (0: not asked for, or it did not start).
    int HttpPort() const { return m_httpPort; }
    pid_t Pid() const { return m_pid; }

    // The first line the server printed after the ones taken before that starts with `prefix`,
    // waiting up to `seconds`; the lines before it are skipped. Nothing: it did not come.
    std::optional<std::string> NextLine(const std::string& prefix, double seconds = 10.0) {
        std::unique_lock<std::mutex> lock(m_lock);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            while (!m_lines.empty()) {
                std::string line = std::move(m_lines.front());
                m_lines.pop_front();
                if (line.rfind(prefix, 0) == 0) return line;
            }
            if (m_ended || m_changed.wait_until(lock, deadline) == std::cv_status::timeout) {
                if (m_lines.empty()) return std::nullopt;
            }
        }
    }
    // Every line the server printed and no one has taken yet, one per line: what a failed
    // test reports to say what the server saw.
    std::string Unread() {
        std::lock_guard<std::mutex> lock(m_lock);
        std::string text;
        for (const std::string& line : m_lines) text += line + "\n";
        return text;
    }
    // The code the account service issued next for `phone` ("CODE <phone> <code>").
    std::optional<std::string> NextCode(const std::string& phone, double seconds = 10.0) {
        auto line = NextLine("CODE " + phone + " ", seconds);
        if (!line) return std::nullopt;
        return line->substr(line->rfind(' ') + 1);
    }
    // Every client link is closed at once.
    bool Drop() { return Command("DROP\n"); }

private:
    static std::string Script() {
#ifdef CUBEPAIRS_TEST_DIR
        return std::string(CUBEPAIRS_TEST_DIR) + "/../tools/linkserver/linkserver.py";
#else
        return std::string(CUBEPAIRS_BENCH_DIR) + "/../tools/linkserver/linkserver.py";
#endif
    }

    void Start(const std::string& mode, int flood, const Accounts* accounts) {
        std::vector<std::string> args = {"/usr/bin/python3", Script(), "--key", KEY, "--mode", mode, "--flood",
                                         std::to_string(flood)};
        if (accounts) {
            if (!accounts->salt.empty()) args.insert(args.end(), {"--salt", accounts->salt});
            for (const std::string& a : accounts->accounts) args.insert(args.end(), {"--account", a});
            if (accounts->dropAfterLogin >= 0)
                args.insert(args.end(), {"--drop-after-login", std::to_string(accounts->dropAfterLogin)});
            if (accounts->http) {
                args.insert(args.end(), {"--http-port", "0", "--http-mode", accounts->httpMode});
                if (!accounts->rsaKeyFile.empty()) args.insert(args.end(), {"--rsa-key", accounts->rsaKeyFile});
                if (!accounts->skey.empty()) args.insert(args.end(), {"--skey", accounts->skey});
                if (!accounts->desKey.empty()) args.insert(args.end(), {"--des-key", accounts->desKey});
                if (!accounts->smsKey.empty()) args.insert(args.end(), {"--sms-key", accounts->smsKey});
            }
        }
        int out[2], in[2];
        if (pipe(out) != 0) return;
        if (pipe(in) != 0) {
            close(out[0]);
            close(out[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(in[0]);
        m_commands = in[1];
        FILE* stream = fdopen(out[0], "r");
        if (!stream) {
            close(out[0]);
            return;
        }
        m_reader = std::thread([this, stream] { ReadLines(stream); });
        if (auto port = NextLine("PORT ", 20.0)) m_port = std::stoi(port->substr(5));
        if (accounts && accounts->http)
            if (auto port = NextLine("HTTP ", 20.0)) m_httpPort = std::stoi(port->substr(5));
    }

    void ReadLines(FILE* stream) {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, stream)) {
            std::string line(buffer);
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
            std::lock_guard<std::mutex> lock(m_lock);
            m_lines.push_back(std::move(line));
            m_changed.notify_all();
        }
        std::fclose(stream);
        std::lock_guard<std::mutex> lock(m_lock);
        m_ended = true;
        m_changed.notify_all();
    }

    bool Command(const std::string& line) {
        if (m_commands < 0) return false;
        return write(m_commands, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    }

    pid_t m_pid = -1;
    int m_port = 0;
    int m_httpPort = 0;
    int m_commands = -1;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::string> m_lines;
    bool m_ended = false;
    std::thread m_reader;
};

}  // namespace testsupport
