#!/usr/bin/env bash
# Renders the pictures of the asset package from art/svg/ into Resources/.
#
# Debian packages: librsvg2-bin (rsvg-convert), imagemagick (convert, identify), pngquant,
# optipng, fonts-noto-cjk (the text drawn into a few pictures).
#
#   art/render.sh [OUT_DIR]     OUT_DIR defaults to Resources/ at the repository root
#
# art/svg/ mirrors the output tree: art/svg/<path>.png.svg becomes <OUT_DIR>/<path>.png and
# art/svg/<path>.jpg.svg becomes <OUT_DIR>/<path>.jpg. art/svg/_frames/ holds frames that
# only go into sprite-sheet textures. art/sheets.txt lists the sheets (texture, property
# list, frames); the frame-list format is in docs/sprite-sheet-format.md. Thumbnails of
# the talk backgrounds (csb/material/bg_talk_thumb/) are cut from the rendered backgrounds.
# The output depends only on the sources and the tool versions: no dates, no randomness.
set -euo pipefail

ART="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(dirname "$ART")"
OUT="${1:-$ROOT/Resources}"
JOBS="${JOBS:-8}"
for tool in rsvg-convert convert identify pngquant optipng; do
    command -v "$tool" >/dev/null || { echo "render.sh: $tool is missing (see the package list above)" >&2; exit 1; }
done
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
RAW="$(mktemp -d)"
trap 'rm -rf "$RAW"' EXIT
export ART OUT RAW

# PNG: palette-reduced where that keeps the picture clean, then losslessly squeezed.
pack_png() { # raw.png out.png
    mkdir -p "$(dirname "$2")"
    if ! pngquant --quality=70-95 --speed 1 --strip --force --output "$2" -- "$1" 2>/dev/null; then
        convert "$1" -strip -define png:exclude-chunks=date,time "PNG32:$2"
    fi
    optipng -quiet -o2 -strip all "$2"
}
# JPEG: backgrounds, flattened on white.
pack_jpg() { # raw.png out.jpg [quality]
    mkdir -p "$(dirname "$2")"
    convert "$1" -background white -flatten -strip -sampling-factor 2x2 -interlace none \
        -quality "${3:-86}" "$2"
}
render_one() { # svg path relative to art/svg
    local rel="$1" target="${1%.svg}" raw
    case "$target" in
        *.png | *.jpg) raw="$RAW/${target%.*}.png" ;;
        *) raw="$RAW/$target.png" ;;
    esac
    mkdir -p "$(dirname "$raw")"
    rsvg-convert --format=png -o "$raw" "$ART/svg/$rel"
    case "$target" in
        _frames/*) ;;
        *.png) pack_png "$raw" "$OUT/$target" ;;
        *.jpg) pack_jpg "$raw" "$OUT/$target" ;;
        *) echo "render.sh: $rel: the name must end in .png.svg or .jpg.svg" >&2; return 1 ;;
    esac
}
export -f pack_png pack_jpg render_one

# 1. every picture and frame
(cd "$ART/svg" && find . -name '*.svg' -printf '%P\n' | LC_ALL=C sort) |
    xargs -P "$JOBS" -I{} bash -c 'render_one "$1"' _ {}

# 2. sprite sheets
write_plist() { # plist texture-name frame-w frame-h names...
    local plist="$1" tex="$2" fw="$3" fh="$4" x=0 name
    shift 4
    {
        echo '<?xml version="1.0" encoding="UTF-8"?>'
        echo '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">'
        echo '<plist version="1.0">'
        echo '<dict>'
        echo '    <key>frames</key>'
        echo '    <dict>'
        for name in "$@"; do
            echo "        <key>$name</key>"
            echo "        <dict><key>x</key><integer>$x</integer><key>y</key><integer>0</integer><key>w</key><integer>$fw</integer><key>h</key><integer>$fh</integer></dict>"
            x=$((x + fw))
        done
        echo '    </dict>'
        echo '    <key>metadata</key>'
        echo '    <dict>'
        echo "        <key>textureFileName</key><string>$tex</string>"
        echo '    </dict>'
        echo '</dict>'
        echo '</plist>'
    } >"$plist"
}
while read -r texture plist frames; do
    [[ -z "$texture" || "$texture" == \#* ]] && continue
    names=() sources=()
    for pair in $frames; do
        names+=("${pair%%=*}")
        src="${pair#*=}"
        sources+=("$RAW/${src%.png}.png")
    done
    read -r fw fh < <(identify -format '%w %h\n' "${sources[0]}")
    for s in "${sources[@]}"; do
        [[ "$(identify -format '%w %h' "$s")" == "$fw $fh" ]] ||
            { echo "render.sh: $texture: frame $s is not ${fw}x${fh}" >&2; exit 1; }
    done
    sheet="$RAW/_sheets/$texture"
    mkdir -p "$(dirname "$sheet")"
    convert "${sources[@]}" -background none +append -strip "PNG32:$sheet"
    pack_png "$sheet" "$OUT/$texture"
    if [[ "$plist" != "-" ]]; then
        mkdir -p "$(dirname "$OUT/$plist")"
        write_plist "$OUT/$plist" "$(basename "$texture")" "$fw" "$fh" "${names[@]}"
    fi
done <"$ART/sheets.txt"

# 3. talk thumbnails: the middle of each talk background, 240 x 240
for raw in "$RAW"/csb/material/bg_talk/*.png; do
    name="$(basename "$raw" .png)"
    thumb="$RAW/_thumbs/$name.png"
    mkdir -p "$(dirname "$thumb")"
    convert "$raw" -background white -flatten -resize 240x -gravity center -crop 240x240+0+0 +repage "$thumb"
    pack_jpg "$thumb" "$OUT/csb/material/bg_talk_thumb/$name.jpg" 88
done

echo "render.sh: pictures written to $OUT"
