"""The game's models, built from the engine's unit shapes.

Each builder returns the part objects of one model (the caller wraps them in its template). A part
is (name, shape, position, scale, colour, rotation); shapes and sizes as in
engine/render/MeshRenderer.h. Faces look along +z, the way a passenger in the queue turns to the
camera. Part counts stay low: every part is one instance in the renderer's batches.
"""

BOX, CAPSULE, CYLINDER, SPHERE, PLANE, COMPOSITE, CONE, WEDGE, TORUS = range(9)


def hexc(h, a=1.0):
    h = h.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)] + [a]


def P(name, shape, pos, scale, colour, rot=None):
    o = {"name": name, "components": [{"type": "MeshRenderer", "shape": shape, "overrideColor": True,
                                        "color": hexc(colour) if isinstance(colour, str) else colour}],
         "position": list(pos), "scale": list(scale)}
    if rot:
        o["rotation"] = list(rot)
    return o


def group(name, children, pos=(0, 0, 0), rot=None, scale=None, comps=()):
    o = {"name": name, "position": list(pos)}
    if rot:
        o["rotation"] = list(rot)
    if scale:
        o["scale"] = list(scale)
    if comps:
        o["components"] = list(comps)
    o["children"] = list(children)
    return o


# ---------------------------------------------------------------- passengers

PANTS = "#2d3e50"


def passenger_parts(name, shirt, skin):
    """The body parts under "Body" (ArmL and ArmR keep their names: the hands-up clip moves
    them). Each character's silhouette comes from its hat, its prop and its torso."""
    torso_w, torso_d, head = 0.5, 0.36, True
    pants = PANTS
    extra = []
    if name == "Sailor":
        pants = "#f4f4f4"
        extra = [P("Cap", CYLINDER, [0, 1.3, 0], [0.36, 0.06, 0.36], "#ffffff"),
                 P("Band", CYLINDER, [0, 1.25, 0], [0.38, 0.025, 0.38], "#1e3f7a"),
                 P("Scarf", WEDGE, [0, 0.92, 0.17], [0.3, 0.18, 0.06], "#e94b3c", rot=[0, 0, 180])]
    elif name == "Tourist":
        pants = "#3aa0d8"
        extra = [P("Brim", CYLINDER, [0, 1.26, 0], [0.78, 0.02, 0.78], "#f7e08a"),
                 P("Crown", CYLINDER, [0, 1.33, 0], [0.34, 0.08, 0.34], "#f7e08a"),
                 P("Camera", BOX, [0, 0.72, 0.21], [0.22, 0.15, 0.1], "#2b2f33"),
                 P("Lens", CYLINDER, [0, 0.72, 0.28], [0.1, 0.04, 0.1], "#8fd3ff", rot=[90, 0, 0])]
    elif name == "Fisher":
        pants = "#5b4a2f"
        extra = [P("Hat", CONE, [0, 1.36, 0], [0.5, 0.12, 0.5], "#9c8a4a"),
                 P("Rod", CYLINDER, [0.42, 1.1, 0.25], [0.04, 0.75, 0.04], "#6e4220", rot=[35, 0, -20]),
                 P("Vest", BOX, [0, 0.62, 0.08], [0.52, 0.42, 0.26], "#2f5d32")]
    elif name == "Pirate":
        extra = [P("Tricorn", WEDGE, [0, 1.32, 0], [0.62, 0.2, 0.44], "#1b1b1b"),
                 P("Skull", SPHERE, [0, 1.34, 0.22], [0.08, 0.08, 0.04], "#ffffff"),
                 P("Patch", BOX, [0.08, 1.12, 0.18], [0.1, 0.08, 0.04], "#111111"),
                 P("Sash", BOX, [0, 0.5, 0], [0.54, 0.1, 0.4], "#1b1b1b"),
                 P("Sword", BOX, [-0.38, 0.35, 0.1], [0.05, 0.5, 0.1], "#c9d1d8", rot=[0, 0, 15])]
    elif name == "Chef":
        torso_w, torso_d, pants = 0.66, 0.5, "#3b3b3b"
        extra = [P("Toque", CYLINDER, [0, 1.4, 0], [0.32, 0.16, 0.32], "#ffffff"),
                 P("Puff", SPHERE, [0, 1.6, 0], [0.5, 0.32, 0.5], "#ffffff"),
                 P("Apron", BOX, [0, 0.45, 0.2], [0.44, 0.5, 0.1], "#e8e8e8"),
                 P("Scarf", BOX, [0, 0.9, 0.1], [0.36, 0.08, 0.34], "#e94b3c")]
    elif name == "Diver":
        head = False
        extra = [P("Helmet", SPHERE, [0, 1.12, 0], [0.56, 0.56, 0.56], "#c98a12"),
                 P("Window", SPHERE, [0, 1.14, 0.2], [0.32, 0.32, 0.22], "#8fd3ff"),
                 P("Collar", CYLINDER, [0, 0.86, 0], [0.5, 0.05, 0.5], "#f5c242"),
                 P("Tank", CAPSULE, [0, 0.65, -0.26], [0.22, 0.3, 0.22], "#9aa6b2")]
    elif name == "Captain":
        pants = "#1b2a6b"
        extra = [P("Cap", CYLINDER, [0, 1.29, 0], [0.42, 0.08, 0.42], "#ffffff"),
                 P("Peak", BOX, [0, 1.24, 0.2], [0.3, 0.03, 0.16], "#111111"),
                 P("Badge", SPHERE, [0, 1.3, 0.2], [0.08, 0.08, 0.04], "#ffd23f"),
                 P("Beard", SPHERE, [0, 0.98, 0.1], [0.3, 0.2, 0.22], "#dcdcdc"),
                 P("EpauletL", BOX, [-0.24, 0.98, 0], [0.14, 0.04, 0.2], "#ffd23f"),
                 P("EpauletR", BOX, [0.24, 0.98, 0], [0.14, 0.04, 0.2], "#ffd23f")]
    elif name == "Surfer":
        pants = "#ff5a4f"
        extra = [P("Hair", SPHERE, [0, 1.2, -0.02], [0.42, 0.26, 0.42], "#f7d154"),
                 P("Board", CAPSULE, [0, 0.9, -0.24], [0.36, 0.75, 0.07], "#ff8c3a", rot=[0, 0, 12]),
                 P("Stripe", BOX, [0, 0.9, -0.28], [0.06, 1.1, 0.02], "#ffffff", rot=[0, 0, 12]),
                 P("Shades", BOX, [0, 1.1, 0.17], [0.3, 0.06, 0.04], "#222222")]
    elif name == "Astronaut":
        torso_w, torso_d, head, pants = 0.62, 0.46, False, "#e6e9ec"
        extra = [P("Helmet", SPHERE, [0, 1.14, 0], [0.6, 0.6, 0.6], "#f4f6f8"),
                 P("Visor", SPHERE, [0, 1.15, 0.15], [0.42, 0.32, 0.34], "#1b2a4a"),
                 P("Pack", BOX, [0, 0.65, -0.3], [0.5, 0.55, 0.2], "#ffffff"),
                 P("Patch", BOX, [0, 0.72, 0.24], [0.14, 0.1, 0.02], "#e94b3c")]
    elif name == "Knight":
        torso_w, torso_d, head, pants = 0.6, 0.42, False, "#6d7780"
        extra = [P("Helm", CYLINDER, [0, 1.12, 0], [0.44, 0.22, 0.44], "#aab3bb"),
                 P("Visor", BOX, [0, 1.12, 0.2], [0.3, 0.05, 0.06], "#2d3338"),
                 P("Plume", CONE, [0, 1.5, -0.05], [0.16, 0.18, 0.3], "#e94b3c"),
                 P("Shield", CYLINDER, [-0.36, 0.6, 0.12], [0.42, 0.03, 0.42], "#1e5fb3", rot=[90, 0, 20]),
                 P("Sword", BOX, [0.38, 0.7, 0.12], [0.06, 0.8, 0.12], "#e6ebef"),
                 P("Guard", BOX, [0.38, 0.42, 0.12], [0.24, 0.05, 0.12], "#ffd23f")]
    elif name == "Wizard":
        torso_w, pants = 0.0, shirt
        extra = [P("Robe", CONE, [0, 0.5, 0], [0.7, 0.5, 0.6], shirt),
                 P("Brim", CYLINDER, [0, 1.27, 0], [0.66, 0.02, 0.66], "#3b1c5a"),
                 P("Hat", CONE, [0, 1.62, 0], [0.42, 0.36, 0.42], "#3b1c5a"),
                 P("Beard", CONE, [0, 0.86, 0.12], [0.26, 0.2, 0.16], "#eeeeee", rot=[180, 0, 0]),
                 P("Staff", CYLINDER, [0.38, 0.75, 0.1], [0.05, 0.75, 0.05], "#6e4220"),
                 P("Orb", SPHERE, [0.38, 1.55, 0.1], [0.18, 0.18, 0.18], "#8fd3ff")]
    parts = []
    if torso_w > 0:
        parts.append(P("Torso", CAPSULE, [0, 0.55, 0], [torso_w, 0.55, torso_d], shirt))
    parts.append(P("Legs", CYLINDER, [0, 0.2, 0], [0.38, 0.2, 0.3], pants))
    if head:
        parts.append(P("Head", SPHERE, [0, 1.08, 0], [0.38, 0.38, 0.38], skin))
    arm_x = max(0.3, torso_w * 0.6)
    # Each arm turns at its shoulder, so raised it reaches over the head (and holds a zip line).
    parts += [group("ArmL", [P("Arm", CAPSULE, [0, -0.3, 0], [0.14, 0.3, 0.14], shirt)], pos=[-arm_x, 0.92, 0]),
              group("ArmR", [P("Arm", CAPSULE, [0, -0.3, 0], [0.14, 0.3, 0.14], shirt)], pos=[arm_x, 0.92, 0])]
    return parts + extra


# ---------------------------------------------------------------- elements


def element_parts(name, c):
    """A bought element, about 2.5 units tall before the element's own scale."""
    if name == "Lighthouse":
        return [P("Base", CYLINDER, [0, 0.15, 0], [1.0, 0.15, 1.0], "#8a8f94"),
                P("Tower", CONE, [0, 1.5, 0], [0.8, 1.35, 0.8], "#ffffff"),
                P("Stripe1", CYLINDER, [0, 0.75, 0], [0.68, 0.18, 0.68], c),
                P("Stripe2", CYLINDER, [0, 1.55, 0], [0.52, 0.16, 0.52], c),
                P("Lamp", CYLINDER, [0, 2.55, 0], [0.36, 0.22, 0.36], "#ffe45c"),
                P("Roof", CONE, [0, 2.95, 0], [0.5, 0.2, 0.5], c)]
    if name == "PalmTree":
        parts = [P("Trunk1", CYLINDER, [0, 0.5, 0], [0.22, 0.5, 0.22], "#8b5a2b", rot=[0, 0, 6]),
                 P("Trunk2", CYLINDER, [0.12, 1.45, 0], [0.18, 0.5, 0.18], "#9c6b3f", rot=[0, 0, 12]),
                 P("Coconuts", SPHERE, [0.25, 1.95, 0], [0.3, 0.22, 0.3], "#6e4220")]
        for i, a in enumerate((0, 72, 144, 216, 288)):
            parts.append(P("Leaf%d" % i, WEDGE, [0.25, 2.0, 0], [0.35, 0.08, 1.5], c if i % 2 else "#4caf50",
                           rot=[12, a, 0]))
        return parts
    if name == "FishStall":
        return [P("Counter", BOX, [0, 0.4, 0], [1.4, 0.8, 0.8], "#c89b6d"),
                P("PostL", BOX, [-0.65, 1.1, -0.3], [0.08, 1.4, 0.08], "#8b5a2b"),
                P("PostR", BOX, [0.65, 1.1, -0.3], [0.08, 1.4, 0.08], "#8b5a2b"),
                P("Awning", WEDGE, [0, 1.95, 0], [1.7, 0.4, 1.1], c),
                P("Fish1", CAPSULE, [-0.3, 0.88, 0.1], [0.18, 0.28, 0.12], "#5bc0ff", rot=[0, 0, 90]),
                P("Fish2", CAPSULE, [0.3, 0.88, 0.1], [0.18, 0.28, 0.12], "#ff8c3a", rot=[0, 0, 90])]
    if name == "Windmill":
        blades = [P("Blade%d" % i, BOX, [0, 0, 0], [0.18, 2.0, 0.04], "#f4f1e8", rot=[0, 0, a])
                  for i, a in enumerate((0, 90))]
        rotor = {"name": "Rotor", "position": [0, 2.0, 0.45],
                 "components": [{"type": "Rotate", "speed": 60, "Rotate_Z": True}], "children": blades}
        return [P("Tower", CONE, [0, 1.1, 0], [1.0, 1.1, 1.0], c),
                P("Cap", WEDGE, [0, 2.35, 0], [0.8, 0.5, 0.8], "#a0522d"),
                P("Door", BOX, [0, 0.3, 0.42], [0.3, 0.6, 0.1], "#6e4220"), rotor]
    if name == "BeachHut":
        return [P("Hut", BOX, [0, 0.7, 0], [1.3, 1.4, 1.1], c),
                P("Stripe", BOX, [0, 0.7, 0], [1.34, 0.25, 1.14], "#ffffff"),
                P("Roof", WEDGE, [0, 1.75, 0], [1.6, 0.7, 1.3], "#e94b3c"),
                P("Door", BOX, [0, 0.5, 0.56], [0.4, 0.9, 0.05], "#6e4220"),
                P("Flag", BOX, [0.45, 2.25, 0], [0.3, 0.2, 0.03], "#ffe45c")]
    if name == "IceCream":
        return [P("Cone", CONE, [0, 0.8, 0], [0.8, 0.8, 0.8], "#d9a066", rot=[180, 0, 0]),
                P("Scoop1", SPHERE, [0, 1.75, 0], [0.9, 0.8, 0.9], c),
                P("Scoop2", SPHERE, [0, 2.35, 0], [0.72, 0.65, 0.72], "#fff4c2"),
                P("Cherry", SPHERE, [0, 2.8, 0], [0.25, 0.25, 0.25], "#e94b3c")]
    if name == "Castle":
        parts = [P("Keep", BOX, [0, 0.8, 0], [1.4, 1.6, 1.0], c),
                 P("Gate", BOX, [0, 0.45, 0.51], [0.45, 0.9, 0.04], "#4a3020")]
        for s in (-1, 1):
            parts += [P("Tower%s" % ("L" if s < 0 else "R"), CYLINDER, [0.8 * s, 1.1, 0], [0.6, 1.1, 0.6], c),
                      P("Roof%s" % ("L" if s < 0 else "R"), CONE, [0.8 * s, 2.5, 0], [0.72, 0.32, 0.72], "#5b6ee1")]
        return parts
    if name == "Rocket":
        return [P("Body", CYLINDER, [0, 1.3, 0], [0.7, 0.8, 0.7], c),
                P("Nose", CONE, [0, 2.5, 0], [0.7, 0.4, 0.7], "#e94b3c"),
                P("Window", SPHERE, [0, 1.6, 0.3], [0.3, 0.3, 0.15], "#5bc0ff"),
                P("FinL", WEDGE, [-0.42, 0.55, 0], [0.35, 0.7, 0.08], "#e94b3c", rot=[0, 0, 20]),
                P("FinR", WEDGE, [0.42, 0.55, 0], [0.35, 0.7, 0.08], "#e94b3c", rot=[0, 0, -20]),
                P("Flame", CONE, [0, 0.3, 0], [0.45, 0.3, 0.45], "#ffb13d", rot=[180, 0, 0])]
    # Observatory
    return [P("Drum", CYLINDER, [0, 0.6, 0], [1.4, 0.6, 1.4], "#eeeeee"),
            P("Dome", SPHERE, [0, 1.25, 0], [1.4, 1.2, 1.4], c),
            P("Slot", BOX, [0, 1.55, 0.45], [0.25, 0.7, 0.5], "#2d3e50", rot=[-30, 0, 0]),
            P("Scope", CYLINDER, [0, 1.9, 0.5], [0.2, 0.5, 0.2], "#8c8c8c", rot=[-50, 0, 0])]


# ---------------------------------------------------------------- ships


def ship_parts(style, hull, deck, sail, length, width, kind):
    """Hull and superstructure along +z (the bow). kind: "Boat", "Big" or "Small"."""
    dark = [max(0.0, v * 0.7) for v in hexc(hull)[:3]] + [1.0]
    L, W = length, width
    if style == "catamaran":
        parts = [P("HullL", CAPSULE, [-W * 0.38, 0.22, 0], [W * 0.26, L * 0.5, 0.4], hull, rot=[90, 0, 0]),
                 P("HullR", CAPSULE, [W * 0.38, 0.22, 0], [W * 0.26, L * 0.5, 0.4], hull, rot=[90, 0, 0]),
                 P("Deck", BOX, [0, 0.5, -L * 0.05], [W, 0.1, L * 0.7], deck)]
    else:
        bow = P("Bow", WEDGE, [0, 0.28, L * 0.5 + W * 0.28], [W, 0.56, W * 0.56], hull, rot=[-90, 0, 0])
        # The bow wedge lies on its back: ridge forward, base against the hull's front.
        bow["rotation"] = [90, 0, 0]
        bow["scale"] = [W, W * 0.56, 0.56]
        parts = [P("Hull", BOX, [0, 0.28, 0], [W, 0.56, L], hull), bow,
                 P("Stripe", BOX, [0, 0.46, 0], [W * 1.02, 0.08, L * 1.01], dark),
                 P("Deck", BOX, [0, 0.56, -L * 0.02], [W * 0.86, 0.05, L * 0.92], deck)]
    if kind == "Small":
        if style in ("sail", "catamaran"):
            parts.append(P("Oar", BOX, [W * 0.55, 0.6, 0], [0.06, 0.06, L * 0.8], "#8b5a2b", rot=[0, 10, 20]))
        elif style == "speed":
            parts.append(P("Motor", BOX, [0, 0.7, -L * 0.5], [0.3, 0.5, 0.3], "#2b2f33"))
        else:
            parts.append(P("Cabin", BOX, [0, 0.85, -L * 0.2], [W * 0.6, 0.5, L * 0.3], sail))
        return parts
    big = kind == "Big"
    if style == "sail":
        mast_h = 1.5 if big else 1.25
        parts += [P("Mast", CYLINDER, [0, 0.6 + mast_h, L * 0.08], [0.1, mast_h, 0.1], "#5b3a1e"),
                  P("Sail", WEDGE, [0, 0.75 + mast_h, L * 0.08 - L * 0.2], [0.06, mast_h * 1.7, L * 0.42], sail,
                    rot=[0, 0, 0]),
                  P("Jib", WEDGE, [0, 0.6 + mast_h * 0.8, L * 0.08 + L * 0.2], [0.05, mast_h * 1.3, L * 0.3],
                    [v * 0.92 for v in hexc(sail)[:3]] + [1.0])]
        # Both sails stand as triangles: their ridge up, thin across the boat.
        parts[-2]["rotation"] = [0, 90, 0]
        parts[-2]["scale"] = [L * 0.42, mast_h * 1.7, 0.06]
        parts[-1]["rotation"] = [0, 90, 0]
        parts[-1]["scale"] = [L * 0.3, mast_h * 1.3, 0.05]
        if big:
            parts.append(P("Flag", BOX, [0, 0.6 + 2 * mast_h + 0.15, L * 0.08 - 0.2], [0.04, 0.25, 0.4], "#e94b3c"))
    elif style == "tug":
        parts += [P("Cabin", BOX, [0, 1.0, -L * 0.05], [W * 0.62, 0.85, L * 0.35], deck),
                  P("Windows", BOX, [0, 1.15, -L * 0.05], [W * 0.64, 0.22, L * 0.36], "#6fc3e8"),
                  P("Roof", BOX, [0, 1.47, -L * 0.05], [W * 0.7, 0.08, L * 0.4], "#ffffff"),
                  P("Funnel", CYLINDER, [0, 1.8, -L * 0.3], [0.35, 0.45, 0.35], sail),
                  P("FunnelTop", CYLINDER, [0, 2.28, -L * 0.3], [0.37, 0.05, 0.37], "#222222"),
                  P("Tyre", TORUS, [0, 0.4, L * 0.5 + W * 0.5], [0.7, 0.7, 0.7], "#222222", rot=[90, 0, 0])]
    elif style == "steamer":
        n = 3 if big else 2
        parts += [P("Deck1", BOX, [0, 0.85, -L * 0.05], [W * 0.8, 0.5, L * 0.7], deck),
                  P("Deck2", BOX, [0, 1.25, -L * 0.1], [W * 0.6, 0.35, L * 0.45], deck)]
        for i in range(n):
            z = -L * 0.25 + i * L * 0.22
            parts += [P("Funnel%d" % i, CYLINDER, [0, 1.8, z], [0.32, 0.42, 0.32], sail),
                      P("FunnelTop%d" % i, CYLINDER, [0, 2.25, z], [0.34, 0.05, 0.34], "#222222")]
    elif style == "catamaran":
        mast_h = 1.4 if big else 1.2
        parts += [P("Mast", CYLINDER, [0, 0.55 + mast_h, L * 0.05], [0.08, mast_h, 0.08], "#dddddd"),
                  P("Sail", WEDGE, [0, 0.7 + mast_h, -L * 0.1], [L * 0.45, mast_h * 1.8, 0.05], sail, rot=[0, 90, 0]),
                  P("Tramp", BOX, [0, 0.52, L * 0.36], [W * 0.6, 0.03, L * 0.22], "#2d3e50")]
    else:  # speed
        parts += [P("Screen", WEDGE, [0, 0.85, L * 0.12], [W * 0.7, 0.5, 0.5], "#8fd3ff", rot=[0, 0, 0]),
                  P("Stern", BOX, [0, 0.72, -L * 0.3], [W * 0.8, 0.3, L * 0.3], deck),
                  P("Racing", BOX, [0, 0.3, 0], [W * 1.03, 0.1, L * 0.8], sail),
                  P("Motor", BOX, [0, 0.6, -L * 0.52], [0.35, 0.6, 0.3], "#2b2f33")]
        if big:
            parts.append(P("Radar", CYLINDER, [0, 1.4, -L * 0.3], [0.5, 0.04, 0.5], "#ffffff"))
    return parts


def plane_parts(hull, deck, sail, length, width):
    return [P("Fuselage", CAPSULE, [0, 0.5, 0], [0.8, length * 0.5, 0.8], hull, rot=[90, 0, 0]),
            P("Cockpit", SPHERE, [0, 0.85, length * 0.18], [0.55, 0.4, 0.8], "#8fd3ff"),
            P("Wing", BOX, [0, 0.75, length * 0.08], [width * 2.6, 0.1, 0.9], sail),
            P("Tail", WEDGE, [0, 1.05, -length * 0.42], [0.7, 0.8, 0.08], sail, rot=[0, 90, 0]),
            P("TailWing", BOX, [0, 0.65, -length * 0.45], [width * 1.1, 0.08, 0.4], sail),
            P("FloatL", CAPSULE, [-width * 0.6, -0.1, 0], [0.25, length * 0.35, 0.25], deck, rot=[90, 0, 0]),
            P("FloatR", CAPSULE, [width * 0.6, -0.1, 0], [0.25, length * 0.35, 0.25], deck, rot=[90, 0, 0]),
            P("StrutL", BOX, [-width * 0.6, 0.3, 0], [0.06, 0.6, 0.06], "#555555"),
            P("StrutR", BOX, [width * 0.6, 0.3, 0], [0.06, 0.6, 0.06], "#555555")]


# ---------------------------------------------------------------- obstacles


def log_parts():
    bark, cut = "#7a4b25", "#e0b483"
    return [P("Trunk", CYLINDER, [0, 0.2, 0], [0.6, 1.2, 0.6], bark, rot=[90, 0, 0]),
            P("EndA", CYLINDER, [0, 0.2, 1.21], [0.5, 0.02, 0.5], cut, rot=[90, 0, 0]),
            P("EndB", CYLINDER, [0, 0.2, -1.21], [0.5, 0.02, 0.5], cut, rot=[90, 0, 0]),
            P("Rings", TORUS, [0, 0.2, 1.22], [0.32, 0.32, 0.1], "#b8804a", rot=[90, 0, 0]),
            P("Branch", CYLINDER, [0.3, 0.5, 0.3], [0.12, 0.3, 0.12], "#6b3f1d", rot=[0, 0, -50]),
            P("Leaf", SPHERE, [0.55, 0.72, 0.3], [0.3, 0.12, 0.3], "#4caf50"),
            P("Moss", SPHERE, [-0.1, 0.48, -0.6], [0.5, 0.2, 0.7], "#5f8f3a")]


def fish_parts():
    body, fin = "#ff8c3a", "#ff6a1a"
    return [P("Body", SPHERE, [0, 0, 0.05], [0.6, 0.75, 1.3], body),
            P("Belly", SPHERE, [0, -0.12, 0.1], [0.5, 0.5, 1.0], "#ffd0a0"),
            P("Tail", BOX, [0, 0, -0.8], [0.06, 0.5, 0.5], fin, rot=[45, 0, 0]),
            P("Fin", WEDGE, [0, 0.42, 0], [0.6, 0.35, 0.06], fin, rot=[0, 90, 0]),
            P("EyeL", SPHERE, [-0.24, 0.12, 0.45], [0.14, 0.14, 0.14], "#ffffff"),
            P("EyeR", SPHERE, [0.24, 0.12, 0.45], [0.14, 0.14, 0.14], "#ffffff"),
            P("PupilL", SPHERE, [-0.29, 0.12, 0.49], [0.07, 0.07, 0.07], "#1b1b1b"),
            P("PupilR", SPHERE, [0.29, 0.12, 0.49], [0.07, 0.07, 0.07], "#1b1b1b")]


def key_parts():
    return [P("Ring", TORUS, [0, 0.38, 0], [0.6, 0.9, 0.6], "#f5c242", rot=[90, 0, 0]),
            P("Shaft", BOX, [0, -0.1, 0], [0.12, 0.7, 0.12], "#f5c242"),
            P("Bit1", BOX, [0.12, -0.35, 0], [0.2, 0.1, 0.12], "#f5c242"),
            P("Bit2", BOX, [0.1, -0.18, 0], [0.14, 0.08, 0.12], "#f5c242")]
