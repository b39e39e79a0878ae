// The record rules of the courses, booking requests, print formats, establishment kinds,
// subjects and user copies, each run alone on its table of a small generated planning
// with one planted defect per case; the services they call are recording stand-ins.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "basefiles/VerificateursTables.h"
#include "foundation/application/ApplicationCommune.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/Cours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/Etablissement.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Matiere.h"
#include "model/users/CopieUtilisateur.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/GenerateurPlanning.h"
#include "support/ListeServicesFactices.h"

namespace orv {
namespace {

// Records every call. The deletions (one method for every interface here) remove the
// row from the table the test names; the renamings are made for real.
class TServicesReglesEssai : public TObjetInterfacable,
                             public virtual IServiceEtablissement,
                             public virtual IServiceGenreEtablissement,
                             public virtual IServiceCopieGroupeUtilisateur,
                             public virtual IServiceCopieUtilisateur {
    ORV_INTERFACES(TObjetInterfacable, IServiceEtablissement, IServiceGenreEtablissement,
                   IServiceCopieGroupeUtilisateur, IServiceCopieUtilisateur)
public:
    TServicesReglesEssai() : TObjetInterfacable(true) {}
    // The renaming overrides below dereference this without a check, so it must point at the
    // planning under test before a correcting run.
    TBaseXiOV* Base = nullptr;
    // While this is null a deletion is only recorded and the row stays. A record number doesn't
    // say which table it belongs to, so the test has to choose the table before correcting.
    TXiClientServeur_* TableSupprimee = nullptr;
    QStringList Appels;

    void SupprimerLigne(uint32_t n) {
        Appels << u"Supprimer %1"_qs.arg(n);
        if (TableSupprimee) TableSupprimee->SupprimerArticle(n);
    }
    void Supprimer(TNumero<TXiGenreEtablissement> n) override { SupprimerLigne(n); }
    void Supprimer(TNumero<TXiCopieGroupeUtilisateur> n) override { SupprimerLigne(n); }
    void Supprimer(TNumero<TXiCopieUtilisateur> n) override { SupprimerLigne(n); }
    // A kind of 0 takes the establishment off its kind. The change really reaches the planning, so
    // a later rule run or deletion sees the establishment already detached.
    void ModifierGenreEtablissement(TNumero<TXiEtablissement> e, TNumero<TXiGenreEtablissement> g) override {
        Appels << u"ModifierGenreEtablissement %1 %2"_qs.arg(e).arg(g);
        auto* t = Base->Objet<TXiEtablissement>();
        // The row is copied, changed and stored through ModifierArticle rather than written
        // through the pointer; the two renamings below do the same.
        TypeEtablissement r = *t->GetPointeurArticleExistant(e);
        r.NumeroGenreEtablissement = g;
        t->ModifierArticle(e, r);
    }
    void ModifierNom(TNumero<TXiCopieGroupeUtilisateur> n, const QString& nom) override {
        Appels << u"ModifierNom %1 %2"_qs.arg(n).arg(nom);
        auto* t = Base->Objet<TXiCopieGroupeUtilisateur>();
        TypeCopieGroupeUtilisateur r = *t->GetPointeurArticleExistant(n);
        r.Nom = nom;
        t->ModifierArticle(n, r);
    }
    // Both names travel in one call, so a copy with two wrong names is mended by a single log
    // entry.
    void ModifierIdentite(TNumero<TXiCopieUtilisateur> n, const QString& nom,
                          const QString& prenom) override {
        // The two names go into one arg call, which fills %2 and %3 in a single pass: a name that
        // itself contained "%3" would not be substituted again.
        Appels << u"ModifierIdentite %1 %2 %3"_qs.arg(n).arg(nom, prenom);
        auto* t = Base->Objet<TXiCopieUtilisateur>();
        TypeCopieUtilisateur r = *t->GetPointeurArticleExistant(n);
        r.Nom = nom;
        r.Prenom = prenom;
        t->ModifierArticle(n, r);
    }
    // Not called by the verifiers.
    void ModifierNom(TNumero<TXiEtablissement>, const QString&) override {}
    void Creer(const QString&, TNumero<TXiGenreEtablissement>&) override {}
    void Creer(uint32_t, const QString&, TNumero<TXiEtablissement>&) override {}
    void Creer(uint32_t, const QString&, TNumero<TXiCopieGroupeUtilisateur>&) override {}
    void Creer(uint32_t, const QString&, TNumero<TXiCopieUtilisateur>&) override {}
    void TransfererLesDonneesProprietairesA(TNumero<TXiCopieUtilisateur>,
                                            TNumero<TXiCopieUtilisateur>) override {}
    void ModifierRang(TNumero<TXiEtablissement>, uint32_t) override {}
    void ModifierAdresse(TNumero<TXiEtablissement>, const QString&) override {}
    void ModifierNumeroRNE(TNumero<TXiEtablissement>, const QString&) override {}
    void ModifierCP(TNumero<TXiEtablissement>, const QString&) override {}
    void ModifierVille(TNumero<TXiEtablissement>, const QString&) override {}
    void ModifierTelSecretariat(TNumero<TXiEtablissement>, const QString&) override {}
    void ModifierFax(TNumero<TXiEtablissement>, const QString&) override {}
    void ModifierOrigineConstruction(TNumero<TXiEtablissement>, TypeOrigineConstruction) override {}
    void ModifierCheminExportSemravel(TNumero<TXiEtablissement>, const QString&) override {}
    void ModifierNumeroHebergement(TNumero<TXiEtablissement>, const QString&) override {}
    void CreerSurModele(TypeGenreEtablissement&, TNumero<TXiGenreEtablissement>&) override {}
    void ModifierLibelle(TNumero<TXiGenreEtablissement>, const QString&) override {}
};

// The subject service's stand-in: its deletion is recorded with the others' calls.
class TServiceMatiereReglesEssai : public TObjetInterfacable, public virtual IServiceMatiere {
    ORV_INTERFACES(TObjetInterfacable, IServiceMatiere)
public:
    TServiceMatiereReglesEssai() : TObjetInterfacable(true) {}
    // The recorder that owns the common log. Supprimer dereferences it unchecked, so SetUp
    // connects it before any rule runs.
    TServicesReglesEssai* Autres = nullptr;

    // Hands the number to the common recorder, which logs it and deletes the row if a table was
    // named. The result is null in both cases.
    Ref<IResultat> Supprimer(TNumero<TXiMatiere> n) override {
        Autres->SupprimerLigne(n);
        return nullptr;
    }
    // Not called by the verifiers.
    void Creer(const QString&, const QString&, TColor, TNumero<TXiMatiere>&) override {}
    void ModifierChampsImportation(TNumero<TXiMatiere>, const QString&, const QString&, const QString&,
                                   int32_t, int32_t, const QString&) override {}
    void ModifierCode(TNumero<TXiMatiere>, const QString&) override {}
    void ModifierLibelle(TNumero<TXiMatiere>, const QString&) override {}
    void ModifierNomComplet(TNumero<TXiMatiere>, const QString&) override {}
    void ModifierIdentifiant(TNumero<TXiMatiere>, const QString&) override {}
    void ModifierCoeff(TNumero<TXiMatiere>, uint32_t) override {}
    Ref<IResultat> ModifierMHJDuTableau(const TTableauNumeros<TXiMatiere>&, int32_t,
                                        TypeOptionOperationTableau) override {
        return nullptr;
    }
    Ref<IResultat> ModifierMHHDuTableau(const TTableauNumeros<TXiMatiere>&, int32_t,
                                        TypeOptionOperationTableau) override {
        return nullptr;
    }
    void ModifierMaxHeuresJour(TNumero<TXiMatiere>, int32_t) override {}
    void ModifierMaxHeuresHebdo(TNumero<TXiMatiere>, int32_t) override {}
    void ModifierCouleur(TNumero<TXiMatiere>, TColor) override {}
    Ref<IResultat> ModifierCouleurTableau(const TTableauNumeros<TXiMatiere>&, TColor,
                                          TypeOptionOperationTableau) override {
        return nullptr;
    }
    void ModifierPublication(TNumero<TXiMatiere>, bool) override {}
    Ref<IResultat> ModifierPublicationTableau(const TTableauNumeros<TXiMatiere>&, bool,
                                              TypeOptionOperationTableau) override {
        return nullptr;
    }
    void ModifierNonImprimable(TNumero<TXiMatiere>, bool) override {}
    void ModifierProprio(TNumero<TXiMatiere>, TNumero<TXiCopieUtilisateur>) override {}
    Ref<IResultat> ModifierProprioTableau(const TTableauNumeros<TXiMatiere>&, TNumero<TXiCopieUtilisateur>,
                                          TypeOptionOperationTableau) override {
        return nullptr;
    }
    Ref<IResultat> EffacerIdentifiantTableau(const TTableauNumeros<TXiMatiere>&,
                                             TypeOptionOperationTableau) override {
        return nullptr;
    }
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiMatiere>&, TypeOptionOperationTableau) override {
        return nullptr;
    }
};

class VerificateursReglesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Planning = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
        // A plain pointer to the base held by Planning, valid only as long as Planning keeps it.
        Base = Planning.Base.get();
        Services.Servir(*Base);
        ServiceMatiere->Autres = &*Services;
        // Services covers just the four interfaces in its template list, so the subject service is
        // registered by hand under its own IID. The cast picks the IServiceMatiere part of the
        // object, which is what the proxy has to hand out.
        Ref<test::TProxyServiceFactice> proxy = Creer<test::TProxyServiceFactice>();
        proxy->SetService(Ref<IInterface>(static_cast<IServiceMatiere*>(ServiceMatiere.get())));
        Base->ProxiesServices()->SetProxy(IServiceMatiere::IID, Ref<IProxyServiceInvocable>(proxy.get()));
        Verificateur = TVerificateurBase::CreerVerificateur<TVerificateurBaseOV>(
            static_cast<TBaseXi*>(Base), false, TypeOptionsVerification{});
    }
    // The record rules of one table alone; the report's text.
    QString Verifier(TXiClientServeur_* ATable, bool ACorriger = false) {
        // Correction is asked for call by call, so the same verifier can first report a defect
        // with the data left alone and then mend it.
        TypeOptionsVerification options{OV_InvocationManuelle};
        if (ACorriger) options = options + OV_AvecCorrection;
        Ref<IOptionsVerification> o;
        CreerOptionsVerification(options, o);
        Ref<IErreur> e;
        TVerificateurTable* v = Verificateur->ChercherVerificateurDeTable(ATable);
        // An ASSERT can't be used here because it returns without a value and this method returns
        // a QString. The failure is recorded instead, and the test on v below avoids a null call.
        EXPECT_NE(v, nullptr);
        if (v) v->VerifierSpecifiques(o.get(), nullptr, e);
        // No error object means nothing was reported and gives the empty string, which the tests
        // read as "no defect left".
        return e ? MessageResultatComplet(e.get(), u"\n"_qs) : QString();
    }
    template <class X>
    X* T() const {
        return Base->ObjetRequis<X>();
    }
    // The count also serves the tests as the off-grid place: with N places in the week, a place
    // equal to N is on no slot, and a place above N is a defect.
    int32_t NombrePlaces() const { return T<TParametresTemps>()->NombrePlacesSemaine(); }

    test::TPlanningGenere Planning;
    TBaseXiOV* Base = nullptr;
    test::TListeServicesFactices<TServicesReglesEssai, IServiceEtablissement, IServiceGenreEtablissement,
                                 IServiceCopieGroupeUtilisateur, IServiceCopieUtilisateur>
        Services;
    Ref<TServiceMatiereReglesEssai> ServiceMatiere{Creer<TServiceMatiereReglesEssai>()};
    Possede<TVerificateurBaseOV> Verificateur;
};

// The baseline for the other tests: a report that must be empty after a correction proves
// something only if the generated rows start without defects. The element type of the list is
// spelled out because the table pointers have different types, and the class name in the message
// tells which table failed.
TEST_F(VerificateursReglesTest, TheGeneratedTablesHoldNoDefect) {
    for (TXiClientServeur_* t : std::initializer_list<TXiClientServeur_*>{
             T<TXiCours>(), T<TXiDemandeReservation>(), T<TXiDemandeReservationHistoriqueCours>(),
             T<TXiFormatImpression>(), T<TXiGenreEtablissement>(), T<TXiMatiere>(),
             T<TXiCopieGroupeUtilisateur>(), T<TXiCopieUtilisateur>()})
        EXPECT_EQ(Verifier(t).toStdString(), "") << t->ClassName().toStdString();
}

// A state beyond the last one, and weeks outside 1..52: the course is mended in place.
TEST_F(VerificateursReglesTest, ACourseWithAnUnknownStateOrWeeksOutsideTheYearIsMended) {
    auto* cours = T<TXiCours>();
    const int32_t horsGrille = NombrePlaces();
    const int64_t horsAnnee = int64_t(1) | (int64_t(1) << 60);  // week 0 and a bit beyond week 52
    // Planter puts the defect into a copy of a sound row, Texte is the start of the expected
    // report line, and Attendu compares the mended row with the row as it was before planting.
    struct Cas {
        const char* Nom;
        uint32_t Cours;
        std::function<void(TypeCours&)> Planter;
        const char* Texte;
        std::function<void(const TypeCours& AApres, const TypeCours& ASain)> Attendu;
    };
    // The mended state follows from the place: a course off the grid becomes APoser, one that
    // holds a place becomes Pose. Hence one case of an unknown state for each side.
    const Cas cas[] = {
        {"unknown state off the grid", Planning.CoursNonPose,
         [&](TypeCours& c) {
             // The place is planted along with the state, since it decides which state the
             // correction chooses.
             c.Etat = TypeEtatCours(9);
             c.Place = horsGrille;
         },
         "Etat du cours incorrect",
         [](const TypeCours& c, const TypeCours&) { EXPECT_EQ(c.Etat, TypeEtatCours::APoser); }},
        {"unknown state on the grid", Planning.CoursPose, [](TypeCours& c) { c.Etat = TypeEtatCours(7); },
         "Etat du cours incorrect",
         [](const TypeCours& c, const TypeCours&) { EXPECT_EQ(c.Etat, TypeEtatCours::Pose); }},
        {"weeks outside the year", Planning.CoursPose,
         [&](TypeCours& c) {
             // The extra bits are OR-ed onto the weeks the course already has, so the comparison
             // with the sound row shows that the correction removes those bits and keeps the real
             // weeks.
             c.DomaineCours = TypeDomaine::DepuisImage(c.DomaineCours.Image() | horsAnnee);
             c.DomainePotentiel = TypeDomaine::DepuisImage(c.DomainePotentiel.Image() | horsAnnee);
         },
         "Domaines du cours incorrects",
         // Only the weeks outside the year go.
         [](const TypeCours& c, const TypeCours& sain) {
             EXPECT_EQ(c.DomaineCours.Image(), sain.DomaineCours.Image());
             EXPECT_EQ(c.DomainePotentiel.Image(), sain.DomainePotentiel.Image());
         }},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Nom);
        // Kept for two uses: as the reference for Attendu, and to restore the row at the end of
        // the case.
        const TypeCours sain = *cours->GetPointeurArticleExistant(k.Cours);
        TypeCours c = sain;
        k.Planter(c);
        // Stops the test if the row can't be planted, because the checks below would then be
        // looking at a sound course.
        ASSERT_TRUE(cours->ModifierArticleSansControle(k.Cours, c));
        // For course 12 with a bad state this gives "Etat du cours incorrect (Table TXiCours
        // ArticleNumero 12)", which ties the message to the planted row and not just to the rule.
        const QString attendu =
            QString::fromUtf8(k.Texte) + u" (Table TXiCours ArticleNumero %1)"_qs.arg(k.Cours);
        EXPECT_TRUE(Verifier(cours).contains(attendu)) << Verifier(cours).toStdString();
        Verifier(cours, true);
        k.Attendu(*cours->GetPointeurArticleExistant(k.Cours), sain);
        // A second plain run must find nothing, which shows that the correction leaves no other
        // defect of this table behind.
        EXPECT_EQ(Verifier(cours).toStdString(), "");
        // Two cases share the placed course, so each one must give back the sound row before the
        // next starts.
        ASSERT_TRUE(cours->ModifierArticleSansControle(k.Cours, sain));
    }
}

TEST_F(VerificateursReglesTest, BookingRequestsAgreeWithTheirHistoryAndItsPlace) {
    auto* demandes = T<TXiDemandeReservation>();
    auto* historiques = T<TXiDemandeReservationHistoriqueCours>();
    TypeDemandeReservationHistoriqueCours h;
    historiques->InitialiserArticle(&h);
    // Five above the off-grid place: in a week of 60 places this plants 65, and the correction
    // must bring it back to exactly 60.
    h.Place = NombrePlaces() + 5;
    // This row is used again below: once its place is mended it is the history wrongly attached to
    // a waiting request.
    const uint32_t historique = historiques->AjouterArticle(h);
    EXPECT_TRUE(Verifier(historiques).contains(u"Une place plus grande que NONPLACE"_qs));
    Verifier(historiques, true);
    EXPECT_EQ(historiques->GetPointeurArticleExistant(historique)->Place, NombrePlaces());

    // Adds a request made by the first generated teacher and returns its number. A history of 0
    // means none is attached, so state and history can be set against each other freely.
    const auto demande = [&](TypeEtatDemandeReservation etat, uint32_t AHistorique) {
        TypeDemandeReservation d;
        demandes->InitialiserArticle(&d);
        d.GenreDemandeur = TypeDemandeurDemandeReservation::ddrProfesseur;
        d.NumeroDemandeur = Planning.Professeurs.at(0);
        d.EtatDemande = etat;
        d.HistoriqueCours = AHistorique;
        return demandes->AjouterArticle(d);
    };
    // A validated request needs a history and this one has none; the waiting request further down
    // is the opposite mismatch.
    const uint32_t validee = demande(TypeEtatDemandeReservation::tdrDemandeValidee, 0);
    const QString sansHistorique = Verifier(demandes);
    EXPECT_TRUE(sansHistorique.contains(u"Demande Annulée/Validée/Refusée sans historique cours affecté"_qs))
        << sansHistorique.toStdString();
    // Removed so that the next reports concern the waiting request alone.
    demandes->SupprimerArticle(validee);
    const uint32_t enAttente = demande(TypeEtatDemandeReservation::tdrDemandeAttente, historique);
    EXPECT_TRUE(Verifier(demandes).contains(u"Demande en attente avec un historique cours affecté"_qs));
    // Reported only: the request stays as it is.
    Verifier(demandes, true);
    EXPECT_EQ(demandes->GetPointeurArticleExistant(enAttente)->HistoriqueCours, historique);
}

TEST_F(VerificateursReglesTest, APrintFormatOutsideAFileOfItsKindIsDeleted) {
    auto* formats = T<TXiFormatImpression>();
    auto* fichiers = T<TXiFichierExterne>();
    // A file that exists but is of the user format kind, while the formats below are models: the
    // reference resolves, and only the kind is wrong.
    const uint32_t mauvaisGenre =
        test::AjouterFichierGenere(*Base, GFEX_FormatImpression, u"modele.fmt"_qs, 10);
    struct Cas {
        const char* Nom;
        uint32_t Fichier;
        // The two texts must match the report to the letter, including the double space before
        // "n°" in the second. The %1 is filled with the number of the format once it has been
        // added.
        const char16_t* Texte;
    } const cas[] = {
        {"a model in a user's format file", mauvaisGenre,
         u"Les parametres d'impression n°%1 référence un fichier du mauvais genre"},
        {"a file that is gone", 999999,
         u"Les parametres d'impression  n°%1 référence un fichier externe inexistant"},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Nom);
        TypeFormatImpression f;
        formats->InitialiserArticle(&f);
        f.NomDuFormat = QString::fromUtf8(k.Nom);
        f.GenreFormat = TypeGenreFormatImpression::GFI_Modele;
        // The format is added pointing at a file that exists, and the case's own number is written
        // afterwards by the unchecked call. That makes it possible to plant 999999, which names no
        // file.
        f.NumeroFichierExterne = mauvaisGenre;
        const uint32_t n = formats->AjouterArticle(f);
        f.NumeroFichierExterne = k.Fichier;
        ASSERT_TRUE(formats->ModifierArticleSansControle(n, f));
        const QString rapport = Verifier(formats);
        EXPECT_TRUE(rapport.contains(QString::fromUtf16(k.Texte).arg(n))) << rapport.toStdString();
        Verifier(formats, true);
        EXPECT_FALSE(formats->ArticleExiste(n));
    }
    // Only the format goes; the file it wrongly pointed at must survive both corrections.
    EXPECT_TRUE(fichiers->ArticleExiste(mauvaisGenre));
}

TEST_F(VerificateursReglesTest, AnEmptyEstablishmentKindIsTakenOffItsEstablishmentsThenDeleted) {
    auto* genres = T<TXiGenreEtablissement>();
    auto* etablissements = T<TXiEtablissement>();
    // Added just as InitialiserArticle leaves it: the empty label is the defect.
    TypeGenreEtablissement g;
    genres->InitialiserArticle(&g);
    const uint32_t vide = genres->AjouterArticle(g);
    const uint32_t etablissement = etablissements->ListeNumeros().at(0);
    TypeEtablissement e = *etablissements->GetPointeurArticleExistant(etablissement);
    // Gives the empty kind a user, so that the correction has a reference to clear before it
    // deletes.
    e.NumeroGenreEtablissement = vide;
    etablissements->ModifierArticle(etablissement, e);
    EXPECT_TRUE(Verifier(genres).contains(u"Le genre établissement n°%1 a un libellé vide."_qs.arg(vide)));
    // Must be set before the correcting run, otherwise the deletion would be logged but the kind
    // would still exist at the end.
    Services->TableSupprimee = genres;
    Verifier(genres, true);
    // The order is part of the check: the establishment is set to kind 0 first, and only then is
    // the kind deleted. For establishment 1 and kind 5 the log reads "ModifierGenreEtablissement 1
    // 0", then "Supprimer 5".
    EXPECT_EQ(Services->Appels, (QStringList{u"ModifierGenreEtablissement %1 0"_qs.arg(etablissement),
                                             u"Supprimer %1"_qs.arg(vide)}));
    EXPECT_FALSE(genres->ArticleExiste(vide));
}

TEST_F(VerificateursReglesTest, AnUnnamedSubjectIsDeletedThroughItsService) {
    auto* matieres = T<TXiMatiere>();
    TypeMatiere m;
    matieres->InitialiserArticle(&m);
    // The code is filled in, which leaves the empty label as the reason for the report.
    m.CodeMatiere = u"SANS"_qs;
    const uint32_t n = matieres->AjouterArticle(m);
    EXPECT_TRUE(Verifier(matieres).contains(u"La matière n°%1 a un libellé vide."_qs.arg(n)));
    Services->TableSupprimee = matieres;
    Verifier(matieres, true);
    EXPECT_EQ(Services->Appels, QStringList{u"Supprimer %1"_qs.arg(n)});
    EXPECT_FALSE(matieres->ArticleExiste(n));
}

// A Boolean byte other than 0 and 1, as a faulty writer could leave it in a file.
TEST_F(VerificateursReglesTest, ASubjectFlagThatIsNeitherZeroNorOneBecomesTrue) {
    auto* matieres = T<TXiMatiere>();
    const uint32_t n = Planning.Matieres.at(0);
    // The field is looked up by name to get its offset in the record, so the test doesn't depend
    // on the layout of the subject.
    const TInfoChamp* champ = TInfosChamps::GetInfoChamp(matieres->GetInfosChamps(), u"NonImprimable");
    ASSERT_NE(champ, nullptr);
    // Assigning 2 to a bool would store true, that is 1. Copying the raw byte to the field's
    // offset is what gets the value 2 into the row, and the field is read as a bool only after the
    // correction.
    const uint8_t deux = 2;
    std::memcpy(static_cast<char*>(matieres->ContenuArticle(matieres->Article(n))) + champ->FOffset, &deux,
                1);
    EXPECT_TRUE(Verifier(matieres).contains(
        u"La matière n°%1 a un champ de type booléen dont l'ORD ne vaut ni 0 ni 1."_qs.arg(n)));
    Verifier(matieres, true);
    EXPECT_TRUE(matieres->GetPointeurArticleExistant(n)->NonImprimable);
    EXPECT_EQ(Verifier(matieres).toStdString(), "");
}

// Adds a users base, with a registered profile, to the planning fixture, so that copies in the
// planning can be compared with the users and groups they come from.
class VerificateursCopiesTest : public VerificateursReglesTest {
protected:
    void SetUp() override {
        // Must run first: the loops below already need Base and its tables.
        VerificateursReglesTest::SetUp();
        Profil = Utilisateurs.Profil(u"Planning"_qs, u"8080"_qs);
        Utilisateurs.Enregistrer(Profil);
        // The generated copies name users of no users base: detached, they stay out of
        // the cases below.
        auto* groupes = T<TXiCopieGroupeUtilisateur>();
        for (uint32_t n : groupes->ListeNumeros()) {
            TypeCopieGroupeUtilisateur g = *groupes->GetPointeurArticleExistant(n);
            g.NoOriginal = 0;
            groupes->ModifierArticle(n, g);
        }
        auto* copies = T<TXiCopieUtilisateur>();
        for (uint32_t n : copies->ListeNumeros()) {
            TypeCopieUtilisateur c = *copies->GetPointeurArticleExistant(n);
            c.NoOriginal = 0;
            copies->ModifierArticle(n, c);
        }
    }
    // AOriginal is a number in the users base, 0 for a copy without an original. The new row's
    // number in the planning is returned. The braces fill the record in field order.
    uint32_t CopieGroupe(uint32_t AOriginal, const QString& ANom) {
        TypeCopieGroupeUtilisateur g{0, AOriginal, ANom};
        return T<TXiCopieGroupeUtilisateur>()->AjouterArticle(g);
    }
    // AGroupe is the number of a group copy in the planning, not of a group in the users base; 0
    // means no group.
    uint32_t Copie(uint32_t AOriginal, const QString& ANom, const QString& APrenom, uint32_t AGroupe = 0) {
        TypeCopieUtilisateur c{0, AOriginal, ANom, APrenom, AGroupe};
        return T<TXiCopieUtilisateur>()->AjouterArticle(c);
    }
    // The users base creates the user from the last name alone, so the first name is written in a
    // second step.
    uint32_t Utilisateur(const QString& ANom, const QString& APrenom) {
        const uint32_t u = Utilisateurs.Utilisateur(ANom);
        TypeUtilisateur r = *Utilisateurs.Utilisateurs().GetPointeurArticleExistant(u);
        r.Prenom = APrenom;
        Utilisateurs.Utilisateurs().ModifierArticle(u, r);
        return u;
    }

    test::TBaseUtilisateursEssai Utilisateurs;
    uint32_t Profil = 0;
};

TEST_F(VerificateursCopiesTest, GroupCopiesFollowTheirGroupOrGoWithoutOne) {
    auto* copies = T<TXiCopieGroupeUtilisateur>();
    const uint32_t groupe = Utilisateurs.Groupe(u"Scolarité"_qs, GA_Modif);
    const uint32_t perime = CopieGroupe(groupe, u"Ancien nom"_qs);
    // No group has the number 999. The name is filled in, so the link is this copy's sole defect.
    const uint32_t orpheline = CopieGroupe(999, u"Orpheline"_qs);
    const uint32_t anonyme = CopieGroupe(0, QString());
    const QString rapport = Verifier(copies);
    for (const QString& ligne :
         {u"La copie groupe utilisateur n°%1 a un champ nom pas à jour."_qs.arg(perime),
          u"NoOriginal incorrect (Table TXiCopieGroupeUtilisateur ArticleNumero %1)"_qs.arg(orpheline),
          u"La copie groupe utilisateur n°%1 a un champ nom non renseigné."_qs.arg(anonyme)})
        EXPECT_TRUE(rapport.contains(ligne)) << ligne.toStdString() << "\n" << rapport.toStdString();
    Verifier(copies, true);
    // Only the renaming passes through the service. The log holds nothing else, so the cleared
    // link and the deletion of the nameless copy are made by the verifier directly.
    EXPECT_EQ(Services->Appels, QStringList{u"ModifierNom %1 Scolarité"_qs.arg(perime)});
    // A copy whose group can't be found is kept and merely loses its link, while the copy with
    // neither original nor name is deleted.
    EXPECT_EQ(copies->GetPointeurArticleExistant(orpheline)->NoOriginal, 0u);
    EXPECT_FALSE(copies->ArticleExiste(anonyme));
    EXPECT_EQ(Verifier(copies).toStdString(), "");
}

TEST_F(VerificateursCopiesTest, UserCopiesFollowTheirUserAndTheGroupOfThePlanningInService) {
    auto* copies = T<TXiCopieUtilisateur>();
    const uint32_t groupe = Utilisateurs.Groupe(u"Scolarité"_qs, GA_Modif);
    const uint32_t autre = Utilisateurs.Groupe(u"Autre"_qs, GA_Modif);
    const uint32_t copieGroupe = CopieGroupe(groupe, u"Scolarité"_qs);
    const uint32_t copieAutre = CopieGroupe(autre, u"Autre"_qs);
    const uint32_t martin = Utilisateur(u"Martin"_qs, u"Anne"_qs);
    // This assignment, made for the registered profile, decides which group is right for Martin:
    // copies of this user must point at copieGroupe and not at copieAutre.
    Utilisateurs.Affecter(martin, Profil, groupe);
    // The first name differs last, so it is the defect reported.
    const uint32_t perimee = Copie(martin, u"Martine"_qs, u"Ann"_qs, copieGroupe);
    // Both names agree with the user, so the group alone is wrong here, whereas the copy above has
    // the right group and two wrong names.
    const uint32_t malRangee = Copie(martin, u"Martin"_qs, u"Anne"_qs, copieAutre);
    const QString rapport = Verifier(copies);
    for (const QString& ligne :
         {u"La copie utilisateur n°%1 a un champ prenom pas à jour."_qs.arg(perimee),
          u"La copie utilisateur n°%1 a un champ NoCopieGroupe pas à jour."_qs.arg(malRangee)})
        EXPECT_TRUE(rapport.contains(ligne)) << ligne.toStdString() << "\n" << rapport.toStdString();
    EXPECT_FALSE(rapport.contains(u"n°%1 a un champ nom pas à jour."_qs.arg(perimee)));
    Verifier(copies, true);
    // One call carries both current names, although only the first name was reported. The group of
    // the other copy is put right without any service call.
    EXPECT_EQ(Services->Appels, QStringList{u"ModifierIdentite %1 Martin Anne"_qs.arg(perimee)});
    // The expected value is the planning's copy of the group, found from the group's number in the
    // users base, and not that number itself.
    EXPECT_EQ(copies->GetPointeurArticleExistant(malRangee)->NoCopieGroupe, copieGroupe);
    EXPECT_EQ(Verifier(copies).toStdString(), "");
}

}  // namespace
}  // namespace orv
