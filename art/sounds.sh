#!/usr/bin/env bash
# Synthesises the sounds of the asset package into Resources/material/sound/.
#
# Debian packages: sox, libsox-fmt-mp3 (MP3 output), ffmpeg (the one AAC ".m4a" file).
#
#   art/sounds.sh [OUT_DIR]     OUT_DIR defaults to Resources/ at the repository root
#
# Effects (se/) are short chimes, pops and whooshes; voices (voice/) are soft syllable
# blips, two per chara; music (bgm/) is two short loops: the calm room theme
# "bgm_main.mp3" and the brighter fever theme "quirma-inst.m4a". sox runs in repeatable
# mode (-R) so noise and dither are the same on every run, and ffmpeg writes no version
# or date tags, so the files depend only on this script and the tool versions.
set -euo pipefail

ART="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(dirname "$ART")"
OUT="${1:-$ROOT/Resources}"
for tool in sox ffmpeg; do
    command -v "$tool" >/dev/null || { echo "sounds.sh: $tool is missing (see the package list above)" >&2; exit 1; }
done
sox -h 2>/dev/null | grep -q 'FILE FORMATS:.* mp3' ||
    { echo "sounds.sh: sox cannot write MP3 (install libsox-fmt-mp3)" >&2; exit 1; }
SE="$OUT/material/sound/se"
BGM="$OUT/material/sound/bgm"
VOICE="$OUT/material/sound/voice"
mkdir -p "$SE" "$BGM" "$VOICE"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT

RATE=44100
S() { sox -R -V1 "$@"; }                       # sox, repeatable and quiet
gen() { S -n -r $RATE -c 1 -b 16 "$@"; }      # gen out.wav synth ...
calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }

# Effects end in a short fade and are normalised to the same loudness.
finish_se() { # in.wav name.mp3
    S "$1" -r $RATE -c 1 "$T/fin.wav" gain -n -3
    S "$T/fin.wav" -C 128 "$SE/$2"
}

# --- effects ----------------------------------------------------------------------------

# tap: a soft round pop
gen "$T/a.wav" synth 0.09 sine 1200-520 fade q 0.002 0.09 0.07
gen "$T/b.wav" synth 0.09 sine 2400-1040 fade q 0.002 0.06 0.05 vol 0.25
S -m "$T/a.wav" "$T/b.wav" "$T/tap.wav"
finish_se "$T/tap.wav" se_tap.mp3

# switch: two small clicks
gen "$T/a.wav" synth 0.035 square 1700 lowpass 3000 fade q 0.001 0.035 0.03
gen "$T/b.wav" synth 0.05 square 1250 lowpass 3000 fade q 0.001 0.05 0.045
gen "$T/r.wav" trim 0 0.045
S "$T/a.wav" "$T/r.wav" "$T/b.wav" "$T/sw.wav"
finish_se "$T/sw.wav" se_switch.mp3

# item a: a bubbly pop going up
gen "$T/a.wav" synth 0.16 sine 380-1250 fade q 0.003 0.16 0.1
gen "$T/b.wav" synth 0.16 pluck %19 fade 0 0.16 0.12 vol 0.3
S -m "$T/a.wav" "$T/b.wav" "$T/ia.wav"
finish_se "$T/ia.wav" se_item_a.mp3

# item b: a lower pop with a little bounce
gen "$T/a.wav" synth 0.11 sine 260-760 fade q 0.003 0.11 0.07
gen "$T/b.wav" synth 0.13 sine 520-980 fade q 0.003 0.13 0.1 vol 0.7
gen "$T/r.wav" trim 0 0.03
S "$T/a.wav" "$T/r.wav" "$T/b.wav" "$T/ib.wav"
finish_se "$T/ib.wav" se_item_b.mp3

# coin: the classic two-note chime
gen "$T/a.wav" synth 0.09 square %14 lowpass 5000 vol 0.5
gen "$T/b.wav" synth 0.42 square %19 lowpass 5000 fade q 0 0.42 0.36 vol 0.5
gen "$T/c.wav" synth 0.51 sine %31 fade q 0 0.51 0.45 vol 0.15
S "$T/a.wav" "$T/b.wav" "$T/ab.wav"
S -m "$T/ab.wav" "$T/c.wav" "$T/coin.wav"
finish_se "$T/coin.wav" se_coin_get.mp3

# action: a springy boing
gen "$T/act.wav" synth 0.36 sine 520-240 tremolo 16 70 fade q 0.005 0.36 0.2
finish_se "$T/act.wav" se_action01.mp3

# camera: a shutter, two noise clicks
gen "$T/a.wav" synth 0.035 whitenoise highpass 1800 fade q 0.001 0.035 0.03
gen "$T/b.wav" synth 0.07 whitenoise highpass 1200 lowpass 6000 fade q 0.001 0.07 0.06 vol 0.8
gen "$T/r.wav" trim 0 0.07
S "$T/a.wav" "$T/r.wav" "$T/b.wav" "$T/cam.wav"
finish_se "$T/cam.wav" common_camera.mp3

# an arpeggio of plucked notes: arp out.wav step-seconds tail-seconds semitones...
arp() {
    local out="$1" step="$2" tail="$3" i=0 parts=() n len
    shift 3
    local count=$#
    for n in "$@"; do
        i=$((i + 1))
        if [[ $i -eq $count ]]; then len="$tail"; else len="$step"; fi
        gen "$T/arp_$i.wav" synth "$len" pluck "%$n" fade 0 "$len" "$(calc "$len * 0.8")"
        parts+=("$T/arp_$i.wav")
    done
    S "${parts[@]}" "$out"
}
# a chord of sines that fades out: chord out.wav seconds semitones...
chord() {
    local out="$1" len="$2" i=0 parts=() n
    shift 2
    for n in "$@"; do
        i=$((i + 1))
        gen "$T/ch_$i.wav" synth "$len" sine "%$n" fade q 0.01 "$len" "$(calc "$len * 0.85")"
        parts+=("$T/ch_$i.wav")
    done
    if [[ ${#parts[@]} -eq 1 ]]; then cp "${parts[0]}" "$out"; else S -m "${parts[@]}" "$out"; fi
}

# movie jingle: a bright rising arpeggio
arp "$T/jm.wav" 0.09 0.5 3 7 10 15
finish_se "$T/jm.wav" se_jingle_movie.mp3

# gacha result (normal): two chimes
arp "$T/a.wav" 0.12 0.6 10 15
chord "$T/b.wav" 0.72 22 27
S -m "$T/a.wav" -v 0.3 "$T/b.wav" "$T/gr.wav"
finish_se "$T/gr.wav" se_gacha_result_n.mp3

# theatre: a curtain whoosh, then a soft chime
gen "$T/a.wav" synth 0.6 pinknoise band -n 900 600 fade q 0.25 0.6 0.3 vol 0.6
arp "$T/b.wav" 0.1 0.5 15 19 22
gen "$T/r.wav" trim 0 0.3
S "$T/r.wav" "$T/b.wav" "$T/b2.wav"
S -m "$T/a.wav" "$T/b2.wav" "$T/th.wav"
finish_se "$T/th.wav" se_theater.mp3

# theatre loop: a soft drum-roll hum that loops, one second, kept as WAV
gen "$T/a.wav" synth 1.0 brownnoise lowpass 900 tremolo 12 80 vol 0.5
gen "$T/b.wav" synth 1.0 sine %-21 tremolo 12 40 vol 0.2
S -m "$T/a.wav" "$T/b.wav" "$T/tl.wav"
S "$T/tl.wav" -r 22050 -c 1 -b 16 "$SE/se_theater_loop.wav" gain -n -6

# evolution: a long rising sweep with shimmer
gen "$T/a.wav" synth 1.3 sine 260-1400 tremolo 9 35 fade q 0.1 1.3 0.4
gen "$T/b.wav" synth 1.3 sine 520-2800 tremolo 13 50 fade q 0.3 1.3 0.5 vol 0.3
S -m "$T/a.wav" "$T/b.wav" "$T/ev.wav"
finish_se "$T/ev.wav" se_evolution.mp3

# evolution loop: a shimmering chord, two seconds
chord "$T/el.wav" 2.0 3 7 10 15
S "$T/el.wav" "$T/el2.wav" tremolo 6 40 fade q 0.05 2.0 0.05
finish_se "$T/el2.wav" se_evolution_loop.mp3

# evolution loop end: a falling sparkle that lands on a chord
arp "$T/a.wav" 0.06 0.3 27 22 19 15
chord "$T/b.wav" 0.9 3 7 10 15
S "$T/a.wav" "$T/b.wav" "$T/ee.wav"
finish_se "$T/ee.wav" se_evolution_loop_end.mp3

# evolution b: a bright burst
chord "$T/a.wav" 1.2 15 19 22 27
gen "$T/b.wav" synth 0.4 whitenoise highpass 5000 fade q 0.005 0.4 0.38 vol 0.15
S -m "$T/a.wav" "$T/b.wav" "$T/eb.wav"
finish_se "$T/eb.wav" se_evolution_b.mp3

# evolution jingle: a small fanfare
arp "$T/a.wav" 0.14 0.14 3 7 10
arp "$T/b.wav" 0.14 1.1 15
chord "$T/c.wav" 1.1 3 7 10 15
S -m "$T/b.wav" -v 0.5 "$T/c.wav" "$T/bc.wav"
S "$T/a.wav" "$T/bc.wav" "$T/je.wav"
finish_se "$T/je.wav" jingle_evolution.mp3

# --- voices: two soft blips per chara, pitched per chara ---------------------------------

blip() { # out.wav semitone-start semitone-end seconds
    gen "$1" synth "$4" triangle "%$2-%$3" lowpass 2200 tremolo 30 15 fade q 0.01 "$4" "$(calc "$4 * 0.6")"
}
base=(0 3 -2 5 8) # chara01..chara05
for c in 1 2 3 4 5; do
    b=${base[$((c - 1))]}
    gen "$T/r.wav" trim 0 0.05
    blip "$T/v1.wav" $((b + 2)) $((b + 5)) 0.11
    blip "$T/v2.wav" $((b + 7)) $((b + 4)) 0.14
    S "$T/v1.wav" "$T/r.wav" "$T/v2.wav" "$T/va.wav"
    blip "$T/v1.wav" $((b + 4)) $((b + 2)) 0.09
    blip "$T/v2.wav" $((b + 2)) $((b + 9)) 0.2
    S "$T/v1.wav" "$T/r.wav" "$T/v2.wav" "$T/vb.wav"
    for k in a b; do
        S "$T/v$k.wav" "$T/vn.wav" gain -n -4
        n=$([[ $k == a ]] && echo 01 || echo 02)
        S "$T/vn.wav" -C 96 "$VOICE/voice_chara0${c}_$n.mp3"
    done
done

# --- music -------------------------------------------------------------------------------

# track out.wav kind beat-seconds "note:beats note:beats ..." (note "r" rests; semitones
# from A4). Kinds: pluck, bell, bass, pad, kick, hat.
track() {
    local out="$1" kind="$2" beat="$3" seq="$4" parts=() item note beats len key f
    for item in $seq; do
        note="${item%%:*}"
        beats="${item#*:}"
        len="$(calc "$beats * $beat")"
        key="${kind}_${note}_${len}"
        f="$T/n_$key.wav"
        if [[ ! -f "$f" ]]; then
            if [[ "$note" == r ]]; then
                gen "$f" trim 0 "$len"
            else
                case "$kind" in
                    pluck) gen "$f" synth "$len" pluck "%$note" fade 0 "$len" "$(calc "$len * 0.7")" ;;
                    bell) gen "$f" synth "$len" sine "%$note" fade q 0.005 "$len" "$(calc "$len * 0.9")" ;;
                    bass) gen "$f" synth "$len" triangle "%$note" lowpass 700 fade q 0.01 "$len" "$(calc "$len * 0.5")" ;;
                    pad) gen "$f" synth "$len" sine "%$note" tremolo 3 20 fade q "$(calc "$len * 0.2")" "$len" "$(calc "$len * 0.35")" ;;
                    kick) gen "$f" synth 0.16 sine 130-42 fade q 0.001 0.16 0.13 pad 0 "$(calc "$len - 0.16")" ;;
                    hat) gen "$f" synth 0.035 whitenoise highpass 7000 fade q 0.001 0.035 0.03 pad 0 "$(calc "$len - 0.035")" ;;
                esac
            fi
        fi
        parts+=("$f")
    done
    S "${parts[@]}" "$out"
}
rep() { local n="$1" s="$2" out=""; for ((i = 0; i < n; i++)); do out="$out $s"; done; echo "$out"; }

# Calm room theme, 84 bpm, eight bars: Fmaj7 Em7 Dm7 Cmaj7 | Fmaj7 Em7 Dm7 G.
beat="$(calc "60 / 84")"
pad_roots="-4 -5 -7 -9 -4 -5 -7 -2"
pad1="" pad2="" pad3=""
for r in $pad_roots; do
    case $r in
        -4) t=(-4 0 3) ;; -5) t=(-5 -2 2) ;; -7) t=(-7 -4 0) ;; -9) t=(-9 -5 -2) ;; -2) t=(-2 2 5) ;;
    esac
    pad1="$pad1 ${t[0]}:4" pad2="$pad2 ${t[1]}:4" pad3="$pad3 ${t[2]}:4"
done
track "$T/p1.wav" pad "$beat" "$pad1"
track "$T/p2.wav" pad "$beat" "$pad2"
track "$T/p3.wav" pad "$beat" "$pad3"
bass=""
for r in $pad_roots; do bass="$bass $((r - 12)):1.5 $((r - 12)):0.5 $((r - 5)):2"; done
track "$T/bs.wav" bass "$beat" "$bass"
mel="12:1 10:0.5 7:0.5 8:1 r:1  7:1 3:0.5 5:0.5 7:2  5:1 3:0.5 0:0.5 3:1 r:1  -2:1 0:1 3:2 \
     12:1 15:0.5 12:0.5 10:1 8:1  7:1 5:0.5 7:0.5 10:2  8:1 7:0.5 5:0.5 3:1 0:1  2:2 r:2"
track "$T/ml.wav" pluck "$beat" "$mel"
bell="r:3.5 24:0.5 r:3.5 22:0.5 r:3.5 19:0.5 r:3 15:1 r:3.5 24:0.5 r:3.5 26:0.5 r:3.5 22:0.5 r:2 17:1 14:1"
track "$T/bl.wav" bell "$beat" "$bell"
S -m -v 0.22 "$T/p1.wav" -v 0.2 "$T/p2.wav" -v 0.18 "$T/p3.wav" -v 0.55 "$T/bs.wav" \
    -v 0.7 "$T/ml.wav" -v 0.16 "$T/bl.wav" "$T/main_mono.wav"
S "$T/main_mono.wav" -c 2 "$T/main.wav" lowpass 4500 reverb 35 50 70 gain -n -2
len="$(calc "$beat * 32")"
S "$T/main.wav" "$T/main_cut.wav" trim 0 "$len" fade q 0.01 "$len" 0.05
S "$T/main_cut.wav" -C 96 "$BGM/bgm_main.mp3"

# Bright fever theme, 132 bpm, eight bars: C G Am F | C G F G, with drums.
beat="$(calc "60 / 132")"
roots="-9 -2 0 -4 -9 -2 -4 -2"
bass="" p1="" p2="" p3=""
for r in $roots; do
    bass="$bass $((r - 12)):0.5 $((r)):0.5 $((r - 12)):0.5 $((r)):0.5 $((r - 12)):0.5 $((r)):0.5 $((r - 5)):0.5 $((r - 12 + 7)):0.5"
    case $r in
        -9) t=(3 7 10) ;; -2) t=(-2 2 5) ;; 0) t=(0 3 7) ;; -4) t=(0 3 8) ;;
    esac
    p1="$p1 ${t[0]}:4" p2="$p2 ${t[1]}:4" p3="$p3 ${t[2]}:4"
done
track "$T/fb.wav" bass "$beat" "$bass"
track "$T/f1.wav" pad "$beat" "$p1"
track "$T/f2.wav" pad "$beat" "$p2"
track "$T/f3.wav" pad "$beat" "$p3"
mel="15:0.5 19:0.5 22:1 19:0.5 15:0.5 17:1  14:0.5 17:0.5 21:1 19:1 17:1  15:0.5 19:0.5 24:1 22:0.5 19:0.5 15:1 \
     12:0.5 15:0.5 17:1 19:1 r:1  15:0.5 19:0.5 22:1 24:0.5 22:0.5 19:1  21:0.5 19:0.5 17:1 14:1 r:1 \
     20:0.5 19:0.5 17:1 15:0.5 17:0.5 19:1  22:1 21:0.5 19:0.5 17:1 14:1"
track "$T/fm.wav" pluck "$beat" "$mel"
track "$T/fk.wav" kick "$beat" "$(rep 32 'x:1')"
track "$T/fh.wav" hat "$beat" "$(rep 32 'r:0.5 x:0.5')"
S -m -v 0.5 "$T/fb.wav" -v 0.14 "$T/f1.wav" -v 0.13 "$T/f2.wav" -v 0.12 "$T/f3.wav" \
    -v 0.75 "$T/fm.wav" -v 0.55 "$T/fk.wav" -v 0.12 "$T/fh.wav" "$T/fever_mono.wav"
S "$T/fever_mono.wav" -c 2 "$T/fever.wav" reverb 20 50 40 gain -n -2
len="$(calc "$beat * 32")"
S "$T/fever.wav" "$T/fever_cut.wav" trim 0 "$len" fade q 0.01 "$len" 0.03
ffmpeg -v error -y -i "$T/fever_cut.wav" -map_metadata -1 -fflags +bitexact -flags:a +bitexact \
    -c:a aac -b:a 96k "$BGM/quirma-inst.m4a"

echo "sounds.sh: sounds written to $OUT/material/sound"
