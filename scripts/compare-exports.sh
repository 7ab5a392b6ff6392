#!/usr/bin/env bash
# Exports each example, the test levels and a few random levels with two builds of cubrik-cli
# (the Linux one and the Windows one, under Wine) and checks that both write the same bytes:
# the level file, the mission archive (but for the date it was made), and the JSON that segments
# and problems print, their error text and their exit codes.
#   compare-exports.sh LINUX_CLI WINDOWS_CLI.exe
set -uo pipefail
linux=$(realpath "$1")
windows=$(realpath "$2")
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/levels" "$work/linux" "$work/windows"
cp "$root"/examples/*.cubrik "$work/levels/"
for f in one-box two-rooms apart behind-grate; do cp "$root/tests/fixtures/cli/$f.cubrik" "$work/levels/"; done
for seed in 1 2 3; do python3 "$root/scripts/random-levels.py" "$seed" 3 "$work/levels"; done

# Runs one build on a level, in its own output folder; its output, error text and exit code go
# to files named after the run.
run() {
  local side=$1 name=$2; shift 2
  local cli=("$linux")
  [ "$side" = windows ] && cli=(wine "$windows")
  (cd "$work/$side" && "${cli[@]}" "$@" >"$name.out" 2>"$name.err"; echo $? >"$name.code")
}

failed=0 compared=0
for level in "$work"/levels/*.cubrik; do
  base=$(basename "$level" .cubrik)
  for side in linux windows; do
    run "$side" "$base.rdl" export "../levels/$base.cubrik" --rdl "$base.rdl"
    run "$side" "$base.zip" export "../levels/$base.cubrik" --mission "$base.zip"
    run "$side" "$base.segments" segments "../levels/$base.cubrik"
    run "$side" "$base.problems" problems "../levels/$base.cubrik"
  done
  for f in "$base".rdl "$base".zip "$base".{rdl,zip,segments,problems}.{out,err,code}; do
    [ -e "$work/linux/$f" ] || [ -e "$work/windows/$f" ] || continue
    compared=$((compared + 1))
    a=$work/linux/$f b=$work/windows/$f
    # A mission is dated when it is made: the two are compared without their dates.
    if [[ $f == *.zip && -f $a && -f $b ]]; then
      python3 "$root/scripts/zip-undated.py" "$a" >"$a.undated" || failed=$((failed + 1))
      python3 "$root/scripts/zip-undated.py" "$b" >"$b.undated" || failed=$((failed + 1))
      a=$a.undated b=$b.undated
    fi
    if ! cmp -s "$a" "$b"; then
      echo "DIFFERS: $f"
      cmp "$a" "$b" | head -1
      failed=$((failed + 1))
    fi
  done
done
levels=$(ls "$work"/levels/*.cubrik | wc -l)
echo "Exports compared: $levels levels, $compared files; $((compared - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
