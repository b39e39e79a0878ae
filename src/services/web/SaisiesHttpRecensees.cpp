// The table of the web entries: one row per kind of entry, in the order the web-entry
// service files them (7, 4, 0, 2, 5, 6, 3, 1, 8; kind 9 has none). A new entry adds its row
// here.
#include "services/web/SaisieHttp.h"
#include "services/web/SaisiesHttpAppel.h"
#include "services/web/SaisiesHttpCours.h"
#include "services/web/SaisiesHttpIndisponibilites.h"
#include "services/web/SaisiesHttpInfosPerso.h"
#include "services/web/SaisiesHttpProgramme.h"
#include "services/web/SaisiesHttpReservationDeSalle.h"

namespace orv {

namespace {

template <class T>
std::unique_ptr<THttpSaisie> CreerSaisie(TBaseXiOV* ABaseXi, TXmlDonnee* AXmlDonnee) {
    return std::make_unique<T>(ABaseXi, AXmlDonnee);
}

using G = TypeHttpSaisieClientLeger;

const TypeSaisieHttpRecensee cSaisiesHttp[] = {
    {G::HttpSaisieClientLeger_InfosPerso, CreerSaisie<THttpSaisieInfosPerso>},
    {G::HttpSaisieClientLeger_IdentifiantCAS, CreerSaisie<THttpSaisieIdentifiantCAS>},
    {G::HttpSaisieClientLeger_MotDePasse, CreerSaisie<THttpSaisieMotDePasse>},
    {G::HttpSaisieClientLeger_ReservationDeSalle, CreerSaisie<THttpSaisiesReservationDeSalle>},
    {G::HttpSaisieClientLeger_Absence, CreerSaisie<THttpSaisieAbsence>},
    {G::HttpSaisieClientLeger_Cours, CreerSaisie<THttpSaisieCours>},
    {G::HttpSaisieClientLeger_Indisponibilite, CreerSaisie<THttpSaisieIndisponibilite>},
    {G::HttpSaisieClientLeger_IndisponibiliteEnGrille, CreerSaisie<THttpSaisieIndisponibilitesEnGrille>},
    {G::HttpSaisieClientLeger_Programme, CreerSaisie<THttpSaisieProgramme>},
};

}  // namespace

std::span<const TypeSaisieHttpRecensee> SaisiesHttpRecensees() {
    return cSaisiesHttp;
}

}  // namespace orv
