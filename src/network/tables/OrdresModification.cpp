/*
 * Carries a modification command from the server to a client's copy of the base. On the sending
 * side OrdreDeCommande wraps the command in the matching order and EcrireRequete writes it; on the
 * receiving side LireRequete rebuilds the command through NouvelleCommande, and Traiter applies
 * it.
 */
#include "network/tables/OrdresModification.h"

namespace orv {

TCommandeModification::TCommandeModification(bool ALibererAZero) : TNotificationReseau(ALibererAZero) {}

TCommandeModification::TCommandeModification(Possede<TDonneesCommande> ACommande)
    // No interlocutor of its own: the base's notifier gives the clients' one when it sends.
    : TNotificationReseau(static_cast<IInterlocuteur*>(nullptr)), FCommande(std::move(ACommande)) {}

TCommandeModification::~TCommandeModification() = default;

Ref<IResultat> TCommandeModification::Traiter() {
    if (!FCommande) return NouvelleErreur(LoadResString(CommandesModification_RS_SansDonnee));
    return FCommande->Appliquer();
}

void TCommandeModification::EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TNotificationReseau::EcrireRequete(AFormatter, AFormat);
    if (!FCommande) ErreurEcriture();
    FCommande->EcrireCorps(AFormatter, AFormat);
}

void TCommandeModification::LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TNotificationReseau::LireRequete(AFormatter, AFormat);
    // The body is read into a local first, so a read that throws leaves FCommande as it was.
    Possede<TDonneesCommande> commande = NouvelleCommande();
    commande->LireCorps(AFormatter, AFormat);
    FCommande = std::move(commande);
}

const QByteArray& TCommandeModification::OctetsRequete() {
    // The test is on null, which marks bytes not yet written.
    if (FOctetsRequete.isNull()) FOctetsRequete = EcrireRequeteOrdre(*this);
    return FOctetsRequete;
}

Possede<TDonneesCommande> TCommandeModificationArticle::NouvelleCommande() {
    // Article() casts statically to this class, so the two must change together.
    return CreerPossede<TDonneesCommandeArticle>(false);
}

Possede<TDonneesCommande> TCommandeModificationParametreBase::NouvelleCommande() {
    return CreerPossede<TDonneesCommandeParametreBase>(false);
}

Possede<TCommandeModification> OrdreDeCommande(Possede<TDonneesCommande> ACommande) {
    // The class is tested before the pointer is moved. Whatever is not a
    // TDonneesCommandeParametreBase, null included, gets the article order.
    if (dynamic_cast<TDonneesCommandeParametreBase*>(ACommande.get()))
        return CreerPossede<TCommandeModificationParametreBase>(std::move(ACommande));
    return CreerPossede<TCommandeModificationArticle>(std::move(ACommande));
}

void DeclarerOrdresModification() {
    TVerrouMetaInfo verrou;
    DeclarerCommandesModification();
    static_cast<const TClasseSerialisable&>(TCommandeModificationArticle::ClassType())
        .DeclarerMetaInfoClasse();
    static_cast<const TClasseSerialisable&>(TCommandeModificationParametreBase::ClassType())
        .DeclarerMetaInfoClasse();
}

}  // namespace orv
