#!/usr/bin/env bash
# manual_page_test.sh PROGRAM PAGE: the manual page PAGE (roff, gzipped or not) lists exactly the
# options `PROGRAM --help` lists, each with the same argument names and in the same order, and
# `man -l` renders it without a warning, describing --headless as --help does.
set -euo pipefail
program=$1
page=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/lumigrid-manual-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# --help: "  --name ARGS   what it does", the name and its arguments ending at two spaces.
"$program" --help >"$scratch/help.txt"
sed -En 's/^  (--[a-z0-9-]+( [A-Z]+)*)( .*)?$/\1/p' "$scratch/help.txt" >"$scratch/help-options"
[[ -s $scratch/help-options ]] || fail "$program --help lists no options"

# The page: in the OPTIONS section, the line after each .TP is an option with its arguments.
zcat -f "$page" >"$scratch/page.6"
awk '/^\.SH /{ in_options = ($2 == "OPTIONS") } in_options && tag { print; tag = 0 }
     in_options && /^\.TP/{ tag = 1 }' "$scratch/page.6" |
  sed 's/\\f[BIRP]//g; s/\\[,\/]//g; s/\\-/-/g; s/ *$//' >"$scratch/page-options"
diff -u --label "$program --help" --label "$page" "$scratch/help-options" "$scratch/page-options" ||
  fail "the manual page's options are not those of --help"

MANWIDTH=200 man --warnings -l "$page" >"$scratch/page.txt" 2>"$scratch/man.log" ||
  fail "man -l failed: $(cat "$scratch/man.log")"
[[ ! -s $scratch/man.log ]] || fail "man -l warned: $(cat "$scratch/man.log")"
headless=$(sed -n 's/^  --headless  *//p' "$scratch/help.txt")
grep -A1 -e '^ *--headless$' "$scratch/page.txt" | grep -qF "$headless" ||
  fail "the rendered page does not describe --headless as \"$headless\""
echo "ok: $page lists the $(wc -l <"$scratch/help-options") options of --help"
