/*
 * Classes elements such as subjects, pupils and courses into sub-families, and maintains the
 * families themselves. A classing is one relation record holding the element, its kind, the family
 * and the sub-family, so an element number means something only together with its kind. Public
 * changes first refuse a consulting caller, then work on the family, sub-family and relation
 * tables taken from the base. Relations are written through two private helpers, which also
 * journal the change when the element is a course. Methods working on several items pass refusals
 * to a collector and build their result from it.
 */
#include "services/tables/ServiceFamille.h"

#include <algorithm>
#include <vector>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Cours.h"
#include "model/planning/Cursus.h"
#include "model/planning/Eleve.h"
#include "model/planning/Famille.h"
#include "model/planning/Matiere.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "placement/model/JournalOperationsCours.h"
#include "placement/ops/OperationUtilisateur.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

// No right of the usage profile covers the families: a caller of the consultation profile
// is refused every change, as in the other services without a finer right.

namespace {

// Highest kind accepted. It bounds the range test in GenreAutorise, the loop in ModifierGenres and
// the kinds declared to the proxy, so a kind added after GF_Cours needs this constant and the
// table list in DeclarerProxies changed together.
constexpr int32_t cGenreFamillesMax = int32_t(TypeGenreFamilles::GF_Cours);

}  // namespace

// The three tables used throughout are required at construction. The course and user-copy tables
// are looked up at each use instead, and their absence is handled there.
TServiceFamille::TServiceFamille(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                 TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FFamilles(ABaseOV->ObjetRequis<TXiFamille>()),
      FSousFamilles(ABaseOV->ObjetRequis<TXiSousFamille>()),
      FRelations(ABaseOV->ObjetRequis<TXiRelationFamille>()) {}

// An element number in a call belongs to a different table depending on the kind passed beside it.
// Each such parameter is therefore declared with the name of the parameter that holds its kind.
void TServiceFamille::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceFamille>();
    TBaseXiOV* b = BaseOV();
    // The tables of each kind of element, in the order of the kinds.
    auto* ressources = b->Objet<TXiRessource>();
    // Indexed by the numeric value of the kind, from 0 to cGenreFamillesMax: kind 0 reads the
    // subject table, kinds 1, 2 and 4 share the resource table, and kind 7 reads the course table.
    // Reordering an entry would resolve element numbers against the wrong table.
    const std::vector<TXiClientServeur_*> tables = {
        b->Objet<TXiMatiere>(), ressources,          ressources,
        b->Objet<TXiEleve>(),   ressources,          b->Objet<TXiCursus>(),
        b->Objet<TXiModule>(),  b->Objet<TXiCours>()};
    const auto parGenre = [&](const char16_t* AMethode, const char16_t* AParametre, const char16_t* AGenre) {
        DeclarerSerialisateurNumeroEtGenreArticle(proxy.get(), QString::fromUtf16(AMethode),
                                                  QString::fromUtf16(AParametre), cGenreFamillesMax, tables,
                                                  QString::fromUtf16(AGenre));
    };
    parGenre(u"AjouterSousFamilleAElement", u"ANumeroArticle", u"AGenreFamille");
    parGenre(u"EnleverSousFamilleAElement", u"ANumeroArticle", u"AGenreFamille");
    parGenre(u"EnleverSousFamillesAElementDuGenre", u"ANumeroArticle", u"AGenreFamille");
    // Here the numbers sit inside an array, so the path names its elements; one kind applies to
    // the whole array.
    parGenre(u"AffecterSousFamillesElements", u"ATableauArticles.Elements", u"AGenreElements");
    // This method takes two element numbers, source and target, both governed by the same kind,
    // hence two declarations.
    parGenre(u"DupliquerPourLElementDuGenre", u"ANumeroElementADupliquer", u"AGenreFamille");
    parGenre(u"DupliquerPourLElementDuGenre", u"ANumeroNouvelElement", u"AGenreFamille");
    EnregistrerProxy(IServiceFamille::IID, proxy, 4);
}

// Opens the course operation under which family changes are made, in the name of the connected
// user, or 0 when the base has no user-copy table. Callers keep the returned reference in a local
// until they finish. Without a course table the reference is empty and the work goes on.
Ref<INotifieurDebutFinOperationCours> TServiceFamille::EnregistrerOperationFamille() {
    auto* cours = BaseOV()->Objet<TXiCours>();
    auto* copies = BaseOV()->Objet<TXiCopieUtilisateur>();
    if (!cours) return {};
    return TOperationUtilisateur::SetOperation(TypeOperationUtilisateur::TO_CoursFamille, cours,
                                               copies ? copies->NumeroCopieUtilisateurConnecte() : 0,
                                               TypeGenreModifiant::dmUtilisateur);
}

// The range is tested before the set, so a kind of 8 is refused without being looked up in Genres.
bool TServiceFamille::GenreAutorise(const TypeFamille& AFamille, TypeGenreFamilles AGenre) {
    return int32_t(AGenre) <= cGenreFamillesMax && AFamille.Genres.Contient(AGenre);
}

// Lets through any kind other than a course. For a course, existence is tested before EstCoursPere
// is asked, so a number that is no existing course is not refused at this point.
void TServiceFamille::ExigerNonCoursPere(TypeGenreFamilles AGenre, uint32_t AElement) {
    if (AGenre != TypeGenreFamilles::GF_Cours) return;
    auto* cours = BaseOV()->Objet<TXiCours>();
    if (cours && cours->ArticleExiste(AElement) && cours->EstCoursPere(AElement))
        LeverRefus<TResultatBaseModificationElementImpossible>();
}

// Writes the relation as given: the caller must already have checked rights, the kind and the
// parent-course rule, and must supply the family that owns the sub-family. Returns the number of
// the new relation.
uint32_t TServiceFamille::AjouterRelation(uint32_t ANumeroElement, TypeGenreFamilles AGenre,
                                          uint32_t AFamille, uint32_t ASousFamille) {
    TypeRelationFamille r;
    // Sets the record's starting values before the four fields below are filled in.
    FRelations->InitialiserArticle(&r);
    r.NumeroElement = ANumeroElement;
    r.GenreFamille = AGenre;
    r.NumeroFamille = AFamille;
    r.NumeroSousFamille = ASousFamille;
    const uint32_t n = FRelations->AjouterArticle(r);
    if (AGenre == TypeGenreFamilles::GF_Cours)
        JournaliserOperationCours(TypeOperationUtilisateur::TO_CoursFamille, 1, ANumeroElement);
    return n;
}

// Common path for removing a classing. It opens its own course operation, so callers need not hold
// one, but it makes no check on the caller's profile: the public methods do that first.
void TServiceFamille::SupprimerRelation(uint32_t ANumeroRelation) {
    const auto operation = EnregistrerOperationFamille();
    FRelations->VerifierArticle(ANumeroRelation, false);
    const TypeRelationFamille r = *FRelations->GetPointeurArticleExistant(ANumeroRelation);
    // The element number comes from the relation itself, so the journal entry is written while the
    // relation is still in the table.
    if (r.GenreFamille == TypeGenreFamilles::GF_Cours)
        JournaliserOperationCours(TypeOperationUtilisateur::TO_CoursFamille, 1, r.NumeroElement);
    FRelations->SupprimerArticle(ANumeroRelation);
}

void TServiceFamille::Creer(TypeGenresFamilles AGenres, const QString& ANom,
                            TNumero<TXiFamille>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypeFamille f;
    FFamilles->InitialiserArticle(&f);
    f.Genres = AGenres;
    f.Nom = ANom;
    ANumeroCree = FFamilles->AjouterArticle(f);
}

// The family is read from the sub-family's record rather than passed in, so the relation cannot
// pair a sub-family with a foreign family. The kind is checked against that family before the
// parent-course rule.
void TServiceFamille::AjouterSousFamilleAElement(TNumero<TXiSousFamille> ANumeroSousFamille,
                                                 TypeGenreFamilles AGenreFamille, uint32_t ANumeroArticle,
                                                 TNumero<TXiRelationFamille>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    const auto operation = EnregistrerOperationFamille();
    const TypeSousFamille s = *FSousFamilles->GetPointeurArticleExistant(ANumeroSousFamille);
    if (!GenreAutorise(*FFamilles->GetPointeurArticleExistant(s.NumeroFamille), AGenreFamille))
        LeverRefus<TResultatBaseContexteIncorrect>();
    ExigerNonCoursPere(AGenreFamille, ANumeroArticle);
    ANumeroCree = AjouterRelation(ANumeroArticle, AGenreFamille, s.NumeroFamille, ANumeroSousFamille);
}

// For each element, first clears its relations in the families of this kind, then adds the
// green-ticked ones. With A green, B grey and C unticked, and the element classed in all three, A
// is removed and created again under a new relation, B is untouched and C is removed.
Ref<IResultat> TServiceFamille::AffecterSousFamillesElements(
    TypeGenreFamilles AGenreElements, const TCardinalDynArray& ATableauArticles,
    const TTableauNumeros<TXiSousFamille>& ATableauSousFamillesCocheVerte,
    const TTableauNumeros<TXiSousFamille>& ATableauSousFamillesCocheGrise,
    TypeOptionOperationTableau AOption) {
    ExigerAppelantNonConsultant(Appelant());
    const auto operation = EnregistrerOperationFamille();
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    // Failures below are recorded by sub-family number, so the collector is given the sub-family
    // table.
    collecteur->SetTable(FSousFamilles);
    for (const uint32_t element : ATableauArticles) {
        for (const uint32_t famille : FFamilles->FamillesDuGenre(AGenreElements))
            for (const uint32_t r :
                 FRelations->RelationsDeFamilleEtElement(famille, element, AGenreElements)) {
                const uint32_t sousFamille = FRelations->GetPointeurArticleExistant(r)->NumeroSousFamille;
                // Only grey ticks are spared. Green ones are removed too, which keeps the later
                // addition from doubling an existing relation.
                if (ATableauSousFamillesCocheGrise.contains(sousFamille)) continue;
                try {
                    SupprimerRelation(r);
                } catch (const Exception& e) {
                    // Collected with the record, for the caller's report.
                    collecteur->AjouterExceptionArticle(e, sousFamille, AOption);
                }
            }
        for (const uint32_t s : ATableauSousFamillesCocheVerte) {
            try {
                TNumero<TXiRelationFamille> cree;
                AjouterSousFamilleAElement(s, AGenreElements, element, cree);
                // Only additions count as successes; a removal shows up in the collector only when
                // it fails.
                collecteur->AjouterSucces();
            } catch (const Exception& e) {
                // A refusal that comes from the collector itself must stop the call, so it is
                // passed on instead of being recorded against s.
                if (EstRefusDuCollecteur(e, collecteur.get())) throw;
                collecteur->AjouterExceptionArticle(e, s, AOption);
            }
        }
    }
    Ref<IResultat> resultat;
    collecteur->DonnerResultat(resultat, AOption);
    return resultat;
}

// Adds to the new element one relation for each the source has in this kind; relations the new
// element already had stay. The parent-course rule is tested once, on the target only, before
// anything is written.
void TServiceFamille::DupliquerPourLElementDuGenre(uint32_t ANumeroElementADupliquer,
                                                   TypeGenreFamilles AGenreFamille,
                                                   uint32_t ANumeroNouvelElement) {
    ExigerAppelantNonConsultant(Appelant());
    const auto operation = EnregistrerOperationFamille();
    DansTransaction([&] {
        ExigerNonCoursPere(AGenreFamille, ANumeroNouvelElement);
        for (const uint32_t r :
             FRelations->ListerRelationsDElement(ANumeroElementADupliquer, AGenreFamille)) {
            // Copied by value because the next call adds to the same table.
            const TypeRelationFamille rel = *FRelations->GetPointeurArticleExistant(r);
            AjouterRelation(ANumeroNouvelElement, AGenreFamille, rel.NumeroFamille, rel.NumeroSousFamille);
        }
    });
}

// Reads the whole record, changes one field and writes it back, so the other fields keep their
// values. A family that may not be modified is refused before the read.
void TServiceFamille::ModifierNom(TNumero<TXiFamille> ANumeroFamille, const QString& ANom) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleModifiable(FFamilles, ANumeroFamille);
    TypeFamille f = *FFamilles->GetPointeurArticleExistant(ANumeroFamille);
    f.Nom = ANom;
    FFamilles->ModifierArticle(ANumeroFamille, f);
}

void TServiceFamille::ModifierPublication(TNumero<TXiFamille> ANumeroFamille, bool AEstPublie) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleModifiable(FFamilles, ANumeroFamille);
    TypeFamille f = *FFamilles->GetPointeurArticleExistant(ANumeroFamille);
    f.EstPublie = AEstPublie;
    FFamilles->ModifierArticle(ANumeroFamille, f);
}

// Also the per-family step of ModifierProprietaireTableau, so its checks apply to each family of a
// table call.
void TServiceFamille::ModifierProprietaire(TNumero<TXiFamille> ANumeroFamille,
                                           TNumero<TXiCopieUtilisateur> ANumeroProprietaire) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleModifiable(FFamilles, ANumeroFamille);
    TypeFamille f = *FFamilles->GetPointeurArticleExistant(ANumeroFamille);
    f.Proprietaire = ANumeroProprietaire;
    FFamilles->ModifierArticle(ANumeroFamille, f);
}

Ref<IResultat> TServiceFamille::ModifierProprietaireTableau(
    const TTableauNumeros<TXiFamille>& ATableauFamilles, TNumero<TXiCopieUtilisateur> ANumeroProprietaire,
    TypeOptionOperationTableau AOption) {
    ExigerAppelantNonConsultant(Appelant());
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FFamilles, ATableauFamilles, AOption,
                                    [&](uint32_t n) { ModifierProprietaire(n, ANumeroProprietaire); });
}

// Unlike the name, publication and owner setters, this does not ask VerifierArticleModifiable;
// ModifierGenres tests modifiability itself, and only for taking away GF_Matieres.
void TServiceFamille::AjouterGenre(TNumero<TXiFamille> ANumeroFamille, TypeGenreFamilles AGenre) {
    ExigerAppelantNonConsultant(Appelant());
    TypeFamille f = *FFamilles->GetPointeurArticleExistant(ANumeroFamille);
    f.Genres.Inclure(AGenre);
    FFamilles->ModifierArticle(ANumeroFamille, f);
}

// Only takes the kind out of the set. ModifierGenres looks for relations still using the kind
// before calling this, and for an empty set afterwards.
void TServiceFamille::EnleverGenre(TNumero<TXiFamille> ANumeroFamille, TypeGenreFamilles AGenre) {
    ExigerAppelantNonConsultant(Appelant());
    TypeFamille f = *FFamilles->GetPointeurArticleExistant(ANumeroFamille);
    f.Genres.Exclure(AGenre);
    FFamilles->ModifierArticle(ANumeroFamille, f);
}

// Applies only real differences: adding a kind already present or removing an absent one does
// nothing and counts as no success. From kinds {0, 7}, adding 1 and removing 7 gives {0, 1}; if an
// element is still classed under 7, that removal is refused and recorded, leaving {0, 1, 7}.
Ref<IResultat> TServiceFamille::ModifierGenres(TNumero<TXiFamille> ANumeroFamille,
                                               TypeGenresFamilles AGenresAjoutes,
                                               TypeGenresFamilles AGenresSoustraits,
                                               TypeOptionOperationTableau AOption) {
    ExigerAppelantNonConsultant(Appelant());
    return DansTransaction([&] {
        Ref<IEditionResultatOperationTableau> collecteur;
        CreerResultatSuppressionTableauPartielle(false, collecteur);
        collecteur->SetTable(FFamilles);
        for (int32_t i = 0; i <= cGenreFamillesMax; ++i) {
            const auto genre = TypeGenreFamilles(i);
            // Read again at each turn because earlier turns may have rewritten the record, and
            // copied so that both tests below see the state before this turn. A kind in both sets
            // is thus added if it was absent and removed if it was present, never both.
            const TypeGenresFamilles genres = FFamilles->GetPointeurArticleExistant(ANumeroFamille)->Genres;
            if (AGenresAjoutes.Contient(genre) && !genres.Contient(genre)) {
                AjouterGenre(ANumeroFamille, genre);
                collecteur->AjouterSucces();
            }
            if (AGenresSoustraits.Contient(genre) && genres.Contient(genre)) {
                try {
                    // A family that is not modifiable can still lose other kinds, but not
                    // GF_Matieres.
                    if (genre == TypeGenreFamilles::GF_Matieres && !FFamilles->EstModifiable(ANumeroFamille))
                        LeverRefus<TResultatBaseModifArticleParDefautFamilles>();
                    // Removing the kind now would leave relations of a kind the family no longer
                    // classes.
                    if (!FRelations->RelationsDeFamilleParGenre(ANumeroFamille, genre).empty())
                        LeverRefus<TResultatBaseModificationElementImpossible>();
                    EnleverGenre(ANumeroFamille, genre);
                    collecteur->AjouterSucces();
                } catch (const Exception& e) {
                    if (EstRefusDuCollecteur(e, collecteur.get())) throw;
                    collecteur->AjouterExceptionArticle(e, ANumeroFamille, AOption);
                }
            }
        }
        // The empty-set test waits until all kinds are handled, because a later addition can make
        // up for an earlier removal: {0} with 0 removed and 7 added is empty after the first turn
        // but ends as {7}.
        Ref<IResultat> resultat;
        collecteur->DonnerResultat(resultat, AOption);
        // A family keeps at least one kind.
        if (FFamilles->GetPointeurArticleExistant(ANumeroFamille)->Genres.EstVide())
            LeverRefus<TResultatBaseModificationElementImpossible>();
        return resultat;
    });
}

Ref<IResultat> TServiceFamille::ModifierGenresTableau(const TTableauNumeros<TXiFamille>& ATableauFamilles,
                                                      TypeGenresFamilles AGenresAjoutes,
                                                      TypeGenresFamilles AGenresSoustraits,
                                                      TypeOptionOperationTableau AOption) {
    ExigerAppelantNonConsultant(Appelant());
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FFamilles, ATableauFamilles, AOption, [&](uint32_t n) {
        // The family's own partial result is not carried over.
        ModifierGenres(n, AGenresAjoutes, AGenresSoustraits, AOption);
    });
}

// Deletes from the leaves up: relations, then sub-families, then the family, so that no step
// leaves records pointing at something already gone. It all runs in one transaction, after
// checking that the family may be deleted.
void TServiceFamille::Supprimer(TNumero<TXiFamille> ANumeroFamille) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransaction([&] {
        VerifierArticleSupprimable(FFamilles, ANumeroFamille);
        for (const uint32_t r : FRelations->RelationsDeFamille(ANumeroFamille)) SupprimerRelation(r);
        // The numbers are gathered first, and the sub-family service is asked for only if there
        // are some, so a family without sub-families can be deleted when that service is absent.
        TCardinalDynArray sousFamilles;
        for (const uint32_t s : FSousFamilles->SousFamillesDeFamille(ANumeroFamille)) sousFamilles.append(s);
        if (!sousFamilles.isEmpty()) {
            const auto service = Local<IServiceSousFamille>();
            if (!service) throw ENotSupportedException(u"IServiceSousFamille"_qs);
            // The returned result is not read here, so the option chosen is the one that cancels
            // on error rather than one that carries on with a partial result.
            service->SupprimerTableau(sousFamilles, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
        }
        FFamilles->SupprimerArticle(ANumeroFamille);
    });
}

Ref<IResultat> TServiceFamille::SupprimerTableau(const TTableauNumeros<TXiFamille>& ATableauFamilles,
                                                 TypeOptionOperationTableau AOption) {
    ExigerAppelantNonConsultant(Appelant());
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FFamilles, ATableauFamilles, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

// Takes relation numbers, not elements or families. SupprimerRelation does not look at the
// caller's profile, so the check above it is the one that counts.
Ref<IResultat> TServiceFamille::SupprimerTableauRelationsFamille(
    const TTableauNumeros<TXiRelationFamille>& ATableauRelationsFamilles,
    TypeOptionOperationTableau AOption) {
    ExigerAppelantNonConsultant(Appelant());
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FRelations, ATableauRelationsFamilles, AOption,
                                    [&](uint32_t n) { SupprimerRelation(n); });
}

// An element that is not classed in the sub-family is no error: the loop finds nothing to remove.
void TServiceFamille::EnleverSousFamilleAElement(TNumero<TXiSousFamille> ANumeroSousFamille,
                                                 TypeGenreFamilles AGenreFamille, uint32_t ANumeroArticle) {
    ExigerAppelantNonConsultant(Appelant());
    const TypeSousFamille s = *FSousFamilles->GetPointeurArticleExistant(ANumeroSousFamille);
    if (!GenreAutorise(*FFamilles->GetPointeurArticleExistant(s.NumeroFamille), AGenreFamille))
        LeverRefus<TResultatBaseContexteIncorrect>();
    for (const uint32_t r : FRelations->RelationsDeSousFamille(ANumeroSousFamille)) {
        const TypeRelationFamille& rel = *FRelations->GetPointeurArticleExistant(r);
        // Both fields must match, since numbers come from different tables: subject 12 and course
        // 12 can be classed in the same sub-family. The reference rel is not used once the
        // relation is deleted.
        if (rel.NumeroElement == ANumeroArticle && rel.GenreFamille == AGenreFamille) SupprimerRelation(r);
    }
}

// The unit of work is the family, not the relation: the families classing this kind are listed
// first, then each one is cleared of its relations to the element. A family with no relation to it
// goes through without change.
Ref<IResultat> TServiceFamille::EnleverSousFamillesAElementDuGenre(TypeGenreFamilles AGenreFamille,
                                                                   uint32_t ANumeroArticle,
                                                                   TypeOptionOperationTableau AOption) {
    ExigerAppelantNonConsultant(Appelant());
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    TCardinalDynArray familles;
    for (const uint32_t f : FFamilles->FamillesDuGenre(AGenreFamille)) familles.append(f);
    return ExecuterOperationTableau(collecteur, FRelations, familles, AOption, [&](uint32_t f) {
        if (!GenreAutorise(*FFamilles->GetPointeurArticleExistant(f), AGenreFamille))
            LeverRefus<TResultatBaseContexteIncorrect>();
        for (const uint32_t r : FRelations->RelationsDeFamilleEtElement(f, ANumeroArticle, AGenreFamille))
            SupprimerRelation(r);
    });
}

}  // namespace orv
