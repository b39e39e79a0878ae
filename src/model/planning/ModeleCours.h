// Course templates: named sets of course settings (typology, weighting, site, head count,
// placement, protection, export status, memo, default unavailabilities and wishes) that
// users apply to courses. A template belongs to a user copy, is classified in
// sub-families, and may be reserved to some users and user groups.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/EnsembleInteger.h"
#include "model/planning/Cours.h"
#include "model/planning/Famille.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/Ressource.h"
#include "model/reference/Site.h"
#include "model/users/Administre.h"
#include "model/users/CopieUtilisateur.h"
#include "model/values/ChampEnsembleInteger.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

// The fields after ProprietaireModele are what a course made from the template receives.
struct TypeModeleCours {
    uint32_t Ident = 0;
    QString Nom;
    uint32_t ProprietaireModele = 0;  // a user copy, 0 for none
    bool CoursMobile = false;
    TypeGenreFractionnement Fractionnement = TypeGenreFractionnement::NonFractionnable;
    uint32_t NumeroTypologie = 0;    // mandatory
    uint32_t NumeroPonderation = 0;  // mandatory
    uint32_t NumeroSite = 0;         // 0 for none
    uint32_t Effectif = 0;
    QString Memo;
    TypeProtectionAcces ProtectionCours = TypeProtectionAcces::AccesLibre;
    bool AccesLimiteUtilProfil = false;  // reserved to the users and groups of its protections
    bool RespectDesPauses = false;
    bool PresenceObligatoire = false;
    TypeStatusExportationSemravel StatutExportationSemravel =
        TypeStatusExportationSemravel::SSM_ExporterNotation;
    TypeEnsembleInteger IndispoParDefaut;  // places of the week grid
    TypeEnsembleInteger VoeuParDefaut;     // places of the week grid
};
ORV_RECORD(TypeModeleCours, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(ProprietaireModele),
           ORV_CHAMP(CoursMobile), ORV_CHAMP(Fractionnement), ORV_CHAMP(NumeroTypologie),
           ORV_CHAMP(NumeroPonderation), ORV_CHAMP(NumeroSite), ORV_CHAMP(Effectif), ORV_CHAMP(Memo),
           ORV_CHAMP(ProtectionCours), ORV_CHAMP(AccesLimiteUtilProfil), ORV_CHAMP(RespectDesPauses),
           ORV_CHAMP(PresenceObligatoire), ORV_CHAMP(StatutExportationSemravel), ORV_CHAMP(IndispoParDefaut),
           ORV_CHAMP(VoeuParDefaut));
ORV_REFERENCES(TypeModeleCours, ORV_VERS_OU_ZERO(ProprietaireModele, TXiCopieUtilisateur),
               ORV_VERS(NumeroTypologie, TXiTypologieCours), ORV_VERS(NumeroPonderation, TXiPonderation),
               ORV_VERS_OU_ZERO(NumeroSite, TXiSite));

class TXiModeleCours_Base : public TXiClientServeur<TypeModeleCours> {
    ORV_CLASSE(TXiModeleCours_Base, TXiClientServeur<TypeModeleCours>)
public:
    using M = TypeModeleCours;
    using TCleNom = TCle<Champ<&M::Nom>>;
    using TCleProprietaire = TCle<Champ<&M::ProprietaireModele>>;
    using TClePonderation = TCle<Champ<&M::NumeroPonderation>>;
    using TCleSite = TCle<Champ<&M::NumeroSite>>;
    using TCleTypologie = TCle<Champ<&M::NumeroTypologie>>;

    TXiModeleCours_Base(TXiCopieUtilisateur* ACopiesUtilisateur, TXiPonderation* APonderations,
                        TXiSite* ASites, TXiTypologieCours* ATypologies);

protected:
    TXiCopieUtilisateur* FCopiesUtilisateur;
    TXiPonderation* FPonderations;
    TXiSite* FSites;
    TXiTypologieCours* FTypologies;
    TIndexComparaison<M, TCleNom>* FCleNom;  // unique, case ignored
    TIndexComparaison<M, TCleProprietaire>* FCleProprietaire;
    TIndexComparaison<M, TClePonderation>* FClePonderation;
    TIndexComparaison<M, TCleSite>* FCleSite;
    TIndexComparaison<M, TCleTypologie>* FCleTypologie;
};

class TXiModeleCours : public TXiModeleCours_Base {
    ORV_CLASSE(TXiModeleCours, TXiModeleCours_Base)
public:
    using TXiModeleCours_Base::TXiModeleCours_Base;

    // Owned by the connected user's copy, with the default typology, weighting and site.
    void RemplirValeursParDefaut(TypeModeleCours& AModele) override;

    // In ascending number.
    std::vector<uint32_t> ModelesDuProprietaire(uint32_t ACopie);
    std::vector<uint32_t> ModelesDeTypologie(uint32_t ATypologie);
};

// One sub-family a template is classified in.
struct TypeRelationModeleCoursFamille {
    uint32_t Ident = 0;
    uint32_t NumeroModeleCours = 0;  // mandatory
    uint32_t NumeroSousFamille = 0;  // mandatory
};
ORV_RECORD(TypeRelationModeleCoursFamille, ORV_CHAMP(Ident), ORV_CHAMP(NumeroModeleCours),
           ORV_CHAMP(NumeroSousFamille));
ORV_REFERENCES(TypeRelationModeleCoursFamille, ORV_VERS(NumeroModeleCours, TXiModeleCours),
               ORV_VERS(NumeroSousFamille, TXiSousFamille));

class TXiRelationModeleCoursFamille_Base : public TXiClientServeur<TypeRelationModeleCoursFamille> {
    ORV_CLASSE(TXiRelationModeleCoursFamille_Base, TXiClientServeur<TypeRelationModeleCoursFamille>)
public:
    using R = TypeRelationModeleCoursFamille;
    using TCleModeleSousFamille = TCle<Champ<&R::NumeroModeleCours>, Champ<&R::NumeroSousFamille>>;
    using TCleSousFamille = TCle<Champ<&R::NumeroSousFamille>>;

    TXiRelationModeleCoursFamille_Base(TXiModeleCours* AModeles, TXiSousFamille* ASousFamilles);

protected:
    TXiModeleCours* FModeles;
    TXiSousFamille* FSousFamilles;
    TIndexComparaison<R, TCleModeleSousFamille>* FCleModeleSousFamille;  // unique
    TIndexComparaison<R, TCleSousFamille>* FCleSousFamille;
};

class TXiRelationModeleCoursFamille : public TXiRelationModeleCoursFamille_Base {
    ORV_CLASSE(TXiRelationModeleCoursFamille, TXiRelationModeleCoursFamille_Base)
public:
    ~TXiRelationModeleCoursFamille() override;
    using TXiRelationModeleCoursFamille_Base::TXiRelationModeleCoursFamille_Base;

    // 0 when the template is not in that sub-family.
    uint32_t RelationDuModeleEtSousFamille(uint32_t AModele, uint32_t ASousFamille);
    // By sub-family.
    std::vector<uint32_t> RelationsDuModele(uint32_t AModele);
};

// One user or user group a reserved template is open to.
struct TypeProtectionModeleCours {
    uint32_t Ident = 0;
    uint32_t NumeroModeleCours = 0;  // mandatory
    TypeAdministre Administre;       // mandatory
};
ORV_RECORD(TypeProtectionModeleCours, ORV_CHAMP(Ident), ORV_CHAMP(NumeroModeleCours), ORV_CHAMP(Administre));
ORV_REFERENCES(TypeProtectionModeleCours, ORV_VERS(NumeroModeleCours, TXiModeleCours), ORV_DANS(Administre));

class TXiProtectionModeleCours_Base : public TXiClientServeur<TypeProtectionModeleCours> {
    ORV_CLASSE(TXiProtectionModeleCours_Base, TXiClientServeur<TypeProtectionModeleCours>)
public:
    using P = TypeProtectionModeleCours;
    using TCleModeleAdministre = TCle<Champ<&P::NumeroModeleCours>, Champ<&P::Administre>>;
    using TCleModele = TCle<Champ<&P::NumeroModeleCours>>;
    using TCleAdministre = TCle<Champ<&P::Administre>>;

    TXiProtectionModeleCours_Base(TXiCopieGroupeUtilisateur* ACopiesGroupe,
                                  TXiCopieUtilisateur* ACopiesUtilisateur, TXiModeleCours* AModeles);
    void DeclarerReferences() override;

    // In ascending number.
    std::vector<uint32_t> GetProtectionsDuModele(uint32_t AModele);

protected:
    TXiCopieGroupeUtilisateur* FCopiesGroupe;
    TXiCopieUtilisateur* FCopiesUtilisateur;
    TXiModeleCours* FModeles;
    TIndexComparaison<P, TCleModeleAdministre>* FCleModeleAdministre;  // unique
    TIndexComparaison<P>* FCleGenreNumeroAdministre;  // Administre.Genre, Administre.NumeroAdministre
    TIndexComparaison<P, TCleModele>* FCleModele;
    TIndexComparaison<P, TCleAdministre>* FCleAdministre;
};

class TXiProtectionModeleCours : public TXiProtectionModeleCours_Base {
    ORV_CLASSE(TXiProtectionModeleCours, TXiProtectionModeleCours_Base)
public:
    ~TXiProtectionModeleCours() override;
    using TXiProtectionModeleCours_Base::TXiProtectionModeleCours_Base;

    // 0 when the template is not reserved to that user or group (genre and number).
    uint32_t ProtectionDuModelePourAdministre(uint32_t AModele, const TypeAdministre& AAdministre);
};

}  // namespace orv
