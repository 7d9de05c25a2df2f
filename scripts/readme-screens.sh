#!/usr/bin/env bash
# Makes the README's screenshots with the host itself, headless, into docs/screens/:
#
#   scripts/readme-screens.sh [LUMIGRID]     # default: the host of build/ (scripts/build.sh release)
#
# Every run starts on a fresh data folder with --seed 5, so the shots repeat (the first start of
# a day offers the daily bonus; the menu is shot on a second start of the same day). Touches come
# from small input scripts at design points; the game and the shop's purchases come from
# --autoplay.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh python3 python3-cairo python3-pil openssl
host=${1:-}
if [[ -z $host ]]; then
  host="$(scripts/build.sh release)/desktop/lumigrid"
fi
out=docs/screens
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
run() { "$host" --headless --seed 5 "$@" >/dev/null 2>&1; }

# Loading, then the daily bonus over the menu (first start), then the menu (second start).
run --data-dir "$work/first" --frames 8 --screenshot "$out/loading.png"
run --data-dir "$work/first" --frames 300 --screenshot "$out/daily-bonus.png"
run --data-dir "$work/first" --frames 480 --screenshot "$out/main-menu.png"

# The settings panel over a game in progress, its music bar open.
cat > "$work/settings.txt" <<'SCRIPT'
300  down 160 140    # the daily bonus: collect
302  up   160 140
600  down 160 222    # Play
602  up   160 222
1150 down 22 455     # the board's settings button
1152 up   22 455
1200 down 68 455     # the panel's music button
1202 up   68 455
SCRIPT
run --data-dir "$work/settings" --input "$work/settings.txt" --frames 1240 \
  --screenshot "$out/settings.png"

# The board in both designs, and in symbol mode (its settings button, the symbol switch, the
# settings button again) with a grey-scale copy that must still tell every colour apart. A fresh
# data folder is a new player's: the tutorial's welcome (at frame 463) is answered first, and the
# shots come before its next message.
cat > "$work/welcome.txt" <<'SCRIPT'
475  down 160 160    # OK under the tutorial's welcome
477  up   160 160
SCRIPT
cat > "$work/welcome-tall.txt" <<'SCRIPT'
475  down 160 204    # OK, 44 points higher on the tall design
477  up   160 204
SCRIPT
run --data-dir "$work/wide" --scene board --input "$work/welcome.txt" --frames 560 \
  --screenshot "$out/board-480.png"
run --data-dir "$work/tall" --scene board --input "$work/welcome-tall.txt" --frames 560 --tall \
  --screenshot "$out/board-568.png"
cat > "$work/symbols.txt" <<'SCRIPT'
475  down 160 160    # OK under the tutorial's welcome
477  up   160 160
500  down 22 455     # the board's settings button
502  up   22 455
560  down 244 455    # the symbol-mode switch
562  up   244 455
620  down 22 455     # the settings button: back to the game
622  up   22 455
SCRIPT
run --data-dir "$work/symbols" --scene board --input "$work/symbols.txt" --frames 700 \
  --screenshot "$out/board-symbols.png"
/usr/bin/python3 tools/art/greyscale.py "$out/board-symbols.png" "$out/board-symbols-grey.png"

# The detail of an item and the coin store, each over the menu of a first start: the daily bonus
# collected, then the menu's POWER-UPS button.
economy() {  # $1: the picture, $2: the frame of the shot, then "frame x y" touches in the shop
  local name=$1 last=$2
  shift 2
  {
    echo "300 down 160 140"   # the daily bonus: collect
    echo "302 up   160 140"
    echo "600 down 160 164"   # POWER-UPS
    echo "602 up   160 164"
    while (( $# >= 3 )); do
      echo "$1 down $2 $3"
      echo "$(( $1 + 2 )) up $2 $3"
      shift 3
    done
  } > "$work/$name.txt"
  run --data-dir "$work/$name" --input "$work/$name.txt" --frames "$last" \
    --screenshot "$out/$name.png"
}
economy power-up-detail 800 700 280 264          # Laser Capacity's info button
economy coin-store 800 700 228 50                # GET COINS

# One autoplayed run, a new player's: a tutorial message over the board, the board in play, a
# level cleared, the game over, and the shop the bot visits after it, where it spends that
# game's coins. The bot logs the frame of every button it
# presses; each shot is a run of the same game (same seed, fresh folder) stopped just before the
# press it shows.
"$host" --headless --seed 5 --data-dir "$work/game" --autoplay --frames 60000 \
  >"$work/game.log" 2>&1
pressed() {  # the frame of press number ${2:-1} of button $1
  sed -n "s/^autoplay: frame \([0-9]*\): $1\$/\1/p" "$work/game.log" | sed -n "${2:-1}p"
}
shot() {  # the run stopped after $1 frames, into picture $2
  rm -rf "$work/again"
  run --data-dir "$work/again" --autoplay --frames "$1" --screenshot "$2"
}
guide=$(pressed "tutorial step 2: star")
play=$(pressed lo_btnContinue)
over=$(pressed go_btnOk)
spent=$(pressed pu_btnBack 2)   # the shop's Back after the game over
if [[ -z $guide || -z $play || -z $over || -z $spent ]]; then
  echo "readme-screens: the autoplayed run did not reach the tutorial's star, a level end, a game over and the shop" >&2
  exit 1
fi
shot "$guide" "$out/tutorial.png"            # "Tap this star", the finger on the star
shot $(( play + 1200 )) "$out/board.png"     # level 2, past the first level's tutorial messages
shot "$play" "$out/level-over.png"
shot "$over" "$out/game-over.png"   # the top ten, read for a while before OK
shot "$spent" "$out/power-ups.png"

# The leaderboard: the local top ten after that game, then the friends' view of a described
# circle (docs/examples/social-circle.json) with their pictures fetched over HTTPS from a picture
# host on the loopback address.
cat > "$work/local.txt" <<'SCRIPT'
30 down 232 412    # the TOP TEN tab
32 up   232 412
SCRIPT
run --data-dir "$work/game" --scene leaderboard --input "$work/local.txt" --frames 90 \
  --screenshot "$out/leaderboard-local.png"
circle=docs/examples/social-circle.json
uids=$(sed -n 's/.*"id": "\([0-9]*\)".*/\1/p' "$circle" | sort -u)
/usr/bin/python3 scripts/friend_pictures.py --out "$work/pictures" $uids
/usr/bin/python3 scripts/picture_server.py --pictures "$work/pictures" --work "$work/server" \
  >"$work/server.txt" &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [[ -s $work/server.txt ]] && break; sleep 0.1; done
read -r port ca <"$work/server.txt"
# A headless run is faster than the downloads: the first visit fetches the pictures into the data
# folder, the second shows them from there as soon as its table is built.
for picture in "$work/first-visit.png" "$out/leaderboard-friends.png"; do
  LUMIGRID_PICTURE_HOST=127.0.0.1:$port LUMIGRID_CA_FILE=$ca \
    run --data-dir "$work/friends" --scene leaderboard --social "$circle" --frames 600 \
    --screenshot "$picture"
done
echo "screenshots in $out/"
