/*
 * Checks the functions that call resource services on behalf of the placement code and turn their
 * outcome into a number, a boolean or a status. One stub plays two services, registered in a proxy
 * list that the fixture attaches to the base. Its methods succeed, refuse by exception or return
 * an error result, so that each way of failing can be seen from the caller's side. A journal
 * records some of the calls, which shows whether the service was reached at all. Creations are
 * also checked through the cursor of the resources table.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <cstdlib>
#include <stdexcept>

#include "foundation/runtime/Assertions.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/Eleve.h"
#include "model/planning/Ressource.h"
#include "placement/model/AppelsLocauxServices.h"
#include "support/FixturePoser.h"

namespace orv {
namespace {

class TProxyLocalAppelsTest : public TProxyServiceInvocable {
    ORV_CLASSE(TProxyLocalAppelsTest, TProxyServiceInvocable)
public:
    void Invoquer(int32_t, IInterface*, const QByteArray&, QByteArray&, TPoigneeAppel) override {}
};

// An error result that names the articles it failed on.
class TErreurTableauAppelsTest : public TErreur, public virtual IResultatOperationTableau {
    ORV_CLASSE(TErreurTableauAppelsTest, TErreur)
    ORV_INTERFACES(TErreur, IResultatOperationTableau)
public:
    explicit TErreurTableauAppelsTest(TCardinalDynArray AEchecs)
        : TErreur(u"échec"), FEchecs(std::move(AEchecs)) {}
    int32_t NombreSucces() override { return 0; }
    // The list of failed rows given to the constructor; it lets a caller learn which rows failed,
    // beyond the mere fact of an error.
    TCardinalDynArray ArticlesEnErreur() override { return FEchecs; }
    TCardinalDynArray ArticlesAnnules() override { return {}; }
    int32_t NombreArticlesEnErreur() override { return int32_t(FEchecs.size()); }

private:
    TCardinalDynArray FEchecs;
};

// Creates classes in the base, refuses the name "refus", breaks a requirement on "exigence",
// and journals resource calls.
class TServicesRessourcesAppelsTest : public TObjetInterfacable,
                                      public virtual IServiceClasse,
                                      public virtual IServiceRessource {
    ORV_INTERFACES(TObjetInterfacable, IServiceClasse, IServiceRessource)
public:
    // Only a reference to the fixture is kept, so the fixture must outlive every call to Creer.
    explicit TServicesRessourcesAppelsTest(test::TFixturePlacement& AF) : TObjetInterfacable(true), F(AF) {}

    void Creer(const QString&, const QString& ANom, uint32_t, TNumero<TXiRessource>& ANumeroCree) override {
        // The three names stand for three kinds of failure. A raised error result is a refusal,
        // which the caller turns into 0; the runtime error and the broken requirement must both
        // pass through to the test.
        if (ANom == u"refus") NouvelleErreur(QStringLiteral("refusé"))->Lever();
        if (ANom == u"panne") throw std::runtime_error("panne");
        ORV_REQUIRE(ANom != u"exigence");
        // Inserts a real row, because the caller is expected to move the resources cursor to it.
        ANumeroCree = F.Classe();
    }
    void ModifierNom(TNumero<TXiRessource> ARessource, const QString& ANom) override {
        // Writes the number and the name, so the test can tell which of two renamings reached the
        // service.
        Journal << QStringLiteral("ModifierNom(%1,%2)").arg(ARessource).arg(ANom);
    }
    // The row given is gone.
    void ModifierEffectifSaisi(TNumero<TXiRessource> ARessource, int32_t) override {
        throw EExceptionArticleInexistant(nullptr, ARessource);
    }
    void ModifierIdentifiant(TNumero<TXiRessource>, const QString&) override {}
    void MettreAJourDomaineModifie(TNumero<TXiRessource> ARessource, bool AAjout, TypeDomaine) override {
        Journal << QStringLiteral("MettreAJourDomaineModifie(%1,%2)").arg(ARessource).arg(AAjout);
    }
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiRessource>& ARessources,
                                    TypeOptionOperationTableau) override {
        // Written before the outcome is known, so that a call which ends in failures is recorded
        // too. No row is actually deleted.
        Journal << QStringLiteral("SupprimerTableau(%1)").arg(ARessources.size());
        TCardinalDynArray echecs;
        for (uint32_t r : ARessources)
            if (r == Indestructible) echecs.append(r);
        // An empty reference stands for full success; otherwise the result carries just the rows
        // that failed.
        if (echecs.isEmpty()) return {};
        return NouveauResultat<TErreurTableauAppelsTest>(echecs);
    }
    Ref<IResultat> SupprimerTousLesLiens(TNumero<TXiRessource>, bool, TypeOptionOperationTableau) override {
        // Reports its failure by returning an error, not by raising one, so the caller must
        // examine the result as well as catch exceptions.
        return NouveauResultat<TErreur>(u"liens obligatoires");
    }
    void AjouterLien(TNumero<TXiRessource>, TNumero<TXiRessource>,
                     TNumero<TXiLiensPartie>& ANumeroCree) override {
        // Returns normally but gives 0 as the new number, the case of a call that succeeds without
        // creating a link.
        ANumeroCree = 0;
    }
    void AjouterLibelleClasse(TNumero<TXiRessource>, const QString&, bool,
                              TNumero<TXiLibelleClasse>& ANumeroCree) override {
        ANumeroCree = 0;
    }
    void Modifier(TNumero<TXiRessource>, TypeRessource&) override {}
    Ref<IResultat> AjouterUneDisponibilite(TNumero<TXiRessource>, TypeGenreDisponibilite, TypeDomaine,
                                           int32_t, int32_t, int32_t, int32_t,
                                           TypeResultatModificationDisponibilite& AResultat) override {
        // A partial outcome combined with an empty result: the status must reach the caller
        // unchanged.
        AResultat = TypeResultatModificationDisponibilite::RMI_Partielle;
        return {};
    }
    void SupprimerDisponibilites(TNumero<TXiRessource>) override {}
    void SupprimerLien(TNumero<TXiRessource>, TNumero<TXiRessource>, bool) override {}
    Ref<IResultat> EnleverUneDisponibilite(TNumero<TXiRessource>, TypeGenreDisponibilite, TypeDomaine,
                                           int32_t, int32_t, int32_t, int32_t,
                                           TypeResultatModificationDisponibilite&) override {
        // Raises before the status argument is written, so the error status seen by the test has
        // to come from the calling function.
        NouvelleErreur(QStringLiteral("protégé"))->Lever();
        std::abort();  // not reached: GCC does not see a virtual call's [[noreturn]]
    }
    void ModifierIdentifiantCAS(TNumero<TXiRessource>, const QString&) override {}
    Ref<IResultat> EnleverProtectionsAuTableau(const TTableauNumeros<TXiRessource>&,
                                               const TTableauNumeros<TXiCopieGroupeUtilisateur>&,
                                               const TTableauNumeros<TXiCopieUtilisateur>&,
                                               TypeOptionOperationTableau) override {
        return {};
    }

    test::TFixturePlacement& F;
    // Number of the row that SupprimerTableau reports as failed. While it is 0, no row with a
    // non-zero number is refused.
    uint32_t Indestructible = 0;
    // Calls in the order received. Only ModifierNom, MettreAJourDomaineModifie and
    // SupprimerTableau write to it, so the other calls leave no trace.
    QStringList Journal;
};

struct AppelsLocauxServicesTest : test::FixturePoser {
    // Registers the same object under two identifiers, each with its own proxy. Services for
    // rooms, teachers or pupils stay absent on purpose, as the tests also cover a missing service.
    AppelsLocauxServicesTest() {
        Service = Ref<TServicesRessourcesAppelsTest>(Creer<TServicesRessourcesAppelsTest>(F));
        Recenser(IServiceClasse::IID, static_cast<IServiceClasse*>(Service.get()));
        Recenser(IServiceRessource::IID, static_cast<IServiceRessource*>(Service.get()));
        B->SetProxiesServices(&Liste);
    }
    // Runs before the members are destroyed, so the base drops the address of Liste while the list
    // still exists.
    ~AppelsLocauxServicesTest() override { B->SetProxiesServices(nullptr); }

    // AService must already be cast to the interface that matches AIdentifiant, since the plain
    // IInterface pointer is stored without a check.
    void Recenser(const TGUID& AIdentifiant, IInterface* AService) {
        Ref<TProxyLocalAppelsTest> proxy(Creer<TProxyLocalAppelsTest>());
        proxy->SetService(Ref<IInterface>(AService));
        Liste.SetProxy(AIdentifiant, Ref<IProxyServiceInvocable>(proxy.get()));
    }
    // Number of the row on which the resources cursor stands, used to see whether a creation moved
    // it.
    uint32_t CurseurRessources() const { return Ressources->GestionCourant()->NumeroArticleCourant(); }

    TListeProxiesServicesInvocables Liste;
    Ref<TServicesRessourcesAppelsTest> Service;
};

TEST_F(AppelsLocauxServicesTest, CreationsEtRefus) {
    const uint32_t avant = F.Professeur();
    // Places the cursor on a known row, so that the refused creation can be shown to leave it
    // there.
    ASSERT_TRUE(Ressources->GestionCourant()->Acceder(avant));
    EXPECT_EQ(CreerClasseParService(ContexteEnCours(), *B, QStringLiteral("C"), QStringLiteral("refus"), 0),
              0u);
    EXPECT_EQ(CurseurRessources(), avant);
    // On success the number returned and the cursor both designate the new class.
    const uint32_t classe =
        CreerClasseParService(ContexteEnCours(), *B, QStringLiteral("C"), QStringLiteral("6e A"), 30);
    EXPECT_NE(classe, 0u);
    EXPECT_EQ(CurseurRessources(), classe);
    // a failure that is no refusal goes on
    EXPECT_THROW(
        CreerClasseParService(ContexteEnCours(), *B, QStringLiteral("C"), QStringLiteral("panne"), 0),
        std::runtime_error);
    // A broken requirement is a programming error and must not be reported as a simple refusal
    // with 0.
    EXPECT_THROW(
        CreerClasseParService(ContexteEnCours(), *B, QStringLiteral("C"), QStringLiteral("exigence"), 0),
        EAssertionFailed);
    // services that are not registered
    EXPECT_EQ(CreerSalleParService(ContexteEnCours(), *B, QStringLiteral("S"), QStringLiteral("Salle"), 0),
              0u);
    QString message = QStringLiteral("x");
    // A service that is not registered gives false here, and 0 in the room creation above, without
    // an exception.
    EXPECT_FALSE(ModifierReceptionSMSProfesseurParService(ContexteEnCours(), *B, avant, true, message));
    EXPECT_FALSE(CreerEleveParService(ContexteEnCours(), *B, QStringLiteral("N"), QStringLiteral("P"), 0, 1));

    EXPECT_TRUE(ModifierNomRessourceParService(ContexteEnCours(), *B, classe, QStringLiteral("6e B")));
    // The stub says the row no longer exists; that exception becomes false.
    EXPECT_FALSE(ModifierEffectifSaisiParService(ContexteEnCours(), *B, classe, 3));
    EXPECT_FALSE(SupprimerTousLesLiensParService(ContexteEnCours(), *B, classe, true));
    EXPECT_TRUE(EnleverProtectionsParService(ContexteEnCours(), *B, {classe}, {}, {}));
    // The partial status set by the stub comes back as it is, not reduced to success or failure.
    EXPECT_EQ(AjouterUneDisponibiliteParService(ContexteEnCours(), *B, classe,
                                                TypeGenreDisponibilite::GRDisponibilite, S(1, 2), 1, 1, 0, 3),
              TypeResultatModificationDisponibilite::RMI_Partielle);
    // The stub raises a refusal in this call, which the function reports as RMI_Erreur.
    EXPECT_EQ(EnleverUneDisponibiliteParService(ContexteEnCours(), *B, classe,
                                                TypeGenreDisponibilite::GRDisponibilite, S(1, 2), 1, 1, 0, 3),
              TypeResultatModificationDisponibilite::RMI_Erreur);
    EXPECT_FALSE(AjouterLienParService(ContexteEnCours(), *B, classe, classe));  // no new link to move to
    // Detaches the whole list, so that even the class and resource services are now missing. The
    // destructor later sets null again, which changes nothing.
    B->SetProxiesServices(nullptr);
    EXPECT_FALSE(ModifierNomRessourceParService(ContexteEnCours(), *B, classe, QStringLiteral("6e C")));
    // The single entry proves that the renaming to 6e C never reached the service, although the
    // stub itself still exists.
    EXPECT_EQ(Service->Journal, QStringList{QStringLiteral("ModifierNom(%1,6e B)").arg(classe)});
}

TEST_F(AppelsLocauxServicesTest, SemainesModifieesSelonLeSuiviDePublication) {
    const uint32_t r = F.Classe();
    auto* config = B->ObjetRequis<TParametresConfiguration>();
    config->SetSuiviModificationPageHTML(false);
    // With tracking off, an addition is dropped: the result is false and the journal stays empty.
    EXPECT_FALSE(MettreAJourDomaineModifieParService(ContexteEnCours(), *B, r, true, S(1, 2)));
    EXPECT_TRUE(Service->Journal.isEmpty());
    // A call with false for the addition flag goes through even though tracking is off.
    EXPECT_TRUE(MettreAJourDomaineModifieParService(ContexteEnCours(), *B, r, false, S(1, 2)));
    config->SetSuiviModificationPageHTML(true);
    EXPECT_TRUE(MettreAJourDomaineModifieParService(ContexteEnCours(), *B, r, true, S(1, 2)));
    // The obligation overrides the setting: tracking is turned off again on the next line, yet the
    // addition is sent.
    DefinirObligationSuiviPublication([] { return true; });
    config->SetSuiviModificationPageHTML(false);
    EXPECT_TRUE(MettreAJourDomaineModifieParService(ContexteEnCours(), *B, r, true, S(1, 2)));
    // The callback is set through a free function that is tied to no base, so it is removed here
    // to keep it from affecting later tests.
    DefinirObligationSuiviPublication(nullptr);
    // Three entries for four calls: the dropped addition is missing, then come the removal, logged
    // as 0, and the two additions, logged as 1.
    EXPECT_EQ(Service->Journal, (QStringList{QStringLiteral("MettreAJourDomaineModifie(%1,0)").arg(r),
                                             QStringLiteral("MettreAJourDomaineModifie(%1,1)").arg(r),
                                             QStringLiteral("MettreAJourDomaineModifie(%1,1)").arg(r)}));
}

TEST_F(AppelsLocauxServicesTest, SuppressionDeRessourcesRendLesEchecs) {
    const uint32_t a = F.Classe(), b = F.Classe();
    // From here on the stub reports b as failed whenever it is in the list.
    Service->Indestructible = b;
    TCardinalDynArray echecs;
    // An empty list counts as success without calling the service, as the empty journal confirms.
    EXPECT_TRUE(SupprimerRessourcesParService(ContexteEnCours(), *B, {}, echecs));
    EXPECT_TRUE(Service->Journal.isEmpty());
    EXPECT_TRUE(SupprimerRessourcesParService(ContexteEnCours(), *B, {a}, echecs));
    EXPECT_TRUE(echecs.isEmpty());
    // One failure is enough for false, and echecs receives only b. The row a can be passed a
    // second time because the stub deleted nothing.
    EXPECT_FALSE(SupprimerRessourcesParService(ContexteEnCours(), *B, {a, b}, echecs));
    EXPECT_EQ(echecs, TCardinalDynArray{b});

    // The initial 7 shows that the copy replaces the contents instead of appending. The numbers
    // come out in ascending order, so 3, 1, 2 gives 1, 2, 3.
    TCardinalDynArray tableau{7};
    CopierEnsembleDansTableauNumeros(TypeEnsembleCardinal{3, 1, 2}, tableau);
    EXPECT_EQ(tableau, (TCardinalDynArray{1, 2, 3}));
}

}  // namespace
}  // namespace orv
