#!/usr/bin/env bash
# Instructions executed by each program of the engine chain and Comfort on a
# delivered case, counted by callgrind (independent of the machine's load):
# the chain run on the fresh case, then run again on the same case, as a
# second calculation of the same geometry runs it (VAK then takes the view
# factors the project keeps instead of sampling them).
#
#   bench/chain_instructions.sh BUILD [CASE]
#
# Prints one line per program with both counts and the totals. OUT=folder
# keeps the callgrind files there (callgrind.<program> and
# callgrind.<program>.again; callgrind_annotate reads them); PREPARE names
# the prepare_engine_case program to use when BUILD has none.
set -euo pipefail

build=$1
case_name=${2:-Base1}
scratch=$(mktemp -d /tmp/corvane-instructions-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
out=${OUT:-$scratch/callgrind}
mkdir -p "$out"

prepare=${PREPARE:-$build/tools/engine_case/prepare_engine_case}
folder=$("$prepare" "$scratch/run" "$case_name")
programs=(engine/pre/vasp/vasp engine/pre/vez/vez engine/pre/vito/vito engine/pre/vorn/vorn
  engine/pre/vuna/vuna engine/heat/vak comfort/builder/comfort)

# Runs the chain once under callgrind; the counts go to counts_<suffix>.
run_chain() {  # suffix for the callgrind files ("" or ".again")
  local suffix=$1 program name file
  printf ' 0      Start\r\n' >"$folder/ECM.Dat"
  for program in "${programs[@]}"; do
    name=$(basename "$program")
    file=$out/callgrind.$name$suffix
    valgrind --tool=callgrind --callgrind-out-file="$file" "$build/$program" "$folder" >/dev/null 2>"$scratch/$name.err" ||
      { echo "$name did not end normally" >&2; cat "$scratch/$name.err" >&2; exit 1; }
    sed -n 's/^summary: *//p' "$file" >>"$scratch/counts$suffix"
  done
}
run_chain ""
run_chain ".again"

printf '%-8s %15s %15s\n' program fresh again
fresh=0
again=0
i=0
while IFS= read -r a && IFS= read -r b <&3; do
  printf '%-8s %15d %15d\n' "$(basename "${programs[$i]}")" "$a" "$b"
  fresh=$((fresh + a))
  again=$((again + b))
  i=$((i + 1))
done <"$scratch/counts" 3<"$scratch/counts.again"
printf '%-8s %15d %15d\n' total "$fresh" "$again"
