/*
 * A loopback TCP server that stands in for a unit receiving files. One background thread accepts
 * one connection at a time and reads a 14-byte header, whose little-endian words at bytes 4 and 8
 * give the block size and the block count. It then reads that many blocks, answering as the
 * current TcpBehaviour says. Headers, data and the connection count go into members guarded by
 * m_mutex, so a test can read Files() and Connections() while Run works. Serve copies the
 * behaviour once per connection, so SetBehaviour takes effect from the next connection.
 */
#include "TcpUnit.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace unitsim {

namespace {

// Reads exactly n bytes, waiting at most timeoutMs for each piece; false when the peer
// closed, failed or stayed silent.
bool ReadExactly(int fd, uint8_t* out, size_t n, const std::atomic<bool>& stop) {
    size_t got = 0;
    while (got < n && !stop) {
        pollfd p{fd, POLLIN, 0};
        // Polling in 100 ms slices lets a set stop flag end the wait within about that time; a
        // timeout or EINTR just loops again.
        const int ready = ::poll(&p, 1, 100);
        if (ready < 0 && errno != EINTR) return false;
        if (ready <= 0) continue;
        const ssize_t r = ::recv(fd, out + got, n - got, 0);
        // A recv of 0 means the peer shut its side down.
        if (r <= 0) return false;
        got += size_t(r);
    }
    return got == n;
}

void SendText(int fd, const std::string& text) {
    // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE; the
    // result is ignored.
    if (!text.empty()) ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

// An answer as the behaviour sends it: whole, or in two pieces with a pause between.
void SendAnswer(int fd, const std::string& text, const TcpBehaviour& b) {
    // With splitAfter 2 and a 5-byte answer, 2 bytes go out, then splitGapMs of sleep, then the
    // other 3; a split of 0 or at or past the end sends it whole.
    if (b.splitAfter == 0 || b.splitAfter >= text.size()) {
        SendText(fd, text);
        return;
    }
    SendText(fd, text.substr(0, b.splitAfter));
    std::this_thread::sleep_for(std::chrono::milliseconds(b.splitGapMs));
    SendText(fd, text.substr(b.splitAfter));
}

// The bytes 01 02 00 00 give 0x0201, which is 513.
uint32_t Little32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

TcpUnit::TcpUnit(TcpBehaviour behaviour) : m_behaviour(std::move(behaviour)) {}

TcpUnit::~TcpUnit() { Stop(); }

bool TcpUnit::Start(std::string* error) {
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // 127.0.0.1 only
    // With listenPort 0 the system picks a free port, which getsockname then reads back into
    // m_port.
    addr.sin_port = htons(m_behaviour.listenPort);
    socklen_t len = sizeof addr;
    if (m_listen >= 0) {
        const int on = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(m_listen, 4) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (error) *error = std::string("listen: ") + std::strerror(errno);
        // The thread is not started yet, so Stop only closes the socket.
        Stop();
        return false;
    }
    m_port = ntohs(addr.sin_port);
    // Cleared before the thread starts, so an earlier Stop does not end the new loop at once.
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void TcpUnit::Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_listen >= 0) ::close(m_listen);
    m_listen = -1;
}

void TcpUnit::SetBehaviour(const TcpBehaviour& behaviour) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_behaviour = behaviour;
}

std::vector<TcpFile> TcpUnit::Files() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_files;
}

int TcpUnit::Connections() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connections;
}

void TcpUnit::Run() {
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, 50) != 1) continue;
        const int fd = ::accept(m_listen, nullptr, nullptr);
        if (fd < 0) continue;
        bool refuse;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_connections;
            // Once closeAfterFiles files are recorded, later connections are counted and closed
            // unserved; a negative value turns this off.
            refuse = m_behaviour.closeAfterFiles >= 0 && int(m_files.size()) >= m_behaviour.closeAfterFiles;
        }
        // Each answer leaves at once, so that the pieces of a split one arrive apart.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // Serving runs on this thread, so the next accept waits until this connection ends.
        if (!refuse) Serve(fd);
        ::close(fd);
    }
}

void TcpUnit::Serve(int fd) {
    TcpBehaviour b;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        b = m_behaviour;
    }
    TcpFile file;
    file.header.resize(14);
    // A file is recorded only after all 14 header bytes arrive.
    if (!ReadExactly(fd, file.header.data(), 14, m_stop)) return;
    size_t index;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_files.push_back(file);
        index = m_files.size() - 1;
    }
    // At most the first 5 bytes of headerAnswer are sent.
    SendAnswer(fd, b.headerAnswer.substr(0, 5), b);
    if (b.silentAfterHeader) {
        uint8_t sink[1024];
        // The peer's bytes are drained one at a time until it closes or stop is set.
        while (ReadExactly(fd, sink, 1, m_stop)) {
        }
        return;
    }
    const uint32_t blockSize = Little32(file.header.data() + 4);
    const uint32_t blocks = Little32(file.header.data() + 8);
    std::vector<uint8_t> block(blockSize);
    for (uint32_t k = 1; k <= blocks; ++k) {
        if (!ReadExactly(fd, block.data(), block.size(), m_stop)) return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto& data = m_files[index].data;
            data.insert(data.end(), block.begin(), block.end());
        }
        // The count is 1-based; that block's data is kept, but the file is never marked completed.
        if (int(k) == b.wrongAnswerAtBlock) {
            SendAnswer(fd, b.wrongAnswer, b);
            return;
        }
        // With finalWithLastAnswer, the last block's answer is held back and sent together with
        // the final answer.
        if (k < blocks || !b.finalWithLastAnswer) SendAnswer(fd, b.blockAnswer, b);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_files[index].completed = true;
    }
    if (b.closeAtEnd) return;
    if (b.finalWithLastAnswer && blocks > 0) {
        SendText(fd, b.blockAnswer + (b.silentAtEnd ? "" : b.finalAnswer));
    } else if (!b.silentAtEnd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(b.finalDelayMs));
        // A tool that did not wait for the final answer has shut its side already.
        pollfd p{fd, POLLIN, 0};
        char peek;
        // A readable socket whose peek returns 0 has already been shut by the peer; the final
        // answer is sent anyway.
        if (::poll(&p, 1, 0) == 1 && ::recv(fd, &peek, 1, MSG_PEEK | MSG_DONTWAIT) == 0) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_files[index].leftBeforeFinal = true;
        }
        SendAnswer(fd, b.finalAnswer, b);
    }
    // Wait for the tool to shut its side down.
    uint8_t rest;
    ReadExactly(fd, &rest, 1, m_stop);
}

}  // namespace unitsim
