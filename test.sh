#!/usr/bin/env bash
# Builds every configuration and runs every test:
#   native (Linux/X11, -Werror): unit tests, end-to-end tests in Xvfb, soak
#   asan (AddressSanitizer + UndefinedBehaviorSanitizer): unit tests, clean exit
#   mingw (Windows, MinGW-w64): unit and end-to-end tests under Wine
#   format: the C++ sources laid out as .clang-format says (skipped, with a
#     message, when clang-format is missing)
#   fuzz (clang, libFuzzer): a short run of each fuzz target
#   package: the Debian package linted, packed twice alike, unpacked and run;
#     the Windows zip unpacked and run under Wine, and the installer installed,
#     run and uninstalled under Wine (when the mingw stage made them)
# Set MINIVIEW_SKIP to a space-separated list of stages to leave out
# (format native asan mingw fuzz package) when iterating locally.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD

scripts/deps.sh test

jobs=$(nproc 2>/dev/null || echo 2)
skip=" ${MINIVIEW_SKIP:-} "
failed=()
windows_zip=""
windows_msi=""

stage() { [[ "$skip" != *" $1 "* ]]; }
banner() { printf '\n=== %s ===\n' "$*"; }

build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
}

run_ctest() {
  local preset=$1; shift
  ctest --preset "$preset" -j "$jobs" --timeout 600 "$@" || failed+=("$preset tests")
}

# Wine keeps its state in a prefix: every run gets its own, and only its own
# wineserver is ended afterwards.
wine_prefix=""
wine_xvfb_pid=""
cleanup() {
  if [[ -n "$wine_prefix" ]]; then
    WINEPREFIX="$wine_prefix" wineserver -k 2>/dev/null || true
    rm -rf "$wine_prefix"
  fi
  if [[ -n "$wine_xvfb_pid" ]]; then
    kill "$wine_xvfb_pid" 2>/dev/null || true
  fi
  # The Windows build's own prefix (cmake/run_under_wine.sh) stays for the
  # next run; only its wineserver is ended.
  if [[ -d build/mingw/wine/prefix ]]; then
    WINEPREFIX="$PWD/build/mingw/wine/prefix" wineserver -k 2>/dev/null || true
  fi
}
trap cleanup EXIT

if stage format; then
  banner "layout of the sources"
  scripts/check_format.sh || failed+=("source layout")
fi

if stage native; then
  banner "native build"
  build native
  banner "native tests"
  run_ctest native
fi

if stage asan; then
  banner "sanitizer build"
  build asan
  banner "sanitizer tests"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_ctest asan -LE 'e2e|soak'
fi

if stage mingw; then
  banner "Windows build (MinGW-w64)"
  # The end-to-end drivers are native programs; the Windows build runs them
  # (and the side-by-side runs need the X11 build's sets).
  if [[ ! -x build/native/tests/e2e/e2e_tests || ! -x build/native/tests/e2e/wine_parity_tests ]]; then
    cmake --preset native >/dev/null
    cmake --build --preset native -j "$jobs" --target e2e_tests wine_parity_tests samples ||
      failed+=("native e2e drivers")
  fi
  # What the build and its tests run under Wine use the build's own prefix
  # (cmake/run_under_wine.sh); anything else that starts Wine here gets the
  # prefix of this run, never the user's own ~/.wine.
  wine_prefix=$(mktemp -d /tmp/miniview-wine.XXXXXX)
  export WINEPREFIX="$wine_prefix" WINEDEBUG=-all WINEARCH=win64
  wineboot -i >/dev/null 2>&1 || true
  build mingw
  if cmake --build --preset mingw --target package_zip; then
    windows_zip=$(ls build/mingw/miniview-*-windows.zip | head -n1)
  else
    failed+=("Windows zip")
  fi
  if cmake --build --preset mingw --target package_msi; then
    windows_msi=$(ls build/mingw/miniview-*-windows.msi | head -n1)
  else
    failed+=("Windows installer")
  fi
  banner "Windows tests under Wine"
  # Wine draws its windows on X: the backend's window tests get a display of
  # their own (the end-to-end runs start theirs).
  wine_display_fd=$(mktemp /tmp/miniview-wine-display.XXXXXX)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$wine_display_fd" >/dev/null 2>&1 &
  wine_xvfb_pid=$!
  for _ in $(seq 100); do [[ -s "$wine_display_fd" ]] && break; sleep 0.1; done
  (
    failed=()
    export DISPLAY=":$(head -n1 "$wine_display_fd")"
    # Unit tests under Wine, and the end-to-end list against miniview.exe
    # under Wine (tests/e2e/wine.cmake: the native build's driver, a prefix of
    # its own per launch). Now and then Wine fails to start a process at all
    # (no output, exit in 10 ms); such a test is run again, up to three times.
    # The same tests run natively with no second chance, so a fault of our
    # own code is not hidden by this.
    run_ctest mingw --repeat until-pass:3
    [[ ${#failed[@]} -eq 0 ]]
  ) || failed+=("mingw tests")
  rm -f "$wine_display_fd"
  WINEPREFIX="$wine_prefix" wineserver -k 2>/dev/null || true
  rm -rf "$wine_prefix"; wine_prefix=""; unset WINEPREFIX
  kill "$wine_xvfb_pid" 2>/dev/null || true; wine_xvfb_pid=""
fi

if stage package; then
  banner "packages"
  # The package needs the native build; its checks use the end-to-end driver.
  cmake --preset native >/dev/null
  if cmake --build --preset native -j "$jobs" --target package_deb e2e_tests; then
    package_args=(build/native)
    if [[ -n "$windows_zip" ]]; then
      package_args+=("$windows_zip")
      [[ -n "$windows_msi" ]] && package_args+=("$windows_msi")
    fi
    tests/package/package_test.sh "${package_args[@]}" || failed+=("package tests")
  else
    failed+=("Debian package")
  fi
fi

if stage fuzz; then
  banner "fuzz build"
  build fuzz
  banner "fuzzing (30 s per target)"
  for f in build/fuzz/fuzz/*_fuzz; do
    [[ -x "$f" ]] || continue
    corpus=$(mktemp -d)
    seeds="$root/fuzz/corpus/$(basename "$f")"
    [[ -d "$seeds" ]] || seeds=""
    "$f" -max_total_time=30 -rss_limit_mb=2048 -print_final_stats=1 "$corpus" $seeds \
      >"build/fuzz/$(basename "$f").log" 2>&1 || { failed+=("$(basename "$f")"); tail -40 "build/fuzz/$(basename "$f").log"; }
    rm -rf "$corpus"
  done
fi

banner "summary"
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all stages passed"
