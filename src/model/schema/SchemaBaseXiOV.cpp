/*
 * Holds the planning base's creation order as literal tables and checks against it the rows that
 * say how each object is made. An order names each object, its inputs and its place; a schema
 * shares one order and keeps its rows in a hash by name, so sequence comes from the order and not
 * from the hash. Ajouter compares a row with the order alone, which lets rows be declared in any
 * sequence. Whether the needed inputs have rows too is a separate question, answered by
 * VerifierEntrees once the declarations are done. SousEnsemble cuts a schema down to some classes
 * and what they depend on.
 */
#include "model/schema/SchemaBaseXiOV.h"

#include <algorithm>

namespace orv {

namespace {

// The lists of the order, in the sequence the base makes them.
enum : int32_t { cListeParametres, cListeTables, cListeRequetes, cListeRequetesVisu, cNombreListes };

// Maps a list number to the matching vector, so that loops from 0 to cNombreListes - 1 walk the
// whole order in creation sequence. The last list falls under default. The reference points into
// the order and lives as long as it does.
const std::vector<TEntreeOrdreBaseXiOV>& ListeOrdre(const TOrdreBaseXiOV& o, int32_t liste) {
    switch (liste) {
        case cListeParametres:
            return o.Parametres;
        case cListeTables:
            return o.Tables;
        case cListeRequetes:
            return o.Requetes;
        default:
            return o.RequetesVisu;
    }
}

// Gives the plural that fills the second %s of SchemaBaseXiOV_RS_HorsOrdre, which is why the texts
// are in French and in the plural.
QString NomListeSchema(TypeGenreLigneSchema genre) {
    switch (genre) {
        case TypeGenreLigneSchema::glsParametres:
            return QStringLiteral("blocs de paramètres");
        case TypeGenreLigneSchema::glsTable:
            return QStringLiteral("tables");
        case TypeGenreLigneSchema::glsRequete:
            return QStringLiteral("requêtes");
        case TypeGenreLigneSchema::glsAnnexe:
            return QStringLiteral("annexes des requêtes");
    }
    // Reached only by a value outside the enumeration, since each kind returns above.
    return {};
}

// Tells whether a row's kind agrees with where its name was found. A domain query and an annexe
// share the Requetes list, so the Annexe mark of the entry separates them:
// TFactoryTypeSemaineEtPlace is marked, so its row must be glsAnnexe and glsRequete is refused.
// Display-text queries use glsRequete as well, but an annexe has no place among them.
bool GenreConvientALaListe(TypeGenreLigneSchema genre, int32_t liste, bool annexe) {
    switch (genre) {
        case TypeGenreLigneSchema::glsParametres:
            return liste == cListeParametres;
        case TypeGenreLigneSchema::glsTable:
            return liste == cListeTables;
        case TypeGenreLigneSchema::glsRequete:
            return (liste == cListeRequetes || liste == cListeRequetesVisu) && !annexe;
        case TypeGenreLigneSchema::glsAnnexe:
            return liste == cListeRequetes && annexe;
    }
    return false;
}

// Turns an enumeration's number into its name, the form in which the order's genre maps are
// written. A number without a name comes back as digits, which still gives the error message
// something to show.
QString NomValeurGenre(const TypeDesc* genre, int64_t valeur) {
    // The names are stored from MinValue on, so the index is the distance from it: with a MinValue
    // of 1, value 3 reads NomsEnum[2]. A value below MinValue gives a negative index and is caught
    // by the next test.
    const int64_t i = valeur - genre->MinValue;
    if (i < 0 || i >= int64_t(genre->NomsEnum.size())) return QString::number(valeur);
    return genre->NomsEnum[size_t(i)];
}

}  // namespace

// --- the planning base's order ---

const TOrdreBaseXiOV& TOrdreBaseXiOV::Planning() {
    // Built at the first call and never changed afterwards. Its address matters as well as its
    // content: the schema's constructor recognises this object by address and points to it without
    // owning it, while it copies any other order so that the caller's may go away.
    static const TOrdreBaseXiOV ordre = [] {
        TOrdreBaseXiOV r;
        // A block that takes another block must stand after it: TParametresTemps comes before
        // TParametresLibelleHeure, and both come before TParametresDemiPension. The inputs listed
        // here are compared with those of the row, in sequence.
        r.Parametres = {
            {"TParametresConfiguration", {}},
            {"TParametresEtablissementEntete", {}},
            {"TParametresIndispoParDefaut", {}},
            {"TParametresModificationTraduction", {}},
            {"TParametresProprietes", {}},
            {"TParametresStatutProfesseur", {}},
            {"TParametresTaches", {}},
            {"TParametresTemps", {}},
            {"TParametresLibelleHeure", {"TParametresTemps"}},
            {"TParametresDemiPension", {"TParametresLibelleHeure", "TParametresTemps"}},
            {"TParametresSite", {"TParametresTemps"}},
        };
        // A table's inputs are those its row is built with (the planning schema): the
        // order gives only its place.
        r.EntreesDesTablesParLeursLignes = true;
        // Inserting or moving an entry shifts the place of the tables that follow, and with it
        // their numbers. The empty braces do not mean that a table has no inputs, only that the
        // row states them. The place still limits what a row may ask for: TXiEleve may take
        // TXiLieu, which stands before it, but TXiLieu may not take TXiEleve.
        r.Tables = {
            {"TXiActiviteEntreprise", {}},
            {"TXiCivilite", {}},
            {"TXiCopieGroupeUtilisateur", {}},
            {"TXiCopieUtilisateur", {}},
            {"TXiCalendrier", {}},
            {"TXiCoutHoraire", {}},
            {"TXiCursus", {}},
            {"TXiEntete", {}},
            {"TXiFamille", {}},
            {"TXiFichierExterne", {}},
            {"TXiFonctionDansEntreprise", {}},
            {"TXiFormatImpression", {}},
            {"TXiGenreEtablissement", {}},
            {"TXiEtablissement", {}},
            {"TXiJourFerie", {}},
            {"TXiLibelleMatiereCursus", {}},
            {"TXiLienParente", {}},
            {"TXiVilmoth", {}},
            {"TXiMailType", {}},
            {"TXiMatiere", {}},
            {"TXiMemoCours", {}},
            {"TXiModaliteAdmission", {}},
            {"TXiModule", {}},
            {"TXiMatiereCursus", {}},
            {"TXiMotifAnnulation", {}},
            {"TXiPays", {}},
            {"TXiLieu", {}},
            {"TXiPersonnel", {}},
            {"TXiPonderation", {}},
            {"TXiProfession", {}},
            {"TXiProvince", {}},
            {"TXiEleve", {}},
            {"TXiEntreprise", {}},
            {"TXiMaitreDeStage", {}},
            {"TXiPhoto", {}},
            {"TXiPublicationSurInternet", {}},
            {"TXiRapportDImport", {}},
            {"TXiRegroupementCours", {}},
            {"TXiRelationCursusModule", {}},
            {"TXiRelationMatieres", {}},
            {"TXiSite", {}},
            {"TXiSituation", {}},
            {"TXiResponsable", {}},
            {"TXiRelationEleveResponsable", {}},
            {"TXiSourceImportAuto", {}},
            {"TXiSousFamille", {}},
            {"TXiStage", {}},
            {"TXiDatesDeStage", {}},
            {"TXiDocumentDeStage", {}},
            {"TXiStatutProfesseur", {}},
            {"TXiRessource", {}},
            {"TXiDisponibiliteRessource", {}},
            {"TXiDocumentJoint", {}},
            {"TXiLettreType", {}},
            {"TXiLettreEnvoyee", {}},
            {"TXiLibelleClasse", {}},
            {"TXiLibelleSalle", {}},
            {"TXiLiensPartie", {}},
            {"TXiPartition", {}},
            {"TXiProgramme", {}},
            {"TXiProgrammeContenu", {}},
            {"TXiProtectionRessource", {}},
            {"TXiQuotitesProfesseur", {}},
            {"TXiRelationCoutProfesseur", {}},
            {"TXiRelationDocumentJoint", {}},
            {"TXiRelationLogisticienSalle", {}},
            {"TXiRelationProfesseurDiplome", {}},
            {"TXiRelationProgrammeRessource", {}},
            {"TXiRelationRessourceEleve", {}},
            {"TXiRelationRessourceMatiere", {}},
            {"TXiRelationRessourcePartition", {}},
            {"TXiRelationRessources", {}},
            {"TXiRessourceCursus", {}},
            {"TXiSMSType", {}},
            {"TXiMotifAbsence", {}},
            {"TXiAbsenceEleve", {}},
            {"TXiSMSEnvoye", {}},
            {"TXiTrajetSite", {}},
            {"TXiTypologieCours", {}},
            {"TXiApportCursus", {}},
            {"TXiCours", {}},
            {"TXiRelationParenteCours", {}},
            {"TXiAnnulationCours", {}},
            {"TXiAppel", {}},
            {"TXiDemandeReservationHistoriqueCours", {}},
            {"TXiDemandeReservation", {}},
            {"TXiDisponibiliteCours", {}},
            {"TXiModeleCours", {}},
            {"TXiPersonnalisationCursus", {}},
            {"TXiProtectionCours", {}},
            {"TXiProtectionModeleCours", {}},
            {"TXiRelationAnnulationCoursRessource", {}},
            {"TXiRelationCours", {}},
            {"TXiRelationCoursCursus", {}},
            {"TXiRelationDemandeReservationDestinataire", {}},
            {"TXiRelationDemandeReservationHistoriqueCoursRessource", {}},
            {"TXiRelationDemandeReservationRelationCours", {}},
            {"TXiRelationDemandeReservationSalleInitiale", {}},
            {"TXiRelationDemandeReservationSousFamille", {}},
            {"TXiRelationFamille", {}},
            {"TXiRelationModeleCoursFamille", {}},
        };
        // An entry may take blocks and tables freely, since both lists are made before this one,
        // but another query only if it stands higher up. Thus TRequetesSalles and TRequetesClasses
        // precede TRequetesRessources, which precedes TRequetesCours. The inputs must match the
        // constructor's, in the same sequence, because Ajouter compares them one by one. The
        // trailing true on TFactoryTypeSemaineEtPlace sets Annexe.
        r.Requetes = {
            {"TRequetesAdministre",
             {"TXiMatiere", "TXiRessource", "TXiEleve", "TXiCours", "TXiDemandeReservation",
              "TXiRelationDemandeReservationDestinataire", "TXiCopieUtilisateur", "TXiCalendrier",
              "TXiCursus", "TXiFamille", "TXiModeleCours", "TXiModule"}},
            {"TRequetesAdministreUtilisateur", {"TXiCopieUtilisateur", "TXiCopieGroupeUtilisateur"}},
            {"TRequetesClasses",
             {"TXiRessource", "TXiRelationRessources", "TXiRelationFamille", "TXiRelationRessourcePartition",
              "TXiRelationRessourceEleve"}},
            {"TRequetesCursus",
             {"TXiCursus", "TXiModule", "TXiRelationCursusModule", "TXiMatiereCursus", "TXiApportCursus",
              "TXiPersonnalisationCursus", "TXiRessourceCursus", "TXiLibelleMatiereCursus"}},
            {"TRequetesDisponibilite", {"TXiDisponibiliteRessource", "TParametresTemps"}},
            {"TRequetesFamille", {"TXiSousFamille", "TXiRelationFamille"}},
            {"TRequetesLieu", {"TXiRessource", "TXiResponsable", "TXiEleve"}},
            {"TRequetesMessage", {"TXiFichierExterne", "TXiLettreType", "TXiLettreEnvoyee", "TXiSMSType"}},
            {"TRequetesModelesCours",
             {"TXiModeleCours", "TXiCopieGroupeUtilisateur", "TXiCopieUtilisateur",
              "TXiProtectionModeleCours"}},
            {"TRequetesParametresTemps", {"TParametresTemps"}},
            {"TFactoryTypeSemaineEtPlace",
             {"TParametresTemps", "TParametresLibelleHeure", "TRequetesParametresTemps"},
             true},
            {"TRequetesPays", {"TXiRessource", "TXiResponsable", "TXiEleve", "TXiLieu"}},
            {"TRequetesPhoto", {"TXiPhoto", "TXiEleve"}},
            {"TRequetesProvince", {"TXiRessource", "TXiResponsable", "TXiEleve"}},
            {"TRequetesPublicationSurInternet",
             {"TXiPublicationSurInternet", "TParametresSite", "TParametresConfiguration"}},
            {"TRequetesSalles", {"TXiRessource", "TXiRelationRessources"}},
            {"TRequetesRessources",
             {"TParametresConfiguration", "TXiRessource", "TXiRelationRessources", "TXiRelationFamille",
              "TXiRelationRessourcePartition", "TXiLiensPartie", "TRequetesSalles", "TRequetesClasses"}},
            {"TRequetesCours",
             {"TXiCours", "TXiRelationParenteCours", "TXiRegroupementCours", "TXiRelationCours",
              "TXiRessource", "TXiDemandeReservation", "TRequetesRessources", "TXiDisponibiliteCours",
              "TParametresTemps"}},
            {"TRequetesCoursProtectionDemande",
             {"TXiCours", "TXiProtectionCours", "TXiRelationParenteCours", "TParametresTemps",
              "TRequetesCours", "TXiDisponibiliteCours"}},
            {"TRequetesDemandeReservation",
             {"TXiRessource", "TXiDemandeReservation", "TXiRelationDemandeReservationSalleInitiale",
              "TXiRelationDemandeReservationDestinataire", "TXiDemandeReservationHistoriqueCours",
              "TXiRelationDemandeReservationHistoriqueCoursRessource",
              "TXiRelationDemandeReservationRelationCours", "TXiCopieUtilisateur", "TXiCours",
              "TXiRelationCours", "TXiRelationDemandeReservationSousFamille", "TParametresTemps",
              "TRequetesAdministreUtilisateur", "TRequetesParametresTemps", "TRequetesCours"}},
            {"TRequetesEleves",
             {"TXiEleve", "TXiRessource", "TXiRelationRessourceEleve", "TRequetesRessources",
              "TRequetesClasses", "TParametresTemps"}},
            {"TRequetesElevesCours",
             {"TXiEleve", "TXiRelationRessourceEleve", "TXiRelationCours", "TXiCours", "TRequetesCours",
              "TRequetesEleves", "TRequetesRessources", "TParametresTemps"}},
            {"TRequetesLiensPartie",
             {"TXiLiensPartie", "TXiRessource", "TParametresConfiguration", "TRequetesRessources",
              "TRequetesEleves"}},
            {"TRequetesProfesseurs",
             {"TXiRessource", "TXiCours", "TXiMatiere", "TXiRelationCours", "TXiRelationProfesseurDiplome",
              "TXiRelationRessourceMatiere", "TXiRelationCoutProfesseur", "TRequetesRessources"}},
            {"TRequetesRessourcesCours",
             {"TXiRessource", "TXiCours", "TXiRelationCours", "TRequetesCours", "TRequetesRessources",
              "TRequetesClasses", "TParametresTemps"}},
            {"TRequetesRessourcesEleves", {"TXiRessource", "TRequetesRessources", "TRequetesEleves"}},
            {"TRequetesSeance",
             {"TXiCours", "TXiRelationCours", "TXiRelationRessourceEleve", "TXiAbsenceEleve", "TXiRessource",
              "TRequetesEleves", "TRequetesElevesCours", "TFactoryTypeSemaineEtPlace", "TParametresTemps"}},
            {"TRequetesAbsenceEleve", {"TXiAbsenceEleve", "TRequetesSeance", "TParametresTemps"}},
            {"TRequetesSites",
             {"TXiCours", "TXiRelationCours", "TXiRessource", "TXiSite", "TXiTrajetSite", "TRequetesCours",
              "TRequetesRessources", "TRequetesSalles", "TParametresTemps"}},
            {"TRequetesAnnulationCours",
             {"TXiAnnulationCours", "TXiPersonnel", "TXiRelationAnnulationCoursRessource",
              "TXiRelationRessourceEleve", "TXiRelationLogisticienSalle", "TXiRessource", "TXiSite",
              "TRequetesEleves", "TRequetesSites", "TParametresTemps"}},
            {"TRequetesStage", {"TXiStage", "TXiDatesDeStage", "TXiEntreprise", "TXiMaitreDeStage"}},
            {"TRequetesTypologieCours",
             {"TXiTypologieCours", "TXiCours", "TXiApportCursus", "TXiModeleCours",
              "TXiDemandeReservationHistoriqueCours"}},
        };
        // These may take any domain query, whatever its position, because the whole Requetes list
        // comes earlier; a domain query cannot take one of these. Among themselves the sequence
        // counts again: TRequetesVisuRessources stands after TRequetesVisuClasse and
        // TRequetesVisuGroupe, which it takes.
        r.RequetesVisu = {
            {"TRequetesVisuClasse",
             {"TXiRessource", "TXiPartition", "TXiRelationRessources", "TXiRelationRessourcePartition",
              "TXiLibelleClasse", "TRequetesRessources", "TRequetesClasses"}},
            {"TRequetesVisuCursus", {"TXiCursus", "TXiModule"}},
            {"TRequetesVisuEntreprise",
             {"TXiEntreprise", "TXiCivilite", "TXiLieu", "TXiPays", "TXiFonctionDansEntreprise",
              "TXiActiviteEntreprise"}},
            {"TRequetesVisuFamille", {"TXiFamille", "TXiSousFamille"}},
            {"TRequetesVisuGroupe", {"TXiRessource"}},
            {"TRequetesVisuLibelleHeure",
             {"TParametresTemps", "TParametresLibelleHeure", "TRequetesParametresTemps"}},
            {"TRequetesVisuLogisticiens",
             {"TXiPersonnel", "TXiRelationLogisticienSalle", "TXiCopieUtilisateur", "TXiCivilite"}},
            {"TRequetesVisuMaitreDeStage",
             {"TXiMaitreDeStage", "TXiCivilite", "TXiLieu", "TXiPays", "TXiEntreprise",
              "TXiFonctionDansEntreprise"}},
            {"TRequetesVisuMatiere", {"TXiMatiere"}},
            {"TRequetesVisuAbsenceEleve",
             {"TXiAbsenceEleve", "TXiCours", "TRequetesElevesCours", "TRequetesSeance",
              "TRequetesVisuMatiere", "TParametresTemps"}},
            {"TRequetesVisuMessage",
             {"TXiLettreType", "TXiLettreEnvoyee", "TXiSMSType", "TXiRessource", "TXiEleve", "TXiResponsable",
              "TXiCivilite", "TXiPersonnel", "TXiEntreprise", "TXiMaitreDeStage"}},
            {"TRequetesVisuParametresTemps", {"TParametresTemps"}},
            {"TRequetesVisuResponsable",
             {"TXiResponsable", "TXiCivilite", "TXiLieu", "TXiPays", "TXiRessource", "TXiEleve",
              "TXiRelationEleveResponsable", "TXiRelationRessourceEleve"}},
            {"TRequetesVisuRessources",
             {"TXiPartition", "TXiRelationRessources", "TXiRessource", "TXiLibelleSalle", "TXiLibelleClasse",
              "TXiSite", "TXiRelationRessourcePartition", "TRequetesRessources", "TRequetesClasses",
              "TRequetesVisuClasse", "TRequetesVisuGroupe"}},
            {"TRequetesVisuEleve",
             {"TXiEleve", "TXiRelationRessourceEleve", "TXiCivilite", "TXiLieu", "TXiPays",
              "TXiCopieUtilisateur", "TXiCopieGroupeUtilisateur", "TRequetesVisuRessources",
              "TRequetesVisuClasse", "TRequetesVisuGroupe", "TRequetesEleves", "TRequetesElevesCours",
              "TParametresTemps"}},
            {"TRequetesVisuProfesseur",
             {"TXiRessource", "TXiCivilite", "TXiLieu", "TXiPays", "TXiStatutProfesseur", "TXiCoutHoraire",
              "TXiRelationCoutProfesseur", "TRequetesProfesseurs", "TParametresConfiguration",
              "TRequetesVisuRessources", "TRequetesVisuClasse"}},
            {"TRequetesVisuSalle",
             {"TXiRessource", "TXiLibelleSalle", "TXiSite", "TParametresSite", "TRequetesSalles",
              "TRequetesVisuRessources"}},
            {"TRequetesVisuDemandeReservation",
             {"TXiDemandeReservation",
              "TXiRelationDemandeReservationDestinataire",
              "TXiCopieGroupeUtilisateur",
              "TXiCopieUtilisateur",
              "TXiRelationCours",
              "TXiDemandeReservationHistoriqueCours",
              "TXiRelationDemandeReservationHistoriqueCoursRessource",
              "TXiCalendrier",
              "TParametresTemps",
              "TParametresLibelleHeure",
              "TRequetesParametresTemps",
              "TRequetesAdministreUtilisateur",
              "TRequetesCours",
              "TRequetesDemandeReservation",
              "TRequetesFamille",
              "TRequetesVisuGroupe",
              "TRequetesVisuClasse",
              "TRequetesVisuSalle",
              "TRequetesVisuProfesseur",
              "TRequetesVisuFamille"}},
            {"TRequetesVisuSites",
             {"TXiSite", "TXiTrajetSite", "TXiRessource", "TRequetesSites", "TRequetesCours",
              "TRequetesVisuParametresTemps", "TParametresTemps"}},
            {"TRequetesVisuTypologieCours", {"TXiTypologieCours"}},
            {"TRequetesVisuAnnulationCours",
             {"TXiAnnulationCours", "TXiMotifAnnulation", "TXiRelationAnnulationCoursRessource",
              "TParametresTemps", "TParametresLibelleHeure", "TRequetesAnnulationCours",
              "TRequetesParametresTemps", "TRequetesVisuParametresTemps", "TRequetesVisuTypologieCours"}},
            {"TRequetesVisuCours",
             {"TXiCours", "TXiCopieUtilisateur", "TParametresTemps", "TParametresLibelleHeure",
              "TRequetesParametresTemps", "TRequetesVisuParametresTemps", "TRequetesVisuProfesseur",
              "TRequetesVisuTypologieCours"}},
        };
        // AjouterGenre matches these three texts exactly against the names held by the
        // enumeration's TypeDesc, so renaming an enumeration, one of its values or a table must be
        // followed here, or the declaration is refused. Several values may designate one table, as
        // GF_Professeurs, GF_Classes and GF_Salles do with TXiRessource, but each value has a
        // single table.
        r.Genres = {
            {"TypeDemandeurDemandeReservation", "ddrProfesseur", "TXiRessource"},
            {"TypeDemandeurDemandeReservation", "ddrUtilisateur", "TXiCopieUtilisateur"},
            {"TypeGenreApport", "ApportCursus", "TXiCursus"},
            {"TypeGenreApport", "ApportModule", "TXiModule"},
            {"TypeGenreFamilles", "GF_Matieres", "TXiMatiere"},
            {"TypeGenreFamilles", "GF_Professeurs", "TXiRessource"},
            {"TypeGenreFamilles", "GF_Classes", "TXiRessource"},
            {"TypeGenreFamilles", "GF_Eleves", "TXiEleve"},
            {"TypeGenreFamilles", "GF_Salles", "TXiRessource"},
            {"TypeGenreFamilles", "GF_Cursus", "TXiCursus"},
            {"TypeGenreFamilles", "GF_Modules", "TXiModule"},
            {"TypeGenreFamilles", "GF_Cours", "TXiCours"},
            {"TypeGenreAdministre", "Grp", "TXiCopieGroupeUtilisateur"},
            {"TypeGenreAdministre", "User", "TXiCopieUtilisateur"},
            {"TypeGenreRessource", "Professeur", "TXiRessource"},
            {"TypeGenreRessource", "Groupe", "TXiRessource"},
            {"TypeGenreRessource", "Classe", "TXiRessource"},
            {"TypeGenreRessource", "TD", "TXiRessource"},
            {"TypeGenreRessource", "Option", "TXiRessource"},
            {"TypeGenreRessource", "Salle", "TXiRessource"},
            {"TypeGenreIndividuMessage", "GIM_Enseignant", "TXiRessource"},
            {"TypeGenreIndividuMessage", "GIM_Etudiant", "TXiEleve"},
            {"TypeGenreIndividuMessage", "GIM_Parent", "TXiResponsable"},
            {"TypeGenreIndividuMessage", "GIM_Personnel", "TXiPersonnel"},
            {"TypeGenreIndividuMessage", "GIM_ResponsableEntreprise", "TXiEntreprise"},
            {"TypeGenreIndividuMessage", "GIM_MaitreDeStage", "TXiMaitreDeStage"},
            {"TypeGenreModifiant", "dmUtilisateur", "TXiCopieUtilisateur"},
            {"TypeGenreModifiant", "dmRessource", "TXiRessource"},
        };
        // The same blocks as in Parametres, in another sequence: TParametresTemps is made eighth
        // but reinitialised second, and TParametresIndispoParDefaut is made third but
        // reinitialised last. TParametresTemps still precedes the three blocks built with it,
        // TParametresLibelleHeure, TParametresDemiPension and TParametresSite.
        r.InitialisationParametres = {
            "TParametresConfiguration",
            "TParametresTemps",
            "TParametresProprietes",
            "TParametresLibelleHeure",
            "TParametresDemiPension",
            "TParametresEtablissementEntete",
            "TParametresModificationTraduction",
            "TParametresSite",
            "TParametresStatutProfesseur",
            "TParametresTaches",
            "TParametresIndispoParDefaut",
        };
        return r;
    }();
    return ordre;
}

// --- the schema ---

TSchemaBaseXiOV::TSchemaBaseXiOV(const TOrdreBaseXiOV& AOrdre)
    : FOrdre(&AOrdre == &TOrdreBaseXiOV::Planning()
                 ? std::shared_ptr<const TOrdreBaseXiOV>(&AOrdre, [](const TOrdreBaseXiOV*) {})
                 : std::make_shared<const TOrdreBaseXiOV>(AOrdre)) {}

// Searches the lists one after the other, in creation sequence, and stops at the first match, so a
// name is expected once in the whole order. Positions count from 0 inside each list: TXiCivilite
// gives list 1, position 1. When the name is not found the two outputs keep the values the caller
// gave them.
bool TSchemaBaseXiOV::Place(const QString& ANom, int32_t& AListe, int32_t& APosition) const {
    for (int32_t l = 0; l < cNombreListes; ++l) {
        const auto& liste = ListeOrdre(*FOrdre, l);
        for (size_t i = 0; i < liste.size(); ++i)
            if (liste[i].Nom == ANom) {
                AListe = l;
                APosition = int32_t(i);
                return true;
            }
    }
    return false;
}

// Runs its checks before touching FLignes, which is what leaves the schema unchanged when one of
// them throws. The row is checked against the order and not against the rows already present, so
// an input may be declared after the object that needs it.
void TSchemaBaseXiOV::Ajouter(TLigneSchemaBaseXiOV ALigne) {
    int32_t liste = 0, position = 0;
    // The sequence of the two tests counts: position indexes the list only once Place has
    // succeeded. An unknown name and a known name under the wrong kind give the same message.
    if (!Place(ALigne.Nom, liste, position) ||
        !GenreConvientALaListe(ALigne.Genre, liste, ListeOrdre(*FOrdre, liste)[size_t(position)].Annexe))
        throw ESchemaBaseXiOV(SchemaBaseXiOV_RS_HorsOrdre, {ALigne.Nom, NomListeSchema(ALigne.Genre)});
    // Without this test the hash would silently replace the first row with the second.
    if (FLignes.contains(ALigne.Nom)) throw ESchemaBaseXiOV(SchemaBaseXiOV_RS_EnDouble, {ALigne.Nom});
    const TEntreeOrdreBaseXiOV& entree = ListeOrdre(*FOrdre, liste)[size_t(position)];
    // True for tables when the order leaves their inputs to the rows. Comparing such a row with
    // its entry would refuse any table that has inputs, since the entry's list is empty.
    const bool entreesDeLaLigne =
        FOrdre->EntreesDesTablesParLeursLignes && ALigne.Genre == TypeGenreLigneSchema::glsTable;
    // The lists are compared in sequence, so the same names in another sequence are refused too:
    // the order records the constructor's own parameter sequence.
    if (!entreesDeLaLigne && ALigne.Entrees != entree.Entrees)
        throw ESchemaBaseXiOV(SchemaBaseXiOV_RS_EntreesDifferentes,
                              {ALigne.Nom, ALigne.Entrees.join(QStringLiteral(", ")),
                               entree.Entrees.join(QStringLiteral(", "))});
    // Every input is made before the object: earlier in its own list, or in a list the
    // base makes earlier.
    for (const QString& e : ALigne.Entrees) {
        // The connected-user manager is not an object of the order, so Place would not find it and
        // the row would be refused as having an unknown input.
        if (e == NomEntreeUtilisateurConnecte()) continue;
        int32_t listeEntree = 0, positionEntree = 0;
        if (!Place(e, listeEntree, positionEntree))
            throw ESchemaBaseXiOV(SchemaBaseXiOV_RS_EntreeInconnue, {ALigne.Nom, e});
        // Compares list first, then position. TRequetesCours is at list 2, position 17: its input
        // TRequetesRessources, at list 2, position 16, passes, and the table TXiCours passes
        // whatever its position because its list is 1. The >= also refuses an object that names
        // itself as its input.
        if (listeEntree > liste || (listeEntree == liste && positionEntree >= position))
            throw ESchemaBaseXiOV(SchemaBaseXiOV_RS_EntreeApres, {ALigne.Nom, e});
    }
    // The key is copied out first, so that it does not depend on ALigne once the row has been
    // given up to the insertion.
    const QString nom = ALigne.Nom;
    FLignes.insert(nom, std::move(ALigne));
}

// Accepts an entry when the order holds the same enumeration, value and table. The row carries a
// descriptor and a number while the order carries texts, so both are turned into names first. For
// example, the value named GF_Eleves is accepted with TXiEleve and refused with TXiRessource.
void TSchemaBaseXiOV::AjouterGenre(const TLigneGenreSchemaBaseXiOV& ALigne) {
    // A null Genre gives two empty texts here, is refused by the test on connu below, and so never
    // enters FGenres.
    const QString valeur = ALigne.Genre ? NomValeurGenre(ALigne.Genre, ALigne.Valeur) : QString();
    const QString enumeration = ALigne.Genre ? ALigne.Genre->Nom : QString();
    const bool connu =
        ALigne.Genre &&
        std::any_of(FOrdre->Genres.begin(), FOrdre->Genres.end(), [&](const TEntreeGenreOrdreBaseXiOV& g) {
            return g.Enumeration == enumeration && g.Valeur == valeur && g.Table == ALigne.Table;
        });
    if (!connu) throw ESchemaBaseXiOV(SchemaBaseXiOV_RS_GenreHorsOrdre, {valeur, enumeration, ALigne.Table});
    // The table need not be compared: the entry has just been found in the order, and in the
    // planning order a value has one table, so the same enumeration and value imply the same
    // table.
    for (const auto& g : FGenres)
        if (g.Genre == ALigne.Genre && g.Valeur == ALigne.Valeur) return;
    FGenres.push_back(ALigne);
}

// The pointer leads into FLignes itself, so it should not be kept across a change to the schema or
// beyond its life.
const TLigneSchemaBaseXiOV* TSchemaBaseXiOV::Ligne(const QString& ANom) const {
    auto it = FLignes.constFind(ANom);
    return it == FLignes.constEnd() ? nullptr : &it.value();
}

// Follows inputs with a list of names still to keep, instead of recursion. From
// TParametresDemiPension alone, it keeps that row and adds TParametresLibelleHeure and
// TParametresTemps; the latter is taken first and kept, then TParametresLibelleHeure is kept and
// asks for TParametresTemps again, which is skipped. The result has three rows.
TSchemaBaseXiOV TSchemaBaseXiOV::SousEnsemble(const QStringList& ANoms) const {
    // Copying the schema and then emptying it hands over the shared order, so the result does not
    // depend on the life of this schema and its rows keep their places.
    TSchemaBaseXiOV r(*this);
    r.FLignes.clear();
    r.FGenres.clear();
    QStringList aGarder = ANoms;
    while (!aGarder.isEmpty()) {
        const QString nom = aGarder.takeLast();
        // Skipping names already kept is what ends the loop when several objects share an input.
        // It also makes duplicates in ANoms harmless.
        if (nom == NomEntreeUtilisateurConnecte() || r.FLignes.contains(nom)) continue;
        const TLigneSchemaBaseXiOV* ligne = Ligne(nom);
        if (!ligne) throw ESchemaBaseXiOV(SchemaBaseXiOV_RS_SansLigne, {nom});
        // Inserted directly, without Ajouter, because the row has already passed its checks
        // against this same order.
        r.FLignes.insert(nom, *ligne);
        // The row is read from this schema and not from the copy, so the insertion just made does
        // not disturb it.
        aGarder += ligne->Entrees;
    }
    // A genre entry does not pull its table in; it is dropped when the table was not kept. Keeping
    // TXiEleve without TXiRessource therefore retains GF_Eleves and loses GF_Classes. Filtering
    // must wait until the loop above has settled the set of rows.
    for (const auto& g : FGenres)
        if (r.FLignes.contains(g.Table)) r.FGenres.push_back(g);
    return r;
}

// Completes what Ajouter leaves open: there an input only had to have a place in the order, here
// it must have a row. It is meant to run after the declarations, since an input declared later
// would be reported as absent. A result of SousEnsemble passes, having been built from its own
// inputs.
void TSchemaBaseXiOV::VerifierEntrees() const {
    // In the order's sequence, so that the first fault reported is the first met.
    for (int32_t l = 0; l < cNombreListes; ++l)
        for (const TEntreeOrdreBaseXiOV& entree : ListeOrdre(*FOrdre, l)) {
            const TLigneSchemaBaseXiOV* ligne = Ligne(entree.Nom);
            // A name of the order without a row is no fault in itself, which is what allows
            // partial schemas; it counts only when a present row or a genre entry needs it.
            if (!ligne) continue;
            for (const QString& e : ligne->Entrees)
                if (e != NomEntreeUtilisateurConnecte() && !FLignes.contains(e))
                    throw ESchemaBaseXiOV(SchemaBaseXiOV_RS_EntreeAbsente, {ligne->Nom, e});
        }
    // The genre entries come after the rows, so a missing input is reported before a missing genre
    // table. The message can read g.Genre without a test because AjouterGenre refuses a null one.
    for (const auto& g : FGenres)
        if (!FLignes.contains(g.Table))
            throw ESchemaBaseXiOV(SchemaBaseXiOV_RS_EntreeAbsente, {g.Genre->Nom, g.Table});
}

// Walks the order and not FLignes, as a hash has no sequence of its own and cannot tell what it
// lacks. An empty result means that each name of the order has its row; on an empty schema the
// result is the whole order.
QStringList TSchemaBaseXiOV::SansLigne() const {
    QStringList r;
    for (int32_t l = 0; l < cNombreListes; ++l)
        for (const TEntreeOrdreBaseXiOV& entree : ListeOrdre(*FOrdre, l))
            if (!FLignes.contains(entree.Nom)) r << entree.Nom;
    return r;
}

// Filled once, at the first call, over the planning order. If a declaration throws, the static
// stays unbuilt and the next call starts again with an empty schema. The declaring functions must
// work on the schema they are given and not call Planning(), which would re-enter this
// initialisation while it is running.
const TSchemaBaseXiOV& TSchemaBaseXiOV::Planning() {
    static const TSchemaBaseXiOV schema = [] {
        TSchemaBaseXiOV r;
        DeclarerSchemaPlanning(r);
        return r;
    }();
    return schema;
}

}  // namespace orv
