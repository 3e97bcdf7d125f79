#!/usr/bin/env python3
"""Writes Data/common/Ogtr.cfg, the built-in replacement list, from the table below.

An entry is replaced wherever it ends under the caret, inside words too, so every
wrong form here is one that no correct French word contains; a leading space
keeps short forms from matching the end of a longer word.
Run: python3 tools/make_ogtr.py
"""
import os

ENTRIES = [
    ("acceuil", "accueil"),
    ("receuil", "recueil"),
    ("language", "langage"),
    ("dévellopp", "développ"),
    ("dévelopement", "développement"),
    ("apeller", "appeler"),
    ("rapeller", "rappeler"),
    ("connection", "connexion"),
    ("parmis", "parmi"),
    ("malgrés", "malgré"),
    ("malgrès", "malgré"),
    ("quelques fois", "quelquefois"),
    ("au jour d'hui", "aujourd'hui"),
    ("aujourdhui", "aujourd'hui"),
    ("ajourd'hui", "aujourd'hui"),
    ("néamoins", "néanmoins"),
    ("dilemne", "dilemme"),
    ("éxact", "exact"),
    ("éxemple", "exemple"),
    ("ortographe", "orthographe"),
    (" sa va ", " ça va "),
    (" ca va ", " ça va "),
    (" si il ", " s'il "),
    (" si ils ", " s'ils "),
    ("bizzare", "bizarre"),
    ("carément", "carrément"),
    ("notament", "notamment"),
    ("apparament", "apparemment"),
    ("fréquement", "fréquemment"),
    ("mourrir", "mourir"),
    ("courrir", "courir"),
    ("sucession", "succession"),
    ("ammener", "amener"),
    ("accomoder", "accommoder"),
    ("aggression", "agression"),
    ("addresse", "adresse"),
    ("apartement", "appartement"),
    ("baterie", "batterie"),
    ("hypotèse", "hypothèse"),
    ("occurence", "occurrence"),
    ("personellement", "personnellement"),
    ("professionel", "professionnel"),
    ("traditionel", "traditionnel"),
    ("exeption", "exception"),
    ("cauchemard", "cauchemar"),
    ("remerciment", "remerciement"),
    ("rénumération", "rémunération"),
    ("infractus", "infarctus"),
    ("conaissance", "connaissance"),
    ("connaisance", "connaissance"),
    ("quant même", "quand même"),
    ("comme même", "quand même"),
    ("entrain de ", "en train de "),
    ("en faite ", "en fait "),
    ("tempérement", "tempérament"),
    ("naturelement", "naturellement"),
    ("actuelement", "actuellement"),
    ("réelement", "réellement"),
    ("éventuelement", "éventuellement"),
    ("aquérir", "acquérir"),
    ("parceque", "parce que"),
]


def main():
    rows = []
    for wrong, right in ENTRIES:
        # Two entries for one wrong form: the second would never be reached.
        assert wrong.lower() not in (w.lower() for w, _ in rows), wrong
        # A replacement that ends with its own wrong form would match again.
        assert not right.lower().endswith(wrong.lower()), wrong
        rows.append((wrong, right))
    lines = [f"0#{r}={w}" for r, (w, _) in enumerate(rows, 1)]
    lines += [f"1#{r}={c}" for r, (_, c) in enumerate(rows, 1)]
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "Data", "common", "Ogtr.cfg")
    with open(out, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp1252"))


if __name__ == "__main__":
    main()
