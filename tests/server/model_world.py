#!/usr/bin/env python3
"""Model mode of the practice server: a small game service for several
clients at once, written from the protocol as the client's tests need it,
with no code of the client.

  practice_server.py --model [--log log.jsonl] [--version 20]
                     [--no-answer GetS,X,Purge] [--ok-acks] [--bot NAME=TEXT,TEXT,...]
                     [--max-seconds 60]

prints {"game": port} on stdout and serves until --max-seconds pass or its
standard input closes. It keeps:

  sessions    one per connection: nickname, session id, state (0 free,
              1 playing, 2 watching, 3 just arrived), rating 1500/0;
              "Quillmarble" is always listed, free, and never answers
  lobby       "@Ask" (the players, then "#Ask:Endall|"), "@See:" (live
              matches), "@Match:<nick>" (the unfinished matches below), "@GetInfo:"
              (a small card), "@Dispo:"/"@NoInv:" (the player is free again;
              a match it played is over), arrivals "#Add:" and departures
              "#Leave:" to every other session
  invitations "@Inv:B:len$t" gives B "#Inv:A:len$t"; "@Play:A:len$t" from B
              starts match n: "#Play:B:len:n:1$t" to A (A sends the game
              start), "#Play:A:len:n:0$t" to B; "@Play:Quillmarble:len$t"
              starts a match against the computer opponent at once;
              "@Refuse:", "@CancelInv:" are passed on
  relay       "@STo:<name>:", "@SToS:<id>:" and "@SToSP:<id>:" deliver the
              rest of the message, as it stands, to that session, and a game
              payload (not "#" or ">") of a match's player to its watchers;
              matches are numbered from 801
  match       "@GetS:<name>" answers "#GetS:<id>", "@Save:<pos>" stores the
              position, "@X:" answers "#X:", "@Purge:" answers "#Purge:"
              (after everything already relayed to that session), "@EndG:",
              "@EndG2:" are recorded, "@Watch:n" answers "#Watch:" and
              "#WatchS:" with the first position of the match's next game
              (also of a match still to come) and makes the session a
              watcher from there, "@RevancheF:" starts
              the rematch or, against "Quillmarble", answers "#RevancheF:3"
  unfinished  a match with points that ends before either player reaches
              them (a player stopped it or left) is kept for each player
              that is a session, with its scores and last saved position:
              "#Match:n: <opponent> ><own>\xe0<other>[<length>]"; against
              "Quillmarble" "@Replay:n$" resumes it with "#Replay:Quillmarble:
              1:<score 1>:<score 2>:<length>:<Y|N>:n:<position>$"
  residents   --resident Name lists a player of the server's own that accepts
              any invitation (the inviter sends the game starts) and plays
              its side through the relay: a legal play of the
              independent move generator, never a double, every double taken
  bots        --bot Name=T1,T2 lists a scripted opponent "Name" that accepts
              any invitation (the inviter waits for the game start) and then
              sends the texts T1, T2... as its game messages ("\\u00XX"
              escapes allowed); a first text "@Replay:<position>" resumes
              the match from that position instead; a text "?P" holds the
              texts after it until the opponent sends the bot a message
              that begins with P; it answers nothing else
  hostile     --hostile P=TEXT sends TEXT (the bytes as they stand) to a
              session each time it gives a command that begins with P,
              after the command's own answer
  busy        --every MS=TEXT sends TEXT to every logged-in session each MS
              milliseconds (a server that never falls silent)
  chat        "@SMes:All:<text>" gives every other session
              "#SMes:A(<nick>)<text>"; "@Silent:T"/"@Silent:F" are accepted
  stored      "@Mess:<name>:<text>" keeps a message for that nickname (case
              ignored, connected or not); "@GetMess:" hands the session's
              messages over as "#GetMess:<from>:<dd/mm/yy>:<hh>:<mm>:<text>",
              oldest first, then "#GetMess:Endall", and forgets them
cards       "@GetInfo:<nick>" answers "#GetInfo:", "#GetInfo2:" (country,
              place, nickname) and "#Summary:" (game counts, last
              connection: the server's clock now, address, e-mail, map
              position, photo) from the
              card the player uploaded with "@SetInfo:" (nick, password,
              name, text, sex, text, flags) and "@Pays:" (country, e-mail,
              position), else a card with empty texts, country FR, no photo; "@GetInfo2:<nick>"
              answers the same card with "#GetInfoI:", "#GetInfo2I:",
              "#SummaryI:" (the inviter's card)
rankings    "@Class:20", "@ClassE:20" (players by rating, by experience),
              "@ClassP:<code>" (those of a country) answer one "#Class:" line
              "place:nick:rating:exp:+won -lost +0:country" each, ties
              sharing a place; "@ClassM:" the countries; then
              "#Class:Endall|"
history     "@History:<n>:<nick>" answers at most n "#History:" lines
              "dd-mm-yy hh:mm opponent points points length elo/exp elo/exp
              note", the matches the model saw end ("@EndG:") and, for a
              player without any, two against the computer opponent; then
              "#History:Endall|"
operator    operator levels, "@Master:" and "@SeePos:" are operator_desk.py's
crowd       --crowd PLAYERS,MATCHES lists that many more players, who never
              answer, and live matches among them (to measure a big lobby);
              "@Flood:N" then answers N of their "#Add:" and "#State:"
              messages at once, and the arrival of "FloodEnd"

--back-once follows the first "#See:Endall" with "#Err:1000" (back to the
connection page, the session's lists already sent).

--no-answer leaves "@GetS:", "@X:" or "@Purge:" unanswered, to test waits;
--ok-acks sends "ok|" after every game message it relays.

--accounts FILE gives the service accounts, kept in that JSON file as the
sign-up desk (registration_desk.py) keeps them: a connection that begins
with "@Lgn:", "@Setup:" or "@Id:" is the sign-up wizard's and is answered by
the desk; "@New:" then needs a known account and its password ("#Err:1|",
"#Err:2|" otherwise), and an account still waiting for its identification
number gets "#Err:1030|" and logs in after "@Id:<nick>:<number>".

The log holds every byte each way, one JSON object a line:
  {"t": seconds, "conn": n, "nick": name, "dir": "C>S" or "S>C", "data": text}
with the bytes as the characters of a latin-1 text. Texts are Windows-1252
bytes throughout; nothing is trimmed.
"""

import json
import re
import select
import socket
import time

import preferences_desk
import operator_desk
import registration_desk
import resident_player

COMPUTER = "Quillmarble"


def b(text):
    return text.encode("latin-1")


class Player:
    """A listed player: a connected client, or one that lives in the server
    (the computer opponent, scripted bots). Subclasses receive what the
    server gives them through deliver()."""

    def __init__(self, world, nick, sid):
        self.world = world
        self.nick = nick
        self.sid = sid
        self.state = 3
        self.rating = "1500"
        self.exp = 0
        self.info = "M"
        self.match = None
        self.watching = None

    def deliver(self, data):
        pass

    def ask_line(self):
        return f"#Ask:{self.nick}:{self.state}:{self.rating}/{self.exp}:{self.info}|"


class ComputerOpponent(Player):
    """Quillmarble: listed, free, never answers; a match against it is
    played by the client itself."""

    def __init__(self, world):
        super().__init__(world, COMPUTER, "0")
        self.state = 0
        self.info = "O"


class ScriptedBot(Player):
    """Accepts every invitation and then sends its texts to the opponent."""

    def __init__(self, world, nick, texts):
        super().__init__(world, nick, str(world.next_sid()))
        self.state = 0
        self.texts = texts
        self.opponent = None
        self.held = []

    def invited(self, inviter, length, text):
        texts = list(self.texts)
        if texts and texts[0].startswith("@Replay:"):
            # A resumed match: the inviter goes on from this position.
            position = texts.pop(0)[len("@Replay:"):]
            match = self.world.start_match(inviter, self, length, text, first_sends=self, announce=False)
            match.position = position
            inviter.deliver(b(f"#Replay:{self.nick}:1:0:0:{length}:N:{match.number}:{position}$|"))
        else:
            match = self.world.start_match(inviter, self, length, text, first_sends=self)
        self.opponent = inviter
        self.held = texts
        self.send_until_held()
        return match

    def send_until_held(self):
        while self.held and not self.held[0].startswith("?"):
            self.world.relay(self, self.opponent, self.held.pop(0))

    def deliver(self, data):
        for piece in data.decode("latin-1").split("|"):
            if self.held and piece and piece.startswith(self.held[0][1:]):
                self.held.pop(0)
                self.send_until_held()


class Resident(Player):
    """Accepts every invitation and plays its side through the relay, giving
    the server the commands a client gives."""

    def __init__(self, world, nick):
        super().__init__(world, nick, str(world.next_sid()))
        self.state = 0
        self.game = None
        self.opponent = None

    def command(self, text):
        self.world.log(self, "C>S", b(text + "|"))
        self.world.handle(self, text)

    def invited(self, inviter, length, text):
        self.opponent = inviter
        self.game = resident_player.ResidentGame(
            length, lambda t: self.command(f"@STo:{inviter.nick}:{t}"), self.command)
        match = self.world.start_match(inviter, self, length, text, first_sends=inviter)
        self.command(f"@GetS:{inviter.nick}")
        return match

    def deliver(self, data):
        if self.game is None:
            return
        for piece in data.decode("latin-1").split("|"):
            if piece and piece != "ok" and piece[0] not in "#>":
                self.game.take(piece)


class Session(Player):
    def __init__(self, world, conn, number):
        super().__init__(world, None, str(world.next_sid()))
        self.conn = conn
        self.number = number
        self.pending = b""
        self.logged_in = False

    def deliver(self, data):
        if not data or self.conn is None:
            return
        self.world.log(self, "S>C", data)
        try:
            self.conn.sendall(data)
        except OSError:
            pass


class Match:
    def __init__(self, number, first, second, length):
        self.number = number
        self.players = [first, second]
        self.length = length
        # In the order of the players; the player whose client sends the
        # game starts (the first unless start_match says otherwise) reports
        # them the other way round.
        self.scores = [0, 0]
        self.sender = first
        self.crawford = False
        self.position = ""
        self.watchers = []
        # The player whose game start was just relayed: its next save is
        # the new game's first position.
        self.starting = None
        self.joining = []
        # Players whose side of the match is over ("@Purge:" or "@Dispo:"),
        # and what waits for the match's end to reach its members.
        self.done = set()
        self.held = []
        self.saves = {first.nick: [], second.nick: []}
        self.endgames = {first.nick: [], second.nick: []}

    def line(self):
        a, c = self.players
        return f"{self.number}: {a.nick}/{c.nick} >{self.scores[0]}\xe0{self.scores[1]}[{self.length}]"

    def points(self):
        code = int(self.length) if str(self.length).isdigit() else 0
        return code - 20000 if code > 20000 else code if code < 9999 else 0

    def unfinished(self):
        return self.points() > 0 and max(self.scores) < self.points()

    def report_scores(self, a, b):
        """The first player's "@EndG:" scores: the receiver of the game
        starts first, then its sender."""
        self.scores = [b, a] if self.sender is self.players[0] else [a, b]

    def unfinished_line(self, p):
        """The line of the player p: the opponent, then p's score first."""
        i = 0 if self.players[0] is p else 1
        other = self.players[1 - i]
        return f"{self.number}: {other.nick} >{self.scores[i]}\xe0{self.scores[1 - i]}[{self.length}]"


class World:
    def __init__(self, version=20, no_answer=(), bots=None, log_path=None, accounts_path=None, ok_acks=False,
                 residents=(), live=(), hostile=()):
        self.version = version
        # (command prefix, bytes): what a hostile server adds to its answers.
        self.hostile = [(prefix, text.encode("latin-1")) for prefix, text in hostile]
        self.ok_acks = ok_acks
        self.back_once = False
        # With an accounts file the service has accounts: the sign-up desk
        # makes them, and a login must name one with its password.
        self.desk = registration_desk.Desk(accounts_path, instant=False) if accounts_path else None
        self.no_answer = set(no_answer)
        self.players = []
        self.matches = {}
        self.finished = []
        self.unfinished = {}  # upper-case nickname: {match number: Match}
        self.waiting_watchers = {}  # match number: sessions
        self.mailboxes = {}  # upper-case nickname: [(sender, date, hh, mm, text)]
        self.violations = []
        self.sid_counter = 100
        self.match_counter = 800
        self.started = time.monotonic()
        self.log_file = open(log_path, "w", encoding="utf-8") if log_path else None
        self.players.append(ComputerOpponent(self))
        for nick, texts in (bots or {}).items():
            self.players.append(ScriptedBot(self, nick, texts))
        for nick in residents:
            self.players.append(Resident(self, nick))
        self.commands = [
            ("@Ver:", self.on_ver), ("@New:", self.on_new), ("@Ask", self.on_ask), ("@See:", self.on_see),
            ("@Match:", self.on_match_list), ("@GetInfo:", self.on_getinfo), ("@GetInfo2:", self.on_getinfo2), ("@Dispo:", self.on_dispo),
            ("@NoInv:", self.on_dispo), ("@Inv:", self.on_inv), ("@Play:", self.on_play), ("@Replay:", self.on_replay),
            ("@Refuse:", self.on_refuse), ("@CancelInv:", self.on_cancel), ("@GetS:", self.on_gets),
            ("@STo:", self.on_sto), ("@SToS:", self.on_stos), ("@SToSP:", self.on_stos),
            ("@Save:", self.on_save), ("@X:", self.on_x), ("@Purge:", self.on_purge),
            ("@EndG2:", self.on_endg2), ("@EndG:", self.on_endg), ("@Watch:", self.on_watch),
            ("@RevancheF:", self.on_revanchef), ("@Leave:", self.on_leave),
            ("@Lgn:", self.on_lgn), ("@Setup:", self.on_setup), ("@Id:", self.on_id),
            ("@SetInfo:", self.on_setinfo), ("@Pays:", self.on_pays), ("@ClassE:", self.on_class_e),
            ("@ClassM:", self.on_class_countries), ("@ClassP:", self.on_class_p), ("@Class:", self.on_class),
            ("@History:", self.on_history),
            ("@SMes:All:", self.on_smes), ("@Silent:", self.on_silent), ("@Mess:", self.on_mess),
            ("@GetMess:", self.on_getmess),
        ]
        self.preferences = preferences_desk.PreferencesDesk(self)
        self.commands += self.preferences.commands()
        self.operators = operator_desk.Desk(self, live)
        self.commands = self.operators.commands() + self.commands
        # Uploaded cards and finished matches, by upper-case nickname.
        self.cards = {}
        self.histories = {}

    # ------------------------------------------------------------ helpers

    def next_sid(self):
        self.sid_counter += 1
        return self.sid_counter

    def log(self, session, direction, data):
        if not self.log_file:
            return
        # Passwords and identification numbers never go into the log.
        text = re.sub(r"(@(?:New|Setup|Id):[^:|]*:)([^:|]*)", lambda m: m.group(1) + "*" * 8, data.decode("latin-1"))
        entry = {"t": round(time.monotonic() - self.started, 4), "conn": getattr(session, "number", 0),
                 "nick": session.nick, "dir": direction, "data": text}
        self.log_file.write(json.dumps(entry) + "\n")
        self.log_file.flush()

    def find(self, name):
        for p in self.players:
            if p.nick is not None and p.nick.upper() == name.upper():
                return p
        return None

    def find_sid(self, sid):
        for p in self.players:
            if p.sid == sid:
                return p
        return None

    def broadcast(self, data, but=None):
        for p in self.players:
            if p is not but and isinstance(p, Session) and p.logged_in:
                p.deliver(data)

    def set_state(self, p, state, rest=None, hold_for=None):
        p.state = state
        tail = rest if rest is not None else (f"{p.rating}/{p.exp}" if state == 0 else "")
        data = b(f"#State:{p.nick}:{state}" + (f":{tail}" if tail else "") + "|")
        if hold_for is None:
            self.broadcast(data)
            return
        # The match's other members learn of it once their side is over too,
        # so that the last game messages reach them first.
        members = [q for q in hold_for.players + hold_for.watchers if q is not p]
        for q in self.players:
            if q is p or not (isinstance(q, Session) and q.logged_in):
                continue
            if q in members:
                hold_for.held.append((q, data))
            else:
                q.deliver(data)

    def start_match(self, first, second, length, text, first_sends, announce=True):
        self.match_counter += 1
        m = Match(self.match_counter, first, second, length)
        m.sender = first_sends
        self.matches[m.number] = m
        for p in (first, second):
            p.match = m
        for p, other in ((first, second), (second, first)):
            flag = "1" if p is first_sends else "0"
            if announce:
                p.deliver(b(f"#Play:{other.nick}:{length}:{m.number}:{flag}${text}|"))
        for p in (first, second):
            if not isinstance(p, ComputerOpponent):
                self.set_state(p, 1)
        self.broadcast(b(f"#See:{m.line()}|"))
        return m

    def end_match(self, m):
        if m.number not in self.matches:
            return
        del self.matches[m.number]
        self.finished.append(m)
        if m.unfinished():
            for p in m.players:
                if isinstance(p, Session):
                    self.unfinished.setdefault(p.nick.upper(), {})[m.number] = m
        for p in m.players:
            if p.match is m:
                p.match = None
            if isinstance(p, Resident) and p.state != 0:
                self.set_state(p, 0)  # its opponent left before the end
        for w in m.watchers:
            w.watching = None
        for q, data in m.held:
            q.deliver(data)
        m.held = []
        self.broadcast(b(f"#EndMatch:{m.number}:{m.scores[0]}\xe0{m.scores[1]}[{m.length}]|"))

    def relay(self, sender, target, payload):
        """A payload for one player, and for the watchers of the sender's
        match when it is a game message between its two players."""
        if target is None:
            return
        m = sender.match
        if m and COMPUTER in (p.nick for p in m.players):
            self.violations.append(f"game message of a match against {COMPUTER}: {payload!r}")
        game = m and target in m.players and payload[:1] not in ("#", ">")
        ack = b"ok|" if game and self.ok_acks else b""
        target.deliver(b(payload + "|") + ack)
        if game:
            for w in m.watchers:
                w.deliver(b(payload + "|") + ack)
            if payload.startswith(("you:", "me:")):
                # Who waits to watch gets everything after the game start;
                # the position to start from follows with the starter's save.
                m.starting = sender
                m.joining = self.waiting_watchers.pop(m.number, [])
                m.watchers.extend(m.joining)

    # ------------------------------------------------------------ commands

    def handle(self, s, command):
        for prefix, handler in self.commands:
            if command.startswith(prefix):
                handler(s, command[len(prefix):])
                for trigger, text in self.hostile:
                    if command.startswith(trigger):
                        s.deliver(text)
                return
        self.violations.append(f"unknown command from {s.nick}: {command!r}")

    def on_ver(self, s, rest):
        pass

    def on_new(self, s, rest):
        fields = rest.split(":")
        nick = fields[0]
        other = self.find(nick)
        s.deliver(b(f"#Ver:{self.version}|"))
        if not nick or (other is not None and other is not s):
            s.deliver(b"#Err:4|")
            return
        if self.desk:
            account = self.desk.account(nick)
            if account is None or account.get("password") != (fields[1] if len(fields) > 1 else None):
                s.deliver(b"#Err:1|" if account is None else b"#Err:2|")
                return
            if "id" in account:
                # The number sent by e-mail was never typed: asked for now.
                s.awaiting_id = nick
                s.deliver(b"#Err:1030|")
                return
        self.log_in(s, nick)

    def log_in(self, s, nick):
        s.nick = nick
        s.logged_in = True
        s.state = 3
        s.deliver(b"#Err:0|")
        level = operator_desk.level_of(nick)
        if level:
            s.deliver(b(f"#SysopR:{level}|"))
        if getattr(self, "after_login", b""):
            s.deliver(self.after_login)
        self.broadcast(b(f"#Add:{nick}:{s.rating}/{s.exp}:{s.info}|"), but=s)

    def on_lgn(self, s, rest):
        s.language = rest

    def on_setup(self, s, rest):
        if self.desk and not s.logged_in:
            s.deliver(b(self.desk.answer("@Setup:" + rest, getattr(s, "language", "FR"))))

    def on_id(self, s, rest):
        if not self.desk or s.logged_in:
            return
        nick = getattr(s, "awaiting_id", None)
        reply = self.desk.answer("@Id:" + rest, getattr(s, "language", "FR"))
        if nick is None:
            s.deliver(b(reply))  # the sign-up wizard's number
        elif reply == "#Err:1100|" and rest.split(":")[0].upper() == nick.upper():
            s.awaiting_id = None
            s.deliver(b(f"#Ver:{self.version}|"))
            self.log_in(s, nick)
        else:
            s.deliver(b(f"#Ver:{self.version}|#Err:3|"))

    def on_ask(self, s, rest):
        lines = "".join(p.ask_line() for p in self.players if p.nick)
        s.deliver(b(lines + "#Ask:Endall|"))

    def on_see(self, s, rest):
        s.deliver(b("".join(f"#See:{m.line()}|" for m in self.matches.values()) + "#See:Endall|"))
        if self.back_once:
            # The service sends the user back to the connection page once,
            # after the session's lists.
            self.back_once = False
            s.deliver(b"#Err:1000|")

    def on_match_list(self, s, rest):
        if not s.logged_in:
            return
        lines = "".join(f"#Match:{m.unfinished_line(s)}|" for m in self.unfinished.get(s.nick.upper(), {}).values())
        s.deliver(b(lines + "#Match:Endall|"))

    def on_replay(self, s, rest):
        number = rest.partition("$")[0]
        kept = self.unfinished.get(s.nick.upper(), {})
        m = kept.get(int(number)) if number.isdigit() else None
        if m is None or COMPUTER not in (p.nick for p in m.players):
            return
        del kept[m.number]
        m.done = set()
        self.matches[m.number] = m
        for p in m.players:
            p.match = m
        self.set_state(s, 1)
        # The resuming player (the first) sends the game starts: its score
        # comes second.
        c, a = m.scores
        s.deliver(b(f"#Replay:{COMPUTER}:1:{a}:{c}:{m.length}:{'Y' if m.crawford else 'N'}:{m.number}:{m.position}$|"))
        self.broadcast(b(f"#See:{m.line()}|"))

    def on_getinfo(self, s, rest, mark=""):
        p = self.find(rest)
        if not p:
            return
        card = self.cards.get(p.nick.upper(), {})
        country = card.get("country", "FR")
        s.deliver(b(f"#GetInfo{mark}:{card.get('name', '')}:{card.get('text1', '')}:{card.get('sex', '')}:"
                    f"{card.get('text2', '')}:{p.rating}:{p.exp}:{card.get('flags', 'TTFTF')}:{country}:|"
                    f"#GetInfo2{mark}:{country}::{p.nick}|"
                    f"#Summary{mark}:F0 O{p.exp} M0:{time.strftime('%d-%m-%y %H:%M')}:127.0.0.1:"
                    f"{card.get('email', '')}:{card.get('position', '')}:{card.get('photo', '')}|"))

    def on_getinfo2(self, s, rest):
        # The inviter's card: the same card, its messages marked "I".
        self.on_getinfo(s, rest, "I")

    def on_setinfo(self, s, rest):
        f = rest.split(":")
        if len(f) < 7 or not s.logged_in or f[0].upper() != s.nick.upper():
            self.violations.append(f"bad @SetInfo: from {s.nick}: {rest!r}")
            return
        card = self.cards.setdefault(s.nick.upper(), {})
        card.update(name=f[2], text1=f[3], sex=f[4].strip(), text2=f[5], flags=f[6])

    def on_pays(self, s, rest):
        f = rest.split(":", 2)
        card = self.cards.setdefault(s.nick.upper(), {})
        card.update(country=f[0], email=f[1] if len(f) > 1 else "", position=f[2] if len(f) > 2 else "")

    def ranked(self, key, country=None):
        players = [p for p in self.players if p.nick and p.nick != COMPUTER]
        if country:
            players = [p for p in players if self.cards.get(p.nick.upper(), {}).get("country", "FR") == country]
        players.sort(key=key, reverse=True)
        lines, place = [], 0
        for i, p in enumerate(players):
            if i == 0 or key(p) != key(players[i - 1]):
                place = i + 1
            won = len(self.histories.get(p.nick.upper(), []))
            c = self.cards.get(p.nick.upper(), {}).get("country", "FR")
            lines.append(f"#Class:{place}:{p.nick}:{p.rating}:{p.exp}:+{won} -0 +0:{c}|")
        return lines

    @staticmethod
    def rating(p):
        return float(str(p.rating).replace(",", "."))

    def on_class(self, s, rest):
        s.deliver(b("".join(self.ranked(self.rating)[:20]) + "#Class:Endall|"))

    def on_class_e(self, s, rest):
        s.deliver(b("".join(self.ranked(lambda p: p.exp)[:20]) + "#Class:Endall|"))

    def on_class_p(self, s, rest):
        s.deliver(b("".join(self.ranked(self.rating, rest.upper())[:20]) + "#Class:Endall|"))

    def on_class_countries(self, s, rest):
        counts = {}
        for p in self.players:
            if p.nick and p.nick != COMPUTER:
                c = self.cards.get(p.nick.upper(), {}).get("country", "FR")
                counts[c] = counts.get(c, 0) + 1
        lines = [f"#Class:{i + 1}:{c}:1500:{n}:+0 -0 +0:{c}|"
                 for i, (c, n) in enumerate(sorted(counts.items(), key=lambda x: -x[1]))]
        s.deliver(b("".join(lines) + "#Class:Endall|"))

    def on_history(self, s, rest):
        count, _, nick = rest.partition(":")
        lines = self.histories.get(nick.upper()) or [
            f"01-12-26 20:15 {COMPUTER} 5 3 5 1500/0 1500/0 0", f"30-11-26 18:40 {COMPUTER} 1 3 3 1500/0 1500/0 0"]
        n = int(count) if count.isdigit() else 20
        s.deliver(b("".join(f"#History:{line}|" for line in lines[:n]) + "#History:Endall|"))

    def on_dispo(self, s, rest):
        m = s.match
        if s.watching is not None:
            if s in s.watching.watchers:
                s.watching.watchers.remove(s)
            s.watching = None
        if m is None:
            self.set_state(s, 0)
            return
        m.done.add(s)
        self.set_state(s, 0, hold_for=m)
        if all(p in m.done or not isinstance(p, Session) for p in m.players):
            self.end_match(m)

    def on_inv(self, s, rest):
        name, _, tail = rest.partition(":")
        length, _, text = tail.partition("$")
        target = self.find(name)
        if isinstance(target, Resident) and target.state != 0:
            s.deliver(b(f"#Refuse:{target.nick}:{tail}|"))  # busy with another match
        elif isinstance(target, (ScriptedBot, Resident)):
            target.invited(s, length, text)
        elif isinstance(target, Session):
            target.deliver(b(f"#Inv:{s.nick}:{tail}|"))
            s.invited = getattr(s, "invited", set()) | {target.nick.upper()}

    def on_play(self, s, rest):
        name, _, tail = rest.partition(":")
        length, _, text = tail.partition("$")
        if name == COMPUTER:
            self.start_match(s, self.players[0], length, text, first_sends=s)
            return
        inviter = self.find(name)
        if isinstance(inviter, Session) and s.nick.upper() in getattr(inviter, "invited", set()):
            inviter.invited.discard(s.nick.upper())
            self.start_match(inviter, s, length, text, first_sends=inviter)

    def on_refuse(self, s, rest):
        name, _, tail = rest.partition(":")
        target = self.find(name)
        if target:
            target.deliver(b(f"#Refuse:{s.nick}:{tail}|"))

    def on_cancel(self, s, rest):
        target = self.find(rest)
        if target:
            target.deliver(b(f"#CancelInv:{s.nick}|"))

    def on_gets(self, s, rest):
        target = self.find(rest)
        if "GetS" not in self.no_answer and target:
            s.deliver(b(f"#GetS:{target.sid}|"))

    def on_sto(self, s, rest):
        name, _, payload = rest.partition(":")
        self.relay(s, self.find(name), payload)

    def on_stos(self, s, rest):
        sid, _, payload = rest.partition(":")
        self.relay(s, self.find_sid(sid), payload)

    def on_smes(self, s, rest):
        self.broadcast(b(f"#SMes:A({s.nick}){rest}|"), but=s)

    def on_silent(self, s, rest):
        pass

    def on_mess(self, s, rest):
        name, _, text = rest.partition(":")
        now = time.localtime()
        self.mailboxes.setdefault(name.upper(), []).append(
            (s.nick, time.strftime("%d/%m/%y", now), f"{now.tm_hour:02d}", f"{now.tm_min:02d}", text))

    def on_getmess(self, s, rest):
        for sender, date, hh, mm, text in self.mailboxes.pop(s.nick.upper(), []):
            s.deliver(b(f"#GetMess:{sender}:{date}:{hh}:{mm}:{text}|"))
        s.deliver(b("#GetMess:Endall|"))

    def on_save(self, s, rest):
        m = s.match
        if m:
            m.position = rest
            m.saves.setdefault(s.nick, []).append(rest)
            if m.starting is s:
                m.starting = None
                for w in m.joining:
                    self.begin_watching(w, m)
                m.joining = []

    def on_x(self, s, rest):
        if "X" not in self.no_answer:
            s.deliver(b"#X:|")

    def on_purge(self, s, rest):
        if s.match is not None:
            s.match.done.add(s)
        if "Purge" not in self.no_answer:
            s.deliver(b"#Purge:|")

    def on_endg2(self, s, rest):
        pass

    def on_endg(self, s, rest):
        m = s.match
        if m:
            fields = rest.split(":")
            m.endgames.setdefault(s.nick, []).append(rest)
            if len(fields) >= 2 and m.players[0] is s:
                if all(f.isdigit() for f in fields[:2]):
                    m.report_scores(int(fields[0]), int(fields[1]))
                m.crawford = len(fields) > 2 and fields[2] == "Y"
                other = m.players[1].nick if len(m.players) > 1 else COMPUTER
                when = time.strftime("%d-%m-%y %H:%M")
                self.histories.setdefault(s.nick.upper(), []).insert(
                    0, f"{when} {other} {m.scores[0]} {m.scores[1]} 1 {s.rating}/{s.exp} 1500/0 0")

    def on_watch(self, s, rest):
        # A watcher comes in at the start of the match's next game (a match
        # that has not begun yet included), where both players' boards are
        # the game's start.
        if rest.isdigit():
            self.waiting_watchers.setdefault(int(rest), []).append(s)

    def begin_watching(self, s, m):
        a, c = m.players
        s.deliver(b(f"#Watch:{a.nick}:{c.nick}:{m.scores[0]}:{m.scores[1]}:{m.length}:N:{m.number}:{m.position}|"
                    f"#WatchS:{m.position}|"))
        s.watching = m
        self.set_state(s, 2, str(m.number))

    def on_revanchef(self, s, rest):
        name, _, length = rest.partition(":")
        if name == COMPUTER:
            s.deliver(b"#RevancheF:3|")
            return
        other = self.find(name)
        if other:
            s.deliver(b"#RevancheF:1|")
            other.deliver(b"#RevancheF:0|")

    def on_leave(self, s, rest):
        self.drop(s)

    # ------------------------------------------------------------ sessions

    def drop(self, s):
        if s.conn is None:
            return
        try:
            s.conn.close()
        except OSError:
            pass
        s.conn = None
        if s in self.players:
            self.players.remove(s)
        if s.match is not None:
            self.end_match(s.match)
        if s.watching is not None and s in s.watching.watchers:
            s.watching.watchers.remove(s)
        if s.logged_in:
            self.broadcast(b(f"#Leave:{s.nick}|"))

    def received(self, s, data):
        self.log(s, "C>S", data)
        s.pending += data
        while b"|" in s.pending:
            piece, s.pending = s.pending.split(b"|", 1)
            if piece:
                self.handle(s, piece.decode("latin-1"))
        # "@Leave:" comes without its bar.
        if s.pending == b"@Leave:":
            s.pending = b""
            self.drop(s)

    def close(self):
        if self.log_file:
            self.log_file.close()
            self.log_file = None


class Bystander(Player):
    """One of a crowd that fills the lobby: listed, maybe playing a live
    match, never answering."""


def populate(world, players, matches):
    """Adds a crowd of `players` listed players, the first 2 * `matches` of
    them playing `matches` live matches among themselves, with ratings,
    experience, sexes, memberships and countries that vary."""
    countries = ["FR", "BE", "CH", "CA", "US", "ES", "DE", "IT"]
    crowd = []
    for i in range(players):
        p = Bystander(world, f"Joueur{i:04d}" if i % 2 else f"JOUEUR{i:04d}x", str(10000 + i))
        p.state = 0 if i % 5 else 3
        p.rating = f"{1200 + (i * 37) % 900},{i % 100:02d}"
        p.exp = (i * 13) % 2000
        p.info = "MF-"[i % 3] + " " + "TF"[i % 2] + countries[i % len(countries)]
        crowd.append(p)
    for k in range(min(matches, players // 2)):
        first, second = crowd[2 * k], crowd[2 * k + 1]
        world.match_counter += 1
        m = Match(world.match_counter, first, second, 1 + 2 * (k % 6))
        m.scores = [k % 3, k % 2]
        world.matches[m.number] = m
        first.match = second.match = m
        first.state = second.state = 1
    world.players.extend(crowd)

    def flood(session, rest):
        # "@Flood:N": N arrivals and state changes of the crowd in one go,
        # then the arrival of "FloodEnd".
        count = int(rest or 0)
        parts = []
        for i in range(count):
            p = crowd[i % len(crowd)] if crowd else None
            if p is None:
                break
            if i % 2:
                parts.append(f"#State:{p.nick}:{(i // 2) % 3 if p.match is None else 1}|")
            else:
                parts.append(f"#Add:{p.nick}:{p.rating}/{p.exp}:{p.info}|")
        session.deliver(b("".join(parts) + "#Add:FloodEnd:1500/0:M TFR|"))

    world.commands.insert(0, ("@Flood:", flood))


def parse_bots(entries):
    bots = {}
    for entry in entries or []:
        name, _, texts = entry.partition("=")
        bots[name] = [t.encode("latin-1").decode("unicode_escape") for t in texts.split(",") if t]
    return bots


def serve(listener, world, deadline, every=()):
    """Runs the world over the listener until the deadline; `every` holds
    (milliseconds, bytes) sent to each logged-in session that often."""
    sessions = {}
    count = 0
    next_at = [time.monotonic() + ms / 1000.0 for ms, _ in every]
    try:
        while time.monotonic() < deadline:
            now = time.monotonic()
            for i, (ms, text) in enumerate(every):
                if now >= next_at[i]:
                    next_at[i] = now + ms / 1000.0
                    for s in list(sessions.values()):
                        if s.logged_in:
                            s.deliver(text)
            socks = [listener] + [s.conn for s in sessions.values() if s.conn is not None]
            wait = min(0.5, max(0.0, deadline - time.monotonic()))
            if next_at:
                wait = max(0.0, min(wait, min(next_at) - time.monotonic()))
            ready, _, _ = select.select(socks, [], [], wait)
            for sock in ready:
                if sock is listener:
                    conn, _ = listener.accept()
                    conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                    count += 1
                    s = Session(world, conn, count)
                    sessions[conn] = s
                    world.players.append(s)
                    continue
                s = sessions.get(sock)
                if s is None:
                    continue
                try:
                    data = sock.recv(65536)
                except OSError:
                    data = b""
                if data:
                    world.received(s, data)
                if not data or s.conn is None:
                    sessions.pop(sock, None)
                    world.drop(s)
    finally:
        world.close()
