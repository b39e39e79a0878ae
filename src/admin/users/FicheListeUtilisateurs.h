// The users list of the users tab: every user of the server's users base but the guest, in
// an in-place editing list with a creation row; cells change through the users service, two
// columns toggle with a click, a row is deleted with the list's deletion. The list redraws
// from the users' change orders that come back. The rules are TModeleListeUtilisateurs'.
#pragma once

#include <QImage>
#include <cstdint>
#include <memory>

#include "admin/frame/ContexteAdministration.h"
#include "admin/users/ModeleListeUtilisateurs.h"
#include "ui/kit/forms/Cadre.h"
#include "ui/kit/lists/SaisieDynamique.h"

namespace orv {

class TKXSkinListe;
class TKXSkinPanelTitre;
class TKXbsSkinButton;
class TTarquoCustomPanel;
class TTarquoStringList;
class TXiClientServeur_;

class TFicheListeUtilisateurs : public TKXFrame, public IActualisable {
public:
    explicit TFicheListeUtilisateurs(QWidget* AOwner = nullptr);
    ~TFicheListeUtilisateurs() override;

    // Rebuilds the rows and gives the list their count.
    void Actualiser() override;

    TModeleListeUtilisateurs& Modele() { return FModele; }
    // The user shown on a row of the list (fixed rows counted); 0 for none.
    uint32_t NumeroUtilisateurDeLigne(int ARow) const;

    // The directory and text imports of users, which refresh the list when they have run.
    void BtnImporterClick();
    void BtnImportAsciiClick();
    // The list's deletion of the selected row.
    void ListeUtilisateursSurSuppression();
    // A click in a cell: the "Adm." and "V" columns toggle their flag.
    void CliquerCellule(int ACol, int ARow);

    TTarquoCustomPanel* PanelPrincipal = nullptr;
    TKXSkinPanelTitre* PanelTitre = nullptr;
    TKXSkinListe* ListeUtilisateurs = nullptr;
    TKXbsSkinButton* BtnImporter = nullptr;
    TKXbsSkinButton* BtnImportAscii = nullptr;
    QWidget* PanelRecupererUtilisateurs = nullptr;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override;

private:
    class TEvenements;
    void DefinirColonnes();
    // Lays the frame out (the panel's post-resize).
    void PanelPrincipalPostResize();
    void DessinerCellule(TTarquoStringList* AListe, int ACol, int ARow, QRect& ARect, uint8_t AState);
    void DessinerTitre(TTarquoStringList* AListe, int ACol, QRect& ARect);
    void DessinerCreation(TTarquoStringList* AListe, int ACol, QRect& ARect);
    void EditerCellule(TTarquoStringList* AListe, int APosition, int ACol, int ARow,
                       TypeToucheDeValidation& AToucheFinale, bool& AContinuer);
    // Shows a message of the list in the information box.
    static void Montrer(const TMessageListe& AMessage);
    static void ChangementUtilisateurs(void* AObjet, uint8_t AGenre, uint32_t AIdent,
                                       TXiClientServeur_* ATable);

    TModeleListeUtilisateurs FModele;
    std::unique_ptr<TEvenements> FEvenements;
    QImage ImageAdmin, ImageVerrou;
    bool FActualisationDifferee = false;  // a change came while an entry ran
};

}  // namespace orv
