// The subjects that courses teach, with the daily and weekly maxima the placement keeps,
// and the incompatibilities between subjects, which the incompatibility constraint reads:
// each pair is stored both ways, and a subject incompatible with itself once.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/types/ConversionChaine.h"
#include "model/users/CopieUtilisateur.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

// A new subject's colour: grey (red, green and blue 128).
inline constexpr TColor cCouleurMatiereParDefaut = TColor(0x808080);

struct TypeMatiere {
    uint32_t Ident = 0;
    QString CodeMatiere;
    QString Identifiant;  // for exchanges with other systems
    QString Libelle;
    QString NomComplet;
    uint32_t CoeffCCCA = 0;      // in hundredths
    int32_t MaxHeuresJour = 0;   // in places of the week grid, 0 for no maximum
    int32_t MaxHeuresHebdo = 0;  // in places of the week grid, 0 for no maximum
    TColor CouleurMatiere = 0;
    bool EstPublie = false;      // shown to the web spaces
    bool NonImprimable = false;  // left out of printed outputs
    uint32_t Proprietaire = 0;   // a user copy, 0 for none
};
ORV_RECORD(TypeMatiere, ORV_CHAMP(Ident), ORV_CHAMP(CodeMatiere), ORV_CHAMP(Identifiant), ORV_CHAMP(Libelle),
           ORV_CHAMP(NomComplet), ORV_CHAMP(CoeffCCCA), ORV_CHAMP(MaxHeuresJour), ORV_CHAMP(MaxHeuresHebdo),
           ORV_CHAMP(CouleurMatiere), ORV_CHAMP(EstPublie), ORV_CHAMP(NonImprimable),
           ORV_CHAMP(Proprietaire));
ORV_REFERENCES(TypeMatiere, ORV_VERS_OU_ZERO(Proprietaire, TXiCopieUtilisateur));

class TXiMatiere_Base : public TXiClientServeur<TypeMatiere> {
    ORV_CLASSE(TXiMatiere_Base, TXiClientServeur<TypeMatiere>)
public:
    using TCleLibelleCode = TCle<Champ<&TypeMatiere::Libelle>, Champ<&TypeMatiere::CodeMatiere>>;
    using TCleCodeLibelle = TCle<Champ<&TypeMatiere::CodeMatiere>, Champ<&TypeMatiere::Libelle>>;
    using TCleNomCompletLibelleCode =
        TCle<Champ<&TypeMatiere::NomComplet>, Champ<&TypeMatiere::Libelle>, Champ<&TypeMatiere::CodeMatiere>>;
    using TCleIdentifiant = TCle<Champ<&TypeMatiere::Identifiant>>;
    using TCleProprietaireLibelleCode = TCle<Champ<&TypeMatiere::Proprietaire>, Champ<&TypeMatiere::Libelle>,
                                             Champ<&TypeMatiere::CodeMatiere>>;
    using TCleCouleurLibelleCode = TCle<Champ<&TypeMatiere::CouleurMatiere>, Champ<&TypeMatiere::Libelle>,
                                        Champ<&TypeMatiere::CodeMatiere>>;

    explicit TXiMatiere_Base(TXiCopieUtilisateur* ACopiesUtilisateur);

protected:
    TXiCopieUtilisateur* FCopiesUtilisateur;
    TIndexComparaison<TypeMatiere, TCleLibelleCode>* FCleLibelleCode;  // unique
    TIndexComparaison<TypeMatiere, TCleCodeLibelle>* FCleCodeLibelle;
    TIndexComparaison<TypeMatiere, TCleNomCompletLibelleCode>* FCleNomCompletLibelleCode;
    TIndexComparaison<TypeMatiere, TCleIdentifiant>* FCleIdentifiant;
    TIndexComparaison<TypeMatiere, TCleProprietaireLibelleCode>* FCleProprietaireLibelleCode;
    TIndexComparaison<TypeMatiere, TCleCouleurLibelleCode>* FCleCouleurLibelleCode;
};

class TXiMatiere : public TXiMatiere_Base {
    ORV_CLASSE(TXiMatiere, TXiMatiere_Base)
public:
    using TXiMatiere_Base::TXiMatiere_Base;

    // Published, grey, owned by the connected user's copy (none without copies).
    void RemplirValeursParDefaut(TypeMatiere& AMatiere) override;
    // Any subject may go (the references still guard it); a subclass that restricts
    // deletion restricts modification with it.
    bool EstSupprimable(uint32_t n) override {
        (void)n;
        return true;
    }
    bool EstModifiable(uint32_t n) override { return EstSupprimable(n); }

    // The first subject of that code and label, as the code-label key compares them; 0
    // when none.
    uint32_t ChercherCodeLibelle(const QString& ACode, const QString& ALibelle);
    // The subjects user copy ACopie owns, by label then code.
    std::vector<uint32_t> MatieresDuProprietaire(uint32_t ACopie);
    // The subjects whose identifier is exactly AIdentifiant, ascending.
    std::vector<uint32_t> MatieresDIdentifiant(const QString& AIdentifiant);
};

struct TypeRelationMatieres {
    uint32_t Ident = 0;
    uint32_t NumeroMatiere1 = 0;
    uint32_t NumeroMatiere2 = 0;
};
ORV_RECORD(TypeRelationMatieres, ORV_CHAMP(Ident), ORV_CHAMP(NumeroMatiere1), ORV_CHAMP(NumeroMatiere2));
ORV_REFERENCES(TypeRelationMatieres, ORV_VERS(NumeroMatiere1, TXiMatiere),
               ORV_VERS(NumeroMatiere2, TXiMatiere));

class TXiRelationMatieres_Base : public TXiClientServeur<TypeRelationMatieres> {
    ORV_CLASSE(TXiRelationMatieres_Base, TXiClientServeur<TypeRelationMatieres>)
public:
    using TCle12 =
        TCle<Champ<&TypeRelationMatieres::NumeroMatiere1>, Champ<&TypeRelationMatieres::NumeroMatiere2>>;
    using TCle21 =
        TCle<Champ<&TypeRelationMatieres::NumeroMatiere2>, Champ<&TypeRelationMatieres::NumeroMatiere1>>;

    explicit TXiRelationMatieres_Base(TXiMatiere* AMatieres);

protected:
    TXiMatiere* FMatieres;
    TIndexComparaison<TypeRelationMatieres, TCle12>* FCle12;  // unique: one row per ordered pair
    TIndexComparaison<TypeRelationMatieres, TCle21>* FCle21;
};

class TXiRelationMatieres : public TXiRelationMatieres_Base {
    ORV_CLASSE(TXiRelationMatieres, TXiRelationMatieres_Base)
public:
    ~TXiRelationMatieres() override;
    using TXiRelationMatieres_Base::TXiRelationMatieres_Base;

    // The rows whose first subject is AMatiere, by second subject.
    std::vector<uint32_t> RelationsParPremiereMatiere(uint32_t AMatiere);
    // The row (AMatiere1, AMatiere2); 0 when there is none.
    uint32_t RelationMatieres(uint32_t AMatiere1, uint32_t AMatiere2);
    // The subjects incompatible with AMatiere, ascending; AMatiere itself only when its
    // row (a, a) exists and it has no daily maximum (the daily maximum governs then).
    // Empty when AMatiere is not a subject.
    std::vector<uint32_t> MatieresIncompatibles(uint32_t AMatiere);
};

}  // namespace orv
