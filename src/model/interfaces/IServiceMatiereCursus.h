// The curriculum-subject service as the rest of the server calls it: the subjects of a
// curriculum or of a module, their nature, credits and shared labels, and their quotas
// per course type (contributions). Its getter finds it in a base's list of proxies.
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
#include "model/planning/MatiereCursus.h"

namespace orv {

// Abstract contract for attaching subjects to an element designated by a genre and a plain number,
// and for changing what hangs from that attachment. Three kinds of number link the calls:
// CreerLibelle gives a label number that CreerPourLElementDuGenre accepts, the latter gives a
// curriculum-subject number that the Modifier and Supprimer calls use, and ModifierQuotite gives a
// contribution number for EnleverApportCursus. Table forms take AOption and mostly return a
// Ref<IResultat>, while single forms return nothing. The descriptor after the struct mirrors the
// signatures and must be kept in step with them.
struct IServiceMatiereCursus : virtual IInterface {
    ORV_INTERFACE_ID("{87748C19-B65E-4845-B5BA-5BBD18251124}");
    // Must match both the pure virtual methods below and the ORV_METHODE entries of the
    // descriptor, which are 20 each.
    static constexpr int32_t NombreMethodes = 20;
    // A label carries its own AECTS value, separate from the one given for each curriculum
    // subject. The number returned in ANumeroCree is what lets several subjects refer to the same
    // label.
    virtual void CreerLibelle(const QString& ALibelle, double AECTS,
                              TNumero<TXiLibelleMatiereCursus>& ANumeroCree) = 0;
    // Two label-related numbers of different types meet here: ANumeroLibelle goes in and
    // designates an existing label, ANumeroCree comes out and designates the new curriculum
    // subject. ANumeroMatiere is a third kind, the subject itself, and cannot stand in for the
    // curriculum subject in later calls.
    virtual void CreerPourLElementDuGenre(TNumero<TXiMatiere> ANumeroMatiere, TypeGenreApport AGenre,
                                          uint32_t ANumeroElement, TypeNatureApport ANature, double AECTS,
                                          TNumero<TXiLibelleMatiereCursus> ANumeroLibelle,
                                          TNumero<TXiMatiereCursus>& ANumeroCree) = 0;
    // Takes two tables, subjects and elements, with a single genre, nature and AECTS for all of
    // them. Unlike CreerPourLElementDuGenre, it receives the label as text rather than as a
    // number, and it gives back a result instead of the created numbers.
    virtual Ref<IResultat> AjouterMatieresPourElementsDuGenre(
        const TTableauNumeros<TXiMatiere>& ATableauMatieres, TypeGenreApport AGenre,
        const TCardinalDynArray& ATableauElements, TypeNatureApport ANature, const QString& ALibelle,
        double AECTS, TypeOptionOperationTableau AOption) = 0;
    // Added and removed subjects are two tables of the same type, so exchanging them compiles and
    // reverses the request. The labels are the target; no element number is passed, only the
    // genre.
    virtual Ref<IResultat> ModifierMatieresDesLibelles(
        const TTableauNumeros<TXiMatiere>& ATableauMatieresAjoutees,
        const TTableauNumeros<TXiMatiere>& ATableauMatieresEnlevees, TypeGenreApport AGenre,
        const TTableauNumeros<TXiLibelleMatiereCursus>& ATableauLibelles,
        TypeOptionOperationTableau AOption) = 0;
    // The source comes first and the destination last, both plain uint32_t under one shared genre.
    // Exchanging them compiles and would copy in the wrong direction.
    virtual void DupliquerLesMatieresDeLElementDuGenre(uint32_t ANumeroElementADupliquer,
                                                       TypeGenreApport AGenre, uint32_t ANouvelElement) = 0;
    // Nature and AECTS are passed together, so a caller changing just one must supply the current
    // value of the other. ModifierNaturePourTableau and ModifierECTSPourTableau change them
    // separately.
    virtual void ModifierNatureEtECTS(TNumero<TXiMatiereCursus> ANumeroMatiereCursus,
                                      TypeNatureApport ANature, double AECTS) = 0;
    // The quota is located by curriculum subject and course type. ANumeroCree returns a
    // contribution number, the type EnleverApportCursus expects. ADuree is signed and its unit is
    // not expressed in the type, so callers and implementation must agree on it.
    virtual void ModifierQuotite(TNumero<TXiMatiereCursus> ANumeroMatiereCursus,
                                 TNumero<TXiTypologieCours> ANumeroType, int32_t ADuree,
                                 TNumero<TXiApportCursus>& ANumeroCree) = 0;
    // Applies one course type and one duration to the whole table. It has no output number, so a
    // caller needing the contribution numbers cannot get them from this signature.
    virtual Ref<IResultat> ModifierQuotitesPourTableau(
        const TTableauNumeros<TXiMatiereCursus>& ATableauMatieresCursus,
        TNumero<TXiTypologieCours> ANumeroType, int32_t ADuree, TypeOptionOperationTableau AOption) = 0;
    // One text is given for the whole table of labels, so the labels passed together are all asked
    // to take the same wording.
    virtual Ref<IResultat> ModifierTableauLibelles(
        const TTableauNumeros<TXiLibelleMatiereCursus>& ATableauLibelles, const QString& ALibelle,
        TypeGenreApport AGenreApport, TypeOptionOperationTableau AOption) = 0;
    virtual Ref<IResultat> ModifierNaturePourTableau(
        const TTableauNumeros<TXiMatiereCursus>& ATableauMatieresCursus, TypeNatureApport ANature,
        TypeOptionOperationTableau AOption) = 0;
    virtual Ref<IResultat> ModifierECTSPourTableau(
        const TTableauNumeros<TXiMatiereCursus>& ATableauMatieresCursus, double AECTS,
        TypeOptionOperationTableau AOption) = 0;
    // Addresses labels, not curriculum subjects: the table holds the kind of number CreerLibelle
    // returns. ModifierECTSPourTableau is the counterpart for curriculum subjects.
    virtual Ref<IResultat> ModifierECTSPourTableauLibelles(
        const TTableauNumeros<TXiLibelleMatiereCursus>& ATableauLibelles, double AECTS,
        TypeOptionOperationTableau AOption) = 0;
    virtual void Supprimer(TNumero<TXiMatiereCursus> ANumeroMatiereCursus) = 0;
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiMatiereCursus>& ATableauMatieresCursus,
                                            TypeOptionOperationTableau AOption) = 0;
    // Accepts curriculum subjects and labels in the same call. Failures are reported as a count in
    // ANombreEchecs, not as a Ref<IResultat>, so the signature does not tell the caller which
    // entries failed.
    virtual void SupprimerMatieresPourTableau(
        const TTableauNumeros<TXiMatiereCursus>& ATableauMatieresCursus,
        const TTableauNumeros<TXiLibelleMatiereCursus>& ATableauLibelles, int32_t& ANombreEchecs,
        TypeOptionOperationTableau AOption) = 0;
    // Takes AOption like the table forms but returns nothing, so its signature offers no result to
    // inspect.
    virtual void SupprimerApportsDeLElementDuGenre(TypeGenreApport AGenre, uint32_t ANumeroElement,
                                                   TypeOptionOperationTableau AOption) = 0;
    // The element number comes before the genre here, the reverse of
    // SupprimerApportsDeLElementDuGenre. Check the order when moving a call from one to the other.
    virtual void SupprimerApportDeLElementDuGenreEtMatiere(uint32_t ANumeroElement, TypeGenreApport AGenre,
                                                           TNumero<TXiMatiere> ANumeroMatiere) = 0;
    virtual Ref<IResultat> SupprimerApportsDeLElementDuGenreEtTableauMatieres(
        const TTableauNumeros<TXiMatiere>& ATableauMatieres, uint32_t ANumeroElement, TypeGenreApport AGenre,
        TypeOptionOperationTableau AOption) = 0;
    // Takes the contribution number itself, so it targets one quota, whereas Supprimer takes the
    // number of the curriculum subject.
    virtual void EnleverApportCursus(TNumero<TXiApportCursus> ANumeroApportCursus) = 0;
    virtual Ref<IResultat> EnleverTableauApportsCursus(
        const TTableauNumeros<TXiApportCursus>& ATableauApportsCursus,
        TypeOptionOperationTableau AOption) = 0;
};
// Entries keep the declaration order and the parameter order of each signature. "out " marks what
// comes back by reference: the ANumeroCree numbers and the failure count ANombreEchecs, which sits
// before AOption rather than last. A parameter renamed or moved above has to be changed here too,
// because these names are plain strings the compiler does not compare with the signatures.
ORV_INTERFACE_HORS_LIGNE(
    IServiceMatiereCursus, nullptr, ORV_METHODE(CreerLibelle, "ALibelle", "AECTS", "out ANumeroCree"),
    ORV_METHODE(CreerPourLElementDuGenre, "ANumeroMatiere", "AGenre", "ANumeroElement", "ANature", "AECTS",
                "ANumeroLibelle", "out ANumeroCree"),
    ORV_METHODE(AjouterMatieresPourElementsDuGenre, "ATableauMatieres", "AGenre", "ATableauElements",
                "ANature", "ALibelle", "AECTS", "AOption"),
    ORV_METHODE(ModifierMatieresDesLibelles, "ATableauMatieresAjoutees", "ATableauMatieresEnlevees", "AGenre",
                "ATableauLibelles", "AOption"),
    ORV_METHODE(DupliquerLesMatieresDeLElementDuGenre, "ANumeroElementADupliquer", "AGenre",
                "ANouvelElement"),
    ORV_METHODE(ModifierNatureEtECTS, "ANumeroMatiereCursus", "ANature", "AECTS"),
    ORV_METHODE(ModifierQuotite, "ANumeroMatiereCursus", "ANumeroType", "ADuree", "out ANumeroCree"),
    ORV_METHODE(ModifierQuotitesPourTableau, "ATableauMatieresCursus", "ANumeroType", "ADuree", "AOption"),
    ORV_METHODE(ModifierTableauLibelles, "ATableauLibelles", "ALibelle", "AGenreApport", "AOption"),
    ORV_METHODE(ModifierNaturePourTableau, "ATableauMatieresCursus", "ANature", "AOption"),
    ORV_METHODE(ModifierECTSPourTableau, "ATableauMatieresCursus", "AECTS", "AOption"),
    ORV_METHODE(ModifierECTSPourTableauLibelles, "ATableauLibelles", "AECTS", "AOption"),
    ORV_METHODE(Supprimer, "ANumeroMatiereCursus"),
    ORV_METHODE(SupprimerTableau, "ATableauMatieresCursus", "AOption"),
    ORV_METHODE(SupprimerMatieresPourTableau, "ATableauMatieresCursus", "ATableauLibelles",
                "out ANombreEchecs", "AOption"),
    ORV_METHODE(SupprimerApportsDeLElementDuGenre, "AGenre", "ANumeroElement", "AOption"),
    ORV_METHODE(SupprimerApportDeLElementDuGenreEtMatiere, "ANumeroElement", "AGenre", "ANumeroMatiere"),
    ORV_METHODE(SupprimerApportsDeLElementDuGenreEtTableauMatieres, "ATableauMatieres", "ANumeroElement",
                "AGenre", "AOption"),
    ORV_METHODE(EnleverApportCursus, "ANumeroApportCursus"),
    ORV_METHODE(EnleverTableauApportsCursus, "ATableauApportsCursus", "AOption"));

}  // namespace orv
