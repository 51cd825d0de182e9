#!/usr/bin/env bash
# Checks that the committed asset files are exactly what the art scripts make from their
# sources: re-runs every step into a temporary folder and compares byte for byte.
#
# Debian packages: python3, librsvg2-bin, imagemagick, pngquant, optipng, fonts-noto-cjk,
# sox, libsox-fmt-mp3, ffmpeg (the tools of gen_svg.py, render.sh, sounds.sh).
#
#   art/check.sh        exit status 0 when everything is up to date, 1 otherwise
#
# To bring the committed files up to date: python3 art/gen_svg.py && art/render.sh &&
# art/sounds.sh && python3 art/gen_layouts.py
set -euo pipefail

ART="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(dirname "$ART")"
RES="$ROOT/Resources"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
failures=0
fail() { echo "check.sh: $*" >&2; failures=$((failures + 1)); }

# 1. the SVG sources and the sheet list match their generator
python3 "$ART/gen_svg.py" "$TMP/art" >/dev/null
diff -r -q "$TMP/art/svg" "$ART/svg" >"$TMP/svg.diff" || fail "art/svg differs from art/gen_svg.py's output:
$(cat "$TMP/svg.diff")"
cmp -s "$TMP/art/sheets.txt" "$ART/sheets.txt" || fail "art/sheets.txt differs from art/gen_svg.py's output"

# 2. pictures, sheets, sounds and layouts
"$ART/render.sh" "$TMP/res" >/dev/null
"$ART/sounds.sh" "$TMP/res" >/dev/null
python3 "$ART/gen_layouts.py" "$TMP/res" >/dev/null
count=0
while IFS= read -r rel; do
    count=$((count + 1))
    if [[ ! -f "$RES/$rel" ]]; then
        fail "Resources/$rel is missing"
    elif ! cmp -s "$TMP/res/$rel" "$RES/$rel"; then
        fail "Resources/$rel is not what the scripts make from its source"
    fi
done < <(cd "$TMP/res" && find . -type f -printf '%P\n' | LC_ALL=C sort)

# 3. size limits of the sounds
while IFS= read -r f; do
    size=$(stat -c %s "$f")
    case "$f" in
        */bgm/*) limit=512000 ;;
        *) limit=51200 ;;
    esac
    [[ $size -lt $limit ]] || fail "${f#"$ROOT"/} is $size bytes (limit $limit)"
done < <(find "$RES/material/sound" -type f | LC_ALL=C sort)

# 4. every layout file is a layout document
while IFS= read -r f; do
    python3 - "$f" <<'EOF' || fail "${f#"$ROOT"/} is not a layout document"
import json, sys
with open(sys.argv[1], encoding="utf-8") as fh:
    doc = json.load(fh)
ok = doc.get("format") == "moravi-layout" and doc.get("version") == 1 and isinstance(doc.get("root"), dict)
sys.exit(0 if ok else 1)
EOF
done < <(find "$RES" -name '*.csb' | LC_ALL=C sort)

if [[ $failures -gt 0 ]]; then
    echo "check.sh: $failures problem(s); to refresh: python3 art/gen_svg.py && art/render.sh && art/sounds.sh && python3 art/gen_layouts.py" >&2
    exit 1
fi
echo "check.sh: $count generated files are up to date"
