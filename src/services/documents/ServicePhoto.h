// Students' photos: a row per photo that points at a JPEG file of the external files
// ("Photos"), written, replaced and deleted through the external-files service inside the
// method's transaction (a rollback puts the files back). The server interface reads them
// back: one student's, or the bundle of every student of a resource with a photo.
//
// The file's stored name is "Etudiants", the student's ident and the last part of the
// name the client gave (CheminRelatifPhoto); a name that is not one plain part is refused
// before any file is written. A photo of an older base keeps the path it was stored under.
//
// Refusals (raised, the method's transaction rolled back): EExceptionArticleInexistant for
// a student or a row that is not there; ENomFichierPhotoInvalide for a name refused.
#pragma once

#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiEleve;
class TXiFichierExterne;
class TXiPhoto;
class TXiRelationRessourceEleve;
class TXiRessource;

class TServicePhoto : public TServiceOV, public virtual IServicePhoto, public virtual IServicePhotoServeur {
    ORV_INTERFACES(TServiceOV, IServicePhoto, IServicePhotoServeur)
public:
    // The base must hold the photos, the students, their memberships, the resources and
    // the external files.
    TServicePhoto(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    // The client interface unless another is registered; the server one always, its four
    // methods with the option word 12; both with client mask 4.
    void DeclarerProxies() override;

    void Creer(TNumero<TXiEleve> ANumeroEleve, const QString& APathOriginalSurClient,
               TFluxSerialisable* AStream, TNumero<TXiPhoto>& ANumeroCree) override;
    // Both do nothing for a row that is not there.
    void Modifier(TNumero<TXiPhoto> ANumeroPhoto, const QString& APathOriginalSurClient,
                  TFluxSerialisable* AStream) override;
    void Retoucher(TNumero<TXiPhoto> ANumeroPhoto, TFluxSerialisable* AStream) override;
    // Each photo in a transaction of its own: its row, then its file (a file already gone
    // accepted).
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiPhoto>& ATableauPhoto,
                                    TypeOptionOperationTableau AOption) override;

    // Nil when the student has no photo; an empty stream when its file cannot be read.
    void LirePhoto(TNumero<TXiEleve> ANumeroEleve, TFluxSerialisable*& AStream) override;
    // A new stream, empty for a resource without students; else an Integer, the number of
    // photos that follow, then per student of the resource (in number order) whose photo
    // reads as a non-empty stream: its Ident (Cardinal), then the photo as a stream value.
    // The stream is left at its end.
    void LireToutesPhotosEleveDeGroupe(TNumero<TXiRessource> ANumeroGroupe,
                                       TFluxSerialisable*& AStream) override;
    void LireToutesPhotosEleveDeClasse(TNumero<TXiRessource> ANumeroClasse,
                                       TFluxSerialisable*& AStream) override;
    // Per student, in order: whether it has a photo.
    void FiltrerTableauRessourceAvecPhoto(const TTableauNumeros<TXiEleve>& ANumerosEleves,
                                          TBooleanDynArray& AResultat) override;

private:
    void LirePhotosDeRessource(uint32_t ARessource, TFluxSerialisable*& AStream);
    // The bundle of those students written at ASortie's position, each photo read by
    // LirePhoto; the plain way, for what the bundle's reading in place cannot hold.
    void LirePhotosUneAUne(const TypeEnsembleCardinal& AEleves, TMemoryStream& ASortie);

    TXiPhoto* FPhotos;                      // not owned
    TXiEleve* FEleves;                      // not owned
    TXiRelationRessourceEleve* FRelations;  // not owned
    TXiRessource* FRessources;              // not owned
    TXiFichierExterne* FFichiers;           // not owned
};

}  // namespace orv
