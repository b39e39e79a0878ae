// The engine: mapping checks, associations, saved mappings, the import and export runs.
#include <gtest/gtest.h>

#include "exchange/engine/ChampsImportExport.h"

namespace orv {
namespace {

// Runs the import and export engine against small in-memory classes and checks what it reports,
// counts and writes. For an import, a mapping ties column names to the fields that ImportEssai
// declares, and SourceEssai pushes its tuples through that mapping. For an export, ExportEssai
// sets its fields for each tuple and CibleEssai reads them back by walking the mapping's tree.
// Creer has to come first, since the field pointers used to build the mappings are set by then.
// Collecteur keeps the reports in order, so that a test can check the codes, senders and tuple
// numbers.
struct Rapport {
    int Code;
    const void* Emetteur;
    int Numero;
    QStringList Champs;
};

struct Collecteur {
    std::vector<Rapport> Rapports;
    TypeHandlerImportExport Handler() {
        // The returned function holds a pointer to this collector, which must therefore outlive
        // the run and stay in place. The exception argument is not kept; the list is copied into
        // the report.
        return [this](int ACode, const void* ASender, const EExceptionImportExport*, int ANum,
                      const QStringList& AListe) {
            Rapports.push_back({ACode, ASender, ANum, AListe});
        };
    }
    std::vector<int> Codes() const {
        std::vector<int> r;
        for (const Rapport& x : Rapports) r.push_back(x.Code);
        return r;
    }
};

// A braced list cannot build this vector, because its elements would have to be copied and a
// unique_ptr can only be moved.
std::vector<std::unique_ptr<TChampImportExport>> Champs(std::unique_ptr<TChampImportExport> a,
                                                        std::unique_ptr<TChampImportExport> b) {
    std::vector<std::unique_ptr<TChampImportExport>> r;
    r.push_back(std::move(a));
    r.push_back(std::move(b));
    return r;
}

// NOM and CODE mandatory, NOTE optional; GROUPE a required one-of group of A and B;
// REQ a group of required members: M mandatory and OPT an optional group of X.
class ImportEssai : public TImport {
public:
    // These pointers own nothing. DeclarerChamps hands each field over to the import through a
    // unique_ptr and keeps the plain address, valid as long as the import is.
    TChampImportString *Nom = nullptr, *Code = nullptr, *Note = nullptr, *A = nullptr, *B = nullptr,
                       *M = nullptr;
    int Transferts = 0, FinSource = 0, FinImport = 0;

    void DeclarerChamps() override {
        // The order of the AjouterChamp calls sets the indexes: NOM is 0, CODE 1, NOTE 2, GROUPE 3
        // and REQ 4. A test below fetches GROUPE with GetChamp(3), so a field inserted before it
        // would break that check.
        Nom = AjouterChamp(std::make_unique<TChampImportString>(QStringLiteral("NOM"), true));
        Code = AjouterChamp(std::make_unique<TChampImportString>(QStringLiteral("CODE"), true));
        Note = AjouterChamp(std::make_unique<TChampImportString>(QStringLiteral("NOTE"), false));
        // The same call builds both kinds of group. The flags of the members make the difference:
        // with none mandatory, as here, one filled member is enough, while a mandatory member such
        // as M must itself be present.
        auto groupe = AjouterChamp(TChampImportExport::CreateComposite<TChampImportComposite>(
            Champs(std::make_unique<TChampImportString>(QStringLiteral("A"), false),
                   std::make_unique<TChampImportString>(QStringLiteral("B"), false)),
            QStringLiteral("GROUPE"), true));
        // The cast is unchecked and holds because both members were created as TChampImportString
        // just above.
        A = static_cast<TChampImportString*>(groupe->GetSousChamp(u"A"));
        B = static_cast<TChampImportString*>(groupe->GetSousChamp(u"B"));
        // Built before REQ because it is moved into it as its second member; opt is empty
        // afterwards.
        auto opt = TChampImportExport::CreateComposite<TChampImportComposite>(
            Champs(std::make_unique<TChampImportString>(QStringLiteral("X"), true),
                   std::make_unique<TChampImportString>(QStringLiteral("Y"), false)),
            QStringLiteral("OPT"), false);
        auto req = AjouterChamp(TChampImportExport::CreateComposite<TChampImportComposite>(
            Champs(std::make_unique<TChampImportString>(QStringLiteral("M"), true), std::move(opt)),
            QStringLiteral("REQ"), false));
        M = static_cast<TChampImportString*>(req->GetSousChamp(u"M"));
    }
    void ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) override {
        ++Transferts;
    }
    void InitialiserImport(TCorrespondanceImport&) override {}
    // Counted so that a test can check that the run finalises exactly once, even when its tuples
    // are refused.
    void FinaliserImport() override { ++FinImport; }
};

class FamilleEssai : public TChampImportFamille {
public:
    using TChampImportFamille::TChampImportFamille;
    void CreerEtAssocierFamille(const QString&, uint32_t) override {}
};

TEST(MoteurImport, AnEmptyMappingReportsEachUnmappedMandatoryFieldThenTheMapping) {
    auto imp = TImportExport::Creer<ImportEssai>();
    TCorrespondanceImport corresp(false);
    Collecteur c;
    EXPECT_FALSE(imp->ValiderCorrespondance(corresp, c.Handler()));
    // NOM, CODE, the one-of group as a whole, then the mapping; REQ is optional and its
    // optional group OPT is never looked at.
    ASSERT_EQ(c.Codes(), (std::vector<int>{1, 1, 1, 11}));
    EXPECT_EQ(c.Rapports[0].Emetteur, imp->Nom);
    EXPECT_EQ(c.Rapports[1].Emetteur, imp->Code);
    // GROUPE itself is the sender, not A or B, since no single member is at fault.
    EXPECT_EQ(c.Rapports[2].Emetteur, imp->GetChamp(3));
    EXPECT_EQ(c.Rapports[3].Emetteur, &corresp);
    // Without a handler the check still gives its result and simply reports nothing.
    EXPECT_FALSE(imp->ValiderCorrespondance(corresp, nullptr));
}

TEST(MoteurImport, AnyMemberMeetsAOneOfGroupAndOptionalGroupsInsideRequiredOnesAreNotReported) {
    auto imp = TImportExport::Creer<ImportEssai>();
    TCorrespondanceImport corresp(false);
    corresp.Associer(QStringLiteral("c1"), imp->Nom);
    corresp.Associer(QStringLiteral("c2"), imp->Code);
    // B alone satisfies GROUPE although A stays unmapped. No column feeds REQ, so its mandatory
    // member M is not asked for either.
    corresp.Associer(QStringLiteral("c3"), imp->B);
    Collecteur c;
    EXPECT_TRUE(imp->ValiderCorrespondance(corresp, c.Handler()));
    EXPECT_TRUE(c.Rapports.empty());
}

TEST(MoteurImport, ASecondColumnTakesAnOrdinaryFieldButAFamilyKeepsBoth) {
    auto imp = TImportExport::Creer<ImportEssai>();
    TCorrespondanceImport corresp(false);
    corresp.Associer(QStringLiteral("b"), imp->Nom);
    // The field moves from "b" to "a". Column "b" stays in the mapping without a field, which is
    // why two source columns are still counted.
    corresp.Associer(QStringLiteral("a"), imp->Nom);
    ASSERT_EQ(corresp.NbChampsSources(), 2);
    EXPECT_EQ(corresp.GetAssocie(QStringLiteral("a")), imp->Nom);
    EXPECT_EQ(corresp.GetAssocie(QStringLiteral("B")), nullptr);  // names compare without case
    EXPECT_EQ(corresp.GetChampSource(0), QStringLiteral("a"));    // kept in name order

    FamilleEssai famille(QStringLiteral("FAM"), false);
    corresp.Associer(QStringLiteral("Options"), &famille);
    corresp.Associer(QStringLiteral("Langues"), &famille);
    EXPECT_EQ(corresp.GetAssocie(QStringLiteral("Options")), &famille);
    EXPECT_EQ(corresp.GetAssocie(QStringLiteral("Langues")), &famille);

    // Each column then feeds a list sub-field named after it.
    famille.InitialiserImport(corresp);
    ASSERT_EQ(famille.GetListeSousChamps().size(), 2u);
    EXPECT_EQ(corresp.GetAssocie(QStringLiteral("Langues"))->Nom(), QStringLiteral("Langues"));
    EXPECT_EQ(corresp.GetAssocie(QStringLiteral("Options"))->Nom(), QStringLiteral("Options"));
    // The columns now lead to the sub-fields, and the family remains reachable as their parent.
    EXPECT_EQ(corresp.GetAssocie(QStringLiteral("Options"))->PereComposite(), &famille);
}

TEST(MoteurImport, ASavedMappingReloadsOntoTheFirstFieldOfEachNameAndSkipsOtherKinds) {
    auto imp = TImportExport::Creer<ImportEssai>();
    TCorrespondanceImport corresp(false);
    corresp.Associer(QStringLiteral("col1"), imp->Nom);
    corresp.Associer(QStringLiteral("col2"), imp->M);
    // A column tied to no field must survive saving and reloading, and counts among the three
    // expected below.
    corresp.Associer(QStringLiteral("col3"), nullptr);
    TProprietes props;
    corresp.Sauvegarder(props);
    // One property is written per column, with the field's own name as value: "M", not a path
    // through REQ. Reloading therefore has to search the import's fields by name.
    EXPECT_EQ(props.Get(u"col2", QString()), QStringLiteral("M"));
    // This property is an integer, not a string, so reloading skips it and finds 3 columns instead
    // of 4.
    props.Affecter(u"nombre", int32_t(4));

    TCorrespondanceImport relue(false);
    imp->ChargerCorrespondance(relue, props);
    EXPECT_EQ(relue.NbChampsSources(), 3);
    EXPECT_EQ(relue.GetAssocie(QStringLiteral("col1")), imp->Nom);
    EXPECT_EQ(relue.GetAssocie(QStringLiteral("col2")), imp->M);
    EXPECT_EQ(relue.GetAssocie(QStringLiteral("col3")), nullptr);
}

// A source of n tuples whose values are given column by column; `Refuser` raises an
// engine exception for every tuple.
class SourceEssai : public TSourceImport {
public:
    std::vector<QStringList> Tuples;
    bool Refuser = false;
    int Pos = 0, Fin = 0;
    TOptionsFormatImportExport Options;

    SourceEssai() {
        // Points at this object's own member, so a source must be used in place rather than
        // copied.
        FOptionsFormat = &Options;
        // These are the column names a mapping must use to receive values. Values are matched to
        // them by position, so a tuple may hold at most two.
        FChampSource = {QStringLiteral("1"), QStringLiteral("2")};
    }
    void InitialiserSource() override { Pos = 0; }
    bool ProchainTupleImport() override { return Pos < int(Tuples.size()); }
    void ImporterTuple(TCorrespondanceImport& ACorresp) override {
        // The position advances before the possible throw. A refused tuple is thus left behind;
        // otherwise ProchainTupleImport would offer it again without end. It also makes Pos the
        // number, from 1, of the tuple just read.
        const QStringList t = Tuples[size_t(Pos++)];
        if (Refuser) throw EExceptionImportExport(QStringLiteral("refusé"));
        for (int i = 0; i < t.size(); ++i) ACorresp.NotifierDonneeImport(FChampSource[i], Options, t[i]);
    }
    void FinaliserSource() override { ++Fin; }
    void InitialiserCorrespondance(std::unique_ptr<TCorrespondanceImport>&) override {}
    std::unique_ptr<QStringList> GetEntreeCourante() override { return nullptr; }
    int GetNumeroEntreeCourante() override { return Pos; }
};

TEST(MoteurImport, ARunReportsEachRefusedTupleAndStillFinalisesOnce) {
    auto imp = TImportExport::Creer<ImportEssai>();
    TCorrespondanceImport corresp(false);
    SourceEssai source;
    source.Tuples = {{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), QStringLiteral("2")}};
    source.Refuser = true;
    Collecteur c;
    // The mapping is empty, yet neither code 1 nor 11 appears: the run does not begin with the
    // check made by ValiderCorrespondance. The result is 0 because both tuples were refused.
    EXPECT_EQ(imp->LancerImport(source, corresp, c.Handler()), 0);
    ASSERT_EQ(c.Codes(), (std::vector<int>{21, 21}));
    EXPECT_EQ(c.Rapports[1].Numero, 2);
    EXPECT_EQ(c.Rapports[0].Emetteur, imp.get());
    // The transfer is called once for the whole run, not once per tuple, and still takes place
    // when each tuple was refused.
    EXPECT_EQ(imp->Transferts, 1);
    EXPECT_EQ(source.Fin, 1);
    EXPECT_EQ(imp->FinImport, 1);
}

TEST(MoteurImport, ATupleMissingAMandatoryValueIsReportedAfterItsFields) {
    auto imp = TImportExport::Creer<ImportEssai>();
    TCorrespondanceImport corresp(true);
    corresp.Associer(QStringLiteral("1"), imp->Nom);
    corresp.Associer(QStringLiteral("2"), imp->A);
    SourceEssai source;
    // The first tuple fills NOM and A, so it misses CODE alone: codes 1, 31. In the second, A is
    // empty and B has no column, so GROUPE is missed as well: codes 1, 1, 31.
    source.Tuples = {{QStringLiteral("Dupont"), QStringLiteral("x")}, {QStringLiteral("Durand"), QString()}};
    Collecteur c;
    // CODE is never fed: code 1 for it (no tuple number), then 31 for the tuple; the
    // second tuple also misses its one-of group.
    EXPECT_EQ(imp->LancerImport(source, corresp, c.Handler()), 0);
    EXPECT_EQ(c.Codes(), (std::vector<int>{1, 31, 1, 1, 31}));
    EXPECT_EQ(c.Rapports[0].Numero, 0);
    EXPECT_EQ(c.Rapports[1].Numero, 1);
    // Code 31 concerns the tuple as a whole, so its sender is the source and not a field.
    EXPECT_EQ(c.Rapports[1].Emetteur, &source);
}

// --- Exports ---

class FamilleExportEssai : public TChampExportFamille {
public:
    using TChampExportFamille::TChampExportFamille;
    // These names become the column headings, in rank order, and their number must agree with
    // InitialiserNombreFamille.
    TypeListeString InitialiserSousChamps(TOptionsFormatImportExport&) override {
        return {QStringLiteral("Langues"), QStringLiteral("Options")};
    }
    int InitialiserNombreFamille() override { return 2; }
    // Ranks start at 1: rank 1 is Langues and rank 2 is Options. Options has a value for tuple 1
    // and an empty list for the others, which tests an empty cell.
    TypeListeString GetValeurParRang(uint32_t ARes, int ARang) override {
        if (ARang == 1) return {QStringLiteral("anglais"), QStringLiteral("allemand")};
        return ARes == 1 ? TypeListeString{QStringLiteral("latin")} : TypeListeString{};
    }
};

class ExportEssai : public TExport {
public:
    int Total = 25;
    int Appels = 0, Fin = 0;
    TChampExportInteger* Num = nullptr;
    FamilleExportEssai* Fam = nullptr;
    TOptionsFormatImportExport Options;

    void DeclarerChamps() override {
        Num = AjouterChamp(
            std::make_unique<TChampExportInteger>(QStringLiteral("NUM"), QStringLiteral("Numéro"), false));
        Fam = AjouterChamp(
            std::make_unique<FamilleExportEssai>(QStringLiteral("FAM"), QStringLiteral("Familles"), true));
    }
    void InitialiserExport(TCibleExport&) override { FCptData = 0; }
    // The end is tested before any field is touched, and the counter is raised before use, so NUM
    // runs from 1 to Total. The same number is passed to the family, where it arrives as ARes.
    bool ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) override {
        ++Appels;
        if (FCptData >= Total) return false;
        Num->FVal = ++FCptData;
        Fam->SetValeur(Options, uint32_t(FCptData), 1);
        return true;
    }
    void FinaliserExport() override { ++Fin; }
};

class CibleEssai : public TCibleExport {
public:
    // Not owned: the tests pass the export's own options, so the export must outlive the target.
    TOptionsFormatImportExport* Options;
    bool Ouverte = false, Fermee = false;
    QStringList Entete;
    std::vector<QStringList> Lignes;
    explicit CibleEssai(TOptionsFormatImportExport* AOptions) : Options(AOptions) {}
    void InitialiserCible(TCorrespondanceExport& ACorresp) override {
        Ouverte = true;
        // The tree has to be built before it can be walked. Building it once here is enough for
        // the run; each tuple only restarts the walk.
        ACorresp.InitialiserArbre(*Options);
        ACorresp.InitialiserParcoursArbre();
        TChampExport* c = nullptr;
        QString nom;
        while (ACorresp.GetNextNomColonne(c, nom)) Entete.append(nom);
    }
    void ExporterTuple(TCorrespondanceExport& ACorresp) override {
        // Without this restart the walk would still stand at its end from the header or the
        // previous tuple. Headings and values follow the same walk, so the cells line up with the
        // columns.
        ACorresp.InitialiserParcoursArbre();
        QStringList l;
        TChampExport* c = nullptr;
        QString v;
        while (ACorresp.GetNextDonneeExport(*Options, c, v)) l.append(v);
        Lignes.push_back(l);
    }
    void FinaliserCible() override { Fermee = true; }
    TOptionsFormatImportExport* GetOptionsFormat() const override { return Options; }
};

TEST(MoteurExport, TheTupleCountLimitsTheRunButAlwaysOpensAndClosesTheTarget) {
    struct Cas {
        int NombreTuple, Ecrits;
    };
    // 0 writes nothing, 10 stops before the data runs out, and -1 sets no limit, so the run goes
    // on until ProchainTupleExport returns false after 25.
    for (const Cas cas : {Cas{0, 0}, Cas{10, 10}, Cas{-1, 25}}) {
        SCOPED_TRACE(cas.NombreTuple);
        auto exp = TImportExport::Creer<ExportEssai>();
        exp->SetNombreTuple(cas.NombreTuple);
        TCorrespondanceExport corresp(QStringLiteral("Table"));
        corresp.AjouterChampAExporter(exp->Num);
        CibleEssai cible(&exp->Options);
        EXPECT_EQ(exp->LancerExport(cible, corresp, nullptr, {}), cas.Ecrits);
        EXPECT_EQ(int(cible.Lignes.size()), cas.Ecrits);
        EXPECT_TRUE(cible.Ouverte && cible.Fermee);
        EXPECT_EQ(exp->Fin, 1);
    }
}

TEST(MoteurExport, AFamilyPlacedFirstStillGivesOneColumnPerFamily) {
    auto exp = TImportExport::Creer<ExportEssai>();
    exp->SetNombreTuple(2);
    // The values of one family share a cell, joined by the separator and a space: "anglais;
    // allemand".
    exp->Options.FOptionListe = tfelUneParColonne;
    exp->Options.FSeparateurListe = u';';
    TCorrespondanceExport corresp(QStringLiteral("Table"));
    corresp.AjouterChampAExporter(exp->Fam);
    corresp.AjouterChampAExporter(exp->Num);
    CibleEssai cible(&exp->Options);
    EXPECT_EQ(exp->LancerExport(cible, corresp, nullptr, {}), 2);
    // The single FAM entry has been replaced, in its place, by one entry per family, numbered from
    // 1, and NUM still comes after them.
    EXPECT_EQ(corresp.NomsEntrees(),
              (QStringList{QStringLiteral("FAM~FAM#1"), QStringLiteral("FAM~FAM#2"), QStringLiteral("NUM")}));
    EXPECT_EQ(cible.Entete,
              (QStringList{QStringLiteral("Langues"), QStringLiteral("Options"), QStringLiteral("Numéro")}));
    EXPECT_EQ(cible.Lignes[0], (QStringList{QStringLiteral("anglais; allemand"), QStringLiteral("latin"),
                                            QStringLiteral("1")}));
    // Tuple 2 has no Options value, but an empty cell is still written; without it the number
    // would slide under the wrong heading.
    EXPECT_EQ(cible.Lignes[1],
              (QStringList{QStringLiteral("anglais; allemand"), QString(), QStringLiteral("2")}));
}

TEST(MoteurExport, AnEntryWithoutFieldIsReportedPerTupleAndTheRunGoesOn) {
    auto exp = TImportExport::Creer<ExportEssai>();
    exp->SetNombreTuple(3);
    TCorrespondanceExport corresp(QStringLiteral("Table"));
    corresp.AjouterChampAExporter(exp->Num);
    corresp.AjouterAssociation(QStringLiteral("vide"), nullptr);
    CibleEssai cible(&exp->Options);
    Collecteur c;
    // NUM could be written, but the entry without a field makes the whole tuple fail, so none is
    // counted. The limit applies to the tuples tried: three reports out of 25 available, then the
    // run stops.
    EXPECT_EQ(exp->LancerExport(cible, corresp, c.Handler(), {}), 0);
    EXPECT_EQ(c.Codes(), (std::vector<int>{22, 22, 22}));
    EXPECT_EQ(c.Rapports[2].Numero, 3);
    EXPECT_EQ(c.Rapports[0].Emetteur, exp.get());
}

}  // namespace
}  // namespace orv
