/*
 * Collects the outcome of an operation run over a list of articles and carries it across the wire.
 * During the loop, exceptions are first turned into results; AjouterResultatArticle then sorts
 * each result into the success count, the two lists and the sub-results. DonnerResultat, called
 * after the loop, decides whether the caller gets the collector or nil. Serialiser and
 * Deserialiser swap article numbers for idents and back through the table, so the table has to be
 * set before either conversion.
 */
#include "services/frame/ResultatOperationTableau.h"

#include <algorithm>

#include "services/frame/SerialisateursArticle.h"

namespace orv {

namespace {

uint32_t IdentArticleTableau(TXiClientServeur_* ATable, uint32_t n, bool ATolerant) {
    // Without a table the number goes out as it is, and LireArticlesTableau, also without one,
    // takes it back unchanged.
    if (!ATable) return n;
    return ATolerant ? ATable->IdentParNumero(n) : ATable->IdentParNumeroExistant(n);
}

void EcrireArticlesTableau(IFormatter* AFormatter, const TCardinalDynArray& AArticles,
                           TXiClientServeur_* ATable, bool ATolerant) {
    AFormatter->WriteLongInt(int32_t(AArticles.size()));
    for (const uint32_t n : AArticles) AFormatter->WriteCardinal(IdentArticleTableau(ATable, n, ATolerant));
}

// No room is reserved from the count: the stream bounds it, each read failing at its end.
void LireArticlesTableau(IFormatter* AFormatter, TCardinalDynArray& AArticles, TXiClientServeur_* ATable) {
    AArticles.clear();
    int32_t nombre = 0;
    AFormatter->ReadLongInt(nombre);
    // A zero or negative count leaves the list empty, as the loop body does not run.
    for (int32_t i = 0; i < nombre; ++i) {
        uint32_t ident = 0;
        AFormatter->ReadCardinal(ident);
        AArticles.append(ATable ? ATable->NumeroParIdentExistant(ident) : ident);
    }
}

template <class R>
void CreerResultatTableauPartiel(bool AIdentifiantsTolerants,
                                 Ref<IEditionResultatOperationTableau>& AResultat) {
    // Replaces whatever the caller's reference held; the cast selects the editing interface of the
    // new object.
    AResultat =
        Ref<IEditionResultatOperationTableau>(static_cast<IEditionResultatOperationTableau*>(Creer<R>()));
    AResultat->SetIdentifiantsTolerants(AIdentifiantsTolerants);
}

}  // namespace

void TResultatOperationTableau::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TResultat::Serialiser(AFormatter, AFormat);
    AFormatter->WriteString(NomTableArticles(FTable));
    AFormatter->WriteLongInt(FNombreSucces);
    EcrireArticlesTableau(AFormatter, FArticlesEnErreur, FTable, FIdentifiantsTolerants);
    EcrireArticlesTableau(AFormatter, FArticlesAnnules, FTable, FIdentifiantsTolerants);
}

void TResultatOperationTableau::Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TResultat::Deserialiser(AFormatter, AFormat);
    QString nomTable;
    AFormatter->ReadString(nomTable);
    // Needed before the two lists, whose idents become numbers through this table; hence the name
    // comes ahead of them on the wire, and the reads must keep the order of Serialiser.
    FTable = TableArticlesParNom(AFormatter, nomTable);
    AFormatter->ReadLongInt(FNombreSucces);
    LireArticlesTableau(AFormatter, FArticlesEnErreur, FTable);
    LireArticlesTableau(AFormatter, FArticlesAnnules, FTable);
}

bool TResultatOperationTableau::EstAnnulation() {
    if (FNombreSucces != 0 || FArticlesAnnules.isEmpty()) return false;
    // With no success and 4 and 7 failed, cancelling 4 and 7 gives True, cancelling 4 alone gives
    // False. An empty failed list passes too, so cancellations alone are enough.
    return std::all_of(FArticlesEnErreur.cbegin(), FArticlesEnErreur.cend(),
                       [this](uint32_t n) { return FArticlesAnnules.contains(n); });
}

bool TResultatOperationTableau::AjouterExceptionArticle(const std::exception& AException, uint32_t n,
                                                        TypeOptionOperationTableau AOption) {
    Ref<IResultat> resultat;
    // The pointer form of the cast gives null for another exception type; an EResultat holding no
    // result ends in the same fallback below.
    if (const auto* avecResultat = dynamic_cast<const EResultat*>(&AException))
        resultat = avecResultat->GetResultat();
    if (!resultat)
        resultat = Ref<IResultat>(static_cast<IResultat*>(NouvelleErreur(MessageDe(AException)).get()));
    AjouterResultatArticle(resultat.get(), n, AOption);
    return true;
}

bool TResultatOperationTableau::AjouterResultatArticle(IResultat* AResultat, uint32_t n,
                                                       TypeOptionOperationTableau AOption) {
    if (!AResultat) {
        AjouterSucces();
        return true;
    }
    // Adding the collector to itself would make it its own sub-result.
    if (AResultat != static_cast<IResultat*>(this)) AjouterResultat(AResultat);
    const bool annulation = AResultat->EstAnnulation();
    const bool erreur = AResultat->EstErreur();
    if (annulation) AjouterArticleAnnule(n);
    if (erreur) {
        AjouterArticleEnErreur(n);
        // Raised once the article and its result are recorded, so the exception carries them. A
        // cancellation that is not an error does not reach this, and the loop goes on.
        if (AOption == TypeOptionOperationTableau::OOT_AnnulerSiErreur) Lever();
    }
    if (erreur || annulation) return false;
    AjouterSucces();
    return true;
}

bool TResultatOperationTableau::DonnerResultat(Ref<IResultat>& AResultat,
                                               TypeOptionOperationTableau AOption) {
    // Sub-results decide here, not the lists: three articles that all answered nil give nil under
    // OOT_AnnulerSiErreur, while a single sub-result, even one that is neither error nor
    // cancellation, gives the collector.
    if (AOption == TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces || NombreResultats() > 0) {
        AResultat = Ref<IResultat>(static_cast<IResultat*>(this));
        return true;
    }
    AResultat = nullptr;
    return false;
}

void CreerResultatModificationTableauPartielle(bool AIdentifiantsTolerants,
                                               Ref<IEditionResultatOperationTableau>& AResultat) {
    CreerResultatTableauPartiel<TResultatBaseModificationTableauPartielle>(AIdentifiantsTolerants, AResultat);
}

void CreerResultatSuppressionTableauPartielle(bool AIdentifiantsTolerants,
                                              Ref<IEditionResultatOperationTableau>& AResultat) {
    CreerResultatTableauPartiel<TResultatBaseSuppressionTableauPartielle>(AIdentifiantsTolerants, AResultat);
}

void CreerResultatCreationTableauPartielle(bool AIdentifiantsTolerants,
                                           Ref<IEditionResultatOperationTableau>& AResultat) {
    CreerResultatTableauPartiel<TResultatBaseCreationTableauPartielle>(AIdentifiantsTolerants, AResultat);
}

namespace {
// Results read back from the wire are rebuilt by class name.
[[maybe_unused]] const bool cResultatsTableauDeclares = [] {
    // The three partial classes are declared before the base they share; the cast is unchecked, so
    // each entry must be a TClasseSerialisable.
    for (const TClasse* c :
         {&TResultatBaseSuppressionTableauPartielle::ClassType(),
          &TResultatBaseModificationTableauPartielle::ClassType(),
          &TResultatBaseCreationTableauPartielle::ClassType(), &TResultatOperationTableau::ClassType()})
        static_cast<const TClasseSerialisable*>(c)->DeclarerMetaInfoClasse();
    return true;
}();
}  // namespace

}  // namespace orv
