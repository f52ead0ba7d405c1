#!/usr/bin/env bash
# Installs what is missing, builds the trainer (Release) and starts it in the data folder.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh

build_dir=build/release
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DMORSE_BUILD_TESTS=OFF -DMORSE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target tovik-morse -j "$(nproc)"

cd data
exec ../"$build_dir"/tovik-morse "$@"
