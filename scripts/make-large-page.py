#!/usr/bin/env python3
"""Prints a page as the companion's JSON with BLOCKS mixed blocks, every kind
in turn, with line breaks, markup typed by hand, characters outside ASCII,
and each alignment: the large pages the companion's benchmarks and output
comparisons read. Usage: make-large-page.py BLOCKS > page.json"""
import json
import sys


def block(i):
    n = str(i)
    align = i % 4
    kind = i % 6
    if kind == 0:
        return {"Kind": "Paragraph", "Align": align, "NewLine": i % 2,
                "Text": "Paragraph " + n + " has <b>a few</b> lines & more.\r\n"
                        "Second line, caf\u00e9 \u6f22\u5b57 \U0001F600.\r\nThird."}
    if kind == 1:
        return {"Kind": "Link", "PreText": "See", "URL": "http://www.example.org/page" + n + ".html",
                "LinkText": "page " + n, "PostText": "for more.", "Align": align, "NewLine": 1}
    if kind == 2:
        return {"Kind": "Image", "FileName": "graphics\\picture" + n + ".gif", "Height": "120",
                "Width": "200", "AltText": "Picture \"" + n + "\" <here>",
                "LinkURL": "http://" if i % 3 else "http://www.example.org/", "Align": align, "NewLine": 0}
    if kind == 3:
        return {"Kind": "Heading", "Size": str(1 + i % 6) + " (Size)", "Text": "Heading number " + n,
                "Align": align}
    if kind == 4:
        return {"Kind": "Email", "PreText": "Write to", "Address": "someone" + n + "@example.org",
                "LinkText": "me", "PostText": "any time.", "Align": align, "NewLine": 1}
    return {"Kind": "Line", "Width": ["80", "50%", ""][i % 3], "Thickness": str(1 + i % 6) + " (Thick)"}


count = int(sys.argv[1])
out = sys.stdout
out.write('{"PageTitle": "A large page", "Style": "Ocean", "Blocks": [\n')
for i in range(count):
    out.write((",\n" if i else "") + json.dumps(block(i), ensure_ascii=False))
out.write("]}\n")
