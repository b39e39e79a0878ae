// The generator's absences and roll calls, teaching programmes, attached documents and
// import records: drawn after everything they hang on, from the generator's own sequence.
#include <QStringList>

#include "model/planning/Absences.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/Cours.h"
#include "model/planning/DocumentsJoints.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Programmes.h"
#include "model/planning/RapportsImport.h"
#include "support/GenerateurPlanning.h"

namespace orv::test {

namespace {

// Fills the absence, roll-call, programme, document and import tables in one fixed run of six
// steps, reading the rows the planning already holds and appending the new numbers to the shared
// result. Motifs leaves the motives that Absences picks from, and Programmes leaves the contents
// that Documents links to. The steps share one random sequence, so adding, removing or moving a
// draw changes the values drawn after it. A step whose main table is not in the base does nothing,
// and the later steps still run.
class TGenerateurAbsencesGen {
public:
    // Keeps references to the arguments and a bare pointer to the base, so the object must not
    // outlive them, and AResultat.Base must already be set.
    TGenerateurAbsencesGen(const TDescriptionPlanning& ADescription, TPlanningGenere& AResultat, Lcg& AHasard)
        : D(ADescription), T(ADescription.Tailles), R(AResultat), Hasard(AHasard), B(AResultat.Base.get()) {}

    void Generer() {
        Motifs();
        Absences();
        Appels();
        Programmes();
        Documents();
        Imports();
    }

private:
    // Gives a number from 0 to n - 1. For n = 0 it returns 0 without drawing, so the sequence does
    // not advance.
    uint32_t Tirer(uint32_t n) { return n ? Hasard() % n : 0; }

    // The size lies between 1024 and 66559 bytes. It is drawn before the call, so one number is
    // used up even when the base has no file table.
    uint32_t Fichier(uint32_t AGenre, const QString& AChemin) {
        return AjouterFichierGenere(*B, AGenre, AChemin, 1024 + Tirer(64 * 1024));
    }

    // The two motives every base starts with, the first the default one, then others.
    void Motifs() {
        auto* motifs = B->Objet<TXiMotifAbsence>();
        if (!motifs) return;
        // Numbers are kept in creation order, so the default motive comes first in
        // R.MotifsAbsence.
        auto motif = [&](const QString& ALibelle, bool AJustifie, bool AParDefaut) {
            TypeMotifAbsence m;
            motifs->InitialiserArticle(&m);
            m.Libelle = ALibelle;
            m.EstJustifie = AJustifie;
            m.EstParDefaut = AParDefaut;
            R.MotifsAbsence.push_back(motifs->AjouterArticle(m));
        };
        // With no motive asked for, R.MotifsAbsence stays empty and Absences leaves the motive as
        // InitialiserArticle set it.
        if (T.MotifsAbsence <= 0) return;
        motif(LoadResString(TableOV_MotifAbsence_RS_ArticleDefaut10), true, true);
        if (T.MotifsAbsence > 1) motif(LoadResString(TableOV_MotifAbsence_RS_ArticleDefaut11), false, false);
        // Starts after the two fixed motives, so the first numbered one is "Motif 3".
        for (int32_t i = 2; i < T.MotifsAbsence; ++i)
            motif(QStringLiteral("Motif %1").arg(i + 1), Tirer(2) == 0, false);
    }

    // Students in turn, each absence ending in another week than the student's others.
    void Absences() {
        auto* absences = B->Objet<TXiAbsenceEleve>();
        if (!absences || R.Eleves.empty()) return;
        const uint32_t semaines = uint32_t(D.Grille.Semaines);
        const int32_t parJour = D.Grille.PlacesParJour;
        const int32_t places = D.Grille.Jours * parJour;
        // A student has one absence at most per ending week, so 6 students over 52 weeks can take
        // 312; a larger request is cut there.
        const size_t maximum = R.Eleves.size() * semaines;
        for (size_t i = 0; i < size_t(T.Absences) && i < maximum; ++i) {
            const size_t e = i % R.Eleves.size();
            const uint32_t rang = uint32_t(i / R.Eleves.size());
            TypeAbsenceEleve a;
            absences->InitialiserArticle(&a);
            a.NumeroEleve = R.Eleves[e];
            // rang counts the full turns already made over the students, so it moves a student's
            // next absence one week on, while e staggers the students. With 6 students and 52
            // weeks, i = 7 gives e = 1, rang = 1 and week 3.
            a.SemaineFin = 1 + (rang + uint32_t(e)) % semaines;
            a.PlaceFin = int32_t(Tirer(uint32_t(places)));
            // Most absences last part of a day; one in ten starts a week earlier.
            a.SemaineDebut = a.SemaineFin > 1 && Tirer(10) == 0 ? a.SemaineFin - 1 : a.SemaineFin;
            // An absence within one week starts at the first place of its last day: with 20 places
            // a day, an end at place 47 gives a start at 40. One begun the week before starts at
            // place 0 of that week.
            a.PlaceDebut = a.SemaineDebut < a.SemaineFin ? 0 : a.PlaceFin - a.PlaceFin % parJour;
            a.Reglee = Tirer(3) == 0;
            // Three absences in four get a motive. The emptiness test comes first, so no number is
            // drawn when there are no motives.
            if (!R.MotifsAbsence.empty() && Tirer(4) != 0)
                a.NumeroMotifAbsence = R.MotifsAbsence[Tirer(uint32_t(R.MotifsAbsence.size()))];
            R.Absences.push_back(absences->AjouterArticle(a));
        }
    }

    // Placed courses in turn, one roll call in each of their weeks.
    void Appels() {
        auto* appels = B->Objet<TXiAppel>();
        auto* cours = B->Objet<TXiCours>();
        if (!appels || !cours || T.Appels <= 0) return;
        std::vector<std::pair<uint32_t, TypeDomaine>> places;
        for (uint32_t n : R.Cours) {
            TypeCours c;
            cours->LireArticle(n, c);
            // A placed course with no weeks could never match the week loop below, so it is left
            // out here.
            if (EtatCoursPlace(c.Etat) && !c.DomaineCours.EstVide()) places.push_back({n, c.DomaineCours});
        }
        int32_t reste = T.Appels;
        // Weeks form the outer loop, so the roll calls fill week 1 for all the placed courses
        // before week 2. Fewer than T.Appels are made when the courses' weeks run out first.
        for (int32_t s = 1; s <= D.Grille.Semaines && reste > 0; ++s)
            for (const auto& [n, domaine] : places) {
                if (!domaine.Contient(unsigned(s))) continue;
                TypeAppel a{0, n, uint32_t(s)};
                appels->AjouterArticle(a);
                // This leaves only the inner loop; the test on reste in the outer one then ends
                // the step.
                if (--reste == 0) break;
            }
    }

    // Teachers in turn, each programme with its contents and one association of its
    // subject with the teacher and a class.
    void Programmes() {
        auto* programmes = B->Objet<TXiProgramme>();
        auto* contenus = B->Objet<TXiProgrammeContenu>();
        auto* liens = B->Objet<TXiRelationProgrammeRessource>();
        if (!programmes || R.Professeurs.empty()) return;
        for (int32_t i = 0; i < T.Programmes; ++i) {
            TypeProgramme p;
            programmes->InitialiserArticle(&p);
            p.NoRessource = R.Professeurs[size_t(i) % R.Professeurs.size()];
            p.Nom = QStringLiteral("Programme %1").arg(i + 1);
            const uint32_t programme = programmes->AjouterArticle(p);
            R.Programmes.push_back(programme);
            // The contents table is optional: without it the programmes are still made, but
            // R.ContenusProgrammes stays empty and Documents makes no links.
            for (int32_t k = 0; contenus && k < T.ContenusParProgramme; ++k) {
                TypeProgrammeContenu c;
                contenus->InitialiserArticle(&c);
                c.NoProgramme = programme;
                c.Nom = QStringLiteral("Chapitre %1").arg(k + 1);
                c.NbSeance = 1 + int32_t(Tirer(6));
                c.NoOrdre = k + 1;
                R.ContenusProgrammes.push_back(contenus->AjouterArticle(c));
            }
            if (!liens || R.Matieres.empty()) continue;
            // The teacher's row and the class's row carry the same association number, which ties
            // them together: both rows of the second programme hold 2.
            const uint32_t association = uint32_t(i + 1);
            for (uint32_t ressource :
                 {p.NoRessource, R.Classes.empty() ? 0u : R.Classes[size_t(i) % R.Classes.size()]}) {
                // The 0 stands for a planning without classes; the association then has the
                // teacher's row alone.
                if (!ressource) continue;
                TypeRelationProgrammeRessource l;
                liens->InitialiserArticle(&l);
                l.NumeroProgramme = programme;
                l.NumeroMatiere = R.Matieres[size_t(i) % R.Matieres.size()];
                l.NumeroRessource = ressource;
                l.IdentRPR = association;
                liens->AjouterArticle(l);
            }
        }
    }

    // Documents of the teachers of the programmes, each linked to a content of one.
    void Documents() {
        auto* documents = B->Objet<TXiDocumentJoint>();
        auto* liens = B->Objet<TXiRelationDocumentJoint>();
        if (!documents || R.Professeurs.empty()) return;
        for (int32_t i = 0; i < T.DocumentsJoints; ++i) {
            const uint32_t ressource = R.Professeurs[size_t(i) % R.Professeurs.size()];
            const QString nom = QStringLiteral("document %1.pdf").arg(i + 1);
            TypeDocumentJoint d;
            documents->InitialiserArticle(&d);
            d.NumeroRessource = ressource;
            d.NumeroFichierExterne = Fichier(GFEX_DocumentJoint, documents->GetCheminRelatif(ressource, nom));
            d.PathOriginalSurClient = QStringLiteral("C:\\Cours\\") + nom;
            // A number of 0 means the base has no file table. No later document could have its
            // file either, so the whole step stops before adding a document without one.
            if (!d.NumeroFichierExterne) return;
            const uint32_t document = documents->AjouterArticle(d);
            if (!liens || R.ContenusProgrammes.empty()) continue;
            TypeRelationDocumentJoint l{0, R.ContenusProgrammes[size_t(i) % R.ContenusProgrammes.size()],
                                        document};
            liens->AjouterArticle(l);
        }
    }

    // Import reports a day apart, each with its XML file; automatic runs of a few kinds of
    // data an hour apart, one in five failed.
    void Imports() {
        // A fixed date rather than today's, so the same description gives the same rows whenever
        // it is run. TDateTime counts in days: adding i moves a report by i days, and i / 24.0
        // moves a run by i hours.
        const TDateTime debut = EncodeDate(2026, 9, 1);
        if (auto* rapports = B->Objet<TXiRapportDImport>())
            for (int32_t i = 0; i < T.RapportsImport; ++i) {
                TypeRapportDImport r;
                rapports->InitialiserArticle(&r);
                r.Libelle = QStringLiteral("Import %1").arg(i + 1);
                r.Date = debut + i;
                r.Createur = R.Utilisateurs.empty() ? 0 : R.Utilisateurs[0];
                r.NumeroFichierExterne = Fichier(GFEX_RapportImport, rapports->NomFichierRapport(r.Libelle));
                r.ProduitsUtilisateurs = {int64_t(TypeProduitMessage::PKX_OV)};
                rapports->AjouterArticle(r);
            }
        if (auto* sources = B->Objet<TXiSourceImportAuto>()) {
            const QStringList types = {QStringLiteral("Eleves"), QStringLiteral("Professeurs"),
                                       QStringLiteral("Matieres"), QStringLiteral("Salles")};
            for (int32_t i = 0; i < T.ImportsAuto; ++i) {
                TypeSourceImportAuto s;
                sources->InitialiserArticle(&s);
                s.TypeDonnees = types[i % types.size()];
                s.DateDImport = debut + i / 24.0;
                // Runs 5, 10, 15 and so on fail, so fewer than five runs contain no failure.
                s.SansErreur = i % 5 != 4;
                // Only a successful run draws its line count, from 1 to 500; a failed one has 0
                // and leaves the sequence where it was.
                s.LignesOK = s.SansErreur ? int32_t(1 + Tirer(500)) : 0;
                if (!s.SansErreur) s.CauseErreur = QStringLiteral("Fichier illisible");
                s.CheminFichier = QStringLiteral("/srv/imports");
                s.NomFichier = s.TypeDonnees.toLower() + QStringLiteral(".csv");
                // Half a day, so the source was last changed twelve hours before its import.
                s.DateModifFichier = s.DateDImport - 0.5;
                s.ProduitsUtilisateurs = {int64_t(TypeProduitMessage::PKX_OV)};
                sources->AjouterArticle(s);
            }
        }
    }

    const TDescriptionPlanning& D;
    const TTaillesPlanning& T;
    TPlanningGenere& R;
    Lcg& Hasard;
    // Not owned: the base belongs to the result's Base pointer.
    TBaseXiOV* B;
};

}  // namespace

// Adds the record alone, with its genre, path and size; no content is supplied here. Callers must
// test for 0 before storing the number, as the steps that attach files do.
uint32_t AjouterFichierGenere(TBaseXiOV& ABase, uint32_t AGenre, const QString& AChemin, uint32_t ATaille) {
    auto* fichiers = ABase.Objet<TXiFichierExterne>();
    if (!fichiers) return 0;
    TypeFichierExterne f;
    fichiers->InitialiserArticle(&f);
    f.Genre = AGenre;
    f.CheminRelatif = AChemin;
    f.Taille = ATaille;
    return fichiers->AjouterArticle(f);
}

// Call it once the users, teachers, classes, subjects, students and courses are in AResultat,
// because the steps read their numbers from there and skip the rows that need a missing list.
void GenererAbsencesEtProgrammes(const TDescriptionPlanning& ADescription, TPlanningGenere& AResultat,
                                 Lcg& AHasard) {
    TGenerateurAbsencesGen(ADescription, AResultat, AHasard).Generer();
}

}  // namespace orv::test
