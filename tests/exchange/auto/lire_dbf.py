"""Reads dBASE files with Debian's dbfread and prints, as one JSON object keyed by file name,
each file's fields (name, type, length, decimals) and records (values as dbfread reads them,
dates as "yyyy-mm-dd", blank numbers and dates as null).

  lire_dbf.py FICHIER...
"""
import datetime
import json
import os
import sys

from dbfread import DBF


def valeur(v):
    if isinstance(v, datetime.date):
        return v.isoformat()
    return v


def main():
    r = {}
    for chemin in sys.argv[1:]:
        t = DBF(chemin, encoding="cp850", char_decode_errors="strict")
        r[os.path.basename(chemin)] = {
            "champs": [[f.name, f.type, f.length, f.decimal_count] for f in t.fields],
            "lignes": [[valeur(v) for v in ligne.values()] for ligne in t],
        }
    json.dump(r, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
