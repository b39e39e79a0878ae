#!/usr/bin/env python3
"""The kit's windows on a real X display, looked at as a person does.

Starts an X server of its own (Xvfb, its display chosen by the server: entries run side by
side), the openbox window manager and the gallery on the xcb platform, opened on its page of
windows. Each kind of window is opened through the gallery's own controls (keyboard
mnemonics and the pointer, driven by xdotool), the real screen is grabbed (the root window
with everything over it), and the window is checked at named places: not one colour, not
black, its caption drawn. The Confirmation box's buttons are found on the screen and clicked,
and the answer the gallery prints is the button's.

  galerie_live.py GALLERY CAPTURE   (CAPTURE: the screen grabber, orv-capture-ecran)

Every wait polls with a generous limit (a loaded machine is slow, never wrong): nothing here
measures time.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

LIMITE = float(os.environ.get("ORV_LIVE_LIMITE", "120"))  # seconds before a wait gives up


class Echec(Exception):
    pass


def attendre(condition, quoi, limite=LIMITE):
    """Polls condition() until it returns a true value, which it returns."""
    fin = time.monotonic() + limite
    pause = 0.05
    while True:
        r = condition()
        if r:
            return r
        if time.monotonic() > fin:
            raise Echec("still waiting for " + quoi)
        time.sleep(pause)
        pause = min(pause * 1.5, 1.0)


class Ecran:
    """A grab of the whole screen (binary PPM from the grabber)."""

    def __init__(self, chemin):
        with open(chemin, "rb") as f:
            donnees = f.read()
        m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", donnees)
        if not m:
            raise Echec("the screen grab is not a PPM picture")
        self.largeur, self.hauteur = int(m.group(1)), int(m.group(2))
        self.pixels = donnees[m.end():]

    def pixel(self, x, y):
        i = (y * self.largeur + x) * 3
        p = self.pixels
        return (p[i] << 16) | (p[i + 1] << 8) | p[i + 2]

    def couleurs(self, rect, pas=2):
        x0, y0, w, h = rect
        return [self.pixel(x, y) for y in range(y0, y0 + h, pas) for x in range(x0, x0 + w, pas)
                if 0 <= x < self.largeur and 0 <= y < self.hauteur]


def luminance(c):
    return (299 * ((c >> 16) & 255) + 587 * ((c >> 8) & 255) + 114 * (c & 255)) // 1000


class Bureau:
    """Xvfb, openbox and the gallery, each started here and stopped at the end."""

    def __init__(self, galerie, capture):
        self.capture = capture
        self.dossier = tempfile.mkdtemp(prefix="orv-live-")
        self.processus = []
        self.journal = None
        try:
            self.demarrer(galerie)
        except BaseException:
            self.arreter()
            raise

    def demarrer(self, galerie):
        lecture, ecriture = os.pipe()
        xvfb = shutil.which("Xvfb")
        if not xvfb:
            raise Echec("Xvfb is missing (scripts/install-deps.sh installs it)")
        self.lancer([xvfb, "-displayfd", str(ecriture), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                    pass_fds=(ecriture,))
        os.close(ecriture)
        numero = b""
        # The server writes its display number once it accepts connections.
        with os.fdopen(lecture, "rb") as f:
            numero = f.readline().strip()
        if not numero:
            raise Echec("Xvfb gave no display")
        self.env = dict(os.environ)
        for cle in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XAUTHORITY"):
            self.env.pop(cle, None)
        self.env.update(DISPLAY=":" + numero.decode(), XDG_RUNTIME_DIR=self.dossier)
        self.lancer(["openbox", "--sm-disable"], env=self.env)
        attendre(lambda: "window id" in self.sortie(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]),
                 "openbox to manage the screen")
        genv = dict(self.env, QT_QPA_PLATFORM="xcb")
        # The gallery is stopped by a signal at the end: its leaks are not this test's subject.
        genv["ASAN_OPTIONS"] = "detect_leaks=0"
        # Nor does it remove its temporary folders then: they go with this test's own.
        genv["TMPDIR"] = self.dossier
        self.journal = open(os.path.join(self.dossier, "galerie.err"), "w+")
        self.galerie = self.lancer([galerie, "--page", "fenetres"], env=genv, stderr=self.journal)
        # The gallery builds every page before it shows: the longest wait of a loaded machine.
        self.principale = attendre(lambda: self.vivante() or self.fenetres("^Galerie du kit$"),
                                   "the gallery's window", 3 * LIMITE)[0]

    def lancer(self, commande, **options):
        options.setdefault("stdout", subprocess.DEVNULL)
        options.setdefault("stderr", subprocess.DEVNULL)
        p = subprocess.Popen(commande, **options)
        self.processus.append(p)
        return p

    def sortie(self, commande):
        try:
            r = subprocess.run(commande, env=self.env, capture_output=True, text=True, timeout=LIMITE)
        except subprocess.TimeoutExpired:
            return ""
        return r.stdout if r.returncode == 0 else ""

    def xdotool(self, *arguments):
        try:
            subprocess.run(["xdotool", *arguments], env=self.env, check=True, capture_output=True, timeout=LIMITE)
        except subprocess.TimeoutExpired:
            raise Echec("xdotool %s did not return" % " ".join(arguments))
        except subprocess.CalledProcessError as e:
            raise Echec("xdotool %s failed: %s" % (" ".join(arguments), e.stderr.decode(errors="replace")))

    def fenetres(self, nom=None):
        """The gallery's visible windows (all of them, or those whose name matches)."""
        arguments = ["xdotool", "search", "--onlyvisible"]
        arguments += ["--name", nom] if nom else ["--class", "orv-kit-gallery"]
        return [int(w) for w in self.sortie(arguments).split()]

    def geometrie(self, fenetre):
        texte = self.sortie(["xdotool", "getwindowgeometry", "--shell", str(fenetre)])
        valeurs = dict(l.split("=", 1) for l in texte.split() if "=" in l)
        try:
            return tuple(int(valeurs[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        except KeyError:
            return None

    def ecran(self):
        chemin = os.path.join(self.dossier, "ecran.ppm")
        r = subprocess.run([self.capture, chemin], env=dict(self.env, QT_QPA_PLATFORM="xcb"),
                           capture_output=True, timeout=LIMITE)
        if r.returncode != 0:
            raise Echec("the screen grab failed: " + r.stderr.decode(errors="replace"))
        return Ecran(chemin)

    def vivante(self):
        if self.galerie.poll() is not None:
            self.journal.seek(0)
            raise Echec("the gallery stopped (%s):\n%s" % (self.galerie.returncode, self.journal.read()[-4000:]))

    def journal_contient(self, texte):
        self.journal.flush()
        self.journal.seek(0)
        return texte in self.journal.read()

    def activer(self):
        self.xdotool("windowactivate", "--sync", str(self.principale))
        # The pointer waits in the screen's corner, away from where the next window opens, so
        # no hover changes what a grab of it shows. (No --sync: xdotool then waits for a move
        # that never comes when the pointer is already there.)
        self.xdotool("mousemove", "1279", "1023")

    def arreter(self):
        for p in reversed(self.processus):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(timeout=30)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        if self.journal:
            self.journal.close()
        shutil.rmtree(self.dossier, ignore_errors=True)


def nouvelle_fenetre(bureau, avant, quoi):
    """The gallery's window that was not there before, once it has a size."""
    def trouver():
        bureau.vivante()
        for w in bureau.fenetres():
            if w not in avant:
                g = bureau.geometrie(w)
                if g and g[2] > 20 and g[3] > 10:
                    return w, g
        return None
    return attendre(trouver, quoi + " to open")


def montre_son_contenu(ecran, g, bande):
    """What is wrong with the window at g on the screen grab; '' when it shows its content:
    several colours, mostly not black, and in its caption band (a rectangle relative to the
    window) some pixels that stand out from the band's colour: the caption's letters."""
    x, y, w, h = g
    couleurs = ecran.couleurs((x + 2, y + 2, w - 4, h - 4))
    if not couleurs:
        return "outside the screen"
    distinctes = set(couleurs)
    if len(distinctes) < 3:
        return "one colour (%06X)" % couleurs[0]
    noirs = sum(1 for c in couleurs if c == 0)
    if noirs * 2 > len(couleurs):
        return "mostly black (%d of %d pixels)" % (noirs, len(couleurs))
    bx, by, bw, bh = bande
    pixels = ecran.couleurs((x + bx, y + by, bw, bh), pas=1)
    fond = max(set(pixels), key=pixels.count)
    lettres = sum(1 for c in pixels if abs(luminance(c) - luminance(fond)) > 60)
    if lettres < 15:
        return "no caption in its band (background %06X, %d letter pixels)" % (fond, lettres)
    return ""


def verifier_fenetre(bureau, touches, quoi, bande, fermer):
    """Opens a window by keys, checks it on the screen, closes it; the window's geometry."""
    bureau.activer()
    avant = set(bureau.fenetres())
    for t in touches:
        bureau.xdotool("key", "--clearmodifiers", t)
    w, g = nouvelle_fenetre(bureau, avant, quoi)
    dernier = [""]

    def peinte():
        bureau.vivante()
        geo = bureau.geometrie(w) or g
        dernier[0] = montre_son_contenu(bureau.ecran(), geo, bande(geo))
        return geo if not dernier[0] else None
    try:
        geo = attendre(peinte, quoi + " to show its content")
    except Echec:
        raise Echec("%s on the screen: %s" % (quoi, dernier[0]))
    fermer(w, geo)
    attendre(lambda: w not in bureau.fenetres(), quoi + " to close")
    return geo


def boutons_en_bas(ecran, g, nombre=2):
    """The push buttons along the bottom of a box: runs of a colour other than the box's
    background on the row through their middle, at least 40 pixels wide; the lowest row
    that shows that many."""
    x, y, w, h = g
    for dy in range(8, 40):
        ligne = [ecran.pixel(x + i, y + h - dy) for i in range(w)]
        fond = max(set(ligne), key=ligne.count)
        boutons, debut = [], None
        for i, c in enumerate(ligne + [fond]):
            dedans = c != fond and 6 < i < w - 6
            if dedans and debut is None:
                debut = i
            elif not dedans and debut is not None:
                if i - debut >= 40:
                    boutons.append((x + (debut + i) // 2, y + h - dy))
                debut = None
        if len(boutons) >= nombre:
            return boutons
    return []


def boutons_de(bureau, w, g, nombre=2):
    """The buttons along the bottom of window w where it is now: a box may still be moved
    after it has painted (the window manager places it late on a loaded machine)."""
    return boutons_en_bas(bureau.ecran(), bureau.geometrie(w) or g, nombre)


def cliquer_dernier_bouton(bureau):
    """Closes a window by clicking the rightmost button along its bottom."""
    def fermer(w, g):
        boutons = attendre(lambda: boutons_de(bureau, w, g, 1), "its button")
        bx, by = boutons[-1]
        bureau.xdotool("mousemove", "--sync", str(bx), str(by))
        bureau.xdotool("click", "1")
    return fermer


def confirmation(bureau, index, attendu):
    """Opens the Confirmation box, finds its buttons on the screen and clicks the one of
    that index: the box closes and the gallery tells the answer of that button."""
    trouves = []

    def cliquer(w, g):
        try:
            boutons = attendre(lambda: boutons_de(bureau, w, g), "the Confirmation's buttons")
        except Echec:
            raise Echec("still waiting for the Confirmation's buttons (painted at %s, now at %s)"
                        % (g, bureau.geometrie(w)))
        trouves.extend(boutons)
        bx, by = boutons[index]
        bureau.xdotool("mousemove", "--sync", str(bx), str(by))
        bureau.xdotool("click", "1")
    verifier_fenetre(bureau, ["alt+c"], "the Confirmation box", lambda g: (8, 2, g[2] - 16, 24), cliquer)
    if len(trouves) != 2:
        raise Echec("the Confirmation box shows %d buttons, not Oui and Non" % len(trouves))
    attendre(lambda: bureau.journal_contient("Réponse : %d" % attendu), "the answer %d" % attendu)


def principal(galerie, capture):
    bureau = Bureau(galerie, capture)
    echecs = []
    try:
        echap = lambda w, g: bureau.xdotool("key", "Escape")
        haut = lambda g: (4, 2, g[2] - 8, 20)  # a band at the top: title or first item
        cas = [
            (["alt+m"], "the popup menu", haut, echap),
            (["alt+p"], "the main menu's drop-down", haut, lambda w, g: (bureau.xdotool("key", "Escape"),
                                                                        bureau.xdotool("key", "Escape"))),
            (["alt+e", "Menu"], "the skinned edit's menu", lambda g: (4, 4, g[2] - 8, g[3] - 8), echap),
            (["alt+i"], "the Information box", lambda g: (8, 2, g[2] - 16, 24), echap),
            (["alt+d"], "the help sheet", lambda g: (8, 2, g[2] - 16, 24), echap),
            (["alt+s"], "the selection pop-up", lambda g: (4, 4, g[2] - 8, g[3] // 2), echap),
            (["alt+r"], "the rounded form", lambda g: (8, 2, g[2] - 16, 24), echap),
            (["alt+b"], "the balloon", lambda g: (8, 12, g[2] - 16, g[3] - 24),
             lambda w, g: (bureau.activer(), bureau.xdotool("key", "--clearmodifiers", "alt+b"))),
            (["alt+o"], "the tab strip's popup", haut, echap),
            (["alt+a"], "the wait form", lambda g: (4, 4, g[2] - 8, g[3] - 8), cliquer_dernier_bouton(bureau)),
        ]
        for touches, quoi, bande, fermer in cas:
            try:
                verifier_fenetre(bureau, touches, quoi, bande, fermer)
                print("ok   " + quoi)
            except Echec as e:
                echecs.append(str(e))
                print("FAIL " + str(e))
                # Whatever stayed open is closed before the next window.
                for _ in range(2):
                    bureau.sortie(["xdotool", "key", "Escape"])
        for index, attendu in ((1, 7), (0, 6)):  # Non, then Oui
            try:
                confirmation(bureau, index, attendu)
                print("ok   the Confirmation box, button %d answers %d" % (index, attendu))
            except Echec as e:
                echecs.append(str(e))
                print("FAIL " + str(e))
                for _ in range(2):
                    bureau.sortie(["xdotool", "key", "Escape"])
        bureau.vivante()
    finally:
        bureau.arreter()
    if echecs:
        print("\n".join(echecs), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    try:
        sys.exit(principal(sys.argv[1], sys.argv[2]))
    except Echec as e:
        print("FAIL " + str(e), file=sys.stderr)
        sys.exit(1)
