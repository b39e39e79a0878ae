// A file system that fails one step of the file operations under test: the `etape`-th call
// (counted from 1) that names a path holding `filtre`, or a descriptor opened on one. Every
// other call, and every call on other files, goes to the system's. A test runs its operation
// for k = 1, 2... until a run meets no failure (EchecAtteint() false): every step of every
// file operation has then failed once.
//
// A failing write first writes half of its bytes, as a disk that fills up does; a failing
// close releases the descriptor all the same, as the system does. The close of a file opened
// only to read never fails: it loses nothing, and its callers rightly pay it no heed.
#pragma once

#include <QString>
#include <cerrno>
#include <cstdint>
#include <set>

#include "platform/Fichiers.h"

namespace orv::test {

class SystemeFichiersPasAPas : public platform::SystemeFichiers {
public:
    SystemeFichiersPasAPas(QString filtre, int etape) : FFiltre(std::move(filtre)), FEtape(etape) {}

    int Appels() const { return FAppels; }  // the calls on the files under test so far
    bool EchecAtteint() const { return !FEchec.isEmpty(); }
    const QString& Echec() const { return FEchec; }  // the call that failed, for the messages

    int Ouvrir(const QString& chemin, platform::PartageFichier mode, int& erreur) override {
        if (Echoue(chemin, "Ouvrir")) return Refus(erreur, EACCES);
        return Suivi(chemin, SystemeFichiers::Ouvrir(chemin, mode, erreur));
    }
    int OuvrirLecture(const QString& chemin, int& erreur) override {
        if (Echoue(chemin, "OuvrirLecture")) return Refus(erreur, EIO);
        const int fd = Suivi(chemin, SystemeFichiers::OuvrirLecture(chemin, erreur));
        if (fd >= 0 && chemin.contains(FFiltre)) FLecture.insert(fd);
        return fd;
    }
    int Creer(const QString& chemin, uint32_t permissions, int& erreur) override {
        if (Echoue(chemin, "Creer")) return Refus(erreur, ENOSPC);
        return Suivi(chemin, SystemeFichiers::Creer(chemin, permissions, erreur));
    }
    int OuvrirOuCreer(const QString& chemin, uint32_t permissions, int& erreur) override {
        if (Echoue(chemin, "OuvrirOuCreer")) return Refus(erreur, ENOSPC);
        return Suivi(chemin, SystemeFichiers::OuvrirOuCreer(chemin, permissions, erreur));
    }
    int CreerNouveau(const QString& chemin, uint32_t permissions, int& erreur) override {
        if (Echoue(chemin, "CreerNouveau")) return Refus(erreur, ENOSPC);
        return Suivi(chemin, SystemeFichiers::CreerNouveau(chemin, permissions, erreur));
    }
    bool Fermer(int fd) override {
        const bool echec = !FLecture.erase(fd) && Echoue(fd, "Fermer");
        FSuivis.erase(fd);
        const bool ok = SystemeFichiers::Fermer(fd);
        if (echec) errno = EIO;
        return ok && !echec;
    }
    int64_t Lire(int fd, void* tampon, int64_t n) override {
        if (!Echoue(fd, "Lire")) return SystemeFichiers::Lire(fd, tampon, n);
        errno = EIO;
        return -1;
    }
    int64_t Ecrire(int fd, const void* tampon, int64_t n) override {
        if (!Echoue(fd, "Ecrire")) return SystemeFichiers::Ecrire(fd, tampon, n);
        const int64_t ecrit = SystemeFichiers::Ecrire(fd, tampon, n / 2);
        errno = ENOSPC;
        return ecrit;
    }
    int64_t Deplacer(int fd, int64_t offset, platform::OrigineDeplacement origine) override {
        if (!Echoue(fd, "Deplacer")) return SystemeFichiers::Deplacer(fd, offset, origine);
        errno = EIO;
        return -1;
    }
    int64_t Taille(int fd) override {
        if (!Echoue(fd, "Taille")) return SystemeFichiers::Taille(fd);
        errno = EIO;
        return -1;
    }
    bool Tronquer(int fd, int64_t taille) override {
        if (!Echoue(fd, "Tronquer")) return SystemeFichiers::Tronquer(fd, taille);
        errno = EIO;
        return false;
    }
    bool ChangerPermissions(int fd, uint32_t permissions) override {
        if (!Echoue(fd, "ChangerPermissions")) return SystemeFichiers::ChangerPermissions(fd, permissions);
        errno = EPERM;
        return false;
    }
    bool Synchroniser(int fd) override {
        if (!Echoue(fd, "Synchroniser")) return SystemeFichiers::Synchroniser(fd);
        errno = EIO;
        return false;
    }
    bool SynchroniserDossier(const QString& dossier) override {
        if (!Echoue(dossier, "SynchroniserDossier")) return SystemeFichiers::SynchroniserDossier(dossier);
        errno = EIO;
        return false;
    }
    bool Renommer(const QString& source, const QString& destination, int& erreur) override {
        if (Echoue(source + u'\n' + destination, "Renommer")) return Refuse(erreur, EIO);
        return SystemeFichiers::Renommer(source, destination, erreur);
    }
    bool Etat(const QString& chemin, platform::EtatChemin& etat, int& erreur) override {
        if (Echoue(chemin, "Etat")) return Refuse(erreur, EIO);
        return SystemeFichiers::Etat(chemin, etat, erreur);
    }
    bool ChangerPermissionsChemin(const QString& chemin, uint32_t permissions, int& erreur) override {
        if (Echoue(chemin, "ChangerPermissionsChemin")) return Refuse(erreur, EPERM);
        return SystemeFichiers::ChangerPermissionsChemin(chemin, permissions, erreur);
    }
    bool CreerDossier(const QString& chemin, uint32_t permissions, int& erreur) override {
        if (Echoue(chemin, "CreerDossier")) return Refuse(erreur, EACCES);
        return SystemeFichiers::CreerDossier(chemin, permissions, erreur);
    }
    bool Supprimer(const QString& chemin, int& erreur) override {
        if (Echoue(chemin, "Supprimer")) return Refuse(erreur, EACCES);
        return SystemeFichiers::Supprimer(chemin, erreur);
    }
    bool SupprimerDossier(const QString& chemin, int& erreur) override {
        if (Echoue(chemin, "SupprimerDossier")) return Refuse(erreur, EACCES);
        return SystemeFichiers::SupprimerDossier(chemin, erreur);
    }
    int Lister(const QString& dossier, std::vector<platform::EntreeDossier>& entrees) override {
        if (Echoue(dossier, "Lister")) return EIO;
        return SystemeFichiers::Lister(dossier, entrees);
    }

private:
    // Counts a call on a file under test; true when it is the one to fail.
    bool Echoue(const QString& chemin, const char* appel) {
        return chemin.contains(FFiltre) && Compter(appel);
    }
    bool Echoue(int fd, const char* appel) { return FSuivis.count(fd) && Compter(appel); }
    bool Compter(const char* appel) {
        if (++FAppels != FEtape) return false;
        FEchec = QString::fromLatin1(appel);
        return true;
    }
    // -1 with the code, for the calls that answer a descriptor.
    static int Refus(int& erreur, int code) {
        erreur = errno = code;
        return -1;
    }
    static bool Refuse(int& erreur, int code) {
        erreur = errno = code;
        return false;
    }
    int Suivi(const QString& chemin, int fd) {
        if (fd >= 0 && chemin.contains(FFiltre)) FSuivis.insert(fd);
        return fd;
    }

    QString FFiltre;
    int FEtape;
    int FAppels = 0;
    QString FEchec;          // empty until the step fails
    std::set<int> FSuivis;   // descriptors open on files under test
    std::set<int> FLecture;  // those of them opened only to read
};

}  // namespace orv::test
