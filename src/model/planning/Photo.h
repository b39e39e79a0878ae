// Photos of students: each a picture file of the external-files store, with the path it
// had on the client machine it was sent from.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ResourceString.h"
#include "model/planning/Eleve.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

class TXiFichierExterne;

ORV_RESOURCESTRING(TableOV_Photo_RS_RepertoireEtudiants, u"Etudiants");
ORV_RESOURCESTRING(TableOV_Photo_RS_NomFichierInvalide, u"Nom de fichier de photo invalide : \"%s\"");

// A client file name that cannot name a file of the photos folder.
ORV_DECLARE_EXCEPTION(ENomFichierPhotoInvalide, Exception);

struct TypePhoto {
    uint32_t Ident = 0;
    uint32_t NumeroEleve = 0;
    uint32_t NumeroFichierExterne = 0;  // the picture, in the external-files table
    QString PathOriginalSurClient;      // as the client sent it
};
ORV_RECORD(TypePhoto, ORV_CHAMP(Ident), ORV_CHAMP(NumeroEleve), ORV_CHAMP(NumeroFichierExterne),
           ORV_CHAMP(PathOriginalSurClient));
ORV_REFERENCES(TypePhoto, ORV_VERS(NumeroEleve, TXiEleve), ORV_VERS(NumeroFichierExterne, TXiFichierExterne));

class TXiPhoto_Base : public TXiClientServeur<TypePhoto> {
    ORV_CLASSE(TXiPhoto_Base, TXiClientServeur<TypePhoto>)
public:
    using TCleEleve = TCle<Champ<&TypePhoto::NumeroEleve>>;
    using TCleFichierExterne = TCle<Champ<&TypePhoto::NumeroFichierExterne>>;

    TXiPhoto_Base(TXiEleve* AEleves, TXiFichierExterne* AFichiersExternes);

    // The student's lowest photo by its key; 0 when none.
    uint32_t ChercherPhotoDeEleve(uint32_t AEleve) {
        TypePhoto cle;
        cle.NumeroEleve = AEleve;
        return FCleEleve->ChercherPremier(cle, 1);
    }

protected:
    TXiEleve* FEleves;
    TXiFichierExterne* FFichiersExternes;
    TIndexComparaison<TypePhoto, TCleEleve>* FCleEleve;
    TIndexComparaison<TypePhoto, TCleFichierExterne>* FCleFichierExterne;
};

class TXiPhoto : public TXiPhoto_Base {
    ORV_CLASSE(TXiPhoto, TXiPhoto_Base)
public:
    ~TXiPhoto() override;
    using TXiPhoto_Base::TXiPhoto_Base;

    // Where the photo lies in the store, relative to its kind's folder: the photos folder,
    // "\", the student's ident, "\", then the last part of the client's name (after its
    // last "\", "/" or ":"). Raises EExceptionArticleInexistant for a student that is not
    // there; raises
    // ENomFichierPhotoInvalide when that path would not stay strictly inside the photos'
    // folder (an empty last part, "." or "..", control characters, or a link there that
    // leads out of the kind's folder).
    QString CheminRelatifPhoto(uint32_t AEleve, QStringView ANomFichier) const;
};

}  // namespace orv
