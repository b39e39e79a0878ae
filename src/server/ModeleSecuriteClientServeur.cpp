/*
 * Holds the logic of two security screens without their widgets: the settings frame and the
 * monitoring panel. The settings model reads a text of ';'-separated entries into a level, flags,
 * filters and an address table, and each edit rewrites the whole text and applies it through
 * Changer. Entries of one kind it does not edit are carried over unchanged. The panel model cuts a
 * report into saturations and connected machines, then sorts them; a refresh rebuilds both lists
 * and keeps the chosen sort.
 */
#include "server/ModeleSecuriteClientServeur.h"

#include <QStringList>
#include <algorithm>

#include "network/tcp/AdresseIP.h"

namespace orv {

namespace {

using P = TypeParametreSecuriteClientServeur;

// One row of the table below, used in both directions: reading looks for the pair to tick a box,
// writing turns a ticked box back into its pair.
struct TFiltre {
    uint32_t Type;
    uint32_t Interdiction;
};
// The (kind, interdiction) pair each check box stands for, in TypeFiltreSecurite's order.
constexpr TFiltre cFiltres[cNombreFiltresSecurite] = {
    {ParametreSecuriteClientServeur_AdresseServeur, ParametreSecuriteClientServeur_AdresseServeurHttp},
    {ParametreSecuriteClientServeur_AdresseServeur, ParametreSecuriteClientServeur_AdresseClient},
    {ParametreSecuriteClientServeur_AdresseServeur, ParametreSecuriteClientServeur_AdresseServiceWeb},
    {ParametreSecuriteClientServeur_AdresseServeurHttp, ParametreSecuriteClientServeur_AdresseClient},
    {ParametreSecuriteClientServeur_AdresseServiceWeb, ParametreSecuriteClientServeur_AdresseClient},
};

// A number of the text; 0 when it is none (the settings refuse such a text when applying it).
uint32_t Nombre(const QString& ATexte) {
    // Text such as "12a" and negative numbers both give 0, so a caller cannot tell them from a
    // real 0.
    bool ok = false;
    const int n = ATexte.toInt(&ok);
    return ok && n >= 0 ? uint32_t(n) : 0;
}

bool AdresseValide(const QString& AAdresse) {
    uint32_t a = 0;
    // Only whether the text parses matters here; the numeric address is dropped and the text
    // itself is what gets stored.
    return TIPAddress::Parse(QStringView(AAdresse), a);
}

}  // namespace

// Gives the title and the three description lines of a level. Values of 1 or less mean disabled, 2
// and 3 have their own text, and anything else is described as the high level. Only the disabled
// level sets the last field; the others leave it at its default.
TDescriptionNiveauSecurite DescriptionNiveauSecurite(int ANiveau) {
    const QString tiret = QStringLiteral("- ");
    if (ANiveau <= 1)
        return {LoadResString(SecuriteCS_RS_Desactive),
                tiret + QStringLiteral("Aucune protection des identifiants et mots de passe"),
                tiret + QStringLiteral("Aucune journalisation de la saturation du serveur"),
                tiret + QStringLiteral("Aucune protection contre les tentatives de saturation du serveur "
                                       "(dénis de service)"),
                true};
    const QString protection =
        QStringLiteral("Protection des identifiants et mots de passe des utilisateurs");
    // The %1 is filled in per level: 30 minutes for the low and medium levels, 10 for the high
    // one. TitreDernieresConnexions uses the same figures and has to change with them.
    const QString journal = QStringLiteral(
        "Journalisation de la saturation du serveur et des dernières connexions toutes les %1 minutes");
    const QString udp = QStringLiteral("Limitation du nombre de tentatives de connexion UDP par seconde");
    switch (ANiveau) {
        case 2:
            return {QStringLiteral("Niveau faible"),
                    tiret + protection + QStringLiteral(" (1 minute de blocage après 5 essais)"),
                    tiret + journal.arg(30), tiret + udp + QStringLiteral(" (200)")};
        case 3:
            return {QStringLiteral("Niveau moyen"),
                    tiret + protection + QStringLiteral(" (1 minute de blocage après 3 essais)"),
                    tiret + journal.arg(30), tiret + udp + QStringLiteral(" (100)")};
        default:
            return {QStringLiteral("Niveau élevé"),
                    tiret + protection + QStringLiteral(" (5 minutes de blocage après 3 essais)"),
                    tiret + journal.arg(10), tiret + udp + QStringLiteral(" (50)")};
    }
}

// --- the working table

std::vector<TypeEnregistrementParametreSecuriteClientServeur>
TXiEnregistrementParametreSecuriteClientServeur::ParType() const {
    // A copy is sorted, so FLignes keeps its order of entry and the positions given by
    // LignesDeListe stay right. The stable sort keeps the order of entry within one address kind.
    std::vector<TypeEnregistrementParametreSecuriteClientServeur> t = FLignes;
    std::stable_sort(t.begin(), t.end(),
                     [](const auto& A, const auto& B) { return A.TypeAdresse < B.TypeAdresse; });
    return t;
}

// Returns positions in FLignes, not ranks in the displayed list. If the kinds are A, B, A, the
// list for A gives 0 and 2, so its second row is the table's third. Rows that carry an
// interdiction belong to no list and are left out. The positions hold only until the table next
// changes.
std::vector<size_t> TXiEnregistrementParametreSecuriteClientServeur::LignesDeListe(uint32_t AType) const {
    std::vector<size_t> r;
    for (size_t i = 0; i < FLignes.size(); ++i)
        if (FLignes[i].TypeAdresse == AType &&
            FLignes[i].Interdiction == ParametreSecuriteClientServeur_Aucune)
            r.push_back(i);
    return r;
}

// --- the settings frame

TModeleParametreSecuriteClientServeur::TModeleParametreSecuriteClientServeur(
    IAdminParametresSecuriteClientServeur* AParametres)
    : FParametres(AParametres) {
    if (FParametres) LireTexte(FParametres->GetTexteParametres());
    // Changer does nothing while this is false, so it is set last, once the existing settings have
    // been read. With a null interface the model starts from its members' initial values.
    FEcouter = true;
}

void TModeleParametreSecuriteClientServeur::LireTexte(const QString& ATexte) {
    // Everything is put back to its starting value before the version is looked at, so a text of
    // another version leaves medium level, no filter and an empty table rather than a mix with the
    // former state.
    FNiveau = 3;
    FParInterdiction = false;
    FGroupeNet = FGroupeServeur = false;
    FFiltres = {};
    FTable.Vider();
    FAdresseEnAttente.clear();
    FAutresEntrees.clear();
    // split gives at least one item even for an empty text, so front() can be read without a test.
    // The empty items left by the closing semicolons match no kind below and are passed over.
    const QStringList items = ATexte.split(u';');
    if (items.front() != QLatin1String("version 1.0")) return;
    for (qsizetype i = 1; i < items.size(); ++i) {
        const QStringList champs = items[i].split(u':');
        const QString& genre = champs.front();
        if (genre == QLatin1String("NiveauSecurite") && champs.size() >= 2) {
            // The level is brought into 1 to 4: "9" gives 4, while an unreadable number counts as
            // 0 and so gives 1. The starting value 3 stays only when the entry is absent or has no
            // value field.
            FNiveau = std::clamp(int(Nombre(champs[1])), 1, 4);
        } else if (genre == QLatin1String("BOOLEAN") && champs.size() >= 3) {
            const bool valeur = champs[2] == QLatin1String("1");
            // Only the visible group is ticked; the hidden server group stays off.
            if (champs[1] == QLatin1String("FiltrageDesApplications")) FGroupeNet = valeur;
            if (champs[1] == QLatin1String("GererParInterdiction")) FParInterdiction = valeur;
        } else if (genre == QLatin1String("COMPTE")) {
            // Kept word for word, to be written back by EcrireTexte. Without this, the first edit
            // made on the frame would erase these entries from the settings.
            FAutresEntrees.append(items[i]);
        } else if (genre == QLatin1String("IP") && champs.size() >= 5) {
            // The fields are first address, last address, kind and interdiction. A filter entry
            // has both addresses empty: "IP:::" followed by its two names still splits into five
            // fields, so the positions are the same for the two forms.
            TypeEnregistrementParametreSecuriteClientServeur e{champs[1], champs[2],
                                                               ParametreSecuriteDepuisNom(champs[3]),
                                                               ParametreSecuriteDepuisNom(champs[4])};
            if (!e.IP1.isEmpty() && !e.IP2.isEmpty()) {
                // The entry is moved into the table, so e must not be read afterwards; the
                // continue makes sure of it.
                FTable.Ajouter(std::move(e));
                continue;
            }
            // An entry without both addresses is a filter. A pair that matches no row of cFiltres
            // ticks nothing, and so is not in the text written next.
            for (int f = 0; f < cNombreFiltresSecurite; ++f)
                if (cFiltres[f].Type == e.TypeAdresse && cFiltres[f].Interdiction == e.Interdiction)
                    FFiltres[size_t(f)] = true;
        }
    }
}

// Produces the text that LireTexte reads. The version comes first because the reader stops there
// if it differs; the order of the other entries does not matter to it.
QString TModeleParametreSecuriteClientServeur::EcrireTexte() const {
    QString t = QStringLiteral("version 1.0;");
    t += QStringLiteral("NiveauSecurite:%1;").arg(FNiveau);
    t += QStringLiteral("BOOLEAN:GererParInterdiction:%1;").arg(FParInterdiction ? 1 : 0);
    t += QStringLiteral("BOOLEAN:FiltrageDesApplications:%1;").arg(FiltrageActif() ? 1 : 0);
    // Rows come out grouped by kind, so the order of the text can differ from the order of entry.
    // A row lacking an address is not written, because the reader would take it for a filter.
    for (const auto& e : FTable.ParType())
        if (!e.IP1.isEmpty() && !e.IP2.isEmpty())
            t += QStringLiteral("IP:") + e.IP1 + u':' + e.IP2 + u':' + NomParametreSecurite(e.TypeAdresse) +
                 u':' + NomParametreSecurite(e.Interdiction) + u';';
    // Only ticked filters are written; an unticked one is known by its absence, which is why the
    // reader clears them all first.
    for (int f = 0; f < cNombreFiltresSecurite; ++f)
        if (FFiltres[size_t(f)])
            t += QStringLiteral("IP:::") + NomParametreSecurite(cFiltres[f].Type) + u':' +
                 NomParametreSecurite(cFiltres[f].Interdiction) + u';';
    for (const QString& e : FAutresEntrees) t += e + u';';
    // The text ends with two semicolons, one closing the last entry and one closing the whole.
    return t + u';';
}

// The common end of the setters and of the row edits. The whole text is applied each time, even
// when a setter receives the value already held. FEcritures counts these writes. Without a
// settings interface the model still changes, but nothing is applied.
void TModeleParametreSecuriteClientServeur::Changer() {
    if (!FEcouter || !FParametres) return;
    ++FEcritures;
    FParametres->AppliquerTexteParametres(EcrireTexte());
}

void TModeleParametreSecuriteClientServeur::SetNiveau(int ANiveau) {
    // Same bounds as when reading: 0 becomes 1 and 7 becomes 4.
    FNiveau = std::clamp(ANiveau, 1, 4);
    Changer();
}

void TModeleParametreSecuriteClientServeur::SetParInterdiction(bool AValeur) {
    FParInterdiction = AValeur;
    Changer();
}

void TModeleParametreSecuriteClientServeur::SetGroupeNet(bool AValeur) {
    FGroupeNet = AValeur;
    Changer();
}

void TModeleParametreSecuriteClientServeur::SetFiltre(TypeFiltreSecurite AFiltre, bool AValeur) {
    // The enumerator's value is used directly as the index and is not checked, so it must be below
    // cNombreFiltresSecurite.
    FFiltres[size_t(AFiltre)] = AValeur;
    Changer();
}

// Gives the address kind under which a list's rows are stored. Display, colour, adding and
// removing all go through it, so they agree on which rows belong to a list.
uint32_t TModeleParametreSecuriteClientServeur::TypeListe(TypeListeSecurite AListe) const {
    switch (AListe) {
        case TypeListeSecurite::Controlees:
            // This list shows one of two sets of rows according to the interdiction mode. Changing
            // the mode converts nothing: the rows of the other kind stay in the table and in the
            // text, and appear again when the mode is changed back.
            return FParInterdiction ? ParametreSecuriteClientServeur_AdresseInderdite
                                    : ParametreSecuriteClientServeur_AdresseControlee;
        case TypeListeSecurite::Privilegiees:
            return ParametreSecuriteClientServeur_AdressePrivilegiee;
        case TypeListeSecurite::Net:
            return ParametreSecuriteClientServeur_AdresseServeurHttp;
        case TypeListeSecurite::ServiceWeb:
            return ParametreSecuriteClientServeur_AdresseServiceWeb;
        case TypeListeSecurite::Serveur:
            break;
    }
    // Reached for the server list and for any value outside the enumeration.
    return ParametreSecuriteClientServeur_AdresseServeur;
}

std::vector<std::pair<QString, QString>> TModeleParametreSecuriteClientServeur::LignesListe(
    TypeListeSecurite AListe) const {
    // The pairs are in the order of LignesDeListe, so the position of a pair here is the rank that
    // SupprimerLigne expects.
    std::vector<std::pair<QString, QString>> r;
    for (size_t i : FTable.LignesDeListe(TypeListe(AListe)))
        r.emplace_back(FTable.Lignes()[i].IP1, FTable.Lignes()[i].IP2);
    return r;
}

// Colours have blue in the high byte and red in the low one. The controlled, privileged and
// forbidden lists have a fixed colour; the application lists are green while filtering is active
// and grey otherwise.
uint32_t TModeleParametreSecuriteClientServeur::CouleurListe(TypeListeSecurite AListe) const {
    switch (TypeListe(AListe)) {
        case ParametreSecuriteClientServeur_AdresseControlee:
            return 0x008000;  // green
        case ParametreSecuriteClientServeur_AdressePrivilegiee:
            return 0xFF0000;  // blue
        case ParametreSecuriteClientServeur_AdresseInderdite:
            return 0x0000FF;  // red
        default:
            return FiltrageActif() ? 0x008000 : 0x808080;
    }
}

// First half of a two-step entry: the address waits in FAdresseEnAttente until
// SaisirDerniereAdresse completes the range. Nothing is applied yet. An empty answer means
// accepted, otherwise it is the message to show.
QString TModeleParametreSecuriteClientServeur::SaisirPremiereAdresse(const QString& AAdresse) {
    if (!AdresseValide(AAdresse)) {
        // An earlier valid address is dropped too, so that the second cell cannot be paired with a
        // first one the user has since replaced by a wrong one.
        FAdresseEnAttente.clear();
        return LoadResString(SecuriteCS_RS_AdresseInvalide);
    }
    FAdresseEnAttente = AAdresse;
    return {};
}

QString TModeleParametreSecuriteClientServeur::SaisirDerniereAdresse(TypeListeSecurite AListe,
                                                                     const QString& AAdresse) {
    // The second cell without a valid first one is refused as well.
    if (!AdresseValide(AAdresse) || FAdresseEnAttente.isEmpty()) {
        // A refusal of the last address also forgets the first, so the entry starts again from the
        // first cell.
        FAdresseEnAttente.clear();
        return LoadResString(SecuriteCS_RS_AdresseInvalide);
    }
    // Rows typed by the user have no interdiction, which is the condition LignesDeListe sets for
    // showing them.
    FTable.Ajouter({FAdresseEnAttente, AAdresse, TypeListe(AListe), ParametreSecuriteClientServeur_Aucune});
    FAdresseEnAttente.clear();
    Changer();
    return {};
}

void TModeleParametreSecuriteClientServeur::SupprimerLigne(TypeListeSecurite AListe, int ARang) {
    // ARang counts the rows of the displayed list; it has to be translated into a position in the
    // table, since other kinds are mixed in there. A rank out of range, such as -1 for no
    // selection, removes nothing and applies nothing.
    const std::vector<size_t> lignes = FTable.LignesDeListe(TypeListe(AListe));
    if (ARang < 0 || size_t(ARang) >= lignes.size()) return;
    FTable.Supprimer(lignes[size_t(ARang)]);
    Changer();
}

// --- the monitoring panel

QString RappelNiveauSecurite(int ANiveau) {
    // Level 3 has no case of its own: it shares the default with any value outside 1, 2 and 4,
    // matching the level LireTexte starts from.
    switch (ANiveau) {
        case 1:
            return QStringLiteral("Rappel du niveau de sécurité : Désactivé");
        case 2:
            return QStringLiteral("Rappel du niveau de sécurité : Faible (seuil de 200 connexions/seconde)");
        case 4:
            return QStringLiteral("Rappel du niveau de sécurité : Elevé (seuil de 50 connexions/seconde)");
        default:
            return QStringLiteral("Rappel du niveau de sécurité : Moyen (seuil de 100 connexions/seconde)");
    }
}

QString TitreDernieresConnexions(int ANiveau) {
    // Level 1 gives 60 minutes, level 4 gives 10, and any other level 30.
    const int minutes = ANiveau == 1 ? 60 : ANiveau == 4 ? 10 : 30;
    return QStringLiteral("Dernières connexions (%1 dernières minutes)").arg(minutes);
}

TModelePanneauControleSecuriteClientServeur::TModelePanneauControleSecuriteClientServeur(
    IAdminParametresSecuriteClientServeur* AParametres)
    : FParametres(AParametres) {
    // The level is read once, at construction. Rafraichir renews only the report, so a level
    // changed later does not show in this object.
    if (FParametres) FNiveau = FParametres->GetNiveauSecurite();
    Rafraichir();
}

void TModelePanneauControleSecuriteClientServeur::Rafraichir() {
    // Without an interface the report is empty, which leaves both lists empty.
    LireRapport(FParametres ? FParametres->GetRapport() : QString());
}

// The report alternates names and values between question marks: "A?x;y?B?z" gives A with x and y,
// then B with z. Names other than the two below are ignored. Both lists are rebuilt from nothing
// at each call.
void TModelePanneauControleSecuriteClientServeur::LireRapport(const QString& ARapport) {
    FConnectes.clear();
    FSaturations.clear();
    const QStringList paires = ARapport.split(u'?');
    // Going on only while a value follows leaves out a last name that has none.
    for (qsizetype i = 0; i + 1 < paires.size(); i += 2) {
        const QStringList items = paires[i + 1].split(u';');
        if (paires[i] == QLatin1String("DateHeureSaturation")) {
            for (const QString& item : items) {
                // "dd/mm/yyyy hh:nn:ss"
                const QStringList dh = item.trimmed().split(u' ');
                TDateTime date = 0, heure = 0;
                // Skips pieces without both a date and a time, among them the empty one that a
                // closing semicolon produces.
                if (dh.size() < 2 || !TryStrToDate(dh[0], date)) continue;
                const QStringList h = dh[1].split(u':');
                // A part that is not a number counts as 0, so only a wrong number of parts or a
                // value out of range drops the entry.
                if (h.size() != 3 || !TryEncodeTime(h[0].toInt(), h[1].toInt(), h[2].toInt(), 0, heure))
                    continue;
                FSaturations.push_back({ComposerDateHeure(date, heure)});
            }
        } else if (paires[i] == QLatin1String("IPPosteConnecte")) {
            // Each machine takes six items, of which the first five are used: state, address,
            // machine identifier, time and number of suspensions. An incomplete group at the end
            // is left out: 13 items give two machines and the thirteenth is ignored.
            for (qsizetype k = 0; k + 5 < items.size(); k += 6) {
                TypePointeurAffichageIPPosteConnecte e;
                // The state arrives as display text and is compared with this program's own
                // resource string, so it is recognised only if the report was written with the
                // same wording.
                e.EnBlackListe = items[k] == LoadResString(BlackListage_RS_EnBlackListe);
                uint8_t o[4] = {};
                TIPAddress::Parse(items[k + 1], o[0], o[1], o[2], o[3]);
                e.IP_1 = o[0], e.IP_2 = o[1], e.IP_3 = o[2], e.IP_4 = o[3];
                e.IdentifiantMachine = items[k + 2];
                const QStringList h = items[k + 3].split(u':');
                // A time that does not have three parts leaves Heure at its initial value and the
                // machine is still listed, whereas a saturation without a proper time is dropped.
                if (h.size() == 3) TryEncodeTime(h[0].toInt(), h[1].toInt(), h[2].toInt(), 0, e.Heure);
                e.NombreSuspension = Nombre(items[k + 4]);
                FConnectes.push_back(std::move(e));
            }
        }
    }
    std::sort(FSaturations.begin(), FSaturations.end(),
              [](const auto& A, const auto& B) { return A.DateHeureSaturation < B.DateHeureSaturation; });
    // Sorting with the current FTri makes a refresh keep the column the user chose.
    Trier();
}

// Any column name other than the three tested sorts by time.
void TModelePanneauControleSecuriteClientServeur::TrierParColonne(const QString& AColonne) {
    if (AColonne == QLatin1String("ColPosteconnecteIP"))
        FTri = TypeTriPosteConnecte::Adresse;
    else if (AColonne == QLatin1String("ColPosteconnecteEtat"))
        FTri = TypeTriPosteConnecte::Etat;
    else if (AColonne == QLatin1String("ColPosteconnecteNbSusp"))
        FTri = TypeTriPosteConnecte::Suspensions;
    else
        FTri = TypeTriPosteConnecte::Heure;
    Trier();
}

void TModelePanneauControleSecuriteClientServeur::Trier() {
    // The address is compared byte by byte as numbers, so a last byte of 9 comes before 10, which
    // a comparison of texts would reverse. The machine identifier separates machines that share
    // one address.
    const auto adresse = [](const TypePointeurAffichageIPPosteConnecte& E) {
        return std::make_tuple(E.IP_1, E.IP_2, E.IP_3, E.IP_4, E.IdentifiantMachine);
    };
    // Each criterion decides only when the two values differ and otherwise falls back on the
    // address, which keeps the comparison a strict ordering, as the sort requires. Entries equal
    // on every point keep their former order.
    std::stable_sort(FConnectes.begin(), FConnectes.end(), [&](const auto& A, const auto& B) {
        switch (FTri) {
            case TypeTriPosteConnecte::Adresse:
                return adresse(A) < adresse(B);
            case TypeTriPosteConnecte::Etat:
                // suspended first
                if (A.EnBlackListe != B.EnBlackListe) return A.EnBlackListe;
                return adresse(A) < adresse(B);
            case TypeTriPosteConnecte::Suspensions:
                // largest first
                if (A.NombreSuspension != B.NombreSuspension) return A.NombreSuspension > B.NombreSuspension;
                return adresse(A) < adresse(B);
            case TypeTriPosteConnecte::Heure:
                // Leaves the switch for the time comparison below, which also serves any value the
                // switch does not name.
                break;
        }
        if (A.Heure != B.Heure) return A.Heure < B.Heure;
        return adresse(A) < adresse(B);
    });
}

QString TModelePanneauControleSecuriteClientServeur::TexteAdresse(
    const TypePointeurAffichageIPPosteConnecte& E) {
    QString t = QStringLiteral("%1.%2.%3.%4").arg(E.IP_1).arg(E.IP_2).arg(E.IP_3).arg(E.IP_4);
    // The identifier follows the address after a dash, and only when there is one, so no dangling
    // separator is shown.
    if (!E.IdentifiantMachine.isEmpty()) t += QStringLiteral(" - ") + E.IdentifiantMachine;
    return t;
}

}  // namespace orv
