#!/usr/bin/env python3
"""Writes the pictures a new home folder starts with, for the pages to use.

    python3 tools/make_seed_art.py

resources/seed/HTMLFiles/graphics/button.gif   88 x 31, "Made with Quomar Velmora"
resources/seed/HTMLFiles/backgrnd/*.jpg|gif    128 x 128 seamless background tiles

Each is drawn as SVG (kept in tools/seedart/), rendered with rsvg-convert
and converted with ImageMagick's convert (Debian packages librsvg2-bin and
imagemagick; needed only to run this again: the results are committed).
Every tile repeats without a seam: shapes that cross an edge are drawn again
on the other side, and noise uses stitched tiles. resources/seed.qrc lists
every file under resources/seed.
"""

import math
import os
import random
import subprocess

import make_art as art

ROOT = art.ROOT
SEED = os.path.join(ROOT, "resources", "seed")
SOURCES = os.path.join(ROOT, "tools", "seedart")
CONVERT = "/usr/bin/convert"
T = 128  # tile size


def svg_doc(w, h, body, defs=""):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<defs>%s</defs>\n%s\n</svg>\n' % (w, h, w, h, defs, body))


def wrapped(element_at):
    """The element drawn at its place and again one tile over in every direction."""
    return "".join(element_at(dx, dy) for dx in (-T, 0, T) for dy in (-T, 0, T))


def noise_defs(fid, freq, octaves, seed, matrix):
    return ('<filter id="%s" x="0" y="0" width="%d" height="%d" filterUnits="userSpaceOnUse">'
            '<feTurbulence type="fractalNoise" baseFrequency="%s" numOctaves="%d" seed="%d" stitchTiles="stitch"/>'
            '<feColorMatrix type="matrix" values="%s"/></filter>' % (fid, T, T, freq, octaves, seed, matrix))


def paper():
    # warm paper with a faint grain
    defs = noise_defs("grain", 0.9, 2, 7, "0 0 0 0 0.55  0 0 0 0 0.45  0 0 0 0 0.3  0 0 0 -0.9 0.55")
    body = '<rect width="128" height="128" fill="#FBF6EA"/><rect width="128" height="128" filter="url(#grain)"/>'
    return svg_doc(T, T, body, defs)


def periodic_noise(rng, terms=14):
    """Smooth noise that repeats every tile: sines of whole-number frequencies."""
    waves = [(rng.randint(1, 4), rng.randint(-4, 4), rng.uniform(0, 2 * math.pi), rng.uniform(0.3, 1.0))
             for _ in range(terms)]
    def value(x, y):
        return sum(a * math.sin(2 * math.pi * (fx * x + fy * y) / T + ph) for fx, fy, ph, a in waves) / terms
    return value


def marble():
    # cool grey marble: veins bent by periodic noise, written as pixels
    rng = random.Random(3)
    bend = periodic_noise(rng)
    rows = []
    for y in range(T):
        row = []
        for x in range(T):
            v = math.sin(2 * math.pi * (x + 0.5 * y) / 64.0 + 3.2 * bend(x, y))
            vein = (1 - abs(v)) ** 4          # thin dark lines where v crosses zero
            shade = 0.5 + 0.5 * bend(y, x)
            r = 242 - 40 * vein - 8 * shade
            g = 243 - 36 * vein - 8 * shade
            b = 247 - 24 * vein - 6 * shade
            row.append((int(r), int(g), int(b)))
        rows.append(row)
    return rows


def waves():
    # soft blue waves; every curve has a whole number of periods per tile
    parts = ['<rect width="128" height="128" fill="#EAF4FC"/>']
    for row in range(8):
        y0 = row * 16 + 8
        d = []
        for i in range(129):
            x = i
            y = y0 + 3.2 * math.sin(2 * math.pi * (x / 64.0) + row * math.pi / 2)
            d.append(("M" if i == 0 else "L") + "%.2f,%.2f" % (x, y))
        color = "#BFDDF5" if row % 2 else "#D3E8F8"
        parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="3" stroke-linecap="butt"/>' % (" ".join(d), color))
    return svg_doc(T, T, "".join(parts))


def stars():
    # night sky with small stars, for dark styles
    rng = random.Random(5)
    parts = ['<rect width="128" height="128" fill="#16264A"/>']
    for _ in range(26):
        x, y = rng.uniform(0, T), rng.uniform(0, T)
        r = rng.choice([0.6, 0.8, 0.8, 1.1])
        parts.append(wrapped(lambda dx, dy, x=x, y=y, r=r: '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#FFFFFF" opacity="0.85"/>'
                             % (x + dx, y + dy, r)))
    for x, y in ((30, 40), (96, 100), (100, 22)):
        star = lambda dx, dy, x=x, y=y: ('<path d="M%.1f,%.1f l1.4,3.6 3.6,1.4 -3.6,1.4 -1.4,3.6 -1.4,-3.6 -3.6,-1.4 3.6,-1.4z" '
                                         'fill="#FFE98F"/>' % (x + dx, y + dy - 5))
        parts.append(wrapped(star))
    return svg_doc(T, T, "".join(parts))


def leaves():
    # pale green with scattered leaves
    rng = random.Random(9)
    greens = ["#B9E0C4", "#A8D8B6", "#C8E8D0"]
    parts = ['<rect width="128" height="128" fill="#F1FAF3"/>']
    for k in range(9):
        x, y = rng.uniform(0, T), rng.uniform(0, T)
        a = rng.uniform(0, 360)
        c = greens[k % 3]

        def leaf(dx, dy, x=x, y=y, a=a, c=c):
            return ('<g transform="translate(%.1f %.1f) rotate(%.0f)">'
                    '<path d="M-11,0 C-6,-7 6,-7 11,0 C6,7 -6,7 -11,0Z" fill="%s"/>'
                    '<path d="M-10,0 H9" stroke="#8CC79E" stroke-width="0.9"/></g>' % (x + dx, y + dy, a, c))
        parts.append(wrapped(leaf))
    return svg_doc(T, T, "".join(parts))


def sky():
    # light sky with soft clouds
    rng = random.Random(13)
    parts = ['<rect width="128" height="128" fill="#DCEEFC"/>']
    for k in range(4):
        x, y = rng.uniform(0, T), k * 32 + rng.uniform(4, 20)
        s = rng.uniform(0.8, 1.2)

        def cloud(dx, dy, x=x, y=y, s=s):
            return ('<g transform="translate(%.1f %.1f) scale(%.2f)" fill="#FFFFFF" opacity="0.9">'
                    '<ellipse cx="0" cy="0" rx="16" ry="6.5"/><circle cx="-6" cy="-3" r="6.5"/>'
                    '<circle cx="4" cy="-5" r="8"/></g>' % (x + dx, y + dy, s))
        parts.append(wrapped(cloud))
    return svg_doc(T, T, "".join(parts))


def button():
    # "Made with Quomar Velmora": the little badge a page may link
    parts = ['<rect width="88" height="31" fill="#1C5FA8"/>',
             '<rect x="0.5" y="0.5" width="87" height="30" fill="url(#b)" stroke="#23395B" stroke-width="1"/>']
    colors = [k[2][0] for k in art.KINDS]
    for i, c in enumerate(colors):
        parts.append('<rect x="%.2f" y="26" width="%.2f" height="3" fill="%s"/>' % (2 + i * 14, 14, c))
    parts.append('<text x="44" y="11.5" font-family="%s" font-size="8.5" fill="#FFFFFF" text-anchor="middle">Made with</text>'
                 % art.FONT)
    parts.append('<text x="44" y="22.5" font-family="%s" font-size="10" font-weight="bold" fill="#FFFFFF" '
                 'text-anchor="middle">Quomar Velmora</text>' % art.FONT)
    defs = '<linearGradient id="b" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#4FA3EC"/>' \
           '<stop offset="1" stop-color="#1C5FA8"/></linearGradient>'
    return svg_doc(88, 31, "".join(parts), defs)


def render(source_name, svg_text, target, extra=()):
    os.makedirs(SOURCES, exist_ok=True)
    source = os.path.join(SOURCES, source_name + ".svg")
    with open(source, "w", encoding="utf-8") as fh:
        fh.write(svg_text)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    png = target + ".tmp.png"
    subprocess.run(["rsvg-convert", "-o", png, source], check=True)
    subprocess.run([CONVERT, png, "-strip", *extra, target], check=True)
    os.remove(png)


def write_pixels(rows, target, extra=()):
    ppm = target + ".tmp.ppm"
    with open(ppm, "wb") as fh:
        fh.write(b"P6 %d %d 255\n" % (len(rows[0]), len(rows)))
        fh.write(bytes(c for row in rows for px in row for c in px))
    subprocess.run([CONVERT, ppm, "-strip", *extra, target], check=True)
    os.remove(ppm)


def write_qrc():
    files = []
    for folder, _, names in os.walk(SEED):
        for n in names:
            files.append(os.path.relpath(os.path.join(folder, n), SEED).replace(os.sep, "/"))
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '<qresource prefix="/seed">']
    lines += ['  <file alias="%s">seed/%s</file>' % (f, f) for f in sorted(files)]
    lines += ['</qresource>', '</RCC>', '']
    with open(os.path.join(ROOT, "resources", "seed.qrc"), "w", encoding="utf-8") as fh:
        fh.write("\n".join(lines))


def main():
    graphics = os.path.join(SEED, "HTMLFiles", "graphics")
    backgrounds = os.path.join(SEED, "HTMLFiles", "backgrnd")
    render("button", button(), os.path.join(graphics, "button.gif"), ["-colors", "128"])
    jpeg = ["-quality", "88", "-sampling-factor", "4:2:0"]
    render("paper", paper(), os.path.join(backgrounds, "paper.jpg"), jpeg)
    write_pixels(marble(), os.path.join(backgrounds, "marble.jpg"), jpeg)
    render("waves", waves(), os.path.join(backgrounds, "waves.jpg"), jpeg)
    render("leaves", leaves(), os.path.join(backgrounds, "leaves.jpg"), jpeg)
    render("sky", sky(), os.path.join(backgrounds, "sky.jpg"), jpeg)
    render("stars", stars(), os.path.join(backgrounds, "stars.gif"), ["-colors", "32"])
    write_qrc()
    print("seed pictures written")


if __name__ == "__main__":
    main()
