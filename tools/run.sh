#!/usr/bin/env bash
# Sets up, builds the release binary and plays the embedded default game: in
# a window when there is a display to open one on, otherwise headless for one
# minute, dumped to d.json. Extra arguments go to the command that runs
# (`bistro play` or `bistro run`; --seed works for both).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release
cmake --build --preset release -j"$(nproc)"
bistro=./build/release/bistro

# A display is usable when a window opens on it: one frame in a small window,
# with a throwaway save, tells.
display_usable() {
  [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || return 1
  local probe
  probe="$(mktemp -d)"
  local ok=1
  if timeout 20 "$bistro" play --frames 1 --size 64x64 --save "$probe/save.db" >/dev/null 2>&1; then ok=0; fi
  rm -rf "$probe"
  return $ok
}

if display_usable; then
  echo "run: opening the game in a window (bistro play; F1 for the debug panel)"
  exec "$bistro" play "$@"
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no window could be opened on the display; playing one minute headless instead"
else
  echo "run: no display (\$DISPLAY and \$WAYLAND_DISPLAY unset); playing one minute headless instead"
fi
"$bistro" run --seconds 60 --dump d.json "$@"
echo "run: world dumped to d.json"
