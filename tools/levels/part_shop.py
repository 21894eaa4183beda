"""The shop of a restaurant scene.

- "Systems/Shop": the purchase controller, which sells the packs of Configs/Shop/ShopProducts.
- "Interface/Shop Button" (bottom right, beside the upgrades button) opens "Interface/Shop Window":
  a card per pack, consumable packs first, each with what it gives (a coins slot and a gems
  slot), its title and a buy button with the price; a line under the cards says that no money
  is charged.
- "Interface/Purchase Dialog" asks before each purchase of the sandbox store: what the pack gives,
  its price, that no money is charged, buy or cancel. Its window ("Purchase Dialog/Window")
  lists itself with the windows handler, so the back key cancels the purchase.
"""
import json
from pathlib import Path

from make_level import call, image, rect, ref, stretch, text
from make_level import localized as _localized, named as _named

BUTTON_SIZE = 76
BUTTON_MARGIN = 14
CARD_SIZE = (450, 104)
CARD_GAP = 116
WINDOW_WIDTH = 490
PRODUCTS = Path(__file__).resolve().parents[2] / "assets" / "Configs" / "Shop" / "ShopProducts.json"
# The title of each pack, by its product id.
TITLES = {
    "bistro.coins.pile": "shop_pack_coins_pile",
    "bistro.gems.handful": "shop_pack_gems_handful",
    "bistro.gems.chest": "shop_pack_gems_chest",
    "bistro.starter": "shop_pack_starter",
}


def _button(s, parent, name, position, size, on_click, sprite="Sprites/UI/button"):
    b = s.add(name, components=[rect((0.5, 0.5), None, (0.5, 0.5), position, size), image(sprite, "sliced"),
                                {"type": "Button", "fields": {"_transition": "spriteSwap",
                                                              "_disabledSprite": "Sprites/UI/button_disabled",
                                                              "_onClick": on_click}}])
    s.component(b, "ButtonAnimationHandler", {"_button": ref(b, "Button"),
                                              "_curve": {"keys": [[0, 1, 0, 0], [0.08, 0.9, 0, 0]]}})
    s.adopt(parent, b)
    return b


def _reward_slots(s, parent, position, font):
    """A row with a coins slot and a gems slot (icon and amount); the rewards view shows those
    of the pack's types, side by side from the left."""
    row = s.add("Rewards", components=[
        rect((0.5, 0.5), None, (0.5, 0.5), position, (260, 44)),
        {"type": "HorizontalLayoutGroup", "fields": {"_spacing": 10, "_childAlignment": "middleLeft",
                                                     "_childControlWidth": False, "_childControlHeight": False,
                                                     "_childForceExpandWidth": False,
                                                     "_childForceExpandHeight": False}}])
    s.adopt(parent, row)
    slots = []
    for kind, (name, icon) in enumerate([("Coins", "coin"), ("Gems", "gem")]):
        slot = s.add(name, active=False, components=[rect(size=(120, 44))])
        s.adopt(row, slot)
        s.adopt(slot, s.add("Icon", components=[rect((0, 0.5), None, (0, 0.5), (0, 0), (38, 38)),
                                                image("Sprites/ResourceIcons/" + icon, _preserveAspect=True,
                                                      _raycastTarget=False)]))
        amount = s.add("Amount", components=[rect((0, 0), (1, 1), (0.5, 0.5), (22, 0), (-44, 0)),
                                             text("", font, "middleLeft", True, "#3C2A1A")])
        s.adopt(slot, amount)
        slots.append({"Type": kind, "SlotObject": ref(slot), "AmountText": ref(amount, "Text")})
    s.component(row, "RewardUIProvider", {"_rewards": slots})
    return row


def _card(s, cards, controller, position, pack_id, consumable, index):
    card = s.add("Card %s" % pack_id, components=[rect((0.5, 1), None, (0.5, 1), position, CARD_SIZE),
                                                  image("Sprites/UI/bubble", "sliced")])
    s.adopt(cards, card)
    if pack_id not in TITLES:
        raise KeyError("the shop has no title for the pack %r (part_shop.py TITLES)" % pack_id)
    _localized(s, card, "Title", TITLES[pack_id], (-70, 24), (290, 34), 21, True, align="middleLeft")
    rewards = _reward_slots(s, card, (-85, -20), 22)
    buy = _button(s, card, "Buy Button", (150, 0), (124, 56), [call(card, "ShopPackCard", "Buy")])
    price = s.add("Price", components=[stretch(), text("", 22, "middleCenter", True, "#FFFFFF", shadow=True)])
    s.adopt(buy, price)
    s.component(card, "ShopPackCard", {
        "_purchaseController": ref(controller, "PurchaseController"), "_consumable": consumable, "_index": index,
        "_rewards": ref(rewards, "RewardUIProvider"), "_priceText": ref(price, "Text"), "_buyButton": ref(buy, "Button")})
    return card


def _shop_window(s, interface, controller, packs):
    count = len(packs)
    height = 96 + count * CARD_GAP + 70
    window = s.add("Shop Window", active=False, components=[
        rect((0.5, 0.5), None, (0.5, 0.5), (0, -10), (WINDOW_WIDTH, height)), image("Sprites/UI/panel", "sliced"),
        {"type": "OpenedWindow"}])
    s.adopt(interface, window)
    _localized(s, window, "Title", "shop_window_title", (0, height / 2 - 44), (360, 48), 30, True)
    close = s.add("Close", components=[rect((1, 1), None, (0.5, 0.5), (-30, -30), (44, 44)),
                                       image("Sprites/UI/button_close", "sliced"),
                                       {"type": "Button", "fields": {"_onClick": [call(window, "GameObject", "SetActive",
                                                                                       False)]}}])
    s.adopt(window, close)
    s.adopt(close, s.add("Cross", components=[stretch(), text("\u00d7", 32, "middleCenter", True, "#FFFFFF")]))
    cards = s.add("Cards", components=[rect((0.5, 1), None, (0.5, 1), (0, -90), (CARD_SIZE[0], count * CARD_GAP))])
    s.adopt(window, cards)
    for n, (pack_id, consumable, index) in enumerate(packs):
        _card(s, cards, controller, (0, -n * CARD_GAP), pack_id, consumable, index)
    _localized(s, window, "Hint", "shop_window_hint", (0, -height / 2 + 40), (440, 44), 17, color="#9A8470",
               wrap=True)
    return window


def _purchase_dialog(s, interface, controller):
    holder = s.add("Purchase Dialog", components=[stretch()])
    s.adopt(interface, holder)
    window = s.add("Window", active=False, components=[
        rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (440, 360)), image("Sprites/UI/panel", "sliced"),
        {"type": "OpenedWindow"}])
    s.adopt(holder, window)
    _localized(s, window, "Title", "shop_dialog_title", (0, 136), (380, 48), 28, True)
    rewards = _reward_slots(s, window, (30, 80), 26)
    price = s.add("Price", components=[rect((0.5, 0.5), None, (0.5, 0.5), (0, 30), (380, 36)),
                                       text("", 24, "middleCenter", True, "#3C2A1A")])
    s.adopt(window, price)
    _localized(s, window, "Notice", "shop_dialog_notice", (0, -30), (380, 60), 19, color="#B0452C", wrap=True)
    dialog_call = lambda method: [call(holder, "PurchaseDialog", method)]
    cancel = _button(s, window, "Cancel Button", (-100, -120), (170, 62), dialog_call("Cancel"),
                     "Sprites/UI/button_disabled")
    _localized(s, cancel, "Text", "shop_dialog_cancel", (0, 0), (160, 56), 24, True, "#FFFFFF", shadow=True)
    buy = _button(s, window, "Buy Button", (100, -120), (170, 62), dialog_call("Confirm"))
    _localized(s, buy, "Text", "shop_dialog_buy", (0, 0), (160, 56), 24, True, "#FFFFFF", shadow=True)
    s.component(holder, "PurchaseDialog", {
        "_window": ref(window), "_purchaseController": ref(controller, "PurchaseController"),
        "_rewards": ref(rewards, "RewardUIProvider"), "_priceText": ref(price, "Text")})
    return holder


def extend(s, context):
    interface = context["hud"]["hud"]
    controller = s.add("Shop", components=[{"type": "PurchaseController"}])
    s.adopt(context["systems"], controller)

    table = json.loads(PRODUCTS.read_text())
    packs = [(p["id"], True, i) for i, p in enumerate(table.get("consumable", []))]
    packs += [(p["id"], False, i) for i, p in enumerate(table.get("nonConsumable", []))]

    opener = s.add("Shop Button", components=[
        rect((1, 0), None, (1, 0), (-2 * BUTTON_MARGIN - BUTTON_SIZE, BUTTON_MARGIN), (BUTTON_SIZE, BUTTON_SIZE)),
        image("Sprites/UI/button", "sliced")])
    s.adopt(interface, opener)
    s.adopt(opener, s.add("Icon", components=[rect((0.5, 0.5), None, (0.5, 0.5), (-2, 2), (46, 46)),
                                              image("Sprites/ResourceIcons/gem", _preserveAspect=True,
                                                    _raycastTarget=False)]))
    s.adopt(opener, s.add("Plus", components=[rect((1, 1), None, (0.5, 0.5), (-14, -14), (26, 26)),
                                              image("Sprites/ResourceIcons/plus", _preserveAspect=True,
                                                    _raycastTarget=False)]))
    window = _shop_window(s, interface, controller, packs)
    s.obj(opener)["components"].append(
        {"type": "Button", "fields": {"_onClick": [call(window, "GameObject", "SetActive", True)]}})
    _purchase_dialog(s, interface, controller)
