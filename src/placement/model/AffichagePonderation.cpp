/*
 * Turns weightings into text and creates new ones. The text functions build on each other: the
 * current course gives a weighting number, the number moves the table's cursor, the row under the
 * cursor gives the value, and TextePonderation formats it. The cursor belongs to the table, so a
 * lookup by number saves and restores it, while a successful creation leaves it on the new row.
 */
#include "placement/model/AffichagePonderation.h"

#include <cmath>

#include "foundation/runtime/Format.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Cours.h"
#include "model/schema/BaseXiOV.h"
#include "placement/ops/Parcours.h"
#include "platform/CodePage.h"

namespace orv {

namespace {

// The ellipsis of the ANSI code page (character 133) marks a value that is not whole.
QString MarqueNonEntierPonderation() {
    return DepuisAnsi(QByteArray(1, char(0x85)));
}

// d must not be zero. Each unit is cut off, not rounded: 7/4 gives h 1, r 3, m 45, s 0, and 1/7
// gives h 0, m 8, s 34.
QString TexteHeuresPonderation(int64_t n, int64_t d, bool ASecondes) {
    const int64_t h = n / d;
    const int64_t r = n - h * d;
    const int64_t m = (60 * r) / d;
    if (ASecondes) {
        const int64_t s = (3600 * r - 60 * m * d) / d;
        // Whole minutes fall through to the shorter formats, so 7/4 has no seconds part even with
        // ASecondes.
        if (s != 0) return Format(LoadResString(SupAffPonderation_RS_FormatHMS), {h, m, s});
    }
    if (m == 0) return Format(LoadResString(SupAffPonderation_RS_FormatH), {h});
    return Format(LoadResString(SupAffPonderation_RS_FormatHM), {h, m});
}

}  // namespace

void TextePonderation(const TypePonderation& AValeur, uint8_t AType, QString& ATexte) {
    const int64_t n = AValeur.Numerateur;
    const int64_t d = AValeur.Denominateur;
    switch (AType) {
        case 0:
        case 3:
            // A zero numerator is shown as 0 whatever the denominator, and nothing is reduced: 2/4
            // stays 2/4.
            if (n == 0)
                ATexte = QStringLiteral("0");
            else if (d == 1)
                ATexte = QString::number(n);
            else
                ATexte = QString::number(n) + u'/' + QString::number(d);
            return;
        case 4:
            ATexte = QString::number(n);
            return;
        case 5:
            ATexte = QString::number(d);
            return;
        case 1:
        case 2:
        case 6:
        case 7:
            break;
        default:
            return;
    }
    // TexteHeuresPonderation divides integers without a check, so this has to come first.
    if (d == 0) {
        ATexte.clear();
        return;
    }
    if (AType == 1 || AType == 2) {
        ATexte = TexteHeuresPonderation(n, d, AType == 1);
        return;
    }
    const double valeur = double(n) / double(d);
    ATexte = Format(u"%.3f", {valeur});
    double entier = 0;
    // modf keeps the sign of the value, hence fabs. 1/3 leaves about 0.333 and gets the mark; 4/2
    // leaves 0 and does not.
    if (AType == 7 && std::fabs(std::modf(valeur, &entier)) > 0.0001) ATexte += MarqueNonEntierPonderation();
}

void TextePonderationCourante(TXiPonderation& APonderations, uint8_t AType, bool AOmettreDefaut,
                              QString& ATexte) {
    const TGestionCourant_* courant = APonderations.GestionCourant();
    const uint32_t numero = courant ? courant->NumeroArticleCourant() : 0;
    TypePonderation ponderation;
    if (numero == 0 || !APonderations.EssayerLireArticle(numero, ponderation) ||
        (AOmettreDefaut && numero == APonderations.PonderationParDefaut())) {
        ATexte.clear();
        return;
    }
    TextePonderation(ponderation, AType, ATexte);
}

void TextePonderationNumero(TXiPonderation& APonderations, uint32_t ANumero, uint8_t AType,
                            bool AOmettreDefaut, QString& ATexte) {
    // Cleared first, so that a missing cursor, a failed Acceder or a type above 7 gives the empty
    // text.
    ATexte.clear();
    TGestionCourant_* courant = APonderations.GestionCourant();
    if (!courant) return;
    courant->Sauver();
    // The destructor puts the cursor back on every way out, exceptions included; it must be set up
    // after Sauver.
    struct TRestaurationPonderation {
        TGestionCourant_* C;
        ~TRestaurationPonderation() { C->Restaurer(); }
    } restauration{courant};
    if (courant->Acceder(ANumero)) TextePonderationCourante(APonderations, AType, AOmettreDefaut, ATexte);
}

void TextePonderationCoursCourant(TParcoursPlanning& AParcours, bool AOmettreDefaut, QString& ATexte) {
    ATexte.clear();
    TXiPonderation* ponderations = AParcours.Base().Objet<TXiPonderation>();
    TypeCours c;
    if (!ponderations || !AParcours.TableCours().EssayerLireArticle(AParcours.CoursCourant(), c)) return;
    TextePonderationNumero(*ponderations, c.NumeroPonderation, 0, AOmettreDefaut, ATexte);
}

bool CreerPonderationCourante(const TContexteAppel& AAppel, TBaseXiOV& ABase, int32_t ANumerateur,
                              int32_t ADenominateur) {
    try {
        const TServiceLocal<IServicePonderation> service =
            ServiceLocal<IServicePonderation>(ABase.ProxiesServices(), AAppel);
        TXiPonderation* ponderations = ABase.Objet<TXiPonderation>();
        // The cursor is checked before the service is called, so nothing is created when there is
        // no cursor to put on it.
        if (!service || !ponderations || !ponderations->GestionCourant()) return false;
        TNumero<TXiPonderation> numero;
        service->CreerPonderation(ANumerateur, ADenominateur, numero);
        return numero != 0 && ponderations->GestionCourant()->Acceder(numero);
    } catch (const Exception&) {
        // No weighting to show.
        return false;
    }
}

}  // namespace orv
