"""A small writer of clip documents: SVG with the rc: timeline attributes of docs/clip-format.md."""

from xml.sax.saxutils import escape, quoteattr

SVG_NS = "http://www.w3.org/2000/svg"
RC_NS = "urn:roadcode:clip:1"


def num(value):
    """A coordinate as short text: at most two decimals, no trailing zeros."""
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


class Node:
    # role is never written: it tells the build's checks what a drawn text is ("sign" for the
    # words of a road sign, "dial" for an instrument's graduations, "mark" for the labels of the
    # road users a question names); a text without a role is a label.
    __slots__ = ("tag", "attrs", "children", "text", "role")

    def __init__(self, tag, attrs=None, children=None, text=None):
        self.tag = tag
        self.attrs = attrs or {}
        self.children = children or []
        self.text = text
        self.role = None

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def add(self, *children):
        for child in children:
            if child is None:
                continue
            if isinstance(child, (list, tuple)):
                self.add(*child)
            else:
                self.children.append(child)
        return self

    def write(self, out):
        out.append("<" + self.tag)
        for key, value in self.attrs.items():
            if value is None:
                continue
            if isinstance(value, float):
                value = num(value)
            out.append(f" {key}={quoteattr(str(value))}")
        if not self.children and self.text is None:
            out.append("/>")
            return
        out.append(">")
        if self.text is not None:
            out.append(escape(self.text))
        for child in self.children:
            child.write(out)
        out.append(f"</{self.tag}>")


# Attributes whose names a keyword argument cannot spell.
SPECIAL = {
    "class_": "class",
    "rc_name": "rc:name",
    "rc_frames": "rc:frames",
    "href": "href",
}


def el(tag, *children, **attrs):
    named = {}
    for key, value in attrs.items():
        named[SPECIAL.get(key, key.replace("_", "-"))] = value
    return Node(tag, named).add(*children)


# The application reads the first family name of a list and maps it to the face it draws
# (Liberation Sans); a browser skips that unknown name and draws the same face from the rest.
FAMILIES = {
    "HelveticaNeue": "HelveticaNeue, 'Liberation Sans', Arial, sans-serif",
    "HelveticaNeue-Bold": "HelveticaNeue-Bold, 'Liberation Sans', Arial, sans-serif",
}


def text(x, y, content, size=16, fill="#000000", anchor="start", weight=None, family="HelveticaNeue",
         role=None, **attrs):
    if family == "HelveticaNeue-Bold" and weight is None:
        # A browser draws the bold face only when the weight says so.
        weight = "bold"
    node = el("text", x=float(x), y=float(y), font_family=FAMILIES.get(family, family), font_size=float(size),
              fill=fill, text_anchor=anchor, font_weight=weight, **attrs)
    node.text = content
    node.role = role
    return node


def with_role(node, role):
    """Gives every text of a drawing the role (see Node)."""
    for child in node.walk():
        if child.tag == "text":
            child.role = role
    return node


def points(pairs):
    return " ".join(f"{num(x)},{num(y)}" for x, y in pairs)


def polygon(pairs, fill, **attrs):
    return el("polygon", points=points(pairs), fill=fill, **attrs)


def path(d, fill="none", **attrs):
    return el("path", d=d, fill=fill, **attrs)


def rect(x, y, w, h, fill, **attrs):
    return el("rect", x=float(x), y=float(y), width=float(w), height=float(h), fill=fill, **attrs)


def circle(cx, cy, r, fill, **attrs):
    return el("circle", cx=float(cx), cy=float(cy), r=float(r), fill=fill, **attrs)


def line(x1, y1, x2, y2, stroke, width=1.0, **attrs):
    return el("line", x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2), stroke=stroke,
              stroke_width=float(width), **attrs)


def dashes(x1, y1, x2, y2, dash, gap, stroke, width):
    """A dashed line as separate strokes: clip documents draw no dash patterns."""
    import math
    length = math.hypot(x2 - x1, y2 - y1)
    if length == 0:
        return None
    ux, uy = (x2 - x1) / length, (y2 - y1) / length
    parts, at = [], 0.0
    while at < length:
        end = min(length, at + dash)
        parts.append(f"M{num(x1 + ux * at)} {num(y1 + uy * at)} L{num(x1 + ux * end)} {num(y1 + uy * end)}")
        at += dash + gap
    return el("path", d=" ".join(parts), fill="none", stroke=stroke, stroke_width=float(width))


def group(*children, transform=None, **attrs):
    return el("g", *children, transform=transform, **attrs)


def translate(x, y, scale=1.0, rotate=0.0):
    parts = [f"translate({num(x)} {num(y)})"]
    if rotate:
        parts.append(f"rotate({num(rotate)})")
    if scale != 1.0:
        parts.append(f"scale({num(scale)})")
    return " ".join(parts)


def key(frame, transform=None, opacity=None, visibility=None):
    node = Node("rc:key", {"frame": frame})
    if transform is not None:
        node.attrs["transform"] = transform
    if opacity is not None:
        node.attrs["opacity"] = num(opacity)
    if visibility is not None:
        node.attrs["visibility"] = visibility
    return node


class Document:
    """A clip document of a declared stage; drawing happens in a 800 x 344 design space that is
    scaled to the stage, so the same scene makes a still, a GIF or a video."""

    DESIGN_W = 800
    DESIGN_H = 344

    def __init__(self, width=800, height=344, frame_rate=12, frame_count=1):
        self.width = width
        self.height = height
        self.frame_rate = frame_rate
        self.frame_count = frame_count
        self.defs = Node("defs")
        self.body = []
        self._ids = set()

    def define(self, ident, node):
        """Puts a reusable drawing into defs once; `use` it by #ident."""
        if ident not in self._ids:
            self._ids.add(ident)
            node.attrs["id"] = ident
            self.defs.add(node)
        return ident

    def has(self, ident):
        return ident in self._ids

    def add(self, *nodes):
        for node in nodes:
            if isinstance(node, (list, tuple)):
                self.add(*node)
            elif node is not None:
                self.body.append(node)

    def labels(self):
        """The texts drawn without a role: labels, as opposed to signs, dials and marks."""
        return [node.text for part in [self.defs] + self.body for node in part.walk()
                if node.tag == "text" and node.role is None and node.text and node.text.strip()]

    def to_string(self):
        root = Node("svg", {
            "xmlns": SVG_NS,
            "xmlns:rc": RC_NS,
            "width": str(self.width),
            "height": str(self.height),
            "rc:frameRate": str(self.frame_rate),
            "rc:frameCount": str(self.frame_count),
        })
        if self.defs.children:
            root.children.append(self.defs)
        for node in self.body:
            merge_keys(node)
        if (self.width, self.height) != (self.DESIGN_W, self.DESIGN_H):
            # The design space fitted to the stage; the reader applies the fit to the keys'
            # transforms as well.
            root.attrs["viewBox"] = f"0 0 {self.DESIGN_W} {self.DESIGN_H}"
        root.children.extend(self.body)
        out = ['<?xml version="1.0" encoding="UTF-8"?>\n']
        root.write(out)
        out.append("\n")
        return "".join(out)


def merge_keys(node):
    """One key per frame, in frame order, whichever order the drawing code added them in."""
    keys = [child for child in node.children if child.tag == "rc:key"]
    if not keys:
        return
    merged = {}
    for k in keys:
        merged.setdefault(int(k.attrs["frame"]), {}).update({n: v for n, v in k.attrs.items() if n != "frame"})
    others = [child for child in node.children if child.tag != "rc:key"]
    node.children = others + [Node("rc:key", {"frame": frame, **merged[frame]}) for frame in sorted(merged)]


def use(ident, transform=None, **attrs):
    return el("use", href="#" + ident, transform=transform, **attrs)


def animated(node, frames, first=1):
    """Adds a key per frame where the transform or opacity changes. `frames` is a list of
    (transform, opacity) from frame `first` on; the first entry becomes the node's own value."""
    last = None
    for index, (transform, opacity) in enumerate(frames):
        frame = first + index
        value = (transform, opacity)
        if index == 0:
            if transform is not None:
                node.attrs["transform"] = transform
            if opacity is not None:
                node.attrs["opacity"] = num(opacity)
        elif value != last:
            node.add(key(frame, transform=transform, opacity=opacity))
        last = value
    return node
