/*
 * Builds the outcomes of web entries, gathers them and raises them as exceptions. A single result
 * knows its kind from its class, while the gatherer works its kind out from its sub-results
 * whenever it is asked. Items enter the gatherer through AjouterResultatSaisie or
 * AjouterException, and one that is an error or a critical error makes it raise itself; otherwise
 * ResultatFinal hands it over at the end. Each Deserialiser reads the fields in the order its
 * Serialiser wrote them, the parent's part first.
 */
#include "services/web/ResultatSaisieHttp.h"

#include <typeinfo>

#include "services/frame/SerialisateursArticle.h"

namespace orv {

namespace {

// Gives null both for a null result and for one without the web-entry interface, so callers have a
// single test to make.
Ref<IResultatSaisieHttp> SaisieHttp(IResultat* AResultat) {
    return AResultat ? Supports<IResultatSaisieHttp>(Ref<IInterface>(static_cast<IInterface*>(AResultat)))
                     : nullptr;
}

// Results read back from the wire are rebuilt by class name; the two base classes are not.
[[maybe_unused]] const bool cResultatsSaisieHttpDeclares = [] {
    // Runs during static initialisation; the constant exists to trigger it. A new concrete result
    // class has to be added to this list, or it cannot be rebuilt by name.
    for (const TClasse* c :
         {&TResultatOperationSaisieHttp::ClassType(), &TErreurSaisieHttp::ClassType(),
          &TErreurCritiqueSaisieHttp::ClassType(), &TErreurCritiqueXmlSaisieHttp::ClassType(),
          &TAnnulationSaisieHttp::ClassType(), &TSuccesSaisieHttp::ClassType(),
          &TErreurArticleSaisieHttp::ClassType(), &TAnnulationArticleSaisieHttp::ClassType(),
          &TSuccesArticleSaisieHttp::ClassType()})
        static_cast<const TClasseSerialisable*>(c)->DeclarerMetaInfoClasse();
    TRegistreExceptions::Recenser<EResultatSaisieHttp>();
    return true;
}();

}  // namespace

bool EstErreurCritiqueSaisieHttp(IResultat* AResultat) {
    const Ref<IResultatSaisieHttp> r = SaisieHttp(AResultat);
    return r && r->EstErreurCritique();
}

// ---- single results

void TResultatSaisieHttp_::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    // This order is the wire format: a field added or moved here must be added or moved in
    // Deserialiser too.
    TResultat::Serialiser(AFormatter, AFormat);
    AFormatter->WriteString(FMessage);
    AFormatter->WriteCardinal(FCode);
}

void TResultatSaisieHttp_::Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TResultat::Deserialiser(AFormatter, AFormat);
    AFormatter->ReadString(FMessage);
    AFormatter->ReadCardinal(FCode);
}

QString TResultatSaisieHttp_::GetMessage() {
    QString genre;
    // Asked from the gravest kind down, the first yes giving the tag. An error whose message is
    // "abc" reads "ResultatSaisieHttp [Erreur] abc"; the last branch serves a class that answers
    // yes to none.
    if (EstErreurCritique())
        genre = QStringLiteral("[Erreur Critique]");
    else if (EstErreur())
        genre = QStringLiteral("[Erreur]");
    else if (EstAnnulation())
        genre = QStringLiteral("[Annulation]");
    else if (EstSucces())
        genre = QStringLiteral("[Succes]");
    else
        genre = QStringLiteral("[Type indeterminé ??]");
    return QStringLiteral("ResultatSaisieHttp ") + genre + u' ' + FMessage;
}

void TResultatSaisieHttp_::Lever() {
    // The counted reference keeps this result alive while the stack unwinds and the raiser's own
    // reference is released.
    throw EResultatSaisieHttp(Ref<IResultat>(static_cast<IResultat*>(this)));
}

QString TErreurCritiqueXmlSaisieHttp::GetMessage() {
    return QStringLiteral("Erreur deserialisation Xml ") + FMessage;
}

void TResultatArticleSaisieHttp_::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TResultatSaisieHttp_::Serialiser(AFormatter, AFormat);
    AFormatter->WriteString(NomTableArticles(FXi));
    // Without a table there is nothing to convert the number with, so it goes out unchanged.
    AFormatter->WriteCardinal(FXi ? FXi->IdentParNumeroExistant(FNumeroArticle) : FNumeroArticle);
}

void TResultatArticleSaisieHttp_::Deserialiser(IFormatter* AFormatter,
                                               TypeClasseFormatSerialisation AFormat) {
    TResultatSaisieHttp_::Deserialiser(AFormatter, AFormat);
    QString nom;
    AFormatter->ReadString(nom);
    // The table must be known before the ident can be turned into a number below.
    FXi = TableArticlesParNom(AFormatter, nom);
    uint32_t ident = 0;
    AFormatter->ReadCardinal(ident);
    // The receiver's number can differ from the sender's: article 12 with ident 500 there may be
    // article 7 here, and the ident is what links them.
    FNumeroArticle = FXi ? FXi->NumeroParIdentExistant(ident) : ident;
}

// ---- the gatherer

void TResultatOperationSaisieHttp::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TResultat::Serialiser(AFormatter, AFormat);
    // The outcome is not written, since Bilan derives it from the sub-results.
    AFormatter->WriteString(FMessage);
}

void TResultatOperationSaisieHttp::Deserialiser(IFormatter* AFormatter,
                                                TypeClasseFormatSerialisation AFormat) {
    TResultat::Deserialiser(AFormatter, AFormat);
    AFormatter->ReadString(FMessage);
}

TResultatOperationSaisieHttp::TypeBilan TResultatOperationSaisieHttp::Bilan() {
    // One walk of the sub-results answers all four questions: each one's outcome is read
    // once, where asking the four in turn would walk them again for every precedence above.
    TypeBilan b;
    for (const Ref<IResultat>& r : GetResultats()) {
        // BilanDe dereferences its argument, so null entries are dropped here.
        if (!r) continue;
        // A nested gatherer is reduced to its own single outcome first, then counts here like any
        // other result.
        const TypeBilan sous = BilanDe(r.get());
        b.Critique = b.Critique || sous.Critique;
        b.Erreur = b.Erreur || sous.Erreur;
        b.Annulation = b.Annulation || sous.Annulation;
        b.Succes = b.Succes || sous.Succes;
    }
    // The precedence: critical error, error, cancellation, success; at most one holds.
    b.Erreur = b.Erreur && !b.Critique;
    // Each line relies on the flags above it being reduced already. A success, a cancellation and
    // an error set three flags; Erreur stays because Critique is false, then clears Annulation and
    // Succes.
    b.Annulation = b.Annulation && !b.Critique && !b.Erreur;
    b.Succes = b.Succes && !b.Critique && !b.Erreur && !b.Annulation;
    return b;
}

// AResultat must not be null; both callers check it beforehand.
TResultatOperationSaisieHttp::TypeBilan TResultatOperationSaisieHttp::BilanDe(IResultat* AResultat) {
    // The exact class is asked first: a cast across the virtual bases costs more than the
    // four questions of a single result.
    if (typeid(*AResultat) == typeid(TResultatOperationSaisieHttp))
        if (auto* gatherer = dynamic_cast<TResultatOperationSaisieHttp*>(AResultat)) return gatherer->Bilan();
    // A class derived from the gatherer fails the exact test and is asked its questions here.
    // Error and cancellation belong to IResultat and need no web-entry interface; the other two
    // are false without it.
    const Ref<IResultatSaisieHttp> s = SaisieHttp(AResultat);
    return {s && s->EstErreurCritique(), AResultat->EstErreur(), AResultat->EstAnnulation(),
            s && s->EstSucces()};
}

bool TResultatOperationSaisieHttp::EstErreurCritique() {
    // Each of these four questions makes a fresh walk and reflects the sub-results held at that
    // moment. Code that needs several flags should call Bilan once.
    return Bilan().Critique;
}

bool TResultatOperationSaisieHttp::EstErreur() {
    return Bilan().Erreur;
}

bool TResultatOperationSaisieHttp::EstAnnulation() {
    return Bilan().Annulation;
}

bool TResultatOperationSaisieHttp::EstSucces() {
    return Bilan().Succes;
}

void TResultatOperationSaisieHttp::Lever() {
    // The exception carries the whole gatherer, so whoever catches it also finds the outcomes
    // recorded before the one that stopped the entry.
    throw EResultatSaisieHttp(
        Ref<IResultat>(static_cast<IResultat*>(static_cast<IResultatSaisieHttp*>(this))));
}

bool TResultatOperationSaisieHttp::AjouterResultatSaisie(IResultat* AResultat) {
    const Ref<IResultatSaisieHttp> saisie = SaisieHttp(AResultat);
    if (!saisie) return true;
    // Holds the result until the end, as its message may still be read after its sub-results have
    // been added.
    const Ref<IResultat> garde(AResultat);
    // Taken from the incoming result alone, so earlier items do not affect the answer: a success
    // added after a cancellation returns true, although the gatherer as a whole then reads as
    // cancelled.
    const TypeBilan bilan = BilanDe(AResultat);
    const bool critique = bilan.Critique;
    const bool erreur = bilan.Erreur;
    const bool annulation = bilan.Annulation;
    const bool succes = bilan.Succes;
    // An empty gatherer ends here, for example: it has no outcome, and true lets the entry go on.
    if (!critique && !erreur && !annulation && !succes) return true;
    // One level is flattened: a gatherer given to a gatherer adds what it holds.
    if (AResultat->NombreResultats() > 0)
        for (const Ref<IResultat>& r : AResultat->GetResultats()) AjouterResultat(r.get());
    else
        AjouterResultat(AResultat);
    // The failing item is already recorded, so the raised gatherer contains it. The message has to
    // be copied before raising, because the gatherer's GetMessage returns FMessage alone.
    if (erreur || critique) {
        FMessage = AResultat->GetMessage();
        Lever();
    }
    return succes;
}

bool TResultatOperationSaisieHttp::AjouterException(const std::exception& AException) {
    // A carried result keeps its own kind. If it is an error or a critical error, the call below
    // raises again from this gatherer.
    if (const auto* avecResultat = dynamic_cast<const EResultat*>(&AException)) {
        AjouterResultatSaisie(avecResultat->GetResultat().get());
        return true;
    }
    // The local reference owns the new result while it is being recorded; being critical, it makes
    // the call below raise.
    const Ref<IResultat> critique(
        static_cast<IResultat*>(Creer<TErreurCritiqueSaisieHttp>(MessageDe(AException))));
    AjouterResultatSaisie(critique.get());
    return true;
}

bool TResultatOperationSaisieHttp::ResultatFinal(Ref<IResultat>& AResultat) {
    // Cleared first, so that both refusals below leave null and not the caller's earlier value.
    AResultat = nullptr;
    if (NombreResultats() == 0) return false;
    const TypeBilan bilan = Bilan();
    if (!bilan.Critique && !bilan.Erreur && !bilan.Annulation && !bilan.Succes) return false;
    // The gatherer itself is handed out, not a copy, so results recorded later would show in it
    // too.
    AResultat = Ref<IResultat>(static_cast<IResultat*>(static_cast<IResultatSaisieHttp*>(this)));
    return true;
}

Ref<IResultatOperationSaisieHttp> CreerResultatOperationSaisieHttp() {
    return Ref<IResultatOperationSaisieHttp>(
        static_cast<IResultatOperationSaisieHttp*>(Creer<TResultatOperationSaisieHttp>()));
}

}  // namespace orv
