/*
 * Creates, edits and deletes course models, together with two kinds of rows that hang from a
 * model: the users and groups listed in its protections, and its links to sub-families. Each write
 * first refuses a caller who only consults. Changes to the model's own fields pass through
 * ModifierModele, which edits a copy of the row and writes it back if told to. The array methods
 * run the single-model methods item by item and gather the outcome in a collector. The protection
 * level, the profile flag and the protection list are tied together, so a change to one can change
 * another.
 */
#include "services/courses/ServiceModeleCours.h"

#include <span>

#include "model/interfaces/services/ServicesCours.h"
#include "model/planning/Famille.h"
#include "model/planning/ModeleCours.h"
#include "model/reference/Site.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

namespace {

// Kind and number must both match, because users and groups are numbered in separate tables: user
// 12 and group 12 are two different entries.
bool MemeAdministre(const TypeAdministre& A, TypeGenreAdministre AGenre, uint32_t ANumero) {
    return A.Genre == AGenre && A.NumeroAdministre == ANumero;
}

// The caller's places may come in any order and with repeats, hence AddNotSorted: 5, 2, 5 gives
// the set of 2 and 5. The span only views the array's memory, which is enough since it is read
// within this call.
TypeEnsembleInteger EnEnsemble(const TIntegerDynArray& APlaces) {
    TypeEnsembleInteger e;
    e.AddNotSorted(std::span<const int32_t>(APlaces.constData(), size_t(APlaces.size())));
    return e;
}

}  // namespace

// The three tables are asked for as required because the methods below use these pointers without
// testing them for null.
TServiceModeleCours::TServiceModeleCours(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                         TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FModeles(ABaseOV->ObjetRequis<TXiModeleCours>()),
      FProtections(ABaseOV->ObjetRequis<TXiProtectionModeleCours>()),
      FRubriques(ABaseOV->ObjetRequis<TXiRelationModeleCoursFamille>()) {}

void TServiceModeleCours::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceModeleCours>();
    IProxyServiceInvocable* p = proxy.get();
    TXiClientServeur_* copies = BaseOV()->Objet<TXiCopieUtilisateur>();
    // The administered row's table follows its kind: group copies, then user copies.
    const std::vector<TXiClientServeur_*> parGenre = {BaseOV()->Objet<TXiCopieGroupeUtilisateur>(), copies};
    // Both methods identify a row by the same pair of kind and number, so one declaration serves
    // the two. The strings repeat the names of the methods and of their parameters, and the
    // compiler will not notice if a rename leaves them behind.
    for (const char16_t* m : {u"AjouterAdministre", u"EnleverAdministre"})
        DeclarerSerialisateurNumeroEtGenreArticle(p, QString::fromUtf16(m), u"ANumeroAdministre"_qs,
                                                  int32_t(TypeGenreAdministre::User), parGenre,
                                                  u"AGenreAdministre"_qs);
    EnregistrerProxy(IServiceModeleCours::IID, proxy, 4);
}

// AChamp receives a copy of the row and returns whether to write it. Until ModifierArticle runs
// the stored row is untouched, so a change that returns false or throws leaves the model as it
// was. The row is checked before it is read, since the pointer is dereferenced without a null
// test.
template <class F>
void TServiceModeleCours::ModifierModele(TNumero<TXiModeleCours> ANumeroModeleCours, F&& AChamp) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleModifiable(FModeles, ANumeroModeleCours);
    TypeModeleCours m = *FModeles->GetPointeurArticleExistant(ANumeroModeleCours);
    // A field given its own value writes nothing.
    if (!AChamp(m)) return;
    FModeles->ModifierArticle(ANumeroModeleCours, m);
}

// The usage profile has no right of its own for models: a caller who only consults
// changes none.
void TServiceModeleCours::Creer(const QString& ANomModele, TNumero<TXiModeleCours>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypeModeleCours m;
    // Initialisation comes before the name, as it sets up the whole row and would otherwise run
    // over the value just given.
    FModeles->InitialiserArticle(&m);
    m.Nom = ANomModele;
    ANumeroCree = FModeles->AjouterArticle(m);
}

// Generates one setter per field. The lambda returns true whatever the value, so these setters
// hand the row to ModifierArticle even when the field already held AValeur. Capturing by reference
// is fine because ModifierModele calls the lambda before it returns.
#define ORV_CHAMP_MODELE(Methode, Type, Champ)                                                    \
    void TServiceModeleCours::Methode(TNumero<TXiModeleCours> ANumeroModeleCours, Type AValeur) { \
        ModifierModele(ANumeroModeleCours, [&](TypeModeleCours& m) {                              \
            m.Champ = AValeur;                                                                    \
            return true;                                                                          \
        });                                                                                       \
    }
ORV_CHAMP_MODELE(ModifierNom, const QString&, Nom)
ORV_CHAMP_MODELE(ModifierProprietaire, TNumero<TXiCopieUtilisateur>, ProprietaireModele)
ORV_CHAMP_MODELE(ModifierTypologieCours, TNumero<TXiTypologieCours>, NumeroTypologie)
ORV_CHAMP_MODELE(ModifierStatutExportSemravel, TypeStatusExportationSemravel, StatutExportationSemravel)
ORV_CHAMP_MODELE(ModifierRespectDesPauses, bool, RespectDesPauses)
ORV_CHAMP_MODELE(ModifierPresenceObligatoire, bool, PresenceObligatoire)
ORV_CHAMP_MODELE(ModifierPonderation, TNumero<TXiPonderation>, NumeroPonderation)
ORV_CHAMP_MODELE(ModifierSiteCours, TNumero<TXiSite>, NumeroSite)
ORV_CHAMP_MODELE(ModifierEffectif, uint32_t, Effectif)
ORV_CHAMP_MODELE(ModifierMemoCours, const QString&, Memo)
#undef ORV_CHAMP_MODELE

Ref<IResultat> TServiceModeleCours::ModifierProprietaireTableau(
    const TTableauNumeros<TXiModeleCours>& ATableauModelesCours,
    TNumero<TXiCopieUtilisateur> ANumeroProprietaire, TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    // Each model gets a transaction of its own, so a failure on one does not undo the owners
    // already changed on the others.
    return ExecuterOperationTableau(collecteur, FModeles, ATableauModelesCours, AOption, [&](uint32_t n) {
        DansTransaction([&] { ModifierProprietaire(n, ANumeroProprietaire); });
    });
}

// Replaces the whole list instead of comparing old and new. With links to 3 and 5 and a request
// for 5 and 8, the first pass removes 3 and 5 and the second adds 5 and 8. An empty request
// therefore leaves only the removal to do.
void TServiceModeleCours::ModifierRubriques(TNumero<TXiModeleCours> ANumeroModeleCours,
                                            const TTableauNumeros<TXiSousFamille>& ASousFamilles,
                                            TypeOptionOperationTableau AOption) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleModifiable(FModeles, ANumeroModeleCours);
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    // The sub-family numbers are copied out first, so the removal pass walks a list that its own
    // deletions do not alter.
    TCardinalDynArray actuelles;
    for (const uint32_t r : FRubriques->RelationsDuModele(ANumeroModeleCours))
        actuelles.append(FRubriques->GetPointeurArticleExistant(r)->NumeroSousFamille);
    TXiClientServeur_* sousFamilles = BaseOV()->Objet<TXiSousFamille>();
    ExecuterOperationTableau(collecteur, sousFamilles, actuelles, AOption, [&](uint32_t s) {
        FRubriques->SupprimerArticle(FRubriques->RelationDuModeleEtSousFamille(ANumeroModeleCours, s));
    });
    ExecuterOperationTableau(collecteur, sousFamilles, ASousFamilles, AOption, [&](uint32_t s) {
        // Zero means that no link exists. The test is made afresh for each item, so a sub-family
        // given twice is linked by its first occurrence and skipped at the second.
        if (FRubriques->RelationDuModeleEtSousFamille(ANumeroModeleCours, s) != 0) return;
        TypeRelationModeleCoursFamille r;
        FRubriques->InitialiserArticle(&r);
        r.NumeroModeleCours = ANumeroModeleCours;
        r.NumeroSousFamille = s;
        FRubriques->AjouterArticle(r);
    });
}

// Both sets are replaced in a single write, not merged with the old ones: passing an empty array
// clears that set, so a caller who wants to change one must pass the other again.
void TServiceModeleCours::ModifierIndisposEtVoeux(TNumero<TXiModeleCours> ANumeroModeleCours,
                                                  const TIntegerDynArray& APlacesIndispos,
                                                  const TIntegerDynArray& APlacesVoeux) {
    ModifierModele(ANumeroModeleCours, [&](TypeModeleCours& m) {
        m.IndispoParDefaut = EnEnsemble(APlacesIndispos);
        m.VoeuParDefaut = EnEnsemble(APlacesVoeux);
        return true;
    });
}

// Moving to AccesProtege also turns the profile flag on, but moving away from it leaves the flag
// on. Giving the level already in place stops at the first test, so the flag is not touched in
// that case.
void TServiceModeleCours::ModifierProtectionCours(TNumero<TXiModeleCours> ANumeroModeleCours,
                                                  TypeProtectionAcces AProtection) {
    ModifierModele(ANumeroModeleCours, [&](TypeModeleCours& m) {
        if (m.ProtectionCours == AProtection) return false;
        m.ProtectionCours = AProtection;
        if (AProtection == TypeProtectionAcces::AccesProtege) m.AccesLimiteUtilProfil = true;
        return true;
    });
}

void TServiceModeleCours::ModifierAccesLimiteUtilProfil(TNumero<TXiModeleCours> ANumeroModeleCours,
                                                        bool AAccesLimiteUtilProfil) {
    // The deletions and the write of the flag belong together: if the write failed on its own, the
    // model would keep its old flag but have lost its list. Turning the flag off deletes nothing.
    DansTransaction([&] {
        ModifierModele(ANumeroModeleCours, [&](TypeModeleCours& m) {
            if (m.AccesLimiteUtilProfil == AAccesLimiteUtilProfil) return false;
            // The profile limits the access now: the list goes.
            if (AAccesLimiteUtilProfil)
                for (const uint32_t p : FProtections->GetProtectionsDuModele(ANumeroModeleCours))
                    FProtections->SupprimerArticle(p);
            m.AccesLimiteUtilProfil = AAccesLimiteUtilProfil;
            return true;
        });
    });
}

void TServiceModeleCours::ModifierPlacement(TNumero<TXiModeleCours> ANumeroModeleCours, bool ACoursMobile,
                                            TypeGenreFractionnement AFractionnement) {
    ModifierModele(ANumeroModeleCours, [&](TypeModeleCours& m) {
        m.CoursMobile = ACoursMobile;
        m.Fractionnement = AFractionnement;
        return true;
    });
}

// A user or group already listed is a silent no-op; any other failure (a missing user or
// group copy, a model that may not change) is raised rather than swallowed, so that the
// caller learns the row was not added.
void TServiceModeleCours::AjouterAdministre(TNumero<TXiModeleCours> ANumeroModeleCours,
                                            TypeGenreAdministre AGenreAdministre,
                                            uint32_t ANumeroAdministre) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        VerifierArticleModifiable(FModeles, ANumeroModeleCours);
        // Needed for a group as well as for a user, since adding a group looks up the users
        // already listed.
        auto* copies = BaseOV()->ObjetRequis<TXiCopieUtilisateur>();
        // The existence check precedes the search for a duplicate, so an unknown number raises an
        // error instead of passing for an entry already listed.
        if (AGenreAdministre == TypeGenreAdministre::User)
            copies->VerifierArticle(ANumeroAdministre, false);
        else
            BaseOV()->ObjetRequis<TXiCopieGroupeUtilisateur>()->VerifierArticle(ANumeroAdministre, false);
        for (const uint32_t n : FProtections->GetProtectionsDuModele(ANumeroModeleCours)) {
            const TypeAdministre a = FProtections->GetPointeurArticleExistant(n)->Administre;
            // Leaves only the lambda, and nothing has been written at this point, so the
            // transaction ends with no change.
            if (MemeAdministre(a, AGenreAdministre, ANumeroAdministre)) return;
        }
        // The group covers its users now.
        if (AGenreAdministre == TypeGenreAdministre::Grp)
            for (const uint32_t n : FProtections->GetProtectionsDuModele(ANumeroModeleCours)) {
                const TypeAdministre a = FProtections->GetPointeurArticleExistant(n)->Administre;
                // Other groups stay in the list. Take a list with user 7 of group 4 and user 9 of
                // group 6: adding group 4 removes the row of user 7 and keeps that of user 9.
                if (a.Genre != TypeGenreAdministre::User) continue;
                // A listed user may no longer have a copy, hence the lookup that gives null. Such
                // a row is kept, as its group cannot be known.
                const TypeCopieUtilisateur* u =
                    copies->GetPointeurArticle(a.NumeroAdministre, TModeArticleAbsent::Nul);
                if (u && u->NoCopieGroupe == ANumeroAdministre) FProtections->SupprimerArticle(n);
            }
        TypeProtectionModeleCours p;
        FProtections->InitialiserArticle(&p);
        p.NumeroModeleCours = ANumeroModeleCours;
        p.Administre.Genre = AGenreAdministre;
        p.Administre.NumeroAdministre = ANumeroAdministre;
        FProtections->AjouterArticle(p);
    });
}

void TServiceModeleCours::EnleverAdministre(TNumero<TXiModeleCours> ANumeroModeleCours,
                                            TypeGenreAdministre AGenreAdministre,
                                            uint32_t ANumeroAdministre) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleModifiable(FModeles, ANumeroModeleCours);
    TypeAdministre a;
    a.Genre = AGenreAdministre;
    a.NumeroAdministre = ANumeroAdministre;
    const uint32_t n = FProtections->ProtectionDuModelePourAdministre(ANumeroModeleCours, a);
    // Removing someone who is not listed is an error, whereas adding someone already listed is
    // accepted in silence. The check must come before the deletion, which relies on a row having
    // been found.
    FProtections->VerifierArticle(n, false);
    FProtections->SupprimerArticle(n);
}

// A refused deletion is raised, not swallowed: the model stays and the caller (an array
// operation too) counts it failed.
void TServiceModeleCours::Supprimer(TNumero<TXiModeleCours> ANumeroModeleCours) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        // Checked before any dependent row is deleted, so a model that may not go is refused with
        // its list and links still in place.
        VerifierArticleSupprimable(FModeles, ANumeroModeleCours);
        for (const uint32_t p : FProtections->GetProtectionsDuModele(ANumeroModeleCours))
            FProtections->SupprimerArticle(p);
        // Its classification goes with it, else the relations would hold the row.
        for (const uint32_t r : FRubriques->RelationsDuModele(ANumeroModeleCours))
            FRubriques->SupprimerArticle(r);
        // The model goes last, once no protection or sub-family link refers to it. If this step
        // fails, the transaction brings the deleted rows back.
        FModeles->SupprimerArticle(ANumeroModeleCours);
    });
}

Ref<IResultat> TServiceModeleCours::SupprimerTableau(
    const TTableauNumeros<TXiModeleCours>& ATableauModelesCours, TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    // No transaction is opened here, unlike in ModifierProprietaireTableau, because Supprimer
    // already opens one for each model.
    return ExecuterOperationTableau(collecteur, FModeles, ATableauModelesCours, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

}  // namespace orv
