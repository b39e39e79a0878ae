/*
 * Gives the length of a generated password from the publication settings, and draws a password of
 * a given length. The two are independent, so the caller carries the length across.
 */
#include "services/frame/MotDePasseGenere.h"

#include "model/planning/PublicationSurInternet.h"
#include "model/schema/BaseXiOV.h"
#include "network/frames/CryptageInternet.h"

namespace orv {

namespace {

constexpr int32_t cLongueurMotDePasseParDefaut = 8;

}  // namespace

int32_t LongueurMotDePasseGenere(TBaseXiOV& ABase) {
    auto* publication = ABase.Objet<TXiPublicationSurInternet>();
    // A missing publication and a stored 0 both become 0 here and take the default: 12 stays 12, 0
    // gives 8.
    const uint32_t longueur = publication ? publication->GetLongueurMotDePasse() : 0;
    return longueur != 0 ? int32_t(longueur) : cLongueurMotDePasseParDefaut;
}

QString MotDePasseGenere(int32_t ALongueur) {
    return TCustomCodage::GetRandomString(ALongueur, true, true, true);
}

}  // namespace orv
