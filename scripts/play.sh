#!/usr/bin/env bash
# Builds the game and starts it. With no display it runs offscreen; pass --headless for no GL at all.
# It builds into ${BUILD_DIR:-build} with the options already configured there (scripts/test.sh
# sets them), building only the game, and runs the game it built.
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD_DIR=${BUILD_DIR:-build}
BUILD_TARGETS=stackisles bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  export SDL_VIDEODRIVER=offscreen
  # Without a display there is rarely a sound card either; spare the audio library's complaints.
  export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
  echo "play: no display found, running offscreen (SDL_VIDEODRIVER=offscreen): 600 frames unless --frames is given"
  set -- --frames 600 "$@"
fi
exec "$BUILD_DIR/stackisles" "$@"
