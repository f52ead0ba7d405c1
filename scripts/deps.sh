#!/usr/bin/env bash
# Installs the Debian packages the trainer needs to build, test and run.
# Quick when everything is already there: one dpkg-query, no apt-get.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
  libpulse-dev pulseaudio-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 sox desktop-file-utils fonts-dejavu-core fonts-liberation2
)

# The PulseAudio daemon is needed only to run a private server for the tests: where a sound
# server already answers (a desktop, perhaps PipeWire's), it is left out unless asked for, so a
# desktop's own sound service is never disturbed.
server_answers() {
  [[ -S "${XDG_RUNTIME_DIR:-/nonexistent}/pulse/native" ]] && return 0
  command -v pactl >/dev/null 2>&1 && timeout 5 pactl info >/dev/null 2>&1
}
if ! command -v pulseaudio >/dev/null 2>&1; then
  if [[ "${MORSE_PRIVATE_PULSE:-0}" == 1 ]] || ! server_answers; then
    packages+=(pulseaudio)
  fi
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
