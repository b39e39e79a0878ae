// The field kinds that know the planning: degree-group texts both ways, mobile numbers,
// weightings as fractions, week domains, durations on the time grid and families, on an
// empty served base where they need one.
#include <gtest/gtest.h>

#include "exchange/ChampsOV.h"
#include "model/interfaces/ServicesPlanning.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Famille.h"
#include "model/planning/RelationFamille.h"
#include "support/BaseServieVide.h"

namespace orv {
namespace {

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

TEST(ChampsOVTexteTest, AColumnOfOneKindTakesABareValueWholeAsThatKind) {
    TOptionsFormatImportExport format;
    format.FSeparateurListe = u',';
    TChampImportPromotionsOV liste(u"PROMOS"_qs, false);
    liste.SetFrom(u"Anglais,<L1>Latin,[G2]"_qs, format, false);
    ASSERT_EQ(liste.NbValeurs(), 3);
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
    liste.PreparerValeurs(3);
    EXPECT_EQ(liste.Genre(), TypeGenreRessource::Classe);
    EXPECT_TRUE(liste.Groupe().isEmpty());

    TChampImportDiplomeOV diplome(u"DIP"_qs, false);
    diplome.SetFrom(u"G3"_qs, format, false);
    diplome.PreparerValeurCode(TypeGenreRessource::Groupe);
    EXPECT_EQ(diplome.Genre(), TypeGenreRessource::Groupe);
    EXPECT_EQ(diplome.Groupe(), u"G3"_qs);
    diplome.SetFrom(u"<>"_qs, format, false);
    EXPECT_FALSE(diplome.ValeurEstRenseignee());
}

TEST(ChampsOVTexteTest, AMobileNumberTakesItsPrefixInPlaceOfItsTrunkZeroOnly) {
    struct Cas {
        const char16_t *Indicatif, *Numero;
        bool AvecIndicatif;
        const char16_t* Texte;
    };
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
    TChampImportPonderationOV champ(u"POND"_qs, false, 2, 1);
    champ.SetFrom(u"3/4"_qs, format, false);
    EXPECT_DOUBLE_EQ(champ.Val(), 0.75);
    champ.SetFrom(u"1,5"_qs, format, false);
    EXPECT_DOUBLE_EQ(champ.Val(), 1.5);
    // A zero denominator or a numerator that is no integer: the real rules, which refuse it.
    EXPECT_THROW(champ.SetFrom(u"3/0"_qs, format, false), EExceptionImportExportFormatDouble);
    EXPECT_THROW(champ.SetFrom(u"1,5/2"_qs, format, false), EExceptionImportExportFormatDouble);
    try {
        champ.SetFrom(u"5/2"_qs, format, false);
        ADD_FAILURE() << "above the maximum";
    } catch (const EExceptionImportExportHorsBornes& e) {
        EXPECT_EQ(e.Solution(), SEI_ValeurDefaut);
        EXPECT_TRUE(e.ValMin().isEmpty());
        EXPECT_EQ(e.ValMax(), u"2"_qs);
        EXPECT_EQ(e.Valeur(), u"5/2"_qs);
    }
    champ.SetFrom(u"5/2"_qs, format, true);
    EXPECT_DOUBLE_EQ(champ.Val(), 1);
}

class ChampsOVBaseTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(B.Creer());
        R.emplace(B.Base());
    }
    test::TBaseServieVide B;
    std::optional<TRechercheCreationOV> R;
    TOptionsFormatImportExport Format;
};

TEST_F(ChampsOVBaseTest, ATDGroupIsWrittenWithItsClassAndPartitionOrAsItsClassCode) {
    TypeCreationsPromotion crees;
    const uint32_t td = R->TrouverOuCreerPromotion(TypeGenreRessource::TD, u"Licence 1"_qs, u"L1"_qs,
                                                   u"Langues"_qs, u"Anglais"_qs, u"ANG"_qs, crees);
    ASSERT_NE(td, 0u);
    TChampExportDiplomeOV champ(u"DIP"_qs, u"DIP"_qs, false, &B.Base());
    champ.SetNomDiplome(td);
    EXPECT_EQ(champ.FVal, u"<Licence 1><Langues>Anglais"_qs);
    champ.SetCodeDiplome(td);
    EXPECT_EQ(champ.FVal, u"<L1><Langues>ANG"_qs);
    QString texte;
    GetTextePromotion(B.Base(), td, false, false, texte, true);
    EXPECT_EQ(texte, u"L1"_qs);
    GetTextePromotion(B.Base(), 987654, false, true, texte);
    EXPECT_TRUE(texte.isEmpty());
}

TEST_F(ChampsOVBaseTest, LabelsSitesAndRoomsAreWrittenByNumber) {
    bool cree = false;
    TChampExportProvinceOV province(u"PROV"_qs, u"PROV"_qs, false, &B.Base());
    province.SetValeur(R->TrouverOuCreerProvince(u"Hainaut"_qs, cree));
    EXPECT_EQ(province.FVal, u"Hainaut"_qs);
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
    TChampExportSalleOV seule(u"SALLE"_qs, u"SALLE"_qs, false, &B.Base()),
        avecGroupe(u"SALLE"_qs, u"SALLE"_qs, true, &B.Base());
    avecGroupe.SetValeurNom(salle);
    EXPECT_EQ(avecGroupe.FVal, u"B12"_qs);
    R->TrouverOuCreerGroupeDeLaSalle(salle, u"Bâtiment B"_qs, u"BB"_qs, cree);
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
    champ.SetFrom(u"[]"_qs, Format, false);
    EXPECT_TRUE(champ.GetDomaine().EstVide());
    champ.SetFrom(u"[1..3]"_qs, Format, false);
    const TypeDomaine avec = champ.GetDomaine();
    EXPECT_EQ(avec.NombreSemaines(), 3);
    champ.SetFrom(u"1..3"_qs, Format, false);
    EXPECT_EQ(champ.GetDomaine(), avec);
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
    temps->SetHeuresParJour(10);
    temps->SetPlacesParJour(40);
    TChampExportDureeOV exportee(u"DUREE"_qs, u"DUREE"_qs, true, &B.Base());
    QString texte = u"x"_qs;
    exportee.GetAs(texte, Format);
    EXPECT_TRUE(texte.isEmpty());
    exportee.SetEnNombreDePlaces(6);
    exportee.GetAs(texte, Format);
    EXPECT_EQ(texte, u"1h30"_qs);
    exportee.SetEnCentiemeHeure(150);
    exportee.GetAs(texte, Format);
    EXPECT_EQ(texte, u"1h30"_qs);

    TChampImportDureeOV importee(u"DUREE"_qs, false, &B.Base());
    importee.SetFrom(u"1h30"_qs, Format, false);
    EXPECT_EQ(importee.GetEnNombreDePlaces(), 6);
    EXPECT_THROW(importee.SetFrom(u"1h20"_qs, Format, false), EExceptionImportExportDureeMultiplePasHoraire);
    importee.SetFrom(u"1h20"_qs, Format, true);
    EXPECT_EQ(importee.GetEnNombreDePlaces(), 5);
    importee.SetMaxEnNombreDePlaces(4);
    EXPECT_THROW(importee.SetFrom(u"1h15"_qs, Format, false), EExceptionImportExportHorsBornes);
}

TEST_F(ChampsOVBaseTest, AFamilyValueWithoutFamilyIsFiledUnderARenommerAndAnEmptyValueCreatesNothing) {
    uint32_t prof = 0;
    B.Service<IServiceProfesseur>()->Creer({}, u"BLANC"_qs, {}, 0, prof);
    TChampImportFamillesOV champ(u"FAM"_qs, false, TypeGenreFamilles::GF_Professeurs, &B.Base());
    auto& familles = B.Table<TXiFamille>();
    const int32_t avant = familles.NombreArticles();
    champ.CreerEtAssocierFamille(u"<Statut>"_qs, prof);
    EXPECT_EQ(familles.NombreArticles(), avant);
    champ.CreerEtAssocierFamille(u"Vacataire"_qs, prof);
    champ.CreerEtAssocierFamille(u"<Statut>Titulaire"_qs, prof);
    EXPECT_EQ(champ.NbCreationFamille(), 2);
    EXPECT_EQ(champ.NbCreationSousFamille(), 2);
    bool cree = false;
    const uint32_t aRenommer =
        R->TrouverOuCreerFamille(u"A renommer"_qs, TypeGenreFamilles::GF_Professeurs, cree);
    EXPECT_FALSE(cree);
    const uint32_t vacataire =
        R->TrouverOuCreerSousFamille(u"Vacataire"_qs, aRenommer, TypeGenreFamilles::GF_Professeurs, cree);
    EXPECT_FALSE(cree);
    R->TrouverOuCreerRelationFamille(aRenommer, vacataire, prof, TypeGenreFamilles::GF_Professeurs, cree);
    EXPECT_FALSE(cree);
}

}  // namespace
}  // namespace orv
