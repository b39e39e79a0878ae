"""A scripted SMTP peer for faults a real server never shows: replies cut across reads, a
server that knows only HELO, a relay's banner before the greeting, silence.

The script is a JSON list of steps, played for one connection:
  ["envoyer", "text", pause_ms]   send text (CR LF written as \\r\\n), then pause
  ["lire", "PREFIX"]             read one line, which must start with PREFIX
  ["silence", ms]                say nothing for that long
Every line read is printed ("<< line") so that a test can check what the client sent.

  pair_smtp_scripte.py --port P --script S.json
"""
import argparse
import json
import socket
import sys
import time


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port", type=int, required=True)
    p.add_argument("--script", required=True)
    a = p.parse_args()
    with open(a.script) as f:
        etapes = json.load(f)
    ecoute = socket.socket()
    ecoute.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    ecoute.bind(("127.0.0.1", a.port))
    ecoute.listen(4)
    print("pret", ecoute.getsockname()[1], flush=True)
    while True:
        connexion, _ = ecoute.accept()
        tampon = b""
        # The readiness probe connects and leaves at once: wait for a real client's session.
        for etape in etapes:
            if etape[0] == "envoyer":
                try:
                    connexion.sendall(etape[1].encode("latin-1"))
                except OSError:
                    break
                time.sleep(etape[2] / 1000.0 if len(etape) > 2 else 0)
            elif etape[0] == "silence":
                time.sleep(etape[1] / 1000.0)
            elif etape[0] == "lire":
                while b"\r\n" not in tampon:
                    morceau = connexion.recv(65536)
                    if not morceau:
                        break
                    tampon += morceau
                ligne, _, tampon = tampon.partition(b"\r\n")
                print("<< " + ligne.decode("latin-1"), flush=True)
                if not ligne.decode("latin-1").startswith(etape[1]):
                    break
        connexion.close()


if __name__ == "__main__":
    sys.exit(main())
