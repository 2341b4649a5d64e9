#!/usr/bin/env bash
# Builds the web version: installs emscripten and what the build needs, fetches the
# third-party libraries' Debian sources at the versions the desktop build links, builds
# them with emscripten into build/web-deps/prefix (once), then the game into build/web.
#   tools/build-web.sh            everything, then the page in build/web/site
#   tools/build-web.sh --deps     only the libraries
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs="${PH_JOBS:-$(nproc 2>/dev/null || echo 2)}"
deps="$root/build/web-deps"
prefix="$deps/prefix"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# The desktop's packages: their versions are the ones the web build pins, and the
# header-only libraries (JSON, CLI11, tweeny) come from them.
./tools/install-deps.sh

need=()
for p in emscripten dpkg-dev tcl python3; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

# Source packages come from the registry the machine already uses: its deb lines, as deb-src.
if ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$'; then
  src_list=/etc/apt/sources.list.d/prankhouse-deb-src.sources
  if ls /etc/apt/sources.list.d/*.sources >/dev/null 2>&1; then
    sed -n '/^Types:.*deb/,/^$/p' /etc/apt/sources.list.d/*.sources |
      sed 's/^Types:.*/Types: deb-src/' | $SUDO tee "$src_list" >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $SUDO tee /etc/apt/sources.list.d/prankhouse-deb-src.list >/dev/null
  fi
  $SUDO apt-get update -qq
fi

version_of() { dpkg-query -W -f='${Version}' "$1"; }

# Source package name, the installed binary package whose version it must match.
LIBS=(
  "libsdl2 libsdl2-dev"
  "libsdl2-mixer libsdl2-mixer-dev"
  "libsdl2-ttf libsdl2-ttf-dev"
  "libsdl2-image libsdl2-image-dev"
  "freetype libfreetype-dev"
  "box2d libbox2d-dev"
  "sqlite3 libsqlite3-dev"
)

mkdir -p "$deps/src" "$prefix"
stamp_text=""
for entry in "${LIBS[@]}"; do
  read -r src bin <<<"$entry"
  stamp_text+="$src=$(version_of "$bin") "
done
stamp_text+="$(emcc --version | head -1)"

if [ "$(cat "$deps/stamp" 2>/dev/null)" != "$stamp_text" ]; then
  rm -rf "$deps/src" "$deps/build" "$prefix"
  mkdir -p "$deps/src" "$deps/build" "$prefix"
  (
    cd "$deps/src"
    for entry in "${LIBS[@]}"; do
      read -r src bin <<<"$entry"
      apt-get source -qq --download-only "$src=$(version_of "$bin")" 2>&1 | grep -v '^W: Download is performed unsandboxed' || true
    done
    for dsc in *.dsc; do dpkg-source -x "$dsc" >/dev/null; done
  )
  dir_of() { find "$deps/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }
  cm() {  # source dir, build name, extra cmake arguments
    local s="$1" b="$deps/build/$2"
    shift 2
    emcmake cmake -S "$s" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
    cmake --build "$b" -j "$jobs" >/dev/null
    cmake --install "$b" >/dev/null
  }

  echo "SDL2"
  # Emscripten's own SDL headers stand in its sysroot; ours must come first.
  cm "$(dir_of libsdl2)" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
  echo "SDL2_mixer (WAV only: the game's sounds are WAV)"
  cm "$(dir_of libsdl2-mixer)" mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VENDORED=OFF
  echo "freetype (no optional codecs)"
  cm "$(dir_of freetype)" freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  echo "SDL2_ttf"
  cm "$(dir_of libsdl2-ttf)" ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF
  echo "SDL2_image (PNG saving only: screenshots)"
  img_off=()
  for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
    img_off+=("-DSDL2IMAGE_$f=OFF")
  done
  cm "$(dir_of libsdl2-image)" image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_DEPS_SHARED=OFF "${img_off[@]}"
  echo "Box2D"
  cm "$(dir_of box2d)" box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF
  echo "SQLite"
  # The source package holds the separate sources: the amalgamation is made with tclsh, then
  # compiled without threads (the page has none), without extension loading, and without
  # WAL: its shared-memory index needs a coherent mmap the browser's file system lacks, so
  # the stores stay in rollback-journal mode there.
  sq="$(dir_of sqlite3)"
  mkdir -p "$deps/build/sqlite"
  (cd "$deps/build/sqlite" && "$sq/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
  emcc -O2 -c "$deps/build/sqlite/sqlite3.c" -o "$deps/build/sqlite/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -DSQLITE_DQS=0
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/build/sqlite/sqlite3.o"
  cp "$deps/build/sqlite/sqlite3.h" "$deps/build/sqlite/sqlite3ext.h" "$prefix/include/"

  # Header-only libraries, from the desktop's packages.
  for h in nlohmann CLI tweeny.h tweeny; do
    [ -e "/usr/include/$h" ] && cp -r "/usr/include/$h" "$prefix/include/"
  done
  echo "$stamp_text" >"$deps/stamp"
fi

if [ "${1:-}" = "--deps" ]; then exit 0; fi

cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"

# What a player downloads.
echo "The page in build/web (bytes, and gzip -9 as a server would send them):"
total=0 total_gz=0
for f in index.html prankhouse.js prankhouse.wasm prankhouse.data; do
  raw=$(stat -c %s "build/web/$f")
  gz=$(gzip -9c "build/web/$f" | wc -c)
  total=$((total + raw)) total_gz=$((total_gz + gz))
  printf '  %-16s %10d %10d\n' "$f" "$raw" "$gz"
done
printf '  %-16s %10d %10d\n' total "$total" "$total_gz"
