"""The tutorial of the first two restaurants: a screen overlay above every window with the
tutorial handler, its 26 steps (one state each, in step order), the pointer (a bright frame),
the arrow beside it (a pointing hand), the dimmed backdrop and a short hint per step.

Both restaurants hold all 26 steps, so a saved step shows in whichever scene it is read; steps
0-16 are played in "Level 0" and 17-24 in "Level 1". Each step's enter actions place the pointer
over what the step is about, turn the arrow towards it, and set the backdrop: a step that waits
for one tap dims the screen and lets taps through only inside the pointer (the backdrop's tap
filter has the pointer as its hole); a step that waits for the game to get somewhere leaves the
screen free to play and only points and explains.

Where the pointer goes is worked out here from the scene as it is written: interface elements
from their rectangles, things of the restaurant from their world positions through the camera.
The screen is laid out in one logical size whatever the window (the window shows it letterboxed),
so these numbers hold at every window size. Step 24's tip is known only at run time: the handler
moves the pointer onto it, and the step only sizes it and turns the arrow."""

SCREEN = (540.0, 960.0)
DARKEN = [0.06, 0.04, 0.03, 1.0]  # the backdrop's colour; each step sets its alpha
DIM = 0.55                         # how dark the backdrop is while a step waits for one tap
PAD = 16                           # the pointer's margin around what it frames
ARROW = (56, 64)                   # the hand's width and length
ARROW_GAP = 6
HINT_SIZE = (350, 84)
HINT_BOTTOM = 42                   # the hint's lower edge above the screen's bottom
FRAME, RING = 0, 1                 # indices of the pointer's looks
POP_CURVE = {"keys": [[0, 0.6, 0, 0], [0.16, 1.12, 0, 0], [0.3, 1, 0, 0]]}
STEPS = 26


# ---- where things are ---------------------------------------------------------------------

def _parents(s):
    parents = {}
    for o in s.objects:
        for c in o.get("children", []):
            parents[c] = o["id"]
    return parents


def _component(o, type_):
    return next((c for c in o["components"] if c["type"] == type_), None)


def _named(s, path, root=None):
    """The object at "A/B/C": A a root object (or a child of `root`), then children by name."""
    parents = _parents(s)
    ids = s.obj(root).get("children", []) if root is not None else [o["id"] for o in s.objects if o["id"] not in parents]
    oid = None
    for name in path.split("/"):
        oid = next((i for i in ids if s.obj(i)["name"] == name), None)
        if oid is None:
            raise KeyError("no object %r on the way to %r" % (name, path))
        ids = s.obj(oid).get("children", [])
    return oid


def _world_position(s, oid):
    parents = _parents(s)
    x = y = 0.0
    while oid is not None:
        p = s.obj(oid).get("transform", {}).get("position", [0, 0, 0])
        x, y = x + p[0], y + p[1]
        oid = parents.get(oid)
    return x, y


def _canvas_rect(s, oid):
    """(canvas id, (xmin, ymin, xmax, ymax)) of an interface element in its canvas's space: origin
    at the canvas's pivot, y up; the same placement rules as the game's rectangles."""
    o = s.obj(oid)
    canvas = _component(o, "Canvas")
    if canvas:
        f = canvas.get("fields", {})
        if f.get("_renderMode") == "worldSpace":
            w, h = f.get("_size", [100, 100])
            px, py = f.get("_pivot", [0.5, 0.5])
        else:
            (w, h), (px, py) = SCREEN, (0.5, 0.5)
        return oid, (-px * w, -py * h, (1 - px) * w, (1 - py) * h)
    parent = _parents(s).get(oid)
    if parent is None:
        raise KeyError("%r is on no canvas" % o["name"])
    cid, (x0, y0, x1, y1) = _canvas_rect(s, parent)
    rt = _component(o, "RectTransform")
    if not rt:
        p = o.get("transform", {}).get("position", [0, 0, 0])
        return cid, (x0 + p[0], y0 + p[1], x1 + p[0], y1 + p[1])
    f = rt["fields"]
    pw, ph = x1 - x0, y1 - y0
    amin, amax, pivot = f["_anchorMin"], f["_anchorMax"], f["_pivot"]
    pos, delta = f["_anchoredPosition"], f["_sizeDelta"]
    w = (amax[0] - amin[0]) * pw + delta[0]
    h = (amax[1] - amin[1]) * ph + delta[1]
    rx = x0 + (amin[0] + (amax[0] - amin[0]) * pivot[0]) * pw + pos[0]
    ry = y0 + (amin[1] + (amax[1] - amin[1]) * pivot[1]) * ph + pos[1]
    return cid, (rx - pivot[0] * w, ry - pivot[1] * h, rx - pivot[0] * w + w, ry - pivot[1] * h + h)


class Places:
    """Rectangles on the screen canvas (origin in the centre, y up, logical pixels)."""

    def __init__(self, s, camera):
        self.s = s
        cam = s.obj(camera)
        self.camera = _world_position(s, camera)
        size = _component(cam, "Camera").get("fields", {}).get("_orthographicSize", 5)
        self.per_unit = SCREEN[1] / (2.0 * size)

    def world_point(self, x, y):
        return (x - self.camera[0]) * self.per_unit, (y - self.camera[1]) * self.per_unit

    def world_box(self, cx, cy, w, h):
        x, y = self.world_point(cx, cy)
        return x - w * self.per_unit / 2, y - h * self.per_unit / 2, x + w * self.per_unit / 2, y + h * self.per_unit / 2

    def element(self, oid):
        cid, (x0, y0, x1, y1) = _canvas_rect(self.s, oid)
        canvas = self.s.obj(cid)
        if _component(canvas, "Canvas").get("fields", {}).get("_renderMode") != "worldSpace":
            return x0, y0, x1, y1
        # A world canvas: its units are scaled into the world at its object's position.
        wx, wy = _world_position(self.s, cid)
        scale = canvas.get("transform", {}).get("scale", [1, 1, 1])
        a = self.world_point(wx + x0 * scale[0], wy + y0 * scale[1])
        b = self.world_point(wx + x1 * scale[0], wy + y1 * scale[1])
        return a[0], a[1], b[0], b[1]

    def collider(self, oid):
        """The tap area of a thing of the restaurant: its box collider."""
        o = self.s.obj(oid)
        f = _component(o, "BoxCollider2D")["fields"]
        x, y = _world_position(self.s, oid)
        offset = f.get("offset", [0, 0])
        return self.world_box(x + offset[0], y + offset[1], f["size"][0], f["size"][1])


# ---- the steps ----------------------------------------------------------------------------

class Step:
    """What one step shows: `box` the rectangle the pointer frames (None: no pointer), the arrow's
    side, whether it dims the screen and takes only the taps inside the pointer."""

    def __init__(self, box=None, arrow="Bot Mid", dim=False, look=FRAME, size=None):
        self.box, self.arrow, self.dim, self.look, self.size = box, arrow, dim, look, size


def _steps(s, context, places):
    hud = context["hud"]["hud"]
    lines = s.obj(context["factories"])["children"]
    first = lines[0]
    first_station = next(c for c in s.obj(first)["children"] if _component(s.obj(c), "Factory"))
    bubbles = next(c for c in s.obj(first)["children"] if s.obj(c)["name"] == "Bubbles")
    cards = _named(s, "Upgrades Window/Cards", hud)
    first_card = s.obj(cards)["children"][0]
    seat = context["plan"]["places"][0]

    line = places.collider(first)
    box = places.collider(first_station)
    customer = places.world_box(seat[0], seat[1] + 0.55, 0.8, 1.2)
    return [
        Step(customer, "Mid Right"),                                                   # 0 the first order
        Step(line, dim=True),                                                          # 1 the line
        Step(places.element(_named(s, "Open Bubble/Open Button", bubbles)), dim=True),  # 2 open it
        Step(box, dim=True),                                                           # 3 the box
        Step(places.element(_named(s, "Top Bar/Coins Counter", hud))),                 # 4 earn coins
        Step(line, dim=True),                                                          # 5 its bubble
        Step(places.element(_named(s, "Info Bubble/Upgrade Button", bubbles)), dim=True),  # 6 upgrade
        Step(),                                                                        # 7 save up
        Step(places.element(_named(s, "Upgrades Button", hud)), "Top Mid", dim=True),  # 8 the upgrades
        Step(places.element(_named(s, "Buy Button", first_card)), "Bot Mid", dim=True),  # 9 buy one
        Step(places.element(_named(s, "Upgrades Window/Close", hud)), "Bot Left", dim=True, look=RING),  # 10
        Step(places.element(_named(s, "Upgrades Button", hud)), "Top Mid"),            # 11 a new chef
        Step(line),                                                                    # 12 the next box
        Step(line, dim=True),                                                          # 13 unpack it
        Step(places.element(_named(s, "Top Bar/Level Bar", hud))),                     # 14 everything up
        Step(places.element(_named(s, "Top Bar/Moving Out Button", hud)), dim=True),   # 15 moving out
        Step(places.element(_named(s, "Moving Out Window/Expand Button", hud)), dim=True),  # 16 expand
        Step(),                                                                        # 17 wait for an offer
        Step(places.element(_named(s, "Coins Offer", hud)), "Bot Mid", dim=True),      # 18 take it
        Step(places.element(_named(s, "Top Bar/Gems Counter", hud))),                  # 19 gems
        Step(places.element(_named(s, "Top Bar/Boosters Button", hud)), dim=True),     # 20 the boosters
        Step(places.element(_named(s, "Boosters Window/Cards", hud)), "Bot Mid", dim=True),  # 21 buy one
        Step(places.element(_named(s, "Boosters Window/Close", hud)), "Bot Left", dim=True, look=RING),  # 22
        Step(),                                                                        # 23 wait for a tip
        Step("tip", "Top Mid", dim=True, look=RING, size=(96, 96)),                    # 24 pick it
        Step(),                                                                        # 25 done
    ]


def _number(v):
    return ("%.1f" % v).rstrip("0").rstrip(".")


def _actions(m, handler, pointer, arrow, darken, step):
    call = m.call
    h = lambda method, arg=None: call(handler, "TutorialHandler", method, arg)
    shown = step.box is not None
    actions = [call(darken, "GameObject", "SetActive", step.dim),
               call(pointer, "GameObject", "SetActive", shown),
               call(arrow, "GameObject", "SetActive", shown)]
    if step.dim:
        actions.append(h("ChangeDarkenAlpha", DIM))
    if not shown:
        return actions
    actions.append(h("ChangePointerSprite", step.look))
    if step.box == "tip":
        # The handler has moved the pointer onto the tip before this step begins.
        w, hh = step.size
    else:
        x0, y0, x1, y1 = step.box
        w, hh = step.size or (x1 - x0 + PAD, y1 - y0 + PAD)
        # Anchored at the centre of its parent, the pointer's anchored position is its place on
        # the screen canvas; written into the layout it also holds on a step's first frame.
        actions.append(h("MovePointerAnchoredPosition", "%s,%s,0" % (_number((x0 + x1) / 2), _number((y0 + y1) / 2))))
    actions.append(h("SetPointerSize", "%s,%s" % (_number(w), _number(hh))))
    actions.append(h("MoveArrowPosition", step.arrow))
    actions.append(h("AnimatePointerScale"))
    return actions


def extend(s, context):
    import make_level as m

    if context["level"] not in ("Level 0", "Level 1"):
        return
    places = Places(s, context["camera"])
    steps = _steps(s, context, places)

    # Its own screen canvas in front of the interface's, so the backdrop covers the windows too.
    # The pointer and the arrow share a parent covering the screen with its origin in the centre,
    # so their positions are the screen canvas's own.
    root = s.add("Tutorial", components=[{"type": "Canvas", "fields": {"_renderMode": "screenSpace", "_sortingOrder": 20}}])
    overlay = s.add("Overlay", components=[m.stretch()])
    s.adopt(root, overlay)
    darken = s.add("Darken", active=False, components=[m.stretch(), m.image(None, _color=DARKEN)])
    s.adopt(overlay, darken)
    machine = s.add("Steps", components=[m.stretch()])
    s.adopt(overlay, machine)
    pointer = s.add("Pointer", components=[m.rect(size=(120, 120)), m.image("Sprites/UI/tutorial_frame", "sliced", _raycastTarget=False),
                                           {"type": "UiInterfaceRect"}])
    s.adopt(overlay, pointer)
    arrow = s.add("Arrow", components=[m.rect(size=ARROW)])
    s.adopt(overlay, arrow)
    s.adopt(arrow, s.add("Hand", components=[m.rect(size=ARROW),
                                             m.image("Sprites/UI/hand_pointer", _preserveAspect=True, _raycastTarget=False)]))
    s.component(darken, "RaycastFilter", {"_target": m.ref(pointer, "UiInterfaceRect")})

    for n, step in enumerate(steps):
        state = s.add("Step %d" % n, components=[m.stretch(), m.state(enter=_actions(m, root, pointer, arrow, darken, step))])
        s.adopt(machine, state)
        if n >= STEPS - 1:
            continue
        hint = s.add("Hint", components=[m.rect((0.5, 0), None, (0.5, 0), (0, HINT_BOTTOM), HINT_SIZE),
                                         m.image("Sprites/UI/panel", "sliced", _raycastTarget=False)])
        s.adopt(state, hint)
        key = "tutorial_hint_%d" % n
        label = s.add("Text", components=[m.stretch((28, 18)), m.text(key, 19, "middleCenter", True, "#5A3E28"),
                                          {"type": "UiTextLabel"}])
        s.obj(label)["components"][1]["fields"]["_wrap"] = True
        s.component(label, "SimpleLocalizable", {"_id": key, "_text": m.ref(label, "UiTextLabel")})
        s.adopt(hint, label)
    s.component(machine, "StateController", {"_customStart": True})

    # Step 0 waits for the first order taken; where waiters work, a waiter takes it.
    waiter = next((c for c in s.obj(context["workers"]).get("children", []) if _component(s.obj(c), "Waiter")), None)

    def button(path):
        return m.ref(_named(s, path, context["hud"]["hud"]), "Button")

    s.component(root, "TutorialHandler", {
        "_stateController": m.ref(machine, "StateController"),
        "_upgradeButton": button("Upgrades Button"),
        "_affectorsWindowCloseButton": button("Upgrades Window/Close"),
        "_moveOutButton": button("Top Bar/Moving Out Button"),
        "_expansionButton": button("Moving Out Window/Expand Button"),
        "_boostersButton": button("Top Bar/Boosters Button"),
        "_boostersWindowCloseButton": button("Boosters Window/Close"),
        "_pointer": m.ref(pointer, "Image"),
        "_pointerSprites": ["Sprites/UI/tutorial_frame", "Sprites/UI/tutorial_ring"],
        "_pointerScaleAnimationCurve": POP_CURVE,
        "_arrow": m.ref(arrow, "RectTransform"),
        "_arrowAssist": ARROW_GAP,
        "_arrowPosition": "botMid",
        "_darken": m.ref(darken, "Image")})
    if waiter is not None:
        _component(s.obj(root), "TutorialHandler")["fields"]["_worker"] = m.ref(waiter, "Waiter")
