// Servers of the tests' own in place of a screen's (POSIX): an X server or
// Wayland compositor that answers what a client first sends with bytes the
// test gives, or keeps silent, or closes each connection at once.
#pragma once

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace geninst::testing {

enum class TServerManner {
    Answers, // sends its answer once the client has sent something
    Silent,  // takes the connection and never writes
    Closes,  // closes each connection as soon as it has taken it
};

// A server on a Unix socket or a free TCP port of 127.0.0.1, serving every
// connection on a thread of its own until it goes.
class TFakeServer {
public:
    // On the Unix socket `path`, of the abstract namespace when it begins
    // with a zero byte; Fd() is negative when the name is taken.
    TFakeServer(const std::string& path, TServerManner manner, std::string answer = {})
        : Manner_(manner), Answer_(std::move(answer)) {
        Listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.data(), path.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
        Start(reinterpret_cast<sockaddr*>(&address), length);
    }
    explicit TFakeServer(TServerManner manner, std::string answer = {})
        : Manner_(manner), Answer_(std::move(answer)) {
        Listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        Start(reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        if (Listener_ >= 0 &&
            getsockname(Listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            Port_ = ntohs(address.sin_port);
    }
    ~TFakeServer() { Stop(); }
    TFakeServer(const TFakeServer&) = delete;
    TFakeServer& operator=(const TFakeServer&) = delete;

    int Fd() const { return Listener_; }
    int Port() const { return Port_; }
    // What each client sent, in the order of the connections.
    std::vector<std::string> Received() const {
        std::lock_guard<std::mutex> hold(Mutex_);
        return Received_;
    }
    // Ends the service and frees the name; a Unix socket's file stays.
    void Stop() {
        if (Serving_.joinable()) {
            const char stop = 0;
            while (write(StopPipe_[1], &stop, 1) < 0 && errno == EINTR) {
            }
            Serving_.join();
        }
        for (int fd : {Listener_, StopPipe_[0], StopPipe_[1]})
            if (fd >= 0) close(fd);
        Listener_ = StopPipe_[0] = StopPipe_[1] = -1;
    }

private:
    void Start(sockaddr* address, socklen_t length) {
        if (Listener_ < 0 || bind(Listener_, address, length) != 0 || listen(Listener_, 16) != 0 ||
            pipe2(StopPipe_, O_CLOEXEC) != 0) {
            Stop();
            return;
        }
        Serving_ = std::thread([this] { Serve(); });
    }

    void Serve() {
        struct TClient {
            int Fd;
            std::size_t Index;
            bool Answered = false;
        };
        std::vector<TClient> clients;
        for (;;) {
            std::vector<pollfd> watched{{StopPipe_[0], POLLIN, 0}, {Listener_, POLLIN, 0}};
            for (const TClient& client : clients)
                watched.push_back({client.Fd, POLLIN, 0});
            if (poll(watched.data(), watched.size(), -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (watched[0].revents != 0) break;
            for (std::size_t i = clients.size(); i-- > 0;) {
                if (watched[i + 2].revents == 0) continue;
                TClient& client = clients[i];
                char buffer[4096];
                const ssize_t got = read(client.Fd, buffer, sizeof buffer);
                if (got <= 0) {
                    close(client.Fd);
                    clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
                {
                    std::lock_guard<std::mutex> hold(Mutex_);
                    Received_[client.Index].append(buffer, static_cast<std::size_t>(got));
                }
                if (Manner_ == TServerManner::Answers && !client.Answered) {
                    client.Answered = true;
                    ssize_t ignored = send(client.Fd, Answer_.data(), Answer_.size(), MSG_NOSIGNAL);
                    (void)ignored;
                }
            }
            if (watched[1].revents != 0) {
                const int fd = accept4(Listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd < 0) continue;
                if (Manner_ == TServerManner::Closes) {
                    close(fd);
                    continue;
                }
                std::lock_guard<std::mutex> hold(Mutex_);
                clients.push_back({fd, Received_.size()});
                Received_.emplace_back();
            }
        }
        for (const TClient& client : clients)
            close(client.Fd);
    }

    TServerManner Manner_;
    std::string Answer_;
    int Listener_ = -1;
    int Port_ = 0;
    int StopPipe_[2] = {-1, -1};
    mutable std::mutex Mutex_;
    std::vector<std::string> Received_;
    std::thread Serving_;
};

// The first bytes of an X server's successful answer to a client that
// sends its numbers least significant byte first: protocol 11.0, and the
// length of a setup that the probe does not read.
inline std::string XSuccessReply() {
    return std::string("\x01\x00\x0b\x00\x00\x00\x02\x00", 8) + std::string(8, '\0');
}

// An X server's refusal with `reason`, least significant byte first.
inline std::string XFailedReply(const std::string& reason) {
    const std::size_t padded = (reason.size() + 3) / 4 * 4;
    std::string reply{'\0', static_cast<char>(reason.size()), 11, 0, 0,
                      0,    static_cast<char>(padded / 4),    0};
    return reply + reason + std::string(padded - reason.size(), '\0');
}

// A Wayland compositor's first event: wl_registry (object 2) announcing one
// global, in the host's byte order as Wayland has it.
inline std::string WaylandGlobalEvent() {
    const std::string name = "wl_compositor";
    std::string event;
    const auto word = [&event](std::uint32_t value) {
        event.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    const std::uint32_t size = 8 + 4 + 4 + 16 + 4;
    word(2);
    word(size << 16 | 0);
    word(1);
    word(static_cast<std::uint32_t>(name.size() + 1));
    event += name;
    event.append(16 - name.size(), '\0');
    word(4);
    return event;
}

// An X display of the test's own: the abstract socket of a display number
// that nothing else uses, served in `manner`.
struct TFakeXDisplay {
    explicit TFakeXDisplay(TServerManner manner = TServerManner::Answers,
                           const std::string& answer = XSuccessReply()) {
        for (Number = 4100; Number < 4200; ++Number) {
            Server = std::make_unique<TFakeServer>(
                std::string(1, '\0') + "/tmp/.X11-unix/X" + std::to_string(Number), manner, answer);
            if (Server->Fd() >= 0) return;
        }
    }
    std::string Name() const { return ":" + std::to_string(Number); }
    int Number = 0;
    std::unique_ptr<TFakeServer> Server;
};

// A display number with no server behind it.
inline std::string DisplayWithoutServer() {
    for (int number = 7171;; ++number) {
        TFakeServer probe(std::string(1, '\0') + "/tmp/.X11-unix/X" + std::to_string(number),
                          TServerManner::Silent);
        if (probe.Fd() >= 0 &&
            !std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)))
            return ":" + std::to_string(number);
    }
}

} // namespace geninst::testing
