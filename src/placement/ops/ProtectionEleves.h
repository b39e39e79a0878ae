// Model operations shared by the services and exports: the access check on protected
// rooms, and walks and tests over the memberships of students in classes, TD groups and
// options, with the lookup of a student by one of his identifiers. Every cursor a call
// moves is put back before it returns.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/EnsembleCardinal.h"
#include "model/parameters/GenreRessource.h"
#include "model/users/Administre.h"
#include "placement/ops/Parcours.h"

namespace orv {

class TXiEleve;
class TXiProtectionRessource;
class TXiRelationRessourceEleve;

class TProtectionEleves {
public:
    explicit TProtectionEleves(TParcoursPlanning& AParcours);

    TParcoursPlanning& Parcours() const { return FParcours; }

    // --- protection of rooms ---

    // Whether the connected user may not change the current resource. Only rooms are ever
    // protected: any other genre, and a room of free access, answers False.
    bool RessourceCouranteEstProtegee();
    // The same for a resource; False when it does not exist or the base is a simulation copy.
    bool RessourceEstProtegee(uint32_t ANumeroRessource);
    // Whether user copy ACopieUtilisateur may not change the current resource.
    bool RessourceCouranteEstProtegeePour(uint32_t ACopieUtilisateur);
    // The copies of that genre named by the resource's protections.
    TypeEnsembleCardinal AdministresDeRessource(uint32_t ANumeroRessource,
                                                TypeGenreAdministre AGenreAdministre);
    // The resource's protection record for the administré; 0 when none.
    uint32_t ProtectionDeRessourcePourAdministre(uint32_t ANumeroRessource,
                                                 const TypeAdministre& AAdministre);

    // --- student memberships ---

    // The relation cursor on the membership; False, the cursor unmoved, when there is none.
    bool PositionnerSurRelationEleve(uint32_t ANumeroEleve, TypeGenreRessource AGenre,
                                     uint32_t ANumeroRessource);
    uint32_t RelationEleveCourante() const { return FRelationEleve; }
    uint32_t EleveCourant() const { return FEleve; }
    void PositionnerEleve(uint32_t ANumeroEleve) { FEleve = ANumeroEleve; }
    // The membership of the student in the resource (with the resource's genre); 0 when none.
    uint32_t RelationEleveRessource(uint32_t ANumeroRessource, uint32_t ANumeroEleve);
    bool EleveDansClasse(uint32_t ANumeroEleve, uint32_t ANumeroClasse);
    // In a TD group or an option.
    bool EleveDansPartie(uint32_t ANumeroEleve, uint32_t ANumeroPartie);
    // The student's classes, TD groups or options in relation order, the resource cursor
    // on each; True stops the walk and is the answer.
    bool ParcourirClassesEleve(uint32_t ANumeroEleve, const TRappelParcours& AFonction, void* ADonnees);
    bool ParcourirTDEleve(uint32_t ANumeroEleve, const TRappelParcours& AFonction, void* ADonnees);
    bool ParcourirOptionsEleve(uint32_t ANumeroEleve, const TRappelParcours& AFonction, void* ADonnees);
    // Classes, then TD groups, then options.
    bool ParcourirPromotionsEleve(uint32_t ANumeroEleve, const TRappelParcours& AFonction, void* ADonnees);
    // Every membership (collected first), the relation and resource cursors on it.
    bool ParcourirRessourcesEleve(uint32_t ANumeroEleve, const TRappelParcours& AFonction, void* ADonnees);
    // The lowest number among the student's classes, TD groups and options; 0 when none.
    uint32_t PremiereRessourceEleve(uint32_t ANumeroEleve);
    // The groups holding one of the student's classes, TD groups or options.
    TypeEnsembleCardinal GroupesEleve(uint32_t ANumeroEleve);

    // --- students ---

    // The student whose field equals the text exactly, case included; 0 when none.
    uint32_t EleveParIdentifiant(const QString& AIdentifiant);
    uint32_t EleveParIdentifiantCAS(const QString& AIdentifiant);
    uint32_t EleveParIdentifiantConnexion(const QString& AIdentifiant);
    // Texts of a student's fields; empty when the student or the article referenced does
    // not exist.
    QString IdentifiantEleve(uint32_t ANumeroEleve);
    QString CiviliteEleve(uint32_t ANumeroEleve);
    // In the regional date format; with AAvecTirets every "/" becomes "-". Empty without
    // a date of birth.
    QString DateNaissanceEleve(uint32_t ANumeroEleve, bool AAvecTirets = false);
    QString ModaliteAdmissionEleve(uint32_t ANumeroEleve);
    QString LibelleModaliteAdmission(uint32_t ANumeroModalite);
    QString LieuNaissanceEleve(uint32_t ANumeroEleve);
    QString NationaliteEleve(uint32_t ANumeroEleve);
    QString NationalitePays(uint32_t ANumeroPays);
    QString VilleEleve(uint32_t ANumeroEleve);
    QString PaysEleve(uint32_t ANumeroEleve);
    // Every student in the table's order.
    std::vector<uint32_t> ListerEleves();

private:
    bool AccesAutorise(const TypeAdministre& AAdministre);
    bool ParcourirDeGenre(uint32_t ANumeroEleve, TypeGenreRessource AGenre, const TRappelParcours& AFonction,
                          void* ADonnees);

    TParcoursPlanning& FParcours;
    TXiEleve* FEleves;
    TXiRelationRessourceEleve* FRelationsEleve;
    TXiProtectionRessource* FProtections;
    uint32_t FRelationEleve = 0;  // the student-resource relation cursor
    uint32_t FEleve = 0;          // the current student
};

}  // namespace orv
