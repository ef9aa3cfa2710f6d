#!/usr/bin/env python3
"""Writes the interface pictures, all in one style: rounded shapes with a dark outline of their own
hue, a light top and a darker lip, a soft shadow below, a warm palette.

  assets/Pictures/UI/       buttons (button = white, for screens that tint it; button_orange,
                            _green, _blue, _yellow, _grey, _red in colour), window (popups), panel
                            (white, tinted), hud_top / hud_bottom (in-game bars), bar_track /
                            bar_fill / bar_fill_warn (time bar, the last when time runs short), slider_track (volume), exp_track / exp_fill (experience bar), knob, frame
                            (input fields), badge (counts), icon_shuffle / icon_goldfinger /
                            icon_hint (props), star / star_empty, sparkle, box_closed / box_open,
                            hand, arrow / arrow_down (tutorial), mask (behind popups), glow (a
                            halo behind an armed prop)
  assets/Sprites/Menu/      ui_menu_title (the hall's title plate), ui_menu_bm_star2 / _star3
                            (a level's earned and missing stars), ui_menu_lock, ui_menu_box

Nine-sliced pictures get a "<name>.sprite.json" beside them; their borders are where the
corners end, in pixels (one picture pixel is one canvas unit when sliced).

Needs rsvg-convert (librsvg2-bin); the title plate's two cubes show Twemoji pictures, fetched
once by fetch_twemoji.sh (npm). Usage: tools/art/make_ui_pictures.py
"""

import math
import os

import artlib

UI = os.path.join(artlib.ASSETS, "Pictures", "UI")
MENU = os.path.join(artlib.ASSETS, "Sprites", "Menu")

# Candy colours: face top, face bottom, lip, outline.
CANDY = {
    "orange": ("#FFC55E", "#F7921F", "#C8621A", "#7E3A10"),
    "green": ("#A2E56F", "#56B93B", "#2F8A2A", "#1C5520"),
    "blue": ("#92D2FF", "#3E97E6", "#2566B8", "#143C74"),
    "yellow": ("#FFE36E", "#F5B622", "#C98712", "#704A06"),
    "grey": ("#DCD5CE", "#A79C92", "#7A6F66", "#4A423B"),
    "red": ("#FF8E7C", "#E8483A", "#B02A22", "#661510"),
    # White and greys only, so a screen's tint gives the colour and the shading stays.
    "white": ("#FFFFFF", "#ECECEC", "#B4B4B4", "#808080"),
}

SHADOW = ('<filter id="{id}" x="-30%" y="-30%" width="160%" height="170%">'
          '<feGaussianBlur in="SourceAlpha" stdDeviation="{blur}"/><feOffset dy="{dy}" result="b"/>'
          '<feFlood flood-color="#2A1606" flood-opacity="{alpha}"/><feComposite in2="b" operator="in" result="s"/>'
          '<feMerge><feMergeNode in="s"/><feMergeNode in="SourceGraphic"/></feMerge></filter>')


def shadow(id_, blur=3, dy=4, alpha=0.35):
    return SHADOW.format(id=id_, blur=blur, dy=dy, alpha=alpha)


def vgrad(id_, *stops):
    parts = "".join('<stop offset="%s" stop-color="%s"%s/>' % (o, c, (' stop-opacity="%s"' % a) if a is not None else "")
                    for o, c, a in [(s + (None,))[:3] for s in stops])
    return '<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">%s</linearGradient>' % (id_, parts)


def save(folder, name, width, height, body, border=None):
    artlib.rasterise(artlib.svg_document(width, height, body), os.path.join(folder, name + ".png"), width, height)
    sidecar = os.path.join(folder, name + ".sprite.json")
    if border:
        artlib.write_json(sidecar, {"rect": [0, 0, width, height], "pivot": [0.5, 0.5], "border": list(border),
                                    "pixelsPerUnit": 100})
    elif os.path.exists(sidecar):
        os.remove(sidecar)


# --- buttons, panels, bars -------------------------------------------------------------------

def candy_button(name, colours):
    top, bottom, lip, outline = colours
    # 128 x 128: the shape spans x 4..124, y 3..118 (lip below the face), shadow under it.
    body = f"""<defs>{shadow("sh", 3, 4, 0.30)}{vgrad("face", ("0", top), ("1", bottom))}
{vgrad("gloss", ("0", "#FFFFFF", 0.75), ("1", "#FFFFFF", 0.05))}</defs>
<g filter="url(#sh)">
  <rect x="5" y="4" width="118" height="112" rx="30" fill="{lip}" stroke="{outline}" stroke-width="3"/>
  <rect x="6.5" y="5.5" width="115" height="95" rx="28" fill="url(#face)"/>
</g>
<rect x="16" y="11" width="96" height="28" rx="14" fill="url(#gloss)"/>
"""
    save(UI, name, 128, 128, body, border=(40, 46, 40, 44))


def window():
    body = f"""<defs>{shadow("sh", 7, 8, 0.40)}{vgrad("rim", ("0", "#FFC066"), ("1", "#E07E2C"))}
{vgrad("inner", ("0", "#FFFBF2"), ("1", "#FCEFD8"))}</defs>
<g filter="url(#sh)">
  <rect x="10" y="8" width="172" height="166" rx="46" fill="url(#rim)" stroke="#7A3E12" stroke-width="4"/>
</g>
<rect x="14" y="12" width="164" height="40" rx="20" fill="#FFFFFF" opacity="0.25"/>
<rect x="25" y="23" width="142" height="136" rx="32" fill="url(#inner)" stroke="#D9944E" stroke-width="3"/>
"""
    save(UI, "window", 192, 192, body, border=(64, 68, 64, 64))


def panel():
    body = '<rect x="2" y="2" width="92" height="92" rx="30" fill="#FFFFFF"/>'
    save(UI, "panel", 96, 96, body, border=(34, 34, 34, 34))


def hud_bar(name, flip):
    # The in-game bars: deep plum glass, the side towards the board rounded and edged with light.
    transform = ' transform="translate(0 192) scale(1 -1)"' if flip else ""
    body = f"""<defs>{vgrad("glass", ("0", "#1E1733", 0.86), ("1", "#33284F", 0.80))}</defs>
<g{transform}>
  <path d="M0 0H256V140A36 36 0 0 1 220 176H36A36 36 0 0 1 0 140Z" fill="url(#glass)"/>
  <path d="M0 136A40 40 0 0 0 36 172H220A40 40 0 0 0 256 136" fill="none" stroke="#FFE3B8" stroke-opacity="0.45" stroke-width="4"/>
</g>"""
    border = (60, 8, 60, 60) if flip else (60, 60, 60, 8)
    # Bottom bar: rounded at its top. Border order: left, bottom, right, top.
    save(UI, name, 256, 192, body, border=border)


def bar(name, height, track, fill):
    radius = height / 2 - 2
    w = 128
    if track:
        top, bottom, edge = fill
        body = f"""<defs>{vgrad("g", ("0", top), ("1", bottom))}</defs>
<rect x="1.5" y="1.5" width="{w - 3}" height="{height - 3}" rx="{radius}" fill="url(#g)" stroke="{edge}" stroke-width="3"/>
<rect x="6" y="5" width="{w - 12}" height="{height * 0.3:.1f}" rx="{height * 0.15:.1f}" fill="#000000" opacity="0.18"/>"""
    else:
        top, bottom, edge = fill
        body = f"""<defs>{vgrad("g", ("0", top), ("1", bottom))}</defs>
<rect x="1.5" y="1.5" width="{w - 3}" height="{height - 3}" rx="{radius}" fill="url(#g)" stroke="{edge}" stroke-width="3"/>
<rect x="{radius * 0.6:.1f}" y="{height * 0.16:.1f}" width="{w - radius * 1.2:.1f}" height="{height * 0.22:.1f}" rx="{height * 0.11:.1f}" fill="#FFFFFF" opacity="0.55"/>"""
    cap = int(height / 2)
    save(UI, name, w, height, body, border=(cap, cap - 1, cap, cap - 1))


def knob():
    body = f"""<defs>{shadow("sh", 3, 3, 0.35)}<radialGradient id="k" cx="40%" cy="32%" r="70%">
<stop offset="0" stop-color="#FFFFFF"/><stop offset="0.7" stop-color="#F4EEE6"/><stop offset="1" stop-color="#D8CDBF"/></radialGradient></defs>
<g filter="url(#sh)"><circle cx="48" cy="45" r="38" fill="url(#k)" stroke="#8C7A66" stroke-width="3"/></g>
<ellipse cx="42" cy="30" rx="18" ry="9" fill="#FFFFFF" opacity="0.8"/>"""
    save(UI, "knob", 96, 96, body)


def frame():
    body = ('<rect x="3" y="3" width="90" height="90" rx="22" fill="#FFFFFF" fill-opacity="0.07" '
            'stroke="#F3E6D2" stroke-opacity="0.9" stroke-width="3"/>')
    save(UI, "frame", 96, 96, body, border=(28, 28, 28, 28))


def badge():
    body = f"""<defs>{shadow("sh", 2.5, 3, 0.35)}{vgrad("r", ("0", "#FF7A66"), ("1", "#DE3526"))}</defs>
<g filter="url(#sh)"><circle cx="48" cy="45" r="40" fill="#FFFFFF" stroke="#7A1A10" stroke-width="3"/>
<circle cx="48" cy="45" r="32" fill="url(#r)"/></g>
<ellipse cx="48" cy="27" rx="20" ry="8" fill="#FFFFFF" opacity="0.35"/>"""
    save(UI, "badge", 96, 96, body)


def glow():
    # White and soft-edged, tinted by the screen: a halo laid behind a button (the armed gold
    # finger). Sliced, so its soft rim keeps its width round a button of any size.
    body = """<defs><filter id="b" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="9"/></filter></defs>
<rect x="24" y="24" width="80" height="80" rx="26" fill="#FFFFFF" filter="url(#b)"/>"""
    save(UI, "glow", 128, 128, body, border=(56, 56, 56, 56))


def mask():
    # White: the view sets the colour and its alpha; the corners stay darker than the middle.
    body = """<defs><radialGradient id="v" cx="50%" cy="50%" r="71%">
<stop offset="0" stop-color="#FFFFFF" stop-opacity="0.80"/><stop offset="0.6" stop-color="#FFFFFF" stop-opacity="0.88"/>
<stop offset="1" stop-color="#FFFFFF" stop-opacity="1"/></radialGradient></defs>
<rect width="128" height="128" fill="url(#v)"/>"""
    save(UI, "mask", 128, 128, body)


# --- icons -----------------------------------------------------------------------------------

def disc_icon(name, colours, glyph, size=160):
    top, bottom, outline = colours
    body = f"""<defs>{shadow("sh", 3, 4, 0.35)}{vgrad("d", ("0", top), ("1", bottom))}
{vgrad("gl", ("0", "#FFFFFF", 0.7), ("1", "#FFFFFF", 0))}</defs>
<g transform="scale({size / 160})">
<g filter="url(#sh)"><circle cx="80" cy="76" r="68" fill="#FFFFFF" stroke="{outline}" stroke-width="4"/>
<circle cx="80" cy="76" r="58" fill="url(#d)"/></g>
<ellipse cx="80" cy="44" rx="40" ry="20" fill="url(#gl)"/>
{glyph}
</g>"""
    save(UI, name, size, size, body)


SHUFFLE_GLYPH = """<g fill="none" stroke="#143C74" stroke-width="17" stroke-linecap="round" stroke-linejoin="round" opacity="0.35" transform="translate(0 3)">
<path d="M42 58H58C76 58 84 94 102 94H112"/><path d="M42 94H58C76 94 84 58 102 58H112"/></g>
<g fill="none" stroke="#FFFFFF" stroke-width="12" stroke-linecap="round" stroke-linejoin="round">
<path d="M42 58H58C76 58 84 94 102 94H108"/><path d="M42 94H58C76 94 84 58 102 58H108"/></g>
<path d="M104 44L124 58L104 72Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="4" stroke-linejoin="round"/>
<path d="M104 80L124 94L104 108Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="4" stroke-linejoin="round"/>"""

# A hand with the index finger up, as used for pointing at a block (gold finger and tutorial).
HAND_PATH = ("M38 6C31 6 26 11 26 18V64C22 60 16 58 11 60C5 63 3 70 7 76L26 104C31 112 40 118 52 118H66"
             "C82 118 94 106 94 90V62C94 56 89 51 83 51C80 51 77 52 75 54C74 48 69 44 63 44C59 44 56 46 54 48"
             "C52 43 47 40 42 41C44 40 50 40 50 40V18C50 11 45 6 38 6Z")


def gold_finger_glyph():
    return f"""<g transform="translate(38 22) scale(0.72)">
<path d="{HAND_PATH}" fill="#8A5A12" opacity="0.35" transform="translate(0 5)"/>
<path d="{HAND_PATH}" fill="#FFFFFF" stroke="#9A6410" stroke-width="6" stroke-linejoin="round"/>
<path d="M54 48V70M75 54V72" stroke="#D9B070" stroke-width="5" stroke-linecap="round" fill="none"/>
</g>
<path d="M118 26L122 38L134 42L122 46L118 58L114 46L102 42L114 38Z" fill="#FFFFFF"/>
<path d="M36 100L38.5 107L45 109L38.5 111L36 118L33.5 111L27 109L33.5 107Z" fill="#FFFFFF" opacity="0.9"/>"""


HINT_GLYPH = """<g transform="translate(0 2)">
<path d="M80 34C63 34 51 47 51 62C51 72 56 79 62 85C65 88 67 92 67 96H93C93 92 95 88 98 85C104 79 109 72 109 62C109 47 97 34 80 34Z"
 fill="#FFF6C2" stroke="#1C5520" stroke-width="5" stroke-linejoin="round"/>
<path d="M68 102H92M70 112H90" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round"/>
<path d="M66 58C68 50 73 46 80 45" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" fill="none"/>
</g>"""


# --- stars, effects, boxes -------------------------------------------------------------------

def star_points(cx, cy, outer, inner):
    points = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = outer if k % 2 == 0 else inner
        points.append("%.2f,%.2f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return " ".join(points)


def star(folder, name, size, fill_top, fill_bottom, outline, shine, inset=False):
    s = size / 256
    pts = star_points(128, 136, 112, 50)
    inner_pts = star_points(128, 136, 84, 37)
    shine_part = ""
    if shine:
        shine_part = f"""<polygon points="{star_points(128, 136, 100, 44)}" fill="none" stroke="#FFFFFF" stroke-opacity="0.45" stroke-width="6" stroke-linejoin="round" clip-path="url(#upper)"/>
<ellipse cx="92" cy="98" rx="16" ry="10" fill="#FFFFFF" opacity="0.8" transform="rotate(-30 92 98)"/>"""
    depth = ""
    if inset:
        depth = f'<polygon points="{inner_pts}" fill="#000000" opacity="0.08" transform="translate(0 -6)" stroke="#000000" stroke-opacity="0.08" stroke-width="10" stroke-linejoin="round"/>'
    body = f"""<defs>{shadow("sh", 4, 6, 0.35)}{vgrad("f", ("0", fill_top), ("1", fill_bottom))}
<clipPath id="upper"><rect width="256" height="120"/></clipPath></defs>
<g transform="scale({s})">
<g filter="url(#sh)"><polygon points="{pts}" fill="url(#f)" stroke="{outline}" stroke-width="14" stroke-linejoin="round"/></g>
{depth}{shine_part}
</g>"""
    save(folder, name, size, size, body)


def sparkle():
    rays = []
    for k in range(12):
        a = k * 30
        length = 120 if k % 2 == 0 else 84
        rays.append(f'<path d="M128 128L{128 - 9} {128 - length}Q128 {128 - length - 8} {128 + 9} {128 - length}Z" '
                    f'transform="rotate({a} 128 128)"/>')
    body = f"""<defs><radialGradient id="g" cx="50%" cy="50%" r="50%">
<stop offset="0" stop-color="#FFFFFF" stop-opacity="1"/><stop offset="0.35" stop-color="#FFFFFF" stop-opacity="0.55"/>
<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>
<radialGradient id="r" cx="50%" cy="50%" r="50%"><stop offset="0.1" stop-color="#FFFFFF" stop-opacity="0.9"/>
<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>
<filter id="blur" x="-10%" y="-10%" width="120%" height="120%"><feGaussianBlur stdDeviation="3"/></filter></defs>
<g fill="url(#r)" filter="url(#blur)">{"".join(rays)}</g>
<circle cx="128" cy="128" r="96" fill="url(#g)"/>"""
    save(UI, "sparkle", 256, 256, body)


def chest(open_):
    outline = "#4A2508"
    wood = vgrad("wood", ("0", "#C98040"), ("1", "#8E4A1C"))
    lid = vgrad("lid", ("0", "#DA9450"), ("1", "#A95C26"))
    gold = vgrad("gold", ("0", "#FFE680"), ("1", "#E8A21C"))
    base = f"""<rect x="34" y="128" width="188" height="96" rx="14" fill="url(#wood)" stroke="{outline}" stroke-width="6"/>
<path d="M40 160H216M40 192H216" stroke="#6E3412" stroke-width="3" opacity="0.5"/>
<rect x="62" y="128" width="24" height="96" fill="url(#gold)" stroke="{outline}" stroke-width="4"/>
<rect x="170" y="128" width="24" height="96" fill="url(#gold)" stroke="{outline}" stroke-width="4"/>"""
    if not open_:
        top = f"""<path d="M34 132V98C34 70 60 52 90 52H166C196 52 222 70 222 98V132Z" fill="url(#lid)" stroke="{outline}" stroke-width="6" stroke-linejoin="round"/>
<path d="M62 54V132H86V52ZM170 52V132H194V54Z" fill="url(#gold)" stroke="{outline}" stroke-width="4" stroke-linejoin="round"/>
<path d="M48 80C56 66 72 60 90 60H120" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" opacity="0.35" fill="none"/>
<rect x="106" y="108" width="44" height="52" rx="10" fill="url(#gold)" stroke="{outline}" stroke-width="5"/>
<path d="M128 122a7 7 0 1 1 0.1 0L133 146H123Z" fill="{outline}"/>"""
        glow = ""
    else:
        top = f"""<path d="M40 112L58 40C62 28 74 22 88 22H168C182 22 194 28 198 40L216 112Z" fill="#5A2A0C" stroke="{outline}" stroke-width="6" stroke-linejoin="round"/>
<path d="M52 106L66 46C68 38 76 34 86 34H170C180 34 188 38 190 46L204 106Z" fill="url(#lid)" opacity="0.55"/>
<ellipse cx="128" cy="132" rx="92" ry="22" fill="#3A1A06" stroke="{outline}" stroke-width="5"/>
<g stroke="#9A5A08" stroke-width="3">
<ellipse cx="96" cy="124" rx="20" ry="11" fill="#FFD84A"/><ellipse cx="134" cy="118" rx="20" ry="11" fill="#FFE06A"/>
<ellipse cx="166" cy="126" rx="20" ry="11" fill="#FFD84A"/><ellipse cx="118" cy="132" rx="20" ry="11" fill="#FFCC33"/>
</g>
<path d="M146 100L158 88L170 100L158 120Z" fill="#5FD0FF" stroke="#1A5A8A" stroke-width="3" stroke-linejoin="round"/>
<path d="M80 104L90 94L100 104L90 118Z" fill="#FF6A8A" stroke="#8A1A3A" stroke-width="3" stroke-linejoin="round"/>"""
        glow = """<radialGradient id="glow" cx="50%" cy="50%" r="50%"><stop offset="0" stop-color="#FFF3A0" stop-opacity="0.95"/>
<stop offset="1" stop-color="#FFF3A0" stop-opacity="0"/></radialGradient>"""
    glow_part = '<ellipse cx="128" cy="104" rx="120" ry="92" fill="url(#glow)"/>' if open_ else ""
    body = f"""<defs>{shadow("sh", 4, 6, 0.40)}{wood}{lid}{gold}{glow}</defs>
{glow_part}<g filter="url(#sh)">{base if not open_ else ""}{top}{base if open_ else ""}</g>"""
    return body


def boxes():
    save(UI, "box_closed", 256, 256, chest(False))
    save(UI, "box_open", 256, 256, chest(True))
    save(MENU, "ui_menu_box", 96, 96, '<g transform="scale(0.375)">' + chest(False) + "</g>")


def lock():
    outline = "#3E2A10"
    body = f"""<defs>{shadow("sh", 3, 4, 0.35)}{vgrad("steel", ("0", "#F2F4F6"), ("1", "#9AA3AD"))}
{vgrad("gold", ("0", "#FFE27A"), ("1", "#E59A1A"))}</defs>
<g filter="url(#sh)">
<path d="M38 62V44C38 27 50 14 64 14C78 14 90 27 90 44V62" fill="none" stroke="{outline}" stroke-width="22"/>
<path d="M38 62V44C38 27 50 14 64 14C78 14 90 27 90 44V62" fill="none" stroke="url(#steel)" stroke-width="13"/>
<rect x="20" y="56" width="88" height="62" rx="16" fill="url(#gold)" stroke="{outline}" stroke-width="5"/>
</g>
<rect x="28" y="62" width="72" height="14" rx="7" fill="#FFFFFF" opacity="0.4"/>
<path d="M64 78a9 9 0 1 1 0.1 0L70 104H58Z" fill="{outline}"/>"""
    save(MENU, "ui_menu_lock", 128, 128, body)


# --- tutorial --------------------------------------------------------------------------------

def hand():
    # 110 x 130 on screen, pivot at the finger tip (30 % across, 10 % down).
    body = f"""<defs>{shadow("sh", 3, 4, 0.35)}{vgrad("skin", ("0", "#FFE2C4"), ("1", "#F5BE8E"))}</defs>
<g filter="url(#sh)" transform="translate(0 9)">
<path d="{HAND_PATH}" fill="url(#skin)" stroke="#7A4626" stroke-width="5" stroke-linejoin="round"/>
<path d="M54 48V70M75 54V74" stroke="#C8845A" stroke-width="4" stroke-linecap="round" fill="none"/>
<path d="M32 20V52" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" opacity="0.55"/>
<rect x="40" y="116" width="58" height="22" rx="6" fill="#4AA3E8" stroke="#143C74" stroke-width="4"/>
</g>"""
    save(UI, "hand", 128, 152, body)


def arrows():
    long_body = f"""<defs>{shadow("sh", 2, 3, 0.35)}{vgrad("y", ("0", "#FFEC8A"), ("1", "#F5B31E"))}</defs>
<g filter="url(#sh)">
<path d="M14 22H412V8L500 32L412 56V42H14A10 10 0 0 1 14 22Z" fill="url(#y)" stroke="#8A5A08" stroke-width="4" stroke-linejoin="round"/>
</g>
<path d="M18 27H408" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" opacity="0.6"/>"""
    save(UI, "arrow", 512, 64, long_body)
    down_body = f"""<defs>{shadow("sh", 3, 4, 0.35)}{vgrad("g", ("0", "#A8F07A"), ("1", "#3FAE3A"))}</defs>
<g filter="url(#sh)">
<path d="M46 8H82A6 6 0 0 1 88 14V60H112L64 118L16 60H40V14A6 6 0 0 1 46 8Z" fill="url(#g)" stroke="#1C5520" stroke-width="5" stroke-linejoin="round"/>
</g>
<path d="M50 16V62" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" opacity="0.55"/>"""
    save(UI, "arrow_down", 128, 128, down_body)


# --- hall title --------------------------------------------------------------------------------

def title_plate():
    folder = artlib.twemoji_folder()
    apple = artlib.emoji_inner(folder, "1f34e", "a")
    star_ = artlib.emoji_inner(folder, "2b50", "s")

    def cube(x, y, size, angle, emoji):
        return f"""<g transform="translate({x} {y}) rotate({angle})" filter="url(#sh2)">
<rect x="{-size / 2}" y="{-size / 2}" width="{size}" height="{size}" rx="{size * 0.18}" fill="#E6DAC0" stroke="#7A5A36" stroke-width="5"/>
<rect x="{-size / 2 + 8}" y="{-size / 2 + 6}" width="{size - 16}" height="{size - 20}" rx="{size * 0.14}" fill="#FFF9EC"/>
<svg x="{-size * 0.36}" y="{-size * 0.38}" width="{size * 0.72}" height="{size * 0.72}" viewBox="0 0 36 36">{emoji}</svg>
</g>"""

    body = f"""<defs>{shadow("sh", 8, 10, 0.45)}{shadow("sh2", 4, 6, 0.40)}
{vgrad("plate", ("0", "#FFCB62"), ("0.55", "#F79A24"), ("1", "#E0741A"))}
{vgrad("ribbon", ("0", "#F0584A"), ("1", "#B8302A"))}
{vgrad("gl", ("0", "#FFFFFF", 0.7), ("1", "#FFFFFF", 0))}</defs>
<g filter="url(#sh)">
  <path d="M60 150L8 120L30 190L8 262L92 262Z" fill="url(#ribbon)" stroke="#5E1410" stroke-width="6" stroke-linejoin="round"/>
  <path d="M964 150L1016 120L994 190L1016 262L932 262Z" fill="url(#ribbon)" stroke="#5E1410" stroke-width="6" stroke-linejoin="round"/>
  <rect x="70" y="60" width="884" height="250" rx="96" fill="url(#plate)" stroke="#6E300C" stroke-width="10"/>
  <rect x="96" y="84" width="832" height="202" rx="76" fill="none" stroke="#FFE7B0" stroke-width="5" opacity="0.85"/>
</g>
<rect x="120" y="82" width="784" height="70" rx="35" fill="url(#gl)"/>
{cube(96, 84, 120, -14, apple)}
{cube(930, 292, 112, 12, star_)}
"""
    save(MENU, "ui_menu_title", 1024, 380, body)


def main():
    artlib.require_rsvg()
    for colour, colours in CANDY.items():
        candy_button("button" if colour == "white" else "button_" + colour, colours)
    window()
    panel()
    hud_bar("hud_top", False)
    hud_bar("hud_bottom", True)
    bar("bar_track", 56, True, ("#120C1E", "#2A2140", "#FFE3B8"))
    bar("bar_fill", 40, False, ("#9BE86A", "#46AC36", "#22641E"))
    bar("bar_fill_warn", 40, False, ("#FF8E7C", "#E23A2C", "#7A1410"))
    bar("slider_track", 44, True, ("#D2BE9E", "#E8D9C0", "#B08E62"))
    bar("exp_track", 60, True, ("#D2BE9E", "#E8D9C0", "#B08E62"))
    bar("exp_fill", 48, False, ("#9BE86A", "#46AC36", "#22641E"))
    knob()
    frame()
    badge()
    glow()
    mask()
    disc_icon("icon_shuffle", ("#8ACFFF", "#2F86D8", "#143C74"), SHUFFLE_GLYPH)
    disc_icon("icon_goldfinger", ("#FFE27A", "#F0A21C", "#704A06"), gold_finger_glyph())
    disc_icon("icon_hint", ("#A2E56F", "#45A834", "#1C5520"), HINT_GLYPH)
    star(UI, "star", 256, "#FFE36B", "#FFAE12", "#B8640A", True)
    star(UI, "star_empty", 256, "#D6CAB8", "#C2B29C", "#A08A6C", False, inset=True)
    star(MENU, "ui_menu_bm_star2", 96, "#FFE36B", "#FFAE12", "#9A520A", True)
    star(MENU, "ui_menu_bm_star3", 96, "#B86A2A", "#9A5220", "#6E3410", False, inset=True)
    sparkle()
    boxes()
    lock()
    hand()
    arrows()
    title_plate()
    print("interface pictures written under", UI, "and", MENU)


if __name__ == "__main__":
    main()
