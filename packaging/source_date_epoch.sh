#!/usr/bin/env sh
# source_date_epoch.sh SOURCE_DIR [COMMAND ARGS...]
#
# The time every packaged file is stamped with, in seconds since 1970:
# $SOURCE_DATE_EPOCH when the builder sets it, else the date of the checkout's
# last commit, else (a source tree without its history) the date of the newest
# Debian changelog entry. Two builds of one commit so stamp alike. Prints it,
# or runs COMMAND with SOURCE_DATE_EPOCH set to it.
set -eu
[ $# -ge 1 ] || { echo "usage: source_date_epoch.sh SOURCE_DIR [COMMAND ARGS...]" >&2; exit 2; }
source_dir=$1
shift
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if commit_time=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null) && [ -n "$commit_time" ]; then
    SOURCE_DATE_EPOCH=$commit_time
  else
    changelog_date=$(sed -n 's/^ -- .*>  //p' "$source_dir/packaging/debian/changelog" 2>/dev/null | head -n1)
    [ -n "$changelog_date" ] || { echo "source_date_epoch.sh: no commit and no changelog date in $source_dir" >&2; exit 1; }
    SOURCE_DATE_EPOCH=$(date -d "$changelog_date" +%s)
  fi
fi
export SOURCE_DATE_EPOCH
if [ $# -eq 0 ]; then
  echo "$SOURCE_DATE_EPOCH"
else
  exec "$@"
fi
