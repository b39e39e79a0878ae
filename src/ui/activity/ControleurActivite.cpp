/*
 * Detects that the application has gone unused for a set number of seconds. A filter installed on
 * the application hands events to TraiterEvenement, and those that count as activity go on to
 * SignalerActivite, which enables the timer and moves the deadline. When the timer fires, Tick
 * stops it and calls DelaiEcoule. The delay comes from the constructor or DelaiParDefaut, can be
 * replaced by the persisted settings, and is turned into the timer's interval in Activer.
 */
#include "ui/activity/ControleurActivite.h"

#include <libxml/tree.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <limits>

#include "foundation/application/ApplicationKestrany.h"
#include "foundation/settings/FormateurXml.h"

namespace orv {

namespace {
constexpr char kTagControleur[] = "ControleurActiviteUtilisateur";
constexpr char kTagDelai[] = "Delai";
}  // namespace

class TControleurActiviteUtilisateur::TFiltre : public QObject {
public:
    explicit TFiltre(TControleurActiviteUtilisateur* controleur) : FControleur(controleur) {}
    // Watches; never consumes.
    bool eventFilter(QObject*, QEvent* evenement) override {
        FControleur->TraiterEvenement(evenement);
        return false;
    }

private:
    TControleurActiviteUtilisateur* FControleur;
};

TControleurActiviteUtilisateur::TControleurActiviteUtilisateur(
    Ref<IPersistanceParametresApplicatif> APersistance, int32_t ADelai, IFabriqueMinuteries* AMinuteries)
    : TObjetInterfacable(true), FPersistanceParametres(std::move(APersistance)), FEcheance(Now()) {
    FFiltre = std::make_unique<TFiltre>(this);
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(FFiltre.get());
    FTimer = (AMinuteries ? *AMinuteries : MinuteriesSysteme()).CreerMinuterie(0, *this);
    // Zero asks for the default; a negative delay is kept and makes Activer switch the timer off.
    // The stored delay is read last, so it wins over both.
    if (ADelai != 0)
        FDelai = ADelai;
    else
        DelaiParDefaut();
    ChargerDelai();
}

TControleurActiviteUtilisateur::~TControleurActiviteUtilisateur() {
    // The filter holds a bare pointer to this controller, so it is detached before anything is
    // destroyed.
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(FFiltre.get());
    FTimer.reset();
    FFiltre.reset();
}

void TControleurActiviteUtilisateur::Activer() {
    if (FDelai <= 0) {
        Desactiver();
        return;
    }
    const qint64 ms = qint64(FDelai) * 1000;
    // Computed in 64 bits and capped: 3,000,000 s would be 3,000,000,000 ms, above the int32_t
    // limit of 2,147,483,647.
    FTimer->SetIntervalle(int32_t(std::min<qint64>(ms, std::numeric_limits<int32_t>::max())));
    if (!FTimer->Actif()) SignalerActivite();
}

void TControleurActiviteUtilisateur::Desactiver() {
    if (FTimer->Actif()) FTimer->SetActif(false);
}

void TControleurActiviteUtilisateur::SetDelai(int32_t ASecondes) {
    // Saves the delay without touching the timer's interval, which changes at the next Activer.
    FDelai = ASecondes;
    SauverDelai();
}

bool TControleurActiviteUtilisateur::EstActif() {
    return FTimer->Actif();
}

void TControleurActiviteUtilisateur::SignalerActivite() {
    FTimer->SetActif(true);
    // The deadline is counted in days: a delay of 43200 s adds 0.5.
    FEcheance = Now() + double(FDelai) / 86400.0;
}

bool TControleurActiviteUtilisateur::EstApplicationActive() const {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::applicationState() == Qt::ApplicationActive;
}

bool TControleurActiviteUtilisateur::TraiterEvenement(QEvent* AEvenement) {
    // Input cannot restart a stopped timer; that takes Activer or a direct SignalerActivite.
    if (!FTimer->Actif()) return false;
    switch (AEvenement->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            break;
        case QEvent::MouseMove: {
            // A pointer that only trembles in place, or moves over a window of another
            // program, is not somebody at work here.
            if (!EstApplicationActive()) return false;
            const QPointF p = static_cast<QMouseEvent*>(AEvenement)->globalPosition();
            // Rounding to whole pixels makes a move from 100.2 to 100.4 count as no move.
            const auto x = int16_t(qRound(p.x())), y = int16_t(qRound(p.y()));
            if (x == FDerniereX && y == FDerniereY) return false;
            FDerniereX = x;
            FDerniereY = y;
            break;
        }
        default:
            return false;
    }
    SignalerActivite();
    return true;
}

void TControleurActiviteUtilisateur::Tick(IMinuterie&) {
    // Stopped before the call, so DelaiEcoule can activate it again without that being undone
    // here.
    FTimer->SetActif(false);
    try {
        DelaiEcoule();
    } catch (const std::bad_alloc&) {
        // Running out of memory is left to the caller; other exceptions end here.
        throw;
    } catch (...) {
        TApplicationKestrany::TraiterExceptionCourante();
    }
}

void TControleurActiviteUtilisateur::ChargerDelai() {
    if (!FPersistanceParametres) return;
    xmlNodePtr noeud = nullptr;
    int version = 0;
    bool parDefaut = false;
    if (!FPersistanceParametres->ChercherNoeud(QString::fromLatin1(kTagControleur), noeud, version,
                                               parDefaut))
        return;
    // The current delay is passed along as the fallback value.
    FDelai = LireEntierElement(noeud, QString::fromLatin1(kTagDelai), FDelai);
}

void TControleurActiviteUtilisateur::SauverDelai() {
    if (!FPersistanceParametres) return;
    xmlNodePtr noeud = nullptr;
    FPersistanceParametres->NoeudPourEcriture(QString::fromLatin1(kTagControleur), 1, noeud, true);
    if (!noeud) return;
    TXMLFormateur::AjouterElement(noeud, QString::fromLatin1(kTagDelai), QString::number(FDelai), -1);
    FPersistanceParametres->Enregistrer();
}

}  // namespace orv
