#!/usr/bin/env bash
# Builds the web version: installs emscripten and what the build needs, fetches the
# third-party libraries' Debian sources at the versions the desktop build links, builds
# them with emscripten into build/web-deps/prefix (once), then the game into build/web.
#   tools/build-web.sh            everything; the page is then in build/web/site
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
for p in emscripten dpkg-dev tcl python3 fonttools brotli; do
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
  "libogg libogg-dev"
  "libvorbis libvorbis-dev"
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
  rm -rf "$deps/src" "$deps/build" "$prefix" "$deps/done"
  mkdir -p "$deps/src" "$deps/build" "$prefix"
  (
    cd "$deps/src"
    for entry in "${LIBS[@]}"; do
      read -r src bin <<<"$entry"
      apt-get source -qq --download-only "$src=$(version_of "$bin")" 2>&1 | grep -v '^W: Download is performed unsandboxed' || true
    done
    for dsc in *.dsc; do dpkg-source -x "$dsc" >/dev/null; done
  )
  echo "$stamp_text" >"$deps/stamp"
fi

# Each library once: one that failed is built again on the next run, the others are kept.
if [ ! -f "$deps/done" ]; then
  dir_of() { find "$deps/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }
  cm() {  # source dir, build name, extra cmake arguments
    local s="$1" b="$deps/build/$2"
    shift 2
    [ -f "$b/.installed" ] && return 0
    emcmake cmake -S "$s" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
    cmake --build "$b" -j "$jobs" >/dev/null
    cmake --install "$b" >/dev/null
    touch "$b/.installed"
  }

  echo "SDL2"
  # Emscripten's own SDL headers stand in its sysroot; ours must come first.
  cm "$(dir_of libsdl2)" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
  echo "SDL2_mixer (WAV only: the game decodes its Ogg Vorbis clips itself and feeds it WAV)"
  cm "$(dir_of libsdl2-mixer)" mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VENDORED=OFF
  echo "libogg, libvorbis (the game's sounds are Ogg Vorbis)"
  # libogg's size checks cannot run a wasm program; the sizes are wasm32's.
  cm "$(dir_of libogg)" ogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF \
    -DHAVE_INT16_SIZE=TRUE -DINT16_SIZE=2 -DHAVE_UINT16_SIZE=TRUE -DUINT16_SIZE=2 \
    -DHAVE_INT32_SIZE=TRUE -DINT32_SIZE=4 -DHAVE_UINT32_SIZE=TRUE -DUINT32_SIZE=4 \
    -DHAVE_INT64_SIZE=TRUE -DINT64_SIZE=8 -DHAVE_SHORT_SIZE=TRUE -DSHORT_SIZE=2 \
    -DHAVE_INT_SIZE=TRUE -DINT_SIZE=4 -DHAVE_LONG_SIZE=TRUE -DLONG_SIZE=4 \
    -DHAVE_LONG_LONG_SIZE=TRUE -DLONG_LONG_SIZE=8
  cm "$(dir_of libvorbis)" vorbis -DBUILD_TESTING=OFF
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
  touch "$deps/done"
fi

# The page's fonts cut down to the characters the game's texts use (Latin, punctuation and the
# few symbols on its buttons): a fifth of the download the whole fonts were.
fonts="$prefix/fonts"
if [ ! -f "$fonts/DejaVuSans-Bold.ttf" ]; then
  mkdir -p "$fonts"
  for f in DejaVuSans DejaVuSans-Bold; do
    pyftsubset "/usr/share/fonts/truetype/dejavu/$f.ttf" --output-file="$fonts/$f.ttf" \
      --unicodes="U+0020-007E,U+00A0-024F,U+2000-206F,U+20A0-20CF,U+2190-21FF,U+25A0-25FF,U+2600-27BF,U+FFFD" \
      --layout-features='*' --no-hinting
  done
fi

if [ "${1:-}" = "--deps" ]; then exit 0; fi

cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"

# What a player downloads.
echo "The page in build/web/site (bytes, and gzip -9 as tools/serve-web.sh sends them):"
total=0 total_gz=0
for f in build/web/site/*; do
  raw=$(stat -c %s "$f")
  case "$f" in *.png) gz=$raw ;; *) gz=$(gzip -9c "$f" | wc -c) ;; esac
  total=$((total + raw)) total_gz=$((total_gz + gz))
  printf '  %-22s %10d %10d\n' "${f##*/}" "$raw" "$gz"
done
printf '  %-22s %10d %10d\n' total "$total" "$total_gz"
