# Sourced by the tests here: start_display WORK starts Xvfb at 1280 × 1024 on
# the first display number no other X server holds, exports DISPLAY and
# sets xvfb_pid (the caller stops it by that pid).
start_display() {
  local work=$1 n
  xvfb_pid=
  for n in $(seq 140 199); do
    { [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; } && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
      export DISPLAY=:$n
      return 0
    fi
    xvfb_pid=
  done
  return 1
}
