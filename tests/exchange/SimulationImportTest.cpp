// The dry run of an import: the grid of diagnostics over a delimited file, its preview
// limit, the messages of each problem, the mapping check, the source settings, and the
// in-memory export target of the export preview.
#include <gtest/gtest.h>

#include <QBuffer>
#include <algorithm>
#include <optional>

#include "exchange/import/SimulationImport.h"

namespace orv {
namespace {

// A date field whose wrong format is given the solution its table chooses.
class ChampDateChoisi : public TChampImportDate {
public:
    // An empty ASolution leaves the base class's own choice of solution in force. The date itself
    // is declared as not mandatory.
    ChampDateChoisi(const QString& ANom, std::optional<TypeSolutionErreurImportation> ASolution)
        : TChampImportDate(ANom, false), FSolution(ASolution) {}
    // Conversion is left to the base class and only its date format exception is intercepted; any
    // other exception goes through untouched. The new exception keeps the message and the refused
    // value, so the solution is the one thing that differs.
    void SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat, bool AAutoCorrection) override {
        try {
            TChampImportDate::SetFrom(AVal, AFormat, AAutoCorrection);
        } catch (const EExceptionImportExportFormatDate& e) {
            // A bare throw passes on the same exception object, solution included. The date test
            // sees SEI_ValeurDefaut on this path.
            if (!FSolution) throw;
            throw EExceptionImportExportFormatDate(*FSolution, e.Message(), e.Valeur());
        }
    }

private:
    std::optional<TypeSolutionErreurImportation> FSolution;
};

// Read once, when the import declares its fields, and copied into the date field. It must
// therefore be set before a SimulationProfs is built, and can be reset as soon as the constructor
// returns.
std::optional<TypeSolutionErreurImportation> SolutionDateEssai;

// Teachers: mandatory name and first name, an entry date, a code of at most 5 letters,
// and a contact that needs a phone or a mail. A name "REFUS" fails the line's validation.
class ImportProfsSimule : public TImport {
public:
    // These point at fields handed over to the import through AjouterChamp, so they must not be
    // deleted here. They are null until DeclarerChamps has run.
    TChampImportString *Nom = nullptr, *Prenom = nullptr, *Code = nullptr, *Tel = nullptr;
    // Both counters tell the tests which path was taken: the first must stay at 0 in a dry run,
    // the second must equal the number of lines read.
    int Transferts = 0, ValidationsEnSimulation = 0;

    // The order of the declarations counts: SimulationProfs fetches the date with GetChamp(2), so
    // ENTREE has to stay the third field.
    void DeclarerChamps() override {
        Nom = AjouterChamp(std::make_unique<TChampImportString>(u"NOM"_qs, true));
        Prenom = AjouterChamp(std::make_unique<TChampImportString>(u"PRENOM"_qs, true));
        AjouterChamp(std::make_unique<ChampDateChoisi>(u"ENTREE"_qs, SolutionDateEssai));
        // The 5 is the maximum length: a code such as ABCDEFGH, 8 characters, is reported as a
        // modification and not as a failure.
        Code = AjouterChamp(std::make_unique<TChampImportString>(u"CODE"_qs, false, 5));
        // Neither member is mandatory by itself; the composite is. This lets a phone without a
        // mail be enough, while a contact with no value in its mapped members is reported as a
        // missing mandatory field.
        std::vector<std::unique_ptr<TChampImportExport>> contact;
        contact.push_back(std::make_unique<TChampImportString>(u"TEL"_qs, false));
        contact.push_back(std::make_unique<TChampImportString>(u"MAIL"_qs, false));
        auto* c = AjouterChamp(TChampImportExport::CreateComposite<TChampImportComposite>(
            std::move(contact), u"CONTACT"_qs, true));
        // The cast is unchecked and relies on TEL having been created as a TChampImportString a
        // few lines above. The pointer is taken from the composite because the local vector was
        // moved into it.
        Tel = static_cast<TChampImportString*>(c->GetSousChamp(u"TEL"));
    }
    void InitialiserImport(TCorrespondanceImport&) override {}
    // Called once the fields of a line have their values. The exception refuses the whole line,
    // and its text is what the grid shows for that line.
    bool ValiderTuple(int, TCorrespondanceImport&, const TypeHandlerImportExport&) override {
        // Counted before the refusal below, so a REFUS line is counted like the others.
        if (EnSimulation()) ++ValidationsEnSimulation;
        if (Nom->Val() == u"REFUS")
            throw EExceptionImportStatut(SEI_PasDeSolution, u"Homonyme refusé"_qs, Nom->Val());
        return true;
    }
    // A dry run must never get here, which is why the method does nothing but leave a trace in the
    // counter.
    void ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) override {
        ++Transferts;
    }
};

// The screens' view of the table: labels, and the contact's label as its members' category.
std::unique_ptr<TViewImportExportTable> TableProfs() {
    // The labels matter to the tests, since the messages name fields by them: PRENOM appears as
    // "Prénom" and TEL as "Contact - Téléphone". The closing function creates the import that the
    // view then gives through Table().
    return std::make_unique<TViewImportExportTable>(
        u"Professeurs"_qs,
        std::vector<TypeViewImportExportChamp>{{u"NOM"_qs, u"Nom"_qs, 10},
                                               {u"PRENOM"_qs, u"Prénom"_qs, 10},
                                               {u"ENTREE"_qs, u"Entrée"_qs, 10},
                                               {u"CODE"_qs, u"Code"_qs, 5},
                                               {u"CONTACT"_qs, u"Contact"_qs, 10},
                                               {u"TEL"_qs, u"Téléphone"_qs, 10},
                                               {u"MAIL"_qs, u"Courriel"_qs, 10}},
        std::vector<TypeViewImportExportChampCategorie>{},
        [] { return std::unique_ptr<TImportExport>(TImportExport::Creer<ImportProfsSimule>()); });
}

// The accents are single Latin-1 bytes. The literal is cut after the second \xE9 because a
// hexadecimal escape takes every hexadecimal digit that follows, and the next letter, e, is one.
QByteArray EnteteProfs() {
    return "Nom;Pr\xE9nom;Entr\xE9"
           "e;Code;T\xE9l\r\n";
}

// Columns 1 to 5: name, first name, entry date, code, phone; one header line.
struct SimulationProfs {
    // The constructor performs the complete dry run, so a test only has to inspect the result.
    // Column numbers in AColonnesNonAssociees start at 1, and those columns are read from the file
    // without being tied to a field.
    explicit SimulationProfs(const QByteArray& ACorps, bool AToutVoir = false,
                             std::vector<int> AColonnesNonAssociees = {}) {
        Table = TableProfs();
        // Borrowed from the view, which must outlive it. The downcast holds because the function
        // given in TableProfs creates precisely this class.
        Import = static_cast<ImportProfsSimule*>(Table->Table());
        Fichier.setData(EnteteProfs() + ACorps);
        Fichier.open(QIODevice::ReadOnly);
        Vue.SetFichier(&Fichier, u"profs.csv"_qs);
        Vue.SetViewTable(Table.get());
        // The settings go in as saved properties, the separator as its character code. They are
        // read before the source is created, since an empty node would give a tab as separator and
        // the lines here are split on semicolons.
        TProprietes general;
        general.Affecter(u"SEPARATEUR", int32_t(';'));
        general.Affecter(u"TOUTVOIR", AToutVoir);
        Vue.LireOptions(general);
        // This source serves to create the mapping. LancerSimulation is given only the import and
        // the mapping, so the source can end with the constructor.
        auto source = Vue.InitSourceImport(true);
        source->InitialiserCorrespondance(Corresp);
        // The order is that of the file's columns, not of the declarations: the phone comes fifth
        // although it is a member of the contact. MAIL has no column and so is never mapped.
        TChampImport* champs[] = {Import->Nom, Import->Prenom,
                                  static_cast<TChampImport*>(Import->GetChamp(2)), Import->Code, Import->Tel};
        // Source columns are named by their number, starting at "1". With {2} to leave out, i = 1
        // is skipped and Prénom stays unmapped while columns 1, 3, 4 and 5 keep their fields.
        for (int i = 0; i < 5; ++i)
            if (std::find(AColonnesNonAssociees.begin(), AColonnesNonAssociees.end(), i + 1) ==
                AColonnesNonAssociees.end())
                Corresp->Associer(QString::number(i + 1), champs[i]);
        NbLues = Vue.LancerSimulation(*Import, *Corresp);
    }
    // Rows start at 1 and exclude the header. An empty column name asks for the state of the line
    // as a whole. AMessage is passed on as it is, null included, while the value goes through a
    // local because GetInfosChamp takes it by reference.
    TypeSolutionErreurImportation Solution(const QString& AColonne, int ARow, QString* AMessage = nullptr,
                                           QString* AValeur = nullptr) const {
        QString valeur;
        TypeSolutionErreurImportation s = SEI_OK;
        Vue.GetInfosChamp(AColonne, ARow, valeur, s, AMessage);
        if (AValeur) *AValeur = valeur;
        return s;
    }

    // Members are destroyed in reverse order, so the mapping and the view go before the file and
    // the table they were given. Keep Table and Fichier declared ahead of them.
    std::unique_ptr<TViewImportExportTable> Table;
    ImportProfsSimule* Import = nullptr;
    QBuffer Fichier;
    TViewImportSimulation Vue{tsiTexteAvecSeparateur};
    std::unique_ptr<TCorrespondanceImport> Corresp;
    int NbLues = 0;
};

QByteArray LignesCorrectes(int N) {
    QByteArray t;
    for (int i = 1; i <= N; ++i)
        t += "Nom" + QByteArray::number(i) + ";Jean;01/09/2024;P" + QByteArray::number(i) + ";0102\r\n";
    return t;
}

// The count is checked from three sides: the value returned, the grid's size and the validations
// made. EnSimulation must be false again afterwards, so that the same import object could then run
// for real.
TEST(SimulationImport, APreviewReadsElevenLinesAndSeeingAllReadsEveryLineWithoutTransferring) {
    struct Cas {
        bool ToutVoir;
        int Lignes;
    };
    // 30 lines with the header: the source's limit of 10 lets 11 through.
    for (const Cas c : {Cas{false, 11}, Cas{true, 29}}) {
        SCOPED_TRACE(c.ToutVoir);
        SimulationProfs s(LignesCorrectes(29), c.ToutVoir);
        EXPECT_EQ(s.NbLues, c.Lignes);
        EXPECT_EQ(s.Vue.GetNbLignes(), c.Lignes);
        EXPECT_EQ(s.Vue.GetNbColonnes(), 5);
        EXPECT_EQ(s.Import->ValidationsEnSimulation, c.Lignes);
        EXPECT_EQ(s.Import->Transferts, 0);
        EXPECT_FALSE(s.Import->EnSimulation());
        // The message starts as "?" so that an empty result proves the call cleared it. Reading
        // the last line's code, P11 or P29, shows that rows match file lines with no shift.
        QString message = u"?"_qs, valeur;
        EXPECT_EQ(s.Solution(u"4"_qs, c.Lignes, &message, &valeur), SEI_OK);
        EXPECT_EQ(valeur, u"P"_qs + QString::number(c.Lignes));
        EXPECT_TRUE(message.isEmpty());
    }
}

TEST(SimulationImport, BeforeAnyRunACellIsWithoutProblem) {
    TViewImportSimulation vue(tsiTexteAvecSeparateur);
    QString valeur, message = u"?"_qs;
    // Starts from a failing solution so that SEI_OK can only come from the call.
    TypeSolutionErreurImportation solution = SEI_ImportImpossible;
    vue.GetInfosChamp(u"1"_qs, 1, valeur, solution, &message);
    EXPECT_EQ(solution, SEI_OK);
    EXPECT_TRUE(message.isEmpty());
    EXPECT_EQ(vue.GetNbColonnes(), 0);
    vue.GetInfosChamp(u"1"_qs, 1, valeur, solution, nullptr);  // no message asked for
    EXPECT_EQ(solution, SEI_OK);
}

// 31/02/2024 has the right shape but names a day that does not exist, so it is refused. The text
// stays the same whichever solution is chosen, and the cell keeps the refused value for display.
TEST(SimulationImport, AnInvalidDateTakesTheSolutionItsFieldChoosesWithTodayAsExample) {
    const QString exemple = u"Le format de date est incorrect.\r\nExemple correct : "_qs + DateToStr(Today());
    // The last entry is an empty optional: the field then rethrows the original exception, hence
    // the SEI_ValeurDefaut expected through value_or.
    for (const auto solution : {std::optional(SEI_PasDeSolution), std::optional(SEI_AIgnorer),
                                std::optional<TypeSolutionErreurImportation>()}) {
        SolutionDateEssai = solution;
        SimulationProfs s("Dupont;Jean;31/02/2024;P1;0102\r\n");
        // Reset at once so that the tests that follow find the date field with its ordinary
        // behaviour. The field already built has its own copy.
        SolutionDateEssai.reset();
        QString message, valeur;
        EXPECT_EQ(s.Solution(u"3"_qs, 1, &message, &valeur), solution.value_or(SEI_ValeurDefaut));
        EXPECT_EQ(message, exemple);
        EXPECT_EQ(valeur, u"31/02/2024"_qs);
        EXPECT_EQ(s.Solution(u""_qs, 1), SEI_OK);  // the line itself is not failed
        EXPECT_EQ(s.Solution(u"1"_qs, 1), SEI_OK);
    }
}

// Two levels are checked: a problem of one cell, which leaves the others alone, and a failure of
// the line, which also shows in cells that have nothing wrong.
TEST(SimulationImport, EachProblemGoesToItsCellWithItsMessage) {
    // Line 1: a name with blanks and a code too long; line 2: no name; line 3: a line its
    // validation refuses, with a bad date too; line 4: no phone, the contact's only member.
    SimulationProfs s(
        "  Dupont ;Jean;01/09/2024;ABCDEFGH;0102\r\n"
        ";Paul;01/09/2024;P2;0102\r\n"
        "REFUS;Marc;99/99/99;P3;0102\r\n"
        "Durand;Luc;01/09/2024;P4;\r\n");
    ASSERT_EQ(s.Vue.GetNbLignes(), 4);
    struct Cas {
        const char16_t* Colonne;
        int Ligne;
        TypeSolutionErreurImportation Solution;
        const char16_t* Message;
    };
    const Cas cas[] = {
        {u"1", 1, SEI_Modification,
         u"Les espaces présents au début ou à la fin seront supprimés.\r\n\"  Dupont \" devient \"Dupont\""},
        {u"4", 1, SEI_Modification,
         u"La valeur \"ABCDEFGH\" est trop longue (8 caractères pour 5 caractères maximum)"},
        {u"", 2, SEI_PasDeSolution, u"Le champ obligatoire \"Nom\" est vide"},
        {u"2", 2, SEI_PasDeSolution, u"Le champ obligatoire \"Nom\" est vide"},
        // The line's failure wins over the column's own problem.
        {u"3", 3, SEI_PasDeSolution, u"Homonyme refusé"},
        {u"", 3, SEI_PasDeSolution, u"Homonyme refusé"},
        {u"5", 4, SEI_PasDeSolution, u"Le champ obligatoire \"Contact - Téléphone\" est vide"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(QString::fromUtf16(c.Colonne).toStdString() + " line " + std::to_string(c.Ligne));
        QString message;
        EXPECT_EQ(s.Solution(QString::fromUtf16(c.Colonne), c.Ligne, &message), c.Solution);
        EXPECT_EQ(message, QString::fromUtf16(c.Message));
    }
    QString valeur;
    s.Solution(u"1"_qs, 1, nullptr, &valeur);
    EXPECT_EQ(valeur, u"  Dupont "_qs);  // the raw value
    // The grid can be amended by hand: the date of line 3 keeps its value.
    s.Vue.SetInfosChamp(u""_qs, 2, SEI_OK, {});
    QString message;
    EXPECT_EQ(s.Solution(u"3"_qs, 3, &message, &valeur), SEI_ValeurDefaut);
    EXPECT_EQ(valeur, u"99/99/99"_qs);
}

// The view, the import and the mapping are all reused; only the bytes of the file change between
// runs.
TEST(SimulationImport, ARerunOnTheSameViewKeepsNothingOfThePreviousGrid) {
    SimulationProfs s(
        "  Dupont ;Jean;01/09/2024;ABCDEFGH;0102\r\n"
        ";Paul;01/09/2024;P2;0102\r\n"
        "REFUS;Marc;99/99/99;P3;0102\r\n");
    ASSERT_EQ(s.Vue.GetNbLignes(), 3);
    // The buffer has to be closed first, because QBuffer ignores setData while it is open.
    // Reopening also puts the reading position back at the start.
    auto relancer = [&](const QByteArray& ACorps) {
        s.Fichier.close();
        s.Fichier.setData(EnteteProfs() + ACorps);
        s.Fichier.open(QIODevice::ReadOnly);
        return s.Vue.LancerSimulation(*s.Import, *s.Corresp);
    };
    // Fewer lines, all correct: no message or solution of the first run is left in them.
    ASSERT_EQ(relancer(LignesCorrectes(2)), 2);
    EXPECT_EQ(s.Vue.GetNbLignes(), 2);
    for (int ligne = 1; ligne <= 3; ++ligne)
        for (const QString& colonne : {u""_qs, u"1"_qs, u"3"_qs, u"4"_qs}) {
            SCOPED_TRACE(colonne.toStdString() + " line " + std::to_string(ligne));
            QString message, valeur;
            EXPECT_EQ(s.Solution(colonne, ligne, &message, &valeur), SEI_OK);
            EXPECT_TRUE(message.isEmpty());
            if (ligne == 3) EXPECT_TRUE(valeur.isEmpty());  // past the grid
        }
    QString valeur;
    s.Solution(u"4"_qs, 1, nullptr, &valeur);
    EXPECT_EQ(valeur, u"P1"_qs);
    // More lines again: the grid grows past the lines it kept.
    ASSERT_EQ(relancer(LignesCorrectes(2) + ";Paul;01/09/2024;P3;0102\r\n"), 3);
    QString message;
    EXPECT_EQ(s.Solution(u""_qs, 3, &message), SEI_PasDeSolution);
    EXPECT_EQ(message, u"Le champ obligatoire \"Nom\" est vide"_qs);
    EXPECT_EQ(s.Solution(u""_qs, 2), SEI_OK);
}

// The mapping is checked as a whole: the lines are still read and counted, but each one is marked
// impossible, whatever its content.
TEST(SimulationImport, UnmappedMandatoryFieldsMakeEveryLineImpossible) {
    struct Cas {
        std::vector<int> NonAssociees;
        const char16_t* Message;
    };
    // The cases cover the plural wording, the singular one, and the composite. With column 5
    // unmapped the contact has no member left, so the message offers both of them joined by "ou".
    const Cas cas[] = {
        {{1, 2}, u"Les champs obligatoires \"Nom\", \"Prénom\" ne sont pas spécifiés"},
        {{2}, u"Le champ obligatoire \"Prénom\" n'est pas spécifié"},
        {{5}, u"Le champ obligatoire \"Contact - Téléphone ou Contact - Courriel\" n'est pas spécifié"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(QString::fromUtf16(c.Message).toStdString());
        SimulationProfs s(LignesCorrectes(3), false, c.NonAssociees);
        ASSERT_EQ(s.Vue.GetNbLignes(), 3);
        for (int ligne = 1; ligne <= 3; ++ligne) {
            QString message;
            // Column 4 is mapped and its codes are correct, so the failure seen there can only
            // come from the missing mapping.
            EXPECT_EQ(s.Solution(u"4"_qs, ligne, &message), SEI_ImportImpossible);
            EXPECT_EQ(message, QString::fromUtf16(c.Message));
        }
    }
    // The same lines with all five columns mapped serve as the control: MAIL without a column is
    // no error as long as the phone has one.
    SimulationProfs complet(LignesCorrectes(3));
    EXPECT_FALSE(complet.Vue.ErreursCorrespondance());
    EXPECT_EQ(complet.Solution(u""_qs, 1), SEI_OK);
}

// Saved settings make a round trip through a second view, so a value found there must have passed
// through the properties.
TEST(SimulationImport, SourceSettingsAreReadWrittenAndCheckedForTheirType) {
    TViewImportSimulation vue(tsiTexteAvecSeparateur);
    TProprietes vide;
    vue.LireOptions(vide);
    TViewSourceImportTxt* txt = vue.ViewSourceTxt();
    EXPECT_EQ(txt->FSeparateurChamps, QChar(u'\t'));
    EXPECT_TRUE(txt->FAvecEntete);
    EXPECT_EQ(txt->FNePasImporterXPremieresLignes, 1);
    EXPECT_EQ(txt->FNombreLignesASimuler, 10);

    // Each value differs from the one an empty node gives, otherwise a setting that was not saved
    // would go unnoticed.
    txt->FSeparateurChamps = u';';
    txt->FAvecEntete = false;
    txt->FNePasImporterXPremieresLignes = 3;
    txt->FNombreLignesASimuler = -1;
    txt->FMasquerChampsIgnores = true;
    TProprietes general;
    // 9 is the tab's code. Reading a semicolon back shows that writing replaces a property already
    // present.
    general.Affecter(u"SEPARATEUR", int32_t(9));  // replaced
    vue.EcrireOptions(general);
    TViewImportSimulation relue(tsiTexteAvecSeparateur);
    relue.LireOptions(general);
    EXPECT_EQ(relue.ViewSourceTxt()->FSeparateurChamps, QChar(u';'));
    EXPECT_FALSE(relue.ViewSourceTxt()->FAvecEntete);
    EXPECT_EQ(relue.ViewSourceTxt()->FNePasImporterXPremieresLignes, 3);
    EXPECT_EQ(relue.ViewSourceTxt()->FNombreLignesASimuler, -1);
    EXPECT_TRUE(relue.ViewSourceTxt()->FMasquerChampsIgnores);

    // Settings saved before the encoding was chosen read their files in the ANSI code page.
    EXPECT_EQ(relue.ViewSourceTxt()->FEncodage, TypeEncodageFichier::TEF_ANSI);
    txt->FEncodage = TypeEncodageFichier::TEF_Utf8;
    vue.EcrireOptions(general);
    relue.LireOptions(general);
    EXPECT_EQ(relue.ViewSourceTxt()->FEncodage, TypeEncodageFichier::TEF_Utf8);

    TProprietes mauvais;
    // A text under a setting that holds a boolean is refused with an exception and not replaced by
    // the default.
    mauvais.Affecter(u"TOUTVOIR", u"oui"_qs);
    EXPECT_THROW(relue.LireOptions(mauvais), EExceptionProprieteTypeMismatch);

    // No stream, or a kind without a source here: no source.
    EXPECT_EQ(vue.InitSourceImport(true), nullptr);
    TViewImportSimulation ldap(tsiLDAP);
    EXPECT_EQ(ldap.InitSourceImport(true), nullptr);
    EXPECT_EQ(ldap.GetExtensionSource(), QString());
    EXPECT_EQ(vue.GetExtensionSource(), u"txt"_qs);
    EXPECT_EQ(vue.GetFiltreSource(),
              u"Fichier texte (*.txt) |*.txt|Fichier CSV (*.csv) |*.csv|Autre format texte |*.*|"_qs);
}

// A mark at the start of the bytes wins over the encoding chosen; without one the choice decides,
// even when it yields wrong letters.
TEST(SimulationImport, ASourceReadsTheEncodingItsFileDeclaresElseTheChosenOne) {
    using E = TypeEncodageFichier;
    // The length is given because the bytes contain zeros, at which a plain C string would stop.
    // It is 2 for the mark plus 2 for each of the 11 characters, 24 in all. No line end follows,
    // so the end of the stream closes the line.
    const QByteArray utf16(
        "\xFF\xFE"
        "L\0e\0f\0\xE8\0v\0r\0e\0;\0Z\0o\0\xE9\0",
        24);
    // In the last case each accented letter is two bytes in UTF-8, and each byte becomes a
    // character: C3 A8 reads as Ã followed by ¨.
    const struct {
        const char* Nom;
        QByteArray Octets;
        E Choisi;
        QStringList Lus;
    } cas[] = {
        {"UTF-8 with its mark, ANSI chosen",
         "\xEF\xBB\xBFLef\xC3\xA8vre;Zo\xC3\xA9\r\n",
         E::TEF_ANSI,
         {u"Lefèvre"_qs, u"Zoé"_qs}},
        {"UTF-8 without mark, chosen",
         "Lef\xC3\xA8vre;Zo\xC3\xA9\r\n",
         E::TEF_Utf8,
         {u"Lefèvre"_qs, u"Zoé"_qs}},
        {"Latin-1, ANSI chosen", "Lef\xE8vre;Zo\xE9\r\n", E::TEF_ANSI, {u"Lefèvre"_qs, u"Zoé"_qs}},
        {"UTF-16 with its mark, UTF-8 chosen", utf16, E::TEF_Utf8, {u"Lefèvre"_qs, u"Zoé"_qs}},
        // The choice is obeyed: UTF-8 read as ANSI is what the person sees, and mends.
        {"UTF-8 without mark, ANSI chosen",
         "Lef\xC3\xA8vre;Zo\xC3\xA9\r\n",
         E::TEF_ANSI,
         {u"LefÃ¨vre"_qs, u"ZoÃ©"_qs}},
    };
    for (const auto& c : cas) {
        TViewImportSimulation vue(tsiTexteAvecSeparateur);
        vue.ViewSourceTxt()->FSeparateurChamps = u';';
        // Without this the only line would be taken as the header.
        vue.ViewSourceTxt()->FAvecEntete = false;
        vue.ViewSourceTxt()->FEncodage = c.Choisi;
        QBuffer flux;
        flux.setData(c.Octets);
        ASSERT_TRUE(flux.open(QIODevice::ReadOnly));
        vue.SetFichier(&flux, u"noms.csv"_qs);
        const std::unique_ptr<TSourceImport> source = vue.InitSourceImport(false);
        ASSERT_TRUE(source) << c.Nom;
        // Required before asking for the current entry: it places the source on its first record.
        source->InitialiserSource();
        const std::unique_ptr<QStringList> ligne = source->GetEntreeCourante();
        ASSERT_TRUE(ligne) << c.Nom;
        EXPECT_EQ(*ligne, c.Lus) << c.Nom;
    }
}

// Two records with a simple field and a field inside a composite, enough to tell a path from a
// label in the target.
class ExportSimule : public TExport {
public:
    TChampExportString *Code = nullptr, *Rue = nullptr;
    QStringList Codes{u"A1"_qs, u"B2"_qs};
    void DeclarerChamps() override {
        Code = AjouterChamp(std::make_unique<TChampExportString>(u"CODE"_qs, u"Code"_qs, false));
        std::vector<std::unique_ptr<TChampImportExport>> adresse;
        adresse.push_back(std::make_unique<TChampExportString>(u"RUE"_qs, u"Rue"_qs, false));
        auto* a = AjouterChamp(TChampImportExport::CreateComposite<TChampExportComposite>(
            std::move(adresse), u"ADRESSE"_qs, u"Adresse"_qs, false));
        Rue = static_cast<TChampExportString*>(a->GetSousChamp(u"RUE"));
    }
    // The counter must restart here, or a second export from the same object would find no record
    // left.
    void InitialiserExport(TCibleExport&) override { FCptData = 0; }
    // Loads the next record into the fields, or returns false without touching them when the codes
    // run out.
    bool ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) override {
        if (FCptData >= Codes.size()) return false;
        Code->FVal = Codes[FCptData];
        // The increment takes place in this statement, after the code has been read with the old
        // value. The first record is thus Codes[0], "A1", with "Rue 1", and the counter is already
        // on the next one.
        Rue->FVal = u"Rue "_qs + QString::number(++FCptData);
        return true;
    }
};

// Row 0 of the target holds the field paths, so two records make three rows, while LancerExport
// returns the records alone.
TEST(SimulationImport, ThePreviewTargetKeepsPathsThenOneRowPerRecord) {
    auto exp = TImportExport::Creer<ExportSimule>();
    exp->SetNombreTuple(-1);
    TCorrespondanceExport corresp(u"Salles"_qs);
    // Added in the reverse of the declaration order, to show that the columns follow the mapping.
    corresp.AjouterChampAExporter(exp->Rue);
    corresp.AjouterChampAExporter(exp->Code);
    TOptionsFormatImportExport options;
    TCibleExportSimul cible(&options);
    EXPECT_EQ(cible.GetNombreColonne(), 0);
    EXPECT_EQ(exp->LancerExport(cible, corresp, nullptr, {}), 2);
    EXPECT_EQ(cible.GetNombreLigne(), 3);
    EXPECT_EQ(cible.GetNombreColonne(), 2);
    // The path joins the composite and its member with a tilde; the column's name is only the
    // member's label.
    EXPECT_EQ(cible.GetValue(0, 0), u"ADRESSE~RUE"_qs);
    EXPECT_EQ(cible.GetValue(0, 1), u"CODE"_qs);
    EXPECT_EQ(cible.GetNomColonne(0), u"Rue"_qs);
    EXPECT_EQ(cible.GetValue(1, 0), u"Rue 1"_qs);
    EXPECT_EQ(cible.GetValue(1, 1), u"A1"_qs);
    EXPECT_EQ(cible.GetValue(2, 1), u"B2"_qs);
    // Reading outside the grid, by row or by column, gives an empty string.
    EXPECT_EQ(cible.GetValue(3, 0), QString());
    EXPECT_EQ(cible.GetValue(1, 2), QString());
    EXPECT_EQ(cible.GetNomColonne(2), QString());
}

}  // namespace
}  // namespace orv
