#include "services/FichiersDocuments.h"

#include <algorithm>

#include "services/ResultatBaseOV.h"

namespace orv {

QString NomFichierClient(const QString& ANom) {
    const qsizetype dernier =
        std::max({ANom.lastIndexOf(u'\\'), ANom.lastIndexOf(u'/'), ANom.lastIndexOf(u':')});
    return ANom.mid(dernier + 1);
}

QString NomFichierClientConfine(TXiFichierExterne* AFichiers, uint32_t AGenre, const QString& ANom) {
    // The name comes from a client: it must name one file of the kind's folder, never a
    // folder or a way out of it.
    const QString nom = NomFichierClient(ANom);
    bool simple = !nom.isEmpty() && nom != u"." && nom != u"..";
    for (const QChar c : nom)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) simple = false;
    const QString racine = AFichiers ? AFichiers->RepertoireRacine(AGenre) : QString();
    if (!simple || TPath::MakeConfine(racine.isEmpty() ? QStringLiteral(".") : racine, nom).isEmpty())
        LeverRefus<TResultatBaseContexteIncorrect>();
    return nom;
}

}  // namespace orv
