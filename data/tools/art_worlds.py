"""Each world's set dressing, ambient life and moving water, and the ambient particles.

Positions are world units of the first level's scene (the camera looks down -z from behind the
dock; +x is the left of the screen). The lane comes in along x = 13 from far away and crosses in
front of the dock at z = -5; the free water lies between it and the right-hand shore, the
background silhouettes stand past z = -55 in the fog.
"""
import math

from art_models import BOX, CAPSULE, CYLINDER, SPHERE, CONE, WEDGE, TORUS, P, group, hexc

# ---------------------------------------------------------------- clips shared by the worlds


def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": [{"time": t, "value": v} for t, v in keys]}


def clip(name, length, tracks, loop=True, events=None):
    c = {"type": "AnimationClip", "length": length, "loop": loop, "tracks": tracks}
    if events:
        c["events"] = events
    return {"name": name, "components": [c]}


def clips():
    return [
        # A wave band rolls a little way and back, swelling as it goes.
        # Clips write their tracks' values as they are, so each moves a child ("Model") of the
        # object that stands where the thing belongs.
        clip("Anim_Wave", 3.0, [track("Model", "localPosition", [(0, [0, 0, 0]), (1.5, [0.9, 0.03, 0.5]), (3.0, [0, 0, 0])]),
                                track("Model", "localScale", [(0, [3, 0.02, 0.45]), (1.5, [4, 0.02, 0.55]), (3.0, [3, 0.02, 0.45])])]),
        # Whatever floats bobs and rocks.
        clip("Anim_Bob", 2.4, [track("Model", "localPosition", [(0, [0, 0, 0]), (1.2, [0, 0.18, 0]), (2.4, [0, 0, 0])]),
                               track("Model", "localRotation", [(0, [0, 0, -6]), (1.2, [0, 0, 6]), (2.4, [0, 0, -6])])]),
        # One hop of a buoy, played again at random by its animation cycle.
        clip("Anim_Nudge", 0.8, [track("Model", "localPosition", [(0, [0, 0, 0]), (0.4, [0, 0.12, 0]), (0.8, [0, 0, 0])]),
                                 track("Model", "localRotation", [(0, [0, 0, 0]), (0.4, [5, 0, -5]), (0.8, [0, 0, 0])])],
             loop=False),
        # A fish leaps out of the water and back every few seconds; the splash effects are
        # switched by its events.
        clip("Anim_Leap", 4.5, [track("Model", "localPosition", [(0, [0, -1.2, 0]), (0.3, [0, -1.2, 0]), (0.75, [0, 1.6, 1.2]),
                                                                (1.2, [0, -1.2, 2.4]), (1.6, [0, -1.2, 0])]),
                                track("Model", "localRotation", [(0, [-50, 0, 0]), (0.3, [-50, 0, 0]), (0.75, [0, 0, 0]),
                                                                (1.2, [60, 0, 0]), (1.6, [-50, 0, 0])])],
             loop=True, events=[{"time": 0.3, "method": "ActivateParticle", "intArg": 0},
                                 {"time": 1.15, "method": "ActivateParticle", "intArg": 1},
                                 {"time": 1.5, "method": "DeactivateParticle", "intArg": 0}]),
        # Wings flap.
        clip("Anim_Flap", 0.5, [track("WingL", "localRotation", [(0, [0, 0, 25]), (0.25, [0, 0, -20]), (0.5, [0, 0, 25])]),
                                track("WingR", "localRotation", [(0, [0, 0, -25]), (0.25, [0, 0, 20]), (0.5, [0, 0, -25])])]),
        # A flag waves.
        clip("Anim_Flag", 1.0, [track("Cloth", "localRotation", [(0, [0, -15, 0]), (0.5, [0, 15, 0]), (1.0, [0, -15, 0])])]),
        # A balloon drifts up and down.
        clip("Anim_Drift", 6.0, [track("Model", "localPosition", [(0, [0, 0, 0]), (3, [1.5, 1.2, 0]), (6, [0, 0, 0])])]),
    ]


def animator(state_clip, phase=0.0, cycle=False):
    """A looping state that starts at its own phase. With cycle, the state is "Move", which an
    animation cycle plays again from its start at random: a clip that starts and ends at rest."""
    if cycle:
        return {"type": "Animator", "states": [{"name": "Move", "clip": "#" + state_clip}], "entryState": "Move",
                "floats": [{"name": "Cycle", "value": 0}]}
    return {"type": "Animator", "states": [{"name": "Loop", "clip": "#" + state_clip, "cycleOffset": "Cycle"}],
            "entryState": "Loop", "floats": [{"name": "Cycle", "value": round(phase % 1.0, 3)}]}


def particles(**kw):
    c = {"type": "ParticleSystem", "duration": 1.0, "loop": False, "playOnAwake": False, "rateOverTime": 0,
         "burstCount": 10, "maxParticles": 24, "startSpeedMin": 1.5, "startSpeedMax": 3.0, "lifetime": 0.7,
         "startSize": 0.35, "endSize": 0.1, "startColor": [1, 1, 1, 0.95], "endColor": [0.8, 0.95, 1, 0],
         "gravity": 6, "direction": [0, 1, 0], "spreadAngle": 30, "seed": 17}
    c.update(kw)
    return c


# ---------------------------------------------------------------- ambient life


def waves(colour, seed):
    """Light bands on the water that roll and swell: the water moves."""
    spots = [(2, -12), (-3, -18), (6, -24), (-1, -30), (9, -36), (3, -42), (-5, -26), (8, -14), (0, -8), (15, -28),
             (-7, -38), (11, -46)]
    out = []
    for i, (x, z) in enumerate(spots):
        band = P("Model", BOX, [0, 0, 0], [3, 0.02, 0.45], colour)
        out.append(group("Wave%d" % i, [band], pos=[x, 0.02, z], rot=[0, (i * 37 + seed) % 40 - 20, 0],
                         scale=[1 + (i % 3) * 0.3, 1, 1], comps=[animator("Anim_Wave", i * 0.137 + seed * 0.05)]))
    return out


def buoy(name, pos, colour, phase):
    """A buoy that bobs, and now and then hops (its animation cycle)."""
    model = group("Model", [P("Float", SPHERE, [0, 0.1, 0], [0.7, 0.55, 0.7], colour),
                            P("Band", CYLINDER, [0, 0.25, 0], [0.66, 0.06, 0.66], "#ffffff"),
                            P("Pole", CYLINDER, [0, 0.7, 0], [0.08, 0.4, 0.08], "#555555"),
                            P("Lamp", SPHERE, [0, 1.15, 0], [0.2, 0.2, 0.2], "#ffe45c")])
    return group(name, [model], pos=pos,
                 comps=[animator("Anim_Nudge", phase, cycle=True), {"type": "AnimationCycle"}])


def leaping_fish(name, pos, heading, colour, root):
    """A fish that leaps now and then, splashing as it leaves and enters the water."""
    fish = group("Model", [P("Body", SPHERE, [0, 0, 0], [0.35, 0.4, 0.9], colour),
                           P("Tail", BOX, [0, 0, -0.55], [0.04, 0.35, 0.35], colour, rot=[45, 0, 0])], pos=[0, -1.2, 0])
    splash_out = {"name": "SplashOut", "position": [0, 0, 0.3], "components": [particles(seed=23)]}
    splash_in = {"name": "SplashIn", "position": [0, 0, 2.4], "components": [particles(seed=29, burstCount=14)]}
    return group(name, [fish, splash_out, splash_in], pos=pos, rot=[0, heading, 0],
                 comps=[animator("Anim_Leap", (pos[0] * 0.31) % 1),
                        {"type": "AnimationFunctions", "particles": ["#%s/%s/SplashOut" % (root, name),
                                                                   "#%s/%s/SplashIn" % (root, name)]}])


def bird(name, colour, wing):
    return group(name, [P("Body", CAPSULE, [0, 0, 0], [0.25, 0.35, 0.25], colour, rot=[90, 0, 0]),
                        group("WingL", [P("Wing", WEDGE, [-0.45, 0, 0], [0.9, 0.08, 0.4], wing)]),
                        group("WingR", [P("Wing", WEDGE, [0.45, 0, 0], [0.9, 0.08, 0.4], wing)])],
                 pos=[0, 0, 0], comps=[animator("Anim_Flap", 0.3)])


def circling_birds(name, centre, radius, colour, wing, speed, count=2):
    """Birds on a turning arm: a rotation about the world's up axis carries them round."""
    birds = []
    for i in range(count):
        a = 2 * math.pi * i / count
        b = bird("Bird%d" % i, colour, wing)
        b["position"] = [round(radius * math.cos(a), 2), 0.4 * i, round(radius * math.sin(a), 2)]
        b["rotation"] = [0, round(-math.degrees(a), 1), 0]
        birds.append(b)
    return group(name, birds, pos=centre, comps=[{"type": "Rotate", "speed": speed, "worldSpace": True, "Rotate_Y": True}])


def flag(name, pos, pole, cloth):
    return group(name, [P("Pole", CYLINDER, [0, 1.5, 0], [0.1, 1.5, 0.1], pole),
                        group("Cloth", [P("Cloth", BOX, [0.45, 0, 0], [0.9, 0.55, 0.04], cloth)], pos=[0, 2.7, 0])],
                 pos=pos, comps=[animator("Anim_Flag", (pos[0] * 0.13) % 1)])


# ---------------------------------------------------------------- props


def palm(name, pos, h=1.0, lean=8):
    leaves = [P("Leaf%d" % i, WEDGE, [0, 0, 0], [0.45 * h, 0.1, 2.0 * h], "#3e8e41" if i % 2 else "#57b04a",
                rot=[14, a, 0]) for i, a in enumerate(range(0, 360, 72))]
    return group(name, [P("Trunk", CONE, [0, 1.6 * h, 0], [0.45 * h, 1.6 * h, 0.45 * h], "#8b5a2b", rot=[0, 0, lean]),
                        group("Crown", leaves + [P("Nuts", SPHERE, [0, -0.1, 0], [0.5 * h, 0.35 * h, 0.5 * h], "#6e4220")],
                              pos=[-0.4 * h * lean / 8, 3.1 * h, 0])], pos=pos)


def pine(name, pos, h=1.0, snow=True):
    green = "#2f6b4f"
    parts = [P("Trunk", CYLINDER, [0, 0.3 * h, 0], [0.25 * h, 0.3 * h, 0.25 * h], "#6e4220")]
    for i, (y, r) in enumerate([(1.1, 1.3), (1.9, 1.0), (2.6, 0.7)]):
        parts.append(P("Tier%d" % i, CONE, [0, y * h, 0], [r * h, 0.55 * h, r * h], green))
    if snow:
        parts.append(P("Snow", CONE, [0, 3.0 * h, 0], [0.45 * h, 0.25 * h, 0.45 * h], "#ffffff"))
    return group(name, parts, pos=pos)


def cactus(name, pos, h=1.0):
    c = "#4f9a4a"
    return group(name, [P("Stem", CAPSULE, [0, 1.1 * h, 0], [0.5 * h, 1.1 * h, 0.5 * h], c),
                        P("ArmL", CAPSULE, [-0.45 * h, 1.2 * h, 0], [0.3 * h, 0.45 * h, 0.3 * h], c),
                        P("ArmR", CAPSULE, [0.45 * h, 1.6 * h, 0], [0.3 * h, 0.4 * h, 0.3 * h], c),
                        P("Flower", SPHERE, [0, 2.25 * h, 0], [0.3 * h, 0.2 * h, 0.3 * h], "#ff6fa0")], pos=pos)


def iceberg(name, pos, s=1.0, phase=0.0):
    return group(name, [group("Model", [P("Peak", CONE, [0, 1.0 * s, 0], [2.2 * s, 1.2 * s, 1.8 * s], "#f4fbff"),
                                        P("Side", CONE, [0.9 * s, 0.5 * s, 0.4 * s], [1.4 * s, 0.8 * s, 1.2 * s], "#dff1fb"),
                                        P("Under", CYLINDER, [0, 0.02, 0], [2.8 * s, 0.04, 2.4 * s], "#9fd6ee")])],
                 pos=pos, comps=[animator("Anim_Bob", phase)])


def penguin(name, pos, turn=0):
    return group(name, [P("Body", CAPSULE, [0, 0.45, 0], [0.4, 0.45, 0.35], "#1b1f24"),
                        P("Belly", CAPSULE, [0, 0.42, 0.08], [0.3, 0.35, 0.25], "#ffffff"),
                        P("Beak", CONE, [0, 0.72, 0.2], [0.08, 0.08, 0.08], "#ff9c1a", rot=[90, 0, 0])],
                 pos=pos, rot=[0, turn, 0])


def hut(name, pos, wall, roof, turn=0):
    return group(name, [P("Walls", BOX, [0, 0.8, 0], [2.0, 1.6, 1.6], wall),
                        P("Roof", WEDGE, [0, 2.0, 0], [2.4, 0.9, 1.9], roof),
                        P("Door", BOX, [0, 0.6, 0.81], [0.5, 1.1, 0.04], "#6e4220")], pos=pos, rot=[0, turn, 0])


def boat_wreck(name, pos):
    return group(name, [P("Hull", BOX, [0, 0.1, 0], [1.2, 0.5, 2.6], "#8b5a2b", rot=[0, 0, 18]),
                        P("Mast", CYLINDER, [0.3, 0.9, 0], [0.08, 0.8, 0.08], "#6e4220", rot=[0, 0, 30])], pos=pos)


def tunnel(rock, world):
    """A stone bridge over the ships' way in: two piers on the banks of the channel, an arch
    under a deck with parapets, and lamps on posts at its ends. Ships come through it into view.
    Shown on tunnel levels; built along x, across the channel that runs along z."""
    stone = rock
    light = {0: "#e9dcc0", 1: "#e8eef4", 2: "#e0a56e"}.get(world, "#e9dcc0")
    half = 2.0
    R, SPRING = half - 0.45, 2.45  # the arch's radius and the height it springs from
    parts = []
    for s, n in ((-1, "R"), (1, "L")):
        x = s * half
        parts += [P("Pier" + n, BOX, [x, 1.9, 0], [0.9, 3.8, 1.6], stone),
                  P("Footing" + n, BOX, [x, 0.2, 0], [1.1, 0.5, 1.9], stone),
                  P("LampPost" + n, CYLINDER, [x, 5.3, 0.82], [0.08, 0.55, 0.08], "#3b3b3b"),
                  P("Lamp" + n, SPHERE, [x, 5.9, 0.82], [0.3, 0.3, 0.3], "#ffe45c")]
    parts += [
        # The arch: stones set round a half circle from pier to pier, the keystone at the top.
    ] + [P("Voussoir%d" % k, BOX, [round(R * math.cos(a), 3), round(SPRING + R * math.sin(a), 3), 0],
           [0.42, 0.5, 1.6], light if k == 4 else stone, rot=[0, 0, round(math.degrees(a) - 90, 1)])
         for k, a in ((k, math.pi * (k + 0.5) / 9) for k in range(9))] + [
        # Stone between the arch and the deck, over each haunch.
        P("SpandrelR", BOX, [-half + 0.75, 3.7, 0], [0.7, 0.8, 1.5], stone),
        P("SpandrelL", BOX, [half - 0.75, 3.7, 0], [0.7, 0.8, 1.5], stone),
        P("Deck", BOX, [0, 4.3, 0], [2 * half + 0.9, 0.4, 1.8], stone),
        P("Road", BOX, [0, 4.52, 0], [2 * half + 0.8, 0.05, 1.3], "#8b7d6b"),
        P("ParapetNear", BOX, [0, 4.75, 0.82], [2 * half + 0.9, 0.45, 0.16], light),
        P("ParapetFar", BOX, [0, 4.75, -0.82], [2 * half + 0.9, 0.45, 0.16], light),
    ]
    return group("Tunnel", parts, pos=[5.8, 0, -12.6]) | {"active": False}


def zip_line(x):
    """The zip line: a cable along the queue that hangs from it on zip-line levels, from a post at
    the dock's front edge to one at its back, with the counting sign on a middle post."""
    wood, dark, cable = "#5b3a1e", "#3d2712", "#2b2b2b"
    # Low enough that the front post never stands over the ship being boarded.
    top, front, back = 2.8, -2.3, 4.4
    parts = [
        P("PoleFront", CYLINDER, [x + 0.5, 0.95 + top / 2, front], [0.22, top / 2 + 0.1, 0.22], wood),
        P("ArmFront", BOX, [x + 0.25, 0.95 + top + 0.05, front], [0.6, 0.12, 0.14], dark),
        P("PoleBack", CYLINDER, [x + 0.5, 0.95 + top / 2, back], [0.22, top / 2 + 0.1, 0.22], wood),
        P("ArmBack", BOX, [x + 0.25, 0.95 + top + 0.05, back], [0.6, 0.12, 0.14], dark),
        P("Cable", CYLINDER, [x, 0.95 + top, (front + back) / 2], [0.06, (back - front) / 2, 0.06], cable, rot=[90, 0, 0]),
        # Little trolleys on the cable over the front of the queue.
    ] + [P("Trolley%d" % i, BOX, [x, 0.95 + top + 0.06, front + 0.7 + 0.8 * i], [0.16, 0.14, 0.26], "#c0392b") for i in range(6)] + [
        P("PoleSign", CYLINDER, [x - 1.2, 0.95 + 1.5, 1.8], [0.16, 1.5, 0.16], wood),
        P("Board", BOX, [x - 1.2, 0.95 + 3.4, 1.8], [1.3, 0.6, 0.1], "#2d3e50"),
        {"name": "Sign", "position": [x - 1.2, 0.95 + 3.4, 1.86],
         "components": [{"type": "Text", "text": "", "fontSize": 30, "color": [1.0, 0.894, 0.361, 1.0], "bold": True,
                         "raycastTarget": False}]},
    ]
    return parts


# ---------------------------------------------------------------- the worlds


def dressing(world, root):
    """The parts and ambient life that make a world its own beyond its colours; root is the
    scene template's name (references inside it start there)."""
    if world == 0:  # a tropical bay: palms, huts on stilts, green islands, gulls
        out = [palm("Palm%d" % i, p, h, lean) for i, (p, h, lean) in enumerate(
            [([7.5, 0.1, 5.0], 1.1, 10), ([10.5, 0.1, 8.5], 0.9, -6), ([-9.0, 0.1, 7.0], 1.0, 8)])]
        out += [P("IslandR", SPHERE, [-12, -0.6, -30], [12, 3.0, 9], "#e8d39a"),
                P("IslandRGreen", SPHERE, [-13, 0.2, -31], [9, 3.0, 7], "#57b04a"),
                palm("IslePalm0", [-9, 1.0, -28], 1.3, 12), palm("IslePalm1", [-12, 1.4, -33], 1.1, -8),
                hut("IsleHut", [-10.5, 1.2, -31], "#f4e2c0", "#e94b3c", turn=30),
                P("IslandL", SPHERE, [22, -0.5, -36], [10, 3.5, 14], "#e8d39a"),
                P("IslandLGreen", SPHERE, [23, 0.6, -37], [8, 3.4, 11], "#4caf50"),
                palm("IslePalm2", [19.5, 1.4, -32], 1.2, -10),
                # Far off: a volcano island and its neighbours in the haze.
                P("Volcano", CONE, [6, 5, -70], [34, 5.5, 20], "#5e8f55"),
                P("VolcanoTop", CONE, [6, 9.2, -70], [9, 1.4, 6], "#7a6a5a"),
                P("FarIsle1", SPHERE, [-22, 0, -62], [26, 8, 12], "#6aa35f"),
                P("FarIsle2", SPHERE, [32, 0, -58], [22, 7, 10], "#6aa35f"),
                buoy("BuoyA", [4.5, 0.1, -16], "#e94b3c", 0.1), buoy("BuoyB", [-3.5, 0.1, -22], "#ffffff", 0.6),
                leaping_fish("Dolphin", [2, 0, -30], 80, "#7f9bb3", root),
                circling_birds("Gulls", [3, 7, -22], 5, "#ffffff", "#dfe6ea", 25),
                flag("Flag", [-4.4, 0.95, -2.9], "#8b5a2b", "#e94b3c")]
        return out + dock_props(0) + waves([1, 1, 1, 0.5], 0)
    if world == 1:  # an arctic harbour: ice floes, snowy pines, penguins, white peaks
        out = [pine("Pine%d" % i, p, h) for i, (p, h) in enumerate(
            [([7.5, 0.1, 5.5], 1.1), ([10.0, 0.1, 8.0], 0.9), ([-9.5, 0.1, 6.5], 1.0), ([-12, 0.1, 9], 1.2)])]
        out += [iceberg("Berg0", [-9, 0, -27], 1.6, 0.0), iceberg("Berg1", [19, 0, -30], 1.8, 0.4),
                iceberg("Berg2", [-4, 0, -40], 1.1, 0.7), iceberg("Floe", [5, 0, -26], 0.5, 0.2),
                penguin("Penguin0", [-8.4, 2.6, -26.0], 20), penguin("Penguin1", [-9.6, 2.3, -27.4], -30),
                penguin("Penguin2", [6.5, 0.1, 4.0], 160),
                hut("Cabin", [-12, 0.1, -2], "#b5523b", "#ffffff", turn=80),
                # Far off: a range of snow-capped peaks.
                P("Peak0", CONE, [-18, 7, -66], [26, 7.5, 14], "#8aa1b8"), P("Snow0", CONE, [-18, 12, -66], [10, 2.6, 5.5], "#ffffff"),
                P("Peak1", CONE, [6, 9, -72], [30, 9.5, 16], "#7d93aa"), P("Snow1", CONE, [6, 15.5, -72], [11, 3.0, 6], "#ffffff"),
                P("Peak2", CONE, [30, 6, -62], [22, 6.5, 12], "#8aa1b8"), P("Snow2", CONE, [30, 10.3, -62], [8, 2.2, 4.5], "#ffffff"),
                buoy("BuoyA", [4.5, 0.1, -16], "#ff8c1a", 0.3),
                leaping_fish("Seal", [0, 0, -32], 100, "#5b6770", root),
                circling_birds("Terns", [2, 8, -24], 6, "#f4f6f8", "#b8c4cc", 20),
                flag("Flag", [-4.4, 0.95, -2.9], "#5b3a1e", "#2f6fd0")]
        return out + dock_props(1) + waves([0.92, 0.97, 1, 0.4], 3)
    if world == 2:  # a desert canyon at sunset: red mesas, cacti, rock arches, a balloon
        out = [cactus("Cactus%d" % i, p, h) for i, (p, h) in enumerate(
            [([7.0, 0.1, 5.0], 1.0), ([10.5, 0.1, 7.5], 1.2), ([-9.5, 0.1, 6.5], 0.9)])]
        out += [mesa("MesaR", [-14, 0, -33], 10, 7, 6.0, 0), mesa("MesaL", [21, 0, -36], 9, 10, 7.5, 1),
                mesa("MesaMid", [-26, 0, -46], 8, 6, 9.0, 2),
                # A rock arch on the far bank.
                P("ArchL", BOX, [-6, 1.8, -33], [1.2, 3.6, 1.2], "#c0703d"),
                P("ArchR", BOX, [-2, 1.8, -34], [1.2, 3.6, 1.2], "#c0703d"),
                P("ArchTop", BOX, [-4, 3.8, -33.5], [5.4, 1.0, 1.4], "#c0703d", rot=[0, -14, 0]),
                # Buttes in the haze: tall, narrow, flat-topped.
                mesa("Butte0", [-20, 0, -62], 5, 4, 11.0, 3), mesa("Butte1", [6, 0, -68], 4, 4, 13.0, 4),
                mesa("Butte2", [30, 0, -58], 7, 5, 9.0, 5),
                boat_wreck("Wreck", [18, 0, -22]),
                buoy("BuoyA", [4.5, 0.1, -16], "#2f6fd0", 0.5),
                leaping_fish("Carp", [1, 0, -28], 70, "#ffb13d", root),
                group("Balloon", [group("Model", [P("Envelope", SPHERE, [0, 2.0, 0], [2.4, 2.8, 2.4], "#ff5a4f"),
                                                  P("Stripe", SPHERE, [0, 2.0, 0], [2.45, 1.0, 2.45], "#ffe45c"),
                                                  P("Basket", BOX, [0, 0, 0], [0.7, 0.6, 0.7], "#8b5a2b")])],
                      pos=[-8, 9, -30], comps=[animator("Anim_Drift", 0.2)]),
                circling_birds("Vultures", [4, 9, -26], 6, "#3b2a22", "#2a1d17", 15),
                flag("Flag", [-4.4, 0.95, -2.9], "#5b3a1e", "#ffb13d")]
        return out + dock_props(2) + waves([1, 0.93, 0.8, 0.35], 5)
    # The bonus bay: a golden treasure cove.
    out = [palm("Palm0", [7.5, 0.1, 5.0], 1.1, 10), palm("Palm1", [-9.0, 0.1, 7.0], 1.0, 8),
           P("IslandR", SPHERE, [-12, -0.6, -30], [12, 3.0, 9], "#ffe08a"),
           group("Treasure", [P("Chest", BOX, [0, 0.5, 0], [2.0, 1.2, 1.3], "#8b5a2b"),
                              P("Lid", CYLINDER, [0, 1.1, 0], [1.3, 1.0, 1.3], "#a0652e", rot=[0, 0, 90]),
                              P("Gold", SPHERE, [0, 1.3, 0.3], [1.6, 0.6, 1.0], "#ffd23f")], pos=[-9.5, 1.8, -28]),
           buoy("BuoyA", [4.5, 0.1, -16], "#ffd23f", 0.2),
           leaping_fish("GoldFish", [2, 0, -28], 80, "#ffd23f", root),
           circling_birds("Gulls", [3, 7, -22], 5, "#ffffff", "#dfe6ea", 25)]
    return out + dock_props(0) + waves([1, 1, 0.85, 0.4], 7)


def ambient(world):
    """The particles shown with a world's scene, in front of the camera (under it, so they
    travel with it)."""
    base = {"type": "ParticleSystem", "duration": 1.0, "loop": True, "playOnAwake": True, "burstCount": 0,
            "direction": [0, 1, 0], "spreadAngle": 180}
    if world == 0:  # sun glitter over the water
        base.update(rateOverTime=14, maxParticles=40, startSpeedMin=0.05, startSpeedMax=0.2, lifetime=1.2,
                    startSize=0.35, endSize=0.0, startColor=[1, 1, 0.9, 0.9], endColor=[1, 1, 1, 0], gravity=0,
                    shapeRadius=9, seed=41)
        return base, [2, -5, 22]
    if world == 1:  # snowfall
        base.update(rateOverTime=30, maxParticles=120, startSpeedMin=0.1, startSpeedMax=0.4, lifetime=4.0,
                    startSize=0.14, endSize=0.12, startColor=[1, 1, 1, 0.95], endColor=[1, 1, 1, 0.6], gravity=0.6,
                    shapeRadius=9, seed=43)
        return base, [0, 4, 14]
    if world == 2:  # warm dust drifting up in the evening light
        base.update(rateOverTime=10, maxParticles=50, startSpeedMin=0.1, startSpeedMax=0.3, lifetime=3.5,
                    startSize=0.2, endSize=0.05, startColor=[1, 0.75, 0.4, 0.8], endColor=[1, 0.5, 0.3, 0], gravity=-0.2,
                    shapeRadius=8, seed=47)
        return base, [0, -2, 14]
    base.update(rateOverTime=16, maxParticles=60, startSpeedMin=0.2, startSpeedMax=0.6, lifetime=2.0,
                startSize=0.3, endSize=0.05, startColor=[1, 0.85, 0.2, 1], endColor=[1, 0.95, 0.5, 0], gravity=-0.3,
                shapeRadius=8, seed=53)
    return base, [0, -1, 14]


# ---------------------------------------------------------------- the dock's own look per world

DECK = 0.95  # the dock's top


def mesa(name, pos, w, d, h, seed):
    """A mesa: red rock in bands that step in as they rise, a flat cap, and scree at its foot."""
    bands = ["#a85a30", "#c0703d", "#9a4e2a", "#b8653a"]
    parts, y = [], 0.0
    layers = 3
    for i in range(layers):
        lh = h / layers
        shrink = 1.0 - 0.07 * i
        turn = ((seed * 37 + i * 11) % 14) - 7
        parts.append(P("Band%d" % i, BOX, [0.15 * ((seed + i) % 3 - 1), y + lh / 2, 0], [w * shrink, lh, d * shrink],
                       bands[(seed + i) % len(bands)], rot=[0, turn, 0]))
        y += lh
    parts.append(P("Cap", BOX, [0, h + 0.1, 0], [w * 0.82, 0.2, d * 0.82], "#d98b4e", rot=[0, ((seed * 37) % 14) - 7, 0]))
    # Scree: slopes of fallen rock leaning on two sides.
    parts.append(P("ScreeA", WEDGE, [0, h * 0.12, d * 0.55], [w * 0.9, h * 0.24, d * 0.3], "#b86b3a"))
    parts.append(P("ScreeB", WEDGE, [w * 0.55, h * 0.1, 0], [w * 0.25, h * 0.2, d * 0.8], "#b86b3a", rot=[0, 90, 0]))
    return group(name, parts, pos=pos)


def sun(name, colour, halo):
    """A low sun that hangs in the view (under the camera, far out along its top edge), so it
    stays clear of the fog and sits where a taller screen shows the sky."""
    return group(name, [P("Halo2", SPHERE, [0, 0, 3.2], [5.6, 5.6, 5.6], halo[:3] + [0.2]),
                        P("Halo1", SPHERE, [0, 0, 2.2], [4.0, 4.0, 4.0], halo[:3] + [0.4]),
                        P("Disc", SPHERE, [0, 0, 0], [2.8, 2.8, 2.8], colour)],
                 pos=[4.8, 24.8, 16.0])


def crate(name, pos, s=0.6, colour="#b5874f", turn=0):
    return group(name, [P("Box", BOX, [0, s / 2, 0], [s, s, s], colour),
                        P("BandA", BOX, [0, s / 2, 0], [s * 1.02, s * 0.12, s * 1.02], "#7a5530"),
                        P("BandB", BOX, [0, s / 2, 0], [s * 0.12, s * 1.02, s * 1.02], "#7a5530")],
                 pos=pos, rot=[0, turn, 0])


def barrel(name, pos, colour="#8b5a2b", top=None):
    parts = [P("Staves", CYLINDER, [0, 0.42, 0], [0.55, 0.42, 0.55], colour),
             P("HoopA", CYLINDER, [0, 0.2, 0], [0.58, 0.04, 0.58], "#3b3b3b"),
             P("HoopB", CYLINDER, [0, 0.64, 0], [0.58, 0.04, 0.58], "#3b3b3b")]
    if top:
        parts.append(P("Top", SPHERE, [0, 0.86, 0], [0.56, 0.16, 0.56], top))
    return group(name, parts, pos=pos)


def lifebuoy(name, pos):
    return group(name, [P("Post", CYLINDER, [0, 0.7, 0], [0.12, 0.7, 0.12], "#6e4a2b"),
                        P("Ring", TORUS, [0, 1.05, 0.12], [0.7, 0.7, 0.7], "#e94b3c", rot=[90, 0, 0]),
                        P("Band", TORUS, [0, 1.05, 0.13], [0.72, 0.25, 0.72], "#ffffff", rot=[90, 0, 0])], pos=pos)


def lantern(name, pos, glow="#ffe45c"):
    return group(name, [P("Post", CYLINDER, [0, 0.9, 0], [0.1, 0.9, 0.1], "#3b3b3b"),
                        P("Cage", BOX, [0, 1.95, 0], [0.3, 0.36, 0.3], "#2b2b2b"),
                        P("Light", SPHERE, [0, 1.95, 0], [0.26, 0.3, 0.26], glow),
                        P("Cap", CONE, [0, 2.2, 0], [0.4, 0.14, 0.4], "#2b2b2b")], pos=pos)


def pot(name, pos, colour="#c8643c", plant=None):
    parts = [P("Pot", CYLINDER, [0, 0.22, 0], [0.5, 0.22, 0.5], colour),
             P("Rim", CYLINDER, [0, 0.45, 0], [0.58, 0.04, 0.58], colour)]
    if plant == "cactus":
        parts += [P("Stem", CAPSULE, [0, 0.85, 0], [0.26, 0.4, 0.26], "#4f9a4a"),
                  P("Arm", CAPSULE, [0.18, 0.9, 0], [0.14, 0.2, 0.14], "#4f9a4a", rot=[0, 0, -40])]
    elif plant == "flowers":
        parts += [P("Bush", SPHERE, [0, 0.65, 0], [0.6, 0.4, 0.6], "#57b04a")] + [
            P("Flower%d" % i, SPHERE, [0.2 * math.cos(i * 2.1), 0.82, 0.2 * math.sin(i * 2.1)], [0.16, 0.16, 0.16],
              c) for i, c in enumerate(["#ff6fa0", "#ffe45c", "#ffffff"])]
    return group(name, parts, pos=pos)


def rope_coil(name, pos):
    return group(name, [P("Coil%d" % i, TORUS, [0, 0.05 + 0.07 * i, 0], [0.7 - 0.1 * i, 0.5, 0.7 - 0.1 * i], "#d9c39a")
                        for i in range(3)], pos=pos)


def pilings(colour, cap):
    """Posts along the dock's open sides and front, standing out of the water."""
    out = []
    for i, z in enumerate([-3.2, -1.0, 1.2, 3.4, 5.6]):
        out.append(P("PileL%d" % i, CYLINDER, [3.05, 0.55, z], [0.32, 0.75, 0.32], colour))
        out.append(P("PileCapL%d" % i, CYLINDER, [3.05, 1.31, z], [0.36, 0.03, 0.36], cap))
    out.append(P("EdgeL", BOX, [2.98, 0.86, 2.0], [0.16, 0.22, 10.8], colour))
    out.append(P("EdgeFront", BOX, [-0.9, 0.86, -3.43], [7.8, 0.22, 0.16], colour))
    return out


def dock_props(world):
    """What stands on the dock and along its edges in each world (clear of the queue, the
    elements, the landing spots and the zip line)."""
    if world == 1:  # snow on the planks, ice and a sled
        return pilings("#5a4a3c", "#ffffff") + [
            P("DriftL", SPHERE, [2.6, DECK, 4.6], [0.5, 0.14, 1.1], "#ffffff"),
            P("DriftR", SPHERE, [-4.4, DECK, 4.4], [0.6, 0.16, 1.4], "#f4fbff"),
            P("DriftFront", SPHERE, [-3.8, DECK, -2.9], [1.4, 0.2, 0.6], "#ffffff"),
            barrel("Barrel0", [2.4, DECK, 3.9], "#6e5a48", top="#ffffff"),
            group("IceBlocks", [P("IceA", BOX, [0, 0.3, 0], [0.6, 0.6, 0.6], "#bfe6f5"),
                                P("IceB", BOX, [0.5, 0.25, 0.3], [0.5, 0.5, 0.5], "#d9f3ff"),
                                P("IceC", BOX, [0.25, 0.8, 0.15], [0.45, 0.45, 0.45], "#eaf8ff")], pos=[-3.9, DECK, 2.6]),
            group("Sled", [P("Bed", BOX, [0, 0.28, 0], [0.5, 0.06, 0.9], "#b5523b"),
                           P("Back", BOX, [0, 0.45, 0.42], [0.5, 0.3, 0.06], "#b5523b"),
                           P("RunnerL", BOX, [-0.22, 0.1, 0], [0.05, 0.1, 1.0], "#3b3b3b"),
                           P("RunnerR", BOX, [0.22, 0.1, 0], [0.05, 0.1, 1.0], "#3b3b3b")], pos=[-1.0, DECK, 4.4],
                  rot=[0, 20, 0]),
            lantern("Lantern", [2.55, DECK, -2.2], glow="#fff4c2"),
        ]
    if world == 2:  # a canyon landing: pots, a cactus, a striped rug, crates
        return pilings("#7a5230", "#d98b4e") + [
            pot("Pot0", [2.4, DECK, 3.8], "#c8643c", plant="cactus"),
            pot("Pot1", [2.5, DECK, 5.4], "#d98b4e"),
            pot("Pot2", [-4.2, DECK, 5.0], "#b8552f", plant="cactus"),
            P("Rug", BOX, [-1.0, DECK + 0.01, 5.6], [1.4, 0.02, 0.9], "#b8552f"),
            P("RugStripe", BOX, [-1.0, DECK + 0.02, 5.6], [1.4, 0.02, 0.22], "#e0b483"),
            crate("Crate0", [-4.0, DECK, 2.6], colour="#c9a46a", turn=15),
            crate("Crate1", [-4.1, DECK + 0.6, 2.6], 0.45, colour="#d9b47a", turn=-10),
            lantern("Lantern", [2.55, DECK, -2.2], glow="#ffb35c"),
        ]
    # the tropical bay: crates, barrels, rope, a lifebuoy and flowers
    return pilings("#6e4a2b", "#8b5a2b") + [
        crate("Crate0", [-4.0, DECK, 2.6], turn=10),
        crate("Crate1", [-3.9, DECK + 0.6, 2.6], 0.45, turn=-15),
        crate("Crate2", [-4.1, DECK, 3.5], 0.55, turn=30),
        barrel("Barrel0", [2.4, DECK, 3.9]),
        barrel("Barrel1", [2.5, DECK, 4.8], "#a0652e"),
        rope_coil("Rope", [-1.0, DECK, 5.2]),
        lifebuoy("Lifebuoy", [2.6, DECK, -2.2]),
        pot("Flowers", [-4.2, DECK, 5.4], "#c8643c", plant="flowers"),
    ]


BOOTHS = {
    # walls, roof, trim, window
    0: ("#f4f1e8", "#d35454", "#ffffff", "#6fc3e8"),  # a beach kiosk
    1: ("#8b5a3c", "#ffffff", "#5a3a26", "#ffe9a8"),  # a log cabin under snow
    2: ("#e0b483", "#c0552f", "#8b4a2b", "#6fc3e8"),  # an adobe hut
}


def booth_parts(world):
    """The ticket booth's model (under the scaled Booth object; the sign board stays on top)."""
    wall, roof, trim, window = BOOTHS.get(world, BOOTHS[0])
    parts = [P("Hut", BOX, [0, 0.6, 0], [1.6, 1.2, 1.4], wall),
             P("Window", BOX, [0, 0.75, -0.71], [1.0, 0.5, 0.04], window),
             P("Counter", BOX, [0, 0.48, -0.82], [1.3, 0.08, 0.3], trim)]
    if world == 2:  # flat roof with a parapet and beams poking out
        parts += [P("Roof", BOX, [0, 1.28, 0], [1.8, 0.16, 1.6], roof)] + [
            P("Beam%d" % i, CYLINDER, [-0.6 + 0.6 * i, 1.1, -0.8], [0.08, 0.18, 0.08], trim, rot=[90, 0, 0])
            for i in range(3)]
    elif world == 1:  # a steep snowy roof and a chimney
        parts += [P("Roof", WEDGE, [0, 1.55, 0], [2.0, 0.7, 1.8], roof),
                  P("Chimney", BOX, [0.5, 1.7, 0.3], [0.25, 0.6, 0.25], "#7a7a7a")]
    else:  # a striped awning over the window
        parts += [P("Roof", WEDGE, [0, 1.5, 0], [2.0, 0.6, 1.8], roof),
                  P("Awning", BOX, [0, 1.05, -0.95], [1.5, 0.06, 0.5], roof, rot=[-20, 0, 0]),
                  P("AwningStripe", BOX, [0, 1.07, -0.95], [0.5, 0.065, 0.5], "#ffffff", rot=[-20, 0, 0])]
    return parts


def ambient_sky(world):
    """What hangs in a world's sky with its ambient particles: the canyon's setting sun."""
    if world == 2:
        return [sun("Sun", hexc("#fff8dc"), hexc("#ffc46b"))]
    return []
