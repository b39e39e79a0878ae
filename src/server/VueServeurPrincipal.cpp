/*
 * Gives the main-window model a view to talk to, whether or not a person is there.
 * VueServeurPrincipal looks at the installed view on each call, and the headless dialogs answer at
 * once after a note through Informer.
 */
#include "server/VueServeurPrincipal.h"

#include "foundation/runtime/ResourceString.h"

namespace orv {

ORV_RESOURCESTRING(VueServeurPrincipal_RS_Identification, u"Identification du superviseur");
ORV_RESOURCESTRING(VueServeurPrincipal_RS_PersonnePourIdentifier,
                   u"Personne pour saisir l'identifiant et le mot de passe : identification abandonnée");
ORV_RESOURCESTRING(VueServeurPrincipal_RS_ConnexionAdministrateur, u"Connexion d'un administrateur");
ORV_RESOURCESTRING(VueServeurPrincipal_RS_PersonnePourConnecter,
                   u"Personne pour se connecter : aucun administrateur");

bool TVueServeurSansFenetre::SaisirIdentification(QString&, QString&) {
    Informer(LoadResString(VueServeurPrincipal_RS_Identification),
             LoadResString(VueServeurPrincipal_RS_PersonnePourIdentifier), false);
    // False reads as a cancel; the caller's two strings are left as they were.
    return false;
}

uint32_t TVueServeurSansFenetre::SaisirLoginAdministrateur(uint8_t, uint32_t) {
    Informer(LoadResString(VueServeurPrincipal_RS_ConnexionAdministrateur),
             LoadResString(VueServeurPrincipal_RS_PersonnePourConnecter), false);
    return 0;
}

IVueServeurPrincipal& VueServeurPrincipal() {
    static const Ref<IVueServeurPrincipal> sansFenetre(Creer<TVueServeurSansFenetre>());
    IVueModele& vue = VueModele();
    // A null cast means the installed view lacks this part, so the headless one answers.
    if (auto* serveur = dynamic_cast<IVueServeurPrincipal*>(&vue)) return *serveur;
    return *sansFenetre;
}

}  // namespace orv
