#!/usr/bin/env bash
# Builds with AddressSanitizer and UBSan and runs every test (unit tests and
# scene + script scenarios). BISTRO_PRESET=ci also turns warnings into errors.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${BISTRO_PRESET:-debug}"
bash tools/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j"$(nproc)"
ctest --preset "$preset" -j"$(nproc)"
