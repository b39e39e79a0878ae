// The generator's remaining tables: the lists behind people (provinces, professions,
// guardians and their kinship), cancellation motives and internships with their
// companies, tutors and dates. Drawn last, from the generator's own sequence, so that
// the rows drawn before keep their values for a given seed.
#include <utility>
#include <vector>

#include "model/planning/AnnulationCours.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/Cours.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/MatiereCursus.h"
#include "model/planning/MemoCours.h"
#include "model/planning/Partition.h"
#include "model/planning/Photo.h"
#include "model/planning/QuotitesProfesseur.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Responsable.h"
#include "model/planning/Ressource.h"
#include "model/planning/Stage.h"
#include "model/planning/StatutProfesseur.h"
#include "model/reference/Calendrier.h"
#include "model/reference/ListesPersonnes.h"
#include "model/reference/Personnel.h"
#include "model/reference/Site.h"
#include "support/GenerateurPlanning.h"
#include "support/Planning.h"

namespace orv::test {

namespace {

// Fills the secondary tables around a planning whose people, rooms, subjects and courses already
// exist, appending rows and, for memos, changing existing courses. Each step looks up its tables
// and gives up when one it needs is missing. Numbers pass between steps through the member lists
// and R.Stages, so the steps that fill them must run before those that read them. The steps share
// one random sequence, and a change in the draws of one step alters the values of those after it.
class TGenerateurComplementGen {
public:
    // Only the sizes are kept from the description, by reference, so it must outlive this object,
    // as must the result that owns the base.
    TGenerateurComplementGen(const TDescriptionPlanning& ADescription, TPlanningGenere& AResultat,
                             Lcg& AHasard)
        : T(ADescription.Tailles), R(AResultat), Hasard(AHasard), B(AResultat.Base.get()) {}

    // Four dependencies fix this order: the lists of people come before Responsables,
    // MotifsAnnulation before Annulations, Stages before Fichiers, and Personnels before
    // RelationsRessources. Reversed, the reader would find an empty list and write 0 or skip its
    // rows. Moving an independent step that draws would still change the values of the steps it
    // passes.
    void Generer() {
        ListesPersonnes();
        Responsables();
        MotifsAnnulation();
        Stages();
        JoursFeries();
        CoutsEtQuotites();
        Libelles();
        Memos();
        Personnels();
        RelationsRessources();
        Fichiers();
        Annulations();
        MatieresDesCursus();
        Partitions();
        Trajets();
    }

private:
    // Gives 0 to n - 1, and 0 without drawing when n is 0.
    uint32_t Tirer(uint32_t n) { return n ? Hasard() % n : 0; }
    // An empty list gives 0, meaning no reference, and uses no number of the sequence. Callers can
    // therefore pass a list whose table was missing.
    uint32_t Parmi(const std::vector<uint32_t>& ANumeros) {
        return ANumeros.empty() ? 0 : ANumeros[Tirer(uint32_t(ANumeros.size()))];
    }

    // A list of labelled rows, numbered "Profession 3".
    template <class TTable, class TArticle, class TChamp>
    std::vector<uint32_t> Liste(int32_t ANombre, const QString& APrefixe, TChamp TArticle::*AChamp) {
        // A missing table gives an empty list, which Parmi later turns into a 0 reference.
        std::vector<uint32_t> r;
        auto* table = B->Objet<TTable>();
        if (!table) return r;
        for (int32_t i = 0; i < ANombre; ++i) {
            TArticle a;
            table->InitialiserArticle(&a);
            // The caller names the field to fill through a member pointer, so one template serves
            // tables whose label is Nom and those whose label is Libelle.
            a.*AChamp = QStringLiteral("%1 %2").arg(APrefixe).arg(i + 1);
            r.push_back(table->AjouterArticle(a));
        }
        return r;
    }

    void ListesPersonnes() {
        // The numbers of the provinces and admissions are dropped because no later step here
        // refers to them; the three lists after them are kept for Responsables.
        Liste<TXiProvince, TypeProvince>(T.ListesPersonnes, QStringLiteral("Province"), &TypeProvince::Nom);
        Liste<TXiModaliteAdmission, TypeModaliteAdmission>(T.ListesPersonnes, QStringLiteral("Admission"),
                                                           &TypeModaliteAdmission::Libelle);
        Professions = Liste<TXiProfession, TypeProfession>(T.ListesPersonnes, QStringLiteral("Profession"),
                                                           &TypeProfession::Libelle);
        Situations = Liste<TXiSituation, TypeSituation>(T.ListesPersonnes, QStringLiteral("Situation"),
                                                        &TypeSituation::Libelle);
        Liens = Liste<TXiLienParente, TypeLienParente>(T.ListesPersonnes, QStringLiteral("Lien"),
                                                       &TypeLienParente::Libelle);
    }

    // Students in turn, each guardian of one or two students, the first at level 1.
    void Responsables() {
        auto* responsables = B->Objet<TXiResponsable>();
        auto* relations = B->Objet<TXiRelationEleveResponsable>();
        if (!responsables || !relations || R.Eleves.empty()) return;
        // The names depend on the count alone and take nothing from the sequence.
        const auto noms = GenererNomsPersonnes(size_t(T.Responsables));
        std::vector<uint32_t> niveaux(R.Eleves.size(), 0);  // guardians of each student so far
        for (int32_t i = 0; i < T.Responsables; ++i) {
            TypeResponsable p;
            responsables->InitialiserArticle(&p);
            p.Nom = noms[size_t(i)].Nom;
            p.Prenoms = noms[size_t(i)].Prenom;
            p.NumeroProfession = Parmi(Professions);
            p.NumeroSituation = Parmi(Situations);
            p.SMSAutorise = Tirer(2) == 0;
            const uint32_t responsable = responsables->AjouterArticle(p);
            // Now and then a guardian of two students in a row (siblings).
            const size_t eleve = size_t(i) % R.Eleves.size();
            // One guardian in four gets the next student as well. The bound in the loop below
            // matters for the last student, who has no next one: the guardian then has a single
            // link.
            const size_t eleves = Tirer(4) == 0 ? 2 : 1;
            for (size_t k = 0; k < eleves && eleve + k < R.Eleves.size(); ++k) {
                TypeRelationEleveResponsable l;
                relations->InitialiserArticle(&l);
                l.NumeroEleve = R.Eleves[eleve + k];
                l.NumeroResponsable = responsable;
                // Incremented before use, so levels start at 1 and follow each other for a
                // student. If the first guardian takes students 1 and 2, the second guardian,
                // whose turn falls on student 2, gets level 2 there.
                l.Niveau = ++niveaux[eleve + k];
                l.NumeroLienParente = Parmi(Liens);
                // Only the level 1 guardian receives the mail, so a student has one such addressee
                // at most among these rows.
                l.DestinataireCourrier = l.Niveau == 1;
                relations->AjouterArticle(l);
            }
        }
    }

    void MotifsAnnulation() {
        auto* motifs = B->Objet<TXiMotifAnnulation>();
        if (!motifs) return;
        for (int32_t i = 0; i < T.MotifsAnnulation; ++i) {
            TypeMotifAnnulation m;
            motifs->InitialiserArticle(&m);
            m.Libelle = QStringLiteral("Motif d'annulation %1").arg(i + 1);
            // Exactly one default as soon as there is a motive, and it is the first.
            m.EstDefaut = i == 0;
            MotifsAnnul.push_back(motifs->AjouterArticle(m));
        }
    }

    // Companies, each with a tutor or two, then internships of students in turn at one
    // of them, each with one or two date ranges.
    void Stages() {
        // Activities and job titles take their count from ListesPersonnes too. They are created
        // before the table check below, so they exist even when the internships are skipped.
        const auto activites = Liste<TXiActiviteEntreprise, TypeActiviteEntreprise>(
            T.ListesPersonnes, QStringLiteral("Activité"), &TypeActiviteEntreprise::Nom);
        const auto fonctions = Liste<TXiFonctionDansEntreprise, TypeFonctionDansEntreprise>(
            T.ListesPersonnes, QStringLiteral("Fonction"), &TypeFonctionDansEntreprise::Nom);
        auto* entreprises = B->Objet<TXiEntreprise>();
        auto* maitres = B->Objet<TXiMaitreDeStage>();
        auto* stages = B->Objet<TXiStage>();
        auto* dates = B->Objet<TXiDatesDeStage>();
        if (!entreprises || !maitres || !stages || !dates) return;
        // Company and tutor are kept as a pair so that an internship never names a tutor from
        // another company.
        std::vector<std::pair<uint32_t, uint32_t>> tuteurs;  // company, tutor
        // Two names are set aside per company, at 2 * i and 2 * i + 1, whether or not the second
        // tutor is made.
        const auto noms = GenererNomsPersonnes(size_t(2 * T.Entreprises));
        for (int32_t i = 0; i < T.Entreprises; ++i) {
            TypeEntreprise e;
            entreprises->InitialiserArticle(&e);
            e.Nom = QStringLiteral("Entreprise %1").arg(i + 1);
            e.NumeroActiviteEntreprise = Parmi(activites);
            const uint32_t entreprise = entreprises->AjouterArticle(e);
            // The draw sits in the loop test and is made again at each pass. The first pass always
            // succeeds, the second succeeds one time in two, and a third cannot, since k = 2 is
            // never below 2. Drawing once before the loop would use fewer numbers and shift the
            // values that follow.
            for (int32_t k = 0; k < 1 + int32_t(Tirer(2)); ++k) {
                TypeMaitreDeStage m;
                maitres->InitialiserArticle(&m);
                m.Nom = noms[size_t(2 * i + k)].Nom;
                m.Prenoms = noms[size_t(2 * i + k)].Prenom;
                m.NumeroEntreprise = entreprise;
                m.NumeroFonction = Parmi(fonctions);
                tuteurs.push_back({entreprise, maitres->AjouterArticle(m)});
            }
        }
        if (R.Eleves.empty() || tuteurs.empty()) return;
        // 1 September 2025, internships of four to twelve weeks.
        const TDateTime rentree = 45901;
        for (int32_t i = 0; i < T.Stages; ++i) {
            // Students in turn; a student's internships go to distinct tutors.
            const auto& [entreprise, maitre] =
                tuteurs[(size_t(i) + size_t(i) / R.Eleves.size()) % tuteurs.size()];
            TypeStage s;
            stages->InitialiserArticle(&s);
            s.NumeroEtudiant = R.Eleves[size_t(i) % R.Eleves.size()];
            s.NumeroEntreprise = entreprise;
            s.NumeroMaitreDeStage = maitre;
            s.Sujet = QStringLiteral("Stage %1").arg(i + 1);
            const uint32_t stage = stages->AjouterArticle(s);
            // Starts fall on one of the 30 weekly dates from the start of term, 0 to 29 weeks on.
            TDateTime debut = rentree + 7 * Tirer(30);
            // As for the tutors, the test draws again at each pass and allows one or two ranges.
            for (int32_t k = 0; k < 1 + int32_t(Tirer(2)); ++k) {
                TypeDatesDeStage d;
                dates->InitialiserArticle(&d);
                d.NumeroStage = stage;
                d.DateDebut = debut;
                // Tirer(9) gives 0 to 8, hence 4 to 12 weeks, or 28 to 84 days.
                d.DateFin = debut + 7 * (4 + Tirer(9));
                // The next range starts two weeks after this one ends, so the ranges of one
                // internship cannot overlap. A first range of 28 days puts the second start 42
                // days after the first.
                debut = d.DateFin + 14;
                dates->AjouterArticle(d);
            }
            R.Stages.push_back(stage);
        }
    }

    // Bank holidays of the school year, one day or a few.
    void JoursFeries() {
        auto* jours = B->Objet<TXiJourFerie>();
        if (!jours) return;
        const TDateTime rentree = 45901;
        for (int32_t i = 0; i < T.JoursFeries; ++i) {
            TypeJourFerie j;
            jours->InitialiserArticle(&j);
            // A holiday starts at most 19 days into its own 30-day slot and ends at most 2 days
            // later, on day 21, so it never reaches the next one and the rows stay in date order.
            j.DateDebut = rentree + 30 * i + Tirer(20);
            j.DateFin = j.DateDebut + Tirer(3);
            jours->AjouterArticle(j);
        }
    }

    // Hourly costs given to teachers in turn; the busiest teachers' weekly quotas.
    void CoutsEtQuotites() {
        auto* couts = B->Objet<TXiCoutHoraire>();
        auto* relations = B->Objet<TXiRelationCoutProfesseur>();
        auto* quotites = B->Objet<TXiQuotitesProfesseur>();
        // The three tables go together: if one is missing, neither costs nor quotas are made.
        if (!couts || !relations || !quotites) return;
        std::vector<uint32_t> numeros;
        for (int32_t i = 0; i < T.CoutsHoraires; ++i) {
            TypeCoutHoraire c;
            couts->InitialiserArticle(&c);
            // Rates rise by 5 from 40, so two costs give 40 and 45.
            c.Valeur = 40.0 + 5.0 * i;
            numeros.push_back(couts->AjouterArticle(c));
        }
        // Without a cost there is nothing to link, and no number is drawn. Otherwise teachers 1,
        // 5, 9 and so on each get one cost at random.
        if (!numeros.empty())
            for (size_t i = 0; i < R.Professeurs.size(); i += 4) {
                TypeRelationCoutProfesseur r;
                relations->InitialiserArticle(&r);
                r.NumeroProfesseur = R.Professeurs[i];
                r.NumeroCout = Parmi(numeros);
                relations->AjouterArticle(r);
            }
        for (size_t i = 0; i < size_t(T.QuotitesProfesseurs) && i < R.Professeurs.size(); ++i) {
            TypeQuotitesProfesseur q;
            quotites->InitialiserArticle(&q);
            q.NumeroProfesseur = R.Professeurs[i];
            // The quota value lies between 2 and 21.
            q.Quotites.Remplir(int32_t(2 + Tirer(20)), TypeDomaine());
            quotites->AjouterArticle(q);
        }
    }

    // Long names of every other class and room.
    void Libelles() {
        auto* classes = B->Objet<TXiLibelleClasse>();
        auto* salles = B->Objet<TXiLibelleSalle>();
        if (!classes || !salles) return;
        for (size_t i = 0; i < R.Classes.size(); i += 2) {
            TypeLibelleClasse l;
            classes->InitialiserArticle(&l);
            l.NumeroClasse = R.Classes[i];
            l.NomComplet = QStringLiteral("Formation %1").arg(i + 1);
            classes->AjouterArticle(l);
        }
        for (size_t i = 0; i < R.Salles.size(); i += 2) {
            TypeLibelleSalle l;
            salles->InitialiserArticle(&l);
            l.NumeroSalle = R.Salles[i];
            // Ten rooms to a building: i = 12 gives building 2, room 13.
            l.NomComplet = QStringLiteral("Bâtiment %1, salle %2").arg(i / 10 + 1).arg(i + 1);
            salles->AjouterArticle(l);
        }
    }

    // Each memo is carried by a course that had none, the courses taken evenly over the
    // planning (parents and plain ones, never a child): a memo no course carries is a
    // defect the base's verification reports. No more memos than such courses.
    void Memos() {
        auto* memos = B->Objet<TXiMemoCours>();
        auto* cours = B->Objet<TXiCours>();
        if (!memos || !cours) return;
        std::vector<uint32_t> sansMemo;
        // Candidates are gathered before any course is changed, so their count is settled when the
        // memos are spread over them. A course that cannot be read is passed over.
        for (uint32_t n : R.Cours) {
            TypeCours c;
            if (cours->EssayerLireArticle(n, c) && c.NumeroMemo == 0 && !cours->EstCoursFils(n))
                sansMemo.push_back(n);
        }
        // The floor at 0 keeps a negative count from turning into a huge unsigned one. The cap at
        // the number of candidates gives each memo a course of its own.
        const size_t nombre = std::min(size_t(std::max(0, T.MemosCours)), sansMemo.size());
        for (size_t i = 0; i < nombre; ++i) {
            TypeMemoCours m;
            memos->InitialiserArticle(&m);
            m.Texte = QStringLiteral("Mémo %1\nApporter le matériel").arg(i + 1);
            // Spreads the carriers evenly: 3 memos over 8 candidates take indexes 0, 2 and 5.
            // Since nombre never exceeds the number of candidates, no index comes up twice, and
            // with nombre at 0 the loop is not entered, so there is no division by zero.
            const uint32_t porteur = sansMemo[i * sansMemo.size() / nombre];
            TypeCours c;
            // The course is read again in full and written back with only its memo number changed,
            // so its other fields keep their values. The memo is added first because the course
            // needs its number.
            cours->LireArticle(porteur, c);
            c.NumeroMemo = memos->AjouterArticle(m);
            cours->ModifierArticle(porteur, c);
        }
    }

    // Ushers and other staff, named as people are.
    void Personnels() {
        auto* personnels = B->Objet<TXiPersonnel>();
        if (!personnels) return;
        const auto noms = GenererNomsPersonnes(size_t(T.Personnels));
        for (int32_t i = 0; i < T.Personnels; ++i) {
            TypePersonnel p;
            personnels->InitialiserArticle(&p);
            p.Nom = noms[size_t(i)].Nom;
            p.Prenoms = noms[size_t(i)].Prenom;
            // RelationsRessources shares the rooms out among these numbers.
            Staff.push_back(personnels->AjouterArticle(p));
        }
    }

    // Teachers with their subjects and the classes they lead; staff in charge of rooms.
    void RelationsRessources() {
        auto* matieres = B->Objet<TXiRelationRessourceMatiere>();
        auto* diplomes = B->Objet<TXiRelationProfesseurDiplome>();
        auto* logisticiens = B->Objet<TXiRelationLogisticienSalle>();
        if (!matieres || !diplomes || !logisticiens) return;
        for (size_t i = 0; i < R.Professeurs.size(); ++i) {
            if (!R.Matieres.empty()) {
                TypeRelationRessourceMatiere m;
                matieres->InitialiserArticle(&m);
                m.GenreRessource = TypeGenreRessource::Professeur;
                m.NumeroRessource = R.Professeurs[i];
                m.NumeroMatiere = R.Matieres[i % R.Matieres.size()];
                matieres->AjouterArticle(m);
            }
            // One teacher in four leads a class. Dividing i by 4 makes the classes follow one
            // another: teachers 1, 5 and 9 get the first, second and third. Using i itself would
            // return to the first class each time when there are 2 or 4 classes.
            if (i % 4 == 0 && !R.Classes.empty()) {
                TypeRelationProfesseurDiplome d;
                diplomes->InitialiserArticle(&d);
                d.NumeroProfesseur = R.Professeurs[i];
                d.NumeroDiplome = R.Classes[(i / 4) % R.Classes.size()];
                diplomes->AjouterArticle(d);
            }
        }
        // Only the rooms need staff, so the teachers' rows above are made in either case.
        if (Staff.empty()) return;
        for (size_t i = 0; i < R.Salles.size(); ++i) {
            TypeRelationLogisticienSalle l;
            logisticiens->InitialiserArticle(&l);
            l.NumeroLogisticien = Staff[i % Staff.size()];
            l.NumeroSalle = R.Salles[i];
            logisticiens->AjouterArticle(l);
        }
    }

    // The size, from 1024 to 66559 bytes, is drawn even if the base turns out to have no file
    // table.
    uint32_t Fichier(uint32_t AGenre, const QString& AChemin) {
        return AjouterFichierGenere(*B, AGenre, AChemin, 1024 + Tirer(64 * 1024));
    }

    // Photos of the first students; an agreement with each internship.
    void Fichiers() {
        auto* photos = B->Objet<TXiPhoto>();
        auto* documents = B->Objet<TXiDocumentDeStage>();
        if (!photos || !documents) return;
        for (size_t i = 0; i < size_t(T.Photos) && i < R.Eleves.size(); ++i) {
            TypePhoto p;
            photos->InitialiserArticle(&p);
            p.NumeroEleve = R.Eleves[i];
            p.PathOriginalSurClient = QStringLiteral("C:\\Photos\\eleve%1.jpg").arg(i + 1);
            p.NumeroFichierExterne =
                Fichier(GFEX_Photo,
                        photos->CheminRelatifPhoto(p.NumeroEleve, QStringLiteral("eleve%1.jpg").arg(i + 1)));
            // A file number of 0 means the base has no file table. The agreements below need one
            // just as much, so the whole step ends here.
            if (!p.NumeroFichierExterne) return;
            photos->AjouterArticle(p);
        }
        // Runs over the internships that Stages recorded. The file name is the same for each one,
        // and the internship's number is passed along with it to build the path.
        for (const uint32_t stage : R.Stages) {
            TypeDocumentDeStage d;
            documents->InitialiserArticle(&d);
            d.NumeroStage = stage;
            d.PathOriginalSurClient = QStringLiteral("convention.pdf");
            d.NumeroFichierExterne =
                Fichier(GFEX_DocumentStage, documents->CheminDocument(stage, d.PathOriginalSurClient));
            if (!d.NumeroFichierExterne) return;
            documents->AjouterArticle(d);
        }
    }

    // The first courses cancelled on their first week, for a teacher in turn.
    void Annulations() {
        auto* cours = B->Objet<TXiCours>();
        auto* annulations = B->Objet<TXiAnnulationCours>();
        auto* relations = B->Objet<TXiRelationAnnulationCoursRessource>();
        if (!cours || !annulations || !relations) return;
        for (size_t i = 0; i < size_t(T.Annulations) && i < R.Cours.size(); ++i) {
            TypeCours c;
            cours->LireArticle(R.Cours[i], c);
            TypeAnnulationCours a;
            annulations->InitialiserArticle(&a);
            a.NumeroCours = R.Cours[i];
            // The first week the course takes, or any for a course not placed.
            unsigned semaine = 1 + unsigned(i % 30);
            // Counts down from 52 so that the last match kept is the earliest week: a course on
            // weeks 3 to 10 ends with 3. A course without weeks keeps the starting value, which
            // depends on its rank.
            for (unsigned w = 52; w >= 1; --w)
                if (c.DomaineCours.Contient(w)) semaine = w;
            a.DomaineAnnulation.AjouterSemaine(semaine);
            // The cancellation takes its own copy of the course's place, length, subject and other
            // references as they stand now; later changes to the course made through its own
            // record do not pass through here.
            a.Place = c.Place;
            a.Duree = c.Duree;
            a.NumeroMatiere = c.NumeroMatiere;
            a.NumeroTypologie = c.NumeroTypologie;
            a.NumeroPonderation = c.NumeroPonderation;
            a.NumeroSite = c.NumeroSite;
            a.NumeroMotifAnnulation = Parmi(MotifsAnnul);
            // Dates run day by day from 1 September 2025 and start again after 200 cancellations.
            // They are not tied to the cancelled week.
            a.DateAnnulation = 45901 + TDateTime(i % 200);
            const uint32_t annulation = annulations->AjouterArticle(a);
            if (R.Professeurs.empty()) continue;
            TypeRelationAnnulationCoursRessource r;
            relations->InitialiserArticle(&r);
            r.NumeroAnnulationCours = annulation;
            // The teacher is chosen by rank in the list, not looked up among the course's own
            // resources.
            r.NumeroRessource = R.Professeurs[i % R.Professeurs.size()];
            r.DomaineRelation = a.DomaineAnnulation;
            relations->AjouterArticle(r);
        }
    }

    // Two subjects in each curriculum, the first with a label, each with its hours for
    // the first course's typology.
    void MatieresDesCursus() {
        auto* libelles = B->Objet<TXiLibelleMatiereCursus>();
        auto* matieres = B->Objet<TXiMatiereCursus>();
        auto* apports = B->Objet<TXiApportCursus>();
        auto* cours = B->Objet<TXiCours>();
        if (!libelles || !matieres || !apports || !cours || R.Matieres.empty() || R.Cours.empty()) return;
        TypeCours c;
        // Only the typology is used from this course: each contribution below refers to it.
        cours->LireArticle(R.Cours[0], c);
        // With a single subject in the planning, a limit of 2 would put that subject twice in the
        // same curriculum.
        const size_t parCursus = std::min<size_t>(2, R.Matieres.size());
        for (size_t i = 0; i < R.Cursus.size(); ++i) {
            TypeLibelleMatiereCursus l;
            libelles->InitialiserArticle(&l);
            l.Libelle = QStringLiteral("Unité %1").arg(i + 1);
            l.ECTS = 6;
            const uint32_t libelle = libelles->AjouterArticle(l);
            for (size_t k = 0; k < parCursus; ++k) {
                TypeMatiereCursus m;
                matieres->InitialiserArticle(&m);
                // The starting subject moves on with each curriculum: with 4 subjects, the first
                // takes subjects 1 and 2, the second 2 and 3, and the fourth 4 and 1.
                m.NumeroMatiere = R.Matieres[(i + k) % R.Matieres.size()];
                m.GenreApport = TypeGenreApport::ApportCursus;
                m.NumeroElement = R.Cursus[i];
                m.NumeroLibelle = k == 0 ? libelle : 0;
                m.ECTS = 3;
                TypeApportCursus a;
                apports->InitialiserArticle(&a);
                // The subject's row must be added first, since the contribution refers to it by
                // number.
                a.NumeroMatiereCursus = matieres->AjouterArticle(m);
                a.NumeroType = c.NumeroTypologie;
                // Gives a multiple of 100 from 1000 to 3900.
                a.QuotiteMatiere = int32_t(100 * (10 + Tirer(30)));
                apports->AjouterArticle(a);
            }
        }
    }

    // Each class's TD groups as its parts: linked to the class, in one partition, the
    // first two linked to each other. The partition has the colour the class service gives
    // a class's first named partition with parts, teal. The TD groups go to the classes as the generator
    // spread them: the first class's share, then the others in turn.
    void Partitions() {
        auto* ressources = B->Objet<TXiRessource>();
        auto* liens = B->Objet<TXiRelationRessources>();
        auto* partitions = B->Objet<TXiPartition>();
        auto* rangements = B->Objet<TXiRelationRessourcePartition>();
        auto* liensParties = B->Objet<TXiLiensPartie>();
        if (!ressources || !liens || !partitions || !rangements || !liensParties || R.Classes.empty()) return;
        std::vector<std::vector<uint32_t>> parties(R.Classes.size());
        for (size_t i = 0; i < R.TD.size(); ++i) {
            // This must stay in step with the way the TD groups were first spread, or they would
            // be linked to the wrong classes. With TDGrandeClasse = 2 and three classes, groups 1
            // and 2 go to class 1, then groups 3, 4, 5 and 6 to classes 2, 3, 2 and 3. The test
            // for a single class also avoids a remainder by zero.
            const size_t classe = i < size_t(T.TDGrandeClasse) || R.Classes.size() == 1
                                      ? 0
                                      : 1 + (i - size_t(T.TDGrandeClasse)) % (R.Classes.size() - 1);
            parties[classe].push_back(R.TD[i]);
        }
        for (size_t k = 0; k < R.Classes.size(); ++k) {
            // A class without TD groups gets no partition, so none is left empty.
            if (parties[k].empty()) continue;
            TypePartition p;
            partitions->InitialiserArticle(&p);
            p.Nom = QStringLiteral("Groupes");
            p.NumeroClasse = R.Classes[k];
            p.CouleurParties = 0x808000;
            const uint32_t partition = partitions->AjouterArticle(p);
            for (const uint32_t partie : parties[k]) {
                // Each part needs two rows: this one ties it to the class, with the class on side
                // 1 and the TD on side 2, and the next places it in the partition.
                TypeRelationRessources l;
                liens->InitialiserArticle(&l);
                l.GenreRessource1 = TypeGenreRessource::Classe;
                l.NumeroRessource1 = R.Classes[k];
                l.GenreRessource2 = TypeGenreRessource::TD;
                l.NumeroRessource2 = partie;
                liens->AjouterArticle(l);
                TypeRelationRessourcePartition r;
                rangements->InitialiserArticle(&r);
                r.NumeroRessource = partie;
                r.NumeroPartition = partition;
                rangements->AjouterArticle(r);
            }
            // A link between parts takes two of them. Further parts stay unlinked: with three
            // groups, only the first and second are joined.
            if (parties[k].size() < 2) continue;
            TypeLiensPartie lp;
            liensParties->InitialiserArticle(&lp);
            lp.NumeroRessource1 = parties[k][0];
            lp.NumeroRessource2 = parties[k][1];
            liensParties->AjouterArticle(lp);
        }
    }

    // A journey for each pair of sites, 10 to 60 minutes, and its way back in as long, as
    // the sites' service makes them (a base read back would otherwise gain the ways back
    // to the default site that its initial rows ask for); a site's own, of none. The ways
    // back come after the others, so those keep their numbers.
    void Trajets() {
        auto* trajets = B->Objet<TXiTrajetSite>();
        if (!trajets) return;
        std::vector<TypeTrajetSite> retours;
        // The inner loop starts at a, so each pair comes up once, along with each site paired with
        // itself. Three sites give 6 rows here and 3 ways back at the end, 9 in all.
        for (size_t a = 0; a < R.Sites.size(); ++a)
            for (size_t b = a; b < R.Sites.size(); ++b) {
                TypeTrajetSite t;
                trajets->InitialiserArticle(&t);
                t.NumeroSiteA = R.Sites[a];
                t.NumeroSiteB = R.Sites[b];
                // From 10 to 60 minutes in steps of 5. A site's journey to itself is 0 and draws
                // nothing.
                t.DureeTrajet = a == b ? 0 : int32_t(10 + 5 * Tirer(11));
                trajets->AjouterArticle(t);
                if (a == b) continue;
                // The way back is a row of its own, so it must not carry the outward row's number.
                // Swapping the two sites keeps the duration, which makes both directions equally
                // long.
                t.Ident = 0;
                std::swap(t.NumeroSiteA, t.NumeroSiteB);
                retours.push_back(t);
            }
        for (TypeTrajetSite& t : retours) trajets->AjouterArticle(t);
    }

    const TTaillesPlanning& T;
    TPlanningGenere& R;
    Lcg& Hasard;
    TBaseXiOV* B;
    // Numbers handed from one step to a later one. They stay empty when the table is missing or
    // the count is 0, and the readers then write 0 or skip their rows.
    std::vector<uint32_t> Professions, Situations, Liens, MotifsAnnul, Staff;
};

}  // namespace

// AResultat must already hold the base and the numbers of the main rows, as the steps take people,
// rooms, sites, curricula and courses from it. The numbers of the new internships are added to its
// Stages list.
void GenererComplementPlanning(const TDescriptionPlanning& ADescription, TPlanningGenere& AResultat,
                               Lcg& AHasard) {
    TGenerateurComplementGen(ADescription, AResultat, AHasard).Generer();
}

}  // namespace orv::test
