// Net forms of the course models (the defaults courses are created from), their
// sub-families and their access protections.
#pragma once

#include "model/planning/ModeleCours.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/NetRelationsCours.h"

namespace orv {

class TXiCopieUtilisateur;
class TXiPonderation;
class TXiSite;
class TXiSousFamille;
class TXiTypologieCours;

// Bases before 10.0.0: nothing after AccesLimiteUtilProfil.
struct TypeNetModeleCoursAvant10_0_0 {
    uint32_t Ident = 0;
    QString Nom;
    uint32_t IdentProprietaireModele = 0;
    bool CoursMobile = false;
    TypeGenreFractionnement Fractionnement = TypeGenreFractionnement::NonFractionnable;
    uint32_t IdentTypologie = 0;
    uint32_t IdentPonderation = 0;
    uint32_t IdentSite = 0;
    uint32_t Effectif = 0;
    QString Memo;
    TypeProtectionAcces ProtectionCours = TypeProtectionAcces::AccesLibre;
    bool AccesLimiteUtilProfil = false;
};
ORV_RECORD_NET(TypeNetModeleCoursAvant10_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Nom),
               ORV_CHAMP(IdentProprietaireModele), ORV_CHAMP(CoursMobile), ORV_CHAMP(Fractionnement),
               ORV_CHAMP(IdentTypologie), ORV_CHAMP(IdentPonderation), ORV_CHAMP(IdentSite),
               ORV_CHAMP(Effectif), ORV_CHAMP(Memo), ORV_CHAMP(ProtectionCours),
               ORV_CHAMP(AccesLimiteUtilProfil));

// Written field by field (it holds strings); the offsets are those of its raw image: the
// 9.x layout, then what 10.0.0 added.
struct TypeNetModeleCours : TypeNetModeleCoursAvant10_0_0 {
    bool RespectDesPauses = false;
    bool PresenceObligatoire = false;
    TypeStatusExportationSemravel StatutExportationSemravel =
        TypeStatusExportationSemravel::SSM_ExporterNotation;
    // The sets travel as their members (a count, then the integers), as a dynamic array
    // of Integer does.
    QList<int32_t> IndispoParDefaut;
    QList<int32_t> VoeuParDefaut;
};
ORV_RECORD_NET_SUITE(TypeNetModeleCours, TypeNetModeleCoursAvant10_0_0, ORV_CHAMP(RespectDesPauses),
                     ORV_CHAMP(PresenceObligatoire), ORV_CHAMP(StatutExportationSemravel),
                     ORV_CHAMP(IndispoParDefaut), ORV_CHAMP(VoeuParDefaut));

// The default sets as the net record carries them, the list of their members.
TypeEnsembleInteger EnsembleDepuisNetModeleCours(const QList<int32_t>& AListe);
QList<int32_t> EnsembleVersNetModeleCours(const TypeEnsembleInteger& AEnsemble);

// The fields both layouts of a model hold, of net record N: the owner may be none, the
// course kind and the weighting are required.
template <class N>
constexpr auto ChampsModeleCours() {
    using A = TypeModeleCours;
    return Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Nom, &N::Nom),
                 Reference<&A::ProprietaireModele>(&N::IdentProprietaireModele, cPeutEtreZero),
                 Copie(&A::CoursMobile, &N::CoursMobile), Copie(&A::Fractionnement, &N::Fractionnement),
                 Reference<&A::NumeroTypologie>(&N::IdentTypologie, cRequise),
                 Reference<&A::NumeroPonderation>(&N::IdentPonderation, cRequise),
                 Reference<&A::NumeroSite>(&N::IdentSite, cPeutEtreZero), Copie(&A::Effectif, &N::Effectif),
                 Copie(&A::Memo, &N::Memo), Copie(&A::ProtectionCours, &N::ProtectionCours),
                 Copie(&A::AccesLimiteUtilProfil, &N::AccesLimiteUtilProfil));
}
template <>
struct TCorrespondance<TypeModeleCours, TypeNetModeleCours> {
    using A = TypeModeleCours;
    using N = TypeNetModeleCours;
    static constexpr auto Champs = Joindre(
        ChampsModeleCours<N>(), Liste(Copie(&A::RespectDesPauses, &N::RespectDesPauses),
                                      Copie(&A::PresenceObligatoire, &N::PresenceObligatoire),
                                      Copie(&A::StatutExportationSemravel, &N::StatutExportationSemravel),
                                      Convertit<&EnsembleDepuisNetModeleCours, &EnsembleVersNetModeleCours>(
                                          &A::IndispoParDefaut, &N::IndispoParDefaut),
                                      Convertit<&EnsembleDepuisNetModeleCours, &EnsembleVersNetModeleCours>(
                                          &A::VoeuParDefaut, &N::VoeuParDefaut)));
};
template <>
struct TCorrespondance<TypeModeleCours, TypeNetModeleCoursAvant10_0_0> {
    static constexpr auto Champs = ChampsModeleCours<TypeNetModeleCoursAvant10_0_0>();
};

// Its SQL row shows the sets as sets, and the enumerations by name.
class TNetModeleCours final : public TFormeDeclaree<TypeModeleCours, TypeNetModeleCours> {
    ORV_CLASSE(TNetModeleCours, TNetXiOV)
public:
    using TFormeDeclaree::TFormeDeclaree;
    bool DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) override;
    void RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) override;
};

// The fields it lacks take their values of a new model: no pauses kept, no roll call,
// exported for marks, no default sets.
class TNetModeleCoursAvant10_0_0 final
    : public TFormeDeclaree<TypeModeleCours, TypeNetModeleCoursAvant10_0_0, false> {
    ORV_CLASSE(TNetModeleCoursAvant10_0_0, TNetXiOV)
public:
    using TFormeDeclaree::TFormeDeclaree;
    void ConvertirNetEnArticle(const TypeNetModeleCoursAvant10_0_0& ANet, TypeModeleCours& AArticle,
                               Ref<IResultat>& AErreur, bool AMode) override;
};

struct TypeNetRelationModeleCoursFamille {
    uint32_t Ident = 0;
    uint32_t IdentModeleCours = 0;
    uint32_t IdentSousFamille = 0;
};
ORV_RECORD_NET(TypeNetRelationModeleCoursFamille, ORV_CHAMP(Ident), ORV_CHAMP(IdentModeleCours),
               ORV_CHAMP(IdentSousFamille));

template <>
struct TCorrespondance<TypeRelationModeleCoursFamille, TypeNetRelationModeleCoursFamille> {
    using A = TypeRelationModeleCoursFamille;
    using N = TypeNetRelationModeleCoursFamille;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroModeleCours>(&N::IdentModeleCours, cRequise),
              Reference<&A::NumeroSousFamille>(&N::IdentSousFamille, cRequise));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetProtectionModeleCours {
    uint32_t Ident = 0;
    uint32_t IdentModeleCours = 0;
    TypeNetAdministre NetAdministre;
};
ORV_RECORD_NET(TypeNetProtectionModeleCours, ORV_CHAMP(Ident), ORV_CHAMP(IdentModeleCours),
               ORV_CHAMP(NetAdministre));

template <>
struct TCorrespondance<TypeProtectionModeleCours, TypeNetProtectionModeleCours> {
    static constexpr auto Champs = ChampsProtection<TypeProtectionModeleCours, TypeNetProtectionModeleCours,
                                                    &TypeProtectionModeleCours::NumeroModeleCours,
                                                    &TypeNetProtectionModeleCours::IdentModeleCours>();
};

using TNetProtectionModeleCours_Base =
    TNetProtection<TypeProtectionModeleCours, TypeNetProtectionModeleCours>;

class TNetProtectionModeleCours : public TNetProtectionModeleCours_Base {
    ORV_CLASSE(TNetProtectionModeleCours, TNetXiOV)
public:
    using TNetProtectionModeleCours_Base::TNetProtectionModeleCours_Base;
    bool DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) override;
    void RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) override;
};

// Declares "MODELECOURS" (from 8.0.5.0), "RELATIONMODELECOURSFAMILLE" (from 8.0.0.0) and
// "PROTECTIONMODELECOURS" to the net base.
void DeclarerFormesNetModeleCours();

}  // namespace orv
