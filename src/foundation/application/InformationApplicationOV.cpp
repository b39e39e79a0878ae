/*
 * Composes the product's names and version captions out of translated strings. The constructor
 * stores the names once in fields, in the language in use at that moment, while the caption
 * methods rebuild their text at each call. LibelleVersion and LibelleVersionGenre both end in
 * Libelle and differ only in the genre name they hand it: the stored one, or one looked up for the
 * genre asked.
 */
#include "foundation/application/InformationApplicationOV.h"

#include "foundation/runtime/ResourceString.h"
#include "foundation/settings/FonctionnaliteOV.h"

namespace orv {

ORV_RESOURCESTRING(InformationApplicationOV_RS_Produit, u"Orvelane");
ORV_RESOURCESTRING(InformationApplicationOV_RS_Monoposte, u"Monoposte");
ORV_RESOURCESTRING(InformationApplicationOV_RS_Client, u"Client");
ORV_RESOURCESTRING(InformationApplicationOV_RS_Serveur, u"Serveur");
ORV_RESOURCESTRING(InformationApplicationOV_RS_Net, u".net");
ORV_RESOURCESTRING(InformationApplicationOV_RS_Controleur, u"Contrôleur");
ORV_RESOURCESTRING(InformationApplicationOV_RS_ServiceWeb, u"Service web");

namespace {
constexpr uint8_t kGenreProduitOV = 4;
const QString kAnneeOV = QStringLiteral("2012");
}  // namespace

TInformationApplicationOV::TInformationApplicationOV(TypeVersion AVersion, QString ANomInstance,
                                                     uint8_t AGenre)
    : TInformationApplication(std::move(AVersion), LoadResString(InformationApplicationOV_RS_Produit)) {
    FGenreApplication = AGenre;
    FNomInstance = std::move(ANomInstance);
    FAnnee = kAnneeOV;
    // Libelle needs no genre lookup for the application's own captions thanks to this copy;
    // nothing here refreshes it if the language changes later.
    FNomProduitGenre = NomProduitPourGenre(AGenre);
    // Reads FAnnee, so it must stay after the assignment of the year.
    FNomProduitAnnee = FNomProduit + u' ' + FAnnee;
    FCodePays = CodePaysDistribution(GetPaysDistribution());
    FGenreProduit = kGenreProduitOV;
}

QString TInformationApplicationOV::NomProduitPourGenre(uint8_t AGenre) {
    const QString p = LoadResString(InformationApplicationOV_RS_Produit);
    // Word order depends on the genre: 0 puts the product first, 1 puts it last, and 4 appends its
    // suffix without a space, giving "Orvelane.net". A genre with no case, such as 3, gives an
    // empty text.
    switch (AGenre) {
        case 0:
            return p + u' ' + LoadResString(InformationApplicationOV_RS_Monoposte);
        case 1:
            return LoadResString(InformationApplicationOV_RS_Client) + u' ' + p;
        case 2:
            return LoadResString(InformationApplicationOV_RS_Serveur) + u' ' + p;
        case 4:
            return p + LoadResString(InformationApplicationOV_RS_Net);
        case 5:
            return LoadResString(InformationApplicationOV_RS_Controleur) + u' ' + p;
        case 6:
            return LoadResString(InformationApplicationOV_RS_ServiceWeb) + u' ' + p;
        default:
            return {};
    }
}

QString TInformationApplicationOV::Libelle(const QString& ADebut, const TypeVersion& AVersion,
                                           int ANombreParties, int AFlags) const {
    // LibelleVersionSansNom wins over LibelleVersionAvecGenre when both are set; with neither,
    // ADebut is ignored and the plain product name is used.
    QString r = (AFlags & LibelleVersionSansNom)     ? QString()
                : (AFlags & LibelleVersionAvecGenre) ? ADebut
                                                     : FNomProduit;
    if (ANombreParties == 0) return r;
    const int majeure = AVersion.VersionMajeure();
    // Above 3 the major number is shown as a year: 10 gives 2012, and a second part requested adds
    // " - " and the full version.
    if (majeure > 3) {
        r += u' ' + QString::number(majeure + 2002);
        if (ANombreParties > 1) r += QStringLiteral(" - ") + AVersion.EnChaine();
    } else {
        // Up to major 3 the number itself is shown, with at least two parts even when one is
        // asked.
        r += u' ' + TypeVersion(AVersion, std::max(ANombreParties, 2)).EnChaine();
    }
    return r;
}

QString TInformationApplicationOV::LibelleVersion(const TypeVersion& AVersion, int ANombreParties,
                                                  int AFlags) {
    return Libelle(FNomProduitGenre, AVersion, ANombreParties, AFlags);
}

QString TInformationApplicationOV::LibelleVersionGenre(const TypeVersion& AVersion, int ANombreParties,
                                                       uint8_t AGenre, int AFlags) {
    return Libelle(NomProduitPourGenre(AGenre), AVersion, ANombreParties, AFlags);
}

}  // namespace orv
