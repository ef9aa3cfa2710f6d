#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

extern char** environ;

// A real static web server for the download tests: Debian's nginx on two free loopback ports,
// plain and TLS, serving `root` as it is. The TLS side shows a certificate for "localhost"
// signed by a test authority made here with openssl (CaFile()); everything it writes stays in
// `work`. Stopped (and waited for) when the object goes.
class ContentServer {
public:
    // `extraLocations` goes into the server block as it is (nginx syntax).
    ContentServer(const std::string& root, const std::string& work, const std::string& extraLocations = "")
        : m_work(work) {
        std::filesystem::create_directories(m_work);
        if (!MakeCertificates()) return;
        m_plainPort = FreePort();
        m_tlsPort = FreePort();
        WriteConfig(root, extraLocations);
        Start();
    }
    ~ContentServer() { Stop(); }
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    bool Running() const { return m_pid > 0; }
    // Why it is not running.
    const std::string& Error() const { return m_error; }
    std::string PlainUrl() const { return "http://127.0.0.1:" + std::to_string(m_plainPort) + "/"; }
    std::string TlsUrl() const { return "https://localhost:" + std::to_string(m_tlsPort) + "/"; }
    // The same TLS server under a name its certificate does not carry.
    std::string TlsUrlWrongHost() const { return "https://127.0.0.1:" + std::to_string(m_tlsPort) + "/"; }
    std::string CaFile() const { return m_work + "/ca.crt"; }
    int PlainPort() const { return m_plainPort; }
    pid_t MasterPid() const { return m_pid; }

    // A port nobody listens on right now (the kernel's choice; closed again at once).
    static int FreePort() {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        close(fd);
        return ntohs(addr.sin_port);
    }

    static bool Accepts(int port) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        close(fd);
        return ok;
    }

    void Stop() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        int status = 0;
        for (int i = 0; i < 100 && waitpid(m_pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (waitpid(m_pid, &status, WNOHANG) == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        }
        m_pid = -1;
    }

private:
    bool Run(const std::string& command) {
        int rc = std::system((command + " >>'" + m_work + "/openssl.log' 2>&1").c_str());
        if (rc != 0) m_error = "failed: " + command;
        return rc == 0;
    }

    bool MakeCertificates() {
        const std::string w = "'" + m_work + "'";
        const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        if (!Run("openssl req -x509" + key + " -keyout " + w + "/ca.key -out " + w +
                 "/ca.crt -days 2 -subj '/CN=Cube Pairs Test Authority'"))
            return false;
        if (!Run("openssl req" + key + " -keyout " + w + "/server.key -out " + w + "/server.csr -subj /CN=localhost"))
            return false;
        std::ofstream(m_work + "/server.ext") << "subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\n";
        return Run("openssl x509 -req -in " + w + "/server.csr -CA " + w + "/ca.crt -CAkey " + w +
                   "/ca.key -CAcreateserial -out " + w + "/server.crt -days 2 -extfile " + w + "/server.ext");
    }

    void WriteConfig(const std::string& root, const std::string& extra) {
        const std::string& w = m_work;
        std::ofstream conf(w + "/nginx.conf");
        // Started by root, nginx hands its worker to an unprivileged user, which cannot enter the
        // test's own folders (made for their owner alone); the worker stays the test's user.
        if (::geteuid() == 0) conf << "user root;\n";
        conf << "daemon off;\nworker_processes 1;\npid " << w << "/nginx.pid;\nerror_log " << w
             << "/error.log warn;\nevents { worker_connections 512; }\nhttp {\n  access_log off;\n"
             << "  client_body_temp_path " << w << "/body;\n  proxy_temp_path " << w << "/proxy;\n"
             << "  fastcgi_temp_path " << w << "/fastcgi;\n  uwsgi_temp_path " << w << "/uwsgi;\n"
             << "  scgi_temp_path " << w << "/scgi;\n  default_type application/octet-stream;\n"
             << "  server {\n    listen 127.0.0.1:" << m_plainPort << ";\n    listen 127.0.0.1:" << m_tlsPort
             << " ssl;\n    ssl_certificate " << w << "/server.crt;\n    ssl_certificate_key " << w
             << "/server.key;\n    root " << root << ";\n    location = /moved { return 302 /hello.txt; }\n"
             << extra << "\n  }\n}\n";
    }

    void Start() {
        std::string conf = m_work + "/nginx.conf";
        std::string errors = m_work + "/error.log";
        const char* argv[] = {"nginx", "-p", m_work.c_str(), "-c", conf.c_str(), "-e", errors.c_str(), nullptr};
        pid_t pid = -1;
        int rc = posix_spawnp(&pid, "nginx", nullptr, nullptr, const_cast<char* const*>(argv), environ);
        if (rc != 0) rc = posix_spawn(&pid, "/usr/sbin/nginx", nullptr, nullptr, const_cast<char* const*>(argv), environ);
        if (rc != 0) {
            m_error = "nginx (Debian nginx-light, scripts/setup) did not start";
            return;
        }
        m_pid = pid;
        for (int i = 0; i < 250; ++i) {
            if (Accepts(m_plainPort) && Accepts(m_tlsPort)) return;
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                std::ifstream log(errors);
                std::string text((std::istreambuf_iterator<char>(log)), {});
                m_error = "nginx ended at start: " + text;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        m_error = "nginx did not listen within 5 s";
        Stop();
    }

    std::string m_work;
    int m_plainPort = 0;
    int m_tlsPort = 0;
    pid_t m_pid = -1;
    std::string m_error;
};
