#!/usr/bin/env bash
# Installs what is missing, builds (Debug) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

scripts/deps.sh

build_dir=${BUILD_DIR:-build/debug}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
# shellcheck source=scripts/pulse-private.sh
source scripts/pulse-private.sh
morse_pulse_client_config "$root/$build_dir/pulse-client"
if [[ "${MORSE_PRIVATE_PULSE:-0}" == 1 ]] || ! morse_pulse_reachable; then
  trap morse_pulse_stop EXIT
  morse_pulse_start "$root/$build_dir/pulse"
else
  echo "Using the running sound server: the sound tests play short tones and change the master"
  echo "volume for a moment (it is put back). MORSE_PRIVATE_PULSE=1 ./test.sh uses a private one."
fi

ctest --test-dir "$build_dir" --output-on-failure --timeout 300 -j "$(nproc)" "$@"
