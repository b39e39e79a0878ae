// The import of the server's users: one imported row names one user (by login, CAS
// identifier or name), who is found or created and whose fields that differ are changed,
// all through the users service over the controller link; the table never is written here.
// The text and directory imports of the users list both run it.
//
// Main thread only.
#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>

#include "exchange/engine/ViewsImportExport.h"
#include "exchange/import/ImportAvecRapport.h"
#include "exchange/import/SimulationImport.h"
#include "foundation/runtime/ResourceString.h"
#include "model/users/TablesUtilisateurs.h"

ORV_RESOURCESTRING(ImportUtilisateurs_RS_Utilisateurs, u"Utilisateurs");
ORV_RESOURCESTRING(ImportUtilisateurs_RS_UnAjoute, u"Un utilisateur a été ajouté");
ORV_RESOURCESTRING(ImportUtilisateurs_RS_Ajoutes, u"%d utilisateurs ont été ajoutés");
ORV_RESOURCESTRING(ImportUtilisateurs_RS_UnModifie, u"Un utilisateur a été modifié");
ORV_RESOURCESTRING(ImportUtilisateurs_RS_Modifies, u"%d utilisateurs ont été modifiés");
ORV_RESOURCESTRING(ImportUtilisateurs_RS_UneErreurCreationCAS,
                   u"Une erreur pendant la création : Id CAS existe déjà");
ORV_RESOURCESTRING(ImportUtilisateurs_RS_ErreursCreationCAS,
                   u"%d erreurs pendant la création : Id CAS existe déjà");
ORV_RESOURCESTRING(ImportUtilisateurs_RS_UneErreurModifCAS,
                   u"Une erreur en modification : Id CAS existe déjà");
ORV_RESOURCESTRING(ImportUtilisateurs_RS_ErreursModifCAS, u"%d erreurs en modification : Id CAS existe déjà");

ORV_RESOURCESTRING(ImportUtilisateurs_RS_IdentifiantLDAP, u"Identifiant LDAP");
ORV_RESOURCESTRING(ImportUtilisateurs_RS_Civilite, u"Civilité");
ORV_RESOURCESTRING(ImportUtilisateurs_RS_Nom, u"Nom d'utilisateur");
ORV_RESOURCESTRING(ImportUtilisateurs_RS_Prenom, u"Prénom");
ORV_RESOURCESTRING(ImportUtilisateurs_RS_IdentifiantCAS, u"Identifiant CAS");
ORV_RESOURCESTRING(ImportUtilisateurs_RS_NouvelIdentifiantCAS, u"Nouvel Identifiant CAS");
ORV_RESOURCESTRING(ImportUtilisateurs_RS_Login, u"Identifiant de connexion");
ORV_RESOURCESTRING(ImportUtilisateurs_RS_MotDePasse, u"Mot de passe");
ORV_RESOURCESTRING(ImportUtilisateurs_RS_Email, u"Adresse EMail");
ORV_RESOURCESTRING(ImportUtilisateurs_RS_Fixe, u"Téléphone fixe");
ORV_RESOURCESTRING(ImportUtilisateurs_RS_Portable, u"Téléphone mobile");

namespace orv {

class TChampImportString;
struct IServiceUtilisateur;

// The path of the password field: its values are masked wherever they are shown.
inline constexpr char16_t cChampMotDePasseUtilisateur[] = u"Pwd";
// What a password value shows as in a preview.
QString MasquerMotDePasseImport(const QString& AValeur);

class TImportUtilisateurs : public TImportAvecRapport {
public:
    TImportUtilisateurs();
    ~TImportUtilisateurs() override;

    void DeclarerChamps() override;
    // The parent's start, the report's texts, and the users as the server's copy holds them.
    void InitialiserImport(TCorrespondanceImport& ACorresp) override;
    bool ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                      const TypeHandlerImportExport& AHandlerErreur) override;
    // Each row is applied as it is validated.
    void ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}

    // The user the row names, created when the row gives a name and a login and none is
    // found; 0 when none (a name that fits several users without a login to choose).
    // A refusal of the creation raises.
    uint32_t ChercherOuCreerUtilisateur(const QString& ANom, const QString& ALogin, bool& ACree);
    // Changes the fields the row gives that differ; ACasEnConflit when the CAS identifier
    // another user holds was not set. A refusal of the service raises.
    bool MettreAJourUtilisateur(uint32_t AUtilisateur, bool& AModifie, bool& ACasEnConflit);

    // The service calls go to this one rather than to the users base's (tests, benches).
    void SetService(Ref<IServiceUtilisateur> AService);

private:
    // Who holds what, as known at the start of the run and as the run changed it: the
    // server's copy follows the controller's change orders later.
    struct TConnus;
    bool Renseigne(const TChampImportString* AChamp) const;
    QString Valeur(const TChampImportString* AChamp) const;
    IServiceUtilisateur& Service();

    TChampImportString* FIdCAS = nullptr;
    TChampImportString* FLogin = nullptr;
    TChampImportString* FNom = nullptr;
    TChampImportString* FIdentLDAP = nullptr;
    TChampImportString* FCiv = nullptr;
    TChampImportString* FPreNom = nullptr;
    TChampImportString* FNewCAS = nullptr;
    TChampImportString* FPwd = nullptr;
    TChampImportString* FEmail = nullptr;
    TChampImportString* FFixe = nullptr;
    TChampImportString* FPort = nullptr;
    TCorrespondanceImport* FCorresp = nullptr;  // of the row under way, not owned
    std::unique_ptr<TConnus> FConnus;
    Ref<IServiceUtilisateur> FService;
};

// The one table "Utilisateurs" of the users imports.
class TViewImportBaseUtilisateurs : public TViewImportBase {
public:
    void DeclarerTables() override;
    // The import of the active table; null without one.
    TImportUtilisateurs* ImportUtilisateurs() const;
};

// The source side of the text import: delimited text with the product's format options.
class TViewImportSimulationUtilisateurs : public TViewImportSimulation {
public:
    TViewImportSimulationUtilisateurs();
    void LireOptions(TProprietes& AProprietes) override;
    void EcrireOptions(TProprietes& AProprietes) override;
};

}  // namespace orv
