// A served planning prepared as a new base from an old one, through the dialog's work: the
// courses kept as they are, kept unplaced, or deleted, and the first Monday moved, each
// through the served base's services.
#include <gtest/gtest.h>

#include "foundation/runtime/DateHeure.h"
#include "foundation/types/TypeDomaine.h"
#include "model/interfaces/IServiceCours.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/schema/BaseXiOV.h"
#include "peers/controller/BancServeurDonnees.h"
#include "persistance/ListeBases.h"
#include "persistance/NetBase.h"
#include "server/fenetre/NouvelleBaseAncienne.h"
#include "services/frame/AppelBaseServie.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

struct NouvelleBaseServie {
    NouvelleBaseServie() {
        EXPECT_TRUE(Banc.Pret());
        EXPECT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
        Base = dynamic_cast<TNetBase*>(NetBaseDeNumero(0));
    }
    // Each course's number and state.
    std::vector<std::pair<uint32_t, TypeEtatCours>> Cours() const {
        std::vector<std::pair<uint32_t, TypeEtatCours>> r;
        TXiCours* cours = Banc.BaseServie()->ObjetRequis<TXiCours>();
        TypeCours c;
        for (uint32_t n : cours->ListeNumeros())
            if (cours->EssayerLireArticle(n, &c)) r.emplace_back(n, c.Etat);
        return r;
    }
    QStringList Executer(const TModeleNouvelleBaseAncienne& AModele) const {
        QStringList etapes;
        AModele.Executer(AppelantServeur(), [&](const QString& AEtape) { etapes << AEtape; });
        return etapes;
    }
    test::TBancServeurDonnees Banc;
    TNetBase* Base = nullptr;
};

TEST(NouvelleBaseAncienneServie, CoursesKeptAsTheyAreAreUntouchedAndTheFirstMondayMoves) {
    NouvelleBaseServie s;
    ASSERT_NE(s.Base, nullptr);
    const auto avant = s.Cours();
    ASSERT_FALSE(avant.empty());
    TModeleNouvelleBaseAncienne m(s.Base);
    EXPECT_EQ(m.PremiereDateBase(), s.Banc.BaseServie()->ObjetRequis<TParametresTemps>()->PremiereDate());
    m.Depositionner = false;
    // A Wednesday gives the nearest Monday.
    m.ChoisirDate(EncodeDate(2013, 9, 4));
    EXPECT_EQ(m.Date(), EncodeDate(2013, 9, 2));
    EXPECT_EQ(s.Executer(m), QStringList{u"Traitement en cours..."_qs});
    EXPECT_EQ(s.Cours(), avant);
    EXPECT_EQ(s.Banc.BaseServie()->ObjetRequis<TParametresTemps>()->PremiereDate(), EncodeDate(2013, 9, 2));
}

TEST(NouvelleBaseAncienneServie, CoursesKeptUnplacedStayUnplacedAndDeletedOnesAreGone) {
    NouvelleBaseServie s;
    ASSERT_NE(s.Base, nullptr);
    const size_t nombre = s.Cours().size();
    TModeleNouvelleBaseAncienne m(s.Base);
    EXPECT_EQ(s.Executer(m),
              (QStringList{u"Déverrouillage des cours..."_qs, u"Dépositionnement des cours..."_qs}));
    const auto apres = s.Cours();
    EXPECT_EQ(apres.size(), nombre);
    for (const auto& [n, etat] : apres) EXPECT_FALSE(EtatCoursPlace(etat)) << "course " << n;

    m.ConserverCours = false;
    EXPECT_FALSE(m.DepositionnerActif());
    EXPECT_EQ(s.Executer(m),
              (QStringList{u"Déverrouillage des cours..."_qs, u"Dépositionnement des cours..."_qs,
                           u"Suppression des cours..."_qs}));
    // What remains is what the service itself refuses to delete (a course of a curriculum):
    // asked again, it keeps them.
    const auto restants = s.Cours();
    EXPECT_LT(restants.size(), nombre);
    TCardinalDynArray numeros;
    for (const auto& [n, etat] : restants) numeros.append(n);
    if (!numeros.isEmpty())
        AppelerServiceBaseServie<IServiceCours>(s.Base, AppelantServeur(), [&](IServiceCours& S) {
            S.SupprimerTableau(numeros, cDomainePlein, false, true, false, 0,
                               TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces);
        });
    EXPECT_EQ(s.Cours(), restants);
}

}  // namespace
}  // namespace orv
