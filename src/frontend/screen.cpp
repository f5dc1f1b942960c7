#include "frontend/screen.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace geninst::frontend {

namespace {

using std::chrono::milliseconds;
using TClock = std::chrono::steady_clock;
using TDeadline = TClock::time_point;

int MillisecondsLeft(TDeadline deadline) {
    const auto left = std::chrono::ceil<milliseconds>(deadline - TClock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until `fd` is ready for `events` or `deadline` has passed.
bool ReadyBefore(int fd, short events, TDeadline deadline) {
    for (;;) {
        pollfd ready{fd, events, 0};
        const int got = poll(&ready, 1, MillisecondsLeft(deadline));
        if (got > 0) return true;
        if (got == 0 || errno != EINTR) return false;
    }
}

// A connected socket, closed when it goes.
class TConnection {
public:
    TConnection() = default;
    explicit TConnection(int fd) : Fd_(fd) {}
    ~TConnection() { Close(); }
    TConnection(TConnection&& other) noexcept : Fd_(other.Fd_) { other.Fd_ = -1; }
    TConnection& operator=(TConnection&& other) noexcept {
        if (this != &other) {
            Close();
            Fd_ = other.Fd_;
            other.Fd_ = -1;
        }
        return *this;
    }
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    explicit operator bool() const { return Fd_ >= 0; }
    int Fd() const { return Fd_; }

    bool SendBefore(std::string_view bytes, TDeadline deadline) const {
        while (!bytes.empty()) {
            const ssize_t sent = send(Fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent > 0)
                bytes.remove_prefix(static_cast<std::size_t>(sent));
            else if (!(sent < 0 && Retried(POLLOUT, deadline)))
                return false;
        }
        return true;
    }

    // Exactly `size` bytes into `into`; false when the peer closed first or
    // the time ran out.
    bool ReceiveBefore(unsigned char* into, std::size_t size, TDeadline deadline) const {
        while (size > 0) {
            const ssize_t got = recv(Fd_, into, size, 0);
            if (got > 0) {
                into += got;
                size -= static_cast<std::size_t>(got);
            } else if (!(got < 0 && Retried(POLLIN, deadline))) {
                return false;
            }
        }
        return true;
    }

private:
    // After a call that failed: whether to call again, on an interrupted
    // call or once the socket is ready for `events` before the deadline.
    bool Retried(short events, TDeadline deadline) const {
        return errno == EINTR || (errno == EAGAIN && ReadyBefore(Fd_, events, deadline));
    }
    void Close() {
        if (Fd_ >= 0) close(Fd_);
        Fd_ = -1;
    }
    int Fd_ = -1;
};

// A new socket of `family` connected to `address` before `deadline`.
TConnection ConnectBefore(int family, const sockaddr* address, socklen_t length,
                          TDeadline deadline) {
    TConnection connection(socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!connection) return {};
    if (connect(connection.Fd(), address, length) == 0) return connection;
    if (errno != EINPROGRESS && errno != EINTR) return {};
    int error = 0;
    socklen_t size = sizeof error;
    if (ReadyBefore(connection.Fd(), POLLOUT, deadline) &&
        getsockopt(connection.Fd(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
        return connection;
    return {};
}

// A Unix socket by its path; a path that begins with a zero byte names a
// socket of Linux's abstract namespace.
TConnection ConnectLocal(const std::string& path, TDeadline deadline) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return {};
    std::memcpy(address.sun_path, path.data(), path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() +
                                               (path[0] == '\0' ? 0 : 1));
    return ConnectBefore(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length, deadline);
}

TConnection ConnectTcp(const std::string& host, int port, TDeadline deadline) {
    addrinfo wanted{};
    wanted.ai_socktype = SOCK_STREAM;
    wanted.ai_flags = AI_ADDRCONFIG;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &wanted, &found) != 0) return {};
    TConnection connection;
    for (const addrinfo* a = found; a && !connection && TClock::now() < deadline; a = a->ai_next)
        connection = ConnectBefore(a->ai_family, a->ai_addr, a->ai_addrlen, deadline);
    freeaddrinfo(found);
    return connection;
}

std::string HostName() {
    std::array<char, HOST_NAME_MAX + 1> name{};
    if (gethostname(name.data(), name.size() - 1) != 0) return {};
    return name.data();
}

// Where an X client looks up its cookie: a local connection, or one to the
// loopback address, by the host's name; any other by the server's address.
struct TXAddress {
    std::uint16_t Family = XFamilyLocal;
    std::string Address;
};

TXAddress PeerAddress(int fd) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return {};
    std::string bytes;
    if (peer.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(peer).sin_addr;
        bytes.assign(reinterpret_cast<const char*>(&v4), 4);
    } else if (peer.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
        if (IN6_IS_ADDR_LOOPBACK(&v6)) return {XFamilyLocal, HostName()};
        bytes.assign(reinterpret_cast<const char*>(&v6), 16);
        if (!IN6_IS_ADDR_V4MAPPED(&v6)) return {XFamilyInternet6, bytes};
        bytes.erase(0, 12); // an IPv4 address in IPv6 form
    } else {
        return {XFamilyLocal, HostName()};
    }
    if (bytes[0] == 127) return {XFamilyLocal, HostName()};
    return {XFamilyInternet, bytes};
}

// The bytes of a file no larger than an Xauthority file ever is; empty when
// it cannot be read.
std::string ReadSmallFile(const std::string& path) {
    constexpr std::size_t Largest = 1 << 20;
    std::string bytes;
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return bytes;
    std::array<char, 4096> buffer;
    for (ssize_t got; bytes.size() < Largest;) {
        got = read(file, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    close(file);
    return bytes;
}

void PutLittleEndian16(std::string& to, std::size_t value) {
    to += static_cast<char>(value & 0xFF);
    to += static_cast<char>((value >> 8) & 0xFF);
}

void PutPadded(std::string& to, std::string_view bytes) {
    to += bytes;
    to.append((4 - bytes.size() % 4) % 4, '\0');
}

// The connection setup request, least significant byte first: protocol
// 11.0 and the cookie, if any.
std::string XSetupRequest(const std::optional<TXCookie>& cookie) {
    const std::string_view name = cookie ? std::string_view(cookie->Name) : "";
    const std::string_view data = cookie ? std::string_view(cookie->Data) : "";
    std::string request{'l', '\0'};
    PutLittleEndian16(request, 11);
    PutLittleEndian16(request, 0);
    PutLittleEndian16(request, name.size());
    PutLittleEndian16(request, data.size());
    request.append(2, '\0');
    PutPadded(request, name);
    PutPadded(request, data);
    return request;
}

// The server's text as one line of ours: the padding and line end at its
// end go, what else is not printable ASCII becomes '?'.
std::string ReasonText(const unsigned char* bytes, std::size_t size) {
    while (size > 0 && (bytes[size - 1] == '\0' || std::isspace(bytes[size - 1])))
        --size;
    std::string text;
    for (std::size_t i = 0; i < size; ++i)
        text += bytes[i] >= 0x20 && bytes[i] < 0x7F ? static_cast<char>(bytes[i]) : '?';
    return text;
}

// The answer to the connection setup on `connection`, its cookie looked up
// for `where` and `number`.
TXReply ReadXReply(const TConnection& connection, const TXAddress& where, const std::string& number,
                   const std::string& authorityFile, TDeadline deadline) {
    const std::optional<TXCookie> cookie =
        authorityFile.empty()
            ? std::nullopt
            : FindXCookie(ReadSmallFile(authorityFile), where.Family, where.Address, number);
    if (!connection.SendBefore(XSetupRequest(cookie), deadline)) return {};
    std::array<unsigned char, 8> head{};
    if (!connection.ReceiveBefore(head.data(), head.size(), deadline)) return {};
    const unsigned major = head[2] | head[3] << 8;
    const std::size_t more = 4u * (head[6] | head[7] << 8);
    // The reason follows the first eight bytes; a long one is cut.
    const auto reason = [&](std::size_t size) {
        std::array<unsigned char, 1024> text{};
        size = std::min(size, text.size());
        return connection.ReceiveBefore(text.data(), size, deadline) ? ReasonText(text.data(), size)
                                                                     : std::string();
    };
    switch (head[0]) {
    case 1:
        if (major == 11) return {TXAnswer::Success, {}};
        break;
    case 0:
        if (major == 11) return {TXAnswer::Failed, reason(std::min<std::size_t>(head[1], more))};
        break;
    case 2:
        return {TXAnswer::Authenticate, reason(more)};
    }
    return {};
}

} // namespace

std::optional<TXCookie> FindXCookie(std::string_view authority, std::uint16_t family,
                                    std::string_view address, std::string_view number) {
    std::size_t at = 0;
    const auto take16 = [&](std::uint16_t& value) {
        if (authority.size() - at < 2) return false;
        value = static_cast<std::uint16_t>(static_cast<unsigned char>(authority[at]) << 8 |
                                           static_cast<unsigned char>(authority[at + 1]));
        at += 2;
        return true;
    };
    const auto takeCounted = [&](std::string_view& field) {
        std::uint16_t length = 0;
        if (!take16(length) || authority.size() - at < length) return false;
        field = authority.substr(at, length);
        at += length;
        return true;
    };
    for (;;) {
        std::uint16_t entryFamily = 0;
        std::string_view entryAddress, entryNumber, name, data;
        if (!take16(entryFamily) || !takeCounted(entryAddress) || !takeCounted(entryNumber) ||
            !takeCounted(name) || !takeCounted(data))
            return std::nullopt; // the end, or an entry cut short
        if ((entryFamily == XFamilyWild || (entryFamily == family && entryAddress == address)) &&
            (entryNumber.empty() || entryNumber == number) && name == "MIT-MAGIC-COOKIE-1")
            return TXCookie{std::string(name), std::string(data)};
    }
}

std::string XAuthorityFile() {
    if (const char* file = std::getenv("XAUTHORITY"); file && *file) return file;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.Xauthority";
    return {};
}

TXReply AskXServer(const std::string& display, const std::string& authorityFile,
                   milliseconds timeout) {
    const TDeadline deadline = TClock::now() + timeout;
    std::string host = display;
    std::string protocol;
    if (const std::size_t slash = host.find('/'); slash != std::string::npos && slash > 0) {
        protocol = host.substr(0, slash);
        host.erase(0, slash + 1);
    }
    if (host.starts_with('/')) { // a socket's path, with the number after its last colon
        const std::size_t colon = host.rfind(':');
        const std::string number = colon == std::string::npos
                                       ? "0"
                                       : host.substr(colon + 1, host.find('.', colon) - colon - 1);
        const TConnection connection = ConnectLocal(host, deadline);
        if (!connection) return {};
        return ReadXReply(connection, {XFamilyLocal, HostName()}, number, authorityFile, deadline);
    }
    const std::size_t colon = host.rfind(':');
    if (colon == std::string::npos) return {};
    const std::string number = host.substr(colon + 1, host.find('.', colon) - colon - 1);
    host.erase(colon);
    int displayNumber = -1;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), displayNumber);
    if (error != std::errc() || end != number.data() + number.size() || displayNumber < 0 ||
        displayNumber > 65535 - 6000 ||
        host.ends_with(':')) // DECnet, which nothing speaks any more
        return {};
    const std::string numberText = std::to_string(displayNumber);
    if (host.empty() || host == "unix" || protocol == "unix") {
        const std::string socket = "/tmp/.X11-unix/X" + numberText;
        TConnection connection = ConnectLocal(std::string(1, '\0') + socket, deadline);
        if (!connection) connection = ConnectLocal(socket, deadline);
        if (!connection) return {};
        return ReadXReply(connection, {XFamilyLocal, HostName()}, numberText, authorityFile,
                          deadline);
    }
    if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
    const TConnection connection = ConnectTcp(host, 6000 + displayNumber, deadline);
    if (!connection) return {};
    return ReadXReply(connection, PeerAddress(connection.Fd()), numberText, authorityFile,
                      deadline);
}

bool WaylandAnswers(const std::string& name, const std::string& runtimeFolder,
                    milliseconds timeout) {
    const TDeadline deadline = TClock::now() + timeout;
    if (name.empty() || (!name.starts_with('/') && runtimeFolder.empty())) return false;
    const TConnection connection =
        ConnectLocal(name.starts_with('/') ? name : runtimeFolder + "/" + name, deadline);
    if (!connection) return false;
    // To the display, object 1, in the host's byte order: get_registry
    // (opcode 1) into the new object 2, then sync (opcode 0) into 3. Each
    // message: its object, its size in bytes << 16 | its opcode, its
    // argument. The compositor answers with the globals and "done".
    const std::uint32_t requests[] = {1, 12u << 16 | 1, 2, 1, 12u << 16 | 0, 3};
    if (!connection.SendBefore({reinterpret_cast<const char*>(requests), sizeof requests},
                               deadline))
        return false;
    std::uint32_t event[2] = {};
    if (!connection.ReceiveBefore(reinterpret_cast<unsigned char*>(event), sizeof event, deadline))
        return false;
    // An event of one of those three objects, at least as long as its head.
    return event[0] >= 1 && event[0] <= 3 && (event[1] >> 16) >= sizeof event;
}

} // namespace geninst::frontend
