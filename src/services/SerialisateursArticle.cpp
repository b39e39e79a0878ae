/*
 * Article numbers held in service call parameters are written to a stream as table identifiers and
 * turned back into local numbers on reading. A serialiser is bound to one table, or to one table
 * per kind when a sibling parameter says what kind of article the number designates. When a
 * serialiser is itself written out, its tables travel by name and the reader finds them again
 * through the formatter's context. The two Declarer functions attach a serialiser to a named
 * parameter of a proxy's method; the kind variant must also have its references resolved before it
 * can reach the kind parameter's container.
 */
#include "services/SerialisateursArticle.h"

#include "network/tables/CommandesModification.h"
#include "xi/NetXi.h"

namespace orv {

ORV_RESOURCESTRING(SerialisateursArticle_RS_ParametreInconnu, u"Paramètre %s de la méthode %s inconnu");

namespace {

// The reference aliases the container's own storage, so assigning to it changes the argument of
// the call. That storage must hold a 32-bit value.
uint32_t& ValeurCardinal(TConteneurParametre* AConteneur) {
    return *static_cast<uint32_t*>(AConteneur->AdresseValeur());
}

// Without a table the number goes out unchanged, which matches NumeroDIdent on the reading side: 7
// is written as 7 and read as 7.
uint32_t IdentDeNumero(TXiClientServeur_* ATable, uint32_t ANumero) {
    return ATable ? ATable->IdentParNumero(ANumero) : ANumero;
}

// Identifier 0 stands for no article and gives number 0 without a lookup. Without a table the
// identifier itself is taken as the number.
uint32_t NumeroDIdent(TXiClientServeur_* ATable, uint32_t AIdent) {
    if (!ATable) return AIdent;
    return AIdent != 0 ? ATable->NumeroParIdent(AIdent) : 0;
}

void BlocTexteSerialisateur(IFormatter* AFormatter, const QString& ANom, const QString& AValeur) {
    BlocTrace(AFormatter, ANom, [&] { AFormatter->WriteString(AValeur); });
}

// The parameter AParametre of method AMethode of AProxy; raises when there is none.
TInfoParametreServiceInvocable* ParametreDeMethode(IProxyServiceInvocable* AProxy, const QString& AMethode,
                                                   const QString& AParametre,
                                                   TInfoMethodeServiceInvocable** AMethodeTrouvee = nullptr) {
    // A null proxy, or one that is not generic, gives a null cast and index -1, so it ends in the
    // same exception as an unknown method or parameter.
    auto* proxy = dynamic_cast<TProxyGeneriqueServiceInvocable*>(AProxy);
    const int32_t indice = proxy ? proxy->IndiceMethode(AMethode) : -1;
    TInfoMethodeServiceInvocable* methode = indice >= 0 ? proxy->Methode(indice) : nullptr;
    TInfoParametreServiceInvocable* parametre =
        methode ? methode->Parametres.GetParametre(AParametre) : nullptr;
    if (!parametre) throw Exception(SerialisateursArticle_RS_ParametreInconnu, {AParametre, AMethode});
    // Set only once the parameter is found: when the function raises, the caller's pointer keeps
    // its former value.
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
        // One byte is read from the kind's storage, so the kind parameter has to be of a
        // byte-sized type.
        return FConteneurGenreArticle && FConteneurGenreArticle->AdresseValeur()
                   ? *static_cast<const uint8_t*>(FConteneurGenreArticle->AdresseValeur())
                   : 0;
    }

private:
    TConteneurParametre* FConteneurGenreArticle;  // owned by the call's manager
};

}  // namespace

// Returns an empty name for a null table or one whose persistence is not a TNetXi.
// TableArticlesParNom turns an empty name back into null, so an absent table survives the round
// trip.
QString NomTableArticles(TXiClientServeur_* ATable) {
    if (!ATable) return {};
    auto* netXi = dynamic_cast<TNetXi*>(ATable->GetPersistance().get());
    return netXi ? netXi->Nom() : QString();
}

// An empty name, a context without IContexteNetDonnees and a name that leads to no TNetXi all give
// null rather than an error. The serialiser then passes identifiers through unconverted.
TXiClientServeur_* TableArticlesParNom(IFormatter* AFormatter, const QString& ANom) {
    if (ANom.isEmpty()) return nullptr;
    const Ref<IContexteNetDonnees> contexte = Supports<IContexteNetDonnees>(AFormatter->GetContext());
    if (!contexte) return nullptr;
    auto* netXi = dynamic_cast<TNetXi*>(contexte->NetDonneeParNom(ANom));
    return netXi ? netXi->Table() : nullptr;
}

// ---------------------------------------------------------------------------

TConteneurParametre* TSerialisateurParametreCardinal::CreerConteneur(TGestionnaireConteneurs&,
                                                                     const QString& ANom) {
    return new TConteneurParametreValeur(ANom, this);
}

void TSerialisateurParametreCardinal::Copier(const void* ASource, void* ADestination, bool) {
    *static_cast<uint32_t*>(ADestination) = *static_cast<const uint32_t*>(ASource);
}

// A cardinal owns nothing, so finalising only puts back 0, the value that stands for no article.
void TSerialisateurParametreCardinal::Finaliser(void* AAdresse, bool) {
    *static_cast<uint32_t*>(AAdresse) = 0;
}

// ---------------------------------------------------------------------------

void TSerialisateurNumeroArticle::Ecrire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool) {
    AFormatter->WriteCardinal(IdentDeNumero(FTable, ValeurCardinal(AConteneur)));
}

// The conversion happens here, at reading time, so the container holds a local number and not the
// identifier from the stream.
void TSerialisateurNumeroArticle::Lire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool) {
    uint32_t ident = 0;
    AFormatter->ReadCardinal(ident);
    ValeurCardinal(AConteneur) = NumeroDIdent(FTable, ident);
}

void TSerialisateurNumeroArticle::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    AFormatter->WriteString(NomTableArticles(FTable));
}

void TSerialisateurNumeroArticle::Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    QString nom;
    AFormatter->ReadString(nom);
    FTable = TableArticlesParNom(AFormatter, nom);
    // Comes last, once FTable has its new value; the kind variant ends its own Deserialiser in the
    // same way.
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
    // GetOrCreate lets this container be built before or after the one of the kind parameter.
    // While FInfoGenre is unresolved the link is null and ValeurGenre answers 0.
    TConteneurParametre* genre = FInfoGenre ? AGestionnaire.GetOrCreate(FInfoGenre) : nullptr;
    return new TConteneurNumeroEtGenreArticle(ANom, this, genre);
}

// Has to run after Deserialiser, which replaces FNomGenre and clears FInfoGenre.
void TSerialisateurNumeroEtGenreArticle::ResoudreReferences(TInfosParametresParNomComplet& ADictionnaire) {
    FInfoGenre = ADictionnaire.Trouver(FNomGenre);
}

void TSerialisateurNumeroEtGenreArticle::Ecrire(TConteneurParametre* AConteneur, IFormatter* AFormatter,
                                                bool) {
    // The unchecked cast relies on the container coming from this class's CreerConteneur.
    const uint8_t genre = static_cast<TConteneurNumeroEtGenreArticle*>(AConteneur)->ValeurGenre();
    const uint32_t valeur = ValeurCardinal(AConteneur);
    TXiClientServeur_* table = TableDuGenre(genre);
    AFormatter->WriteByte(genre);
    AFormatter->WriteCardinal(IdentDeNumero(table, valeur));
}

void TSerialisateurNumeroEtGenreArticle::Lire(TConteneurParametre* AConteneur, IFormatter* AFormatter, bool) {
    uint8_t genre = 0;
    uint32_t valeur = 0;
    AFormatter->ReadByte(genre);
    AFormatter->ReadCardinal(valeur);
    // The table is chosen from the kind just read from the stream, not from the kind parameter's
    // container, so the result does not depend on which of the two parameters is read first.
    TXiClientServeur_* table = TableDuGenre(genre);
    ValeurCardinal(AConteneur) = NumeroDIdent(table, valeur);
}

void TSerialisateurNumeroEtGenreArticle::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    AFormatter->WriteString(FNomGenre);
    // A null table is written as an empty name instead of being skipped, so that the tables after
    // it keep their positions in the list.
    AFormatter->WriteLongInt(int32_t(FTables.size()));
    for (TXiClientServeur_* t : FTables) AFormatter->WriteString(NomTableArticles(t));
}

void TSerialisateurNumeroEtGenreArticle::Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    AFormatter->ReadString(FNomGenre);
    int32_t nombre = 0;
    // The size check below multiplies in 64 bits: a count of 1073741824 times 4 is 4294967296,
    // which does not fit in 32 bits.
    AFormatter->ReadLongInt(nombre);
    // Each name takes at least its 4-byte length: a count the stream cannot hold is refused.
    if (nombre < 0 || int64_t(nombre) * 4 > AFormatter->GetStream()->Reste()) ErreurLecture();
    FTables.assign(size_t(nombre), nullptr);
    for (auto& t : FTables) {
        QString nom;
        AFormatter->ReadString(nom);
        t = TableArticlesParNom(AFormatter, nom);
    }
    // The former link was found under the previous kind name, so it is dropped until
    // ResoudreReferences runs again.
    FInfoGenre = nullptr;
    OublierPlans();
}

void TSerialisateurNumeroEtGenreArticle::TracerInfoInvocation(IFormatter* AFormatter,
                                                              TypeClasseFormatSerialisation AFormat) {
    TSerialisateurParametreCardinal::TracerInfoInvocation(AFormatter, AFormat);
    BlocTexteSerialisateur(AFormatter, u"InfoParametreGenre"_qs, FNomGenre);
    BlocTrace(AFormatter, u"Tables"_qs, [&] {
        // NIL marks an empty slot; a table that is present but has no name is traced as an empty
        // text.
        for (TXiClientServeur_* t : FTables)
            BlocTexteSerialisateur(AFormatter, u"Table"_qs, t ? NomTableArticles(t) : u"NIL"_qs);
    });
}

// ---------------------------------------------------------------------------

void DeclarerSerialisateurNumeroArticle(IProxyServiceInvocable* AProxy, const QString& AMethode,
                                        const QString& AParametre, TXiClientServeur_* ATable) {
    TInfoParametreServiceInvocable* parametre = ParametreDeMethode(AProxy, AMethode, AParametre);
    parametre->SetSerialisateur(Ref<ISerialisateurParametre>(
        static_cast<ISerialisateurParametre*>(Creer<TSerialisateurNumeroArticle>(ATable))));
}

void DeclarerSerialisateurNumeroEtGenreArticle(IProxyServiceInvocable* AProxy, const QString& AMethode,
                                               const QString& AParametre, int32_t AGenreMax,
                                               const std::vector<TXiClientServeur_*>& ATablesParGenre,
                                               const QString& ANomGenre) {
    TInfoMethodeServiceInvocable* methode = nullptr;
    TInfoParametreServiceInvocable* parametre = ParametreDeMethode(AProxy, AMethode, AParametre, &methode);
    // There is one slot for each kind from 0 to AGenreMax. Missing tables stay null and surplus
    // ones are ignored: with AGenreMax 1 and three tables given, two are kept. A negative maximum
    // gives an empty list.
    std::vector<TXiClientServeur_*> tables(size_t(std::max(AGenreMax + 1, 0)), nullptr);
    for (size_t i = 0; i < tables.size() && i < ATablesParGenre.size(); ++i) tables[i] = ATablesParGenre[i];
    auto* serialisateur = Creer<TSerialisateurNumeroEtGenreArticle>(std::move(tables), ANomGenre);
    parametre->SetSerialisateur(
        Ref<ISerialisateurParametre>(static_cast<ISerialisateurParametre*>(serialisateur)));
    // The dictionary is filled from this method's parameters alone, so ANomGenre must be the full
    // name of a parameter of the same method.
    TInfosParametresParNomComplet dictionnaire;
    methode->Parametres.Enregistrer(dictionnaire);
    serialisateur->ResoudreReferences(dictionnaire);
}

namespace {
// Initialising this constant runs the lambda during static initialisation, which declares the
// three classes' meta-information; the value itself is not used.
[[maybe_unused]] const bool cSerialisateursArticleDeclares = [] {
    for (const TClasse* c :
         {&TSerialisateurParametreCardinal::ClassType(), &TSerialisateurNumeroArticle::ClassType(),
          &TSerialisateurNumeroEtGenreArticle::ClassType()})
        static_cast<const TClasseSerialisable*>(c)->DeclarerMetaInfoClasse();
    return true;
}();
}  // namespace

}  // namespace orv
