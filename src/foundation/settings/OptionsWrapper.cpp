/*
 * Keeps a set of named options in two trees, one of current values and one of defaults, between
 * the program's variables and an XML file. Initialiser empties the trees and binds in
 * mlInitWrapper mode, which copies variables into them; the editor and the file then work on the
 * value tree alone, and Valider binds again in mlValidWrapper mode to bring values back to the
 * variables. Initialiser must therefore come before editing, saving or validating. Record sets
 * reach the same binding calls from a list of fields and offsets, which also enforces the
 * developer-only options.
 */
#include "foundation/settings/OptionsWrapper.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QLoggingCategory>
#include <cstring>

#include "foundation/runtime/Assertions.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/ContexteProcessus.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "foundation/settings/DocumentXml.h"
#include "platform/Fichiers.h"

using namespace Qt::StringLiterals;

namespace orv {

Q_LOGGING_CATEGORY(lcOptions, "orv.options")

namespace {

// Off at start, so developer options in a file are ignored until the mode is turned on.
bool g_modeDeveloppeur = false;

// The folder holding the file, absolute, without its final "/" ("/" for the root's files).
QString DossierAbsolu(const QString& AFichier) {
    const QString chemin = platform::CheminAbsolu(AFichier);
    const qsizetype slash = chemin.lastIndexOf(u'/');
    // "/a/b.xml" gives "/a"; "/b.xml", whose slash is at 0, gives "/" rather than an empty string.
    return slash <= 0 ? u"/"_s : chemin.left(slash);
}

using TV = TProprietes::TypeValeurProp;

// A set's bytes as the tree holds them (the first ATaille bytes of 32).
TypeSetOfByte OctetsEnsemble(const void* AVal, int ATaille, const TypeDesc* ATypeInfo) {
    // Zeroed first, so the bytes past the set's size do not carry leftovers into the tree or a
    // comparison.
    TypeSetOfByte r{};
    const int n = std::clamp(ATaille, 0, 32);
    // The type's reader fills a full 32-byte buffer, and only the smaller of the requested size
    // and the set's real size is kept. Without a type the variable is taken as raw bytes, so
    // ATaille must not exceed its size.
    if (ATypeInfo && ATypeInfo->LireOctetsEnsemble) {
        uint8_t tampon[32] = {};
        ATypeInfo->LireOctetsEnsemble(AVal, tampon);
        std::memcpy(r.data(), tampon, size_t(std::min(n, ATypeInfo->TailleEnsemble())));
    } else {
        std::memcpy(r.data(), AVal, size_t(n));
    }
    return r;
}

// The bytes are received by value: the masking below changes this copy, not the caller's.
void EcrireEnsemble(void* AVal, int ATaille, const TypeDesc* ATypeInfo, TypeSetOfByte octets) {
    const int n = std::clamp(ATaille, 0, 32);
    if (ATypeInfo && ATypeInfo->EcrireOctetsEnsemble) {
        // Bits beyond the set's bounds would give the variable members it cannot have.
        const int64_t premier = ATypeInfo->MinValue / 8 * 8;
        // Bit 0 stands for the lower bound rounded down to a multiple of 8. For a set of 10 to 20
        // held in 2 bytes, premier is 8 and the bits cover 8 to 23; those for 8, 9 and 21 to 23
        // are cleared.
        for (int b = 0; b < 8 * n; ++b) {
            const int64_t e = premier + b;
            if (e < ATypeInfo->MinValue || e > ATypeInfo->MaxValue)
                octets[size_t(b / 8)] &= uint8_t(~(1u << (b % 8)));
        }
        uint8_t tampon[32] = {};
        std::memcpy(tampon, octets.data(), size_t(std::min(n, ATypeInfo->TailleEnsemble())));
        ATypeInfo->EcrireOctetsEnsemble(AVal, tampon);
    } else {
        std::memcpy(AVal, octets.data(), size_t(n));
    }
}

// Empty for a null type or one that is not an enumeration; values are then shown as numbers.
TypeListeString NomsEnumeration(const TypeDesc* t) {
    TypeListeString r;
    if (t && t->Kind == TTypeKind::tkEnumeration)
        for (const QString& n : t->NomsEnum) r.Append(n);
    return r;
}

}  // namespace

bool ModeDeveloppeurOptions() {
    return g_modeDeveloppeur;
}

bool DefinirModeDeveloppeurOptions(bool AActif) {
    // Turning the mode on is refused in a service and leaves the current mode as it was; turning
    // it off always succeeds.
    if (AActif && EstLanceEnService()) return false;
    g_modeDeveloppeur = AActif;
    return true;
}

TOptionsWrapper::~TOptionsWrapper() = default;

// ---- Binding

TAutreInfo& TOptionsWrapper::AjouterAutreInfo(QStringView APathProp, const QString& ADescr) {
    // Allocated apart from the list, so the reference returned stays valid when the list grows.
    // Callers use it to add the type name and the enumeration names.
    auto info = std::make_unique<TAutreInfo>();
    info->Description = ADescr;
    TAutreInfo& r = *info;
    FAutresInfos.emplace_back(APathProp.toString(), std::move(info));
    return r;
}

const TAutreInfo* TOptionsWrapper::AutreInfo(QStringView APathProp) const {
    // The first match wins, and case is ignored. A path bound twice in one initialisation would
    // show the first description.
    for (const auto& [path, info] : FAutresInfos)
        if (path.compare(APathProp, Qt::CaseInsensitive) == 0) return info.get();
    return nullptr;
}

// The common shape of the simple Bind overloads.
template <class T>
void TOptionsWrapper::BindValeur(QStringView APathProp, T& AVal, const T& AValDef, const QString& ADescr,
                                 TypeModeLiaison AMode) {
    // The mode gives the direction: variable to tree on initialisation, tree to variable on
    // validation.
    FValeurOptions.Lier(APathProp, AVal, SensLiaison(AMode));
    if (AMode == mlInitWrapper) {
        // A local copy, because Lier takes a variable it could also write to, while the default is
        // constant. Defaults and descriptions are recorded on initialisation only; doing so again
        // on validation would pile up descriptions.
        T def = AValDef;
        FValeursParDefaut.Lier(APathProp, def, TProprietes::sEcrire);
        AjouterAutreInfo(APathProp, ADescr);
    }
}

// The overloads differ only by the variable's type, which decides the kind of value held in the
// tree and so how it is shown and edited.
void TOptionsWrapper::Bind(QStringView APathProp, int32_t& AVal, const int32_t& AValDef,
                           const QString& ADescr, TypeModeLiaison AMode) {
    BindValeur(APathProp, AVal, AValDef, ADescr, AMode);
}
void TOptionsWrapper::Bind(QStringView APathProp, uint32_t& AVal, const uint32_t& AValDef,
                           const QString& ADescr, TypeModeLiaison AMode) {
    BindValeur(APathProp, AVal, AValDef, ADescr, AMode);
}
void TOptionsWrapper::Bind(QStringView APathProp, int64_t& AVal, const int64_t& AValDef,
                           const QString& ADescr, TypeModeLiaison AMode) {
    BindValeur(APathProp, AVal, AValDef, ADescr, AMode);
}
void TOptionsWrapper::Bind(QStringView APathProp, QString& AVal, const QString& AValDef,
                           const QString& ADescr, TypeModeLiaison AMode) {
    BindValeur(APathProp, AVal, AValDef, ADescr, AMode);
}
void TOptionsWrapper::Bind(QStringView APathProp, bool& AVal, const bool& AValDef, const QString& ADescr,
                           TypeModeLiaison AMode) {
    BindValeur(APathProp, AVal, AValDef, ADescr, AMode);
}
void TOptionsWrapper::Bind(QStringView APathProp, Extended& AVal, const Extended& AValDef,
                           const QString& ADescr, TypeModeLiaison AMode) {
    // The tree works in long double while the variable stores a double, hence the intermediate. It
    // is copied back on validation only, so initialising leaves the variable untouched.
    long double v = AVal.Valeur;
    BindValeur(APathProp, v, static_cast<long double>(AValDef.Valeur), ADescr, AMode);
    if (AMode == mlValidWrapper) AVal.Valeur = double(v);
}

void TOptionsWrapper::Bind(QStringView APathProp, TProprietes& AVal, const TProprietes& AValDef,
                           const QString& ADescr, TypeModeLiaison AMode) {
    // The trees receive copies, so later edits do not reach the caller's variable before
    // validation.
    if (AMode == mlInitWrapper) {
        FValeurOptions.Ajouter(APathProp, AVal.CreerCopie());
        FValeursParDefaut.Ajouter(APathProp, AValDef.CreerCopie());
        AjouterAutreInfo(APathProp, ADescr);
        return;
    }
    // The variable's tree is its owner's: it receives copies of the leaves.
    const TProprietes* source = FValeurOptions.Get(APathProp, static_cast<TProprietes*>(nullptr));
    // A missing sub-tree leaves the variable as it is. The identity test matters too: emptying the
    // variable would otherwise destroy the source before it is copied.
    if (!source || source == &AVal) return;
    // Emptied first, so that entries no longer in the edited tree disappear from the variable as
    // well.
    AVal.Vider();
    auto it = source->GetEnumerator();
    while (it->MoveNext()) {
        const TProprietes::TypeCoupleEnumere c = it->Current();
        AVal.Affecter(c.PathProp, c.ValeurProp);
    }
}

void TOptionsWrapper::BindDateTime(QStringView APathProp, TDateTime& AVal, const TDateTime& AValDef,
                                   const QString& ADescr, TypeModeLiaison AMode) {
    // Goes through its own binding call so that the value is held as a date and not as a plain
    // number; otherwise it follows the same steps as BindValeur.
    FValeurOptions.LierDateTime(APathProp, AVal, SensLiaison(AMode));
    if (AMode == mlInitWrapper) {
        TDateTime def = AValDef;
        FValeursParDefaut.LierDateTime(APathProp, def, TProprietes::sEcrire);
        AjouterAutreInfo(APathProp, ADescr);
    }
}

void TOptionsWrapper::BindEnum(QStringView APathProp, void* AVal, const void* AValDef,
                               const TypeDesc* ATypeInfoEnum, const QString& ADescr, TypeModeLiaison AMode) {
    const TypeDesc* t = ATypeInfoEnum;
    // Without a type description the variable is read as a single byte; with one, the type reads
    // the ordinal at whatever size the variable has.
    auto lire = [t](const void* p) -> int32_t {
        return t ? int32_t(t->LireOrdinal(p)) : int32_t(*static_cast<const uint8_t*>(p));
    };
    if (AMode == mlInitWrapper) {
        // Held in the tree as an integer. The names go into the description record, where
        // GetStrValeur finds them.
        FValeurOptions.Ajouter(APathProp, lire(AVal));
        FValeursParDefaut.Ajouter(APathProp, lire(AValDef));
        TAutreInfo& info = AjouterAutreInfo(APathProp, ADescr);
        if (t) {
            info.StrDuType = t->Nom;
            info.ListeEnum = NomsEnumeration(t);
        }
        return;
    }
    TV v;
    // An option absent from the tree keeps the variable's current value.
    if (!FValeurOptions.ChercherValeur(APathProp, v)) return;
    if (!t) {
        *static_cast<uint8_t*>(AVal) = uint8_t(v.VInteger);
        return;
    }
    const int32_t ordinal = v.AsInteger();
    // Checked before anything is written, so a number outside the enumeration never reaches the
    // variable. When the number comes from a file, FromFile catches the error, logs it and deletes
    // the file.
    if (ordinal < t->MinValue || ordinal > t->MaxValue) throw ERangeError(SysConst_SRangeError);
    t->EcrireOrdinal(AVal, ordinal);
}

void TOptionsWrapper::BindSet(QStringView APathProp, void* AVal, const void* AValDef, int ATaille,
                              const TypeDesc* ATypeInfoSetof, const QString& ADescr, TypeModeLiaison AMode) {
    const TypeDesc* t = ATypeInfoSetof;
    if (AMode == mlInitWrapper) {
        // Both values pass through the same conversion, so that equal sets give equal bytes when
        // compared with the default.
        const TypeSetOfByte v = OctetsEnsemble(AVal, ATaille, t);
        const TypeSetOfByte def = OctetsEnsemble(AValDef, ATaille, t);
        FValeurOptions.AjouterSet(APathProp, v.data(), ATaille);
        FValeursParDefaut.AjouterSet(APathProp, def.data(), ATaille);
        TAutreInfo& info = AjouterAutreInfo(APathProp, ADescr);
        if (t) {
            info.StrDuType = t->Nom;
            info.ListeEnum = NomsEnumeration(t->TypeElement());
        }
        return;
    }
    TypeSetOfByte octets{};
    // The size is limited to the 32 bytes of the buffer. When the tree has no such set the
    // variable is left alone; otherwise the bits outside a typed set's bounds are removed on the
    // way.
    if (FValeurOptions.GetSet(APathProp, octets.data(), std::clamp(ATaille, 0, 32)))
        EcrireEnsemble(AVal, ATaille, t, octets);
}

void TOptionsWrapper::AddSubTree(QStringView ANomClef) {
    // Added to both trees, so that a path found among the values is also found among the defaults.
    // An existing entry is kept, which lets BindOptions call this in both modes without losing
    // edits.
    if (!FValeurOptions.ProprieteExiste(ANomClef))
        FValeurOptions.Ajouter(ANomClef, std::make_unique<TProprietes>());
    if (!FValeursParDefaut.ProprieteExiste(ANomClef))
        FValeursParDefaut.Ajouter(ANomClef, std::make_unique<TProprietes>());
}

void TOptionsWrapper::Vider() {
    // The three are emptied together: descriptions are only ever appended, and would be duplicated
    // by the next initialisation.
    FValeurOptions.Vider();
    FValeursParDefaut.Vider();
    FAutresInfos.clear();
}

void TOptionsWrapper::Initialiser() {
    // Discards any edit not yet validated, since the values are taken afresh from the variables.
    Vider();
    BindOptions(mlInitWrapper);
}

void TOptionsWrapper::Valider() {
    BindOptions(mlValidWrapper);
}

// ---- Options by number

int TOptionsWrapper::GetNbOptions() const {
    // An option's number is its position in this enumeration, so it holds only as long as the
    // tree's content does not change.
    int n = 0;
    auto it = FValeurOptions.GetEnumerator();
    while (it->MoveNext()) ++n;
    return n;
}

void TOptionsWrapper::GetOptionNumero(int ANumero, QString& APath, TV& AValeur) const {
    // A negative number, or one past the end, falls through to an empty path and the integer 0.
    // Callers recognise a bad number by the empty path.
    if (ANumero >= 0) {
        int i = 0;
        auto it = FValeurOptions.GetEnumerator();
        while (it->MoveNext()) {
            if (i++ == ANumero) {
                TProprietes::TypeCoupleEnumere c = it->Current();
                APath = c.PathProp;
                AValeur = c.ValeurProp;
                return;
            }
        }
    }
    APath.clear();
    AValeur = TV(int32_t(0));
}

QString TOptionsWrapper::GetStrIdentifiant(int ANumero) const {
    QString path;
    TV v;
    GetOptionNumero(ANumero, path, v);
    return path;
}

QString TOptionsWrapper::GetStrDescription(int ANumero) const {
    const TAutreInfo* info = AutreInfo(GetStrIdentifiant(ANumero));
    return info ? info->Description : QString();
}

QString TOptionsWrapper::GetStrType(int ANumero) const {
    // Indexed by the value's kind, so the names must keep the order of the kinds declared in
    // TProprietes.
    static const char* const noms[] = {"Integer", "Cardinal",   "Int64", "Extended", "STRING",
                                       "Boolean", "Proprietes", "Set",   "Blob",     "TDateTime"};
    QString path;
    TV v;
    GetOptionNumero(ANumero, path, v);
    const TAutreInfo* info = AutreInfo(path);
    // The name of a bound enumeration or set type takes precedence over the general kind.
    if (info && !info->StrDuType.isEmpty()) return info->StrDuType;
    return QString::fromLatin1(noms[v.TypeProp]);
}

QString TOptionsWrapper::GetStrValeur(int ANumero) const {
    QString path;
    TV v;
    GetOptionNumero(ANumero, path, v);
    const TAutreInfo* info = AutreInfo(path);
    const int nbNoms = info ? info->ListeEnum.Count() : 0;
    switch (v.TypeProp) {
        case TProprietes::tvInteger:
            // An ordinal with a known name is shown by that name; a negative one, or one past the
            // list, falls back to its number. Plain integers have no names and always take the
            // second path.
            if (v.VInteger >= 0 && v.VInteger < nbNoms) return info->ListeEnum.GetVal(v.VInteger);
            return QString::number(v.VInteger);
        case TProprietes::tvCardinal:
            return QString::number(v.VCardinal);
        case TProprietes::tvInt64:
            return QString::number(v.VInt64);
        case TProprietes::tvExtended:
            return Format(u"%g", {v.VExtended});
        case TProprietes::tvString:
            return v.VString;
        case TProprietes::tvBoolean:
            return v.VBoolean ? u"TRUE"_s : u"FALSE"_s;
        case TProprietes::tvProprietes:
            return u"..."_s;
        case TProprietes::tvBlob:
            return u"Blob"_s;
        case TProprietes::tvTDateTime:
            return DateToStr(v.VTDateTime);
        case TProprietes::tvSet:
            break;
    }
    // Without member names the whole set is shown in its encoded text form.
    if (nbNoms == 0) {
        QString texte;
        TEncodageSetOf::EncoderSetOfEnCHaine(texte, v.VSet);
        return texte;
    }
    QStringList membres;
    // Member e is bit e % 8 of byte e / 8. A first byte of 9 has bits 0 and 3 set, giving the
    // first and fourth names; members past the list of names are shown as numbers.
    for (int e = 0; e < 256; ++e)
        if (v.VSet[size_t(e / 8)] >> (e % 8) & 1)
            membres.append(e < nbNoms ? info->ListeEnum.GetVal(e) : QString::number(e));
    return u"["_s + membres.join(u", "_s) + u"]"_s;
}

bool TOptionsWrapper::GetEstValeurParDefaut(int ANumero) const {
    QString path;
    TV v;
    GetOptionNumero(ANumero, path, v);
    // The binding calls put each path in both trees, so an option listed among the values has a
    // default to compare with.
    return v == FValeursParDefaut.GetAvecException(path);
}

bool TOptionsWrapper::EditerOptionNumero(int ANumero, QObject* AParent) {
    QString path;
    TV v;
    GetOptionNumero(ANumero, path, v);
    // False means only that no such option exists. The other paths answer true, even when the user
    // cancels or no input dialog is attached.
    if (path.isEmpty()) return false;
    if (v.TypeProp == TProprietes::tvBoolean) {
        // A boolean is simply inverted, without a dialog. As with every edit here, only the tree
        // changes; the variable follows at the next Valider.
        FValeurOptions.Affecter(path, !v.VBoolean);
        return true;
    }
    if (!FOptionSaisiesDiverses) return true;
    const QString caption =
        Format(LoadResString(OptionsWrapper_RS_Modification), {path, GetStrType(ANumero)});
    const TAutreInfo* info = AutreInfo(path);
    TV copie = v;
    copie.SeraFinalise = false;
    // A value of another kind would only fail at the next validation: it is not taken.
    if (FOptionSaisiesDiverses->SaisirValeur(copie, caption, info ? info->ListeEnum : TypeListeString(),
                                             AParent) &&
        copie.TypeProp == v.TypeProp)
        FValeurOptions.Affecter(path, copie);
    return true;
}

bool TOptionsWrapper::AffecterValeurParDefautAOptionNumero(int ANumero) {
    const QString path = GetStrIdentifiant(ANumero);
    // Restores the value in the tree only, so it still has to be validated to reach the variable.
    FValeurOptions.Affecter(path, FValeursParDefaut.GetAvecException(path));
    return true;
}

// ---- Files

QString TOptionsWrapper::FichierSauvegarde() const {
    // An empty answer means the set has no file, either because it is unnamed or because no folder
    // is known; saving, loading and deleting then do nothing. A folder given to the set comes
    // before the process's data folder.
    if (FNomOptions.isEmpty()) return {};
    QString dossier = FDossier;
    if (dossier.isEmpty()) {
        if (IContexteProcessus* contexte = ContexteProcessus()) dossier = contexte->RepertoireDonnees();
    }
    if (dossier.isEmpty()) return {};
    return TPath::MakeConfine(dossier, FNomOptions + u".xml"_s);
}

void TOptionsWrapper::ToFile() const {
    const QString fichier = FichierSauvegarde();
    if (fichier.isEmpty()) return;
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    try {
        xmlNodePtr racine = xmlNewNode(nullptr, BAD_CAST "Options");
        xmlDocSetRootElement(doc, racine);
        // Saves the tree and not the variables, so edits not yet validated are written too.
        TSauvegardeurXML::EcrireXML(FValeurOptions, racine);
        xmlChar* texte = nullptr;
        int taille = 0;
        xmlDocDumpFormatMemoryEnc(doc, &texte, &taille, "UTF-8", 1);
        // Copied because the text belongs to the XML library, which must release it itself just
        // below.
        const QByteArray octets(reinterpret_cast<const char*>(texte), taille);
        xmlFree(texte);
        // Written beside and renamed over the old file: a failure leaves the old one. The
        // settings are the program's user's alone.
        int erreur = 0;
        if (!platform::SystemeFichiers::Courant().EcrirePrive(fichier, octets, erreur))
            qCWarning(lcOptions).noquote() << fichier << QString::fromLocal8Bit(std::strerror(erreur));
    } catch (const Exception& e) {
        // A failed save is logged and not raised, so the caller cannot tell it from a successful
        // one; only running out of memory is passed on.
        qCWarning(lcOptions).noquote() << fichier << e.Message();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        qCWarning(lcOptions).noquote() << fichier;
    }
    xmlFreeDoc(doc);
}

bool TOptionsWrapper::PeutLireFichier(const QString& AFichier) const {
    // The folder is checked as well as the file: another user able to modify the folder could
    // replace the file, whatever the file's own permissions.
    if (platform::ModifiableParAutrui(AFichier) || platform::ModifiableParAutrui(DossierAbsolu(AFichier))) {
        qCWarning(lcOptions).noquote() << Format(LoadResString(OptionsWrapper_RS_FichierNonSur), {AFichier});
        return false;
    }
    // A service has nobody to answer: the answer is no, and nothing waits for it.
    if (EstLanceEnService() || !PileGestionMessageSimple()) {
        qCInfo(lcOptions).noquote() << Format(LoadResString(OptionsWrapper_RS_FichierNonLuService),
                                              {AFichier});
        return false;
    }
    const QString question = Format(LoadResString(OptionsWrapper_RS_LireFichierRelease), {ClassName()});
    // Only an explicit yes allows the reading.
    return MessageSimple(true, question, QString(), MS_Erreur, MS_BoutonsOuiNon) == MS_ReponseOui;
}

void TOptionsWrapper::FromFile() {
    const QString fichier = FichierSauvegarde();
    // Having no file is the normal case: nothing is asked and nothing is logged.
    if (fichier.isEmpty() || !TFile::Exists(fichier)) return;
    // A refusal leaves the file in place, unlike a failed reading below, and the variables
    // unchanged.
    if (!PeutLireFichier(fichier)) return;
    xmlDocPtr doc = nullptr;
    try {
        // No network, no external entities, no DTD loading.
        // Parse errors are reported below, not printed by the parser.
        QByteArray octets;
        int erreurLecture = 0;
        if (!platform::SystemeFichiers::Courant().LireTout(fichier, octets, erreurLecture))
            throw EExceptionSauvegardeurXML(platform::TexteErreurSysteme(erreurLecture));
        // Read as every settings file is, under the same size cap.
        xmlResetLastError();
        doc = LireDocumentXml(octets);
        xmlNodePtr racine = doc ? xmlDocGetRootElement(doc) : nullptr;
        // Covers both a document that could not be parsed and one without a root element.
        if (!racine) {
            const xmlError* erreur = xmlGetLastError();
            // The library may give no message, hence the empty fallback; trimming removes the line
            // end that its messages usually carry.
            throw EExceptionSauvegardeurXML(
                QString::fromUtf8(erreur && erreur->message ? erreur->message : "").trimmed());
        }
        TSauvegardeurXML::LireXML(FValeurOptions, racine);
        xmlFreeDoc(doc);
        // Cleared once freed: Valider may still throw, and the handler would otherwise free the
        // document a second time.
        doc = nullptr;
        Valider();
    } catch (...) {
        if (doc) xmlFreeDoc(doc);
        QString raison;
        try {
            // Thrown again only to sort the error by type and extract its message, in one place
            // for all kinds.
            throw;
        } catch (const Exception& e) {
            // The reason is logged below with the file's name.
            raison = e.Message();
        } catch (const std::bad_alloc&) {
            // Leaves before the logging and the deletion: a lack of memory says nothing about the
            // file, which is kept.
            throw;
        } catch (const std::exception& e) {
            // The reason is logged below with the file's name.
            raison = QString::fromLocal8Bit(e.what());
        } catch (...) {
            // Logged below with the file's name, without a reason.
        }
        qCWarning(lcOptions).noquote()
            << Format(LoadResString(OptionsWrapper_RS_FichierIncorrect), {fichier, raison});
        // Removed so that the next start neither asks about it nor fails on it again. The set's
        // saved values are lost, and the variables are not restored here.
        DeleteFile();
    }
}

void TOptionsWrapper::DeleteFile() const {
    const QString fichier = FichierSauvegarde();
    if (!fichier.isEmpty()) TFile::Delete(fichier);
}

// ---- Sets of option records

void TOptionsWrapperEnregistrement::LierEnregistrement(void* AGlobale, void* ADefauts,
                                                       const TAttributsOptions& AAttributs) {
    // Both addresses must designate records of the type described by AAttributs and outlive the
    // set, which keeps the pointers and not copies.
    ORV_REQUIRE(AGlobale != nullptr && ADefauts != nullptr);
    FAddrGlobale = static_cast<char*>(AGlobale);
    FDefauts = static_cast<char*>(ADefauts);
    // Emptied so that binding again replaces the list of options instead of adding to it.
    FOpts.clear();
    // Without a name in the attributes, the one already set is kept.
    if (AAttributs.NomOptions) FNomOptions = QString::fromUtf16(AAttributs.NomOptions);
    RecenserChamps(AAttributs, QString(), FDefauts);
}

void TOptionsWrapperEnregistrement::RecenserChamps(const TAttributsOptions& AAttributs,
                                                   const QString& APrefixe, char* ARecord) {
    for (const TChampOption& c : AAttributs.Champs) {
        const TypeDesc* type = c.Champ.TypeChamp();
        // A field whose type has no description cannot be bound and is passed over.
        if (!type) continue;
        // Addresses are taken in the defaults record; their distance from its start is the offset
        // that BindOptions later applies to both records, at any depth of nesting.
        char* champ = static_cast<char*>(c.Champ.Dans(static_cast<void*>(ARecord)));
        const QString path = APrefixe + c.Champ.Nom;
        // One entry is made for each description, so a field without any is not listed as an
        // option.
        for (const TResourceString& d : c.Descriptions)
            AjouterInfoOpt(path, LoadResString(d), int32_t(champ - FDefauts), type, c.Developpeur);
        // Descends with a longer prefix: the field urltest of demandeexportsts is listed as
        // "demandeexportsts.urltest".
        if (type->Kind == TTypeKind::tkRecord && c.SousOptions)
            RecenserChamps(*c.SousOptions(), path + u'.', champ);
    }
}

void TOptionsWrapperEnregistrement::AjouterInfoOpt(const QString& AName, const QString& ADescr,
                                                   int32_t AOffset, const TypeDesc* ATypeInf,
                                                   bool ADeveloppeur) {
    FOpts.push_back({AName, ADescr, AOffset, int32_t(ATypeInf->Taille), ATypeInf, ADeveloppeur});
}

namespace {
// The variable as the values tree would hold it, to tell whether the tree changes it.
TV ValeurDeVariable(const void* AVar, const TOptionsWrapperEnregistrement::TypeInfoOpt& AOpt) {
    // Must give the same kind of value as the binding does for each type, or an unchanged option
    // would compare as different and cause a needless warning. Enumerations are thus compared as
    // integers, and whatever remains is treated as a set.
    const TypeDesc* t = AOpt.TypeInf;
    if (t == TypeInfo<bool>()) return TV(*static_cast<const bool*>(AVar));
    if (t == TypeInfo<uint32_t>()) return TV(*static_cast<const uint32_t*>(AVar));
    if (t == TypeInfo<int32_t>()) return TV(*static_cast<const int32_t*>(AVar));
    if (t == TypeInfo<QString>()) return TV(*static_cast<const QString*>(AVar));
    if (t->Kind == TTypeKind::tkEnumeration) return TV(int32_t(t->LireOrdinal(AVar)));
    TV v;
    v.TypeProp = TProprietes::tvSet;
    v.VSet = OctetsEnsemble(AVar, AOpt.Taille, t);
    return v;
}
}  // namespace

void TOptionsWrapperEnregistrement::BindOptions(TypeModeLiaison AMode) {
    // A set not yet bound to a record has no variables to work on.
    if (!FAddrGlobale) return;
    for (const TypeInfoOpt& o : FOpts) {
        void* var = FAddrGlobale + o.Offset;
        // Applies to validation only: on initialisation developer options are still bound, so the
        // editor lists them in every mode.
        if (AMode == mlValidWrapper && o.Developpeur && !ModeDeveloppeurOptions()) {
            TV v;
            // Warns only when the tree would have changed the variable; a file that merely repeats
            // the current value is silent.
            if (FValeurOptions.ChercherValeur(o.Name, v) && !(v == ValeurDeVariable(var, o)))
                qCWarning(lcOptions).noquote()
                    << Format(LoadResString(OptionsWrapper_RS_OptionDeveloppeurIgnoree), {o.Name});
            // Skips the binding, so the variable keeps its value while the tree keeps the refused
            // one.
            continue;
        }
        const void* def = FDefauts + o.Offset;
        const TypeDesc* t = o.TypeInf;
        // Simple types are recognised by the identity of their description, enumerations and sets
        // by their kind. A nested record matches no case, which is right because its fields have
        // entries of their own.
        if (t == TypeInfo<bool>())
            Bind(o.Name, *static_cast<bool*>(var), *static_cast<const bool*>(def), o.Descr, AMode);
        else if (t == TypeInfo<uint32_t>())
            Bind(o.Name, *static_cast<uint32_t*>(var), *static_cast<const uint32_t*>(def), o.Descr, AMode);
        else if (t == TypeInfo<int32_t>())
            Bind(o.Name, *static_cast<int32_t*>(var), *static_cast<const int32_t*>(def), o.Descr, AMode);
        else if (t == TypeInfo<QString>())
            Bind(o.Name, *static_cast<QString*>(var), *static_cast<const QString*>(def), o.Descr, AMode);
        else if (t->Kind == TTypeKind::tkEnumeration)
            BindEnum(o.Name, var, def, t, o.Descr, AMode);
        else if (t->Kind == TTypeKind::tkSet)
            BindSet(o.Name, var, def, o.Taille, t, o.Descr, AMode);
    }
}

}  // namespace orv
