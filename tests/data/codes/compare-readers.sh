#!/usr/bin/env bash
# Prints, for every fixture, how many codes `lumzo --read-code` and zbarimg read.
#   tests/data/codes/compare-readers.sh path/to/lumzo
set -uo pipefail
lumzo=${1:?path to lumzo}
cd "$(dirname "$0")"
printf '%-22s %6s %6s\n' file lumzo zbar
for f in *.png; do
  [ "$f" = not-an-image.png ] && continue
  ours=$(env -u DISPLAY "$lumzo" --read-code "$f" 2>/dev/null | grep -c . || true)
  theirs=$(zbarimg -q --raw "$f" 2>/dev/null | grep -c . || true)
  printf '%-22s %6s %6s\n' "$f" "$ours" "$theirs"
done
