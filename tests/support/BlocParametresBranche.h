// A parameter block under test wired to recorders, and the reading of its SQL table.
// Header only, over orv_model, which whoever includes this links.
#pragma once

#include <QStringList>
#include <utility>

#include "model/sql/StructureTable.h"
#include "support/ParametresBaseFactices.h"

namespace orv::test {

// The block, initialised, records its commands into the persistence and publishes its
// notices to the publisher; the commands it recorded can be replayed on another block.
template <class B>
struct BlocBranche {
    template <class... A>
    explicit BlocBranche(A&&... a) : bloc(std::forward<A>(a)...) {
        bloc.Initialiser();
        bloc.SetPersistance(&persistance);
        bloc.SetPublisher(&publisher);
    }
    ~BlocBranche() { bloc.SetPersistance(nullptr); }
    void RejouerSur(B& ACopie) const { persistance.RejouerSur(ACopie); }
    TPersistanceParametresFactice persistance;
    TPublisherParametresFactice publisher;
    B bloc;
};

inline QStringList NomsColonnesBloc(const TStructureTable& ATable) {
    QStringList noms;
    for (int32_t i = 0; i < ATable.NombreChamps(); ++i) noms << ATable.GetChampDepuisIndex(i)->Nom();
    return noms;
}

// The values of every row, columns joined by "|".
template <class B>
QStringList LignesSQLBloc(B& ABloc, TStructureTable& ATable) {
    TDictionnaireStructureChamp champs;
    champs.AjouterColonnes(ATable);
    QStringList lignes;
    for (int32_t ligne = 1; ligne <= ABloc.NombreLignesSQL(); ++ligne) {
        ABloc.RemplirLigneSQL(champs, ligne);
        QStringList valeurs;
        for (int32_t i = 0; i < ATable.NombreChamps(); ++i)
            valeurs << ATable.GetChampDepuisIndex(i)->GetValeur();
        lignes << valeurs.join(u'|');
    }
    return lignes;
}

}  // namespace orv::test
