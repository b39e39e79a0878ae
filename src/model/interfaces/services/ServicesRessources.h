// The remote service interfaces of the resources and their kinds: the resource service, staff,
// classes, groups, options, teachers, rooms, TD groups, curriculum assignments, partitions.
// Each is known by its GUID (model/interfaces/ServicesPlanning.h holds their identity table).
#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Version.h"
#include "foundation/types/ConversionChaine.h"
#include "foundation/types/Proxies.h"
#include "foundation/types/Resultat.h"
#include "foundation/types/TypeDesc.h"
#include "foundation/types/TypeDomaine.h"
#include "model/interfaces/OperationTableau.h"
#include "model/interfaces/TablesNumerotees.h"
#include "model/interfaces/services/DescripteurHorsLigne.h"
#include "model/planning/GenreDisponibilite.h"
#include "model/planning/Ressource.h"
#include "model/reference/EspacePointNet.h"

namespace orv {

// Declares the interfaces through which resources are created, changed, linked and deleted, in
// process or over the wire, each paired with a descriptor that lists its methods and parameter
// names. IServiceRessource holds the common operations; the class, group, option, teacher, room
// and TD interfaces name its descriptor as their parent but inherit only IInterface in C++. Calls
// pass typed numbers (TNumero), hand back created numbers through reference parameters marked
// "out" in the descriptor, and report through exceptions or a returned IResultat. For each
// interface the virtual methods, the NombreMethodes constant and the ORV_METHODE entries follow
// one order and have to change together.
struct TypeMotifAbsence;
class TFluxSerialisable;

// Outcome of adding or removing one availability on one resource, handed back beside the IResultat
// by AjouterUneDisponibilite and EnleverUneDisponibilite. It is held in one byte and numbered from
// zero in the order written, so RMI_OK is 0, RMI_Partielle 1, RMI_Protege 2 and RMI_Erreur 3; a
// value inserted in the middle would shift the later ones.
enum class TypeResultatModificationDisponibilite : uint8_t { RMI_OK, RMI_Partielle, RMI_Protege, RMI_Erreur };
// The strings repeat the enumerators one for one and in the same order, so a new value needs its
// name at the same position here.
ORV_ENUMERATION(TypeResultatModificationDisponibilite, "RMI_OK", "RMI_Partielle", "RMI_Protege",
                "RMI_Erreur");

// What a resource service that does not offer a method does when it is called: the kinds
// services and the stand-ins of tests override only what they serve.
[[noreturn]] inline void ServiceRessourceNonOffert(const char* AMethode) {
    // The names passed in are plain ASCII, for which the Latin-1 conversion is exact. Since the
    // function never returns, methods declared to return a Ref<IResultat> can have this call as
    // their whole body with no return statement. Reference parameters of such a call keep whatever
    // the caller had put in them.
    throw ENotSupportedException(QString::fromLatin1(AMethode));
}

// The 60 methods in slot order (the wire's order). Those the server calls in process are
// abstract; the others raise ENotSupportedException until a service overrides them.
struct IServiceRessource : virtual IInterface {
    // IInterface is a virtual base, so a service class that implements this interface together
    // with IServiceClasse, for instance, holds a single IInterface subobject instead of two.
    ORV_INTERFACE_ID("{32B01E50-A3AD-4153-90CA-120E403F01B4}");
    // This count is also the offset of the interfaces that extend this one on the wire: with 60
    // methods here, the first own method of a class, room or teacher service is the 61st. A method
    // added or removed here therefore moves all of theirs as well.
    static constexpr int32_t NombreMethodes = 60;
    // clang-format off
    virtual void CreerRessource(TypeGenreRessource /*AGenre*/, const QString& /*ACode*/, const QString& /*ANom*/, const QString& /*APrenom*/, TNumero<TXiPartition>/*ANumeroPartition*/, bool /*ACreerRelationsTDs*/, uint32_t /*AEffectif*/, int32_t /*AApportAnnuel*/, TNumero<TXiRessource>& /*ANumeroCree*/) { ServiceRessourceNonOffert("CreerRessource"); }
    // Only the source and a partition go in; the number of the copy comes back in ANumeroCree. As
    // with the other methods that have a body here, an override whose signature drifts from this
    // one and is not marked override compiles as an unrelated function, and callers through the
    // interface still get ENotSupportedException.
    virtual void Dupliquer(TNumero<TXiRessource>/*ANumeroRessource*/, TNumero<TXiPartition>/*ANumeroPartition*/, TNumero<TXiRessource>& /*ANumeroCree*/) { ServiceRessourceNonOffert("Dupliquer"); }
    // Twelve arguments, with four booleans side by side at the start and a fifth after the
    // partitions, so a swapped pair compiles without a word; check calls against the names in the
    // descriptor. The numbers created come back as a table, separately from the returned
    // IResultat.
    virtual Ref<IResultat> CreationAutomatiqueTDOptions(bool /*AAvecCodePromo*/, bool /*AAvecNomPromo*/, bool /*AAvecNomPartition*/, bool /*AHorsDecomptesHoraires*/, const QString& /*AModeLeCode*/, const QString& /*AModeLeNom*/, uint32_t /*ANombreACreer*/, const TTableauNumeros<TXiPartition>& /*ATableauPartitions*/, bool /*ACreerTD*/, int32_t /*ATailleMaxDiplEtPart*/, TypeOptionOperationTableau /*AOption*/, TTableauNumeros<TXiRessource>& /*ATableauResultat*/) { ServiceRessourceNonOffert("CreationAutomatiqueTDOptions"); }
    // A relation and a link are two different records between two resources: this method yields a
    // TXiRelationRessources number, AjouterLien a TXiLiensPartie one. They are also removed by
    // different methods, SupprimerRelationsEntreLesRessources and SupprimerLien.
    virtual void CreerRelationRessources(TNumero<TXiRessource>/*ANumeroRessource1*/, TNumero<TXiRessource>/*ANumeroRessource2*/, TNumero<TXiRelationRessources>& /*ANumeroCree*/) { ServiceRessourceNonOffert("CreerRelationRessources"); }
    // One of the 15 abstract methods of the 60. A service that leaves one of them out cannot be
    // instantiated, so the gap shows at compile time, whereas a forgotten override among the other
    // 45 shows only when the call raises.
    virtual void AjouterLien(TNumero<TXiRessource>ANumeroRessource1, TNumero<TXiRessource>ANumeroRessource2, TNumero<TXiLiensPartie>& ANumeroCree) = 0;
    // The output ANbLiensCrees comes before AOption and not last, and the descriptor entry keeps
    // that place, so signature and entry must be matched position by position. It tells the caller
    // how many links were made, which need not be guessed from the length of the table.
    virtual Ref<IResultat> AjouterLiensAvecTableau(const TTableauNumeros<TXiRessource>& /*ATableauRessources*/, TNumero<TXiRessource>/*ANumeroRessource*/, int32_t& /*ANbLiensCrees*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("AjouterLiensAvecTableau"); }
    // The label is a record of its own, whose number comes back in ANumeroCree. Its counterpart
    // EffacerLibelleClasse takes the resource and not the label, so the caller need not keep that
    // number in order to clear it.
    virtual void AjouterLibelleClasse(TNumero<TXiRessource>ANumeroRessource, const QString& ALibelle, bool APourCreation, TNumero<TXiLibelleClasse>& ANumeroCree) = 0;
    // The number of the new relation is the fourth of five arguments, ahead of
    // ANumeroMatierePerso. Both subject numbers have the same type and stand at positions two and
    // five, so exchanging them is not caught by the compiler.
    virtual void AjouterMatiere(TNumero<TXiRessource>/*ANumeroRessource*/, TNumero<TXiMatiere>/*ANumeroMatiere*/, TypeGenreRessource /*AGenreRessource*/, TNumero<TXiRelationRessourceMatiere>& /*ANumeroRelationCreee*/, TNumero<TXiMatiere>/*ANumeroMatierePerso*/) { ServiceRessourceNonOffert("AjouterMatiere"); }
    virtual Ref<IResultat> AjouterMatiereAuTableau(const TTableauNumeros<TXiRessource>& /*ATableauRessources*/, TNumero<TXiMatiere>/*ANumeroMatiere*/, TypeGenreRessource /*AGenreRessource*/, TNumero<TXiMatiere>/*ANumeroMatierePerso*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("AjouterMatiereAuTableau"); }
    // Resources, groups and users are three separate tables under a single option.
    // EnleverProtectionsAuTableau takes the same four arguments in the same order and is the
    // removing counterpart.
    virtual Ref<IResultat> AjouterProtectionsAuTableau(const TTableauNumeros<TXiRessource>& /*ATableauRessources*/, const TTableauNumeros<TXiCopieGroupeUtilisateur>& /*ATableauGroupes*/, const TTableauNumeros<TXiCopieUtilisateur>& /*ATableauUsers*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("AjouterProtectionsAuTableau"); }
    // ARessource is a non-const reference: the caller has to own a modifiable TypeRessource and
    // should not count on finding it unchanged after the call.
    virtual void Modifier(TNumero<TXiRessource>ANumeroRessource, TypeRessource& ARessource) = 0;
    // Compulsory for one resource only. The table form that follows raises by default, so a
    // service able to rename one resource does not thereby rename several.
    virtual void ModifierNom(TNumero<TXiRessource>ANumeroRessource, const QString& ANom) = 0;
    virtual Ref<IResultat> ModifierNomTableau(const TTableauNumeros<TXiRessource>& /*ATableauRessources*/, const QString& /*ANom*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("ModifierNomTableau"); }
    virtual void ModifierCode(TNumero<TXiRessource>/*ANumeroRessource*/, const QString& /*ACode*/) { ServiceRessourceNonOffert("ModifierCode"); }
    virtual Ref<IResultat> ModifierCodeTableau(const TTableauNumeros<TXiRessource>& /*ATableauRessources*/, const QString& /*ACode*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("ModifierCodeTableau"); }
    // This interface has no form for a single resource; to colour one, pass a table holding just
    // its number.
    virtual Ref<IResultat> ModifierCouleurTableau(const TTableauNumeros<TXiRessource>& /*ATableauRessources*/, TColor /*ACouleur*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("ModifierCouleurTableau"); }
    virtual void ModifierMaxHeuresJour(TNumero<TXiRessource>/*ANumeroRessource*/, int32_t /*AMaxHeuresJour*/) { ServiceRessourceNonOffert("ModifierMaxHeuresJour"); }
    // Table form of ModifierMaxHeuresJour above, while ModifierMHHDuTableau is that of
    // ModifierMaxHeuresHebdo. Both limits are plain int32_t values, so a daily figure handed to
    // the weekly method compiles.
    virtual Ref<IResultat> ModifierMHJDuTableau(const TTableauNumeros<TXiRessource>& /*ATableauRessources*/, int32_t /*AMaxHeuresJour*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("ModifierMHJDuTableau"); }
    virtual Ref<IResultat> ModifierMHHDuTableau(const TTableauNumeros<TXiRessource>& /*ATableauRessources*/, int32_t /*AMaxHeuresHebdo*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("ModifierMHHDuTableau"); }
    virtual void ModifierMaxHeuresHebdo(TNumero<TXiRessource>/*ANumeroRessource*/, int32_t /*AMaxHeuresHebdo*/) { ServiceRessourceNonOffert("ModifierMaxHeuresHebdo"); }
    virtual Ref<IResultat> ModifierEffectifDuTableau(const TTableauNumeros<TXiRessource>& /*ATableauRessources*/, int32_t /*AEffectif*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("ModifierEffectifDuTableau"); }
    // The size is signed here but unsigned in the creation methods, and a value moved from one to
    // the other converts silently: -1 is accepted as such here, yet becomes 4294967295 when given
    // to CreerRessource.
    virtual void ModifierEffectifSaisi(TNumero<TXiRessource>ANumeroRessource, int32_t AEffectif) = 0;
    virtual void ModifierPublication(TNumero<TXiRessource>/*ANumeroRessource*/, bool /*AEstPublie*/) { ServiceRessourceNonOffert("ModifierPublication"); }
    virtual Ref<IResultat> ModifierPublicationTableau(const TTableauNumeros<TXiRessource>& /*ATableauRessources*/, bool /*AEstPublie*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("ModifierPublicationTableau"); }
    virtual void ModifierAccesLimite(TNumero<TXiRessource>/*ANumeroRessource*/, TypeProtectionAcces /*AProtection*/, TNumero<TXiCopieUtilisateur>/*ANumeroCopieUtilisateur*/) { ServiceRessourceNonOffert("ModifierAccesLimite"); }
    virtual Ref<IResultat> ModifierAccesLimiteTableau(const TTableauNumeros<TXiRessource>& /*ATableauRessources*/, TypeProtectionAcces /*AProtection*/, TNumero<TXiCopieUtilisateur>/*ANumeroCopieUtilisateur*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("ModifierAccesLimiteTableau"); }
    virtual void ModifierCalendrier(TNumero<TXiRessource>/*ANumeroRessource*/, TNumero<TXiCalendrier>/*ANumeroCalendrier*/) { ServiceRessourceNonOffert("ModifierCalendrier"); }
    virtual Ref<IResultat> ModifierCalendrierDuTableau(const TTableauNumeros<TXiRessource>& /*ATableauRessources*/, TNumero<TXiCalendrier>/*ANumeroCalendrier*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("ModifierCalendrierDuTableau"); }
    virtual void ModifierProprio(TNumero<TXiRessource>/*ANumeroRessource*/, TNumero<TXiCopieUtilisateur>/*ANumeroCopieUtilisateur*/) { ServiceRessourceNonOffert("ModifierProprio"); }
    virtual Ref<IResultat> ModifierProprioTableau(const TTableauNumeros<TXiRessource>& /*ATableauRessources*/, TNumero<TXiCopieUtilisateur>/*ANumeroCopieUtilisateur*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("ModifierProprioTableau"); }
    // Three identifiers are kept apart: this one, the one for connection and the CAS one. Each has
    // its own setter and its own clearing method for a table, so changing or clearing one leaves
    // the calls for the other two to be made separately. The connection setter is the only one of
    // the three setters with a default that raises.
    virtual void ModifierIdentifiant(TNumero<TXiRessource>ANumeroRessource, const QString& AIdentifiant) = 0;
    virtual void ModifierIdentifiantConnexion(TNumero<TXiRessource>/*ANumeroRessource*/, const QString& /*AIdentifiant*/) { ServiceRessourceNonOffert("ModifierIdentifiantConnexion"); }
    // AAjout selects the direction of the change, so one method serves for adding to the modified
    // domain and for taking away from it; there is no separate removing call to keep in step.
    virtual void MettreAJourDomaineModifie(TNumero<TXiRessource>ANumeroRessource, bool AAjout, TypeDomaine ADomaine) = 0;
    // ANumeroMatiere and ANumeroMatierePerso are neighbours of the same type, subject first and
    // personal subject second; a swap compiles and would change the wrong one.
    virtual void ModifierMatierePerso(TNumero<TXiRessource>/*ANumeroRessource*/, TNumero<TXiMatiere>/*ANumeroMatiere*/, TNumero<TXiMatiere>/*ANumeroMatierePerso*/, bool /*AUniquement*/) { ServiceRessourceNonOffert("ModifierMatierePerso"); }
    virtual Ref<IResultat> ModifierMatierePersoDuTableau(const TTableauNumeros<TXiRessource>& /*ATableauRessources*/, TNumero<TXiMatiere>/*ANumeroMatiere*/, TNumero<TXiMatiere>/*ANumeroMatierePerso*/, bool /*AUniquement*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("ModifierMatierePersoDuTableau"); }
    // Four int32_t stand in a row and are told apart by position alone: a call with 0, 4, 2, 5
    // means first day 0, last day 4, first place 2, last place 5. The answer is twofold, AResultat
    // giving the kind of outcome and the returned IResultat going with it.
    virtual Ref<IResultat> AjouterUneDisponibilite(TNumero<TXiRessource>ANumeroRessource, TypeGenreDisponibilite AGenreDispo, TypeDomaine ADomaine, int32_t APremierJour, int32_t ADernierJour, int32_t APlaceJourDebut, int32_t APlaceJourFin, TypeResultatModificationDisponibilite& AResultat) = 0;
    // One AResultat cannot describe several resources, so three counters take its place: fully
    // handled, partly handled and protected. None of them stands for RMI_Erreur, so the counters
    // alone cannot tell a caller that a resource ended in error.
    virtual Ref<IResultat> AjouterUneDisponibiliteAuTableau(const TTableauNumeros<TXiRessource>& /*ATableauRessources*/, TypeGenreDisponibilite /*AGenreDispo*/, TypeDomaine /*ADomaine*/, int32_t /*APremierJour*/, int32_t /*ADernierJour*/, int32_t /*APlaceJourDebut*/, int32_t /*APlaceJourFin*/, int32_t& /*ANbTotalementTraites*/, int32_t& /*ANbTraitesPartiellement*/, int32_t& /*ANbProteges*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("AjouterUneDisponibiliteAuTableau"); }
    // Not a shorter AjouterUneDisponibilite: it takes a single range from ADebut to AFin instead
    // of separate days and places, puts the domain before the kind, and returns nothing, so it has
    // no way to answer that the change was only partial.
    virtual void AjouterDisponibilite(TNumero<TXiRessource>/*ANumeroRessource*/, int32_t /*ADebut*/, int32_t /*AFin*/, TypeDomaine /*ADomaine*/, TypeGenreDisponibilite /*AGenre*/) { ServiceRessourceNonOffert("AjouterDisponibilite"); }
    virtual Ref<IResultat> AjouterPartitionsAuTableau(const TTableauNumeros<TXiRessource>& /*ATableauRessources*/, const TTableauNumeros<TXiPartition>& /*ATableauPartition*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("AjouterPartitionsAuTableau"); }
    // No kind, domain or range is passed, so the call cannot be limited to some of the
    // availabilities; EnleverUneDisponibilite is the selective form.
    virtual void SupprimerDisponibilites(TNumero<TXiRessource>ANumeroRessource) = 0;
    virtual void Supprimer(TNumero<TXiRessource>/*ANumeroRessource*/) { ServiceRessourceNonOffert("Supprimer"); }
    // Deletion is compulsory in this table form only, since Supprimer above raises by default.
    // Code that holds any IServiceRessource and has one resource to delete can rely on this method
    // being implemented, with a table of one number.
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiRessource>& ATableauRessources, TypeOptionOperationTableau AOption) = 0;
    virtual void SupprimerRelationsEntreLesRessources(TNumero<TXiRessource>/*ANumeroRessource1*/, TNumero<TXiRessource>/*ANumeroRessource2*/) { ServiceRessourceNonOffert("SupprimerRelationsEntreLesRessources"); }
    // The three methods that remove links all take AMemeObligatoire, so the caller has to decide
    // about mandatory links each time. This one returns nothing, while SupprimerLiensAvecTableau
    // and SupprimerTousLesLiens, which can touch several links, return an IResultat.
    virtual void SupprimerLien(TNumero<TXiRessource>ANumeroRessource1, TNumero<TXiRessource>ANumeroRessource2, bool AMemeObligatoire) = 0;
    virtual Ref<IResultat> SupprimerLiensAvecTableau(const TTableauNumeros<TXiRessource>& /*ATableauRessources*/, TNumero<TXiRessource>/*ANumeroRessource*/, bool /*AMemeObligatoire*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("SupprimerLiensAvecTableau"); }
    // Starts from a single resource but can touch many links, hence the same shape as a table
    // operation: an AOption going in and an IResultat coming out.
    virtual Ref<IResultat> SupprimerTousLesLiens(TNumero<TXiRessource>ANumeroRessource, bool AMemeObligatoire, TypeOptionOperationTableau AOption) = 0;
    virtual void EffacerLibelleClasse(TNumero<TXiRessource>/*ANumeroRessource*/) { ServiceRessourceNonOffert("EffacerLibelleClasse"); }
    // The kind comes before the subject here, the reverse of AjouterMatiere, where the subject
    // comes first. EnleverMatieresAuTableau takes no kind at all.
    virtual void EnleverMatiere(TNumero<TXiRessource>/*ANumeroRessource*/, TypeGenreRessource /*AGenreRessource*/, TNumero<TXiMatiere>/*ANumeroMatiere*/) { ServiceRessourceNonOffert("EnleverMatiere"); }
    virtual Ref<IResultat> EnleverToutesLesMatieres(TNumero<TXiRessource>/*ANumeroRessource*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("EnleverToutesLesMatieres"); }
    virtual Ref<IResultat> EnleverMatieresAuTableau(const TTableauNumeros<TXiRessource>& /*ATableauRessources*/, const TTableauNumeros<TXiMatiere>& /*ATableauMatieres*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("EnleverMatieresAuTableau"); }
    virtual Ref<IResultat> EnleverProtections(TNumero<TXiRessource>/*ANumeroRessource*/, const TTableauNumeros<TXiCopieGroupeUtilisateur>& /*ATableauGroupes*/, const TTableauNumeros<TXiCopieUtilisateur>& /*ATableauUsers*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("EnleverProtections"); }
    // The table form is the compulsory one; EnleverProtections, for a single resource, raises
    // unless overridden. Passing a table with one resource here gives the same reach.
    virtual Ref<IResultat> EnleverProtectionsAuTableau(const TTableauNumeros<TXiRessource>& ATableauRessources, const TTableauNumeros<TXiCopieGroupeUtilisateur>& ATableauGroupes, const TTableauNumeros<TXiCopieUtilisateur>& ATableauUsers, TypeOptionOperationTableau AOption) = 0;
    // Takes the same eight arguments as AjouterUneDisponibilite in the same order, so the two
    // calls differ only in direction. A change to one signature normally has to be made in the
    // other, and in both descriptor entries.
    virtual Ref<IResultat> EnleverUneDisponibilite(TNumero<TXiRessource>ANumeroRessource, TypeGenreDisponibilite AGenreDispo, TypeDomaine ADomaine, int32_t APremierJour, int32_t ADernierJour, int32_t APlaceJourDebut, int32_t APlaceJourFin, TypeResultatModificationDisponibilite& AResultat) = 0;
    virtual Ref<IResultat> EnleverUneDisponibiliteDuTableau(const TTableauNumeros<TXiRessource>& /*ATableauRessources*/, TypeGenreDisponibilite /*AGenreDispo*/, TypeDomaine /*ADomaine*/, int32_t /*APremierJour*/, int32_t /*ADernierJour*/, int32_t /*APlaceJourDebut*/, int32_t /*APlaceJourFin*/, int32_t& /*ANbTotalementTraites*/, int32_t& /*ANbTraitesPartiellement*/, int32_t& /*ANbProteges*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("EnleverUneDisponibiliteDuTableau"); }
    virtual Ref<IResultat> EnleverToutesLesProtections(TNumero<TXiRessource>/*ANumeroRessource*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("EnleverToutesLesProtections"); }
    // Clearing exists for tables only, here and for the CAS and connection identifiers below; a
    // single resource is passed as a table of one.
    virtual Ref<IResultat> EffacerIdentifiantTableau(const TTableauNumeros<TXiRessource>& /*ATableauRessources*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("EffacerIdentifiantTableau"); }
    virtual void ModifierIdentifiantCAS(TNumero<TXiRessource>ANumeroRessource, const QString& AIdentifiantCAS) = 0;
    virtual Ref<IResultat> EffacerIdentifiantCASTableau(const TTableauNumeros<TXiRessource>& /*ATableauRessources*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("EffacerIdentifiantCASTableau"); }
    virtual Ref<IResultat> EffacerIdentifiantConnexionTableau(const TTableauNumeros<TXiRessource>& /*ATableauRessources*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("EffacerIdentifiantConnexionTableau"); }
    // The argument is the number of the protection record itself, not of the resource it protects.
    // This is the 60th and last resource method: one added after it would take place 61, where the
    // extending interfaces now have their Creer.
    virtual void SupprimerProtection(TNumero<TXiProtectionRessource>/*ANumeroProtectionRessource*/) { ServiceRessourceNonOffert("SupprimerProtection"); }
    // clang-format on
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServiceRessource, nullptr,
    ORV_METHODE(CreerRessource, "AGenre", "ACode", "ANom", "APrenom", "ANumeroPartition", "ACreerRelationsTDs", "AEffectif", "AApportAnnuel", "out ANumeroCree"),
    ORV_METHODE(Dupliquer, "ANumeroRessource", "ANumeroPartition", "out ANumeroCree"),
    ORV_METHODE(CreationAutomatiqueTDOptions, "AAvecCodePromo", "AAvecNomPromo", "AAvecNomPartition", "AHorsDecomptesHoraires", "AModeLeCode", "AModeLeNom", "ANombreACreer", "ATableauPartitions", "ACreerTD", "ATailleMaxDiplEtPart", "AOption", "out ATableauResultat"),
    ORV_METHODE(CreerRelationRessources, "ANumeroRessource1", "ANumeroRessource2", "out ANumeroCree"),
    ORV_METHODE(AjouterLien, "ANumeroRessource1", "ANumeroRessource2", "out ANumeroCree"),
    ORV_METHODE(AjouterLiensAvecTableau, "ATableauRessources", "ANumeroRessource", "out ANbLiensCrees", "AOption"),
    ORV_METHODE(AjouterLibelleClasse, "ANumeroRessource", "ALibelle", "APourCreation", "out ANumeroCree"),
    ORV_METHODE(AjouterMatiere, "ANumeroRessource", "ANumeroMatiere", "AGenreRessource", "out ANumeroRelationCreee", "ANumeroMatierePerso"),
    ORV_METHODE(AjouterMatiereAuTableau, "ATableauRessources", "ANumeroMatiere", "AGenreRessource", "ANumeroMatierePerso", "AOption"),
    ORV_METHODE(AjouterProtectionsAuTableau, "ATableauRessources", "ATableauGroupes", "ATableauUsers", "AOption"),
    ORV_METHODE(Modifier, "ANumeroRessource", "ARessource"),
    ORV_METHODE(ModifierNom, "ANumeroRessource", "ANom"),
    ORV_METHODE(ModifierNomTableau, "ATableauRessources", "ANom", "AOption"),
    ORV_METHODE(ModifierCode, "ANumeroRessource", "ACode"),
    ORV_METHODE(ModifierCodeTableau, "ATableauRessources", "ACode", "AOption"),
    ORV_METHODE(ModifierCouleurTableau, "ATableauRessources", "ACouleur", "AOption"),
    ORV_METHODE(ModifierMaxHeuresJour, "ANumeroRessource", "AMaxHeuresJour"),
    ORV_METHODE(ModifierMHJDuTableau, "ATableauRessources", "AMaxHeuresJour", "AOption"),
    ORV_METHODE(ModifierMHHDuTableau, "ATableauRessources", "AMaxHeuresHebdo", "AOption"),
    ORV_METHODE(ModifierMaxHeuresHebdo, "ANumeroRessource", "AMaxHeuresHebdo"),
    ORV_METHODE(ModifierEffectifDuTableau, "ATableauRessources", "AEffectif", "AOption"),
    ORV_METHODE(ModifierEffectifSaisi, "ANumeroRessource", "AEffectif"),
    ORV_METHODE(ModifierPublication, "ANumeroRessource", "AEstPublie"),
    ORV_METHODE(ModifierPublicationTableau, "ATableauRessources", "AEstPublie", "AOption"),
    ORV_METHODE(ModifierAccesLimite, "ANumeroRessource", "AProtection", "ANumeroCopieUtilisateur"),
    ORV_METHODE(ModifierAccesLimiteTableau, "ATableauRessources", "AProtection", "ANumeroCopieUtilisateur", "AOption"),
    ORV_METHODE(ModifierCalendrier, "ANumeroRessource", "ANumeroCalendrier"),
    ORV_METHODE(ModifierCalendrierDuTableau, "ATableauRessources", "ANumeroCalendrier", "AOption"),
    ORV_METHODE(ModifierProprio, "ANumeroRessource", "ANumeroCopieUtilisateur"),
    ORV_METHODE(ModifierProprioTableau, "ATableauRessources", "ANumeroCopieUtilisateur", "AOption"),
    ORV_METHODE(ModifierIdentifiant, "ANumeroRessource", "AIdentifiant"),
    ORV_METHODE(ModifierIdentifiantConnexion, "ANumeroRessource", "AIdentifiant"),
    ORV_METHODE(MettreAJourDomaineModifie, "ANumeroRessource", "AAjout", "ADomaine"),
    ORV_METHODE(ModifierMatierePerso, "ANumeroRessource", "ANumeroMatiere", "ANumeroMatierePerso", "AUniquement"),
    ORV_METHODE(ModifierMatierePersoDuTableau, "ATableauRessources", "ANumeroMatiere", "ANumeroMatierePerso", "AUniquement", "AOption"),
    ORV_METHODE(AjouterUneDisponibilite, "ANumeroRessource", "AGenreDispo", "ADomaine", "APremierJour", "ADernierJour", "APlaceJourDebut", "APlaceJourFin", "out AResultat"),
    ORV_METHODE(AjouterUneDisponibiliteAuTableau, "ATableauRessources", "AGenreDispo", "ADomaine", "APremierJour", "ADernierJour", "APlaceJourDebut", "APlaceJourFin", "out ANbTotalementTraites", "out ANbTraitesPartiellement", "out ANbProteges", "AOption"),
    ORV_METHODE(AjouterDisponibilite, "ANumeroRessource", "ADebut", "AFin", "ADomaine", "AGenre"),
    ORV_METHODE(AjouterPartitionsAuTableau, "ATableauRessources", "ATableauPartition", "AOption"),
    ORV_METHODE(SupprimerDisponibilites, "ANumeroRessource"),
    ORV_METHODE(Supprimer, "ANumeroRessource"),
    ORV_METHODE(SupprimerTableau, "ATableauRessources", "AOption"),
    ORV_METHODE(SupprimerRelationsEntreLesRessources, "ANumeroRessource1", "ANumeroRessource2"),
    ORV_METHODE(SupprimerLien, "ANumeroRessource1", "ANumeroRessource2", "AMemeObligatoire"),
    ORV_METHODE(SupprimerLiensAvecTableau, "ATableauRessources", "ANumeroRessource", "AMemeObligatoire", "AOption"),
    ORV_METHODE(SupprimerTousLesLiens, "ANumeroRessource", "AMemeObligatoire", "AOption"),
    ORV_METHODE(EffacerLibelleClasse, "ANumeroRessource"),
    ORV_METHODE(EnleverMatiere, "ANumeroRessource", "AGenreRessource", "ANumeroMatiere"),
    ORV_METHODE(EnleverToutesLesMatieres, "ANumeroRessource", "AOption"),
    ORV_METHODE(EnleverMatieresAuTableau, "ATableauRessources", "ATableauMatieres", "AOption"),
    ORV_METHODE(EnleverProtections, "ANumeroRessource", "ATableauGroupes", "ATableauUsers", "AOption"),
    ORV_METHODE(EnleverProtectionsAuTableau, "ATableauRessources", "ATableauGroupes", "ATableauUsers", "AOption"),
    ORV_METHODE(EnleverUneDisponibilite, "ANumeroRessource", "AGenreDispo", "ADomaine", "APremierJour", "ADernierJour", "APlaceJourDebut", "APlaceJourFin", "out AResultat"),
    ORV_METHODE(EnleverUneDisponibiliteDuTableau, "ATableauRessources", "AGenreDispo", "ADomaine", "APremierJour", "ADernierJour", "APlaceJourDebut", "APlaceJourFin", "out ANbTotalementTraites", "out ANbTraitesPartiellement", "out ANbProteges", "AOption"),
    ORV_METHODE(EnleverToutesLesProtections, "ANumeroRessource", "AOption"),
    ORV_METHODE(EffacerIdentifiantTableau, "ATableauRessources", "AOption"),
    ORV_METHODE(ModifierIdentifiantCAS, "ANumeroRessource", "AIdentifiantCAS"),
    ORV_METHODE(EffacerIdentifiantCASTableau, "ATableauRessources", "AOption"),
    ORV_METHODE(EffacerIdentifiantConnexionTableau, "ATableauRessources", "AOption"),
    ORV_METHODE(SupprimerProtection, "ANumeroProtectionRessource"));
// clang-format on
// The staff with a web space: ushers looking after rooms and the staff rows standing for
// users of the planning; their logins, passwords, CAS identifiers and the ushers' rooms.
struct IServicePersonnel : virtual IInterface {
    // Shares several method names with IServiceRessource, such as ModifierNom and
    // SupprimerTableau, but has no link to it: the descriptor's parent is nullptr and staff are
    // identified by TXiPersonnel numbers, not TXiRessource ones.
    ORV_INTERFACE_ID("{0EFB5631-7A9D-4D5D-A7D0-9B756F92D623}");
    static constexpr int32_t NombreMethodes = 22;
    using O = TypeOptionOperationTableau;
    using T = TCardinalDynArray;
    // Only the names are given here. Title, contact details, login, password, web space and rooms
    // are set by later calls that need the number returned in ANumeroCree, so creation has to come
    // first.
    virtual void Creer(const QString& ANom, const QString& APrenoms, TNumero<TXiPersonnel>& ANumeroCree) = 0;
    virtual void Supprimer(TNumero<TXiPersonnel> ANumeroPersonnel) = 0;
    // Takes an AOption and returns an IResultat, the usual shape of the table methods in this
    // interface; the two PourTableau methods for rooms are the exceptions.
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiPersonnel>& ATableauPersonnels,
                                            O AOption) = 0;
    virtual void ModifierCivilite(TNumero<TXiPersonnel> ANumeroPersonnel,
                                  TNumero<TXiCivilite> ANumeroCivilite) = 0;
    virtual void ModifierNom(TNumero<TXiPersonnel> ANumeroPersonnel, const QString& ANom) = 0;
    virtual void ModifierPrenoms(TNumero<TXiPersonnel> ANumeroPersonnel, const QString& APrenoms) = 0;
    virtual void ModifierEmail(TNumero<TXiPersonnel> ANumeroPersonnel, const QString& AEmail) = 0;
    virtual void ModifierTelephoneFixe(TNumero<TXiPersonnel> ANumeroPersonnel,
                                       const QString& ATelephoneFixe) = 0;
    // The mobile number is held in two parts, the prefix here and the number in the method that
    // follows. Neither call carries the other part, so changing both takes two calls.
    virtual void ModifierTelephonePortableIndicatif(TNumero<TXiPersonnel> ANumeroPersonnel,
                                                    const QString& ATelephonePortableIndicatif) = 0;
    virtual void ModifierTelephonePortableNumero(TNumero<TXiPersonnel> ANumeroPersonnel,
                                                 const QString& ATelephonePortableNumero) = 0;
    // Sets the login only. The password has its own methods, and the CAS identifier is a separate
    // value set by ModifierIdentifiantCAS near the end of the list.
    virtual void ModifierIdentifiantConnexion(TNumero<TXiPersonnel> ANumeroPersonnel,
                                              const QString& AIdentifiant) = 0;
    virtual void ModifierMotDePasse(TNumero<TXiPersonnel> ANumeroPersonnel, const QString& AMotDePasse) = 0;
    // One AMotDePasse is given for the whole table. GenererAutomatiquementMotDePasseTableau is the
    // alternative that takes a length and no password.
    virtual Ref<IResultat> ModifierMotDePasseDuTableau(
        const TTableauNumeros<TXiPersonnel>& ATableauPersonnels, const QString& AMotDePasse, O AOption) = 0;
    virtual void ModifierEspacePNet(TNumero<TXiPersonnel> ANumeroPersonnel,
                                    TypeEspacePointNet AEspacePNet) = 0;
    virtual Ref<IResultat> ModifierEspacePNetDuTableau(
        const TTableauNumeros<TXiPersonnel>& ATableauPersonnels, TypeEspacePointNet AEspacePNet,
        O AOption) = 0;
    // ANbCaracteres is the wanted length; being signed, it can arrive as zero or negative, which
    // an implementation has to deal with. No parameter hands the generated passwords back, so a
    // caller has to obtain them by other means.
    virtual Ref<IResultat> GenererAutomatiquementMotDePasseTableau(
        const TTableauNumeros<TXiPersonnel>& ATableau, int32_t ANbCaracteres, O AOption) = 0;
    // Rooms are resources, hence a table of TXiRessource numbers. The type does not keep a class
    // or a teacher out of it, so only a check at run time can tell whether each number really is a
    // room.
    virtual void AssocierLesSalles(TNumero<TXiPersonnel> ANumeroPersonnel,
                                   const TTableauNumeros<TXiRessource>& ATableauSalle) = 0;
    // Unlike the other table methods of this interface, this one and its removing counterpart take
    // an AOption yet return nothing, which leaves an exception as the way to report a failure to
    // the caller.
    virtual void AssocierLesSallesPourTableau(const TTableauNumeros<TXiPersonnel>& ATableauLogisticiens,
                                              const TTableauNumeros<TXiRessource>& ATableauSalle,
                                              O AOption) = 0;
    // Removes only the rooms listed, so emptying a person's rooms means passing all of them; no
    // method here clears them without a list.
    virtual void EnleverLesSallesAssociees(TNumero<TXiPersonnel> ANumeroPersonnel,
                                           const TTableauNumeros<TXiRessource>& ATableauSalle) = 0;
    virtual void EnleverLesSallesAssocieesPourTableau(
        const TTableauNumeros<TXiPersonnel>& ATableauLogisticiens,
        const TTableauNumeros<TXiRessource>& ATableauSalle, O AOption) = 0;
    // Set for one person at a time, but cleared through a table by the method that follows;
    // clearing a single person means a table of one.
    virtual void ModifierIdentifiantCAS(TNumero<TXiPersonnel> ANumeroPersonnel,
                                        const QString& AIdentifiantCAS) = 0;
    virtual Ref<IResultat> EffacerIdentifiantCASTableau(const TTableauNumeros<TXiPersonnel>& ATableau,
                                                        O AOption) = 0;
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServicePersonnel, nullptr,
    ORV_METHODE(Creer, "ANom", "APrenoms", "out ANumeroCree"),
    ORV_METHODE(Supprimer, "ANumeroPersonnel"),
    ORV_METHODE(SupprimerTableau, "ATableauPersonnels", "AOption"),
    ORV_METHODE(ModifierCivilite, "ANumeroPersonnel", "ANumeroCivilite"),
    ORV_METHODE(ModifierNom, "ANumeroPersonnel", "ANom"),
    ORV_METHODE(ModifierPrenoms, "ANumeroPersonnel", "APrenoms"),
    ORV_METHODE(ModifierEmail, "ANumeroPersonnel", "AEmail"),
    ORV_METHODE(ModifierTelephoneFixe, "ANumeroPersonnel", "ATelephoneFixe"),
    ORV_METHODE(ModifierTelephonePortableIndicatif, "ANumeroPersonnel", "ATelephonePortableIndicatif"),
    ORV_METHODE(ModifierTelephonePortableNumero, "ANumeroPersonnel", "ATelephonePortableNumero"),
    ORV_METHODE(ModifierIdentifiantConnexion, "ANumeroPersonnel", "AIdentifiant"),
    ORV_METHODE(ModifierMotDePasse, "ANumeroPersonnel", "AMotDePasse"),
    ORV_METHODE(ModifierMotDePasseDuTableau, "ATableauPersonnels", "AMotDePasse", "AOption"),
    ORV_METHODE(ModifierEspacePNet, "ANumeroPersonnel", "AEspacePNet"),
    ORV_METHODE(ModifierEspacePNetDuTableau, "ATableauPersonnels", "AEspacePNet", "AOption"),
    ORV_METHODE(GenererAutomatiquementMotDePasseTableau, "ATableau", "ANbCaracteres", "AOption"),
    ORV_METHODE(AssocierLesSalles, "ANumeroPersonnel", "ATableauSalle"),
    ORV_METHODE(AssocierLesSallesPourTableau, "ATableauLogisticiens", "ATableauSalle", "AOption"),
    ORV_METHODE(EnleverLesSallesAssociees, "ANumeroPersonnel", "ATableauSalle"),
    ORV_METHODE(EnleverLesSallesAssocieesPourTableau, "ATableauLogisticiens", "ATableauSalle", "AOption"),
    ORV_METHODE(ModifierIdentifiantCAS, "ANumeroPersonnel", "AIdentifiantCAS"),
    ORV_METHODE(EffacerIdentifiantCASTableau, "ATableau", "AOption"));
// clang-format on
// On the wire the class interface extends IServiceRessource: its descriptor's parent puts
// the 60 resource methods first, which the implementation answers as IServiceRessource. The
// C++ interface keeps only its own three, so that its in-process users need not offer 63.
struct IServiceClasse : virtual IInterface {
    // Because the inheritance from IServiceRessource exists only in the descriptor, a C++ pointer
    // to IServiceClasse gives no access to the resource methods. Code needing both has to obtain
    // an IServiceRessource as well.
    ORV_INTERFACE_ID("{00FD83B8-2466-4365-9788-9B0026804D9A}");
    // Counts the interface's own methods, not the 63 seen on the wire. There Creer is the 61st,
    // ModifierLiensSelonEleves the 62nd and ModifierLiensSelonElevesDuTableau the 63rd.
    static constexpr int32_t NombreMethodes = 3;
    // The interface itself implies the kind, so AGenre of CreerRessource is gone, and with it the
    // first name, the partition and the annual contribution. The number returned is an ordinary
    // resource number, usable with every service that takes one.
    virtual void Creer(const QString& ACode, const QString& ANom, uint32_t AEffectif,
                       TNumero<TXiRessource>& ANumeroCree) = 0;
    // A resource that is no class answers "Contexte d'appel incorrect" as a result, unraised.
    virtual Ref<IResultat> ModifierLiensSelonEleves(TNumero<TXiRessource> /*ANumeroRessource*/,
                                                    bool /*ALiensSelonEleves*/) {
        // Raising means that the service does not offer the method at all. That differs from the
        // case of a wrong resource, which comes back as a result, so a caller has to be ready for
        // both.
        ServiceRessourceNonOffert("ModifierLiensSelonEleves");
    }
    virtual Ref<IResultat> ModifierLiensSelonElevesDuTableau(
        const TTableauNumeros<TXiRessource>& /*ATableauClasses*/, bool /*ALiensSelonEleves*/,
        TypeOptionOperationTableau /*AOption*/) {
        // Nothing has been changed when this raises: the default body does not look at the table,
        // so there is no question of some classes being done and others not.
        ServiceRessourceNonOffert("ModifierLiensSelonElevesDuTableau");
    }
};
// The null pointer is never read; its type alone selects the descriptor of IServiceRessource,
// whose address becomes the parent. The entries list only the three own methods, since repeating
// the inherited ones would count them twice.
ORV_INTERFACE_HORS_LIGNE(IServiceClasse, &orvDescInterface(static_cast<IServiceRessource*>(nullptr)),
                         ORV_METHODE(Creer, "ACode", "ANom", "AEffectif", "out ANumeroCree"),
                         ORV_METHODE(ModifierLiensSelonEleves, "ANumeroRessource", "ALiensSelonEleves"),
                         ORV_METHODE(ModifierLiensSelonElevesDuTableau, "ATableauClasses",
                                     "ALiensSelonEleves", "AOption"));

// The interfaces of the other resource kinds and of the services that the server calls
// locally; their descriptors come with their services.
// On the wire the group interface extends IServiceRessource, as the class interface does.
struct IServiceGroupe : virtual IInterface {
    // A group and its components are all TXiRessource numbers, so no signature below can tell one
    // from the other: the position of the argument decides which is which.
    ORV_INTERFACE_ID("{49E4D733-8DBF-4F74-802A-9A08FB2734DD}");
    // On the wire these four are numbers 61 to 64, after the resource methods.
    static constexpr int32_t NombreMethodes = 4;
    virtual void Creer(const QString& ACode, const QString& ANom, uint32_t AEffectif,
                       TNumero<TXiRessource>& ANumeroCree) = 0;
    // The component comes first and the group second, here and in SoustraireComposante.
    // TransfererComposante uses another order, origin, component, destination, so arguments cannot
    // be carried over from one call to the other as they stand.
    virtual void AjouterComposante(TNumero<TXiRessource> ANumeroRessource,
                                   TNumero<TXiRessource> ANumeroGroupe) = 0;
    virtual void SoustraireComposante(TNumero<TXiRessource> ANumeroRessource,
                                      TNumero<TXiRessource> ANumeroGroupe) = 0;
    // Out of the origin and into the destination, both or neither.
    virtual void TransfererComposante(TNumero<TXiRessource> /*ANumeroGroupeOrigine*/,
                                      TNumero<TXiRessource> /*ANumeroComposante*/,
                                      TNumero<TXiRessource> /*ANumeroGroupeDestinataire*/) {
        // A service that does not override this moves nothing, so the both-or-neither rule holds.
        // Calling SoustraireComposante and then AjouterComposante is no substitute: if the second
        // call failed, the component would be left in neither group.
        ServiceRessourceNonOffert("TransfererComposante");
    }
};
// TransfererComposante is listed like the abstract methods although C++ gives it a default body:
// the descriptor says what can be named on the wire, not what a given service really offers.
ORV_INTERFACE_HORS_LIGNE(IServiceGroupe, &orvDescInterface(static_cast<IServiceRessource*>(nullptr)),
                         ORV_METHODE(Creer, "ACode", "ANom", "AEffectif", "out ANumeroCree"),
                         ORV_METHODE(AjouterComposante, "ANumeroRessource", "ANumeroGroupe"),
                         ORV_METHODE(SoustraireComposante, "ANumeroRessource", "ANumeroGroupe"),
                         ORV_METHODE(TransfererComposante, "ANumeroGroupeOrigine", "ANumeroComposante",
                                     "ANumeroGroupeDestinataire"));

// On the wire the option interface extends IServiceRessource, as the class interface does.
struct IServiceOption : virtual IInterface {
    // Options and TD groups both live in partitions and have matching creation methods; a change
    // to the signature of one is worth comparing with IServiceTD.
    ORV_INTERFACE_ID("{8C02A304-9C44-4C44-95C2-4A55D3D824A9}");
    // On the wire these two are numbers 61 and 62.
    static constexpr int32_t NombreMethodes = 2;
    // The partition has to exist beforehand. The usual chain is IServiceClasse::Creer for the
    // class, IServicePartition::Creer with the class's number, then this method with the
    // partition's number, each step feeding its ANumeroCree to the next.
    virtual void Creer(const QString& ACode, const QString& ANom, TNumero<TXiPartition> ANumeroPartition,
                       uint32_t AEffectif, TNumero<TXiRessource>& ANumeroCree) = 0;
    // One option in each partition; ANumerosCrees lists those created, in order.
    virtual Ref<IResultat> CreerPourTableauPartition(const QString& ACode, const QString& ANom,
                                                     const TTableauNumeros<TXiPartition>& ATableauPartition,
                                                     uint32_t AEffectif, TypeOptionOperationTableau AOption,
                                                     TTableauNumeros<TXiRessource>& ANumerosCrees) = 0;
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServiceOption, &orvDescInterface(static_cast<IServiceRessource*>(nullptr)),
    ORV_METHODE(Creer, "ACode", "ANom", "ANumeroPartition", "AEffectif", "out ANumeroCree"),
    ORV_METHODE(CreerPourTableauPartition, "ACode", "ANom", "ATableauPartition", "AEffectif", "AOption", "out ANumerosCrees"));
// clang-format on

// On the wire the teacher interface extends IServiceRessource, as the class interface does:
// its own 55 methods, in slot order, come after the resource service's 60.
struct IServiceProfesseur : virtual IInterface {
    // Teachers are identified by their TXiRessource number throughout, so the number returned by
    // Creer serves both here and with IServiceRessource for names, codes, identifiers and
    // availabilities, which are not repeated in this interface.
    ORV_INTERFACE_ID("{C6CFAD7C-32E8-4F63-8633-0A638E9BA26C}");
    // All 55 are abstract. To find a method's place on the wire, add 60 to its place here:
    // ModifierStatut is the 31st below, so it is the 91st in all.
    static constexpr int32_t NombreMethodes = 55;
    using TTableau = TCardinalDynArray;
    using TOption = TypeOptionOperationTableau;
    virtual void Creer(const QString& ACode, const QString& ANom, const QString& APrenom,
                       int32_t AApportAnnuel, TNumero<TXiRessource>& ANumeroCree) = 0;
    // Creates a quota record and returns its number, but the quota setters further down take the
    // teacher's number and not this one.
    virtual void AjouterQuotites(TNumero<TXiRessource> ANumeroProfesseur,
                                 TNumero<TXiQuotitesProfesseur>& ANumeroCree) = 0;
    // No subjects are passed, only teachers, so it falls to the service to work out which subjects
    // each one teaches. AffecterPromotionsEnseigneesPourTableau works in the same way for the year
    // groups.
    virtual Ref<IResultat> AffecterMatieresEnseigneesPourTableau(
        const TTableauNumeros<TXiRessource>& ATableauProfesseurs, TOption AOption) = 0;
    virtual void ModifierCivilite(TNumero<TXiRessource> ANumeroRessource,
                                  TNumero<TXiCivilite> ANumeroCivilite) = 0;
    virtual Ref<IResultat> AffecterPromotionsEnseigneesPourTableau(
        const TTableauNumeros<TXiRessource>& ATableauProfesseurs, TOption AOption) = 0;
    virtual Ref<IResultat> ModifierCiviliteDuTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                                     TNumero<TXiCivilite> ANumeroCivilite,
                                                     TOption AOption) = 0;
    // The same pair as in the staff service, one password for one person or one for a whole table,
    // but with resource numbers: a TXiPersonnel number has no place here.
    virtual void ModifierMotDePasse(TNumero<TXiRessource> ANumeroRessource, const QString& AMotDePasse) = 0;
    virtual Ref<IResultat> ModifierMotDePasseDuTableau(
        const TTableauNumeros<TXiRessource>& ATableauRessources, const QString& AMotDePasse,
        TOption AOption) = 0;
    virtual void ModifierPrenom(TNumero<TXiRessource> ANumeroRessource, const QString& APrenom) = 0;
    virtual void ModifierEmail(TNumero<TXiRessource> ANumeroRessource, const QString& AEmail) = 0;
    virtual void ModifierNomJF(TNumero<TXiRessource> ANumeroRessource, const QString& ANom) = 0;
    virtual void ModifierDate(TNumero<TXiRessource> ANumeroRessource, TDateTime ADate) = 0;
    // A postal address is spread over separate calls: four lines, postcode, town, country and
    // province. Nothing in the interface groups them, so a caller that stops midway leaves a
    // mixture of old and new address.
    virtual void ModifierAdresse1(TNumero<TXiRessource> ANumeroRessource, const QString& AAdresse) = 0;
    virtual void ModifierAdresse2(TNumero<TXiRessource> ANumeroRessource, const QString& AAdresse) = 0;
    virtual void ModifierAdresse3(TNumero<TXiRessource> ANumeroRessource, const QString& AAdresse) = 0;
    virtual void ModifierAdresse4(TNumero<TXiRessource> ANumeroRessource, const QString& AAdresse) = 0;
    virtual void ModifierCodePostal(TNumero<TXiRessource> ANumeroRessource, const QString& ACodePostal) = 0;
    // Town, country and province are given as numbers of existing records, whereas the address
    // lines and the postcode are free text; a new town therefore needs its record before it can be
    // set here.
    virtual void ModifierVille(TNumero<TXiRessource> ANumeroRessource, TNumero<TXiLieu> ANumeroVille) = 0;
    virtual void ModifierPays(TNumero<TXiRessource> ANumeroRessource, TNumero<TXiPays> ANumeroPays) = 0;
    virtual void ModifierProvince(TNumero<TXiRessource> ANumeroRessource,
                                  TNumero<TXiProvince> ANumeroProvince) = 0;
    virtual void ModifierTelephonePortable(TNumero<TXiRessource> ANumeroRessource,
                                           const QString& ATelephonePortable) = 0;
    virtual void ModifierTelephonePortableIndicatif(TNumero<TXiRessource> ANumeroRessource,
                                                    const QString& AIndicatifPortable) = 0;
    // Only the prefix has a table form. The mobile number itself is set teacher by teacher with
    // ModifierTelephonePortable.
    virtual Ref<IResultat> ModifierTelephonePortableIndicatifTableau(
        const TTableauNumeros<TXiRessource>& ATableauRessources, const QString& AIndicatif,
        TOption AOption) = 0;
    virtual void ModifierTelephoneFixe(TNumero<TXiRessource> ANumeroRessource,
                                       const QString& ATelephoneFixe) = 0;
    // The parameter is called AQuotite, yet the method sets the annual contribution, the value
    // that Creer receives as AApportAnnuel. There is no form for a single teacher here, so a later
    // change for one goes through a table of one.
    virtual Ref<IResultat> ModifierApportAnnuelDuTableau(
        const TTableauNumeros<TXiRessource>& ATableauRessources, int32_t AQuotite, TOption AOption) = 0;
    // Most quotas here are int32_t, but ModifierQuotiteHebdomadaire and AffecterQuotites take
    // uint32_t. A negative value passed on from the first kind to the second turns into a very
    // large one instead of being refused.
    virtual void ModifierQuotiteService(TNumero<TXiRessource> ANumeroRessource, int32_t AQuotite) = 0;
    virtual void ModifierNombreMoisDeTravail(TNumero<TXiRessource> ANumeroRessource, int32_t ANombreMois) = 0;
    virtual void ModifierModeCalculHS(TNumero<TXiRessource> ANumeroRessource,
                                      TypeModeCalculHS AModeCalculHS) = 0;
    virtual void ModifierQuotiteMensuelle(TNumero<TXiRessource> ANumeroRessource,
                                          int32_t AQuotiteMensuelle) = 0;
    virtual void ModifierQuotiteT1(TNumero<TXiRessource> ANumeroRessource, int32_t AQuotiteT1) = 0;
    // Stands between the T1 and T3 quotas because the methods follow slot order, not subject.
    // Moving it to a tidier place would renumber the calls it passes over. AAvecApportHebdo leaves
    // it to the caller whether the weekly contribution goes along with the new status.
    virtual void ModifierStatut(TNumero<TXiRessource> ANumeroRessource,
                                TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur,
                                bool AAvecApportHebdo) = 0;
    virtual void ModifierQuotiteT3(TNumero<TXiRessource> ANumeroRessource, int32_t AQuotiteT3) = 0;
    // The T1 figure has two separate ceilings, by week here and by cycle in the next method, and
    // neither call carries the other value. Raising one does not ask for the other to be raised.
    virtual void ModifierQuotiteT1MaxHebdo(TNumero<TXiRessource> ANumeroRessource,
                                           int32_t AQuotiteT1MaxHebdo) = 0;
    virtual void ModifierQuotiteT1MaxCycle(TNumero<TXiRessource> ANumeroRessource,
                                           int32_t AQuotiteT1MaxCycle) = 0;
    // The only quota method with a domain, which restricts the change to part of the year; the
    // others apply to the teacher as a whole. The domain is a const reference, so it is purely an
    // input and comes back unchanged.
    virtual void ModifierQuotiteHebdomadaire(TNumero<TXiRessource> ANumeroRessource, uint32_t AQuotite,
                                             const TypeDomaine& ADomaineFiltre) = 0;
    // Sets up the quotas from a single service figure, and EnleverQuotites is the way back; the
    // ModifierQuotite methods change one figure at a time.
    virtual void AffecterQuotites(TNumero<TXiRessource> ANumeroRessource, uint32_t AQuotiteService) = 0;
    virtual void EnleverQuotites(TNumero<TXiRessource> ANumeroRessource) = 0;
    virtual void ModifierJoursParAnMaximum(TNumero<TXiRessource> ANumeroRessource, int32_t AValeur) = 0;
    virtual Ref<IResultat> ModifierJoursParAnMaximumTableau(const TTableauNumeros<TXiRessource>& ATableau,
                                                            int32_t AValeur, TOption AOption) = 0;
    virtual void ModifierJoursParSemaineMaximum(TNumero<TXiRessource> ANumeroRessource, int32_t AValeur) = 0;
    virtual Ref<IResultat> ModifierJoursParSemaineMaximumTableau(
        const TTableauNumeros<TXiRessource>& ATableau, int32_t AValeur, TOption AOption) = 0;
    // AValeur counts half-days here, but whole days in the two pairs of methods above, and all
    // three are int32_t. No conversion is made by the interface: a limit of 4 days a week has to
    // be passed as 8 to mean the same thing here.
    virtual void ModifierDemiJoursParSemaineMaximum(TNumero<TXiRessource> ANumeroRessource,
                                                    int32_t AValeur) = 0;
    virtual Ref<IResultat> ModifierDemiJoursParSemaineMaximumTableau(
        const TTableauNumeros<TXiRessource>& ATableau, int32_t AValeur, TOption AOption) = 0;
    // A diploma is itself a resource, so ANumeroDiplome has the same number type as the teachers
    // in the table. The counterpart, SupprimerDiplomePreferentielTableau, stands six places
    // further down, as slot order does not keep the pair together.
    virtual Ref<IResultat> AjouterDiplomePreferentielTableau(const TTableauNumeros<TXiRessource>& ATableau,
                                                             TNumero<TXiRessource> ANumeroDiplome,
                                                             TOption AOption) = 0;
    // As in the staff service, only a length goes in and no parameter brings the generated
    // passwords back.
    virtual Ref<IResultat> GenererAutomatiquementMotDePasseTableau(
        const TTableauNumeros<TXiRessource>& ATableau, int32_t ANbCaracteres, TOption AOption) = 0;
    // From here on even the methods for a single teacher return an IResultat, where the earlier
    // setters return void. A refusal may come back as a result and not as an exception, so
    // ignoring the return value can hide it.
    virtual Ref<IResultat> ModifierReceptionSMS(TNumero<TXiRessource> ANumeroRessource,
                                                bool AAvecReceptionSMS) = 0;
    virtual Ref<IResultat> ModifierReceptionSMSTableau(
        const TTableauNumeros<TXiRessource>& ATableauRessources, bool AAvecReceptionSMS, TOption AOption) = 0;
    virtual Ref<IResultat> ModifierReceptionEMAIL(TNumero<TXiRessource> ANumeroRessource,
                                                  bool AAvecReceptionEMAIL) = 0;
    virtual Ref<IResultat> ModifierReceptionEMAILTableau(
        const TTableauNumeros<TXiRessource>& ATableauRessources, bool AAvecReceptionEMAIL,
        TOption AOption) = 0;
    virtual Ref<IResultat> SupprimerDiplomePreferentielTableau(const TTableauNumeros<TXiRessource>& ATableau,
                                                               TNumero<TXiRessource> ANumeroDiplome,
                                                               TOption AOption) = 0;
    // The default cost is one value for the teacher; AffecterCoutPromo sets costs for particular
    // year groups. The two are set and removed by separate calls.
    virtual Ref<IResultat> ModifierCoutParDefaut(TNumero<TXiRessource> ANumeroRessource,
                                                 TNumero<TXiCoutHoraire> ANumeroCout) = 0;
    virtual Ref<IResultat> ModifierCoutParDefautTableau(const TTableauNumeros<TXiRessource>& ATableau,
                                                        TNumero<TXiCoutHoraire> ANumeroCout,
                                                        TOption AOption) = 0;
    // Year groups and costs arrive as two separate tables, and nothing in the signature forces
    // them to have the same length. An implementation that pairs them by position has to compare
    // the lengths first: 3 groups with 2 costs would otherwise read past the end of the second
    // table.
    virtual Ref<IResultat> AffecterCoutPromo(TNumero<TXiRessource> ANumeroRessource,
                                             const TTableauNumeros<TXiRessource>& ATableauPromo,
                                             const TTableauNumeros<TXiCoutHoraire>& ATableauCout) = 0;
    // Three tables whose first two have the same type, teachers and then year groups, so
    // exchanging them compiles. As in the single form, the table of costs is not tied to the
    // others by length.
    virtual Ref<IResultat> AffecterCoutPromoTableau(const TTableauNumeros<TXiRessource>& ATableauProfs,
                                                    const TTableauNumeros<TXiRessource>& ATableauPromo,
                                                    const TTableauNumeros<TXiCoutHoraire>& ATableauCout,
                                                    TOption AOption) = 0;
    // Only the teacher is given, so the call cannot pick out one year group: to drop a single
    // assignment, a caller needs another way, such as assigning the wanted set again afterwards.
    virtual Ref<IResultat> SupprimerAffectationsCoutPromo(TNumero<TXiRessource> ANumeroRessource) = 0;
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServiceProfesseur, &orvDescInterface(static_cast<IServiceRessource*>(nullptr)),
    ORV_METHODE(Creer, "ACode", "ANom", "APrenom", "AApportAnnuel", "out ANumeroCree"),
    ORV_METHODE(AjouterQuotites, "ANumeroProfesseur", "out ANumeroCree"),
    ORV_METHODE(AffecterMatieresEnseigneesPourTableau, "ATableauProfesseurs", "AOption"),
    ORV_METHODE(ModifierCivilite, "ANumeroRessource", "ANumeroCivilite"),
    ORV_METHODE(AffecterPromotionsEnseigneesPourTableau, "ATableauProfesseurs", "AOption"),
    ORV_METHODE(ModifierCiviliteDuTableau, "ATableauRessources", "ANumeroCivilite", "AOption"),
    ORV_METHODE(ModifierMotDePasse, "ANumeroRessource", "AMotDePasse"),
    ORV_METHODE(ModifierMotDePasseDuTableau, "ATableauRessources", "AMotDePasse", "AOption"),
    ORV_METHODE(ModifierPrenom, "ANumeroRessource", "APrenom"),
    ORV_METHODE(ModifierEmail, "ANumeroRessource", "AEmail"),
    ORV_METHODE(ModifierNomJF, "ANumeroRessource", "ANom"),
    ORV_METHODE(ModifierDate, "ANumeroRessource", "ADate"),
    ORV_METHODE(ModifierAdresse1, "ANumeroRessource", "AAdresse"),
    ORV_METHODE(ModifierAdresse2, "ANumeroRessource", "AAdresse"),
    ORV_METHODE(ModifierAdresse3, "ANumeroRessource", "AAdresse"),
    ORV_METHODE(ModifierAdresse4, "ANumeroRessource", "AAdresse"),
    ORV_METHODE(ModifierCodePostal, "ANumeroRessource", "ACodePostal"),
    ORV_METHODE(ModifierVille, "ANumeroRessource", "ANumeroVille"),
    ORV_METHODE(ModifierPays, "ANumeroRessource", "ANumeroPays"),
    ORV_METHODE(ModifierProvince, "ANumeroRessource", "ANumeroProvince"),
    ORV_METHODE(ModifierTelephonePortable, "ANumeroRessource", "ATelephonePortable"),
    ORV_METHODE(ModifierTelephonePortableIndicatif, "ANumeroRessource", "AIndicatifPortable"),
    ORV_METHODE(ModifierTelephonePortableIndicatifTableau, "ATableauRessources", "AIndicatif", "AOption"),
    ORV_METHODE(ModifierTelephoneFixe, "ANumeroRessource", "ATelephoneFixe"),
    ORV_METHODE(ModifierApportAnnuelDuTableau, "ATableauRessources", "AQuotite", "AOption"),
    ORV_METHODE(ModifierQuotiteService, "ANumeroRessource", "AQuotite"),
    ORV_METHODE(ModifierNombreMoisDeTravail, "ANumeroRessource", "ANombreMois"),
    ORV_METHODE(ModifierModeCalculHS, "ANumeroRessource", "AModeCalculHS"),
    ORV_METHODE(ModifierQuotiteMensuelle, "ANumeroRessource", "AQuotiteMensuelle"),
    ORV_METHODE(ModifierQuotiteT1, "ANumeroRessource", "AQuotiteT1"),
    ORV_METHODE(ModifierStatut, "ANumeroRessource", "ANumeroStatutProfesseur", "AAvecApportHebdo"),
    ORV_METHODE(ModifierQuotiteT3, "ANumeroRessource", "AQuotiteT3"),
    ORV_METHODE(ModifierQuotiteT1MaxHebdo, "ANumeroRessource", "AQuotiteT1MaxHebdo"),
    ORV_METHODE(ModifierQuotiteT1MaxCycle, "ANumeroRessource", "AQuotiteT1MaxCycle"),
    ORV_METHODE(ModifierQuotiteHebdomadaire, "ANumeroRessource", "AQuotite", "ADomaineFiltre"),
    ORV_METHODE(AffecterQuotites, "ANumeroRessource", "AQuotiteService"),
    ORV_METHODE(EnleverQuotites, "ANumeroRessource"),
    ORV_METHODE(ModifierJoursParAnMaximum, "ANumeroRessource", "AValeur"),
    ORV_METHODE(ModifierJoursParAnMaximumTableau, "ATableau", "AValeur", "AOption"),
    ORV_METHODE(ModifierJoursParSemaineMaximum, "ANumeroRessource", "AValeur"),
    ORV_METHODE(ModifierJoursParSemaineMaximumTableau, "ATableau", "AValeur", "AOption"),
    ORV_METHODE(ModifierDemiJoursParSemaineMaximum, "ANumeroRessource", "AValeur"),
    ORV_METHODE(ModifierDemiJoursParSemaineMaximumTableau, "ATableau", "AValeur", "AOption"),
    ORV_METHODE(AjouterDiplomePreferentielTableau, "ATableau", "ANumeroDiplome", "AOption"),
    ORV_METHODE(GenererAutomatiquementMotDePasseTableau, "ATableau", "ANbCaracteres", "AOption"),
    ORV_METHODE(ModifierReceptionSMS, "ANumeroRessource", "AAvecReceptionSMS"),
    ORV_METHODE(ModifierReceptionSMSTableau, "ATableauRessources", "AAvecReceptionSMS", "AOption"),
    ORV_METHODE(ModifierReceptionEMAIL, "ANumeroRessource", "AAvecReceptionEMAIL"),
    ORV_METHODE(ModifierReceptionEMAILTableau, "ATableauRessources", "AAvecReceptionEMAIL", "AOption"),
    ORV_METHODE(SupprimerDiplomePreferentielTableau, "ATableau", "ANumeroDiplome", "AOption"),
    ORV_METHODE(ModifierCoutParDefaut, "ANumeroRessource", "ANumeroCout"),
    ORV_METHODE(ModifierCoutParDefautTableau, "ATableau", "ANumeroCout", "AOption"),
    ORV_METHODE(AffecterCoutPromo, "ANumeroRessource", "ATableauPromo", "ATableauCout"),
    ORV_METHODE(AffecterCoutPromoTableau, "ATableauProfs", "ATableauPromo", "ATableauCout", "AOption"),
    ORV_METHODE(SupprimerAffectationsCoutPromo, "ANumeroRessource"));
// clang-format on

// On the wire the room interface extends IServiceRessource, as the class interface does:
// its own ten methods come after the resource service's 60.
struct IServiceSalle : virtual IInterface {
    // Room groups are resources like the rooms themselves, so the methods below cannot tell a room
    // from a group by type; passing the right one is up to the caller.
    ORV_INTERFACE_ID("{035F3226-642E-4B20-B07A-2A31A895EEFF}");
    // On the wire these ten are numbers 61 to 70, so ModifierSite, fourth here, is the 64th.
    static constexpr int32_t NombreMethodes = 10;
    virtual void Creer(const QString& ACode, const QString& ANom, uint32_t AEffectif,
                       TNumero<TXiRessource>& ANumeroCree) = 0;
    // Table form of ModifierNombreSalles, which follows it; ANbSalle and ANombreSalles are the
    // same figure under two names.
    virtual Ref<IResultat> ModifierNBSalleDuTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                                    int32_t ANbSalle, TypeOptionOperationTableau AOption) = 0;
    virtual void ModifierNombreSalles(TNumero<TXiRessource> ANumeroRessource, int32_t ANombreSalles) = 0;
    virtual void ModifierSite(TNumero<TXiRessource> ANumeroSalle, TNumero<TXiSite> ANumeroSite) = 0;
    virtual Ref<IResultat> ModifierSiteDuTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                                 TNumero<TXiSite> ANumeroSite,
                                                 TypeOptionOperationTableau AOption) = 0;
    // Takes an AOption but returns nothing, unlike the other table methods of this interface, so a
    // failure can reach the caller only as an exception.
    virtual void ModifierGroupeDeSalleDuTableau(const TTableauNumeros<TXiRessource>& ATableauSalles,
                                                TNumero<TXiRessource> ANumeroGroupe,
                                                TypeOptionOperationTableau AOption) = 0;
    // No table of rooms is passed, so the caller cannot choose which rooms leave the group; moving
    // just some of them goes through ModifierGroupeDeSalleDuTableau.
    virtual void DissocierLesSallesDuGroupe(TNumero<TXiRessource> ANumeroRessource) = 0;
    // Works like AjouterLibelleClasse for classes, with the same arguments and a label record of
    // its own; EffacerLibelleSalle likewise needs only the room and not the label's number.
    virtual void AjouterLibelleSalle(TNumero<TXiRessource> ANumeroSalle, const QString& ALibelle,
                                     bool APourCreation, TNumero<TXiLibelleSalle>& ANumeroCree) = 0;
    virtual void EffacerLibelleSalle(TNumero<TXiRessource> ANumeroRessource) = 0;
    // There is no form for one room, so a single change is a table of one number.
    virtual Ref<IResultat> ModifierAccessibleALaReservationTableau(
        const TTableauNumeros<TXiRessource>& ATableauRessources, bool AAccessible,
        TypeOptionOperationTableau AOption) = 0;
};
// The strings are independent of the C++ parameter names: ModifierSite and AjouterLibelleSalle
// call their first parameter ANumeroSalle in the interface but "ANumeroRessource" here. Renaming a
// parameter in C++ does not touch the descriptor, and changing a string here changes what the
// descriptor says of the method.
ORV_INTERFACE_HORS_LIGNE(
    IServiceSalle, &orvDescInterface(static_cast<IServiceRessource*>(nullptr)),
    ORV_METHODE(Creer, "ACode", "ANom", "AEffectif", "out ANumeroCree"),
    ORV_METHODE(ModifierNBSalleDuTableau, "ATableauRessources", "ANbSalle", "AOption"),
    ORV_METHODE(ModifierNombreSalles, "ANumeroRessource", "ANombreSalles"),
    ORV_METHODE(ModifierSite, "ANumeroRessource", "ANumeroSite"),
    ORV_METHODE(ModifierSiteDuTableau, "ATableauRessources", "ANumeroSite", "AOption"),
    ORV_METHODE(ModifierGroupeDeSalleDuTableau, "ATableauSalles", "ANumeroGroupe", "AOption"),
    ORV_METHODE(DissocierLesSallesDuGroupe, "ANumeroRessource"),
    ORV_METHODE(AjouterLibelleSalle, "ANumeroRessource", "ALibelle", "APourCreation", "out ANumeroCree"),
    ORV_METHODE(EffacerLibelleSalle, "ANumeroRessource"),
    ORV_METHODE(ModifierAccessibleALaReservationTableau, "ATableauRessources", "AAccessible", "AOption"));

// On the wire the TD interface extends IServiceRessource, as the class interface does.
struct IServiceTD : virtual IInterface {
    // The four methods are two pairs, one for a single item and one for a table, first for
    // creation and then for the AHorsEnseignement setting.
    ORV_INTERFACE_ID("{E059EF90-27A0-4B33-91CB-8AAC9449CBF5}");
    // On the wire these four are numbers 61 to 64, the same numbers as the group service's own
    // four: a method number means something only together with its interface.
    static constexpr int32_t NombreMethodes = 4;
    using O = TypeOptionOperationTableau;
    // The partition has to exist first, as for an option. ACreerRelationsTDs, which
    // IServiceOption::Creer lacks, is the same choice that CreerRessource offers, so both ways of
    // creating a TD group need the same answer from the caller.
    virtual void Creer(const QString& ACode, const QString& ANom, TNumero<TXiPartition> ANumeroPartition,
                       bool ACreerRelationsTDs, uint32_t AEffectif, TNumero<TXiRessource>& ANumeroCree) = 0;
    // One TD group in each partition; ANumerosCrees lists those created, in order.
    virtual Ref<IResultat> CreerPourTableauPartition(const QString& ACode, const QString& ANom,
                                                     const TTableauNumeros<TXiPartition>& ATableauPartitions,
                                                     bool ACreerRelationsTDs, uint32_t AEffectif, O AOption,
                                                     TTableauNumeros<TXiRessource>& ANumerosCrees) = 0;
    virtual void ModifierHorsEnseignement(TNumero<TXiRessource> ANumeroRessource, bool AHorsEnseignement) = 0;
    // The same AHorsEnseignement value is applied to the whole table; groups that need different
    // values need one call for each value.
    virtual Ref<IResultat> ModifierHorsEnseignementTableau(
        const TTableauNumeros<TXiRessource>& ATableauRessources, bool AHorsEnseignement, O AOption) = 0;
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServiceTD, &orvDescInterface(static_cast<IServiceRessource*>(nullptr)),
    ORV_METHODE(Creer, "ACode", "ANom", "ANumeroPartition", "ACreerRelationsTDs", "AEffectif", "out ANumeroCree"),
    ORV_METHODE(CreerPourTableauPartition, "ACode", "ANom", "ATableauPartitions", "ACreerRelationsTDs", "AEffectif", "AOption", "out ANumerosCrees"),
    ORV_METHODE(ModifierHorsEnseignement, "ANumeroRessource", "AHorsEnseignement"),
    ORV_METHODE(ModifierHorsEnseignementTableau, "ATableauRessources", "AHorsEnseignement", "AOption"));
// clang-format on
// The curricula that degree groups, TD groups and options follow, for the whole year or
// period by period of a calendar, and the contributions each assignment takes.
struct IServiceRessourceCursus : virtual IInterface {
    // Works on three kinds of number that are easily confused: the resource, the curriculum, and
    // the assignment joining them (TXiRessourceCursus). The personalising methods need the third,
    // or start from resources.
    ORV_INTERFACE_ID("{1BC92C1A-3174-41F4-9DBC-FF8425AB7DBC}");
    // The descriptor has no parent, so these eleven start at the first place on the wire.
    static constexpr int32_t NombreMethodes = 11;
    // ANumeroCree is the number of the assignment and not of the curriculum, and
    // PersonnaliserLeCursus asks for it, so assigning comes before personalising.
    // APeriodeCalendrier is a position within ANumeroCalendrier, so the two belong together: the
    // same period number under another calendar is another period.
    virtual void AffecterUnCursusALaRessource(TNumero<TXiRessource> ANumeroRessource,
                                              TNumero<TXiCursus> ANumeroCursus,
                                              TNumero<TXiCalendrier> ANumeroCalendrier,
                                              uint32_t APeriodeCalendrier,
                                              TNumero<TXiRessourceCursus>& ANumeroCree) = 0;
    // Unlike the single form, it does not return the assignment numbers it makes. To personalise
    // afterwards without looking them up, use PersonnaliserCursusDeRessourcesEtTypeTableau, which
    // starts from the resources.
    virtual Ref<IResultat> AffecterUnCursusAuxRessources(
        const TTableauNumeros<TXiRessource>& ATableauRessources, TNumero<TXiCursus> ANumeroCursus,
        TNumero<TXiCalendrier> ANumeroCalendrier, uint32_t APeriodeCalendrier,
        TypeOptionOperationTableau AOption) = 0;
    // Source first, destination second, both of the same type: exchanging them compiles and would
    // copy the curricula the wrong way round.
    virtual Ref<IResultat> AffecterLesCursusDeLaRessource(TNumero<TXiRessource> ANumeroRessourceInit,
                                                          TNumero<TXiRessource> ANumeroRessourceDest,
                                                          TypeOptionOperationTableau AOption) = 0;
    // Has no period argument, in contrast to AffecterUnCursusALaRessource: one call covers the
    // calendar, with a table of curricula in place of a single one.
    virtual void AffecterLesNumerosCursusParPeriode(TNumero<TXiRessource> ANumeroRessource,
                                                    TNumero<TXiCalendrier> ANumeroCalendrier,
                                                    const TTableauNumeros<TXiCursus>& ANumerosCursus) = 0;
    // AEstCoche states the wanted state instead of flipping the present one, so repeating the same
    // call asks for the same thing again. The triple of assignment, curriculum subject and course
    // type says what it applies to.
    virtual void PersonnaliserLeCursus(TNumero<TXiRessourceCursus> ANumeroRessourceCursus,
                                       TNumero<TXiMatiereCursus> ANumeroMatiereCursus,
                                       TNumero<TXiTypologieCours> ANumeroType, bool AEstCoche) = 0;
    // The same subject, course type and state for several assignments. The table holds assignment
    // numbers, not resources, unlike the next method.
    virtual Ref<IResultat> PersonnaliserTableauCursus(
        const TTableauNumeros<TXiRessourceCursus>& ATableauRessourceCursus,
        TNumero<TXiMatiereCursus> ANumeroMatiereCursus, TNumero<TXiTypologieCours> ANumeroType,
        bool AEstCoche, TypeOptionOperationTableau AOption) = 0;
    // The broadest form: it names no assignment and no subject, only resources and a course type,
    // so its effect is not confined to one subject as in the two methods above.
    virtual Ref<IResultat> PersonnaliserCursusDeRessourcesEtTypeTableau(
        const TTableauNumeros<TXiRessource>& ATableauRessources, TNumero<TXiTypologieCours> ANumeroType,
        bool AEstCoche, TypeOptionOperationTableau AOption) = 0;
    // Removes one given curriculum and takes no calendar or period, so a caller cannot ask for
    // just one period to be cleared.
    virtual Ref<IResultat> EnleverCursusAuxRessourcesTableau(
        const TTableauNumeros<TXiRessource>& ATableauRessources, TNumero<TXiCursus> ANumeroCursus,
        TypeOptionOperationTableau AOption) = 0;
    // One resource, but possibly many assignments, hence the option and the result as in a table
    // method; EnleverTousLesCursusAuTableau does the same for several resources.
    virtual Ref<IResultat> EnleverTousLesCursusDeLaRessource(TNumero<TXiRessource> ANumeroRessource,
                                                             TypeOptionOperationTableau AOption) = 0;
    virtual Ref<IResultat> EnleverTousLesCursusAuTableau(
        const TTableauNumeros<TXiRessource>& ATableauRessources, TypeOptionOperationTableau AOption) = 0;
    // Starts from a contribution of the curriculum, not from a resource or an assignment, so it
    // can reach the personalisations of several resources at once.
    virtual Ref<IResultat> EnleverToutesLesPersonnalisationsDApportCursus(
        TNumero<TXiApportCursus> ANumeroApportCursus, TypeOptionOperationTableau AOption) = 0;
};
// The parent is nullptr, so the resource methods are not reachable through this interface on the
// wire, even though most calls take resource numbers.
ORV_INTERFACE_HORS_LIGNE(
    IServiceRessourceCursus, nullptr,
    ORV_METHODE(AffecterUnCursusALaRessource, "ANumeroRessource", "ANumeroCursus", "ANumeroCalendrier",
                "APeriodeCalendrier", "out ANumeroCree"),
    ORV_METHODE(AffecterUnCursusAuxRessources, "ATableauRessources", "ANumeroCursus", "ANumeroCalendrier",
                "APeriodeCalendrier", "AOption"),
    ORV_METHODE(AffecterLesCursusDeLaRessource, "ANumeroRessourceInit", "ANumeroRessourceDest", "AOption"),
    ORV_METHODE(AffecterLesNumerosCursusParPeriode, "ANumeroRessource", "ANumeroCalendrier",
                "ANumerosCursus"),
    ORV_METHODE(PersonnaliserLeCursus, "ANumeroRessourceCursus", "ANumeroMatiereCursus", "ANumeroType",
                "AEstCoche"),
    ORV_METHODE(PersonnaliserTableauCursus, "ATableauRessourceCursus", "ANumeroMatiereCursus", "ANumeroType",
                "AEstCoche", "AOption"),
    ORV_METHODE(PersonnaliserCursusDeRessourcesEtTypeTableau, "ATableauRessources", "ANumeroType",
                "AEstCoche", "AOption"),
    ORV_METHODE(EnleverCursusAuxRessourcesTableau, "ATableauRessources", "ANumeroCursus", "AOption"),
    ORV_METHODE(EnleverTousLesCursusDeLaRessource, "ANumeroRessource", "AOption"),
    ORV_METHODE(EnleverTousLesCursusAuTableau, "ATableauRessources", "AOption"),
    ORV_METHODE(EnleverToutesLesPersonnalisationsDApportCursus, "ANumeroApportCursus", "AOption"));
// The partitions of the classes; a class's unnamed partition is kept when emptied.
struct IServicePartition : virtual IInterface {
    // A partition has its own number type, TXiPartition, so it cannot be mistaken for the class it
    // belongs to, which is a TXiRessource.
    ORV_INTERFACE_ID("{8D5193C2-0D77-40F7-81B5-27C99611F202}");
    // The descriptor has no parent, so Creer is the first method on the wire here and not the
    // 61st.
    static constexpr int32_t NombreMethodes = 7;
    using O = TypeOptionOperationTableau;
    // The class has to exist first. The number returned is what the option and TD services need to
    // create their resources in this partition.
    virtual void Creer(const QString& ANom, TNumero<TXiRessource> ANumeroClasse,
                       TNumero<TXiPartition>& ANumeroCree) = 0;
    // Creates partitions under one name but hands back no numbers, unlike
    // CreerPourTableauPartition of the option and TD services; a caller that goes on to fill them
    // has to look them up.
    virtual Ref<IResultat> CreerPourTableauClasse(const QString& ANom,
                                                  const TTableauNumeros<TXiRessource>& ATableauClasse,
                                                  O AOption) = 0;
    // ANumeroClasse is the class that receives the copy, so a partition can be carried over to
    // another class; the original's number stays valid and the copy's comes back in ANumeroCree.
    virtual void DupliquerPourLaClasse(TNumero<TXiPartition> ANumeroPartition,
                                       TNumero<TXiRessource> ANumeroClasse,
                                       TNumero<TXiPartition>& ANumeroCree) = 0;
    virtual void ModifierNom(TNumero<TXiPartition> ANumeroPartition, const QString& ANom) = 0;
    // The partitions are not given by number: they are found by AAncienNom within the classes
    // listed. The old name comes before the new one and both are strings, so a swap compiles and
    // would search for the wrong name.
    virtual Ref<IResultat> ModifierNomPourTableauClasses(const TTableauNumeros<TXiRessource>& ATableauClasse,
                                                         const QString& AAncienNom,
                                                         const QString& ANouveauNom, O AOption) = 0;
    // ASurSuppressionPromotion: the class itself goes, and its unnamed partition with it.
    virtual void Supprimer(TNumero<TXiPartition> ANumeroPartition, bool ASurSuppressionPromotion) = 0;
    // One flag applies to the whole table, so partitions of a class being deleted should not share
    // a call with partitions removed on their own: with true, the rule that keeps an unnamed
    // partition would be lifted for both.
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiPartition>& ATableauPartitions,
                                            bool ASurSuppressionPromotion, O AOption) = 0;
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServicePartition, nullptr,
    ORV_METHODE(Creer, "ANom", "ANumeroClasse", "out ANumeroCree"),
    ORV_METHODE(CreerPourTableauClasse, "ANom", "ATableauClasse", "AOption"),
    ORV_METHODE(DupliquerPourLaClasse, "ANumeroPartition", "ANumeroClasse", "out ANumeroCree"),
    ORV_METHODE(ModifierNom, "ANumeroPartition", "ANom"),
    ORV_METHODE(ModifierNomPourTableauClasses, "ATableauClasse", "AAncienNom", "ANouveauNom", "AOption"),
    ORV_METHODE(Supprimer, "ANumeroPartition", "ASurSuppressionPromotion"),
    ORV_METHODE(SupprimerTableau, "ATableauPartitions", "ASurSuppressionPromotion", "AOption"));
// clang-format on

}  // namespace orv
