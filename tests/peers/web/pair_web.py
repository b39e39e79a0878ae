#!/usr/bin/python3
"""A web server on loopback for the HTTP client's tests and the feed and update services.

Plain routes (GET and POST):
  /echo            200 text/plain: the request line, its header lines, an empty line, the body
  /sans-type       200 without a Content-Type header
  /protege         200 with Basic credentials --utilisateur/--mot-de-passe, else 401
  /statut/NNN      status NNN with its standard reason phrase
  /lent            answers after --delai seconds
  /octets/N        N bytes of application/octet-stream

The services: a SOAP POST to /service names its operation (DemanderInfosDynamiques,
DemanderURLMiseAJour). The request document (the text of its Demande element) is written
into --journal as NNNN-<operation>.xml. The answer's Reponse text is read from
--reponses/<operation>.xml at each call (an empty Reponse when that file is absent); a
file <operation>.fault there makes a SOAP fault whose faultstring is its content.
With --cert and --cle it speaks https. Prints "pret PORT" once listening (--port 0 takes a port the system chooses).
"""
import argparse
import base64
import http.server
import os
import ssl
import threading
import time
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

SOAP = "http://schemas.xmlsoap.org/soap/envelope/"
NS = "urn:kestrany:InfosDynamiques"


class Gestionnaire(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    compteur = 0
    verrou = threading.Lock()

    def log_message(self, *args):
        pass

    def corps(self):
        n = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(n) if n else b""

    def repondre(self, statut, donnees=b"", type_mime="text/plain", entetes=()):
        self.send_response(statut)
        if type_mime:
            self.send_header("Content-Type", type_mime)
        for nom, valeur in entetes:
            self.send_header(nom, valeur)
        self.send_header("Content-Length", str(len(donnees)))
        self.end_headers()
        self.wfile.write(donnees)

    def do_GET(self):
        self.traiter(self.corps())

    def do_POST(self):
        self.traiter(self.corps())

    def traiter(self, corps):
        o = self.server.options
        chemin = self.path.split("?")[0]
        if chemin == "/echo":
            lignes = [self.requestline] + ["%s: %s" % (k, v) for k, v in self.headers.items()]
            self.repondre(200, ("\r\n".join(lignes) + "\r\n\r\n").encode() + corps)
        elif chemin == "/sans-type":
            self.repondre(200, b"sans type", None)
        elif chemin == "/protege":
            attendu = "Basic " + base64.b64encode(
                ("%s:%s" % (o.utilisateur, o.mot_de_passe)).encode("cp1252")).decode()
            if self.headers.get("Authorization") == attendu:
                self.repondre(200, b"bienvenue")
            else:
                self.repondre(401, b"", "text/plain", [("WWW-Authenticate", 'Basic realm="essai"')])
        elif chemin.startswith("/statut/"):
            self.repondre(int(chemin[8:]), b"statut")
        elif chemin == "/lent":
            time.sleep(o.delai)
            self.repondre(200, b"enfin")
        elif chemin.startswith("/octets/"):
            n = int(chemin[8:])
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(n))
            self.end_headers()
            bloc = b"x" * 65536
            while n > 0:
                self.wfile.write(bloc[: min(n, len(bloc))])
                n -= len(bloc)
        elif chemin == "/service":
            self.service(corps)
        else:
            self.repondre(404, b"absent")

    def service(self, corps):
        o = self.server.options
        try:
            enveloppe = ET.fromstring(corps)
            operation = list(enveloppe.find("{%s}Body" % SOAP))[0]
            nom = operation.tag.split("}")[-1]
            demande = "".join(e.text or "" for e in operation.iter() if e.tag.split("}")[-1] == "Demande")
        except Exception as e:  # a request that is no SOAP call
            self.repondre(400, str(e).encode())
            return
        with Gestionnaire.verrou:
            Gestionnaire.compteur += 1
            numero = Gestionnaire.compteur
        if o.journal:
            with open(os.path.join(o.journal, "%04d-%s.xml" % (numero, nom)), "w", encoding="utf-8") as f:
                f.write(demande)
        faute = os.path.join(o.reponses or "", nom + ".fault")
        if o.reponses and os.path.exists(faute):
            with open(faute, encoding="utf-8") as f:
                texte = f.read()
            xml = ('<?xml version="1.0" encoding="UTF-8"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="%s">'
                   "<SOAP-ENV:Body><SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
                   "<faultstring>%s</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>"
                   % (SOAP, escape(texte)))
            self.repondre(500, xml.encode(), "text/xml; charset=utf-8")
            return
        reponse = ""
        fichier = os.path.join(o.reponses or "", nom + ".xml")
        if o.reponses and os.path.exists(fichier):
            with open(fichier, encoding="utf-8") as f:
                reponse = f.read()
        xml = ('<?xml version="1.0" encoding="UTF-8"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="%s">'
               '<SOAP-ENV:Body><NS1:%sResponse xmlns:NS1="%s"><return><Reponse>%s</Reponse></return>'
               "</NS1:%sResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>" % (SOAP, nom, NS, escape(reponse), nom))
        self.repondre(200, xml.encode(), "text/xml; charset=utf-8")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port", type=int, required=True)
    p.add_argument("--utilisateur", default="jean")
    p.add_argument("--mot-de-passe", default="s3cret")
    p.add_argument("--delai", type=float, default=5.0)
    p.add_argument("--reponses")
    p.add_argument("--journal")
    p.add_argument("--cert", help="serve https with this certificate")
    p.add_argument("--cle")
    o = p.parse_args()
    serveur = http.server.ThreadingHTTPServer(("127.0.0.1", o.port), Gestionnaire)
    if o.cert:
        contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        contexte.load_cert_chain(o.cert, o.cle)
        serveur.socket = contexte.wrap_socket(serveur.socket, server_side=True)
    serveur.daemon_threads = True
    serveur.options = o
    print("pret", serveur.server_address[1], flush=True)
    serveur.serve_forever()


if __name__ == "__main__":
    main()
