// The family service as the rest of the server calls it: families classify the planning's
// elements through their sub-families. Its getter finds it in a base's list of proxies.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/DynArray.h"
#include "foundation/types/Proxies.h"
#include "foundation/types/Resultat.h"
#include "foundation/types/TypeDesc.h"
#include "model/interfaces/OperationTableau.h"
#include "model/interfaces/ServicesPlanning.h"
#include "model/interfaces/TablesNumerotees.h"
#include "model/interfaces/services/DescripteurHorsLigne.h"
#include "model/planning/Famille.h"

namespace orv {

// Abstract contract for creating, changing and removing families and for attaching their
// sub-families to elements. Calls on one object mostly return nothing or hand back a new number
// through a reference, while the calls that take AOption return a Ref<IResultat>. An element is
// designated by a genre plus a plain uint32_t, whereas families, sub-families and relations have
// numbers typed by their table. The descriptor after the struct restates the methods and their
// parameter names, so the two must change together. IInterface is a virtual base, so a class
// implementing several such interfaces holds a single copy of it.
struct IServiceFamille : virtual IInterface {
    ORV_INTERFACE_ID("{F03530BA-EA0E-4920-A2B7-0D5319A62EF5}");
    // Equals the number of pure virtual methods below and of ORV_METHODE entries in the
    // descriptor. Adding or removing a method means changing all three places.
    static constexpr int32_t NombreMethodes = 17;
    // AGenres is a TypeGenresFamilles, the plural type that ModifierGenres also takes, not the
    // TypeGenreFamilles used where a single genre is named. The new family's number comes back in
    // ANumeroCree, since the method itself returns nothing.
    virtual void Creer(TypeGenresFamilles AGenres, const QString& ANom, TNumero<TXiFamille>& ANumeroCree) = 0;
    // ANumeroCree receives the number of the relation, not of a family or sub-family. It is the
    // kind of number SupprimerTableauRelationsFamille takes.
    virtual void AjouterSousFamilleAElement(TNumero<TXiSousFamille> ANumeroSousFamille,
                                            TypeGenreFamilles AGenreFamille, uint32_t ANumeroArticle,
                                            TNumero<TXiRelationFamille>& ANumeroCree) = 0;
    // One genre covers the whole of ATableauArticles, so elements of different genres need
    // separate calls. The two sub-family tables have the same type: swapping them compiles without
    // a warning, so check their order at each call.
    virtual Ref<IResultat> AffecterSousFamillesElements(
        TypeGenreFamilles AGenreElements, const TCardinalDynArray& ATableauArticles,
        const TTableauNumeros<TXiSousFamille>& ATableauSousFamillesCocheVerte,
        const TTableauNumeros<TXiSousFamille>& ATableauSousFamillesCocheGrise,
        TypeOptionOperationTableau AOption) = 0;
    // Source and destination are both plain uint32_t, with the genre between them, and one genre
    // serves for both. The source comes first; the compiler cannot notice the two being exchanged.
    virtual void DupliquerPourLElementDuGenre(uint32_t ANumeroElementADupliquer,
                                              TypeGenreFamilles AGenreFamille,
                                              uint32_t ANumeroNouvelElement) = 0;
    virtual void ModifierNom(TNumero<TXiFamille> ANumeroFamille, const QString& ANom) = 0;
    virtual void ModifierPublication(TNumero<TXiFamille> ANumeroFamille, bool AEstPublie) = 0;
    virtual void ModifierProprietaire(TNumero<TXiFamille> ANumeroFamille,
                                      TNumero<TXiCopieUtilisateur> ANumeroProprietaire) = 0;
    // One owner is applied to the whole table; giving families different owners takes one call per
    // owner.
    virtual Ref<IResultat> ModifierProprietaireTableau(const TTableauNumeros<TXiFamille>& ATableauFamilles,
                                                       TNumero<TXiCopieUtilisateur> ANumeroProprietaire,
                                                       TypeOptionOperationTableau AOption) = 0;
    virtual void AjouterGenre(TNumero<TXiFamille> ANumeroFamille, TypeGenreFamilles AGenre) = 0;
    // Additions and removals travel in one call: to replace genre A with genre B, pass B in
    // AGenresAjoutes and A in AGenresSoustraits. Both have the same type, so their order matters.
    // Although it targets a single family, it takes AOption and returns a result like the table
    // forms.
    virtual Ref<IResultat> ModifierGenres(TNumero<TXiFamille> ANumeroFamille,
                                          TypeGenresFamilles AGenresAjoutes,
                                          TypeGenresFamilles AGenresSoustraits,
                                          TypeOptionOperationTableau AOption) = 0;
    virtual Ref<IResultat> ModifierGenresTableau(const TTableauNumeros<TXiFamille>& ATableauFamilles,
                                                 TypeGenresFamilles AGenresAjoutes,
                                                 TypeGenresFamilles AGenresSoustraits,
                                                 TypeOptionOperationTableau AOption) = 0;
    virtual void Supprimer(TNumero<TXiFamille> ANumeroFamille) = 0;
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiFamille>& ATableauFamilles,
                                            TypeOptionOperationTableau AOption) = 0;
    // Works on relation numbers, so it undoes attachments that may belong to different elements
    // and genres in one call.
    virtual Ref<IResultat> SupprimerTableauRelationsFamille(
        const TTableauNumeros<TXiRelationFamille>& ATableauRelationsFamilles,
        TypeOptionOperationTableau AOption) = 0;
    // Names the attachment by sub-family, genre and element, so a caller need not have kept the
    // relation number given by AjouterSousFamilleAElement.
    virtual void EnleverSousFamilleAElement(TNumero<TXiSousFamille> ANumeroSousFamille,
                                            TypeGenreFamilles AGenreFamille, uint32_t ANumeroArticle) = 0;
    // Takes no sub-family: the genre and the element alone select what is detached.
    virtual Ref<IResultat> EnleverSousFamillesAElementDuGenre(TypeGenreFamilles AGenreFamille,
                                                              uint32_t ANumeroArticle,
                                                              TypeOptionOperationTableau AOption) = 0;
    virtual void EnleverGenre(TNumero<TXiFamille> ANumeroFamille, TypeGenreFamilles AGenre) = 0;
};
// Entries follow the declaration order, and each lists its parameters in signature order. The "out
// " prefix marks the reference parameters that carry a value back, here the two ANumeroCree. No
// two methods share a name, so the bare name in ORV_METHODE is enough to pick one; an overload
// would break that.
ORV_INTERFACE_HORS_LIGNE(
    IServiceFamille, nullptr, ORV_METHODE(Creer, "AGenres", "ANom", "out ANumeroCree"),
    ORV_METHODE(AjouterSousFamilleAElement, "ANumeroSousFamille", "AGenreFamille", "ANumeroArticle",
                "out ANumeroCree"),
    ORV_METHODE(AffecterSousFamillesElements, "AGenreElements", "ATableauArticles",
                "ATableauSousFamillesCocheVerte", "ATableauSousFamillesCocheGrise", "AOption"),
    ORV_METHODE(DupliquerPourLElementDuGenre, "ANumeroElementADupliquer", "AGenreFamille",
                "ANumeroNouvelElement"),
    ORV_METHODE(ModifierNom, "ANumeroFamille", "ANom"),
    ORV_METHODE(ModifierPublication, "ANumeroFamille", "AEstPublie"),
    ORV_METHODE(ModifierProprietaire, "ANumeroFamille", "ANumeroProprietaire"),
    ORV_METHODE(ModifierProprietaireTableau, "ATableauFamilles", "ANumeroProprietaire", "AOption"),
    ORV_METHODE(AjouterGenre, "ANumeroFamille", "AGenre"),
    ORV_METHODE(ModifierGenres, "ANumeroFamille", "AGenresAjoutes", "AGenresSoustraits", "AOption"),
    ORV_METHODE(ModifierGenresTableau, "ATableauFamilles", "AGenresAjoutes", "AGenresSoustraits", "AOption"),
    ORV_METHODE(Supprimer, "ANumeroFamille"), ORV_METHODE(SupprimerTableau, "ATableauFamilles", "AOption"),
    ORV_METHODE(SupprimerTableauRelationsFamille, "ATableauRelationsFamilles", "AOption"),
    ORV_METHODE(EnleverSousFamilleAElement, "ANumeroSousFamille", "AGenreFamille", "ANumeroArticle"),
    ORV_METHODE(EnleverSousFamillesAElementDuGenre, "AGenreFamille", "ANumeroArticle", "AOption"),
    ORV_METHODE(EnleverGenre, "ANumeroFamille", "AGenre"));

}  // namespace orv
