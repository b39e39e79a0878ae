// The administrator's list of the plannings defined on the server, the display "LISTE" of the
// window's plannings tab: one row per server profile of the users base. Its rules are the
// model's (ModeleListeProfilsServeur.h); the frame draws them in a skinned list, runs the
// in-place inputs of its cells and asks the questions. The list redraws itself from the
// change orders of the users base.
//
// Main thread only.
#pragma once

#include <QMenu>
#include <cstdint>
#include <memory>
#include <vector>

#include "admin/frame/ContexteAdministration.h"
#include "admin/plannings/ModeleListeProfilsServeur.h"
#include "ui/kit/forms/Cadre.h"
#include "ui/kit/lists/ProtocoleListe.h"

namespace orv {

class TKXSkinListe;
class TKXbsSkinButton;
class TKXSkinPanelTitre;
class TTarquoStringList;
class TXiClientServeur_;

class TFrameListeProfilsServeur : public TKXFrame, public IActualisable, public TEvenementsListe {
public:
    explicit TFrameListeProfilsServeur(QWidget* AOwner = nullptr);
    ~TFrameListeProfilsServeur() override;

    QWidget* PanelPrincipal;
    TKXSkinPanelTitre* PanelTitreListe;
    TKXSkinListe* ListeProfils;
    TKXbsSkinButton* BtnCreerRaccourci;
    TKXbsSkinButton* BtnSupprimerPlanning;
    QMenu* MenuListe;

    TModeleListeProfilsServeur& Modele() { return FModele; }

    void Actualiser() override;
    // The profile of a grid row; 0 for the creation row and the titles.
    uint32_t ProfilDeLigne(int ARow) const;
    // The grid row of a profile; -1 when it is not listed.
    int LigneDeProfil(uint32_t AProfil) const;
    std::vector<uint32_t> ProfilsSelectionnes() const;
    // Selects the planning's row, as a click does.
    void SelectionnerProfil(uint32_t AProfil);

    // The edit actions of the columns, over a grid row (the creation row for the name).
    void EditerNom(int ARow);
    void EditerPort(int ARow);
    void EditerBase(int ARow);
    void EditerPoste(int ARow);
    void EditerAdministrateurs(int ARow);

    void SupprimerPlanningSelectionne();
    void BtnCreerRaccourciClick();
    // The desktop shortcut of the planning of that ident, through the application, and its
    // outcome shown. Needs no frame: the window's own command calls it too.
    static void CreerRaccourciPlanning(uint32_t AIdent);
    // The context menu of a row, as a right click builds it.
    void ConstruireMenuContextuel(int ARow);
    void MettreAJourBoutons();

    // The list's events.
    std::optional<bool> SurRequeteCreation(TListCoord ACellule) override;
    std::optional<bool> SurRequeteModification(TListCoord ACellule) override;
    std::optional<bool> SurRequeteSuppression(TListCoord ACellule) override;
    std::optional<bool> SurTerminerCreation() override { return false; }
    void SurSuppression() override;
    void SurSelection() override;
    std::optional<QString> SurAccederInfoFantome(int ACol, int ARow) override;
    void OnMouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, int X, int Y) override;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    static void ChangementBase(void* AObjet, uint8_t AGenre, uint32_t AIdent, TXiClientServeur_* ATable);
    void PanelPrincipalResize();
    void InitialiserColonnes();
    void DessinerTitre(TTarquoStringList* AListe, int ACol, QRect& ARect);
    void DessinerCellule(TTarquoStringList* AListe, int ACol, int ARow, QRect& ARect, uint8_t AEtat);
    TypeColonneProfil ColonneDe(int ACol) const;
    // Shows a decision's message; a question answers whether it was Yes.
    static bool Montrer(const TDecisionProfil& ADecision);
    QString BulleDeCellule(int ACol, int ARow, QString& ANomCol, int& ALargeurSup);

    TModeleListeProfilsServeur FModele;
    std::vector<uint32_t> FProfils;  // by row, as last listed
};

}  // namespace orv
