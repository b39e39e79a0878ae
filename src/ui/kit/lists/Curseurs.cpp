#include "ui/kit/lists/Curseurs.h"

#include <QBitmap>
#include <QPixmap>
#include <QResource>
#include <map>

#include "ui/kit/skin/Graphiques.h"

namespace orv {

std::optional<QCursor> CurseurKit(int AId) {
    static std::map<int, std::optional<QCursor>> cache;
    if (const auto it = cache.find(AId); it != cache.end()) return it->second;
    std::optional<QCursor> curseur;
    for (const TDefinitionCurseur& d : cCurseursKit) {
        if (d.Id != AId) continue;
        const QString nom = QString::fromLatin1(d.Nom);
        const auto g = ChargerGraphiqueRessource(TClasseGraphique::Png, nom);
        // A missing picture loads as a blank stand-in: that identifier gets no cursor.
        if (!g || !QResource(QStringLiteral(":/images/") + nom + QStringLiteral(".png")).isValid()) break;
        // The pictures' fuchsia is the see-through part.
        QPixmap image = QPixmap::fromImage(g->Image);
        image.setMask(QBitmap::fromImage(g->Image.createMaskFromColor(qRgb(255, 0, 255), Qt::MaskOutColor)));
        curseur = QCursor(image, d.HotspotX, d.HotspotY);
        break;
    }
    cache.emplace(AId, curseur);
    return curseur;
}

}  // namespace orv
