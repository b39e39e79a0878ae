// Find-or-create of the objects an imported row names (civilities, countries, families,
// subjects, teachers, rooms, classes with their partitions and parts, weightings,
// calendars...). A lookup goes through the table's sorted index on the fields named; a
// creation goes through the planning service of the base's registry, as a client's edit
// would, so that it is checked, recorded and propagated, and is then found again by the
// same key. A refused or failed creation answers 0 (or false) with the created flag false;
// lookups raise nothing.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/interfaces/ContexteAppel.h"
#include "model/parameters/GenreRessource.h"
#include "model/planning/Famille.h"
#include "model/planning/MatiereCursus.h"
#include "model/planning/Ressource.h"
#include "model/reference/Calendrier.h"

namespace orv {

class TBaseXiOV;
class TIndexComparaison_;
class TListeProxiesServicesInvocables;
class TXiCivilite;
class TXiFamille;
class TXiMatiere;
class TXiPartition;
class TXiPays;
class TXiPonderation;
class TXiRelationFamille;
class TXiRelationRessourcePartition;
class TXiSousFamille;
class TXi;

// The flags of a degree group's find-or-create: what each step created.
struct TypeCreationsPromotion {
    bool Classe = false;
    bool Partition = false;
    bool Partie = false;  // the TD group or option
};

class TRechercheCreationOV {
public:
    // On the planning base ABase and the service proxies it was instantiated with.
    explicit TRechercheCreationOV(TBaseXiOV& ABase);
    // On ABase with the services of AListe (a test's own registry).
    TRechercheCreationOV(TBaseXiOV& ABase, TListeProxiesServicesInvocables* AListe);

    // --- reference tables ---
    uint32_t TrouverOuCreerCivilite(const QString& ANom, bool& ACree);
    // Created with the name as nationality and a single blank as code.
    uint32_t TrouverOuCreerPays(const QString& ANom, bool& ACree);
    // Created with the text as both name and nationality, a single blank as code.
    uint32_t TrouverOuCreerPaysParNationalite(const QString& ANationalite, bool& ACree);
    uint32_t TrouverOuCreerLieu(const QString& ALibelle, bool& ACree);
    uint32_t TrouverOuCreerProvince(const QString& ANom, bool& ACree);
    uint32_t TrouverOuCreerLienParente(const QString& ALibelle, bool& ACree);
    uint32_t TrouverOuCreerProfession(const QString& ALibelle, bool& ACree);
    uint32_t TrouverOuCreerSituation(const QString& ALibelle, bool& ACree);
    // The label as a 60-character short string.
    uint32_t TrouverOuCreerModaliteAdmission(const QString& ALibelle, bool& ACree);
    uint32_t TrouverOuCreerTypologieCours(const QString& ANom, bool& ACree);
    // The name as a 30-character short string; created in the colour of buttons.
    uint32_t TrouverOuCreerSite(const QString& ANom, bool& ACree);
    // The value as a reduced fraction of thousandths: 0.5 is 1/2, 0.3333 is 333/1000.
    uint32_t TrouverOuCreerPonderation(double AValeur, bool& ACree);
    // A calendar created here keeps its first period only: the four others are emptied.
    uint32_t TrouverOuCreerCalendrier(const QString& ALibelle, bool& ACree);

    // --- families ---
    // A family found without the kind asked receives it (0 when that is refused).
    uint32_t TrouverOuCreerFamille(const QString& ANom, TypeGenreFamilles AGenre, bool& ACree);
    // 0 without family or name, or when the family lacks the kind or a name.
    uint32_t TrouverOuCreerSousFamille(const QString& ANom, uint32_t AFamille, TypeGenreFamilles AGenre,
                                       bool& ACree);
    uint32_t TrouverOuCreerRelationFamille(uint32_t AFamille, uint32_t ASousFamille, uint32_t AElement,
                                           TypeGenreFamilles AGenre, bool& ACree);

    // --- subjects and resources: by name and code (see ChercherNomCode) ---
    // A subject created here is grey.
    uint32_t TrouverOuCreerMatiere(const QString& ALibelle, const QString& ACode, bool& ACree);
    uint32_t TrouverOuCreerGroupe(const QString& ANom, const QString& ACode, bool& ACree);
    uint32_t TrouverOuCreerSalle(const QString& ANom, const QString& ACode, bool& ACree);
    // As a room; one created here counts two rooms.
    uint32_t TrouverOuCreerGroupeDeSalles(const QString& ANom, const QString& ACode, bool& ACree);

    // With a code, the one with label and code; without, the only one of that label.
    uint32_t TrouverOuCreerCursus(const QString& ALibelle, const QString& ACode, bool& ACree);
    uint32_t TrouverOuCreerModule(const QString& ALibelle, const QString& ACode, bool& ACree);
    uint32_t TrouverOuCreerModuleDuCursus(uint32_t ACursus, uint32_t AModule, bool& ACree);

    // The relation of two resources (the whole first).
    uint32_t TrouverOuCreerRelationRessources(uint32_t ARessource1, uint32_t ARessource2, bool& ACree);
    // The room joins the group, whose room count follows when it holds more than one.
    bool RattacherSalleAuGroupe(uint32_t AGroupe, uint32_t ASalle);
    // The group of rooms of that name and code, found or created, with the room in it.
    uint32_t TrouverOuCreerGroupeDeLaSalle(uint32_t ASalle, const QString& ANomGroupe,
                                           const QString& ACodeGroupe, bool& ACree);

    // By identifier: a subject found with another label or code is refused (0); a room
    // only when both its name and code differ. One created here receives the identifier.
    uint32_t TrouverOuCreerMatiereParIdentifiant(const QString& ALibelle, const QString& ACode,
                                                 const QString& AIdentifiant, bool& ACree);
    uint32_t TrouverOuCreerSalleParIdentifiant(const QString& ANom, const QString& ACode,
                                               const QString& AIdentifiant, bool& ACree);
    // Find and read by identifier, of the kinds each names (in that order); 0 when none.
    uint32_t ChercherGroupeParIdentifiant(const QString& AIdentifiant, TypeRessource& ARessource);
    uint32_t ChercherClasseParIdentifiant(const QString& AIdentifiant, TypeRessource& ARessource);
    uint32_t ChercherTDOuOptionParIdentifiant(const QString& AIdentifiant, TypeRessource& ARessource);
    uint32_t ChercherPromotionParIdentifiant(const QString& AIdentifiant, TypeRessource& ARessource);
    uint32_t ChercherGroupeOuPromotionParIdentifiant(const QString& AIdentifiant, TypeRessource& ARessource);
    uint32_t ChercherSalleParIdentifiant(const QString& AIdentifiant, TypeRessource& ARessource);

    // A teacher by name, first name and code; AHomonyme when a new teacher was created
    // although one of that name existed.
    uint32_t TrouverOuCreerProfesseur(const QString& ANom, const QString& ACode, const QString& APrenom,
                                      int32_t AApportAnnuel, bool& ACree, bool& AHomonyme);
    // By CAS identifier, else by identifier, else by name; a teacher created here receives
    // the identifier it was looked up by.
    uint32_t TrouverOuCreerProfesseurParIdentifiant(const QString& AIdentifiantCAS,
                                                    const QString& AIdentifiant, const QString& ANom,
                                                    const QString& APrenom, const QString& ACode,
                                                    int32_t AApportAnnuel, bool& ACree, bool& AHomonyme);
    // Find and read: the teacher with that identifier (CAS) copied into AProfesseur; 0 when none.
    uint32_t ChercherProfesseurParIdentifiant(const QString& AIdentifiant, TypeRessource& AProfesseur);
    uint32_t ChercherProfesseurParIdentifiantCAS(const QString& AIdentifiantCAS, TypeRessource& AProfesseur);
    // The resource of that kind holding that CAS identifier; 0 when none.
    uint32_t ChercherRessourceParIdentifiantCAS(TypeGenreRessource AGenre, const QString& AIdentifiantCAS);

    // --- subjects of curricula and modules ---
    // The label of that text (case ignored) borne by a subject entry of element AElement,
    // its credits brought to AECTS; else a new label. ACree here means created or modified.
    uint32_t TrouverOuCreerLibelleMatiereCursus(const QString& ALibelle, uint32_t AElement, double AECTS,
                                                bool& ACree);
    // The entry of subject AMatiere in curriculum or module AElement, its credits brought to
    // AECTS; else a new one, elective when it bears label ALibelle (0 for none). 0 when the
    // subject already reaches one of the curricula concerned by another way.
    uint32_t TrouverOuCreerMatiereCursus(uint32_t AMatiere, uint32_t AElement, TypeGenreApport AGenre,
                                         uint32_t ALibelle, double AECTS, bool& ACree);
    // The entry's quota in course type AType; false when refused, when ADuree 0 removed it,
    // or when AMatiereCursus is no entry.
    bool ModifierQuotiteMatiereCursus(uint32_t AMatiereCursus, uint32_t AType, int32_t ADuree);

    // --- creations through a service ---
    // Each calls the service's method and makes the new article current in its table;
    // true when it is there, false when the service is missing or refuses.
    bool CreerCalendrierParService(const QString& ALibelle, uint32_t AModele, bool AParDefaut);
    // True when the service took the change.
    bool ModifierCalendrierParService(uint32_t ANumero, const TypeCalendrier& ACalendrier);
    bool CreerCiviliteParService(const QString& ANom);
    bool CreerCursusParService(const QString& ALibelle, const QString& ACode);
    bool CreerFamilleParService(TypeGenresFamilles AGenres, const QString& ANom);
    bool CreerLienParenteParService(const QString& ALibelle);
    // With no country; the new number (no cursor moved), 0 when refused.
    uint32_t CreerLieuParService(const QString& ALibelle);
    // The label as a 60-character short string.
    bool CreerModaliteAdmissionParService(const QString& ALibelle);
    bool CreerModuleParService(const QString& ALibelle, const QString& ACode);
    bool CreerPaysParService(const QString& ANom, const QString& ANationalite, const QString& ACode);
    bool CreerProfessionParService(const QString& ALibelle);
    bool CreerProvinceParService(const QString& ANom);
    bool AjouterModuleAuCursusParService(uint32_t ACursus, uint32_t AModule);
    // The name as a 30-character short string.
    bool CreerSiteParService(const QString& ANom, TColor ACouleur);
    bool CreerSituationParService(const QString& ALibelle);
    bool CreerSousFamilleParService(const QString& ANom, uint32_t AFamille);
    bool CreerTypologieCoursParService(const QString& ANom);

    // A class (AGenre Classe), a TD group of the partition APartition of the class
    // (created with it when missing), or an option of the class (in the partition of
    // that name when one exists, none is created). 0 for any other kind or a missing name.
    uint32_t TrouverOuCreerPromotion(TypeGenreRessource AGenre, const QString& ANomClasse,
                                     const QString& ACodeClasse, const QString& APartition,
                                     const QString& ANomPartie, const QString& ACodePartie,
                                     TypeCreationsPromotion& ACrees);
    // The partition of that name of the class; 0 when none.
    uint32_t ChercherPartition(const QString& ANom, uint32_t AClasse);

private:
    // The lookup of ANoms' fields of ATable through the index leading with them.
    template <class T>
    std::vector<uint32_t> Lister(TXi* ATable, const T& ACle, std::initializer_list<const char16_t*> ANoms);
    // The first article of that key; 0 when none.
    template <class T>
    uint32_t Chercher(TXi* ATable, const T& ACle, std::initializer_list<const char16_t*> ANoms);
    TIndexComparaison_* Index(TXi* ATable, std::initializer_list<const char16_t*> ANoms);
    // Find by the one field AChamp (named ANom) of the table X holding AValeur, else
    // ACreer() and find again.
    template <class X, class T, class V, class F>
    uint32_t TrouverOuCreerParChamp(V T::*AChamp, const char16_t* ANom, const QString& AValeur, bool& ACree,
                                    F&& ACreer);
    // A creation through the service I, ACreer(service, out number), whose new article is
    // then made current in table X; true when it is there.
    template <class X, class I, class F>
    bool CreerEtAcceder(F&& ACreer);

    // The resource of kind AGenre named so: with a code, the one with both; without, the
    // one with an empty code, else the only one of that name. AAccepter filters them.
    template <class F>
    uint32_t ChercherNomCode(TypeGenreRessource AGenre, const QString& ANom, const QString& ACode,
                             F&& AAccepter);
    uint32_t ChercherNomCode(TypeGenreRessource AGenre, const QString& ANom, const QString& ACode);
    // Find-or-create of a resource by name and code through ACreer(code, name) -> number.
    template <class F>
    uint32_t TrouverOuCreerNomCode(TypeGenreRessource AGenre, const QString& ANom, const QString& ACode,
                                   bool& ACree, F&& ACreer);
    uint32_t CreerProfesseur(const QString& ACode, const QString& ANom, const QString& APrenom,
                             int32_t AApportAnnuel);
    uint32_t ChercherParIdentifiant(TypeGenreRessource AGenre, const QString& AIdentifiant, bool ACAS,
                                    TypeRessource& ARessource);
    uint32_t TrouverOuCreerPartieDePartition(TypeGenreRessource AGenre, const QString& ANom,
                                             const QString& ACode, uint32_t APartition, bool& ACree);
    // The resources of that kind and name (two fields), of that kind, name and first name,
    // of that kind, code and name.
    std::vector<uint32_t> ProfesseursNommes(const QString& ANom);

    // The call the search runs in, on its base (an import's: a client's order or a scheduled
    // run): what it creates goes through the services on that call's behalf.
    const TContexteAppel& Appel() const;

    TBaseXiOV& FBase;
    TListeProxiesServicesInvocables* FListe;
    TXiRessource* FRessources;
    TXiPays* FPays;
    TXiCivilite* FCivilites;
    TXiPonderation* FPonderations;
    TXiCalendrier* FCalendriers;
    TXiFamille* FFamilles;
    TXiSousFamille* FSousFamilles;
    TXiRelationFamille* FRelationsFamille;
    TXiMatiere* FMatieres;
    TXiPartition* FPartitions;
    TXiRelationRessourcePartition* FPartitionsDesParties;
    // The index found for a table and its fields' names (literals, known by address),
    // kept: lookups come by the thousand in an import, on a dozen keys.
    using TCleIndex = std::array<const void*, 5>;
    std::vector<std::pair<TCleIndex, TIndexComparaison_*>> FIndex;
    // The key of the resource lookups, made once: a whole resource is dear to build at
    // every line, and a lookup reads only the fields it names.
    TypeRessource FCleRessource;
};

}  // namespace orv
