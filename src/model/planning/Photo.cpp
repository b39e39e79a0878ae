#include "model/planning/Photo.h"

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Format.h"
#include "model/planning/FichierExterne.h"

namespace orv {

TXiPhoto_Base::TXiPhoto_Base(TXiEleve* AEleves, TXiFichierExterne* AFichiersExternes)
    : FEleves(AEleves), FFichiersExternes(AFichiersExternes) {
    FCleEleve = CreerIndex<TCleEleve>(false);
    FCleFichierExterne = CreerIndex<TCleFichierExterne>(false);
}

void TXiPhoto_Base::DeclarerReferences() {
    TXiClientServeur<TypePhoto>::DeclarerReferences();
    DeclarerReferencesParChamp(u"NumeroEleve", FEleves, false);
    DeclarerReferencesParChamp(u"NumeroFichierExterne", FFichiersExternes, false);
}

QString TXiPhoto::CheminRelatifPhoto(uint32_t, QStringView ANomFichier) const {
    // The client may send a whole path, of any system: only its last part names the file.
    qsizetype debut = ANomFichier.size();
    while (debut > 0 && !TPath::EstSeparateur(ANomFichier[debut - 1]) && ANomFichier[debut - 1] != u':')
        --debut;
    const QStringView nom = ANomFichier.mid(debut);
    const QString repertoire = LoadResString(TableOV_Photo_RS_RepertoireEtudiants);
    // "." would name the folder itself; the rest of what cannot stay in it is refused by
    // the confinement.
    if (nom == u"." || TPath::MakeConfine(repertoire, nom).isEmpty())
        throw ENomFichierPhotoInvalide(
            Format(LoadResString(TableOV_Photo_RS_NomFichierInvalide), {ANomFichier.toString()}));
    return repertoire + u'\\' + nom.toString();
}

}  // namespace orv
