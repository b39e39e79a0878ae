// The planning base's own copies of the users and of the user groups that have worked
// on it. Planning objects name a copy, never a row of the users base, so a planning
// stays readable without its users base; each copy keeps the number of the user or
// group it copies (NoOriginal), by which the server finds the connected user's copy.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/types/MotDePasse.h"
#include "xi/XiClientServeur.h"

namespace orv {

// --- copies of groups ---

struct TypeCopieGroupeUtilisateur {
    uint32_t Ident = 0;
    uint32_t NoOriginal = 0;  // the group's number in the users base's groups table
    QString Nom;
};
ORV_RECORD(TypeCopieGroupeUtilisateur, ORV_CHAMP(Ident), ORV_CHAMP(NoOriginal), ORV_CHAMP(Nom));

class TXiCopieGroupeUtilisateur_Base : public TXiClientServeur<TypeCopieGroupeUtilisateur> {
    ORV_CLASSE(TXiCopieGroupeUtilisateur_Base, TXiClientServeur<TypeCopieGroupeUtilisateur>)
public:
    using TCleNom = TCle<Champ<&TypeCopieGroupeUtilisateur::Nom>>;
    using TCleNoOriginal = TCle<Champ<&TypeCopieGroupeUtilisateur::NoOriginal>>;
    TXiCopieGroupeUtilisateur_Base();

protected:
    TIndexComparaison<TypeCopieGroupeUtilisateur, TCleNom>* FCleNom;                // not unique
    TIndexComparaison<TypeCopieGroupeUtilisateur, TCleNoOriginal>* FCleNoOriginal;  // not unique
};

class TXiCopieGroupeUtilisateur : public TXiCopieGroupeUtilisateur_Base {
    ORV_CLASSE(TXiCopieGroupeUtilisateur, TXiCopieGroupeUtilisateur_Base)
public:
    ~TXiCopieGroupeUtilisateur() override;
    // The lowest-numbered copy of users-base group AGroupe; 0 when none.
    uint32_t GetCopieDuGroupe(uint32_t AGroupe);
    // The lowest-numbered copy of that name (case ignored); 0 for an empty name or none.
    uint32_t ChercherParNom(const QString& ANom);
};

// --- copies of users ---

struct TypeCopieUtilisateur {
    uint32_t Ident = 0;
    uint32_t NoOriginal = 0;  // the user's number in the users base's users table
    QString Nom;
    QString Prenom;
    uint32_t NoCopieGroupe = 0;  // the copy of the user's group; not checked
};
ORV_RECORD(TypeCopieUtilisateur, ORV_CHAMP(Ident), ORV_CHAMP(NoOriginal), ORV_CHAMP(Nom), ORV_CHAMP(Prenom),
           ORV_CHAMP(NoCopieGroupe));

class TXiCopieUtilisateur_Base : public TXiClientServeur<TypeCopieUtilisateur> {
    ORV_CLASSE(TXiCopieUtilisateur_Base, TXiClientServeur<TypeCopieUtilisateur>)
public:
    using TCleNomPrenom = TCle<Champ<&TypeCopieUtilisateur::Nom>, Champ<&TypeCopieUtilisateur::Prenom>>;
    using TCleNoOriginal = TCle<Champ<&TypeCopieUtilisateur::NoOriginal>>;
    using TCleNoCopieGroupe = TCle<Champ<&TypeCopieUtilisateur::NoCopieGroupe>>;
    TXiCopieUtilisateur_Base();

protected:
    TIndexComparaison<TypeCopieUtilisateur, TCleNomPrenom>* FCleNomPrenom;          // not unique
    TIndexComparaison<TypeCopieUtilisateur, TCleNoOriginal>* FCleNoOriginal;        // not unique
    TIndexComparaison<TypeCopieUtilisateur, TCleNoCopieGroupe>* FCleNoCopieGroupe;  // not unique
};

class TXiCopieUtilisateur : public TXiCopieUtilisateur_Base {
    ORV_CLASSE(TXiCopieUtilisateur, TXiCopieUtilisateur_Base)
public:
    ~TXiCopieUtilisateur() override;
    // The base's user of the call running on it; nil, the supervisor's copy answers.
    explicit TXiCopieUtilisateur(IGestionUtilisateurConnecte* AUtilisateurConnecte)
        : FUtilisateurConnecte(AUtilisateurConnecte) {}

    // The lowest-numbered copy of users-base user AUtilisateur; 0 for 0 or when none.
    uint32_t GetCopieDeUtilisateur(uint32_t AUtilisateur);
    // The lowest-numbered copy with both names (case ignored); 0 for an empty surname or
    // when none.
    uint32_t ChercherParNomPrenom(const QString& ANom, const QString& APrenom);
    // The copy of the user on whose behalf the request runs; with no such user (the
    // server's own work), the supervisor's copy; 0 when there is no copy to answer.
    uint32_t NumeroCopieUtilisateurConnecte();
    // Civility, surname and first name of the copied user, trimmed; the civility only
    // while the users base holds the user. Empty when ACopie is not a row or has no
    // surname.
    QString NomComplet(uint32_t ACopie);
    // The user copies of group copy AGroupe, in ascending number.
    std::vector<uint32_t> CopiesDuGroupe(uint32_t AGroupe);

private:
    IGestionUtilisateurConnecte* FUtilisateurConnecte;  // the base's; may be nil
};

}  // namespace orv
