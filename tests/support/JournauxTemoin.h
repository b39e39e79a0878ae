// Journals that keep each event as "ident|priority|description|detail|level", for tests
// that check what was journaled.
#pragma once

#include <QStringList>

#include "foundation/application/JournauxEvenements.h"
#include "foundation/runtime/ObjetInterfacable.h"

namespace orv::test {

// Only AjouterEvenement and the journal file name carry anything; the other overrides do nothing
// or return null, so code under test gets no journal or stream to read back from.
class TJournauxTemoin : public TObjetInterfacable, public IJournauxEvenements {
    ORV_INTERFACES(TObjetInterfacable, IJournauxEvenements)
public:
    // Counted: the object is freed with its last reference, so a test keeps one while it reads
    // Evenements.
    TJournauxTemoin() : TObjetInterfacable(true) {}
    void CreerJournauxStandards() override {}
    void AjouterEvenement(const QString& AIdent, const QString& APriorite, const QString& ADescription,
                          const QString& ADetail, Cardinal ANiveau) override {
        // Events "A", "B", "C", "" at level 3 give "A|B|C||3": an empty field keeps its place, and
        // a bar inside a field is not escaped.
        Evenements << QStringList{AIdent, APriorite, ADescription, ADetail, QString::number(ANiveau)}.join(
            u'|');
    }
    void AjouterCategorie(const QString&, const QString&, const QString&, bool, Cardinal, Cardinal) override {
    }
    void ModifierNiveauActivation(const QString&, Cardinal) override {}
    void SetJournalActif(TypeGenreJournalEvenement, bool) override {}
    Ref<IJournalEvenements> GetJournal(TypeGenreJournalEvenement) override { return {}; }
    QString GetNomFichierJournal(TypeGenreJournalEvenement) override { return NomFichierJournal; }
    TStream* GetFluxJournal(TypeGenreJournalEvenement) override { return nullptr; }
    void AfficherJournal(TypeGenreJournalEvenement) override {}

    // In call order; nothing here clears it between checks.
    QStringList Evenements;
    QString NomFichierJournal;  // the journal file it names, empty for none
};

}  // namespace orv::test
