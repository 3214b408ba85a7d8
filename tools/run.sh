#!/usr/bin/env bash
# Sets up, builds the release binary and runs the main job on the embedded
# default game: one minute of play, dumped to d.json.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release
cmake --build --preset release -j"$(nproc)"
./build/release/bistro run --seconds 60 --dump d.json "$@"
echo "run: world dumped to d.json"
