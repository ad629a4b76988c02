#!/usr/bin/env bash
# Builds libpng, libwebp, libjpeg-turbo and giflib for the Windows build from
# Debian's own source packages, as static libraries for miniview-skin.exe (zlib comes from Debian's
# libz-mingw-w64-dev).
#
#   scripts/windows_image_libs.sh OUT_DIR TOOLCHAIN_FILE
#
# Everything lands in OUT_DIR (the Windows build tree's image-libs/):
#   apt/        a private apt configuration: deb-src lines for bookworm on the
#               archive this machine's apt already uses, its lists and cache
#   downloads/  the source packages as fetched (.dsc, .orig.tar, .debian.tar)
#   src/NAME    each package unpacked with Debian's patches applied
#   prefix/     include/ and lib/ of the built libraries
#   licenses/   zlib.txt, libpng.txt, libwebp.txt, libwebp-PATENTS.txt,
#               libjpeg-turbo.txt, giflib.txt: each
#               names the package and version it came from, then its licence
#
# The machine's apt configuration is only read, never changed. apt checks the
# archive's Release signature against Debian's keyring and every downloaded
# file against the signed index. A second run fetches nothing: the unpacked
# sources stay, and a library is built again only when this script, the
# toolchain file or its source package changed.
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 OUT_DIR TOOLCHAIN_FILE" >&2
  exit 2
fi
out=$(realpath -m "$1")
toolchain=$(realpath "$2")
script=$(realpath "$0")

# The libraries are built from the release the CI machines run.
suite=bookworm
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
source_packages=(libpng1.6 libwebp libjpeg-turbo giflib)
mingw_root=/usr/x86_64-w64-mingw32
jobs=$(nproc 2>/dev/null || echo 2)

say() { printf 'windows_image_libs: %s\n' "$*"; }
fail() { printf 'windows_image_libs: %s\n' "$*" >&2; exit 1; }

for tool in apt-get apt-cache dpkg-source cmake; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh test installs it)"
done
[[ -r "$keyring" ]] || fail "no Debian archive keyring at $keyring (package debian-archive-keyring)"
[[ -r "$mingw_root/lib/libz.a" ]] || fail "no MinGW zlib at $mingw_root/lib/libz.a (package libz-mingw-w64-dev)"

aptdir=$out/apt
apt_options=(
  -o "Dir::Etc::sourcelist=$aptdir/sources.list"
  -o "Dir::Etc::sourceparts=$aptdir/sources.list.d"
  -o "Dir::Etc::preferences=$aptdir/preferences"
  -o "Dir::Etc::preferencesparts=$aptdir/preferences.d"
  -o "Dir::State=$aptdir/state"
  -o "Dir::Cache=$aptdir/cache"
)
# As root apt hands downloads to its own unprivileged user, who may not reach
# a build tree under a home folder; the files are checked against the signed
# index either way.
[[ $(id -u) -eq 0 ]] && apt_options+=(-o APT::Sandbox::User=root)

# The archive addresses this machine's apt uses for its own release (its
# codename and that codename's -updates and -security suites), each as a
# deb-src line for the same suite of bookworm. apt reads both of its source
# formats for us.
write_sources_list() {
  local codename
  codename=$( . /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}" )
  [[ -n "$codename" ]] || codename=$suite
  mkdir -p "$aptdir/sources.list.d" "$aptdir/preferences.d" "$aptdir/state/lists/partial" \
    "$aptdir/cache/archives/partial"
  : >"$aptdir/preferences"
  apt-get indextargets --no-release-info --format '$(REPO_URI) $(RELEASE)' |
    sort -u |
    while read -r uri release; do
      case "$release" in
        "$codename") echo "deb-src [signed-by=$keyring] $uri $suite main" ;;
        "$codename"-*) echo "deb-src [signed-by=$keyring] $uri $suite-${release#"$codename"-} main" ;;
      esac
    done | sort -u >"$aptdir/sources.list"
  [[ -s "$aptdir/sources.list" ]] ||
    fail "this machine's apt names no Debian archive for '$codename' (see /etc/apt/sources.list*)"
}

# The archive's versions of a source package, newest first, each with the
# suite that holds it: "VERSION SUITE" lines.
source_versions() {
  local rows=() row i
  while read -r row; do
    # A row goes before the first one with an older version.
    for ((i = 0; i < ${#rows[@]}; i++)); do
      dpkg --compare-versions "${row%% *}" gt "${rows[i]%% *}" && break
    done
    rows=("${rows[@]:0:i}" "$row" "${rows[@]:i}")
  done < <(apt-cache "${apt_options[@]}" madison "$1" |
    awk -F'|' '{gsub(/ /, "", $2); split($3, where, " "); sub(/\/.*/, "", where[2]); print $2, where[2]}')
  [[ ${#rows[@]} -eq 0 ]] || printf '%s\n' "${rows[@]}"
}

# Fetches one source package into downloads/ and unpacks it as src/NAME. The
# newest version comes first; when a mirror lists a file it cannot serve (a
# security suite it does not carry), the same version from another suite or
# the next older one is taken.
fetch_source() {
  local package=$1 version suite dsc fetched=""
  mkdir -p "$out/downloads"
  while read -r version suite; do
    say "fetching $package $version ($suite)"
    if (cd "$out/downloads" &&
        apt-get "${apt_options[@]}" -q source --download-only "$package/$suite" >"$aptdir/source.log" 2>&1); then
      fetched=$version
      break
    fi
    say "  the mirror does not serve it ($(grep -m1 -o '[0-9]\{3\} *[A-Z][A-Za-z ]*[a-z]' "$aptdir/source.log" || echo failed)); next"
  done < <(source_versions "$package")
  [[ -n "$fetched" ]] || fail "no version of source package $package could be fetched"
  dsc=$out/downloads/${package}_${fetched#*:}.dsc
  rm -rf "$out/src/$package" "$out/src/$package.new"
  mkdir -p "$out/src"
  dpkg-source --no-copy -x "$dsc" "$out/src/$package.new" >"$aptdir/unpack.log" 2>&1 ||
    { cat "$aptdir/unpack.log" >&2; fail "dpkg-source could not unpack $dsc"; }
  mv "$out/src/$package.new" "$out/src/$package"
  echo "$fetched" >"$out/src/$package.version"
}

fetch_sources() {
  local package missing=()
  for package in "${source_packages[@]}"; do
    [[ -s "$out/src/$package.version" && -d "$out/src/$package" ]] || missing+=("$package")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  write_sources_list
  say "reading the archive's source index ($(wc -l <"$aptdir/sources.list") suites)"
  apt-get "${apt_options[@]}" -q update >"$aptdir/update.log" 2>&1 ||
    { cat "$aptdir/update.log" >&2; fail "apt-get update failed"; }
  for package in "${missing[@]}"; do fetch_source "$package"; done
}

# What a library's build depends on besides its source: this script and the
# toolchain file.
fingerprint() {
  sha256sum "$script" "$toolchain" | sha256sum | cut -d' ' -f1
}

# Whether every file of a library's last install is still in prefix/.
installed() {
  local manifest=$out/build/$1/install_manifest.txt file
  [[ -s "$manifest" ]] || return 1
  while read -r file; do
    [[ -e "$file" ]] || return 1
  done <"$manifest"
}

# build_library NAME CMAKE_OPTIONS... : configures, builds and installs one
# source package into prefix/, unless the same one was built the same way.
build_library() {
  local package=$1; shift
  local stamp=$out/build/$package.done
  local want
  want="$(cat "$out/src/$package.version") $(fingerprint)"
  if [[ -f "$stamp" && "$(cat "$stamp")" == "$want" ]] && installed "$package"; then
    return 0
  fi
  say "building $package $(cat "$out/src/$package.version") for Windows"
  rm -rf "$out/build/$package"
  cmake -S "$out/src/$package" -B "$out/build/$package" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$out/prefix" \
    -DCMAKE_INSTALL_LIBDIR=lib \
    -DBUILD_SHARED_LIBS=OFF \
    "$@" >"$out/build/$package.log" 2>&1 ||
    { tail -40 "$out/build/$package.log" >&2; fail "configuring $package failed"; }
  { cmake --build "$out/build/$package" -j "$jobs" && cmake --install "$out/build/$package"; } \
    >>"$out/build/$package.log" 2>&1 ||
    { tail -40 "$out/build/$package.log" >&2; fail "building $package failed"; }
  echo "$want" >"$stamp"
}

# notice NAME ORIGIN TEXT_FILE: licenses/NAME.txt, one line naming the Debian
# package the library came from, then its licence text as it stands.
notice() {
  { echo "$2"; echo; cat "$3"; } >"$out/licenses/$1.txt"
}

copy_licenses() {
  local zlib_version
  zlib_version=$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)
  rm -rf "$out/licenses"
  mkdir -p "$out/licenses"
  # zlib's licence is the opening comment of its header (upstream's LICENSE
  # file is cut from it the same way).
  sed -n '/Copyright (C)/,/madler@/p' "$mingw_root/include/zlib.h" | sed 's/^  //' >"$out/zlib-licence"
  [[ -s "$out/zlib-licence" ]] || fail "no licence text in $mingw_root/include/zlib.h"
  notice zlib "From Debian's package libz-mingw-w64-dev $zlib_version." "$out/zlib-licence"
  rm "$out/zlib-licence"
  notice libpng "From Debian's source package libpng1.6 $(cat "$out/src/libpng1.6.version")." \
    "$out/src/libpng1.6/LICENSE"
  notice libwebp "From Debian's source package libwebp $(cat "$out/src/libwebp.version")." \
    "$out/src/libwebp/COPYING"
  notice libwebp-PATENTS "From Debian's source package libwebp $(cat "$out/src/libwebp.version")." \
    "$out/src/libwebp/PATENTS"
  notice libjpeg-turbo "From Debian's source package libjpeg-turbo $(cat "$out/src/libjpeg-turbo.version")." \
    "$out/src/libjpeg-turbo/LICENSE.md"
  notice giflib "From Debian's source package giflib $(cat "$out/src/giflib.version")." \
    "$out/src/giflib/COPYING"
}

# giflib has no CMake build: its library's few C files are compiled with the
# toolchain's C compiler and archived, as its Makefile does.
build_giflib() {
  local package=giflib
  local stamp=$out/build/$package.done
  local want cc ar objects=() file
  want="$(cat "$out/src/$package.version") $(fingerprint)"
  if [[ -f "$stamp" && "$(cat "$stamp")" == "$want" && -f "$out/prefix/lib/libgif.a" &&
        -f "$out/prefix/include/gif_lib.h" ]]; then
    return 0
  fi
  say "building $package $(cat "$out/src/$package.version") for Windows"
  cc=$(command -v x86_64-w64-mingw32-gcc-posix || command -v x86_64-w64-mingw32-gcc) ||
    fail "no MinGW C compiler"
  ar=$(command -v x86_64-w64-mingw32-ar) || fail "no MinGW ar"
  rm -rf "$out/build/$package"
  mkdir -p "$out/build/$package" "$out/prefix/lib" "$out/prefix/include"
  for file in dgif_lib egif_lib gifalloc gif_err gif_hash openbsd-reallocarray; do
    "$cc" -O2 -c "$out/src/$package/$file.c" -o "$out/build/$package/$file.o" >>"$out/build/$package.log" 2>&1 ||
      { tail -40 "$out/build/$package.log" >&2; fail "building $package failed"; }
    objects+=("$out/build/$package/$file.o")
  done
  rm -f "$out/prefix/lib/libgif.a"
  "$ar" rcs "$out/prefix/lib/libgif.a" "${objects[@]}"
  cp "$out/src/$package/gif_lib.h" "$out/prefix/include/"
  echo "$want" >"$stamp"
}

mkdir -p "$out/build"
fetch_sources

build_library libpng1.6 \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_INCLUDE_DIR="$mingw_root/include" -DZLIB_LIBRARY="$mingw_root/lib/libz.a"

build_library libwebp \
  -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
  -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF \
  -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF \
  -DWEBP_BUILD_LIBWEBPMUX=ON

# The plain C code: no assembler, no TurboJPEG API, no programs.
build_library libjpeg-turbo \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
  -DCMAKE_SYSTEM_PROCESSOR=AMD64 -DCMAKE_INSTALL_LIBDIR="$out/prefix/lib" \
  -DCMAKE_INSTALL_INCLUDEDIR="$out/prefix/include"

build_giflib

copy_licenses
for lib in libpng16.a libwebp.a libwebpmux.a libwebpdemux.a libjpeg.a libgif.a; do
  [[ -f "$out/prefix/lib/$lib" ]] || fail "the build made no $out/prefix/lib/$lib"
done
say "ready in $out/prefix"
