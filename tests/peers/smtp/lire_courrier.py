"""A strict reader of the messages the program sends: Python's e-mail package with its
strict policy, every defect of the message, of a part or of a header an error.

For each message file given, prints one JSON line: the headers it reads, decoded
("From", "To", "Cc", "Reply-To" and "Sender" as lists of [display name, address]),
and its attachments, each with its file name (Content-Disposition), its name
(Content-Type), its description and its bytes in hexadecimal. Also an error: a header
line over 78 characters, an encoded word over 75, a byte that is not 7-bit.
Exits 1 with the reason on the first fault.

  lire_courrier.py MESSAGE.eml...
"""
import email
import email.policy
import json
import re
import sys

ENTETES = ["Subject", "From", "To", "Cc", "Reply-To", "Sender", "Date", "X-Mailer", "Message-ID"]
ADRESSES = {"From", "To", "Cc", "Reply-To", "Sender"}
MOT_ENCODE = re.compile(rb"=\?[^?\s]*\?[QqBb]\?[^?\s]*\?=")


class Faute(Exception):
    pass


def verifier_texte(brut):
    if any(o > 127 for o in brut):
        raise Faute("octet hors de l'ASCII")
    # Every header block: the message's, then each part's (after a boundary line).
    en_tete = True
    for ligne in brut.split(b"\r\n"):
        if en_tete:
            if ligne == b"":
                en_tete = False
                continue
            if len(ligne) > 78:
                raise Faute("ligne d'en-tête de %d caractères : %r" % (len(ligne), ligne))
            for mot in MOT_ENCODE.findall(ligne):
                if len(mot) > 75:
                    raise Faute("mot encodé de %d caractères : %r" % (len(mot), mot))
        elif ligne.startswith(b"--") and len(ligne) > 2:
            en_tete = not ligne.endswith(b"--")


def defauts(nom, objet):
    if objet.defects:
        raise Faute("%s : %r" % (nom, objet.defects))


def lire(chemin):
    with open(chemin, "rb") as f:
        brut = f.read()
    verifier_texte(brut)
    message = email.message_from_bytes(brut, policy=email.policy.strict)
    defauts("message", message)
    entetes = {}
    for nom in ENTETES:
        valeurs = message.get_all(nom)
        if not valeurs:
            continue
        if len(valeurs) > 1:
            raise Faute("en-tête %s répété" % nom)
        valeur = valeurs[0]
        defauts(nom, valeur)
        if nom in ADRESSES:
            entetes[nom] = [[a.display_name, a.addr_spec] for a in valeur.addresses]
        else:
            entetes[nom] = str(valeur)
    pieces = []
    for partie in message.walk():
        defauts("partie", partie)
        for nom, valeur in partie.items():
            defauts(nom, valeur)
        if partie.get_content_disposition() != "attachment":
            continue
        pieces.append({
            "fichier": partie.get_filename(),
            "nom": partie["Content-Type"].params.get("name"),
            "description": str(partie.get("Content-Description", "")),
            "type": partie.get_content_type(),
            "octets": partie.get_payload(decode=True).hex(),
        })
    return {"entetes": entetes, "pieces": pieces}


def main():
    try:
        for chemin in sys.argv[1:]:
            print(json.dumps(lire(chemin), ensure_ascii=False), flush=True)
    except Exception as e:  # the package's own refusals under the strict policy as well
        print("%s : %s" % (chemin, e), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
