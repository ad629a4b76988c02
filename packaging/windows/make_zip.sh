#!/usr/bin/env bash
# make_zip.sh STAGE_ROOT OUTPUT.zip
#
# Zips STAGE_ROOT's tree so that the same files give the same bytes: entries
# in sorted order, every time stamped $SOURCE_DATE_EPOCH (in UTC, the zip
# format's local time), modes alike (folders and programs 755, the rest 644),
# and no owner or Unix time fields (zip -X).
set -euo pipefail
[[ $# -eq 2 ]] || { echo "usage: make_zip.sh STAGE_ROOT OUTPUT.zip" >&2; exit 2; }
: "${SOURCE_DATE_EPOCH:?make_zip.sh needs SOURCE_DATE_EPOCH (packaging/source_date_epoch.sh sets it)}"
export LC_ALL=C TZ=UTC
output=$(realpath -m "$2")
cd "$1"
find . -mindepth 1 -type d -exec chmod 0755 {} +
find . -type f -exec chmod 0644 {} +
find . -type f -name "*.exe" -exec chmod 0755 {} +
find . -mindepth 1 -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
rm -f "$output"
find . -mindepth 1 -printf '%P\n' | sort | zip -q -X -9 -@ "$output"
