# Sourced by the install tests: runs an installed program as a player would and checks it drew.
#   run_installed PROGRAM SCRATCH NAME: 60 headless frames of PROGRAM from the folder SCRATCH (far
#   from the build), on a fresh data folder SCRATCH/data-NAME, writing SCRATCH/NAME.png and
#   SCRATCH/NAME.log. Fails as the program does.
#   check_drew SCRATCH NAME: the run missed none of its content and drew the loading screen.
#   check_own_content PROGRAM CONTENT SCRATCH: PROGRAM reads its content from the folder CONTENT,
#   not from a folder it remembers from its build.
run_installed() {
  (cd "$2" && "$1" --headless --frames 60 --seed 1 --data-dir "$2/data-$3" \
    --screenshot "$2/$3.png" 2>"$2/$3.log")
}

check_drew() {
  if grep -Ei 'not found|cannot (read|open|load)' "$1/$2.log"; then
    fail "the installed program missed some of its content"
  fi
  # A loading screen drawn without its pictures is nearly one colour: a PNG of a few kilobytes.
  # The drawn screen is far larger.
  local shot_size
  shot_size=$(stat -c %s "$1/$2.png")
  (( shot_size > 20000 )) || fail "the screenshot is $shot_size bytes: the content was not drawn"
}

check_own_content() {
  # Without one of its pictures in CONTENT the program misses it.
  mv "$2/loading.png" "$3/loading.png"
  run_installed "$1" "$3" without || { cat "$3/without.log" >&2; fail "$1 failed"; }
  grep -q 'not found.*loading\.png' "$3/without.log" ||
    fail "a picture taken out of $2 was still found"
  mv "$3/loading.png" "$2/loading.png"
}
