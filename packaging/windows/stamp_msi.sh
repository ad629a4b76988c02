#!/usr/bin/env bash
# stamp_msi.sh MSI PRODUCT_CODE
#
# Makes wixl's installer the same bytes from the same files. It sets the
# package code (a GUID wixl draws at random) to one made from the product code
# and $SOURCE_DATE_EPOCH: a code of its own per commit, as Windows Installer
# wants, the same one for the same commit. And it replaces the two times in
# the summary information, when the file was made and last saved, by
# $SOURCE_DATE_EPOCH: FILETIMEs (100 ns since 1601) after the property type
# VT_FILETIME (64). Nothing else differs between two runs.
set -euo pipefail
[[ $# -eq 2 ]] || { echo "usage: stamp_msi.sh MSI PRODUCT_CODE" >&2; exit 2; }
: "${SOURCE_DATE_EPOCH:?stamp_msi.sh needs SOURCE_DATE_EPOCH (packaging/source_date_epoch.sh sets it)}"
export TZ=UTC LC_ALL=C
msi=$1
field() { msiinfo suminfo "$msi" | sed -n "s/^$1: //p"; }
hash=$(printf '%s %s' "$2" "$SOURCE_DATE_EPOCH" | sha1sum | tr a-f A-F)
package_code="{${hash:0:8}-${hash:8:4}-5${hash:13:3}-8${hash:17:3}-${hash:20:12}}"
msibuild "$msi" -s "$(field Subject)" "$(field Author)" "$(field Template)" "$package_code"
filetime() { echo $(( ($1 + 11644473600) * 10000000 )); }
wanted=$(filetime "$SOURCE_DATE_EPOCH")
for found in $( { field Created; field 'Last saved'; } | while read -r t; do filetime "$(date -d "$t" +%s)"; done | sort -u); do
  [[ $found == "$wanted" ]] && continue
  perl -0777 -pi -e 'BEGIN { $from = pack("VQ<", 64, shift); $to = pack("VQ<", 64, shift) }
                     s/\Q$from\E/$to/g or die "stamp_msi.sh: no such time stamp in the file\n"' \
    "$found" "$wanted" "$msi"
done
[[ "$(date -d "$(field Created)" +%s)" == "$SOURCE_DATE_EPOCH" &&
   "$(date -d "$(field 'Last saved')" +%s)" == "$SOURCE_DATE_EPOCH" ]] ||
  { echo "stamp_msi.sh: the summary's times are not SOURCE_DATE_EPOCH" >&2; exit 1; }
