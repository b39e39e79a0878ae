// The information feed's menu items in the kit's menu tree: "Voir les informations..." and
// the feed's entries, each opening its address with the desktop. The manager reaches them
// through the view the window layer installs (messaging/forms/VuesMessagerie.h).
#pragma once

#include <QString>
#include <functional>

#include "messaging/InfosDynamiques.h"
#include "ui/kit/skin/Menus.h"

namespace orv {

// A menu item the feed added; the URL items carry the address they open.
class TMenuItemDynamique : public TMenuItem {};
class TMenuItemDynamiqueURL : public TMenuItemDynamique {
public:
    explicit TMenuItemDynamiqueURL(const QString& AURL) : FURL(AURL) {}
    const QString& URL() const { return FURL; }

private:
    QString FURL;
};

// Each reads the cache file once per call; they never raise.
class TMenusInfosDynamiques {
public:
    TMenusInfosDynamiques() = delete;
    // Rebuilds the feed's items in AMenuPere at APosition: "Voir les informations..."
    // (disabled without a message for the audience) then the feed's entries.
    static void ConstruireMenusStd(TypeEnsCibleInfosDyn ACibles, TMenuItem* AMenuPere,
                                   std::function<void()> AOnClickNews, int APosition);
    // Removes the feed's items; answers how many went.
    static int DetruireMenusDyn(TMenuItem* AMenuPere);
    static void AjouterMenuDynamique(const TMenusRSS& AMenus, TMenuItem* AMenuPere,
                                     TypeEnsCibleInfosDyn ACibles, int APosition);
    // Opens an http or https address with the desktop; any other is refused (false).
    static bool OuvrirURLMenu(const QString& AURL);
};

}  // namespace orv
