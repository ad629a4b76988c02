#!/usr/bin/env bash
# Makes sure the Debian packages this project builds and tests with are present.
# As root it installs what is missing (after apt-get update); otherwise it prints
# the exact apt-get line and fails.
#   scripts/deps.sh build   what ./run.sh needs
#   scripts/deps.sh test    what ./test.sh needs
set -euo pipefail

# What the program and its sample sets need to build: the compiler, CMake, and
# the X11 libraries the program links (Xlib, Shape, Xft, fontconfig).
build_packages=(
  g++ cmake ninja-build pkg-config
  libx11-dev libxext-dev libxft-dev libfontconfig-dev fonts-dejavu-core
)
# Everything else: the tests and benchmarks, the Windows build and Wine, the
# sanitizer and fuzz builds, the Debian package's tools, and miniview-skin,
# whose render writes PNG and animated WebP through libpng and libwebp. The
# Windows build makes its own libpng and libwebp from Debian's source packages
# (scripts/windows_image_libs.sh: apt-get source needs dpkg-dev, and the
# archive's keyring checks them) and links Debian's MinGW zlib.
# stb_image is used only by the picture benchmark, beside our own reader.
test_packages=(
  "${build_packages[@]}"
  # libxtst-dev: the end-to-end tests drive the program through XTEST and count
  # what it draws through RECORD (both in libXtst); the frame benchmark reads
  # the window's damage (libxdamage-dev)
  googletest libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev libxdamage-dev
  clang libclang-rt-14-dev
  # test.sh checks the sources' layout with it (.clang-format)
  clang-format
  xvfb xdotool x11-utils x11-apps x11-xserver-utils openbox imagemagick
  # a CJK font: the message box is tested with a path in Japanese
  fonts-wqy-zenhei
  g++-mingw-w64-x86-64 libz-mingw-w64-dev debian-archive-keyring wine wine64 zip unzip
  libpng-dev libwebp-dev libjpeg62-turbo-dev libgif-dev lintian desktop-file-utils
  # the Debian package is packed with dpkg-deb, its dependencies found by
  # dpkg-shlibdeps; apt-get source unpacks with dpkg-source; the package's
  # AppStream metainfo is checked with appstreamcli
  dpkg-dev appstream
  # the package test tells the rendered PNG and WebP apart with file
  file
  # the Windows installer is built with wixl and stamped with msibuild (msitools)
  wixl msitools
  libstb-dev
)

case "${1:-build}" in
  build) wanted=("${build_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  *) echo "usage: $0 build|test" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q "${missing[@]}"
else
  echo "These Debian packages are missing. Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
