#!/usr/bin/env bash
# Every program answers --version and --help as command-line programs do: it prints, exits with
# status 0, and opens no window on the way (here it has no display to open one on). The version
# is the project's, from CMakeLists.txt.
set -euo pipefail
bin=$(cd "$1" && pwd -P)
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
version=$(sed -n 's/^project(Tarvex VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
# No display, no toolkit platform, nothing but what a program needs to start.
bare() { env -i PATH="$PATH" HOME="${HOME:-/}" ASAN_OPTIONS="${ASAN_OPTIONS:-}" \
  LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" "$@"; }

for program in tvx tvx-play Tarvex; do
  out=$(bare "$bin/$program" --version) || fail "$program --version: status $?"
  [ "$out" = "$program $version" ] || fail "$program --version printed: $out"
  out=$(bare "$bin/$program" --help) || fail "$program --help: status $?"
  [ -n "$out" ] || fail "$program --help printed nothing"
done
[ "$(bare "$bin/Tarvex" --help | head -n1)" = "Usage: Tarvex [--help | --version]" ] ||
  fail "Tarvex --help"
bare "$bin/tvx" --help | grep -qx 'Usage: tvx COMMAND \[ARGUMENTS\]' || fail "tvx --help"
# A command's own --help still belongs to the command.
bare "$bin/tvx" info --help | head -n1 | grep -q '^Usage: tvx info' || fail "tvx info --help"
echo "program options: all checks passed"
