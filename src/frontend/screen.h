// Whether the screen that DISPLAY or WAYLAND_DISPLAY names answers: a
// variable left behind by an ended ssh or tmux session, or set in a
// container, names a server that is not there, and a listener that takes
// the connection but never speaks is no better. gnuplot's screen window
// would wait for either for a minute, so a screen counts only once its
// server has answered the first words of its protocol.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace geninst::frontend {

// The first byte of an X server's answer to the connection setup; None when
// nothing came in time, the connection was refused or closed, or what came
// is not an X server's answer.
enum class TXAnswer { None, Failed, Success, Authenticate };

struct TXReply {
    TXAnswer Answer = TXAnswer::None;
    // What the server gave as its reason for Failed or Authenticate.
    std::string Reason;
};

// The address kinds of an Xauthority entry that a client looks for.
inline constexpr std::uint16_t XFamilyInternet = 0;
inline constexpr std::uint16_t XFamilyInternet6 = 6;
inline constexpr std::uint16_t XFamilyLocal = 256;
inline constexpr std::uint16_t XFamilyWild = 65535;

struct TXCookie {
    std::string Name; // "MIT-MAGIC-COOKIE-1"
    std::string Data;
};

// The MIT-MAGIC-COOKIE-1 of the first entry of the Xauthority file's bytes
// `authority` for the display `number` at `address` of `family`: an entry
// of that family and address, or of the wild family, whose display number
// is `number` or empty. Nothing when there is none.
std::optional<TXCookie> FindXCookie(std::string_view authority, std::uint16_t family,
                                    std::string_view address, std::string_view number);

// The Xauthority file that X clients read: XAUTHORITY, else ~/.Xauthority;
// empty when neither is known.
std::string XAuthorityFile();

// Asks the X display `display` ([protocol/][host]:number[.screen], as
// DISPLAY holds it) for its connection setup: the local socket of the number
// without a host (or with "unix"), TCP port 6000 + number of the host
// otherwise; the request carries the cookie that `authorityFile` holds for
// the display, if any. Gives up when `timeout` has passed since the call.
TXReply AskXServer(const std::string& display, const std::string& authorityFile,
                   std::chrono::milliseconds timeout);

// Whether the Wayland compositor `name` (as WAYLAND_DISPLAY holds it: a
// socket in `runtimeFolder`, XDG_RUNTIME_DIR, or an absolute path) sends an
// event within `timeout` after it was asked for its globals and a sync.
bool WaylandAnswers(const std::string& name, const std::string& runtimeFolder,
                    std::chrono::milliseconds timeout);

} // namespace geninst::frontend
