/*
 * Lets the administrator pick one server profile in a modal list and answers its number.
 * ChoisirPlanning hands a content object to the window; Remplir turns the filtered profiles into
 * rows, and Valider turns the ticked row back into a profile number. Both directions go through
 * FProfils, where the index is the row, so a row number has a meaning only until the next Remplir.
 */
#include "admin/selection/SelectionPlanning.h"

#include "admin/selection/KXSelec.h"
#include "model/users/BaseXiUtilisateurs.h"

namespace orv {

TFrameDecoSelecPlanning::TFrameDecoSelecPlanning(uint32_t APreSelection, bool ASansCharges,
                                                 bool ASansNonEnService)
    : SansCharges(ASansCharges), SansNonEnService(ASansNonEnService), FSelection(APreSelection) {}

uint32_t TFrameDecoSelecPlanning::ProfilDeLigne(const TEnsembleLignes& ALignes) const {
    if (ALignes.empty()) return 0;
    const int ligne = *ALignes.begin();
    return ligne >= 0 && size_t(ligne) < FProfils.size() ? FProfils[size_t(ligne)] : 0;
}

bool TFrameDecoSelecPlanning::Valider(TListeSelec*, const TEnsembleLignes& ACoches, const TEnsembleLignes&) {
    FSelection = ProfilDeLigne(ACoches);
    return true;
}

int TFrameDecoSelecPlanning::Remplir(TListeSelec*, TEnsembleLignes& ACoches, int AMode, int& AN,
                                     TEnsembleLignes&) {
    // The ticked row is an index into the old FProfils, so it must become a number before the
    // clear. With profiles 4, 7, 9 and row 1 ticked, 7 is kept, and it lands on row 0 if 4 has
    // gone.
    if (AMode == 1) FSelection = ProfilDeLigne(ACoches);
    FProfils.clear();
    if (TXiProfilServeur* profils = GetXiProfilServeur()) {
        for (uint32_t n : profils->ListeNumeros()) {
            TypeProfilServeur profil;
            profils->LireArticle(n, profil);
            if ((SansNonEnService && !profil.EnService) || (SansCharges && profil.Charge)) continue;
            FProfils.push_back(n);
        }
    }
    ACoches.clear();
    const auto trouve = std::find(FProfils.begin(), FProfils.end(), FSelection);
    if (FSelection != 0 && trouve != FProfils.end())
        ACoches.insert(int(trouve - FProfils.begin()));
    else
        FSelection = 0;
    AN = int(FProfils.size());
    // Never 1, which would read as "nothing to show" and hide a list of one planning; an
    // empty list still shows, so that it can be cancelled.
    return 0;
}

void TFrameDecoSelecPlanning::TexteCellule(TListeSelec*, int, QString& ATexte, bool&, int ALigne) {
    ATexte.clear();
    if (ALigne < 0 || size_t(ALigne) >= FProfils.size()) return;
    TXiProfilServeur* profils = GetXiProfilServeur();
    TypeProfilServeur profil;
    // When the profile cannot be read, the text stays empty, as cleared above.
    if (profils && profils->EssayerLireArticle(FProfils[size_t(ALigne)], profil)) ATexte = profil.Nom;
}

void TFrameDecoSelecPlanning::TitreColonne(TListeSelec*, int, QString& ATexte) {
    ATexte = LoadResString(SupSelectionPlanning_RS_Label);
}

uint32_t ChoisirPlanning(const QRect& AZone, uint32_t APreSelection, bool ASansCharges,
                         bool ASansNonEnService) {
    TFrameDecoSelecPlanning contenu(APreSelection, ASansCharges, ASansNonEnService);
    // Declared after the content, so destroyed before it: the content outlives the window that
    // uses it.
    TKXSelec fenetre(LoadResString(SupSelectionPlanning_RS_Titre), AZone);
    TListeSelec* liste = fenetre.Liste();
    liste->SetColonnes({0}, {160});
    liste->SetRecherche(true, 0, 0);
    liste->SetNbLignesVisiblesMax(10);
    liste->SetHauteursEntetes({0.0});
    const int reponse = fenetre.Executer(&contenu, cSelecModale, cSelecSansLignesVerticales);
    // The content starts with APreSelection as its selection, so a cancel has to be answered with
    // 0 here rather than read from it.
    return reponse == cSelecValidee ? contenu.Selection() : 0;
}

}  // namespace orv
