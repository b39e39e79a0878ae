"""The SMS gateway's stand-in: takes the scrambled XML requests the program posts, writes
each one down, and answers with a scrambled XML answer, scripted or by default.

Bodies are "xml=" followed by the document's bytes under the gateway's key sequence: a
16-bit key starts at the seed; each scrambled byte is the plain byte xor the key's high
byte, and the key becomes (C1 - (key + scrambled byte) * C2) mod 65536.

The script is a JSON list of answers, one per request in order; once it is used up every
request gets the default answer. An answer is an object:
  {"reponse": "0", "message": "OK", "version": "3.0", "sms": [{...}]}
      the answer document; "reponse": null leaves out REPONSE, "message": null leaves out
      MESSAGE, "version" defaults to the request's; each "sms" gives the attributes of an
      SMS element ("texte" is its text)
  {"brut": "text"}    that text as the body, not scrambled (a proxy's page, say)
  {"fermer": true}    the connection closes without an answer
The default answer is REPONSE 0 and MESSAGE "OK"; to a status request it adds one SMS per
SMS asked for, with STATUT 2, COUT "0,07" and the text "remis".

Every request is written to the journal as one JSON line: {"chemin": path, "xml": text,
"tete": the request line and header lines exactly as received, the empty line included}.
A body announced as a form (application/x-www-form-urlencoded) is read the way a web
server's form decoder reads it ("+" a blank, "%XX" a byte) before it is unscrambled.

  pair_sms.py --port P --graine G --c1 C1 --c2 C2 --journal J [--script S.json]
"""
import argparse
import http.server
import json
import sys
import threading
import urllib.parse
import xml.etree.ElementTree as ET


class LectureNotee:
    """The connection's reader, keeping the bytes of the request's head as they came."""

    def __init__(self, flux):
        self.flux = flux
        self.tete = b""
        self.complete = False

    def readline(self, *args):
        ligne = self.flux.readline(*args)
        if not self.complete:
            self.tete += ligne
            self.complete = ligne in (b"\r\n", b"\n", b"")
        return ligne

    def read(self, *args):
        return self.flux.read(*args)

    def __getattr__(self, nom):
        return getattr(self.flux, nom)


class Brouilleur:
    def __init__(self, graine, c1, c2):
        self.graine, self.c1, self.c2 = graine, c1, c2

    def _suite(self, octets, chiffrer):
        cle = self.graine
        sortie = bytearray()
        for b in octets:
            s = b ^ (cle >> 8)
            sortie.append(s)
            brouille = s if chiffrer else b
            cle = (self.c1 - (cle + brouille) * self.c2) & 0xFFFF
        return bytes(sortie)

    def crypter(self, octets):
        return b"xml=" + self._suite(octets, True)

    def decrypter(self, octets):
        if not octets.startswith(b"xml="):
            raise ValueError("pas un flux brouillé")
        return self._suite(octets[4:], False)


def reponse_xml(requete, reponse):
    racine = ET.Element("ISMS", {"VERSION": reponse.get("version", requete.get("VERSION", ""))})
    if reponse.get("reponse", "0") is not None:
        ET.SubElement(racine, "REPONSE").text = str(reponse.get("reponse", "0"))
    if reponse.get("message", "OK") is not None:
        ET.SubElement(racine, "MESSAGE").text = reponse.get("message", "OK")
    sms = reponse.get("sms")
    if sms is None:
        maj = requete.find("MAJ")
        sms = [] if maj is None else [
            {"SMSMID": e.get("SMSMID"), "TEL": e.get("TEL"), "STATUT": "2", "COUT": "0,07", "texte": "remis"}
            for e in maj.findall("SMS")]
    for s in sms:
        e = ET.SubElement(racine, "SMS", {k: v for k, v in s.items() if k != "texte"})
        e.text = s.get("texte", "")
    return b'<?xml version="1.0" encoding="ISO-8859-1"?>\n' + ET.tostring(racine, encoding="latin-1",
                                                                          xml_declaration=False)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port", type=int, required=True)
    p.add_argument("--graine", type=int, required=True)
    p.add_argument("--c1", type=int, required=True)
    p.add_argument("--c2", type=int, required=True)
    p.add_argument("--journal", required=True)
    p.add_argument("--script")
    a = p.parse_args()
    brouilleur = Brouilleur(a.graine, a.c1, a.c2)
    script = []
    if a.script:
        with open(a.script) as f:
            script = json.load(f)
    verrou = threading.Lock()

    class Passerelle(http.server.BaseHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def setup(self):
            super().setup()
            self.rfile = LectureNotee(self.rfile)

        def do_POST(self):
            corps = self.rfile.read(int(self.headers.get("Content-Length", "0")))
            if self.headers.get_content_type() == "application/x-www-form-urlencoded":
                corps = urllib.parse.unquote_to_bytes(corps.replace(b"+", b" "))
            try:
                texte = brouilleur.decrypter(corps)
                requete = ET.fromstring(texte)
            except (ValueError, ET.ParseError) as e:
                self.send_error(400, str(e))
                return
            with verrou:
                with open(a.journal, "a") as j:
                    j.write(json.dumps({"chemin": self.path, "xml": texte.decode("latin-1"),
                                        "tete": self.rfile.tete.decode("latin-1")}) + "\n")
                reponse = script.pop(0) if script else {}
            if reponse.get("fermer"):
                self.close_connection = True
                self.connection.close()
                return
            if "brut" in reponse:
                sortie = reponse["brut"].encode("latin-1")
            else:
                sortie = brouilleur.crypter(reponse_xml(requete, reponse))
            self.send_response(200)
            self.send_header("Content-Length", str(len(sortie)))
            self.end_headers()
            self.wfile.write(sortie)

    serveur = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), Passerelle)
    print("pret", serveur.server_address[1], flush=True)
    serveur.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
