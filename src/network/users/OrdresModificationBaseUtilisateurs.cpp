/*
 * Carries changes to the users base as network commands and replays them at the receiver. The
 * sender writes the kind of change, the identifier and, except for a deletion, the record, turning
 * references to other tables from local record numbers into identifiers. The receiver reads the
 * fields in the same order, and Traiter turns the identifiers into its own numbers, then applies
 * the change and tells the listeners between the net table's before and after hooks. The listener
 * lists are process-wide, one per kind of record. Two smaller commands set or clear the base that
 * a connection asked for on the registered server component.
 */
#include "network/users/OrdresModificationBaseUtilisateurs.h"

#include <algorithm>

#include "foundation/runtime/Extensions.h"
#include "network/ends/Serveur.h"
#include "network/users/GestionNetBaseUtilisateurs.h"

namespace orv {

namespace {

// The registered manager's net base; nil when there is none.
TNetBaseUtilisateurs* NetBaseEnregistree() {
    // The cast gives nil both when no manager is registered and when the registered one is of
    // another type, so callers have a single case to test.
    auto* gestion = dynamic_cast<TGestionBaseUtilisateurs*>(GetGestionNetBaseUtilisateurs().get());
    return gestion ? gestion->GetNetBase() : nullptr;
}

// A reference of the registered base as the identifier that travels; 0 when unknown.
uint32_t IdentDe(TXiClientServeur_* (*ATable)(TBaseXiUtilisateurs&), uint32_t ANumero) {
    // Used when writing. Number 0 means "no reference" and goes out as identifier 0, which
    // NumeroDe turns back into 0 at the other end. The base is tested before ATable is called
    // because ATable takes it by reference.
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    if (!base || ANumero == 0) return 0;
    TXiClientServeur_* table = ATable(*base);
    return table ? table->IdentParNumero(ANumero) : 0;
}

// An identifier received as the number of the record of ATable bearing it; 0 when none.
uint32_t NumeroDe(TXiClientServeur_* ATable, uint32_t AIdent) {
    // Identifier 0 is answered without a search, so an absent reference can never match a record.
    return ATable && AIdent != 0 ? ATable->NumeroParIdent(AIdent) : 0;
}

// These four functions give the table accessors one signature, so that IdentDe can take any of
// them as a plain function pointer.
TXiClientServeur_* TableVilmoth(TBaseXiUtilisateurs& ABase) {
    return ABase.Vilmoth();
}
TXiClientServeur_* TableProfils(TBaseXiUtilisateurs& ABase) {
    return ABase.ProfilsServeur();
}
TXiClientServeur_* TableGroupes(TBaseXiUtilisateurs& ABase) {
    return ABase.Groupes();
}
TXiClientServeur_* TableUtilisateurs(TBaseXiUtilisateurs& ABase) {
    return ABase.Utilisateurs();
}

// The type info passed here must be the same as in LireOctets, since it tells the formatter how
// the bytes are laid out.
void EcrireOctets(IFormatter* AFormatter, const QByteArray& AOctets) {
    AFormatter->Write(&AOctets, TypeInfo<QByteArray>());
}

void Lire(int32_t ALu) {
    // Wraps the reads of this file: a negative result from the formatter means the data ran out.
    // The exception leaves the order partly filled, so an order whose reading failed must not be
    // processed.
    if (ALu < 0) throw EReadError(QStringLiteral("Ordre de modification de la base utilisateurs tronqué"));
}

void LireOctets(IFormatter* AFormatter, QByteArray& AOctets) {
    Lire(AFormatter->Read(&AOctets, TypeInfo<QByteArray>()));
}

// The server component registered in this process; nil when none.
Ref<IServeur> ServeurEnregistre() {
    return Supports<IServeur>(TSingletonDictionnaireExtensions::GetExtension(IServeur::IID));
}

}  // namespace

// ---------------------------------------------------------------------------
// Listeners

void TListeNotificationsBaseUtilisateurs::Ajouter(TNotificationChangementBaseUtilisateurs::TCode ACode,
                                                  void* AObjet) {
    // Duplicates are kept: a pair added twice is called twice for each change and needs two calls
    // of Retirer to disappear.
    FEntrees.push_back({ACode, AObjet});
}

void TListeNotificationsBaseUtilisateurs::Retirer(TNotificationChangementBaseUtilisateurs::TCode ACode,
                                                  void* AObjet) {
    // Both the function and the object must match, so the same function registered for another
    // object stays. A pair that is not in the list is ignored.
    const auto it =
        std::find(FEntrees.begin(), FEntrees.end(), TNotificationChangementBaseUtilisateurs{ACode, AObjet});
    if (it != FEntrees.end()) FEntrees.erase(it);
}

void TListeNotificationsBaseUtilisateurs::Notifier(TXiClientServeur_* ATable, uint8_t AGenre,
                                                   uint32_t AIdent) const {
    // A listener may remove itself while it is told: the list is walked on a copy.
    const std::vector<TNotificationChangementBaseUtilisateurs> entrees = FEntrees;
    // The copy also means that an entry removed during the walk is still called in this round, so
    // its object must live until the round ends, and that an entry added meanwhile is first called
    // for the next change. An exception from a listener stops the walk and reaches Traiter.
    for (const TNotificationChangementBaseUtilisateurs& e : entrees)
        if (e.Code) e.Code(e.Objet, AGenre, AIdent, ATable);
}

// This list and the three below are created at the first call, so a listener may register during
// static initialisation whatever the order of the source files.
TListeNotificationsBaseUtilisateurs& TypeNotifierChangementUtilisateurs() {
    static TListeNotificationsBaseUtilisateurs liste;
    return liste;
}
TListeNotificationsBaseUtilisateurs& TypeNotifierChangementGroupesUtilisateurs() {
    static TListeNotificationsBaseUtilisateurs liste;
    return liste;
}
TListeNotificationsBaseUtilisateurs& TypeNotifierChangementProfilsServeurs() {
    static TListeNotificationsBaseUtilisateurs liste;
    return liste;
}
TListeNotificationsBaseUtilisateurs& TypeNotifierChangementAffectationsUtilisateurs() {
    static TListeNotificationsBaseUtilisateurs liste;
    return liste;
}

// ---------------------------------------------------------------------------
// TOrdreModificationBaseUtilisateurs

TOrdreModificationBaseUtilisateurs::TOrdreModificationBaseUtilisateurs(bool ALibererAZero)
    : TCommandeReseau(ALibererAZero) {}

TOrdreModificationBaseUtilisateurs::TOrdreModificationBaseUtilisateurs(IInterlocuteur* AInterlocuteur,
                                                                       uint32_t AIdent, uint8_t AGenre)
    : TCommandeReseau(AInterlocuteur), Genre(AGenre), Ident(AIdent) {}

// Replays the change in a fixed order: find the record, resolve its references, call the before
// hook, change the table and tell the listeners, then call the after hook. The result is empty in
// every case, so the sender does not learn from it whether the record was found.
Ref<IResultat> TOrdreModificationBaseUtilisateurs::Traiter() {
    SetResultatTraiter({});
    TNetBaseUtilisateurs* netBase = NetBaseEnregistree();
    TNetXiBaseUtilisateurs* net = netBase ? NetTable(netBase) : nullptr;
    TXiClientServeur_* table = net ? net->Table() : nullptr;
    // Leaves before any hook is called, so the before and after steps stay paired.
    if (!table) return {};
    // A creation has no record yet, hence 0. For the other kinds 0 means that the identifier is
    // unknown here; the hooks still run with it, but AppliquerATable leaves the table alone.
    uint32_t n = Genre != cGenreModificationCreation ? table->NumeroParIdent(Ident) : 0;
    // Must come before the hook and the table change: both receive a pointer to this same record
    // and need references that are already numbers of the local tables.
    PreparerEnregistrement(netBase);
    net->AvantOperationArticle(Genre, n, Enregistrement());
    // Whatever raises on the way (a hook, a listener), the table may have changed: the
    // after-step, which saves the base, runs all the same.
    try {
        // The number goes in by reference. After a creation, the after hook thus gets the number
        // just inserted, even if a listener raised after the insertion.
        AppliquerATable(table, n);
    } catch (...) {
        try {
            net->ApresOperationArticle(Genre, n);
        } catch (const std::bad_alloc&) {
            // Running out of memory in the after hook takes precedence over the first failure.
            throw;
        } catch (...) {
            // The first failure is the one rethrown below.
        }
        // The inner handlers have ended by now, so this rethrows the exception that came from
        // AppliquerATable.
        throw;
    }
    // Stays outside the try block: if it raised inside, the handler would run the after step a
    // second time.
    net->ApresOperationArticle(Genre, n);
    return {};
}

void TOrdreModificationBaseUtilisateurs::AppliquerATable(TXiClientServeur_* ATable, uint32_t& ANumero) {
    switch (Genre) {
        case cGenreModificationCreation: {
            // A returned 0 counts as "not inserted": the last identifier and the listeners are
            // then left alone. Otherwise the last identifier only goes up: with 12 as the last
            // one, a creation bearing 15 sets it to 15, while one bearing 9 leaves 12.
            ANumero = ATable->Inserer(Enregistrement());
            if (ANumero != 0) {
                // The controller gave the identifier: later creations here never reuse it.
                if (Ident > ATable->DernierIdent()) ATable->SetDernierIdent(Ident);
                Listeners().Notifier(ATable, Genre, Ident);
            }
            break;
        }
        case cGenreModificationModification:
            // Listeners hear of a modification only if the record exists here and the table
            // accepted the new content.
            if (ANumero != 0 && ATable->Modifier(ANumero, Enregistrement()))
                Listeners().Notifier(ATable, Genre, Ident);
            break;
        case cGenreModificationSuppression:
            // Searched again because the before hook has run since Traiter's first search. The
            // listeners are told once the record is gone, so they have to work from the identifier
            // and cannot read the old content in the table.
            ANumero = ATable->NumeroParIdent(Ident);
            if (ANumero != 0 && ATable->Supprimer(ANumero)) Listeners().Notifier(ATable, Genre, Ident);
            break;
        // LireRequete accepts any low byte, so a kind above 2 can arrive. It changes nothing in
        // the table and tells no listener.
        default:
            break;
    }
}

void TOrdreModificationBaseUtilisateurs::EcrireRequete(IFormatter* AFormatter,
                                                       TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::EcrireRequete(AFormatter, AFormat);
    AFormatter->WriteInteger(Genre);
    AFormatter->WriteCardinal(Ident);
    // The record is left out of a deletion, for which the identifier is enough. LireRequete makes
    // the same test, and the two must agree or the reader would lose its place in the stream.
    if (Genre != cGenreModificationSuppression) EcrireEnregistrement(AFormatter);
}

void TOrdreModificationBaseUtilisateurs::LireRequete(IFormatter* AFormatter,
                                                     TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::LireRequete(AFormatter, AFormat);
    int32_t genre = 0;
    Lire(AFormatter->ReadInteger(genre));
    // Only the low byte counts: 257 (0x101) is read as 1, a modification. The kind has to be known
    // before going on, as it decides whether a record follows.
    Genre = uint8_t(genre & 0xFF);
    Lire(AFormatter->ReadCardinal(Ident));
    if (Genre != cGenreModificationSuppression) LireEnregistrement(AFormatter);
}

void TOrdreModificationBaseUtilisateurs::Declarer() {
    // The list holds the four kinds of record order and also the two commands about requested
    // bases. A new command class has to be added here, and must be serialisable because the cast
    // below is not checked at run time.
    for (const TClasse* c :
         {&TOrdreModificationUtilisateur::ClassType(), &TOrdreModificationGroupeUtilisateurs::ClassType(),
          &TOrdreModificationAffectationUtilisateur::ClassType(),
          &TOrdreModificationProfilServeur::ClassType(), &TCommandeModificationChargementBase::ClassType(),
          &TCommandeSignalerDechargementBase::ClassType()})
        TSerializable::DeclarerMetaInfoClasse(static_cast<const TClasseSerialisable&>(*c));
}

// ---------------------------------------------------------------------------
// Users

TNetXiBaseUtilisateurs* TOrdreModificationUtilisateur::NetTable(TNetBaseUtilisateurs* ANetBase) const {
    return ANetBase->NetUtilisateurs();
}

TListeNotificationsBaseUtilisateurs& TOrdreModificationUtilisateur::Listeners() const {
    return TypeNotifierChangementUtilisateurs();
}

// The order of the fields is the wire format: a field added, moved or removed here needs the same
// change in LireEnregistrement.
void TOrdreModificationUtilisateur::EcrireEnregistrement(IFormatter* AFormatter) {
    AFormatter->WriteCardinal(Record.Ident);
    AFormatter->WriteString(Record.Civilite);
    AFormatter->WriteString(Record.Nom);
    AFormatter->WriteString(Record.Prenom);
    // The login and the password travel as hexadecimal text, which the reader gives to DepuisHexa
    // and SetValeurHexa.
    AFormatter->WriteString(Record.LoginUtilisateur.VersHexa());
    AFormatter->WriteString(Record.MotDePasse.GetValeurHexa());
    AFormatter->WriteBoolean(Record.MDPModifiable);
    AFormatter->WriteBoolean(Record.AdminPotentiel);
    AFormatter->WriteCardinal(Record.GenreUtilisateur);
    AFormatter->WriteString(Record.Email);
    AFormatter->WriteString(Record.NumTelephoneFixe);
    AFormatter->WriteString(Record.NumTelephonePortable);
    AFormatter->WriteString(Record.IdentifiantLDAP);
    AFormatter->WriteString(Record.IdentifiantCAS);
    // Record numbers belong to one copy of the base, so the identifier is sent instead; it is 0
    // when the reference is empty or cannot be found.
    AFormatter->WriteCardinal(IdentDe(TableVilmoth, Record.NumeroVilmoth));
}

// Fields that need a conversion are read into locals and converted once every read has succeeded.
void TOrdreModificationUtilisateur::LireEnregistrement(IFormatter* AFormatter) {
    QString login, motDePasse;
    uint32_t genre = 0;
    Lire(AFormatter->ReadCardinal(Record.Ident));
    Lire(AFormatter->ReadString(Record.Civilite));
    Lire(AFormatter->ReadString(Record.Nom));
    Lire(AFormatter->ReadString(Record.Prenom));
    Lire(AFormatter->ReadString(login));
    Lire(AFormatter->ReadString(motDePasse));
    Lire(AFormatter->ReadBoolean(Record.MDPModifiable));
    Lire(AFormatter->ReadBoolean(Record.AdminPotentiel));
    Lire(AFormatter->ReadCardinal(genre));
    Lire(AFormatter->ReadString(Record.Email));
    Lire(AFormatter->ReadString(Record.NumTelephoneFixe));
    Lire(AFormatter->ReadString(Record.NumTelephonePortable));
    Lire(AFormatter->ReadString(Record.IdentifiantLDAP));
    Lire(AFormatter->ReadString(Record.IdentifiantCAS));
    Lire(AFormatter->ReadCardinal(IdentVilmoth));
    Record.GenreUtilisateur = TypeGenreUtilisateur(genre);
    Record.LoginUtilisateur.DepuisHexa(login);
    Record.MotDePasse.SetValeurHexa(motDePasse);
    // The number stays 0 until PreparerEnregistrement finds the one that IdentVilmoth has in this
    // base.
    Record.NumeroVilmoth = 0;
}

void TOrdreModificationUtilisateur::PreparerEnregistrement(TNetBaseUtilisateurs* ANetBase) {
    TBaseXiUtilisateurs* base = ANetBase->BaseXiUtilisateurs();
    // Meant for an order that was read from the network: on one built with the sender's
    // constructor IdentVilmoth is still 0, and the record's number would be cleared. An identifier
    // unknown here also gives 0, and the rest of the change is still applied.
    Record.NumeroVilmoth = NumeroDe(base ? base->Vilmoth() : nullptr, IdentVilmoth);
}

// ---------------------------------------------------------------------------
// Groups

TNetXiBaseUtilisateurs* TOrdreModificationGroupeUtilisateurs::NetTable(TNetBaseUtilisateurs* ANetBase) const {
    return ANetBase->NetGroupes();
}

TListeNotificationsBaseUtilisateurs& TOrdreModificationGroupeUtilisateurs::Listeners() const {
    return TypeNotifierChangementGroupesUtilisateurs();
}

// A group holds no reference to another table, so this kind keeps the empty PreparerEnregistrement
// of the template. The order of the fields must match LireEnregistrement.
void TOrdreModificationGroupeUtilisateurs::EcrireEnregistrement(IFormatter* AFormatter) {
    AFormatter->WriteCardinal(Record.Ident);
    AFormatter->WriteString(Record.Nom);
    AFormatter->WriteCardinal(Record.Autorisations);
    EcrireOctets(AFormatter, Record.Droits);
    EcrireOctets(AFormatter, Record.DroitsTarquo);
    AFormatter->WriteBoolean(Record.DeconnexionAuto);
    AFormatter->WriteCardinal(Record.DelaiDeconnexion);
}

void TOrdreModificationGroupeUtilisateurs::LireEnregistrement(IFormatter* AFormatter) {
    // The formatter fills a 32-bit integer, so the value passes through a local before it is
    // converted to the record's own type.
    uint32_t autorisations = 0;
    Lire(AFormatter->ReadCardinal(Record.Ident));
    Lire(AFormatter->ReadString(Record.Nom));
    Lire(AFormatter->ReadCardinal(autorisations));
    LireOctets(AFormatter, Record.Droits);
    LireOctets(AFormatter, Record.DroitsTarquo);
    Lire(AFormatter->ReadBoolean(Record.DeconnexionAuto));
    Lire(AFormatter->ReadCardinal(Record.DelaiDeconnexion));
    Record.Autorisations = TypeGenreAutorisation(autorisations);
}

// ---------------------------------------------------------------------------
// Assignments

TNetXiBaseUtilisateurs* TOrdreModificationAffectationUtilisateur::NetTable(
    TNetBaseUtilisateurs* ANetBase) const {
    return ANetBase->NetAffectations();
}

TListeNotificationsBaseUtilisateurs& TOrdreModificationAffectationUtilisateur::Listeners() const {
    return TypeNotifierChangementAffectationsUtilisateurs();
}

void TOrdreModificationAffectationUtilisateur::EcrireEnregistrement(IFormatter* AFormatter) {
    AFormatter->WriteCardinal(Record.Ident);
    // The three references go out as identifiers in the order profile, group, user. They are all
    // 32-bit values, so swapping two of them on one side only would raise no read error but link
    // the wrong records.
    AFormatter->WriteCardinal(IdentDe(TableProfils, Record.NumeroProfilServeur));
    AFormatter->WriteCardinal(IdentDe(TableGroupes, Record.NumeroGroupeUtilisateurs));
    AFormatter->WriteCardinal(IdentDe(TableUtilisateurs, Record.NumeroUtilisateur));
}

void TOrdreModificationAffectationUtilisateur::LireEnregistrement(IFormatter* AFormatter) {
    Lire(AFormatter->ReadCardinal(Record.Ident));
    Lire(AFormatter->ReadCardinal(IdentProfilServeur));
    Lire(AFormatter->ReadCardinal(IdentGroupeUtilisateurs));
    Lire(AFormatter->ReadCardinal(IdentUtilisateur));
    // The received identifiers are kept in the order itself; the record's numbers stay 0 until
    // PreparerEnregistrement resolves them.
    Record.NumeroProfilServeur = Record.NumeroGroupeUtilisateurs = Record.NumeroUtilisateur = 0;
}

void TOrdreModificationAffectationUtilisateur::PreparerEnregistrement(TNetBaseUtilisateurs* ANetBase) {
    TBaseXiUtilisateurs* base = ANetBase->BaseXiUtilisateurs();
    // Without a base the three numbers keep the 0 that LireEnregistrement gave them.
    if (!base) return;
    // Each reference is resolved on its own, and an unknown one becomes 0 without stopping the
    // others. The order that creates a user, group or profile must therefore be applied before the
    // assignment that refers to it.
    Record.NumeroProfilServeur = NumeroDe(base->ProfilsServeur(), IdentProfilServeur);
    Record.NumeroGroupeUtilisateurs = NumeroDe(base->Groupes(), IdentGroupeUtilisateurs);
    Record.NumeroUtilisateur = NumeroDe(base->Utilisateurs(), IdentUtilisateur);
}

// ---------------------------------------------------------------------------
// Server profiles

TNetXiBaseUtilisateurs* TOrdreModificationProfilServeur::NetTable(TNetBaseUtilisateurs* ANetBase) const {
    return ANetBase->NetProfilsServeur();
}

TListeNotificationsBaseUtilisateurs& TOrdreModificationProfilServeur::Listeners() const {
    return TypeNotifierChangementProfilsServeurs();
}

// PortTcpEcoute travels as text, since it may hold a service name, whereas the host address is a
// 32-bit value followed by a 16-bit port. The order of the fields must match LireEnregistrement.
void TOrdreModificationProfilServeur::EcrireEnregistrement(IFormatter* AFormatter) {
    AFormatter->WriteCardinal(Record.Ident);
    AFormatter->WriteString(Record.Nom);
    AFormatter->WriteString(Record.PortTcpEcoute);
    AFormatter->WriteString(Record.BaseAssociee);
    AFormatter->WriteString(Record.PosteHote);
    AFormatter->WriteCardinal(Record.AdresseHote.Adresse);
    AFormatter->WriteWord(Record.AdresseHote.Port);
    AFormatter->WriteBoolean(Record.Charge);
    AFormatter->WriteBoolean(Record.EnService);
    AFormatter->WriteBoolean(Record.Iconifier);
    AFormatter->WriteBoolean(Record.DemarrerEnService);
    AFormatter->WriteDateTime(HeureActivation);
}

void TOrdreModificationProfilServeur::LireEnregistrement(IFormatter* AFormatter) {
    Lire(AFormatter->ReadCardinal(Record.Ident));
    Lire(AFormatter->ReadString(Record.Nom));
    Lire(AFormatter->ReadString(Record.PortTcpEcoute));
    Lire(AFormatter->ReadString(Record.BaseAssociee));
    Lire(AFormatter->ReadString(Record.PosteHote));
    Lire(AFormatter->ReadCardinal(Record.AdresseHote.Adresse));
    Lire(AFormatter->ReadWord(Record.AdresseHote.Port));
    Lire(AFormatter->ReadBoolean(Record.Charge));
    Lire(AFormatter->ReadBoolean(Record.EnService));
    Lire(AFormatter->ReadBoolean(Record.Iconifier));
    Lire(AFormatter->ReadBoolean(Record.DemarrerEnService));
    // Goes into the order and not into Record, so the table never receives it through
    // Enregistrement.
    Lire(AFormatter->ReadDateTime(HeureActivation));
}

// ---------------------------------------------------------------------------
// Requested bases

TCommandeModificationChargementBase::TCommandeModificationChargementBase(IInterlocuteur* AInterlocuteur,
                                                                         uint32_t AIdentConnexionClient,
                                                                         const QString& ANomBase,
                                                                         uint8_t AGenreBaseDemandee)
    : TCommandeReseau(AInterlocuteur),
      IdentConnexionClient(AIdentConnexionClient),
      NomBase(ANomBase),
      GenreBaseDemandee(AGenreBaseDemandee) {}

Ref<IResultat> TCommandeModificationChargementBase::Traiter() {
    // Without a registered server component the command is accepted and does nothing. The
    // connection concerned is the one named in the command, not the one that sent it.
    if (Ref<IServeur> serveur = ServeurEnregistre())
        serveur->DefinirBaseDemandee(int32_t(IdentConnexionClient), GenreBaseDemandee, NomBase);
    return {};
}

void TCommandeModificationChargementBase::EcrireRequete(IFormatter* AFormatter,
                                                        TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::EcrireRequete(AFormatter, AFormat);
    AFormatter->WriteCardinal(IdentConnexionClient);
    AFormatter->WriteString(NomBase);
    AFormatter->WriteInteger(GenreBaseDemandee);
}

void TCommandeModificationChargementBase::LireRequete(IFormatter* AFormatter,
                                                      TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::LireRequete(AFormatter, AFormat);
    Lire(AFormatter->ReadCardinal(IdentConnexionClient));
    Lire(AFormatter->ReadString(NomBase));
    int32_t genre = 0;
    Lire(AFormatter->ReadInteger(genre));
    // Keeps the low byte, as for the kind of change: 258 (0x102) gives 2.
    GenreBaseDemandee = uint8_t(genre & 0xFF);
}

Ref<IResultat> TCommandeSignalerDechargementBase::Traiter() {
    // Uses the order's own connection, that of the sender, so this command adds no field to the
    // request. The null kind and the empty name together record that no base is requested.
    if (Ref<IServeur> serveur = ServeurEnregistre())
        serveur->DefinirBaseDemandee(int32_t(IdentConnexion), GBD_Nul, QString());
    return {};
}

}  // namespace orv
