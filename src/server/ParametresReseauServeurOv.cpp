/*
 * Loads, saves and applies the settings of the link to the controller, with the registry and the
 * command line as two sources. Each Lire fills the same connection object through its setters,
 * then calls Synchroniser to hand the result to the network end; the command line does so only
 * when it has marked connection parameters as present. The registry source also keeps a snapshot
 * of what it read, against which Ecrire decides what to write. Its registry access runs under a
 * sub-key that is appended to the shared key path for the length of a scope.
 */
#include "server/ParametresReseauServeurOv.h"

#include "foundation/runtime/CmdLine.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/FonctionsChaines.h"
#include "foundation/runtime/Format.h"
#include "foundation/settings/KxRegistre.h"
#include "network/ends/KxExtremites.h"
#include "platform/Registry.h"

namespace orv {

namespace {

const QString kDerniereSauvegarde = QStringLiteral("Derniere Sauvegarde");
const QString kPortUdpEnvoi = QStringLiteral("Port UDP Envoi");
const QString kPortUdpControleur = QStringLiteral("Port UDP Controleur");
const QString kPortTcpEnvoi = QStringLiteral("Port TCP Envoi");
const QString kPortTcpControleur = QStringLiteral("Port TCP Controleur");
const QString kActiverRechercheUdp = QStringLiteral("Activer Recherche UDP");
const QString kParametresIpFixe = QStringLiteral("Parametres Ip Fixe");
const QString kVerrouillageAutomatique = QStringLiteral("Verrouillage automatique actif");
const QString kDateSauvegardeParDefaut = QStringLiteral("30/05/2007 00:00:00");
// Must stay readable by DateSauvegardeReseau: the date, a space, then the time with colons. Here
// nn stands for the minutes.
constexpr char16_t kFormatDateSauvegarde[] = u"dd/mm/yyyy hh:nn:ss";

// "dd/MM/yyyy hh:mm:ss" in day-month-year order; 0 for a text that does not convert.
TDateTime DateSauvegardeReseau(const QString& ATexte) {
    const QStringList parties = ATexte.trimmed().split(u' ', Qt::SkipEmptyParts);
    TDateTime date = 0, heure = 0;
    // A date alone is accepted and counts as midnight.
    if (parties.isEmpty() || parties.size() > 2 || !TryStrToDate(parties[0], date)) return 0;
    if (parties.size() == 2) {
        const QStringList h = parties[1].split(u':');
        // Missing minutes or seconds stay 0, so "30/05/2007 8:15" gives 08:15:00, while "8:" fails
        // on its empty second part and the whole text gives 0.
        int n[3] = {0, 0, 0};
        if (h.size() > 3) return 0;
        for (qsizetype i = 0; i < h.size(); ++i)
            if (!TryStrToInt(h[i], n[i])) return 0;
        if (!TryEncodeTime(n[0], n[1], n[2], 0, heure)) return 0;
    }
    return ComposerDateHeure(date, heure);
}

// Restores the registry object's key path when the read or write ends.
class TCheminRegistreRestaure {
public:
    // The path in force is saved before the sub-key is appended to it. Since the sub-key is added
    // to whatever path is current, two of these alive at once on one registry object would append
    // it twice.
    explicit TCheminRegistreRestaure(TRegistre& ARegistre)
        : FRegistre(ARegistre), FAvant(ARegistre.Racine()) {
        FRegistre.SetRacine(FAvant + QString::fromUtf16(TParametresReseauServeurOvRegistre::cSousClef));
    }
    ~TCheminRegistreRestaure() { FRegistre.SetRacine(FAvant); }
    // A copy would put the path back a second time, possibly after someone else had changed it.
    TCheminRegistreRestaure(const TCheminRegistreRestaure&) = delete;
    TCheminRegistreRestaure& operator=(const TCheminRegistreRestaure&) = delete;

private:
    TRegistre& FRegistre;
    QString FAvant;
};

}  // namespace

TParametresReseauServeurOv::TParametresReseauServeurOv(TypeGenreSupport ASupport, TKxClient* AClient)
    : TParametresReseau(ASupport),
      FParametresConnexionAuControleur(std::make_unique<TParametresConnexionClient>(AClient)) {}

void TParametresReseauServeurOv::Initialiser() {
    TParametresReseau::Initialiser();
    FParametresConnexionAuControleur->Initialiser();
}

// The automatic TCP connection is forced on before the push, so a false read or copied earlier
// does not survive this call.
void TParametresReseauServeurOv::Synchroniser() {
    FParametresConnexionAuControleur->SetConnexionTcpAutomatique(true);
    FParametresConnexionAuControleur->Synchroniser();
}

bool TParametresReseauServeurOv::Verifier() {
    const bool resultat = TParametresReseau::Verifier();
    FParametresConnexionAuControleur->Verifier();
    return resultat;
}

// Goes through the setters, so a target with Synchrone set passes the address, the ports and the
// automatic connection to its own end at once. The end itself and the Synchrone flag are not
// copied.
void TParametresReseauServeurOv::CopierDepuis(const TParametresReseauServeurOv& ASource) {
    TParametresConnexionClient& cible = *FParametresConnexionAuControleur;
    const TParametresConnexionClient& source = *ASource.FParametresConnexionAuControleur;
    cible.SetRechercheUdpActivee(source.RechercheUdpActivee());
    cible.SetAdresseIpServeur(source.AdresseIpServeur());
    cible.SetConnexionTcpAutomatique(source.ConnexionTcpAutomatique());
    cible.SetPortUdpServeur(source.PortUdpServeur());
    cible.SetPortTcpServeur(source.PortTcpServeur());
    FNomProfil = ASource.FNomProfil;
}

// Writes the switches that the command line's Lire understands. With the search on, profile A and
// port 5000 give -P "A" -CU "5000"; with it off, the TCP port and the address follow as -CT and
// -CA. The quotes keep a profile name with spaces in one piece.
QString TParametresReseauServeurOv::ConstruireParametresLigneDeCommande(const QString& ANomProfil) const {
    const TParametresConnexionClient& c = *FParametresConnexionAuControleur;
    if (c.RechercheUdpActivee()) return Format(u"-P \"%s\" -CU \"%s\"", {ANomProfil, c.PortUdpServeur()});
    return Format(u"-P \"%s\" -CT \"%s\" -CA \"%s\"", {ANomProfil, c.PortTcpServeur(), c.AdresseIpServeur()});
}

// ARegistre is dereferenced without a check by Lire and Ecrire, so it must be valid and outlive
// this object. The locking starts on, which is also what Lire keeps when the registry holds no
// value for it.
TParametresReseauServeurOvRegistre::TParametresReseauServeurOvRegistre(TKxClient* AClient,
                                                                       TRegistre* ARegistre)
    : TParametresReseauServeurOv(GS_Registre, AClient), FRegistre(ARegistre) {
    FNomProfil.clear();
    FVerrouillageAutomatique = true;
}

// Takes the current values only; whether each one was found in the registry is filled in by Lire
// and Ecrire.
TParametresReseauServeurOvRegistre::TValeursLues TParametresReseauServeurOvRegistre::Valeurs() const {
    const TParametresConnexionClient& c = *FParametresConnexionAuControleur;
    TValeursLues v;
    v.PortUdp = c.PortUdpServeur();
    v.PortTcp = c.PortTcpServeur();
    v.Adresse = c.AdresseIpServeur();
    v.RechercheUdp = c.RechercheUdpActivee();
    v.Verrouillage = FVerrouillageAutomatique;
    return v;
}

// The inner block ends before Synchroniser, so the registry path is already restored when the
// values go to the end.
void TParametresReseauServeurOvRegistre::Lire() {
    {
        TCheminRegistreRestaure chemin(*FRegistre);
        TRegistre& r = *FRegistre;
        // The more recent save wins. An unreadable date counts as 0 and so loses to a valid later
        // one; on a tie, as when neither root holds a date, the machine root is read last and
        // wins.
        const TDateTime dateUser =
            DateSauvegardeReseau(r.LireUserClefStr(kDerniereSauvegarde, kDateSauvegardeParDefaut));
        const TDateTime dateMachine =
            DateSauvegardeReseau(r.LireMachineClefStr(kDerniereSauvegarde, kDateSauvegardeParDefaut));
        // The root read last wins where it holds the value.
        const TypeOrdreLectureClefs ordre = dateUser > dateMachine ? OLC_MachineUser : OLC_UserMachine;

        TParametresConnexionClient& c = *FParametresConnexionAuControleur;
        int ancien = 0;
        // The integer form is read first and then serves as the default for the string form, which
        // wins when present. With a current port of 5000 and 6000 stored as an integer, the result
        // is 6000, or 7000 if the string form says 7000. A service name has no integer to offer as
        // default, so that step is skipped.
        if (TryStrToInt(c.PortUdpServeur(), ancien))
            c.SetPortUdpServeur(QString::number(r.LireClefsInt(kPortUdpEnvoi, ancien, ordre)));
        c.SetPortUdpServeur(r.LireClefsStr(kPortUdpControleur, c.PortUdpServeur(), ordre));
        if (TryStrToInt(c.PortTcpServeur(), ancien))
            c.SetPortTcpServeur(QString::number(r.LireClefsInt(kPortTcpEnvoi, ancien, ordre)));
        c.SetPortTcpServeur(r.LireClefsStr(kPortTcpControleur, c.PortTcpServeur(), ordre));
        // The default here is on, whatever the current setting, unlike the other values, which
        // fall back on what the object already holds.
        c.SetRechercheUdpActivee(r.LireClefsInt(kActiverRechercheUdp, 1, ordre) != 0);
        c.SetAdresseIpServeur(r.LireClefsStr(kParametresIpFixe, c.AdresseIpServeur(), ordre));
        FVerrouillageAutomatique =
            r.LireClefsInt(kVerrouillageAutomatique, FVerrouillageAutomatique ? 1 : 0, ordre) != 0;

        // The reads above cannot tell a stored value from a default, so presence is tested apart,
        // in either root. It relies on the path still including the sub-key.
        const auto present = [&r](const QString& ANom) {
            platform::RegistryValue valeur;
            for (platform::RegistryRoot racine :
                 {platform::RegistryRoot::CurrentUser, platform::RegistryRoot::LocalMachine})
                if (platform::Registry::ReadValue(racine, r.Racine(), ANom, valeur) == platform::REG_OK)
                    return true;
            return false;
        };
        FLues = Valeurs();
        // A port found only in its integer form counts as read, so that Ecrire writes it back as a
        // string before deleting the integer.
        FLues->PortUdpLu = present(kPortUdpControleur) || present(kPortUdpEnvoi);
        FLues->PortTcpLu = present(kPortTcpControleur) || present(kPortTcpEnvoi);
        FLues->AdresseLue = present(kParametresIpFixe);
        FLues->RechercheUdpLue = present(kActiverRechercheUdp);
        FLues->VerrouillageLu = present(kVerrouillageAutomatique);
    }
    Synchroniser();
}

// Writes a value if the last Lire found it in the registry or if it has changed since; without a
// Lire, everything is written. A port that was absent and left at its default is thus not stored,
// but is once it is changed. After a Lire, the snapshot is then replaced, so later calls compare
// with what was just written.
void TParametresReseauServeurOvRegistre::Ecrire() {
    TCheminRegistreRestaure chemin(*FRegistre);
    TRegistre& r = *FRegistre;
    TValeursLues v = Valeurs();
    const TValeursLues& lues = FLues ? *FLues : TValeursLues{};
    const bool tout = !FLues;
    v.PortUdpLu = tout || lues.PortUdpLu || v.PortUdp != lues.PortUdp;
    v.PortTcpLu = tout || lues.PortTcpLu || v.PortTcp != lues.PortTcp;
    v.AdresseLue = tout || lues.AdresseLue || v.Adresse != lues.Adresse;
    v.RechercheUdpLue = tout || lues.RechercheUdpLue || v.RechercheUdp != lues.RechercheUdp;
    v.VerrouillageLu = tout || lues.VerrouillageLu || v.Verrouillage != lues.Verrouillage;
    // With nothing to write, the save date stays as it is too, so it does not alter which root the
    // next Lire prefers.
    if (!(v.PortUdpLu || v.PortTcpLu || v.AdresseLue || v.RechercheUdpLue || v.VerrouillageLu)) return;
    r.EcrireClefsStr(kDerniereSauvegarde, FormatDateTime(kFormatDateSauvegarde, Now()));
    if (v.PortUdpLu) r.EcrireClefsStr(kPortUdpControleur, v.PortUdp);
    if (v.RechercheUdpLue) r.EcrireClefsInt(kActiverRechercheUdp, v.RechercheUdp ? 1 : 0);
    if (v.AdresseLue) r.EcrireClefsStr(kParametresIpFixe, v.Adresse);
    if (v.PortTcpLu) r.EcrireClefsStr(kPortTcpControleur, v.PortTcp);
    if (v.VerrouillageLu) r.EcrireClefsInt(kVerrouillageAutomatique, v.Verrouillage ? 1 : 0);
    // Only the string forms of the ports remain (an older form read is written above).
    for (platform::RegistryRoot racine :
         {platform::RegistryRoot::CurrentUser, platform::RegistryRoot::LocalMachine})
        for (const QString& nom : {kPortUdpEnvoi, kPortTcpEnvoi})
            platform::Registry::DeleteValue(racine, r.Racine(), nom);
    // What is written is the registry's from now on.
    if (FLues) FLues = v;
}

TParametresReseauServeurOvLigneDeCommande::TParametresReseauServeurOvLigneDeCommande(TKxClient* AClient)
    : TParametresReseauServeurOv(GS_LigneDeCommande, AClient) {}

void TParametresReseauServeurOvLigneDeCommande::Lire() {
    TParametresConnexionClient& c = *FParametresConnexionAuControleur;
    // A lone argument is taken whole as the profile name. It also counts as connection parameters,
    // so the current ports and address are passed on to the end.
    if (TCmdLine::ParamCount() == 1) {
        FNomProfil = TCmdLine::ParamStr(1);
        FPrmCnxPresent = true;
    } else {
        FPrmCnxPresent = false;
        QString valeur;
        if (TCmdLine::ValeurParam(QStringLiteral("P"), valeur)) FNomProfil = valeur;
        // The profile alone, given with P, does not count as connection parameters; CU or CT does.
        if (TCmdLine::ValeurParam(QStringLiteral("CU"), valeur)) {
            c.SetRechercheUdpActivee(true);
            c.SetPortUdpServeur(valeur);
            FPrmCnxPresent = true;
        }
        // After "CU": with both, the direct connection wins.
        if (TCmdLine::ValeurParam(QStringLiteral("CT"), valeur)) {
            c.SetRechercheUdpActivee(false);
            c.SetPortTcpServeur(valeur);
            QString adresse;
            // CT without CA falls back on the default controller address, replacing any address
            // set before.
            c.SetAdresseIpServeur(TCmdLine::ValeurParam(QStringLiteral("CA"), adresse)
                                      ? adresse
                                      : QString::fromUtf16(cAdresseControleurParDefaut));
            FPrmCnxPresent = true;
        }
    }
    // Without connection parameters the end keeps the settings it already has.
    if (FPrmCnxPresent) Synchroniser();
}

}  // namespace orv
