/*
 * Sends changes to the user base through their byte form and checks what the receiver does with
 * them. Each test builds an order, writes it to bytes, reads a second order back and runs that one
 * against the manager registered in this process. The outcome is then read in three places: the
 * tables of the manager's base, the messages kept by a listener, and the bytes themselves. The
 * fixture must declare the orders and register the manager before anything is transmitted, and
 * must undo the registrations afterwards. The last tests cover the listener list alone and the
 * orders that go to a server component.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "foundation/runtime/Extensions.h"
#include "network/ends/Serveur.h"
#include "network/users/GestionNetBaseUtilisateurs.h"
#include "network/users/OrdresModificationBaseUtilisateurs.h"
#include "support/ServeurFactice.h"

using namespace orv;

namespace {

// What the listeners of one kind were told: "kind ident table-class".
struct TEcouteurOrdresEssai {
    QStringList Recus;
    // Listeners are registered as a plain function plus an object pointer, so this has to be
    // static and cast AObjet back. Without a table the third field is empty but its space stays,
    // as in "1 5 ".
    static void Recevoir(void* AObjet, uint8_t AGenre, uint32_t AIdent, TXiClientServeur_* ATable) {
        static_cast<TEcouteurOrdresEssai*>(AObjet)->Recus
            << u"%1 %2 %3"_qs.arg(AGenre).arg(AIdent).arg(ATable ? ATable->ClassName() : QString());
    }
};

class OrdresModificationBaseUtilisateurs : public ::testing::Test {
protected:
    // Declaring comes first because reading an order from bytes needs its class to be known. One
    // listener is put on all four lists, so Recus shows every notification whichever list sent it.
    void SetUp() override {
        TOrdreModificationBaseUtilisateurs::Declarer();
        Gestion = std::make_unique<TGestionBaseUtilisateurs>(
            InstanciateurBaseUtilisateursStandard(u"Orvane"_qs, nullptr));
        Gestion->Instancier();
        Gestion->Enregistrer();
        for (auto* l : Listes()) l->Ajouter(&TEcouteurOrdresEssai::Recevoir, &Ecouteur);
    }
    // The lists outlive the test while Ecouteur does not: an entry left behind would hold a
    // pointer to a destroyed object.
    void TearDown() override {
        for (auto* l : Listes()) l->Retirer(&TEcouteurOrdresEssai::Recevoir, &Ecouteur);
        Gestion->Desenregistrer();
    }
    static std::vector<TListeNotificationsBaseUtilisateurs*> Listes() {
        return {&TypeNotifierChangementUtilisateurs(), &TypeNotifierChangementGroupesUtilisateurs(),
                &TypeNotifierChangementProfilsServeurs(), &TypeNotifierChangementAffectationsUtilisateurs()};
    }
    TBaseXiUtilisateurs& Base() const { return *Gestion->GetBaseXi(); }

    // The order crosses as bytes and runs at the receiver, this process's manager.
    static QByteArray Transmettre(TOrdreReseau& AOrdre) {
        const QByteArray octets = EcrireRequeteOrdre(AOrdre);
        Possede<TOrdreReseau> recu =
            LireRequeteOrdre(reinterpret_cast<const uint8_t*>(octets.constData()), uint32_t(octets.size()));
        // The order run here is the one rebuilt from bytes, so a field that is not written to the
        // wire cannot reach the base and make a test pass.
        recu->Traiter();
        return octets;
    }

    // InitialiserArticle comes first so that it cannot overwrite the fields set below. The login
    // and the password read back in capitals, Roux as ROUX and Topsecret as TOPSECRET, while Nom
    // keeps its case.
    TypeUtilisateur Utilisateur(const QString& ANom, uint32_t AIdent) const {
        TypeUtilisateur u;
        Base().Utilisateurs()->InitialiserArticle(&u);
        u.Ident = AIdent;
        u.Nom = ANom;
        u.Prenom = u"Claire"_qs;
        u.GenreUtilisateur = GU_ENT;
        u.LoginUtilisateur.DepuisChaine(ANom);
        u.MotDePasse.SetValeur(u"Topsecret");
        u.IdentifiantLDAP = u"uid="_qs + ANom;
        return u;
    }

    std::unique_ptr<TGestionBaseUtilisateurs> Gestion;
    TEcouteurOrdresEssai Ecouteur;
};

// Reads four bytes, lowest first, starting from the highest: 84 03 00 00 gives 0, 0, 3, then
// 0x384, which is 900. The cast to uint8_t is needed because a signed char such as 0x84 would
// otherwise spread ones over the upper bits. AOctets must hold four bytes from APosition.
uint32_t MotLE(const QByteArray& AOctets, qsizetype APosition) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(AOctets[APosition + i]);
    return v;
}

}  // namespace

TEST_F(OrdresModificationBaseUtilisateurs, AUserIsCreatedModifiedAndDeletedAtTheReceiverAndListenersAreTold) {
    TOrdreModificationUtilisateur creation(nullptr, Utilisateur(u"Roux"_qs, 501), 501,
                                           cGenreModificationCreation);
    Transmettre(creation);
    TXiUtilisateur& table = *Base().Utilisateurs();
    // The identifier is chosen by the sender, while the number is the article's place in this
    // table. NumeroParIdent answers 0 when the identifier is unknown, so 0 is never a valid
    // article here.
    const uint32_t n = table.NumeroParIdent(501);
    ASSERT_NE(n, 0u);
    TypeUtilisateur lu;
    table.LireArticle(n, lu);
    EXPECT_EQ(lu.Nom, u"Roux"_qs);
    EXPECT_EQ(lu.Prenom, u"Claire"_qs);
    EXPECT_EQ(lu.GenreUtilisateur, GU_ENT);
    EXPECT_EQ(lu.LoginUtilisateur.VersChaine(), u"ROUX"_qs);
    EXPECT_EQ(lu.MotDePasse.GetValeur(), u"TOPSECRET"_qs);
    EXPECT_EQ(lu.IdentifiantLDAP, u"uid=Roux"_qs);
    EXPECT_GE(table.DernierIdent(), 501u) << "a later local creation never reuses the ident";

    TypeUtilisateur change = Utilisateur(u"Roux"_qs, 501);
    change.Nom = u"Roux-Martin"_qs;
    TOrdreModificationUtilisateur modification(nullptr, change, 501, cGenreModificationModification);
    Transmettre(modification);
    // The number found after the creation is used again: a modification rewrites the article in
    // place.
    table.LireArticle(n, lu);
    EXPECT_EQ(lu.Nom, u"Roux-Martin"_qs);

    TOrdreModificationUtilisateur suppression(nullptr, TypeUtilisateur(), 501, cGenreModificationSuppression);
    Transmettre(suppression);
    EXPECT_EQ(table.NumeroParIdent(501), 0u);

    // Three entries for three orders, although the listener sits on four lists: each order
    // notifies only the list of its own table. The leading 0, 1 and 2 are creation, modification
    // and deletion.
    EXPECT_EQ(Ecouteur.Recus, (QStringList{u"0 501 TXiUtilisateur"_qs, u"1 501 TXiUtilisateur"_qs,
                                           u"2 501 TXiUtilisateur"_qs}));
}

// Identifier 9999 exists in neither table. A modification must not turn into a creation, which the
// unchanged article count shows, and the deletion goes to another table to cover that case too.
TEST_F(OrdresModificationBaseUtilisateurs, AnUnknownIdentChangesNothingAndTellsNobody) {
    const int32_t avant = Base().Utilisateurs()->NombreArticles();
    TOrdreModificationUtilisateur modification(nullptr, Utilisateur(u"Fantome"_qs, 9999), 9999,
                                               cGenreModificationModification);
    Transmettre(modification);
    TOrdreModificationGroupeUtilisateurs suppression(nullptr, TypeGroupeUtilisateurs(), 9999,
                                                     cGenreModificationSuppression);
    Transmettre(suppression);
    EXPECT_EQ(Base().Utilisateurs()->NombreArticles(), avant);
    EXPECT_TRUE(Ecouteur.Recus.isEmpty()) << Ecouteur.Recus.join(u'|').toStdString();
}

TEST_F(OrdresModificationBaseUtilisateurs, WithoutAManagerTheOrderIsIgnored) {
    // Only the registration is withdrawn. Gestion and its base stay alive, so the test can still
    // look into the table and see that nothing arrived.
    Gestion->Desenregistrer();
    TOrdreModificationUtilisateur creation(nullptr, Utilisateur(u"Seul"_qs, 77), 77,
                                           cGenreModificationCreation);
    EXPECT_NO_THROW(Transmettre(creation));
    EXPECT_EQ(Base().Utilisateurs()->NumeroParIdent(77), 0u);
    EXPECT_TRUE(Ecouteur.Recus.isEmpty());
    // TearDown withdraws the registration again, so it is restored here.
    Gestion->Enregistrer();
}

// A deletion carries the kind and the ident only; a kind sent above 255 keeps its low byte.
TEST_F(OrdresModificationBaseUtilisateurs, ADeletionCarriesOnlyItsKindAndIdent) {
    TOrdreModificationGroupeUtilisateurs suppression(nullptr, TypeGroupeUtilisateurs(), 42,
                                                     cGenreModificationSuppression);
    const QByteArray octets = EcrireRequeteOrdre(suppression);
    ASSERT_GE(octets.size(), 8);
    // Two words of four bytes, lowest byte first: kind 2, then identifier 0x2A, which is 42. The
    // explicit length is required because the literal contains zero bytes, at which the array
    // would otherwise end.
    EXPECT_EQ(octets.right(8), QByteArray("\x02\x00\x00\x00\x2A\x00\x00\x00", 8));

    TypeGroupeUtilisateurs g;
    g.Ident = 42;
    TOrdreModificationGroupeUtilisateurs modification(nullptr, g, 42, cGenreModificationModification);
    const QByteArray avecRecord = EcrireRequeteOrdre(modification);
    // What precedes the kind and the identifier is the same for both orders, as they are of the
    // same class. In a modification the record follows these eight bytes.
    const qsizetype entete = octets.size() - 8;
    EXPECT_EQ(avecRecord.left(entete), octets.left(entete));
    EXPECT_EQ(avecRecord.mid(entete, 8), QByteArray("\x01\x00\x00\x00\x2A\x00\x00\x00", 8));
    EXPECT_GT(avecRecord.size(), octets.size());

    QByteArray haut = octets;
    // This is the second byte of the kind, which now reads 02 01 00 00, or 258; its low byte is
    // still 2, a deletion.
    haut[entete + 1] = '\x01';  // 0x102
    Possede<TOrdreReseau> lu =
        LireRequeteOrdre(reinterpret_cast<const uint8_t*>(haut.constData()), uint32_t(haut.size()));
    auto* ordre = dynamic_cast<TOrdreModificationGroupeUtilisateurs*>(lu.get());
    ASSERT_TRUE(ordre);
    EXPECT_EQ(ordre->Genre, cGenreModificationSuppression);
    EXPECT_EQ(ordre->Ident, 42u);
}

// Assignment: Ident, then the identifiers of its profile, its group and its user.
TEST_F(OrdresModificationBaseUtilisateurs, AnAssignmentTravelsWithIdentifiersAndArrivesWithNumbers) {
    TypeProfilServeur p;
    Base().ProfilsServeur()->InitialiserArticle(&p);
    p.Nom = u"P"_qs;
    const uint32_t profil = Base().ProfilsServeur()->AjouterArticle(p);
    TypeGroupeUtilisateurs g;
    Base().Groupes()->InitialiserArticle(&g);
    g.Nom = u"G"_qs;
    const uint32_t groupe = Base().Groupes()->AjouterArticle(g);
    TypeUtilisateur u = Utilisateur(u"Affecte"_qs, 0);
    const uint32_t utilisateur = Base().Utilisateurs()->AjouterArticle(u);

    TypeAffectationUtilisateur a;
    a.Ident = 900;
    a.NumeroProfilServeur = profil;
    a.NumeroGroupeUtilisateurs = groupe;
    a.NumeroUtilisateur = utilisateur;
    TOrdreModificationAffectationUtilisateur creation(nullptr, a, 900, cGenreModificationCreation);
    const QByteArray octets = Transmettre(creation);
    const qsizetype fin = octets.size();
    // The end of the message is six words: the kind, the order's identifier, then the record with
    // its own identifier, profile, group and user. That is why 900 appears twice.
    EXPECT_EQ(MotLE(octets, fin - 24), 0u);  // creation
    EXPECT_EQ(MotLE(octets, fin - 20), 900u);
    EXPECT_EQ(MotLE(octets, fin - 16), 900u);
    EXPECT_EQ(MotLE(octets, fin - 12), Base().ProfilsServeur()->IdentParNumero(profil));
    EXPECT_EQ(MotLE(octets, fin - 8), Base().Groupes()->IdentParNumero(groupe));
    EXPECT_EQ(MotLE(octets, fin - 4), Base().Utilisateurs()->IdentParNumero(utilisateur));

    const uint32_t n = Base().Affectations()->NumeroParIdent(900);
    ASSERT_NE(n, 0u);
    TypeAffectationUtilisateur lu;
    Base().Affectations()->LireArticle(n, lu);
    // Sender and receiver share one base in this process, so the identifiers turn back into the
    // very numbers that were set.
    EXPECT_EQ(lu.NumeroProfilServeur, profil);
    EXPECT_EQ(lu.NumeroGroupeUtilisateurs, groupe);
    EXPECT_EQ(lu.NumeroUtilisateur, utilisateur);
    EXPECT_EQ(Ecouteur.Recus, QStringList{u"0 900 TXiAffectationUtilisateur"_qs});
}

TEST_F(OrdresModificationBaseUtilisateurs, AProfileCarriesItsHostAddressAndPortAsStored) {
    TypeProfilServeur p;
    p.Ident = 31;
    p.Nom = u"Site B"_qs;
    p.PortTcpEcoute = u"49301"_qs;
    // On a little-endian machine this value lies in memory as C0 A8 00 0A, and the port 0x3412 as
    // 12 34. Both must cross in that order, without a swap, to match the six bytes searched for
    // below.
    p.AdresseHote.Adresse = 0x0A00A8C0;  // 192.168.0.10 in network order
    p.AdresseHote.Port = 0x3412;
    p.EnService = true;
    TOrdreModificationProfilServeur creation(nullptr, p, 31, cGenreModificationCreation);
    creation.HeureActivation = 46000.25;
    const QByteArray octets = Transmettre(creation);
    const QByteArray adresse("\xC0\xA8\x00\x0A\x12\x34", 6);
    EXPECT_TRUE(octets.contains(adresse));

    const uint32_t n = Base().ProfilsServeur()->NumeroParIdent(31);
    ASSERT_NE(n, 0u);
    TypeProfilServeur lu;
    Base().ProfilsServeur()->LireArticle(n, lu);
    EXPECT_EQ(lu.Nom, u"Site B"_qs);
    EXPECT_EQ(lu.AdresseHote.Adresse, 0x0A00A8C0u);
    EXPECT_EQ(lu.AdresseHote.Port, 0x3412u);
    EXPECT_TRUE(lu.EnService);
    EXPECT_EQ(Ecouteur.Recus, QStringList{u"0 31 TXiProfilServeur"_qs});
}

TEST_F(OrdresModificationBaseUtilisateurs, AVilmothAccountTravelsAsItsIdentifierAndNoneAsZero) {
    TypeVilmoth v;
    Base().Vilmoth()->InitialiserArticle(&v);
    v.Email = u"a@b.fr"_qs;
    const uint32_t compte = Base().Vilmoth()->AjouterArticle(v);

    TypeUtilisateur avec = Utilisateur(u"AvecCompte"_qs, 601);
    avec.NumeroVilmoth = compte;
    TOrdreModificationUtilisateur o1(nullptr, avec, 601, cGenreModificationCreation);
    const QByteArray octets1 = Transmettre(o1);
    // The account is the last word of a user's record. The base holds its number, so the wire must
    // carry the identifier, and the receiver must look the number up again.
    EXPECT_EQ(MotLE(octets1, octets1.size() - 4), Base().Vilmoth()->IdentParNumero(compte));

    TOrdreModificationUtilisateur o2(nullptr, Utilisateur(u"SansCompte"_qs, 602), 602,
                                     cGenreModificationCreation);
    const QByteArray octets2 = Transmettre(o2);
    EXPECT_EQ(MotLE(octets2, octets2.size() - 4), 0u);

    TypeUtilisateur lu;
    Base().Utilisateurs()->LireArticle(Base().Utilisateurs()->NumeroParIdent(601), lu);
    EXPECT_EQ(lu.NumeroVilmoth, compte);
    Base().Utilisateurs()->LireArticle(Base().Utilisateurs()->NumeroParIdent(602), lu);
    EXPECT_EQ(lu.NumeroVilmoth, 0u);
}

// The password travels in the stored form the controller's copy needs, and never in a trace.
TEST_F(OrdresModificationBaseUtilisateurs, TheTraceOfAnOrderShowsNoPassword) {
    const TypeUtilisateur u = Utilisateur(u"Trace"_qs, 700);
    TOrdreModificationUtilisateur o(nullptr, u, 700, cGenreModificationCreation);
    // Both forms of trace are joined so that one search covers them. The stored hexadecimal form
    // and the readable text are looked for separately, the latter in either case since the
    // password is kept in capitals.
    const QString trace = o.Tracer(true, nullptr) + o.TracerParDefaut();
    EXPECT_FALSE(trace.contains(u.MotDePasse.GetValeurHexa()));
    EXPECT_FALSE(trace.contains(u"TOPSECRET"_qs, Qt::CaseInsensitive));
    // Finding the hexadecimal form in the bytes proves that the value searched for in the trace is
    // the one the order really holds.
    EXPECT_TRUE(EcrireRequeteOrdre(o).contains(u.MotDePasse.GetValeurHexa().toLatin1()));
}

TEST(ListeNotificationsBaseUtilisateurs, RemovingKeepsTheOthersInOrderAndIgnoresStrangers) {
    TListeNotificationsBaseUtilisateurs liste;
    TEcouteurOrdresEssai a, b, c, etranger;
    for (auto* e : {&a, &b, &c}) liste.Ajouter(&TEcouteurOrdresEssai::Recevoir, e);
    // The stranger uses the same function as the others, so removal has to compare the object as
    // well; comparing the function alone would drop a.
    liste.Retirer(&TEcouteurOrdresEssai::Recevoir, &etranger);
    EXPECT_EQ(liste.Entrees().size(), 3u);
    liste.Retirer(&TEcouteurOrdresEssai::Recevoir, &a);
    ASSERT_EQ(liste.Entrees().size(), 2u);
    EXPECT_EQ(liste.Entrees()[0].Objet, &b);
    EXPECT_EQ(liste.Entrees()[1].Objet, &c);
    liste.Notifier(nullptr, 1, 5);
    EXPECT_TRUE(a.Recus.isEmpty());
    EXPECT_EQ(b.Recus, QStringList{u"1 5 "_qs});
    EXPECT_EQ(c.Recus, QStringList{u"1 5 "_qs});
}

TEST_F(OrdresModificationBaseUtilisateurs, BaseRequestsAndUnloadingsReachTheRegisteredServerComponent) {
    TCommandeModificationChargementBase chargement(nullptr, 12, u"Lycée"_qs, GBD_BaseArchive);
    const QByteArray octets = EcrireRequeteOrdre(chargement);
    // Without a server component the order changes nothing.
    EXPECT_NO_THROW(Transmettre(chargement));

    // The dictionary is given a bare interface pointer. Retrait is declared after serveur and so
    // runs first, withdrawing the pointer while the component still exists, even when the test
    // leaves early.
    const Ref<test::TServeurFactice> serveur(Creer<test::TServeurFactice>());
    TSingletonDictionnaireExtensions::AjouterExtension(IServeur::IID, static_cast<IServeur*>(serveur.get()));
    struct Retrait {
        ~Retrait() { TSingletonDictionnaireExtensions::SupprimerExtension(IServeur::IID); }
    } retrait;
    Transmettre(chargement);
    // The unloading names the connection it came on.
    TCommandeSignalerDechargementBase dechargement(nullptr);
    // Transmettre cannot serve here, because IdentConnexion has to be set between reading the
    // order and running it.
    const QByteArray octetsDechargement = EcrireRequeteOrdre(dechargement);
    Possede<TOrdreReseau> recu =
        LireRequeteOrdre(reinterpret_cast<const uint8_t*>(octetsDechargement.constData()),
                         uint32_t(octetsDechargement.size()));
    recu->IdentConnexion = 7;
    recu->Traiter();
    // Each entry is connection, kind and name. The unloading reaches the server as a request of
    // kind 0 with an empty name on connection 7.
    EXPECT_EQ(serveur->Demandes, (QStringList{u"12 3 Lycée"_qs, u"7 0 "_qs}));

    // After the order's part: connection, name, kind on 32 bits; only the low byte is read.
    const QByteArray nom = u"Lycée"_qs.toUtf8();
    // The length counts UTF-8 bytes, not characters: Lycée takes six. Counting back from the end,
    // the kind is at 4, the name at 10, its length at 14 and the connection at 18.
    const qsizetype fin = octets.size();
    EXPECT_EQ(MotLE(octets, fin - 4), uint32_t(GBD_BaseArchive));
    EXPECT_EQ(octets.mid(fin - 4 - nom.size(), nom.size()), nom);
    EXPECT_EQ(MotLE(octets, fin - 8 - nom.size()), uint32_t(nom.size()));
    EXPECT_EQ(MotLE(octets, fin - 12 - nom.size()), 12u);
    QByteArray haut = octets;
    haut[fin - 3] = 0x01;  // 0x103
    Possede<TOrdreReseau> lu =
        LireRequeteOrdre(reinterpret_cast<const uint8_t*>(haut.constData()), uint32_t(haut.size()));
    EXPECT_EQ(dynamic_cast<TCommandeModificationChargementBase&>(*lu).GenreBaseDemandee, GBD_BaseArchive);
}
