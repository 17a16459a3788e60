#!/usr/bin/env bash
# Instructions executed by each program of the engine chain and Comfort on a
# delivered case, counted by callgrind (independent of the machine's load):
#
#   bench/chain_instructions.sh BUILD [CASE]
#
# Prints one line per program and the total. OUT=folder keeps the callgrind
# files there (callgrind_annotate reads them); PREPARE names the
# prepare_engine_case program to use when BUILD has none.
set -euo pipefail

build=$1
case_name=${2:-Base1}
scratch=$(mktemp -d /tmp/corvane-instructions-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
out=${OUT:-$scratch/callgrind}
mkdir -p "$out"

prepare=${PREPARE:-$build/tools/engine_case/prepare_engine_case}
folder=$("$prepare" "$scratch/run" "$case_name")
printf ' 0      Start\r\n' >"$folder/ECM.Dat"
total=0
for program in engine/pre/vasp/vasp engine/pre/vez/vez engine/pre/vito/vito engine/pre/vorn/vorn \
  engine/pre/vuna/vuna engine/heat/vak comfort/builder/comfort; do
  name=$(basename "$program")
  file=$out/callgrind.$name
  valgrind --tool=callgrind --callgrind-out-file="$file" "$build/$program" "$folder" >/dev/null 2>"$scratch/$name.err" ||
    { echo "$name did not end normally" >&2; cat "$scratch/$name.err" >&2; exit 1; }
  ir=$(sed -n 's/^summary: *//p' "$file")
  total=$((total + ir))
  printf '%-8s %15d\n' "$name" "$ir"
done
printf '%-8s %15d\n' total "$total"
