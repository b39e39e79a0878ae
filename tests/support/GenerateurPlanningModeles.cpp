// The generator's step after the complement: online-service accounts, the classification
// of elements in sub-families, the contributions ticked for the curricula of the classes,
// course templates with their rubrics and reservations, and room-booking requests with
// their recipients, rooms, sub-families and, once answered, their course histories.
// Drawn last, from the generator's own sequence, so that the rows drawn before keep their
// values for a given seed.
#include "model/planning/Cours.h"
#include "model/planning/Cursus.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/Famille.h"
#include "model/planning/MatiereCursus.h"
#include "model/planning/ModeleCours.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/RessourceCursus.h"
#include "model/users/CopieUtilisateur.h"
#include "model/users/TablesUtilisateurs.h"
#include "support/GenerateurPlanning.h"
#include "support/Planning.h"

namespace orv::test {

namespace {

// Adds the last rows to a planning whose base and number lists are already filled, writing through
// the tables of that base. Generer caches the sub-family and group numbers, then runs five steps
// in a fixed order. They share one random sequence, so adding, removing or moving a draw changes
// the values drawn after it. Rows name one another by the number AjouterArticle returns, so a row
// is added before those that refer to it. A step that lacks one of its required tables returns
// without adding anything.
class TGenerateurModelesGen {
public:
    // T and G refer into the description and B is borrowed from the result, so both arguments must
    // outlive this object. The sequence is held by reference too, so the caller's own sequence
    // advances with each draw.
    TGenerateurModelesGen(const TDescriptionPlanning& ADescription, TPlanningGenere& AResultat, Lcg& AHasard)
        : T(ADescription.Tailles),
          G(ADescription.Grille),
          R(AResultat),
          Hasard(AHasard),
          B(AResultat.Base.get()) {}

    void Generer() {
        // Both lists stay empty when their table is absent; the later steps test for that before
        // they use them. They must be filled before ModelesCours and DemandesReservation run.
        if (auto* sousFamilles = B->Objet<TXiSousFamille>()) SousFamilles = Numeros(*sousFamilles);
        if (auto* groupes = B->Objet<TXiCopieGroupeUtilisateur>()) Groupes = Numeros(*groupes);
        ComptesEnLigne();
        Classements();
        Personnalisations();
        ModelesCours();
        DemandesReservation();
    }

private:
    // Gives a value from 0 to n - 1. With n = 0 it returns 0 and consumes no draw, which also
    // avoids a modulo by zero.
    uint32_t Tirer(uint32_t n) { return n ? Hasard() % n : 0; }
    // An empty list gives 0, which the callers store or test as "no article", and consumes no
    // draw. Whether a list is empty therefore affects the values drawn afterwards.
    uint32_t Parmi(const std::vector<uint32_t>& ANumeros) {
        return ANumeros.empty() ? 0 : ANumeros[Tirer(uint32_t(ANumeros.size()))];
    }
    // Returns a copy, so a caller can index the numbers and keep them while it adds rows.
    static std::vector<uint32_t> Numeros(const TXi& ATable) {
        std::vector<uint32_t> r;
        r.reserve(size_t(ATable.NombreArticles()));
        for (uint32_t n : ATable.Numeros()) r.push_back(n);
        return r;
    }
    static TypeAdministre Administre(TypeGenreAdministre AGenre, uint32_t ANumero) {
        TypeAdministre a;
        a.Genre = AGenre;
        a.NumeroAdministre = ANumero;
        return a;
    }

    // Most accounts are in step with the service; one in five still waits for its creation
    // and has no id there yet.
    void ComptesEnLigne() {
        auto* comptes = B->Objet<TXiVilmoth>();
        if (!comptes) return;
        for (int32_t i = 0; i < T.ComptesEnLigne; ++i) {
            TypeVilmoth c;
            comptes->InitialiserArticle(&c);
            c.Email = QStringLiteral("compte%1@planning.example").arg(i + 1);
            // Accounts 5, 10, 15 and so on (i = 4, 9, 14) are the waiting ones. They draw nothing
            // from the sequence.
            const bool attente = i % 5 == 4;
            c.Etat = attente ? EVM_DemandeCreation : EVM_Normal;
            // The last group comes from the rank, so two accounts differ even if their random
            // first groups are equal: the first account ends in 000000000001, the tenth in
            // 00000000000A.
            if (!attente)
                c.Guid = QStringLiteral("{%1-0000-4000-8000-%2}")
                             .arg(Hasard(), 8, 16, QChar(u'0'))
                             .arg(i + 1, 12, 16, QChar(u'0'))
                             .toUpper();
            c.Details = attente ? QStringLiteral("Création demandée") : QString();
            comptes->AjouterArticle(c);
        }
    }

    // Each kind of element is classified in one family (kind after kind over the
    // families), which then lists that kind among its genres; the elements go to its
    // sub-families in turn. All subjects, classes, rooms, curricula and modules; one
    // teacher in two, one course in five and one student in ten.
    void Classements() {
        auto* familles = B->Objet<TXiFamille>();
        auto* sousFamilles = B->Objet<TXiSousFamille>();
        auto* classements = B->Objet<TXiRelationFamille>();
        if (!familles || !sousFamilles || !classements) return;
        const std::vector<uint32_t> numerosFamilles = Numeros(*familles);
        if (numerosFamilles.empty()) return;
        // The result has no list of modules to point to, unlike the other kinds, so they are read
        // from their table. Without that table the list stays empty and the kind is skipped below.
        std::vector<uint32_t> modules;
        if (auto* m = B->Objet<TXiModule>()) modules = Numeros(*m);
        using G = TypeGenreFamilles;
        const struct {
            G Genre;
            const std::vector<uint32_t>* Elements;
            // Stride through the list of elements: with 25 students and a stride of 10, those at
            // indexes 0, 10 and 20 are classified.
            size_t Pas;
        } genres[] = {{G::GF_Matieres, &R.Matieres, 1}, {G::GF_Professeurs, &R.Professeurs, 2},
                      {G::GF_Classes, &R.Classes, 1},   {G::GF_Eleves, &R.Eleves, 10},
                      {G::GF_Salles, &R.Salles, 1},     {G::GF_Cursus, &R.Cursus, 1},
                      {G::GF_Modules, &modules, 1},     {G::GF_Cours, &R.Cours, 5}};
        for (size_t g = 0; g < std::size(genres); ++g) {
            // Kinds wrap around when there are fewer families than kinds: with three families,
            // subjects (0), students (3) and modules (6) share the first one.
            const uint32_t famille = numerosFamilles[g % numerosFamilles.size()];
            const std::vector<uint32_t> sous = sousFamilles->SousFamillesDeFamille(famille);
            // Tested before the family is touched, so no genre is added to a family for a kind
            // that gets no classification here.
            if (sous.empty() || genres[g].Elements->empty()) continue;
            TypeFamille f;
            familles->LireArticle(famille, f);
            // f is a local copy, so the added genre reaches the table only through
            // ModifierArticle. This is done before the rows below, so the family already lists the
            // kind when they name it.
            if (!f.Genres.Contient(genres[g].Genre)) {
                f.Genres.Inclure(genres[g].Genre);
                familles->ModifierArticle(famille, f);
            }
            const auto& elements = *genres[g].Elements;
            for (size_t i = 0; i < elements.size(); i += genres[g].Pas) {
                TypeRelationFamille c;
                classements->InitialiserArticle(&c);
                c.NumeroElement = elements[i];
                c.GenreFamille = genres[g].Genre;
                c.NumeroFamille = famille;
                // Dividing by the stride gives the rank among the elements kept. With the plain
                // index, students 0, 10 and 20 over five sub-families would all fall in the first;
                // with the rank they go to sub-families 0, 1 and 2.
                c.NumeroSousFamille = sous[(i / genres[g].Pas) % sous.size()];
                classements->AjouterArticle(c);
            }
        }
    }

    // Each curriculum a resource follows ticks the first contribution of its curriculum;
    // one in two also the others.
    void Personnalisations() {
        auto* suivis = B->Objet<TXiRessourceCursus>();
        auto* matieres = B->Objet<TXiMatiereCursus>();
        auto* apports = B->Objet<TXiApportCursus>();
        auto* personnalisations = B->Objet<TXiPersonnalisationCursus>();
        if (!suivis || !matieres || !apports || !personnalisations) return;
        for (uint32_t suivi : Numeros(*suivis)) {
            std::vector<uint32_t> coches;
            const uint32_t cursus = suivis->GetPointeurArticleExistant(suivi)->NumeroCursus;
            // NumeroElement of a curriculum subject can hold a curriculum or a module number, so
            // the genre is needed to keep a module with the same number out of the result.
            for (uint32_t m : matieres->GetMatieresDeElement(cursus, TypeGenreApport::ApportCursus))
                for (uint32_t a : apports->GetApportsDeMatiereCursus(m)) coches.push_back(a);
            // The draw is made even when there is no contribution, so each followed curriculum
            // consumes exactly one. With four contributions a draw of 1 ticks four and a draw of 0
            // ticks one; the minimum keeps an empty list at zero.
            const size_t nombre = Tirer(2) ? coches.size() : std::min<size_t>(1, coches.size());
            for (size_t k = 0; k < nombre; ++k) {
                TypePersonnalisationCursus p;
                personnalisations->InitialiserArticle(&p);
                p.NoRessourceCursus = suivi;
                p.NoApportCursus = coches[k];
                personnalisations->AjouterArticle(p);
            }
        }
    }

    // Templates owned by the users in turn, each in one or two sub-families; one in three
    // is reserved to a user and, when there are groups, to a group.
    void ModelesCours() {
        auto* modeles = B->Objet<TXiModeleCours>();
        auto* rubriques = B->Objet<TXiRelationModeleCoursFamille>();
        auto* protections = B->Objet<TXiProtectionModeleCours>();
        auto* typologies = B->Objet<TXiTypologieCours>();
        auto* ponderations = B->Objet<TXiPonderation>();
        if (!modeles || !rubriques || !protections || !typologies || !ponderations) return;
        const std::vector<uint32_t> numerosTypologies = Numeros(*typologies);
        const std::vector<uint32_t> numerosPonderations = Numeros(*ponderations);
        // Number of places in the whole grid, used as the exclusive bound of the draws below: 5
        // days of 20 places would give places 0 to 99.
        const uint32_t places = uint32_t(G.Jours * G.PlacesParJour);
        for (int32_t i = 0; i < T.ModelesCours; ++i) {
            TypeModeleCours m;
            modeles->InitialiserArticle(&m);
            m.Nom = QStringLiteral("Modèle %1").arg(i + 1);
            if (!R.Utilisateurs.empty())
                m.ProprietaireModele = R.Utilisateurs[size_t(i) % R.Utilisateurs.size()];
            m.NumeroTypologie = Parmi(numerosTypologies);
            m.NumeroPonderation = Parmi(numerosPonderations);
            // One draw decides whether there is a site, two times in three, and a second one picks
            // it. The number of draws per template therefore varies.
            m.NumeroSite = Tirer(3) ? Parmi(R.Sites) : 0;
            m.Effectif = 10 + Tirer(50);
            m.CoursMobile = i % 5 == 1;
            // The cast receives 0 to 2, and the one for the export status below 0 to 3, so these
            // bounds have to follow any change to the two enumerations.
            m.Fractionnement = TypeGenreFractionnement(Tirer(3));
            m.RespectDesPauses = Tirer(2) == 0;
            m.PresenceObligatoire = Tirer(2) == 0;
            m.StatutExportationSemravel = TypeStatusExportationSemravel(Tirer(4));
            if (i % 4 == 0) m.Memo = QStringLiteral("Prévoir le matériel du modèle %1").arg(i + 1);
            // The two conditions overlap: template i = 4 gets both a default unavailability and a
            // default wish, i = 1 only the wish, i = 5 neither.
            if (i % 2 == 0) m.IndispoParDefaut = TypeEnsembleInteger{int32_t(Tirer(places))};
            if (i % 3 == 1) m.VoeuParDefaut = TypeEnsembleInteger{int32_t(Tirer(places))};
            // This one flag sets the limited access, the protection level and, further down, the
            // protection rows, so the three agree. Without users no template is reserved, as there
            // would be nobody to name.
            const bool reserve = i % 3 == 2 && !R.Utilisateurs.empty();
            m.AccesLimiteUtilProfil = reserve;
            m.ProtectionCours = reserve ? TypeProtectionAcces::AccesProtege : TypeProtectionAcces::AccesLibre;
            // Parmi gives 0 only for an empty list here, and neither list changes in the loop. The
            // step therefore stops at the first template, before any is added, rather than storing
            // one without its typology or weighting.
            if (!m.NumeroTypologie || !m.NumeroPonderation) return;
            const uint32_t modele = modeles->AjouterArticle(m);
            if (!SousFamilles.empty()) {
                const size_t premiere = size_t(i) % SousFamilles.size();
                // Two sub-families only for odd i and when at least two exist, so a template never
                // gets the same one twice. With three sub-families, i = 2 takes index 2 alone,
                // while i = 5 takes index 2 and then wraps to 0.
                const size_t nombre = SousFamilles.size() > 1 && i % 2 ? 2 : 1;
                for (size_t k = 0; k < nombre; ++k) {
                    TypeRelationModeleCoursFamille r;
                    rubriques->InitialiserArticle(&r);
                    r.NumeroModeleCours = modele;
                    r.NumeroSousFamille = SousFamilles[(premiere + k) % SousFamilles.size()];
                    rubriques->AjouterArticle(r);
                }
            }
            if (!reserve) continue;
            std::vector<TypeAdministre> administres{
                Administre(TypeGenreAdministre::User, Parmi(R.Utilisateurs))};
            if (!Groupes.empty()) administres.push_back(Administre(TypeGenreAdministre::Grp, Parmi(Groupes)));
            for (const TypeAdministre& a : administres) {
                TypeProtectionModeleCours p;
                protections->InitialiserArticle(&p);
                p.NumeroModeleCours = modele;
                p.Administre = a;
                protections->AjouterArticle(p);
            }
        }
    }

    // Requests in turn waiting, validated, refused and cancelled. A request asks for the
    // weeks of a course (not a parent), by its teacher or, one in three, by a user; a
    // validated one is for a course with a room, which it names and whose relation it
    // made. Answered requests are detached from their course and keep its history.
    void DemandesReservation() {
        auto* demandes = B->Objet<TXiDemandeReservation>();
        auto* historiques = B->Objet<TXiDemandeReservationHistoriqueCours>();
        auto* ressourcesHistorique = B->Objet<TXiRelationDemandeReservationHistoriqueCoursRessource>();
        auto* sallesInitiales = B->Objet<TXiRelationDemandeReservationSalleInitiale>();
        auto* sousFamillesDemande = B->Objet<TXiRelationDemandeReservationSousFamille>();
        auto* destinataires = B->Objet<TXiRelationDemandeReservationDestinataire>();
        auto* relationsDemande = B->Objet<TXiRelationDemandeReservationRelationCours>();
        auto* cours = B->Objet<TXiCours>();
        auto* relations = B->Objet<TXiRelationCours>();
        // Users are required as well as the tables, because each request has a user among its
        // recipients and may need one as its requester.
        if (!demandes || !historiques || !ressourcesHistorique || !sallesInitiales || !sousFamillesDemande ||
            !destinataires || !relationsDemande || !cours || !relations || R.Utilisateurs.empty())
            return;
        // The courses that may be asked for, and those with a placed room.
        std::vector<uint32_t> candidats, avecSalle;
        for (uint32_t c : R.Cours) {
            if (cours->EstCoursPere(c)) continue;
            candidats.push_back(c);
            std::vector<uint32_t> salles;
            relations->ListerRelationsDuCoursParGenre(c, TypeGenreRessource::Salle, salles);
            // A validated request must find a room relation on its course, so only placed courses
            // with at least one such relation enter this second list.
            if (!salles.empty() && cours->EstCoursPlace(c)) avecSalle.push_back(c);
        }
        if (candidats.empty()) return;
        using E = TypeEtatDemandeReservation;
        const E etats[] = {E::tdrDemandeAttente, E::tdrDemandeValidee, E::tdrDemandeRefusee,
                           E::tdrDemandeAnnulee};
        for (int32_t i = 0; i < T.DemandesReservation; ++i) {
            // Without any course with a room, the turns meant for validation (i = 1, 5, 9) become
            // refusals. This keeps the draw below from using an empty list, which would give
            // course 0.
            const E etat = avecSalle.empty() && i % 4 == 1 ? E::tdrDemandeRefusee : etats[i % 4];
            const bool validee = etat == E::tdrDemandeValidee;
            const uint32_t numeroCours = Parmi(validee ? avecSalle : candidats);
            // A reference into the course table; the loop adds rows to other tables only.
            const TypeCours& c = *cours->GetPointeurArticleExistant(numeroCours);
            std::vector<uint32_t> liste;
            uint32_t relationSalle = 0, salle = 0;
            if (validee) {
                relations->ListerRelationsDuCoursParGenre(numeroCours, TypeGenreRessource::Salle, liste);
                // The list cannot be empty here: the course was drawn from avecSalle, whose
                // members have a room relation.
                relationSalle = liste.front();
                salle = relations->GetPointeurArticleExistant(relationSalle)->NumeroRessource;
            } else {
                // Gives 0 when the planning has no rooms, in which case no initial room row is
                // added further down.
                salle = Parmi(R.Salles);
            }

            TypeDemandeReservation d;
            demandes->InitialiserArticle(&d);
            // The vector may still hold the room relations listed above, so this relies on the
            // call replacing its content.
            relations->ListerRelationsDuCoursParGenre(numeroCours, TypeGenreRessource::Professeur, liste);
            // The genre tells which table NumeroDemandeur refers to, so the two are set together.
            // A course without a teacher falls back to a user whatever its turn.
            if (!liste.empty() && i % 3 != 2) {
                d.GenreDemandeur = TypeDemandeurDemandeReservation::ddrProfesseur;
                d.NumeroDemandeur = relations->GetPointeurArticleExistant(liste.front())->NumeroRessource;
            } else {
                d.GenreDemandeur = TypeDemandeurDemandeReservation::ddrUtilisateur;
                d.NumeroDemandeur = Parmi(R.Utilisateurs);
            }
            d.DomaineDemande = c.DomainePotentiel;
            d.Effectif = 10 + Tirer(60);
            d.NumeroSite = Tirer(3) ? Parmi(R.Sites) : 0;
            d.NumeroCalendrier = Parmi(R.Calendriers);
            d.EtatLorsDemande =
                Tirer(4) ? TypeEtatLorsDemande::eld_Libre : TypeEtatLorsDemande::eld_Problemes;
            // The day then the minute, one draw a statement (operands are evaluated in no fixed order).
            d.DateDemande = 45900.0 + Tirer(200);
            // The minute becomes a fraction of a day: a draw of 720 adds 0.5, which is noon.
            d.DateDemande += Tirer(1440) / 1440.0;
            d.EtatDemande = etat;
            if (i % 2 == 0) d.CommentaireDemandeur = QStringLiteral("Besoin d'un vidéoprojecteur");
            // Every second waiting request is forwarded: i = 0, 8 and 16 are, i = 4 and 12 are
            // not.
            const bool transferee = etat == E::tdrDemandeAttente && i % 8 == 0;
            if (transferee) {
                d.TransfererPar = Parmi(R.Utilisateurs);
                d.MotifTransfert = QStringLiteral("Salle hors de mon site");
            }
            if (etat == E::tdrDemandeAttente) {
                d.NumeroCours = numeroCours;
            } else {
                // One to five whole days after the request, at the same time of day, so an answer
                // never precedes its request.
                d.DateReponse = d.DateDemande + 1 + Tirer(5);
                d.TraiteePar = Tirer(4) ? Parmi(R.Utilisateurs) : 0;
                TypeDemandeReservationHistoriqueCours h;
                historiques->InitialiserArticle(&h);
                h.DureeDemande = c.Duree;
                h.NumeroTypologie = c.NumeroTypologie;
                h.NumeroMatiere = c.NumeroMatiere;
                // An unplaced course has no place worth keeping, so the history table's own
                // undefined value is stored instead.
                h.Place = cours->EstCoursPlace(numeroCours) ? c.Place : historiques->PlaceIndefinie();
                // Added before the request, which carries the history's number, and before the
                // resource rows below, which name it too.
                d.HistoriqueCours = historiques->AjouterArticle(h);
                // All relations are listed this time, whatever their genre, and each gives one
                // history row with its own domain.
                relations->ListerRelationsDuCours(numeroCours, liste);
                for (uint32_t n : liste) {
                    const TypeRelationCours& rc = *relations->GetPointeurArticleExistant(n);
                    TypeRelationDemandeReservationHistoriqueCoursRessource l;
                    ressourcesHistorique->InitialiserArticle(&l);
                    l.NumeroDemandeReservationHistoriqueCours = d.HistoriqueCours;
                    l.NumeroRessource = rc.NumeroRessource;
                    l.DomaineRessource = rc.DomaineRelation;
                    ressourcesHistorique->AjouterArticle(l);
                }
            }
            // Added once its fields are complete; the rows that follow need its number.
            const uint32_t demande = demandes->AjouterArticle(d);

            if (salle) {
                TypeRelationDemandeReservationSalleInitiale s;
                sallesInitiales->InitialiserArticle(&s);
                s.NumeroDemandeReservation = demande;
                s.NumeroRessource = salle;
                // A validated request has its room assigned whatever the state drawn above; for
                // the others the room's state follows EtatLorsDemande.
                s.EtatRessourceDemande = validee ? TypeEtatRessourceDemande::erd_Affectes
                                         : d.EtatLorsDemande == TypeEtatLorsDemande::eld_Problemes
                                             ? TypeEtatRessourceDemande::erd_InitialProblemes
                                             : TypeEtatRessourceDemande::erd_InitialLibre;
                sallesInitiales->AjouterArticle(s);
            }
            // Set for validated requests only. It is the relation the room above was read from, so
            // both rows speak of the same room.
            if (relationSalle) {
                TypeRelationDemandeReservationRelationCours l;
                relationsDemande->InitialiserArticle(&l);
                l.NumeroDemandeReservation = demande;
                l.NumeroRelationCours = relationSalle;
                relationsDemande->AjouterArticle(l);
            }
            // Even turns are the waiting and refused requests, so validated and cancelled ones
            // never get a sub-family.
            if (!SousFamilles.empty() && i % 2 == 0) {
                TypeRelationDemandeReservationSousFamille l;
                sousFamillesDemande->InitialiserArticle(&l);
                l.NumeroDemandeReservation = demande;
                l.NumeroSousFamille = Parmi(SousFamilles);
                sousFamillesDemande->AjouterArticle(l);
            }
            // A user, and the group of users it was forwarded to.
            std::vector<TypeAdministre> recus{Administre(TypeGenreAdministre::User, Parmi(R.Utilisateurs))};
            if (transferee && !Groupes.empty())
                recus.push_back(Administre(TypeGenreAdministre::Grp, Parmi(Groupes)));
            for (const TypeAdministre& a : recus) {
                TypeRelationDemandeReservationDestinataire l;
                destinataires->InitialiserArticle(&l);
                l.NumeroDemandeReservation = demande;
                l.Destinataire = a;
                destinataires->AjouterArticle(l);
            }
        }
    }

    const TTaillesPlanning& T;
    const TGrillePlanning& G;
    TPlanningGenere& R;
    Lcg& Hasard;
    TBaseXiOV* B;
    // Read once by Generer and not refreshed; none of the steps adds rows to these two tables.
    std::vector<uint32_t> SousFamilles, Groupes;
};

}  // namespace

// AResultat.Base must be set, as it is used without a test. The new rows go into that base only:
// the number lists of AResultat are read, not extended.
void GenererModelesEtDemandes(const TDescriptionPlanning& ADescription, TPlanningGenere& AResultat,
                              Lcg& AHasard) {
    TGenerateurModelesGen(ADescription, AResultat, AHasard).Generer();
}

}  // namespace orv::test
