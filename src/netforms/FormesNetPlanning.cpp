/*
 * Gathers the separate net form declarers behind one entry point, which runs them one after
 * another and passes no data between them.
 */
#include "netforms/FormesNetPlanning.h"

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

// Keeps no flag of its own, so a repeated call runs the whole list again and relies on each
// declarer to accept that. An exception from one call would skip those after it. A new group of
// forms needs its call added here.
void DeclarerFormesNetPlanning() {
    DeclarerFormesNetPersonnes();
    DeclarerFormesNetSites();
    DeclarerFormesNetMatieres();
    DeclarerFormesNetEleves();
    DeclarerFormesNetDocuments();
    DeclarerFormeNetRessource();
    DeclarerFormesNetRelationsRessource();
    DeclarerFormesNetCours();
    DeclarerFormesNetRelationsCours();
    DeclarerFormesNetModeleCours();
    DeclarerFormesNetSuivi();
    DeclarerFormesNetReservations();
    DeclarerFormesNetCursus();
    DeclarerFormesNetProgrammes();
    // None of the headers included above carries this name; the declaration comes in through one
    // of the others.
    DeclarerFormesNetEtablissements();
    DeclarerFormesNetStages();
    DeclarerFormesNetMessages();
    DeclarerFormesNetMessagesEnvoyes();
    DeclarerFormesNetPublicationSurInternet();
}

}  // namespace orv
