/*
 * Links the planning's user and group copies to the users base they were made from, and translates
 * an administered value to and from its wire form. Both translations choose the copy table through
 * TableDuGenre and report failure through AErreur, while the other methods let a missing row raise
 * or answer False or 0. The users base is fetched again at each call and tested for null, so these
 * questions can also be asked where there is none.
 */
#include "model/queries/RequetesAdministreUtilisateur.h"

#include "foundation/runtime/Format.h"
#include "model/interfaces/PlanningEnService.h"
#include "model/users/BaseXiUtilisateurs.h"

namespace orv {

namespace {

Ref<IErreur> ErreurGenreHorsBornes(TypeGenreAdministre AGenre) {
    return NouvelleErreur(
        Format(LoadResString(RequetesAdministre_RS_GenreHorsBornes), {int(uint8_t(AGenre))}));
}

}  // namespace

// The common base type lets the wire translations look up idents and numbers without knowing which
// of the two tables they hold.
TXiClientServeur_* TRequetesAdministreUtilisateur::TableDuGenre(TypeGenreAdministre AGenre) const {
    switch (AGenre) {
        case TypeGenreAdministre::Grp:
            return FCopiesGroupe;
        case TypeGenreAdministre::User:
            return FCopiesUtilisateur;
    }
    return nullptr;
}

bool TRequetesAdministreUtilisateur::EstCopieDuSuperviseur(uint32_t ACopie) {
    TypeCopieUtilisateur copie;
    FCopiesUtilisateur->LireArticle(ACopie, copie);
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    // The original must still exist before its number is compared, so a copy whose user has left
    // the users base is never taken for the supervisor's.
    return utilisateurs && utilisateurs->ArticleExiste(copie.NoOriginal) &&
           copie.NoOriginal == utilisateurs->NumeroSuperviseur();
}

uint32_t TRequetesAdministreUtilisateur::GetGroupeUtilisateurDansProfil(uint32_t AUtilisateur) {
    TXiAffectationUtilisateur* affectations = GetXiAffectationUtilisateur();
    if (!affectations) return 0;
    // AUtilisateur is compared with a number of the users base, so it is the original user's
    // number and not that of a copy.
    if (AUtilisateur == affectations->Utilisateurs()->NumeroSuperviseur()) return 0;
    TypeAffectationUtilisateur affectation;
    // A search result of 0 means no assignment, and the group field is then not read.
    return affectations->ChercherAffectation(AUtilisateur, GetNumeroProfilServeurEnService(), affectation) !=
                   0
               ? affectation.NumeroGroupeUtilisateurs
               : 0;
}

void TRequetesAdministreUtilisateur::AdministreEnNet(const TypeAdministre& AAdministre,
                                                     TypeNetAdministre& ANet, Ref<IErreur>& AErreur) {
    // The outputs are set before anything can fail, so an error leaves the genre filled in and the
    // ident at 0.
    AErreur = nullptr;
    ANet.Genre = AAdministre.Genre;
    ANet.IdentAdministre = 0;
    try {
        TXiClientServeur_* table = TableDuGenre(AAdministre.Genre);
        if (!table) {
            AErreur = ErreurGenreHorsBornes(AAdministre.Genre);
            return;
        }
        // Ident 0 stands for a copy that was not found, which is an error in this direction.
        ANet.IdentAdministre = table->IdentParNumero(AAdministre.NumeroAdministre);
        if (ANet.IdentAdministre == 0)
            AErreur = NouvelleErreur(LoadResString(RequetesAdministre_RS_NumeroAdministreInvalide));
    } catch (const std::bad_alloc&) {
        // Rethrown ahead of the general handler, which would otherwise report it as a genre error,
        // since bad_alloc derives from std::exception.
        throw;
    } catch (const std::exception&) {
        // An unknown kind is the error this request returns.
        AErreur = ErreurGenreHorsBornes(AAdministre.Genre);
    }
}

void TRequetesAdministreUtilisateur::NetEnAdministre(const TypeNetAdministre& ANet,
                                                     TypeAdministre& AAdministre, Ref<IErreur>& AErreur) {
    AErreur = nullptr;
    AAdministre.Genre = ANet.Genre;
    AAdministre.NumeroAdministre = 0;
    try {
        TXiClientServeur_* table = TableDuGenre(ANet.Genre);
        if (!table) {
            AErreur = ErreurGenreHorsBornes(ANet.Genre);
            return;
        }
        // Ident 0 gives number 0 without a search, and AErreur stays null: the caller must test
        // the number too.
        AAdministre.NumeroAdministre = ANet.IdentAdministre ? table->NumeroParIdent(ANet.IdentAdministre) : 0;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // An unknown kind is the error this request returns.
        AErreur = ErreurGenreHorsBornes(ANet.Genre);
    }
}

// With a genre that is neither user nor group, ANom keeps the value the caller gave it.
void TRequetesAdministreUtilisateur::NomAdministre(const TypeAdministre& AAdministre, QString& ANom) {
    if (AAdministre.Genre == TypeGenreAdministre::User) {
        ANom = FCopiesUtilisateur->GetPointeurArticleExistant(AAdministre.NumeroAdministre)->Nom;
    } else if (AAdministre.Genre == TypeGenreAdministre::Grp) {
        ANom = FCopiesGroupe->GetPointeurArticleExistant(AAdministre.NumeroAdministre)->Nom;
    }
}

bool TRequetesAdministreUtilisateur::CopieSourceExiste(const TypeAdministre& AAdministre) {
    switch (AAdministre.Genre) {
        case TypeGenreAdministre::User: {
            const uint32_t original =
                FCopiesUtilisateur->GetPointeurArticleExistant(AAdministre.NumeroAdministre)->NoOriginal;
            TXiUtilisateur* utilisateurs = GetXiUtilisateur();
            return utilisateurs && utilisateurs->ArticleExiste(original);
        }
        case TypeGenreAdministre::Grp: {
            // Nul mode hands back a null pointer for a missing group copy, hence the test before
            // NoOriginal is read.
            const TypeCopieGroupeUtilisateur* copie =
                FCopiesGroupe->GetPointeurArticle(AAdministre.NumeroAdministre, TModeArticleAbsent::Nul);
            if (!copie) return false;
            TXiGroupeUtilisateurs* groupes = GetXiGroupeUtilisateurs();
            return groupes && groupes->ArticleExiste(copie->NoOriginal);
        }
    }
    return false;
}

uint32_t TRequetesAdministreUtilisateur::NumeroCopieSuperviseur() {
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    return utilisateurs ? FCopiesUtilisateur->GetCopieDeUtilisateur(utilisateurs->NumeroSuperviseur()) : 0;
}

}  // namespace orv
