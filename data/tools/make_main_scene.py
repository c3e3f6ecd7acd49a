#!/usr/bin/env python3
"""Writes data/scenes/MainGame.json, the game's main scene.

The scene is authored here, as plain data built with small helpers, because hand-kept JSON of
this size drifts: ships share their hull builder, passengers their body, sounds their recipe
shape. Run it after changing the tuning and commit both files:

    python3 data/tools/make_main_scene.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art_models as models  # noqa: E402
import art_pictures as pic  # noqa: E402
import art_worlds as worlds  # noqa: E402

# ---------------------------------------------------------------- small builders


def obj(name, comps=(), children=(), pos=None, rot=None, scale=None, tag=None, layer=None, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = list(pos)
    if rot is not None:
        o["rotation"] = list(rot)
    if scale is not None:
        o["scale"] = list(scale)
    if comps:
        o["components"] = list(comps)
    if children:
        o["children"] = list(children)
    return o


def comp(type_, **fields):
    c = {"type": type_}
    c.update(fields)
    return c


BOX, CAPSULE, CYLINDER, SPHERE, PLANE, COMPOSITE, CONE, WEDGE, TORUS = range(9)


def mesh(shape, material=None, color=None):
    c = comp("MeshRenderer", shape=shape)
    if material:
        c["material"] = material
    if color:
        c["overrideColor"] = True
        c["color"] = color
    return c


def part(name, shape, pos, scale, material=None, color=None, rot=None):
    return obj(name, [mesh(shape, material, color)], pos=pos, scale=scale, rot=rot)


def material(name, rgba, **named):
    colors = [{"name": "_Color", "value": rgba}]
    for k, v in named.items():
        colors.append({"name": k, "value": v})
    return obj(name, [comp("Material", name=name, colors=colors)])


def hexc(h, a=1.0):
    h = h.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)] + [a]


# ---------------------------------------------------------------- tuning

# Continuing a lost level, and three more keys on the chest panel, for coins: per world. Set on
# the balance report's figures. A continue costs about 10 to 15 s of the world's play (the human
# bot earns a median 270, 630 and 1100 coins a minute in worlds 0, 1 and 2) and stays below what
# a player who shops as they go still holds at most losses (world 1 starts from nothing after
# travel: about 100 coins there at half its losses). Three more keys open three chests that pay
# about 185 coins (and a bonus level one round in six) in every world: the price sits a little above that and climbs slowly, a treat
# to gamble on now and then, never a way to make coins.
CONTINUE_PRICES = [40, 100, 250]
ADD_KEYS_PRICES = [250, 275, 300]

# The authored levels: quota, ship speed and the seconds between two ships. Quotas never fall
# below the queue length (10). Tuned on the balance report (scripts/balance): a person reacts in
# about a quarter of a second and lets go a set distance before the ship leaves, so faster ships
# leave less time in hand, take fewer passengers a hold and make a late release likelier. Speed
# climbs from 2.5 to 8.9 by level 100 and the quota from 30 to 42, so that at 100 ms the win rate
# falls gently, from about 100% at levels 1-10 to about 80% at 91-100 (judged on 20 to 40 seeds:
# ten levels of three seeds are too few attempts to show it). Ships come a set distance apart
# (SHIP_GAP to SHIP_GAP_MAX units: the longest hull and a gap), so faster ships come more often:
# levels stay 20 s to about a minute and a level's extra holds, not extra waiting, make it harder. The
# computed levels after them speed up by the catalogue's own rule and keep the last spacing.
AUTHORED_LEVELS = 100
SHIP_GAP, SHIP_GAP_MAX = 4.6, 7.4


def authored_level(n):
    """Quota, speed and ship interval (shortest, longest) of level n (1-based)."""
    speed = round(2.5 + 0.065 * (n - 1), 3)
    return 30 + round(0.12 * (n - 1)), speed, round(SHIP_GAP / speed, 3), round(SHIP_GAP_MAX / speed, 3)


LEVELS = [authored_level(n) for n in range(1, AUTHORED_LEVELS + 1)]
THRESHOLDS = dict(showZipAfterLevel=6, showSmallBoatsfterLevel=4, showLogAfterLevel=9,
                  showFishAfterLevel=14, ShowBridgesAfter=11, ShowEmptyingAfter=17)

# Character skins: the two basic characters first, then three purchasable ones per world.
# (name, world, price, coin value, shirt colour, skin colour)
# Prices are tuned on the balance report: travel takes the whole balance, so each world's store
# starts from nothing and must be mostly within reach in its 18 levels (about seven minutes of
# play at 100 ms in the first two worlds), with something new every few minutes (the third
# world's first item is cheap: a player arrives there with nothing and earns little until it).
# The third world has no travel and lasts, so its store and the boats form one ladder, each step
# at most about twice the one before, cheapest first as a player shops: Astronaut 150 (300,
# 450), Castle 1,600, Knight 2,500 (5,000, 7,500), the Ruby boat 4,000, Rocket 10,000, the first
# random boat 14,000, Wizard 20,000 (40,000, 60,000), the second random boat 30,000, the Royal
# boat 100,000, and the Observatory 200,000 at the top: a player at 100 ms reaches the Wizard by
# level 120; the perfect bot, who earns the most, buys the Royal boat near level 250 and is
# saving for the Observatory at level 300 (170,000 of it), so no balance grows with nothing left.
CHARACTERS = [
    ("Sailor", 0, 0, 1, "#2f6fd0", "#f1c8a0"),
    ("Tourist", 0, 0, 1, "#e8a33c", "#d9a47c"),
    ("Fisher", 0, 60, 2, "#3e8e41", "#f1c8a0"),
    ("Pirate", 0, 150, 3, "#8b1e2d", "#c99572"),
    ("Chef", 0, 350, 5, "#f4f4f4", "#f1c8a0"),
    ("Diver", 1, 160, 6, "#1b2a3a", "#d9a47c"),
    ("Captain", 1, 320, 8, "#ffffff", "#c99572"),
    ("Surfer", 1, 560, 10, "#00b4c8", "#e0b088"),
    ("Astronaut", 2, 150, 12, "#d9d9d9", "#f1c8a0"),
    ("Knight", 2, 2500, 15, "#7d8790", "#d9a47c"),
    ("Wizard", 2, 20000, 20, "#5b2c83", "#f1c8a0"),
]

# Element skins: objects in the world scene that pay coins while a level is played.
# (name, world, price, coins per payout, seconds between payouts, colour)
ELEMENTS = [
    ("Lighthouse", 0, 100, 2, 3.0, "#e94b3c"),
    ("PalmTree", 0, 250, 3, 3.0, "#3e8e41"),
    ("FishStall", 0, 500, 6, 4.0, "#e8a33c"),
    ("Windmill", 1, 240, 8, 3.5, "#c7b299"),
    ("BeachHut", 1, 520, 12, 4.0, "#00b4c8"),
    ("IceCream", 1, 800, 16, 4.0, "#f49ac1"),
    ("Castle", 2, 1600, 24, 4.5, "#9a9a9a"),
    ("Rocket", 2, 10000, 32, 5.0, "#d9d9d9"),
    ("Observatory", 2, 200000, 45, 5.0, "#5b6ee1"),
]

# Boat skins: (skin name, purchase type, price, hull colour, deck colour, sail colour); each skin
# has its own kind of boat (BOAT_STYLES), in its models and its picture. Boats are kept across
# travel and sold in every world: the long goals of the price ladder above (the random-unlock
# boats' own price is not used: the random boat's price list is).
BOAT_SKINS = [
    ("ship1", 0, 0, "#8b5a2b", "#c89b6d", "#f4f1e8"),
    ("ship2", 0, 4000, "#c0392b", "#f4f1e8", "#f1c40f"),
    ("ship3", 3, 1500, "#2c3e50", "#95a5a6", "#e74c3c"),
    ("ship4", 3, 1500, "#16a085", "#ecf0f1", "#f39c12"),
    ("ship5", 0, 100000, "#8e44ad", "#ecf0f1", "#f1c40f"),  # sold for coins (no level unlocks boats)
]

# The random boat's price, first and second time (one per boat it can win): steps of the ladder.
RANDOM_BOAT_PRICES = [14000, 30000]

# One synthesised clip per sound name: (name, wave, f0, f1, noise, attack, decay, sustain, release, length, volume)
SOUNDS = [
    ("Jump", 2, 420, 880, 0.0, 0.005, 0.06, 0.3, 0.08, 0.16, 0.6),
    ("Splash", 4, 900, 200, 1.0, 0.002, 0.15, 0.25, 0.25, 0.5, 0.7),
    ("LevelCompleted", 1, 523, 1046, 0.0, 0.01, 0.1, 0.6, 0.3, 0.9, 0.5),
    ("JumpAreaReached", 0, 660, 990, 0.0, 0.005, 0.05, 0.4, 0.1, 0.2, 0.4),
    ("BoatFull", 2, 330, 660, 0.0, 0.01, 0.1, 0.5, 0.2, 0.45, 0.6),
    ("FeverShipPop", 3, 200, 1200, 0.1, 0.005, 0.1, 0.5, 0.2, 0.5, 0.5),
    ("TransitionWoosh", 4, 300, 1500, 0.9, 0.05, 0.2, 0.4, 0.3, 0.7, 0.4),
    # Feedback of the economy: a bright chirp for a purchase, a creak rising to a sparkle for a
    # chest, a short ting for each prize coin that lands on the counter.
    ("Purchase", 1, 660, 1320, 0.0, 0.005, 0.08, 0.5, 0.15, 0.3, 0.45),
    ("ChestOpen", 3, 160, 980, 0.25, 0.02, 0.15, 0.5, 0.25, 0.55, 0.5),
    ("CoinLand", 0, 1500, 1900, 0.0, 0.002, 0.04, 0.3, 0.06, 0.12, 0.45),
]
BOAT_STYLES = ["sail", "tug", "steamer", "catamaran", "speed"]
BAG_SOUND = ("JumpBag", 0, 300, 500, 0.3, 0.005, 0.08, 0.3, 0.1, 0.2, 0.6)

# The step from one level's world to the next: the travelling objects jump by minus this, and
# the camera glides after them.
NEW_CAM_OFFSET = [0.0, 0.0, 40.0]

# ---------------------------------------------------------------- templates

templates = []

# Materials.
templates += [
    material("Mat_Water", hexc("#2aa7c9")),
    material("Mat_Dock", hexc("#9c6b3f")),
    material("Mat_DockDark", hexc("#6e4a2b")),
    material("Mat_Sand", hexc("#e8d39a")),
    material("Mat_Grass", hexc("#6cbf4a")),
    # The ships' waterline ring: foam, then bright green while the ship can be boarded.
    material("Mat_ShipRegular", hexc("#ffffff", 0.55)),
    material("Mat_ShipCanHold", hexc("#5dff5a", 0.9)),
    material("Mat_Gold", hexc("#f5c242")),
    material("Mat_Sky", hexc("#9fd8f0"), _Color1=hexc("#d9f3ff"), _Color2=hexc("#4aa3df")),
]

# Sounds.
for s in SOUNDS + [BAG_SOUND]:
    name, wave, f0, f1, noise, a, d, su, r, length, vol = s
    templates.append(obj("Clip_" + name, [comp("AudioClip", wave=wave, startFrequency=f0, endFrequency=f1,
                                                  noiseMix=noise, attack=a, decay=d, sustain=su, release=r,
                                                  length=length, volume=vol)]))

# Animation clips of the passengers and the tutorial hand.
def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": [{"time": t, "value": v} for t, v in keys]}


templates += [
    obj("Anim_PassengerIdle", [comp("AnimationClip", length=1.2, loop=True, tracks=[
        track("Body", "localPosition", [(0, [0, 0, 0]), (0.6, [0, 0.05, 0]), (1.2, [0, 0, 0])])])]),
    obj("Anim_PassengerHop", [comp("AnimationClip", length=0.5, loop=False, tracks=[
        track("Body", "localPosition", [(0, [0, 0, 0]), (0.25, [0, 0.35, 0]), (0.5, [0, 0, 0])])])]),
    obj("Anim_PassengerLook", [comp("AnimationClip", length=0.8, loop=False, tracks=[
        track("Body", "localRotation", [(0, [0, 0, 0]), (0.4, [0, 35, 0]), (0.8, [0, 0, 0])])])]),
    obj("Anim_PassengerHandsUp", [comp("AnimationClip", length=0.8, loop=True, tracks=[
        track("Body/ArmL", "localRotation", [(0, [0, 0, 160]), (0.4, [0, 0, 140]), (0.8, [0, 0, 160])]),
        track("Body/ArmR", "localRotation", [(0, [0, 0, -160]), (0.4, [0, 0, -140]), (0.8, [0, 0, -160])])])]),
    obj("Anim_PassengerStill", [comp("AnimationClip", length=0.1, loop=False, tracks=[
        track("Body", "localPosition", [(0, [0, 0, 0])])])]),
    # Carries the camera by -NEW_CAM_OFFSET relative to the rig: each level is seen as the last.
    obj("Anim_CameraNextLevel", [comp("AnimationClip", length=1.6, loop=False, tracks=[
        track("Main Camera", "localPosition", [(0, [0, 0, 0]), (0.8, [-c * 0.5 for c in NEW_CAM_OFFSET]),
                                                (1.6, [-c for c in NEW_CAM_OFFSET])])],
        events=[{"time": 0.8, "method": "CameraHalfScene"}, {"time": 1.6, "method": "ResetCinematicCamera"}])]),
    # A closed chest bobs; opening shakes it, flings the lid glow on and ends by calling
    # EndedOpenAnimation.
    obj("Anim_ChestClosed", [comp("AnimationClip", length=1.6, loop=True, tracks=[
        track("Picture", "localScale", [(0, [1, 1, 1]), (0.8, [1.04, 0.97, 1]), (1.6, [1, 1, 1])])])]),
    obj("Anim_ChestOpen", [comp("AnimationClip", length=0.7, loop=False, tracks=[
        track("Picture", "localScale", [(0, [1, 1, 1]), (0.15, [1.15, 0.85, 1]), (0.3, [0.9, 1.12, 1]),
                                        (0.45, [1.12, 0.9, 1]), (0.7, [1.2, 1.2, 1])]),
        track("PictureOpen", "localScale", [(0.45, [1.25, 0.8, 1]), (0.58, [0.95, 1.1, 1]), (0.7, [1.1, 1.1, 1])]),
        # The lid flies open: the closed picture gives way to the open one.
        {"path": "Glow", "property": "active", "keys": [{"time": 0, "active": False}, {"time": 0.45, "active": True}]},
        {"path": "Picture", "property": "active", "keys": [{"time": 0, "active": True}, {"time": 0.45, "active": False}]},
        {"path": "PictureOpen", "property": "active", "keys": [{"time": 0, "active": False}, {"time": 0.45, "active": True}]}],
        events=[{"time": 0.7, "method": "EndedOpenAnimation"}])]),
    obj("Anim_HandTap", [comp("AnimationClip", length=1.0, loop=True, tracks=[
        track("", "localScale", [(0, [1, 1, 1])]),
        track("Picture", "localScale", [(0, [1, 1, 1]), (0.35, [0.86, 0.86, 1]), (0.7, [1, 1, 1]), (1.0, [1, 1, 1])]),
        track("Ring", "localScale", [(0, [0.5, 0.5, 1]), (0.35, [0.55, 0.55, 1]), (1.0, [1.25, 1.25, 1])])])]),
    obj("Anim_HandFade", [comp("AnimationClip", length=0.3, loop=False, tracks=[
        track("", "localScale", [(0, [1, 1, 1]), (0.3, [0.6, 0.6, 1])])])]),
    obj("Anim_HandGone", [comp("AnimationClip", length=0.2, loop=False, tracks=[
        track("", "localScale", [(0, [0.6, 0.6, 1]), (0.2, [0, 0, 1])])])]),
]

PASSENGER_ANIMATOR = comp(
    "Animator",
    states=[
        {"name": "Idle", "clip": "#Anim_PassengerIdle", "cycleOffset": "Cycle"},
        {"name": "idle", "clip": "#Anim_PassengerStill"},
        {"name": "IdleHop", "clip": "#Anim_PassengerHop"},
        {"name": "IdleLook", "clip": "#Anim_PassengerLook"},
        {"name": "IdleHandsUp", "clip": "#Anim_PassengerHandsUp", "cycleOffset": "Cycle"},
        {"name": "New State", "clip": "#Anim_PassengerStill"},
    ],
    entryState="Idle",
    floats=[{"name": "Cycle", "value": 0}],
    triggers=["idleTrigger", "IdleZiplineTrigger"],
    transitions=[
        {"from": ["Idle"], "to": "IdleHop", "trigger": "idleTrigger", "floatParam": "Cycle", "compare": "greater", "threshold": 0.5},
        {"from": ["Idle"], "to": "IdleLook", "trigger": "idleTrigger"},
        {"from": ["IdleHop", "IdleLook"], "to": "Idle", "exitTime": True},
        {"from": ["IdleHandsUp"], "to": "IdleHop", "trigger": "IdleZiplineTrigger"},
    ],
)


def puff(name="SmokePuff", color=None, burst=8):
    return obj(name, [comp("ParticleSystem", duration=0.3, loop=False, playOnAwake=False, rateOverTime=0,
                           burstCount=burst, maxParticles=24, startSpeedMin=0.6, startSpeedMax=1.4, lifetime=0.5,
                           startSize=0.35, endSize=0.05, startColor=color or [1, 1, 1, 0.9],
                           endColor=[1, 1, 1, 0], gravity=-0.5, shapeRadius=0.2, seed=3)], pos=[0, 0.3, 0])


def passenger_template(name, shirt, skin, coin=False):
    if coin:
        body = models.passenger_parts("CoinBag", shirt, skin) + [
            part("Bag", SPHERE, [0, 0.6, -0.3], [0.5, 0.5, 0.5], material="#Mat_Gold"),
            part("Knot", CONE, [0, 0.95, -0.3], [0.2, 0.1, 0.2], color=hexc("#c98a12"))]
    else:
        body = models.passenger_parts(name.replace("Passenger_", ""), shirt, skin)
    return obj(name, [
        comp("PassengerAnimation", speedToJump=0.2, particle_SmokePuff="#%s/SmokePuff" % name,
             particle_Water_Fall="#FX_Splash", particle_Hit_Obstacle="#FX_Hit", coinValue=1),
        PASSENGER_ANIMATOR,
        comp("CapsuleCollider", isTrigger=True, center=[0, 0.6, 0], radius=0.25, height=1.2),
        comp("Rigidbody", isKinematic=True, useGravity=True, mass=1),
    ], children=[obj("Body", [mesh(COMPOSITE)], children=body), puff()], pos=[0, 0.0, 0])


for name, world, price, coin, shirt, skinc in CHARACTERS:
    templates.append(passenger_template("Passenger_" + name, shirt, skinc))
templates.append(passenger_template("Passenger_CoinBag", "#f5c242", "#f1c8a0", coin=True))
templates.append(passenger_template("Passenger_CoinBagBlue", "#3f7fd9", "#d9a47c", coin=True))

# Effects.
templates += [
    # Spray up from the water where a passenger falls in, and rings spreading from the spot.
    obj("FX_Splash", [comp("ParticleSystem", duration=0.4, loop=False, playOnAwake=True, rateOverTime=0, burstCount=36,
                           maxParticles=48, startSpeedMin=3.0, startSpeedMax=6.0, lifetime=0.9, startSize=0.55,
                           endSize=0.15, startColor=[1, 1, 1, 1], endColor=[0.8, 0.95, 1, 0], gravity=9,
                           direction=[0, 1, 0], spreadAngle=30, shapeRadius=0.3, seed=11),
                      comp("PooledEffect", lifetime=1.5)], tag="Splash", children=[
        obj("Ripple%d" % i, [mesh(TORUS, color=[1, 1, 1, 0.85]),
                             comp("WaterRipple", duration=1.0, endScale=4.5 - i, delay=0.2 * i)],
            pos=[0, 0.06, 0], scale=[0.9, 0.12, 0.9]) for i in range(3)]),
    obj("FX_Hit", [comp("ParticleSystem", duration=0.3, loop=False, playOnAwake=True, rateOverTime=0, burstCount=12,
                        maxParticles=16, startSpeedMin=1.5, startSpeedMax=3.0, lifetime=0.5, startSize=0.25,
                        endSize=0.05, startColor=[1, 0.9, 0.2, 1], endColor=[1, 0.3, 0.1, 0], gravity=0, seed=5)]),
]

templates += worlds.clips()

# Obstacles: logs drift, fish leap at the leap points.
templates += [
    obj("Anim_FishSwim", [comp("AnimationClip", length=1.0, loop=True, tracks=[
        track("Model", "localPosition", [(0, [0, -0.1, 0]), (0.5, [0, 0.0, 0]), (1.0, [0, -0.1, 0])])])]),
    obj("Anim_FishLeap", [comp("AnimationClip", length=0.9, loop=False, tracks=[
        track("Model", "localPosition", [(0, [0, -0.1, 0]), (0.45, [0, 1.8, 0]), (0.9, [0, -0.1, 0])]),
        track("Model", "localRotation", [(0, [0, 0, 0]), (0.45, [0, 0, 35]), (0.9, [0, 0, 0])])],
        events=[{"time": 0.15, "method": "FishIsUp"}, {"time": 0.75, "method": "ResetFish"}])]),
    obj("Obstacle_Log", [
        comp("ObstacleMovement", obstacleSpeed=2.5, obstacleEmptyingSpeed=1.8, isFishObstacle=False),
        comp("PathFollower", speed=0, endOfPath=0, faceAlongPath=True, playOnStart=False),
        comp("BoxCollider", isTrigger=False, center=[0, 0.2, 0], size=[0.7, 0.6, 2.4]),
        comp("Animator", states=[{"name": "Float", "clip": "#Anim_FishSwim"}]),
    ], tag="Obstacle", children=[
        obj("Model", [mesh(COMPOSITE, color=hexc("#7a4b25"))], children=models.log_parts())]),
    obj("Obstacle_Fish", [
        comp("ObstacleMovement", obstacleSpeed=2.5, obstacleEmptyingSpeed=1.8, isFishObstacle=True),
        comp("PathFollower", speed=0, endOfPath=0, faceAlongPath=True, playOnStart=False),
        comp("BoxCollider", isTrigger=False, center=[0, 0.4, 0], size=[0.8, 1.6, 1.6]),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("Animator", states=[{"name": "Swim", "clip": "#Anim_FishSwim"}, {"name": "Leap", "clip": "#Anim_FishLeap"}],
             entryState="Swim", triggers=["Jump"],
             transitions=[{"to": "Leap", "trigger": "Jump"}, {"from": ["Leap"], "to": "Swim", "exitTime": True}]),
    ], tag="Obstacle", children=[
        obj("Model", [mesh(COMPOSITE, color=hexc("#ff8c3a"))], children=models.fish_parts())]),
]

# The key a ship may carry.
templates.append(obj("Key", children=[
    obj("Model", [mesh(COMPOSITE, "#Mat_Gold"), comp("Rotate", speed=120, worldSpace=True, Rotate_Y=True)],
        children=models.key_parts())], scale=[1.2, 1.2, 1.2]))


def foam():
    return obj("Foam", [comp("ParticleSystem", duration=0.3, loop=False, playOnAwake=False, rateOverTime=0,
                             burstCount=10, maxParticles=20, startSpeedMin=1, startSpeedMax=2, lifetime=0.5,
                             startSize=0.3, endSize=0.1, startColor=[1, 1, 1, 0.9], endColor=[1, 1, 1, 0],
                             gravity=4, spreadAngle=60, seed=7)], pos=[0, 0.4, 0])


# Riders sit at 0.3 of their size on the dock, under seats scaled up so that they stay readable.
SEAT_SCALE = 2.4


def wake(length):
    """Spray behind a ship that rushes in; gone once it reaches the destination line."""
    return obj("Wake", [comp("ParticleSystem", duration=1.0, loop=True, playOnAwake=True, rateOverTime=18,
                             burstCount=0, maxParticles=30, startSpeedMin=0.3, startSpeedMax=0.8, lifetime=0.8,
                             startSize=0.5, endSize=0.9, startColor=[1, 1, 1, 0.8], endColor=[1, 1, 1, 0],
                             gravity=0, shapeRadius=0.4, seed=13),
                        comp("ParticleDestroyer")], pos=[0, 0.15, -length * 0.55])


def ship(name, hull, deck, sail, length, width, seats, plane=False, fever=False, small=False, style="sail"):
    """A ship template: hull model along +z (the way it sails), seats on the deck, collider and
    body, foam. Its waterline ring takes the model's material, so it shows when the ship can be
    boarded."""
    seat_objs = []
    rows = 2 if seats > 4 else 1
    per_row = (seats + rows - 1) // rows
    for i in range(seats):
        r, c = divmod(i, per_row)
        z = length * 0.35 - (length * 0.7) * (c + 0.5) / per_row
        x = 0 if rows == 1 else (-0.3 if r == 0 else 0.3) * width
        seat_objs.append(obj("Seat%d" % i, pos=[x, 0.6 if not plane else 0.9, z], scale=[SEAT_SCALE] * 3))
    ring = obj("Glow", [mesh(TORUS)], pos=[0, 0.05, 0], scale=[max(width, length * 0.55) * 1.9, 0.6,
                                                                   max(width, length * 0.55) * 1.9 * 1.1])
    if plane:
        parts = [models.plane_parts(hull, deck, sail, length, width), [ring]]
        parts = parts[0] + parts[1]
        extra = [obj("Propeller", [comp("Rotate", speed=0, Rotate_Z=True)], pos=[0, 0.5, length * 0.52], children=[
            part("BladeA", BOX, [0, 0, 0], [1.4, 0.14, 0.05], color=hexc("#333333")),
            part("Hub", SPHERE, [0, 0, 0.05], [0.25, 0.25, 0.25], color=hexc(sail))])]
    else:
        kind = "Small" if small else ("Big" if seats > 4 else "Boat")
        parts = models.ship_parts(style, hull, deck, sail, length, width, kind) + [ring]
        if fever:
            parts = models.ship_parts("steamer", hull, deck, sail, length, width, "Big") + [ring]
            # Marked from afar: a golden crown that turns, and a banner over it.
            parts.append(obj("Crown", [comp("Rotate", speed=90, worldSpace=True, Rotate_Y=True)], pos=[0, 3.3, 0],
                             children=[part("Band", CYLINDER, [0, 0, 0], [1.0, 0.18, 1.0], material="#Mat_Gold")] +
                             [part("Point%d" % k, CONE, [0.42 * math.cos(k * 1.2566), 0.35, 0.42 * math.sin(k * 1.2566)],
                                   [0.26, 0.2, 0.26], material="#Mat_Gold") for k in range(5)]))
        extra = []
        if fever:
            # Gold sparkles stream off it all the way in.
            extra.append(obj("Sparkle", [comp("ParticleSystem", duration=1.0, loop=True, playOnAwake=True, rateOverTime=24,
                                              burstCount=0, maxParticles=48, startSpeedMin=0.5, startSpeedMax=1.5,
                                              lifetime=1.0, startSize=0.45, endSize=0.05, startColor=[1, 0.9, 0.3, 1],
                                              endColor=[1, 1, 0.8, 0], gravity=-1.0, shapeRadius=1.6, seed=37)],
                             pos=[0, 2.6, 0]))
    model = obj("Model", [mesh(COMPOSITE, "#Mat_ShipRegular")], children=parts)
    comps = [
        comp("ShipMovement", pessengerPositions=["#%s/Seats/%s" % (name, s["name"]) for s in seat_objs],
             filledPostion=0, shipModelTransform="#%s/Model" % name, particle_Splash_Foam="#%s/Foam" % name,
             feverShip=fever, model="#%s/Model" % name, isPlane=plane,
             **({"_planePropeller": "#%s/Propeller" % name} if plane else {})),
        comp("PathFollower", speed=0, endOfPath=0, faceAlongPath=True, playOnStart=False),
        comp("BoxCollider", isTrigger=False, center=[0, 0.5, 0], size=[width, 1.2, length]),
        comp("Rigidbody", isKinematic=False, useGravity=False, freezePosition=True, mass=50),
    ]
    return obj(name, comps, children=[model, obj("Seats", children=seat_objs), foam(), wake(length)] + extra, tag="Ship")


boat_sets = []
for i, (skin, _pt, _price, hull, deck, sail) in enumerate(BOAT_SKINS):
    names = []
    for kind, (length, width, seats, small, plane) in enumerate(
            [(3.2, 1.5, 4, False, False), (3.8, 1.7, 6, False, False), (2.2, 1.1, 2, True, False),
             (3.0, 1.0, 3, False, True)]):
        tname = "Ship_%s_%s" % (skin, ["Boat", "Big", "Small", "Plane"][kind])
        templates.append(ship(tname, hull, deck, sail, length, width, seats, plane=plane, small=small,
                              style=BOAT_STYLES[i]))
        names.append("#" + tname)
    boat_sets.append({"boatTemplates": names})
templates.append(ship("FeverShip", "#f5c242", "#fff4c2", "#e74c3c", 5.0, 2.2, 10, fever=True))

def sprite(name, shape, color, size=(100, 100), radius=0.2, layers=None):
    c = comp("Sprite", name=name, shape=shape, color=color, nativeSize=list(size), cornerRadius=radius)
    if layers:
        c["layers"] = layers
    return obj("Sprite_" + name, [c])


SP = dict(Rect=0, RoundedRect=1, Circle=2, Ring=3, Coin=4, Key=5, Hand=6, Star=7, Check=8, Cross=9, Arrow=10,
          Lock=11, Gear=12, Speaker=13, Vibration=14, Boat=15, Person=16, Chest=17)


# Skin assets.
# What store and boats entries show; skinName stays the save's key.
SKIN_NAMES = {"ship1": "Classic", "ship2": "Ruby", "ship3": "Navy", "ship4": "Lagoon", "ship5": "Royal",
              "PalmTree": "Palm Tree", "FishStall": "Fish Stall", "BeachHut": "Beach Hut", "IceCream": "Ice Cream"}


def skin(name, **fields):
    return obj("Skin_" + name, [comp("Skins", skinName=name, displayName=SKIN_NAMES.get(name, name), **fields)])


WORLD_COLOURS = ["#3e8e41", "#00b4c8", "#5b2c83"]
for i, (name, world, price, coin, shirt, skinc) in enumerate(CHARACTERS):
    templates.append(sprite("Skin_" + name, SP["Person"], [1, 1, 1, 1], radius=0.3,
                            layers=pic.portrait(name, shirt, skinc, WORLD_COLOURS[world])))
    templates.append(skin(name, purchaseType=0, skinImage=["#Sprite_Skin_" + name], skinID=i, skinPrice=price, coinValue=coin,
                          worldColor=hexc(WORLD_COLOURS[world]), world=world,
                          skinTemplate="#Passenger_" + name))
for i, (name, world, price, coin, every, colour) in enumerate(ELEMENTS):
    templates.append(sprite("Skin_" + name, SP["Star"], [1, 1, 1, 1], radius=0.3,
                            layers=pic.element_picture(name, colour)))
    templates.append(skin(name, purchaseType=0, skinImage=["#Sprite_Skin_" + name], skinID=i, skinPrice=price,
                          coinValue=coin, worldColor=hexc(colour), world=world, generateRepeat=every))
for i, (name, ptype, price, hull, deck, sail) in enumerate(BOAT_SKINS):
    templates.append(sprite("Skin_" + name, SP["Boat"], [1, 1, 1, 1], size=(120, 80), radius=0.3,
                            layers=pic.boat_picture(BOAT_STYLES[i], hull, deck, sail)))
    templates.append(skin(name, purchaseType=ptype, skinImage=["#Sprite_Mystery", "#Sprite_Skin_" + name], skinID=i,
                          skinPrice=price, worldColor=hexc(hull),
                          skinStatus=2 if i == 0 else 0))  # the first set sails until another is chosen
templates.append(sprite("Mystery", SP["Lock"], [1, 1, 1, 1], radius=0.3, layers=pic.lock()))

# UI pictures.
templates += [
    sprite("Panel", SP["RoundedRect"], [1, 1, 1, 1], radius=0.15),
    sprite("Shade", SP["Rect"], [1, 1, 1, 1]),
    sprite("Button", SP["RoundedRect"], [1, 1, 1, 1], radius=0.45),
    sprite("Bar", SP["RoundedRect"], [1, 1, 1, 1], radius=0.5),
    sprite("Coin", SP["Coin"], [1, 1, 1, 1]),
    sprite("Key", SP["Key"], [1, 1, 1, 1], layers=pic.key()),
    sprite("Hand", SP["Hand"], [1, 1, 1, 1], layers=pic.hand()),
    sprite("TapRing", SP["Ring"], [1, 1, 1, 1], layers=pic.tap_ring()),
    sprite("CoinStack", SP["Coin"], [1, 1, 1, 1], layers=pic.coin_stack()),
    sprite("Star", SP["Star"], [1, 1, 1, 1], layers=pic.star()),
    sprite("Boat", SP["Boat"], [1, 1, 1, 1], layers=pic.boat_icon()),
    sprite("Chest", SP["Chest"], [1, 1, 1, 1], layers=pic.chest(False)),
    sprite("ChestOpen", SP["Chest"], [1, 1, 1, 1], layers=pic.chest(True)),
    sprite("Gear", SP["Gear"], [1, 1, 1, 1], layers=pic.gear()),
    sprite("Home", SP["RoundedRect"], [1, 1, 1, 1], layers=pic.home()),
    # The switches: a bright picture when on, a grey one struck through when off (a front end
    # without pictures draws a green or grey tile).
    sprite("SoundOn", SP["Speaker"], hexc("#39b54a"), radius=0.3, layers=pic.speaker(True)),
    sprite("SoundOff", SP["Speaker"], hexc("#7a8288", 0.8), radius=0.3, layers=pic.speaker(False)),
    sprite("VibrationOn", SP["Vibration"], hexc("#39b54a"), radius=0.3, layers=pic.vibration(True)),
    sprite("VibrationOff", SP["Vibration"], hexc("#7a8288", 0.8), radius=0.3, layers=pic.vibration(False)),
]


# ---------------------------------------------------------------- scene objects

# Lane geometry: ships are created at the spawner, sail along z to the destination line, then
# follow the lane past the jump area and shrink away at its third waypoint.
SPAWN = [5.4, 0.0, -42.0]
DEST_Z = -12.0
# The lane crosses in front of the dock inside the view's width, almost straight (the handles at
# its second point follow the line from the destination to the third): a ship that can be boarded
# is whole on screen from its first passenger to its last, and shrinks away at the right edge.
LANE = [[5.4, 0, DEST_Z], [4.8, 0, -7.6], [-4.6, 0, -7.1], [-10.0, 0, -12.0], [-15.0, 0, -20.0]]
PLANE1 = [[5.4, 0, DEST_Z], [4.8, 2.2, -7.7], [-4.6, 2.8, -7.2], [-10.0, 6.0, -12.0], [-15.0, 10.0, -20.0]]
PLANE2 = [[5.4, 0, DEST_Z], [4.6, 1.6, -7.4], [-4.4, 2.0, -6.8], [-9.5, 5.0, -12.0], [-14.0, 9.0, -22.0]]
# Obstacles drift on their own lane, nearer the dock than the ships' one: they come in beside
# the ships (outside them, so the two never cross) and turn in front of the dock after them.
OBSTACLE_PATH = [[7.0, 0, DEST_Z], [5.2, 0, -5.4], [-4.2, 0, -5.4], [-10.0, 0, -8.0]]
OBSTACLE_SPAWN = [7.0, 0.0, -34.0]
JUMP_AREA = [1.5, 0.0, -5.6]
# The line the zip-line queue hangs along (the queue's front, across the lane).
ZIP_X = 0.8

sounds_root = obj("Audio", [comp("SoundManager", mixer="@Audio/Mixer",
                                 audioSouces=["@Audio/" + s[0] for s in SOUNDS])],
                  children=[obj("Mixer", [comp("AudioMixer", parameters=[{"name": "MasterVol", "value": 0}])])] +
                  [obj(s[0], [comp("AudioSource", clip="#Clip_" + s[0], output="@Audio/Mixer", volume=1.0,
                                   pitch=1.0)]) for s in SOUNDS])

environment = obj("Environment", [comp("SceneSettings", skybox="#Mat_Sky", fog=True, fogColor=hexc("#bfe6f5"),
                                         fogStart=30, fogEnd=80, ambientLight=[0.45, 0.5, 0.55, 1],
                                         lightDirection=[-0.4, -1.0, -0.5], lightColor=[1, 0.96, 0.88, 1])])

# The dock travels with the player from level to level.
dock_model = [
    obj("Dock", [mesh(COMPOSITE, "#Mat_Dock")], children=[
        part("Deck", BOX, [-0.9, 0.8, 2.0], [7.8, 0.3, 10.8]),
        part("Walk", BOX, [-3.6, 0.8, 8.8], [2.0, 0.3, 3.0]),
        part("Post1", CYLINDER, [2.8, 0.2, -3.2], [0.3, 1.2, 0.3], material="#Mat_DockDark"),
        part("Post2", CYLINDER, [-1.6, 0.2, -3.2], [0.3, 1.2, 0.3], material="#Mat_DockDark"),
        part("Post3", CYLINDER, [-4.6, 0.2, -3.2], [0.3, 1.2, 0.3], material="#Mat_DockDark"),
        # Plank seams, and a rope along the front between the posts.
    ] + [part("Seam%d" % i, BOX, [-0.9, 0.955, -3.0 + 0.8 * i], [7.8, 0.012, 0.05], material="#Mat_DockDark")
         for i in range(14)] + [
        part("Rope", CYLINDER, [-3.1, 1.3, -3.2], [0.06, 1.5, 0.06], color=hexc("#d9c39a"), rot=[0, 0, 90]),
    ]),
    obj("DockFloor", [comp("BoxCollider", isTrigger=False, center=[0, 0, 0], size=[7.8, 0.3, 10.8])],
        pos=[-0.9, 0.8, 2.0]),
]


# On the back of the dock, in view and clear of the queue and the landing spot.
ELEMENT_SPOTS = [[2.2, 0.95, 0.2], [2.2, 0.95, 2.4], [-0.9, 0.95, 2.9]]


def element(name, colour, spot, path):
    """A bought element stands where its grey placeholder was; each payment floats up from it."""
    model = obj(name, [comp("ElementMoneyGenerator", _moneyTextObject="%s/Elements/%s/Money" % (path, name)),
                       mesh(COMPOSITE, color=hexc(colour))], pos=spot, scale=[0.7, 0.7, 0.7], active=False,
                children=models.element_parts(name, colour) + [
        obj("Money", [comp("Text", text="+$0", fontSize=34, color=hexc("#ffe45c"), bold=True, raycastTarget=False)],
            pos=[0, 3.4, 0], active=False),
    ])
    shadow = part(name + "Spot", CYLINDER, [spot[0], spot[1] + 0.02, spot[2]], [0.7, 0.02, 0.7], color=[0.3, 0.3, 0.3, 0.5])
    return model, shadow


def world_scene(name, water, sand, grass, top, bottom, fog, rock, world=None, extra=()):
    """One world's scenery, with its booth, zip line and tunnel set pieces, its elements and its
    mood colours."""
    path = "#" + name
    elements = [e for e in ELEMENTS if e[1] == world] if world is not None else []
    built = [element(e[0], e[5], ELEMENT_SPOTS[i], path) for i, e in enumerate(elements)]
    items = [{"elementObj": "%s/Elements/%s" % (path, e[0]), "elementShadow": "%s/Elements/%sSpot" % (path, e[0]),
              "elementName": e[0]} for e in elements]
    return obj(name, [comp("SceneType", particle_Scene=name, skybox_TopColor=hexc(top), skybox_BottomColor=hexc(bottom),
                           fog_Color=hexc(fog), booth=path + "/Booth", zipLine=path + "/ZipLine",
                           tunnel=path + "/Tunnel", _elementUnlocker=path + "/Elements",
                           sign=path + "/Booth/Sign", sign_zip=path + "/ZipLine/Sign")], children=[
        part("Water", PLANE, [0, -0.05, -12], [120, 1, 60], color=hexc(water)),
        part("Beach", BOX, [-8, -0.2, 16], [50, 0.6, 16], color=hexc(sand)),
        part("Grass", BOX, [-8, 0.15, 22], [50, 0.4, 8], color=hexc(grass)),
        part("Rock1", SPHERE, [-14, 0.2, -12], [3, 1.6, 2.4], color=hexc(rock)),
        part("Rock2", SPHERE, [18, 0.1, -8], [2.2, 1.2, 2.0], color=hexc(rock)),
        # The ticket booth, with the sign that counts the passengers still to go.
        obj("Booth", [mesh(COMPOSITE, color=hexc("#d35454"))], pos=[-1.2, 0.95, 0.9], rot=[0, 180, 0],
            scale=[0.7, 0.7, 0.7], children=[
        ] + worlds.booth_parts(world if world is not None else 0) + [
            part("Board", BOX, [0, 2.35, 0], [1.3, 0.6, 0.1], color=hexc("#2d3e50")),
            obj("Sign", [comp("Text", text="", fontSize=30, color=hexc("#ffe45c"), bold=True, raycastTarget=False)],
                pos=[0, 2.35, 0]),
        ]),
        obj("ZipLine", [mesh(COMPOSITE, color=hexc("#5b3a1e"))], active=False, children=worlds.zip_line(ZIP_X)),
        # The tunnel: a bridge over the ships' way in, where they come through it into view.
        worlds.tunnel(rock, world),
        obj("Elements", [comp("ElementsUnlocks", _elemntItem=items)],
            children=[m for m, _ in built] + [sh for _, sh in built]),
    ] + list(extra))


paths = obj("Paths", children=[
    obj("Lane", [comp("BezierPath", controlPoints=LANE, resolution=24)]),
    obj("PlanePath", [comp("BezierPath", controlPoints=PLANE1, resolution=24)]),
    obj("PlanePath2", [comp("BezierPath", controlPoints=PLANE2, resolution=24)]),
    obj("ObstaclePath", [comp("BezierPath", controlPoints=OBSTACLE_PATH, resolution=16)]),
    obj("ShipDestination", pos=[SPAWN[0], 0, DEST_Z]),
    # Where fish leap: on the obstacle lane, just before the jump area.
    obj("FishPoint", [comp("BoxCollider", isTrigger=True, center=[0, 0.5, 0], size=[1.2, 2.0, 2.0]),
                      comp("Rigidbody", isKinematic=True, useGravity=False)], tag="FishPoints", pos=[2.8, 0, -4.62]),
])

dock = obj("DockPlay", children=dock_model + [
    obj("PersonGenerator", [comp("PersonGenerator", personCoinToGenerate=["#Passenger_CoinBag", "#Passenger_CoinBagBlue"],
                                 personOffset=0.8, turnAtNumber=4, intialPessengerCount=10, timeNeededToJump=0.2,
                                 # On zip-line levels the queue hangs from the cable, in one line
                                 # from the dock's front towards the camera.
                                 zipOffset=[0, 0.35, 0.8], turnAtNumberZip=0, intialPessengerCountZip=8,
                                 jumpArea="@DockPlay/JumpAreas/JumpArea", jumpAreaZip="@DockPlay/JumpAreas/JumpAreaZip")],
        pos=[0.8, 0.95, -2.4], rot=[0, 0, 0]),
    # The player listens on both jump areas: their colliders belong to its body, so their trigger
    # events reach it whichever of the two is switched on.
    obj("JumpAreas", [comp("Player", regularMaterial="#Mat_ShipRegular", canHoldMaterial="#Mat_ShipCanHold"),
                      comp("Rigidbody", isKinematic=True, useGravity=False)], pos=JUMP_AREA, children=[
        obj("JumpArea", [comp("BoxCollider", isTrigger=True, center=[0, 1.5, 0], size=[4.6, 5.0, 3.6]),
                         comp("JumpArea")]),
        obj("JumpAreaZip", [comp("BoxCollider", isTrigger=True, center=[0, 1.5, 0], size=[4.6, 5.0, 3.6]),
                            comp("JumpArea")], active=False),
    ]),
    # The mark on the water where ships are boarded: its colour says whether a hold boards now.
    obj("JumpAreaMarker", [comp("JumpAreaMarker", ring="@DockPlay/JumpAreaMarker/Ring", fill="@DockPlay/JumpAreaMarker/Fill")],
        pos=[JUMP_AREA[0], 0.04, -6.4], children=[
            part("Fill", CYLINDER, [0, 0, 0], [4.4, 0.02, 2.4], color=[1, 1, 1, 0.15]),
            part("Ring", TORUS, [0, 0.02, 0], [5.0, 0.25, 2.9], color=[1, 1, 1, 0.45]),
        ]),
    obj("TutorialZone", [comp("BoxCollider", isTrigger=True, center=[0, 1.5, 0], size=[8.0, 5.0, 4.0]),
                         comp("Tutorial")], pos=JUMP_AREA, active=False),
    # Landing spots are this point + (0 to 4, 0, -2 or -1): all of them on the deck.
    obj("GroundZone", pos=[-3.5, 0.95, 1.4]),
    obj("ZipIndicator", [comp("ParticleSystem", duration=1.0, loop=True, playOnAwake=True, rateOverTime=14,
                              burstCount=0, maxParticles=40, startSpeedMin=0.4, startSpeedMax=0.9, lifetime=0.9,
                              startSize=0.25, endSize=0.05, startColor=[0.5, 1, 0.5, 0.9], endColor=[0.5, 1, 0.5, 0],
                              gravity=-1, shapeRadius=1.2, seed=21)], pos=[JUMP_AREA[0], 0.2, JUMP_AREA[2]],
        active=False),
    obj("Arrow", [mesh(BOX, color=[1, 1, 1, 0.7])], pos=[0.6, 0.96, -1.2], rot=[180, 0, 0], scale=[0.4, 0.02, 0.9]),
])

kill = [
    # A miss lands in the open water of the lane, where the ship would have been; a hit is thrown
    # up over the obstacle lane and falls beside it.
    obj("KillZone", pos=[1.0, -0.25, -6.3]),
    obj("KillZone2", pos=[1.4, 2.6, -4.6]),
    obj("KillZone3", pos=[2.4, -0.25, -4.1]),
]

slow = obj("SlowDownZone", [comp("BoxCollider", isTrigger=True, center=[0, 1, 0], size=[8, 4, 8]),
                            comp("SlowDownShips")], pos=[6.0, 0, -17.0])

ships = obj("ShipGenerator", [comp("ShipGenerator", shipsToGenarate=boat_sets[0]["boatTemplates"],
                                   gameSkins=["#Skin_" + b[0] for b in BOAT_SKINS],
                                   feverGenerator="@FeverGenerator", feverShipTemplate="#FeverShip",
                                   # Every level gives its own spacing (above); this range
                                   # serves a level that gives none.
                                   gameKeys="#Key", repeatTime_Min=1.4, repeatTime_Max=2.8)], pos=SPAWN)
# The fever ship comes in close behind the destination line, so it reaches the dock while
# the level is still on.
fever_gen = obj("FeverGenerator", pos=[SPAWN[0], 0.0, DEST_Z - 5.0])

# One ambient effect per scene, named after it: the world generator shows the one that matches.
AMBIENT_SCENES = ["Scene_World0", "Scene_World1", "Scene_World2", "Scene_Bonus"]
CAMERA_POS, CAMERA_ROT, CAMERA_FOV = [1.2, 14.0, 9.0], [45.0, 180.0, 0], 70
camera_rig = obj("CameraRig", [
    comp("CinematicCamera", newCamOffset=NEW_CAM_OFFSET, objectToOffset=[
        "@Paths", "@DockPlay", "@KillZone", "@KillZone2", "@KillZone3", "@SlowDownZone",
        "@ShipGenerator", "@FeverGenerator", "@EndGameParticles", "@ObstacleGenerator"]),
    comp("Animator", enabled=False, states=[{"name": "CameraNextLevel", "clip": "#Anim_CameraNextLevel"}],
         entryState="CameraNextLevel"),
], children=[
    # Looking down over the dock from behind the queue: the ships' way in down the left, the lane
    # crossing in front of the dock with the jump area at the middle, the whole arc of a jump and
    # the queue below it, on a 9:16 screen. Taller screens keep that width and that bottom edge
    # (fitAspect, fitPivot 0) and open more water and sky above.
    obj("Main Camera", [comp("Camera", fieldOfView=CAMERA_FOV, nearClip=0.3, farClip=200, clearColor=hexc("#9fd8f0"),
                             fitAspect=9 / 16, fitPivot=0.0)],
        # The camera carries the view's rotation; the rig stays square to the world, so that its
        # clip's offset is a world offset.
        tag="MainCamera", pos=[0.0, 0.0, 0.0], rot=CAMERA_ROT, children=[
            # Where a taken key flies; the UI controller keeps KeySlot on the HUD's next key slot at any shape.
            obj("HudKeys", pos=[2.4, 4.6, 9.0], children=[obj("KeySlot", pos=[0, 0, 0])]),
            obj("Ambient", children=[obj(n, [worlds.ambient(w)[0]], pos=worlds.ambient(w)[1], active=False,
                                         children=worlds.ambient_sky(w))
                                     for w, n in enumerate(AMBIENT_SCENES)])]),
], pos=CAMERA_POS)

celebration = obj("EndGameParticles", [comp("ParticleSystem", duration=1.5, loop=False, playOnAwake=False,
                                            rateOverTime=40, burstCount=60, maxParticles=200, startSpeedMin=3,
                                            startSpeedMax=7, lifetime=1.6, startSize=0.3, endSize=0.2,
                                            startColor=[1, 0.85, 0.2, 1], endColor=[1, 0.3, 0.6, 0.2], gravity=6,
                                            direction=[0, 1, 0], spreadAngle=40, seed=31)],
                  pos=[-1.0, 2.0, -1.0], active=False)

game_manager = obj("GameManager", [comp(
    "GameManager", jump="#Clip_Jump", jumpBag="#Clip_JumpBag", particle_ZipIndicator="@DockPlay/ZipIndicator",
    killZone="@KillZone", _bethierPath="@Paths/Lane", _obstaclePath="@Paths/ObstaclePath",
    _planePath="@Paths/PlanePath", _planePath2="@Paths/PlanePath2", shipDestinations=["@Paths/ShipDestination"],
    endGameParticles="@EndGameParticles", killZone2="@KillZone2", killZone3="@KillZone3",
    particlePlayerSystemArrow="@DockPlay/Arrow", jumpGroundZone="@DockPlay/GroundZone")])

# ---------------------------------------------------------------- UI


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return comp("RectTransform", anchorMin=list(anchor_min), anchorMax=list(anchor_max), pivot=list(pivot),
                anchoredPosition=list(pos), sizeDelta=list(size))


def image(sprite_name, color, raycast=False, **kw):
    c = comp("Image", sprite="#Sprite_" + sprite_name, color=color, raycastTarget=raycast)
    c.update(kw)
    return c


def text(s, size=36, color=(1, 1, 1, 1), align=4, bold=True):
    return comp("Text", text=s, fontSize=size, color=list(color), alignment=align, bold=bold, raycastTarget=False)


def label(name, s, anchor, pos, size, font=36, color=(1, 1, 1, 1), align=4):
    return obj(name, [rect(anchor, anchor, pos, size), text(s, font, color, align)])


def button(name, caption, anchor, pos, size, method, color, component="UIController", target="@UI"):
    return obj(name, [rect(anchor, anchor, pos, size), image("Button", color, raycast=True),
                      comp("Button", interactable=True, targetGraphic="@Canvas/%s" % "", onClick=[
                          {"target": target, "component": component, "method": method}]),
                      comp("WiggleButtons")],
               children=[label("Label", caption, [0.5, 0.5], [0, 0], size, 40)])


def fix_button(b, path):
    b["components"][2]["targetGraphic"] = "@" + path
    return b


TOP, MID, BOTTOM = [0.5, 1.0], [0.5, 0.5], [0.5, 0.0]
FEVER_OFF = 600.0


def key_slot(i, size=38, gap=45):
    # A faint slot; its first child is the collected key, shown when it is.
    return obj("Key%d" % i, [rect(MID, MID, [-gap + gap * i, 0], [size, size]), image("Key", [1, 1, 1, 0.3])],
               children=[obj("Got", [rect([0, 0], [1, 1]), image("Key", hexc("#ffd23f"))], active=False)])


def two_part_button(name, caption, anchor, pos, size, method, color, path):
    # Text first, picture second: the lose screen dims both together.
    return obj(name, [rect(anchor, anchor, pos, size), comp("Button", interactable=True, targetGraphic="@%s/Picture" % path,
                                                               onClick=[{"target": "@UI", "component": "UIController",
                                                                         "method": method}])],
               children=[label("Label", caption, [0.5, 0.5], [0, 0], size, 40),
                         obj("Picture", [rect([0, 0], [1, 1]), image("Button", color, raycast=True)])])
# Layout: a portrait screen 540 wide and 960 (9:16) to 1170 (9:21) tall. Content hangs from the
# top edge or stands on the bottom edge, so a taller screen opens space in the middle; every
# element keeps SAFE_X from the sides, the top row keeps SAFE_TOP from the top edge.
SAFE_X, SAFE_TOP = 20, 40
ROW1 = -(SAFE_TOP + 30)  # the top row's centre, from the top edge
templates.append(sprite("Check", SP["Check"], [1, 1, 1, 1], layers=pic.check()))


def icon_button(name, glyph, anchor, pos, size, method, color, path, target="@UI", component="UIController", font=40,
                picture=None):
    # A picture, when the button has one, in place of the glyph.
    face = (obj("Icon", [rect([0.18, 0.18], [0.82, 0.82]), image(picture, [1, 1, 1, 1])]) if picture
            else label("Glyph", glyph, MID, [0, 2], size, font))
    return obj(name, [rect(anchor, anchor, pos, size), image("Button", color, raycast=True),
                      comp("Button", interactable=True, targetGraphic="@" + path,
                           onClick=[{"target": target, "component": component, "method": method}]),
                      comp("WiggleButtons")],
               children=[face])


def outlined(name, s, anchor, pos, size, font, colour, ink="#10243a", width=3, steps=8):
    """A label with a dark outline: copies of it offset round a circle, each nested in the one
    before (so each draws before the next), the face last and on top."""
    offs = [[round(width * math.cos(2 * math.pi * k / steps), 2), round(width * math.sin(2 * math.pi * k / steps), 2)]
            for k in range(steps)]
    node = label("Face", s, MID, [-offs[-1][0], -offs[-1][1]], size, font, colour)
    for k in reversed(range(steps)):
        prev = offs[k - 1] if k else [0, 0]
        rel = [round(offs[k][0] - prev[0], 2), round(offs[k][1] - prev[1], 2)]
        node = dict(label("Ink%d" % k, s, MID, rel, size, font, hexc(ink)), children=[node])
    return obj(name, [rect(anchor, anchor, pos, size)], children=[node])

# The settings' Privacy entry: the consent panel again, with its boxes as they were ticked.
privacy_entry = obj("Privacy", [rect([0, 1], [0, 1], [76, -112], [136, 60]), image("Button", hexc("#2f6fd0", 0.85), raycast=True),
                                comp("Button", interactable=True, onClick=[
                                    {"target": "@UI", "component": "UIController", "method": "OpenGDPR"}])],
                    children=[obj("Icon", [rect([0, 0.5], [0, 0.5], [22, 0], [30, 30]), image("Mystery", [1, 1, 1, 1])]),
                              label("Label", "Privacy", MID, [16, 0], [84, 40], 22, hexc("#ffffff"))])

# The worlds on the home screen: a lock on each one not reached yet.
world_row = obj("Worlds", [rect(TOP, TOP, [0, -220], [220, 60])], children=[
    obj("World%d" % w, [rect(MID, MID, [-76 + 76 * w, 0], [56, 56]), image("Bar", hexc("#10243a", 0.55))], children=[
        label("Number", str(w + 1), MID, [0, 0], [56, 56], 32, hexc("#ffe45c"))] + (
        [obj("Lock", [rect(MID, MID, [16, -16], [34, 34]), image("Mystery", [1, 1, 1, 1])])] if w > 0 else []))
    for w in range(3)])

home = obj("HomePanel", [rect([0, 0], [1, 1])], children=[
    # Top row: settings (its switches unfold below it), the coin total; the boats button under
    # the coins, clear of the settings column.
    obj("CoinBox", [rect(TOP, TOP, [170, ROW1], [170, 56]), image("Bar", [0, 0, 0, 0.35])], children=[
        obj("Icon", [rect([0, 0.5], [0, 0.5], [28, 0], [36, 36]), image("Coin", hexc("#ffd23f"))]),
        label("Coins", "0", MID, [22, 0], [114, 50], 34)]),
    fix_button(button("BoatsButton", "BOATS", TOP, [170, ROW1 - 70], [170, 60], "SkinPanelOpen", hexc("#2f6fd0")),
               "Canvas/HomePanel/BoatsButton"),
    world_row,
    # The title over a soft drop shadow (the shadow is the parent, drawn first), readable over
    # the white peaks behind it.
    dict(label("Title", "DOCK HOP", TOP, [3, -315], [500, 100], 84, hexc("#10243a", 0.45)),
         children=[label("Face", "DOCK HOP", MID, [-3, 5], [500, 100], 84, hexc("#ffffff"))]),
    obj("LevelPill", [rect(TOP, TOP, [0, -395], [240, 60]), image("Bar", hexc("#10243a", 0.55))], children=[
        label("Level", "LEVEL 1", MID, [0, 0], [240, 60], 40, hexc("#ffe45c"))]),
    # Low on the planks, under the booth and the queue's front at every shape.
    obj("HintPill", [rect(BOTTOM, BOTTOM, [0, 250], [400, 48]), image("Bar", hexc("#10243a", 0.55))], children=[
        label("Subtitle", "Ship at the dock? Hold!", MID, [0, 0], [380, 48], 26, hexc("#eaf7ff"))]),
    fix_button(button("StartButton", "PLAY", BOTTOM, [0, 160], [300, 110], "StartGame", hexc("#39b54a")),
               "Canvas/HomePanel/StartButton"),
    fix_button(button("ResumeButton", "RESUME", BOTTOM, [0, 160], [300, 110], "ResumeButton", hexc("#2f6fd0")),
               "Canvas/HomePanel/ResumeButton"),
    obj("SettingsButton", [rect(TOP, TOP, [-270 + SAFE_X + 32, ROW1], [64, 64]), image("Button", hexc("#10243a", 0.55), raycast=True),
                           comp("Button", interactable=True, onClick=[
                               {"target": "@Canvas/HomePanel/SettingsButton", "component": "SettingsUI",
                                "method": "ToggleSettings"}]),
                           comp("SettingsUI", settingsHolder="@Canvas/HomePanel/SettingsButton/Holder",
                                vibrationSettingsSprites=["#Sprite_VibrationOff", "#Sprite_VibrationOn"],
                                soundSettingsSprites=["#Sprite_SoundOff", "#Sprite_SoundOn"],
                                vibrationBtnImage="@Canvas/HomePanel/SettingsButton/Holder/Vibration/Icon",
                                soundBtnImage="@Canvas/HomePanel/SettingsButton/Holder/Sound/Icon")],
        children=[
            obj("Icon", [rect([0.18, 0.18], [0.82, 0.82]), image("Gear", [1, 1, 1, 1])]),
            # Folded: its height scaled to 0 about its top edge.
            # Two switches side by side, the Privacy entry under them.
            obj("Holder", [rect([0, 0], [0, 0], [0, -8], [152, 148], pivot=(0, 1)), image("Panel", hexc("#10243a", 0.6))],
                scale=[1, 0, 1], children=[
                    obj(n, [rect([0, 1], [0, 1], [x, -40], [64, 64]), image("Button", hexc("#2f6fd0", 0.85), raycast=True),
                            comp("Button", interactable=True, onClick=[
                                {"target": "@Canvas/HomePanel/SettingsButton", "component": "SettingsUI",
                                 "method": m}])],
                        # The switch's picture: bright on, grey and struck through off.
                        children=[obj("Icon", [rect([0.12, 0.12], [0.88, 0.88]), image(pic, [1, 1, 1, 1])])])
                    for n, x, m, pic, glyph in [("Sound", 40, "ToggleSound", "SoundOn", "\u266a"),
                                                ("Vibration", 112, "ToggleVibration", "VibrationOn", "\u2248")]] +
                    [privacy_entry]),
        ]),
])

# The HUD. Top row: home, level, the level's coins; second row: the stored total, the passenger
# bar, the keys; then the fever meter, its banner and the praise words.
hud = obj("HudPanel", [rect([0, 0], [1, 1])], active=False, children=[
    icon_button("HomeButton", "\u2302", TOP, [-270 + SAFE_X + 30, ROW1], [60, 60], "HomeButton", hexc("#10243a", 0.55),
                "Canvas/HudPanel/HomeButton", picture="Home"),
    obj("LevelBox", [rect(TOP, TOP, [0, ROW1], [200, 60])], children=[label("Level", "LEVEL 1", MID, [0, 0], [200, 60], 38)]),
    # The two coin counters look apart: this level's earnings in a gold pill under its caption,
    # the whole balance in a dark box with a coin stack.
    obj("CoinBox", [rect(TOP, TOP, [270 - SAFE_X - 75, ROW1], [150, 62]), image("Bar", hexc("#8a5a00", 0.55))], children=[
        label("Caption", "THIS LEVEL", MID, [0, 19], [130, 20], 16, hexc("#ffe9a8")),
        label("LevelCoins", "0 <sprite=0>", MID, [0, -10], [140, 36], 30, hexc("#ffe45c"))]),
    obj("Score", [rect(TOP, TOP, [-270 + SAFE_X + 75, ROW1 - 66], [150, 56]), image("Bar", [0, 0, 0, 0.4])], children=[
        obj("Icon", [rect([0, 0.5], [0, 0.5], [26, 0], [38, 38]), image("CoinStack", [1, 1, 1, 1])]),
        label("Caption", "TOTAL", MID, [22, 16], [96, 18], 16, hexc("#cfe6f5")),
        # Right of the icon (which ends 45 in): a long total shrinks to fit rather than run into it.
        label("Total", "0", MID, [22, -10], [96, 30], 28)]),
    obj("ProgressBack", [rect(TOP, TOP, [0, ROW1 - 66], [180, 34]), image("Bar", [0, 0, 0, 0.35])], children=[
        obj("ProgressFill", [rect([0, 0], [1, 1]), image("Bar", hexc("#39d06b"), fillMethod=1, fillAmount=0)]),
        label("Passengers", "0/10", MID, [0, 0], [180, 34], 26),
    ]),
    obj("KeyIcons", [rect(TOP, TOP, [270 - SAFE_X - 70, ROW1 - 66], [140, 44])], children=[key_slot(i) for i in range(3)]),
    # The fever meter and banner wait off screen to the right (x = FEVER_OFF) and slide in to 0.
    obj("FeverMeter", [rect(TOP, TOP, [FEVER_OFF, ROW1 - 130], [220, 56]), image("Bar", [0, 0, 0, 0.4])], children=[
        obj("Fill", [rect([0, 0], [1, 1]), image("Bar", hexc("#ff7a1a"), fillMethod=1, fillAmount=0)]),
        label("Step", "X1", MID, [0, 0], [220, 56], 38),
    ]),
    obj("FeverBanner", [rect(TOP, TOP, [FEVER_OFF, ROW1 - 200], [320, 70]), image("Bar", hexc("#ff3d6e"))], children=[
        label("Text", "FEVER!", MID, [0, 0], [320, 70], 46),
    ]),
    # The praise words, under the fever rows and above the masts of the ship being boarded.
] + [dict(outlined("Praise%d" % i, word, TOP, [0, ROW1 - 266], [400, 56], 46, hexc(colour)), active=False)
     for i, (word, colour) in enumerate([("GOOD!", "#ffe45c"), ("GREAT!", "#ffb13d"), ("PERFECT!", "#ff6a3d")])])

# The win screen: what was won hangs from the top, the buttons stand on the bottom.
route_lock = obj("Lock", [rect([1, 0.5], [1, 0.5], [22, 0], [36, 36]), image("Mystery", [1, 1, 1, 1])])
win = obj("WinPanel", [rect([0, 0], [1, 1]), image("Shade", [0, 0, 0, 0.35])], active=False, children=[
    outlined("Title", "LEVEL COMPLETE!", TOP, [0, -165], [500, 70], 50, hexc("#ffe45c")),
    # Three stars pop in one after another, the middle one raised and larger.
    obj("Stars", [rect(TOP, TOP, [0, -272], [360, 140])], children=[
        obj("Star%d" % i, [rect(MID, MID, [x, y], [w, w]), image("Star", hexc("#ffd23f"))])
        for i, (x, y, w) in enumerate([(-115, -14, 100), (0, 6, 130), (115, -14, 100)])]),
    label("Coins", "+0 <sprite=0>", TOP, [0, -372], [320, 60], 50, hexc("#ffffff")),
    obj("Keys", [rect(TOP, TOP, [0, -428], [150, 44])], children=[key_slot(i) for i in range(3)]),
    # The balance the level's coins fly into.
    obj("Balance", [rect(TOP, TOP, [0, -486], [220, 56]), image("Bar", [0, 0, 0, 0.4])], children=[
        obj("Icon", [rect([0, 0.5], [0, 0.5], [30, 0], [40, 40]), image("CoinStack", [1, 1, 1, 1])]),
        label("Caption", "TOTAL", MID, [24, 16], [150, 18], 16, hexc("#cfe6f5")),
        label("Coins", "0", MID, [24, -10], [150, 30], 30)]),
    # Progress through this world: 18 wins open the way to the next; the bar says so.
    obj("WorldProgress", [rect(TOP, TOP, [0, -548], [320, 34]), image("Bar", [0, 0, 0, 0.45])], children=[
        obj("Fill", [rect([0, 0], [1, 1]), image("Bar", hexc("#5bc0ff"), fillMethod=1, fillAmount=0)]),
        label("Label", "WORLD 1: 0/18 WINS", MID, [0, 0], [300, 34], 20, hexc("#ffffff"))]),
    obj("ContinueGroup", [rect([0, 0], [1, 1])], children=[
        fix_button(button("ContinueButton", "NEXT", BOTTOM, [0, 210], [300, 110], "GoToNextLevel", hexc("#39b54a")),
                   "Canvas/WinPanel/ContinueGroup/ContinueButton"),
    ]),
    # Travel: the route and the price above the button; the boat sails down a lane of its own at
    # the right (y -20 to -220 about the lane's centre), clear of both.
    obj("TravelGroup", [rect([0, 0], [1, 1])], active=False, children=[
        dict(label("Route1", "WORLD 1 \u2192 WORLD 2", BOTTOM, [-20, 350], [300, 44], 30, hexc("#ffffff")),
             children=[route_lock]),
        dict(label("Route2", "WORLD 2 \u2192 WORLD 3", BOTTOM, [-20, 350], [300, 44], 30, hexc("#ffffff")),
             children=[route_lock]),
        label("Cost", "$0 <sprite=0>", BOTTOM, [0, 298], [300, 44], 32, hexc("#ffe45c")),
        obj("Lane", [rect(BOTTOM, BOTTOM, [205, 400], [70, 10])], children=[
            obj("Boat", [rect(MID, MID, [0, -20], [70, 50]), image("Boat", hexc("#ffffff"))])]),
        fix_button(button("TravelButton", "TRAVEL", BOTTOM, [0, 210], [300, 110], "Travel", hexc("#2f6fd0")),
                   "Canvas/WinPanel/TravelGroup/TravelButton"),
    ]),
])


def consent_box(name, caption, y):
    # A row that ticks as a whole: the box at its left, its check mark shown while it is on.
    path = "Canvas/ConsentPanel/Card/" + name
    return obj(name, [rect(TOP, TOP, [0, y], [460, 72]), image("Panel", hexc("#eef4fa"), raycast=True),
                      comp("Toggle", interactable=True, isOn=False, graphic="@%s/Box/Check" % path)], children=[
        obj("Box", [rect([0, 0.5], [0, 0.5], [34, 0], [44, 44]), image("Panel", hexc("#2f6fd0"))], children=[
            obj("Check", [rect([0.12, 0.12], [0.88, 0.88]), comp("Image", sprite="#Sprite_Check", color=[1, 1, 1, 1],
                                                                  raycastTarget=False, enabled=False)])]),
        obj("Label", [rect([0, 0], [1, 1], [34, 0], [-88, 0]), text(caption, 26, hexc("#2d3e50"), align=3, bold=False)]),
    ])


consent = obj("ConsentPanel", [rect([0, 0], [1, 1]), image("Shade", [0, 0, 0, 0.6], raycast=True)], active=False, children=[
    obj("Card", [rect(MID, MID, [0, 0], [500, 640]), image("Panel", [1, 1, 1, 1], raycast=True)], children=[
        label("Title", "Welcome aboard!", TOP, [0, -52], [460, 60], 42, hexc("#2f6fd0")),
        obj("Text", [rect(TOP, TOP, [0, -145], [460, 110]),
                     text("Your progress and play events\nstay on this device.\nPlease read and accept:", 28,
                          hexc("#2d3e50"), bold=False)]),
        consent_box("Box1", "I have read the privacy policy", -250),
        consent_box("Box2", "I agree that my play is logged", -334),
        obj("PrivacyLink", [rect(TOP, TOP, [0, -414], [280, 60]),
                            comp("Button", interactable=True, onClick=[
                                {"target": "@UI", "component": "UIController", "method": "OpenPrivacyPolicy"}])],
            children=[obj("Label", [rect([0, 0], [1, 1]), comp("Text", text="Privacy policy", fontSize=28,
                                                               color=hexc("#2f6fd0"), alignment=4, bold=True,
                                                               raycastTarget=True)])]),
        fix_button(button("AcceptButton", "ACCEPT", TOP, [0, -530], [300, 96], "AcceptGdpr", hexc("#39b54a")),
                   "Canvas/ConsentPanel/Card/AcceptButton"),
    ]),
])
def priced_button(name, caption, anchor, pos, size, method, color, path, font=36):
    # The face is the button's own picture, so that the caption over it shows; the caption is
    # its first child and the coin picture its second (dimmed together), then the price.
    return obj(name, [rect(anchor, anchor, pos, size), image("Button", color, raycast=True),
                      comp("Button", interactable=True, targetGraphic="@" + path,
                           onClick=[{"target": "@UI", "component": "UIController", "method": method}])],
               children=[label("Label", caption, MID, [0, 18], [size[0], 44], font),
                         obj("Coin", [rect(MID, MID, [48, -24], [30, 30]), image("Coin", hexc("#ffd23f"))]),
                         label("Price", "0", MID, [-42, -24], [140, 38], 30, hexc("#fff4c2"), align=5)])


lose = obj("LosePanel", [rect([0, 0], [1, 1]), image("Shade", [0, 0, 0, 0.45])], active=False, children=[
    label("Title", "SPLASH!", MID, [0, 180], [520, 90], 70, hexc("#ffffff")),
    label("Sub", "a passenger fell into the water", MID, [0, 110], [480, 50], 28, hexc("#eaf7ff")),
    priced_button("ContinueButton", "CONTINUE", BOTTOM, [0, 330], [300, 110], "ContinuGame", hexc("#2f6fd0"),
                  "Canvas/LosePanel/ContinueButton"),
    # The offer's countdown: full when the screen comes up, empty when the offer ends.
    obj("ContinueFill", [rect(BOTTOM, BOTTOM, [0, 262], [300, 14]), image("Bar", hexc("#ffd23f"), fillMethod=1, fillAmount=0)]),
    fix_button(button("SkipButton", "TRY AGAIN", BOTTOM, [0, 170], [300, 100], "RestartScene", hexc("#e8a33c")),
               "Canvas/LosePanel/SkipButton"),
])
boats = obj("SkinsPanel", [rect([0, 0], [1, 1]), image("Shade", hexc("#10243a", 0.88), raycast=True),
                           comp("SkinsPanel", gameSkins=["#Skin_" + b[0] for b in BOAT_SKINS],
                                collectableParent="@Canvas/SkinsPanel/Grid", skinItemTemplate="#SkinItem",
                                unlockRandom="@Canvas/SkinsPanel/RandomButton", randomPrices=RANDOM_BOAT_PRICES,
                                waitRandomAnimation=0.1, itemSpacing=[170, 200])], active=False, children=[
    label("Title", "BOATS", TOP, [0, -120], [300, 80], 60, hexc("#ffffff")),
    obj("Close", [rect(TOP, TOP, [270 - SAFE_X - 35, -120], [70, 70]), image("Button", [1, 1, 1, 0.9], raycast=True),
                  comp("Button", interactable=True, targetGraphic="@Canvas/SkinsPanel/Close",
                       onClick=[{"target": "@Canvas/SkinsPanel", "component": "SkinsPanel", "method": "ClosePanel"}])],
        children=[label("X", "\u2715", MID, [0, 0], [70, 70], 36, hexc("#2d3e50"))]),
    obj("Grid", [rect(TOP, TOP, [0, -190], [10, 10])]),
    obj("RandomButton", [rect(BOTTOM, BOTTOM, [0, 170], [320, 110]), image("Button", hexc("#e8a33c"), raycast=True),
                         comp("Button", interactable=True, targetGraphic="@Canvas/SkinsPanel/RandomButton",
                              onClick=[{"target": "@Canvas/SkinsPanel", "component": "SkinsPanel", "method": "UnlockRandom"}]),
                         comp("WiggleButtons")],
        children=[label("Label", "RANDOM BOAT", MID, [0, 18], [320, 50], 34),
                  obj("CurrentCoins (1)", [rect(MID, MID, [0, -24], [200, 40]), text("0", 30, hexc("#fff4c2"))])]),
])


chests = obj("HammerPanel", [rect([0, 0], [1, 1]), image("Shade", hexc("#10243a", 0.8), raycast=True)], active=False, children=[
    label("Title", "OPEN 3 CHESTS!", TOP, [0, -138], [500, 70], 46, hexc("#ffe45c")),
    obj("Keys", [rect(TOP, TOP, [0, -205], [150, 44])], children=[key_slot(i) for i in range(3)]),
    # The stored keys, as a number beside their slots.
    label("KeyCount", "0", TOP, [112, -205], [56, 44], 34, hexc("#ffe45c")),
    # What a chest may hold, turning on a reel.
    obj("SlotMachine", [rect(TOP, TOP, [0, -268], [440, 62]), image("Bar", [0, 0, 0, 0.3]),
                        comp("SlotMachine", SlotMachineSpeed=40, slotMachinePrizesHolder="@Canvas/HammerPanel/SlotMachine/Strip",
                             slotMachineItem="#SlotCell", cellSpacing=72,
                             prizeSprites=["#Sprite_" + p for p in ("Coin", "Star", "Coin", "ChestOpen", "Coin", "Star")])],
        children=[obj("Strip", [rect(MID, MID, [0, 0], [10, 10])])]),
    # Where the prize coins fly; its first child, the coin, pulses as each arrives.
    obj("CoinBox", [rect(TOP, TOP, [0, -60], [190, 56]), image("Bar", [0, 0, 0, 0.35])], children=[
        obj("Icon", [rect([0, 0.5], [0, 0.5], [30, 0], [40, 40]), image("Coin", hexc("#ffd23f"))]),
        label("Coins", "0", MID, [22, 0], [132, 50], 34)]),
    obj("Chests", [rect(MID, MID, [0, -45], [450, 430])]),
    fix_button(button("ContinueButton", "NEXT", BOTTOM, [-125, 140], [230, 110], "GoToNextLevel", hexc("#39b54a")),
               "Canvas/HammerPanel/ContinueButton"),
    # Three more keys for coins, once the last is spent.
    priced_button("MoreKeysButton", "+3 KEYS", BOTTOM, [125, 140], [230, 110], "AddKeysForCoins", hexc("#e8a33c"),
                  "Canvas/HammerPanel/MoreKeysButton", font=34),
])

# A newly unlocked character, over everything until closed (or a few seconds have passed).
unlocked = obj("UnlockedPanel", [rect([0, 0], [1, 1]), image("Shade", [0, 0, 0, 0.55], raycast=True)], active=False, children=[
    obj("Card", [rect(MID, MID, [0, 0], [420, 440]), image("Panel", [1, 1, 1, 1], raycast=True)], children=[
        label("Title", "NEW CHARACTER!", TOP, [0, -50], [390, 60], 34, hexc("#2f6fd0")),
        obj("Picture", [rect(MID, MID, [0, 30], [160, 160]), image("Panel", [1, 1, 1, 1], preserveAspect=True)]),
        label("Name", "", MID, [0, -80], [380, 46], 34, hexc("#2d3e50")),
        fix_button(button("CloseButton", "NICE!", BOTTOM, [0, 70], [240, 90], "CloseUnlockedPanel", hexc("#39b54a")),
                   "Canvas/UnlockedPanel/Card/CloseButton"),
    ]),
])


def tab(name, caption, x, method):
    return obj(name, [rect([0.5, 1], [0.5, 1], [x, -42], [190, 64]), image("Button", [1, 1, 1, 1], raycast=True),
                      comp("Button", interactable=True, targetGraphic="@Canvas/StorePanel/Drawer/" + name,
                           onClick=[{"target": "@UI", "component": "UIController", "method": method}])],
               children=[label("Label", caption, MID, [0, 0], [180, 64], 26, hexc("#2d3e50"))])


def store_list(name):
    return obj(name, [rect([0, 0], [1, 1], [0, -45], [0, -90])], active=False, children=[
        obj("Items", [rect([0.5, 1], [0.5, 1], [0, 0], [500, 10], pivot=(0.5, 1))])])


# The store strip hangs under the HUD's rows, away from the thumb that plays at the bottom: its
# tabs on a dark bar that keeps them readable on every world's colours, and the drawer opening
# downwards. While it is open a shade behind it takes any other touch and closes it.
STORE_TOP = -172
store = obj("StorePanel", [rect([0, 0], [1, 1])], children=[
    obj("Backdrop", [rect([0, 0], [1, 1]), image("Shade", [0, 0, 0, 0.35], raycast=True),
                     comp("Button", interactable=True, targetGraphic="@Canvas/StorePanel/Backdrop",
                          onClick=[{"target": "@UI", "component": "UIController", "method": "CloseSkinPanel"}])],
        active=False),
    obj("Drawer", [rect([0, 1], [1, 1], [0, STORE_TOP], [0, 300], pivot=(0.5, 1)),
                   image("Panel", [0.1, 0.16, 0.24, 0.92], raycast=True)],
        children=[
            obj("TabBar", [rect([0, 1], [1, 1], [0, -42], [-24, 80]), image("Bar", hexc("#10243a", 0.7))]),
            tab("CharactersTab", "CHARACTERS", -143, "OpenSkinsPanel"),
            tab("ElementsTab", "ELEMENTS", 57, "OpeneElementsPanel"),
            obj("Toggle", [rect([0.5, 1], [0.5, 1], [206, -42], [72, 64]), image("Button", hexc("#2f6fd0"), raycast=True),
                           comp("Button", interactable=True, targetGraphic="@Canvas/StorePanel/Drawer/Toggle",
                                onClick=[{"target": "@UI", "component": "UIController", "method": "ToggleSkinsSlide"}])],
                # Open, the drawer folds up (its close icon); closed, it pulls down.
                children=[label("Close", "\u25b2", MID, [0, 0], [72, 64], 30, hexc("#ffffff")),
                          label("Open", "\u25bc", MID, [0, 0], [72, 64], 30, hexc("#ffffff"))]),
            store_list("CharacterList"),
            store_list("ElementList"),
        ]),
])
# The tutorial hand: a drawn pointing hand that presses, a ring pulsing from its fingertip, and
# what to do now under it ("HOLD" while a ship is in reach, "RELEASE" as it leaves). Low on the
# planks, where the thumb holds: clear of the ship, the jump, the queue and the booth at every shape.
hand = obj("Hand", [rect(BOTTOM, BOTTOM, [0, 250], [200, 230]),
                    comp("Animator", states=[{"name": "Show", "clip": "#Anim_HandTap"},
                                             {"name": "Fade", "clip": "#Anim_HandFade"},
                                             {"name": "Gone", "clip": "#Anim_HandGone"}],
                         entryState="Show", triggers=["fadeOut", "removeHand"],
                         transitions=[{"to": "Fade", "trigger": "fadeOut"}, {"to": "Gone", "trigger": "removeHand"}])],
           children=[
               obj("Ring", [rect(MID, MID, [-12, 62], [110, 110]), image("TapRing", [1, 1, 1, 0.85])]),
               obj("Picture", [rect(MID, MID, [0, 20], [140, 140]), image("Hand", [1, 1, 1, 1])]),
               obj("Caption", [rect(MID, MID, [0, -82], [190, 56]), image("Bar", hexc("#10243a", 0.75))], children=[
                   label("Text", "HOLD", MID, [0, 0], [180, 56], 36, hexc("#ffe45c"))]),
           ], active=False)

canvas = obj("Canvas", [comp("Canvas", referenceResolution=[540, 960], sortOrder=0)], children=[home, hud, store, win, lose, chests, boats, unlocked, hand, consent])

ui = obj("UI", [comp(
    "UIController",
    MainGamePanel="@Canvas/HomePanel", inGamePnael="@Canvas/HudPanel",
    startGameBtn="@Canvas/HomePanel/StartButton", resumeGameBtn="@Canvas/HomePanel/ResumeButton",
    totalGameCoinsText=["@Canvas/HomePanel/CoinBox/Coins", "@Canvas/HammerPanel/CoinBox/Coins"], ingameCoinsText="@Canvas/HudPanel/CoinBox/LevelCoins",
    ingamePassengersLeftText=["@Canvas/HudPanel/ProgressBack/Passengers"],
    passengerProgressFill=["@Canvas/HudPanel/ProgressBack/ProgressFill"],
    currentLevel=["@Canvas/HudPanel/LevelBox/Level", "@Canvas/HomePanel/LevelPill/Level"], _ingameScore="@Canvas/HudPanel/Score/Total",
    winGamePanel="@Canvas/WinPanel", endGamePanel="@Canvas/LosePanel", _storePanel="@Canvas/StorePanel",
    continueGame="@Canvas/WinPanel/ContinueGroup", travelGame="@Canvas/WinPanel/TravelGroup",
    worldProgressFill="@Canvas/WinPanel/WorldProgress/Fill", travelCost="@Canvas/WinPanel/TravelGroup/Cost",
    _boat="@Canvas/WinPanel/TravelGroup/Lane/Boat", world1to2="@Canvas/WinPanel/TravelGroup/Route1",
    world2to3="@Canvas/WinPanel/TravelGroup/Route2", _travelBtn="@Canvas/WinPanel/TravelGroup/TravelButton",
    _skinsBtn="@Canvas/StorePanel/Drawer/CharactersTab", _elementsBtn="@Canvas/StorePanel/Drawer/ElementsTab",
    _skinsMenu="@Canvas/StorePanel/Drawer", _scrollSkins="@Canvas/StorePanel/Drawer/CharacterList",
    _skrollElements="@Canvas/StorePanel/Drawer/ElementList", _activeColor=hexc("#ffd23f"),
    _skinsCloseBtn="@Canvas/StorePanel/Drawer/Toggle", _storeItemTemplate="#StoreItem_Char",
    _storeCharHolder="@Canvas/StorePanel/Drawer/CharacterList/Items", _storeItemElementTemplate="#StoreItem_Element",
    _storeElementHolder="@Canvas/StorePanel/Drawer/ElementList/Items", storeItemSpacing=104,
    inGameKeyPositions="@CameraRig/Main Camera/HudKeys/KeySlot",
    inGamePanelKeys=["@Canvas/HudPanel/KeyIcons/Key%d" % i for i in range(3)],
    winGameKeys=["@Canvas/WinPanel/Keys/Key%d" % i for i in range(3)],
    keyPanelKeys=["@Canvas/HammerPanel/Keys/Key%d" % i for i in range(3)], skinsPanel="@Canvas/SkinsPanel", hammerPanel="@Canvas/HammerPanel",
    restartButtonHammerPanel="@Canvas/HammerPanel/ContinueButton", piggyBank="#Chest",
    addHammersHammerPanel="@Canvas/HammerPanel/MoreKeysButton", addKeysPriceText="@Canvas/HammerPanel/MoreKeysButton/Price",
    hammerCountText="@Canvas/HammerPanel/KeyCount",
    unlockedPanel="@Canvas/UnlockedPanel", unlockedImage="@Canvas/UnlockedPanel/Card/Picture",
    unlockedName="@Canvas/UnlockedPanel/Card/Name", unlockedSeconds=3.0,
    worldLocks=["@Canvas/HomePanel/Worlds/World%d/Lock" % w for w in (1, 2)],
    travelWorldLocks=["@Canvas/WinPanel/TravelGroup/Route%d/Lock" % w for w in (1, 2)],
    continuePrices=CONTINUE_PRICES, addKeysPrices=ADD_KEYS_PRICES, continueSeconds=5.0,
    continuePriceText="@Canvas/LosePanel/ContinueButton/Price",
    chestHolder="@Canvas/HammerPanel/Chests", coinAnimatedPositionRef="@Canvas/HammerPanel/CoinBox",
    minCoinChance=20, maxCoinChance=121, chestSpacing=[150, 145],
    continuGameAdWatch="@Canvas/LosePanel/ContinueFill", continuGameBtn="@Canvas/LosePanel/ContinueButton",
    restartGameBtnContinue="@Canvas/LosePanel/SkipButton", winCoinsText="@Canvas/WinPanel/Coins",
    gDPRPanel="@Canvas/ConsentPanel", _gdprToggle1="@Canvas/ConsentPanel/Card/Box1",
    _gdprToggle2="@Canvas/ConsentPanel/Card/Box2", _gdprAccept="@Canvas/ConsentPanel/Card/AcceptButton",
    handCaption="@Canvas/Hand/Caption/Text", _storeBackdrop="@Canvas/StorePanel/Backdrop",
    winStars=["@Canvas/WinPanel/Stars/Star%d" % i for i in range(3)], winBalanceText="@Canvas/WinPanel/Balance/Coins",
    winBalanceIcon="@Canvas/WinPanel/Balance", winCoinTemplate="#WinCoin",
    worldProgressText="@Canvas/WinPanel/WorldProgress/Label", coinPopTemplate="#CoinPop",
    coinPopTarget="@Canvas/HudPanel/CoinBox", popRise=120, praiseSeconds=1.2,
    feverText="@Canvas/HudPanel/FeverMeter/Step", feverImageFill="@Canvas/HudPanel/FeverMeter/Fill",
    feverRect="@Canvas/HudPanel/FeverMeter", feverRectOn="@Canvas/HudPanel/FeverBanner",
    rectPoisitionTo=0.0, rectPositionDefault=FEVER_OFF,
    perfectCanvasObjects=["@Canvas/HudPanel/Praise%d" % i for i in range(3)],
    handAnimationObject="@Canvas/Hand", handAnimator="@Canvas/Hand", tutorialCollider="@DockPlay/TutorialZone",
    privacyPolicyUrl="privacy.html")])

catalogue = obj("LevelProgression", [comp(
    "LevelProgression",
    Levels=[{"personsInLevel": p, "levelSpeed": s, "shipRepeatTime_Min": a, "shipRepeatTime_Max": b}
            for p, s, a, b in LEVELS],
    boatsSkins=boat_sets,
    characterSkins=["#Skin_" + c[0] for c in CHARACTERS],
    elementSkins=["#Skin_" + e[0] for e in ELEMENTS],
    **THRESHOLDS)])

objects = [
    obj("GlobalVariables", [comp("GlobalVariables")]),
    obj("SingletonScript", [comp("SingletonScript")]),
    obj("Analytics", [comp("Analytics", logLimitBytes=256 * 1024)]),
    catalogue,
    sounds_root,
    obj("TimeController", [comp("TimeController")]),
    environment,
    paths,
    dock,
] + kill + [
    slow,
    ships,
    fever_gen,
    obj("ObstacleGenerator", [comp("ObstacleGenerator", gameObstacles=[
        {"obstacleTemplates": ["#Obstacle_Log"]}, {"obstacleTemplates": ["#Obstacle_Fish"]}],
        repeatTime_Min=2.5, repeatTime_Max=4.5)], pos=OBSTACLE_SPAWN),
    obj("WorldGenerator", [comp("WorldGenerator", scenes=["#Scene_World%d" % i for i in range(3)],
                                bonusScenes=["#Scene_Bonus"], mat_Skybox="#Mat_Sky",
                                scenesParticles=["@CameraRig/Main Camera/Ambient/" + n for n in AMBIENT_SCENES])]),
    camera_rig,
    celebration,
    # What is spawned often: the coins popped at each boarding, the chests' prize coins and the
    # splashes of passengers in the water.
    obj("ObjectPooler", [comp("ObjectPooler", itemsToPool=[
        {"objectToPool": "#CoinPop", "amountToPool": 8, "shouldExpand": True},
        {"objectToPool": "#Coin_Fly", "amountToPool": 60, "shouldExpand": True},
        {"objectToPool": "#FX_Splash", "amountToPool": 2, "shouldExpand": True}])]),
    ui,
    canvas,
    game_manager,
]

# Store entries: a world-coloured strip, the skin's picture, the coin value it brings, and a
# buy button with the price.
def store_item(name, is_element):
    path = "#" + name
    return obj(name, [rect([0.5, 1], [0.5, 1], [0, 0], [500, 96], pivot=(0.5, 1)),
                      comp("StoreCharItem", _charprice=path + "/Buy/Price", _mainBtn=path + "/Buy",
                           _mainImage=path + "/Picture", _worldColor=path + "/World", coinValue=path + "/Value",
                           _skinName=path + "/Name",
                           isElement=is_element)], children=[
        obj("Back", [rect([0, 0], [1, 1]), image("Panel", [1, 1, 1, 0.92])]),
        obj("World", [rect([0, 0], [0, 1], [9, 0], [18, -12], pivot=(0.5, 0.5)), image("Bar", [1, 1, 1, 1])]),
        obj("Picture", [rect([0, 0.5], [0, 0.5], [70, 0], [72, 72]), image("Panel", [1, 1, 1, 1], preserveAspect=True)],
            scale=[0.72, 0.72, 1]),
        obj("Name", [rect([0.5, 0.5], [0.5, 0.5], [-40, 18], [200, 36]), text("", 28, hexc("#2d3e50"), align=4)]),
        obj("Value", [rect([0.5, 0.5], [0.5, 0.5], [-40, -20], [200, 34]),
                      text("+$0", 26, hexc("#2d7a33"), align=4)]),
        obj("Buy", [rect([1, 0.5], [1, 0.5], [-90, 0], [160, 70]), image("Button", hexc("#39b54a"), raycast=True),
                    comp("Button", interactable=True, targetGraphic=path + "/Buy",
                         onClick=[{"target": path, "component": "StoreCharItem", "method": "PurchaseClick"}]),
                    comp("WiggleButtons")],
            children=[obj("Price", [rect([0, 0], [1, 1]), text("0", 30, [1, 1, 1, 1])])]),
    ])


templates += [store_item("StoreItem_Char", False), store_item("StoreItem_Element", True)]

# One boat of the skins panel: a border that shows its state, its picture, name and state.
templates.append(obj("SkinItem", [rect(TOP, TOP, [0, 0], [150, 180], pivot=(0.5, 1)),
                                  comp("Button", interactable=True, targetGraphic="#SkinItem/Inner",
                                       onClick=[{"target": "#SkinItem", "component": "SkinItem", "method": "PurchaseItem"}]),
                                  comp("SkinItem", skinImage="#SkinItem/Picture", skinName="#SkinItem/Name",
                                       skinLevelOrPrice="#SkinItem/State", skinBorderAnimation="#SkinItem/Border",
                                       activationColors=[hexc("#ffffff"), hexc("#39d06b"), hexc("#ffd23f")])],
    children=[
        obj("Border", [rect([0, 0], [1, 1]), image("Panel", [1, 1, 1, 0.5])]),
        obj("Inner", [rect([0, 0], [1, 1], [0, 0], [-12, -12]), image("Panel", [0.12, 0.2, 0.3, 1], raycast=True)]),
        obj("Picture", [rect([0.5, 1], [0.5, 1], [0, -62], [100, 80]), image("Panel", [1, 1, 1, 1], preserveAspect=True)]),
        obj("Name", [rect([0.5, 0], [0.5, 0], [0, 62], [140, 34]), text("", 24, hexc("#eaf7ff"))]),
        obj("State", [rect([0.5, 0], [0.5, 0], [0, 26], [140, 34]), text("RANDOM", 24, hexc("#ffe45c"))]),
    ]))

# One chest of the chest panel, and a coin of its prize on its way to the counter (drawn at
# scale 100, so its rectangle is a hundredth of its size on screen).
templates += [
    obj("Chest", [rect(MID, MID, [0, 0], [130, 130]), image("Panel", [1, 1, 1, 0.12], raycast=True),
                  comp("Button", interactable=True, targetGraphic="#Chest/Container/Picture",
                       onClick=[{"target": "#Chest", "component": "PiggyBankController", "method": "OpenPiggyBank"}]),
                  comp("PiggyBankController", piggyBankTxt="#Chest/Prize", piggyBankCoinsTxt="#Chest/Prize",
                       chestAnimator="#Chest/Container", chestContainer="#Chest/Container", coinTemplate="#Coin_Fly")],
        children=[
            obj("Container", [rect([0, 0], [1, 1]),
                              comp("Animator", states=[{"name": "Closed", "clip": "#Anim_ChestClosed"},
                                                       {"name": "Open", "clip": "#Anim_ChestOpen"}],
                                   entryState="Closed", triggers=["openChest"],
                                   transitions=[{"from": ["Closed"], "to": "Open", "trigger": "openChest"}]),
                              comp("EndedChestAnimation")],
                children=[
                    obj("Glow", [rect([-0.1, -0.1], [1.1, 1.1]), image("Star", hexc("#fff3a0", 0.8))], active=False),
                    obj("Picture", [rect([0.08, 0.08], [0.92, 0.92]), image("Chest", [1, 1, 1, 1])]),
                    obj("PictureOpen", [rect([0.08, 0.08], [0.92, 0.92]), image("ChestOpen", [1, 1, 1, 1])],
                        active=False),
                ]),
            obj("Prize", [rect([0, 0], [1, 1]), text("", 34, hexc("#ffe45c"))], active=False),
        ]),
    obj("Coin_Fly", [rect(MID, MID, [0, 0], [0.42, 0.42]), image("Coin", hexc("#ffd23f"))], tag="PrizeCoin"),
    # One cell of the chest panel's prize reel; the reel sets its picture.
    obj("SlotCell", [rect(MID, MID, [0, 0], [50, 50]), image("Coin", hexc("#ffd23f"), preserveAspect=True)]),
    # A coin of the win screen on its way into the balance.
    obj("WinCoin", [rect(MID, MID, [0, 0], [40, 40]), image("Coin", hexc("#ffd23f"))]),
    # What a boarding earned, popped over the ship on its way to the level's counter.
    obj("CoinPop", [rect(MID, MID, [0, 0], [130, 50]), image("Bar", hexc("#10243a", 0.5))], children=[
        label("Text", "+1 <sprite=0>", MID, [0, 0], [124, 50], 34, hexc("#ffe45c"))], tag="CoinPop"),
]

# One scene per world, each with its own colours, and the bonus levels' golden bay.
templates += [
    world_scene("Scene_World0", "#2aa7c9", "#e8d39a", "#6cbf4a", "#4aa3df", "#d9f3ff", "#bfe6f5", "#8a8f94", world=0,
                extra=worlds.dressing(0, "Scene_World0")),
    world_scene("Scene_World1", "#3b8fd6", "#f1f4f7", "#cfe3ea", "#6d8fc9", "#eef6ff", "#dde8f2", "#a9b4bd", world=1,
                extra=worlds.dressing(1, "Scene_World1")),
    world_scene("Scene_World2", "#1f6f8b", "#d9a066", "#b86b3a", "#ff8c5a", "#ffe2b8", "#f6c99c", "#7a5230", world=2,
                extra=worlds.dressing(2, "Scene_World2")),
    world_scene("Scene_Bonus", "#31c2c0", "#ffe08a", "#8fd14f", "#ffbf3f", "#fff3c4", "#ffe7a8", "#c9a227",
                extra=worlds.dressing(3, "Scene_Bonus")),
]

scene = {"templates": templates, "objects": objects}
here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "scenes", "MainGame.json")
os.makedirs(os.path.dirname(out), exist_ok=True)
with open(out, "w") as f:
    json.dump(scene, f, indent=1)
    f.write("\n")
print("wrote", os.path.normpath(out), "with", len(templates), "templates and", len(objects), "objects")
