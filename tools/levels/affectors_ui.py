"""The one-shot upgrades on a restaurant's screen: a button in the bottom-right corner opens the
upgrades window, a list of cards (one authored; the game copies it for every further upgrade the
level offers), each with its icons, title, body and a buy button with the price. A pointer above
the button bounces while some card can be paid. The button and the window's close button are
named objects ("Interface/Upgrades Button", "Interface/Upgrades Window/Close")."""

CARD_SIZE = (470, 86)
WINDOW_SIZE = (510, 750)
BUTTON_SIZE = 76
BUTTON_MARGIN = 14
PIXELS_PER_UNIT = 96.0  # the camera shows 10 units over the 960 pixels of the screen


def affectors_ui(s, hud):
    import make_level as m

    def named(name):
        return next(o["id"] for o in s.objects if o["name"] == name)

    chef_arrival(s)
    interface = hud["hud"]
    opener = s.add("Upgrades Button", components=[
        m.rect((1, 0), None, (1, 0), (-BUTTON_MARGIN, BUTTON_MARGIN), (BUTTON_SIZE, BUTTON_SIZE)),
        m.image("Sprites/UI/button", "sliced")])
    s.adopt(interface, opener)
    s.adopt(opener, s.add("Icon", components=[m.rect((0.5, 0.5), None, (0.5, 0.5), (0, 4), (46, 46)),
                                              m.image("Sprites/UI/upgrades", _preserveAspect=True, _raycastTarget=False)]))
    window = s.add("Upgrades Window", active=False, components=[
        m.rect((0.5, 0.5), None, (0.5, 0.5), (0, -20), WINDOW_SIZE), m.image("Sprites/UI/panel", "sliced"),
        {"type": "OpenedWindow"}])
    s.adopt(interface, window)
    s.obj(opener)["components"].append(
        {"type": "Button", "fields": {"_onClick": [m.call(window, "GameObject", "SetActive", True)]}})

    title = s.add("Title", components=[m.rect((0.5, 1), None, (0.5, 0.5), (0, -42), (360, 48)),
                                       m.text("affectors_window_title", 30, "middleCenter", True, "#6B4A2F"),
                                       {"type": "UiTextLabel"}])
    s.component(title, "SimpleLocalizable", {"_id": "affectors_window_title", "_text": m.ref(title, "UiTextLabel")})
    s.adopt(window, title)
    close = s.add("Close", components=[m.rect((1, 1), None, (0.5, 0.5), (-30, -30), (44, 44)),
                                       m.image("Sprites/UI/button_close", "sliced"),
                                       {"type": "Button", "fields": {"_onClick": [m.call(window, "GameObject", "SetActive", False)]}}])
    s.adopt(window, close)
    s.adopt(close, s.add("Cross", components=[m.stretch(), m.text("\u00d7", 32, "middleCenter", True, "#FFFFFF")]))

    cards = s.add("Cards", components=[
        m.rect((0.5, 1), None, (0.5, 1), (0, -80), (CARD_SIZE[0], WINDOW_SIZE[1] - 96)),
        {"type": "UiVerticalList", "fields": {"_spacing": 6}}])
    s.adopt(window, cards)
    card = affector_card(s, m, cards)

    # The pointer is a skeleton of the world: it stands where the button shows on the screen,
    # just above it.
    x = (540 - BUTTON_MARGIN - BUTTON_SIZE / 2 - 270) / PIXELS_PER_UNIT
    y = (BUTTON_MARGIN + BUTTON_SIZE + 8 - 480) / PIXELS_PER_UNIT
    pointer = s.add("Upgrades Pointer", position=[round(x, 3), round(y, 3), -25], scale=[0.7, 0.7], active=False,
                    components=[{"type": "SkeletonAnimation", "fields": {"skeleton": "UI/push"}}])
    s.adopt(named("Systems"), s.add("Affectors", components=[{"type": "AffectorsHandler", "fields": {
        "_uiProviders": [m.ref(card, "AffectorCard")], "_push": m.ref(pointer, "SkeletonAnimation")}}]))
    return window


def affector_card(s, m, parent):
    """One card: the icon with its small sign, the title and the body beside it, the buy button
    with the price on the right."""
    w, h = CARD_SIZE
    card = s.add("Card", components=[m.rect((0.5, 1), None, (0.5, 1), (0, 0), (w, h)), m.image("Sprites/UI/bubble", "sliced")])
    s.adopt(parent, card)
    icon = s.add("Icon", components=[m.rect((0, 0.5), None, (0.5, 0.5), (44, 2), (58, 58)),
                                     m.image("Sprites/ResourceIcons/coffee_big", _preserveAspect=True, _raycastTarget=False)])
    s.adopt(card, icon)
    sub = s.add("Sub Icon", components=[m.rect((0, 0.5), None, (0.5, 0.5), (68, -22), (28, 28)),
                                        m.image("Sprites/ResourceIcons/time", _preserveAspect=True, _raycastTarget=False)])
    s.adopt(card, sub)
    title = s.add("Title", components=[m.rect((0, 1), None, (0, 1), (86, -8), (262, 30)),
                                       m.text("", 19, "middleLeft", True, "#3C2A1A")])
    s.adopt(card, title)
    body = s.add("Body", components=[m.rect((0, 1), None, (0, 1), (86, -38), (262, 40)),
                                     m.text("", 14, "upperLeft", False, "#6B4A2F")])
    s.obj(body)["components"][1]["fields"]["_wrap"] = True
    s.adopt(card, body)
    buy = s.add("Buy Button", components=[m.rect((1, 0.5), None, (1, 0.5), (-10, 0), (112, 48)),
                                          m.image("Sprites/UI/button", "sliced"),
                                          {"type": "Button", "fields": {"_transition": "spriteSwap",
                                                                        "_disabledSprite": "Sprites/UI/button_disabled",
                                                                        "_onClick": [m.call(card, "AffectorCard", "BuyAffector")]}}])
    s.adopt(card, buy)
    s.component(buy, "ButtonAnimationHandler", {"_button": m.ref(buy, "Button"),
                                                "_curve": {"keys": [[0, 1, 0, 0], [0.08, 0.9, 0, 0]]}})
    s.adopt(buy, s.add("Coin", components=[m.rect((0, 0.5), None, (0, 0.5), (8, 0), (28, 28)),
                                           m.image("Sprites/ResourceIcons/coin", _preserveAspect=True, _raycastTarget=False)]))
    price = s.add("Price", components=[m.rect((0, 0), (1, 1), (0.5, 0.5), (16, 0), (-40, 0)),
                                       m.text("", 20, "middleCenter", True, "#FFFFFF", shadow=True)])
    s.adopt(buy, price)
    s.component(card, "AffectorCard", {"_icon": m.ref(icon, "Image"), "_subIcon": m.ref(sub, "Image"),
                                       "_title": m.ref(title, "Text"), "_body": m.ref(body, "Text"),
                                       "_price": m.ref(price, "Text"), "_buyButton": m.ref(buy, "Button")})
    return card


# The arrival of a hired chef: it shows up at the kitchen door, waits a moment (a tap on it moves
# it on at once), walks in and goes to work. Hired chefs are copies of the placed one and play
# these states; the placed chef, hired from the start, skips them.
CHEF_ARRIVAL = {"New": 0.5, "Waiting": 1.5, "Walking": 0.5}


def chef_arrival(s):
    chef = next(o for o in s.objects if o["name"] == "Chef" and any(c["type"] == "Chef" for c in o["components"]))
    for child in chef.get("children", []):
        obj = s.obj(child)
        if obj["name"] in CHEF_ARRIVAL:
            state = next(c for c in obj["components"] if c["type"] == "State")
            state.setdefault("fields", {}).update({"_moveToNextState": True, "_stateDuration": CHEF_ARRIVAL[obj["name"]]})
