// The result of an operation over an array of articles (delete, change, create a list
// of courses, families, ...): how many were done, which failed, which were cancelled,
// with the failures' own results below it. Array methods of the services build it
// through its editing interface, element by element, and return it as an IResultat that
// may travel back to the client; the article numbers then travel as the table's idents.
#pragma once

#include <exception>
#include <type_traits>

#include "foundation/runtime/DynArray.h"
#include "foundation/types/Resultat.h"
#include "model/interfaces/OperationTableau.h"
#include "services/frame/ResultatBase.h"
#include "xi/XiClientServeur.h"

namespace orv {

// The building side of an array result.
struct IEditionResultatOperationTableau : virtual IInterface {
    ORV_INTERFACE_ID("{FB5F824E-473C-45BC-8232-07B779DB1D13}");
    // Records the failure of article n from the exception its processing raised: the
    // result it carries, else a TErreur with its message; then as AjouterResultatArticle.
    virtual bool AjouterExceptionArticle(const std::exception& AException, uint32_t n,
                                         TypeOptionOperationTableau AOption) = 0;
    // Nil counts a success. Otherwise the result becomes a sub-result (unless it is this
    // one); a cancellation lists n as cancelled, an error as failed, and under
    // OOT_AnnulerSiErreur an error raises this result at once. False for an error or a
    // cancellation, else True after counting a success.
    virtual bool AjouterResultatArticle(IResultat* AResultat, uint32_t n,
                                        TypeOptionOperationTableau AOption) = 0;
    // True with this result when the option is OOT_ContinuerSiErreurRetourSucces or it
    // holds a sub-result; else False with nil.
    virtual bool DonnerResultat(Ref<IResultat>& AResultat, TypeOptionOperationTableau AOption) = 0;
    virtual void AjouterSucces() = 0;
    virtual void AjouterArticleEnErreur(uint32_t n) = 0;
    virtual void AjouterArticleAnnule(uint32_t n) = 0;
    // With tolerant identifiers, a number that is no longer a row travels as ident 0.
    virtual void SetIdentifiantsTolerants(bool AValeur) = 0;
    // The table the article numbers belong to; not owned.
    virtual void SetTable(TXiClientServeur_* ATable) = 0;
};

class TResultatOperationTableau : public TResultat,
                                  public virtual IResultatOperationTableau,
                                  public virtual IEditionResultatOperationTableau {
    ORV_CLASSE(TResultatOperationTableau, TResultat)
    ORV_INTERFACES(TResultat, IResultatOperationTableau, IEditionResultatOperationTableau)
public:
    explicit TResultatOperationTableau(bool ALibererAZero = true) : TResultat(ALibererAZero) {}

    // After the result's own part: the table's net name, the success count, then the
    // failed and the cancelled articles, each a count and the idents.
    void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    // The table is found by name in the formatter's context; an ident no row of it holds
    // raises the table's missing-article exception.
    void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    bool EstErreur() override { return !FArticlesEnErreur.isEmpty(); }
    // Nothing done, something cancelled, and every failure among the cancellations.
    bool EstAnnulation() override;

    // IResultatOperationTableau
    int32_t NombreSucces() override { return FNombreSucces; }
    TCardinalDynArray ArticlesEnErreur() override { return FArticlesEnErreur; }
    TCardinalDynArray ArticlesAnnules() override { return FArticlesAnnules; }
    int32_t NombreArticlesEnErreur() override { return int32_t(FArticlesEnErreur.size()); }

    // IEditionResultatOperationTableau
    bool AjouterExceptionArticle(const std::exception& AException, uint32_t n,
                                 TypeOptionOperationTableau AOption) override;
    bool AjouterResultatArticle(IResultat* AResultat, uint32_t n,
                                TypeOptionOperationTableau AOption) override;
    bool DonnerResultat(Ref<IResultat>& AResultat, TypeOptionOperationTableau AOption) override;
    void AjouterSucces() override { ++FNombreSucces; }
    void AjouterArticleEnErreur(uint32_t n) override { FArticlesEnErreur.append(n); }
    void AjouterArticleAnnule(uint32_t n) override { FArticlesAnnules.append(n); }
    void SetIdentifiantsTolerants(bool AValeur) override { FIdentifiantsTolerants = AValeur; }
    void SetTable(TXiClientServeur_* ATable) override { FTable = ATable; }

    TXiClientServeur_* Table() const { return FTable; }

private:
    int32_t FNombreSucces = 0;
    TCardinalDynArray FArticlesEnErreur;  // a cancelled article included
    TCardinalDynArray FArticlesAnnules;
    TXiClientServeur_* FTable = nullptr;  // not owned
    bool FIdentifiantsTolerants = false;
};

#define ORV_RESULTAT_TABLEAU_PARTIEL(Nom, Ressource)                       \
    class Nom : public TResultatOperationTableau {                         \
        ORV_CLASSE(Nom, TResultatOperationTableau)                         \
    public:                                                                \
        using TResultatOperationTableau::TResultatOperationTableau;        \
        QString GetMessage() override { return LoadResString(Ressource); } \
    }

ORV_RESULTAT_TABLEAU_PARTIEL(TResultatBaseModificationTableauPartielle,
                             ResultatBase_RS_ModificationTableauPartielle);
ORV_RESULTAT_TABLEAU_PARTIEL(TResultatBaseSuppressionTableauPartielle,
                             ResultatBase_RS_SuppressionTableauPartielle);
ORV_RESULTAT_TABLEAU_PARTIEL(TResultatBaseCreationTableauPartielle, ResultatBase_RS_CreationTableauPartielle);

// The collectors of modifications (insertions, date changes), deletions (removals) and
// creations, with their identifier mode set.
void CreerResultatModificationTableauPartielle(bool AIdentifiantsTolerants,
                                               Ref<IEditionResultatOperationTableau>& AResultat);
void CreerResultatSuppressionTableauPartielle(bool AIdentifiantsTolerants,
                                              Ref<IEditionResultatOperationTableau>& AResultat);
void CreerResultatCreationTableauPartielle(bool AIdentifiantsTolerants,
                                           Ref<IEditionResultatOperationTableau>& AResultat);

// True when AException is the collector's own refusal (raised under OOT_AnnulerSiErreur):
// it ends the loop rather than being recorded.
inline bool EstRefusDuCollecteur(const Exception& AException, IEditionResultatOperationTableau* ACollecteur) {
    const auto* r = dynamic_cast<const EResultat*>(&AException);
    return r && ACollecteur &&
           r->GetResultat().get() == Supports<IResultat>(Ref<IInterface>(ACollecteur)).get();
}

// The array pattern of the services: AElement(n) runs on each article in array order,
// returning void or a Ref<IResultat>; our exceptions are recorded against the article
// (a broken requirement and any other propagate); under OOT_AnnulerSiErreur the first failure raises the
// collector. Answers what the method returns: the collector or nil, per DonnerResultat.
template <class F>
Ref<IResultat> ExecuterOperationTableau(const Ref<IEditionResultatOperationTableau>& ACollecteur,
                                        TXiClientServeur_* ATable, const TCardinalDynArray& AArticles,
                                        TypeOptionOperationTableau AOption, F&& AElement) {
    ACollecteur->SetTable(ATable);
    for (const uint32_t n : AArticles) {
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<F&, uint32_t>>) {
                AElement(n);
                ACollecteur->AjouterSucces();
            } else {
                Ref<IResultat> resultat = AElement(n);
                ACollecteur->AjouterResultatArticle(resultat.get(), n, AOption);
            }
        } catch (const EAssertionFailed&) {
            // A broken requirement is a fault of the server, not this article's failure:
            // the whole call goes back rather than keep the other articles' changes.
            throw;
        } catch (const Exception& e) {
            if (EstRefusDuCollecteur(e, ACollecteur.get())) throw;
            ACollecteur->AjouterExceptionArticle(e, n, AOption);
        }
    }
    Ref<IResultat> resultat;
    ACollecteur->DonnerResultat(resultat, AOption);
    return resultat;
}

}  // namespace orv
