/*
 * Fixes the byte form of network orders and the way they are run. An order is written as a
 * request, rebuilt from its class name by the receiver and run there, and its result travels back
 * into the order that was sent. A behaviour class, given by the caller or taken from the
 * interlocutor, decides whether the order runs locally or is sent, synchronously or not. Many
 * tests compare bytes built by hand or kept by a trial interlocutor; the last one goes through
 * real frames in a component looped onto itself. Classes must be declared before they can be read
 * by name.
 */
#include <gtest/gtest.h>

#include <QtEndian>

#include "foundation/runtime/Extensions.h"
#include "network/frames/BufferDynamique.h"
#include "network/orders/OrdreReseau.h"

using namespace orv;

namespace {

// An order with parameters 1 (a text) and 2 (a number); it answers with an error when
// its number is 13.
class TOrdreEssaiReseau : public TOrdreReseau {
    ORV_CLASSE(TOrdreEssaiReseau, TOrdreReseau)
    ORV_PROPRIETES_PUBLIEES(ORV_PROPRIETE(Texte, QString, 1), ORV_PROPRIETE(Nombre, uint32_t, 2))
public:
    using TOrdreReseau::TOrdreReseau;
    // The accessors reach a parameter by the index published above, and their kind must match the
    // parameter's class. Otherwise they raise, as the test on invalid casts shows.
    QString Texte() { return GetParametreString(1); }
    void SetTexte(const QString& v) { SetParametreString(1, v); }
    uint32_t Nombre() { return GetParametreCardinal(2); }
    void SetNombre(uint32_t v) { SetParametreCardinal(2, v); }
    Ref<IResultat> Traiter() override {
        // Counts the runs, so a test can tell an order that was never run from one that ran
        // without a result.
        ++Traitements;
        // The error depends on a published parameter, so the receiver of a copy sent as bytes
        // meets it too.
        if (Nombre() == 13) return Ref<IResultat>(NouvelleErreur(QStringLiteral("treize")));
        return {};
    }
    int Traitements = 0;
};

class TCommandeEssaiReseau : public TCommandeReseau {
    ORV_CLASSE(TCommandeEssaiReseau, TCommandeReseau)
    ORV_PROPRIETES_PUBLIEES(ORV_PROPRIETE(Duree, TypeDuree, 1))
public:
    using TCommandeReseau::TCommandeReseau;
    Ref<IResultat> Traiter() override { return Resultat; }
    // What Traiter gives back, empty unless a test sets it. It is not a published property and
    // does not travel with the order.
    Ref<IResultat> Resultat;
};

// Indexes 0, 1 and 3: the entry of index 2 is empty, and no parameter serves it.
class TOrdreTrouReseau : public TOrdreReseau {
    ORV_CLASSE(TOrdreTrouReseau, TOrdreReseau)
    ORV_PROPRIETES_PUBLIEES(ORV_PROPRIETE(Un, int32_t, 1), ORV_PROPRIETE(Trois, int32_t, 3))
public:
    using TOrdreReseau::TOrdreReseau;
    Ref<IResultat> Traiter() override { return {}; }
};

// One parameter of every type an order may publish.
class TOrdreTousTypesReseau : public TOrdreReseau {
    // Date gives its type information explicitly, where the others give a C++ type. The indexes
    // run from 1 to 10 without a hole; index 0 belongs to the result.
    ORV_CLASSE(TOrdreTousTypesReseau, TOrdreReseau)
    ORV_PROPRIETES_PUBLIEES(ORV_PROPRIETE(Cardinal, uint32_t, 1), ORV_PROPRIETE(Entier, int32_t, 2),
                            ORV_PROPRIETE(Entier64, int64_t, 3), ORV_PROPRIETE(Booleen, bool, 4),
                            ORV_PROPRIETE(Simple, float, 5), ORV_PROPRIETE(Reel, double, 6),
                            ORV_PROPRIETE(Duree, TypeDuree, 7), ORV_PROPRIETE(Texte, QString, 8),
                            ::orv::DeclarerProprieteDesc(
                                "Date", [] { return &TypeInfoTDateTime(); }, 9),
                            ORV_PROPRIETE(Objet, TErreur*, 10))
public:
    using TOrdreReseau::TOrdreReseau;
    Ref<IResultat> Traiter() override { return {}; }
};

// An interlocutor that keeps the request bytes of what it is given to send.
class TInterlocuteurEssaiReseau : public TObjetInterfacable,
                                  public virtual IInterlocuteur,
                                  public virtual IInterlocuteurOrdres,
                                  public virtual IComportementSynchrone,
                                  public virtual IComportementAsynchrone {
    ORV_INTERFACES(TObjetInterfacable, IInterlocuteur, IInterlocuteurOrdres, IComportementSynchrone,
                   IComportementAsynchrone)
public:
    TInterlocuteurEssaiReseau() : TObjetInterfacable(true) {}
    TypeClasseComportement GetComportementDefaut() override { return ComportementDefaut; }
    TListeProxiesServicesInvocables* GetListeProxiesDefaut() override { return &Proxies; }
    void EnvoyerOrdreSynchrone(TOrdreReseau* o, uint32_t s, Ref<IResultat>& r) override {
        Garder(o, s, r, true);
    }
    void EnvoyerOrdreAsynchrone(TOrdreReseau* o, uint32_t s, Ref<IResultat>& r) override {
        Garder(o, s, r, false);
    }

    // Writes the request during the call and not later, because Executer changes AvecReponse only
    // for the time of the send. Bytes made afterwards would show the restored flag.
    void Garder(TOrdreReseau* o, uint32_t s, Ref<IResultat>& r, bool synchrone) {
        Envois.append(EcrireRequeteOrdre(*o));
        Selecteurs.append(s);
        Synchrones.append(synchrone);
        // Hands back what the test prepared; an empty reference stands for no answer.
        r = Reponse;
    }

    // While null, an order executed without a behaviour finds none here either.
    TypeClasseComportement ComportementDefaut = nullptr;
    TListeProxiesServicesInvocables Proxies;
    QList<QByteArray> Envois;
    QList<uint32_t> Selecteurs;
    QList<bool> Synchrones;
    Ref<IResultat> Reponse;
};

// The bytes of the binary formatter: strings as a 32-bit length then UTF-8.
struct TOctetsReseau {
    QByteArray o;
    TOctetsReseau& Chaine(const char* s) {
        // qstrlen counts bytes, not characters, which is what the length field holds.
        Entier(int32_t(qstrlen(s)));
        o.append(s);
        return *this;
    }
    TOctetsReseau& Octet(uint8_t v) {
        o.append(char(v));
        return *this;
    }
    TOctetsReseau& Entier(int32_t v) {
        char b[4];
        // Fixes the byte order whatever the machine, so the expected bytes are the same
        // everywhere.
        qToLittleEndian(v, b);
        o.append(b, 4);
        return *this;
    }
    // A parameter's complete form up to its value: marker, name, ownership (not owned), number.
    TOctetsReseau& Parametre(const char* nom) { return Octet(0).Chaine(nom).Octet(0).Entier(0); }
};

// To be called before a request is read, since the reader finds the class by its name. Several
// tests call it in the same process, so declaring a class again has to be accepted.
void RecenserOrdresEssai() {
    TSerializable::DeclarerMetaInfoClasse(
        static_cast<const TClasseSerialisable&>(TOrdreEssaiReseau::ClassType()));
    TSerializable::DeclarerMetaInfoClasse(
        static_cast<const TClasseSerialisable&>(TCommandeEssaiReseau::ClassType()));
    TSerializable::DeclarerMetaInfoClasse(
        static_cast<const TClasseSerialisable&>(TCommandeReseauComposee::ClassType()));
}

}  // namespace

TEST(OrdreReseau, RequestCarriesTheClassNameAvecReponseAndParametersFromOne) {
    TOrdreEssaiReseau ordre;
    // One character but two bytes in UTF-8, C3 A9, hence the length 2 expected below.
    ordre.SetTexte(QStringLiteral("é"));
    ordre.SetNombre(0x01020304);
    // Set only to show that the request leaves the result out: the expected bytes pass from the
    // flag straight to parameter 1.
    ordre.SetResultatTraiter(Ref<IResultat>(NouvelleErreur(QStringLiteral("absent de la requête"))));
    ordre.AvecReponse = true;

    TOctetsReseau attendu;
    // The class name is written in capitals, followed by the AvecReponse byte.
    attendu.Chaine("TORDREESSAIRESEAU").Octet(1);
    attendu.Parametre("Texte").Entier(2).o.append("\xC3\xA9");
    attendu.Parametre("Nombre").Entier(0x01020304);
    // Compared as hexadecimal text so that a difference can be read in the failure message.
    EXPECT_EQ(EcrireRequeteOrdre(ordre).toHex().toStdString(), attendu.o.toHex().toStdString());
}

TEST(OrdreReseau, AnswerCarriesOnlyTheResultOrNil) {
    TOrdreEssaiReseau ordre;
    ordre.SetTexte(QStringLiteral("absent de la réponse"));
    TOctetsReseau nil;
    // An order without a result still writes the parameter, with NIL in place of a class name.
    // There is no AvecReponse byte in an answer: the zero after the class name is the parameter's
    // marker.
    nil.Chaine("TORDREESSAIRESEAU").Parametre("ResultatTraiter").Chaine("NIL");
    EXPECT_EQ(EcrireReponseOrdre(ordre).toHex().toStdString(), nil.o.toHex().toStdString());

    ordre.SetResultatTraiter(Ref<IResultat>(NouvelleErreur(QStringLiteral("non"))));
    TOctetsReseau erreur;
    // An error is written as its class name, a 32-bit zero here, then its message.
    erreur.Chaine("TORDREESSAIRESEAU").Parametre("ResultatTraiter").Chaine("TERREUR").Entier(0).Chaine("non");
    EXPECT_EQ(EcrireReponseOrdre(ordre).toHex().toStdString(), erreur.o.toHex().toStdString());
}

TEST(OrdreReseau, ReceiverReadsRunsAndAnswersIntoTheSentOrder) {
    RecenserOrdresEssai();
    TOrdreEssaiReseau envoye;
    envoye.SetTexte(QStringLiteral("bonjour"));
    envoye.SetNombre(13);
    envoye.AvecReponse = true;
    const QByteArray requete = EcrireRequeteOrdre(envoye);

    Possede<TOrdreReseau> recu =
        LireRequeteOrdre(reinterpret_cast<const uint8_t*>(requete.constData()), uint32_t(requete.size()));
    auto* essai = dynamic_cast<TOrdreEssaiReseau*>(recu.get());
    ASSERT_NE(essai, nullptr);
    EXPECT_TRUE(essai->AvecReponse);
    EXPECT_EQ(essai->Texte(), QStringLiteral("bonjour"));
    EXPECT_EQ(essai->Nombre(), 13u);
    // Running the order also stores the result in it, which is where EcrireReponseOrdre takes it
    // from.
    Ref<IResultat> r = essai->TraiterLocalement();
    ASSERT_TRUE(r);
    EXPECT_EQ(essai->GetResultatTraiter().get(), r.get());

    const QByteArray reponse = EcrireReponseOrdre(*essai);
    ASSERT_TRUE(LireReponseOrdre(reinterpret_cast<const uint8_t*>(reponse.constData()),
                                 uint32_t(reponse.size()), envoye));
    ASSERT_TRUE(envoye.GetResultatTraiter());
    EXPECT_EQ(envoye.GetResultatTraiter()->GetMessage(), QStringLiteral("treize"));
    // Reading the answer fills in the result and leaves the other parameters as they were sent.
    EXPECT_EQ(envoye.Texte(), QStringLiteral("bonjour"));

    // An answer of another class leaves the sent order alone.
    TCommandeEssaiReseau autre;
    // A well-formed answer, but for another class. It is refused with false and not by an
    // exception, and the result obtained earlier stays.
    const QByteArray etrangere = EcrireReponseOrdre(autre);
    EXPECT_FALSE(LireReponseOrdre(reinterpret_cast<const uint8_t*>(etrangere.constData()),
                                  uint32_t(etrangere.size()), envoye));
    EXPECT_TRUE(envoye.GetResultatTraiter());
}

TEST(OrdreReseau, ReadingRefusesBytesThatAreNotAnOrder) {
    RecenserOrdresEssai();
    TOrdreEssaiReseau ordre;
    ordre.SetTexte(QStringLiteral("abc"));
    const QByteArray bonne = EcrireRequeteOrdre(ordre);
    TOctetsReseau pasUnOrdre;
    // TERREUR can be read as an object, so the refusal has to come from its not being an order.
    pasUnOrdre.Chaine("TERREUR").Entier(0).Chaine("x");
    TOctetsReseau texteTropLong;
    // Announces a text close to the largest 32-bit length with nothing behind it.
    texteTropLong.Chaine("TORDREESSAIRESEAU").Octet(0).Parametre("Texte").Entier(0x7FFFFFF0);
    struct Cas {
        const char* nom;
        QByteArray octets;
    };
    // In the case cut short, a single byte is missing, the last one of Nombre. The other
    // parameters are whole, so reading must fail even at the very end.
    const Cas cas[] = {
        {"empty", {}},
        {"nil", TOctetsReseau().Chaine("NIL").o},
        {"unknown class", TOctetsReseau().Chaine("TINCONNUE").o},
        {"a result, not an order", pasUnOrdre.o},
        {"cut short", bonne.left(bonne.size() - 1)},
        {"text longer than the stream", texteTropLong.o},
    };
    for (const Cas& c : cas) {
        EXPECT_THROW(LireRequeteOrdre(reinterpret_cast<const uint8_t*>(c.octets.constData()),
                                      uint32_t(c.octets.size())),
                     Exception)
            << c.nom;
    }
}

TEST(OrdreReseau, APropertyNoParameterServesFailsEveryUseOfTheClass) {
    // The second turn makes sure that the first failure leaves nothing behind that would let the
    // class through.
    for (int essai = 0; essai < 2; ++essai) {
        TOrdreTrouReseau ordre;
        try {
            ordre.Parametres();
            FAIL() << "no error at use " << essai;
        } catch (const Exception& e) {
            // The name quoted is empty because the entry at index 2 has none.
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Les méta-informations de nom \"\" sont incomplètes ou manquantes."));
        }
    }
}

TEST(OrdreReseau, AccessorOfAnotherParameterClassIsAnInvalidCast) {
    TOrdreEssaiReseau ordre;
    // Parameter 1 is a text and parameter 2 a number, so both calls ask for the wrong class. Index
    // 3 lies beyond the last parameter and raises a list error instead.
    EXPECT_THROW(ordre.GetParametreCardinal(1), EInvalidCast);
    EXPECT_THROW(ordre.SetParametreString(2, QStringLiteral("x")), EInvalidCast);
    EXPECT_THROW(ordre.GetParametreString(3), EListError);
}

TEST(OrdreReseau, CommandAsksForAnAnswerOnlyWhenSentSynchronouslyAndKeepsItsFlag) {
    auto* interlocuteur = Creer<TInterlocuteurEssaiReseau>();
    // Holds a reference for the whole test, as the commands use the interlocutor through a plain
    // pointer.
    Ref<IInterlocuteur> garde(interlocuteur);
    TCommandeEssaiReseau commande(interlocuteur);
    commande.SetParametre<TParametreDuree>(1, TypeDuree(1.5));
    EXPECT_FALSE(commande.AttendReponse);
    struct Cas {
        TypeClasseComportement comportement;
        bool avant;
        char octet;
    };
    // Each case starts from the flag opposite to what the behaviour writes: asynchronous turns
    // true into 0, synchronous turns false into 1. A flag that was not set for the send, or not
    // restored after it, would show.
    const Cas cas[] = {{TComportementAsynchrone::Classe(), true, 0},
                       {TComportementSynchrone::Classe(), false, 1}};
    for (const Cas& c : cas) {
        interlocuteur->Envois.clear();
        commande.AvecReponse = c.avant;
        EXPECT_FALSE(commande.Executer(c.comportement, 0x40));
        ASSERT_EQ(interlocuteur->Envois.size(), 1) << c.comportement->NomClasse().toStdString();
        const QByteArray& octets = interlocuteur->Envois[0];
        // The flag follows the class name: 4 bytes of length and 20 letters put it at index 24.
        EXPECT_EQ(octets.at(4 + int(qstrlen("TCOMMANDEESSAIRESEAU"))), c.octet)
            << c.comportement->NomClasse().toStdString();
        EXPECT_EQ(interlocuteur->Selecteurs[0], 0x40u);
        EXPECT_EQ(commande.AvecReponse, c.avant);
    }
    // The order of the cases: the asynchronous send came first.
    EXPECT_EQ(interlocuteur->Synchrones, (QList<bool>{false, true}));

    // An order always asks, whatever the behaviour.
    TOrdreEssaiReseau ordre(interlocuteur);
    interlocuteur->Envois.clear();
    ordre.Executer(TComportementAsynchrone::Classe(), 0);
    ASSERT_EQ(interlocuteur->Envois.size(), 1);
    // Here the name has 17 letters, so the flag is at index 21. It is 1 although the send is
    // asynchronous, and the order's own flag is false again afterwards.
    EXPECT_EQ(interlocuteur->Envois[0].at(4 + int(qstrlen("TORDREESSAIRESEAU"))), 1);
    EXPECT_FALSE(ordre.AvecReponse);
}

TEST(OrdreReseau, FlagIsRestoredWhenTheSendRaises) {
    class TInterlocuteurRefus : public TInterlocuteurEssaiReseau {
    public:
        // A synchronous send raises the flag before calling this, so only a restoration that also
        // runs on an exception brings it back to false.
        void EnvoyerOrdreSynchrone(TOrdreReseau*, uint32_t, Ref<IResultat>&) override {
            throw Exception(QStringLiteral("coupé"));
        }
    };
    auto* interlocuteur = Creer<TInterlocuteurRefus>();
    Ref<IInterlocuteur> garde(interlocuteur);
    TCommandeEssaiReseau commande(interlocuteur);
    EXPECT_THROW(commande.Executer(TComportementSynchrone::Classe(), 0), Exception);
    EXPECT_FALSE(commande.AvecReponse);
}

TEST(OrdreReseau, BehaviourComesFromTheInterlocutorOrNothingHappens) {
    // With neither interlocutor nor behaviour the order is not run at all, not even locally.
    TOrdreEssaiReseau seul;
    EXPECT_FALSE(seul.Executer(nullptr, 0));
    EXPECT_EQ(seul.Traitements, 0);

    auto* interlocuteur = Creer<TInterlocuteurEssaiReseau>();
    Ref<IInterlocuteur> garde(interlocuteur);
    TOrdreEssaiReseau ordre(interlocuteur);
    // An interlocutor is there, but its default behaviour is null: again no run and no send.
    EXPECT_FALSE(ordre.Executer(nullptr, 0));
    EXPECT_TRUE(interlocuteur->Envois.isEmpty());

    // With a local default the order runs in place, once, and its result comes straight back
    // without a byte being written.
    interlocuteur->ComportementDefaut = TComportementLocal::Classe();
    ordre.SetNombre(13);
    Ref<IResultat> r = ordre.Executer(nullptr, 0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetMessage(), QStringLiteral("treize"));
    EXPECT_EQ(ordre.Traitements, 1);
    EXPECT_TRUE(interlocuteur->Envois.isEmpty());
}

TEST(OrdreReseau, BehavioursGiveTheirRefusalsAsResults) {
    // Implements neither the synchronous nor the asynchronous interface, so both behaviours have
    // nothing to send through. They say so in an error result, which a caller must look at, since
    // nothing is raised.
    class TInterlocuteurMuet : public TObjetInterfacable, public virtual IInterlocuteur {
        ORV_INTERFACES(TObjetInterfacable, IInterlocuteur)
    public:
        TInterlocuteurMuet() : TObjetInterfacable(true) {}
    };
    Ref<IInterlocuteur> muet(Creer<TInterlocuteurMuet>());
    TOrdreEssaiReseau ordre(muet.get());
    struct Cas {
        TypeClasseComportement comportement;
        const char16_t* message;
    };
    const Cas cas[] = {
        {TComportementSynchrone::Classe(),
         u"Le comportement client serveur TComportementSynchrone n'est pas implémenté par la classe"},
        {TComportementAsynchrone::Classe(),
         u"Le comportement client serveur TComportementAsynchrone n'est pas implémenté par la classe"},
    };
    for (const Cas& c : cas) {
        Ref<IResultat> r = ordre.Executer(c.comportement, 0);
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->EstErreur());
        EXPECT_EQ(r->GetMessage(), QString::fromUtf16(c.message));
    }
    // Without an interlocutor a send gives nothing.
    TOrdreEssaiReseau seul;
    EXPECT_FALSE(seul.Executer(TComportementSynchrone::Classe(), 0));

    Possede<TErreur> pasUnOrdre(Creer<TErreur>(QStringLiteral("x"), false));
    // An object that is not an order is refused with a result too. The refusal needs no
    // interlocutor, hence the null.
    Ref<IResultat> r = TComportementLocal::Classe()->ExecuterOrdre(pasUnOrdre.get(), nullptr, 0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetMessage(), QStringLiteral("L'objet de classe TErreur n'est pas un TOrdreReseau"));
}

TEST(OrdreReseau, CompositeGathersSubResultsUnderOneErrorWithoutMessage) {
    TCommandeReseauComposee vide;
    // Without sub-orders there is nothing to gather, and the result is empty.
    EXPECT_FALSE(vide.Executer(TComportementLocal::Classe(), 0));

    TCommandeReseauComposee composee;
    composee.Ajouter(Creer<TCommandeEssaiReseau>());
    auto* deuxieme = Creer<TCommandeEssaiReseau>();
    // Only the second command has a result. The first gives none and adds no entry, so one
    // sub-result is expected for two commands.
    deuxieme->Resultat = Ref<IResultat>(NouvelleErreur(QStringLiteral("refus")));
    composee.Ajouter(deuxieme);
    Ref<IResultat> r = composee.Executer(TComportementLocal::Classe(), 0);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->EstErreur());
    // The outer error only groups the others; the reasons are in its sub-results.
    EXPECT_TRUE(r->GetMessage().isEmpty());
    ASSERT_EQ(r->NombreResultats(), 1);
    EXPECT_EQ(r->GetResultats()[0]->GetMessage(), QStringLiteral("refus"));
}

TEST(OrdreReseau, CompositeRequestHoldsCountAndSubOrdersAndItsAnswerNothing) {
    RecenserOrdresEssai();
    TCommandeReseauComposee composee(nullptr, true);
    // AttendReponse is true while the flag byte expected below is 0: the request carries
    // AvecReponse, which nothing has set here.
    EXPECT_TRUE(composee.AttendReponse);
    for (double jours : {0.5, 2.0}) {
        auto* c = Creer<TCommandeEssaiReseau>();
        c->SetParametre<TParametreDuree>(1, TypeDuree(jours));
        composee.Ajouter(c);
    }
    const QByteArray requete = EcrireRequeteOrdre(composee);

    TOctetsReseau attendu;
    // After the flag comes the count, then each sub-order in the full form of a request, with its
    // own class name and flag.
    attendu.Chaine("TCOMMANDERESEAUCOMPOSEE").Octet(0).Entier(2);
    for (double jours : {0.5, 2.0}) {
        attendu.Chaine("TCOMMANDEESSAIRESEAU").Octet(0).Parametre("Duree");
        // A duration travels as the eight bytes of a double, low byte first.
        char b[8];
        qToLittleEndian(jours, b);
        attendu.o.append(b, 8);
    }
    EXPECT_EQ(requete.toHex().toStdString(), attendu.o.toHex().toStdString());

    Possede<TOrdreReseau> lu =
        LireRequeteOrdre(reinterpret_cast<const uint8_t*>(requete.constData()), uint32_t(requete.size()));
    auto* relue = dynamic_cast<TCommandeReseauComposee*>(lu.get());
    ASSERT_NE(relue, nullptr);
    ASSERT_EQ(relue->NombreSousOrdres(), 2);
    EXPECT_EQ(relue->SousOrdre(1)->GetParametre<TParametreDuree>(1), TypeDuree(2.0));

    // A composite's answer stops after the class name, without even the NIL that a simple order
    // writes.
    EXPECT_EQ(EcrireReponseOrdre(composee), TOctetsReseau().Chaine("TCOMMANDERESEAUCOMPOSEE").o);
}

TEST(OrdreReseau, CompositeCountBeyondTheStreamIsAReadError) {
    RecenserOrdresEssai();
    struct Cas {
        const char* nom;
        int32_t nombre;
    };
    // In the last case a count of 1 is plausible in itself, but no byte follows it.
    for (const Cas& c : {Cas{"huge", 0x7FFFFFFF}, Cas{"negative", -1}, Cas{"one missing", 1}}) {
        TOctetsReseau octets;
        octets.Chaine("TCOMMANDERESEAUCOMPOSEE").Octet(0).Entier(c.nombre);
        EXPECT_THROW(LireRequeteOrdre(reinterpret_cast<const uint8_t*>(octets.o.constData()),
                                      uint32_t(octets.o.size())),
                     Exception)
            << c.nom;
    }
    // Composites nested deeper than any sender makes them.
    TOctetsReseau imbriquees;
    // A hundred composites each hold one more, and the innermost holds none. Every count is right
    // and the bytes are complete, so only the depth can be the reason for the refusal.
    for (int i = 0; i < 100; ++i) imbriquees.Chaine("TCOMMANDERESEAUCOMPOSEE").Octet(0).Entier(1);
    imbriquees.Chaine("TCOMMANDERESEAUCOMPOSEE").Octet(0).Entier(0);
    EXPECT_THROW(LireRequeteOrdre(reinterpret_cast<const uint8_t*>(imbriquees.o.constData()),
                                  uint32_t(imbriquees.o.size())),
                 Exception);
    // A sub-object that is not an order.
    TOctetsReseau resultat;
    // The count is right and the error is well formed; what is wrong is its class.
    resultat.Chaine("TCOMMANDERESEAUCOMPOSEE").Octet(0).Entier(1).Chaine("TERREUR").Entier(0).Chaine("x");
    EXPECT_THROW(LireRequeteOrdre(reinterpret_cast<const uint8_t*>(resultat.o.constData()),
                                  uint32_t(resultat.o.size())),
                 Exception);
}

TEST(OrdreReseau, EveryPublishableTypeGetsItsParameterAndTravels) {
    TSerializable::DeclarerMetaInfoClasse(
        static_cast<const TClasseSerialisable&>(TOrdreTousTypesReseau::ClassType()));
    // The error placed in parameter 10 is rebuilt from its class name, so its class has to be
    // declared as well.
    static_cast<const TClasseSerialisable&>(TErreur::ClassType()).DeclarerMetaInfoClasse();
    TOrdreTousTypesReseau ordre;
    // Above 2147483647, so a passage through a signed 32-bit number would show. In the same way 2
    // to the power of 40 does not fit in 32 bits.
    ordre.SetParametre<TParametreCardinal>(1, 4000000000u);
    ordre.SetParametre<TParametreInteger>(2, -7);
    ordre.SetParametre<TParametreInt64>(3, int64_t(1) << 40);
    ordre.SetParametre<TParametreBooleen>(4, true);
    // 0.1 has no exact binary form, so the equality after reading holds only if the float comes
    // back bit for bit.
    ordre.SetParametre<TParametreSingle>(5, 0.1f);
    ordre.SetParametre<TParametreReal>(6, 2.5);
    ordre.SetParametre<TParametreDuree>(7, TypeDuree(1.5));
    ordre.SetParametre<TParametreString>(8, QStringLiteral("texte"));
    ordre.SetParametre<TParametreDateTime>(9, 45000.25);
    // A class-typed property is served by the object parameter of its nearest ancestor.
    auto& objet = dynamic_cast<TParametreObject&>(*ordre.Parametre(10));
    // Makes the parameter responsible for freeing the error it is given next.
    objet.SetLibererValeur(true);
    objet.SetValeur(Creer<TErreur>(QStringLiteral("dedans"), false));

    const QByteArray octets = EcrireRequeteOrdre(ordre);
    Possede<TOrdreReseau> lu =
        LireRequeteOrdre(reinterpret_cast<const uint8_t*>(octets.constData()), uint32_t(octets.size()));
    // The ten published parameters and the result at index 0.
    ASSERT_EQ(lu->NombreParametres(), 11);
    EXPECT_EQ(lu->GetParametre<TParametreCardinal>(1), 4000000000u);
    EXPECT_EQ(lu->GetParametre<TParametreInteger>(2), -7);
    EXPECT_EQ(lu->GetParametre<TParametreInt64>(3), int64_t(1) << 40);
    EXPECT_TRUE(lu->GetParametre<TParametreBooleen>(4));
    EXPECT_EQ(lu->GetParametre<TParametreSingle>(5), 0.1f);
    EXPECT_EQ(lu->GetParametre<TParametreReal>(6), 2.5);
    EXPECT_EQ(lu->GetParametre<TParametreDuree>(7), TypeDuree(1.5));
    EXPECT_EQ(lu->GetParametre<TParametreString>(8), QStringLiteral("texte"));
    EXPECT_EQ(lu->GetParametre<TParametreDateTime>(9), 45000.25);
    auto* erreur = dynamic_cast<TErreur*>(lu->GetParametre<TParametreObject>(10));
    ASSERT_NE(erreur, nullptr);
    EXPECT_EQ(erreur->GetMessage(), QStringLiteral("dedans"));
    EXPECT_TRUE(lu->Parametre(10)->LibererValeur());  // the flag travelled: the read copy frees it
}

namespace {
// A component whose packets come back to it, and that runs the orders its carriers bring.
class TCommunicationBoucleReseau : public TCommunicationIp {
public:
    // Registers the two sides of an exchange in one component: the first handler runs a request
    // and answers it, the second reads that answer into the waiting order.
    TCommunicationBoucleReseau() {
        AjouterOrdre(
            CM_ENVOYER_OrdreReseau, QStringLiteral("CM_ENVOYER_OrdreReseau"), cTailleFixeEnvoiOrdreReseau,
            0xFFFFFFFF,
            [this](const sockaddr_in&, const TypeInfosEchange& i, uint32_t, const uint8_t* p, uint32_t n) {
                TypeEnvoiOrdreReseau e;
                // A carrier that cannot be read is refused with false, before any order is built
                // from it.
                if (!LireEnvoiOrdreReseau(p, n, e)) return false;
                Valeurs.push_back(e.Valeur);
                Possede<TOrdreReseau> o = LireRequeteOrdre(e.Donnees, e.Taille);
                o->IdentConnexion = uint32_t(i.IdentConnexion);
                // Must come before the reply, which writes the result that this call stores in the
                // order.
                o->TraiterLocalement();
                if (o->AvecReponse) ::orv::RepondreOrdreReseau(*this, i, *o);
                return true;
            });
        AjouterOrdre(
            CM_REPONDRE_OrdreReseau, QStringLiteral("CM_REPONDRE_OrdreReseau"), cTailleFixeReponseOrdreReseau,
            0xFFFFFFFF,
            [this](const sockaddr_in&, const TypeInfosEchange&, uint32_t, const uint8_t* p, uint32_t n) {
                TypeEnvoiOrdreReseau e;
                // An answer is refused when no order waits for it.
                if (!LireReponseOrdreReseau(p, n, e) || !EnAttente) return false;
                return LireReponseOrdre(e.Donnees, e.Taille, *EnAttente);
            });
    }
    QString PortUtilise() const override { return QStringLiteral("0"); }
    // Keeps the packet instead of sending it. Replies made inside a handler arrive here too.
    void EnvoyerPaquet(const TypeInfosEchange&, const QByteArray& p) override { Paquets.append(p); }
    // Delivers what was sent since the last call.
    void Livrer() {
        TBufferDynamique b;
        // Emptied before the packets are processed: handling a request adds its answer to Paquets,
        // and that answer has to wait for the next call.
        const QList<QByteArray> paquets = std::exchange(Paquets, {});
        // The packets are joined in one buffer, so their limits must be found from the frames
        // themselves.
        for (const QByteArray& p : paquets) b.Put(p.constData(), p.size());
        TypeFormatFluxDonnees clair;
        clair.Mode = cModeFluxClair;
        TraiterDonneesRecues(b, sockaddr_in{}, QStringLiteral("boucle"), clair);
    }
    QList<QByteArray> Paquets;
    std::vector<uint32_t> Valeurs;
    // Not owned: the order that receives the answer, which must live until the answer has been
    // delivered.
    TOrdreReseau* EnAttente = nullptr;
};
}  // namespace

TEST(OrdreReseau, OrderTravelsInItsCarrierThroughFramesAndItsAnswerComesBack) {
    RecenserOrdresEssai();
    TCommunicationBoucleReseau boucle;
    ASSERT_TRUE(boucle.Activer());
    TOrdreEssaiReseau ordre;
    ordre.SetTexte(QStringLiteral("aller"));
    ordre.SetNombre(13);
    // Set by hand because the order is sent without Executer. With false the handler would not
    // reply and no packet would be left for the second delivery.
    ordre.AvecReponse = true;
    boucle.EnAttente = &ordre;
    EnvoyerOrdreReseau(boucle, {0, GE_TousLogues}, ordre, 0x40, 2);
    boucle.Livrer();  // the request, which sends the answer
    EXPECT_EQ(boucle.Valeurs, (std::vector<uint32_t>{0x40}));
    // The request has left the list, so the one packet is the answer.
    ASSERT_EQ(boucle.Paquets.size(), 1);
    boucle.Livrer();  // the answer
    ASSERT_TRUE(ordre.GetResultatTraiter());
    EXPECT_EQ(ordre.GetResultatTraiter()->GetMessage(), QStringLiteral("treize"));
}
