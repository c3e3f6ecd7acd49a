#!/usr/bin/env python3
"""Reads the balance runs (OUT/runs/MS-SEED.jsonl, one JSON line per level played, written by
dockhop-headless --balance-log) and writes OUT/report.json and OUT/index.html.

  balance_report.py OUT --levels N --scene data/scenes/MainGame.json [--check]

With --check it exits 1 when levels 1-10 at 100 ms are won in under 90% of attempts."""
import argparse
import glob
import html
import json
import math
import os
import sys

SKILL_COLOURS = {50: "#2e86de", 100: "#27ae60", 150: "#e67e22"}
WORLD_COLOURS = ["#3e8e41", "#00b4c8", "#5b2c83"]
BOAT_COLOUR = "#b0521f"
LAST_WORLD = 2
# A gentle fall: ten levels' win rate moves at most this much from the ten before (a few seeds
# make each figure coarse), and the last ten are this much below the first: from about 100% to
# 70-90% by levels 91-100.
GENTLE_STEP = 0.1
GENTLE_DROP = (0.1, 0.3)


def load_runs(out):
    runs = {}
    for path in sorted(glob.glob(os.path.join(out, "runs", "*.jsonl"))):
        ms, seed = os.path.basename(path)[:-len(".jsonl")].split("-")
        with open(path) as f:
            lines = [json.loads(l) for l in f if l.strip()]
        runs.setdefault(ms if ms == "perfect" else int(ms), {})[int(seed)] = lines
    return runs


def find_skins(node, out):
    if isinstance(node, dict):
        if node.get("type") == "Skins":
            out.append(node)
        for v in node.values():
            find_skins(v, out)
    elif isinstance(node, list):
        for v in node:
            find_skins(v, out)


def store_items(scene_path):
    """What a player can buy: in each world's store, characters three times (a purchase and two
    upgrades, at one, two and three times the price) and elements once; and in every world the
    boats, each boat sold for coins once and the random boat once per price of its list. The
    value is what the save then holds for the skin (for the random boat: how many boats won)."""
    with open(scene_path) as f:
        scene = json.load(f)
    skins = []
    find_skins(scene, skins)
    items = []
    seen = set()
    boats = []
    for s in skins:
        name, price = s["skinName"], s.get("skinPrice", 0)
        if name in seen:
            continue
        seen.add(name)
        if name.startswith("ship"):
            boats.append(s)
            continue
        if price <= 0:
            continue
        world = s.get("world", 0)
        if s.get("generateRepeat", 0) > 0:
            items.append(dict(item=name, skin=name, value=1, price=price, world=world, kind="element"))
        else:
            for tier in range(3):
                items.append(dict(item=name if tier == 0 else "%s+%d" % (name, tier), skin=name, value=2 + tier,
                                  price=price * (tier + 1), world=world, kind="character"))
    for b in boats:
        if b.get("purchaseType", 0) == 0 and b.get("skinPrice", 0) > 0:
            items.append(dict(item="%s boat" % b.get("displayName", b["skinName"]), skin=b["skinName"], value=1,
                              price=b["skinPrice"], world=None, kind="boat"))
    panel = find_type(scene, "SkinsPanel") or {}
    randoms = [b["skinName"] for b in boats if b.get("purchaseType", 0) == 3]
    for k, price in enumerate(panel.get("randomPrices", [])[:len(randoms)]):
        items.append(dict(item="Random boat %d" % (k + 1), skin=randoms, value=k + 1, price=price, world=None,
                          kind="random"))
    return items


def owned_value(it, owned):
    """What the save holds towards an item: the skin's value, or for the random boat the number
    of random-unlock boats won."""
    if it["kind"] == "random":
        return sum(1 for n in it["skin"] if owned.get(n, 0) >= 1)
    return owned.get(it["skin"], 0)


def find_type(node, type_):
    if isinstance(node, dict):
        if node.get("type") == type_:
            return node
        for v in node.values():
            r = find_type(v, type_)
            if r is not None:
                return r
    elif isinstance(node, list):
        for v in node:
            r = find_type(v, type_)
            if r is not None:
                return r
    return None


def end_prices(scene_path):
    """The lose screen's continue and the chest panel's three more keys, per world, and what a
    chest pays: a bonus level two times in five (once a round), else 20 to 120 coins rounded
    down to tens."""
    with open(scene_path) as f:
        ui = find_type(json.load(f), "UIController") or {}
    lo, hi = ui.get("minCoinChance", 0), ui.get("maxCoinChance", 0)
    prizes = [x // 10 * 10 for x in range(lo, hi)] or [0]
    return dict(continue_prices=ui.get("continuePrices", []), add_keys_prices=ui.get("addKeysPrices", []),
                chest_coins_mean=round(sum(prizes) / len(prizes), 1), chest_bonus_chance=0.4)


def mean(xs):
    xs = list(xs)
    return sum(xs) / len(xs) if xs else None


def analyse_run(lines, items):
    """Per item: the minute it first became affordable (in its world, or in any for a boat; the
    tier or random boat before it owned) and the minute it was bought (the start of the level
    whose line first shows it)."""
    res = {}
    for it in items:
        afford = bought = None
        for i, l in enumerate(lines):
            owned = owned_value(it, l.get("owned", {}))
            if bought is None and owned >= it["value"]:
                bought = (l["end_s"] - l["play_s"]) / 60.0
            if it["kind"] == "character":
                prior = it["value"] - 1 if it["value"] > 2 else 0
            elif it["kind"] == "random":
                prior = it["value"] - 1
            else:
                prior = 0
            here = it["world"] is None or l["world"] == it["world"]
            if afford is None and here and l.get("coins", 0) >= it["price"] and (prior == 0 or owned >= prior):
                afford = l["end_s"] / 60.0
        if bought is not None and (afford is None or afford > bought):
            afford = bought
        res[it["item"]] = (afford, bought)
    return res


def coins_at_levels(lines, marks=(100, 200, 300)):
    """The balance once level N is won, for each mark reached."""
    out = {}
    for l in lines:
        if l["won"] and l["level"] in marks:
            out[l["level"]] = l["coins"]
    return out


def bought_levels(lines, items):
    """Per item: the level at whose start it was bought (the first line that shows it)."""
    out = {}
    for it in items:
        out[it["item"]] = next((l["level"] for l in lines if owned_value(it, l.get("owned", {})) >= it["value"]), None)
    return out


def world_spans(lines):
    """[world, first minute, last minute, levels won] for each world the run played in."""
    spans = []
    for l in lines:
        if not spans or spans[-1][0] != l["world"]:
            spans.append([l["world"], (l["end_s"] - l["play_s"]) / 60.0, l["end_s"] / 60.0, 0])
        spans[-1][2] = l["end_s"] / 60.0
        spans[-1][3] += 1 if l["won"] else 0
    return spans


def economy(lines, items):
    """For each world reached: the longest stretch of play without something new becoming
    affordable (while something is still left to buy), the share of its items bought before
    travel is offered (18 wins in it), and the minutes played with everything bought."""
    per = analyse_run(lines, items)
    out = []
    boats = [it for it in items if it["world"] is None]
    for world, start, end, wins in world_spans(lines):
        mine = [it for it in items if it["world"] == world]
        # The boats are sold in every world: something new, and something left to buy, in each.
        times = sorted(t for it in mine + boats for t in [per[it["item"]][0]] if t is not None)
        all_bought = [per[it["item"]][1] for it in mine + boats]
        done = max(all_bought) if all_bought and all(t is not None for t in all_bought) else None
        if done is not None and done > end:
            done = None  # something was left to buy while this world was played
        # The 18th win in the world: travel is offered then (the last world offers none, and its
        # stretch of 18 levels is where the wait is judged; it goes on with what is left).
        won = [l for l in lines if l["world"] == world and l["won"]]
        stretch = won[17]["end_s"] / 60.0 if len(won) >= 18 else end
        offer = stretch if world < LAST_WORLD and len(won) >= 18 else None

        def longest(until):
            marks = [start] + [t for t in times if start <= t <= until]
            if done is None or done > until:
                marks.append(until)  # something is still out of reach at the end
            return max((b - a for a, b in zip(marks, marks[1:])), default=0.0)
        gap, gap_all = longest(stretch), longest(end)
        by_offer = sum(1 for it in mine if per[it["item"]][1] is not None and
                       (offer is None or per[it["item"]][1] <= offer + 0.01)) if mine else 0
        boats_here = sum(1 for it in boats if per[it["item"]][1] is not None and start - 0.01 <= per[it["item"]][1] <= end)
        out.append(dict(world=world, start_min=round(start, 2), end_min=round(end, 2), levels_won=wins,
                        longest_wait_min=round(gap, 2), longest_wait_all_min=round(gap_all, 2), items=len(mine),
                        bought_by_travel_offer=by_offer if offer is not None else None,
                        bought=sum(1 for it in mine if per[it["item"]][1] is not None), boats_bought=boats_here,
                        idle_min=round(end - max(done, start), 2) if done is not None else 0.0))
    return out


def continues(seeds, prices, cpm_world):
    """Per world: lost attempts, how many were continued (a lost line whose coins fell: the
    continue is the only spend between a loss and the next attempt), how many losses could pay
    the price, and the price against the coins a minute of play earns in that world."""
    out = []
    for world, price in enumerate(prices):
        lost = cont = afford = 0
        for lines in seeds.values():
            for l in lines:
                if l["world"] != world or l["won"]:
                    continue
                lost += 1
                at_loss = l["coins"] - l["earned"]
                afford += 1 if at_loss >= price else 0
                cont += 1 if l["earned"] < 0 else 0
        cpm = cpm_world.get(world)
        out.append(dict(world=world, price=price, lost=lost, continued=cont, affordable=afford,
                        coins_per_min=None if cpm is None else round(cpm, 1),
                        price_in_min=None if not cpm else round(price / cpm, 2)))
    return out


def world_cpm(seeds):
    earned, minutes = {}, {}
    for lines in seeds.values():
        for i, l in enumerate(lines):
            travelled = i + 1 < len(lines) and lines[i + 1]["world"] != l["world"]
            if l["won"] and not travelled:
                earned[l["world"]] = earned.get(l["world"], 0) + l["earned"]
                minutes[l["world"]] = minutes.get(l["world"], 0) + l["play_s"] / 60.0
    return {w: earned[w] / minutes[w] for w in earned if minutes[w] > 0}


def summarise(runs, items, levels, prices=None):
    prices = prices or dict(continue_prices=[], add_keys_prices=[], chest_coins_mean=0, chest_bonus_chance=0)
    report = {"levels": levels, "skills": {}, "items": items, "prices": prices}
    for seed, lines in runs.get("perfect", {}).items():
        per = analyse_run(lines, items)
        report["perfect"] = dict(
            seed=seed, reached=max((l["level"] for l in lines if l["won"]), default=0),
            minutes=round(lines[-1]["end_s"] / 60.0, 1) if lines else 0, economy=economy(lines, items),
            coins_at_end=lines[-1]["coins"] if lines else 0,
            coins_at_level={str(n): c for n, c in coins_at_levels(lines).items()},
            bought_min={k: (None if b is None else round(b, 1)) for k, (a, b) in per.items()},
            affordable_min={k: (None if a is None else round(a, 1)) for k, (a, b) in per.items()},
            bought_level=bought_levels(lines, items))
    for ms, seeds in sorted((k, v) for k, v in runs.items() if k != "perfect"):
        att, win, play, won_play, earned, won_min = {}, {}, {}, {}, {}, {}
        for lines in seeds.values():
            carried = 0.0  # play of a lost attempt that was continued: the win goes on from it
            for i, l in enumerate(lines):
                lv = l["level"]
                travelled = i + 1 < len(lines) and lines[i + 1]["world"] != l["world"]
                att[lv] = att.get(lv, 0) + 1
                play[lv] = play.get(lv, 0) + l["play_s"] / 60.0
                if not l["won"]:
                    carried = carried + l["play_s"] if l["earned"] < 0 else 0.0
                    continue
                win[lv] = win.get(lv, 0) + 1
                won_play.setdefault(lv, []).append(l["play_s"] + carried)
                carried = 0.0
                if not travelled:  # travel takes the balance between the two lines
                    earned[lv] = earned.get(lv, 0) + l["earned"]
                    won_min[lv] = won_min.get(lv, 0) + l["play_s"] / 60.0
        lv_all = sorted(att)
        per_item = {}
        for it in items:
            a, b = [], []
            for lines in seeds.values():
                fa, fb = analyse_run(lines, [it])[it["item"]]
                if fa is not None:
                    a.append(fa)
                if fb is not None:
                    b.append(fb)
            lv = sorted(x for x in (bought_levels(lines, [it])[it["item"]] for lines in seeds.values()) if x is not None)
            per_item[it["item"]] = dict(affordable_min=round(mean(a), 2) if a else None,
                                        bought_min=round(mean(b), 2) if b else None, runs_bought=len(b),
                                        bought_level=lv[len(lv) // 2] if lv else None)
        cpm_w = world_cpm(seeds)
        # Three more chests in the same round: a bonus level only if the first three gave none.
        b = prices["chest_bonus_chance"]
        none_yet = (1 - b) ** 3
        coin_chests = (1 - none_yet) * 3 + none_yet * sum(1 - b * (1 - b) ** k for k in range(3))
        chest = coin_chests * prices["chest_coins_mean"]
        report["skills"][str(ms)] = dict(
            seeds=sorted(seeds),
            continues=continues(seeds, prices["continue_prices"], cpm_w),
            # The bot never presses +3 KEYS: three chests pay back less than the price in coins.
            more_keys=[dict(world=w, price=p, bought=0, chest_coins=round(chest), bonus_chance=round(none_yet * (1 - (1 - b) ** 3), 2),
                            coins_per_min=None if cpm_w.get(w) is None else round(cpm_w[w], 1),
                            price_in_min=None if not cpm_w.get(w) else round(p / cpm_w[w], 2))
                       for w, p in enumerate(prices["add_keys_prices"])],
            attempts={str(l): att[l] for l in lv_all},
            win_rate={str(l): round(win.get(l, 0) / att[l], 3) for l in lv_all},
            play_min_per_level={str(l): round(play[l] / len(seeds), 3) for l in lv_all},
            # A won level's play, with the lost attempt it continued from.
            win_play_s={str(l): round(mean(won_play[l]), 1) for l in lv_all if l in won_play},
            coins_per_min={str(l): round(earned[l] / won_min[l], 1) for l in lv_all if won_min.get(l)},
            items=per_item,
            worlds={str(s): [dict(world=w, start_min=round(a, 2), end_min=round(b, 2), levels_won=n)
                             for w, a, b, n in world_spans(lines)] for s, lines in seeds.items()},
            economy={str(s): economy(lines, items) for s, lines in seeds.items()},
            reached={str(s): max((l["level"] for l in lines if l["won"]), default=0) for s, lines in seeds.items()},
            minutes={str(s): round(lines[-1]["end_s"] / 60.0, 1) if lines else 0 for s, lines in seeds.items()})
    return report


def rate(sk, lo, hi):
    a = sum(v for k, v in sk["attempts"].items() if lo <= int(k) <= hi)
    w = sum(round(sk["win_rate"][k] * v) for k, v in sk["attempts"].items() if lo <= int(k) <= hi)
    return (w / a if a else None), a


def wilson_se(r, n):
    """The standard error of a rate of n attempts, kept off 0 at 0% and 100%."""
    p = (r * n + 1) / (n + 2)
    return math.sqrt(p * (1 - p) / n) if n else 1.0


def gentle_fall(decades):
    """met when the rates per ten levels keep the steps and the drop; MISSED when they break
    them by more than two standard errors (95%); unsure when they break them by less: the
    attempts are too few to tell. Also the half-width of a ten levels' 95% interval."""
    se = [wilson_se(r, n) for r, n in decades]
    margin = max(1.96 * x for x in se)
    rates = [r for r, _ in decades]
    steps = [(b - a, math.hypot(sa, sb)) for (a, b), (sa, sb) in zip(zip(rates, rates[1:]), zip(se, se[1:]))]
    drop, drop_se = rates[0] - rates[-1], math.hypot(se[0], se[-1])
    eps = 1e-9
    ok = all(abs(d) <= GENTLE_STEP + eps for d, _ in steps) and GENTLE_DROP[0] - eps <= drop <= GENTLE_DROP[1] + eps
    if ok:
        return "met", margin
    clear = any(abs(d) - 1.96 * e > GENTLE_STEP for d, e in steps) or \
        drop + 1.96 * drop_se < GENTLE_DROP[0] or drop - 1.96 * drop_se > GENTLE_DROP[1]
    return ("MISSED" if clear else "unsure"), margin


def targets(report):
    res = []
    sk = report["skills"]

    def add(name, ok, detail):
        res.append(dict(target=name, ok=bool(ok), status="met" if ok else "MISSED", detail=detail))

    if "100" in sk:
        r, a = rate(sk["100"], 1, 10)
        add("100 ms: levels 1-10 won in at least 90% of attempts", r is not None and r >= 0.9,
            "%s of %d attempts" % ("-" if r is None else "%.0f%%" % (100 * r), a))
        top = min(100, report["levels"])
        worst = None
        for lo in range(1, top + 1, 10):
            r, a = rate(sk["100"], lo, min(lo + 9, top))
            if r is not None and (worst is None or r < worst[0]):
                worst = (r, lo)
        add("100 ms: at least 50%% of attempts won in every ten levels through level %d" % top,
            worst is not None and worst[0] >= 0.5,
            "lowest %.0f%% (levels %d-%d)" % (100 * worst[0], worst[1], worst[1] + 9) if worst else "-")
        decades = [rate(sk["100"], lo, min(lo + 9, top)) for lo in range(1, top + 1, 10)]
        decades = [(r, a) for r, a in decades if r is not None]
        if len(decades) >= 2:
            name = ("100 ms: the win rate falls gently through level %d: each ten levels within %d points of the last, "
                    "the last ten %d to %d points below the first" % (top, 100 * GENTLE_STEP, 100 * GENTLE_DROP[0],
                                                                   100 * GENTLE_DROP[1]))
            status, margin = gentle_fall(decades)
            detail = "per ten levels %s (attempts %s); a ten levels' rate is known to about \u00b1%d points" % (
                " ".join("%.0f" % (100 * r) for r, _ in decades), " ".join(str(a) for _, a in decades), round(100 * margin))
            if status == "unsure":
                detail += ": too few attempts to tell, run more seeds (scripts/balance %d 20)" % report["levels"]
            res.append(dict(target=name, ok=status == "met", status=status, detail=detail))
        lens = {int(k): v for k, v in sk["100"]["win_play_s"].items() if int(k) <= 100}
        if lens:
            lo_l, hi_l = min(lens, key=lens.get), max(lens, key=lens.get)
            add("100 ms: every level through 100 lasts 15 s to 2 min of play", lens[lo_l] >= 15 and lens[hi_l] <= 120,
                "shortest level %d (%.0f s), longest level %d (%.0f s)" % (lo_l, lens[lo_l], hi_l, lens[hi_l]))
        gaps = [(e["longest_wait_min"], e["world"], s) for s, ws in sk["100"]["economy"].items() for e in ws]
        if gaps:
            g = max(gaps)
            add("100 ms: something new affordable at least every 5 minutes in every world's 18 levels", g[0] <= 5.0,
                "longest wait %.1f min (world %d, seed %s)" % g)
        share = [(e["bought_by_travel_offer"] / e["items"], e["world"], s) for s, ws in sk["100"]["economy"].items()
                 for e in ws if e["bought_by_travel_offer"] is not None and e["items"]]
        if share:
            m = min(share)
            add("100 ms: most of a world's items bought before travel is offered", m[0] > 0.5,
                "lowest share %.0f%% (world %d, seed %s)" % (100 * m[0], m[1], m[2]))
        idle = [(e["idle_min"], e["world"], s) for s, ws in sk["100"]["economy"].items() for e in ws]
        if idle:
            m = max(idle)
            add("100 ms: no stretch of play with everything bought", m[0] <= 0.5,
                "longest %.1f min (world %d, seed %s)" % m)
    if "perfect" in report:
        p = report["perfect"]
        idle = max(((e["idle_min"], e["world"]) for e in p["economy"]), default=(0.0, 0))
        add("perfect bot (earns most): something left to buy in every world through level %d" % p["reached"],
            idle[0] <= 0.5, "longest stretch with everything bought %.1f min (world %d); unspent at %s"
            % (idle[0], idle[1], ", ".join("level %s %d" % kv for kv in sorted(p["coins_at_level"].items(), key=lambda x: int(x[0])))
               or "the end %d" % p["coins_at_end"]))
    if "150" in sk:
        r, a = rate(sk["150"], 1, 5)
        add("150 ms: levels 1-5 won in at least 70% of attempts", r is not None and r >= 0.7,
            "%s of %d attempts" % ("-" if r is None else "%.0f%%" % (100 * r), a))
    return res


# ---------------------------------------------------------------- plots (inline SVG)

W, H, PAD_L, PAD_B, PAD_T, PAD_R = 640, 280, 56, 40, 28, 16


def axes(title, xmax, ymax, xlabel, ylabel, yfmt="%.3g"):
    iw, ih = W - PAD_L - PAD_R, H - PAD_T - PAD_B
    s = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (W, H, W, H),
         '<text x="%d" y="18" font-size="14" font-weight="bold">%s</text>' % (PAD_L, html.escape(title))]
    for i in range(5):
        y = PAD_T + ih - ih * i / 4
        s.append('<line x1="%d" y1="%.1f" x2="%d" y2="%.1f" stroke="#ddd"/>' % (PAD_L, y, W - PAD_R, y))
        s.append('<text x="%d" y="%.1f" font-size="11" text-anchor="end">%s</text>' % (PAD_L - 4, y + 4, yfmt % (ymax * i / 4)))
    for i in range(6):
        x = PAD_L + iw * i / 5
        s.append('<text x="%.1f" y="%d" font-size="11" text-anchor="middle">%g</text>' % (x, H - PAD_B + 14, round(xmax * i / 5, 1)))
    s.append('<text x="%d" y="%d" font-size="11" text-anchor="middle">%s</text>' % (PAD_L + iw / 2, H - 6, html.escape(xlabel)))
    s.append('<text x="12" y="%d" font-size="11" transform="rotate(-90 12 %d)" text-anchor="middle">%s</text>'
             % (PAD_T + ih / 2, PAD_T + ih / 2, html.escape(ylabel)))
    sx = lambda x: PAD_L + iw * (x / xmax if xmax else 0)
    sy = lambda y: PAD_T + ih - ih * (min(y, ymax) / ymax if ymax else 0)
    return s, sx, sy


def line_chart(title, series, xlabel, ylabel, ymax=None, yfmt="%.3g", marks=()):
    xs = [x for _, pts, _ in series for x, _ in pts]
    ys = [y for _, pts, _ in series for _, y in pts]
    xmax = max(xs, default=1) or 1
    ymax = ymax or (max(ys, default=1) * 1.1 or 1)
    s, sx, sy = axes(title, xmax, ymax, xlabel, ylabel, yfmt)
    for y, label in marks:
        s.append('<line x1="%d" y1="%.1f" x2="%d" y2="%.1f" stroke="#c0392b" stroke-dasharray="4 3"/>' % (PAD_L, sy(y), W - PAD_R, sy(y)))
        s.append('<text x="%d" y="%.1f" font-size="10" fill="#c0392b" text-anchor="end">%s</text>' % (W - PAD_R, sy(y) - 3, label))
    for k, (name, pts, colour) in enumerate(series):
        if pts:
            s.append('<polyline fill="none" stroke="%s" stroke-width="1.6" points="%s"/>' %
                     (colour, " ".join("%.1f,%.1f" % (sx(x), sy(y)) for x, y in pts)))
        s.append('<text x="%d" y="%d" font-size="11" fill="%s">%s</text>' % (W - PAD_R - 150 + 0 * k, PAD_T + 12 + 13 * k, colour, html.escape(name)))
    s.append("</svg>")
    return "\n".join(s)


def smooth(pts, n=5):
    """A running mean over n levels: a few seeds make each level's rate coarse."""
    out = []
    for i in range(len(pts)):
        window = pts[max(0, i - n // 2):i + n // 2 + 1]
        out.append((pts[i][0], sum(y for _, y in window) / len(window)))
    return out


def items_chart(report, ms):
    sk = report["skills"][ms]
    rows = [it for it in report["items"]]
    times = [v for it in rows for v in sk["items"][it["item"]].values() if isinstance(v, float)]
    xmax = max(times, default=1) * 1.05 or 1
    h = PAD_T + 16 * len(rows) + PAD_B
    iw = W - 150 - PAD_R
    sx = lambda x: 150 + iw * x / xmax
    s = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (W, h, W, h),
         '<text x="10" y="18" font-size="14" font-weight="bold">Items at %s ms: affordable (ring), bought (dot), minute of play</text>' % ms]
    for i in range(6):
        x = sx(xmax * i / 5)
        s.append('<line x1="%.1f" y1="%d" x2="%.1f" y2="%d" stroke="#ddd"/>' % (x, PAD_T, x, h - PAD_B))
        s.append('<text x="%.1f" y="%d" font-size="11" text-anchor="middle">%g</text>' % (x, h - PAD_B + 14, round(xmax * i / 5, 1)))
    for k, it in enumerate(rows):
        y = PAD_T + 16 * k + 10
        v = sk["items"][it["item"]]
        colour = BOAT_COLOUR if it["world"] is None else WORLD_COLOURS[it["world"] % 3]
        s.append('<text x="146" y="%d" font-size="11" text-anchor="end" fill="%s">%s %d</text>' % (y + 4, colour, html.escape(it["item"]), it["price"]))
        if v["affordable_min"] is not None:
            s.append('<circle cx="%.1f" cy="%d" r="5" fill="none" stroke="%s"/>' % (sx(v["affordable_min"]), y, colour))
        if v["bought_min"] is not None:
            s.append('<circle cx="%.1f" cy="%d" r="3" fill="%s"/>' % (sx(v["bought_min"]), y, colour))
    s.append("</svg>")
    return "\n".join(s)


def worlds_chart(report):
    rows = []
    for ms, sk in report["skills"].items():
        for seed, spans in sk["worlds"].items():
            rows.append(("%s ms, seed %s" % (ms, seed), spans))
    h = PAD_T + 20 * len(rows) + PAD_B
    most = max((sum(sp["levels_won"] for sp in spans) for _, spans in rows), default=1) or 1
    iw = W - 130 - PAD_R
    s = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (W, h, W, h),
         '<text x="10" y="18" font-size="14" font-weight="bold">Levels won in each world (green, blue, purple)</text>']
    for k, (name, spans) in enumerate(rows):
        y = PAD_T + 20 * k
        s.append('<text x="126" y="%d" font-size="11" text-anchor="end">%s</text>' % (y + 12, name))
        x = 130
        for sp in spans:
            w = iw * sp["levels_won"] / most
            s.append('<rect x="%.1f" y="%d" width="%.1f" height="15" fill="%s"/>' % (x, y, w, WORLD_COLOURS[sp["world"] % 3]))
            if w > 18:
                s.append('<text x="%.1f" y="%d" font-size="10" fill="#fff">%d</text>' % (x + 3, y + 12, sp["levels_won"]))
            x += w
    s.append("</svg>")
    return "\n".join(s)


def page(report, checks):
    sk = report["skills"]
    col = lambda ms: SKILL_COLOURS.get(int(ms), "#555")
    win = line_chart("Win rate per attempt by level (running mean of 5 levels)",
                     [("%s ms" % ms, smooth([(int(l), r) for l, r in v["win_rate"].items()]), col(ms)) for ms, v in sk.items()],
                     "level", "won / attempts", ymax=1.0, yfmt="%.2f", marks=[(0.9, "90%"), (0.5, "50%")])
    mins = line_chart("Minutes of play per level (all attempts, per seed)",
                      [("%s ms" % ms, [(int(l), m) for l, m in v["play_min_per_level"].items()], col(ms)) for ms, v in sk.items()],
                      "level", "minutes", marks=[(2.0, "2 min"), (0.25, "15 s")])
    cpm = line_chart("Coins per minute of play (won attempts)",
                     [("%s ms" % ms, [(int(l), c) for l, c in v["coins_per_min"].items()], col(ms)) for ms, v in sk.items()],
                     "level", "coins / minute")
    label = {"met": ("ok", "met"), "unsure": ("unsure", "too few attempts"), "MISSED": ("bad", "missed")}
    rows = "".join("<tr><td>%s</td><td class=%s>%s</td><td>%s</td></tr>" % ((html.escape(c["target"]),) + label[c["status"]] +
                                                                          (html.escape(c["detail"]),))
                   for c in checks)
    top = report["levels"]
    decade_head = "".join("<th>%d-%d</th>" % (lo, min(lo + 9, top)) for lo in range(1, top + 1, 10))
    decade_rows = ""
    for ms, v in sk.items():
        cells = []
        for lo in range(1, top + 1, 10):
            r, a = rate(v, lo, min(lo + 9, top))
            cells.append("<td>%s<br><small>%d</small></td>" % ("-" if r is None else "%.0f%%" % (100 * r), a))
        decade_rows += "<tr><td>%s ms</td>%s</tr>" % (ms, "".join(cells))
    boat_items = [it for it in report["items"] if it["world"] is None]
    fmt = lambda x: "-" if x is None else ("%.1f" % x if isinstance(x, float) else str(x))
    boat_rows = ""
    for it in boat_items:
        cells = ["<td>%s</td><td>%d</td>" % (html.escape(it["item"]), it["price"])]
        for ms, v in sk.items():
            b = v["items"][it["item"]]
            cells.append("<td>%d/%d<br><small>level %s, min %s</small></td>" % (
                b["runs_bought"], len(v["seeds"]), fmt(b["bought_level"]), fmt(b["bought_min"])))
        if "perfect" in report:
            p = report["perfect"]
            cells.append("<td>min %s<br><small>level %s, min %s</small></td>" % (
                fmt(p["affordable_min"][it["item"]]), fmt(p["bought_level"][it["item"]]), fmt(p["bought_min"][it["item"]])))
        boat_rows += "<tr>%s</tr>" % "".join(cells)
    boat_head = "<tr><th>boat</th><th>price</th>%s%s</tr>" % (
        "".join("<th>%s ms: runs that bought it</th>" % ms for ms in sk),
        "<th>perfect: affordable, bought</th>" if "perfect" in report else "")
    balances = ""
    if "perfect" in report:
        p = report["perfect"]
        balances = "<p>The perfect bot's unspent balance: %s.</p>" % (", ".join(
            "%d coins at level %s" % (c, n) for n, c in sorted(p["coins_at_level"].items(), key=lambda x: int(x[0]))) or "-")
    runs = "".join("<tr><td>%s ms</td><td>%s</td><td>%s</td><td>%s</td></tr>" % (ms, s, v["reached"][s], v["minutes"][s])
                   for ms, v in sk.items() for s in v["reached"])
    econ = "".join("<tr><td>%s ms, seed %s</td><td>%d</td><td>%.1f-%.1f</td><td>%d</td><td>%d/%d</td><td>%d</td><td>%s</td><td>%.1f</td><td>%.1f</td><td>%.1f</td></tr>" % (
        ms, s, e["world"], e["start_min"], e["end_min"], e["levels_won"], e["bought"], e["items"], e["boats_bought"],
        "-" if e["bought_by_travel_offer"] is None else e["bought_by_travel_offer"], e["longest_wait_min"],
        e["longest_wait_all_min"], e["idle_min"])
        for ms, v in sk.items() for s, ws in v["economy"].items() for e in ws)
    items = "".join(items_chart(report, ms) for ms in sk)
    spend = "".join("<tr><td>%s ms</td><td>%d</td><td>continue</td><td>%d</td><td>%d</td><td>%d</td><td>%d</td><td>-</td><td>%s</td><td>%s</td></tr>" % (
        ms, c["world"], c["price"], c["lost"], c["affordable"], c["continued"], c["coins_per_min"], c["price_in_min"])
        for ms, v in sk.items() for c in v.get("continues", []))
    spend += "".join("<tr><td>%s ms</td><td>%d</td><td>+3 keys</td><td>%d</td><td>-</td><td>-</td><td>%d</td><td>%s</td><td>%s</td></tr>" % (
        ms, k["world"], k["price"], k["bought"], k["coins_per_min"], k["price_in_min"])
        for ms, v in sk.items() for k in v.get("more_keys", []))
    pr = report.get("prices", {})
    if "perfect" in report:
        p = report["perfect"]
        runs += "<tr><td>perfect, shopping</td><td>%s</td><td>%s</td><td>%s</td></tr>" % (p["seed"], p["reached"], p["minutes"])
        econ += "".join("<tr><td>perfect</td><td>%d</td><td>%.1f-%.1f</td><td>%d</td><td>%d/%d</td><td>%d</td><td>%s</td><td>%.1f</td><td>%.1f</td><td>%.1f</td></tr>" % (
            e["world"], e["start_min"], e["end_min"], e["levels_won"], e["bought"], e["items"], e["boats_bought"],
            "-" if e["bought_by_travel_offer"] is None else e["bought_by_travel_offer"], e["longest_wait_min"],
            e["longest_wait_all_min"], e["idle_min"]) for e in p["economy"])
    more_keys = (sk and next(iter(sk.values())).get("more_keys") or [{}])[0]
    return """<!doctype html><html><head><meta charset="utf-8"><title>Dock Hop balance</title>
<style>body{font-family:sans-serif;margin:24px;max-width:760px}td,th{padding:2px 8px;font-size:13px;text-align:left}
.ok{color:#27ae60}.bad{color:#c0392b;font-weight:bold}.unsure{color:#d68910;font-weight:bold}svg{display:block;margin:18px 0}</style></head><body>
<h1>Dock Hop balance</h1><p>The human bot at %s ms of timing noise, %d levels, over a fresh save.</p>
<h2>Targets</h2><table>%s</table>
<h2>Runs</h2><table><tr><th>skill</th><th>seed</th><th>level reached</th><th>minutes</th></tr>%s</table>
<h2>Win rate per ten levels</h2><p>Won / attempts, with the attempts under each rate: a rate of n attempts
is known to about &plusmn;100/&radic;n points.</p><table><tr><th>skill</th>%s</tr>%s</table>
%s%s%s
<h2>Worlds</h2>%s
<h2>Economy by world</h2><table><tr><th>run</th><th>world</th><th>minutes</th><th>won</th><th>store items bought</th><th>boats bought here</th><th>store items by travel offer</th><th>longest wait in 18 levels (min)</th><th>in all (min)</th><th>all bought for (min)</th></tr>%s</table>
<h2>Boats</h2><p>Sold in every world: the bots buy them with the store, cheapest first (a boat for coins, or
the random boat at its present price). Runs that bought each, the median level at whose start and the mean
minute of play.</p>%s<table>%s%s</table>
<h2>Continue and more keys</h2><p>The bot continues whenever the button takes a press. It never buys
three more keys: three more chests pay about %s coins (a bonus level in %s of rounds) whatever the world.</p>
<table><tr><th>skill</th><th>world</th><th>what</th><th>price</th><th>losses</th><th>could pay</th><th>continued</th><th>bought</th><th>coins/min</th><th>price in min of play</th></tr>%s</table>
<h2>Items</h2><p>Coloured by world, the boats in brown.</p>%s
</body></html>""" % (", ".join(sk), report["levels"], rows, runs, decade_head, decade_rows, win, mins, cpm, worlds_chart(report),
                    econ, balances, boat_head, boat_rows, more_keys.get("chest_coins", "-"),
                    "%.0f%%" % (100 * more_keys.get("bonus_chance", 0)), spend, items)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--levels", type=int, required=True)
    ap.add_argument("--scene", required=True)
    ap.add_argument("--check", action="store_true")
    a = ap.parse_args()
    runs = load_runs(a.out)
    if not runs:
        print("balance: no runs in %s/runs" % a.out, file=sys.stderr)
        return 1
    report = summarise(runs, store_items(a.scene), a.levels, end_prices(a.scene))
    checks = targets(report)
    report["targets"] = checks
    with open(os.path.join(a.out, "report.json"), "w") as f:
        json.dump(report, f, indent=1)
    with open(os.path.join(a.out, "index.html"), "w") as f:
        f.write(page(report, checks))
    for c in checks:
        print("%-7s %s: %s" % (c["status"], c["target"], c["detail"]))
    print("balance: %s/report.json, %s/index.html" % (a.out, a.out))
    if a.check:
        first = [c for c in checks if c["target"].startswith("100 ms: levels 1-10")]
        if not first or not first[0]["ok"]:
            print("balance: levels 1-10 at 100 ms are won in under 90% of attempts", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
