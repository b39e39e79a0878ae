#include "ui/kit/forms/GestionMessageSimpleSkin.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <algorithm>

#include "ui/kit/forms/Messages.h"
#include "ui/kit/forms/MessagesAvecDelai.h"
#include "ui/kit/skin/GestionSkin.h"

namespace orv {

ORV_RESOURCESTRING(GestionMessageSimpleSkin_RS_Erreur, u"Erreur");

namespace {

// An error (kind 3) is an information box that says it is an error: a refusal read under
// "Information" is taken for news.
// ATexte: a box of text (its caption names the product as the information box's does).
TKXCustomBoiteDeDialogue* TitrerErreur(TKXCustomBoiteDeDialogue* ABoite, int AGenre, bool ATexte = true) {
    if (AGenre != 3) return ABoite;
    const QString erreur = LoadResString(GestionMessageSimpleSkin_RS_Erreur);
    ABoite->SetCaption(ATexte ? CaptionNCheckBox(erreur) : TKXCustomMessage::CaptionMessage(erreur));
    return ABoite;
}

TKXbsSkinData* SkinDataBoites() {
    const Ref<IGestionSkin> gestion = GestionSkin();
    return gestion ? gestion->GetSkinData(1) : nullptr;
}

// Kinds 0 and 3 are information boxes, 1 confirmations, 4 the assistant, any other the
// skinned box with the buttons asked.
TKXCustomBoiteDeDialogue* CreerBoiteTexte(int AGenre, TKXBDBoutons ABoutons, const QString& ATitre,
                                          TKXbsSkinData* ASkin, bool ADelai) {
    switch (AGenre) {
        case 0:
        case 3:
            return ADelai ? new TKXInformationNCheckBoxAvecDelai(nullptr, ASkin)
                          : new TKXInformationNCheckBox(nullptr, ASkin);
        case 1:
            return ADelai ? new TKXConfirmationNCheckBoxAvecDelai(nullptr, ABoutons, ASkin)
                          : new TKXConfirmationNCheckBox(nullptr, ABoutons, ASkin);
        case 4:
            return ADelai ? new TKXMrFicheNCheckBoxAvecDelai(nullptr, ATitre, ASkin)
                          : new TKXMrFicheNCheckBox(nullptr, ATitre, ASkin);
        default:
            return ADelai ? new TKXSkinBoiteDeDialogueNCheckBoxAvecDelai(nullptr, ABoutons, ATitre, ASkin)
                          : new TKXSkinBoiteDeDialogueNCheckBox(nullptr, ABoutons, ATitre, ASkin);
    }
}

TKXCustomBoiteDeDialogue* CreerBoiteControle(int AGenre, TKXBDBoutons ABoutons, const QString& ATitre,
                                             TKXbsSkinData* ASkin) {
    const TKXCustomFrameClass cadre = &TKXFrame::ClassType();
    switch (AGenre) {
        case 0:
        case 3:
            return new TKXInformation(nullptr, cadre, ASkin);
        case 1:
            return new TKXConfirmation(nullptr, ABoutons, cadre, ASkin);
        case 4:
            return new TKXMrFiche(nullptr, ATitre, cadre, ASkin);
        default:
            return new TKXSkinBoiteDeDialogue(nullptr, ABoutons, ATitre, cadre, ASkin);
    }
}

// Shows the box and answers its result; frees it unless it is an information box shown
// without waiting, which frees itself once it has shown and closed (answer 0).
int AfficherEtLiberer(TKXCustomBoiteDeDialogue* ABoite, bool AAttendre) {
    auto* message = dynamic_cast<TKXCustomMessage*>(ABoite);
    const bool seLibere = !AAttendre && message && message->EnFile;
    ABoite->Afficher(AAttendre);
    if (seLibere) return 0;
    const int resultat = ResultatModal(ABoite->Resultat());
    // Every other box is freed once closed, waited for or not, rather than kept until the
    // process ends: it has shown modally by now, and nobody reads it afterwards.
    delete ABoite;
    return resultat;
}

}  // namespace

TKXBDBoutons TraduireBoutonsSimples(int ABoutons) {
    const int octet = ABoutons & 0xFF;
    TKXBDBoutons r = 0;
    auto ajouter = [&r](TKXBDBouton k) { r = TKXBDBoutons(r | Boutons({k})); };
    if (octet & 0x01) ajouter(KXBYes);
    if (octet & 0x02) ajouter(KXBNo);
    if (octet & 0x04) ajouter(KXBCancel);
    if (octet & 0x08) ajouter(octet == 12 ? KXBOK : KXBFermer);
    if (octet & 0x10) ajouter(KXBRetry);
    if (octet & 0x40) ajouter(KXBYesToAll);
    if (octet & 0x80) ajouter(KXBNoToAll);
    return r;
}

bool AffichageDisponible() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    const QString plateforme = QGuiApplication::platformName();
    return plateforme != QLatin1String("offscreen") && plateforme != QLatin1String("minimal");
}

int TGestionMessageSimpleSkin::LargeurAutomatique(const QString& AMessage, const QString& ATitre) {
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(9);
    const QFontMetrics mesure(police);
    int w = 300;
    QString texte = AMessage;
    texte.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    for (const QString& ligne : texte.split(u'\n')) w = std::max(w, mesure.horizontalAdvance(ligne) + 30);
    police.setBold(true);
    return std::max(w, QFontMetrics(police).horizontalAdvance(ATitre) + 30);
}

int TGestionMessageSimpleSkin::AfficherMessageSimple(bool AAfficher, const QString& AMessage,
                                                     const QString& ATitre, int AGenre, int ABoutons,
                                                     QObject* AControle, bool ALargeurAuto, bool AAttendre) {
    AGenre &= 0xFF;
    if (!AAfficher) return (AGenre == 3 || AGenre == 4) ? mrOk : mrYes;
    const TKXBDBoutons boutons = TraduireBoutonsSimples(ABoutons);
    TKXbsSkinData* skin = SkinDataBoites();

    if (auto* controle = qobject_cast<QWidget*>(AControle)) {
        // The control is the box's content while it shows, then goes back where it was.
        TKXCustomBoiteDeDialogue* boite =
            TitrerErreur(CreerBoiteControle(AGenre, boutons, ATitre, skin), AGenre, false);
        const QPointer<QWidget> parent = controle->parentWidget();
        const QRect geometrie = controle->geometry();
        const bool visible = !controle->isHidden();
        boite->SetClientHeight(controle->height());
        boite->SetClientWidth(controle->width());
        controle->setParent(boite->Cadre());
        controle->setGeometry(boite->Cadre()->rect());
        controle->show();
        auto* message = dynamic_cast<TKXCustomMessage*>(boite);
        const bool seLibere = !AAttendre && message && message->EnFile;
        boite->Afficher(AAttendre);
        const int resultat = seLibere ? 0 : ResultatModal(boite->Resultat());
        controle->setParent(parent);
        controle->setGeometry(geometrie);
        controle->setVisible(visible);
        if (!seLibere) delete boite;
        return resultat;
    }

    TKXCustomBoiteDeDialogue* boite =
        TitrerErreur(CreerBoiteTexte(AGenre, boutons, ATitre, skin, false), AGenre);
    TKXCustomNCheckBox& choix = dynamic_cast<TAvecNCheckBox&>(*boite).NCheckBox();
    if (ALargeurAuto) choix.SetLargeur(LargeurAutomatique(AMessage, ATitre));
    if (AGenre == 0 || AGenre == 1 || AGenre == 3) choix.SetTitreMessage(ATitre);
    choix.SetTexteMessage(AMessage);
    return AfficherEtLiberer(boite, AAttendre);
}

void TGestionMessageSimpleSkin::AfficherMessageSimpleTemporise(const QString& AMessage, const QString& ATitre,
                                                               int ADelai, int AGenre, int ABoutons,
                                                               bool AAttendre) {
    AGenre &= 0xFF;
    TKXCustomBoiteDeDialogue* boite = TitrerErreur(
        CreerBoiteTexte(AGenre, TraduireBoutonsSimples(ABoutons), ATitre, SkinDataBoites(), true), AGenre);
    // The count starts here, just before the box shows.
    if (ADelai != 0) dynamic_cast<IDelai&>(*boite).SetDelai(unsigned(ADelai));
    TKXCustomNCheckBox& choix = dynamic_cast<TAvecNCheckBox&>(*boite).NCheckBox();
    if (AGenre == 0 || AGenre == 1 || AGenre == 3) choix.SetTitreMessage(ATitre);
    choix.SetTexteMessage(AMessage);
    AfficherEtLiberer(boite, AAttendre);
}

}  // namespace orv
