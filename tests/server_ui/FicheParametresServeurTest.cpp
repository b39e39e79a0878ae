// What the connection tab's frame shows from the window's state, and how a typed controller
// address is kept.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "server/ModeleServeurPrincipal.h"
#include "server/fenetre/FicheParametresServeur.h"

using namespace orv;

namespace {
using E = TModeleServeurPrincipal;

// Builds the state by hand, which lets the display rules be checked without a server or a window.
// Addresses and port keep their defaults and are set only in the second half of the test.
TEtatParametresServeur Etat(uint8_t AEtat, bool AConnecte, bool ABase, const QString& ATexte, bool AUdp) {
    TEtatParametresServeur e;
    e.Etat = AEtat;
    e.Connecte = AConnecte;
    e.BaseChargee = ABase;
    e.TexteRecherche = ATexte;
    e.RechercheUdp = AUdp;
    return e;
}
}  // namespace

// AffichageParametresServeur turns a state into what the frame shows. The button's text follows
// Etat while the radios follow Connecte: during a search the button already offers to disconnect,
// yet the radios stay open.
TEST(FicheParametresServeur, ConnectedOnlyTheConnectButtonIsEnabledAndTheAddressShowsWithABase) {
    const struct {
        const char* Nom;
        TEtatParametresServeur Etat;
        const char16_t* Bouton;
        bool Radios, Udp, Tcp, Adresses, Jauge, Claire;
    } cas[] = {
        {"served", Etat(E::ServeurActif, true, true, u"Connecté au contrôleur"_qs, true), u"Se déconnecter",
         false, false, false, true, false, true},
        {"disconnected, UDP search", Etat(E::DeconnecteDuControleur, false, false, {}, true), u"Se connecter",
         true, true, false, false, false, false},
        {"searching, direct connection", Etat(E::EnRechercheDuControleur, false, false, {}, false),
         u"Se déconnecter", true, false, true, false, true, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        const TAffichageParametresServeur a = AffichageParametresServeur(c.Etat);
        EXPECT_EQ(a.BtnConnecter, QString::fromUtf16(c.Bouton));
        EXPECT_EQ(a.RadiosActifs, c.Radios);
        EXPECT_EQ(a.DefautActif, c.Radios);
        // The UDP and direct connection fields are never open together: the chosen search mode
        // picks one of them, and being connected closes both.
        EXPECT_EQ(a.UdpActif, c.Udp);
        EXPECT_EQ(a.TcpActif, c.Tcp);
        EXPECT_EQ(a.AdressesVisibles, c.Adresses);
        // The text takes 40 with a base loaded and 20 without, along with the change of wording
        // below.
        EXPECT_EQ(a.HautTexte, c.Adresses ? 40 : 20);
        EXPECT_EQ(a.TexteServeur,
                  c.Adresses
                      ? u"A saisir dans les paramètres de connexion du client pour une connexion directe au "
                        u"serveur."_qs
                      : u"Vous devez charger un planning pour connaître les paramètres qui permettent de s'y "
                        u"connecter directement."_qs);
        // The gauge belongs to the search alone; it is hidden both before it and once connected.
        EXPECT_EQ(a.JaugeVisible, c.Jauge);
        EXPECT_EQ(a.RechercheClaire, c.Claire);
        EXPECT_EQ(a.Titre, c.Etat.TexteRecherche);
    }
    TEtatParametresServeur e;
    e.BaseChargee = true;
    // inet_addr gives the address in network byte order, which is the form this field holds; a
    // number in the machine's own order would be shown with its parts reversed on common
    // processors.
    e.AdresseServeur = ::inet_addr("192.168.1.5");
    e.PortServeur = u"49301"_qs;
    const TAffichageParametresServeur a = AffichageParametresServeur(e);
    EXPECT_EQ(a.AdresseServeur, u"192.168.1.5"_qs);
    EXPECT_EQ(a.PortServeur, u"49301"_qs);
    EXPECT_TRUE(AffichageParametresServeur({}).AdresseServeur.isEmpty()) << "an unknown host shows nothing";
    // A profile without host address is served here: the machine's address is shown.
    e.AdresseMachine = u"10.1.2.3"_qs;
    EXPECT_EQ(AffichageParametresServeur(e).AdresseServeur, u"192.168.1.5"_qs) << "the profile's first";
    // Zero means that the profile names no host, so the machine's address, ignored until now,
    // takes its place.
    e.AdresseServeur = 0;
    EXPECT_EQ(AffichageParametresServeur(e).AdresseServeur, u"10.1.2.3"_qs);
}

TEST(FicheParametresServeur, AnAddressThatParsesIsKeptAsTypedAndAnyOtherGoesThroughTheMask) {
    // Four numbers separated by dots are kept as typed, zeros included, and even 300 passes
    // because the range is not checked. Otherwise the digits are cut into groups of three:
    // "1921680010xyz" loses its letters and gives 192, 168, 001 and 0. With no digit at all, "a.b"
    // leaves just the three dots of the mask.
    const struct {
        const char16_t *Saisie, *Gardee;
    } cas[] = {
        {u"192.168.001.010", u"192.168.001.010"}, {u"10.0.0.1", u"10.0.0.1"}, {u"300.1.2.3", u"300.1.2.3"},
        {u"1921680010xyz", u"192.168.001.0"},     {u"a.b", u"..."},
    };
    for (const auto& c : cas)
        EXPECT_EQ(AdresseControleurSaisie(QString::fromUtf16(c.Saisie)), QString::fromUtf16(c.Gardee))
            << QString::fromUtf16(c.Saisie).toStdString();
}
