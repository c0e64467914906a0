#!/usr/bin/env bash
# A Wayland session for the widget tests, started and stopped by ctest:
#
#   wayland_session.sh start STATE   start weston, write what a client needs to STATE
#   wayland_session.sh run STATE PROGRAM [ARGS...]
#                                    PROGRAM on Qt's Wayland platform in that session
#   wayland_session.sh stop STATE    stop what start started, remove its folder
#
# The compositor is weston on its X11 backend, inside an Xvfb of its own:
# weston's headless backend has no seat, and without a seat a Wayland
# program has no clipboard and no keyboard focus. Nothing reaches a real
# display: the Xvfb runs on a free display number, the compositor listens on
# a socket named wayland-numsieve-<pid> in a private runtime folder (mode
# 0700, as the protocol asks). The programs keep DISPLAY pointing at that Xvfb,
# as a desktop session with XWayland does, so a program that wrongly asks X
# while it runs on Wayland finds an X server to ask.
#
# When weston or Xvfb is missing or does not start, `start` records why and
# succeeds, and `run` reports the test as skipped (exit 77) with that reason;
# with NUMSIEVE_WAYLAND_REQUIRED=1 (the test command sets it) `start` fails
# instead, so a machine meant to run the Wayland tests cannot skip them.
set -uo pipefail

mode=${1:-}
state=${2:-}
[ -n "$mode" ] && [ -n "$state" ] || {
  echo "usage: $0 start|stop STATE | run STATE PROGRAM [ARGS...]" >&2
  exit 2
}

stop_session() {
  [ -f "$state" ] || return 0
  local pid runtime
  runtime=$(sed -n 's/^XDG_RUNTIME_DIR=//p' "$state")
  # A compositor that died during the run says why before its folder goes.
  local weston_pid
  weston_pid=$(sed -n 's/^PIDS=//p' "$state" | sed -n 2p)
  if [ -n "$weston_pid" ] && ! kill -0 "$weston_pid" 2>/dev/null && [ -f "$runtime/weston.log" ]; then
    echo "wayland session: weston had ended before the session was stopped; its log ends:" >&2
    tail -n 30 "$runtime/weston.log" >&2
  fi
  for pid in $(sed -n 's/^PIDS=//p' "$state"); do
    kill "$pid" 2>/dev/null || true
  done
  for pid in $(sed -n 's/^PIDS=//p' "$state"); do
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
  done
  case "$runtime" in
    /tmp/numsieve-wayland.*) rm -rf "$runtime" ;;
  esac
  rm -f "$state"
}

# Records that no session could be had, and why.
unavailable() {
  local reason=$1 log=${2:-}
  echo "wayland session: $reason" >&2
  if [ -n "$log" ] && [ -f "$log" ]; then tail -n 20 "$log" >&2; fi
  stop_session
  echo "UNAVAILABLE=$reason" >"$state"
  if [ "${NUMSIEVE_WAYLAND_REQUIRED:-0}" = 1 ]; then
    echo "wayland session: required here (NUMSIEVE_WAYLAND_REQUIRED=1)" >&2
    exit 1
  fi
  exit 0
}

start_session() {
  stop_session  # one left behind by an interrupted run
  command -v weston >/dev/null || unavailable "weston is not installed (scripts/install-deps.sh installs it)"
  command -v Xvfb >/dev/null || unavailable "Xvfb is not installed (scripts/install-deps.sh installs it)"
  compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
    unavailable "Qt's Wayland platform plugin is not installed (qt6-wayland)"

  local runtime
  runtime=$(mktemp -d /tmp/numsieve-wayland.XXXXXX) || unavailable "no private runtime folder"
  chmod 0700 "$runtime"
  echo "XDG_RUNTIME_DIR=$runtime" >"$state"

  # Xvfb picks a free display number and writes it to fd 3. Its screen is
  # taller than the compositor's window (1280 x 1024 at its top left corner,
  # as nothing places it): a test that drives the pointer puts it on the
  # strip below the window first and then into it. Weston's X11 backend
  # follows the X pointer only by its relative motion inside the window and
  # takes the pointer's absolute place when it enters; without an entry its
  # own pointer starts elsewhere and sticks to an edge of the output while
  # the X pointer is where the test put it.
  : >"$runtime/display"
  setsid Xvfb -displayfd 3 -screen 0 1280x1088x24 -nolisten tcp \
    3>"$runtime/display" </dev/null >"$runtime/xvfb.log" 2>&1 &
  local xvfb=$!
  echo "PIDS=$xvfb" >>"$state"
  local display=""
  for _ in $(seq 100); do
    display=$(tr -dc 0-9 <"$runtime/display")
    [ -n "$display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$display" ] || unavailable "Xvfb did not start" "$runtime/xvfb.log"

  local socket="wayland-numsieve-$$"
  # No idle time: an idle desktop shell would lock the screen mid-run.
  DISPLAY=":$display" XDG_RUNTIME_DIR="$runtime" setsid weston --backend=x11-backend.so \
    --socket="$socket" --use-pixman --width=1280 --height=1024 --idle-time=0 --no-config \
    --log="$runtime/weston.log" </dev/null >/dev/null 2>&1 &
  local weston=$!
  echo "PIDS=$weston" >>"$state"
  for _ in $(seq 150); do
    [ -S "$runtime/$socket" ] && grep -q "launching .*weston-desktop-shell" "$runtime/weston.log" 2>/dev/null && break
    kill -0 "$weston" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$weston" 2>/dev/null && [ -S "$runtime/$socket" ] ||
    unavailable "weston did not start" "$runtime/weston.log"
  {
    echo "WAYLAND_DISPLAY=$socket"
    echo "DISPLAY=:$display"
  } >>"$state"
  echo "wayland session: weston on $socket (Xvfb :$display), runtime folder $runtime"
}

run_on_session() {
  if [ ! -f "$state" ]; then
    echo "SKIP: no Wayland session (its setup test did not run)"
    exit 77
  fi
  local reason
  reason=$(sed -n 's/^UNAVAILABLE=//p' "$state")
  if [ -n "$reason" ]; then
    echo "SKIP: no Wayland session: $reason"
    exit 77
  fi
  XDG_RUNTIME_DIR=$(sed -n 's/^XDG_RUNTIME_DIR=//p' "$state")
  WAYLAND_DISPLAY=$(sed -n 's/^WAYLAND_DISPLAY=//p' "$state")
  DISPLAY=$(sed -n 's/^DISPLAY=//p' "$state")
  export XDG_RUNTIME_DIR WAYLAND_DISPLAY DISPLAY
  export QT_QPA_PLATFORM=wayland XDG_SESSION_TYPE=wayland
  local weston_pid
  weston_pid=$(sed -n 's/^PIDS=//p' "$state" | sed -n 2p)
  if [ -n "$weston_pid" ] && ! kill -0 "$weston_pid" 2>/dev/null; then
    echo "wayland session: weston (pid $weston_pid) has ended; its log ends:" >&2
    tail -n 30 "$XDG_RUNTIME_DIR/weston.log" >&2
    exit 1
  fi
  exec "$@"
}

case "$mode" in
  start) start_session ;;
  stop) stop_session ;;
  run)
    shift 2
    run_on_session "$@"
    ;;
  *)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
