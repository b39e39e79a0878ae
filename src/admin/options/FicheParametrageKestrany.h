// The editor of the program's option sets: a list of the options of one set in four
// columns (identifier, description, type, value), a value edited from its row, defaults
// restored, the set's file saved or deleted. Modal over one set (the caller validates on
// OK), or autonomous over several sets chosen in a combo box, owning them and validating
// every change at once so that the bound variables follow each edit. It is also the value
// editor of the sets it shows.
//
// Main thread only.
#pragma once

#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "foundation/runtime/ResourceString.h"
#include "foundation/settings/OptionsWrapper.h"
#include "ui/kit/forms/SkinFormArrondie.h"

namespace orv {

class TKXSkinListe;
class TKXbsSkinButton;
class TKXbsSkinComboBox;
class TKXbsSkinData;
class TKXbsSkinPanel;
class TTarquoStringList;

ORV_RESOURCESTRING(ParametrageKestrany_RS_Caption, u"Configuration");
ORV_RESOURCESTRING(ParametrageKestrany_RS_OptionsDynamiques, u"Options dynamiques");
ORV_RESOURCESTRING(ParametrageKestrany_RS_JeuxDeTests, u"Jeux de tests");

// The four internal column names, in the order of the kinds 0 to 3.
inline constexpr std::array<const char16_t*, 4> cColonnesOptions = {u"colProp", u"colDesc", u"colType",
                                                                    u"colVal"};
// The widths every editor opens with and stores back when it closes (process-wide).
std::array<int, 4>& LargeursColonnesOptions();

class TKXFicheParametrageKestrany : public TKXSkinFormArrondie {
public:
    explicit TKXFicheParametrageKestrany(QWidget* AOwner = nullptr);
    ~TKXFicheParametrageKestrany() override;

    // The form (owned by the application, deleted on close when autonomous) with the caption
    // and the skin data; "Exemple" shows with AAvecExemple.
    static TKXFicheParametrageKestrany* CreerFicheParametrage(const QString& ACaption,
                                                              TKXbsSkinData* ASkinData, bool AAvecExemple);
    // The modal editor of one set: its file read (and validated) first; the modal result
    // (mrOk, else mrCancel). The set is not validated here.
    static int EditerOptions(TOptionsWrapper& AOptions, const QString& ACaption, TKXbsSkinData* ASkinData,
                             bool AAvecExemple);
    // The autonomous editor of the sets, in order; shown non-modally, it owns them.
    static TKXFicheParametrageKestrany* AfficherOptions(
        std::vector<std::unique_ptr<TOptionsWrapper>> AOptions, const QString& ACaption, bool AAvecExemple,
        TKXbsSkinData* ASkinData);
    // Attaches a set (not owned unless autonomous); before the form shows.
    void AjouterOptions(TOptionsWrapper* AOptions);

    bool Autonome() const { return FAutonome; }
    int NombreOptions() const { return int(FListeOptions.size()); }
    // The set of the combo box's choice; nullptr without one.
    TOptionsWrapper* OptionsCourantes() const;
    // The column kind (0 to 3) of grid column ACol; 0 for an unknown column.
    int GenreColonne(int ACol) const;
    // The row to go to for a typed text: after the first option whose identifier is not
    // less than it (number + 1), or the option count + 1.
    int ListeParamSurParseur(const QString& ATexte) const;
    // The text of a cell and whether it is drawn bold (the option is not at its default).
    QString TexteCellule(int AGenre, int AOption, bool& AGras) const;

    // The handlers, public for the editor's tests.
    void ComboOptionsChange();
    void EditerCellule(int ARow);
    void BtnValeursParDefautClick();
    void CmdValeurParDefautClick();
    void BtnSaveClick();
    void SupprimerSauvegardeClick();
    void BtnDemoClick();
    void ElargirColonnes();
    void Actualiser();

    TKXbsSkinPanel* PanelChoix = nullptr;
    TKXbsSkinComboBox* ComboOptions = nullptr;
    TKXSkinListe* ListeParam = nullptr;
    TKXbsSkinButton* BtnValeursParDefaut = nullptr;
    TKXbsSkinButton* BtnSave = nullptr;
    TKXbsSkinButton* KXbsSkinButton1 = nullptr;
    TKXbsSkinButton* BtnDemo = nullptr;
    TKXbsSkinButton* BtnAnnuler = nullptr;
    TKXbsSkinButton* BtnFermer = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void done(int AResultat) override;

private:
    class TEvenements;
    class TSaisieValeurs;
    void InitialiserListe();
    void DessinerTitre(TTarquoStringList* AListe, int ACol, QRect& ARect);
    void DessinerCellule(TTarquoStringList* AListe, int ACol, int ARow, QRect& ARect);
    void AppliquerSiAutonome();
    void MemoriserLargeurs();
    void Disposer();

    bool FAutonome = false;
    std::vector<TOptionsWrapper*> FListeOptions;               // attach order
    std::vector<std::unique_ptr<TOptionsWrapper>> FPossedees;  // the autonomous editor's
    std::unique_ptr<TEvenements> FEvenements;
    Ref<TSaisieValeurs> FSaisie;
    bool FLargeursMemorisees = false;
};

// The developer menu's command: the autonomous editor of the library, common-products,
// debug and print option sets, under "Options dynamiques", with "Exemple".
TKXFicheParametrageKestrany* AfficherOptionsDynamiques();

}  // namespace orv
