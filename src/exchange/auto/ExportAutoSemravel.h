// The scheduled export to the marks product: the 25 exchange tables (ExportSemravel.h)
// written into the settings' folder, or, without a folder, zipped and uploaded to the
// hosted exchange service of an establishment that has a hosting number. The service
// speaks document/literal SOAP over HTTPS (certificate and host name checked): Echo,
// WorkingAndCurrentServerDataBaseFullPathAreTheyDifferent and Upload, each with basic
// authentication upper-cased as the service expects; its faults become readable messages.
// Every run that starts ends with one journal entry titled "Export automatique Semravel".
//
// Main thread only.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

#include "exchange/auto/ExportSemravel.h"
#include "exchange/definitions/DefinitionImpression.h"
#include "exchange/files/FluxImportExport.h"
#include "foundation/runtime/Exception.h"
#include "foundation/types/Compresseur.h"
#include "model/parameters/ParametresTaches.h"
#include "platform/HttpClient.h"

namespace orv {

class TBaseXiOV;
namespace platform {
class TEcritureZip;
}

ORV_RESOURCESTRING(ExportAutoSemravel_RS_Titre, u"Export automatique Semravel");
ORV_RESOURCESTRING(ExportAutoSemravel_RS_Succes, u"Succès de l'opération");
ORV_RESOURCESTRING(ExportAutoSemravel_RS_Echec, u"Echec de l'opération");
ORV_RESOURCESTRING(ExportAutoSemravel_RS_Annule, u"L'export vers un serveur hébergé a été annulé");
ORV_RESOURCESTRING(ExportAutoSemravel_RS_TitreQuestion, u"Attention");
ORV_RESOURCESTRING(ExportAutoSemravel_RS_Question,
                   u"Le dernier export automatisé vers Semravel concernait la base : %s. Confirmez-vous "
                   u"l'export vers Semravel de la base ouverte : %s ? En cas de non confirmation, l'export "
                   u"automatisé vers Semravel sera désactivé.");
ORV_RESOURCESTRING(ExportAutoSemravel_RS_ExportReussi, u"Export réussi");
ORV_RESOURCESTRING(ExportAutoSemravel_RS_SuccesDetail,
                   u"L'export des fichiers vers Semravel s'est déroulé avec succès");
ORV_RESOURCESTRING(ExportAutoSemravel_RS_EchecExport, u"Echec de l'export");
ORV_RESOURCESTRING(ExportAutoSemravel_RS_NonAccessible,
                   u"Le service d'export vers Semravel n'est pas accessible. Veuillez vérifier votre numéro "
                   u"d'hébergement dans le menu  : Fichier > Vers Semravel HEBERGE");
ORV_RESOURCESTRING(ExportAutoSemravel_RS_AuthentificationEchouee,
                   u"L'authentification au service d'export vers Semravel a échoué.");
ORV_RESOURCESTRING(ExportAutoSemravel_RS_VerifiezConnexion,
                   u"Vérifiez que vous pouvez depuis Internet Explorer vous connecter à la plateforme ");
ORV_RESOURCESTRING(ExportAutoSemravel_RS_ExceptionSoap,
                   u"Une exception SOAP a été déclenchée - Code Statut : ");
ORV_RESOURCESTRING(ExportAutoSemravel_RS_MessageServeur, u"Message du serveur : ");
ORV_RESOURCESTRING(ExportAutoSemravel_RS_FauteTaille, u"La taille des fichiers est incorrecte");
ORV_RESOURCESTRING(ExportAutoSemravel_RS_FauteMD5, u"La signature MD5 des fichiers est incorrecte");
ORV_RESOURCESTRING(ExportAutoSemravel_RS_FauteNom, u"Le nom du fichier est incorrect");
ORV_RESOURCESTRING(
    ExportAutoSemravel_RS_FauteServeur,
    u"Le service d'export vers Semravel est actuellement indisponible (maintenance du serveur)");
ORV_RESOURCESTRING(ExportAutoSemravel_RS_FauteNombre, u"Le nombre de fichiers zippés est incorrect.");
ORV_RESOURCESTRING(
    ExportAutoSemravel_RS_DNS,
    u"Votre serveur DNS ne connaît pas l'adresse %s.\r\nVeuillez contacter votre administrateur "
    u"réseau.");
ORV_RESOURCESTRING(ExportAutoSemravel_RS_ConnexionEchouee,
                   u"La connexion au service d'export vers Semravel a échoué.");
ORV_RESOURCESTRING(
    ExportAutoSemravel_RS_Indisponible,
    u"Ce service est momentanément indisponible.\r\nRéessayez ultérieurement ou contactez notre "
    u"service après-vente par e-mail (vous recevrez une réponse sous 24h00).\r\nMerci de votre "
    u"compréhension.");
ORV_RESOURCESTRING(ExportAutoSemravel_RS_IdentiteAbsente,
                   u"L'identité de l'installation pour l'export vers Semravel est absente ou lisible par "
                   u"d'autres que le serveur (%s).");
ORV_RESOURCESTRING(ExportAutoSemravel_RS_ZipVide, u"L'archive des fichiers Semravel est vide.");

// The hosted service's fixed address and the public site the messages name.
inline const QString cAdresseServiceSemravel =
    QStringLiteral("https://hebergement.semravel.invalid/SvcWbDBFTransfert.svc");
inline const QString cSitePublicSemravel = QStringLiteral("www.semravel.invalid");
// The record of the last base prepared for an upload, in the data folder.
inline const QString cFichierIniSemravel = QStringLiteral("BaseOV.ini");
// The installation's identity for the hosted service: "CodeClient=" and "MotDePasse=" lines,
// in the data folder, readable by the server's user only (mode 0600).
inline const QString cFichierIdentiteSemravel = QStringLiteral("ExportSemravel.secret");

// A fault the service answered: its detail's element name ("FileHashMd5FaultException"...).
class EFauteServiceSemravel : public Exception {
    ORV_CLASSE_EXCEPTION(EFauteServiceSemravel, Exception)
    EFauteServiceSemravel(QString AFaute, QString AMessage)
        : Exception(std::move(AMessage)), FFaute(std::move(AFaute)) {}
    const QString& Faute() const { return FFaute; }

private:
    QString FFaute;
};

// An HTTP answer that is neither a result nor a fault: its status.
class EExceptionSoapHttp : public Exception {
    ORV_CLASSE_EXCEPTION(EExceptionSoapHttp, Exception)
    EExceptionSoapHttp(int AStatut, QString AMessage) : Exception(std::move(AMessage)), FStatut(AStatut) {}
    int Statut() const { return FStatut; }

private:
    int FStatut;
};

// A zip archive built in memory from named streams.
class TExportZip : public TCompresseurZip {
public:
    TExportZip();
    ~TExportZip() override;
    // Adds the stream, read from its start, under the name.
    void AjouterDonnee(const QString& ANom, QIODevice& AFlux);
    int Nombre() const;
    // The archive's bytes; empty when it could not be made. No more entries after.
    QByteArray OutputStream();

    void SetNomFichierZip(const QString& ANomFichierZip) override { FNomFichierZip = ANomFichierZip; }
    bool AjouterFichier(const QString& ANomFichier, bool AAvecBaseDirectory,
                        const QString& ANomFichierDisque) override;
    bool AjouterFichierDepuisStream(const QString& ANomFichier, TStream& AStream,
                                    bool AAvecBaseDirectory) override;

private:
    std::unique_ptr<platform::TEcritureZip> FZipper;
    QString FNomFichierZip;
    QByteArray FOctets;
    bool FTermine = false;
};
class TExportSemravel : public TExportZip {};

// The client of the hosted exchange service; each call is one HTTPS POST.
class TExportDBF {
public:
    // The address given is not used: the service's is fixed (cAdresseServiceSemravel).
    explicit TExportDBF(const QString& AAdresse = {});

    QString AdresseServiceWeb;
    QString UserName;
    QString Password;
    int NbFichiersZippes = 0;
    QString NomFichier;                   // the zip's name, without folder
    QString CheminCompletBaseDeTravail;   // the base being exported
    QString CheminCompletBaseLastExport;  // the base last received, as the service says
    int CodeStatut = 0;                   // 1 success, 0 failure of the last operation judged
    // Certificate authorities trusted besides the system's (a file); empty for none.
    QString FichierAutorites;
    platform::OptionsHttp Options;

    // Echo "Serveur_Actif" answered alike. Transport errors and faults pass on.
    bool ServeurActif();
    bool LExportConcerneLaBaseCourante();
    // The zip uploaded; false, without sending, for an empty one. Faults pass on.
    bool EnvoiFlux(const QByteArray& AZip);
    // The readable message of the outcome; AException nil for a run that raised nothing.
    // Sets CodeStatut.
    QString ConstruitMessageIntelligible(const std::exception* AException);

    // "Authorization: Basic " + Base64 of the upper-cased "user:password".
    QString EnTeteAuthentification() const;
    // The body of the operation's request (for tests and the peer's checks).
    static QByteArray Enveloppe(const QString& AOperation, const QByteArray& AContenu);

private:
    // The answer's body of a 200; EFauteServiceSemravel for a fault, EExceptionSoapHttp
    // for another status, EExceptionWinhttp for a transfer error.
    QByteArray Appeler(const QString& AOperation, const QByteArray& AContenu);
    // Without an exception and the service not active: why, as far as can be told.
    QString DiagnosticConnexion();

    QString FAuthentification;  // the last header built
};

// The engine the server's timer starts through the print definitions.
class TExportSemravelAutomatiqueOV : public IExportSemravelAutomatique {
public:
    // ABase gives the served planning base and its file's path; nil: no run. ADossierDonnees
    // holds the INI record and the installation's identity.
    using TypeBaseServie = std::function<TBaseXiOV*(QString& ACheminBase)>;
    TExportSemravelAutomatiqueOV(TypeBaseServie ABase, QString ADossierDonnees);

    void ExporterSemravelAutomatique(TypeFrequenceImportExport ADeclencheur) override;

    // The folder run, its groupings kept as set; true when every file was written.
    bool ExporterVersDossier(TBaseXiOV& ABase, const TParametresExportAutoSemravel& AParametres,
                             const QString& ARepertoire);
    // The hosted run; true when the upload succeeded.
    bool ExporterVersHebergement(TBaseXiOV& ABase, const QString& ACheminBase,
                                 const TParametresExportAutoSemravel& AParametres,
                                 const QString& AHebergement);
    // The 25 files for an upload, recording the base in the INI file; nil when the run
    // was refused (the automatic export is then switched off) or failed.
    Ref<ICollectionFluxImportExport> PreparerExportSemravel(TBaseXiOV& ABase, const QString& ACheminBase,
                                                            const TParametresExportAutoSemravel& AParametres,
                                                            const QString& AFichierIni,
                                                            const QString& ASuffixe, bool ASansQuestion);

    QString AdresseServiceWeb = cAdresseServiceSemravel;
    QString FichierAutorites;  // see TExportDBF
    std::function<TDateTime()> Horloge = [] { return Now(); };
    // Whether the server listens on the network: the question of a changed base is then
    // not asked.
    std::function<bool()> ServeurEnEcoute = [] { return true; };

private:
    void Journaliser(bool ASucces, const QString& ATexte);
    // The client code and password of the installation; false, with the reason, when the
    // file is missing, malformed or readable by others.
    bool LireIdentite(QString& ACodeClient, QString& AMotDePasse, QString& AErreur) const;

    TypeBaseServie FBase;
    QString FDossierDonnees;
};

}  // namespace orv
