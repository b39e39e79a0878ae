"""A strict reader of iCal files, written from the calendar format's grammar alone: it
unfolds lines, splits names, parameters and values, unescapes TEXT values, and refuses
what a careful reader would not take (a bare LF or CR, a physical line above 75 octets, a
fold inside a character, an unescaped comma, semicolon or backslash in a TEXT value, an
unknown escape, a control character, unbalanced components, a calendar or event without
its required properties). Prints one JSON object per file, like lire_ical.py: the
calendar's name and description and, per event, its UID, start, end, summary, place,
detail and last modification. Exits 1 with the file and line on the first fault."""
import json
import re
import sys

LONGUEUR_MAX = 75
NOM = re.compile(r'[A-Za-z0-9-]+\Z')
# Properties whose value is TEXT (or a list of TEXT for CATEGORIES).
TEXTES = {'SUMMARY', 'LOCATION', 'DESCRIPTION', 'X-WR-CALNAME', 'X-WR-CALDESC', 'UID', 'PRODID',
          'CATEGORIES', 'METHOD'}
DATE_HEURE = re.compile(r'\d{8}T\d{6}Z?\Z')
DATE = re.compile(r'\d{8}\Z')


class Malforme(Exception):
    pass


def controle(c):
    return (ord(c) < 0x20 and c != '\t') or ord(c) == 0x7F


def lignes_logiques(octets):
    """The content lines, unfolded, with the number of their first physical line."""
    if not octets.endswith(b'\r\n'):
        raise Malforme('ligne 1: le fichier ne finit pas par CRLF')
    physiques = octets[:-2].split(b'\r\n')
    logiques = []
    for i, p in enumerate(physiques, 1):
        if b'\n' in p or b'\r' in p:
            raise Malforme('ligne %d: LF ou CR isolé' % i)
        if len(p) > LONGUEUR_MAX:
            raise Malforme('ligne %d: %d octets' % (i, len(p)))
        try:
            texte = p.decode('utf-8')  # a fold inside a character leaves halves that do not decode
        except UnicodeDecodeError as e:
            raise Malforme('ligne %d: UTF-8 invalide (%s)' % (i, e))
        if texte[:1] in (' ', '\t'):
            if not logiques:
                raise Malforme('ligne %d: suite sans ligne' % i)
            logiques[-1][1] += texte[1:]
        else:
            if not texte:
                raise Malforme('ligne %d: ligne vide' % i)
            logiques.append([i, texte])
    return logiques


def decouper(numero, ligne):
    """name, {parameter: [values]}, value of a content line."""
    i = 0
    while i < len(ligne) and ligne[i] not in ';:':
        i += 1
    nom = ligne[:i]
    if not NOM.match(nom):
        raise Malforme('ligne %d: nom invalide %r' % (numero, nom))
    parametres = {}
    while i < len(ligne) and ligne[i] == ';':
        i += 1
        j = ligne.find('=', i)
        if j < 0:
            raise Malforme('ligne %d: paramètre sans "="' % numero)
        pnom = ligne[i:j]
        if not NOM.match(pnom):
            raise Malforme('ligne %d: nom de paramètre invalide %r' % (numero, pnom))
        i = j + 1
        valeurs = []
        while True:
            if i < len(ligne) and ligne[i] == '"':
                fin = ligne.find('"', i + 1)
                if fin < 0:
                    raise Malforme('ligne %d: guillemet non fermé' % numero)
                v = ligne[i + 1:fin]
                i = fin + 1
            else:
                j = i
                while j < len(ligne) and ligne[j] not in ';:,"':
                    j += 1
                v = ligne[i:j]
                i = j
            if any(controle(c) for c in v):
                raise Malforme('ligne %d: caractère de contrôle dans un paramètre' % numero)
            valeurs.append(v)
            if i < len(ligne) and ligne[i] == ',':
                i += 1
                continue
            break
        parametres[pnom.upper()] = valeurs
    if i >= len(ligne) or ligne[i] != ':':
        raise Malforme('ligne %d: ":" attendu' % numero)
    valeur = ligne[i + 1:]
    if any(controle(c) for c in valeur):
        raise Malforme('ligne %d: caractère de contrôle dans la valeur' % numero)
    return nom.upper(), parametres, valeur


def texte(numero, valeur, liste=False):
    """A TEXT value unescaped; a list of them when liste."""
    morceaux, courant, i = [], [], 0
    while i < len(valeur):
        c = valeur[i]
        if c == '\\':
            if i + 1 >= len(valeur):
                raise Malforme('ligne %d: "\\" final' % numero)
            s = valeur[i + 1]
            if s in 'nN':
                courant.append('\n')
            elif s in '\\;,':
                courant.append(s)
            else:
                raise Malforme('ligne %d: échappement inconnu "\\%s"' % (numero, s))
            i += 2
            continue
        if c == ',' and liste:
            morceaux.append(''.join(courant))
            courant = []
        elif c in ',;':
            raise Malforme('ligne %d: "%s" non échappé dans un texte' % (numero, c))
        else:
            courant.append(c)
        i += 1
    morceaux.append(''.join(courant))
    return morceaux if liste else morceaux[0]


def date(numero, nom, parametres, valeur):
    if parametres.get('VALUE') == ['DATE']:
        if not DATE.match(valeur):
            raise Malforme('ligne %d: date invalide %s:%s' % (numero, nom, valeur))
    elif not DATE_HEURE.match(valeur):
        raise Malforme('ligne %d: date-heure invalide %s:%s' % (numero, nom, valeur))
    return valeur


def lire(octets):
    pile, calendrier, evenements, courant = [], {}, [], None
    for numero, ligne in lignes_logiques(octets):
        nom, parametres, valeur = decouper(numero, ligne)
        if nom == 'BEGIN':
            if not pile and valeur != 'VCALENDAR':
                raise Malforme('ligne %d: BEGIN:VCALENDAR attendu' % numero)
            pile.append(valeur)
            if valeur == 'VEVENT':
                courant = {}
            continue
        if nom == 'END':
            if not pile or pile[-1] != valeur:
                raise Malforme('ligne %d: END:%s sans son BEGIN' % (numero, valeur))
            pile.pop()
            if valeur == 'VEVENT':
                for requis in ('UID', 'DTSTAMP', 'DTSTART'):
                    if requis not in courant:
                        raise Malforme('ligne %d: événement sans %s' % (numero, requis))
                evenements.append(courant)
                courant = None
            if not pile:
                calendrier['fin'] = numero
            continue
        if not pile or 'fin' in calendrier:
            raise Malforme('ligne %d: propriété hors du calendrier' % numero)
        if nom in TEXTES:
            v = texte(numero, valeur, liste=(nom == 'CATEGORIES'))
        elif nom in ('DTSTART', 'DTEND', 'DTSTAMP', 'LAST-MODIFIED', 'X-CALSTART', 'X-CALEND'):
            v = date(numero, nom, parametres, valeur)
        else:
            v = valeur
        cible = courant if pile[-1] == 'VEVENT' else calendrier
        if nom in cible:
            raise Malforme('ligne %d: %s répété' % (numero, nom))
        cible[nom] = v
    if pile or 'fin' not in calendrier:
        raise Malforme('fin du fichier: calendrier non fermé')
    if calendrier.get('VERSION') != '2.0' or 'PRODID' not in calendrier:
        raise Malforme('calendrier sans VERSION:2.0 ou sans PRODID')
    return calendrier, evenements


def main():
    for chemin in sys.argv[1:]:
        with open(chemin, 'rb') as f:
            octets = f.read()
        try:
            calendrier, evenements = lire(octets)
        except Malforme as e:
            print('%s: %s' % (chemin, e), file=sys.stderr)
            sys.exit(1)
        print(json.dumps({
            'fichier': chemin,
            'nom': calendrier.get('X-WR-CALNAME', ''),
            'description': calendrier.get('X-WR-CALDESC', ''),
            'evenements': [{
                'uid': e['UID'],
                'debut': e['DTSTART'],
                'fin': e.get('DTEND', ''),
                'resume': e.get('SUMMARY', ''),
                'lieu': e.get('LOCATION', ''),
                'detail': e.get('DESCRIPTION', ''),
                'modification': e.get('LAST-MODIFIED', ''),
            } for e in evenements],
        }, ensure_ascii=False))


if __name__ == '__main__':
    main()
