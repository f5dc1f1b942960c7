#include "frontend/screen.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace geninst::frontend {

namespace {

using std::chrono::milliseconds;
using TClock = std::chrono::steady_clock;

// Connects a new socket of `family` to `address`, giving up after `timeout`.
bool ConnectsWithin(int family, const sockaddr* address, socklen_t length, milliseconds timeout) {
    const int fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool connected = connect(fd, address, length) == 0;
    if (!connected && errno == EINPROGRESS) {
        pollfd ready{fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        connected = poll(&ready, 1, static_cast<int>(timeout.count())) == 1 &&
                    getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    close(fd);
    return connected;
}

// A Unix socket by its path; a path that begins with a zero byte names a
// socket of Linux's abstract namespace.
bool LocalSocketConnects(const std::string& path, milliseconds timeout) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() +
                                               (path[0] == '\0' ? 0 : 1));
    return ConnectsWithin(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length, timeout);
}

bool TcpConnects(const std::string& host, int port, milliseconds timeout) {
    addrinfo wanted{};
    wanted.ai_socktype = SOCK_STREAM;
    wanted.ai_flags = AI_ADDRCONFIG;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &wanted, &found) != 0) return false;
    const auto giveUp = TClock::now() + timeout;
    bool connected = false;
    for (const addrinfo* a = found; a && !connected; a = a->ai_next) {
        const auto left = std::chrono::duration_cast<milliseconds>(giveUp - TClock::now());
        if (left <= milliseconds(0)) break;
        connected = ConnectsWithin(a->ai_family, a->ai_addr, a->ai_addrlen, left);
    }
    freeaddrinfo(found);
    return connected;
}

} // namespace

bool XDisplayReachable(const std::string& display, milliseconds timeout) {
    std::string host = display;
    std::string protocol;
    if (const std::size_t slash = host.find('/'); slash != std::string::npos && slash > 0) {
        protocol = host.substr(0, slash);
        host.erase(0, slash + 1);
    }
    if (host.starts_with('/')) return LocalSocketConnects(host, timeout); // a socket's path
    const std::size_t colon = host.rfind(':');
    if (colon == std::string::npos) return false;
    const std::string number = host.substr(colon + 1, host.find('.', colon) - colon - 1);
    host.erase(colon);
    int displayNumber = -1;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), displayNumber);
    if (error != std::errc() || end != number.data() + number.size() || displayNumber < 0 ||
        host.ends_with(':')) // DECnet, which nothing speaks any more
        return false;
    if (host.empty() || host == "unix" || protocol == "unix") {
        const std::string socket = "/tmp/.X11-unix/X" + number;
        return LocalSocketConnects(std::string(1, '\0') + socket, timeout) ||
               LocalSocketConnects(socket, timeout);
    }
    if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
    return TcpConnects(host, 6000 + displayNumber, timeout);
}

bool WaylandReachable(const std::string& name, const std::string& runtimeFolder) {
    if (name.empty()) return false;
    if (name.starts_with('/')) return LocalSocketConnects(name, milliseconds(1000));
    if (runtimeFolder.empty()) return false;
    return LocalSocketConnects(runtimeFolder + "/" + name, milliseconds(1000));
}

} // namespace geninst::frontend
