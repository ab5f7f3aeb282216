"""Text for the picture generators: reads the glyph outlines of a TrueType font (a .ttf, or the
first face of a .ttc) and fills them, anti-aliased, onto a flat_drawing canvas. Standard library
only; enough of the format for the system's CJK font (simple and composite glyphs, cmap formats 4
and 12), no hinting and no kerning."""

import struct

FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
SUBROWS = 4        # vertical samples per pixel; horizontal coverage is exact
CURVE_STEPS = 8    # straight pieces per quadratic curve


class Font:
    def __init__(self, path=FONT):
        with open(path, "rb") as f:
            self.data = f.read()
        base = 0
        if self.data[:4] == b"ttcf":
            base = self._u32(12)
        count = self._u16(base + 4)
        self.tables = {}
        for i in range(count):
            rec = base + 12 + 16 * i
            tag = self.data[rec:rec + 4].decode("latin-1")
            self.tables[tag] = (self._u32(rec + 8), self._u32(rec + 12))
        head = self._table("head")
        self.units_per_em = self._u16(head + 18)
        self.long_loca = self._i16(head + 50) == 1
        hhea = self._table("hhea")
        self.ascender = self._i16(hhea + 4)
        self.metrics = self._u16(hhea + 34)
        self.glyph_count = self._u16(self._table("maxp") + 4)
        self._cmap = self._read_cmap()

    def _u16(self, at):
        return struct.unpack_from(">H", self.data, at)[0]

    def _i16(self, at):
        return struct.unpack_from(">h", self.data, at)[0]

    def _u32(self, at):
        return struct.unpack_from(">I", self.data, at)[0]

    def _table(self, tag):
        if tag not in self.tables:
            raise ValueError("font has no %s table" % tag)
        return self.tables[tag][0]

    def _read_cmap(self):
        cmap = self._table("cmap")
        best = None
        for i in range(self._u16(cmap + 2)):
            rec = cmap + 4 + 8 * i
            platform, encoding, offset = self._u16(rec), self._u16(rec + 2), self._u32(rec + 4)
            fmt = self._u16(cmap + offset)
            if platform == 3 and encoding == 10 and fmt == 12:
                best = (cmap + offset, 12)
                break
            if platform in (0, 3) and fmt == 4 and best is None:
                best = (cmap + offset, 4)
        if best is None:
            raise ValueError("font has no Unicode character map")
        at, fmt = best
        table = {}
        if fmt == 12:
            for g in range(self._u32(at + 12)):
                start, end, glyph = struct.unpack_from(">III", self.data, at + 16 + 12 * g)
                for code in range(start, end + 1):
                    table[code] = glyph + code - start
            return table
        segments = self._u16(at + 6) // 2
        ends, starts = at + 14, at + 16 + 2 * segments
        deltas, ranges = starts + 2 * segments, starts + 4 * segments
        for s in range(segments):
            end, start = self._u16(ends + 2 * s), self._u16(starts + 2 * s)
            delta, range_offset = self._i16(deltas + 2 * s), self._u16(ranges + 2 * s)
            for code in range(start, min(end, 0xFFFE) + 1):
                if range_offset == 0:
                    glyph = (code + delta) & 0xFFFF
                else:
                    glyph = self._u16(ranges + 2 * s + range_offset + 2 * (code - start))
                    glyph = (glyph + delta) & 0xFFFF if glyph else 0
                table[code] = glyph
        return table

    def glyph_index(self, char):
        glyph = self._cmap.get(ord(char), 0)
        if glyph == 0 and not char.isspace():
            raise ValueError("font has no glyph for %r" % char)
        return glyph

    def advance(self, glyph):
        hmtx = self._table("hmtx")
        return self._u16(hmtx + 4 * min(glyph, self.metrics - 1))

    def _glyph_range(self, glyph):
        loca = self._table("loca")
        if self.long_loca:
            start, end = self._u32(loca + 4 * glyph), self._u32(loca + 4 * glyph + 4)
        else:
            start, end = 2 * self._u16(loca + 2 * glyph), 2 * self._u16(loca + 2 * glyph + 2)
        return self._table("glyf") + start, end - start

    def contours(self, glyph, depth=0):
        """The glyph's closed contours as lists of (x, y, on_curve) in font units, y up."""
        if depth > 8 or glyph >= self.glyph_count:
            return []
        at, length = self._glyph_range(glyph)
        if length == 0:
            return []
        count = self._i16(at)
        if count < 0:
            return self._composite(at + 10, depth)
        ends = [self._u16(at + 10 + 2 * i) for i in range(count)]
        points = ends[-1] + 1 if ends else 0
        p = at + 10 + 2 * count
        p += 2 + self._u16(p)
        flags = []
        while len(flags) < points:
            flag = self.data[p]
            p += 1
            repeat = 0
            if flag & 8:
                repeat = self.data[p]
                p += 1
            flags.extend([flag] * (repeat + 1))
        xs, p = self._coords(flags, p, 2, 16)
        ys, p = self._coords(flags, p, 4, 32)
        result, first = [], 0
        for end in ends:
            result.append([(xs[i], ys[i], bool(flags[i] & 1)) for i in range(first, end + 1)])
            first = end + 1
        return result

    def _coords(self, flags, p, short_bit, same_bit):
        values, value = [], 0
        for flag in flags:
            if flag & short_bit:
                step = self.data[p]
                p += 1
                value += step if flag & same_bit else -step
            elif not flag & same_bit:
                value += self._i16(p)
                p += 2
            values.append(value)
        return values, p

    def _composite(self, p, depth):
        result = []
        while True:
            flags, glyph = self._u16(p), self._u16(p + 2)
            p += 4
            if flags & 1:
                dx, dy = self._i16(p), self._i16(p + 2)
                p += 4
            else:
                dx, dy = struct.unpack_from(">bb", self.data, p)
                p += 2
            if not flags & 2:
                dx = dy = 0  # point matching: not used by the fonts drawn here
            a, b, c, d = 1.0, 0.0, 0.0, 1.0
            if flags & 8:
                a = d = self._i16(p) / 16384.0
                p += 2
            elif flags & 0x40:
                a, d = self._i16(p) / 16384.0, self._i16(p + 2) / 16384.0
                p += 4
            elif flags & 0x80:
                a, b, c, d = (self._i16(p + 2 * i) / 16384.0 for i in range(4))
                p += 8
            for contour in self.contours(glyph, depth + 1):
                result.append([(x * a + y * c + dx, x * b + y * d + dy, on) for x, y, on in contour])
            if not flags & 0x20:
                return result


def _flatten(contour):
    """A closed quadratic contour as a polygon."""
    if not contour:
        return []
    points = []
    # Start on a curve point; between two off-curve points lies an implied one.
    start = next((i for i, pt in enumerate(contour) if pt[2]), None)
    if start is None:
        a, b = contour[-1], contour[0]
        ring = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, True)] + contour
    else:
        ring = contour[start:] + contour[:start]
    expanded = []
    for i, pt in enumerate(ring):
        prev = ring[i - 1]
        if i > 0 and not pt[2] and not prev[2]:
            expanded.append(((pt[0] + prev[0]) / 2, (pt[1] + prev[1]) / 2, True))
        expanded.append(pt)
    expanded.append(expanded[0])
    current = expanded[0]
    points.append((current[0], current[1]))
    i = 1
    while i < len(expanded):
        pt = expanded[i]
        if pt[2]:
            points.append((pt[0], pt[1]))
            current = pt
            i += 1
            continue
        control, end = pt, expanded[i + 1]
        for step in range(1, CURVE_STEPS + 1):
            t = step / CURVE_STEPS
            u = 1 - t
            points.append((u * u * current[0] + 2 * u * t * control[0] + t * t * end[0],
                           u * u * current[1] + 2 * u * t * control[1] + t * t * end[1]))
        current = end
        i += 2
    return points


def text_width(font, text, size):
    scale = size / font.units_per_em
    return sum(font.advance(font.glyph_index(ch)) for ch in text) * scale


def draw_text_from(canvas, text, left, baseline, size, color, alpha=1.0):
    """Like draw_text, but starting at x `left`."""
    draw_text(canvas, text, left + text_width(_shared_font(), text, size) / 2, baseline, size, color, alpha)


def draw_text(canvas, text, cx, baseline, size, color, alpha=1.0):
    """Fills `text` at `size` pixels per em, centred on x `cx`, its baseline at y `baseline`."""
    font = _shared_font()
    scale = size / font.units_per_em
    pen = cx - text_width(font, text, size) / 2
    edges = []
    for ch in text:
        glyph = font.glyph_index(ch)
        for contour in font.contours(glyph):
            poly = [(pen + x * scale, baseline - y * scale) for x, y in _flatten(contour)]
            edges.extend(zip(poly, poly[1:] + poly[:1]))
        pen += font.advance(glyph) * scale
    canvas.fill_coverage(_coverage(edges, canvas.w, canvas.h), color, alpha)


def _coverage(edges, w, h):
    """Yields (x, y, coverage) for the polygon edges under the non-zero rule."""
    edges = [(a, b) for a, b in edges if a[1] != b[1]]
    if not edges:
        return
    top = max(0, int(min(min(a[1], b[1]) for a, b in edges)))
    bottom = min(h - 1, int(max(max(a[1], b[1]) for a, b in edges)) + 1)
    for y in range(top, bottom + 1):
        row = {}
        for s in range(SUBROWS):
            sy = y + (s + 0.5) / SUBROWS
            crossings = []
            for (x0, y0), (x1, y1) in edges:
                if (y0 <= sy < y1) or (y1 <= sy < y0):
                    x = x0 + (sy - y0) * (x1 - x0) / (y1 - y0)
                    crossings.append((x, 1 if y1 > y0 else -1))
            crossings.sort()
            winding = 0
            for i, (x, direction) in enumerate(crossings[:-1]):
                winding += direction
                if winding == 0:
                    continue
                xa, xb = max(0.0, x), min(float(w), crossings[i + 1][0])
                for px in range(int(xa), min(w - 1, int(xb)) + 1):
                    part = min(xb, px + 1) - max(xa, px)
                    if part > 0:
                        row[px] = row.get(px, 0.0) + part / SUBROWS
        for px, cov in row.items():
            yield px, y, min(1.0, cov)


_font = None


def _shared_font():
    global _font
    if _font is None:
        _font = Font()
    return _font
