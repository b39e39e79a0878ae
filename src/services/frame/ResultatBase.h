// Results of planning operations that are refused, cancelled or only partly done. A
// service raises one with Lever; it travels back to the client inside the exception and
// rolls the call's transaction back on the way.
#pragma once

#include <vector>

#include "foundation/types/Resultat.h"
#include "persistance/NetXi.h"

namespace orv {

ORV_RESOURCESTRING(ResultatBase_RS_AnnulationTraitementAvecErreur,
                   u"Erreur sur traitement comptabilisée dans les Echecs");
ORV_RESOURCESTRING(ResultatBase_RS_AnnulationTraitementSansErreur,
                   u"Erreur sur traitement comptabilisée dans les Succes");
ORV_RESOURCESTRING(ResultatBase_RS_DroitsInsuffisants, u"Droits insuffisants");
ORV_RESOURCESTRING(ResultatBase_RS_SuppressionElementImpossible,
                   u"Erreur(s) lors de la suppression d'un article");
ORV_RESOURCESTRING(ResultatBase_RS_ModificationElementImpossible, u"Modification impossible");
ORV_RESOURCESTRING(ResultatBase_RS_ModificationElementParDefautImpossible, u"C'est un article par défaut !!");
ORV_RESOURCESTRING(ResultatBase_RS_LettreOriginaleInexistante,
                   u"Le modèle original de la lettre type est introuvable sur le disque.");
ORV_RESOURCESTRING(ResultatBase_RS_RepertoireLettresOriginalesInexistant,
                   u"Le répertoire contenant les lettres types originales n'existe pas.");
ORV_RESOURCESTRING(ResultatBase_RS_LoginDejaUtilise, u"Cet identifiant est déjà utilisé !");
ORV_RESOURCESTRING(ResultatBase_RS_ErreurFichierPhoto, u"Erreur lors de la manipulation d'un fichier photo");
ORV_RESOURCESTRING(ResultatBase_RS_SuppressionTableauPartielle,
                   u"Erreur(s) lors de la suppression d'un tableau d'articles");
ORV_RESOURCESTRING(ResultatBase_RS_ModificationTableauPartielle,
                   u"Erreur(s) lors de la modification d'un tableau d'articles");
ORV_RESOURCESTRING(ResultatBase_RS_CreationTableauPartielle,
                   u"Erreur(s) lors de la création d'un tableau d'articles");

// Marks a refusal for lack of rights: a caller that caught an EResultat asks its result
// for this interface.
struct IResultatDroitsInsuffisant : virtual IInterface {
    ORV_INTERFACE_ID("{DE2F4873-3442-4C44-8B64-33BB0B789D88}");
};

#define ORV_RESULTAT_PLANNING(Nom, Parent, Ressource)                      \
    class Nom : public Parent {                                            \
        ORV_CLASSE(Nom, Parent)                                            \
    public:                                                                \
        using Parent::Parent;                                              \
        QString GetMessage() override { return LoadResString(Ressource); } \
    }

// A cancelled step that counts as a failure.
class TResultatBaseAnnulationTraitementAvecErreur : public TResultatBase {
    ORV_CLASSE(TResultatBaseAnnulationTraitementAvecErreur, TResultatBase)
public:
    using TResultatBase::TResultatBase;
    QString GetMessage() override { return LoadResString(ResultatBase_RS_AnnulationTraitementAvecErreur); }
    bool EstAnnulation() override { return true; }
};

// A cancelled step that counts as a success.
class TResultatBaseAnnulationTraitementSansErreur : public TResultat {
    ORV_CLASSE(TResultatBaseAnnulationTraitementSansErreur, TResultat)
public:
    explicit TResultatBaseAnnulationTraitementSansErreur(bool ALibererAZero = true)
        : TResultat(ALibererAZero) {}
    QString GetMessage() override { return LoadResString(ResultatBase_RS_AnnulationTraitementSansErreur); }
    bool EstErreur() override { return false; }
    bool EstAnnulation() override { return true; }
};

// The user's profile lacks the right the operation needs.
class TResultatBaseDroitsInsuffisants : public TResultatBaseAnnulationTraitementAvecErreur,
                                        public virtual IResultatDroitsInsuffisant {
    ORV_CLASSE(TResultatBaseDroitsInsuffisants, TResultatBaseAnnulationTraitementAvecErreur)
    ORV_INTERFACES(TResultatBaseAnnulationTraitementAvecErreur, IResultatDroitsInsuffisant)
public:
    using TResultatBaseAnnulationTraitementAvecErreur::TResultatBaseAnnulationTraitementAvecErreur;
    QString GetMessage() override { return LoadResString(ResultatBase_RS_DroitsInsuffisants); }
};

ORV_RESULTAT_PLANNING(TResultatBaseSuppressionElementImpossible, TResultatBase,
                      ResultatBase_RS_SuppressionElementImpossible);
ORV_RESULTAT_PLANNING(TResultatBaseModificationElementImpossible, TResultatBase,
                      ResultatBase_RS_ModificationElementImpossible);
ORV_RESULTAT_PLANNING(TResultatBaseModificationElementParDefautImpossible, TResultatBase,
                      ResultatBase_RS_ModificationElementParDefautImpossible);
ORV_RESULTAT_PLANNING(TResultatLettreOriginaleInexistante, TResultatBase,
                      ResultatBase_RS_LettreOriginaleInexistante);
ORV_RESULTAT_PLANNING(TResultatRepertoireLettresOriginalesInexistant, TResultatBase,
                      ResultatBase_RS_RepertoireLettresOriginalesInexistant);
ORV_RESULTAT_PLANNING(TResultatBaseLoginDejaUtilise, TResultatBase, ResultatBase_RS_LoginDejaUtilise);

// An error of a photo file; an error although directly under TResultat.
class TResultatErreurFichierPhoto : public TResultat {
    ORV_CLASSE(TResultatErreurFichierPhoto, TResultat)
public:
    explicit TResultatErreurFichierPhoto(bool ALibererAZero = true) : TResultat(ALibererAZero) {}
    QString GetMessage() override { return LoadResString(ResultatBase_RS_ErreurFichierPhoto); }
    bool EstErreur() override { return true; }
};

// The classes of this unit whose meta-information is declared at start-up, in the order
// of declaration. The partial-array results, which lead that order, join it with the
// array-operation result they derive from.
const std::vector<const TClasse*>& ClassesResultatBaseDeclarees();

}  // namespace orv
