#!/usr/bin/env bash
# The browser build (docs/web.md).
#   bash scripts/web.sh                  installs what is missing, builds the libraries once into
#                                        the cache and the game into build-web/
#   bash scripts/web.sh serve [--lan]    serves build-web/ (loopback; --lan: every interface)
#   bash scripts/web.sh test             builds, runs the store's and the game logic's tests under node
#                                        and the browser test (web/test.mjs) in headless Chromium
# The libraries (SDL2, freetype, SDL2_ttf, SQLite) are built from Debian's source packages into
# ${STACKISLES_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/stackisles-web}/<versions>, outside the
# checkout: only the first run pays for them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
cmd=${1:-build}
[ $# -gt 0 ] && shift
JOBS=${JOBS:-8}
BUILD_WEB=${BUILD_WEB:-build-web}
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export NODE_PATH=/usr/share/nodejs

apt_install() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "web: installing ${missing[*]}"
  for try in 1 2 3 4 5 6 7 8 9 10; do
    if $SUDO apt-get update -qq &&
       DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
      return 0
    fi
    echo "web: apt-get failed (another install running?); retrying in 20 s"
    sleep 20
  done
  return 1
}

# apt-get source needs a deb-src line: one is made from the Debian archive's own deb entry.
enable_sources() {
  if grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ || grep -qs '^deb-src' /etc/apt/sources.list; then
    return 0
  fi
  local src=/etc/apt/sources.list.d/stackisles-deb-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types: deb(\n| )/ && /URIs: [^\n]*debian\/?(\n|$)/ { sub(/Types: deb/, "Types: deb-src"); print }' \
      /etc/apt/sources.list.d/debian.sources | $SUDO tee "$src" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*debian\/\? .*\)$/deb-src \1/p' /etc/apt/sources.list | $SUDO tee "$src" >/dev/null
  fi
  if [ ! -s "$src" ]; then
    echo "web: no Debian archive in the apt sources to take a deb-src line from" >&2
    exit 1
  fi
  echo "web: enabled source packages in $src"
  $SUDO apt-get update -qq
}

src_version() {  # the upstream version apt would fetch for a source package
  apt-cache showsrc "$1" | sed -n 's/^Version: //p' | head -1 | sed 's/^[0-9]*://; s/[-+~].*//'
}

setup() {
  bash scripts/setup.sh
  apt_install emscripten dpkg-dev tcl chromium fonts-dejavu-core fonttools nlohmann-json3-dev libglm-dev \
    libfmt-dev libstb-dev googletest
  command -v node >/dev/null && command -v npm >/dev/null || apt_install nodejs npm
  enable_sources
}

cache_root=${STACKISLES_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/stackisles-web}

deps_dir() {
  local emv
  emv=$(dpkg-query -W -f='${Version}' emscripten | sed 's/[-+~].*//')
  echo "$cache_root/em$emv-sdl$(src_version libsdl2)-ft$(src_version freetype)-ttf$(src_version libsdl2-ttf)-sqlite$(src_version sqlite3)"
}

build_deps() {
  local dir src prefix
  dir=$(deps_dir)
  prefix=$dir/prefix
  if [ -f "$dir/done" ]; then
    echo "$prefix"
    return 0
  fi
  echo "web: building the libraries into $dir (once)" >&2
  rm -rf "$dir"
  mkdir -p "$dir/src" "$prefix/include" "$prefix/lib"
  src=$dir/src
  (cd "$src" && apt-get source -qq --download-only libsdl2 freetype libsdl2-ttf sqlite3 >/dev/null &&
     for d in *.dsc; do dpkg-source -x --no-check "$d" >/dev/null; done)
  local sdl ft ttf sq
  sdl=$(find "$src" -maxdepth 1 -type d -name 'libsdl2-2*' | head -1)
  ft=$(find "$src" -maxdepth 1 -type d -name 'freetype-2*' | head -1)
  ttf=$(find "$src" -maxdepth 1 -type d -name 'libsdl2-ttf-*' | head -1)
  sq=$(find "$src" -maxdepth 1 -type d -name 'sqlite3-3*' | head -1)
  local opt=(-DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS=-Oz)
  {
    emcmake cmake -S "$sdl" -B "$dir/b-sdl" "${opt[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
    cmake --build "$dir/b-sdl" -j "$JOBS" --target install
    emcmake cmake -S "$ft" -B "$dir/b-ft" "${opt[@]}" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON \
      -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    cmake --build "$dir/b-ft" -j "$JOBS" --target install
    emcmake cmake -S "$ttf" -B "$dir/b-ttf" "${opt[@]}" -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF \
      -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_FIND_ROOT_PATH="$prefix"
    cmake --build "$dir/b-ttf" -j "$JOBS" --target install
    # SQLite: one connection, no threads, no extensions loaded at run time.
    (cd "$sq" && ./configure -q >/dev/null && make -s sqlite3.c >/dev/null)
    emcc -Oz -c "$sq/sqlite3.c" -o "$dir/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
      -DSQLITE_OMIT_DEPRECATED -DSQLITE_DEFAULT_MEMSTATUS=0
    emar rcs "$prefix/lib/libsqlite3.a" "$dir/sqlite3.o"
    cp "$sq/sqlite3.h" "$prefix/include/"
    # GoogleTest for the tests run under node.
    emcmake cmake -S /usr/src/googletest -B "$dir/b-gtest" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_CXX_FLAGS=-fexceptions
    cmake --build "$dir/b-gtest" -j "$JOBS" --target install
  } >"$dir/build.log" 2>&1 || { echo "web: building the libraries failed; see $dir/build.log" >&2; exit 1; }
  # The header-only libraries come from their Debian packages, each folder on its own (never
  # all of /usr/include, whose C library is not the browser's).
  for h in nlohmann glm fmt stb; do ln -sfn "/usr/include/$h" "$prefix/include/$h"; done
  rm -rf "$src"
  touch "$dir/done"
  echo "$prefix"
}

build_game() {
  local prefix
  prefix=$(build_deps)
  emcmake cmake -S . -B "$BUILD_WEB" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-MinSizeRel} -DSTACKISLES_WEB_DEPS="$prefix" \
    -DSTACKISLES_BENCH=OFF -DSTACKISLES_WERROR=ON >/dev/null
  cmake --build "$BUILD_WEB" -j "$JOBS" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
}

case "$cmd" in
  build)
    setup
    build_game
    echo "web: built $BUILD_WEB/ (bash scripts/web.sh serve)"
    ;;
  deps)
    setup
    build_deps
    ;;
  test)
    setup
    # The store's, the content's and the game logic's suites as WebAssembly under node, then the browser test.
    suites="test_pf_store test_pf_content test_game_board_rules test_game_board test_game_core"
    BUILD_TARGETS="stackisles $suites" build_game
    # Cases that need what a browser does not have: a second process (fork), a second
    # connection to one file (their locks do not hold on the browser's files), the write-ahead
    # log, the system's file permissions and size limits (setrlimit), or special files (FIFOs).
    web_skips='KilledProcessKeepsEveryWriteThatReturned|SaveLockedByAnotherProcessIsNotMoved'
    web_skips+='|SecondCopyOnTheSameSaveIsRefused|SaveThatCannotBeWrittenIsReadAndLeftAlone'
    web_skips+='|SaveDeletedOrReplacedWhileOpenIsAWriteProblem|RefusedWriteIsReportedHeldAndWrittenWithTheNextChange'
    web_skips+='|BatchReachesTheFileInOneCommit|TornOrDamagedLogKeepsAWholePrefixOfTheCommits'
    web_skips+='|AnOverrideThatIsNoFileIsANamedError'
    labels=$(echo "$suites" | sed 's/test_//g; s/ /|/g')
    ctest --test-dir "$BUILD_WEB" -L "^($labels)\$" -E "$web_skips" --output-on-failure -j "$JOBS" --timeout 300
    (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
    BUILD_WEB="$BUILD_WEB" node web/test.mjs
    ;;
  serve)
    bind=127.0.0.1
    port=8127
    while [ $# -gt 0 ]; do
      case "$1" in
        --lan) bind=0.0.0.0 ;;
        --port) port=$2; shift ;;
        *) echo "web.sh serve: unknown option '$1' (--lan, --port N)" >&2; exit 2 ;;
      esac
      shift
    done
    [ -f "$BUILD_WEB/index.html" ] || { echo "web: nothing built yet (bash scripts/web.sh)" >&2; exit 1; }
    if [ "$bind" = 0.0.0.0 ]; then
      # (0.0.0.0 is every IPv4 interface: the IPv6 addresses are left out.)
      for a in $(hostname -I 2>/dev/null); do
        case "$a" in *:*) ;; *) echo "web: open http://$a:$port/ on a phone on this network" ;; esac
      done
    else
      echo "web: open http://127.0.0.1:$port/"
    fi
    exec python3 -m http.server "$port" --bind "$bind" --directory "$BUILD_WEB"
    ;;
  *)
    echo "web.sh: unknown command '$cmd' (build, deps, serve, test)" >&2
    exit 2
    ;;
esac
