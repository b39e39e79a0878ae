#include <gtest/gtest.h>

#include "network/tables/NetBaseTrans.h"
#include "services/FicheGlobales.h"
#include "support/BaseReferences.h"
#include "support/NetBaseFactice.h"

namespace orv {
namespace {

TEST(FicheGlobales, TheBaseFileNotificationsReachOnlyTheHandlersThatAreSet) {
    TMinuteriesVirtuelles horloge;
    int clotures = 0;
    TFicheGlobales fiche([&] { ++clotures; }, [] { return EncodeDate(2026, 12, 7); }, &horloge);
    EXPECT_FALSE(fiche.TimerClotureAuto().Arme());
    fiche.FichierTarquoCharge(true);  // no handler yet: nothing happens
    fiche.FichierTarquoNomFichier();
    QStringList journal;
    fiche.FOnFichierTarquoCharge = [&](bool ACharge) { journal << (ACharge ? u"chargé"_qs : u"fermé"_qs); };
    fiche.FOnFichierTarquoNomFichier = [&] { journal << u"nom"_qs; };
    fiche.FichierTarquoCharge(true);
    fiche.FichierTarquoNomFichier();
    fiche.FichierTarquoCharge(false);
    EXPECT_EQ(journal, (QStringList{u"chargé"_qs, u"nom"_qs, u"fermé"_qs}));

    fiche.CloturerEtReprogrammer();
    EXPECT_EQ(clotures, 1);
    EXPECT_TRUE(fiche.TimerClotureAuto().Arme());
}

TEST(FicheGlobales, ABaseIsModifiedOnlyWhenLoadedAndItsSessionHoldsChanges) {
    test::TBaseReferences b{{}};
    TMulticastEventsManager application;
    TNetBaseTrans netBase(0, &application,
                          Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0,
                          b.Base.get());
    auto* session = dynamic_cast<test::TSessionFactice*>(netBase.Session());
    ASSERT_TRUE(session);
    session->Modifiee = true;
    EXPECT_FALSE(BaseModifiee(&netBase));  // not loaded
    netBase.ActiverOption(onb_Chargee);
    EXPECT_TRUE(BaseModifiee(&netBase));
    MarquerBaseNonModifiee(&netBase);
    EXPECT_FALSE(BaseModifiee(&netBase));
    EXPECT_EQ(session->Ecritures, 1);
    // No base at all.
    EXPECT_FALSE(BaseModifiee(nullptr));
    EXPECT_NO_THROW(MarquerBaseNonModifiee(static_cast<TNetBase*>(nullptr)));
}

}  // namespace
}  // namespace orv
