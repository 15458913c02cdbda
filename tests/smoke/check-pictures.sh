#!/usr/bin/env bash
# check-pictures.sh DIR: DIR holds at least one PNG and none of them is blank
# (fewer than 16 colours), read with the built zqpeer ($ZQ_RUN_BUILT).
set -euo pipefail
dir=$1
peer="$ZQ_RUN_BUILT/tests/peers/zqpeer"
shopt -s nullglob
pictures=("$dir"/*.png)
[ ${#pictures[@]} -gt 0 ] || { echo "check-pictures: no picture in $dir" >&2; exit 1; }
for picture in "${pictures[@]}"; do
  colours=$(QT_QPA_PLATFORM=offscreen "$peer" --colours 0,0,100000,100000 --top 0 --file "$picture" | sed -n 's/^colours //p')
  if [ "${colours:-0}" -lt 16 ]; then echo "check-pictures: $(basename "$picture") is blank ($colours colours)" >&2; exit 1; fi
  echo "check-pictures: $(basename "$picture"): $colours colours"
done
