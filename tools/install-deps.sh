#!/usr/bin/env bash
# Installs the Debian packages the build needs. Safe to run again.
set -euo pipefail
packages=(cmake ninja-build g++ clang pkg-config libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libsqlite3-dev librecast-dev)
# The window (`bistro play`): SDL2, OpenGL through Mesa (its software renderer
# draws where there is no graphics card, and EGL lets SDL's offscreen driver
# draw with no display at all, as the render test does), Dear ImGui; Xvfb
# and xauth for xvfb-run, to watch the window on a machine with no screen.
packages+=(libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libimgui-dev xvfb xauth)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "install-deps: need root (or sudo) to install: ${missing[*]}" >&2; exit 2; }
  sudo="sudo"
fi
echo "install-deps: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
