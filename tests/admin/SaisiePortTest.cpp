/*
 * Runs each text of one table through AnalyserPort, which classifies it and gives a number, then
 * through VerifierPort, which says whether it is accepted and may show a message. The two are
 * checked against the same row, so the class, the number, the answer and the message have to
 * agree. VerifierPort is called twice per row, with and without the wait flag, and a recorder
 * catches what it shows.
 */
#include <gtest/gtest.h>

#include "admin/entries/SaisiePort.h"
#include "support/MessagesSimplesTemoin.h"

using namespace orv;

namespace {

struct CasPort {
    const char* Nom;
    QString Texte;
    uint8_t Protocole;
    TypeAnalysePort Analyse;
    int32_t Port;     // expected when the analysis gives one
    // False only in the AP_Invalide rows: a reserved port or an unknown service gets a message but
    // is still accepted.
    bool Accepte;     // VerifierPort's answer
    QString Message;  // empty: no message
};

const QString kReserve =
    u"%1 est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de compatibilité "
    u"avec "
    u"d'autres applications."_qs;

}  // namespace

TEST(SaisiePort, ClassifiesPortsAndShowsTheirMessage) {
    // The numeric rows sit on the edges of the ranges: 1 and 49151 are reserved, 49152 and 65535
    // are free, 0, 65536 and -1 are invalid. Protocol 2 stands for neither TCP nor UDP: "ssh" is
    // then not found, while 50000 is still read as a number.
    const CasPort cas[] = {
        {"libre bas", u"49152"_qs, cProtocolePortTcp, AP_Libre, 49152, true, {}},
        {"libre haut", u"65535"_qs, cProtocolePortUdp, AP_Libre, 65535, true, {}},
        {"reserve haut", u"49151"_qs, cProtocolePortTcp, AP_Reserve, 49151, true, kReserve.arg(49151)},
        {"reserve bas, udp parle de TCP", u"1"_qs, cProtocolePortUdp, AP_Reserve, 1, true, kReserve.arg(1)},
        {"zero", u"0"_qs, cProtocolePortTcp, AP_Invalide, 0, false,
         u"0 n'est pas un numéro de port valide."_qs},
        {"trop grand", u"65536"_qs, cProtocolePortTcp, AP_Invalide, 65536, false,
         u"65536 n'est pas un numéro de port valide."_qs},
        {"negatif", u"-1"_qs, cProtocolePortTcp, AP_Invalide, -1, false,
         u"-1 n'est pas un numéro de port valide."_qs},
        {"service connu", u"ssh"_qs, cProtocolePortTcp, AP_Reserve, 22, true, kReserve.arg(22)},
        {"service inconnu", u"pas-un-service"_qs, cProtocolePortTcp, AP_ServiceInconnu, -7, true,
         u"Impossible de trouver le service pas-un-service. Vérifier l'orthographe ou définir le service."_qs},
        {"sans protocole, aucun nom", u"ssh"_qs, 2, AP_ServiceInconnu, -7, true,
         u"Impossible de trouver le service ssh. Vérifier l'orthographe ou définir le service."_qs},
        {"sans protocole, les nombres restent", u"50000"_qs, 2, AP_Libre, 50000, true, {}},
    };
    for (const CasPort& c : cas) {
        SCOPED_TRACE(c.Nom);
        // A start value that no row can produce by analysis: an unknown service must leave it
        // untouched, whereas an invalid number such as 65536 is still written.
        int32_t port = -7;
        EXPECT_EQ(AnalyserPort(c.Texte, c.Protocole, port), c.Analyse);
        EXPECT_EQ(port, c.Port);

        // The wait flag travels as the handler's wait flag, not in the control's place.
        for (const bool attendre : {true, false}) {
            // A new recorder for each call, so that first() below reads this call's message and
            // not an earlier one.
            test::MessagesSimplesTemoin messages;
            EXPECT_EQ(VerifierPort(c.Texte, c.Protocole, attendre), c.Accepte);
            if (c.Message.isEmpty()) {
                EXPECT_TRUE(messages->Messages.isEmpty());
            } else {
                // Fatal on purpose: the first() calls below need a non-empty list. A failure here
                // ends the whole test, including the remaining rows.
                ASSERT_EQ(messages->Messages, QStringList{c.Message});
                // A refused port is an error; a remark on an accepted one is information.
                EXPECT_EQ(messages->Genres.first(), c.Accepte ? MS_Information : MS_Erreur);
                EXPECT_EQ(messages->Boutons.first(), MS_BoutonsOK);
                EXPECT_TRUE(messages->Titres.first().isEmpty());
                EXPECT_EQ(messages->Controles.first(), nullptr);
                EXPECT_EQ(messages->Attentes.first(), attendre);
            }
        }
    }
}
