/*
 * Gives results their tree behaviour and their stream form, and lets exceptions travel with them.
 * A result writes its sub-results recursively and reads them back in the same order; raising one
 * wraps it in an exception that shares its ownership. Writing an exception first turns it into a
 * serialisable one, and reading one goes through a table of factories keyed by class name, filled
 * during static initialisation and open to later additions. Bodies are written base part first, so
 * the write and read methods of a class must keep the same order. A comparison helper for optional
 * objects closes the code.
 */
#include "foundation/types/Resultat.h"

#include <QHash>

namespace orv {

ORV_RESOURCESTRING(Resultat_RS_ImbricationExcessive,
                   u"Imbrication de résultats trop profonde (plus de %d niveaux)");

namespace {
// Results read from a peer nest by recursion; a bound keeps a hostile tree from
// exhausting the stack.
constexpr int cProfondeurMaxResultats = 1000;
// Counted per thread, so that reads running at the same time on different threads do not add to
// each other's depth.
thread_local int t_profondeurLecture = 0;

struct TProfondeurLecture {
    TProfondeurLecture() {
        if (++t_profondeurLecture > cProfondeurMaxResultats) {
            // A constructor that throws gets no destructor call, so the count is taken back here;
            // otherwise the thread would lose one level for good. With the limit of 1000, the
            // 1000th nested read passes and the 1001st raises.
            --t_profondeurLecture;
            throw EReadError(Resultat_RS_ImbricationExcessive, {cProfondeurMaxResultats});
        }
    }
    ~TProfondeurLecture() { --t_profondeurLecture; }
};
}  // namespace

// ---------------------------------------------------------------------------
// TResultat

void TResultat::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
    formatter->WriteLongInt(int32_t(FResultats.size()));
    for (const Ref<IResultat>& r : FResultats) formatter->WriteObject(r.get(), format);
}

void TResultat::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
    // Lives until the method returns or throws, so the depth covers the ReadObject calls below,
    // which come back into this method for nested results.
    TProfondeurLecture profondeur;
    int32_t nombre = 0;
    formatter->ReadLongInt(nombre);
    // No room is reserved from the count: it comes from the stream, which bounds it.
    for (int32_t i = 0; i < nombre; ++i) {
        Ref<IInterface> objet = formatter->ReadObject(format);
        if (Ref<IResultat> r = Supports<IResultat>(objet)) FResultats.push_back(std::move(r));
    }
}

void TResultat::Lever() {
    // The exception shares ownership of this result, which therefore outlives the caller's own
    // reference while the exception is in flight.
    Ref<IResultat> moi(static_cast<IResultat*>(this));
    if (EstAnnulation()) throw EResultatAnnulation(moi);
    throw ERefusService(moi);
}

TypeTableauResultats TResultat::GetTousLesResultats() {
    std::vector<TypeTableauResultats> descendants;
    descendants.reserve(FResultats.size());
    size_t total = FResultats.size();
    // The first pass asks each child for its own tree once and adds up the sizes, so that the
    // second can fill a vector reserved in one go. With children A, holding A1 and A2, and B,
    // holding none, the total is 2 + 2 + 0 = 4 and the answer is A, A1, A2, B.
    for (const Ref<IResultat>& r : FResultats) {
        descendants.push_back(r->GetTousLesResultats());
        total += descendants.back().size();
    }
    TypeTableauResultats tous;
    tous.reserve(total);
    for (size_t i = 0; i < FResultats.size(); ++i) {
        tous.push_back(FResultats[i]);
        for (Ref<IResultat>& d : descendants[i]) tous.push_back(std::move(d));
    }
    return tous;
}

void TResultat::AjouterResultat(IResultat* resultat) {
    if (resultat) FResultats.emplace_back(resultat);
}

void TResultat::AjouterDansResultat(IResultat* resultat) {
    if (resultat) resultat->AjouterResultat(this);
}

void TErreur_::AjouterAErreurMere(Ref<IErreur>& mere, const QString& message) {
    if (!mere) mere = Ref<IErreur>(static_cast<IErreur*>(Creer<TErreur>(message)));
    mere->AjouterResultat(this);
}

void TErreur::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
    TResultat::Serialiser(formatter, format);
    formatter->WriteString(FMessage);
}

void TErreur::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
    TResultat::Deserialiser(formatter, format);
    // Emptied first, so that a read that leaves the string untouched ends with no message rather
    // than with the old one.
    FMessage.clear();
    formatter->ReadString(FMessage);
}

// ---------------------------------------------------------------------------
// Serialisable exceptions

namespace {
const TClasse& ClasseException() {
    // Local statics are built on first use, so a class reference asked for during static
    // initialisation finds its parent ready whatever the order.
    static const TClasse c(Exception::NomClasseException(), &ClasseTObject());
    return c;
}
}  // namespace

const TClasse& EExceptionSerialisable::ClassType() {
    static const TClasse c(NomClasseException(), &ClasseException());
    return c;
}

HRESULT EExceptionSerialisable::queryInterface(const TGUID& iid, void** obj) {
    *obj = nullptr;
    return ChercherInterface(iid, obj) ? S_OK : E_NOINTERFACE;
}

bool EExceptionSerialisable::ChercherInterface(const TGUID& iid, void** obj) {
    return TrouverInterface<IFSComplet, IAvecMetaInfoClasse, IInterface>(this, iid, obj);
}

void EExceptionSerialisable::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation) {
    formatter->WriteString(Message());
}

void EExceptionSerialisable::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation) {
    QString message;
    formatter->ReadString(message);
    SetMessage(std::move(message));
}

Ref<IMetaInfoClasse> EExceptionSerialisable::GetMetaInfoClasse() {
    TVerrouMetaInfo verrou;
    // GetClass is virtual, so the descriptor follows the object's own class reference; an
    // ERefusService, which keeps EResultat's, is described as EResultat.
    return TSingletonMetaInfo::GetMetaInfoClasse(&GetClass());
}

EResultat::EResultat(Ref<IResultat> resultat) : FResultat(std::move(resultat)) {
    if (FResultat) SetMessage(FResultat->GetMessage());
}

bool EResultat::ChercherInterface(const TGUID& iid, void** obj) {
    return TrouverInterface<IExceptionAvecResultat>(this, iid, obj) ||
           EExceptionSerialisable::ChercherInterface(iid, obj);
}

void EResultat::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
    EExceptionSerialisable::Serialiser(formatter, format);
    formatter->WriteObject(FResultat.get(), format);
}

void EResultat::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
    EExceptionSerialisable::Deserialiser(formatter, format);
    Ref<IInterface> objet = formatter->ReadObject(format);
    FResultat = nullptr;
    if (!objet) return;
    if (Ref<IResultat> r = Supports<IResultat>(objet)) {
        FResultat = std::move(r);
        SetMessage(FResultat->GetMessage());
    }
}

void EResultat::AjouterResultatParent(const Ref<IResultat>& parent) {
    // The old result must go under the parent before FResultat is replaced: the other way round,
    // the parent would be added to itself and the old result let go.
    parent->AjouterResultat(FResultat.get());
    FResultat = parent;
    SetMessage(FResultat->GetMessage());
}

bool EExceptionArretServeurNecessaire::ChercherInterface(const TGUID& iid, void** obj) {
    return TrouverInterface<IArretServeurNecessaire>(this, iid, obj) ||
           EExceptionNet::ChercherInterface(iid, obj);
}

// ---------------------------------------------------------------------------
// Exception registry

namespace {
QHash<QString, TRegistreExceptions::TFabrique>& Fabriques() {
    static QHash<QString, TRegistreExceptions::TFabrique> fabriques;
    return fabriques;
}

template <class... E>
void RecenserTous() {
    (TRegistreExceptions::Recenser<E>(), ...);
}

// The kinds known to every program of the family.
const bool g_recensement = [] {
    RecenserTous<Exception, EAbort, EListError, EStringListError, EIntError, ERangeError, EIntOverflow,
                 EDivByZero, EConvertError, EStreamError, EFilerError, EReadError, EWriteError, EFOpenError,
                 EFCreateError, EInvalidCast, EInvalidOperation, EInvalidPointer, EAssertionFailed,
                 EArgumentException, ENotSupportedException, EOSError, EOutOfMemory>();
    RecenserTous<
        EExceptionSerialisable, EResultat, EResultatAnnulation, EExceptionNet, EExceptionAbandonUtilisateur,
        EExceptionDeserializationNetDonnee, EExceptionLectureStream, EExceptionLectureFichier,
        EExceptionFormatFichierInconnu, EExceptionFichierManquant, EExceptionLectureCommandesSurConversion,
        EExceptionAbandonLecture, EExceptionSerializationNetDonnee, EExceptionEcritureFichier,
        EExceptionEcritureFichierPhysique, EExceptionEcritureCommande, EExceptionSerialisationArticle,
        EExceptionDeserialisationArticle, EExceptionVerrouillageFichier, EExceptionControlePostLecture,
        EExceptionArretServeurNecessaire>();
    // Results travel inside the exceptions: their readers must know them from the start,
    // and so must they know the exceptions that carry them.
    for (const TClasse* c : {&TResultat::ClassType(), &TErreur_::ClassType(), &TErreur::ClassType(),
                             &TErreurAnnulation::ClassType()})
        static_cast<const TClasseSerialisable*>(c)->DeclarerMetaInfoClasse();
    {
        TVerrouMetaInfo verrou;
        for (const TClasse* c :
             {&EExceptionSerialisable::ClassType(), &EResultat::ClassType(),
              &EResultatAnnulation::ClassType(), &EExceptionArretServeurNecessaire::ClassType()})
            TSingletonMetaInfo::GetMetaInfoClasse(c);
    }
    return true;
}();
}  // namespace

void TRegistreExceptions::Recenser(const char* nomClasse, TFabrique fabrique) {
    // The name is folded to upper case here and in Creer, which makes the lookup ignore case.
    // Registering a name again replaces its factory.
    Fabriques().insert(QString::fromLatin1(nomClasse).toUpper(), fabrique);
}

std::unique_ptr<Exception> TRegistreExceptions::Creer(QStringView nomClasse) {
    (void)g_recensement;
    auto it = Fabriques().constFind(nomClasse.toString().toUpper());
    if (it == Fabriques().constEnd()) return nullptr;
    return (*it)();
}

std::unique_ptr<EExceptionSerialisable> ExceptionTransportable(const std::exception& e) {
    if (auto* s = dynamic_cast<const EExceptionSerialisable*>(&e)) {
        // The copy keeps the dynamic class, so the class reference and any extra body of a
        // descendant still travel. The cast back down rests on the dynamic_cast that has just
        // succeeded.
        std::unique_ptr<Exception> copie = s->Clone();
        return std::unique_ptr<EExceptionSerialisable>(static_cast<EExceptionSerialisable*>(copie.release()));
    }
    if (auto* x = dynamic_cast<const Exception*>(&e))
        return std::make_unique<EExceptionSerialisable>(x->Message());
    return std::make_unique<EExceptionSerialisable>(QString::fromUtf8(e.what()));
}

void EcrireException(IFormatter* formatter, const std::exception& e) {
    // t owns the exception until the object is written, since addRef and release do nothing on it.
    std::unique_ptr<EExceptionSerialisable> t = ExceptionTransportable(e);
    formatter->WriteObject(static_cast<IFSComplet*>(t.get()), TFSComplet::Format());
}

std::unique_ptr<Exception> LireException(IFormatter* formatter) {
    // A name that cannot be read is no exception at all: there is nothing to answer
    // but the read error, even from a formatter that does not raise.
    QString nom;
    if (formatter->ReadString(nom) < 0) ErreurLecture();
    if (nom == u"NIL") return nullptr;
    std::unique_ptr<Exception> e = TRegistreExceptions::Creer(nom);
    // An unknown class's body cannot be told from what follows it.
    if (!e) throw Exception(Formatter_RS_MetaInfoInconnue, {nom});
    if (auto* s = dynamic_cast<EExceptionSerialisable*>(e.get())) {
        s->Deserialiser(formatter, TFSComplet::Format());
        return e;
    }
    QString message;
    if (formatter->ReadString(message) < 0) ErreurLecture();
    e->SetMessage(std::move(message));
    return e;
}

// ---------------------------------------------------------------------------
// Comparison

TypeResultatComparaison TCustomComparable::Comparer(TObjetInterfacable* valeur1, TObjetInterfacable* valeur2,
                                                    int32_t mode) {
    if (valeur1)
        if (Ref<IComparable> c = Supports<IComparable>(valeur1)) return c->ComparerAvec(valeur2, mode);
    // When valeur2 alone is comparable the question is put the other way round: if it answers 1,
    // being greater than valeur1, the result is -1. The mode is handed over in both cases, so the
    // reversal is the comparable's own work and is not applied again here.
    if (valeur2)
        if (Ref<IComparable> c = Supports<IComparable>(valeur2))
            return TypeResultatComparaison(-c->ComparerAvec(valeur1, mode));
    // Compared as integers, because ordering unrelated pointers with < is unspecified in C++.
    // Addresses 0x1000 and 0x2000 give -1, and 1 in mode 1; the same address, or two nulls, gives
    // 0.
    const auto a = reinterpret_cast<uintptr_t>(valeur1), b = reinterpret_cast<uintptr_t>(valeur2);
    TypeResultatComparaison r = a < b ? -1 : (b < a ? 1 : 0);
    return mode == 1 ? TypeResultatComparaison(-r) : r;
}

}  // namespace orv
