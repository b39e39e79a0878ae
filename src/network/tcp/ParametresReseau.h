// Sets of network settings (ports, addresses, switches of the server's links) read from
// and written to one kind of storage, and a holder of several sets under names, one of
// them current. The server's own settings derive from TParametresReseau.
#pragma once

#include <QString>
#include <map>
#include <memory>

namespace orv {

enum TypeGenreSupport : uint8_t { GS_Fichier = 0, GS_Registre = 1, GS_LigneDeCommande = 2 };

class TParametresReseau {
public:
    explicit TParametresReseau(TypeGenreSupport aSupport) : FSupport(aSupport) {}
    virtual ~TParametresReseau() = default;
    TParametresReseau(const TParametresReseau&) = delete;
    TParametresReseau& operator=(const TParametresReseau&) = delete;

    // Puts default values; nothing here.
    virtual void Initialiser() {}
    // Read from, write to, or bring in line with the storage: each descendant gives them.
    virtual void Lire() = 0;
    virtual void Ecrire() = 0;
    virtual void Synchroniser() = 0;
    // Whether the values are usable.
    virtual bool Verifier() { return true; }

    TypeGenreSupport Support() const { return FSupport; }

private:
    TypeGenreSupport FSupport;
};

class TMultiParametresReseau {
public:
    TMultiParametresReseau() = default;
    virtual ~TMultiParametresReseau() = default;
    TMultiParametresReseau(const TMultiParametresReseau&) = delete;
    TMultiParametresReseau& operator=(const TMultiParametresReseau&) = delete;

    // Takes aParam under aNom when the name is not empty and not yet used; otherwise the
    // set is refused, stays with the caller, and the first set of that name stays.
    // True when taken.
    bool DefinirJeuParametres(const QString& aNom, std::unique_ptr<TParametresReseau>& aParam);
    // The set of that name; nullptr for an empty or unknown name.
    TParametresReseau* GetJeuParametres(const QString& aNom) const;
    // Makes aNom current only when a set of that name exists.
    void SetNomJeuCourant(const QString& aNom);
    const QString& NomJeuCourant() const { return FNomJeuCourant; }
    // The current set; nullptr while no name is current.
    TParametresReseau* GetCourants() const { return GetJeuParametres(FNomJeuCourant); }
    // Synchronises the set aNom, or the current one for an empty name; nothing when none.
    void Synchroniser(const QString& aNom);
    // The current set's answer; false when no set is current, as there is nothing to use.
    virtual bool Verifier();

private:
    std::map<QString, std::unique_ptr<TParametresReseau>> FJeuxParametresReseau;
    QString FNomJeuCourant;
};

}  // namespace orv
