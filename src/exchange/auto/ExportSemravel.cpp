/*
 * Builds the 25 linked dBASE tables of a planning and hands them over as a collection of flows or
 * as files in a folder. A run opens a simulation on the base, picks the placed courses of the
 * period, splits those of several weeks into one-week pieces and gives mixed audiences a group,
 * then writes the tables from that state and undoes the simulation. The order is fixed: splitting
 * changes the relations that grouping reads, and both must stand while the tables are written.
 * Groups made on the way survive only as names and compositions, from which they can be made again
 * afterwards.
 */
#include "exchange/auto/ExportSemravel.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "exchange/auto/FractionsSemaines.h"
#include "exchange/files/DBase.h"
#include "exchange/files/ModeFichiersExport.h"
#include "foundation/application/JournauxEvenements.h"
#include "foundation/application/VueModele.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/InformationApplication.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/IServiceCours.h"
#include "model/parameters/JourOV.h"
#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Eleve.h"
#include "model/planning/Etablissement.h"
#include "model/planning/Matiere.h"
#include "model/planning/Partition.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Responsable.h"
#include "model/planning/Ressource.h"
#include "model/planning/StatutProfesseur.h"
#include "model/queries/RequetesRessources.h"
#include "model/reference/Calendrier.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "placement/model/AppelsLocauxServices.h"
#include "placement/ops/EffectifCalcule.h"
#include "platform/FichierPartage.h"
#include "platform/Fichiers.h"
#include "services/registry/NetFichierParametresOV.h"

namespace orv {

// The position in this list is what ties a name to its table: Ecrire takes noms[0] for the
// establishments, noms[10] for the courses, noms[24] for the student links. Inserting or moving a
// name here shifts the files after it unless the indexes in Ecrire move too. The list is built on
// the first call and shared from then on.
const std::vector<QString>& NomsFichiersSemravel() {
    static const std::vector<QString> noms = [] {
        std::vector<QString> r;
        for (const char* n : {"ETAB",          "MATIERE",
                              "CIVILITE",      "PROFESSEUR",
                              "GROUPE",        "CLASSE",
                              "PARTITION",     "PARTIE",
                              "SALLE",         "RELATIONRESSOURCE",
                              "COURS",         "RELATIONCOURS",
                              "JOURFERIE",     "CONSTANTE",
                              "LIBELLEHEURE",  "LIEU",
                              "VILLE",         "PAYS",
                              "ELEVE",         "SITUATION",
                              "PROFESSION",    "RESPONSABLE",
                              "LIENPARENTE",   "RESPONSABLESELEVE",
                              "RESSOURCEELEVE"})
            r.push_back(cPrefixeFichiersSemravel + QString::fromLatin1(n) + u".dbf"_qs);
        return r;
    }();
    return noms;
}

// Minutes from Monday 00:00 to the start of a place. The day comes from AJour and not from the
// place, since the grid may leave out closed days. With 10 places a day of 60 minutes, place 13 on
// day 2 and a day starting at minute 480: 13 % 10 = 3, so 180 + 1440 + 480 = 2100, Tuesday 11:00.
int32_t MinutesPlaceSemaine(int32_t APlace, int32_t ANombrePlacesSemaine, int32_t APlacesParJour,
                            int32_t ADureePlace, int AJour, int32_t AMinuteDebut) {
    // A place outside the week gives -1, which no valid place can give as long as the other
    // arguments are not negative. The last test also keeps the modulo below from dividing by zero.
    if (APlace < 0 || APlace >= ANombrePlacesSemaine || APlacesParJour <= 0) return -1;
    return (APlace % APlacesParJour) * ADureePlace + (AJour - 1) * 1440 + AMinuteDebut;
}

// Minutes since midnight of an hour label, in upper or lower case: "8h30" gives 8 * 60 + 30 = 510,
// "8H" and "8" give 480. A part that toInt cannot read counts as 0, so an empty label gives 0.
int32_t MinuteDeLibelleHeure(const QString& ALibelle) {
    const QString t = ALibelle.trimmed().toLower();
    const qsizetype h = t.indexOf(u'h');
    const QString heures = h < 0 ? t : t.left(h);
    const QString minutes = h < 0 ? QString() : t.mid(h + 1);
    return heures.toInt() * 60 + minutes.toInt();
}

namespace {

using G = TypeGenreRessource;

// IG fields at most: the students' table keeps far below the 65,535-byte header.
constexpr size_t cChampsIGMax = 1000;

// The genre words written in the GENRE columns. TD and Option share one word because both kinds
// are written to the same table of class parts; a genre without a word of its own falls through to
// the question marks.
QString TexteGenre(G AGenre) {
    switch (AGenre) {
        case G::Professeur:
            return u"Professeur"_qs;
        case G::Groupe:
            return u"Groupe"_qs;
        case G::Classe:
            return u"Classe"_qs;
        case G::TD:
        case G::Option:
            return u"PartieDivision"_qs;
        case G::Salle:
            return u"Salle"_qs;
    }
    return u"???"_qs;
}

// The state word of a course; a value outside the listed states gives an empty text rather than a
// stop.
QString TexteEtat(TypeEtatCours AEtat) {
    switch (AEtat) {
        case EnEchec:
            return u"Echec"_qs;
        case Impose:
            return u"Impose"_qs;
        case TjsPose:
            return u"TjsPose"_qs;
        case Pose:
            return u"Pose"_qs;
        case APoser:
            return u"APoser"_qs;
        case NonPlacable:
            return u"NonPlacable"_qs;
    }
    return {};
}

// The ident of the record, 0 for none or an unknown number.
uint32_t Id(const TXiClientServeur_* ATable, uint32_t ANumero) {
    // Links between the written tables are made with idents, while the base links its records by
    // number, so reference columns are translated here. A null table or a zero number is answered
    // without a lookup.
    return ATable && ANumero ? ATable->IdentParNumero(ANumero) : 0;
}

// One table being written: its fields declared in order, then one record at a time.
class TTableSemravel {
public:
    explicit TTableSemravel(const QString& ANom) : FExport(CreerExportDBase(ANom)) {}
    // The column takes its place in the record at the moment of this call, so the order of the
    // declarations in Ecrire is the order of the columns in the file. The returned field is the
    // handle through which each record's value is set; numbers are declared without decimals.
    Ref<IChampExportNum> N(const QString& ANom, uint8_t ALargeur) {
        return FExport->AjouterChampNum(ANom, ALargeur, 0, {});
    }
    Ref<IChampExportChaine> C(const QString& ANom, uint8_t ALargeur) {
        return FExport->AjouterChampChaine(ANom, ALargeur, {});
    }
    // The width of 8 is that of a dBASE date, stored as YYYYMMDD.
    Ref<IChampExportDate> D(const QString& ANom) { return FExport->AjouterChampDate(ANom, 8, {}); }
    void Nouveau() { FExport->NouvelEnregistrement(); }
    void Ecrire() { FExport->EcrireEnregistrement(); }
    // To be called once, after the last record: it turns the table into a flow and appends it to
    // the collection. The order of these calls is therefore the order of the tables in the
    // collection.
    void Terminer(ICollectionFluxImportExport& ACollection) {
        Ref<IFluxImportExport> flux;
        FExport->Terminer(flux);
        ACollection.Ajouter(flux);
    }

private:
    Ref<IExportTable> FExport;
};

void Texte(const Ref<IChampExportChaine>& AChamp, const QString& AValeur) {
    AChamp->SetValeur(AValeur, true);
}
void Nombre(const Ref<IChampExportNum>& AChamp, double AValeur) {
    AChamp->SetValeur(AValeur);
}

// The four address fields, postal code, town and country of a person.
struct TChampsAdresse {
    // Ville stays null in a table that declares no column for the town's name; ecrireAdresse tests
    // it before writing.
    Ref<IChampExportChaine> Lignes[4], CodePostal, Ville;
    Ref<IChampExportNum> IVille, IPays;
};

}  // namespace

// What one run works with: the tables, the time grid and the set of exported courses.
struct TExportTablesSemravel::TEtat {
    // Reads the tables and the time grid once, so a TEtat serves a single run on a grid that does
    // not change. Semaines, Debut, Fin and MinuteDebut are not known here: Executer sets them, the
    // first three before ChoisirCours and the last before Ecrire.
    explicit TEtat(TBaseXiOV& ABase)
        : Base(ABase),
          Cours(ABase.ObjetRequis<TXiCours>()),
          RelationsCours(ABase.ObjetRequis<TXiRelationCours>()),
          Ressources(ABase.ObjetRequis<TXiRessource>()),
          RelationsRessources(ABase.ObjetRequis<TXiRelationRessources>()),
          Temps(ABase.ObjetRequis<TParametresTemps>()),
          Lieux(ABase.ObjetRequis<TXiLieu>()),
          Pays(ABase.ObjetRequis<TXiPays>()) {
        PlacesParJour = Temps->PlacesParJour();
        PlacesSemaine = Temps->NombrePlacesSemaine();
        const int32_t pph = Temps->PlacesParHeure();
        // Length of a place in whole minutes: 4 places an hour give 15. Without places per hour it
        // is 0, which makes the durations 0 instead of dividing by zero.
        DureePlace = pph > 0 ? 60 / pph : 0;
    }

    // The planning day (1 Monday) of a place of the week.
    int JourDePlace(int32_t APlace) const {
        // The quotient is the rank of the day in the grid, from 0; the open days then turn this
        // rank into a planning day. With 10 places a day, place 13 lies on the grid's second day,
        // whichever weekday that is. An empty grid answers Monday.
        return PlacesParJour > 0 ? Temps->JoursOuvres()->IJourDansLaGrilleEnIJourOV(APlace / PlacesParJour)
                                 : cLundi;
    }
    // Durations are held in places: 6 places of 15 minutes give 90. Zero and negative values,
    // which stand for no duration here, give 0.
    int32_t MinutesDuree(int32_t ADuree) const { return ADuree < 1 ? 0 : ADuree * DureePlace; }
    // Counts from MinuteDebut, so the result has its meaning only once Executer has read the first
    // hour label.
    int32_t MinutesPlace(int32_t APlace) const {
        return MinutesPlaceSemaine(APlace, PlacesSemaine, PlacesParJour, DureePlace, JourDePlace(APlace),
                                   MinuteDebut);
    }

    // Whether the course touches the run's weeks and dates. Only the span from its first to its
    // last selected week is compared with the period: a course held in weeks 3 and 20 passes for a
    // period lying in week 10. Parent courses are refused at once, whatever their dates.
    bool DansPeriode(const TypeCours& C) const {
        if (C.ParenteCours == TypeParenteCours::CoursPere) return false;
        const bool place = EtatCoursPlace(C.Etat);
        // A placed course is judged on its real weeks, an unplaced one on the weeks it could take;
        // the product keeps those that belong to the run.
        const TypeDomaine d = (place ? C.DomaineCours : C.DomainePotentiel) * Semaines;
        // Must come before the first and last week are asked for, which an empty domain does not
        // have.
        if (d.EstVide()) return false;
        const int s1 = int(d.PremiereSemaine()), s2 = int(d.DerniereSemaine());
        int j1 = 0, j2 = 0;
        if (place) {
            // A placed course has one weekday, so its span runs from that day of the first week to
            // that day of the last one.
            j1 = j2 = JourDePlace(C.Place);
        } else {
            // Without a place the weekday is unknown: the span is widened to the first and last
            // open days of the week.
            j1 = Temps->JoursOuvres()->RecupererLePremierJourOuvre();
            j2 = Temps->JoursOuvres()->RecupererLeDernierJourOuvre();
        }
        const TDateTime premiere = Temps->PremiereDate();
        const TDateTime debut = TJourOV::DateDuJourOVEtDeLaSemaineNumero(j1, s1, premiere);
        const TDateTime fin = TJourOV::DateDuJourOVEtDeLaSemaineNumero(j2, s2, premiere);
        // Two closed intervals overlap when each begins no later than the other ends. A course
        // whose only date is the first or last day of the period is thus kept.
        return Debut <= fin && Fin >= debut;
    }

    // 16 / 32 for a course not placed; otherwise the class part (64, 128) and the teacher
    // part (256, 512) over the course's weeks.
    int Diagnostic(uint32_t ACours, const TypeCours& C) const {
        using S = TypeStatusExportationSemravel;
        // The two values part the unplaced courses that are still wanted, 16, from those that are
        // not, 32. Ecrit refuses 32 but lets 16 through, so they must stay distinct bits.
        if (!EtatCoursPlace(C.Etat)) return C.StatusExportationSemravel == S::SSM_ExporterNotation ? 16 : 32;
        // The weeks some class part, or some teacher, has: one union each, then counts.
        TypeDomaine classes, profs;
        // A TD or an Option covers its weeks for the class side just as a whole class does. Taking
        // unions first means two classes that share a week count it once, and two that alternate
        // complete each other.
        for (uint32_t r : RelationsDe(ACours)) {
            const TypeRelationCours* rel = LireRelation(r);
            if (rel->Genre == G::Classe || rel->Genre == G::TD || rel->Genre == G::Option)
                classes.AjouterDomaine(rel->DomaineRelation);
            if (rel->Genre == G::Professeur) profs.AjouterDomaine(rel->DomaineRelation);
        }
        // The three counts are compared within the course's own weeks. For a course of 4 weeks
        // whose teachers cover 3 of them, avecProf is 3, less than 4, and the result takes 512;
        // with no teacher week at all it takes 256.
        const int semaines = C.DomaineCours.NombreSemaines();
        const int avecClasse = (C.DomaineCours * classes).NombreSemaines();
        const int avecProf = (C.DomaineCours * profs).NombreSemaines();
        int d = 0;
        // Missing classes matter only for a course with this status; for the others the class side
        // adds nothing. No class and a teacher for part of the weeks give 64 + 512 = 576.
        if (C.StatusExportationSemravel == S::SSM_ExporterNotation)
            d += avecClasse == 0 ? 64 : avecClasse < semaines ? 128 : 0;
        d += avecProf == 0 ? 256 : avecProf < semaines ? 512 : 0;
        return d;
    }

    // Decides which courses reach the COURS table. A course of the exported set passes unless it
    // has one of the blocking bits: not wanted, no class at all, no teacher at all. Partial cover,
    // 128 or 512, does not stop it: 512 & (32 | 64 | 256) is 0, while 576 keeps the bit 64 and is
    // refused.
    bool Ecrit(uint32_t ACours) const {
        const TypeCours* c = LireCours(ACours);
        if (!c || !DansPeriode(*c)) return false;
        if (Exportes.count(ACours)) return (Diagnostic(ACours, *c) & (32 | 64 | 256)) == 0;
        // Outside the set only unplaced courses with the notation status are written. A placed
        // course that could not be split is therefore left out here too.
        return !EtatCoursPlace(c->Etat) &&
               c->StatusExportationSemravel == TypeStatusExportationSemravel::SSM_ExporterNotation;
    }

    TBaseXiOV& Base;
    TXiCours* Cours;
    TXiRelationCours* RelationsCours;
    TXiRessource* Ressources;
    TXiRelationRessources* RelationsRessources;
    TParametresTemps* Temps;
    TXiLieu* Lieux;
    TXiPays* Pays;
    // The selected weeks and the period bounds, both used by DansPeriode. They have to be set
    // before ChoisirCours, which filters on them, and stay the same until Ecrire, which filters
    // again.
    TypeDomaine Semaines;
    TDateTime Debut = 0, Fin = 0;
    int32_t PlacesParJour = 0, PlacesSemaine = 0, DureePlace = 0, MinuteDebut = 0;
    std::vector<uint32_t> OrdreExportes;  // the set of exported courses, in the order they joined
    // Same members as OrdreExportes, for the membership test of Ecrit. Additions go through
    // AjouterExporte, which keeps the two in step.
    std::unordered_set<uint32_t> Exportes;

    // The relations of every course, by ascending number: read in one walk, since the
    // index lookups of a table changed in the simulation cost far more.
    std::unordered_map<uint32_t, std::vector<uint32_t>> ParCours;
    // A snapshot: relations made or removed later are not seen until it is built again, except
    // those FaireRegroupements appends itself. It reads through LireRelation, so it follows the
    // overlay when there is one.
    void IndexerRelations() {
        ParCours.clear();
        for (uint32_t r : NumerosRelations()) ParCours[LireRelation(r)->NumeroCours].push_back(r);
    }
    // The reference points into ParCours and does not outlive the next IndexerRelations, nor may
    // it be iterated while a relation is appended to the same course. A course without relations
    // gets the shared empty list.
    const std::vector<uint32_t>& RelationsDe(uint32_t ACours) const {
        static const std::vector<uint32_t> aucune;
        const auto it = ParCours.find(ACours);
        return it == ParCours.end() ? aucune : it->second;
    }

    // The splits and group relations computed without making them; nil when the course
    // service makes them in the simulation.
    std::unique_ptr<TFractionsSemaines> Fractions;
    // Pieces split in the overlay are not in the base, so code that runs after ChoisirCours has to
    // read courses and relations through these accessors and not through the tables. Null when the
    // course does not exist.
    const TypeCours* LireCours(uint32_t ACours) const {
        return Fractions ? Fractions->Cours(ACours)
                         : Cours->GetPointeurArticle(ACours, TModeArticleAbsent::Nul);
    }
    const TypeRelationCours* LireRelation(uint32_t ARelation) const {
        return Fractions ? Fractions->Relation(ARelation)
                         : RelationsCours->GetPointeurArticleExistant(ARelation);
    }
    // With the overlay, the numbers include the pieces it made; without it, the splits done by the
    // service are in the table itself.
    std::vector<uint32_t> NumerosCours() const {
        return Fractions ? Fractions->NumerosCours() : Cours->ListeNumeros();
    }
    std::vector<uint32_t> NumerosRelations() const {
        return Fractions ? Fractions->NumerosRelations() : RelationsCours->ListeNumeros();
    }

    // Insertion tells whether the course is new, so a second call for the same course leaves the
    // order untouched.
    void AjouterExporte(uint32_t ACours) {
        if (Exportes.insert(ACours).second) OrdreExportes.push_back(ACours);
    }

    // --- preparation

    void ChoisirCours(const TContexteAppel* AAppel, bool AParService) {
        // Without the course service nothing is split, and the overlay would split all.
        const bool service = AAppel && GetServiceCours(*AAppel);
        // From here on LireCours and LireRelation answer from the overlay. AParService keeps it
        // out and lets the course service make the splits in the simulation.
        if (service && !AParService) Fractions = std::make_unique<TFractionsSemaines>(Base);
        std::vector<uint32_t> candidats;
        // The candidates are listed before the first split: the service adds courses to this same
        // table, and the pieces must not come up as candidates in their turn.
        for (uint32_t n : Cours->Numeros()) {
            const TypeCours* c = Cours->GetPointeurArticleExistant(n);
            if (EtatCoursPlace(c->Etat) && c->ParenteCours != TypeParenteCours::CoursPere &&
                c->StatusExportationSemravel != TypeStatusExportationSemravel::SSM_NonExporte &&
                DansPeriode(*c))
                candidats.push_back(n);
        }
        for (uint32_t n : candidats) {
            // One selected week or none to separate: the course is exported as it is, without
            // needing a service.
            if ((Cours->GetPointeurArticleExistant(n)->DomaineCours * Semaines).NombreSemaines() < 2) {
                AjouterExporte(n);
                continue;
            }
            // The weeks after the first go to a new course, split in turn; a refusal leaves
            // none of the pieces in the set.
            if (!AAppel || !service) continue;
            // Peels one week off at a time. For weeks 3, 4 and 5, the first turn asks for a split
            // on {4, 5}: hors keeps week 3, dans takes 4 and 5. The second splits on {5}, giving
            // week 4 and week 5, and the third finds a single week and stops. The pieces are held
            // aside until the whole chain has succeeded.
            std::vector<uint32_t> morceaux;
            uint32_t courant = n;
            bool echec = false;
            for (;;) {
                const TypeCours* c = LireCours(courant);
                if (!c) {
                    echec = true;
                    break;
                }
                TypeDomaine reste = c->DomaineCours * Semaines;
                // The way out on success: what remains has a single selected week. The domain
                // shrinks by one week a turn, so the loop ends.
                if (reste.NombreSemaines() < 2) break;
                reste.EnleverSemaine(reste.PremiereSemaine());
                uint32_t dans = 0, hors = 0;
                const bool fait =
                    Fractions ? Fractions->Fractionner(courant, reste, reste.NombreSemaines(), dans, hors)
                              : FractionnerCoursParService(*AAppel, courant, reste, reste.NombreSemaines(),
                                                           dans, hors);
                // A split counts only when both halves have a number; otherwise the chain would go
                // on from a course that does not exist.
                if (!fait || dans == 0 || hors == 0) {
                    echec = true;
                    break;
                }
                morceaux.push_back(hors);
                courant = dans;
            }
            if (echec) continue;
            // The loop stores the half left behind at each turn, so the last piece, on which it
            // stopped, is still to be added.
            morceaux.push_back(courant);
            for (uint32_t m : morceaux) AjouterExporte(m);
        }
    }

    // The components of each group, as sorted sets.
    std::map<uint32_t, std::vector<uint32_t>> CompositionsGroupes() const {
        std::map<uint32_t, std::vector<uint32_t>> r;
        std::vector<uint32_t> groupes;
        Ressources->ListerRessourcesDeGenre(G::Groupe, groupes);
        // Gives each group an entry even when it has no member. The lookup below then also serves
        // as the test that the first resource of a relation is a group.
        for (uint32_t g : groupes) r[g];
        for (uint32_t n : RelationsRessources->Numeros()) {
            const TypeRelationRessources* rel = RelationsRessources->GetPointeurArticleExistant(n);
            // A group is listed among its own members: not a component.
            auto it = r.find(rel->NumeroRessource1);
            if (it != r.end() && rel->NumeroRessource2 != rel->NumeroRessource1)
                it->second.push_back(rel->NumeroRessource2);
        }
        // Sorted and without duplicates, two equal compositions become equal vectors, which lets
        // FaireRegroupements use them as map keys.
        for (auto& [g, membres] : r) {
            std::sort(membres.begin(), membres.end());
            membres.erase(std::unique(membres.begin(), membres.end()), membres.end());
        }
        return r;
    }

    // Compares without regard to case, so "_gr_00001" makes "_GR_00001" a taken name.
    bool NomGroupeExiste(const QString& ANom) const {
        std::vector<uint32_t> groupes;
        Ressources->ListerRessourcesDeGenre(G::Groupe, groupes);
        return std::any_of(groupes.begin(), groupes.end(), [&](uint32_t g) {
            return Ressources->GetPointeurArticleExistant(g)->Nom.compare(ANom, Qt::CaseInsensitive) == 0;
        });
    }

    // Gives one group to exported courses attended by a class part or by several classes: the
    // audience is made into a key, a group with that composition is looked up or made, and the
    // course is linked to it. Courses with the same audience share the group. Only groups made
    // here are added to AGroupes, not those that existed already.
    void FaireRegroupements(const TContexteAppel* AAppel, TListeGroupesEtCompositions& AGroupes) {
        if (!AAppel) return;
        // Shared by the whole run, so a number used or refused for one course is not tried again
        // for the next.
        int compteur = 1;
        // Read once: the groups made below are added to it as they come.
        std::map<uint32_t, std::vector<uint32_t>> compositions = CompositionsGroupes();
        // The lowest group of each composition: a lookup per course instead of a walk of all.
        std::map<std::vector<uint32_t>, uint32_t> parComposition;
        // The map is walked by ascending group number and emplace keeps the first value of a key,
        // which is what makes the lowest group win.
        for (const auto& [g, membres] : compositions) parComposition.emplace(membres, g);
        for (uint32_t n : OrdreExportes) {
            const TypeCours* c = LireCours(n);
            if (!c) continue;
            // A copy, so the list walked here is independent of ParCours, to which a relation may
            // be added at the end of the turn.
            const std::vector<uint32_t> relations = RelationsDe(n);
            std::vector<uint32_t> composition;
            int classes = 0, parties = 0;
            bool dejaGroupe = false;
            for (uint32_t r : relations) {
                const TypeRelationCours* rel = LireRelation(r);
                if (rel->Genre == G::Classe) ++classes;
                if (rel->Genre == G::TD || rel->Genre == G::Option) ++parties;
                if (rel->Genre == G::Classe || rel->Genre == G::TD || rel->Genre == G::Option)
                    composition.push_back(rel->NumeroRessource);
            }
            // A single class needs no group, being a resource by itself; one part, or two classes,
            // does. A course without any class or part is passed over as well.
            if (parties == 0 && classes < 2) continue;
            // Put in the same form as the sets of CompositionsGroupes, sorted and unique, without
            // which the lookup would miss groups that have the same members.
            std::vector<uint32_t> cle = composition;
            std::sort(cle.begin(), cle.end());
            cle.erase(std::unique(cle.begin(), cle.end()), cle.end());
            // The group service keeps a part out of a group that holds its class (the same
            // students): a group made earlier for this composition holds it without them.
            std::vector<uint32_t> reduite;
            auto* requetes = Base.ObjetRequis<TRequetesRessources>();
            // Drops the parts whose class is in the key too. If part 25 has class 10 as its
            // reference, the key {10, 25} gives {10}, while {25, 30} stays whole when neither
            // reference is present. The binary search relies on cle being sorted.
            for (uint32_t r : cle) {
                const uint32_t reference = requetes->RessourceDeReference(r);
                if (reference == r || !std::binary_search(cle.begin(), cle.end(), reference))
                    reduite.push_back(r);
            }
            uint32_t groupe = 0;
            // Either form may match a group; when both do, the lower number is taken so that the
            // choice does not depend on the order of the two lookups.
            for (const std::vector<uint32_t>* k : {&cle, &reduite})
                if (const auto it = parComposition.find(*k); it != parComposition.end())
                    groupe = groupe ? std::min(groupe, it->second) : it->second;
            if (!groupe) {
                // No group matches, so one is made. A refusal leaves this course without a group
                // and the others go on.
                groupe = CreerGroupe(*AAppel, cle, compteur);
                if (!groupe) continue;
                for (uint32_t r : cle) AjouterComposanteParService(*AAppel, Base, r, groupe);
                compositions[groupe] = cle;
                // Recorded under the full key, even if the service kept some parts out, so the
                // next course with the same audience finds this group.
                parComposition.emplace(cle, groupe);
                // The name is read back from the record made, and the composition is kept beside
                // it: the number means nothing once the simulation is undone, and
                // ConserverRegroupements works from these two.
                AGroupes.push_back({Ressources->GetPointeurArticleExistant(groupe)->Nom, cle});
            }
            // The course may already be linked to the group found; a second relation would repeat
            // it in RELATIONCOURS.
            for (uint32_t r : relations) dejaGroupe |= LireRelation(r)->NumeroRessource == groupe;
            if (dejaGroupe) continue;
            uint32_t cree = 0;
            // The relation covers the course's own weeks. It goes to the overlay when the splits
            // live there, since the service knows nothing of those pieces; otherwise the service
            // makes it in the simulation.
            if (Fractions)
                cree = Fractions->CreerRelationCours(n, groupe, LireCours(n)->DomaineCours,
                                                     Ressources->GetPointeurArticleExistant(groupe)->Genre);
            else if (!CreerRelationCoursParService(*AAppel, n, groupe, LireCours(n)->DomaineCours, cree))
                cree = 0;
            // Keeps the index in step for this course, without walking the relations again for
            // each one.
            if (cree) ParCours[n].push_back(cree);
        }
    }

    // A new group: under the resource's name for a single one, then "_GR_%.5d". A refusal
    // that is not a name already taken stops the tries, and so does their bound.
    uint32_t CreerGroupe(const TContexteAppel& AAppel, const std::vector<uint32_t>& AComposition,
                         int& ACompteur) {
        // A composition of one resource borrows that resource's name, unless a group has it
        // already. When the name is taken or the service refuses it, the numbered names below are
        // used.
        if (AComposition.size() == 1) {
            const QString nom = Ressources->GetPointeurArticleExistant(AComposition[0])->Nom;
            const bool pris = NomGroupeExiste(nom);
            if (!pris)
                if (uint32_t g = CreerGroupeParService(AAppel, Base, nom, nom, 0)) return g;
        }
        for (int essai = 0; essai < cEssaisNomGroupeMax; ++essai) {
            // The counter is padded to five digits: 7 gives "_GR_00007". A larger number is not
            // cut, 123456 giving "_GR_123456".
            const QString nom = u"_GR_"_qs + QString::number(ACompteur++).rightJustified(5, u'0');
            if (NomGroupeExiste(nom)) continue;
            // The name was free, so a 0 here comes from something another name would not cure: it
            // is returned as it is.
            return CreerGroupeParService(AAppel, Base, nom, nom, 0);
        }
        return 0;
    }

    // --- the tables

    void Ecrire(ICollectionFluxImportExport& ACollection);
};

// ---------------------------------------------------------------------------

namespace {

// Calls AFonction with the number and the record of each article of the table. A null table gives
// no call, so the table being written simply has no row.
template <class X, class F>
void Parcourir(X* ATable, F&& AFonction) {
    if (!ATable) return;
    for (uint32_t n : ATable->Numeros()) AFonction(n, *ATable->GetPointeurArticleExistant(n));
}

}  // namespace

// Writes the tables in the order of NomsFichiersSemravel, in blocks of the same shape: declare the
// columns, write the rows, hand over the flow. A table without rows is handed over too, so the set
// is complete. The blocks are mostly independent, but RELATIONCOURS needs the courses noted by
// COURS, and GROUPE and ELEVE share one list of groups. It has to run inside the simulation, whose
// groups it reads.
void TExportTablesSemravel::TEtat::Ecrire(ICollectionFluxImportExport& ACollection) {
    const std::vector<QString>& noms = NomsFichiersSemravel();
    auto* etablissements = Base.ObjetRequis<TXiEtablissement>();
    auto* genresEtab = Base.ObjetRequis<TXiGenreEtablissement>();
    auto* matieres = Base.ObjetRequis<TXiMatiere>();
    auto* civilites = Base.ObjetRequis<TXiCivilite>();
    auto* statuts = Base.ObjetRequis<TXiStatutProfesseur>();
    auto* partitions = Base.ObjetRequis<TXiPartition>();
    auto* relationsPartition = Base.ObjetRequis<TXiRelationRessourcePartition>();
    auto* eleves = Base.ObjetRequis<TXiEleve>();
    auto* responsables = Base.ObjetRequis<TXiResponsable>();
    auto* liensParente = Base.ObjetRequis<TXiLienParente>();
    auto* situations = Base.ObjetRequis<TXiSituation>();
    auto* professions = Base.ObjetRequis<TXiProfession>();
    auto* elevesResponsables = Base.ObjetRequis<TXiRelationEleveResponsable>();
    auto* ressourcesEleves = Base.ObjetRequis<TXiRelationRessourceEleve>();
    auto* libelles = Base.ObjetRequis<TParametresLibelleHeure>();
    auto* pension = Base.ObjetRequis<TParametresDemiPension>();
    // The headcount is taken over the full domain, not over the weeks of the run.
    const auto effectif = [](uint32_t r) {
        return double(TCacheEffectifCalcule::EffectifRessourceSelonGestionEffectif(r, cDomainePlein));
    };
    // The resources come genre after genre in the order asked: for {TD, Option}, the TDs first,
    // then the options.
    const auto ressourcesDeGenre = [&](std::initializer_list<G> AGenres) {
        std::vector<uint32_t> r;
        for (G g : AGenres) {
            std::vector<uint32_t> l;
            Ressources->ListerRessourcesDeGenre(g, l);
            r.insert(r.end(), l.begin(), l.end());
        }
        return r;
    };
    // Declares the address columns at the point where it is called, so its place among the other
    // declarations matters. The postal code column has a different name from one table to another,
    // and a null AVille leaves out the town's name.
    const auto champsAdresse = [](TTableSemravel& T, const char* ACodePostal, const char* AVille) {
        TChampsAdresse a;
        for (int i = 0; i < 4; ++i) a.Lignes[i] = T.C(u"ADRESSE"_qs + QString::number(i + 1), 60);
        a.CodePostal = T.C(QString::fromLatin1(ACodePostal), 5);
        a.IVille = T.N(u"IVILLE"_qs, 10);
        if (AVille) a.Ville = T.C(QString::fromLatin1(AVille), 30);
        a.IPays = T.N(u"IPAYS"_qs, 10);
        return a;
    };
    // The town goes out twice where the table allows it: its ident in IVILLE, its name in VILLE.
    // The name is set only for a town that exists, while a missing one is written as ident 0.
    const auto ecrireAdresse = [&](const TChampsAdresse& a, const TypeAdresse& AAdresse) {
        const QString lignes[4] = {AAdresse.Adresse1, AAdresse.Adresse2, AAdresse.Adresse3,
                                   AAdresse.Adresse4};
        for (int i = 0; i < 4; ++i) Texte(a.Lignes[i], lignes[i]);
        Texte(a.CodePostal, AAdresse.CodePostal);
        Nombre(a.IVille, Id(Lieux, AAdresse.Ville));
        if (a.Ville && AAdresse.Ville && Lieux->ArticleExiste(AAdresse.Ville))
            Texte(a.Ville, Lieux->GetPointeurArticleExistant(AAdresse.Ville)->Libelle);
        Nombre(a.IPays, Id(Pays, AAdresse.NumeroPays));
    };

    {  // ETAB
        TTableSemravel t(noms[0]);
        auto nom = t.C(u"NOM"_qs, 255), adr = t.C(u"ADR"_qs, 255), adr2 = t.C(u"ADR2"_qs, 255);
        auto genre = t.N(u"GENRE"_qs, 10);
        auto num = t.C(u"NUM"_qs, 8), cp = t.C(u"CP"_qs, 5), ville = t.C(u"VILLE"_qs, 30);
        auto sec = t.C(u"SEC"_qs, 20), fax = t.C(u"FAX"_qs, 20), heberg = t.C(u"NOHEBERG"_qs, 12);
        Parcourir(etablissements, [&](uint32_t, const TypeEtablissement& e) {
            t.Nouveau();
            Texte(nom, e.Nom);
            // The single address text is dealt out over two columns: 60 characters give 40 in ADR
            // and 20 in ADR2, and up to 40 leave ADR2 empty. Characters past the 80th are not
            // written.
            Texte(adr, e.Adresse.left(40));
            Texte(adr2, e.Adresse.mid(40, 40));
            Nombre(genre, Id(genresEtab, e.NumeroGenreEtablissement));
            Texte(num, e.NumeroRNE);
            Texte(cp, e.CP);
            Texte(ville, e.Ville);
            Texte(sec, e.TelSecretariat);
            Texte(fax, e.Fax);
            Texte(heberg, e.NumeroHebergement);
            t.Ecrire();
        });
        t.Terminer(ACollection);
    }
    {  // MATIERE
        TTableSemravel t(noms[1]);
        auto ident = t.N(u"IDENT"_qs, 10);
        auto code = t.C(u"CODE"_qs, 16), libelle = t.C(u"LIBELLE"_qs, 30), liblong = t.C(u"LIBLONG"_qs, 80);
        auto mh = t.N(u"MH"_qs, 10), mhhebdo = t.N(u"MHHEBDO"_qs, 10), couleur = t.N(u"COULEUR"_qs, 10);
        Parcourir(matieres, [&](uint32_t, const TypeMatiere& m) {
            t.Nouveau();
            Nombre(ident, m.Ident);
            Texte(code, m.CodeMatiere);
            Texte(libelle, m.Libelle);
            Texte(liblong, m.NomComplet);
            // The limits are held in places and written in minutes, as are the other MH columns; a
            // limit below 1 is written as 0.
            Nombre(mh, MinutesDuree(m.MaxHeuresJour));
            Nombre(mhhebdo, MinutesDuree(m.MaxHeuresHebdo));
            Nombre(couleur, double(m.CouleurMatiere));
            t.Ecrire();
        });
        t.Terminer(ACollection);
    }
    {  // CIVILITE
        TTableSemravel t(noms[2]);
        auto ident = t.N(u"IDENT"_qs, 10);
        auto nom = t.C(u"NOM"_qs, 25);
        Parcourir(civilites, [&](uint32_t, const TypeCivilite& c) {
            t.Nouveau();
            Nombre(ident, c.Ident);
            Texte(nom, c.Nom);
            t.Ecrire();
        });
        t.Terminer(ACollection);
    }
    {  // PROFESSEUR
        TTableSemravel t(noms[3]);
        auto ident = t.N(u"IDENT"_qs, 10), civilite = t.N(u"CIVILITE"_qs, 10);
        auto nom = t.C(u"NOM"_qs, 30), prenom = t.C(u"PRENOM"_qs, 30);
        auto quotite = t.N(u"QUOTITE"_qs, 6), mh = t.N(u"MH"_qs, 10);
        auto statut = t.C(u"STATUT"_qs, 12), infos = t.C(u"INFOSPROF"_qs, 10);
        auto nboccur = t.N(u"NBOCCUR"_qs, 5);
        auto email = t.C(u"EMAIL"_qs, 255);
        auto datenais = t.D(u"DATENAIS"_qs);
        auto sms = t.N(u"ACCEPTESMS"_qs, 1);
        auto jf = t.C(u"JEUNEFILLE"_qs, 30);
        TChampsAdresse adresse = champsAdresse(t, "CODEPOSTAL", "VILLE");
        auto tel1 = t.C(u"NUMEROTEL1"_qs, 20), tel2 = t.C(u"NUMEROTEL2"_qs, 20),
             indic = t.C(u"INDICATIF"_qs, 10);
        for (uint32_t n : ressourcesDeGenre({G::Professeur})) {
            const TypeRessource& r = *Ressources->GetPointeurArticleExistant(n);
            t.Nouveau();
            Nombre(ident, r.Ident);
            Nombre(civilite, Id(civilites, r.NumeroCivilite));
            Texte(nom, r.Nom);
            Texte(prenom, r.Prenom);
            Nombre(quotite, r.QuotiteService);
            Nombre(mh, MinutesDuree(r.MaxHeuresJour));
            // The statut is written by its name, so the record must be there to be read; without
            // one the column is left unset.
            if (r.NumeroStatut && statuts->ArticleExiste(r.NumeroStatut))
                Texte(statut, statuts->GetPointeurArticleExistant(r.NumeroStatut)->Nom);
            Texte(infos, r.InfosProfesseur);
            Nombre(nboccur, 1);
            Texte(email, r.Email);
            datenais->SetDate(r.InfoNaissance.Date);
            Nombre(sms, r.AvecReceptionSMS);
            Texte(jf, r.NomJF);
            ecrireAdresse(adresse, r.Adresse);
            Texte(tel1, r.Telephone.Fixe);
            // NUMEROTEL2 and INDICATIF belong together: both come from the mobile number, while
            // NUMEROTEL1 is the fixed line.
            Texte(tel2, r.Telephone.Portable.Numero);
            Texte(indic, r.Telephone.Portable.Indicatif);
            t.Ecrire();
        }
        t.Terminer(ACollection);
    }
    // Listed once and after the groupings, so the groups made in the simulation are in it. ELEVE
    // uses the same list, which gives its columns the order of the rows of GROUPE.
    const std::vector<uint32_t> groupes = ressourcesDeGenre({G::Groupe});
    {  // GROUPE
        TTableSemravel t(noms[4]);
        auto ident = t.N(u"IDENT"_qs, 10);
        auto nom = t.C(u"NOM"_qs, 30);
        auto eff = t.N(u"EFFECTIF"_qs, 4);
        for (uint32_t n : groupes) {
            const TypeRessource& r = *Ressources->GetPointeurArticleExistant(n);
            t.Nouveau();
            Nombre(ident, r.Ident);
            Texte(nom, r.Nom);
            Nombre(eff, effectif(n));
            t.Ecrire();
        }
        t.Terminer(ACollection);
    }
    {  // CLASSE
        TTableSemravel t(noms[5]);
        auto ident = t.N(u"IDENT"_qs, 10);
        auto nom = t.C(u"NOM"_qs, 30);
        auto eff = t.N(u"EFFECTIF"_qs, 3), niveau = t.N(u"NIVEAUCP"_qs, 2);
        auto pp1 = t.N(u"PPRINCIP1"_qs, 10), pp2 = t.N(u"PPRINCIP2"_qs, 10), mh = t.N(u"MH"_qs, 10);
        for (uint32_t n : ressourcesDeGenre({G::Classe})) {
            const TypeRessource& r = *Ressources->GetPointeurArticleExistant(n);
            t.Nouveau();
            Nombre(ident, r.Ident);
            Texte(nom, r.Nom);
            Nombre(eff, effectif(n));
            // These three columns are fixed at 0: the table has them but nothing in the class
            // record feeds them.
            Nombre(niveau, 0);
            Nombre(pp1, 0);
            Nombre(pp2, 0);
            Nombre(mh, MinutesDuree(r.MaxHeuresJour));
            t.Ecrire();
        }
        t.Terminer(ACollection);
    }
    {  // PARTITION
        TTableSemravel t(noms[6]);
        auto ident = t.N(u"IDENT"_qs, 10);
        auto nom = t.C(u"NOM"_qs, 30);
        auto classe = t.N(u"CLASSE"_qs, 10);
        Parcourir(partitions, [&](uint32_t, const TypePartition& p) {
            t.Nouveau();
            Nombre(ident, p.Ident);
            Texte(nom, p.Nom);
            Nombre(classe, Id(Ressources, p.NumeroClasse));
            t.Ecrire();
        });
        t.Terminer(ACollection);
    }
    {  // PARTIE
        TTableSemravel t(noms[7]);
        auto ident = t.N(u"IDENT"_qs, 10);
        auto nom = t.C(u"NOM"_qs, 30);
        auto eff = t.N(u"EFFECTIF"_qs, 3), partition = t.N(u"PARTITION"_qs, 10);
        // TDs and options fill one table, which is why both carry the same genre word in the
        // relation tables.
        for (uint32_t n : ressourcesDeGenre({G::TD, G::Option})) {
            const TypeRessource& r = *Ressources->GetPointeurArticleExistant(n);
            t.Nouveau();
            Nombre(ident, r.Ident);
            Texte(nom, r.Nom);
            Nombre(eff, effectif(n));
            // A part that belongs to no partition gets 0, through the same translation as a
            // missing record.
            Nombre(partition, Id(partitions, relationsPartition->GetPartitionDeRessource(n)));
            t.Ecrire();
        }
        t.Terminer(ACollection);
    }
    {  // SALLE
        TTableSemravel t(noms[8]);
        auto ident = t.N(u"IDENT"_qs, 10);
        auto nom = t.C(u"NOM"_qs, 30);
        auto capacite = t.N(u"CAPACITE"_qs, 3), nboccur = t.N(u"NBOCCUR"_qs, 5);
        for (uint32_t n : ressourcesDeGenre({G::Salle})) {
            const TypeRessource& r = *Ressources->GetPointeurArticleExistant(n);
            t.Nouveau();
            Nombre(ident, r.Ident);
            Texte(nom, r.Nom);
            // The capacity of a room is the headcount typed in for it, not a computed one as for
            // groups and classes; NBOCCUR is the number of rooms the record stands for.
            Nombre(capacite, r.EffectifSaisi);
            Nombre(nboccur, r.NombreSalles);
            t.Ecrire();
        }
        t.Terminer(ACollection);
    }
    {  // RELATIONRESSOURCE
        TTableSemravel t(noms[9]);
        auto ident = t.N(u"IDENT"_qs, 10), r1 = t.N(u"RESSOURCE1"_qs, 10);
        auto g1 = t.C(u"GENRE1"_qs, 15);
        auto r2 = t.N(u"RESSOURCE2"_qs, 10);
        auto g2 = t.C(u"GENRE2"_qs, 15);
        auto partition = t.N(u"PARTITION"_qs, 10);
        Parcourir(RelationsRessources, [&](uint32_t, const TypeRelationRessources& r) {
            t.Nouveau();
            Nombre(ident, r.Ident);
            Nombre(r1, Id(Ressources, r.NumeroRessource1));
            Texte(g1, TexteGenre(r.GenreRessource1));
            Nombre(r2, Id(Ressources, r.NumeroRessource2));
            Texte(g2, TexteGenre(r.GenreRessource2));
            // The partition is looked up for the second resource of the link only, the one that is
            // the component when the first is a group.
            Nombre(partition,
                   Id(partitions, relationsPartition->GetPartitionDeRessource(r.NumeroRessource2)));
            t.Ecrire();
        });
        t.Terminer(ACollection);
    }
    // Numbers of the courses that received a row. RELATIONCOURS filters on it, so that no relation
    // points to a course absent from the COURS table; that block must therefore stay after this
    // one.
    std::unordered_set<uint32_t> ecrits;
    {  // COURS
        TTableSemravel t(noms[10]);
        auto ident = t.N(u"IDENT"_qs, 10);
        auto statut = t.C(u"STATUT"_qs, 20), etat = t.C(u"ETAT"_qs, 10);
        auto placemn = t.N(u"PLACEMN"_qs, 10), dureemn = t.N(u"DUREEMN"_qs, 10);
        auto place = t.N(u"PLACE"_qs, 10), duree = t.N(u"DUREE"_qs, 10);
        auto periode = t.C(u"PERIODE"_qs, 15);
        auto matiere = t.N(u"MATIERE"_qs, 10), discipline = t.N(u"DISCIPLINE"_qs, 10);
        auto mode = t.C(u"MODEREPART"_qs, 15), parente = t.C(u"PARENTE"_qs, 15);
        auto coens = t.N(u"COENS"_qs, 1), pere = t.N(u"COURSPERE"_qs, 10), ponderat = t.N(u"PONDERAT"_qs, 10);
        auto traitaf = t.N(u"TRAITAF"_qs, 1);
        // Indexed by week number, 1 to 52, which gives the columns D_1 to D_52; entry 0 stays null
        // and must not be written to.
        Ref<IChampExportNum> semaines[53];
        for (int s = 1; s <= 52; ++s) semaines[s] = t.N(u"D_"_qs + QString::number(s), 1);
        (void)discipline;
        (void)ponderat;
        for (uint32_t n : NumerosCours()) {
            if (!Ecrit(n)) continue;
            ecrits.insert(n);
            const TypeCours& c = *LireCours(n);
            size_t profs = 0;
            // Adds 1 for each teacher relation. Two or more set COENS to 1 below.
            for (uint32_t r : RelationsDe(n)) profs += LireRelation(r)->Genre == G::Professeur;
            t.Nouveau();
            Nombre(ident, c.Ident);
            Texte(statut, u"Enseignement"_qs);
            Texte(etat, TexteEtat(c.Etat));
            // The same position in two units: PLACEMN in minutes since Monday 00:00, with -1 for a
            // place outside the week, and PLACE as the raw number. DUREEMN and DUREE go together
            // the same way.
            Nombre(placemn, MinutesPlace(c.Place));
            Nombre(dureemn, MinutesDuree(c.Duree));
            Nombre(place, c.Place);
            Nombre(duree, c.Duree);
            Texte(periode, u"SemaineAB"_qs);
            Nombre(matiere, Id(matieres, c.NumeroMatiere));
            Texte(mode, {});
            Texte(parente, {});
            Nombre(coens, profs > 1 ? 1 : 0);
            // COURSPERE receives the course's own ident, so the two columns are equal in every
            // row.
            Nombre(pere, c.Ident);
            // The numeric value of the enumeration goes out as it is: renumbering its members
            // would change the meaning of the file.
            Nombre(traitaf, double(int(c.StatusExportationSemravel)));
            // The flags show the course's own weeks without reducing them to those of the run, and
            // they are read from DomaineCours for an unplaced course as well.
            for (uint32_t s = 1; s <= 52; ++s) Nombre(semaines[s], c.DomaineCours.Contient(s) ? 1 : 0);
            t.Ecrire();
        }
        t.Terminer(ACollection);
    }
    {  // RELATIONCOURS
        TTableSemravel t(noms[11]);
        auto ident = t.N(u"IDENT"_qs, 10), ressource = t.N(u"RESSOURCE"_qs, 10);
        auto genre = t.C(u"GENRE"_qs, 15);
        auto cours = t.N(u"COURS"_qs, 10);
        auto nomGroupe = t.C(u"NOMGROUPE"_qs, 16);
        auto matiere = t.N(u"MATIERE"_qs, 10);
        // Declared for the structure alone: the fields returned by these three calls are not kept,
        // so the rows set no value in them.
        t.N(u"ALTERNANCE"_qs, 10);
        t.N(u"PONDERAT"_qs, 10);
        t.N(u"OBLIGAT"_qs, 1);
        for (uint32_t n : NumerosRelations()) {
            const TypeRelationCours& r = *LireRelation(n);
            if (!ecrits.count(r.NumeroCours)) continue;
            const TypeCours& c = *LireCours(r.NumeroCours);
            // A relation that shares no week with its course is left out. This matters after a
            // split: a piece held in week 3 does not show a teacher who comes only in week 5. The
            // choice of domain is the same as in DansPeriode, real weeks when placed and possible
            // weeks otherwise.
            if (r.DomaineRelation.EstDisjoint(EtatCoursPlace(c.Etat) ? c.DomaineCours : c.DomainePotentiel))
                continue;
            t.Nouveau();
            Nombre(ident, r.Ident);
            Nombre(ressource, Id(Ressources, r.NumeroRessource));
            Texte(genre, TexteGenre(r.Genre));
            Nombre(cours, c.Ident);
            Texte(nomGroupe, {});
            Nombre(matiere, Id(matieres, c.NumeroMatiere));
            t.Ecrire();
        }
        t.Terminer(ACollection);
    }
    {  // JOURFERIE
        TTableSemravel t(noms[12]);
        auto ident = t.N(u"IDENT"_qs, 10);
        auto debut = t.D(u"DEBUT"_qs), fin = t.D(u"FIN"_qs);
        Parcourir(Base.ObjetRequis<TXiJourFerie>(), [&](uint32_t, const TypeJourFerie& j) {
            t.Nouveau();
            Nombre(ident, j.Ident);
            debut->SetDate(j.DateDebut);
            fin->SetDate(j.DateFin);
            t.Ecrire();
        });
        t.Terminer(ACollection);
    }
    {  // CONSTANTE
        TTableSemravel t(noms[13]);
        auto premdate = t.D(u"PREMDATE"_qs), derdate = t.D(u"DERDATE"_qs);
        // Indexed by planning day, 1 for Monday to 7 for Sunday; the first name is empty so that
        // the two arrays share that index.
        Ref<IChampExportNum> jours[8];
        const char* nomsJours[] = {"",      "LUNDI",    "MARDI",  "MERCREDI",
                                   "JEUDI", "VENDREDI", "SAMEDI", "DIMANCHE"};
        for (int j = 1; j <= 7; ++j) jours[j] = t.N(QString::fromLatin1(nomsJours[j]), 1);
        auto debpension = t.N(u"DEBPENSION"_qs, 2), finpension = t.N(u"FINPENSION"_qs, 2);
        auto ppj = t.N(u"PLACEPARJ"_qs, 6), pph = t.N(u"PLACEPARH"_qs, 6);
        auto debmn = t.N(u"DEBMNPENSI"_qs, 5), finmn = t.N(u"FINMNPENSI"_qs, 5);
        auto verprod = t.C(u"VERPROD"_qs, 255);
        Ref<IChampExportNum> version[4] = {t.N(u"VERVERS"_qs, 4), t.N(u"VERSOUS"_qs, 4),
                                           t.N(u"VERREAL"_qs, 4), t.N(u"VERSSRE"_qs, 4)};
        auto impdate = t.D(u"IMPDATE"_qs);
        t.Nouveau();
        premdate->SetDate(Temps->PremiereDate());
        // Dates count in days: the first one plus 363 is the 364th day, the end of 52 full weeks.
        // It is derived from the first date and not read from the planning's last date.
        derdate->SetDate(Temps->PremiereDate() + 363);
        const TypeEnsembleJoursOV ouvres = Temps->JoursOuvres()->Valeur();
        for (int j = 1; j <= 7; ++j) Nombre(jours[j], TJourOV::Contient(ouvres, j) ? 1 : 0);
        Nombre(debpension, pension->Debut());
        Nombre(finpension, pension->Fin());
        Nombre(ppj, PlacesParJour);
        Nombre(pph, Temps->PlacesParHeure());
        // The half-board bounds go out twice: as places in DEBPENSION and FINPENSION, and here as
        // minutes of the week through the grid.
        Nombre(debmn, MinutesPlace(pension->Debut()));
        Nombre(finmn, MinutesPlace(pension->Fin()));
        if (const Ref<IInformationApplication> info = InformationApplication()) {
            const TypeVersion v = info->Version();
            Texte(verprod, info->NomProduit());
            // Four version numbers are written whatever the application gives: those it lacks are
            // 0, and only the low 8 bits of each are kept.
            for (int i = 0; i < 4; ++i) Nombre(version[i], i < v.Numeros.size() ? uint8_t(v.Numeros[i]) : 0);
        }
        // The start of the exported period after DefinirPeriode has adjusted it, not the day of
        // the run.
        impdate->SetDate(Debut);
        t.Ecrire();
        t.Terminer(ACollection);
    }
    {  // LIBELLEHEURE
        TTableSemravel t(noms[14]);
        auto strdeb = t.C(u"STRHEURDEB"_qs, 6);
        t.D(u"HEUREDEB"_qs);
        auto ecrandeb = t.N(u"ECRANDEB"_qs, 1), imprdeb = t.N(u"IMPRDEB"_qs, 1);
        auto strfin = t.C(u"STRHEURFIN"_qs, 6);
        t.D(u"HEUREFIN"_qs);
        auto ecranfin = t.N(u"ECRANFIN"_qs, 1), imprfin = t.N(u"IMPRFIN"_qs, 1);
        auto nomseq = t.C(u"NOMSEQ"_qs, 6);
        auto ecranseq = t.N(u"ECRANSEQ"_qs, 1), imprseq = t.N(u"IMPRSEQ"_qs, 1),
             affichseq = t.N(u"AFFICHSEQ"_qs, 1);
        // One row per place of a day, the place being the same on every day. HEUREDEB and HEUREFIN
        // are declared above without being kept, so the hours go out as texts only.
        for (int32_t p = 0; p < PlacesParJour; ++p) {
            t.Nouveau();
            Texte(strdeb, libelles->GetHoraire(H_Debut, p));
            Nombre(ecrandeb, libelles->GetVisibleEcranTarquo(H_Debut, p));
            Nombre(imprdeb, libelles->GetVisibleImpressionTarquo(H_Debut, p));
            Texte(strfin, libelles->GetHoraire(H_Fin, p));
            Nombre(ecranfin, libelles->GetVisibleEcranTarquo(H_Fin, p));
            Nombre(imprfin, libelles->GetVisibleImpressionTarquo(H_Fin, p));
            // The first HeuresParJour rows are numbered from 1 and the others get a single space:
            // with 10 hours a day, rows 0 to 9 read "1" to "10" and row 10 is blank.
            Texte(nomseq, p < Temps->HeuresParJour() ? QString::number(p + 1) : u" "_qs);
            Nombre(ecranseq, 0);
            Nombre(imprseq, 0);
            Nombre(affichseq, 0);
            t.Ecrire();
        }
        t.Terminer(ACollection);
    }
    const auto nomPays = [&](uint32_t APays) {
        return APays && Pays->ArticleExiste(APays) ? Pays->GetPointeurArticleExistant(APays)->Nom : QString();
    };
    {  // LIEU
        TTableSemravel t(noms[15]);
        auto ndep = t.N(u"NDEP"_qs, 10);
        auto pays = t.C(u"PAYS"_qs, 30), libelle = t.C(u"LIBELLE"_qs, 30);
        Parcourir(Lieux, [&](uint32_t, const TypeLieu& l) {
            t.Nouveau();
            Nombre(ndep, 0);
            Texte(pays, nomPays(l.NumeroPays));
            Texte(libelle, l.Libelle);
            t.Ecrire();
        });
        t.Terminer(ACollection);
    }
    {  // VILLE
        TTableSemravel t(noms[16]);
        auto ident = t.N(u"IDENT"_qs, 10);
        auto libelle = t.C(u"LIBELLE"_qs, 30);
        // The same records as LIEU. This table gives the ident that the IVILLE columns refer to;
        // LIEU has no ident and names the country instead.
        Parcourir(Lieux, [&](uint32_t, const TypeLieu& l) {
            t.Nouveau();
            Nombre(ident, l.Ident);
            Texte(libelle, l.Libelle);
            t.Ecrire();
        });
        t.Terminer(ACollection);
    }
    {  // PAYS
        TTableSemravel t(noms[17]);
        auto ident = t.N(u"IDENT"_qs, 10);
        auto code = t.C(u"CODE"_qs, 3), nom = t.C(u"NOM"_qs, 30), nat = t.C(u"NAT"_qs, 30);
        Parcourir(Pays, [&](uint32_t, const TypePays& p) {
            t.Nouveau();
            Nombre(ident, p.Ident);
            Texte(code, p.Code);
            Texte(nom, p.Nom);
            Texte(nat, p.Nationalite);
            t.Ecrire();
        });
        t.Terminer(ACollection);
    }
    {  // ELEVE
        // The student's class (the last existing one among its links) and groups.
        std::map<uint32_t, uint32_t> classeEleve;
        Parcourir(ressourcesEleves, [&](uint32_t, const TypeRelationRessourceEleve& r) {
            if (r.GenreRessource == G::Classe && Ressources->ArticleExiste(r.NumeroRessource))
                classeEleve[r.NumeroEleve] = r.NumeroRessource;
        });
        auto* requetesClasses = Base.ObjetRequis<TRequetesClasses>();
        TTableSemravel t(noms[18]);
        auto ident = t.N(u"IDENT"_qs, 10);
        auto nom = t.C(u"NOM"_qs, 30), prenom = t.C(u"PRENOM"_qs, 25), nna = t.C(u"NNA"_qs, 16);
        auto daten = t.D(u"DATEN"_qs);
        auto lieun = t.C(u"LIEUN"_qs, 30), nat = t.C(u"NAT"_qs, 30);
        auto sexe = t.N(u"SEXE"_qs, 1), red = t.N(u"RED"_qs, 1);
        auto mail = t.C(u"MAIL"_qs, 60);
        auto iclasse = t.N(u"ICLASSE"_qs, 10);
        // Each student's groups, in the order of the groups' walk.
        std::map<uint32_t, std::vector<uint32_t>> groupesEleve;
        size_t plusGrand = 0;
        // Without groups there is nothing to gather, and the table has no IG column.
        if (!groupes.empty())
            Parcourir(eleves, [&](uint32_t n, const TypeEleve&) {
                // Union of the groups that hold the student's class, TDs or options. A group
                // reached by two ways counts once.
                TypeEnsembleCardinal siens;
                for (uint32_t r : ressourcesEleves->ClassesTDEtOptionsDEleve(n))
                    siens.Add(requetesClasses->GroupesDeRessource(r));
                if (siens.Count() == 0) return;
                auto& liste = groupesEleve[n];
                // Walking the common list, and not the set, gives the idents of different students
                // in the same order.
                for (uint32_t g : groupes)
                    if (siens.Contains(g)) liste.push_back(Id(Ressources, g));
                plusGrand = std::max(plusGrand, liste.size());
            });
        // One IG field per group; past what a dBASE header can describe, as many as the
        // student with the most groups needs, the others being blank in every row.
        const size_t nombreIG =
            groupes.size() <= cChampsIGMax ? groupes.size() : std::max<size_t>(plusGrand, 1);
        std::vector<Ref<IChampExportNum>> ig;
        // The columns are IG1, IG2 and so on. With 300 groups there are 300 of them; with 1500,
        // past the limit of 1000, and 12 groups for the student who has the most, there are 12.
        for (size_t k = 0; k < nombreIG; ++k) ig.push_back(t.N(u"IG"_qs + QString::number(k + 1), 10));
        TChampsAdresse adresse = champsAdresse(t, "CODEPOST", "VILLE");
        auto tel = t.C(u"TELEPHON"_qs, 20);
        auto sms = t.N(u"SMSEnvoye"_qs, 1), red0 = t.N(u"RED_0"_qs, 1);
        Parcourir(eleves, [&](uint32_t n, const TypeEleve& e) {
            t.Nouveau();
            Nombre(ident, e.Ident);
            Texte(nom, e.Nom);
            Texte(prenom, e.Prenom);
            Texte(nna, e.NumeroNational);
            daten->SetDate(e.InfoNaissance.Date);
            Texte(lieun, Lieux->LibelleLieu(e.InfoNaissance.NumeroLieu));
            Texte(nat, nomPays(e.InfoNaissance.Nationalite));
            Nombre(sexe, e.InfoNaissance.Sexe);
            // The same flag is written again in RED_0 further down; the two columns have to stay
            // equal.
            Nombre(red, e.InfoAnnee.Redoublant);
            Texte(mail, e.Email);
            const auto c = classeEleve.find(n);
            Nombre(iclasse, c == classeEleve.end() ? 0 : Id(Ressources, c->second));
            // Filled from IG1 without gaps: IG3 is the student's third group, not the third group
            // of the planning, so a column has no fixed group from one row to another. The columns
            // left over are not set.
            if (const auto g = groupesEleve.find(n); g != groupesEleve.end())
                for (size_t k = 0; k < g->second.size() && k < ig.size(); ++k) Nombre(ig[k], g->second[k]);
            ecrireAdresse(adresse, e.Adresse);
            Texte(tel, e.Telephone.Portable.Numero);
            Nombre(sms, e.AvecReceptionSMS);
            Nombre(red0, e.InfoAnnee.Redoublant);
            t.Ecrire();
        });
        t.Terminer(ACollection);
    }
    // Shared by the lists that have just an ident and a label. It hands its table over itself, so
    // the place of the call sets the place in the collection: that is why the kinship links are
    // written after RESPONSABLE and not with the two others.
    const auto tableLibelles = [&](const QString& ANom, auto* ATable) {
        TTableSemravel t(ANom);
        auto ident = t.N(u"IDENT"_qs, 10);
        auto libl = t.C(u"LIBL"_qs, 255);
        Parcourir(ATable, [&](uint32_t, const auto& r) {
            t.Nouveau();
            Nombre(ident, r.Ident);
            Texte(libl, r.Libelle);
            t.Ecrire();
        });
        t.Terminer(ACollection);
    };
    tableLibelles(noms[19], situations);
    tableLibelles(noms[20], professions);
    {  // RESPONSABLE
        TTableSemravel t(noms[21]);
        auto ident = t.N(u"IDENT"_qs, 10), icivilit = t.N(u"ICIVILIT"_qs, 10);
        auto nom = t.C(u"NOM"_qs, 30), prenoms = t.C(u"PRENOMS"_qs, 30);
        // No column for the town's name here: the null name leaves Ville unset, and the town goes
        // out by its ident alone.
        TChampsAdresse adresse = champsAdresse(t, "CODEPOST", nullptr);
        auto email = t.C(u"EMAIL"_qs, 255);
        auto emailaut = t.N(u"EMAILAUT"_qs, 1), courrieaut = t.N(u"COURRIEAUT"_qs, 1);
        auto tel = t.C(u"TELEPHON"_qs, 20), indport = t.C(u"INDPORT"_qs, 20),
             portable = t.C(u"PORTABLE"_qs, 20);
        auto telbur = t.C(u"TELBUR"_qs, 20);
        auto sms = t.N(u"SMSEnvoye"_qs, 1), situation = t.N(u"SITUATION"_qs, 10);
        auto profession = t.N(u"PROFESSION"_qs, 10);
        Parcourir(responsables, [&](uint32_t, const TypeResponsable& r) {
            t.Nouveau();
            Nombre(ident, r.Ident);
            Nombre(icivilit, Id(civilites, r.NumeroCivilite));
            Texte(nom, r.Nom);
            Texte(prenoms, r.Prenoms);
            ecrireAdresse(adresse, r.Adresse);
            Texte(email, r.EMail);
            // One setting of the person answers for both e-mail and letters.
            Nombre(emailaut, r.DestinataireEnvoiInfo);
            Nombre(courrieaut, r.DestinataireEnvoiInfo);
            Texte(tel, r.TelephoneFixe);
            Texte(indport, r.TelephonePortable.Indicatif);
            Texte(portable, r.TelephonePortable.Numero);
            Texte(telbur, r.TelephoneBureau);
            Nombre(sms, r.SMSAutorise);
            Nombre(situation, Id(situations, r.NumeroSituation));
            Nombre(profession, Id(professions, r.NumeroProfession));
            t.Ecrire();
        });
        t.Terminer(ACollection);
    }
    tableLibelles(noms[22], liensParente);
    {  // RESPONSABLESELEVE
        TTableSemravel t(noms[23]);
        auto ident = t.N(u"IDENT"_qs, 10), iresp1 = t.N(u"IRESP1"_qs, 10), ilien1 = t.N(u"ILIEN1"_qs, 10);
        auto iresp2 = t.N(u"IRESP2"_qs, 10), ilien2 = t.N(u"ILIEN2"_qs, 10), ieleve = t.N(u"IELEVE"_qs, 10);
        // The links in their sorted order, each student's run of them one row.
        std::map<uint32_t, std::vector<uint32_t>> parEleve;
        std::vector<uint32_t> ordre;
        Parcourir(elevesResponsables, [&](uint32_t n, const TypeRelationEleveResponsable& r) {
            // The map groups the links by student, while ordre remembers the order in which
            // students first appear. Walking the map instead would sort the rows by student
            // number.
            auto& liste = parEleve[r.NumeroEleve];
            if (liste.empty()) ordre.push_back(r.NumeroEleve);
            liste.push_back(n);
        });
        for (uint32_t e : ordre) {
            uint32_t resp[2] = {0, 0}, lien[2] = {0, 0};
            const std::vector<uint32_t>& liens = parEleve[e];
            for (uint32_t l : liens) {
                const TypeRelationEleveResponsable& r = *elevesResponsables->GetPointeurArticleExistant(l);
                // Two places per student: level 1 goes to the first and any other level to the
                // second. When two links fall in the same place the later one stays, so levels 1,
                // 2 and 3 read in that order leave the third in IRESP2.
                const int k = r.Niveau == 1 ? 0 : 1;
                resp[k] = Id(responsables, r.NumeroResponsable);
                lien[k] = Id(liensParente, r.NumeroLienParente);
            }
            t.Nouveau();
            // The row stands for several links and takes the ident of the first. The list cannot
            // be empty: a student enters ordre only when a link is stored.
            Nombre(ident, Id(elevesResponsables, liens.front()));
            Nombre(iresp1, resp[0]);
            Nombre(ilien1, lien[0]);
            Nombre(iresp2, resp[1]);
            Nombre(ilien2, lien[1]);
            Nombre(ieleve, Id(eleves, e));
            t.Ecrire();
        }
        t.Terminer(ACollection);
    }
    {  // RESSOURCEELEVE
        TTableSemravel t(noms[24]);
        auto ident = t.N(u"IDENT"_qs, 10), ressource = t.N(u"RESSOURCE"_qs, 10);
        auto genre = t.C(u"GENRE"_qs, 15);
        auto eleve = t.N(u"ELEVE"_qs, 10);
        auto entree = t.D(u"DATEENTREE"_qs), sortie = t.D(u"DATESORTIE"_qs);
        Parcourir(ressourcesEleves, [&](uint32_t, const TypeRelationRessourceEleve& r) {
            t.Nouveau();
            Nombre(ident, r.Ident);
            Nombre(ressource, Id(Ressources, r.NumeroRessource));
            Texte(genre, TexteGenre(r.GenreRessource));
            Nombre(eleve, Id(eleves, r.NumeroEleve));
            entree->SetDate(r.DateEntree);
            sortie->SetDate(r.DateSortie);
            t.Ecrire();
        });
        t.Terminer(ACollection);
    }
}

// ---------------------------------------------------------------------------

TExportTablesSemravel::TExportTablesSemravel(TBaseXiOV& ABase) : FBase(ABase) {}
TExportTablesSemravel::~TExportTablesSemravel() = default;

// Brings the asked dates into the planning, in whole days. For a planning of days 100 to 400, a
// start of 50 or 450 becomes 100, and an end of 450, or one before the start, becomes 400. The end
// is compared with the start already corrected, so this order of the two tests matters.
void TExportTablesSemravel::DefinirPeriode(TDateTime ADebut, TDateTime AFin) {
    const auto* temps = FBase.ObjetRequis<TParametresTemps>();
    const TDateTime premiere = std::round(temps->PremiereDate());
    const TDateTime derniere = std::round(temps->DerniereDate());
    FDebut = std::round(ADebut);
    FFin = std::round(AFin);
    if (FDebut > derniere || FDebut < premiere) FDebut = premiere;
    if (FFin > derniere || FFin < FDebut) FFin = derniere;
}

// One whole run, from the choice of the courses to the finished flows. The end date comes before
// the start date in the parameters, the reverse of DefinirPeriode, and the compiler would not
// notice a swap. AGroupes is added to, not emptied. The result is null when a table could not be
// described, and the base is back in its state in every case.
Ref<ICollectionFluxImportExport> TExportTablesSemravel::Executer(TypeDomaine ASemaines,
                                                                 TListeGroupesEtCompositions& AGroupes,
                                                                 TDateTime AFin, TDateTime ADebut,
                                                                 bool ASuspendreCompactage,
                                                                 IProgression& AAttente) {
    // The losses describe the last run only, even when it fails before Relever.
    FPertes.clear();
    // The run walks every table; the cursors a person left go back where they were.
    SauverCourantsBaseCourante();
    // Declared before the simulation, so it runs after it: locals are destroyed in reverse order,
    // and the cursors are put back once the records made by the run are gone.
    const auto courants = qScopeGuard([] { RestaurerCourantsBaseCourante(); });
    DefinirPeriode(ADebut, AFin);
    TEtat etat(FBase);
    // The product with the full domain drops any week the planning's domain does not know.
    etat.Semaines = ASemaines * cDomainePlein;
    etat.Debut = FDebut;
    etat.Fin = FFin;
    // The splits and groupings live in a simulation, undone on every way out.
    Ref<ITransactionBase> simulation;
    // Without a transaction service the reference stays null, and the guard below then has nothing
    // to undo.
    if (IBaseTransXi* trans = FBase.BaseTrans()) trans->DebuterTransaction(true, simulation);
    // Cancels in its destructor, so a normal return, a null result and an exception take the same
    // way. It holds a reference to the variable, which must be declared before it.
    struct TFinSimulation {
        Ref<ITransactionBase>& T;
        ~TFinSimulation() {
            if (T) T->Annuler();
        }
    } fin{simulation};
    std::optional<TSuspensionCompactageCours> suspension;
    // Built after the simulation guard and therefore released before the simulation is cancelled.
    if (ASuspendreCompactage) suspension.emplace(FBase);
    // Without a current call there is no service to split or group: only courses with fewer than
    // two selected weeks join the exported set, and no group is made.
    const TContexteAppel* appel = AppelCourant();
    // The splits bring new courses with relations of their own, so the index can be built only
    // after them; the grouping then reads its audiences from it.
    etat.ChoisirCours(appel, FFractionnerParService);
    etat.IndexerRelations();
    etat.FaireRegroupements(appel, AGroupes);
    // The groupings' services may have changed more than the relations they made.
    etat.IndexerRelations();
    // The start label of the first place of a day sets the origin of the minute columns: "8h00"
    // gives 480. It has to be known before the tables are written.
    etat.MinuteDebut =
        MinuteDeLibelleHeure(FBase.ObjetRequis<TParametresLibelleHeure>()->GetHoraire(H_Debut, 0));
    AAttente.ChangerTexte(LoadResString(ExportSemravel_RS_ExportEnCours));
    Ref<ICollectionFluxImportExport> collection(Creer<TCollectionFluxImportExport>());
    try {
        etat.Ecrire(*collection);
    } catch (const EDBError&) {
        // A table that cannot be described gives up the whole set, as the consumer wants all 25.
        return {};
    }
    // After the last table: the fields count their losses as the rows are written, so the figures
    // are final only now.
    Relever(*collection);
    return collection;
}

// Collects what the columns could not hold, as entries of FPertes and as warnings in the journal.
// A column can give two warnings, one for cut texts and one for characters outside the code page,
// but a single entry. Without a journal the entries are still made.
void TExportTablesSemravel::Relever(ICollectionFluxImportExport& ACollection) {
    const Ref<IJournauxEvenements> journaux = GetJournauxEvenements();
    const auto journaliser = [&](const QString& ADetail) {
        if (journaux)
            journaux->AjouterEvenement(u"Export"_qs, LoadResString(PrioriteWarning),
                                       LoadResString(ExportSemravel_RS_Titre), ADetail, 1);
    };
    auto e = ACollection.GetEnumerator();
    while (e->MoveNext()) {
        const Ref<IFluxImportExport> flux = e->Current();
        const auto* fichier = dynamic_cast<const TFichierDBase*>(flux.get());
        // Only the dBASE files keep these counts; any other flow is passed over.
        if (!fichier) continue;
        for (int i = 0; i < fichier->NbChamps(); ++i) {
            const TInfoChampDBase& c = *fichier->Champ(i);
            if (c.TextesCoupes == 0 && c.TextesHorsCodePage == 0) continue;
            FPertes.push_back({fichier->Nom(), c.Nom, c.Largeur(), c.TextesCoupes, c.TextesHorsCodePage});
            if (c.TextesCoupes)
                journaliser(Format(LoadResString(ExportSemravel_RS_TextesCoupes),
                                   {fichier->Nom(), c.Nom, int(c.TextesCoupes), int(c.Largeur())}));
            if (c.TextesHorsCodePage)
                journaliser(Format(LoadResString(ExportSemravel_RS_HorsCodePage),
                                   {fichier->Nom(), c.Nom, int(c.TextesHorsCodePage)}));
        }
    }
}

// Tells the person in every case, but writes to the journal only when there is a reason to record.
void TExportTablesSemravel::SignalerEchec(const QString& ARaison) {
    if (!ARaison.isEmpty())
        if (const Ref<IJournauxEvenements> journaux = GetJournauxEvenements())
            journaux->AjouterEvenement(u"Export"_qs, LoadResString(PrioriteErreur),
                                       LoadResString(ExportSemravel_RS_Titre), ARaison, 1);
    VueModele().Informer(LoadResString(ExportSemravel_RS_Titre),
                         LoadResString(ExportSemravel_RS_ErreurGeneration), true);
}

// Writes the set to a folder. The returned value is not the success, which is in AReussi, but
// whether the groups made on the way are to be kept. They are already undone with the simulation
// by then; ConserverRegroupements can make them again from AGroupes.
bool TExportTablesSemravel::ExporterVersDossier(const QString& ADossier, TypeDomaine ASemaines,
                                                int AModeGroupes, TListeGroupesEtCompositions& AGroupes,
                                                TDateTime AFin, TDateTime ADebut, bool& AReussi) {
    AReussi = false;
    QString raison;
    VueModele().Patienter(LoadResString(ExportSemravel_RS_Preparation), [&](IProgression& AAttente) {
        try {
            const Ref<ICollectionFluxImportExport> collection =
                Executer(ASemaines, AGroupes, AFin, ADebut, true, AAttente);
            // No set was made: AReussi is still false and raison empty, so SignalerEchec shows its
            // message without a journal entry.
            if (!collection) return;
            AReussi = true;
            platform::SystemeFichiers& fs = platform::SystemeFichiers::Courant();
            auto e = collection->GetEnumerator();
            // Stops at the first file that fails; the files written before it stay in the folder.
            while (AReussi && e->MoveNext()) {
                const Ref<IFluxImportExport> flux = e->Current();
                const QString fichier = TPath::Make(ADossier, flux->GetNom());
                int erreur = 0;
                // The file in place is kept as one backup under the same name, ETAB.dbf becoming
                // ETAB.bak, and the previous backup gives way to it. A failed deletion is not
                // judged here: the renaming that follows decides.
                if (TFile::Exists(fichier)) {
                    const QString bak =
                        TPath::Make(ADossier, TPath::NomSansDerniereExtension(fichier) + u".bak"_qs);
                    if (TFile::Exists(bak)) fs.Supprimer(bak, erreur);
                    // Ends the run before the write, so a file that could not be set aside is not
                    // replaced.
                    if (!fs.Renommer(fichier, bak, erreur)) {
                        AReussi = false;
                        raison = fichier + u" : "_qs + platform::TexteErreurSysteme(erreur);
                        break;
                    }
                }
                const QByteArray& octets = flux->GetFlux()->data();
                AReussi = fs.EcrireEnRemplacant(fichier, octets.constData(), octets.size(),
                                                cModeFichiersExport, erreur);
                if (!AReussi) raison = fichier + u" : "_qs + platform::TexteErreurSysteme(erreur);
            }
        } catch (const std::bad_alloc&) {
            // Lack of memory is not turned into a failed export. This handler has to come before
            // the one for std::exception, from which bad_alloc derives and which would otherwise
            // take it.
            throw;
        } catch (const Exception& e) {
            // A run that could not build or write its set ends as a failed writing: the
            // simulation is undone already, and the person is told below.
            AReussi = false;
            raison = e.Message();
        } catch (const std::exception& e) {
            // The same for a failure from outside our hierarchy.
            AReussi = false;
            raison = QString::fromLocal8Bit(e.what());
        }
    });
    // Mode 1 gives the groups up without a question, mode 0 asks when there are some, and any
    // other mode keeps them. With mode 0 and no group made, the answer is to keep, which then
    // changes nothing.
    bool conserver = AModeGroupes != 1;
    if (AModeGroupes == 0 && !AGroupes.empty()) {
        // The two choices as one question: "Oui" keeps, "Non" deletes; a box closed without
        // an answer, and a run nobody watches, keep them as the first choice stands.
        const QString question = LoadResString(ExportSemravel_RS_RegroupementsCrees) + u"\r\n\r\n"_qs +
                                 LoadResString(ExportSemravel_RS_Souhaitez) + u"\r\nOui :"_qs +
                                 LoadResString(ExportSemravel_RS_Conserver) + u"\r\nNon :"_qs +
                                 LoadResString(ExportSemravel_RS_Supprimer);
        conserver = VueModele().Demander(LoadResString(ExportSemravel_RS_Titre), question, true,
                                         TypeReponseVue::Oui) != TypeReponseVue::Non;
    }
    if (!AReussi) SignalerEchec(raison);
    return conserver;
}

// The same run for a caller that takes the flows: the full domain, from ADebut to the planning's
// last date, with the compacting left active. Exceptions other than the one Executer handles go
// through to the caller, unlike in ExporterVersDossier.
Ref<ICollectionFluxImportExport> TExportTablesSemravel::ExporterVersFlux(
    TListeGroupesEtCompositions& AGroupes, TDateTime ADebut) {
    const auto* temps = FBase.ObjetRequis<TParametresTemps>();
    Ref<ICollectionFluxImportExport> collection;
    VueModele().Patienter(LoadResString(ExportSemravel_RS_Preparation), [&](IProgression& AAttente) {
        collection = Executer(cDomainePlein, AGroupes, temps->DerniereDate(), ADebut, false, AAttente);
    });
    // A null set comes without a reason, so the person is informed and nothing is added to the
    // journal.
    if (!collection) SignalerEchec({});
    return collection;
}

// Makes the groups of a finished run again, this time to stay, so it must be called once that
// run's simulation is over. The names are those given during the run. The components are classes
// and class parts, which the run does not create, so their numbers are still good.
void TExportTablesSemravel::ConserverRegroupements(TBaseXiOV& ABase,
                                                   const TListeGroupesEtCompositions& AGroupes) {
    const TContexteAppel* appel = AppelCourant();
    if (!appel) return;
    for (const TGroupeEtComposition& g : AGroupes) {
        const uint32_t groupe = CreerGroupeParService(*appel, ABase, g.FNomGroupe, g.FNomGroupe, 0);
        // A group that is refused is left out with its components, and the next ones are still
        // made.
        if (!groupe) continue;
        for (uint32_t r : g.FTableComposants) AjouterComposanteParService(*appel, ABase, r, groupe);
    }
}

}  // namespace orv
