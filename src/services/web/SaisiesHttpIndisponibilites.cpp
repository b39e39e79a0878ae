/*
 * Turns unavailabilities posted from the web into calls on the resource service, for two kinds of
 * entry. The week-by-week form splits each day into three parts, rebuilds their present state from
 * the stored records, and sends the service only the parts whose posted weeks differ from it. The
 * grid form receives sets of numbered cells to add or remove, settles which resource and which
 * weeks may be touched, then cuts the cells into runs within one day and sends them one by one.
 * Both narrow weeks through DomaineSaisissable, and both go on with the remaining changes when the
 * service raises on one.
 */
#include "services/web/SaisiesHttpIndisponibilites.h"

#include <algorithm>

#include "foundation/runtime/MethodesCalendrier.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/PublicationSurInternet.h"
#include "services/web/SaisiesHttpOutils.h"

namespace orv {

namespace {

using TypeEtatIndispos = THttpSaisieIndisponibilite::TypeEtatIndisponibilites;

// A run of places of one day, both ends included.
struct TypeRunJour {
    // Places are counted from 0 within the day here, not from the start of the week as in the
    // stored records.
    int32_t Debut;
    int32_t Fin;
};

// Each element of APere named ANom, in document order.
template <class F>
void PourChaqueEnfant(TNoeudXml APere, const QString& ANom, F&& AVoir) {
    // The node doubles as the cursor: a null one ends the walk. The callback receives it by value,
    // so it cannot shift the cursor.
    TNoeudXml n = nullptr;
    for (TXmlUtilitaire::GetFirst(n, APere, ANom); n; TXmlUtilitaire::GetNext(n, APere, ANom)) AVoir(n);
}

}  // namespace

// Turns grid cells, numbered from 1 across the whole week, into runs that never cross midnight.
// With 10 places a day, cells 9, 10 and 11 give day 0 places 8 to 9, then day 1 place 0, although
// the three numbers follow each other.
TypePlagesDispo DecouperEnPlages(const TypeEnsembleCardinal& ACellules, int32_t APlacesParJour) {
    TypePlagesDispo plages;
    // Without places there is no grid, and the division below would be by zero.
    if (APlacesParJour <= 0) return plages;
    // The cells come sorted, hence by day then place: a run goes on while the next cell is
    // the next place of the same day.
    const int64_t derniere = int64_t(7) * APlacesParJour;
    for (int32_t i = 0; i < ACellules.Count(); ++i) {
        const uint32_t cellule = ACellules.GetVal(i);
        // Numbering starts at 1, so 0 names no cell; subtracting 1 from it would wrap to a huge
        // unsigned value.
        if (cellule == 0) continue;
        // The cells are sorted, so the first one past the seventh day ends the loop. The bound is
        // held in 64 bits, which keeps the comparison with an unsigned cell exact.
        if (cellule > derniere) break;
        const int32_t jour = int32_t((cellule - 1) / uint32_t(APlacesParJour));
        const int32_t place = int32_t((cellule - 1) % uint32_t(APlacesParJour));
        // Only the last run can grow. The day is compared as well as the place, so that a run
        // stays within a single day.
        if (!plages.empty() && plages.back().Jour == jour && plages.back().PlaceJourFin + 1 == place)
            plages.back().PlaceJourFin = place;
        else
            plages.push_back({jour, place, place});
    }
    return plages;
}

// ---- the week-by-week form

bool THttpSaisieIndisponibilite::PauseDejeunerActive() const {
    const TParametresDemiPension* dp = FBaseXi->Objet<TParametresDemiPension>();
    // The break counts only when the lunch settings exist, are switched on and cover teachers; a
    // true answer therefore also tells PlacesPartie that the settings pointer is not null.
    return dp && dp->Activation() && dp->GenresRessources().Contient(TypeGenreRessourceEx::ProfesseurEx);
}

// Gives the first and last place, both included, of part 0 (before the break), 1 (the break) or 2
// (after it), and returns false when the part is empty. With 10 places and a break from 4 to 6,
// the parts are 0 to 3, 4 to 5 and 6 to 9. With no break and a separation at 5, they are 0 to 4,
// none, and 5 to 9. The outputs mean nothing after a false.
bool THttpSaisieIndisponibilite::PlacesPartie(int APartie, int32_t ASeparation, int32_t& APremiere,
                                              int32_t& ADerniere) const {
    const int32_t places = FBaseXi->ObjetRequis<TParametresTemps>()->PlacesParJour();
    const TParametresDemiPension* dp = FBaseXi->Objet<TParametresDemiPension>();
    const bool pause = PauseDejeunerActive();
    switch (APartie) {
        case 0:
            APremiere = 0;
            ADerniere = (pause ? dp->Debut() : ASeparation) - 1;
            break;
        case 1:
            // Without a lunch break the part has no places: it is left alone rather than
            // taken for the first morning place.
            if (!pause) return false;
            APremiere = dp->Debut();
            ADerniere = dp->Fin() - 1;
            break;
        default:
            // The end of the break is exclusive, so it is also the first place of the last part.
            // The separation serves only when there is no break.
            APremiere = pause ? dp->Fin() : ASeparation;
            ADerniere = places - 1;
            break;
    }
    // A break starting at place 0, or ending with the day, leaves its neighbour without places;
    // callers must skip such a part.
    return APremiere <= ADerniere;
}

// Rebuilds, for each open day and part, the weeks in which the part is wholly unavailable and
// those in which it is only partly so. Records are first cut by day, then joined per week, and
// last compared with the bounds from PlacesPartie. A week enters at most one of the two domains of
// a part.
THttpSaisieIndisponibilite::TypeEtatIndisponibilites THttpSaisieIndisponibilite::EtatActuel(
    uint32_t ARessource) const {
    TypeEtatIndisponibilites etat;
    const TParametresTemps* temps = FBaseXi->ObjetRequis<TParametresTemps>();
    const int32_t places = temps->PlacesParJour();
    if (places <= 0) return etat;
    TXiDisponibiliteRessource* dispos = FBaseXi->ObjetRequis<TXiDisponibiliteRessource>();
    std::vector<uint32_t> numeros;
    dispos->ListerDisponibilitesDuGenre(ARessource, TypeGenreDisponibilite::GRDisponibilite, numeros);
    // Per week and grid day, the runs the records make unavailable, within the day.
    std::vector<std::array<std::vector<TypeRunJour>, 7>> runs(53);
    for (const uint32_t n : numeros) {
        const TypeDisponibiliteRessource& d = *dispos->GetPointeurArticleExistant(n);
        // A record spans places of the whole week and may cover several days. With 10 places a
        // day, a record from 8 to 12 becomes 8 to 9 on day 0 and 0 to 2 on day 1.
        for (int32_t p = std::max(d.PlaceDebut, 0); p <= d.PlaceFin;) {
            const int32_t jour = p / places;
            if (jour >= 7) break;
            const int32_t finJour = std::min(d.PlaceFin, (jour + 1) * places - 1);
            for (uint32_t s = 1; s <= 52; ++s)
                if (d.DomaineDisponibilite.Contient(s))
                    runs[s][size_t(jour)].push_back({p - jour * places, finJour - jour * places});
            // Resumes at the first place of the next day, so each pass handles one day and the
            // loop ends.
            p = finJour + 1;
        }
    }
    const TParametresDemiPension* dp = FBaseXi->Objet<TParametresDemiPension>();
    const int32_t midi = dp ? dp->PlaceDeMidi() : places / 2;
    const TJoursOuvres* ouvres = temps->JoursOuvres();
    for (uint32_t s = 1; s <= 52; ++s)
        for (int jourOV = cLundi; jourOV <= cDimanche; ++jourOV) {
            if (!ouvres || !ouvres->EstUnJourOuvre(jourOV)) continue;
            // Runs are filed by grid day, the result by calendar day: the conversion must be made
            // here, as the grid need not show every day.
            const int32_t g = ouvres->IJourOVEnIJourDansLaGrille(jourOV, cLundi);
            if (g < 0 || g >= 7) continue;
            std::vector<TypeRunJour> jour = runs[s][size_t(g)];
            if (jour.empty()) continue;
            // Runs that touch are one.
            std::sort(jour.begin(), jour.end(), [](auto a, auto b) { return a.Debut < b.Debut; });
            // Joining matters for the verdict: records 0 to 2 and 3 to 4 together fill a part from
            // 0 to 4, whereas each taken alone would make it only partial.
            std::vector<TypeRunJour> joints;
            for (const TypeRunJour r : jour)
                if (!joints.empty() && r.Debut <= joints.back().Fin + 1)
                    joints.back().Fin = std::max(joints.back().Fin, r.Fin);
                else
                    joints.push_back(r);
            for (int partie = 0; partie < 3; ++partie) {
                int32_t premiere = 0, derniere = 0;
                if (!PlacesPartie(partie, midi, premiere, derniere)) continue;
                bool complet = false, partiel = false;
                for (const TypeRunJour r : joints) {
                    if (r.Debut <= premiere && r.Fin >= derniere)
                        complet = true;
                    else if (r.Debut <= derniere && r.Fin >= premiere)
                        partiel = true;
                }
                // The joined runs are disjoint, so once one covers the part no other can reach
                // into it.
                if (complet)
                    etat.Complet[size_t(jourOV - 1)][size_t(partie)].AjouterSemaine(s);
                else if (partiel)
                    etat.Partiel[size_t(jourOV - 1)][size_t(partie)].AjouterSemaine(s);
            }
        }
    return etat;
}

// Compares each posted day part with the state read beforehand. Newly full weeks are added as
// unavailable, then the weeks posted as neither full nor partial are cleared. Partial weeks are
// left as stored, since the form does not say which places they hold.
Ref<IResultat> THttpSaisieIndisponibilite::Traiter(TParametresHttpSaisie& AParametres) {
    // The form edits the resource whose number is the signer's: only a teacher's number is
    // one. Any other signer, who could only name a resource by accident, is refused.
    if (AParametres.GenreEspace != TypeHttpEspace::HttpEspace_Enseignants ||
        AParametres.GenreUtilisateur != TypeHttpRessourceInternet::RessourceInternetEnseignants)
        LeverResultatSaisieHttp<TErreurSaisieHttp>(QStringLiteral("Espace non autorisé"));
    const uint32_t ressource = AParametres.NumeroUtilisateur;
    const TParametresTemps* temps = FBaseXi->ObjetRequis<TParametresTemps>();
    const TJoursOuvres* ouvres = temps->JoursOuvres();
    const TParametresDemiPension* dp = FBaseXi->Objet<TParametresDemiPension>();
    const int32_t separation = dp ? dp->PlaceDemiJournee() : temps->PlacesParJour() / 2;

    // Read once, before any change, so every part is compared with the state that preceded the
    // entry.
    const TypeEtatIndisponibilites actuel = EtatActuel(ressource);
    const TypeDomaine editables = DomaineSaisissable(*FBaseXi, cDomainePlein);
    std::array<std::array<TypeDomaine, 3>, 7> copies;
    // Each part starts with all the weeks open to entry; what the form marks as full or partial is
    // taken out before clearing.
    for (auto& jour : copies) jour.fill(editables);
    const auto service = ServiceSaisieHttp<IServiceRessource>(*FBaseXi, Appel());
    // What the service answers or raises is not reported: the page shows the new state.
    const auto appliquer = [&](bool AAjouter, TypeDomaine ADomaine, int32_t g, int32_t APremiere,
                               int32_t ADerniere) {
        TypeResultatModificationDisponibilite r{};
        try {
            if (AAjouter)
                service->AjouterUneDisponibilite(ressource, TypeGenreDisponibilite::GRDisponibilite, ADomaine,
                                                 g, g, APremiere, ADerniere, r);
            else
                service->EnleverUneDisponibilite(ressource, TypeGenreDisponibilite::GRDisponibilite, ADomaine,
                                                 g, g, APremiere, ADerniere, r);
        } catch (const Exception&) {
            // A refused change leaves that part as it was; the rest of the form still
            // applies, as the web page expects.
        }
    };

    PourChaqueEnfant(AParametres.NoeudParametres, QStringLiteral("Jour"), [&](TNoeudXml jourNoeud) {
        uint32_t jourOV = 0;
        // This number is a calendar day; the grid day the service expects is worked out below.
        TXmlUtilitaireProduit::GetGenre(jourOV, jourNoeud, QString());
        // A day outside the week, or one the grid does not show, has no place to change.
        if (jourOV < uint32_t(cLundi) || jourOV > uint32_t(cDimanche) || !ouvres ||
            !ouvres->EstUnJourOuvre(int(jourOV)))
            return;
        const int32_t g = ouvres->IJourOVEnIJourDansLaGrille(int(jourOV), cLundi);
        PourChaqueEnfant(jourNoeud, QStringLiteral("PartieJour"), [&](TNoeudXml partieNoeud) {
            uint32_t partie = 0;
            TXmlUtilitaireProduit::GetGenre(partie, partieNoeud, QString());
            int32_t premiere = 0, derniere = 0;
            // The upper bound must be tested first, because PlacesPartie treats any number other
            // than 0 and 1 as the last part.
            if (partie > 2 || !PlacesPartie(int(partie), separation, premiere, derniere)) return;
            TypeDomaine complet, partiel;
            TXmlUtilitaireProduit::GetDomaine(complet, partieNoeud, QStringLiteral("Indisponibilite"));
            TXmlUtilitaireProduit::GetDomaine(partiel, partieNoeud,
                                              QStringLiteral("PartiellementIndisponibilite"));
            const size_t j = jourOV - 1;
            const bool completChange = complet != actuel.Complet[j][partie];
            if (completChange) appliquer(true, complet, g, premiere, derniere);
            // Clearing follows either change, while adding follows only a change of the full
            // weeks: a week turned from partial to free needs no addition.
            if (completChange || partiel != actuel.Partiel[j][partie]) {
                TypeDomaine& copie = copies[j][partie];
                // With weeks 1 to 10 open, 3 full and 5 partial, clearing covers 1, 2, 4 and 6 to
                // 10. The reference keeps the reduced domain, so weeks taken out stay out if the
                // same part comes again in the document.
                copie = copie - complet - partiel;
                appliquer(false, copie, g, premiere, derniere);
            }
        });
    });
    return nullptr;
}

// ---- the grid

Ref<IResultat> THttpSaisieIndisponibilitesEnGrille::Traiter(TParametresHttpSaisie& AParametres) {
    using R = TypeHttpRessourceInternet;
    TNoeudXml racine = AParametres.NoeudParametres;
    TypeDomaine semaines;
    Verifier(TXmlUtilitaireProduit::GetDomaine(semaines, racine, QStringLiteral("domaine")));

    uint32_t ressource = 0;
    switch (AParametres.GenreEspace) {
        case TypeHttpEspace::HttpEspace_Enseignants: {
            // A teacher edits only their own number; the resource searched for is not consulted in
            // this space.
            ressource = AParametres.NumeroUtilisateur;
            TXiPublicationSurInternet* publication = FBaseXi->Objet<TXiPublicationSurInternet>();
            const uint32_t espace =
                publication ? publication->IdentEspace(TypeHttpEspace::HttpEspace_Enseignants) : 0;
            // Without the teachers' settings nothing is open to them.
            semaines = semaines * (espace ? publication->GetValeurDomaine(
                                                espace, QStringLiteral("PeriodeConsultationIndispos"), 0)
                                          : cDomaineVide);
            // A non-zero space implies the settings were found, so this test also guards the
            // pointer.
            if (espace &&
                publication->GetValeurBooleen(espace, QStringLiteral("AvecDelaiMinSaisieIndispos"), 0)) {
                const TParametresTemps* temps = FBaseXi->ObjetRequis<TParametresTemps>();
                const int64_t t = TMethodesCalendrier::NumeroSemaine(AParametres.DateSaisieServeurHttp,
                                                                     temps->PremiereDate(), false);
                // The current week is closed along with the delay: in week 10 with a delay of 2,
                // weeks 10 to 12 are withdrawn and 13 is the first left. The sum is made in 64
                // bits, so a very large delay cannot wrap before being capped at 52.
                int64_t u =
                    t + publication->GetValeurCardinal(espace, QStringLiteral("DelaiMinSaisieIndispos"), 0);
                if (u >= 52) u = 52;
                TypeDomaine delai;
                delai.AjouterIntervalle(int(std::clamp<int64_t>(t, 0, 63)), int(u));
                semaines = semaines - delai;
            }
            break;
        }
        case TypeHttpEspace::HttpEspace_Secretariat:
            if (AParametres.GenreRecherche != R::RessourceInternetEnseignants &&
                AParametres.GenreRecherche != R::RessourceInternetDiplomes &&
                AParametres.GenreRecherche != R::RessourceInternetSalles)
                LeverResultatSaisieHttp<TErreurSaisieHttp>(
                    QStringLiteral("Genre recherche incorrecte pour saisie des indispos"));
            // The secretariat names the resource itself; the kind tested above decides whether it
            // is admitted, and the service then receives the number alone.
            ressource = AParametres.NumeroRecherche;
            break;
        default:
            LeverResultatSaisieHttp<TErreurSaisieHttp>(QStringLiteral("Espace non autorisé"));
    }
    semaines = DomaineSaisissable(*FBaseXi, semaines);
    // Tested after all the narrowing, so an entry with no week left stops here, before any call to
    // the service.
    if (semaines.EstVide()) LeverResultatSaisieHttp<TErreurSaisieHttp>(QStringLiteral("Domaine vide"));

    // All four sets are read before the first change is sent.
    TypeEnsembleCardinal dispoAjout, voeuAjout, dispoSupp, voeuSupp;
    Verifier(TXmlUtilitaireProduit::GetEnsembleCardinal(dispoAjout, racine, QStringLiteral("DispoAjout")));
    Verifier(TXmlUtilitaireProduit::GetEnsembleCardinal(voeuAjout, racine, QStringLiteral("VoeuAjout")));
    Verifier(TXmlUtilitaireProduit::GetEnsembleCardinal(dispoSupp, racine, QStringLiteral("DispoSupp")));
    Verifier(TXmlUtilitaireProduit::GetEnsembleCardinal(voeuSupp, racine, QStringLiteral("VoeuSupp")));

    const int32_t places = FBaseXi->ObjetRequis<TParametresTemps>()->PlacesParJour();
    const Ref<IResultatOperationSaisieHttp> resultat = CreerResultatOperationSaisieHttp();
    const auto service = ServiceSaisieHttp<IServiceRessource>(*FBaseXi, Appel());
    // One pass over a set of cells: which cells, whether to add or remove, for which kind, and the
    // message if a run fails. It points to the sets above, which must outlive it.
    struct Etape {
        const TypeEnsembleCardinal* Cellules;
        bool Ajouter;
        TypeGenreDisponibilite Genre;
        const char16_t* Echec;
    };
    using G = TypeGenreDisponibilite;
    // Removals come first, so a cell present in both the removed and the added set of one kind
    // ends up added; the reverse order would erase it.
    const Etape etapes[] = {
        {&dispoSupp, false, G::GRDisponibilite, u"suppression indispos incorrect"},
        {&voeuSupp, false, G::GRVoeu, u"suppression voeux incorrect"},
        {&voeuAjout, true, G::GRVoeu, u"ajout voeux incorrect"},
        {&dispoAjout, true, G::GRDisponibilite, u"ajout indispo incorrect"},
    };
    // Each run is guarded separately, so a refused one does not stop those after it. A run holds a
    // single day, hence the same day given as first and last.
    for (const Etape& e : etapes)
        for (const TypePlageDispo& p : DecouperEnPlages(*e.Cellules, places))
            GarderSaisieHttp(*resultat, [&] {
                TypeResultatModificationDisponibilite r{};
                try {
                    // A result other than RMI_OK that comes back without raising is the
                    // service's partial success and is not reported.
                    if (e.Ajouter)
                        service->AjouterUneDisponibilite(ressource, e.Genre, semaines, p.Jour, p.Jour,
                                                         p.PlaceJourDebut, p.PlaceJourFin, r);
                    else
                        service->EnleverUneDisponibilite(ressource, e.Genre, semaines, p.Jour, p.Jour,
                                                         p.PlaceJourDebut, p.PlaceJourFin, r);
                } catch (const Exception&) {
                    // The run is dropped, reported by the cancellation; the next one follows.
                    LeverResultatSaisieHttp<TAnnulationSaisieHttp>(QString::fromUtf16(e.Echec));
                }
            });
    // The answer is drawn from the result object that was handed to the guard for every run.
    return ResultatFinalSaisieHttp(*resultat);
}

}  // namespace orv
