"""The campaign's settings: the art kit's pieces each level is dressed with, its ground and its sky.

The flow tables in levelgen.py say what happens in a level; this file says where it happens. Every
setting is a list of pieces in world metres (the tower at the origin, the player looking down +z),
placed on the level's ground: the heights below are the art kit's (tools/artgen/Scenery.cpp and
Dressing.cpp compute the same), so a piece, a soldier's marker, a door or a waypoint stands on the
drawn surface and on the navigation mesh baked from it.

The fight happens in the middle of the yard (|x| < 14, 8 < z < 28, the ramp left of the centre
line): pieces there stay low and at its edges, and every piece a soldier could walk into carries a
navigation marker so the mesh routes around it. Tall pieces stand at the yard's rim and beyond it,
where they close every view: walls, palisades, tree lines, houses, and the hills on the horizon.
"""
import math

# The ground's shape (GroundHeight in tools/artgen/Scenery.cpp).
def ground_height(x, z):
    r = math.sqrt(x * x + z * z)
    hills = 0.6 * math.sin(x * 0.11 + 1.3) * math.cos(z * 0.09) + 0.35 * math.sin((x + z) * 0.21)
    rise = max(0.0, r - 22.0) * 0.06
    flat = min(1.0, max(0.0, (r - 12.0) / 14.0))
    return hills * flat + rise


# The ford (GroundFordHeight and the Ford constants in tools/artgen/Kit.h).
FORD_Z, FORD_HALF_WIDTH, FORD_DEPTH, FORD_WATER = 14.0, 3.5, 0.6, -0.3


def ford_height(x, z):
    t = (z - FORD_Z) / FORD_HALF_WIDTH
    bed = max(0.0, 1.0 - t * t)
    fade = min(1.0, max(0.0, (36.0 - abs(x)) / 3.0))
    return ground_height(x, z) - FORD_DEPTH * bed * bed * fade


GROUNDS = {"Ground": ground_height, "GroundFord": ford_height}

# Pieces whose template has a collider but no navigation marker: inside the yard they get one, so
# soldiers walk round them. Rocks have neither: they get a box that fits them.
SOLID = {"Tree", "PineTree", "Fence", "Tent", "Haystack", "Cart", "BannerRed", "BannerBlue", "Crate",
         "Campfire", "Bench", "Torch"}
ROCK_BOX = {"Rock1": ([0, 0.4, 0], [1.7, 0.8, 1.5]), "Rock2": ([0, 0.6, 0], [2.6, 1.2, 2.1]),
            "Rock3": ([0, 0.25, 0], [1.0, 0.5, 1.0])}
YARD = 26.0  # pieces within this of the centre line and short of the yard's back get the marker


class Setting:
    def __init__(self, name, ground="Ground", sky=None, fog=None, sun=None):
        self.name = name
        self.ground = ground
        self.height = GROUNDS[ground]
        self.sky = sky or {"top": "#4A82C4", "horizon": "#CFE3F0", "ground": "#8A8470", "sun": "#FFF4DA",
                           "sunSize": 2.2}
        self.fog = fog or {"mode": "Linear", "color": "#CFE3F0", "start": 50, "end": 170}
        self.sun = sun
        self.pieces = []

    def put(self, template, x, z, yaw=0, sink=0.05, scale=None, name=None):
        """A piece standing on the ground at (x, z), turned by yaw degrees."""
        y = round(self.height(x, z) - sink, 3)
        obj = {"name": name or template, "template": "Art/Templates/" + template,
               "position": [round(x, 3), y, round(z, 3)], "rotation": [0, yaw, 0]}
        if scale:
            obj["scale"] = scale
        inside = abs(x) < YARD and z < 34
        comps = []
        if template in ROCK_BOX:
            centre, size = ROCK_BOX[template]
            comps.append({"type": "Engine.BoxCollider", "Center": centre, "Size": size, "Material": "Stone"})
        if inside and (template in SOLID or template in ROCK_BOX):
            comps.append({"type": "Engine.NavigationStatic"})
        if comps:
            obj["components"] = comps
        self.pieces.append(obj)
        return obj

    def row(self, template, start, end, step, yaw=0, sink=0.15):
        """Pieces every `step` metres from start to end (both ends included)."""
        (x0, z0), (x1, z1) = start, end
        length = math.hypot(x1 - x0, z1 - z0)
        n = max(1, int(round(length / step)))
        for i in range(n + 1):
            t = i / n
            self.put(template, x0 + (x1 - x0) * t, z0 + (z1 - z0) * t, yaw, sink)

    def trees(self, spots, pine_every=2):
        for i, (x, z) in enumerate(spots):
            kind = "PineTree" if i % pine_every == 0 else "Tree"
            self.put(kind, x, z, (i * 47) % 360, sink=0.1)

    def render(self):
        out = {"ambient": "#5A6070", "ambientSky": "#A3B8D2", "ambientGround": "#6E604A", "fog": self.fog,
               "sky": self.sky, "shadowDistance": 45}
        return out


def grove(cx, cz, count, spread, seed):
    """Tree spots scattered about a centre, the same every run."""
    spots = []
    for i in range(count):
        a = (seed * 2.39996 + i * 2.39996) % (2 * math.pi)
        r = spread * math.sqrt((i + 0.5) / count)
        spots.append((round(cx + math.sin(a) * r, 2), round(cz + math.cos(a) * r, 2)))
    return spots


def far_woods(s, seed, z=44.0, width=46.0):
    """A tree line beyond the yard's back and along its sides, so the far view is never bare."""
    spots = [(-width + i * 7.3 + (seed * 1.7 + i * 2.3) % 3.0, z + (i * 5.1 + seed) % 4.0) for i in range(13)]
    spots += [(-31 - (i * 3.1) % 4, 8 + i * 6.5) for i in range(5)]
    spots += [(31 + (i * 2.7) % 4, 10 + i * 6.5) for i in range(5)]
    s.trees(spots, pine_every=1 + seed % 3)


def castle_walls(s, z, x0, x1, towers=True, gap=None):
    """A wall line along x at z from x0 to x1 (4 m pieces), towers at its ends; `gap` leaves an
    opening (from, to) for a door or a gate."""
    x = x0 + 2
    while x <= x1 - 2 + 0.01:
        if not gap or x + 2 <= gap[0] + 0.01 or x - 2 >= gap[1] - 0.01:
            s.put("CastleWall", x, z, 0, sink=0.3)
        x += 4
    if towers:
        s.put("Tower", x0 - 1.5, z, 0, sink=0.3)
        s.put("Tower", x1 + 1.5, z, 0, sink=0.3)


def side_walls(s, kind, x, z0, z1):
    z = z0 + 2
    while z <= z1 - 2 + 0.01:
        s.put(kind, x, z, 90, sink=0.3)
        z += 4


def palisade(s, z, x0, x1, gap=None):
    x = x0 + 2
    while x <= x1 - 2 + 0.01:
        if not gap or x + 2 <= gap[0] + 0.01 or x - 2 >= gap[1] - 0.01:
            s.put("Palisade", x, z, 0, sink=0.3)
        x += 4


def settings():
    out = {}

    # 1: the practice range at a village's edge: fenced lanes, hay, the village behind.
    s = Setting("village range")
    s.put("Hills", 0, 0, 0, sink=0)
    s.row("Fence", (-16, 6), (-16, 27), 3.2, 90)
    s.row("Fence", (16, 8), (16, 27), 3.2, 90)
    s.row("Fence", (-14, 30), (14, 30), 3.2, 0)
    for x, z in ((-19, 12), (-20, 18), (19.5, 16), (-11, 29)):
        s.put("Haystack", x, z, 0)
    s.put("Cart", 20, 24, -30)
    s.put("House", -18, 36, 10)
    s.put("House", -7, 38, -5)
    s.put("House", 10, 37, 8)
    s.put("Windmill", 22, 40, -25)
    s.put("BannerBlue", -13, 3, 0)
    s.put("BannerBlue", 13, 3, 0)
    s.put("Bench", 6, 5, 180)
    s.trees(grove(-26, 24, 6, 7, 1) + grove(27, 28, 5, 6, 2))
    far_woods(s, 1, z=48)
    out[1] = s

    # 2: the village green: houses round the butts, hay and carts in the lanes.
    s = Setting("village green", sky={"top": "#5A8ED0", "horizon": "#DCEAF2", "ground": "#8A8470",
                                      "sun": "#FFF6E0", "sunSize": 2.4})
    s.put("Hills", 0, 0, 0, sink=0)
    for x, z, yaw in ((-20, 12, 80), (-21, 22, 95), (-17, 33, 20), (-5, 36, 0), (7, 37, -8), (18, 33, -25),
                      (21, 22, -90)):
        s.put("House", x, z, yaw)
    s.put("Windmill", 28, 12, -60)
    s.row("Fence", (-14, 29), (14, 29), 3.2, 0)
    for x, z in ((-15, 17), (15, 14), (16, 27), (-13, 26)):
        s.put("Haystack", x, z, 0)
    s.put("Cart", -15, 8, 20)
    s.put("Cart", 14, 20, -160)
    s.put("Bench", -6, 5, 180)
    s.put("Bench", 6, 5, 180)
    s.trees(grove(-30, 30, 5, 6, 3) + grove(30, 32, 5, 6, 4))
    far_woods(s, 2, z=47)
    out[2] = s

    # 3: the tourney field: the lists fenced, pavilions and banners of both sides.
    s = Setting("tourney field", sky={"top": "#4C7CC0", "horizon": "#D8E6EE", "ground": "#8A8470",
                                      "sun": "#FFF2D4", "sunSize": 2.2})
    s.put("Hills", 0, 0, 0, sink=0)
    s.row("Fence", (-12, 7), (-12, 24), 3.2, 90)
    s.row("Fence", (12, 7), (12, 24), 3.2, 90)
    for x, z, yaw in ((-17, 10, 90), (-18, 18, 90), (17, 12, -90), (18, 20, -90), (-8, 30, 0), (8, 30, 0)):
        s.put("Tent", x, z, yaw)
    for i, x in enumerate((-14, -10, -4, 4, 10, 14)):
        s.put("BannerBlue" if i % 2 == 0 else "BannerRed", x, 27, 0)
    s.put("Bench", -14, 6, 90)
    s.put("Bench", 14, 6, -90)
    s.put("Torch", -12, 26, 0)
    s.put("Torch", 12, 26, 0)
    s.put("Cart", -21, 27, 40)
    s.trees(grove(-27, 34, 6, 7, 5) + grove(26, 36, 6, 7, 6))
    far_woods(s, 3, z=46)
    out[3] = s

    # 4: a hill fort: a palisade ring on the rise, rocks and pines on the slopes.
    s = Setting("hill fort", sky={"top": "#4677B4", "horizon": "#C8DAE6", "ground": "#7A7262",
                                  "sun": "#FFEFD0", "sunSize": 2.0},
                fog={"mode": "Linear", "color": "#C8DAE6", "start": 45, "end": 160})
    s.put("Hills", 0, 0, 0, sink=0)
    palisade(s, 31, -22, 22)
    side_walls(s, "Palisade", -22, 2, 30)
    side_walls(s, "Palisade", 22, 2, 30)
    for x, z, kind in ((-17, 12, "Rock2"), (16, 9, "Rock1"), (18, 27, "Rock2"), (-18, 26, "Rock1"),
                       (-6, 29, "Rock3"), (8, 29, "Rock3")):
        s.put(kind, x, z, (x * 13) % 360, sink=0.2)
    s.put("BannerBlue", -13, 3, 0)
    s.put("BannerBlue", 13, 3, 0)
    s.put("Campfire", 12, 4, 0)
    s.trees([(-28, 12), (-30, 22), (-27, 33), (28, 14), (30, 25), (26, 36)], pine_every=1)
    far_woods(s, 4, z=42)
    out[4] = s

    # 5: a castle yard: curtain walls with towers, the doors let into the back wall.
    s = Setting("castle yard", sky={"top": "#4A78B6", "horizon": "#D0DEE8", "ground": "#7A7262",
                                    "sun": "#FFF0D2", "sunSize": 2.2})
    s.put("Hills", 0, 0, 0, sink=0)
    castle_walls(s, 25.5, -18, 18)
    side_walls(s, "CastleWall", -22, 4, 24)
    side_walls(s, "CastleWall", 22, 4, 24)
    for x in (-12, 0, 12):
        s.put("BannerRed", x, 23.5, 0)
    s.put("Cart", -16, 14, 70)
    s.put("Crate", 15, 12, 20)
    s.put("Crate", 16, 13.2, 65)
    s.put("Haystack", 17, 19, 0)
    s.put("Torch", -5, 22, 0)
    s.put("Torch", 5, 22, 0)
    s.put("House", -12, 33, 0)
    s.put("House", 12, 34, 0)
    s.trees(grove(-30, 30, 5, 6, 7) + grove(30, 30, 5, 6, 8))
    far_woods(s, 5, z=46)
    out[5] = s

    # 6: a river ford: the allies hold the near bank, the enemy wades over.
    s = Setting("river ford", ground="GroundFord", sky={"top": "#5A88C6", "horizon": "#D6E4EC",
                                                           "ground": "#8A8470", "sun": "#FFF4DA", "sunSize": 2.4})
    s.put("Hills", 0, 0, 0, sink=0)
    s.put("Water", 0, 0, 0, sink=0)
    s.pieces[-1]["position"][1] = 0
    bridge = s.put("Bridge", 15, FORD_Z, 0)
    bridge["position"][1] = round(max(ford_height(15, FORD_Z - 5), ford_height(15, FORD_Z + 5)), 3)
    for x, z, kind in ((-12, 10, "Rock1"), (-17, 18, "Rock2"), (9, 9.6, "Rock3"), (20, 18, "Rock1"),
                       (-6, 18.5, "Rock3"), (-24, 14, "Rock2"), (26, 11, "Rock1")):
        s.put(kind, x, z, (x * 17) % 360, sink=0.2)
    s.trees([(-20, 8), (-22, 22), (-15, 26), (19, 24), (23, 7), (12, 28), (-9, 29), (3, 31)], pine_every=3)
    s.row("Fence", (-6, 4.5), (-14, 4.5), 3.2, 0)
    s.put("Cart", 18, 4, -80)
    s.put("Haystack", -18, 2, 0)
    s.put("House", -26, 3, 70)
    s.put("House", 26, 29, -60)
    s.trees(grove(-30, 34, 6, 7, 9) + grove(30, 36, 6, 7, 10))
    far_woods(s, 6, z=44)
    out[6] = s

    # 7: a forest road: the scout slips through a clearing ringed by woods.
    s = Setting("forest road", sky={"top": "#42709E", "horizon": "#C2D2DC", "ground": "#6A6458",
                                    "sun": "#FFE8C8", "sunSize": 2.0},
                fog={"mode": "Linear", "color": "#B8C8CE", "start": 35, "end": 130})
    s.put("Hills", 0, 0, 0, sink=0)
    s.trees(grove(-22, 14, 10, 6, 11) + grove(22, 12, 8, 5, 12) + grove(-16, 32, 8, 6, 13)
            + grove(18, 33, 9, 6, 14) + grove(0, 37, 8, 7, 15), pine_every=2)
    for x, z, kind in ((-13, 18, "Rock2"), (14, 27, "Rock1"), (-4, 31, "Rock3"), (16, 7, "Rock3")):
        s.put(kind, x, z, (x * 7) % 360, sink=0.2)
    s.put("Cart", -15, 4, 120)
    s.put("Fence", -12, 2, 20)
    s.put("Campfire", 16, 16, 0)
    s.put("Tent", 19, 19, -70)
    far_woods(s, 7, z=44)
    out[7] = s

    # 8: the castle gate: the gate stands in a short curtain, its defenders outside the wings.
    s = Setting("castle gate", sky={"top": "#4A74AC", "horizon": "#CCD8E2", "ground": "#7A7262",
                                    "sun": "#FFEACC", "sunSize": 2.0})
    s.put("Hills", 0, 0, 0, sink=0)
    castle_walls(s, 21.5, -6, 6, towers=False, gap=(-2, 2))
    castle_walls(s, 33, -22, 22)
    for x in (-4, 4):
        s.put("BannerRed", x, 23, 0)
    s.put("Tent", -17, 26, 90)
    s.put("Tent", 17, 27, -90)
    s.put("Cart", -17, 13, 60)
    s.put("Crate", 16, 14, 10)
    s.put("Crate", 17, 15, 40)
    s.put("ExplosiveBarrel", 14, 16, 0)
    s.put("Torch", -3, 19.5, 0)
    s.put("Torch", 3, 19.5, 0)
    s.put("House", -14, 40, 0)
    s.put("House", 14, 41, 0)
    s.trees(grove(-30, 24, 6, 7, 16) + grove(30, 24, 6, 7, 17))
    far_woods(s, 8, z=48)
    out[8] = s

    # 9: a forest camp: tents round a fire, powder barrels by the stores, a palisade behind.
    s = Setting("forest camp", sky={"top": "#3E6A9A", "horizon": "#E6C9A4", "ground": "#6A6458",
                                    "sun": "#FFD8A0", "sunSize": 2.6},
                fog={"mode": "Linear", "color": "#D8C4A8", "start": 40, "end": 150})
    s.put("Hills", 0, 0, 0, sink=0)
    palisade(s, 31, -18, 18, gap=(-2, 2))
    for x, z, yaw in ((-14, 24, 60), (-16, 17, 90), (13, 20, -80), (-9, 28, 10)):
        s.put("Tent", x, z, yaw)
    s.put("Campfire", -10, 21, 0)
    s.put("Cart", 15, 13, -40)
    s.put("Crate", 11, 27, 15)
    s.put("Crate", 12.2, 27.4, 50)
    s.put("Crate", 11.6, 28.6, 5)
    s.put("Haystack", -17, 9, 0)
    s.put("BannerRed", -2.5, 30, 0)
    s.put("BannerRed", 2.5, 30, 0)
    s.put("Torch", 9, 23, 0)
    s.trees(grove(-26, 14, 7, 6, 18) + grove(26, 16, 7, 6, 19) + grove(0, 40, 7, 8, 20))
    far_woods(s, 9, z=46)
    out[9] = s

    # 10: the hill fort's wall: its archers on the rampart, the village roofs behind them.
    s = Setting("fort wall", sky={"top": "#4A7AB8", "horizon": "#D2E0EA", "ground": "#7A7262",
                                  "sun": "#FFF0D0", "sunSize": 2.2})
    s.put("Hills", 0, 0, 0, sink=0)
    s.put("Tower", -12.5, RAMPART_Z + 0.5, 0, sink=0.3)
    s.put("Tower", 12.5, RAMPART_Z + 0.5, 0, sink=0.3)
    palisade(s, RAMPART_Z + 0.5, -26, -14.5)
    palisade(s, RAMPART_Z + 0.5, 14.5, 26)
    s.put("BannerRed", -8, RAMPART_Z + 1.4, 0)
    s.put("BannerRed", 8, RAMPART_Z + 1.4, 0)
    for x, z, yaw in ((-9, 36, 0), (0, 38, 5), (10, 36, -5), (-19, 39, 15)):
        s.put("House", x, z, yaw)
    s.put("Windmill", 22, 40, -20)
    for x, z, kind in ((-16, 12, "Rock1"), (17, 15, "Rock2"), (-18, 21, "Rock3")):
        s.put(kind, x, z, 30, sink=0.2)
    s.put("Cart", 17, 6, -100)
    s.put("Haystack", -17, 5, 0)
    s.trees(grove(-28, 18, 6, 6, 21) + grove(28, 20, 6, 6, 22))
    far_woods(s, 10, z=48)
    out[10] = s

    # 11: the village's edge at dusk: the houses the enemy comes out of, the mill on the hill.
    s = Setting("village edge", sky={"top": "#344E80", "horizon": "#E8B888", "ground": "#5A5048",
                                     "sun": "#FFC890", "sunSize": 3.0},
                fog={"mode": "Linear", "color": "#D8B090", "start": 40, "end": 150})
    s.put("Hills", 0, 0, 0, sink=0)
    for x, z, yaw in ((-6, 26.5, 0), (6, 26.5, 0), (-17, 30, 15), (17, 30, -15), (-23, 18, 80), (23, 17, -80)):
        s.put("House", x, z, yaw)
    s.put("Windmill", -26, 38, 20)
    s.row("Fence", (-15, 22), (-15, 9), 3.2, 90)
    s.row("Fence", (15, 22), (15, 9), 3.2, 90)
    for x, z in ((-18, 10), (19, 9), (12, 29)):
        s.put("Haystack", x, z, 0)
    s.put("Cart", -11, 29, 30)
    s.put("Torch", -2.5, 23.5, 0)
    s.put("Torch", 2.5, 23.5, 0)
    s.trees(grove(-30, 28, 5, 6, 23) + grove(30, 30, 5, 6, 24))
    far_woods(s, 11, z=46)
    out[11] = s

    # 12: the siege: the enemy's castle behind, its camp before the walls, the doors in the curtain.
    s = Setting("castle siege", sky={"top": "#3C5C8C", "horizon": "#D6C2A6", "ground": "#5A5048",
                                     "sun": "#FFDAA8", "sunSize": 2.6},
                fog={"mode": "Linear", "color": "#CDBBA4", "start": 40, "end": 150})
    s.put("Hills", 0, 0, 0, sink=0)
    castle_walls(s, 29, -22, 22)
    for x, z, yaw in ((-18, 18, 90), (18, 18, -90), (-19, 10, 90), (19, 10, -90)):
        s.put("Tent", x, z, yaw)
    for x in (-14, -4, 4, 14):
        s.put("BannerRed", x, 28.2, 0)
    s.put("BannerBlue", -13, 3, 0)
    s.put("BannerBlue", 13, 3, 0)
    s.put("Campfire", -16, 14, 0)
    s.put("Cart", 16, 24, -20)
    s.put("Crate", 15, 5, 10)
    s.put("House", -12, 36, 0)
    s.put("House", 12, 36, 0)
    s.trees(grove(-31, 22, 6, 6, 25) + grove(31, 22, 6, 6, 26))
    far_woods(s, 12, z=46)
    out[12] = s
    return out


# The tower's terrace and ramp as the art kit draws them (tools/artgen/Stronghold.cpp, with the
# numbers of its Kit.h): the models alone, standing over the level's boxes of the same size, which
# stay the colliders and the navigation surface.
KIT_TOWER = {"ramp_angle": 20.0, "ramp_width": 2.0, "tower_top": 5.0, "tower_front": 1.5, "terrace_depth": 3.0}


def stronghold(ramp_x, ramp_angle, ramp_width, tower_top, tower_front, terrace_depth):
    given = {"ramp_angle": ramp_angle, "ramp_width": ramp_width, "tower_top": tower_top,
             "tower_front": tower_front, "terrace_depth": terrace_depth}
    if given != KIT_TOWER:
        raise ValueError(f"the tower's numbers {given} differ from the art kit's {KIT_TOWER}: "
                         "change tools/artgen/Kit.h and this table together")
    return [{"name": "Terrace", "template": "Art/Templates/Terrace", "position": [0, 0, 0]},
            {"name": "Ramp", "template": "Art/Templates/Ramp", "position": [ramp_x, 0, 0]}]


# Level 10's rampart: the wall walk its archers stand on, at this depth (world metres).
RAMPART_Z = 27.0
RAMPART_TOP = 3.0
