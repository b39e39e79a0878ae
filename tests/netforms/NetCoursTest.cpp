/*
 * Checks how courses travel between the planning and their byte records, in the current form and
 * in the forms of older bases, and how their places move from one time grid to another. The first
 * tests need no base; the others generate a tiny planning, open a net base at a chosen version and
 * take the course form that version selects. They mostly write a course to bytes, patch those
 * bytes or build old ones by hand, read them back and compare fields, raw memory or error
 * messages. Stamping and the old time grid are set through free functions outside the fixture, so
 * tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <QVariantMap>
#include <functional>

#include "foundation/types/BinaryFormatter.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Matiere.h"
#include "model/planning/ReferencesCours.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "netforms/DispositionsCours.h"
#include "netforms/FormesNetTables.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetCours.h"
#include "placement/model/SupCours.h"
#include "support/FormesAnciennesNet.h"
#include "support/GenerateurPlanning.h"
#include "support/ImageNet.h"
#include "support/NetBaseFactice.h"

using namespace orv;

namespace {

// Builds the number from its last byte down to its first, since the low byte comes first in the
// record: bytes 2A 01 give 1, then 1 * 256 + 42 = 298. The cast to uint8_t keeps bytes from 0x80
// up from being sign-extended. ATaille is at most 4, and the range must lie inside AOctets, as
// nothing checks it.
uint32_t LireLENetCours(const QByteArray& AOctets, int ADecalage, int ATaille) {
    uint32_t v = 0;
    for (int i = ATaille - 1; i >= 0; --i) v = v << 8 | uint8_t(AOctets[ADecalage + i]);
    return v;
}

// A generated planning under a net base of the given version, the course forms declared.
class NetCours : public ::testing::Test {
protected:
    // The forms have to be declared before Ouvrir, which picks among them by version. Cours and
    // Copies are tables of P.Base and stay valid as long as P is not generated again.
    void SetUp() override {
        DeclarerFormesNetCours();
        P = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
        Cours = P.Base->ObjetRequis<TXiCours>();
        Copies = P.Base->ObjetRequis<TXiCopieUtilisateur>();
    }
    void TearDown() override {
        // The net base is built on P.Base and on the declared forms, so it is destroyed while both
        // still exist.
        NetBase.reset();
        RetirerFormeNetTableOV(u"COURS"_qs);
        RetirerFormeNetTableOV(u"COUTHORAIRE"_qs);
    }
    TNetCours_Base& Ouvrir(TypeVersion AVersion, TypeOptionsNetBase AOptions = 0) {
        // The former net base is dropped before the new one is built, so that two never stand over
        // P.Base at once. A form reference from an earlier call ends here.
        NetBase.reset();
        NetBase = std::make_unique<TNetBaseOV>(
            0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), AOptions,
            P.Base.get());
        NetBase->SetVersion(AVersion, true);
        // The cast accepts the current form and the older ones alike, as they share
        // TNetCours_Base; tests that need one precise form cast again.
        auto* net = dynamic_cast<TNetCours_Base*>(NetBase->GetNetTableParNom(u"COURS"_qs));
        if (!net) throw std::runtime_error("no course form");
        return *net;
    }
    // With a creator and a last modifier, which a written course must have.
    TypeCours Lire(uint32_t n) {
        TypeCours c;
        Cours->LireArticle(n, c);
        // These are record numbers in the user copies table, 0 meaning nobody. The number alone is
        // filled in and the genre beside it stays as stored. The table itself is not modified,
        // only the copy returned.
        if (!c.Createur) c.Createur = P.Utilisateurs[0];
        if (!c.DernierModifiant) c.DernierModifiant = P.Utilisateurs[0];
        return c;
    }
    // Writes the course it is given, not the one stored under ANumero, so a test can alter a copy
    // and see its bytes without touching the table.
    static QByteArray Ecrire(TNetXi& ANet, const TypeCours& ACours, uint32_t ANumero) {
        TBinaryFormatter f(TEncoding::UTF8(), true);
        ANet.EcrireArticleVersFlux(&ACours, ANumero, &f);
        return f.GetStream()->Memoire()->Donnees();
    }
    // The grid the parameters set, and one with twice its places a day and an hour.
    std::pair<TGrilleHoraire, TGrilleHoraire> GrilleEtPlusFine() const {
        const TGrilleHoraire g = TGrilleHoraire::DepuisParametres(*P.Base->ObjetRequis<TParametresTemps>());
        // The undefined place lies just past the week's last place, so it doubles with the places
        // a day: 10 places over 6 days give 60, and 20 give 120. The open days do not change.
        return {g, {2 * g.PlacesParJour, 2 * g.PlacesParHeure, 2 * g.PlaceIndefinie, g.JoursOuvres}};
    }
    // Returns the converted course without adding it to the table, so reading the same bytes again
    // creates no duplicate. A record cut short makes the read throw.
    static TypeCours LireOctets(TNetXi& ANet, const QByteArray& AOctets) {
        TBinaryFormatter f(TEncoding::UTF8(), true);
        f.GetStream()->Memoire()->Charger(AOctets);
        TypeCours c;
        ANet.LireArticleDepuisFlux(&c, &f);
        return c;
    }

    test::TPlanningGenere P;
    TXiCours* Cours = nullptr;
    TXiCopieUtilisateur* Copies = nullptr;
    // Declared last and so destroyed first, while P.Base is still there.
    std::unique_ptr<TNetBaseOV> NetBase;
};

}  // namespace

TEST(NetCoursForme, TheRecordsHaveTheirSizesAndOffsets) {
    EXPECT_EQ(TailleDeclareeNet<TypeNetCours>(), 104);
    EXPECT_EQ(TailleDeclareeNet<TypeNetCoursAvant10_0_0>(), 104);
    EXPECT_EQ(TailleDeclareeNet<TypeNetCoursAvant9_0_0>(), 98);
    EXPECT_EQ(TailleDeclareeNet<TypeNetCoursAvant8_0_0>(), 166);
    EXPECT_EQ(TailleDeclareeNet<TypeNetCoutHoraire>(), 12);
    // The fields follow one another with no padding: DomaineCours takes 8 bytes from 6, so
    // DomainePotentiel is at 14, and AppelOblig, one byte at 103, closes the 104. Inserting or
    // resizing a field would shift all those after it and misread the bases already written.
    const std::pair<const char*, uint32_t> attendus[] = {{"Ident", 0},
                                                         {"ParenteCours", 4},
                                                         {"Etat", 5},
                                                         {"DomaineCours", 6},
                                                         {"DomainePotentiel", 14},
                                                         {"CoursMobile", 22},
                                                         {"Compactabilite", 23},
                                                         {"Fractionnement", 24},
                                                         {"Place", 25},
                                                         {"Duree", 29},
                                                         {"NombreSemaines", 33},
                                                         {"IdentMatiere", 37},
                                                         {"IdentPonderation", 41},
                                                         {"IdentPonderationT2", 45},
                                                         {"IdentTypologie", 49},
                                                         {"IdentRegroupement", 53},
                                                         {"RaisonEchec", 57},
                                                         {"Couleur", 58},
                                                         {"Protection", 62},
                                                         {"IdentProprietaire", 63},
                                                         {"IdentMemo", 67},
                                                         {"EffectifCours", 71},
                                                         {"GenreCreateur", 75},
                                                         {"IdentCreateur", 76},
                                                         {"GenreDernierModifiant", 80},
                                                         {"IdentDernierModifiant", 81},
                                                         {"DateModif", 85},
                                                         {"DerniereModif", 93},
                                                         {"IdentSite", 97},
                                                         {"StatusExportationSemravel", 101},
                                                         {"RespecterPauses", 102},
                                                         {"AppelOblig", 103}};
    const auto& champs = TypeInfo<TypeNetCours>()->Champs;
    // Checked before the loop, which uses the same index for both lists; a longer record would
    // otherwise read past the expected ones. The order of declaration is thus tested along with
    // the names.
    ASSERT_EQ(champs.size(), std::size(attendus));
    for (size_t i = 0; i < champs.size(); ++i) {
        EXPECT_EQ(champs[i].Nom, QString::fromLatin1(attendus[i].first));
        EXPECT_EQ(champs[i].Offset32, attendus[i].second) << attendus[i].first;
    }
}

// The fixtures' layout tables and the records the readers decode must not drift apart.
TEST(NetCoursForme, TheOldLayoutTablesMatchTheOldRecords) {
    const std::pair<const TDispositionForme*, const TypeDesc*> formes[] = {
        {&DispositionCoursAvant9(), TypeInfo<TypeNetCoursAvant9_0_0>()},
        {&DispositionCoursAvant8(), TypeInfo<TypeNetCoursAvant8_0_0>()}};
    for (const auto& [forme, desc] : formes) {
        EXPECT_EQ(forme->Taille, int32_t(desc->Taille32));
        for (const TChampDisposition& c : forme->Champs) {
            const QString nom = QString::fromUtf16(c.Nom);
            // A layout entry whose name ends in .1 is the second half of an eight-byte field, so
            // its base name is looked up and four is added: for a field at 6, the .1 entry must be
            // at 10.
            const QString base = nom.section(u'.', 0, 0);
            const auto champ = std::find_if(desc->Champs.begin(), desc->Champs.end(),
                                            [&](const TChampDesc& d) { return d.Nom == base; });
            // Stops the test before champ is dereferenced on a name the record does not have.
            ASSERT_NE(champ, desc->Champs.end()) << nom.toStdString();
            EXPECT_EQ(uint32_t(c.Decalage), champ->Offset32 + (nom.endsWith(u".1") ? 4 : 0))
                << nom.toStdString();
        }
    }
}

TEST(NetCoursForme, OldStatesMapOntoTheCurrentOnes) {
    // The index is the state's number in older bases: 0 failed, 1 imposed, 2 placed, 3 to place, 4
    // and 5 not placeable. A number outside the list, such as 200, also becomes not placeable
    // rather than an error.
    const TypeEtatCours attendus[] = {EnEchec, Impose, Pose, APoser, NonPlacable, NonPlacable};
    for (uint8_t v = 0; v < std::size(attendus); ++v)
        EXPECT_EQ(EtatCoursAvant10_0_0(v), attendus[v]) << int(v);
    EXPECT_EQ(EtatCoursAvant10_0_0(200), NonPlacable);
}

TEST(NetCoursForme, ANewBaseReadsTheCurrentFormAndAnOldOneTheFirstFormAboveIt) {
    // Each form answers its own mark in place of a table.
    const auto forme = [](intptr_t AMarque) -> TInstanciateurNetXi {
        // The mark is cast to a pointer only to be compared and is never dereferenced, which lets
        // the choice be tested without building a table.
        return [AMarque](auto...) { return reinterpret_cast<TNetXi*>(AMarque); };
    };
    const std::pair<TypeVersion, intptr_t> cas[] = {
        {{}, 1}, {{7, 9, 9, 0}, 8}, {{8, 0, 0, 0}, 9}, {{9, 5, 0, 0}, 10}, {{10, 0, 0, 0}, 1}};
    for (const auto& [version, attendue] : cas) {
        const TInstanciateurNetXi choisie = ChoisirFormeNetTableOV(
            version, forme(1), {{{8, 0, 0}, forme(8)}, {{9, 0, 0}, forme(9)}, {{10, 0, 0}, forme(10)}});
        EXPECT_EQ(reinterpret_cast<intptr_t>(choisie(nullptr, {}, {}, nullptr, {}, nullptr, nullptr)),
                  attendue)
            << version.Numeros.size();
    }
}

// In the old grid place 16 is hour 8 of the first day, at 2 places an hour. With 10 places of an
// hour each it becomes place 8. With 8 places a day the hours stop at 7, so the course fails and
// its recorded place is 48, the undefined one.
TEST(NetCoursForme, PlacesMoveToTheNewTimeGrid) {
    // 20 places a day, 2 an hour, Monday to Saturday: not placed is 120.
    const TGrilleHoraire ancien{20, 2, 120, cLundiASamedi};
    const TGrilleHoraire dix{10, 1, 60, cLundiASamedi};
    const TGrilleHoraire huit{8, 1, 48, cLundiASamedi};
    struct Cas {
        const char* Nom;
        TGrilleHoraire Nouveau;
        TypeEtatCours Etat;
        int32_t Place;
        bool Mobile;
        int32_t PlaceEnregistree;
        TypeEtatCours EtatCours;
        bool DomaineVide;
    } cas[] = {
        {"place 16 becomes 8", dix, Pose, 16, false, 8, Pose, false},
        {"no longer fits in 8 places", huit, Pose, 16, false, 48, EnEchec, false},
        {"a mobile course loses its weeks", huit, Impose, 16, true, 48, EnEchec, true},
        {"to place, not placed", dix, APoser, 120, false, 60, APoser, false},
    };
    for (const Cas& c : cas) {
        TypeCours cours;
        cours.Ident = 7;
        cours.ParenteCours = TypeParenteCours::CoursSimple;
        cours.Etat = c.Etat;
        cours.Place = c.Place;
        cours.Duree = 4;
        cours.CoursMobile = c.Mobile;
        // Gives the course some weeks to lose: only the mobile course that no longer fits must
        // come out with an empty domain.
        cours.DomaineCours.AjouterIntervalle(3, 4);
        TDonneePourConversionGrilleHoraire enregistrement;
        // Changes the course in place and records under its ident the position to restore later.
        // The duration follows the grid too: 4 half-hour places become 2 places of an hour.
        ConvertirPlaceCours(cours, ancien, c.Nouveau, enregistrement);
        TypeInfosPositionCours infos;
        ASSERT_TRUE(enregistrement.GetInfosDeReplacement(7, infos)) << c.Nom;
        EXPECT_EQ(cours.Duree, 2) << c.Nom;
        EXPECT_EQ(infos.Place, c.PlaceEnregistree) << c.Nom;
        EXPECT_EQ(infos.Etat, c.Etat) << c.Nom;  // the state as read
        EXPECT_EQ(cours.Etat, c.EtatCours) << c.Nom;
        EXPECT_EQ(cours.DomaineCours.EstVide(), c.DomaineVide) << c.Nom;
        EXPECT_EQ(infos.Domaine, cours.DomaineCours) << c.Nom;
        // The new place is found only in the record; the course comes out unplaced in every case,
        // even when place 8 would have suited it.
        EXPECT_EQ(cours.Place, c.Nouveau.PlaceIndefinie) << c.Nom;  // read unplaced
    }
    EXPECT_FALSE(TDonneePourConversionGrilleHoraire().Existe(7));
}

TEST(NetCoursForme, TheGridRecordKeepsOneEntryPerCourseWhateverItsIdent) {
    TDonneePourConversionGrilleHoraire d;
    // Idents from the smallest to the largest 32-bit value, out of order and with wide gaps, so
    // the record may count neither on their being dense nor on their arriving sorted.
    const uint32_t idents[] = {1, 1000, 1u << 18, 0xFFFFFFFFu, 3};
    for (uint32_t i : idents) d.SetInfosDeReplacement(i, {int32_t(i % 100), Pose, TypeDomaine()});
    d.SetInfosDeReplacement(1000, {77, APoser, TypeDomaine()});  // the last read wins
    d.SetInfosDeReplacement(0xFFFFFFFFu, {78, APoser, TypeDomaine()});
    // Seven settings but five entries: 1000 and 0xFFFFFFFF were set twice, and the second setting
    // replaced the first.
    EXPECT_EQ(d.Nombre(), 5);
    for (uint32_t i : idents) EXPECT_TRUE(d.Existe(i)) << i;
    // Zero, a gap and the direct neighbours of the idents set: an entry must not answer for the
    // ident beside it.
    for (uint32_t i : {0u, 2u, 999u, 1001u, (1u << 18) - 1, (1u << 18) + 1}) EXPECT_FALSE(d.Existe(i)) << i;
    TypeInfosPositionCours infos;
    ASSERT_TRUE(d.GetInfosDeReplacement(1000, infos));
    EXPECT_EQ(infos.Place, 77);
    EXPECT_EQ(infos.Etat, APoser);
    ASSERT_TRUE(d.GetInfosDeReplacement(0xFFFFFFFFu, infos));
    EXPECT_EQ(infos.Place, 78);
    infos.Place = -1;
    EXPECT_FALSE(d.GetInfosDeReplacement(2, infos));
    EXPECT_EQ(infos.Place, -1);  // untouched
}

TEST_F(NetCours, ACourseTravelsFieldByFieldAndComesBack) {
    TNetCours_Base& net = Ouvrir({10, 0, 0, 0});
    ASSERT_TRUE(dynamic_cast<TNetCours*>(&net));
    TypeCours c = Lire(P.CoursPose);
    // Set to something other than zero, so that the zero expected at offset 57 shows the writer
    // leaves it out.
    c.RaisonEchec = TypeRaisonEchec::AucuneSolution;  // never carried
    const QByteArray o = Ecrire(net, c, P.CoursPose);
    ASSERT_EQ(o.size(), 104);
    auto* matieres = P.Base->ObjetRequis<TXiMatiere>();
    // The offsets are those of the 104-byte record. A course holds record numbers but the bytes
    // carry idents, so each reference is translated before it is compared.
    EXPECT_EQ(LireLENetCours(o, 0, 4), c.Ident);
    EXPECT_EQ(uint8_t(o[5]), uint8_t(c.Etat));
    EXPECT_EQ(int32_t(LireLENetCours(o, 25, 4)), c.Place);
    EXPECT_EQ(int32_t(LireLENetCours(o, 29, 4)), c.Duree);
    EXPECT_EQ(LireLENetCours(o, 37, 4), matieres->IdentParNumero(c.NumeroMatiere));
    EXPECT_EQ(uint8_t(o[57]), 0);
    // An owner of 0 has no ident to look up and is written as 0.
    EXPECT_EQ(LireLENetCours(o, 63, 4), c.Proprietaire ? Copies->IdentParNumero(c.Proprietaire) : 0u);

    const TypeCours r = LireOctets(net, o);
    EXPECT_EQ(r.Ident, c.Ident);
    EXPECT_EQ(r.Place, c.Place);
    EXPECT_EQ(r.Etat, c.Etat);
    EXPECT_EQ(r.NumeroMatiere, c.NumeroMatiere);
    EXPECT_EQ(r.NumeroPonderation, c.NumeroPonderation);
    EXPECT_EQ(r.NumeroTypologie, c.NumeroTypologie);
    EXPECT_EQ(r.Proprietaire, c.Proprietaire);
    EXPECT_EQ(r.Createur, c.Createur);
    EXPECT_EQ(r.DernierModifiant, c.DernierModifiant);
    EXPECT_EQ(r.NumeroSite, c.NumeroSite);
    EXPECT_EQ(r.DomaineCours, c.DomaineCours);
    EXPECT_EQ(r.DateModif, c.DateModif);
    // Persistence has no field in the record, so the read itself marks the course as belonging to
    // the base.
    EXPECT_EQ(r.Persistance, TypePersistance::epBase);
}

namespace {
// A descendant of the binary formatter: its reads all go through ReadBuffer.
class TFormatterNetCoursParTampon : public TBinaryFormatter {
public:
    using TBinaryFormatter::TBinaryFormatter;
};
}  // namespace

TEST_F(NetCours, ARecordReadWhereItLiesMatchesOneReadThroughTheBuffer) {
    TNetCours_Base& net = Ouvrir({10, 0, 0, 0});
    const QByteArray o = Ecrire(net, Lire(P.CoursPose), P.CoursPose);
    // Returns the stream's position after the read, which shows how many bytes were consumed as
    // well as what was decoded.
    const auto lire = [&](TBinaryFormatter& AFormatter, const QByteArray& AOctets, TypeCours& ACours) {
        AFormatter.GetStream()->Memoire()->Charger(AOctets);
        net.LireArticleDepuisFlux(&ACours, &AFormatter);
        return AFormatter.GetStream()->Position();
    };
    TBinaryFormatter enPlace(TEncoding::UTF8(), true);
    TFormatterNetCoursParTampon parTampon(TEncoding::UTF8(), true);
    TypeCours a, b;
    // Two records end to end: the read has to stop at 104 and leave the second one alone,
    // whichever way it takes.
    EXPECT_EQ(lire(enPlace, o + o, a), 104);
    EXPECT_EQ(lire(parTampon, o + o, b), 104);
    // Compares the whole memory of the two courses, bytes between fields included, so neither path
    // may leave a byte that the other sets.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    // A short record is refused the same way by both.
    EXPECT_THROW(lire(enPlace, o.left(103), a), EExceptionLectureFichier);
    EXPECT_THROW(lire(parTampon, o.left(103), b), EExceptionLectureFichier);

    // The whole table read back both ways writes the same bytes again.
    const auto ecrireTable = [&] {
        TBinaryFormatter f(TEncoding::UTF8(), true);
        net.Serialiser(&f, TFSComplet::Format());
        return f.GetStream()->Memoire()->Donnees();
    };
    const QByteArray table = ecrireTable();
    for (TBinaryFormatter* f : {static_cast<TBinaryFormatter*>(&parTampon), &enPlace}) {
        // Emptied before each pass, so that the bytes written afterwards come only from what this
        // formatter read. The two passes start from the same saved image.
        Cours->Vider();
        f->GetStream()->Memoire()->Charger(table);
        net.Deserialiser(f, TFSComplet::Format());
        EXPECT_EQ(ecrireTable(), table);
    }
}

// A course read into a record that held anything is, byte for byte, the empty course the
// table hands out with the conversion over it.
TEST_F(NetCours, ACourseReadOverAnyBytesIsTheConversionOverTheEmptyCourse) {
    TNetCours_Base& net = Ouvrir({10, 0, 0, 0});
    const QByteArray o = Ecrire(net, Lire(P.CoursPose), P.CoursPose);
    TypeCours attendu, lu;
    // Number 0 gives the empty course. NetVersArticle only converts over what it receives, so the
    // starting course has to be prepared here, whereas LireArticleDepuisFlux must do that by
    // itself.
    Cours->EssayerLireArticle(0, &attendu);
    Ref<IResultat> erreur;
    net.NetVersArticle(o.constData(), &attendu, erreur, false);
    EXPECT_FALSE(erreur);
    // A byte that the read failed to set would still hold 0x5A and break the comparison.
    std::memset(static_cast<void*>(&lu), 0x5A, sizeof lu);
    TBinaryFormatter f(TEncoding::UTF8(), true);
    f.GetStream()->Memoire()->Charger(o);
    net.LireArticleDepuisFlux(&lu, &f);
    EXPECT_EQ(std::memcmp(&lu, &attendu, sizeof lu), 0);
}

// The current form reads a raw image straight into the course: the same course, byte for
// byte, and the same errors as the image unpacked into the net record and converted.
TEST_F(NetCours, ARawImageReadStraightGivesTheCourseAndErrorsOfTheGeneralPath) {
    TNetCours_Base& net = Ouvrir({10, 0, 0, 0});
    ASSERT_TRUE(TDepaquetageNet::Construire(TypeInfo<TypeNetCours>())->ChampsEnOctets());
    const QByteArray ecrit = Ecrire(net, Lire(P.CoursPose), P.CoursPose);
    auto* ressources = P.Base->ObjetRequis<TXiRessource>();
    const uint32_t ressource = ressources->IdentParNumero(*ressources->Numeros().begin());
    // The references: subject, two weightings, typology, grouping, owner, memo, creator,
    // last modifier, site.
    const int references[] = {37, 41, 45, 49, 53, 63, 67, 76, 81, 97};
    // Each case starts from a fresh copy of the written image, so its changes do not reach the
    // following ones.
    const auto avec = [&](const std::function<void(QByteArray&)>& AChanger) {
        QByteArray o = ecrit;
        AChanger(o);
        return o;
    };
    const std::pair<const char*, QByteArray> cas[] = {
        {"as written", ecrit},
        {"every byte its own", avec([](QByteArray& o) {
             // Byte 0 is 3, byte 1 is 10, byte 36 is 255 and byte 37 wraps round to 6. As 7 is
             // odd, no value comes twice within 104 bytes, so a field read from a neighbouring
             // offset gives a different course.
             for (int i = 0; i < o.size(); ++i) o[i] = char(i * 7 + 3);
             for (int d : {22, 102, 103}) test::PoserImageNet(o, d, 1, d & 1);  // Booleans stay 0 or 1
         })},
        {"no references", avec([&](QByteArray& o) {
             for (int d : references) test::PoserImageNet(o, d, 4, 0);
         })},
        {"missing references", avec([&](QByteArray& o) {
             // Each reference gets its own absent ident, 0xFFFF25 for the subject at 37, so that a
             // message naming the wrong field's ident would differ between the two paths.
             for (int d : references) test::PoserImageNet(o, d, 4, 0xFFFF00u + uint32_t(d));
         })},
        {"created and changed by a resource", avec([&](QByteArray& o) {
             // The genre decides which table the ident beside it belongs to, so the genres at 75
             // and 80 change together with the idents at 76 and 81.
             for (int d : {75, 80}) test::PoserImageNet(o, d, 1, 1);
             for (int d : {76, 81}) test::PoserImageNet(o, d, 4, ressource);
         })},
        {"unknown modifier genres", avec([](QByteArray& o) {
             for (int d : {75, 80}) test::PoserImageNet(o, d, 1, 9);
         })},
        {"odd values", avec([](QByteArray& o) {
             test::PoserImageNet(o, 4, 2, 0x0201);                  // child course, state
             // Values go in low byte first, so one call covers neighbouring fields: 0x0201 puts 1
             // in the parentage at 4 and 2 in the state at 5. Likewise 0x020701 at 22 gives mobile
             // 1, compactability 7 and splitting 2.
             test::PoserImageNet(o, 6, 8, 0x8123456789ABCDEFull);   // weeks, unmasked
             test::PoserImageNet(o, 22, 3, 0x020701);               // mobile, set, splitting
             test::PoserImageNet(o, 25, 4, 0xFFFFFFFF);             // place -1
             test::PoserImageNet(o, 29, 8, 0x0000000900000007ull);  // duration, weeks
             test::PoserImageNet(o, 57, 6, 0x0200ABCDEF05ull);      // failure, colour, protection
             test::PoserImageNet(o, 85, 8, 0x40E5F3C000000001ull);  // date
             test::PoserImageNet(o, 101, 3, 0x010102);              // export, breaks, roll call
         })},
    };
    for (const auto& [nom, image] : cas) {
        ASSERT_EQ(image.size(), 104) << nom;
        TypeCours attendu, lu;
        // Both courses begin as the same empty course, so that the bytes neither conversion
        // touches are equal and the memory comparison means something.
        Cours->EssayerLireArticle(0, &attendu);
        Cours->EssayerLireArticle(0, &lu);
        Ref<IResultat> erreurAttendue, erreurLue;
        // The reference result: the image is unpacked into a TypeNetCours, which is then
        // converted. The next call gives the raw bytes directly to the form.
        test::ConvertirImageParRecordNet<TypeNetCours>(net, image, attendu, erreurAttendue);
        net.NetVersArticle(image.constData(), &lu, erreurLue, false);
        EXPECT_EQ(std::memcmp(&lu, &attendu, sizeof lu), 0) << nom;
        EXPECT_EQ(test::MessagesImageNet(erreurLue), test::MessagesImageNet(erreurAttendue)) << nom;
    }
    // The missing memo and site are errors; the other references have defaults.
    Ref<IResultat> erreur;
    TypeCours c;
    // Picks the missing references case by its position in the list, so a case inserted before it
    // would change what is tested here.
    net.NetVersArticle(cas[3].second.constData(), &c, erreur, false);
    EXPECT_EQ(test::MessagesImageNet(erreur).filter(u"IDENT ="_qs).size(), 2);
}

TEST_F(NetCours, ALocalCourseIsLeftAsTheNotWrittenCanary) {
    TNetCours_Base& net = Ouvrir({10, 0, 0, 0});
    TypeCours c = Lire(P.CoursPose);
    c.Persistance = TypePersistance::epLocale;
    try {
        Ecrire(net, c, P.CoursPose);
        FAIL() << "a local course was written";
    } catch (const EExceptionSerialisationArticle& e) {
        EXPECT_EQ(e.Message(), u"Cours local"_qs);
    }
    // In the whole table: one more not-written canary, in place of that course alone.
    QByteArray nonEcrit(4, '\0');
    // Lays the marker out low byte first, as it stands in the stream, so that its occurrences can
    // be counted in the raw bytes.
    for (int i = 0; i < 4; ++i) nonEcrit[i] = char(MarqueurArticleNonEcrit >> (8 * i));
    const auto canaris = [&] {
        TBinaryFormatter f(TEncoding::UTF8(), true);
        // The table write may raise once it has met errors. The bytes already in the stream are
        // what is counted, so the exception is dropped.
        try {
            net.Serialiser(&f, TFSComplet::Format());
        } catch (const EExceptionSerializationNetDonnee&) {
        }
        return f.GetStream()->Memoire()->Donnees().count(nonEcrit);
    };
    // Passing false suspends the stamping and true resumes it. Suspended, ModifierArticle stores
    // the course as given, without a new date or last modifier.
    BloquerHorodatageCours(false);
    // The course is first stored with a creator and a last modifier, so that it can be written.
    // The first count then covers other courses only, and the rise of one comes from the change of
    // persistence alone.
    Cours->ModifierArticle(P.CoursPose, Lire(P.CoursPose));
    const qsizetype avant = canaris();
    Cours->ModifierArticle(P.CoursPose, c);
    BloquerHorodatageCours(true);
    EXPECT_EQ(canaris(), avant + 1);
}

// A course must name its author: one whose creator is 0 is written with ident 0 and the
// conversion error, so that no save passes it over in silence; read back, nobody is nobody.
TEST_F(NetCours, ACourseWithNoCreatorIsWrittenWithTheConversionError) {
    TNetCours_Base& net = Ouvrir({10, 0, 0, 0});
    TypeCours c = Lire(P.CoursPose);
    c.GenreCreateur = TypeGenreModifiant::dmUtilisateur;
    c.Createur = 0;
    // Stamping stays off while the course is stored, so that the table keeps exactly this copy,
    // creator 0 included.
    BloquerHorodatageCours(false);
    Cours->ModifierArticle(P.CoursPose, c);
    BloquerHorodatageCours(true);

    TBinaryFormatter f(TEncoding::UTF8(), true);
    QString message;
    try {
        net.Serialiser(&f, TFSComplet::Format());
    } catch (const EExceptionSerializationNetDonnee& e) {
        const Ref<IResultat> r = e.GetResultat();
        // The errors form a tree under the exception's result, so all of them are gathered, and
        // the message is looked for in the whole. The result itself may be null.
        TypeTableauResultats tous = r ? r->GetTousLesResultats() : TypeTableauResultats();
        for (const Ref<IResultat>& sous : tous)
            if (sous) message += sous->GetMessage() + u'\n';
    }
    EXPECT_TRUE(message.contains(u"Erreur conversion sérialisation"_qs)) << qPrintable(message);
    const QByteArray octets = f.GetStream()->Memoire()->Donnees();
    QByteArray nonEcrit(4, '\0');
    for (int i = 0; i < 4; ++i) nonEcrit[i] = char(MarqueurArticleNonEcrit >> (8 * i));
    // Unlike a local course, this one is not replaced by the marker: its record is in the stream,
    // with 0 for the creator, along with the error reported.
    EXPECT_EQ(octets.count(nonEcrit), 0);

    // Read back, every course is there, that one with no creator.
    const int32_t nombre = Cours->NombreArticles();
    Cours->Vider();
    TBinaryFormatter l(TEncoding::UTF8(), true);
    l.GetStream()->Memoire()->Charger(octets);
    net.Deserialiser(&l, TFSComplet::Format());
    EXPECT_EQ(Cours->NombreArticles(), nombre);
    // Looked up by ident, which the stream carries; the record number belongs to the table that
    // has been emptied. The subjects were not reloaded, so their numbers can still be compared
    // directly.
    const uint32_t n = Cours->NumeroParIdent(c.Ident);
    ASSERT_NE(n, 0u);
    TypeCours r;
    Cours->LireArticle(n, r);
    EXPECT_EQ(r.Createur, 0u);
    EXPECT_EQ(r.NumeroMatiere, c.NumeroMatiere);
}

// The 98-byte record names an owner and a last modifier but no creator, so the owner fills both
// roles. The two users are passed as idents and must come back as record numbers.
TEST_F(NetCours, ABaseAt8_5ReadsThe98ByteFormWithTheOwnerAsCreator) {
    TNetCours_Base& net = Ouvrir({8, 5, 0, 0});
    ASSERT_TRUE(dynamic_cast<TNetCoursAvant9_0_0*>(&net));
    // Serves only to give a subject that exists in the planning; the other values are written by
    // hand below.
    const TypeCours modele = Lire(P.CoursPose);
    const uint32_t proprietaire = Copies->IdentParNumero(P.Utilisateurs[0]);
    const uint32_t modifiant = Copies->IdentParNumero(P.Utilisateurs.back());
    auto* matieres = P.Base->ObjetRequis<TXiMatiere>();
    const QByteArray o = test::TEcrivainFormesAnciennes()
                             .Forme(DispositionCoursAvant9(),
                                    {{u"Ident"_qs, 9001},
                                     {u"ParenteCours"_qs, 2},
                                     {u"Etat"_qs, 2},  // old Pose
                                     {u"Place"_qs, 12},
                                     {u"Duree"_qs, 3},
                                     {u"IdentMatiere"_qs, matieres->IdentParNumero(modele.NumeroMatiere)},
                                     {u"IdentProprietaire"_qs, proprietaire},
                                     {u"IdentDernierModifiant"_qs, modifiant},
                                     {u"AppelOblig"_qs, true}})
                             .Octets();
    ASSERT_EQ(o.size(), 98);
    const TypeCours r = LireOctets(net, o);
    EXPECT_EQ(r.Ident, 9001u);
    EXPECT_EQ(r.Etat, Pose);
    EXPECT_EQ(r.Place, 12);
    EXPECT_EQ(r.NumeroMatiere, modele.NumeroMatiere);
    EXPECT_EQ(r.Proprietaire, P.Utilisateurs[0]);
    EXPECT_EQ(r.GenreCreateur, TypeGenreModifiant::dmUtilisateur);
    EXPECT_EQ(r.Createur, P.Utilisateurs[0]);
    EXPECT_EQ(r.GenreDernierModifiant, TypeGenreModifiant::dmUtilisateur);
    EXPECT_EQ(r.DernierModifiant, P.Utilisateurs.back());
    EXPECT_TRUE(r.AppelOblig);
    // A missing weighting takes the table's default, silently.
    EXPECT_EQ(r.NumeroPonderation, P.Base->ObjetRequis<TXiPonderation>()->PonderationParDefaut());
}

TEST_F(NetCours, A7BaseTurnsTheOwnerAndModifierLoginsIntoUserCopies) {
    TNetCours_Base& net = Ouvrir({7, 2, 0, 0});
    const auto ancien = [](const QByteArray& AProprietaire, const QByteArray& AModifiant) {
        QByteArray o = test::TEcrivainFormesAnciennes()
                           .Forme(DispositionCoursAvant8(), {{u"Ident"_qs, 77}, {u"Etat"_qs, 3}})
                           .Octets();
        // The two logins are blocks of 36 bytes at 68 and 112 in the 166-byte record. The
        // replacements must be 36 bytes long as well, or the fields that follow would shift.
        o.replace(68, 36, AProprietaire);
        o.replace(112, 36, AModifiant);
        return o;
    };
    const TypeCours r =
        LireOctets(net, ancien(test::LoginAncienCrypte("martin"), test::LoginAncienCrypte("durand")));
    // Required before the copies are read below, since 0 names no record.
    ASSERT_NE(r.Proprietaire, 0u);
    ASSERT_NE(r.DernierModifiant, 0u);
    EXPECT_NE(r.Proprietaire, r.DernierModifiant);
    EXPECT_EQ(r.Createur, r.Proprietaire);
    EXPECT_EQ(r.GenreCreateur, TypeGenreModifiant::dmUtilisateur);
    EXPECT_EQ(r.GenreDernierModifiant, TypeGenreModifiant::dmUtilisateur);
    TypeCopieUtilisateur c;
    Copies->LireArticle(r.Proprietaire, c);
    // The copy's name is the login in capitals, so logins differing only in case would give the
    // same name.
    EXPECT_EQ(c.Nom, u"MARTIN"_qs);
    Copies->LireArticle(r.DernierModifiant, c);
    EXPECT_EQ(c.Nom, u"DURAND"_qs);
    // The same login names the same copy; a login never set names nobody.
    const int copies = Copies->NombreArticles();
    const TypeCours s = LireOctets(net, ancien(QByteArray(36, '\0'), test::LoginAncienCrypte("martin")));
    EXPECT_EQ(s.Proprietaire, 0u);
    EXPECT_EQ(s.Createur, 0u);
    // Found again although martin was the owner in the first read and is the last modifier here:
    // both roles look in the same copies, which is why their number does not change.
    EXPECT_EQ(s.DernierModifiant, r.Proprietaire);
    EXPECT_EQ(Copies->NombreArticles(), copies);
}

TEST_F(NetCours, OlderBasesReadTheirOwnForms) {
    struct Cas {
        const char* Nom;
        TypeVersion Version;
        const TDispositionForme* Forme;  // nil: the 104-byte layout
        int Etat;
        TypeEtatCours Attendu;
    } cas[] = {
        {"7.2: 166 bytes", {7, 2, 0, 0}, &DispositionCoursAvant8(), 3, APoser},
        {"7.2: unknown old state", {7, 2, 0, 0}, &DispositionCoursAvant8(), 9, NonPlacable},
        {"9.5: 104 bytes, old state", {9, 5, 0, 0}, nullptr, 2, Pose},
    };
    for (const Cas& c : cas) {
        TNetCours_Base& net = Ouvrir(c.Version);
        QByteArray o;
        if (c.Forme) {
            o = test::TEcrivainFormesAnciennes()
                    .Forme(*c.Forme, {{u"Ident"_qs, 77}, {u"Etat"_qs, c.Etat}, {u"RespecterPauses"_qs, true}})
                    .Octets();
        } else {
            // At 9.5 the layout is already the current one and only the states keep their old
            // numbers, so the bytes are set by offset: ident at 0, state at 5, breaks at 102. The
            // ident 77 fits in its low byte.
            o = QByteArray(104, '\0');
            o[0] = 77;
            o[5] = char(c.Etat);
            o[102] = 1;
        }
        const TypeCours r = LireOctets(net, o);
        EXPECT_EQ(r.Ident, 77u) << c.Nom;
        EXPECT_EQ(r.Etat, c.Attendu) << c.Nom;
        EXPECT_TRUE(r.RespecterPauses) << c.Nom;
        EXPECT_FALSE(r.AppelOblig) << c.Nom;
        // The older forms only read. A base has to be written in the current form, so the attempt
        // raises instead of producing old bytes.
        EXPECT_THROW(Ecrire(net, Lire(P.CoursPose), P.CoursPose), EInvalidOperation) << c.Nom;
    }
}

TEST_F(NetCours, ReadingWithTheGridOptionRecordsThePlaceAndLeavesTheCourseUnplaced) {
    // The record must be attached to the base before the read, as this is where the form leaves
    // the positions it takes from the courses.
    auto* enregistrement = P.Base->EnregistrerAnnexe(new TDonneePourConversionGrilleHoraire);
    auto* temps = P.Base->ObjetRequis<TParametresTemps>();
    const TGrilleHoraire nouveau = TGrilleHoraire::DepuisParametres(*temps);
    AncienneGrilleHoraire() = nouveau;  // same grid: the place is kept in the record
    TNetCours_Base& net = Ouvrir({10, 0, 0, 0}, cOptionNetBaseConversionGrille);
    TypeCours c = Lire(P.CoursPose);
    const TypeCours r = LireOctets(net, Ecrire(net, c, P.CoursPose));
    TypeInfosPositionCours infos;
    ASSERT_TRUE(enregistrement->GetInfosDeReplacement(c.Ident, infos));
    EXPECT_EQ(infos.Place, c.Place);
    EXPECT_EQ(infos.Etat, c.Etat);
    // Even between identical grids the course is read without its place, which is then found only
    // in the record.
    EXPECT_EQ(r.Place, nouveau.PlaceIndefinie);
    // The old grid lives outside the fixture, so it is emptied again before another test reads
    // courses.
    AncienneGrilleHoraire() = TGrilleHoraire();
}

// The form works the conversion between two grids out once, and again when the old grid
// changes between two reads.
TEST_F(NetCours, ReadingWithTheGridOptionFollowsAChangeOfTheOldGrid) {
    auto* enregistrement = P.Base->EnregistrerAnnexe(new TDonneePourConversionGrilleHoraire);
    const auto [nouveau, fin] = GrilleEtPlusFine();
    TNetCours_Base& net = Ouvrir({10, 0, 0, 0}, cOptionNetBaseConversionGrille);
    const TypeCours c = Lire(P.CoursPose);
    const QByteArray o = Ecrire(net, c, P.CoursPose);
    // Goes to the finer grid and back, so that a conversion kept from either earlier read would
    // give a wrong result. With the finer grid as the old one, place 12 becomes 6; with the same
    // grid, it stays 12.
    for (const TGrilleHoraire& ancien : {nouveau, fin, nouveau}) {
        AncienneGrilleHoraire() = ancien;
        LireOctets(net, o);
        TypeCours attendu = c;
        // A record of its own, so that the expected position is worked out apart from the one the
        // form fills.
        TDonneePourConversionGrilleHoraire seul;
        ConvertirPlaceCours(attendu, ancien, nouveau, seul);
        TypeInfosPositionCours infos, infosAttendues;
        ASSERT_TRUE(enregistrement->GetInfosDeReplacement(c.Ident, infos));
        ASSERT_TRUE(seul.GetInfosDeReplacement(c.Ident, infosAttendues));
        EXPECT_EQ(infos, infosAttendues) << ancien.PlacesParJour;
    }
    // Three reads of the same ident leave one entry, each having replaced the one before.
    EXPECT_EQ(enregistrement->Nombre(), 1);
    AncienneGrilleHoraire() = TGrilleHoraire();
}

// Within a table read the grid move is decided once, at its first course: every course
// of the read moves as it would read alone, and the next read follows a change of grid.
TEST_F(NetCours, CoursesOfOneTableReadMoveAsEachReadAlone) {
    auto* enregistrement = P.Base->EnregistrerAnnexe(new TDonneePourConversionGrilleHoraire);
    const auto [nouveau, fin] = GrilleEtPlusFine();
    TNetCours_Base& net = Ouvrir({10, 0, 0, 0}, cOptionNetBaseConversionGrille);
    // Placed, locked, unplaced and parent courses: the shared decision has to suit courses in
    // different states, not just the first one read.
    const uint32_t numeros[] = {P.CoursPose, P.CoursVerrouille, P.CoursNonPose, P.CoursParent};
    for (const TGrilleHoraire& ancien : {fin, nouveau, fin}) {
        AncienneGrilleHoraire() = ancien;
        TDonneePourConversionGrilleHoraire seul;
        {
            // Marks out one table read. The old grid is set before this scope opens and the braces
            // close it before the grid changes again, since the decision taken at the first course
            // holds until then.
            TPorteeResolutionsIdents lecture;
            for (const uint32_t n : numeros) {
                const TypeCours c = Lire(n);
                TypeCours attendu = c;
                ConvertirPlaceCours(attendu, ancien, nouveau, seul);
                const TypeCours r = LireOctets(net, Ecrire(net, c, n));
                // Only the duration and the state are compared on the course, as it comes back
                // unplaced; its position is compared below, in the two records.
                EXPECT_EQ(r.Duree, attendu.Duree) << ancien.PlacesParJour << " " << n;
                EXPECT_EQ(r.Etat, attendu.Etat) << ancien.PlacesParJour << " " << n;
            }
        }
        for (const uint32_t n : numeros) {
            const uint32_t ident = Lire(n).Ident;
            TypeInfosPositionCours infos, infosAttendues;
            // The attached record serves all three passes, so each pass must have overwritten the
            // positions of the one before, while the expected ones start afresh.
            ASSERT_TRUE(enregistrement->GetInfosDeReplacement(ident, infos));
            ASSERT_TRUE(seul.GetInfosDeReplacement(ident, infosAttendues));
            EXPECT_EQ(infos, infosAttendues) << ancien.PlacesParJour << " " << n;
        }
    }
    AncienneGrilleHoraire() = TGrilleHoraire();
}

TEST_F(NetCours, ChangesAreStampedUnlessStampingIsSuspended) {
    Ouvrir({10, 0, 0, 0});
    const uint32_t auteur = P.Utilisateurs.back();
    TypeCours c = Lire(P.CoursNonPose);
    // Zero in both fields, so that a stamp is recognised by any other value.
    c.DateModif = 0;
    c.DerniereModif = 0;
    BloquerHorodatageCours(false);
    Cours->ModifierArticle(P.CoursNonPose, c);
    BloquerHorodatageCours(true);
    // With stamping suspended, the zero date is stored as it was given.
    EXPECT_EQ(Lire(P.CoursNonPose).DateModif, 0);

    // Names the author and the kind of change that the stamp will record. The value returned is
    // handed back to TerminerOperation, which closes the operation.
    const bool debutee = Cours->DebuterOperation(TypeOperationUtilisateur::TO_CoursDuree,
                                                 TypeGenreModifiant::dmUtilisateur, auteur);
    // The same copy is stored again, its date still 0, so the differences found afterwards come
    // from the stamp.
    Cours->ModifierArticle(P.CoursNonPose, c);
    Cours->TerminerOperation(debutee);
    const TypeCours r = Lire(P.CoursNonPose);
    EXPECT_GT(r.DateModif, 0);
    EXPECT_EQ(r.DernierModifiant, auteur);
    EXPECT_EQ(r.DerniereModif, uint32_t(TypeOperationUtilisateur::TO_CoursDuree));
}

TEST_F(NetCours, TheSqlDescriptionKeepsItsNamesAndFillsRows) {
    auto* net = dynamic_cast<TNetCours*>(&Ouvrir({10, 0, 0, 0}));
    ASSERT_TRUE(net);
    TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    TStructureTable matieres(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    // A column for the ident is all that the described subjects need here for the course's foreign
    // key to refer to them.
    matieres.AjouterChamp<TStructureChampCardinal>(u"IDENT"_qs);
    const TypeStructuresTables structures{{u"TXiMatiere"_qs, &matieres}};
    ASSERT_TRUE(net->DeclarerStructureSQL(structures, t));
    EXPECT_EQ(t.NomTable(), u"ORV_COURS"_qs);
    QStringList noms;
    for (int32_t i = 0; i < t.NombreChamps(); ++i) noms << t.GetChampDepuisIndex(i)->Nom();
    // One column for each of the 32 fields of the net record.
    EXPECT_EQ(noms.size(), 32);
    EXPECT_EQ(noms.mid(0, 3), (QStringList{u"IDENT"_qs, u"PARENTECOURS"_qs, u"ETAT"_qs}));
    // The order is not quite that of the record: the idents of the creator and the last modifier
    // are exchanged, so a column must not be found through its field's index.
    EXPECT_EQ(noms.mid(22, 4), (QStringList{u"GENRECREATEUR"_qs, u"IDENTDERNIERMODIFIANT"_qs,
                                            u"GENREDERNIERMODIFIANT"_qs, u"IDENTCREATEUR"_qs}));
    EXPECT_EQ(noms.at(29), u"STATUSEXPORTATIONSemravel"_qs);
    EXPECT_EQ(t.ContraintePK()->Nom(), u"PK_ORV_COURS"_qs);
    // Only the subjects are described: the keys to the other tables are left out.
    ASSERT_EQ(t.NombreContraintesFK(), 1);
    EXPECT_EQ(t.GetContrainteFK(0)->Nom(), u"FK_COURSMATIERE"_qs);
    EXPECT_EQ(t.GetContrainteFK(0)->TableFK(), &matieres);
    EXPECT_EQ(t.NombreIndex(), 0);
    // A course must have a subject, so this column refuses nulls.
    EXPECT_TRUE(t.GetChampDepuisNom(u"IDENTMATIERE")->NullInterdit());

    TDictionnaireStructureChamp champs;
    champs.AjouterColonnes(t);
    // The row is filled from a net record, not from a course, so the references in it are already
    // idents and no table is consulted. Fields not set below keep their defaults.
    TypeNetCours n;
    n.Ident = 5;
    n.Etat = TjsPose;
    n.ParenteCours = TypeParenteCours::CoursFils;
    n.Compactabilite = TypeEnsembleCompactabilite{TypeGenreCompactabilite::NonIdentique,
                                                  TypeGenreCompactabilite::NonEvaluable};
    // Has no name in the enumeration; the column must come out empty instead of raising an error.
    n.GenreDernierModifiant = TypeGenreModifiant(7);  // out of range
    net->RemplirLigneSQL(champs, &n);
    const auto texte = [&](const char16_t* ANom) {
        // The cast is unchecked, so only columns that hold text may be asked for here; the ident
        // is read through GetValeur below.
        return static_cast<TStructureChampChaine*>(champs.GetItem(QString::fromUtf16(ANom)))->Valeur();
    };
    EXPECT_EQ(texte(u"ETAT"), u"Toujours posé"_qs);
    EXPECT_EQ(texte(u"PARENTECOURS"), u"CoursFils"_qs);
    // A set becomes the names of its members, separated by a comma and a space.
    EXPECT_EQ(texte(u"COMPACTABILITE"), u"NonIdentique, NonEvaluable"_qs);
    EXPECT_EQ(texte(u"RAISONECHEC"), u"Indetermine"_qs);
    EXPECT_EQ(texte(u"GENREDERNIERMODIFIANT"), QString());
    EXPECT_EQ(champs.GetItem(u"IDENT"_qs)->GetValeur(), u"5"_qs);
}
