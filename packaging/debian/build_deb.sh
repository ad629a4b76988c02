#!/usr/bin/env bash
# build_deb.sh BUILD_DIR SOURCE_DIR CONTROL OUTPUT.deb
#
# Packs the build's install tree as a Debian package with dpkg-deb, which
# keeps the hard links through which the sample sets share one program:
#   1. cmake --install (stripped) into a staging root;
#   2. modes as Debian ships them, every time stamped with the commit's date;
#   3. DEBIAN/control from CONTROL, its {ARCHITECTURE}, {INSTALLED_SIZE} and
#      {DEPENDS} filled in (the dependencies dpkg-shlibdeps finds in the
#      executables);
#   4. DEBIAN/md5sums, and dpkg-deb --root-owner-group.
# The same commit so gives the same bytes, whoever builds it and when.
set -euo pipefail
[[ $# -eq 4 ]] || { echo "usage: build_deb.sh BUILD_DIR SOURCE_DIR CONTROL OUTPUT.deb" >&2; exit 2; }
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
control=$3
output=$4
stage=$build/packaging/debian/root
here=$(cd "$(dirname "$0")" && pwd)

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$("$here/../source_date_epoch.sh" "$source_dir")}
export LC_ALL=C TZ=UTC

rm -rf "$stage"
DESTDIR=$stage cmake --install "$build" --prefix /usr --strip >/dev/null

# Whatever the builder's umask: directories and programs 755, the rest 644.
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -perm /0111 -exec chmod 0755 {} +
find "$stage" -type f ! -perm /0111 -exec chmod 0644 {} +
find "$stage" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +

# The dependencies, as dpkg-shlibdeps reads them from the ELF files; it wants
# to be run beside a debian/control, which it only looks into for names.
elves=()
while IFS= read -r -d '' f; do
  if [[ $(head -c 4 "$f" | od -An -c | tr -d ' ') == '177ELF' ]]; then elves+=(-e"$f"); fi
done < <(find "$stage" -type f -perm /0111 -print0 | sort -z)
shlibs_dir=$build/packaging/debian/shlibdeps
rm -rf "$shlibs_dir" && mkdir -p "$shlibs_dir/debian" && : >"$shlibs_dir/debian/control"
depends=$(cd "$shlibs_dir" && dpkg-shlibdeps -O "${elves[@]}" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[[ -n "$depends" ]] || { echo "build_deb.sh: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

# Installed-Size the way dpkg-gencontrol counts it: each file's size rounded
# up to KiB, a file with several names once, 1 KiB for any other entry.
installed_size=$(find "$stage" -mindepth 1 -printf '%y %i %s\n' | awk '
  $1 == "f" || $1 == "l" { if (!($2 in seen)) { seen[$2] = 1; kib += int(($3 + 1023) / 1024) } next }
  { kib += 1 }
  END { print kib }')

mkdir -p "$stage/DEBIAN"
sed -e "s/{ARCHITECTURE}/$(dpkg --print-architecture)/" -e "s/{INSTALLED_SIZE}/$installed_size/" \
    -e "s/{DEPENDS}/$depends/" "$control" >"$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
touch --date="@$SOURCE_DATE_EPOCH" "$stage/DEBIAN" "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

# One compressor thread: xz splits its stream by the thread count otherwise.
dpkg-deb --root-owner-group --threads-max=1 -Zxz --build "$stage" "$output" >/dev/null
echo "$output"
