#!/usr/bin/env python3
"""Writes the lobby's country lists DATA/PAYS.FR, PAYS.US and PAYS.SP (one
"CODE name" line each, Windows-1252) from the ISO 3166 list of Debian's
iso-codes and its French and Spanish translations, and copies the 16 by 11
flags of famfamfam-flag-png to DATA/FLAGS/<CODE>.png.

  mkcountries.py <iso_3166-1.json> <locale folder> <flags folder> <DATA folder>
"""

import gettext
import json
import os
import shutil
import sys
import unicodedata


def windows1252(text):
    out = []
    for ch in text:
        try:
            out.append(ch.encode("cp1252"))
        except UnicodeEncodeError:
            # A letter the code page lacks loses its accent.
            plain = unicodedata.normalize("NFKD", ch).encode("cp1252", errors="ignore")
            out.append(plain or b"?")
    return b"".join(out)


def translator(locale_dir, language):
    path = os.path.join(locale_dir, language, "LC_MESSAGES", "iso_3166-1.mo")
    try:
        with open(path, "rb") as f:
            return gettext.GNUTranslations(f).gettext
    except OSError:
        return lambda text: text


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    listing, locale_dir, flags_dir, data_dir = sys.argv[1:]
    with open(listing, encoding="utf-8") as f:
        countries = json.load(f)["3166-1"]
    for suffix, language in (("FR", "fr"), ("US", None), ("SP", "es")):
        tr = translator(locale_dir, language) if language else (lambda text: text)
        lines = []
        for c in countries:
            name = c.get("common_name") or c["name"]
            translated = tr(name)
            if translated == name and "common_name" in c:
                translated = tr(c["name"])
            lines.append(c["alpha_2"].encode("ascii") + b" " + windows1252(translated) + b"\r\n")
        with open(os.path.join(data_dir, "PAYS." + suffix), "wb") as f:
            f.write(b"".join(sorted(lines)))
    out_flags = os.path.join(data_dir, "FLAGS")
    os.makedirs(out_flags, exist_ok=True)
    for c in countries:
        source = os.path.join(flags_dir, c["alpha_2"].lower() + ".png")
        if os.path.exists(source):
            shutil.copyfile(source, os.path.join(out_flags, c["alpha_2"] + ".png"))


if __name__ == "__main__":
    main()
