#!/usr/bin/env bash
# Builds the game and starts it. With no display it runs offscreen; pass --headless for no GL at all.
set -euo pipefail
cd "$(dirname "$0")/.."
STACKISLES_BENCH=OFF bash scripts/build.sh -DSTACKISLES_BENCH=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  export SDL_VIDEODRIVER=offscreen
  # Without a display there is rarely a sound card either; spare the audio library's complaints.
  export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
  echo "play: no display found, running offscreen (SDL_VIDEODRIVER=offscreen) for 600 frames"
  set -- --frames 600 "$@"
fi
exec ./build/stackisles "$@"
