/*
 * Holds the security settings of the client-server link, applies them to the blacklist and the
 * presence limiter, and logs periodic HTML snapshots of both. The settings are one text of entries
 * separated by semicolons plus two mode flags, all kept in an XML node through FPersistance. The
 * constructor reads them; Brancher then attaches the two objects, and Charger or
 * AppliquerTexteParametres parses the text and pushes the values into them. That last step also
 * starts or stops the timer whose Tick writes the snapshots. Brancher by itself doesn't apply the
 * address and account entries, so Charger has to follow it.
 */
#include "network/tcp/ParametreSecuriteClientServeur.h"

#include <libxml/tree.h>

#include <QCoreApplication>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Exception.h"
#include "foundation/settings/FormateurXml.h"
#include "platform/Fichiers.h"

namespace orv {

namespace {

// Sauver and Lire share these names; changing one makes settings already saved under it go unread.
const char* const kNoeudSecurite = "PARAMETRESSECURITECLIENTSERVEUR";
const char* const kTousParametres = "TOUSPARAMETRES";
const char* const kModePasDeBlacklistage = "MODEPASDEBLACKLISTAGE";
const char* const kModeMachine = "MODEMACHINE";
// 30 minutes between snapshots, and 10 minutes at level 4.
constexpr int32_t kIntervalleNormalMs = 1800000;
constexpr int32_t kIntervalleNiveau4Ms = 600000;

// Text that is not a whole number, empty text included, throws EConvertError, which ends
// AppliquerTexteParametres at that entry.
int EntierParametreSecurite(const QString& AValeur) {
    int valeur = 0;
    bool ok = false;
    valeur = AValeur.toInt(&ok);
    if (!ok) throw EConvertError(LoadResString(ParametreSecurite_RS_EntierInvalide), {AValeur});
    return valeur;
}

QString EnTeteJournalConnexions(const QString& AJour) {
    // The byte order mark at the front becomes the UTF-8 one when the text is encoded. BODY and
    // HTML are left open because later snapshots are appended after this header.
    return QStringLiteral(
               "\xFEFF<HTML>\r\n<HEAD>\r\n<STYLE TYPE=\"text/css\">\r\n"
               ".titre {font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 10px; font-weight: "
               "bold}\r\n"
               ".titreborddroit {font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 10px; "
               "font-weight: bold; border-right: 1px solid}\r\n"
               ".contenu {font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 10px}\r\n"
               ".contenuborddroit {font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 10px; "
               "border-right: 1px solid}\r\n"
               ".contenubordgauche {font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 10px; "
               "border-left: 1px solid}\r\n"
               ".body {font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 10px}\r\n"
               "</STYLE>\r\n</HEAD>\r\n<BODY class=body>\r\n"
               "Suivi des connexions du %1<BR><BR>\r\n<BR>\r\n")
        .arg(AJour);
}

// The index of a name is its numeric value in TypeParametreSecuriteClientServeur, so the order
// must follow the enumeration. The names are also written into the saved text and compared letter
// for letter on reading, so their spelling has to stay as it is.
const char* const cNomsParametresSecurite[] = {
    "ParametreSecuriteClientServeur_Erreur",
    "ParametreSecuriteClientServeur_Aucune",
    "ParametreSecuriteClientServeur_AdresseControlee",
    "ParametreSecuriteClientServeur_AdressePrivilegiee",
    "ParametreSecuriteClientServeur_AdresseInderdite",
    "ParametreSecuriteClientServeur_AdresseServeur",
    "ParametreSecuriteClientServeur_AdresseServeurHttp",
    "ParametreSecuriteClientServeur_AdresseRelais",
    "ParametreSecuriteClientServeur_AdresseServiceWeb",
    "ParametreSecuriteClientServeur_AdresseClient",
};

}  // namespace

TypeParametreSecuriteClientServeur ParametreSecuriteDepuisNom(const QString& ANom) {
    // The search starts at 1 because entry 0 is the error value, which an unknown name gives
    // anyway.
    for (uint32_t i = 1; i < std::size(cNomsParametresSecurite); ++i)
        if (ANom == QLatin1String(cNomsParametresSecurite[i])) return TypeParametreSecuriteClientServeur(i);
    return ParametreSecuriteClientServeur_Erreur;
}

QString NomParametreSecurite(uint32_t AValeur) {
    // A value past the end of the table takes the name at index 0, the error name, instead of
    // reading outside it.
    return QLatin1String(cNomsParametresSecurite[AValeur < std::size(cNomsParametresSecurite) ? AValeur : 0]);
}

TParametreSecuriteClientServeur::TParametreSecuriteClientServeur(
    Ref<IPersistanceParametresApplicatif> APersistance, bool AMalusConnexionReduit,
    IFabriqueMinuteries* AMinuteries)
    : TObjetInterfacable(true),
      TexteParametres(TexteParDefaut()),
      MalusConnexionReduit(AMalusConnexionReduit),
      FPersistance(std::move(APersistance)),
      FMinuteries(AMinuteries ? AMinuteries : &MinuteriesSysteme()) {
    // The timer is created here but started only by ActiverMinuterie, once a settings text has
    // been applied.
    FMinuterie = FMinuteries->CreerMinuterie(kIntervalleNormalMs, *this);
    // Comes after the default text is in place, so a missing persistence, node or element leaves
    // the defaults standing.
    Lire();
}

TParametreSecuriteClientServeur::~TParametreSecuriteClientServeur() = default;

// The application filter is on and admits this computer alone for the kinds that act for
// others (a server, an HTTP server, a relay, a web service): a peer elsewhere is given none
// of those powers by saying what it is, until the administrator lists its address. The
// filter used to be off, which let any peer that declared itself a web front end sign
// entries in anyone's name.
QString TParametreSecuriteClientServeur::TexteParDefaut() {
    // The text starts with the version that AppliquerTexteParametres requires, then has one entry
    // per semicolon with its fields separated by colons. The final semicolon yields an empty last
    // entry, which matches no kind and is ignored.
    QString texte = QStringLiteral(
        "version 1.0;NiveauSecurite:3;BOOLEAN:GererParInterdiction:1;BOOLEAN:FiltrageDesApplications:1;");
    for (const uint32_t privilege :
         {cPrivilegeServeur, cPrivilegeServeurHttp, cPrivilegeRelais, cPrivilegeServiceWeb})
        texte += QStringLiteral("IP:127.0.0.1:127.0.0.1:%1:%2;")
                     .arg(NomParametreSecurite(privilege),
                          NomParametreSecurite(ParametreSecuriteClientServeur_Aucune));
    return texte;
}

void TParametreSecuriteClientServeur::AppliquerTexteParametres(const QString& ATexte) {
    TexteParametres = ATexte;
    Sauver();
    // Comes before the parsing, since the loop below adds the ranges of the new text.
    if (FBlackListage) FBlackListage->EffacerIP();
    const QStringList entrees = ATexte.split(u';');
    // A text with another version is still stored and saved, but none of its entries is read and
    // the current level and flags stay.
    if (!entrees.isEmpty() && entrees.front() == QLatin1String("version 1.0")) {
        for (qsizetype i = 1; i < entrees.size(); ++i) {
            const QStringList parties = entrees[i].split(u':');
            // split returns at least one part, even for an empty entry, so front() is valid. The
            // size tests below skip entries that are too short.
            const QString& genre = parties.front();
            if (genre == QLatin1String("NiveauSecurite") && parties.size() >= 2) {
                // The level is stored as given, even outside 1 to 4; the methods that use it deal
                // with such values themselves.
                NiveauSecurite = EntierParametreSecurite(parties[1]);
                AppliquerParametresPresence();
            } else if (genre == QLatin1String("BOOLEAN") && parties.size() >= 3) {
                const bool valeur = EntierParametreSecurite(parties[2]) != 0;
                if (parties[1] == QLatin1String("GererParInterdiction")) {
                    GererParInterdiction = valeur;
                    if (FBlackListage) FBlackListage->GererParInterdiction = valeur;
                } else if (parties[1] == QLatin1String("FiltrageDesApplications")) {
                    FiltrageDesApplications = valeur;
                    if (FBlackListage) FBlackListage->FiltrageDesApplications = valeur;
                }
            } else if (genre == QLatin1String("IP") && parties.size() >= 5) {
                if (!FBlackListage) continue;
                // Fields 1 and 2 are the ends of the range and field 3 names the privilege. Field
                // 4 counts only when both ends are empty: "IP:::X:Y" splits into IP, two empty
                // parts, X and Y, and goes to InterdictionApplication with the values of X and Y.
                const uint32_t privilege = ParametreSecuriteDepuisNom(parties[3]);
                if (!parties[1].isEmpty() || !parties[2].isEmpty())
                    FBlackListage->AutorisationPlageIP(parties[1], parties[2], privilege);
                else
                    FBlackListage->InterdictionApplication(privilege, ParametreSecuriteDepuisNom(parties[4]));
            } else if (genre == QLatin1String("COMPTE") && parties.size() >= 3) {
                // The accounts a kind of application logs in with to get its powers.
                if (FBlackListage)
                    FBlackListage->AutorisationCompte(ParametreSecuriteDepuisNom(parties[1]), parties[2]);
            }
        }
        // Applied once more after the loop, so that the result depends on the final level and
        // flags and not on the order of the entries.
        AppliquerParametresBlackListe();
        AppliquerParametresPresence();
    }
    ActiverMinuterie();
}

void TParametreSecuriteClientServeur::AppliquerParametresBlackListe() {
    TClassBlackListageClientServeur* b = FBlackListage;
    if (!b) return;
    // The two flags are opposites: without machine mode, blacklisting goes by IP address alone,
    // and the end of this method then aligns the IP limits with the machine ones.
    b->BLackListageUniquementParIP = !ModeMachine;
    b->ModePasDeBlacklistage = ModePasDeBlacklistage;
    b->GererParInterdiction = GererParInterdiction;
    b->FiltrageDesApplications = FiltrageDesApplications;

    struct TLigneNiveau {
        // These three are in minutes and are divided by MinutesParJour when applied, because the
        // blacklist takes its delays in days.
        double SortieIPMin, SortieMachineMin, PermanenceMin;
        uint32_t Enregistrements, Malus, Limite, Sortie;
    };
    // The rows are for levels 2, 3 and 4, hence the index niveau - 2. In the first two, 2 - 1/60
    // minutes is 119 seconds and 59/60 is 59 seconds.
    static const TLigneNiveau lignes[] = {
        {2 - 1.0 / 60, 59.0 / 60, 31, 1000, 5, 500, 300},
        {2 - 1.0 / 60, 59.0 / 60, 31, 1000, 20, 300, 200},
        {10, 5, 11, 500, 20, 300, 200},
    };
    // A level the table lacks takes the level-3 row, never a limit of 0 that would
    // blacklist every address on its first event.
    const int32_t niveau = NiveauSecurite >= 1 && NiveauSecurite <= 4 ? NiveauSecurite : 3;
    // Level 1 has no row: it turns the blacklist off and sets only the permanence, 59 minutes.
    if (niveau == 1) {
        b->DesactiverLaBlackListe = true;
        b->DelaiDePermanenceDansLaBlackListe = 59.0 / MinutesParJour;
    } else {
        const TLigneNiveau& l = lignes[niveau - 2];
        b->DesactiverLaBlackListe = false;
        b->SetDelaiSortieBlackList(EntiteIP, l.SortieIPMin / MinutesParJour);
        b->SetDelaiSortieBlackList(EntiteMachine, l.SortieMachineMin / MinutesParJour);
        b->DelaiDePermanenceDansLaBlackListe = l.PermanenceMin / MinutesParJour;
        b->LimiteNombreEnregistrementBlackList = l.Enregistrements;
        // Only the machine limit comes from the table; the IP limit is derived from it further
        // down, so this has to come first.
        b->SetLimiteBlackListage(EntiteMachine, l.Limite);
        b->SetValeurSortieBlacklistage(EntiteIP, l.Sortie);
        b->SetValeurSortieBlacklistage(EntiteMachine, l.Sortie);
        // The reduced setting affects this event alone: 1 in place of 5 at level 2 or 20 at levels
        // 3 and 4.
        b->DeclarerEvenement(QStringLiteral("Connexion"), false, true, MalusConnexionReduit ? 1 : l.Malus, 0);
        // The name has to match the resource that AutoriserGenreClient records its event under.
        b->DeclarerEvenement(QStringLiteral("IdentificationMachine"), true, false, l.Malus, 0);
        b->DeclarerEvenement(QStringLiteral("Identification"), true, true, 100, 0);
        b->DeclarerEvenement(QStringLiteral("Authentification"), true, true, 100, l.Malus);
        b->DeclarerEvenement(QStringLiteral("EchangeDonnées"), true, true, 500, 0);
    }
    if (b->BLackListageUniquementParIP) {
        // Replaces the IP values set from the table with the machine ones: at level 3 the IP limit
        // becomes 300, the delay 59 seconds instead of 119, and the exit value 200.
        b->SetLimiteBlackListage(EntiteIP, b->GetLimiteBlackListage(EntiteMachine));
        b->SetDelaiSortieBlackList(EntiteIP, b->GetDelaiSortieBlackList(EntiteMachine));
        b->SetValeurSortieBlacklistage(EntiteIP, b->GetValeurSortieBlacklistage(EntiteMachine));
    } else {
        // In machine mode an address gets ten times the machine limit, for example 3000 against
        // 300 at level 3.
        b->SetLimiteBlackListage(EntiteIP, b->GetLimiteBlackListage(EntiteMachine) * 10);
    }
    // Comes last, because it multiplies limits that must already be final: at level 3 by IP alone,
    // 300 becomes 300000. The blacklist stays active, only with limits far higher.
    if (ModePasDeBlacklistage) {
        b->SetLimiteBlackListage(EntiteIP, b->GetLimiteBlackListage(EntiteIP) * 1000);
        b->SetLimiteBlackListage(EntiteMachine, b->GetLimiteBlackListage(EntiteMachine) * 1000);
    }
}

void TParametreSecuriteClientServeur::AppliquerParametresPresence() {
    if (!FLimitationPresence) return;
    // One row per level from 1 to 4: datagrams per second beyond the first, then seconds of
    // refusal. Level 3 gives 100 and 20. The delay of 0 at level 1 ends a refusal as soon as the
    // clock has moved by a millisecond.
    static const uint32_t parNiveau[4][2] = {{1000, 0}, {200, 5}, {100, 20}, {50, 30}};
    const int32_t niveau = NiveauSecurite >= 1 && NiveauSecurite <= 4 ? NiveauSecurite : 3;
    FLimitationPresence->NombreSignalerPresenceParSecondeMaximum = parNiveau[niveau - 1][0];
    FLimitationPresence->DelaiLimitationPourLesDemandesDePresenceEnSecondes = parNiveau[niveau - 1][1];
}

void TParametreSecuriteClientServeur::SetModePasDeBlacklistage(bool AValeur) {
    ModePasDeBlacklistage = AValeur;
    if (FBlackListage) {
        // The list is emptied before the new limits apply, so that entries made under the former
        // mode don't carry over.
        FBlackListage->EffacerBlacklist();
        AppliquerParametresBlackListe();
    }
    Sauver();
}

// Lire calls this too, so reading a saved machine mode also empties an attached blacklist and
// saves the settings.
void TParametreSecuriteClientServeur::SetModeMachine(bool AValeur) {
    ModeMachine = AValeur;
    if (FBlackListage) {
        FBlackListage->EffacerBlacklist();
        AppliquerParametresBlackListe();
    }
    Sauver();
}

void TParametreSecuriteClientServeur::Brancher(TClassBlackListageClientServeur* ABlackListage,
                                               TClassLimitationDemandeDePresence* ALimitation) {
    FBlackListage = ABlackListage;
    FLimitationPresence = ALimitation;
    AppliquerParametresBlackListe();
    AppliquerParametresPresence();
}

void TParametreSecuriteClientServeur::Charger() {
    Lire();
    // Applying the text just read also saves it again and sets the timer, so a load ends in the
    // same state as a change of settings.
    AppliquerTexteParametres(TexteParametres);
}

void TParametreSecuriteClientServeur::ActiverMinuterie() {
    FMinuterie->SetIntervalle(NiveauSecurite == 4 ? kIntervalleNiveau4Ms : kIntervalleNormalMs);
    // Outside levels 2 to 4 the timer is stopped and no snapshot is written. Activating it again
    // starts a full interval, so each new settings text postpones the next snapshot.
    FMinuterie->SetActif(NiveauSecurite >= 2 && NiveauSecurite <= 4);
}

void TParametreSecuriteClientServeur::Tick(IMinuterie&) {
    // A snapshot is written when NomPlanning and ModeServeur agree: a name in server mode, or no
    // name outside it. The two mixed cases write nothing.
    if ((!NomPlanning.isEmpty() && ModeServeur) || (NomPlanning.isEmpty() && !ModeServeur))
        EcrireInstantane();
}

void TParametreSecuriteClientServeur::Sauver() {
    // Without persistence the settings live in memory only, and callers are not told.
    if (!FPersistance) return;
    xmlNodePtr noeud = nullptr;
    FPersistance->NoeudPourEcriture(QString::fromLatin1(kNoeudSecurite), 1, noeud, true);
    if (!noeud) return;
    // One element a line, so that the file stays readable by hand.
    TXMLFormateur::AjouterElement(noeud, QString::fromLatin1(kTousParametres), TexteParametres, -1);
    TXMLFormateur::AjouterElement(noeud, QString::fromLatin1(kModePasDeBlacklistage),
                                  ModePasDeBlacklistage ? QStringLiteral("true") : QStringLiteral("false"),
                                  -1);
    TXMLFormateur::AjouterElement(noeud, QString::fromLatin1(kModeMachine),
                                  ModeMachine ? QStringLiteral("true") : QStringLiteral("false"), -1);
    // Written out once, after the three elements are in the node, so the document saved holds a
    // matching set.
    FPersistance->Enregistrer();
}

void TParametreSecuriteClientServeur::Lire() {
    if (!FPersistance) return;
    xmlNodePtr noeud = nullptr;
    int version = 0;
    bool parDefaut = false;
    if (!FPersistance->ChercherNoeud(QString::fromLatin1(kNoeudSecurite), noeud, version, parDefaut)) return;
    // The current value serves as the default, so an element that is absent changes nothing.
    TexteParametres = LireValeurElement(noeud, QString::fromLatin1(kTousParametres), TexteParametres);
    // Booleans are "true" or "false"; only "true", in any letter case, reads as true.
    ModePasDeBlacklistage =
        LireBooleenElement(noeud, QString::fromLatin1(kModePasDeBlacklistage), ModePasDeBlacklistage);
    // SetModeMachine saves all the settings, so it must come after the text and the other flag
    // have been read; earlier, it would write their old values over the saved ones. When the
    // element is absent, the mode stays as it is and nothing is saved here.
    if (NoeudExiste(noeud, QString::fromLatin1(kModeMachine)))
        SetModeMachine(LireBooleenElement(noeud, QString::fromLatin1(kModeMachine), ModeMachine));
    // A value carried over from an earlier version's document is written to ours.
    if (parDefaut) Sauver();
}

QString TParametreSecuriteClientServeur::CheminLog(TDateTime AJour) const {
    QString dossier = DossierProgramme.isEmpty() ? QCoreApplication::applicationDirPath() : DossierProgramme;
    // Empty parts are skipped, which avoids doubled slashes: a program folder "/a" with "b", an
    // empty second part and "c" gives "/a/b/c", to which the name of the day is added.
    for (const QString& d : {DossierJournaux, SousDossierJournaux, NomPlanning})
        if (!d.isEmpty()) dossier += u'/' + d;
    return dossier + u'/' + FormatDateTime(u"yyyy'-'mm'-'dd", AJour) + QStringLiteral(".log");
}

QString TParametreSecuriteClientServeur::GetCheminLog() {
    // Dates count in days, so this is the log of the day before, whereas EcrireInstantane writes
    // to the current day's.
    return CheminLog(FMinuteries->Maintenant() - 1);
}

QString TParametreSecuriteClientServeur::RapportBlackListe() {
    return FBlackListage ? FBlackListage->ProduireChainePourAffichageBlackListIP() : QString();
}

QString TParametreSecuriteClientServeur::RapportLimitationPresence() {
    return FLimitationPresence
               ? FLimitationPresence->ProduireChainePourAffichageEvenementLimitationDemandeDePresence()
               : QString();
}

QString TParametreSecuriteClientServeur::GetRapport() {
    return QStringLiteral("IPPosteConnecte?") + RapportBlackListe() +
           QStringLiteral("?PosteConnecteIdentifie??") + QStringLiteral("DateHeureSaturation?") +
           RapportLimitationPresence() + u'?';
}

void TParametreSecuriteClientServeur::EcrireInstantane() {
    // The clock is read once, so that the file name, the header and the time of the snapshot agree
    // even around midnight.
    const TDateTime maintenant = FMinuteries->Maintenant();
    const QString chemin = CheminLog(maintenant);
    const QString dossier = TPath::Dossier(TPath::Make({}, chemin, true));
    // The log names the addresses and machines that connect: the program's user's alone.
    platform::SystemeFichiers& systeme = platform::SystemeFichiers::Courant();
    int erreur = 0;
    if (!systeme.CreerDossiers(dossier, platform::cDroitsDossierPrive, erreur))
        throw EFCreateError(QStringLiteral("Impossible de créer le dossier %s"), {dossier});
    // From here on the descriptor is open, and each way out has to close it before throwing.
    const int fd = systeme.OuvrirOuCreer(TPath::VersDisque(chemin), platform::cDroitsFichierPrive, erreur);
    if (fd < 0) throw EFOpenError(QStringLiteral("Impossible d'ouvrir le fichier %s"), {chemin});
    // A negative size means failure. The value is kept because it later tells a file that was
    // empty from one that already held snapshots.
    const int64_t taille = systeme.Taille(fd);
    // Private whether it is new or not.
    if (taille < 0 || !systeme.ChangerPermissions(fd, platform::cDroitsFichierPrive)) {
        systeme.Fermer(fd);
        throw EFOpenError(QStringLiteral("Impossible d'ouvrir le fichier %s"), {chemin});
    }
    QString texte;
    // Only an empty file gets the header, so a day's log has it once, before its first snapshot.
    if (taille == 0) texte += EnTeteJournalConnexions(FormatDateTime(u"dd'/'mm'/'yyyy", maintenant));
    // Each piece ends with a line break, so one left empty by an object not attached shows as a
    // blank line.
    const QString pieces[] = {
        QStringLiteral("<br><hr align=\"left\" width=\"800px\">") +
            FormatDateTime(u"hh':'nn':'ss", maintenant) + QStringLiteral("<br>"),
        FLimitationPresence
            ? FLimitationPresence->ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence()
            : QString(),
        QStringLiteral("<table><tr><td width=440px class=body valign=\"top\">Adresses IP connectées"),
        (FBlackListage ? FBlackListage->ProduireChainePourAffichageHTMLBlackListIP() : QString()) +
            QStringLiteral("</td><td class=body valign=\"top\">"),
        QStringLiteral("Postes connectés identifiés"),
        QStringLiteral("</td></tr></table>"),
    };
    for (const QString& p : pieces) texte += p + QStringLiteral("\r\n");
    // The whole snapshot is encoded into one buffer and appended in one call, so that a failure
    // concerns the snapshot as a unit.
    const QByteArray octets = texte.toUtf8();
    // A snapshot written in part is taken back: the log stays as it was.
    int64_t fin = 0;
    bool ecrit = systeme.AjouterEnFin(fd, octets.constData(), octets.size(), fin);
    // Fermer stands first in the condition so that it runs even after a failed write; the other
    // way round, the descriptor would stay open. A failed close counts as a failed write.
    ecrit = systeme.Fermer(fd) && ecrit;
    // A file that was empty before is removed, so that a failure leaves no log without content;
    // one with earlier snapshots is kept.
    if (!ecrit && taille == 0) systeme.Supprimer(TPath::VersDisque(chemin), erreur);
    if (!ecrit) throw EWriteError(QStringLiteral("Impossible d'écrire le fichier %s"), {chemin});
}

}  // namespace orv
