#include "model/planning/Photo.h"

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Format.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/FichierExterne.h"

namespace orv {

TXiPhoto_Base::TXiPhoto_Base(TXiEleve* AEleves, TXiFichierExterne* AFichiersExternes)
    : FEleves(AEleves), FFichiersExternes(AFichiersExternes) {
    FCleEleve = CreerIndex<TCleEleve>(false);
    FCleFichierExterne = CreerIndex<TCleFichierExterne>(false);
}

QString TXiPhoto::CheminRelatifPhoto(uint32_t AEleve, QStringView ANomFichier) const {
    // The client may send a whole path, of any system: only its last part names the file.
    qsizetype debut = ANomFichier.size();
    while (debut > 0 && !TPath::EstSeparateur(ANomFichier[debut - 1]) && ANomFichier[debut - 1] != u':')
        --debut;
    const QStringView nom = ANomFichier.mid(debut);
    // The student's ident keeps apart two students' files of the same name, which would
    // otherwise overwrite each other.
    const QString relatif = LoadResString(TableOV_Photo_RS_RepertoireEtudiants) + u'\\' +
                            QString::number(FEleves ? FEleves->IdentParNumeroExistant(AEleve) : AEleve) +
                            u'\\' + nom.toString();
    // Against the photo kind's folder when the store has one, so that a link planted there
    // cannot lead out of it; else only the name is checked, under a relative folder.
    const QString racine = FFichiersExternes ? FFichiersExternes->RepertoireRacine(GFEX_Photo) : QString();
    // An empty or "." last part would name the students folder itself, which confinement
    // to the kind's folder accepts.
    if (nom.isEmpty() || nom == u"." ||
        TPath::MakeConfine(racine.isEmpty() ? QStringLiteral(".") : racine, relatif).isEmpty())
        throw ENomFichierPhotoInvalide(
            Format(LoadResString(TableOV_Photo_RS_NomFichierInvalide), {ANomFichier.toString()}));
    return relatif;
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiPhoto::~TXiPhoto() = default;

}  // namespace orv
