/*
 * Fills the fields of import and export columns from the planning base, and reads their texts back
 * into values. Export fields turn a record number, a duration or a phone number into FVal. Import
 * fields let their base class parse the cell, then derive parts, weeks or grid places from FVal.
 * The fields that need a base pick it at construction through BaseExportOV. GetTextePromotion
 * writes the bracketed notation of classes and their parts, which DecomposerTextePromotion takes
 * apart again, so a change to one form concerns both.
 */
#include "exchange/ChampsOV.h"

#include <cmath>
#include <limits>

#include "foundation/runtime/FonctionsChaines.h"
#include "foundation/runtime/Format.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Partition.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/queries/RequetesSites.h"
#include "model/reference/Site.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

namespace {

constexpr int32_t cSecondesParJour = 86400;
// The longest imported duration: 50,000 hours.
constexpr int32_t cDureeMaxSecondes = 180000000;
// Also the size limit handed to the promotions list, and the cut applied to the denominator of a
// weighting.
constexpr int cLongueurPartieMax = 255;

// A duration is built as a fraction of a day: 5400 seconds give 0.0625.
TypeDuree DeSecondes(int64_t ASecondes) {
    return TypeDuree(double(ASecondes) / cSecondesParJour);
}

// Both kinds belong to a class through a partition, which is why their text can carry a class
// prefix.
bool EstPartie(TypeGenreRessource AGenre) {
    return AGenre == TypeGenreRessource::TD || AGenre == TypeGenreRessource::Option;
}

// The trimmed text after the first ">" of AText, at most 255 characters of it.
QString ApresChevron(const QString& AText, qsizetype AFin) {
    // The cut comes before the trim, so leading blanks count towards the limit.
    return Rogner(QStringView(AText).mid(AFin + 1).left(cLongueurPartieMax)).toString();
}

}  // namespace

// The base given wins over the global one. Most users of the stored pointer test it, and leave the
// value empty without a base.
TBaseXiOV* BaseExportOV(TBaseXiOV* ABase) {
    return ABase ? ABase : GetBaseXiOV();
}

// --- Labels by number ---

template <class X, auto AChamp>
void TChampExportLibelleOV<X, AChamp>::SetValeur(uint32_t ANum) {
    FVal.clear();
    const auto* article =
        FBase ? FBase->ObjetRequis<X>()->GetPointeurArticle(ANum, TModeArticleAbsent::Nul) : nullptr;
    // Number 0 means no record, and gives an empty text whatever the table answered for it.
    if (!ANum || !article) return;
    // The labels are not all of one string type: those that are not QString go through VersChaine,
    // chosen at compile time.
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(article->*AChamp)>, QString>)
        FVal = article->*AChamp;
    else
        FVal = (article->*AChamp).VersChaine();
}

// The template's body is in this source file, so a label field on another table or member needs
// its own instantiation here to link.
template class TChampExportLibelleOV<TXiProvince, &TypeProvince::Nom>;
template class TChampExportLibelleOV<TXiLienParente, &TypeLienParente::Libelle>;
template class TChampExportLibelleOV<TXiProfession, &TypeProfession::Libelle>;
template class TChampExportLibelleOV<TXiSituation, &TypeSituation::Libelle>;
template class TChampExportLibelleOV<TXiModaliteAdmission, &TypeModaliteAdmission::Libelle>;

TChampExportSiteOV::TChampExportSiteOV(const QString& ANom, const QString& ANomColonne, bool AObligatoire,
                                       TBaseXiOV* ABase)
    : TChampExportString(ANom, ANomColonne, AObligatoire), FBase(BaseExportOV(ABase)) {}

void TChampExportSiteOV::SetValeur(uint32_t ANumSite) {
    FVal.clear();
    const TypeSite* site = nullptr;
    if (ANumSite && FBase && FBase->ObjetRequis<TXiSite>()->TrouverPointeurArticle(ANumSite, site))
        FVal = site->Nom.VersChaine();
}

// Gives one of three texts for the course over the weeks asked: the incoherence message on a
// conflict, a single site's name, or the list of names between double chevrons.
void TChampExportSiteOV::SetValeur(uint32_t ANumCours, TypeDomaine ADomaine) {
    FVal.clear();
    if (!FBase) return;
    uint32_t siteCours = 0;
    bool conflit = false, avecSalles = false;
    TypeEnsembleCardinal sites;
    FBase->ObjetRequis<TRequetesSites>()->GetNumerosSitesDuCours(ANumCours, ADomaine, siteCours, conflit,
                                                                 avecSalles, sites);
    if (conflit) {
        FVal = LoadResString(ChampsOV_RS_IncoherenceSite);
        return;
    }
    const auto numeros = sites.Items();
    // The course's own site takes precedence over the collected ones. With neither, number 0 is
    // passed on and the text ends up empty.
    if (siteCours || numeros.size() <= 1)
        return SetValeur(siteCours ? siteCours : (numeros.isEmpty() ? 0 : numeros[0]));
    QStringList noms;
    for (const uint32_t n : numeros) {
        // The single-site overload serves as the name lookup and overwrites FVal each time, so the
        // names are gathered apart and FVal is set last: sites A and B give "<<A, B>>".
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

void TChampExportSalleOV::SetValeurSalle(uint32_t ANumSalle, QString TypeRessource::*AChamp) {
    auto* ressources = FBase ? FBase->ObjetRequis<TXiRessource>() : nullptr;
    const TypeRessource* salle = nullptr;
    if (!ressources || !ressources->TrouverPointeurArticle(ANumSalle, salle)) return;
    FVal = salle->*AChamp;
    const TypeRessource* groupe = nullptr;
    if (!FAvecGroupeSalle) return;
    // The group prefix uses the same member as the room: with names, room R12 of group Labo gives
    // "<Labo>R12". A room without a group keeps its plain text.
    const uint32_t g = FBase->ObjetRequis<TRequetesSalles>()->GroupeDeSalle(ANumSalle);
    if (g && ressources->TrouverPointeurArticle(g, groupe)) FVal = Format(u"<%s>%s", {groupe->*AChamp, FVal});
}

// --- Degree-group texts ---

void GetTextePromotion(TBaseXiOV& ABase, uint32_t ANum, bool AAvecCode, bool AAvecPartition, QString& AText,
                       bool AClasseSeule) {
    AText.clear();
    auto* ressources = ABase.ObjetRequis<TXiRessource>();
    TypeRessource r;
    if (!ressources->EssayerLireArticle(ANum, r)) return;
    AText = AAvecCode ? r.Code : r.Nom;
    // A class or a group stops here with its own code or name, even when only the class was asked
    // for.
    if (!EstPartie(r.Genre) || !(AAvecPartition || AClasseSeule)) return;
    TypePartition partition;
    TypeRessource classe;
    const uint32_t p = ABase.ObjetRequis<TXiRelationRessourcePartition>()->GetPartitionDeRessource(ANum);
    // The path goes from part to partition to class, and a break anywhere leaves avecClasse false.
    // The partition may still have been read when its class was not, so its name can appear after
    // an empty "<>".
    const bool avecClasse = p && ABase.ObjetRequis<TXiPartition>()->EssayerLireArticle(p, partition) &&
                            ressources->EssayerLireArticle(partition.NumeroClasse, classe);
    // A part G1 of class 3A gives "<3A><TP>G1" when its partition is named TP, and "<3A>G1" when
    // the partition has no name.
    if (AAvecPartition) {
        const QString c = !avecClasse ? QString() : (AAvecCode ? classe.Code : classe.Nom);
        AText = partition.Nom.isEmpty() ? Format(u"<%s>%s", {c, AText})
                                        : Format(u"<%s><%s>%s", {c, partition.Nom, AText});
    }
    // Replaces whatever was built above, and takes the class's code even when names were asked
    // for.
    if (AClasseSeule) AText = avecClasse ? classe.Code : QString();
}

void DecomposerTextePromotion(const QString& AValeur, QString& AGroupe, QString& ADiplome,
                              QString& APartition, QString& APartie, TypeGenreRessource& AGenre) {
    AGroupe.clear(), APartition.clear(), APartie.clear();
    const QString t = Rogner(QStringView(AValeur)).toString();
    // The whole text is the default answer: a plain "3A" stays a class, and a bracketed group
    // keeps its text here too, while "[LV2]" also gives the group LV2.
    ADiplome = t;
    AGenre = TypeGenreRessource::Classe;
    if (t.startsWith(u'[')) {
        AGenre = TypeGenreRessource::Groupe;
        QString g = t;
        g.remove(0, 1);
        if (const qsizetype f = g.indexOf(u']'); f >= 0) g.remove(f, 1);
        AGroupe = Rogner(QStringView(g)).toString();
        return;
    }
    const qsizetype fin = t.indexOf(u'>');
    // Without both an opening chevron and a closing one, the text is kept whole as a class name:
    // "3A>G1" is not split.
    if (!t.startsWith(u'<') || fin < 0) return;
    ADiplome = Rogner(QStringView(t).mid(1, fin - 1)).toString();
    const QString reste = ApresChevron(t, fin);
    AGenre = TypeGenreRessource::Option;
    // A second pair of chevrons makes the difference: "<3A><TP>G1" is a TD with partition TP and
    // part G1, while "<3A>G1" is an Option with part G1 and no partition.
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
    // The parts follow FVal, so they are split again after every parse; otherwise they would still
    // describe the previous cell.
    Decomposer(FVal);
}

void TChampImportDiplomeOV::InitialiserValeur() {
    TChampImportString::InitialiserValeur();
    Decomposer({});
}

bool TChampImportDiplomeOV::ValeurEstRenseignee() const {
    QString v = FVal;
    // Brackets alone do not count as content: "<><>" is compared with the default as an empty
    // text.
    for (const QChar c : {u'<', u'>', u'[', u']'}) v.remove(c);
    return Rogner(QStringView(v)) != FValDefaut;
}

void TPartiesPromotionOV::PreparerCode(const QString& AValeur, TypeGenreRessource AGenreConnu) {
    // The known kind only settles a text without markers, which the split took for a class. With
    // TD known, "G1" leaves FDiplome and becomes FPartie; a text with "[" or "<" keeps the kind it
    // states.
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

void TChampImportDiplomeOV::PreparerValeurCode(TypeGenreRessource AGenreConnu) {
    PreparerCode(FVal, AGenreConnu);
}

TChampImportPromotionsOV::TChampImportPromotionsOV(const QString& ANom, bool AObligatoire)
    : TChampImportListe(ANom, AObligatoire, cLongueurPartieMax) {}

void TChampImportPromotionsOV::PreparerValeurs(int AIndex) {
    // An index outside the list splits an empty text, which clears the parts of the value prepared
    // before.
    Decomposer(AIndex >= 0 && AIndex < FVal.size() ? FVal[AIndex] : QString());
}

void TChampImportPromotionsOV::PreparerValeurCode(int AIndex, TypeGenreRessource AGenreConnu) {
    // Must come first: PreparerCode compares the known kind with the one this split has just set.
    PreparerValeurs(AIndex);
    if (AIndex >= 0 && AIndex < FVal.size()) PreparerCode(FVal[AIndex], AGenreConnu);
}

TChampExportDiplomeOV::TChampExportDiplomeOV(const QString& ANom, const QString& ANomColonne,
                                             bool AObligatoire, TBaseXiOV* ABase)
    : TChampExportString(ANom, ANomColonne, AObligatoire), FBase(BaseExportOV(ABase)) {}

// --- Mobile numbers ---

void TChampExportPortableOV::SetValeur(const TypeTelephonePortable& ATel, bool AAvecIndic) {
    // Without the prefix the number keeps its inner separators; only the prefixed form is
    // normalised.
    if (!AAvecIndic) {
        FVal = Rogner(QStringView(ATel.Numero)).toString();
        return;
    }
    QString numero = Rogner(QStringView(ATel.Numero)).toString();
    for (const QChar c : {u' ', u'.', u'-'}) numero.remove(c);
    const QString indicatif = Rogner(QStringView(ATel.Indicatif)).toString();
    FVal.clear();
    // A prefixed number needs both halves, so the cell stays empty when either is missing.
    if (numero.isEmpty() || indicatif.isEmpty()) return;
    // Only a national trunk 0 gives way to the prefix: a number written without it keeps
    // its first digit (dropping it whatever it is would lose the 6 of "612345678").
    if (numero.startsWith(u'0')) numero.remove(0, 1);
    // Prefixes "33" and "+33" give the same result: "06 12 34 56 78" becomes "+33612345678".
    FVal = (indicatif.startsWith(u'+') ? QString() : u"+"_qs) + indicatif + numero;
}

// --- Weightings ---

void TChampImportPonderationOV::SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat,
                                        bool AAutoCorrection) {
    const qsizetype barre = AVal.indexOf(u'/');
    int numerateur = 0, denominateur = 0;
    // Only a text cell holding two integers around a slash is computed here: "3/4" gives 0.75.
    // Anything else, a zero denominator included, is left to the ordinary decimal parser.
    if (AFormat.FTypeFormat != ieFormatString || barre < 0 ||
        !TryStrToInt(Rogner(QStringView(AVal).left(barre)), numerateur) ||
        !TryStrToInt(Rogner(QStringView(AVal).mid(barre + 1).left(cLongueurPartieMax)), denominateur) ||
        denominateur == 0) {
        TChampImportDouble::SetFrom(AVal, AFormat, AAutoCorrection);
        return;
    }
    FVal = double(numerateur) / double(denominateur);
    // The fraction bypasses the parent's parsing, so the upper bound is checked here; a maximum of
    // 0 or less means no bound.
    if (FValMax > 0 && FVal > FValMax) {
        if (!AAutoCorrection) {
            QString max = QString::number(FValMax, 'g', 15);
            max.replace(u'.', FormatSettingsImportExport().DecimalSeparator);
            throw EExceptionImportExportHorsBornes(QString(), max, AVal);
        }
        // Automatic correction falls back to the default value; it does not clamp to the maximum.
        FVal = FValDefaut;
    }
}

// --- Week domains ---

TChampImportDomaineOV::TChampImportDomaineOV(const QString& ANom, bool AObligatoire, TBaseXiOV* ABase)
    : TChampImportString(ANom, AObligatoire), FBase(BaseExportOV(ABase)) {}

void TChampImportDomaineOV::SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat,
                                    bool AAutoCorrection) {
    TChampImportString::SetFrom(AVal, AFormat, AAutoCorrection);
    // The file's list separator becomes a comma before the weeks are read, because GetDomaine
    // parses FVal itself.
    if (!AFormat.FSeparateurListe.isNull()) FVal.replace(AFormat.FSeparateurListe, u',');
    // An empty cell and "[]" are valid ways to say no weeks. Any other text that yields none is
    // refused.
    if (GetDomaine().EstVide() && !FVal.isEmpty() && FVal != u"[]")
        throw EExceptionImportStatut(SEI_PasDeSolution,
                                     Format(LoadResString(ChampsOV_RS_FormatDomaine), {FVal}), FVal);
}

TypeDomaine TChampImportDomaineOV::GetDomaine() const {
    const TDateTime premiere = FBase ? FBase->ObjetRequis<TParametresTemps>()->PremiereDate() : 0;
    TypeDomaine d = TMethodesDomaine::CreerDepuisStrDomaine(FVal, false, premiere);
    // Second try for a list typed without brackets: "3,5" is read again as "[3,5]". A text that
    // already has a bracket is not retried.
    if (d.EstVide() && !FVal.isEmpty() && FVal != u"[]" && !FVal.contains(u'['))
        d = TMethodesDomaine::CreerDepuisStrDomaine(u'[' + FVal + u']', false, premiere);
    return d;
}

// --- Durations on the time grid ---

int32_t PlacesParHeureOV(const TBaseXiOV& ABase) {
    const int32_t p = ABase.ObjetRequis<TParametresTemps>()->PlacesParHeure();
    // Callers divide by this value, so a grid without a setting counts as one place per hour.
    return p == 0 ? 1 : p;
}

TChampExportDureeOV::TChampExportDureeOV(const QString& ANom, const QString& ANomColonne,
                                         bool AAvecTexteSiDefaut, TBaseXiOV* ABase)
    : TChampExportDuree(ANom, ANomColonne, false),
      FAvecTexteSiDefaut(AAvecTexteSiDefaut),
      FBase(BaseExportOV(ABase)) {}

void TChampExportDureeOV::SetEnNombreDePlaces(uint32_t ANbPlace) {
    // Multiplying before dividing, in 64 bits, loses less than a second over the whole duration: 7
    // places at 7 per hour give exactly 3600 seconds.
    FVal = DeSecondes(int64_t(ANbPlace) * 3600 / PlacesParHeureOV(*FBase));
}

void TChampExportDureeOV::SetEnCentiemeHeure(int32_t ACenti) {
    FVal = CentiemesDHeureEnDuree(ACenti);
}

void TChampExportDureeOV::GetAs(QString& AVal, TOptionsFormatImportExport& AFormat) {
    // With the option set, a duration equal to the default is written as an empty cell.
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
    // The step is cut to whole seconds: 4 places per hour give 900, and 7 give 514.
    if (TBaseXiOV* base = BaseExportOV(ABase)) FDureePasHoraire = DeSecondes(3600 / PlacesParHeureOV(*base));
}

int32_t TChampImportDureeOV::GetEnNombreDePlaces() const {
    if (FVal.EstInfinie() || FDureePasHoraire.EstInfinie() || !(FDureePasHoraire > DureeNulle)) return 0;
    // Rounding to the nearest place absorbs the truncated step: at 7 places per hour, one hour is
    // 3600 / 514, about 7.004, hence 7.
    return int32_t(std::nearbyint(FVal / FDureePasHoraire));
}

void TChampImportDureeOV::SetMaxEnNombreDePlaces(int32_t AValMax) {
    // Without a usable step the maximum set by the constructor stays.
    if (!FDureePasHoraire.EstInfinie() && FDureePasHoraire > DureeNulle) FValMax = FDureePasHoraire * AValMax;
}

// --- Families ---

TChampImportFamillesOV::TChampImportFamillesOV(const QString& ANom, bool AObligatoire,
                                               TypeGenreFamilles AGenre, TBaseXiOV* ABase)
    : TChampImportFamille(ANom, AObligatoire), FGenre(AGenre) {
    // Without a base there is no search object, and CreerEtAssocierFamille then does nothing.
    if (TBaseXiOV* base = BaseExportOV(ABase)) FRecherche = std::make_unique<TRechercheCreationOV>(*base);
}

TChampImportFamillesOV::~TChampImportFamillesOV() = default;

void TChampImportFamillesOV::CreerEtAssocierFamille(const QString& AValeur, uint32_t ARessource) {
    QString famille, valeur;
    DecomposerFamilleEtValeur(AValeur, famille, valeur);
    if (valeur.isEmpty() || !FRecherche) return;
    // A value given without a family is still kept, under a family bearing the placeholder name.
    if (famille.isEmpty()) famille = LoadResString(ChampsOV_RS_ARenommer);
    bool cree = false;
    const uint32_t f = FRecherche->TrouverOuCreerFamille(famille, FGenre, cree);
    FNbCreationFamille += cree ? 1 : 0;
    if (!f) return;
    // The value is sought within the family found above, so the family must be resolved first. If
    // this step fails, a family just created remains and stays counted.
    const uint32_t s = FRecherche->TrouverOuCreerSousFamille(valeur, f, FGenre, cree);
    FNbCreationSousFamille += cree ? 1 : 0;
    if (!s) return;
    FRecherche->TrouverOuCreerRelationFamille(f, s, ARessource, FGenre, cree);
}

}  // namespace orv
