// A planning base file read with its independent sections side by side gives what the
// read in file order gives: the same tables, numbers, idents and index order, the same
// errors, the same exception for a damaged section.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "basefiles/FormatNetBase.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/FormesNetPlanning.h"
#include "netforms/NetBaseOV.h"
#include "support/GenerateurPlanning.h"
#include "support/NetBaseFactice.h"
#include "xi/IndexComparaison.h"

using namespace orv;

namespace {

const TypeVersion cVersionLectureSimultanee{10, 0, 5};

Ref<IPersonnalisationNetBase> PersonnalisationLectureSimultanee() {
    return Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>(cVersionLectureSimultanee));
}

// A planning with enough students and guardians that their sections and the link between
// them (which consults both) make a few chains, written once.
const QByteArray& ImageLectureSimultanee() {
    static const QByteArray image = [] {
        test::DefinirInformationApplication(cVersionLectureSimultanee);
        DeclarerFormesNetPlanning();
        test::TDescriptionPlanning d = test::TDescriptionPlanning::Minuscule();
        d.Tailles.Eleves = 120;
        d.Tailles.Responsables = 80;
        test::TPlanningGenere p = test::GenererPlanning(d);
        TNetBaseOV net(0, nullptr, PersonnalisationLectureSimultanee(), 0, p.Base.get());
        net.SetVersion(cVersionLectureSimultanee, true);
        net.InstancierSelonVersion();
        TMemoryStream flux;
        net.Fichier()->EcrireBase(&net, &flux);
        return flux.Donnees();
    }();
    return image;
}

// Where the data section named ANom has its name and its content in AImage (after the
// marker, name, class and size; each string a 32-bit count then its bytes); -1 when none.
struct TPlaceSectionLectureSimultanee {
    int64_t Nom = -1;
    int64_t Contenu = -1;
};

TPlaceSectionLectureSimultanee PlaceSectionLectureSimultanee(const QByteArray& AImage, const QByteArray& ANom) {
    const auto chaine = [](const QByteArray& s) {
        QByteArray o(4, '\0');
        for (int i = 0; i < 4; ++i) o[i] = char((s.size() >> (8 * i)) & 0xFF);
        return o + s;
    };
    TPlaceSectionLectureSimultanee place;
    const int64_t p = AImage.indexOf(chaine("DATA") + chaine(ANom));
    if (p < 0) return place;
    place.Nom = p + 8 + 4;
    const qsizetype classe = qsizetype(place.Nom + ANom.size());
    const int32_t longueurClasse = int32_t(uint8_t(AImage[classe])) | int32_t(uint8_t(AImage[classe + 1])) << 8;
    place.Contenu = classe + 4 + longueurClasse + 4;
    return place;
}

// A read of a base file: what it left in the tables, its result's messages, the message
// of what it raised.
struct TLectureSimultanee {
    Ref<test::TGestionUtilisateurConnecteFactice> Connecte;
    std::unique_ptr<TBaseXiOV> Base;
    std::unique_ptr<TNetBaseOV> NetBase;
    std::string Messages;  // one a line
    std::string Exception;
};

std::string MessagesLectureSimultanee(IResultat* AResultat) {
    QStringList m;
    if (!AResultat) return {};
    m << AResultat->GetMessage();
    for (const Ref<IResultat>& r : AResultat->GetTousLesResultats()) m << r->GetMessage();
    return m.join(u'\n').toStdString() + "\n";
}

// ASeuil: the bytes reading side by side must spare (0: whenever sections may be;
// beyond the file: never).
TLectureSimultanee LireLectureSimultanee(const QByteArray& AImage, int64_t ASeuil) {
    // One path for every read: the messages name it.
    static QTemporaryDir dossier;
    const QString chemin = dossier.filePath(u"base.orv"_qs);
    QFile::remove(chemin);
    {
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AImage);
    }
    const int64_t seuilAvant = TNetDatabaseFormatter::EpargneLectureParallele;
    TNetDatabaseFormatter::EpargneLectureParallele = ASeuil;
    TLectureSimultanee l;
    l.Connecte = Creer<test::TGestionUtilisateurConnecteFactice>(1u, 1u);
    l.Base = TBaseXi::Creer<TBaseXiOV>(0, l.Connecte.get(), TSchemaBaseXiOV::Planning());
    l.NetBase = std::make_unique<TNetBaseOV>(0, nullptr, PersonnalisationLectureSimultanee(), 0, l.Base.get());
    Ref<IErreur> resultat;
    try {
        l.NetBase->LireFichierBase(chemin, {GOF_LectureSeule}, resultat);
    } catch (const EExceptionNet& e) {
        l.Exception = e.Message().toStdString();
        l.Messages = MessagesLectureSimultanee(e.GetResultat().get());
    }
    l.Messages += MessagesLectureSimultanee(resultat.get());
    TNetDatabaseFormatter::EpargneLectureParallele = seuilAvant;
    return l;
}

// Every table the same: articles by number, their idents, every index's order.
void ComparerTablesLectureSimultanee(TBaseXiOV& AAttendue, TBaseXiOV& ALue) {
    ASSERT_EQ(AAttendue.NombreTables(), ALue.NombreTables());
    for (int32_t i = 0; i < AAttendue.NombreTables(); ++i) {
        TXiClientServeur_* a = AAttendue.GetTableFromIndex(i);
        TXiClientServeur_* b = ALue.GetTableFromIndex(i);
        SCOPED_TRACE(a->ClassName().toStdString());
        ASSERT_EQ(a->NumeroMax(), b->NumeroMax());
        EXPECT_EQ(a->NombreArticles(), b->NombreArticles());
        EXPECT_EQ(a->DernierIdent(), b->DernierIdent());
        for (uint32_t n = 1; n <= a->NumeroMax(); ++n) {
            ASSERT_EQ(a->Article(n) != nullptr, b->Article(n) != nullptr) << n;
            EXPECT_EQ(a->IdentParNumero(n), b->IdentParNumero(n)) << n;
        }
        ASSERT_EQ(a->NombreHooks(), b->NombreHooks());
        for (int32_t h = 0; h < a->NombreHooks(); ++h) {
            auto* ia = dynamic_cast<TIndexComparaison_*>(a->Hook(h));
            auto* ib = dynamic_cast<TIndexComparaison_*>(b->Hook(h));
            if (!ia || !ib) continue;
            std::vector<uint32_t> na, nb;
            ia->ListeNumeros(na);
            ib->ListeNumeros(nb);
            EXPECT_EQ(na, nb) << "index " << h;
        }
    }
}

QByteArray ImageDeLectureSimultanee(TLectureSimultanee& ALue) {
    TMemoryStream flux;
    ALue.NetBase->Fichier()->EcrireBase(ALue.NetBase.get(), &flux);
    return flux.Donnees();
}

class LectureSimultaneeNetBaseTest : public ::testing::Test {
protected:
    void SetUp() override { test::DefinirInformationApplication(cVersionLectureSimultanee); }
};

TEST_F(LectureSimultaneeNetBaseTest, SideBySideTheTablesAndTheirImageAreThoseOfTheReadInOrder) {
    const QByteArray& image = ImageLectureSimultanee();
    TLectureSimultanee enOrdre = LireLectureSimultanee(image, int64_t(1) << 40);
    const int64_t avant = TNetDatabaseFormatter::SectionsLuesEnParallele();
    TLectureSimultanee cote = LireLectureSimultanee(image, 0);
    // Students, guardians and their links at least went to the reading threads.
    EXPECT_GE(TNetDatabaseFormatter::SectionsLuesEnParallele() - avant, 3);
    EXPECT_EQ(enOrdre.Exception, "");
    EXPECT_EQ(enOrdre.Exception, cote.Exception);
    EXPECT_EQ(enOrdre.Messages, cote.Messages);
    ComparerTablesLectureSimultanee(*enOrdre.Base, *cote.Base);
    EXPECT_EQ(ImageDeLectureSimultanee(enOrdre), ImageDeLectureSimultanee(cote));
}

// Damaged or unknown sections among those read side by side: the same errors in the same
// order, the same exception, whichever section meets it.
TEST_F(LectureSimultaneeNetBaseTest, DamagedAndUnknownSectionsEndAsInOrder) {
    struct TCas {
        const char* Nom;
        const char* Section;
        bool DansNom;      // the bytes go over the section's name, else into its content
        int64_t Decalage;  // from there
        QByteArray Octets;
        bool Leve;  // the read stops
    };
    const std::vector<TCas> cas = {
        // the first article's marker of the guardians, read beside the students
        {"marqueur", "RSP", false, 8, QByteArray("XXXX"), true},
        // the header of the students announces more articles than follow
        {"nombre", "ELEVE", false, 4, QByteArray::fromHex("FFFFFF00"), true},
        // a name the base does not know: skipped and told, the links then miss guardians
        {"inconnue", "RSP", true, 0, QByteArray("Q"), false},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        QByteArray image = ImageLectureSimultanee();
        const TPlaceSectionLectureSimultanee place = PlaceSectionLectureSimultanee(image, c.Section);
        ASSERT_GT(place.Contenu, 0);
        image.replace(qsizetype((c.DansNom ? place.Nom : place.Contenu) + c.Decalage), c.Octets.size(), c.Octets);
        TLectureSimultanee enOrdre = LireLectureSimultanee(image, int64_t(1) << 40);
        TLectureSimultanee cote = LireLectureSimultanee(image, 0);
        EXPECT_EQ(!enOrdre.Exception.empty(), c.Leve) << enOrdre.Exception;
        EXPECT_EQ(enOrdre.Exception, cote.Exception);
        EXPECT_EQ(enOrdre.Messages, cote.Messages);
        EXPECT_FALSE(enOrdre.Messages.empty());
        if (!c.Leve) ComparerTablesLectureSimultanee(*enOrdre.Base, *cote.Base);
    }
}

}  // namespace
