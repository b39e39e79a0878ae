/*
 * Turns a change to a table article or to base parameters into a command that can be sent as a
 * request or kept in a journal, and rebuilds it from either form. TCommandeModification handles
 * the name of the data concerned, and its subclasses handle the content through EcrireDonnees and
 * LireDonnees. Names are resolved through the formatter's context, which must therefore be set
 * before reading. An article received as a block stays undecoded until it is asked for. Journal
 * entries begin with a short alias that leads back to the command class through links between the
 * two meta-infos.
 */
#include "network/tables/CommandesModification.h"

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

// The journal form is recognised by the class of the format, derived classes included. Any other
// format makes Serialiser and Deserialiser take the notification form.
bool FormeJournal(TypeClasseFormatSerialisation AFormat) {
    return dynamic_cast<const TFSFichierCommandes*>(AFormat) != nullptr;
}

// A sized block: 32-bit size, then the bytes. A size the stream cannot hold fails
// before anything is allocated.
void EcrireBloc(IFormatter* AFormatter, const QByteArray& AOctets) {
    // An empty block is a size of 0 with nothing after it, which LireBloc reads back as an empty
    // array.
    AFormatter->WriteInteger(int32_t(AOctets.size()));
    if (!AOctets.isEmpty() &&
        AFormatter->WriteBuffer(AOctets.constData(), int32_t(AOctets.size())) != int32_t(AOctets.size()))
        ErreurEcriture();
}

QByteArray LireBloc(IFormatter* AFormatter) {
    int32_t taille = -1;
    AFormatter->ReadInteger(taille);
    TStream* flux = AFormatter->GetStream();
    // With 10 bytes left in the stream, a size of 11 fails here and a size of 10 passes. When the
    // formatter has no stream, only the sign is tested and the count returned by ReadBuffer
    // decides.
    if (taille < 0 || (flux && taille > flux->Reste())) ErreurLecture();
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
    if (ACle != cCleContexteBaseXi || !FNetBase || !FNetBase->BaseXi()) return nullptr;
    // Each request creates a new object over the Xi base; any other key, or a missing base, gives
    // nil.
    return Ref<IInterface>(static_cast<IBaseTraitements*>(Creer<TTraitementsBaseXi>(FNetBase->BaseXi())));
}

// ---------------------------------------------------------------------------
// TCommandeModification

TCommandeModification::TCommandeModification(bool ALibererAZero) : TNotificationReseau(ALibererAZero) {}

TCommandeModification::TCommandeModification(TCustomNetDonnee* ADonnee)
    // No interlocutor of its own: the base's notifier gives the clients' one when it sends.
    : TNotificationReseau(static_cast<IInterlocuteur*>(nullptr)), FDonnee(ADonnee) {}

Ref<IResultat> TCommandeModification::Traiter() {
    // LireNomDonnee leaves FDonnee null for a name it cannot resolve, and an article sent as a
    // block can still be read to its end. The failure therefore shows up here, as the result of
    // the command.
    if (!FDonnee) return NouvelleErreur(LoadResString(CommandesModification_RS_SansDonnee));
    Ref<IErreur> erreur;
    FDonnee->ExecuterCommande(this, erreur);
    // A nil result means that ExecuterCommande reported no error.
    return erreur;
}

const QByteArray& TCommandeModification::OctetsRequete() {
    // Built on the first call and reused afterwards, so one command sent several times is written
    // once. The command must be complete before that first call, as later changes to it do not
    // reach these bytes.
    if (FOctetsRequete.isNull()) FOctetsRequete = EcrireRequeteOrdre(*this);
    return FOctetsRequete;
}

QByteArray TCommandeModification::OctetsJournal() {
    // LireCommandeJournal opens its formatter with the same encoding and flag, so the two must
    // change together.
    TBinaryFormatter f(TEncoding::UTF8(), true);
    // The alias leads the entry because the reader needs it to choose the class before it can read
    // anything else.
    f.WriteMetaInfo(GetMetaInfoAlias().get());
    TFSFichierCommandes::Format()->Serialiser(static_cast<IFSFichierCommandes*>(this), &f);
    return static_cast<TMemoryStream*>(f.GetStream())->Donnees();
}

void TCommandeModification::EcrireNomDonnee(IFormatter* AFormatter) {
    // A command without data writes an empty name, so that the reader still finds the field in its
    // place.
    AFormatter->WriteString(FDonnee ? FDonnee->Nom() : QString());
}

void TCommandeModification::LireNomDonnee(IFormatter* AFormatter) {
    QString nom;
    AFormatter->ReadString(nom);
    // A context that does not offer IContexteNetDonnees gives a null FDonnee, as an unknown name
    // does; neither raises here.
    Ref<IContexteNetDonnees> contexte = Supports<IContexteNetDonnees>(AFormatter->GetContext());
    FDonnee = contexte ? contexte->NetDonneeParNom(nom) : nullptr;
}

void TCommandeModification::EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TNotificationReseau::EcrireRequete(AFormatter, AFormat);
    // The name comes before the content in each form, because LireDonnees needs the table it
    // designates when the article is inline.
    EcrireNomDonnee(AFormatter);
    EcrireDonnees(AFormatter, AFormat);
}

void TCommandeModification::LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TNotificationReseau::LireRequete(AFormatter, AFormat);
    LireNomDonnee(AFormatter);
    // The last argument says that an article comes as a sized block, which can be set aside
    // without its table.
    LireDonnees(AFormatter, AFormat, true);
}

void TCommandeModification::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    if (FormeJournal(AFormat))
        EcrireFichierCommandes(AFormatter, AFormat);
    else
        TNotificationReseau::Serialiser(AFormatter, AFormat);
}

void TCommandeModification::Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    if (FormeJournal(AFormat))
        LireFichierCommandes(AFormatter, AFormat);
    else
        TNotificationReseau::Deserialiser(AFormatter, AFormat);
}

void TCommandeModification::DeserialiserPlusFormat(IFormatter* AFormatter,
                                                   TypeClasseFormatSerialisation AFormat) {
    LireFichierCommandesPlusFormat(AFormatter, AFormat);
}

void TCommandeModification::DeserialiserAvantArticleNetXiSerialise(IFormatter* AFormatter,
                                                                   TypeClasseFormatSerialisation AFormat) {
    LireFichierCommandesAvantArticleNetXiSerialise(AFormatter, AFormat);
}

void TCommandeModification::EcrireFichierCommandes(IFormatter* AFormatter,
                                                   TypeClasseFormatSerialisation AFormat) {
    EcrireNomDonnee(AFormatter);
    EcrireDonnees(AFormatter, AFormat);
}

void TCommandeModification::LireFichierCommandes(IFormatter* AFormatter,
                                                 TypeClasseFormatSerialisation AFormat) {
    LireNomDonnee(AFormatter);
    LireDonnees(AFormatter, AFormat, true);
}

void TCommandeModification::LireFichierCommandesPlusFormat(IFormatter* AFormatter,
                                                           TypeClasseFormatSerialisation AFormat) {
    // In this form a format name and a flag stand before the data's name. They are read only to
    // bring the stream to that name, and their values are dropped.
    QString format;
    bool drapeau = false;
    AFormatter->ReadString(format);
    AFormatter->ReadBoolean(drapeau);
    LireNomDonnee(AFormatter);
    LireDonnees(AFormatter, AFormat, false);
}

void TCommandeModification::LireFichierCommandesAvantArticleNetXiSerialise(
    IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    // This form has the flag but no format name in front. Reading one as the other would shift
    // everything that follows.
    bool drapeau = false;
    AFormatter->ReadBoolean(drapeau);
    LireNomDonnee(AFormatter);
    LireDonnees(AFormatter, AFormat, false);
}

Ref<IMetaInfoClasse> TCommandeModification::DeclarerMetaInfoClasse(const TClasseSerialisable& AClasse,
                                                                   Ref<IMetaInfo> AAlias) {
    TVerrouMetaInfo verrou;
    Ref<IMetaInfoClasse> mc = TSerializable::DeclarerMetaInfoClasse(AClasse);
    // GetMetaInfoClasse comes through here at each call, so a class already linked to its alias
    // must leave without receiving the extensions a second time.
    if (Supports<IAvecAliasCommande>(mc)) return mc;
    // Each side holds the other's link only: no counted reference between the two.
    auto* registre = new TReferencementMutuelDInterfaces;
    Ref<ILienInterfaces> lienClasse = registre->GetLienInterfaces(IAvecAliasCommande::IID);
    Ref<ILienInterfaces> lienAlias = registre->GetLienInterfaces(IAliasCommande::IID);
    lienClasse->SetInterface(static_cast<IMetaInfo*>(mc.get()));
    lienAlias->SetInterface(AAlias.get());
    // The links are crossed: the class receives the delegate that leads to the alias, and the
    // alias the one that leads to the class. ClasseCommandeParAlias follows the second.
    mc->AjouterExtension(IAvecAliasCommande::IID, Creer<TDelegueAvecAliasCommande>(lienAlias));
    AAlias->AjouterExtension(IAliasCommande::IID, Creer<TDelegueAliasCommande>(lienClasse));
    return mc;
}

// ---------------------------------------------------------------------------
// TArticleNetXiSerialise

TArticleNetXiSerialise::TArticleNetXiSerialise(TNetXi* ANetXi, uint32_t ANumero)
    : TObjetSerialisable(false), FNetXi(ANetXi) {
    // The table is used at once, so ANetXi must not be null. The container has to exist before the
    // export, which is given it to fill.
    FConteneur = FNetXi->CreerConteneurArticle(FGestionnaire, FNetXi->ClassName());
    // With number 0 nothing is exported and the container stays as created, ready for
    // Deserialiser; Article and LireDonnees build their articles this way.
    if (ANumero != 0) FNetXi->ExporterArticle(ANumero, FIdent, FConteneur.get());
}

TArticleNetXiSerialise::~TArticleNetXiSerialise() {
    // The container goes back to the table that created it, so the table must outlive this object.
    if (FConteneur) FNetXi->LibererConteneurArticle(FConteneur.get());
}

void TArticleNetXiSerialise::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    // The layout is a flag, the identifier, the table's article size, then the article.
    // Deserialiser reads the same sequence, so a change on one side needs the same change on the
    // other.
    AFormatter->WriteBoolean(false);
    AFormatter->WriteCardinal(FIdent);
    AFormatter->WriteInteger(FNetXi->TailleArticleNet());
    FNetXi->EcrireArticleFlux(AFormatter, FConteneur.get());
}

void TArticleNetXiSerialise::Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    // The flag and the size are read to keep the stream in step; only the identifier is kept from
    // the fields before the article.
    bool tete = false;
    int32_t taille = 0;
    AFormatter->ReadBoolean(tete);
    AFormatter->ReadCardinal(FIdent);
    AFormatter->ReadInteger(taille);
    FNetXi->LireArticleFlux(AFormatter, FConteneur.get());
}

// ---------------------------------------------------------------------------
// TCommandeModificationArticle

TCommandeModificationArticle::TCommandeModificationArticle(TNetXi* ANetXi, int32_t AGenre, uint32_t ANumero)
    : TCommandeModification(ANetXi), FGenre(uint8_t(AGenre & 0x7F)) {
    // A non-zero number is exported here, when the command is built, and not when it is sent.
    FArticle = CreerPossede<TArticleNetXiSerialise>(ANetXi, ANumero);
}

TCommandeModificationArticle::~TCommandeModificationArticle() = default;

TNetXi* TCommandeModificationArticle::NetXi() const {
    // Null when the name was not resolved, and also when the data is not a TNetXi; Article and
    // LireDonnees both test for it.
    return dynamic_cast<TNetXi*>(FDonnee);
}

TArticleNetXiSerialise* TCommandeModificationArticle::Article() {
    if (FDiffere) {
        TNetXi* table = NetXi();
        // The bytes are kept, so a command whose table is unknown here can still be passed on by
        // EcrireDonnees.
        if (!table) return nullptr;
        // Decoded into a separate object: if Deserialiser raises, the kept bytes and FDiffere are
        // untouched and the command is as it was.
        auto article = CreerPossede<TArticleNetXiSerialise>(table, 0);
        // The bytes must be decoded with the encoding of the formatter they came through, which
        // LireDonnees recorded; UTF-8 serves when none was recorded.
        TBinaryFormatter formatter(FEncodageDiffere ? FEncodageDiffere : TEncoding::UTF8(), true);
        formatter.GetStream()->Memoire()->Charger(FArticleDiffere);
        article->Deserialiser(&formatter, FFormatDiffere);
        FArticle = std::move(article);
        FArticleDiffere.clear();
        FDiffere = false;
    }
    return FArticle.get();
}

TConteneurParametre* TCommandeModificationArticle::GetConteneur() {
    TArticleNetXiSerialise* article = Article();
    return article ? article->Conteneur() : nullptr;
}

uint32_t TCommandeModificationArticle::GetIdent() {
    // This may decode the article, and so may raise. A result of 0 also stands for an article that
    // could not be obtained.
    TArticleNetXiSerialise* article = Article();
    return article ? article->Ident() : 0;
}

void TCommandeModificationArticle::EcrireDonnees(IFormatter* AFormatter,
                                                 TypeClasseFormatSerialisation AFormat) {
    AFormatter->WriteInteger(FGenre);
    if (FDiffere) {
        // Passed on as received.
        EcrireBloc(AFormatter, FArticleDiffere);
        return;
    }
    // The written article is reused while the encoding stays the same, so sending it through
    // several formatters does not serialise it each time. Another encoding forces a new pass,
    // since the bytes of its texts may differ.
    if (FArticleEcrit.isNull() || FEncodageEcrit != AFormatter->GetEncoding()) {
        // A formatter apart is needed because the block starts with its size, known only once the
        // article is written. Without an article the block is empty.
        TBinaryFormatter formatter(AFormatter->GetEncoding(), true);
        if (FArticle) FArticle->Serialiser(&formatter, AFormat);
        FArticleEcrit = formatter.GetStream()->Memoire()->Donnees();
        FEncodageEcrit = AFormatter->GetEncoding();
    }
    EcrireBloc(AFormatter, FArticleEcrit);
}

void TCommandeModificationArticle::LireDonnees(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat,
                                               bool ADiffere) {
    int32_t genre = 0;
    AFormatter->ReadInteger(genre);
    // Only the low seven bits are kept, as in the constructor: 0x81 becomes 0x01.
    FGenre = uint8_t(genre & 0x7F);
    // What remains of an earlier content goes first; otherwise EcrireDonnees could write the bytes
    // of the previous article under the new genre.
    FArticle.reset();
    FArticleEcrit.clear();
    FEncodageEcrit = nullptr;
    if (ADiffere) {
        FArticleDiffere = LireBloc(AFormatter);
        // Format and encoding are recorded with the bytes because Article may decode them long
        // after this formatter has gone.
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

Ref<IMetaInfo> TCommandeModificationArticle::MetaInfoAlias() {
    // Journal entries are matched to the class by this short name, so it must stay the same for
    // existing entries to be read through their alias.
    return TSingletonMetaInfo::GetMetaInfo(g_guidAliasArticle, QStringLiteral("MA"));
}

Ref<IMetaInfo> TCommandeModificationArticle::GetMetaInfoAlias() {
    return MetaInfoAlias();
}

Ref<IMetaInfoClasse> TCommandeModificationArticle::GetMetaInfoClasse() {
    return TCommandeModification::DeclarerMetaInfoClasse(ClasseSerialisable(), MetaInfoAlias());
}

// ---------------------------------------------------------------------------
// TCommandeModificationParametreBase

TCommandeModificationParametreBase::TCommandeModificationParametreBase(TCustomNetDonnee* ADonnee,
                                                                       const QString& ANomParametresBase,
                                                                       int32_t ANumeroElement,
                                                                       const ICustomParametres& AValeurs)
    : TCommandeModification(ADonnee), FNomParametresBase(ANomParametresBase), FNumeroElement(ANumeroElement) {
    // Nil values are skipped. The values are keyed by name, so when two share one, the later
    // replaces the earlier.
    for (const Ref<ICustomParametre>& valeur : AValeurs)
        if (valeur) FValeurs.AddOrSetValue(valeur->GetNom(), valeur);
}

void TCommandeModificationParametreBase::EcrireDonnees(IFormatter* AFormatter,
                                                       TypeClasseFormatSerialisation) {
    AFormatter->WriteString(FNomParametresBase);
    AFormatter->WriteInteger(FNumeroElement);
    // The count precedes the name and value pairs because LireDonnees has no other sign of where
    // they end.
    AFormatter->WriteInteger(FValeurs.Count());
    for (const auto& [nom, valeur] : FValeurs) {
        AFormatter->WriteString(nom);
        AFormatter->WriteObject(valeur.get(), TFSElements::Format());
    }
}

void TCommandeModificationParametreBase::LireDonnees(IFormatter* AFormatter, TypeClasseFormatSerialisation,
                                                     bool) {
    AFormatter->ReadString(FNomParametresBase);
    AFormatter->ReadInteger(FNumeroElement);
    int32_t nombre = -1;
    AFormatter->ReadInteger(nombre);
    TStream* flux = AFormatter->GetStream();
    // Each value takes at least its name's length: a count beyond the stream is damage.
    if (nombre < 0 || (flux && nombre > flux->Reste())) ErreurLecture();
    // Emptied before the loop, since AddOrSetValue replaces only equal names and older values
    // would otherwise remain among the new ones.
    FValeurs.Clear();
    for (int32_t i = 0; i < nombre; ++i) {
        QString nom;
        AFormatter->ReadString(nom);
        Ref<ICustomParametre> valeur =
            Supports<ICustomParametre>(AFormatter->ReadObject(TFSElements::Format()));
        // An absent object and one that is not a parameter are treated alike: the reading stops
        // instead of leaving a name without a value.
        if (!valeur) ErreurLecture();
        // The name travels beside the value, as its key. Putting it back keeps the parameter's own
        // name equal to the key it is stored under.
        valeur->GetParametre()->SetNom(nom);
        FValeurs.AddOrSetValue(nom, valeur);
    }
}

Ref<IMetaInfo> TCommandeModificationParametreBase::MetaInfoAlias() {
    return TSingletonMetaInfo::GetMetaInfo(g_guidAliasParametreBase, QStringLiteral("MP"));
}

Ref<IMetaInfo> TCommandeModificationParametreBase::GetMetaInfoAlias() {
    return MetaInfoAlias();
}

Ref<IMetaInfoClasse> TCommandeModificationParametreBase::GetMetaInfoClasse() {
    return TCommandeModification::DeclarerMetaInfoClasse(ClasseSerialisable(), MetaInfoAlias());
}

// ---------------------------------------------------------------------------
// Alias delegates

TDelegueAvecAliasCommande::TDelegueAvecAliasCommande(Ref<ILienInterfaces> ALienAlias)
    : TObjetInterfacable(true), FLien(std::move(ALienAlias)) {}

Ref<IMetaInfo> TDelegueAvecAliasCommande::GetMetaInfoAlias() {
    // The link is asked at each call; the result is nil when what it holds does not offer
    // IMetaInfo.
    return Supports<IMetaInfo>(FLien->GetInterface());
}

TDelegueAliasCommande::TDelegueAliasCommande(Ref<ILienInterfaces> ALienCommande)
    : TObjetInterfacable(true), FLien(std::move(ALienCommande)) {}

Ref<IMetaInfo> TDelegueAliasCommande::GetMetaInfoCommande() {
    return Supports<IMetaInfo>(FLien->GetInterface());
}

void DeclarerCommandesModification() {
    // Repeating the declarations is harmless, because a class already linked returns early. A new
    // kind of command has to be added here for its alias to be found before a first command of
    // that kind exists.
    TVerrouMetaInfo verrou;
    TCommandeModification::DeclarerMetaInfoClasse(
        static_cast<const TClasseSerialisable&>(TCommandeModificationArticle::ClassType()),
        TCommandeModificationArticle::MetaInfoAlias());
    TCommandeModification::DeclarerMetaInfoClasse(
        static_cast<const TClasseSerialisable&>(TCommandeModificationParametreBase::ClassType()),
        TCommandeModificationParametreBase::MetaInfoAlias());
}

const TClasseSerialisable* ClasseCommandeParAlias(const QString& AAlias) {
    // This lock is still held while DeclarerCommandesModification and DeclarerMetaInfoClasse each
    // take their own, so it has to allow nesting within one thread.
    TVerrouMetaInfo verrou;
    DeclarerCommandesModification();
    Ref<IAliasCommande> alias = Supports<IAliasCommande>(TSingletonMetaInfo::GetMetaInfoParNom(AAlias));
    // An unknown name and a name that is not a command alias both give nullptr, which
    // LireCommandeJournal takes as the sign of the request form.
    if (!alias) return nullptr;
    Ref<IMetaInfoClasse> mc = Supports<IMetaInfoClasse>(alias->GetMetaInfoCommande());
    return mc ? dynamic_cast<const TClasseSerialisable*>(mc->GetClasse()) : nullptr;
}

Possede<TCommandeModification> LireCommandeJournal(const QByteArray& AEntree,
                                                   const Ref<IInterface>& AContexte) {
    TMemoryStream flux;
    flux.Ecrire(AEntree.constData(), uint32_t(AEntree.size()));
    // Writing left the position at the end of the entry; reading has to start from its first byte.
    flux.SetPosition(0);
    TBinaryFormatter f(TEncoding::UTF8(), true, &flux);
    // Set before any command is read, because LireNomDonnee finds the data through this context.
    f.SetContext(AContexte);
    QString nom;
    // This first string decides the form: "MA" or "MP" leads to a command class, and another name
    // to the request form.
    f.ReadString(nom);
    Possede<TObjetInterfacable> objet;
    // ClasseCommandeParAlias declares the command classes first: a journal opened before
    // any command was made here reads all the same, in either form.
    if (const TClasseSerialisable* classe = ClasseCommandeParAlias(nom)) {
        objet.reset(classe->Create(false));
        auto* lue = dynamic_cast<TCommandeModification*>(objet.get());
        if (!lue) ErreurLecture();
        TFSFichierCommandes::Format()->Deserialiser(static_cast<IFSFichierCommandes*>(lue), &f);
    } else {
        // The object reader expects the entry from its start, including the string already
        // consumed to look for an alias.
        flux.SetPosition(0);
        objet = f.ReadObjectInstance(TFSModeRequete::Format(), &TCommandeModification::ClassType());
    }
    // "NIL", or bytes the command did not take: not an entry this program wrote.
    auto* commande = dynamic_cast<TCommandeModification*>(objet.get());
    if (!commande || flux.Reste() != 0) ErreurLecture();
    (void)objet.release();
    // The object has been released without being destroyed, so this holder becomes its only owner.
    // The checks that raise come before the release, while the first holder can still free it.
    return Possede<TCommandeModification>(commande);
}

}  // namespace orv
