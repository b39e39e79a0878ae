// A file system that fails the k-th call made on the files whose path holds a chosen
// text (calls on their descriptors included) and passes everything else, and every other
// call, to the system's. Run an operation with k = 1, 2, ... until a run asks fewer than k
// calls of those files: each step of each of their operations has then failed once.
//
// A failing write first writes half of its bytes, as a disk that fills up does; a failing
// close still closes, so no descriptor is left open. The close of a file opened to read
// only never fails: it loses nothing, and its callers rightly pay it no heed.
#pragma once

#include <QString>
#include <cerrno>
#include <cstdint>
#include <map>
#include <set>

#include "platform/Fichiers.h"

namespace orv::test {

class SystemeFichiersPasAPas : public platform::SystemeFichiers {
public:
    // Fails the `rang`-th call (from 1; 0 fails none) on a path holding `filtre`.
    SystemeFichiersPasAPas(QString filtre, int rang) : FFiltre(std::move(filtre)), FRang(rang) {}

    int Nombre() const { return FNombre; }  // calls on those files so far, the failed one included
    bool AEchoue() const { return FEchoue; }
    // The call that failed and its path ("Ecrire /x/y"), to name the step in a test's failure.
    const QString& Echec() const { return FEchec; }

    int Ouvrir(const QString& chemin, platform::PartageFichier mode, int& erreur) override {
        if (Echouer(u"Ouvrir", chemin)) return Refuser(erreur, EACCES);
        return Suivre(chemin, SystemeFichiers::Ouvrir(chemin, mode, erreur));
    }
    int OuvrirLecture(const QString& chemin, int& erreur) override {
        if (Echouer(u"OuvrirLecture", chemin)) return Refuser(erreur, EIO);
        const int fd = Suivre(chemin, SystemeFichiers::OuvrirLecture(chemin, erreur));
        if (fd >= 0 && Concerne(chemin)) FLecture.insert(fd);
        return fd;
    }
    int Creer(const QString& chemin, uint32_t permissions, int& erreur) override {
        if (Echouer(u"Creer", chemin)) return Refuser(erreur, EACCES);
        return Suivre(chemin, SystemeFichiers::Creer(chemin, permissions, erreur));
    }
    int OuvrirOuCreer(const QString& chemin, uint32_t permissions, int& erreur) override {
        if (Echouer(u"OuvrirOuCreer", chemin)) return Refuser(erreur, EACCES);
        return Suivre(chemin, SystemeFichiers::OuvrirOuCreer(chemin, permissions, erreur));
    }
    bool Fermer(int fd) override {
        const bool echec = !FLecture.erase(fd) && Echouer(u"Fermer", fd);
        FSuivis.erase(fd);
        const bool ferme = SystemeFichiers::Fermer(fd);
        if (!echec) return ferme;
        errno = EIO;
        return false;
    }
    int64_t Lire(int fd, void* tampon, int64_t n) override {
        if (!Echouer(u"Lire", fd)) return SystemeFichiers::Lire(fd, tampon, n);
        errno = EIO;
        return -1;
    }
    int64_t Ecrire(int fd, const void* tampon, int64_t n) override {
        if (!Echouer(u"Ecrire", fd)) return SystemeFichiers::Ecrire(fd, tampon, n);
        const int64_t ecrit = SystemeFichiers::Ecrire(fd, tampon, n / 2);
        errno = ENOSPC;
        return ecrit;
    }
    int64_t Deplacer(int fd, int64_t offset, platform::OrigineDeplacement origine) override {
        if (!Echouer(u"Deplacer", fd)) return SystemeFichiers::Deplacer(fd, offset, origine);
        errno = EIO;
        return -1;
    }
    int64_t Taille(int fd) override {
        if (!Echouer(u"Taille", fd)) return SystemeFichiers::Taille(fd);
        errno = EIO;
        return -1;
    }
    bool Tronquer(int fd, int64_t taille) override {
        if (!Echouer(u"Tronquer", fd)) return SystemeFichiers::Tronquer(fd, taille);
        errno = EIO;
        return false;
    }
    bool ChangerPermissions(int fd, uint32_t permissions) override {
        if (!Echouer(u"ChangerPermissions", fd)) return SystemeFichiers::ChangerPermissions(fd, permissions);
        errno = EPERM;
        return false;
    }
    bool Synchroniser(int fd) override {
        if (!Echouer(u"Synchroniser", fd)) return SystemeFichiers::Synchroniser(fd);
        errno = EIO;
        return false;
    }
    bool Renommer(const QString& source, const QString& destination, int& erreur) override {
        if (Echouer(u"Renommer", source) || (!Concerne(source) && Echouer(u"Renommer", destination)))
            return Refus(erreur, EIO);
        return SystemeFichiers::Renommer(source, destination, erreur);
    }
    bool Supprimer(const QString& chemin, int& erreur) override {
        if (Echouer(u"Supprimer", chemin)) return Refus(erreur, EACCES);
        return SystemeFichiers::Supprimer(chemin, erreur);
    }
    bool CreerDossier(const QString& chemin, uint32_t permissions, int& erreur) override {
        if (Echouer(u"CreerDossier", chemin)) return Refus(erreur, EACCES);
        return SystemeFichiers::CreerDossier(chemin, permissions, erreur);
    }
    bool SupprimerDossier(const QString& chemin, int& erreur) override {
        if (Echouer(u"SupprimerDossier", chemin)) return Refus(erreur, EACCES);
        return SystemeFichiers::SupprimerDossier(chemin, erreur);
    }

private:
    bool Concerne(const QString& chemin) const { return chemin.contains(FFiltre); }
    bool Echouer(const char16_t* appel, const QString& chemin) {
        return Concerne(chemin) && Compter(appel, chemin);
    }
    bool Echouer(const char16_t* appel, int fd) {
        return FSuivis.count(fd) && Compter(appel, FSuivis.at(fd));
    }
    bool Compter(const char16_t* appel, const QString& chemin) {
        const bool echec = ++FNombre == FRang;
        if (echec) FEchec = QString::fromUtf16(appel) + u' ' + chemin;
        FEchoue = FEchoue || echec;
        return echec;
    }
    int Suivre(const QString& chemin, int fd) {
        if (fd >= 0 && Concerne(chemin)) FSuivis[fd] = chemin;
        return fd;
    }
    static int Refuser(int& erreur, int code) {
        erreur = errno = code;
        return -1;
    }
    static bool Refus(int& erreur, int code) { return Refuser(erreur, code) >= 0; }

    QString FFiltre;
    int FRang;
    int FNombre = 0;
    bool FEchoue = false;
    std::map<int, QString> FSuivis;  // descriptors of the files under test, with their paths
    std::set<int> FLecture;          // those of them opened to read only
    QString FEchec;
};

}  // namespace orv::test
