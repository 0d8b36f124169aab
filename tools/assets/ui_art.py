"""The interface artwork and effect sounds: every embedded resource except the
heroine's pictures. Each module below draws one group of resources."""
import base_screen
import cursors
import effects
import button_sheet
import gauge_sheet
import glyphs
import organ_sheet
import parts_sheet
import screens
import ship_sheet

MODULES = [glyphs, base_screen, button_sheet, gauge_sheet, parts_sheet, organ_sheet, ship_sheet,
           screens, cursors, effects]


def build(source_dir):
    out = []
    for module in MODULES:
        out.extend(module.build(source_dir))
    return out
