/*
 * Reads and describes the tables of cancelled courses, roll calls, absences and the reasons for
 * both. Each table has a form class that turns net records into articles, and four of the six have
 * a second class for older bases, chosen by version in DeclarerFormesNetSuivi. When the net base
 * asks for it, current cancellations and all absences are moved from the old time grid to the new
 * one once their fields are converted. Two handlers supply the initial reasons through services
 * that may be absent. Absences older than 10.0.0 need those reasons, so they have them made before
 * being read.
 */
#include "netforms/NetTablesSuivi.h"

#include <algorithm>

#include "foundation/runtime/Traces.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Eleve.h"
#include "model/planning/Messages.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/ConversionGrilleHoraire.h"
#include "netforms/DescriptionSQLNet.h"
#include "netforms/FormesNetTables.h"

namespace orv {

namespace {

// The base's option that asks for the places to move to the new time grid.
constexpr TypeOptionsNetBase cOptionConversionGrilleSuivi = 0x40;

// Goes to the default tracer only: without a service the initial reasons are missing, but the load
// of the base carries on.
void JournaliserSuiviSansService(const QString& ALigne) {
    TraceurParDefaut()->TracerChaine(ALigne);
}

// Gets a service from the proxies of the base, or null if that raises a standard exception, so
// callers test the result before using it.
template <class I>
Ref<I> ServiceSuivi(TBaseXiOV* ABase) {
    Ref<I> service;
    try {
        // Lack of memory is passed on by the first handler below because it says nothing about
        // whether the service exists. That handler must stay before the general one, which would
        // otherwise catch it too.
        service = ServiceDeLaBase<I>(ABase->ProxiesServices());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // No service: the caller goes on without it.
        service = nullptr;
    }
    return service;
}

// Whether the read moves places to the new grid, and the two grids when it does.
bool GrillesSuivi(TNetXiOV& ANet, TGrilleHoraire& AAncienne, TGrilleHoraire& ANouvelle) {
    // Callers may use the two grids only after a true answer: on a late refusal AAncienne is
    // already filled while ANouvelle is untouched.
    IInfosNetBase* infos = ANet.InfosNetBase();
    if (!infos || !(infos->GetOptions() & cOptionConversionGrilleSuivi)) return false;
    auto* temps = ANet.BaseOV()->Objet<TParametresTemps>();
    AAncienne = AncienneGrilleHoraire();
    // The test on PlacesParHeure also protects RedimensionnerCreneau, which divides by it.
    if (!temps || AAncienne.PlacesParHeure <= 0) return false;
    ANouvelle = TGrilleHoraire::DepuisParametres(*temps);
    return true;
}

QString NomEnumSuivi(const TypeDesc* AType, int AValeur) {
    return AType->NomEnum(AValeur);
}

// --- cancellations ---

// The cancelled slot in the current grid; a slot that no longer fits a day is unplaced.
void RedimensionnerCreneau(TNetXiOV& ANet, TypeAnnulationCours& a) {
    // When no grid change is asked for, the slot stays exactly as the declared conversion left it.
    TGrilleHoraire ancienne, nouvelle;
    if (!GrillesSuivi(ANet, ancienne, nouvelle)) return;
    // Multiplies before dividing so as not to lose the fraction early, and in 64 bits so that the
    // product cannot overflow. From 2 to 4 places an hour, a length of 3 becomes 4 * 3 / 2 = 6;
    // from 4 to 2 it becomes 2 * 3 / 4 = 1, the remainder being dropped.
    a.Duree = int32_t(int64_t(nouvelle.PlacesParHeure) * a.Duree / ancienne.PlacesParHeure);
    int32_t place = 0;
    // Uses the length already converted just above, so the two steps cannot be swapped. A
    // cancellation whose slot does not fit is kept with an undefined place, whereas an absence in
    // the same case is dropped by ConvertirPlage.
    a.Place = ConvertirPlaceGrille(a.Place, a.Duree, ancienne, nouvelle, place)
                  ? place
                  : ANet.BaseOV()->Objet<TParametresTemps>()->PlaceIndefinie();
}

// The declared conversions, then the slot moved to the current grid.
class TNetAnnulationCours final
    : public TFormeDeclareePuis<TypeAnnulationCours, TypeNetAnnulationCours, &RedimensionnerCreneau> {
    ORV_CLASSE(TNetAnnulationCours, TNetXiOV)
public:
    using TFormeDeclareePuis::TFormeDeclareePuis;
};

// Cancellations had no course yet; the slot is kept as it was.
ORV_FORME_DECLAREE_ANCIENNE(TNetAnnulationCoursAvant10_0_1, TypeAnnulationCours,
                            TypeNetAnnulationCoursAvant10_0_1);

// The current form takes the weeks of the relation as they come; only the older form below narrows
// them.
ORV_FORME_DECLAREE(TNetRelationAnnulationCoursRessource, TypeRelationAnnulationCoursRessource,
                   TypeNetRelationAnnulationCoursRessource);

// The declared read of the current layout, which 10.0.0 already had, then the weeks
// narrowed to the cancellation's and to the weeks of the year.
class TNetRelationAnnulationCoursRessourceAvant10_0_1 final
    : public TFormeDeclaree<TypeRelationAnnulationCoursRessource, TypeNetRelationAnnulationCoursRessource,
                            false> {
    ORV_CLASSE(TNetRelationAnnulationCoursRessourceAvant10_0_1, TNetXiOV)
public:
    using TFormeDeclaree::TFormeDeclaree;
    // Needs the cancellations to be readable in the base already: one that cannot be read at this
    // point counts as nonexistent and its relation is dropped.
    void ConvertirNetEnArticle(const TypeNetRelationAnnulationCoursRessource& n,
                               TypeRelationAnnulationCoursRessource& a, Ref<IResultat>& e, bool m) override {
        // Must come first, as it fills the cancellation number and the weeks that the rest of the
        // method uses.
        TFormeDeclaree::ConvertirNetEnArticle(n, a, e, m);
        // Safe form: a cancellation that did not resolve would raise from the read of its
        // row and end the load of the whole base; the relation alone is dropped and the
        // failure reported.
        TypeAnnulationCours annulation;
        // Zero is tested before the lookup, so no row is ever sought under number 0. The message
        // left in e by the declared conversion is preferred; without one, the text is built from
        // the ident in the record, because the article's number may be zero and would tell
        // nothing.
        if (a.NumeroAnnulationCours == 0 ||
            !BaseOV()->Objet<TXiAnnulationCours>()->EssayerLireArticle(a.NumeroAnnulationCours, annulation))
            throw EExceptionDeserialisationArticle(
                e ? e->GetMessage() : u"Annulation %1 inexistante"_qs.arg(n.IdentAnnulationCours));
        // The product keeps the weeks common to both: a relation on weeks 3 to 8 under a
        // cancellation on weeks 5 to 10 keeps 5 to 8.
        a.DomaineRelation = a.DomaineRelation * annulation.DomaineAnnulation;
    }
};

ORV_FORME_DECLAREE(TNetMotifAnnulation, TypeMotifAnnulation, TypeNetMotifAnnulation);

// Exactly one default reason: extra ones lose the flag, "Annulation" gains it, or is made
// through the reason service. Mode 1 changes nothing.
class TGestionnaireArticlesInitiauxMotifAnnulation : public TGestionnaireArticlesInitiauxOV {
public:
    using TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV;
    // Tries three cases in order and stops at the first that applies: a default exists, a reason
    // with the right label exists, or one has to be made. In both paths the test of ASansCreation
    // comes before the first change.
    void CreerArticlesInitiaux(bool ASansCreation) override {
        auto* motifs = BaseOV()->Objet<TXiMotifAnnulation>();
        const std::vector<uint32_t> defauts = Defauts();
        if (!defauts.empty()) {
            if (ASansCreation) return;
            // Starts at 1 so that the lowest number keeps the flag. With defaults 3, 7 and 9,
            // reason 3 stays the default while 7 and 9 lose it.
            for (size_t i = 1; i < defauts.size(); ++i) {
                TypeMotifAnnulation m;
                // The whole article is read before being written back, so that only the flag
                // changes.
                motifs->LireArticle(defauts[i], m);
                m.EstDefaut = false;
                motifs->ModifierArticle(defauts[i], m);
            }
            return;
        }
        if (ASansCreation) return;
        const QString libelle = LoadResString(NetTableOV_MotifAnnulation_RS_Annulation);
        // The search answers 0 when no reason has this label. Flagging an existing reason avoids a
        // second one with the same text.
        if (const uint32_t n = motifs->ChercherParLibelle(libelle)) {
            TypeMotifAnnulation m;
            motifs->LireArticle(n, m);
            m.EstDefaut = true;
            motifs->ModifierArticle(n, m);
            return;
        }
        const Ref<IServiceMotifAnnulation> service = ServiceSuivi<IServiceMotifAnnulation>(BaseOV());
        if (!service) {
            JournaliserSuiviSansService(
                u"Motif d'annulation « %1 » non créé : service des motifs d'annulation absent"_qs.arg(
                    libelle));
            return;
        }
        try {
            // Receives the number of the new reason, which nothing here needs.
            TNumero<TXiMotifAnnulation> cree;
            service->Creer(libelle, true, cree);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // the base goes without a default reason until the next pass
        }
    }
    // Only the creation of "Annulation" goes through the service.
    bool ArticlesInitiauxHorsTable(bool ASansCreation) override {
        // Repeats the conditions under which CreerArticlesInitiaux reaches the service: creation
        // allowed, no default yet, no reason with the label, and a service at hand. A change to
        // the branches of that method has to be made here too, or this answer will no longer match
        // what it does.
        if (ASansCreation || !Defauts().empty()) return false;
        auto* motifs = BaseOV()->Objet<TXiMotifAnnulation>();
        return motifs->ChercherParLibelle(LoadResString(NetTableOV_MotifAnnulation_RS_Annulation)) == 0 &&
               ServiceSuivi<IServiceMotifAnnulation>(BaseOV());
    }

private:
    // The reasons flagged default, in ascending number.
    std::vector<uint32_t> Defauts() {
        // Reads every reason afresh at each call, so the answer takes account of changes made in
        // between.
        auto* motifs = BaseOV()->Objet<TXiMotifAnnulation>();
        std::vector<uint32_t> numeros, defauts;
        motifs->ListeNumerosParIdent(numeros);
        // The order matters to CreerArticlesInitiaux, which leaves the flag to the first element.
        // Sorting by number makes that choice the same whatever order the list comes in.
        std::sort(numeros.begin(), numeros.end());
        TypeMotifAnnulation m;
        // A number whose article cannot be read is passed over. The same m serves for each turn,
        // so its flag is looked at only after a successful read.
        for (uint32_t n : numeros)
            if (motifs->EssayerLireArticle(n, m) && m.EstDefaut) defauts.push_back(n);
        return defauts;
    }
};

// --- roll calls ---

ORV_FORME_DECLAREE(TNetAppel, TypeAppel, TypeNetAppel);

// --- absences ---

// The span in the current grid; an absence that no longer fits is dropped.
void ConvertirPlage(TNetXiOV& ANet, TypeAbsenceEleve& a) {
    // Called after the fields are converted, by both the current and the older absence form.
    // Without a grid change the span is left alone.
    TGrilleHoraire ancienne, nouvelle;
    if (!GrillesSuivi(ANet, ancienne, nouvelle)) return;
    // Both ends are rewritten in place. If the span does not fit, the exception rejects this one
    // record; no undefined place is put instead, unlike for a cancellation.
    if (!ConvertirPlageGrille(a.PlaceDebut, a.PlaceFin, ancienne, nouvelle))
        throw EExceptionDeserialisationArticle(LoadResString(NetTableOV_AbsenceEleve_RS_HorsGrille));
}

// The declared conversions, then the span moved to the current grid.
class TNetAbsenceEleve final
    : public TFormeDeclareePuis<TypeAbsenceEleve, TypeNetAbsenceEleve, &ConvertirPlage> {
    ORV_CLASSE(TNetAbsenceEleve, TNetXiOV)
public:
    using TFormeDeclareePuis::TFormeDeclareePuis;
    const TDescriptionSQLDeclaree* LigneSQLDeclaree() const override {
        return LigneSQLDeclareeDe<TypeAbsenceEleve, TypeNetAbsenceEleve>();
    }
};

// Absences had no reason: the default reasons are made first, then a settled absence is
// justified and another one not. Read in its place: the reasons are made before it.
class TNetAbsenceEleveAvant10_0_0 final
    : public TFormeDeclaree<TypeAbsenceEleve, TypeNetAbsenceEleveAvant10_0_0, false> {
    ORV_CLASSE(TNetAbsenceEleveAvant10_0_0, TNetXiOV)
public:
    using TFormeDeclaree::TFormeDeclaree;
    // Declining the declared read keeps this table read in its place, after AvantLecture. The
    // conversion below looks up reasons, which would not yet be there otherwise.
    bool DeclarerLecture(TDeclarationLecture&) override { return false; }
    void AvantLecture(Ref<IResultat>& AErreur) override {
        TFormeDeclaree::AvantLecture(AErreur);
        TBaseXiOV& b = *BaseOV();
        // The false allows creation. It leads to the handler of the absence reasons, which fills
        // the table only if it was empty.
        if (auto* motifs = b.Objet<TXiMotifAbsence>()) b.CreerArticlesInitiaux(motifs->ClasseTable(), false);
    }
    void ConvertirNetEnArticle(const TypeNetAbsenceEleveAvant10_0_0& n, TypeAbsenceEleve& a,
                               Ref<IResultat>& e, bool m) override {
        // Sets Reglee, on which the choice of the reason depends.
        TFormeDeclaree::ConvertirNetEnArticle(n, a, e, m);
        auto* motifs = BaseOV()->Objet<TXiMotifAbsence>();
        // A settled absence takes the justified reason and another one the unjustified reason. If
        // the one sought does not exist its number is 0, and the default reason is taken on the
        // next line.
        a.NumeroMotifAbsence = a.Reglee ? motifs->GetMotifJustifie() : motifs->GetMotifInjustifie();
        if (a.NumeroMotifAbsence == 0) a.NumeroMotifAbsence = motifs->GetMotifParDefaut();
        // Called by hand because this class derives from TFormeDeclaree, which has no step after
        // the conversion, unlike the base of TNetAbsenceEleve.
        ConvertirPlage(*this, a);
    }
};

// --- reasons of absence ---

// Read in its place, as it always was: a small table, whose templates a base rarely names.
class TNetMotifAbsence final : public TFormeDeclaree<TypeMotifAbsence, TypeNetMotifAbsence> {
    ORV_CLASSE(TNetMotifAbsence, TNetXiOV)
public:
    using TFormeDeclaree::TFormeDeclaree;
    bool DeclarerLecture(TDeclarationLecture&) override { return false; }
};

// One letter and one SMS template, for the student; read in its place, as the current form.
class TNetMotifAbsenceAvant10_0_1 final
    : public TFormeDeclaree<TypeMotifAbsence, TypeNetMotifAbsenceAvant10_0_1, false> {
    ORV_CLASSE(TNetMotifAbsenceAvant10_0_1, TNetXiOV)
public:
    using TFormeDeclaree::TFormeDeclaree;
    bool DeclarerLecture(TDeclarationLecture&) override { return false; }
};

// The eleven reasons, into an empty table in mode 0, through the reason service.
class TGestionnaireArticlesInitiauxMotifAbsence : public TGestionnaireArticlesInitiauxOV {
public:
    using TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV;
    // Runs with the number of reasons present beforehand. With even one, nothing is added, so a
    // list that users have changed is not filled up again.
    void CompleterArticlesInitiaux(int32_t ANbArticlesAvant) override {
        if (ANbArticlesAvant != 0) return;
        auto* motifs = BaseOV()->Objet<TXiMotifAbsence>();
        const Ref<IServiceMotifAbsence> service = ServiceSuivi<IServiceMotifAbsence>(BaseOV());
        if (!service) {
            JournaliserSuiviSansService(
                u"Motifs d'absence initiaux non créés : service des motifs d'absence absent"_qs);
            return;
        }
        for (const TypeMotifAbsenceInitial& i : MotifsAbsenceInitiaux()) {
            TypeMotifAbsence m;
            // Gives the fields that the initial list does not cover, such as the letter and SMS
            // templates, their starting values before the four known ones are set.
            motifs->InitialiserArticle(&m);
            m.Libelle = QString::fromUtf16(i.Libelle);
            m.Couleur = i.Couleur;
            m.EstJustifie = i.EstJustifie;
            m.EstParDefaut = i.EstParDefaut;
            // Skips a label already in the table, since the labels are unique in the SQL index.
            if (ChercherMotif(m.Libelle) != 0) continue;
            // The try is inside the loop so that one refused reason does not stop those after it.
            try {
                TNumero<TXiMotifAbsence> cree;
                service->CreerSurModele(m, cree);
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception&) {
                // that reason is left out; the others are still made
            }
        }
    }
    // True under the same conditions as the creation above: an empty table, creation allowed and a
    // service present. Keep the two in step.
    bool ArticlesInitiauxHorsTable(bool ASansCreation) override {
        return !ASansCreation && BaseOV()->Objet<TXiMotifAbsence>()->NombreArticles() == 0 &&
               ServiceSuivi<IServiceMotifAbsence>(BaseOV());
    }

private:
    // Searches the label key with an article in which only the label is filled. Answers 0 when
    // there is none, which is what the caller tests.
    uint32_t ChercherMotif(const QString& ALibelle) {
        TypeMotifAbsence cle;
        cle.Libelle = ALibelle;
        return BaseOV()->Objet<TXiMotifAbsence>()->CleLibelle()->ChercherPremier(cle);
    }
};

}  // namespace

// Given by address to the GENREMODIFIANT column of the cancellations, which thus holds the name of
// the kind as text and not its number. Renaming a value of the enumeration changes what is written
// there, and a name has to fit in the 50 characters of the column.
QString TexteGenreModifiant(TypeGenreModifiant AGenre) {
    return NomEnumSuivi(TypeInfo<TypeGenreModifiant>(), int(AGenre));
}

// The modifier's column has no key: its table follows the kind.
TDescriptionSQLDeclaree TCorrespondance<TypeAnnulationCours, TypeNetAnnulationCours>::SQL() {
    // This table is ORV_ANNULCOURSRESS, and the one linking cancellations to resources is
    // ORV_REL_ANNULCOURSRESS; the two are easily confused. Besides IDENT, only the subject column
    // has the extra true argument.
    return {u"ORV_ANNULCOURSRESS",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true),
             Colonne<N>(u"DOMAINEANNULATION", &N::DomaineAnnulation), Colonne<N>(u"PLACE", &N::Place),
             Colonne<N>(u"DUREE", &N::Duree), Colonne<N>(u"IDENTMATIERE", &N::IdentMatiere, 0, true),
             Colonne<N>(u"IDENTTYPOLOGIE", &N::IdentTypologie), Colonne<N>(u"IDENTSITE", &N::IdentSite),
             Colonne<N>(u"IDENTPONDERATION", &N::IdentPonderation),
             Colonne<N>(u"IDENTMOTIF", &N::IdentMotifAnnulation),
             ColonneDate<N>(u"DATEANNULATION", &N::DateAnnulation),
             ColonneTexte<N>(u"GENREMODIFIANT", &N::GenreModifiant, 50, &TexteGenreModifiant),
             Colonne<N>(u"IDENTMODIFIANT", &N::IdentModifiant)},
            {{u"FK_ANNULATIONMATIERE", u"IDENTMATIERE"},
             {u"FK_ANNULATIONTYPOLOGIE", u"IDENTTYPOLOGIE"},
             {u"FK_ANNULATIONSITE", u"IDENTSITE"},
             {u"FK_ANNULATIONPONDERATION", u"IDENTPONDERATION"},
             {u"FK_ANNULATIONMOTIF", u"IDENTMOTIF"}},
            {}};
}

TDescriptionSQLDeclaree TCorrespondance<TypeAbsenceEleve, TypeNetAbsenceEleve>::SQL() {
    // The unique index covers the student and the end of the absence, not its start: two absences
    // of one student cannot both end in week 12 at place 40, even if they began at different
    // times. Letters and SMS each have one column for the student and one for the responsible
    // person, every one with its own foreign key.
    return {u"ORV_ABSENCEETUDIANT",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"SEMAINEDEBUT", &N::SemaineDebut),
             Colonne<N>(u"PLACEDEBUT", &N::PlaceDebut), Colonne<N>(u"SEMAINEFIN", &N::SemaineFin),
             Colonne<N>(u"PLACEFIN", &N::PlaceFin), Colonne<N>(u"IDENTETUDIANT", &N::IdentEleve),
             Colonne<N>(u"IDENTMOTIFABS", &N::IdentMotifAbsence), Colonne<N>(u"REGLEE", &N::Reglee),
             Colonne<N>(u"IDENTLETTREETUDIANT", &N::IdentLettreTypeEleve),
             Colonne<N>(u"IDENTLETTRERESP", &N::IdentLettreTypeResponsable),
             Colonne<N>(u"IDENTSMSETUDIANT", &N::IdentSMSTypeEleve),
             Colonne<N>(u"IDENTSMSRESP", &N::IdentSMSTypeResponsable),
             Colonne<N>(u"NBLETTRESENVOYEES", &N::CompteurLettresEnvoyees),
             Colonne<N>(u"NBSMSENVOYES", &N::CompteurSMSEnvoyes)},
            {{u"FK_ABSENCEETUDIANTETUDIANT", u"IDENTETUDIANT"},
             {u"FK_ABSENCEETUDIANTMOTIFABS", u"IDENTMOTIFABS"},
             {u"FK_ABSENCEETUDIANTLETTREETUD", u"IDENTLETTREETUDIANT"},
             {u"FK_ABSENCEETUDIANTLETTRERESP", u"IDENTLETTRERESP"},
             {u"FK_ABSENCEETUDIANTSMSETUD", u"IDENTSMSETUDIANT"},
             {u"FK_ABSENCEETUDIANTSMSRESP", u"IDENTSMSRESP"}},
            {{u"IX_ORV_ABSENCETUDIANT"_qs, true, {u"IDENTETUDIANT"_qs, u"SEMAINEFIN"_qs, u"PLACEFIN"_qs}}}};
}

TDescriptionSQLDeclaree
TCorrespondance<TypeRelationAnnulationCoursRessource, TypeNetRelationAnnulationCoursRessource>::SQL() {
    // A relation means nothing without both of its ends, so the two references carry the same true
    // argument as IDENT. The weeks column has none.
    return {u"ORV_REL_ANNULCOURSRESS",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true),
             Colonne<N>(u"IDENTANNULATIONCOURS", &N::IdentAnnulationCours, 0, true),
             Colonne<N>(u"IDENTRESSOURCE", &N::IdentRessource, 0, true),
             Colonne<N>(u"DOMAINERELATION", &N::DomaineRelation)},
            {{u"FK_REL_ANCOURSRESANNULATION", u"IDENTANNULATIONCOURS"},
             {u"FK_REL_ANNCOURSRESRESSOURCES", u"IDENTRESSOURCE"}},
            {}};
}

TDescriptionSQLDeclaree TCorrespondance<TypeMotifAnnulation, TypeNetMotifAnnulation>::SQL() {
    // The only table here that gives its primary key a name, as the fifth element. The table name
    // is in mixed case and the key name in capitals. No index protects the label, so uniqueness of
    // "Annulation" rests on the search made by the handler.
    return {u"ORV_MotifAnnulation",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"LIBELLE", &N::Libelle, 255),
             Colonne<N>(u"ESTDEFAUT", &N::EstDefaut)},
            {},
            {},
            u"PK_ORV_MOTIFANNULATION"_qs};
}

// The week before the course in the SQL table, as its index has them.
TDescriptionSQLDeclaree TCorrespondance<TypeAppel, TypeNetAppel>::SQL() {
    // The unique pair allows one roll call for a course in a given week: course 5 can have one in
    // week 3 and another in week 4, but not two in week 3.
    return {u"ORV_APPEL",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"SEMAINE", &N::Semaine, 0, true),
             Colonne<N>(u"IDENTCOURS", &N::IdentCours)},
            {{u"FK_APPELCOURS", u"IDENTCOURS"}},
            {{u"IX_ORV_APPEL"_qs, true, {u"SEMAINE"_qs, u"IDENTCOURS"_qs}}}};
}

TDescriptionSQLDeclaree TCorrespondance<TypeMotifAbsence, TypeNetMotifAbsence>::SQL() {
    // The unique index on LIBELLE is why CompleterArticlesInitiaux looks for a label before
    // creating it. The colour goes through ColonneCouleur instead of Colonne, and each of the four
    // template columns has its foreign key.
    return {u"ORV_MOTIFABSENCE",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), ColonneCouleur<N>(u"COULEUR", &N::Couleur),
             Colonne<N>(u"LIBELLE", &N::Libelle, 255), Colonne<N>(u"ESTPARDEFAUT", &N::EstParDefaut),
             Colonne<N>(u"ESTJUSTIFIE", &N::EstJustifie),
             Colonne<N>(u"IDENTLETTRETYPEELEVE", &N::IdentLettreTypeEleve),
             Colonne<N>(u"IDENTLETTRETYPERESPONSABLE", &N::IdentLettreTypeResponsable),
             Colonne<N>(u"IDENTSMSTYPEELEVE", &N::IdentSMSTypeEleve),
             Colonne<N>(u"IDENTSMSTYPERESPONSABLE", &N::IdentSMSTypeResponsable)},
            {{u"FK_MOTIFABSENCESMSTYPEELEVE", u"IDENTSMSTYPEELEVE"},
             {u"FK_MOTIFABSENCELETTRETYPEELEVE", u"IDENTLETTRETYPEELEVE"},
             {u"FK_MOTIFABSENCESMSTYPERESP", u"IDENTSMSTYPERESPONSABLE"},
             {u"FK_MOTIFABSENCELETTRETYPERESP", u"IDENTLETTRETYPERESPONSABLE"}},
            {{u"IX_ORV_MOTIFABSENCE"_qs, true, {u"LIBELLE"_qs}}}};
}

std::span<const TypeMotifAbsenceInitial> MotifsAbsenceInitiaux() {
    // Static because the function returns a span over this array, which has to outlive the call.
    // The first entry alone has its last flag set. Several entries share a colour, so the label is
    // what tells them apart.
    static const TypeMotifAbsenceInitial cMotifs[] = {
        {u"Motif non encore connu", 0xC0C0C0, false, true},
        {u"Exclusion temporaire", 0x0000FF, true, false},
        {u"Maladie avec certificat", 0x00FF00, true, false},
        {u"Maladie sans certificat", 0x008000, true, false},
        {u"Problème de transport", 0xFF0000, true, false},
        {u"Raison familiale", 0x00FFFF, true, false},
        {u"RDV médical extérieur", 0x408000, true, false},
        {u"RDV administratif", 0x0080FF, true, false},
        {u"Sans excuses", 0x8080FF, false, false},
        {u"Justifié", 0x80FF80, true, false},
        {u"Injustifié", 0x8080FF, false, false},
    };
    return cMotifs;
}

// Checks the ten declared form classes before registering anything, then ties each of the six tags
// to a function that picks the form for the version of the base.
void DeclarerFormesNetSuivi() {
    VerifierFormeDeclaree<TNetRelationAnnulationCoursRessource>();
    VerifierFormeDeclaree<TNetMotifAnnulation>();
    VerifierFormeDeclaree<TNetAppel>();
    VerifierFormeDeclaree<TNetMotifAbsence>();
    VerifierFormeDeclaree<TNetMotifAbsenceAvant10_0_1>();
    VerifierFormeDeclaree<TNetAnnulationCours>();
    VerifierFormeDeclaree<TNetAnnulationCoursAvant10_0_1>();
    VerifierFormeDeclaree<TNetRelationAnnulationCoursRessourceAvant10_0_1>();
    VerifierFormeDeclaree<TNetAbsenceEleve>();
    VerifierFormeDeclaree<TNetAbsenceEleveAvant10_0_0>();
    DeclarerFormeNetTableOV(u"ANNULATIONCOURS"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"ANNULATIONCOURS"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetAnnulationCours>(tag, "10.0.0.0"),
            {{{10, 0, 1}, InstanciateurNetXiOV<TNetAnnulationCoursAvant10_0_1>(tag, "10.0.0.0")}});
    });
    // The two forms read the same record; the version only decides whether the weeks are narrowed
    // to those of the cancellation.
    DeclarerFormeNetTableOV(u"RELATIONANNULATIONCOURSRESSOURCE"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"RELATIONANNULATIONCOURSRESSOURCE"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetRelationAnnulationCoursRessource>(tag, "10.0.0.0"),
            {{{10, 0, 1},
              InstanciateurNetXiOV<TNetRelationAnnulationCoursRessourceAvant10_0_1>(tag, "10.0.0.0")}});
    });
    // The handler of the initial reasons is declared here because this is where the net base is at
    // hand. There is a single form, so the version is not looked at.
    DeclarerFormeNetTableOV(u"MOTIFANNULATION"_qs, [](TNetBaseOV& ANetBase, const TypeVersion&) {
        DeclarerGestionnaireInitiauxOV<TGestionnaireArticlesInitiauxMotifAnnulation, TXiMotifAnnulation>(
            ANetBase);
        return InstanciateurNetXiOV<TNetMotifAnnulation>(u"MOTIFANNULATION"_qs, "10.0.0.0");
    });
    // The only table registered without a version of its own.
    DeclarerFormeNetTableOV(u"APPEL"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetAppel>(u"APPEL"_qs);
    });
    // The limit is 10.0.0, and not 10.0.1 as for the other tables with two forms, because absences
    // gained their reason with 10.0.0. The table itself goes back to 8.0.0.
    DeclarerFormeNetTableOV(u".ABE"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u".ABE"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetAbsenceEleve>(tag, "8.0.0.0"),
            {{{10, 0, 0}, InstanciateurNetXiOV<TNetAbsenceEleveAvant10_0_0>(tag, "8.0.0.0")}});
    });
    // Declares the handler whatever the version, so the initial reasons can be made for old bases
    // too, including those whose absences ask for them before being read.
    DeclarerFormeNetTableOV(u"MOTIFABSENCE"_qs, [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        DeclarerGestionnaireInitiauxOV<TGestionnaireArticlesInitiauxMotifAbsence, TXiMotifAbsence>(ANetBase);
        const QString tag = u"MOTIFABSENCE"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetMotifAbsence>(tag, "10.0.0.0"),
            {{{10, 0, 1}, InstanciateurNetXiOV<TNetMotifAbsenceAvant10_0_1>(tag, "10.0.0.0")}});
    });
}

}  // namespace orv
