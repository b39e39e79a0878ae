"""The hosted exchange service of the marks product, for the tests: SOAP over HTTPS on loopback.

Operations (document/literal, SOAP actions "http://tempuri.org/IDbfFileUploaderWcfService/<name>"):
Echo, WorkingAndCurrentServerDataBaseFullPathAreTheyDifferent, Upload, and the Raise...FaultException
operations that answer their fault. Every request must carry basic authentication; with --identite
it must be exactly that text (after Base64), else 401.

An Upload is checked as the service checks it: the size, the MD5 digest (hexadecimal) and the
number of files of the zip against the members sent; a mismatch answers its fault. Each request is
recorded in DOSSIER/requetes.log (operation, then the Authorization header); each accepted upload
writes its zip to DOSSIER/NomFichierZip and its members to DOSSIER/NomFichierZip.json.
Prints "pret PORT" once listening (--port 0 takes a port the system chooses).

  pair_semravel.py --port P --dossier D --cert C --cle K [--identite USER:PASSWORD]
                   [--statut N] [--faute NOM] [--echo TEXTE]
                   [--base-courante CHEMIN] [--different]
"""
import argparse
import base64
import hashlib
import http.server
import io
import json
import os
import ssl
import sys
import xml.etree.ElementTree as ET
import zipfile

SOAP = "http://schemas.xmlsoap.org/soap/envelope/"
SERVICE = "http://tempuri.org/"
DTO = "http://schemas.datacontract.org/2004/07/Kestrany.Hosting.DbfFileUploader.Business.Dto"
ACTION = SERVICE + "IDbfFileUploaderWcfService/"
RAISE = {
    "RaiseFileSizeFaultException": "FileSizeFaultException",
    "RaiseFileHashMd5FaultException": "FileHashMd5FaultException",
    "RaiseFileNameFaultException": "FileNameFaultException",
    "RaiseFileNbInZipFileFaultException": "FileNbInZipFileFaultException",
    "RaiseServerSideFaultException": "ServerSideFaultException",
    "RaiseWorkingDatabaseFullPathFaultException": "WorkingDatabaseFullPathFaultException",
    "RaiseExtensionXmlFaultException": "ExtensionXmlFaultException",
}


def enveloppe(corps):
    return ('<?xml version="1.0" encoding="utf-8"?><s:Envelope xmlns:s="%s"><s:Body>%s</s:Body></s:Envelope>'
            % (SOAP, corps)).encode("utf-8")


def faute(nom):
    return enveloppe('<s:Fault><faultcode>s:Client</faultcode><faultstring xml:lang="fr-FR">%s</faultstring>'
                     '<detail><%s xmlns="%s" xmlns:i="http://www.w3.org/2001/XMLSchema-instance"/></detail>'
                     '</s:Fault>' % (nom, nom, DTO))


def echapper(texte):
    return texte.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


class Service(http.server.BaseHTTPRequestHandler):
    options = None

    def log_message(self, *args):
        pass

    def repondre(self, statut, corps=b""):
        self.send_response(statut)
        self.send_header("Content-Type", "text/xml; charset=utf-8")
        self.send_header("Content-Length", str(len(corps)))
        self.end_headers()
        self.wfile.write(corps)

    def do_GET(self):
        self.repondre(405)

    def do_POST(self):
        o = self.options
        corps = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        action = self.headers.get("SOAPAction", "").strip('"')
        operation = action[len(ACTION):] if action.startswith(ACTION) else ""
        auth = self.headers.get("Authorization", "")
        with open(os.path.join(o.dossier, "requetes.log"), "a") as f:
            f.write("%s\n%s\n" % (operation, auth))
        if not auth.startswith("Basic "):
            return self.repondre(401)
        if o.identite is not None and base64.b64decode(auth[6:]).decode("cp1252") != o.identite:
            return self.repondre(401)
        if o.statut:
            return self.repondre(o.statut)
        try:
            racine = ET.fromstring(corps)
            demande = racine.find("{%s}Body" % SOAP)[0]
        except (ET.ParseError, IndexError, TypeError):
            return self.repondre(400)
        if demande.tag != "{%s}%s" % (SERVICE, operation):
            return self.repondre(400)
        if operation in RAISE:
            return self.repondre(500, faute(RAISE[operation]))
        if operation == "Echo":
            valeur = demande.findtext("{%s}value" % SERVICE) or ""
            texte = o.echo if o.echo is not None else valeur
            return self.repondre(200, enveloppe('<EchoResponse xmlns="%s"><EchoResult>%s</EchoResult>'
                                                '</EchoResponse>' % (SERVICE, echapper(texte))))
        if operation == "WorkingAndCurrentServerDataBaseFullPathAreTheyDifferent":
            resultat = ('<WorkingAndCurrentServerDataBaseFullPathAreTheyDifferentResult xmlns:a="%s">'
                        '<a:CheminCompletBaseCouranteServeur>%s</a:CheminCompletBaseCouranteServeur>'
                        '<a:CheminCompletBaseTravailDifferentBaseCouranteServeur>%s'
                        '</a:CheminCompletBaseTravailDifferentBaseCouranteServeur>'
                        '</WorkingAndCurrentServerDataBaseFullPathAreTheyDifferentResult>'
                        % (DTO, echapper(o.base_courante), "true" if o.different else "false"))
            return self.repondre(200, enveloppe(
                '<WorkingAndCurrentServerDataBaseFullPathAreTheyDifferentResponse xmlns="%s">%s'
                '</WorkingAndCurrentServerDataBaseFullPathAreTheyDifferentResponse>' % (SERVICE, resultat)))
        if operation == "Upload":
            return self.televerser(demande)
        return self.repondre(400)

    def televerser(self, demande):
        o = self.options
        if o.faute:
            return self.repondre(500, faute(o.faute))
        data = demande.find("{%s}data" % SERVICE)
        if data is None:
            return self.repondre(400)
        membres = {e.tag.split("}")[1]: (e.text or "") for e in data}
        octets = base64.b64decode(membres.get("Fichiers", ""))
        if str(len(octets)) != membres.get("TailleFichiers"):
            return self.repondre(500, faute("FileSizeFaultException"))
        if hashlib.md5(octets).hexdigest().lower() != membres.get("HashMD5", "").lower():
            return self.repondre(500, faute("FileHashMd5FaultException"))
        nom = membres.get("NomFichierZip", "")
        if not nom or "/" in nom or "\\" in nom or not nom.lower().endswith(".zip"):
            return self.repondre(500, faute("FileNameFaultException"))
        try:
            nombre = len(zipfile.ZipFile(io.BytesIO(octets)).namelist())
        except zipfile.BadZipFile:
            return self.repondre(500, faute("FileSizeFaultException"))
        if str(nombre) != membres.get("NbFichiersDsZip"):
            return self.repondre(500, faute("FileNbInZipFileFaultException"))
        with open(os.path.join(o.dossier, nom), "wb") as f:
            f.write(octets)
        membres.pop("Fichiers")
        with open(os.path.join(o.dossier, nom + ".json"), "w") as f:
            json.dump(membres, f)
        return self.repondre(200, enveloppe('<UploadResponse xmlns="%s"/>' % SERVICE))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port", type=int, required=True)
    p.add_argument("--dossier", required=True)
    p.add_argument("--cert", required=True)
    p.add_argument("--cle", required=True)
    p.add_argument("--identite")
    p.add_argument("--statut", type=int, default=0)
    p.add_argument("--faute")
    p.add_argument("--echo")
    p.add_argument("--base-courante", default="")
    p.add_argument("--different", action="store_true")
    Service.options = p.parse_args()
    serveur = http.server.HTTPServer(("127.0.0.1", Service.options.port), Service)
    contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    contexte.load_cert_chain(Service.options.cert, Service.options.cle)
    serveur.socket = contexte.wrap_socket(serveur.socket, server_side=True)
    print("pret", serveur.server_address[1], flush=True)
    serveur.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
