#!/usr/bin/env bash
# Measures the program's processor use from outside in the cases that matter,
# each beside its floor in the same run:
#   floor          a 160 x 120 window that only wakes 30 times a second and
#                  fills itself (bench/x11_tick_floor): what any program costs
#   frame_floor    the same job as the wide loop and nothing else: a view of
#                  1280 x 720 scrolled out of the scene into a shared-memory
#                  image, a keyed sprite over it, the view put and its
#                  completion awaited (bench/x11_frame_floor)
#   frame_floor_small  the same at the default set's 160 x 120
#   default        the default set (160 x 120, moving)
#   wide           the wide set, shown and moving (1280 x 720)
#   wide_indexed   the same with an 8-bit screen picture
#   wide_still     the wide set in a fixed view: nothing moves
#   wide_sprite    the same with the sprite moved to and fro (Right and Left
#                  held by turns)
#   wide_minimised the wide set minimised under openbox (and the floor there)
# One line per case: the program's and the X server's share of one core; then
# each case's ratio to its floor (moving loops to their same-job floor, still
# views and the sprite to the 160 x 120 floor), program and X server.
#   bench/measure_cases.sh [--seconds N] [--build DIR] [--helper PATH] [--cases "LIST"]
#                          [--side-by-side ROUNDS] [--wine EXE [--wine-cases "LIST"]]
# --side-by-side runs each X11 case at the same time as its floor, each on an
# X server of its own, ROUNDS times, and gives each round's ratios and their
# median: the machine's state (other work, the clock's speed) then weighs on
# case and floor alike, which one after the other it does not (runs a minute
# apart differ by up to a quarter on a quiet machine); with --wine, the Wine
# cases too, each beside its Win32 floor.
# --build names the build whose program is measured (build/native by
# default); the helper, the floor programs and the sample generator are this
# checkout's, so an older build is measured beside the same floors as a newer one.
# With --wine EXE the Windows build is measured too, under Wine (EXE is any
# miniview.exe; the sets are drawn anew): the cases above without the X11
# floors (default wide wide_indexed wide_still wide_sprite minimised), beside
# the Win32 floors of the same folder when they are there, else this
# checkout's: tick_floor (bench/win32_tick_floor.exe, 160 x 120, the floor of
# the still view and the sprite) and frame_floor, frame_floor_small
# (bench/win32_frame_floor.exe). --wine-cases picks some of them. Under Wine a
# ratio is given for the program alone and for the program, the X server and
# the wineserver together.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=30
build=$root/build/native
helper=$root/build/native/bench/frame_intervals
samples=$root/build/native/tools/make_samples/make_samples
floors=$root/build/native/bench
cases="floor frame_floor frame_floor_small default wide wide_indexed wide_still wide_sprite floor_openbox wide_minimised"
rounds=0
wine_exe=""
wine_cases="tick_floor frame_floor frame_floor_small default wide wide_indexed wide_still wide_sprite minimised"
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --helper) helper=$2; shift 2 ;;
    --cases) cases=$2; shift 2 ;;
    --side-by-side) rounds=$2; shift 2 ;;
    --wine) wine_exe=$(realpath "$2"); shift 2 ;;
    --wine-cases) wine_cases=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[[ -x "$helper" && -x "$samples" ]] || { echo "build the native preset first" >&2; exit 2; }

work=$(mktemp -d /tmp/miniview-cases.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$samples" "$work/plain" >/dev/null
"$samples" --indexed-screen wide "$work/indexed" >/dev/null
"$samples" --still wide "$work/still" >/dev/null
program=$build/samples/hloop/miniview
[[ -x "$program" ]] || { echo "no $program" >&2; exit 2; }
# A set's files lie beside the program that shows them.
place() {
  local dir=$1 exe=$2
  cp "$exe" "$dir/"
  echo "$dir/$(basename "$exe")"
}

# measure_x11.sh's arguments for a case, into case_args.
case_args=()
args_of() {
  case "$1" in
    floor) case_args=(--class x11_tick_floor "$floors/x11_tick_floor" 160 120) ;;
    frame_floor) case_args=(--class x11_frame_floor "$floors/x11_frame_floor" 1360 900 40 40 1280 720 3840 4 64 64) ;;
    frame_floor_small)
      case_args=(--class x11_frame_floor "$floors/x11_frame_floor" 240 360 40 48 160 120 480 2 24 16) ;;
    floor_openbox) case_args=(--wm openbox --class x11_tick_floor "$floors/x11_tick_floor" 160 120) ;;
    default) case_args=("$(place "$work/plain/hloop" "$program")") ;;
    wide) case_args=("$(place "$work/plain/wide" "$program")") ;;
    wide_indexed) case_args=("$(place "$work/indexed/wide" "$program")") ;;
    wide_still) case_args=("$(place "$work/still/wide" "$program")") ;;
    wide_sprite) case_args=(--sweep "$(place "$work/still/wide" "$program")") ;;
    wide_minimised) case_args=(--minimise "$(place "$work/plain/wide" "$program")") ;;
    *) echo "unknown case $1" >&2; return 1 ;;
  esac
}
# The floor a case is measured against.
floor_of() {
  case "$1" in
    default) echo frame_floor_small ;;
    wide | wide_indexed) echo frame_floor ;;
    wide_still | wide_sprite) echo floor ;;
    wide_minimised) echo floor_openbox ;;
  esac
}
run_case() {  # name: measure_x11.sh's output for it
  args_of "$1" || return 0
  "$root/bench/measure_x11.sh" --seconds "$seconds" --helper "$helper" "${case_args[@]}" 2>&1 || true
}

median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
if ((rounds > 0)); then
  figure() { sed -n "s/^$1: //p" "$2"; }
  for c in $cases; do
    f=$(floor_of "$c")
    [[ -n "$f" ]] || continue
    program_ratios=() server_ratios=()
    for ((r = 1; r <= rounds; r++)); do
      run_case "$c" >"$work/case" &
      run_case "$f" >"$work/floor" &
      wait
      read -r pr sr < <(awk -v a="$(figure cpu_percent_of_one_core "$work/case")" \
        -v b="$(figure cpu_percent_of_one_core "$work/floor")" \
        -v s="$(figure server_cpu_percent_of_one_core "$work/case")" \
        -v t="$(figure server_cpu_percent_of_one_core "$work/floor")" \
        'BEGIN { printf "%.2f %.2f\n", (b > 0 ? a / b : 0), (t > 0 ? s / t : 0) }')
      program_ratios+=("$pr") server_ratios+=("$sr")
      printf '%-16s / %-17s round %d  program %5.2fx  X server %5.2fx  (load %s)\n' "$c" "$f" "$r" "$pr" "$sr" \
        "$(cut -d' ' -f1-3 /proc/loadavg)"
    done
    printf '%-16s / %-17s median   program %5.2fx  X server %5.2fx  (%d rounds, side by side)\n' "$c" "$f" \
      "$(median "${program_ratios[@]}")" "$(median "${server_ratios[@]}")" "$rounds"
  done
  [[ -n "$wine_exe" ]] || exit 0
  cases=""
fi

# Each case's figures, for the ratios at the end.
declare -A program_cpu server_cpu
measure() {  # name
  local name=$1
  local out
  out=$(run_case "$name")
  local cpu server frames extra=""
  cpu=$(sed -n 's/^cpu_percent_of_one_core: //p' <<<"$out")
  server=$(sed -n 's/^server_cpu_percent_of_one_core: //p' <<<"$out")
  program_cpu[$name]=$cpu
  server_cpu[$name]=$server
  frames=$(sed -n 's/^frames: //p' <<<"$out")
  grep -q '^minimised: no' <<<"$out" && extra=" (not minimised)"
  local wineserver
  wineserver=$(sed -n 's/^wineserver_cpu_percent_over_whole_run: //p' <<<"$out")
  [[ -n "$wineserver" ]] && extra="$extra wineserver ${wineserver}%"
  printf '%-16s program %6s%%  X server %6s%%  frames %5s%s  (load %s)\n' "$name" "${cpu:-?}" "${server:-?}" \
    "${frames:-?}" "$extra" "$(cut -d' ' -f1-3 /proc/loadavg)"
}

for c in $cases; do
  measure "$c"
done

ratio() {  # case, floor: the program's and the X server's ratio, when both were measured
  local c=$1 f=$2
  [[ -n "${program_cpu[$c]:-}" && -n "${program_cpu[$f]:-}" ]] || return 0
  awk -v name="$c" -v floor="$f" -v a="${program_cpu[$c]}" -v b="${program_cpu[$f]}" \
    -v s="${server_cpu[$c]:-0}" -v t="${server_cpu[$f]:-0}" 'BEGIN {
      printf "%-16s / %-17s program %5.2fx  X server %5.2fx\n", name, floor, (b > 0 ? a / b : 0), (t > 0 ? s / t : 0) }'
}
[[ -n "$cases" ]] && echo "ratios:"
ratio default frame_floor_small
ratio wide frame_floor
ratio wide_indexed frame_floor
ratio wide_still floor
ratio wide_sprite floor
ratio wide_minimised floor_openbox

if [[ -n "$wine_exe" ]]; then
  # The floor programs of the same folder as EXE, else this checkout's.
  floor_exe() {
    local f
    f=$(dirname "$wine_exe")/bench/$1.exe
    [[ -f "$f" ]] || f=$root/build/mingw/bench/$1.exe
    [[ -f "$f" ]] || { echo "no $1.exe beside $wine_exe nor in build/mingw/bench" >&2; return 1; }
    echo "$f"
  }
  # measure_wine.sh's options, the program and its arguments for a Wine case, into case_args.
  wine_args_of() {
    local f
    case "$1" in
      tick_floor) f=$(floor_exe win32_tick_floor) && case_args=(--class win32_tick_floor "$f" 160 120) ;;
      frame_floor) f=$(floor_exe win32_frame_floor) && case_args=(--class win32_frame_floor "$f") ;;
      frame_floor_small)
        f=$(floor_exe win32_frame_floor) &&
          case_args=(--class win32_frame_floor "$f" 240 360 40 48 160 120 480 2 24 16) ;;
      default) case_args=("$(place "$work/plain/hloop" "$wine_exe")") ;;
      wide) case_args=("$(place "$work/plain/wide" "$wine_exe")") ;;
      wide_indexed) case_args=("$(place "$work/indexed/wide" "$wine_exe")") ;;
      wide_still) case_args=("$(place "$work/still/wide" "$wine_exe")") ;;
      wide_sprite) case_args=(--sweep "$(place "$work/still/wide" "$wine_exe")") ;;
      minimised) case_args=(--minimise "$(place "$work/plain/wide" "$wine_exe")") ;;
      *) echo "unknown Wine case $1" >&2; return 1 ;;
    esac
  }
  wine_floor_of() {
    case "$1" in
      default) echo frame_floor_small ;;
      wide | wide_indexed) echo frame_floor ;;
      wide_still | wide_sprite) echo tick_floor ;;
    esac
  }
  wine_run() {  # case: measure_wine.sh's output for it
    wine_args_of "$1" || return 0
    "$root/tests/e2e/wine/measure_wine.sh" --seconds "$seconds" --helper "$helper" "${case_args[@]}" 2>&1 || true
  }
  # The program's share, and the program's, the X server's and the wineserver's together, from an output.
  wine_figures() {
    local cpu server wineserver
    cpu=$(sed -n 's/^cpu_percent_of_one_core: //p' "$1")
    server=$(sed -n 's/^server_cpu_percent_of_one_core: //p' "$1")
    # Over the measured time; over the whole run (start-up included) from an older helper.
    wineserver=$(sed -n 's/^wineserver_cpu_percent_of_one_core: //p' "$1")
    [[ -n "$wineserver" ]] || wineserver=$(sed -n 's/^wineserver_cpu_percent_over_whole_run: //p' "$1")
    echo "${cpu:-?} ${server:-?} ${wineserver:-?} $(awk -v a="${cpu:-0}" -v b="${server:-0}" -v c="${wineserver:-0}" \
      'BEGIN { print a + b + c }')"
  }

  if ((rounds > 0)); then
    for c in $wine_cases; do
      f=$(wine_floor_of "$c")
      [[ -n "$f" ]] || continue
      program_ratios=() total_ratios=()
      for ((r = 1; r <= rounds; r++)); do
        wine_run "$c" >"$work/case" &
        wine_run "$f" >"$work/floor" &
        wait
        read -r a _ _ s < <(wine_figures "$work/case")
        read -r b _ _ t < <(wine_figures "$work/floor")
        read -r pr tr < <(awk -v a="$a" -v b="$b" -v s="$s" -v t="$t" \
          'BEGIN { printf "%.2f %.2f\n", (b > 0 ? a / b : 0), (t > 0 ? s / t : 0) }')
        program_ratios+=("$pr") total_ratios+=("$tr")
        printf 'wine_%-11s / wine_%-17s round %d  program %5.2fx  program + X server + wineserver %5.2fx  (load %s)\n' \
          "$c" "$f" "$r" "$pr" "$tr" "$(cut -d' ' -f1-3 /proc/loadavg)"
      done
      printf 'wine_%-11s / wine_%-17s median   program %5.2fx  program + X server + wineserver %5.2fx  (%d rounds, side by side)\n' \
        "$c" "$f" "$(median "${program_ratios[@]}")" "$(median "${total_ratios[@]}")" "$rounds"
    done
    exit 0
  fi

  declare -A wine_cpu wine_total
  for c in $wine_cases; do
    wine_run "$c" >"$work/case"
    read -r cpu server wineserver total < <(wine_figures "$work/case")
    frames=$(sed -n 's/^frames: //p' "$work/case")
    wine_cpu[wine_$c]=$cpu
    wine_total[wine_$c]=$total
    printf '%-16s program %6s%%  X server %6s%%  wineserver %s%%  frames %5s  (load %s)\n' "wine_$c" "$cpu" \
      "$server" "$wineserver" "${frames:-?}" "$(cut -d' ' -f1-3 /proc/loadavg)"
  done
  wine_ratio() {  # case, floor: program alone, and program + X server + wineserver
    local c=$1 f=$2
    [[ "${wine_cpu[$c]:-?}" != "?" && "${wine_cpu[$f]:-?}" != "?" ]] || return 0
    awk -v name="$c" -v floor="$f" -v a="${wine_cpu[$c]}" -v b="${wine_cpu[$f]}" -v s="${wine_total[$c]}" \
      -v t="${wine_total[$f]}" 'BEGIN {
        printf "%-16s / %-22s program %5.2fx  program + X server + wineserver %5.2fx\n", name, floor,
          (b > 0 ? a / b : 0), (t > 0 ? s / t : 0) }'
  }
  echo "ratios under Wine:"
  wine_ratio wine_default wine_frame_floor_small
  wine_ratio wine_wide wine_frame_floor
  wine_ratio wine_wide_indexed wine_frame_floor
  wine_ratio wine_wide_still wine_tick_floor
  wine_ratio wine_wide_sprite wine_tick_floor
fi
