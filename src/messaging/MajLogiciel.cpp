/*
 * Checks with the maker's service whether another program version is offered, proposes it in a
 * window and can save its package, without ever running it. MAJAuto decides whether a check may
 * run, then MettreAJour sends the request, compares versions and fills the window's model. The
 * service's answer stays in the FSW fields, which the comparison, the window texts and
 * TelechargeLaVersion all read, so DemanderUrlMaj has to come first. Failures travel as exceptions
 * whose type decides, in MAJAuto, whether the administrator is told. The window itself is a
 * function installed through DefinirFicheMiseAJour; without one, the result is still available as
 * a notice text.
 */
#include "messaging/MajLogiciel.h"

#include <libxml/tree.h>

#include <QHostInfo>

#include "foundation/application/ClientHttp.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/CmdLine.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/runtime/MessageSimple.h"
#include "foundation/settings/DocumentXml.h"
#include "foundation/settings/FormateurXml.h"
#include "foundation/settings/RegistreParametres.h"
#include "messaging/InfosDynamiques.h"
#include "messaging/ServicesWeb.h"
#include "platform/Fichiers.h"

namespace orv {

using namespace Qt::StringLiterals;

namespace {

const QString cFinLigneMaj = u"\r\n"_s;
const QString cValeurMaj = u"MAJ Automatique"_s;

// Returned by reference so that DefinirFicheMiseAJour can assign it. It starts null, which
// AfficherFiche takes as "no window".
TFicheMiseAJour& FicheMiseAJour() {
    static TFicheMiseAJour fiche = nullptr;  // the window layer's
    return fiche;
}

// Stays empty until DefinirDossierProgramme is called; ProgrammeSurDisqueLocal then falls back on
// the executable's folder.
QString& DossierProgramme() {
    static QString dossier;
    return dossier;
}

QString Generique() {
    return LoadResString(MajAuto_RS_Generique);
}

Ref<IInformationApplication> Information() {
    return InformationApplication();
}

// Any genre not listed gives "MONOPOSTE", including the 0 that callers pass when there is no
// application information.
QString Composant(uint8_t AGenre) {
    switch (AGenre) {
        case 1:
            return u"CLIENT"_s;
        case 2:
            return u"SERVEUR"_s;
        case 4:
            return u"POINTNET"_s;
        case 6:
            return u"SERVICEWEB"_s;
        default:
            return u"MONOPOSTE"_s;
    }
}

// The numbers from the second on, joined by ".": "9.1.2.3" gives "1.2.3".
QString NumerosSecondaires(const TypeVersion& AVersion) {
    return TypeVersion(AVersion, 4).EnChaine(u"."_s, 1);
}

}  // namespace

bool MiseAJourAutomatiqueActive() {
    // Only the exact text "0" turns the check off; an empty or unexpected value leaves it on.
    return LireValeurSession(cValeurMaj) != u"0";
}

void EcrireMiseAJourAutomatique(bool AActive) {
    EcrireValeurSession(cValeurMaj, AActive ? u"1"_s : u"0"_s);
}

// The folder tested is the argument, else the one set by DefinirDossierProgramme, else the
// executable's own: "/opt/orv/prog" gives "/opt/orv". MAJAuto refuses to check when this answers
// false.
bool ProgrammeSurDisqueLocal(const QString& ADossier) {
    QString dossier = ADossier.isEmpty() ? DossierProgramme() : ADossier;
    if (dossier.isEmpty()) {
        const QString exe = platform::CheminExecutable();
        dossier = exe.left(exe.lastIndexOf(u'/'));
    }
    // A volume whose information can't be read counts as not local, so the check is refused in
    // doubt.
    return TKXPartition::GetVolumeInformation(dossier) != 0 && !TKXPartition::EstDisqueDistant(dossier);
}

// ---- The window's model --------------------------------------------------------------

TModeleMAJAuto::TModeleMAJAuto() {
    Titre = LoadResString(MajAuto_RS_Titre);
    LabelVersionDisponible = LoadResString(MajAuto_RS_NouvelleVersion);
    LabelDateMaj = LoadResString(MajAuto_RS_DisponibleDepuis);
    LienTexte = LoadResString(MajAuto_RS_Ameliorations);
    CaseAlerte = LoadResString(MajAuto_RS_Alerte);
    BoutonTelecharger = LoadResString(MajAuto_RS_Telecharger);
    BoutonFermer = LoadResString(MajAuto_RS_Fermer);
    Indication = LoadResString(MajAuto_RS_Indication) + u'"' + LoadResString(MajAuto_RS_CommandeAssistance) +
                 QStringLiteral("\".");
    // The box starts from the stored setting; MettreAJour writes it back only after the window
    // answers 6.
    AlerteMaj = MiseAJourAutomatiqueActive();
}

void TModeleMAJAuto::Proposer(const QString& AVersionCommerciale, const TypeVersion& AVersion,
                              const QString& ADate, const QString& AUrlDetail, const QString& AHote) {
    LabelVersionDisponible = LoadResString(MajAuto_RS_NouvelleVersion) + AVersionCommerciale + u"  "_s +
                             NumerosSecondaires(AVersion);
    LabelDateMaj = LoadResString(MajAuto_RS_DisponibleDepuis) + ADate + LoadResString(MajAuto_RS_SurLeSite) +
                   AHote + u'.';
    Lien = AUrlDetail;
    // Without a detail address there is nothing to open, so the link is hidden rather than left
    // dead.
    LienVisible = !AUrlDetail.isEmpty();
}

void TModeleMAJAuto::AJour(const QString& AProduit, const QString& AEdition, const TypeVersion& AVersion) {
    Mode = ModeAJour;
    QString numeros;
    const TypeVersion v(AVersion, 4);
    // Starts at index 1, leaving the first number out as Proposer does. The cast to uint8_t keeps
    // a number above 127 positive where char is signed: 200 would otherwise print as -56.
    for (int i = 1; i < 4; ++i) numeros += QString::number(uint8_t(v.Numeros[i])) + u'.';
    LabelVersionDisponible = LoadResString(MajAuto_RS_MemeVersion) + u' ' + AProduit + u' ' + AEdition +
                             u"  "_s + numeros + cFinLigneMaj + LoadResString(MajAuto_RS_PeutEtrePlusRecente);
    BoutonTelechargerVisible = false;
    BoutonTelechargerActif = false;
    LabelDateMajVisible = false;
    LienVisible = false;
    IndicationVisible = false;
}

// Called before DebutTelechargement. The gauge goes back to 0 so that a second attempt doesn't
// start from the value the first one reached.
void TModeleMAJAuto::PreparerTelechargement() {
    LabelProgression = LoadResString(MajAuto_RS_EnTelechargement);
    ProgressionVisible = true;
    JaugeVisible = true;
    Jauge = 0;
    CaseAlerteVisible = false;
    IndicationVisible = false;
}

// Both buttons are blocked while the package is fetched, which prevents a second download or a
// closing in mid-transfer; TelechargementTermine and EchecTelechargement enable them again.
void TModeleMAJAuto::DebutTelechargement() {
    BoutonTelechargerActif = false;
    BoutonFermerActif = false;
}

void TModeleMAJAuto::TelechargementTermine(const QString& AFichier) {
    BoutonTelechargerActif = true;
    BoutonFermerActif = true;
    // Nothing is installed from here: the button now only closes the window.
    BoutonTelecharger = LoadResString(MajAuto_RS_Enregistre);
    BoutonTelechargerFerme = true;
    LabelProgression =
        LoadResString(MajAuto_RS_Telecharge) + u' ' + Format(LoadResString(MajAuto_RS_Installer), {AFichier});
    ProgressionReussie = true;
    Jauge = 100;
}

// Serves both the failures that return false and those that raise in TelechargeLaVersion, so the
// window ends in the same state either way.
void TModeleMAJAuto::EchecTelechargement() {
    LabelProgression = LoadResString(MajAuto_RS_ServeurInaccessible);
    BoutonTelechargerActif = true;
    BoutonFermerActif = true;
    Fermee = true;
}

void TModeleMAJAuto::Progression(int64_t AFait, int64_t AAttendu) {
    // Adding half the divisor rounds to the nearest percent: 2 of 3 gives (200 + 1) / 3 = 67,
    // where plain division gives 66. An unknown total (0 or negative) leaves the gauge at 0 and
    // avoids dividing by zero.
    Jauge = AAttendu > 0 ? int((AFait * 100 + AAttendu / 2) / AAttendu) : 0;
}

bool TModeleMAJAuto::LienOuvrable() const {
    return Lien.startsWith(u"http://", Qt::CaseInsensitive);
}

// ---- The check -----------------------------------------------------------------------

TMAJAuto::TMAJAuto(bool ALancement, const TypeVersion& AVersion, TypeMajOptionsRecherche AOptionsRecherche)
    : FVersion(AVersion),
      FOptionsRecherche(AOptionsRecherche),
      FLancement(ALancement),
      FAttente(CreerAttenteRetourAsynchrone()) {
    if (TMajLogicielSW::EnTest())
        MessageSimple(true, LoadResString(MajAuto_RS_ConfigTest), QString(), MS_Information, MS_BoutonsOK);
    // The test address counts only while test mode is on and the text isn't blank; otherwise the
    // maker's usual service is asked.
    const QString test = LireValeurSession(u"majautoserviceweb.urltest"_s).trimmed();
    FUrlServiceWeb = TMajLogicielSW::EnTest() && !test.isEmpty() ? test : TServicesWeb::UrlMiseAJour();
}

TMAJAuto::~TMAJAuto() = default;

// Builds the request, calls the service and copies its answer into the FSW fields. Each stage
// raises its own exception type, which MAJAuto relies on to choose what to report.
void TMAJAuto::DemanderUrlMaj() {
    QString demande;
    try {
        Ref<IInformationApplication> info = Information();
        TDocXml doc(xmlNewDoc(BAD_CAST "1.0"));
        xmlNodePtr racine = xmlNewDocNode(doc.get(), nullptr, BAD_CAST "DemandeUrlMaj", nullptr);
        xmlDocSetRootElement(doc.get(), racine);
        AjouterElementTexte(racine, u"Produit"_s, info ? info->NomProduit() : QString());
        AjouterElementTexte(racine, u"Composant"_s, Composant(info ? info->GenreApplication() : 0));
        AjouterElementTexte(racine, u"Langue"_s, (info ? info->CodePays() : QString()).toLower());
        // The loop below reads indexes 0 to 3, so it works on a four-number form of the version.
        const TypeVersion v(FVersion, 4);
        const char* noms[] = {"Version", "SousVersion", "Release", "SousRelease"};
        for (int i = 0; i < 4; ++i)
            AjouterElementEntier(racine, QString::fromLatin1(noms[i]), uint8_t(v.Numeros[i]));
        AjouterElementTexte(racine, u"MagicKey"_s, TServicesWeb::JetonMiseAJour());
        AjouterElementTexte(
            racine, u"Test"_s,
            LireValeurSession(u"majautoserviceweb.testserveurmaj"_s) == u"1" ? u"true"_s : QString());
        demande = QString::fromUtf8(OctetsDocumentXml(doc.get()));
    } catch (const Exception& e) {
        // A failure here happens before anything is sent, so it is reported as a request that
        // could not be created, not as a connection problem.
        throw EExceptionCreationXmlDemande(Generique() + cFinLigneMaj + cFinLigneMaj +
                                           LoadResString(MajAuto_RS_DemandeNonCreee) + cFinLigneMaj +
                                           e.Message());
    }
    QString reponse;
    try {
        reponse = TServicesWeb::Appeler(FUrlServiceWeb, u"DemanderURLMiseAJour"_s, demande, FAttente);
    } catch (const ESoapFault& e) {
        // A fault means the service was reached and replied, so its own message is passed on and
        // no connection diagnosis is run.
        throw Exception(Generique() + cFinLigneMaj + cFinLigneMaj + LoadResString(MajAuto_RS_MessageServeur) +
                        e.Message());
    } catch (const EAbort&) {
        throw;  // an interrupted wait is no connection problem
    } catch (const Exception& e) {
        // The diagnosis makes network calls of its own, so this handler can take several more
        // seconds before it raises.
        throw EExceptionMauvaiseConnection(DiagnostiquerConnexion(e.Message()));
    }
    // An empty answer is no error: the FSW fields stay as they were, and VersionAInstaller answers
    // false for a version without numbers.
    if (reponse.isEmpty()) return;
    TDocXml doc(LireDocumentXml(reponse.toUtf8()));
    xmlNodePtr racine = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!racine)
        throw EExceptionReceptionXml(Generique() + cFinLigneMaj + LoadResString(MajAuto_RS_ReponseInvalide));
    // A readable document with another root is treated like an empty answer, whereas one that
    // can't be read raises above.
    if (!xmlStrEqual(racine->name, BAD_CAST "MiseAJour")) return;
    FSWUrlDetailMAJ = LireValeurElement(racine, u"URLDetailMAJ"_s, QString());
    FSWUrlMAJ = LireValeurElement(racine, u"URL"_s, QString());
    FSWVersionCommerciale = LireValeurElement(racine, u"VersionCommerciale"_s, QString());
    const char* noms[] = {"Version", "SousVersion", "Release", "SousRelease"};
    // Each number is stored as one byte, with 0 as the default passed for a missing element.
    // Values beyond 255 wrap: 300 becomes 44.
    QByteArray numeros;
    for (const char* n : noms)
        numeros.append(char(uint8_t(LireEntierElement(racine, QString::fromLatin1(n), 0))));
    FSWVersion = TypeVersion(numeros);
    FSWDateMAJ = LireValeurElement(racine, u"DateMAJ"_s, QString());
}

// Compares the service's version with the application's own, not with FVersion, which went into
// the request. Gives true only when the service's is higher; an own version that is higher ends in
// an exception, not in false.
bool TMAJAuto::VersionAInstaller() {
    Ref<IInformationApplication> info = Information();
    const TypeVersion propre = info ? info->Version() : TypeVersion();
    if (FSWVersion.Numeros.isEmpty()) return false;
    // Equal versions must be dealt with before the comparisons below, since an equality that gets
    // past these tests ends in the exception at the end.
    if (FSWVersion == propre && (FOptionsRecherche & OptionMaj(MajOR_VersionSuperieure))) return false;
    const QString composant = Composant(info ? info->GenreApplication() : 0);
    const bool exacte = composant == u"CLIENT" || composant == u"RELAIS" || composant == u"POINTNET" ||
                        composant == u"SERVICEWEB" ||
                        (composant == u"SERVEUR" && info && info->NomProduit() == u"Orvelane");
    if (exacte && (FOptionsRecherche & OptionMaj(MajOR_VersionExacte)) && FSWVersion == propre) return false;
    if (propre < FSWVersion) return true;
    const QString message =
        Generique() + cFinLigneMaj + cFinLigneMaj + LoadResString(MajAuto_RS_ControleVersion);
    if (!(propre >= FSWVersion)) throw EExceptionControleVersion(message);
    throw EExceptionControleVersionNonProduite(message + cFinLigneMaj +
                                               LoadResString(MajAuto_RS_NonProduite) + u" ( "_s +
                                               propre.EnChaine() + u" ) "_s);
}

// Both outcomes return false; what was found is read from the notice and the model instead.
bool TMAJAuto::MettreAJour() {
    DemanderUrlMaj();
    Ref<IInformationApplication> info = Information();
    if (VersionAInstaller()) {
        FModele.Proposer(FSWVersionCommerciale, FSWVersion, FSWDateMAJ, FSWUrlDetailMAJ,
                         TServicesWeb::HoteEditeur());
        // Set before the window is shown, so the caller gets the notice even when AfficherFiche
        // shows nothing.
        FAvis = FModele.LabelVersionDisponible + cFinLigneMaj + FModele.LabelDateMaj;
        if (AfficherFiche() == 6) EcrireMiseAJourAutomatique(FModele.AlerteMaj);
        return false;  // nothing downloaded is ever run
    }
    FModele.AJour(info ? info->NomProduit() : QString(), info ? info->NomProduitGenre() : QString(),
                  FVersion);
    // At launch, being up to date is kept quiet: no window and no notice. On demand, the user gets
    // an answer.
    if (!FLancement) {
        FAvis = FModele.LabelVersionDisponible;
        if (AfficherFiche() == 6) EcrireMiseAJourAutomatique(FModele.AlerteMaj);
    }
    return false;
}

int TMAJAuto::AfficherFiche() {
    // The 0 given here differs from the 6 that callers test for, so the stored setting is left
    // alone when no window was shown.
    if (!PersonnePourRepondre() || !FicheMiseAJour()) return 0;
    return FicheMiseAJour()(*this);
}

// Needs the address that DemanderUrlMaj stored. A bad status, an empty body or a failed write
// returns false, while other failures raise EExceptionEchecTelech; both first put the model in its
// failed state.
bool TMAJAuto::TelechargeLaVersion(const QString& ADossier) {
    FModele.PreparerTelechargement();
    FModele.DebutTelechargement();
    try {
        TypeUrlDecomposee url;
        url.SetUrlComplete(FSWUrlMAJ);
        // The package travels only over verified https.
        if (!url.Https) throw EExceptionEchecTelech(LoadResString(MajAuto_RS_EchecTelechargement));
        platform::OptionsHttp options;
        // The limit is 2 GiB less one byte, 2147483647. The int64_t factor comes first so that the
        // product is computed in 64 bits and doesn't overflow an int.
        options.TailleMaxCorps = int64_t(2) * 1024 * 1024 * 1024 - 1;
        options.DelaiTotalMs = 30 * 60 * 1000;
        options.FichierAutorites = TServicesWeb::AutoritesEditeur();
        TClientHttp client(FAttente, url.NomServeur, url.PortIp, options);
        TRequeteHttp requete(client, u"GET"_s, url.ParamUrl, true);
        // Runs while Executer receives the body. The window is notified only when the whole
        // percentage changes, not at every block.
        requete.Progression = [this](int64_t AFait, int64_t AAttendu) {
            const int avant = FModele.Jauge;
            FModele.Progression(AFait, AAttendu);
            if (FModele.Jauge != avant && SurProgression) SurProgression();
        };
        requete.Executer();
        if (requete.StatutReponse() != u"200" || requete.Reponse().isEmpty()) {
            FModele.EchecTelechargement();
            return false;
        }
        // The query is cut off before the file name is taken: "/maj/orv.pkg?id=3" gives "orv.pkg".
        // An address ending in a slash has no name, hence the default below.
        QString nom = TPath::NomFichier(url.ParamUrl.section(u'?', 0, 0));
        if (nom.isEmpty()) nom = u"mise-a-jour.pkg"_s;
        // The name comes from the service's answer, so it is confined to ADossier; an empty result
        // counts as a failed download.
        const QString fichier = TPath::MakeConfine(ADossier, nom);
        int erreur = 0;
        if (fichier.isEmpty() ||
            !platform::SystemeFichiers::Courant().EcrireEnRemplacant(
                fichier, requete.Reponse().constData(), requete.Reponse().size(), 0644, erreur)) {
            FModele.EchecTelechargement();
            return false;
        }
        FTelechargementOK = true;
        FModele.TelechargementTermine(fichier);
        if (SurProgression) SurProgression();
        FAvis = FModele.LabelProgression;
        return true;
    } catch (const EAbort&) {
        throw;
    } catch (const Exception&) {
        FModele.EchecTelechargement();
        throw EExceptionEchecTelech(LoadResString(MajAuto_RS_EchecTelechargement));
    }
}

// Turns a failed call into a text by narrowing down the cause: name lookup first, then the maker's
// site. A site that answers gives the general message, one that doesn't gives "Indisponible".
QString TMAJAuto::DiagnostiquerConnexion(const QString& ADetails) {
    const QString hote = TServicesWeb::HoteEditeur();
    QString texte;
    if (!TMajLogicielSW::InternetConnected()) {
        // InternetConnected has just failed on this same name; the lookup is repeated to tell an
        // unknown host from any other error.
        texte = QHostInfo::fromName(hote).error() == QHostInfo::HostNotFound
                    ? Format(LoadResString(MajAuto_RS_Dns), {hote})
                    : LoadResString(MajAuto_RS_PasInternet);
    } else if (VerifierConnexionSite()) {
        texte = Generique();
    } else {
        texte = LoadResString(MajAuto_RS_Indisponible);
    }
    if (!ADetails.isEmpty())
        texte += cFinLigneMaj + cFinLigneMaj + LoadResString(MajAuto_RS_Details) + cFinLigneMaj + ADetails;
    return texte;
}

// Any HTTP status counts as success, since only an answer from the site matters; HEAD avoids
// fetching the page.
bool TMAJAuto::VerifierConnexionSite() {
    TypeUrlDecomposee url;
    if (!url.TrySetUrlComplete(TServicesWeb::SiteEditeur())) return false;
    platform::OptionsHttp options;
    // Kept short, 5 seconds to connect and 10 in all, because the user is already waiting on a
    // call that failed.
    options.DelaiConnexionMs = 5000;
    options.DelaiTotalMs = 10000;
    options.FichierAutorites = TServicesWeb::AutoritesEditeur();
    try {
        TClientHttp client(CreerAttenteRetourAsynchrone(), url.NomServeur, url.PortIp, options);
        TRequeteHttp requete(client, u"HEAD"_s, url.ParamUrl, url.Https);
        requete.Executer();
        return true;
    } catch (const EAbort&) {
        throw;
    } catch (const Exception&) {
        // No answer from the site: the diagnosis says the service is down.
        return false;
    }
}

// ---- Entry points --------------------------------------------------------------------

bool TMajLogicielSW::EnTest() {
    return LireValeurSession(u"majautoserviceweb.urltestactive"_s) == u"1";
}

bool TMajLogicielSW::InternetConnected() {
    // Only resolves the maker's host name and opens no connection. The lookup blocks the calling
    // thread until it ends.
    return QHostInfo::fromName(TServicesWeb::HoteEditeur()).error() == QHostInfo::NoError;
}

void DefinirFicheMiseAJour(TFicheMiseAJour AFiche) {
    FicheMiseAJour() = AFiche;
}

void TMajLogicielSW::DefinirDossierProgramme(const QString& ADossier) {
    DossierProgramme() = ADossier;
}

bool TMajLogicielSW::MAJAuto(bool AAutorisation, bool ALancement, const TypeVersion& AVersion,
                             TypeMajOptionsRecherche AOptionsRecherche, QString* AAvis) {
    // Cleared before any early return, so that the caller never reads a notice left from an
    // earlier check.
    if (AAvis) AAvis->clear();
    if (!AAutorisation || !ProgrammeSurDisqueLocal()) return false;
    // The setting is tested first: when it is off, the launch isn't slowed by a name lookup. A
    // check on demand skips both tests and reports a missing connection instead.
    if (ALancement && !(MiseAJourAutomatiqueActive() && InternetConnected())) return false;
    try {
        TMAJAuto maj(ALancement, AVersion, AOptionsRecherche);
        const bool r = maj.MettreAJour();
        if (AAvis) *AAvis = maj.Avis();
        return r;
    } catch (const EAbort&) {
        return false;  // the wait was interrupted: the check stops quietly
    } catch (const EExceptionMauvaiseConnection& e) {
        // Told to the administrator on demand only; the notice carries it either way.
        if (AAvis) *AAvis = e.Message();
        if (!ALancement) MessageSimple(true, e.Message(), QString(), MS_Erreur, MS_BoutonsOK);
    } catch (const EExceptionControleVersionNonProduite&) {
        return false;  // a version that was never produced says nothing
    } catch (const Exception& e) {
        // Any other failure is told to the administrator, and the check answers false.
        if (AAvis) *AAvis = e.Message();
        MessageSimple(true, e.Message(), QString(), MS_Erreur, MS_BoutonsOK);
    }
    return false;
}

// An explicit request: permission is passed as true whatever the automatic setting, and ALancement
// as false so that the result is shown even when up to date.
bool LancerMiseAJour(const TypeVersion& AVersion, bool ABaseNonEnregistree, QString* AAvis) {
    if (ABaseNonEnregistree) {
        MessageSimple(true, LoadResString(MajAuto_RS_EnregistrerBase), QString(), MS_Information,
                      MS_BoutonsOK);
        if (AAvis) *AAvis = LoadResString(MajAuto_RS_EnregistrerBase);
        return false;
    }
    return TMajLogicielSW::MAJAuto(true, false, AVersion, OptionMaj(MajOR_VersionExacte), AAvis);
}

// Here the automatic setting serves as the permission: when it is off, MAJAuto empties the notice
// and returns false without contacting the service.
bool MiseAJourVersControleur(const TypeVersion& AVersionPair, QString* AAvis) {
    return TMajLogicielSW::MAJAuto(MiseAJourAutomatiqueActive(), false, AVersionPair,
                                   OptionMaj(MajOR_VersionExacte), AAvis);
}

void BasculerMiseAJourAutomatique() {
    EcrireMiseAJourAutomatique(!MiseAJourAutomatiqueActive());
}

}  // namespace orv
