"""The restaurant's income interface: the offline revenue window that greets a returning player,
and the two income offer cards (a lump sum from the right edge, doubled income from the left).
Called by make_level.py once the screen interface is built."""


def income_ui(s, hud):
    import make_level as m

    root = hud["hud"]
    view = next(c for c in s.obj(root)["components"] if c["type"] == "CurrencyCountersView")
    cards = [offer_card(s, m, root, "amount"), offer_card(s, m, root, "double")]
    window = offline_revenue_window(s, m, root)
    view["fields"]["_offlineRevenueWindow"] = m.ref(window, "OfflineRevenueWindow")
    view["fields"]["_addOfferUIProviders"] = [m.ref(c, "AdOfferUIProvider") for c in cards]
    return window


def offline_revenue_window(s, m, root):
    """Time away as a bar against the offline cap, the coins earned, and two buttons: double it
    (free) or collect. Closing pays the coins."""
    window = s.add("Offline Revenue Window", active=False, components=[
        m.rect((0.5, 0.5), None, (0.5, 0.5), (0, 20), (470, 470)), m.image("Sprites/UI/panel", "sliced")])
    s.adopt(root, window)

    def label(name, position, size, font, bold=False, color="#6B4A2F", id_=None, align="middleCenter", wrap=False):
        t = s.add(name, components=[m.rect((0.5, 1), None, (0.5, 0.5), position, size), m.text("", font, align, bold, color)])
        if wrap:
            s.obj(t)["components"][1]["fields"]["_wrap"] = True
        if id_:
            s.component(t, "UiTextLabel")
            s.component(t, "SimpleLocalizable", {"_id": id_, "_text": m.ref(t, "UiTextLabel")})
        s.adopt(window, t)
        return t

    label("Title", (0, -44), (400, 48), 30, True, id_="offline_revenue_window_title")
    label("Body", (0, -104), (400, 56), 20, id_="offline_revenue_window_body", wrap=True)
    s.adopt(window, s.add("Coin", components=[m.rect((0.5, 1), None, (0.5, 0.5), (-95, -170), (52, 52)),
                                              m.image("Sprites/ResourceIcons/coin", _preserveAspect=True, _raycastTarget=False)]))
    amount = label("Amount", (25, -170), (200, 56), 36, True, "#3C2A1A", align="middleLeft")

    current = label("Time Away", (0, -232), (300, 30), 20, True)
    bar = s.add("Time Bar", components=[m.rect((0.5, 1), None, (0.5, 0.5), (0, -266), (380, 26)),
                                        m.image("Sprites/UI/bar_back", "sliced"),
                                        {"type": "Slider", "fields": {"_interactable": False, "_transition": "none"}}])
    s.adopt(window, bar)
    fill = s.add("Fill", components=[m.stretch((8, 8)), m.image("Sprites/UI/bar_fill", "filled", _fillMethod="horizontal",
                                                                _raycastTarget=False)])
    s.adopt(bar, fill)
    s.obj(bar)["components"][2]["fields"]["_fillRect"] = m.ref(fill, "RectTransform")
    least = label("Least Time", (-140, -298), (120, 26), 16, color="#9A8470", align="middleLeft")
    most = label("Cap", (140, -298), (120, 26), 16, color="#9A8470", align="middleRight")

    def button(name, id_, x, method, sprite):
        b = s.add(name, components=[m.rect((0.5, 0), None, (0.5, 0), (x, 34), (190, 64)), m.image(sprite, "sliced"),
                                    {"type": "Button", "fields": {"_onClick": [m.call(window, "OfflineRevenueWindow", method)]}}])
        s.adopt(window, b)
        t = s.add("Text", components=[m.stretch(), m.text("", 24, "middleCenter", True, "#FFFFFF", shadow=True),
                                      {"type": "UiTextLabel"}])
        s.component(t, "SimpleLocalizable", {"_id": id_, "_text": m.ref(t, "UiTextLabel")})
        s.adopt(b, t)
        return b

    button("Double Button", "offline_revenue_window_double", -100, "ShowRewardedAd", "Sprites/UI/button")
    button("Collect Button", "offline_revenue_window_collect", 100, "CloseWindow", "Sprites/UI/button")
    close = s.add("Close", components=[m.rect((1, 1), None, (0.5, 0.5), (-30, -30), (44, 44)),
                                       m.image("Sprites/UI/button_close", "sliced"),
                                       {"type": "Button", "fields": {"_onClick": [m.call(window, "OfflineRevenueWindow", "CloseWindow")]}}])
    s.adopt(window, close)
    s.adopt(close, s.add("Cross", components=[m.stretch(), m.text("\u00d7", 32, "middleCenter", True, "#FFFFFF")]))
    s.component(window, "OfflineRevenueWindow", {
        "_amountText": m.ref(amount, "Text"), "_progressBarTimeText": m.ref(current, "Text"),
        "_minTimeText": m.ref(least, "Text"), "_maxTimeText": m.ref(most, "Text"), "_progressBar": m.ref(bar, "Slider")})
    return window


CARD_SIZE = (150, 116)
SLIDE_SECONDS = 0.45


def offer_card(s, m, root, kind):
    """A card resting against its screen edge below the top bar; it comes in from beyond it."""
    right = kind == "amount"
    anchor = (1, 1) if right else (0, 1)
    position = (-8, -128) if right else (8, -128)
    width = CARD_SIZE[0]
    card = s.add("Coins Offer" if right else "Double Income Offer", components=[
        m.rect(anchor, None, anchor, position, CARD_SIZE), m.image("Sprites/UI/bubble", "sliced")])
    s.adopt(root, card)

    def face(name, active=True):
        f = s.add(name, active=active, components=[m.stretch()])
        s.adopt(card, f)
        return f

    def caption(parent, name, position, size, font, color="#6B4A2F", id_=None):
        t = s.add(name, components=[m.rect((0.5, 0.5), None, (0.5, 0.5), position, size), m.text("", font, "middleCenter", True, color)])
        if id_:
            s.component(t, "UiTextLabel")
            s.component(t, "SimpleLocalizable", {"_id": id_, "_text": m.ref(t, "UiTextLabel")})
        s.adopt(parent, t)
        return t

    def icon(parent, position, size=34):
        s.adopt(parent, s.add("Coin", components=[m.rect((0.5, 0.5), None, (0.5, 0.5), position, (size, size)),
                                                  m.image("Sprites/ResourceIcons/coin", _preserveAspect=True, _raycastTarget=False)]))

    offer = face("Offer")
    caption(offer, "Title", (0, 32), (140, 34), 17, id_="ad_offer_" + kind + "_title")
    icon(offer, (-44, -14), 36)
    if not right:
        times_two = caption(offer, "Times Two", (-26, -30), (40, 24), 16, "#C0392B")
        s.obj(times_two)["components"][1]["fields"]["_text"] = "\u00d72"
    value = caption(offer, "Value", (18, -14), (92, 36), 24, "#3C2A1A")
    used = face("Used", active=False)
    caption(used, "Title", (0, 32), (140, 34), 17, id_="ad_offer_" + kind + "_title")
    icon(used, (-44, -14), 36)
    countdown = caption(used, "Countdown", (18, -14), (92, 36), 24, "#2F8C80")

    push = s.add("Mark", components=[m.rect((0, 1) if right else (1, 1), None, (0.5, 0.5), (0, 0), (30, 30)),
                                     m.image("Sprites/UI/dot", _color=[0.91, 0.3, 0.24, 1], _raycastTarget=False)])
    s.adopt(card, push)
    s.adopt(push, s.add("Text", components=[m.stretch(), m.text("!", 20, "middleCenter", True, "#FFFFFF")]))

    s.component(card, "Button", {"_onClick": [m.call(card, "AdOfferUIProvider", "ShowRewardedAd")]})
    s.component(card, "AdOfferUIProvider", {
        "_type": kind, "_movementDirection": "left" if right else "right",
        "_button": m.ref(card, "Button"), "_amountText": m.ref(value, "Text"), "_usedText": m.ref(countdown, "Text"),
        "_push": m.ref(push),
        # Eases in over the card's width; the scale pops a little as it lands.
        "_popInAnimationCurve": {"keys": [[0, 0, 0, 0], [SLIDE_SECONDS, width, 0, 0]]},
        "_scaleAnimationCurve": {"keys": [[0, 0.8, 0, 0], [SLIDE_SECONDS * 0.7, 1.08, 0, 0], [SLIDE_SECONDS, 1, 0, 0]]}})
    return card
