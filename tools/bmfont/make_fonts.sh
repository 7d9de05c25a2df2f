#!/usr/bin/env bash
# Renders the game's six bitmap fonts with lumigrid_bmfont.
#   tools/bmfont/make_fonts.sh BMFONT_BINARY OUT_DIR
# Sizes are pixels, twice the point size. The Showcard family is drawn light so that labels the
# game tints (a red "Warning") take the tint; the shadows and outlines stay dark.
set -euo pipefail
bin=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
black=$here/../fonts/LeagueSpartan-Black.otf
bold=$here/../fonts/LeagueSpartan-Bold.otf

font() { "$bin" --out "$out" "$@"; }

# Plain titles: light fill, dark outline.
font --name Showcard --font "$black" --face "League Spartan Black" --size 40 --tracking 2 \
  --fill-top '#ffffff' --fill-bottom '#dbe4ff' --outline '#141034' --outline-width 2.5 --gloss 0.25
# The same with a soft black drop shadow: floating scores, the boss warning.
font --name Showcard-shadow --font "$black" --face "League Spartan Black" --size 40 --tracking 2 \
  --fill-top '#ffffff' --fill-bottom '#dbe4ff' --outline '#141034' --outline-width 2.5 --gloss 0.25 \
  --shadow '#000000' --shadow-alpha 0.85 --shadow-x 1 --shadow-y 3 --shadow-blur 2
# Warm letters over a bright blue shadow: comments, the level banner, a new high score.
font --name ShowcardBlueShadow --font "$black" --face "League Spartan Black" --size 44 --tracking 2 \
  --fill-top '#ffffff' --fill-bottom '#fff0a8' --outline '#0a1650' --outline-width 3 --gloss 0.3 \
  --shadow '#1e6bff' --shadow-alpha 1 --shadow-x 0 --shadow-y 4 --shadow-blur 1
# The board's score counter: gold digits.
font --name ScoreFont2 --font "$black" --face "League Spartan Black" --size 44 --tracking 1 \
  --fill-top '#fff8c8' --fill-bottom '#ffae00' --outline '#3a1800' --outline-width 3 --gloss 0.35 \
  --shadow '#000000' --shadow-alpha 0.7 --shadow-x 0 --shadow-y 3 --shadow-blur 2
# Leaderboard rows: clean and readable.
font --name LBFont --font "$bold" --size 32 --tracking 1 \
  --fill-top '#ffffff' --fill-bottom '#cfe0ff' --outline '#0a1030' --outline-width 2 \
  --shadow '#000000' --shadow-alpha 0.6 --shadow-x 0 --shadow-y 2 --shadow-blur 1
# Score pop-ups on the board: yellow to orange.
font --name gpScore --font "$black" --face "League Spartan Black" --size 40 --tracking 2 \
  --fill-top '#ffffd8' --fill-bottom '#ffb81a' --outline '#4a1000' --outline-width 3 --gloss 0.4 \
  --shadow '#000000' --shadow-alpha 0.75 --shadow-x 1 --shadow-y 3 --shadow-blur 2
