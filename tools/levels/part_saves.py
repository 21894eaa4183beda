"""The save line of the settings window: "Export" copies the whole saved game to the clipboard
as one line of text, "Import" reads one from the clipboard and, once it is checked, asks before
replacing the current game (a panel over the window with "Replace" and "Cancel").

The window grows by the line's height; the line sits above the privacy and version lines
(anchored to the window's bottom, as they are), the message under it says what happened."""
from make_level import call, image, rect, ref, stretch, text

GROWTH = 150
ROW_Y = 250
TEXT_COLOR = "#6B4A2F"


def _named(s, name):
    return [o for o in s.objects if o["name"] == name]


def _component(obj, type_):
    return next((c for c in obj["components"] if c["type"] == type_), None)


def _localized(s, parent, name, id_, components, font, align="middleCenter", bold=True, color="#FFFFFF", shadow=False):
    t = s.add(name, components=components + [text(id_, font, align, bold, color, shadow), {"type": "UiTextLabel"}])
    s.component(t, "SimpleLocalizable", {"_id": id_, "_text": ref(t, "UiTextLabel")})
    s.adopt(parent, t)
    return t


def _button(s, parent, name, id_, position, size, target, method):
    b = s.add(name, components=[rect((0.5, 0), None, (0.5, 0.5), position, size), image("Sprites/UI/button", "sliced"),
                                {"type": "Button", "fields": {"_onClick": [call(target, "SaveTransferWindow", method)]}}])
    s.adopt(parent, b)
    _localized(s, b, "Text", id_, [stretch()], 22, shadow=True)
    return b


def extend(s, context):
    for window in _named(s, "Settings Window"):
        if _component(window, "SettingsWindow") is None:
            continue
        wid = window["id"]
        size = _component(window, "RectTransform")["fields"]["_sizeDelta"]
        size[1] += GROWTH
        _localized(s, wid, "Save Caption", "settings_window_save",
                   [rect((0.5, 0), None, (0.5, 0.5), (-150, ROW_Y), (120, 44))], 24, "middleLeft", False, TEXT_COLOR)
        _button(s, wid, "Export Save", "settings_window_save_export", (5, ROW_Y), (140, 52), wid, "ExportSave")
        _button(s, wid, "Import Save", "settings_window_save_import", (155, ROW_Y), (140, 52), wid, "ImportSave")
        # Two short lines: what happened, then the text's ends or why it was refused.
        message = s.add("Save Message", components=[rect((0.5, 0), None, (0.5, 0.5), (0, ROW_Y - 60), (430, 52)),
                                                    text("", 16, "middleCenter", False, TEXT_COLOR)])
        s.obj(message)["components"][1]["fields"].update({"_wrap": True, "_bestFit": True, "_minFontSize": 11})
        s.adopt(wid, message)
        shown = s.add("Save Text", components=[rect((0.5, 0), None, (0.5, 0.5), (0, ROW_Y - 95), (430, 22)),
                                               text("", 13, "middleCenter", False, "#9A8470")])
        s.adopt(wid, shown)

        # The question covers the whole window, so nothing behind it can be tapped meanwhile.
        panel = s.add("Import Question", active=False, components=[stretch(), image("Sprites/UI/panel", "sliced")])
        s.adopt(wid, panel)
        _localized(s, panel, "Question", "settings_window_save_import_question",
                   [rect((0, 0.5), (1, 0.5), (0.5, 0.5), (0, 60), (-60, 160))], 24, bold=True, color="#3C2A1A")
        s.obj(s.obj(panel)["children"][-1])["components"][1]["fields"].update({"_wrap": True, "_bestFit": True,
                                                                             "_minFontSize": 14})
        for name, id_, x, method in [("Replace", "settings_window_save_import_replace", -100, "ConfirmImport"),
                                     ("Cancel", "settings_window_save_import_cancel", 100, "CancelImport")]:
            b = s.add(name, components=[rect((0.5, 0.5), None, (0.5, 0.5), (x, -90), (170, 60)),
                                        image("Sprites/UI/button", "sliced"),
                                        {"type": "Button", "fields": {"_onClick": [call(wid, "SaveTransferWindow", method)]}}])
            s.adopt(panel, b)
            _localized(s, b, "Text", id_, [stretch()], 22, shadow=True)

        s.component(wid, "SaveTransferWindow", {"_message": ref(message, "Text"), "_saveText": ref(shown, "Text"),
                                               "_confirmPanel": ref(panel)})
