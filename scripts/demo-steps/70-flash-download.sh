# Flash package 1 fetched from the demo's update server (ftppeer.py) as
# ZqBrimle's Flash panel fetches a package: the test driver ftpfetch checks it
# against "Flash1.xml" beside ZqBrimle, finds it incomplete (resource/ is
# emptied first), fetches it with CFtpFlashDown and prints the rising
# percentages and "complete". The step then reads resource/ itself: the five
# files (three of the package, the player and its still frame) must carry the
# manifest's digests, and the server must have been asked for each (the room
# window's own fetches before the step do not count). No window, so no picture.
program_dir=$(dirname "$client")
fetch="$build/tests/ZqBrimmle/ftpfetch"
[ -x "$fetch" ] || { echo "flash download: no $fetch" >&2; exit 1; }
if ! wait_for 30 test -s "$run_dir/ftppeer.port"; then
  cat "$run_dir/ftppeer.log" >&2
  echo "flash download: the FTP peer did not start" >&2
  exit 1
fi
rm -rf "$program_dir/resource"
retr_before=$(log_count "$run_dir/ftppeer-retr.log" "RETR /update/resource/")
fetch_out="$run_dir/ftpfetch.out"
if ! timeout 150 "$fetch" "$program_dir" 1 >"$fetch_out" 2>"$run_dir/ftpfetch.log"; then
  cat "$fetch_out" "$run_dir/ftpfetch.log" >&2
  echo "flash download: ftpfetch did not complete package 1" >&2
  exit 1
fi
grep -qx "complete" "$fetch_out" || { cat "$fetch_out" >&2; echo "flash download: no \"complete\"" >&2; exit 1; }
mapfile -t percents < <(sed -n 's/^\([0-9]\{1,3\}\)%$/\1/p' "$fetch_out")
if [ ${#percents[@]} -lt 2 ]; then
  cat "$fetch_out" >&2
  echo "flash download: fewer than two percentages" >&2
  exit 1
fi
for ((i = 1; i < ${#percents[@]}; i++)); do
  if [ "${percents[i]}" -le "${percents[i - 1]}" ]; then
    echo "flash download: the percentages do not rise: ${percents[*]}" >&2
    exit 1
  fi
done
# The files on disk against the manifest, read here without the program's own reader.
if ! /usr/bin/python3 - "$program_dir" <<'PY'; then
import hashlib, os, sys
import xml.etree.ElementTree as ET
program = sys.argv[1]
entries = list(ET.parse(os.path.join(program, "Flash1.xml")).getroot())
bad = []
for entry in entries:
    path = os.path.join(program, *entry.get("path").split("/"))
    try:
        with open(path, "rb") as f:
            digest = hashlib.md5(f.read()).hexdigest()
    except OSError:
        digest = "missing"
    if digest != entry.get("checksum"):
        bad.append("%s: %s" % (entry.get("path"), digest))
if len(entries) != 5 or bad:
    print("resource/ differs from Flash1.xml (%d entries): %s" % (len(entries), "; ".join(bad)), file=sys.stderr)
    sys.exit(1)
PY
  echo "flash download: resource/ does not hold package 1 as its manifest lists it" >&2
  exit 1
fi
[ "$(($(log_count "$run_dir/ftppeer-retr.log" "RETR /update/resource/") - ${retr_before:-0}))" -eq 5 ] || {
  cat "$run_dir/ftppeer-retr.log" >&2
  echo "flash download: the server was not asked for the five files once each" >&2
  exit 1
}
echo "run: Flash package 1 fetched from the update server: ${percents[*]} (percent), complete"
