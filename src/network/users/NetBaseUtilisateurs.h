// The users base in network and file form: the net records of its five tables as they
// travel and lie in files, the net tables (with the older record forms still read),
// the control block of the server profiles that follows the base in a stream, and the
// converters between record numbers and identifiers that every net table uses.
//
// Stream form (GestionNetBaseUtilisateurs.h): the base's file image as a sized stream,
// then the control block, through a formatter with sizes.
#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "foundation/runtime/ResourceString.h"
#include "foundation/types/Resultat.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "persistance/NetBase.h"
#include "persistance/NetXi.h"

namespace orv {

ORV_RESOURCESTRING(NetBaseUtilisateurs_RS_Decalage, u"décalage");
ORV_RESOURCESTRING(NetBaseUtilisateurs_RS_DecalageNombre, u"décalage entre nombre d'articles");
ORV_RESOURCESTRING(NetBaseUtilisateurs_RS_IdentInexistant, u"%s - IDENT = %d");
ORV_RESOURCESTRING(NetBaseUtilisateurs_RS_NumeroInexistant, u"%s - Numero = %d");
ORV_RESOURCESTRING(NetBaseUtilisateurs_RS_ArticleInexistant, u"Article inexistant %s");
ORV_RESOURCESTRING(NetBaseUtilisateurs_RS_ErreurDeserialisation, u"Erreur conversion déserialisation %s");
ORV_RESOURCESTRING(NetBaseUtilisateurs_RS_ErreurSerialisation, u"Erreur conversion sérialisation %s");
ORV_RESOURCESTRING(NetBaseUtilisateurs_RS_TableObsolete, u"Table obsolète et supprimée");
ORV_RESOURCESTRING(NetBaseUtilisateurs_RS_EnregistrementImpossible,
                   u"Enregistrement de la base utilisateurs %s impossible : %s");

// Opens the control block of the server profiles.
inline constexpr uint32_t cControleProfilsServeur = 0x01020304;

// The application whose groups keep their rights in DroitsTarquo.
inline constexpr char16_t cApplicationTarquo[] = u"Tarquo";

// --- net records ---

struct TypeNetVilmoth {
    uint32_t Ident = 0;
    QString Email;
    TypeMotDePasseCrypte MotDePasse;  // the 28 stored bytes
    QString Guid;
    TypeEtatVilmoth Etat = EVM_DemandeCreation;
    QString Details;
};
ORV_RECORD(TypeNetVilmoth, ORV_CHAMP(Ident), ORV_CHAMP(Email), ORV_CHAMP(MotDePasse), ORV_CHAMP(Guid),
           ORV_CHAMP(Etat), ORV_CHAMP(Details));

struct TypeNetProfilServeur {
    uint32_t Ident = 0;
    QString Nom;
    QString PortTcpEcoute;
    QString BaseAssociee;
    QString PosteHote;
    uint32_t AdresseHote = 0;  // the IPv4 address as the socket address record holds it
    bool Iconifier = false;
    bool DemarrerEnService = false;
};
ORV_RECORD(TypeNetProfilServeur, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(PortTcpEcoute),
           ORV_CHAMP(BaseAssociee), ORV_CHAMP(PosteHote), ORV_CHAMP(AdresseHote), ORV_CHAMP(Iconifier),
           ORV_CHAMP(DemarrerEnService));

// The login (68 bytes) and the password (28 bytes) travel as upper-case hexadecimal
// text of their stored, scrambled forms.
struct TypeNetUtilisateur {
    uint32_t Ident = 0;
    uint32_t GenreUtilisateur = 0;
    QString Civilite;
    QString Nom;
    QString Prenom;
    QString LoginUtilisateurHexa;
    QString MotDePasseHexa;
    bool MDPModifiable = false;
    bool AdminPotentiel = false;
    QString Email;
    QString NumTelephoneFixe;
    QString NumTelephonePortable;
    QString IdentifiantLDAP;
    QString IdentifiantCAS;
    uint32_t IdentVilmoth = 0;
};
ORV_RECORD(TypeNetUtilisateur, ORV_CHAMP(Ident), ORV_CHAMP(GenreUtilisateur), ORV_CHAMP(Civilite),
           ORV_CHAMP(Nom), ORV_CHAMP(Prenom), ORV_CHAMP(LoginUtilisateurHexa), ORV_CHAMP(MotDePasseHexa),
           ORV_CHAMP(MDPModifiable), ORV_CHAMP(AdminPotentiel), ORV_CHAMP(Email), ORV_CHAMP(NumTelephoneFixe),
           ORV_CHAMP(NumTelephonePortable), ORV_CHAMP(IdentifiantLDAP), ORV_CHAMP(IdentifiantCAS),
           ORV_CHAMP(IdentVilmoth));

struct TypeNetUtilisateurAvant_3_0_2 {
    uint32_t Ident = 0;
    uint32_t GenreUtilisateur = 0;
    QString NomUtilisateur;
    QString LoginUtilisateurHexa;
    QString MotDePasseHexa;
    bool MDPModifiable = false;
    bool AdminPotentiel = false;
    QString Email;
    QString IdentifiantLDAP;
    uint32_t IdentVilmoth = 0;
};
ORV_RECORD(TypeNetUtilisateurAvant_3_0_2, ORV_CHAMP(Ident), ORV_CHAMP(GenreUtilisateur),
           ORV_CHAMP(NomUtilisateur), ORV_CHAMP(LoginUtilisateurHexa), ORV_CHAMP(MotDePasseHexa),
           ORV_CHAMP(MDPModifiable), ORV_CHAMP(AdminPotentiel), ORV_CHAMP(Email), ORV_CHAMP(IdentifiantLDAP),
           ORV_CHAMP(IdentVilmoth));

struct TypeNetUtilisateurAvant_3_0_1 {
    uint32_t Ident = 0;
    uint32_t GenreUtilisateur = 0;
    QString NomUtilisateur;
    QString LoginUtilisateurHexa;
    QString MotDePasseHexa;
    bool MDPModifiable = false;
    bool AdminPotentiel = false;
    QString Email;
    QString IdentifiantLDAP;
};
ORV_RECORD(TypeNetUtilisateurAvant_3_0_1, ORV_CHAMP(Ident), ORV_CHAMP(GenreUtilisateur),
           ORV_CHAMP(NomUtilisateur), ORV_CHAMP(LoginUtilisateurHexa), ORV_CHAMP(MotDePasseHexa),
           ORV_CHAMP(MDPModifiable), ORV_CHAMP(AdminPotentiel), ORV_CHAMP(Email), ORV_CHAMP(IdentifiantLDAP));

struct TypeNetGroupeUtilisateurs {
    uint32_t Ident = 0;
    QString Nom;
    uint32_t Autorisations = 0;
    QByteArray Droits;
    bool DeconnexionAuto = false;
    uint32_t DelaiDeconnexion = 0;
    uint32_t IdentVilmoth = 0;
    QByteArray DroitsTarquo;
};
ORV_RECORD(TypeNetGroupeUtilisateurs, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(Autorisations),
           ORV_CHAMP(Droits), ORV_CHAMP(DeconnexionAuto), ORV_CHAMP(DelaiDeconnexion),
           ORV_CHAMP(IdentVilmoth), ORV_CHAMP(DroitsTarquo));

struct TypeNetGroupeUtilisateursAvant_3_0_2 {
    uint32_t Ident = 0;
    QString Nom;
    uint32_t Autorisations = 0;
    QByteArray Droits;
    bool DeconnexionAuto = false;
    uint32_t DelaiDeconnexion = 0;
    uint32_t IdentVilmoth = 0;
};
ORV_RECORD(TypeNetGroupeUtilisateursAvant_3_0_2, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(Autorisations),
           ORV_CHAMP(Droits), ORV_CHAMP(DeconnexionAuto), ORV_CHAMP(DelaiDeconnexion),
           ORV_CHAMP(IdentVilmoth));

struct TypeNetGroupeUtilisateursAvant_3_0_1 {
    uint32_t Ident = 0;
    QString Nom;
    uint32_t Autorisations = 0;
    QByteArray Droits;
    bool DeconnexionAuto = false;
    uint32_t DelaiDeconnexion = 0;
};
ORV_RECORD(TypeNetGroupeUtilisateursAvant_3_0_1, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(Autorisations),
           ORV_CHAMP(Droits), ORV_CHAMP(DeconnexionAuto), ORV_CHAMP(DelaiDeconnexion));

struct TypeNetAffectationUtilisateur {
    uint32_t Ident = 0;
    uint32_t IdentProfilServeur = 0;
    uint32_t IdentUtilisateur = 0;
    uint32_t IdentGroupeUtilisateurs = 0;
};
ORV_RECORD(TypeNetAffectationUtilisateur, ORV_CHAMP(Ident), ORV_CHAMP(IdentProfilServeur),
           ORV_CHAMP(IdentUtilisateur), ORV_CHAMP(IdentGroupeUtilisateurs));

// --- references as identifiers ---

// The number of the record of ATable that bears AIdent. 0 gives 0 unless AZeroErreur;
// an identifier no record bears gives ADefaut when AUtiliserDefaut, else 0 with an
// error added to AErreurs under "Erreur conversion déserialisation" and the class of
// ATableLue (the table being read; nil names an obsolete table).
uint32_t IdentVersNumero(TXiClientServeur_* ATable, uint32_t AIdent, bool AZeroErreur, uint32_t ADefaut,
                         bool AUtiliserDefaut, Ref<IResultat>& AErreurs, TXiClientServeur_* ATableLue);
// The same for writing: the identifier of record ANumero.
uint32_t NumeroVersIdent(TXiClientServeur_* ATable, uint32_t ANumero, bool AZeroErreur, uint32_t ADefaut,
                         bool AUtiliserDefaut, Ref<IResultat>& AErreurs, TXiClientServeur_* ATableEcrite);

class TNetBaseUtilisateurs;

// --- net tables ---

// A net table of the users base. Every change through it is saved to the users file
// at once, when the base has one.
class TNetXiBaseUtilisateurs : public TNetXi {
public:
    TNetXiBaseUtilisateurs(TNetBaseUtilisateurs* ANetBase, TBaseXi* ABase, TXiClientServeur_* ATable,
                           const QString& ATag);

    void ApresOperationArticle(int32_t AOperation, uint32_t ANumero) override;
    // The control block; only the server-profile table writes one.
    virtual void EcrireControle(IFormatter* AFormatter) { (void)AFormatter; }
    virtual void LireControle(IFormatter* AFormatter) { (void)AFormatter; }

    TNetBaseUtilisateurs* NetBaseUtilisateurs() const { return FNetBase; }

private:
    TNetBaseUtilisateurs* FNetBase;
};

// A net table converting between the record R of its table and the net record N.
template <class R, class N>
class TNetXiBaseUtilisateursType : public TNetXiBaseUtilisateurs {
public:
    using TNetXiBaseUtilisateurs::TNetXiBaseUtilisateurs;
    Ref<ISerialisateurParametre> CreerSerialisateurArticle(int32_t AOptions) override {
        return SerialisateurParametrePourType(TypeInfo<N>(), int32_t(sizeof(N)), AOptions);
    }
    void NetVersArticle(const void* ANet, void* AArticle, Ref<IResultat>& AErreur, bool) override {
        N net;
        DepuisFormeNative(SerialisateurArticle(), TypeInfo<N>(), ANet, &net);
        DepuisNet(net, *static_cast<R*>(AArticle), AErreur);
    }
    void ArticleVersNet(const void* AArticle, void* ANet, Ref<IResultat>& AErreur, uint32_t, bool) override {
        N net;
        VersNet(*static_cast<const R*>(AArticle), net, AErreur);
        VersFormeNative(SerialisateurArticle(), TypeInfo<N>(), &net, ANet);
    }
    // The two conversions; reference failures are added to AErreurs.
    virtual void DepuisNet(const N& ANet, R& ARecord, Ref<IResultat>& AErreurs) = 0;
    virtual void VersNet(const R& ARecord, N& ANet, Ref<IResultat>& AErreurs) = 0;
};

class TNetVilmothUTI : public TNetXiBaseUtilisateursType<TypeVilmoth, TypeNetVilmoth> {
public:
    using TNetXiBaseUtilisateursType::TNetXiBaseUtilisateursType;
    void DepuisNet(const TypeNetVilmoth& ANet, TypeVilmoth& ARecord, Ref<IResultat>& AErreurs) override;
    void VersNet(const TypeVilmoth& ARecord, TypeNetVilmoth& ANet, Ref<IResultat>& AErreurs) override;
};

class TNetProfilServeur : public TNetXiBaseUtilisateursType<TypeProfilServeur, TypeNetProfilServeur> {
public:
    using TNetXiBaseUtilisateursType::TNetXiBaseUtilisateursType;
    void DepuisNet(const TypeNetProfilServeur& ANet, TypeProfilServeur& ARecord,
                   Ref<IResultat>& AErreurs) override;
    void VersNet(const TypeProfilServeur& ARecord, TypeNetProfilServeur& ANet,
                 Ref<IResultat>& AErreurs) override;
    // The magic value, the count, then per profile in identifier order: Ident, Charge,
    // EnService, HeureActivation.
    void EcrireControle(IFormatter* AFormatter) override;
    // Raises "décalage" on a bad magic value and "décalage entre nombre d'articles" when
    // the count is not the local one; entries of unknown profiles are read and ignored.
    void LireControle(IFormatter* AFormatter) override;
};

// A net table of users (R TypeUtilisateur) or of user groups (R TypeGroupeUtilisateurs)
// in one of its net forms N. The forms older than the current one are only read, and
// written back in the same form so that a base of that version can be rewritten. Each
// form's conversions are specialised in NetBaseUtilisateurs.cpp, the one place that makes
// these tables.
template <class R, class N>
class TNetUtilisateursForme : public TNetXiBaseUtilisateursType<R, N> {
public:
    using TNetXiBaseUtilisateursType<R, N>::TNetXiBaseUtilisateursType;
    void DepuisNet(const N& ANet, R& ARecord, Ref<IResultat>& AErreurs) override;
    void VersNet(const R& ARecord, N& ANet, Ref<IResultat>& AErreurs) override;
};

using TNetUtilisateur = TNetUtilisateursForme<TypeUtilisateur, TypeNetUtilisateur>;
using TNetUtilisateurAvant_3_0_2 = TNetUtilisateursForme<TypeUtilisateur, TypeNetUtilisateurAvant_3_0_2>;
using TNetUtilisateurAvant_3_0_1 = TNetUtilisateursForme<TypeUtilisateur, TypeNetUtilisateurAvant_3_0_1>;
using TNetGroupeUtilisateurs = TNetUtilisateursForme<TypeGroupeUtilisateurs, TypeNetGroupeUtilisateurs>;
using TNetGroupeUtilisateursAvant_3_0_2 =
    TNetUtilisateursForme<TypeGroupeUtilisateurs, TypeNetGroupeUtilisateursAvant_3_0_2>;
using TNetGroupeUtilisateursAvant_3_0_1 =
    TNetUtilisateursForme<TypeGroupeUtilisateurs, TypeNetGroupeUtilisateursAvant_3_0_1>;

class TNetAffectationUtilisateur
    : public TNetXiBaseUtilisateursType<TypeAffectationUtilisateur, TypeNetAffectationUtilisateur> {
public:
    using TNetXiBaseUtilisateursType::TNetXiBaseUtilisateursType;
    void DepuisNet(const TypeNetAffectationUtilisateur& ANet, TypeAffectationUtilisateur& ARecord,
                   Ref<IResultat>& AErreurs) override;
    void VersNet(const TypeAffectationUtilisateur& ARecord, TypeNetAffectationUtilisateur& ANet,
                 Ref<IResultat>& AErreurs) override;
};

// --- the net base ---

// Tags of the five net tables, in the order they are made.
inline constexpr char16_t cTagVilmoth[] = u"Vilmoth";
inline constexpr char16_t cTagProfilServeur[] = u"ProfilServeur";
inline constexpr char16_t cTagUtilisateur[] = u"Utilisateur";
inline constexpr char16_t cTagGroupeUtilisateurs[] = u"GroupeUtilisateurs";
inline constexpr char16_t cTagAffectationUtilisateur[] = u"AffectationUtilisateur";

// What a users base needs around it: the container file, a work session that knows
// whether the base changed since it was last written, and the readable formats up to
// 3.0.2.255.
Ref<IPersonnalisationNetBase> CreerPersonnalisationBaseUtilisateurs();

class TNetBaseUtilisateurs : public TNetBase {
public:
    // ABaseXi outlives this object.
    TNetBaseUtilisateurs(TMulticastEventsManager* AGestionnaireEvenements,
                         Ref<IPersonnalisationNetBase> APersonnalisation, TBaseXiUtilisateurs* ABaseXi,
                         TypeOptionsNetBase AOptions = 0);

    // Version becomes 3.0.2.ANumero with AApplication; AAutres are accepted besides it.
    void DefinirVersion(const QString& AApplication, uint8_t ANumero, const QStringList& AAutres = {});
    // AApplication is Version's application (case ignored) or one of the accepted names.
    bool ApplicationAcceptee(const QString& AApplication) const;
    const TypeVersion& Version() const { return FVersion; }
    // The version new files and streams are written with.
    TypeVersion GetVersionEcriture() override { return FVersion; }

    // The five net tables, in the forms the base's version asks for.
    void InstancierNetTables() override;

    TBaseXiUtilisateurs* BaseXiUtilisateurs() const { return FBaseXiUtilisateurs; }
    // Nil until the tables are made. Looked up each time: the net base frees and makes
    // its tables again when its version changes or it is unloaded.
    TNetXiBaseUtilisateurs* NetVilmoth() { return NetTable(cTagVilmoth); }
    TNetXiBaseUtilisateurs* NetProfilsServeur() { return NetTable(cTagProfilServeur); }
    TNetXiBaseUtilisateurs* NetUtilisateurs() { return NetTable(cTagUtilisateur); }
    TNetXiBaseUtilisateurs* NetGroupes() { return NetTable(cTagGroupeUtilisateurs); }
    TNetXiBaseUtilisateurs* NetAffectations() { return NetTable(cTagAffectationUtilisateur); }

    // The control block of the server profiles; raise as TNetProfilServeur's do.
    void EcrireControle(IFormatter* AFormatter);
    void LireControle(IFormatter* AFormatter);

    // After the header of a file or stream is read: Version becomes the version it bears,
    // so that the records read take the rules of the application that wrote them.
    // The application named before stays accepted, so that the base still reads what its
    // own program writes.
    void PrendreVersionLue(const TypeVersion& AVersion) {
        if (!FVersion.NomApplication.isEmpty())
            FApplicationsAcceptees.insert(FVersion.NomApplication.toUpper());
        FVersion = AVersion;
    }

    // After a change through a net table: the base is written to its file at once, when
    // it has one open. A failure is journaled and kept in DerniereErreurEnregistrement;
    // the base then stays modified.
    void EnregistrerApresModification();
    // Journals a failed save of the users file and keeps its reason.
    void SignalerEchecEnregistrement(const QString& ARaison);
    // The reason of the last failed save; empty after a successful one.
    const QString& DerniereErreurEnregistrement() const { return FDerniereErreurEnregistrement; }
    // Between the two, changes are written once, at the end: a batch of changes (a
    // transaction of many records) then costs one write of the file, not one per record.
    void DiffererEnregistrement() { ++FEnregistrementDiffere; }
    void TerminerEnregistrementDiffere();
    void OublierErreurEnregistrement() { FDerniereErreurEnregistrement.clear(); }

    bool LectureSeule = false;  // asks for the read-only opening modes

private:
    TNetXiBaseUtilisateurs* NetTable(const char16_t* ATag) {
        return dynamic_cast<TNetXiBaseUtilisateurs*>(GetNetTableParNom(QString::fromUtf16(ATag)));
    }

    QString FDerniereErreurEnregistrement;
    int32_t FEnregistrementDiffere = 0;  // open batches
    bool FEnregistrementDu = false;      // a change waits for the end of the batches
    TBaseXiUtilisateurs* FBaseXiUtilisateurs;
    TypeVersion FVersion;
    QSet<QString> FApplicationsAcceptees;  // upper-cased
};

}  // namespace orv
