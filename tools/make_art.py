#!/usr/bin/env python3
"""Writes the program's pictures and cursors as SVG sources.

    python3 tools/make_art.py

Every picture comes from the drawing functions below, which share one
palette, one type face and one way of drawing (flat shapes, a navy outline,
soft top-lit gradients, round corners), so the whole set stays coherent.
The SVGs are committed; run this again after changing a drawing. Qt renders
them (SVG Tiny: no clip paths, masks or filters, so none are used), each at
its own width and height.
"""

import hashlib
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ART = os.path.join(ROOT, "resources", "art")
CURSORS = os.path.join(ROOT, "resources", "cursors")
SEEDART = os.path.join(ROOT, "tools", "seedart")

FONT = "Liberation Sans, Arial, sans-serif"

# ---- palette -------------------------------------------------------------
INK = "#23395B"          # outlines and text
INK_SOFT = "#3E4B5F"      # reads 4.5:1 on the silver window and the light art
WHITE = "#FFFFFF"
PAPER = "#F6F9FC"
GREY_P = "#EEF2F7"
GREY_L = "#D3DCE6"
GREY = "#9AA8B8"
GREY_D = "#66768A"
SKY_TOP = "#CFE6FB"
SKY_LOW = "#F2F8FE"
YELLOW = "#FFD23F"
YELLOW_L = "#FFE98F"
NIGHT = "#16264A"
NIGHT_LOW = "#2B3F6E"

# base, dark, light, pale
BLUE = ("#2E86DE", "#1C5FA8", "#A9D3F7", "#E8F3FD")
GREEN = ("#3BAA6E", "#23804F", "#B3E3C6", "#EAF7EF")
PURPLE = ("#8A63D2", "#6441A8", "#D3C4F2", "#F3EEFC")
ORANGE = ("#F39C2C", "#C46F0B", "#FBD7A5", "#FEF3E4")
RED = ("#E0534A", "#B2352D", "#F5BDB8", "#FDEDEC")
TEAL = ("#1DA3A0", "#127775", "#A7E1DF", "#E7F7F6")

# the mascot
# Words on the art read at 4.5:1 against what is under them (the web's
# contrast rule for text); these find the shade of a colour that does.
def luminance(hex_colour):
    def channel(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def darkened(hex_colour, against, ratio=4.8):
    """The colour, darkened only as far as it must be to read `ratio` against
    (or carry a word of colour `against` at that ratio)."""
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    factor = 1.0
    colour = hex_colour
    while contrast(colour, against) < ratio and factor > 0:
        factor -= 0.02
        colour = "#%02X%02X%02X" % (round(r * factor), round(g * factor), round(b * factor))
    return colour


SILVER = "#C0C0C0"       # the windows' background, under the footer's pictures

DOG = "#E3A968"
DOG_DARK = "#C98845"
DOG_CREAM = "#FBEBD3"
DOG_EAR = "#8E5A2E"
TONGUE = "#F08A8A"

# Web Block kinds: resource stem, caption, colours, icon
KINDS = [
    ("Para", "Paragraph", BLUE, "para"),
    ("Link", "Link", GREEN, "link"),
    ("Image", "Image", PURPLE, "image"),
    ("Heading", "Heading", ORANGE, "heading"),
    ("Email", "E-mail", RED, "email"),
    ("Line", "Line", TEAL, "line"),
]

# ---- text widths (Arial metrics, which Liberation Sans shares) -----------
_REG = dict(zip(" !'(),-./:?", [278, 278, 191, 333, 333, 278, 333, 278, 278, 278, 556]))
_REG.update(dict(zip("ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                     [667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667,
                      778, 722, 667, 611, 722, 667, 944, 667, 667, 611])))
_REG.update(dict(zip("abcdefghijklmnopqrstuvwxyz",
                     [556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556, 556,
                      556, 333, 500, 278, 556, 500, 722, 500, 500, 500])))
_BOLD = dict(zip(" !'(),-./:?", [278, 333, 238, 333, 333, 278, 333, 278, 278, 333, 611]))
_BOLD.update(dict(zip("ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                      [722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778, 667,
                       778, 722, 667, 611, 722, 667, 944, 667, 667, 611])))
_BOLD.update(dict(zip("abcdefghijklmnopqrstuvwxyz",
                      [556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611, 611,
                       611, 389, 556, 333, 611, 556, 778, 556, 556, 500])))


def text_width(text, size, bold=False):
    table = _BOLD if bold else _REG
    return sum(table.get(ch, 556) for ch in text) * size / 1000.0


# ---- SVG document --------------------------------------------------------
def f(v):
    """A number as short SVG text."""
    if isinstance(v, str):
        return v
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Svg:
    def __init__(self, width, height, view=None):
        self.width, self.height = width, height
        self.view = view or (0, 0, width, height)
        self.defs = []
        self.ids = set()
        self.body = []

    def add(self, element):
        self.body.append(element)

    def gradient(self, stops, x1=0, y1=0, x2=0, y2=1, radial=False):
        """A gradient over the shape's box; returns its url()."""
        key = ("r" if radial else "l") + "_".join(c.replace("#", "") + f(o) for c, o in stops) \
            + "_".join(f(v) for v in (x1, y1, x2, y2))
        gid = "g" + hashlib.md5(key.encode()).hexdigest()[:8]
        if gid not in self.ids:
            self.ids.add(gid)
            stop_text = "".join(
                '<stop offset="%s" stop-color="%s"%s/>' % (f(o), c[:7], ' stop-opacity="%s"' % f(int(c[7:], 16) / 255) if len(c) > 7 else "")
                for c, o in stops)
            if radial:
                self.defs.append('<radialGradient id="%s" cx="0.5" cy="0.5" r="0.5">%s</radialGradient>' % (gid, stop_text))
            else:
                self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                                 % (gid, f(x1), f(y1), f(x2), f(y2), stop_text))
        return "url(#%s)" % gid

    def vgrad(self, top, bottom):
        return self.gradient([(top, 0), (bottom, 1)])

    def text(self):
        vx, vy, vw, vh = self.view
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                'version="1.2" baseProfile="tiny" width="%d" height="%d" viewBox="%s %s %s %s">\n'
                '<defs>%s</defs>\n%s\n</svg>\n'
                % (self.width, self.height, f(vx), f(vy), f(vw), f(vh), "".join(self.defs), "\n".join(self.body)))


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append('%s="%s"' % (k.rstrip("_").replace("_", "-"), f(v)))
    return " ".join(out)


def rect(x, y, w, h, rx=0, **kw):
    return "<rect %s/>" % attrs(x=x, y=y, width=w, height=h, rx=rx or None, **kw)


def circle(cx, cy, r, **kw):
    return "<circle %s/>" % attrs(cx=cx, cy=cy, r=r, **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return "<ellipse %s/>" % attrs(cx=cx, cy=cy, rx=rx, ry=ry, **kw)


def path(d, **kw):
    return '<path d="%s" %s/>' % (d, attrs(**kw))


def line(x1, y1, x2, y2, **kw):
    return "<line %s/>" % attrs(x1=x1, y1=y1, x2=x2, y2=y2, **kw)


def polygon(points, **kw):
    return '<polygon points="%s" %s/>' % (" ".join("%s,%s" % (f(x), f(y)) for x, y in points), attrs(**kw))


def label(x, y, s, size, color=INK, bold=False, anchor="start", italic=False, opacity=None):
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    return '<text %s>%s</text>' % (attrs(x=x, y=y, font_family=FONT, font_size=size,
                                          font_weight="bold" if bold else None,
                                          font_style="italic" if italic else None,
                                          fill=color, text_anchor=anchor if anchor != "start" else None,
                                          fill_opacity=opacity), s)


def group(content, transform=None, opacity=None):
    return "<g %s>%s</g>" % (attrs(transform=transform, opacity=opacity), "".join(content) if isinstance(content, list) else content)


# ---- shared pieces -------------------------------------------------------
def icon(kind, x, y, size, color, weight=1.0):
    """The symbol of a block kind, drawn in a size x size box."""
    sw = 1.7 * weight
    k = dict(stroke=color, stroke_width=sw, fill="none", stroke_linecap="round", stroke_linejoin="round")
    parts = []
    if kind == "para":
        parts.append(path("M2,3.5H14M2,7H14M2,10.5H14M2,14H9.5", **k))
    elif kind == "link":
        parts.append(group([rect(0.8, 5.6, 8.4, 4.8, 2.4, **k), rect(6.8, 5.6, 8.4, 4.8, 2.4, **k)],
                           transform="rotate(-40 8 8)"))
    elif kind == "image":
        parts.append(rect(1.2, 2.4, 13.6, 11.2, 1.8, **k))
        parts.append(circle(5.2, 6.2, 1.5, fill=color))
        parts.append(path("M2.4,12.6L6.4,8.6L9,11L11,9.2L13.6,12.6Z", fill=color))
    elif kind == "heading":
        parts.append(path("M3.5,2.5V13.5M12.5,2.5V13.5M3.5,8H12.5", **dict(k, stroke_width=2.5 * weight)))
    elif kind == "email":
        parts.append(rect(1.2, 3.4, 13.6, 9.6, 1.8, **k))
        parts.append(path("M1.8,4.4L8,9.2L14.2,4.4", **k))
    elif kind == "line":
        parts.append(path("M1.5,8H14.5", **dict(k, stroke_width=3.2 * weight)))
        parts.append(path("M3,3.5H13M3,12.5H13", **dict(k, stroke_width=1.1 * weight, stroke_opacity=0.55)))
    s = size / 16.0
    return group(parts, transform="translate(%s %s) scale(%s)" % (f(x), f(y), f(s)))


def dog_head_parts():
    """The mascot's head with its collar, in the dog's own 64 x 59 box."""
    o = dict(stroke=INK, stroke_width=1.6, stroke_linejoin="round", stroke_linecap="round")
    head = []
    head.append(path("M41,33C40,28 41,24 44,22L49,30Z", fill=DOG, **o))
    head.append(circle(48, 21, 11.2, fill=DOG, **o))
    head.append(ellipse(56.2, 25.6, 6.6, 5.2, fill=DOG_CREAM, **o))
    head.append(path("M55.5,29.6Q57.5,34 60,30.4", fill=TONGUE, **dict(o, stroke_width=1.2)))
    head.append(ellipse(61.2, 23.4, 2.5, 2.1, fill=INK))
    head.append(circle(50.5, 18.2, 2.0, fill=INK))
    head.append(circle(51.2, 17.5, 0.7, fill=WHITE))
    head.append(path("M47.5,14.2Q50,12.6 52.6,14", fill="none", **dict(o, stroke_width=1.2)))
    head.append(path("M43.2,11.6C37,12.4 34.6,20.6 37,28.6C40.6,30 43,25.4 44,20Z", fill=DOG_EAR, **o))
    # collar with its tag
    head.append(path("M39.6,28.2Q45,33.6 52,31.2", fill="none", stroke=INK, stroke_width=5, stroke_linecap="round"))
    head.append(path("M39.6,28.2Q45,33.6 52,31.2", fill="none", stroke=RED[0], stroke_width=2.8, stroke_linecap="round"))
    head.append(circle(46, 34.4, 2.4, fill=YELLOW, **dict(o, stroke_width=1.1)))
    return head


def dog(x, y, scale=1.0, facing="right", pose="walk"):
    """The mascot, a friendly dog, in a 64 x 59 box (before scaling)."""
    o = dict(stroke=INK, stroke_width=1.6, stroke_linejoin="round", stroke_linecap="round")
    p = []

    def leg(x1, y1, x2, y2, color):
        p.append(line(x1, y1, x2, y2, stroke=INK, stroke_width=7.6, stroke_linecap="round"))
        p.append(line(x1, y1, x2, y2, stroke=color, stroke_width=4.4, stroke_linecap="round"))

    if pose == "sit":
        # far legs, tail, body, near legs
        p.append(path("M14,42C7,40 4,31 6,24C8,23 10,24 10,26C10,32 13,36 18,38Z", fill=DOG, **o))
        leg(41, 36, 43, 54, DOG_DARK)
        p.append(path("M20,52C14,52 14,40 20,34C26,28 38,26 44,32C48,36 48,46 46,52Z", fill=DOG, **o))
        p.append(ellipse(40, 44, 5, 7, fill=DOG_CREAM))
        leg(35, 38, 36, 54, DOG)
        p.append(ellipse(24, 50, 9, 5, fill=DOG, **o))
        p.append(ellipse(36.5, 55, 4.5, 2.4, fill=DOG_CREAM, **o))
        p.append(ellipse(43.5, 55, 4.5, 2.4, fill=DOG_CREAM, **o))
        hx, hy = 0, -4
    else:
        p.append(path("M16,33C9,30 5,22 7,14C9,12.6 11.4,13.6 11.2,16C11,22 14,27 19.5,29Z", fill=DOG, **o))
        # a trot: each far leg swings the other way from its near twin
        leg(19, 40, 23, 54, DOG_DARK)
        leg(43, 40, 39, 54, DOG_DARK)
        p.append(ellipse(31, 36, 18.5, 10.5, fill=DOG, **o))
        p.append(path("M24,44C29,46.5 37,46.5 41,43.5C38,42 28,42 24,44Z", fill=DOG_CREAM))
        leg(24, 42, 16, 55, DOG)
        leg(39, 42, 47, 55, DOG)
        for px, py in ((23.5, 54.6), (39.5, 54.6)):
            p.append(ellipse(px, py, 3.4, 2.0, fill=DOG_CREAM, **dict(o, stroke_width=1.2)))
        for px in (16.5, 47.5):
            p.append(ellipse(px, 55.6, 3.6, 2.1, fill=DOG_CREAM, **dict(o, stroke_width=1.2)))
        hx, hy = 0, 0
    head = dog_head_parts()
    p.append(group(head, transform="translate(%s %s)" % (hx, hy)) if (hx or hy) else "".join(head))

    t = "translate(%s %s)" % (f(x), f(y))
    if facing == "left":
        t += " translate(%s 0) scale(-1 1)" % f(64 * scale)
        t += " scale(%s)" % f(scale) if scale != 1 else ""
    elif scale != 1:
        t += " scale(%s)" % f(scale)
    return group(p, transform=t)


def cloud(cx, cy, s=1.0, opacity=0.9):
    return group([ellipse(0, 0, 16, 6.5, fill=WHITE), circle(-6, -3, 6.5, fill=WHITE), circle(4, -5, 8, fill=WHITE)],
                 transform="translate(%s %s) scale(%s)" % (f(cx), f(cy), f(s)), opacity=opacity)


def page_card(svg, x, y, w, h, fold=None, accent=BLUE, lines=True, picture=True):
    """A web page: white sheet with a folded corner, a heading bar and text lines."""
    fold = fold if fold is not None else min(w, h) * 0.26
    p = []
    p.append(path("M%s,%s H%s L%s,%s V%s H%s Z" % (f(x), f(y), f(x + w - fold), f(x + w), f(y + fold), f(y + h), f(x)),
                  fill=svg.vgrad(WHITE, GREY_P), stroke=INK, stroke_width=max(1.2, w / 40), stroke_linejoin="round"))
    p.append(path("M%s,%s V%s H%s Z" % (f(x + w - fold), f(y), f(y + fold), f(x + w)), fill=GREY_L, stroke=INK,
                  stroke_width=max(1.0, w / 50), stroke_linejoin="round"))
    m = w * 0.14
    if lines:
        p.append(rect(x + m, y + h * 0.16, w * 0.46, h * 0.1, h * 0.04, fill=accent[0]))
        top = y + h * 0.34
        if picture:
            pw, ph = w * 0.34, h * 0.26
            p.append(rect(x + m, top, pw, ph, h * 0.03, fill=accent[2]))
            p.append(path("M%s,%s L%s,%s L%s,%s Z" % (f(x + m + pw * 0.1), f(top + ph * 0.9), f(x + m + pw * 0.45),
                                                       f(top + ph * 0.35), f(x + m + pw * 0.85), f(top + ph * 0.9)),
                          fill=accent[0]))
            for i in range(3):
                ly = top + ph * (0.2 + i * 0.32)
                p.append(rect(x + m + pw + w * 0.06, ly, w - 2 * m - pw - w * 0.06, h * 0.045, h * 0.02, fill=GREY))
            top += ph + h * 0.08
        for i in range(3):
            ly = top + i * h * 0.1
            if ly > y + h * 0.88:
                break
            p.append(rect(x + m, ly, (w - 2 * m) * (0.7 if i == 2 else 1), h * 0.045, h * 0.02, fill=GREY))
    return "".join(p)


def soft_shadow(x, y, w, h, rx, opacity=0.16):
    return rect(x + 1.5, y + 2.5, w, h, rx, fill=INK, fill_opacity=opacity)


def round_button(svg, w, h, color, pressed=False, disabled=False):
    """The round picture button of the bottom bar: raised, or pressed in."""
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 3
    p = []
    if disabled:
        p.append(circle(cx, cy, r, fill=svg.vgrad(WHITE, GREY_P), stroke=GREY, stroke_width=1.4))
    elif not pressed:
        p.append(circle(cx + 0.6, cy + 1.6, r, fill=INK, fill_opacity=0.25))
        p.append(circle(cx, cy, r, fill=svg.vgrad(color[0], color[1]), stroke=INK, stroke_width=1.6))
        p.append(ellipse(cx, cy - r * 0.5, r * 0.62, r * 0.3, fill=WHITE, fill_opacity=0.28))
    else:
        p.append(circle(cx, cy + 1, r, fill=svg.vgrad(color[1], color[0]), stroke=INK, stroke_width=1.6))
        p.append(path("M%s,%s A%s,%s 0 0 1 %s,%s" % (f(cx - r + 2.5), f(cy + 1), f(r - 2.5), f(r - 2.5), f(cx + r - 2.5),
                                                   f(cy + 1)), fill="none", stroke=INK, stroke_width=2,
                      stroke_opacity=0.35))
    return "".join(p), (0, 1 if pressed else 0)


# ---- the toolbar and its pills ---------------------------------------------
# A release on the toolbar chooses a stage by its x: 0-139 choose, 140-279
# build, 280-419 preview, 420-480 send (x div 140, nothing past 480). Each
# stage's name and number badge are drawn wholly inside that stage's zone,
# so what the user reads is what the click does.
STAGES = ["choose a page", "build the page", "preview", ("send to", "the web")]
PRO_SEND = ("send to", "Quomar Pro")
ZONES = [(0, 139), (140, 279), (280, 419), (420, 480)]   # first and last x of each
DOG_REST = [24, 156, 284, 408, 532]         # the mascot's resting places (its walk)
PILLS = [(0, 146), (103, 170), (230, 170), (354, 170), (481, 140)]
SENT_CENTRE = 556                           # "sent!" lies past the last clickable x
GROUND = 69
ZONE_MARGIN = 5                             # the least room between a name and its zone's edge


def second_line_size(text):
    """A two-line name's second line: smaller when it is long."""
    return 10 if text_width(text, 10, True) <= 52 else 9


def chip_width(title):
    """The width of a stage name with its badge."""
    if isinstance(title, tuple):
        first, second = title
        # Narrow padding: the lit pill's outline and shadow must stay inside
        # the send zone at every interface size, where they are drawn finer.
        return max(14 + 3 + text_width(first, 10, True), text_width(second, second_line_size(second), True)) + 4
    return text_width(title, 12.5, True) + 16 + 17


def chip_centre(stage, title):
    """Under the mascot's resting place where the zone allows it; else as
    near as the zone allows."""
    first, last = ZONES[stage]
    half = chip_width(title) / 2
    low, high = first + ZONE_MARGIN + half, last + 1 - ZONE_MARGIN - half
    if low > high:   # a narrow zone: the name in its middle
        return (first + last + 1) / 2
    return min(max(DOG_REST[stage] + 32, low), high)


def chip(svg, cx, title, number, lit, pro=False):
    """A stage name with its step number, plain or lit as the current stage.
    A two-line name (a pair) stacks the badge and first line over the
    second, to fit the narrow send zone."""
    w = chip_width(title)
    badge_fill = PURPLE[1] if pro else BLUE[1]
    p = []
    if isinstance(title, tuple):
        h, y, r, badge = 24, 70.5, 7, 14
    else:
        h, y, r, badge = 20, 73.5, 10, 16
    x = cx - w / 2
    if lit:
        p.append(rect(x + 0.8, y + 1.8, w, h, r, fill=INK, fill_opacity=0.22))
        p.append(rect(x, y, w, h, r, fill=svg.vgrad("#FFE47E", "#FFC43A"), stroke="#B7790C", stroke_width=1.5))
        badge_fill = INK
    else:
        p.append(rect(x, y, w, h, r, fill=WHITE, stroke=GREY_L, stroke_width=1.3))
    if isinstance(title, tuple):
        first, second = title
        line_w = badge + 3 + text_width(first, 10, True)
        bx = cx - line_w / 2
        by = y + 2 + badge / 2
        p.append(circle(bx + badge / 2, by, badge / 2, fill=badge_fill))
        p.append(label(bx + badge / 2, by + 3.4, str(number), 9.5, WHITE, True, "middle"))
        p.append(label(bx + badge + 3, by + 3.6, first, 10, INK, True))
        p.append(label(cx, y + h - 3.2, second, second_line_size(second), INK, True, "middle"))
    else:
        p.append(circle(x + 4 + badge / 2, y + h / 2, badge / 2, fill=badge_fill))
        if number is not None:
            p.append(label(x + 4 + badge / 2, y + h / 2 + 3.7, str(number), 10.5, WHITE, True, "middle"))
        else:  # the finish: a tick
            p.append(path("M%s,%s l3,3 l5.5,-6" % (f(x + 4 + badge / 2 - 4.2), f(y + h / 2)), fill="none",
                          stroke=WHITE, stroke_width=2, stroke_linecap="round", stroke_linejoin="round"))
        p.append(label(x + badge + 10, y + h / 2 + 4.4, title, 12.5, INK, True))
    return p


def toolbar(svg, pro=False, current=None):
    """The toolbar; with `current`, lit for that stage (a pill is a window
    onto this drawing). The mascot is drawn only while it walks."""
    svg.add(rect(0, 0, 620, 96, 10, fill=svg.vgrad(SKY_TOP, SKY_LOW)))
    for cx, cy, s in ((112, 24, 1.0), (250, 15, 0.8), (372, 30, 0.9), (505, 17, 1.1), (596, 34, 0.7)):
        svg.add(cloud(cx, cy, s, 0.85))
    # faint hills on the horizon
    svg.add(path("M0,60 C60,48 120,50 180,58 C250,66 300,50 370,52 C450,54 500,62 620,52 V70 H0 Z",
                 fill=GREEN[2], fill_opacity=0.55))
    # the ground the stage names stand on
    svg.add(path("M0,%d H620 V86 A10,10 0 0 1 610,96 H10 A10,10 0 0 1 0,86 Z" % GROUND, fill=svg.vgrad(WHITE, "#E9F0F7")))
    svg.add(rect(0, GROUND - 3, 620, 4, 0, fill="#7CC796"))
    svg.add(line(0, GROUND + 1, 620, GROUND + 1, stroke="#4E9E6C", stroke_width=1))
    # the finish flag at the far end
    svg.add(line(606, 38, 606, GROUND - 1, stroke=INK, stroke_width=2, stroke_linecap="round"))
    for i in range(3):
        for j in range(2):
            svg.add(rect(607 + i * 4, 39 + j * 4, 4, 4, 0, fill=INK if (i + j) % 2 == 0 else WHITE))
    svg.add(rect(607, 39, 12, 8, 0, fill="none", stroke=INK, stroke_width=0.8))
    titles = list(STAGES)
    if pro:
        titles[3] = PRO_SEND
    if current is not None:
        # a warm light over the current stage, kept inside its zone
        if current < 4:
            first, last = ZONES[current]
            cx = chip_centre(current, titles[current])
            rx = min(cx - first, last + 1 - cx) - 1
        else:
            cx, rx = SENT_CENTRE, 50
        svg.add(ellipse(cx, 58, rx, 30, fill=svg.gradient([("#FFF3B0", 0), ("#FFF3B000", 1)], radial=True)))
    # Each name is a group "stageN", so that its ink can be found in the
    # rendered picture (the zone test, the art sheet).
    for i, title in enumerate(titles):
        svg.add('<g id="stage%d">%s</g>' % (i, "".join(chip(svg, chip_centre(i, title), title, i + 1,
                                                            current == i, pro and i == 3))))
    if current == 4:
        svg.add('<g id="stage4">%s</g>' % "".join(chip(svg, SENT_CENTRE, "sent!", None, True)))
    # a thin frame holds it together
    svg.add(rect(0.5, 0.5, 619, 95, 10, fill="none", stroke=INK, stroke_width=1, stroke_opacity=0.35))


# ---- the picture set -------------------------------------------------------
PICTURES = {}   # name -> Svg


def picture(name, w, h, view=None):
    s = Svg(w, h, view)
    PICTURES[name] = s
    return s


def make_toolbars():
    for pro in (False, True):
        prefix = "QM4" if pro else ""
        toolbar(picture(prefix + "Toolbar", 620, 96), pro)
        for stage, (left, width) in enumerate(PILLS):
            if pro and stage < 2:
                continue  # stages 1 and 2 share the plain pills
            s = picture("%sToolbutt%d" % (prefix, stage + 1), width, 96, (left, 0, width, 96))
            toolbar(s, pro, stage)


def make_bricks():
    for stem, caption, c, ic in KINDS:
        for lit in (False, True):
            s = picture(stem + ("_H" if lit else ""), 95, 22)
            if lit:
                # selected: the block's own colour, strong, with a yellow ring
                s.add(rect(0.75, 0.75, 93.5, 20.5, 5, fill=s.vgrad(darkened(c[0], WHITE), darkened(c[1], WHITE))))
                s.add(rect(0.75, 0.75, 22, 20.5, 5, fill=darkened(c[1], WHITE)))
                s.add(rect(12, 0.75, 10.75, 20.5, 0, fill=darkened(c[1], WHITE)))
                s.add(line(22.75, 1.5, 22.75, 20.5, stroke=WHITE, stroke_width=1, stroke_opacity=0.35))
                s.add(icon(ic, 4.3, 3.5, 15, WHITE))
                s.add(label(28.5, 15.4, caption, 11.5, WHITE, True))
                s.add(rect(0.75, 0.75, 93.5, 20.5, 5, fill="none", stroke=INK, stroke_width=1.5))
                s.add(rect(2.25, 2.25, 90.5, 17.5, 3.8, fill="none", stroke=YELLOW, stroke_width=1.6))
            else:
                s.add(rect(0.75, 0.75, 93.5, 20.5, 5, fill=s.vgrad(WHITE, c[3])))
                s.add(rect(0.75, 0.75, 22, 20.5, 5, fill=s.vgrad(c[0], c[1])))
                s.add(rect(12, 0.75, 10.75, 20.5, 0, fill=s.vgrad(c[0], c[1])))
                s.add(icon(ic, 4.3, 3.5, 15, WHITE))
                s.add(label(28.5, 15.4, caption, 11.5, INK, True))
                s.add(rect(0.75, 0.75, 93.5, 20.5, 5, fill="none", stroke=INK, stroke_width=1.5))


def make_panel_titles():
    for stem, caption, c, ic in KINDS:
        s = picture(stem + "_T", 281, 40)
        s.add(path("M0,10 A10,10 0 0 1 10,0 H271 A10,10 0 0 1 281,10 V40 H0 Z",
                   fill=s.vgrad(darkened(c[0], WHITE, 6.2), darkened(c[1], WHITE, 6.2))))
        s.add(path("M0,10 A10,10 0 0 1 10,0 H271 A10,10 0 0 1 281,10 V17 H0 Z", fill=WHITE, fill_opacity=0.14))
        # a row of faint blocks on the right, the builder's motif
        for i, k in enumerate(KINDS[:4]):
            s.add(rect(196 + i * 19, 26 - (i % 2) * 4, 15, 8, 2.5, fill=WHITE, fill_opacity=0.18))
        s.add(circle(21, 20, 13.5, fill=WHITE, stroke=INK, stroke_width=1.4))
        s.add(icon(ic, 12, 11, 18, c[1], 1.1))
        s.add(label(43, 26.5, caption, 18, WHITE, True))
        s.add(label(43 + text_width(caption, 18, True) + 7, 26.5, "Web Block", 13, WHITE))
        s.add(path("M0.6,10 A9.4,9.4 0 0 1 10,0.6 H271 A9.4,9.4 0 0 1 280.4,10 V40", fill="none", stroke=INK,
                   stroke_width=1.2, stroke_opacity=0.5))


# The shredder sits at panel (8..84, 250..272); the rest picture is placed
# at (-10, 248) and the animation frames at (7, 238).
def shredder_body(ox, oy, teeth_phase=0.0, busy=False):
    x, y = 8 - ox, 250 - oy
    p = []
    # The body ends 21 pixels under the slot (at 271 of the canvas), inside
    # the canvas's 272.
    p.append(path("M%s,%s h76 v17 h-76 Z" % (f(x), f(y + 4)), fill="url(#shred)", stroke=INK, stroke_width=1.5,
                  stroke_linejoin="round"))
    p.append(rect(x - 2, y, 80, 8, 3, fill=GREY_D, stroke=INK, stroke_width=1.5))
    p.append(rect(x + 8, y + 2.6, 60, 2.8, 1.4, fill=NIGHT))
    # warning stripe
    for i in range(8):
        sx = x + 4 + i * 8
        p.append(path("M%s,%s l4,0 l-4,6 l-4,0 Z" % (f(sx + 2), f(y + 12)), fill=YELLOW if i % 2 == 0 else INK))
    p.append(rect(x + 2, y + 12, 64, 6, 0, fill="none", stroke=INK, stroke_width=0.8))
    # the lamp: green at rest, red while busy
    p.append(circle(x + 71, y + 15, 2.2, fill=RED[0] if busy else GREEN[0], stroke=INK, stroke_width=0.8))
    for i in range(6):
        tx = x + 8 + i * 10 + teeth_phase * 5
        p.append(path("M%s,%s l3,-3 l3,3" % (f(tx), f(y + 6)), fill="none", stroke=GREY_L, stroke_width=1))
    return "".join(p)


def shred_defs(s):
    s.defs.append('<linearGradient id="shred" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
                  '<stop offset="1" stop-color="%s"/></linearGradient>' % (GREY, GREY_D))


def make_canvas():
    s = picture("Page_Back", 300, 272)
    s.add(rect(0, 0, 300, 272, 0, fill=s.vgrad("#F4F8FC", "#E7EEF6")))
    # palette tray (the bricks sit at left 1, tops 0..132 of this picture)
    s.add(rect(0, 0, 97, 134, 0, fill=BLUE[3]))
    s.add(line(97.5, 0, 97.5, 134, stroke=GREY_L, stroke_width=1))
    s.add(line(0, 134.5, 97.5, 134.5, stroke=GREY_L, stroke_width=1))
    # a friendly arrow from the palette to the page
    s.add(path("M106,60 C130,40 160,40 184,54", fill="none", stroke=BLUE[2], stroke_width=3, stroke_dasharray="1,6",
               stroke_linecap="round"))
    s.add(path("M176,46 L187,56 L173,60", fill="none", stroke=BLUE[2], stroke_width=3, stroke_linecap="round",
               stroke_linejoin="round"))
    # and one from the page down to the shredder
    s.add(path("M188,238 C160,252 120,256 96,254", fill="none", stroke=RED[2], stroke_width=3,
               stroke_dasharray="1,6", stroke_linecap="round"))
    s.add(path("M104,247 L93,254 L104,261", fill="none", stroke=RED[2], stroke_width=3, stroke_linecap="round",
               stroke_linejoin="round"))
    # the page: a sheet with eight rows
    s.add(rect(194.5, -4, 110, 251, 4, fill=INK, fill_opacity=0.12))
    s.add(rect(192.5, -6, 106, 251, 4, fill=WHITE, stroke=GREY, stroke_width=1))
    for r in range(8):
        top = 31 * r
        s.add(rect(198.5, top - 0.5, 96, 23, 5, fill=GREY_P, stroke=GREY_L, stroke_width=1, stroke_dasharray="3,2"))
    # the row under the page, where a block goes to be shredded
    s.add(rect(0, 248, 300, 24, 0, fill=RED[3], fill_opacity=0.6))


def make_shredder():
    s = picture("Page_BuzzBack", 96, 24)
    shred_defs(s)
    s.add(shredder_body(-10, 248))
    strips = [RED, BLUE, GREEN, ORANGE, PURPLE, TEAL]
    for n in range(8):
        s = picture("Page_Buzz%d" % (n + 1), 78, 34)
        shred_defs(s)
        # a block sinks into the slot during the first frames, shreds fly up after
        if n < 4:
            visible = 11 - n * 3
            top = 12 - visible
            s.add(rect(17, top, 44, visible + 2, 2.5, fill=WHITE, stroke=INK, stroke_width=1.2))
            if visible > 5:
                s.add(rect(21, top + 3, 20, 3, 1.5, fill=GREY))
        for k in range(8 if 1 <= n <= 6 else 0):
            spread = (n - 0.5) / 6.0
            a = math.radians(200 + k * 20 + (n * 13) % 10)
            cx = 39 + math.cos(a) * 30 * spread * (1.2 if k % 2 else 1)
            cy = 11 + math.sin(a) * 14 * spread - 1 - (n > 4) * (n - 4) * -1.5
            c = strips[k % 6]
            s.add(rect(cx, cy, 2.2, 4.4, 0.8, fill=c[0], transform="rotate(%d %s %s)" % ((k * 47 + n * 31) % 180, f(cx), f(cy))))
        s.add(group(shredder_body(7, 238, teeth_phase=(n % 2), busy=n < 7),
                    transform="translate(%s 0)" % (0.6 if n % 2 and n < 7 else 0)))


# ---- the send screen -------------------------------------------------------
WEB_C = (212, 112)
WEB_R = 96
LENS = (212, 120, 54)


def web(svg, angle):
    """The spider's web of sites, turned by angle degrees."""
    cx, cy = WEB_C
    p = []
    spokes = 8
    rings = [26, 44, 62, 80, 96]
    thread = dict(stroke="#7F93AE", stroke_width=1.3, fill="none", stroke_linecap="round")
    for k in range(spokes):
        a = math.radians(angle + k * 360 / spokes - 90)
        p.append(line(cx, cy, cx + math.cos(a) * (WEB_R + 8), cy + math.sin(a) * (WEB_R + 8), **thread))
    for r in rings:
        d = []
        for k in range(spokes + 1):
            a = math.radians(angle + k * 360 / spokes - 90)
            x, y = cx + math.cos(a) * r, cy + math.sin(a) * r
            if k == 0:
                d.append("M%s,%s" % (f(x), f(y)))
            else:
                am = math.radians(angle + (k - 0.5) * 360 / spokes - 90)
                qx, qy = cx + math.cos(am) * r * 0.86, cy + math.sin(am) * r * 0.86
                d.append("Q%s,%s %s,%s" % (f(qx), f(qy), f(x), f(y)))
        p.append(path(" ".join(d), **thread))
    # sites hang where the threads cross; the web looks the same after an
    # eighth of a turn, so the last turning frame joins the still picture
    for k in range(spokes):
        a = math.radians(angle + k * 360 / spokes - 90)
        for r, size in ((80, 1.0), (44, 0.7)):
            x, y = cx + math.cos(a) * r, cy + math.sin(a) * r
            w, h = 15 * size, 18 * size
            p.append(rect(x - w / 2, y - h / 2, w, h, 2, fill=WHITE, stroke=INK, stroke_width=1.1))
            p.append(rect(x - w / 2 + 2.5 * size, y - h / 2 + 3 * size, w - 5 * size, 3.2 * size, 1, fill=ORANGE[0]))
            p.append(rect(x - w / 2 + 2.5 * size, y - h / 2 + 8.5 * size, w - 5 * size, 1.6 * size, 0.8, fill=GREY))
            p.append(rect(x - w / 2 + 2.5 * size, y - h / 2 + 12 * size, (w - 5 * size) * 0.7, 1.6 * size, 0.8, fill=GREY))
        x, y = cx + math.cos(a) * 98, cy + math.sin(a) * 98
        p.append(circle(x, y, 3, fill=BLUE[0], stroke=INK, stroke_width=1))
    return "".join(p)


def magnifier(svg):
    x, y, r = LENS
    p = []
    # the handle points up and to the right, away from the caption below
    a = math.radians(-45)
    hx1, hy1 = x + math.cos(a) * (r + 3), y + math.sin(a) * (r + 3)
    hx2, hy2 = x + math.cos(a) * (r + 40), y + math.sin(a) * (r + 40)
    p.append(line(hx1, hy1, hx2, hy2, stroke=INK, stroke_width=14, stroke_linecap="round"))
    p.append(line(hx1, hy1, hx2, hy2, stroke=ORANGE[1], stroke_width=10, stroke_linecap="round"))
    p.append(line(hx1 + 8, hy1 - 8, hx2, hy2, stroke=ORANGE[0], stroke_width=5, stroke_linecap="round"))
    p.append(circle(x, y, r, fill=svg.vgrad("#FFFFFF", "#EAF4FD"), fill_opacity=0.94))
    p.append(circle(x, y, r + 3.5, fill="none", stroke=INK, stroke_width=9))
    p.append(circle(x, y, r + 3.5, fill="none", stroke=GREY_L, stroke_width=5))
    p.append(path("M%s,%s A%s,%s 0 0 1 %s,%s" % (f(x - r * 0.62), f(y - r * 0.5), f(r * 0.8), f(r * 0.8), f(x - r * 0.05),
                                                   f(y - r * 0.8)), fill="none", stroke=WHITE, stroke_width=3,
                  stroke_linecap="round", stroke_opacity=0.9))
    return "".join(p)


def web_scene(svg, angle):
    svg.add(rect(0, 0, 420, 210, 12, fill=svg.vgrad("#DDEEFC", "#F7FBFF")))
    svg.add(cloud(370, 190, 1.3, 0.9))
    svg.add(cloud(48, 178, 1.0, 0.9))
    svg.add(web(svg, angle))
    svg.add(magnifier(svg))


def make_send_screen():
    web_scene(picture("Web_Back", 420, 210), 0)
    # the turning web: drawn at (72, 0) over the back, covering 72..348
    for k in range(1, 5):
        s = picture("Web_Rotate%d" % k, 276, 210, (72, 0, 276, 210))
        web_scene(s, k * 9)
    # the page to click, and its flash
    for name, flash in (("Web_Page", False), ("Web_PageFlash", True)):
        s = picture(name, 64, 64)
        if flash:
            s.add(circle(32, 32, 31, fill=s.gradient([("#FFE98F", 0), ("#FFD23F99", 0.6), ("#FFD23F00", 1)], radial=True)))
            for k in range(12):
                a = math.radians(k * 30)
                s.add(line(32 + math.cos(a) * 24, 32 + math.sin(a) * 24, 32 + math.cos(a) * 30, 32 + math.sin(a) * 30,
                           stroke=ORANGE[0], stroke_width=2.2, stroke_linecap="round"))
        s.add(soft_shadow(16, 10, 34, 44, 2))
        s.add(page_card(s, 16, 10, 34, 44, 10, ORANGE if flash else BLUE))
    # the rotate arrows, raised and pressed
    for side in ("Left", "Right"):
        for state in ("Up", "Dn"):
            s = picture("Web_%s%s" % (side, state), 64, 64)
            body, (dx, dy) = round_button(s, 64, 64, BLUE, pressed=state == "Dn")
            s.add(body)
            # a circular arrow: three quarters of a turn, the head along the
            # path at its end (clockwise for right, mirrored for left)
            cx, cy, r = 32 + dx, 32 + dy, 12.5
            a1, a2 = math.radians(120), math.radians(390)
            x1, y1 = cx + math.cos(a1) * r, cy + math.sin(a1) * r
            x2, y2 = cx + math.cos(a2) * r, cy + math.sin(a2) * r
            tx, ty = -math.sin(a2), math.cos(a2)         # direction of travel at the end
            nx, ny = math.cos(a2), math.sin(a2)          # outward
            tip = (x2 + tx * 7.5, y2 + ty * 7.5)
            glyph = [path("M%s,%s A%s,%s 0 1 1 %s,%s" % (f(x1), f(y1), f(r), f(r), f(x2 - tx * 1.5), f(y2 - ty * 1.5)),
                          fill="none", stroke=WHITE, stroke_width=4.6, stroke_linecap="round"),
                     polygon([tip, (x2 + nx * 6.5, y2 + ny * 6.5), (x2 - nx * 6.5, y2 - ny * 6.5)], fill=WHITE,
                             stroke=WHITE, stroke_width=1.6, stroke_linejoin="round")]
            if side == "Left":
                s.add(group(glyph, transform="translate(%s 0) scale(-1 1)" % f(2 * cx)))
            else:
                s.add("".join(glyph))
    # partner badges: plain cards, the name as text only
    partners = [("Web_Tarv", ["Tarvish", "Software"], BLUE), ("Web_Evend", ["eVend"], GREEN),
                ("Web_Tucows", ["Tucows"], ORANGE), ("Web_ZDNet", ["ZDNet"], RED),
                ("Web_Sun", ["Sun", "Microsystems"], PURPLE), ("Web_TechTalk", ["TechTalk"], TEAL),
                ("Web_LookSmart", ["LookSmart"], BLUE)]
    for name, words, c in partners:
        s = picture(name, 80, 60)
        s.add(soft_shadow(2, 2, 75, 55, 7))
        s.add(rect(2, 2, 75, 55, 7, fill=WHITE, stroke=INK, stroke_width=1.4))
        s.add(path("M2.7,9 A6.3,6.3 0 0 1 9,2.7 H70 A6.3,6.3 0 0 1 76.3,9 V13 H2.7 Z", fill=c[0]))
        for i in range(3):
            s.add(circle(9 + i * 6, 8, 1.6, fill=WHITE, fill_opacity=0.8))
        if len(words) == 1:
            size = min(15, 64 / max(1.0, text_width(words[0], 1, True)))
            s.add(label(39.5, 40, words[0], size, INK, True, "middle"))
        else:
            size = min(14, 64 / max(1.0, text_width(words[0], 1, True)))
            s.add(label(39.5, 33, words[0], size, INK, True, "middle"))
            small = min(10, 66 / max(1.0, text_width(words[1], 1)))
            s.add(label(39.5, 46, words[1], small, INK_SOFT, False, "middle"))
        s.add(rect(24, 50, 31, 2.2, 1.1, fill=c[2]))
    s = picture("Web_Your", 60, 72)
    s.add(soft_shadow(5, 3, 50, 66, 3))
    s.add(page_card(s, 5, 3, 50, 66, 13, ORANGE))
    s.add(circle(45, 58, 10, fill=YELLOW, stroke=INK, stroke_width=1.3))
    s.add(path("M40,58 l3.5,3.5 l6,-7", fill="none", stroke=INK, stroke_width=2.2, stroke_linecap="round",
               stroke_linejoin="round"))
    make_upload_frames()


# Each upload frame is drawn at its own place over the web (its top-left at
# the given position in the web picture), so each is a small sprite of the
# flying page with speed lines trailing behind it.
UPLOAD_AT = [(297, 32), (312, 81), (309, 81), (308, 80), (290, 80), (274, 79), (271, 79), (250, 80), (209, 72)]
UPLOAD_PAGE = [(350, 104, 60), (344, 113, 52), (336, 115, 46), (330, 116, 40), (312, 117, 34), (294, 118, 28),
               (287, 118, 24), (266, 118, 20), (230, 104, 16)]


def make_upload_frames():
    for n, ((ox, oy), (cx, cy, size)) in enumerate(zip(UPLOAD_AT, UPLOAD_PAGE)):
        w = min(420 - ox, 112)
        h = min(210 - oy, 140 if n == 0 else 80)
        s = picture("Web_Upload%d" % (n + 1), w, h)
        x, y = cx - ox, cy - oy
        pw, ph = size * 0.78, size
        tilt = -4 * n
        if n == 0:
            # the page lifts off its place with a little puff
            for k, dx in enumerate((-14, 0, 14)):
                s.add(ellipse(x + dx, y + ph / 2 + 18 + k % 2 * 3, 9, 5, fill=WHITE, stroke=GREY_L, stroke_width=1))
            for dx in (-10, 0, 10):
                s.add(line(x + dx, y + ph / 2 + 6, x + dx, y + ph / 2 + 14, stroke=ORANGE[0], stroke_width=2,
                           stroke_linecap="round"))
        elif n < 8:
            for k in range(3):
                ly = y - ph * 0.25 + k * ph * 0.25
                s.add(line(x + pw / 2 + 4, ly, x + pw / 2 + 4 + 10 + k * 4, ly + 2, stroke=ORANGE[0],
                           stroke_width=1.8, stroke_linecap="round", stroke_opacity=0.8))
        if n == 8:
            for k in range(8):
                a = math.radians(k * 45 + 22)
                s.add(line(x + math.cos(a) * 12, y + math.sin(a) * 12, x + math.cos(a) * 19, y + math.sin(a) * 19,
                           stroke=ORANGE[0], stroke_width=2, stroke_linecap="round"))
        card = page_card(s, -pw / 2, -ph / 2, pw, ph, ph * 0.24, ORANGE)
        s.add(group(card, transform="translate(%s %s) rotate(%d)" % (f(x), f(y), tilt)))


def make_fireworks():
    colors = [ORANGE[0], YELLOW, RED[0], BLUE[2], GREEN[2], PURPLE[2], WHITE]
    # (frame at which it bursts, centre, colour index)
    bursts = [(3, (58, 52), 0), (6, (112, 62), 3), (8, (42, 96), 1)]
    rockets = [(0, 3, 58, 52), (4, 6, 112, 62), (7, 8, 42, 96)]
    stars = [(12, 14), (140, 22), (86, 10), (24, 70), (150, 88), (100, 40), (70, 120), (130, 130), (18, 138)]
    for n in range(11):
        s = picture("Fire%d" % (n + 1), 160, 160)
        s.add(rect(0, 0, 160, 160, 0, fill=s.vgrad(NIGHT, NIGHT_LOW)))
        for i, (sx, sy) in enumerate(stars):
            tw = 1.0 if (i + n) % 3 else 0.45
            s.add(circle(sx, sy, 1.1, fill=WHITE, fill_opacity=tw))
        # the town below
        s.add(path("M0,160 V146 H14 V138 H26 V144 H38 V130 H52 V142 H66 V136 H82 V146 H96 V132 H108 V140 H124 V128 "
                   "H138 V144 H150 V138 H160 V160 Z", fill="#0E1A36"))
        for wx, wy in ((18, 142), (42, 134), (56, 146), (100, 136), (128, 132), (130, 138), (70, 140)):
            s.add(rect(wx, wy, 2.5, 2.5, 0, fill=YELLOW, fill_opacity=0.8))
        for start, burst, bx, by in rockets:
            if start <= n < burst:
                t = (n - start + 1) / (burst - start + 1)
                y = 150 - (150 - by) * t
                s.add(line(bx, y + 16, bx, y, stroke=YELLOW_L, stroke_width=1.6, stroke_linecap="round",
                           stroke_opacity=0.7))
                s.add(circle(bx, y, 2.2, fill=WHITE))
        for at, (bx, by), ci in bursts:
            age = n - at
            if age < 0:
                continue
            r = 12 + age * 11
            fade = max(0.0, 1 - age / 5.0)
            if fade <= 0:
                continue
            rays = 14
            for k in range(rays):
                a = math.radians(k * 360 / rays + at * 7)
                c = colors[(ci + (k % 2) * 2) % len(colors)]
                droop = age * age * 0.9
                x1, y1 = bx + math.cos(a) * r * 0.55, by + math.sin(a) * r * 0.55 + droop * 0.5
                x2, y2 = bx + math.cos(a) * r, by + math.sin(a) * r + droop
                s.add(line(x1, y1, x2, y2, stroke=c, stroke_width=2.2, stroke_linecap="round", stroke_opacity=fade))
                s.add(circle(x2, y2, 2.2, fill=c, fill_opacity=fade))
            if age == 0:
                s.add(circle(bx, by, 7, fill=WHITE, fill_opacity=0.9))


def make_shell():
    # bottom-bar logo: the dog's head badge and the name
    s = picture("Logo", 120, 40)
    s.add(circle(20, 20, 18, fill=s.vgrad(BLUE[2], BLUE[0]), stroke=INK, stroke_width=1.5))
    s.add(group(dog_head_parts(), transform="translate(%s %s) scale(1.05)" % (f(20 - 49 * 1.05), f(21 - 23 * 1.05))))
    s.add(label(40, 17, "Quomar", 11, INK_SOFT, True))
    s.add(label(40, 33, "Velmora", 17, INK, True))
    # the choose stage's picture: the mascot with a page to start from
    s = picture("Preview", 196, 219)
    s.add(rect(1, 1, 194, 217, 14, fill=s.vgrad(SKY_TOP, SKY_LOW), stroke=GREY_L, stroke_width=1.5))
    s.add(cloud(46, 34, 1.2))
    s.add(cloud(150, 22, 0.9))
    s.add(path("M1,168 C50,152 120,150 195,164 V204 A14,14 0 0 1 181,218 H15 A14,14 0 0 1 1,204 Z", fill=GREEN[2]))
    s.add(soft_shadow(104, 52, 70, 92, 4))
    s.add(page_card(s, 104, 52, 70, 92, 18, BLUE))
    for i, (stem, caption, c, ic) in enumerate([KINDS[2], KINDS[0], KINDS[3]]):
        s.add(rect(112 + i * 3, 186 - i * 14, 60, 12, 3.5, fill=c[0], stroke=INK, stroke_width=1.2))
        s.add(icon(ic, 115 + i * 3, 188 - i * 14, 8, WHITE))
    s.add(dog(2, 92, 1.7, "right", "sit"))
    # bottom-bar picture buttons
    def button(name, color, glyph, pressed=False, disabled=False):
        s = picture(name, 40, 40)
        body, (dx, dy) = round_button(s, 40, 40, color, pressed, disabled)
        s.add(body)
        stroke = GREY if disabled else WHITE
        s.add(group(glyph(stroke), transform="translate(%s %s)" % (dx, dy)))

    def arrows_out(c):
        k = dict(stroke=c, stroke_width=2.6, fill="none", stroke_linecap="round", stroke_linejoin="round")
        return "".join([path("M12,17 V12 H17", **k), path("M23,12 H28 V17", **k), path("M28,23 V28 H23", **k),
                        path("M17,28 H12 V23", **k)])

    def arrows_in(c):
        k = dict(stroke=c, stroke_width=2.6, fill="none", stroke_linecap="round", stroke_linejoin="round")
        return "".join([path("M12,17 H17 V12", **k), path("M23,12 V17 H28", **k), path("M28,23 H23 V28", **k),
                        path("M17,28 V23 H12", **k)])

    def door(c):
        k = dict(stroke=c, stroke_width=2.6, fill="none", stroke_linecap="round", stroke_linejoin="round")
        return "".join([path("M19,11 H12 V29 H19", **k), path("M17,20 H29", **k), path("M25,15.5 L29.5,20 L25,24.5", **k)])

    button("Max_Up", BLUE, arrows_out)
    button("Max_Dn", BLUE, arrows_out, pressed=True)
    button("Max_Dis", BLUE, arrows_out, disabled=True)
    button("Min_Up", BLUE, arrows_in)
    button("Min_Dn", BLUE, arrows_in, pressed=True)
    button("Exit_Up", RED, door)
    button("Exit_Dn", RED, door, pressed=True)

    # the mascot frames: facing right and facing left
    picture("WindyDog", 64, 59).add(dog(0, 0))
    picture("WindyDogB", 64, 59).add(dog(0, 0, 1.0, "left"))

    # splash picture and its background
    s = picture("Splash", 200, 200)
    s.add(circle(100, 100, 96, fill=s.vgrad(SKY_TOP, WHITE), stroke=INK, stroke_width=2))
    s.add(path("M8,128 C50,110 150,108 192,126 A96,96 0 0 1 8,128 Z", fill=GREEN[2], stroke=INK, stroke_width=0))
    s.add(cloud(58, 50, 1.3))
    s.add(cloud(150, 62, 1.0))
    s.add(soft_shadow(96, 36, 66, 86, 4))
    s.add(page_card(s, 96, 36, 66, 86, 17, BLUE))
    for i, (stem, caption, c, ic) in enumerate(KINDS):
        if i < 4:
            s.add(rect(112, 128 + i * 0, 0, 0, 0, fill="none"))
    stack = [KINDS[3], KINDS[0], KINDS[2]]
    for i, (stem, caption, c, ic) in enumerate(stack):
        s.add(rect(104 + i * 3, 162 - i * 15, 62, 13, 3.5, fill=c[0], stroke=INK, stroke_width=1.3))
        s.add(icon(ic, 107 + i * 3, 164 - i * 15, 9, WHITE))
    s.add(dog(18, 84, 1.45, "right", "sit"))
    s.add(circle(100, 100, 96, fill="none", stroke=INK, stroke_width=2))

    s = picture("SPLASH_BACK", 464, 283)
    s.add(rect(0, 0, 464, 283, 0, fill=s.vgrad(SKY_TOP, "#F8FBFF")))
    s.add(path("M0,236 C90,212 190,226 280,240 C360,252 420,232 464,226 V283 H0 Z", fill=GREEN[2], fill_opacity=0.8))
    s.add(cloud(300, 48, 1.6))
    s.add(cloud(420, 86, 1.1))
    s.add(cloud(250, 98, 0.9, 0.7))
    # a white plate behind the name and version (labels at 230..462, 128..216)
    s.add(rect(240, 120, 212, 104, 12, fill=WHITE, fill_opacity=0.85, stroke=GREY_L, stroke_width=1))
    for i, (stem, caption, c, ic) in enumerate(KINDS):
        s.add(rect(250 + i * 33, 124 - 0, 28, 5, 2.5, fill=c[0]))
    # ring around the splash picture at (31, 31)
    s.add(circle(131, 131, 104, fill=WHITE, fill_opacity=0.6, stroke=GREY_L, stroke_width=1.5))
    s.add(rect(0.5, 0.5, 463, 282, 0, fill="none", stroke=INK, stroke_width=1))

    # About: banner with the mascot and the name
    s = picture("About", 366, 139)
    s.add(rect(0.5, 0.5, 365, 138, 12, fill=s.vgrad(SKY_TOP, SKY_LOW), stroke=INK, stroke_width=1))
    s.add(path("M1,112 C80,98 200,100 365,110 V126 A12,12 0 0 1 353,138 H13 A12,12 0 0 1 1,126 Z", fill=GREEN[2]))
    s.add(cloud(300, 26, 1.2))
    s.add(cloud(212, 18, 0.7))
    s.add(dog(16, 30, 1.55, "right", "sit"))
    s.add(label(126, 62, "Quomar", 16, INK_SOFT, True))
    s.add(label(126, 92, "Velmora", 32, INK, True))
    for i, (stem, caption, c, ic) in enumerate(KINDS):
        s.add(rect(128 + i * 34, 103, 29, 7, 3.5, fill=c[0], stroke=INK, stroke_width=0.8))
    s.add(label(354, 130, "web pages made easy", 11, INK_SOFT, False, "end", italic=True))

    # the surprise: the mascot in shades, with confetti
    s = picture("VBSlab", 241, 184)
    s.add(rect(0.5, 0.5, 240, 183, 14, fill=s.vgrad("#FFB547", "#FFE7A8"), stroke=INK, stroke_width=1))
    for k in range(12):
        a = math.radians(k * 30)
        s.add(path("M120,128 L%s,%s L%s,%s Z" % (f(120 + math.cos(a) * 200), f(128 + math.sin(a) * 200),
                                                   f(120 + math.cos(a + 0.13) * 200), f(128 + math.sin(a + 0.13) * 200)),
                   fill=WHITE, fill_opacity=0.25))
    s.add(ellipse(120, 168, 70, 10, fill="#C98A2A", fill_opacity=0.5))
    s.add(dog(58, 44, 2.0, "right", "sit"))
    # sunglasses on the dog (head centre of the sitting dog: (48, 17) in its own box)
    gx, gy = 58 + 48 * 2, 44 + 17 * 2
    s.add(path("M%s,%s h28" % (f(gx - 8), f(gy - 4)), stroke=INK, stroke_width=2.5))
    s.add(rect(gx - 6, gy - 6, 13, 9, 3, fill=INK))
    s.add(rect(gx + 10, gy - 6, 13, 9, 3, fill=INK))
    s.add(line(gx - 4, gy - 4, gx + 1, gy - 4, stroke=WHITE, stroke_width=1.3, stroke_opacity=0.7))
    confetti = [RED, BLUE, GREEN, PURPLE, TEAL, ORANGE]
    for k in range(22):
        cx = (k * 53) % 226 + 8
        cy = (k * 37) % 120 + 8
        c = confetti[k % 6][0]
        s.add(rect(cx, cy, 6, 3.5, 1, fill=c, transform="rotate(%d %s %s)" % ((k * 41) % 180, f(cx), f(cy))))
    s.add(rect(0.5, 0.5, 240, 183, 14, fill="none", stroke=INK, stroke_width=1))

    # the application's icon
    s = picture("AppIcon", 256, 256)
    s.add(rect(10, 14, 236, 236, 48, fill=INK, fill_opacity=0.25))
    s.add(rect(8, 8, 236, 236, 48, fill=s.vgrad("#4FA3EC", BLUE[1]), stroke=INK, stroke_width=6))
    s.add(path("M14,70 A44,44 0 0 1 56,14 H196 A44,44 0 0 1 238,58 V96 C170,70 90,78 14,110 Z", fill=WHITE,
               fill_opacity=0.14))
    s.add(soft_shadow(60, 40, 136, 172, 8, 0.3))
    s.add(page_card(s, 60, 40, 136, 172, 36, BLUE, lines=False))
    for i, (stem, caption, c, ic) in enumerate([KINDS[3], KINDS[0], KINDS[2], KINDS[1]]):
        y = 84 + i * 30
        s.add(rect(78, y, 100, 22, 6, fill=c[0], stroke=INK, stroke_width=3))
        s.add(icon(ic, 84, y + 3, 16, WHITE, 1.2))

    # wizard side pictures
    s = picture("Wizard_Style", 120, 240)
    s.add(rect(0, 0, 120, 240, 0, fill=s.vgrad(PURPLE[3], PURPLE[2])))
    s.add(cloud(34, 30, 0.9))
    s.add(soft_shadow(22, 56, 76, 100, 4))
    s.add(page_card(s, 22, 56, 76, 100, 18, PURPLE, lines=True))
    # five colour swatches: the parts of a style
    for i, c in enumerate([BLUE[0], ORANGE[0], GREEN[0], RED[0], PURPLE[0]]):
        s.add(circle(22 + i * 19, 178, 8, fill=c, stroke=INK, stroke_width=1.3))
    # a brush
    s.add(group([rect(-4, -30, 8, 44, 3, fill=ORANGE[1], stroke=INK, stroke_width=1.3),
                 rect(-5, 12, 10, 8, 1, fill=GREY_L, stroke=INK, stroke_width=1.3),
                 path("M-5,20 Q-6,32 0,38 Q6,32 5,20 Z", fill=PURPLE[0], stroke=INK, stroke_width=1.3)],
                transform="translate(92 212) rotate(35)"))
    s.add(dog(6, 188, 0.75, "right", "sit"))

    s = picture("Wizard_Server", 120, 240)
    s.add(rect(0, 0, 120, 240, 0, fill=s.vgrad(BLUE[3], BLUE[2])))
    s.add(cloud(86, 24, 0.9))
    # the globe
    s.add(circle(60, 68, 34, fill=s.vgrad("#7CC1F4", BLUE[0]), stroke=INK, stroke_width=1.8))
    s.add(ellipse(60, 68, 14, 34, fill="none", stroke=WHITE, stroke_width=1.4, stroke_opacity=0.8))
    s.add(line(26, 68, 94, 68, stroke=WHITE, stroke_width=1.4, stroke_opacity=0.8))
    s.add(path("M31,52 Q60,60 89,52 M31,84 Q60,76 89,84", fill="none", stroke=WHITE, stroke_width=1.4,
               stroke_opacity=0.8))
    s.add(path("M44,50 C50,44 60,48 58,56 C56,64 46,62 44,56 Z M66,74 C74,70 82,76 78,84 C72,90 64,84 66,74 Z",
               fill=GREEN[0], stroke=INK, stroke_width=1))
    # the upward arrow from the server to the web
    s.add(path("M60,150 V112", stroke=ORANGE[0], stroke_width=6, stroke_linecap="round"))
    s.add(polygon([(50, 118), (70, 118), (60, 104)], fill=ORANGE[0], stroke=ORANGE[0], stroke_width=2,
                  stroke_linejoin="round"))
    # the server
    s.add(soft_shadow(30, 156, 60, 70, 6))
    s.add(rect(30, 156, 60, 70, 6, fill=s.vgrad(GREY_P, GREY_L), stroke=INK, stroke_width=1.6))
    for i in range(3):
        y = 166 + i * 19
        s.add(rect(37, y, 46, 13, 3, fill=WHITE, stroke=INK, stroke_width=1.1))
        s.add(circle(44, y + 6.5, 2.2, fill=GREEN[0] if i != 1 else ORANGE[0]))
        s.add(line(52, y + 6.5, 77, y + 6.5, stroke=GREY, stroke_width=2, stroke_linecap="round"))


# ---- cursors (32 x 32) -----------------------------------------------------
def make_cursors():
    out = {}

    def cursor(name, shapes, extra=""):
        s = Svg(32, 32)
        # outline first (every shape stroked wide), then the fills on top,
        # so overlapping shapes read as one hand
        s.add("".join(sh.replace("/>", ' stroke="%s" stroke-width="3" fill="%s" stroke-linejoin="round"/>' % (INK, INK))
                      for sh in shapes))
        s.add("".join(sh.replace("/>", ' fill="%s"/>' % WHITE) for sh in shapes))
        s.add(extra)
        out[name] = s

    k = dict(stroke=INK, stroke_width=1.1, stroke_linecap="round", fill="none")
    # pointing hand, the fingertip at (12, 2)
    cursor("Cursor_Hand",
           ['<rect x="10" y="2.5" width="5" height="17" rx="2.5"/>',
            '<rect x="14" y="10.5" width="5" height="10" rx="2.5"/>',
            '<rect x="18" y="11.5" width="5" height="10" rx="2.5"/>',
            '<rect x="22" y="13" width="4.5" height="9" rx="2.2"/>',
            '<rect x="10" y="16" width="16.5" height="12.5" rx="5"/>',
            '<rect x="4.5" y="17" width="5" height="9" rx="2.5" transform="rotate(-38 7 21.5)"/>'],
           path("M15.2,12.5V18.5M19.2,13.2V19M23,14.8V19.5", **k))
    # open hand: what a palette brick offers
    cursor("Hand_Open",
           ['<rect x="7.5" y="7" width="4.4" height="14" rx="2.2"/>',
            '<rect x="11.8" y="3.5" width="4.4" height="16" rx="2.2"/>',
            '<rect x="16.1" y="4" width="4.4" height="16" rx="2.2"/>',
            '<rect x="20.4" y="7" width="4.4" height="14" rx="2.2"/>',
            '<rect x="7.5" y="14" width="17.3" height="14.5" rx="6"/>',
            '<rect x="3.5" y="14" width="4.4" height="10" rx="2.2" transform="rotate(-35 5.7 23)"/>'],
           path("M11.9,9V17M16.2,6V17M20.5,9V17", **k))
    # closed hand: holding a brick
    cursor("Hand_Closed",
           ['<rect x="7.5" y="10.5" width="4.6" height="8" rx="2.3"/>',
            '<rect x="12" y="9.5" width="4.6" height="8" rx="2.3"/>',
            '<rect x="16.5" y="9.5" width="4.6" height="8" rx="2.3"/>',
            '<rect x="21" y="10.5" width="4.4" height="8" rx="2.2"/>',
            '<rect x="7.5" y="13" width="17.9" height="14.5" rx="6"/>',
            '<rect x="4.5" y="15" width="4.6" height="8" rx="2.3" transform="rotate(-50 6.8 19)"/>'],
           path("M12,12V15.5M16.5,11.5V15.5M21,12.5V15.5", **k))
    return out


# ---- output ------------------------------------------------------------------
def write(folder, name, svg):
    with open(os.path.join(folder, name + ".svg"), "w", encoding="utf-8") as fh:
        fh.write(svg.text())


def write_qrc(path_, prefix, folder_rel, names, ext):
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '<qresource prefix="%s">' % prefix]
    for n in sorted(names, key=str.lower):
        lines.append('  <file alias="%s.%s">%s/%s.%s</file>' % (n, ext, folder_rel, n, ext))
    lines += ['</qresource>', '</RCC>', '']
    with open(path_, "w", encoding="utf-8") as fh:
        fh.write("\n".join(lines))


# What each family of pictures is for, for the size table.
USES = [
    ("Toolbar", "the stage names, each inside its click zone (x 0-139, 140-279, 280-419, 420-480); "
                "the pills land at lefts 0, 103, 230, 354, 481"),
    ("QM4Toolbar", "the same while the professional editor runs: stage 4 sends to it"),
    ("Toolbutt", "the current stage's pill, a lit copy of its part of the toolbar"),
    ("QM4Toolbutt", "the pills of the professional-editor toolbar"),
    ("WindyDog", "mascot frames drawn over the toolbar at top 12 while it walks (B faces left)"),
    ("Para|Link|Image|Heading|Email|Line", "palette and page bricks; _H the selected brick, _T a detail panel's title"),
    ("Page_Back", "the builder canvas: palette at left 1, tops 0..132; page rows at left 199, tops 31 r (panel 1 + 31 r)"),
    ("Page_Buzz", "the shredder at rest (placed at -10, 248) and its frames (placed at 7, 238)"),
    ("Web_Back", "the send screen's web with the magnifier (lens centre 212, 120)"),
    ("Web_Rotate", "the web turning, drawn at (72, 0) of the web picture"),
    ("Web_Upload", "the page flying into the web; each frame drawn at its own place over the web picture"),
    ("Web_Page", "the page to click, and its flash"),
    ("Web_Left|Web_Right", "the rotate buttons, raised and pressed"),
    ("Web_", "badges under the magnifier (placed at 172, 90 of the web picture; Web_Your at 182, 83)"),
    ("Fire", "the fireworks frames"),
    ("Logo|Preview|Max_|Min_|Exit_", "bottom bar and the choose stage's picture"),
    ("Splash|SPLASH_BACK|About|VBSlab", "splash and About windows"),
    ("AppIcon|Wizard_", "the program's icon and the wizards' side pictures"),
]


def write_sizes():
    import re
    rows = []
    for name in sorted(PICTURES, key=lambda n: [int(t) if t.isdigit() else t.lower() for t in re.split(r"(\d+)", n)]):
        use = next((u for pattern, u in USES if re.match(pattern, name)), "")
        s = PICTURES[name]
        rows.append("| %s | %d x %d | %s |" % (name, s.width, s.height, use))
    text = ["# The program's pictures", "",
            "Written by tools/make_art.py with the SVGs; every picture is drawn at the size below.",
            "Cursors (resources/cursors, 32 x 32): Cursor_Hand (hot spot 12, 3), Hand_Open and Hand_Closed (16, 16).",
            "`velmora-cli art-sheet OUT.png` shows them all at once.", "",
            "| Name | Size | Use |", "|---|---|---|"] + rows + [""]
    with open(os.path.join(ART, "SIZES.md"), "w", encoding="utf-8") as fh:
        fh.write("\n".join(text))


def main():
    make_toolbars()
    make_bricks()
    make_panel_titles()
    make_canvas()
    make_shredder()
    make_send_screen()
    make_fireworks()
    make_shell()
    os.makedirs(ART, exist_ok=True)
    for old in os.listdir(ART):
        if old.endswith(".svg"):
            os.remove(os.path.join(ART, old))
    for name, svg in PICTURES.items():
        write(ART, name, svg)
    write_qrc(os.path.join(ROOT, "resources", "art.qrc"), "/art", "art", PICTURES.keys(), "svg")
    write_sizes()
    os.makedirs(CURSORS, exist_ok=True)
    cursors = make_cursors()
    for name, svg in cursors.items():
        write(CURSORS, name, svg)
    write_qrc(os.path.join(ROOT, "resources", "cursors.qrc"), "/cursors", "cursors", cursors.keys(), "svg")
    print("%d pictures, %d cursors" % (len(PICTURES), len(cursors)))


if __name__ == "__main__":
    main()
