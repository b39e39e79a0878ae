/*
 * Builds the tables of translated texts and answers lookups by name or by resource number. A table
 * is filled in two steps: the module's "CHAINES" resource gives names and texts, then the DRC
 * listings attach numbers to those names and add their own text for names still missing. A
 * language change prepares a second table in AvantChangementDeLangue and swaps it in only in
 * ApresChangementDeLangue, so a refused module leaves the current texts in place. One dictionary
 * serves the process; it is made on the main thread at the first request and reached by the free
 * functions through Traduire.
 */
#include "foundation/application/DictionnaireTraductions.h"

#include <algorithm>
#include <cctype>

#include "foundation/application/ApplicationKestrany.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/FluxTexte.h"
#include "foundation/runtime/FonctionsChaines.h"
#include "foundation/runtime/Traces.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

namespace orv {

namespace {

// The DRC identifier that only a complete language module translates.
constexpr int32_t IdRessourceControle = 65535;

const TEntitesXml& EntitesXml() {
    static const TEntitesXml entites;
    return entites;
}

QString CleMinuscule(const QString& ACle) {
    return AnsiLowerCase(ACle);
}

// The text of the string-table line of ANom at or after APosition, escapes resolved;
// the position moves past its closing quote. Empty, position unchanged, when absent.
QString LireValeurDRC(const QString& ANom, const QString& ATexte, qsizetype& APosition) {
    // The tab before and the comma after make the whole name match: looking for "RS_Oui" finds
    // neither "RS_Oui2" nor "AutreRS_Oui".
    const QString motif = u'\t' + ANom + QStringLiteral(",\t");
    const qsizetype debut = ATexte.indexOf(motif, APosition);
    if (debut < 0) return {};
    const qsizetype n = ATexte.size();
    qsizetype i = debut + motif.size();
    if (i < n && ATexte[i] == u'L') ++i;
    if (i < n && ATexte[i] == u'"') ++i;
    QString valeur;
    while (i < n && ATexte[i] != u'"') {
        // A backslash that ends the text has nothing to escape and is kept as an ordinary
        // character.
        if (ATexte[i] != u'\\' || i + 1 >= n) {
            valeur += ATexte[i++];
            continue;
        }
        const QChar c = ATexte[i + 1];
        i += 2;
        // Exactly four hexadecimal digits make a character code: \x00e9 gives "é". With fewer, as
        // in \x41 just before the closing quote, the x stands for itself and the result is "x41".
        const QStringView chiffres = QStringView(ATexte).mid(i, 4);
        const bool hexa =
            c == u'x' && chiffres.size() == 4 && std::all_of(chiffres.begin(), chiffres.end(), [](QChar h) {
                // The test below 128 comes first because isxdigit is only defined for values that
                // fit an unsigned char.
                return h.unicode() < 128 && std::isxdigit(h.unicode());
            });
        const uint code = hexa ? chiffres.toUInt(nullptr, 16) : 0;
        if (c == u'r') {
            valeur += u'\r';
        } else if (c == u'n') {
            valeur += u'\n';
        } else if (hexa) {
            valeur += QChar(char16_t(code));
            i += 4;
        } else {
            valeur += c;  // any other escaped character stands for itself
        }
    }
    // Without a closing quote i is already n, and the position must not go past the end.
    APosition = qMin(i + 1, n);
    return NormaliserSautsDeLigne(valeur);
}

}  // namespace

// ---- TTableTraductions ------------------------------------------------------------

bool TTableTraductions::CreerTraduction(const QString& ACle, int32_t AIdRessource, TypeHandleModule AModule,
                                        const QString& AValeur) {
    // The first entry of a name wins: a later one, even in another case, is refused and changes
    // nothing.
    const QString cle = CleMinuscule(ACle);
    if (FDictParCle.contains(cle)) return false;
    auto t = std::make_unique<TTraduction>(TTraduction{ACle, AIdRessource, AModule, AValeur});
    // The number index holds plain pointers into the entries owned by FDictParCle; moving the
    // unique_ptr below does not move the entry, so the pointer stays good. The pair 0, 0 means "no
    // number yet" and is not indexed.
    if (AIdRessource != 0 || AModule != 0) FDictParIdRessource[{AIdRessource, AModule}] = t.get();
    FDictParCle.emplace(cle, std::move(t));
    return true;
}

void TTableTraductions::ModifierTraduction(TTraduction* AArticleTraduction, int32_t AIdRessource,
                                           TypeHandleModule AModule) {
    // The old pair must leave the index before the fields change, or a lookup by the former number
    // would still find this entry.
    if (AArticleTraduction->FIdRessource != 0 || AArticleTraduction->FModule != 0)
        FDictParIdRessource.erase({AArticleTraduction->FIdRessource, AArticleTraduction->FModule});
    AArticleTraduction->FIdRessource = AIdRessource;
    AArticleTraduction->FModule = AModule;
    if (AIdRessource != 0 || AModule != 0) FDictParIdRessource[{AIdRessource, AModule}] = AArticleTraduction;
}

TTraduction* TTableTraductions::ChercherTraduction(const QString& ACle) const {
    auto it = FDictParCle.find(CleMinuscule(ACle));
    return it == FDictParCle.end() ? nullptr : it->second.get();
}

TTraduction* TTableTraductions::ChercherTraduction(int32_t AIdRessource, TypeHandleModule AModule) const {
    auto it = FDictParIdRessource.find({AIdRessource, AModule});
    return it == FDictParIdRessource.end() ? nullptr : it->second;
}

void TTableTraductions::PersonnaliserTraductions(IPersonnalisationTraductions* APersonnalisation) {
    if (!APersonnalisation) return;
    for (auto& [cle, t] : FDictParCle) APersonnalisation->PersonnaliserTraduction(t->FValeur);
}

// A count of 1 means the table alone holds the text. From 2 on, another QString shares it, and the
// entry is traced; a text without a counted buffer is taken as 1. The prefixes are tested in lower
// case because the map's keys are lowered.
void TTableTraductions::VerifierCompteursDeReferences(TCustomTraceur* ATraceur) const {
    for (const auto& [cle, t] : FDictParCle) {
        const auto* d = const_cast<QString&>(t->FValeur).data_ptr().d_ptr();
        const int compteur = d ? d->ref_.loadRelaxed() : 1;
        if (compteur < 2 || cle.startsWith(u"rtlconsts_") || cle.startsWith(u"sysconst_")) continue;
        TracerChaine(ATraceur, LoadResString(DictionnaireTraductions_RS_CompteurReferences),
                     {t->FCle, compteur});
    }
}

// ---- Table builders ----------------------------------------------------------------

void ChargerChaines(TypeHandleModule AModule, TTableTraductions& ATable) {
    QByteArray octets;
    // Leaves the table empty, which AvantChangementDeLangue takes as a refusal.
    if (!TModulesDeRessources::LireRessource(AModule, QStringLiteral("CHAINES"), octets)) return;
    const QString texte = QString::fromUtf8(octets);
    static const QString marque = QStringLiteral("cle=\"");
    static const QString finCle = QStringLiteral("\">");
    static const QString finValeur = QStringLiteral("</chaine>");
    qsizetype p = texte.indexOf(marque);
    while (p >= 0) {
        const qsizetype debutCle = p + marque.size();
        const qsizetype fc = texte.indexOf(finCle, debutCle);
        // An entry cut short ends the reading; those before it stay in the table.
        if (fc < 0) break;
        const qsizetype debutValeur = fc + finCle.size();
        const qsizetype fv = texte.indexOf(finValeur, debutValeur);
        if (fv < 0) break;
        const QString cle = DecoderEntites(texte.mid(debutCle, fc - debutCle), EntitesXml(), false);
        // Line breaks are normalised before the entities are decoded, so a break written as an
        // entity keeps its exact form.
        const QString valeur = DecoderEntites(
            NormaliserSautsDeLigne(texte.mid(debutValeur, fv - debutValeur)), EntitesXml(), false);
        // Stored without a number: AnalyserDRC attaches it when a listing defines the same name.
        ATable.CreerTraduction(cle, 0, 0, valeur);
        // Resuming after the closing tag keeps a "cle=" inside a translated text from being taken
        // for an entry.
        p = texte.indexOf(marque, fv + finValeur.size());
    }
}

void AnalyserDRC(TTableTraductions& ATable, const QString& ATexteDRC, TypeHandleModule AModule) {
    static const QString define = QStringLiteral("#define ");
    qsizetype positionValeurs = 0;  // only moves forward: the table is scanned once
    qsizetype p = ATexteDRC.indexOf(define);
    while (p >= 0) {
        const qsizetype debutNom = p + define.size();
        const qsizetype blanc = ATexteDRC.indexOf(u' ', debutNom);
        if (blanc < 0) break;
        const QString nom = ATexteDRC.mid(debutNom, blanc - debutNom);
        // Five characters are read: "#define RS_Oui 64999" gives the name RS_Oui and the number
        // 64999. Anything that is no integer raises and ends the whole analysis.
        const QString texteId = ATexteDRC.mid(blanc + 1, 5);
        int id = 0;
        if (!TryStrToInt(texteId, id)) throw EConvertError(SysConst_SInvalidInteger, {texteId});
        p = ATexteDRC.indexOf(define, blanc + 1 + texteId.size());

        if (TTraduction* t = ATable.ChercherTraduction(nom)) {
            // An entry from "CHAINES" still has number 0 here. Another value means a listing has
            // already defined the name, so names must be unique across the DRC file and the
            // listings of all code modules.
            if (t->FIdRessource != 0)
                throw Exception(LoadResString(DictionnaireTraductions_RS_ChaineDupliquee) + nom);
            ATable.ModifierTraduction(t, id, AModule);  // keeps the translated text
        } else {
            // The search starts where the last text ended, so the string lines must follow the
            // order of the #define lines. Names already translated are not looked up, and their
            // lines are simply skipped by the next search.
            const QString valeur = LireValeurDRC(nom, ATexteDRC, positionValeurs);
            if (!valeur.isEmpty()) ATable.CreerTraduction(nom, id, AModule, valeur);
        }
    }
}

// ---- TDictionnaireTraductions ------------------------------------------------------------

TDictionnaireTraductions::TDictionnaireTraductions(const QString& ANomFichierDRC)
    : TObjetInterfacable(true),
      FTableCourante(std::make_unique<TTableTraductions>()),
      FModuleTable(TModulesDeCode::HandleRessources(TModulesDeCode::ModulePrincipal())),
      FNomFichierDRCDictionnaire(ANomFichierDRC) {
    // The translations go in before the listings, since the first text of a name wins.
    // FModuleTable is whatever handle the program reads its texts from at this moment, so a
    // dictionary made after a module was attached starts in that language.
    ChargerChaines(FModuleTable, *FTableCourante);
    ChargerDRC(*FTableCourante);
}

// The listing file counts as the program's own. Numbers are recorded with the instance handle, not
// the resource handle, so they stay valid when the language changes and two code modules may use
// the same number.
void TDictionnaireTraductions::ChargerDRC(TTableTraductions& ATable) {
    if (!FNomFichierDRCDictionnaire.isEmpty()) {
        TFichierTexte f(FNomFichierDRCDictionnaire, QIODevice::ReadOnly);
        QString texte;
        f.LireContenu(texte, TEncoding::ANSI());
        AnalyserDRC(ATable, texte, TModulesDeCode::ModulePrincipal());
    }
    for (const TypeModuleCode& m : TModulesDeCode::Liste()) {
        QByteArray octets;
        if (TModulesDeRessources::LireRessource(m.Instance, QStringLiteral("DRC"), octets))
            AnalyserDRC(ATable, DecoderTexte(octets, TEncoding::ANSI()), m.Instance);
    }
}

bool TDictionnaireTraductions::AvantChangementDeLangue(TypeHandleModule AModule) {
    std::lock_guard verrou(FVerrou);
    auto table = std::make_unique<TTableTraductions>();
    ChargerChaines(AModule, *table);
    // Tested before the listings are read: they would add their own texts and hide the fact that
    // the module translates nothing.
    if (table->NombreArticles() == 0) return false;
    ChargerDRC(*table);
    // Kept aside until every other registered object has answered. If one refuses, this table just
    // waits and is replaced by the next accepted module; if ChargerDRC raises, nothing has
    // changed.
    FTableEnAttente = std::move(table);
    FModuleEnAttente = AModule;
    return true;
}

void TDictionnaireTraductions::ApresChangementDeLangue(TypeHandleModule) {
    std::lock_guard verrou(FVerrou);
    // The move below empties FTableEnAttente, so a second call, or one without an accepted module,
    // does nothing.
    if (!FTableEnAttente) return;
    FTableCourante = std::move(FTableEnAttente);
    FModuleTable = std::exchange(FModuleEnAttente, 0);
}

// The text is copied while the lock is held, so it outlives a table replaced by a language change.
// An unknown name gives an empty text.
QString TDictionnaireTraductions::TraductionParCle(const QString& ACle) {
    std::lock_guard verrou(FVerrou);
    const TTraduction* t = FTableCourante->ChercherTraduction(ACle);
    return t ? t->FValeur : QString();
}

QString TDictionnaireTraductions::TraductionParIdRessource(int32_t AIdRessource, TypeHandleModule AModule) {
    std::lock_guard verrou(FVerrou);
    const TTraduction* t = FTableCourante->ChercherTraduction(AIdRessource, AModule);
    return t ? t->FValeur : QString();
}

void TDictionnaireTraductions::PersonnaliserTraductions(IPersonnalisationTraductions* APersonnalisation) {
    std::lock_guard verrou(FVerrou);
    FTableCourante->PersonnaliserTraductions(APersonnalisation);
}

// The two lookups lock FVerrou again while it is held here, so it has to be a recursive mutex.
bool TDictionnaireTraductions::ModuleDeRessourcesValide() {
    std::lock_guard verrou(FVerrou);
    const TypeHandleModule principal = TModulesDeCode::ModulePrincipal();
    // The program's own handle means that no language module is in use.
    if (FModuleTable == principal) return false;
    return !TraductionParIdRessource(IdRessourceControle, principal).isEmpty() &&
           !TraductionParCle(QString::fromLatin1(ChangementDeLangue_RS_LocaleModuleDeRessources.Nom))
                .isEmpty();
}

// ---- The process's dictionary ------------------------------------------------------------

namespace {

struct EtatSingleton {
    Ref<IDictionnaireTraductions> dictionnaire;
    bool enConstruction = false;
    bool finalise = false;
    QString nomFichierDRC;
};

// Never destroyed: the finalisation at program end still reads it.
EtatSingleton& Singleton() {
    static EtatSingleton* e = new EtatSingleton;
    return *e;
}

}  // namespace

// Answers null on another thread when none exists yet, and also while the dictionary is being
// built: a translation asked for by its constructor must not start a second construction.
Ref<IDictionnaireTraductions> TSingletonDictionnaireTraductions::GetDictionnaire() {
    EtatSingleton& e = Singleton();
    if (e.dictionnaire || e.enConstruction) return e.dictionnaire;
    if (!EstThreadPrincipal()) return {};

    // Lowers the flag on an exception too; left up, it would make every later call answer null.
    struct Drapeau {
        bool& b;
        explicit Drapeau(bool& x) : b(x) { b = true; }
        ~Drapeau() { b = false; }
    } construction(e.enConstruction);
    Ref<IDictionnaireTraductions> d(Creer<TDictionnaireTraductions>(e.nomFichierDRC));
    // After Finaliser each call builds a dictionary that belongs to its caller alone, neither kept
    // nor registered.
    if (!e.finalise) {
        e.dictionnaire = d;
        TChangementDeLangue::EnregistrerNotifiable(d.get());
        Recenser(&TSingletonDictionnaireTraductions::Finaliser);
    }
    return d;
}

// Unregisters while the reference is still held, then marks the end so that no later request
// stores a new dictionary.
void TSingletonDictionnaireTraductions::Finaliser() {
    EtatSingleton& e = Singleton();
    if (e.dictionnaire) TChangementDeLangue::DesenregistrerNotifiable(e.dictionnaire.get());
    e.finalise = true;
    e.dictionnaire = nullptr;
}

// The name is read when the dictionary is made, so it must be set before the first translation; a
// dictionary that exists keeps its own copy.
void DefinirNomFichierDRC(const QString& ANomFichier) {
    Singleton().nomFichierDRC = ANomFichier;
}

QString NomFichierDRC() {
    return Singleton().nomFichierDRC;
}

namespace {

// AFaire(dictionary), or an empty text without one. A base's load translates its messages
// on its worker threads too: the dictionary made, it is used without taking a reference,
// since its count is not atomic and counts taken from several threads at once get lost
// (the object then freed under its users, the program crashing as it ends). The singleton
// holds it until the program's end; only the main thread makes it.
template <class F>
QString Traduire(F&& AFaire) {
    if (IDictionnaireTraductions* d = Singleton().dictionnaire.get()) return AFaire(*d);
    if (!EstThreadPrincipal()) return {};
    // The local reference matters after Finaliser, when nothing else holds the dictionary during
    // the call.
    const Ref<IDictionnaireTraductions> d = TSingletonDictionnaireTraductions::GetDictionnaire();
    return d ? AFaire(*d) : QString();
}

}  // namespace

QString TraduireRessourceParNom(const char* ANom) {
    return Traduire(
        [&](IDictionnaireTraductions& d) { return d.TraductionParCle(QString::fromLatin1(ANom)); });
}

QString TraduireChaineRessource(int32_t AIdRessource, TypeHandleModule AModule) {
    return Traduire(
        [&](IDictionnaireTraductions& d) { return d.TraductionParIdRessource(AIdRessource, AModule); });
}

// Locale 0 selects the "Defaut" module. The answer is not used: without a module the program goes
// on in French.
void InstallerTraductions() {
    DefinirTraducteurRessources(&TraduireRessourceParNom);
    TChangementDeLangue::ChargerModuleDeRessources(0, nullptr);
}

// Raises as well when the built-in French is in use, since ModuleDeRessourcesValide requires a
// loaded language module.
void VerifierModuleDeRessources() {
    const Ref<IDictionnaireTraductions> d = TSingletonDictionnaireTraductions::GetDictionnaire();
    if (!d || !d->ModuleDeRessourcesValide())
        throw Exception(LoadResString(DictionnaireTraductions_RS_InstallationIncorrecte));
}

}  // namespace orv
