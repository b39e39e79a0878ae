// Windows in widget tests, modal or not: what a person would do to a window the test opens is
// done once the window shows, from the event loop it runs, never from a timer racing the code
// under test. A window still open a bound after its answer fails the test with its title and
// is closed, so that its loop returns and the next test runs; an answer whose window never
// showed fails the test too. support/SaisiesEnPlaceEssai.h does the same for in-place inputs.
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

// Answers, in order, the widgets that show while it lives and that AGenre accepts: each
// answer is given the next such widget once, from the loop the widget runs. What "still open"
// and "closing" mean, and how the widget is named in a failure, depend on the widget's kind.
class ReponsesALAffichage : public QObject {
public:
    using TReponse = std::function<void(QWidget*)>;
    using TGenre = std::function<bool(QWidget*)>;
    struct TFermeture {
        std::function<bool(QWidget*)> Ouvert;
        std::function<void(QWidget*)> Fermer;
        std::function<std::string(QWidget*)> Nom;
    };

    ReponsesALAffichage(std::deque<TReponse> AReponses, int ADelaiMaximalMs, TGenre AGenre,
                        TFermeture AFermeture)
        : FReponses(std::move(AReponses)),
          FDelaiMaximalMs(ADelaiMaximalMs),
          FGenre(std::move(AGenre)),
          FFermeture(std::move(AFermeture)) {
        qApp->installEventFilter(this);
    }
    ~ReponsesALAffichage() override {
        qApp->removeEventFilter(this);
        EXPECT_TRUE(FReponses.empty()) << FReponses.size() << " window(s) or input(s) expected never showed";
    }
    ReponsesALAffichage(const ReponsesALAffichage&) = delete;
    ReponsesALAffichage& operator=(const ReponsesALAffichage&) = delete;

    bool ResteDesReponses() const { return !FReponses.empty(); }
    bool PeutRepondre() const { return !FReponses.empty() || bool(FEnTrop); }

    // What each further widget of the kind gets once the answers are given; by default it is
    // left alone (another answerer may be waiting for it).
    void RepondreAuxSuivants(TReponse AReponse) { FEnTrop = std::move(AReponse); }

protected:
    bool DejaRepondu(QWidget* AFenetre) const { return FRepondues.contains(AFenetre); }

    // Gives the next answer to AFenetre, from its loop, once what is being handled is over.
    void Repondre(QWidget* AFenetre) {
        if (FReponses.empty()) {
            if (!FEnTrop) return;
            FReponses.push_back(FEnTrop);
        }
        if (!FRepondues.contains(AFenetre)) FRepondues.append(AFenetre);
        TReponse reponse = std::move(FReponses.front());
        FReponses.pop_front();
        // Only the bound of the last answer a widget got counts: an input may take several.
        const int rang = AFenetre->property(cRangReponse).toInt() + 1;
        AFenetre->setProperty(cRangReponse, rang);
        QPointer<QWidget> garde(AFenetre);
        QPointer<ReponsesALAffichage> moi(this);
        QMetaObject::invokeMethod(
            AFenetre,
            [garde, moi, reponse = std::move(reponse), delai = FDelaiMaximalMs, fermeture = FFermeture,
             rang] {
                if (!garde) return;
                // Armed before the answer: an answer may itself open a box that nothing answers.
                QTimer::singleShot(delai, garde, [garde, delai, fermeture, rang] {
                    if (!garde || garde->property(cRangReponse).toInt() != rang || !fermeture.Ouvert(garde))
                        return;
                    ADD_FAILURE() << fermeture.Nom(garde) << " was still open " << delai
                                  << " ms after its answer";
                    fermeture.Fermer(garde);
                });
                reponse(garde);
                if (moi && garde) moi->ApresReponse(garde);
            },
            Qt::QueuedConnection);
    }

    // Called once an answer has run, its widget still there.
    virtual void ApresReponse(QWidget*) {}

    bool eventFilter(QObject* AObjet, QEvent* AEvent) override {
        // A window hidden, then shown again (a dialog run twice), takes a new answer.
        if (AEvent->type() == QEvent::Hide) FRepondues.removeAll(qobject_cast<QWidget*>(AObjet));
        if (AEvent->type() != QEvent::Show || (FReponses.empty() && !FEnTrop)) return false;
        auto* fenetre = qobject_cast<QWidget*>(AObjet);
        if (!fenetre || FRepondues.contains(fenetre) || !FGenre(fenetre)) return false;
        Repondre(fenetre);
        return false;
    }

    // A window: the boxes opened over it first, then the window itself.
    static TFermeture FermetureFenetre() {
        return {
            [](QWidget* AFenetre) { return AFenetre->isVisible(); },
            [](QWidget* AFenetre) {
                QPointer<QWidget> garde(AFenetre);
                while (QWidget* dessus = QApplication::activeModalWidget()) {
                    FermerFenetre(dessus);
                    if (dessus == garde.data() || !garde) break;
                }
                if (garde && garde->isVisible()) FermerFenetre(garde);
            },
            [](QWidget* AFenetre) { return "the window \"" + AFenetre->windowTitle().toStdString() + "\""; }};
    }

private:
    static constexpr const char* cRangReponse = "orvRangReponseEssai";

    static void FermerFenetre(QWidget* AFenetre) {
        if (auto* d = qobject_cast<QDialog*>(AFenetre))
            d->reject();
        else
            AFenetre->close();
        AFenetre->hide();
    }

    std::deque<TReponse> FReponses;
    int FDelaiMaximalMs;
    TGenre FGenre;
    TFermeture FFermeture;
    TReponse FEnTrop;
    QList<QPointer<QWidget>> FRepondues;
};

// Answers the modal windows that show while it lives, in order: each answer is given the next
// window that shows (of those AGenre accepts: every modal window by default), once.
class ReponsesAuxModales : public ReponsesALAffichage {
public:
    explicit ReponsesAuxModales(std::deque<TReponse> AReponses, int ADelaiMaximalMs = 10000,
                                TGenre AGenre = {})
        : ReponsesALAffichage(
              std::move(AReponses), ADelaiMaximalMs,
              [AGenre = std::move(AGenre)](QWidget* AFenetre) {
                  return AFenetre->isWindow() && AFenetre->isModal() && (!AGenre || AGenre(AFenetre));
              },
              FermetureFenetre()) {}
};

// The answers of the windows, modal or not, that show while it lives, in order (a window that
// runs its own loop without being modal, say).
class ReponsesAuxFenetres : public ReponsesALAffichage {
public:
    explicit ReponsesAuxFenetres(std::deque<TReponse> AReponses, int ADelaiMaximalMs = 10000,
                                 TGenre AGenre = {})
        : ReponsesALAffichage(
              std::move(AReponses), ADelaiMaximalMs,
              [AGenre = std::move(AGenre)](QWidget* AFenetre) {
                  return AFenetre->isWindow() &&
                         !(AFenetre->windowType() == Qt::Popup || AFenetre->windowType() == Qt::ToolTip) &&
                         (!AGenre || AGenre(AFenetre));
              },
              FermetureFenetre()) {}
};

// The windows of the kind TFenetre, modal or not, answered in order as they show.
template <class TFenetre>
class ReponsesAuxFenetresDe : public ReponsesAuxFenetres {
public:
    using TReponseTypee = std::function<void(TFenetre&)>;
    explicit ReponsesAuxFenetresDe(std::deque<TReponseTypee> AReponses, int ADelaiMaximalMs = 10000)
        : ReponsesAuxFenetres(Adapter(std::move(AReponses)), ADelaiMaximalMs, [](QWidget* AFenetre) {
              return dynamic_cast<TFenetre*>(AFenetre) != nullptr;
          }) {}

private:
    static std::deque<TReponse> Adapter(std::deque<TReponseTypee> AReponses) {
        std::deque<TReponse> r;
        for (auto& f : AReponses)
            r.push_back([f = std::move(f)](QWidget* w) { f(dynamic_cast<TFenetre&>(*w)); });
        return r;
    }
};

// Each next modal window, answered as a TFenetre: one of another kind fails the test with its
// title and is closed, so that the call goes on.
template <class TFenetre>
class ReponsesAux : public ReponsesAuxModales {
public:
    using TReponseTypee = std::function<void(TFenetre&)>;
    explicit ReponsesAux(std::deque<TReponseTypee> AReponses, int ADelaiMaximalMs = 10000)
        : ReponsesAuxModales(Adapter(std::move(AReponses)), ADelaiMaximalMs) {}

private:
    static std::deque<TReponse> Adapter(std::deque<TReponseTypee> AReponses) {
        std::deque<TReponse> r;
        for (auto& f : AReponses)
            r.push_back([f = std::move(f)](QWidget* w) {
                if (auto* fenetre = dynamic_cast<TFenetre*>(w)) return f(*fenetre);
                ADD_FAILURE() << "an unexpected modal window showed: \"" << w->windowTitle().toStdString()
                              << "\"";
                FermetureFenetre().Fermer(w);
            });
        return r;
    }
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
