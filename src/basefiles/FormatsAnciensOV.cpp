#include "basefiles/FormatsAnciensOV.h"

#include "foundation/runtime/Format.h"
#include "model/users/DroitsUtilisateurs.h"
#include "network/services/GestionUtilisateurConnecte.h"

namespace orv {

namespace formats_anciens_ov {

// The header's words; false when the stream holds fewer than 24 bytes from 0.
bool LireMotsMultiFichier(TStream* AFlux, uint16_t (&AMots)[cTailleEnteteMultiFichier / 2]) {
    uint8_t o[cTailleEnteteMultiFichier];
    AFlux->SetPosition(0);
    if (AFlux->Reste() < cTailleEnteteMultiFichier ||
        AFlux->Read(o, cTailleEnteteMultiFichier) != cTailleEnteteMultiFichier)
        return false;
    for (int i = 0; i < cTailleEnteteMultiFichier / 2; ++i) AMots[i] = uint16_t(o[2 * i] | (o[2 * i + 1] << 8));
    return true;
}

QString VersionDeuxNombres(const TypeVersion& AVersion) { return TypeVersion(AVersion, 2).EnChaine(); }

}  // namespace formats_anciens_ov

using namespace formats_anciens_ov;

// ---------------------------------------------------------------------------
// TSupFormatterSMPMultiFichier

bool TSupFormatterSMPMultiFichier::ReconnaitFichier(TStream* AFlux) {
    if (!AFlux) return false;
    bool reconnu = false;
    const int64_t position = AFlux->Position();
    try {
        uint16_t mots[cTailleEnteteMultiFichier / 2];
        reconnu = LireMotsMultiFichier(AFlux, mots) && mots[0] <= 7 && mots[1] <= 1 && mots[2] < 100 &&
                  mots[11] < 100;
    } catch (const std::exception&) {
        reconnu = false;
    }
    AFlux->SetPosition(position);
    return reconnu;
}

int32_t TSupFormatterSMPMultiFichier::LireVersion(TypeVersion& AVersion, int32_t& AGenreBase) {
    AGenreBase = PKX_OV;
    TStream* flux = GetStream();
    const int64_t position = flux->Position();
    int32_t code = -1;
    try {
        uint16_t mots[cTailleEnteteMultiFichier / 2];
        if (LireMotsMultiFichier(flux, mots)) {
            AVersion = TypeVersion({uint8_t(mots[0]), uint8_t(mots[1]), uint8_t(mots[2]), 0});
            if (AVersion >= TypeVersion{3, 1, 1}) AVersion.Numeros[3] = char(uint8_t(mots[11]));
            code = 1;
        }
    } catch (const std::exception&) {
        code = -1;
    }
    if (code < 0) AVersion = TypeVersion();
    flux->SetPosition(position);
    return code;
}

void TSupFormatterSMPMultiFichier::LireEnteteFichier(Ref<IResultat>& AResultat) {
    AResultat = nullptr;
    GetStream()->SetPosition(0);
    if (LireParametres) LireParametres(this);
}

// ---------------------------------------------------------------------------
// TNetDataBaseFormatterOV7

QString TNetDataBaseFormatterOV7::TraduireNomNetDonnee(const QString& ANom, const TypeVersion& AVersion) {
    if (!(AVersion < TypeVersion{8, 0, 0})) return ANom;
    if (ANom.compare(u"COURRIERENVOYE", Qt::CaseInsensitive) == 0) return u"LETTREENVOYEE"_qs;
    if (ANom.compare(u"SMS", Qt::CaseInsensitive) == 0) return u"SMSENVOYE"_qs;
    return ANom;
}

// ---------------------------------------------------------------------------

TListeNetFormatterClassOV::TListeNetFormatterClassOV(TypeVersion AVersionMax) {
    DeclarerClasse(ClasseNetFormatter<TSupFormatterSMPMultiFichier>());
    DeclarerClasse(ClasseNetFormatter<TSupFormatterOrvMonoFichier>());
    DeclarerClasse(ClasseNetFormatter<TNetDataBaseFormatterOV7>());
    DeclarerClasseEcriture(ClasseNetFormatter<TSupFormatterOrvMonoFichier>());
    DeclarerVersionMax(std::move(AVersionMax));
}

int32_t VerifierVersionLisibleOV(const TypeDemandeLectureVersion& ADemande, Ref<IErreur>& AErreur) {
    AErreur = nullptr;
    if (ADemande.Classe == ClasseNetFormatter<TSupFormatterSMPMultiFichier>()) {
        const TypeVersion programme(ADemande.VersionProgramme, 2);
        const QString ancien = QStringLiteral("%1 %2.%3")
                                   .arg(ADemande.NomProgramme)
                                   .arg(int(programme.VersionMajeure()) - 3)
                                   .arg(int(uint8_t(programme.Numeros[1])));
        AErreur = NouvelleErreur(Format(LoadResString(FormatsAnciensOV_RS_RelectureImpossible),
                                        {ADemande.NomProgramme + u' ' + VersionDeuxNombres(programme),
                                         VersionDeuxNombres(ADemande.VersionFichier), ancien}));
        return -1;
    }
    if (TypeVersion(ADemande.VersionFichier, 3) < TypeVersion(ADemande.VersionProgramme, 3) &&
        !ADemande.AdministrateurEnModification) {
        AErreur = NouvelleErreur(LoadResString(FormatsAnciensOV_RS_ConversionAdministrateur));
        return -1;
    }
    return 1;
}

bool UtilisateurConnecteAdministrateurEnModification() {
    Ref<IGestionUtilisateurConnecte> gestion = GestionUtilisateurConnecte();
    auto* reseau = dynamic_cast<IGestionUtilisateurConnecteReseau*>(gestion.get());
    return reseau && reseau->GetStatut() == AutoriseModif && AutorisationUtilisateurConnecte() == GA_Admin;
}

}  // namespace orv
