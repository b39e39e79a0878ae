// The message boxes of the person at the console, on the dialog box: the information box
// (green band, "&Fermer"), the confirmation box (red band, "&Oui" and "&Non") and the
// assistant box (yellow band). Information boxes queue: one asked for while another box is
// up waits its turn, and waiting boxes are shown oldest first.
#pragma once

#include "ui/kit/forms/BoiteDeDialogue.h"

namespace orv {

ORV_RESOURCESTRING(KXMessages_KXMessageInformation, u"Information");
ORV_RESOURCESTRING(KXMessages_KXMessageConfiramtion, u"Confirmation");

inline constexpr TColor CouleurBandeauInformation = 0x99CC99;
inline constexpr TColor CouleurBandeauConfirmation = 0x9999CC;
inline constexpr TColor CouleurBandeauMrFiche = 0x77E4FC;

class TKXCustomMessage : public TKXCustomBoiteDeDialogue {
public:
    // Plain creation: no appearance prepared, not queued.
    explicit TKXCustomMessage(QWidget* AOwner = nullptr);
    bool EnFile = false;
    // Queued kind: joins the queue; without AAttendre it returns at once, shows with the next
    // box and frees itself once closed. Then every waiting box is shown, oldest first.
    void Afficher(bool AAttendre) override;
    // "Information" or "Confirmation", " - " and the product's name (else the program's).
    static QString CaptionMessage(const QString& AGenre);

protected:
    TKXCustomMessage(QWidget* AOwner, int);
    // The creation every message box goes through.
    void CreerMessage(TKXBDBoutons ABoutons, const QString& ACaption, TKXCustomFrameClass AClassOfCadre,
                      TKXbsSkinData* ASkinData);
    virtual void PreparerApparence();
    virtual void ChargerIcone() {}
    virtual void SurAffichage() { DonnerFocusBoutonDefaut(); }
    virtual void DonnerFocusBoutonDefaut() {}
    void showEvent(QShowEvent*) override;

private:
    void AppliquerSkinMessage(TKXbsSkinData* ASkinData);
};

// Any box of the kit shown modally now.
bool MessageEnCoursAffichage();

class TKXMessagesInformations : public TKXCustomMessage {
public:
    TKXMessagesInformations(QWidget* AOwner, const QString& ACaption, TKXCustomFrameClass AClassOfCadre,
                            TKXbsSkinData* ASkinData);

protected:
    TKXMessagesInformations(QWidget* AOwner, int) : TKXCustomMessage(AOwner, 0) {}
    void CreateAvecCadre(const QString& ACaption, TKXCustomFrameClass AClassOfCadre,
                         TKXbsSkinData* ASkinData);
    void DonnerFocusBoutonDefaut() override { DonnerFocusBouton(KXBFermer); }
};

class TKXInformation : public TKXMessagesInformations {
public:
    explicit TKXInformation(QWidget* AOwner = nullptr, TKXCustomFrameClass AClassOfCadre = nullptr,
                            TKXbsSkinData* ASkinData = nullptr);

protected:
    TKXInformation(QWidget* AOwner, int) : TKXMessagesInformations(AOwner, 0) {}  // builds itself
    void PreparerApparence() override;
};

class TKXConfirmation : public TKXCustomMessage {
public:
    explicit TKXConfirmation(QWidget* AOwner = nullptr,
                             TKXBDBoutons ABoutons = ::orv::Boutons({KXBYes, KXBNo}),
                             TKXCustomFrameClass AClassOfCadre = nullptr, TKXbsSkinData* ASkinData = nullptr);

protected:
    void PreparerApparence() override;
    void DonnerFocusBoutonDefaut() override;
};

class TKXMrFiche : public TKXMessagesInformations {
public:
    explicit TKXMrFiche(QWidget* AOwner = nullptr, const QString& ACaption = {},
                        TKXCustomFrameClass AClassOfCadre = nullptr, TKXbsSkinData* ASkinData = nullptr);

protected:
    void PreparerApparence() override;
};

}  // namespace orv
