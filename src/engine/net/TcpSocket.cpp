/*
 * Wraps one POSIX TCP stream descriptor from creation to release. Create opens it, Connect
 * resolves the host and waits for the far end, and SendAll and Receive then block on it from
 * separate threads. Two atomic flags are shared between them: m_closed is set once and never
 * cleared, so a closed socket cannot be connected again, while m_connected drops on send and
 * receive errors, on a closed peer and on Close. Close only shuts the connection down; the
 * destructor gives the descriptor back.
 */
#include "engine/net/TcpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::shared_ptr<TcpSocket> TcpSocket::Create() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    return std::shared_ptr<TcpSocket>(new TcpSocket(fd));
}

TcpSocket::~TcpSocket() { ::close(m_fd); }

bool TcpSocket::Connect(const std::string& host, int port, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); rc != 0 || !found) {
        error = std::string("cannot resolve ") + host + ": " + gai_strerror(rc);
        return false;
    }
    sockaddr_in address{};
    std::memcpy(&address, found->ai_addr, sizeof(address));
    ::freeaddrinfo(found);

    // Connect without blocking, then wait in short slices so that Close() ends the wait
    // promptly even when the far end never answers.
    const int flags = ::fcntl(m_fd, F_GETFL, 0);
    ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK);
    int rc = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    if (rc != 0 && errno != EINPROGRESS) {
        error = std::string("connect: ") + std::strerror(errno);
        return false;
    }
    // Skipped when connect succeeded at once. Each pass looks at m_closed before a wait of at most
    // 50 ms, which bounds how late a Close is noticed.
    while (rc != 0) {
        if (m_closed.load()) {
            error = "closed while connecting";
            return false;
        }
        pollfd p{m_fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, 50);
        if (ready < 0 && errno != EINTR) {
            error = std::string("poll: ") + std::strerror(errno);
            return false;
        }
        // A timeout (0) or an interrupted poll says nothing about the connection, so go round and
        // look at m_closed again.
        if (ready <= 0) continue;
        // A socket turns writable when the attempt fails as well as when it succeeds; SO_ERROR
        // tells the two apart.
        int soError = 0;
        socklen_t len = sizeof(soError);
        ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &soError, &len);
        if (soError != 0) {
            error = std::string("connect: ") + std::strerror(soError);
            return false;
        }
        rc = 0;
    }
    ::fcntl(m_fd, F_SETFL, flags);
    if (m_closed.load()) {
        error = "closed while connecting";
        return false;
    }
    m_connected.store(true);
    return true;
}

void TcpSocket::Tune(int bufferBytes) {
    const int on = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof(bufferBytes));
    ::setsockopt(m_fd, SOL_SOCKET, SO_SNDBUF, &bufferBytes, sizeof(bufferBytes));
}

bool TcpSocket::SendAll(std::span<const std::uint8_t> data, std::string& error) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error; without it SIGPIPE
        // would by default end the process.
        const ssize_t n = ::send(m_fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? std::string("send: ") + std::strerror(errno) : "send: nothing written";
            m_connected.store(false);
            return false;
        }
        // send may take only part: after 1000 of 1500 bytes the next pass starts at offset 1000
        // with 500 left.
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

long TcpSocket::Receive(std::span<std::uint8_t> buf, std::string& error) {
    for (;;) {
        const ssize_t n = ::recv(m_fd, buf.data(), buf.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::string("recv: ") + std::strerror(errno);
            m_connected.store(false);
            return -1;
        }
        if (n == 0) m_connected.store(false);
        return static_cast<long>(n);
    }
}

void TcpSocket::Close() {
    if (m_closed.exchange(true)) return;
    m_connected.store(false);
    ::shutdown(m_fd, SHUT_RDWR);
}

// The port is left 0 in the address, so the system picks a free one and getsockname reads it back
// in network order. On success the caller owns fd and must close it; on failure fd is -1.
int TcpSocket::ListenLoopback(int& fd) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &len) != 0) {
        ::close(fd);
        fd = -1;
        return 0;
    }
    return ntohs(address.sin_port);
}

}  // namespace engine
