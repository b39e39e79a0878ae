/*
 * Checks that the single call declaring all planning forms amounts to the sum of the calls made
 * family by family. Each family is run alone on an emptied registry and the tags it declares are
 * gathered; their union is then compared with what the single call gives. That call is repeated on
 * the filled registry, where the tags must stay the same. The registry is shared by the whole
 * program, so it is emptied again at the end.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "netforms/FormesNetPlanning.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetCours.h"
#include "netforms/NetModeleCours.h"
#include "netforms/NetPublicationSurInternet.h"
#include "netforms/NetRelationsCours.h"
#include "netforms/NetRelationsRessource.h"
#include "netforms/NetRessource.h"
#include "netforms/NetTablesCursus.h"
#include "netforms/NetTablesDocuments.h"
#include "netforms/NetTablesEleves.h"
#include "netforms/NetTablesMatieres.h"
#include "netforms/NetTablesMessages.h"
#include "netforms/NetTablesMessagesEnvoyes.h"
#include "netforms/NetTablesPersonnes.h"
#include "netforms/NetTablesProgrammes.h"
#include "netforms/NetTablesReservations.h"
#include "netforms/NetTablesSites.h"
#include "netforms/NetTablesStages.h"
#include "netforms/NetTablesSuivi.h"

namespace orv {
namespace {

// The tags of the file order that have a form once ADeclarer ran on an empty registry.
QSet<QString> TagsDeclaresFormesPlanning(void (*ADeclarer)()) {
    // The registry keeps forms from one call to the next, so each known tag is withdrawn first;
    // otherwise a family would be credited with the forms of the one before. Only tags listed in
    // TNetBaseOV::Lignes() are cleared and seen.
    for (const TLigneNetBaseOV& l : TNetBaseOV::Lignes()) RetirerFormeNetTableOV(QString::fromUtf16(l.Tag));
    ADeclarer();
    QSet<QString> tags;
    for (const TLigneNetBaseOV& l : TNetBaseOV::Lignes())
        if (FormeNetTableOVDeclaree(QString::fromUtf16(l.Tag))) tags.insert(QString::fromUtf16(l.Tag));
    return tags;
}

TEST(FormesNetPlanning, OneCallDeclaresEveryFamilyOfTablesAndAgainChangesNothing) {
    const struct {
        const char* Nom;
        void (*Declarer)();
    } familles[] = {
        {"personnes", DeclarerFormesNetPersonnes},
        {"sites", DeclarerFormesNetSites},
        {"matieres", DeclarerFormesNetMatieres},
        {"eleves", DeclarerFormesNetEleves},
        {"documents", DeclarerFormesNetDocuments},
        {"ressources", DeclarerFormeNetRessource},
        {"relations des ressources", DeclarerFormesNetRelationsRessource},
        {"cours", DeclarerFormesNetCours},
        {"relations des cours", DeclarerFormesNetRelationsCours},
        {"modeles de cours", DeclarerFormesNetModeleCours},
        {"suivi des cours", DeclarerFormesNetSuivi},
        {"reservations", DeclarerFormesNetReservations},
        {"cursus", DeclarerFormesNetCursus},
        {"programmes", DeclarerFormesNetProgrammes},
        {"etablissements", DeclarerFormesNetEtablissements},
        {"stages", DeclarerFormesNetStages},
        {"messages", DeclarerFormesNetMessages},
        {"messages envoyes", DeclarerFormesNetMessagesEnvoyes},
        {"publication sur internet", DeclarerFormesNetPublicationSurInternet},
    };
    QSet<QString> attendus;
    for (const auto& f : familles) {
        const QSet<QString> tags = TagsDeclaresFormesPlanning(f.Declarer);
        // A family that declares nothing would leave the union unchanged and pass unnoticed in the
        // comparison below, so it is caught here under its name.
        EXPECT_FALSE(tags.isEmpty()) << f.Nom;
        attendus.unite(tags);
    }
    // Equality works both ways: it fails if the single call forgets a family, and also if it
    // declares a tag that no family in the list accounts for.
    EXPECT_EQ(TagsDeclaresFormesPlanning(DeclarerFormesNetPlanning), attendus);
    DeclarerFormesNetPlanning();
    QSet<QString> encore;
    // The tags are gathered by hand because TagsDeclaresFormesPlanning would empty the registry
    // first, and the second call would no longer be a repeat.
    for (const TLigneNetBaseOV& l : TNetBaseOV::Lignes())
        if (FormeNetTableOVDeclaree(QString::fromUtf16(l.Tag))) encore.insert(QString::fromUtf16(l.Tag));
    EXPECT_EQ(encore, attendus);
    // The other tests declare the few forms they use.
    for (const TLigneNetBaseOV& l : TNetBaseOV::Lignes()) RetirerFormeNetTableOV(QString::fromUtf16(l.Tag));
}

}  // namespace
}  // namespace orv
