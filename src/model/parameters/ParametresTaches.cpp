/*
 * Holds, changes, replays and writes to SQL the settings of server backup and archiving, automatic
 * backup, and automatic imports and exports. For each record that has a command, one walk names
 * its fields: a setter runs it with TDifferences to find what changed, a replay with
 * TAdaptateurLecture to overwrite what the command names. AppliquerParametre hands the rebuilt
 * record to the same setter, so edits and replays share ModifierEnregistrement. The automatic
 * backup stands apart, with plain setters and no command. The SQL row is declared and filled by
 * column name, so both halves must spell the names alike.
 */
#include "model/parameters/ParametresTaches.h"

#include <cmath>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Format.h"
#include "foundation/settings/OptionsDebug.h"
#include "foundation/types/ValeursTypees.h"
#include "model/parameters/CustomTime.h"
#include "model/parameters/HorlogeParametres.h"
#include "model/parameters/NomFichierComplet.h"

namespace orv {

namespace {

// An entry's place is the value of TypeExportAsciiAutomatique, which also numbers the fields of
// commands. The array size is fixed, so too few names would still compile and leave null entries
// at the end. The first ten characters must stay distinct, because NomColonneExport cuts the names
// there.
constexpr const char16_t* cNomsExports[cNombreExportsAscii] = {
    u"Matieres",     u"Enseignants", u"Groupes",        u"Promotions",     u"Salles",         u"Etudiants",
    u"Cursus",       u"Cours",       u"Calendrier",     u"BaseStatutaire", u"MatieresPerso.", u"Parents",
    u"Logisticiens", u"Entreprises", u"MaitresDeStage", u"Stages"};
// Not the export table with one name added at the end: LiensTDOptions sits at 11, so Parents is 11
// among exports and 12 among imports. An index of one table must not be used in the other.
constexpr const char16_t* cNomsImports[cNombreImportsAscii] = {
    u"Matieres", u"Enseignants",  u"Groupes",     u"Promotions",     u"Salles",         u"Etudiants",
    u"Cursus",   u"Cours",        u"Calendrier",  u"BaseStatutaire", u"MatieresPerso.", u"LiensTDOptions",
    u"Parents",  u"Logisticiens", u"Entreprises", u"MaitresDeStage", u"Stages"};

// These names are the text written to the FREQUENCE columns, so renaming one changes what the
// database receives. A value that is none of the enumerators falls out of the switch and gives an
// empty text.
QString NomFrequence(TypeFrequenceImportExport AValeur) {
    switch (AValeur) {
        case TypeFrequenceImportExport::FE_Fermeture:
            return QStringLiteral("FE_Fermeture");
        case TypeFrequenceImportExport::FE_Enregistrement:
            return QStringLiteral("FE_Enregistrement");
        case TypeFrequenceImportExport::FE_HeureFixe:
            return QStringLiteral("FE_HeureFixe");
        case TypeFrequenceImportExport::FE_IntervalleRegulier:
            return QStringLiteral("FE_IntervalleRegulier");
    }
    return QString();
}

// Text for the EXPORTAUTOSEMRAVEL_GESTIONGP column, on the same terms as NomFrequence.
QString NomGestionGroupe(TypeGestionGroupeExportVersSemravel AValeur) {
    switch (AValeur) {
        case TypeGestionGroupeExportVersSemravel::GGEP_Suppression:
            return QStringLiteral("GGEP_Suppression");
        case TypeGestionGroupeExportVersSemravel::GGEP_ConservationDansListeGroupe:
            return QStringLiteral("GGEP_ConservationDansListeGroupe");
    }
    return QString();
}

// Text for the EXPORTAUTOSQL_FORMAT column. Commands carry the enumerator's number instead, so a
// new format needs a case here for SQL but no change in the walks.
QString NomFormatSQL(TypeFormatSpecifiqueSQL AValeur) {
    switch (AValeur) {
        case TypeFormatSpecifiqueSQL::FSSQL_Aucun:
            return QStringLiteral("FSSQL_Aucun");
        case TypeFormatSpecifiqueSQL::FSSQL_MySQL:
            return QStringLiteral("FSSQL_MySQL");
        case TypeFormatSpecifiqueSQL::FSSQL_Oracle:
            return QStringLiteral("FSSQL_Oracle");
    }
    return QString();
}

// Times are told apart to the millisecond, as the client edits them.
bool MemeInstant(TDateTime A, TDateTime B) {
    // A TDateTime counts days, and a day has 86400000 milliseconds. 18:00 is 0.75, or 64800000; a
    // time later by 0.000000001 day, less than a tenth of a millisecond, rounds to the same whole
    // number and is no change.
    return std::llround(A * 86400000.0) == std::llround(B * 86400000.0);
}

// The parameters of the fields that differ between the stored and the new record, and
// the reading of those names from a replayed command. ASuffixe is the kind's number for
// the array records, empty otherwise.
class TDifferences {
public:
    explicit TDifferences(QString ASuffixe = QString()) : FSuffixe(std::move(ASuffixe)) {}

    // Like the methods after it, adds a parameter only on a difference, and that parameter carries
    // the new value; the old one does not reach the command.
    void Booleen(const char* ANom, bool AAncien, bool ANouveau) {
        if (AAncien != ANouveau) Ajouter(TParametresBase::CreerParametreBooleen(ANouveau, Nom(ANom)));
    }
    void Chaine(const char* ANom, const QString& AAncien, const QString& ANouveau) {
        if (AAncien != ANouveau) Ajouter(TParametresBase::CreerParametreString(ANouveau, Nom(ANom)));
    }
    void Cardinal(const char* ANom, uint32_t AAncien, uint32_t ANouveau) {
        if (AAncien != ANouveau) Ajouter(TParametresBase::CreerParametreCardinal(ANouveau, Nom(ANom)));
    }
    template <class E>
    void Enumere(const char* ANom, E AAncien, E ANouveau) {
        // Enumerations travel as their number, so the numeric values of the enumerators are part
        // of the command format: renumbering them would change the meaning of commands already
        // recorded.
        Cardinal(ANom, uint32_t(AAncien), uint32_t(ANouveau));
    }
    void Entier(const char* ANom, int32_t AAncien, int32_t ANouveau) {
        if (AAncien != ANouveau) Ajouter(TParametresBase::CreerParametreInteger(ANouveau, Nom(ANom)));
    }
    void Instant(const char* ANom, TDateTime AAncien, TDateTime ANouveau) {
        if (!MemeInstant(AAncien, ANouveau))
            Ajouter(TParametresBase::CreerParametreDateTime(ANouveau, Nom(ANom)));
    }

    // Refers to the list inside this object, so it is valid only while the TDifferences lives.
    const ICustomParametres& Liste() const { return FListe; }
    bool EstVide() const { return FListe.isEmpty(); }

private:
    // With suffix 3, REP becomes REP3; with an empty suffix it stays REP. TLecteurCommande builds
    // its names in the same way, and the two must stay alike or a recorded field would not be
    // found on replay.
    QString Nom(const char* ANom) const { return QString::fromLatin1(ANom) + FSuffixe; }
    void Ajouter(Ref<ICustomParametre> AParametre) { FListe.append(std::move(AParametre)); }

    QString FSuffixe;
    ICustomParametres FListe;
};

// Overwrites the fields a replayed command names; absent names keep the stored values.
class TLecteurCommande {
public:
    TLecteurCommande(TDictionnaireParametres& AParametres, QString ASuffixe = QString())
        : FParametres(AParametres), FSuffixe(std::move(ASuffixe)) {}

    // The result of the TryGet call is dropped: the walk goes on in the same way whether or not
    // the name was present.
    void Booleen(const char* ANom, bool& AChamp) { FParametres.TryGetBoolean(Nom(ANom), AChamp); }
    void Chaine(const char* ANom, QString& AChamp) { FParametres.TryGetChaine(Nom(ANom), AChamp); }
    void Cardinal(const char* ANom, uint32_t& AChamp) { FParametres.TryGetCardinal(Nom(ANom), AChamp); }
    template <class E>
    void Enumere(const char* ANom, E& AChamp) {
        // The dictionary fills a uint32_t, which cannot be bound to an enumeration field, so the
        // number goes through a local and is cast back only when the call reports success.
        uint32_t v = uint32_t(AChamp);
        if (FParametres.TryGetCardinal(Nom(ANom), v)) AChamp = E(v);
    }
    void Entier(const char* ANom, int32_t& AChamp) { FParametres.TryGetInteger(Nom(ANom), AChamp); }
    void Instant(const char* ANom, TDateTime& AChamp) { FParametres.TryGetDateTime(Nom(ANom), AChamp); }

private:
    QString Nom(const char* ANom) const { return QString::fromLatin1(ANom) + FSuffixe; }

    TDictionnaireParametres& FParametres;
    QString FSuffixe;
};

// One walk over the named fields of each record, shared by the setters (with
// TDifferences over the old and new records) and the replay (with TLecteurCommande).
template <class V, class R1, class R2>
void ParcourirSemravel(V& AVisiteur, R1& AAncien, R2& ANouveau) {
    // The short names are the vocabulary of the commands: after a renaming, a command recorded
    // under the former name would leave that field as stored. A field left out of the walk is
    // neither compared nor recorded nor replayed. The stored record comes first and the new one
    // second, and this order decides which value is sent.
    AVisiteur.Booleen("AC", AAncien.Actif, ANouveau.Actif);
    AVisiteur.Chaine("REP", AAncien.Repertoire, ANouveau.Repertoire);
    AVisiteur.Enumere("FR", AAncien.Frequence, ANouveau.Frequence);
    AVisiteur.Enumere("GG", AAncien.GestionGroupe, ANouveau.GestionGroupe);
    AVisiteur.Instant("H", AAncien.Heure, ANouveau.Heure);
    AVisiteur.Entier("INT", AAncien.Intervalle, ANouveau.Intervalle);
}

// The replay reads into one record: the walks take it as both sides.
struct TAdaptateurLecture {
    // Held by reference, so the reader must outlive the adapter; Rejoue keeps both on its stack
    // for the length of one walk.
    TLecteurCommande& Lecteur;
    template <class T>
    void Booleen(const char* n, T&, T& b) {
        // The first record is left aside and the second is written in place. Both parameters share
        // one type T, which works because the replay passes the same non-const record twice.
        Lecteur.Booleen(n, b);
    }
    template <class T>
    void Chaine(const char* n, T&, T& b) {
        Lecteur.Chaine(n, b);
    }
    template <class T>
    void Cardinal(const char* n, T&, T& b) {
        Lecteur.Cardinal(n, b);
    }
    template <class T>
    void Enumere(const char* n, T&, T& b) {
        // T is the enumeration itself, so the reader's template is instantiated for that type and
        // casts the number back to it.
        Lecteur.Enumere(n, b);
    }
    template <class T>
    void Entier(const char* n, T&, T& b) {
        Lecteur.Entier(n, b);
    }
    template <class T>
    void Instant(const char* n, T&, T& b) {
        Lecteur.Instant(n, b);
    }
};

template <class V, class R1, class R2>
void ParcourirSauvegarde(V& AVisiteur, R1& AAncien, R2& ANouveau) {
    // AC and REP also appear in other walks. They do not clash, because a command number belongs
    // to one kind of record and its parameters come from that record's walk alone.
    AVisiteur.Booleen("AC", AAncien.SauvegardeActive, ANouveau.SauvegardeActive);
    AVisiteur.Cardinal("FREQ", AAncien.FrequenceSauvegarde, ANouveau.FrequenceSauvegarde);
    AVisiteur.Chaine("REP", AAncien.RepertoireSauvegarde, ANouveau.RepertoireSauvegarde);
    // The next date travels with the settings, so moving it through SetSauvegardeServeur is a
    // recorded change even when nothing else in the record differs.
    AVisiteur.Instant("DATE", AAncien.DateProchaineSauvegarde, ANouveau.DateProchaineSauvegarde);
}

template <class V, class R1, class R2>
void ParcourirArchivage(V& AVisiteur, R1& AAncien, R2& ANouveau) {
    AVisiteur.Booleen("AC", AAncien.ArchivageActif, ANouveau.ArchivageActif);
    // The hour and the next date are compared separately, and neither is worked out from the other
    // here: a caller who wants the next run to follow a new hour passes both.
    AVisiteur.Instant("H", AAncien.HeureArchivage, ANouveau.HeureArchivage);
    AVisiteur.Cardinal("NB", AAncien.NombreArchives, ANouveau.NombreArchives);
    AVisiteur.Chaine("REP", AAncien.RepertoireArchivage, ANouveau.RepertoireArchivage);
    AVisiteur.Instant("DATE", AAncien.DateProchainArchivage, ANouveau.DateProchainArchivage);
    AVisiteur.Booleen("Ext", AAncien.AvecFichierExterne, ANouveau.AvecFichierExterne);
}

template <class V, class R1, class R2>
void ParcourirExportASCII(V& AVisiteur, R1& AAncien, R2& ANouveau) {
    // For a record held in an array the visitor adds the kind's number to each name, so kind 3
    // sends AC3, FMT3 and so on, and one command number serves the whole array.
    AVisiteur.Booleen("AC", AAncien.Actif, ANouveau.Actif);
    AVisiteur.Chaine("FMT", AAncien.NomFormat, ANouveau.NomFormat);
    AVisiteur.Chaine("REP", AAncien.Repertoire, ANouveau.Repertoire);
    AVisiteur.Chaine("NF", AAncien.NomFichier, ANouveau.NomFichier);
    AVisiteur.Chaine("EXT", AAncien.Extension, ANouveau.Extension);
    AVisiteur.Enumere("FR", AAncien.Frequence, ANouveau.Frequence);
    AVisiteur.Instant("H", AAncien.Heure, ANouveau.Heure);
    AVisiteur.Entier("INT", AAncien.Intervalle, ANouveau.Intervalle);
}

template <class V, class R1, class R2>
void ParcourirImportASCII(V& AVisiteur, R1& AAncien, R2& ANouveau) {
    // Unlike the export walk, this one has no NF and no EXT: an import is described by its folder
    // and format, without a file name.
    AVisiteur.Booleen("AC", AAncien.Actif, ANouveau.Actif);
    AVisiteur.Chaine("FMT", AAncien.NomFormat, ANouveau.NomFormat);
    AVisiteur.Chaine("REP", AAncien.Repertoire, ANouveau.Repertoire);
    AVisiteur.Enumere("FR", AAncien.Frequence, ANouveau.Frequence);
    AVisiteur.Instant("H", AAncien.Heure, ANouveau.Heure);
    AVisiteur.Entier("INT", AAncien.Intervalle, ANouveau.Intervalle);
}

template <class V, class R1, class R2>
void ParcourirExportSQL(V& AVisiteur, R1& AAncien, R2& ANouveau) {
    AVisiteur.Booleen("AC", AAncien.Actif, ANouveau.Actif);
    AVisiteur.Chaine("REP", AAncien.Repertoire, ANouveau.Repertoire);
    AVisiteur.Enumere("FR", AAncien.Frequence, ANouveau.Frequence);
    AVisiteur.Instant("H", AAncien.Heure, ANouveau.Heure);
    AVisiteur.Entier("INT", AAncien.Intervalle, ANouveau.Intervalle);
    // FO is the SQL format and FR the frequency. Both go as cardinals, so mixing up the two names
    // would pass the compiler and show only on replay.
    AVisiteur.Enumere("FO", AAncien.Format, ANouveau.Format);
    AVisiteur.Chaine("FI", AAncien.NomFichier, ANouveau.NomFichier);
    AVisiteur.Enumere("ENC", AAncien.Encodage, ANouveau.Encodage);
}

template <class V, class R1, class R2>
void ParcourirExportICAL(V& AVisiteur, R1& AAncien, R2& ANouveau) {
    // The suffix is a TypeGenreRessourceGrilleImp here, not an ASCII kind, so the same number
    // designates different things in the iCal and ASCII commands.
    AVisiteur.Booleen("AC", AAncien.Actif, ANouveau.Actif);
    AVisiteur.Chaine("REP", AAncien.Repertoire, ANouveau.Repertoire);
    AVisiteur.Chaine("NF", AAncien.NomFichier, ANouveau.NomFichier);
    AVisiteur.Chaine("EXT", AAncien.Extension, ANouveau.Extension);
    AVisiteur.Enumere("FR", AAncien.Frequence, ANouveau.Frequence);
    AVisiteur.Instant("H", AAncien.Heure, ANouveau.Heure);
    AVisiteur.Entier("INT", AAncien.Intervalle, ANouveau.Intervalle);
    AVisiteur.Booleen("UID", AAncien.NomFichierAvecUID, ANouveau.NomFichierAvecUID);
    AVisiteur.Booleen("CLE", AAncien.NomFichierAvecCleUnique, ANouveau.NomFichierAvecCleUnique);
}

// The record a replayed command gives: the stored one with the named fields overwritten.
template <class R, class P>
R Rejoue(const R& AStocke, TDictionnaireParametres& AParametres, const QString& ASuffixe, P AParcourir) {
    // Works on a copy so that the stored record stays untouched until the setter compares it with
    // the result. Writing in place would leave the setter no difference to find, and so nothing
    // kept for the transactions and nothing recorded.
    R r = AStocke;
    TLecteurCommande lecteur(AParametres, ASuffixe);
    TAdaptateurLecture adaptateur{lecteur};
    AParcourir(adaptateur, r, r);
    return r;
}

TDateTime HeureDefaut() {
    // A time of day without a date, held as a fraction of a day, here 0.75.
    return TCustomTime::EncoderHeures(18, 0);
}

// The base file's folder without its trailing separator, and its name without folder
// nor extension.
QString DossierBase(const QString& ACheminBase) {
    // Both separators are searched for and the later one wins, so a path that mixes them is cut at
    // the right place: C:/data\base.x gives C:/data. lastIndexOf returns -1 when a separator is
    // absent; with neither present the folder is empty.
    const qsizetype p = std::max(ACheminBase.lastIndexOf(u'/'), ACheminBase.lastIndexOf(u'\\'));
    return p < 0 ? QString() : ACheminBase.left(p);
}

QString NomBase(const QString& ACheminBase) {
    QString nom = TPath::NomFichier(ACheminBase);
    // Only the last dot cuts: ecole.2.x gives ecole.2. A name with no dot is kept whole, and a
    // single dot in first place leaves an empty name.
    const qsizetype point = nom.lastIndexOf(u'.');
    if (point >= 0) nom.truncate(point);
    return nom;
}

QString NomColonneExport(int32_t AType, const char* ASuffixe) {
    // The precision .10 cuts the kind's name to ten characters: MaitresDeStage with FORMAT gives
    // EXPORAUTOMaitresDeS_FORMAT. Declaring and filling the row both go through here, which keeps
    // their names equal. AType is not checked and must be from 0 to cNombreExportsAscii - 1.
    return Format(u"EXPORAUTO%.10s_", {QString::fromUtf16(cNomsExports[AType])}) +
           QString::fromLatin1(ASuffixe);
}

QString NomColonneImport(int32_t AType, const char* ASuffixe) {
    // LiensTDOptions with ACTIF gives IMPORAUTOLiensTDOpt_ACTIF. The prefix keeps the import
    // columns apart from the export columns of the same kind name.
    return Format(u"IMPORAUTO%.10s_", {QString::fromUtf16(cNomsImports[AType])}) +
           QString::fromLatin1(ASuffixe);
}

}  // namespace

QString NomExportAsciiAutomatique(TypeExportAsciiAutomatique AType) {
    const int32_t i = int32_t(AType);
    // A number past the last kind gives an empty text instead of reading beyond the table.
    return i < cNombreExportsAscii ? QString::fromUtf16(cNomsExports[i]) : QString();
}

QString NomImportAsciiAutomatique(TypeImportAsciiAutomatique AType) {
    const int32_t i = int32_t(AType);
    // Bounded by the import table's own count, since the two tables differ in length.
    return i < cNombreImportsAscii ? QString::fromUtf16(cNomsImports[i]) : QString();
}

// Turns the number of a choice into hours: codes 1 to 5 give 2, 4, 6, 12 and 24. Code 0 and
// numbers above 5 fall to one hour, so the result is never zero.
uint32_t FrequenceSauvegardeEnHeures(uint32_t ACode) {
    switch (ACode) {
        case 1:
            return 2;
        case 2:
            return 4;
        case 3:
            return 6;
        case 4:
            return 12;
        case 5:
            return 24;
        default:
            return 1;
    }
}

// --- Defaults

void TParametresTaches::InitialiserValeurs() {
    // Defaults are written straight into the fields, with no AvantModification and no command,
    // unlike a change made through the setters.
    InitialiserExportAutoSemravel();
    InitialiserExportsAutoASCII();
    InitialiserImportsAutoASCII();
    InitialiserExportsAutoICAL();
    const QString chemin = CheminFichierBase();  // empty without a persistence
    // This step and the next take the same path, so the folders of the server backup, the archives
    // and the automatic backup start from one reading of the base's location.
    InitialiserSauvegardeEtArchivage(chemin);
    InitialiserSauvegardeAutomatique(chemin);
    InitialiserExportAutoSQL();
}

void TParametresTaches::InitialiserExportAutoSQL() {
    // The values go by position, so their order must follow the record's fields. The hour and the
    // interval of 12 are filled although the default frequency is FE_Fermeture, so both already
    // hold a value when the frequency is changed.
    FExportAutoSQL = TParametresExportAutoSQL{QString(),
                                              false,
                                              TypeFrequenceImportExport::FE_Fermeture,
                                              HeureDefaut(),
                                              12,
                                              TypeFormatSpecifiqueSQL::FSSQL_Aucun,
                                              QStringLiteral("_OV_SQL.sql"),
                                              TypeEncodageFichier::TEF_Utf8};
}

void TParametresTaches::InitialiserExportAutoSemravel() {
    // The first five values are those of the SQL export, in the same places; the last one keeps
    // groups in the group list by default.
    FExportAutoSemravel = TParametresExportAutoSemravel{
        QString(),     false, TypeFrequenceImportExport::FE_Fermeture,
        HeureDefaut(), 12,    TypeGestionGroupeExportVersSemravel::GGEP_ConservationDansListeGroupe};
}

void TParametresTaches::InitialiserExportsAutoASCII() {
    // Loops by index because the default file name comes from the kind: kind 0 gives
    // EXPAUTO_Matieres, with .txt held apart as the extension. As the names differ, two exports
    // sent to the same folder do not aim at the same file by default.
    for (int32_t i = 0; i < cNombreExportsAscii; ++i)
        FExportsAutoASCII[size_t(i)] =
            TParametresExportAutoASCII{QStringLiteral("ExportAuto.xml"),
                                       QString(),
                                       Format(u"EXPAUTO_%s", {QString::fromUtf16(cNomsExports[i])}),
                                       QStringLiteral(".txt"),
                                       false,
                                       TypeFrequenceImportExport::FE_Fermeture,
                                       HeureDefaut(),
                                       12};
}

void TParametresTaches::InitialiserImportsAutoASCII() {
    // Imports have no file name to tell them apart, so each kind starts with an equal record and
    // no index is needed.
    for (TParametresImportAutoASCII& import : FImportsAutoASCII)
        import = TParametresImportAutoASCII{QStringLiteral("ImportAuto.xml"),        QString(),     false,
                                            TypeFrequenceImportExport::FE_Fermeture, HeureDefaut(), 12};
}

void TParametresTaches::InitialiserExportsAutoICAL() {
    // A fixed drive folder means nothing here: the files go under the data folder.
    const QString repertoire = TPath::Make(RepertoireDonneesCourant(), u"ICAL");
    // The folder is worked out once before the loop and shared by all the kinds.
    for (TParametresExportAutoICAL& ical : FExportsAutoICAL)
        ical = TParametresExportAutoICAL{repertoire,
                                         QString(),
                                         QStringLiteral(".ics"),
                                         false,
                                         TypeFrequenceImportExport::FE_Fermeture,
                                         HeureDefaut(),
                                         12,
                                         false,
                                         true};
}

void TParametresTaches::InitialiserSauvegardeEtArchivage(const QString& ACheminBase) {
    const QString dossier = DossierBase(ACheminBase);
    const QString nom = NomBase(ACheminBase);
    // One reading of the clock serves the backup and the archiving, so both next dates are worked
    // out from the same instant.
    const TDateTime maintenant = MaintenantParametres();

    FSauvegardeServeur.SauvegardeActive = true;
    FSauvegardeServeur.FrequenceSauvegarde = 4;
    // The base's name is part of the folder's name, so bases with different names kept in one
    // folder get separate backup folders. The archives below follow the same rule.
    FSauvegardeServeur.RepertoireSauvegarde =
        TPath::Make(dossier, LoadResString(ParametresTaches_RS_DossierSauvegardes) + nom);
    // The first backup is due four hours from now: with defaults set at 10:00, at 14:00.
    FSauvegardeServeur.SetDateProchaineSauvegarde(maintenant + TCustomTime::EncoderHeures(4, 0));

    FArchivageServeur.ArchivageActif = true;
    FArchivageServeur.AvecFichierExterne = false;
    FArchivageServeur.HeureArchivage = TCustomTime::EncoderHeures(8, 0);
    FArchivageServeur.NombreArchives = 15;
    FArchivageServeur.RepertoireArchivage =
        TPath::Make(dossier, LoadResString(ParametresTaches_RS_DossierArchives) + nom);
    // Today at 8:00, or a day later when that time is not ahead. At 7:30 the first run is today at
    // 8:00; at 8:00 sharp or at 9:00 it is tomorrow at 8:00. The negated comparison puts equality
    // on the side of tomorrow, so the first date is later than the instant read above.
    TDateTime prochain = AujourdhuiParametres() + FArchivageServeur.HeureArchivage;
    if (!(prochain > maintenant)) prochain += 1;
    FArchivageServeur.SetDateProchainArchivage(prochain);
}

void TParametresTaches::InitialiserSauvegardeAutomatique(const QString& ACheminBase) {
    FSauvegardeAutomatique.Active = true;
    FSauvegardeAutomatique.Repertoire = TPath::Dossier(ACheminBase);
    // Read through FrequenceSauvegardeEnHeures, 0 is one hour, the same as the normal delay below.
    FSauvegardeAutomatique.Frequence = 0;
    // The debug option shortens only the wait before the first backup, to one minute; the
    // frequency stays at 0.
    const TDateTime delai = OptionsDebug.SauvegardeEnMinutes ? TCustomTime::EncoderHeures(0, 1)
                                                             : TCustomTime::EncoderHeures(1, 0);
    FSauvegardeAutomatique.DateProchaine = MaintenantParametres() + delai;
}

// --- Reading

TParametresExportAutoASCII TParametresTaches::GetExportAutoASCII(
    TypeExportAsciiAutomatique ATypeExport) const {
    // The cast to an unsigned size turns a negative kind into a huge number, so one comparison
    // rejects both ends. A rejected kind gives a default-built record, not the values set by
    // InitialiserValeurs. The result is a copy: editing it changes nothing until it is passed to
    // SetExportAutoASCII.
    const size_t i = size_t(ATypeExport);
    return i < FExportsAutoASCII.size() ? FExportsAutoASCII[i] : TParametresExportAutoASCII{};
}

TParametresExportAutoICAL TParametresTaches::GetExportAutoICAL(
    TypeGenreRessourceGrilleImp ATypeExport) const {
    // Bounded by the iCal array's own size, since its kinds come from another enumeration than the
    // ASCII ones.
    const size_t i = size_t(ATypeExport);
    return i < FExportsAutoICAL.size() ? FExportsAutoICAL[i] : TParametresExportAutoICAL{};
}

TParametresImportAutoASCII TParametresTaches::GetImportAutoASCII(
    TypeImportAsciiAutomatique ATypeImport) const {
    const size_t i = size_t(ATypeImport);
    return i < FImportsAutoASCII.size() ? FImportsAutoASCII[i] : TParametresImportAutoASCII{};
}

// --- Setters

namespace {

// The common way of the record setters: nothing when no field differs; otherwise the open
// transactions keep a copy of the block, the record is stored and the differing fields
// are recorded.
template <class R, class P>
void ModifierEnregistrement(TParametresTaches& ABloc, R& AStocke, const R& AValeur, uint32_t ACommande,
                            const QString& ASuffixe, P AParcourir) {
    TDifferences differences(ASuffixe);
    // Compares before anything is touched. The parameters are made from AValeur, so the list stays
    // right after the assignment below. For example, a new folder for ASCII export 3 gives the
    // single parameter REP3.
    AParcourir(differences, AStocke, AValeur);
    // Without a difference there is no copy for the transactions and no command. The replay loops
    // over whole arrays rely on this: a kind that the command does not name stops here.
    if (differences.EstVide()) return;
    // Must come before the assignment, or the transactions would keep the new values in place of
    // the old ones.
    ABloc.AvantModification();
    // The whole record is stored, including a time that differs too little to be listed as a
    // difference.
    AStocke = AValeur;
    // SansEnregistrement holds back the command alone: the copy for the transactions is made and
    // the record stored in both cases.
    if (!ABloc.SansEnregistrement()) ABloc.EnregistrerCommande(int32_t(ACommande), differences.Liste(), true);
}

}  // namespace

// A function template cannot be passed as an argument without fixing its types. The generic lambda
// puts that choice off until the call, so the same wrapper serves a setter, whose new record is
// const, and a replay, whose record is written.
#define ORV_TACHES_PARCOURS(NOM) [](auto& v, auto& a, auto& b) { NOM(v, a, b); }

void TParametresTaches::SetExportAutoSemravel(const TParametresExportAutoSemravel& AValeur) {
    // There is a single record of this kind, so the suffix is empty and the field names stay bare;
    // the replay of this command must use an empty suffix too.
    ModifierEnregistrement(*this, FExportAutoSemravel, AValeur, cCmdExportAutoSemravel, QString(),
                           ORV_TACHES_PARCOURS(ParcourirSemravel));
}

void TParametresTaches::SetSauvegardeServeur(const TypeParametresSauvegarde& AValeur) {
    ModifierEnregistrement(*this, FSauvegardeServeur, AValeur, cCmdSauvegardeServeur, QString(),
                           ORV_TACHES_PARCOURS(ParcourirSauvegarde));
}

void TParametresTaches::SetArchivageServeur(const TypeParametresArchivage& AValeur) {
    ModifierEnregistrement(*this, FArchivageServeur, AValeur, cCmdArchivageServeur, QString(),
                           ORV_TACHES_PARCOURS(ParcourirArchivage));
}

void TParametresTaches::SetExportAutoASCII(TypeExportAsciiAutomatique ATypeExport,
                                           const TParametresExportAutoASCII& AValeur) {
    const size_t i = size_t(ATypeExport);
    // A kind past the end is dropped without any sign to the caller. The check has to come before
    // the element is taken by reference in the next call.
    if (i >= FExportsAutoASCII.size()) return;
    ModifierEnregistrement(*this, FExportsAutoASCII[i], AValeur, cCmdExportAutoASCII, QString::number(i),
                           ORV_TACHES_PARCOURS(ParcourirExportASCII));
}

void TParametresTaches::SetImportAutoASCII(TypeImportAsciiAutomatique ATypeImport,
                                           const TParametresImportAutoASCII& AValeur) {
    const size_t i = size_t(ATypeImport);
    if (i >= FImportsAutoASCII.size()) return;
    // The suffix is the array index in decimal. AppliquerParametre counts through the same indexes
    // to find the fields again, so moving an entry in the array would redirect recorded commands.
    ModifierEnregistrement(*this, FImportsAutoASCII[i], AValeur, cCmdImportAutoASCII, QString::number(i),
                           ORV_TACHES_PARCOURS(ParcourirImportASCII));
}

void TParametresTaches::SetExportAutoSQL(const TParametresExportAutoSQL& AValeur) {
    ModifierEnregistrement(*this, FExportAutoSQL, AValeur, cCmdExportAutoSQL, QString(),
                           ORV_TACHES_PARCOURS(ParcourirExportSQL));
}

void TParametresTaches::SetExportAutoICAL(TypeGenreRessourceGrilleImp ATypeExport,
                                          const TParametresExportAutoICAL& AValeur) {
    const size_t i = size_t(ATypeExport);
    if (i >= FExportsAutoICAL.size()) return;
    ModifierEnregistrement(*this, FExportsAutoICAL[i], AValeur, cCmdExportAutoICAL, QString::number(i),
                           ORV_TACHES_PARCOURS(ParcourirExportICAL));
}

void TParametresTaches::SetSauvegardeAutoActive(bool AValeur) {
    // This setter and the three after it keep a copy for the open transactions but record no
    // command, and AppliquerParametre has no case for them.
    if (FSauvegardeAutomatique.Active == AValeur) return;
    AvantModification();
    FSauvegardeAutomatique.Active = AValeur;
}

void TParametresTaches::SetSauvegardeAutoRepertoire(const QString& AValeur) {
    if (FSauvegardeAutomatique.Repertoire == AValeur) return;
    AvantModification();
    FSauvegardeAutomatique.Repertoire = AValeur;
}

void TParametresTaches::SetSauvegardeAutoFrequence(uint32_t AValeur) {
    if (FSauvegardeAutomatique.Frequence == AValeur) return;
    AvantModification();
    FSauvegardeAutomatique.Frequence = AValeur;
}

void TParametresTaches::SetSauvegardeAutoDateProchaine(TDateTime AValeur) {
    // An exact comparison, unlike MemeInstant: a shift of less than a millisecond counts as a
    // change here.
    if (FSauvegardeAutomatique.DateProchaine == AValeur) return;
    AvantModification();
    FSauvegardeAutomatique.DateProchaine = AValeur;
}

// --- Replay

void TParametresTaches::AppliquerParametre(uint32_t ANumero, TDictionnaireParametres& AParametres) {
    // The rebuilt record goes through its public setter and is not stored directly, so a replay
    // also keeps the transactions' copy, and records the command again unless SansEnregistrement
    // holds.
    switch (ANumero) {
        case cCmdExportAutoSemravel:
            SetExportAutoSemravel(
                Rejoue(FExportAutoSemravel, AParametres, QString(), ORV_TACHES_PARCOURS(ParcourirSemravel)));
            break;
        case cCmdSauvegardeServeur:
            SetSauvegardeServeur(
                Rejoue(FSauvegardeServeur, AParametres, QString(), ORV_TACHES_PARCOURS(ParcourirSauvegarde)));
            break;
        case cCmdArchivageServeur:
            SetArchivageServeur(
                Rejoue(FArchivageServeur, AParametres, QString(), ORV_TACHES_PARCOURS(ParcourirArchivage)));
            break;
        case cCmdExportAutoASCII:
            // The command number does not tell which kind is meant; the suffix of the fields does.
            // Each kind is therefore rebuilt with its own suffix: given FMT3 alone, kind 3 takes
            // the new format, while the other records come out equal to the stored ones and their
            // setters do nothing. A command that names fields of two kinds changes both.
            for (int32_t i = 0; i < cNombreExportsAscii; ++i)
                SetExportAutoASCII(TypeExportAsciiAutomatique(i),
                                   Rejoue(FExportsAutoASCII[size_t(i)], AParametres, QString::number(i),
                                          ORV_TACHES_PARCOURS(ParcourirExportASCII)));
            break;
        case cCmdImportAutoASCII:
            for (int32_t i = 0; i < cNombreImportsAscii; ++i)
                SetImportAutoASCII(TypeImportAsciiAutomatique(i),
                                   Rejoue(FImportsAutoASCII[size_t(i)], AParametres, QString::number(i),
                                          ORV_TACHES_PARCOURS(ParcourirImportASCII)));
            break;
        case cCmdExportAutoSQL:
            SetExportAutoSQL(
                Rejoue(FExportAutoSQL, AParametres, QString(), ORV_TACHES_PARCOURS(ParcourirExportSQL)));
            break;
        case cCmdExportAutoICAL:
            // The element is read here before the setter checks the index, so cNombreExportsICAL
            // must not exceed the size of FExportsAutoICAL.
            for (int32_t i = 0; i < cNombreExportsICAL; ++i)
                SetExportAutoICAL(TypeGenreRessourceGrilleImp(i),
                                  Rejoue(FExportsAutoICAL[size_t(i)], AParametres, QString::number(i),
                                         ORV_TACHES_PARCOURS(ParcourirExportICAL)));
            break;
        // A number that belongs to no record leaves the block as it is.
        default:
            break;
    }
}

#undef ORV_TACHES_PARCOURS

// --- Folder checks

QString TParametresTaches::RepertoireConfine(const QString& ARepertoire) {
    // The data folder and the base's path are read at each call and not kept, so the answer
    // follows them when either changes.
    return TNomFichierComplet::CheminConfineDonneesOuBase(ARepertoire, RepertoireDonneesCourant(),
                                                          CheminFichierBase());
}

QString TParametresTaches::FichierConfine(const QString& ARepertoire, const QString& ANomFichier) {
    const QString repertoire = RepertoireConfine(ARepertoire);
    // An empty folder from the check ends here with an empty result, so the file name is never
    // joined to a missing folder.
    if (repertoire.isEmpty()) return QString();
    return TPath::MakeConfine(repertoire, ANomFichier);
}

// --- SQL

bool TParametresTaches::DeclarerStructureSQL(const TypeStructuresTables&, TStructureTable& ATable) {
    // With the 16 export and 17 import names above, the single row has 254 columns: 16 for the
    // first three records, 8 for each ASCII export, 6 for each import and 8 for the SQL export.
    // One more export kind therefore adds 8 columns, 5 of them texts.
    ATable.SetNomTable(QStringLiteral("ORV_PARAM_BASES_TACHES"));
    // An enumeration's name. Declared as a text of any length too, though its names fit
    // the width: the block is one row of some 140 texts, which at MySQL's 4 bytes a
    // character pass the 8 KiB an InnoDB row may hold in its page, where a text of any
    // length is kept off the row.
    const auto chaine = [&](const QString& nom, int32_t taille) {
        ATable.AjouterChamp<TStructureChampChaine>(nom, taille, true);
    };
    // A folder, a file name or a format as a user typed it: no bound.
    const auto texte = [&](const QString& nom) {
        ATable.AjouterChamp<TStructureChampChaine>(nom, 255, true);
    };
    const auto booleen = [&](const QString& nom) { ATable.AjouterChamp<TStructureChampBoolean>(nom); };
    const auto date = [&](const QString& nom) { ATable.AjouterChamp<TStructureChampDate>(nom); };
    const auto entier = [&](const QString& nom) { ATable.AjouterChamp<TStructureChampInteger>(nom); };
    const auto cardinal = [&](const QString& nom) { ATable.AjouterChamp<TStructureChampCardinal>(nom); };

    texte(QStringLiteral("EXPORTAUTOSEMRAVEL_REPERTOIRE"));
    booleen(QStringLiteral("EXPORTAUTOSEMRAVEL_ACTIF"));
    chaine(QStringLiteral("EXPORTAUTOSEMRAVEL_FREQUENCE"), 50);
    // A time of day goes in a date column as its fraction of a day, 0.75 for 18:00.
    date(QStringLiteral("EXPORTAUTOSEMRAVEL_HEURE"));
    entier(QStringLiteral("EXPORTAUTOSEMRAVEL_INTERVALLE"));
    chaine(QStringLiteral("EXPORTAUTOSEMRAVEL_GESTIONGP"), 50);

    booleen(QStringLiteral("SAUVSERVEUR_SAUVEGARDEACTIVE"));
    // Unsigned, as the field is a uint32_t, whereas the INTERVALLE columns hold a signed integer.
    cardinal(QStringLiteral("SAUVSERVEUR_FREQUENCESAUV"));
    texte(QStringLiteral("SAUVSERVEUR_REPERTOIRESAUV"));
    date(QStringLiteral("SAUVSERVEUR_DATEPROCHAINESAUV"));

    booleen(QStringLiteral("ARCHSERVEUR_ARCHIVAGEACTIF"));
    date(QStringLiteral("ARCHSERVEUR_HEUREARCHIVAGE"));
    cardinal(QStringLiteral("ARCHSERVEUR_NOMBREARCHIVES"));
    texte(QStringLiteral("ARCHSERVEUR_REPERTOIREARCH"));
    date(QStringLiteral("ARCHSERVEUR_DATEPROCHAINARCH"));
    booleen(QStringLiteral("ARCHSERVEUR_AVECFICHIEREXTERNE"));

    for (int32_t i = 0; i < cNombreExportsAscii; ++i) {
        // These suffixes are spelled again in RemplirLigneSQL. A spelling that differs would leave
        // the column unfilled without an error, since the filling skips names it does not find.
        for (const char* suffixe : {"FORMAT", "REPERTOIRE", "NOMFICHIER", "EXTENSION"})
            texte(NomColonneExport(i, suffixe));
        booleen(NomColonneExport(i, "ACTIF"));
        chaine(NomColonneExport(i, "FREQUENCE"), 50);
        date(NomColonneExport(i, "HEURE"));
        entier(NomColonneExport(i, "INTERVALLE"));
    }
    // Six columns for each kind and no NOMFICHIER nor EXTENSION, in line with the fields of
    // ParcourirImportASCII.
    for (int32_t i = 0; i < cNombreImportsAscii; ++i) {
        texte(NomColonneImport(i, "FORMAT"));
        texte(NomColonneImport(i, "REPERTOIRE"));
        booleen(NomColonneImport(i, "ACTIF"));
        chaine(NomColonneImport(i, "FREQUENCE"), 50);
        date(NomColonneImport(i, "HEURE"));
        entier(NomColonneImport(i, "INTERVALLE"));
    }

    texte(QStringLiteral("EXPORTAUTOSQL_REPERTOIRE"));
    booleen(QStringLiteral("EXPORTAUTOSQL_ACTIF"));
    chaine(QStringLiteral("EXPORTAUTOSQL_FREQUENCE"), 50);
    date(QStringLiteral("EXPORTAUTOSQL_HEURE"));
    entier(QStringLiteral("EXPORTAUTOSQL_INTERVALLE"));
    chaine(QStringLiteral("EXPORTAUTOSQL_FORMAT"), 50);
    texte(QStringLiteral("EXPORTAUTOSQL_NOMFICHIER"));
    texte(QStringLiteral("EXPORTAUTOSQL_EXTENTION"));  // so spelled in existing databases
    return true;
}

void TParametresTaches::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, int32_t) {
    // A column that the dictionary does not have is skipped, so an incomplete table is filled as
    // far as it goes. The generic parameter keeps the value's own type, and that type selects the
    // SetValeur to call: text, flag, integer or double.
    const auto remplir = [&](const QString& nom, const auto& valeur) {
        if (TStructureChamp* champ = AChamps.GetItem(nom)) champ->SetValeur(valeur);
    };
    const TParametresExportAutoSemravel& s = FExportAutoSemravel;
    remplir(QStringLiteral("EXPORTAUTOSEMRAVEL_REPERTOIRE"), s.Repertoire);
    remplir(QStringLiteral("EXPORTAUTOSEMRAVEL_ACTIF"), s.Actif);
    // Written by name, where commands use the number: renumbering the enumeration leaves the rows'
    // texts as they are, renaming an enumerator does not.
    remplir(QStringLiteral("EXPORTAUTOSEMRAVEL_FREQUENCE"), NomFrequence(s.Frequence));
    // The cast hands the column a plain number of days, here less than one for a time of day.
    remplir(QStringLiteral("EXPORTAUTOSEMRAVEL_HEURE"), double(s.Heure));
    remplir(QStringLiteral("EXPORTAUTOSEMRAVEL_INTERVALLE"), s.Intervalle);
    remplir(QStringLiteral("EXPORTAUTOSEMRAVEL_GESTIONGP"), NomGestionGroupe(s.GestionGroupe));

    const TypeParametresSauvegarde& sv = FSauvegardeServeur;
    remplir(QStringLiteral("SAUVSERVEUR_SAUVEGARDEACTIVE"), sv.SauvegardeActive);
    remplir(QStringLiteral("SAUVSERVEUR_FREQUENCESAUV"), sv.FrequenceSauvegarde);
    remplir(QStringLiteral("SAUVSERVEUR_REPERTOIRESAUV"), sv.RepertoireSauvegarde);
    // Unlike the hours, this is a full date: the whole part counts the days and the fraction gives
    // the time.
    remplir(QStringLiteral("SAUVSERVEUR_DATEPROCHAINESAUV"), double(sv.DateProchaineSauvegarde));

    const TypeParametresArchivage& a = FArchivageServeur;
    remplir(QStringLiteral("ARCHSERVEUR_ARCHIVAGEACTIF"), a.ArchivageActif);
    remplir(QStringLiteral("ARCHSERVEUR_HEUREARCHIVAGE"), double(a.HeureArchivage));
    remplir(QStringLiteral("ARCHSERVEUR_NOMBREARCHIVES"), a.NombreArchives);
    remplir(QStringLiteral("ARCHSERVEUR_REPERTOIREARCH"), a.RepertoireArchivage);
    remplir(QStringLiteral("ARCHSERVEUR_DATEPROCHAINARCH"), double(a.DateProchainArchivage));
    remplir(QStringLiteral("ARCHSERVEUR_AVECFICHIEREXTERNE"), a.AvecFichierExterne);

    for (int32_t i = 0; i < cNombreExportsAscii; ++i) {
        // The same index picks the record and, through NomColonneExport, its columns, so the order
        // of the array and that of the name table must agree.
        const TParametresExportAutoASCII& e = FExportsAutoASCII[size_t(i)];
        remplir(NomColonneExport(i, "FORMAT"), e.NomFormat);
        remplir(NomColonneExport(i, "REPERTOIRE"), e.Repertoire);
        remplir(NomColonneExport(i, "NOMFICHIER"), e.NomFichier);
        remplir(NomColonneExport(i, "EXTENSION"), e.Extension);
        remplir(NomColonneExport(i, "ACTIF"), e.Actif);
        remplir(NomColonneExport(i, "FREQUENCE"), NomFrequence(e.Frequence));
        remplir(NomColonneExport(i, "HEURE"), double(e.Heure));
        remplir(NomColonneExport(i, "INTERVALLE"), e.Intervalle);
    }
    for (int32_t i = 0; i < cNombreImportsAscii; ++i) {
        // Import 12 fills the IMPORAUTOParents_ columns while export 11 fills the
        // EXPORAUTOParents_ ones, so the two loops cannot be merged on one index.
        const TParametresImportAutoASCII& e = FImportsAutoASCII[size_t(i)];
        remplir(NomColonneImport(i, "FORMAT"), e.NomFormat);
        remplir(NomColonneImport(i, "REPERTOIRE"), e.Repertoire);
        remplir(NomColonneImport(i, "ACTIF"), e.Actif);
        remplir(NomColonneImport(i, "FREQUENCE"), NomFrequence(e.Frequence));
        remplir(NomColonneImport(i, "HEURE"), double(e.Heure));
        remplir(NomColonneImport(i, "INTERVALLE"), e.Intervalle);
    }

    const TParametresExportAutoSQL& q = FExportAutoSQL;
    remplir(QStringLiteral("EXPORTAUTOSQL_REPERTOIRE"), q.Repertoire);
    remplir(QStringLiteral("EXPORTAUTOSQL_ACTIF"), q.Actif);
    remplir(QStringLiteral("EXPORTAUTOSQL_FREQUENCE"), NomFrequence(q.Frequence));
    remplir(QStringLiteral("EXPORTAUTOSQL_HEURE"), double(q.Heure));
    remplir(QStringLiteral("EXPORTAUTOSQL_INTERVALLE"), q.Intervalle);
    // With the defaults this writes FSSQL_Aucun.
    remplir(QStringLiteral("EXPORTAUTOSQL_FORMAT"), NomFormatSQL(q.Format));
    remplir(QStringLiteral("EXPORTAUTOSQL_NOMFICHIER"), q.NomFichier);
    // No field is read for this column: the file name carries its own extension, as the default
    // _OV_SQL.sql does.
    remplir(QStringLiteral("EXPORTAUTOSQL_EXTENTION"), QString());
}

}  // namespace orv
