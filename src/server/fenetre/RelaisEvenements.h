// The events of a form's own controls handed to one function of that form. A skinned form of
// the kit already filters the whole application's events: a form that installed itself as
// the filter of its controls as well would hear each of their events twice.
#pragma once

#include <QEvent>
#include <QObject>
#include <functional>
#include <utility>

namespace orv {

class TRelaisEvenements : public QObject {
public:
    // AFonction answers true to stop the event there.
    explicit TRelaisEvenements(std::function<bool(QObject* AObjet, QEvent* AEvent)> AFonction)
        : FFonction(std::move(AFonction)) {}
    void Surveiller(QObject* AObjet) { AObjet->installEventFilter(this); }

protected:
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override { return FFonction(AObjet, AEvent); }

private:
    std::function<bool(QObject*, QEvent*)> FFonction;
};

}  // namespace orv
