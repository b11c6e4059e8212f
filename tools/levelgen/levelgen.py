#!/usr/bin/env python3
"""Writes the campaign's level scenes (assets/scenes/Level1.json ... Level12.json).

Every level shares the kit in kit.json (the aim controller, its controllers and canvases, the
camera manager, the objective line, the tower the player stands on, a door) and adds its own
ground, props, markers, steps and conditions. Edit the level tables below and run
`python3 tools/levelgen/levelgen.py`; the scenes are written in a stable order so a diff shows
exactly what changed.

Distances: on a phone in landscape at 720p a soldier is readable up to about 35 units away with
the view's 60 degree field, so every enemy enters between 12 and 35 units from the tower and the
look limits keep the fight inside a 120 degree fan in front of the player.
"""
import copy
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dressing  # noqa: E402  (the settings: pieces, ground and sky of each level)

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
KIT = json.load(open(os.path.join(HERE, "kit.json")))


def comp(kind, **fields):
    c = {"type": kind}
    c.update(fields)
    return c


def ref(name):
    return {"ref": name}


def box(name, position, scale, material, collider=True, nav=False):
    comps = [comp("Engine.MeshFilter", Mesh="Cube"), comp("Engine.MeshRenderer", Material="Materials/" + material)]
    if collider:
        comps.append(comp("Engine.BoxCollider", Size=[1, 1, 1]))
    if nav:
        comps.append(comp("Engine.NavigationStatic"))
    return {"name": name, "position": position, "scale": scale, "components": comps}


# Enemy distances are authored for a wide field; the phone's view reads them best at three quarters.
DEPTH = 0.75


def near(position):
    return [position[0], position[1], round(position[2] * DEPTH, 2)]


def marker(oid, name, kind, side, position, yaw=180):
    return {"name": name, "id": oid, "position": near(position), "rotation": [0, yaw, 0],
            "components": [comp("Game.Core.DestructibleModelAuthoring", PoolableType=kind, Side=side)]}


def point(oid, position, yaw=180):
    return {"name": "Point " + oid, "id": oid, "position": near(position), "rotation": [0, yaw, 0]}


def door(oid, position):
    d = copy.deepcopy(KIT["Door"])
    text = json.dumps(d).replace("door_left", oid)
    d = json.loads(text)
    d["name"] = "Door " + oid
    d["position"] = near(position)
    return d


def step(oid, kind, **fields):
    return {"name": oid, "id": oid, "components": [comp("Game.Scenario.FlowElements." + kind, **fields)]}


# The aim controller of a level whose soldiers shoot at the player starts with the dodge key and
# button on (the tutorial turns them on with its dodge lesson instead).
DODGE = {"_useDodge": True}


def cond(oid, kind, **fields):
    return {"name": oid, "id": oid, "components": [comp("Game.Scenario.StateElements." + kind, **fields)]}


def base_scene(look):
    """The objects every level has, in a fixed order."""
    objs = [
        {"id": "models", "name": "Models"},
        {"name": "GameCore", "components": [comp("Game.Core.GameCore", _modelsParent=ref("models"))]},
        {"name": "AI", "components": [comp("Game.AI.AIManager")]},
        copy.deepcopy(KIT["Sun"]),
        box("Ground", [0, -0.5, 18], [70, 1, 70], "RangeGrass", nav=True),
        copy.deepcopy(KIT["Tower"]),
        {"name": "Player", "id": "player", "position": [0, 6.5, 1.3], "rotation": [7, 0, 0],
         "components": [comp("Game.Core.ModelAuthoring", Side="Blue", PoolableType="Player")]},
        copy.deepcopy(KIT["EventSystem"]),
        {"name": "Menu Services", "components": [comp("UI.MenuServices")]},
        copy.deepcopy(KIT["Canvas"]),
        copy.deepcopy(KIT["Follow Overlay"]),
        copy.deepcopy(KIT["Objective Canvas"]),
        copy.deepcopy(KIT["Controllers"]),
        copy.deepcopy(KIT["Trajectory"]),
        copy.deepcopy(KIT["Camera Manager"]),
        {"name": "Level Interface", "template": "UI/LevelPanels"},
        # The arrow switcher: one slot per arrow kind the player carries (1/2/3, Q/E, the wheel).
        {"name": "Arrow Switcher", "components": [comp("Views.ArrowSwitcherView")]},
    ]
    aim = copy.deepcopy(KIT["Aim"])
    for c in aim["components"]:
        if c["type"] == "Game.Aim.AimController":
            c.update(look)
    objs.append(aim)
    return objs


DEFAULT_LOOK = {"_horizontalLimitLeft": 60, "_horizontalLimitRight": 60, "_verticalLimitUp": 20,
                "_verticalLimitDown": 40,
                # A hurt stops the draw for this long. A swordsman at arm's length strikes every
                # 1.25 s and a full draw takes 0.75 s: with the default half second the draw
                # would end with the next blow, and one swordsman on the terrace would keep anyone
                # from ever shooting again. 0.3 s leaves a fifth of a second to let go.
                "_hurtRecoveryDuration": 0.3}


def level(index, props, markers, steps, fails, successes=(), look=None, pools=(), extra=None, subs=()):
    objs = base_scene(dict(DEFAULT_LOOK, **(look or {})))
    if pools:
        objs[1]["components"].append(comp("Game.Pooling.PoolingCacheCreator",
                                          _infos=[{"Poolable": k, "PoolableCount": n} for k, n in pools]))
    placed = props + markers
    objs += placed
    objs.append({"name": "Steps", "children": steps})
    objs.append({"name": "Conditions", "children": list(fails) + list(successes)})
    # Sub-steps are played by their tutorial step, not by the runner.
    flow = [ref(s["id"]) for s in steps if s["id"] not in subs]
    objs.append({"name": "Scenario", "components": [comp(
        "Game.Scenario.Scenario", FlowElements=flow, FailElements=[ref(f["id"]) for f in fails],
        SuccessElements=[ref(s["id"]) for s in successes], EnableRewardedAds=index > 2)]})
    scene = {"settings": {
        "navigation": {"agentRadius": 0.3, "agentHeight": 1.8, "agentMaxClimb": 0.4, "agentMaxSlope": 45,
                       "cellSize": 0.25},
        "render": {"ambient": "#5A6070", "fog": {"mode": "Linear", "color": "#9FC3E0", "start": 45, "end": 140}}},
        "objects": objs}
    setting = dress(index, objs, scene["settings"])
    settle(placed, setting.height)
    if extra:
        extra(scene)
    return scene


# The tower's ramp: soldiers who reach its foot climb to the player and fight hand to hand. A
# terrace in front of the tower carries them the last metres, so a climber stays in plain view
# (never steeper than about 30 degrees below the eye, well inside the look limits) and strikes from
# in front of the player. The ramp runs straight out from the terrace, left of the centre line, at
# 25 degrees: well inside the navigation's 45 degree slope limit.
RAMP_ANGLE = 20.0
RAMP_X = -1.0
RAMP_WIDTH = 2.0
TOWER_TOP = 5.0
TOWER_FRONT = 1.5
TERRACE_DEPTH = 3.0


def ramp():
    angle = math.radians(RAMP_ANGLE)
    terrace_front = TOWER_FRONT + TERRACE_DEPTH
    terrace = box("Tower Terrace", [0, TOWER_TOP / 2, TOWER_FRONT + TERRACE_DEPTH / 2],
                  [4, TOWER_TOP, TERRACE_DEPTH], "RangeStone", nav=True)
    thickness = 0.6
    # The slab reaches a little into the terrace and under the ground so both seams are closed.
    top_in, foot_in = 0.3, 0.6
    run = TOWER_TOP / math.sin(angle)
    length = run + top_in + foot_in
    # Point of the top surface halfway along the slab, then half the thickness down its normal.
    along = (-top_in + run + foot_in) / 2
    mid_z = terrace_front + along * math.cos(angle)
    mid_y = TOWER_TOP - along * math.sin(angle)
    centre = [RAMP_X, round(mid_y - thickness / 2 * math.cos(angle), 3),
              round(mid_z - thickness / 2 * math.sin(angle), 3)]
    slab = box("Tower Ramp", centre, [RAMP_WIDTH, thickness, round(length, 3)], "RangeStone", nav=True)
    slab["rotation"] = [RAMP_ANGLE, 0, 0]
    for part in (terrace, slab):
        part["layer"] = "Deflector"
        # The boxes are what arrows and soldiers meet; the art kit's pieces (dressing.py) draw them.
        part["components"] = [c for c in part["components"]
                              if c["type"] not in ("Engine.MeshFilter", "Engine.MeshRenderer")]
    return [terrace, slab] + dressing.stronghold(RAMP_X, RAMP_ANGLE, RAMP_WIDTH, TOWER_TOP, TOWER_FRONT,
                                                 TERRACE_DEPTH)


def patrol_route(oid, points):
    """The waypoints that patrolling soldiers of the level walk between."""
    return {"name": "Patrol Route", "id": oid, "components": [comp("Game.AI.WaypointHolder")],
            "children": [{"name": f"Waypoint {i + 1}", "position": near(p)} for i, p in enumerate(points)]}


def climbable(scene):
    """Puts the tower top on the navigation surface, so the ramp leads to the player."""
    for obj in scene["objects"]:
        if obj.get("name") == "Tower":
            obj["components"].append(comp("Engine.NavigationStatic", IncludeChildren=False))


def walls():
    """The yard's bounds: the setting of each level (dressing.py) draws them now."""
    return []


def settle(objs, height):
    """Stands every marker, spawn point, door and waypoint authored on the ground (y 0) on the
    level's ground, which is not flat away from the tower."""
    for obj in objs:
        pos = obj.get("position")
        if pos and pos[1] == 0 and "template" not in obj:
            pos[1] = round(height(pos[0], pos[2]), 3)
        if obj.get("name") == "Patrol Route":
            settle(obj.get("children", []), height)


def dress(index, objs, settings):
    """Puts the level's setting in: its ground in place of the flat one, its pieces, its sky."""
    setting = dressing.settings()[index]
    for i, obj in enumerate(objs):
        if obj.get("name") == "Ground":
            objs[i] = {"name": "Ground", "template": "Art/Templates/" + setting.ground}
    objs.append({"name": "Setting: " + setting.name, "children": setting.pieces})
    settings["render"].update(setting.render())
    return setting


def rampart_top():
    """Level 10's wall walk: level with the highest ground under its length, plus its height."""
    z = dressing.RAMPART_Z
    return round(dressing.RAMPART_TOP + max(dressing.ground_height(x / 2, z) for x in range(-22, 23)), 2)


def rampart(top):
    """The wall walk the archers stand on (at near(36), the depth of their markers) with its face
    of castle wall: each piece stretched down to the ground under it, its crenellations kept below
    the walk so that they never cover the archers from the player."""
    z = dressing.RAMPART_Z
    assert abs(near([0, 0, 36])[2] - z) < 1e-6
    walk = box("Rampart", [0, round((top - 1.0) / 2, 3), z], [20, round(top + 1.0, 3), 2], "BattleStone", nav=True)
    walk["position"][1] = round(top - (top + 1.0) / 2, 3)
    face = []
    for x in (-8, -4, 0, 4, 8):
        g = min(dressing.ground_height(x + dx, z - 1.2) for dx in (-2, 0, 2)) - 0.3
        # The model alone: the walk's box is the collider and the navigation surface.
        face.append({"name": "Rampart Face", "position": [x, round(g, 3), z - 1.2],
                     "scale": [1, round((top - 0.2 - g) / 3.6, 3), 1],
                     "components": [comp("Engine.ModelInstance", Model="Art/Scenery/CastleWall")]})
    return [walk] + face


def rect(anchor_min, anchor_max, pivot, position, size):
    return comp("Engine.RectTransform", AnchorMin=anchor_min, AnchorMax=anchor_max, Pivot=pivot,
                AnchoredPosition=position, SizeDelta=size)


def label(oid, name, colour, size=24, align="MiddleCenter", box=None):
    return {"name": name, "id": oid, "components": [
        box or rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
        comp("Engine.Text", Text="", FontSize=size, Color=colour, Alignment=align, RaycastTarget=False,
             FontStyle="Bold", Outline=True, OutlineColor="#1A0F08C0", OutlineDistance=[2, -2])]}


def duel_view(oid):
    """The duel's two scores under the objective line: the player's on the left, the rivals' on the
    right, so the player sees the rival closing in on the target."""
    return {"name": "Duel Canvas", "components": [
        comp("Engine.RectTransform"), comp("Engine.Canvas", SortingOrder=4),
        comp("Engine.CanvasScaler", ReferenceResolution=[1280, 720], MatchWidthOrHeight=0.5)], "children": [
        {"name": "Duel Score", "id": oid, "active": False, "components": [
            rect([0.5, 1], [0.5, 1], [0.5, 1], [0, -86], [460, 44]),
            comp("Engine.Image", Color="#1E2530C0", RaycastTarget=False),
            comp("Game.Scenario.FlowElements.DuelScoreView", _playerScoreText=ref(oid + "_player"),
                 _opponentScoreText=ref(oid + "_rival"))], "children": [
            label(oid + "_player", "Player Score", "#B6EE8A",
                  box=rect([0, 0], [0.5, 1], [0.5, 0.5], [0, 0], [-12, 0])),
            label(oid + "_rival", "Rival Score", "#FF9C88",
                  box=rect([0.5, 0], [1, 1], [0.5, 0.5], [0, 0], [-12, 0]))]}]}


def marker_canvas(markers):
    """HUD markers that follow points of the world. The level HUD's world-to-canvas conversion
    places them, so their canvas scales as the HUD's does and they sit at its lower-left origin."""
    return {"name": "Marker Canvas", "components": [
        comp("Engine.RectTransform"), comp("Engine.Canvas", SortingOrder=3),
        comp("Engine.CanvasScaler", ReferenceResolution=[1920, 1080], MatchWidthOrHeight=0.5)],
        "children": markers}


def defend_marker(oid, unit):
    """A heart and the unit's health over the head of a unit to defend."""
    return {"name": "Defend " + unit, "components": [
        rect([0, 0], [0, 0], [0.5, 0], [0, 0], [150, 96]),
        comp("Game.Scenario.ScenarioFlowDefendView", _authoring=ref(unit), _iconImage=ref(oid + "_icon"),
             _health=ref(oid + "_health"), _worldOffset=[0, 2.1, 0], _scale=0.2, _speed=3)], "children": [
        {"name": "Icon", "id": oid + "_icon", "components": [
            rect([0.5, 1], [0.5, 1], [0.5, 0.5], [0, -22], [44, 44]),
            comp("Engine.Image", Color="#FFFFFF", RaycastTarget=False, Sprite="UI/Hud/Heart", PreserveAspect=True)]},
        label(oid + "_health", "Health", "#FFFFFF", 28, box=rect([0, 0], [1, 0], [0.5, 0], [0, 0], [0, 44]))]}


def point_marker(oid, pivot, step):
    """A pulsing marker over a point the objective leads to; it goes once the step is done."""
    return {"name": "Marker " + pivot, "components": [
        rect([0, 0], [0, 0], [0.5, 0], [0, 0], [72, 72]),
        comp("Game.Scenario.ScenarioFlowElementView", _trackingPivot=ref(pivot), _iconImage=ref(oid + "_icon"),
             _worldOffset=[0, 1.2, 0], _completeStep=ref(step))], "children": [
        {"name": "Icon", "id": oid + "_icon", "components": [
            rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
            comp("Engine.Image", Color="#FFD65A", RaycastTarget=False, Sprite="UI/Hud/TargetMarker",
                 PreserveAspect=True)]}]}


def red(kind, oid, pos, yaw=180):
    return marker(oid, kind + " " + oid, kind, "Red", pos, yaw)


def image(name, oid, sprite, place, color="#FFFFFF", active=True, rotation=None):
    o = {"name": name, "components": [dict({"type": "Engine.RectTransform"}, **place),
                                      comp("Engine.Image", Sprite=sprite, Color=color, RaycastTarget=False,
                                           PreserveAspect=True)]}
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    if rotation is not None:
        o["rotation"] = [0, 0, rotation]
    return o


def anchored(anchor, pivot, pos, size):
    return {"AnchorMin": anchor, "AnchorMax": anchor, "Pivot": pivot, "AnchoredPosition": pos, "SizeDelta": size}


STRETCH = {"AnchorMin": [0, 0], "AnchorMax": [1, 1], "Pivot": [0.5, 0.5], "AnchoredPosition": [0, 0], "SizeDelta": [0, 0]}
HINT = "#FFD23CFF"


def tutorial_overlays(scene):
    """The tutorial's overlays (all switched off until a lesson switches one on): the shoot hint and
    the slider's highlight beside the aim controls, and the highlights of the arrow and dodge
    buttons in a canvas laid out like the HUD's, so a lifted button keeps its place and size."""
    for obj in scene["objects"]:
        if obj.get("id") != "ui":
            continue
        safe = obj["children"][0]["children"][1]
        assert safe["id"] == "aimSafe"
        safe["children"].append({"id": "tut_shoot_overlay", "name": "Tutorial Shoot", "active": False, "components": [
            dict({"type": "Engine.RectTransform"}, **STRETCH),
            comp("UI.TutorialShoot", _shootButton=ref("shoot"), _tap=ref("shootHint"))]})
        slider = {"id": "tut_slider_overlay", "name": "Tutorial Slider", "active": False, "components": [
            dict({"type": "Engine.RectTransform"}, **anchored([0.5, 0], [0.5, 0], [0, 12], [560, 44])),
            {"type": "Engine.Image", "Color": "#FFD23C70", "RaycastTarget": False, "Enabled": False},
            comp("UI.TutorialSlider", _positionSlider=ref("slider"))], "children": [
            image("Left Hint", None, "UI/Hud/IndicatorArrow", anchored([0, 0.5], [0.5, 0.5], [-34, 0], [52, 52]), HINT,
                  rotation=90),
            image("Right Hint", None, "UI/Hud/IndicatorArrow", anchored([1, 0.5], [0.5, 0.5], [34, 0], [52, 52]), HINT,
                  rotation=-90)]}
        safe["children"].append(slider)
    hint = image("Tap Hint", "tut_tap_hint", "UI/Hud/IndicatorArrow", anchored([0.5, 0.5], [0.5, 0.5], [0, 0], [90, 90]),
                 HINT, active=False, rotation=180)
    def highlight(oid, name, tag):
        return {"id": oid, "name": name, "active": False, "components": [
            dict({"type": "Engine.RectTransform"}, **STRETCH),
            comp("UI.TutorialButton", _buttonTag=tag, _tapHint=ref("tut_tap_hint"), _offset=[0, 130])]}
    scene["objects"].append({"name": "Tutorial Canvas", "components": [
        {"type": "Engine.RectTransform"}, {"type": "Engine.Canvas", "SortingOrder": 6},
        {"type": "Engine.CanvasScaler", "ReferenceResolution": [1920, 1080], "MatchWidthOrHeight": 0.5}],
        "children": [{"id": "tut_safe", "name": "Tutorial Safe Area", "components": [
            dict({"type": "Engine.RectTransform"}, **STRETCH), comp("UI.MenuUIManager", _safeAreaParent=ref("tut_safe"))],
            "children": [hint, highlight("tut_arrow_overlay", "Tutorial Arrow Button", "ArrowButton"),
                         highlight("tut_dodge_overlay", "Tutorial Dodge Button", "DodgeButton")]}]})


def tutorial_scene(scene):
    """The tutorial's overlays, and its view tilted down onto the range: its targets stand near the
    tower, where the other levels' level start would show them at the screen's bottom edge."""
    tutorial_overlays(scene)
    for obj in scene["objects"]:
        if obj.get("id") == "player":
            obj["rotation"] = [TUTORIAL_PITCH, 0, 0]


TUTORIAL_PITCH = 18


def levels():
    out = {}
    death = cond("fail_death", "PlayerDeathEndScenarioStateElement")

    # 1: the tutorial - look and shoot, switch arrows, dodge training arrows, the slider.
    out[1] = level(1, walls() + [
        # The trainer's arrows fly past the player's right shoulder to the dummy behind; the
        # counter's volume beside the player counts each one that passes. The dummy is on the enemy
        # side: the trainer only draws while it has an enemy in reach, and the dummy (which stands
        # up again) outlasts the targets the player breaks.
        {"name": "Dodge Counter", "position": [2.5, 6.5, 0.0], "components": [
            comp("Engine.BoxCollider", Size=[5, 6, 4], IsTrigger=True), comp("ViewHelpers.DodgeCounter")]},
    ], [
        # The shoot lesson's target stands in the start view at every screen shape, left of the
        # crosshair and clear of the bow (held to the right) and of the lesson's box (top right),
        # near enough for a first shot to hit where the crosshair points: its overlay holds the
        # touches that would turn the view. The view starts tilted down onto the range for it. The look lesson's target stands
        # out at the left edge, so the player has to turn to it; its vase is straight ahead, low.
        # Each target faces the player.
        marker("target_a", "Target A", "ArcheryTarget", "Red", [-3, 0, 16], -16),
        marker("target_b", "Target B", "ArcheryTarget", "Red", [-12, 0, 16], -48),
        marker("vase", "Vase", "Vase", "Red", [-1.5, 0, 22]),
        marker("trainer", "Trainer", "RangerTraining", "Blue", [6, 0, 14], 200),
        marker("dodge_dummy", "Dodge Dummy", "DummyTarget", "Red", [2, 6.0, -3]),
    ], [
        # Each lesson says what to do and points at its control; a lesson that waits for hits marks
        # the targets that count and names them all in the objective line. The targets of later
        # lessons are in play from the start: one broken early counts when its lesson begins.
        # The trainer stands idle until the dodge lesson: its arrows at the dummy beside the player
        # would hurt the dummy during the earlier lessons and show "does not count" for no shot.
        step("tut_trainer_idle", "AgentSetStateFlowElement", Atomic=True, _state=False, _authoring=ref("trainer")),
        step("tut_welcome", "TutorialFlowElement", _showPanel=True, _infoKey="Tutorial_Info_Welcome"),
        step("tut_aim", "TutorialFlowElement", _showPanel=True, _infoKey="Tutorial_Info_Aim"),
        step("tut_shoot_hit", "HitTargetFlowElement", Blink=True,
             _hitTargets=[{"Authorings": [ref("target_a")], "Kill": False, "Key": "Game_Objective_TargetName"}]),
        step("tut_shoot", "TutorialFlowElement", ObjectiveDescriptionKey="Game_Objective_HitMarkedTarget",
             _showPanel=True, _infoKey="Tutorial_Info_Shoot", _showHelper=True, _helper=ref("tut_shoot_overlay"),
             _subFlowElement=ref("tut_shoot_hit")),
        step("tut_look_hit", "HitTargetFlowElement", Blink=True,
             _hitTargets=[{"Authorings": [ref("target_b")], "Kill": False, "Key": "Game_Objective_TargetName"},
                          {"Authorings": [ref("vase")], "Kill": True, "Key": "Game_Objective_VaseSingle"}]),
        step("tut_look", "TutorialFlowElement", ObjectiveDescriptionKey="Game_Objective_TargetAndVase",
             _showPanel=True, _infoKey="Tutorial_Info_Look", _subFlowElement=ref("tut_look_hit")),
        step("tut_switch_do", "TutorialArrowSwitch"),
        step("tut_switch", "TutorialFlowElement", ObjectiveDescriptionKey="Game_Objective_SwitchArrow",
             _showPanel=True, _infoKey="Tutorial_Info_Switch", _showHelper=True, _helper=ref("tut_arrow_overlay"),
             _subFlowElement=ref("tut_switch_do")),
        step("tut_dodge_on", "EnableDodgeFlowElement", Atomic=True, _dodgeState=True),
        step("tut_trainer", "AgentSetStateFlowElement", Atomic=True, _state=True, _authoring=ref("trainer")),
        step("tut_dodge_count", "TutorialDodgeCounter", ObjectiveDescriptionKey="Game_Objective_Dodge",
             _dodgeCount=2),
        step("tut_dodge", "TutorialFlowElement", ObjectiveDescriptionKey="Game_Objective_Dodge", _showPanel=True,
             _infoKey="Tutorial_Info_Dodge", _showHelper=True, _helper=ref("tut_dodge_overlay"),
             _subFlowElement=ref("tut_dodge_count")),
        step("tut_trainer_off", "AgentSetStateFlowElement", Atomic=True, _state=False, _authoring=ref("trainer")),
        # A breath before the last lesson: the trainer's last arrows land first.
        step("tut_rest", "WaitFlowElement", _waitDuration=1),
        step("tut_slider", "TutorialFlowElement", ObjectiveDescriptionKey="Game_Objective_Slider", _showPanel=True,
             _infoKey="Tutorial_Info_Slider", _showHelper=True, _helper=ref("tut_slider_overlay")),
        step("tut_done", "TutorialFlowElement", _showPanel=True, _infoKey="Tutorial_Info_Complete"),
    ], [copy.deepcopy(death)],
        subs=("tut_shoot_hit", "tut_look_hit", "tut_switch_do", "tut_dodge_count"), extra=tutorial_scene)

    # 2: target practice - targets at growing distances, then a score to reach. An archery target
    # scores only its first hit, so the score step has two more vases to break: 60 can always be
    # reached, however poor the first hits were (4 x 2 + 4 x 20 = 88 at the least).
    out[2] = level(2, walls(), [
        marker("t1", "Target 1", "ArcheryTarget", "Red", [-4, 0, 12]),
        marker("t2", "Target 2", "ArcheryTarget", "Red", [5, 0, 18]),
        marker("t3", "Target 3", "ArcheryTarget", "Red", [-8, 0, 25]),
        marker("t4", "Target 4", "ArcheryTarget", "Red", [9, 0, 30]),
        marker("pot1", "Vase 1", "Vase", "Red", [-2, 0, 15]),
        marker("pot2", "Vase 2", "PotteryVaseSlim", "Red", [2, 0, 15]),
        marker("pot3", "Vase 3", "PotteryVaseSlim", "Red", [-7, 0, 20]),
        marker("pot4", "Vase 4", "Vase", "Red", [8, 0, 23]),
    ], [
        step("practice", "HitTargetFlowElement", ObjectiveDescriptionKey="Game_Objective_HitTargets", Blink=True,
             _hitTargets=[{"Authorings": [ref("t1"), ref("t2"), ref("t3"), ref("t4")], "Kill": False,
                           "Key": "Game_Objective_Targets"},
                          {"Authorings": [ref("pot1"), ref("pot2")], "Kill": True, "Key": "Game_Objective_VaseName"}]),
        step("practice_score", "ScoreFlowElement", ObjectiveDescriptionKey="Game_Objective_Score", TargetScore=60,
             _targets=[ref("t1"), ref("t2"), ref("t3"), ref("t4"), ref("pot1"), ref("pot2"),
                       ref("pot3"), ref("pot4")]),
    ], [cond("fail_death", "PlayerDeathEndScenarioStateElement")])

    # 3: a training duel against a friendly trainer shooting at the same dummies: both race to 250
    # (the trainer's training arrows count 20 on a dummy's head, 10 on its body, so a player who
    # stands still loses in about two minutes).
    out[3] = level(3, walls() + [duel_view("duel_view")], [
        marker("d1", "Dummy 1", "DummyTarget", "Red", [-5, 0, 14]),
        marker("d2", "Dummy 2", "DummyTarget", "Red", [0, 0, 18]),
        marker("d3", "Dummy 3", "DummyTarget", "Red", [5, 0, 14]),
        marker("rival", "Rival", "RangerTraining", "Blue", [-9, 0, 6], 160),
    ], [
        step("duel_start", "AgentSetStateFlowElement", Atomic=True, _state=True, _authoring=ref("rival")),
        step("duel", "DuelScoreFlowElement", ObjectiveDescriptionKey="Game_Objective_DuelRace", TargetScore=250,
             _dummyAuthorings=[ref("d1"), ref("d2"), ref("d3")], _duelScoreView=ref("duel_view")),
    ], [copy.deepcopy(death), cond("fail_duel", "TrainingDuelFailElement", TargetScore=250)])

    # 4: timed waves from two points.
    out[4] = level(4, walls() + ramp(), [point("w_west", [-10, 0, 30]), point("w_mid", [0, 0, 34]),
                                point("w_east", [10, 0, 30])], [
        step("wave1", "WaveScenarioFlowElement", Atomic=True, ObjectiveDescriptionKey="Game_Objective_DefeatWave",
             _spawnPoints=[ref("w_west"), ref("w_east")], _spawnStyle="Iterative", WaveDuration=12,
             WaveSpawnAmount=3, _types=["Paladin"]),
        step("pause1", "WaitFlowElement", _waitDuration=14),
        step("wave2", "WaveScenarioFlowElement", Atomic=True, ObjectiveDescriptionKey="Game_Objective_DefeatWave",
             _spawnPoints=[ref("w_west"), ref("w_mid"), ref("w_east")], _spawnStyle="Random", WaveDuration=24,
             WaveSpawnAmount=4, _types=["Paladin", "PaladinSimplified"]),
        step("end4", "ScenarioEndCheckFlowElement", ObjectiveDescriptionKey="Game_Objective_DefeatWave"),
    ], [copy.deepcopy(death)], pools=[("Paladin", 4), ("PaladinSimplified", 3)], extra=climbable)

    # 5: door waves.
    # The patrols out of the right door walk a beat across the yard until an arrow finds them.
    out[5] = level(5, walls() + ramp() + [door("door_l", [-8, 0, 30]), door("door_r", [8, 0, 30]),
                                          patrol_route("route5", [[6, 0, 24], [-6, 0, 24], [0, 0, 20]])], [], [
        step("doors", "DoorSpawnFlowElement", Atomic=True, ObjectiveDescriptionKey="Game_Objective_HoldGate",
             _intervalDuration=4, _waveSpawnAmount=8,
             _doorInfos=[{"Door": ref("door_l"), "Types": ["Paladin", "PaladinSimplified"]},
                         {"Door": ref("door_r"), "Types": ["Paladin", "Patrol"]}]),
        step("end5", "ScenarioEndCheckFlowElement", ObjectiveDescriptionKey="Game_Objective_DefeatWave"),
    ], [copy.deepcopy(death)], pools=[("Paladin", 4)], extra=climbable)

    # 6: defend a unit - friendly soldiers hold a line the enemy walks to.
    # The enemy wades the ford (dressing.py) while a bowman on the far bank covers it.
    out[6] = level(6, walls() + [marker_canvas([defend_marker("def1", "ally1"), defend_marker("def2", "ally2")])], [
        marker("ally1", "Ally 1", "InfantrySelcuqs", "Blue", [-3, 0, 10], 0),
        marker("ally2", "Ally 2", "InfantrySelcuqs", "Blue", [3, 0, 10], 0),
        point("d_west", [-12, 0, 32]), point("d_east", [12, 0, 32]),
        red("Ranger", "bank6", [-7, 0, 33]), red("Ranger", "bank6b", [7, 0, 33]),
    ], [
        step("heal6", "SetRewardedHealFlowElement", Atomic=True, EnableAds=True, KillMeleeUnitsInRange=True,
             KillRange=6),
        step("defend", "WaveScenarioFlowElement", Atomic=True, ObjectiveDescriptionKey="Game_Objective_Defend",
             _spawnPoints=[ref("d_west"), ref("d_east")], _spawnStyle="Iterative", WaveDuration=36,
             WaveSpawnAmount=8, _types=["Paladin", "PaladinSimplified"]),
        step("end6", "ScenarioEndCheckFlowElement", ObjectiveDescriptionKey="Game_Objective_DefeatWave"),
    ], [copy.deepcopy(death), cond("fail_defend", "DefendUnitsFailElement",
                                   _authorings=[ref("ally1"), ref("ally2")])],
        pools=[("Paladin", 3), ("PaladinSimplified", 3)], look=DODGE)

    # 7: escort a unit to a checkpoint past guards and patrols.
    out[7] = level(7, walls() + [marker_canvas([defend_marker("def_scout", "scout"),
                                                point_marker("goal", "checkpoint", "escort")])], [
        marker("scout", "Scout", "Princess", "Blue", [-10, 0, 8], 30),
        point("checkpoint", [10, 0, 30], 0),
        red("GuardSelcuqs", "guard1", [4, 0, 22]),
        red("Patrol", "patrol1", [-4, 0, 26]),
        red("Paladin", "walker1", [8, 0, 34]),
    ], [
        step("escort", "MoveToCheckPointFlowElement", ObjectiveDescriptionKey="Game_Objective_Escort",
             _authoring=ref("scout"), _checkPoint=ref("checkpoint"), _speed=1.2, _useRotation=True),
        step("end7", "ScenarioEndCheckFlowElement", ObjectiveDescriptionKey="Game_Objective_DefeatWave"),
    ], [copy.deepcopy(death), cond("fail_scout", "WaveFailElement", _authoring=ref("scout"))])

    # 8: a gate only heavy arrows break; the defenders behind it.
    # The defenders sally out up the ramp; the gate stands beyond its foot.
    out[8] = level(8, walls() + ramp(), [
        marker("gate", "Gate", "DestructableGate", "Red", [0, 0, 28]),
        red("Ranger", "archer8", [-10, 0, 30]), red("Ranger", "archer8b", [12, 0, 33]),
        red("PaladinArmored", "armored8", [10, 0, 30]),
        red("Paladin", "inf8", [7, 0, 34]),
        point("g_west", [-10, 0, 31]), point("g_east", [10, 0, 31]),
    ], [
        step("gate_hit", "HitTargetFlowElement", ObjectiveDescriptionKey="Game_Objective_Gate",
             _hitTargets=[{"Authorings": [ref("gate")], "Kill": True, "Key": "Game_Objective_GateName"}]),
        # The garrison behind the gate comes out once it falls: swordsmen, an armoured one among them.
        step("sally8", "WaveScenarioFlowElement", Atomic=True, ObjectiveDescriptionKey="Game_Objective_DefeatWave",
             _spawnPoints=[ref("g_west"), ref("g_east")], _spawnStyle="Iterative", WaveDuration=16,
             WaveSpawnAmount=5, _types=["Paladin", "PaladinArmored", "PaladinSimplified"]),
        step("end8", "ScenarioEndCheckFlowElement", ObjectiveDescriptionKey="Game_Objective_DefeatWave"),
    ], [copy.deepcopy(death)], pools=[("Paladin", 2), ("PaladinArmored", 2), ("PaladinSimplified", 2)], look=DODGE,
        extra=climbable)

    # 9: a barrel chain - blowing the barrels ends the fight; losing the last soldier to them is fine.
    # The camp charges up the ramp past the barrels; the tent stands out of their blast (4.5), so
    # only the player's own arrows can bring it down before the fight is over.
    # The chain takes the one by the barrels (a blast kill scores five times over, so one is
    # reward enough); the rest of the camp and its guard, who come out through the palisade's gap
    # (dressing.py) with a bowman, are won by arrows.
    out[9] = level(9, walls() + ramp(), [
        marker("barrel1", "Barrel 1", "ExplosiveBarrel", "Red", [-3, 0, 24]),
        marker("barrel2", "Barrel 2", "ExplosiveBarrelSingle", "Red", [0, 0, 25]),
        marker("barrel3", "Barrel 3", "ExplosiveBarrel", "Red", [3, 0, 24]),
        marker("tent", "Tent", "ChefTent", "Red", [8, 0, 33]),
        red("Paladin", "camp1", [-2, 0, 27]), red("Paladin", "camp2", [-9, 0, 31]),
        red("Assassin", "camp3", [6, 0, 28]),
        point("c_gate", [0, 0, 44]), point("c_west", [-12, 0, 38]),
    ], [
        step("barrels", "ScenarioEndCheckFlowElement", ObjectiveDescriptionKey="Game_Objective_BarrelChain",
             _required=[ref("barrel1"), ref("barrel2"), ref("barrel3")], _exceptions=[ref("camp2"), ref("camp3")]),
        step("guard9", "WaveScenarioFlowElement", Atomic=True, ObjectiveDescriptionKey="Game_Objective_DefeatWave",
             _spawnPoints=[ref("c_gate"), ref("c_west")], _spawnStyle="Iterative", WaveDuration=24,
             WaveSpawnAmount=3, _types=["Paladin", "Ranger"]),
        step("end9", "ScenarioEndCheckFlowElement", ObjectiveDescriptionKey="Game_Objective_DefeatWave"),
    ], [copy.deepcopy(death), cond("fail_tent", "DestructionFailElement", _authoring=ref("tent"))],
        pools=[("Paladin", 3), ("Ranger", 2)], look=DODGE, extra=climbable)

    # 10: burst archers on the walls with event-driven waves between their bursts.
    top = rampart_top()
    out[10] = level(10, walls() + ramp() + rampart(top), [
        red("RangerWatchman", "watch1", [-5, top, 36]), red("RangerPatrolWatchman", "watch2", [5, top, 36]),
        red("RangerWatchman", "watch3", [0, top, 36]),
        point("e_west", [-10, 0, 30]), point("e_east", [10, 0, 30]),
    ], [
        step("burst_wave", "EventTriggeredWaveScenarioFlowElement", Atomic=True,
             ObjectiveDescriptionKey="Game_Objective_DefeatWave", _spawnPoints=[ref("e_west"), ref("e_east")],
             _spawnStyle="Iterative", WaveDuration=6, WaveSpawnAmount=4, _types=["Paladin", "PaladinSimplified"],
             _completeAuthoring=ref("watch1")),
        step("clear10", "ScenarioEndCheckFlowElement", ObjectiveDescriptionKey="Game_Objective_DefeatWave"),
        step("garrison10", "WaveScenarioFlowElement", Atomic=True, ObjectiveDescriptionKey="Game_Objective_DefeatWave",
             _spawnPoints=[ref("e_west"), ref("e_east")], _spawnStyle="Iterative", WaveDuration=22,
             WaveSpawnAmount=10, _types=["Paladin", "PaladinArmored", "Assassin"]),
        step("end10", "ScenarioEndCheckFlowElement", ObjectiveDescriptionKey="Game_Objective_DefeatWave"),
    ], [copy.deepcopy(death)], pools=[("Paladin", 3), ("PaladinSimplified", 2), ("PaladinArmored", 2), ("Assassin", 2)],
        look=DODGE, extra=climbable)

    # 11: a map step between two fights.
    # The camp's swordsman and the soldiers from the door climb the ramp; the archer patrols.
    out[11] = level(11, walls() + ramp() + [door("door_m", [0, 0, 32])], [
        red("RangerPatrol", "rp1", [-8, 0, 28]), red("Paladin", "p11", [6, 0, 26]),
        red("GuardSelcuqs", "g11", [3, 0, 30]), red("Ranger", "r11", [10, 0, 33]),
        point("m_west", [-10, 0, 30]), point("m_east", [10, 0, 30]),
    ], [
        step("first11", "ScenarioEndCheckFlowElement", ObjectiveDescriptionKey="Game_Objective_DefeatWave"),
        step("map11", "MapFlowElement", _unlockedPieceIndex=1),
        step("publish11", "EventPublisherFlowElement", Atomic=True, _eventTypeString="Game.Scenario.InfoEvent",
             _eventInfos=[{"Name": "InfoKey", "Type": "string", "Value": "Game_Objective_MapNext"}]),
        step("controller11", "ChangeControllerStateFlowElement", Atomic=True, ControllerState=True),
        # One unit from the door: the wave after it ends when that unit falls, and any fall of a
        # door unit advances the flow, so a second door unit would have to die before the wave began.
        # The link holds the pooled body for the whole level, so the door's kind (an assassin, who
        # waits by the door until shot) is one no later wave brings: a wave soldier in the same
        # body would advance the flow again when he fell, past the last wave before it had spawned.
        step("door11", "DoorSpawnFlowElement", Atomic=True, ObjectiveDescriptionKey="Game_Objective_HoldGate",
             _intervalDuration=2.5, _waveSpawnAmount=1, _doorInfos=[{"Door": ref("door_m"), "Types": ["Assassin"]}]),
        step("wave11", "EventTriggeredWaveScenarioFlowElement", Atomic=True,
             ObjectiveDescriptionKey="Game_Objective_DefeatWave", _spawnPoints=[ref("m_west"), ref("m_east")],
             _spawnStyle="Random", WaveDuration=4, WaveSpawnAmount=3, _types=["Paladin", "PaladinSimplified"],
             _doorSpawn=ref("door11")),
        step("clear11", "ScenarioEndCheckFlowElement", ObjectiveDescriptionKey="Game_Objective_DefeatWave"),
        step("last11", "WaveScenarioFlowElement", Atomic=True, ObjectiveDescriptionKey="Game_Objective_DefeatWave",
             _spawnPoints=[ref("m_west"), ref("m_east")], _spawnStyle="Iterative", WaveDuration=30,
             WaveSpawnAmount=9, _types=["Paladin", "PaladinArmored", "Ranger"]),
        step("end11", "ScenarioEndCheckFlowElement", ObjectiveDescriptionKey="Game_Objective_DefeatWave"),
    ], [copy.deepcopy(death)], pools=[("Paladin", 3), ("PaladinSimplified", 2), ("PaladinArmored", 1), ("Ranger", 2)],
        look=DODGE, extra=climbable)

    # 12: the final battle with every enemy kind.
    kinds = ["Paladin", "PaladinArmored", "PaladinSimplified", "Patrol", "GuardSelcuqs", "Assassin", "Ranger",
             "RangerPatrol", "RangerWatchman", "RangerPatrolWatchman", "Chapter4Boss"]
    champion_gate = {"name": "Champion Gate", "id": "champion_gate", "template": "Art/Templates/SpawnDoor",
                     "position": near([0, 0, 37.5]), "rotation": [0, 180, 0]}
    out[12] = level(12, walls() + [door("door_f1", [-10, 0, 34]), door("door_f2", [10, 0, 34]), champion_gate], [
        red("Chapter4Boss", "boss", [0, 0, 34]), red("GuardSelcuqs", "guard12", [-4, 0, 28]),
        red("Assassin", "assassin12", [4, 0, 28]), red("RangerWatchman", "watch12", [-12, 0, 30]),
        red("RangerPatrol", "rpatrol12", [12, 0, 30]),
        marker("ally12", "Ally", "InfantrySelcuqs", "Blue", [0, 0, 12], 0),
        point("f_west", [-14, 0, 32]), point("f_mid", [0, 0, 36]), point("f_east", [14, 0, 32]),
    ], [
        # The champion's gate swings open behind him with a creak as the battle begins.
        step("anim12", "SetAnimationStateFlowElement", Atomic=True, _stateName="Open", _value=True,
             _animator=ref("champion_gate"), _sound="CastleDoor", _dontWaitToComplete=True),
        step("wave12", "WaveScenarioFlowElement", Atomic=True, ObjectiveDescriptionKey="Game_Objective_DefeatWave",
             _spawnPoints=[ref("f_west"), ref("f_mid"), ref("f_east")], _spawnStyle="Random", WaveDuration=20,
             WaveSpawnAmount=15, _types=kinds[:-1]),
        step("doors12", "DoorSpawnFlowElement", Atomic=True, ObjectiveDescriptionKey="Game_Objective_HoldGate",
             _intervalDuration=2, _waveSpawnAmount=8,
             _doorInfos=[{"Door": ref("door_f1"), "Types": ["Paladin", "PaladinArmored"]},
                         {"Door": ref("door_f2"), "Types": ["Patrol", "Assassin"]}]),
        step("end12", "ScenarioEndCheckFlowElement", ObjectiveDescriptionKey="Game_Objective_DefeatWave",
             _required=[ref("boss")]),
    ], [copy.deepcopy(death)], pools=[(k, 3) for k in kinds[:-1]], look=DODGE)
    return out


def check_waves(n, scene):
    """A wave mistake that loads and runs but spoils a level, refused when the scenes are written:
    a wave that ends when a door's soldier falls keeps that link on the pooled body for the whole
    level, so a later wave of the same kind (which may get the same body) would end a later step
    when its soldier fell."""
    steps = {}
    for obj in scene["objects"]:
        if obj.get("name") == "Steps":
            for st in obj["children"]:
                steps[st["id"]] = st["components"][0]
    kinds = {}
    for oid, c in steps.items():
        if c["type"].endswith("WaveScenarioFlowElement"):
            kinds[oid] = set(c["_types"])
        elif c["type"].endswith("DoorSpawnFlowElement"):
            kinds[oid] = {k for d in c["_doorInfos"] for k in d["Types"]}
    for oid, c in steps.items():
        door = c.get("_doorSpawn")
        if not door:
            continue
        shared = {o: kinds[o] & kinds[door["ref"]] for o in kinds if o != door["ref"]}
        for other, both in shared.items():
            if both:
                raise SystemExit(f"Level{n}: step {other} spawns {'/'.join(sorted(both))}, the kind of the door "
                                 f"step {door['ref']} whose soldier's fall ends step {oid}")


def main():
    check = "--check" in sys.argv
    stale = []
    for n, scene in sorted(levels().items()):
        check_waves(n, scene)
        path = os.path.join(ROOT, "assets", "scenes", f"Level{n}.json")
        text = json.dumps(scene, indent=1, ensure_ascii=False) + "\n"
        old = open(path).read() if os.path.exists(path) else None
        if old != text:
            stale.append(path)
            if not check:
                open(path, "w").write(text)
    if check and stale:
        print("out of date:", *stale)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
