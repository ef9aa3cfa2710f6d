"""Shared helpers of the art builders: SVG rasterising, PNG reading and writing, Twemoji loading.

Pictures are drawn as SVG text and turned into PNG by rsvg-convert (Debian package
`librsvg2-bin`); everything else is the Python standard library. The same rsvg-convert version
writes the same bytes for the same SVG, so a rebuild only changes files whose drawing changed.
"""

import json
import os
import re
import shutil
import struct
import subprocess
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))

SVG_HEAD = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="{w}" height="{h}" viewBox="0 0 {w} {h}">')


def require_rsvg():
    if shutil.which("rsvg-convert") is None:
        raise SystemExit("rsvg-convert not found (apt-get install librsvg2-bin)")


def svg_document(width, height, body):
    return SVG_HEAD.format(w=width, h=height) + body + "</svg>\n"


def rasterise(svg_text, out_path, width, height, images=()):
    """Writes the SVG as a width x height RGBA PNG at out_path. `images` are picture files the
    SVG names by their base name in <image> elements (rsvg-convert reads pictures only from
    beside the SVG)."""
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for image in images:
            shutil.copy(image, os.path.join(work, os.path.basename(image)))
        source = os.path.join(work, "drawing.svg")
        with open(source, "w") as handle:
            handle.write(svg_text)
        subprocess.run(["rsvg-convert", "--format=png", "--width", str(width), "--height", str(height),
                        "--output", out_path, source], check=True)


def write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write(json.dumps(value, separators=(", ", ": ")) + "\n")


# --- PNG -------------------------------------------------------------------------------------

def read_png(path):
    """(width, height, bytearray of RGBA rows top to bottom) of an 8-bit, non-interlaced PNG."""
    with open(path, "rb") as handle:
        data = handle.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat, header = 8, bytearray(), None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.extend(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {6: 4, 2: 3, 0: 1, 4: 2}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(path + ": only 8-bit, non-interlaced grey, RGB or RGBA pictures are read")
    raw = zlib.decompress(bytes(idat))
    stride = width * channels
    rows = _unfilter(raw, height, stride, channels)
    if channels == 4:
        return width, height, rows
    out = bytearray(width * height * 4)
    for i in range(width * height):
        if channels == 3:
            out[i * 4:i * 4 + 3] = rows[i * 3:i * 3 + 3]
            out[i * 4 + 3] = 255
        elif channels == 1:
            out[i * 4:i * 4 + 3] = bytes([rows[i]] * 3)
            out[i * 4 + 3] = 255
        else:
            out[i * 4:i * 4 + 3] = bytes([rows[i * 2]] * 3)
            out[i * 4 + 3] = rows[i * 2 + 1]
    return width, height, out


def _unfilter(raw, height, stride, bpp):
    out = bytearray(height * stride)
    prev = bytearray(stride)
    pos = 0
    for y in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 0xFF
        elif kind == 2:
            line = bytearray((a + b) & 0xFF for a, b in zip(line, prev))
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                predictor = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + predictor) & 0xFF
        elif kind != 0:
            raise ValueError("bad PNG filter %d" % kind)
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return out


def write_png(path, width, height, rgba):
    """Writes RGBA rows (top to bottom) as a PNG; each row filtered with Sub, which suits pictures."""
    stride = width * 4
    rows = bytearray()
    for y in range(height):
        line = rgba[y * stride:(y + 1) * stride]
        rows.append(1)
        rows.extend(line[:4])
        rows.extend((line[i] - line[i - 4]) & 0xFF for i in range(4, stride))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        out.write(chunk(b"IEND", b""))


def halve(width, height, rgba):
    """The picture at half size, each pixel the rounded mean of a 2 x 2 block."""
    w, h = width // 2, height // 2
    out = bytearray(w * h * 4)
    stride = width * 4
    for y in range(h):
        top = (2 * y) * stride
        bottom = top + stride
        for x in range(w):
            i = x * 8
            for c in range(4):
                total = rgba[top + i + c] + rgba[top + i + 4 + c] + rgba[bottom + i + c] + rgba[bottom + i + 4 + c]
                out[(y * w + x) * 4 + c] = (total + 2) >> 2
    return w, h, out


# --- Twemoji ---------------------------------------------------------------------------------

def twemoji_folder():
    """The folder of the fetched Twemoji SVGs (fetch_twemoji.sh fetches the package once)."""
    result = subprocess.run([os.path.join(HERE, "fetch_twemoji.sh")], check=True, capture_output=True, text=True)
    return result.stdout.strip().splitlines()[-1]


def emoji_inner(folder, codepoint, prefix):
    """The drawing of one emoji (its 36 x 36 viewBox content) with ids made unique by prefix,
    ready to sit inside an <svg viewBox="0 0 36 36"> of the caller's."""
    with open(os.path.join(folder, codepoint + ".svg")) as handle:
        text = handle.read()
    match = re.match(r'\s*<svg[^>]*viewBox="0 0 36 36"[^>]*>(.*)</svg>\s*$', text, re.S)
    if not match:
        raise ValueError(codepoint + ".svg: not a 36 x 36 Twemoji drawing")
    body = match.group(1)
    body = re.sub(r'id="([^"]+)"', lambda m: 'id="%s%s"' % (prefix, m.group(1)), body)
    body = re.sub(r'url\(#([^)]+)\)', lambda m: 'url(#%s%s)' % (prefix, m.group(1)), body)
    body = re.sub(r'href="#([^"]+)"', lambda m: 'href="#%s%s"' % (prefix, m.group(1)), body)
    return body
