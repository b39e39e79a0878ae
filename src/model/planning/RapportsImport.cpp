#include "model/planning/RapportsImport.h"

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Format.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/FichierExterne.h"

namespace orv {

namespace {

bool EstNomSimpleRapport(QStringView ANom) {
    if (ANom.isEmpty() || ANom == u"." || ANom == u"..") return false;
    for (const QChar c : ANom)
        if (TPath::EstSeparateur(c) || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    return true;
}

}  // namespace

TXiRapportDImport_Base::TXiRapportDImport_Base(TXiFichierExterne* AFichiersExternes)
    : FFichiersExternes(AFichiersExternes) {
    FCleLibelleDate = CreerIndex<TCleLibelleDate>(false);
    FCleFichierExterne = CreerIndex<TCleFichierExterne>(false);
}

void TXiRapportDImport_Base::DeclarerReferences() {
    TXiClientServeur<TypeRapportDImport>::DeclarerReferences();
    DeclarerReferencesParChamp(u"NumeroFichierExterne", FFichiersExternes, true);
}

QString TXiRapportDImport_Base::NomFichierRapport(QStringView ALibelle) const {
    const QString nom = ALibelle.toString() + QStringLiteral(".xml");
    // The label is typed by a user: it must name one file of the reports' folder.
    const QString racine =
        FFichiersExternes ? FFichiersExternes->RepertoireRacine(GFEX_RapportImport) : QString();
    if (!EstNomSimpleRapport(ALibelle) ||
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
