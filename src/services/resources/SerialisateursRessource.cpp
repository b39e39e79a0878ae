/*
 * Tells the resource service's proxy which table of the base each article number in its methods
 * refers to. Constant lists pair a method with a parameter, one list for each target table, and a
 * single entry point goes through them, then declares a few pairs that stand alone in their table.
 * Each pair becomes one serialiser declaration bound to the table found in the given base. A table
 * the base does not have is passed over with all its pairs.
 */
#include "services/resources/SerialisateursRessource.h"

#include "model/planning/Matiere.h"
#include "model/planning/Partition.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/reference/Calendrier.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

namespace {

// One article number of a remote call, found by method and parameter together. The parameter alone
// is not enough: ANumeroCree is a resource for CreerRessource, but a link for AjouterLien and a
// label for AjouterLibelleClasse. The suffix .Elements marks the numbers held in an array
// parameter. Both strings must end with a zero, as the conversion to QString reads up to it.
struct TypeParametreArticle {
    const char16_t* Methode;
    const char16_t* Parametre;
};

// The resource numbers. The identifier and availability methods declare only these.
constexpr TypeParametreArticle cParametresRessource[] = {
    {u"CreerRessource", u"ANumeroCree"},
    {u"Dupliquer", u"ANumeroRessource"},
    {u"Dupliquer", u"ANumeroCree"},
    {u"CreationAutomatiqueTDOptions", u"ATableauResultat.Elements"},
    {u"CreerRelationRessources", u"ANumeroRessource1"},
    {u"CreerRelationRessources", u"ANumeroRessource2"},
    {u"AjouterLien", u"ANumeroRessource1"},
    {u"AjouterLien", u"ANumeroRessource2"},
    {u"AjouterLiensAvecTableau", u"ATableauRessources.Elements"},
    {u"AjouterLiensAvecTableau", u"ANumeroRessource"},
    {u"AjouterLibelleClasse", u"ANumeroRessource"},
    {u"AjouterMatiere", u"ANumeroRessource"},
    {u"AjouterMatiereAuTableau", u"ATableauRessources.Elements"},
    {u"AjouterProtectionsAuTableau", u"ATableauRessources.Elements"},
    {u"Modifier", u"ANumeroRessource"},
    {u"ModifierNom", u"ANumeroRessource"},
    {u"ModifierNomTableau", u"ATableauRessources.Elements"},
    {u"ModifierCode", u"ANumeroRessource"},
    {u"ModifierCodeTableau", u"ATableauRessources.Elements"},
    {u"ModifierCouleurTableau", u"ATableauRessources.Elements"},
    {u"ModifierMaxHeuresJour", u"ANumeroRessource"},
    {u"ModifierMHJDuTableau", u"ATableauRessources.Elements"},
    {u"ModifierMHHDuTableau", u"ATableauRessources.Elements"},
    {u"ModifierMaxHeuresHebdo", u"ANumeroRessource"},
    {u"ModifierEffectifDuTableau", u"ATableauRessources.Elements"},
    {u"ModifierEffectifSaisi", u"ANumeroRessource"},
    {u"ModifierPublication", u"ANumeroRessource"},
    {u"ModifierPublicationTableau", u"ATableauRessources.Elements"},
    {u"ModifierAccesLimite", u"ANumeroRessource"},
    {u"ModifierAccesLimiteTableau", u"ATableauRessources.Elements"},
    {u"ModifierCalendrier", u"ANumeroRessource"},
    {u"ModifierCalendrierDuTableau", u"ATableauRessources.Elements"},
    {u"ModifierProprio", u"ANumeroRessource"},
    {u"ModifierProprioTableau", u"ATableauRessources.Elements"},
    {u"ModifierIdentifiant", u"ANumeroRessource"},
    {u"ModifierIdentifiantConnexion", u"ANumeroRessource"},
    {u"MettreAJourDomaineModifie", u"ANumeroRessource"},
    {u"ModifierMatierePerso", u"ANumeroRessource"},
    {u"ModifierMatierePersoDuTableau", u"ATableauRessources.Elements"},
    {u"AjouterUneDisponibilite", u"ANumeroRessource"},
    {u"AjouterUneDisponibiliteAuTableau", u"ATableauRessources.Elements"},
    {u"AjouterDisponibilite", u"ANumeroRessource"},
    {u"AjouterPartitionsAuTableau", u"ATableauRessources.Elements"},
    {u"SupprimerDisponibilites", u"ANumeroRessource"},
    {u"Supprimer", u"ANumeroRessource"},
    {u"SupprimerTableau", u"ATableauRessources.Elements"},
    {u"SupprimerRelationsEntreLesRessources", u"ANumeroRessource1"},
    {u"SupprimerRelationsEntreLesRessources", u"ANumeroRessource2"},
    {u"SupprimerLien", u"ANumeroRessource1"},
    {u"SupprimerLien", u"ANumeroRessource2"},
    {u"SupprimerLiensAvecTableau", u"ATableauRessources.Elements"},
    {u"SupprimerLiensAvecTableau", u"ANumeroRessource"},
    {u"SupprimerTousLesLiens", u"ANumeroRessource"},
    {u"EffacerLibelleClasse", u"ANumeroRessource"},
    {u"EnleverMatiere", u"ANumeroRessource"},
    {u"EnleverToutesLesMatieres", u"ANumeroRessource"},
    {u"EnleverMatieresAuTableau", u"ATableauRessources.Elements"},
    {u"EnleverProtections", u"ANumeroRessource"},
    {u"EnleverProtectionsAuTableau", u"ATableauRessources.Elements"},
    {u"EnleverUneDisponibilite", u"ANumeroRessource"},
    {u"EnleverUneDisponibiliteDuTableau", u"ATableauRessources.Elements"},
    {u"EnleverToutesLesProtections", u"ANumeroRessource"},
    {u"EffacerIdentifiantTableau", u"ATableauRessources.Elements"},
    {u"ModifierIdentifiantCAS", u"ANumeroRessource"},
    {u"EffacerIdentifiantCASTableau", u"ATableauRessources.Elements"},
    {u"EffacerIdentifiantConnexionTableau", u"ATableauRessources.Elements"},
};

// The array is spelled ATableauPartitions for one method and ATableauPartition for the other.
// Names are passed on exactly as written, so the two must not be made alike here without changing
// the methods' own declarations.
constexpr TypeParametreArticle cParametresPartition[] = {
    {u"CreerRessource", u"ANumeroPartition"},
    {u"Dupliquer", u"ANumeroPartition"},
    {u"CreationAutomatiqueTDOptions", u"ATableauPartitions.Elements"},
    {u"AjouterPartitionsAuTableau", u"ATableauPartition.Elements"},
};

// A method may appear in several lists, once for each table its numbers point to. AjouterMatiere
// has its resource in the first list, two subject numbers here, and the relation it creates in a
// separate declaration at the end.
constexpr TypeParametreArticle cParametresMatiere[] = {
    {u"AjouterMatiere", u"ANumeroMatiere"},
    {u"AjouterMatiere", u"ANumeroMatierePerso"},
    {u"AjouterMatiereAuTableau", u"ANumeroMatiere"},
    {u"AjouterMatiereAuTableau", u"ANumeroMatierePerso"},
    {u"ModifierMatierePerso", u"ANumeroMatiere"},
    {u"ModifierMatierePerso", u"ANumeroMatierePerso"},
    {u"ModifierMatierePersoDuTableau", u"ANumeroMatiere"},
    {u"ModifierMatierePersoDuTableau", u"ANumeroMatierePerso"},
    {u"EnleverMatiere", u"ANumeroMatiere"},
    {u"EnleverMatieresAuTableau", u"ATableauMatieres.Elements"},
};

// The protection methods take groups and users in separate arrays, and the two kinds live in
// different tables. A method that takes both therefore needs a row here and another in the list of
// users.
constexpr TypeParametreArticle cParametresGroupes[] = {
    {u"AjouterProtectionsAuTableau", u"ATableauGroupes.Elements"},
    {u"EnleverProtections", u"ATableauGroupes.Elements"},
    {u"EnleverProtectionsAuTableau", u"ATableauGroupes.Elements"},
};

// Two forms stand side by side: the protection methods pass arrays of users, while the access and
// owner methods pass a single ANumeroCopieUtilisateur, even in their variants that take an array
// of resources.
constexpr TypeParametreArticle cParametresUtilisateurs[] = {
    {u"AjouterProtectionsAuTableau", u"ATableauUsers.Elements"},
    {u"EnleverProtections", u"ATableauUsers.Elements"},
    {u"EnleverProtectionsAuTableau", u"ATableauUsers.Elements"},
    {u"ModifierAccesLimite", u"ANumeroCopieUtilisateur"},
    {u"ModifierAccesLimiteTableau", u"ANumeroCopieUtilisateur"},
    {u"ModifierProprio", u"ANumeroCopieUtilisateur"},
    {u"ModifierProprioTableau", u"ANumeroCopieUtilisateur"},
};

// Only the calendar's number is listed here; the resources these two methods change are in the
// first list.
constexpr TypeParametreArticle cParametresCalendrier[] = {
    {u"ModifierCalendrier", u"ANumeroCalendrier"},
    {u"ModifierCalendrierDuTableau", u"ANumeroCalendrier"},
};

// The array is taken by reference so that its length N is deduced from the list: a new row is
// declared without any count to update.
template <std::size_t N>
void Declarer(IProxyServiceInvocable* AProxy, const TypeParametreArticle (&AParametres)[N],
              TXiClientServeur_* ATable) {
    // Without the table there is nothing to bind the numbers to, so the whole list is skipped and
    // the next one still gets its turn.
    if (!ATable) return;
    for (const TypeParametreArticle& p : AParametres)
        DeclarerSerialisateurNumeroArticle(AProxy, QString::fromUtf16(p.Methode),
                                           QString::fromUtf16(p.Parametre), ATable);
}

// Same rule as the list form, including the null table, for a table that has a single pair to
// declare.
void DeclarerUn(IProxyServiceInvocable* AProxy, const char16_t* AMethode, const char16_t* AParametre,
                TXiClientServeur_* ATable) {
    if (ATable)
        DeclarerSerialisateurNumeroArticle(AProxy, QString::fromUtf16(AMethode),
                                           QString::fromUtf16(AParametre), ATable);
}

}  // namespace

// The lists are separate because one call binds all its rows to one table: a pair put in the wrong
// list would have its number tied to the wrong kind of article. A new parameter goes into the list
// of its target table, or gets a line of its own below when that table has no list. The pointers
// are converted to the common table type, which needs the full definition of each table class,
// hence the model headers included above.
void DeclarerSerialisateursServiceRessource(IProxyServiceInvocable* AProxy, TBaseXiOV& ABase) {
    Declarer(AProxy, cParametresRessource, ABase.Objet<TXiRessource>());
    Declarer(AProxy, cParametresPartition, ABase.Objet<TXiPartition>());
    Declarer(AProxy, cParametresMatiere, ABase.Objet<TXiMatiere>());
    Declarer(AProxy, cParametresGroupes, ABase.Objet<TXiCopieGroupeUtilisateur>());
    Declarer(AProxy, cParametresUtilisateurs, ABase.Objet<TXiCopieUtilisateur>());
    Declarer(AProxy, cParametresCalendrier, ABase.Objet<TXiCalendrier>());
    // From here on, the created numbers belong to the new relation, link or label, not to a
    // resource. The resources joined or labelled by the same calls were declared with the first
    // list.
    DeclarerUn(AProxy, u"CreerRelationRessources", u"ANumeroCree", ABase.Objet<TXiRelationRessources>());
    DeclarerUn(AProxy, u"AjouterLien", u"ANumeroCree", ABase.Objet<TXiLiensPartie>());
    DeclarerUn(AProxy, u"AjouterLibelleClasse", u"ANumeroCree", ABase.Objet<TXiLibelleClasse>());
    DeclarerUn(AProxy, u"AjouterMatiere", u"ANumeroRelationCreee",
               ABase.Objet<TXiRelationRessourceMatiere>());
    // This method names the protection itself by number, so it has no resource parameter in the
    // first list, unlike the EnleverProtections methods.
    DeclarerUn(AProxy, u"SupprimerProtection", u"ANumeroProtectionRessource",
               ABase.Objet<TXiProtectionRessource>());
}

}  // namespace orv
