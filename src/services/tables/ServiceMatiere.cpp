/*
 * Manages the subjects: creation, field changes on one subject or an array, and deletion together
 * with the links that point to a subject. Single changes go through Modifier, which checks the
 * right and the row, edits a copy and writes it if the lambda returns true; array changes go
 * through ModifierTableau, which calls the single method for the elements. Creer and Supprimer
 * also rely on the incompatibility service, as a subject is normally paired with itself. Supprimer
 * first refuses a subject in use, then has SupprimerLiens undo the links, and deletes the row
 * last.
 */
#include "services/tables/ServiceMatiere.h"

#include <utility>
#include <vector>

#include "foundation/runtime/ListeObjet.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/interfaces/IServiceMatiereCursus.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Matiere.h"
#include "model/planning/MatiereCursus.h"
#include "model/planning/Programmes.h"
#include "model/planning/RelationsRessource.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "model/users/DroitsUtilisateurs.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"
#include "services/tables/SupMatiere.h"

namespace orv {

namespace {

// A maximum out of [0, ABorne] is refused.
void VerifierBorneMatiere(int32_t AValeur, int32_t ABorne) {
    // Both ends are accepted: with a limit of 20, the values 0 and 20 pass while -1 and 21 are
    // refused.
    if (AValeur < 0 || AValeur > ABorne) LeverRefus<TResultatBaseModificationElementImpossible>();
}

}  // namespace

TServiceMatiere::TServiceMatiere(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                 TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FMatieres(ABaseOV->ObjetRequis<TXiMatiere>()) {}

void TServiceMatiere::DeclarerProxies() {
    EnregistrerProxy(IServiceMatiere::IID, NouveauProxyAuto<IServiceMatiere>(), 4);
}

// AVerifier raises to refuse the new value; AChanger edits the copy it is given and returns
// whether that copy must be written.
template <class V, class C>
void TServiceMatiere::Modifier(TNumero<TXiMatiere> ANumeroMatiere, V&& AVerifier, C&& AChanger) {
    // The right comes first, so a caller without it is refused before the subject number is
    // examined.
    ExigerDroit(DroitModifierDesMatieres(Appelant()));
    VerifierArticleModifiable(FMatieres, ANumeroMatiere);
    // Runs before the row is copied, so a refused value never reaches the change or the write.
    AVerifier();
    // The change is made on a copy, so an exception raised inside AChanger, as ModifierIdentifiant
    // can do, leaves the stored subject intact.
    TypeMatiere m = *FMatieres->GetPointeurArticleExistant(ANumeroMatiere);
    // A false answer skips the write when the value is already the stored one.
    if (AChanger(m)) FMatieres->ModifierArticle(ANumeroMatiere, m);
}

// AElement receives one subject number and does the whole work for it. The callers pass lambdas
// around the single methods, so the right, the row and the value are checked for each element they
// handle.
template <class F>
Ref<IResultat> TServiceMatiere::ModifierTableau(const TCardinalDynArray& ATableau,
                                                TypeOptionOperationTableau AOption, F&& AElement) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FMatieres, ATableau, AOption, std::forward<F>(AElement));
}

void TServiceMatiere::Creer(const QString& ACode, const QString& ALibelle, TColor ACouleur,
                            TNumero<TXiMatiere>& ANumeroCree) {
    ExigerDroit(DroitCreerDesMatieres(Appelant()));
    // The subject and its pair with itself are created together: if the pair is refused, the
    // subject is not kept either.
    DansTransaction([&] {
        TypeMatiere m;
        FMatieres->InitialiserArticle(&m);
        m.CodeMatiere = ACode;
        m.Libelle = ALibelle;
        m.CouleurMatiere = ACouleur;
        const uint32_t cree = FMatieres->AjouterArticle(m);
        // The two default subjects may share a slot with themselves.
        if (ALibelle != LibelleMatiereReservationSalles() && ALibelle != LibelleMatiereAPreciser()) {
            // Passing the same number twice makes the incompatibility service write a single row.
            // Its number has to be received but is not used afterwards.
            TNumero<TXiRelationMatieres> relation;
            Local<IServiceIncompatibiliteMatieres>()->Creer(cree, cree, relation);
        }
        // Set once the pair is in place, so a refused creation does not hand out the number of a
        // row that was rolled back.
        ANumeroCree = cree;
    });
}

void TServiceMatiere::ModifierChampsImportation(TNumero<TXiMatiere> ANumeroMatiere, const QString& ACode,
                                                const QString& ALibelle, const QString& ALibelleLong,
                                                int32_t AMaxHeuresJour, int32_t AMaxHeuresHebdo,
                                                const QString& AIdentifiant) {
    // The six fields are set on one copy and written once, instead of a write for each field. The
    // lambda returns true, so the row is written even when nothing differs.
    Modifier(ANumeroMatiere, [&](TypeMatiere& m) {
        m.CodeMatiere = ACode;
        m.Libelle = ALibelle;
        m.NomComplet = ALibelleLong;
        m.MaxHeuresJour = AMaxHeuresJour;
        m.MaxHeuresHebdo = AMaxHeuresHebdo;
        m.Identifiant = AIdentifiant;
        return true;
    });
}

void TServiceMatiere::ModifierCode(TNumero<TXiMatiere> ANumeroMatiere, const QString& ACode) {
    // std::exchange stores the new code and returns the old one, so the comparison tells whether
    // it changed. Replacing MATH with MATH gives false and no write. The label and the full name
    // below work the same way.
    Modifier(ANumeroMatiere, [&](TypeMatiere& m) { return std::exchange(m.CodeMatiere, ACode) != ACode; });
}

void TServiceMatiere::ModifierLibelle(TNumero<TXiMatiere> ANumeroMatiere, const QString& ALibelle) {
    Modifier(ANumeroMatiere, [&](TypeMatiere& m) { return std::exchange(m.Libelle, ALibelle) != ALibelle; });
}

void TServiceMatiere::ModifierNomComplet(TNumero<TXiMatiere> ANumeroMatiere, const QString& ANomComplet) {
    Modifier(ANumeroMatiere,
             [&](TypeMatiere& m) { return std::exchange(m.NomComplet, ANomComplet) != ANomComplet; });
}

void TServiceMatiere::ModifierIdentifiant(TNumero<TXiMatiere> ANumeroMatiere, const QString& AIdentifiant) {
    // An empty identifier skips the clash search, so several subjects can go without one;
    // EffacerIdentifiantTableau depends on this. A clash raises before the copy is changed.
    Modifier(ANumeroMatiere, [&](TypeMatiere& m) {
        // The subject itself is left out of the search: giving a subject the identifier it
        // already holds is no clash, and succeeds without change.
        if (!AIdentifiant.isEmpty())
            for (const uint32_t n : FMatieres->MatieresDIdentifiant(AIdentifiant))
                if (n != ANumeroMatiere) LeverRefus<TResultatBaseIdentifiantDejaAffecte>();
        m.Identifiant = AIdentifiant;
        return true;
    });
}

void TServiceMatiere::ModifierCoeff(TNumero<TXiMatiere> ANumeroMatiere, uint32_t ACoeff) {
    // There is no comparison with the stored value here: the write takes place even for an equal
    // coefficient, as in the other setters that return true.
    Modifier(ANumeroMatiere, [&](TypeMatiere& m) {
        m.CoeffCCCA = ACoeff;
        return true;
    });
}

Ref<IResultat> TServiceMatiere::ModifierMHJDuTableau(const TTableauNumeros<TXiMatiere>& ATableauMatieres,
                                                     int32_t AMaxHeuresJour,
                                                     TypeOptionOperationTableau AOption) {
    // The limit is checked inside ModifierMaxHeuresJour, so a value out of range is refused
    // element by element and not once for the array.
    return ModifierTableau(ATableauMatieres, AOption,
                           [&](uint32_t n) { ModifierMaxHeuresJour(n, AMaxHeuresJour); });
}

Ref<IResultat> TServiceMatiere::ModifierMHHDuTableau(const TTableauNumeros<TXiMatiere>& ATableauMatieres,
                                                     int32_t AMaxHeuresHebdo,
                                                     TypeOptionOperationTableau AOption) {
    return ModifierTableau(ATableauMatieres, AOption,
                           [&](uint32_t n) { ModifierMaxHeuresHebdo(n, AMaxHeuresHebdo); });
}

void TServiceMatiere::ModifierMaxHeuresJour(TNumero<TXiMatiere> ANumeroMatiere, int32_t AMaxHeuresJour) {
    Modifier(
        ANumeroMatiere,
        [&] {
            // The limit is the number of places in a day, read from the time parameters at the
            // time of the call, so the value is compared in places and not in clock hours.
            VerifierBorneMatiere(AMaxHeuresJour, BaseOV()->ObjetRequis<TParametresTemps>()->PlacesParJour());
        },
        [&](TypeMatiere& m) {
            m.MaxHeuresJour = AMaxHeuresJour;
            return true;
        });
}

void TServiceMatiere::ModifierMaxHeuresHebdo(TNumero<TXiMatiere> ANumeroMatiere, int32_t AMaxHeuresHebdo) {
    Modifier(
        ANumeroMatiere,
        [&] {
            // Same check as the daily maximum, but against the places of a whole week. The two
            // maxima are not compared with each other.
            VerifierBorneMatiere(AMaxHeuresHebdo,
                                 BaseOV()->ObjetRequis<TParametresTemps>()->NombrePlacesSemaine());
        },
        [&](TypeMatiere& m) {
            m.MaxHeuresHebdo = AMaxHeuresHebdo;
            return true;
        });
}

void TServiceMatiere::ModifierCouleur(TNumero<TXiMatiere> ANumeroMatiere, TColor ACouleur) {
    Modifier(ANumeroMatiere, [&](TypeMatiere& m) {
        m.CouleurMatiere = ACouleur;
        return true;
    });
}

Ref<IResultat> TServiceMatiere::ModifierCouleurTableau(const TTableauNumeros<TXiMatiere>& ATableauMatieres,
                                                       TColor ACouleur, TypeOptionOperationTableau AOption) {
    return ModifierTableau(ATableauMatieres, AOption, [&](uint32_t n) { ModifierCouleur(n, ACouleur); });
}

void TServiceMatiere::ModifierPublication(TNumero<TXiMatiere> ANumeroMatiere, bool AEstPublie) {
    Modifier(ANumeroMatiere, [&](TypeMatiere& m) {
        m.EstPublie = AEstPublie;
        return true;
    });
}

Ref<IResultat> TServiceMatiere::ModifierPublicationTableau(
    const TTableauNumeros<TXiMatiere>& ATableauMatieres, bool AEstPublie,
    TypeOptionOperationTableau AOption) {
    return ModifierTableau(ATableauMatieres, AOption,
                           [&](uint32_t n) { ModifierPublication(n, AEstPublie); });
}

void TServiceMatiere::ModifierNonImprimable(TNumero<TXiMatiere> ANumeroMatiere, bool ANonImprimable) {
    Modifier(ANumeroMatiere, [&](TypeMatiere& m) {
        m.NonImprimable = ANonImprimable;
        return true;
    });
}

void TServiceMatiere::ModifierProprio(TNumero<TXiMatiere> ANumeroMatiere,
                                      TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur) {
    Modifier(ANumeroMatiere, [&](TypeMatiere& m) {
        m.Proprietaire = ANumeroCopieUtilisateur;
        return true;
    });
}

Ref<IResultat> TServiceMatiere::ModifierProprioTableau(const TTableauNumeros<TXiMatiere>& ATableauMatieres,
                                                       TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur,
                                                       TypeOptionOperationTableau AOption) {
    return ModifierTableau(ATableauMatieres, AOption,
                           [&](uint32_t n) { ModifierProprio(n, ANumeroCopieUtilisateur); });
}

Ref<IResultat> TServiceMatiere::EffacerIdentifiantTableau(const TTableauNumeros<TXiMatiere>& ATableauMatieres,
                                                          TypeOptionOperationTableau AOption) {
    // Clearing is a change to the empty identifier, which passes without a clash search however
    // many subjects are in the array.
    return ModifierTableau(ATableauMatieres, AOption, [&](uint32_t n) { ModifierIdentifiant(n, QString()); });
}

// Undoes the links in turn: programmes, incompatibilities, curriculum subjects, families, then
// resources. A table the base does not hold is passed over. AResultat receives the outcome of the
// incompatibility step alone and stays as given when that table is absent. It opens no transaction
// itself and counts on the one Supprimer runs in.
void TServiceMatiere::SupprimerLiens(TNumero<TXiMatiere> ANumeroMatiere, Ref<IResultat>& AResultat) {
    TBaseXiOV& base = *BaseOV();
    // Passed to the array operations below so that they cancel on an error instead of going on
    // with the remaining links.
    constexpr auto annuler = TypeOptionOperationTableau::OOT_AnnulerSiErreur;
    if (auto* relations = base.Objet<TXiRelationProgrammeRessource>()) {
        // May be null when the service is not registered; the loop then leaves the programme
        // associations alone.
        const auto programmes = LocalSiRecense<IServiceProgramme>();
        for (const uint32_t r : relations->GetRelationsDeMatiere(ANumeroMatiere)) {
            // The list was drawn up before the loop, and removing one association may take away
            // rows still to come, so a row is tested again before it is read.
            if (!programmes || !relations->ArticleExiste(r)) continue;
            try {
                programmes->EnleverLeServiceAssocie(
                    relations->GetPointeurArticleExistant(r)->NumeroProgramme);
            } catch (const std::bad_alloc&) {
                // Running out of memory is not a refusal by one programme, so it is passed on and
                // ends the deletion instead of being absorbed like the exceptions below.
                throw;
            } catch (const Exception&) {
                // A programme keeps its association then; the references of the subject's
                // own deletion below still refuse to leave it dangling.
            }
        }
    }
    if (auto* incompatibilites = base.Objet<TXiRelationMatieres>()) {
        // Rows with the subject in first place are enough, because deleting a row also deletes its
        // mirror. For subject 3 paired with 7, (3, 7) is listed and (7, 3) goes with it; listing
        // both would name a row already gone.
        const std::vector<uint32_t> lignes = incompatibilites->RelationsParPremiereMatiere(ANumeroMatiere);
        // Called even for an empty list, so a result is obtained whenever the table exists; it
        // becomes the answer of Supprimer.
        AResultat =
            Local<IServiceIncompatibiliteMatieres>()->SupprimerTableau(CreerTableauCardinal(lignes), annuler);
    }
    if (auto* matieresCursus = base.Objet<TXiMatiereCursus>()) {
        const std::vector<uint32_t> lignes = matieresCursus->GetMatieresCursusDeMatiere(ANumeroMatiere);
        if (!lignes.empty())
            Local<IServiceMatiereCursus>()->SupprimerTableau(CreerTableauCardinal(lignes), annuler);
    }
    // The family service is optional too: without it this step is skipped and the deletion goes
    // on.
    if (const auto familles = LocalSiRecense<IServiceFamille>())
        familles->EnleverSousFamillesAElementDuGenre(TypeGenreFamilles::GF_Matieres, ANumeroMatiere, annuler);
    if (auto* ressources = base.Objet<TXiRelationRessourceMatiere>()) {
        const std::vector<uint32_t> lignes = ressources->ListerRelationsDeMatiere(ANumeroMatiere);
        if (!lignes.empty()) {
            const auto service = Local<IServiceRessource>();
            for (const uint32_t r : lignes) {
                // The row is copied because EnleverMatiere is asked to remove the very link it
                // describes, and the three values come from it.
                const TypeRelationRessourceMatiere rel = *ressources->GetPointeurArticleExistant(r);
                service->EnleverMatiere(rel.NumeroRessource, rel.GenreRessource, rel.NumeroMatiere);
            }
        }
    }
}

Ref<IResultat> TServiceMatiere::Supprimer(TNumero<TXiMatiere> ANumeroMatiere) {
    // The whole deletion shares one transaction, links included, and the result returned by the
    // lambda is handed to it as well as to the caller.
    return DansTransactionSelonResultat([&] {
        ExigerDroit(DroitSupprimerDesMatieres(Appelant()));
        // Tested before any link is touched, so a subject in use is refused with its pairs,
        // families and resources still in place.
        if (MatiereEstUtilisee(*BaseOV(), ANumeroMatiere))
            LeverRefus<TResultatBaseSuppressionElementImpossible>();
        VerifierArticleSupprimable(FMatieres, ANumeroMatiere);
        Ref<IResultat> resultat;
        // Must precede the deletion of the row: the links refer to the subject, and the calls that
        // remove them need its number to be live, as RendreCompatible verifies both subjects.
        SupprimerLiens(ANumeroMatiere, resultat);
        FMatieres->SupprimerArticle(ANumeroMatiere);
        return resultat;
    });
}

Ref<IResultat> TServiceMatiere::SupprimerTableau(const TTableauNumeros<TXiMatiere>& ATableauMatieres,
                                                 TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    // The lambda returns the result of Supprimer, so the array operation receives the outcome of
    // an element as well as exceptions, unlike the array changes above, whose lambdas return
    // nothing.
    return ExecuterOperationTableau(collecteur, FMatieres, ATableauMatieres, AOption,
                                    [&](uint32_t n) { return Supprimer(n); });
}

}  // namespace orv
