#include "network/users/OrdresModificationBaseUtilisateurs.h"

namespace orv {

TOrdreModificationBaseUtilisateurs::TOrdreModificationBaseUtilisateurs(bool ALibererAZero)
    : TCommandeReseau(ALibererAZero) {}

TOrdreModificationBaseUtilisateurs::TOrdreModificationBaseUtilisateurs(IInterlocuteur* AInterlocuteur,
                                                                       uint32_t AIdent, uint8_t AGenre)
    : TCommandeReseau(AInterlocuteur), Genre(AGenre), Ident(AIdent) {}

Ref<IResultat> TOrdreModificationBaseUtilisateurs::Traiter() {
    return {};
}
void TOrdreModificationBaseUtilisateurs::EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::EcrireRequete(AFormatter, AFormat);
}
void TOrdreModificationBaseUtilisateurs::LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::LireRequete(AFormatter, AFormat);
}
void TOrdreModificationBaseUtilisateurs::Declarer() {}

}  // namespace orv
