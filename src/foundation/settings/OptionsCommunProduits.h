// The options shared by the products of the family (OptionsCommunProduits) and their
// set "Options CommunProduits". The options that accept empty passwords or point a web
// service at a test host take effect only in developer mode (see OptionsWrapper.h); the
// test addresses default to reserved names that never resolve.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/settings/OptionsWrapper.h"

namespace orv {

// The member initialisers are the single source of the defaults: the live options and the
// reference copy are both built from them, so changing one here moves the start value and the
// default the editor offers together. BindOptions handles bool, int32_t, uint32_t, QString,
// enumerations and sets; a field of another kind needs a new case there before it can be an
// option.
struct TypeOptionsCommunProduits {
    bool debug = false;
    bool autoriser_mdpSPR_vide = false;
    bool tracetachecompactage = false;
    bool autoriser_motdepasseadminvide = false;
    // A named nested type, so that it can carry its own option list below. The member's name
    // becomes the prefix of its options' paths, as in "demandeexportsts.urltest"; renaming the
    // member or a field changes the path under which the value is looked up in the set's file.
    struct TypeDemandeExportSTS {
        bool urltestactive = false;
        QString urltest = QStringLiteral("https://demandeexportsts.test.invalid/");
    } demandeexportsts;
    struct TypeDemandeExportENT {
        bool urltestactive = false;
        QString urltest = QStringLiteral("https://demandeexportent.test.invalid/");
    } demandeexportent;
    // Two of these fields, actif and timersleep, take effect from the file in any mode; the three
    // that concern test servers do so in developer mode only.
    struct TypeMajAutoServiceWeb {
        bool actif = true;  // false: the older FTP updater
        bool testserveurmaj = false;
        bool urltestactive = false;
        QString urltest = QStringLiteral("https://majautoserviceweb.test.invalid/");
        // Unsigned, hence bound through the uint32_t overload and listed as "Cardinal". Moving it
        // to a signed type would change the kind of value the tree holds.
        uint32_t timersleep = 0;  // in ms
    } majautoserviceweb;
    struct TypeInfosDynServiceWeb {
        bool urltestactive = false;
        QString urltest = QStringLiteral("https://infosdynserviceweb.test.invalid/");
    } infosdynserviceweb;
    // Envoyer and the two trace switches work in any mode. ModeTest and the test server's name and
    // port are developer options as a group, so a file read outside developer mode changes none of
    // the three.
    struct TypeSMS {
        bool Envoyer = true;
        bool TracerEnvoi = false;
        bool TracerReponse = false;
        bool ModeTest = false;
        QString NomServeurTest = QStringLiteral("sms.test.invalid");
        int32_t PortServeurTest = 80;
        int32_t VersionGestionnaireSMS = 30;  // 30 = 3.0
    } SMS;
    bool VerifRegistreMenuKestrany = true;
    // Plain integers with no bounds of their own in the binding: only enumerations are
    // range-checked when a set is validated.
    struct TypeNotifiantReseau {
        int32_t Seuil = 20;
        int32_t NbNotifications = 10;
    } NotifiantReseau;
    struct TypeServeurhttp {
        bool TracesThreadEcoute = false;
    } serveurhttp;
};

// The defaults, which the process-wide options have at start.
extern const TypeOptionsCommunProduits OptionsCommunProduitsDefaut;
// The process-wide options. Written on the main thread by the option sets only.
extern TypeOptionsCommunProduits OptionsCommunProduits;

// Descriptions shown beside each option by the editor. They are loaded when the record's fields
// are listed, at the binding of the record, and the loaded text is then kept with the option.
ORV_RESOURCESTRING(OptionsCommunProduits_RS_Debug, u"active le mode de debug");
ORV_RESOURCESTRING(OptionsCommunProduits_RS_MdpSPRVide, u"autorise un mot de passe vide pour SPR");
ORV_RESOURCESTRING(OptionsCommunProduits_RS_TraceTacheCompactage,
                   u"active les traces de la tache de compactage dans le journal d'événements");
ORV_RESOURCESTRING(OptionsCommunProduits_RS_MotDePasseAdminVide,
                   u"supprime le contrôle sur la taille du mot de passe administrateur");
ORV_RESOURCESTRING(OptionsCommunProduits_RS_STSUrlTestActive,
                   u"activation url de test de demande d'export Tarquo vers STS");
ORV_RESOURCESTRING(OptionsCommunProduits_RS_STSUrlTest, u"url de test de demande d'export Tarquo vers STS");
ORV_RESOURCESTRING(OptionsCommunProduits_RS_ENTUrlTestActive,
                   u"activation url de test de demande d'export Tarquo vers les ENT");
ORV_RESOURCESTRING(OptionsCommunProduits_RS_ENTUrlTest,
                   u"url de test de demande d'export Tarquo vers les ENT");
ORV_RESOURCESTRING(
    OptionsCommunProduits_RS_MajActif,
    u"active la mise à jour automatique par le service web (l'ancienne mise à jour par FTP est "
    u"utilisée sinon)");
ORV_RESOURCESTRING(OptionsCommunProduits_RS_MajTestServeur, u"activation du serveur-test d'install des MAJ");
ORV_RESOURCESTRING(OptionsCommunProduits_RS_MajUrlTestActive,
                   u"activation url de test du service web de MAJ Automatique");
ORV_RESOURCESTRING(OptionsCommunProduits_RS_MajUrlTest, u"url de test du service web de MAJ Automatique");
ORV_RESOURCESTRING(OptionsCommunProduits_RS_MajTimerSleep,
                   u"Temps (en ms) que l'application va mettre pour quitter");
ORV_RESOURCESTRING(OptionsCommunProduits_RS_InfosUrlTestActive,
                   u"activation url de test du service web des infos dynamiques");
ORV_RESOURCESTRING(OptionsCommunProduits_RS_InfosUrlTest, u"url de test du service web des infos dynamiques");
// The text speaks of turning the option off because sending is on by default.
ORV_RESOURCESTRING(OptionsCommunProduits_RS_SMSEnvoyer, u"Désactiver cette option pour tests");
ORV_RESOURCESTRING(OptionsCommunProduits_RS_SMSTracerEnvoi, u"Tracer la requête émise");
ORV_RESOURCESTRING(OptionsCommunProduits_RS_SMSTracerReponse, u"Tracer la réponse");
ORV_RESOURCESTRING(OptionsCommunProduits_RS_SMSModeTest, u"Utiliser le serveur sms de test");
ORV_RESOURCESTRING(OptionsCommunProduits_RS_SMSNomServeurTest, u"Nom du Serveur SMS de test");
ORV_RESOURCESTRING(OptionsCommunProduits_RS_SMSPortServeurTest, u"Port du Serveur SMS de test");
ORV_RESOURCESTRING(OptionsCommunProduits_RS_SMSVersionGestionnaire,
                   u"Numero de version du gestionnaire de SMS (par défaut 30 = 3.0)");
ORV_RESOURCESTRING(
    OptionsCommunProduits_RS_VerifRegistreMenu,
    u"Spécifie s'il faut vérifier dans le registre des paramètres qu'on peut afficher le menu kestrany");
ORV_RESOURCESTRING(OptionsCommunProduits_RS_NotifiantSeuil,
                   u"Seuil de déclenchement d'envoi des notifications");
ORV_RESOURCESTRING(OptionsCommunProduits_RS_NotifiantNb, u"Nombre de notifications simultanné");
ORV_RESOURCESTRING(OptionsCommunProduits_RS_TracesThreadEcoute, u"");

// The name is null because LierEnregistrement takes a set name from the outermost record only; a
// nested record contributes just its fields. Marking both fields as developer options keeps the
// switch and its address under the same rule, so a file cannot change one without the other.
ORV_RECORD_OPTIONS(TypeOptionsCommunProduits::TypeDemandeExportSTS, nullptr,
                   ORV_OPTION_DEVELOPPEUR(urltestactive, OptionsCommunProduits_RS_STSUrlTestActive),
                   ORV_OPTION_DEVELOPPEUR(urltest, OptionsCommunProduits_RS_STSUrlTest));
ORV_RECORD_OPTIONS(TypeOptionsCommunProduits::TypeDemandeExportENT, nullptr,
                   ORV_OPTION_DEVELOPPEUR(urltestactive, OptionsCommunProduits_RS_ENTUrlTestActive),
                   ORV_OPTION_DEVELOPPEUR(urltest, OptionsCommunProduits_RS_ENTUrlTest));
// The marker is set field by field: outside developer mode, a file that sets actif and
// urltestactive changes actif, while urltestactive keeps its current value and a warning is logged
// if the two differ.
ORV_RECORD_OPTIONS(TypeOptionsCommunProduits::TypeMajAutoServiceWeb, nullptr,
                   ORV_OPTION(actif, OptionsCommunProduits_RS_MajActif),
                   ORV_OPTION_DEVELOPPEUR(testserveurmaj, OptionsCommunProduits_RS_MajTestServeur),
                   ORV_OPTION_DEVELOPPEUR(urltestactive, OptionsCommunProduits_RS_MajUrlTestActive),
                   ORV_OPTION_DEVELOPPEUR(urltest, OptionsCommunProduits_RS_MajUrlTest),
                   ORV_OPTION(timersleep, OptionsCommunProduits_RS_MajTimerSleep));
ORV_RECORD_OPTIONS(TypeOptionsCommunProduits::TypeInfosDynServiceWeb, nullptr,
                   ORV_OPTION_DEVELOPPEUR(urltestactive, OptionsCommunProduits_RS_InfosUrlTestActive),
                   ORV_OPTION_DEVELOPPEUR(urltest, OptionsCommunProduits_RS_InfosUrlTest));
// The three test-server fields must stay marked alike. If ModeTest lost its marker, a file could
// turn the test server on while its name and port were still being ignored.
ORV_RECORD_OPTIONS(TypeOptionsCommunProduits::TypeSMS, nullptr,
                   ORV_OPTION(Envoyer, OptionsCommunProduits_RS_SMSEnvoyer),
                   ORV_OPTION(TracerEnvoi, OptionsCommunProduits_RS_SMSTracerEnvoi),
                   ORV_OPTION(TracerReponse, OptionsCommunProduits_RS_SMSTracerReponse),
                   ORV_OPTION_DEVELOPPEUR(ModeTest, OptionsCommunProduits_RS_SMSModeTest),
                   ORV_OPTION_DEVELOPPEUR(NomServeurTest, OptionsCommunProduits_RS_SMSNomServeurTest),
                   ORV_OPTION_DEVELOPPEUR(PortServeurTest, OptionsCommunProduits_RS_SMSPortServeurTest),
                   ORV_OPTION(VersionGestionnaireSMS, OptionsCommunProduits_RS_SMSVersionGestionnaire));
// A field left out of such a list still exists in the record with its default, but it is neither
// shown in the editor nor saved nor read.
ORV_RECORD_OPTIONS(TypeOptionsCommunProduits::TypeNotifiantReseau, nullptr,
                   ORV_OPTION(Seuil, OptionsCommunProduits_RS_NotifiantSeuil),
                   ORV_OPTION(NbNotifications, OptionsCommunProduits_RS_NotifiantNb));
ORV_RECORD_OPTIONS(TypeOptionsCommunProduits::TypeServeurhttp, nullptr,
                   ORV_OPTION(TracesThreadEcoute, OptionsCommunProduits_RS_TracesThreadEcoute));
// The outermost list names the set, and that name also gives the file's name, "Options
// CommunProduits.xml". Each group makes the listing descend into the nested record with the
// member's name and a dot as prefix, which gives paths such as "SMS.PortServeurTest".
ORV_RECORD_OPTIONS(
    TypeOptionsCommunProduits, u"Options CommunProduits", ORV_OPTION(debug, OptionsCommunProduits_RS_Debug),
    ORV_OPTION_DEVELOPPEUR(autoriser_mdpSPR_vide, OptionsCommunProduits_RS_MdpSPRVide),
    ORV_OPTION(tracetachecompactage, OptionsCommunProduits_RS_TraceTacheCompactage),
    ORV_OPTION_DEVELOPPEUR(autoriser_motdepasseadminvide, OptionsCommunProduits_RS_MotDePasseAdminVide),
    ORV_GROUPE_OPTIONS(demandeexportsts), ORV_GROUPE_OPTIONS(demandeexportent),
    ORV_GROUPE_OPTIONS(majautoserviceweb), ORV_GROUPE_OPTIONS(infosdynserviceweb), ORV_GROUPE_OPTIONS(SMS),
    ORV_OPTION(VerifRegistreMenuKestrany, OptionsCommunProduits_RS_VerifRegistreMenu),
    ORV_GROUPE_OPTIONS(NotifiantReseau), ORV_GROUPE_OPTIONS(serveurhttp));

// Bound to the process-wide OptionsCommunProduits, defaults OptionsCommunProduitsDefaut.
class TOptionsWrapperCommunProduits : public TOptionsWrapperRTTI<TypeOptionsCommunProduits> {
public:
    // Binding in the constructor matters: until a record is bound, BindOptions returns at once,
    // and the set would have no options to show, save or read. The two records passed must be of
    // the same type, since a field's offset is measured in the defaults and applied to the live
    // record.
    TOptionsWrapperCommunProduits() {
        LierEnregistrementGlobal(&OptionsCommunProduits, OptionsCommunProduitsDefaut);
    }
    // Shown to the user in the question asked before the set's file is read.
    QString ClassName() const override { return QStringLiteral("TOptionsWrapperCommunProduits"); }
};

}  // namespace orv
