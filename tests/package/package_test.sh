#!/usr/bin/env bash
# package_test.sh NATIVE_BUILD [WINDOWS_ZIP [WINDOWS_MSI]]
#
# The packages as a user gets them: the Debian package from NATIVE_BUILD is
# linted, packed again (it must come out the same), unpacked into a temporary
# root (dpkg-deb -x) and run from there on a private Xvfb; the Windows zip,
# when given, is unpacked and a set's miniview.exe run under Wine in a prefix
# of its own; the Windows installer, when given, is installed into a Wine
# prefix of its own over an older version of itself, its default set started
# from where it went, and uninstalled again. Windows are found by their class
# and process. Prints one line per failed check; the exit status is the
# number of failed checks (0: all passed).
set -uo pipefail
[[ $# -ge 1 && $# -le 3 ]] || { echo "usage: package_test.sh NATIVE_BUILD [WINDOWS_ZIP [WINDOWS_MSI]]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
native=$(cd "$1" && pwd)
zip=${2:-}
msi=${3:+$(realpath "$3")}
driver=$native/tests/e2e/e2e_tests
launcher=$here/../e2e/wine/launch_wine.sh

deb=$(ls "$native"/miniview_*.deb 2>/dev/null | head -n1)
[[ -n "$deb" ]] || { echo "package test: no miniview_*.deb in $native" >&2; exit 1; }

work=$(mktemp -d /tmp/miniview-package.XXXXXX)
xvfb_pid=""
program_pid=""
cleanup() {
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  [[ -d "$work/wine-template" ]] && WINEPREFIX=$work/wine-template wineserver -k 2>/dev/null
  [[ -d "$work/wine-msi" ]] && WINEPREFIX=$work/wine-msi wineserver -k 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "package test: $*" >&2; failures=$((failures + 1)); }
pass() { echo "package test: ok: $*"; }

# wait_for SECONDS COMMAND...: polls until the command succeeds.
wait_for() {
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    ((SECONDS >= deadline)) && return 1
    sleep 0.1
  done
}

# The width and height of a BMP picture, from its information header.
bmp_size() {
  local w h
  w=$(od -An -t d4 -j 18 -N 4 "$1" | tr -d ' ')
  h=$(od -An -t d4 -j 22 -N 4 "$1" | tr -d ' ')
  echo "${w}x${h#-}"
}

# --- the Debian package itself ----------------------------------------------
if lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1; then
  pass "lintian reports no error or warning on $(basename "$deb")"
else
  fail "lintian reports errors or warnings on $(basename "$deb")"; cat "$work/lintian.log" >&2
fi

root=$work/root
dpkg-deb -x "$deb" "$root" || { fail "dpkg-deb -x failed"; exit "$failures"; }
for f in usr/bin/miniview usr/bin/miniview-skin usr/share/man/man1/miniview.1.gz \
         usr/share/man/man1/miniview-skin.1.gz usr/share/applications/miniview.desktop \
         usr/share/doc/miniview/copyright usr/share/doc/miniview/changelog.gz \
         usr/share/icons/hicolor/16x16/apps/miniview.png usr/share/icons/hicolor/48x48/apps/miniview.png \
         usr/share/icons/hicolor/256x256/apps/miniview.png usr/share/metainfo/org.miniview.miniview.metainfo.xml; do
  [[ -e "$root/$f" ]] || fail "the package has no /$f"
done
link=$(readlink "$root/usr/bin/miniview")
[[ "$link" == ../lib/miniview/*/miniview ]] || fail "/usr/bin/miniview is not a relative link into /usr/lib/miniview: $link"
desktop-file-validate "$root/usr/share/applications/miniview.desktop" || fail "the desktop entry is not valid"
depends=$(dpkg-deb -f "$deb" Depends)
[[ "$depends" == *libx11-6* && "$depends" == *libxext6* ]] || fail "Depends lacks the X libraries: $depends"
# Every set the build draws is installed, each with its program and five files.
for set_dir in "$native"/samples/*/; do
  set=$(basename "$set_dir")
  for f in miniview teste0.bmp teste1.bmp teste2.bmp teste3.bmp teste.def; do
    [[ -f "$root/usr/lib/miniview/$set/$f" ]] || fail "set $set: /usr/lib/miniview/$set/$f is missing"
  done
done
[[ $failures -eq 0 ]] && pass "contents"

# The sets' folders hold one program: hard links of one file, one per set.
set_count=$(find "$native"/samples -mindepth 1 -maxdepth 1 -type d | wc -l)
programs=$(stat -c '%i %h' "$root"/usr/lib/miniview/*/miniview | sort -u)
if [[ $(wc -l <<<"$programs") -eq 1 && "${programs#* }" -eq $set_count ]]; then
  pass "the $set_count sets' programs are one file with $set_count names"
else
  fail "the sets' programs are not one file with $set_count names (inode, links): $programs"
fi

# Software centres read the metainfo: valid to the last hint, its newest
# release the package's version.
metainfo=$root/usr/share/metainfo/org.miniview.miniview.metainfo.xml
if appstreamcli validate --no-net --pedantic --strict "$metainfo" >"$work/appstream.log" 2>&1 &&
   ! grep -q '^[EWIP]:' "$work/appstream.log"; then
  pass "appstreamcli validate --pedantic finds nothing in the metainfo"
else
  fail "appstreamcli validate --pedantic finds fault with the metainfo"; cat "$work/appstream.log" >&2
fi
version=$(dpkg-deb -f "$deb" Version)
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"

# The copyright file states the licence of LICENSE, word for word.
licence_text() { tr -s ' \n' '  ' | sed 's/^ *//; s/ *$//'; }
licence_in_copyright=$(sed -n '/^License: Expat$/,/^[^ ]/{/^ /p}' "$root/usr/share/doc/miniview/copyright" |
  sed 's/^ \.$//; s/^ //' | licence_text)
licence_in_tree=$(sed -n '/^Permission is hereby granted/,$p' "$here/../../LICENSE" | licence_text)
[[ -n "$licence_in_tree" && "$licence_in_copyright" == "$licence_in_tree" ]] ||
  fail "the copyright file's Expat licence differs from LICENSE"
grep -q "^Copyright: 2026 the miniview authors$" "$root/usr/share/doc/miniview/copyright" ||
  fail "the copyright file does not name the miniview authors as LICENSE does"

# Packed twice from the same tree, the package is the same to the byte (the
# package under test is packed anew first: its time stamps are the last
# commit's, which may have come after it was built).
if cmake --build "$native" --target package_deb >"$work/repack.log" 2>&1 && cp "$deb" "$work/first.deb" &&
   cmake --build "$native" --target package_deb >>"$work/repack.log" 2>&1; then
  if cmp -s "$work/first.deb" "$deb"; then
    pass "package_deb packed twice gives the same bytes"
  else
    fail "package_deb packed twice gives different packages"
    diff <(dpkg-deb -c "$work/first.deb") <(dpkg-deb -c "$deb") >&2
    diff <(dpkg-deb --ctrl-tarfile "$work/first.deb" | tar -xO ./md5sums) \
         <(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./md5sums) >&2
  fi
else
  fail "package_deb failed when run again"; cat "$work/repack.log" >&2
fi

# --- the installed program, on a private X server ------------------------------
# The server says its display number once it listens; it counts as started
# once a client gets through (another server starting at the same moment may
# have raced it for the number), else it is started again.
display_file=$work/display
start_xvfb() {
  : >"$display_file"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  wait_for 20 grep -q '[0-9]' "$display_file" || return 1
  export DISPLAY=":$(tr -d '\n' <"$display_file")"
  wait_for 10 xdpyinfo >/dev/null 2>&1
}
started=0
for _ in 1 2 3; do
  if start_xvfb; then started=1; break; fi
  kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; xvfb_pid=""
done
[[ $started -eq 1 ]] || { fail "Xvfb did not start"; exit "$failures"; }

window=""
find_window() {
  window=$(xdotool search --onlyvisible --pid "$program_pid" --classname '^miniview$' 2>/dev/null | head -n1)
  [[ -n "$window" ]]
}
# shaped_as WxH+X+Y: the window's bounding shape has that extent.
shaped_as() {
  xwininfo -shape -id "$window" 2>/dev/null | grep "Window shape extents:  $1\$" >/dev/null
}
stop_program() {
  [[ -n "$program_pid" ]] || return 0
  kill "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null
  program_pid=""
}

# /usr/bin/miniview from another folder opens the default set it links to.
default_set=$(basename "$(dirname "$link")")
default_skin=$root/usr/lib/miniview/$default_set/teste0.bmp
skin_size=$(bmp_size "$default_skin")
(cd / && exec "$root/usr/bin/miniview") >"$work/miniview.log" 2>&1 &
program_pid=$!
if wait_for 30 find_window && wait_for 20 shaped_as "$skin_size+0+0"; then
  pass "usr/bin/miniview shows the default set's shaped window ($skin_size)"
  # grep reads it all: a reader that quits early would fail the pipe.
  xprop -id "$window" _NET_WM_ICON | grep "Icon (32 x 32)" >/dev/null || fail "the window carries no 32 x 32 icon"
else
  fail "usr/bin/miniview showed no shaped window of $skin_size"; cat "$work/miniview.log" >&2
fi
stop_program

# miniview-skin new makes a folder whose copy of the program opens that folder.
mine="$work/my skin"
if "$root/usr/bin/miniview-skin" new "$mine" >"$work/new.log" 2>&1; then
  # A skin of its own, a grey body inset in magenta, proves the copy reads its
  # own folder.
  convert -size 100x80 xc:'#ff00ff' -fill '#808080' -draw 'rectangle 10,10 89,69' -type TrueColor \
    "BMP3:$mine/teste0.bmp"
  (cd / && exec "$mine/miniview") >"$work/mine.log" 2>&1 &
  program_pid=$!
  if wait_for 30 find_window && wait_for 20 shaped_as 80x60+10+10; then
    pass "miniview-skin new: the copied program opens its own folder's set"
  else
    fail "the program that miniview-skin new copied did not show its folder's skin"; cat "$work/mine.log" >&2
  fi
  stop_program
else
  fail "miniview-skin new failed"; cat "$work/new.log" >&2
fi

# The end-to-end outline and closing checks against the installed sets.
if [[ -x "$driver" ]]; then
  MINIVIEW_E2E_SAMPLES=$root/usr/lib/miniview MINIVIEW_E2E_WM=none \
    "$driver" --gtest_filter='Outline.*:Closing.*' --gtest_brief=1 >"$work/deb-e2e.log" 2>&1 &&
    pass "the installed sets' outlines equal their skins" ||
    { fail "end-to-end checks of the installed sets failed"; cat "$work/deb-e2e.log" >&2; }
fi

# --- the Windows zip, under Wine ----------------------------------------------
# up_to_three_times COMMAND...: now and then Wine fails to start a program at
# all, so a run of the program under Wine is tried again, up to three times
# (as test.sh does for the Windows tests). The checks of the same program run
# natively above get no second chance, so a fault of its own is not hidden.
up_to_three_times() { "$@" || "$@" || "$@"; }
if [[ -n "$zip" ]]; then
  mkdir -p "$work/zip"
  unzip -q "$zip" -d "$work/zip" || fail "cannot unzip $zip"
  sets=$work/zip/miniview
  for f in README.txt LICENSE.txt THIRD-PARTY.txt miniview-skin.exe; do
    [[ -f "$sets/$f" ]] || fail "the zip has no miniview/$f"
  done
  # Texts for Windows editors: every line ends in CR LF.
  for f in README.txt LICENSE.txt THIRD-PARTY.txt; do
    [[ -f "$sets/$f" ]] && grep -q $'[^\r]$\|^$' "$sets/$f" && fail "miniview/$f has lines without CR LF"
  done
  for notice in MinGW-w64 winpthreads "GCC Runtime Library Exception" \
    "Jean-loup Gailly and Mark Adler" "PNG Reference Library License" "Copyright (c) 2010, Google Inc."; do
    grep -q "$notice" "$sets/THIRD-PARTY.txt" 2>/dev/null || fail "THIRD-PARTY.txt has no notice of $notice"
  done
  first_exe=""
  for set_dir in "$native"/samples/*/; do
    set=$(basename "$set_dir")
    [[ -f "$sets/$set/miniview.exe" && -f "$sets/$set/teste.def" ]] || { fail "the zip has no set $set"; continue; }
    # One program, the same bytes in every set.
    first_exe=${first_exe:-$sets/$set/miniview.exe}
    cmp -s "$first_exe" "$sets/$set/miniview.exe" || fail "the zip's $set/miniview.exe differs from $first_exe"
  done
  if "$here/../e2e/wine/boot_prefix.sh" "$work/wine-template" &&
     up_to_three_times env MINIVIEW_E2E_SAMPLES="$sets" MINIVIEW_E2E_EXE=miniview.exe MINIVIEW_E2E_LAUNCHER="$launcher" \
       MINIVIEW_WINE_TEMPLATE="$work/wine-template" MINIVIEW_E2E_WM=none MINIVIEW_E2E_TIME_SCALE=3 \
       "$driver" --gtest_filter="Outline.*/$default_set" --gtest_brief=1 >"$work/zip-e2e.log" 2>&1; then
    pass "the zip's $default_set/miniview.exe shows its shaped window under Wine"
  else
    fail "the zip's miniview.exe showed no shaped window under Wine"; cat "$work/zip-e2e.log" >&2
  fi
  # miniview-skin.exe needs nothing beside it: libpng and libwebp are linked in.
  for shot in shot.png shot.webp; do
    if [[ -f "$work/wine-template/system.reg" ]] &&
       WINEPREFIX=$work/wine-template WINEDEBUG=-all \
         wine "$sets/miniview-skin.exe" render "$sets/hloop" -o "$work/$shot" --frames 3 >"$work/zip-render.log" 2>&1 &&
       file "$work/$shot" | grep -q 'PNG image data\|Web/P'; then
      pass "the zip's miniview-skin.exe renders hloop to $shot under Wine"
    else
      fail "the zip's miniview-skin.exe rendered no $shot under Wine"; cat "$work/zip-render.log" >&2
    fi
  done
fi

# --- the Windows installer, under Wine -----------------------------------------
# wine_in_prefix COMMAND...: runs COMMAND in the installer's prefix, without
# a display (msiexec /qn shows nothing) and without Wine writing menu entries
# for the desktop this test runs on. wine_msi also waits until the prefix's
# server has ended, so that what it installed is written back.
# Now and then Wine fails to start a process at all (it ends within
# milliseconds, having done nothing): a command that fails that fast is run
# again, up to three times.
wine_in_prefix() {
  local attempt status started
  for attempt in 1 2 3; do
    started=$(date +%s%N)
    env -u DISPLAY WINEPREFIX="$work/wine-msi" WINEDEBUG=-all WINEARCH=win64 \
      WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" "$@"
    status=$?
    ((status == 0 || $(date +%s%N) - started > 1000000000)) && break
  done
  return $status
}
wine_msi() {
  wine_in_prefix "$@"
  local status=$?
  WINEPREFIX="$work/wine-msi" wineserver -w 2>/dev/null
  return $status
}
# The files of the prefix, and every folder of ours, to compare before and after.
prefix_files() {
  (cd "$work/wine-msi/drive_c" && { find . -type f; find . -type d -iname '*miniview*'; } | sort)
}
if [[ -n "$msi" ]]; then
  msi_tree=$(dirname "$msi")/packaging
  msiinfo export "$msi" Property | tr -d '\r' >"$work/msi-properties.txt"
  msi_property() { awk -F'\t' -v name="$1" '$1 == name { print $2 }' "$work/msi-properties.txt"; }
  product_code=$(msi_property ProductCode)
  msi_version=$(msi_property ProductVersion)
  [[ "$(msi_property ARPPRODUCTICON)" == miniview.ico ]] || fail "the installer's uninstall entry has no icon (ARPPRODUCTICON)"
  [[ -z "$(msi_property ALLUSERS)" ]] || fail "the installer installs for all users"
  msiinfo export "$msi" Directory | tr -d '\r' | grep -q '^PersonalFolder'$'\t' ||
    fail "the installer's Directory table does not define PersonalFolder, the command prompt's working directory"
  # Word count 10: compressed (2), no elevation needed (8).
  msiinfo suminfo "$msi" | grep '^Source: 10 ' >/dev/null ||
    fail "the installer asks for elevation or is not compressed: $(msiinfo suminfo "$msi" | grep '^Source')"
  # Made again from the same staged files with the same time stamp, the
  # installer is the same to the byte.
  msi_epoch=$(TZ=UTC date -d "$(TZ=UTC msiinfo suminfo "$msi" | sed -n 's/^Created: //p')" +%s)
  if (cd "$msi_tree/stage" && wixl --arch x64 --output "$work/again.msi" "$msi_tree/miniview.wxs") >"$work/wixl.log" 2>&1 &&
     SOURCE_DATE_EPOCH=$msi_epoch "$here/../../packaging/windows/stamp_msi.sh" "$work/again.msi" "$product_code" \
       >>"$work/wixl.log" 2>&1; then
    cmp -s "$msi" "$work/again.msi" && pass "the installer made twice gives the same bytes" ||
      fail "the installer made twice gives different files"
  else
    fail "wixl could not make the installer again"; cat "$work/wixl.log" >&2
  fi
  # An older version of the same installer, made from the build's own
  # description, for the upgrade.
  sed -e 's/ Version="[0-9.]*"/ Version="0.0.1"/' -e 's/Product Id="{[^}]*}"/Product Id="{00000000-0000-5000-8000-000000000001}"/' \
    "$msi_tree/miniview.wxs" >"$work/older.wxs"
  (cd "$msi_tree/stage" && wixl --arch x64 --output "$work/older.msi" "$work/older.wxs") >"$work/wixl.log" 2>&1 ||
    { fail "wixl could not make an older installer"; cat "$work/wixl.log" >&2; }
  uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
  if "$here/../e2e/wine/boot_prefix.sh" "$work/wine-msi"; then
    prefix_files >"$work/before.txt"
    wine_msi wine msiexec /i "$work/older.msi" /qn || fail "msiexec /i of the older installer failed"
    if wine_msi wine msiexec /i "$msi" /qn; then
      pass "msiexec /i $(basename "$msi") /qn installs over version 0.0.1"
    else
      fail "msiexec /i $(basename "$msi") /qn failed"
    fi
    entries=$(wine_in_prefix wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r' | grep -c '{00000000-0000-5000-8000-000000000001}\|'"$product_code")
    wine_in_prefix wine reg query "$uninstall_key\\$product_code" /v DisplayVersion 2>/dev/null | tr -d '\r' |
      grep "DisplayVersion *REG_SZ *$msi_version\$" >/dev/null || fail "the uninstall entry has not the version $msi_version"
    [[ $entries -eq 1 ]] || fail "version 0.0.1 was not replaced: $entries uninstall entries"
    failures_before=$failures
    home=$(find "$work/wine-msi/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n1)
    installed=$home/AppData/Local/Programs/miniview
    menu="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/miniview"
    [[ -f "$home/AppData/Roaming/Microsoft/Installer/$product_code/miniview.ico" ]] ||
      fail "the uninstall entry's icon was not installed"
    for f in README.txt LICENSE.txt THIRD-PARTY.txt miniview-skin.exe; do
      [[ -f "$installed/$f" ]] || fail "the installer put no $f into $installed"
    done
    # A shortcut per set, to that set's own program, and the command prompt
    # that finds miniview-skin.
    for set_dir in "$native"/samples/*/; do
      set=$(basename "$set_dir")
      for f in miniview.exe teste0.bmp teste1.bmp teste2.bmp teste3.bmp teste.def; do
        [[ -f "$installed/$set/$f" ]] || fail "the installer put no $set/$f"
      done
      shortcut="$menu/miniview $set.lnk"
      { strings "$shortcut"; strings -el "$shortcut"; } 2>/dev/null | grep -F "\\Programs\\miniview\\$set\\miniview.exe" >/dev/null ||
        fail "the Start menu has no shortcut to $set\\miniview.exe"
    done
    prompt=$({ strings "$menu/miniview-skin command prompt.lnk"; strings -el "$menu/miniview-skin command prompt.lnk"; } 2>/dev/null)
    [[ "$prompt" == *cmd.exe* && "$prompt" == *'\Programs\miniview\;%PATH%'*'miniview-skin --help'* ]] ||
      fail "the Start menu's command prompt does not put miniview-skin on its PATH: $prompt"
    # ... and starts in the user's Documents, which the installer resolves
    # from its Directory table.
    prompt_dir=$(perl "$here/shortcut_working_dir.pl" "$menu/miniview-skin command prompt.lnk" 2>&1)
    [[ "$prompt_dir" == 'C:\users\'*'\Documents'* ]] ||
      fail "the Start menu's command prompt does not start in Documents, but in '$prompt_dir'"
    [[ $failures -eq $failures_before ]] && pass "the installer's files, shortcuts and uninstall entry"

    # The e2e launcher copies this prefix: its server ends first.
    WINEPREFIX="$work/wine-msi" wineserver -w 2>/dev/null
    if up_to_three_times env MINIVIEW_E2E_SAMPLES="$installed" MINIVIEW_E2E_EXE=miniview.exe \
         MINIVIEW_E2E_LAUNCHER="$launcher" MINIVIEW_WINE_TEMPLATE="$work/wine-msi" MINIVIEW_E2E_WM=none \
         MINIVIEW_E2E_TIME_SCALE=3 "$driver" --gtest_filter="Outline.*/$default_set" --gtest_brief=1 \
         >"$work/msi-e2e.log" 2>&1; then
      pass "the installed $default_set\\miniview.exe shows its shaped window under Wine"
    else
      fail "the installed miniview.exe showed no shaped window under Wine"; cat "$work/msi-e2e.log" >&2
    fi

    wine_msi wine msiexec /x "$msi" /qn || fail "msiexec /x $(basename "$msi") /qn failed"
    prefix_files >"$work/after.txt"
    if diff "$work/before.txt" "$work/after.txt" >"$work/left.txt"; then
      pass "msiexec /x leaves no file behind"
    else
      fail "msiexec /x left files behind:"; cat "$work/left.txt" >&2
    fi
    wine_in_prefix wine reg query 'HKCU\Software\miniview' >/dev/null 2>&1 && fail "HKCU\\Software\\miniview is left behind"
    wine_in_prefix wine reg query "$uninstall_key\\$product_code" >/dev/null 2>&1 && fail "the uninstall entry is left behind"
  else
    fail "no Wine prefix for the installer"
  fi
fi

echo "package test: $failures failed"
exit "$failures"
