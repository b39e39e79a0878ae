// Small helpers the tables' imports and exports share: whether a field holds a value on
// the current line, the dialogs' rows made from a table's fixed list, and the walk of an
// export whose records go over one line per family line.
#pragma once

#include <QString>
#include <cmath>
#include <cstdint>
#include <vector>

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/planning/ExportUtilitaires.h"
#include "foundation/settings/FonctionnaliteOV.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

// The Italian version declares the province fields.
inline bool VersionItalienne() {
    return GetPaysDistribution() == ITALIE;
}

// A duration in hundredths of an hour, as the records hold contributions.
inline int32_t CentiemesHeure(TypeDuree ADuree) {
    return int32_t(std::lround(double(ADuree) * 24.0 * 100.0));
}

// The field is mapped and holds a value on the current line.
inline bool ChampRenseigne(const TChampImport* AChamp, const TCorrespondanceImport& ACorresp) {
    return AChamp && ACorresp.ConcerneChamp(AChamp) && AChamp->ValeurEstRenseignee();
}

// The text field's value when renseigne; empty otherwise.
inline QString ValeurRenseignee(const TChampImportString* AChamp, const TCorrespondanceImport& ACorresp) {
    return ChampRenseigne(AChamp, ACorresp) ? AChamp->Val() : QString();
}

// The rows as the dialogs show them, labels resolved.
inline TListeViewImportExportChamps ListeViewDeLignes(const std::vector<TypeViewImportExportPRS>& ALignes) {
    TListeViewImportExportChamps l;
    l.reserve(ALignes.size());
    for (const TypeViewImportExportPRS& r : ALignes)
        l.push_back({r.NomRef, r.NomAffichage ? LoadResString(*r.NomAffichage) : QString(), r.TailleFixe});
    return l;
}

// The walk of an export that writes each record on one line per line of its families when
// they go one per line (AUneParLigne and AFamilles, the families' field, exported): moves
// ACptData (from 0 before the first) and ACptSsLigne (from 1) to the next line; false past
// the last of ANombre records.
inline bool AvancerLigneParFamilles(int& ACptData, int& ACptSsLigne, int ANombre, bool AUneParLigne,
                                    const TChampExportFamille* AFamilles) {
    if (ACptData < 1) {
        ACptData = 1;
    } else if (AUneParLigne && AFamilles) {
        if (++ACptSsLigne > AFamilles->GetNombreLignes()) {
            ACptSsLigne = 1;
            ++ACptData;
        }
    } else {
        ++ACptData;
    }
    return ACptData <= ANombre;
}

// The line's number: the record's position, then ".%3.3d" of its line with one value per line.
inline QString NumeroLigneParFamilles(int ACptData, int ACptSsLigne, bool AUneParLigne) {
    QString n = QString::number(ACptData);
    if (AUneParLigne) n += u'.' + QString::number(ACptSsLigne).rightJustified(3, u'0');
    return n;
}

// AAppel(service) on the base's service I in the call under way; false when refused.
template <class I, class F>
bool AppelerServiceDeLaBase(TBaseXiOV* ABase, F&& AAppel) {
    return AppelerServiceLocal<I, TypeRepliAppelLocal::SurRefus>(ABase->ProxiesServices(), ContexteEnCours(),
                                                                 false, [&](I& s) {
                                                                     AAppel(s);
                                                                     return true;
                                                                 });
}

}  // namespace orv
