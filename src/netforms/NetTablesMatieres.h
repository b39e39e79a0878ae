// Net forms of the subjects, families, sub-families, course kinds and weightings, and
// the initial rows a base gets through their services: the course kind "Aucun" and four
// others, the unit weighting 60/60 and twelve others, the family "CFA" and its
// sub-families. A row whose service is not offered is skipped and journalled.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <span>

#include "model/planning/Famille.h"
#include "model/planning/Matiere.h"
#include "model/planning/ReferencesCours.h"
#include "netforms/ChainesCourtesNet.h"
#include "netforms/DispositionsAnciennes.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/NetBaseOV.h"

namespace orv {

class TParametresConfiguration;
class TParametresTemps;
class TXiCopieUtilisateur;

// --- net records (packed) ---

struct TypeNetMatiere {
    uint32_t Ident = 0;
    QString CodeMatiere, Identifiant, Libelle, NomComplet;
    TColor CouleurMatiere = 0;
    uint32_t CoeffCCCA = 0;
    int32_t MaxHeuresJour = 0;
    int32_t MaxHeuresHebdo = 0;
    bool EstPublie = false;
    bool NonImprimable = false;
    uint32_t IdentProprietaire = 0;
};
ORV_RECORD_NET(TypeNetMatiere, ORV_CHAMP(Ident), ORV_CHAMP(CodeMatiere), ORV_CHAMP(Identifiant),
               ORV_CHAMP(Libelle), ORV_CHAMP(NomComplet), ORV_CHAMP(CouleurMatiere), ORV_CHAMP(CoeffCCCA),
               ORV_CHAMP(MaxHeuresJour), ORV_CHAMP(MaxHeuresHebdo), ORV_CHAMP(EstPublie),
               ORV_CHAMP(NonImprimable), ORV_CHAMP(IdentProprietaire));
// The owner reads 0 where it is missing; the maxima's conversion reads the time
// parameters.
template <>
struct TCorrespondance<TypeMatiere, TypeNetMatiere> {
    using A = TypeMatiere;
    using N = TypeNetMatiere;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Copie(&A::CodeMatiere, &N::CodeMatiere),
              Copie(&A::Identifiant, &N::Identifiant), Copie(&A::Libelle, &N::Libelle),
              Copie(&A::NomComplet, &N::NomComplet), Copie(&A::CouleurMatiere, &N::CouleurMatiere),
              Copie(&A::CoeffCCCA, &N::CoeffCCCA), Copie(&A::MaxHeuresJour, &N::MaxHeuresJour),
              Copie(&A::MaxHeuresHebdo, &N::MaxHeuresHebdo), Copie(&A::EstPublie, &N::EstPublie),
              Copie(&A::NonImprimable, &N::NonImprimable),
              Reference<&A::Proprietaire>(&N::IdentProprietaire, cRequiseSansErreur, cPeutEtreZero),
              Consulte<TParametresTemps>());
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetMatiereAvant8_0_0 {
    uint32_t Ident = 0;
    TypeChaineCourte16Ansi CodeMatiere;
    TypeChaineCourte80Ansi Identifiant;
    TypeChaineCourte30Ansi Libelle;
    TypeChaineCourte65Ansi NomComplet;
    TColor CouleurMatiere = 0;
    uint32_t CoeffCCCA = 0;
    uint32_t MaxHeuresJour = 0;
    uint32_t MaxHeuresHebdo = 0;
    bool EstPublie = false;
    bool NonImprimable = false;
    std::array<uint8_t, 36> LoginProprietaire{};
};
ORV_RECORD_NET(TypeNetMatiereAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(CodeMatiere), ORV_CHAMP(Identifiant),
               ORV_CHAMP(Libelle), ORV_CHAMP(NomComplet), ORV_CHAMP(CouleurMatiere), ORV_CHAMP(CoeffCCCA),
               ORV_CHAMP(MaxHeuresJour), ORV_CHAMP(MaxHeuresHebdo), ORV_CHAMP(EstPublie),
               ORV_CHAMP(NonImprimable), ORV_CHAMP(LoginProprietaire));

struct TypeNetFamilleAvant9_0_0 {
    uint32_t Ident = 0;
    TypeGenresFamilles Genres;
    QString Nom;
};
ORV_RECORD_NET(TypeNetFamilleAvant9_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Genres), ORV_CHAMP(Nom));
// The 8.x layout, then whether it is published and its owner.
struct TypeNetFamille : TypeNetFamilleAvant9_0_0 {
    bool EstPublie = false;
    uint32_t IdentProprio = 0;
};
ORV_RECORD_NET_SUITE(TypeNetFamille, TypeNetFamilleAvant9_0_0, ORV_CHAMP(EstPublie), ORV_CHAMP(IdentProprio));
// The owners' copies; the CFA family after the read looks at the configuration, and what
// it changes beyond this table waits for the other reads to end.
template <>
struct TCorrespondance<TypeFamille, TypeNetFamille> {
    using A = TypeFamille;
    using N = TypeNetFamille;
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Genres, &N::Genres),
                                         Copie(&A::Nom, &N::Nom), Copie(&A::EstPublie, &N::EstPublie),
                                         Reference<&A::Proprietaire>(&N::IdentProprio, cPeutEtreZero),
                                         Consulte<TParametresConfiguration>());
    // Every form of the table describes it, from a current record.
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetFamilleAvant8_0_0 {
    uint32_t Ident = 0;
    TypeGenresFamilles Genres;
    TypeChaineCourte30Ansi Nom;
};
ORV_RECORD_NET(TypeNetFamilleAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Genres), ORV_CHAMP(Nom));

struct TypeNetSousFamille {
    uint32_t Ident = 0;
    uint32_t IdentFamille = 0;
    QString Nom;
};
ORV_RECORD_NET(TypeNetSousFamille, ORV_CHAMP(Ident), ORV_CHAMP(IdentFamille), ORV_CHAMP(Nom));
// The initial sub-families are looked for among the CFA family's, in this table.
template <>
struct TCorrespondance<TypeSousFamille, TypeNetSousFamille> {
    using A = TypeSousFamille;
    using N = TypeNetSousFamille;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroFamille>(&N::IdentFamille, cRequise),
              Copie(&A::Nom, &N::Nom), Consulte<TParametresConfiguration>());
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetSousFamilleAvant8_0_0 {
    uint32_t Ident = 0;
    uint32_t IdentFamille = 0;
    TypeChaineCourte30Ansi Nom;
};
ORV_RECORD_NET(TypeNetSousFamilleAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(IdentFamille), ORV_CHAMP(Nom));
template <>
struct TCorrespondance<TypeSousFamille, TypeNetSousFamilleAvant8_0_0> {
    using A = TypeSousFamille;
    using N = TypeNetSousFamilleAvant8_0_0;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroFamille>(&N::IdentFamille, cRequise),
              Copie(&A::Nom, &N::Nom), Consulte<TParametresConfiguration>());
};

struct TypeNetTypologieCours {
    uint32_t Ident = 0;
    TColor Couleur = 0;
    QString Nom;
    int32_t Duree = 0;
    TypeAppelObligTypologieCours AppelObligatoire = TypeAppelObligTypologieCours::aotcNonRenseignee;
};
ORV_RECORD_NET(TypeNetTypologieCours, ORV_CHAMP(Ident), ORV_CHAMP(Couleur), ORV_CHAMP(Nom), ORV_CHAMP(Duree),
               ORV_CHAMP(AppelObligatoire));
// The initial course kinds are looked for and marked in this table alone. Its SQL table
// is the form's own: the call column is a Boolean of a three-valued field.
template <>
struct TCorrespondance<TypeTypologieCours, TypeNetTypologieCours> {
    using A = TypeTypologieCours;
    using N = TypeNetTypologieCours;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Couleur, &N::Couleur), Copie(&A::Nom, &N::Nom),
              Copie(&A::Duree, &N::Duree), Copie(&A::AppelObligatoire, &N::AppelObligatoire));
};

enum class TypeStructureTypologie : uint8_t { ST_Aucune = 0, ST_Classe = 1, ST_Td = 2, ST_Option = 3 };
ORV_ENUMERATION(TypeStructureTypologie, "ST_Aucune", "ST_Classe", "ST_Td", "ST_Option");

struct TypeNetTypologieCoursAvant8_0_0 {
    uint32_t Ident = 0;
    TColor Couleur = 0;
    TypeChaineCourte13Ansi Nom;
    int32_t Duree = 0;
    TypeStructureTypologie Structure = TypeStructureTypologie::ST_Aucune;
};
ORV_RECORD_NET(TypeNetTypologieCoursAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Couleur), ORV_CHAMP(Nom),
               ORV_CHAMP(Duree), ORV_CHAMP(Structure));

struct TypeNetPonderation {
    uint32_t Ident = 0;
    int32_t Numerateur = 0;
    int32_t Denominateur = 0;
};
ORV_RECORD_NET(TypeNetPonderation, ORV_CHAMP(Ident), ORV_CHAMP(Numerateur), ORV_CHAMP(Denominateur));
// A missing initial weighting is made after the read, alone.
template <>
struct TCorrespondance<TypePonderation, TypeNetPonderation> {
    using A = TypePonderation;
    using N = TypeNetPonderation;
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Numerateur, &N::Numerateur),
                                         Copie(&A::Denominateur, &N::Denominateur));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetPonderationAvant10_0_0 {
    uint32_t Ident = 0;
    uint32_t Valeur = 0;
};
ORV_RECORD_NET(TypeNetPonderationAvant10_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Valeur));

// Declares the net forms of the five tables on the net base.
void DeclarerFormesNetMatieres();

// What a new base starts with, the default row first: the course kinds by name, and the
// weightings by their numerator over 60.
std::span<const char16_t* const> TypologiesCoursInitiales();
std::span<const int32_t> NumerateursPonderationsInitiales();

}  // namespace orv
