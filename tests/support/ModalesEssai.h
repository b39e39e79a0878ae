// Modal windows in widget tests: what a person would do to a window the test opens is done
// once the window shows, from the event loop its exec() runs, never from a timer racing the
// code under test. A window still open a bound after its answer fails the test with its title
// and is closed, so that exec() returns and the next test runs; an answer whose window never
// showed fails the test too.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>

namespace orv::test {

// Answers the modal windows that show while it lives, in order: each answer is given the next
// window that shows (of those AGenre accepts: every modal window by default), once.
class ReponsesAuxModales : public QObject {
public:
    using TReponse = std::function<void(QWidget*)>;
    using TGenre = std::function<bool(QWidget*)>;

    explicit ReponsesAuxModales(std::deque<TReponse> AReponses, int ADelaiMaximalMs = 10000,
                                TGenre AGenre = {})
        : FReponses(std::move(AReponses)), FDelaiMaximalMs(ADelaiMaximalMs), FGenre(std::move(AGenre)) {
        qApp->installEventFilter(this);
    }
    ~ReponsesAuxModales() override {
        qApp->removeEventFilter(this);
        EXPECT_TRUE(FReponses.empty()) << FReponses.size() << " modal window(s) expected never showed";
    }
    ReponsesAuxModales(const ReponsesAuxModales&) = delete;
    ReponsesAuxModales& operator=(const ReponsesAuxModales&) = delete;

protected:
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override {
        if (AEvent->type() != QEvent::Show || FReponses.empty()) return false;
        auto* fenetre = qobject_cast<QWidget*>(AObjet);
        if (!fenetre || !fenetre->isWindow() || !fenetre->isModal() || FRepondues.contains(fenetre))
            return false;
        if (FGenre && !FGenre(fenetre)) return false;
        FRepondues.append(fenetre);
        TReponse reponse = std::move(FReponses.front());
        FReponses.pop_front();
        // Answered from the window's own loop, once its show has been handled.
        QPointer<QWidget> garde(fenetre);
        const int delai = FDelaiMaximalMs;
        QMetaObject::invokeMethod(
            fenetre,
            [garde, reponse = std::move(reponse), delai] {
                if (!garde) return;
                // Armed before the answer: an answer may itself open a box that nothing answers.
                QTimer::singleShot(delai, garde, [garde, delai] {
                    if (!garde || !garde->isVisible()) return;
                    ADD_FAILURE() << "the modal window \"" << garde->windowTitle().toStdString()
                                  << "\" was still open " << delai << " ms after its answer";
                    // The boxes opened over it first, then the window itself.
                    while (QWidget* dessus = QApplication::activeModalWidget()) {
                        Fermer(dessus);
                        if (dessus == garde.data() || !garde) break;
                    }
                    if (garde && garde->isVisible()) Fermer(garde);
                });
                reponse(garde);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    static void Fermer(QWidget* AFenetre) {
        if (auto* d = qobject_cast<QDialog*>(AFenetre))
            d->reject();
        else
            AFenetre->close();
        AFenetre->hide();
    }

    std::deque<TReponse> FReponses;
    int FDelaiMaximalMs;
    TGenre FGenre;
    QList<QPointer<QWidget>> FRepondues;
};

// One answer: AAction runs once the next modal window is up, with the window.
class ActionSurModale : public ReponsesAuxModales {
public:
    explicit ActionSurModale(std::function<void(QWidget*)> AAction, int ADelaiMaximalMs = 10000)
        : ReponsesAuxModales({std::move(AAction)}, ADelaiMaximalMs) {}
};

// The answers of file dialogs only, in order (a wait window or a message box between them is
// left alone).
class ReponsesAuxDialoguesFichiers : public ReponsesAuxModales {
public:
    using TReponseFichier = std::function<void(QFileDialog&)>;
    explicit ReponsesAuxDialoguesFichiers(std::deque<TReponseFichier> AReponses, int ADelaiMaximalMs = 10000)
        : ReponsesAuxModales(Adapter(std::move(AReponses)), ADelaiMaximalMs, [](QWidget* AFenetre) {
              return qobject_cast<QFileDialog*>(AFenetre) != nullptr;
          }) {}

private:
    static std::deque<TReponse> Adapter(std::deque<TReponseFichier> AReponses) {
        std::deque<TReponse> r;
        for (auto& f : AReponses)
            r.push_back([f = std::move(f)](QWidget* w) { f(*qobject_cast<QFileDialog*>(w)); });
        return r;
    }
};

// What a person does in a file dialog: types the name (a full path) in its name field and
// validates. Typed rather than selected: the dialog keeps what the name field holds while it
// has the focus, and the name typed does not depend on the dialog having read its folder.
inline void TaperNomEtValider(QFileDialog& ADialogue, const QString& ANom) {
    auto* nom = ADialogue.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(nom) << "no name field in " << ADialogue.windowTitle().toStdString();
    nom->setText(ANom);
    static_cast<QDialog&>(ADialogue).accept();
    EXPECT_FALSE(ADialogue.isVisible())
        << ADialogue.windowTitle().toStdString() << " refused " << ANom.toStdString();
}

}  // namespace orv::test
