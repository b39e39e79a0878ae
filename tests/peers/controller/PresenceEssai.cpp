/*
 * Sets up a server end so that it answers presence requests over UDP, with a host record giving a
 * fixed file name and base identifier.
 */
#include "peers/controller/PresenceEssai.h"

namespace orv::test {

bool DemarrerPresenceEssai(TKxServeur& AServeur, const QString& AAdresse, uint16_t APort,
                           const QString& AVersionAttendue) {
    // Stateless, so one serves every server end; it becomes the end's listener.
    struct TEcouteurPresence : IEcouteurExtremite {
        void RemplirHost(TKxServeur&, TypeEnvoiHostServeur& host) override {
            host.NomFichier = QString::fromUtf16(FichierPresenceEssai);
            host.IdentifiantBase = QString::fromUtf16(IdentifiantBasePresenceEssai);
        }
    };
    static TEcouteurPresence ecouteur;
    // Set before the socket opens, so a request that arrives at once already finds its listener.
    AServeur.DefinirEcouteur(&ecouteur);
    TCommunicationUdpServeur& udp = AServeur.CommunicationUdpServeur();
    udp.AdresseLocale = AAdresse;
    udp.PortLocal = QString::number(APort);
    udp.VersionAttendue = AVersionAttendue;
    // An exception while opening becomes the same false as a refused opening.
    try {
        return AServeur.OuvrirCommunications(cCommunicationUdp);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace orv::test
