/*
 * Creates, for one planning base, the parameter blocks and the net tables through which it is
 * written and read. Table code first declares a factory per tag in a registry shared by the whole
 * process; instantiation then walks a fixed list of rows, finds each row's factory and record
 * table, and keeps the resulting net table at the row's index. Factories must be declared before
 * that walk, since a later declaration does not touch tables already made. The pointers kept to
 * blocks and tables are borrowed, so the accessors look their owners up again by name. A wrapper
 * lets initial-rows managers act in the server's name.
 */
#include "netforms/NetBaseOV.h"

#include <QHash>

#include "foundation/runtime/MessageSimple.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresIndispoParDefaut.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresModificationTraduction.h"
#include "model/parameters/ParametresProprietes.h"
#include "model/parameters/ParametresSite.h"
#include "model/parameters/ParametresStatutProfesseur.h"
#include "model/parameters/ParametresTaches.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/FichierExterne.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetTablesReservations.h"

namespace orv {

namespace {

// A function-local static is built on the first call, so a form can be declared from another
// file's static initialiser whatever order those run in. Keys compare case-sensitively: a tag must
// be spelt just as in Lignes(), such as "CopieGroupeUtilisateur" or ".ABE".
QHash<QString, TFabriqueFormeNetTableOV>& FormesNetTablesOV() {
    static QHash<QString, TFabriqueFormeNetTableOV> formes;
    return formes;
}

}  // namespace

// InstancierLigne looks up tags taken from Lignes() and no others, so a tag that matches no row is
// stored without effect on the base. The factory may run again for each net base, and must not
// count on being called once.
void DeclarerFormeNetTableOV(const QString& ATag, TFabriqueFormeNetTableOV AFabrique) {
    FormesNetTablesOV().insert(ATag, std::move(AFabrique));
}

// Removing an unknown tag does nothing. Net tables already created keep their form; a row
// instantiated afterwards gets an empty instantiator or, if it is Obsolete, no net table.
void RetirerFormeNetTableOV(const QString& ATag) {
    FormesNetTablesOV().remove(ATag);
}

// Tells only whether a factory is registered. The row can still end up without a net table, for
// example when the base has no record table for it.
bool FormeNetTableOVDeclaree(const QString& ATag) {
    return FormesNetTablesOV().contains(ATag);
}

// A null ABase throws as well, since dynamic_cast turns null into null and the test does not tell
// the two cases apart. BaseOV() is therefore non-null on any object that was built.
TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV(TBaseXi* ABase)
    : FBaseOV(dynamic_cast<TBaseXiOV*>(ABase)) {
    if (!FBaseOV) throw EInvalidCast(SysConst_SInvalidCast);
}

namespace {

// A manager whose steps run in the server's name, as the server was named when the manager was
// registered (the base's tables made for its version): a step may run as its table's after-read
// step, which reaches nothing outside the table's declaration, the users base included. Steps
// that run on a reading thread, beside others, stay within their table and name nobody: the
// base's call is the main thread's.
class TGestionnaireInitiauxServeur : public TObjetInterfacable, public virtual IGestionnaireArticlesInitiaux {
    ORV_INTERFACES(TObjetInterfacable, IGestionnaireArticlesInitiaux)
public:
    // FServeur is read once, here, so the later steps keep the identity of the moment of
    // registration even if AppelantServeur() would by then answer something else. AGestionnaire
    // must not be null: the methods call through it without a test.
    TGestionnaireInitiauxServeur(TBaseXi& ABase, Ref<IGestionnaireArticlesInitiaux> AGestionnaire)
        : TObjetInterfacable(true),
          FBase(ABase),
          FGestionnaire(std::move(AGestionnaire)),
          FServeur(AppelantServeur()) {}
    // The guard has to be a named local. It lives until the method returns, so the wrapped step
    // runs wholly inside it, and it is released even if that step throws. An unnamed temporary
    // would be gone before the step began.
    void PreparerArticlesInitiaux(bool ASansCreation) override {
        const auto serveur = EnServeur();
        FGestionnaire->PreparerArticlesInitiaux(ASansCreation);
    }
    void CreerArticlesInitiaux(bool ASansCreation) override {
        const auto serveur = EnServeur();
        FGestionnaire->CreerArticlesInitiaux(ASansCreation);
    }
    void CompleterArticlesInitiaux(int32_t ANbArticlesAvant) override {
        const auto serveur = EnServeur();
        FGestionnaire->CompleterArticlesInitiaux(ANbArticlesAvant);
    }
    // Forwards the question without the guard: unlike the three steps above, it runs under the
    // caller's own name.
    bool ArticlesInitiauxHorsTable(bool ASansCreation) override {
        return FGestionnaire->ArticlesInitiauxHorsTable(ASansCreation);
    }

private:
    TBaseXi& FBase;  // owns this, through its registry
    Ref<IGestionnaireArticlesInitiaux> FGestionnaire;
    const TypeAppelant FServeur;

    // Null off the main thread, which leaves the caller's local empty and the step running with no
    // change of name. On the main thread the returned object is what keeps the server's name in
    // place, so it must be held for the length of the step.
    std::unique_ptr<TAppelAuNomDe> EnServeur() const {
        return EstThreadPrincipal() ? std::make_unique<TAppelAuNomDe>(&FBase, FServeur) : nullptr;
    }
};

}  // namespace

// The server must already be named when this is called, because the wrapper reads that identity
// while it is being built.
void DeclarerGestionnaireInitiauxServeur(TBaseXi& ABase, const TClasse* AClasseTable,
                                         Ref<IGestionnaireArticlesInitiaux> AGestionnaire) {
    // The wrapper keeps a reference to ABase, valid because ABase's own registry holds the
    // wrapper; the same wrapper must not be handed to another base. The static_cast selects the
    // interface that the registry's Ref expects.
    ABase.DeclarerGestionnaireArticlesInitiaux(
        AClasseTable, Ref<IGestionnaireArticlesInitiaux>(static_cast<IGestionnaireArticlesInitiaux*>(
                          Creer<TGestionnaireInitiauxServeur>(ABase, std::move(AGestionnaire)))));
}

// ---------------------------------------------------------------------------

const std::array<TLigneNetBaseOV, TNetBaseOV::cNombreNetTables>& TNetBaseOV::Lignes() {
    using G = TypeIntroductionNetTableOV;
    static const std::array<TLigneNetBaseOV, cNombreNetTables> lignes = {{
        {u"TInstanciateurActiviteEntreprise",
         u"ACTIVITEENTREPRISE",
         u"TXiActiviteEntreprise",
         G::Depuis,
         {10, 0, 0, 0}},
        {u"TInstanciateurCivilite", u"CIVILITE", u"TXiCivilite", G::Toujours, {}},
        {u"TInstanciateurCopieGroupeUtilisateur",
         u"CopieGroupeUtilisateur",
         u"TXiCopieGroupeUtilisateur",
         G::Depuis,
         {8, 0, 0, 0}},
        {u"TInstanciateurCopieUtilisateur",
         u"COPIEUTILISATEUR",
         u"TXiCopieUtilisateur",
         G::Depuis,
         {8, 0, 0, 0}},
        {u"TInstanciateurCalendrier", u"CALENDRIER", u"TXiCalendrier", G::Toujours, {}},
        {u"TInstanciateurCoutHoraire", u"COUTHORAIRE", u"TXiCoutHoraire", G::Depuis, {10, 0, 0, 0}},
        {u"TInstanciateurCursus", u"CURSUS", u"TXiCursus", G::Toujours, {}},
        {u"TInstanciateurEntete", u"ENTETE", u"TXiEntete", G::Depuis, {10, 0, 0, 0}},
        {u"TInstanciateurFamille", u"FAMILLE", u"TXiFamille", G::Toujours, {}},
        {u"TInstanciateurFichierExterne", u"FICHIEREXTERNE", u"TXiFichierExterne", G::Depuis, {7, 0, 0, 0}},
        {u"TInstanciateurFonctionDansEntreprise",
         u"FONCTIONDANSENTREPRISE",
         u"TXiFonctionDansEntreprise",
         G::Depuis,
         {10, 0, 0, 0}},
        {u"TInstanciateurFormatImpression", u"FIM", u"TXiFormatImpression", G::Depuis, {8, 0, 0, 0}},
        {u"TInstanciateurGenreEtablissement",
         u"GENREETABLISSEMENT",
         u"TXiGenreEtablissement",
         G::Depuis,
         {7, 0, 0, 0}},
        {u"TInstanciateurEtablissement", u"ETABLISSEMENT", u"TXiEtablissement", G::Depuis, {7, 0, 0, 0}},
        {u"TInstanciateurJourFerie", u"JOURFERIE", u"TXiJourFerie", G::Toujours, {}},
        {u"TInstanciateurLibelleMatiereCursus",
         u"LIBELLEMATIERECURSUS",
         u"TXiLibelleMatiereCursus",
         G::Depuis,
         {8, 0, 0, 0}},
        {u"TInstanciateurLienParente", u"LPA", u"TXiLienParente", G::Depuis, {8, 0, 0, 0}},
        {u"TInstanciateurVilmoth", u"VILMOTH", u"TXiVilmoth", G::Depuis, {10, 0, 0, 0}},
        {u"TInstanciateurMailType", u"MAILTYPE", u"TXiMailType", G::Depuis, {9, 0, 0, 0}},
        {u"TInstanciateurMatiere", u"MATIERE", u"TXiMatiere", G::Toujours, {}},
        {u"TInstanciateurMemoCours", u"MEMOCOURS", u"TXiMemoCours", G::Toujours, {}},
        {u"TInstanciateurModaliteAdmission",
         u"MODALITEADMISSION",
         u"TXiModaliteAdmission",
         G::Depuis,
         {4, 0, 6, 0}},
        {u"TInstanciateurModule", u"MODULE", u"TXiModule", G::Depuis, {5, 0, 0, 0}},
        {u"TInstanciateurMatiereCursus", u"MATIERECURSUS", u"TXiMatiereCursus", G::Depuis, {8, 0, 0, 0}},
        {u"TInstanciateurMotifAnnulation",
         u"MOTIFANNULATION",
         u"TXiMotifAnnulation",
         G::Depuis,
         {10, 0, 0, 0}},
        {u"TInstanciateurPays", u"PAYS", u"TXiPays", G::Toujours, {}},
        {u"TInstanciateurLieu", u"LIEU", u"TXiLieu", G::Toujours, {}},
        {u"TInstanciateurPersonnel", u"PERSONNEL", u"TXiPersonnel", G::Depuis, {10, 0, 0, 0}},
        {u"TInstanciateurPonderation", u"PONDERATION", u"TXiPonderation", G::Toujours, {}},
        {u"TInstanciateurProfession", u"PON", u"TXiProfession", G::Depuis, {8, 0, 0, 0}},
        {u"TInstanciateurProvince", u"PROVINCE", u"TXiProvince", G::Depuis, {8, 0, 5, 0}},
        {u"TInstanciateurEleve", u"ELEVE", u"TXiEleve", G::Toujours, {}},
        {u"TInstanciateurEntreprise", u"ENTREPRISE", u"TXiEntreprise", G::Depuis, {10, 0, 0, 0}},
        {u"TInstanciateurMaitreDeStage", u"MAITREDESTAGE", u"TXiMaitreDeStage", G::Depuis, {10, 0, 0, 0}},
        {u"TInstanciateurPhoto", u"PHO", u"TXiPhoto", G::Depuis, {10, 0, 0, 0}},
        {u"TInstanciateurPublicationSurInternet",
         u"PUBLICATIONSURINTERNET",
         u"TXiPublicationSurInternet",
         G::Toujours,
         {}},
        {u"TInstanciateurRapportDImport", u"RAPPORTDIMPORT", u"TXiRapportDImport", G::RapportDImport, {}},
        {u"TInstanciateurRegroupementCours", u"REGROUPEMENTCOURS", u"TXiRegroupementCours", G::Toujours, {}},
        {u"TInstanciateurRelationCursusModule",
         u"RELATIONCURSUSMODULE",
         u"TXiRelationCursusModule",
         G::Depuis,
         {5, 0, 0, 0}},
        {u"TInstanciateurRelationMatieres", u"RELATIONMATIERE", u"TXiRelationMatieres", G::Toujours, {}},
        {u"TInstanciateurSite", u"SITE", u"TXiSite", G::Depuis, {5, 0, 0, 0}},
        {u"TInstanciateurSituation", u"SIT", u"TXiSituation", G::Depuis, {8, 0, 0, 0}},
        {u"TInstanciateurResponsable", u"RSP", u"TXiResponsable", G::Depuis, {8, 0, 0, 0}},
        {u"TInstanciateurRelationEleveResponsable",
         u"REB",
         u"TXiRelationEleveResponsable",
         G::Depuis,
         {8, 0, 0, 0}},
        {u"TInstanciateurSourceImportAuto",
         u"SOURCEIMPORTAUTO",
         u"TXiSourceImportAuto",
         G::SourceImportAuto,
         {}},
        {u"TInstanciateurSousFamille", u"SOUSFAMILLE", u"TXiSousFamille", G::Toujours, {}},
        {u"TInstanciateurStage", u"STAGE", u"TXiStage", G::Depuis, {10, 0, 0, 0}},
        {u"TInstanciateurDatesDeStage", u"DATESDESTAGE", u"TXiDatesDeStage", G::Depuis, {10, 0, 0, 0}},
        {u"TInstanciateurDocumentDeStage", u"DOS", u"TXiDocumentDeStage", G::Depuis, {10, 0, 0, 0}},
        {u"TInstanciateurStatutProfesseur", u"STATUTPROFESSEUR", u"TXiStatutProfesseur", G::Toujours, {}},
        {u"TInstanciateurRessource", u"RESSOURCE", u"TXiRessource", G::Toujours, {}},
        {u"TInstanciateurDisponibiliteRessource",
         u"DISPONIBILITERESSOURCE",
         u"TXiDisponibiliteRessource",
         G::Toujours,
         {}},
        {u"TInstanciateurDocumentJoint", u"DOJ", u"TXiDocumentJoint", G::Depuis, {7, 0, 0, 0}},
        {u"TInstanciateurLettreType", u"LETTRETYPE", u"TXiLettreType", G::Depuis, {7, 0, 0, 0}},
        {u"TInstanciateurLettreEnvoyee", u"LETTREENVOYEE", u"TXiLettreEnvoyee", G::Depuis, {7, 0, 0, 0}},
        {u"TInstanciateurLibelleClasse", u"LIBELLECLASSE", u"TXiLibelleClasse", G::Toujours, {}},
        {u"TInstanciateurLibelleSalle", u"LIBELLESALLE", u"TXiLibelleSalle", G::Toujours, {}},
        {u"TInstanciateurLiensPartie", u"LIENSPARTIE", u"TXiLiensPartie", G::Depuis, {5, 0, 0, 0}},
        {u"TInstanciateurPartition", u"PARTITION", u"TXiPartition", G::Toujours, {}},
        {u"TInstanciateurProgramme", u"PRO", u"TXiProgramme", G::Depuis, {7, 0, 0, 0}},
        {u"TInstanciateurProgrammeContenu", u"CTN", u"TXiProgrammeContenu", G::Depuis, {7, 0, 0, 0}},
        {u"TInstanciateurProtectionRessource",
         u"PROTECTIONRESSOURCE",
         u"TXiProtectionRessource",
         G::Toujours,
         {}},
        {u"TInstanciateurQuotitesProfesseur", u"QUOTITEPROF", u"TXiQuotitesProfesseur", G::Toujours, {}},
        {u"TInstanciateurRelationCoutProfesseur",
         u"RELATIONCOUTPROFESSEUR",
         u"TXiRelationCoutProfesseur",
         G::Depuis,
         {10, 0, 0, 0}},
        {u"TInstanciateurRelationDocumentJoint",
         u"RDJ",
         u"TXiRelationDocumentJoint",
         G::Depuis,
         {7, 0, 0, 0}},
        {u"TInstanciateurRelationLogisticienSalle",
         u"RELATIONLOGISTICIENSALLE",
         u"TXiRelationLogisticienSalle",
         G::Depuis,
         {10, 0, 0, 0}},
        {u"TInstanciateurRelationProfesseurDiplome",
         u"RELPROFDIPLOME",
         u"TXiRelationProfesseurDiplome",
         G::Depuis,
         {7, 0, 0, 0}},
        {u"TInstanciateurRelationProgrammeRessource",
         u"RELATIONPROGRAMMERESSOURCE",
         u"TXiRelationProgrammeRessource",
         G::Depuis,
         {7, 0, 0, 0}},
        {u"TInstanciateurRelationRessourceEleve",
         u"RelationRessourceEleve",
         u"TXiRelationRessourceEleve",
         G::Toujours,
         {}},
        {u"TInstanciateurRelationRessourceMatiere",
         u"RELATIONRESSOURCEMATIERE",
         u"TXiRelationRessourceMatiere",
         G::Depuis,
         {5, 0, 0, 0}},
        {u"TInstanciateurRelationRessourcePartition",
         u"RELATIONRESSOURCEPARTITION",
         u"TXiRelationRessourcePartition",
         G::Depuis,
         {8, 0, 0, 0}},
        {u"TInstanciateurRelationRessources",
         u"RELATIONRESSOURCES",
         u"TXiRelationRessources",
         G::Toujours,
         {}},
        {u"TInstanciateurRessourceCursus",
         u"RESSOURCECURSUS",
         u"TXiRessourceCursus",
         G::Depuis,
         {8, 0, 0, 0}},
        {u"TInstanciateurSMSType", u"SMSTYPE", u"TXiSMSType", G::Depuis, {7, 0, 0, 0}},
        {u"TInstanciateurMotifAbsence", u"MOTIFABSENCE", u"TXiMotifAbsence", G::Depuis, {10, 0, 0, 0}},
        {u"TInstanciateurAbsenceEleve", u".ABE", u"TXiAbsenceEleve", G::Depuis, {8, 0, 0, 0}},
        {u"TInstanciateurSMSEnvoye", u"SMSENVOYE", u"TXiSMSEnvoye", G::Depuis, {7, 0, 0, 0}},
        {u"TInstanciateurTrajetSite", u"TRAJETSITE", u"TXiTrajetSite", G::Depuis, {5, 0, 0, 0}},
        {u"TInstanciateurTypologieCours", u"TYPOLOGIECOURS", u"TXiTypologieCours", G::Toujours, {}},
        {u"TInstanciateurApportCursus", u"APPORTCURSUS", u"TXiApportCursus", G::Depuis, {8, 0, 0, 0}},
        {u"TInstanciateurCours", u"COURS", u"TXiCours", G::Toujours, {}},
        {u"TInstanciateurRelationParenteCours",
         u"RELATIONPARENTECOURS",
         u"TXiRelationParenteCours",
         G::Toujours,
         {}},
        {u"TInstanciateurAnnulationCours",
         u"ANNULATIONCOURS",
         u"TXiAnnulationCours",
         G::Depuis,
         {10, 0, 0, 0}},
        {u"TInstanciateurAppel", u"APPEL", u"TXiAppel", G::Toujours, {}},
        {u"TInstanciateurDemandeReservationHistoriqueCours",
         u"DEMRESHISTORIQUECOURS",
         u"TXiDemandeReservationHistoriqueCours",
         G::Depuis,
         {9, 0, 0, 0}},
        {u"TInstanciateurDemandeReservation",
         u"DEMRESERVATION",
         u"TXiDemandeReservation",
         G::Depuis,
         {7, 0, 0, 0}},
        {u"TInstanciateurDisponibiliteCours",
         u"DISPONIBILITECOURS",
         u"TXiDisponibiliteCours",
         G::Toujours,
         {}},
        {u"TInstanciateurModeleCours", u"MODELECOURS", u"TXiModeleCours", G::Depuis, {8, 0, 5, 0}},
        {u"TInstanciateurPersonnalisationCursus",
         u"PERSONNALISATIONCURSUS",
         u"TXiPersonnalisationCursus",
         G::Depuis,
         {8, 0, 0, 0}},
        {u"TInstanciateurProtectionCours", u"PROTECTIONCOURS", u"TXiProtectionCours", G::Toujours, {}},
        {u"TInstanciateurProtectionModeleCours",
         u"PROTECTIONMODELECOURS",
         u"TXiProtectionModeleCours",
         G::Toujours,
         {}},
        {u"TInstanciateurRelationAnnulationCoursRessource",
         u"RELATIONANNULATIONCOURSRESSOURCE",
         u"TXiRelationAnnulationCoursRessource",
         G::Depuis,
         {10, 0, 0, 0}},
        {u"TInstanciateurRelationCours", u"RELATIONCOURS", u"TXiRelationCours", G::Toujours, {}},
        {u"TInstanciateurRelationCoursCursus",
         u"RELATIONCOURSCURSUS",
         u"TXiRelationCoursCursus",
         G::Depuis,
         {8, 0, 4, 0}},
        {u"TInstanciateurRelationDemandeReservationDestinataire",
         u"DEMRESERVATIONDESTINATAIRE",
         u"TXiRelationDemandeReservationDestinataire",
         G::Depuis,
         {7, 0, 0, 0}},
        {u"TInstanciateurRelationDemandeReservationHistoriqueCoursRessource",
         u"RELATIONDEMANDERESERVATIONHISTORIQUECOURSRESSOURCE",
         u"TXiRelationDemandeReservationHistoriqueCoursRessource",
         G::Depuis,
         {9, 0, 0, 0}},
        {u"TInstanciateurRelationDemandeReservationRelationCours",
         u"RELATIONDEMANDERESERVATIONRELATIONCOURS",
         u"TXiRelationDemandeReservationRelationCours",
         G::Depuis,
         {9, 0, 0, 0}},
        {u"TInstanciateurRelationDemandeReservationSalleInitiale",
         u"DEMRESERVATIONRESSOURCE",
         u"TXiRelationDemandeReservationSalleInitiale",
         G::Depuis,
         {7, 0, 0, 0}},
        {u"TInstanciateurRelationDemandeReservationSousFamille",
         u"DEMRESERVATIONFAMILLE",
         u"TXiRelationDemandeReservationSousFamille",
         G::Depuis,
         {7, 0, 0, 0}},
        {u"TInstanciateurRelationFamille", u"RELATIONFAMILLE", u"TXiRelationFamille", G::Toujours, {}},
        {u"TInstanciateurRelationModeleCoursFamille",
         u"RELATIONMODELECOURSFAMILLE",
         u"TXiRelationModeleCoursFamille",
         G::Depuis,
         {8, 0, 0, 0}},
        {u"TInstanciateurApportMatiere", u"APPORTMATIERE", u"TXiApportMatiere", G::Obsolete, {}},
        {u"TInstanciateurRelationApportPeriode",
         u"RELATIONAPPORTPERIODE",
         u"TXiRelationApportPeriode",
         G::Obsolete,
         {5, 0, 0, 0}},
    }};
    // The array is static, so references to its rows stay valid after the call.
    return lignes;
}

// The result is a threshold, not a yes or no: the base's own version is not looked at here.
// InstancierLigne passes the threshold on to InstancierNetTable, and an empty version means there
// is none.
TypeVersion TNetBaseOV::VersionIntroduction(const TLigneNetBaseOV& ALigne, TypeProduitKestrany AProduit) {
    switch (ALigne.Introduction) {
        case TypeIntroductionNetTableOV::Toujours:
            return {};
        case TypeIntroductionNetTableOV::Depuis:
        case TypeIntroductionNetTableOV::Obsolete:
            return ALigne.Version;
        case TypeIntroductionNetTableOV::RapportDImport:
            switch (AProduit) {
                case PKX_Pendrix:
                case PKX_Tarquo:
                case PKX_Semravel:
                    return TypeVersion{20, 0, 0, 0};
                case PKX_OV:
                    return TypeVersion{10, 0, 0, 0};
                default:
                    return {};
            }
        case TypeIntroductionNetTableOV::SourceImportAuto:
            switch (AProduit) {
                case PKX_Pendrix:
                case PKX_Tarquo:
                    return TypeVersion{21, 0, 0, 0};
                case PKX_Semravel:
                    return TypeVersion{22, 0, 0, 0};
                case PKX_OV:
                    return TypeVersion{10, 0, 0, 0};
                default:
                    return {};
            }
    }
    // Reached only by a value outside the enumerators, since each named case returns above.
    return {};
}

TNetBaseOV::TNetBaseOV(uintptr_t ANumero, TMulticastEventsManager* AGestionnaireEvenementsApplication,
                       Ref<IPersonnalisationNetBase> APersonnalisation, TypeOptionsNetBase AOptions,
                       TBaseXi* ABaseXi)
    : TNetBaseTransReseau(ANumero, AGestionnaireEvenementsApplication, std::move(APersonnalisation), AOptions,
                          ABaseXi) {
    // Null is accepted and leaves FBaseXiOV null, a state the instantiation methods test for. When
    // the cast fails, the constructor has not finished, so ~TNetBaseOV does not run; only the
    // parent class and the members already built are destroyed.
    if (ABaseXi) {
        FBaseXiOV = dynamic_cast<TBaseXiOV*>(ABaseXi);
        if (!FBaseXiOV) throw EInvalidCast(SysConst_SInvalidCast);
    }
}

TNetBaseOV::~TNetBaseOV() {
    // FAbonne becomes true only once InstancierNetTables has subscribed, so an object destroyed
    // before that has nothing to remove. The handler is built from the same object and method as
    // the one added, which is how it is found. Left in the list, it would let a later event call a
    // destroyed object.
    if (FAbonne)
        GetEvenementNetBase(GestionnaireEvenements())
            .Remove(TEvenementNetBase(this, &TNetBaseOV::EvenementNetBase));
}

void TNetBaseOV::SetBaseXi(TBaseXi* ABaseXi) {
    TNetBaseTrans::SetBaseXi(ABaseXi);
    // Cleared before the cast, so that a null argument or an EInvalidCast leaves no pointer to the
    // previous base. The inherited attachment has already run by then and is not undone here.
    FBaseXiOV = nullptr;
    if (ABaseXi) {
        FBaseXiOV = dynamic_cast<TBaseXiOV*>(ABaseXi);
        if (!FBaseXiOV) throw EInvalidCast(SysConst_SInvalidCast);
    }
}

void TNetBaseOV::InstancierDonneesParametres() {
    TNetBaseTrans::InstancierDonneesParametres();
    // Cleared first, so that a repeated call keeps no pointer into the former container, and so
    // that the early return below leaves all the slots null.
    FBlocs.fill(nullptr);
    auto* conteneur = Creer<TNetDonneeParametresBaseOV>(this);
    // From here the container belongs to the base's data, and FParametresBase is only a shortcut
    // to it. It is declared even without a planning base, in which case no block is added to it.
    DeclarerNetDonnee(conteneur);
    FParametresBase = conteneur;
    if (!FBaseXiOV) return;
    // Counts the slots passed, not the blocks made.
    size_t rang = 0;
    // A block whose parameters the base lacks is left out (a base made from part of the schema).
    const auto bloc = [&]<class B, class P>(std::type_identity<B>, P* AParametres) {
        TNetParametresBaseOV* forme = nullptr;
        if (AParametres) {
            Possede<B> b = CreerPossede<B>(this, AParametres);
            // The address is noted before release() empties b. The container then owns the block,
            // and FBlocs keeps a borrowed pointer to it.
            forme = b.get();
            conteneur->AjouterNetParametres(Possede<TNetParametresBase>(b.release()));
        }
        // The rank moves on for a missing block too, which keeps the ranks fixed: without
        // TParametresTaches, slot 6 is null and TParametresTemps still lands in slot 7.
        FBlocs[rang++] = forme;
    };
    TBaseXiOV& b = *FBaseXiOV;
    // The order of these calls sets both the order in the container and the ranks that Bloc takes,
    // from 0 here to 10 for TParametresSite. The lambda writes its slot without a bounds check, so
    // another call needs cNombreBlocs raised with it. The type_identity argument only carries the
    // form's type; the type of the parameters is deduced from Objet.
    bloc(std::type_identity<TNetParametresConfiguration>(), b.Objet<TParametresConfiguration>());
    bloc(std::type_identity<TNetParametresEtablissementEntete>(), b.Objet<TParametresEtablissementEntete>());
    bloc(std::type_identity<TNetParametresIndispoParDefaut>(), b.Objet<TParametresIndispoParDefaut>());
    bloc(std::type_identity<TNetParametresModificationTraduction>(),
         b.Objet<TParametresModificationTraduction>());
    bloc(std::type_identity<TNetParametresProprietes>(), b.Objet<TParametresProprietes>());
    bloc(std::type_identity<TNetParametresStatutProfesseur>(), b.Objet<TParametresStatutProfesseur>());
    bloc(std::type_identity<TNetParametresTaches>(), b.Objet<TParametresTaches>());
    bloc(std::type_identity<TNetParametresTemps>(), b.Objet<TParametresTemps>());
    bloc(std::type_identity<TNetParametresLibelleHeure>(), b.Objet<TParametresLibelleHeure>());
    bloc(std::type_identity<TNetParametresDemiPension>(), b.Objet<TParametresDemiPension>());
    bloc(std::type_identity<TNetParametresSite>(), b.Objet<TParametresSite>());
}

// The references do not own: each is checked against the base's data, which may have
// been emptied since.
TNetDonneeParametresBaseOV* TNetBaseOV::ParametresBase() {
    // Only addresses are compared, so FParametresBase is not dereferenced when the container
    // behind it may be gone. If the name finds nothing, or another object, the answer is null.
    return FParametresBase && GetNetDonneeParNom(cNomDonneeParametresBase) == FParametresBase
               ? FParametresBase
               : nullptr;
}

TNetParametresBaseOV* TNetBaseOV::Bloc(int ARang) {
    ORV_REQUIRE(0 <= ARang && ARang < cNombreBlocs);
    // The slot is read only once the container is confirmed, because the container owns the blocks
    // and they go with it. Null therefore has two meanings: the base lacks this block, or the
    // whole set of parameters is gone.
    return ParametresBase() ? FBlocs[size_t(ARang)] : nullptr;
}

TNetXi* TNetBaseOV::NetTableOV(int AIndice) {
    ORV_REQUIRE(0 <= AIndice && AIndice < cNombreNetTables);
    TNetXi* net = FNetTablesOV[size_t(AIndice)];
    // The slot may outlive the net table it points to, so the row's tag is looked up again and the
    // two addresses compared. A table made anew under the same tag, without going through
    // InstancierNetTables, does not match and gives null.
    return net && GetNetTableParNom(QString::fromUtf16(Lignes()[size_t(AIndice)].Tag)) == net ? net : nullptr;
}

void TNetBaseOV::InstancierNetTables() {
    TNetBaseTrans::InstancierNetTables();
    // A row that yields no net table still writes null to its slot, so a repeated call replaces
    // the pointers of the one before and the indices stay in step with Lignes().
    for (size_t i = 0; i < Lignes().size(); ++i) FNetTablesOV[i] = InstancierLigne(Lignes()[i]);
    // The net tables can be instantiated again on the same object. Subscribing once keeps the
    // handler from running twice per event, and matches the single Remove in the destructor.
    if (!FAbonne) {
        GetEvenementNetBase(GestionnaireEvenements())
            .Add(TEvenementNetBase(this, &TNetBaseOV::EvenementNetBase));
        FAbonne = true;
    }
}

TNetXi* TNetBaseOV::InstancierLigne(const TLigneNetBaseOV& ALigne) {
    const TypeVersion version = GetVersionBase();
    const QString tag = QString::fromUtf16(ALigne.Tag);
    // An undeclared tag is not an error. The iterator is compared with constEnd() below, and what
    // follows depends on the kind of row.
    const auto forme = FormesNetTablesOV().constFind(tag);
    if (ALigne.Introduction == TypeIntroductionNetTableOV::Obsolete) {
        // Only an old base has them; their form makes the record table itself.
        if (version.Numeros.isEmpty() || !VersionAvantSeuil(version, TypeVersion{8, 0, 0}) ||
            forme == FormesNetTablesOV().constEnd()) {
            // Read from an old base, now of a later version: the record table stays for its
            // conversion, but its read-only net table, kept alive as the table's delegate,
            // would be written with the base and fail the write.
            if (TXiClientServeur_* ancienne =
                    FBaseXiOV ? FBaseXiOV->TableParNom(QString::fromUtf16(ALigne.ClasseTable)) : nullptr)
                ancienne->SetPersistance(nullptr);
            return nullptr;
        }
    }
    TXiClientServeur_* table =
        FBaseXiOV ? FBaseXiOV->TableParNom(QString::fromUtf16(ALigne.ClasseTable)) : nullptr;
    // The factory is called even when table is still null, and receives this net base so that it
    // can create or register what it needs. Without a declared form the instantiator is empty, yet
    // the row still goes on to InstancierNetTable.
    const TInstanciateurNetXi instanciateur =
        forme != FormesNetTablesOV().constEnd() ? (*forme)(*this, version) : TInstanciateurNetXi();
    // Looked up again because the factory may just have made the record table, as the forms of
    // Obsolete rows do. Without this second search, such a table would be left without its net
    // table.
    if (!table && FBaseXiOV) table = FBaseXiOV->TableParNom(QString::fromUtf16(ALigne.ClasseTable));
    // There is no planning base, or it has no such table, as when it was made from part of the
    // schema. The slot is then null and so is NetTableOV's answer.
    if (!table) return nullptr;
    // FProduit changes the threshold of the RapportDImport and SourceImportAuto rows, so
    // SetProduitBase has to come before the instantiation to have an effect on them.
    return InstancierNetTable(instanciateur, &table->GetClass(), VersionIntroduction(ALigne, FProduit), tag);
}

void TNetBaseOV::ApresInstanciation(Ref<IErreur>& AResultat) {
    TNetBaseTrans::ApresInstanciation(AResultat);
    // There may be no converters, none of this name, or one of another class. All three give an
    // empty question below and a normal return.
    auto* conversion = Convertisseurs()
                           ? dynamic_cast<TConvertionDemandeReservationAvant900*>(Convertisseurs()->Get(
                                 QString::fromUtf16(TConvertionDemandeReservationAvant900::cNom)))
                           : nullptr;
    const QString question = conversion ? conversion->GetString() : QString();
    if (question.isEmpty()) return;
    // Any answer other than MS_ReponseOui abandons the read. The refusal leaves by the exception
    // alone: AResultat is not filled in, and the empty Ref means that no result goes with it.
    if (MessageSimple(true, question, u"Conversion d'une base"_qs, MS_Question, MS_BoutonsOuiNon) !=
        MS_ReponseOui)
        throw EExceptionAbandonLecture(TypeCauseAbandonLecture::ResterSilencieux, Ref<IResultat>());
}

void TNetBaseOV::EvenementNetBase(TNetBase* ANetBase, TypeEvenementNetBase AEvenement) {
    // The handler can be told of other net bases, so their events are dropped: otherwise a change
    // of name elsewhere would set up this base's external files again. A net base with the copy
    // option is left out too.
    if (ANetBase != this || AEvenement != evt_NomBaseChange || (GetOptions() & cOptionNetBaseCopie)) return;
    // The path is read when the event arrives, so the external files are configured with the new
    // name. Without a planning base, or without that table in it, there is nothing to do.
    if (auto* fichiers = FBaseXiOV ? FBaseXiOV->Objet<TXiFichierExterne>() : nullptr)
        fichiers->InitialiserConfiguration(GetChemin());
}

}  // namespace orv
