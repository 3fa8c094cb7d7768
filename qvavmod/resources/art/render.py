#!/usr/bin/env python3
"""Renders every drawing in this folder to the bitmap of the same name.

Needs rsvg-convert and ImageMagick. The bitmaps are committed, so run this after changing a drawing.
They are written here because the module reads just one form: uncompressed, 8 bits a pixel, a
40-byte header and all 256 colours in the table.
"""

import struct
import subprocess
from pathlib import Path

KEY = bytes((255, 0, 255))
COLOURS = 256

# A key colour knows no half transparency, so soft edges are blended with what will lie beneath.
STEP_PANEL = "#eef3fc"
BACKGROUNDS = {"scan_side": STEP_PANEL, "step_marker": STEP_PANEL}
LEAST_ALPHA = 64


def run(command, data=None):
    return subprocess.run(command, input=data, stdout=subprocess.PIPE, check=True).stdout


def render(drawing):
    """Returns the width, the height and the RGB pixels, top row first."""
    png = run(["rsvg-convert", str(drawing)])
    width, height = struct.unpack(">II", png[16:24])
    alpha = run(["convert", "png:-", "-alpha", "extract", "-depth", "8", "gray:-"], png)
    rgb = run(["convert", "png:-", "-background", BACKGROUNDS.get(drawing.stem, "white"),
               "-alpha", "remove", "-alpha", "off", "+dither", "-treedepth", "8",
               "-colors", str(COLOURS - 1), "-depth", "8", "rgb:-"], png)
    pixels = [rgb[3 * i:3 * i + 3] if a >= LEAST_ALPHA else KEY for i, a in enumerate(alpha)]
    return width, height, pixels


def encode(width, height, pixels):
    palette = [KEY] + sorted(set(pixels) - {KEY})
    index = {colour: i for i, colour in enumerate(palette)}
    table = b"".join(colour[::-1] + b"\0" for colour in palette).ljust(4 * COLOURS, b"\0")
    bits = b"".join(
        bytes(index[colour] for colour in pixels[y * width:(y + 1) * width]) + bytes(-width % 4)
        for y in reversed(range(height)))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(bits), 0, 0, COLOURS, 0)
    offset = 14 + len(header) + len(table)
    return struct.pack("<2sIII", b"BM", offset + len(bits), 0, offset) + header + table + bits


if __name__ == "__main__":
    for source in sorted(Path(__file__).parent.glob("*.svg")):
        source.with_suffix(".bmp").write_bytes(encode(*render(source)))
