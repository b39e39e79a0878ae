/*
 * Gives network orders their parameters, their byte forms and their ways of being executed. The
 * published properties of a class are turned once, under the meta-information lock, into a recipe
 * hung on its meta-information; each order builds its own parameters from it at first use, and
 * parameter 0 holds the result. Executer chooses a behaviour, which either runs the order here or
 * hands it to the interlocutor to be sent. The request form and the answer form then decide which
 * parameters travel, and both ends must select the same ones in the same order because no index is
 * written.
 */
#include "network/orders/OrdreReseau.h"

#include <typeinfo>

#include "foundation/runtime/Extensions.h"
#include "foundation/types/BinaryFormatter.h"
#include "model/interfaces/ContexteAppel.h"

namespace orv {

// ---------------------------------------------------------------------------
// TSerializable

TSerializable::~TSerializable() = default;

// Has to run before DeclarerParametres, which looks property types up by name and throws when none
// answers. It runs again for each class whose recipe is still to be built, so these declarations
// must bear repetition.
void TSerializable::DeclarerTypesParametres() {
    // The property types an order may publish, in this order.
    static_cast<const TClasseParametre&>(TParametreCardinal::ClassType()).DeclarerMetaInfoClasse();
    static_cast<const TClasseParametre&>(TParametreInteger::ClassType()).DeclarerMetaInfoClasse();
    static_cast<const TClasseParametre&>(TParametreInt64::ClassType()).DeclarerMetaInfoClasse();
    static_cast<const TClasseParametre&>(TParametreBooleen::ClassType()).DeclarerMetaInfoClasse();
    static_cast<const TClasseParametre&>(TParametreSingle::ClassType()).DeclarerMetaInfoClasse();
    static_cast<const TClasseParametre&>(TParametreReal::ClassType()).DeclarerMetaInfoClasse();
    static_cast<const TClasseParametre&>(TParametreDuree::ClassType()).DeclarerMetaInfoClasse();
    static_cast<const TClasseParametre&>(TParametreString::ClassType()).DeclarerMetaInfoClasse();
    static_cast<const TClasseParametre&>(TParametreDateTime::ClassType()).DeclarerMetaInfoClasse();
    static_cast<const TClasseParametre&>(TParametreObject::ClassType()).DeclarerMetaInfoClasse();
    static_cast<const TClasseParametre&>(TParametreInterface::ClassType()).DeclarerMetaInfoClasse();
}

namespace {

// The parameter instantiator offered by a meta-information through IAvecClasseParametre.
Ref<IInstanciateurParametre> InstanciateurDe(const Ref<IMetaInfo>& AMetaInfo) {
    Ref<IAvecClasseParametre> avec = Supports<IAvecClasseParametre>(AMetaInfo);
    if (!avec) return {};
    Ref<IMetaInfoClasse> classe = avec->GetMetaInfoClasseParametre();
    return Supports<IInstanciateurParametre>(classe);
}

// A class-typed property: the first meta-information up its ancestry offering a
// parameter class.
Ref<IInstanciateurParametre> InstanciateurDeClasse(const TClasse* AClasse) {
    // Serialisable classes declare their own meta-information; other classes get theirs from the
    // shared register. The climb then stops at the first ancestor that offers a parameter class,
    // so the closest one wins.
    Ref<IMetaInfoClasse> mc;
    if (auto* s = dynamic_cast<const TClasseSerialisable*>(AClasse))
        mc = s->DeclarerMetaInfoClasse();
    else
        mc = TSingletonMetaInfo::GetMetaInfoClasse(AClasse);
    for (; mc; mc = mc->GetParent())
        if (Supports<IAvecClasseParametre>(mc)) return InstanciateurDe(Ref<IMetaInfo>(mc));
    return {};
}

}  // namespace

// The order in which properties are listed becomes the order of the parameters, on which the
// accessors by index depend. The test orders, for instance, read their three own properties at 1,
// 2 and 3, behind the result at 0. Moving a published property therefore changes both its index
// and the bytes exchanged.
void TSerializable::DeclarerParametres(const TClasse& AClasse, IInstanciateurParametres& AInstanciateur) {
    TListeProprietesPubliees proprietes(&AClasse);
    for (int32_t i = 0; i < proprietes.Count(); ++i) {
        TProprietePubliee* p = proprietes[i];
        Ref<IInstanciateurParametre> inst;
        if (p->Type() == TTypeKind::tkClass)
            inst = InstanciateurDeClasse(p->Classe());
        else if (p->Type() == TTypeKind::tkInterface)
            inst = InstanciateurDe(TSingletonMetaInfo::GetMetaInfoParNom(QStringLiteral("IINTERFACE")));
        else if (!p->NomDuType().isEmpty())
            inst = InstanciateurDe(TSingletonMetaInfo::GetMetaInfoParNom(p->NomDuType()));
        // Also reached by a property without a type name, since no lookup is tried for it.
        if (!inst) throw Exception(Formatter_RS_MetaInfoInconnue, {p->NomDuType()});
        AInstanciateur.AjouterParametre(p->Libelle(), inst);
    }
}

Ref<IMetaInfoClasse> TSerializable::DeclarerMetaInfoClasse(const TClasseSerialisable& AClasse) {
    // Held from the test to the hanging of the recipe, so that two threads cannot both build one
    // for the same class. Parametres already holds this lock when it gets here, so the lock must
    // accept being taken twice by one thread.
    TVerrouMetaInfo verrou;
    Ref<IMetaInfoClasse> mc = AClasse.DeclarerMetaInfoClasse();
    if (Supports<IInstanciateurParametres>(mc)) return mc;
    // The recipe is hung only once complete: a class with a property no parameter serves
    // fails at every use rather than making objects short of parameters.
    // No reference is taken on it: its count moves to the meta-information it hangs on.
    TInstanciateurParametres* recette = Creer<TInstanciateurParametres>();
    try {
        DeclarerTypesParametres();
        DeclarerParametres(AClasse, *recette);
    } catch (...) {
        // Nothing else owns the recipe yet, so it is freed by hand before the exception goes on.
        TObjetInterfacable::Liberer(recette);
        throw;
    }
    mc->AjouterExtension(IInstanciateurParametres::IID, recette);
    return mc;
}

Ref<IMetaInfoClasse> TSerializable::GetMetaInfoClasse() {
    return DeclarerMetaInfoClasse(ClasseSerialisable());
}

const ICustomParametres& TSerializable::Parametres() {
    // A flag, not an empty list, tells that the parameters exist, because a class may publish no
    // property at all. It is set last: if building the recipe throws, the next call tries again.
    if (!FParametresCrees) {
        TVerrouMetaInfo verrou;
        Ref<IInstanciateurParametres> recette = Supports<IInstanciateurParametres>(GetMetaInfoClasse());
        FParametres = recette->CreerParametres();
        FParametresCrees = true;
    }
    return FParametres;
}

TCustomParametre* TSerializable::Parametre(int32_t AIndex) {
    const ICustomParametres& p = Parametres();
    // With four parameters, 0 to 3 pass; -1 and 4 raise the list index error.
    if (AIndex < 0 || AIndex >= p.size()) throw EListError(RTLConsts_SListIndexError, {AIndex});
    return p[AIndex]->GetParametre();
}

// The complete form writes every parameter, the result included, without asking
// ParametreDansRequete or ParametreDansReponse.
void TSerializable::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TObjetSerialisable::Serialiser(AFormatter, AFormat);
    for (const Ref<ICustomParametre>& p : Parametres()) AFormat->Serialiser(p.get(), AFormatter);
}

void TSerializable::Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TObjetSerialisable::Deserialiser(AFormatter, AFormat);
    for (const Ref<ICustomParametre>& p : Parametres()) AFormat->Deserialiser(p.get(), AFormatter);
}

// The parameter class named in each accessor has to agree with the type published at that index.
// In the test orders, 1 and 3 are uint32_t and use the cardinal accessors, while 2 is a bool and
// uses the Boolean ones.
uint32_t TSerializable::GetParametreCardinal(int32_t AIndex) {
    return GetParametre<TParametreCardinal>(AIndex);
}
void TSerializable::SetParametreCardinal(int32_t AIndex, uint32_t AValeur) {
    SetParametre<TParametreCardinal>(AIndex, AValeur);
}
bool TSerializable::GetParametreBooleen(int32_t AIndex) {
    return GetParametre<TParametreBooleen>(AIndex);
}
void TSerializable::SetParametreBooleen(int32_t AIndex, bool AValeur) {
    SetParametre<TParametreBooleen>(AIndex, AValeur);
}
QString TSerializable::GetParametreString(int32_t AIndex) {
    return GetParametre<TParametreString>(AIndex);
}
void TSerializable::SetParametreString(int32_t AIndex, const QString& AValeur) {
    SetParametre<TParametreString>(AIndex, AValeur);
}
Ref<IInterface> TSerializable::GetParametreInterface(int32_t AIndex) {
    return GetParametre<TParametreInterface>(AIndex);
}
void TSerializable::SetParametreInterface(int32_t AIndex, const Ref<IInterface>& AValeur) {
    SetParametre<TParametreInterface>(AIndex, AValeur);
}

bool TSerializable::GetTraceActive() {
    // Without a trace object, tracing is on; the object is created only when somebody sets the
    // value, which spares it for the other orders.
    return FTrace ? FTrace->GetTraceActive() : true;
}

void TSerializable::SetTraceActive(bool AValeur) {
    if (!FTrace) FTrace = std::make_unique<TCustomTracable>();
    FTrace->SetTraceActive(AValeur);
}

QString TSerializable::TracerAttributs(TCustomTraceur*) {
    return {};
}

QString TSerializable::TracerValeur(bool AComplet, TCustomTraceur* ATraceur) {
    // A silenced order contributes no text, and its parameters are not even created for the trace.
    if (!GetTraceActive()) return {};
    QString texte;
    for (const Ref<ICustomParametre>& p : Parametres())
        texte += p->GetParametre()->Tracer(AComplet, ATraceur);
    return texte;
}

QString TSerializable::Tracer(bool AComplet, TCustomTraceur* ATraceur) {
    return TracerObjet(*this, ClassName(), AComplet, ATraceur);
}

QString TSerializable::TracerParDefaut() {
    return GetTraceActive() ? Tracer(false, nullptr) : QString();
}

// ---------------------------------------------------------------------------
// Request and answer forms

TypeClasseFormatSerialisation TFSModeRequete::Format() {
    // One shared instance per form: its address identifies the form, and
    // TCommandeReseauComposee::EcrireRequete compares against it.
    static const TFSModeRequete f;
    return &f;
}

// An object that knows the request form writes itself and receives this form to pass on to what it
// contains. Others, such as a plain parameter without that interface, are written completely.
void TFSModeRequete::Serialiser(IInterface* AObjet, IFormatter* AFormatter) const {
    if (Ref<IFSModeRequete> o = Supports<IFSModeRequete>(AObjet))
        o->EcrireRequete(AFormatter, this);
    else
        TFSComplet::Serialiser(AObjet, AFormatter);
}

// Makes the same choice as Serialiser, so an object must offer the interface on both sides or on
// neither; otherwise the bytes would be read with another layout.
void TFSModeRequete::Deserialiser(IInterface* AObjet, IFormatter* AFormatter) const {
    if (Ref<IFSModeRequete> o = Supports<IFSModeRequete>(AObjet))
        o->LireRequete(AFormatter, this);
    else
        TFSComplet::Deserialiser(AObjet, AFormatter);
}

TypeClasseFormatSerialisation TFSModeReponse::Format() {
    static const TFSModeReponse f;
    return &f;
}

void TFSModeReponse::Serialiser(IInterface* AObjet, IFormatter* AFormatter) const {
    if (Ref<IFSModeReponse> o = Supports<IFSModeReponse>(AObjet))
        o->EcrireReponse(AFormatter, this);
    else
        TFSComplet::Serialiser(AObjet, AFormatter);
}

// Fills the object it is given, so what the answer leaves out keeps the values it had.
void TFSModeReponse::Deserialiser(IInterface* AObjet, IFormatter* AFormatter) const {
    if (Ref<IFSModeReponse> o = Supports<IFSModeReponse>(AObjet))
        o->LireReponse(AFormatter, this);
    else
        TFSComplet::Deserialiser(AObjet, AFormatter);
}

// ---------------------------------------------------------------------------
// Behaviours

namespace {

// The two overloads let the EnvoyerOrdre template call the right method from the interface type
// alone.
void EnvoyerPar(IComportementSynchrone& AEnvoi, TOrdreReseau* AOrdre, uint32_t ASelecteur,
                Ref<IResultat>& AResultat) {
    AEnvoi.EnvoyerOrdreSynchrone(AOrdre, ASelecteur, AResultat);
}
void EnvoyerPar(IComportementAsynchrone& AEnvoi, TOrdreReseau* AOrdre, uint32_t ASelecteur,
                Ref<IResultat>& AResultat) {
    AEnvoi.EnvoyerOrdreAsynchrone(AOrdre, ASelecteur, AResultat);
}

template <class I>
Ref<IResultat> EnvoyerOrdre(const TComportementCS& AComportement, TObjetInterfacable* AOrdre,
                            IInterlocuteur* AInterlocuteur, uint32_t ASelecteur) {
    // Without an interlocutor nothing is sent and the result is empty, which a caller cannot tell
    // from an order that returned no error.
    if (!AInterlocuteur) return {};
    auto* ordre = dynamic_cast<TOrdreReseau*>(AOrdre);
    // Sending needs both an interlocutor that offers this behaviour and an object that is a
    // network order. If either is lacking, one of the two errors below is returned, not thrown.
    if (Ref<I> envoi = Supports<I>(AInterlocuteur); envoi && ordre) {
        Ref<IResultat> resultat;
        EnvoyerPar(*envoi, ordre, ASelecteur, resultat);
        return resultat;
    }
    const QString classe = ordre ? ordre->ClassName() : AComportement.NomClasse();
    // Chooses the message: an object that implements the sending interface itself uses the
    // obsolete mechanism, while in the other case the behaviour is reported as not implemented.
    if (Supports<I>(static_cast<IInterface*>(AOrdre)))
        return Ref<IResultat>(
            NouvelleErreur(Format(LoadResString(OrdreReseau_RS_MecanismeObsolete), {classe})));
    return Ref<IResultat>(NouvelleErreur(
        Format(LoadResString(OrdreReseau_RS_ComportementNonImplemente), {AComportement.NomClasse()})));
}

}  // namespace

TypeClasseComportement TComportementSynchrone::Classe() {
    // The single instance matters, since Executer recognises the synchronous and local behaviours
    // by their address.
    static const TComportementSynchrone c;
    return &c;
}

Ref<IResultat> TComportementSynchrone::ExecuterOrdre(TObjetInterfacable* AOrdre,
                                                     IInterlocuteur* AInterlocuteur,
                                                     uint32_t ASelecteur) const {
    return EnvoyerOrdre<IComportementSynchrone>(*this, AOrdre, AInterlocuteur, ASelecteur);
}

TypeClasseComportement TComportementAsynchrone::Classe() {
    static const TComportementAsynchrone c;
    return &c;
}

Ref<IResultat> TComportementAsynchrone::ExecuterOrdre(TObjetInterfacable* AOrdre,
                                                      IInterlocuteur* AInterlocuteur,
                                                      uint32_t ASelecteur) const {
    return EnvoyerOrdre<IComportementAsynchrone>(*this, AOrdre, AInterlocuteur, ASelecteur);
}

TypeClasseComportement TComportementLocal::Classe() {
    static const TComportementLocal c;
    return &c;
}

// Needs neither interlocutor nor selector. TOrdreReseau::Executer handles the local behaviour
// before dispatching, so this serves calls made directly on the behaviour.
Ref<IResultat> TComportementLocal::ExecuterOrdre(TObjetInterfacable* AOrdre, IInterlocuteur*,
                                                 uint32_t) const {
    if (auto* ordre = dynamic_cast<TOrdreReseau*>(AOrdre)) return ordre->TraiterLocalement();
    auto* objet = dynamic_cast<TObjetSerialisable*>(AOrdre);
    const QString classe = objet ? objet->ClassName() : QStringLiteral("TObject");
    return Ref<IResultat>(NouvelleErreur(Format(LoadResString(OrdreReseau_RS_PasUnOrdreReseau), {classe})));
}

// ---------------------------------------------------------------------------
// TOrdreReseau

bool TOrdreReseau::ParametreDansRequete(int32_t AIndex, TypeClasseFormatSerialisation&) {
    // The result, at index 0, stays out of the request and is by default all that the answer
    // holds. Overrides may widen the choice, as the test orders do to send their number back, but
    // must decide alike at both ends.
    return AIndex != 0;
}

bool TOrdreReseau::ParametreDansReponse(int32_t AIndex, TypeClasseFormatSerialisation&) {
    return AIndex == 0;
}

// The answer flag comes first, ahead of the parameters. A test order thus writes the flag, then
// parameters 1, 2 and 3.
void TOrdreReseau::EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    AFormatter->WriteBoolean(AvecReponse);
    const ICustomParametres& parametres = Parametres();
    for (int32_t i = 0; i < parametres.size(); ++i) {
        // A fresh copy at each turn: ParametreDansRequete takes it by reference and may replace
        // it, and that change must hold for this parameter only.
        TypeClasseFormatSerialisation format = AFormat;
        if (ParametreDansRequete(i, format)) format->Serialiser(parametres[i].get(), AFormatter);
    }
}

void TOrdreReseau::LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    AFormatter->ReadBoolean(AvecReponse);
    const ICustomParametres& parametres = Parametres();
    for (int32_t i = 0; i < parametres.size(); ++i) {
        TypeClasseFormatSerialisation format = AFormat;
        if (ParametreDansRequete(i, format)) format->Deserialiser(parametres[i].get(), AFormatter);
    }
}

// No flag precedes the parameters here, unlike in the request.
void TOrdreReseau::EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    const ICustomParametres& parametres = Parametres();
    for (int32_t i = 0; i < parametres.size(); ++i) {
        TypeClasseFormatSerialisation format = AFormat;
        if (ParametreDansReponse(i, format)) format->Serialiser(parametres[i].get(), AFormatter);
    }
}

// Reads into the order that was sent, so parameters absent from the answer keep the sender's
// values.
void TOrdreReseau::LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    const ICustomParametres& parametres = Parametres();
    for (int32_t i = 0; i < parametres.size(); ++i) {
        TypeClasseFormatSerialisation format = AFormat;
        if (ParametreDansReponse(i, format)) format->Deserialiser(parametres[i].get(), AFormatter);
    }
}

Ref<IResultat> TOrdreReseau::TraiterLocalement() {
    // An empty execution means that no caller's context is attached; an order that calls
    // ContexteRequis will then raise.
    return TraiterLocalement(TExecutionOrdre{});
}

// The result is stored in parameter 0 before ApresTraiter, which can therefore read it, and that
// is also where the answer takes it from. If TraiterPour throws, neither of the later steps runs
// and the exception reaches the caller.
Ref<IResultat> TOrdreReseau::TraiterLocalement(const TExecutionOrdre& AExecution) {
    AvantTraiter();
    Ref<IResultat> resultat = TraiterPour(AExecution);
    SetResultatTraiter(resultat);
    ApresTraiter();
    return resultat;
}

// An explicit behaviour wins; a null one asks the interlocutor for its default. Null comes back
// when there is neither, and Executer then does nothing.
TypeClasseComportement TOrdreReseau::GetComportement(TypeClasseComportement AComportement) const {
    if (AComportement) return AComportement;
    if (Ref<IInterlocuteurOrdres> i = Supports<IInterlocuteurOrdres>(FInterlocuteur))
        return i->GetComportementDefaut();
    return nullptr;
}

// Sets AvecReponse for this one execution, then runs the order here or passes it to the behaviour.
// Returns an empty result without running anything when no behaviour can be found.
Ref<IResultat> TOrdreReseau::Executer(TypeClasseComportement AComportement, uint32_t ASelecteur) {
    TypeClasseComportement comportement = GetComportement(AComportement);
    if (!comportement) return {};
    // The value sent is the one of the moment of sending; the order keeps its own.
    struct TRestaurerAvecReponse {
        // Keeps a reference to the field and a copy of its value, so the destructor restores it on
        // every way out, exceptions included.
        bool& valeur;
        bool sauvee;
        ~TRestaurerAvecReponse() { valeur = sauvee; }
    } restaurer{AvecReponse, AvecReponse};
    // A synchronous sender waits, so it needs an answer whatever AttendReponse says. An order with
    // both fields false is sent synchronously with true and is back to false afterwards.
    AvecReponse = AttendReponse || comportement == TComportementSynchrone::Classe();
    if (comportement == TComportementLocal::Classe()) return TraiterLocalement();
    return comportement->ExecuterOrdre(this, FInterlocuteur.get(), ASelecteur);
}

Ref<IResultat> TOrdreReseau::GetResultatTraiter() {
    return Supports<IResultat>(GetParametreInterface(0));
}

void TOrdreReseau::SetResultatTraiter(const Ref<IResultat>& AResultat) {
    // An empty result clears parameter 0, which is how an order run a second time drops the result
    // of its previous run.
    SetParametreInterface(0, Supports<IInterface>(AResultat));
}

// ---------------------------------------------------------------------------
// TCommandeReseauComposee

TCommandeReseauComposee::~TCommandeReseauComposee() = default;

void TCommandeReseauComposee::Ajouter(TOrdreReseau* ACommande) {
    // The composite becomes the owner, so the order must have been allocated on its own and must
    // not be freed by the caller.
    FSousOrdres.emplace_back(ACommande);
}

// Runs the sub-orders here in the order they were added; one that returns an error does not stop
// those after it, but an exception does. The container is created at the first result met, so
// three sub-orders giving nothing, an error and nothing return a container with one entry, and
// three giving nothing return an empty result.
Ref<IResultat> TCommandeReseauComposee::Traiter() {
    Ref<IResultat> resultat;
    for (const Possede<TOrdreReseau>& o : FSousOrdres) {
        Ref<IResultat> r = o->Executer(TComportementLocal::Classe(), 0);
        if (!r) continue;
        if (!resultat) resultat = NouveauResultat<TErreur>();
        resultat->AjouterResultat(r.get());
    }
    return resultat;
}

void TCommandeReseauComposee::EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::EcrireRequete(AFormatter, AFormat);
    AFormatter->WriteInteger(int32_t(FSousOrdres.size()));
    // Kept bytes are EcrireRequeteOrdre's: the same as writing the sub-order here only
    // with that formatter, encoding and format.
    const bool octetsEcrits = AFormat == TFSModeRequete::Format() &&
                              AFormatter->GetEncoding() == TEncoding::UTF8() &&
                              typeid(*AFormatter) == typeid(TBinaryFormatter);
    for (const Possede<TOrdreReseau>& o : FSousOrdres) {
        // A null pointer means that the sub-order has no kept bytes to reuse, and it is then
        // written in full like any other object.
        const QByteArray* octets = octetsEcrits ? o->RequeteEcrite() : nullptr;
        if (!octets) {
            AFormatter->WriteObjectInstance(o.get(), AFormat);
        } else if (!octets->isEmpty() &&
                   AFormatter->WriteBuffer(octets->constData(), int32_t(octets->size())) !=
                       int32_t(octets->size())) {
            // The reader has no way to skip a sub-order cut short, so a partial write is raised at
            // once.
            ErreurEcriture();
        }
    }
}

namespace {
// Composites read inside composites: a peer's bytes must not nest them as deep as a frame
// allows (each level costs a few dozen bytes, the stack far more).
constexpr int cProfondeurMaximaleComposees = 64;
// Counted per thread, so reads running at the same time on different threads do not add up.
thread_local int ProfondeurLecture = 0;
}  // namespace

void TCommandeReseauComposee::LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    // Entered before the test and left by the destructor, so the count also comes down when a read
    // fails. Sixty-four nested composites are accepted; the sixty-fifth raises.
    struct TNiveau {
        TNiveau() { ++ProfondeurLecture; }
        ~TNiveau() { --ProfondeurLecture; }
    } niveau;
    if (ProfondeurLecture > cProfondeurMaximaleComposees) ErreurLecture();
    TCommandeReseau::LireRequete(AFormatter, AFormat);
    // Cleared before reading, so a failed read leaves no sub-orders from an earlier use.
    FSousOrdres.clear();
    int32_t nombre = 0;
    if (AFormatter->ReadInteger(nombre) < 0) return;
    // An order takes at least its name's length; a count the stream cannot hold is a
    // bad stream, not a reservation.
    TStream* flux = AFormatter->GetStream();
    // The product is taken in 64 bits because a large count would overflow 32: 600,000,000 times 4
    // is already past the limit. A count of 10 needs at least 40 bytes left, so 39 are refused
    // before anything is read.
    if (nombre < 0 || (flux && int64_t(nombre) * 4 > flux->Reste())) ErreurLecture();
    // Collected apart and moved in at the end, so a bad sub-order halfway leaves the composite
    // empty, not half filled.
    std::vector<Possede<TOrdreReseau>> lus;
    for (int32_t i = 0; i < nombre; ++i) {
        Possede<TObjetInterfacable> o = AFormatter->ReadObjectInstance(AFormat, &TOrdreReseau::ClassType());
        if (!o) ErreurLecture();  // "NIL" is not an order
        // The cast relies on the class passed to ReadObjectInstance above, which asks for a
        // network order. release hands the ownership over to the list.
        lus.emplace_back(static_cast<TOrdreReseau*>(o.release()));
    }
    FSousOrdres = std::move(lus);
}

// ---------------------------------------------------------------------------
// Bytes of an order

namespace {
// The formatter is given no stream and makes its own, a memory stream as the cast requires. The
// readers below must use the same encoding and flag, since nothing in the bytes tells them.
QByteArray EcrireOrdre(TOrdreReseau& AOrdre, TypeClasseFormatSerialisation AFormat) {
    TBinaryFormatter f(TEncoding::UTF8(), true);
    f.WriteObjectInstance(&AOrdre, AFormat);
    return static_cast<TMemoryStream*>(f.GetStream())->Donnees();
}
}  // namespace

QByteArray EcrireRequeteOrdre(TOrdreReseau& AOrdre) {
    return EcrireOrdre(AOrdre, TFSModeRequete::Format());
}

QByteArray EcrireReponseOrdre(TOrdreReseau& AOrdre) {
    return EcrireOrdre(AOrdre, TFSModeReponse::Format());
}

Possede<TOrdreReseau> LireRequeteOrdre(const uint8_t* ADonnees, uint32_t ATaille) {
    // The received bytes are copied into a stream of its own, so the caller's buffer is no longer
    // needed once this returns.
    TMemoryStream flux;
    flux.Ecrire(ADonnees, ATaille);  // one copy, not two through a QByteArray
    flux.SetPosition(0);
    TBinaryFormatter f(TEncoding::UTF8(), true, &flux);
    Possede<TObjetInterfacable> o =
        f.ReadObjectInstance(TFSModeRequete::Format(), &TOrdreReseau::ClassType());
    if (!o) ErreurLecture();
    return Possede<TOrdreReseau>(static_cast<TOrdreReseau*>(o.release()));
}

// Fills an existing order instead of creating one: the class name that WriteObjectInstance put
// first is read by hand and compared without regard to case. On a mismatch it returns false before
// touching the order; read errors are not caught here.
bool LireReponseOrdre(const uint8_t* ADonnees, uint32_t ATaille, TOrdreReseau& AOrdre) {
    TMemoryStream flux;
    flux.Ecrire(ADonnees, ATaille);  // one copy, not two through a QByteArray
    flux.SetPosition(0);
    TBinaryFormatter f(TEncoding::UTF8(), true, &flux);
    QString nom;
    f.ReadString(nom);
    if (nom.compare(AOrdre.ClassName(), Qt::CaseInsensitive) != 0) return false;
    // The cast says which of the order's interfaces to pass, and it is the one through which the
    // answer form calls LireReponse.
    TFSModeReponse::Format()->Deserialiser(static_cast<IFSModeReponse*>(&AOrdre), &f);
    return true;
}

void EnvoyerOrdreReseau(TCommunicationIp& ACommunication, const TypeInfosEchange& ADestination,
                        TOrdreReseau& AOrdre, uint32_t ASelecteur, uint32_t AIdentInterlocuteur) {
    // These bytes live only until this function returns, so the communication layer must be done
    // with them by then. The class name is also passed beside them, in a short string type of its
    // own.
    const QByteArray octets = EcrireRequeteOrdre(AOrdre);
    ACommunication.EnvoyerOrdreReseau(ADestination, TypeChaineCourte128::DepuisChaine(AOrdre.ClassName()),
                                      ASelecteur, AIdentInterlocuteur, octets.constData(),
                                      uint32_t(octets.size()));
}

// The answer goes out with neither selector nor interlocutor number; ADestination alone says where
// it goes.
void RepondreOrdreReseau(TCommunicationIp& ACommunication, const TypeInfosEchange& ADestination,
                         TOrdreReseau& AOrdre) {
    const QByteArray octets = EcrireReponseOrdre(AOrdre);
    ACommunication.RepondreOrdreReseau(ADestination, TypeChaineCourte128::DepuisChaine(AOrdre.ClassName()),
                                       octets.constData(), uint32_t(octets.size()));
}

const TContexteAppel& TExecutionOrdre::ContexteRequis() const {
    // For orders that cannot run without a caller. LeverContexteAppelAbsent must not return, as
    // the next line dereferences the pointer; the name passed tells where the context was
    // required.
    if (!Contexte) LeverContexteAppelAbsent("TExecutionOrdre::ContexteRequis");
    return *Contexte;
}

}  // namespace orv
