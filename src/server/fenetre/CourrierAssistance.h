// The support request: a form for the question to the maker's support service, sent as an
// HTML e-mail through mass mailing with, on request, the open base zipped beside it.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include "foundation/runtime/ResourceString.h"
#include "foundation/types/Resultat.h"
#include "messaging/ParametresSmtp.h"
#include "ui/kit/forms/SkinFormArrondie.h"

class QLabel;
class QWidget;

namespace orv {

struct IInterlocuteur;
struct TypeAppelant;
class TNetBase;
class TKXbsSkinButton;
class TKXbsSkinEdit;
class TKXSkinCheckBox;
class TKXSkinMemo;
class TKXSkinRadioButton;

ORV_RESOURCESTRING(CourrierAssistance_RS_Titre, u"Poser une question au service d'assistance");
ORV_RESOURCESTRING(CourrierAssistance_RS_Description, u"Description du problème :");
ORV_RESOURCESTRING(CourrierAssistance_RS_Parcourir, u"Parcourir...");
ORV_RESOURCESTRING(CourrierAssistance_RS_AvecBase, u"Joindre une base de données");
ORV_RESOURCESTRING(CourrierAssistance_RS_NomEtablissement, u"Nom de l'établissement :");
ORV_RESOURCESTRING(CourrierAssistance_RS_Telephone, u"Téléphone :");
ORV_RESOURCESTRING(CourrierAssistance_RS_Direct, u"Direct");
ORV_RESOURCESTRING(CourrierAssistance_RS_Standard, u"Standard");
ORV_RESOURCESTRING(CourrierAssistance_RS_Contact, u"Nom de votre contact :");
ORV_RESOURCESTRING(CourrierAssistance_RS_MailDest, u"E-Mail du destinataire :");
ORV_RESOURCESTRING(CourrierAssistance_RS_Obligatoire,
                   u"Les champs marqués d'un astérisque (*) sont obligatoires.");
ORV_RESOURCESTRING(CourrierAssistance_RS_Annuler, u"Annuler");
ORV_RESOURCESTRING(CourrierAssistance_RS_Envoyer, u"Envoyer");
ORV_RESOURCESTRING(CourrierAssistance_RS_NomExpediteur, u"Nom de l'expéditeur");
ORV_RESOURCESTRING(CourrierAssistance_RS_RefClient, u"Réf. client :");
ORV_RESOURCESTRING(CourrierAssistance_RS_BaseInexistante,
                   u"La base de données n'existe pas ou le chemin d'accès n'est pas correct.");
ORV_RESOURCESTRING(CourrierAssistance_RS_ChampObligatoire, u"Un des champs obligatoires n'est pas rempli.");
ORV_RESOURCESTRING(CourrierAssistance_RS_EnvoiImpossible, u"Envoi impossible !");
ORV_RESOURCESTRING(CourrierAssistance_RS_DonneesPersonnelles,
                   u"La base jointe contient des données personnelles : elle n'est envoyée que sur une "
                   u"connexion chiffrée.");
ORV_RESOURCESTRING(CourrierAssistance_RS_TlsExige,
                   u"La base ne peut être envoyée que sur une connexion chiffrée (TLS). Modifiez vos "
                   u"paramètres de connexion.");
ORV_RESOURCESTRING(CourrierAssistance_RS_EchecTest, u"La connexion avec le serveur SMTP a échoué (%s).");
ORV_RESOURCESTRING(CourrierAssistance_RS_CompleterParametres,
                   u"Veuillez compléter vos paramètres de messagerie.");
// Said before the mail settings open for a question: why a question needs them.
ORV_RESOURCESTRING(CourrierAssistance_RS_PourquoiParametres,
                   u"Votre question part par e-mail vers le service d'assistance : complétez d'abord les "
                   u"paramètres d'envoi des e-mails du serveur.");
ORV_RESOURCESTRING(CourrierAssistance_RS_FichiersAnnexes,
                   u"Voulez-vous joindre les fichiers annexes à la base ?");
ORV_RESOURCESTRING(CourrierAssistance_RS_EnvoiBase, u"Envoi de la base à l'assistance");
ORV_RESOURCESTRING(CourrierAssistance_RS_DossierTemporaire,
                   u"Impossible de créer le dossier temporaire de la demande.");
ORV_RESOURCESTRING(CourrierAssistance_RS_ZipIllisible, u"Impossible de lire le fichier %s.");
ORV_RESOURCESTRING(CourrierAssistance_RS_VerifierBase, u"Vérifier le nom et le chemin d'accès de la base.");
ORV_RESOURCESTRING(CourrierAssistance_RS_BaseInexistanteTitre, u"Base de données inexistante !");
ORV_RESOURCESTRING(CourrierAssistance_RS_BasesOrvelane, u"Bases Orvelane");
ORV_RESOURCESTRING(CourrierAssistance_RS_EnvoiEnCours, u"Envoi de l'e-mail en cours ...");
ORV_RESOURCESTRING(CourrierAssistance_RS_VerificationConnexion,
                   u"Vérification de la connexion au serveur de messagerie");
ORV_RESOURCESTRING(CourrierAssistance_RS_Client, u"Client");
ORV_RESOURCESTRING(CourrierAssistance_RS_Sav, u"SAV");

class TCourrierAssistance {
public:
    enum class TypeErreurConformiteInfos {
        TECIAucun,
        TECIBase,
        TECIDescription,
        TECINomExpediteur,
        TECITelephone,
        TECIEmail
    };

    TCourrierAssistance();
    ~TCourrierAssistance();
    TCourrierAssistance(const TCourrierAssistance&) = delete;
    TCourrierAssistance& operator=(const TCourrierAssistance&) = delete;

    // Empty texts, a base and a direct line; the support mailbox as recipient and, when
    // given, the open base with its establishment.
    void Init(TNetBase* ABaseOuverte);

    void SetTelephone(const QString& ATelephone);
    QString TelephoneParPaires() const;
    static QString FormatageTelephonePourAffichage(const QString& ATelephone);
    TypeErreurConformiteInfos VerificationConformiteInfos() const;

    QString Objet() const;
    QString CorpsHtml() const;

    // The letter, with the zip when there is one, through one batch; the zip requires a
    // ciphered link.
    bool EnvoyerMailAssistance(const TypeParametresSmtp& AParametres, Ref<IResultat>& AResultat);

    QString NumeroClient;
    QString NomApplication, VersionLogiciel, TitreApplication;
    bool AvecBase = true;
    QString NomBase;
    QString NomFichierZip;
    QStringList Description;
    QString NomEtablissement, NomExpediteur, Telephone, NomContact, EMailContact;
    bool TelephoneDirect = true;
    QImage CaptureEcran;
    bool InclureCaptureEcran = false;

protected:
    // The SMTP settings tested until they work, the settings dialog after each failure;
    // false when the person gave up.
    static bool VerificationConnectionInternet(TypeParametresSmtp& AParametres);
    // The form over the request, modal; true when it closed with "Envoyer".
    bool Questionner(bool AChoixFichier);
    // The sending, its outcome shown; true when sent.
    bool EnvoyerEtInformer(const TypeParametresSmtp& AParametres);

    // Made with mkdtemp, readable by this user only, removed with the request.
    QString FRepertoireTemp;
};

// The request without a base: the form has no file choice and the letter goes alone.
class TCourrierAssistanceOV : public TCourrierAssistance {
public:
    static bool Lancer();
};

// The data server's request: a base chosen in the form (the open one by default) goes
// zipped with the controller's profiles file, the course-operation journal, a copy of the
// server's journal and, on request, the documents kept beside it.
class TCourrierAssistanceClientServeurOV : public TCourrierAssistanceOV {
public:
    // The open base has a file that exists.
    static bool BaseChargee();
    // AAppelant saves the open base before it is zipped; AControleur is the controller
    // link's interlocutor 8, nil without the link (no profiles file then).
    static bool Lancer(const TypeAppelant& AAppelant, IInterlocuteur* AControleur);

    // NomBase zipped in the request's private folder: the open base ABaseOuverte when it is
    // the one chosen, else the file, which no other program may hold. False, with the
    // message and no zip, on failure.
    bool ZipperBase(TNetBase* ABaseOuverte, IInterlocuteur* AControleur, QString& AErreur);

    bool AvecDocumentsJoints = false;
};

// The form: the request's texts edited in place; "Envoyer" closes only on complete ones.
class TFicheEnvoiCourrierAssistance : public TKXSkinFormArrondie {
public:
    // Options of Initialiser.
    static constexpr int cBaseImposee = 1;       // the file box read-only, no "Parcourir..."
    static constexpr int cAvecCaptureEcran = 2;  // the capture's panel shows

    explicit TFicheEnvoiCourrierAssistance(QWidget* AOwner = nullptr);
    void Initialiser(TCourrierAssistance* ACourrier, int AOptions = cAvecCaptureEcran);
    // Shows or hides the file choice, the form growing or shrinking by its height.
    void AfficherChoixFichier(bool AVisible);
    void BtnValiderClick();
    void BtnParcourirClick();
    // The file box's text checked once it is left: an existing file (or none) becomes the
    // request's base, anything else is refused with its message.
    void EditNomFichierExit();

    TKXbsSkinEdit* EditNomEtablissement = nullptr;
    TKXbsSkinEdit* EditNomExpediteur = nullptr;
    TKXbsSkinEdit* EditTelephone = nullptr;
    TKXbsSkinEdit* EditContact = nullptr;
    TKXbsSkinEdit* EditEmailDest = nullptr;
    TKXbsSkinEdit* EditNomFichier = nullptr;
    TKXSkinMemo* MemoDescription = nullptr;
    TKXSkinRadioButton* RBDirect = nullptr;
    TKXSkinRadioButton* RBStandard = nullptr;
    TKXSkinCheckBox* CBAvecBase = nullptr;
    TKXSkinCheckBox* CBAvecCaptureEcran = nullptr;
    QLabel* LabelNomExpediteur = nullptr;
    QLabel* LabelDonneesPersonnelles = nullptr;
    TKXbsSkinButton* BtnParcourir = nullptr;
    TKXbsSkinButton* BtnValider = nullptr;
    TKXbsSkinButton* BtnAnnuler = nullptr;
    QWidget* PanelChoixFichier = nullptr;
    QWidget* PanelBas = nullptr;
    QWidget* PanelCaptureDEcran = nullptr;

private:
    void LireChamps();
    void AfficherBase();
    TCourrierAssistance* FCourrier = nullptr;
    int FOptions = 0;
    bool FChoixFichier = true;
};

}  // namespace orv
