#!/usr/bin/env bash
# A program that saves pictures into the folder it is given, started on an
# Xvfb display of its own: pictures.sh PROGRAM. Its pictures must be there
# and not blank.
set -euo pipefail
program=$1
out=$(mktemp -d "${TMPDIR:-/tmp}/zqsmoke.XXXXXX")
trap 'rm -rf "$out"' EXIT
"$(dirname "$0")/../../scripts/with-xvfb" 1280x1024x24 "$program" "$out"
"$(dirname "$0")/check-pictures.sh" "$out"
