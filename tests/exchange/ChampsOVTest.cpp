// The field kinds that know the planning: degree-group texts both ways, mobile numbers,
// weightings as fractions, week domains, durations on the time grid, families, labels,
// curricula, the resources of a course and owners, on an empty served base or on a
// generated planning where they need one.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include "exchange/planning/ChampsOV.h"
#include "exchange/planning/OptionsFormatOV.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Famille.h"
#include "model/planning/RelationCoursCursus.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/RessourceCursus.h"
#include "model/queries/RequetesCours.h"
#include "model/users/CopieUtilisateur.h"
#include "placement/model/SupCours.h"
#include "placement/ops/Parcours.h"
#include "support/BaseServieVide.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// Each case gives a text and the five results DecomposerTextePromotion must find in it. Square
// brackets make a group, one part in angle brackets makes an option and two make a TD group. Any
// other text is a class whose name is the whole text, and that includes "<L1", where the bracket
// is never closed. Spaces around the parts are dropped, and a group also leaves its full text "[
// G1 ]" in the diploma.
TEST(ChampsOVTexteTest, ADegreeGroupTextReadsAsAGroupAClassATDGroupOrAnOption) {
    struct Cas {
        const char16_t* Texte;
        TypeGenreRessource Genre;
        const char16_t *Groupe, *Diplome, *Partition, *Partie;
    };
    using G = TypeGenreRessource;
    for (const Cas c : {Cas{u"[ G1 ]", G::Groupe, u"G1", u"[ G1 ]", u"", u""},
                        Cas{u"<L1>Latin", G::Option, u"", u"L1", u"", u"Latin"},
                        Cas{u" < L1 > < Langues > Anglais ", G::TD, u"", u"L1", u"Langues", u"Anglais"},
                        Cas{u"<L1>", G::Option, u"", u"L1", u"", u""},
                        Cas{u"Licence 1", G::Classe, u"", u"Licence 1", u"", u""},
                        Cas{u"<L1", G::Classe, u"", u"<L1", u"", u""}}) {
        SCOPED_TRACE(QString::fromUtf16(c.Texte).toStdString());
        // The outputs start with values that no case expects: "x" for three texts, an empty
        // diploma and the kind Salle. An output that the call leaves unwritten therefore fails its
        // comparison instead of passing by luck.
        QString groupe = u"x"_qs, diplome, partition = u"x"_qs, partie = u"x"_qs;
        TypeGenreRessource genre = G::Salle;
        DecomposerTextePromotion(QString::fromUtf16(c.Texte), groupe, diplome, partition, partie, genre);
        EXPECT_EQ(genre, c.Genre);
        EXPECT_EQ(groupe, QString::fromUtf16(c.Groupe));
        EXPECT_EQ(diplome, QString::fromUtf16(c.Diplome));
        EXPECT_EQ(partition, QString::fromUtf16(c.Partition));
        EXPECT_EQ(partie, QString::fromUtf16(c.Partie));
    }
}

// The kind given to PreparerValeurCode applies only to a text without brackets. By the plain
// reading "Anglais" would be a class with "Anglais" as its diploma. Read as a TD group it becomes
// the part, and the diploma stays empty.
TEST(ChampsOVTexteTest, AColumnOfOneKindTakesABareValueWholeAsThatKind) {
    TOptionsFormatImportExport format;
    // The separator has to be set before SetFrom, which cuts the text into values with it. The
    // text below gives three: "Anglais", "<L1>Latin" and "[G2]".
    format.FSeparateurListe = u',';
    TChampImportPromotionsOV liste(u"PROMOS"_qs, false);
    liste.SetFrom(u"Anglais,<L1>Latin,[G2]"_qs, format, false);
    ASSERT_EQ(liste.NbValeurs(), 3);
    // Preparing a value by its index fills Genre, Diplome, Groupe and Partie, so these accessors
    // speak of the value prepared last and must be read before the next one is prepared.
    liste.PreparerValeurCode(0, TypeGenreRessource::TD);
    EXPECT_EQ(liste.Genre(), TypeGenreRessource::TD);
    EXPECT_EQ(liste.Partie(), u"Anglais"_qs);
    EXPECT_TRUE(liste.Diplome().isEmpty());
    // A value with brackets keeps what it says.
    liste.PreparerValeurCode(1, TypeGenreRessource::TD);
    EXPECT_EQ(liste.Genre(), TypeGenreRessource::Option);
    EXPECT_EQ(liste.Diplome(), u"L1"_qs);
    liste.PreparerValeurs(2);
    EXPECT_EQ(liste.Genre(), TypeGenreRessource::Groupe);
    EXPECT_EQ(liste.Groupe(), u"G2"_qs);
    // Index 3 is one past the last of the three values. It reads as a class with no group, and the
    // "G2" of the call before must not linger.
    liste.PreparerValeurs(3);
    EXPECT_EQ(liste.Genre(), TypeGenreRessource::Classe);
    EXPECT_TRUE(liste.Groupe().isEmpty());

    TChampImportDiplomeOV diplome(u"DIP"_qs, false);
    diplome.SetFrom(u"G3"_qs, format, false);
    // The field for a single value follows the same rule without an index: the bare "G3" is taken
    // whole as the group.
    diplome.PreparerValeurCode(TypeGenreRessource::Groupe);
    EXPECT_EQ(diplome.Genre(), TypeGenreRessource::Groupe);
    EXPECT_EQ(diplome.Groupe(), u"G3"_qs);
    // Brackets with nothing in them count as no value at all, not as a class named "<>".
    diplome.SetFrom(u"<>"_qs, format, false);
    EXPECT_FALSE(diplome.ValeurEstRenseignee());
}

TEST(ChampsOVTexteTest, AMobileNumberTakesItsPrefixInPlaceOfItsTrunkZeroOnly) {
    struct Cas {
        const char16_t *Indicatif, *Numero;
        bool AvecIndicatif;
        const char16_t* Texte;
    };
    // Take the prefix "1" and the number "0-2.3". The separators go, leaving "023", then the
    // leading 0 gives way to the prefix, which makes "+123". The "+" is added only if the prefix
    // lacks it. If the prefix or the number is empty the result is empty, even when the other is
    // filled in. Without the prefix option the number is only trimmed, so it keeps its 0 and its
    // inner spaces.
    for (const Cas c :
         {Cas{u"", u"06 12", true, u""}, Cas{u"1", u"0-2.3", true, u"+123"},
          Cas{u"+1", u"0-2.3", true, u"+123"}, Cas{u"33", u"", true, u""},
          // No trunk 0: the number keeps its first digit.
          Cas{u"+33", u"612345678", true, u"+33612345678"}, Cas{u"+33", u" 06 12 34 ", false, u"06 12 34"}}) {
        SCOPED_TRACE(QString::fromUtf16(c.Numero).toStdString());
        TChampExportPortableOV champ(u"TEL"_qs, u"TEL"_qs, false);
        champ.SetValeur({QString::fromUtf16(c.Indicatif), QString::fromUtf16(c.Numero)}, c.AvecIndicatif);
        EXPECT_EQ(champ.FVal, QString::fromUtf16(c.Texte));
    }
}

TEST(ChampsOVTexteTest, AWeightingReadsAsAFractionOrByTheRealRulesWithinItsMaximum) {
    TOptionsFormatImportExport format;
    // The last two arguments are the maximum, 2, and the default, 1. They differ so that the end
    // of the test can tell a value replaced by the default from one cut down to the maximum.
    TChampImportPonderationOV champ(u"POND"_qs, false, 2, 1);
    champ.SetFrom(u"3/4"_qs, format, false);
    EXPECT_DOUBLE_EQ(champ.Val(), 0.75);
    // The default format accepts a comma as the decimal sign, so "1,5" is one and a half.
    champ.SetFrom(u"1,5"_qs, format, false);
    EXPECT_DOUBLE_EQ(champ.Val(), 1.5);
    // A zero denominator or a numerator that is no integer: the real rules, which refuse it.
    EXPECT_THROW(champ.SetFrom(u"3/0"_qs, format, false), EExceptionImportExportFormatDouble);
    EXPECT_THROW(champ.SetFrom(u"1,5/2"_qs, format, false), EExceptionImportExportFormatDouble);
    try {
        // The fraction is worked out before the bound is checked: 5/2 is 2.5, which is above 2.
        // The exception still carries the text as it was written, "5/2", and an empty minimum.
        champ.SetFrom(u"5/2"_qs, format, false);
        // This is reached only if SetFrom returns without throwing. EXPECT_THROW would not do
        // here, because the contents of the exception are checked too.
        ADD_FAILURE() << "above the maximum";
    } catch (const EExceptionImportExportHorsBornes& e) {
        EXPECT_EQ(e.Solution(), SEI_ValeurDefaut);
        EXPECT_TRUE(e.ValMin().isEmpty());
        EXPECT_EQ(e.ValMax(), u"2"_qs);
        EXPECT_EQ(e.Valeur(), u"5/2"_qs);
    }
    // With the last argument true the same text no longer throws. The value becomes the default 1,
    // not the nearest allowed value 2.
    champ.SetFrom(u"5/2"_qs, format, true);
    EXPECT_DOUBLE_EQ(champ.Val(), 1);
}

// Gives each test an empty served base, a search-or-create helper working on that base and a
// format with its default options. The tests create the few records they need through the helper
// or the services, then pass the numbers they get to the fields.
class ChampsOVBaseTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure inside Creer only leaves Creer itself. This macro also stops SetUp, so
        // the helper is never built on a base that was not created.
        ASSERT_NO_FATAL_FAILURE(B.Creer());
        R.emplace(B.Base());
    }
    test::TBaseServieVide B;
    // The helper needs the base, which is there only after Creer, so it is held in an optional and
    // filled in SetUp. It is declared after B and is therefore destroyed before it.
    std::optional<TRechercheCreationOV> R;
    TOptionsFormatImportExport Format;
};

TEST_F(ChampsOVBaseTest, ATDGroupIsWrittenWithItsClassAndPartitionOrAsItsClassCode) {
    TypeCreationsPromotion crees;
    // The class and the TD group each have a name and a code that differ, while the partition has
    // a single text. That is why "Langues" appears unchanged in both the name form and the code
    // form below.
    const uint32_t td = R->TrouverOuCreerPromotion(TypeGenreRessource::TD, u"Licence 1"_qs, u"L1"_qs,
                                                   u"Langues"_qs, u"Anglais"_qs, u"ANG"_qs, crees);
    ASSERT_NE(td, 0u);
    TChampExportDiplomeOV champ(u"DIP"_qs, u"DIP"_qs, false, &B.Base());
    champ.SetNomDiplome(td);
    EXPECT_EQ(champ.FVal, u"<Licence 1><Langues>Anglais"_qs);
    champ.SetCodeDiplome(td);
    EXPECT_EQ(champ.FVal, u"<L1><Langues>ANG"_qs);
    QString texte;
    // With the last argument true the TD group is replaced by its class, and only the class code
    // "L1" is written.
    GetTextePromotion(B.Base(), td, false, false, texte, true);
    EXPECT_EQ(texte, u"L1"_qs);
    // The text still holds "L1" from the call before, so this also shows that an unknown number
    // empties it.
    GetTextePromotion(B.Base(), 987654, false, true, texte);
    EXPECT_TRUE(texte.isEmpty());
}

// Here the setters are called without a number. They write the current record of the resource
// table and the current record of the partition table, so the caller must position both first.
TEST_F(ChampsOVBaseTest, TheCurrentDegreeGroupIsWrittenWithTheCodesAndNamesOfItsClassAndPartition) {
    TypeCreationsPromotion crees;
    const uint32_t td = R->TrouverOuCreerPromotion(TypeGenreRessource::TD, u"Licence 1"_qs, u"L1"_qs,
                                                   u"Langues"_qs, u"Anglais"_qs, u"ANG"_qs, crees);
    // No partition name is given for the option, yet the option does belong to a partition, which
    // is made current further down.
    const uint32_t option = R->TrouverOuCreerPromotion(TypeGenreRessource::Option, u"Licence 1"_qs, u"L1"_qs,
                                                       {}, u"Latin"_qs, u"LAT"_qs, crees);
    const uint32_t classe =
        R->TrouverOuCreerPromotion(TypeGenreRessource::Classe, u"Licence 1"_qs, u"L1"_qs, {}, {}, {}, crees);
    ASSERT_TRUE(td && option && classe);
    auto& ressources = B.Table<TXiRessource>();
    auto& partitions = B.Table<TXiPartition>();
    auto& parties = B.Table<TXiRelationRessourcePartition>();
    TChampExportDiplomeOV champ(u"DIP"_qs, u"DIP"_qs, false, &B.Base());
    ASSERT_TRUE(ressources.GestionCourant()->Acceder(td));
    // The partition is found through the relation table from the same resource. Moving only the
    // resource table would pair the TD group with whatever partition was current before.
    ASSERT_TRUE(partitions.GestionCourant()->Acceder(parties.GetPartitionDeRessource(td)));
    champ.SetCodeEtNomDiplome();
    EXPECT_EQ(champ.FVal, u"<L1 Licence 1><Langues>ANG Anglais"_qs);
    champ.SetNomDiplome();
    EXPECT_EQ(champ.FVal, u"<Licence 1><Langues>Anglais"_qs);
    champ.SetCodeDiplome();
    EXPECT_EQ(champ.FVal, u"<L1><Langues>ANG"_qs);
    // The options' partition has no name.
    ASSERT_TRUE(ressources.GestionCourant()->Acceder(option));
    ASSERT_TRUE(partitions.GestionCourant()->Acceder(parties.GetPartitionDeRessource(option)));
    champ.SetCodeEtNomDiplome();
    EXPECT_EQ(champ.FVal, u"<L1 Licence 1>LAT Latin"_qs);
    // Only the resource table moves this time, and the partition of the option stays current. The
    // text of a class must take nothing from it.
    ASSERT_TRUE(ressources.GestionCourant()->Acceder(classe));
    champ.SetCodeEtNomDiplome();
    EXPECT_EQ(champ.FVal, u"L1 Licence 1"_qs);
}

TEST_F(ChampsOVBaseTest, LabelsSitesAndRoomsAreWrittenByNumber) {
    bool cree = false;
    TChampExportProvinceOV province(u"PROV"_qs, u"PROV"_qs, false, &B.Base());
    province.SetValeur(R->TrouverOuCreerProvince(u"Hainaut"_qs, cree));
    EXPECT_EQ(province.FVal, u"Hainaut"_qs);
    // The field still holds "Hainaut", so the number 0 must clear it. The admission field below
    // does the same for a number that is not in the table.
    province.SetValeur(0);
    EXPECT_TRUE(province.FVal.isEmpty());
    TChampExportAdmissionOV admission(u"ADM"_qs, u"ADM"_qs, false, &B.Base());
    admission.SetValeur(R->TrouverOuCreerModaliteAdmission(u"Sur dossier"_qs, cree));
    EXPECT_EQ(admission.FVal, u"Sur dossier"_qs);
    admission.SetValeur(987654);
    EXPECT_TRUE(admission.FVal.isEmpty());

    TChampExportSiteOV site(u"SITE"_qs, u"SITE"_qs, false, &B.Base());
    site.SetValeur(R->TrouverOuCreerSite(u"Campus Nord"_qs, cree));
    EXPECT_EQ(site.FVal, u"Campus Nord"_qs);

    const uint32_t salle = R->TrouverOuCreerSalle(u"B12"_qs, u"S12"_qs, cree);
    // The two fields differ only in their third argument, which asks for the group of the room to
    // be written in front of it.
    TChampExportSalleOV seule(u"SALLE"_qs, u"SALLE"_qs, false, &B.Base()),
        avecGroupe(u"SALLE"_qs, u"SALLE"_qs, true, &B.Base());
    // The room has no group yet, so even the field that asks for one writes the room alone,
    // without empty brackets.
    avecGroupe.SetValeurNom(salle);
    EXPECT_EQ(avecGroupe.FVal, u"B12"_qs);
    R->TrouverOuCreerGroupeDeLaSalle(salle, u"Bâtiment B"_qs, u"BB"_qs, cree);
    // The setter has to be called again after the group is created, because FVal is a text worked
    // out at the time of the call and does not follow later changes in the base.
    avecGroupe.SetValeurNom(salle);
    EXPECT_EQ(avecGroupe.FVal, u"<Bâtiment B>B12"_qs);
    avecGroupe.SetValeurCode(salle);
    EXPECT_EQ(avecGroupe.FVal, u"<BB>S12"_qs);
    seule.SetValeurNom(salle);
    EXPECT_EQ(seule.FVal, u"B12"_qs);
    // An unknown room leaves the value as it was.
    seule.SetValeurNom(987654);
    EXPECT_EQ(seule.FVal, u"B12"_qs);
}

TEST_F(ChampsOVBaseTest, AWeekDomainReadsWithOrWithoutBracketsAndAnUnreadableOneIsAFormatError) {
    TChampImportDomaineOV champ(u"SEM"_qs, false, &B.Base());
    // Empty brackets are an accepted way to write a domain without weeks, so they raise no error.
    champ.SetFrom(u"[]"_qs, Format, false);
    EXPECT_TRUE(champ.GetDomaine().EstVide());
    // Both ends of the range count: 1..3 is weeks 1, 2 and 3. The same range without brackets must
    // give an equal domain.
    champ.SetFrom(u"[1..3]"_qs, Format, false);
    const TypeDomaine avec = champ.GetDomaine();
    EXPECT_EQ(avec.NombreSemaines(), 3);
    champ.SetFrom(u"1..3"_qs, Format, false);
    EXPECT_EQ(champ.GetDomaine(), avec);
    // A text that is no domain is refused without any proposed solution, and the message quotes
    // the text so that the user can find it.
    try {
        champ.SetFrom(u"semaines"_qs, Format, false);
        ADD_FAILURE() << "unreadable";
    } catch (const EExceptionImportStatut& e) {
        EXPECT_EQ(e.Solution(), SEI_PasDeSolution);
        EXPECT_EQ(e.Message(), u"Erreur de format pour un domaine ou domaine vide \"semaines\""_qs);
    }
}

TEST_F(ChampsOVBaseTest, DurationsCountInTimeSlotsOfTheGrid) {
    auto* temps = B.Base().ObjetRequis<TParametresTemps>();
    // 40 slots over 10 hours make 4 slots an hour, or 15 minutes each. All the numbers in this
    // test rest on that, so the grid is set before any duration is converted.
    temps->SetHeuresParJour(10);
    temps->SetPlacesParJour(40);
    TChampExportDureeOV exportee(u"DUREE"_qs, u"DUREE"_qs, true, &B.Base());
    // The text starts as "x" to show that a field that was given no duration writes an empty text
    // instead of leaving its output alone.
    QString texte = u"x"_qs;
    exportee.GetAs(texte, Format);
    EXPECT_TRUE(texte.isEmpty());
    // 6 slots of 15 minutes are 90 minutes, hence "1h30".
    exportee.SetEnNombreDePlaces(6);
    exportee.GetAs(texte, Format);
    EXPECT_EQ(texte, u"1h30"_qs);
    // The unit is a hundredth of an hour, not a minute: 150 of them are 1.5 hours, so the text is
    // again "1h30".
    exportee.SetEnCentiemeHeure(150);
    exportee.GetAs(texte, Format);
    EXPECT_EQ(texte, u"1h30"_qs);

    TChampImportDureeOV importee(u"DUREE"_qs, false, &B.Base());
    importee.SetFrom(u"1h30"_qs, Format, false);
    EXPECT_EQ(importee.GetEnNombreDePlaces(), 6);
    // 1h20 is 80 minutes, or 5.33 slots, and does not fall on the grid. It is refused here, while
    // the next call, whose last argument is true, accepts it as 5 slots, or 1h15.
    EXPECT_THROW(importee.SetFrom(u"1h20"_qs, Format, false), EExceptionImportExportDureeMultiplePasHoraire);
    importee.SetFrom(u"1h20"_qs, Format, true);
    EXPECT_EQ(importee.GetEnNombreDePlaces(), 5);
    // Four slots are one hour. 1h15 falls exactly on the grid with 5 slots, so only the maximum
    // can refuse it.
    importee.SetMaxEnNombreDePlaces(4);
    EXPECT_THROW(importee.SetFrom(u"1h15"_qs, Format, false), EExceptionImportExportHorsBornes);
}

TEST_F(ChampsOVBaseTest, AFamilyValueWithoutFamilyIsFiledUnderARenommerAndAnEmptyValueCreatesNothing) {
    TNumero<TXiRessource> prof;
    B.Service<IServiceProfesseur>()->Creer({}, u"BLANC"_qs, {}, 0, prof);
    TChampImportFamillesOV champ(u"FAM"_qs, false, TypeGenreFamilles::GF_Professeurs, &B.Base());
    auto& familles = B.Table<TXiFamille>();
    const int32_t avant = familles.NombreArticles();
    // A family in brackets with no value after it must not create even the family, so the count of
    // families stays as it was.
    champ.CreerEtAssocierFamille(u"<Statut>"_qs, prof);
    EXPECT_EQ(familles.NombreArticles(), avant);
    // This value names no family and goes under "A renommer"; the next one brings its own family,
    // "Statut". Together they make two families and two sub-families, which the two counters must
    // show.
    champ.CreerEtAssocierFamille(u"Vacataire"_qs, prof);
    champ.CreerEtAssocierFamille(u"<Statut>Titulaire"_qs, prof);
    EXPECT_EQ(champ.NbCreationFamille(), 2);
    EXPECT_EQ(champ.NbCreationSousFamille(), 2);
    bool cree = false;
    // The helper would create whatever is missing, so the flag is the real check: false means the
    // field had already made the record. The same is asked of the sub-family and then of the
    // teacher's relation to it.
    const uint32_t aRenommer =
        R->TrouverOuCreerFamille(u"A renommer"_qs, TypeGenreFamilles::GF_Professeurs, cree);
    EXPECT_FALSE(cree);
    const uint32_t vacataire =
        R->TrouverOuCreerSousFamille(u"Vacataire"_qs, aRenommer, TypeGenreFamilles::GF_Professeurs, cree);
    EXPECT_FALSE(cree);
    R->TrouverOuCreerRelationFamille(aRenommer, vacataire, prof, TypeGenreFamilles::GF_Professeurs, cree);
    EXPECT_FALSE(cree);
}

TEST_F(ChampsOVBaseTest, AFamilyValueFoundBeforeIsLookedUpAgainOnceItsFamilyWasRenamed) {
    constexpr auto cGenre = TypeGenreFamilles::GF_Professeurs;
    TNumero<TXiRessource> profs[3];
    for (int i = 0; i < 3; ++i)
        B.Service<IServiceProfesseur>()->Creer({}, QStringLiteral("PROF%1").arg(i), {}, 0, profs[i]);
    // One field object serves all three calls on purpose. What it found for an earlier line is
    // still at hand when the family is renamed, and that is the situation under test.
    TChampImportFamillesOV champ(u"FAM"_qs, false, cGenre, &B.Base());
    champ.CreerEtAssocierFamille(u"<Statut>Titulaire"_qs, profs[0]);
    // The same text for a second teacher finds the family and sub-family of the first, so both
    // counters stay at 1.
    champ.CreerEtAssocierFamille(u"<Statut>Titulaire"_qs, profs[1]);
    EXPECT_EQ(champ.NbCreationFamille(), 1);
    EXPECT_EQ(champ.NbCreationSousFamille(), 1);
    bool cree = false;
    const uint32_t renommee = R->TrouverOuCreerFamille(u"Statut"_qs, cGenre, cree);
    // The name is changed through the service, not through the field, and the family keeps its
    // number. A field that trusted the number it found earlier would file the next teacher under
    // "Contrat".
    B.Service<IServiceFamille>()->ModifierNom(TNumero<TXiFamille>(renommee), u"Contrat"_qs);

    // The third line names "Statut" again: a new family, not the renamed one.
    champ.CreerEtAssocierFamille(u"<Statut>Titulaire"_qs, profs[2]);
    EXPECT_EQ(champ.NbCreationFamille(), 2);
    EXPECT_EQ(champ.NbCreationSousFamille(), 2);
    const uint32_t statut = R->TrouverOuCreerFamille(u"Statut"_qs, cGenre, cree);
    EXPECT_FALSE(cree);
    EXPECT_NE(statut, renommee);
    // The flag of this call is not checked by itself. If the sub-family had been created just now,
    // the relation to it would be new as well, and the check after the next call would fail.
    const uint32_t titulaire = R->TrouverOuCreerSousFamille(u"Titulaire"_qs, statut, cGenre, cree);
    R->TrouverOuCreerRelationFamille(statut, titulaire, profs[2], cGenre, cree);
    EXPECT_FALSE(cree);
}

// The kinds that read a generated planning: its rooms' and classes' long labels, the
// curricula of its classes and courses, the resources of its busiest course, and the
// families of its teachers.
// The texts of a list, in order.
QStringList Textes(const TypeListeString& AListe) {
    QStringList r;
    for (int32_t i = 0; i < AListe.Count(); ++i) r.append(AListe.GetVal(i));
    return r;
}

// Each test works on its own small generated planning, since the framework builds a new fixture
// object for every test. The tests can therefore change records without putting them back.
class ChampsOVPlanningTest : public testing::Test {
protected:
    TBaseXiOV& Base() { return *P.Base; }
    template <class T>
    T& Table() {
        return *P.Base->ObjetRequis<T>();
    }
    // The first generated course with at least AMinimum resources of kinds AGenres and
    // none of ASans.
    uint32_t CoursAvec(TypeListeGenreRessource AGenres, int AMinimum, TypeListeGenreRessource ASans = {}) {
        auto* requetes = Base().ObjetRequis<TRequetesCours>();
        for (const uint32_t c : P.Cours) {
            TCardinalDynArray avec, sans;
            requetes->GetRessourcesDansDomaineCours(c, AGenres, cDomainePlein, avec);
            // When nothing is to be excluded the query is skipped and the second list stays empty,
            // so the condition below depends on the minimum alone.
            if (!ASans.EstVide()) requetes->GetRessourcesDansDomaineCours(c, ASans, cDomainePlein, sans);
            if (avec.size() >= AMinimum && sans.isEmpty()) return c;
        }
        // 0 means that no course fits. Callers must check for it before they use the number.
        return 0;
    }
    // The planning is generated as the member is initialised, so it is ready before the test body
    // runs and no SetUp is needed.
    test::TPlanningGenere P = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
};

// The first half of the test adds records with known texts to the planning. The second half is a
// table of cases in which each one writes a field and compares the result with the expected list.
TEST_F(ChampsOVPlanningTest, TheProductExportKindsWriteWhatThePlanningHolds) {
    using G = TypeGenreRessource;
    // A TD group follows a curriculum all year and a second one in its second period.
    const uint32_t classe = P.Classes.at(0), td = P.TD.at(0);
    const uint32_t cours = CoursAvec({TypeGenreRessource::Professeur}, 1);
    ASSERT_NE(cours, 0u);
    const uint32_t calendrier = P.Calendriers.at(0);
    // The record is copied, changed and handed back through ModifierArticle, as elsewhere in these
    // tests, instead of being changed through the pointer.
    TypeCalendrier cal = *Table<TXiCalendrier>().GetPointeurArticleExistant(calendrier);
    cal.LibPeriodes[TypeGenreCalendrier::P2] = u"Semestre 2"_qs;
    Table<TXiCalendrier>().ModifierArticle(calendrier, cal);
    auto& suivis = Table<TXiRessourceCursus>();
    // The lists expected below hold exactly the three links added here, which is true only if the
    // generator gave this TD group none.
    ASSERT_TRUE(suivis.GetCursusDeRessource(td).empty());
    TypeCursus autre{0, u"Anglais renforcé"_qs, u"ANG"_qs, 0};
    const uint32_t second = Table<TXiCursus>().AjouterArticle(autre);
    // The last field of the link is the period. 0 is the whole year, and the 2 used next is the
    // period that was just named "Semestre 2".
    TypeRessourceCursus suivi{0, td, P.Cursus.at(0), calendrier, 0};
    suivis.AjouterArticle(suivi);
    suivi = {0, td, second, calendrier, 2};
    suivis.AjouterArticle(suivi);
    suivi = {0, td, second, 0, 3};  // no calendar: no period written
    suivis.AjouterArticle(suivi);
    // A course without curriculum joins both, written in ordinal order.
    auto& coursCursus = Table<TXiRelationCoursCursus>();
    const uint32_t coursSansCursus = P.Cours.at(1);
    ASSERT_TRUE(coursCursus.GetRelationsDuCours(coursSansCursus).empty());
    // "Cursus 1" is linked first, although "Anglais renforcé" is expected first. The expected list
    // can therefore come only from sorting, not from the order of insertion.
    for (const uint32_t c : {P.Cursus.at(0), second}) {
        TypeRelationCoursCursus l{0, coursSansCursus, c};
        coursCursus.AjouterArticle(l);
    }
    // The course's teachers get identifiers; their order is that of their names.
    TCardinalDynArray professeurs;
    Base().ObjetRequis<TRequetesCours>()->GetRessourcesDansDomaineCours(cours, {G::Professeur}, cDomainePlein,
                                                                        professeurs);
    ASSERT_GE(professeurs.size(), 1);
    auto& ressources = Table<TXiRessource>();
    std::vector<std::pair<QString, QString>> nomsEtIds;
    for (const uint32_t n : professeurs) {
        TypeRessource r = *ressources.GetPointeurArticleExistant(n);
        r.Identifiant = u"id-"_qs + QString::number(n);
        r.IdentifiantCAS = u"cas-"_qs + QString::number(n);
        ressources.ModifierArticle(n, r);
        // The sort key is the name and first name in capitals, joined by the character 1. That
        // character sorts before any letter, so a short name comes before a longer one that begins
        // with it, whatever the first names are.
        nomsEtIds.emplace_back(r.Nom.toUpper() + u'\x1' + r.Prenom.toUpper(), r.Identifiant);
    }
    std::sort(nomsEtIds.begin(), nomsEtIds.end());
    QStringList ids;
    for (const auto& [nom, id] : nomsEtIds) ids.append(id);
    QStringList cass = ids;
    // Only the prefix changes, so the CAS identifiers keep the order by name that was just worked
    // out.
    cass.replaceInStrings(u"id-"_qs, u"cas-"_qs);
    // A family of teachers, one of them in a sub-family.
    const int32_t famillesAvant =
        Table<TXiFamille>().NombreFamillesDuGenre(TypeGenreFamilles::GF_Professeurs);
    // First by name among the generated ones.
    TypeFamille famille{0, {TypeGenreFamilles::GF_Professeurs}, u"Affectation"_qs, false, 0};
    // The order of these steps matters: the sub-family needs the number of the family, and the
    // relation needs the numbers of both.
    const uint32_t f = Table<TXiFamille>().AjouterArticle(famille);
    TypeSousFamille sousFamille{0, f, u"Vacataire"_qs};
    const uint32_t sf = Table<TXiSousFamille>().AjouterArticle(sousFamille);
    TypeRelationFamille relation{0, P.Professeurs.at(0), TypeGenreFamilles::GF_Professeurs, f, sf};
    Table<TXiRelationFamille>().AjouterArticle(relation);
    TOptionsFormatImportExport parColonne, enListe;
    parColonne.FOptionListe = tfelUneParColonne;
    enListe.FOptionListe = tfelEnListe;

    struct Cas {
        const char* Nom;
        // Held as a function so that the field is written only when its case runs. Several cases
        // share one field object, and a value written earlier would be overwritten before it could
        // be compared.
        std::function<QStringList()> Ecrire;
        QStringList Attendu;
    };
    // Wraps a single text in a list of one item, so that fields with one text and fields with a
    // list can share the same comparison.
    const auto texte = [](TChampExportString& AChamp) { return QStringList{AChamp.FVal}; };
    const auto liste = [](TChampExportListe& AChamp) { return AChamp.FVal; };
    TChampExportLibelleSalleOV libelleSalle(u"LS"_qs, u"LS"_qs, false, &Base());
    TChampExportLibelleClasseOV libelleClasse(u"LC"_qs, u"LC"_qs, false, &Base());
    TChampExportCursusOV cursus(u"CUR"_qs, u"CUR"_qs, false, &Base());
    TChampExportCursusCoursOV cursusCours(u"CC"_qs, u"CC"_qs, false, &Base());
    TChampExportRessourcesCoursOV ressourcesCours(u"RC"_qs, u"RC"_qs, false, &Base());
    TChampExportFamillesOV familles(u"FAM"_qs, u"FAM"_qs, TypeGenreFamilles::GF_Professeurs, true, &Base());
    // In the family cases at the end, only the first column is compared, because the generated
    // families that follow it are not under test. Ranks count from 1. The first teacher was given
    // one family, so rank 7 falls back to it, and the second teacher, who is in none, gives an
    // empty list.
    for (const Cas& c : std::initializer_list<Cas>{
             {"room with a long label",
              [&] {
                  libelleSalle.SetValeur(P.Salles.at(0));
                  return texte(libelleSalle);
              },
              {u"Bâtiment 1, salle 1"_qs}},
             {"room without",
              [&] {
                  // The same field has just held the label of the first room. A room without a
                  // long label must therefore clear it and not keep the old text.
                  libelleSalle.SetValeur(P.Salles.at(1));
                  return texte(libelleSalle);
              },
              {QString()}},
             {"class with a long label",
              [&] {
                  libelleClasse.SetValeur(classe);
                  return texte(libelleClasse);
              },
              {u"Formation 1"_qs}},
             {"no class",
              [&] {
                  libelleClasse.SetValeur(0);
                  return texte(libelleClasse);
              },
              {QString()}},
             {"curricula's names",
              [&] {
                  // One entry is written for each link and not for each curriculum, so the second
                  // curriculum, followed through two links, appears twice.
                  cursus.SetValeurNom(td);
                  return liste(cursus);
              },
              {u"Cursus 1"_qs, u"Anglais renforcé"_qs, u"Anglais renforcé"_qs}},
             {"curricula's codes",
              [&] {
                  cursus.SetValeurCode(td);
                  return liste(cursus);
              },
              {u"CUR1"_qs, u"ANG"_qs, u"ANG"_qs}},
             {"curricula's periods",
              [&] {
                  // Three links give only two periods, since the link without a calendar adds no
                  // entry. The list of periods can thus be shorter than the list of names for the
                  // same TD group.
                  cursus.SetValeurPeriode(td);
                  return liste(cursus);
              },
              {u"Toute l'année"_qs, u"Semestre 2"_qs}},
             {"course's curricula",
              [&] {
                  cursusCours.SetValeurs(coursSansCursus);
                  return liste(cursusCours);
              },
              {u"Anglais renforcé"_qs, u"Cursus 1"_qs}},
             {"teachers' identifiers",
              [&] {
                  ressourcesCours.SetUIDs(cours, cDomainePlein, TypeCategorieRessource::CR_Enseignants);
                  return liste(ressourcesCours);
              },
              ids},
             {"teachers' CAS identifiers",
              [&] {
                  ressourcesCours.SetCASs(cours, cDomainePlein);
                  return liste(ressourcesCours);
              },
              cass},
             {"teachers by name: nothing",
              [&] {
                  ressourcesCours.SetValeurs(cours, cDomainePlein, TypeCategorieRessource::CR_Enseignants,
                                             {TypeParametreAffichage::PAI_Nom});
                  // The list is joined into one text, so the case holds whether the field gives no
                  // entry or only empty ones.
                  return QStringList{ressourcesCours.FVal.join(QString())};
              },
              {QString()}},
             {"subjects are no resource",
              [&] {
                  ressourcesCours.SetUIDs(cours, cDomainePlein, TypeCategorieRessource::CR_Matieres);
                  return liste(ressourcesCours);
              },
              {}},
             {"unknown course",
              [&] {
                  ressourcesCours.SetUIDs(987654, cDomainePlein, TypeCategorieRessource::CR_Enseignants);
                  return liste(ressourcesCours);
              },
              {}},
             {"families, first by name",
              [&] { return Textes(familles.InitialiserSousChamps(parColonne)).mid(0, 1); },
              {u"Affectation"_qs}},
             {"families in one cell", [&] { return Textes(familles.InitialiserSousChamps(enListe)); }, {}},
             {"teacher's family",
              [&] { return Textes(familles.GetValeurParRang(P.Professeurs.at(0), 1)); },
              {u"<Affectation>Vacataire"_qs}},
             {"rank out of range is the first",
              [&] { return Textes(familles.GetValeurParRang(P.Professeurs.at(0), 7)); },
              {u"<Affectation>Vacataire"_qs}},
             {"teacher in no family",
              [&] { return Textes(familles.GetValeurParRang(P.Professeurs.at(1), 1)); },
              {}},
         }) {
        SCOPED_TRACE(c.Nom);
        EXPECT_EQ(c.Ecrire(), c.Attendu);
    }
    // The field must count the family added above along with those of the generator.
    EXPECT_EQ(familles.InitialiserNombreFamille(), famillesAvant + 1);
}

TEST_F(ChampsOVPlanningTest, TheResourcesOfACourseAreWrittenOnePerLineWhenTheExportDeploysThem) {
    using G = TypeGenreRessource;
    // Courses with a resource of the kind Groupe are passed over, because the loop below expects
    // each value written to be the code of a class.
    const uint32_t cours = CoursAvec({G::Classe, G::TD, G::Option}, 1, {G::Groupe});
    ASSERT_NE(cours, 0u);
    TChampExportRessourcesCoursOV champ(u"RC"_qs, u"RC"_qs, false, &Base());
    // The layout must be chosen before SetValeurs, which is the call that builds the texts.
    champ.SetExportTiers(true);
    champ.SetValeurs(cours, cDomainePlein, TypeCategorieRessource::CR_Diplomes,
                     {TypeParametreAffichage::PAI_Code, TypeParametreAffichage::PAI_CodeTDOpt});
    // The first value is read by its index below, which needs a list that is not empty.
    ASSERT_GE(champ.NombreDeValeurs(), 1);
    // With the outside layout every degree group is the code of a class of the planning.
    QStringList codesClasses;
    for (const uint32_t c : P.Classes)
        codesClasses.append(Table<TXiRessource>().GetPointeurArticleExistant(c)->Code);
    for (const QString& v : champ.FVal) EXPECT_TRUE(codesClasses.contains(v)) << v.toStdString();
    TOptionsFormatExportOV deploye;
    deploye.FSeparateurListe = u',';
    deploye.FDeployerLesRessources = true;
    // Kept for comparison, since GetAs must not leave the list option of the caller's format
    // changed after writing a single value.
    const TypeFormatExportListe optionListe = deploye.FOptionListe;
    QString cellule;
    // Writing starts at the first value. While resources are deployed, each GetAs writes the
    // current value and moves on to the next, so two calls in a row give the first value and then
    // the second.
    champ.SetCurrentIndex(0);
    champ.GetAs(cellule, deploye);
    EXPECT_EQ(cellule, champ.FVal[0]);
    champ.GetAs(cellule, deploye);
    // The course may have only one value. value(1) then gives an empty text, which is also what
    // the field must write once its values are used up.
    EXPECT_EQ(cellule, champ.FVal.value(1));
    EXPECT_EQ(deploye.FOptionListe, optionListe);  // put back
    // Without deployment the whole list goes into one cell whatever the current index is, with the
    // separator followed by a space.
    deploye.FDeployerLesRessources = false;
    champ.GetAs(cellule, deploye);
    EXPECT_EQ(cellule, champ.FVal.join(u", "_qs));
}

TEST_F(ChampsOVPlanningTest, AnOwnerIsTheConnectedUserUnlessItIsAnotherWhomOnlyAnAdministratorMayName) {
    auto& copies = Table<TXiCopieUtilisateur>();
    const uint32_t connecte = copies.NumeroCopieUtilisateurConnecte();
    ASSERT_NE(connecte, 0u);
    TypeCopieUtilisateur moi = *copies.GetPointeurArticleExistant(connecte);
    // The first name is cleared so that the name alone is enough to designate the user and is all
    // that the message further down has to quote.
    moi.Prenom.clear();
    copies.ModifierArticle(connecte, moi);
    // The second user starts as a copy of the connected one. It needs Ident 0 to be added as a new
    // record, and its own original number and name to be told apart.
    TypeCopieUtilisateur autre = moi;
    autre.Ident = 0;
    autre.NoOriginal = 99;
    autre.Nom = u"AUTRE"_qs;
    copies.AjouterArticle(autre);
    TOptionsFormatImportExport format;
    TChampImportProprietaireOV champ(u"PROP"_qs, false, &Base());
    // Without a users base nobody administers the planning.
    champ.SetFrom(moi.Nom, format, false);
    EXPECT_EQ(champ.RefUser(), connecte);
    EXPECT_TRUE(champ.ValeurEstRenseignee());
    try {
        // The last argument is true, yet the name of another known user is still refused. It is
        // not quietly replaced by the connected user, and the proposed solution is to ignore the
        // value.
        champ.SetFrom(u"AUTRE"_qs, format, true);
        ADD_FAILURE() << "another user";
    } catch (const EExceptionImportStatut& e) {
        EXPECT_EQ(e.Solution(), SEI_AIgnorer);
        EXPECT_EQ(e.Message(), u"Vos droits sont insuffisants."_qs);
        EXPECT_EQ(e.Valeur(), u"AUTRE"_qs);
    }
    try {
        // An unknown name is treated differently from a known one: the exception offers a change,
        // and its message names the connected user as the replacement.
        champ.SetFrom(u"INCONNU"_qs, format, false);
        ADD_FAILURE() << "unknown user";
    } catch (const EExceptionImportStatut& e) {
        EXPECT_EQ(e.Solution(), SEI_Modification);
        EXPECT_EQ(e.Message(), u"Cet utilisateur est inconnu, il sera remplacé par "_qs + moi.Nom + u'.');
    }
    // With the last argument true the announced replacement is made without an exception.
    champ.SetFrom(u"INCONNU"_qs, format, true);
    EXPECT_EQ(champ.RefUser(), connecte);
    // An empty text is no error either. The field simply counts as not filled in, although it held
    // a user just before.
    champ.SetFrom({}, format, true);
    EXPECT_FALSE(champ.ValeurEstRenseignee());
}

}  // namespace
}  // namespace orv
