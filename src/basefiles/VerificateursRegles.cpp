/*
 * Checks the records of a planning base and repairs or reports those that break a rule. Each rule
 * is a class whose Tester leaves erreur null for a record it accepts or cannot judge, and fills it
 * otherwise; the repair comes from its own Corriger, from a CorrigerArticle that rewrites the
 * record's fields, or from a base class that deletes the record. Records are read through
 * ArticleRegle or by field name through ChampCardinalRegle, while repairs that go through services
 * are wrapped in CorrectionGardee, which turns a refusal into a report. Some rules keep an index
 * between calls and count on records being tested in increasing number order. The functions at the
 * end attach the rules to the verifier of their table.
 */
#include "basefiles/VerificateursRegles.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <limits>

#include "basefiles/VerificateursTables.h"
#include "foundation/runtime/Format.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceCours.h"
#include "model/interfaces/PlanningEnService.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/AnnulationCours.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/Cours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/Etablissement.h"
#include "model/planning/Famille.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Matiere.h"
#include "model/planning/Partition.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesEleves.h"
#include "model/queries/RequetesRessources.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/CopieUtilisateur.h"
#include "placement/ops/Parcours.h"

namespace orv {

namespace {

// The 32-bit field of that name in article n; 0 when the table has no such field or no
// such article.
uint32_t ChampCardinalRegle(TXiClientServeur_* AXi, uint32_t n, QStringView AChamp) {
    // Looks the field up by name, so one rule can serve tables with different record types. A null
    // table, an unknown field and a missing article end in the same 0, which callers must be ready
    // to take as "names nothing".
    const TInfoChamp* info = AXi ? TInfosChamps::GetInfoChamp(AXi->GetInfosChamps(), AChamp) : nullptr;
    TArticleXi_* article = info ? AXi->Article(n) : nullptr;
    if (!article) return 0;
    uint32_t v = 0;
    // Copies four bytes from the field's offset whatever type the field was declared with, so
    // AChamp must name a field of that width: a narrower one would bring in its neighbours. memcpy
    // also avoids any demand on the alignment of the offset.
    std::memcpy(&v, static_cast<const char*>(AXi->ContenuArticle(article)) + info->FOffset, sizeof v);
    return v;
}

// The service I of the base's local services; raises when the base has none registered,
// so that the correction reports why it could not be made.
template <class I>
Ref<I> ServiceRegle(TBaseXi* ABase) {
    // A null base gives the same exception as a base without services. Both throws are meant to
    // happen inside CorrectionGardee, which puts their text into the report of the record.
    TListeProxiesServicesInvocables* liste = ABase ? ABase->ProxiesServices() : nullptr;
    if (!liste) throw Exception(QStringLiteral("Pas de services locaux"));
    Ref<I> service = ServiceDeLaBaseRequis<I>(*liste);
    if (!service) throw Exception(QStringLiteral("Service absent"));
    return service;
}

QString NumeroTexte(uint32_t n) {
    return QString::number(n);
}

// A correction through services whose failure is reported, the run going on.
// Decision: every such correction is guarded, those of an empty civility, of the copies'
// names, of an empty establishment kind and of an unnamed subject included: one refused
// record is reported and the verification goes on to the others, rather than a refusal
// ending the whole run. The correction runs in a transaction of its own, so that a refusal
// halfway (the civility kept after its people lost it) leaves every record as it was.
template <class F>
void CorrectionGardee(TBaseXi* ABase, Ref<IErreur>& erreur, const TResourceString& AEchec, F&& AAppel) {
    // Stays null for a base without BaseTrans; the tests on it below then skip both the commit and
    // the rollback, and what AAppel wrote before failing remains.
    Ref<ITransactionBase> transaction;
    // A base without transactions (verified on its own, outside any server) writes at once.
    if (ABase && ABase->BaseTrans()) ABase->DebuterTransaction(false, transaction);
    // Two nested blocks with separate tasks: the inner one undoes the work whatever was thrown and
    // passes the exception on, the outer one decides whether it becomes a report or ends the run.
    try {
        try {
            AAppel();
        } catch (...) {
            // Rolled back before the exception travels further, so that when the outer block
            // writes its report the records are already back in their earlier state.
            if (transaction) transaction->Annuler();
            throw;
        }
        // Placed after the inner block, so a commit that fails is not followed by Annuler, yet
        // still inside the outer one, so an Exception raised by the commit is reported like any
        // other refusal.
        if (transaction) transaction->Valider();
        // Null means success to the callers: several test erreur straight after this call and,
        // finding it null, put the "done" message there.
        erreur = nullptr;
    } catch (const std::bad_alloc&) {
        // Running out of memory says nothing about the record, so it is not turned into a report.
        // Types other than Exception leave this function as well, after the rollback.
        throw;
    } catch (const Exception& e) {
        // The refusal, rolled back, is the check's report; the run goes on.
        erreur = NouvelleErreur(Format(LoadResString(AEchec), {e.Message()}));
    }
}

// The cast is unchecked: T must be the record type stored in AXi, and AXi must not be null. A
// missing article comes back as null instead of raising, so the rules test the pointer before
// using it.
template <class T>
const T* ArticleRegle(TXiClientServeur_* AXi, uint32_t n) {
    return static_cast<TXiClientServeur<T>*>(AXi)->GetPointeurArticle(n, TModeArticleAbsent::Nul);
}

// --- roll calls, protections, relations: deleted when wrong ---

// A roll call is taken on the courses students attend, never on a parent course.
class TVerificateurNumeroCours : public TVerificationArticleOVCorrectionSuppression {
    ORV_CLASSE(TVerificateurNumeroCours, TVerificationArticleOVCorrectionSuppression)
public:
    // Judges just the kind of the course named. A number that names no course gives a null pointer
    // and passes here, as does a base without a courses table.
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        auto* cours = FBaseXiOV ? FBaseXiOV->Objet<TXiCours>() : nullptr;
        const TypeCours* c =
            cours ? ArticleRegle<TypeCours>(cours, ChampCardinalRegle(FXiObj, n, u"NumeroCours")) : nullptr;
        if (c && c->ParenteCours == TypeParenteCours::CoursPere)
            GenerationErreurStandard(QStringLiteral("pas d'appels sur les cours pères"), n, erreur);
    }
};

// The counterpart of the roll call rule: a protection must not stand on a child course, so here
// CoursFils is the refused kind and a parent course is accepted.
class TVerificateurParenteCoursDeProtectionCours : public TVerificationArticleOVCorrectionSuppression {
    ORV_CLASSE(TVerificateurParenteCoursDeProtectionCours, TVerificationArticleOVCorrectionSuppression)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        auto* cours = FBaseXiOV ? FBaseXiOV->Objet<TXiCours>() : nullptr;
        const TypeCours* c =
            cours ? ArticleRegle<TypeCours>(cours, ChampCardinalRegle(FXiObj, n, u"NumeroCours")) : nullptr;
        if (c && c->ParenteCours == TypeParenteCours::CoursFils)
            GenerationErreurStandard(QStringLiteral("NumeroCours est cours fils"), n, erreur);
    }
};

// Ties a teacher's quota to a resource of the teacher kind. Unlike the course rules above, a
// number that names no resource is itself a fault here, since such a quota belongs to nobody.
class TVerificateurQuotitesGenre : public TVerificationArticleOVCorrectionSuppression {
    ORV_CLASSE(TVerificateurQuotitesGenre, TVerificationArticleOVCorrectionSuppression)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        auto* ressources = FBaseXiOV ? FBaseXiOV->Objet<TXiRessource>() : nullptr;
        // Without the resources table nothing can be judged. Going on would make each quota look
        // orphaned and have it deleted.
        if (!ressources) return;
        const TypeRessource* r =
            ArticleRegle<TypeRessource>(ressources, ChampCardinalRegle(FXiObj, n, u"NumeroProfesseur"));
        if (!r || r->Genre != TypeGenreRessource::Professeur)
            erreur = NouvelleErreur(
                QStringLiteral("Une quotite ne peut être associée qu'à une ressource du genre professeur"));
    }
};

// Accepts levels 1 and 2 of the link between a student and a guardian: 0 and 3, for example, are
// reported and the link is deleted.
class TVerificateurNiveauDeRelationEleveResponsable : public TVerificationArticleOVCorrectionSuppression {
    ORV_CLASSE(TVerificateurNiveauDeRelationEleveResponsable, TVerificationArticleOVCorrectionSuppression)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        // The field is found by name and read through its type information instead of a four-byte
        // copy, so its stored width does not have to be known here. A missing field or article
        // leaves erreur null.
        const TInfoChamp* info = TInfosChamps::GetInfoChamp(FXiObj->GetInfosChamps(), u"Niveau");
        TArticleXi_* article = info ? FXiObj->Article(n) : nullptr;
        if (!article) return;
        // When the field has no ordinal reader, the value falls back to 1, an accepted level, so
        // that a level that cannot be read does not cost the link its existence.
        const int64_t niveau =
            info->FTypeInfo && info->FTypeInfo->LireOrdinal
                ? info->FTypeInfo->LireOrdinal(static_cast<const char*>(FXiObj->ContenuArticle(article)) +
                                               info->FOffset)
                : 1;
        if (niveau == 0 || niveau > 2)
            GenerationErreurStandard(QStringLiteral("Niveau incorrect"), n, erreur);
    }
};

// Deletes a course memo that no course refers to. The link is held by the courses, through
// NumeroMemo, so the whole courses table must be read to know whether one memo is used.
class TVerificateurCoursDeMemoCours : public TVerificationArticleOVCorrectionSuppression {
    ORV_CLASSE(TVerificateurCoursDeMemoCours, TVerificationArticleOVCorrectionSuppression)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        auto* cours = FBaseXiOV ? FBaseXiOV->Objet<TXiCours>() : nullptr;
        if (!cours) return;
        // The memos in use, gathered once per run (a run tests the memos in increasing
        // order); deleting an unused memo changes nothing for the others.
        if (n <= FDernierTeste) {
            // FDernierTeste starts at the largest 32-bit value, so the first test fills the set.
            // Tests of memos 3, 7 and 9 then share it, and 3 at the start of the next run, being
            // no greater than 9, rebuilds it. Testing the same number twice in a row rebuilds it
            // as well.
            FUtilises.clear();
            for (uint32_t c : cours->ListeNumeros())
                if (const TypeCours* a = ArticleRegle<TypeCours>(cours, c); a && a->NumeroMemo)
                    FUtilises.insert(a->NumeroMemo);
        }
        // Must be updated on each test, also when the set was reused: it is the comparison with
        // the previous number that reveals a new run.
        FDernierTeste = n;
        if (!FUtilises.contains(n))
            erreur =
                NouvelleErreur(u"Le mémo cours n°"_qs + NumeroTexte(n) + u" n'a pas de cours associé."_qs);
    }

private:
    // Memo numbers found on courses. The 0 of a course without a memo is left out while filling
    // it.
    QSet<uint32_t> FUtilises;
    uint32_t FDernierTeste = std::numeric_limits<uint32_t>::max();
};

// A family relation holds the courses students attend, never a parent course.
class TVerificateurCoursPere : public TVerificationArticleOVCorrectionSuppression {
    ORV_CLASSE(TVerificateurCoursPere, TVerificationArticleOVCorrectionSuppression)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        const TypeRelationFamille* r = ArticleRegle<TypeRelationFamille>(FXiObj, n);
        auto* cours = FBaseXiOV ? FBaseXiOV->Objet<TXiCours>() : nullptr;
        // NumeroElement is a course number when the relation's GenreFamille is GF_Cours. For other
        // kinds it refers to something else and must not be looked up among the courses.
        if (!r || !cours || r->GenreFamille != TypeGenreFamilles::GF_Cours) return;
        const TypeCours* c = ArticleRegle<TypeCours>(cours, r->NumeroElement);
        if (c && c->ParenteCours == TypeParenteCours::CoursPere)
            erreur = NouvelleErreur(QStringLiteral("Problème avec une relation famille sur un cours père"));
    }
};

// A resource's part of a cancellation lies within the cancelled weeks.
class TVerificateurRelationAnnulationCoursRessourceDomaine
    : public TVerificationArticleOVCorrectionModification {
    ORV_CLASSE(TVerificateurRelationAnnulationCoursRessourceDomaine,
               TVerificationArticleOVCorrectionModification)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        const TypeRelationAnnulationCoursRessource* r =
            ArticleRegle<TypeRelationAnnulationCoursRessource>(FXiObj, n);
        // A relation whose cancellation cannot be found gives null here and is passed over: this
        // rule compares two sets of weeks and does not judge a broken link.
        const TypeAnnulationCours* a = r ? Annulation(*r) : nullptr;
        // The difference holds the weeks of the relation that the cancellation lacks, and must be
        // empty. With the relation on weeks 3, 4, 5 and the cancellation on 3, 4, it is week 5 and
        // the record is reported.
        if (a && !((r->DomaineRelation - a->DomaineAnnulation) == TypeDomaine()))
            erreur = NouvelleErreur(
                QStringLiteral("Domaine AnnulationCoursRessource plus grand que le domaine AnnulationCours"));
    }
    // Keeps the weeks common to both sets: 3, 4, 5 against 3, 4 becomes 3, 4, after which the
    // difference tested above is empty. The cancellation itself is left as it is. If it cannot be
    // found, the record is not altered.
    void CorrigerArticle(void* article) override {
        auto& r = *static_cast<TypeRelationAnnulationCoursRessource*>(article);
        if (const TypeAnnulationCours* a = Annulation(r))
            r.DomaineRelation = r.DomaineRelation * a->DomaineAnnulation;
    }

private:
    // Shared by the test and the correction so that both compare with the same cancellation. Null
    // when there is no base, no cancellations table or no such cancellation.
    const TypeAnnulationCours* Annulation(const TypeRelationAnnulationCoursRessource& r) const {
        auto* annulations = FBaseXiOV ? FBaseXiOV->Objet<TXiAnnulationCours>() : nullptr;
        return annulations ? ArticleRegle<TypeAnnulationCours>(annulations, r.NumeroAnnulationCours)
                           : nullptr;
    }
};

// A letter or SMS names its recipient and its target in the table of their kind.
class TVerificateurIndividuMessage : public TVerificationArticleOVCorrectionSuppression {
    ORV_CLASSE(TVerificateurIndividuMessage, TVerificationArticleOVCorrectionSuppression)
public:
    TVerificateurIndividuMessage(const char16_t* AChampGenre, const char16_t* AChampNumero)
        : FChampGenre(AChampGenre), FChampNumero(AChampNumero) {}
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        // A number of 0 names nobody and passes. Only a number that is filled in has to lead to an
        // existing record.
        const uint32_t numero = ChampCardinalRegle(FXiObj, n, FChampNumero);
        if (numero == 0 || !FBaseXiOV) return;
        // Indexed by the value of the kind field: 0 looks in TXiRessource, 1 in TXiEleve and so on
        // up to 5 for TXiMaitreDeStage. The order of the names is therefore part of the rule, and
        // a new kind must be added at its own value.
        static const char* const tables[] = {"TXiRessource", "TXiEleve",      "TXiResponsable",
                                             "TXiPersonnel", "TXiEntreprise", "TXiMaitreDeStage"};
        const uint32_t genre = ChampCardinalRegle(FXiObj, n, FChampGenre);
        if (genre >= std::size(tables)) return;  // other kinds are not tested
        TXiClientServeur_* table = FBaseXiOV->TableParNom(QString::fromLatin1(tables[genre]));
        // A base that lacks the table is not held against the message. The report names the number
        // field, which tells the recipient check from the target check when both are attached to
        // one table.
        if (table && !table->ArticleExiste(numero))
            GenerationErreurStandard(QStringView(FChampNumero).toString() + u" incorrect"_qs, n, erreur);
    }

private:
    // The two pointers are kept without copying the text, so they must point to strings that
    // outlive the rule. AjouterReglesLettreEnvoyee passes literals, which last as long as the
    // program.
    const char16_t* FChampGenre;
    const char16_t* FChampNumero;
};

// --- civilities ---

// An unnamed civility is taken off every student, guardian and teacher that has it, then
// deleted, through their services.
class TVerificateurCiviliteVide : public TVerificationArticleOV {
    ORV_CLASSE(TVerificateurCiviliteVide, TVerificationArticleOV)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        const TypeCivilite* c = ArticleRegle<TypeCivilite>(FXiObj, n);
        if (c && c->Nom.isEmpty())
            erreur = NouvelleErreur(u"La civilité n°"_qs + NumeroTexte(n) + u" a un libellé vide."_qs);
    }
    void Corriger(uint32_t n, TOptionsVerificationArticle* options, Ref<IErreur>& erreur) override {
        // Ends the tests of this record: the correction is meant to remove it, so further rules
        // would have nothing left to examine.
        if (options) options->FContinuer = false;
        // A refusal of any of the services is reported on the record and the run goes on;
        // nobody is left with no civility while the empty one stays.
        CorrectionGardee(FBaseXi, erreur, Verification_RS_SuppressionImpossible, [&] {
            // Gathers the numbers of the records of one table that carry civility n, before any
            // service is called, so that the changes made afterwards do not disturb the walk
            // through the table. A table that is not found gives an empty list.
            const auto porteurs = [&](const char* table) {
                std::vector<uint32_t> r;
                TXiClientServeur_* xi =
                    FBaseXiOV ? FBaseXiOV->TableParNom(QString::fromLatin1(table)) : nullptr;
                if (xi)
                    for (uint32_t a : xi->ListeNumeros())
                        if (ChampCardinalRegle(xi, a, u"NumeroCivilite") == n) r.push_back(a);
                return r;
            };
            // People lose the civility before it is deleted at the end, so that none of those
            // handled here refers to a record that has gone. All these calls share the one
            // transaction opened by CorrectionGardee, so a refusal on the last person also
            // restores the first.
            for (uint32_t e : porteurs("TXiEleve"))
                ServiceRegle<IServiceEleve>(FBaseXi)->ModifierCivilite(e, 0);
            for (uint32_t r : porteurs("TXiResponsable"))
                ServiceRegle<IServiceResponsable>(FBaseXi)->ModifierCivilite(r, 0);
            // The resources table mixes several kinds. The kind is read for each carrier because
            // the teacher service is used for teachers alone; a resource of another kind with this
            // civility is left as it is.
            auto* ressources = FBaseXiOV ? FBaseXiOV->Objet<TXiRessource>() : nullptr;
            for (uint32_t p : porteurs("TXiRessource"))
                if (ressources->GetGenre(p) == TypeGenreRessource::Professeur)
                    ServiceRegle<IServiceProfesseur>(FBaseXi)->ModifierCivilite(p, 0);
            ServiceRegle<IServiceCivilite>(FBaseXi)->Supprimer(n);
        });
        // erreur is filled even on success: it then carries the message that the deletion was
        // done. A refusal already reported by CorrectionGardee is kept.
        if (!erreur) erreur = NouvelleErreur(LoadResString(Verification_RS_SuppressionEffectuee));
    }
};

// --- courses ---

class TVerificateurTypologieCours : public TVerificationArticleOV {
    ORV_CLASSE(TVerificateurTypologieCours, TVerificationArticleOV)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        const TypeCours* c = ArticleRegle<TypeCours>(FXiObj, n);
        auto* typologies = FBaseXiOV ? FBaseXiOV->Objet<TXiTypologieCours>() : nullptr;
        if (c && typologies && !typologies->ArticleExiste(c->NumeroTypologie))
            GenerationErreurStandard(QStringLiteral("NumeroTypologie incorrect"), n, erreur);
    }
    void Corriger(uint32_t n, TOptionsVerificationArticle* options, Ref<IErreur>& erreur) override {
        if (CorrectionDejaTentee(options, erreur)) return;
        // Used without checking the pointers because Tester reports only when the base and its
        // typologies table are present. Corriger therefore has to follow a Tester that reported
        // this record.
        auto* typologies = FBaseXiOV->Objet<TXiTypologieCours>();
        // The course service answers without raising; the retest tells whether it worked.
        ModifierTypologieParService(ContexteEnCours(), n, typologies->TypologieParDefaut(), cDomainePlein);
        // No result is read from the service call, so the earlier report is cleared here and the
        // decision left to the next test of the record.
        erreur = nullptr;
    }
};

// Number of places in the weekly grid, which also serves as the mark for "not on the grid": with
// 60 places, a Place of 60 stands for an unplaced course. It is 0 when there is no base or no time
// parameters.
int32_t NombrePlacesGrille(TBaseXiOV* ABase) {
    auto* temps = ABase ? ABase->Objet<TParametresTemps>() : nullptr;
    return temps ? temps->NombrePlacesSemaine() : 0;
}

// Repairs a course whose stored state lies beyond the last state known. The lost state cannot be
// read back, so it is deduced from the place of the course.
class TVerificateurEtatCours : public TVerificationArticleOVCorrectionModification {
    ORV_CLASSE(TVerificateurEtatCours, TVerificationArticleOVCorrectionModification)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        const TypeCours* c = ArticleRegle<TypeCours>(FXiObj, n);
        // NonPlacable is the highest value accepted. The comparison is made on integers because
        // the stored value may match none of the enumeration's names.
        if (c && int(c->Etat) > int(TypeEtatCours::NonPlacable))
            GenerationErreurStandard(QStringLiteral("Etat du cours incorrect"), n, erreur);
    }
    // A course off the grid waits to be placed; one on the grid is taken as placed.
    void CorrigerArticle(void* article) override {
        auto& c = *static_cast<TypeCours*>(article);
        // With a grid of 60 places, a course at place 60 becomes APoser and one at place 12
        // becomes Pose. Whatever finer state it had before is not recovered.
        c.Etat = c.Place == NombrePlacesGrille(FBaseXiOV) ? TypeEtatCours::APoser : TypeEtatCours::Pose;
    }
};

// The week sets compare and combine on weeks 1..52 only: the bits outside them are read
// from the raw image.
bool SemainesHorsAnnee(const TypeDomaine& ADomaine) {
    // The image is made unsigned so that the complemented mask works on plain bits, the top one
    // included. One bit outside the mask is enough for true; which weeks are set within the year
    // does not matter.
    return (uint64_t(ADomaine.Image()) & ~TypeDomaine::cMasque) != 0;
}
TypeDomaine SemainesDansAnnee(const TypeDomaine& ADomaine) {
    // Clears the bits outside the mask and leaves the weeks of the year untouched, so a sound
    // domain comes out unchanged and SemainesHorsAnnee is false for the result.
    return TypeDomaine::DepuisImage(int64_t(uint64_t(ADomaine.Image()) & TypeDomaine::cMasque));
}

// Cleans the two week sets of a course. They are tested together and reported once, so the
// correction masks both without asking which one was at fault; masking the sound one does no harm.
class TVerificateurDomainesCours : public TVerificationArticleOVCorrectionModification {
    ORV_CLASSE(TVerificateurDomainesCours, TVerificationArticleOVCorrectionModification)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        const TypeCours* c = ArticleRegle<TypeCours>(FXiObj, n);
        if (c && (SemainesHorsAnnee(c->DomaineCours) || SemainesHorsAnnee(c->DomainePotentiel)))
            GenerationErreurStandard(QStringLiteral("Domaines du cours incorrects"), n, erreur);
    }
    void CorrigerArticle(void* article) override {
        auto& c = *static_cast<TypeCours*>(article);
        c.DomaineCours = SemainesDansAnnee(c.DomaineCours);
        c.DomainePotentiel = SemainesDansAnnee(c.DomainePotentiel);
    }
};

// Keeps the RespecterPauses flag of a child course equal to that of its parent. The parent is
// taken as right and the child is rewritten.
class TVerificateurRespecterPausesCours : public TVerificationArticleOV {
    ORV_CLASSE(TVerificateurRespecterPausesCours, TVerificationArticleOV)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        const TypeCours* pere = nullptr;
        const TypeCours* c = CoursEtPere(n, pere);
        // Both pointers are needed: pere is null for a course that is not a child, and such a
        // course has nothing to be compared with.
        if (c && pere && c->RespecterPauses != pere->RespecterPauses)
            erreur = NouvelleErreur(QStringLiteral("Problème avec du RespecterPauses différent du père"));
    }
    void Corriger(uint32_t n, TOptionsVerificationArticle* options, Ref<IErreur>& erreur) override {
        if (CorrectionDejaTentee(options, erreur)) return;
        const TypeCours* pere = nullptr;
        const TypeCours* c = CoursEtPere(n, pere);
        if (!c || !pere) return;
        // The whole record is copied and one field changed, so ModificationArticle receives a
        // complete article and the other fields keep their values.
        TypeCours copie = *c;
        copie.RespecterPauses = pere->RespecterPauses;
        ModificationArticle(n, &copie, erreur);
    }

private:
    // Returns the course even when it has no parent, and reports the parent separately through
    // APere. APere is null when the course is not a child, when the parent relations are
    // unavailable, or when the parent named does not exist, so callers have to test it on its own.
    const TypeCours* CoursEtPere(uint32_t n, const TypeCours*& APere) {
        APere = nullptr;
        const TypeCours* c = ArticleRegle<TypeCours>(FXiObj, n);
        if (!c || c->ParenteCours != TypeParenteCours::CoursFils || !FBaseXiOV) return c;
        // The parent's number comes from the relation table, but its record is read from the same
        // table as the child, since parents and children are both courses.
        if (auto* parente = FBaseXiOV->Objet<TXiRelationParenteCours>())
            APere = ArticleRegle<TypeCours>(FXiObj, parente->GetCoursPere(n));
        return c;
    }
};

// --- resources ---

class TVerificateurRessourceVide : public TVerificationArticleOVCorrectionSuppression {
    ORV_CLASSE(TVerificateurRessourceVide, TVerificationArticleOVCorrectionSuppression)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        const TypeRessource* r = ArticleRegle<TypeRessource>(FXiObj, n);
        if (r && r->Nom.isEmpty())
            erreur = NouvelleErreur(u"La ressource n°"_qs + NumeroTexte(n) + u" a un nom vide."_qs);
    }
};

// Keeps a room on the same site as the group of rooms it belongs to. The group decides: the
// correction moves the room to the group's site and leaves the group alone.
class TVerificateurSiteDeSalle : public TVerificationArticleOV {
    ORV_CLASSE(TVerificateurSiteDeSalle, TVerificationArticleOV)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        uint32_t site = 0;
        // Null for a resource that is not a room or has no group, and then nothing is reported,
        // which lets this rule be attached to the table that holds every kind of resource.
        const TypeRessource* r = SalleEtSiteDuGroupe(n, site);
        if (r && r->NumeroSite != site)
            erreur =
                NouvelleErreur(u"La salle"_qs + r->Nom + u"n'a pas le même site que son groupe de salles"_qs);
    }
    void Corriger(uint32_t n, TOptionsVerificationArticle* options, Ref<IErreur>& erreur) override {
        if (CorrectionDejaTentee(options, erreur)) return;
        uint32_t site = 0;
        // The site is worked out again instead of being kept from Tester, so the rule holds no
        // state between the two calls.
        if (!SalleEtSiteDuGroupe(n, site)) return;
        CorrectionGardee(FBaseXi, erreur, Verification_RS_ModificationImpossible,
                         [&] { ServiceRegle<IServiceSalle>(FBaseXi)->ModifierSite(n, site); });
    }

private:
    // ASite is written just before the successful return, so it is meaningful only when the result
    // is not null.
    const TypeRessource* SalleEtSiteDuGroupe(uint32_t n, uint32_t& ASite) {
        const TypeRessource* r = ArticleRegle<TypeRessource>(FXiObj, n);
        auto* salles = FBaseXiOV ? FBaseXiOV->Objet<TRequetesSalles>() : nullptr;
        if (!r || r->Genre != TypeGenreRessource::Salle || !salles) return nullptr;
        const uint32_t groupe = salles->GroupeDeSalle(n);
        // A group of rooms is itself a record of the resources table, hence the second read from
        // FXiObj. Group number 0 means that the room is in none.
        const TypeRessource* g = groupe ? ArticleRegle<TypeRessource>(FXiObj, groupe) : nullptr;
        if (!g) return nullptr;
        ASite = g->NumeroSite;
        return r;
    }
};

// A group of rooms may not announce more capacity than a room in it can offer. The test is made
// from the side of the room, but it is the group's capacity that is lowered.
class TVerificateurCapaciteGroupeSalle : public TVerificationArticleOV {
    ORV_CLASSE(TVerificateurCapaciteGroupeSalle, TVerificationArticleOV)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        uint32_t groupe = 0;
        if (Insuffisante(n, groupe))
            erreur =
                NouvelleErreur(u"La salle n°"_qs + NumeroTexte(n) +
                               u" a une capacité insuffisante pour être dans le groupe de salles n° "_qs +
                               NumeroTexte(groupe));
    }
    void Corriger(uint32_t n, TOptionsVerificationArticle* options, Ref<IErreur>& erreur) override {
        if (CorrectionDejaTentee(options, erreur)) return;
        uint32_t groupe = 0;
        if (!Insuffisante(n, groupe)) return;
        // Not tested for null: Insuffisante has just returned true, which requires the base, the
        // room queries and a group.
        TRequetesSalles* salles = FBaseXiOV->Objet<TRequetesSalles>();
        // Starting from the group's own capacity means that the result can go down but not up. For
        // a group at 30 with rooms of 28, 35 and 25 the minimum goes 30, 28, 28, 25, and the group
        // is set to 25.
        int32_t minimum = salles->CapaciteSalle(groupe);
        TypeEnsembleCardinal membres;
        salles->SallesDuGroupe(groupe, membres);
        // Goes through all the members, not just room n, so that one correction suits the other
        // rooms of the group too instead of lowering it again for each small one.
        for (uint32_t s : membres) minimum = std::min(minimum, salles->CapaciteSalle(s));
        CorrectionGardee(FBaseXi, erreur, Verification_RS_ModificationImpossible, [&] {
            ServiceRegle<IServiceRessource>(FBaseXi)->ModifierEffectifSaisi(groupe, minimum);
        });
    }

private:
    // AGroupe is 0 when there are no room queries or the room has no group. It is tested first in
    // the return, which keeps the null pointer from being used. Equal capacities are accepted.
    bool Insuffisante(uint32_t n, uint32_t& AGroupe) {
        auto* salles = FBaseXiOV ? FBaseXiOV->Objet<TRequetesSalles>() : nullptr;
        AGroupe = salles ? salles->GroupeDeSalle(n) : 0;
        return AGroupe && salles->CapaciteSalle(n) < salles->CapaciteSalle(AGroupe);
    }
};

// Two resources of one kind with the same name, first name and code (and, for parts, the
// same partition) cannot be told apart: the first one tested is renamed.
class TVerificateurUniciteRessource : public TVerificationArticleOV {
    ORV_CLASSE(TVerificateurUniciteRessource, TVerificationArticleOV)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        // The table is indexed once per run (a run tests the articles in increasing
        // order), and again after a correction renamed one.
        if (FIndexPerime || n <= FDernierTeste) Indexer();
        // Recorded after the comparison above it, which needs the number of the previous test to
        // tell a new run from the continuation of the current one.
        FDernierTeste = n;
        const TypeRessource* r = ArticleRegle<TypeRessource>(FXiObj, n);
        // The report runs the number into the text, as clients have always read it.
        if (r && FIndex.value(Cle(n, *r)) > 1)
            erreur = NouvelleErreur(u"La ressource n°"_qs + NumeroTexte(n) + u"est en doublon"_qs);
    }
    // With resources 4 and 9 alike in all parts of the key, the count is 2: 4 is reported and
    // given the "###" prefix, the index is rebuilt, and 9 then counts 1 and passes. One of the
    // pair thus keeps its name.
    void Corriger(uint32_t n, TOptionsVerificationArticle* options, Ref<IErreur>& erreur) override {
        if (CorrectionDejaTentee(options, erreur)) return;
        const TypeRessource* r = ArticleRegle<TypeRessource>(FXiObj, n);
        if (!r) return;
        // The new name is built before the service is called, so the lambda works from its own
        // string and does not read the record while it is being changed.
        const QString nom = u"###"_qs + r->Nom;
        // Set before the attempt, whatever its outcome. After a refusal the rebuild merely finds
        // the same counts again; after a success, keeping the old index would still report the
        // other twin.
        FIndexPerime = true;
        CorrectionGardee(FBaseXi, erreur, Verification_RS_ModificationImpossible,
                         [&] { ServiceRegle<IServiceRessource>(FBaseXi)->ModifierNom(n, nom); });
    }

private:
    // Builds the text under which identical resources meet. The partition takes part for TD and
    // Option alone, so parts with the same name in two partitions are not duplicates; for other
    // kinds it stays 0.
    QString Cle(uint32_t n, const TypeRessource& r) {
        uint32_t partition = 0;
        if (r.Genre == TypeGenreRessource::TD || r.Genre == TypeGenreRessource::Option)
            if (auto* p = FBaseXiOV ? FBaseXiOV->Objet<TXiRelationRessourcePartition>() : nullptr)
                partition = p->GetPartitionDeRessource(n);
        // The control character between the fields keeps their borders visible: a name "AB" with
        // first name "C" and a name "A" with first name "BC" would otherwise give the same key.
        return QString::number(int(r.Genre)) + u'\x1f' + r.Nom + u'\x1f' + r.Prenom + u'\x1f' + r.Code +
               u'\x1f' + QString::number(partition);
    }
    // Counts the resources under each key in a single pass, so that testing a record is one lookup
    // instead of a comparison with the whole table.
    void Indexer() {
        FIndex.clear();
        for (uint32_t a : FXiObj->ListeNumeros())
            if (const TypeRessource* r = ArticleRegle<TypeRessource>(FXiObj, a)) ++FIndex[Cle(a, *r)];
        FIndexPerime = false;
    }

    // Number of resources for each key, as of the last call to Indexer; more than 1 means
    // duplicates.
    QHash<QString, int> FIndex;
    uint32_t FDernierTeste = std::numeric_limits<uint32_t>::max();
    // True at first so that the first test builds the index, and again once a correction has been
    // attempted.
    bool FIndexPerime = true;
};

// The partitions of a class are told apart by colour: the unnamed one yellow, the named
// ones with parts alternating teal and purple, TD partitions first, then options.
class TVerificateurCouleurPartitionPromotion : public TVerificationArticleOV {
    ORV_CLASSE(TVerificateurCouleurPartitionPromotion, TVerificationArticleOV)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        // Attendues gives an empty list when the partitions table is missing, so the body, which
        // reads that table, is not entered with a null pointer. The first wrong colour is enough:
        // the report concerns the class, not the partition.
        for (const auto& [partition, couleur] : Attendues(n))
            if (const TypePartition* p = ArticleRegle<TypePartition>(Partitions(), partition);
                p && p->CouleurParties != couleur) {
                // The number runs into the text, as in the duplicate report.
                erreur = NouvelleErreur(u"Les parties de la promotion n°"_qs + NumeroTexte(n) +
                                        u"n'ont pas les bonnes couleurs de partition"_qs);
                return;
            }
    }
    void Corriger(uint32_t n, TOptionsVerificationArticle* options, Ref<IErreur>& erreur) override {
        if (CorrectionDejaTentee(options, erreur)) return;
        erreur = nullptr;
        // The colours are written straight into the partitions, as the services recolour
        // them after every change of a class's partitions; no service method changes a
        // colour. Each partition on its own, a refused write ignored.
        TXiPartition* partitions = Partitions();
        // The expected colours come from the names, kinds and parts of the partitions and not from
        // their current colours, so rewriting one partition does not change what is expected of
        // the next.
        for (const auto& [partition, couleur] : Attendues(n)) {
            const TypePartition* p = ArticleRegle<TypePartition>(partitions, partition);
            // Partitions that already have their colour are not written again.
            if (!p || p->CouleurParties == couleur) continue;
            TypePartition juste = *p;
            juste.CouleurParties = couleur;
            try {
                partitions->ModifierArticle(partition, juste);
            } catch (const Exception&) {
                // ignored: the next run reports the class again
            }
        }
    }

private:
    TXiPartition* Partitions() const { return FBaseXiOV ? FBaseXiOV->Objet<TXiPartition>() : nullptr; }
    // Pairs of partition number and expected colour for class n. The list is empty when n is not a
    // class, so other resources pass the test. The colours depend on the order in which
    // ListerPartitionsDeClasse gives the partitions.
    std::vector<std::pair<uint32_t, TColor>> Attendues(uint32_t n) {
        std::vector<std::pair<uint32_t, TColor>> r;
        const TypeRessource* classe = ArticleRegle<TypeRessource>(FXiObj, n);
        TXiPartition* partitions = Partitions();
        auto* relations = FBaseXiOV ? FBaseXiOV->Objet<TXiRelationRessourcePartition>() : nullptr;
        if (!classe || classe->Genre != TypeGenreRessource::Classe || !partitions || !relations) return r;
        // Declared outside the loop over the kinds, so the alternation runs on from the TD
        // partitions into the options instead of starting again. It holds the last colour reached,
        // with yellow meaning that no named partition has been coloured yet.
        TColor courante = 0xFFFF;
        for (TypeGenreRessource genre : {TypeGenreRessource::TD, TypeGenreRessource::Option}) {
            std::vector<uint32_t> liste;
            partitions->ListerPartitionsDeClasse(n, genre, liste);
            for (uint32_t p : liste) {
                const TypePartition* partition = ArticleRegle<TypePartition>(partitions, p);
                if (!partition) continue;
                // An unnamed partition is yellow whether or not it has parts. It also sets the
                // current colour to teal, so the next named one gets purple: unnamed, A, B give
                // 0xFFFF, 0x800080, 0x808000, while A, B alone give 0x808000, 0x800080.
                if (partition->Nom.isEmpty()) {
                    r.emplace_back(p, 0xFFFF);
                    courante = 0x808000;
                } else if (!relations->ListerRessourcesDePartition(p).empty()) {
                    // Yellow leads to teal, teal to purple and purple back to teal. A named
                    // partition without parts does not reach this line: it is given no expected
                    // colour and does not advance the alternation.
                    courante = courante == 0xFFFF ? 0x808000 : courante == 0x808000 ? 0x800080 : 0x808000;
                    r.emplace_back(p, courante);
                }
            }
        }
        return r;
    }
};

// --- web publication tabs ---

class TVerificateurPublicationOnglet : public TVerificationArticleOV {
    ORV_CLASSE(TVerificateurPublicationOnglet, TVerificationArticleOV)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        QString texte;
        // AChanger serves the test and the correction alike. Here its list just answers whether
        // something is wrong, and its text says what.
        if (!AChanger(n, texte).empty()) GenerationErreurStandard(texte, n, erreur);
    }
    void Corriger(uint32_t n, TOptionsVerificationArticle* options, Ref<IErreur>& erreur) override {
        if (CorrectionDejaTentee(options, erreur)) return;
        QString texte;
        erreur = nullptr;
        // The list is returned complete before the first change, so flipping one row does not
        // alter which others are handled.
        for (uint32_t a : AChanger(n, texte)) {
            const TypePublicationSurInternet* p = ArticleRegle<TypePublicationSurInternet>(FXiObj, a);
            if (!p) continue;
            // Rows are listed precisely because their flag is wrong, so inverting it is the repair
            // in both cases: a hidden sub-tab is published, or the published ones are hidden.
            const bool publie = !p->Publie;
            Ref<IErreur> e;
            // Each row has its own guarded call and its own transaction, so the refusal of one
            // does not undo or prevent the others. The first refusal is the one kept for the
            // report.
            CorrectionGardee(FBaseXi, e, Verification_RS_ModificationImpossible, [&] {
                ServiceRegle<IServicePublicationSurInternet>(FBaseXi)->ModifierPublie(a, publie, true);
            });
            if (e && !erreur) erreur = e;
        }
    }

private:
    // The rows whose flag must change for tab n; empty when n is no tab or is sound.
    std::vector<uint32_t> AChanger(uint32_t n, QString& ATexte) {
        std::vector<uint32_t> r;
        const TypePublicationSurInternet* onglet = ArticleRegle<TypePublicationSurInternet>(FXiObj, n);
        // A tab is recognised by its stored name and by having a parent, which in turn must be a
        // root row named "Espace". Sub-tabs, whose parent is a tab, are filtered out here and are
        // examined through their tab.
        if (!onglet || onglet->Nom != u"Onglet"_qs || onglet->IdentPere == 0) return r;
        // IdentPere holds the identifier of the parent row, not its article number, hence the
        // conversion before reading it.
        const TypePublicationSurInternet* pere =
            ArticleRegle<TypePublicationSurInternet>(FXiObj, FXiObj->NumeroParIdent(onglet->IdentPere));
        if (!pere || pere->IdentPere != 0 || pere->Nom != u"Espace"_qs) return r;
        std::vector<uint32_t> sousOnglets, publies;
        uint32_t plusPetit = 0;
        for (uint32_t a : FXiObj->ListeNumeros()) {
            const TypePublicationSurInternet* s = ArticleRegle<TypePublicationSurInternet>(FXiObj, a);
            if (!s || s->IdentPere != onglet->Ident || s->Nom != u"Onglet"_qs) continue;
            sousOnglets.push_back(a);
            if (s->Publie) publies.push_back(a);
            // Remembers the sub-tab with the smallest Indice, 0 meaning none met yet. The strict
            // comparison keeps the first one met when two are equal.
            if (!plusPetit || s->Indice < ArticleRegle<TypePublicationSurInternet>(FXiObj, plusPetit)->Indice)
                plusPetit = a;
        }
        // A tab without sub-tabs is sound whether published or not, and plusPetit would still be 0
        // here.
        if (sousOnglets.empty()) return r;
        if (onglet->Publie && publies.empty()) {
            ATexte = QStringLiteral("Onglets publié sans sous-onglets publiés");
            // One published sub-tab is enough to satisfy the rule, so a single row is chosen: with
            // indices 2, 0 and 1 and none published, the one at 0.
            r.push_back(plusPetit);
        } else if (!onglet->Publie && !publies.empty()) {
            ATexte = QStringLiteral("Onglets depublié avec sous-onglets publiés");
            // Here all the published sub-tabs must change, since a single one left published would
            // still contradict the hidden tab.
            r = publies;
        }
        return r;
    }
};

// --- copies of the users base's groups and users ---

// Reads of the users base: nil when no users base is loaded, and then nothing is tested
// against it (a planning opened without its users base keeps its copies as they are).
template <class T>
const T* ArticleUtilisateurs(TXiClientServeur<T>* AXi, uint32_t n) {
    // Accepts a null table, unlike ArticleRegle, because the users base may not be loaded; and it
    // is typed, so no cast is involved.
    return AXi ? AXi->GetPointeurArticle(n, TModeArticleAbsent::Nul) : nullptr;
}

// A copy names its original in the users base, or nothing.
class TVerificateurNoOriginalCopie : public TVerificationArticleOVCorrectionModification {
    ORV_CLASSE(TVerificateurNoOriginalCopie, TVerificationArticleOVCorrectionModification)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        const uint32_t original = ChampCardinalRegle(FXiObj, n, u"NoOriginal");
        TXiClientServeur_* originaux = Originaux();
        // Three conditions, two of them exemptions: 0 says that the copy has no original, and
        // without a users base there is nothing to look the number up in.
        if (original && originaux && !originaux->ArticleExiste(original))
            GenerationErreurStandard(QStringLiteral("NoOriginal incorrect"), n, erreur);
    }
    // Clears the link and leaves the rest of the copy alone. The field is written through its
    // offset because the same code serves two tables whose record types differ.
    void CorrigerArticle(void* article) override {
        const TInfoChamp* info = TInfosChamps::GetInfoChamp(FXiObj->GetInfosChamps(), u"NoOriginal");
        const uint32_t zero = 0;
        if (info) std::memcpy(static_cast<char*>(article) + info->FOffset, &zero, sizeof zero);
    }

protected:
    // The users base's table of the originals; nil without a users base.
    virtual TXiClientServeur_* Originaux() const = 0;
};

// Applies the rule to copies of user groups, whose originals are looked up among the groups of the
// users base.
class TVerificateurCopieGroupeUtilisateurNoOriginal : public TVerificateurNoOriginalCopie {
    ORV_CLASSE(TVerificateurCopieGroupeUtilisateurNoOriginal, TVerificateurNoOriginalCopie)
protected:
    TXiClientServeur_* Originaux() const override { return GetXiGroupeUtilisateurs(); }
};

// The same rule for copies of users, looked up in the users table.
class TVerificateurCopieUtilisateurNoOriginal : public TVerificateurNoOriginalCopie {
    ORV_CLASSE(TVerificateurCopieUtilisateurNoOriginal, TVerificateurNoOriginalCopie)
protected:
    TXiClientServeur_* Originaux() const override { return GetXiUtilisateur(); }
};

// The name of a copy follows its original through the copies' service; a copy of nothing
// that has no name either is deleted. The tests of the record end there.
class TVerificateurNomCopie : public TVerificationArticleOV {
    ORV_CLASSE(TVerificateurNomCopie, TVerificationArticleOV)
protected:
    // Common ending of the two name rules. With an original, AAppel updates the copy and erreur
    // carries either the refusal or the "done" message; with no original and no name, the copy is
    // deleted. A copy that fits neither case, such as one whose NoOriginal is set but whose
    // original cannot be read, is left alone with erreur null.
    template <class F>
    void CorrigerNomCopie(uint32_t n, bool AAvecOriginal, bool ASansRien,
                          TOptionsVerificationArticle* options, Ref<IErreur>& erreur, F&& AAppel) {
        // Set before the cases are told apart, so the tests of the record stop even when nothing
        // is changed.
        if (options) options->FContinuer = false;
        erreur = nullptr;
        if (AAvecOriginal) {
            CorrectionGardee(FBaseXi, erreur, Verification_RS_ModificationImpossible,
                             std::forward<F>(AAppel));
            if (!erreur) erreur = NouvelleErreur(LoadResString(Verification_RS_ModificationEffectuee));
        } else if (ASansRien) {
            SuppressionArticle(n, erreur);
        }
    }
};

class TVerificateurCopieGroupeUtilisateurNom : public TVerificateurNomCopie {
    ORV_CLASSE(TVerificateurCopieGroupeUtilisateurNom, TVerificateurNomCopie)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        const TypeCopieGroupeUtilisateur* c = ArticleRegle<TypeCopieGroupeUtilisateur>(FXiObj, n);
        if (!c) return;
        QString defaut;
        // An empty name is a fault even when there is no original. If an original exists and its
        // name differs, the message below replaces this one, as that fault can be cured by copying
        // the name.
        if (c->Nom.isEmpty()) defaut = QStringLiteral(" a un champ nom non renseigné.");
        if (const TypeGroupeUtilisateurs* g = Original(*c); g && g->Nom != c->Nom)
            defaut = QStringLiteral(" a un champ nom pas à jour.");
        if (!defaut.isEmpty())
            erreur = NouvelleErreur(u"La copie groupe utilisateur n°"_qs + NumeroTexte(n) + defaut);
    }
    void Corriger(uint32_t n, TOptionsVerificationArticle* options, Ref<IErreur>& erreur) override {
        const TypeCopieGroupeUtilisateur* c = ArticleRegle<TypeCopieGroupeUtilisateur>(FXiObj, n);
        const TypeGroupeUtilisateurs* g = c ? Original(*c) : nullptr;
        // The name is copied out before the service changes anything, and the lambda uses that
        // copy. Without an original it stays empty and the lambda is not called.
        const QString nom = g ? g->Nom : QString();
        CorrigerNomCopie(n, g, c && c->NoOriginal == 0 && c->Nom.isEmpty(), options, erreur,
                         [&] { ServiceRegle<IServiceCopieGroupeUtilisateur>(FBaseXi)->ModifierNom(n, nom); });
    }

private:
    // Null when the copy has no original or when the users base is not loaded or lacks it; callers
    // then have nothing to compare the name with.
    const TypeGroupeUtilisateurs* Original(const TypeCopieGroupeUtilisateur& c) {
        return c.NoOriginal ? ArticleUtilisateurs(GetXiGroupeUtilisateurs(), c.NoOriginal) : nullptr;
    }
};

class TVerificateurCopieUtilisateurNom : public TVerificateurNomCopie {
    ORV_CLASSE(TVerificateurCopieUtilisateurNom, TVerificateurNomCopie)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        const TypeCopieUtilisateur* c = ArticleRegle<TypeCopieUtilisateur>(FXiObj, n);
        if (!c) return;
        // The last defect found is the one reported.
        QString defaut;
        if (c->Nom.isEmpty()) defaut = QStringLiteral(" a un champ nom non renseigné.");
        // Name and first name are compared just when the original can be read. If both differ, the
        // report speaks of the first name, but the correction brings both up to date.
        if (const TypeUtilisateur* u = Original(*c)) {
            if (u->Nom != c->Nom) defaut = QStringLiteral(" a un champ nom pas à jour.");
            if (u->Prenom != c->Prenom) defaut = QStringLiteral(" a un champ prenom pas à jour.");
        }
        if (!defaut.isEmpty())
            erreur = NouvelleErreur(u"La copie utilisateur n°"_qs + NumeroTexte(n) + defaut);
    }
    void Corriger(uint32_t n, TOptionsVerificationArticle* options, Ref<IErreur>& erreur) override {
        const TypeCopieUtilisateur* c = ArticleRegle<TypeCopieUtilisateur>(FXiObj, n);
        const TypeUtilisateur* u = c ? Original(*c) : nullptr;
        const QString nom = u ? u->Nom : QString(), prenom = u ? u->Prenom : QString();
        // Name and first name go to the service in one call, so whichever of them was out of date,
        // the copy ends up with the pair its original has.
        CorrigerNomCopie(n, u, c && c->NoOriginal == 0 && c->Nom.isEmpty(), options, erreur, [&] {
            ServiceRegle<IServiceCopieUtilisateur>(FBaseXi)->ModifierIdentite(n, nom, prenom);
        });
    }

private:
    const TypeUtilisateur* Original(const TypeCopieUtilisateur& c) {
        return c.NoOriginal ? ArticleUtilisateurs(GetXiUtilisateur(), c.NoOriginal) : nullptr;
    }
};

// While a planning is in service, a user copy names the copy of its user's group there.
class TVerificateurCopieUtilisateurNoCopieGroupe : public TVerificationArticleOV {
    ORV_CLASSE(TVerificateurCopieUtilisateurNoCopieGroupe, TVerificationArticleOV)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        uint32_t copieAttendue = 0;
        if (PasAJour(n, copieAttendue))
            erreur = NouvelleErreur(u"La copie utilisateur n°"_qs + NumeroTexte(n) +
                                    u" a un champ NoCopieGroupe pas à jour."_qs);
    }
    void Corriger(uint32_t n, TOptionsVerificationArticle* options, Ref<IErreur>& erreur) override {
        // The tests of this record end here, whether or not the copy still needs changing.
        if (options) options->FContinuer = false;
        erreur = nullptr;
        uint32_t copieAttendue = 0;
        if (!PasAJour(n, copieAttendue)) return;
        // Dereferenced without a test because PasAJour returns true only after reading this same
        // article.
        TypeCopieUtilisateur copie = *ArticleRegle<TypeCopieUtilisateur>(FXiObj, n);
        copie.NoCopieGroupe = copieAttendue;
        ModificationArticle(n, &copie, erreur);
    }

private:
    // True when the group copy named by user copy n is missing or stands for another group than
    // the user's own; ACopieAttendue then receives the right copy's number. It is written on that
    // path alone.
    bool PasAJour(uint32_t n, uint32_t& ACopieAttendue) {
        const TypeCopieUtilisateur* c = ArticleRegle<TypeCopieUtilisateur>(FXiObj, n);
        // A copy without an original has no group to follow, and one whose NoCopieGroupe is 0 is
        // left that way: this rule updates a link but does not create one.
        if (!c || !c->NoOriginal || !c->NoCopieGroupe || !FBaseXiOV) return false;
        // A user's group depends on the profile, so the profile in service is needed to find it.
        // With 0 there is none, and the copy is not judged.
        const uint32_t profil = GetNumeroProfilServeurEnService();
        TXiAffectationUtilisateur* affectations = profil ? GetXiAffectationUtilisateur() : nullptr;
        auto* copiesGroupes = FBaseXiOV->Objet<TXiCopieGroupeUtilisateur>();
        if (!affectations || !copiesGroupes) return false;
        const uint32_t groupe = affectations->GroupeUtilisateur(c->NoOriginal, profil);
        const TypeCopieGroupeUtilisateur* g =
            ArticleRegle<TypeCopieGroupeUtilisateur>(copiesGroupes, c->NoCopieGroupe);
        // The comparison goes through the group copy to its original, because the user's
        // assignment gives a group of the users base, whereas the copy names a record of the
        // planning. If user copy 5 names the copy of group 2 and its user is now in group 3, it is
        // out of date.
        if (g && g->NoOriginal == groupe) return false;
        ACopieAttendue = copiesGroupes->GetCopieDuGroupe(groupe);
        return true;
    }
};

// --- booking requests ---

class TVerificateurDemandeReservationNumeroHistorique : public TVerificationArticleOV {
    ORV_CLASSE(TVerificateurDemandeReservationNumeroHistorique, TVerificationArticleOV)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        using E = TypeEtatDemandeReservation;
        const TypeDemandeReservation* d = ArticleRegle<TypeDemandeReservation>(FXiObj, n);
        if (!d) return;
        auto* historiques = FBaseXiOV ? FBaseXiOV->Objet<TXiDemandeReservationHistoriqueCours>() : nullptr;
        const bool repondue = d->EtatDemande == E::tdrDemandeAnnulee ||
                              d->EtatDemande == E::tdrDemandeValidee ||
                              d->EtatDemande == E::tdrDemandeRefusee;
        // The history is looked up instead of merely being compared with 0, so a number whose
        // record has gone is reported too. Without the history table, this half of the rule is
        // skipped.
        if (repondue && historiques && !historiques->ArticleExiste(d->HistoriqueCours))
            erreur = NouvelleErreur(
                QStringLiteral("Demande Annulée/Validée/Refusée sans historique cours affecté"));
        else if (d->EtatDemande == E::tdrDemandeAttente && d->HistoriqueCours != 0)
            erreur = NouvelleErreur(QStringLiteral("Demande en attente avec un historique cours affecté"));
    }
    // Reported only: which history a request should have cannot be told from the base.
};

// Keeps the place stored in a request's history within the grid or at the mark for "not placed".
class TVerificateurDemandeReservationHistoriqueCoursPlace
    : public TVerificationArticleOVCorrectionModification {
    ORV_CLASSE(TVerificateurDemandeReservationHistoriqueCoursPlace,
               TVerificationArticleOVCorrectionModification)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        const auto* h = ArticleRegle<TypeDemandeReservationHistoriqueCours>(FXiObj, n);
        // Equality is accepted because the number of places is itself that mark: on a grid of 60,
        // place 60 passes and 61 is reported.
        if (h && h->Place > NombrePlacesGrille(FBaseXiOV))
            erreur = NouvelleErreur(QStringLiteral("Une place plus grande que NONPLACE"));
    }
    void CorrigerArticle(void* article) override {
        // The original place is unknown, so the history is set to "not placed" instead of to an
        // arbitrary place on the grid.
        static_cast<TypeDemandeReservationHistoriqueCours*>(article)->Place = NombrePlacesGrille(FBaseXiOV);
    }
};

// --- print formats, establishment kinds, subjects ---

// A print format lives in an external file of its own kind.
class TVerificateurFormatImpressionPerso : public TVerificationArticleOVCorrectionSuppression {
    ORV_CLASSE(TVerificateurFormatImpressionPerso, TVerificationArticleOVCorrectionSuppression)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        const TypeFormatImpression* f = ArticleRegle<TypeFormatImpression>(FXiObj, n);
        auto* fichiers = FBaseXiOV ? FBaseXiOV->Objet<TXiFichierExterne>() : nullptr;
        if (!f || !fichiers) return;
        const TypeFichierExterne* fichier =
            ArticleRegle<TypeFichierExterne>(fichiers, f->NumeroFichierExterne);
        // The kind expected of the file depends on the format: a model must be in a model file,
        // any other format in an ordinary format file.
        const uint32_t genre = f->GenreFormat == TypeGenreFormatImpression::GFI_Modele
                                   ? GFEX_ModeleFormatImpression
                                   : GFEX_FormatImpression;
        // The missing file is tested first, since its kind cannot be read. The two faults differ
        // in their message only; the correction inherited from the base class is the same.
        if (!fichier)
            erreur = NouvelleErreur(u"Les parametres d'impression  n°"_qs + NumeroTexte(n) +
                                    u" référence un fichier externe inexistant"_qs);
        else if (fichier->Genre != genre)
            erreur = NouvelleErreur(u"Les parametres d'impression n°"_qs + NumeroTexte(n) +
                                    u" référence un fichier du mauvais genre"_qs);
    }
};

// Deletes an establishment kind whose label is empty, after taking it off the establishments that
// use it.
class TVerificateurGenreEtablissementVide : public TVerificationArticleOV {
    ORV_CLASSE(TVerificateurGenreEtablissementVide, TVerificationArticleOV)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        const TypeGenreEtablissement* g = ArticleRegle<TypeGenreEtablissement>(FXiObj, n);
        if (g && g->Libelle.FLongueur == 0)
            erreur =
                NouvelleErreur(u"Le genre établissement n°"_qs + NumeroTexte(n) + u" a un libellé vide."_qs);
    }
    void Corriger(uint32_t n, TOptionsVerificationArticle* options, Ref<IErreur>& erreur) override {
        if (options) options->FContinuer = false;
        // As for an empty civility: a refusal is reported and the run goes on.
        CorrectionGardee(FBaseXi, erreur, Verification_RS_SuppressionImpossible, [&] {
            // Establishments are detached first, by setting their kind to 0, so that the deletion
            // below leaves none of them referring to it. Without an establishments table the kind
            // is deleted directly.
            if (auto* etablissements = FBaseXiOV ? FBaseXiOV->Objet<TXiEtablissement>() : nullptr)
                for (uint32_t e : etablissements->ListeNumeros())
                    if (ArticleRegle<TypeEtablissement>(etablissements, e)->NumeroGenreEtablissement == n)
                        ServiceRegle<IServiceEtablissement>(FBaseXi)->ModifierGenreEtablissement(e, 0);
            ServiceRegle<IServiceGenreEtablissement>(FBaseXi)->Supprimer(n);
        });
        // As with civilities, a null erreur means that the deletion went through, and the record's
        // report is then the message saying so.
        if (!erreur) erreur = NouvelleErreur(LoadResString(Verification_RS_SuppressionEffectuee));
    }
};

// The subject's two flags are Booleans on file: any other byte was written by a fault.
class TVerificateurMatiereBoolean : public TVerificationArticleOVCorrectionModification {
    ORV_CLASSE(TVerificateurMatiereBoolean, TVerificationArticleOVCorrectionModification)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        TArticleXi_* article = FXiObj->Article(n);
        if (!article) return;
        const void* contenu = FXiObj->ContenuArticle(article);
        bool defaut = false;
        // The raw bytes are compared, so 0 and 1 pass and 2 or 255 are reported. Going through all
        // the offsets gives one report even if both flags are wrong.
        for (size_t offset : Offsets()) defaut = defaut || OctetBooleen(contenu, offset) > 1;
        if (defaut)
            erreur = NouvelleErreur(u"La matière n°"_qs + NumeroTexte(n) +
                                    u" a un champ de type booléen dont l'ORD ne vaut ni 0 ni 1."_qs);
    }
    // Written byte by byte: the copy's flags must not be read as bool before they are 0 or 1.
    void CorrigerArticle(void* article) override {
        for (size_t offset : Offsets()) {
            // Any byte other than 0 counts as true: 0 stays 0, 1 stays 1 and 255 becomes 1. The
            // meaning of the flag is thus kept as far as the byte allows.
            const uint8_t v = OctetBooleen(article, offset) != 0;
            std::memcpy(static_cast<char*>(article) + offset, &v, 1);
        }
    }

private:
    // Positions of the two flags within a record, found by name. A field the table does not have
    // is left out, and so is neither tested nor written.
    std::vector<size_t> Offsets() const {
        std::vector<size_t> r;
        for (const char16_t* champ : {u"EstPublie", u"NonImprimable"})
            if (const TInfoChamp* info = TInfosChamps::GetInfoChamp(FXiObj->GetInfosChamps(), champ))
                r.push_back(size_t(info->FOffset));
        return r;
    }
    // Reads the flag as a plain byte. Loading it as a bool when it holds something other than 0 or
    // 1 would be undefined behaviour, and the fault sought here might go unseen.
    static uint8_t OctetBooleen(const void* AContenu, size_t AOffset) {
        uint8_t v = 0;
        std::memcpy(&v, static_cast<const char*>(AContenu) + AOffset, 1);
        return v;
    }
};

// Deletes a subject without a label through the subject service, which takes care of what is
// linked to it.
class TVerificateurMatiereVide : public TVerificationArticleOV {
    ORV_CLASSE(TVerificateurMatiereVide, TVerificationArticleOV)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        const TypeMatiere* m = ArticleRegle<TypeMatiere>(FXiObj, n);
        if (m && m->Libelle.isEmpty())
            erreur = NouvelleErreur(u"La matière n°"_qs + NumeroTexte(n) + u" a un libellé vide."_qs);
    }
    void Corriger(uint32_t n, TOptionsVerificationArticle* options, Ref<IErreur>& erreur) override {
        if (options) options->FContinuer = false;
        CorrectionGardee(FBaseXi, erreur, Verification_RS_SuppressionImpossible, [&] {
            // The service answers a link it could not undo as an error result, rolled back.
            const Ref<IResultat> r = ServiceRegle<IServiceMatiere>(FBaseXi)->Supprimer(n);
            // This service can answer with an error without throwing. Raising it makes
            // CorrectionGardee report the refusal; otherwise erreur would end up null and the
            // deletion would be announced as done.
            if (r && r->EstErreur()) r->Lever();
        });
        if (!erreur) erreur = NouvelleErreur(LoadResString(Verification_RS_SuppressionEffectuee));
    }
};

// --- links between parts of classes ---

// A link joins two parts of one class, or resources that share a student.
class TVerificateurLienLegitime : public TVerificationArticleOV {
    ORV_CLASSE(TVerificateurLienLegitime, TVerificationArticleOV)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& erreur) override {
        erreur = nullptr;
        const TypeLiensPartie* l = ArticleRegle<TypeLiensPartie>(FXiObj, n);
        auto* ressources = FBaseXiOV ? FBaseXiOV->Objet<TXiRessource>() : nullptr;
        // The order matters: Legitime uses the base and the resources table without testing them,
        // so their presence is established first.
        if (!l || !ressources || Legitime(l->NumeroRessource1, l->NumeroRessource2)) return;
        // A resource that no longer exists gives an empty name, so a link with a missing end can
        // still be reported.
        const auto nom = [&](uint32_t r) {
            const TypeRessource* a = ArticleRegle<TypeRessource>(ressources, r);
            return a ? a->Nom : QString();
        };
        erreur = NouvelleErreur(u"Le lien entre \""_qs + nom(l->NumeroRessource1) + u"\" et \""_qs +
                                nom(l->NumeroRessource2) +
                                u"\"ne peut pas exister, il n'y a pas d'étudiant en commun !"_qs);
    }
    void Corriger(uint32_t n, TOptionsVerificationArticle* options, Ref<IErreur>& erreur) override {
        if (CorrectionDejaTentee(options, erreur)) return;
        const TypeLiensPartie* l = ArticleRegle<TypeLiensPartie>(FXiObj, n);
        if (!l) return;
        // Both numbers are copied out first because the service is about to delete the link they
        // are read from.
        const uint32_t a = l->NumeroRessource1, b = l->NumeroRessource2;
        CorrectionGardee(FBaseXi, erreur, Verification_RS_SuppressionImpossible,
                         [&] { ServiceRegle<IServiceRessource>(FBaseXi)->SupprimerLien(a, b, true); });
    }

private:
    // Tries two grounds in turn: the cheap one, two parts attached to the same resource, then a
    // student in common. Parts of different classes are therefore not refused at once but still
    // get the second chance.
    bool Legitime(uint32_t a, uint32_t b) {
        auto* ressources = FBaseXiOV->Objet<TXiRessource>();
        // Existence is checked before the kind is asked for, so a link to a missing resource is
        // simply not between two parts and goes on to the student test.
        const auto estPartie = [&](uint32_t r) {
            if (!ressources->ArticleExiste(r)) return false;
            const TypeGenreRessource g = ressources->GetGenre(r);
            return g == TypeGenreRessource::TD || g == TypeGenreRessource::Option;
        };
        if (estPartie(a) && estPartie(b)) {
            TParcoursPlanning parcours(*FBaseXiOV);
            // Moves the shared cursor to a part and then to the resource it is attached to, and
            // gives that one's number, or 0 when there is none. Each call repositions the cursor,
            // so the first result is stored before the second is asked for.
            const auto proprietaire = [&](uint32_t r) {
                parcours.PositionnerRessource(r);
                return parcours.PositionnerSurRessourceDeRattachement() ? parcours.RessourceCourante() : 0u;
            };
            const uint32_t pa = proprietaire(a);
            // pa is tested first so that two parts attached to nothing, both answering 0, do not
            // pass for parts of the same class.
            if (pa && pa == proprietaire(b)) return true;
        }
        auto* eleves = FBaseXiOV->Objet<TRequetesEleves>();
        try {
            // Without the student queries the answer is false, so a link that the first ground did
            // not accept is then reported.
            return eleves && eleves->ExisteEleveCommun(a, b);
        } catch (const Exception&) {
            // A membership that cannot be read shares no student.
            return false;
        }
    }
};

// Creates a rule of type V from the arguments given and hands it over to the verifier, which
// becomes its owner. The rule lasts between tests, which is what allows some rules to keep an
// index.
template <class V, class... A>
void AjouterRegle(TVerificateurTable& AVerificateur, A&&... args) {
    AVerificateur.AjouterVerificationArticle(std::make_unique<V>(std::forward<A>(args)...));
}

}  // namespace

// Rule for roll calls: not on a parent course.
void AjouterReglesAppel(TVerificateurTable& v) {
    AjouterRegle<TVerificateurNumeroCours>(v);
}

void AjouterReglesCivilite(TVerificateurTable& v) {
    AjouterRegle<TVerificateurCiviliteVide>(v);
}

// Four independent rules, each looking at other fields of the course: the typology, the state, the
// two week sets and the flag shared with the parent.
void AjouterReglesCours(TVerificateurTable& v) {
    AjouterRegle<TVerificateurTypologieCours>(v);
    AjouterRegle<TVerificateurEtatCours>(v);
    AjouterRegle<TVerificateurDomainesCours>(v);
    AjouterRegle<TVerificateurRespecterPausesCours>(v);
}

// The link is put before the name because the name rule reads NoOriginal to decide between
// updating and deleting, and the first rule may just have set it to 0.
void AjouterReglesCopieGroupeUtilisateur(TVerificateurTable& v) {
    AjouterRegle<TVerificateurCopieGroupeUtilisateurNoOriginal>(v);
    AjouterRegle<TVerificateurCopieGroupeUtilisateurNom>(v);
}

// Link, name, then group copy. The last two read NoOriginal, which the first may clear; and a copy
// corrected by the name rule has its tests ended there.
void AjouterReglesCopieUtilisateur(TVerificateurTable& v) {
    AjouterRegle<TVerificateurCopieUtilisateurNoOriginal>(v);
    AjouterRegle<TVerificateurCopieUtilisateurNom>(v);
    AjouterRegle<TVerificateurCopieUtilisateurNoCopieGroupe>(v);
}

void AjouterReglesDemandeReservation(TVerificateurTable& v) {
    AjouterRegle<TVerificateurDemandeReservationNumeroHistorique>(v);
}

void AjouterReglesDemandeReservationHistoriqueCours(TVerificateurTable& v) {
    AjouterRegle<TVerificateurDemandeReservationHistoriqueCoursPlace>(v);
}

void AjouterReglesFormatImpression(TVerificateurTable& v) {
    AjouterRegle<TVerificateurFormatImpressionPerso>(v);
}

void AjouterReglesGenreEtablissement(TVerificateurTable& v) {
    AjouterRegle<TVerificateurGenreEtablissementVide>(v);
}

void AjouterReglesLiensPartie(TVerificateurTable& v) {
    AjouterRegle<TVerificateurLienLegitime>(v);
}

// The flags come before the label: the second rule deletes the subject and ends the tests of the
// record.
void AjouterReglesMatiere(TVerificateurTable& v) {
    AjouterRegle<TVerificateurMatiereBoolean>(v);
    AjouterRegle<TVerificateurMatiereVide>(v);
}

void AjouterReglesMemoCours(TVerificateurTable& v) {
    AjouterRegle<TVerificateurCoursDeMemoCours>(v);
}

void AjouterReglesProtectionCours(TVerificateurTable& v) {
    AjouterRegle<TVerificateurParenteCoursDeProtectionCours>(v);
}

void AjouterReglesPublicationSurInternet(TVerificateurTable& v) {
    AjouterRegle<TVerificateurPublicationOnglet>(v);
}

// Creates the tab rule by itself, outside any table verifier, for a caller that runs it alone. The
// caller owns the result, and it behaves as the one attached above does.
std::unique_ptr<TVerificationUnitaire> CreerVerificateurPublicationOnglet() {
    return std::make_unique<TVerificateurPublicationOnglet>();
}

void AjouterReglesQuotitesProfesseur(TVerificateurTable& v) {
    AjouterRegle<TVerificateurQuotitesGenre>(v);
}

void AjouterReglesRelationEleveResponsable(TVerificateurTable& v) {
    AjouterRegle<TVerificateurNiveauDeRelationEleveResponsable>(v);
}

void AjouterReglesRelationFamille(TVerificateurTable& v) {
    AjouterRegle<TVerificateurCoursPere>(v);
}

void AjouterReglesRelationAnnulationCoursRessource(TVerificateurTable& v) {
    AjouterRegle<TVerificateurRelationAnnulationCoursRessourceDomaine>(v);
}

// Rules for a table that mixes several kinds of resources. Those for rooms and classes find
// nothing to compare on the other kinds and let them pass, so they can all be attached without
// sorting the records.
void AjouterReglesRessource(TVerificateurTable& v) {
    AjouterRegle<TVerificateurSiteDeSalle>(v);
    AjouterRegle<TVerificateurUniciteRessource>(v);
    AjouterRegle<TVerificateurCouleurPartitionPromotion>(v);
    AjouterRegle<TVerificateurRessourceVide>(v);
    AjouterRegle<TVerificateurCapaciteGroupeSalle>(v);
}

// The same rule attached twice with different pairs of fields, so recipient and target are checked
// separately and either one is enough to have the message deleted.
void AjouterReglesLettreEnvoyee(TVerificateurTable& v) {
    AjouterRegle<TVerificateurIndividuMessage>(v, u"_GenreDestinataire", u"NumeroDestinataire");
    AjouterRegle<TVerificateurIndividuMessage>(v, u"_GenreCible", u"NumeroCible");
}

// Reuses the rules for letters, which works because they read the fields by name. On a table
// without one of the number fields the number reads as 0 and that check passes.
void AjouterReglesSMSEnvoye(TVerificateurTable& v) {
    AjouterReglesLettreEnvoyee(v);
}

}  // namespace orv
