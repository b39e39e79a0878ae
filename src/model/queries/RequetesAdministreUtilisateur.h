// Questions about administered values and user copies that need the users base: whose
// copy a copy is, the wire form of an administered value, and the group a user works in
// within the planning in service. Without a users base, the answers that read it are
// False or 0.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/ResourceString.h"
#include "foundation/types/Resultat.h"
#include "model/users/Administre.h"
#include "model/users/CopieUtilisateur.h"
#include "xi/BaseXi.h"

namespace orv {

ORV_RESOURCESTRING(RequetesAdministre_RS_NumeroAdministreInvalide, u"Numero d'administré invalide !");
ORV_RESOURCESTRING(RequetesAdministre_RS_GenreHorsBornes, u"Valeur hors bornes TypeGenreAdministre (%d)");

class TRequetesAdministreUtilisateur : public TRequetesXi {
    ORV_CLASSE(TRequetesAdministreUtilisateur, TRequetesXi)
public:
    TRequetesAdministreUtilisateur(TXiCopieUtilisateur* ACopiesUtilisateur,
                                   TXiCopieGroupeUtilisateur* ACopiesGroupe)
        : FCopiesUtilisateur(ACopiesUtilisateur), FCopiesGroupe(ACopiesGroupe) {}

    // The copy's user is the users base's supervisor. Raises EExceptionArticleInexistant
    // when ACopie is not a row.
    bool EstCopieDuSuperviseur(uint32_t ACopie);
    // 0 for the supervisor, who works in every planning; else the group of the user's
    // assignment to the planning in service, 0 when none.
    uint32_t GetGroupeUtilisateurDansProfil(uint32_t AUtilisateur);
    // The wire form: the copy's ident in place of its number. Never raises: on a missing
    // copy or a genre out of range, AErreur holds the error (nil on success).
    void AdministreEnNet(const TypeAdministre& AAdministre, TypeNetAdministre& ANet, Ref<IErreur>& AErreur);
    // Back from the wire: number 0, and no error, for an ident no copy holds.
    void NetEnAdministre(const TypeNetAdministre& ANet, TypeAdministre& AAdministre, Ref<IErreur>& AErreur);
    // The copy's name; raises EExceptionArticleInexistant when it is not a row.
    void NomAdministre(const TypeAdministre& AAdministre, QString& ANom);
    // The users base still holds the user or group the copy was made from. A user copy
    // that is not a row raises EExceptionArticleInexistant; a group copy answers False.
    bool CopieSourceExiste(const TypeAdministre& AAdministre);
    bool EstAdministreUtilisateur(const TypeAdministre& AAdministre, uint32_t ACopie) const {
        return AAdministre.Genre == TypeGenreAdministre::User && AAdministre.NumeroAdministre == ACopie;
    }
    // The supervisor's copy; 0 when none.
    uint32_t NumeroCopieSuperviseur();

private:
    // The copy table of that genre; nil for a genre out of range.
    TXiClientServeur_* TableDuGenre(TypeGenreAdministre AGenre) const;

    TXiCopieUtilisateur* FCopiesUtilisateur;
    TXiCopieGroupeUtilisateur* FCopiesGroupe;
};

}  // namespace orv
