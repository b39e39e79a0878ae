/*
 * Reads a directory as a table: each entry a search finds is a row, each attribute in FChampSource
 * a column. InitialiserSource must run first: it binds, makes sure the attribute kinds are known
 * and starts the search. ProchainTupleImport then loads one entry at a time into FEntree, which
 * ImporterTuple and GetEntreeCourante turn into text with TexteValeurLDAP. The views keep the
 * settings in property groups and build sources from them, sharing the attribute kinds between
 * sources. Remembered passwords take another path, to a file keyed by the normalised address and
 * the login.
 */
#include "admin/users/ImportLDAP.h"

#include <set>

#include "foundation/runtime/ContexteProcessus.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Empreintes.h"
#include "foundation/settings/Proprietes.h"
#include "platform/Fichiers.h"

namespace orv {

using platform::TypeValeurAnnuaire;

QString URLNormalisee(const QString& AUrl) {
    if (AUrl.isEmpty()) return {};
    static const QString prefixe = QStringLiteral("LDAP://");
    QString reste = AUrl.startsWith(prefixe, Qt::CaseInsensitive) ? AUrl.mid(prefixe.size()) : AUrl;
    if (!reste.endsWith(u'/')) reste += u'/';
    return prefixe + reste;
}

// The outer parentheses are added here, so the filter is expected without its own pair: "cn=a*"
// becomes "(&(objectclass=*)(cn=a*))".
QString FiltreRequete(const QString& AFiltreSaisi) {
    static const QString tous = QStringLiteral("(objectclass=*)");
    if (AFiltreSaisi.isEmpty()) return tous;
    return QStringLiteral("(&") + tous + u'(' + AFiltreSaisi + QStringLiteral("))");
}

namespace {

// The low 32 bits of a decimal integer of any length, read unsigned.
QString Bas32Bits(const QByteArray& AValeur) {
    QByteArray t = AValeur.trimmed();
    bool negatif = false;
    if (t.startsWith('-')) {
        negatif = true;
        t.remove(0, 1);
    } else if (t.startsWith('+')) {
        t.remove(0, 1);
    }
    uint64_t r = 0;
    // Masking at each digit keeps the result exact modulo 2^32, and r * 10 + 9 can't overflow 64
    // bits however long the number is: "4294967297" gives 1. A character that is not a digit makes
    // the whole text empty.
    for (char c : t) {
        if (c < '0' || c > '9') return {};
        r = (r * 10 + uint64_t(c - '0')) & 0xFFFFFFFFull;
    }
    // A negative number wraps as in two's complement: "-1" gives 4294967295. The second mask
    // brings "-0" back to 0 instead of 2^32.
    if (negatif) r = (0x100000000ull - r) & 0xFFFFFFFFull;
    return QString::number(r);
}

// "YYYYMMDDHHMMSS…Z" (generalized) or "YYMMDDHHMM…Z" (UTC) to its date's text.
QString TexteDate(const QByteArray& AValeur) {
    int annee = 0, mois = 0, jour = 0;
    bool ok = false;
    // Lengths 11 and 13 are those of "YYMMDDHHMMZ" and "YYMMDDHHMMSSZ". Read with a four-digit
    // year, "991231235959Z" would start with year 9912, so these go straight to the two-digit
    // branch.
    if (AValeur.size() >= 8 && AValeur.size() != 11 && AValeur.size() != 13) {
        annee = AValeur.left(4).toInt(&ok);
        if (ok) mois = AValeur.mid(4, 2).toInt(&ok);
        if (ok) jour = AValeur.mid(6, 2).toInt(&ok);
    }
    if (!ok && AValeur.size() >= 6) {
        annee = AValeur.left(2).toInt(&ok);
        // Two-digit years below 50 fall in the 2000s, the others in the 1900s: 49 is 2049 and 50
        // is 1950.
        annee += annee < 50 ? 2000 : 1900;
        if (ok) mois = AValeur.mid(2, 2).toInt(&ok);
        if (ok) jour = AValeur.mid(4, 2).toInt(&ok);
    }
    TDateTime d = 0;
    // Digits that form no real date, such as month 13, give an empty text. The time and the zone
    // are dropped without any conversion, so the day shown is the one written in the value.
    if (!ok || !TryEncodeDate(annee, mois, jour, d)) return {};
    return DateToStr(d);
}

}  // namespace

QString TexteValeurLDAP(TypeValeurAnnuaire AType, const QByteArray& AValeur) {
    switch (AType) {
        case TypeValeurAnnuaire::Chaine:
            return QString::fromUtf8(AValeur);
        case TypeValeurAnnuaire::Booleen:
            // Case and surrounding blanks don't matter; a text other than "TRUE", even an empty
            // one, reads as false.
            return LoadResString(AValeur.trimmed().toUpper() == "TRUE" ? ImportLDAP_RS_Vrai
                                                                       : ImportLDAP_RS_Faux);
        case TypeValeurAnnuaire::Entier:
            return Bas32Bits(AValeur);
        case TypeValeurAnnuaire::Octets:
            return LoadResString(ImportLDAP_RS_ChaineOctets);
        case TypeValeurAnnuaire::TempsGeneral:
            return TexteDate(AValeur);
        case TypeValeurAnnuaire::Autre:
            break;
    }
    return {};
}

// --- TSourceImportLDAP ---

TSourceImportLDAP::TSourceImportLDAP(const QString& ALogin, const QString& APassword, const QString& AUrl,
                                     const QString& ARacine, const QString& AFiltre, bool AAnonyme,
                                     platform::OptionsAnnuaire AOptions)
    : FURL(URLNormalisee(AUrl)),
      FRacine(ARacine),
      FLogin(ALogin),
      FPassword(APassword),
      FConnexionAnonyme(AAnonyme),
      FObjetRequete(FURL + ARacine),
      FFiltreRequete(FiltreRequete(AFiltre)),
      FDirectory(std::move(AOptions)) {
    FOptionsPropres.FTypeFormat = ieFormatString;
    // The pointer aims at a member of this same object, so it is valid just as long as the source
    // lives.
    FOptionsFormat = &FOptionsPropres;
}

TSourceImportLDAP::~TSourceImportLDAP() = default;

// Searches need this bind first. ListerObjectClasses and InitialiserSource bind anew at each call,
// while InitialiserListeChamps reuses a connection already open.
void TSourceImportLDAP::Lier() {
    QString erreur;
    // The address is shown as "LDAP://host/"; the platform takes the scheme in any case.
    if (!FDirectory.Connecter(FURL, FLogin, FPassword, FConnexionAnonyme, erreur))
        throw EErreurRechercheLDAP(ImportLDAP_RS_ConnexionImpossible);
}

// Reads the classes from the entries themselves rather than from the schema, so only classes in
// use under FRacine come out. The limit of 0 lets the search cover every entry.
void TSourceImportLDAP::ListerObjectClasses(QStringList& AClasses) {
    Lier();
    QString erreur;
    if (!FDirectory.Rechercher(FRacine, QStringLiteral("(objectclass=*)"), {QStringLiteral("objectclass")}, 0,
                               erreur))
        throw EErreurRechercheLDAP(ImportLDAP_RS_RechercheInterrompue);
    std::set<QString> vues;  // lower-cased: one class however its entries spell it
    platform::EntreeAnnuaire e;
    int r;
    while ((r = FDirectory.Suivante(e, erreur)) == 1) {
        if (const QList<QByteArray>* v = e.Valeurs(QStringLiteral("objectclass")))
            for (const QByteArray& c : *v) {
                const QString classe = QString::fromUtf8(c);
                // The first spelling met is the one listed: "Person" then "person" adds only
                // "Person".
                if (vues.insert(classe.toLower()).second) AClasses << classe;
            }
    }
    // Suivante gives 1 for an entry, 0 at the end and a negative number on a failure or a stop.
    // Names gathered before a failure are already in AClasses, not yet sorted.
    if (r < 0) throw EErreurRechercheLDAP(ImportLDAP_RS_RechercheInterrompue);
    AClasses.sort(Qt::CaseInsensitive);
}

// Replaces the columns with the attributes the given classes offer, and learns the attribute kinds
// on the way, so a later InitialiserSource on this object does not read the schema again.
void TSourceImportLDAP::InitialiserListeChamps(const QStringList& AClasses) {
    FChampSource.clear();
    FTousChampsSource.clear();
    if (!FDirectory.Connecte()) Lier();
    std::vector<platform::ClasseAnnuaire> schema;
    QString erreur;
    if (!FDirectory.LireSchema(schema, erreur)) throw EErreurRechercheLDAP(erreur);
    FSchemaLu = true;
    // Kinds are published with the address they came from, because another server may define its
    // attributes differently.
    if (FTypesPartages) *FTypesPartages = {FURL, FDirectory.Types()};
    for (const QString& nom : AClasses) {
        for (const platform::ClasseAnnuaire& c : schema) {
            if (c.Nom.compare(nom, Qt::CaseInsensitive) != 0) continue;
            for (const QStringList* liste : {&c.Obligatoires, &c.Facultatifs})
                for (const QString& a : *liste) {
                    // An attribute offered by several classes stays with the first one in the
                    // order of AClasses. Both lists are filled together, so they run parallel
                    // until SetColonnes narrows FChampSource.
                    if (FChampSource.contains(a, Qt::CaseInsensitive)) continue;
                    FTousChampsSource.push_back({c.Nom, a});
                    FChampSource << a;
                }
        }
    }
}

void TSourceImportLDAP::InitialiserSource() {
    Lier();
    QString erreur;
    // Shared kinds are taken only if they were read from this same address. The empty test matters
    // because an empty address marks a cache not filled yet.
    if (!FSchemaLu && FTypesPartages && !FTypesPartages->URL.isEmpty() && FTypesPartages->URL == FURL) {
        FDirectory.DefinirTypes(FTypesPartages->Types);
        FSchemaLu = true;
    }
    if (!FSchemaLu) {
        // The kinds of the values come from the schema; without it every value reads empty.
        std::vector<platform::ClasseAnnuaire> schema;
        // A failed read doesn't stop the import, and as FSchemaLu stays false the next start tries
        // again.
        FSchemaLu = FDirectory.LireSchema(schema, erreur);
        if (FSchemaLu && FTypesPartages) *FTypesPartages = {FURL, FDirectory.Types()};
    }
    if (!FDirectory.Rechercher(FRacine, FFiltreRequete, FChampSource, FNombreLignes > 0 ? FNombreLignes : 0,
                               erreur))
        throw EErreurRechercheLDAP(ImportLDAP_RS_RechercheInterrompue);
    FDonneesEnCours = false;
    FNoLigne = -1;
    if (IProgression* p = Progression()) {
        p->SetValeurMax(uint32_t(FNombreLignes > 0 ? FNombreLignes : 0));
        p->SetValeur(0);
    }
}

// At the end of the search FDonneesEnCours falls to false, so GetEntreeCourante gives null, while
// FNoLigne stays on the last entry read.
bool TSourceImportLDAP::ProchainTupleImport() {
    QString erreur;
    const int r = FDirectory.Suivante(FEntree, erreur);
    if (r < 0) throw EErreurRechercheLDAP(ImportLDAP_RS_RechercheInterrompue);
    FDonneesEnCours = r == 1;
    if (FDonneesEnCours) ++FNoLigne;
    return FDonneesEnCours;
}

// Hands the current entry to the mapping column by column. An attribute the entry lacks is still
// notified, with an empty text, and of several values only the first is used.
void TSourceImportLDAP::ImporterTuple(TCorrespondanceImport& ACorresp) {
    for (int i = 0; i < ACorresp.NbChampsSources(); ++i) {
        const QString colonne = ACorresp.GetChampSource(i);
        const QList<QByteArray>* v = FEntree.Valeurs(colonne);
        const QString texte =
            v && !v->isEmpty() ? TexteValeurLDAP(FDirectory.TypeAttribut(colonne), v->front()) : QString();
        ACorresp.NotifierDonneeImport(colonne, FOptionsPropres, texte);
    }
    if (IProgression* p = Progression()) p->SetValeur(uint32_t(FNoLigne));
}

// An existing mapping is emptied and reused rather than replaced. Each column then enters it
// without a target field, in the order of FChampSource.
void TSourceImportLDAP::InitialiserCorrespondance(std::unique_ptr<TCorrespondanceImport>& ACorrespondance) {
    if (ACorrespondance)
        ACorrespondance->Vider();
    else
        ACorrespondance = std::make_unique<TCorrespondanceImport>(true);
    for (const QString& c : FChampSource) ACorrespondance->Associer(c, nullptr);
}

std::unique_ptr<QStringList> TSourceImportLDAP::GetEntreeCourante() {
    if (!FDonneesEnCours) return nullptr;
    QStringList textes;
    for (const QString& c : FChampSource) {
        const QList<QByteArray>* v = FEntree.Valeurs(c);
        // A missing value still takes its place, so positions match the columns: a name "Dupont"
        // without a mail gives "Dupont|".
        textes << (v && !v->isEmpty() ? TexteValeurLDAP(FDirectory.TypeAttribut(c), v->front()) : QString());
    }
    auto r = std::make_unique<QStringList>();
    // One line of the chosen columns, as the report of a refused line shows it.
    *r << textes.join(u'|');
    return r;
}

// --- TViewSourceImportLDAP ---

namespace {

const QString cRequetes = QStringLiteral("REQUETES");

QString CleObjet(const QString& ATable, int AIndex) {
    return QStringLiteral("OBJET_%1_%2").arg(ATable).arg(AIndex);
}

// Returns the named group, adding an empty one if there is none, so even a read through
// LireOptionsTable can create it. ARacine owns the group; it is fetched again because its
// ownership was just handed over.
TProprietes& Groupe(TProprietes& ARacine, const QString& ANom) {
    TProprietes* g = ARacine.Get(ANom, static_cast<TProprietes*>(nullptr));
    if (!g) {
        ARacine.Affecter(ANom, std::make_unique<TProprietes>());
        g = ARacine.Get(ANom, static_cast<TProprietes*>(nullptr));
    }
    return *g;
}

}  // namespace

void TViewSourceImportLDAP::LireOptions(TProprietes& AGeneral) {
    FURLServeur = AGeneral.Get(u"URL", QString());
    FRacine = AGeneral.Get(u"RACINE", QString());
    FLogin = AGeneral.Get(u"LOGIN", QString());
    FAnonyme = AGeneral.Get(u"ANONYME", true);
    FMemoPwd = AGeneral.Get(u"MEMORISERMDP", false);
    // The address and login must be read before this line, since together they find the password.
    // The address is normalised just as in EcrireOptions, otherwise the stored key would not
    // match.
    FPwd =
        FMemoPwd ? TMotsDePasseLDAP(FFichierMotsDePasse).Lire(URLNormalisee(FURLServeur), FLogin) : QString();
}

void TViewSourceImportLDAP::EcrireOptions(TProprietes& AGeneral) {
    AGeneral.Affecter(u"URL", FURLServeur);
    AGeneral.Affecter(u"RACINE", FRacine);
    AGeneral.Affecter(u"LOGIN", FLogin);
    AGeneral.Affecter(u"ANONYME", FAnonyme);
    AGeneral.Affecter(u"MEMORISERMDP", FMemoPwd);
    // A password an older file kept goes with the next save.
    AGeneral.Supprimer(u"PWD", false);
    // An empty password makes Ecrire forget the entry, so saving with the anonymous mode on, or
    // with remembering off, erases what was kept for this address and login.
    TMotsDePasseLDAP(FFichierMotsDePasse)
        .Ecrire(URLNormalisee(FURLServeur), FLogin, FMemoPwd && !FAnonyme ? FPwd : QString());
}

void TViewSourceImportLDAP::LireOptionsTable(TProprietes& ARacine, const QString& ANomTable) {
    TProprietes& requetes = Groupe(ARacine, cRequetes);
    FObjet.clear();
    for (int i = 0;; ++i) {
        TProprietes::TypeValeurProp v;
        // Classes are numbered from 0 without gaps, and the first missing number ends the list.
        // ChercherValeur tests for presence, so an empty name doesn't end it.
        if (!requetes.ChercherValeur(CleObjet(ANomTable, i), v)) break;
        FObjet << requetes.Get(CleObjet(ANomTable, i), QString());
    }
    FFiltre = requetes.Get(QStringLiteral("FILTRE_") + ANomTable, QString());
}

void TViewSourceImportLDAP::EcrireOptionsTable(TProprietes& ARacine, const QString& ANomTable) {
    TProprietes& requetes = Groupe(ARacine, cRequetes);
    // Old keys go first: if "Users" had three classes saved and now has one, "OBJET_Users_1" and
    // "OBJET_Users_2" would otherwise be read back as chosen.
    for (int i = 0;; ++i) {
        TProprietes::TypeValeurProp v;
        if (!requetes.ChercherValeur(CleObjet(ANomTable, i), v)) break;
        requetes.Supprimer(CleObjet(ANomTable, i), false);
    }
    for (int i = 0; i < FObjet.size(); ++i) requetes.Affecter(CleObjet(ANomTable, i), FObjet[i]);
    requetes.Affecter(QStringLiteral("FILTRE_") + ANomTable, FFiltre);
}

QStringList TViewSourceImportLDAP::ColonnesSauvegardees(TProprietes& ARacine, const QString& ANomTable,
                                                        const std::vector<TypeChampSelection>& AOfferts) {
    QStringList r;
    if (TProprietes* table = ARacine.Get(ANomTable, static_cast<TProprietes*>(nullptr))) {
        for (const TypeChampSelection& c : AOfferts) {
            TProprietes::TypeValeurProp v;
            // The presence of the key is enough; its value isn't looked at. The result follows the
            // order of the offers, not that of the saved mapping.
            if (table->ChercherValeur(c.Champs, v) && !r.contains(c.Champs)) r << c.Champs;
        }
    }
    if (r.isEmpty() && !AOfferts.empty()) r << AOfferts.front().Champs;
    return r;
}

// --- TViewImportSimulationLDAP ---

TViewImportSimulationLDAP::TViewImportSimulationLDAP() : TViewImportSimulation(tsiLDAP) {
    // Vue() casts FViewSource statically to this type, so an object of another type must not be
    // put in its place.
    FViewSource = std::make_unique<TViewSourceImportLDAP>();
}

void TViewImportSimulationLDAP::LireOptions(TProprietes& AProprietes) {
    TViewImportSimulation::LireOptions(AProprietes);
    // With another kind of source selected, the directory settings are neither read here nor
    // written by EcrireOptions.
    if (FTypeSource == tsiLDAP) Vue().LireOptions(AProprietes);
}

void TViewImportSimulationLDAP::EcrireOptions(TProprietes& AProprietes) {
    if (FTypeSource == tsiLDAP) Vue().EcrireOptions(AProprietes);
    TViewImportSimulation::EcrireOptions(AProprietes);
}

void TViewImportSimulationLDAP::LireOptionsTable(TProprietes& AProprietes, const QString& ANomTable) {
    TViewImportSimulation::LireOptionsTable(AProprietes, ANomTable);
    if (FTypeSource == tsiLDAP) Vue().LireOptionsTable(AProprietes, ANomTable);
}

void TViewImportSimulationLDAP::EcrireOptionsTable(TProprietes& AProprietes, const QString& ANomTable) {
    if (FTypeSource == tsiLDAP) Vue().EcrireOptionsTable(AProprietes, ANomTable);
    TViewImportSimulation::EcrireOptionsTable(AProprietes, ANomTable);
}

std::unique_ptr<TSourceImportLDAP> TViewImportSimulationLDAP::CreerSourceLDAP() const {
    const TViewSourceImportLDAP& v = Vue();
    auto s = std::make_unique<TSourceImportLDAP>(v.FLogin, v.FPwd, v.FURLServeur, v.FRacine, v.FFiltre,
                                                 v.FAnonyme, FOptions);
    s->SetColonnes(FColonnes);
    // Every source made here gets the same cache, so a second one for the same address skips the
    // schema read.
    s->PartagerTypes(FTypesConnus);
    return s;
}

// Without an address there is nothing to search, and the caller gets null. The row limit applies
// to a dry run with a positive count; otherwise 0 lifts it.
std::unique_ptr<TSourceImport> TViewImportSimulationLDAP::InitSourceImport(bool AEnSimulation) {
    if (Vue().FURLServeur.isEmpty()) return nullptr;
    auto s = CreerSourceLDAP();
    const int n = Vue().FNombreLignesASimuler;
    s->SetNombreLignes(AEnSimulation && n > 0 ? n : 0);
    return s;
}

// --- TMotsDePasseLDAP ---

namespace {

constexpr int cTailleTamponMotDePasse = 4 + 2 * 256;  // scrambled bytes of a password of up to 256 characters

// One line per entry: the address and the login in base 64, then the scrambled password
// in hexadecimal, separated by blanks.
QByteArray Cle(const QString& AUrl, const QString& ALogin) {
    // Base 64 contains neither blanks nor line breaks, so no login or address can break the line
    // format.
    return AUrl.toUtf8().toBase64() + ' ' + ALogin.toUtf8().toBase64();
}

}  // namespace

TMotsDePasseLDAP::TMotsDePasseLDAP(QString AFichier) : FFichier(std::move(AFichier)) {
    if (FFichier.isEmpty()) {
        IContexteProcessus* c = ContexteProcessus();
        // Without a process context the path stays empty: Lire then finds nothing and Ecrire
        // returns false. The file name is appended as is, with no separator added.
        if (c) FFichier = c->RepertoireDonnees() + QStringLiteral("MotsDePasseLDAP");
    }
}

QString TMotsDePasseLDAP::Lire(const QString& AUrl, const QString& ALogin) const {
    if (FFichier.isEmpty()) return {};
    QByteArray octets;
    int erreur = 0;
    if (!platform::SystemeFichiers::Courant().LireTout(FFichier, octets, erreur)) return {};
    // The final blank closes the login. Without it "abc", encoded "YWJj", would also match the
    // line of "abcd", encoded "YWJjZA==".
    const QByteArray cle = Cle(AUrl, ALogin) + ' ';
    for (const QByteArray& ligne : octets.split('\n')) {
        if (!ligne.startsWith(cle)) continue;
        const QByteArray tampon = QByteArray::fromHex(ligne.mid(cle.size()));
        // A full entry is 516 bytes, or 1032 hexadecimal digits. A line of another length, cut
        // short for instance, counts as no password.
        if (tampon.size() != cTailleTamponMotDePasse) return {};
        return DecrypterTamponEnChaine(tampon.constData(), size_t(tampon.size()));
    }
    return {};
}

// Rewrites the whole file: the other entries are copied, those with this key are dropped, and the
// new one is added at the end.
bool TMotsDePasseLDAP::Ecrire(const QString& AUrl, const QString& ALogin, const QString& AMotDePasse) {
    if (FFichier.isEmpty()) return false;
    QByteArray octets;
    int erreur = 0;
    platform::SystemeFichiers& fs = platform::SystemeFichiers::Courant();
    if (!fs.LireTout(FFichier, octets, erreur)) octets.clear();
    const QByteArray cle = Cle(AUrl, ALogin) + ' ';
    QByteArray r;
    bool change = false;
    for (const QByteArray& ligne : octets.split('\n')) {
        // Splitting after the last line break leaves an empty piece, which would add a blank line
        // at each save.
        if (ligne.isEmpty()) continue;
        if (ligne.startsWith(cle)) {
            change = true;
            continue;
        }
        r += ligne + '\n';
    }
    if (!AMotDePasse.isEmpty()) {
        // The buffer has the fixed size that Lire demands, whatever the length of the password.
        QByteArray tampon(cTailleTamponMotDePasse, '\0');
        CrypterChaineDansTampon(AMotDePasse, tampon.data(), size_t(tampon.size()));
        r += cle + tampon.toHex() + '\n';
        change = true;
    }
    // Forgetting a password that was never kept changes nothing, so it succeeds without touching
    // the file.
    if (!change) return true;
    return fs.EcrirePrive(FFichier, r, erreur);
}

}  // namespace orv
