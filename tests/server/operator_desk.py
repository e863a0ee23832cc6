"""Operator commands and match previews of the model world (model_world.py).

levels      "Warden" is granted the full operator level 1 at login
              ("#SysopR:1|"), "Deputy" the level 2
"@Master:<code>[:<args>]" from an operator answers "#Display:Master <code>
              <args>" (a notice); "2" also gives the named player
              "#Sysop:<message>", "32" gives it to everyone; a command not
              offered at the sender's level, or from a session without a
              level, is a violation and is not answered
"@Match:<nick>" from an operator, for another player, answers that
              player's matches as "#Match:<n>: <opponent> ><s1>\xe0<s2>[<len>]"
              then "#Match:Endall" (the model world answers the rest)
"@SeePos:<n>[:<PLAYER>]" answers "#SeePos:0:<position>[ <dd/mm/yy>]|" with
              the last position of match n (the player part is an
              operator's), "#SeePos:2:|" when the match has none
--live "First,Second,length,score1,score2,position[,dd/mm/yy]" lists a
              match between two of the server's own players, in play from
              that position, for the previews
"""

LEVELS = {"Warden": 1, "Deputy": 2}
# Commands a level-2 operator is not offered (their numbers from the
# console's table: |Tag| >= 100 there).
FULL_LEVEL_ONLY = {3, 6, 7, 11, 14, 15, 16, 19, 50}


def level_of(nick):
    return LEVELS.get(nick, 0)


def parse_live(entry):
    fields = entry.split(",")
    if len(fields) < 6:
        raise ValueError("--live needs First,Second,length,score1,score2,position[,date]")
    first, second, length, s1, s2, position = fields[:6]
    return first, second, int(length), (int(s1), int(s2)), position, fields[6] if len(fields) > 6 else ""


class Desk:
    def __init__(self, world, live=()):
        self.world = world
        self.dates = {}  # match number: date of its preview
        for entry in live:
            self.add_live(*parse_live(entry))

    def add_live(self, first, second, length, scores, position, date):
        import model_world  # noqa: E402 (the two modules know each other)
        players = []
        for nick in (first, second):
            p = self.world.find(nick) or model_world.ScriptedBot(self.world, nick, [])
            if p not in self.world.players:
                self.world.players.append(p)
            players.append(p)
        m = self.world.start_match(players[0], players[1], length, "", players[0], announce=False)
        m.scores = list(scores)
        m.position = position
        self.dates[m.number] = date

    def commands(self):
        return [("@Master:", self.on_master), ("@SeePos:", self.on_seepos), ("@Match:", self.on_match)]

    def on_match(self, s, rest):
        if not level_of(s.nick) or rest.upper() == (s.nick or "").upper():
            self.world.on_match_list(s, rest)
            return
        lines = []
        for m in self.world.matches.values():
            nicks = [p.nick.upper() for p in m.players]
            if rest.upper() in nicks:
                i = nicks.index(rest.upper())
                lines.append(f"#Match:{m.number}: {m.players[1 - i].nick} >{m.scores[i]}\xe0{m.scores[1 - i]}[{m.length}]|")
        s.deliver(("".join(lines) + "#Match:Endall|").encode("latin-1"))

    def on_seepos(self, s, rest):
        number = rest.split(":")[0]
        m = self.world.matches.get(int(number)) if number.isdigit() else None
        if not m or not m.position:
            s.deliver(b"#SeePos:2:|")
            return
        date = self.dates.get(m.number, "")
        s.deliver(("#SeePos:0:" + m.position + (" " + date if date else "") + "|").encode("latin-1"))

    def on_master(self, s, rest):
        code, _, args = rest.partition(":")
        level = level_of(s.nick) if getattr(s, "logged_in", False) else 0
        if level == 0 or not code.isdigit() or (level == 2 and int(code) in FULL_LEVEL_ONLY):
            self.world.violations.append(f"operator command at level {level} from {s.nick}: {rest!r}")
            return
        if code == "2":
            name, _, message = args.partition(":")
            target = self.world.find(name)
            if target:
                target.deliver(("#Sysop:" + message + "|").encode("latin-1"))
        elif code == "32":
            self.world.broadcast(("#Sysop:" + args + "|").encode("latin-1"))
        s.deliver(("#Display:Master " + code + " " + args.replace(":", " ") + "|").encode("latin-1"))
