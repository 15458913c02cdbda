#!/usr/bin/env bash
# The whole demo as a newcomer runs it from the README, on the programs of
# this build ($ZQ_RUN_BUILT): scripts/run with every step, on an Xvfb display
# of its own. It fails when a step fails or two of its pictures are
# identical; every picture must also not be blank. (scripts/run two-clients
# starts in the smoke test smoke_run_two_clients; its steps are not run here.)
set -u
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
rc=0
started=$SECONDS
if "$scripts/run"; then
  echo "demo: scripts/run passed all its steps in $((SECONDS - started)) s"
else
  echo "demo: scripts/run failed after $((SECONDS - started)) s" >&2
  rc=1
fi
"$(dirname "$0")/check-pictures.sh" "$ZQ_RUN_BUILT/demo-run" >/dev/null || rc=1
exit "$rc"
