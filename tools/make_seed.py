#!/usr/bin/env python3
"""Makes the pages, pictures and styles a new home folder starts with.

    python3 tools/make_seed.py [--cli build/bin/velmora-cli] [--thumbnails DIR]

From the sources kept as text in the repository:
  tools/seedpictures/*.svg            -> resources/seed/HTMLFiles/graphics/*.jpg|gif
  resources/seed-src/styles.json      -> resources/seed/Styles.data
  resources/seed-src/templates/*.json -> resources/seed/template/*.qmt
and lists everything it made in resources/seed-pages.qrc (prefix /seed;
the program copies :/seed/** into a new home folder).

Colours in styles.json are "#rrggbb"; the style file keeps Windows colour
values (red in the lowest byte). With --thumbnails DIR, DIR/NAME.png (as
the program renders the page NAME) becomes the template's thumbnail
NAME.qmt.bmp; without it, thumbnails already in resources/seed/template are
kept. The program renders them in the seed-page test:

    VELMORA_SEED_THUMBNAILS=/tmp/thumbs QT_QPA_PLATFORM=offscreen \
        build/tests/documents_ui_tst_seedpages
    python3 tools/make_seed.py --thumbnails /tmp/thumbs

(run the maker once without --thumbnails first when a template is new, and
rebuild, so that the test finds it).

Pictures are rendered with rsvg-convert and converted with ImageMagick's
convert (Debian packages librsvg2-bin and imagemagick); the results are
committed, so this is only run again when a source changes.
"""

import argparse
import glob
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SEED = os.path.join(ROOT, "resources", "seed")
SOURCES = os.path.join(ROOT, "resources", "seed-src")
PICTURES = os.path.join(ROOT, "tools", "seedpictures")
QRC = os.path.join(ROOT, "resources", "seed-pages.qrc")

# Pictures with soft shading become JPEG; drawings with a clear outline on
# no background become GIF with transparency.
GIF_PICTURES = {"crest", "globe"}


def run(args, **kwargs):
    subprocess.run(args, check=True, **kwargs)


def make_pictures():
    made = []
    out_dir = os.path.join(SEED, "HTMLFiles", "graphics")
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for svg in sorted(glob.glob(os.path.join(PICTURES, "*.svg"))):
            name = os.path.splitext(os.path.basename(svg))[0]
            png = os.path.join(tmp, name + ".png")
            run(["rsvg-convert", svg, "-o", png])
            if name in GIF_PICTURES:
                target = os.path.join(out_dir, name + ".gif")
                run(["convert", png, "-background", "none", "-colors", "64", target])
            else:
                target = os.path.join(out_dir, name + ".jpg")
                run(["convert", png, "-background", "white", "-flatten", "-strip",
                     "-quality", "88", target])
            made.append(target)
    return made


def windows_colour(text):
    """'#rrggbb' -> 0x00bbggrr as the style file keeps it."""
    value = text.lstrip("#")
    r, g, b = int(value[0:2], 16), int(value[2:4], 16), int(value[4:6], 16)
    return r | (g << 8) | (b << 16)


def make_styles(cli):
    with open(os.path.join(SOURCES, "styles.json"), encoding="utf-8") as f:
        styles = json.load(f)
    for style in styles:
        for key in ("BgColor", "TextColor", "LinkColor", "ActiveColor", "VisitedColor"):
            style[key] = windows_colour(style[key])
    target = os.path.join(SEED, "Styles.data")
    run([cli, "styles", target, "--write"], input=json.dumps(styles).encode("utf-8"))
    return [target], [s["Name"] for s in styles]


def make_templates(cli, thumbnails, style_names):
    made = []
    out_dir = os.path.join(SEED, "template")
    os.makedirs(out_dir, exist_ok=True)
    for source in sorted(glob.glob(os.path.join(SOURCES, "templates", "*.json"))):
        name = os.path.splitext(os.path.basename(source))[0]
        with open(source, encoding="utf-8") as f:
            style = json.load(f).get("Style", "")
        if style and style not in style_names:
            sys.exit(f"{source}: the style {style!r} is not in styles.json")
        target = os.path.join(out_dir, name + ".qmt")
        bmp = target + ".bmp"
        with open(source, "rb") as page:
            run([cli, "make", target], stdin=page)
        rendered = os.path.join(thumbnails, name + ".png") if thumbnails else None
        if rendered and os.path.exists(rendered):
            # The size the page list shows, as a Windows bitmap.
            run(["convert", rendered, "-resize", "196x229!", "-type", "TrueColor", "BMP3:" + bmp])
        made.append(target)
        if os.path.exists(bmp):
            made.append(bmp)
    return made


def write_qrc(files):
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '<qresource prefix="/seed">']
    for path in sorted(files):
        relative = os.path.relpath(path, SEED).replace(os.sep, "/")
        lines.append(f'  <file alias="{relative}">seed/{relative}</file>')
    lines += ['</qresource>', '</RCC>', '']
    with open(QRC, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--cli", default=os.path.join(ROOT, "build", "bin", "velmora-cli"))
    parser.add_argument("--thumbnails", help="folder of rendered pages NAME.png")
    options = parser.parse_args()
    files = make_pictures()
    styles, names = make_styles(options.cli)
    files += styles
    files += make_templates(options.cli, options.thumbnails, names)
    write_qrc(files)
    print(f"{len(files)} seed files; listed in {os.path.relpath(QRC, ROOT)}")


if __name__ == "__main__":
    main()
