// The enumerations the web front end and the server share: kinds of typed web values,
// web spaces, kinds of resources seen from the web, web tabs, timetable displays. They
// travel as bytes, so every reader takes any byte and answers a default for a value it
// does not know.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/ClasseNonInstanciable.h"
#include "model/values/RessourceEx.h"

namespace orv {

enum class TypeHttpVariable : uint8_t {
    TypeHttpCategorie = 0,
    TypeHttpCardinal = 1,
    TypeHttpBoolean = 2,
    TypeHttpString = 3,
    TypeHttpColor = 4,
    TypeHttpAlignment = 5,
    TypeHttpFontStyles = 6,
    TypeHttpDateTime = 7,
    TypeHttpDomaine = 8,
    TypeHttpTraduction = 9,
    TypeHttpNote = 10,
    TypeHttpEnsembleCardinal = 11,
    TypeHttpLongNote = 12,
    TypeHttpDouble = 13,
    TypeHttpArrondi = 14,
    TypeHttpEnsemble = 15,
    TypeHttpIP = 16,
    TypeHttpUrl = 17,
    TypeHttpSetOf = 18,
    TypeHttpDoubleNote = 19,
    TypeHttpInteger = 20,
    TypeHttpHtml = 21
};
// Records hold it (the web publication settings), so it is described by its own names.
ORV_ENUMERATION(TypeHttpVariable, "TypeHttpCategorie", "TypeHttpCardinal", "TypeHttpBoolean",
                "TypeHttpString", "TypeHttpColor", "TypeHttpAlignment", "TypeHttpFontStyles",
                "TypeHttpDateTime", "TypeHttpDomaine", "TypeHttpTraduction", "TypeHttpNote",
                "TypeHttpEnsembleCardinal", "TypeHttpLongNote", "TypeHttpDouble", "TypeHttpArrondi",
                "TypeHttpEnsemble", "TypeHttpIP", "TypeHttpUrl", "TypeHttpSetOf", "TypeHttpDoubleNote",
                "TypeHttpInteger", "TypeHttpHtml");

enum class TypeHttpEspace : uint8_t {
    HttpEspace_Enseignants = 0,
    HttpEspace_Etudiants = 1,
    HttpEspace_Invites = 2,
    HttpEspace_Accueil = 3,
    HttpEspace_Tarquo = 4,
    HttpMobile_Enseignants = 5,
    HttpMobile_Etudiants = 6,
    HttpEspace_Secretariat = 7,
    HttpEspace_Appariteur = 8,
    HttpMobile_Appariteur = 9
};

enum class TypeHttpRessourceInternet : uint8_t {
    RessourceInternetEnseignants = 0,
    RessourceInternetDiplomes = 1,
    RessourceInternetEtudiants = 2,
    RessourceInternetSalles = 3,
    RessourceInternetTD = 4,
    RessourceInternetOption = 5,
    RessourceInternetAdministratifs = 6,
    RessourceInternetMatiere = 7,
    RessourceInternetPersonnel = 8,
    RessourceInternetAucune = 9
};

enum class TypeHttpOngletInternet : uint8_t {
    OngletInternetMesDonnees = 0,
    OngletInternetCompte,
    OngletInternetEnseignants,
    OngletInternetDiplomes,
    OngletInternetEtudiants,
    OngletInternetSalles,
    OngletInternetSaisieIndisponibilites,
    _OngletInternetMesDemandes,
    _OngletInternetSaisieReserverSalle,
    OngletInternetDemandesEnCours,
    OngletInternetSaisieProgramme,
    OngletInternetDebutDesCours,
    OngletInternetSallesLibres,
    OngletInternetSaisieAbsence,
    OngletInternetReleveAbsence,
    OngletInternetAucun,
    OngletInternetListeEtudiants,
    OngletInternetListeIntervenants,
    OngletAccueil,
    OngletInternetInformationsPersonnelles,
    OngletScolarite,
    OngletInternetMatiere,
    OngletSallesAOuvrir,
    OngletIndisponibilitesEnGrille,
    OngletInternetCoursAnnules,
    OngletInternetAbsences,
    OngletInternetSallesAttitrees,
    OngletInternetSallesLibresMaintenant  // 27
};

enum class TypeHttpAffichageTarquo : uint8_t {
    HttpAffichageTarquo_EnGrille = 0,
    HttpAffichageTarquo_EnListe = 1,
    HttpAffichageTarquo_EnPlanning = 2,
    HttpAffichageTarquo_EnListeDeroulante = 3
};

enum class TypeHttpChiffrement : uint8_t { HttpChiffrement_Aucun = 0, HttpChiffrement_Url = 1 };

// The name the front end and the SQL rows use for a kind of value (taken modulo 128).
// Kind 11 is named "TypeHttpChampsDeBits", the front end's older name; kinds 16 to 20
// and unknown kinds have none (empty text).
QString TypeHttpVariableToString(TypeHttpVariable AType);

// The tab that lists resources of that kind (taken modulo 128); the teachers' tab for
// any kind without a tab of its own.
TypeHttpOngletInternet OngletInternetDeRessource(TypeHttpRessourceInternet AGenre);

class THttpRessourceInternet : public TClasseNonInstanciable {
public:
    // The kind whose tab shows resources of AGenreRessource: tutorial and option parts
    // are shown with the classes; kinds without a tab fall back to teachers.
    static TypeHttpRessourceInternet GenreRessourceInternetToGenreRessourceOnglet(
        TypeHttpRessourceInternet AGenreRessource);
    // The kind of user a web space expects (space taken modulo 128); Aucune for the
    // spaces that take no signed-in user and for unknown spaces.
    static TypeHttpRessourceInternet GenreRessourceInternetDEspace(TypeHttpEspace AEspace);
    static TypeGenreRessourceEx GetGenreRessourceEx(TypeHttpRessourceInternet AGenreRessource);
    static TypeHttpRessourceInternet GetGenreRessourceExToHttp(TypeGenreRessourceEx AGenreRessourceEx);
};

}  // namespace orv
