#!/usr/bin/env bash
# The X input run of Sievo on an Xvfb display of its
# own: xrun.sh WITH_XVFB SIEVO_XRUN SIEVO. The run checks its own files; its
# pictures must be there and not blank.
set -euo pipefail
with_xvfb=$1 xrun=$2 sievo=$3
out=$(mktemp -d "${TMPDIR:-/tmp}/zqsmoke.XXXXXX")
trap 'rm -rf "$out"' EXIT
"$with_xvfb" 1280x1024x24 "$xrun" "$sievo" "$out"
"$(dirname "$0")/check-pictures.sh" "$out"
