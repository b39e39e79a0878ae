// What else hangs on a course: its wishes and availabilities (ranges of places in some
// weeks) and its protections, which name the users and user groups that may act on it.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/types/TypeDomaine.h"
#include "model/planning/Cours.h"
#include "model/planning/GenreDisponibilite.h"
#include "model/users/Administre.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

class TXiCopieGroupeUtilisateur;
class TXiCopieUtilisateur;

// "GRVoeu" or "GRDisponibilite"; any other value leaves ATexte unchanged.
void GenreDisponibiliteEnChaine(TypeGenreDisponibilite AGenre, QString& ATexte);

struct TypeDisponibiliteCours {
    uint32_t Ident = 0;
    TypeGenreDisponibilite Genre = TypeGenreDisponibilite::GRVoeu;
    uint32_t NumeroCours = 0;  // mandatory
    int32_t PlaceDebut = 0;    // first place of the range
    int32_t PlaceFin = 0;      // last place of the range
    TypeDomaine DomaineDisponibilite;
};
ORV_RECORD(TypeDisponibiliteCours, ORV_CHAMP(Ident), ORV_CHAMP(Genre), ORV_CHAMP(NumeroCours),
           ORV_CHAMP(PlaceDebut), ORV_CHAMP(PlaceFin), ORV_CHAMP(DomaineDisponibilite));
ORV_REFERENCES(TypeDisponibiliteCours, ORV_VERS(NumeroCours, TXiCours));

class TXiDisponibiliteCours_Base : public TXiClientServeur<TypeDisponibiliteCours> {
    ORV_CLASSE(TXiDisponibiliteCours_Base, TXiClientServeur<TypeDisponibiliteCours>)
public:
    using D = TypeDisponibiliteCours;
    using TCleCours = TCle<Champ<&D::NumeroCours>>;
    using TCleCoursGenre = TCle<Champ<&D::NumeroCours>, Champ<&D::Genre>>;

    explicit TXiDisponibiliteCours_Base(TXiCours* ACours);

protected:
    TXiCours* FCours;
    TIndexComparaison<D, TCleCours>* FCleCours;
    TIndexComparaison<D, TCleCoursGenre>* FCleCoursGenre;
};

class TXiDisponibiliteCours : public TXiDisponibiliteCours_Base {
    ORV_CLASSE(TXiDisponibiliteCours, TXiDisponibiliteCours_Base)
public:
    ~TXiDisponibiliteCours() override;
    using TXiDisponibiliteCours_Base::TXiDisponibiliteCours_Base;

    // By genre, then ascending number.
    void ListerDisponibilitesDuCours(uint32_t ACours, std::vector<uint32_t>& AListe);
    void ListerDisponibilitesDuCoursParGenre(uint32_t ACours, TypeGenreDisponibilite AGenre,
                                             std::vector<uint32_t>& AListe);
};

struct TypeProtectionCours {
    uint32_t Ident = 0;
    uint32_t NumeroCours = 0;   // mandatory
    TypeAdministre Administre;  // the user or group named, mandatory
};
ORV_RECORD(TypeProtectionCours, ORV_CHAMP(Ident), ORV_CHAMP(NumeroCours), ORV_CHAMP(Administre));
ORV_REFERENCES(TypeProtectionCours, ORV_VERS(NumeroCours, TXiCours), ORV_DANS(Administre));

class TXiProtectionCours_Base : public TXiClientServeur<TypeProtectionCours> {
    ORV_CLASSE(TXiProtectionCours_Base, TXiClientServeur<TypeProtectionCours>)
public:
    TXiProtectionCours_Base(TXiCopieGroupeUtilisateur* ACopiesGroupe, TXiCopieUtilisateur* ACopiesUtilisateur,
                            TXiCours* ACours);
    void DeclarerReferences() override;

protected:
    TXiCours* FCours;
    // Unique: a user or group is named once per course.
    TIndexComparaison<TypeProtectionCours>* FCleCoursAdministre;        // 1
    TIndexComparaison<TypeProtectionCours>* FCleGenreNumeroAdministre;  // 2
    TIndexComparaison<TypeProtectionCours>* FCleCours;                  // 3
    TIndexComparaison<TypeProtectionCours>* FCleAdministre;             // 4
    TIndexComparaison<TypeProtectionCours>* FCleCoursGenre;             // 5
};

class TXiProtectionCours : public TXiProtectionCours_Base {
    ORV_CLASSE(TXiProtectionCours, TXiProtectionCours_Base)
public:
    ~TXiProtectionCours() override;
    using TXiProtectionCours_Base::TXiProtectionCours_Base;

    // Lists of protection numbers: groups before users, then ascending number.
    void ListerProtectionsDuCours(uint32_t ACours, std::vector<uint32_t>& AListe);
    void ListerProtectionsDuCoursParGenre(uint32_t ACours, TypeGenreAdministre AGenre,
                                          std::vector<uint32_t>& AListe);
    void ListerProtectionsDeAdministre(const TypeAdministre& AAdministre, std::vector<uint32_t>& AListe);
    // The user copies (group copies) its protections name, in the order of the protections.
    void ListerUtilisateursDuCours(uint32_t ACours, std::vector<uint32_t>& AListe);
    void ListerGroupesDuCours(uint32_t ACours, std::vector<uint32_t>& AListe);
};

}  // namespace orv
