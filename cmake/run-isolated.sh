#!/usr/bin/env bash
# Runs one test program with a fresh HOME and XDG folders that are removed
# afterwards, so that tests never see the real user's files or each other's.
set -u
root=$(mktemp -d "${TMPDIR:-/tmp}/zqtest.XXXXXX")
mkdir -p "$root/home/Documents" "$root/config" "$root/data" "$root/cache" "$root/runtime"
chmod 700 "$root/runtime"
export HOME="$root/home"
export XDG_CONFIG_HOME="$root/config"
export XDG_DATA_HOME="$root/data"
export XDG_CACHE_HOME="$root/cache"
export XDG_RUNTIME_DIR="$root/runtime"
export XDG_DOCUMENTS_DIR="$root/home/Documents"
export ZQ_TEST_ROOT="$root"
"$@"
rc=$?
rm -rf "$root"
exit $rc
