"""The daily reward, the reminders and the start-up utilities of a restaurant scene.

- "Systems/Daily Reward": the daily reward handler with its window presenter, and the
  reminders' controller beside it ("Systems/Notifications").
- "Interface/Daily Reward Window": the reward of the day (a coins slot and a gems slot, one of
  them shown), a claim button and a cross; "Interface/Daily Reward Button" in the bottom-left
  corner opens it again while a reward waits.
- "Runtime": the frame-rate cap and the quality check, kept across scene loads (one copy).
- The settings window's privacy line opens the privacy page shipped with the game.
"""
from make_level import call, image, rect, ref, stretch, text
from make_level import localized as _localized, named as _named

BUTTON_SIZE = 76
BUTTON_MARGIN = 14
RUNTIME_ID = 1  # the surviving object's id: one copy lives across every scene


def _reward_window(s, interface, handler):
    window = s.add("Daily Reward Window", active=False, components=[
        rect((0.5, 0.5), None, (0.5, 0.5), (0, 20), (440, 400)), image("Sprites/UI/panel", "sliced"),
        {"type": "OpenedWindow"}])
    s.adopt(interface, window)
    _localized(s, window, "Title", "daily_reward_window_title", (0, 150), (320, 48), 26, True)
    _localized(s, window, "Body", "daily_reward_window_body", (0, 92), (380, 56), 20, wrap=True)
    slots = []
    for kind, icon in ((0, "coin"), (1, "gem")):
        slot = s.add("Coins" if kind == 0 else "Gems", active=False, components=[
            rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (300, 96)), image("Sprites/UI/bubble", "sliced")])
        s.adopt(window, slot)
        s.adopt(slot, s.add("Icon", components=[rect((0.5, 0.5), None, (0.5, 0.5), (-80, 0), (64, 64)),
                                                image("Sprites/ResourceIcons/" + icon, _preserveAspect=True,
                                                      _raycastTarget=False)]))
        amount = s.add("Amount", components=[rect((0.5, 0.5), None, (0.5, 0.5), (36, 0), (180, 64)),
                                             text("", 40, "middleCenter", True, "#3C2A1A")])
        s.adopt(slot, amount)
        slots.append({"Type": kind, "SlotObject": ref(slot), "AmountText": ref(amount, "Text")})
    claim = s.add("Claim Button", components=[
        rect((0.5, 0), None, (0.5, 0), (0, 34), (240, 66)), image("Sprites/UI/button", "sliced"),
        {"type": "Button", "fields": {"_onClick": [call(handler, "DailyRewardHandler", "ClaimReward")]}}])
    s.adopt(window, claim)
    s.component(claim, "ButtonAnimationHandler", {"_button": ref(claim, "Button"),
                                                  "_curve": {"keys": [[0, 1, 0, 0], [0.08, 0.9, 0, 0]]}})
    label = s.add("Text", components=[stretch(), text("", 26, "middleCenter", True, "#FFFFFF", shadow=True),
                                      {"type": "UiTextLabel"}])
    s.component(label, "SimpleLocalizable", {"_id": "daily_reward_window_claim", "_text": ref(label, "UiTextLabel")})
    s.adopt(claim, label)
    close = s.add("Close", components=[rect((1, 1), None, (0.5, 0.5), (-30, -30), (44, 44)),
                                       image("Sprites/UI/button_close", "sliced"),
                                       {"type": "Button", "fields": {"_onClick": [call(window, "GameObject", "SetActive", False)]}}])
    s.adopt(window, close)
    s.adopt(close, s.add("Cross", components=[stretch(), text("\u00d7", 32, "middleCenter", True, "#FFFFFF")]))
    return window, slots


def _reward_button(s, interface, handler):
    button = s.add("Daily Reward Button", active=False, components=[
        rect((0, 0), None, (0, 0), (BUTTON_MARGIN, BUTTON_MARGIN), (BUTTON_SIZE, BUTTON_SIZE)),
        image("Sprites/UI/button", "sliced"),
        {"type": "Button", "fields": {"_onClick": [call(handler, "DailyRewardHandler", "OpenWindow")]}}])
    s.adopt(interface, button)
    s.adopt(button, s.add("Icon", components=[rect((0.5, 0.5), None, (0.5, 0.5), (0, 4), (50, 50)),
                                              image("Sprites/ResourceIcons/star", _preserveAspect=True, _raycastTarget=False)]))
    mark = s.add("Mark", components=[rect((1, 1), None, (0.5, 0.5), (-6, -6), (28, 28)),
                                     image("Sprites/UI/dot", _color=[0.91, 0.3, 0.24, 1], _raycastTarget=False)])
    s.adopt(button, mark)
    s.adopt(mark, s.add("Text", components=[stretch(), text("!", 20, "middleCenter", True, "#FFFFFF")]))
    return button


def _privacy_link(s):
    """The privacy line of the settings window is a link to the page beside the game's assets."""
    line = _named(s, "Privacy Policy", _named(s, "Settings Window"))
    s.obj(line)["components"][1]["fields"]["_raycastTarget"] = True
    s.component(line, "GoToURL", {"_url": "docs/PRIVACY.md"})
    s.component(line, "Button", {"_transition": "none", "_onClick": [call(line, "GoToURL", "GoURL")]})


def extend(s, context):
    interface = context["hud"]["hud"]
    systems = context["systems"]
    handler = s.add("Daily Reward")
    s.adopt(systems, handler)
    window, slots = _reward_window(s, interface, handler)
    button = _reward_button(s, interface, handler)
    s.component(handler, "RewardUIProvider", {"_window": ref(window), "_rewards": slots})
    s.component(handler, "DailyRewardHandler", {
        "_data": "Configs/DailyRewards/" + context["level"], "_uiProvider": ref(handler, "RewardUIProvider"),
        "_rewardButton": ref(button),
        "_titles": ["daily_reward_notification_title"],
        "_bodies": ["daily_reward_notification_body_1", "daily_reward_notification_body_2"]})
    s.adopt(systems, s.add("Notifications", components=[{"type": "NotificationsController", "fields": {
        "_intervalInHours": 24, "_textTitles": ["notification_title_1", "notification_title_2"],
        "_textBodies": ["notification_body_1", "notification_body_2", "notification_body_3"]}}]))
    # Measured about twice a second: a frame or two of a slow spell does not flip the level.
    s.add("Runtime", components=[{"type": "DontDestroyOnLoadObject", "fields": {"_id": RUNTIME_ID}},
                                 {"type": "FPSLocker", "fields": {"_target": 60}},
                                 {"type": "QualityCheck", "fields": {"_checkDelay": 0.5}}])
    _privacy_link(s)
