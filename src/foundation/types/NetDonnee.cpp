/*
 * Moves a datum between a stream and memory as a chain of steps in which a reported error does not
 * stop the next step. The serialising calls collect those errors and raise them as one exception;
 * reading is split into two halves that share one collector. A table adds a serialiser and a
 * one-record container, both built by Preparer on first need, and its conversions go through that
 * container's native value. The gathering functions at the end serve this chain and outside
 * callers alike.
 */
#include "foundation/types/NetDonnee.h"

namespace orv {

// ---------------------------------------------------------------------------
// TCustomNetDonnee

TCustomNetDonnee::TCustomNetDonnee(TObjetInterfacable* AProprietaire, const QString& ANom, bool ALibererAZero)
    : TObjetSerialisable(ALibererAZero),
      FOnDelete(std::make_unique<TMulticastEvent<TOnDeleteCustomNetDonnee>>()),
      FNom(ANom),
      FProprietaire(AProprietaire) {
    // Found without counting: a release here could end an owner nobody holds yet.
    FInfosNetBase = dynamic_cast<IInfosNetBase*>(AProprietaire);
}

// The derived parts are already gone when the handlers run, so a handler can use what this base
// class holds, such as the name or the owner, but not a step of the concrete datum.
TCustomNetDonnee::~TCustomNetDonnee() {
    FOnDelete->Diffuser(this);
    FOnDelete.reset();
    FInfosNetBase = nullptr;
}

// The flag changes before the hook runs, so a hook that reads GetEnvoiPartiel sees the new state.
// Setting true, true, false gives one DebuterEnvoiPartiel and one TerminerEnvoiPartiel.
void TCustomNetDonnee::SetEnvoiPartiel(bool AValeur) {
    if (AValeur == FEnvoiPartiel) return;
    FEnvoiPartiel = AValeur;
    if (AValeur)
        DebuterEnvoiPartiel();
    else
        TerminerEnvoiPartiel();
}

namespace {

// Runs every step, each with a fresh error slot, and gathers what they report into
// ACollecte, one error titled with the datum's name.
template <class... Etapes>
void RecueillirEtapes(const TResourceString& ATitre, const QString& ANom, Ref<IResultat>& ACollecte,
                      Etapes&&... AEtapes) {
    // The slot is new for each step, so a step finds it nil even after an earlier one failed. The
    // comma fold keeps the steps in the order given; an exception thrown by one leaves the fold,
    // and the later ones do not run.
    auto executer = [&](auto&& etape) {
        Ref<IResultat> erreur;
        etape(erreur);
        AjouterResultatAErreurFmt(erreur.get(), ACollecte, LoadResString(ATitre), {ANom});
    };
    (executer(AEtapes), ...);
}

// The same from nothing gathered, then raises what was as E.
template <class E, class... Etapes>
void ExecuterEtapes(const TResourceString& ATitre, const QString& ANom, Etapes&&... AEtapes) {
    Ref<IResultat> collecte;
    RecueillirEtapes(ATitre, ANom, collecte, std::forward<Etapes>(AEtapes)...);
    if (collecte) throw E(collecte);
}

}  // namespace

// ApresEcriture runs even when EcrireDonnees reported an error, so an override cannot take the
// data as fully written.
void TCustomNetDonnee::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    ExecuterEtapes<EExceptionSerializationNetDonnee>(
        NetDonnee_RS_ErreurSerialisation, FNom, [&](Ref<IResultat>& e) { AvantEcriture(e); },
        [&](Ref<IResultat>& e) { EcrireEntete(AFormatter, e); },
        [&](Ref<IResultat>& e) { EcrireDonnees(AFormatter, e); },
        [&](Ref<IResultat>& e) { ApresEcriture(e); });
}

// One collector passes through both halves, so an error from LireEntete and one from ApresLecture
// end under the same title.
void TCustomNetDonnee::Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    Ref<IResultat> collecte;
    LireSansTerminer(AFormatter, collecte);
    TerminerLecture(collecte);
}

// Raises nothing for reported errors: the caller must hand ACollecte on to TerminerLecture, or
// they are lost.
void TCustomNetDonnee::LireSansTerminer(IFormatter* AFormatter, Ref<IResultat>& ACollecte) {
    RecueillirEtapes(
        NetDonnee_RS_ErreurDeserialisation, FNom, ACollecte, [&](Ref<IResultat>& e) { AvantLecture(e); },
        [&](Ref<IResultat>& e) { LireEntete(AFormatter, e); },
        [&](Ref<IResultat>& e) { LireDonnees(AFormatter, e); });
}

void TCustomNetDonnee::TerminerLecture(Ref<IResultat>& ACollecte) {
    RecueillirEtapes(NetDonnee_RS_ErreurDeserialisation, FNom, ACollecte,
                     [&](Ref<IResultat>& e) { ApresLecture(e); });
    // Also raises for errors that came in with ACollecte, even when ApresLecture itself reported
    // none.
    if (ACollecte) throw EExceptionDeserializationNetDonnee(ACollecte);
}

// ---------------------------------------------------------------------------
// TCustomNetTable

TCustomNetTable::TCustomNetTable(TObjetInterfacable* AProprietaire, std::initializer_list<uint8_t> AVersion,
                                 const QString& ANom, bool ALibererAZero)
    : TCustomNetDonnee(AProprietaire, ANom, ALibererAZero),
      FGestionnaireConteneurs(std::make_unique<TGestionnaireConteneurs>()) {
    SetVersion(AVersion);
}

TCustomNetTable::~TCustomNetTable() {
    // The value is ended first, while its serialiser still lives. A table never prepared has no
    // container to end.
    if (FConteneurArticle) LibererConteneurArticle(FConteneurArticle.get());
    FConteneurArticle.reset();
    FGestionnaireConteneurs.reset();
}

// The order matters: the serialiser is made from the options, and the container is made by the
// serialiser. FPrepare is set last, so a failure on the way leaves the table to be prepared again
// at the next need.
void TCustomNetTable::Preparer() {
    if (FPrepare) return;
    FOptionsArticle = OptionsArticle();
    // The default options pack to 0 + 256 + 65536 = 65792.
    Ref<ISerialisateurParametre> serialisateur = CreerSerialisateurArticle(FOptionsArticle.Packer());
    // Without this stop, making the container would ask SerialisateurArticle for the missing
    // serialiser, which would call Preparer again without end.
    if (!serialisateur) throw EInvalidOperation(NetDonnee_RS_SansSerialisateurArticle, {ClassName()});
    FSerialisateurArticle = serialisateur;
    FConteneurArticle = CreerConteneurArticle(*FGestionnaireConteneurs, ClassName());
    FPrepare = true;
}

std::unique_ptr<TConteneurParametre> TCustomNetTable::CreerConteneurArticle(
    TGestionnaireConteneurs& AGestionnaire, const QString& ANom) {
    return std::unique_ptr<TConteneurParametre>(SerialisateurArticle()->CreerConteneur(AGestionnaire, ANom));
}

void TCustomNetTable::LibererConteneurArticle(TConteneurParametre* AConteneur) {
    // Reads the field, not SerialisateurArticle(), so that releasing never starts a preparation,
    // whose virtual operations would be out of reach from the destructor.
    if (AConteneur && FSerialisateurArticle) FSerialisateurArticle->LibererConteneur(AConteneur, false);
}

int32_t TCustomNetTable::TailleArticleNet() {
    return SerialisateurArticle()->Taille();
}

void TCustomNetTable::ConvertirNetVersArticle(TConteneurParametre* AConteneur, void* AArticle,
                                              Ref<IResultat>& AErreur, bool AOption) {
    NetVersArticle(AConteneur->AdresseValeur(), AArticle, AErreur, AOption);
}

void TCustomNetTable::ConvertirArticleVersNet(const void* AArticle, TConteneurParametre* AConteneur,
                                              Ref<IResultat>& AErreur, uint32_t ANumero, bool AOption) {
    // Otherwise a reused container could keep a value of the previous record in a field that
    // ArticleVersNet leaves alone.
    SerialisateurArticle()->Finaliser(AConteneur->AdresseValeur(), false);
    ArticleVersNet(AArticle, AConteneur->AdresseValeur(), AErreur, ANumero, AOption);
}

Ref<ISerialisateurParametre> SerialisateurParametrePourType(const TypeDesc* ATypeInfo, int32_t ATaille,
                                                            int32_t AOptions) {
    // With 65792 bits 16 to 23 hold 1 and the type information is used; with 256 they hold 0 and
    // ATaille decides.
    if (TypeOptionsArticleNet::SerialisationParRTTIDe(AOptions))
        return SerialisateurParametreAuto(ATypeInfo ? ATypeInfo->Nom : QString(), ATypeInfo);
    return Ref<ISerialisateurParametre>(Creer<TSerialisateurParametreRaw>(ATaille, true));
}

// ---------------------------------------------------------------------------
// Gathering results

namespace {

Ref<IResultat> ResultatDe(TObjetInterfacable* AObjet) {
    return AObjet ? Supports<IResultat>(static_cast<IInterface*>(AObjet)) : Ref<IResultat>();
}

// The title comes as a callable so that its text is built only when an error has to be created.
template <class Titre>
void AjouterAErreur(IResultat* AResultat, Ref<IErreur>& AErreur, Titre&& ATitre) {
    if (!AResultat) return;
    if (!AErreur) AErreur = Ref<IErreur>(static_cast<IErreur*>(Creer<TErreur>(ATitre())));
    AErreur->AjouterResultat(AResultat);
}

}  // namespace

void AjouterObjetResultatAErreur(TObjetInterfacable* AObjet, Ref<IErreur>& AErreur, const QString& ATitre) {
    // The temporary reference lives until the end of the statement, which keeps the pointer valid
    // during the call.
    AjouterAErreur(ResultatDe(AObjet).get(), AErreur, [&] { return ATitre; });
}

void AjouterResultatAErreur(IResultat* AResultat, Ref<IErreur>& AErreur, const QString& ATitre) {
    AjouterAErreur(AResultat, AErreur, [&] { return ATitre; });
}

void AjouterObjetResultatAErreurFmt(TObjetInterfacable* AObjet, Ref<IErreur>& AErreur, QStringView AFormat,
                                    std::initializer_list<FormatArg> AArgs) {
    AjouterAErreur(ResultatDe(AObjet).get(), AErreur, [&] { return Format(AFormat, AArgs); });
}

void AjouterResultatAErreurFmt(IResultat* AResultat, Ref<IResultat>& AReceveur, QStringView AFormat,
                               std::initializer_list<FormatArg> AArgs) {
    if (!AResultat) return;
    // Only the first result sets the title; a later call with another format adds to the existing
    // error and its own title is not used.
    if (!AReceveur) AReceveur = NouveauResultat<TErreur>(Format(AFormat, AArgs));
    AReceveur->AjouterResultat(AResultat);
}

}  // namespace orv
