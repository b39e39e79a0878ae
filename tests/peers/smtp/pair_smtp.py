"""A real SMTP server for the tests, on loopback: Debian's aiosmtpd behind one port.

Each sender announced is added to DOSSIER/mail.log; each message received is written whole (as the server got it, after the data's dot-unstuffing)
to DOSSIER/NNN.eml, and each envelope to DOSSIER/NNN.env (sender, then recipients, one a line).
Prints "pret PORT" once listening (--port 0 takes a port the system chooses).

  pair_smtp.py --port P --dossier D [--cert C --cle K] [--starttls] [--implicite]
               [--auth LOGIN:MOTDEPASSE] [--refuser ADRESSE]...
"""
import argparse
import asyncio
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Depot:
    def __init__(self, dossier, refuses):
        self.dossier = dossier
        self.refuses = set(refuses)
        self.numero = 0

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        # Every session's sender, also of sessions that send no letter (the settings' test).
        with open(os.path.join(self.dossier, "mail.log"), "a") as f:
            f.write(address + "\n")
        envelope.mail_from = address
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.refuses:
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.numero += 1
        base = os.path.join(self.dossier, "%03d" % self.numero)
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        with open(base + ".env", "w") as f:
            f.write("\n".join([envelope.mail_from] + envelope.rcpt_tos) + "\n")
        return "250 Message accepted for delivery"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port", type=int, required=True)
    p.add_argument("--dossier", required=True)
    p.add_argument("--cert")
    p.add_argument("--cle")
    p.add_argument("--starttls", action="store_true")
    p.add_argument("--implicite", action="store_true")
    p.add_argument("--auth")
    p.add_argument("--refuser", action="append", default=[])
    a = p.parse_args()

    contexte = None
    if a.cert:
        contexte = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        contexte.load_cert_chain(a.cert, a.cle)

    parametres = {}
    if a.starttls and contexte:
        parametres.update(tls_context=contexte, require_starttls=True)
    if a.auth:
        attendu = LoginPassword(*(x.encode() for x in a.auth.split(":", 1)))

        def authentifier(server, session, envelope, mechanism, auth_data):
            return AuthResult(success=auth_data == attendu)

        # In implicit TLS the whole link is ciphered, which aiosmtpd does not see.
        parametres.update(authenticator=authentifier, auth_require_tls=bool(contexte) and not a.implicite)
    depot = Depot(a.dossier, a.refuser)
    boucle = asyncio.new_event_loop()
    serveur = boucle.run_until_complete(
        boucle.create_server(
            lambda: SMTP(depot, hostname="localhost", ident="ESMTP pair d'essai", **parametres),
            host="127.0.0.1",
            port=a.port,
            ssl=contexte if a.implicite else None,
        )
    )
    print("pret", serveur.sockets[0].getsockname()[1], flush=True)
    try:
        boucle.run_forever()
    finally:
        serveur.close()


if __name__ == "__main__":
    sys.exit(main())
