#!/usr/bin/env bash
# Renders the wall page's app icons: icons/<name>.png.svg becomes <name>.png beside
# index.html, where the development server serves them ("/wall/<name>.png").
#
# Debian packages: librsvg2-bin (rsvg-convert), pngquant, optipng (as art/render.sh).
#
#   content/wall/render_icons.sh           render every icon
#   content/wall/render_icons.sh --check   exit 1 when a committed icon is not what its
#                                          source renders to
set -euo pipefail

WALL="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
for tool in rsvg-convert pngquant optipng; do
    command -v "$tool" >/dev/null || { echo "render_icons.sh: $tool is missing" >&2; exit 1; }
done
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
status=0
for svg in "$WALL"/icons/*.png.svg; do
    name="$(basename "$svg" .svg)"
    rsvg-convert --format=png -o "$TMP/raw.png" "$svg"
    pngquant --quality=70-95 --speed 1 --strip --force --output "$TMP/$name" -- "$TMP/raw.png"
    optipng -quiet -o2 -strip all "$TMP/$name"
    if [[ "${1:-}" == "--check" ]]; then
        cmp -s "$TMP/$name" "$WALL/$name" || { echo "render_icons.sh: $name is not up to date" >&2; status=1; }
    else
        cp "$TMP/$name" "$WALL/$name"
    fi
done
exit $status
