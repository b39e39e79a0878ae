// The generator's very last step, for a description with ReferencesCompletes: the rows
// the earlier steps made leave some references empty (a subject with no owner, a guardian
// with no civility, a letter sent to nobody but teachers and students). Here a row of each
// table is completed, or one is added, so that every reference a row may carry names an
// article somewhere, in every table it may name. Nothing is drawn: the rows completed are
// the first of their kind, the rows named the first or the second of theirs.
#include <type_traits>

#include "model/planning/Absences.h"
#include "model/planning/AnnulationCours.h"
#include "model/planning/Cours.h"
#include "model/planning/Cursus.h"
#include "model/planning/Eleve.h"
#include "model/planning/Famille.h"
#include "model/planning/Matiere.h"
#include "model/planning/MatiereCursus.h"
#include "model/planning/Messages.h"
#include "model/planning/MessagesEnvoyes.h"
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
#include "model/users/CopieUtilisateur.h"
#include "support/GenerateurPlanning.h"

namespace orv::test {

namespace {

class TGenerateurReferencesGen {
public:
    TGenerateurReferencesGen(TPlanningGenere& AResultat) : R(AResultat), B(*AResultat.Base) {}

    void Generer() {
        Proprietaires();
        Personnes();
        Ressources();
        Cours();
        Annulations();
        Absences();
        Messages();
        RelationsRessources();
        Apports();
    }

private:
    // The rank-th live article of X (from 0), 0 when it has fewer.
    template <class X>
    uint32_t Article(size_t ARang = 0) {
        size_t k = 0;
        for (uint32_t n : B.ObjetRequis<X>()->Numeros())
            if (k++ == ARang) return n;
        return 0;
    }
    // Article ANumero of X changed by AChanger, through the table's checked write.
    template <class X, class F>
    void Completer(uint32_t ANumero, F AChanger) {
        auto* table = B.ObjetRequis<X>();
        if (!ANumero) return;
        auto a = *table->GetPointeurArticleExistant(ANumero);
        AChanger(a);
        table->ModifierArticle(ANumero, a);
    }
    // A row of X with the table's defaults, filled by ARemplir; its number.
    template <class X, class F>
    uint32_t Ajouter(F ARemplir) {
        auto* table = B.ObjetRequis<X>();
        std::remove_cvref_t<decltype(*table->GetPointeurArticleExistant(0))> a;
        table->InitialiserArticle(&a);
        ARemplir(a);
        return table->AjouterArticle(a);
    }
    uint32_t Utilisateur() { return Article<TXiCopieUtilisateur>(); }
    uint32_t Professeur(size_t ARang = 0) { return ARang < R.Professeurs.size() ? R.Professeurs[ARang] : 0; }
    void Adresse(TypeAdresse& AAdresse) {
        AAdresse.Ville = Article<TXiLieu>();
        AAdresse.NumeroPays = Article<TXiPays>();
        AAdresse.NumeroProvince = Article<TXiProvince>();
    }

    // The owners of the rows that have one: the connected user's copy.
    void Proprietaires() {
        Completer<TXiCalendrier>(Article<TXiCalendrier>(1), [&](auto& c) { c.Proprietaire = Utilisateur(); });
        Completer<TXiMatiere>(Article<TXiMatiere>(), [&](auto& m) { m.Proprietaire = Utilisateur(); });
        Completer<TXiFamille>(Article<TXiFamille>(), [&](auto& f) { f.Proprietaire = Utilisateur(); });
        Completer<TXiCursus>(Article<TXiCursus>(), [&](auto& c) { c.Proprietaire = Utilisateur(); });
        Completer<TXiModule>(Article<TXiModule>(), [&](auto& m) { m.Proprietaire = Utilisateur(); });
    }

    // Addresses, civilities, places of birth, admission modes; a member of staff who is a
    // user.
    void Personnes() {
        Completer<TXiEleve>(Article<TXiEleve>(), [&](TypeEleve& e) {
            Adresse(e.Adresse);
            e.InfoNaissance.NumeroLieu = Article<TXiLieu>(1);
            e.InfoNaissance.Nationalite = Article<TXiPays>();
            e.InfoAnnee.NumeroModaliteAdmission = Article<TXiModaliteAdmission>();
            e.Proprietaire = Utilisateur();
        });
        Completer<TXiResponsable>(Article<TXiResponsable>(), [&](TypeResponsable& r) {
            Adresse(r.Adresse);
            r.NumeroCivilite = Article<TXiCivilite>();
        });
        Completer<TXiEntreprise>(Article<TXiEntreprise>(), [&](TypeEntreprise& e) {
            Adresse(e.Adresse);
            e.Responsable.NumeroCivilite = Article<TXiCivilite>();
            e.Responsable.NumeroFonction = Article<TXiFonctionDansEntreprise>();
        });
        Completer<TXiMaitreDeStage>(Article<TXiMaitreDeStage>(), [&](TypeMaitreDeStage& m) {
            m.NumeroCivilite = Article<TXiCivilite>(1);
        });
        Ajouter<TXiPersonnel>([&](TypePersonnel& p) {
            p.Genre = TypeGenrePersonnel::GP_CopieUtilisateur;
            p.NoTableExterne = Utilisateur();
            p.NumeroCivilite = Article<TXiCivilite>();
            p.Nom = QStringLiteral("Secrétariat");
        });
    }

    // The first teacher's province, status, owner and default hourly cost.
    void Ressources() {
        Completer<TXiRessource>(Professeur(), [&](TypeRessource& r) {
            Adresse(r.Adresse);
            r.NumeroStatut = Article<TXiStatutProfesseur>();
            r.Proprietaire = Utilisateur();
            r.CoutHoraireDefaut = Article<TXiCoutHoraire>();
        });
    }

    // A plain course (neither parent nor child) made and last changed by a teacher, owned,
    // grouped, on a site, blamed on a teacher and copying another course.
    void Cours() {
        auto* cours = B.ObjetRequis<TXiCours>();
        uint32_t simple = 0;
        for (uint32_t n : R.Cours)
            if (!cours->EstCoursPere(n) && !cours->EstCoursFils(n)) simple = n;
        Completer<TXiCours>(simple, [&](TypeCours& c) {
            c.Proprietaire = Utilisateur();
            c.NumeroRegroupement = Article<TXiRegroupementCours>();
            c.NumeroSite = Article<TXiSite>();
            c.NumeroRessourceEchec = Professeur(1);
            c.NumeroCoursCopie = R.Cours.front() == simple ? R.Cours.back() : R.Cours.front();
            c.GenreCreateur = TypeGenreModifiant::dmRessource;
            c.Createur = Professeur();
            c.GenreDernierModifiant = TypeGenreModifiant::dmRessource;
            c.DernierModifiant = Professeur();
        });
    }

    // The first cancellation by a user on a site, the second by a teacher.
    void Annulations() {
        Completer<TXiAnnulationCours>(Article<TXiAnnulationCours>(), [&](TypeAnnulationCours& a) {
            a.GenreModifiant = TypeGenreModifiant::dmUtilisateur;
            a.Modifiant = Utilisateur();
            a.NumeroSite = Article<TXiSite>();
        });
        Completer<TXiAnnulationCours>(Article<TXiAnnulationCours>(1), [&](TypeAnnulationCours& a) {
            a.GenreModifiant = TypeGenreModifiant::dmRessource;
            a.Modifiant = Professeur();
        });
    }

    // The default motive and the first absence with their letters and SMS.
    void Absences() {
        Completer<TXiMotifAbsence>(Article<TXiMotifAbsence>(), [&](TypeMotifAbsence& m) {
            m.LettreTypeEleve = Article<TXiLettreType>();
            m.LettreTypeResponsable = Article<TXiLettreType>(1);
            m.SMSTypeEleve = Article<TXiSMSType>();
            m.SMSTypeResponsable = Article<TXiSMSType>(1);
        });
        Completer<TXiAbsenceEleve>(Article<TXiAbsenceEleve>(), [&](TypeAbsenceEleve& a) {
            a.NumeroMotifAbsence = Article<TXiMotifAbsence>();
            a.NumeroLettreTypeEleve = Article<TXiLettreType>();
            a.NumeroLettreTypeResponsable = Article<TXiLettreType>(1);
            a.NumeroSMSTypeEleve = Article<TXiSMSType>();
            a.NumeroSMSTypeResponsable = Article<TXiSMSType>(1);
        });
    }

    // The first person of each kind a message may go to or be about.
    uint32_t Individu(TypeGenreIndividuMessage AGenre) {
        switch (AGenre) {
            case TypeGenreIndividuMessage::GIM_Enseignant:
                return Professeur();
            case TypeGenreIndividuMessage::GIM_Etudiant:
                return Article<TXiEleve>();
            case TypeGenreIndividuMessage::GIM_Parent:
                return Article<TXiResponsable>();
            case TypeGenreIndividuMessage::GIM_Personnel:
                return Article<TXiPersonnel>();
            case TypeGenreIndividuMessage::GIM_ResponsableEntreprise:
                return Article<TXiEntreprise>();
            case TypeGenreIndividuMessage::GIM_MaitreDeStage:
                return Article<TXiMaitreDeStage>();
        }
        return 0;
    }

    // A letter and an SMS to and about each kind of person.
    void Messages() {
        for (int32_t g = 0; g < InfoEnumeration<TypeGenreIndividuMessage>.Nombre; ++g) {
            const uint32_t individu = Individu(TypeGenreIndividuMessage(g));
            Ajouter<TXiLettreEnvoyee>([&](TypeLettreEnvoyeeCP& l) {
                l._GenreDestinataire = l._GenreCible = g;
                l.NumeroDestinataire = l.NumeroCible = individu;
                l.NomDestinataire = l.NomCible = QStringLiteral("Personne %1").arg(individu);
                l.DateEnvoi = 46000.0 + g;
                l.NumeroLettreType = Article<TXiLettreType>();
                l.NumeroEntete = Article<TXiEntete>();
                l.ProduitEnvoyeur = TypeProduitMessage::PKX_OV;
                l.Media.Inclure(TypeMediaMessage::MLE_Lettre);
            });
            Ajouter<TXiSMSEnvoye>([&](TypeSMSEnvoyeCP& s) {
                s._GenreDestinataire = s._GenreCible = g;
                s.NumeroDestinataire = s.NumeroCible = individu;
                s.NomDestinataire = s.NomCible = QStringLiteral("Personne %1").arg(individu);
                s.TelDestinataire = QStringLiteral("0600000000");
                s.DateEnvoi = 46000.0 + g;
                s.NumeroSMSType = Article<TXiSMSType>();
                s.Texte = QStringLiteral("Message");
                s.ProduitEnvoyeur = TypeProduitMessage::PKX_OV;
            });
        }
    }

    // A teacher's own name for a subject, and an hourly cost for a class.
    void RelationsRessources() {
        Completer<TXiRelationRessourceMatiere>(
            Article<TXiRelationRessourceMatiere>(),
            [&](TypeRelationRessourceMatiere& r) { r.NumeroMatierePerso = Article<TXiMatiere>(1); });
        Ajouter<TXiRelationCoutProfesseur>([&](TypeRelationCoutProfesseur& r) {
            r.NumeroProfesseur = Professeur(1);
            r.NumeroPromotion = R.Classes.empty() ? 0 : R.Classes.front();
            r.NumeroCout = Article<TXiCoutHoraire>();
        });
    }

    // A subject of a module, besides those of the curricula.
    void Apports() {
        Ajouter<TXiMatiereCursus>([&](TypeMatiereCursus& m) {
            m.NumeroMatiere = Article<TXiMatiere>();
            m.GenreApport = TypeGenreApport::ApportModule;
            m.NumeroElement = Article<TXiModule>();
            m.NumeroLibelle = Article<TXiLibelleMatiereCursus>();
            m.ECTS = 2;
        });
    }

    TPlanningGenere& R;
    TBaseXiOV& B;
};

}  // namespace

void GenererReferencesCompletes(const TDescriptionPlanning&, TPlanningGenere& AResultat) {
    TGenerateurReferencesGen(AResultat).Generer();
}

}  // namespace orv::test
