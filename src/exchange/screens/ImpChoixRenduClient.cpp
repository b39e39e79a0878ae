/*
 * Builds a list of labelled check box and radio entries, shows them in a tree, and carries their
 * marks to and from a course rendering. The adders append to two parallel lists, and the index
 * obtained there serves as parent link, as node identifier and as argument of the single-entry
 * accessors. The usual order is adders, then a Deployer method, then InitialiserTreeSelonRendu to
 * load the marks, and finally one of the InitialiserRendu methods to write them back. The order of
 * the titles travels separately, through FOrdres, which is shared with the tree. Without a tree
 * control those tree steps return at once.
 */
#include "exchange/screens/ImpChoixRenduClient.h"

#include <QTreeWidget>

namespace orv {

namespace {

using N = TypeControlNoeud;

}  // namespace

TImpChoixRenduClient::TImpChoixRenduClient(TKXSkinTreeControl* AVclTreeControl) : FVclTree(AVclTreeControl) {
    // The position fields have no initialiser in the class, so this call is what gives them their
    // -1; the adders' guards would otherwise test indeterminate values.
    Reinitialiser();
}

// Sets the positions back to -1, which lets the adders work again, and empties both lists
// together. The tree itself is not touched: nodes shown earlier keep their old identifiers until
// one of the Deployer methods empties it, so deploy again after refilling the lists.
void TImpChoixRenduClient::Reinitialiser() {
    for (int* p : {&FAffMatiere,
                   &FAffMatiereCode,
                   &FAffMatiereLibelle,
                   &FAffMatiereLibLong,
                   &FAffProf,
                   &FAffProfCode,
                   &FAffProfNom,
                   &FAffProfPrenom,
                   &FAffProfCivilite,
                   &FAffProfNomMajuscule,
                   &FAffProfPrenomComplet,
                   &FAffProfInitialePrenom,
                   &FAffSalle,
                   &FAffSalleCode,
                   &FAffSalleNom,
                   &FAffSalleLibLong,
                   &FAffSalleSite,
                   &FAffSalleCapacite,
                   &FAffSite,
                   &FAffSiteTous,
                   &FAffSiteTousSaufCeluiParDefaut,
                   &FAffPond,
                   &FAffTypologie,
                   &FAffMemo,
                   &FAffMemoLigne,
                   &FAffMemoPremiereLigne,
                   &FAffMemoToutesLesLignes,
                   &FAffDateSeance,
                   &FAffDateSeancePeriodeAssociee,
                   &FAffNumeroSeance,
                   &FAffDiplome,
                   &FAffDiplomeCode,
                   &FAffDiplomeNom,
                   &FAffDiplomeLibLong,
                   &FAffRegroupement,
                   &FAffRegroupementCode,
                   &FAffRegroupementNom,
                   &FAffTD,
                   &FAffTDCode,
                   &FAffTDNom,
                   &FAffTDLibLong,
                   &FAffOptions,
                   &FAffOptionsCode,
                   &FAffOptionsNom,
                   &FAffOptionsLibLong,
                   &FAffEffectif,
                   &FAffDuree,
                   &FAffDureePonderee,
                   &FAffAutreDiplome,
                   &FAffAutreDiplomeCode,
                   &FAffAutreDiplomeNom,
                   &FAffAutreDiplomeLibLong,
                   &FAffAutreTD,
                   &FAffAutreTDCode,
                   &FAffAutreTDNom,
                   &FAffAutreTDLibLong,
                   &FAffAutreOption,
                   &FAffAutreOptionCode,
                   &FAffAutreOptionNom,
                   &FAffAutreOptionLibLong})
        *p = -1;
    FSalleAvecSite = false;
    FLabelsTree = QStringList();
    // Emptied along with the labels, because one index addresses both lists.
    FSens.clear();
}

// Appends one entry and returns its index. The parent must have been added before, since AParent
// is the index an earlier call returned. On an empty list, AjouterContenuMatiere obtains 0 for the
// title, then 1, 2 and 3 for sub-entries whose parent is 0.
int TImpChoixRenduClient::Ajouter(const QString& ALabel, TypeContenu AContenu, int AMembre, int AParent,
                                  TypeControlNoeud AGenre, bool ACoche) {
    FLabelsTree << ALabel;
    FSens.push_back({AContenu, AMembre, AParent, AGenre, ACoche});
    return int(FLabelsTree.size()) - 1;
}

// Linear search on the pair of piece and member. With AMembre at -1 it finds the title, because
// titles are stored with that member value.
int TImpChoixRenduClient::Position(TypeContenu AContenu, int AMembre) const {
    for (size_t i = 0; i < FSens.size(); ++i)
        if (FSens[i].Contenu == AContenu && FSens[i].Membre == AMembre) return int(i);
    return -1;
}

// Shared by the promotion, TD and option adders and their "Autre" counterparts. The four positions
// come back through the references, so the caller's fields are filled directly; ATitrePos has to
// be set first because the three sub-entries use it as their parent.
void TImpChoixRenduClient::AjouterCommeDiplome(TypeContenu AContenu, const QString& ATitre, int& ATitrePos,
                                               int& ACode, int& ANom, int& ALibLong) {
    // Only the plain TD and option titles start unmarked; promotions and the three "Autre" titles
    // start marked.
    const bool coche = AContenu != impContenuTD && AContenu != impContenuOption;
    ATitrePos = Ajouter(ATitre, AContenu, -1, -1, N::cCaseCocher, coche);
    ACode = Ajouter(u"Code"_qs, AContenu, impAffCode, ATitrePos, N::cCaseCocherLier, false);
    ANom = Ajouter(u"Nom"_qs, AContenu, impAffLibelle, ATitrePos, N::cCaseCocherLier, true);
    ALibLong = Ajouter(u"Libellé long"_qs, AContenu, impAffLibLong, ATitrePos, N::cCaseCocherLier, false);
}

void TImpChoixRenduClient::AjouterContenuMatiere() {
    // A position of 0 or more means the entry is already there. Adding it twice would create two
    // nodes for the same piece and lose the first positions.
    if (FAffMatiere >= 0) return;
    FAffMatiere = Ajouter(u"Matière"_qs, impContenuMatiere, -1, -1, N::cCaseCocher, true);
    FAffMatiereCode =
        Ajouter(u"Code"_qs, impContenuMatiere, impAffCode, FAffMatiere, N::cCaseCocherLier, false);
    FAffMatiereLibelle =
        Ajouter(u"Libellé"_qs, impContenuMatiere, impAffLibelle, FAffMatiere, N::cCaseCocherLier, true);
    FAffMatiereLibLong =
        Ajouter(u"Libellé long"_qs, impContenuMatiere, impAffLibLong, FAffMatiere, N::cCaseCocherLier, false);
}

// An empty title falls back to the default text. Once the entry exists, a later call with another
// title changes nothing.
void TImpChoixRenduClient::AjouterContenuEnseignant(const QString& ALabelTitre) {
    if (FAffProf >= 0) return;
    const TypeContenu c = impContenuEnseignant;
    FAffProf =
        Ajouter(ALabelTitre.isEmpty() ? u"Enseignants"_qs : ALabelTitre, c, -1, -1, N::cCaseCocher, true);
    FAffProfCode = Ajouter(u"Code"_qs, c, impAffProfCode, FAffProf, N::cCaseCocherLier, false);
    FAffProfCivilite = Ajouter(u"Civilité"_qs, c, impAffProfCivilite, FAffProf, N::cCaseCocher, false);
    FAffProfNom = Ajouter(u"Nom"_qs, c, impAffProfNom, FAffProf, N::cCaseCocherLier, true);
    // Third level: the parent is the name entry, not the title. From an empty list the title is 0,
    // the name 3 and this entry 4 with parent 3; the first name is 5, and its two radio buttons
    // are 6 and 7 with parent 5.
    FAffProfNomMajuscule =
        Ajouter(u"En majuscule"_qs, c, impAffProfNomMajuscule, FAffProfNom, N::cCaseCocher, false);
    FAffProfPrenom = Ajouter(u"Prénom"_qs, c, impAffProfPrenom, FAffProf, N::cCaseCocher, false);
    FAffProfPrenomComplet =
        Ajouter(u"Prénom complet"_qs, c, impAffProfPrenomComplet, FAffProfPrenom, N::cRadioBouton, true);
    FAffProfInitialePrenom = Ajouter(u"Seulement l'initiale"_qs, c, impAffProfInitialePrenom, FAffProfPrenom,
                                     N::cRadioBouton, false);
}

void TImpChoixRenduClient::AjouterContenuDiplome(const QString& ALabelTitre) {
    if (FAffDiplome >= 0) return;
    AjouterCommeDiplome(impContenuDiplome, ALabelTitre.isEmpty() ? u"Promotions"_qs : ALabelTitre,
                        FAffDiplome, FAffDiplomeCode, FAffDiplomeNom, FAffDiplomeLibLong);
}

void TImpChoixRenduClient::AjouterContenuTD() {
    if (FAffTD >= 0) return;
    AjouterCommeDiplome(impContenuTD, u"TD"_qs, FAffTD, FAffTDCode, FAffTDNom, FAffTDLibLong);
}

void TImpChoixRenduClient::AjouterContenuOption() {
    if (FAffOptions >= 0) return;
    AjouterCommeDiplome(impContenuOption, u"Options"_qs, FAffOptions, FAffOptionsCode, FAffOptionsNom,
                        FAffOptionsLibLong);
}

// The first call decides whether the site sub-entry exists. A later call returns at the guard, so
// it can neither add that entry nor change FSalleAvecSite.
void TImpChoixRenduClient::AjouterContenuSalle(bool AvecSite, const QString& ALabelTitre) {
    if (FAffSalle >= 0) return;
    const TypeContenu c = impContenuSalle;
    FSalleAvecSite = AvecSite;
    FAffSalle = Ajouter(ALabelTitre.isEmpty() ? u"Salles"_qs : ALabelTitre, c, -1, -1, N::cCaseCocher, true);
    FAffSalleCode = Ajouter(u"Code"_qs, c, impAffSalleCode, FAffSalle, N::cCaseCocherLier, false);
    FAffSalleNom = Ajouter(u"Nom"_qs, c, impAffSalleNom, FAffSalle, N::cCaseCocherLier, true);
    FAffSalleLibLong =
        Ajouter(u"Libellé long"_qs, c, impAffSalleLibLong, FAffSalle, N::cCaseCocherLier, false);
    // Without the site FAffSalleSite stays -1, which matches no index when DeployerTreeTitre
    // compares against it.
    if (AvecSite)
        FAffSalleSite = Ajouter(u"Sites"_qs, c, impAffSalleSite, FAffSalle, N::cCaseCocherLier, false);
}

void TImpChoixRenduClient::AjouterContenuRegroupement() {
    if (FAffRegroupement >= 0) return;
    const TypeContenu c = impContenuRegroupement;
    FAffRegroupement = Ajouter(u"Regroupements"_qs, c, -1, -1, N::cCaseCocher, false);
    FAffRegroupementCode = Ajouter(u"Code"_qs, c, impAffCode, FAffRegroupement, N::cCaseCocherLier, false);
    FAffRegroupementNom = Ajouter(u"Nom"_qs, c, impAffLibelle, FAffRegroupement, N::cCaseCocherLier, true);
}

void TImpChoixRenduClient::AjouterContenuSite() {
    if (FAffSite >= 0) return;
    const TypeContenu c = impContenuSite;
    FAffSite = Ajouter(u"Sites"_qs, c, -1, -1, N::cCaseCocher, false);
    // The two radio buttons start with opposite marks, so one choice is already made when the
    // title gets ticked.
    FAffSiteTous = Ajouter(u"Tous les sites"_qs, c, impAffSiteTous, FAffSite, N::cRadioBouton, false);
    FAffSiteTousSaufCeluiParDefaut =
        Ajouter(u"Tous les sites sauf celui par défaut"_qs, c, impAffSiteTousSaufCeluiParDefaut, FAffSite,
                N::cRadioBouton, true);
}

void TImpChoixRenduClient::AjouterContenuPonderation() {
    if (FAffPond < 0)
        FAffPond = Ajouter(u"Pondération"_qs, impContenuPonderation, -1, -1, N::cCaseCocher, false);
}

void TImpChoixRenduClient::AjouterContenuTypologie() {
    if (FAffTypologie < 0)
        FAffTypologie = Ajouter(u"Type"_qs, impContenuTypologie, -1, -1, N::cCaseCocher, false);
}

void TImpChoixRenduClient::AjouterContenuMemo() {
    // Tests both positions, as does AjouterContenuMemoLigne, so whichever of the two is added
    // first blocks the other until Reinitialiser.
    if (FAffMemo >= 0 || FAffMemoLigne >= 0) return;
    FAffMemo = Ajouter(u"Mémo"_qs, impContenuMemo, -1, -1, N::cCaseCocher, false);
}

void TImpChoixRenduClient::AjouterContenuMemoLigne() {
    if (FAffMemo >= 0 || FAffMemoLigne >= 0) return;
    const TypeContenu c = impContenuMemoLigne;
    FAffMemoLigne = Ajouter(u"Mémo"_qs, c, -1, -1, N::cCaseCocher, false);
    FAffMemoPremiereLigne =
        Ajouter(u"Première ligne seule"_qs, c, impAffMemoPremiereLigne, FAffMemoLigne, N::cRadioBouton, true);
    FAffMemoToutesLesLignes =
        Ajouter(u"Toutes les lignes"_qs, c, impAffMemoToutesLesLignes, FAffMemoLigne, N::cRadioBouton, false);
}

void TImpChoixRenduClient::AjouterContenuDateSeance(bool AAvecOptionPeriode) {
    if (FAffDateSeance >= 0) return;
    const TypeContenu c = impContenuDateSeance;
    FAffDateSeance = Ajouter(u"Date des séances"_qs, c, -1, -1, N::cCaseCocher, false);
    // When the option is not asked for, its position stays -1 and the title has no sub-entry.
    if (AAvecOptionPeriode)
        FAffDateSeancePeriodeAssociee =
            Ajouter(u"Nom de la période associée"_qs, c, ImpAffDateSeancePeriodeAssociee, FAffDateSeance,
                    N::cCaseCocher, false);
}

void TImpChoixRenduClient::AjouterContenuNumeroSeance() {
    if (FAffNumeroSeance < 0)
        FAffNumeroSeance =
            Ajouter(u"Numéro de séance"_qs, impContenuNumeroSeance, -1, -1, N::cCaseCocher, false);
}

void TImpChoixRenduClient::AjouterContenuEffectif() {
    if (FAffEffectif < 0)
        FAffEffectif = Ajouter(u"Effectif"_qs, impContenuEffectif, -1, -1, N::cCaseCocher, false);
}

void TImpChoixRenduClient::AjouterContenuDuree() {
    if (FAffDuree < 0) FAffDuree = Ajouter(u"Durée"_qs, impContenuDuree, -1, -1, N::cCaseCocher, false);
}

void TImpChoixRenduClient::AjouterContenuDureePonderee() {
    if (FAffDureePonderee < 0)
        FAffDureePonderee =
            Ajouter(u"Durée pondérée"_qs, impContenuDureePonderee, -1, -1, N::cCaseCocher, false);
}

void TImpChoixRenduClient::AjouterContenuAutreDiplome() {
    if (FAffAutreDiplome >= 0) return;
    AjouterCommeDiplome(impContenuAutreDiplome, u"Autre(s) promotion(s)"_qs, FAffAutreDiplome,
                        FAffAutreDiplomeCode, FAffAutreDiplomeNom, FAffAutreDiplomeLibLong);
}

void TImpChoixRenduClient::AjouterContenuAutreTD() {
    if (FAffAutreTD >= 0) return;
    AjouterCommeDiplome(impContenuAutreTD, u"Autre(s) TD(s)"_qs, FAffAutreTD, FAffAutreTDCode, FAffAutreTDNom,
                        FAffAutreTDLibLong);
}

void TImpChoixRenduClient::AjouterContenuAutreOption() {
    if (FAffAutreOption >= 0) return;
    AjouterCommeDiplome(impContenuAutreOption, u"Autre(s) option(s)"_qs, FAffAutreOption, FAffAutreOptionCode,
                        FAffAutreOptionNom, FAffAutreOptionLibLong);
}

// Each of the three adders has its own guard, so entries already present are kept and just the
// others are appended.
void TImpChoixRenduClient::AjouterContenuAutrePublic() {
    AjouterContenuAutreDiplome();
    AjouterContenuAutreTD();
    AjouterContenuAutreOption();
}

// Adds the entries whose bit is set in the mask. The sequence of tests fixes the positions of the
// labels, not the order of the titles in the tree, which DeployerTree takes from the rendering.
// Rooms come without their site and session dates without the period option; call those adders
// directly beforehand to get them, as the guards then keep the richer version.
void TImpChoixRenduClient::AjouterListe(TypeListeContenus AListeContenus) {
    const auto avec = [&](TypeContenu c) { return (AListeContenus & ContenuDe(c)) != 0; };
    if (avec(impContenuDateSeance)) AjouterContenuDateSeance(false);
    if (avec(impContenuNumeroSeance)) AjouterContenuNumeroSeance();
    if (avec(impContenuMatiere)) AjouterContenuMatiere();
    if (avec(impContenuEnseignant)) AjouterContenuEnseignant();
    if (avec(impContenuRegroupement)) AjouterContenuRegroupement();
    if (avec(impContenuDiplome)) AjouterContenuDiplome();
    if (avec(impContenuTD)) AjouterContenuTD();
    if (avec(impContenuOption)) AjouterContenuOption();
    if (avec(impContenuSalle)) AjouterContenuSalle(false);
    if (avec(impContenuSite)) AjouterContenuSite();
    if (avec(impContenuTypologie)) AjouterContenuTypologie();
    if (avec(impContenuPonderation)) AjouterContenuPonderation();
    // When both bits are set the plain memo wins and the memo by line is not attempted.
    if (avec(impContenuMemo))
        AjouterContenuMemo();
    else if (avec(impContenuMemoLigne))
        AjouterContenuMemoLigne();
    if (avec(impContenuEffectif)) AjouterContenuEffectif();
    if (avec(impContenuDuree)) AjouterContenuDuree();
    if (avec(impContenuDureePonderee)) AjouterContenuDureePonderee();
    if (avec(impContenuAutreDiplome)) AjouterContenuAutreDiplome();
    if (avec(impContenuAutreTD)) AjouterContenuAutreTD();
    if (avec(impContenuAutreOption)) AjouterContenuAutreOption();
}

// --- the tree

void TImpChoixRenduClient::DeployerTree(const TRenduCoursOV& ARendCours) {
    if (!FVclTree) return;
    // Starts from an empty tree, so that each identifier designates one node even when the entries
    // are deployed again.
    FVclTree->ViderArbre();
    // The tree orders the titles by the rendering's order; the element of a title is its piece.
    for (int i = 0; i < cNombreContenus; ++i)
        FOrdres.SetElement(i, ARendCours.FOrdreContenu[size_t(i)] & 0x7F);
    // Indexed like the labels. A parent always has a lower index than its children, so its node is
    // already in this vector when a child needs it, and one pass is enough.
    std::vector<TKXSkinDataNoeud*> noeuds(FSens.size(), nullptr);
    for (size_t i = 0; i < FSens.size(); ++i) {
        const TSens& s = FSens[i];
        if (s.Parent < 0)
            noeuds[i] = FVclTree->AjouterNoeud(nullptr, N::cCaseCocher, s.Coche, FLabelsTree[qsizetype(i)],
                                               int(i), &FOrdres, int(s.Contenu), true);
        else
            noeuds[i] = FVclTree->AjouterNoeud(noeuds[size_t(s.Parent)], s.Genre, s.Coche,
                                               FLabelsTree[qsizetype(i)], int(i));
    }
}

// Shows the sub-entries of one title without the title itself. Identifiers remain the indexes in
// the full list, so the methods that read and write marks work unchanged; entries left out have no
// node, and those methods skip them.
void TImpChoixRenduClient::DeployerTreeTitre() {
    if (!FVclTree) return;
    FVclTree->ViderArbre();
    // The first of teachers, promotions and rooms that has been added is chosen; with none of them
    // the tree stays empty.
    const int titre = FAffProf >= 0 ? FAffProf : FAffDiplome >= 0 ? FAffDiplome : FAffSalle;
    if (titre < 0) return;
    std::vector<TKXSkinDataNoeud*> noeuds(FSens.size(), nullptr);
    // An adder appends a title and its sub-entries in one run, so the walk begins just after the
    // title and stops at the first entry of another piece.
    for (size_t i = size_t(titre) + 1; i < FSens.size() && FSens[i].Contenu == FSens[size_t(titre)].Contenu;
         ++i) {
        const TSens& s = FSens[i];
        if (int(i) == FAffSalleSite) continue;
        // Direct children of the hidden title become roots, while deeper ones keep their parent.
        // With the teachers' title at 0, entries 1, 2, 3 and 5 are roots, 4 goes under 3, and 6
        // and 7 go under 5.
        TKXSkinDataNoeud* pere = s.Parent == titre ? nullptr : noeuds[size_t(s.Parent)];
        noeuds[i] = FVclTree->AjouterNoeud(pere, s.Genre, s.Coche, FLabelsTree[qsizetype(i)], int(i));
    }
}

// Needs no tree, only the lists. An index outside them gives false, as does a sub-entry whose
// piece has no naming set.
bool TImpChoixRenduClient::ValeurDansRendu(int AInfo, const TRenduCoursOV& ARenduCours) const {
    if (AInfo < 0 || AInfo >= int(FSens.size())) return false;
    const TSens& s = FSens[size_t(AInfo)];
    if (s.Membre < 0) return ARenduCours.Piece(s.Contenu).Actif;
    // The cast is there to call Ensemble on a const rendering; the set is only read here.
    const TypeEnsembleRendu* ensemble = const_cast<TRenduCoursOV&>(ARenduCours).Ensemble(s.Contenu);
    return ensemble && Contient(*ensemble, uint8_t(s.Membre));
}

void TImpChoixRenduClient::InitialiserTreeSelonRendu(const TRenduCoursOV& ARenduCours) {
    if (!FVclTree) return;
    // Goes through the labels rather than the nodes, because after DeployerTreeTitre some of them
    // have no node.
    for (int i = 0; i < int(FSens.size()); ++i)
        if (TKXSkinDataNoeud* n = FVclTree->NoeudParIdent(i)) n->Coche = ValeurDansRendu(i, ARenduCours);
    // A sub-entry is usable under a marked parent only.
    for (TKXSkinDataNoeud* racine : FVclTree->Modele().Racines()) FVclTree->Modele().PropagerValidite(racine);
    // The marks were written straight into the node data, so the view is asked to repaint.
    FVclTree->Arbre()->viewport()->update();
}

// Counterpart of ValeurDansRendu, and like it independent of the tree. Writing a sub-entry does
// not touch its title's Actif, and writing a title leaves the naming members as they are.
void TImpChoixRenduClient::InitialiseUneInfoDansRendu(int AInfo, bool AVal,
                                                      TRenduCoursOV& ARenduCours) const {
    if (AInfo < 0 || AInfo >= int(FSens.size())) return;
    const TSens& s = FSens[size_t(AInfo)];
    if (s.Membre < 0) {
        ARenduCours.Piece(s.Contenu).Activer(AVal);
        return;
    }
    // Converted once for the pieces that share the general naming elements; teachers, rooms,
    // sites, memo and session dates convert the member to their own enumeration in their case.
    const auto elt = TypeEltRendu(s.Membre);
    switch (s.Contenu) {
        case impContenuMatiere:
            ARenduCours.MettreRenduMatiere(elt, AVal);
            break;
        case impContenuEnseignant:
            ARenduCours.MettreRenduProf(TypeEltRenduProf(s.Membre), AVal);
            break;
        case impContenuRegroupement:
            ARenduCours.MettreRenduGroupe(elt, AVal);
            break;
        case impContenuDiplome:
            ARenduCours.MettreRenduDiplome(elt, AVal);
            break;
        case impContenuTD:
            ARenduCours.MettreRenduTD(elt, AVal);
            break;
        case impContenuOption:
            ARenduCours.MettreRenduOption(elt, AVal);
            break;
        case impContenuSalle:
            ARenduCours.MettreRenduSalle(TypeEltRenduSalle(s.Membre), AVal);
            break;
        case impContenuSite:
            ARenduCours.MettreRenduSite(TypeEltRenduSite(s.Membre), AVal);
            break;
        case impContenuMemoLigne:
            ARenduCours.MettreRenduMemo(TypeEltRenduMemo(s.Membre), AVal);
            break;
        case impContenuDateSeance:
            ARenduCours.MettreRenduDateSeance(TypeEltRenduDateSeance(s.Membre), AVal);
            break;
        case impContenuAutreDiplome:
            ARenduCours.MettreRenduAutreDiplome(elt, AVal);
            break;
        case impContenuAutreTD:
            ARenduCours.MettreRenduAutreTD(elt, AVal);
            break;
        case impContenuAutreOption:
            ARenduCours.MettreRenduAutreOption(elt, AVal);
            break;
        // Pieces with a title alone, such as the duration or the headcount, are already handled
        // above by the negative member.
        default:
            break;
    }
}

// Writes the marks first, then the order. A label without a node is skipped, so the rendering
// keeps its value for it; after DeployerTreeTitre, for instance, the title's Actif is not
// modified.
void TImpChoixRenduClient::InitialiserRendu(TRenduCoursOV& ARenduCours, bool AValideExige) {
    if (!FVclTree) return;
    for (int i = 0; i < int(FSens.size()); ++i) {
        const TKXSkinDataNoeud* n = FVclTree->NoeudParIdent(i);
        // An unmarked node writes false, so earlier choices are cleared too. A node marked but not
        // Valide gives false when AValideExige is set and true otherwise.
        if (n) InitialiseUneInfoDansRendu(i, n->Coche && (n->Valide || !AValideExige), ARenduCours);
    }
    // The order the person gave the titles, when the tree holds a whole one.
    std::array<int32_t, cNombreContenus> ordre{};
    // The order is gathered in a local array before anything is assigned. One element outside 0 to
    // cNombreContenus - 1 ends the method with the rendering's order intact, although the marks
    // have already been written.
    for (int i = 0; i < cNombreContenus; ++i) {
        const int e = FOrdres.GetElement(i);
        if (e < 0 || e >= cNombreContenus) return;
        ordre[size_t(i)] = e;
    }
    // Compares on the low seven bits, the same part DeployerTree loaded. If every position agrees
    // the stored values are left alone, higher bits included; the first difference replaces the
    // whole array.
    for (int i = 0; i < cNombreContenus; ++i)
        if ((ARenduCours.FOrdreContenu[size_t(i)] & 0x7F) != ordre[size_t(i)]) {
            ARenduCours.FOrdreContenu = ordre;
            break;
        }
}

// Use this one when choices under an unmarked parent should not reach the rendering: they are
// written as false.
void TImpChoixRenduClient::InitialiserRenduSelonTree(TRenduCoursOV& ARenduCours) {
    InitialiserRendu(ARenduCours, true);
}

// Keeps the marks of disabled sub-entries, so a choice made under a title that is now unmarked is
// still there when the rendering is loaded again.
void TImpChoixRenduClient::InitialiserRenduSelonTreeCheck(TRenduCoursOV& ARenduCours) {
    InitialiserRendu(ARenduCours, false);
}

}  // namespace orv
