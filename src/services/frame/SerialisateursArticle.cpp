/*
 * Converts method parameters that hold a table's row or a row number into a form the other end of
 * a call can read, and attaches these converters to the methods of a proxy. A declaring function
 * finds the parameter, creates a serialiser over a table and hands it over; Ecrire and Lire then
 * convert each value through its container. Serialiser and Deserialiser carry the serialiser
 * itself, with tables reduced to names looked up again in the reader's context. Each writing
 * method and its reading twin share one order of fields and must change together. Tables and net
 * images are held by plain pointer, so they must outlive the serialisers.
 */
#include "services/frame/SerialisateursArticle.h"

#include <QHash>
#include <cstring>

#include "persistance/CommandesModification.h"
#include "persistance/NetXi.h"
#include "xi/BaseXi.h"

namespace orv {

ORV_RESOURCESTRING(SerialisateursArticle_RS_ParametreInconnu, u"Paramètre %s de la méthode %s inconnu");
ORV_RESOURCESTRING(SerialisateursArticle_RS_TableSansImageReseau, u"La table n'a pas d'image réseau");

namespace {

// Returns a reference into the container's own storage, so assigning to it stores the value. The
// address is not tested: it must be non-nil and lead to four bytes.
uint32_t& ValeurCardinal(TConteneurParametre* AConteneur) {
    return *static_cast<uint32_t*>(AConteneur->AdresseValeur());
}

TNetXi* NetXiDeTableArticles(TXiClientServeur_* ATable) {
    // The cast gives nil when the table's persistence is of another kind, which callers treat like
    // a missing table. The pointer returned adds no reference, so something else must keep the
    // persistence alive.
    return ATable ? dynamic_cast<TNetXi*>(ATable->GetPersistance().get()) : nullptr;
}

}  // namespace

QString NomTableArticles(TXiClientServeur_* ATable) {
    TNetXi* netXi = NetXiDeTableArticles(ATable);
    return netXi ? netXi->Nom() : QString();
}

namespace {

// The net image of that name in the formatter's context; nil when the context has none.
TNetXi* NetXiArticlesParNom(IFormatter* AFormatter, const QString& ANom) {
    // An empty name is what NomTableArticles gives for a table without a net image, so it means
    // "no table" and is not looked up.
    if (ANom.isEmpty()) return nullptr;
    const Ref<IContexteNetDonnees> contexte = Supports<IContexteNetDonnees>(AFormatter->GetContext());
    return contexte ? dynamic_cast<TNetXi*>(contexte->NetDonneeParNom(ANom)) : nullptr;
}

}  // namespace

TXiClientServeur_* TableArticlesParNom(IFormatter* AFormatter, const QString& ANom) {
    TNetXi* netXi = NetXiArticlesParNom(AFormatter, ANom);
    return netXi ? netXi->Table() : nullptr;
}

namespace {

// Without a table the number goes out as it is, and NumeroDIdent does the same on reading: 7
// written without a table is read as 7 by a side that has none either.
uint32_t IdentDeNumero(TXiClientServeur_* ATable, uint32_t ANumero) {
    return ATable ? ATable->IdentParNumero(ANumero) : ANumero;
}

uint32_t NumeroDIdent(TXiClientServeur_* ATable, uint32_t AIdent) {
    if (!ATable) return AIdent;
    // Identifier 0 is answered here without asking the table, so it becomes row 0 in every table.
    return AIdent != 0 ? ATable->NumeroParIdent(AIdent) : 0;
}

void BlocTexteSerialisateur(IFormatter* AFormatter, const QString& ANom, const QString& AValeur) {
    BlocTrace(AFormatter, ANom, [&] { AFormatter->WriteString(AValeur); });
}

// The parameter AParametre of method AMethode of AProxy; raises when there is none.
TInfoParametreServiceInvocable* ParametreDeMethode(IProxyServiceInvocable* AProxy, const QString& AMethode,
                                                   const QString& AParametre,
                                                   TInfoMethodeServiceInvocable** AMethodeTrouvee = nullptr) {
    // Only the generic proxy can be searched by method name. Another kind of proxy gets index -1
    // and so ends in the same exception as an unknown method.
    auto* proxy = dynamic_cast<TProxyGeneriqueServiceInvocable*>(AProxy);
    const int32_t indice = proxy ? proxy->IndiceMethode(AMethode) : -1;
    TInfoMethodeServiceInvocable* methode = indice >= 0 ? proxy->Methode(indice) : nullptr;
    TInfoParametreServiceInvocable* parametre =
        methode ? methode->Parametres.GetParametre(AParametre) : nullptr;
    // The arguments follow the order of the two %s in the message: the parameter, then the method.
    if (!parametre) throw Exception(SerialisateursArticle_RS_ParametreInconnu, {AParametre, AMethode});
    // Set only once the parameter is found, so the caller's pointer is untouched when the call
    // raises.
    if (AMethodeTrouvee) *AMethodeTrouvee = methode;
    return parametre;
}

// The container of a kind and number parameter: also the kind parameter's container.
class TConteneurNumeroEtGenreArticle : public TConteneurParametreValeur {
public:
    TConteneurNumeroEtGenreArticle(QString ANom, TSerialisateurParametre* ASerialisateur,
                                   TConteneurParametre* AConteneurGenre)
        : TConteneurParametreValeur(std::move(ANom), ASerialisateur),
          FConteneurGenreArticle(AConteneurGenre) {}
    // The kind as the kind parameter holds it now (its first byte); 0 without one.
    uint8_t ValeurGenre() const {
        // Read again at each call instead of being kept, because AvantAppel may fill the kind's
        // container after this one was made.
        return FConteneurGenreArticle && FConteneurGenreArticle->AdresseValeur()
                   ? *static_cast<const uint8_t*>(FConteneurGenreArticle->AdresseValeur())
                   : 0;
    }
    TConteneurParametre* ConteneurGenre() const { return FConteneurGenreArticle; }

private:
    TConteneurParametre* FConteneurGenreArticle;  // owned by the call's manager
};

}  // namespace

// ---------------------------------------------------------------------------

namespace {
// Checks the link from the table to its image and the one from the image back to a table, since
// the serialiser's methods later use FNetXi->Table() without testing it.
TNetXi* NetXiExistant(TXiClientServeur_* ATable) {
    TNetXi* netXi = NetXiDeTableArticles(ATable);
    if (!netXi || !netXi->Table()) throw Exception(SerialisateursArticle_RS_TableSansImageReseau);
    return netXi;
}
}  // namespace

// A non-nil FNetXi had a table when it was set: the constructor refuses an image without one and
// Deserialiser replaces it with nil. Testing the image alone is therefore enough here.
TNetXi* TSerialisateurArticle::NetXiRequis() const {
    if (!FNetXi) throw Exception(SerialisateursArticle_RS_TableSansImageReseau);
    return FNetXi;
}

// ATable must not be nil: its row size is read for the base class before NetXiExistant runs, as
// C++ initialises bases before members.
TSerialisateurArticle::TSerialisateurArticle(TXiClientServeur_* ATable, bool ALibererAZero)
    : TSerialisateurParametreRaw(int32_t(ATable->Description().TailleContenu), ALibererAZero),
      FNetXi(NetXiExistant(ATable)) {}

void TSerialisateurArticle::Copier(const void* ASource, void* ADestination, bool) {
    // memcpy does not allow overlapping areas, so a copy onto itself stops here. The test comes
    // first, so it does not raise even when the serialiser has no table.
    if (ASource == ADestination) return;
    const TypeDescriptionArticle& d = NetXiRequis()->Table()->Description();
    if (d.AFinaliser)
        d.Copier(ASource, ADestination);
    else
        std::memcpy(ADestination, ASource, d.TailleContenu);
}

// Empties a value but leaves it ready for use, unlike Detruire, which passes false to
// Reinitialiser and initialises nothing afterwards.
void TSerialisateurArticle::Finaliser(void* AAdresse, bool) {
    // Without a table no value was ever made (Construire raised): nothing to end.
    if (!FNetXi) return;
    TXiClientServeur_* table = FNetXi->Table();
    const TypeDescriptionArticle& d = table->Description();
    if (d.AFinaliser)
        d.Reinitialiser(AAdresse, true);
    else
        std::memset(AAdresse, 0, d.TailleContenu);
    // Runs in both cases and after the reset, which would otherwise wipe out what it sets. The row
    // ends up initialised by the same table routine as in Construire.
    table->InitialiserArticle(AAdresse);
}

void TSerialisateurArticle::Construire(void* AAdresse) {
    TXiClientServeur_* table = NetXiRequis()->Table();
    // Managed fields must exist before InitialiserArticle may write to them, hence this order. The
    // nil source means there is no record to copy from.
    if (table->Description().AFinaliser) table->Description().Construire(AAdresse, nullptr);
    table->InitialiserArticle(AAdresse);
}

void TSerialisateurArticle::Detruire(void* AAdresse, bool) {
    if (!FNetXi) return;
    const TypeDescriptionArticle& d = FNetXi->Table()->Description();
    // Ends the managed fields only; the storage itself is left to whoever allocated it. A row
    // without such fields needs nothing.
    if (d.AFinaliser) d.Reinitialiser(AAdresse, false);
}

void TSerialisateurArticle::Ecrire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool) {
    TNetXi* netXi = NetXiRequis();
    // The net record is an intermediate container supplied by the image, neither created nor freed
    // here. Lire obtains its own through the same call, so its content should not be counted on
    // after the method returns.
    TConteneurParametre* net = netXi->ConteneurArticle();
    Ref<IResultat> erreur;
    netXi->ConvertirArticleVersNet(AConteneur->AdresseValeur(), net, erreur, 0, false);
    // The conversion reports failure through erreur, so it has to be raised by hand. Doing it
    // before EcrireArticleFlux keeps a badly converted record out of the stream.
    if (erreur && erreur->EstErreur()) erreur->Lever();
    netXi->EcrireArticleFlux(AFormatter, net);
}

void TSerialisateurArticle::Lire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool) {
    TNetXi* netXi = NetXiRequis();
    TConteneurParametre* net = netXi->ConteneurArticle();
    // The net record is read from the stream before any conversion, so a conversion error is
    // raised with the reading step already finished.
    netXi->LireArticleFlux(AFormatter, net);
    Ref<IResultat> erreur;
    netXi->ConvertirNetVersArticle(net, AConteneur->AdresseValeur(), erreur, false);
    if (erreur && erreur->EstErreur()) erreur->Lever();
}

void TSerialisateurArticle::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TSerialisateurParametreRaw::Serialiser(AFormatter, AFormat);
    // A serialiser that was itself read without finding its table writes an empty name, which the
    // next reader again takes as no table.
    AFormatter->WriteString(FNetXi ? FNetXi->Nom() : QString());
}

void TSerialisateurArticle::Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    // Must come first: the base part was written first, and the size it restores is the one
    // compared with the local table's row below.
    TSerialisateurParametreRaw::Deserialiser(AFormatter, AFormat);
    QString nom;
    AFormatter->ReadString(nom);
    TNetXi* netXi = NetXiArticlesParNom(AFormatter, nom);
    // An image without a table cannot convert anything, so it counts as not found.
    if (netXi && !netXi->Table()) netXi = nullptr;
    // A reader without that table (a client holding no copy of it) still reads the
    // description, whose method it may never call; a value of it raises when it travels.
    // A table it holds must have the row of the sender, else values could not be copied
    // safely.
    if (netXi && int64_t(netXi->Table()->Description().TailleContenu) != Taille()) ErreurLecture();
    // Set only after the size check. If the sender's rows take 48 bytes and the local ones 56, the
    // read has already failed and the former image is still in place.
    FNetXi = netXi;
}

void TSerialisateurArticle::TracerInfoInvocation(IFormatter* AFormatter,
                                                 TypeClasseFormatSerialisation AFormat) {
    TSerialisateurParametreRaw::TracerInfoInvocation(AFormatter, AFormat);
    BlocTexteSerialisateur(AFormatter, u"NomNetTable"_qs, FNetXi ? FNetXi->Nom() : QString());
}

// ---------------------------------------------------------------------------

TConteneurParametre* TSerialisateurParametreCardinal::CreerConteneur(TGestionnaireConteneurs&,
                                                                     const QString& ANom) {
    // A lone cardinal depends on no other parameter, so the manager is not used;
    // TSerialisateurNumeroEtGenreArticle overrides this to reach its kind through it.
    return new TConteneurParametreValeur(ANom, this);
}

void TSerialisateurParametreCardinal::Copier(const void* ASource, void* ADestination, bool) {
    *static_cast<uint32_t*>(ADestination) = *static_cast<const uint32_t*>(ASource);
}

// A cardinal has nothing to release, so ending it only puts it back to 0.
void TSerialisateurParametreCardinal::Finaliser(void* AAdresse, bool) {
    *static_cast<uint32_t*>(AAdresse) = 0;
}

// ---------------------------------------------------------------------------

void TSerialisateurNumeroArticle::Ecrire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool) {
    // If row 3 here has identifier 1057, then 1057 is sent; a receiver that keeps that identifier
    // in its row 9 gets 9 from Lire.
    AFormatter->WriteCardinal(IdentDeNumero(FTable, ValeurCardinal(AConteneur)));
}

void TSerialisateurNumeroArticle::Lire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool) {
    uint32_t ident = 0;
    AFormatter->ReadCardinal(ident);
    ValeurCardinal(AConteneur) = NumeroDIdent(FTable, ident);
}

// The base class's Serialiser is not called, and Deserialiser does not call its twin either.
// Adding the call on one side alone would shift everything read after it.
void TSerialisateurNumeroArticle::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    AFormatter->WriteString(NomTableArticles(FTable));
}

void TSerialisateurNumeroArticle::Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    QString nom;
    AFormatter->ReadString(nom);
    // A name not found gives nil without an error. Values then pass through unconverted, whereas
    // TSerialisateurArticle raises in that case.
    FTable = TableArticlesParNom(AFormatter, nom);
    OublierPlans();
}

void TSerialisateurNumeroArticle::TracerInfoInvocation(IFormatter* AFormatter,
                                                       TypeClasseFormatSerialisation AFormat) {
    TSerialisateurParametreCardinal::TracerInfoInvocation(AFormatter, AFormat);
    BlocTexteSerialisateur(AFormatter, u"NomTable"_qs, NomTableArticles(FTable));
}

// ---------------------------------------------------------------------------

TConteneurParametre* TSerialisateurNumeroEtGenreArticle::CreerConteneur(
    TGestionnaireConteneurs& AGestionnaire, const QString& ANom) {
    // The manager hands out the container of the kind parameter itself, so both parameters share
    // one value. FInfoGenre is nil until ResoudreReferences has run; the container made then has
    // no kind and ValeurGenre answers 0.
    TConteneurParametre* genre = FInfoGenre ? AGestionnaire.GetOrCreate(FInfoGenre) : nullptr;
    return new TConteneurNumeroEtGenreArticle(ANom, this, genre);
}

// Has to run after FNomGenre is set, by the constructor or by Deserialiser, and before
// CreerConteneur. The description found still belongs to the method and is only pointed to.
void TSerialisateurNumeroEtGenreArticle::ResoudreReferences(TInfosParametresParNomComplet& ADictionnaire) {
    FInfoGenre = ADictionnaire.Trouver(FNomGenre);
}

void TSerialisateurNumeroEtGenreArticle::AvantAppel(void* AFrame, int32_t ATailleFrame,
                                                    TConteneurParametre* AConteneur) {
    TSerialisateurParametreCardinal::AvantAppel(AFrame, ATailleFrame, AConteneur);
    // An input kind is already in the call's frame: its container takes it now, so the
    // number is written against the caller's kind rather than a stale one.
    TConteneurParametre* genre = static_cast<TConteneurNumeroEtGenreArticle*>(AConteneur)->ConteneurGenre();
    // The kind is taken only if it was resolved, goes into the call and has somewhere to be
    // stored. An output-only kind has no caller's value yet, so its container is left alone.
    if (!AFrame || !FInfoGenre || !(FInfoGenre->Mode & cModeEntree) || !genre || !genre->AdresseValeur())
        return;
    // The room the kind needs in the frame: a pointer when passed by address, otherwise at least
    // its one byte. With 8-byte pointers and an offset of 16, a frame of 24 bytes is accepted by
    // address and one of 20 is not. The sum is made in 64 bits so that a large offset cannot
    // overflow.
    const int32_t place = (FInfoGenre->Mode & cModeParAdresse) ? int32_t(sizeof(void*)) : 1;
    if (FInfoGenre->Decalage < 0 || int64_t(FInfoGenre->Decalage) + place > ATailleFrame) return;
    const void* source = FInfoGenre->AdresseValeur(AFrame);
    if (!source) return;
    // The kind's own serialiser copies the value in its real type; without one, the single byte
    // that ValeurGenre reads is enough.
    if (FInfoGenre->Serialisateur)
        FInfoGenre->Serialisateur->Copier(source, genre->AdresseValeur(), true);
    else
        std::memcpy(genre->AdresseValeur(), source, 1);
}

void TSerialisateurNumeroEtGenreArticle::Ecrire(TConteneurParametre* AConteneur, IFormatter* AFormatter,
                                                bool) {
    // The cast is not checked: it relies on the container having been made by this class's
    // CreerConteneur.
    const uint8_t genre = static_cast<TConteneurNumeroEtGenreArticle*>(AConteneur)->ValeurGenre();
    const uint32_t valeur = ValeurCardinal(AConteneur);
    TXiClientServeur_* table = TableDuGenre(genre);
    // The kind goes before the identifier because Lire needs it to choose the table. Sending it
    // here also spares the reader from depending on whether the kind parameter has been read yet.
    AFormatter->WriteByte(genre);
    AFormatter->WriteCardinal(IdentDeNumero(table, valeur));
}

void TSerialisateurNumeroEtGenreArticle::Lire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool) {
    uint8_t genre = 0;
    uint32_t valeur = 0;
    AFormatter->ReadByte(genre);
    AFormatter->ReadCardinal(valeur);
    TXiClientServeur_* table = TableDuGenre(genre);
    // The kind just read serves only to choose the table. It is not stored in the kind's
    // container, which is filled by that parameter's own serialiser.
    ValeurCardinal(AConteneur) = NumeroDIdent(table, valeur);
}

void TSerialisateurNumeroEtGenreArticle::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    AFormatter->WriteString(FNomGenre);
    AFormatter->WriteLongInt(int32_t(FTables.size()));
    // A nil table still writes an empty name, because the position in the list is the kind: with
    // nil, A and B, kind 2 must still find B after reading.
    for (TXiClientServeur_* t : FTables) AFormatter->WriteString(NomTableArticles(t));
}

void TSerialisateurNumeroEtGenreArticle::Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    AFormatter->ReadString(FNomGenre);
    int32_t nombre = 0;
    AFormatter->ReadLongInt(nombre);
    // Each name takes at least its 4-byte length: a count the stream cannot hold is refused.
    if (nombre < 0 || int64_t(nombre) * 4 > AFormatter->GetStream()->Reste()) ErreurLecture();
    // The size is bounded by the check above: with 40 bytes left in the stream, a count of 10 is
    // accepted and 11 is refused. Entries whose name is not found stay in the list as nil, so
    // kinds keep their places.
    FTables.assign(size_t(nombre), nullptr);
    for (auto& t : FTables) {
        QString nom;
        AFormatter->ReadString(nom);
        t = TableArticlesParNom(AFormatter, nom);
    }
    // The old pointer matched the former kind name, so it is dropped. ResoudreReferences must run
    // again before containers are made, or they will have no kind.
    FInfoGenre = nullptr;
    OublierPlans();
}

void TSerialisateurNumeroEtGenreArticle::TracerInfoInvocation(IFormatter* AFormatter,
                                                              TypeClasseFormatSerialisation AFormat) {
    TSerialisateurParametreCardinal::TracerInfoInvocation(AFormatter, AFormat);
    BlocTexteSerialisateur(AFormatter, u"InfoParametreGenre"_qs, FNomGenre);
    BlocTrace(AFormatter, u"Tables"_qs, [&] {
        // The trace tells apart two cases that Serialiser writes alike: a nil entry shows NIL, a
        // table without a net image shows an empty name.
        for (TXiClientServeur_* t : FTables)
            BlocTexteSerialisateur(AFormatter, u"Table"_qs, t ? NomTableArticles(t) : u"NIL"_qs);
    });
}

// ---------------------------------------------------------------------------

void DeclarerSerialisateurArticle(IProxyServiceInvocable* AProxy, const QString& AMethode,
                                  const QString& AParametre, TXiClientServeur_* ATable) {
    // The lookup comes before the serialiser is created, so a wrong name raises with the
    // parameter's present serialiser unchanged.
    TInfoParametreServiceInvocable* parametre = ParametreDeMethode(AProxy, AMethode, AParametre);
    parametre->SetSerialisateur(Ref<ISerialisateurParametre>(
        static_cast<ISerialisateurParametre*>(Creer<TSerialisateurArticle>(ATable))));
}

void DeclarerSerialisateurArticle(IProxyServiceInvocable* AProxy, const char16_t* AMethode,
                                  const char16_t* AParametre, TXiClientServeur_* ATable) {
    TNetXi* netXi = NetXiDeTableArticles(ATable);
    // The same conditions as in NetXiExistant, so the constructor cannot raise for want of an
    // image. When they fail the names are not looked up, and a misspelt one goes unreported.
    if (netXi && netXi->Table())
        DeclarerSerialisateurArticle(AProxy, QString::fromUtf16(AMethode), QString::fromUtf16(AParametre),
                                     ATable);
}

// A nil ATable is accepted here and gives a serialiser that passes values through unchanged; the
// overload taking literals skips such a table instead.
void DeclarerSerialisateurNumeroArticle(IProxyServiceInvocable* AProxy, const QString& AMethode,
                                        const QString& AParametre, TXiClientServeur_* ATable) {
    TInfoParametreServiceInvocable* parametre = ParametreDeMethode(AProxy, AMethode, AParametre);
    parametre->SetSerialisateur(Ref<ISerialisateurParametre>(
        static_cast<ISerialisateurParametre*>(Creer<TSerialisateurNumeroArticle>(ATable))));
}

void DeclarerSerialisateurNumeroArticle(IProxyServiceInvocable* AProxy, const char16_t* AMethode,
                                        const char16_t* AParametre, TXiClientServeur_* ATable) {
    if (ATable)
        DeclarerSerialisateurNumeroArticle(AProxy, QString::fromUtf16(AMethode),
                                           QString::fromUtf16(AParametre), ATable);
}

void DeclarerSerialisateursNumerosTypes(IProxyServiceInvocable* AProxy, const TBaseXi& ABase) {
    auto* proxy = dynamic_cast<TProxyGeneriqueServiceInvocable*>(AProxy);
    // Unlike the declarations by name, a proxy of another kind is ignored without an exception.
    if (!proxy) return;
    QHash<QString, TXiClientServeur_*> tables;  // by class name, made for the first typed number
    auto tableDeClasse = [&](const QString& ANomClasse) {
        // The map is filled at the first typed number met, so a proxy without any never walks the
        // tables. If two tables had the same class name, the one with the higher index would be
        // kept, as insert replaces.
        if (tables.isEmpty())
            for (int32_t i = 0; i < ABase.NombreTables(); ++i) {
                TXiClientServeur_* table = ABase.GetTableFromIndex(i);
                tables.insert(table->ClassName(), table);
            }
        return tables.value(ANomClasse);
    };
    auto declarer = [&](TInfoMethodeServiceInvocable& AMethode, const QString& AParametre,
                        const TypeDesc* AType, bool ATableauOuvert) {
        // An array's elements are its sub-parameter, as the declarations by name give them.
        const bool tableau = ATableauOuvert || AType->Kind == TTypeKind::tkDynArray;
        // A dynamic array is described by its own type, from which the element type is taken; for
        // an open array of plain numbers AType already describes the element.
        const TypeDesc* numero = AType->Kind == TTypeKind::tkDynArray ? AType->TypeElement() : AType;
        // A type that names no table class is not a typed row number, and its parameter keeps the
        // serialiser it has.
        if (!numero || numero->NomClasseArticles.isEmpty()) return;
        TXiClientServeur_* table = tableDeClasse(numero->NomClasseArticles);
        if (!table) return;
        // A parameter Numeros that is an array gives Numeros.Elements, so the serialiser is set on
        // the elements and the array keeps its own.
        const QString nom = tableau ? AParametre + u".Elements"_qs : AParametre;
        TInfoParametreServiceInvocable* parametre = AMethode.Parametres.GetParametre(nom);
        if (!parametre) throw Exception(SerialisateursArticle_RS_ParametreInconnu, {nom, AMethode.Nom});
        parametre->SetSerialisateur(Ref<ISerialisateurParametre>(
            static_cast<ISerialisateurParametre*>(Creer<TSerialisateurNumeroArticle>(table))));
    };
    // Starts after the methods that come from IInterface, which are not the service's own.
    for (int32_t i = cNombreMethodesIInterface; i < proxy->NombreMethodes(); ++i) {
        TInfoMethodeServiceInvocable& methode = *proxy->Methode(i);
        if (!methode.Desc) continue;  // read from a peer: its serialisers came with it
        const TMethodeDesc& desc = *methode.Desc;
        // Only a method with a result has this function, and its value is registered among the
        // parameters under the name Result.
        if (desc.Resultat) declarer(methode, u"Result"_qs, desc.Resultat(), false);
        for (const TParametreDesc& p : desc.Parametres) declarer(methode, p.Nom, p.Type(), p.TableauOuvert);
    }
}

void DeclarerSerialisateurNumeroEtGenreArticle(IProxyServiceInvocable* AProxy, const QString& AMethode,
                                               const QString& AParametre, int32_t AGenreMax,
                                               const std::vector<TXiClientServeur_*>& ATablesParGenre,
                                               const QString& ANomGenre) {
    TInfoMethodeServiceInvocable* methode = nullptr;
    TInfoParametreServiceInvocable* parametre = ParametreDeMethode(AProxy, AMethode, AParametre, &methode);
    // One entry per kind from 0 to AGenreMax. With AGenreMax 3 and two tables given there are four
    // entries, kinds 2 and 3 being nil; tables beyond the fourth would be dropped. A maximum below
    // 0 gives an empty list.
    std::vector<TXiClientServeur_*> tables(size_t(std::max(AGenreMax + 1, 0)), nullptr);
    for (size_t i = 0; i < tables.size() && i < ATablesParGenre.size(); ++i) tables[i] = ATablesParGenre[i];
    auto* serialisateur = Creer<TSerialisateurNumeroEtGenreArticle>(std::move(tables), ANomGenre);
    parametre->SetSerialisateur(
        Ref<ISerialisateurParametre>(static_cast<ISerialisateurParametre*>(serialisateur)));
    // The kind is found among the parameters of the same method, so they are all registered in a
    // temporary dictionary first. Without this step FInfoGenre would stay nil and each number
    // would be converted as kind 0.
    TInfosParametresParNomComplet dictionnaire;
    methode->Parametres.Enregistrer(dictionnaire);
    serialisateur->ResoudreReferences(dictionnaire);
}

// Called at load time below and open to programs as well, so declaring the same class twice has to
// be harmless. A class added to the list must have a TClasseSerialisable, as the cast does not
// check it.
void DeclarerSerialisateursArticle() {
    for (const TClasse* c :
         {&TSerialisateurArticle::ClassType(), &TSerialisateurParametreCardinal::ClassType(),
          &TSerialisateurNumeroArticle::ClassType(), &TSerialisateurNumeroEtGenreArticle::ClassType()})
        static_cast<const TClasseSerialisable*>(c)->DeclarerMetaInfoClasse();
}

namespace {
// Exists only for the effect of its initialiser, which runs before the library's code is normally
// used. C++ fixes no order between the initialisers of different source files, so none of them
// should count on this one.
[[maybe_unused]] const bool cSerialisateursArticleDeclares = [] {
    DeclarerSerialisateursArticle();
    return true;
}();
}  // namespace

}  // namespace orv
