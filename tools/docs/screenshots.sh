#!/bin/sh
# Writes the README's pictures of the game into docs/, in English and in Russian.
# Every picture comes from a fresh virtual play through the release build's software
# renderer, so the same commit always gives the same pictures.
#   tools/docs/screenshots.sh [BUILD_DIR]      (default build/release; OUT=dir to write elsewhere)
set -eu
cd "$(dirname "$0")/../.."
BIN="${1:-build/release}/bistro"
OUT="${OUT:-docs}"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"

# shot NAME LANG STORE SECONDS [bistro flags...]
shot() {
    name=$1 lang=$2 store=$3 seconds=$4
    shift 4
    "$BIN" --store "$store" --lang "$lang" --seconds "$seconds" --screenshot "$OUT/$name-$lang.png" "$@" >/dev/null
    echo "wrote $OUT/$name-$lang.png"
}
fresh() { rm -f "$TMP/save.db" "$TMP/save.db-wal" "$TMP/save.db-shm"; echo "$TMP/save.db"; }
play() { store=$1 seconds=$2; shift 2; "$BIN" --headless --autoplay --store "$store" --seconds "$seconds" "$@" | grep '^scene:'; }

# still_playing SECONDS: Level 0 after SECONDS of autoplay from a fresh save, a line below its maximum.
MAX_LEVEL=$(grep -o '"maxLevel": *[0-9]*' "assets/Levels/Level 0.json" | head -n 1 | grep -o '[0-9]*$')
still_playing() {
    summary=$("$BIN" --headless --autoplay --level "Level 0" --store "$(fresh)" --seconds "$1")
    echo "$summary" | grep -q '^scene: Level 0$' &&
        echo "$summary" | grep '^line ' | grep -qv ": level $MAX_LEVEL\$"
}
# ready_store: a save of Level 0 at the first frame with every line at its maximum.
ready_store() {
    lo_frames=0 hi_frames=720000   # frames of 0.02 s: still playing at the first, not any more at the last
    while [ $((hi_frames - lo_frames)) -gt 1 ]; do
        mid=$(((lo_frames + hi_frames) / 2))
        if still_playing "$(frames_to_seconds $mid)"; then lo_frames=$mid; else hi_frames=$mid; fi
    done
    store=$(fresh)
    play "$store" "$(frames_to_seconds $hi_frames)" --level "Level 0" | grep -q '^scene: Level 0$' ||
        { echo "Level 0 moved out before its window showed ready" >&2; exit 1; }
    echo "$store"
}
frames_to_seconds() { echo "$(($1 / 50)).$(printf '%02d' $(($1 % 50 * 2)))"; }

COFFEE_LINE=140,182   # where the coffee line stands on the counter, in screen pixels
SETTINGS=42,84        # the gear in the top bar
SOUND_SWITCH=420,445  # the settings window's switches
MUSIC_SWITCH=420,515
MOVING_OUT="Interface/Moving Out Window"
UPGRADES=487,907      # the upgrades button, bottom right
BOOSTERS=310,38       # the boosters button beside the gem counter
SHOP=398,908          # the shop button, bottom right beside the upgrades button
SHOP_STARTER=420,665  # the starter pack's buy button in the shop window
TUTORIAL_OPEN=140,357     # the tutorial's pointer: the open button of the coffee line's bubble,
TUTORIAL_BOX=68,182       # the coffee line's first box
TUTORIAL_UPGRADE=184,415  # and the upgrade button of its information bubble
for lang in en ru; do
    shot loading "$lang" "$(fresh)" 0.3
    shot start "$lang" "$(fresh)" 3 --level "Level 0"
    shot open-bubble "$lang" "$(fresh)" 3 --level "Level 0" --tap $COFFEE_LINE
    shot order "$lang" "$(fresh)" 40 --level "Level 0" --autoplay
    shot coins "$lang" "$(fresh)" 17.25 --level "Level 0" --autoplay
    shot info-bubble "$lang" "$(fresh)" 150 --level "Level 0" --autoplay --tap $COFFEE_LINE
    shot max "$lang" "$(fresh)" 700 --level "Level 0" --autoplay --tap $COFFEE_LINE
    shot settings "$lang" "$(fresh)" 3 --level "Level 0" --tap $SETTINGS
    shot settings-muted "$lang" "$(fresh)" 3 --level "Level 0" --tap $SETTINGS --tap $SOUND_SWITCH --tap $MUSIC_SWITCH
    shot moving-out-locked "$lang" "$(fresh)" 150 --level "Level 0" --autoplay --show "$MOVING_OUT"

    # Tips pile up when nobody collects them: play a while, then leave the restaurant alone.
    store=$(fresh)
    play "$store" 200 --level "Level 0" >/dev/null
    shot tips "$lang" "$store" 45 --level "Level 0"

    # Every line at its maximum and the window ready: the first moment the autoplayer has not
    # yet moved out, found by halving the span (play from a fresh save, look at the summary).
    shot moving-out-ready "$lang" "$(ready_store)" 0.5 --level "Level 0" --show "$MOVING_OUT"

    shot upgrades "$lang" "$(fresh)" 360 --level "Level 0" --autoplay --tap $UPGRADES
    shot boosters "$lang" "$(fresh)" 400 --level "Level 0" --autoplay --tap $BOOSTERS
    shot shop "$lang" "$(fresh)" 3 --level "Level 0" --tap $SHOP
    shot purchase-dialog "$lang" "$(fresh)" 3 --level "Level 0" --tap $SHOP --tap $SHOP_STARTER

    # The tutorial as a new player meets it in the first restaurant: the coffee line once the first
    # order is taken, its open bubble, the box, the first upgrade, the upgrades button and the first
    # card; each from the save the one before left, the taps made where the pointer points.
    store=$(fresh)
    shot tutorial-line "$lang" "$store" 12 --level "Level 0"
    shot tutorial-open "$lang" "$store" 0.5 --level "Level 0" --tap $COFFEE_LINE
    shot tutorial-box "$lang" "$store" 0.5 --level "Level 0" --tap $TUTORIAL_OPEN
    "$BIN" --store "$store" --seconds 0.5 --screenshot "$TMP/unused.png" --level "Level 0" --tap $TUTORIAL_BOX >/dev/null
    shot tutorial-upgrade "$lang" "$store" 30 --level "Level 0" --tap $COFFEE_LINE
    "$BIN" --store "$store" --seconds 0.5 --screenshot "$TMP/unused.png" --level "Level 0" --tap $TUTORIAL_UPGRADE >/dev/null
    shot tutorial-upgrades "$lang" "$store" 120 --level "Level 0"
    shot tutorial-card "$lang" "$store" 0.5 --level "Level 0" --tap $UPGRADES

    # Back after two hours: the save's time of leaving is the end of the virtual play, ten
    # minutes ahead of the wall clock, so the clock moves on two hours and ten minutes.
    store=$(fresh)
    play "$store" 600 --level "Level 0" >/dev/null
    shot offline "$lang" "$store" 1 --level "Level 0" --away 7800

    # A day after the first launch the first day's reward waits.
    store=$(fresh)
    play "$store" 2 --level "Level 0" >/dev/null
    shot daily-reward "$lang" "$store" 1 --level "Level 0" --away 90000

    store=$(fresh)
    play "$store" 14400 >/dev/null
    cp "$store" "$TMP/level1.db"
    shot level1 "$lang" "$store" 30 --autoplay
    # The second restaurant offers free coins at once and doubled income one offset later.
    cp "$TMP/level1.db" "$store"
    shot offer-coins "$lang" "$store" 2
    cp "$TMP/level1.db" "$store"
    shot offer-double "$lang" "$store" 302

    # The later restaurants after ten virtual minutes of autoplay, and the last one's window.
    for level in 2 3 4; do
        shot "level$level" "$lang" "$(fresh)" 600 --level "Level $level" --autoplay
    done
    shot game-complete "$lang" "$(fresh)" 3 --level "Level 4" --show "$MOVING_OUT"
done
