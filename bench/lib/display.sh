# Sourced by the benchmarks that need an X server. start_display starts a
# private Xvfb when DISPLAY is unset and exports its name; stop_display stops
# it again (call it from the script's exit trap).
xvfb_pid=

start_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  local display=:$((500 + RANDOM % 400))
  Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}

stop_display() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
