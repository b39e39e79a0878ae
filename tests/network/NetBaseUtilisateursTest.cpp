/*
 * Checks how a users base travels between two managers: a filled base is written to bytes with
 * EcrireFlux, read into a fresh manager with LireFlux, and the records are compared through their
 * idents. The stream's layout is also pinned byte by byte, an image followed by a control block
 * that holds the profiles' running state. Other tests rebuild or damage those bytes by hand to see
 * which input is refused, and write the base at older versions to see which fields survive. The
 * last tests call the reference conversions and the version rules directly, without a stream.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <QtEndian>

#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/FichierReseau.h"
#include "model/users/DroitsUtilisateurs.h"
#include "network/users/GestionNetBaseUtilisateurs.h"

using namespace orv;

namespace {

// Returns an owning raw pointer, which the callers put in a unique_ptr. AAutres names further
// applications besides Orvane; the older-forms test passes Tarquo so that a base bearing that name
// can be read.
TGestionBaseUtilisateurs* NouveauGestionnaireFlux(const QStringList& AAutres = {}) {
    auto* g =
        new TGestionBaseUtilisateurs(InstanciateurBaseUtilisateursStandard(u"Orvane"_qs, nullptr, AAutres));
    g->Instancier();
    return g;
}

// A base with one of everything, references between them included.
struct TBaseRemplieFlux {
    // The default initialiser runs before the constructor body, which already reaches the tables
    // through Base().
    std::unique_ptr<TGestionBaseUtilisateurs> Gestion{NouveauGestionnaireFlux()};
    TBaseXiUtilisateurs& Base() const { return *Gestion->GetBaseXi(); }
    // Record numbers as AjouterArticle returned them. They belong to this base, so tests turn them
    // into idents before looking for the same record in another one.
    uint32_t Compte = 0, Utilisateur = 0, Groupe = 0, Profil = 0, Affectation = 0;

    // The order of insertion matters: a reference holds the number AjouterArticle gave back, so
    // the account comes before the user, and the user, group and profile come before the
    // affectation that joins them.
    TBaseRemplieFlux() {
        TypeVilmoth v;
        Base().Vilmoth()->InitialiserArticle(&v);
        v.Email = u"jeanne@exemple.fr"_qs;
        // Unlike SetValeur, used for the user's password below, this keeps the case: the account
        // gives back Secret1, the user MOTDEPASSE.
        v.MotDePasse.SetValeurAvecCase(u"Secret1"_qs);
        v.Etat = EVM_Normal;
        Compte = Base().Vilmoth()->AjouterArticle(v);

        TypeUtilisateur u;
        Base().Utilisateurs()->InitialiserArticle(&u);
        u.Civilite = u"Mme"_qs;
        u.Nom = u"Durand"_qs;
        u.Prenom = u"Jeanne"_qs;
        u.GenreUtilisateur = GU_Standard;
        u.LoginUtilisateur.DepuisChaine(u"jdurand");
        u.MotDePasse.SetValeur(u"motdepasse");
        u.MDPModifiable = true;
        u.Email = u"jd@exemple.fr"_qs;
        u.NumTelephonePortable = u"0600000000"_qs;
        u.IdentifiantCAS = u"cas-jd"_qs;
        u.NumeroVilmoth = Compte;
        Utilisateur = Base().Utilisateurs()->AjouterArticle(u);

        TypeGroupeUtilisateurs g;
        Base().Groupes()->InitialiserArticle(&g);
        g.Nom = u"Scolarité"_qs;
        g.Autorisations = GA_ModifRestreinte;
        // Differs in length and content from DroitsTarquo, so the older-forms test can tell which
        // of the two fields the rights ended up in.
        g.Droits = QByteArray(32, '\x5A');
        g.DroitsTarquo = QByteArray("\x01\x02", 2);
        g.DeconnexionAuto = true;
        g.DelaiDeconnexion = 900;
        Groupe = Base().Groupes()->AjouterArticle(g);

        TypeProfilServeur p;
        Base().ProfilsServeur()->InitialiserArticle(&p);
        p.Nom = u"Planning 2027"_qs;
        p.PortTcpEcoute = u"49300"_qs;
        p.AdresseHote.Adresse = 0x0100007F;
        p.DemarrerEnService = true;
        // Set to true so that a control block carrying false leaves a visible change.
        p.Charge = true;
        Profil = Base().ProfilsServeur()->AjouterArticle(p);

        TypeAffectationUtilisateur a;
        Base().Affectations()->InitialiserArticle(&a);
        a.NumeroUtilisateur = Utilisateur;
        a.NumeroGroupeUtilisateurs = Groupe;
        a.NumeroProfilServeur = Profil;
        Affectation = Base().Affectations()->AjouterArticle(a);
    }
};

// Returns a deep copy of the bytes, because the stream's memory goes away with the local stream.
QByteArray EcrireFluxEssai(TGestionBaseUtilisateurs& AGestion, bool ASansUtilisateurs) {
    TMemoryStream flux;
    AGestion.EcrireFlux(flux, ASansUtilisateurs);
    return QByteArray(static_cast<const char*>(flux.Memory()), int(flux.Size()));
}

// The stream is handed over without being rewound after the write, so finding the start is left to
// LireFlux. LireControle, called directly further down, needs SetPosition(0) first.
void LireFluxEssai(TGestionBaseUtilisateurs& AGestion, const QByteArray& AOctets, bool ASansUtilisateurs) {
    TMemoryStream flux;
    flux.WriteBuffer(AOctets.constData(), AOctets.size());
    AGestion.LireFlux(flux, ASansUtilisateurs);
}

// Finds a record by ident, which stays the same from one base to the other. Number 0 means not
// found: the failure is recorded and a default record returned, so the caller's field checks go
// on. An ASSERT could not be used here, since it needs a function returning void.
template <class T>
T LireParIdent(TXiClientServeur<T>& ATable, uint32_t AIdent) {
    T r;
    const uint32_t n = ATable.NumeroParIdent(AIdent);
    EXPECT_NE(n, 0u) << "ident " << AIdent;
    if (n) ATable.LireArticle(n, r);
    return r;
}

}  // namespace

// References are compared by ident on both sides, never by raw number, so the test doesn't depend
// on the copy numbering its records as the source does.
TEST(BaseUtilisateursFlux, WholeBaseArrivesWithEveryFieldAndReference) {
    TBaseRemplieFlux source;
    const QByteArray octets = EcrireFluxEssai(*source.Gestion, false);

    std::unique_ptr<TGestionBaseUtilisateurs> cible{NouveauGestionnaireFlux()};
    LireFluxEssai(*cible, octets, false);
    TBaseXiUtilisateurs& b = *cible->GetBaseXi();
    const TBaseXiUtilisateurs& s = source.Base();

    const TypeUtilisateur u =
        LireParIdent(*b.Utilisateurs(), s.Utilisateurs()->IdentParNumero(source.Utilisateur));
    EXPECT_EQ(u.Civilite, u"Mme"_qs);
    EXPECT_EQ(u.Nom, u"Durand"_qs);
    EXPECT_EQ(u.Prenom, u"Jeanne"_qs);
    // The source was given jdurand and motdepasse; both types hand their text back in upper case.
    EXPECT_EQ(u.LoginUtilisateur.VersChaine(), u"JDURAND"_qs);
    EXPECT_EQ(u.MotDePasse.GetValeur(), u"MOTDEPASSE"_qs);
    EXPECT_TRUE(u.MDPModifiable);
    EXPECT_EQ(u.GenreUtilisateur, GU_Standard);
    EXPECT_EQ(u.NumTelephonePortable, u"0600000000"_qs);
    EXPECT_EQ(u.IdentifiantCAS, u"cas-jd"_qs);
    // Stops the test when the reference was lost, because the next line looks up the ident behind
    // this number.
    ASSERT_NE(u.NumeroVilmoth, 0u);
    EXPECT_EQ(b.Vilmoth()->IdentParNumero(u.NumeroVilmoth), s.Vilmoth()->IdentParNumero(source.Compte));

    const TypeVilmoth v = LireParIdent(*b.Vilmoth(), s.Vilmoth()->IdentParNumero(source.Compte));
    EXPECT_EQ(v.Email, u"jeanne@exemple.fr"_qs);
    EXPECT_EQ(v.MotDePasse.GetValeur(), u"Secret1"_qs);
    EXPECT_EQ(v.Etat, EVM_Normal);

    const TypeGroupeUtilisateurs g = LireParIdent(*b.Groupes(), s.Groupes()->IdentParNumero(source.Groupe));
    EXPECT_EQ(g.Nom, u"Scolarité"_qs);
    EXPECT_EQ(g.Autorisations, GA_ModifRestreinte);
    EXPECT_EQ(g.Droits, QByteArray(32, '\x5A'));
    EXPECT_EQ(g.DroitsTarquo, QByteArray("\x01\x02", 2));
    EXPECT_TRUE(g.DeconnexionAuto);
    EXPECT_EQ(g.DelaiDeconnexion, 900u);

    const TypeProfilServeur p =
        LireParIdent(*b.ProfilsServeur(), s.ProfilsServeur()->IdentParNumero(source.Profil));
    EXPECT_EQ(p.Nom, u"Planning 2027"_qs);
    EXPECT_EQ(p.AdresseHote.Adresse, 0x0100007Fu);
    EXPECT_TRUE(p.DemarrerEnService);
    EXPECT_TRUE(p.Charge) << "the control block carries Charge";

    const TypeAffectationUtilisateur a =
        LireParIdent(*b.Affectations(), s.Affectations()->IdentParNumero(source.Affectation));
    EXPECT_EQ(b.Utilisateurs()->IdentParNumero(a.NumeroUtilisateur),
              s.Utilisateurs()->IdentParNumero(source.Utilisateur));
    EXPECT_EQ(b.Groupes()->IdentParNumero(a.NumeroGroupeUtilisateurs),
              s.Groupes()->IdentParNumero(source.Groupe));
    EXPECT_EQ(b.ProfilsServeur()->IdentParNumero(a.NumeroProfilServeur),
              s.ProfilsServeur()->IdentParNumero(source.Profil));
}

// The table pointer is taken before the read and must still be the live table afterwards. Code
// that holds a table across a reload relies on this.
TEST(BaseUtilisateursFlux, ReplacingKeepsTheLiveTablesAndDropsWhatTheCopyNoLongerHas) {
    TBaseRemplieFlux source;
    std::unique_ptr<TGestionBaseUtilisateurs> cible{NouveauGestionnaireFlux()};
    TXiUtilisateur* utilisateurs = cible->GetBaseXi()->Utilisateurs();
    TypeUtilisateur ancien;
    utilisateurs->InitialiserArticle(&ancien);
    ancien.Nom = u"Parti"_qs;
    ancien.LoginUtilisateur.DepuisChaine(u"parti");
    utilisateurs->AjouterArticle(ancien);

    LireFluxEssai(*cible, EcrireFluxEssai(*source.Gestion, false), false);
    EXPECT_EQ(cible->GetBaseXi()->Utilisateurs(), utilisateurs) << "the live tables stay";
    // The login is built in place by a lambda called at once. A result of 0 means no record has
    // it: the user added before the read is gone rather than merged.
    EXPECT_EQ(utilisateurs->ChercherParLogin([] {
        TypeLoginCrypte l;
        l.DepuisChaine(u"parti");
        return l;
    }()),
              0u);
    EXPECT_NE(utilisateurs->ChercherParLogin(source.Base().Utilisateurs()->LireLogin(source.Utilisateur)),
              0u);
}

TEST(BaseUtilisateursFlux, WithoutUsersOnlyTheServerProfilesTravel) {
    TBaseRemplieFlux source;
    const QByteArray octets = EcrireFluxEssai(*source.Gestion, true);
    EXPECT_FALSE(octets.contains(QByteArray("Durand"))) << "no user goes on the wire";
    EXPECT_FALSE(octets.contains(QByteArray("jeanne@exemple.fr")));

    std::unique_ptr<TGestionBaseUtilisateurs> cible{NouveauGestionnaireFlux()};
    // Counted before the read, so the check holds whatever users a freshly instantiated base
    // starts with.
    const int32_t utilisateursAvant = cible->GetBaseXi()->Utilisateurs()->NombreArticles();
    LireFluxEssai(*cible, octets, true);
    TBaseXiUtilisateurs& b = *cible->GetBaseXi();
    EXPECT_EQ(b.ProfilsServeur()->NombreArticles(), 1);
    EXPECT_EQ(b.ProfilsServeur()->ChercherParNom(u"Planning 2027"_qs) != 0, true);
    EXPECT_EQ(b.Utilisateurs()->NombreArticles(), utilisateursAvant);
    EXPECT_EQ(b.Affectations()->NombreArticles(), 0);
    EXPECT_EQ(b.Vilmoth()->NombreArticles(), 0);
}

namespace {

// Reads little-endian fields of a run of bytes one after the other.
struct TLecteurOctetsUti {
    // A reference, not a copy: the bytes must outlive the reader.
    const QByteArray& O;
    qsizetype P = 0;
    // At the end of the data mid returns fewer bytes, yet P still moves by the full ATaille, so P
    // can pass the end. Callers compare sizes first where that matters.
    QByteArray Octets(qsizetype ATaille) {
        const QByteArray r = O.mid(P, ATaille);
        P += ATaille;
        return r;
    }
    // Goes from the last byte to the first, so the low byte ends up lowest: 55 01 gives 0x01, then
    // 0x01 << 8 | 0x55 = 0x0155. ATaille must not exceed 4, or the high bytes are shifted out.
    uint32_t Naturel(int ATaille) {
        uint32_t v = 0;
        const QByteArray o = Octets(ATaille);
        for (qsizetype i = o.size() - 1; i >= 0; --i) v = v << 8 | uint8_t(o[i]);
        return v;
    }
    int32_t Entier() { return int32_t(Naturel(4)); }
    // A text is a four-byte length, counted in bytes and not characters, followed by its UTF-8
    // bytes.
    QString Texte() { return QString::fromUtf8(Octets(Entier())); }
};

// The exception's message and those of every result it carries: a failed read gathers
// its causes under its title.
QStringList MessagesExceptionUti(const EExceptionNet& AException) {
    // The exception's own message comes first. The result is optional, so the list may hold
    // nothing more.
    QStringList m{AException.Message()};
    if (const Ref<IResultat> r = AException.GetResultat()) {
        m << r->GetMessage();
        for (const Ref<IResultat>& s : r->GetTousLesResultats()) m << s->GetMessage();
    }
    return m;
}

// Low byte first whatever the host's byte order: 999, or 0x3E7, becomes E7 03 00 00.
QByteArray OctetsLE(uint32_t AValeur) {
    QByteArray o(4, 0);
    qToLittleEndian(AValeur, o.data());
    return o;
}

// The control block of one profile, each value behind its size, as the peer writes it.
QByteArray ControleUnProfil(uint32_t AIdent, bool ACharge, bool AEnService, double AHeure) {
    QByteArray heure(8, 0);
    qToLittleEndian(AHeure, heure.data());
    // fromHex skips the spaces, which just separate the values. The sizes are 4, 4, 4, 1, 1 and 8,
    // each in four bytes of its own, so one profile makes 22 bytes of values and 24 of sizes, 46
    // in total.
    return QByteArray::fromHex("04000000 04030201  04000000 01000000  04000000") + OctetsLE(AIdent) +
           QByteArray::fromHex("01000000") + char(ACharge) + QByteArray::fromHex("01000000") +
           char(AEnService) + QByteArray::fromHex("08000000") + heure;
}

}  // namespace

TEST(BaseUtilisateursFlux, StreamIsTheSizedFileImageThenTheSizedControlBlock) {
    // The list is compared as a whole, so the order of the sections in the file is checked along
    // with their names.
    const QStringList toutes = {u"Vilmoth"_qs, u"ProfilServeur"_qs, u"Utilisateur"_qs,
                                u"GroupeUtilisateurs"_qs, u"AffectationUtilisateur"_qs};
    for (const bool sansUtilisateurs : {false, true}) {
        SCOPED_TRACE(sansUtilisateurs ? "without users" : "whole");
        TBaseRemplieFlux source;
        const QByteArray octets = EcrireFluxEssai(*source.Gestion, sansUtilisateurs);
        TLecteurOctetsUti l{octets};
        const int32_t taille = l.Entier();
        ASSERT_LE(4 + qsizetype(taille), octets.size());
        const QByteArray image = l.Octets(taille);
        const uint32_t ident = source.Base().ProfilsServeur()->IdentParNumero(source.Profil);
        // Takes everything after the image, so a stray trailing byte fails too. The source set
        // Charge and left EnService and the time alone, hence true, false and 0. Hexadecimal text
        // keeps a mismatch readable.
        EXPECT_EQ(octets.mid(l.P).toHex(' '), ControleUnProfil(ident, true, false, 0).toHex(' '));

        // The image, section by section: header, base block, parameters, then the data.
        TLecteurOctetsUti i{image};
        EXPECT_EQ(i.Naturel(2), 0x0155u);
        EXPECT_EQ(i.Naturel(1), 1u);
        EXPECT_EQ(i.Naturel(1), 1u);
        // The braces matter: aggregate initialisation binds O straight to the temporary and
        // prolongs its life to that of version. A constructor taking the bytes would leave O
        // dangling.
        TLecteurOctetsUti version{i.Octets(272)};
        // The name is stored behind a one-byte length: for Orvane that byte is 6, so 7 bytes are
        // read and the first is dropped.
        EXPECT_EQ(version.Octets(1 + version.O[0]).mid(1), QByteArray("Orvane"));
        // The name's area takes 256 bytes however short the name is; the four version numbers fill
        // the remaining 16 of the 272.
        version.P = 256;
        // The successive reads depend on their order, which a braced list guarantees to be left to
        // right. The same calls as function arguments could run in another order.
        EXPECT_EQ(
            (QList<uint32_t>{version.Naturel(4), version.Naturel(4), version.Naturel(4), version.Naturel(4)}),
            (QList<uint32_t>{3, 0, 2, 0}));
        // Kept until the sections have been walked, then compared with the number really found.
        const int32_t nombreDonnees = i.Entier();
        i.Octets(40);
        EXPECT_EQ(i.Texte(), u"PARAM"_qs);
        EXPECT_EQ(i.Entier(), 0) << "the users file keeps no parameters";
        QStringList donnees;
        // A section is the DATA mark, the table name, the class name, a size and that many bytes.
        // The loop must end exactly at the end of the image, since anything left over would have
        // to start with another DATA.
        while (i.P < image.size()) {
            ASSERT_EQ(i.Texte(), u"DATA"_qs) << "no command follows the data";
            donnees << i.Texte();
            EXPECT_FALSE(i.Texte().isEmpty()) << "the class name";
            const int32_t t = i.Entier();
            // Checked before skipping, so a wrong size fails here instead of carrying the reader
            // past the end.
            ASSERT_LE(i.P + t, image.size());
            i.Octets(t);
        }
        EXPECT_EQ(donnees, sansUtilisateurs ? QStringList{u"ProfilServeur"_qs} : toutes);
        EXPECT_EQ(nombreDonnees, donnees.size()) << "the count loses the tables left out";
    }
}

TEST(BaseUtilisateursFlux, TheControlBlockReadIsTheSizedOneAndItsFieldsLand) {
    TBaseRemplieFlux source;
    const uint32_t ident = source.Base().ProfilsServeur()->IdentParNumero(source.Profil);
    QByteArray octets = EcrireFluxEssai(*source.Gestion, true);
    // Cuts the stream after the size prefix and the image, which drops the genuine control block
    // and makes room for a handmade one.
    octets.truncate(4 + qFromLittleEndian<int32_t>(octets.constData()));

    std::unique_ptr<TGestionBaseUtilisateurs> cible{NouveauGestionnaireFlux()};
    // The block says false and true where the source has Charge true and EnService false, so the
    // checks below hold only if its fields are applied over the image.
    LireFluxEssai(*cible, octets + ControleUnProfil(ident, false, true, 46000.5), true);
    const TypeProfilServeur p = LireParIdent(*cible->GetBaseXi()->ProfilsServeur(), ident);
    EXPECT_FALSE(p.Charge);
    EXPECT_TRUE(p.EnService);

    // Without the sizes the block is refused.
    QByteArray nu = QByteArray::fromHex("04030201 01000000") + OctetsLE(ident) +
                    QByteArray::fromHex("00 01") + QByteArray(8, 0);
    std::unique_ptr<TGestionBaseUtilisateurs> autre{NouveauGestionnaireFlux()};
    // The unsized block is 22 bytes long and starts with 04 03 02 01 where the size 04 00 00 00 is
    // expected.
    EXPECT_ANY_THROW(LireFluxEssai(*autre, octets + nu, true));
}

TEST(BaseUtilisateursFlux, AStreamOfAnotherProductIsRefused) {
    TBaseRemplieFlux source;
    TNetBaseUtilisateurs* net = source.Gestion->GetNetBase();
    // The product name has to change before SetVersion, which is given the version this call
    // defines.
    net->DefinirVersion(u"Autre"_qs, 0);
    net->SetVersion(net->Version(), true);
    const QByteArray octets = EcrireFluxEssai(*source.Gestion, true);
    std::unique_ptr<TGestionBaseUtilisateurs> cible{NouveauGestionnaireFlux()};
    try {
        LireFluxEssai(*cible, octets, true);
        FAIL() << "read";
    } catch (const EExceptionNet& e) {
        // The refusal is looked for among the gathered messages, as a failed read may carry its
        // cause beneath a more general title.
        EXPECT_TRUE(MessagesExceptionUti(e).contains(u"Fichier profils avec mauvais nom de produit"_qs))
            << MessagesExceptionUti(e).join(u'|').toStdString();
    }
}

TEST(BaseUtilisateursFlux, ControlBlockOfAnEmptyProfileTableIsTheMagicValueAndZero) {
    std::unique_ptr<TGestionBaseUtilisateurs> g{NouveauGestionnaireFlux()};
    TMemoryStream flux;
    TFichierReseau f(&flux, ClasseFormatter<TBinaryFormatter>(), false);
    // EcrireControle is called here without going through EcrireFlux, so the test sets the version
    // to write itself.
    g->GetNetBase()->SetVersion(g->GetNetBase()->Version(), true);
    g->GetNetBase()->EcrireControle(f.Formatter());
    EXPECT_EQ(QByteArray(static_cast<const char*>(flux.Memory()), int(flux.Size())),
              QByteArray("\x04\x03\x02\x01\x00\x00\x00\x00", 8));
    // As the stream carries it: each value behind its size.
    TMemoryStream dimensionne;
    // The same two values, now 16 bytes instead of 8: a four-byte size stands before the magic
    // value and another before the count.
    TBinaryFormatterWithSize d(TEncoding::UTF8(), true, &dimensionne, false);
    g->GetNetBase()->EcrireControle(&d);
    EXPECT_EQ(QByteArray(static_cast<const char*>(dimensionne.Memory()), int(dimensionne.Size())).toHex(' '),
              QByteArray::fromHex("04000000 04030201 04000000 00000000").toHex(' '));
}

namespace {

// One handwritten control block and the outcome expected from it.
struct CasControleFlux {
    const char* Nom;
    uint32_t Magique;
    int32_t Decalage;        // added to the real count
    uint32_t IdentEntree;    // 0: the profile's own ident
    const char16_t* Erreur;  // nullptr: read
};

}  // namespace

class BaseUtilisateursControle : public ::testing::TestWithParam<CasControleFlux> {};

// Writes a block with the unsized formatter and reads it back through the same one. A single entry
// follows whatever the count claims, so the cases with a wrong count expect the message about the
// count, not one about missing data.
TEST_P(BaseUtilisateursControle, ReadsOrRaisesTheShift) {
    const CasControleFlux& c = GetParam();
    TBaseRemplieFlux base;
    TNetBaseUtilisateurs* net = base.Gestion->GetNetBase();
    net->SetVersion(net->Version(), true);
    const uint32_t ident = base.Base().ProfilsServeur()->IdentParNumero(base.Profil);
    TMemoryStream flux;
    TFichierReseau f(&flux, ClasseFormatter<TBinaryFormatter>(), false);
    IFormatter* fmt = f.Formatter();
    fmt->WriteCardinal(c.Magique);
    // The base holds one profile, so the shifts 1 and -1 announce 2 and 0.
    fmt->WriteInteger(1 + c.Decalage);
    fmt->WriteCardinal(c.IdentEntree ? c.IdentEntree : ident);
    fmt->WriteBoolean(false);  // Charge
    fmt->WriteBoolean(true);   // EnService
    fmt->WriteDateTime(46000.5);
    // Writing left the position at the end, and LireControle reads from where the stream stands.
    flux.SetPosition(0);
    if (c.Erreur) {
        try {
            net->LireControle(fmt);
            FAIL() << "read";
        } catch (const EExceptionNet& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf16(c.Erreur));
        }
        return;
    }
    net->LireControle(fmt);
    // The whole block must be consumed, also when the ident is unknown: an ignored entry is still
    // read through its last field, or the next one would start in the wrong place.
    EXPECT_EQ(flux.Position(), flux.Size());
    TypeProfilServeur p;
    base.Base().ProfilsServeur()->LireArticle(base.Profil, p);
    // An ident of 0 in the case means the entry names the base's own profile, so its values must
    // land. With 999 the profile keeps Charge true and EnService false, the opposite of what was
    // written.
    const bool appliquee = c.IdentEntree == 0;
    EXPECT_EQ(p.Charge, !appliquee);
    EXPECT_EQ(p.EnService, appliquee);
}

// MauvaiseValeur is the magic value with its bytes reversed, so a block in the wrong byte order is
// refused. The lambda turns Nom into the test's name, which googletest wants unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cas, BaseUtilisateursControle,
                         ::testing::Values(CasControleFlux{"Lu", cControleProfilsServeur, 0, 0, nullptr},
                                           CasControleFlux{"ProfilInconnuIgnore", cControleProfilsServeur, 0,
                                                           999, nullptr},
                                           CasControleFlux{"MauvaiseValeur", 0x04030201, 0, 0, u"décalage"},
                                           CasControleFlux{"UnProfilDePlus", cControleProfilsServeur, 1, 0,
                                                           u"décalage entre nombre d'articles"},
                                           CasControleFlux{"UnProfilDeMoins", cControleProfilsServeur, -1, 0,
                                                           u"décalage entre nombre d'articles"}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Nom); });

namespace {

// One version to write the base at, with the fields expected to survive. The application name
// inside Version counts as much as the numbers: it decides where the group's rights go.
struct CasFormeAncienne {
    const char* Nom;
    TypeVersion Version;
    bool AvecCompte;        // the Vilmoth account survives
    bool AvecPrenom;        // civility, first name, phones and CAS survive
    bool DroitsDansTarquo;  // the group's rights land in DroitsTarquo
};

}  // namespace

class BaseUtilisateursFormesAnciennes : public ::testing::TestWithParam<CasFormeAncienne> {};

// A base written at an older version travels in that version's record forms; the reader
// takes the forms from the version it reads.
TEST_P(BaseUtilisateursFormesAnciennes, AreReadByTheVersionTheyBear) {
    const CasFormeAncienne& c = GetParam();
    TBaseRemplieFlux source;
    TNetBaseUtilisateurs* net = source.Gestion->GetNetBase();
    // As a base read from a file of that version: it writes that version back.
    net->PrendreVersionLue(c.Version);
    net->SetVersion(c.Version, true);
    const QByteArray octets = EcrireFluxEssai(*source.Gestion, false);

    // Tarquo has to be named as another application here, because some cases write the stream
    // under that name.
    std::unique_ptr<TGestionBaseUtilisateurs> cible{NouveauGestionnaireFlux({u"Tarquo"_qs})};
    LireFluxEssai(*cible, octets, false);
    TBaseXiUtilisateurs& b = *cible->GetBaseXi();
    const TypeUtilisateur u =
        LireParIdent(*b.Utilisateurs(), source.Base().Utilisateurs()->IdentParNumero(source.Utilisateur));
    EXPECT_EQ(u.Nom, u"Durand"_qs);
    EXPECT_EQ(u.LoginUtilisateur.VersChaine(), u"JDURAND"_qs);
    EXPECT_EQ(u.MotDePasse.GetValeur(), u"MOTDEPASSE"_qs);
    EXPECT_EQ(u.Email, u"jd@exemple.fr"_qs);
    EXPECT_EQ(u.NumeroVilmoth != 0, c.AvecCompte);
    // A field the older form doesn't carry comes back empty, not as an error.
    EXPECT_EQ(u.Prenom, c.AvecPrenom ? u"Jeanne"_qs : QString());
    EXPECT_EQ(u.IdentifiantCAS, c.AvecPrenom ? u"cas-jd"_qs : QString());

    const TypeGroupeUtilisateurs g =
        LireParIdent(*b.Groupes(), source.Base().Groupes()->IdentParNumero(source.Groupe));
    // In the older forms written under Tarquo, the 32 bytes set in Droits come back in
    // DroitsTarquo and Droits stays empty.
    if (c.DroitsDansTarquo) {
        EXPECT_TRUE(g.Droits.isEmpty());
        EXPECT_EQ(g.DroitsTarquo, QByteArray(32, '\x5A'));
    } else {
        EXPECT_EQ(g.Droits, QByteArray(32, '\x5A'));
    }
    // The source group was given no account, so none may appear whatever the form.
    EXPECT_EQ(g.NumeroVilmoth != 0, false);
}

// The versions lie on both sides of two limits: below 3.0.2 the first name and the CAS identifier
// are lost, below 3.0.1 the account as well. Parts such as 4 and 9 in last place show that the
// fourth number doesn't lift a version over a limit. The lower-case tarquo checks that the name is
// matched without regard to case.
INSTANTIATE_TEST_SUITE_P(
    Cas, BaseUtilisateursFormesAnciennes,
    ::testing::Values(
        CasFormeAncienne{"Courante", TypeVersion({3, 0, 2, 0}, u"Orvane"_qs), true, true, false},
        CasFormeAncienne{"Avant302", TypeVersion({3, 0, 1, 4}, u"Orvane"_qs), true, false, false},
        CasFormeAncienne{"Avant301", TypeVersion({3, 0, 0, 9}, u"Orvane"_qs), false, false, false},
        CasFormeAncienne{"Avant302Tarquo", TypeVersion({3, 0, 1, 0}, u"Tarquo"_qs), true, false, true},
        CasFormeAncienne{"Avant301Tarquo", TypeVersion({3, 0, 0, 0}, u"tarquo"_qs), false, false, true}),
    [](const auto& AInfo) { return std::string(AInfo.param.Nom); });

TEST(BaseUtilisateursFlux, ATruncatedStreamRaisesInsteadOfLoadingHalfABase) {
    TBaseRemplieFlux source;
    const QByteArray octets = EcrireFluxEssai(*source.Gestion, false);
    // The cuts fall at different depths: nothing at all, inside the four-byte size, six bytes into
    // the image, halfway, and one byte short. The last one damages just the final time of the
    // control block, and must raise all the same.
    for (int taille : {0, 3, 10, int(octets.size()) / 2, int(octets.size()) - 1}) {
        // A new target for each cut, so that one failed read can't influence the next.
        std::unique_ptr<TGestionBaseUtilisateurs> cible{NouveauGestionnaireFlux()};
        EXPECT_ANY_THROW(LireFluxEssai(*cible, octets.left(taille), false))
            << taille << " of " << octets.size();
    }
}

TEST(BaseUtilisateursFlux, ABadHexadecimalLoginRaisesAConversionError) {
    TBaseRemplieFlux source;
    QByteArray octets = EcrireFluxEssai(*source.Gestion, false);
    // The login travels as hexadecimal text, so its place in the stream can be found by searching
    // for that text.
    const QByteArray hexa = source.Base().Utilisateurs()->LireLogin(source.Utilisateur).VersHexa().toLatin1();
    const int position = int(octets.indexOf(hexa));
    // Without this stop, a failed search would give -1 and the next line would alter byte 4,
    // making the read fail for another reason.
    ASSERT_GE(position, 0);
    // Replaces one character by another, so the sizes stay right and the conversion of the login
    // is what fails; g is the first letter that is no hexadecimal digit.
    octets[position + 5] = 'g';
    std::unique_ptr<TGestionBaseUtilisateurs> cible{NouveauGestionnaireFlux()};
    try {
        LireFluxEssai(*cible, octets, false);
        FAIL() << "read";
    } catch (const EExceptionNet& e) {
        // Searches the joined text, so the expected words may be part of a longer message.
        EXPECT_TRUE(MessagesExceptionUti(e).join(u'|').contains(u"Valeur héxadécimale incorrecte"_qs))
            << MessagesExceptionUti(e).join(u'|').toStdString();
    }
}

TEST(BaseUtilisateursReferences, IdentifiersAndNumbersConvertOrReportTheMissingRecord) {
    TBaseRemplieFlux base;
    TXiUtilisateur* utilisateurs = base.Base().Utilisateurs();
    TXiAffectationUtilisateur* affectations = base.Base().Affectations();
    const uint32_t ident = utilisateurs->IdentParNumero(base.Utilisateur);

    Ref<IResultat> erreurs;
    EXPECT_EQ(IdentVersNumero(utilisateurs, ident, true, 0, false, erreurs, affectations), base.Utilisateur);
    // An ident of 0 with the third argument false is an empty reference: the result is 0, not the
    // fallback 7, and nothing is reported.
    EXPECT_EQ(IdentVersNumero(utilisateurs, 0, false, 7, true, erreurs, affectations), 0u);
    // No record has ident 4242, but with the fifth argument true the fallback 7 is returned
    // silently. The same ident with false there is reported below.
    EXPECT_EQ(IdentVersNumero(utilisateurs, 4242, true, 7, true, erreurs, affectations), 7u);
    EXPECT_EQ(NumeroVersIdent(utilisateurs, base.Utilisateur, true, 0, false, erreurs, affectations), ident);
    // The four conversions above share this reference, which must still be empty: no result object
    // is made unless there is an error.
    EXPECT_FALSE(erreurs);

    EXPECT_EQ(IdentVersNumero(utilisateurs, 4242, true, 0, false, erreurs, affectations), 0u);
    ASSERT_TRUE(erreurs);
    // The title names the table that holds the reference, and the detail beneath it names the
    // table searched and the ident not found.
    EXPECT_EQ(erreurs->GetMessage(), u"Erreur conversion déserialisation TXiAffectationUtilisateur"_qs);
    QStringList textes;
    for (const Ref<IResultat>& r : erreurs->GetTousLesResultats()) textes << r->GetMessage();
    EXPECT_TRUE(textes.contains(u"Article inexistant TXiUtilisateur - IDENT = 4242"_qs))
        << textes.join(u'|').toStdString();

    // A separate reference, so the errors gathered above don't mix with this one. Passing no
    // owning table is allowed: the title then carries a fixed text in place of the class name.
    Ref<IResultat> ecriture;
    EXPECT_EQ(NumeroVersIdent(utilisateurs, 0, true, 0, false, ecriture, nullptr), 0u);
    ASSERT_TRUE(ecriture);
    EXPECT_EQ(ecriture->GetMessage(), u"Erreur conversion sérialisation Table obsolète et supprimée"_qs);
}

TEST(BaseUtilisateursFlux, VersionAndAcceptedApplications) {
    std::unique_ptr<TGestionBaseUtilisateurs> g{NouveauGestionnaireFlux()};
    TNetBaseUtilisateurs* net = g->GetNetBase();
    net->DefinirVersion(u"Orvane"_qs, 7, {u"Tarquo"_qs});
    // The 7 given to DefinirVersion becomes the fourth number after 3.0.2. The expected value is
    // built without an application name, so the name gets a check of its own on the next line.
    EXPECT_EQ(net->Version(), TypeVersion({3, 0, 2, 7}));
    EXPECT_EQ(net->Version().NomApplication, u"Orvane"_qs);
    // The base's own name and the additional one are both accepted in another case than the one
    // they were defined in.
    EXPECT_TRUE(net->ApplicationAcceptee(u"ORVANE"_qs));
    EXPECT_TRUE(net->ApplicationAcceptee(u"tarquo"_qs));
    EXPECT_FALSE(net->ApplicationAcceptee(u"Autre"_qs));
}
