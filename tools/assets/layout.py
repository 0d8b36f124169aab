"""Where the program reads every piece of the interface sheets. The positions
the program fixes are copied here; the rest are this artwork's own choice and
are listed for the screens' code in data/ui/LAYOUT.md."""

# Controls of the typing screen: (name, caption, screen x, y, w, h, sheet x, y).
# The lit and pressed pictures follow the normal one at multiples of its width.
CONTROLS = [
    ("exit", "eXit", 717, 14, 27, 23, 0, 0),
    ("mini", "Mini", 695, 23, 22, 14, 0, 23),
    ("back", "Back", 609, 17, 52, 15, 0, 37),
    ("next", "Next", 634, 32, 52, 13, 0, 52),
    ("down", "Down", 83, 56, 44, 22, 0, 65),
    ("up", "Up", 149, 56, 29, 22, 0, 87),
    ("question", "Question", 73, 82, 69, 12, 0, 109),
    ("answer", "Answer", 69, 94, 60, 12, 0, 121),
    ("music", "musiC", 65, 106, 48, 12, 0, 133),
    ("reaction", "gauge Reaction", 61, 118, 108, 12, 0, 145),
    ("spell", "sPell", 44, 451, 53, 12, 166, 73),
    ("weak", "Weak point", 668, 267, 93, 14, 0, 157),
    ("score", "Score", 673, 282, 66, 13, 0, 171),
    ("editor", "reaction Editor", 649, 357, 123, 14, 0, 184),
    ("high", "hIgh", 124, 434, 45, 15, 0, 198),
    ("low", "Low", 142, 449, 44, 13, 0, 213),
    ("help", "Help", 55, 534, 55, 15, 0, 226),
    ("tea", "Tea", 111, 535, 48, 14, 0, 241),
]
SWITCHES = ("question", "answer", "music", "reaction", "spell")

# Check marks on ButtonSheet: the on mark (x 325) and the empty box (x 341) of
# each switch row; the left 16 columns of a switch's normal picture also show it on.
SWITCH_MARK_ROWS = {"spell": 73, "question": 109, "answer": 121, "music": 133, "reaction": 145}
MARK_ON_X, MARK_OFF_X, MARK_W, MARK_H = 325, 341, 16, 12

START_BLINK = [(162, 0), (253, 0)]      # 91 x 31 frames over the start plate at (45, 267)
BLINK_W, BLINK_H = 91, 31
TEA_CUP = (224, 32, 23, 28)               # with its lit and pressed pictures to its right
HANGER = (296, 32, 24, 28)

# Stage-name labels: row k of the strip at ButtonSheet (5 + 5k, 256 + 15k, 83, 15),
# lit and selected at +93 and +186 (frame gap 10).
STAGE_STRIP = (5, 256, 153, 255)
STAGE_ROW_W, STAGE_ROW_H, STAGE_SLANT, STAGE_GAP = 83, 15, 5, 10
STAGE_NAMES = ["01 WARMUP", "02 SHUFFL", "03 RANDOM", "11 しゃっふるI", "12 らんだむI",
               "21 しゃっふるII", "22 らんだむII", "31 たんご×4", "32 くみあわせ",
               "41 ！？！？！？", "42 SHUFFL", "43 RANDOM", "51 「はお！」", "52 ちょうぶん",
               "61 CREDIT"]

# Help screen and reaction editor pieces kept on ButtonSheet (see LAYOUT.md).
HELP_PLATE = (136, 87, 209, 19)
EDITOR_PLATE = (136, 200, 209, 19)

# The typing screen's left panel.
KEYBOARD_IMAGE = (99, 23, 90, 25)
METER_OFFSET = (32, 147)
HEART = (45, 159, 17, 14)
THIS_BUTTON = (735, 51, 63, 13)
THIS_STEM = (763, 64, 7, 23)
BLANK_PIXEL = (731, 51)
TITLE_PANEL = (595, 426, 169, 125)
START_PLATE = (47, 269, 87, 27)
END_PLATE = (34, 350, 61, 29)
VOICE_TEST = (280, 158, 86, 11)
HISTORY = (280, 171, 70, 11)
INITIALIZE = (170, 228, 75, 11)
CHAR_TEXT = (150, 241, 148, 14)

# Pressed pictures of the buttons that live on the other screens' backdrops
# (name, caption, x, y, w, h on ButtonSheet).
PRESSED = [
    ("ok", "OK", 160, 40, 64, 26),
    ("span left", "<", 88, 88, 22, 19),
    ("span right", ">", 110, 88, 22, 19),
    ("score back", "Back", 246, 226, 50, 15),
    ("score next", "Next", 300, 226, 50, 15),
    ("web exit", "web eXit", 82, 0, 20, 23),
    ("cancel", "Esc", 103, 0, 46, 24),
    ("limit", "Limit", 298, 242, 53, 12),
    ("extra revenge", "EXTRA REVENGE  (E)", 226, 61, 136, 11),
    ("training", "training (BS)", 276, 258, 90, 11),
]
