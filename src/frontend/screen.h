// Whether the screen that DISPLAY or WAYLAND_DISPLAY names can be reached:
// a variable left behind by an ended ssh or tmux session, or set in a
// container, names a server that is not there, and gnuplot would wait for
// it without end.
#pragma once

#include <chrono>
#include <string>

namespace geninst::frontend {

// Whether the X display `display` ([protocol/][host]:number[.screen], as
// DISPLAY holds it) takes a connection within `timeout`: the local socket
// of the number without a host (or with "unix"), TCP port 6000 + number of
// the host otherwise.
bool XDisplayReachable(const std::string& display, std::chrono::milliseconds timeout);

// Whether the Wayland compositor `name` (as WAYLAND_DISPLAY holds it: a
// socket in `runtimeFolder`, XDG_RUNTIME_DIR, or an absolute path) takes a
// connection.
bool WaylandReachable(const std::string& name, const std::string& runtimeFolder);

} // namespace geninst::frontend
