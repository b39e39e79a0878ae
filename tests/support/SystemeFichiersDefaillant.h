// A file system that fails one chosen write, flush, rename, file or folder creation or
// removal and passes everything else to the system's, counting what it is asked. Put it in place with
// platform::SystemeFichiersRemplace around the operation under test.
//
// A failing write first writes half of its bytes, as a disk that fills up does, so a
// half-written file is really there for the code under test to leave behind.
#pragma once

#include <cerrno>
#include <cstdint>

#include "platform/Fichiers.h"

namespace orv::test {

class SystemeFichiersDefaillant : public platform::SystemeFichiers {
public:
    enum class Operation { Ecriture, Synchronisation, Renommage, Creation, CreationDossier, Suppression };
    static constexpr int cNombreOperations = 6;

    // Fails the `rang`-th operation of kind `operation` (counted from 1; 0 fails none)
    // with the error `code` (0: ENOSPC for a write, EACCES for a creation or a removal,
    // EIO otherwise).
    SystemeFichiersDefaillant(Operation operation, int rang, int code = 0)
        : FOperation(operation), FRang(rang), FCode(code) {}

    // How many operations of that kind were asked so far (the failed one included).
    int Nombre(Operation operation) const { return FNombres[int(operation)]; }
    bool AEchoue() const { return FEchoue; }

    int64_t Ecrire(int fd, const void* tampon, int64_t n) override {
        if (!Echouer(Operation::Ecriture)) return SystemeFichiers::Ecrire(fd, tampon, n);
        const int64_t ecrit = SystemeFichiers::Ecrire(fd, tampon, n / 2);
        errno = FCode ? FCode : ENOSPC;
        return ecrit;
    }
    bool Synchroniser(int fd) override {
        if (!Echouer(Operation::Synchronisation)) return SystemeFichiers::Synchroniser(fd);
        errno = FCode ? FCode : EIO;
        return false;
    }
    bool SynchroniserDossier(const QString& dossier) override {
        if (!Echouer(Operation::Synchronisation)) return SystemeFichiers::SynchroniserDossier(dossier);
        errno = FCode ? FCode : EIO;
        return false;
    }
    bool SynchroniserVolume(const QString& dossier) override {
        if (!Echouer(Operation::Synchronisation)) return SystemeFichiers::SynchroniserVolume(dossier);
        errno = FCode ? FCode : EIO;
        return false;
    }
    bool Renommer(const QString& source, const QString& destination, int& erreur) override {
        if (!Echouer(Operation::Renommage)) return SystemeFichiers::Renommer(source, destination, erreur);
        erreur = errno = FCode ? FCode : EIO;
        return false;
    }

    int Creer(const QString& chemin, uint32_t permissions, int& erreur) override {
        if (!Echouer(Operation::Creation)) return SystemeFichiers::Creer(chemin, permissions, erreur);
        erreur = errno = FCode ? FCode : EACCES;
        return -1;
    }
    bool CreerDossier(const QString& chemin, uint32_t permissions, int& erreur) override {
        if (!Echouer(Operation::CreationDossier))
            return SystemeFichiers::CreerDossier(chemin, permissions, erreur);
        erreur = errno = FCode ? FCode : EACCES;
        return false;
    }
    bool Supprimer(const QString& chemin, int& erreur) override {
        if (!Echouer(Operation::Suppression)) return SystemeFichiers::Supprimer(chemin, erreur);
        erreur = errno = FCode ? FCode : EACCES;
        return false;
    }
    bool SupprimerDossier(const QString& chemin, int& erreur) override {
        if (!Echouer(Operation::Suppression)) return SystemeFichiers::SupprimerDossier(chemin, erreur);
        erreur = errno = FCode ? FCode : EACCES;
        return false;
    }

private:
    bool Echouer(Operation operation) {
        const bool echec = ++FNombres[int(operation)] == FRang && operation == FOperation;
        FEchoue = FEchoue || echec;
        return echec;
    }

    Operation FOperation;
    int FRang;
    int FCode;
    int FNombres[cNombreOperations] = {};
    bool FEchoue = false;
};

}  // namespace orv::test
