#include "server/ApplicationServeur.h"

#include "foundation/application/ChangementDeLangue.h"
#include "foundation/application/DictionnaireTraductions.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/application/JournauxEvenements.h"
#include "foundation/settings/OptionsDebug.h"
#include "foundation/settings/RegistreParametres.h"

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
    if (!premier) return;
    const TypeVersion version({1, 0}, GetNomProduit());
    TSingletonDictionnaireExtensions::AjouterExtension(
        IInformationApplication::IID,
        static_cast<IInformationApplication*>(Creer<TInformationApplication>(version, GetNomProduit())));
    // Language modules are looked for, and refreshed, under the data folder, never
    // beside the executable; without any, texts stay French.
    TChangementDeLangue::DefinirDossierModules(GetRepertoireDonnees() + QStringLiteral("Langues/"));
    InstallerTraductions();
    InitialiserOptionsDebug(GetRepertoireDonnees());
    InitialiserRegistre(version, 10);
    Ref<IJournauxEvenements> journaux = Creer<TJournaux>();
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID, journaux);
    journaux->CreerJournauxStandards();
}

void TApplicationServeur::Finaliser() {
    if (NiveauInitialisation() == 1) {
        TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
        LibererRegistre();
        TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    }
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
