#include "foundation/types/InvocationReseau.h"

namespace orv {

namespace {
void EcrireOctets(IFormatter* f, const QByteArray& octets) {
    f->WriteLongInt(int32_t(octets.size()));
    if (!octets.isEmpty()) f->WriteBuffer(octets.constData(), int32_t(octets.size()));
}

QByteArray LireOctets(IFormatter* f) {
    int32_t n = 0;
    f->ReadLongInt(n);
    if (n < 0 || n > f->GetStream()->Reste()) ErreurLecture();
    QByteArray octets(n, '\0');
    if (n > 0) f->ReadBuffer(octets.data(), n);
    return octets;
}
}  // namespace

void TOrdreInvocationService::Ecrire(IFormatter* f) const {
    f->WriteGUID(IdentifiantListe);
    f->WriteGUID(IdentifiantService);
    f->WriteLongInt(IndiceMethode);
    EcrireOctets(f, Requete);
    EcrireOctets(f, DonneesAnnexes);
}

void TOrdreInvocationService::Lire(IFormatter* f) {
    f->ReadGUID(IdentifiantListe);
    f->ReadGUID(IdentifiantService);
    f->ReadLongInt(IndiceMethode);
    Requete = LireOctets(f);
    DonneesAnnexes = LireOctets(f);
}

QByteArray TOrdreInvocationService::Executer(TListeProxiesServicesInvocables& liste,
                                             IInterface* contexte) const {
    QByteArray reponse;
    liste.InvoquerViaProxy(IdentifiantService, IndiceMethode, contexte, Requete, DonneesAnnexes, reponse);
    return reponse;
}

TNetInvocateurService::TNetInvocateurService(Ref<IInterlocuteurInvocations> interlocuteur,
                                             const TGUID& identifiantListe, uint32_t typeDeClient)
    : TObjetInterfacable(true),
      FInterlocuteur(std::move(interlocuteur)),
      FIdentifiantListe(identifiantListe),
      FTypeDeClient(typeDeClient) {}

void TNetInvocateurService::Invoquer(const TGUID& service, int32_t indiceMethode, const QByteArray& requete,
                                     int32_t option, QByteArray& reponse) {
    TOrdreInvocationService ordre{FIdentifiantListe, service, indiceMethode, requete, {}};
    if (FGestion) ordre.DonneesAnnexes = FGestion->DonneesAnnexes();
    reponse = FInterlocuteur->EnvoyerInvocation(ordre, option | FOption);
}

QByteArray TGestionDonneesAnnexesBaseXi::DonneesAnnexes() {
    return FBase->EstEnSimulation() ? cDonneesAnnexesSimulation : QByteArray();
}

void TGestionDonneesAnnexesBaseXi::DebuterInvocation(const QByteArray& donneesAnnexes,
                                                     Ref<IInterface>& contexte) {
    if (!donneesAnnexes.isEmpty() && donneesAnnexes != cDonneesAnnexesSimulation)
        throw Exception(InvocationReseau_RS_DonneesAnnexesInvalides);
    contexte = FBase->CommencerTraitement(!donneesAnnexes.isEmpty());
}

void TGestionDonneesAnnexesBaseXi::TerminerInvocation(IInterface* contexte, bool succes) {
    FBase->TerminerTraitement(contexte, succes);
}

}  // namespace orv
