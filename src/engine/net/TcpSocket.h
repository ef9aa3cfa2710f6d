#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

// One IPv4 TCP stream socket (POSIX). Several threads use one socket at once: one connects,
// then one sends while another receives, and the main thread may Close() it at any time, which
// wakes both. The descriptor itself is released only when the last owner lets go, so a worker
// never reads a number the system has handed to someone else.
class TcpSocket {
public:
    static std::shared_ptr<TcpSocket> Create();
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Resolves host (a name or dotted address) and connects, giving up when Close() is called.
    // False with `error` set on failure.
    bool Connect(const std::string& host, int port, std::string& error);
    // No-delay and both buffer sizes; failures are ignored (the link works without them).
    void Tune(int bufferBytes);

    // Writes every byte; false (and no longer connected) on an error or a closed peer.
    bool SendAll(std::span<const std::uint8_t> data, std::string& error);
    // Bytes read into buf; 0 when the peer closed or Close() was called, -1 on an error.
    long Receive(std::span<std::uint8_t> buf, std::string& error);

    // Ends both directions and wakes blocked calls. Safe from any thread, more than once.
    void Close();
    bool IsConnected() const { return m_connected.load(); }
    bool IsClosed() const { return m_closed.load(); }

    // A listening socket on 127.0.0.1 (tests): returns its port, or 0.
    static int ListenLoopback(int& fd);

private:
    explicit TcpSocket(int fd) : m_fd(fd) {}

    const int m_fd;
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_closed{false};
};

}  // namespace engine
