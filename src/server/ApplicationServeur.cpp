#include "server/ApplicationServeur.h"

#include "foundation/Extensions.h"
#include "foundation/InformationApplication.h"

namespace orv {

QString TApplicationServeur::GetNomProduit() const {
    return LoadResString(ApplicationServeur_RS_NomProduit);
}

void TApplicationServeur::InitialiserIdentite() {
    SetIdentifiantServiceNT(QStringLiteral("orvelane-serveur"));
    SetTitreServiceNT(GetNomProduit());
    SetDescriptionServiceNT(GetNomProduit());
    SetGroupeServiceNT(QStringLiteral("Orvelane"));
}

void TApplicationServeur::Initialiser() {
    const bool premier = NiveauInitialisation() == 0;
    // The message handlers come first, so that a failing start can be reported. No
    // handler of this program waits for a person.
    if (premier)
        TSingletonDictionnaireExtensions::AjouterExtension(
            IPileGestionMessageSimple::IID,
            static_cast<IPileGestionMessageSimple*>(
                Creer<TPileGestionMessageSimple>(Creer<TGestionMessageSimpleNonInteractif>())));
    TApplicationCommuneKestrany::Initialiser();
    if (premier)
        TSingletonDictionnaireExtensions::AjouterExtension(
            IInformationApplication::IID,
            static_cast<IInformationApplication*>(
                Creer<TInformationApplication>(TypeVersion({1, 0}, GetNomProduit()), GetNomProduit())));
}

void TApplicationServeur::Finaliser() {
    if (NiveauInitialisation() == 1)
        TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    TApplicationCommuneKestrany::Finaliser();
    if (NiveauInitialisation() == 0)
        TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
}

TApplicationServeur* InstanceApplicationServeur() {
    TApplicationServeur* app = CreerApplication<TApplicationServeur>();
    app->EnregistrerCommeInstance();
    return app;
}

}  // namespace orv
