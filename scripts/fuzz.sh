#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/ and runs them on a seed corpus
# made from the delivered files. Installs clang, its sanitizer and libFuzzer
# runtimes and the symbolizer when missing (apt-get, as root or through sudo).
#
#   bash scripts/fuzz.sh [options] [target ...]
#     -t, --time SECONDS   how long each target runs (default 60)
#     -j, --jobs N         targets run at the same time (default 1)
#     -k, --keep-going     after a finding start the target again (on the
#                          corpus built so far) until its time is used up, so
#                          one run collects several findings
#     --findings DIR       where findings go (default build-fuzz/findings)
#     --build-only         build and make the corpus, run nothing
#     --list               list the targets
#   Without targets every target runs. CORVANE_FUZZ_BUILD_JOBS sets the build's
#   parallelism (default: every core).
#
# A finding is written as <findings>/<target>/crash-*, leak-*, oom-* or
# timeout-* (the input that caused it), with the run's output in
# <findings>/<target>.log. Reproduce one with
#   build-fuzz/fuzz/<target> <findings>/<target>/crash-...
# New inputs that reach new code are kept in build-fuzz/fuzz/corpus/<target>/,
# so a later run goes on from there.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=60
jobs=1
keep_going=0
build_only=0
list_only=0
findings="$root/build-fuzz/findings"
targets=()
while (($#)); do
  case "$1" in
    -t|--time) seconds="$2"; shift 2 ;;
    -j|--jobs) jobs="$2"; shift 2 ;;
    -k|--keep-going) keep_going=1; shift ;;
    --findings) findings="$(realpath -m "$2")"; shift 2 ;;
    --build-only) build_only=1; shift ;;
    --list) list_only=1; shift ;;
    -h|--help) sed -n '2,25p' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done

# ---- what the build needs, and clang with libFuzzer, the sanitizer
# runtimes and the symbolizer
bash scripts/setup.sh clang libclang-rt-14-dev llvm-14

# ---- build: every library instrumented, the front end's forms, tests and
# benchmarks left out
build="$root/build-fuzz"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# Tools built with the sanitizers run during the build (climate files,
# language table); a leak report there must not stop it.
export ASAN_OPTIONS="detect_leaks=0"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_FUZZ=ON \
  -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_BENCH=OFF -DCORVANE_BUILD_FRONT_END=OFF >/dev/null
cmake --build "$build" -j"${CORVANE_FUZZ_BUILD_JOBS:-$(nproc)}" --target fuzz_targets

mapfile -t all < <(grep -v '^$' "$build/fuzz/targets.txt")
if ((list_only)); then printf '%s\n' "${all[@]}"; exit 0; fi
((${#targets[@]})) || targets=("${all[@]}")
for t in "${targets[@]}"; do
  [ -x "$build/fuzz/$t" ] || { echo "fuzz.sh: no target $t (see --list)" >&2; exit 2; }
done

# ---- the case tree of the engine targets and the seed corpus
"$build/fuzz/fuzz_prepare" "$build/fuzz" >"$build/fuzz/prepare.log"
((build_only)) && { echo "Built; corpus in $build/fuzz/corpus"; exit 0; }

# ---- runs
symbolizer=$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)
[ -n "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
scratch_base=/dev/shm
[ -w "$scratch_base" ] || scratch_base="$build/tmp"
mkdir -p "$findings"

# The longest input worth trying: twice the largest seed, at least 4 KiB, at
# most 1 MiB (the engines' files of the short prepared case are a few KiB to
# a few hundred KiB).
max_len_of() {
  local largest
  largest=$(find "$build/fuzz/corpus/$1" "fuzz/corpus/$1" -type f -printf '%s\n' 2>/dev/null | sort -n | tail -1)
  largest=${largest:-0}
  local len=$((2 * largest))
  ((len < 4096)) && len=4096
  ((len > 1048576)) && len=1048576
  echo "$len"
}

# Engine programs run once per process: a leak there harms nothing, and
# libFuzzer's leak check runs a slow engine input twice. The engine library,
# glazeprops and the front end keep the check (their targets below).
leak_option() {
  case "$1" in
    vasp_*|vez_*|vito_*|vorn_*|vuna_*|vak_*|comfort_kmfrtbas|comfort_surftmp) echo "-detect_leaks=0" ;;
    *) echo "-detect_leaks=1" ;;
  esac
}

# One target for the given time. With --keep-going a run that ends in a
# finding is started again (the corpus it built is kept) until the time is
# used up.
run_one() {
  local t="$1"
  local corpus="$build/fuzz/corpus/$t"
  local log="$findings/$t.log"
  mkdir -p "$corpus" "$findings/$t"
  local dirs=("$corpus")
  [ -d "fuzz/corpus/$t" ] && dirs+=("$root/fuzz/corpus/$t")
  local len
  len=$(max_len_of "$t")
  : >"$log"
  local start end now status runs=0 execs=0 before after
  start=$(date +%s)
  end=$((start + seconds))
  while now=$(date +%s); ((now < end)); do
    runs=$((runs + 1))
    before=$(find "$findings/$t" -maxdepth 1 -type f | wc -l)
    local tmp
    tmp=$(mktemp -d "$scratch_base/corvane-fuzz-$t-XXXXXX")
    echo "=== run $runs: $((end - now)) s" >>"$log"
    set +e
    (cd "$tmp" && TMPDIR="$tmp" "$build/fuzz/$t" -max_total_time=$((end - now)) -max_len="$len" -timeout=25 \
      -rss_limit_mb=2048 "$(leak_option "$t")" -dict="$root/fuzz/numbers.dict" -print_final_stats=1 -artifact_prefix="$findings/$t/" "${dirs[@]}") \
      >>"$log" 2>&1
    status=$?
    set -e
    rm -rf "$tmp"
    after=$(find "$findings/$t" -maxdepth 1 -type f | wc -l)
    ((status == 0)) && break
    ((keep_going)) || break
    # A run that failed without leaving an input behind cannot be helped by
    # starting it again.
    ((after > before)) || break
  done
  execs=$(grep -E '^stat::number_of_executed_units:' "$log" | awk '{s += $2} END {print s + 0}')
  local elapsed=$(($(date +%s) - start))
  local cov
  cov=$(grep -E '^#[0-9]+.*cov:' "$log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9a-zA-Z]+' || true)
  local found
  found=$(find "$findings/$t" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'oom-*' -o -name 'timeout-*' \) | wc -l)
  printf '%-24s %5d s  %9d execs  %7.1f exec/s  %-40s  runs %-3d findings %d\n' "$t" "$elapsed" "$execs" \
    "$(awk -v e="$execs" -v s="$elapsed" 'BEGIN {print (s > 0 ? e / s : 0)}')" "$cov" "$runs" "$found"
}

echo "Running ${#targets[@]} target(s), ${seconds} s each, ${jobs} at a time; findings in $findings"
running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
done
wait
