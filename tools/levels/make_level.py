#!/usr/bin/env python3
"""Writes a restaurant scene file from its floor plan.

The plan below names where things stand; this script turns it into objects, components and
references. The walk graph is then baked and the depth order computed by the game's own
authoring tool (bistro_author bake / sort), so no distance or depth is computed by hand:

    tools/levels/make_level.py "Level 0"
    build/debug/bistro_author "assets/scenes/Level 0.json" bake
    build/debug/bistro_author "assets/scenes/Level 0.json" sort
"""
import importlib
import json
import sys
from pathlib import Path

from income_ui import income_ui

from affectors_ui import affectors_ui
import boosters_ui

ROOT = Path(__file__).resolve().parents[2]


class Scene:
    def __init__(self, name):
        self.name = name
        self.objects = []
        self.next_id = 1

    def add(self, name, position=None, components=(), children=(), active=True, scale=None):
        oid = self.next_id
        self.next_id += 1
        obj = {"id": oid, "name": name}
        if not active:
            obj["active"] = False
        transform = {}
        if position is not None:
            transform["position"] = list(position)
        if scale is not None:
            transform["scale"] = list(scale)
        if transform:
            obj["transform"] = transform
        if children:
            obj["children"] = list(children)
        obj["components"] = [c for c in components]
        self.objects.append(obj)
        return oid

    def obj(self, oid):
        for o in self.objects:
            if o["id"] == oid:
                return o
        raise KeyError(oid)

    def adopt(self, parent, child):
        self.obj(parent).setdefault("children", []).append(child)

    def component(self, oid, type_, fields=None, enabled=True):
        c = {"type": type_}
        if fields:
            c["fields"] = fields
        if not enabled:
            c["enabled"] = False
        self.obj(oid)["components"].append(c)

    def write(self, path):
        doc = {"scene": self.name, "objects": self.objects}
        path.write_text(json.dumps(doc, indent=2, ensure_ascii=False) + "\n")


def ref(oid, component=None):
    r = {"ref": oid}
    if component:
        r["component"] = component
    return r


def call(target, component, method, argument=None):
    a = {"target": ref(target), "component": component, "method": method}
    if argument is not None:
        a["argument"] = argument
    return a


def sprite(name, width, height, color=None):
    f = {"_sprite": name, "_width": width, "_height": height}
    if color:
        f["_color"] = color
    return {"type": "SpriteRenderer", "fields": f}


def state(fields=None, enter=(), exit_=()):
    f = dict(fields or {})
    if enter:
        f["performOnStateEnter"] = list(enter)
    if exit_:
        f["performOnStateExit"] = list(exit_)
    return {"type": "State", "fields": f} if f else {"type": "State"}


def named(s, name, parent=None):
    """The id of the object called `name`: among `parent`'s children, or anywhere in the scene."""
    ids = s.obj(parent).get("children", []) if parent is not None else [o["id"] for o in s.objects]
    return next(i for i in ids if s.obj(i)["name"] == name)


def localized(s, parent, name, id_, position, size, font, bold=False, color="#6B4A2F", wrap=False, shadow=False,
              align="middleCenter"):
    """A label under `parent` whose text is the localised `id_`, centred on `position`."""
    t = s.add(name, components=[rect((0.5, 0.5), None, (0.5, 0.5), position, size),
                                text(id_, font, align, bold, color, shadow=shadow), {"type": "UiTextLabel"}])
    s.obj(t)["components"][1]["fields"]["_wrap"] = wrap
    s.component(t, "SimpleLocalizable", {"_id": id_, "_text": ref(t, "UiTextLabel")})
    s.adopt(parent, t)
    return t


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), position=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "fields": {
        "_anchorMin": list(anchor_min), "_anchorMax": list(anchor_max or anchor_min), "_pivot": list(pivot),
        "_anchoredPosition": list(position), "_sizeDelta": list(size)}}


def image(name=None, kind="simple", **extra):
    f = {"_type": kind}
    if name:
        f["_sprite"] = name
    f.update(extra)
    return {"type": "Image", "fields": f}


def text(value="", size=22, align="middleCenter", bold=False, color=None, shadow=False):
    f = {"_text": value, "_fontSize": size, "_alignment": align, "_bold": bold, "_wrap": False,
         "_raycastTarget": False}
    if color:
        f["_color"] = color
    if shadow:
        f["_shadow"] = True
    return {"type": "Text", "fields": f}


def stretch(inset=(0, 0), position=(0, 0)):
    return rect((0, 0), (1, 1), (0.5, 0.5), position, (-inset[0], -inset[1]))


# ---- the restaurants ---------------------------------------------------------------------

ITEMS = ["coffee", "hotDog", "donut", "lemonade", "sandwich", "pretzel", "soda", "bagel", "salad"]

LEVELS = {
    "Level 0": {
        "settings": "Levels/Level 0",
        "floor": "Sprites/Restaurant/floor",
        # Station lines along the kitchen counter: item, x of each station.
        "lines": [("coffee", [-2.1, -1.35, -0.6]), ("hotDog", [0.6, 1.35, 2.1])],
        # Waiting places: (customer x, y), the worker stands beside them towards the aisle.
        "places": [(-1.9, 0.9), (1.9, 0.9), (-1.9, -1.1), (1.9, -1.1)],
    },
    # The second restaurant: four lines, two of them new items, and more seats.
    "Level 1": {
        "settings": "Levels/Level 1",
        "floor": "Sprites/Restaurant/floor_park",
        "lines": [("coffee", [-2.2, -1.6]), ("hotDog", [-0.9, -0.3]), ("donut", [0.4, 1.0]), ("lemonade", [1.65, 2.25])],
        "places": [(-1.9, 1.0), (1.9, 1.0), (-1.9, -0.6), (1.9, -0.6), (-1.9, -2.2), (1.9, -2.2)],
        # Waiters placed in the scene (hired ones are copies of the last), and the host by the door.
        "waiters": 1,
        "host": True,
    },
    # Six lines in a diner: smaller stations two by two along one counter, eight seats.
    "Level 2": {
        "settings": "Levels/Level 2",
        "floor": "Sprites/Restaurant/floor",
        "floor_color": [0.84, 0.9, 1.0, 1],
        "counter_color": [0.8, 0.86, 0.95, 1],
        "wall_color": [1.0, 0.86, 0.8, 1],
        "station_scale": 0.6,
        "lines": [("coffee", [-2.42, -1.98]), ("hotDog", [-1.54, -1.1]), ("donut", [-0.66, -0.22]),
                  ("lemonade", [0.22, 0.66]), ("sandwich", [1.1, 1.54]), ("pretzel", [1.98, 2.42])],
        "places": [(-1.9, 1.1), (1.9, 1.1), (-1.9, 0.1), (1.9, 0.1), (-1.9, -0.9), (1.9, -0.9),
                   (-1.9, -1.9), (1.9, -1.9)],
        "waiters": 1,
        "host": True,
    },
    # Eight lines by the sea, one station each to begin with.
    "Level 3": {
        "settings": "Levels/Level 3",
        "floor": "Sprites/Restaurant/floor_park",
        "floor_color": [0.8, 0.92, 1.0, 1],
        "counter_color": [0.96, 0.9, 0.72, 1],
        "wall_color": [0.7, 0.86, 1.0, 1],
        "station_scale": 0.7,
        "lines": [("coffee", [-2.45]), ("hotDog", [-1.75]), ("donut", [-1.05]), ("lemonade", [-0.35]),
                  ("sandwich", [0.35]), ("pretzel", [1.05]), ("soda", [1.75]), ("bagel", [2.45])],
        "places": [(-1.9, 1.2), (1.9, 1.2), (-1.9, 0.3), (1.9, 0.3), (-1.9, -0.6), (1.9, -0.6),
                   (-1.9, -1.5), (1.9, -1.5), (-1.9, -2.4), (1.9, -2.4)],
        "waiters": 2,
        "host": True,
    },
    # The food court: every item, nine lines.
    "Level 4": {
        "settings": "Levels/Level 4",
        "floor": "Sprites/Restaurant/floor",
        "floor_color": [0.88, 0.86, 0.94, 1],
        "counter_color": [0.78, 0.78, 0.86, 1],
        "wall_color": [0.86, 0.8, 0.96, 1],
        "station_scale": 0.64,
        # Off the aisle by a little, so no station stands on the kitchen point.
        "lines": [("coffee", [-2.3]), ("hotDog", [-1.7]), ("donut", [-1.1]), ("lemonade", [-0.5]),
                  ("sandwich", [0.1]), ("pretzel", [0.7]), ("soda", [1.3]), ("bagel", [1.9]), ("salad", [2.5])],
        "places": [(-1.9, 1.2), (1.9, 1.2), (-1.9, 0.3), (1.9, 0.3), (-1.9, -0.6), (1.9, -0.6),
                   (-1.9, -1.5), (1.9, -1.5), (-1.9, -2.4), (1.9, -2.4)],
        "waiters": 2,
        "host": True,
    },
}

COUNTER_Y = 2.75   # stations stand on the counter
KITCHEN_Y = 2.05   # where chefs stand to work
AISLE_X = 0.0
DOOR_Y = -4.1


def build(level_name):
    plan = LEVELS[level_name]
    s = Scene(level_name)

    camera = s.add("Main Camera", components=[{"type": "Camera", "fields": {"_orthographicSize": 5}}])

    # Level systems first: the currency controller binds the save before the task manager
    # applies the level's settings to it.
    systems = s.add("Systems")
    currency = s.add("Currency", components=[{"type": "CurrencyController"}, {"type": "PersistentBoostersHandler"}])
    s.adopt(systems, currency)
    settings = s.add("Level Settings", components=[{"type": "LevelSettingsProvider",
                                                    "fields": {"_levelSettings": plan["settings"]}}])
    s.adopt(systems, settings)
    s.adopt(systems, s.add("Localization", components=[{"type": "LocalizationHandler"}]))
    input_handler = s.add("Input", components=[{"type": "InputHandler", "fields": {"_camera": ref(camera, "Camera")}}])
    s.adopt(systems, input_handler)
    music = s.add("Music", components=[{"type": "GameAudioSource", "fields": {"_clip": "music", "_loop": True, "_playOnAwake": True, "_volume": 0.5}}])
    click = s.add("Click", components=[{"type": "GameAudioSource", "fields": {"_clip": "click"}}])
    revenue = s.add("Revenue", components=[{"type": "GameAudioSource", "fields": {"_clip": "revenue"}}])
    audio = s.add("Audio", children=[music, click, revenue], components=[{"type": "AudioController", "fields": {
        "_musicSource": ref(music, "GameAudioSource"), "_clickSoundSource": ref(click, "GameAudioSource"),
        "_revenueSoundSource": ref(revenue, "GameAudioSource")}}])
    s.adopt(systems, audio)

    # Room.
    # Each restaurant tints the shared floor, wall and counter pictures in its own colours.
    s.add("Floor", position=[0, -0.9, 20], components=[sprite(plan["floor"], 5.7, 7.6, plan.get("floor_color"))])
    s.add("Wall", position=[0, 3.9, 19], components=[sprite("Sprites/Restaurant/wall", 5.7, 2.4, plan.get("wall_color"))])
    s.add("Counter", position=[0, 2.55, 10], components=[sprite("Sprites/Restaurant/counter", 5.6, 0.9,
                                                                plan.get("counter_color"))])
    s.add("Door", position=[0, DOOR_Y - 0.5, 18], components=[sprite("Sprites/Restaurant/door", 1.6, 0.5)])

    # Walk graph: an aisle from the door to the kitchen, a row of points in front of the
    # counter, and for every waiting place a worker's spot beside it.
    graph = s.add("Walk Graph", components=[{"type": "GraphBuilder"}])
    points = {}
    edges = []

    def point(key, x, y):
        pid = s.add(key, position=[x, y, 0], components=[{"type": "WayPoint"}])
        s.adopt(graph, pid)
        points[key] = pid
        return pid

    def edge(a, b):
        edges.append((points[a], points[b]))

    point("door", AISLE_X, DOOR_Y)
    point("entrance", -2.2, DOOR_Y)
    point("exit", 2.2, DOOR_Y)
    edge("entrance", "door")
    edge("door", "exit")
    rows = sorted({y for _, y in plan["places"]})
    previous = "door"
    for y in rows:
        key = "aisle %.1f" % y
        point(key, AISLE_X, y)
        edge(previous, key)
        previous = key
    station_xs = sorted(x for _, xs in plan["lines"] for x in xs)
    point("kitchen", AISLE_X, KITCHEN_Y)
    edge(previous, "kitchen")
    # Counter spots, joined left to right through the kitchen point.
    counter_keys = []
    for x in station_xs:
        key = "counter %.2f" % x
        point(key, x, KITCHEN_Y)
        counter_keys.append((x, key))
    left = [k for x, k in counter_keys if x < AISLE_X]
    right = [k for x, k in counter_keys if x >= AISLE_X]
    chain = left + ["kitchen"] + right
    for a, b in zip(chain, chain[1:]):
        edge(a, b)
    places = []
    for i, (x, y) in enumerate(plan["places"]):
        side = -1 if x < AISLE_X else 1
        approach = point("serve %d" % i, x - side * 0.85, y)
        wait = point("seat %d" % i, x, y)
        edge("aisle %.1f" % y, "serve %d" % i)
        edge("serve %d" % i, "seat %d" % i)
        places.append((approach, wait, x, y))
    graph_entries = {}
    for a, b in edges:
        graph_entries.setdefault(a, []).append(b)
        graph_entries.setdefault(b, []).append(a)
    s.obj(graph)["components"][0]["fields"] = {"_graph": {"entries": [
        {"key": ref(k, "WayPoint"), "value": {"list": [ref(n, "WayPoint") for n in v]}} for k, v in graph_entries.items()]}}

    sorter = s.add("Depth Sorter", components=[{"type": "ZSorter", "fields": {"layerThickness": 1.0}}])
    sortables = []

    # Tables at the waiting places.
    for i, (_, _, x, y) in enumerate(places):
        t = s.add("Table %d" % i, position=[x + (0.05 if x > 0 else -0.05), y - 0.15, 0],
                  components=[sprite("Sprites/Restaurant/table", 0.95, 0.55), {"type": "ZSortable", "fields": {"yOffset": 0.2}}])
        sortables.append(t)

    # Station lines.
    factories = s.add("Factories")
    line_ids = []
    # Restaurants with many lines stand smaller stations closer together.
    station_scale = plan.get("station_scale", 1.0)
    station_look_scale = None if station_scale == 1.0 else [station_scale, station_scale]
    counter_point = dict(counter_keys)
    for item, xs in plan["lines"]:
        line = s.add(item + " line")
        s.adopt(factories, line)
        offer = for_sale_look(s, line, item, xs, station_scale)
        for status in ["Unavaliable", "Avaliable", "Opened"]:
            shown = [call(offer, "GameObject", "SetActive", True)] if status == "Avaliable" else []
            hidden = [call(offer, "GameObject", "SetActive", False)] if status == "Avaliable" else []
            s.adopt(line, s.add(status, components=[state(enter=shown, exit_=hidden)]))
        station_ids = []
        for n, x in enumerate(xs):
            # Stations come up when their line delivers them, in their box.
            st = s.add("%s station %d" % (item, n + 1), position=[x, COUNTER_Y, 0], active=False)
            s.adopt(line, st)
            look = s.add("Look", position=[0, 0, 0], active=False, scale=station_look_scale, components=[{"type": "SkeletonAnimation", "fields": {
                "skeleton": "Stations/station", "initialSkinName": item, "animationName": "box", "loop": True}}])
            s.adopt(st, look)
            sk = lambda name: call(look, "SkeletonAnimation", "PlayLoop", name)
            once = lambda name: call(look, "SkeletonAnimation", "PlayOnce", name)
            show = call(look, "GameObject", "SetActive", True)
            hide = call(look, "GameObject", "SetActive", False)
            sound = s.add("Working Sound", components=[{"type": "GameAudioSource", "fields": {"_clip": "working", "_loop": True}}])
            s.adopt(st, sound)
            unpacked = []
            if plan.get("host"):
                # A few stars burst from the box as it opens, then the effect hides again.
                sparkle = s.add("Sparkle", position=[0, 0.3, -1], active=False, components=[
                    {"type": "SkeletonAnimation", "fields": {"skeleton": "Effects/sparkle", "animationName": "sparkle",
                                                             "loop": False}},
                    {"type": "PlayAndDisable", "fields": {"_animationName": "sparkle"}}])
                s.adopt(st, sparkle)
                unpacked = [call(sparkle, "PlayAndDisable", "PlayAnimationAndDisable")]
            states = [
                ("Closed", state(enter=[hide])),
                ("Box", state(enter=[show, sk("box")])),
                ("Unpacking", state({"_moveToNextState": True, "_stateDuration": 0.6, "_customNextState": 3},
                                    enter=[show, once("unpack")] + unpacked)),
                ("Idle", state(enter=[show, sk("idle")])),
                ("Working", state({"_moveToNextState": True, "_stateDuration": 1}, enter=[show, sk("working"), call(sound, "GameAudioSource", "Play")],
                                  exit_=[call(sound, "GameAudioSource", "Stop")])),
                ("Ready", state({"_customNextState": 3}, enter=[show, once("ready")])),
            ]
            for name, comp in states:
                s.adopt(st, s.add(name, components=[comp]))
            s.component(st, "Factory", {"_stateController": ref(st, "StateController"),
                                         "_workingStateAudio": ref(sound, "GameAudioSource"),
                                         "_connectedWayPoints": [ref(points[counter_point[x]], "WayPoint")],
                                         "yOffset": -0.3})
            s.component(st, "StateController", {"_customStartState": 1})
            s.component(st, "BoxCollider2D", {"size": [0.7 * station_scale, 0.8 * station_scale],
                                               "offset": [0, 0.35 * station_scale]})
            station_ids.append(st)
            sortables.append(st)
        ui = station_bubbles(s, line, item, xs)
        s.component(line, "FactoryHandler", {
            "_producedResource": {"_type": ITEMS.index(item), "_price": {"_numeric": 0}, "weight": 1.0},
            "_factories": [ref(x, "Factory") for x in station_ids],
            "_stateController": ref(line, "StateController"),
            "_uiProvider": ref(ui, "FactoryHandlerUIProvider")})
        # The whole line takes taps, so a line that is offered but has no station yet can be bought.
        s.component(line, "BoxCollider2D", {"size": [max(xs) - min(xs) + 0.7 * station_scale, 0.8],
                                             "offset": [(min(xs) + max(xs)) / 2, COUNTER_Y + 0.35]})
        s.component(line, "StateController")
        line_ids.append(line)
    s.component(factories, "FactoriesController", {"_factoryHandlers": [ref(l, "FactoryHandler") for l in line_ids],
                                                   "_gemsCountForFactoryHandlersUpgrade": {"_numeric": 1}})
    # The factories controller starts before its lines and hears their first reports.
    controller = s.obj(factories)
    s.objects.remove(controller)
    s.objects.insert(0, controller)

    def character(name, kind, skeleton, position, start_point, extra_fields, skin=None, active=True):
        c = s.add(name, position=position, active=active)
        look_fields = {"skeleton": skeleton, "animationName": "idle", "loop": True}
        if skin:
            look_fields["initialSkinName"] = skin
        look = s.add("Look", components=[{"type": "SkeletonAnimation", "fields": look_fields}])
        s.adopt(c, look)
        fields = {"_graphBuilder": ref(graph, "GraphBuilder"), "_zSorter": ref(sorter, "ZSorter"),
                  "_skeleton": ref(look, "SkeletonAnimation"), "_idleAnimationName": "idle",
                  "_upAngleAnimationName": "walk_up", "_downAngleAnimationName": "walk_down",
                  "_connectedWayPoints": [ref(start_point, "WayPoint")]}
        fields.update(extra_fields)
        s.component(c, kind, fields)
        return c, look

    # Workers: the placed chef is the first child of the workers controller; hired chefs
    # are copies of it.
    workers = s.add("Workers")
    walking = s.add("Walking Sound", components=[{"type": "GameAudioSource", "fields": {"_clip": "walking", "_loop": True}}])
    s.adopt(workers, walking)
    chef, _ = character("Chef", "Chef", "Characters/cook", [0, KITCHEN_Y, 0], points["kitchen"],
                        {"_movingSpeed": 2.0, "_interactAnimationName": "work"})
    s.adopt(workers, chef)
    bar = s.add("Round Bar", position=[0, 1.25, 0], components=[{"type": "WorldRoundBar", "fields": {"_diameter": 0.45}}])
    label_holder = s.add("Price", position=[0, 1.3, 0])
    label = s.add("Label", components=[{"type": "WorldLabel", "fields": {"_icon": "Sprites/ResourceIcons/coin", "_fontSize": 18}}])
    s.adopt(label_holder, label)
    s.adopt(chef, bar)
    s.adopt(chef, label_holder)
    for n in ["New", "Waiting", "Walking", "Working"]:
        s.adopt(chef, s.add(n, components=[state()]))
    chef_obj = s.obj(chef)
    chef_obj["components"][0]["fields"].update({"_roundBarFill": ref(bar, "WorldRoundBar"), "_stateController": ref(chef, "StateController")})
    s.component(chef, "StateController", {"_customStart": True})
    s.component(chef, "WorkerUIProvider", {"_worker": ref(chef, "Chef"), "_resourcePriceText": ref(label, "WorldLabel")})
    sortables.append(chef)
    s.obj(workers)["children"].remove(walking)
    s.obj(workers)["children"].insert(0, walking)
    s.obj(workers)["children"].remove(chef)
    s.obj(workers)["children"].insert(0, chef)
    # Waiters wait in the aisle, nearest the kitchen first; the level's settings say how many
    # are hired at the start, and the rest stay inactive until then.
    waiters = []
    for n in range(plan.get("waiters", 0)):
        row = rows[-1 - n % len(rows)]
        waiter, _ = character("Waiter %d" % (n + 1), "Waiter", "Characters/waiter", [AISLE_X, row, 0],
                              points["aisle %.1f" % row], {"_movingSpeed": 2.0}, active=False)
        s.adopt(workers, waiter)
        waiter_bar = s.add("Round Bar", position=[0, 1.25, 0], components=[{"type": "WorldRoundBar", "fields": {"_diameter": 0.45}}])
        s.adopt(waiter, waiter_bar)
        for state_name in ["New", "Waiting", "Walking", "Working"]:
            s.adopt(waiter, s.add(state_name, components=[state()]))
        s.obj(waiter)["components"][0]["fields"].update({"_roundBarFill": ref(waiter_bar, "WorldRoundBar"),
                                                         "_stateController": ref(waiter, "StateController")})
        s.component(waiter, "StateController", {"_customStart": True})
        sortables.append(waiter)
        waiters.append(waiter)
    s.component(workers, "WorkersController", {"_chefSpawnPoint": ref(points["kitchen"], "WayPoint"),
                                               "_walkingSoundAudioSource": ref(walking, "GameAudioSource"),
                                               "_chefs": [ref(chef, "Chef")],
                                               "_waiters": [ref(w, "Waiter") for w in waiters]})
    if plan.get("host"):
        # The host greets by the door: an idle that now and then waves.
        host = s.add("Host", position=[-1.15, DOOR_Y + 0.55, 0], components=[
            {"type": "SkeletonAnimation", "fields": {"skeleton": "Characters/waiter", "animationName": "idle", "loop": True}},
            {"type": "ActiveIdleHandler", "fields": {"_idleName": "idle", "_activeIdleName": "wave", "_offset": 6}},
            {"type": "ZSortable"}])
        sortables.append(host)

    # Customers.
    clients = s.add("Clients")
    voice = s.add("Voice", components=[{"type": "GameAudioSource", "fields": {"_clip": "voice"}}])

    def customer(name, active):
        c, look = character(name, "Client", "Characters/customer", [-2.2, DOOR_Y, 0], points["entrance"],
                            {"_movingSpeed": 1.2, "_voiceSoundAudioSource": ref(voice, "GameAudioSource")}, skin="default", active=active)
        s.adopt(clients, c)
        sortables.append(c)
        customer_bubble(s, c)
        return c

    placed = customer("Customer", True)
    template = customer("Customer Template", False)
    s.adopt(clients, voice)
    waiting = []
    for i, (approach, wait, x, y) in enumerate(places):
        fx = s.add("Coins %d" % i, position=[x, y + 1.1, -5], components=[{"type": "SkeletonAnimation", "fields": {
            "skeleton": "Effects/coins", "animationName": "coin_animation", "loop": False}}], active=False)
        tip = s.add("Tip %d" % i, position=[x + (0.55 if x < 0 else -0.55), y - 0.45, -1], active=False, components=[
            {"type": "Tip"}, {"type": "CircleCollider2D", "fields": {"radius": 0.4}}])
        # A small pile of coins on the floor beside the table, big enough to tap.
        for n, (dx, dy) in enumerate([(-0.13, 0.0), (0.13, 0.0), (0.0, 0.13)]):
            s.adopt(tip, s.add("Coin %d" % (n + 1), position=[dx, dy, -0.01 * n],
                               components=[sprite("Sprites/ResourceIcons/coin", 0.38, 0.38)]))
        s.adopt(clients, fx)
        s.adopt(clients, tip)
        waiting.append({"waitingPlace": ref(wait, "WayPoint"), "workerApproach": ref(approach, "WayPoint"),
                        "coinsFx": ref(fx, "SkeletonAnimation"), "tip": ref(tip, "Tip")})
    s.component(clients, "ClientsController", {
        "_startNewClientOffset": 100, "_clientTemplate": ref(template, "Client"),
        "_clientsStartPositions": [ref(points["entrance"], "WayPoint")],
        "_clientsEndPositions": [ref(points["exit"], "WayPoint")],
        "_clientsWaitingPositions": waiting, "_clients": [ref(placed, "Client")]})

    # The hub, created after the controllers it applies the settings to.
    hub = s.add("Task Manager", components=[
        {"type": "TaskManager", "fields": {"_levelSettingsProvider": ref(settings, "LevelSettingsProvider"),
                                           "_factoriesController": ref(factories, "FactoriesController"),
                                           "_workersController": ref(workers, "WorkersController"),
                                           "_clientsController": ref(clients, "ClientsController"),
                                           "_resourceHolders": []}},
        {"type": "TaskManagerUIProvider"}])

    hud = screen_interface(s, input_handler)
    s.obj(currency)["components"][0]["fields"] = {"_uiProvider": ref(hud["counters"], "CurrencyCountersView"),
                                                  "_boostersHandler": ref(currency, "PersistentBoostersHandler")}
    s.obj(hub)["components"][1]["fields"] = {
        "_progressBar": ref(hud["bar"], "UiProgressSlider"), "_progressBarImage": ref(hud["fill"], "UiSpriteImage"),
        "_progressBarSprites": ["Sprites/UI/bar_fill", "Sprites/UI/bar_fill_max"]}
    window = moving_out_window(s, hud)
    coins_flight(s, hud, clients, camera)
    s.obj(hub)["components"][1]["fields"]["_movingOutWindow"] = ref(window, "MovingOutWindow")
    s.add("Scene Controller", components=[{"type": "SceneController"}])
    settings_window(s, hud)
    income_ui(s, hud)
    affectors_ui(s, hud)
    boosters_ui.boosters_window(s, hud)
    extend_with_parts(s, {"level": level_name, "plan": plan, "hud": hud, "camera": camera, "systems": systems,
                          "currency": currency, "settings": settings, "input": input_handler, "sorter": sorter,
                          "sortables": sortables, "factories": factories, "workers": workers, "clients": clients,
                          "task_manager": hub, "moving_out_window": window})

    s.obj(sorter)["components"][0]["fields"]["_sortables"] = [ref(x, "ZSortable") for x in sortables]
    return s


def for_sale_look(s, line, item, xs, scale=1.0):
    """While a line is offered for purchase its stations' places on the counter show the item
    faintly, so the player sees where to tap before anything has been bought."""
    offer = s.add("For Sale", active=False)
    s.adopt(line, offer)
    for n, x in enumerate(xs):
        s.adopt(offer, s.add("Place %d" % (n + 1), position=[x, COUNTER_Y + 0.3, 9],
                             components=[sprite("Sprites/ResourceIcons/" + item, 0.55 * scale, 0.55 * scale,
                                                 [1, 1, 1, 0.4])]))
    return offer


# ---- the interface -------------------------------------------------------------------------

BUBBLE_Y = 1.2        # the bubbles open below the counter, clear of the top bar
BUBBLE_SIZE = (250, 176)
STAR_SPRITE = "Sprites/ResourceIcons/star"


def caption(s, parent, id_, position, size, font=17, align="middleLeft"):
    c = s.add("Caption " + id_, components=[rect((0.5, 0.5), None, (0.5, 0.5), position, size),
                                            text(id_, font, align, color="#5A4632"), {"type": "UiTextLabel"}])
    s.component(c, "SimpleLocalizable", {"_id": id_, "_text": ref(c, "UiTextLabel")})
    s.adopt(parent, c)
    return c


def label(s, parent, name, position, size, font=18, align="middleRight", bold=True, color="#3C2A1A"):
    t = s.add(name, components=[rect((0.5, 0.5), None, (0.5, 0.5), position, size), text("", font, align, bold, color)])
    s.adopt(parent, t)
    return t


def button(s, parent, name, position, size, target, method, price_font=20, verb=None, verb_width=0):
    """A green button with a coin and a price; with `verb` (a localisation id) the verb comes
    first, then the coin and the price."""
    b = s.add(name, components=[rect((0.5, 0.5), None, (0.5, 0.5), position, size),
                                image("Sprites/UI/button", "sliced"),
                                {"type": "Button", "fields": {"_transition": "spriteSwap",
                                                              "_disabledSprite": "Sprites/UI/button_disabled",
                                                              "_onClick": [call(target, "FactoryHandler", method)]}}])
    s.adopt(parent, b)
    # A short squeeze while pressed, played back on release.
    s.component(b, "ButtonAnimationHandler", {"_button": ref(b, "Button"),
                                              "_curve": {"keys": [[0, 1, 0, 0], [0.08, 0.9, 0, 0]]}})
    left = 0
    if verb:
        v = s.add("Verb", components=[rect((0, 0), (0, 1), (0, 0.5), (10, 0), (verb_width, 0)),
                                      text(verb, price_font - 2, "middleLeft", True, "#FFFFFF", shadow=True),
                                      {"type": "UiTextLabel"}])
        s.component(v, "SimpleLocalizable", {"_id": verb, "_text": ref(v, "UiTextLabel")})
        s.adopt(b, v)
        left = verb_width + 6
    icon = s.add("Coin", components=[rect((0, 0.5), None, (0, 0.5), (8 + left, 0), (28, 28)),
                                     image("Sprites/ResourceIcons/coin", _preserveAspect=True, _raycastTarget=False)])
    s.adopt(b, icon)
    t = s.add("Price", components=[rect((0, 0), (1, 1), (0.5, 0.5), (16 + left / 2, 0), (-40 - left, 0)),
                                   text("", price_font, "middleCenter", True, "#FFFFFF", shadow=True)])
    s.adopt(b, t)
    return b, t


def station_bubbles(s, line, item, xs):
    """The world canvas beside a line with its open bubble and its information bubble."""
    cx = (min(xs) + max(xs)) / 2
    w, h = BUBBLE_SIZE
    canvas = s.add("Bubbles", position=[cx, BUBBLE_Y, -30], scale=[0.01, 0.01], components=[
        {"type": "Canvas", "fields": {"_renderMode": "worldSpace", "_size": [w, h], "_pivot": [0.5, 0.5]}}])
    s.adopt(line, canvas)

    # Before the line is bought: its price and the open button.
    open_bubble = s.add("Open Bubble", active=False, components=[stretch((0, 60), (0, 30)), image("Sprites/UI/bubble", "sliced")])
    s.adopt(canvas, open_bubble)
    open_icon = s.add("Icon", components=[rect((0.5, 1), None, (0.5, 1), (-70, -10), (40, 40)),
                                          image("Sprites/ResourceIcons/" + item, _preserveAspect=True, _raycastTarget=False)])
    s.adopt(open_bubble, open_icon)
    open_name = label(s, open_bubble, "Name", (25, 18), (150, 30), 20, "middleLeft")
    open_button, open_price = button(s, open_bubble, "Open Button", (0, -22), (210, 44), line, "TryOpenFactory",
                                     verb="station_open", verb_width=78)

    # After it: level, item, income, production time, stars and the upgrade button.
    bubble = s.add("Info Bubble", active=False, components=[stretch(), image("Sprites/UI/bubble", "sliced")])
    s.adopt(canvas, bubble)
    icon = s.add("Icon", components=[rect((0, 1), None, (0, 1), (12, -8), (34, 34)),
                                     image("Sprites/ResourceIcons/" + item, _preserveAspect=True, _raycastTarget=False)])
    s.adopt(bubble, icon)
    # The level keeps clear of the bubble's rounded corner; "Уровень 25" is its widest text.
    name = label(s, bubble, "Name", (-30, 63), (90, 26), 19, "middleLeft")
    level = label(s, bubble, "Level", (64, 63), (100, 26), 17, "middleRight", False)
    caption(s, bubble, "station_income", (-60, 36), (110, 22))
    income = label(s, bubble, "Income", (53, 36), (110, 22))
    caption(s, bubble, "station_production_time", (-60, 14), (110, 22))
    production = label(s, bubble, "Production Time", (53, 14), (110, 22))

    stars_row = s.add("Stars", components=[rect((0.5, 0.5), None, (0.5, 0.5), (-75, -10), (84, 24)),
                                           {"type": "HorizontalLayoutGroup", "fields": {"_spacing": 4,
                                                                                       "_childControlWidth": False,
                                                                                       "_childControlHeight": False,
                                                                                       "_childForceExpandWidth": False,
                                                                                       "_childForceExpandHeight": False}}])
    s.adopt(bubble, stars_row)
    stars = []
    for n in range(3):
        slot = s.add("Slot %d" % (n + 1), components=[rect(size=(24, 24)), image(STAR_SPRITE, _preserveAspect=True,
                                                                                _color=[0.3, 0.3, 0.3, 0.35], _raycastTarget=False)])
        s.adopt(stars_row, slot)
        star = s.add("Star", active=False, components=[stretch(), image(STAR_SPRITE, _preserveAspect=True, _raycastTarget=False)])
        s.adopt(slot, star)
        stars.append(star)
    progress = s.add("Star Progress", components=[rect((0.5, 0.5), None, (0.5, 0.5), (45, -10), (130, 16)),
                                                  image("Sprites/UI/bar_back", "sliced", _raycastTarget=False),
                                                  {"type": "Slider", "fields": {"_interactable": False, "_transition": "none"}}])
    s.adopt(bubble, progress)
    progress_fill = s.add("Fill", components=[stretch((6, 6)), image("Sprites/UI/bar_fill", "filled", _fillMethod="horizontal",
                                                                     _raycastTarget=False)])
    s.adopt(progress, progress_fill)
    s.obj(progress)["components"][2]["fields"]["_fillRect"] = ref(progress_fill, "RectTransform")
    caption(s, bubble, "station_upgrade", (-72, -52), (90, 22))
    upgrade, upgrade_price = button(s, bubble, "Upgrade Button", (45, -52), (140, 44), line, "UpgradeFactoryHandler")

    # The gem a star pays pops up over the upgrade button; at rest it is shrunk away and clear.
    gem = s.add("Gem", scale=[0, 0], components=[rect((0.5, 0.5), None, (0.5, 0.5), (40, -14), (40, 40)),
                                                 image("Sprites/ResourceIcons/gem", _preserveAspect=True,
                                                       _color=[1, 1, 1, 0], _raycastTarget=False)])
    s.adopt(bubble, gem)

    # The pointer over the line, in the world: shown while something there is affordable. Small
    # and low enough to bounce between the stations' tops and the top bar.
    pointer = s.add("Pointer", position=[cx, COUNTER_Y + 0.6, -25], scale=[0.7, 0.7], active=False, components=[
        {"type": "SkeletonAnimation", "fields": {"skeleton": "UI/push"}}])
    s.adopt(line, pointer)

    stars_provider = s.add("Stars Provider", components=[{"type": "StarsAndProgressBarUIProvider", "fields": {
        "_stars": [ref(x, "Image") for x in stars], "_starSprites": [STAR_SPRITE] * 4,
        "_progressBar": ref(progress, "Slider"), "_progressBarFill": ref(progress_fill, "Image"),
        "_progressBarSprites": ["Sprites/UI/bar_fill", "Sprites/UI/bar_fill", "Sprites/UI/bar_fill_max"]}}])
    s.adopt(canvas, stars_provider)

    s.component(canvas, "FactoryHandlerUIProvider", {
        "_factoryHandler": ref(line, "FactoryHandler"), "_resourceIcon": ref(icon, "Image"),
        "_openBubble": ref(open_bubble), "_openButton": ref(open_button, "Button"), "_openButtonText": ref(open_price, "Text"),
        "_bubble": ref(bubble), "_levelText": ref(level, "Text"), "_resourceNameText": ref(name, "Text"),
        "_incomeText": ref(income, "Text"), "_productionTimeText": ref(production, "Text"),
        "_upgradeButton": ref(upgrade, "Button"), "_upgradeButtonText": ref(upgrade_price, "Text"),
        "_maxButtonSprite": "Sprites/UI/counter", "_starsProvider": ref(stars_provider, "StarsAndProgressBarUIProvider"),
        "_push": ref(pointer, "SkeletonAnimation"), "_gem": ref(gem, "Image"),
        # Up past full size and away again, in the time the bubble keeps the gem at the last level.
        "_gemScaleAnimationCurve": {"keys": [[0, 0, 0, 9], [0.25, 1.3, 0, 0], [0.45, 1, 0, 0], [0.7, 0, 0, 0]]}})
    # The open bubble names the item too; it reads the same localised name.
    s.component(open_name, "UiTextLabel")
    s.component(open_name, "SimpleLocalizable", {"_id": "resource_" + item, "_text": ref(open_name, "UiTextLabel")})
    return canvas


CUSTOMER_BUBBLE_SIZE = (74, 68)
CUSTOMER_ICON = 48


def customer_bubble(s, customer):
    """The speech bubble above a customer's head: the ordered item with its count in a badge
    while the order is open, a heart once it has been handed over. Copies of the customer
    bring their own bubble (the references stay inside the customer)."""
    w, h = CUSTOMER_BUBBLE_SIZE
    # Behind the station bubbles (sorting order 0), which open over the customers when tapped.
    canvas = s.add("Bubble UI", position=[0, 1.02, -2], scale=[0.01, 0.01], components=[
        {"type": "Canvas", "fields": {"_renderMode": "worldSpace", "_sortingOrder": -1, "_size": [w, h + 16],
                                      "_pivot": [0.5, 0]}}])
    s.adopt(customer, canvas)
    bubble = s.add("Bubble", active=False, components=[
        rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, h)), image("Sprites/UI/bubble", "sliced", _raycastTarget=False),
        {"type": "HorizontalLayoutGroup", "fields": {"_childAlignment": "middleCenter", "_childControlWidth": True,
                                                     "_childControlHeight": False, "_childForceExpandWidth": False,
                                                     "_childForceExpandHeight": False}}])
    s.adopt(canvas, bubble)
    # A thought-bubble tail down towards the head.
    for n, (x, y, d) in enumerate([(-5, -4, 13), (-11, -14, 8)]):
        s.adopt(bubble, s.add("Tail %d" % (n + 1), components=[
            rect((0.5, 0), None, (0.5, 0.5), (x, y), (d, d)),
            image("Sprites/UI/dot", _color=[1, 1, 1, 1], _raycastTarget=False),
            {"type": "LayoutElement", "fields": {"_ignoreLayout": True}}]))
    row = s.add("Icons", components=[
        rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (CUSTOMER_ICON, CUSTOMER_ICON)),
        {"type": "LayoutElement", "fields": {"_minWidth": CUSTOMER_ICON}},
        {"type": "HorizontalLayoutGroup", "fields": {"_spacing": 4, "_childAlignment": "middleCenter",
                                                     "_childControlWidth": False, "_childControlHeight": False,
                                                     "_childForceExpandWidth": False, "_childForceExpandHeight": False}},
        {"type": "UiLayoutElement"}])
    s.adopt(bubble, row)
    slots = []
    for n in range(2):
        slot = s.add("Slot %d" % (n + 1), active=(n == 0),
                     components=[rect(size=(CUSTOMER_ICON, CUSTOMER_ICON))])
        s.adopt(row, slot)
        icon = s.add("Icon", components=[stretch(), image("Sprites/ResourceIcons/coffee", _preserveAspect=True,
                                                          _raycastTarget=False)])
        s.adopt(slot, icon)
        badge = s.add("Badge", components=[rect((1, 0), None, (0.5, 0.5), (-3, 5), (22, 22)),
                                           image("Sprites/UI/dot", _color=[0.86, 0.30, 0.24, 1], _raycastTarget=False)])
        s.adopt(slot, badge)
        amount = s.add("Amount", components=[stretch(), text("1", 15, "middleCenter", True, "#FFFFFF")])
        s.adopt(badge, amount)
        s.component(slot, "IconAmountHandler", {"_icon": ref(icon, "Image"), "_amountText": ref(amount, "Text")})
        slots.append(slot)
    s.component(canvas, "ClientUIProvider", {
        "_client": ref(customer, "Client"), "_bubble": ref(bubble),
        "_iconsContainer": ref(row, "UiLayoutElement"), "_icons": [ref(x, "IconAmountHandler") for x in slots]})
    return canvas


def screen_interface(s, input_handler):
    """The screen canvas: coin and gem counters and the level bar in a top bar."""
    hud = s.add("Interface", components=[{"type": "Canvas", "fields": {"_renderMode": "screenSpace"}}])
    events = s.add("Event System", components=[{"type": "EventSystem"},
                                               {"type": "UiInputGate", "fields": {"_inputHandler": ref(input_handler, "InputHandler")}}])
    top = s.add("Top Bar", components=[rect((0, 1), (1, 1), (0.5, 1), (0, -6), (-12, 104)), image("Sprites/UI/panel", "sliced")])
    s.adopt(hud, top)

    def counter(name, icon, anchor, pivot, position, width):
        c = s.add(name, components=[rect(anchor, None, pivot, position, (width, 44)), image("Sprites/UI/counter", "sliced")])
        s.adopt(top, c)
        s.adopt(c, s.add("Icon", components=[rect((0, 0.5), None, (0.5, 0.5), (4, 0), (46, 46)),
                                             image("Sprites/ResourceIcons/" + icon, _preserveAspect=True, _raycastTarget=False)]))
        amount = s.add("Amount", components=[rect((0, 0), (1, 1), (0.5, 0.5), (14, 0), (-36, 0)),
                                             text("0", 24, "middleCenter", True, "#FFFFFF", shadow=True)])
        s.adopt(c, amount)
        return amount

    coins = counter("Coins Counter", "coin", (0, 1), (0, 1), (30, -10), 170)
    gems = counter("Gems Counter", "gem", (1, 1), (1, 1), (-12, -10), 130)
    s.component(hud, "CurrencyCountersView", {"_coinsText": ref(coins, "Text"), "_gemsText": ref(gems, "Text")})

    bar = s.add("Level Bar", components=[rect((0.5, 0), None, (0.5, 0), (0, 12), (380, 26)),
                                         image("Sprites/UI/bar_back", "sliced"),
                                         {"type": "Slider", "fields": {"_interactable": False, "_transition": "none"}},
                                         {"type": "UiProgressSlider"}])
    s.adopt(top, bar)
    fill = s.add("Fill", components=[stretch((8, 8)), image("Sprites/UI/bar_fill", "filled", _fillMethod="horizontal",
                                                            _raycastTarget=False), {"type": "UiSpriteImage"}])
    s.adopt(bar, fill)
    s.obj(bar)["components"][2]["fields"]["_fillRect"] = ref(fill, "RectTransform")
    s.adopt(bar, s.add("Star", components=[rect((1, 0.5), None, (0.5, 0.5), (0, 0), (40, 40)),
                                           image(STAR_SPRITE, _preserveAspect=True, _raycastTarget=False)]))
    return {"hud": hud, "events": events, "counters": hud, "bar": bar, "fill": fill}


def moving_out_window(s, hud):
    """The moving-out window: this restaurant and the next, the goal, and the expansion button.
    A button beside the level bar opens it; it opens locked until every line is at its maximum."""
    top = s.obj(hud["hud"])["children"][0]
    opener = s.add("Moving Out Button", components=[rect((1, 0), None, (1, 0), (-8, 6), (56, 40)),
                                                    image("Sprites/UI/button", "sliced")])
    s.adopt(top, opener)
    s.adopt(opener, s.add("Icon", components=[rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (30, 30)),
                                              image("Sprites/UI/arrow_up", _preserveAspect=True, _raycastTarget=False)]))
    window = s.add("Moving Out Window", active=False, components=[
        rect((0.5, 0.5), None, (0.5, 0.5), (0, 40), (470, 420)), image("Sprites/UI/panel", "sliced")])
    s.adopt(hud["hud"], window)
    s.obj(opener)["components"].append({"type": "Button", "fields": {"_onClick": [call(window, "GameObject", "SetActive", True)]}})

    def label(name, position, size, font, bold=False, color="#6B4A2F"):
        t = s.add(name, components=[rect((0.5, 1), None, (0.5, 1), position, size), text("", font, "middleCenter", bold, color)])
        s.adopt(window, t)
        return t

    title = label("Title", (0, -18), (420, 44), 28, True)
    s.component(title, "UiTextLabel")
    s.component(title, "SimpleLocalizable", {"_id": "movingout_window_title", "_text": ref(title, "UiTextLabel")})
    current = label("Current Restaurant", (-105, -90), (200, 40), 20, True)
    arrow = s.add("Arrow", components=[rect((0.5, 1), None, (0.5, 1), (0, -80), (40, 40)),
                                       image("Sprites/UI/arrow_up", _preserveAspect=True, _raycastTarget=False)])
    s.adopt(window, arrow)
    new = label("Next Restaurant", (105, -90), (200, 40), 20, True)
    current_image = s.add("Current Picture", components=[rect((0.5, 1), None, (0.5, 1), (-105, -140), (120, 90)),
                                                         image(None, _preserveAspect=True, _raycastTarget=False)])
    new_image = s.add("Next Picture", components=[rect((0.5, 1), None, (0.5, 1), (105, -140), (120, 90)),
                                                  image(None, _preserveAspect=True, _raycastTarget=False)])
    s.adopt(window, current_image)
    s.adopt(window, new_image)
    goal = label("Goal", (0, -250), (420, 60), 18)
    s.obj(goal)["components"][1]["fields"]["_wrap"] = True
    expand = s.add("Expand Button", components=[rect((0.5, 0), None, (0.5, 0), (0, 30), (240, 64)),
                                                image("Sprites/UI/button", "sliced"),
                                                {"type": "Button", "fields": {"_transition": "spriteSwap",
                                                                              "_disabledSprite": "Sprites/UI/button_disabled",
                                                                              "_onClick": [call(window, "MovingOutWindow", "Expanse")]}}])
    s.adopt(window, expand)
    expand_text = s.add("Text", components=[rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)),
                                            text("", 24, "middleCenter", True, "#FFFFFF", shadow=True)])
    s.adopt(expand, expand_text)
    s.component(expand_text, "UiTextLabel")
    s.component(expand_text, "SimpleLocalizable", {"_id": "movingout_window_expand", "_text": ref(expand_text, "UiTextLabel")})
    close = s.add("Close", components=[rect((1, 1), None, (0.5, 0.5), (-30, -30), (44, 44)), image("Sprites/UI/button_close", "sliced"),
                                       {"type": "Button", "fields": {"_onClick": [call(window, "GameObject", "SetActive", False)]}}])
    s.adopt(window, close)
    s.adopt(close, s.add("Cross", components=[stretch(), text("\u00d7", 32, "middleCenter", True, "#FFFFFF")]))
    s.component(window, "MovingOutWindow", {
        "_currentBranchName": ref(current, "Text"), "_newBranchName": ref(new, "Text"),
        "_currentBranchImage": ref(current_image, "Image"), "_newBranchImage": ref(new_image, "Image"),
        "_goalText": ref(goal, "Text"), "_expansionButton": ref(expand, "Button"),
        "_openWindowButtonImage": ref(opener, "Image"),
        "_openWindowButtonSprites": ["Sprites/UI/button_disabled", "Sprites/UI/button"]})
    return window


SWITCH_SECONDS = 0.12  # how long a switch takes between its looks


def settings_window(s, hud):
    """The settings window behind a gear in the top bar: the language choice, sound and music
    switches, the version line and the privacy-policy text. The level's windows handler lives
    beside it; this window and the moving-out window list themselves with it while shown, so
    the back key closes the one opened last."""
    def named(name):
        return next(o["id"] for o in s.objects if o["name"] == name)

    s.adopt(named("Systems"), s.add("Windows Handler", components=[{"type": "WindowsHandler"}]))
    s.component(named("Moving Out Window"), "OpenedWindow")

    top = s.obj(hud["hud"])["children"][0]
    opener = s.add("Settings Button", components=[rect((0, 0), None, (0, 0), (8, 6), (56, 40)),
                                                  image("Sprites/UI/button", "sliced")])
    s.adopt(top, opener)
    s.adopt(opener, s.add("Icon", components=[rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (30, 30)),
                                              image("Sprites/UI/gear", _preserveAspect=True, _raycastTarget=False)]))
    window = s.add("Settings Window", active=False, components=[
        rect((0.5, 0.5), None, (0.5, 0.5), (0, 20), (470, 440)), image("Sprites/UI/panel", "sliced"), {"type": "OpenedWindow"}])
    s.adopt(hud["hud"], window)
    s.obj(opener)["components"].append({"type": "Button", "fields": {"_onClick": [call(window, "GameObject", "SetActive", True)]}})

    def localized(name, id_, position, size, font, align="middleLeft", bold=False, color="#6B4A2F"):
        t = s.add(name, components=[rect((0.5, 1), None, (0.5, 0.5), position, size), text(id_, font, align, bold, color),
                                    {"type": "UiTextLabel"}])
        s.component(t, "SimpleLocalizable", {"_id": id_, "_text": ref(t, "UiTextLabel")})
        s.adopt(window, t)
        return t

    localized("Title", "settings_window_title", (0, -42), (360, 48), 30, "middleCenter", True)
    close = s.add("Close", components=[rect((1, 1), None, (0.5, 0.5), (-30, -30), (44, 44)), image("Sprites/UI/button_close", "sliced"),
                                       {"type": "Button", "fields": {"_onClick": [call(window, "GameObject", "SetActive", False)]}}])
    s.adopt(window, close)
    s.adopt(close, s.add("Cross", components=[stretch(), text("\u00d7", 32, "middleCenter", True, "#FFFFFF")]))

    # Language: the caption names the choice, the drop-down shows the current language.
    localized("Language Caption", "settings_window_language", (-100, -125), (200, 44), 24)
    dropdown = s.add("Language", components=[rect((0.5, 1), None, (0.5, 0.5), (100, -125), (200, 52)),
                                             image("Sprites/UI/bubble", "sliced")])
    s.adopt(window, dropdown)
    shown = s.add("Caption", components=[rect((0, 0), (1, 1), (0.5, 0.5), (-10, 0), (-44, 0)),
                                         text("", 22, "middleLeft", True, "#3C2A1A")])
    s.adopt(dropdown, shown)
    s.adopt(dropdown, s.add("Arrow", components=[rect((1, 0.5), None, (1, 0.5), (-10, 0), (24, 24)),
                                                 text("\u25bc", 16, "middleCenter", False, "#8A6A4A")]))
    s.component(dropdown, "Dropdown", {"_captionText": ref(shown, "Text"), "_itemHeight": 50, "_itemFontSize": 22,
                                       "_onValueChanged": [call(named("Localization"), "LocalizationHandler", "ChangeLocalization")]})

    def switch(name, icon, caption_id, y, toggle, off_icon=None):
        icon_id = s.add(name + " Icon", components=[rect((0.5, 1), None, (0.5, 0.5), (-190, y), (40, 40)),
                                                    image(icon, _preserveAspect=True, _raycastTarget=False)])
        s.adopt(window, icon_id)
        localized(name + " Caption", caption_id, (-55, y), (210, 44), 24)
        sw = s.add(name + " Switch", components=[rect((0.5, 1), None, (0.5, 0.5), (150, y), (96, 44)),
                                                 image(None, _color=[1, 1, 1, 0])])
        s.adopt(window, sw)
        # 0 a plain start, 1 on, 2 turning off, 3 off, 4 turning on; the window moves it one
        # state on per toggle and the in-between states hand over by themselves.
        looks = [("Start", "switch_on", 26, {"_moveToNextState": True}),
                 ("On", "switch_on", 26, {}),
                 ("Turning Off", "switch_mid", 0, {"_moveToNextState": True, "_stateDuration": SWITCH_SECONDS}),
                 ("Off", "switch_off", -26, {}),
                 ("Turning On", "switch_mid", 0, {"_moveToNextState": True, "_stateDuration": SWITCH_SECONDS,
                                                  "_customNextState": 1})]
        for look, track, knob_x, fields in looks:
            # The icon beside a switch that has one for "off" follows the switch's look.
            shown = icon if track == "switch_on" else off_icon if track == "switch_off" else None
            enter = [call(icon_id, "Image", "SetSprite", shown)] if off_icon and shown else []
            st = s.add(look, components=[stretch(), state(fields, enter=enter)])
            s.adopt(sw, st)
            s.adopt(st, s.add("Track", components=[stretch(), image("Sprites/UI/" + track, _raycastTarget=False)]))
            s.adopt(st, s.add("Knob", components=[rect((0.5, 0.5), None, (0.5, 0.5), (knob_x, 0), (36, 36)),
                                                  image("Sprites/UI/dot", _preserveAspect=True, _raycastTarget=False)]))
        s.component(sw, "StateController")
        s.component(sw, "Button", {"_transition": "none", "_onClick": [call(window, "SettingsWindow", toggle)]})
        return sw

    sound = switch("Sound", "Sprites/UI/speaker", "settings_window_sound", -205, "ToggleSounds", "Sprites/UI/muted")
    music = switch("Music", "Sprites/UI/music", "settings_window_music", -275, "ToggleMusic", "Sprites/UI/muted")

    def line(name, position, font, bold, color):
        t = s.add(name, components=[rect((0.5, 0), None, (0.5, 0.5), position, (420, 30)), text("", font, "middleCenter", bold, color)])
        s.adopt(window, t)
        return t

    privacy = line("Privacy Policy", (0, 80), 20, True, "#2F8C80")
    version = line("Version", (0, 44), 17, False, "#9A8470")
    s.component(window, "SettingsWindow", {
        "_dropdown": ref(dropdown, "Dropdown"), "_dropdownLabel": ref(shown, "Text"),
        "_versionText": ref(version, "Text"), "_privacyText": ref(privacy, "Text"),
        "_audioController": ref(named("Audio"), "AudioController"),
        "_soundController": ref(sound, "StateController"), "_musicController": ref(music, "StateController")})
    return window


def coins_flight(s, hud, clients, camera):
    """Coins that rise from a place whose coin effect plays and fly into the coin counter's icon.
    The layer lies just above the top bar, so the coins pass in front of the counter and
    behind any window."""
    def named(parent, name):
        for child in s.obj(parent).get("children", []):
            if s.obj(child)["name"] == name:
                return child
        raise KeyError(name)

    top = named(hud["hud"], "Top Bar")
    counter_icon = named(named(top, "Coins Counter"), "Icon")
    layer = s.add("Coins Flight", components=[stretch()])
    coin = s.add("Coin", active=False, components=[
        rect(size=(34, 34)), image("Sprites/ResourceIcons/coin", _preserveAspect=True, _raycastTarget=False),
        {"type": "BasicMovements", "fields": {"moveType": "movePosition", "_moveOnStart": False, "_speed": 1100}}])
    s.adopt(layer, coin)
    s.component(layer, "CoinsFlight", {
        "_clientsController": ref(clients, "ClientsController"), "_camera": ref(camera, "Camera"),
        "_counter": ref(counter_icon, "RectTransform"), "_coinTemplate": ref(coin, "BasicMovements"),
        "_coinsPerFlight": 4, "_spread": 16, "_riseHeight": 46, "_riseDuration": 0.25, "_launchInterval": 0.07})
    children = s.obj(hud["hud"])["children"]
    children.insert(children.index(top) + 1, layer)
    return layer


def extend_with_parts(s, context):
    """Each tools/levels/part_*.py adds its own piece of the screen through extend(scene, context),
    in file-name order, so a new piece needs no edit here."""
    for path in sorted(Path(__file__).resolve().parent.glob("part_*.py")):
        importlib.import_module(path.stem).extend(s, context)


def main():
    names = sys.argv[1:] or list(LEVELS)
    for name in names:
        scene = build(name)
        path = ROOT / "assets" / "scenes" / (name + ".json")
        scene.write(path)
        print("wrote", path)


if __name__ == "__main__":
    main()
