/*
 * Exports cursuses, modules and their subject entries as a flat table, and rebuilds them from such
 * a table. Both directions share one set of fixed columns, followed by a duration column per
 * course type of the base, so the fields must be declared against the base in use. The export
 * first builds a complete list of number quadruples, then turns one into field values at each
 * call. The import handles each line by itself, finding or creating subject, module and cursus
 * before linking them. The exception is the choice label, which is remembered from one line to the
 * next, so line order matters in both directions.
 */
#include "exchange/tables/ImportExportCursus.h"

#include <algorithm>
#include <cmath>

#include "exchange/planning/RechercheCreationOV.h"
#include "exchange/tables/ColonnesTable.h"
#include "exchange/tables/ValeursLigneImport.h"
#include "model/planning/Cursus.h"
#include "model/planning/ReferencesCours.h"
#include "model/schema/BaseXiOV.h"
#include "platform/Locale.h"

namespace orv {

ORV_RESOURCESTRING(ExportCursus_RS_Numero, u"N° d'enregistrement");
ORV_RESOURCESTRING(ExportCursus_RS_CurCode, u"Cursus - Code");
ORV_RESOURCESTRING(ExportCursus_RS_CurNom, u"Cursus - Nom");
ORV_RESOURCESTRING(ExportCursus_RS_ModCode, u"Module - Code");
ORV_RESOURCESTRING(ExportCursus_RS_ModNom, u"Module - Nom");
ORV_RESOURCESTRING(ExportCursus_RS_Matiere, u"Matière");
ORV_RESOURCESTRING(ExportCursus_RS_MatCode, u"Matière - Code");
ORV_RESOURCESTRING(ExportCursus_RS_MatNom, u"Matière - Libellé");
ORV_RESOURCESTRING(ExportCursus_RS_MatId, u"Matière - UID-Identifiant");
ORV_RESOURCESTRING(ExportCursus_RS_ECTS, u"ECTS");
ORV_RESOURCESTRING(ExportCursus_RS_Nature, u"Nature");

namespace {

// The export writes this text on label lines and the import lists it among the accepted natures.
// EstObligatoireAChoix compares with its own lowered copy of the text, so a change here has to be
// made there too.
constexpr char16_t cObligatoireAChoix[] = u"Obligatoire à choix";

// The fixed columns; the course types' durations follow, one per type of the base.
const TColonnesTable& ColonnesFixes() {
    using enum TypeGenreColonne;
    // Built once and shared by the view, the export and the import. The keys in the first column
    // are repeated as literals where fields are bound or declared, so renaming one means changing
    // those calls as well.
    static const TColonnesTable c = {
        {u"NUMERO", &ExportCursus_RS_Numero, 10, Chaine},
        {u"CURCODE", &ExportCursus_RS_CurCode, 255, Chaine, Aucun, u"CUR_CODE"},
        {u"CURNOM", &ExportCursus_RS_CurNom, 255, Chaine, Aucun, u"CUR_NOM"},
        {u"MODCODE", &ExportCursus_RS_ModCode, 255, Chaine, Aucun, u"MOD_CODE"},
        {u"MODNOM", &ExportCursus_RS_ModNom, 255, Chaine, Aucun, u"MOD_NOM"},
        {u"MATIERE", &ExportCursus_RS_Matiere, 0},
        {u"MATCODE", &ExportCursus_RS_MatCode, 255},
        {u"MATNOM", &ExportCursus_RS_MatNom, 255},
        {u"MATID", &ExportCursus_RS_MatId, 255},
        {u"MATECTS", &ExportCursus_RS_ECTS, 8, Double, Double, u"MAT_ECTS"},
        {u"NATURE", &ExportCursus_RS_Nature, 30, Chaine},
    };
    return c;
}

// The course types of the base in their table's order.
std::vector<uint32_t> Typologies(TBaseXiOV* ABase) {
    // Without a base there are no course types, which leaves callers with the fixed columns and
    // keeps them from calling NomTypologie.
    if (!ABase) return {};
    auto* table = ABase->ObjetRequis<TXiTypologieCours>();
    return table ? table->ListeNumeros() : std::vector<uint32_t>{};
}

// Both the base and the article are dereferenced unchecked: pass a non-null base and a number
// taken from Typologies on that same base.
QString NomTypologie(TBaseXiOV* ABase, uint32_t AType) {
    return ABase->ObjetRequis<TXiTypologieCours>()->GetPointeurArticleExistant(AType)->Nom;
}

// "TYPE_" and the type's name without its "~": TD~1 gives TYPE_TD1.
QString ReferenceTypologie(const QString& ANom) {
    return u"TYPE_"_qs + QString(ANom).remove(u'~');
}

// The type rows take their key from ReferenceTypologie, as do the fields declared by the export
// and the import. All three must keep deriving it the same way for a column to be matched with its
// field.
TListeViewImportExportChamps LignesDeLaBase(TBaseXiOV* ABase) {
    TListeViewImportExportChamps l = ColonnesFixes().Vue();
    for (const uint32_t t : Typologies(ABase)) {
        const QString nom = NomTypologie(ABase, t);
        l.push_back({ReferenceTypologie(nom), nom, 8});
    }
    return l;
}

// The label test of the nature: the letters A to Z lowered, nothing else.
bool EstObligatoireAChoix(const QString& ANature) {
    // Works on a copy, adding 32 to go from an ASCII capital to its small letter. "OBLIGATOIRE à
    // CHOIX" therefore matches, while "OBLIGATOIRE À CHOIX" does not, since the accented capital
    // is left as it is.
    QString t = ANature;
    for (QChar& c : t)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return t == QStringView(u"obligatoire à choix");
}

}  // namespace

// --- Export ---

TListeViewImportExportChamps TExportCursusEtModules::ConstruireListeViewChamps(TBaseXiOV* ABase) {
    return TChampExportMatieres::RemplacerRacineListeViewChamps(u"MATIERE"_qs, u"_MAT"_qs,
                                                                LignesDeLaBase(ABase));
}

void TExportCursusEtModules::DeclarerChamps() {
    TExportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesFixes();
    c.DeclarerExport(*this);
    // Binding comes after DeclarerExport, which has to have created the fields these members are
    // to point to.
    c.Lier(*this, u"NUMERO", FNumero, u"CURCODE", FCurCode, u"CURNOM", FCurNom, u"MODCODE", FModCode,
           u"MODNOM", FModNom, u"NATURE", FNature, u"MATECTS", FECTS);
    // The subject's root: its members are the subject's own columns.
    FMatiere = AjouterChamp(std::make_unique<TChampExportMatieres>(u"MATIERE"_qs));
    // Emptied first so that declaring the fields again does not leave entries for earlier ones.
    // Each entry pairs a type's number with its field; ProchainTupleExport uses that number to put
    // a quota in the right column.
    FDurees.clear();
    for (const uint32_t t : Typologies(FXiBase)) {
        const QString nom = NomTypologie(FXiBase, t);
        FDurees.push_back({t, AjouterChamp(std::make_unique<TChampExportDureeOV>(ReferenceTypologie(nom), nom,
                                                                                 false, FXiBase))});
    }
}

// Appends the lines of one element, a module or a cursus, in ascending order of entry number.
// AAjoute is raised when an entry is added and is never lowered, so a caller can pass a flag that
// already sums up earlier calls.
void TExportCursusEtModules::AjouterApports(uint32_t ACursus, uint32_t AModule, uint32_t AElement,
                                            TypeGenreApport AGenre, bool& AAjoute) {
    auto& matieres = *FXiBase->ObjetRequis<TXiMatiereCursus>();
    std::vector<uint32_t> apports = matieres.GetMatieresDeElement(AElement, AGenre);
    std::sort(apports.begin(), apports.end());
    bool libelleListe = false;
    for (const uint32_t a : apports) {
        const uint32_t libelle = matieres.GetPointeurArticleExistant(a)->NumeroLibelle;
        // The label's own line, with 0 as its entry, goes before the labelled entry because the
        // import ties choices to the label it has already read. With entries 10 and 11 under label
        // 4, in module 2 of cursus 5, the list receives {5,2,4,0}, {5,2,4,10} and {5,2,4,11}.
        if (libelle && !libelleListe) {
            FListeTriplet.push_back({ACursus, AModule, libelle, 0});
            libelleListe = true;
        }
        FListeTriplet.push_back({ACursus, AModule, libelle, a});
        AAjoute = true;
    }
}

void TExportCursusEtModules::InitialiserExport(TCibleExport&) {
    TChampImportExport::SetLocaleMode(LCID_FRANCAIS);
    // ProchainTupleExport increments before reading, so -1 makes its first call land on index 0.
    FCptData = -1;
    FListeTriplet.clear();
    FListeModuleDejaTraite.clear();
    auto& cursus = *FXiBase->ObjetRequis<TXiCursus>();
    auto& modules = *FXiBase->ObjetRequis<TXiModule>();
    auto& relations = *FXiBase->ObjetRequis<TXiRelationCursusModule>();
    std::vector<uint32_t> listeCursus, listeModules;
    cursus.CleLibelleCode()->TrierNumeros(cursus.ListeNumeros(), listeCursus, true);
    modules.CleLibelleCode()->TrierNumeros(modules.ListeNumeros(), listeModules, true);
    for (const uint32_t c : listeCursus) {
        const std::vector<uint32_t> lies = relations.GetModulesDuCursus(c);
        bool ajoute = false;
        // Walks the sorted list of all modules and filters it by the links, rather than walking
        // the links, so that modules come out in label and code order under each cursus.
        for (const uint32_t m : listeModules) {
            if (std::find(lies.begin(), lies.end(), m) == lies.end()) continue;
            bool apports = false;
            AjouterApports(c, m, m, TypeGenreApport::ApportModule, apports);
            // Marked only once it has written an entry under some cursus; the last loop skips
            // marked modules. A module linked to two cursuses is still written under both, as this
            // loop does not consult the marks.
            if (apports) FListeModuleDejaTraite.push_back(m);
            ajoute = ajoute || apports;
        }
        // Entries held directly by the cursus follow those of its modules and carry module 0.
        AjouterApports(c, 0, c, TypeGenreApport::ApportCursus, ajoute);
        // A cursus that produced no entry, directly or through a module, still gets one line with
        // its code and name.
        if (!ajoute) FListeTriplet.push_back({c, 0, 0, 0});
    }
    // Modules that wrote nothing under a cursus are listed here with cursus 0, with their entries
    // if they have some, otherwise on a single bare line.
    for (const uint32_t m : modules.ListeNumeros()) {
        if (std::find(FListeModuleDejaTraite.begin(), FListeModuleDejaTraite.end(), m) !=
            FListeModuleDejaTraite.end())
            continue;
        bool apports = false;
        AjouterApports(0, m, m, TypeGenreApport::ApportModule, apports);
        if (!apports) FListeTriplet.push_back({0, m, 0, 0});
    }
    // The counters start at 1 because the first line has no predecessor to be compared with.
    FCptCursus = FCptModule = FCptApport = 1;
    if (FProgression) {
        FProgression->SetValeurMax(uint32_t(FListeTriplet.size()));
        FProgression->SetValeur(0);
    }
}

bool TExportCursusEtModules::ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) {
    ++FCptData;
    // Numbers restart at 1 below the level that changes. Cursus and module pairs (5,2), (5,2),
    // (5,3), (6,0) give 1.1.1, 1.1.2, 1.2.1 and 2.1.1. Lines with cursus 0 are adjacent at the end
    // of the list, so they share one first number.
    if (FCptData > 0 && FCptData < int(FListeTriplet.size())) {
        const TCursusModuleApport &e = FListeTriplet[size_t(FCptData)],
                                  &p = FListeTriplet[size_t(FCptData - 1)];
        if (e.NumCursus != p.NumCursus) {
            ++FCptCursus;
            FCptModule = FCptApport = 1;
        } else if (e.NumModule != p.NumModule) {
            ++FCptModule;
            FCptApport = 1;
        } else {
            ++FCptApport;
        }
    }
    // Covers the end of the list as well as an empty one, where the first call already finds index
    // 0 out of range.
    if (FCptData < 0 || FCptData >= int(FListeTriplet.size())) return false;
    const TCursusModuleApport& e = FListeTriplet[size_t(FCptData)];
    FNumero->FVal =
        QString::number(FCptCursus) + u'.' + QString::number(FCptModule) + u'.' + QString::number(FCptApport);
    // The field objects are reused from line to line, so whatever this line does not fill must be
    // reset, here and just below, or the previous line's value would be written again.
    for (TChampExportString* c : {FCurCode, FCurNom, FModCode, FModNom, FNature}) c->FVal.clear();
    if (e.NumCursus) {
        const TypeCursus& c = *FXiBase->ObjetRequis<TXiCursus>()->GetPointeurArticleExistant(e.NumCursus);
        FCurCode->FVal = c.Code;
        FCurNom->FVal = c.Libelle;
    }
    if (e.NumModule) {
        const TypeModule& m = *FXiBase->ObjetRequis<TXiModule>()->GetPointeurArticleExistant(e.NumModule);
        FModCode->FVal = m.Code;
        FModNom->FVal = m.Libelle;
    }
    FECTS->FVal = 0;
    FMatiere->SetValeurs(FXiBase, {});
    for (const TDureeType& d : FDurees) d.Duree->SetEnCentiemeHeure(0);
    // No entry means either a label line or a bare cursus or module; the latter leaves with the
    // subject, nature and durations blank.
    if (!e.NumMatiere) {
        const TypeLibelleMatiereCursus* l = nullptr;
        if (e.NumLibelle &&
            FXiBase->ObjetRequis<TXiLibelleMatiereCursus>()->TrouverPointeurArticle(e.NumLibelle, l)) {
            FECTS->FVal = l->ECTS;
            FMatiere->SetLibelleSeul(l->Libelle);
            // So that a re-import recreates the label rather than a subject named after it.
            FNature->FVal = QString::fromUtf16(cObligatoireAChoix);
        }
        return true;
    }
    const TypeMatiereCursus& m =
        *FXiBase->ObjetRequis<TXiMatiereCursus>()->GetPointeurArticleExistant(e.NumMatiere);
    FECTS->FVal = m.ECTS;
    NatureApportEnChaine(m.Nature, FNature->FVal);
    FMatiere->SetValeurs(FXiBase, {m.NumeroMatiere});
    auto& apports = *FXiBase->ObjetRequis<TXiApportCursus>();
    // Spreads the entry's quotas over the type columns, in hundredths of an hour: 150 stands for
    // an hour and a half. Types without a quota keep the 0 set above.
    for (const uint32_t a : apports.GetApportsDeMatiereCursus(e.NumMatiere)) {
        const TypeApportCursus& q = *apports.GetPointeurArticleExistant(a);
        for (const TDureeType& d : FDurees)
            if (d.NumeroTypologie == q.NumeroType) d.Duree->SetEnCentiemeHeure(q.QuotiteMatiere);
    }
    return true;
}

void TExportCursusEtModules::FinaliserExport() {
    FListeTriplet.clear();
    FListeModuleDejaTraite.clear();
}

TypeListeString TExportCursusEtModules::GetNomRefChampsParNomColonneAffichage(const QString&) {
    return {};
}

// --- Import ---

TImportCursusEtModules::~TImportCursusEtModules() = default;

// The import offers the shared rows unchanged, whereas the export passes the same list to
// TChampExportMatieres to replace its MATIERE root.
TListeViewImportExportChamps TImportCursusEtModules::ConstruireListeViewChamps(TBaseXiOV* ABase) {
    return LignesDeLaBase(ABase);
}

void TImportCursusEtModules::DeclarerChamps() {
    TImportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesFixes();
    // Keeps a raw pointer for ValiderTuple before ownership moves into a composite. Moving the
    // unique_ptr does not move the field, so the pointer holds as long as the composite does.
    const auto chaine = [&](const char16_t* ANom, bool AObligatoire, TChampImportString*& AChamp) {
        auto r = c.ImporterAvecLargeur<TChampImportString>(ANom, AObligatoire);
        AChamp = r.get();
        return r;
    };
    const auto composite = [](std::vector<std::unique_ptr<TChampImportExport>> AChamps, const char16_t* ANom,
                              bool AObligatoire) {
        return TChampImportExport::CreateComposite<TChampImportComposite>(
            std::move(AChamps), QString::fromUtf16(ANom), AObligatoire);
    };
    std::vector<std::unique_ptr<TChampImportExport>> cursus, module, racine, idOuNom, matiere;
    cursus.push_back(chaine(u"CURCODE", false, FCursusCode));
    cursus.push_back(chaine(u"CURNOM", true, FCursusNom));
    module.push_back(chaine(u"MODCODE", false, FModuleCode));
    module.push_back(chaine(u"MODNOM", true, FModuleNom));
    racine.push_back(composite(std::move(cursus), u"CURSUS", false));
    racine.push_back(composite(std::move(module), u"MODULE", false));
    // Within each group the name is mandatory and the code optional. CURSUS and MODULE are each
    // optional inside the mandatory ROOT.
    AjouterChamp(composite(std::move(racine), u"ROOT", true));
    idOuNom.push_back(chaine(u"MATNOM", false, FMatiereNom));
    idOuNom.push_back(chaine(u"MATID", false, FMatiereId));
    matiere.push_back(composite(std::move(idOuNom), u"IDOUNOM", true));
    matiere.push_back(chaine(u"MATCODE", false, FMatiereCode));
    AjouterChamp(composite(std::move(matiere), u"MATIERE", false));
    c.DeclarerImport(*this);
    // Fetched after DeclarerImport, since nothing else in this method adds MATECTS.
    FMatECTS = c.Champ<TChampImportDouble>(*this, u"MATECTS");
    FNature = c.AjouterImport<TChampImportEnumere>(*this, u"NATURE", false);
    // Both spellings of the choice are listed because ValiderTuple recognises both.
    FNature->SetListeValeurs({QString::fromUtf16(cObligatoireAChoix), u"Obligatoire"_qs, u"AuChoix"_qs,
                              u"Au choix"_qs, QString()});
    FDuree.clear();
    for (const uint32_t t : Typologies(FXiBase))
        FDuree.push_back({t, AjouterChamp(std::make_unique<TChampImportDureeOV>(
                                 ReferenceTypologie(NomTypologie(FXiBase, t)), false, FXiBase))});
}

void TImportCursusEtModules::InitialiserImport(TCorrespondanceImport& ACorresp) {
    TImportOV::InitialiserImport(ACorresp);
    FNbLigneIgnoree = 0;
    // Forgets the label of a previous import, so that choices read before the first label line are
    // tied to none.
    FNumLib = 0;
    if (!FRecherche && FXiBase) FRecherche = std::make_unique<TRechercheCreationOV>(*FXiBase);
}

// A dry run accepts the line without searching or creating anything. Otherwise false refuses the
// line when a named subject, module or cursus, or the link between the last two, cannot be
// obtained.
bool TImportCursusEtModules::ValiderTuple(int, TCorrespondanceImport& ACorresp,
                                          const TypeHandlerImportExport&) {
    if (FEnSimulation) return true;
    const bool natureMappee = ACorresp.ConcerneChamp(FNature);
    // The nature is read only when its column is mapped; the same guard protects the choice test
    // further down.
    const bool ligneLibelle = natureMappee && EstObligatoireAChoix(FNature->Val());
    const QString matNom = ValeurRenseignee(FMatiereNom, ACorresp),
                  matId = ValeurRenseignee(FMatiereId, ACorresp);
    const QString modNom = ValeurRenseignee(FModuleNom, ACorresp),
                  curNom = ValeurRenseignee(FCursusNom, ACorresp);
    const double ects = ChampRenseigne(FMatECTS, ACorresp) ? FMatECTS->Val() : 0;

    uint32_t matiere = 0;
    // On a label line the subject's name is the label's text, so no subject must be looked up or
    // created from it. Elsewhere an identifier, when given, takes precedence over a search by
    // name.
    if ((!matNom.isEmpty() || !matId.isEmpty()) && !ligneLibelle) {
        bool cree = false;
        const QString code = ValeurRenseignee(FMatiereCode, ACorresp);
        matiere = matId.isEmpty()
                      ? FRecherche->TrouverOuCreerMatiere(matNom, code, cree)
                      : FRecherche->TrouverOuCreerMatiereParIdentifiant(matNom, code, matId, cree);
        if (cree) AjouterCreationEntite(u"Matiere"_qs, false);
        if (!matiere) return false;
    }
    uint32_t module = 0, cursus = 0;
    if (!modNom.isEmpty()) {
        bool cree = false;
        module = FRecherche->TrouverOuCreerModule(modNom, ValeurRenseignee(FModuleCode, ACorresp), cree);
        if (!module) return false;
        if (cree) AjouterCreationEntite(u"Module"_qs, true);
    }
    if (!curNom.isEmpty()) {
        bool cree = false;
        cursus = FRecherche->TrouverOuCreerCursus(curNom, ValeurRenseignee(FCursusCode, ACorresp), cree);
        if (!cursus) return false;
        if (cree) AjouterCreationEntite(u"Cursus"_qs, true);
    }
    // Run last on both paths, so its result decides the line. With only a cursus or only a module
    // there is nothing to link and the line is accepted.
    const auto relier = [&] {
        bool cree = false;
        return !(cursus && module) || FRecherche->TrouverOuCreerModuleDuCursus(cursus, module, cree) != 0;
    };
    if (ligneLibelle && (!modNom.isEmpty() || !matNom.isEmpty())) {
        // The subject's name serves as the label, or the module's name when there is none. The
        // label goes under the module if the line has one, otherwise under the cursus, and its
        // number stays in FNumLib for the lines that follow.
        const QString texte = matNom.isEmpty() ? modNom : matNom;
        bool cree = false;
        FNumLib = FRecherche->TrouverOuCreerLibelleMatiereCursus(texte, module ? module : cursus, ects, cree);
        return relier();
    }
    if ((cursus || module) && matiere) {
        // A choice takes the last label read; other natures pass 0 but leave FNumLib alone. After
        // a label line, the sequence "Au choix", "Obligatoire", "Au choix" ties the first and
        // third entries to that label.
        const bool auChoix =
            natureMappee && !FNature->Val().isEmpty() &&
            (AnsiSameText(FNature->Val(), u"AuChoix"_qs) || AnsiSameText(FNature->Val(), u"Au choix"_qs));
        bool cree = false;
        const uint32_t entree = FRecherche->TrouverOuCreerMatiereCursus(
            matiere, module ? module : cursus,
            module ? TypeGenreApport::ApportModule : TypeGenreApport::ApportCursus, auChoix ? FNumLib : 0,
            ects, cree);
        // Only filled duration columns are applied, so a blank cell sends no change for its type.
        if (entree)
            for (const DureeParTypologie& d : FDuree)
                if (ChampRenseigne(d.Duree, ACorresp))
                    FRecherche->ModifierQuotiteMatiereCursus(entree, d.NumeroTypologie,
                                                             CentiemesHeure(d.Duree->Val()));
    }
    return relier();
}

}  // namespace orv
