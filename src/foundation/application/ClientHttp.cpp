#include "foundation/application/ClientHttp.h"

namespace orv {

TClientHttp::TClientHttp(const QString& AServeur, uint16_t APortIp, platform::OptionsHttp AOptions)
    : FClient(AServeur, APortIp, AOptions) {}

TRequeteHttp::TRequeteHttp(TClientHttp& AClientHttp, const QString& AMethode, const QString& AParamUrl,
                           bool AHttps)
    : FClient(AClientHttp), FMethode(AMethode.toLatin1()), FParamUrl(AParamUrl), FHttps(AHttps) {}

void TRequeteHttp::Executer(const QByteArray& ACorps, const QString& AEnTetesSupplementaires) {
    FReponse.clear();
    FStatut = 0;
    platform::ReponseHttp r =
        FClient.Client().Executer(FMethode, FParamUrl, FHttps, ACorps, AEnTetesSupplementaires);
    if (r.CodeErreur == platform::ErreurHttpIdentifiantsEnClair)
        throw EExceptionWinhttp(r.CodeErreur, LoadResString(ClientHttp_RS_IdentifiantsEnClair));
    if (r.CodeErreur != 0)
        throw EExceptionWinhttp(
            r.CodeErreur, Format(LoadResString(ClientHttp_RS_ErreurHttp), {r.CodeErreur, r.MessageErreur}));
    FStatut = r.Statut;
    FReponse = std::move(r.Corps);
}

QString TRequeteHttp::LireEnTete(int ANumeroRequete) const {
    if (ANumeroRequete == WINHTTP_QUERY_STATUS_CODE && FStatut != 0)
        return QString::number(FStatut).left(500);
    return {};
}

namespace {
void Copier(const platform::UrlDecomposee& u, TypeUrlDecomposee& d) {
    d.Https = u.Https;
    d.NomServeur = u.Serveur;
    d.PortIp = u.Port;
    d.Identifiant = u.Identifiant;
    d.MotDePasse = u.MotDePasse;
    d.ParamUrl = u.Chemin;
    d.ExtraInfo = u.ExtraInfo;
}
}  // namespace

bool TypeUrlDecomposee::TrySetUrlComplete(const QString& AUrl) {
    platform::UrlDecomposee u;
    if (platform::DecomposerUrl(AUrl, u) != 0) return false;
    Copier(u, *this);
    return true;
}

void TypeUrlDecomposee::DecomposerUrl(const QString& AUrl) {
    platform::UrlDecomposee u;
    // The message never repeats the address: it may carry a password.
    if (const int code = platform::DecomposerUrl(AUrl, u); code != 0)
        throw EExceptionWinhttp(code, Format(LoadResString(ClientHttp_RS_UrlIncorrecte), {code}));
    Copier(u, *this);
}

QString TypeUrlDecomposee::AutentificationBasique() const {
    if (Identifiant.isEmpty()) return {};
    return QStringLiteral("Authorization: Basic ") +
           QString::fromLatin1((Identifiant + u':' + MotDePasse).toUtf8().toBase64());
}

}  // namespace orv
