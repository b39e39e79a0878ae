// The kit's in-place inputs answered as a person would: each answer is given to the running
// input's edit once it shows (or, when it runs hidden, once its loop first turns), and the next
// one when the same input goes on after refusing its end. An input still running a bound after
// its last answer fails the test and is abandoned, so that its loop returns.
#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "support/ModalesEssai.h"
#include "ui/kit/lists/SaisieDynamique.h"

namespace orv::test {

class ReponsesAuxSaisiesEnPlace : public ReponsesALAffichage {
public:
    using TReponseSaisie = std::function<void(QLineEdit&)>;

    // AAutonome: it frees itself once its answers are given.
    explicit ReponsesAuxSaisiesEnPlace(std::deque<TReponseSaisie> AReponses, int ADelaiMaximalMs = 10000,
                                       bool AAutonome = false)
        : ReponsesALAffichage(Adapter(std::move(AReponses)), ADelaiMaximalMs,
                              [](QWidget* AControle) { return AControle == EditEnCours(); },
                              {[](QWidget* AControle) { return AControle == EditEnCours(); },
                               [](QWidget*) { TerminerSaisieEnCours(true); },
                               [](QWidget* AControle) {
                                   return "the in-place input \"" +
                                          static_cast<QLineEdit*>(AControle)->text().toStdString() + "\"";
                               }}),
          FAutonome(AAutonome) {
        // An input that runs hidden never shows: it is there when its loop first turns.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (QLineEdit* e = EditEnCours(); e && !DejaRepondu(e)) Repondre(e);
            },
            Qt::QueuedConnection);
    }

    // The running input's edit.
    static QLineEdit* EditEnCours() { return dynamic_cast<QLineEdit*>(ControleDynamiqueEnregistre()); }

protected:
    void ApresReponse(QWidget* AControle) override {
        if (FAutonome && !ResteDesReponses())
            deleteLater();
        else
            Suivre(AControle);
    }

private:
    // Once the input's loop has seen the answer: an input that goes on takes the next answer.
    void Suivre(QPointer<QWidget> AControle) {
        QMetaObject::invokeMethod(
            this,
            [this, AControle] {
                if (!AControle || AControle != EditEnCours() || !PeutRepondre()) return;
                if (EtatSaisie != 0)
                    Suivre(AControle);  // its end is not yet handled
                else
                    Repondre(AControle);
            },
            Qt::QueuedConnection);
    }

    static std::deque<TReponse> Adapter(std::deque<TReponseSaisie> AReponses) {
        std::deque<TReponse> r;
        for (auto& f : AReponses)
            r.push_back([f = std::move(f)](QWidget* w) { f(*static_cast<QLineEdit*>(w)); });
        return r;
    }

    bool FAutonome;
};

// Gives the next in-place input its text, as typing would, then Enter. Armed before the call
// that opens the input, it lives until it has given its answer, or until the bound when no
// input comes, failing the test.
inline void TaperDansSaisieEnPlace(const QString& ATexte, int ADelaiMaximalMs = 10000) {
    auto* r = new ReponsesAuxSaisiesEnPlace({[ATexte](QLineEdit& e) {
                                                e.selectAll();
                                                e.insert(ATexte);
                                                QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return,
                                                                 Qt::NoModifier, QStringLiteral("\r"));
                                                QCoreApplication::sendEvent(&e, &entree);
                                            }},
                                            ADelaiMaximalMs, true);
    QTimer::singleShot(ADelaiMaximalMs, r,
                       [r] { r->deleteLater(); });  // its destructor tells what never came
}

}  // namespace orv::test
