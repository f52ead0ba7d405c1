# Sourced by test.sh. Starts a private PulseAudio daemon with a null sink when
# no sound server is reachable, and stops it again by its process id.

# Never let a client autospawn a daemon behind our back.
morse_pulse_client_config() {
  local dir=$1
  mkdir -p "$dir"
  printf 'autospawn = no\n' > "$dir/client.conf"
  export PULSE_CLIENTCONFIG="$dir/client.conf"
}

morse_pulse_reachable() {
  timeout 5 pactl info >/dev/null 2>&1
}

MORSE_PULSE_PID=""

morse_pulse_start() {
  local dir=$1
  # A unix socket path must stay under 108 bytes; fall back to /tmp if the tree is deep.
  if (( ${#dir} > 80 )); then dir=$(mktemp -d /tmp/morse-pulse.XXXXXX); fi
  rm -rf "$dir/runtime"
  mkdir -p "$dir/runtime/pulse" "$dir/home"
  chmod 700 "$dir/runtime" "$dir/runtime/pulse"
  local socket="$dir/runtime/native"
  XDG_RUNTIME_DIR="$dir/runtime" PULSE_RUNTIME_PATH="$dir/runtime/pulse" HOME="$dir/home" \
    pulseaudio -n --daemonize=yes --use-pid-file=yes --exit-idle-time=-1 \
      --realtime=no --high-priority=no --disallow-exit=no -F /dev/null \
      --log-target="file:$dir/pulseaudio.log" \
      --load="module-native-protocol-unix socket=$socket auth-anonymous=1" \
      --load="module-null-sink sink_name=morse_null sink_properties=device.description=Morse-null" \
    || { echo "pulseaudio failed to start; log:" >&2; cat "$dir/pulseaudio.log" >&2 || true; return 1; }
  export PULSE_SERVER="unix:$socket"
  local i
  for i in $(seq 1 50); do
    if morse_pulse_reachable; then break; fi
    sleep 0.1
  done
  MORSE_PULSE_PID=$(cat "$dir/runtime/pulse/pid" 2>/dev/null || true)
  morse_pulse_reachable || { echo "private pulseaudio not reachable" >&2; return 1; }
  echo "Started a private PulseAudio server (pid $MORSE_PULSE_PID) at $PULSE_SERVER"
}

morse_pulse_stop() {
  [[ -n "$MORSE_PULSE_PID" ]] || return 0
  kill "$MORSE_PULSE_PID" 2>/dev/null || true
  local i
  for i in $(seq 1 50); do
    kill -0 "$MORSE_PULSE_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$MORSE_PULSE_PID" 2>/dev/null || true
  echo "Stopped the private PulseAudio server (pid $MORSE_PULSE_PID)"
  MORSE_PULSE_PID=""
}
