// The whole registry of a served planning: every interface its services register is found
// by its identifier, and one that none registers is refused by name. (The external files'
// services come with the served base's file, not with the registry.)
#include <gtest/gtest.h>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceCours.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/interfaces/IServiceMatiereCursus.h"
#include "model/interfaces/IServicePointNet.h"
#include "model/interfaces/ServiceGestionProxies.h"
#include "model/interfaces/services/ServicesCours.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/SerialisateursArticle.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

// The expected interfaces are written out by hand rather than read from the registry, so a service
// that stops being registered is noticed. The reverse does not hold: an interface that is
// registered but absent from this table goes unnoticed, so a new service needs its row here.
TEST(RegistreServicesComplet, EveryInterfaceOfTheServedBaseIsFoundAndAnUnknownOneRefused) {
    test::TPlanningServicesCours S;
    const TListeProxiesServicesInvocables& liste = *S.Liste();
    // The name is kept beside the identifier only for the failure message, where a bare GUID would
    // be hard to trace back to its interface.
    const struct {
        const char16_t* Nom;
        TGUID Id;
    } interfaces[] = {{u"IServiceAbsenceEleve", IServiceAbsenceEleve::IID},
                      {u"IServiceActiviteEntreprise", IServiceActiviteEntreprise::IID},
                      {u"IServiceAdministreUtilisateur", IServiceAdministreUtilisateur::IID},
                      {u"IServiceAnnulationCours", IServiceAnnulationCours::IID},
                      {u"IServiceAppel", IServiceAppel::IID},
                      {u"IServiceCalendrier", IServiceCalendrier::IID},
                      {u"IServiceCivilite", IServiceCivilite::IID},
                      {u"IServiceClasse", IServiceClasse::IID},
                      {u"IServiceCopieGroupeUtilisateur", IServiceCopieGroupeUtilisateur::IID},
                      {u"IServiceCopieUtilisateur", IServiceCopieUtilisateur::IID},
                      {u"IServiceCours", IServiceCours::IID},
                      {u"IServiceCoutHoraire", IServiceCoutHoraire::IID},
                      {u"IServiceCursus", IServiceCursus::IID},
                      {u"IServiceDemandeReservation", IServiceDemandeReservation::IID},
                      {u"IServiceDemiPension", IServiceDemiPension::IID},
                      {u"IServiceDocumentDeStage", IServiceDocumentDeStage::IID},
                      {u"IServiceDocumentDeStageServeur", IServiceDocumentDeStageServeur::IID},
                      {u"IServiceDocumentJoint", IServiceDocumentJoint::IID},
                      {u"IServiceDocumentJointServeur", IServiceDocumentJointServeur::IID},
                      {u"IServiceEleve", IServiceEleve::IID},
                      {u"IServiceEntete", IServiceEntete::IID},
                      {u"IServiceEntreprise", IServiceEntreprise::IID},
                      {u"IServiceEtablissement", IServiceEtablissement::IID},
                      {u"IServiceFamille", IServiceFamille::IID},
                      {u"IServiceFichierParametreUtilisateur", IServiceFichierParametreUtilisateur::IID},
                      {u"IServiceFonctionDansEntreprise", IServiceFonctionDansEntreprise::IID},
                      {u"IServiceFormatImpression", IServiceFormatImpression::IID},
                      {u"IServiceGenreEtablissement", IServiceGenreEtablissement::IID},
                      {u"IServiceGroupe", IServiceGroupe::IID},
                      {u"IServiceIncompatibiliteMatieres", IServiceIncompatibiliteMatieres::IID},
                      {u"IServiceJourFerie", IServiceJourFerie::IID},
                      {u"IServiceLettreEnvoyee", IServiceLettreEnvoyee::IID},
                      {u"IServiceLettreEnvoyeeServeur", IServiceLettreEnvoyeeServeur::IID},
                      {u"IServiceLettreType", IServiceLettreType::IID},
                      {u"IServiceLettreTypeServeur", IServiceLettreTypeServeur::IID},
                      {u"IServiceLibelleHeure", IServiceLibelleHeure::IID},
                      {u"IServiceLienParente", IServiceLienParente::IID},
                      {u"IServiceLieu", IServiceLieu::IID},
                      {u"IServiceMailType", IServiceMailType::IID},
                      {u"IServiceMaitreDeStage", IServiceMaitreDeStage::IID},
                      {u"IServiceMatiere", IServiceMatiere::IID},
                      {u"IServiceMatiereCursus", IServiceMatiereCursus::IID},
                      {u"IServiceModaliteAdmission", IServiceModaliteAdmission::IID},
                      {u"IServiceModeleCours", IServiceModeleCours::IID},
                      {u"IServiceModificationTraduction", IServiceModificationTraduction::IID},
                      {u"IServiceModule", IServiceModule::IID},
                      {u"IServiceMotifAbsence", IServiceMotifAbsence::IID},
                      {u"IServiceMotifAnnulation", IServiceMotifAnnulation::IID},
                      {u"IServiceOption", IServiceOption::IID},
                      {u"IServiceParametresConfiguration", IServiceParametresConfiguration::IID},
                      {u"IServiceParametresIndispoParDefaut", IServiceParametresIndispoParDefaut::IID},
                      {u"IServiceParametresSites", IServiceParametresSites::IID},
                      {u"IServiceParametresStatutProfesseur", IServiceParametresStatutProfesseur::IID},
                      {u"IServiceParametresTaches", IServiceParametresTaches::IID},
                      {u"IServiceParametresTemps", IServiceParametresTemps::IID},
                      {u"IServicePartition", IServicePartition::IID},
                      {u"IServicePays", IServicePays::IID},
                      {u"IServicePersonnel", IServicePersonnel::IID},
                      {u"IServicePhoto", IServicePhoto::IID},
                      {u"IServicePhotoServeur", IServicePhotoServeur::IID},
                      {u"IServicePointNet", IServicePointNet::IID},
                      {u"IServicePonderation", IServicePonderation::IID},
                      {u"IServiceProfesseur", IServiceProfesseur::IID},
                      {u"IServiceProfession", IServiceProfession::IID},
                      {u"IServiceProgramme", IServiceProgramme::IID},
                      {u"IServiceProgrammeContenu", IServiceProgrammeContenu::IID},
                      {u"IServiceProvince", IServiceProvince::IID},
                      {u"IServicePublicationSurInternet", IServicePublicationSurInternet::IID},
                      {u"IServiceRapportDImport", IServiceRapportDImport::IID},
                      {u"IServiceRegroupementCours", IServiceRegroupementCours::IID},
                      {u"IServiceRelationEleveResponsable", IServiceRelationEleveResponsable::IID},
                      {u"IServiceResponsable", IServiceResponsable::IID},
                      {u"IServiceRessource", IServiceRessource::IID},
                      {u"IServiceRessourceCursus", IServiceRessourceCursus::IID},
                      {u"IServiceSMSEnvoye", IServiceSMSEnvoye::IID},
                      {u"IServiceSMSType", IServiceSMSType::IID},
                      {u"IServiceSalle", IServiceSalle::IID},
                      {u"IServiceSite", IServiceSite::IID},
                      {u"IServiceSituation", IServiceSituation::IID},
                      {u"IServiceSourceImportAuto", IServiceSourceImportAuto::IID},
                      {u"IServiceSousFamille", IServiceSousFamille::IID},
                      {u"IServiceStage", IServiceStage::IID},
                      {u"IServiceStatutProfesseur", IServiceStatutProfesseur::IID},
                      {u"IServiceTD", IServiceTD::IID},
                      {u"IServiceTests", IServiceTests::IID},
                      {u"IServiceTypologieCours", IServiceTypologieCours::IID},
                      {u"IServiceGestionProxies", IServiceGestionProxies::IID}};
    // EXPECT rather than ASSERT, so that one run names all the missing interfaces instead of
    // stopping at the first.
    for (const auto& i : interfaces)
        EXPECT_TRUE(liste.ProxyRecense(i.Id)) << QString::fromUtf16(i.Nom).toStdString();
    // The literal is well formed, so the parsed value can be dereferenced directly. No row of the
    // table above carries this identifier.
    const TGUID inconnu = *TGUID::TryParse(u"{00000000-0000-0000-0000-0000000000A1}");
    // GetService raises for an unregistered identifier instead of returning an empty reference,
    // and the message repeats the identifier in braces so that the caller can tell which one was
    // asked for.
    EXPECT_EQ(test::MessageRefus([&] { liste.GetService(inconnu); }),
              u"Service non recensé {00000000-0000-0000-0000-0000000000A1}"_qs);
}

// A parameter typed as a row number travels through the number serialiser of the served
// base's table of its class: a class the base does not hold under that name would leave it
// a plain Cardinal, a number that means nothing to the peer.
TEST(RegistreServicesComplet, EveryTypedRowNumberTravelsThroughItsTablesSerialiser) {
    // A complete served planning is needed because the serialisers are compared with the tables
    // they are bound to, and those belong to a base.
    test::TPlanningServicesCours S;
    // Counts the typed row numbers met, so that a walk that finds none cannot pass for a success.
    int32_t nombre = 0;
    // With every bit of the mask set, the list also returns the proxies that are offered to no
    // client kind, such as those reserved for the server.
    for (const Ref<IProxyServiceInvocable>& p : S.Liste()->TableauProxies(0xFFFFFFFFu)) {
        // Only the generic proxies expose the method table read below; the others are passed over.
        auto* proxy = dynamic_cast<TProxyGeneriqueServiceInvocable*>(p.get());
        if (!proxy) continue;
        // The first entries are the methods inherited from IInterface, which carry no parameters
        // of the service's own, so the walk starts after them.
        for (int32_t i = cNombreMethodesIInterface; i < proxy->NombreMethodes(); ++i) {
            const TInfoMethodeServiceInvocable& methode = *proxy->Methode(i);
            // Without a description there are no declared types to compare the serialisers with.
            if (!methode.Desc) continue;
            // Checks one parameter or result. The ASSERT macros return from this lambda alone: a
            // failure marks the test as failed, but the walk goes on to the next parameter and
            // reports its failures too.
            auto verifier = [&](const QString& ANom, const TypeDesc* AType, bool ATableauOuvert) {
                // An array comes in two forms: an open array, flagged on the parameter, and a
                // dynamic array, recognised by the kind of its type. Both are serialised element
                // by element.
                const bool tableau = ATableauOuvert || AType->Kind == TTypeKind::tkDynArray;
                // For a dynamic array the class of the rows is carried by the element type. For an
                // open array the declared type is already that of the element, so it is used as it
                // is.
                const TypeDesc* numero = AType->Kind == TTypeKind::tkDynArray ? AType->TypeElement() : AType;
                // A type that names no row class is an ordinary value, and a dynamic array may
                // have no element type described; neither is a typed row number.
                if (!numero || numero->NomClasseArticles.isEmpty()) return;
                // Counted before the checks, so the total gives the numbers met, whether their
                // serialiser is right or not.
                ++nombre;
                // The serialiser of an array's elements is registered under its own name: a result
                // that is a dynamic array is looked up as "Result.Elements", a single number as
                // "Result".
                const QString nom = tableau ? ANom + u".Elements"_qs : ANom;
                // Service, method and parameter together, since the same parameter name can occur
                // in many methods.
                const std::string ou =
                    (proxy->NomService() + u"."_qs + methode.Nom + u" "_qs + nom).toStdString();
                const TInfoParametreServiceInvocable* parametre = methode.Parametres.GetParametre(nom);
                ASSERT_TRUE(parametre) << ou;
                // The cast gives null for any other serialiser, which is the case to catch: the
                // number would then travel without its table.
                auto* s = dynamic_cast<TSerialisateurNumeroArticle*>(parametre->Serialisateur.get());
                // The table is required here because the next line reads its class name.
                ASSERT_TRUE(s && s->Table()) << ou;
                // Having a table is not enough: a serialiser bound to the table of another class
                // would also pass the two checks above, so the class names are compared.
                EXPECT_EQ(s->Table()->ClassName(), numero->NomClasseArticles) << ou;
            };
            // Resultat is a function that gives the type, and it is empty for a method that
            // returns nothing. A result is never an open array, hence the false.
            if (methode.Desc->Resultat) verifier(u"Result"_qs, methode.Desc->Resultat(), false);
            // Each declared parameter brings its own open array flag, which its type alone does
            // not show.
            for (const TParametreDesc& d : methode.Desc->Parametres)
                verifier(d.Nom, d.Type(), d.TableauOuvert);
        }
    }
    // Zero would mean that the filters above skipped everything, for instance because no proxy
    // passed the cast.
    EXPECT_GT(nombre, 0);
}

}  // namespace
}  // namespace orv
