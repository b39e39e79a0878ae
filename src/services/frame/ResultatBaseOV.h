// The refusals particular to the planning services. Each is an error result raised with
// Lever and sent back to the client, which shows its message; the messages are resource
// strings, read when asked for so that a language module loaded later applies.
#pragma once

#include <vector>

#include "foundation/types/Resultat.h"
#include "persistance/NetXi.h"

namespace orv {

// A class further down looks each text up by its resource name in GetMessage, so rewording a text
// changes what the user reads without touching the class.
ORV_RESOURCESTRING(ResultatBaseOV_RS_ErreurArticleProtege, u"Article protégé");
ORV_RESOURCESTRING(ResultatBaseOV_RS_IdentifiantDejaAffecte,
                   u"Cet identifiant est déjà affecté à un autre élément");
ORV_RESOURCESTRING(ResultatBaseOV_RS_ErreurCreationTDOuOptionSansPartition,
                   u"Impossible de créer un TD ou une option sans partition");
ORV_RESOURCESTRING(ResultatBaseOV_RS_RessourceDansGroupe, u"La ressource est déjà dans un groupe");
ORV_RESOURCESTRING(ResultatBaseOV_RS_RessourceErronnee, u"La ressource est érronée");
ORV_RESOURCESTRING(ResultatBaseOV_RS_NombreSallesTropFaible, u"Le nombre de salles est trop faible");
ORV_RESOURCESTRING(ResultatBaseOV_RS_CapaciteSalleInsuffisante,
                   u"Cette salle a une capacité insuffisante pour appartenir au groupe.");
ORV_RESOURCESTRING(ResultatBaseOV_RS_PlusDUneSalleUtilisee, u"Plus d'une salle est utilisée");
ORV_RESOURCESTRING(ResultatBaseOV_RS_PlusDUneSalleSimultanee, u"Plus d'une salle simultanée");
ORV_RESOURCESTRING(ResultatBaseOV_RS_GroupeDeSalleNonVide, u"Le groupe de salles est non vide");
// Speaks of a subject of the same module, where the next text speaks of an equal label; each has
// its own class.
ORV_RESOURCESTRING(ResultatBaseOV_RS_MatiereExisteDansCursus,
                   u"Le cursus contient déjà au moins une matière de ce module");
ORV_RESOURCESTRING(ResultatBaseOV_RS_LibelleMatiereExisteDansCursus,
                   u"Le libellé existe déjà dans les cursus liés");
ORV_RESOURCESTRING(ResultatBaseOV_RS_LienPartieEntreClasseEtTDOption,
                   u"On ne peut pas créer de PointeurLiensPartie entre une classe et un de ses TD/options");
ORV_RESOURCESTRING(ResultatBaseOV_RS_IncompatibiliteAffiliationLiensPartie, u"Incompatibilité d'affiliation");
ORV_RESOURCESTRING(ResultatBaseOV_RS_IncompatibiliteTarquoLiensPartie,
                   u"Les ressources ont un emploi du temps incompatible");
// Two classes show this text, the plain refusal and its cancellation form, so a change of wording
// reaches both.
ORV_RESOURCESTRING(ResultatBaseOV_RS_ElementAffecteAAutreElement, u"L'élement est déjà affecté");
ORV_RESOURCESTRING(ResultatBaseOV_RS_ModificationHorsDomaine,
                   u"La modification demandée est inefficace sur le domaine");
ORV_RESOURCESTRING(ResultatBaseOV_RS_CompactageImpossible, u"Les cours fils ne sont pas compactables");
ORV_RESOURCESTRING(ResultatBaseOV_RS_FractionnementImpossible,
                   u"Le cours n'est pas fractionnable avec les paramètres passés");
// The family and the required value are written into the text and GetMessage fills in no
// parameter, so the message fits the CFA family alone.
ORV_RESOURCESTRING(ResultatBaseCP_RS_ModificationGenreFamilleArticleParDefautInterdit,
                   u"Pour la famille CFA, \"Matière\" est obligatoire");
ORV_RESOURCESTRING(
    ResultatBaseOV_RS_SMSInterditSansNumeroTelephone,
    u"Il est impossible d'autoriser une personne sans numéro de téléphone portable à recevoir des SMS.");
ORV_RESOURCESTRING(ResultatBaseOV_RS_ReceptionEmailInterditSansEmail,
                   u"Il est impossible d'autoriser une personne sans e-mail à recevoir des e-mails.");
ORV_RESOURCESTRING(ResultatBaseOV_RS_AffectationSiteParDefaut,
                   u"Pour modifier le site par défaut, vous devez désigner le nouveau.");
// Loaded by TResultatBaseContexteIncorrect in a GetMessage written by hand, not through the macro.
ORV_RESOURCESTRING(ResultatDebug_RS_ErreurContexteIncorrect, u"Contexte d'appel incorrect");

// A refusal whose only behaviour of its own is its message.
#define ORV_REFUS_PLANNING(Nom, Parent, Ressource)                         \
    class Nom : public Parent {                                            \
        ORV_CLASSE(Nom, Parent)                                            \
    public:                                                                \
        using Parent::Parent;                                              \
        QString GetMessage() override { return LoadResString(Ressource); } \
    }

// The macro inherits the parent's constructors and overrides GetMessage alone, so whether the
// result is an error or a cancellation is answered by the parent. A new refusal also needs an
// entry in ClassesRefusPlanningDeclarees to be declared at start-up.
ORV_REFUS_PLANNING(TResultatBaseArticleProtege, TResultatBase, ResultatBaseOV_RS_ErreurArticleProtege);
ORV_REFUS_PLANNING(TResultatBaseIdentifiantDejaAffecte, TResultatBase,
                   ResultatBaseOV_RS_IdentifiantDejaAffecte);
// A class for each cause lets a caller tell refusals apart by type, without comparing messages
// that a language module may change.
ORV_REFUS_PLANNING(TResultatBaseCreationTDOuOptionSansPartition, TResultatBase,
                   ResultatBaseOV_RS_ErreurCreationTDOuOptionSansPartition);
ORV_REFUS_PLANNING(TResultatBaseRessourceDansGroupe, TResultatBase, ResultatBaseOV_RS_RessourceDansGroupe);
ORV_REFUS_PLANNING(TResultatBaseRessourceErronnee, TResultatBase, ResultatBaseOV_RS_RessourceErronnee);
ORV_REFUS_PLANNING(TResultatBaseNombreSallesTropFaible, TResultatBase,
                   ResultatBaseOV_RS_NombreSallesTropFaible);
// Concerns the capacity of one room joining a group; the class above concerns the number of rooms.
ORV_REFUS_PLANNING(TResultatBaseCapaciteSalleInsuffisante, TResultatBase,
                   ResultatBaseOV_RS_CapaciteSalleInsuffisante);
ORV_REFUS_PLANNING(TResultatBasePlusDUneSalleUtilisee, TResultatBase,
                   ResultatBaseOV_RS_PlusDUneSalleUtilisee);
ORV_REFUS_PLANNING(TResultatBasePlusDUneSalleSimultanee, TResultatBase,
                   ResultatBaseOV_RS_PlusDUneSalleSimultanee);
ORV_REFUS_PLANNING(TResultatBaseGroupeDeSalleNonVide, TResultatBase, ResultatBaseOV_RS_GroupeDeSalleNonVide);
ORV_REFUS_PLANNING(TResultatBaseMatiereExisteDansCursus, TResultatBase,
                   ResultatBaseOV_RS_MatiereExisteDansCursus);
ORV_REFUS_PLANNING(TResultatBaseLibelleMatiereExisteDansCursus, TResultatBase,
                   ResultatBaseOV_RS_LibelleMatiereExisteDansCursus);
// The class name has Liens and the resource name Lien, so a search for one does not find the
// other.
ORV_REFUS_PLANNING(TResultatBaseLiensPartieEntreClasseEtTDOption, TResultatBase,
                   ResultatBaseOV_RS_LienPartieEntreClasseEtTDOption);
// This and the next class separate two reasons for incompatibility: affiliation here, conflicting
// timetables there.
ORV_REFUS_PLANNING(TResultatBaseIncompatibiliteAffiliationLiensPartie, TResultatBase,
                   ResultatBaseOV_RS_IncompatibiliteAffiliationLiensPartie);
ORV_REFUS_PLANNING(TResultatBaseIncompatibiliteTarquoLiensPartie, TResultatBase,
                   ResultatBaseOV_RS_IncompatibiliteTarquoLiensPartie);
// Leaves EstAnnulation to TResultatBase, unlike the class below, which shows the same text but
// answers True.
ORV_REFUS_PLANNING(TResultatBaseElementAffecteAAutreElement, TResultatBase,
                   ResultatBaseOV_RS_ElementAffecteAAutreElement);
// The same refusal as a cancellation: Lever raises EResultatAnnulation.
class TResultatBaseAnnulationElementAffecteAAutreElement : public TResultatBase {
    // Written out because the macro has no place for a second override. It derives from
    // TResultatBase and not from the plain refusal above, so a cast to that class does not match
    // it.
    ORV_CLASSE(TResultatBaseAnnulationElementAffecteAAutreElement, TResultatBase)
public:
    using TResultatBase::TResultatBase;
    QString GetMessage() override { return LoadResString(ResultatBaseOV_RS_ElementAffecteAAutreElement); }
    // In an array operation, an article 12 refused this way goes into the cancelled list, and into
    // the failed list too since the result is still an error; it is not counted as a success.
    bool EstAnnulation() override { return true; }
};
ORV_REFUS_PLANNING(TResultatBaseModificationHorsDomaine, TResultatBase,
                   ResultatBaseOV_RS_ModificationHorsDomaine);
ORV_REFUS_PLANNING(TResultatBaseCompactageImpossible, TResultatBase, ResultatBaseOV_RS_CompactageImpossible);
ORV_REFUS_PLANNING(TResultatBaseFractionnementImpossible, TResultatBase,
                   ResultatBaseOV_RS_FractionnementImpossible);
// The three below carry the record table concerned, set by the code that raises them.
ORV_REFUS_PLANNING(TResultatBaseModifArticleParDefautFamilles, TResultatBaseArticleParDefaut,
                   ResultatBaseCP_RS_ModificationGenreFamilleArticleParDefautInterdit);
// The parent supplies the table; the message itself is about a missing mobile number, not about a
// default record.
ORV_REFUS_PLANNING(TResultatBaseSMSimpossibleSansNoTelephone, TResultatBaseArticleParDefaut,
                   ResultatBaseOV_RS_SMSInterditSansNumeroTelephone);
ORV_REFUS_PLANNING(TResultatBaseReceptionEmailimpossibleSansEmail, TResultatBaseArticleParDefaut,
                   ResultatBaseOV_RS_ReceptionEmailInterditSansEmail);
// Directly under TResultatBase again, so the table carried by the three classes above is not part
// of this one.
ORV_REFUS_PLANNING(TResultatBaseAffectationSiteParDefaut, TResultatBase,
                   ResultatBaseOV_RS_AffectationSiteParDefaut);

// Arguments a service cannot act on; an error result directly under TResultat.
class TResultatBaseContexteIncorrect : public TResultat {
    // A handler that casts to TResultatBase does not match this class, while one that asks
    // EstErreur still sees an error.
    ORV_CLASSE(TResultatBaseContexteIncorrect, TResultat)
public:
    // Explicit, so a bool does not turn into a result by itself; the default value lets the class
    // be created without arguments, as LeverRefus does.
    explicit TResultatBaseContexteIncorrect(bool ALibererAZero = true) : TResultat(ALibererAZero) {}
    QString GetMessage() override { return LoadResString(ResultatDebug_RS_ErreurContexteIncorrect); }
    // Answered here because the class does not pass through TResultatBase; an array collector
    // relies on it to list the article as failed.
    bool EstErreur() override { return true; }
};

// The refusals whose meta-information is declared at start-up, in declaration order
// (TResultatBaseReceptionEmailimpossibleSansEmail is declared when first written), then
// TResultatBaseContexteIncorrect.
const std::vector<const TClasse*>& ClassesRefusPlanningDeclarees();

// Raises a new instance of refusal R.
template <class R>
[[noreturn]] void LeverRefus() {
    // R must be creatable without arguments and usable as an IResultat. The local reference holds
    // the instance until Lever raises; unwinding then releases it, and the exception carries the
    // result on.
    const Ref<IResultat> refus = NouveauResultat<R>();
    // The exception type depends on the result: for
    // TResultatBaseAnnulationElementAffecteAAutreElement it is EResultatAnnulation, so a caller
    // can catch cancellations apart.
    refus->Lever();
    throw ERefusService(
        refus);  // not reached: Lever raises, but the compiler cannot see it through the interface
}

}  // namespace orv
