#!/usr/bin/env bash
# Screenshots of a page as a phone shows it, with the FitPhones preference
# on and off: a page with a large picture (2400 x 1600, as a camera makes
# it) and text, made by velmora-cli html (with and without --fit-phones),
# opened in headless Chromium 390 pixels wide with phone-style viewports
# (Chromium's --enable-viewport: a page without a viewport line is laid out
# 980 pixels wide and shrunk to the screen, as phones do).
# Writes phone-fit-on.png and phone-fit-off.png into OUT.
# Usage: scripts/phone-shots.sh [OUT [CLI]]
#        (default docs and build/bin/velmora-cli)
# Needs the Debian package chromium; says so and stops when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs}
cli=${2:-build/bin/velmora-cli}
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
    echo "phone-shots: chromium is missing (apt-get install chromium); no screenshots made" >&2
    exit 1
fi
[ -x "$cli" ] || { echo "phone-shots: no $cli (build velmora-cli first)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$work/HTMLFiles/graphics"

# A landscape photo's stand-in: sky, sun and hills, 2400 x 1600.
/usr/bin/python3 - "$work/HTMLFiles/graphics/garden.png" <<'PY'
import struct, sys, zlib
w, h = 2400, 1600
rows = []
for y in range(h):
    row = bytearray()
    for x0 in range(0, w, 4):
        x = x0 + 2
        horizon = 1000 + (abs((x % 1200) - 600) // 4)
        if (x - 1800) ** 2 + (y - 400) ** 2 < 180 ** 2:
            colour = (250, 210, 60)
        elif y < horizon:
            colour = (90 + y // 12, 150 + y // 16, 230)
        else:
            colour = (40 + (y - horizon) // 10, 140 - (y - horizon) // 12, 50)
        row += bytes(colour) * 4
    rows.append(b"\0" + bytes(row))
raw = zlib.compress(b"".join(rows), 6)
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", raw) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY

cat >"$work/page.json" <<'JSON'
{"PageTitle": "Our garden in June", "Style": "", "Blocks": [
 {"Kind": "Heading", "Size": "1 (Largest)", "Text": "Our garden in June"},
 {"Kind": "Paragraph", "Text": "The roses are out and the hills behind the garden are green. Here is the view from the back door this morning.", "NewLine": 1},
 {"Kind": "Image", "FileName": "graphics\\garden.png", "Width": "2400", "Height": "1600", "AltText": "The garden and the hills", "NewLine": 1},
 {"Kind": "Paragraph", "Text": "Come and see it for yourself: we are open every Saturday from ten until four.", "NewLine": 1}
]}
JSON

for fit in on off; do
    flag=()
    [ "$fit" = on ] && flag=(--fit-phones)
    # A settings file of its own, so that the user's preference plays no part.
    "$cli" html --json "$work/page.json" --no-logo --settings "$work/settings.ini" "${flag[@]}" \
        >"$work/HTMLFiles/page-$fit.html"
    "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars \
        --window-size=390,844 --screenshot="$out/phone-fit-$fit.png" \
        "file://$work/HTMLFiles/page-$fit.html" 2>/dev/null
    echo "phone-shots: $out/phone-fit-$fit.png"
done
