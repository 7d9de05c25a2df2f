"""The level documents of the economy's dialogs: the power-up shop "pu.plhs", the item detail
"pud.plhs" and the coin store "iap.plhs". They are built here rather than by hand because the
shop's six rows and the store's six packs repeat one pattern; the frames come from "pu.pshs" and
"iap.pshs" (tools/art/shop.py). Positions are design points of the 320 x 480 layout (y up); the
game moves the whole document up 44 points on tall screens.
"""

import json
import os

TAG_BUTTON, TAG_LABEL, TAG_SCORE, TAG_RADIAL = 1, 4, 7, 11

PU = {"document": "pu.pshs", "name": "pu"}
IAP = {"document": "iap.pshs", "name": "iap"}
DL = {"document": "dl.pshs", "name": "dl"}

BUTTON = {"DownEffect": "7", "EnableEffect": "0", "DisableUniqueName": "", "ClickedEffect": "8",
          "SFX": "UIClick.mp3", "DisableEffect": "2", "DownUniqueName": ""}
GOLD = [255, 214, 90]

# The shop's rows, top to bottom in item order: names of the add and info buttons, the price
# label, the gauge, the icon frame and the caption.
ROWS = [
    ("btnAddShieldFuelCell", "pu_btnInfoShieldFuel", "shieldFuelCellCost", "pbShieldFuelCell",
     "pu_shieldFuelCell", "Shield Capacity"),
    ("btnAddShieldGenerator", "pu_btnInfoShieldGenerator", "shieldGeneratorCost",
     "pbShieldGenerator", "pu_shieldGenerator", "Shield Generator"),
    ("btnAddFuelCell", "pu_btnInfoLaserFuel", "laserFuelCellCost", "pbLaserFuelCell",
     "pu_laserFuelCell", "Laser Capacity"),
    ("btnAddLaserGenerator", "pu_btnInfoLaserGenerator", "laserGeneratorCost", "pbLaserGenerator",
     "pu_laserGenerator", "Laser Generator"),
    ("btnAddPolarizer", "pu_btnInfoPolarizer", "polarizerCost", "pbPolarizer", "pu_polarizer",
     "Polarizer"),
    ("btnAddGuidingSystem", "pu_btnInfoGuidingSystem", "guidingSystemCost", "pbGuidingSystem",
     "pu_guidingSystem", "Guiding System"),
]
ROW_TOP, ROW_PITCH = 370, 53
PACK_COLUMNS, PACK_ROWS = (88, 232), (334, 236, 138)


def sprite(name, frame, at, sheet=PU, z=0, **extra):
    s = {"name": name}
    if "tag" in extra:
        s["tag"] = extra.pop("tag")
    if sheet is not None:
        s["sheet"] = sheet
    s["frame"] = frame
    s["position"] = list(at)
    s.update(extra)
    s["z"] = z
    return s


def button(name, frame, at, sheet=PU, z=10, scale=None):
    extra = {"scale": [scale, scale]} if scale else {}
    return sprite(name, frame, at, sheet, z, tag=TAG_BUTTON, **extra, **{"class": "LHButton",
                                                                          "properties": BUTTON})


def label(name, text, at, font="LBFont.fnt", scale=1.0, align=1, color=None, z=20):
    extra = {"scale": [scale, scale]}
    if color:
        extra["color"] = color
    return sprite(name, "fixPt", at, DL, z, tag=TAG_LABEL, **extra, **{
        "class": "LHLabelBMFont",
        "properties": {"FntFile": font, "DefaultText": text, "Alignment": str(align)}})


def coins(name, at, scale=0.8, align=0):
    return sprite(name, "fixPt", at, DL, 20, tag=TAG_SCORE, scale=[scale, scale], **{
        "class": "LHScoreCounter",
        "properties": {"Alignment": str(align), "DefaultValue": "0", "Scale": "1", "Style": "1",
                       "SFX": "scoreTick1.mp3", "FntFile": "ScoreFont2.fnt", "Localized": "true"}})


def gauge(name, frame, at, z=6):
    return sprite(name, frame, at, PU, z, tag=TAG_RADIAL, **{
        "class": "LHProgressRadial",
        "properties": {"ProgressSpeed": "0.02", "AnchorPointX": "0.5", "AnchorPointY": "0.5",
                       "Style": "0", "DefaultValue": "0"}})


def dimming(comment):
    return sprite("bg", "fixPt", (160, 240), DL, -2, _comment=comment, scale=[14, 28],
                  opacity=150, color=[0, 0, 20])


def document(comment, sprites, batches=None):
    layer = {"name": "MAIN_LAYER", "sprites": sprites}
    if batches:
        layer["batches"] = batches
    return {"format": "lumigrid-level", "version": 1, "_comment": comment, "layers": [layer]}


def coin_counter_row(y, plus_button=False):
    row = [sprite("pu_coin", "pu_coin", (112, y), z=12, scale=[0.9, 0.9]),
           coins("lblCredits", (128, y - 2))]
    if plus_button:
        row.append(button("pu_btnBuyCoins", "pu_btnCoinsPlus", (262, y), scale=0.9))
    return row


def shop():
    sprites = [
        dimming("dims what lies below; fades in on its own; tall enough for a tall screen"),
        sprite("pu_dialogBg", "pu_dialogBg", (160, 240), z=-1),
        sprite("pu_title", "pu_title", (160, 452), z=5),
    ] + coin_counter_row(418)
    for i, (add, info, cost, pb, icon, caption) in enumerate(ROWS):
        y = ROW_TOP - i * ROW_PITCH
        sprites += [
            sprite("pu_row%d" % i, "pu_rowPlate", (160, y), z=1),
            sprite("pu_track%d" % i, "pu_gaugeTrack", (42, y), z=5),
            gauge(pb, "pu_gauge", (42, y)),
            sprite("pu_icon%d" % i, icon, (42, y), z=7, scale=[0.95, 0.95]),
            label("pu_name%d" % i, caption, (74, y + 9), scale=0.8, align=0),
            sprite("pu_priceCoin%d" % i, "pu_coin", (81, y - 11), z=12, scale=[0.5, 0.5]),
            label(cost, "10", (92, y - 11), scale=0.75, align=0, color=GOLD),
            button(add, "pu_btnAdd", (236, y)),
            button(info, "pu_btnInfo", (280, y)),
        ]
    sprites += [button("pu_btnBack", "pu_btnBack", (92, 50)),
                button("pu_btnBuyCoins", "pu_btnBuyCoins", (228, 50))]
    return document("The power-up shop: one row per upgrade with its gauge (a radial sweep over "
                    "its track), the item's icon and name, the next price, the add and the info "
                    "button; the coins on top; back and the coin store below.", sprites)


def detail():
    sprites = [
        dimming("dims the shop; fades in on its own; tall enough for a tall screen"),
        label("lblItemName", "Shield Capacity", (160, 452), "Showcard-shadow.fnt", 0.72, z=30),
    ] + coin_counter_row(414, plus_button=True) + [
        sprite("pud_track", "pud_gaugeTrack", (84, 318), z=5),
        gauge("pu_itemValue", "pud_gauge", (84, 318)),
        sprite("pu_costCoin", "pu_coin", (64, 254), z=12, scale=[0.6, 0.6]),
        label("lblItemCost", "10", (77, 254), scale=0.9, align=0, color=GOLD),
        label("lblItemDescription", "", (222, 318), scale=0.66),
        button("pu_btnBack", "pu_btnBack", (95, 46)),
        button("btnItemBuy", "btnItemBuy", (225, 46)),
    ]
    batch = {"name": "pu", "z": -1, "sheet": PU, "sprites": [
        {"name": "pud_dialogBg", "frame": "pu_dialogBg", "position": [160, 240], "z": -1},
        {"name": "pud_titleBg", "frame": "pud_titleBg", "position": [160, 452], "z": 0},
        {"name": "pu_base", "_comment": "the item's icon is put here by the code",
         "frame": "pu_base", "position": [84, 318], "z": 0},
    ]}
    return document("The detail of one upgrade: its name on the ribbon, its icon (made by the "
                    "code on \"pu_base\", scale 1.46) inside its gauge, the next price, the "
                    "description, and its picture, which the code adds to the batch \"pu\" at "
                    "(160, 139); the coins and the coin store on top; back and upgrade below.",
                    sprites, [batch])


def store():
    sprites = [
        dimming("dims what lies below; fades in on its own; tall enough for a tall screen"),
        sprite("iap_dialogBg", "iap_dialogBg", (160, 240), IAP, -1),
        sprite("iap_coin", "iap_coin", (112, 412), IAP, 12, scale=[0.9, 0.9]),
        coins("lblCredits", (128, 410)),
    ]
    for index in range(6):
        x, y = PACK_COLUMNS[index % 2], PACK_ROWS[index // 2]
        sprites += [
            sprite("iap_plate%d" % index, "iap_packPlate", (x, y), IAP, 1),
            sprite("iap_coins%d" % index, "iap_coins%d" % (index + 1), (x - 34, y + 12), IAP, 5),
            label("iapItem%d" % index, "", (x + 24, y + 16), scale=0.62),
            button("iapBuyItem%d" % index, "iap_btnBuy", (x, y - 28), IAP),
        ]
    sprites.append(button("iap_btnBack", "iap_btnBack", (160, 50), IAP))
    return document("The coin store: the player's coins and six coin packs, each a plate with its "
                    "coins, its amount (set by the code) and a buy button, which does nothing; "
                    "back below.", sprites)


def _dump(value, indent=0):
    """JSON as the hand-written documents are laid out: objects one key a line, short arrays
    and the property dictionaries on one line."""
    pad = "  " * indent
    if isinstance(value, dict):
        if all(isinstance(v, str) for v in value.values()) and indent > 4:
            return json.dumps(value)
        items = ['%s  %s: %s' % (pad, json.dumps(k), _dump(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(isinstance(v, (int, float)) for v in value):
            return json.dumps(value)
        items = [pad + "  " + _dump(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value)


def documents():
    return {"pu.plhs": shop, "pud.plhs": detail, "iap.plhs": store}


def write(out_dir, wanted=None):
    for name, make in documents().items():
        if wanted and name not in wanted:
            continue
        with open(os.path.join(out_dir, name), "w", encoding="utf-8") as f:
            f.write(_dump(make()) + "\n")
        print("%-10s level document" % name)
