#!/usr/bin/env bash
# Installs the build into a temporary system folder and checks the tree.
set -u
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
export HOME="$prefix/home"
mkdir -p "$HOME"

if ! cmake --install "$build" --prefix "$prefix/Corvane" >"$prefix/install.log" 2>&1; then
  cat "$prefix/install.log"
  echo "FAIL: cmake --install failed"
  exit 1
fi

root="$prefix/Corvane"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ -x "$root/corvane" ] || fail "the front end corvane is not in the system folder"
[ -f "$root/libglazeprops.so" ] || fail "the window-properties library libglazeprops.so is not in the system folder"
for program in vasp vez vito vorn vuna vak; do
  [ -x "$root/VEDORA/$program" ] || fail "the engine $program is not in the engine folder"
done
[ -x "$root/COMFORT/comfort" ] || fail "the Comfort program is not in the comfort folder"
for folder in ZIZOZAR VEDORA COMFORT Climate PROJECT help help_english pictures; do
  [ -d "$root/$folder" ] || fail "folder $folder is missing"
done
for picture in Iawning Awning Awning_PV Frame; do
  [ -f "$root/pictures/$picture.png" ] || fail "the picture of the form $picture is not in pictures/"
done
if [ -f "$root/Language.dat" ]; then
  size=$(stat -c %s "$root/Language.dat")
  [ "$size" -gt 0 ] && [ $((size % 2809)) -eq 0 ] || fail "Language.dat has $size bytes, not whole 2809-byte records"
else
  fail "Language.dat is missing"
fi
# Nothing may be installed outside the prefix.
[ -z "$(ls -A "$HOME")" ] || fail "the install wrote into HOME: $(ls -A "$HOME")"

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "install tree: all checks passed"
