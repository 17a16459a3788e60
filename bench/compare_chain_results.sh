#!/usr/bin/env bash
# Runs the whole engine chain and Comfort, as the built programs, on a
# delivered case with two builds and compares every file the runs leave
# byte for byte; in the listings (*.lis) the banner's Date and Time lines
# are left out of the comparison, and so is the project's store of VAK's
# sampled view factors (.viewfactors; ViewFactors.smp in the case folder of
# earlier builds): not a result, a help for later runs. Both
# runs use the same folder, so paths written into result files agree.
#
#   bench/compare_chain_results.sh BASE_BUILD NEW_BUILD [CASE]
#
# BASE_BUILD may also be a folder of results kept from an earlier run of
# this script (KEEP=folder keeps the results of BASE_BUILD there). Exits 0
# when every file is identical, 1 when one differs or a run fails.
set -euo pipefail

base=$1
new=$2
case_name=${3:-Base1}
scratch=$(mktemp -d /tmp/corvane-compare-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/run

run_chain() {  # build folder, folder to keep the results in
  local build=$1 out=$2
  rm -rf "$root"
  local folder
  folder=$("$new/tools/engine_case/prepare_engine_case" "$root" "$case_name")
  printf ' 0      Start\r\n' >"$folder/ECM.Dat"
  local program
  for program in engine/pre/vasp/vasp engine/pre/vez/vez engine/pre/vito/vito engine/pre/vorn/vorn \
    engine/pre/vuna/vuna engine/heat/vak comfort/builder/comfort; do
    if ! "$build/$program" "$folder" >/dev/null 2>&1; then
      echo "$build/$program did not end normally on $folder" >&2
      return 1
    fi
  done
  mv "$root" "$out"
}

if [[ -d $base/PROJECT ]]; then
  base_results=$base
else
  run_chain "$base" "$scratch/base"
  base_results=$scratch/base
  if [[ -n ${KEEP:-} ]]; then
    rm -rf "$KEEP"
    cp -a "$scratch/base" "$KEEP"
  fi
fi
run_chain "$new" "$scratch/new"

# The listing banner's clock lines: "    Date    2024-05-01", "    Time    10:11:12".
clockless() { sed -E '/^ +(Date|Time) {4}[0-9]/d' "$1"; }

status=0
compared=0
while IFS= read -r -d '' file; do
  rel=${file#"$base_results"/}
  [[ $rel == */.viewfactors/* || ${rel##*/} == ViewFactors.smp ]] && continue
  other=$scratch/new/$rel
  compared=$((compared + 1))
  if [[ ! -f $other ]]; then
    echo "missing in the new run: $rel"
    status=1
  elif ! cmp -s "$file" "$other"; then
    if [[ ${rel,,} == *.lis ]] && cmp -s <(clockless "$file") <(clockless "$other"); then
      continue
    fi
    echo "differs: $rel"
    status=1
  fi
done < <(find "$base_results" -type f -print0 | sort -z)
while IFS= read -r -d '' file; do
  rel=${file#"$scratch/new"/}
  [[ $rel == */.viewfactors/* || ${rel##*/} == ViewFactors.smp ]] && continue
  [[ -f $base_results/$rel ]] || { echo "only in the new run: $rel"; status=1; }
done < <(find "$scratch/new" -type f -print0 | sort -z)

if [[ $status -eq 0 ]]; then
  echo "all $compared files identical (case $case_name)"
fi
exit $status
