/*
 * Keeps the rows that attach a subject to a curriculum or a module, the labels that group optional
 * subjects, and the quotas per course type held under a row. The calls on arrays build a result
 * collector, then run the single-item call on one number after another, so checks and cascades
 * live in the single-item calls. An element number means something only together with its genre,
 * which picks the curriculum or the module table. Deletion works from the bottom up:
 * personalisations, contributions, the subject row, then the label if that row was its last.
 * Supprimer and SupprimerLibelle call each other, and the order of their steps is what ends the
 * recursion.
 */
#include "services/tables/ServiceMatiereCursus.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "foundation/runtime/ListeObjet.h"
#include "model/planning/Cursus.h"
#include "model/planning/MatiereCursus.h"
#include "model/queries/RequetesCursus.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/DroitsUtilisateurs.h"
#include "platform/Locale.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

// The three tables and the query object are fetched once and kept as pointers. The subject,
// curriculum, module and personalisation tables are looked up in the base at the moment of use
// instead.
TServiceMatiereCursus::TServiceMatiereCursus(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                             TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FMatieresCursus(ABaseOV->ObjetRequis<TXiMatiereCursus>()),
      FLibelles(ABaseOV->ObjetRequis<TXiLibelleMatiereCursus>()),
      FApports(ABaseOV->ObjetRequis<TXiApportCursus>()),
      FRequetes(ABaseOV->ObjetRequis<TRequetesCursus>()) {}

// An element number travels as a plain integer, so its type does not tell which table it belongs
// to. The parameters named here are therefore tied to AGenre and to the two candidate tables. A
// new method that takes an element number with a genre needs its own line here, with the parameter
// spelt exactly as in the interface.
void TServiceMatiereCursus::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceMatiereCursus>();
    TBaseXiOV* b = BaseOV();
    const std::vector<TXiClientServeur_*> parGenre = {b->Objet<TXiCursus>(), b->Objet<TXiModule>()};
    const auto genre = [&](const char16_t* AMethode, const char16_t* AParametre) {
        DeclarerSerialisateurNumeroEtGenreArticle(proxy.get(), QString::fromUtf16(AMethode),
                                                  QString::fromUtf16(AParametre), 1, parGenre, u"AGenre"_qs);
    };
    genre(u"CreerPourLElementDuGenre", u"ANumeroElement");
    genre(u"AjouterMatieresPourElementsDuGenre", u"ATableauElements.Elements");
    genre(u"DupliquerLesMatieresDeLElementDuGenre", u"ANumeroElementADupliquer");
    genre(u"DupliquerLesMatieresDeLElementDuGenre", u"ANouvelElement");
    genre(u"SupprimerApportsDeLElementDuGenre", u"ANumeroElement");
    genre(u"SupprimerApportDeLElementDuGenreEtMatiere", u"ANumeroElement");
    genre(u"SupprimerApportsDeLElementDuGenreEtTableauMatieres", u"ANumeroElement");
    EnregistrerProxy(IServiceMatiereCursus::IID, proxy, 4);
}

// One right covers curricula and modules alike, and it is asked of the caller of the service. The
// array calls that ask it before their loop refuse the whole call, rather than record the same
// refusal for one item after another.
void TServiceMatiereCursus::ExigerDroitCursus() const {
    ExigerDroit(DroitModifierDesCursusModules(Appelant()));
}

// Any genre other than ApportModule falls to the curriculum table.
TXiClientServeur_* TServiceMatiereCursus::TableDuGenre(TypeGenreApport AGenre) const {
    if (AGenre == TypeGenreApport::ApportModule) return BaseOV()->ObjetRequis<TXiModule>();
    return BaseOV()->ObjetRequis<TXiCursus>();
}

// Gives the curricula in which a change to the element shows, which is the scope of the uniqueness
// tests. A curriculum answers itself; a module answers the curricula that include it. For example,
// module 7 used by curricula 3 and 5 gives {3, 5}, and a module used by none gives an empty array.
TCardinalDynArray TServiceMatiereCursus::CursusConcernes(TypeGenreApport AGenre, uint32_t AElement) const {
    if (AGenre == TypeGenreApport::ApportCursus) return TCardinalDynArray{AElement};
    return CreerTableauCardinal(
        BaseOV()->ObjetRequis<TXiRelationCursusModule>()->GetCursusDuModule(AElement));
}

// ATable must be the table that the numbers of ATableau belong to, which is not necessarily the
// table being written. AElement receives one number and signals failure by raising.
template <class F>
Ref<IResultat> TServiceMatiereCursus::Modifications(TXiClientServeur_* ATable,
                                                    const TCardinalDynArray& ATableau,
                                                    TypeOptionOperationTableau AOption, F&& AElement) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, ATable, ATableau, AOption, std::forward<F>(AElement));
}

// Same frame as Modifications, with a collector of the deletion kind. AElement may delete in
// another table than ATable, as the deletion by subjects does.
template <class F>
Ref<IResultat> TServiceMatiereCursus::Suppressions(TXiClientServeur_* ATable,
                                                   const TCardinalDynArray& ATableau,
                                                   TypeOptionOperationTableau AOption, F&& AElement) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, ATable, ATableau, AOption, std::forward<F>(AElement));
}

// An empty text is refused before anything is written. Whether the text is already in use is not
// tested here: AjouterMatieresPourElementsDuGenre does that before it calls.
void TServiceMatiereCursus::CreerLibelle(const QString& ALibelle, double AECTS,
                                         TNumero<TXiLibelleMatiereCursus>& ANumeroCree) {
    if (ALibelle.isEmpty()) LeverRefus<TResultatBaseCreationImpossible>();
    TypeLibelleMatiereCursus l;
    FLibelles->InitialiserArticle(&l);
    l.Libelle = ALibelle;
    l.ECTS = AECTS;
    ANumeroCree = FLibelles->AjouterArticle(l);
}

void TServiceMatiereCursus::CreerPourLElementDuGenre(TNumero<TXiMatiere> ANumeroMatiere,
                                                     TypeGenreApport AGenre, uint32_t ANumeroElement,
                                                     TypeNatureApport ANature, double AECTS,
                                                     TNumero<TXiLibelleMatiereCursus> ANumeroLibelle,
                                                     TNumero<TXiMatiereCursus>& ANumeroCree) {
    // The checks and the insertion share one transaction, so the row is added against the state
    // that was checked.
    DansTransaction([&] {
        TypeMatiereCursus m;
        FMatieresCursus->InitialiserArticle(&m);
        BaseOV()->ObjetRequis<TXiMatiere>()->VerifierArticle(ANumeroMatiere, false);
        TableDuGenre(AGenre)->VerifierArticle(ANumeroElement, false);
        ExigerDroitCursus();
        const TCardinalDynArray cursus = CursusConcernes(AGenre, ANumeroElement);
        // A subject may appear once in a curriculum, whether directly or through a module. Adding
        // it to module 7, used by curricula 3 and 5, therefore searches both of them. When no
        // curriculum is concerned there is nothing to search and the query is skipped.
        if (!cursus.isEmpty() && FRequetes->MatiereDansCursus(ANumeroMatiere, cursus))
            LeverRefus<TResultatBaseMatiereExisteDansCursus>();
        m.GenreApport = AGenre;
        m.NumeroElement = ANumeroElement;
        m.NumeroMatiere = ANumeroMatiere;
        m.Nature = ANature;
        m.ECTS = AECTS;
        m.NumeroLibelle = ANumeroLibelle;
        ANumeroCree = FMatieresCursus->AjouterArticle(m);
    });
}

// Tries each subject on each element and records the outcome per pair: 2 elements and 3 subjects
// make 6 outcomes. With no subject it answers null, so the caller must accept a null result.
Ref<IResultat> TServiceMatiereCursus::AjouterMatieresPourElementsDuGenre(
    const TTableauNumeros<TXiMatiere>& ATableauMatieres, TypeGenreApport AGenre,
    const TCardinalDynArray& ATableauElements, TypeNatureApport ANature, const QString& ALibelle,
    double AECTS, TypeOptionOperationTableau AOption) {
    ExigerDroitCursus();
    if (ATableauMatieres.isEmpty()) return nullptr;
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatCreationTableauPartielle(false, collecteur);
    // Failures are recorded below under the element's number, not the subject's, so the collector
    // needs the element's table.
    collecteur->SetTable(TableDuGenre(AGenre));
    for (const uint32_t element : ATableauElements) {
        TNumero<TXiLibelleMatiereCursus> libelle;
        bool libelleCree = false;
        // Optional subjects need a label, and a label belongs to one element, so it is resolved
        // again for each element. One with this text in the element is reused; otherwise the text
        // must be free in the curricula concerned before a label is made. That refusal is raised
        // outside the try below, so it ends the whole call instead of counting as one failure.
        if (ANature == TypeNatureApport::NA_AuChoix) {
            libelle = FRequetes->GetLibelleAuChoixDeElement(element, AGenre, ALibelle);
            if (libelle == 0) {
                if (FRequetes->LibelleUtiliseDansCursus(ALibelle, CursusConcernes(AGenre, element)))
                    LeverRefus<TResultatBaseLibelleMatiereExisteDansCursus>();
                // The label starts with 0 ECTS; the AECTS received goes to the subject rows.
                CreerLibelle(ALibelle, 0, libelle);
                libelleCree = true;
            }
        }
        // Counted afresh for each element, to compare with the number of subjects. With 3
        // subjects, 3 failures remove a label made just above, while 2 failures leave it with one
        // row.
        int32_t echecs = 0;
        for (const uint32_t matiere : ATableauMatieres) {
            try {
                TNumero<TXiMatiereCursus> cree;
                CreerPourLElementDuGenre(matiere, AGenre, element, ANature, AECTS, libelle, cree);
                collecteur->AjouterSucces();
            } catch (const Exception& e) {
                // A refusal issued by the collector itself is passed on; recording it would count
                // it as the failure of an article.
                if (EstRefusDuCollecteur(e, collecteur.get())) throw;
                ++echecs;
                collecteur->AjouterExceptionArticle(e, element, AOption);
            }
        }
        // A label made for this element and left without any subject goes again; a label
        // found in the element belongs to its other rows and stays.
        if (libelleCree && echecs == ATableauMatieres.size() && FLibelles->ArticleExiste(libelle))
            FLibelles->SupprimerArticle(libelle);
    }
    Ref<IResultat> resultat;
    collecteur->DonnerResultat(resultat, AOption);
    return resultat;
}

// Applies both lists to each label: 2 labels, 3 subjects added and 1 removed make 8 recorded
// outcomes. AGenre holds for the whole call, so the labels must all belong to elements of that
// genre.
Ref<IResultat> TServiceMatiereCursus::ModifierMatieresDesLibelles(
    const TTableauNumeros<TXiMatiere>& ATableauMatieresAjoutees,
    const TTableauNumeros<TXiMatiere>& ATableauMatieresEnlevees, TypeGenreApport AGenre,
    const TTableauNumeros<TXiLibelleMatiereCursus>& ATableauLibelles, TypeOptionOperationTableau AOption) {
    ExigerDroitCursus();
    if (ATableauMatieresAjoutees.isEmpty() && ATableauMatieresEnlevees.isEmpty()) return nullptr;
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    // Outcomes are recorded by subject here, so a subject that fails under two labels is recorded
    // twice.
    collecteur->SetTable(BaseOV()->ObjetRequis<TXiMatiere>());
    const auto element = [&](uint32_t AMatiere, auto&& AAppel) {
        try {
            AAppel();
            collecteur->AjouterSucces();
        } catch (const Exception& e) {
            if (EstRefusDuCollecteur(e, collecteur.get())) throw;
            collecteur->AjouterExceptionArticle(e, AMatiere, AOption);
        }
    };
    // Additions must come before removals. Supprimer deletes a label along with its last row, so
    // replacing the sole subject A by B in the opposite order would delete the label before B
    // could be attached to it. In this order the label has two rows, then one, and survives.
    for (const uint32_t libelle : ATableauLibelles) {
        const uint32_t e = FRequetes->GetElementDuLibelle(libelle);
        for (const uint32_t s : ATableauMatieresAjoutees)
            element(s, [&] {
                TNumero<TXiMatiereCursus> cree;
                CreerPourLElementDuGenre(s, AGenre, e, TypeNatureApport::NA_AuChoix, 0, libelle, cree);
            });
        // The row to remove is found by element, genre and subject; the label takes no part in the
        // search.
        for (const uint32_t s : ATableauMatieresEnlevees)
            element(s, [&] { SupprimerApportDeLElementDuGenreEtMatiere(e, AGenre, s); });
    }
    Ref<IResultat> resultat;
    collecteur->DonnerResultat(resultat, AOption);
    return resultat;
}

// Copies the contributions of one subject row to another. The personalisations attached to the
// source contributions are not copied.
void TServiceMatiereCursus::DupliquerApports(uint32_t ASource, uint32_t ANouvelle) {
    DansTransaction([&] {
        for (const uint32_t a : FApports->GetApportsDeMatiereCursus(ASource)) {
            // Works on a copy of the record, so the source contribution stays as it is. The
            // identifier is reset because the copy is a new article, and the link is turned to the
            // new row.
            TypeApportCursus apport = *FApports->GetPointeurArticleExistant(a);
            apport.Ident = 0;
            apport.NumeroMatiereCursus = ANouvelle;
            FApports->AjouterArticle(apport);
        }
    });
}

// The genre is copied from the source rows, so ANouvelElement must be an element of the same
// genre. Rows are added directly, without the test for a subject already present that
// CreerPourLElementDuGenre makes.
void TServiceMatiereCursus::DupliquerLesMatieresDeLElementDuGenre(uint32_t ANumeroElementADupliquer,
                                                                  TypeGenreApport AGenre,
                                                                  uint32_t ANouvelElement) {
    DansTransaction([&] {
        std::vector<uint32_t> lignes =
            FMatieresCursus->GetMatieresDeElement(ANumeroElementADupliquer, AGenre);
        // Copies are created in ascending order of the source row numbers, whatever order the
        // table answered them in.
        std::sort(lignes.begin(), lignes.end());
        std::map<uint32_t, uint32_t> libelles;  // source label -> its copy, for this call
        for (const uint32_t r : lignes) {
            const TypeMatiereCursus source = *FMatieresCursus->GetPointeurArticleExistant(r);
            uint32_t libelle = 0;
            // The nature is tested as well as the label number, because ModifierNature leaves the
            // label number in place. A row that is no longer optional is copied with label 0.
            if (source.NumeroLibelle != 0 && source.Nature == TypeNatureApport::NA_AuChoix) {
                auto it = libelles.find(source.NumeroLibelle);
                // Rows that share a label must share its copy. If rows 11 and 12 carry label 4 and
                // row 15 carries label 6, two labels are created: row 11 creates the first, row 12
                // finds it in the map, and row 15 creates the second.
                if (it == libelles.end()) {
                    const TypeLibelleMatiereCursus l =
                        *FLibelles->GetPointeurArticleExistant(source.NumeroLibelle);
                    TNumero<TXiLibelleMatiereCursus> copie;
                    CreerLibelle(l.Libelle, l.ECTS, copie);
                    it = libelles.emplace(source.NumeroLibelle, copie).first;
                }
                libelle = it->second;
            }
            TypeMatiereCursus m;
            FMatieresCursus->InitialiserArticle(&m);
            m.NumeroMatiere = source.NumeroMatiere;
            m.GenreApport = source.GenreApport;
            m.NumeroElement = ANouvelElement;
            m.Nature = source.Nature;
            m.ECTS = source.ECTS;
            m.NumeroLibelle = libelle;
            // The argument is evaluated first: the new row is added, and its number then receives
            // the copied contributions.
            DupliquerApports(r, FMatieresCursus->AjouterArticle(m));
        }
    });
}

// Common frame for changing a row or a label: the right, then a modifiable article, then a copy of
// the record that AChanger alters and that is written back whole. Nothing is written if a check or
// AChanger raises.
template <class X, class F>
void TServiceMatiereCursus::ModifierUnChamp(X* ATable, uint32_t ANumero, F&& AChanger) {
    ExigerDroitCursus();
    VerifierArticleModifiable(ATable, ANumero);
    auto article = *ATable->GetPointeurArticleExistant(ANumero);
    AChanger(article);
    ATable->ModifierArticle(ANumero, article);
}

// Sets both fields in one write, where ModifierNature followed by ModifierECTS would make two.
void TServiceMatiereCursus::ModifierNatureEtECTS(TNumero<TXiMatiereCursus> ANumeroMatiereCursus,
                                                 TypeNatureApport ANature, double AECTS) {
    ModifierUnChamp(FMatieresCursus, ANumeroMatiereCursus, [&](TypeMatiereCursus& m) {
        m.Nature = ANature;
        m.ECTS = AECTS;
    });
}

// The label number is not touched, so code that reads a row's label must look at its nature too,
// as the duplication does.
void TServiceMatiereCursus::ModifierNature(TNumero<TXiMatiereCursus> ANumeroMatiereCursus,
                                           TypeNatureApport ANature) {
    ModifierUnChamp(FMatieresCursus, ANumeroMatiereCursus, [&](TypeMatiereCursus& m) { m.Nature = ANature; });
}

void TServiceMatiereCursus::ModifierECTS(TNumero<TXiMatiereCursus> ANumeroMatiereCursus, double AECTS) {
    ModifierUnChamp(FMatieresCursus, ANumeroMatiereCursus, [&](TypeMatiereCursus& m) { m.ECTS = AECTS; });
}

// The ECTS of a label are separate from those of the rows under it; neither is recomputed from the
// other.
void TServiceMatiereCursus::ModifierECTSLibelle(uint32_t ANumeroLibelle, double AECTS) {
    ModifierUnChamp(FLibelles, ANumeroLibelle, [&](TypeLibelleMatiereCursus& l) { l.ECTS = AECTS; });
}

// Keeps one contribution per pair of row and course type, a duration of 0 meaning none. If
// contribution 9 exists, a duration of 120 updates it and answers 9, while 0 deletes it and
// answers 0. If none exists, 120 creates one and answers its number, while 0 does nothing and
// answers 0.
void TServiceMatiereCursus::ModifierQuotite(TNumero<TXiMatiereCursus> ANumeroMatiereCursus,
                                            TNumero<TXiTypologieCours> ANumeroType, int32_t ADuree,
                                            TNumero<TXiApportCursus>& ANumeroCree) {
    ExigerDroitCursus();
    const uint32_t apport = FApports->ChercherApport(ANumeroMatiereCursus, ANumeroType);
    ANumeroCree = 0;
    if (apport != 0 && ADuree != 0) {
        TypeApportCursus a = *FApports->GetPointeurArticleExistant(apport);
        a.QuotiteMatiere = ADuree;
        FApports->ModifierArticle(apport, a);
        ANumeroCree = apport;
    } else if (apport != 0) {
        // Goes through EnleverApportCursus rather than the table, so that the personalisations of
        // the contribution are deleted too.
        EnleverApportCursus(apport);
    } else if (ADuree != 0) {
        TypeApportCursus a;
        FApports->InitialiserArticle(&a);
        a.NumeroMatiereCursus = ANumeroMatiereCursus;
        a.NumeroType = ANumeroType;
        a.QuotiteMatiere = ADuree;
        ANumeroCree = FApports->AjouterArticle(a);
    }
}

// The number that ModifierQuotite answers for each row is dropped; the caller receives the
// collected result alone.
Ref<IResultat> TServiceMatiereCursus::ModifierQuotitesPourTableau(
    const TTableauNumeros<TXiMatiereCursus>& ATableauMatieresCursus, TNumero<TXiTypologieCours> ANumeroType,
    int32_t ADuree, TypeOptionOperationTableau AOption) {
    return Modifications(FMatieresCursus, ATableauMatieresCursus, AOption, [&](uint32_t n) {
        TNumero<TXiApportCursus> cree;
        ModifierQuotite(n, ANumeroType, ADuree, cree);
    });
}

// The order of the checks matters: the right is asked first, and an unchanged text then returns
// before the label has to be modifiable or its new text free.
void TServiceMatiereCursus::ModifierTexteLibelle(uint32_t ANumeroLibelle, const QString& ATexte,
                                                 TypeGenreApport AGenre) {
    ExigerDroitCursus();
    TypeLibelleMatiereCursus l = *FLibelles->GetPointeurArticleExistant(ANumeroLibelle);
    // A change of case alone is not stored.
    if (AnsiSameText(l.Libelle, ATexte)) return;
    const uint32_t e = FRequetes->GetElementDuLibelle(ANumeroLibelle);
    // A module is searched by itself first, because it may belong to no curriculum, which leaves
    // the query on curricula an empty list to search.
    if (AGenre == TypeGenreApport::ApportModule && FRequetes->LibelleUtiliseDansModule(ATexte, e))
        LeverRefus<TResultatBaseLibelleMatiereExisteDansCursus>();
    if (FRequetes->LibelleUtiliseDansCursus(ATexte, CursusConcernes(AGenre, e)))
        LeverRefus<TResultatBaseLibelleMatiereExisteDansCursus>();
    VerifierArticleModifiable(FLibelles, ANumeroLibelle);
    l.Libelle = ATexte;
    FLibelles->ModifierArticle(ANumeroLibelle, l);
}

// The same text goes to each label through the uniqueness test of ModifierTexteLibelle, so two
// labels of one curriculum cannot both take it: the second meets the text the first has just
// received.
Ref<IResultat> TServiceMatiereCursus::ModifierTableauLibelles(
    const TTableauNumeros<TXiLibelleMatiereCursus>& ATableauLibelles, const QString& ALibelle,
    TypeGenreApport AGenreApport, TypeOptionOperationTableau AOption) {
    return Modifications(FLibelles, ATableauLibelles, AOption,
                         [&](uint32_t n) { ModifierTexteLibelle(n, ALibelle, AGenreApport); });
}

Ref<IResultat> TServiceMatiereCursus::ModifierNaturePourTableau(
    const TTableauNumeros<TXiMatiereCursus>& ATableauMatieresCursus, TypeNatureApport ANature,
    TypeOptionOperationTableau AOption) {
    return Modifications(FMatieresCursus, ATableauMatieresCursus, AOption,
                         [&](uint32_t n) { ModifierNature(n, ANature); });
}

Ref<IResultat> TServiceMatiereCursus::ModifierECTSPourTableau(
    const TTableauNumeros<TXiMatiereCursus>& ATableauMatieresCursus, double AECTS,
    TypeOptionOperationTableau AOption) {
    return Modifications(FMatieresCursus, ATableauMatieresCursus, AOption,
                         [&](uint32_t n) { ModifierECTS(n, AECTS); });
}

Ref<IResultat> TServiceMatiereCursus::ModifierECTSPourTableauLibelles(
    const TTableauNumeros<TXiLibelleMatiereCursus>& ATableauLibelles, double AECTS,
    TypeOptionOperationTableau AOption) {
    return Modifications(FLibelles, ATableauLibelles, AOption,
                         [&](uint32_t n) { ModifierECTSLibelle(n, AECTS); });
}

// Deletes the row with what depends on it, and with its label if no other row uses that label. The
// record is copied first because the label number is still needed once the row is gone.
void TServiceMatiereCursus::Supprimer(TNumero<TXiMatiereCursus> ANumeroMatiereCursus) {
    DansTransaction([&] {
        VerifierArticleSupprimable(FMatieresCursus, ANumeroMatiereCursus);
        ExigerDroitCursus();
        const TypeMatiereCursus m = *FMatieresCursus->GetPointeurArticleExistant(ANumeroMatiereCursus);
        // Contributions go before the row they refer to, with the option that cancels on error, so
        // that a row is not removed while one of its contributions was refused.
        EnleverTableauApportsCursus(
            CreerTableauCardinal(FApports->GetApportsDeMatiereCursus(ANumeroMatiereCursus)),
            TypeOptionOperationTableau::OOT_AnnulerSiErreur);
        // Must be worked out before the row is deleted: a count of 1 means that this row is the
        // label's last. After the deletion the count would be 0 and the test would fail.
        const uint32_t libelleSeul =
            m.NumeroLibelle != 0 && FMatieresCursus->GetMatieresDeLibelle(m.NumeroLibelle).size() == 1
                ? m.NumeroLibelle
                : 0;
        FMatieresCursus->SupprimerArticle(ANumeroMatiereCursus);
        // Called once the row is gone, so SupprimerLibelle finds no row left under the label and
        // does not come back here.
        if (libelleSeul != 0) SupprimerLibelle(libelleSeul);
    });
}

Ref<IResultat> TServiceMatiereCursus::SupprimerTableau(
    const TTableauNumeros<TXiMatiereCursus>& ATableauMatieresCursus, TypeOptionOperationTableau AOption) {
    return Suppressions(FMatieresCursus, ATableauMatieresCursus, AOption, [&](uint32_t n) { Supprimer(n); });
}

// Deletes the rows of the label, then the label. With rows 11 and 12 under label 4, deleting 11
// leaves the label; deleting 12 sees that it is the last and calls this method again, which finds
// no row and deletes label 4.
void TServiceMatiereCursus::SupprimerLibelle(uint32_t ANumeroLibelle) {
    VerifierArticleSupprimable(FLibelles, ANumeroLibelle);
    DansTransaction([&] {
        ExigerDroitCursus();
        FLibelles->VerifierArticle(ANumeroLibelle, false);
        SupprimerTableau(CreerTableauCardinal(FMatieresCursus->GetMatieresDeLibelle(ANumeroLibelle)),
                         TypeOptionOperationTableau::OOT_AnnulerSiErreur);
        // The label has usually gone with its last row by now; the test avoids deleting it twice.
        // It is still there when it had no row to begin with.
        if (FLibelles->ArticleExiste(ANumeroLibelle)) FLibelles->SupprimerArticle(ANumeroLibelle);
    });
}

Ref<IResultat> TServiceMatiereCursus::SupprimerLibellesTableau(const TCardinalDynArray& ALibelles,
                                                               TypeOptionOperationTableau AOption) {
    return Suppressions(FLibelles, ALibelles, AOption, [&](uint32_t n) { SupprimerLibelle(n); });
}

// Deletes rows first, then labels, and answers the number of failures through ANombreEchecs, which
// is reset before the right is checked.
void TServiceMatiereCursus::SupprimerMatieresPourTableau(
    const TTableauNumeros<TXiMatiereCursus>& ATableauMatieresCursus,
    const TTableauNumeros<TXiLibelleMatiereCursus>& ATableauLibelles, int32_t& ANombreEchecs,
    TypeOptionOperationTableau AOption) {
    ANombreEchecs = 0;
    ExigerDroitCursus();
    const Ref<IResultat> r = SupprimerTableau(ATableauMatieresCursus, AOption);
    if (const auto tableau = Supports<IResultatOperationTableau>(r))
        ANombreEchecs = int32_t(tableau->ArticlesEnErreur().size());
    // Read after the rows are deleted, since a label whose last row has just gone no longer exists
    // and would count as an error. The set also removes duplicates from the caller's list.
    std::set<uint32_t> existants;
    for (const uint32_t l : ATableauLibelles)
        if (FLibelles->ArticleExiste(l)) existants.insert(l);
    const TCardinalDynArray libelles = TCardinalDynArray(existants.begin(), existants.end());
    const Ref<IResultat> rl = SupprimerLibellesTableau(libelles, AOption);
    const auto tableau = Supports<IResultatOperationTableau>(rl);
    // A label that could not be deleted counts for the rows still under it, not for one. For
    // example, 1 row refused above and one remaining label with 3 rows give 4.
    if (tableau && !tableau->ArticlesEnErreur().isEmpty())
        for (const uint32_t l : libelles)
            if (FLibelles->ArticleExiste(l))
                ANombreEchecs += int32_t(FMatieresCursus->GetMatieresDeLibelle(l).size());
}

// The row numbers are gathered into an array before the deletions start, and each row goes through
// Supprimer, so labels left without rows disappear as well.
void TServiceMatiereCursus::SupprimerApportsDeLElementDuGenre(TypeGenreApport AGenre, uint32_t ANumeroElement,
                                                              TypeOptionOperationTableau AOption) {
    TableDuGenre(AGenre)->VerifierArticle(ANumeroElement, false);
    SupprimerTableau(CreerTableauCardinal(FMatieresCursus->GetMatieresDeElement(ANumeroElement, AGenre)),
                     AOption);
}

// Turns the element, genre and subject into a row number, then leaves the right and the cascade to
// Supprimer.
void TServiceMatiereCursus::SupprimerApportDeLElementDuGenreEtMatiere(uint32_t ANumeroElement,
                                                                      TypeGenreApport AGenre,
                                                                      TNumero<TXiMatiere> ANumeroMatiere) {
    TableDuGenre(AGenre)->VerifierArticle(ANumeroElement, false);
    Supprimer(FMatieresCursus->ChercherMatiereCursus(AGenre, ANumeroElement, ANumeroMatiere));
}

Ref<IResultat> TServiceMatiereCursus::SupprimerApportsDeLElementDuGenreEtTableauMatieres(
    const TTableauNumeros<TXiMatiere>& ATableauMatieres, uint32_t ANumeroElement, TypeGenreApport AGenre,
    TypeOptionOperationTableau AOption) {
    // The numbers received are those of subjects, so the subject table is given even though the
    // articles deleted are curriculum rows. Failures are thus reported by subject.
    return Suppressions(BaseOV()->ObjetRequis<TXiMatiere>(), ATableauMatieres, AOption, [&](uint32_t s) {
        SupprimerApportDeLElementDuGenreEtMatiere(ANumeroElement, AGenre, s);
    });
}

void TServiceMatiereCursus::EnleverApportCursus(TNumero<TXiApportCursus> ANumeroApportCursus) {
    DansTransaction([&] {
        ExigerDroitCursus();
        VerifierArticleSupprimable(FApports, ANumeroApportCursus);
        // The personalisation table may be absent from the base, hence the optional lookup; the
        // step is then skipped. When present, its records go before the contribution they refer
        // to.
        if (auto* perso = BaseOV()->Objet<TXiPersonnalisationCursus>())
            for (const uint32_t p : perso->GetPersonnalisationsDeApport(ANumeroApportCursus))
                perso->SupprimerArticle(p);
        FApports->SupprimerArticle(ANumeroApportCursus);
    });
}

// Used by Supprimer for the contributions of a row; with AnnulerSiErreur, a refused contribution
// stops the deletion of that row.
Ref<IResultat> TServiceMatiereCursus::EnleverTableauApportsCursus(
    const TTableauNumeros<TXiApportCursus>& ATableauApportsCursus, TypeOptionOperationTableau AOption) {
    return Suppressions(FApports, ATableauApportsCursus, AOption,
                        [&](uint32_t n) { EnleverApportCursus(n); });
}

}  // namespace orv
