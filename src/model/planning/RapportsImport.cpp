#include "model/planning/RapportsImport.h"

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Format.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/FichierExterne.h"

namespace orv {

namespace {

// The label made one plain name of the reports' folder: a label may hold a date such as
// 12/03/2013, and is kept as given in the report; only its file name is mended.
QString NomSimpleRapport(QStringView ANom) {
    QString nom = ANom.toString();
    for (qsizetype i = 0; i < nom.size(); ++i) {
        const QChar c = nom[i];
        // Every colon, not the drive's alone: the confinement of the file refuses any (a
        // time such as 10:30 would otherwise make the label unusable).
        if (TPath::EstSeparateur(c) || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F ||
            (i == 0 && c == u'.'))
            nom[i] = u'_';
    }
    return nom;
}

}  // namespace

TXiRapportDImport_Base::TXiRapportDImport_Base(TXiFichierExterne* AFichiersExternes)
    : FFichiersExternes(AFichiersExternes) {
    FCleLibelleDate = CreerIndex<TCleLibelleDate>(false);
    FCleFichierExterne = CreerIndex<TCleFichierExterne>(false);
}

QString TXiRapportDImport_Base::NomFichierRapport(QStringView ALibelle) const {
    // The label is typed by a user: its separators, drive colon, control characters and
    // leading dot become "_", so that it names one file of the reports' folder.
    const QString nom = NomSimpleRapport(ALibelle) + QStringLiteral(".xml");
    const QString racine =
        FFichiersExternes ? FFichiersExternes->RepertoireRacine(GFEX_RapportImport) : QString();
    if (ALibelle.isEmpty() ||
        TPath::MakeConfine(racine.isEmpty() ? QStringLiteral(".") : racine, nom).isEmpty())
        throw ENomRapportImportInvalide(
            Format(LoadResString(TableOV_RapportDImport_RS_NomInvalide), {ALibelle.toString()}));
    return nom;
}

std::vector<uint32_t> TXiRapportDImport_Base::GetRapportsDeFichier(uint32_t AFichierExterne) {
    TypeRapportDImport cle;
    cle.NumeroFichierExterne = AFichierExterne;
    return FCleFichierExterne->ListeNumerosCle(cle);
}

TXiSourceImportAuto_Base::TXiSourceImportAuto_Base() {
    FCleTypeSucces = CreerIndex<TCleTypeSucces>(true);
}

uint32_t TXiSourceImportAuto_Base::DerniereImportReussie(const QString& ATypeDonnees) {
    TypeSourceImportAuto cle;
    cle.TypeDonnees = ATypeDonnees;
    cle.SansErreur = true;
    return FCleTypeSucces->ChercherPremier(cle, 2);
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiRapportDImport::~TXiRapportDImport() = default;
TXiSourceImportAuto::~TXiSourceImportAuto() = default;

}  // namespace orv
