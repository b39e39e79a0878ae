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

namespace orv {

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
                   u"Veuillez compléter vos paramètres de connexion.");
ORV_RESOURCESTRING(CourrierAssistance_RS_FichiersAnnexes,
                   u"Voulez-vous joindre les fichiers annexes à la base ?");
ORV_RESOURCESTRING(CourrierAssistance_RS_EnvoiBase, u"Envoi de la base à l'assistance");
ORV_RESOURCESTRING(CourrierAssistance_RS_DossierTemporaire,
                   u"Impossible de créer le dossier temporaire de la demande.");
ORV_RESOURCESTRING(CourrierAssistance_RS_ZipIllisible, u"Impossible de lire le fichier %s.");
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

    // The open base and its companions zipped in the request's private folder; with
    // ADocuments, the documents kept beside it too. False, with the message, on failure.
    bool ZipperBase(TNetBase& ABase, bool ADocuments, QString& AErreur);
    // The letter, with the zip when there is one, through one batch; the zip requires a
    // ciphered link.
    bool EnvoyerMailAssistance(const TypeParametresSmtp& AParametres, Ref<IResultat>& AResultat);

    // The window's command: the settings tested, the form, the zip, the sending.
    static bool Lancer();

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

private:
    // Made with mkdtemp, readable by this user only, removed with the request.
    QString FRepertoireTemp;
};

// The form: the request's texts edited in place; "Envoyer" closes only on complete ones.
class TFicheEnvoiCourrierAssistance : public TKXSkinFormArrondie {
public:
    explicit TFicheEnvoiCourrierAssistance(QWidget* AOwner = nullptr);
    void Initialiser(TCourrierAssistance* ACourrier);
    void BtnValiderClick();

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
    TKXbsSkinButton* BtnValider = nullptr;
    TKXbsSkinButton* BtnAnnuler = nullptr;

private:
    void LireChamps();
    TCourrierAssistance* FCourrier = nullptr;
};

}  // namespace orv
