/*
 * Writes the groups to the exchange table and reads them back, and imports the links between TD
 * and Option parts. Two static column tables give each direction its names, titles and widths;
 * each DeclarerChamps builds its fields from them and keeps raw pointers that the line methods
 * then read or fill. The export takes its list of relation entries once, then hands out one line
 * per call from a cursor, so InitialiserExport must come before the first ProchainTupleExport. The
 * imports work line by line: they find or create the resources named, change them through the
 * base's services and count what was created or modified. For the links, the creation mode must be
 * set before InitialiserImport, because it decides which old links are removed, and when.
 */
#include "exchange/tables/ImportExportGroupe.h"

#include "exchange/planning/RechercheCreationOV.h"
#include "exchange/tables/ColonnesTable.h"
#include "exchange/tables/ImportExportPromotion.h"
#include "exchange/tables/ValeursLigneImport.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"
#include "placement/ops/EffectifCalcule.h"
#include "placement/ops/Parcours.h"

namespace orv {

// The tables below hold the addresses of these titles. The ExportGroupe titles serve the group
// import too, since both directions share one column table.
ORV_RESOURCESTRING(ExportGroupe_RS_Numero, u"N° d'enregistrement");
ORV_RESOURCESTRING(ExportGroupe_RS_Code, u"Code");
ORV_RESOURCESTRING(ExportGroupe_RS_UID, u"UID-Identifiant");
ORV_RESOURCESTRING(ExportGroupe_RS_NewUID, u"Nouvel UID-Identifiant");
ORV_RESOURCESTRING(ExportGroupe_RS_Nom, u"Nom du regroupement");
ORV_RESOURCESTRING(ExportGroupe_RS_CodeCompos, u"Code composante");
ORV_RESOURCESTRING(ExportGroupe_RS_NomCompos, u"Nom composante");
ORV_RESOURCESTRING(ExportGroupe_RS_EffSaisi, u"Effectif saisi");
ORV_RESOURCESTRING(ExportGroupe_RS_EffCalc, u"Effectif calculé");
ORV_RESOURCESTRING(ExportGroupe_RS_AnTaux, u"Occupation : Taux");
ORV_RESOURCESTRING(ExportGroupe_RS_AnDuree, u"Occupation : Durée de cours");
ORV_RESOURCESTRING(ExportGroupe_RS_AnVol, u"Occupation : Volume horaire");
ORV_RESOURCESTRING(ExportGroupe_RS_PerTaux, u"Occ. période : Taux");
ORV_RESOURCESTRING(ExportGroupe_RS_PerDuree, u"Occ. période : Durée");
ORV_RESOURCESTRING(ExportGroupe_RS_PerVol, u"Occ. période : Volume");
ORV_RESOURCESTRING(ExportGroupe_RS_IdEleve, u"Etudiants - UID-Identifiant");
ORV_RESOURCESTRING(ImportLiens_RS_PromoId, u"Promotion - UID-Identifiant");
ORV_RESOURCESTRING(ImportLiens_RS_PromoNom, u"Promotion - Nom");
ORV_RESOURCESTRING(ImportLiens_RS_PromoCode, u"Promotion - Code");
ORV_RESOURCESTRING(ImportLiens_RS_Partition1, u"Partition 1 - Nom");
ORV_RESOURCESTRING(ImportLiens_RS_Part1Id, u"Partie 1 - UID-Identifiant");
ORV_RESOURCESTRING(ImportLiens_RS_Part1Nom, u"Partie 1 - Nom");
ORV_RESOURCESTRING(ImportLiens_RS_Part1Code, u"Partie 1 - Code");
ORV_RESOURCESTRING(ImportLiens_RS_Partition2, u"Partition 2 - Nom");
ORV_RESOURCESTRING(ImportLiens_RS_Part2Id, u"Partie 2 - UID-Identifiant");
ORV_RESOURCESTRING(ImportLiens_RS_Part2Nom, u"Partie 2 - Nom");
ORV_RESOURCESTRING(ImportLiens_RS_Part2Code, u"Partie 2 - Code");

namespace {

using TGenre = TypeGenreRessource;

// Each row gives the column's key, title and width, then its kind for the export and its kind for
// the import. A column of kind Aucun, or with no kind, is not declared from the table in that
// direction: where it is used, DeclarerChamps adds it by hand because it needs a special field
// class, bounds or a place in a composite. EFF_SAISI, for example, is a plain Entier for the
// export but is added by hand for the import.
const TColonnesTable& ColonnesGroupes() {
    using enum TypeGenreColonne;
    static const TColonnesTable c = {
        {u"NUMERO", &ExportGroupe_RS_Numero, 10, Chaine},
        {u"CODE", &ExportGroupe_RS_Code, 16, Chaine, Chaine},
        {u"ID_EXT", &ExportGroupe_RS_UID, 80, Chaine, Aucun, u"UID"},
        {u"NEW_ID", &ExportGroupe_RS_NewUID, 80, Aucun, Chaine},
        {u"NOM", &ExportGroupe_RS_Nom, 30, Chaine},
        {u"CODE_COMPOS", &ExportGroupe_RS_CodeCompos, 255, Aucun, Aucun, u"CODECOMPOS"},
        {u"NOM_COMPOS", &ExportGroupe_RS_NomCompos, 255, Aucun, Aucun, u"NOMCOMPOS"},
        {u"EFF_SAISI", &ExportGroupe_RS_EffSaisi, 8, Entier, Aucun, u"EFFSAISI"},
        {u"EFF_CALC", &ExportGroupe_RS_EffCalc, 8, Aucun, Aucun, u"EFFCALCU"},
        {u"AN_TAUX", &ExportGroupe_RS_AnTaux, 8, Aucun, Aucun, u"OCCTAUX"},
        {u"AN_DUREE", &ExportGroupe_RS_AnDuree, 8, Aucun, Aucun, u"OCCDUREE"},
        {u"AN_VOL", &ExportGroupe_RS_AnVol, 16, Aucun, Aucun, u"OCCVOL"},
        {u"PER_TAUX", &ExportGroupe_RS_PerTaux, 8, Aucun, Aucun, u"OCCPETAUX"},
        {u"PER_DUREE", &ExportGroupe_RS_PerDuree, 8, Aucun, Aucun, u"OCCPEDUREE"},
        {u"PER_VOL", &ExportGroupe_RS_PerVol, 16, Aucun, Aucun, u"OCCPEVOL"},
        {u"ID_ELEVE", &ExportGroupe_RS_IdEleve, 80, Aucun, Aucun, u"UID_ETU"},
    };
    return c;
}

// Only the two partition columns have an import kind. The code, name and identifier columns give
// just a title and a width here, because TImportLienTdOptions::DeclarerChamps places them inside
// composite keys.
const TColonnesTable& ColonnesLiens() {
    static const TColonnesTable c = {
        {u"PROMO_CODE", &ImportLiens_RS_PromoCode, 16},
        {u"PROMO_NOM", &ImportLiens_RS_PromoNom, 30},
        {u"PROMO_ID", &ImportLiens_RS_PromoId, 80},
        {u"PARTITION1", &ImportLiens_RS_Partition1, 30, TypeGenreColonne::Aucun, TypeGenreColonne::Chaine},
        {u"PART1_CODE", &ImportLiens_RS_Part1Code, 16},
        {u"PART1_NOM", &ImportLiens_RS_Part1Nom, 30},
        {u"PART1_ID", &ImportLiens_RS_Part1Id, 80},
        {u"PARTITION2", &ImportLiens_RS_Partition2, 30, TypeGenreColonne::Aucun, TypeGenreColonne::Chaine},
        {u"PART2_CODE", &ImportLiens_RS_Part2Code, 16},
        {u"PART2_NOM", &ImportLiens_RS_Part2Nom, 30},
        {u"PART2_ID", &ImportLiens_RS_Part2Id, 80},
    };
    return c;
}

// Without a base the answer is true, so the student columns are declared by default; only a
// configuration that says otherwise leaves them out.
bool GestionParEleves(TBaseXiOV* ABase) {
    const auto* config = ABase ? ABase->ObjetRequis<TParametresConfiguration>() : nullptr;
    return !config || config->GestionParEleves();
}

}  // namespace

// --- Group export ---

TListeViewImportExportChamps TExportGroupe::ConstruireListeViewChamps(bool ASurModeAutomatique) {
    return ListeViewSansOccupations(ColonnesGroupes().Lignes(), ASurModeAutomatique);
}

// DeclarerExport has to run before Lier, which looks up by name the fields it created. FEffCalc
// and FIdEleve stay null when the base is not managed by students, so later code must test them
// before use.
void TExportGroupe::DeclarerChamps() {
    TExportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesGroupes();
    c.DeclarerExport(*this);
    const bool eleves = GestionParEleves(FXiBase);
    c.Lier(*this, u"NUMERO", FNumero, u"ID_EXT", FId, u"CODE", FCode, u"NOM", FNom, u"EFF_SAISI", FEffSaisi);
    FCodeCompos = c.Exporter<TChampExportDiplomeOV>(*this, u"CODE_COMPOS", false, FXiBase);
    FNomCompos = c.Exporter<TChampExportDiplomeOV>(*this, u"NOM_COMPOS", false, FXiBase);
    if (eleves) FEffCalc = c.Exporter<TChampExportInteger>(*this, u"EFF_CALC", false);
    // The occupations stay empty: the engine computes none.
    for (const char16_t* nom : {u"AN_TAUX", u"AN_DUREE", u"AN_VOL"})
        c.Exporter<TChampExportOccAnnuelleOV>(*this, nom, false);
    for (const char16_t* nom : {u"PER_TAUX", u"PER_DUREE", u"PER_VOL"})
        c.Exporter<TChampExportOccPeriodeOV>(*this, nom, false);
    if (eleves) FIdEleve = c.Exporter<TChampExportListeSimple>(*this, u"ID_ELEVE", false);
}

void TExportGroupe::InitialiserExport(TCibleExport&) {
    TChampImportExport::SetLocaleMode(LCID_FRANCAIS);
    FCptData = 0;
    FNumSsLigne = 0;
    FRang = 0;
    FGroupe = 0;
    FGroupePasse = false;
    FRelations = RelationsPourExport(*FXiBase, TGenre::Groupe, true);
    if (FProgression) {
        // The maximum counts relation entries, not lines: groups passed over and components not
        // deployed are included.
        FProgression->SetValeurMax(uint32_t(FRelations.size()));
        FProgression->SetValeur(0);
    }
}

// Serves both group lines and component lines; ARessource must exist. The calculated headcount and
// the student identifiers are worked out only when the correspondence uses their column, which
// spares the computation for each line of an export that does not want them.
void TExportGroupe::RemplirEffectifs(uint32_t ARessource, TCorrespondanceExport& ACorresp) {
    const TypeRessource& r = *FXiBase->ObjetRequis<TXiRessource>()->GetPointeurArticleExistant(ARessource);
    FEffSaisi->FVal = r.EffectifSaisi;
    if (FEffCalc && ACorresp.ConcerneChamp(FEffCalc))
        FEffCalc->FVal = int(TCacheEffectifCalcule::Get(ARessource, cDomainePlein));
    if (FIdEleve && ACorresp.ConcerneChamp(FIdEleve))
        FIdEleve->FVal = IdentifiantsElevesDeRessource(*FXiBase, ARessource);
}

// Each call resumes at FRang, moves past the entries that give no line, fills the fields for the
// next one and returns true. With deployment on, a first group with two components gives the
// numbers 1, 1.001 and 1.002, and the next group gives 2. With deployment off, the same groups
// give 1 and 2.
bool TExportGroupe::ProchainTupleExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp) {
    auto& relations = *FXiBase->ObjetRequis<TXiRelationRessources>();
    auto& ressources = *FXiBase->ObjetRequis<TXiRessource>();
    const auto* options = dynamic_cast<const TOptionsFormatExportOV*>(ACible.GetOptionsFormat());
    const bool deployer = options && options->FDeployerLesRessources;
    while (FRang < FRelations.size()) {
        const TypeRelationRessources& e = *relations.GetPointeurArticleExistant(FRelations[FRang++]);
        // A missing resource gives null here instead of an error, and the test below relies on it.
        const TypeRessource* r = ressources.GetPointeurArticle(e.NumeroRessource2, TModeArticleAbsent::Nul);
        if (e.GenreRessource1 != TGenre::Groupe || !r ||
            !(r->Genre == TGenre::Groupe || EstGenrePromotion(r->Genre)))
            return false;
        // An entry that relates a group to itself stands for the group; the entries that follow
        // with the same first resource are its components.
        if (e.NumeroRessource2 == e.NumeroRessource1) {
            FGroupe = e.NumeroRessource1;
            // An automatic export takes every group; otherwise the group must be both extracted
            // and displayable. A group passed over does not advance FCptData, so the numbers
            // written have no gap, and the flag makes its components be skipped as well.
            FGroupePasse = !SurExportAutomatique() && !(e.EstExtrait && e.EstVisualisable);
            if (FGroupePasse) continue;
            ++FCptData;
            FNumSsLigne = 0;
            FNumero->FVal = QString::number(FCptData);
            FId->FVal = r->Identifiant;
            FCode->FVal = r->Code;
            FNom->FVal = r->Nom;
            // The fields keep their values from one call to the next: without this, a group's line
            // would show the last component of the group before it.
            FCodeCompos->FVal.clear();
            FNomCompos->FVal.clear();
            RemplirEffectifs(e.NumeroRessource2, ACorresp);
            return true;
        }
        // A component is written only directly under its own group's line, and only when the
        // target's options ask for deployment.
        if (FGroupePasse || e.NumeroRessource1 != FGroupe || !deployer) continue;
        ++FNumSsLigne;
        // The sub-line number is padded with zeros to three digits, so 2 gives "1.002" and text
        // order matches numeric order up to 999. The width is a minimum: 1000 is written in full.
        FNumero->FVal = u"%1.%2"_qs.arg(FCptData).arg(FNumSsLigne, 3, 10, QChar(u'0'));
        FId->FVal = r->Identifiant;  // CODE and NOM keep the group's
        FCodeCompos->SetCodeDiplome(e.NumeroRessource2);
        FNomCompos->SetNomDiplome(e.NumeroRessource2);
        RemplirEffectifs(e.NumeroRessource2, ACorresp);
        return true;
    }
    return false;
}

TypeListeString TExportGroupe::GetNomRefChampsParNomColonneAffichage(const QString&) {
    return {};
}

// --- Group import ---

const std::vector<TypeViewImportExportPRS>& TImportGroupe::ListeViewChamps() {
    return ColonnesGroupes().Lignes();
}

// A group is designated by its identifier or its name, a component by its code or its name, hence
// the two composites. The raw pointers are taken before the fields are moved into their composite,
// which then owns them; afterwards the local variables are empty.
void TImportGroupe::DeclarerChamps() {
    TImportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesGroupes();
    auto id = c.ImporterAvecLargeur<TChampImportString>(u"ID_EXT", false);
    auto nom = c.ImporterAvecLargeur<TChampImportString>(u"NOM", false);
    FIdent = id.get();
    FNom = nom.get();
    AjouterChamp(CompositeImport(u"IDOUNOM"_qs, true, std::move(id), std::move(nom)));
    c.DeclarerImport(*this);
    c.Lier(*this, u"NEW_ID", FNewId, u"CODE", FCode);
    FEffectif = c.AjouterImport<TChampImportInteger>(*this, u"EFF_SAISI", false, 0, 99999, 0);
    auto code = c.ImporterAvecLargeur<TChampImportDiplomeOV>(u"CODE_COMPOS", false);
    auto nomCompos = c.ImporterAvecLargeur<TChampImportDiplomeOV>(u"NOM_COMPOS", true);
    FComposCode = code.get();
    FComposNom = nomCompos.get();
    AjouterChamp(CompositeImport(u"COMPOS"_qs, false, std::move(code), std::move(nomCompos)));
}

// Works in a fixed order: the component, the group, the group's identifier, its other values, then
// the relation between the two. As the component comes first, a line whose component cannot be
// resolved creates no group.
bool TImportGroupe::ValiderTuple(int, TCorrespondanceImport& ACorresp, const TypeHandlerImportExport&) {
    if (FEnSimulation) return true;
    const QString id = Valeur(FIdent, ACorresp), nom = Valeur(FNom, ACorresp), code = Valeur(FCode, ACorresp);
    // A code alone does not designate a group; it only confirms or completes one.
    if (id.isEmpty() && nom.isEmpty()) return false;
    uint32_t composante = 0;
    // The component's name decides whether there is a component at all. Its code is passed along
    // when filled in, but a code without a name is ignored.
    if (Renseigne(FComposNom, ACorresp)) {
        TypeCreationsPromotion crees;
        composante =
            TrouverOuCreerPromotionOuPartie(*FXiBase, *FRecherche, *FComposNom,
                                            Renseigne(FComposCode, ACorresp) ? FComposCode : nullptr, crees);
        if (!composante) return false;
        const QString entite = EntiteCreee(crees, FComposNom->Genre());
        if (!entite.isEmpty()) AjouterCreationEntite(entite, false);
    }
    bool cree = false;
    uint32_t groupe = 0;
    if (!id.isEmpty()) {
        TypeRessource r;
        groupe = FRecherche->ChercherGroupeParIdentifiant(id, r);
        // A group found by identifier is refused only when name and code both differ. For a stored
        // group "Latin" with code "L", a line "Grec" with code "L" passes and renames it further
        // down, while "Grec" with code "GR" is refused. An empty code cell also counts as
        // different when the stored code is not empty.
        if (groupe && !nom.isEmpty() && nom != r.Nom && code != r.Code) return false;
    }
    // An identifier that matches no group falls back on the name; the identifier is then given to
    // the group below if it has none.
    if (!groupe && !nom.isEmpty()) groupe = FRecherche->TrouverOuCreerGroupe(nom, code, cree);
    if (!groupe) return false;
    if (cree) AjouterCreationEntite(u"Groupe"_qs, true);

    TXiRessource& ressources = *FXiBase->ObjetRequis<TXiRessource>();
    // A working copy: the values of the line are put into it and reach the base only through the
    // service.
    TypeRessource r = *ressources.GetPointeurArticleExistant(groupe);
    bool modifie = false;
    const QString newId = Valeur(FNewId, ACorresp);
    // NEW_ID replaces the identifier whenever it differs, while ID_EXT only fills an empty one. A
    // group found by name that bears "A1" therefore keeps it when the line's ID_EXT says "B2", but
    // takes "C3" if NEW_ID says so.
    if ((!newId.isEmpty() && newId != r.Identifiant) || (!id.isEmpty() && r.Identifiant.isEmpty())) {
        const QString valeur = newId.isEmpty() ? id : newId;
        if (!AppelerServiceDeLaBase<IServiceRessource>(
                FXiBase, [&](IServiceRessource& s) { s.ModifierIdentifiant(groupe, valeur); }))
            return false;
        modifie = true;
        // Read again after the change, since Modifier receives the whole record: the older copy
        // would carry the former identifier back to the service.
        r = *ressources.GetPointeurArticleExistant(groupe);
    }
    const bool avecEffectif = Renseigne(FEffectif, ACorresp);
    // Empty cells never erase a value, and a line that changes nothing calls no service and is not
    // counted as a modification.
    if ((!code.isEmpty() && code != r.Code) || (!nom.isEmpty() && nom != r.Nom) ||
        (avecEffectif && FEffectif->Val() != r.EffectifSaisi)) {
        if (!code.isEmpty()) r.Code = code;
        if (!nom.isEmpty()) r.Nom = nom;
        if (avecEffectif) r.EffectifSaisi = FEffectif->Val();
        if (!AppelerServiceDeLaBase<IServiceRessource>(FXiBase,
                                                       [&](IServiceRessource& s) { s.Modifier(groupe, r); }))
            return false;
        modifie = true;
    }
    // A group created by this line may also have been completed above; it counts as a creation
    // only, not as a modification too.
    if (!cree && modifie) AjouterModificationEntite(u"Groupe"_qs, true);
    if (composante) {
        bool relie = false;
        // A relation that already existed leaves relie false, so importing the same line twice
        // counts the component once.
        FRecherche->TrouverOuCreerRelationRessources(groupe, composante, relie);
        if (relie) AjouterCreationEntite(u"Composante"_qs, true);
    }
    return true;
}

// --- Links between parts ---

const std::vector<TypeViewImportExportPRS>& TImportLienTdOptions::ListeViewChamps() {
    return ColonnesLiens().Lignes();
}

// The small functions below create a field, store its raw pointer in the member passed by
// reference and return the field itself, whose ownership goes to the composite. The members stay
// usable as long as the composite lives.
void TImportLienTdOptions::DeclarerChamps() {
    TImportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesLiens();
    const auto chaine = [&](const char16_t* ANom, TChampImportString*& AChamp) {
        auto r = c.ImporterAvecLargeur<TChampImportString>(ANom, false);
        AChamp = r.get();
        return r;
    };
    // Each key: a code, or an identifier or a name.
    const auto cle = [&](const char16_t* ANom, const char16_t* ACle, TChampImportString*& AId,
                         TChampImportString*& ANomChamp, TChampImportString*& ACode, const char16_t* AIdNom,
                         const char16_t* ANomNom, const char16_t* ACodeNom) {
        return CompositeImport(
            QString::fromUtf16(ANom), true, chaine(ACodeNom, ACode),
            CompositeImport(QString::fromUtf16(ACle), true, chaine(AIdNom, AId), chaine(ANomNom, ANomChamp)));
    };
    AjouterChamp(cle(u"PROMOTION", u"PROMO_CLE", FPromoId, FPromoNom, FPromoCode, u"PROMO_ID", u"PROMO_NOM",
                     u"PROMO_CODE"));
    // Declares both partition fields at once, as they are the only columns of this table with an
    // import kind. It must come before the two calls that fetch them by name.
    c.DeclarerImport(*this);
    FPartition1 = c.Champ<TChampImportString>(*this, u"PARTITION1");
    AjouterChamp(cle(u"PARTIE1", u"PART1_CLE", FPart1Id, FPart1Nom, FPart1Code, u"PART1_ID", u"PART1_NOM",
                     u"PART1_CODE"));
    FPartition2 = c.Champ<TChampImportString>(*this, u"PARTITION2");
    AjouterChamp(cle(u"PARTIE2", u"PART2_CLE", FPart2Id, FPart2Nom, FPart2Code, u"PART2_ID", u"PART2_NOM",
                     u"PART2_CODE"));
}

// Options of another type leave the mode as it was: mciAjout by default, or the one given to
// SetModeCreation. This must run before InitialiserImport, which acts on the mode.
void TImportLienTdOptions::PreparerImport(TOptionsFormatImportExport& AOptions) {
    TImportPersonneOV::PreparerImport(AOptions);
    if (const auto* options = dynamic_cast<const TOptionsFormatImportOV*>(&AOptions))
        FModeCreationLiensImports = options->FModeCreationImport;
}

void TImportLienTdOptions::SupprimerLiens(uint32_t ARessource) {
    // Goes on past a refusal: the others still go.
    AppelerServiceDeLaBase<IServiceRessource>(FXiBase, [&](IServiceRessource& s) {
        s.SupprimerTousLesLiens(ARessource, false, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    });
}

// Forgets the degree groups met by an earlier import, then applies a total replacement before any
// line is read. A partial replacement removes nothing here: it waits for the lines to show which
// degree groups are concerned.
void TImportLienTdOptions::InitialiserImport(TCorrespondanceImport& ACorresp) {
    TImportPersonneOV::InitialiserImport(ACorresp);
    FTableClassesTraitees.clear();
    // A dry run removes nothing: it only checks the lines.
    if (FModeCreationLiensImports != mciRemplacementTotal || FEnSimulation || !FXiBase) return;
    std::vector<uint32_t> ressources;
    // The numbers are gathered first and the links removed afterwards, so the deletions do not
    // take place during the walk of the table.
    FXiBase->ObjetRequis<TXiRessource>()->ListerRessourcesDeGenres(
        {TGenre::Classe, TGenre::TD, TGenre::Option}, ressources);
    for (const uint32_t n : ressources) SupprimerLiens(n);
}

void TImportLienTdOptions::MarquerClasseTraitee(uint32_t AClasse) {
    // Only the first meeting with a degree group goes further. Were the links removed each time,
    // the second line of a degree group would delete the link that the first had just made.
    if (!FTableClassesTraitees.insert(AClasse).second) return;
    if (FModeCreationLiensImports != mciRemplacementPartiel) return;
    SupprimerLiens(AClasse);
    // Links are held by the parts as well, so clearing the degree group alone would not be enough.
    TypeEnsembleCardinal parties;
    FXiBase->ObjetRequis<TRequetesClasses>()->PartiesDeClasse(AClasse, parties);
    for (int32_t i = 0; i < parties.Count(); ++i) SupprimerLiens(parties[i]);
}

// Returns 0 with ARefus untouched when the identifier is empty or unknown, which lets the caller
// look for the part by name in its degree group. Only a found part that disagrees on both name and
// code sets ARefus and ends the line.
uint32_t TImportLienTdOptions::PartieParIdentifiant(TChampImportString* AId, TChampImportString* ANom,
                                                    TChampImportString* ACode,
                                                    const TCorrespondanceImport& ACorresp, bool& ARefus) {
    const QString id = Valeur(AId, ACorresp);
    if (id.isEmpty()) return 0;
    TypeRessource r;
    const uint32_t n = FRecherche->ChercherTDOuOptionParIdentifiant(id, r);
    if (!n) return 0;
    const QString nom = Valeur(ANom, ACorresp);
    if (!nom.isEmpty() && nom != r.Nom && Valeur(ACode, ACorresp) != r.Code) {
        ARefus = true;
        return 0;
    }
    // Marked only once the part has passed the check above, because marking may delete links: a
    // part refused here does not cost its degree group the links it had.
    if (const uint32_t classe = FXiBase->ObjetRequis<TRequetesRessources>()->RessourceDeReference(n))
        MarquerClasseTraitee(classe);
    return n;
}

// Finds or creates a part by name and code inside a known degree group, then gives it the line's
// identifier. Returns 0 when the part cannot be had, falls in another degree group, or when a
// service refuses.
uint32_t TImportLienTdOptions::PartieDansClasse(uint32_t AClasse, const QString& ANomClasse,
                                                const QString& ACodeClasse, TChampImportString* APartition,
                                                TChampImportString* AId, TChampImportString* ANom,
                                                TChampImportString* ACode,
                                                const TCorrespondanceImport& ACorresp) {
    const QString partition = Valeur(APartition, ACorresp);
    // The partition column alone decides the kind: a name means a TD of that partition, an empty
    // cell means an Option, held by the degree group's unnamed partition.
    const TGenre genre = partition.isEmpty() ? TGenre::Option : TGenre::TD;
    bool partitionCreee = false;
    if (genre == TGenre::Option && FRecherche->ChercherPartition({}, AClasse) == 0) {
        // The options' unnamed partition, missing from a base written without it.
        if (!AppelerServiceDeLaBase<IServicePartition>(FXiBase, [&](IServicePartition& s) {
                TNumero<TXiPartition> p;
                s.Creer({}, AClasse, p);
            }))
            return 0;
        partitionCreee = true;
    }
    TypeCreationsPromotion crees;
    const uint32_t n = FRecherche->TrouverOuCreerPromotion(
        genre, ANomClasse, ACodeClasse, partition, Valeur(ANom, ACorresp), Valeur(ACode, ACorresp), crees);
    // The search goes by the degree group's name and code, not by its number, so it could end in
    // another one with the same name. The result is kept only if it belongs to AClasse.
    if (!n || FXiBase->ObjetRequis<TRequetesRessources>()->RessourceDeReference(n) != AClasse) return 0;
    // The unnamed partition made above is unknown to the search, so it is added to what the search
    // reports. The first value is false because the degree group already existed when this method
    // was called.
    const QString entite = EntiteCreee({false, crees.Partition || partitionCreee, crees.Partie}, genre);
    if (!entite.isEmpty()) AjouterCreationEntite(entite, false);
    const QString id = Valeur(AId, ACorresp);
    // Reached only after the identifier, if there is one, was looked up and matched no part. It is
    // written on a new part and also replaces a different one on an existing part, unlike ID_EXT
    // for a group, which only fills a gap.
    if (!id.isEmpty() &&
        (crees.Partie ||
         FXiBase->ObjetRequis<TXiRessource>()->GetPointeurArticleExistant(n)->Identifiant != id))
        if (!AppelerServiceDeLaBase<IServiceRessource>(
                FXiBase, [&](IServiceRessource& s) { s.ModifierIdentifiant(n, id); }))
            return 0;
    return n;
}

// Parts are first sought by identifier. When both are found that way, the degree group's columns
// are not consulted; otherwise the degree group is resolved and the missing parts are sought or
// created in it.
bool TImportLienTdOptions::ValiderTuple(int, TCorrespondanceImport& ACorresp,
                                        const TypeHandlerImportExport&) {
    if (FEnSimulation) return true;
    bool refus = false;
    uint32_t partie1 = PartieParIdentifiant(FPart1Id, FPart1Nom, FPart1Code, ACorresp, refus);
    // Skipped once the first part is refused: the lookup can itself remove links in a partial
    // replacement, and the line is already lost.
    uint32_t partie2 = refus ? 0 : PartieParIdentifiant(FPart2Id, FPart2Nom, FPart2Code, ACorresp, refus);
    if (refus) return false;
    auto& requetes = *FXiBase->ObjetRequis<TRequetesRessources>();
    if (!partie1 || !partie2) {
        const QString id = Valeur(FPromoId, ACorresp), nom = Valeur(FPromoNom, ACorresp),
                      code = Valeur(FPromoCode, ACorresp);
        uint32_t classe = 0;
        TypeRessource r;
        if (!id.isEmpty()) {
            classe = FRecherche->ChercherClasseParIdentifiant(id, r);
            // The same rule as for groups: one of name or code may differ from the degree group
            // found, but not both.
            if (classe && !nom.isEmpty() && nom != r.Nom && code != r.Code) return false;
        }
        TypeCreationsPromotion crees;
        if (!classe && !nom.isEmpty())
            classe = FRecherche->TrouverOuCreerPromotion(TGenre::Classe, nom, code, {}, {}, {}, crees);
        // The record is read again because r is still empty when the degree group was found or
        // created by name. The parts are then sought with the stored name and code, which may
        // differ from those of the line.
        if (!classe || !FXiBase->ObjetRequis<TXiRessource>()->EssayerLireArticle(classe, r)) return false;
        if (crees.Classe) AjouterCreationEntite(u"Diplome"_qs, false);
        // Must come before the link is made: in a partial replacement this is what deletes the
        // degree group's old links, and run later it would take the new one with them.
        MarquerClasseTraitee(classe);
        // A part already found by its identifier is kept, so a line may give one part by
        // identifier and the other by name.
        if (!partie1)
            partie1 = PartieDansClasse(classe, r.Nom, r.Code, FPartition1, FPart1Id, FPart1Nom, FPart1Code,
                                       ACorresp);
        if (!partie1) return false;
        if (!partie2)
            partie2 = PartieDansClasse(classe, r.Nom, r.Code, FPartition2, FPart2Id, FPart2Nom, FPart2Code,
                                       ACorresp);
        if (!partie2) return false;
    }
    // Parts of two degree groups are never linked: the line is refused rather than counted
    // as a link it did not make.
    if (requetes.RessourceDeReference(partie1) != requetes.RessourceDeReference(partie2)) return false;
    // The service has the last word on the link: if it refuses, the line is refused and no link is
    // counted.
    if (!AppelerServiceDeLaBase<IServiceRessource>(FXiBase, [&](IServiceRessource& s) {
            TNumero<TXiLiensPartie> lien;
            s.AjouterLien(partie1, partie2, lien);
        }))
        return false;
    AjouterCreationEntite(u"LienTDOption"_qs, true);
    return true;
}

}  // namespace orv
