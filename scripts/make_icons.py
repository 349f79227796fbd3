#!/usr/bin/env python3
"""Draws Kobu's two icons and writes them as .ico files.

icons/kobu.ico (resource 500): a stopwatch whose face shows the time left as a red wedge.
icons/kobu_alt.ico (resource 501): a ringing alarm bell.

Each file holds images of 16, 20, 24, 32, 40, 48, 64 and 256 pixels, so that Windows finds a
sharp one at every DPI: 32 bits per pixel with alpha plus an AND mask for systems that draw
icons without alpha; the images of 48 pixels and more are stored as PNG, as Windows Vista and
later read them, at a quarter of the bitmaps' size (Windows XP cannot read those three).
There are two drawings, one made for 16 pixels, which stays crisp instead of being a blurred
copy, and one made for 32 pixels that the larger sizes and 20 and 24 draw at their scale.
Shapes are sampled 8 x 8 times per pixel (fewer at the largest sizes, where a pixel is small).

Python 3 standard library only. Usage:
    scripts/make_icons.py [--out DIR] [--preview FILE.png]
"""

import argparse
import math
import pathlib
import struct
import zlib

SAMPLES = 8


# ----------------------------------------------------------------------------- shapes
# A shape is a function (x, y) -> bool in pixel coordinates, y pointing down.


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def round_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + r - x, 0.0, x - (x1 - r))
        dy = max(y0 + r - y, 0.0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r

    return inside


def segment(ax, ay, bx, by, width):
    """A line from a to b with round ends."""
    vx, vy = bx - ax, by - ay
    length2 = vx * vx + vy * vy

    def inside(x, y):
        t = ((x - ax) * vx + (y - ay) * vy) / length2
        t = min(1.0, max(0.0, t))
        px, py = ax + t * vx - x, ay + t * vy - y
        return px * px + py * py <= width * width / 4

    return inside


def clock_angle(cx, cy, x, y):
    """Degrees clockwise from 12 o'clock."""
    return math.degrees(math.atan2(x - cx, cy - y)) % 360.0


def wedge(cx, cy, r, start, end):
    """A pie slice from clock angle start to end (clockwise)."""

    def inside(x, y):
        if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
            return False
        a = clock_angle(cx, cy, x, y)
        return start <= a <= end

    return inside


def arc(cx, cy, r, width, start, end):
    """A ring segment between clock angles start and end."""

    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > width / 2:
            return False
        a = clock_angle(cx, cy, x, y)
        return start <= a <= end

    return inside


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def hand_point(cx, cy, r, angle):
    a = math.radians(angle)
    return cx + r * math.sin(a), cy - r * math.cos(a)


# ----------------------------------------------------------------------------- paints
# A paint is a function (x, y) -> (r, g, b, a) with components 0..1.


def hex_colour(text, alpha=1.0):
    text = text.lstrip("#")
    return tuple(int(text[i : i + 2], 16) / 255 for i in (0, 2, 4)) + (alpha,)


def solid(text, alpha=1.0):
    c = hex_colour(text, alpha)
    return lambda x, y: c


def mix(c0, c1, t):
    t = min(1.0, max(0.0, t))
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def linear(c0, c1, x0, y0, x1, y1):
    """A gradient from colour c0 at (x0, y0) to c1 at (x1, y1)."""
    a, b = hex_colour(c0), hex_colour(c1)
    vx, vy = x1 - x0, y1 - y0
    length2 = vx * vx + vy * vy
    return lambda x, y: mix(a, b, ((x - x0) * vx + (y - y0) * vy) / length2)


# ----------------------------------------------------------------------------- rendering


SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
PNG_FROM = 48  # images this large are stored as PNG


def design_size(size):
    """The drawing an image of `size` pixels uses: the one made for 16 or the one for 32."""
    return 16 if size <= 16 else 32


def render(size, layers):
    """Returns rows of (r, g, b, a) bytes, not premultiplied, top row first. The layers are
    drawn in the coordinates of design_size(size) and scaled to `size`."""
    rows = []
    samples = SAMPLES if size <= 48 else 4 if size <= 64 else 2
    step = 1.0 / samples
    count = samples * samples
    scale = design_size(size) / size
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for sy in range(samples):
                y = (py + (sy + 0.5) * step) * scale
                for sx in range(samples):
                    x = (px + (sx + 0.5) * step) * scale
                    r = g = b = a = 0.0
                    for shape, paint in layers:
                        if shape(x, y):
                            lr, lg, lb, la = paint(x, y)
                            r = lr * la + r * (1 - la)
                            g = lg * la + g * (1 - la)
                            b = lb * la + b * (1 - la)
                            a = la + a * (1 - la)
                    acc[0] += r
                    acc[1] += g
                    acc[2] += b
                    acc[3] += a
            a = acc[3] / count
            if a <= 0.0:
                row.append((0, 0, 0, 0))
                continue
            row.append(
                tuple(round(min(1.0, c / count / a) * 255) for c in acc[:3]) + (round(a * 255),)
            )
        rows.append(row)
    return rows


# ----------------------------------------------------------------------------- drawings


def stopwatch(size):
    small = design_size(size) == 16
    if small:
        cx, cy, rim_r, face, wedge_r = 8.0, 9.0, 7.4, 5.9, 5.0
    else:
        cx, cy, rim_r, face, wedge_r = 16.0, 18.0, 13.4, 10.9, 9.6
    layers = []
    add = lambda shape, paint: layers.append((shape, paint))
    # crown with its cap, and the side button
    if small:
        add(rect(6.5, 0.5, 9.5, 1.8), solid("1f2b38"))
        add(rect(7.3, 1.5, 8.7, 2.6), solid("3b4b5c"))
        add(segment(12.6, 2.6, 13.8, 1.4, 1.6), solid("1f2b38"))
    else:
        add(round_rect(12.5, 0.5, 19.5, 3.5, 1.0), linear("6d8196", "1f2b38", 0, 0.5, 0, 3.5))
        add(rect(14.5, 3.0, 17.5, 5.5), solid("3b4b5c"))
        add(segment(25.0, 6.6, 27.2, 4.4, 3.2), solid("1f2b38"))
        add(segment(25.2, 6.4, 26.8, 4.8, 1.6), solid("6d8196"))
    # case: dark outline, then a metal ring lit from the top left
    add(circle(cx, cy, rim_r), solid("17212b"))
    metal = linear("9fb1c3", "34465a", cx - rim_r, cy - rim_r, cx + rim_r * 0.6, cy + rim_r)
    add(circle(cx, cy, rim_r - (0.8 if small else 1.0)), metal)
    # face
    add(circle(cx, cy, face), linear("ffffff", "dfe7ef", cx, cy - face, cx, cy + face))
    # the time left: a wedge from 12 o'clock to 8 o'clock
    red = linear("ff6b57", "d9281c", cx, cy - wedge_r, cx, cy + wedge_r)
    add(wedge(cx, cy, wedge_r, 0.0, 240.0), red)
    if not small:
        # twelve ticks, the quarters longer
        for k in range(12):
            ang = k * 30.0
            inner = face - (2.6 if k % 3 == 0 else 1.5)
            ax, ay = hand_point(cx, cy, inner, ang)
            bx, by = hand_point(cx, cy, face - 0.6, ang)
            add(segment(ax, ay, bx, by, 1.3 if k % 3 == 0 else 0.9), solid("2a3644"))
        # hand at the wedge's edge, and the hub
        hx, hy = hand_point(cx, cy, face - 1.2, 240.0)
        add(segment(cx, cy, hx, hy, 1.8), solid("1b2530"))
        add(circle(cx, cy, 2.0), solid("1b2530"))
        add(circle(cx, cy, 0.9), solid("ff6b57"))
        # a glint on the glass
        add(arc(cx, cy, face - 1.2, 1.0, 290.0, 340.0), solid("ffffff", 0.85))
    else:
        hx, hy = hand_point(cx, cy, face - 0.4, 240.0)
        add(segment(cx, cy, hx, hy, 1.1), solid("1b2530"))
        add(circle(cx, cy, 1.1), solid("1b2530"))
    return render(size, layers)


def bell_profile(size, grow):
    """The bell's body: a dome on top of flaring sides, widened by grow pixels."""
    if design_size(size) == 16:
        cx, top, shoulder, lip_y, dome_r, lip_w = 8.0, 2.2, 5.6, 11.6, 3.4, 6.6
    else:
        cx, top, shoulder, lip_y, dome_r, lip_w = 16.0, 4.4, 11.4, 23.6, 7.0, 13.2

    def inside(x, y):
        if y < top - grow or y > lip_y + grow:
            return False
        if y <= shoulder:
            return (x - cx) ** 2 + (y - shoulder) ** 2 <= (dome_r + grow) ** 2
        t = (y - shoulder) / (lip_y - shoulder)
        half = dome_r + (lip_w - dome_r) * t**2.2 + grow
        return abs(x - cx) <= half

    return inside


def bell(size):
    small = design_size(size) == 16
    cx = 8.0 if small else 16.0
    layers = []
    add = lambda shape, paint: layers.append((shape, paint))
    outline = "6b4300"
    gold = linear("fff3a8", "c07f00", cx - (6 if small else 12), 0, cx + (6 if small else 12), 0)
    # ringing marks on both sides
    if small:
        add(arc(cx, 7.5, 7.4, 1.0, 295.0, 335.0), solid("e0861b"))
        add(arc(cx, 7.5, 7.4, 1.0, 25.0, 65.0), solid("e0861b"))
    else:
        for r in (13.6, 16.2):
            add(arc(cx, 15.0, r, 1.4, 292.0, 330.0), solid("e0861b"))
            add(arc(cx, 15.0, r, 1.4, 30.0, 68.0), solid("e0861b"))
    # the loop on top
    if small:
        add(minus(circle(cx, 1.7, 1.5), circle(cx, 1.7, 0.6)), solid(outline))
    else:
        add(minus(circle(cx, 3.2, 2.8), circle(cx, 3.2, 1.3)), solid(outline))
        add(minus(circle(cx, 3.2, 2.0), circle(cx, 3.2, 1.3)), solid("d89a12"))
    # clapper below the lip
    if small:
        add(circle(cx, 13.3, 1.9), solid(outline))
        add(circle(cx, 13.2, 1.1), solid("e9a91c"))
    else:
        add(circle(cx, 27.0, 3.4), solid(outline))
        add(circle(cx, 26.8, 2.4), linear("fff3a8", "c07f00", cx - 2.4, 25, cx + 2.4, 28))
    # body with outline
    add(bell_profile(size, 0.9 if small else 1.2), solid(outline))
    add(bell_profile(size, 0.0), gold)
    # lip band
    if small:
        add(round_rect(0.9, 10.4, 15.1, 12.6, 1.0), solid(outline))
        add(round_rect(1.7, 10.9, 14.3, 11.9, 0.5), linear("ffe680", "b57400", 1.7, 0, 14.3, 0))
    else:
        add(round_rect(1.6, 21.2, 30.4, 25.6, 2.2), solid(outline))
        add(round_rect(2.8, 22.2, 29.2, 24.6, 1.2), linear("ffe680", "b57400", 2.8, 0, 29.2, 0))
    # highlight down the left flank
    if small:
        add(segment(5.6, 4.8, 4.4, 9.0, 1.0), solid("ffffff", 0.75))
    else:
        add(segment(11.6, 9.0, 9.0, 18.6, 2.0), solid("ffffff", 0.7))
        add(circle(12.6, 7.4, 1.1), solid("ffffff", 0.7))
    return render(size, layers)


# ----------------------------------------------------------------------------- files


def ico_image(rows):
    """One icon image: BITMAPINFOHEADER, BGRA pixels bottom-up, then the AND mask."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a < 128:  # transparent where alpha is not honoured
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return header + bytes(pixels) + bytes(mask)


def png_rgba(rows):
    """An RGBA PNG of the image, as an icon file holds its largest images."""
    size = len(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", ihdr)
        + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        + chunk(b"IEND", b"")
    )


def ico_file(images):
    count = len(images)
    out = bytearray(struct.pack("<HHH", 0, 1, count))
    offset = 6 + 16 * count
    blobs = []
    for rows in images:
        size = len(rows)
        blob = png_rgba(rows) if size >= PNG_FROM else ico_image(rows)
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
        blobs.append(blob)
    for blob in blobs:
        out += blob
    return bytes(out)


def png_file(width, height, pixel):
    """A truecolour PNG; pixel(x, y) gives (r, g, b)."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw += bytes(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", ihdr)
        + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        + chunk(b"IEND", b"")
    )


def preview(images, path):
    """Every image at 8x and at 1x, on three backgrounds: white, button face, dark."""
    backgrounds = [(255, 255, 255), (212, 208, 200), (40, 44, 52)]
    scale, gap = 8, 8
    cell = 32 * scale + gap + 32 + gap
    width = gap + len(images) * cell
    height = gap + len(backgrounds) * (32 * scale + gap)
    canvas = [[backgrounds[0]] * width for _ in range(height)]
    for band, bg in enumerate(backgrounds):
        top = band * (32 * scale + gap)
        for y in range(top, top + 32 * scale + gap):
            canvas[y] = [bg] * width

        def put(x, y, rgba):
            r, g, b, a = rgba
            t = a / 255
            canvas[y][x] = tuple(round(c * t + k * (1 - t)) for c, k in zip((r, g, b), bg))

        for i, rows in enumerate(images):
            left, size = gap + i * cell, len(rows)
            for y in range(size * scale):
                for x in range(size * scale):
                    put(left + x, top + gap + y, rows[y // scale][x // scale])
            for y in range(size):
                for x in range(size):
                    put(left + 32 * scale + gap + x, top + gap + y, rows[y][x])
    path.write_bytes(png_file(width, height, lambda x, y: canvas[y][x]))


def main():
    here = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=here / "src" / "resources" / "icons")
    parser.add_argument("--preview", type=pathlib.Path, help="also write a PNG preview here")
    args = parser.parse_args()

    watch = [stopwatch(size) for size in SIZES]
    alarm = [bell(size) for size in SIZES]
    args.out.mkdir(parents=True, exist_ok=True)
    (args.out / "kobu.ico").write_bytes(ico_file(watch))
    (args.out / "kobu_alt.ico").write_bytes(ico_file(alarm))
    if args.preview:
        # The two drawings at the sizes they were made for.
        pick = lambda images: [images[SIZES.index(s)] for s in (16, 32)]
        preview(pick(watch) + pick(alarm), args.preview)


if __name__ == "__main__":
    main()
