/*
 * Connects the messaging engines to their windows by registering two functions and one view
 * object, and unregisters them on request. The view turns an anchor item into a parent menu and a
 * position for the feed's items.
 */
#include "messaging/forms/VuesMessagerie.h"

#include "messaging/GestionInfosDynamiques.h"
#include "messaging/MajLogiciel.h"
#include "messaging/ParametresInternet.h"
#include "messaging/forms/FicheParametresInternet.h"
#include "messaging/forms/FicheSkinMAJAuto.h"
#include "messaging/forms/FicheSkinneeBrowser.h"
#include "messaging/forms/MenusInfosDynamiques.h"

namespace orv {

namespace {

class TVueInfosDynamiquesFenetre : public IVueInfosDynamiques {
public:
    std::unique_ptr<IHTMLAffichable> CreerFiche() override {
        return std::make_unique<TFicheSkinneeBrowser>();
    }

    bool ConstruireMenus(TMenuItem* AAncre, TypeEnsCibleInfosDyn ACibles,
                         std::function<void()> AOnClickNews) override {
        TMenuItem* menu = AAncre->Parent;
        if (!menu) return false;
        // Stays -1, which appends, if the parent does not list the anchor. Otherwise the feed's
        // items go just before the anchor.
        int position = -1;
        for (size_t i = 0; i < menu->Items.size(); ++i)
            if (menu->Items[i].get() == AAncre) position = int(i);
        TMenusInfosDynamiques::ConstruireMenusStd(ACibles, menu, std::move(AOnClickNews), position);
        return true;
    }

    bool DetruireMenus(TMenuItem* AAncre) override {
        TMenuItem* menu = AAncre->Parent;
        if (!menu) return false;
        TMenusInfosDynamiques::DetruireMenusDyn(menu);
        return true;
    }
};

// Installed by address, so it must outlive its registration; hence a static object.
TVueInfosDynamiquesFenetre g_vueInfos;

int MontrerFicheMiseAJour(TMAJAuto& AMaj) {
    // Lives on the stack: its destructor detaches the progress callback from AMaj before the
    // result reaches the caller.
    TFicheSkinMAJAuto fiche(AMaj);
    return fiche.ShowModal();
}

}  // namespace

void InstallerVuesMessagerie() {
    DefinirFicheMiseAJour(MontrerFicheMiseAJour);
    DefinirEditeurParametresSmtp(TDemandeParametresInternet::EditerParametres);
    InstallerVueInfosDynamiques(&g_vueInfos);
}

void RetirerVuesMessagerie() {
    DefinirFicheMiseAJour(nullptr);
    DefinirEditeurParametresSmtp(nullptr);
    // A view installed by someone else in the meantime is left in place.
    if (VueInfosDynamiques() == &g_vueInfos) InstallerVueInfosDynamiques(nullptr);
}

}  // namespace orv
