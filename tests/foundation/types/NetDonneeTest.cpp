/*
 * Tests the net data layer: the order of the read and write steps of a datum, how the errors they
 * report are gathered and raised, and how a table converts articles to and from net records.
 * TDonneeEssai logs its steps and can be told to report an error or to throw in one of them.
 * TTableEssai supplies the options, serialiser and conversions that TCustomNetTable asks for. The
 * other tests cover partial sending, deletion handlers, the owner's base and the functions that
 * add results to an error.
 */
#include <gtest/gtest.h>

#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/NetDonnee.h"
#include "support/InfosNetBaseFactice.h"

using namespace orv;
using orv::test::TInfosNetBaseFactice;

namespace {

struct TSalleNet {  // the net record of the test table
    int32_t Numero = 0;
    QString Nom;
};
ORV_RECORD(TSalleNet, ORV_CHAMP(Numero), ORV_CHAMP(Nom));

struct TSalle {  // its memory article
    uint32_t Numero = 0;
    QString Nom;
};

// A datum whose steps report an error when asked to, and record their order.
class TDonneeEssai : public TCustomNetDonnee {
public:
    using TCustomNetDonnee::TCustomNetDonnee;

    // Steps in the order they were called, including one that then raises.
    QStringList Appels;
    QStringList EnErreur;  // steps that report an error
    QString Leve;          // the step that raises
    int Debuts = 0, Fins = 0;

    void DebuterEnvoiPartiel() override { ++Debuts; }
    void TerminerEnvoiPartiel() override { ++Fins; }
    void LireEntete(IFormatter*, Ref<IResultat>& e) override { Etape(u"LireEntete"_qs, e); }
    void LireDonnees(IFormatter*, Ref<IResultat>& e) override { Etape(u"LireDonnees"_qs, e); }
    void AvantLecture(Ref<IResultat>& e) override { Etape(u"AvantLecture"_qs, e); }
    void ApresLecture(Ref<IResultat>& e) override { Etape(u"ApresLecture"_qs, e); }
    // The name is written before the step is logged, so the stream holds bytes even when the step
    // reports an error. The size check on the stream relies on this.
    void EcrireEntete(IFormatter* f, Ref<IResultat>& e) override {
        f->WriteString(Nom());
        Etape(u"EcrireEntete"_qs, e);
    }
    void EcrireDonnees(IFormatter*, Ref<IResultat>& e) override { Etape(u"EcrireDonnees"_qs, e); }
    void AvantEcriture(Ref<IResultat>& e) override { Etape(u"AvantEcriture"_qs, e); }
    void ApresEcriture(Ref<IResultat>& e) override { Etape(u"ApresEcriture"_qs, e); }

private:
    // Logging comes first so that a raising step still shows in Appels. Raising wins over
    // reporting when a step is named in both Leve and EnErreur.
    void Etape(const QString& nom, Ref<IResultat>& e) {
        Appels << nom;
        if (nom == Leve) throw EConvertError(nom);
        if (EnErreur.contains(nom)) e = NouveauResultat<TErreur>(nom);
    }
};

class TTableEssai : public TCustomNetTable {
public:
    // FParRtti is set only after the base constructor has finished, and virtual calls made during
    // that constructor would not reach this class. The article serialiser therefore has to be
    // created later, on first use.
    TTableEssai(bool parRtti) : TCustomNetTable(nullptr, {1, 2}, u"SALLES"_qs), FParRtti(parRtti) {}

    // Stays at -1 until a serialiser is asked for, which lets a test see when that happens.
    int32_t OptionsRecues = -1;

    TypeOptionsArticleNet OptionsArticle() override {
        TypeOptionsArticleNet o;
        o.AvecConversionNet = true;
        o.SerialisationParRTTI = FParRtti;
        return o;
    }
    // Keeps the options word it receives so the tests can check how the table encoded
    // OptionsArticle. The size given here, 20, is the one TailleArticleNet must return.
    Ref<ISerialisateurParametre> CreerSerialisateurArticle(int32_t AOptions) override {
        OptionsRecues = AOptions;
        return SerialisateurParametrePourType(TypeInfo<TSalleNet>(), 20, AOptions);
    }
    // ANet is in the serialiser's native form, not a TSalleNet, so it goes through a local record
    // before its fields are copied to the article.
    void NetVersArticle(const void* ANet, void* AArticle, Ref<IResultat>&, bool) override {
        TSalleNet net;
        DepuisFormeNative(SerialisateurArticle(), TypeInfo<TSalleNet>(), ANet, &net);
        auto* a = static_cast<TSalle*>(AArticle);
        a->Numero = uint32_t(net.Numero);
        a->Nom = net.Nom;
    }
    // The number comes from ANumero and the article's own Numero is ignored. An empty name reports
    // an error, yet the record is still filled and written, so the caller has to look at AErreur.
    void ArticleVersNet(const void* AArticle, void* ANet, Ref<IResultat>& AErreur, uint32_t ANumero,
                        bool) override {
        auto* a = static_cast<const TSalle*>(AArticle);
        if (a->Nom.isEmpty()) AErreur = NouveauResultat<TErreur>(u"sans nom"_qs);
        TSalleNet net{int32_t(ANumero), a->Nom};
        VersFormeNative(SerialisateurArticle(), TypeInfo<TSalleNet>(), &net, ANet);
    }
    int32_t NombreArticlesNet() override { return 0; }
    // The tests call the article conversions and the serialiser directly, so the table's own steps
    // can stay empty.
    void LireEntete(IFormatter*, Ref<IResultat>&) override {}
    void LireDonnees(IFormatter*, Ref<IResultat>&) override {}
    void EcrireEntete(IFormatter*, Ref<IResultat>&) override {}
    void EcrireDonnees(IFormatter*, Ref<IResultat>&) override {}

private:
    bool FParRtti;
};

// Flattens the results to their messages, in order, so that they compare directly with a list of
// step names.
QStringList MessagesResultats(const TypeTableauResultats& r) {
    QStringList l;
    for (const Ref<IResultat>& x : r) l << x->GetMessage();
    return l;
}

}  // namespace

TEST(NetDonnee, PartialSendingStartsAndEndsOnlyOnChange) {
    TDonneeEssai d(nullptr, u"D"_qs);
    // A new datum is not in partial sending, so switching it off changes nothing and must not call
    // TerminerEnvoiPartiel.
    d.SetEnvoiPartiel(false);
    EXPECT_EQ(d.Fins, 0);
    d.SetEnvoiPartiel(true);
    d.SetEnvoiPartiel(true);
    EXPECT_EQ(d.Debuts, 1);
    EXPECT_TRUE(d.GetEnvoiPartiel());
    // The same switch is reached through the interface. envoi is declared after d and so is
    // released before d is destroyed.
    Ref<INetEnvoiPartiel> envoi = Supports<INetEnvoiPartiel>(static_cast<IInterface*>(&d));
    ASSERT_TRUE(envoi);
    envoi->SetEnvoiPartiel(false);
    EXPECT_EQ(d.Fins, 1);
}

TEST(NetDonnee, EveryStepRunsAndReportedErrorsAreRaisedOnceUnderTheDatumsName) {
    TDonneeEssai d(nullptr, u"PARAMBASE"_qs);
    // The names are listed in calling order, because the list serves both as the expected messages
    // and as the expected calls.
    d.EnErreur = {u"AvantEcriture"_qs, u"EcrireEntete"_qs, u"EcrireDonnees"_qs, u"ApresEcriture"_qs};
    TBinaryFormatter f(TEncoding::UTF8(), true);
    try {
        d.Serialiser(&f, TFSComplet::Format());
        FAIL() << "no exception";
    } catch (const EExceptionSerializationNetDonnee& e) {
        Ref<IResultat> r = e.GetResultat();
        ASSERT_TRUE(r);
        // The raised error carries the datum's name in its own message and holds the steps' errors
        // as its child results, in the order they were reported.
        EXPECT_TRUE(r->EstErreur());
        EXPECT_EQ(r->GetMessage(), u"Erreur de sérialisation NetDonnee PARAMBASE"_qs);
        EXPECT_EQ(MessagesResultats(r->GetResultats()), d.EnErreur);
    }
    EXPECT_EQ(d.Appels, d.EnErreur);

    d.Appels.clear();
    d.EnErreur = {u"LireDonnees"_qs};
    try {
        d.Deserialiser(&f, TFSComplet::Format());
        FAIL() << "no exception";
    } catch (const EExceptionDeserializationNetDonnee& e) {
        EXPECT_EQ(e.GetResultat()->GetMessage(), u"Erreur de désérialisation NetDonnee PARAMBASE"_qs);
        EXPECT_EQ(MessagesResultats(e.GetResultat()->GetResultats()), d.EnErreur);
    }
    // LireDonnees failed, yet ApresLecture still ran: a reported error does not stop the sequence,
    // and the exception comes after the last step.
    EXPECT_EQ(d.Appels,
              (QStringList{u"AvantLecture"_qs, u"LireEntete"_qs, u"LireDonnees"_qs, u"ApresLecture"_qs}));
}

TEST(NetDonnee, ADatumWithoutErrorsWritesThroughAndARaisingStepPropagatesUnchanged) {
    TDonneeEssai d(nullptr, u"D"_qs);
    TBinaryFormatter f(TEncoding::UTF8(), true);
    EXPECT_NO_THROW(d.Serialiser(&f, TFSComplet::Format()));
    EXPECT_EQ(f.GetStream()->Size(), 5);  // the name written by the header step

    d.Appels.clear();
    // An error is already reported when LireEntete throws. The EConvertError must come out as it
    // is, not wrapped in a deserialisation error, and the later steps are skipped.
    d.EnErreur = {u"AvantLecture"_qs};
    d.Leve = u"LireEntete"_qs;
    EXPECT_THROW(d.Deserialiser(&f, TFSComplet::Format()), EConvertError);
    EXPECT_EQ(d.Appels, (QStringList{u"AvantLecture"_qs, u"LireEntete"_qs}));
}

TEST(NetDonnee, DestructionTellsEveryHandlerWithTheDatum) {
    // Reading Nom inside the handler shows that the datum is still usable when handlers are told
    // of its end.
    struct Ecouteur {
        QList<uintptr_t> vus;
        QStringList noms;
        void Oublier(TCustomNetDonnee* d) {
            vus << uintptr_t(d);
            noms << d->Nom();
        }
    } a, b;
    auto* d = new TDonneeEssai(nullptr, u"D"_qs);
    d->OnDelete().Add({&a, &Ecouteur::Oublier});
    d->OnDelete().Add({&b, &Ecouteur::Oublier});
    // The address is taken as an integer before the delete, so no dangling pointer is compared.
    // The cast to the base matters because the handler receives a TCustomNetDonnee pointer.
    const uintptr_t adresse = uintptr_t(static_cast<TCustomNetDonnee*>(d));
    delete d;
    EXPECT_EQ(a.vus, QList<uintptr_t>{adresse});
    EXPECT_EQ(b.vus, QList<uintptr_t>{adresse});
    EXPECT_EQ(b.noms, QStringList{u"D"_qs});
}

TEST(NetDonnee, AnOwnerThatIsABaseIsKnownWithoutChangingItsCount) {
    auto* fausse = Creer<TInfosNetBaseFactice>(true);  // an owner that is a persisted base
    fausse->Numero = 7;
    Ref<IInfosNetBase> base(static_cast<IInfosNetBase*>(fausse));
    auto* objet = dynamic_cast<TObjetInterfacable*>(base.get());
    // The count is read once base holds its reference, so a change seen later could only come from
    // the datum.
    const int32_t avant = objet->Compteur();
    {
        TDonneeEssai d(objet, u"D"_qs);
        ASSERT_EQ(d.InfosNetBase(), base.get());
        EXPECT_EQ(d.InfosNetBase()->GetNumero(), 7u);
        EXPECT_EQ(objet->Compteur(), avant);
    }
    TDonneeEssai seul(nullptr, u"D"_qs);
    EXPECT_EQ(seul.InfosNetBase(), nullptr);
}

TEST(NetDonnee, ResultsGatherIntoOneErrorMadeOnce) {
    Ref<IErreur> erreur;
    // A null result creates no error, so callers can pass on whatever they received without
    // testing it.
    AjouterResultatAErreur(nullptr, erreur, u"rien"_qs);
    EXPECT_FALSE(erreur);
    for (int i = 0; i < 3; ++i)
        AjouterResultatAErreur(NouveauResultat<TErreur>(QString::number(i)).get(), erreur,
                               u"Titre %1"_qs.arg(i));
    ASSERT_TRUE(erreur);
    // The title is used only when the error is created: passes 1 and 2 offer other titles, but
    // "Titre 0" stays and they just add their result.
    EXPECT_EQ(erreur->GetMessage(), u"Titre 0"_qs);
    EXPECT_EQ(MessagesResultats(erreur->GetResultats()), (QStringList{u"0"_qs, u"1"_qs, u"2"_qs}));

    Ref<IErreur> parObjet;
    Possede<TObjetInterfacable> pasUnResultat(Creer<TInfosNetBaseFactice>(true));
    // The object is not a result, so it is ignored and no error is created for it.
    AjouterObjetResultatAErreurFmt(pasUnResultat.get(), parObjet, u"%s", {u"x"_qs});
    EXPECT_FALSE(parObjet);
    Ref<IResultat> r = NouveauResultat<TErreur>(u"r"_qs);
    AjouterObjetResultatAErreurFmt(dynamic_cast<TObjetInterfacable*>(r.get()), parObjet, u"Erreur %s %d",
                                   {u"NOM"_qs, 3});
    // The error already exists, so the title "autre" is dropped and only the count of results goes
    // up to 2.
    AjouterObjetResultatAErreur(dynamic_cast<TObjetInterfacable*>(r.get()), parObjet, u"autre"_qs);
    ASSERT_TRUE(parObjet);
    EXPECT_EQ(parObjet->GetMessage(), u"Erreur NOM 3"_qs);
    EXPECT_EQ(parObjet->NombreResultats(), 2);

    // The receiver may also be a plain IResultat reference. It still gets a real error, titled by
    // the first call.
    Ref<IResultat> receveur;
    AjouterResultatAErreurFmt(r.get(), receveur, u"T %s", {u"a"_qs});
    AjouterResultatAErreurFmt(r.get(), receveur, u"T %s", {u"b"_qs});
    EXPECT_EQ(receveur->GetMessage(), u"T a"_qs);
    EXPECT_TRUE(receveur->EstErreur());
}

TEST(NetDonnee, TableBuildsItsArticleSerialiserFromTheOptions) {
    TTableEssai brute(false);
    EXPECT_EQ(brute.TailleArticleNet(), 20);
    EXPECT_EQ(brute.OptionsRecues, 0x000101);  // conversion and canary on, by type information off
    // Without type information the table must end up with the raw serialiser, and with it, the
    // record one. SerialisateurNatif gives the object whose class can be tested.
    EXPECT_TRUE(dynamic_cast<TSerialisateurParametreRaw*>(SerialisateurNatif(brute.SerialisateurArticle())));
    EXPECT_EQ(brute.Version(), TypeVersion({1, 2}));

    TTableEssai parType(true);
    EXPECT_EQ(parType.OptionsRecues, -1);  // made on first need, once the table is whole
    EXPECT_TRUE(
        dynamic_cast<TSerialisateurParametreRecord*>(SerialisateurNatif(parType.SerialisateurArticle())));
    // Only 0x010000 differs from the word of the raw table, and it stands for serialisation by
    // type information.
    EXPECT_EQ(parType.OptionsRecues, 0x010101);
    EXPECT_TRUE(parType.GetOptionsArticle().AvecConversionNet);
    ASSERT_NE(parType.ConteneurArticle(), nullptr);
    EXPECT_EQ(parType.ConteneurArticle()->Nom(), u"TCustomNetTable"_qs);
}

TEST(NetDonnee, ArticlesRoundTripThroughTheNetRecordContainer) {
    TTableEssai table(true);
    TConteneurParametre* c = table.ConteneurArticle();
    // The article's number is 0, so reading 42 at the end proves that the number passed to the
    // conversion was the one stored.
    TSalle salle{0, u"Amphi B"_qs};
    Ref<IResultat> erreur;
    table.ConvertirArticleVersNet(&salle, c, erreur, 42, false);
    EXPECT_FALSE(erreur);
    TBinaryFormatter w(TEncoding::UTF8(), true);
    table.SerialisateurArticle()->Ecrire(c, &w, false);

    // A second table has its own serialiser and container, so the values can only arrive through
    // the bytes copied between the two streams.
    TTableEssai autre(true);
    TBinaryFormatter r(TEncoding::UTF8(), true);
    r.GetStream()->Memoire()->Charger(w.GetStream()->Memoire()->Donnees());
    autre.SerialisateurArticle()->Lire(autre.ConteneurArticle(), &r, false);
    TSalle lue;
    autre.ConvertirNetVersArticle(autre.ConteneurArticle(), &lue, erreur, false);
    EXPECT_EQ(lue.Numero, 42u);
    EXPECT_EQ(lue.Nom, u"Amphi B"_qs);

    // Converting again empties the net record first; an error is reported, not raised.
    TSalle vide;
    // erreur is still null here, since the earlier conversions reported nothing, so the message
    // can only come from the empty name.
    table.ConvertirArticleVersNet(&vide, c, erreur, 1, false);
    ASSERT_TRUE(erreur);
    EXPECT_EQ(erreur->GetMessage(), u"sans nom"_qs);
}
