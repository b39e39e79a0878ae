/*
 * Chooses the view that meets the person and implements the one used when nobody is there.
 * VueModele() answers the installed view on the main thread and otherwise one shared headless
 * view, which answers questions with the caller's fallback and journals through Tracer.
 */
#include "foundation/application/VueModele.h"

#include <QLoggingCategory>

#include "foundation/runtime/MessageSimple.h"

namespace orv {

namespace {
Q_LOGGING_CATEGORY(lcVueModele, "orv.application")

Ref<IVueModele>& VueInstallee() {
    static Ref<IVueModele> vue;
    return vue;
}

IVueModele& VueSansPersonne() {
    static const Ref<IVueModele> vue(Creer<TVueModeleSansPersonne>());
    return *vue;
}

QString TexteReponse(TypeReponseVue AReponse) {
    switch (AReponse) {
        case TypeReponseVue::Oui:
            return QStringLiteral("Oui");
        case TypeReponseVue::Non:
            return QStringLiteral("Non");
        case TypeReponseVue::Annuler:
            break;
    }
    // Annuler leaves the switch to end here, so a value outside the enumeration gets a text too.
    return QStringLiteral("Annuler");
}
}  // namespace

TVueModeleSansPersonne::TVueModeleSansPersonne(std::function<void(const QString&)> ASurTrace)
    : TObjetInterfacable(true), FSurTrace(std::move(ASurTrace)) {}

void TVueModeleSansPersonne::Tracer(const QString& ALigne, bool AErreur) {
    // A trace function replaces the log altogether and is not told whether the line is an error.
    if (FSurTrace) {
        FSurTrace(ALigne);
    } else if (AErreur) {
        qCWarning(lcVueModele).noquote() << ALigne;
    } else {
        qCInfo(lcVueModele).noquote() << ALigne;
    }
}

TypeReponseVue TVueModeleSansPersonne::Demander(const QString& ATitre, const QString& AQuestion, bool,
                                                TypeReponseVue ASansPersonne) {
    // Title "Purge", question "Continuer ?" and fallback Non give "Purge : Continuer ? -> Non"; an
    // empty title drops the separator too.
    const QString question = ATitre.isEmpty() ? AQuestion : ATitre + QStringLiteral(" : ") + AQuestion;
    Tracer(question + QStringLiteral(" -> ") + TexteReponse(ASansPersonne), false);
    return ASansPersonne;
}

void TVueModeleSansPersonne::Informer(const QString& ATitre, const QString& ATexte, bool AErreur) {
    Tracer(ATitre.isEmpty() ? ATexte : ATitre + QStringLiteral(" : ") + ATexte, AErreur);
}

void TVueModeleSansPersonne::Patienter(const QString&, const std::function<void(IProgression&)>& AAction) {
    const Ref<IProgression> progression(Creer<TProgressionNulle>());
    AAction(*progression);
}

IVueModele& VueModele() {
    // The thread test comes first, so other threads do not read the installed reference here. The
    // result does not keep the view alive: do not hold it across InstallerVueModele.
    if (EstThreadPrincipal() && VueInstallee()) return *VueInstallee();
    return VueSansPersonne();
}

void InstallerVueModele(const Ref<IVueModele>& AVue) {
    VueInstallee() = AVue;
}

Ref<IVueModele> VueModeleInstallee() {
    return VueInstallee();
}

}  // namespace orv
