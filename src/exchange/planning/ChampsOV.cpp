/*
 * Turns planning records into the text columns of an export and reads the same kinds of columns
 * back on import. An export field gets its base in its constructor, then a setter looks up a
 * record by number, or takes the tables' current rows, and leaves text, a list or a duration in
 * FVal for GetAs to write. An import field starts from the cell text given to SetFrom, and several
 * of them then split, resolve or check it; a value they cannot accept is reported by an exception,
 * unless automatic correction lets them substitute another. Promotion texts share one bracket
 * notation, written by GetTextePromotion and split by DecomposerTextePromotion. Family imports
 * also keep a cache of earlier matches, which is checked again before each use.
 */
#include "exchange/planning/ChampsOV.h"

#include <cmath>
#include <limits>

#include "exchange/planning/OptionsFormatOV.h"
#include "foundation/runtime/FonctionsChaines.h"
#include "foundation/runtime/Format.h"
#include "model/interfaces/PlanningEnService.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Partition.h"
#include "model/planning/RelationCoursCursus.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/Ressource.h"
#include "model/planning/RessourceCursus.h"
#include "model/queries/RequetesRessources.h"
#include "model/queries/RequetesSites.h"
#include "model/reference/Calendrier.h"
#include "model/reference/Site.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "model/visu/RequetesVisu.h"
#include "placement/model/SupCours.h"
#include "placement/ops/Parcours.h"
#include "xi/IndexComparaison.h"

namespace orv {

namespace {

// Durations are held as fractions of a day, so every count of seconds is divided by this.
constexpr int32_t cSecondesParJour = 86400;
// The longest imported duration: 50,000 hours.
constexpr int32_t cDureeMaxSecondes = 180000000;
// Cuts the texts read after a chevron and the denominator of a weighting, and is also passed to
// the promotions list as its limit.
constexpr int cLongueurPartieMax = 255;

// 5400 seconds give 0.0625 of a day. The 64-bit parameter lets callers multiply by 60 or 3600
// without overflowing 32 bits.
TypeDuree DeSecondes(int64_t ASecondes) {
    return TypeDuree(double(ASecondes) / cSecondesParJour);
}

// The two kinds that belong to a class through a partition, and so the ones whose text can take a
// chevron prefix.
bool EstPartie(TypeGenreRessource AGenre) {
    return AGenre == TypeGenreRessource::TD || AGenre == TypeGenreRessource::Option;
}

// The trimmed text after the first ">" of AText, at most 255 characters of it.
QString ApresChevron(const QString& AText, qsizetype AFin) {
    // The cut comes before the trim, so leading spaces count towards the limit.
    return Rogner(QStringView(AText).mid(AFin + 1).left(cLongueurPartieMax)).toString();
}

}  // namespace

// Fields built without a base of their own work on the one GetBaseXiOV returns.
TBaseXiOV* BaseExportOV(TBaseXiOV* ABase) {
    return ABase ? ABase : GetBaseXiOV();
}

// --- Labels by number ---

template <class X, auto AChamp>
void TChampExportLibelleOV<X, AChamp>::SetValeur(uint32_t ANum) {
    // Cleared first, so that a field reused for the next row does not keep the previous label when
    // the lookup finds nothing.
    FVal.clear();
    const auto* article =
        FBase ? FBase->ObjetRequis<X>()->GetPointeurArticle(ANum, TModeArticleAbsent::Nul) : nullptr;
    // Number 0 means no reference and gives an empty text, whatever the lookup returned.
    if (!ANum || !article) return;
    // Some label members are a QString and others a type with VersChaine; the choice is made at
    // compile time, so one template serves both.
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(article->*AChamp)>, QString>)
        FVal = article->*AChamp;
    else
        FVal = (article->*AChamp).VersChaine();
}

// The template's body is in this source file, so each pair of table and label used elsewhere needs
// its instantiation here, or the program does not link.
template class TChampExportLibelleOV<TXiProvince, &TypeProvince::Nom>;
template class TChampExportLibelleOV<TXiLienParente, &TypeLienParente::Libelle>;
template class TChampExportLibelleOV<TXiProfession, &TypeProfession::Libelle>;
template class TChampExportLibelleOV<TXiSituation, &TypeSituation::Libelle>;
template class TChampExportLibelleOV<TXiModaliteAdmission, &TypeModaliteAdmission::Libelle>;

// AChercher is a method of the label table that maps a resource number to the number of its label;
// the full name is then read from that label record.
template <class X, uint32_t (X::*AChercher)(uint32_t)>
void TChampExportNomCompletOV<X, AChercher>::SetValeur(uint32_t ANumRes) {
    FVal.clear();
    if (!FBase || !ANumRes) return;
    X* table = FBase->ObjetRequis<X>();
    if (const auto* libelle =
            table->GetPointeurArticle((table->*AChercher)(ANumRes), TModeArticleAbsent::Nul))
        FVal = libelle->NomComplet;
}

// As with the labels above, a new label table must be instantiated here to be usable from other
// sources.
template class TChampExportNomCompletOV<TXiLibelleSalle, &TXiLibelleSalle::ChercherLibelleDeSalle>;
template class TChampExportNomCompletOV<TXiLibelleClasse, &TXiLibelleClasse::ChercherLibelleDeClasse>;

TChampExportSiteOV::TChampExportSiteOV(const QString& ANom, const QString& ANomColonne, bool AObligatoire,
                                       TBaseXiOV* ABase)
    : TChampExportString(ANom, ANomColonne, AObligatoire), FBase(BaseExportOV(ABase)) {}

void TChampExportSiteOV::SetValeur(uint32_t ANumSite) {
    FVal.clear();
    const TypeSite* site = nullptr;
    if (ANumSite && FBase && FBase->ObjetRequis<TXiSite>()->TrouverPointeurArticle(ANumSite, site))
        FVal = site->Nom.VersChaine();
}

// Ends in one of three ways: an inconsistency message, the name of a single site, or a bracketed
// list. Two sites named Nord and Sud with no site for the course itself give "<<Nord, Sud>>".
void TChampExportSiteOV::SetValeur(uint32_t ANumCours, TypeDomaine ADomaine) {
    FVal.clear();
    if (!FBase) return;
    uint32_t siteCours = 0;
    bool conflit = false, avecSalles = false;
    TypeEnsembleCardinal sites;
    FBase->ObjetRequis<TRequetesSites>()->GetNumerosSitesDuCours(ANumCours, ADomaine, siteCours, conflit,
                                                                 avecSalles, sites);
    // Tested before the site numbers, so that a conflict puts its message in the column even if a
    // site was also returned.
    if (conflit) {
        FVal = LoadResString(ChampsOV_RS_IncoherenceSite);
        return;
    }
    const auto numeros = sites.Items();
    // A site set for the course wins over the collected ones. With neither, 0 is passed on and the
    // other overload leaves the text empty.
    if (siteCours || numeros.size() <= 1)
        return SetValeur(siteCours ? siteCours : (numeros.isEmpty() ? 0 : numeros[0]));
    QStringList noms;
    for (const uint32_t n : numeros) {
        // The single-site overload serves as the name lookup and overwrites FVal at each turn, so
        // the final text can only be put together after the loop.
        SetValeur(n);
        noms.append(FVal);
    }
    FVal = u"<<"_qs + noms.join(u", "_qs) + u">>"_qs;
}

TChampExportSalleOV::TChampExportSalleOV(const QString& ANom, const QString& AColonne, bool AAvecGroupeSalle,
                                         TBaseXiOV* ABase)
    : TChampExportString(ANom, AColonne, false),
      FAvecGroupeSalle(AAvecGroupeSalle),
      FBase(BaseExportOV(ABase)) {}

// AChamp selects which text of the resource is exported, and the same member is read for the room
// and for its group.
void TChampExportSalleOV::SetValeurSalle(uint32_t ANumSalle, QString TypeRessource::*AChamp) {
    auto* ressources = FBase ? FBase->ObjetRequis<TXiRessource>() : nullptr;
    const TypeRessource* salle = nullptr;
    if (!ressources || !ressources->TrouverPointeurArticle(ANumSalle, salle)) return;
    FVal = salle->*AChamp;
    const TypeRessource* groupe = nullptr;
    if (!FAvecGroupeSalle) return;
    const uint32_t g = FBase->ObjetRequis<TRequetesSalles>()->GroupeDeSalle(ANumSalle);
    // Room "B12" in group "Labos" becomes "<Labos>B12". A room without a group, or whose group
    // cannot be read, keeps its own text.
    if (g && ressources->TrouverPointeurArticle(g, groupe)) FVal = Format(u"<%s>%s", {groupe->*AChamp, FVal});
}

// --- Degree-group texts ---

void GetTextePromotion(TBaseXiOV& ABase, uint32_t ANum, bool AAvecCode, bool AAvecPartition, QString& AText,
                       bool AClasseSeule) {
    // The text is cleared before the lookup, so an unknown number gives an empty result and not
    // the caller's earlier text.
    AText.clear();
    auto* ressources = ABase.ObjetRequis<TXiRessource>();
    TypeRessource r;
    if (!ressources->EssayerLireArticle(ANum, r)) return;
    AText = AAvecCode ? r.Code : r.Nom;
    // A class or a group stops here with its own code or name, even when AClasseSeule is set; only
    // TD and Option go on to look for their class.
    if (!EstPartie(r.Genre) || !(AAvecPartition || AClasseSeule)) return;
    TypePartition partition;
    TypeRessource classe;
    const uint32_t p = ABase.ObjetRequis<TXiRelationRessourcePartition>()->GetPartitionDeRessource(ANum);
    // Follows the chain from resource to partition to class. The order matters: the class number
    // comes from the partition just read, and avecClasse is true only if every step succeeded.
    const bool avecClasse = p && ABase.ObjetRequis<TXiPartition>()->EssayerLireArticle(p, partition) &&
                            ressources->EssayerLireArticle(partition.NumeroClasse, classe);
    if (AAvecPartition) {
        // A missing class leaves its chevrons empty, as in "<>G1", so the text still reads as a
        // part and not as a class.
        const QString c = !avecClasse ? QString() : (AAvecCode ? classe.Code : classe.Nom);
        // Class "3A", partition "Lang" and part "G1" give "<3A><Lang>G1", or "<3A>G1" if the
        // partition has no name. DecomposerTextePromotion splits both forms.
        AText = partition.Nom.isEmpty() ? Format(u"<%s>%s", {c, AText})
                                        : Format(u"<%s><%s>%s", {c, partition.Nom, AText});
    }
    // Replaces whatever was built above. It is the class's code even when names were asked for,
    // and is empty if no class was found.
    if (AClasseSeule) AText = avecClasse ? classe.Code : QString();
}

// The leading characters decide the kind: "[G1]" is a group, "<3A>G1" an option of class 3A,
// "<3A><Lang>G1" a TD of partition Lang, and any other text a class.
void DecomposerTextePromotion(const QString& AValeur, QString& AGroupe, QString& ADiplome,
                              QString& APartition, QString& APartie, TypeGenreRessource& AGenre) {
    AGroupe.clear(), APartition.clear(), APartie.clear();
    const QString t = Rogner(QStringView(AValeur)).toString();
    // The whole trimmed text is the default diploma. It stays so for a plain class and also for a
    // group, where it keeps its brackets.
    ADiplome = t;
    AGenre = TypeGenreRessource::Classe;
    if (t.startsWith(u'[')) {
        AGenre = TypeGenreRessource::Groupe;
        QString g = t;
        g.remove(0, 1);
        // Only the first closing bracket is removed and the text after it is kept, so "[A]b" gives
        // "Ab". A missing bracket is accepted.
        if (const qsizetype f = g.indexOf(u']'); f >= 0) g.remove(f, 1);
        AGroupe = Rogner(QStringView(g)).toString();
        return;
    }
    const qsizetype fin = t.indexOf(u'>');
    // An opening chevron that is never closed is not a prefix; the whole text remains a class.
    if (!t.startsWith(u'<') || fin < 0) return;
    ADiplome = Rogner(QStringView(t).mid(1, fin - 1)).toString();
    // The remainder is trimmed, so a space between the two chevron pairs does not hide the second
    // one.
    const QString reste = ApresChevron(t, fin);
    AGenre = TypeGenreRessource::Option;
    // A complete second pair is what tells a TD from an option. In "<3A><Lang" the second chevron
    // is not closed, so "<Lang" becomes the part of an option.
    if (const qsizetype f = reste.indexOf(u'>'); reste.startsWith(u'<') && f >= 0) {
        APartition = Rogner(QStringView(reste).mid(1, f - 1)).toString();
        APartie = ApresChevron(reste, f);
        AGenre = TypeGenreRessource::TD;
    } else {
        APartie = reste;
    }
}

void TChampImportDiplomeOV::SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat,
                                    bool AAutoCorrection) {
    TChampImportString::SetFrom(AVal, AFormat, AAutoCorrection);
    // Splits FVal and not AVal, so the parts match the value as the base class stored it.
    Decomposer(FVal);
}

void TChampImportDiplomeOV::InitialiserValeur() {
    TChampImportString::InitialiserValeur();
    // The parts are split again from an empty text, so that they follow the value when it is
    // reset.
    Decomposer({});
}

bool TChampImportDiplomeOV::ValeurEstRenseignee() const {
    QString v = FVal;
    // Brackets are dropped before the comparison with the default: "<><>" counts as an empty text,
    // and "<3A>" is compared as "3A".
    for (const QChar c : {u'<', u'>', u'[', u']'}) v.remove(c);
    return Rogner(QStringView(v)) != FValDefaut;
}

// Rereads a bare code when the caller knows its kind. "G1" is first taken for a class; with TD as
// the known kind it moves to FPartie and FDiplome is emptied.
void TPartiesPromotionOV::PreparerCode(const QString& AValeur, TypeGenreRessource AGenreConnu) {
    // A text with an opening bracket or chevron states its own kind, which wins over the one the
    // caller knows.
    if (FGenre == AGenreConnu || AValeur.contains(u'[') || AValeur.contains(u'<')) return;
    FDiplome.clear();
    FGenre = AGenreConnu;
    if (AGenreConnu == TypeGenreRessource::Groupe)
        FGroupe = AValeur;
    else if (AGenreConnu == TypeGenreRessource::Classe)
        FDiplome = AValeur;
    else if (EstPartie(AGenreConnu))
        FPartie = AValeur;
}

// Adjusts the parts that SetFrom has already split, so it must be called after it.
void TChampImportDiplomeOV::PreparerValeurCode(TypeGenreRessource AGenreConnu) {
    PreparerCode(FVal, AGenreConnu);
}

TChampImportPromotionsOV::TChampImportPromotionsOV(const QString& ANom, bool AObligatoire)
    : TChampImportListe(ANom, AObligatoire, cLongueurPartieMax) {}

void TChampImportPromotionsOV::PreparerValeurs(int AIndex) {
    // An index outside the list splits an empty text, so the parts of the previous entry are not
    // taken for this one.
    Decomposer(AIndex >= 0 && AIndex < FVal.size() ? FVal[AIndex] : QString());
}

void TChampImportPromotionsOV::PreparerValeurCode(int AIndex, TypeGenreRessource AGenreConnu) {
    PreparerValeurs(AIndex);
    // The index is tested again because PreparerValeurs accepts any index, while reading the entry
    // here needs a valid one.
    if (AIndex >= 0 && AIndex < FVal.size()) PreparerCode(FVal[AIndex], AGenreConnu);
}

TChampExportDiplomeOV::TChampExportDiplomeOV(const QString& ANom, const QString& ANomColonne,
                                             bool AObligatoire, TBaseXiOV* ABase)
    : TChampExportString(ANom, ANomColonne, AObligatoire), FBase(BaseExportOV(ABase)) {}

// Relies on the current row of the resource table, which the caller must have positioned; without
// a base the number is 0.
uint32_t TChampExportDiplomeOV::RessourceCourante() const {
    return FBase ? FBase->ObjetRequis<TXiRessource>()->GestionCourant()->NumeroArticleCourant() : 0;
}

// Takes no number: both the resource and the partition are the current rows of their tables, so
// both must be positioned before the call. A part coded G1 and named Groupe 1, in partition Lang
// of class 3A named Terminale, gives "<3A Terminale><Lang>G1 Groupe 1".
void TChampExportDiplomeOV::SetCodeEtNomDiplome() {
    FVal.clear();
    if (!FBase) return;
    auto* ressources = FBase->ObjetRequis<TXiRessource>();
    const TypeRessource* r = nullptr;
    if (!ressources->TrouverPointeurArticle(RessourceCourante(), r)) return;
    FVal = r->Code + u' ' + r->Nom;
    if (!EstPartie(r->Genre)) return;
    auto* partitions = FBase->ObjetRequis<TXiPartition>();
    const TypePartition* partition = nullptr;
    const TypeRessource* classe = nullptr;
    // The partition is not derived from the resource as it is in GetTextePromotion. The class is
    // looked up only once the partition is found, since its number comes from there.
    if (partitions->TrouverPointeurArticle(partitions->GestionCourant()->NumeroArticleCourant(), partition))
        ressources->TrouverPointeurArticle(partition->NumeroClasse, classe);
    const QString code = classe ? classe->Code : QString(), nom = classe ? classe->Nom : QString();
    FVal = partition && !partition->Nom.isEmpty()
               ? Format(u"<%s %s><%s>%s", {code, nom, partition->Nom, FVal})
               : Format(u"<%s %s>%s", {code, nom, FVal});
}

// --- Resources and curricula of a course or of a degree group ---

namespace {

// The course's resources of AGenres on ADomaine, in the order of the resources' index on
// kind, name, first name and code; none for a course that is not a row.
std::vector<uint32_t> RessourcesDuCoursOV(TBaseXiOV& ABase, uint32_t ACours, TypeDomaine ADomaine,
                                          TypeListeGenreRessource AGenres) {
    std::vector<uint32_t> r;
    if (!ABase.ObjetRequis<TXiCours>()->ArticleExiste(ACours)) return r;
    TParcoursPlanning parcours(ABase);
    // These are positions in an index and not record numbers, so they must be converted before any
    // lookup in the resource table.
    const TCardinalDynArray rangs =
        TCours::ListeRangRessourcesDeCoursNumero(parcours, ACours, AGenres, ADomaine);
    auto* table = ABase.ObjetRequis<TXiRessource>();
    // The index is identified by its fields in this exact order. The positions above have a
    // meaning only in that index, so the list must change together with it.
    std::vector<const TInfoChamp*> champs;
    for (const char16_t* nom : {u"Genre", u"Nom", u"Prenom", u"Code"})
        champs.push_back(table->GetInfosChamps()->GetInfoChamp(QStringView(nom)));
    TIndexComparaison_* index = ChercherIndexSurChamps(table, champs);
    // Without the index the positions cannot be turned into numbers, and the course is reported as
    // having no resources.
    if (!index) return r;
    for (const uint32_t rang : rangs) r.push_back(index->NumeroDeRang(int32_t(rang)));
    return r;
}

}  // namespace

TChampExportRessourcesCoursOV::TChampExportRessourcesCoursOV(const QString& ANom, const QString& ANomColonne,
                                                             bool AObligatoire, TBaseXiOV* ABase)
    : TChampExportListe(ANom, ANomColonne, AObligatoire), FBase(BaseExportOV(ABase)) {}

void TChampExportRessourcesCoursOV::SetValeurs(uint32_t ANumCours, TypeDomaine ADomaine,
                                               TypeCategorieRessource ACategorieRes,
                                               TypeParametresAffichage AParametres) {
    Remplir(ANumCours, ADomaine, ACategorieRes, AParametres, TMode::Valeurs);
}

void TChampExportRessourcesCoursOV::SetUIDs(uint32_t ANumCours, TypeDomaine ADomaine,
                                            TypeCategorieRessource ACategorieRes) {
    Remplir(ANumCours, ADomaine, ACategorieRes, {}, TMode::UIDs);
}

// CAS identifiers are exported for teachers, so the category is fixed here and not left to the
// caller.
void TChampExportRessourcesCoursOV::SetCASs(uint32_t ANumCours, TypeDomaine ADomaine) {
    Remplir(ANumCours, ADomaine, TypeCategorieRessource::CR_Enseignants, {}, TMode::CASs);
}

void TChampExportRessourcesCoursOV::Remplir(uint32_t ANumCours, TypeDomaine ADomaine,
                                            TypeCategorieRessource ACategorieRes,
                                            TypeParametresAffichage AParametres, TMode AMode) {
    using G = TypeGenreRessource;
    using enum TypeParametreAffichage;
    FVal.clear();
    // The position in the list goes back to the start together with the emptied values.
    FCurrentIndex = 0;
    if (!FBase) return;
    std::vector<uint32_t> ressources;
    switch (ACategorieRes) {
        case TypeCategorieRessource::CR_Enseignants:
            ressources = RessourcesDuCoursOV(*FBase, ANumCours, ADomaine, {G::Professeur});
            break;
        case TypeCategorieRessource::CR_Diplomes:
            ressources = RessourcesDuCoursOV(*FBase, ANumCours, ADomaine, {G::Groupe});
            // Groups take precedence: classes, TDs and options are listed only when the course has
            // no group on this domain.
            if (ressources.empty())
                ressources = RessourcesDuCoursOV(*FBase, ANumCours, ADomaine, {G::Classe, G::TD, G::Option});
            break;
        case TypeCategorieRessource::CR_Salles:
            ressources = RessourcesDuCoursOV(*FBase, ANumCours, ADomaine, {G::Salle});
            break;
        default:
            return;
    }
    AParametres.Inclure(PAI_SansValeurParDefaut);
    // Chevrons serve to set off the partition, so they are turned off when it is not displayed.
    if (!AParametres.Contient(PAI_Partition)) AParametres.Inclure(PAI_SansChevrons);
    auto* table = FBase->ObjetRequis<TXiRessource>();
    for (const uint32_t n : ressources) {
        const TypeRessource* r = nullptr;
        if (!table->TrouverPointeurArticle(n, r)) {
            // A resource that cannot be read still takes an empty entry, which keeps the following
            // ones at their position.
            FVal.append(QString());
            continue;
        }
        QString texte;
        switch (AMode) {
            case TMode::UIDs:
                FVal.append(r->Identifiant);
                break;
            case TMode::CASs:
                FVal.append(r->IdentifiantCAS);
                break;
            case TMode::Valeurs:
                if (r->Genre == G::Groupe) {
                    FBase->ObjetRequis<TRequetesVisuGroupe>()->GetLibelle(n, AParametres, u" - "_qs, texte);
                    FVal.append(texte);
                } else if (r->Genre == G::Classe || EstPartie(r->Genre)) {
                    if (FExportTiers) {
                        // Asks for the code, without partition, and for the class only: a class
                        // gives its own code, while a TD or an option gives that of its class, or
                        // an empty entry if none is found.
                        GetTextePromotion(*FBase, n, true, false, texte, true);
                        FVal.append(texte);
                    } else if (EstPartie(r->Genre) && AParametres.Contient(PAI_CodeTDOpt)) {
                        FVal.append(r->Code);
                    }
                }
                break;
        }
    }
}

// The list layout of this column depends on its own option, so the one in AFormat is replaced
// during the base call.
void TChampExportRessourcesCoursOV::GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) {
    // A format object of another type gives a null pointer, and the resources are then written as
    // a list.
    const auto* options = dynamic_cast<const TOptionsFormatExportOV*>(&AFormat);
    const TypeFormatExportListe avant = AFormat.FOptionListe;
    AFormat.FOptionListe = options && options->FDeployerLesRessources ? tfelUneParLigne : tfelEnListe;
    TChampExportListe::GetAs(AVal, AFormat);
    // AFormat belongs to the caller, so its own layout is put back for whatever is written next.
    AFormat.FOptionListe = avant;
}

TChampExportCursusCoursOV::TChampExportCursusCoursOV(const QString& ANom, const QString& ANomColonne,
                                                     bool AObligatoire, TBaseXiOV* ABase)
    : TChampExportListeSimple(ANom, ANomColonne, AObligatoire), FBase(BaseExportOV(ABase)) {}

void TChampExportCursusCoursOV::SetValeurs(uint32_t ANumCours) {
    FVal.clear();
    if (!FBase) return;
    auto* cursus = FBase->ObjetRequis<TXiCursus>();
    for (const uint32_t n : FBase->ObjetRequis<TXiRelationCoursCursus>()->GetCursusDuCours(ANumCours)) {
        const TypeCursus* c = nullptr;
        // A relation whose curriculum cannot be read is left out and takes no empty entry.
        if (cursus->TrouverPointeurArticle(n, c)) FVal.append(c->Libelle);
    }
    // QString's order is the ordinal one, code unit by code unit.
    std::sort(FVal.begin(), FVal.end());
}

TChampExportCursusOV::TChampExportCursusOV(const QString& ANom, const QString& ANomColonne, bool AObligatoire,
                                           TBaseXiOV* ABase)
    : TChampExportListeSimple(ANom, ANomColonne, AObligatoire), FBase(BaseExportOV(ABase)) {}

// AChamp selects the name or the code. Both go through the same links and skip the same ones, so
// the two columns list their curricula in the same order.
void TChampExportCursusOV::SetValeurCursus(uint32_t ANum, QString TypeCursus::*AChamp) {
    FVal.clear();
    if (!FBase) return;
    auto* liens = FBase->ObjetRequis<TXiRessourceCursus>();
    auto* cursus = FBase->ObjetRequis<TXiCursus>();
    // The numbers returned are those of link records and not of curricula; each link then leads to
    // its curriculum through NumeroCursus.
    for (const uint32_t n : liens->GetCursusDeRessource(ANum)) {
        const TypeRessourceCursus* lien = nullptr;
        const TypeCursus* c = nullptr;
        if (liens->TrouverPointeurArticle(n, lien) && cursus->TrouverPointeurArticle(lien->NumeroCursus, c))
            FVal.append(c->*AChamp);
    }
}

void TChampExportCursusOV::SetValeurNom(uint32_t ANum) {
    SetValeurCursus(ANum, &TypeCursus::Libelle);
}

void TChampExportCursusOV::SetValeurCode(uint32_t ANum) {
    SetValeurCursus(ANum, &TypeCursus::Code);
}

void TChampExportCursusOV::SetValeurPeriode(uint32_t ANum) {
    FVal.clear();
    if (!FBase) return;
    auto* liens = FBase->ObjetRequis<TXiRessourceCursus>();
    auto* calendriers = FBase->ObjetRequis<TXiCalendrier>();
    for (const uint32_t n : liens->GetCursusDeRessource(ANum)) {
        const TypeRessourceCursus* lien = nullptr;
        // A link without a calendar has no period to show and adds nothing, so this list can be
        // shorter than those of names and codes.
        if (!liens->TrouverPointeurArticle(n, lien) || lien->NumeroCalendrier == 0) continue;
        const TypeCalendrier* calendrier = nullptr;
        // Period 0 stands for the whole year. Periods 1 to 5 are stored one above the index of
        // their label, so period 3 reads label 2; a higher number adds nothing.
        if (lien->PeriodeCalendrier == 0)
            FVal.append(LoadResString(ChampsOV_RS_TouteLAnnee));
        else if (lien->PeriodeCalendrier <= 5 &&
                 calendriers->TrouverPointeurArticle(lien->NumeroCalendrier, calendrier))
            FVal.append(calendrier->LibPeriodes[TypeGenreCalendrier(lien->PeriodeCalendrier - 1)]);
    }
}

TChampExportFamillesOV::TChampExportFamillesOV(const QString& ANom, const QString& AColonne,
                                               TypeGenreFamilles AGenre, bool AToutesLesFamilles,
                                               TBaseXiOV* ABase)
    : TChampExportFamille(ANom, AColonne, AToutesLesFamilles), FGenre(AGenre), FBase(BaseExportOV(ABase)) {}

int TChampExportFamillesOV::InitialiserNombreFamille() {
    return FBase ? FBase->ObjetRequis<TXiFamille>()->NombreFamillesDuGenre(FGenre) : 0;
}

TypeListeString TChampExportFamillesOV::InitialiserSousChamps(TOptionsFormatImportExport& AFormat) {
    TypeListeString noms;
    const int nombre = InitialiserNombreFamille();
    // Families become column titles only in the layout with one column for each; in the other
    // layouts the empty list means no sub-columns.
    if (nombre == 0 || AFormat.FOptionListe != tfelUneParColonne) return noms;
    auto* familles = FBase->ObjetRequis<TXiFamille>();
    // Ranks of families start at 1, here as in GetValeurParRang.
    for (int rang = 1; rang <= nombre; ++rang) {
        const TypeFamille* f = nullptr;
        if (familles->TrouverPointeurArticle(familles->FamilleDuGenreParRang(rang, FGenre), f))
            noms.Append(f->Nom);
    }
    return noms;
}

// Each value carries its family as a prefix, for example "<Langue>Anglais" for value Anglais of
// family Langue.
TypeListeString TChampExportFamillesOV::GetValeurParRang(uint32_t ANumRessource, int ARang) {
    TypeListeString valeurs;
    if (!FBase) return valeurs;
    auto* familles = FBase->ObjetRequis<TXiFamille>();
    // A rank out of range falls back to the first family. If the kind has no family at all, the
    // lookup below decides, and a failure returns an empty list.
    if (ARang <= 0 || ARang > familles->NombreFamillesDuGenre(FGenre)) ARang = 1;
    const uint32_t f = familles->FamilleDuGenreParRang(ARang, FGenre);
    const TypeFamille* famille = nullptr;
    if (!familles->TrouverPointeurArticle(f, famille)) return valeurs;
    auto* sousFamilles = FBase->ObjetRequis<TXiSousFamille>();
    for (const uint32_t s : FBase->ObjetRequis<TXiRelationFamille>()->SousFamillesDElementDansFamille(
             f, ANumRessource, FGenre)) {
        const TypeSousFamille* sousFamille = nullptr;
        if (sousFamilles->TrouverPointeurArticle(s, sousFamille) && !sousFamille->Nom.isEmpty())
            valeurs.Append(u'<' + famille->Nom + u'>' + sousFamille->Nom);
    }
    return valeurs;
}

// --- Owners ---

TChampImportProprietaireOV::TChampImportProprietaireOV(const QString& ANom, bool AObligatoire,
                                                       TBaseXiOV* ABase)
    : TChampImportString(ANom, AObligatoire), FBase(BaseExportOV(ABase)) {}

// Turns the owner's name into a user number in FUser. A user who administers the planning may
// import for any known owner, others only for themselves, and an unknown owner is replaced by the
// connected user.
void TChampImportProprietaireOV::SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat,
                                         bool AAutoCorrection) {
    TChampImportString::SetFrom(AVal, AFormat, AAutoCorrection);
    FUser = 0;
    if (!FBase) return;
    auto* copies = FBase->ObjetRequis<TXiCopieUtilisateur>();
    // An empty name is not searched; FUser stays 0 and the cell is then handled like an unknown
    // owner.
    if (!FVal.isEmpty()) FUser = copies->ChercherParNomPrenom(FVal, QString());
    const uint32_t connecte = copies->NumeroCopieUtilisateurConnecte();
    const TypeCopieUtilisateur* copie = nullptr;
    // The result is not tested here: copie stays null if the connected user has no record, and the
    // code below checks it before use.
    copies->TrouverPointeurArticle(connecte, copie);
    // An unknown owner becomes the connected user, who is told unless it is corrected.
    const auto remplacer = [&] {
        // The exception leaves before the assignment, so FUser is still 0 when the replacement is
        // reported and not applied.
        if (!AAutoCorrection)
            throw EExceptionImportStatut(
                SEI_Modification,
                Format(LoadResString(ChampsOV_RS_UtilisateurInconnu), {copie ? copie->Nom : QString()}),
                FVal);
        FUser = connecte;
    };
    if (copie && UtilisateurAdministrePlanningEnService(copie->NoOriginal)) {
        // A known owner, whoever it is, is kept for an administrator.
        if (!FUser) remplacer();
        return;
    }
    // Tested before the refusal below, since naming oneself needs no special right. Past the
    // refusal, only an unknown owner is left to replace.
    if (FUser == connecte) return;
    if (FUser)
        throw EExceptionImportStatut(SEI_AIgnorer, LoadResString(ChampsOV_RS_DroitsInsuffisants), FVal);
    remplacer();
}

bool TChampImportProprietaireOV::ValeurEstRenseignee() const {
    // A name alone is not enough: it must also have been resolved to a user.
    return FVal != FValDefaut && FUser != 0;
}

// --- Mobile numbers ---

void TChampExportPortableOV::SetValeur(const TypeTelephonePortable& ATel, bool AAvecIndic) {
    // Without the prefix the number is only trimmed and keeps its inner spaces, dots and dashes.
    if (!AAvecIndic) {
        FVal = Rogner(QStringView(ATel.Numero)).toString();
        return;
    }
    QString numero = Rogner(QStringView(ATel.Numero)).toString();
    // "01 02 03" with prefix "33" becomes "010203", then loses its leading 0 and ends as
    // "+3310203".
    for (const QChar c : {u' ', u'.', u'-'}) numero.remove(c);
    const QString indicatif = Rogner(QStringView(ATel.Indicatif)).toString();
    FVal.clear();
    // If either half is missing, the result is empty and not a partial number.
    if (numero.isEmpty() || indicatif.isEmpty()) return;
    // Only a national trunk 0 gives way to the prefix: a number written without it keeps
    // its first digit (dropping it whatever it is would lose the 6 of "612345678").
    if (numero.startsWith(u'0')) numero.remove(0, 1);
    // The plus sign is added only when the stored prefix lacks it, so "33" and "+33" give the same
    // result.
    FVal = (indicatif.startsWith(u'+') ? QString() : u"+"_qs) + indicatif + numero;
}

// --- Weightings ---

void TChampImportPonderationOV::SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat,
                                        bool AAutoCorrection) {
    const qsizetype barre = AVal.indexOf(u'/');
    int numerateur = 0, denominateur = 0;
    // Only a fraction of two whole numbers is handled here: "1/2" gives 0.5. Any other text,
    // including one with a zero denominator, goes to the base class, which accepts or rejects it.
    // The slash is tested first because its position is used to cut the text.
    if (AFormat.FTypeFormat != ieFormatString || barre < 0 ||
        !TryStrToInt(Rogner(QStringView(AVal).left(barre)), numerateur) ||
        !TryStrToInt(Rogner(QStringView(AVal).mid(barre + 1).left(cLongueurPartieMax)), denominateur) ||
        denominateur == 0) {
        TChampImportDouble::SetFrom(AVal, AFormat, AAutoCorrection);
        return;
    }
    FVal = double(numerateur) / double(denominateur);
    // A fraction does not go through the base class, so the maximum has to be applied here. A
    // maximum of 0 or less means there is none.
    if (FValMax > 0 && FVal > FValMax) {
        if (!AAutoCorrection) {
            // The limit is shown with the decimal separator of the import and export settings, to
            // match the way numbers are written in the data.
            QString max = QString::number(FValMax, 'g', 15);
            max.replace(u'.', FormatSettingsImportExport().DecimalSeparator);
            throw EExceptionImportExportHorsBornes(QString(), max, AVal);
        }
        // Automatic correction puts back the default value; it does not cap the weighting at the
        // maximum.
        FVal = FValDefaut;
    }
}

// --- Week domains ---

TChampImportDomaineOV::TChampImportDomaineOV(const QString& ANom, bool AObligatoire, TBaseXiOV* ABase)
    : TChampImportString(ANom, AObligatoire), FBase(BaseExportOV(ABase)) {}

void TChampImportDomaineOV::SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat,
                                    bool AAutoCorrection) {
    TChampImportString::SetFrom(AVal, AFormat, AAutoCorrection);
    // The format's list separator becomes a comma before the text is parsed, and the converted
    // text is the one kept in FVal.
    if (!AFormat.FSeparateurListe.isNull()) FVal.replace(AFormat.FSeparateurListe, u',');
    // An empty cell and "[]" both legitimately mean no week. Any other text that yields an empty
    // domain was not understood and is reported.
    if (GetDomaine().EstVide() && !FVal.isEmpty() && FVal != u"[]")
        throw EExceptionImportStatut(SEI_PasDeSolution,
                                     Format(LoadResString(ChampsOV_RS_FormatDomaine), {FVal}), FVal);
}

TypeDomaine TChampImportDomaineOV::GetDomaine() const {
    // The parser is given the planning's first date as its reference, or 0 without a base.
    const TDateTime premiere = FBase ? FBase->ObjetRequis<TParametresTemps>()->PremiereDate() : 0;
    TypeDomaine d = TMethodesDomaine::CreerDepuisStrDomaine(FVal, false, premiere);
    // A list typed without brackets gets a second try with them, so "1,3" is read as "[1,3]". FVal
    // is left as it is, and the text is parsed again at each call.
    if (d.EstVide() && !FVal.isEmpty() && FVal != u"[]" && !FVal.contains(u'['))
        d = TMethodesDomaine::CreerDepuisStrDomaine(u'[' + FVal + u']', false, premiere);
    return d;
}

// --- Durations on the time grid ---

int32_t PlacesParHeureOV(const TBaseXiOV& ABase) {
    const int32_t p = ABase.ObjetRequis<TParametresTemps>()->PlacesParHeure();
    // The result is used as a divisor, so 0 places per hour is replaced by 1.
    return p == 0 ? 1 : p;
}

TChampExportDureeOV::TChampExportDureeOV(const QString& ANom, const QString& ANomColonne,
                                         bool AAvecTexteSiDefaut, TBaseXiOV* ABase)
    : TChampExportDuree(ANom, ANomColonne, false),
      FAvecTexteSiDefaut(AAvecTexteSiDefaut),
      FBase(BaseExportOV(ABase)) {}

void TChampExportDureeOV::SetEnNombreDePlaces(uint32_t ANbPlace) {
    // With 4 places per hour, 6 places give 6 * 3600 / 4 = 5400 seconds, or an hour and a half.
    // Multiplying before dividing loses less than a second, and 64 bits hold the product for any
    // count.
    FVal = DeSecondes(int64_t(ANbPlace) * 3600 / PlacesParHeureOV(*FBase));
}

void TChampExportDureeOV::SetEnCentiemeHeure(int32_t ACenti) {
    FVal = CentiemesDHeureEnDuree(ACenti);
}

void TChampExportDureeOV::SetEnMinutes(int32_t AMinutes) {
    FVal = DeSecondes(int64_t(AMinutes) * 60);
}

void TChampExportDureeOV::GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) {
    // With this flag set, a duration equal to the default is written as an empty cell.
    if (FAvecTexteSiDefaut && FVal == FValDefaut) {
        AVal.clear();
        return;
    }
    TChampExportDuree::GetAs(AVal, AFormat);
}

TChampImportDureeOV::TChampImportDureeOV(const QString& ANom, bool AObligatoire, TBaseXiOV* ABase)
    : TChampImportDuree(ANom, AObligatoire) {
    FValMin = DureeNulle;
    FValMax = DeSecondes(cDureeMaxSecondes);
    // The duration of one place, 900 seconds with 4 places per hour. It is computed once, so the
    // field does not follow a later change of the grid.
    if (TBaseXiOV* base = BaseExportOV(ABase)) FDureePasHoraire = DeSecondes(3600 / PlacesParHeureOV(*base));
}

int32_t TChampImportDureeOV::GetEnNombreDePlaces() const {
    // An infinite duration has no count of places, and a step that is not positive cannot divide;
    // both give 0.
    if (FVal.EstInfinie() || FDureePasHoraire.EstInfinie() || !(FDureePasHoraire > DureeNulle)) return 0;
    // Rounds to the nearest place: with a step of 900 seconds, 2000 seconds give 2 places and 2400
    // give 3.
    return int32_t(std::nearbyint(FVal / FDureePasHoraire));
}

void TChampImportDureeOV::SetMaxEnNombreDePlaces(int32_t AValMax) {
    // Without a usable step the limit cannot be converted, and the maximum already in force stays.
    if (!FDureePasHoraire.EstInfinie() && FDureePasHoraire > DureeNulle) FValMax = FDureePasHoraire * AValMax;
}

// --- Families ---

TChampImportFamillesOV::TChampImportFamillesOV(const QString& ANom, bool AObligatoire,
                                               TypeGenreFamilles AGenre, TBaseXiOV* ABase)
    : TChampImportFamille(ANom, AObligatoire), FGenre(AGenre) {
    // The search object and both tables are set together, so CreerEtAssocierFamille only has to
    // test FRecherche.
    if (TBaseXiOV* base = BaseExportOV(ABase)) {
        FRecherche = std::make_unique<TRechercheCreationOV>(*base);
        FFamilles = base->ObjetRequis<TXiFamille>();
        FSousFamilles = base->ObjetRequis<TXiSousFamille>();
    }
}

// Defined where TRechercheCreationOV is a complete type, which the unique_ptr needs to delete it.
TChampImportFamillesOV::~TChampImportFamillesOV() = default;

// The names are unique (a family's, a value's within its family): records that carry them
// exactly are the ones the case-blind lookups would find.
bool TChampImportFamillesOV::EncoreTrouvee(const TFamilleTrouvee& ATrouvee) const {
    // Confirms that the remembered numbers still lead to a family of that name and kind and to a
    // value of that name inside it, since the records may have been changed or deleted in the
    // meantime.
    const TypeFamille* famille = nullptr;
    const TypeSousFamille* sousFamille = nullptr;
    return FFamilles->TrouverPointeurArticle(ATrouvee.NumeroFamille, famille) &&
           famille->Nom == ATrouvee.Famille && famille->Genres.Contient(FGenre) &&
           FSousFamilles->TrouverPointeurArticle(ATrouvee.NumeroSousFamille, sousFamille) &&
           sousFamille->NumeroFamille == ATrouvee.NumeroFamille && sousFamille->Nom == ATrouvee.Valeur;
}

// Links a resource to the family value named in a cell, creating the family and the value if
// needed. The cache is keyed by the cell's raw text, so a repeated text skips the splitting and
// both searches.
void TChampImportFamillesOV::CreerEtAssocierFamille(const QString& AValeur, uint32_t ARessource) {
    if (!FRecherche) return;
    bool cree = false;
    // An entry that no longer matches is not used; the full search below runs and its result
    // overwrites it.
    if (const auto t = FTrouvees.constFind(AValeur); t != FTrouvees.cend() && EncoreTrouvee(*t)) {
        FRecherche->TrouverOuCreerRelationFamille(t->NumeroFamille, t->NumeroSousFamille, ARessource, FGenre,
                                                  cree);
        return;
    }
    QString famille, valeur;
    DecomposerFamilleEtValeur(AValeur, famille, valeur);
    // A cell without a value creates nothing, not even the family it names.
    if (valeur.isEmpty()) return;
    // A value without a family goes under a family with a placeholder name.
    if (famille.isEmpty()) famille = LoadResString(ChampsOV_RS_ARenommer);
    const uint32_t f = FRecherche->TrouverOuCreerFamille(famille, FGenre, cree);
    // The flag is shared by the calls that follow, so it must be counted before the next one
    // overwrites it.
    FNbCreationFamille += cree ? 1 : 0;
    // Without a family the value would have no parent, so nothing more is created; a family
    // already counted stays counted.
    if (!f) return;
    const uint32_t s = FRecherche->TrouverOuCreerSousFamille(valeur, f, FGenre, cree);
    FNbCreationSousFamille += cree ? 1 : 0;
    if (!s) return;
    // Stored only once both numbers are valid, with the names searched for, placeholder included.
    // If the record found differs in letter case, EncoreTrouvee refuses the entry and the search
    // runs again each time.
    FTrouvees.insert(AValeur, {famille, valeur, f, s});
    FRecherche->TrouverOuCreerRelationFamille(f, s, ARessource, FGenre, cree);
}

}  // namespace orv
