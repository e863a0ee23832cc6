"""The preferences' requests for the model world's accounts, written from
the protocol as the client's tests need it:

  "@Img:<J|G|B|X><nick>:<len>:<escaped bytes>"  the player's photo: the
        length counts the escaped bytes (byte 1 and the byte plus 64 stand
        for a byte of 32 or less or "|"); a photo of another player, a wrong
        length, a stray byte or one above 5120 bytes is a violation. The
        card then names the photo "X" (being checked).
  "@ResetElo:<nick>"  the player's own rating goes back to 1500.
  "@RenameP:<new>"    "#RenameP:0|" when the name is free, "#RenameP:2|"
        when a player has it.
"""

PHOTO_MAX = 5120


def unescape_photo(data):
    """The photo's bytes, or None when the escape is broken."""
    out = bytearray()
    i = 0
    while i < len(data):
        byte = data[i]
        if byte == 1:
            value = data[i + 1] - 64 if i + 1 < len(data) else -1
            if not (0 <= value <= 32 or value == 124):
                return None
            out.append(value)
            i += 2
            continue
        if byte <= 32 or byte == 124:
            return None
        out.append(byte)
        i += 1
    return bytes(out)


class PreferencesDesk:
    """Violations go to the world's list and, so that a test sees them, to its
    log as entries of direction "violation"."""

    def __init__(self, world):
        self.world = world
        # Upper-case nickname: (type letter, photo bytes).
        self.photos = {}

    def violation(self, s, text):
        self.world.violations.append(text)
        self.world.log(s, "violation", text.encode("latin-1", "replace"))

    def commands(self):
        return [("@Img:", self.on_img), ("@ResetElo:", self.on_reset_elo), ("@RenameP:", self.on_rename)]

    def on_img(self, s, rest):
        letter, rest = rest[:1], rest[1:]
        nick, _, rest = rest.partition(":")
        length, _, data = rest.partition(":")
        raw = data.encode("latin-1")
        photo = unescape_photo(raw)
        if (letter not in "JGBX" or not s.logged_in or nick.upper() != s.nick.upper() or not length.isdigit()
                or int(length) != len(raw) or photo is None or not 0 < len(photo) <= PHOTO_MAX):
            self.violation(s, f"bad @Img: from {s.nick}: {letter}{nick}:{length}: ({len(raw)} bytes)")
            return
        self.photos[s.nick.upper()] = (letter, photo)
        self.world.cards.setdefault(s.nick.upper(), {})["photo"] = "X"

    def on_reset_elo(self, s, rest):
        if not s.logged_in or rest.upper() != s.nick.upper():
            self.violation(s, f"bad @ResetElo: from {s.nick}: {rest!r}")
            return
        s.rating = "1500"

    def on_rename(self, s, rest):
        taken = self.world.find(rest) is not None
        s.deliver(f"#RenameP:{2 if taken else 0}|".encode("latin-1"))
