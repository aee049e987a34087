# Sourced: makes sure DISPLAY names a working X server, starting Xvfb on a
# free display number when there is none. Sets VELLUMOX_XVFB_PID if started
# and stops that server on exit, after whatever the caller's own EXIT trap
# does. If no server can be started, DISPLAY is unset: it names none that
# works.
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    VELLUMOX_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo >/dev/null 2>&1 && break
    kill "$VELLUMOX_XVFB_PID" 2>/dev/null || true
    unset VELLUMOX_XVFB_PID
  done
  if [ -n "${VELLUMOX_XVFB_PID:-}" ]; then
    vellumox_exit_trap=$(trap -p EXIT | sed -e "s/^trap -- '//" -e "s/' EXIT\$//")
    trap "${vellumox_exit_trap:+$vellumox_exit_trap; }kill $VELLUMOX_XVFB_PID 2>/dev/null || true" EXIT
  else
    unset DISPLAY
  fi
fi
