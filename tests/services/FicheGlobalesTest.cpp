/*
 * Exercises the application-wide globals object: its two base-file handlers, its automatic closing
 * timer and the spelling language it selects, along with the functions that tell whether a net
 * base is modified and clear that mark. The object runs on virtual timers, so no test waits for
 * real time. While it lives it can be reached through FicheGlobales(), and afterwards that call
 * returns null. Work-session events travel from a followed net base's event manager to the
 * file-name handler. The spelling language is global and is not tied to the object's life, so the
 * tests set it before relying on it.
 */
#include <gtest/gtest.h>

#include "foundation/application/CorrecteurOrthographique.h"
#include "persistance/NetBaseTrans.h"
#include "persistance/SessionDeTravail.h"
#include "services/frame/FicheGlobales.h"
#include "support/BaseReferences.h"
#include "support/NetBaseFactice.h"

namespace orv {
namespace {

TEST(FicheGlobales, TheBaseFileNotificationsReachOnlyTheHandlersThatAreSet) {
    TMinuteriesVirtuelles horloge;
    int clotures = 0;
    TFicheGlobales fiche([&] { ++clotures; }, [] { return EncodeDate(2026, 12, 7); }, &horloge);
    // Building the object does not arm the timer; it takes the first closing, further down, to do
    // so.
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
    // The closing action has run once although the virtual clock was never advanced, so it is
    // called directly and the timer is armed for the next one.
    EXPECT_EQ(clotures, 1);
    EXPECT_TRUE(fiche.TimerClotureAuto().Arme());
}

TEST(FicheGlobales, ABaseIsModifiedOnlyWhenLoadedAndItsSessionHoldsChanges) {
    test::TBaseReferences b{{}};
    TMulticastEventsManager application;
    TNetBaseTrans netBase(0, &application,
                          Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0,
                          b.Base.get());
    // The flag and the write counter used below belong to the fake session, not to the interface
    // the net base returns.
    auto* session = dynamic_cast<test::TSessionFactice*>(netBase.Session());
    ASSERT_TRUE(session);
    session->Modifiee = true;
    EXPECT_FALSE(BaseModifiee(&netBase));  // not loaded
    netBase.ActiverOption(onb_Chargee);
    EXPECT_TRUE(BaseModifiee(&netBase));
    MarquerBaseNonModifiee(&netBase);
    EXPECT_FALSE(BaseModifiee(&netBase));
    // Clearing the mark goes through the session as one write, not merely through a flag on the
    // net base.
    EXPECT_EQ(session->Ecritures, 1);
    // No base at all.
    EXPECT_FALSE(BaseModifiee(nullptr));
    EXPECT_NO_THROW(MarquerBaseNonModifiee(static_cast<TNetBase*>(nullptr)));
}

// A followed base's work-session changes tell the file-name handler, once however often
// the base was followed; the globals gone, the event reaches nothing.
TEST(FicheGlobales, AFollowedBasesWorkSessionChangesTellTheFileNameHandler) {
    test::TBaseReferences b{{}};
    TMulticastEventsManager application;
    TNetBaseTrans netBase(0, &application,
                          Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0,
                          b.Base.get());
    // Broadcasts the event straight from the net base's manager, with no real change to the
    // session.
    const auto changer = [&] {
        GetEvenementSessionDeTravail(netBase.GestionnaireEvenements()).Diffuser(nullptr);
    };
    int noms = 0;
    {
        // The clock is declared before the globals so that it outlives them. The block ends both
        // while the net base goes on, which lets the last broadcast check that nobody is called
        // any more.
        TMinuteriesVirtuelles horloge;
        TFicheGlobales fiche([] {}, [] { return TDateTime(0); }, &horloge);
        EXPECT_EQ(FicheGlobales(), &fiche);
        fiche.FOnFichierTarquoNomFichier = [&] { ++noms; };
        changer();  // not the current base: not followed
        EXPECT_EQ(noms, 0);
        TFicheGlobales::SuivreSessionDeTravail(&netBase);
        // A second subscription would make the next broadcast count 2 instead of 1.
        TFicheGlobales::SuivreSessionDeTravail(&netBase);
        changer();
        EXPECT_EQ(noms, 1);
    }
    EXPECT_EQ(FicheGlobales(), nullptr);
    changer();
    EXPECT_EQ(noms, 1);
}

TEST(FicheGlobales, TheSpellingCheckerSpeaksTheLanguageOfTheCountryVersion) {
    struct Cas {
        TypePaysDistribution Pays;
        uint8_t Numero;
        QString Code;
        QString Fichier;
    };
    const Cas cas[] = {
        {ITALIE, 1, u"IT"_qs, u"SpellIt.cfg"_qs},
        {ANGLETERRE, 4, u"EN"_qs, u"SpellEn.cfg"_qs},
        {BELGIQUE, 0, u"FR"_qs, u"Spell.cfg"_qs},
        {FRANCE, 0, u"FR"_qs, u"Spell.cfg"_qs},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(int(c.Pays));
        // No row expects language 3, so a constructor that left the language as it was would fail
        // on each of them.
        ChoisirLangueCorrecteur(3);
        TMinuteriesVirtuelles horloge;
        TFicheGlobales fiche([] {}, [] { return TDateTime(0); }, &horloge, c.Pays);
        const TypeLangueCorrecteur l = LangueCorrecteur();
        EXPECT_EQ(l.Numero, c.Numero);
        EXPECT_EQ(l.Code, c.Code);
        EXPECT_EQ(l.FichierConfiguration, c.Fichier);
    }
    // A language without a file of its own uses the French one; an unknown one is French.
    ChoisirLangueCorrecteur(3);
    EXPECT_EQ(LangueCorrecteur().Code, u"DE"_qs);
    EXPECT_EQ(LangueCorrecteur().FichierConfiguration, u"Spell.cfg"_qs);
    ChoisirLangueCorrecteur(9);
    // The number itself falls back to 0; 9 is not kept beside a French code.
    EXPECT_EQ(LangueCorrecteur().Numero, 0);
    EXPECT_EQ(LangueCorrecteur().Code, u"FR"_qs);
}

}  // namespace
}  // namespace orv
