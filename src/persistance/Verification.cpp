/*
 * Checks the tables of a base in two passes, first for invalid references and then for business
 * rules, and can correct what it finds. TVerificateurBase walks the tables and hands each one to
 * the TVerificateurTable registered for its class, which runs the verifications and correctors it
 * holds. Findings travel upwards as text wrapped in IErreur objects, and so do successful
 * corrections: a non-null error means "something to report", not "the call failed". The reference
 * pass can give the business pass a list of faulty articles to leave out. FBaseXi and FXiObj must
 * be set before verifications or correctors are added, because both are initialised on
 * registration.
 */
#include "persistance/Verification.h"

#include <QLoggingCategory>
#include <algorithm>
#include <chrono>

#include "foundation/application/ApplicationCommune.h"
#include "foundation/application/ApplicationDB.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/OptionsLibrairies.h"
#include "xi/BaseXi.h"

namespace orv {

namespace {

Q_LOGGING_CATEGORY(lcVerification, "orv.xi.verification")

const QString kSautLigne = QStringLiteral("\r\n");

uint32_t TickCount() {
    using namespace std::chrono;
    // The millisecond count is truncated to 32 bits, so only differences are meaningful. Unsigned
    // subtraction survives one wrap: a start of 4294967290 and an end of 10 give 16 ms.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Automatic verifications without correction give way to a user who is typing.
bool CederALUtilisateur(TypeOptionsVerification options) {
    // The options are tested first, so a correcting or manual run is not cut short, whatever input
    // is pending.
    return !options.Contient(OV_AvecCorrection) && !options.Contient(OV_InvocationManuelle) &&
           TEtatInteractif::EntreeUtilisateurEnAttente();
}

// The test-correct loop shared by article and table verifications. `tester` and
// `corriger` run the verification; `existe` says whether its subject still exists.
template <class Tester, class Corriger, class Existe, class Abandon>
void BoucleTestCorrection(QString& texte, TOptionsVerificationArticle* options, Tester tester,
                          Corriger corriger, Existe existe, Abandon abandon) {
    const TypeOptionsVerification opts = options->GetOptionsVerification();
    // Both fields are reset on each call because one options object serves many verifications in
    // turn. The stop flag is not reset here: if it is already set, the loop body does not run, so
    // the caller decides when to clear it.
    options->FNombreCorrections = 0;
    options->FContinuer = true;
    // Existence is tested again before each pass because a correction may have deleted the
    // subject. In that case the loop ends without another test, and the text gathered so far stays
    // in the report.
    while (options->FContinuer && !options->EstArrete() && existe()) {
        Ref<IErreur> e;
        tester(e);
        if (!e) return;
        // Chaining also sets `e` back to null, so that `corriger` or `abandon` below starts
        // without the message of the test, which is already in the text.
        TVerificationUnitaire::ChainerErreurEtDetruireErreurFille(texte, e);
        // Stopping on error takes precedence over correcting: when both options are set, the first
        // error ends the loop before any correction is tried.
        if (opts.Contient(OV_ArretSurErreur)) {
            options->SetArrete(true);
            return;
        }
        if (!opts.Contient(OV_AvecCorrection)) {
            options->FContinuer = false;
            return;
        }
        // The limit is checked after a failed test and before a new correction, so the last
        // permitted correction is still tested. With a limit of 3, a stubborn error would give
        // four tests and three corrections, then the abandon message.
        if (options->FNombreCorrections >= cNombreMaxCorrections) {
            // The corrections did not satisfy the test: report it and move on.
            abandon(e);
            TVerificationUnitaire::ChainerErreurEtDetruireErreurFille(texte, e);
            options->FContinuer = false;
            return;
        }
        ++options->FNombreCorrections;
        corriger(e);
        // The correction's outcome is added to the report, and the loop goes back to the test,
        // which alone decides whether the subject is now valid. A correction that cannot help must
        // clear FContinuer, otherwise the loop runs on to the limit.
        if (e) TVerificationUnitaire::ChainerErreurEtDetruireErreurFille(texte, e);
    }
}

}  // namespace

void CreerOptionsVerification(TypeOptionsVerification options, Ref<IOptionsVerification>& resultat) {
    resultat = Ref<IOptionsVerification>(
        static_cast<IOptionsVerification*>(Creer<TImplOptionsVerification>(options)));
}

// --- texts ---

QString TChaineVerification::StrOptionVerification(TypeOptionVerification option) {
    switch (option) {
        case OV_AvecCorrection:
            return QStringLiteral("OV_AvecCorrection");
        case OV_ArretSurErreur:
            return QStringLiteral("OV_ArretSurErreur");
        case OV_AvecMessage:
            return QStringLiteral("OV_AvecMessage");
        case OV_InvocationManuelle:
            return QStringLiteral("OV_InvocationManuelle");
    }
    // Reached only for a value that matches none of the cases; there is no default label, so this
    // return covers it.
    return LoadResString(Verification_RS_Inconnu);
}

// Writes the set in brackets and joins neighbouring options with "..". If options 0, 1 and 3 are
// present, the first run is written as the name of 0, "..", the name of 1, then a comma and the
// name of 3. An empty set gives "[]".
QString TChaineVerification::StrOptionsVerification(TypeOptionsVerification options) {
    QStringList runs;
    int i = 0;
    while (i < NombreOptionsVerification) {
        if (!options.Contient(TypeOptionVerification(i))) {
            ++i;
            continue;
        }
        int fin = i;
        // Extends `fin` to the last consecutive option present; the bound is tested first so that
        // no value beyond the last option is queried.
        while (fin + 1 < NombreOptionsVerification && options.Contient(TypeOptionVerification(fin + 1)))
            ++fin;
        QString run = StrOptionVerification(TypeOptionVerification(i));
        if (fin > i) run += QStringLiteral("..") + StrOptionVerification(TypeOptionVerification(fin));
        runs << run;
        i = fin + 1;
    }
    return u'[' + runs.join(u',') + u']';
}

// --- verifications ---

void TVerificationUnitaire::GenerationErreurStandard(const QString& infos, uint32_t numeroArticle,
                                                     Ref<IErreur>& erreur) {
    // Number 0 stands for "no particular article" and selects the table wording. The class name
    // stays empty when no table is attached.
    const QString table = FXiObj ? FXiObj->ClassName() : QString();
    erreur = NouvelleErreur(
        numeroArticle != 0
            ? Format(LoadResString(Verification_RS_ErreurStandard), {infos, table, numeroArticle})
            : Format(LoadResString(Verification_RS_ErreurStandardTable), {infos, table}));
}

void TVerificationUnitaire::ChainerErreurEtDetruireErreurFille(QString& strErreur,
                                                               Ref<IErreur>& erreurFille) {
    // A null child leaves the text untouched, without even a separator. The line break goes before
    // a message and only when text already exists, so the result neither starts nor ends with an
    // added one.
    if (!erreurFille) return;
    if (!strErreur.isEmpty()) strErreur += kSautLigne;
    strErreur += MessageResultatComplet(erreurFille.get(), kSautLigne);
    erreurFille = nullptr;
}

// Both outcomes fill `erreur`, so the caller always gets a message for the report after a deletion
// attempt. Only Exception is turned into a message; other exception types pass through to the
// caller. FXiObj must be attached.
void TVerificationUnitaire::SuppressionArticle(uint32_t numeroArticle, Ref<IErreur>& erreur) {
    try {
        FXiObj->SupprimerArticle(numeroArticle);
        erreur = NouvelleErreur(LoadResString(Verification_RS_SuppressionEffectuee));
    } catch (const Exception& e) {
        // The refusal is the check's report.
        erreur = NouvelleErreur(Format(LoadResString(Verification_RS_SuppressionImpossible), {e.Message()}));
    }
}

// Works like SuppressionArticle: a successful write is reported through `erreur` as well, so a
// non-null result does not mean that the write was refused.
void TVerificationUnitaire::ModificationArticle(uint32_t numeroArticle, const void* article,
                                                Ref<IErreur>& erreur) {
    try {
        FXiObj->ModifierArticle(numeroArticle, article);
        erreur = NouvelleErreur(LoadResString(Verification_RS_ModificationEffectuee));
    } catch (const Exception& e) {
        // The refusal is the check's report.
        erreur = NouvelleErreur(Format(LoadResString(Verification_RS_ModificationImpossible), {e.Message()}));
    }
}

void TVerificationArticle::GenerationErreurStandard(const QString& infos, uint32_t numeroArticle,
                                                    Ref<IErreur>& erreur) {
    // An article verification has nothing to say without an article number, so 0 clears the error
    // where the base method would produce the table wording.
    if (numeroArticle == 0) {
        erreur = nullptr;
        return;
    }
    TVerificationUnitaire::GenerationErreurStandard(infos, numeroArticle, erreur);
}

// The default test finds nothing, which ends the test-correct loop on its first pass.
void TVerificationArticle::Tester(uint32_t, TOptionsVerificationArticle*, Ref<IErreur>& erreur) {
    erreur = nullptr;
}

void TVerificationArticle::Corriger(uint32_t, TOptionsVerificationArticle* options, Ref<IErreur>& erreur) {
    erreur = nullptr;
    // Clearing FContinuer tells the test-correct loop that there is no correction to retry.
    // Without it, a verification that only overrides Tester would repeat the same error until the
    // correction limit.
    if (options) options->FContinuer = false;
}

void TVerificationTable::Tester(TOptionsVerificationArticle*, Ref<IErreur>& erreur) {
    erreur = nullptr;
}

// Same contract as the article version: no correction is available, so the loop must not test
// again.
void TVerificationTable::Corriger(TOptionsVerificationArticle* options, Ref<IErreur>& erreur) {
    erreur = nullptr;
    if (options) options->FContinuer = false;
}

// Runs one verification on one article through the shared loop, which ends early if the table is
// not attached or the article is gone. The abandon message calls the TVerificationUnitaire version
// explicitly, because the TVerificationArticle version would yield no error for number 0. The
// caller must clear the stop flag beforehand if an earlier verification set it.
void TVerificationArticles::VerifierLArticleNumero(TVerificationArticle* verificateur, uint32_t numeroArticle,
                                                   QString& strErreur, TOptionsVerificationArticle* options) {
    BoucleTestCorrection(
        strErreur, options, [&](Ref<IErreur>& e) { verificateur->Tester(numeroArticle, options, e); },
        [&](Ref<IErreur>& e) { verificateur->Corriger(numeroArticle, options, e); },
        [&] { return verificateur->FXiObj && verificateur->FXiObj->ArticleExiste(numeroArticle); },
        [&](Ref<IErreur>& e) {
            verificateur->TVerificationUnitaire::GenerationErreurStandard(
                Format(LoadResString(Verification_RS_CorrectionsSansFin), {cNombreMaxCorrections}),
                numeroArticle, e);
        });
}

// --- correctors ---

bool TCorrecteurArticle::Initialiser(TBaseXi* baseXi, TXiClientServeur_* xi) {
    FBaseXi = baseXi;
    FXi = xi;
    // The field is looked up by name only if its description is not already known, so an existing
    // FInfoChamp is kept.
    if (!FInfoChamp && xi) FInfoChamp = TInfosChamps::GetInfoChamp(xi->GetInfosChamps(), FNomChamp);
    // Only uint32_t fields are accepted. This matters to TCorrecteurModification, which copies its
    // value over the field byte by byte without any conversion.
    return FInfoChamp && FInfoChamp->FTypeInfo == TypeInfo<uint32_t>();
}

// Relies on a prior successful Initialiser for FXi. Since the article may be gone afterwards, the
// caller has to check that it still exists before going on with its other references.
void TCorrecteurSuppression::Corriger(uint32_t numeroArticle, Ref<IErreur>& erreur) {
    try {
        FXi->SupprimerArticle(numeroArticle);
        erreur = NouvelleErreur(LoadResString(Verification_RS_SuppressionEffectuee));
    } catch (const Exception& e) {
        // The refusal is the check's report.
        erreur = NouvelleErreur(Format(LoadResString(Verification_RS_SuppressionImpossible), {e.Message()}));
    }
}

void TCorrecteurModification::Corriger(uint32_t numeroArticle, Ref<IErreur>& erreur) {
    // The article may have been deleted since its number was listed, so this case is reported
    // instead of attempting the write.
    if (!FXi || !FInfoChamp || !FXi->ArticleExiste(numeroArticle)) {
        erreur = NouvelleErreur(LoadResString(Verification_RS_ModificationNumeroInvalide));
        return;
    }
    void* tampon = FXi->AllouerTampon(false);
    try {
        FXi->EssayerLireArticle(numeroArticle, tampon);
        // Only the bytes of the chosen field are replaced in the buffer; the write that follows
        // sends the whole article, so the other fields go back as they were read.
        std::memcpy(static_cast<char*>(tampon) + FInfoChamp->FOffset, &FValeur, sizeof FValeur);
        FXi->ModifierArticle(numeroArticle, tampon);
        erreur = NouvelleErreur(LoadResString(Verification_RS_ModificationEffectuee));
    } catch (const Exception& e) {
        // The refusal is the check's report.
        erreur = NouvelleErreur(Format(LoadResString(Verification_RS_ModificationImpossible), {e.Message()}));
    }
    FXi->LibererTampon(tampon, false);
}

// --- table verifier ---

void TVerificateurTable::Initialiser() {
    // Clearing the two verification lists destroys the verifications themselves, since the table
    // verifier owns them. Pointers obtained earlier from ChercherCoutMaximum are invalid after
    // this.
    FCorrecteursArticles.clear();
    FVerificateursArticles.clear();
    FVerificateursTable.clear();
}

// Takes ownership. Registration order is kept and has meaning: verifications run in that order,
// and one that stops an article prevents the later ones from seeing it.
void TVerificateurTable::AjouterVerificationArticle(std::unique_ptr<TVerificationArticle> verification) {
    verification->Init(FBaseXi, FXiObj);
    FVerificateursArticles.push_back(std::move(verification));
}

void TVerificateurTable::AjouterVerificationTable(std::unique_ptr<TVerificationTable> verification) {
    verification->Init(FBaseXi, FXiObj);
    FVerificateursTable.push_back(std::move(verification));
}

// Sorts a verification into the article or table list by its dynamic type. One that is neither
// kind is destroyed on return and not registered.
void TVerificateurTable::AjouterVerificationUnitaire(std::unique_ptr<TVerificationUnitaire> verification) {
    if (auto* a = dynamic_cast<TVerificationArticle*>(verification.get())) {
        // Ownership is released before the pointer is wrapped again under its concrete type;
        // otherwise two unique_ptr objects would delete the same verification.
        verification.release();
        AjouterVerificationArticle(std::unique_ptr<TVerificationArticle>(a));
    } else if (auto* t = dynamic_cast<TVerificationTable*>(verification.get())) {
        verification.release();
        AjouterVerificationTable(std::unique_ptr<TVerificationTable>(t));
    }
}

// A corrector is kept only if Initialiser accepts its field, and is silently dropped otherwise. It
// is filed under the field description, the key VerifierReferencements uses for lookup; a later
// corrector for the same field takes over from the earlier one.
void TVerificateurTable::DeclarerCorrecteurReference(const Ref<ICorrecteurArticle>& correcteur) {
    if (correcteur && correcteur->Initialiser(FBaseXi, FXiObj))
        FCorrecteursArticles.insert(correcteur->GetInfoChamp(), correcteur);
}

// Lists the invalid references of each article and, with OV_AvecCorrection, applies the corrector
// declared for the field concerned. `erreur` stays null when nothing was found. The optional map
// receives the numbers of the faulty articles under the table's class name.
void TVerificateurTable::VerifierReferencements(IOptionsVerification* options,
                                                TypeArticlesEnErreur* articlesEnErreur,
                                                Ref<IErreur>& erreur) {
    erreur = nullptr;
    if (!options || !FXiObj) return;
    const TypeOptionsVerification opts = options->GetOptionsVerification();
    QString texte;
    std::vector<uint32_t> fautifs;
    // The user check depends on the article number, not on a count: it happens at 0, 150, 300 and
    // so on, when those numbers are in the list. Breaking out keeps the findings made so far,
    // which are still reported below.
    for (uint32_t a : FXiObj->ListeNumeros()) {
        // A long table gives way to the user as the business verifications do.
        if (a % 150 == 0 && CederALUtilisateur(opts)) break;
        TArticleXi_* article = FXiObj->Article(a);
        if (!article) continue;  // deleted by the correction of an earlier article
        const auto invalides = FXiObj->ListeReferencesInvalides(FXiObj->ContenuArticle(article));
        if (invalides.empty()) continue;
        // VerifierSpecifiques later runs a binary search on this list, so it must be in ascending
        // order. It is filled in the order of ListeNumeros and not sorted here, which makes that
        // order a requirement.
        if (articlesEnErreur) fautifs.push_back(a);
        // The heading is written with the first faulty article only, so a table without problems
        // leaves the text empty and produces no error.
        if (texte.isEmpty())
            texte = LoadResString(Verification_RS_EnteteTable) + FXiObj->ClassName() + kSautLigne +
                    LoadResString(Verification_RS_FinEnteteTable) + kSautLigne;
        texte += Format(LoadResString(Verification_RS_ArticleNumero), {a}) +
                 TXiClientServeur_::TexteReferences(invalides, false).trimmed() + kSautLigne;
        // Stops before any correction, and marks the caller's own options object as stopped,
        // unlike VerifierSpecifiques, which works on a private one.
        if (opts.Contient(OV_ArretSurErreur)) {
            options->SetArrete(true);
            break;
        }
        if (!opts.Contient(OV_AvecCorrection) || FCorrecteursArticles.isEmpty()) continue;
        for (const TReferencement* ref : invalides) {
            const Ref<ICorrecteurArticle> correcteur = FCorrecteursArticles.value(ref->Champ());
            // A field without a declared corrector is left as it is; its invalid reference is
            // already in the text.
            if (!correcteur) continue;
            try {
                Ref<IErreur> e;
                correcteur->Corriger(a, e);
                texte +=
                    Format(LoadResString(Verification_RS_LigneCorrection),
                           {ref->ToString(), e ? MessageResultatComplet(e.get(), kSautLigne) : QString()}) +
                    kSautLigne;
            } catch (const std::bad_alloc&) {
                // Running out of memory is not a refused correction, so it leaves the method
                // instead of becoming a report line like the other standard exceptions.
                throw;
            } catch (const std::exception& x) {
                // The refusal goes into the check's report.
                const auto* ex = dynamic_cast<const Exception*>(&x);
                texte += Format(LoadResString(Verification_RS_ExceptionSurCorrection),
                                {ref->ToString(), ex ? ex->Message() : QString::fromLocal8Bit(x.what())}) +
                         kSautLigne;
            }
            // The correction may have deleted the article. Its remaining references then no longer
            // need correcting, and trying would only add failures to the report.
            if (!FXiObj->ArticleExiste(a)) break;
        }
    }
    // The class name is the key that VerifierSpecifiquesBase looks up. A table without faulty
    // articles gets no entry, which is read there as "check all articles".
    if (articlesEnErreur && !fautifs.empty()) (*articlesEnErreur)[FXiObj->ClassName()] = std::move(fautifs);
    if (!texte.isEmpty()) erreur = NouvelleErreur(texte);
}

// A table has no existence test to end the loop, so it runs until the test passes, the options
// stop it, a correction clears FContinuer or the limit is reached. Article number 0 selects the
// table wording of the abandon message.
void TVerificateurTable::VerifierTable(TVerificationTable* verification, QString& texte,
                                       TOptionsVerificationArticle* options) {
    BoucleTestCorrection(
        texte, options, [&](Ref<IErreur>& e) { verification->Tester(options, e); },
        [&](Ref<IErreur>& e) { verification->Corriger(options, e); }, [] { return true; },
        [&](Ref<IErreur>& e) {
            verification->GenerationErreurStandard(
                Format(LoadResString(Verification_RS_CorrectionsSansFin), {cNombreMaxCorrections}), 0, e);
        });
}

// Runs the business verifications, articles first and then the table as a whole, and gathers
// everything into one error. Empty options mean that nothing is run. Articles listed in
// `articlesEnErreur` are mentioned as not verified instead of being tested.
void TVerificateurTable::VerifierSpecifiques(IOptionsVerification* options,
                                             const std::vector<uint32_t>* articlesEnErreur,
                                             Ref<IErreur>& erreur) {
    erreur = nullptr;
    if (!options || !FXiObj || (FVerificateursArticles.empty() && FVerificateursTable.empty())) return;
    const TypeOptionsVerification opts = options->GetOptionsVerification();
    if (opts.EstVide()) return;
    // A private options object carries the loop state (stop flag, correction count, continuation),
    // so a verification that stops does not mark the caller's options.
    Ref<TOptionsVerificationArticle> p(::orv::Creer<TOptionsVerificationArticle>(opts));
    const bool arretSurErreur = opts.Contient(OV_ArretSurErreur);
    const bool mesurer = OptionsLibrairies.database.coutVerificateurs;
    QString texte;
    bool fini = false;
    if (!FVerificateursArticles.empty()) {
        if (mesurer)
            for (auto& v : FVerificateursArticles) v->FTickCount = 0;
        for (uint32_t a : FXiObj->ListeNumeros()) {
            // The correction of an earlier article may have deleted this one after the numbers
            // were listed.
            if (!FXiObj->ArticleExiste(a)) continue;
            if (articlesEnErreur &&
                std::binary_search(articlesEnErreur->begin(), articlesEnErreur->end(), a)) {
                texte +=
                    Format(LoadResString(Verification_RS_ArticleNonVerifie), {ClassName(), a}) + kSautLigne;
            } else {
                // The stop flag is cleared for each article, so a verification can skip the
                // remaining checks of one article without affecting the next. With
                // OV_ArretSurErreur, a stop ends the whole run through `fini`.
                p->SetArrete(false);
                for (auto& v : FVerificateursArticles) {
                    const uint32_t debut = mesurer ? TickCount() : 0;
                    TVerificationArticles::VerifierLArticleNumero(v.get(), a, texte, p.get());
                    // Time is added up over all articles, so FTickCount holds the verification's
                    // total for this table. The counters are set to zero before the first article.
                    if (mesurer) v->FTickCount += TickCount() - debut;
                    if (p->EstArrete()) {
                        if (arretSurErreur) fini = true;
                        break;
                    }
                }
                // A verification can clear FPoursuivreArticles to end the article pass. Unlike
                // `fini`, this does not prevent the table verifications from running.
                if (fini || !p->FPoursuivreArticles) break;
            }
            // Tested after the article is done, at numbers 149, 299 and so on.
            if ((a + 1) % 150 == 0 && CederALUtilisateur(opts)) break;
        }
    }
    if (!fini)
        for (auto& t : FVerificateursTable) {
            VerifierTable(t.get(), texte, p.get());
            if (p->EstArrete() && arretSurErreur) break;
        }
    if (!texte.isEmpty()) erreur = NouvelleErreur(texte);
}

// Corrects this table alone. References are repaired first, so the business pass can run without a
// list of excluded articles, and the manual option keeps pending user input from interrupting
// either pass. `resultat` is not touched when neither pass has anything to report.
void TVerificateurTable::CorrigerUnitaireAvec(Ref<IErreur>& resultat) {
    Ref<IOptionsVerification> options;
    CreerOptionsVerification({OV_AvecCorrection, OV_AvecMessage, OV_InvocationManuelle}, options);
    Ref<IErreur> rapport;
    VerifierReferencements(options.get(), nullptr, rapport);
    Ref<IErreur> specifiques;
    VerifierSpecifiques(options.get(), nullptr, specifiques);
    if (rapport) {
        if (specifiques) {
            Ref<IErreur> titre =
                NouvelleErreur(LoadResString(Verification_RS_CorrigerUnitaire) + ClassName());
            // When both passes report, the business findings go under a titled node below the
            // reference report; a single report is used directly, without that extra level.
            titre->AjouterResultat(specifiques.get());
            rapport->AjouterResultat(titre.get());
        }
    } else {
        rapport = specifiques;
    }
    if (rapport) rapport->AjouterAErreurMere(resultat, LoadResString(Verification_RS_ResumeCorrections));
}

// The arguments are both input and output: called on several tables in turn, it leaves the overall
// maximum. The comparison is strict, so the first of equal costs wins, and with a starting value
// of 0 a verification without measured time is not chosen. `rang` counts from 0.
void TVerificateurTable::ChercherCoutMaximum(TVerificationArticle*& verificateur, uint32_t& valeurMax,
                                             int32_t& rang) const {
    for (size_t i = 0; i < FVerificateursArticles.size(); ++i)
        if (FVerificateursArticles[i]->FTickCount > valeurMax) {
            verificateur = FVerificateursArticles[i].get();
            valeurMax = verificateur->FTickCount;
            rang = int32_t(i);
        }
}

// --- verifiables ---

TCustomVerifiable::~TCustomVerifiable() {
    // The traceable keeps a raw pointer to this object, so it is released along with it.
    TObjetInterfacable::Liberer(FTracable);
}

namespace {
// Traces a verifiable: its class, its attributes and its details.
class TTracableVerifiable : public TCustomTracable {
public:
    explicit TTracableVerifiable(TCustomVerifiable* verifiable) : FVerifiable(verifiable) {}
    QString ClassName() const override { return FVerifiable->ClassName(); }
    QString TracerAttributs(TCustomTraceur* traceur) override {
        return FVerifiable->TracerAttributs(traceur);
    }
    QString TracerValeur(bool, TCustomTraceur* traceur) override {
        return FVerifiable->TracerDetails(0, traceur);
    }

private:
    TCustomVerifiable* FVerifiable;
};
}  // namespace

TCustomTracable* TCustomVerifiable::Tracable() {
    // Created on first request, then reused until the destructor releases it.
    if (!FTracable) FTracable = Creer<TTracableVerifiable>(this);
    return FTracable;
}

void TCustomVerifiable::SetVerificationActive(bool active) {
    // The callback fires only on a real change, and after the new state is stored, so a handler
    // that reads the object sees the current value.
    if (active == FVerificationActive) return;
    FVerificationActive = active;
    if (FSurChangementActivation) FSurChangementActivation(this);
}

QString TCustomVerifiable::TracerAttributs(TCustomTraceur* traceur) {
    if (!GetTraceActive() || !traceur) return {};
    QString r = traceur->TracerAttribut(
        u"VerificationActive", FVerificationActive ? QStringLiteral("True") : QStringLiteral("False"));
    r += traceur->TracerAttribut(u"Options ", TChaineVerification::StrOptionsVerification(FOptionsParDefaut));
    return r;
}

QString TCustomVerifiable::TracerDetails(int, TCustomTraceur*) {
    return {};
}

QString TCustomVerifiable::TracerObjet(int, TCustomTraceur* traceur) {
    return Tracable()->Tracer(false, traceur);
}

QString TCustomVerifiable::EnTexte() {
    return GetTraceActive() ? TracerObjet(0, nullptr) : QString();
}

// --- base verifier ---

void TVerificateurBase::AjouterVerificateurTable(std::unique_ptr<TVerificateurTable> verificateur) {
    const TClasse* classe = verificateur->ClasseXi();
    // A table class has at most one verifier. A duplicate is refused before the map is changed, so
    // the first one stays registered.
    if (FVerificateursTables.count(classe)) {
        QString nom;
        verificateur->GetClassXi(nom);
        throw Exception(LoadResString(Verification_RS_VerificateurEnDouble), {nom});
    }
    FVerificateursTables.emplace(classe, std::move(verificateur));
}

// Returns null for a table without a verifier, which lets the walks over the base skip it.
// VerificateurDeTable is the variant for callers that require one, and throws instead.
TVerificateurTable* TVerificateurBase::ChercherVerificateurDeTable(const TXiClientServeur_* xi) const {
    if (!xi) return nullptr;
    const auto it = FVerificateursTables.find(xi->ClasseTable());
    return it == FVerificateursTables.end() ? nullptr : it->second.get();
}

TVerificateurTable* TVerificateurBase::VerificateurDeTable(const TXiClientServeur_* xi) const {
    TVerificateurTable* v = ChercherVerificateurDeTable(xi);
    if (!v)
        throw Exception(LoadResString(Verification_RS_VerificateurAbsent),
                        {xi ? xi->ClassName() : QString()});
    return v;
}

// Applies the reference check to each table that has a verifier, in index order, and hangs each
// table's report under one common error. The walk may end early, and the reports gathered until
// then are kept.
void TVerificateurBase::VerifierReferencementsBase(IOptionsVerification* options,
                                                   TypeArticlesEnErreur* articlesEnErreur,
                                                   Ref<IErreur>& erreur) {
    erreur = nullptr;
    if (!options) return;
    const TypeOptionsVerification opts = options->GetOptionsVerification();
    for (int32_t i = 0, n = FBaseXi ? FBaseXi->NombreTables() : 0; i < n; ++i) {
        TVerificateurTable* v = ChercherVerificateurDeTable(FBaseXi->GetTableFromIndex(i));
        if (!v) continue;
        Ref<IErreur> e;
        v->VerifierReferencements(options, articlesEnErreur, e);
        if (e) {
            e->AjouterAErreurMere(erreur, LoadResString(Verification_RS_ProblemesReferencements));
            if (opts.Contient(OV_ArretSurErreur)) break;
        }
        if (CederALUtilisateur(opts)) break;
    }
}

void TVerificateurBase::VerifierSpecifiquesBase(IOptionsVerification* options,
                                                const TypeArticlesEnErreur* articlesEnErreur,
                                                Ref<IErreur>& erreur) {
    erreur = nullptr;
    if (!options) return;
    const TypeOptionsVerification opts = options->GetOptionsVerification();
    const bool mesurer = OptionsLibrairies.database.coutVerificateurs;
    const uint32_t debut = mesurer ? TickCount() : 0;
    std::vector<TVerificateurTable*> parcourus;
    for (int32_t i = 0, n = FBaseXi ? FBaseXi->NombreTables() : 0; i < n; ++i) {
        TXiClientServeur_* xi = FBaseXi->GetTableFromIndex(i);
        TVerificateurTable* v = ChercherVerificateurDeTable(xi);
        // A verifier is found only for a non-null table, so `xi` can be used without a further
        // test below.
        if (!v) continue;
        parcourus.push_back(v);
        // Null tells VerifierSpecifiques to test every article, which is the case when no map was
        // supplied or this table had no faulty articles.
        const std::vector<uint32_t>* articles = nullptr;
        if (articlesEnErreur)
            if (auto it = articlesEnErreur->constFind(xi->ClassName()); it != articlesEnErreur->cend())
                articles = &it.value();
        Ref<IErreur> e;
        v->VerifierSpecifiques(options, articles, e);
        if (e) {
            e->AjouterAErreurMere(erreur,
                                  LoadResString(Verification_RS_ProblemesMetiers) + v->ClassName() + u')');
            if (opts.Contient(OV_ArretSurErreur)) break;
        }
        if (CederALUtilisateur(opts)) break;
    }
    if (!mesurer) return;
    QString rapport = Format(LoadResString(Verification_RS_TopDurees), {TickCount() - debut});
    // Each round searches the visited tables for the highest remaining cost, prints it and sets it
    // to zero so that the next round finds the runner-up. With costs 5 and 9 in one table and 12
    // in another, the lines show 12, 9 and 5, and the fourth round ends the loop. The counters are
    // consumed by this report.
    for (int32_t rangTop = 1; rangTop <= 10; ++rangTop) {
        TVerificationArticle* pire = nullptr;
        TVerificateurTable* table = nullptr;
        uint32_t max = 0;
        int32_t rangPire = 0;
        for (TVerificateurTable* v : parcourus) {
            TVerificationArticle* avant = pire;
            v->ChercherCoutMaximum(pire, max, rangPire);
            // The maximum is shared by all tables, so a changed pointer is the sign that this
            // table now holds the costliest verification.
            if (pire != avant) table = v;
        }
        if (!pire) break;
        QString nomTable;
        table->GetClassXi(nomTable);
        rapport += kSautLigne + Format(LoadResString(Verification_RS_LigneDuree),
                                       {rangTop, pire->FTickCount, rangPire + 1, nomTable});
        pire->FTickCount = 0;
    }
    qCDebug(lcVerification).noquote() << rapport;
}

// Runs both passes and merges their reports. Without options, the defaults apply, and empty
// defaults mean that nothing is checked. When verification is inactive, only a manual call goes
// through.
void TVerificateurBase::Verifier(IOptionsVerification* options, Ref<IErreur>& erreur) {
    erreur = nullptr;
    Ref<IOptionsVerification> parDefaut;
    if (!options) {
        if (FOptionsParDefaut.EstVide()) return;
        CreerOptionsVerification(FOptionsParDefaut, parDefaut);
        options = parDefaut.get();
    }
    const TypeOptionsVerification opts = options->GetOptionsVerification();
    if (!FVerificationActive && !opts.Contient(OV_InvocationManuelle)) return;
    // With correction, referencing problems are repaired first: no article is held back.
    std::unique_ptr<TypeArticlesEnErreur> articles;
    // A null pointer here makes the reference pass skip collecting faulty articles, and the
    // business pass then tests them all.
    if (!opts.Contient(OV_AvecCorrection)) articles = std::make_unique<TypeArticlesEnErreur>();
    Ref<IErreur> e1;
    VerifierReferencementsBase(options, articles.get(), e1);
    if (e1 && opts.Contient(OV_ArretSurErreur)) {
        erreur = e1;
    } else {
        Ref<IErreur> e2;
        VerifierSpecifiquesBase(options, articles.get(), e2);
        if (!e1)
            erreur = e2;
        else if (!e2)
            erreur = e1;
        else {
            // A common parent is created only when both passes report something; a single report
            // is returned as it is.
            erreur = NouvelleErreur(LoadResString(Verification_RS_Problemes));
            erreur->AjouterResultat(e1.get());
            erreur->AjouterResultat(e2.get());
        }
    }
    if (erreur) Desactiver();
}

// Goes through Verifier with explicit options, so the default options play no part. The manual
// option lets the check run even when verification is inactive and keeps it from giving way to
// user input. Holding Ctrl adds correction.
void TVerificateurBase::VerifierFinLecture(Ref<IErreur>& erreur) {
    erreur = nullptr;
    if (!FVerifierFinLecture) return;
    TypeOptionsVerification opts{OV_AvecMessage, OV_InvocationManuelle};
    if (TEtatInteractif::ToucheCtrlEnfoncee()) opts = opts + OV_AvecCorrection;
    Ref<IOptionsVerification> options;
    CreerOptionsVerification(opts, options);
    Ref<IErreur> e;
    Verifier(options.get(), e);
    if (e) e->AjouterAErreurMere(erreur, LoadResString(Verification_RS_FinLecture));
}

// --- the service ---

namespace {
struct TCacheStockage {
    const TStockageVerifiablesParThread* Stockage = nullptr;
    TDonneesStockage* Donnees = nullptr;
};
// Each thread remembers only the last storage it used. Work that alternates between two storages
// therefore goes back to the base class lookup at each switch.
thread_local TCacheStockage g_cacheStockage;
}  // namespace

TStockageVerifiablesParThread::~TStockageVerifiablesParThread() {
    // Set before Vider so that a call to GetDonnees during the clean-up goes straight to the base
    // class and does not put the dying storage back into the cache just emptied.
    FDetruit = true;
    if (g_cacheStockage.Stockage == this) g_cacheStockage = {};
    Vider();
}

TDonneesStockage* TStockageVerifiablesParThread::GetDonnees() {
    if (FDetruit) return TStockageInterfacesParThread::GetDonnees();
    if (g_cacheStockage.Stockage != this)
        g_cacheStockage = {this, TStockageInterfacesParThread::GetDonnees()};
    return g_cacheStockage.Donnees;
}

bool TServiceVerifiables::Ajouter(IInterface* intf) {
    const Ref<IVerifiable> v = Supports<IVerifiable>(intf);
    // Registers the pointer reached through IVerifiable, not the one received. An object can
    // expose several IInterface pointers, and Enlever takes the same route so that it presents the
    // same one. Objects that do not support IVerifiable are refused with false.
    return v && TServiceInterfaces::Ajouter(static_cast<IInterface*>(v.get()));
}

bool TServiceVerifiables::Enlever(IInterface* intf) {
    const Ref<IVerifiable> v = Supports<IVerifiable>(intf);
    return v && TServiceInterfaces::Enlever(static_cast<IInterface*>(v.get()));
}

void TServiceVerifiables::Verifier(Ref<IErreur>& erreur) {
    erreur = nullptr;
    const std::vector<Ref<IInterface>> inscrits = Liste().Items;  // a verifier may unregister itself
    for (const Ref<IInterface>& i : inscrits) {
        const Ref<IVerifiable> v = Supports<IVerifiable>(i.get());
        if (!v) continue;
        Ref<IErreur> e;
        // Null options let each verifiable decide from its own defaults.
        v->Verifier(nullptr, e);
        if (e) e->AjouterAErreurMere(erreur, LoadResString(Verification_RS_ServiceVerifier));
    }
    // Listeners get one notification with the merged report after all verifiables have run, and
    // none when there is nothing to report.
    if (erreur) NotifierErreur(erreur.get());
}

void TServiceVerifiables::NotifierErreur(IErreur* erreur) {
    // Without an application instance, the report is not broadcast; the caller of Verifier still
    // receives it through its parameter.
    if (TApplicationKestrany* app = TInstanceApplicationKestrany::Instance())
        app->GestionnaireEvenements().Event<TErreurVerificationEvent>().Diffuser(erreur);
}

TServiceVerifiables* TSingletonVerifiables::CreerService() {
    return Creer<TServiceVerifiables>(QStringLiteral("TSingletonVerifiables"));
}

}  // namespace orv
