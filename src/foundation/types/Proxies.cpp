/*
 * Turns interface descriptors into method and parameter descriptions that can be written, read
 * back and traced, and runs the calls that name their methods by index. A list of proxies finds
 * the proxy of a service by its GUID; the proxy finds the method's descriptor, reads the request,
 * lets the descriptor's executor call the service and hands back the bytes written. Decrire must
 * have filled a description before a call can run, since a description read from a stream has no
 * descriptor to execute. For a parameter whose type alone does not settle its wire form,
 * TFormesDeclareesAppel links the value to its serialiser and passes it through a native container
 * kept for the call.
 */
#include "foundation/types/Proxies.h"

#include <QUuid>
#include <mutex>
#include <unordered_map>

#include "foundation/types/SerialisateursParametres.h"

namespace orv {

namespace {

void BlocTexte(IFormatter* f, const QString& nom, const QString& valeur) {
    BlocTrace(f, nom, [&] { f->WriteString(valeur); });
}

// Fewest bytes of one description and of one method on the wire: counts read from a
// peer are checked against them before anything is made.
constexpr int64_t cTailleMinParametre = 4 + 4 + 4 + 1 + 4;
// The five terms follow the order of TInfoMethodeServiceInvocable::Serialiser: name, frame size,
// result flag, flags, parameter count. They add up to 15 bytes, so a field added to or removed
// from that method must change this sum too.
constexpr int64_t cTailleMinMethode = 4 + 2 + 1 + 4 + 4;

// The product is computed in 64 bits, so a huge count cannot wrap round and pass the test. With
// 100 bytes left and a minimum of 15, a count of 6 needs 90 and is accepted, while 7 needs 105 and
// is an error. Zero is accepted even at the end of the stream.
int32_t LireNombre(IFormatter* f, int64_t tailleMin) {
    int32_t n = 0;
    f->ReadLongInt(n);
    if (n < 0 || (n > 0 && int64_t(n) * tailleMin > f->GetStream()->Reste())) ErreurLecture();
    return n;
}

[[noreturn]] void Refuser(const TResourceString& rs, std::initializer_list<FormatArg> args) {
    throw ERefusService(NouveauResultat<TErreur>(Format(LoadResString(rs), args)));  // as the error's Lever
}

// While this is null, Decrire chooses serialisers from the type information. Once set, it replaces
// that choice for parameters that are not open arrays. Descriptions already made keep the
// serialisers they have, including those cached by DescriptionLocale.
TFabriqueSerialisateurParametre g_fabriqueSerialisateur = nullptr;

// A stdcall result the peer finds in the result register: anything but a set or a
// record above 4 bytes, an interface, a string or a dynamic array (those come back
// through a hidden out parameter).
bool ResultatEnRegistre(const TypeDesc* t) {
    switch (t->Kind) {
        case TTypeKind::tkSet:
        case TTypeKind::tkRecord:
            // The size that counts is Taille32, not the native one: a 4-byte record comes back in
            // the register, an 8-byte one through the out parameter.
            return t->Taille32 <= 4;
        case TTypeKind::tkInterface:
        case TTypeKind::tkWString:
        case TTypeKind::tkString:
        case TTypeKind::tkLString:
        case TTypeKind::tkUString:
        case TTypeKind::tkDynArray:
            return false;
        default:
            return true;
    }
}

// How a parameter was declared, for its mode.
enum class TDeclaration : uint8_t { RegistreResultat, Valeur, Const, Var, Out };

}  // namespace

// The name goes in as the block's first string and the contents after it. A contents function may
// open blocks of its own, which is how the nested trace of a proxy, its methods and their
// parameters is built.
void BlocTrace(IFormatter* f, const QString& nom, const std::function<void()>& contenu) {
    f->WriteBeginBlock();
    f->WriteString(nom);
    contenu();
    f->WriteEndBlock();
}

// A format is passed around as a pointer, so one shared instance serves every caller; the local
// static is built once, even when threads race to the first call.
TypeClasseFormatSerialisation TFSTraceInfoInvocation::Format() {
    static const TFSTraceInfoInvocation f;
    return &f;
}

// Objects that can describe an invocation write their trace; others fall back on the complete
// format. Passing this on keeps nested objects in the trace format as well.
void TFSTraceInfoInvocation::Serialiser(IInterface* objet, IFormatter* formatter) const {
    if (Ref<IFSTraceInfoInvocation> t = Supports<IFSTraceInfoInvocation>(objet))
        t->TracerInfoInvocation(formatter, this);
    else
        TFSComplet::Serialiser(objet, formatter);
}

void DefinirFabriqueSerialisateurParametre(TFabriqueSerialisateurParametre fabrique) {
    g_fabriqueSerialisateur = fabrique;
}

// ---------------------------------------------------------------------------
// Parameter descriptions

void* TInfoParametreServiceInvocable::AdresseValeur(void* frame) const {
    // The frame slot holds either the value itself or, for a by-address mode, a pointer to it. The
    // pointer is copied out with memcpy, which does not require the slot to be aligned for a
    // pointer.
    char* p = static_cast<char*>(frame) + Decalage;
    if (Mode & cModeParAdresse) {
        void* adresse;
        std::memcpy(&adresse, p, sizeof adresse);
        return adresse;
    }
    return p;
}

void TInfoParametreServiceInvocable::EcrireAdresse(void* frame, void* adresse) const {
    // Counterpart of the by-address branch of AdresseValeur. The mode is not tested here, so call
    // it for by-address parameters: for a by-value one it would overwrite the value with a
    // pointer.
    std::memcpy(static_cast<char*>(frame) + Decalage, &adresse, sizeof adresse);
}

void TInfoParametreServiceInvocable::Enregistrer(TInfosParametresParNomComplet& dictionnaire) {
    // The parameter goes in before the sub-parameters of its serialiser, so one dictionary ends up
    // holding the whole tree of the method. It keeps plain pointers and must not outlive the
    // parameters.
    dictionnaire.EnregistrerParametre(this);
    if (Serialisateur) Serialisateur->EnregistrerSousParametres(dictionnaire);
}

// The order of the fields is the wire format. It must stay the same as in Deserialiser and agree
// with cTailleMinParametre.
void TInfoParametreServiceInvocable::Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
    f->WriteString(Nom);
    f->WriteString(NomComplet);
    f->WriteLongInt(Decalage);
    f->WriteByte(Mode);
    f->WriteObject(Serialisateur.get(), format);
}

void TInfoParametreServiceInvocable::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
    Nom.clear();
    NomComplet.clear();
    f->ReadString(Nom);
    f->ReadString(NomComplet);
    f->ReadLongInt(Decalage);
    f->ReadByte(Mode);
    // The serialiser classes must be known by name before one is read.
    static const bool declares = (DeclarerMetaInfosSerialisateurs(), true);
    (void)declares;
    // Supports leaves the reference null when what was read is not a parameter serialiser, so
    // users of Serialisateur test it first, as Enregistrer does.
    Serialisateur = Supports<ISerialisateurParametre>(f->ReadObject(format));
}

void TInfoParametreServiceInvocable::TracerInfoInvocation(IFormatter* f,
                                                          TypeClasseFormatSerialisation format) {
    BlocTexte(f, u"Classe"_qs, u"TInfoParametreServiceInvocable"_qs);
    BlocTexte(f, u"Nom"_qs, Nom);
    // The direction is worked out from the flags: without the input flag it is OUT, with input and
    // output VAR, with input alone CONST. The two modes excluded by the test get no Mode block at
    // all.
    if (Mode != 1 && Mode != 3)
        BlocTexte(f, u"Mode"_qs,
                  !(Mode & cModeEntree)  ? u"OUT"_qs
                  : (Mode & cModeSortie) ? u"VAR"_qs
                                         : u"CONST"_qs);
    BlocTrace(f, u"Serialisateur"_qs, [&] {
        if (Ref<IFSTraceInfoInvocation> t = Supports<IFSTraceInfoInvocation>(Serialisateur))
            t->TracerInfoInvocation(f, format);
    });
}

// Existing descriptions up to the new count are kept, those beyond it are dropped. Growth goes
// through push_back of a made object so that no entry is null, which the loops over FParametres
// rely on. A negative count empties the list.
void TListeInfoParametresServiceInvocable::SetNombreParametres(int32_t nombre) {
    if (nombre < 0) nombre = 0;
    FParametres.resize(std::min<size_t>(FParametres.size(), size_t(nombre)));
    while (FParametres.size() < size_t(nombre))
        FParametres.push_back(CreerPossede<TInfoParametreServiceInvocable>());
}

// Takes a dotted path: for "Lignes.Elements" it finds the parameter "Lignes" without regard to
// case, then asks it for the sub-parameter "Elements". The first parameter whose name matches
// decides, even if it has no such sub-parameter. The pointer returned still belongs to the list.
TInfoParametreServiceInvocable* TListeInfoParametresServiceInvocable::GetParametre(const QString& nom) const {
    const qsizetype point = nom.indexOf(u'.');
    const QString premier = point < 0 ? nom : nom.left(point);
    for (const auto& p : FParametres) {
        if (QString::compare(p->Nom, premier, Qt::CaseInsensitive) != 0) continue;
        return point < 0 ? p.get() : p->SousParametre(nom.mid(point + 1));
    }
    return nullptr;
}

void TListeInfoParametresServiceInvocable::Enregistrer(TInfosParametresParNomComplet& dictionnaire) {
    for (const auto& p : FParametres) p->Enregistrer(dictionnaire);
}

void TListeInfoParametresServiceInvocable::Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
    f->WriteLongInt(NombreParametres());
    for (const auto& p : FParametres) p->Serialiser(f, format);
}

void TListeInfoParametresServiceInvocable::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
    // The count is checked against the bytes left before the list is resized, so a false count
    // cannot make it allocate a vast number of descriptions.
    SetNombreParametres(LireNombre(f, cTailleMinParametre));
    for (const auto& p : FParametres) p->Deserialiser(f, format);
}

void TListeInfoParametresServiceInvocable::TracerInfoInvocation(IFormatter* f,
                                                                TypeClasseFormatSerialisation format) {
    for (const auto& p : FParametres)
        BlocTrace(f, u"Parametre"_qs, [&] { p->TracerInfoInvocation(f, format); });
}

// Full names are unique within a method, sub-parameters included, because serialisers are handed
// this dictionary to resolve their references. A second parameter of the same full name throws
// EListError instead of replacing the first.
void TInfosParametresParNomComplet::EnregistrerParametre(TInfoParametreServiceInvocable* parametre) {
    if (FParNom.contains(parametre->NomComplet))
        throw EListError(Proxies_RS_NomCompletEnDouble, {parametre->NomComplet});
    FParNom.insert(parametre->NomComplet, parametre);
}

// Gives one container per parameter description, made on first request and returned again
// afterwards. The serialiser chooses the container's class; without a serialiser, or when it makes
// none, a plain one is used. The manager keeps ownership, so callers must not delete the result.
// The manager itself is passed to CreerConteneur, which can therefore ask for other containers;
// the insertion comes after that call and uses no iterator obtained before it.
TConteneurParametre* TGestionnaireConteneurs::GetOrCreate(TInfoParametreServiceInvocable* info) {
    if (auto it = FConteneurs.constFind(info); it != FConteneurs.constEnd()) return it->get();
    TConteneurParametre* c =
        info->Serialisateur ? info->Serialisateur->CreerConteneur(*this, info->Nom) : nullptr;
    if (!c) c = new TConteneurParametre(info->Nom);
    FConteneurs.insert(info, std::shared_ptr<TConteneurParametre>(c));
    return c;
}

// ---------------------------------------------------------------------------
// Proxies

void TProxyServiceInvocable::Serialiser(IFormatter* f, TypeClasseFormatSerialisation) {
    f->WriteGUID(FIdentifiantService);
}

void TProxyServiceInvocable::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) {
    f->ReadGUID(FIdentifiantService);
}

void TProxyServiceInvocable::TracerInfoInvocation(IFormatter* f, TypeClasseFormatSerialisation) {
    BlocTexte(f, u"Classe"_qs, ClassName());
    BlocTrace(f, u"Service"_qs, [&] { f->WriteGUID(FIdentifiantService); });
}

void TProxyServiceInvocable::InvoquerDistant(int32_t indiceMethode, const QByteArray& requete,
                                             int32_t drapeaux, QByteArray& reponse) {
    // Without an invoker there is nowhere to send the call, so it is refused with the service's
    // identifier before any request leaves.
    if (!FInvocateur) Refuser(Proxies_RS_ServiceSansImplementation, {FIdentifiantService.ToString()});
    FInvocateur->Invoquer(FIdentifiantService, indiceMethode, requete, drapeaux, reponse);
}

// The index must be 0, 1 or 2, as it reads the table unchecked. Sizes count 4-byte slots: three
// make the 12 of QueryInterface, self alone makes 4. Self is the first argument, hence offset 8,
// the same origin Decrire uses.
void TInfoMethodeServiceInvocable::DecrireMethodeIInterface(int32_t indice) {
    static const char* const noms[] = {"QueryInterface", "_AddRef", "_Release"};
    Nom = QString::fromLatin1(noms[indice]);
    TaillePile = indice == 0 ? 12 : 4;  // QueryInterface: self, the GUID's address, the output
    DecalageSelf = 8;
}

// Builds the parameter list and the 32-bit frame layout together, slots being assigned in
// declaration order. Take a safecall method with an int32_t value, a 16-byte const record and a
// result: the entries are HResult, the two parameters and Result. Self sits at 8, the integer at
// 12, the record's address at 16 and the result's address at 20, and TaillePile is 16.
void TInfoMethodeServiceInvocable::Decrire(const TMethodeDesc& m) {
    Nom = m.Nom;
    Desc = &m;
    const bool safecall = m.Convention == TConventionAppel::Safecall;
    const bool resultatStdcall = m.Resultat && m.Convention == TConventionAppel::Stdcall;
    const bool resultatSafecall = m.Resultat && safecall;
    // Index of the first declared parameter. Entry 0 is taken by HResult for safecall, even
    // without a declared result, or by Result for a stdcall function. A safecall result goes last
    // instead.
    const int32_t premier = safecall || resultatStdcall ? 1 : 0;
    const int32_t nombre = int32_t(m.Parametres.size());
    Parametres.SetNombreParametres(premier + nombre + (resultatSafecall ? 1 : 0));

    // Classes of object parameters, once each: they must be readable by name.
    std::vector<const TClasse*> aDeclarer;
    // Handed to the serialiser makers as well, so that classes met inside a type can be collected
    // too. The search before the insertion keeps each class once, which also makes the direct call
    // for tkClass below harmless when a maker has already reported it.
    TDeclarateurClasses declarer = [&](const TypeDesc* t) {
        if (t->Classe && std::find(aDeclarer.begin(), aDeclarer.end(), &t->Classe()) == aDeclarer.end())
            aDeclarer.push_back(&t->Classe());
    };
    int32_t pile = 0;
    // The declaration rule: mode from the flags, then position and frame growth.
    auto declarer1 = [&](TInfoParametreServiceInvocable* p, const QString& nom, const TypeDesc* t,
                         TDeclaration d, bool tableauOuvert) {
        p->Nom = p->NomComplet = nom;
        // Open arrays keep their own serialiser even when a factory is set, since their elements
        // are described as a sub-parameter that Preparer looks up under "Elements".
        if (tableauOuvert)
            p->SetSerialisateur(SerialisateurParametreTableauOuvertAuto(nom, t, declarer));
        else if (g_fabriqueSerialisateur)
            p->SetSerialisateur(g_fabriqueSerialisateur(t));
        else
            p->SetSerialisateur(SerialisateurParametreAuto(nom, t, declarer));
        if (t->Kind == TTypeKind::tkClass) declarer(t);
        // The serialiser's size wins over the type's when there is one. This size decides both
        // whether a const goes by address and how far the frame grows.
        const int32_t taille = p->Serialisateur ? p->Taille() : tableauOuvert ? 8 : int32_t(t->Taille32);
        switch (d) {
            case TDeclaration::RegistreResultat:
                p->Mode = cModeSortie;
                break;
            case TDeclaration::Valeur:
                p->Mode = cModeEntree;
                break;
            case TDeclaration::Const:
                // A const value above 4 bytes goes by address, with two exceptions: floats and
                // open arrays stay by value. A const double thus takes 8 bytes of frame, while a
                // const 16-byte record takes a 4-byte address.
                p->Mode = !tableauOuvert && t->Kind != TTypeKind::tkFloat && taille > 4
                              ? cModeEntree | cModeParAdresse
                              : cModeEntree;
                break;
            case TDeclaration::Var:
                p->Mode = cModeEntree | cModeSortie | cModeParAdresse;
                break;
            case TDeclaration::Out:
                p->Mode = cModeSortie | cModeParAdresse;
                break;
        }
        // A result in the register occupies no frame slot, so it must leave before pile grows;
        // otherwise self and every later parameter would be shifted.
        if (d == TDeclaration::RegistreResultat) {
            p->Decalage = 0;
            return;
        }
        p->Decalage = pile + 8;
        // Rounds a by-value size up to whole 4-byte slots: 1 gives 4, 6 gives 8 and 8 stays 8. The
        // offset above is taken before this growth, and its 8 is where the first argument starts.
        pile += (p->Mode & cModeParAdresse) ? 4 : (taille + 3) / 4 * 4;
    };

    AvecResultat = 0;
    if (safecall) {
        AvecResultat = 1;
        declarer1(Parametres.GetIemeParametre(0), u"HResult"_qs, TypeInfo<int32_t>(),
                  TDeclaration::RegistreResultat, false);
    } else if (resultatStdcall) {
        // When the result cannot fit the register, it becomes a hidden out parameter declared
        // before self. For a string result its address is at 8, self moves to 12 and the first
        // declared parameter to 16.
        const TypeDesc* t = m.Resultat();
        AvecResultat = ResultatEnRegistre(t) ? 1 : 0;
        declarer1(Parametres.GetIemeParametre(0), u"Result"_qs, t,
                  AvecResultat ? TDeclaration::RegistreResultat : TDeclaration::Out, false);
    }
    DecalageSelf = pile + 8;
    pile += 4;
    for (int32_t i = 0; i < nombre; ++i) {
        const TParametreDesc& d = m.Parametres[size_t(i)];
        // Indexed by the declared mode, so the order here must match the order of that
        // enumeration's values.
        static constexpr TDeclaration declarations[] = {TDeclaration::Valeur, TDeclaration::Const,
                                                        TDeclaration::Var, TDeclaration::Out};
        declarer1(Parametres.GetIemeParametre(premier + i), d.Nom, d.Type(), declarations[size_t(d.Mode)],
                  d.TableauOuvert);
    }
    // The register already carries the HResult of a safecall method, so its real result is an out
    // parameter after the declared ones.
    if (resultatSafecall)
        declarer1(Parametres.GetIemeParametre(premier + nombre), u"Result"_qs, m.Resultat(),
                  TDeclaration::Out, false);
    TaillePile = uint16_t(pile);

    // Classes that are not serialisable fail the cast and are skipped.
    for (const TClasse* c : aDeclarer)
        if (auto* cs = dynamic_cast<const TClasseSerialisable*>(c)) cs->DeclarerMetaInfoClasse();
}

void TInfoMethodeServiceInvocable::Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
    // Desc and DecalageSelf do not cross the wire. The fields written here and their order must
    // match Deserialiser and the sum in cTailleMinMethode.
    f->WriteString(Nom);
    f->WriteWord(TaillePile);
    f->WriteByte(AvecResultat);
    f->WriteLongInt(Drapeaux);
    Parametres.Serialiser(f, format);
}

void TInfoMethodeServiceInvocable::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
    Nom.clear();
    // A method read from a stream is a description without an executor: with no descriptor,
    // TProxyGeneriqueServiceInvocable::Invoquer refuses to run it.
    Desc = nullptr;
    f->ReadString(Nom);
    f->ReadWord(TaillePile);
    f->ReadByte(AvecResultat);
    f->ReadLongInt(Drapeaux);
    Parametres.Deserialiser(f, format);
    // References are resolved in a second pass because a serialiser may name a parameter that
    // comes after its own; all of them must be in the dictionary first. The dictionary lasts for
    // this method's read only, and a duplicate full name makes the read fail.
    TInfosParametresParNomComplet dictionnaire;
    Parametres.Enregistrer(dictionnaire);
    for (TInfoParametreServiceInvocable* p : dictionnaire.Parametres())
        if (p->Serialisateur) p->Serialisateur->ResoudreReferences(dictionnaire);
}

void TInfoMethodeServiceInvocable::TracerInfoInvocation(IFormatter* f, TypeClasseFormatSerialisation format) {
    BlocTexte(f, u"Classe"_qs, u"TInfoMethodeServiceInvocable"_qs);
    BlocTexte(f, u"Nom"_qs, Nom);
    BlocTrace(f, u"Parametres"_qs, [&] { Parametres.TracerInfoInvocation(f, format); });
}

// The position in FMethodes is the method index used on the wire. The three IInterface methods
// come first, then each interface's methods from the oldest ancestor down. With two methods in the
// parent and one in the child, the parent's get 3 and 4 and the child's 5. Inserting or reordering
// methods therefore changes the indexes peers use.
TProxyGeneriqueServiceInvocable::TProxyGeneriqueServiceInvocable(const TInterfaceDesc& desc,
                                                                 bool libererAZero)
    : TProxyServiceInvocable(libererAZero), FNomService(desc.Nom) {
    FIdentifiantService = desc.IID;
    for (int32_t i = 0; i < cNombreMethodesIInterface; ++i) {
        auto m = CreerPossede<TInfoMethodeServiceInvocable>();
        m->DecrireMethodeIInterface(i);
        FMethodes.push_back(std::move(m));
    }
    std::vector<const TInterfaceDesc*> chaine;  // the parents' methods come first
    for (const TInterfaceDesc* d = &desc; d; d = d->Parent) chaine.insert(chaine.begin(), d);
    for (const TInterfaceDesc* d : chaine)
        for (const TMethodeDesc& m : d->Methodes) AjouterMethode(m);
}

void TProxyGeneriqueServiceInvocable::AjouterMethode(const TMethodeDesc& desc) {
    // Decrire keeps the address of the descriptor, so the descriptor must live as long as this
    // proxy.
    auto m = CreerPossede<TInfoMethodeServiceInvocable>();
    m->Decrire(desc);
    FMethodes.push_back(std::move(m));
}

// Ignores case and returns the first match, so of several methods sharing a name the earliest
// index wins. The IInterface slots are searched as well, although Invoquer refuses their indexes;
// -1 means no such method.
int32_t TProxyGeneriqueServiceInvocable::IndiceMethode(const QString& nom) const {
    for (size_t i = 0; i < FMethodes.size(); ++i)
        if (QString::compare(FMethodes[i]->Nom, nom, Qt::CaseInsensitive) == 0) return int32_t(i);
    return -1;
}

void TProxyGeneriqueServiceInvocable::Invoquer(int32_t indiceMethode, IInterface* contexteFormat,
                                               const QByteArray& requete, QByteArray& reponse,
                                               TPoigneeAppel appel) {
    // The index comes from a peer: the reference-counting slots and anything past the
    // last method are refused.
    if (indiceMethode < cNombreMethodesIInterface || indiceMethode >= NombreMethodes())
        Refuser(Proxies_RS_IndiceMethodeInvalide, {indiceMethode});
    const TMethodeDesc* m = FMethodes[size_t(indiceMethode)]->Desc;
    // A reference of its own keeps the service alive until the call ends, even if FService is
    // replaced in the meantime.
    Ref<IInterface> service = FService;
    if (!m || !m->Executer || !service) Refuser(Proxies_RS_ServiceSansImplementation, {FNomService});

    TMemoryStream flux;
    flux.Charger(requete);
    TBinaryFormatter lecteur(TEncoding::UTF8(), true, &flux);
    lecteur.SetContext(Ref<IInterface>(contexteFormat));
    TBinaryFormatter ecrivain(TEncoding::UTF8(), true);
    TFormesDeclareesAppel formes;
    // When no parameter needs a special form, Preparer answers false and the executor gets a null
    // pointer, leaving the types alone to drive the reading and writing.
    const bool avecFormes = formes.Preparer(*m, *FMethodes[size_t(indiceMethode)]);
    // Handed no call (a list whose calls carry none, a client's or a stand-in's): the call
    // under way, if any, stands rather than be hidden by an empty frame.
    if (!appel) appel = TCadreAppel::Courant();
    if (!m->Executer(*m, service.get(), lecteur, ecrivain, avecFormes ? &formes : nullptr, appel))
        Refuser(Proxies_RS_ServiceSansImplementation, {FNomService});
    // The writer was given no stream, so it writes to its own memory stream, which the cast
    // depends on. The response is assigned after the executor has succeeded; a refusal or an
    // exception leaves the caller's buffer as it was.
    reponse = static_cast<TMemoryStream*>(ecrivain.GetStream())->Donnees();
}

void TProxyGeneriqueServiceInvocable::Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
    TProxyServiceInvocable::Serialiser(f, format);
    f->WriteString(FNomService);
    // The count includes the IInterface entries, so an index means the same method on both sides.
    // The trace, by contrast, starts after them.
    f->WriteLongInt(NombreMethodes());
    for (const auto& m : FMethodes) m->Serialiser(f, format);
}

void TProxyGeneriqueServiceInvocable::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
    TProxyServiceInvocable::Deserialiser(f, format);
    FNomService.clear();
    f->ReadString(FNomService);
    FMethodes.clear();
    const int32_t n = LireNombre(f, cTailleMinMethode);
    for (int32_t i = 0; i < n; ++i) {
        auto m = CreerPossede<TInfoMethodeServiceInvocable>();
        m->Deserialiser(f, format);
        FMethodes.push_back(std::move(m));
    }
}

void TProxyGeneriqueServiceInvocable::TracerInfoInvocation(IFormatter* f,
                                                           TypeClasseFormatSerialisation format) {
    TProxyServiceInvocable::TracerInfoInvocation(f, format);
    BlocTexte(f, u"NomService"_qs, FNomService);
    BlocTrace(f, u"Methodes"_qs, [&] {
        for (size_t i = cNombreMethodesIInterface; i < FMethodes.size(); ++i)
            BlocTrace(f, u"Methode"_qs, [&] { FMethodes[i]->TracerInfoInvocation(f, format); });
    });
}

namespace {
// The kinds of serialiser that type information makes: any other was declared by a
// service for its parameter.
bool FormeDeclaree(ISerialisateurParametre* serialisateur) {
    // Answers false for a null serialiser or one without a native object, so a true answer
    // guarantees that SerialisateurNatif gives a usable pointer.
    TSerialisateurParametre* s = SerialisateurNatif(serialisateur);
    if (!s) return false;
    // The object's exact class is compared: a class derived from one of those below counts as a
    // declared form.
    const TClasse* classe = &s->GetClass();
    for (const TClasse* c :
         {&TSerialisateurParametreRaw::ClassType(), &TSerialisateurParametreString::ClassType(),
          &TSerialisateurParametreWideString::ClassType(), &TSerialisateurParametreInterface::ClassType(),
          &TSerialisateurParametreObject::ClassType(), &TSerialisateurParametreRecord::ClassType(),
          &TSerialisateurParametreTableauDynamique::ClassType(),
          &TSerialisateurParametreTableauOuvert::ClassType(),
          &TSerialisateurParametreTableauTailleFixe::ClassType()})
        if (classe == c) return false;
    return true;
}

// A form declared by a service for a parameter moves the value as its native bytes:
// they must be the type's.
void VerifierFormeDeclaree(TInfoParametreServiceInvocable* info, const TypeDesc* type) {
    // Call this once FormeDeclaree has answered true, since the native serialiser is used without
    // a null test. The comparison is with Taille, the size in this process, because Copier moves
    // native bytes: a 4-byte form for an 8-byte type throws here, before any copy.
    if (SerialisateurNatif(info->Serialisateur.get())->TailleNative() != type->Taille)
        throw EInvalidOperation(
            QStringLiteral("%1 : la forme déclarée ne convient pas au type %2").arg(info->Nom, type->Nom));
}

// Whether a value of the type holds an enumeration, at any depth.
bool AvecEnumeration(const TypeDesc* t, int32_t profondeur = 0) {
    // A type can contain itself, for instance a record holding a dynamic array of the same record.
    // The depth limit ends that recursion, and a null type counts as having no enumeration.
    if (!t || profondeur > 32) return false;
    switch (t->Kind) {
        case TTypeKind::tkEnumeration:
            return true;
        case TTypeKind::tkArray:
        case TTypeKind::tkDynArray:
            return t->AccesElement && AvecEnumeration(t->TypeElement(), profondeur + 1);
        case TTypeKind::tkRecord:
            for (const TChampDesc& c : t->Champs)
                if (AvecEnumeration(c.TypeChamp(), profondeur + 1)) return true;
            return false;
        default:
            return false;
    }
}

// A serialiser moves any ordinal. A value read from a peer holds only the ordinals its
// enumerations name, as the type-driven reading requires (ERangeError otherwise); a
// Boolean's byte above 1 is true, as the peer means it, and is made a C++ true before
// anything reads it.
void VerifierBornes(const TypeDesc& t, void* p) {
    switch (t.Kind) {
        case TTypeKind::tkEnumeration: {
            // The byte is read through memcpy because using a bool whose storage is neither 0 nor
            // 1 is undefined in C++. A byte of 255 is rewritten as true; 0 and 1 are left alone.
            if (&t == TypeInfo<bool>()) {
                uint8_t octet;
                std::memcpy(&octet, p, 1);
                if (octet > 1) *static_cast<bool*>(p) = true;
                return;
            }
            // An enumeration running from 0 to 2 accepts 2 and throws ERangeError on 3.
            const int64_t v = t.LireOrdinal(p);
            if (v < t.MinValue || v > t.MaxValue) throw ERangeError(RTLConsts_SReadError);
            return;
        }
        case TTypeKind::tkArray:
        case TTypeKind::tkDynArray: {
            const TypeDesc* e = t.TypeElement();
            // Spares a walk through every element when the element type holds no enumeration, as
            // with a large array of integers.
            if (!AvecEnumeration(e)) return;
            for (int64_t i = 0, n = t.Longueur(p); i < n; ++i) VerifierBornes(*e, t.AccesElement(p, i));
            return;
        }
        case TTypeKind::tkRecord:
            for (const TChampDesc& c : t.Champs)
                if (AvecEnumeration(c.TypeChamp())) VerifierBornes(*c.TypeChamp(), c.Dans(p));
            return;
        default:
            return;
    }
}
}  // namespace

// Works in two stages. The first looks for one reason to link: a result or parameter type whose
// typed form differs from its serialiser's, or a serialiser declared by a service, including on
// the elements of an open array. The second gives each value its form. A false answer tells the
// caller to go by the types.
bool TFormesDeclareesAppel::Preparer(const TMethodeDesc& desc, TInfoMethodeServiceInvocable& methode) {
    // Most methods go by their types alone: they pay for this look only.
    bool aLier = desc.Resultat && !FormeTypeeCommeSerialisateur(desc.Resultat());
    for (size_t i = 0; i < desc.Parametres.size() && !aLier; ++i)
        aLier = !FormeTypeeCommeSerialisateur(desc.Parametres[i].Type());
    for (int32_t i = 0; i < methode.Parametres.NombreParametres() && !aLier; ++i) {
        TInfoParametreServiceInvocable* p = methode.Parametres.GetIemeParametre(i);
        TInfoParametreServiceInvocable* elements =
            dynamic_cast<TSerialisateurParametreTableauOuvert*>(SerialisateurNatif(p->Serialisateur.get()))
                ? p->SousParametre(u"Elements"_qs)
                : nullptr;
        aLier = FormeDeclaree(p->Serialisateur.get()) ||
                (elements && FormeDeclaree(elements->Serialisateur.get()));
    }
    if (!aLier) return false;
    // One link for the result and one per declared parameter. The result comes first, which is why
    // Declaree compares indice + 1 with the size.
    FLiens.assign(desc.Parametres.size() + 1, TLien{});
    bool lie = false;
    // Finds the description by name and picks the form in order of priority: a declared serialiser
    // wins, then the type's serialiser when the typed form differs from it, and otherwise the type
    // stays in charge. For an open array the same choice is made on its elements, and the array
    // itself is marked ParElements.
    auto decrire = [&](TLien& lien, const QString& nom, const TypeDesc* type, bool tableauOuvert) {
        lien.Info = methode.Parametres.GetParametre(nom);
        if (!lien.Info || !lien.Info->Serialisateur) return;  // nothing better than the type
        if (tableauOuvert) {
            lien.InfoElements = lien.Info->SousParametre(u"Elements"_qs);
            if (!lien.InfoElements || !lien.InfoElements->Serialisateur) return;
            lien.ElementsDeclares = FormeDeclaree(lien.InfoElements->Serialisateur.get());
            if (lien.ElementsDeclares || !FormeTypeeCommeSerialisateur(type)) lien.Forme = TLien::ParElements;
        } else if (FormeDeclaree(lien.Info->Serialisateur.get())) {
            lien.Forme = TLien::Declaree;
        } else if (!FormeTypeeCommeSerialisateur(type)) {
            lien.Forme = TLien::ParSerialisateur;
        }
        lie |= lien.Forme != TLien::ParType;
    };
    if (desc.Resultat) decrire(Lien(cIndiceResultat), u"Result"_qs, desc.Resultat(), false);
    for (size_t i = 0; i < desc.Parametres.size(); ++i)
        decrire(Lien(int32_t(i)), desc.Parametres[i].Nom, desc.Parametres[i].Type(),
                desc.Parametres[i].TableauOuvert);
    return lie;
}

bool TFormesDeclareesAppel::Declaree(int32_t indice) const {
    // True for every form but ParType, so also for values that go through their type's serialiser
    // or by elements. An index out of range, or links not yet prepared, gives false.
    return indice + 1 >= 0 && size_t(indice + 1) < FLiens.size() && Lien(indice).Forme != TLien::ParType;
}

// Must come before Lire or Ecrire, which use the type and address stored here. The size of a
// declared form is checked at this point, ahead of any copy. The link keeps the address without
// owning the value, so the value must stay in place for as long as it may be read or written.
void TFormesDeclareesAppel::Lier(int32_t indice, const TypeDesc* type, void* valeur) {
    TLien& lien = Lien(indice);
    if (lien.Forme == TLien::Declaree) VerifierFormeDeclaree(lien.Info, type);
    lien.Type = type;
    lien.Valeur = valeur;
}

// The serialiser reads into its container first, and the value is then taken from there. A
// declared form is copied as it is; any other is converted from the native form and its
// enumerations checked. The container remains in FConteneurs, so a later request for the same
// parameter finds it with its contents.
void TFormesDeclareesAppel::Lire(int32_t indice, IFormatter& f) {
    TLien& lien = Lien(indice);
    ISerialisateurParametre* s = lien.Info->Serialisateur.get();
    TConteneurParametre* conteneur = FConteneurs.GetOrCreate(lien.Info);
    s->Lire(conteneur, &f, false);
    if (lien.Forme == TLien::Declaree) {
        s->Copier(conteneur->AdresseValeur(), lien.Valeur, true);
        return;
    }
    DepuisFormeNative(s, lien.Type, conteneur->AdresseValeur(), lien.Valeur);
    VerifierBornes(*lien.Type, lien.Valeur);
}

void TFormesDeclareesAppel::Ecrire(int32_t indice, IFormatter& f) {
    // Runs the other way from Lire: the value goes into the container, then the serialiser writes
    // from it. For a declared form, the containers that already exist for other parameters are
    // refreshed first, since the service may have changed those values after they were read.
    // Trouver is used there so that no container is made just for that.
    TLien& lien = Lien(indice);
    ISerialisateurParametre* s = lien.Info->Serialisateur.get();
    TConteneurParametre* conteneur = FConteneurs.GetOrCreate(lien.Info);
    if (lien.Forme == TLien::Declaree) {
        // A form may read another parameter (an article's kind): the containers made for
        // others take their values now.
        for (const TLien& autre : FLiens)
            if (autre.Forme != TLien::Declaree && autre.Info && autre.Valeur && autre.Info->Serialisateur)
                if (TConteneurParametre* c = FConteneurs.Trouver(autre.Info))
                    VersFormeNative(autre.Info->Serialisateur.get(), autre.Type, autre.Valeur,
                                    c->AdresseValeur());
        s->Copier(lien.Valeur, conteneur->AdresseValeur(), true);
    } else {
        VersFormeNative(s, lien.Type, lien.Valeur, conteneur->AdresseValeur());
    }
    s->Ecrire(conteneur, &f, false);
}

// One container serves the elements of an open array in turn. Each read replaces the previous
// contents, so the element must be copied or converted out before the next call.
void TFormesDeclareesAppel::LireElement(int32_t indice, IFormatter& f, const TypeDesc* type, void* element) {
    TLien& lien = Lien(indice);
    ISerialisateurParametre* s = lien.InfoElements->Serialisateur.get();
    TConteneurParametre* conteneur = FConteneurs.GetOrCreate(lien.InfoElements);
    s->Lire(conteneur, &f, false);
    if (lien.ElementsDeclares) {
        VerifierFormeDeclaree(lien.InfoElements, type);
        s->Copier(conteneur->AdresseValeur(), element, true);
        return;
    }
    DepuisFormeNative(s, type, conteneur->AdresseValeur(), element);
    VerifierBornes(*type, element);
}

void TFormesDeclareesAppel::EcrireElement(int32_t indice, IFormatter& f, const TypeDesc* type,
                                          const void* element) {
    TLien& lien = Lien(indice);
    ISerialisateurParametre* s = lien.InfoElements->Serialisateur.get();
    TConteneurParametre* conteneur = FConteneurs.GetOrCreate(lien.InfoElements);
    // Element types are not known to Lier, so the size of a declared element form is checked here,
    // on each element, before the bytes are copied.
    if (lien.ElementsDeclares) {
        VerifierFormeDeclaree(lien.InfoElements, type);
        s->Copier(element, conteneur->AdresseValeur(), true);
    } else {
        VersFormeNative(s, type, element, conteneur->AdresseValeur());
    }
    s->Ecrire(conteneur, &f, false);
}

namespace detail {
// Walks the interfaces in the same order as the proxy's constructor, from the oldest ancestor
// down, so the index it gives is the one the proxy expects. With two methods in the parent, the
// child's first gets index 5. A method is recognised by its executor's address; if none matches,
// it throws and the index is meaningless.
const TMethodeDesc* MethodeParExecuteur(const TInterfaceDesc& desc, TExecuteurMethode executer,
                                        int32_t& indice) {
    std::vector<const TInterfaceDesc*> chaine;
    for (const TInterfaceDesc* d = &desc; d; d = d->Parent) chaine.insert(chaine.begin(), d);
    indice = cNombreMethodesIInterface;
    for (const TInterfaceDesc* d : chaine)
        for (const TMethodeDesc& m : d->Methodes) {
            if (m.Executer == executer) return &m;
            ++indice;
        }
    throw EInvalidOperation(QStringLiteral("%1 : méthode non décrite").arg(desc.Nom));
}

TInfoMethodeServiceInvocable& DescriptionLocale(const TMethodeDesc& desc) {
    // Method descriptors live as long as the process: their descriptions too.
    static std::mutex verrou;
    static std::unordered_map<const TMethodeDesc*, Possede<TInfoMethodeServiceInvocable>> descriptions;
    // The lock covers both the lookup and the making, so threads asking for the same method share
    // one description. Decrire runs under it and must not lead back here, as std::mutex is not
    // recursive. The reference returned stays valid after the lock is released, because later
    // insertions do not move the object.
    std::lock_guard garde(verrou);
    Possede<TInfoMethodeServiceInvocable>& d = descriptions[&desc];
    if (!d) {
        d = CreerPossede<TInfoMethodeServiceInvocable>();
        d->Decrire(desc);
    }
    return *d;
}
}  // namespace detail

void EcrireObjetParametre(IFormatter& f, TObjetInterfacable* objet) {
    f.WriteObjectInstance(objet, TFSComplet::Format());
}

TObjetInterfacable* LireObjetParametre(IFormatter& f, const TClasse& attendue) {
    // release hands ownership to the caller, who ends the object with LibererObjetParametre. The
    // expected class is passed along for the read.
    return f.ReadObjectInstance(TFSComplet::Format(), &attendue).release();
}

void LibererObjetParametre(TObjetInterfacable* objet) {
    TObjetInterfacable::Liberer(objet);
}

// Objects need the full formatter, so one that handles simple types alone is a write error. A null
// value is accepted; the class test applies to real objects.
int32_t SerialiserObjetInterface(IFormatterTypesSimples& f, IInterface* valeur) {
    auto* formatter = dynamic_cast<IFormatter*>(&f);
    if (!formatter) ErreurEcriture();
    // An object that cannot name its class would be written as nothing, and the reader
    // would take what follows for it.
    if (valeur && !Supports<IAvecMetaInfoClasse>(valeur)) ErreurEcriture();
    return formatter->WriteObject(valeur, TFSComplet::Format());
}

int32_t DeserialiserObjetInterface(IFormatterTypesSimples& f, Ref<IInterface>& valeur) {
    auto* formatter = dynamic_cast<IFormatter*>(&f);
    if (!formatter) ErreurLecture();
    // The size consumed is measured from the stream: a read that starts at 40 and ends at 100
    // returns 60.
    const int64_t avant = f.GetStream()->Position();
    valeur = formatter->ReadObject(TFSComplet::Format());
    return int32_t(f.GetStream()->Position() - avant);
}

void EcrireHResultNul(IFormatter& f) {
    // Fills the place of the HResult that Decrire puts first for a safecall method; zero means
    // success.
    f.WriteLongInt(0);
}

// The wire carries the highest index, not the count: 4 stands for five elements and -1 for an
// empty array, while anything lower is an error. The test adds 1 in 64 bits, so the largest bound
// cannot overflow there, and five elements need at least 5 bytes left.
int32_t LireNombreTableauOuvert(IFormatter& f) {
    int32_t tailleMoinsUn = 0;
    f.ReadLongInt(tailleMoinsUn);
    // Every element takes at least one byte.
    if (tailleMoinsUn < -1 || int64_t(tailleMoinsUn) + 1 > f.GetStream()->Reste()) ErreurLecture();
    return tailleMoinsUn + 1;
}

// ---------------------------------------------------------------------------
// Proxy lists

TListeProxiesServicesInvocables::TListeProxiesServicesInvocables() {
    // Each list draws a fresh random identifier, copied field by field into the GUID type used
    // here.
    const QUuid u = QUuid::createUuid();
    FIdentifiantReseau.D1 = u.data1;
    FIdentifiantReseau.D2 = u.data2;
    FIdentifiantReseau.D3 = u.data3;
    for (int i = 0; i < 8; ++i) FIdentifiantReseau.D4[size_t(i)] = u.data4[i];
}

// An unknown service throws instead of returning null, so callers use the result without testing
// it.
Ref<IProxyServiceInvocable> TListeProxiesServicesInvocables::GetProxy(const TGUID& service) const {
    auto it = FProxies.constFind(service);
    if (it == FProxies.constEnd()) throw Exception(Proxies_RS_ServiceNonRecense, {service.ToString()});
    return *it;
}

void TListeProxiesServicesInvocables::SetProxy(const TGUID& service,
                                               const Ref<IProxyServiceInvocable>& proxy) {
    // Setting a proxy for a service that already has one replaces it, and setting null removes the
    // entry, so the list holds no null proxies.
    if (proxy)
        FProxies.insert(service, proxy);
    else
        FProxies.remove(service);
}

Ref<IInterface> TListeProxiesServicesInvocables::GetService(const TGUID& service) const {
    Ref<IProxyServiceInvocable> proxy = GetProxy(service);
    // Prefers the local implementation; without one the caller gets the proxy itself as the
    // service.
    if (Ref<IInterface> local = proxy->GetService()) return local;
    return Ref<IInterface>(proxy);
}

TypeTableauProxies TListeProxiesServicesInvocables::TableauProxies(uint32_t typeDeClient) const {
    TypeTableauProxies tableau;
    for (const Ref<IProxyServiceInvocable>& p : FProxies)
        if (p->GetTypeDeClient() & typeDeClient) tableau.push_back(p);
    return tableau;
}

void TListeProxiesServicesInvocables::InvoquerViaProxy(const TGUID& service, int32_t indiceMethode,
                                                       IInterface* contexte, const QByteArray& requete,
                                                       const QByteArray& donneesAnnexes, QByteArray& reponse,
                                                       TPoigneeAppel appel) {
    Ref<IInterface> garde(contexte);  // the context lives at least as long as the call
    // Looked up before the side data is begun, so an unknown service throws with nothing to end.
    Ref<IProxyServiceInvocable> proxy = GetProxy(service);
    // A local reference makes the beginning and the end go to the same manager, even if the list
    // is given another one during the call.
    Ref<IGestionDonneesAnnexes> gestion = FGestionDonneesAnnexes;
    Ref<IInterface> contexteAnnexe;
    // Stays outside the try: when beginning fails, no end is reported for an invocation that did
    // not start.
    if (gestion) gestion->DebuterInvocation(donneesAnnexes, contexteAnnexe);
    try {
        // The proxy writes to a local buffer, so a failed call leaves the caller's response
        // unchanged.
        QByteArray r;
        proxy->Invoquer(indiceMethode, contexte, requete, r, appel);
        reponse = r;
    } catch (...) {
        // The failure is reported before the exception goes on to the caller, so a begun
        // invocation is ended on this path too.
        if (gestion) gestion->TerminerInvocation(contexteAnnexe.get(), false);
        throw;
    }
    // Placed after the try so that an exception thrown while ending a successful call does not
    // reach the handler and end the invocation a second time.
    if (gestion) gestion->TerminerInvocation(contexteAnnexe.get(), true);
}

}  // namespace orv
