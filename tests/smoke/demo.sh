#!/usr/bin/env bash
# The whole demo as a newcomer runs it from the README, on the programs of
# this build ($ZQ_RUN_BUILT): scripts/run with every step, then
# scripts/run two-clients with its steps. Each run starts its own Xvfb
# display and fails when a step fails or two of its pictures are identical;
# this fails when either run fails, after both have run. Every picture must
# also not be blank.
set -u
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
rc=0
for run in one-client two-clients; do
  args=()
  [ "$run" = two-clients ] && args=(two-clients)
  started=$SECONDS
  if "$scripts/run" "${args[@]}"; then
    echo "demo: scripts/run ${args[*]} passed in $((SECONDS - started)) s"
  else
    echo "demo: scripts/run ${args[*]} FAILED after $((SECONDS - started)) s" >&2
    rc=1
  fi
done
for dir in demo-run two-clients-run; do
  "$(dirname "$0")/check-pictures.sh" "$ZQ_RUN_BUILT/$dir" >/dev/null || rc=1
done
exit "$rc"
