// The resources of a planning: teachers, groups, classes, their TD and option parts, and
// rooms, in one table and one numbering, told apart by their genre. Courses, protections,
// availabilities, partitions and most services name a resource by its number here.
//
// The web-space password (MotDePasse) is kept as the record holds it, for the file and
// wire forms; nothing here traces or exports it.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/types/ConversionChaine.h"
#include "foundation/types/TypeDomaine.h"
#include "model/parameters/GenreRessource.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresStatutProfesseur.h"
#include "model/planning/CausesReparation.h"
#include "model/planning/StatutProfesseur.h"
#include "model/reference/Adresse.h"
#include "model/reference/Calendrier.h"
#include "model/reference/ListesPersonnes.h"
#include "model/reference/Site.h"
#include "model/users/CopieUtilisateur.h"
#include "model/values/RessourceEx.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

// Whether a room is free to use or protected.
enum class TypeProtectionAcces : uint8_t { AccesLibre = 0, AccesProtege = 1 };
ORV_ENUMERATION(TypeProtectionAcces, "AccesLibre", "AccesProtege");

// The mid grey every new resource is drawn in.
inline constexpr TColor cCouleurRessourceParDefaut = TColor(0x808080);

struct TypeTelephoneProfesseur {
    QString Fixe;
    TypeTelephonePortable Portable;
};
ORV_RECORD(TypeTelephoneProfesseur, ORV_CHAMP(Fixe), ORV_CHAMP(Portable));

struct TypeInfoNaissanceProfesseur {
    double Date = 0;  // TDateTime
};
ORV_RECORD(TypeInfoNaissanceProfesseur, ORV_CHAMP(Date));

// Teachers use the status, quota, civility, telephone prefix and message fields; classes
// and their parts the calendar (classes also LiensSelonEleves); rooms NombreSalles,
// Protection, NumeroSite and AccessibleALAReservation; the rest is common.
struct TypeRessource {
    uint32_t Ident = 0;
    QString IdentifiantConnexion;  // login; empty when none
    QString Identifiant;           // external identifier
    QString IdentifiantCAS;        // at the single-sign-on server
    QString Code;
    QString Nom;                  // a teacher's surname
    int32_t TauxOccupation1 = 0;  // minutes
    int32_t TauxOccupation2 = 0;
    bool Occupation1Arrondie = false;
    bool Occupation2Arrondie = false;
    int32_t MaxHeuresJour = 0;   // places of the week grid
    int32_t MaxHeuresHebdo = 0;  // places of the week grid
    int32_t EffectifSaisi = 0;
    bool EstPublie = false;
    bool HorsEnseignement = false;
    TypeDomaine DomaineModifie;
    TypeCausesReparation CauseReparation;
    uint32_t Proprietaire = 0;  // user copy, 0 for none
    TypeGenreRessource Genre = TypeGenreRessource::Professeur;
    uint32_t NumeroCivilite = 0;
    uint32_t NumeroStatut = 0;
    int32_t QuotiteService = 0;  // hundredths of an hour, as every Quotite below
    int32_t QuotiteT1 = 0;
    int32_t QuotiteT1MaxHebdo = 0;
    int32_t QuotiteT1MaxCycle = 0;
    int32_t QuotiteT2 = 0;
    int32_t QuotiteT3 = 0;
    int32_t NombreMoisDeTravail = 0;
    int32_t QuotiteMensuelle = 0;
    TypeModeCalculHS ModeCalculHS = TypeModeCalculHS::AvecT3Min;
    int32_t OccupationPondere1 = 0;  // minutes
    QString InfosProfesseur;
    QString MotDePasse;  // web-space password: never traced nor exported
    QString Prenom;
    QString Email;
    QString NomJF;  // maiden name
    TypeAdresse Adresse;
    TypeTelephoneProfesseur Telephone;
    TypeInfoNaissanceProfesseur InfoNaissance;
    int32_t JoursParAnMaximum = 0;
    int32_t JoursParSemaineMaximum = 0;
    int32_t DemiJoursParSemaineMaximum = 0;
    bool AvecReceptionSMS = false;
    bool AvecReceptionEMAIL = false;
    uint32_t NumeroCalendrier = 0;  // classes and parts, 0 for none
    bool LiensSelonEleves = false;
    int32_t NombreSalles = 0;  // above 1 for a group of rooms
    TypeProtectionAcces Protection = TypeProtectionAcces::AccesLibre;
    uint32_t NumeroSite = 0;  // rooms, 0 for none
    bool AccessibleALAReservation = false;
    TColor Couleur = 0;
    uint32_t CoutHoraireDefaut = 0;  // teachers, 0 for none
};
ORV_RECORD(TypeRessource, ORV_CHAMP(Ident), ORV_CHAMP(IdentifiantConnexion), ORV_CHAMP(Identifiant),
           ORV_CHAMP(IdentifiantCAS), ORV_CHAMP(Code), ORV_CHAMP(Nom), ORV_CHAMP(TauxOccupation1),
           ORV_CHAMP(TauxOccupation2), ORV_CHAMP(Occupation1Arrondie), ORV_CHAMP(Occupation2Arrondie),
           ORV_CHAMP(MaxHeuresJour), ORV_CHAMP(MaxHeuresHebdo), ORV_CHAMP(EffectifSaisi),
           ORV_CHAMP(EstPublie), ORV_CHAMP(HorsEnseignement), ORV_CHAMP(DomaineModifie),
           ORV_CHAMP(CauseReparation), ORV_CHAMP(Proprietaire), ORV_CHAMP(Genre), ORV_CHAMP(NumeroCivilite),
           ORV_CHAMP(NumeroStatut), ORV_CHAMP(QuotiteService), ORV_CHAMP(QuotiteT1),
           ORV_CHAMP(QuotiteT1MaxHebdo), ORV_CHAMP(QuotiteT1MaxCycle), ORV_CHAMP(QuotiteT2),
           ORV_CHAMP(QuotiteT3), ORV_CHAMP(NombreMoisDeTravail), ORV_CHAMP(QuotiteMensuelle),
           ORV_CHAMP(ModeCalculHS), ORV_CHAMP(OccupationPondere1), ORV_CHAMP(InfosProfesseur),
           ORV_CHAMP(MotDePasse), ORV_CHAMP(Prenom), ORV_CHAMP(Email), ORV_CHAMP(NomJF), ORV_CHAMP(Adresse),
           ORV_CHAMP(Telephone), ORV_CHAMP(InfoNaissance), ORV_CHAMP(JoursParAnMaximum),
           ORV_CHAMP(JoursParSemaineMaximum), ORV_CHAMP(DemiJoursParSemaineMaximum),
           ORV_CHAMP(AvecReceptionSMS), ORV_CHAMP(AvecReceptionEMAIL), ORV_CHAMP(NumeroCalendrier),
           ORV_CHAMP(LiensSelonEleves), ORV_CHAMP(NombreSalles), ORV_CHAMP(Protection), ORV_CHAMP(NumeroSite),
           ORV_CHAMP(AccessibleALAReservation), ORV_CHAMP(Couleur), ORV_CHAMP(CoutHoraireDefaut));
ORV_REFERENCES(TypeRessource, ORV_VERS_OU_ZERO(Proprietaire, TXiCopieUtilisateur),
               ORV_VERS_OU_ZERO(NumeroCivilite, TXiCivilite),
               ORV_VERS_OU_ZERO(NumeroStatut, TXiStatutProfesseur), ORV_DANS(Adresse),
               ORV_VERS_OU_ZERO(NumeroCalendrier, TXiCalendrier), ORV_VERS_OU_ZERO(NumeroSite, TXiSite),
               ORV_VERS_OU_ZERO(CoutHoraireDefaut, TXiCoutHoraire));

// Professeur -> ProfesseurEx, Groupe -> GroupeEx, Classe -> ClasseEx, TD and Option ->
// PartieEx, Salle -> SalleEx; any other value -> InvalideEx.
TypeGenreRessourceEx GenreRessourceEnGenreRessourceEx(TypeGenreRessource AGenre);
// The images of the genres present in the set.
TypeGenresRessourcesEx GenresRessourceEnGenresRessourceEx(TypeListeGenreRessource AGenres);

class TXiRessource_Base : public TXiClientServeur<TypeRessource> {
    ORV_CLASSE(TXiRessource_Base, TXiClientServeur<TypeRessource>)
public:
    using R = TypeRessource;
    using TCleGenre = TCle<Champ<&R::Genre>>;  // 1
    using TCleGenreNomPrenomCode =
        TCle<Champ<&R::Genre>, Champ<&R::Nom>, Champ<&R::Prenom>, Champ<&R::Code>>;                   // 2
    using TCleGenreCodeNom = TCle<Champ<&R::Genre>, Champ<&R::Code>, Champ<&R::Nom>>;                 // 3
    using TCleGenrePrenomNom = TCle<Champ<&R::Genre>, Champ<&R::Prenom>, Champ<&R::Nom>>;             // 4
    using TCleGenreEmail = TCle<Champ<&R::Genre>, Champ<&R::Email>>;                                  // 5
    using TCleNom = TCle<Champ<&R::Nom>>;                                                             // 6
    using TCleGenreNomCode = TCle<Champ<&R::Genre>, Champ<&R::Nom>, Champ<&R::Code>>;                 // 7
    using TCleGenreIdent = TCle<Champ<&R::Genre>, Champ<&R::Ident>>;                                  // 8
    using TCleGenreCode = TCle<Champ<&R::Genre>, Champ<&R::Code>>;                                    // 9
    using TCleIdentifiant = TCle<Champ<&R::Identifiant>>;                                             // 10
    using TCleIdentifiantCAS = TCle<Champ<&R::IdentifiantCAS>>;                                       // 11
    using TCleGenreIdentifiant = TCle<Champ<&R::Genre>, Champ<&R::Identifiant>>;                      // 12
    using TCleGenreIdentifiantCAS = TCle<Champ<&R::Genre>, Champ<&R::IdentifiantCAS>>;                // 13
    using TCleProprietaire = TCle<Champ<&R::Proprietaire>>;                                           // 14
    using TCleIdentifiantConnexion = TCle<Champ<&R::IdentifiantConnexion>>;                           // 17
    using TCleEffectifNomCode = TCle<Champ<&R::EffectifSaisi>, Champ<&R::Nom>, Champ<&R::Code>>;      // 19
    using TCleOccupationNomCode = TCle<Champ<&R::TauxOccupation1>, Champ<&R::Nom>, Champ<&R::Code>>;  // 20
    using TCleNumeroCalendrier = TCle<Champ<&R::NumeroCalendrier>>;                                   // 21
    using TCleNumeroCivilite = TCle<Champ<&R::NumeroCivilite>>;                                       // 22
    using TCleCoutHoraireDefaut = TCle<Champ<&R::CoutHoraireDefaut>>;                                 // 23
    using TCleNumeroSite = TCle<Champ<&R::NumeroSite>>;                                               // 25
    using TCleNumeroStatut = TCle<Champ<&R::NumeroStatut>>;                                           // 26

    TXiRessource_Base(TParametresConfiguration* AParametresConfiguration,
                      TParametresStatutProfesseur* AParametresStatutProfesseur, TXiCalendrier* ACalendriers,
                      TXiCivilite* ACivilites, TXiCopieUtilisateur* ACopiesUtilisateur,
                      TXiCoutHoraire* ACoutsHoraires, TXiLieu* ALieux, TXiPays* APays,
                      TXiProvince* AProvinces, TXiSite* ASites, TXiStatutProfesseur* AStatuts);

    // The test of the filtered key 17: a resource with a login is in it, and unique there.
    virtual bool AvecIdentifiantConnexion(const TypeRessource& ARessource) const = 0;

protected:
    TParametresConfiguration* FParametresConfiguration;
    TParametresStatutProfesseur* FParametresStatutProfesseur;
    TXiCalendrier* FCalendriers;
    TXiCivilite* FCivilites;
    TXiCopieUtilisateur* FCopiesUtilisateur;
    TXiCoutHoraire* FCoutsHoraires;
    TXiLieu* FLieux;
    TXiPays* FPays;
    TXiProvince* FProvinces;
    TXiSite* FSites;
    TXiStatutProfesseur* FStatuts;

    // The 26 keys, in the table's order; none unique but 17, which holds only logins.
    TIndexComparaison<R, TCleGenre>* FCleGenre;
    TIndexComparaison<R, TCleGenreNomPrenomCode>* FCleGenreNomPrenomCode;
    TIndexComparaison<R, TCleGenreCodeNom>* FCleGenreCodeNom;
    TIndexComparaison<R, TCleGenrePrenomNom>* FCleGenrePrenomNom;
    TIndexComparaison<R, TCleGenreEmail>* FCleGenreEmail;
    TIndexComparaison<R, TCleNom>* FCleNom;
    TIndexComparaison<R, TCleGenreNomCode>* FCleGenreNomCode;
    TIndexComparaison<R, TCleGenreIdent>* FCleGenreIdent;
    TIndexComparaison<R, TCleGenreCode>* FCleGenreCode;
    TIndexComparaison<R, TCleIdentifiant>* FCleIdentifiant;
    TIndexComparaison<R, TCleIdentifiantCAS>* FCleIdentifiantCAS;
    TIndexComparaison<R, TCleGenreIdentifiant>* FCleGenreIdentifiant;
    TIndexComparaison<R, TCleGenreIdentifiantCAS>* FCleGenreIdentifiantCAS;
    TIndexComparaison<R, TCleProprietaire>* FCleProprietaire;
    TIndexComparaison<R>* FCleVille;                                           // Adresse.Ville
    TIndexComparaison<R>* FClePays;                                            // Adresse.NumeroPays
    TIndexComparaison<R, TCleIdentifiantConnexion>* FCleIdentifiantConnexion;  // filtered, unique
    TIndexComparaison<R>* FCleGenreIndicatif;  // Genre, Telephone.Portable.Indicatif
    TIndexComparaison<R, TCleEffectifNomCode>* FCleEffectifNomCode;
    TIndexComparaison<R, TCleOccupationNomCode>* FCleOccupationNomCode;
    TIndexComparaison<R, TCleNumeroCalendrier>* FCleNumeroCalendrier;
    TIndexComparaison<R, TCleNumeroCivilite>* FCleNumeroCivilite;
    TIndexComparaison<R, TCleCoutHoraireDefaut>* FCleCoutHoraireDefaut;
    TIndexComparaison<R>* FCleProvince;  // Adresse.NumeroProvince
    TIndexComparaison<R, TCleNumeroSite>* FCleNumeroSite;
    TIndexComparaison<R, TCleNumeroStatut>* FCleNumeroStatut;
};

class TXiRessource : public TXiRessource_Base {
    ORV_CLASSE(TXiRessource, TXiRessource_Base)
public:
    using TXiRessource_Base::TXiRessource_Base;

    // The defaults of the record's genre (the genre is kept).
    void RemplirValeursParDefaut(TypeRessource& ARessource) override;
    bool AvecIdentifiantConnexion(const TypeRessource& ARessource) const override {
        return !ARessource.IdentifiantConnexion.isEmpty();
    }

    // Salle when n is not a row.
    TypeGenreRessource GetGenre(uint32_t n) const;
    // The given numbers that are rows, in the order of the (genre, code, name) key, or of
    // the (genre, name, code) key; for display lists.
    void TrierParGenreCodeNom(const std::vector<uint32_t>& ANumeros, std::vector<uint32_t>& ATries);
    void TrierParGenreNomCode(const std::vector<uint32_t>& ANumeros, std::vector<uint32_t>& ATries);
    // Sets the genre, then the defaults of that genre.
    void InitialiserArticleDeGenre(TypeRessource& ARessource, TypeGenreRessource AGenre);
    // The same without an owner (0): for a row read from a file or received from a peer,
    // which brings its own. The connected user's copy is never asked for, so that a read
    // on a load's worker thread does not reach the users base.
    void InitialiserArticleLuDeGenre(TypeRessource& ARessource, TypeGenreRessource AGenre);
    // Raises EExceptionArticleInexistant when n is not a row.
    TypeRessourceEx GetRessourceEx(uint32_t n) const;
    // In ascending number.
    void ListerRessourcesDeGenre(TypeGenreRessource AGenre, std::vector<uint32_t>& AListe);
    // Genre after genre in ascending order, each in ascending number.
    void ListerRessourcesDeGenres(TypeListeGenreRessource AGenres, std::vector<uint32_t>& AListe);
    int32_t NombreRessourcesDeGenre(TypeGenreRessource AGenre);
    // A login no resource holds: ABase without its blanks, then followed by 2, 3... (case
    // ignored); "" for a base made only of blanks.
    QString ProposerNomLibre(const QString& ABase);
    // " " when the resource's identifier is empty; "" when n is not a row.
    QString GetIdentifiant(uint32_t n) const;

    // Each in ascending number.
    void ListerProfesseursDeCivilite(uint32_t c, std::vector<uint32_t>& AListe) const;
    void ListerProfesseursDeStatut(uint32_t s, std::vector<uint32_t>& AListe) const;
    void ListerSallesDeSite(uint32_t s, std::vector<uint32_t>& AListe) const;
    void ListerClassesEtPartiesDeCalendrier(uint32_t c, std::vector<uint32_t>& AListe) const;
    void ListerRessourcesDeProprietaire(uint32_t u, std::vector<uint32_t>& AListe);
    void ListerRessourcesDeVille(uint32_t l, std::vector<uint32_t>& AListe);
    void ListerRessourcesDePays(uint32_t p, std::vector<uint32_t>& AListe);
    void ListerRessourcesDeProvince(uint32_t p, std::vector<uint32_t>& AListe);

private:
    // The defaults of the record's genre but the owner, left as it is.
    void RemplirValeursDeGenre(TypeRessource& ARessource);
};

}  // namespace orv
