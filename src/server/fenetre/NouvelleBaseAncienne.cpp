/*
 * Turns a loaded base into the starting point of a new one in two stages: a modal form edits a
 * small model of the choices, then the model carries them out on the served base. The form's
 * handlers write to the model and the controls are redrawn from it, so the model alone holds the
 * choices. The work follows a fixed order (unlock, unplace, delete, move the first date), and each
 * course call gets a list read after the previous call. The model keeps a bare pointer to the
 * base, which must outlive it.
 */
#include "server/fenetre/NouvelleBaseAncienne.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "foundation/runtime/MethodesCalendrier.h"
#include "foundation/types/TypeDomaine.h"
#include "model/interfaces/IServiceCours.h"
#include "model/interfaces/OperationTableau.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/schema/BaseXiOV.h"
#include "persistance/NetBase.h"
#include "server/fenetre/EtiquetteNommee.h"
#include "services/frame/AppelBaseServie.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/Calendrier.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/GroupBox.h"
#include "ui/kit/forms/Patience.h"
#include "ui/kit/skin/GestionSkin.h"

namespace orv {

namespace {

// Passed to each of the course calls below, so that one course in error does not stop the
// treatment of the others in the same array.
constexpr auto cContinuer = TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces;

// Null when there is no base, when none is loaded, or when the loaded one is of another type;
// callers test this one result for all three cases.
TBaseXiOV* BaseOVDe(TNetBase* ABase) {
    return ABase ? dynamic_cast<TBaseXiOV*>(ABase->BaseXi()) : nullptr;
}

// The served base's courses that pass the filter, read afresh (a step may have removed some).
TCardinalDynArray CoursDeLaBase(TNetBase* ABase, const std::function<bool(const TypeCours&)>& AFiltre) {
    TCardinalDynArray r;
    TBaseXiOV* base = BaseOVDe(ABase);
    // A missing base or course table gives an empty list, which callers take as nothing to do, so
    // Executer needs no test of its own for an unloaded base.
    auto* cours = base ? base->Objet<TXiCours>() : nullptr;
    if (!cours) return r;
    // One record is reused for all the numbers. The && below matters: the filter sees it only
    // after a successful read, never with the previous course's values left in it.
    TypeCours c;
    for (uint32_t n : cours->ListeNumeros())
        if (cours->EssayerLireArticle(n, &c) && AFiltre(c)) r.append(n);
    return r;
}

}  // namespace

// FDate starts as an exact copy of the base's first date, not moved to a Monday. Executer compares
// the two, so a date nobody touched is never written back, even if it is not a Monday.
TModeleNouvelleBaseAncienne::TModeleNouvelleBaseAncienne(TNetBase* ABase) : FBase(ABase) {
    TBaseXiOV* base = BaseOVDe(ABase);
    if (const auto* temps = base ? base->Objet<TParametresTemps>() : nullptr)
        FPremiereDateBase = temps->PremiereDate();
    FDate = FPremiereDateBase;
}

// A choice can land back on the base's own date: if that is a Monday, picking the Wednesday two
// days later returns to it, the next Monday being five days away. Executer then sees no change.
void TModeleNouvelleBaseAncienne::ChoisirDate(TDateTime ADate) {
    FDate = TMethodesCalendrier::LundiLePlusProche(ADate);
}

void TModeleNouvelleBaseAncienne::Executer(const TypeAppelant& AAppelant,
                                           const std::function<void(const QString&)>& AEtape) const {
    const auto tous = [](const TypeCours&) { return true; };
    // Each call stands alone: a refusal is the service's answer, and the steps go on.
    if ((ConserverCours && Depositionner) || !ConserverCours) {
        // Skipped only when the courses are kept with their places. When they are to be deleted,
        // Depositionner is not consulted: its box is greyed but may still be ticked, and the
        // courses are unlocked and unplaced in either case.
        AEtape(LoadResString(NouvelleBaseAncienne_RS_Deverrouillage));
        const TCardinalDynArray verrouilles =
            CoursDeLaBase(FBase, [](const TypeCours& C) { return EtatCoursVerrouille(C.Etat); });
        if (!verrouilles.isEmpty())
            AppelerServiceBaseServie<IServiceCours>(
                FBase, AAppelant, [&](IServiceCours& S) { S.DeverrouillerTableau(verrouilles, cContinuer); });
        AEtape(LoadResString(NouvelleBaseAncienne_RS_Depositionnement));
        // Read again after the unlocking, and without a filter: the courses that were never locked
        // have to be unplaced too.
        const TCardinalDynArray cours = CoursDeLaBase(FBase, tous);
        if (!cours.isEmpty())
            AppelerServiceBaseServie<IServiceCours>(FBase, AAppelant, [&](IServiceCours& S) {
                // Needed only to receive what the call hands back; nothing here reads it.
                TTableauNumeros<TXiCours> destination;
                S.DepositionnerTableau(cours, true, cDomainePlein, 0, destination, cContinuer);
            });
    }
    if (!ConserverCours) {
        AEtape(LoadResString(NouvelleBaseAncienne_RS_Suppression));
        // Read before the loop, so the first pass works from the parents as they stood before any
        // deletion.
        const TCardinalDynArray peres = CoursDeLaBase(
            FBase, [](const TypeCours& C) { return C.ParenteCours == TypeParenteCours::CoursPere; });
        // The empty second lot is a marker meaning "read all the courses again", and that read
        // happens after the first deletion. With parents 4 and 9 and a plain course 12, pass one
        // sends {4, 9} and pass two sends 12 with whatever else remains. Without parents, the
        // first pass already sends everything and the second takes only what was left behind.
        for (const TCardinalDynArray& lot : {peres, TCardinalDynArray()}) {
            // The parents first, then whatever is left.
            const TCardinalDynArray cours = lot.isEmpty() ? CoursDeLaBase(FBase, tous) : lot;
            if (cours.isEmpty()) continue;
            AppelerServiceBaseServie<IServiceCours>(FBase, AAppelant, [&](IServiceCours& S) {
                S.SupprimerTableau(cours, cDomainePlein, false, true, false, 0, cContinuer);
            });
        }
    }
    // Both values are 0 when no base is loaded, so without a chosen date this step and its text
    // are skipped as well.
    if (FDate != FPremiereDateBase) {
        AEtape(LoadResString(NouvelleBaseAncienne_RS_Traitement));
        // A refused date leaves the base's own: the new base is saved all the same.
        AppelerServiceBaseServie<IServiceParametresTemps>(
            FBase, AAppelant, [&](IServiceParametresTemps& S) { S.ModifierPremiereDate(FDate, 0); });
    }
}

// --- the dialog

TFicheNouvelleBaseAncienne::TFicheNouvelleBaseAncienne(TNetBase* ABase, QWidget* AOwner)
    : TKXSkinFormArrondie(AOwner), FModele(ABase) {
    setObjectName(QStringLiteral("FicheNouvelleBaseAncienne"));
    SetCaption(LoadResString(NouvelleBaseAncienne_RS_Titre));
    SetConfiguration(false);
    SetFermer(true);
    SetAide(false);
    SetClientWidth(420);
    SetClientHeight(250);
    if (const Ref<IGestionSkin> skin = GestionSkin()) skin->AppliquerSkin(this, 0);

    auto* racine = new QVBoxLayout(Client());
    // The bottom margin of 40 keeps the layout above y = 210 in the 250-high client. The two
    // buttons are outside the layout, placed by hand at y = 218, and would be covered with a
    // smaller margin.
    racine->setContentsMargins(8, 6, 8, 40);
    GroupBox1 = new TKXSkinGroupBox(Client());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->SetCaption(LoadResString(NouvelleBaseAncienne_RS_PremierJour) + u' ');
    auto* date = new QHBoxLayout(GroupBox1);
    date->setContentsMargins(8, 20, 8, 8);
    Label1erLundi =
        EtiquetteNommee(GroupBox1, "Label1erLundi", LoadResString(NouvelleBaseAncienne_RS_PremierLundi));
    Edit1erLundi = new TKXbsSkinDateEdit(GroupBox1);
    Edit1erLundi->setObjectName(QStringLiteral("Edit1erLundi"));
    date->addWidget(Label1erLundi);
    date->addWidget(Edit1erLundi);
    racine->addWidget(GroupBox1);

    GroupBox2 = new TKXSkinGroupBox(Client());
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->SetCaption(LoadResString(NouvelleBaseAncienne_RS_Options) + u' ');
    auto* options = new QGridLayout(GroupBox2);
    options->setContentsMargins(8, 20, 8, 8);
    RBConserverCours = new TKXSkinRadioButton(GroupBox2);
    RBConserverCours->setObjectName(QStringLiteral("RBConserverCours"));
    RBConserverCours->SetCaption(LoadResString(NouvelleBaseAncienne_RS_Conserver));
    CBDepositionnerCours = new TKXSkinCheckBox(GroupBox2);
    CBDepositionnerCours->setObjectName(QStringLiteral("CBDepositionnerCours"));
    CBDepositionnerCours->SetCaption(LoadResString(NouvelleBaseAncienne_RS_Depositionner));
    RBSupprimerCours = new TKXSkinRadioButton(GroupBox2);
    RBSupprimerCours->setObjectName(QStringLiteral("RBSupprimerCours"));
    RBSupprimerCours->SetCaption(LoadResString(NouvelleBaseAncienne_RS_Supprimer));
    LabelSupprimer =
        EtiquetteNommee(GroupBox2, "LabelSupprimer", LoadResString(NouvelleBaseAncienne_RS_Supprimes));
    LabelSupprimer->setWordWrap(true);
    options->addWidget(RBConserverCours, 0, 0);
    options->addWidget(CBDepositionnerCours, 0, 1);
    options->addWidget(RBSupprimerCours, 1, 0);
    options->addWidget(LabelSupprimer, 2, 0, 1, 2);
    racine->addWidget(GroupBox2);

    OKBtn = new TKXbsSkinButton(Client());
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // The 420 and 250 repeat the client size set above and must change with it. OKBtn spans x 242
    // to 317 and CancelBtn 337 to 412, which leaves 8 at the right edge, as the layout does.
    OKBtn->setGeometry(420 - 178, 250 - 32, 75, 26);
    OKBtn->SetCaption(LoadResString(NouvelleBaseAncienne_RS_Valider));
    OKBtn->ModalResult = mrOk;
    OKBtn->SetDefault(true);
    CancelBtn = new TKXbsSkinButton(Client());
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(420 - 83, 250 - 32, 75, 26);
    CancelBtn->SetCaption(LoadResString(NouvelleBaseAncienne_RS_Annuler));
    CancelBtn->ModalResult = mrCancel;

    // The date typed may not be the one kept: the model moves it to a Monday, and Actualiser puts
    // that Monday back into the edit.
    Edit1erLundi->OnDateChange = [this] {
        if (FEnActualisation) return;
        FModele.ChoisirDate(Edit1erLundi->Date());
        Actualiser();
    };
    const auto choisir = [this](bool AConserver) {
        if (FEnActualisation) return;
        FModele.ConserverCours = AConserver;
        Actualiser();
    };
    // Only the button that ends up checked writes to the model, so a click that leaves it
    // unchecked changes nothing. choisir is captured by copy because the handler outlives this
    // constructor's locals.
    RBConserverCours->OnClick = [this, choisir](QObject*) {
        if (RBConserverCours->Checked()) choisir(true);
    };
    RBSupprimerCours->OnClick = [this, choisir](QObject*) {
        if (RBSupprimerCours->Checked()) choisir(false);
    };
    // No redraw here: no other control depends on Depositionner.
    CBDepositionnerCours->OnClick = [this](QObject*) {
        if (!FEnActualisation) FModele.Depositionner = CBDepositionnerCours->Checked();
    };
    Actualiser();
}

TFicheNouvelleBaseAncienne::~TFicheNouvelleBaseAncienne() = default;

// Setting a control from code may fire its handler. The flag makes the handlers return at once, so
// a half-updated pair of radio buttons cannot overwrite the model it is being drawn from. A new
// handler that writes to the model needs the same test.
void TFicheNouvelleBaseAncienne::Actualiser() {
    FEnActualisation = true;
    Edit1erLundi->SetDateSansEvenement(FModele.Date());
    RBConserverCours->SetChecked(FModele.ConserverCours);
    RBSupprimerCours->SetChecked(!FModele.ConserverCours);
    CBDepositionnerCours->SetChecked(FModele.Depositionner);
    // Only the enabling changes, not the tick: someone who goes to "Supprimer les cours" and back
    // finds the earlier choice again.
    CBDepositionnerCours->setEnabled(FModele.DepositionnerActif());
    FEnActualisation = false;
}

// True means that the choices were validated and the steps run, not that the services accepted
// each one, since Executer reports no refusal. On false the base has not been touched. The form
// stays alive until the end because the model doing the work belongs to it.
bool AfficherNouvelleBaseAncienne(TNetBase* ABase, const TypeAppelant& AAppelant) {
    TFicheNouvelleBaseAncienne fiche(ABase, QApplication::activeWindow());
    if (fiche.ShowModal() != mrOk) return false;
    const Ref<IProgression> attente(TKXSkinPatience::CreateAvecTexte(
        QApplication::activeWindow(), LoadResString(NouvelleBaseAncienne_RS_Traitement), nullptr));
    attente->Afficher();
    // The window goes whatever happened.
    struct TMasquer {
        // A reference is enough: masquer is declared after attente, so it is destroyed first,
        // while the window still exists.
        IProgression& P;
        ~TMasquer() { P.Masquer(); }
    } masquer{*attente};
    fiche.Modele().Executer(AAppelant, [&](const QString& AEtape) { attente->ChangerTexte(AEtape); });
    return true;
}

}  // namespace orv
