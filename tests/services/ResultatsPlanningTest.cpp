/*
 * Checks the result classes used by planning operations: their message, whether they count as
 * error or cancellation, and the exception they raise. A table gives one row per class, and a
 * single loop creates, questions and raises each of them. Other tests cover recognition of a
 * rights refusal by interface, translation of messages at the time they are read, the fixed order
 * of the declared classes, and the trip of a raised refusal through a formatter. The translator is
 * state shared by the whole process, so the test that sets it also removes it.
 */
#include <gtest/gtest.h>

#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/MetaInfo.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"

using namespace orv;

namespace {

// Expected behaviour of one result class. Erreur and Annulation are independent: the table holds
// error only, both together, and cancellation without error.
struct CasResultatPlanning {
    const char* Classe;
    // Makes a new result each time it is called, so the table itself holds no objects and creates
    // none at start-up.
    Ref<IResultat> (*Nouveau)();
    const char16_t* Message;
    bool Erreur, Annulation;
};

// Gives each class a plain function of one common signature, whose address can be stored in the
// table.
template <class R>
Ref<IResultat> NouveauResultatPlanning() {
    return NouveauResultat<R>();
}
// Takes the class once and uses it twice: as text, to name the row in a failure, and as the
// template argument of its factory.
#define CAS_RESULTAT(R, Message, Erreur, Annulation) \
    { #R, &NouveauResultatPlanning < R>, Message, Erreur, Annulation }

// TResultatBaseElementAffecteAAutreElement and its Annulation counterpart share the same message
// and differ only in the last flag, so the message alone does not tell them apart. The rows follow
// the order of the classes, but the declared lists checked further down have their own order and
// do not contain all of them.
const CasResultatPlanning cCasResultatsPlanning[] = {
    CAS_RESULTAT(TResultatBaseArticleProtege, u"Article protégé", true, false),
    CAS_RESULTAT(TResultatBaseIdentifiantDejaAffecte, u"Cet identifiant est déjà affecté à un autre élément",
                 true, false),
    CAS_RESULTAT(TResultatBaseCreationTDOuOptionSansPartition,
                 u"Impossible de créer un TD ou une option sans partition", true, false),
    CAS_RESULTAT(TResultatBaseRessourceDansGroupe, u"La ressource est déjà dans un groupe", true, false),
    CAS_RESULTAT(TResultatBaseRessourceErronnee, u"La ressource est érronée", true, false),
    CAS_RESULTAT(TResultatBaseNombreSallesTropFaible, u"Le nombre de salles est trop faible", true, false),
    CAS_RESULTAT(TResultatBaseCapaciteSalleInsuffisante,
                 u"Cette salle a une capacité insuffisante pour appartenir au groupe.", true, false),
    CAS_RESULTAT(TResultatBasePlusDUneSalleUtilisee, u"Plus d'une salle est utilisée", true, false),
    CAS_RESULTAT(TResultatBasePlusDUneSalleSimultanee, u"Plus d'une salle simultanée", true, false),
    CAS_RESULTAT(TResultatBaseGroupeDeSalleNonVide, u"Le groupe de salles est non vide", true, false),
    CAS_RESULTAT(TResultatBaseMatiereExisteDansCursus,
                 u"Le cursus contient déjà au moins une matière de ce module", true, false),
    CAS_RESULTAT(TResultatBaseLibelleMatiereExisteDansCursus, u"Le libellé existe déjà dans les cursus liés",
                 true, false),
    CAS_RESULTAT(TResultatBaseLiensPartieEntreClasseEtTDOption,
                 u"On ne peut pas créer de PointeurLiensPartie entre une classe et un de ses TD/options",
                 true, false),
    CAS_RESULTAT(TResultatBaseIncompatibiliteAffiliationLiensPartie, u"Incompatibilité d'affiliation", true,
                 false),
    CAS_RESULTAT(TResultatBaseIncompatibiliteTarquoLiensPartie,
                 u"Les ressources ont un emploi du temps incompatible", true, false),
    CAS_RESULTAT(TResultatBaseElementAffecteAAutreElement, u"L'élement est déjà affecté", true, false),
    CAS_RESULTAT(TResultatBaseAnnulationElementAffecteAAutreElement, u"L'élement est déjà affecté", true,
                 true),
    CAS_RESULTAT(TResultatBaseModificationHorsDomaine,
                 u"La modification demandée est inefficace sur le domaine", true, false),
    CAS_RESULTAT(TResultatBaseCompactageImpossible, u"Les cours fils ne sont pas compactables", true, false),
    CAS_RESULTAT(TResultatBaseFractionnementImpossible,
                 u"Le cours n'est pas fractionnable avec les paramètres passés", true, false),
    CAS_RESULTAT(TResultatBaseModifArticleParDefautFamilles,
                 u"Pour la famille CFA, \"Matière\" est obligatoire", true, false),
    CAS_RESULTAT(
        TResultatBaseSMSimpossibleSansNoTelephone,
        u"Il est impossible d'autoriser une personne sans numéro de téléphone portable à recevoir des SMS.",
        true, false),
    CAS_RESULTAT(TResultatBaseReceptionEmailimpossibleSansEmail,
                 u"Il est impossible d'autoriser une personne sans e-mail à recevoir des e-mails.", true,
                 false),
    CAS_RESULTAT(TResultatBaseAffectationSiteParDefaut,
                 u"Pour modifier le site par défaut, vous devez désigner le nouveau.", true, false),
    CAS_RESULTAT(TResultatBaseContexteIncorrect, u"Contexte d'appel incorrect", true, false),
    // Results of planning operations.
    CAS_RESULTAT(TResultatBaseAnnulationTraitementAvecErreur,
                 u"Erreur sur traitement comptabilisée dans les Echecs", true, true),
    CAS_RESULTAT(TResultatBaseAnnulationTraitementSansErreur,
                 u"Erreur sur traitement comptabilisée dans les Succes", false, true),
    CAS_RESULTAT(TResultatBaseDroitsInsuffisants, u"Droits insuffisants", true, true),
    CAS_RESULTAT(TResultatBaseSuppressionElementImpossible, u"Erreur(s) lors de la suppression d'un article",
                 true, false),
    CAS_RESULTAT(TResultatBaseModificationElementImpossible, u"Modification impossible", true, false),
    CAS_RESULTAT(TResultatBaseModificationElementParDefautImpossible, u"C'est un article par défaut !!", true,
                 false),
    CAS_RESULTAT(TResultatLettreOriginaleInexistante,
                 u"Le modèle original de la lettre type est introuvable sur le disque.", true, false),
    CAS_RESULTAT(TResultatRepertoireLettresOriginalesInexistant,
                 u"Le répertoire contenant les lettres types originales n'existe pas.", true, false),
    CAS_RESULTAT(TResultatBaseLoginDejaUtilise, u"Cet identifiant est déjà utilisé !", true, false),
    // An error of a photo file counts as an error, so that the call rolls back.
    CAS_RESULTAT(TResultatErreurFichierPhoto, u"Erreur lors de la manipulation d'un fichier photo", true,
                 false),
};

// Questions each result first, then raises it and checks that the type of the exception follows
// the cancellation flag alone. TResultatBaseAnnulationTraitementSansErreur, for instance, is no
// error, yet it is raised as EResultatAnnulation.
TEST(ResultatsPlanning, EachResultHasItsMessageAndCountsAsErrorOrCancellationAndIsRaisedAsSuch) {
    for (const CasResultatPlanning& c : cCasResultatsPlanning) {
        // Adds the class name to the failures of this turn, since all rows share the same checks.
        SCOPED_TRACE(c.Classe);
        Ref<IResultat> r = c.Nouveau();
        EXPECT_EQ(r->GetMessage(), QString::fromUtf16(c.Message));
        EXPECT_EQ(r->EstErreur(), c.Erreur);
        EXPECT_EQ(r->EstAnnulation(), c.Annulation);
        try {
            // EResultatAnnulation is also an EResultat, so its handler has to come first; in the
            // other order the general handler would take the cancellations as well.
            r->Lever();
        } catch (const EResultatAnnulation& e) {
            EXPECT_TRUE(c.Annulation);
            EXPECT_EQ(e.Message(), QString::fromUtf16(c.Message));
            // The exception holds the raised result itself, not an equal one.
            EXPECT_EQ(e.GetResultat(), r);
        } catch (const EResultat& e) {
            EXPECT_FALSE(c.Annulation);
            EXPECT_EQ(e.Message(), QString::fromUtf16(c.Message));
            EXPECT_EQ(e.GetResultat(), r);
        }
    }
}

// The caller can tell a lack of rights from other refusals by asking the carried result for
// IResultatDroitsInsuffisant, without knowing its class.
TEST(ResultatsPlanning, ARefusalForLackOfRightsIsRecognisedByItsInterface) {
    try {
        // This result is a cancellation, and it is caught below through the general EResultat.
        NouveauResultat<TResultatBaseDroitsInsuffisants>()->Lever();
    } catch (const EResultat& e) {
        EXPECT_TRUE(Supports<IResultatDroitsInsuffisant>(e.GetResultat()));
    }
    // The counter-example has the same two flags, error and cancellation, so only the interface
    // separates the two results.
    EXPECT_FALSE(
        Supports<IResultatDroitsInsuffisant>(NouveauResultat<TResultatBaseAnnulationTraitementAvecErreur>()));
}

// One result object is read with a translator in place and again without it. The two answers
// differ, so the message is looked up at each call and not fixed when the result is made.
TEST(ResultatsPlanning, MessagesFollowTheLanguageInForceWhenAsked) {
    Ref<IResultat> r = NouveauResultat<TResultatBaseArticleProtege>();
    // Answers for the one resource name this test needs and gives an empty string for others.
    DefinirTraducteurRessources([](const char* nom) {
        return QByteArray(nom) == "ResultatBaseOV_RS_ErreurArticleProtege" ? u"Protected item"_qs : QString();
    });
    const QString traduit = r->GetMessage();
    // The translator is removed before the checks, so a failing check cannot leave it in place for
    // later tests.
    DefinirTraducteurRessources(nullptr);
    EXPECT_EQ(traduit, u"Protected item");
    EXPECT_EQ(r->GetMessage(), u"Article protégé");
}

// Compares the declared classes with fixed positions and names. Adding, removing or moving a
// declaration makes this test fail.
TEST(ResultatsPlanning, MetaInformationIsDeclaredAtStartUpInFixedOrder) {
    // Turns a list of classes into their names, and checks on the way that each one can be found
    // again by its name.
    auto noms = [](const std::vector<const TClasse*>& classes) {
        QStringList l;
        for (const TClasse* c : classes) {
            l << c->NomClasse();
            EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(c->NomClasse()))
                << c->NomClasse().toStdString();
        }
        return l;
    };
    const QStringList refus = noms(ClassesRefusPlanningDeclarees());
    // Stops the test on a wrong size, because the positions read below go up to 22 and must exist.
    ASSERT_EQ(refus.size(), 24);
    EXPECT_EQ(refus.first(), u"TResultatBaseArticleProtege");
    // Positions count from 0, so this is the seventeenth class, as in the table above.
    EXPECT_EQ(refus.at(16), u"TResultatBaseAnnulationElementAffecteAAutreElement");
    EXPECT_EQ(refus.at(21), u"TResultatBaseSMSimpossibleSansNoTelephone");
    EXPECT_EQ(refus.at(22), u"TResultatBaseAffectationSiteParDefaut");
    // The class has a row in the table above but is not declared here. That is why position 21,
    // the SMS refusal, is followed directly by the default site, and why 25 rows of refusals give
    // 24 declarations.
    EXPECT_FALSE(refus.contains(u"TResultatBaseReceptionEmailimpossibleSansEmail"_qs));
    EXPECT_EQ(refus.last(), u"TResultatBaseContexteIncorrect");
    // This list is compared whole, order included. The two results about original letters have
    // rows in the table above but are not part of it.
    EXPECT_EQ(
        noms(ClassesResultatBaseDeclarees()),
        (QStringList{u"TResultatBaseDroitsInsuffisants"_qs, u"TResultatBaseSuppressionElementImpossible"_qs,
                     u"TResultatBaseModificationElementImpossible"_qs,
                     u"TResultatBaseModificationElementParDefautImpossible"_qs,
                     u"TResultatBaseAnnulationTraitementAvecErreur"_qs,
                     u"TResultatBaseAnnulationTraitementSansErreur"_qs, u"TResultatBaseLoginDejaUtilise"_qs,
                     u"TResultatErreurFichierPhoto"_qs}));
}

}  // namespace

namespace {

// Raises a result, writes the caught exception, reads it from a copy of the bytes and checks that
// type, message and result class came through.
TEST(ResultatsPlanning, ARaisedRefusalTravelsBackWithItsClassAndCancellation) {
    TBinaryFormatter ecrivain(TEncoding::UTF8(), true);
    try {
        NouveauResultat<TResultatBaseAnnulationElementAffecteAAutreElement>()->Lever();
    } catch (const EResultat& e) {
        EcrireException(&ecrivain, e);
    }
    // The stream is declared before the reader that is given its address, so it outlives the
    // reader.
    TMemoryStream flux;
    flux.Charger(static_cast<TMemoryStream*>(ecrivain.GetStream())->Donnees());
    TBinaryFormatter lecteur(TEncoding::UTF8(), true, &flux);
    // The exception read is handed over as an object and is not thrown, so its type has to be
    // found with a cast.
    std::unique_ptr<Exception> relue = LireException(&lecteur);
    auto* annulation = dynamic_cast<EResultatAnnulation*>(relue.get());
    // The lines below go through this pointer, so the test stops here if the type was lost.
    ASSERT_TRUE(annulation);
    EXPECT_EQ(annulation->Message(), u"L'élement est déjà affecté");
    ASSERT_TRUE(annulation->GetResultat());
    EXPECT_TRUE(annulation->GetResultat()->EstAnnulation());
    // The message is shared with the class that is not a cancellation, so the concrete class must
    // be checked as well.
    EXPECT_TRUE(
        dynamic_cast<TResultatBaseAnnulationElementAffecteAAutreElement*>(annulation->GetResultat().get()));
}

}  // namespace
