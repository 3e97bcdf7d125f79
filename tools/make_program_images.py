#!/usr/bin/env python3
"""Draws the images of the main window's image list (16 x 16 PNG files) and
writes its manifest, forms/images/pngimagelist1.txt: one line per index, the
file and the commands (object names) that show the image. "PreView.x" names
a button of the preview window; "CodeMagique.x" one of the markup toolbar,
whose glyphs come from tools/make_toolbar_glyphs.py.

Every image is drawn below with a few shapes on a 16 x 16 grid.
Run from the source root:  python3 tools/make_program_images.py
"""
import math
import os
import struct
import zlib

OUTLINE = (60, 60, 80)
PAPER = (255, 255, 255)
GREY = (150, 150, 160)
LIGHT = (215, 215, 225)
YELLOW = (245, 205, 70)
DARK_YELLOW = (195, 145, 30)
BLUE = (40, 95, 205)
LIGHT_BLUE = (140, 185, 245)
RED = (210, 40, 40)
GREEN = (40, 150, 60)
BROWN = (150, 95, 45)
MAGENTA = (190, 40, 170)
BLACK = (20, 20, 20)

# A 3 x 5 font for the few letters the images show.
FONT = {
    'A': ["###", "#.#", "###", "#.#", "#.#"],
    'B': ["##.", "#.#", "##.", "#.#", "##."],
    'D': ["##.", "#.#", "#.#", "#.#", "##."],
    'F': ["###", "#..", "##.", "#..", "#.."],
    'P': ["##.", "#.#", "##.", "#..", "#.."],
    'a': ["...", "##.", "..#", "###", "###"],
    'b': ["#..", "#..", "##.", "#.#", "##."],
    'c': ["...", "...", "###", "#..", "###"],
    '1': [".#.", "##.", ".#.", ".#.", "###"],
    '2': ["##.", "..#", ".#.", "#..", "###"],
    '?': ["##.", "..#", ".#.", "...", ".#."],
    'i': [".#.", "...", ".#.", ".#.", ".#."],
    '+': ["...", ".#.", "###", ".#.", "..."],
}


class Canvas:
    def __init__(self):
        self.px = [[None] * 16 for _ in range(16)]

    def dot(self, x, y, c):
        if 0 <= x < 16 and 0 <= y < 16:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, fill=None, outline=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge and outline:
                    self.dot(x, y, outline)
                elif fill:
                    self.dot(x, y, fill)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.dot(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def circle(self, cx, cy, r, fill=None, outline=None):
        for y in range(16):
            for x in range(16):
                d = math.hypot(x - cx, y - cy)
                if outline and r - 0.5 <= d < r + 0.5:
                    self.dot(x, y, outline)
                elif fill and d < r - 0.5:
                    self.dot(x, y, fill)

    def text(self, x, y, s, c):
        for ch in s:
            for row, bits in enumerate(FONT[ch]):
                for col, b in enumerate(bits):
                    if b == '#':
                        self.dot(x + col, y + row, c)
            x += 4

    def png(self):
        raw = bytearray()
        for row in self.px:
            raw.append(0)
            for c in row:
                raw += bytes((0, 0, 0, 0)) if c is None else bytes(c) + b'\xff'

        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

        header = struct.pack('>IIBBBBB', 16, 16, 8, 6, 0, 0, 0)
        return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(bytes(raw), 9))
                + chunk(b'IEND', b''))


# --- pieces shared by several images ---

def page(c, x0=3, y0=1, x1=12, y1=14, fill=PAPER):
    c.rect(x0, y0, x1, y1, fill=fill, outline=OUTLINE)
    c.line(x1 - 2, y0, x1, y0 + 2, OUTLINE)
    c.dot(x1, y0, None)
    c.dot(x1 - 1, y0, None)
    c.dot(x1, y0 + 1, None)


def text_lines(c, x0, y0, x1, y1, color=GREY, step=2):
    for y in range(y0, y1 + 1, step):
        c.line(x0, y, x1, y, color)


def folder(c, fill=YELLOW):
    c.rect(1, 3, 6, 5, fill=fill, outline=DARK_YELLOW)
    c.rect(1, 5, 14, 13, fill=fill, outline=DARK_YELLOW)


def floppy(c):
    c.rect(2, 2, 13, 13, fill=BLUE, outline=OUTLINE)
    c.rect(4, 2, 11, 6, fill=PAPER, outline=OUTLINE)
    c.rect(5, 9, 10, 13, fill=LIGHT, outline=OUTLINE)
    c.rect(9, 3, 10, 5, fill=OUTLINE)


def printer(c):
    c.rect(4, 1, 11, 6, fill=PAPER, outline=OUTLINE)
    c.rect(1, 6, 14, 11, fill=LIGHT, outline=OUTLINE)
    c.rect(4, 10, 11, 14, fill=PAPER, outline=OUTLINE)
    c.dot(12, 8, GREEN)


def magnifier(c, cx=6, cy=6, r=4.5, fill=LIGHT_BLUE):
    c.circle(cx, cy, r, fill=fill, outline=OUTLINE)
    c.line(cx + 3, cy + 3, 14, 14, BROWN)
    c.line(cx + 4, cy + 3, 14, 13, BROWN)


def arrow_curve(c, left, color=BLUE):
    # An arc over the top and a head at one end.
    for a in range(200, 341, 10):
        t = math.radians(a)
        c.dot(round(8 + 5 * math.cos(t)), round(10 + 5 * math.sin(t)), color)
    if left:
        c.line(2, 10, 5, 7, color)
        c.line(2, 10, 6, 11, color)
    else:
        c.line(13, 10, 10, 7, color)
        c.line(13, 10, 9, 11, color)


def globe(c):
    c.circle(7.5, 7.5, 6.5, fill=LIGHT_BLUE, outline=BLUE)
    c.line(1, 7, 14, 7, BLUE)
    c.line(7, 1, 7, 14, BLUE)
    c.circle(7.5, 7.5, 3.2, outline=BLUE)


def red_cross(c, x=10, y=10):
    c.line(x, y, x + 4, y + 4, RED)
    c.line(x + 4, y, x, y + 4, RED)
    c.line(x + 1, y, x + 5, y + 4, RED)
    c.line(x + 5, y, x + 1, y + 4, RED)


def padlock(c, open_):
    # The shackle first; the body covers its feet. Open, it stands aside.
    if open_:
        c.rect(9, 1, 14, 8, outline=OUTLINE)
    else:
        c.rect(5, 2, 10, 8, outline=OUTLINE)
    c.rect(3, 7, 12, 14, fill=YELLOW, outline=DARK_YELLOW)
    c.rect(7, 9, 8, 11, fill=OUTLINE)


# --- the images, by index ---

def img_new(c):
    page(c)
    c.text(5, 8, '+', GREEN)


def img_open(c):
    folder(c)
    c.rect(3, 8, 15, 13, fill=(250, 225, 120), outline=DARK_YELLOW)


def img_save(c):
    floppy(c)


def img_print(c):
    printer(c)
    text_lines(c, 5, 12, 10, 12, GREY)


def img_preview(c):
    page(c, 1, 1, 10, 14)
    text_lines(c, 3, 4, 8, 10)
    magnifier(c, 9, 9, 3.5)


def img_cut(c):
    c.line(4, 1, 10, 9, OUTLINE)
    c.line(11, 1, 5, 9, OUTLINE)
    c.circle(4, 12, 2.5, outline=RED)
    c.circle(11, 12, 2.5, outline=RED)


def img_copy(c):
    page(c, 1, 1, 9, 11)
    page(c, 6, 4, 14, 14)
    text_lines(c, 8, 7, 12, 12)


def img_paste(c):
    c.rect(2, 2, 12, 14, fill=BROWN, outline=OUTLINE)
    c.rect(5, 1, 9, 3, fill=GREY, outline=OUTLINE)
    page(c, 6, 6, 14, 15)
    text_lines(c, 8, 9, 12, 13)


def img_undo(c):
    arrow_curve(c, left=True)


def img_redo(c):
    arrow_curve(c, left=False)


def img_revert(c):
    page(c)
    arrow_curve(c, left=True, color=GREEN)


def img_line1(c):
    page(c)
    text_lines(c, 5, 3, 10, 7)
    c.text(6, 9, '1', BLUE)


def img_line2(c):
    page(c)
    text_lines(c, 5, 3, 10, 7)
    c.text(6, 9, '2', BLUE)


def img_vizi(c):
    c.rect(0, 3, 15, 12, fill=LIGHT, outline=OUTLINE)
    c.line(2, 5, 2, 10, MAGENTA)
    c.line(2, 5, 3, 5, MAGENTA)
    c.line(2, 10, 3, 10, MAGENTA)
    c.line(13, 5, 13, 10, MAGENTA)
    c.line(12, 5, 13, 5, MAGENTA)
    c.line(12, 10, 13, 10, MAGENTA)
    c.text(6, 5, 'b', BLACK)


def img_links(c):
    c.rect(1, 5, 8, 10, outline=BLUE)
    c.rect(7, 5, 14, 10, outline=BLUE)
    c.rect(2, 6, 7, 9, outline=LIGHT_BLUE)
    c.rect(8, 6, 13, 9, outline=LIGHT_BLUE)


def img_chest(c):
    c.rect(1, 4, 14, 7, fill=(190, 125, 60), outline=OUTLINE)
    c.rect(1, 7, 14, 14, fill=BROWN, outline=OUTLINE)
    c.rect(6, 6, 9, 9, fill=YELLOW, outline=DARK_YELLOW)


def img_strip(c):
    page(c, 1, 1, 14, 14, fill=PAPER)
    c.rect(2, 9, 13, 12, fill=YELLOW)


def img_strip_hide(c):
    img_strip(c)
    red_cross(c, 9, 2)


def img_board_hide(c):
    c.rect(1, 2, 14, 13, fill=(234, 244, 255), outline=OUTLINE)
    text_lines(c, 3, 4, 8, 10)
    red_cross(c, 9, 8)


def img_font(c):
    c.line(2, 14, 7, 2, OUTLINE)
    c.line(3, 14, 8, 2, OUTLINE)
    c.line(8, 2, 13, 14, OUTLINE)
    c.line(9, 2, 14, 14, OUTLINE)
    c.line(5, 9, 11, 9, OUTLINE)


def img_colour(c):
    c.rect(1, 1, 7, 7, fill=RED, outline=OUTLINE)
    c.rect(8, 1, 14, 7, fill=GREEN, outline=OUTLINE)
    c.rect(1, 8, 7, 14, fill=BLUE, outline=OUTLINE)
    c.rect(8, 8, 14, 14, fill=YELLOW, outline=OUTLINE)


def img_open_with(c):
    folder(c)
    c.line(7, 9, 13, 9, BLUE)
    c.line(11, 7, 13, 9, BLUE)
    c.line(11, 11, 13, 9, BLUE)


def img_save_as(c):
    floppy(c)
    c.line(9, 14, 15, 8, RED)
    c.line(10, 14, 15, 9, RED)


def img_page_setup(c):
    page(c)
    for y in range(3, 13, 2):
        c.dot(5, y, BLUE)
        c.dot(10, y, BLUE)
    for x in range(5, 11, 2):
        c.dot(x, 3, BLUE)
        c.dot(x, 12, BLUE)


def img_help(c):
    c.circle(7.5, 7.5, 6.5, fill=BLUE, outline=OUTLINE)
    c.text(6, 5, '?', PAPER)


def img_quit(c):
    c.rect(2, 1, 9, 14, fill=BROWN, outline=OUTLINE)
    c.dot(8, 8, YELLOW)
    c.line(10, 7, 14, 7, RED)
    c.line(12, 5, 14, 7, RED)
    c.line(12, 9, 14, 7, RED)


def img_select_all(c):
    for x in range(1, 15, 2):
        c.dot(x, 1, OUTLINE)
        c.dot(x + 1, 14, OUTLINE)
    for y in range(1, 15, 2):
        c.dot(1, y + 1, OUTLINE)
        c.dot(14, y, OUTLINE)
    c.rect(3, 4, 12, 11, fill=LIGHT_BLUE)


def img_find(c):
    magnifier(c)


def img_replace(c):
    magnifier(c, 5, 5, 3.5)
    c.text(10, 1, 'A', BLUE)
    c.text(1, 10, 'B', RED)


def img_upper(c):
    c.text(1, 5, 'AB', OUTLINE)
    c.line(1, 12, 14, 12, BLUE)


def img_lower(c):
    c.text(1, 5, 'ab', OUTLINE)
    c.line(1, 12, 14, 12, BLUE)


def img_reverse(c):
    c.line(1, 5, 13, 5, BLUE)
    c.line(11, 3, 13, 5, BLUE)
    c.line(11, 7, 13, 5, BLUE)
    c.line(2, 10, 14, 10, GREEN)
    c.line(2, 10, 4, 8, GREEN)
    c.line(2, 10, 4, 12, GREEN)


def img_crypt(c):
    padlock(c, open_=False)


def img_decrypt(c):
    padlock(c, open_=True)


def img_date(c):
    c.rect(1, 2, 14, 14, fill=PAPER, outline=OUTLINE)
    c.rect(1, 2, 14, 5, fill=RED, outline=OUTLINE)
    c.text(6, 7, '1', OUTLINE)
    c.dot(4, 1, OUTLINE)
    c.dot(11, 1, OUTLINE)


def img_ascii(c):
    c.rect(1, 1, 14, 14, fill=PAPER, outline=OUTLINE)
    c.text(2, 3, 'a', BLUE)
    c.dot(3, 2, BLUE)
    c.dot(4, 1, BLUE)
    c.line(8, 3, 8, 12, OUTLINE)
    c.line(2, 9, 14, 9, LIGHT)


def img_spelling(c):
    c.text(1, 1, 'abc', OUTLINE)
    c.line(3, 11, 6, 14, GREEN)
    c.line(6, 14, 13, 7, GREEN)
    c.line(4, 11, 6, 13, GREEN)


def img_skin(c):
    c.rect(1, 2, 14, 13, fill=PAPER, outline=OUTLINE)
    c.rect(1, 2, 14, 5, fill=MAGENTA, outline=OUTLINE)
    c.rect(11, 3, 12, 4, fill=PAPER)


def img_launcher(c):
    globe(c)
    c.line(9, 14, 15, 14, RED)
    c.line(13, 12, 15, 14, RED)


def img_clock(c):
    c.circle(7.5, 7.5, 6.5, fill=PAPER, outline=OUTLINE)
    c.line(7, 3, 7, 7, OUTLINE)
    c.line(7, 7, 10, 9, RED)


def img_screensaver(c):
    c.rect(1, 1, 14, 11, fill=(20, 20, 60), outline=OUTLINE)
    for x, y in ((4, 4), (9, 3), (11, 7), (6, 8)):
        c.dot(x, y, YELLOW)
    c.rect(5, 12, 10, 14, fill=GREY, outline=OUTLINE)


def img_explorer(c):
    folder(c)
    c.line(4, 8, 4, 12, OUTLINE)
    c.line(4, 10, 8, 10, OUTLINE)
    c.line(4, 12, 8, 12, OUTLINE)


def img_update(c):
    globe(c)
    c.rect(10, 9, 12, 12, fill=GREEN)
    c.line(8, 12, 14, 12, GREEN)
    c.line(9, 13, 13, 13, GREEN)
    c.dot(11, 14, GREEN)


def img_web(c):
    globe(c)


def img_licence(c):
    page(c)
    text_lines(c, 5, 3, 10, 8)
    c.circle(9, 11, 2.5, fill=RED, outline=RED)


def img_thanks(c):
    c.circle(4.5, 5, 4, fill=RED)
    c.circle(10.5, 5, 4, fill=RED)
    for y in range(6, 14):
        half = round((13 - y) * 0.9)
        c.line(7 - half, y, 8 + half, y, RED)


def img_about(c):
    c.circle(7.5, 7.5, 6.5, fill=BLUE, outline=OUTLINE)
    c.text(6, 5, 'i', PAPER)


def img_tip(c):
    c.circle(7.5, 6, 5, fill=YELLOW, outline=DARK_YELLOW)
    c.rect(5, 11, 10, 14, fill=GREY, outline=OUTLINE)


def img_dialects(c):
    c.line(2, 2, 2, 13, OUTLINE)
    c.line(2, 2, 4, 2, OUTLINE)
    c.line(2, 13, 4, 13, OUTLINE)
    c.line(13, 2, 13, 13, OUTLINE)
    c.line(11, 2, 13, 2, OUTLINE)
    c.line(11, 13, 13, 13, OUTLINE)
    c.text(6, 5, 'b', RED)


def img_themes(c):
    for i, color in enumerate(((234, 244, 255), (255, 240, 200), (220, 255, 220), (255, 220, 240))):
        c.rect(1, 1 + i * 3, 14, 3 + i * 3, fill=color, outline=OUTLINE)


def img_wrap(c):
    text_lines(c, 1, 3, 13, 3, OUTLINE)
    c.line(13, 3, 13, 7, BLUE)
    c.line(13, 7, 4, 7, BLUE)
    c.line(4, 7, 6, 5, BLUE)
    c.line(4, 7, 6, 9, BLUE)
    text_lines(c, 1, 11, 8, 11, OUTLINE)


def img_recent(c):
    page(c, 1, 1, 10, 14)
    text_lines(c, 3, 4, 8, 8)
    c.circle(11, 11, 3.6, fill=PAPER, outline=OUTLINE)
    c.line(11, 9, 11, 11, RED)
    c.line(11, 11, 13, 11, RED)


def img_print_config(c):
    printer(c)
    c.circle(11, 11, 3.6, fill=GREY, outline=OUTLINE)
    c.dot(11, 11, PAPER)


def img_zoom_default(c):
    magnifier(c)
    c.text(5, 4, '1', OUTLINE)


def img_zoom_plus(c):
    magnifier(c)
    c.text(5, 4, '+', OUTLINE)


def img_zoom_out(c):
    magnifier(c)
    c.line(4, 6, 8, 6, OUTLINE)


def img_pdf(c):
    page(c, 1, 1, 14, 14)
    c.rect(1, 6, 14, 12, fill=RED)
    c.text(2, 7, 'PDF', PAPER)


# index: (file or drawing, commands). Drawn images are written as pl_<name>.png;
# "cm_..." entries are the markup toolbar's own glyph files.
IMAGES = [
    ('new', img_new, 'btnNew mmNew'),
    ('open', img_open, 'btnOuvrir mmOuvrir'),
    ('save', img_save, 'btnEnregistrer mmEnregistrer'),
    ('print', img_print, 'btnPrint mmPrint PreView.btnPrintDirect'),
    ('preview', img_preview, 'btnPreview mmPreview'),
    ('cut', img_cut, 'btnCut mmCut ppmCut'),
    ('copy', img_copy, 'btnCopy mmCopy ppmCopy'),
    ('paste', img_paste, 'btnPaste mmPaste ppmPaste'),
    ('undo', img_undo, 'btnUndo'),
    ('redo', img_redo, 'btnRedo'),
    ('revert', img_revert, 'mmRetablir ppmRetablir'),
    ('line1', img_line1, 'btnSaut1Ligne'),
    ('line2', img_line2, 'btnSaut2Ligne'),
    ('vizi', img_vizi, 'btnCodeMagic mmMagicCode'),
    ('links', img_links, 'btnHyperliens mmHyperliensF'),
    ('chest', img_chest, 'BtnCoffre_Images mmCoffreImages'),
    ('strip', img_strip, 'btnLJ mmLancerLigneJaune'),
    ('strip_hide', img_strip_hide, 'btnNoLJ mmMasquerLigneJaune'),
    ('board_hide', img_board_hide, 'btnNoTG mmMasquerTG'),
    ('font', img_font, 'btnConfigFont'),
    ('colour', img_colour, 'btnColorST'),
    ('open_with', img_open_with, 'mmOuvrirAvec'),
    ('save_as', img_save_as, 'mmEnregistrerSous'),
    ('page_setup', img_page_setup, 'mmMisePage'),
    ('help', img_help, 'btnAide PreView.btnAidePreview'),
    ('quit', img_quit, 'Quitter2'),
    ('select_all', img_select_all, 'mmToutSelectionner ppmToutSelectionner'),
    ('find', img_find, 'mmRechercher ppmRechercher'),
    ('replace', img_replace, 'mmRemplacer ppmRemplacer'),
    ('upper', img_upper, 'mmMajuscules ppmMajuscules'),
    ('lower', img_lower, 'mmMinuscules ppmMinuscules'),
    ('reverse', img_reverse, 'mmReverse ppmReverse'),
    ('crypt', img_crypt, 'mmCrypt ppmCrypt'),
    ('decrypt', img_decrypt, 'mmDecrypt ppmDecrypt'),
    ('date', img_date, 'mmDate ppmDate'),
    ('ascii', img_ascii, 'mmASCII ppmASCII'),
    ('spelling', img_spelling, 'Orthographe'),
    ('skin', img_skin, 'Retirerourestituerleskin1'),
    ('launcher', img_launcher, 'mmLanceurLiens'),
    ('clock', img_clock, 'mmHorlogeAnalogic'),
    ('screensaver', img_screensaver, 'mmLancerEcranVeille'),
    ('explorer', img_explorer, 'mmExplorFichiers'),
    ('update', img_update, 'btnVerifMiseAJour'),
    ('web', img_web, 'LaPastelmoirinesurleWeb1'),
    ('licence', img_licence, 'Licence1'),
    ('thanks', img_thanks, 'Remerciements1'),
    ('about', img_about, 'Apropos1'),
    ('tip', img_tip, 'ppmAstuceDuJour'),
    ('dialects', img_dialects, 'CompatibiliteBBCode'),
    ('themes', img_themes, 'ThemeTableau'),
    ('wrap', img_wrap, 'MMWordWrap'),
    ('recent', img_recent, 'miRecent'),
    ('print_config', img_print_config, 'mmConfigPage PreView.btnPrintConfig'),
    ('cm_pucesnum', None, 'CodeMagique.PucesNum'),
    ('cm_puces', None, 'CodeMagique.Puces'),
    ('cm_retrait_no', None, 'CodeMagique.Retrait_No'),
    ('cm_center', None, 'CodeMagique.Center'),
    ('cm_align_droite', None, 'CodeMagique.Align_Droite'),
    ('cm_indent_gauche', None, 'CodeMagique.Indent_Gauche'),
    ('cm_indent_droite', None, 'CodeMagique.Indent_Droite'),
    ('cm_image', None, 'CodeMagique.Image'),
    ('zoom_default', img_zoom_default, 'PreView.btnZoomNot'),
    ('zoom_plus', img_zoom_plus, 'PreView.btnZoomPlus'),
    ('zoom_out', img_zoom_out, 'PreView.btnZoomOut'),
    ('pdf', img_pdf, 'btnPDF PreView.btnPDF'),
    ('cm_page', None, 'CodeMagique.Page'),
    ('cm_quote', None, 'CodeMagique.Quote'),
    ('cm_code', None, 'CodeMagique.Code'),
]

# Indexes other windows rely on.
FIXED = {3: 'print', 24: 'help', 52: 'print_config', 61: 'zoom_default', 62: 'zoom_plus', 63: 'zoom_out',
         64: 'pdf'}


def file_name(name):
    return name + '.png' if name.startswith('cm_') else 'pl_' + name + '.png'


def main():
    assert len(IMAGES) == 68
    for index, name in FIXED.items():
        assert IMAGES[index][0] == name, (index, name)
    folder = os.path.join('forms', 'images')
    lines = ['# The main window\'s image list: index, file, the commands that show it.',
             '# Written by tools/make_program_images.py; "Window.name" is a button of another window.']
    for index, (name, draw, commands) in enumerate(IMAGES):
        if draw:
            canvas = Canvas()
            draw(canvas)
            with open(os.path.join(folder, file_name(name)), 'wb') as f:
                f.write(canvas.png())
        lines.append('%d %s %s' % (index, file_name(name), commands))
    with open(os.path.join(folder, 'pngimagelist1.txt'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
