#include "support/resetting_server.h"

#include <QMutex>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace plenora::test {

struct ResettingServer::State {
    int listener = -1;
    int port = 0;
    // How many requests, counted over all connections together, get an answer before the reset.
    int answered = 0;
    std::atomic<bool> stopping{false};
    mutable QMutex mutex;
    QList<QByteArray> lines;
    std::vector<int> connections;
    std::vector<std::thread> threads;
    std::thread acceptor;

    // Reads one request whole; false when the peer went first.
    static bool readRequest(int fd, std::string& pending, std::string& head)
    {
        char buffer[4096];
        size_t end;
        // Bytes read past the blank line stay in pending, so a request sent right behind another
        // on the same connection is kept for the next call.
        while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) {
                return false;
            }
            pending.append(buffer, size_t(n));
        }
        head = pending.substr(0, end);
        pending.erase(0, end + 4);
        size_t length = 0;
        // Every header line is checked for "content-length:" in any case; "Content-Length: 12"
        // gives 12, as stoul skips the leading space, and no such header means no body.
        for (size_t at = 0; (at = head.find("\r\n", at)) != std::string::npos;) {
            at += 2;
            static const std::string name = "content-length:";
            std::string field = head.substr(at, name.size());
            for (char& c : field) {
                c = char(std::tolower(static_cast<unsigned char>(c)));
            }
            if (field == name) {
                length = std::stoul(head.substr(at + name.size(), head.find("\r\n", at) - at - name.size()));
            }
        }
        while (pending.size() < length) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) {
                return false;
            }
            pending.append(buffer, size_t(n));
        }
        // The body is read so the next request starts at the right byte, then thrown away.
        pending.erase(0, length);
        return true;
    }

    void serve(int fd)
    {
        std::string pending;
        std::string head;
        while (!stopping && readRequest(fd, pending, head)) {
            int number;
            {
                QMutexLocker lock(&mutex);
                lines.append(QByteArray::fromStdString(head.substr(0, head.find("\r\n"))));
                number = int(lines.size());
            }
            // With answered = 1, the first request on any connection gets "ok", and the second, on
            // the same or another connection, gets a reset.
            if (number <= answered) {
                static const char answer[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: keep-alive\r\n\r\nok";
                // sizeof counts the terminating NUL, hence the - 1.
                if (::write(fd, answer, sizeof answer - 1) < 0) {
                    break;
                }
                continue;
            }
            break;
        }
        // A zero linger time makes close() reset the connection.
        const linger reset{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        QMutexLocker lock(&mutex);
        std::erase(connections, fd);  // before its number can be given to another socket
        ::close(fd);
    }
};

ResettingServer::ResettingServer(int answered) : state_(std::make_shared<State>())
{
    State& s = *state_;
    s.answered = answered;
    s.listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The address has port 0, so bind picks a free port, which getsockname reads back.
    if (s.listener < 0 || ::bind(s.listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(s.listener, 16) != 0 || ::getsockname(s.listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        throw std::runtime_error("ResettingServer: cannot listen on 127.0.0.1");
    }
    s.port = ntohs(address.sin_port);
    s.acceptor = std::thread([state = state_] {
        for (;;) {
            const int fd = ::accept(state->listener, nullptr, nullptr);
            // accept fails once the destructor shuts the listener down; a connection accepted just
            // as stopping was set is closed unserved.
            if (fd < 0 || state->stopping) {
                if (fd >= 0) {
                    ::close(fd);
                }
                return;
            }
            // Held so the destructor sees connections and threads in step while it shuts them
            // down.
            QMutexLocker lock(&state->mutex);
            state->connections.push_back(fd);
            state->threads.emplace_back([state, fd] { state->serve(fd); });
        }
    });
}

ResettingServer::~ResettingServer()
{
    State& s = *state_;
    s.stopping = true;
    ::shutdown(s.listener, SHUT_RDWR);
    s.acceptor.join();
    ::close(s.listener);
    std::vector<std::thread> threads;
    {
        QMutexLocker lock(&s.mutex);
        for (int fd : s.connections) {
            ::shutdown(fd, SHUT_RDWR);  // wakes a read that waits; the thread closes it
        }
        // The threads are taken out under the lock but joined outside it, because each serve locks
        // the same mutex as it ends.
        threads.swap(s.threads);
    }
    for (std::thread& t : threads) {
        t.join();
    }
}

QUrl ResettingServer::url(const QString& pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(state_->port) + pathAndQuery);
}

// Counts every request line received, including the one answered with a reset.
int ResettingServer::requestCount() const
{
    QMutexLocker lock(&state_->mutex);
    return int(state_->lines.size());
}

QList<QByteArray> ResettingServer::requestLines() const
{
    QMutexLocker lock(&state_->mutex);
    return state_->lines;
}

}  // namespace plenora::test
