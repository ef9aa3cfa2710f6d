#!/usr/bin/env bash
# Writes every sound Cube Pairs plays, as 44.1 kHz Ogg Vorbis, from note lists in this file:
#
#   Sound/Bgm         the music: 16 bars at 100 bpm (38.4 s), marimba tune over soft chords and a
#                     light bass, stereo; loops without a seam
#   Sound/Button      a soft pop for the game's buttons
#   Sound/Eliminate   a two-note chime when a pair clears
#   Sound/Win         a rising arpeggio into a held chord
#   Sound/Lose        a short falling phrase
#   Sound/Item        a sparkle for a prop
#   Sound/Tick        a clock tick, once a second while the time runs short
#   Sound/Wrong       a soft low bump when two picked cubes are no pair
#   Common/Res/Music/Button/Button1..3   three different soft interface clicks
#
# Everything is sine partials with decay envelopes, built by sox (Debian package `sox`; its
# dependency libsox-fmt-base writes Ogg Vorbis). Dither is off and sox runs in repeatable mode,
# so the same sox version writes the same bytes every run.
#
# Levels: the music sits at a set average level below the effects; each effect has its own
# average level, and no effect is given a peak above -2 dBFS. Each file is then decoded back and
# checked: no peak above -1 dBFS (Vorbis can overshoot the level it was given), not silent,
# effects under 4 s, the music over 30 s, without a jump where it loops and at the same level
# round the loop point as round its middle. A failed check fails the script; the figures of
# every file are printed.
#
# Usage: tools/sound/make_sounds.sh [ASSET_ROOT]   (default: the repository's assets/)
#        KEEP_WORK=1 keeps the intermediate files (bars, tracks, the unlooped render).
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=${1:-"$HERE/../../assets"}
RATE=44100
SOX=(sox -D -R)

for tool in sox soxi; do
  command -v "$tool" >/dev/null || { echo "make_sounds: $tool not found (apt-get install sox)" >&2; exit 1; }
done
sox -h 2>/dev/null | grep -qw 'vorbis' || { echo "make_sounds: sox cannot write Ogg Vorbis (apt-get install libsox-fmt-base)" >&2; exit 1; }

WORK=$(mktemp -d)
trap '[ -n "${KEEP_WORK:-}" ] && echo "kept $WORK" >&2 || rm -rf "$WORK"' EXIT

fail() { echo "make_sounds: $*" >&2; exit 1; }

# Runs sox and fails on any clipping report: a clipped intermediate would pass the final peak
# check after normalising, yet sound harsh.
run_sox() {
  local log="$WORK/sox.log"
  if ! "${SOX[@]}" "$@" 2>"$log"; then cat "$log" >&2; fail "sox failed: $*"; fi
  if grep -qi 'clipped' "$log"; then cat "$log" >&2; fail "clipping in: sox $*"; fi
  grep -v '^$' "$log" >&2 || true
}

# Note name (C4, F#5, Bb3) -> Hz in equal temperament, times an optional factor.
hz() {
  awk -v n="$1" -v k="${2:-1}" 'BEGIN {
    split("9 11 0 2 4 5 7", base, " ")             # A B C D E F G
    s = base[index("ABCDEFG", substr(n, 1, 1))]
    rest = substr(n, 2)
    if (substr(rest, 1, 1) == "#") { s++; rest = substr(rest, 2) }
    else if (substr(rest, 1, 1) == "b") { s--; rest = substr(rest, 2) }
    midi = 12 * (rest + 1) + s
    printf "%.4f", k * 440 * 2 ^ ((midi - 69) / 12)
  }'
}

samples() { awk -v s="$1" -v r="$RATE" 'BEGIN { printf "%d", s * r + 0.5 }'; }

# The sox inputs of one mix, each a piped generator of one partial placed at its start sample.
INPUTS=()

# PAN is "LEFT,RIGHT" gains for a stereo partial, or empty for a mono one.
pan_effect() { [ -z "$1" ] || echo "remix 1v${1%,*} 1v${1#*,}"; }

# A struck partial: a 2 ms rise, then a decay that is -60 dB at 0.6 * len and silent at len.
#   ping FREQ LEN AMP START_SAMPLE [PAN]   (FREQ may be a sweep "F1/F2")
ping() {
  INPUTS+=(-v 1 "|sox -R -D -r $RATE -c 1 -n -p synth $2 sine $1 fade h 0.002 fade l 0 $2 $2 vol $3 $(pan_effect "${5:-}") pad ${4}s")
}

# A held partial: quarter-sine attack and release around a middle that is flat, or with DROOP
# (seconds to silence) sags like a plucked string's; then any EFFECTS.
#   held FREQ LEN AMP START_SAMPLE ATTACK RELEASE [PAN [DROOP [EFFECTS]]]
held() {
  local tone="synth $2 sine $1"
  [ -n "${8:-}" ] && tone="synth $8 sine $1 fade l 0 $8 $8 trim 0 $2"
  INPUTS+=(-v 1 "|sox -R -D -r $RATE -c 1 -n -p $tone fade q $5 $2 $6 ${9:-} vol $3 $(pan_effect "${7:-}") pad ${4}s")
}

# Silence of a given number of samples, mixed in to fix a mix's length: a pad at the end of
# piped inputs of unknown length draws a spurious warning.
span() { INPUTS+=(-v 1 "|sox -r $RATE -c $1 -n -p trim 0 ${2}s"); }

# Mixes INPUTS into FILE (and clears them). Amplitudes are absolute: -v 1 keeps sox from
# dividing by the number of inputs.
mix_to() {
  local file=$1; shift
  if [ ${#INPUTS[@]} -eq 2 ]; then
    run_sox "${INPUTS[1]}" "$file" "$@"   # -m needs two inputs
  else
    run_sox -m "${INPUTS[@]}" "$file" "$@"
  fi
  INPUTS=()
}

# ---------------------------------------------------------------------------------------------
# The music.

BEAT=26460                       # 100 bpm at 44.1 kHz, a whole number of samples
EIGHTH=$((BEAT / 2))
BAR=$((BEAT * 4))
# Each bar is rendered on its own with room for its ringing; the ring of one bar never reaches
# past the next, so even and odd bars go on two tracks that are simply joined.
BAR_SPAN=$((BAR * 2))

# One chord per bar: the melody (note:eighths, "r" a rest), the pad's voicing, the bass's two
# half notes, and in the second half a high bell on beat 3.
MELODY=(
  "E5:2 G5:2 B5:3 G5:1"   "A5:3 G5:1 E5:2 C5:2"   "F5:2 A5:2 C6:3 A5:1"   "B5:2 A5:2 G5:2 D5:2"
  "E5:2 G5:2 B5:2 D6:2"   "C6:3 B5:1 A5:2 E5:2"   "F5:2 A5:2 D6:2 C6:2"   "A5:2 B5:2 D6:3 B5:1"
  "G5:1 C6:1 E6:2 D6:2 B5:2" "C6:2 A5:2 E5:3 G5:1" "A5:1 C6:1 F6:2 E6:2 C6:2" "D6:2 B5:2 G5:3 r:1"
  "B5:2 D6:2 E6:2 G6:2"   "E6:3 D6:1 C6:2 A5:2"   "F5:1 A5:1 C6:2 D6:2 F6:2" "E6:2 D6:2 B5:3 G5:1"
)
CHORDS=("C4 E4 G4 B4" "C4 E4 G4 A4" "C4 E4 F4 A4" "B3 D4 E4 G4"
        "B3 D4 E4 G4" "C4 E4 G4 A4" "C4 D4 F4 A4" "B3 D4 F4 G4")
BASS=("C3 G2" "A2 E3" "F2 C3" "G2 D3" "E2 B2" "A2 E3" "D3 A2" "G2 D3")
BELL=("" "" "" "" "" "" "" "" "E6" "C6" "A5" "B5" "G5" "E6" "F6" "D6")

marimba() {  # NOTE START_SAMPLE ACCENT PAN
  local a
  a=$(awk -v x="$3" 'BEGIN { printf "%.4f", 0.15 * x }')
  ping "$(hz "$1")" 1.1 "$a" "$2" "$4"
  ping "$(hz "$1" 4)" 0.18 "$(awk -v a="$a" 'BEGIN { printf "%.4f", a * 0.3 }')" "$2" "$4"
  ping "$(hz "$1" 10)" 0.05 "$(awk -v a="$a" 'BEGIN { printf "%.4f", a * 0.06 }')" "$2" "$4"
}

render_bar() {  # INDEX
  local i=$1 at=0 token note len accent
  for token in ${MELODY[$i]}; do
    note=${token%%:*}; len=${token##*:}
    if [ "$note" != r ]; then
      accent=0.7
      [ $((at % 2)) -eq 0 ] && accent=0.85
      [ "$at" -eq 0 ] && accent=1.0
      marimba "$note" $((at * EIGHTH)) "$accent" 0.85,1.0
    fi
    at=$((at + len))
  done
  [ "$at" -eq 8 ] || fail "bar $((i + 1)) of the tune has $at eighths, not 8"

  # Pad: each voice a slightly detuned pair, so the chord breathes; voices alternate sides.
  local v=0 side other
  for note in ${CHORDS[$((i % 8))]}; do
    if [ $((v % 2)) -eq 0 ]; then side=1.0,0.7; other=0.7,1.0; else side=0.7,1.0; other=1.0,0.7; fi
    held "$(hz "$note")" 3.4 0.028 0 0.7 1.4 "$side"
    held "$(hz "$note" 1.0035)" 3.4 0.028 0 0.7 1.4 "$other"
    held "$(hz "$note" 2)" 3.4 0.006 0 0.9 1.4 "$side"
    v=$((v + 1))
  done

  # Bass: round, a little droop so the half notes feel plucked.
  local half=0
  for note in ${BASS[$((i % 8))]}; do
    held "$(hz "$note")" 1.15 0.2 $((half * 2 * BEAT)) 0.015 0.35 1,1 4
    held "$(hz "$note" 2)" 1.15 0.06 $((half * 2 * BEAT)) 0.015 0.35 1,1 3
    held "$(hz "$note" 3)" 1.15 0.015 $((half * 2 * BEAT)) 0.01 0.35 1,1 2
    half=$((half + 1))
  done

  if [ -n "${BELL[$i]}" ]; then
    ping "$(hz "${BELL[$i]}")" 2.2 0.05 $((2 * BEAT)) 1.0,0.6
    ping "$(hz "${BELL[$i]}" 2.76)" 0.9 0.015 $((2 * BEAT)) 1.0,0.6
    ping "$(hz "${BELL[$i]}" 5.4)" 0.35 0.006 $((2 * BEAT)) 1.0,0.6
  fi

  span 2 "$BAR_SPAN"
  mix_to "$WORK/bar$i.wav" trim 0 "${BAR_SPAN}s"
}

make_music() {
  local out=$1 bars=${#MELODY[@]} i even=() odd=()
  for ((i = 0; i < bars; i++)); do
    render_bar "$i"
    if [ $((i % 2)) -eq 0 ]; then even+=("$WORK/bar$i.wav"); else odd+=("$WORK/bar$i.wav"); fi
  done
  run_sox "${even[@]}" "$WORK/even.wav"
  run_sox "${odd[@]}" "$WORK/odd.wav" pad "${BAR}s"

  # The loop is rendered once with its tail (the last bars' ring and the room's), and the tail
  # is laid over the start: what rings past the end of one pass is what sounds under the start of
  # the next, so playing the file again and again is one continuous piece.
  local length=$((bars * BAR))
  run_sox -m -v 1 "$WORK/even.wav" -v 1 "$WORK/odd.wav" "$WORK/full.wav" pad 0 3 reverb 35 55 80 80 8
  run_sox "$WORK/full.wav" "$WORK/head.wav" trim 0 "${length}s"
  run_sox "$WORK/full.wav" "$WORK/tail.wav" trim "${length}s"
  run_sox -m -v 1 "$WORK/head.wav" -v 1 "$WORK/tail.wav" "$WORK/loop.wav" trim 0 "${length}s"

  local rms peak gain
  rms=$(stat_of "$WORK/loop.wav" 'RMS lev dB')
  peak=$(stat_of "$WORK/loop.wav" 'Pk lev dB')
  gain=$(awk -v r="$rms" -v p="$peak" -v t="$MUSIC_RMS" -v cap="$MUSIC_PEAK" 'BEGIN {
    g = t - r; if (p + g > cap) g = cap - p; printf "%.2f", g }')
  run_sox "$WORK/loop.wav" -C "$MUSIC_QUALITY" "$out" gain "$gain"
}

# ---------------------------------------------------------------------------------------------
# The effects, mono. Times in seconds.

at() { samples "$1"; }

bell() {  # NOTE START LEN AMP: a bright chime with a warm octave under it
  local f s
  f=$(hz "$1"); s=$(at "$2")
  ping "$f" "$3" "$4" "$s"
  ping "$(hz "$1" 2)" "$(awk -v l="$3" 'BEGIN { print l / 2 }')" "$(awk -v a="$4" 'BEGIN { print a * 0.3 }')" "$s"
  ping "$(hz "$1" 3)" "$(awk -v l="$3" 'BEGIN { print l / 4 }')" "$(awk -v a="$4" 'BEGIN { print a * 0.12 }')" "$s"
  ping "$(hz "$1" 0.5)" "$(awk -v l="$3" 'BEGIN { print l * 0.7 }')" "$(awk -v a="$4" 'BEGIN { print a * 0.15 }')" "$s"
}

make_button() {
  ping "620/260" 0.09 1.0 0
  ping "1240/520" 0.04 0.25 0
  mix_to "$1" lowpass 5000
}

make_button1() {  # a dry wooden tick
  ping "2400/1800" 0.03 1.0 0
  ping 1200 0.05 0.4 0
  mix_to "$1" lowpass 7000
}

make_button2() {  # a rising bubble
  ping "380/900" 0.07 1.0 0
  ping "760/1800" 0.04 0.15 0
  mix_to "$1"
}

make_button3() {  # a soft tap with a little body
  ping 1050 0.06 0.8 0
  ping 350 0.1 0.6 0
  ping 2100 0.025 0.2 0
  mix_to "$1"
}

make_eliminate() {
  bell E6 0 0.9 0.45
  bell B6 0.09 0.9 0.55
  mix_to "$1"
}

make_win() {
  local t=0 note
  for note in C5 E5 G5 C6; do
    bell "$note" "$t" 0.6 0.3
    t=$(awk -v t="$t" 'BEGIN { print t + 0.11 }')
  done
  for note in C5 E5 G5 C6 E6; do bell "$note" 0.5 1.8 0.16; done
  held "$(hz C4)" 1.8 0.2 "$(at 0.5)" 0.05 0.8
  held "$(hz C4 2)" 1.8 0.06 "$(at 0.5)" 0.05 0.8
  ping "$(hz G6)" 0.5 0.08 "$(at 0.62)"
  ping "$(hz C7)" 0.5 0.07 "$(at 0.72)"
  ping "$(hz E7)" 0.5 0.06 "$(at 0.82)"
  mix_to "$1"
}

make_lose() {
  local t=0 note f
  for note in G4 F#4 F4; do
    f=$(hz "$note")
    held "$f" 0.32 0.5 "$(at "$t")" 0.02 0.1
    held "$(hz "$note" 2)" 0.32 0.15 "$(at "$t")" 0.02 0.1
    held "$(hz "$note" 3)" 0.32 0.05 "$(at "$t")" 0.02 0.1
    t=$(awk -v t="$t" 'BEGIN { print t + 0.36 }')
  done
  # The last note sags a little and wavers as it fades.
  held "$(hz E4)/$(hz Eb4)" 0.9 0.5 "$(at "$t")" 0.02 0.5 "" "" "tremolo 5 35"
  held "$(hz E4 2)/$(hz Eb4 2)" 0.9 0.15 "$(at "$t")" 0.02 0.5 "" "" "tremolo 5 35"
  held "$(hz E4 3)/$(hz Eb4 3)" 0.9 0.05 "$(at "$t")" 0.02 0.5 "" "" "tremolo 5 35"
  mix_to "$1" lowpass 3000
}

make_item() {
  local t=0.0 note amp=0.4
  ping "$(hz C6)" 0.5 0.25 0
  for note in C7 E7 G7 B7 C8; do
    ping "$(hz "$note")" 0.4 "$amp" "$(at "$t")"
    ping "$(hz "$note" 2)" 0.12 "$(awk -v a="$amp" 'BEGIN { print a * 0.2 }')" "$(at "$t")"
    t=$(awk -v t="$t" 'BEGIN { print t + 0.045 }')
    amp=$(awk -v a="$amp" 'BEGIN { print a * 0.85 }')
  done
  held "$(hz E8)" 0.6 0.05 0 0.1 0.4 "" "" "tremolo 18 60"
  mix_to "$1"
}

make_tick() {  # a dry clock tick with a little pitch, so it reads as a warning, not a button
  ping 1760 0.07 0.7 0
  ping "3520/3000" 0.025 0.35 0
  ping 880 0.05 0.25 0
  mix_to "$1" lowpass 8000
}

make_wrong() {  # two soft falling bumps, low and muffled: a "no" that does not scold
  ping "330/240" 0.16 0.8 0
  ping "660/480" 0.06 0.15 0
  ping "262/190" 0.2 0.8 "$(at 0.1)"
  ping "524/380" 0.07 0.15 "$(at 0.1)"
  mix_to "$1" lowpass 1800
}

# ---------------------------------------------------------------------------------------------
# Levels, checks and the figures.

# The music plays under the effects for a whole level: its average sits below theirs.
MUSIC_RMS=-24        # dBFS, average level of the music
MUSIC_PEAK=-3.0      # dBFS, the highest peak the music is given, whatever its average
MUSIC_QUALITY=3      # Vorbis quality of the music
EFFECT_QUALITY=4     # effects are short, so a higher quality costs little
PEAK_LIMIT=-1.0      # dBFS, no decoded file may peak above this
EFFECT_PEAK=-2.0     # dBFS, the highest peak an effect is given before encoding

stat_of() {  # FILE FIELD -> the overall value of one line of `sox stats`
  sox "$1" -n stats 2>&1 | awk -v f="$2" 'index($0, f) == 1 { print $(split(f, w, " ") + 1); exit }'
}

# Effects are set by their average level, each where it sits well with the others and over the
# music, unless that would bring a peak nearer full scale than EFFECT_PEAK (bells and clicks
# are mostly peak).
make_effect() {  # RESOURCE RMS_DB MAKER
  local out="$ROOT/$1.ogg" rms peak gain
  "$3" "$WORK/effect.wav"
  rms=$(stat_of "$WORK/effect.wav" 'RMS lev dB')
  peak=$(stat_of "$WORK/effect.wav" 'Pk lev dB')
  gain=$(awk -v r="$rms" -v p="$peak" -v t="$2" -v cap="$EFFECT_PEAK" 'BEGIN {
    g = t - r; if (p + g > cap) g = cap - p; printf "%.2f", g }')
  run_sox "$WORK/effect.wav" -C "$EFFECT_QUALITY" "$out" gain "$gain"
}

check() {  # RESOURCE MIN_S MAX_S
  local file="$ROOT/$1.ogg" length peak rms
  length=$(soxi -D "$file")
  peak=$(stat_of "$file" 'Pk lev dB')
  rms=$(stat_of "$file" 'RMS lev dB')
  awk -v l="$length" -v lo="$2" -v hi="$3" 'BEGIN { exit !(l >= lo && l < hi) }' ||
    fail "$1 is $length s long, expected $2..$3 s"
  awk -v p="$peak" -v lim="$PEAK_LIMIT" 'BEGIN { exit !(p <= lim) }' ||
    fail "$1 peaks at $peak dBFS, above $PEAK_LIMIT dBFS"
  awk -v r="$rms" 'BEGIN { exit !(r > -45) }' || fail "$1 is nearly silent (RMS $rms dBFS)"
  printf '%-40s %8.3f s %8.2f dBFS peak %8.2f dBFS RMS %6d bytes\n' "$1" "$length" "$peak" "$rms" "$(stat -c %s "$file")"
}

rms_at() {  # FILE START_SAMPLE -> RMS dBFS of the second from there
  sox "$1" -n trim "${2}s" "${RATE}s" stats 2>&1 | awk '/^RMS lev dB/ { print $4 }'
}

# A seam shows as a jump from the last sample to the first. Vorbis codes the two ends apart, so
# the join is allowed a few times the sharpest step of the last 20 ms (not the first: notes
# start there); a tail that was not carried round would jump by the level of the music itself.
check_seam() {  # RESOURCE
  local file="$ROOT/$1.ogg" length verdict
  length=$(soxi -s "$file")
  verdict=$(sox "$file" -t dat - | awk -v n="$length" -v w=$((RATE / 50)) '
    /^;/ { next }
    {
      i++
      for (c = 2; c <= NF; c++) {
        if (i == 1) first[c] = $c
        else if (i > n - w) { d = $c - prev[c]; if (d < 0) d = -d; if (d > near) near = d }
        prev[c] = $c
      }
    }
    END {
      for (c in first) { d = first[c] - prev[c]; if (d < 0) d = -d; if (d > seam) seam = d }
      printf "%.5f %.5f %s\n", seam, near, (seam <= 4 * near) ? "ok" : "jump"
    }')
  set -- "$1" $verdict
  [ "$4" = ok ] || fail "$1 jumps at its loop point (step $2 against $3 nearby)"
  # The tune is two halves of the same phrase, so the second around the join must sound like
  # the second around the middle: a fade at either end of the file would not.
  local mid=$((length / 2)) end_db mid_end_db start_db mid_start_db
  end_db=$(rms_at "$file" "$((length - RATE))")
  mid_end_db=$(rms_at "$file" "$((mid - RATE))")
  start_db=$(rms_at "$file" 0)
  mid_start_db=$(rms_at "$file" "$mid")
  awk -v a="$end_db" -v b="$mid_end_db" -v c="$start_db" -v d="$mid_start_db" \
    'BEGIN { exit !((a - b) ^ 2 < 9 && (c - d) ^ 2 < 9) }' ||
    fail "$1 is not at its own level round the join (end $end_db, start $start_db dBFS; middle $mid_end_db, $mid_start_db dBFS)"
  printf '%-40s loop step %s (sharpest nearby %s); RMS of the second before/after the join %s/%s dBFS, the middle %s/%s dBFS\n' \
    "$1" "$2" "$3" "$end_db" "$start_db" "$mid_end_db" "$mid_start_db"
}

mkdir -p "$ROOT/Sound" "$ROOT/Common/Res/Music/Button"

make_music "$ROOT/Sound/Bgm.ogg"
make_effect Sound/Button -21 make_button
make_effect Sound/Eliminate -18 make_eliminate
make_effect Sound/Win -17 make_win
make_effect Sound/Lose -18 make_lose
make_effect Sound/Item -19 make_item
make_effect Sound/Tick -24 make_tick
make_effect Sound/Wrong -24 make_wrong
make_effect Common/Res/Music/Button/Button1 -22 make_button1
make_effect Common/Res/Music/Button/Button2 -22 make_button2
make_effect Common/Res/Music/Button/Button3 -22 make_button3

check Sound/Bgm 30 60
check_seam Sound/Bgm
for effect in Sound/Button Sound/Eliminate Sound/Win Sound/Lose Sound/Item Sound/Tick Sound/Wrong \
              Common/Res/Music/Button/Button1 Common/Res/Music/Button/Button2 Common/Res/Music/Button/Button3; do
  check "$effect" 0.02 4
done
