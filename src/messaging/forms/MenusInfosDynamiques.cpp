/*
 * Puts the information feed's entries into an existing menu and takes them out again. A rebuild
 * first removes the earlier items, recognised by their class, then reads the cached feed and
 * inserts the news item followed by the entries meant for the audience. Inserer advances a shared
 * position so that successive items keep the feed's order.
 */
#include "messaging/forms/MenusInfosDynamiques.h"

#include <algorithm>

#include "messaging/GestionInfosDynamiques.h"
#include "platform/Shell.h"

namespace orv {

int TMenusInfosDynamiques::DetruireMenusDyn(TMenuItem* AMenuPere) {
    auto& items = AMenuPere->Items;
    // Only direct children are tested: a removed item takes its submenu with it, and the remaining
    // items keep their order.
    const auto fin = std::remove_if(items.begin(), items.end(), [](const std::unique_ptr<TMenuItem>& AItem) {
        return dynamic_cast<const TMenuItemDynamique*>(AItem.get()) != nullptr;
    });
    const int n = int(items.end() - fin);
    items.erase(fin, items.end());
    return n;
}

namespace {
// Inserts at APosition, which moves on by one; -1 (or past the end) appends.
template <class T>
T* Inserer(TMenuItem* AMenu, std::unique_ptr<T> AItem, const QString& ACaption, int& APosition) {
    // Kept before the move, which leaves AItem empty; the menu's list then owns the item.
    T* item = AItem.get();
    item->Caption = ACaption;
    item->Parent = AMenu;
    auto& items = AMenu->Items;
    if (APosition < 0 || APosition >= int(items.size())) {
        items.push_back(std::move(AItem));
    } else {
        items.insert(items.begin() + APosition, std::move(AItem));
    }
    // Three items inserted from position 2 land at 2, 3 and 4, while -1 stays -1 and keeps
    // appending.
    if (APosition >= 0) ++APosition;
    return item;
}
}  // namespace

void TMenusInfosDynamiques::AjouterMenuDynamique(const TMenusRSS& AMenus, TMenuItem* AMenuPere,
                                                 TypeEnsCibleInfosDyn ACibles, int APosition) {
    for (const auto& m : AMenus.Elements()) {
        // An entry passes when it shares at least one audience bit with ACibles or is addressed to
        // CID_Tous.
        if ((m->Cibles() & (ACibles | Cible(CID_Tous))) == 0) continue;
        if (!m->Menus()) {
            auto* item = Inserer(AMenuPere, std::make_unique<TMenuItemDynamiqueURL>(m->URL()), m->Caption(),
                                 APosition);
            // The address is captured by value because the feed it comes from is gone once
            // ConstruireMenusStd returns.
            item->OnClick = [url = m->URL()] { OuvrirURLMenu(url); };
        } else if (m->Menus()->CompterMenusPourCible(ACibles) > 0) {
            // A submenu with nothing for this audience is left out rather than shown empty.
            auto* item = Inserer(AMenuPere, std::make_unique<TMenuItemDynamiqueURL>(QString()), m->Caption(),
                                 APosition);
            AjouterMenuDynamique(*m->Menus(), item, ACibles, -1);
        }
    }
}

void TMenusInfosDynamiques::ConstruireMenusStd(TypeEnsCibleInfosDyn ACibles, TMenuItem* AMenuPere,
                                               std::function<void()> AOnClickNews, int APosition) {
    try {
        // Done before the cache is read, so a missing or unreadable cache leaves no outdated
        // items.
        const int n = DetruireMenusDyn(AMenuPere);
        TInfosDynamiques infos;
        xmlDocPtr cache = TInfosDynamiques::CacheLu();
        if (!cache) return;
        infos.ChargerDepuisXML(cache, TInfosDynamiques::PartieMenus | TInfosDynamiques::PartieMessages);
        // APosition was measured with the old items still present and standing before it: at 5
        // with 3 removed, insertion starts at 2.
        int position = APosition < 0 ? -1 : std::max(0, APosition - n);
        auto* news = Inserer(AMenuPere, std::make_unique<TMenuItemDynamique>(),
                             LoadResString(InfosDyn_RS_VoirInformations), position);
        news->OnClick = std::move(AOnClickNews);
        news->Enabled = infos.Messages().CompterMessagesPourCible(ACibles) >= 1;
        if (infos.Menus().CompterMenusPourCible(ACibles) > 0)
            AjouterMenuDynamique(infos.Menus(), AMenuPere, ACibles, position);
    } catch (const Exception&) {
        // A cache that fails to read adds no item: the menus never report.
    }
}

bool TMenusInfosDynamiques::OuvrirURLMenu(const QString& AURL) {
    // The trimmed text is both tested and opened, so surrounding spaces do not cause a refusal.
    const QString u = AURL.trimmed();
    if (!u.startsWith(u"http://", Qt::CaseInsensitive) && !u.startsWith(u"https://", Qt::CaseInsensitive))
        return false;
    return platform::Shell::Open(u);
}

}  // namespace orv
