// The print formats: models (file "<name>.mimp", external files of kind 4) and users' own
// formats (file "<name>", kind 5). Each change runs in a transaction of its own whose
// rollback also puts the files back.
//
// The usage profile has no right of its own for formats: a caller who only consults is
// refused ("Droits insuffisants") by every method that changes something. A number that
// is no live format raises EExceptionArticleInexistant, save in VerifierStreamFichier.
#pragma once

#include "model/interfaces/services/ServicesDocuments.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiFormatImpression;

// The file name of a format: the name users typed, with separators, control characters
// and a leading dot made "_", a model's name followed by ".mimp".
QString NomFichierFormatSur(const QString& ANomDuFormat, TypeGenreFormatImpression AGenreFormat);

class TServiceFormatImpression : public TServiceOV, public virtual IServiceFormatImpression {
    ORV_INTERFACES(TServiceOV, IServiceFormatImpression)
public:
    // The base must hold the formats and the external files.
    TServiceFormatImpression(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Creer(const QString& ANomDuFormat, TypeGenreFormatImpression AGenreFormat,
               TFluxSerialisable* AStreamFichier) override;
    void ModifierNom(TNumero<TXiFormatImpression> ANumeroFormatImpression,
                     const QString& ANomDuFormat) override;
    void RecupererStreamFichier(TNumero<TXiFormatImpression> ANumeroFormatImpression,
                                TFluxSerialisable*& AStreamFichier) override;
    void ModifierStreamFichier(TNumero<TXiFormatImpression> ANumeroFormatImpression,
                               TFluxSerialisable* AStreamFichier) override;
    void Supprimer(TNumero<TXiFormatImpression> ANumeroFormatImpression) override;
    void SupprimerArticle(TNumero<TXiFormatImpression> ANumeroFormatImpression) override;
    void VerifierStreamFichier(TNumero<TXiFormatImpression> ANumeroFormatImpression,
                               bool& AFichierSynchrone) override;

private:
    // The file name of the format, confined to its kind's folder ("Contexte d'appel
    // incorrect" otherwise).
    QString NomFichierConfine(const QString& ANomDuFormat, TypeGenreFormatImpression AGenreFormat) const;
    // The row and its file deleted; AAvecFichier: the physical file too.
    void SupprimerAvecFichier(uint32_t ANumeroFormatImpression, bool AAvecFichier);

    TXiFormatImpression* FFormats;  // not owned
};

}  // namespace orv
