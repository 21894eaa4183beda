"""The boosters window of a restaurant scene: a button beside the gem counter opens it, a cross
closes it, and it holds a card per booster of today's table, one under the other; the boosters
handler fills them in table order (and would copy the last for a further booster). The pointer under the button shows while a booster can be bought.

The open and close buttons are named ("Boosters Button", "Boosters Window/Close") so that
other parts of the game can find and listen to them.
"""
from make_level import call, image, rect, ref, stretch, text
from make_level import named as _named

CARD_SIZE = (450, 132)
CARD_GAP = 146
CARD_COUNT = 3
TEXT_COLOR = "#6B4A2F"


def _card(s, cards, index):
    """One card: icon with the lock mark, level, description or unlock text, growth, buy button."""
    card = s.add("Card %d" % (index + 1), components=[rect((0.5, 1), None, (0.5, 1), (0, -index * CARD_GAP), CARD_SIZE),
                                                      image("Sprites/UI/bubble", "sliced")])
    s.adopt(cards, card)

    def child(name, position, size, components):
        c = s.add(name, components=[rect((0.5, 0.5), None, (0.5, 0.5), position, size)] + components)
        s.adopt(card, c)
        return c

    def label(name, position, size, font, align="middleLeft", bold=False, color=TEXT_COLOR, wrap=False):
        t = text("", font, align, bold, color)
        t["fields"]["_wrap"] = wrap
        return child(name, position, size, [t])

    icon = child("Icon", (-170, 12), (78, 78), [image(None, _preserveAspect=True, _raycastTarget=False)])
    lock = child("Lock", (-142, -14), (32, 32), [image("Sprites/UI/lock", _preserveAspect=True, _raycastTarget=False)])
    level = label("Level", (-172, -44), (100, 26), 14, "middleCenter", True)
    description = label("Description", (-12, 20), (206, 70), 16, wrap=True)
    unlock = label("Unlock", (-12, 0), (206, 96), 18, bold=True, wrap=True)
    growth = label("Growth", (-12, -40), (206, 28), 21, bold=True, color="#3C2A1A")

    buy = child("Buy Button", (158, 0), (118, 54), [
        image("Sprites/UI/button", "sliced"),
        {"type": "Button", "fields": {"_transition": "spriteSwap", "_disabledSprite": "Sprites/UI/button_disabled",
                                      "_onClick": [call(card, "PersistentBoosterCard", "UpgradeBooster")]}}])
    s.component(buy, "ButtonAnimationHandler", {"_button": ref(buy, "Button"),
                                                "_curve": {"keys": [[0, 1, 0, 0], [0.08, 0.9, 0, 0]]}})
    s.adopt(buy, s.add("Gem", components=[rect((0, 0.5), None, (0, 0.5), (8, 0), (30, 30)),
                                          image("Sprites/ResourceIcons/gem", _preserveAspect=True, _raycastTarget=False)]))
    price = s.add("Price", components=[rect((0, 0), (1, 1), (0.5, 0.5), (18, 0), (-44, 0)),
                                       text("", 22, "middleCenter", True, "#FFFFFF", shadow=True)])
    s.adopt(buy, price)

    s.component(card, "PersistentBoosterCard", {
        "_icon": ref(icon, "Image"), "_lock": ref(lock), "_levelText": ref(level, "Text"),
        "_descriptionText": ref(description, "Text"), "_growthText": ref(growth, "Text"),
        "_unlockText": ref(unlock, "Text"), "_priceText": ref(price, "Text"), "_buyButton": ref(buy, "Button")})
    return card


def boosters_window(s, hud, camera_size=5.0, screen=(540, 960)):
    """Adds the window, its opening button and the pointer; hands the card and the pointer to
    the scene's boosters handler."""
    top = _named(s, "Top Bar", hud["hud"])
    opener = s.add("Boosters Button", components=[rect((1, 1), None, (1, 1), (-196, -12), (56, 40)),
                                                  image("Sprites/UI/button", "sliced")])
    s.adopt(top, opener)
    s.adopt(opener, s.add("Icon", components=[rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (30, 30)),
                                              image("Sprites/UI/boosters", _preserveAspect=True, _raycastTarget=False)]))

    window = s.add("Boosters Window", active=False, components=[
        rect((0.5, 0.5), None, (0.5, 0.5), (0, -20), (490, 600)), image("Sprites/UI/panel", "sliced"), {"type": "OpenedWindow"}])
    s.adopt(hud["hud"], window)
    s.obj(opener)["components"].append({"type": "Button", "fields": {"_onClick": [call(window, "GameObject", "SetActive", True)]}})

    title = s.add("Title", components=[rect((0.5, 1), None, (0.5, 0.5), (0, -44), (360, 48)),
                                       text("persistent_boosters_window_title", 30, "middleCenter", True, TEXT_COLOR),
                                       {"type": "UiTextLabel"}])
    s.component(title, "SimpleLocalizable", {"_id": "persistent_boosters_window_title", "_text": ref(title, "UiTextLabel")})
    s.adopt(window, title)
    close = s.add("Close", components=[rect((1, 1), None, (0.5, 0.5), (-30, -30), (44, 44)), image("Sprites/UI/button_close", "sliced"),
                                       {"type": "Button", "fields": {"_onClick": [call(window, "GameObject", "SetActive", False)]}}])
    s.adopt(window, close)
    s.adopt(close, s.add("Cross", components=[stretch(), text("\u00d7", 32, "middleCenter", True, "#FFFFFF")]))

    cards = s.add("Cards", components=[rect((0.5, 1), None, (0.5, 1), (0, -96), (CARD_SIZE[0], CARD_COUNT * CARD_GAP))])
    s.adopt(window, cards)
    card_ids = [_card(s, cards, i) for i in range(CARD_COUNT)]

    hint = s.add("Hint", components=[rect((0.5, 0), None, (0.5, 0.5), (0, 40), (430, 48)),
                                     text("", 17, "middleCenter", False, "#9A8470"), {"type": "UiTextLabel"}])
    s.obj(hint)["components"][1]["fields"]["_wrap"] = True
    s.component(hint, "SimpleLocalizable", {"_id": "persistent_boosters_window_hint", "_text": ref(hint, "UiTextLabel")})
    s.adopt(window, hint)

    # The pointer stands in the world just under the top bar, below the button, turned to point
    # up at it. Screen pixels to world units: the camera shows 2 * camera_size units of height.
    per_unit = screen[1] / (2 * camera_size)
    x = (screen[0] - 196 - 28 - screen[0] / 2) / per_unit
    y = (screen[1] - 118 - screen[1] / 2) / per_unit
    # It is a child of the boosters handler's object, so it stays with the handler when the
    # handler outlives the scene.
    currency = _named(s, "Currency")
    pointer = s.add("Boosters Pointer", position=[x, y, -40], scale=[0.6, -0.6], active=False, components=[
        {"type": "SkeletonAnimation", "fields": {"skeleton": "UI/push"}}])
    s.adopt(currency, pointer)

    handler = next(c for c in s.obj(currency)["components"] if c["type"] == "PersistentBoostersHandler")
    handler.setdefault("fields", {}).update({"_uiProviders": [ref(c, "PersistentBoosterCard") for c in card_ids],
                                             "_push": ref(pointer, "SkeletonAnimation")})
    return window
