/*
 * Builds the reopen submenu and keeps it in step with the remembered bases. CreerMenuBases makes
 * the hidden items for the current count, then MettreAJourMenuBases gives them captions and shows
 * them. The update indexes items by the same count, so the menu must be built again when that
 * count grows. Captions also carry data: the stored list is rewritten from the paths read back out
 * of them.
 */
#include "ui/kit/workspace/ReouvertureBases.h"

#include <cmath>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/settings/RegistreParametres.h"
#include "ui/kit/workspace/FicheNombreBases.h"

namespace orv {

std::function<void(TMenuItem*)> OnClicBaseMemorisee;
std::function<void()> OnChangementNombreBases;

namespace {

QString NomBase(int n) {
    return LoadResString(Registre_RS_Base) + QString::number(n);
}

// Shown unless the folder is there and the file is not: a missing folder is media or a
// share not mounted now, which the user expects to find again.
bool BaseAccessible(const QString& AChemin) {
    return TPath::Exists(AChemin) || !TDirectory::Exists(TPath::Dossier(TPath::Make({}, AChemin, true)));
}

// Floor drops the time of day, 45000.75 becoming 45000; a zero date gives an empty text.
QString DateFichier(const QString& AChemin) {
    const TDateTime date = TFile::LastWriteTime(AChemin);
    return date != 0 ? DateToStr(TDateTime(std::floor(date))) : QString();
}

}  // namespace

void CreerMenuBases(TElementsBases& AElements, TMenuItem* AParent) {
    for (TMenuItem*& e : AElements) {
        if (!e) break;
        if (TMenuItem* parent = e->Parent) {
            auto& items = parent->Items;
            for (auto it = items.begin(); it != items.end(); ++it)
                if (it->get() == e) {
                    items.erase(it);
                    break;
                }
        }
        e = nullptr;
    }
    int n = 0;
    // Bounded by the array: 20 bases take slots 0 to 19, the separator 20 and the settings item
    // 21.
    const int nombre = std::clamp(NombreBasesMemorisees, 0, cMaxBasesMemorisees);
    for (int i = 1; i <= nombre; ++i) {
        TMenuItem* item = AParent->Ajouter(QString());
        item->Tag = i;
        item->Visible = false;
        item->OnClick = [item] {
            if (OnClicBaseMemorisee) OnClicBaseMemorisee(item);
        };
        AElements[size_t(n++)] = item;
    }
    // Without bases there is no separator and the settings item takes slot 0.
    if (n > 0) AElements[size_t(n++)] = AParent->Ajouter(QStringLiteral("-"));
    AElements[size_t(n)] =
        AParent->Ajouter(LoadResString(KXReouvertureBases_RS_Parametrage) + QStringLiteral("..."),
                         [] { OuvrirParametrageBases(nullptr); });
}

void MettreAJourMenuBases(TElementsBases& AElements, bool AAvecDate) {
    const int nombre = std::clamp(NombreBasesMemorisees, 0, cMaxBasesMemorisees);
    // p is the next slot to show and never passes a, so hiding slot a - 1 below cannot hide one
    // already filled.
    int p = 1;
    bool change = false;
    for (int a = 1; a <= nombre; ++a) {
        const QString chemin = LireBaseMemorisee(a);
        const bool vide = chemin.isEmpty() || chemin == u" ";
        if (!vide && BaseAccessible(chemin)) {
            TMenuItem* item = AElements[size_t(p - 1)];
            // In both forms the path is not searched for place markers, so a "%1" inside it stays
            // as it is.
            if (AAvecDate)
                item->Caption = QStringLiteral("%1 - %2").arg(DateFichier(chemin), chemin);
            else
                item->Caption =
                    (nombre >= 10 && p <= 9 ? QStringLiteral(" %1:  %2") : QStringLiteral("%1:  %2"))
                        .arg(p)
                        .arg(chemin);
            item->Visible = true;
            ++p;
        } else {
            AElements[size_t(a - 1)]->Visible = false;
            if (!vide) change = true;
        }
    }
    if (!change) return;
    // The shown bases, in their order, become the stored list from "Base 1" on.
    const QString separateur = AAvecDate ? QStringLiteral("- ") : QStringLiteral(": ");
    // Skips "- " or ":  " (colon and two blanks): in "2:  C" the separator is at 1 and the path
    // starts at 4.
    const int saut = AAvecDate ? 2 : 3;
    for (int i = 1; i <= nombre; ++i) {
        TMenuItem* item = AElements[size_t(i - 1)];
        const qsizetype pos = item->Caption.indexOf(separateur);
        if (i < p && pos >= 0) {
            EcrireValeurSession(NomBase(i), item->Caption.mid(pos + saut));
        } else {
            // A single blank marks a free slot and reads back as empty. With A, a lost file and C,
            // "Base 1" becomes A, "Base 2" C and "Base 3" blank.
            EcrireValeurSession(NomBase(i), QStringLiteral(" "));
            item->Visible = false;
            item->Caption.clear();
        }
    }
}

}  // namespace orv
