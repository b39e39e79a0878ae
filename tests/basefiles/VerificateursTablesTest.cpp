// The planning base's table verifiers, on a small generated planning with one planted
// defect per case; services are recording stand-ins.
#include <gtest/gtest.h>

#include "basefiles/VerificateursTables.h"
#include "foundation/application/ApplicationCommune.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Cours.h"
#include "model/planning/Eleve.h"
#include "model/planning/Etablissement.h"
#include "model/planning/Partition.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Responsable.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/reference/ListesPersonnes.h"
#include "support/GenerateurPlanning.h"
#include "support/ListeServicesFactices.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

// The resource and civility services, recording their calls; the renaming and the change
// of head count are made for real so that the retest sees them, unless told to refuse.
class TServicesVerificationEssai : public TObjetInterfacable,
                                   public virtual IServiceRessource,
                                   public virtual IServiceCivilite,
                                   public virtual IServicePublicationSurInternet {
    // The fixture's service list names the same three interfaces, so one object answers for them
    // and Appels keeps their calls in a single order.
    ORV_INTERFACES(TObjetInterfacable, IServiceRessource, IServiceCivilite, IServicePublicationSurInternet)
public:
    TServicesVerificationEssai() : TObjetInterfacable(true) {}
    // Not owned. The fixture sets it once the planning exists; the methods that write dereference
    // it without a check, so it must be set before a run with correction.
    TBaseXiOV* Base = nullptr;
    // One text per recorded call, in call order. Tests compare the whole list, so an extra call
    // fails them as surely as a missing one. It is not cleared between two runs of the same test.
    QStringList Appels;
    // Read by ModifierNom alone; the other methods carry out their change whatever its value.
    bool Refuser = false;

    // Records the call, then renames through a copy of the record. The number must exist, since
    // the pointer found is dereferenced at once.
    void ModifierNom(TNumero<TXiRessource> n, const QString& nom) override {
        Appels << u"ModifierNom %1 %2"_qs.arg(n).arg(nom);
        // Thrown after the recording and before the write: a refused rename still counts in
        // Appels, while the record keeps its old name and is still defective at the retest.
        if (Refuser) throw Exception(u"refusé"_qs);
        auto* r = Base->Objet<TXiRessource>();
        TypeRessource copie = *r->GetPointeurArticleExistant(n);
        copie.Nom = nom;
        r->ModifierArticle(n, copie);
    }
    void ModifierEffectifSaisi(TNumero<TXiRessource> n, int32_t effectif) override {
        Appels << u"ModifierEffectifSaisi %1 %2"_qs.arg(n).arg(effectif);
        auto* r = Base->Objet<TXiRessource>();
        TypeRessource copie = *r->GetPointeurArticleExistant(n);
        // Written into a copy and handed back through ModifierArticle, so that the change goes
        // through the table and not behind its back.
        copie.EffectifSaisi = effectif;
        r->ModifierArticle(n, copie);
    }
    // The recorded text says SupprimerCivilite because Supprimer is overloaded: the overload for
    // publications just below records nothing and deletes nothing.
    void Supprimer(TNumero<TXiCivilite> n) override {
        Appels << u"SupprimerCivilite %1"_qs.arg(n);
        Base->Objet<TXiCivilite>()->SupprimerArticle(n);
    }
    void Supprimer(TNumero<TXiPublicationSurInternet>) override {}
    // The two flags come out as 1 or 0, so publishing tab 12 gives "ModifierPublie 12 1 1". The
    // last flag is recorded but not stored in the record.
    void ModifierPublie(TNumero<TXiPublicationSurInternet> n, bool publie, bool modifie) override {
        Appels << u"ModifierPublie %1 %2 %3"_qs.arg(n).arg(publie).arg(modifie);
        auto* t = Base->Objet<TXiPublicationSurInternet>();
        TypePublicationSurInternet p = *t->GetPointeurArticleExistant(n);
        p.Publie = publie;
        t->ModifierArticle(n, p);
    }
    // Not called by the verifiers.
    void Creer(uint32_t, const QString&, uint32_t, const QString&, TypeHttpVariable,
               TNumero<TXiPublicationSurInternet>&, bool, bool) override {}
    void ModifierValeur(TNumero<TXiPublicationSurInternet>, const QString&, bool) override {}
    void ModifierIndice(TNumero<TXiPublicationSurInternet>, uint32_t) override {}
    void AjouterLien(TNumero<TXiRessource>, TNumero<TXiRessource>, TNumero<TXiLiensPartie>&) override {}
    void AjouterLibelleClasse(TNumero<TXiRessource>, const QString&, bool,
                              TNumero<TXiLibelleClasse>&) override {}
    void Modifier(TNumero<TXiRessource>, TypeRessource&) override {}
    void ModifierIdentifiant(TNumero<TXiRessource>, const QString&) override {}
    void ModifierIdentifiantCAS(TNumero<TXiRessource>, const QString&) override {}
    void MettreAJourDomaineModifie(TNumero<TXiRessource>, bool, TypeDomaine) override {}
    Ref<IResultat> AjouterUneDisponibilite(TNumero<TXiRessource>, TypeGenreDisponibilite, TypeDomaine,
                                           int32_t, int32_t, int32_t, int32_t,
                                           TypeResultatModificationDisponibilite&) override {
        return nullptr;
    }
    void SupprimerDisponibilites(TNumero<TXiRessource>) override {}
    void ModifierNom(TNumero<TXiCivilite>, const QString&) override {}
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiCivilite>&,
                                    TypeOptionOperationTableau) override {
        return nullptr;
    }
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiRessource>&,
                                    TypeOptionOperationTableau) override {
        return nullptr;
    }
    void SupprimerLien(TNumero<TXiRessource>, TNumero<TXiRessource>, bool) override {}
    Ref<IResultat> SupprimerTousLesLiens(TNumero<TXiRessource>, bool, TypeOptionOperationTableau) override {
        return nullptr;
    }
    Ref<IResultat> EnleverProtectionsAuTableau(const TTableauNumeros<TXiRessource>&,
                                               const TTableauNumeros<TXiCopieGroupeUtilisateur>&,
                                               const TTableauNumeros<TXiCopieUtilisateur>&,
                                               TypeOptionOperationTableau) override {
        return nullptr;
    }
    Ref<IResultat> EnleverUneDisponibilite(TNumero<TXiRessource>, TypeGenreDisponibilite, TypeDomaine,
                                           int32_t, int32_t, int32_t, int32_t,
                                           TypeResultatModificationDisponibilite&) override {
        return nullptr;
    }
    void Creer(const QString&, TNumero<TXiCivilite>&) override {}
};

class VerificateursTablesTest : public ::testing::Test {
protected:
    // The order matters: the planning makes the base, the service list is attached to it, the
    // recording service learns which base to write in, and the verifier is created last on that
    // base.
    void SetUp() override {
        Planning = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
        Base = Planning.Base.get();
        Services.Servir(*Base);
        Services->Base = Base;
        // The options given here are empty; the ones that count for a run come with it, through
        // Verifier below.
        Verificateur = TVerificateurBase::CreerVerificateur<TVerificateurBaseOV>(
            static_cast<TBaseXi*>(Base), false, TypeOptionsVerification{});
    }
    // Runs the verifier and flattens its error tree into one text, one message per line. No error
    // object gives an empty text, which is how the tests recognise a sound base.
    QString Verifier(TypeOptionsVerification options) {
        Ref<IOptionsVerification> o;
        CreerOptionsVerification(options, o);
        Ref<IErreur> e;
        Verificateur->Verifier(o.get(), e);
        return e ? MessageResultatComplet(e.get(), u"\n"_qs) : QString();
    }
    TXiRessource* Ressources() const { return Base->Objet<TXiRessource>(); }
    // Returns a copy: a value read before a correction keeps its old content afterwards, which
    // lets a test compare the two.
    TypeRessource Ressource(uint32_t n) const { return *Ressources()->GetPointeurArticleExistant(n); }
    void Ecrire(uint32_t n, const TypeRessource& r) { Ressources()->ModifierArticle(n, r); }
    // The kind is set while the record is initialised, before the name is filled in. Returns the
    // number of the new class, which has no partition yet.
    uint32_t AjouterClasse() {
        TypeRessource r;
        Ressources()->InitialiserArticleDeGenre(r, TypeGenreRessource::Classe);
        r.Nom = u"Classe plantée"_qs;
        return Ressources()->AjouterArticle(r);
    }

    // Owns the base that Base points to. Declared first and therefore destroyed last, after the
    // verifier and the service list that were set up on that base.
    test::TPlanningGenere Planning;
    TBaseXiOV* Base = nullptr;
    test::TListeServicesFactices<TServicesVerificationEssai, IServiceRessource, IServiceCivilite,
                                 IServicePublicationSurInternet>
        Services;
    Possede<TVerificateurBaseOV> Verificateur;
};

TEST_F(VerificateursTablesTest, EveryTableHasItsVerifierAndTheGeneratedBaseIsSound) {
    // Tables are looked up by name, as the verifier of a table is found from the table object
    // itself.
    for (const char* table : {"TXiEntete", "TXiLettreEnvoyee", "TXiCours", "TXiRessource", "TXiTrajetSite",
                              "TXiPublicationSurInternet", "TXiCivilite"})
        EXPECT_NE(Verificateur->ChercherVerificateurDeTable(Base->TableParNom(QString::fromLatin1(table))),
                  nullptr)
            << table;
    // A table the verifiers do not cover is skipped.
    EXPECT_EQ(Verificateur->ChercherVerificateurDeTable(Base->TableParNom(u"TXiPays"_qs)), nullptr);
    // The sent letters: the shared table's three references and the two record rules.
    TVerificateurTable* lettres =
        Verificateur->ChercherVerificateurDeTable(Base->TableParNom(u"TXiLettreEnvoyee"_qs));
    // These two counts pin the make-up of the letter verifier: adding or removing a reference or a
    // record rule there must be followed here.
    EXPECT_EQ(lettres->NombreCorrecteurs(), 3);
    EXPECT_EQ(lettres->NombreVerificationsArticles(), 2);
    // The starting point of the other tests on this fixture: the generated planning gives an empty
    // report, so what they find comes from what they planted. The text is compared as a standard
    // string so that a failure prints it.
    EXPECT_EQ(Verifier({OV_InvocationManuelle}).toStdString(), "");
}

// The group announces 25 places while its rooms hold 30 and 20. The smallest, 20, is below 25, so
// that room is reported, and the correction lowers the group to 20 instead of touching the room.
TEST_F(VerificateursTablesTest, ARoomGroupTakesTheCapacityOfItsSmallestRoom) {
    // Stops the test with a clear failure if the planning is too small, before the three rooms are
    // picked by position.
    ASSERT_GE(Planning.Salles.size(), 3u);
    const uint32_t groupe = Planning.Salles.at(0), grande = Planning.Salles.at(1),
                   petite = Planning.Salles.at(2);
    auto* relations = Base->Objet<TXiRelationRessources>();
    // A group is itself a room record, hence the same kind on both sides; the group stands first
    // in the relation and the member second.
    for (uint32_t s : {grande, petite}) {
        TypeRelationRessources r;
        relations->InitialiserArticle(&r);
        r.GenreRessource1 = r.GenreRessource2 = TypeGenreRessource::Salle;
        r.NumeroRessource1 = groupe;
        r.NumeroRessource2 = s;
        relations->AjouterArticle(r);
    }
    for (const auto& [salle, capacite] : {std::pair{groupe, 25}, {grande, 30}, {petite, 20}}) {
        TypeRessource r = Ressource(salle);
        r.EffectifSaisi = capacite;
        // Matches the two relations added above; the member rooms keep the number they had.
        if (salle == groupe) r.NombreSalles = 2;
        // The three records get the same site number, so no difference of site stands between the
        // group and its rooms.
        r.NumeroSite = 0;
        Ecrire(salle, r);
    }
    // The first number is the room that is too small, the second the group that claims too much.
    // The 30-place room is not expected in the report.
    const QString attendu =
        u"La salle n°%1 a une capacité insuffisante pour être dans le groupe de salles n° %2"_qs.arg(petite)
            .arg(groupe);
    EXPECT_TRUE(Verifier({OV_InvocationManuelle}).contains(attendu));
    Verifier({OV_InvocationManuelle, OV_AvecCorrection});
    // Two runs have taken place by now and the list holds one call: the run without correction
    // asked nothing of the services.
    EXPECT_EQ(Services->Appels, QStringList{u"ModifierEffectifSaisi %1 20"_qs.arg(groupe)});
    EXPECT_EQ(Ressource(groupe).EffectifSaisi, 20);
    // The retest finds 20 against 20: a capacity equal to the group's is enough.
    EXPECT_EQ(Verifier({OV_InvocationManuelle}).toStdString(), "");
}

// Renaming the first record already separates the pair. When the second one is tested it has no
// twin left, so one call mends both and the second keeps its name.
TEST_F(VerificateursTablesTest, OfTwoIdenticalResourcesTheFirstTestedIsRenamed) {
    const uint32_t a = Planning.Professeurs.at(0), b = Planning.Professeurs.at(1);
    TypeRessource rb = Ressource(b);
    // A copy taken before the run: its name is still the original one when the expected call and
    // the second record are checked further down.
    const TypeRessource ra = Ressource(a);
    // Name, first name and code are made equal; both records are teachers already.
    rb.Nom = ra.Nom;
    rb.Prenom = ra.Prenom;
    rb.Code = ra.Code;
    Ecrire(b, rb);
    EXPECT_TRUE(Verifier({OV_InvocationManuelle}).contains(u"La ressource n°%1est en doublon"_qs.arg(a)));
    Verifier({OV_InvocationManuelle, OV_AvecCorrection});
    // The new name is the old one behind three hash signs, which makes it differ from its twin
    // while staying recognisable to a user.
    EXPECT_EQ(Services->Appels, QStringList{u"ModifierNom %1 ###%2"_qs.arg(a).arg(ra.Nom)});
    EXPECT_EQ(Ressource(b).Nom, ra.Nom);
    EXPECT_EQ(Verifier({OV_InvocationManuelle}).toStdString(), "");
}

// Since the refused rename leaves the first record as it was, the second still has its twin and is
// tried in turn. Hence two calls here, where an accepted rename needs one.
TEST_F(VerificateursTablesTest, ARefusedCorrectionIsTriedOnceThenReportedAndTheRunGoesOn) {
    const uint32_t a = Planning.Professeurs.at(0), b = Planning.Professeurs.at(1);
    TypeRessource rb = Ressource(b);
    const TypeRessource ra = Ressource(a);
    rb.Nom = ra.Nom;
    rb.Prenom = ra.Prenom;
    rb.Code = ra.Code;
    Ecrire(b, rb);
    // The planted duplicate is written straight to the table, so this switch affects the
    // correction and not the preparation.
    Services->Refuser = true;
    const QString rapport = Verifier({OV_InvocationManuelle, OV_AvecCorrection});
    // Each of the two records: one call, its refusal, then the record given up.
    EXPECT_EQ(Services->Appels.size(), 2);
    // Both the cause given by the service and the final giving up must reach the report, once per
    // record.
    EXPECT_EQ(rapport.count(u"Modification article impossible (refusé)"_qs), 2);
    EXPECT_EQ(rapport.count(u"Correction sans effet, article non corrigé"_qs), 2);
}

// No person holds the new civility, so nothing has to be detached first and the deletion is the
// single call expected.
TEST_F(VerificateursTablesTest, AnEmptyCivilityWithoutHoldersIsDeletedThroughItsService) {
    auto* civilites = Base->Objet<TXiCivilite>();
    TypeCivilite c;
    civilites->InitialiserArticle(&c);
    // Added just as it was initialised, with no label set: that is the whole defect.
    const uint32_t n = civilites->AjouterArticle(c);
    EXPECT_TRUE(Verifier({OV_InvocationManuelle}).contains(u"La civilité n°%1 a un libellé vide."_qs.arg(n)));
    Verifier({OV_InvocationManuelle, OV_AvecCorrection});
    EXPECT_EQ(Services->Appels, QStringList{u"SupprimerCivilite %1"_qs.arg(n)});
    EXPECT_FALSE(civilites->ArticleExiste(n));
}

// On the server's own registry: the teacher service takes the civility off, then the
// civility service deletes it.
TEST(VerificateursTablesServis, ACivilityHeldByATeacherIsTakenOffThroughTheTeacherService) {
    test::TPlanningServicesCours S;
    auto* civilites = S.Base().ObjetRequis<TXiCivilite>();
    auto* ressources = S.Base().ObjetRequis<TXiRessource>();
    TypeCivilite c;
    civilites->InitialiserArticle(&c);
    const uint32_t n = civilites->AjouterArticle(c);
    const uint32_t prof = S.P.Professeurs.at(0);
    TypeRessource p = *ressources->GetPointeurArticleExistant(prof);
    // Makes the teacher a holder, so deleting the civility alone would leave a reference to a
    // record that is gone.
    p.NumeroCivilite = n;
    ressources->ModifierArticle(prof, p);
    Possede<TVerificateurBaseOV> verificateur = TVerificateurBase::CreerVerificateur<TVerificateurBaseOV>(
        static_cast<TBaseXi*>(&S.Base()), false, TypeOptionsVerification{});
    Ref<IOptionsVerification> o;
    CreerOptionsVerification({OV_InvocationManuelle, OV_AvecCorrection}, o);
    Ref<IErreur> e;
    test::CommeUnAppel(S.Base(), [&] { verificateur->Verifier(o.get(), e); });
    // 0 means no civility. Both checks are needed: the holder must be released and the record must
    // be gone.
    EXPECT_EQ(ressources->GetPointeurArticleExistant(prof)->NumeroCivilite, 0u);
    EXPECT_FALSE(civilites->ArticleExiste(n));
}

// A TColor holds blue, green and red from the high byte to the low one: 0xFFFF is green plus red,
// yellow; 0x808000 is half blue plus half green, teal; 0x800080 is half blue plus half red,
// purple.
TEST_F(VerificateursTablesTest, PartitionsOfAClassAreYellowThenTealAndPurple) {
    const uint32_t classe = AjouterClasse();
    auto* partitions = Base->Objet<TXiPartition>();
    auto* membres = Base->Objet<TXiRelationRessourcePartition>();
    // Adds a partition of the class and, when asked, one TD placed in it through a membership row.
    // The partition goes in first because the row needs its number.
    const auto partition = [&](const QString& nom, TColor couleur, bool avecPartie) {
        TypePartition p;
        partitions->InitialiserArticle(&p);
        p.Nom = nom;
        p.NumeroClasse = classe;
        p.CouleurParties = couleur;
        const uint32_t n = partitions->AjouterArticle(p);
        if (avecPartie) {
            TypeRessource td;
            Ressources()->InitialiserArticleDeGenre(td, TypeGenreRessource::TD);
            td.Nom = u"TD "_qs + nom;
            TypeRelationRessourcePartition r;
            membres->InitialiserArticle(&r);
            r.NumeroRessource = Ressources()->AjouterArticle(td);
            r.NumeroPartition = n;
            membres->AjouterArticle(r);
        }
        return n;
    };
    // The partition without a name is expected in yellow even though it has no part. The named
    // ones that have parts take teal, then purple, in the order in which they are added here.
    const uint32_t sansNom = partition({}, 0xFFFF, false);
    const uint32_t premiere = partition(u"A"_qs, 0x808000, true);
    const uint32_t seconde = partition(u"B"_qs, 0x800080, true);
    partition(u"C"_qs, 0x123456, false);  // a named partition without parts is left alone
    // Confirms that the colours chosen above are the right ones before they are spoiled one at a
    // time; the odd colour of partition C raises nothing.
    EXPECT_EQ(Verifier({OV_InvocationManuelle}).toStdString(), "");
    const QString defaut =
        u"Les parties de la promotion n°%1n'ont pas les bonnes couleurs de partition"_qs.arg(classe);
    for (uint32_t n : {sansNom, premiere, seconde}) {
        TypePartition p = *partitions->GetPointeurArticleExistant(n);
        const TColor juste = p.CouleurParties;
        // Plain red, which is right for none of the three. The proper colour is put back before
        // the next turn, so each partition is seen to trigger the message alone.
        p.CouleurParties = 0xFF;
        partitions->ModifierArticle(n, p);
        EXPECT_TRUE(Verifier({OV_InvocationManuelle}).contains(defaut)) << n;
        p.CouleurParties = juste;
        partitions->ModifierArticle(n, p);
    }
    // Two wrong colours, both written back by the correction.
    for (uint32_t n : {sansNom, seconde}) {
        TypePartition p = *partitions->GetPointeurArticleExistant(n);
        // Adding the number gives two different wrong colours, both above 0xFFFF and 0x800080, so
        // neither can match the value expected for its partition by chance.
        p.CouleurParties = 0x808000 + n;
        partitions->ModifierArticle(n, p);
    }
    Verifier({OV_InvocationManuelle, OV_AvecCorrection});
    EXPECT_EQ(partitions->GetPointeurArticleExistant(sansNom)->CouleurParties, TColor(0xFFFF));
    EXPECT_EQ(partitions->GetPointeurArticleExistant(seconde)->CouleurParties, TColor(0x800080));
    EXPECT_EQ(Verifier({OV_InvocationManuelle}).toStdString(), "");
}

// Calls the check directly on the base, without options: it corrects through the publication
// service on its own, and the report tells what it found.
TEST_F(VerificateursTablesTest, PublicationTabsAndTheirSubTabsAgreeAfterTheirCheck) {
    auto* t = Base->Objet<TXiPublicationSurInternet>();
    const auto ligne = [&](uint32_t pere, const QString& nom, uint32_t indice, bool publie) {
        TypePublicationSurInternet p;
        t->InitialiserArticle(&p);
        // The parent is stored by its ident and not by its table number, hence the conversion; 0
        // marks a line without parent.
        p.IdentPere = pere ? t->IdentParNumero(pere) : 0;
        p.Nom = nom;
        p.Indice = indice;
        p.Publie = publie;
        return t->AjouterArticle(p);
    };
    const uint32_t espace = ligne(0, u"Espace"_qs, 900, true);
    // Published without a published sub-tab: the one of smallest index gets published.
    const uint32_t publie = ligne(espace, u"Onglet"_qs, 901, true);
    // The sub-tab of index 2 is added before that of index 1, so a check that took the first one
    // in table order would publish the wrong one.
    ligne(publie, u"Onglet"_qs, 2, false);
    const uint32_t premier = ligne(publie, u"Onglet"_qs, 1, false);
    // Unpublished with published sub-tabs: those get unpublished.
    const uint32_t depublie = ligne(espace, u"Onglet"_qs, 902, false);
    // Both sub-tabs must be withdrawn, not just the first: the list of calls below expects one for
    // each.
    const uint32_t a = ligne(depublie, u"Onglet"_qs, 1, true);
    const uint32_t b = ligne(depublie, u"Onglet"_qs, 2, true);
    // Sound: a published tab with one published sub-tab; a tab without sub-tabs.
    const uint32_t sain = ligne(espace, u"Onglet"_qs, 903, true);
    ligne(sain, u"Onglet"_qs, 1, true);
    ligne(espace, u"Onglet"_qs, 904, true);
    Ref<IErreur> resultat;
    TVerificateurPublicationSurInternet::VerifierPublicationOnglet(Base, resultat);
    ASSERT_TRUE(resultat);
    const QString rapport = MessageResultatComplet(resultat.get(), u"\n"_qs);
    EXPECT_TRUE(rapport.contains(u"Onglets publié sans sous-onglets publiés"_qs)) << rapport.toStdString();
    EXPECT_TRUE(rapport.contains(u"Onglets depublié avec sous-onglets publiés"_qs));
    // Exactly three calls: one publication and two withdrawals. The sound tabs and the tab without
    // sub-tabs cause none.
    EXPECT_EQ(Services->Appels,
              (QStringList{u"ModifierPublie %1 1 1"_qs.arg(premier), u"ModifierPublie %1 0 1"_qs.arg(a),
                           u"ModifierPublie %1 0 1"_qs.arg(b)}));
    // A fresh reference, so that it can be seen to stay empty: after the corrections the same
    // check has nothing left to say.
    Ref<IErreur> encore;
    TVerificateurPublicationSurInternet::VerifierPublicationOnglet(Base, encore);
    EXPECT_FALSE(encore);
}

TEST_F(VerificateursTablesTest, AFamilyRelationOnAParentCourseIsDeleted) {
    auto* relations = Base->Objet<TXiRelationFamille>();
    const std::vector<uint32_t> existantes = relations->ListeNumeros();
    ASSERT_FALSE(existantes.empty());
    ASSERT_NE(Planning.CoursParent, 0u);
    // Starts from a valid relation and changes just the kind and the element, so the family and
    // the sub-family stay valid and the parent course is the one thing wrong.
    TypeRelationFamille r = *relations->GetPointeurArticleExistant(existantes.front());
    r.GenreFamille = TypeGenreFamilles::GF_Cours;
    r.NumeroElement = Planning.CoursParent;
    const uint32_t n = relations->AjouterArticle(r);
    EXPECT_TRUE(Verifier({OV_InvocationManuelle})
                    .contains(u"Problème avec une relation famille sur un cours père"_qs));
    Verifier({OV_InvocationManuelle, OV_AvecCorrection});
    EXPECT_FALSE(relations->ArticleExiste(n));
    EXPECT_EQ(Verifier({OV_InvocationManuelle}).toStdString(), "");
}

// References: one planted broken reference per repair.
TEST_F(VerificateursTablesTest, BrokenReferencesOfACourseAreRepairedAsEachFieldSays) {
    auto* cours = Base->Objet<TXiCours>();
    auto* typologies = Base->Objet<TXiTypologieCours>();
    const uint32_t c1 = Planning.CoursNonPose;
    // A course of its own, that no relation holds back from deletion.
    TypeCours nouveau = *cours->GetPointeurArticleExistant(Planning.CoursPose);
    // Cleared so that the new course does not point to the memo of the course it was copied from.
    nouveau.NumeroMemo = 0;
    const uint32_t c2 = cours->AjouterArticle(nouveau);
    // Numbers beyond any table: the referenced article does not exist.
    TypeCours a = *cours->GetPointeurArticleExistant(c1);
    a.NumeroTypologie = 999999;
    // The write without control lets a number that exists nowhere into the table. It is asserted
    // because without it nothing would be planted and the rest would prove nothing.
    ASSERT_TRUE(cours->ModifierArticleSansControle(c1, a));
    TypeCours b = *cours->GetPointeurArticleExistant(c2);
    b.NumeroMatiere = 999999;
    ASSERT_TRUE(cours->ModifierArticleSansControle(c2, b));
    const QString avant = Verifier({OV_InvocationManuelle});
    EXPECT_TRUE(avant.contains(u"DETECTION DE PROBLEMES DE REFERENCEMENTS"_qs));
    EXPECT_TRUE(avant.contains(u"TABLE TXiCours"_qs));
    // Held back from the record rules while not corrected.
    EXPECT_TRUE(avant.contains(u"Article n°%1 non vérifié à cause d'erreurs de référencements"_qs.arg(c1)));
    Verifier({OV_InvocationManuelle, OV_AvecCorrection});
    // Asserted before the record is dereferenced: had the course been deleted, the next line would
    // have no record to read.
    ASSERT_TRUE(cours->ArticleExiste(c1));
    EXPECT_EQ(cours->GetPointeurArticleExistant(c1)->NumeroTypologie, typologies->TypologieParDefaut());
    EXPECT_FALSE(cours->ArticleExiste(c2));
}

// Plants one defect for each stage. References are checked before the record rules, so the full
// run reports both and the stopping run ends before it reaches the empty name.
TEST_F(VerificateursTablesTest, StoppingAtTheFirstErrorAppliesNoRecordRule) {
    auto* cours = Base->Objet<TXiCours>();
    TypeCours a = *cours->GetPointeurArticleExistant(Planning.CoursPose);
    a.NumeroMatiere = 999999;
    ASSERT_TRUE(cours->ModifierArticleSansControle(Planning.CoursPose, a));
    TypeRessource r = Ressource(Planning.Professeurs.at(0));
    r.Nom.clear();
    Ecrire(Planning.Professeurs.at(0), r);
    const QString tout = Verifier({OV_InvocationManuelle});
    EXPECT_TRUE(tout.contains(u"DETECTION PROBLEMES !!"_qs));
    EXPECT_TRUE(tout.contains(u"a un nom vide."_qs));
    const QString arret = Verifier({OV_InvocationManuelle, OV_ArretSurErreur});
    EXPECT_TRUE(arret.contains(u"DETECTION DE PROBLEMES DE REFERENCEMENTS"_qs));
    EXPECT_FALSE(arret.contains(u"a un nom vide."_qs));
}

// The whole-base verification with correction, on a base served by its own services.
void VerifierAvecCorrection(TBaseXiOV& ABase) {
    Possede<TVerificateurBaseOV> verificateur = TVerificateurBase::CreerVerificateur<TVerificateurBaseOV>(
        static_cast<TBaseXi*>(&ABase), false, TypeOptionsVerification{});
    Ref<IOptionsVerification> o;
    CreerOptionsVerification({OV_InvocationManuelle, OV_AvecCorrection}, o);
    // The report is dropped: the tests that use this function judge the run by what is left in the
    // tables.
    Ref<IErreur> erreurs;
    verificateur->Verifier(o.get(), erreurs);
}

// Served by the server's own services: the students and guardians holding an empty
// civility lose it through their services, then the civility goes.
TEST(VerificateursCivilites, StudentsAndGuardiansLoseAnEmptyCivilityThroughTheirServices) {
    test::TPlanningServicesCours S;
    TBaseXiOV& b = S.Base();
    auto* civilites = b.ObjetRequis<TXiCivilite>();
    TypeCivilite c;
    civilites->InitialiserArticle(&c);
    const uint32_t n = civilites->AjouterArticle(c);
    auto* eleves = b.ObjetRequis<TXiEleve>();
    const uint32_t eleve = S.P.Eleves.at(0);
    TypeEleve e = *eleves->GetPointeurArticleExistant(eleve);
    e.NumeroCivilite = n;
    // One civility is now going to have two holders of different kinds, so it can leave cleanly
    // only after both tables have been dealt with.
    eleves->ModifierArticle(eleve, e);
    auto* responsables = b.ObjetRequis<TXiResponsable>();
    TypeResponsable r;
    responsables->InitialiserArticle(&r);
    r.Nom = u"Garant"_qs;
    r.NumeroCivilite = n;
    const uint32_t responsable = responsables->AjouterArticle(r);

    VerifierAvecCorrection(b);
    EXPECT_FALSE(civilites->ArticleExiste(n));
    // The student and the guardian themselves stay; they merely fall back to 0, no civility.
    EXPECT_EQ(eleves->GetPointeurArticleExistant(eleve)->NumeroCivilite, 0u);
    EXPECT_EQ(responsables->GetPointeurArticleExistant(responsable)->NumeroCivilite, 0u);
}

// The same through the establishment services: an establishment of a kind without label
// loses it, then the kind goes; a labelled kind and its establishment stay as they are.
TEST(VerificateursGenresEtablissement, AnUnlabelledKindGoesThroughTheEstablishmentServices) {
    test::TPlanningServicesCours S;
    TBaseXiOV& b = S.Base();
    auto* genres = b.ObjetRequis<TXiGenreEtablissement>();
    TypeGenreEtablissement g;
    genres->InitialiserArticle(&g);
    const uint32_t vide = genres->AjouterArticle(g);
    g.Libelle = TypeChaineCourte25(u"Lycée agricole"_qs);
    // The same variable serves twice: the first addition stored it without a label, this one
    // stores a second record with one.
    const uint32_t nomme = genres->AjouterArticle(g);
    auto* etablissements = b.ObjetRequis<TXiEtablissement>();
    std::vector<uint32_t> lignes;
    // The order of this list fixes the positions read at the end: lignes[0] is the establishment
    // of the unlabelled kind, lignes[1] that of the labelled one.
    for (const uint32_t genre : {vide, nomme}) {
        TypeEtablissement e;
        etablissements->InitialiserArticle(&e);
        // The kind's number is put into the code so that the two establishments differ: kind 3
        // gives 0750003A.
        e.NumeroRNE = u"075000%1A"_qs.arg(genre);
        e.NumeroGenreEtablissement = genre;
        lignes.push_back(etablissements->AjouterArticle(e));
    }

    VerifierAvecCorrection(b);
    EXPECT_FALSE(genres->ArticleExiste(vide));
    EXPECT_TRUE(genres->ArticleExiste(nomme));
    EXPECT_EQ(etablissements->GetPointeurArticleExistant(lignes[0])->NumeroGenreEtablissement, 0u);
    EXPECT_EQ(etablissements->GetPointeurArticleExistant(lignes[1])->NumeroGenreEtablissement, nomme);
}

}  // namespace
}  // namespace orv
