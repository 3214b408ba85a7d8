#!/usr/bin/env bash
# The long form of the save's crash test: builds the release binaries and
# kills a program writing the settings store KILLS times (default 500) at
# random moments, checking the file after each kill. Any seed can be given
# to repeat a run; by default a new one is drawn.
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-500}"
seed="${2:-$RANDOM$RANDOM}"
bash tools/install-deps.sh
cmake --preset release
cmake --build --preset release -j"$(nproc)" --target bistro_store_crash
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
./build/release/bistro_store_crash test "$dir/save.db" --kills "$kills" --seed "$seed"
