/*
 * Checks trees of results, the exceptions that carry them, and the binary form in which both
 * travel. Trees and exceptions are written through a TBinaryFormatter, read back from the bytes,
 * then compared by message, class and number of bytes left over. An exception is written as a
 * class name, a message and, for the serialisable ones, a result object or NIL. Other tests build
 * byte sequences by hand to cover truncated, unknown, deeply nested or negative input, and the
 * last one covers the comparison of objects.
 */
#include <gtest/gtest.h>

#include <QtEndian>
#include <memory>
#include <stdexcept>

#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/Resultat.h"
#include "support/Flux.h"

using namespace orv;
using orv::test::Contenu;
using orv::test::Lecteur;

namespace {

// A string as WriteString puts it: the byte count, then the UTF-8 bytes.
QByteArray Chaine(const QByteArray& utf8) {
    // The four bytes must exist before the count is stored in them. Chaine("msg") gives 03 00 00
    // 00 6D 73 67; the count is in bytes, so an accented letter counts for two.
    QByteArray r(4, '\0');
    qToLittleEndian(int32_t(utf8.size()), r.data());
    return r + utf8;
}

// Keeps the order of the table and gives an empty string for a result without message, so one
// comparison checks number, order and content.
QStringList Messages(const TypeTableauResultats& tableau) {
    QStringList l;
    for (const Ref<IResultat>& r : tableau) l << r->GetMessage();
    return l;
}

// Writes `e` as the dispatcher does, reads it back and raises it.
void Transporter(const std::exception& e) {
    TBinaryFormatter w(TEncoding::UTF8(), true);
    EcrireException(&w, e);
    Lecteur l(Contenu(w));
    std::unique_ptr<Exception> lu = LireException(&l.f);
    // Checked before raising, because Raise leaves the function. Zero means the reader consumed
    // exactly what the writer produced.
    EXPECT_EQ(l.flux.Reste(), 0);
    lu->Raise();
}

}  // namespace

TEST(Resultat, FlattensDepthFirstEachNodeBeforeItsDescendants) {
    Ref<IResultat> racine = NouveauResultat<TResultat>();
    EXPECT_TRUE(racine->GetTousLesResultats().empty());
    Ref<IResultat> a = NouveauResultat<TErreur>(u"A"), b = NouveauResultat<TErreur>(u"B");
    racine->AjouterResultat(a.get());
    // The new error has no other holder than this statement, so the tree must keep its own
    // reference for A1 to appear in the list below.
    NouveauResultat<TErreur>(u"A1")->AjouterDansResultat(a.get());
    a->AjouterResultat(NouveauResultat<TErreur>(u"A2").get());
    b->AjouterDansResultat(racine.get());
    // Null is ignored in both directions, which is why the count below stays at 2.
    racine->AjouterResultat(nullptr);
    racine->AjouterDansResultat(nullptr);
    // The root itself is not part of the list. A comes before its children A1 and A2, and B
    // follows once A's branch is finished.
    EXPECT_EQ(Messages(racine->GetTousLesResultats()), QStringList({"A", "A1", "A2", "B"}));
    EXPECT_EQ(Messages(racine->GetResultats()), QStringList({"A", "B"}));
    EXPECT_EQ(racine->NombreResultats(), 2);
}

TEST(Resultat, KindsSayWhetherTheyAreErrorsOrCancellations) {
    Ref<IResultat> r = NouveauResultat<TResultat>(), e = NouveauResultat<TErreur>(u"x"),
                   a = NouveauResultat<TErreurAnnulation>(u"y");
    EXPECT_FALSE(r->EstErreur());
    EXPECT_TRUE(e->EstErreur() && !e->EstAnnulation());
    EXPECT_TRUE(a->EstErreur() && a->EstAnnulation());
    EXPECT_TRUE(r->GetMessage().isEmpty());
    // Asking for an interface the object lacks gives an empty reference, not an exception.
    EXPECT_FALSE(Supports<IErreur>(r));
    EXPECT_TRUE(Supports<IErreur>(a));
}

TEST(Resultat, MotherErrorIsMadeByTheFirstErrorOnly) {
    Ref<IErreur> mere;
    Ref<IErreur> e1 = Supports<IErreur>(NouveauResultat<TErreur>(u"un"));
    Ref<IErreur> e2 = Supports<IErreur>(NouveauResultat<TErreur>(u"deux"));
    // The reference starts empty, so this call creates the mother error with the given title,
    // stores it in mere and puts e1 under it.
    e1->AjouterAErreurMere(mere, u"Titre"_qs);
    ASSERT_TRUE(mere);
    Ref<IErreur> premiere = mere;
    // mere is already set, so e2 joins it and the new title is dropped.
    e2->AjouterAErreurMere(mere, u"Autre titre"_qs);
    EXPECT_EQ(mere, premiere);
    EXPECT_EQ(mere->GetMessage(), u"Titre");
    EXPECT_EQ(Messages(mere->GetResultats()), QStringList({"un", "deux"}));
}

TEST(Resultat, RaisingGivesTheResultExceptionOrItsCancellationVariant) {
    Ref<IResultat> e = NouveauResultat<TErreur>(u"Refusé");
    try {
        e->Lever();
    } catch (const EResultatAnnulation&) {
        ADD_FAILURE() << "an error is not a cancellation";
    } catch (const ERefusService& x) {
        EXPECT_EQ(x.Message(), u"Refusé");
        // Compares references: the exception carries the very result that was raised, not a copy.
        EXPECT_EQ(x.GetResultat(), e);
    }
    Ref<IResultat> a = NouveauResultat<TErreurAnnulation>(u"Annulé");
    EXPECT_THROW(a->Lever(), EResultatAnnulation);
    // Both are refusals; a result exception raised by other means is not.
    EXPECT_THROW(a->Lever(), ERefusService);
    // An EExceptionNet built directly around the same error is no refusal; that class comes from
    // Lever.
    EXPECT_FALSE(dynamic_cast<const ERefusService*>(std::make_unique<EExceptionNet>(e).get()));
}

// What Lever raises is a refusal on this side only: a peer reads the bytes of the plain
// result exception (or its cancellation) that travelled before, and raises that again.
TEST(ERefusService, TravelsAsThePlainResultException) {
    const struct {
        const char* nom;
        Ref<IResultat> resultat;
        const char* classeRelue;
    } cas[] = {
        {"error", NouveauResultat<TErreur>(u"Refusé"), "EResultat"},
        {"cancellation", NouveauResultat<TErreurAnnulation>(u"Annulé"), "EResultatAnnulation"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // The exception without the refusal class, whose bytes serve as the reference. Both
        // branches convert to the base pointer, and writing depends on the object's real class, so
        // a cancellation is still written as one.
        const std::unique_ptr<EResultat> avant = c.resultat->EstAnnulation()
                                                     ? std::make_unique<EResultatAnnulation>(c.resultat)
                                                     : std::make_unique<EResultat>(c.resultat);
        TBinaryFormatter attendu(TEncoding::UTF8(), true);
        EcrireException(&attendu, *avant);
        try {
            c.resultat->Lever();
        } catch (const ERefusService& e) {
            // Copied with its class, as the dispatcher copies what it answers.
            const std::unique_ptr<Exception> copie = e.Clone();
            EXPECT_TRUE(dynamic_cast<const ERefusService*>(copie.get()));
            TBinaryFormatter w(TEncoding::UTF8(), true);
            EcrireException(&w, *copie);
            // The same bytes as the plain exception: the refusal class leaves no trace in the
            // stream, so what is read back below has the plain class name.
            EXPECT_EQ(Contenu(w), Contenu(attendu));
            Lecteur l(Contenu(w));
            const std::unique_ptr<Exception> lu = LireException(&l.f);
            ASSERT_TRUE(lu);
            EXPECT_STREQ(lu->ClassName(), c.classeRelue);
        }
    }
}

TEST(Resultat, TreeTravelsWithItsClassesAndMessages) {
    Ref<IResultat> racine = NouveauResultat<TResultat>();
    Ref<IResultat> e = NouveauResultat<TErreur>(u"Suppression refusée");
    e->AjouterResultat(NouveauResultat<TErreurAnnulation>(u"Abandon").get());
    racine->AjouterResultat(e.get());
    racine->AjouterResultat(NouveauResultat<TResultat>().get());

    TBinaryFormatter w(TEncoding::UTF8(), true);
    w.WriteObject(racine.get(), TFSComplet::Format());
    // Nine is the length of "TRESULTAT", written in capitals, and 2 is the number of direct
    // sub-results that follow.
    EXPECT_TRUE(Contenu(w).startsWith(QByteArray::fromHex("09000000") + "TRESULTAT" +
                                      QByteArray::fromHex("02000000")));
    Lecteur l(Contenu(w));
    Ref<IResultat> lu = Supports<IResultat>(l.f.ReadObject(TFSComplet::Format()));
    ASSERT_TRUE(lu);
    EXPECT_EQ(l.flux.Reste(), 0);
    TypeTableauResultats tous = lu->GetTousLesResultats();
    // Three descendants without the root: the refusal, the cancellation under it, and the plain
    // result with its empty message. Fatal on failure, since the elements are indexed below.
    ASSERT_EQ(tous.size(), 3u);
    EXPECT_EQ(Messages(tous), QStringList({"Suppression refusée", "Abandon", ""}));
    EXPECT_TRUE(tous[0]->EstErreur() && !tous[0]->EstAnnulation());
    EXPECT_TRUE(tous[1]->EstAnnulation());
    EXPECT_FALSE(tous[2]->EstErreur());
}

TEST(Resultat, NegativeCountReadsNoSubResultAndOnlyTheCount) {
    TBinaryFormatter w(TEncoding::UTF8(), true);
    w.WriteString(u"TRESULTAT"_qs);
    // A negative count must be taken as no sub-result, not as a huge unsigned number.
    w.WriteLongInt(-1);
    w.WriteLongInt(12345);  // what follows is left alone
    Lecteur l(Contenu(w));
    Ref<IResultat> lu = Supports<IResultat>(l.f.ReadObject(TFSComplet::Format()));
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->NombreResultats(), 0);
    // The name and the count were consumed; the four bytes of 12345 remain for the next reader.
    EXPECT_EQ(l.flux.Reste(), 4);
}

TEST(Resultat, HostileNestingIsAReadErrorNotAStackOverflow) {
    TBinaryFormatter w(TEncoding::UTF8(), true);
    // Nests 5000 results, each announcing one child, and closes the innermost with NIL. The data
    // is complete, so it is the depth that makes the read fail.
    for (int i = 0; i < 5000; ++i) {
        w.WriteString(u"TRESULTAT"_qs);
        w.WriteLongInt(1);
    }
    w.WriteString(u"NIL"_qs);
    Lecteur l(Contenu(w));
    EXPECT_THROW(l.f.ReadObject(TFSComplet::Format()), EReadError);

    // A legitimate depth still reads.
    Ref<IResultat> racine = NouveauResultat<TResultat>(), feuille = racine;
    // feuille starts on the root and moves to the new child at each turn, which gives a chain 100
    // levels deep and not 100 siblings.
    for (int i = 0; i < 100; ++i) {
        Ref<IResultat> enfant = NouveauResultat<TErreur>(QString::number(i));
        feuille->AjouterResultat(enfant.get());
        feuille = enfant;
    }
    TBinaryFormatter w2(TEncoding::UTF8(), true);
    w2.WriteObject(racine.get(), TFSComplet::Format());
    Lecteur l2(Contenu(w2));
    Ref<IResultat> lu = Supports<IResultat>(l2.f.ReadObject(TFSComplet::Format()));
    EXPECT_EQ(lu->GetTousLesResultats().size(), 100u);
}

TEST(EResultat, NilResultGivesAnEmptyMessageAndTravelsAsSuch) {
    // Braces are needed here: with parentheses the line would declare a function and not an
    // object.
    EResultat e{Ref<IResultat>()};
    EXPECT_TRUE(e.Message().isEmpty());
    EXPECT_FALSE(e.GetResultat());
    try {
        // Raises what it read, so the checks on the exception have to sit in the handler.
        Transporter(e);
    } catch (const EResultat& lu) {
        EXPECT_EQ(std::string(lu.ClassName()), "EResultat");
        EXPECT_TRUE(lu.Message().isEmpty());
        EXPECT_FALSE(lu.GetResultat());
    }
}

TEST(EResultat, MessageReadBackIsTheResultsEvenWhenAnotherTravelled) {
    EResultat e(NouveauResultat<TErreur>(u"X"));
    // Changes the exception's text but not the result's, so the two messages differ in the stream
    // and the test can tell which one wins on reading.
    e.SetMessage(u"autre"_qs);
    TBinaryFormatter w(TEncoding::UTF8(), true);
    EcrireException(&w, e);
    // Class name, the message that travelled, then the result as an object.
    TBinaryFormatter attendu(TEncoding::UTF8(), true);
    attendu.WriteString(u"ERESULTAT"_qs);
    attendu.WriteString(u"autre"_qs);
    attendu.WriteString(u"TERREUR"_qs);
    // The count of sub-results comes before the error's own message.
    attendu.WriteLongInt(0);
    attendu.WriteString(u"X"_qs);
    EXPECT_EQ(Contenu(w), Contenu(attendu));

    Lecteur l(Contenu(w));
    std::unique_ptr<Exception> lu = LireException(&l.f);
    // The message of the result replaces "autre", which was read first.
    EXPECT_EQ(lu->Message(), u"X");
    auto* r = dynamic_cast<EResultat*>(lu.get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetResultat()->GetMessage(), u"X");
}

TEST(EResultat, ObjectThatIsNotAResultKeepsTheMessageThatTravelled) {
    TBinaryFormatter w(TEncoding::UTF8(), true);
    w.WriteString(u"ERESULTAT"_qs);
    w.WriteString(u"transmis"_qs);
    // With no result to take a message from, the exception keeps the one read before it.
    w.WriteString(u"NIL"_qs);
    Lecteur l(Contenu(w));
    std::unique_ptr<Exception> lu = LireException(&l.f);
    EXPECT_EQ(lu->Message(), u"transmis");
    EXPECT_FALSE(dynamic_cast<EResultat&>(*lu).GetResultat());
}

TEST(EResultat, ParentWrapsTheCarriedResultAndGivesItsMessage) {
    Ref<IResultat> cause = NouveauResultat<TErreur>(u"cause");
    EResultat e(cause);
    Ref<IResultat> parent = NouveauResultat<TErreur>(u"Suppression impossible");
    // The result carried so far becomes a child of the parent, and the exception then carries the
    // parent, so its message changes with it.
    e.AjouterResultatParent(parent);
    EXPECT_EQ(e.Message(), u"Suppression impossible");
    EXPECT_EQ(e.GetResultat(), parent);
    EXPECT_EQ(Messages(parent->GetResultats()), QStringList({"cause"}));
    // The lookup starts from an interface pointer, so the exception is first converted to its
    // IFSComplet base.
    Ref<IExceptionAvecResultat> avec = Supports<IExceptionAvecResultat>(static_cast<IFSComplet*>(&e));
    ASSERT_TRUE(avec);
    EXPECT_EQ(avec->GetResultat(), parent);
}

TEST(ExceptionSerialisable, TravelsAndIsRaisedAgainWithItsClass) {
    EXPECT_THROW(Transporter(EExceptionFichierManquant(u"absent"_qs)), EExceptionFichierManquant);
    EXPECT_THROW(Transporter(EExceptionEcritureFichierPhysique(NouveauResultat<TErreur>(u"disque"))),
                 EExceptionEcritureFichierPhysique);
    try {
        // A cause other than PasDErreur is given on purpose, since PasDErreur is what the
        // exception has after reading.
        Transporter(EExceptionAbandonLecture(TypeCauseAbandonLecture::VersionUlterieure,
                                             NouveauResultat<TErreur>(u"trop récente")));
    } catch (const EExceptionAbandonLecture& e) {
        EXPECT_EQ(e.Message(), u"trop récente");
        EXPECT_EQ(e.Cause(), TypeCauseAbandonLecture::PasDErreur);  // the cause does not travel
    }
    try {
        // The derived class and the cancelling result must both survive the trip.
        Transporter(EResultatAnnulation(NouveauResultat<TErreurAnnulation>(u"stop")));
    } catch (const EResultatAnnulation& e) {
        EXPECT_TRUE(e.GetResultat()->EstAnnulation());
    }
}

TEST(ExceptionSerialisable, OtherExceptionsTravelAsTheBaseWithTheirMessage) {
    struct Cas {
        const char* nom;
        std::function<void()> lever;
        QString message;
    };
    const Cas cas[] = {
        {"orv", [] { throw EConvertError(u"'x' n'est pas une valeur entière correcte"_qs); },
         u"'x' n'est pas une valeur entière correcte"_qs},
        {"std", [] { throw std::runtime_error("panne"); }, u"panne"_qs},
    };
    for (const Cas& c : cas) {
        // Two levels are needed: the inner handler catches the original, and what Transporter
        // raises from inside it can only be caught by an enclosing try.
        try {
            try {
                c.lever();
            } catch (const std::exception& e) {
                Transporter(e);
            }
        } catch (const Exception& lu) {
            // The original class is lost when written: an EConvertError comes back as the
            // serialisable base with its message.
            EXPECT_EQ(std::string(lu.ClassName()), "EExceptionSerialisable") << c.nom;
            EXPECT_EQ(lu.Message(), c.message) << c.nom;
        }
    }
}

TEST(ExceptionSerialisable, PlatformKindsComeBackByKindAndNilAsNothing) {
    TBinaryFormatter w(TEncoding::UTF8(), true);
    // A platform kind is its name and message, with no result object after them. The NIL that
    // follows is thus a separate value, which the second read turns into a null pointer.
    w.WriteString(u"EConvertError"_qs);
    w.WriteString(u"texte"_qs);
    w.WriteString(u"NIL"_qs);
    Lecteur l(Contenu(w));
    std::unique_ptr<Exception> lu = LireException(&l.f);
    ASSERT_TRUE(lu);
    EXPECT_EQ(std::string(lu->ClassName()), "EConvertError");
    EXPECT_EQ(lu->Message(), u"texte");
    EXPECT_EQ(LireException(&l.f), nullptr);
    EXPECT_EQ(l.flux.Reste(), 0);
}

TEST(ExceptionSerialisable, TheCarryingClassesAreKnownFromTheStart) {
    // The stream holds just a class name, so the reader can create an object only if that name is
    // already registered.
    for (const char* nom : {"EExceptionSerialisable", "EResultat", "EResultatAnnulation",
                            "EExceptionArretServeurNecessaire", "TErreur", "TErreurAnnulation"})
        EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(QString::fromLatin1(nom))) << nom;
}

TEST(ExceptionSerialisable, AnUnknownClassOrAnUnreadableNameIsAnErrorNotAnException) {
    const QString inconnue =
        u"Les méta-informations de nom \"EEXCEPTIONFUTURE\" sont incomplètes ou manquantes."_qs;
    const QString lecture = u"Erreur de lecture du flux"_qs;
    // The truncated name announces 10 bytes (0A 00 00 00) and supplies three, "ERE"; the truncated
    // size has two of its four bytes. The unknown class fails with a plain Exception that names
    // it, the truncated inputs with a read error.
    const struct {
        const char* nom;
        QByteArray octets;
        QString message;  // of the error raised
        const char* classe;
    } cas[] = {
        {"unknown class", Chaine("EEXCEPTIONFUTURE") + Chaine("msg") + Chaine("NIL"), inconnue, "Exception"},
        {"empty stream", {}, lecture, "EReadError"},
        {"name cut short", QByteArray::fromHex("0A000000455245"), lecture, "EReadError"},
        {"size cut short", QByteArray::fromHex("0A00"), lecture, "EReadError"},
        {"platform kind without its message", Chaine("EConvertError"), lecture, "EReadError"},
    };
    for (const auto& c : cas)
        for (bool raise : {false, true}) {
            SCOPED_TRACE(std::string(c.nom) + (raise ? " raising" : " quiet"));
            TMemoryStream flux;
            flux.Charger(c.octets);
            TBinaryFormatter f(TEncoding::UTF8(), raise, &flux);
            try {
                // Must throw with raise set to false as well: a null return already stands for NIL
                // and cannot also report a failure.
                LireException(&f);
                ADD_FAILURE() << "no error";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), c.message);
                EXPECT_EQ(std::string(e.ClassName()), c.classe);
            }
        }
}

TEST(ExceptionSerialisable, KnownClassesAreReadWholeWithTheirTextsUnchanged) {
    // U+FEFF, encoded in UTF-8 as EF BB BF. Decoders often drop it at the start of a text; here it
    // belongs to the message and must be kept.
    const QString bom(QChar(0xFEFF));
    // In the literals, the letter after \xBF must not be a hexadecimal digit, or it would become
    // part of the escape; m and x are not.
    const struct {
        const char* nom;
        QByteArray octets;
        QString message;
        const char* classe;
    } cas[] = {
        {"result exception", Chaine("ERESULTAT") + Chaine("msg") + Chaine("NIL"), u"msg"_qs, "EResultat"},
        {"message starting with a mark", Chaine("ERESULTAT") + Chaine("\xEF\xBB\xBFmsg") + Chaine("NIL"),
         bom + u"msg"_qs, "EResultat"},
        {"error starting with a mark",
         Chaine("ERESULTAT") + Chaine("autre") + Chaine("TERREUR") + QByteArray(4, '\0') +
             Chaine("\xEF\xBB\xBFx"),
         bom + u"x"_qs, "EResultat"},
        {"platform kind", Chaine("EReadError") + Chaine("\xEF\xBB\xBF"), bom, "EReadError"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Lecteur l(c.octets);
        std::unique_ptr<Exception> lu = LireException(&l.f);
        ASSERT_TRUE(lu);
        EXPECT_EQ(lu->Message(), c.message);
        EXPECT_EQ(std::string(lu->ClassName()), c.classe);
        // Shows that the trailing NIL or result object was consumed with its exception.
        EXPECT_EQ(l.flux.Reste(), 0);
    }
}

// Exceptions are values here, read whole by LireException; read as a generic object,
// one must fail rather than answer nil and leave its body to be taken for what follows.
// The names exceptions travel under, each answered by its own class, by its copy and,
// for those that travel with their class, by their class reference.
TEST(ExceptionSerialisable, EveryRegisteredClassAnswersItsOwnNameAndIsCopiedAsItself) {
    // The flag says whether the class derives from EExceptionSerialisable. A newly registered
    // class needs its line here, as the loop checks just the names listed.
    const struct {
        const char* nom;
        bool serialisable;
    } cas[] = {
        {"Exception", false},
        {"EAbort", false},
        {"EListError", false},
        {"EStringListError", false},
        {"EIntError", false},
        {"ERangeError", false},
        {"EIntOverflow", false},
        {"EDivByZero", false},
        {"EConvertError", false},
        {"EStreamError", false},
        {"EFilerError", false},
        {"EReadError", false},
        {"EWriteError", false},
        {"EFOpenError", false},
        {"EFCreateError", false},
        {"EInvalidCast", false},
        {"EInvalidOperation", false},
        {"EInvalidPointer", false},
        {"EAssertionFailed", false},
        {"EArgumentException", false},
        {"ENotSupportedException", false},
        {"EOSError", false},
        {"EOutOfMemory", false},
        {"EExceptionSerialisable", true},
        {"EResultat", true},
        {"EResultatAnnulation", true},
        {"EExceptionNet", true},
        {"EExceptionAbandonUtilisateur", true},
        {"EExceptionDeserializationNetDonnee", true},
        {"EExceptionLectureStream", true},
        {"EExceptionLectureFichier", true},
        {"EExceptionFormatFichierInconnu", true},
        {"EExceptionFichierManquant", true},
        {"EExceptionLectureCommandesSurConversion", true},
        {"EExceptionAbandonLecture", true},
        {"EExceptionSerializationNetDonnee", true},
        {"EExceptionEcritureFichier", true},
        {"EExceptionEcritureFichierPhysique", true},
        {"EExceptionEcritureCommande", true},
        {"EExceptionSerialisationArticle", true},
        {"EExceptionDeserialisationArticle", true},
        {"EExceptionVerrouillageFichier", true},
        {"EExceptionControlePostLecture", true},
        {"EExceptionArretServeurNecessaire", true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::unique_ptr<Exception> e = TRegistreExceptions::Creer(QString::fromLatin1(c.nom));
        ASSERT_TRUE(e);
        EXPECT_STREQ(e->ClassName(), c.nom);
        // A class that inherited Clone from its parent without redefining it would give the
        // parent's name here.
        EXPECT_STREQ(e->Clone()->ClassName(), c.nom);
        auto* s = dynamic_cast<const EExceptionSerialisable*>(e.get());
        // Works in both directions: a platform kind that became serialisable would fail as well.
        EXPECT_EQ(s != nullptr, c.serialisable);
        if (s) {
            EXPECT_EQ(s->GetClass().NomClasse(), QString::fromLatin1(c.nom));
        }
    }
    // The name can also be had from the class, without an instance.
    EXPECT_STREQ(EExceptionAbandonLecture::NomClasseException(), "EExceptionAbandonLecture");
}

TEST(ExceptionSerialisable, ReadAsAGenericObjectFailsInsteadOfLeavingItsBody) {
    // A formatter that does not raise must still throw here. Answering nil would leave the message
    // and the NIL in the stream, to be read as the next values.
    for (bool raise : {false, true}) {
        SCOPED_TRACE(raise ? "raising" : "quiet");
        TMemoryStream flux;
        flux.Charger(Chaine("ERESULTAT") + Chaine("msg") + Chaine("NIL"));
        TBinaryFormatter f(TEncoding::UTF8(), raise, &flux);
        EXPECT_THROW(f.ReadObject(TFSComplet::Format()), EReadError);
    }
}

TEST(ExceptionSerialisable, StaysOutsideReferenceCountingAndMarksServerStops) {
    EExceptionArretServeurNecessaire arret(u"fin"_qs);
    IInterface* i = static_cast<IFSComplet*>(&arret);
    // Both calls answer 1 and no count is kept, so releasing an interface never destroys the
    // exception, which here lives on the stack.
    EXPECT_EQ(i->addRef(), 1);
    EXPECT_EQ(i->release(), 1);
    EXPECT_TRUE(Supports<IArretServeurNecessaire>(i));
    EExceptionNet net(u"x"_qs);
    // The marker belongs to the server-stop class and not to network exceptions in general.
    EXPECT_FALSE(Supports<IArretServeurNecessaire>(static_cast<IFSComplet*>(&net)));
    EXPECT_THROW(Transporter(arret), EExceptionArretServeurNecessaire);
}

TEST(CustomComparable, PlainObjectsCompareByAddressReversedInModeOne) {
    // Elements of one array have ordered addresses, the first below the second, which makes the
    // expected signs certain.
    TObjetInterfacable objets[2]{TObjetInterfacable(false), TObjetInterfacable(false)};
    EXPECT_EQ(TCustomComparable::Comparer(&objets[0], &objets[1], 0), -1);
    EXPECT_EQ(TCustomComparable::Comparer(&objets[0], &objets[1], 1), 1);
    EXPECT_EQ(TCustomComparable::Comparer(&objets[0], &objets[0], 0), 0);

    struct TToujoursAvant : TCustomComparable {
        TToujoursAvant() : TCustomComparable(false) {}
        TypeResultatComparaison ComparerAvec(TObjetInterfacable*, int32_t) override { return -1; }
    } c;
    EXPECT_EQ(TCustomComparable::Comparer(&c, &objets[0], 0), -1);
    // The first object is plain, so the second is asked with the roles swapped. Its -1 means that
    // c comes before objets[0], hence 1 for the order requested.
    EXPECT_EQ(TCustomComparable::Comparer(&objets[0], &c, 0), 1);  // the second's answer, negated
}
