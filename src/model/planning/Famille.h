// Families classify the objects of the planning: a family is a named set of sub-families
// (its rubrics) that applies to some kinds of element, and an element is classified by
// being put in sub-families. In apprenticeship-centre mode one family and its initial
// sub-families are the centre's own, which the services may neither change nor delete;
// the initial articles of the loaded base say which they are.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/EnsembleCardinal.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/users/CopieUtilisateur.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

// The kinds of element a family classifies.
enum class TypeGenreFamilles : uint8_t {
    GF_Matieres = 0,
    GF_Professeurs = 1,
    GF_Classes = 2,
    GF_Eleves = 3,
    GF_Salles = 4,
    GF_Cursus = 5,
    GF_Modules = 6,
    GF_Cours = 7,
};
ORV_ENUMERATION(TypeGenreFamilles, "GF_Matieres", "GF_Professeurs", "GF_Classes", "GF_Eleves", "GF_Salles",
                "GF_Cursus", "GF_Modules", "GF_Cours");
using TypeGenresFamilles = TEnsemble<TypeGenreFamilles>;  // one byte, bit n for value n

// The value's identifier ("GF_Matieres"...); empty for any other value.
void GenreFamillesEnTexte(TypeGenreFamilles AGenre, QString& ATexte);
// The members' identifiers in value order, joined by ", "; empty for the empty set.
void GenresFamillesEnTexte(const TypeGenresFamilles& AGenres, QString& ATexte);

struct TypeFamille {
    uint32_t Ident = 0;
    TypeGenresFamilles Genres;  // the kinds of element it classifies
    QString Nom;
    bool EstPublie = false;     // shown to the web spaces
    uint32_t Proprietaire = 0;  // a user copy, 0 for none
};
ORV_RECORD(TypeFamille, ORV_CHAMP(Ident), ORV_CHAMP(Genres), ORV_CHAMP(Nom), ORV_CHAMP(EstPublie),
           ORV_CHAMP(Proprietaire));
ORV_REFERENCES(TypeFamille, ORV_VERS_OU_ZERO(Proprietaire, TXiCopieUtilisateur));

class TXiFamille_Base : public TXiClientServeur<TypeFamille> {
    ORV_CLASSE(TXiFamille_Base, TXiClientServeur<TypeFamille>)
public:
    using TCleNom = TCle<Champ<&TypeFamille::Nom>>;
    using TCleProprietaire = TCle<Champ<&TypeFamille::Proprietaire>>;

    TXiFamille_Base(TParametresConfiguration* AConfiguration, TXiCopieUtilisateur* ACopiesUtilisateur);

protected:
    TParametresConfiguration* FConfiguration;
    TXiCopieUtilisateur* FCopiesUtilisateur;
    TIndexComparaison<TypeFamille, TCleNom>* FCleNom;  // unique, the empty name too
    TIndexComparaison<TypeFamille, TCleProprietaire>* FCleProprietaire;
};

class TXiFamille : public TXiFamille_Base {
    ORV_CLASSE(TXiFamille, TXiFamille_Base)
public:
    using TXiFamille_Base::TXiFamille_Base;

    // Published, owned by the connected user's copy (none without copies).
    void RemplirValeursParDefaut(TypeFamille& AFamille) override;
    // The centre's family stays as it is while apprenticeship-centre mode is on.
    bool EstModifiable(uint32_t n) override { return !EstFamilleCFAProtegee(n); }
    bool EstSupprimable(uint32_t n) override { return !EstFamilleCFAProtegee(n); }

    // The centre's family, 0 when none; set by the initial articles of the loaded base.
    uint32_t NumeroFamilleCFA() const { return FNumeroFamilleCFA; }
    void SetNumeroFamilleCFA(uint32_t n) {
        AvantChangementEtat();
        FNumeroFamilleCFA = n;
    }

    // The families user copy ACopie owns, in ascending number.
    std::vector<uint32_t> FamillesDuProprietaire(uint32_t ACopie);
    // The families whose genres hold AGenre, in ascending number.
    std::vector<uint32_t> FamillesDuGenre(TypeGenreFamilles AGenre);
    int32_t NombreFamillesDuGenre(TypeGenreFamilles AGenre);
    // The same in the order of the name index.
    std::vector<uint32_t> FamillesDuGenreParNom(TypeGenreFamilles AGenre);
    // The ARang-th (from 1) of those families in order of name; 0 when there are fewer, for
    // rank 0, or when that family's name is empty.
    uint32_t FamilleDuGenreParRang(int32_t ARang, TypeGenreFamilles AGenre);

    // Emptying forgets the centre's family; a rolled-back transaction gives it back.
    void Vider() override;
    std::unique_ptr<TEtatXi> CreerEtat() const override;
    void SauverEtat(TEtatXi& ADestination) const override;
    void CopierEtat(const TEtatXi& ASource) override;

private:
    bool EstFamilleCFAProtegee(uint32_t n) const;

    uint32_t FNumeroFamilleCFA = 0;
};

struct TypeSousFamille {
    uint32_t Ident = 0;
    uint32_t NumeroFamille = 0;
    QString Nom;  // unique within its family
};
ORV_RECORD(TypeSousFamille, ORV_CHAMP(Ident), ORV_CHAMP(NumeroFamille), ORV_CHAMP(Nom));
ORV_REFERENCES(TypeSousFamille, ORV_VERS(NumeroFamille, TXiFamille));

class TXiSousFamille_Base : public TXiClientServeur<TypeSousFamille> {
    ORV_CLASSE(TXiSousFamille_Base, TXiClientServeur<TypeSousFamille>)
public:
    using TCleFamilleNom = TCle<Champ<&TypeSousFamille::NumeroFamille>, Champ<&TypeSousFamille::Nom>>;
    using TCleNom = TCle<Champ<&TypeSousFamille::Nom>>;

    TXiSousFamille_Base(TParametresConfiguration* AConfiguration, TXiFamille* AFamilles);

protected:
    TParametresConfiguration* FConfiguration;
    TXiFamille* FFamilles;
    TIndexComparaison<TypeSousFamille, TCleFamilleNom>* FCleFamilleNom;  // unique
    TIndexComparaison<TypeSousFamille, TCleNom>* FCleNom;
};

class TXiSousFamille : public TXiSousFamille_Base {
    ORV_CLASSE(TXiSousFamille, TXiSousFamille_Base)
public:
    using TXiSousFamille_Base::TXiSousFamille_Base;

    // In apprenticeship-centre mode, False for an initial sub-family of the centre's family.
    // Then n must be a row: raises EExceptionArticleInexistant otherwise.
    bool EstSupprimable(uint32_t n) override;
    bool EstModifiable(uint32_t n) override { return EstSupprimable(n); }

    // Marks n as an initial sub-family of the centre's family; False when it already was.
    bool AjouterSousFamilleProtegee(uint32_t n) {
        AvantChangementEtat();
        return FSousFamillesProtegees.Add(n);
    }
    const TypeEnsembleCardinal& SousFamillesProtegees() const { return FSousFamillesProtegees; }

    // The sub-families of family AFamille, by name.
    std::vector<uint32_t> SousFamillesDeFamille(uint32_t AFamille);

    // Emptying forgets the protected set; a rolled-back transaction gives it back.
    void Vider() override;
    std::unique_ptr<TEtatXi> CreerEtat() const override;
    void SauverEtat(TEtatXi& ADestination) const override;
    void CopierEtat(const TEtatXi& ASource) override;

private:
    TypeEnsembleCardinal FSousFamillesProtegees;
};

}  // namespace orv
