/*
 * Turns changes to stored data into commands that can be applied at once, sent, or kept as journal
 * entries. A command writes the name of its target and then its own data; on reading, the target
 * is looked up by name through the formatter's context, which must be set beforehand. Article
 * commands in the current form keep the received bytes and decode them at first use, while
 * parameter commands decode their values immediately. Each command class is tied to a short alias
 * that opens its journal entry, and LireCommandeJournal finds the class from that alias or from an
 * order name.
 */
#include "persistance/CommandesModification.h"

#include "foundation/types/BinaryFormatter.h"
#include "persistance/NetBase.h"
#include "persistance/NetXi.h"
#include "xi/TraitementsBaseXi.h"

namespace orv {

namespace {

// The identifiers of the two journal aliases.
constexpr TGUID g_guidAliasArticle{
    0x3E8C1A52, 0x7D40, 0x4B19, {0x9F, 0x26, 0x51, 0xA8, 0x0C, 0xE7, 0x3D, 0x94}};
constexpr TGUID g_guidAliasParametreBase{
    0x6B2F9E07, 0xC3A1, 0x4E58, {0x8D, 0x7B, 0x20, 0xF4, 0x96, 0x1C, 0xA5, 0x3E}};

// A sized block: 32-bit size, then the bytes. A size the stream cannot hold fails
// before anything is allocated.
void EcrireBloc(IFormatter* AFormatter, const QByteArray& AOctets) {
    // The size is written even for an empty block, as LireBloc always expects it.
    AFormatter->WriteInteger(int32_t(AOctets.size()));
    if (!AOctets.isEmpty() &&
        AFormatter->WriteBuffer(AOctets.constData(), int32_t(AOctets.size())) != int32_t(AOctets.size()))
        ErreurEcriture();
}

QByteArray LireBloc(IFormatter* AFormatter) {
    // Starting at -1 makes the test below fail if the read leaves the variable untouched.
    int32_t taille = -1;
    AFormatter->ReadInteger(taille);
    TStream* flux = AFormatter->GetStream();
    // With 20 bytes left, a size of 500 is refused here. A formatter without a stream cannot be
    // tested this way and relies on the check of the bytes actually read.
    if (taille < 0 || (flux && taille > flux->Reste())) ErreurLecture();
    // Left uninitialised because the read overwrites every byte; a short read raises and the array
    // is never returned.
    QByteArray octets(taille, Qt::Uninitialized);
    if (taille > 0 && AFormatter->ReadBuffer(octets.data(), taille) != taille) ErreurLecture();
    return octets;
}

}  // namespace

// ---------------------------------------------------------------------------

TCustomNetDonnee* TContexteNetBase::NetDonneeParNom(const QString& ANom) {
    return FNetBase ? FNetBase->GetNetDonneeParNom(ANom) : nullptr;
}

Ref<IInterface> TContexteNetBase::GetObjet(const QString& ACle) {
    // Answers a single key, and only while there is an open base behind the net base. Each call
    // creates a new object.
    if (ACle != cCleContexteBaseXi || !FNetBase || !FNetBase->BaseXi()) return nullptr;
    return Ref<IInterface>(static_cast<IBaseTraitements*>(Creer<TTraitementsBaseXi>(FNetBase->BaseXi())));
}

// ---------------------------------------------------------------------------
// TDonneesCommande

TDonneesCommande::TDonneesCommande(bool ALibererAZero) : TObjetSerialisable(ALibererAZero) {}

TDonneesCommande::TDonneesCommande(TCustomNetDonnee* ADonnee) : TObjetSerialisable(false), FDonnee(ADonnee) {}

Ref<IErreur> TDonneesCommande::Appliquer() {
    // The target is nil when the command was read without a context or when its name was unknown
    // there. That is reported as an error object, not as an exception.
    if (!FDonnee) return NouvelleErreur(LoadResString(CommandesModification_RS_SansDonnee));
    Ref<IErreur> erreur;
    // The target does the work and fills in the error, which stays nil unless it sets one.
    FDonnee->ExecuterCommande(this, erreur);
    return erreur;
}

// Writes the alias first, then the command in the command file format. LireCommandeJournal must
// use the same encoding, flag and format to read it back. The cast of the stream relies on a
// formatter built without a stream writing to memory.
QByteArray TDonneesCommande::OctetsJournal() {
    TBinaryFormatter f(TEncoding::UTF8(), true);
    f.WriteMetaInfo(GetMetaInfoAlias().get());
    TFSFichierCommandes::Format()->Serialiser(static_cast<IFSFichierCommandes*>(this), &f);
    return static_cast<TMemoryStream*>(f.GetStream())->Donnees();
}

void TDonneesCommande::EcrireNomDonnee(IFormatter* AFormatter) {
    // A command without a target writes an empty name, which keeps the layout unchanged.
    AFormatter->WriteString(FDonnee ? FDonnee->Nom() : QString());
}

void TDonneesCommande::LireNomDonnee(IFormatter* AFormatter) {
    QString nom;
    AFormatter->ReadString(nom);
    Ref<IContexteNetDonnees> contexte = Supports<IContexteNetDonnees>(AFormatter->GetContext());
    // An unknown name or a missing context is not an error at this point: the command can still be
    // read and passed on, and only Appliquer or access to the article notices the missing target.
    FDonnee = contexte ? contexte->NetDonneeParNom(nom) : nullptr;
}

void TDonneesCommande::EcrireCorps(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    EcrireNomDonnee(AFormatter);
    EcrireDonnees(AFormatter, AFormat);
}

void TDonneesCommande::LireCorps(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    // The name comes first because reading an inline article needs the table it designates. The
    // last argument of LireDonnees allows the decoding to be put off, which this form permits as
    // its article is a sized block.
    LireNomDonnee(AFormatter);
    LireDonnees(AFormatter, AFormat, true);
}

void TDonneesCommande::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    EcrireCorps(AFormatter, AFormat);
}

void TDonneesCommande::Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    LireCorps(AFormatter, AFormat);
}

void TDonneesCommande::DeserialiserPlusFormat(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    LireFichierCommandesPlusFormat(AFormatter, AFormat);
}

void TDonneesCommande::DeserialiserAvantArticleNetXiSerialise(IFormatter* AFormatter,
                                                              TypeClasseFormatSerialisation AFormat) {
    LireFichierCommandesAvantArticleNetXiSerialise(AFormatter, AFormat);
}

void TDonneesCommande::LireFichierCommandesPlusFormat(IFormatter* AFormatter,
                                                      TypeClasseFormatSerialisation AFormat) {
    QString format;
    bool drapeau = false;
    // The format name and the flag are read only to move past them. The article that follows is
    // inline, so it has to be decoded at once.
    AFormatter->ReadString(format);
    AFormatter->ReadBoolean(drapeau);
    LireNomDonnee(AFormatter);
    LireDonnees(AFormatter, AFormat, false);
}

void TDonneesCommande::LireFichierCommandesAvantArticleNetXiSerialise(IFormatter* AFormatter,
                                                                      TypeClasseFormatSerialisation AFormat) {
    bool drapeau = false;
    // This form has the flag but no format name before the target's name; the flag is dropped.
    AFormatter->ReadBoolean(drapeau);
    LireNomDonnee(AFormatter);
    LireDonnees(AFormatter, AFormat, false);
}

Ref<IMetaInfoClasse> TDonneesCommande::DeclarerMetaInfoClasse(const TClasseSerialisable& AClasse,
                                                              Ref<IMetaInfo> AAlias) {
    TVerrouMetaInfo verrou;
    Ref<IMetaInfoClasse> mc = AClasse.DeclarerMetaInfoClasse();
    // Makes repeated calls harmless: once the class carries its alias link, the rest is skipped,
    // so the pair is attached only once.
    if (Supports<IAvecAliasCommande>(mc)) return mc;
    // Each side holds the other's link only: no counted reference between the two.
    auto* registre = new TReferencementMutuelDInterfaces;
    // The links are crossed: the one leading to the class is given to the alias, and the one
    // leading to the alias is given to the class. Either side can then find the other.
    Ref<ILienInterfaces> lienClasse = registre->GetLienInterfaces(IAvecAliasCommande::IID);
    Ref<ILienInterfaces> lienAlias = registre->GetLienInterfaces(IAliasCommande::IID);
    lienClasse->SetInterface(static_cast<IMetaInfo*>(mc.get()));
    lienAlias->SetInterface(AAlias.get());
    mc->AjouterExtension(IAvecAliasCommande::IID, Creer<TDelegueAvecAliasCommande>(lienAlias));
    AAlias->AjouterExtension(IAliasCommande::IID, Creer<TDelegueAliasCommande>(lienClasse));
    return mc;
}

// ---------------------------------------------------------------------------
// TArticleNetXiSerialise

TArticleNetXiSerialise::TArticleNetXiSerialise(TNetXi* ANetXi, uint32_t ANumero)
    : TObjetSerialisable(false), FNetXi(ANetXi) {
    // The table creates the container and must also release it, as the destructor does, so the
    // table has to outlive this object. With number 0 the container stays unfilled, ready for
    // Deserialiser; otherwise the article and its identifier are copied out now.
    FConteneur = FNetXi->CreerConteneurArticle(FGestionnaire, FNetXi->ClassName());
    if (ANumero != 0) FNetXi->ExporterArticle(ANumero, FIdent, FConteneur.get());
}

TArticleNetXiSerialise::~TArticleNetXiSerialise() {
    if (FConteneur) FNetXi->LibererConteneurArticle(FConteneur.get());
}

// Layout: a boolean that is always false, the identifier, the size of the article, then the
// article as the table writes it. Deserialiser must follow it step by step.
void TArticleNetXiSerialise::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    AFormatter->WriteBoolean(false);
    AFormatter->WriteCardinal(FIdent);
    AFormatter->WriteInteger(FNetXi->TailleArticleNet());
    FNetXi->EcrireArticleFlux(AFormatter, FConteneur.get());
}

void TArticleNetXiSerialise::Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    bool tete = false;
    int32_t taille = 0;
    AFormatter->ReadBoolean(tete);
    AFormatter->ReadCardinal(FIdent);
    AFormatter->ReadInteger(taille);
    // The boolean and the size were read only to reach this point; the table itself knows how to
    // read its article.
    FNetXi->LireArticleFlux(AFormatter, FConteneur.get());
}

// ---------------------------------------------------------------------------
// TDonneesCommandeArticle

TDonneesCommandeArticle::TDonneesCommandeArticle(TNetXi* ANetXi, int32_t AGenre, uint32_t ANumero)
    : TDonneesCommande(ANetXi), FGenre(uint8_t(AGenre & 0x7F)) {
    // The article is exported when the command is built, so the command carries the content of
    // that moment. Number 0 gives a command with an empty article.
    FArticle = CreerPossede<TArticleNetXiSerialise>(ANetXi, ANumero);
}

TDonneesCommandeArticle::~TDonneesCommandeArticle() = default;

TNetXi* TDonneesCommandeArticle::NetXi() const {
    // Nil when there is no target or when the target is not a table.
    return dynamic_cast<TNetXi*>(FDonnee);
}

// Gives the article, decoding the kept bytes on first use. Without its table it returns nil and
// keeps the bytes, so the command can still be passed on.
TArticleNetXiSerialise* TDonneesCommandeArticle::Article() {
    if (FDiffere) {
        TNetXi* table = NetXi();
        if (!table) return nullptr;
        auto article = CreerPossede<TArticleNetXiSerialise>(table, 0);
        // The bytes must be decoded with the encoding and format in force when they were received,
        // not with those of the current caller; UTF-8 serves when no encoding was recorded.
        TBinaryFormatter formatter(FEncodageDiffere ? FEncodageDiffere : TEncoding::UTF8(), true);
        formatter.GetStream()->Memoire()->Charger(FArticleDiffere);
        article->Deserialiser(&formatter, FFormatDiffere);
        // The state changes only after the decoding succeeded. If Deserialiser raises, the bytes
        // and the flag remain as they were and a later call tries again.
        FArticle = std::move(article);
        FArticleDiffere.clear();
        FDiffere = false;
    }
    return FArticle.get();
}

TConteneurParametre* TDonneesCommandeArticle::GetConteneur() {
    TArticleNetXiSerialise* article = Article();
    return article ? article->Conteneur() : nullptr;
}

// May trigger the decoding through Article. The result 0 stands for an article that cannot be
// reached.
uint32_t TDonneesCommandeArticle::GetIdent() {
    TArticleNetXiSerialise* article = Article();
    return article ? article->Ident() : 0;
}

void TDonneesCommandeArticle::EcrireDonnees(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    AFormatter->WriteInteger(FGenre);
    // Needs neither the table nor a decoding, so a program that lacks the table can still relay
    // the command.
    if (FDiffere) {
        // Passed on as received.
        EcrireBloc(AFormatter, FArticleDiffere);
        return;
    }
    // The serialised article is kept for the next write: sending one command to three peers that
    // share an encoding serialises it once. Another encoding rebuilds the bytes, as the texts
    // inside depend on it.
    if (FArticleEcrit.isNull() || FEncodageEcrit != AFormatter->GetEncoding()) {
        TBinaryFormatter formatter(AFormatter->GetEncoding(), true);
        if (FArticle) FArticle->Serialiser(&formatter, AFormat);
        FArticleEcrit = formatter.GetStream()->Memoire()->Donnees();
        FEncodageEcrit = AFormatter->GetEncoding();
    }
    EcrireBloc(AFormatter, FArticleEcrit);
}

void TDonneesCommandeArticle::LireDonnees(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat,
                                          bool ADiffere) {
    int32_t genre = 0;
    AFormatter->ReadInteger(genre);
    // Keeps the seven low bits, as the constructor does: 0x81 becomes 1.
    FGenre = uint8_t(genre & 0x7F);
    // Forgets everything from an earlier content, including the cached bytes; otherwise
    // EcrireDonnees could write the previous article again.
    FArticle.reset();
    FArticleEcrit.clear();
    FEncodageEcrit = nullptr;
    if (ADiffere) {
        FArticleDiffere = LireBloc(AFormatter);
        // Recorded with the bytes because the formatter may be gone by the time Article decodes
        // them.
        FFormatDiffere = AFormat;
        FEncodageDiffere = AFormatter->GetEncoding();
        FDiffere = true;
        return;
    }
    // The older forms carry the article inline: without its table the rest of the
    // stream cannot be found.
    TNetXi* table = NetXi();
    if (!table) throw EReadError(CommandesModification_RS_SansDonnee);
    auto article = CreerPossede<TArticleNetXiSerialise>(table, 0);
    article->Deserialiser(AFormatter, AFormat);
    FArticle = std::move(article);
    FDiffere = false;
}

Ref<IMetaInfo> TDonneesCommandeArticle::MetaInfoAlias() {
    // This name opens the journal entries of article commands and is what ClasseCommandeParAlias
    // searches for. Changing it would make entries already written under it unreadable.
    return TSingletonMetaInfo::GetMetaInfo(g_guidAliasArticle, QStringLiteral("MA"));
}

Ref<IMetaInfo> TDonneesCommandeArticle::GetMetaInfoAlias() {
    return MetaInfoAlias();
}

Ref<IMetaInfoClasse> TDonneesCommandeArticle::GetMetaInfoClasse() {
    return TDonneesCommande::DeclarerMetaInfoClasse(ClasseSerialisable(), MetaInfoAlias());
}

// ---------------------------------------------------------------------------
// TDonneesCommandeParametreBase

TDonneesCommandeParametreBase::TDonneesCommandeParametreBase(TCustomNetDonnee* ADonnee,
                                                             const QString& ANomParametresBase,
                                                             int32_t ANumeroElement,
                                                             const ICustomParametres& AValeurs)
    : TDonneesCommande(ADonnee), FNomParametresBase(ANomParametresBase), FNumeroElement(ANumeroElement) {
    // Null values are skipped. The values are stored by name, so when two share a name the later
    // one replaces the earlier.
    for (const Ref<ICustomParametre>& valeur : AValeurs)
        if (valeur) FValeurs.AddOrSetValue(valeur->GetNom(), valeur);
}

void TDonneesCommandeParametreBase::EcrireDonnees(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    AFormatter->WriteString(FNomParametresBase);
    AFormatter->WriteInteger(FNumeroElement);
    // The count comes first, then a name and an object for each value; LireDonnees depends on that
    // order.
    AFormatter->WriteInteger(FValeurs.Count());
    for (const auto& [nom, valeur] : FValeurs) {
        AFormatter->WriteString(nom);
        AFormatter->WriteObject(valeur.get(), TFSElements::Format());
    }
}

// The last parameter is ignored: this command has the same layout in every form and is always
// decoded at once.
void TDonneesCommandeParametreBase::LireDonnees(IFormatter* AFormatter, TypeClasseFormatSerialisation, bool) {
    AFormatter->ReadString(FNomParametresBase);
    AFormatter->ReadInteger(FNumeroElement);
    int32_t nombre = -1;
    AFormatter->ReadInteger(nombre);
    TStream* flux = AFormatter->GetStream();
    // Each value takes at least its name's length: a count beyond the stream is damage.
    if (nombre < 0 || (flux && nombre > flux->Reste())) ErreurLecture();
    // Done after the count was checked, so a damaged count does not cost the values already held.
    FValeurs.Clear();
    for (int32_t i = 0; i < nombre; ++i) {
        QString nom;
        AFormatter->ReadString(nom);
        Ref<ICustomParametre> valeur =
            Supports<ICustomParametre>(AFormatter->ReadObject(TFSElements::Format()));
        // A null object or one that is not a parameter is damage: EcrireDonnees writes only values
        // that are present.
        if (!valeur) ErreurLecture();
        // The name read beside the value wins over the one inside it, so the key and the parameter
        // always agree. A repeated name keeps its last value.
        valeur->GetParametre()->SetNom(nom);
        FValeurs.AddOrSetValue(nom, valeur);
    }
}

Ref<IMetaInfo> TDonneesCommandeParametreBase::MetaInfoAlias() {
    return TSingletonMetaInfo::GetMetaInfo(g_guidAliasParametreBase, QStringLiteral("MP"));
}

Ref<IMetaInfo> TDonneesCommandeParametreBase::GetMetaInfoAlias() {
    return MetaInfoAlias();
}

Ref<IMetaInfoClasse> TDonneesCommandeParametreBase::GetMetaInfoClasse() {
    return TDonneesCommande::DeclarerMetaInfoClasse(ClasseSerialisable(), MetaInfoAlias());
}

// ---------------------------------------------------------------------------
// Alias delegates

TDelegueAvecAliasCommande::TDelegueAvecAliasCommande(Ref<ILienInterfaces> ALienAlias)
    : TObjetInterfacable(true), FLien(std::move(ALienAlias)) {}

// Follows the link to the alias's meta-information, which this object does not hold itself;
// TDelegueAliasCommande does the same towards the command class.
Ref<IMetaInfo> TDelegueAvecAliasCommande::GetMetaInfoAlias() {
    return Supports<IMetaInfo>(FLien->GetInterface());
}

TDelegueAliasCommande::TDelegueAliasCommande(Ref<ILienInterfaces> ALienCommande)
    : TObjetInterfacable(true), FLien(std::move(ALienCommande)) {}

Ref<IMetaInfo> TDelegueAliasCommande::GetMetaInfoCommande() {
    return Supports<IMetaInfo>(FLien->GetInterface());
}

void DeclarerCommandesModification() {
    // Held over both declarations, each of which takes the lock again, so the lock must allow
    // nested use by the same thread. The function may be called repeatedly, since a class already
    // linked is left as it is.
    TVerrouMetaInfo verrou;
    TDonneesCommande::DeclarerMetaInfoClasse(
        static_cast<const TClasseSerialisable&>(TDonneesCommandeArticle::ClassType()),
        TDonneesCommandeArticle::MetaInfoAlias());
    TDonneesCommande::DeclarerMetaInfoClasse(
        static_cast<const TClasseSerialisable&>(TDonneesCommandeParametreBase::ClassType()),
        TDonneesCommandeParametreBase::MetaInfoAlias());
}

const TClasseSerialisable* ClasseCommandeParAlias(const QString& AAlias) {
    TVerrouMetaInfo verrou;
    DeclarerCommandesModification();
    Ref<IAliasCommande> alias = Supports<IAliasCommande>(TSingletonMetaInfo::GetMetaInfoParNom(AAlias));
    // The name is unknown, or belongs to something that is not a command alias.
    // LireCommandeJournal then tries the name as an order's.
    if (!alias) return nullptr;
    Ref<IMetaInfoClasse> mc = Supports<IMetaInfoClasse>(alias->GetMetaInfoCommande());
    return mc ? dynamic_cast<const TClasseSerialisable*>(mc->GetClasse()) : nullptr;
}

const TClasseSerialisable* ClasseCommandeParOrdre(const QString& ANomOrdre) {
    // Entries in the order form are headed by a class name instead of an alias. These names are
    // matched in any case and lead to the same two command classes.
    if (ANomOrdre.compare(u"TCommandeModificationArticle"_qs, Qt::CaseInsensitive) == 0)
        return &static_cast<const TClasseSerialisable&>(TDonneesCommandeArticle::ClassType());
    if (ANomOrdre.compare(u"TCommandeModificationParametreBase"_qs, Qt::CaseInsensitive) == 0)
        return &static_cast<const TClasseSerialisable&>(TDonneesCommandeParametreBase::ClassType());
    return nullptr;
}

// Rebuilds a command from one journal entry: the name gives the class, the class an empty object,
// and the object reads the rest. Any mismatch raises a read error, so the caller gets a complete
// command or none.
Possede<TDonneesCommande> LireCommandeJournal(const QByteArray& AEntree, const Ref<IInterface>& AContexte) {
    TMemoryStream flux;
    flux.Ecrire(AEntree.constData(), uint32_t(AEntree.size()));
    // Writing left the position at the end; reading has to start from the first byte.
    flux.SetPosition(0);
    TBinaryFormatter f(TEncoding::UTF8(), true, &flux);
    // Must be set before the command is read, because LireNomDonnee finds the target through it.
    f.SetContext(AContexte);
    QString nom;
    f.ReadString(nom);
    // ClasseCommandeParAlias declares the command classes first: a journal opened before
    // any command was made here reads all the same, in either form.
    const TClasseSerialisable* classe = ClasseCommandeParAlias(nom);
    const bool formeOrdre = !classe;
    if (formeOrdre) classe = ClasseCommandeParOrdre(nom);
    // "NIL", or a name that is no command's: not an entry this program wrote.
    if (!classe) ErreurLecture();
    // The object stays owned here until all the checks have passed, so an error raised below
    // destroys it. Ownership moves to the returned pointer only at the end.
    Possede<TObjetInterfacable> objet(classe->Create(false));
    auto* commande = dynamic_cast<TDonneesCommande*>(objet.get());
    if (!commande) ErreurLecture();
    if (formeOrdre) {
        // The order's head: whether it waited for an answer, which a command never did,
        // and no parameters.
        bool avecReponse = false;
        f.ReadBoolean(avecReponse);
    }
    // The format chooses which of the command's reading methods runs, according to the form of the
    // entry. An article in the current form stays undecoded here, so damage inside its block shows
    // only at first use.
    TFSFichierCommandes::Format()->Deserialiser(static_cast<IFSFichierCommandes*>(commande), &f);
    // Bytes the command did not take: not an entry this program wrote.
    if (flux.Reste() != 0) ErreurLecture();
    (void)objet.release();
    return Possede<TDonneesCommande>(commande);
}

}  // namespace orv
