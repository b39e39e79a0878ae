// The SMS gateway client: one XML request per exchange (the establishment's header and
// its SMS), posted scrambled over HTTP, the gateway's XML answer read back into the same
// document. Sends batches of SMS, asks for their delivery states or for every SMS of a
// period, and asks the due date of the contract, which the connection dialog's test uses.
// Versions 2.0 and 3.0 of the protocol are two subclasses.
#pragma once

#include <libxml/tree.h>

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Exception.h"

namespace orv {

ORV_RESOURCESTRING(GestionnaireSMS_RS_VersionInexistante, u"Version %d du serveur de SMS inexistante");
ORV_RESOURCESTRING(GestionnaireSMS_RS_FormatIncorrect, u"Format de flux incorrect.");
ORV_RESOURCESTRING(GestionnaireSMS_RS_AucunEnvoye, u"Aucun SMS envoyé");
ORV_RESOURCESTRING(GestionnaireSMS_RS_EnvoiImpossible, u"Envoi impossible");
ORV_RESOURCESTRING(GestionnaireSMS_RS_EnvoiEchoue, u"L'envoi des SMS a échoué.");
ORV_RESOURCESTRING(GestionnaireSMS_RS_Verifiez,
                   u"Vérifiez :\r\n- l'état de votre connexion,\r\n- la configuration de votre proxy si vous "
                   u"en utilisez un (dans PARAMÈTRES INTERNET).");
ORV_RESOURCESTRING(GestionnaireSMS_RS_Detail, u"Détail de l'erreur renvoyée :");
ORV_RESOURCESTRING(GestionnaireSMS_RS_ErreurCommunication, u"Erreur de communication avec le serveur de SMS");
ORV_RESOURCESTRING(GestionnaireSMS_RS_AucunAMettreAJour, u"Aucun SMS à mettre à jour");
ORV_RESOURCESTRING(GestionnaireSMS_RS_Indisponible,
                   u"Cette commande est momentanément indisponible, veuillez réessayer ultérieurement");
ORV_RESOURCESTRING(GestionnaireSMS_RS_MiseAJourImpossible, u"Mise à jour impossible");
ORV_RESOURCESTRING(GestionnaireSMS_RS_MiseAJourEchouee, u"La mise à jour des SMS a échoué.");
ORV_RESOURCESTRING(GestionnaireSMS_RS_RemiseAJourEchouee, u"La remise à jour globale des SMS a échoué.");
ORV_RESOURCESTRING(GestionnaireSMS_RS_IdManquant, u"ID manquant");
ORV_RESOURCESTRING(GestionnaireSMS_RS_TelephoneManquant, u"Numéro de téléphone manquant");
ORV_RESOURCESTRING(GestionnaireSMS_RS_MessageVide, u"Message vide");
ORV_RESOURCESTRING(GestionnaireSMS_RS_NeRepondPas, u"Le serveur de SMS ne répond pas.");
ORV_RESOURCESTRING(GestionnaireSMS_RS_Incident,
                   u"Incident sur le Serveur de SMS.\r\nContactez le service d'assistance d'Kestrany.");
ORV_RESOURCESTRING(GestionnaireSMS_RS_Contacter, u"Veuillez contacter KESTRANY au ");
ORV_RESOURCESTRING(GestionnaireSMS_RS_ClientNonReference,
                   u"Vérifier que votre numéro d'établissement est correctement renseigné dans Paramètres > "
                   u"ÉTABLISSEMENT > Identité.");
ORV_RESOURCESTRING(GestionnaireSMS_RS_ErreurInconnue,
                   u"Erreur inconnue (%s). Le Serveur de SMS a répondu \"%s\".");
ORV_RESOURCESTRING(GestionnaireSMS_RS_ErreurEnvoiRequete, u"Erreur de communication (HttpSendRequest %d)");

// A stream that is no scrambled SMS stream (an error page of a proxy, say).
ORV_DECLARE_EXCEPTION(EMauvaisFormat, Exception);

// The gateway's side of the installation: its hosts, the scrambler's seed and constants and
// the maker's support contacts. The gateway's test peer is given the same values.
struct TypeConfigurationPasserelleSMS {
    static constexpr uint16_t cGraine = 0x3A91;
    static constexpr uint16_t cC1 = 0x8E2D;
    static constexpr uint16_t cC2 = 0x5B17;
    static constexpr char16_t cServeurProduction[] = u"sms.kestrany.invalid";
    static constexpr char16_t cAdresseAssistance[] = u"assistance@kestrany.invalid";
    static constexpr char16_t cNumeroClient[] = u"12345";
    static constexpr char16_t cTelephoneAssistance[] = u"01 00 00 00 00";
};

// The registry key whose value "Adresse" ("http://host:port" or "https://host:port")
// replaces the production host: the gateway's address is a setting. https is verified.
inline constexpr char16_t cCleParametresSMS[] = u"\\Software\\Kestrany\\Parametres SMS";

struct TypeEnteteSMS {
    QString NoClient;
    QString NoEtablissement;
    QString Produit;
    uint32_t Version = 0, SousVersion = 0, Release = 0, SousRelease = 0;
    uint32_t IdentUtilConnecte = 0;
    QString NomUtilConnecte;
    QString NomCategorieSMSType;
    QString LibelleSMSType;
    QString IpLocale;
};

struct TypeElementSMS {
    QString ID;
    QString Telephone;
    QString MessageSMS;
    int32_t GenreRessourceInt = 0;
    QString GenreRessourceStr;
    QString NomRessource, ClasseCible, NomCible;
    int32_t CodeStatut = 0;  // -1 queued in a request, 100 rejected before sending, else the gateway's
    QString Erreur;
    double Cout = 0;
    QString NomCategorieSMSType, LibelleSMSType;
};

// 10000 entries indexed from 1; an index outside raises ERangeError.
class TypeTabSMS {
public:
    static constexpr int cTaille = 10000;
    TypeTabSMS() : FElements(cTaille) {}
    TypeElementSMS& operator[](int AIndice);
    const TypeElementSMS& operator[](int AIndice) const;

private:
    std::vector<TypeElementSMS> FElements;
};

enum class CodeRetourServeurSMS { CRSS_OK, CRSS_ClientNonReference, CRSS_Erreur };

// In place: "xml=" then the plain bytes under the key sequence; the reverse raises
// EMauvaisFormat for a stream that does not start with "xml=".
void CrypterFluxSMS(QByteArray& AFlux);
void DecrypterFluxSMS(QByteArray& AFlux);

class TGestionnaireSMS {
public:
    // Takes ModeTest from the product options.
    TGestionnaireSMS();
    explicit TGestionnaireSMS(bool AModeTest);
    virtual ~TGestionnaireSMS();
    TGestionnaireSMS(const TGestionnaireSMS&) = delete;
    TGestionnaireSMS& operator=(const TGestionnaireSMS&) = delete;

    bool EnvoyerSMS(const TypeEnteteSMS& AEnteteSMS, int ANombreSMS, TypeTabSMS& ATabSMS,
                    CodeRetourServeurSMS& ACodeErreur, QString& ATexteErreur, QString& ATitreErreur);
    bool RecupererListeDeSMS(const TypeEnteteSMS& AEnteteSMS, int& ANombreSMS, TypeTabSMS& ATabSMS,
                             CodeRetourServeurSMS& ACodeErreur, QString& ATexteErreur, QString& ATitreErreur);
    bool RecupererTousLesSMS(const TypeEnteteSMS& AEnteteSMS, int& ANombreSMS, TypeTabSMS& ATabSMS,
                             TDateTime ADateDebutImport, TDateTime ADateFinImport,
                             CodeRetourServeurSMS& ACodeErreur, QString& ATexteErreur, QString& ATitreErreur);
    // Raises when the exchange fails.
    bool GetDateEcheance(const TypeEnteteSMS& AEnteteSMS, CodeRetourServeurSMS& ACodeErreur,
                         QString& ATexteErreur, QString& ATitreErreur);
    QString URLPourFacture(const QString& ARNE) const;
    QString URLPourEtats(const QString& AProduit, const QString& ANoRef, TDateTime ADebut, TDateTime AFin,
                         int AGenre, int AHauteur, const uint32_t (&ACouleurs)[7]) const;
    QString URLComplete(const QString& AChemin) const;
    QString GetNomServeur() const;
    uint16_t GetPortServeur() const;

    // The document as it stands: the last request, or the answer that replaced it.
    QByteArray DocumentEnOctets() const;
    bool DocumentActif() const { return FXMLDoc != nullptr; }
    // Where the trace files go (the private traces folder by default).
    void SetDossierTraces(const QString& ADossier) { FDossierTraces = ADossier; }

protected:
    virtual void Initialiser() = 0;
    virtual void PreparerEntete(const TypeEnteteSMS& AEnteteSMS);
    virtual bool AjouterSMSAEnvoyer(const TypeEnteteSMS& AEnteteSMS, TypeTabSMS& ATabSMS, int APremier,
                                    int ANombre);
    virtual void AjouterSMSAMettreAJour(const TypeTabSMS& ATabSMS, int APremier, int ANombre);
    virtual void AjouterMiseAJourGlobale(TDateTime ADebut, TDateTime AFin);
    virtual int LireListeSMS(TypeTabSMS& ATabSMS, int APremier);
    virtual bool LaReponseEstOK(CodeRetourServeurSMS& ACodeErreur, QString& ATexteErreur);
    // What a version adds to one "SMS" element of a sending request.
    virtual void CompleterElementSMS(xmlNodePtr, const TypeEnteteSMS&, const TypeElementSMS&) {}

    // The entry points, the same in both versions but for the states page.
    void InitialiserChemins();
    void ExecuterRequete(const QString& AChemin, const QString& AFichierRequete,
                         const QString& AFichierReponse);
    xmlNodePtr Racine() const;
    static void DefinirAttribut(xmlNodePtr ANoeud, const char* ANom, const QString& AValeur);

    bool FModeTest = false;
    xmlDocPtr FXMLDoc = nullptr;
    QString FVersionISMS;
    QString FRequeteEnvoiSMS, FRequeteMajSMS, FRequeteMajGlobaleSMS, FRequeteDateEcheanceSMS,
        FRequeteFacturesSMS, FRequeteEtatsSMS;

private:
    void EchangerHttp(const QString& AChemin);
    void SauverTrace(const QString& ANomFichier) const;
    QString TexteEchec(const TResourceString& APremiereLigne, const QString& AMessage) const;
    QString FDossierTraces;
};

class TGestionnaireSMSV20 : public TGestionnaireSMS {
public:
    TGestionnaireSMSV20() { Initialiser(); }
    explicit TGestionnaireSMSV20(bool AModeTest) : TGestionnaireSMS(AModeTest) { Initialiser(); }

protected:
    void Initialiser() override;
    bool LaReponseEstOK(CodeRetourServeurSMS& ACodeErreur, QString& ATexteErreur) override;
};

class TGestionnaireSMSV30 : public TGestionnaireSMS {
public:
    TGestionnaireSMSV30() { Initialiser(); }
    explicit TGestionnaireSMSV30(bool AModeTest) : TGestionnaireSMS(AModeTest) { Initialiser(); }

protected:
    void Initialiser() override;
    void PreparerEntete(const TypeEnteteSMS& AEnteteSMS) override;
    void CompleterElementSMS(xmlNodePtr AElement, const TypeEnteteSMS& AEnteteSMS,
                             const TypeElementSMS& ASMS) override;
};

// The client of the version the product options name (20 or 30); Exception "Version %d du
// serveur de SMS inexistante" for any other.
std::unique_ptr<TGestionnaireSMS> CreerGestionnaireSMS();

}  // namespace orv
