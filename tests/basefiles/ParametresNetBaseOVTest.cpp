/*
 * Checks how a base's parameter content is written, read back and refused, along with the time
 * grid conversion, the creation parameters and the helpers for file names and copies. Content
 * comes either from Ecrire, which runs the real writer, or from ContenuDeVersion, which assembles
 * the layout of a chosen version by hand. Either kind goes to Lire on a separate
 * TBaseParametresEssai, so nothing the source holds in its own base can hide a reading fault. The
 * old time grid is shared outside those bases, so the conversion test resets it between its two
 * halves.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "basefiles/ParametresNetBaseOV.h"
#include "foundation/types/BinaryFormatter.h"
#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresTemps.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/ConversionGrilleHoraire.h"
#include "netforms/NetBaseOV.h"
#include "support/ContexteAppelEssai.h"
#include "support/NetBaseFactice.h"

using namespace orv;
using orv::test::TPersonnalisationFactice;

namespace {

// A planning base and its net base at the version the content is read with.
struct TBaseParametresEssai {
    explicit TBaseParametresEssai(TypeVersion AVersion = {10, 0, 5}, TypeOptionsNetBase AOptions = 0) {
        Base = TBaseXi::Creer<TBaseXiOV>(0, nullptr);
        Appel.emplace(Base.get(), AppelantServeur());
        // Base and Appel come first because the net base is given the raw Base pointer. The
        // caller's options are added to the fixed one, so a test can ask for grid conversion
        // without restating it.
        NetBase = std::make_unique<TNetBaseOV>(
            0, nullptr, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationFactice>()),
            cOptionNetBaseSansDateEcriture | AOptions, Base.get());
        NetBase->SetVersion(AVersion, true);
    }
    QByteArray Bloc(int ARang) {
        // Writes one block alone, with the same encoding and flag as Ecrire and Lire, so its bytes
        // can be compared with a slice of the full content or joined into a hand-made one.
        TBinaryFormatter f(TEncoding::UTF8(), true);
        NetBase->Bloc(ARang)->Ecrire(&f);
        return f.GetStream()->Memoire()->Donnees();
    }
    QByteArray Ecrire() {
        TBinaryFormatter f(TEncoding::UTF8(), true);
        EcrireParametresBase(&f, NetBase.get());
        return f.GetStream()->Memoire()->Donnees();
    }
    // The cause of the abandon, PasDErreur when read; AReste: bytes left unread.
    TypeCauseAbandonLecture Lire(const QByteArray& AOctets, int64_t* AReste = nullptr) {
        TBinaryFormatter f(TEncoding::UTF8(), true);
        f.GetStream()->Memoire()->Charger(AOctets);
        // Only an abandon becomes a return value. Any other exception leaves Lire, which is how
        // tests tell a refused version from damaged content. After an abandon AReste is not
        // written.
        try {
            LireParametresBase(&f, NetBase.get());
        } catch (const EExceptionAbandonLecture& e) {
            return e.Cause();
        }
        if (AReste) *AReste = f.GetStream()->Reste();
        return TypeCauseAbandonLecture::PasDErreur;
    }

    // Members are destroyed in reverse order, so NetBase and Appel go before the Base they were
    // built on. Keep this declaration order.
    std::unique_ptr<TBaseXiOV> Base;
    std::optional<test::TAppelEssai> Appel;  // the server's own work, until a call names another
    std::unique_ptr<TNetBaseOV> NetBase;
};

QByteArray EnteteParametres(std::initializer_list<uint16_t> AMots) {
    // Words are stored low byte first and the rest of the header stays zero: {10, 0, 5} starts 0A
    // 00 00 00 05 00, and adding a fourth word 0 gives the same bytes. The list must fit, at two
    // bytes a word.
    QByteArray o(cTailleEnteteParametresBase, '\0');
    int i = 0;
    for (uint16_t m : AMots) {
        o[i] = char(m & 0xFF);
        o[i + 1] = char(m >> 8);
        i += 2;
    }
    return o;
}

QByteArray U32(uint32_t v) {
    QByteArray o(4, '\0');
    // Low byte first, as in the header: 20 becomes 14 00 00 00.
    for (int i = 0; i < 4; ++i) o[i] = char((v >> (8 * i)) & 0xFF);
    return o;
}

const QByteArray cFinParametresEssai = QByteArray::fromHex("0400000003") + "FIN";
const QByteArray cCanariEssai = QByteArray::fromHex("ABCDEFFF");

// The establishment heading as bases before 10.0.1 hold it: name, empty logo, flags and
// five empty lines.
QByteArray BlocEtablissementAncien() {
    // Nothing here records the block's total length, so the reader must consume exactly these
    // fields or everything after them is read at the wrong offset.
    TBinaryFormatter f(TEncoding::UTF8(), true);
    f.WriteString(u"ETAB"_qs);
    f.WriteCardinal(0);
    f.WriteBoolean(false);
    f.WriteCardinal(0);
    f.WriteCardinal(0);
    for (int i = 0; i < 4; ++i) f.WriteBoolean(false);
    f.WriteCardinal(0);
    for (int i = 0; i < 5; ++i) {
        f.WriteString({});
        f.WriteBoolean(false);
        f.WriteString({});
        f.WriteWord(0);
        f.WriteWord(0);
        f.WriteInteger(0);
    }
    return f.GetStream()->Memoire()->Donnees();
}

// The content of version AVersion, with each block in the form the reading base reads,
// and exactly the optional parts that version holds.
QByteArray ContenuDeVersion(TBaseParametresEssai& ASource, uint8_t A, uint8_t B, uint8_t C) {
    const TypeVersion v{A, B, C};
    QByteArray o = EnteteParametres({A, B, C, 0});
    // The limits below are independent and combine. 7.2.0 gets these two values, the obsolete
    // block and the old heading, but not blocks 3, 2 and 4; 9.5.0 gets the old heading and block
    // 3; 10.0.5 gets blocks 3, 2 and 4 alone after the canary.
    if (v < TypeVersion{8, 0, 0}) o += U32(20) + U32(10);
    // This is the order of the blocks in the content, not of their ranks, and it must follow the
    // reader's.
    for (int rang : {7, 9, 8, 10, 5, 0, 6}) o += ASource.Bloc(rang);
    o += cCanariEssai;
    if (v < TypeVersion{9, 0, 0}) o += QByteArray(cTailleBlocObsoleteParametres, '\x55') + cCanariEssai;
    if (v < TypeVersion{10, 0, 1}) o += BlocEtablissementAncien();
    if (v >= TypeVersion{9, 0, 0}) o += ASource.Bloc(3);
    if (v >= TypeVersion{10, 0, 0}) o += ASource.Bloc(2) + ASource.Bloc(4);
    return o + cFinParametresEssai;
}

}  // namespace

TEST(ParametresNetBaseOV, ContentStartsWithItsVersionWordsAndEndsWithFin) {
    TBaseParametresEssai base({10, 0, 5});
    // The properties block's identity card holds the second it was written at: taken
    // before and after the content, it is one of the two, whichever second ticked between.
    const QByteArray proprietesAvant = base.Bloc(4);
    const QByteArray o = base.Ecrire();
    const QByteArray proprietesApres = base.Bloc(4);
    EXPECT_EQ(o.left(cTailleEnteteParametresBase).toHex(), EnteteParametres({10, 0, 5, 0}).toHex());
    EXPECT_TRUE(o.endsWith(cFinParametresEssai));
    // The canary follows the scheduled-tasks block, before the translation changes.
    const QByteArray suite = cCanariEssai + base.Bloc(3) + base.Bloc(2);
    EXPECT_TRUE(o.endsWith(suite + proprietesAvant + cFinParametresEssai) ||
                o.endsWith(suite + proprietesApres + cFinParametresEssai));

    TBaseParametresEssai lecteur;
    // Lire sets this only when reading succeeds, so -1 cannot pass for fully consumed content.
    int64_t reste = -1;
    EXPECT_EQ(lecteur.Lire(o, &reste), TypeCauseAbandonLecture::PasDErreur);
    EXPECT_EQ(reste, 0);
}

TEST(ParametresNetBaseOV, EachVersionHoldsExactlyItsBlocks) {
    struct Cas {
        uint8_t A, B, C;
        bool Conversion;
    };
    // The versions fall on different sides of the layout limits in ContenuDeVersion. 10.0.4 has
    // the same layout as 10.0.5 and differs only in the conversion flag.
    for (const Cas& c : {Cas{10, 0, 5, false}, Cas{10, 0, 4, true}, Cas{10, 0, 0, true}, Cas{9, 5, 0, true},
                         Cas{8, 5, 0, true}, Cas{7, 2, 0, true}}) {
        SCOPED_TRACE(testing::Message() << int(c.A) << '.' << int(c.B) << '.' << int(c.C));
        TBaseParametresEssai source;
        const QByteArray contenu = ContenuDeVersion(source, c.A, c.B, c.C);
        TBaseParametresEssai lecteur;
        int64_t reste = -1;
        EXPECT_EQ(lecteur.Lire(contenu, &reste), TypeCauseAbandonLecture::PasDErreur);
        EXPECT_EQ(reste, 0);
        // The reader was built at 10.0.5 without this option, so it is the reading of older
        // content that turns it on.
        EXPECT_EQ(lecteur.NetBase->Option(onb_Conversion), c.Conversion);
    }
    // 9.5.0 read as 10.0.0 would want two more blocks; read as 8.x, the obsolete block.
    TBaseParametresEssai source;
    QByteArray contenu = ContenuDeVersion(source, 9, 5, 0);
    // Six bytes cover the three version words; the blocks stay those of 9.5.0. The reader then
    // meets the end marker where block 2 should start, and the exception has to be one that Lire
    // does not turn into a cause.
    contenu.replace(0, 6, EnteteParametres({10, 0, 0}).left(6));
    TBaseParametresEssai lecteur;
    EXPECT_ANY_THROW(lecteur.Lire(contenu));
}

TEST(ParametresNetBaseOV, RefusalsGiveTheirCause) {
    TBaseParametresEssai source;
    // Byte 4 is the low byte of the third word, so 10.0.5 becomes 10.0.6 with otherwise valid
    // content.
    const QByteArray v1006 = ContenuDeVersion(source, 10, 0, 5).replace(4, 1, "\x06");
    QByteArray v1 = ContenuDeVersion(source, 10, 0, 5);
    v1[0] = 1;
    v1[1] = 0;
    const struct {
        const char* Nom;
        QByteArray Octets;
        TypeCauseAbandonLecture Cause;
    } cas[] = {
        {"empty", {}, TypeCauseAbandonLecture::ErreurInconnue},
        {"short header", EnteteParametres({10, 0, 5}).left(23), TypeCauseAbandonLecture::ResterSilencieux},
        {"later", v1006, TypeCauseAbandonLecture::VersionUlterieure},
        {"first word 1", v1, TypeCauseAbandonLecture::VersionTropAncienne},
        {"11.0.0", EnteteParametres({11, 0, 0}), TypeCauseAbandonLecture::VersionUlterieure},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        TBaseParametresEssai lecteur;
        EXPECT_EQ(lecteur.Lire(c.Octets), c.Cause);
    }
}

TEST(ParametresNetBaseOV, DamagedCanaryOrTruncatedContentIsAReadingError) {
    TBaseParametresEssai source;
    const QByteArray bon = ContenuDeVersion(source, 8, 5, 0);
    QByteArray canari = bon;
    // 8.5.0 content holds two canaries, and indexOf picks the first match. Only its last byte
    // changes, so the length and all later offsets stay right.
    canari.replace(canari.indexOf(cCanariEssai), 4, QByteArray::fromHex("ABCDEF00"));
    // Cutting 6 bytes leaves 2 of the 8 in the end marker, while 40 bytes stop far earlier. A
    // plain refusal would fail this test, since Lire returns it instead of throwing.
    for (const QByteArray& o : {canari, bon.left(bon.size() - 6), bon.left(40)}) {
        TBaseParametresEssai lecteur;
        EXPECT_THROW(lecteur.Lire(o), std::exception);
    }
}

TEST(ParametresNetBaseOV, AGridBeingConvertedIsRecordedAsTheOldGridAndMovesToItsTarget) {
    TBaseParametresEssai source;
    source.Base->Objet<TParametresDemiPension>()->SetDebut(8);
    const QByteArray contenu = source.Ecrire();

    TBaseParametresEssai lecteur({10, 0, 5}, cOptionNetBaseConversionGrille);
    // The target must be registered before Lire, which looks it up while converting.
    auto* cible = lecteur.Base->EnregistrerAnnexe(new TCibleConversionGrilleHoraire);
    cible->PlacesParJour = 40;
    cible->HeuresParJour = 10;
    int64_t reste = -1;
    EXPECT_EQ(lecteur.Lire(contenu, &reste), TypeCauseAbandonLecture::PasDErreur);
    EXPECT_EQ(reste, 0);
    EXPECT_EQ(AncienneGrilleHoraire().PlacesParJour, 20);
    EXPECT_EQ(AncienneGrilleHoraire().PlacesParHeure, 2);
    EXPECT_EQ(lecteur.Base->Objet<TParametresTemps>()->PlacesParJour(), 40);
    // The start moves with the grid: place 8 at 2 places an hour is 4 hours in, and at the
    // target's 40 / 10 = 4 places an hour that is place 16.
    EXPECT_EQ(lecteur.Base->Objet<TParametresDemiPension>()->Debut(), 16);

    // Without the option the grid read stays, and the old grid is left alone.
    AncienneGrilleHoraire() = TGrilleHoraire();
    TBaseParametresEssai simple;
    simple.Base->EnregistrerAnnexe(new TCibleConversionGrilleHoraire)->PlacesParJour = 40;
    EXPECT_EQ(simple.Lire(contenu), TypeCauseAbandonLecture::PasDErreur);
    EXPECT_EQ(simple.Base->Objet<TParametresTemps>()->PlacesParJour(), 20);
    EXPECT_EQ(AncienneGrilleHoraire().PlacesParJour, 0);
    // Completing after loading takes the target only for a grid being converted.
    simple.Base->Objet<TCibleConversionGrilleHoraire>()->HeuresParJour = 10;
    // The false call comes first because the true one replaces the grid, after which an unchanged
    // 20 could no longer be seen.
    CompleterParametresApresChargement(simple.Base.get(), false);
    EXPECT_EQ(simple.Base->Objet<TParametresTemps>()->PlacesParJour(), 20);
    CompleterParametresApresChargement(simple.Base.get(), true);
    EXPECT_EQ(simple.Base->Objet<TParametresTemps>()->PlacesParJour(), 40);
}

TEST(ParametresNetBaseOV, CreationParametersSetTheTimeGrid) {
    TBaseParametresEssai base;
    Ref<TSupParametrageCreationBase> p = Creer<TSupParametrageCreationBase>();
    Appliquer(p.get(), base.NetBase.get());
    // The same pointer is read again after the second Appliquer, so the new values must reach the
    // existing object rather than a replacement.
    const TParametresTemps* temps = base.Base->Objet<TParametresTemps>();
    EXPECT_EQ(temps->PlacesParJour(), 20);
    EXPECT_EQ(temps->HeuresParJour(), 10);
    EXPECT_EQ(temps->JoursOuvres()->Valeur(), 126);
    p->HeuresParJour = 8;
    p->PlacesParHeure = 4;
    p->JoursOuvres = 62;
    Appliquer(p.get(), base.NetBase.get());
    // Places per day are derived, never set directly: 8 hours at 4 places each give 32.
    EXPECT_EQ(temps->PlacesParJour(), 32);
    EXPECT_EQ(temps->JoursOuvres()->Valeur(), 62);
}

TEST(ParametresNetBaseOV, SuffixesGoBetweenNameAndExtension) {
    const struct {
        const char16_t* Suffixe;
        const char16_t* Avant;
        const char16_t* Apres;
    } cas[] = {
        {u"_SAUV", u"/d/Planning.orv", u"/d/Planning_SAUV.orv"},
        {u"  ", u"/d/Planning.orv", u"/d/Planning.orv"},
        {u"_X", u"/d.v/Planning", u"/d.v/Planning_X"},
    };
    for (const auto& c : cas) {
        QString nom = QString::fromUtf16(c.Avant);
        InsererSuffixe(QString::fromUtf16(c.Suffixe), nom);
        EXPECT_EQ(nom, QString::fromUtf16(c.Apres));
    }
    QString nom = u"Planning.orv"_qs;
    // The fourth version number, 2, does not appear in the name.
    SuffixeVersion(TypeVersion{9, 5, 0, 2}, nom);
    EXPECT_EQ(nom, u"Planning_V_9_5_0.orv"_qs);
}

TEST(ParametresNetBaseOV, CopyReplacesOnlyWhenAsked) {
    QTemporaryDir d;
    const QString a = d.filePath(u"a"_qs), b = d.filePath(u"b"_qs);
    // Each QFile closes at the end of its pass, so both texts are on disk before the copies start.
    for (const auto& [chemin, texte] : {std::pair{a, "A"}, std::pair{b, "B"}}) {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texte);
    }
    EXPECT_FALSE(CopierFichier(a, b, 0));
    EXPECT_TRUE(CopierFichier(a, b, 1));
    QFile f(b);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "A");
    // With 0 the copy still succeeds when the destination does not exist; the flag matters only
    // for an existing file.
    EXPECT_TRUE(CopierFichier(a, d.filePath(u"c"_qs), 0));
}
