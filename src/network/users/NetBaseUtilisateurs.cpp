/*
 * Converts the users base between its in-memory records and the forms written to files and
 * streams, and saves it after each change. Records refer to one another by record number in memory
 * and by ident once written, so the conversions look each reference up in the table it points to
 * and collect the failures instead of raising. The version of the base decides which form of users
 * and groups is created, older forms sharing their common fields through templates. The running
 * state of the server profiles travels apart, in a control block. Saves can be deferred and
 * grouped, and a failed one is remembered so that a later call tries again.
 */
#include "network/users/NetBaseUtilisateurs.h"

#include "foundation/application/JournauxEvenements.h"
#include "foundation/runtime/Format.h"
#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/FichierReseau.h"
#include "network/tables/PersonnalisationNetBaseSimple.h"
#include "persistance/SessionDeTravail.h"

namespace orv {

namespace {

Ref<IResultat> TexteErreur(const QString& ATexte) {
    return NouveauResultat<TErreur>(ATexte);
}

// A null table still gets a name, the "obsolete table" text, so that an error can be worded when
// the table referred to does not exist.
QString NomClasse(TXiClientServeur_* ATable) {
    return ATable ? ATable->ClassName() : LoadResString(NetBaseUtilisateurs_RS_TableObsolete);
}

// Common path of both directions: ALecture true turns an ident into a record number, false does
// the reverse, and the wording of the error follows. It never raises for a bad reference: it adds
// to AErreurs and returns 0, so one pass can gather several errors.
uint32_t Convertir(TXiClientServeur_* ATable, uint32_t AValeur, bool AZeroErreur, uint32_t ADefaut,
                   bool AUtiliserDefaut, Ref<IResultat>& AErreurs, TXiClientServeur_* ATableTraitee,
                   bool ALecture) {
    // A result of 0 means "not found", so it falls through to the cases below, as does any value
    // when the table is null.
    if (AValeur != 0 && ATable) {
        const uint32_t r = ALecture ? ATable->NumeroParIdent(AValeur) : ATable->IdentParNumero(AValeur);
        if (r != 0) return r;
    }
    // Zero is "no reference" unless the caller requires one. With AZeroErreur false, 0 gives 0
    // silently, while an unknown 12 gives the default if allowed, otherwise an error and 0.
    if (AValeur == 0 && !AZeroErreur) return 0;
    if (AUtiliserDefaut) return ADefaut;
    const QString texte =
        Format(LoadResString(ALecture ? NetBaseUtilisateurs_RS_IdentInexistant
                                      : NetBaseUtilisateurs_RS_NumeroInexistant),
               {Format(LoadResString(NetBaseUtilisateurs_RS_ArticleInexistant), {NomClasse(ATable)}),
                int32_t(AValeur)});
    // The inner text names the table searched and the value; the outer one names the table being
    // converted, so the message tells both ends of the broken reference.
    AjouterResultatAErreurFmt(TexteErreur(texte).get(), AErreurs,
                              LoadResString(ALecture ? NetBaseUtilisateurs_RS_ErreurDeserialisation
                                                     : NetBaseUtilisateurs_RS_ErreurSerialisation),
                              {NomClasse(ATableTraitee)});
    return 0;
}

bool VersionAvant(const TypeVersion& AVersion, std::initializer_list<uint8_t> ALimite) {
    return !AVersion.Numeros.isEmpty() && TypeVersion(AVersion, 3) < TypeVersion(ALimite);
}

// The record number of the Vilmoth account AIdent (0 for none), through the base's table.
uint32_t NumeroVilmoth(TNetXiBaseUtilisateurs& ANet, uint32_t AIdent, Ref<IResultat>& AErreurs) {
    // The account is optional, hence AZeroErreur false: ident 0 stays 0 without an error. An ident
    // that no account has is reported against the table being read and also becomes 0.
    TBaseXiUtilisateurs* base = ANet.NetBaseUtilisateurs()->BaseXiUtilisateurs();
    return IdentVersNumero(base ? base->Vilmoth() : nullptr, AIdent, false, 0, false, AErreurs, ANet.Table());
}

uint32_t IdentVilmoth(TNetXiBaseUtilisateurs& ANet, uint32_t ANumero, Ref<IResultat>& AErreurs) {
    TBaseXiUtilisateurs* base = ANet.NetBaseUtilisateurs()->BaseXiUtilisateurs();
    return NumeroVersIdent(base ? base->Vilmoth() : nullptr, ANumero, false, 0, false, AErreurs,
                           ANet.Table());
}

// Rights read from a base that the application "Tarquo" wrote belong to that application.
void RangerDroitsTarquo(TNetXiBaseUtilisateurs& ANet, TypeGroupeUtilisateurs& ARecord) {
    if (ANet.NetBaseUtilisateurs()->Version().NomApplication.compare(QString::fromUtf16(cApplicationTarquo),
                                                                     Qt::CaseInsensitive) != 0)
        return;
    ARecord.DroitsTarquo = ARecord.Droits;
    ARecord.Droits.clear();
}

// What a net table of a users base is created as: version any, its tag.
template <class N>
TInstanciateurNetXi InstanciateurNetXi(TNetBaseUtilisateurs* ANetBase, const char16_t* ATag) {
    // Only the table and the in-memory base handed in at creation are used; the versions, the
    // session and the name are ignored. The function keeps the tag as a pointer, so it must be
    // given a constant that outlives it.
    return [ANetBase, ATag](TNetBase*, const TypeVersion&, const TypeVersion&, ISessionDeTravail*,
                            const QString&, TXiClientServeur_* ATable, TBaseXi* ABaseXi) -> TNetXi* {
        return new N(ANetBase, ABaseXi, ATable, QString::fromUtf16(ATag));
    };
}

}  // namespace

Ref<IPersonnalisationNetBase> CreerPersonnalisationBaseUtilisateurs() {
    return Ref<IPersonnalisationNetBase>(
        Creer<TPersonnalisationNetBaseSimple>(PKX_BASEUTILISATEUR, TypeVersion{3, 0, 2, 255}));
}

uint32_t IdentVersNumero(TXiClientServeur_* ATable, uint32_t AIdent, bool AZeroErreur, uint32_t ADefaut,
                         bool AUtiliserDefaut, Ref<IResultat>& AErreurs, TXiClientServeur_* ATableLue) {
    // Reading direction: idents come from the file or stream, while record numbers have a meaning
    // only inside this in-memory base.
    return Convertir(ATable, AIdent, AZeroErreur, ADefaut, AUtiliserDefaut, AErreurs, ATableLue, true);
}

uint32_t NumeroVersIdent(TXiClientServeur_* ATable, uint32_t ANumero, bool AZeroErreur, uint32_t ADefaut,
                         bool AUtiliserDefaut, Ref<IResultat>& AErreurs, TXiClientServeur_* ATableEcrite) {
    return Convertir(ATable, ANumero, AZeroErreur, ADefaut, AUtiliserDefaut, AErreurs, ATableEcrite, false);
}

// ---------------------------------------------------------------------------
// TNetXiBaseUtilisateurs

TNetXiBaseUtilisateurs::TNetXiBaseUtilisateurs(TNetBaseUtilisateurs* ANetBase, TBaseXi* ABase,
                                               TXiClientServeur_* ATable, const QString& ATag)
    : TNetXi(ANetBase, ABase, ATable, ATag, nullptr, QByteArray()), FNetBase(ANetBase) {}

void TNetXiBaseUtilisateurs::ApresOperationArticle(int32_t AOperation, uint32_t ANumero) {
    // The inherited handling runs first, so that the save started below sees the operation
    // complete. Any operation on any table of this base leads to a save, unless saves are
    // deferred.
    TNetXi::ApresOperationArticle(AOperation, ANumero);
    FNetBase->EnregistrerApresModification();
}

// ---------------------------------------------------------------------------
// Conversions

void TNetVilmothUTI::DepuisNet(const TypeNetVilmoth& ANet, TypeVilmoth& ARecord, Ref<IResultat>&) {
    // Synchronise is not set here, unlike in the other conversions to records.
    // RemplacerDepuisFormateur marks the accounts itself before merging; without that mark the
    // merge would not keep them.
    ARecord.Ident = ANet.Ident;
    ARecord.Email = ANet.Email;
    ARecord.MotDePasse = ANet.MotDePasse;
    ARecord.Guid = ANet.Guid;
    ARecord.Etat = ANet.Etat;
    ARecord.Details = ANet.Details;
}

void TNetVilmothUTI::VersNet(const TypeVilmoth& ARecord, TypeNetVilmoth& ANet, Ref<IResultat>&) {
    ANet.Ident = ARecord.Ident;
    ANet.Email = ARecord.Email;
    ANet.MotDePasse = ARecord.MotDePasse;
    ANet.Guid = ARecord.Guid;
    ANet.Etat = ARecord.Etat;
    ANet.Details = ARecord.Details;
}

void TNetProfilServeur::DepuisNet(const TypeNetProfilServeur& ANet, TypeProfilServeur& ARecord,
                                  Ref<IResultat>&) {
    // Charge and EnService are not part of this form: they describe the running state and arrive
    // through LireControle, which must therefore run after the profiles are read.
    ARecord.Ident = ANet.Ident;
    ARecord.Nom = ANet.Nom;
    ARecord.PortTcpEcoute = ANet.PortTcpEcoute;
    ARecord.BaseAssociee = ANet.BaseAssociee;
    ARecord.PosteHote = ANet.PosteHote;
    ARecord.AdresseHote.Adresse = ANet.AdresseHote;
    ARecord.Iconifier = ANet.Iconifier;
    ARecord.DemarrerEnService = ANet.DemarrerEnService;
    ARecord.Synchronise = true;
}

void TNetProfilServeur::VersNet(const TypeProfilServeur& ARecord, TypeNetProfilServeur& ANet,
                                Ref<IResultat>&) {
    ANet.Ident = ARecord.Ident;
    ANet.Nom = ARecord.Nom;
    ANet.PortTcpEcoute = ARecord.PortTcpEcoute;
    ANet.BaseAssociee = ARecord.BaseAssociee;
    ANet.PosteHote = ARecord.PosteHote;
    ANet.AdresseHote = ARecord.AdresseHote.Adresse;
    ANet.Iconifier = ARecord.Iconifier;
    ANet.DemarrerEnService = ARecord.DemarrerEnService;
}

// Writes a marker, the number of profiles, then for each its ident, two states and a time.
// LireControle reads the same sequence, so a change to one must be made in the other. Without a
// table the block is still written, with a count of 0.
void TNetProfilServeur::EcrireControle(IFormatter* AFormatter) {
    AFormatter->WriteCardinal(cControleProfilsServeur);
    TXiClientServeur_* table = Table();
    const std::vector<uint32_t> numeros = table ? table->ListeNumeros() : std::vector<uint32_t>();
    AFormatter->WriteInteger(int32_t(numeros.size()));
    std::vector<std::pair<uint32_t, const TypeProfilServeur*>> parIdent;
    for (uint32_t n : numeros) {
        // Points into the table's own record rather than a copy, so the table must not be changed
        // until the block is written.
        const auto* p = static_cast<const TypeProfilServeur*>(table->ContenuArticle(table->Article(n)));
        parIdent.emplace_back(p->Ident, p);
    }
    // Sorting by ident makes the block independent of the record order: profiles stored with
    // idents 7 then 3 are written as 3 then 7. The reader finds each by ident and does not rely on
    // this order.
    std::sort(parIdent.begin(), parIdent.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [ident, p] : parIdent) {
        AFormatter->WriteCardinal(ident);
        AFormatter->WriteBoolean(p->Charge);
        AFormatter->WriteBoolean(p->EnService);
        AFormatter->WriteDateTime(0);  // the activation time: the profile record keeps none
    }
}

void TNetProfilServeur::LireControle(IFormatter* AFormatter) {
    // The formatter reports a failed read by a negative result. Turning it into an exception at
    // once prevents a default value from being applied as if it had been read.
    const auto lire = [](int32_t ALu) {
        if (ALu < 0)
            throw EExceptionLectureFichier(TexteErreur(LoadResString(NetBaseUtilisateurs_RS_Decalage)));
    };
    uint32_t magique = 0;
    lire(AFormatter->ReadCardinal(magique));
    // A wrong marker means the position in the stream is off, typically because the image before
    // it was not consumed exactly; nothing after it could be read sensibly.
    if (magique != cControleProfilsServeur)
        throw EExceptionLectureFichier(TexteErreur(LoadResString(NetBaseUtilisateurs_RS_Decalage)));
    int32_t nombre = 0;
    lire(AFormatter->ReadInteger(nombre));
    // Checked before any entry is applied: with 3 profiles in the base and 2 announced, the block
    // does not belong to this set of profiles and no state is changed.
    if (nombre != NombreArticles())
        throw EExceptionLectureFichier(TexteErreur(LoadResString(NetBaseUtilisateurs_RS_DecalageNombre)));
    auto* table = static_cast<TXiClientServeur<TypeProfilServeur>*>(Table());
    for (int32_t i = 0; i < nombre; ++i) {
        uint32_t ident = 0;
        bool charge = false, enService = false;
        TDateTime heure = 0;
        // The whole entry is read before the ident is looked up, so that skipping an unknown
        // profile still leaves the stream at the start of the next one. The time is read only to
        // move past it.
        lire(AFormatter->ReadCardinal(ident));
        lire(AFormatter->ReadBoolean(charge));
        lire(AFormatter->ReadBoolean(enService));
        lire(AFormatter->ReadDateTime(heure));
        const uint32_t n = table ? table->NumeroParIdent(ident) : 0;
        if (n == 0) continue;
        TypeProfilServeur p;
        // The record is read, changed and put back, so that the fields the block does not carry
        // keep their values.
        table->LireArticle(n, p);
        p.Charge = charge;
        p.EnService = enService;
        table->ModifierArticleSansControle(n, p);
    }
}

template <>
void TNetUtilisateur::DepuisNet(const TypeNetUtilisateur& ANet, TypeUtilisateur& ARecord,
                                Ref<IResultat>& AErreurs) {
    ARecord.Ident = ANet.Ident;
    ARecord.GenreUtilisateur = TypeGenreUtilisateur(ANet.GenreUtilisateur);
    ARecord.Civilite = ANet.Civilite;
    ARecord.Nom = ANet.Nom;
    ARecord.Prenom = ANet.Prenom;
    // The login and the password travel as hexadecimal text and are decoded by their own types;
    // VersNet uses the matching encoders.
    ARecord.LoginUtilisateur.DepuisHexa(ANet.LoginUtilisateurHexa);
    ARecord.MotDePasse.SetValeurHexa(ANet.MotDePasseHexa);
    ARecord.MDPModifiable = ANet.MDPModifiable;
    ARecord.AdminPotentiel = ANet.AdminPotentiel;
    ARecord.Email = ANet.Email;
    ARecord.NumTelephoneFixe = ANet.NumTelephoneFixe;
    ARecord.NumTelephonePortable = ANet.NumTelephonePortable;
    ARecord.IdentifiantLDAP = ANet.IdentifiantLDAP;
    ARecord.IdentifiantCAS = ANet.IdentifiantCAS;
    // An unknown account does not reject the user: the error joins AErreurs and the user is kept
    // without an account.
    ARecord.NumeroVilmoth = NumeroVilmoth(*this, ANet.IdentVilmoth, AErreurs);
    // The merge of a base received by stream keeps only rows with this mark, so a conversion that
    // forgot it would lose its rows there.
    ARecord.Synchronise = true;
}

template <>
void TNetUtilisateur::VersNet(const TypeUtilisateur& ARecord, TypeNetUtilisateur& ANet,
                              Ref<IResultat>& AErreurs) {
    ANet.Ident = ARecord.Ident;
    ANet.GenreUtilisateur = ARecord.GenreUtilisateur;
    ANet.Civilite = ARecord.Civilite;
    ANet.Nom = ARecord.Nom;
    ANet.Prenom = ARecord.Prenom;
    ANet.LoginUtilisateurHexa = ARecord.LoginUtilisateur.VersHexa();
    ANet.MotDePasseHexa = ARecord.MotDePasse.GetValeurHexa();
    ANet.MDPModifiable = ARecord.MDPModifiable;
    ANet.AdminPotentiel = ARecord.AdminPotentiel;
    ANet.Email = ARecord.Email;
    ANet.NumTelephoneFixe = ARecord.NumTelephoneFixe;
    ANet.NumTelephonePortable = ARecord.NumTelephonePortable;
    ANet.IdentifiantLDAP = ARecord.IdentifiantLDAP;
    ANet.IdentifiantCAS = ARecord.IdentifiantCAS;
    ANet.IdentVilmoth = IdentVilmoth(*this, ARecord.NumeroVilmoth, AErreurs);
}

namespace {

// The fields the older user forms share with the current one.
template <class N>
void UtilisateurAncienDepuisNet(const N& ANet, TypeUtilisateur& ARecord) {
    // The older forms hold a single name, which goes to Nom. Title, first name and telephone
    // numbers do not exist in them, so those fields stay as the caller's record had them.
    ARecord.Ident = ANet.Ident;
    ARecord.GenreUtilisateur = TypeGenreUtilisateur(ANet.GenreUtilisateur);
    ARecord.Nom = ANet.NomUtilisateur;
    ARecord.LoginUtilisateur.DepuisHexa(ANet.LoginUtilisateurHexa);
    ARecord.MotDePasse.SetValeurHexa(ANet.MotDePasseHexa);
    ARecord.MDPModifiable = ANet.MDPModifiable;
    ARecord.AdminPotentiel = ANet.AdminPotentiel;
    ARecord.Email = ANet.Email;
    ARecord.IdentifiantLDAP = ANet.IdentifiantLDAP;
    ARecord.Synchronise = true;
}

// Mirror of UtilisateurAncienDepuisNet: a field added to one must be added to the other. The
// account is left to the callers, because only one of the two older forms has it.
template <class N>
void UtilisateurAncienVersNet(const TypeUtilisateur& ARecord, N& ANet) {
    ANet.Ident = ARecord.Ident;
    ANet.GenreUtilisateur = ARecord.GenreUtilisateur;
    ANet.NomUtilisateur = ARecord.Nom;
    ANet.LoginUtilisateurHexa = ARecord.LoginUtilisateur.VersHexa();
    ANet.MotDePasseHexa = ARecord.MotDePasse.GetValeurHexa();
    ANet.MDPModifiable = ARecord.MDPModifiable;
    ANet.AdminPotentiel = ARecord.AdminPotentiel;
    ANet.Email = ARecord.Email;
    ANet.IdentifiantLDAP = ARecord.IdentifiantLDAP;
}

template <class N>
void GroupeDepuisNet(const N& ANet, TypeGroupeUtilisateurs& ARecord) {
    // Holds what the three group forms have in common. The account and DroitsTarquo are left to
    // each form, since not all of them carry these fields.
    ARecord.Ident = ANet.Ident;
    ARecord.Nom = ANet.Nom;
    ARecord.Autorisations = TypeGenreAutorisation(ANet.Autorisations);
    ARecord.Droits = ANet.Droits;
    ARecord.DeconnexionAuto = ANet.DeconnexionAuto;
    ARecord.DelaiDeconnexion = ANet.DelaiDeconnexion;
    ARecord.Synchronise = true;
}

template <class N>
void GroupeVersNet(const TypeGroupeUtilisateurs& ARecord, N& ANet) {
    ANet.Ident = ARecord.Ident;
    ANet.Nom = ARecord.Nom;
    ANet.Autorisations = ARecord.Autorisations;
    ANet.Droits = ARecord.Droits;
    ANet.DeconnexionAuto = ARecord.DeconnexionAuto;
    ANet.DelaiDeconnexion = ARecord.DelaiDeconnexion;
}

}  // namespace

template <>
void TNetUtilisateurAvant_3_0_2::DepuisNet(const TypeNetUtilisateurAvant_3_0_2& ANet,
                                           TypeUtilisateur& ARecord, Ref<IResultat>& AErreurs) {
    UtilisateurAncienDepuisNet(ANet, ARecord);
    // The form before 3.0.2 already knows the account, unlike the one before 3.0.1, whose
    // conversion leaves NumeroVilmoth untouched.
    ARecord.NumeroVilmoth = NumeroVilmoth(*this, ANet.IdentVilmoth, AErreurs);
}

template <>
void TNetUtilisateurAvant_3_0_2::VersNet(const TypeUtilisateur& ARecord, TypeNetUtilisateurAvant_3_0_2& ANet,
                                         Ref<IResultat>& AErreurs) {
    UtilisateurAncienVersNet(ARecord, ANet);
    ANet.IdentVilmoth = IdentVilmoth(*this, ARecord.NumeroVilmoth, AErreurs);
}

template <>
void TNetUtilisateurAvant_3_0_1::DepuisNet(const TypeNetUtilisateurAvant_3_0_1& ANet,
                                           TypeUtilisateur& ARecord, Ref<IResultat>&) {
    UtilisateurAncienDepuisNet(ANet, ARecord);
}

template <>
void TNetUtilisateurAvant_3_0_1::VersNet(const TypeUtilisateur& ARecord, TypeNetUtilisateurAvant_3_0_1& ANet,
                                         Ref<IResultat>&) {
    UtilisateurAncienVersNet(ARecord, ANet);
}

template <>
void TNetGroupeUtilisateurs::DepuisNet(const TypeNetGroupeUtilisateurs& ANet, TypeGroupeUtilisateurs& ARecord,
                                       Ref<IResultat>& AErreurs) {
    GroupeDepuisNet(ANet, ARecord);
    ARecord.NumeroVilmoth = NumeroVilmoth(*this, ANet.IdentVilmoth, AErreurs);
    ARecord.DroitsTarquo = ANet.DroitsTarquo;
}

template <>
void TNetGroupeUtilisateurs::VersNet(const TypeGroupeUtilisateurs& ARecord, TypeNetGroupeUtilisateurs& ANet,
                                     Ref<IResultat>& AErreurs) {
    GroupeVersNet(ARecord, ANet);
    ANet.IdentVilmoth = IdentVilmoth(*this, ARecord.NumeroVilmoth, AErreurs);
    ANet.DroitsTarquo = ARecord.DroitsTarquo;
}

template <>
void TNetGroupeUtilisateursAvant_3_0_2::DepuisNet(const TypeNetGroupeUtilisateursAvant_3_0_2& ANet,
                                                  TypeGroupeUtilisateurs& ARecord, Ref<IResultat>& AErreurs) {
    GroupeDepuisNet(ANet, ARecord);
    ARecord.NumeroVilmoth = NumeroVilmoth(*this, ANet.IdentVilmoth, AErreurs);
    // Must follow GroupeDepuisNet, because it works on the Droits just copied. The current form
    // has a field of its own for DroitsTarquo and needs no such step.
    RangerDroitsTarquo(*this, ARecord);
}

template <>
void TNetGroupeUtilisateursAvant_3_0_2::VersNet(const TypeGroupeUtilisateurs& ARecord,
                                                TypeNetGroupeUtilisateursAvant_3_0_2& ANet,
                                                Ref<IResultat>& AErreurs) {
    GroupeVersNet(ARecord, ANet);
    ANet.IdentVilmoth = IdentVilmoth(*this, ARecord.NumeroVilmoth, AErreurs);
}

template <>
void TNetGroupeUtilisateursAvant_3_0_1::DepuisNet(const TypeNetGroupeUtilisateursAvant_3_0_1& ANet,
                                                  TypeGroupeUtilisateurs& ARecord, Ref<IResultat>&) {
    GroupeDepuisNet(ANet, ARecord);
    RangerDroitsTarquo(*this, ARecord);
}

template <>
void TNetGroupeUtilisateursAvant_3_0_1::VersNet(const TypeGroupeUtilisateurs& ARecord,
                                                TypeNetGroupeUtilisateursAvant_3_0_1& ANet, Ref<IResultat>&) {
    GroupeVersNet(ARecord, ANet);
}

void TNetAffectationUtilisateur::DepuisNet(const TypeNetAffectationUtilisateur& ANet,
                                           TypeAffectationUtilisateur& ARecord, Ref<IResultat>& AErreurs) {
    TBaseXiUtilisateurs* base = NetBaseUtilisateurs()->BaseXiUtilisateurs();
    ARecord.Ident = ANet.Ident;
    // All three references are required, hence AZeroErreur true: an assignment whose group ident
    // is 0 is reported, whereas a user without an account is not. Each failed reference adds its
    // own error, so a single row can report up to three.
    ARecord.NumeroProfilServeur = IdentVersNumero(base ? base->ProfilsServeur() : nullptr,
                                                  ANet.IdentProfilServeur, true, 0, false, AErreurs, Table());
    ARecord.NumeroUtilisateur = IdentVersNumero(base ? base->Utilisateurs() : nullptr, ANet.IdentUtilisateur,
                                                true, 0, false, AErreurs, Table());
    ARecord.NumeroGroupeUtilisateurs = IdentVersNumero(
        base ? base->Groupes() : nullptr, ANet.IdentGroupeUtilisateurs, true, 0, false, AErreurs, Table());
    ARecord.Synchronise = true;
}

void TNetAffectationUtilisateur::VersNet(const TypeAffectationUtilisateur& ARecord,
                                         TypeNetAffectationUtilisateur& ANet, Ref<IResultat>& AErreurs) {
    TBaseXiUtilisateurs* base = NetBaseUtilisateurs()->BaseXiUtilisateurs();
    ANet.Ident = ARecord.Ident;
    // The same strictness applies when writing: a number of 0, or one that is no longer in its
    // table, is reported and written as ident 0.
    ANet.IdentProfilServeur = NumeroVersIdent(base ? base->ProfilsServeur() : nullptr,
                                              ARecord.NumeroProfilServeur, true, 0, false, AErreurs, Table());
    ANet.IdentUtilisateur = NumeroVersIdent(base ? base->Utilisateurs() : nullptr, ARecord.NumeroUtilisateur,
                                            true, 0, false, AErreurs, Table());
    ANet.IdentGroupeUtilisateurs =
        NumeroVersIdent(base ? base->Groupes() : nullptr, ARecord.NumeroGroupeUtilisateurs, true, 0, false,
                        AErreurs, Table());
}

// ---------------------------------------------------------------------------
// TNetBaseUtilisateurs

TNetBaseUtilisateurs::TNetBaseUtilisateurs(TMulticastEventsManager* AGestionnaireEvenements,
                                           Ref<IPersonnalisationNetBase> APersonnalisation,
                                           TBaseXiUtilisateurs* ABaseXi, TypeOptionsNetBase AOptions)
    : TNetBase(0, AGestionnaireEvenements, std::move(APersonnalisation), AOptions, ABaseXi),
      FBaseXiUtilisateurs(ABaseXi),
      FVersion({3, 0, 2, 0}) {}

void TNetBaseUtilisateurs::DefinirVersion(const QString& AApplication, uint8_t ANumero,
                                          const QStringList& AAutres) {
    // ANumero is only the last of the four numbers: 0 gives 3.0.2.0. The choice of table forms
    // does not look at it.
    FVersion = TypeVersion({3, 0, 2, ANumero}, AApplication);
    // Stored in upper case because ApplicationAcceptee looks names up in upper case. Repeated
    // calls add to the set; names accepted earlier stay accepted.
    for (const QString& a : AAutres) FApplicationsAcceptees.insert(a.toUpper());
    // A new base gets its tables at once; a base read keeps the forms of its version.
    if (GetVersionBase().Numeros.isEmpty()) SetVersion(FVersion, true);
}

// The base's own application is compared first, ignoring case, then the additional ones: with
// "Tarquo" in the list, "TARQUO" and "tarquo" are accepted as well.
bool TNetBaseUtilisateurs::ApplicationAcceptee(const QString& AApplication) const {
    return AApplication.compare(FVersion.NomApplication, Qt::CaseInsensitive) == 0 ||
           FApplicationsAcceptees.contains(AApplication.toUpper());
}

void TNetBaseUtilisateurs::InstancierNetTables() {
    TNetBase::InstancierNetTables();
    // The version of the base decides the forms, not FVersion: a base at 3.0.0 takes the first
    // pair of older forms, 3.0.1 the second, and 3.0.2 or no version the current ones.
    const TypeVersion version = GetVersionBase();
    const auto creer = [this](const TInstanciateurNetXi& AInstanciateur, const TClasse* AClasse) {
        InstancierNetTable(AInstanciateur, AClasse, TypeVersion(), {});
    };
    // Tables that others refer to come before those that look them up: accounts before users and
    // groups, and profiles, users and groups before the assignments.
    creer(InstanciateurNetXi<TNetVilmothUTI>(this, cTagVilmoth), &ClasseDe<TXiVilmoth>());
    creer(InstanciateurNetXi<TNetProfilServeur>(this, cTagProfilServeur), &ClasseDe<TXiProfilServeur>());
    // The oldest limit must be tested first: a version before 3.0.1 is also before 3.0.2 and would
    // otherwise get forms with an account field it never wrote.
    if (VersionAvant(version, {3, 0, 1})) {
        creer(InstanciateurNetXi<TNetUtilisateurAvant_3_0_1>(this, cTagUtilisateur),
              &ClasseDe<TXiUtilisateur>());
        creer(InstanciateurNetXi<TNetGroupeUtilisateursAvant_3_0_1>(this, cTagGroupeUtilisateurs),
              &ClasseDe<TXiGroupeUtilisateurs>());
    } else if (VersionAvant(version, {3, 0, 2})) {
        creer(InstanciateurNetXi<TNetUtilisateurAvant_3_0_2>(this, cTagUtilisateur),
              &ClasseDe<TXiUtilisateur>());
        creer(InstanciateurNetXi<TNetGroupeUtilisateursAvant_3_0_2>(this, cTagGroupeUtilisateurs),
              &ClasseDe<TXiGroupeUtilisateurs>());
    } else {
        creer(InstanciateurNetXi<TNetUtilisateur>(this, cTagUtilisateur), &ClasseDe<TXiUtilisateur>());
        creer(InstanciateurNetXi<TNetGroupeUtilisateurs>(this, cTagGroupeUtilisateurs),
              &ClasseDe<TXiGroupeUtilisateurs>());
    }
    creer(InstanciateurNetXi<TNetAffectationUtilisateur>(this, cTagAffectationUtilisateur),
          &ClasseDe<TXiAffectationUtilisateur>());
}

void TNetBaseUtilisateurs::EcrireControle(IFormatter* AFormatter) {
    // Without a profiles table nothing is written, not even the marker, and LireControle likewise
    // reads nothing. EcrireFlux makes sure the tables exist before calling this.
    if (TNetXiBaseUtilisateurs* t = NetProfilsServeur()) t->EcrireControle(AFormatter);
}

void TNetBaseUtilisateurs::LireControle(IFormatter* AFormatter) {
    if (TNetXiBaseUtilisateurs* t = NetProfilsServeur()) t->LireControle(AFormatter);
}

void TNetBaseUtilisateurs::EnregistrerApresModification() {
    // The session hears of the change at once, even when the save itself is deferred or not
    // possible.
    if (auto* session = dynamic_cast<TNetSessionDeTravail*>(Session())) session->ArticleModifie(nullptr);
    // While deferral is active only the need for a save is noted, so a series of changes costs one
    // write at the end.
    if (FEnregistrementDiffere > 0) {
        FEnregistrementDu = true;
        return;
    }
    // A base without a path, opened for reading, or whose file is not open is not written; its
    // changes stay in memory.
    if (GetChemin().isEmpty() || Option(onb_Lecture) || !FichierOuvert()) return;
    try {
        EcrireBase(nullptr, nullptr);
        FDerniereErreurEnregistrement.clear();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // The failed save is signalled, which reports it.
        SignalerEchecEnregistrement(MessageDe(e));
    }
}

void TNetBaseUtilisateurs::TerminerEnregistrementDiffere() {
    // Deferrals nest: at a depth of 2 the first call goes down to 1 and returns, the second
    // reaches 0 and saves if a change came meanwhile. A call without a matching start is ignored,
    // so the depth cannot go below zero.
    if (FEnregistrementDiffere == 0 || --FEnregistrementDiffere > 0 || !FEnregistrementDu) return;
    // Cleared before the save, so that the end of a later deferral without changes does not write
    // again.
    FEnregistrementDu = false;
    EnregistrerApresModification();
}

void TNetBaseUtilisateurs::SignalerEchecEnregistrement(const QString& ARaison) {
    // The reason is replaced by a general text when empty, because an empty string here means "no
    // failure" to EnregistrerSiNecessaire.
    FDerniereErreurEnregistrement =
        ARaison.isEmpty() ? LoadResString(NetBase_RS_ErreurEcritureBase) : ARaison;
    Ref<IJournauxEvenements> journaux;
    // The log is optional: without one the failure is still kept in FDerniereErreurEnregistrement.
    if (JournauxEvenementsDisponibles(journaux))
        journaux->AjouterEvenement(LoadResString(IdBase), LoadResString(PrioriteErreur),
                                   LoadResString(NetBase_RS_ErreurEcritureBase),
                                   Format(LoadResString(NetBaseUtilisateurs_RS_EnregistrementImpossible),
                                          {GetChemin(), FDerniereErreurEnregistrement}),
                                   1);
}

}  // namespace orv
