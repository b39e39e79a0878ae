// Obligations inside groups of fields: what a mapping requires and misses, and the check of
// a tuple's dependencies that the simulation makes for each field.
#include <gtest/gtest.h>

#include "exchange/engine/ChampsImportExport.h"

namespace orv {
namespace {

using ListeChampsPossedes = std::vector<std::unique_ptr<TChampImportExport>>;

// Returns the base type, the same as GroupeChamps, so that plain fields and groups can be mixed as
// members of a group.
std::unique_ptr<TChampImportExport> ChaineGroupe(const char16_t* ANom, bool AObligatoire) {
    return std::make_unique<TChampImportString>(QString::fromUtf16(ANom), AObligatoire);
}

// The members are taken by value and moved into the list, since each has a single owner. The fold
// expression pushes them from left to right, so the fields keep the order of the arguments, and
// the calls can be nested to build groups inside groups.
template <class... C>
std::unique_ptr<TChampImportExport> GroupeChamps(const char16_t* ANom, bool AObligatoire, C... ASousChamps) {
    ListeChampsPossedes s;
    (s.push_back(std::move(ASousChamps)), ...);
    // No argument names the kind of group; it follows from the members' flags. UN, LIBRE and IDENT
    // hold no mandatory member and are met by one of them, while REQ, MREQ, T, SOUS and NP each
    // hold one that must be present.
    return TChampImportExport::CreateComposite<TChampImportComposite>(std::move(s), QString::fromUtf16(ANom),
                                                                      AObligatoire);
}

// NOM mandatory;
// UN a required one-of group of A and B;
// REQ an optional group of required members: M mandatory, N optional;
// MREQ a mandatory group of required members: P mandatory, Q optional;
// LIBRE an optional one-of group of E and F;
// T a mandatory group of required members: K mandatory, and SOUS, an optional group of
//   required members X (mandatory) and Y;
// IDENT a required one-of group of CODE and NP, an optional group of required members NOM2
//   (mandatory) and PRENOM2.
class ImportGroupes : public TImport {
public:
    void DeclarerChamps() override {
        AjouterChamp(ChaineGroupe(u"NOM", true));
        AjouterChamp(GroupeChamps(u"UN", true, ChaineGroupe(u"A", false), ChaineGroupe(u"B", false)));
        AjouterChamp(GroupeChamps(u"REQ", false, ChaineGroupe(u"M", true), ChaineGroupe(u"N", false)));
        AjouterChamp(GroupeChamps(u"MREQ", true, ChaineGroupe(u"P", true), ChaineGroupe(u"Q", false)));
        AjouterChamp(GroupeChamps(u"LIBRE", false, ChaineGroupe(u"E", false), ChaineGroupe(u"F", false)));
        AjouterChamp(
            GroupeChamps(u"T", true, ChaineGroupe(u"K", true),
                         GroupeChamps(u"SOUS", false, ChaineGroupe(u"X", true), ChaineGroupe(u"Y", false))));
        AjouterChamp(GroupeChamps(
            u"IDENT", true, ChaineGroupe(u"CODE", false),
            GroupeChamps(u"NP", false, ChaineGroupe(u"NOM2", true), ChaineGroupe(u"PRENOM2", false))));
    }
    void ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}
    void InitialiserImport(TCorrespondanceImport&) override {}

    // A path joins the names from the top-level field down with "~", as in T~SOUS~X. The tables
    // name fields by path because each case builds its own import, so no pointer could be written
    // there in advance.
    TChampImportExport* Champ(const QString& APath) const { return RechercherChampParPath(APath); }
};

// The sender is kept as a path rather than an address so that expected reports can be written in
// the table. The default comparison covers all four members, including the order of the missing
// fields.
struct RapportDependance {
    int Code;
    QString Champ;  // the sender's path
    int Numero;
    QStringList Manquants;
    bool operator==(const RapportDependance&) const = default;
};

// GoogleTest uses this operator to print reports when a comparison fails, for example "2 REQ~N #7
// [REQ~M]".
std::ostream& operator<<(std::ostream& AFlux, const RapportDependance& R) {
    return AFlux << R.Code << ' ' << R.Champ.toStdString() << " #" << R.Numero << " ["
                 << R.Manquants.join(u',').toStdString() << ']';
}

TEST(ObligationsGroupes, ADependencyCheckReportsWhatTheFieldsGroupsMissWithTheTuple) {
    struct CasDependance {
        const char* Nom;
        QStringList Remplis;  // the paths given a value
        QString Champ;        // the field checked
        // Not the same as having no report: in these cases the result follows the outermost group.
        // With K and Y filled, SOUS misses X and code 2 is reported, yet T is complete and the
        // check returns true.
        bool Resultat;
        std::vector<RapportDependance> Rapports;
    };
    // Code 3 means that the checked field is itself what its group lacks, so its list is empty;
    // code 2 lists the missing members. Groups are checked from the inside out. With only T~SOUS~Y
    // filled, SOUS misses X and reports it, then T misses K and reports X and K together, and code
    // 1 follows because T is mandatory. REQ is optional, so its miss ends without code 1.
    const std::vector<CasDependance> cas = {
        {"a top-level field is not checked", {}, QStringLiteral("NOM"), true, {}},
        {"a composite is not checked", {}, QStringLiteral("UN"), true, {}},
        {"one-of group met by the other member", {QStringLiteral("UN~B")}, QStringLiteral("UN~A"), true, {}},
        {"one-of group met by the field itself", {QStringLiteral("UN~A")}, QStringLiteral("UN~A"), true, {}},
        {"required one-of group empty: code 3, then code 1 for the mandatory top",
         {},
         QStringLiteral("UN~A"),
         false,
         {{3, QStringLiteral("UN~A"), 7, {}}, {1, QStringLiteral("UN~A"), 7, {}}}},
        {"optional group: a filled member names its missing required one",
         {QStringLiteral("REQ~N")},
         QStringLiteral("REQ~N"),
         false,
         {{2, QStringLiteral("REQ~N"), 7, {QStringLiteral("REQ~M")}}}},
        {"optional group: its empty required member passes", {}, QStringLiteral("REQ~M"), true, {}},
        {"optional group complete", {QStringLiteral("REQ~M")}, QStringLiteral("REQ~N"), true, {}},
        {"mandatory group: its empty required member is code 3, then code 1",
         {QStringLiteral("MREQ~Q")},
         QStringLiteral("MREQ~P"),
         false,
         {{3, QStringLiteral("MREQ~P"), 7, {}}, {1, QStringLiteral("MREQ~P"), 7, {}}}},
        {"optional one-of group never reported", {}, QStringLiteral("LIBRE~E"), true, {}},
        {"nested: each level adds its misses to one growing list",
         {QStringLiteral("T~SOUS~Y")},
         QStringLiteral("T~SOUS~Y"),
         false,
         {{2, QStringLiteral("T~SOUS~Y"), 7, {QStringLiteral("T~SOUS~X")}},
          {2, QStringLiteral("T~SOUS~Y"), 7, {QStringLiteral("T~SOUS~X"), QStringLiteral("T~K")}},
          {1, QStringLiteral("T~SOUS~Y"), 7, {}}}},
        {"nested: the inner group complete, the top's miss alone",
         {QStringLiteral("T~SOUS~X")},
         QStringLiteral("T~SOUS~Y"),
         false,
         {{2, QStringLiteral("T~SOUS~Y"), 7, {QStringLiteral("T~K")}},
          {1, QStringLiteral("T~SOUS~Y"), 7, {}}}},
        {"nested: the top complete, the inner miss alone without code 1",
         {QStringLiteral("T~K"), QStringLiteral("T~SOUS~Y")},
         QStringLiteral("T~SOUS~Y"),
         true,
         {{2, QStringLiteral("T~SOUS~Y"), 7, {QStringLiteral("T~SOUS~X")}}}},
        {"one-of group met through a complete member group",
         {QStringLiteral("IDENT~NP~NOM2")},
         QStringLiteral("IDENT~CODE"),
         true,
         {}},
        {"one-of group whose member group misses its required member",
         {QStringLiteral("IDENT~NP~PRENOM2")},
         QStringLiteral("IDENT~CODE"),
         false,
         {{3, QStringLiteral("IDENT~CODE"), 7, {}}, {1, QStringLiteral("IDENT~CODE"), 7, {}}}},
    };
    TOptionsFormatImportExport options;
    for (const CasDependance& c : cas) {
        SCOPED_TRACE(c.Nom);
        // A new import for each case, so that values set for one are not found by the next.
        auto imp = TImportExport::Creer<ImportGroupes>();
        // No run is launched here, so the test itself initialises the fields, before it gives any
        // of them a value.
        imp->InitialiserChamps();
        // The text "v" has no meaning of its own: the check asks whether a field has a value, not
        // which one. Paths in Remplis must name existing value fields, since the cast is
        // unchecked.
        for (const QString& p : c.Remplis)
            static_cast<TChampImport*>(imp->Champ(p))->SetFrom(QStringLiteral("v"), options, false);
        std::vector<RapportDependance> rapports;
        const TypeHandlerImportExport handler = [&](int ACode, const void* ASender,
                                                    const EExceptionImportExport*, int ANumero,
                                                    const QStringList& AListe) {
            // The cast back from void fits this check, whose senders are fields. It would not suit
            // a handler for a whole run, where the sender can also be the import or the source.
            rapports.push_back(
                {ACode, static_cast<const TChampImportExport*>(ASender)->GetPath(), ANumero, AListe});
        };
        TChampImportExport* champ = imp->Champ(c.Champ);
        ASSERT_NE(champ, nullptr);
        // The 7 stands for a tuple number. It is passed through unchanged and comes back in each
        // expected report.
        EXPECT_EQ(champ->VerificationDependances(handler, 7), c.Resultat);
        EXPECT_EQ(rapports, c.Rapports);
    }
}

TEST(ObligationsGroupes, AMappingRequiresAndMissesFieldsAsTheirGroupsSay) {
    struct CasCorrespondance {
        const char* Nom;
        QStringList Associes;  // the paths the mapping feeds
        QString Champ;
        // A field can be required without being missing, but in no row is it missing without being
        // required.
        bool Requis, Manquant;
    };
    // With UN~B mapped, UN~A is still required but no longer missing, because its group is met. A
    // member group behaves differently: once IDENT~CODE is mapped, IDENT~NP is not even required.
    // Mapping IDENT~NP~PRENOM2 instead touches NP, which then counts as present, and the miss
    // moves down to its mandatory member NOM2. In the same way REQ~M becomes required only once
    // REQ~N is mapped.
    const std::vector<CasCorrespondance> cas = {
        {"mandatory top-level field unmapped", {}, QStringLiteral("NOM"), true, true},
        {"mandatory top-level field mapped", {QStringLiteral("NOM")}, QStringLiteral("NOM"), true, false},
        {"one-of member while the group is unmapped", {}, QStringLiteral("UN~A"), true, true},
        {"one-of member while another member is mapped",
         {QStringLiteral("UN~B")},
         QStringLiteral("UN~A"),
         true,
         false},
        {"required member of an untouched optional group", {}, QStringLiteral("REQ~M"), false, false},
        {"required member once its optional group is touched",
         {QStringLiteral("REQ~N")},
         QStringLiteral("REQ~M"),
         true,
         true},
        {"optional member of a group of required members",
         {QStringLiteral("REQ~N")},
         QStringLiteral("REQ~N"),
         false,
         false},
        {"required member of a mandatory group", {}, QStringLiteral("MREQ~P"), true, true},
        {"optional one-of group", {}, QStringLiteral("LIBRE~E"), false, false},
        {"member group of a required one-of group, nothing mapped",
         {},
         QStringLiteral("IDENT~NP"),
         true,
         true},
        {"member group once the other member is mapped",
         {QStringLiteral("IDENT~CODE")},
         QStringLiteral("IDENT~NP"),
         false,
         false},
        {"member group touched through its optional member",
         {QStringLiteral("IDENT~NP~PRENOM2")},
         QStringLiteral("IDENT~NP"),
         true,
         false},
        {"its required member then missing",
         {QStringLiteral("IDENT~NP~PRENOM2")},
         QStringLiteral("IDENT~NP~NOM2"),
         true,
         true},
        {"its required member while the other member is mapped",
         {QStringLiteral("IDENT~CODE")},
         QStringLiteral("IDENT~NP~NOM2"),
         false,
         false},
    };
    for (const CasCorrespondance& c : cas) {
        SCOPED_TRACE(c.Nom);
        auto imp = TImportExport::Creer<ImportGroupes>();
        TCorrespondanceImport corresp(false);
        // The path also serves as the column name, which keeps the columns of a case distinct. No
        // value is set, as these two questions depend on the mapping alone.
        for (const QString& p : c.Associes) corresp.Associer(p, static_cast<TChampImport*>(imp->Champ(p)));
        const TChampImportExport* champ = imp->Champ(c.Champ);
        ASSERT_NE(champ, nullptr);
        EXPECT_EQ(corresp.RequiertChamp(champ), c.Requis);
        EXPECT_EQ(corresp.ChampEstManquant(champ), c.Manquant);
    }
}

}  // namespace
}  // namespace orv
