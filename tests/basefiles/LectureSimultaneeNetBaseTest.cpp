// A planning base file read with its independent sections side by side gives what the
// read in file order gives: the same tables, numbers, idents and index order, the same
// errors, the same exception for a damaged section.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <typeinfo>

#include "basefiles/FormatNetBase.h"
#include "foundation/runtime/AccesLecture.h"
#include "foundation/runtime/ChargementSerie.h"
#include "foundation/runtime/FilsDeFond.h"
#include "foundation/types/FluxArrivant.h"
#include "load/DeclarationLecture.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Famille.h"
#include "model/planning/ReferencesCours.h"
#include "model/reference/Calendrier.h"
#include "model/schema/BaseXiOV.h"
#include "model/sql/StructureTable.h"
#include "netforms/FormesNetPlanning.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetCours.h"
#include "netforms/NetParametresOV.h"
#include "netforms/NetTablesSites.h"
#include "netforms/NetXiOV.h"
#include "persistance/FichiersCompagnons.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/GenerateurPlanning.h"
#include "support/NetBaseFactice.h"
#include "support/SourceOctets.h"
#include "xi/IndexComparaison.h"

using namespace orv;

namespace {

const TypeVersion cVersionLectureSimultanee{10, 0, 5};

Ref<IPersonnalisationNetBase> PersonnalisationLectureSimultanee() {
    return Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>(cVersionLectureSimultanee));
}

// ADescription's planning, altered by AChanger, written as a base file.
QByteArray ImagePlanningLectureSimultanee(const test::TDescriptionPlanning& ADescription,
                                          const std::function<void(TBaseXiOV&)>& AChanger = {}) {
    test::DefinirInformationApplication(cVersionLectureSimultanee);
    DeclarerFormesNetPlanning();
    test::TPlanningGenere p = test::GenererPlanning(ADescription);
    if (AChanger) AChanger(*p.Base);
    TNetBaseOV net(0, nullptr, PersonnalisationLectureSimultanee(), 0, p.Base.get());
    net.SetVersion(cVersionLectureSimultanee, true);
    net.InstancierSelonVersion();
    TMemoryStream flux;
    net.Fichier()->EcrireBase(&net, &flux);
    return flux.Donnees();
}

// A planning with enough students and guardians that their sections and the link between
// them (which consults both) make a few chains, and resources, courses and their
// relations beside them; AChanger alters the generated base before it is written.
QByteArray ImageLectureSimultaneeChangee(const std::function<void(TBaseXiOV&)>& AChanger) {
    test::TDescriptionPlanning d = test::TDescriptionPlanning::Minuscule();
    d.Tailles.Eleves = 120;
    d.Tailles.Responsables = 80;
    d.Tailles.Professeurs = 12;
    d.Tailles.Salles = 8;
    d.Tailles.Cours = 60;
    return ImagePlanningLectureSimultanee(d, AChanger);
}

// The planning as generated, written once.
const QByteArray& ImageLectureSimultanee() {
    static const QByteArray image = ImageLectureSimultaneeChangee({});
    return image;
}

// The planning whose rows name every table their references may name, written once.
[[maybe_unused]] const QByteArray& ImageToutesReferencesLectureSimultanee() {
    static const QByteArray image =
        ImagePlanningLectureSimultanee(test::TDescriptionPlanning::ToutesReferences());
    return image;
}

// Where the data section named ANom has its name and its content in AImage (after the
// marker, name, class and size; each string a 32-bit count then its bytes); -1 when none.
struct TPlaceSectionLectureSimultanee {
    int64_t Nom = -1;
    int64_t Contenu = -1;
};

TPlaceSectionLectureSimultanee PlaceSectionLectureSimultanee(const QByteArray& AImage,
                                                             const QByteArray& ANom) {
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
    const int32_t longueurClasse = int32_t(uint8_t(AImage[classe])) | int32_t(uint8_t(AImage[classe + 1]))
                                                                          << 8;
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

// Stands for the weightings service: makes the weighting in the base read, and counts.
class TServicePonderationLectureSimultanee : public TObjetInterfacable, public virtual IServicePonderation {
    ORV_INTERFACES(TObjetInterfacable, IServicePonderation)
public:
    TServicePonderationLectureSimultanee() : TObjetInterfacable(true) {}
    void CreerPonderation(int32_t ANumerateur, int32_t ADenominateur,
                          TNumero<TXiPonderation>& ANumeroCree) override {
        ++Appels;
        auto* ponderations = Base->Objet<TXiPonderation>();
        TypePonderation p;
        ponderations->InitialiserArticle(&p);
        p.Numerateur = ANumerateur;
        p.Denominateur = ADenominateur;
        ANumeroCree = ponderations->AjouterArticle(p);
    }
    // Never called while a base is read.
    void ModifierPonderation(TNumero<TXiPonderation>, int32_t, int32_t) override {}
    void SupprimerPonderation(TNumero<TXiPonderation>) override {}
    Ref<IResultat> SupprimerTableauPonderations(const TTableauNumeros<TXiPonderation>&,
                                                TypeOptionOperationTableau) override {
        return nullptr;
    }
    TBaseXiOV* Base = nullptr;
    int Appels = 0;
};

class TProxyPonderationLectureSimultanee : public TProxyServiceInvocable {
    ORV_CLASSE(TProxyPonderationLectureSimultanee, TProxyServiceInvocable)
public:
    void Invoquer(int32_t, IInterface*, const QByteArray&, QByteArray&, TPoigneeAppel) override {}
};

// The services that make missing initial records, for the bases they serve: weightings
// through the base's list, calendars through the declared creation.
struct TServicesLectureSimultanee {
    TListeProxiesServicesInvocables Liste;
    Ref<TServicePonderationLectureSimultanee> Ponderations{Creer<TServicePonderationLectureSimultanee>()};
    Ref<TProxyPonderationLectureSimultanee> Proxy{Creer<TProxyPonderationLectureSimultanee>()};
    int AppelsCalendrier = 0;

    TServicesLectureSimultanee() {
        Proxy->SetService(Ref<IInterface>(static_cast<IServicePonderation*>(Ponderations.get())));
        Liste.SetProxy(IServicePonderation::IID, Ref<IProxyServiceInvocable>(Proxy.get()));
    }
    ~TServicesLectureSimultanee() { DeclarerCreationCalendrierOV({}); }
    int Appels() const { return AppelsCalendrier + Ponderations->Appels; }
    // ABase's services from now on.
    void Servir(TBaseXiOV& ABase) {
        Ponderations->Base = &ABase;
        ABase.SetProxiesServices(&Liste);
        DeclarerCreationCalendrierOV(
            [this](TBaseXiOV& AServie, const QString& ALibelle, uint32_t, bool ADefaut) {
                ++AppelsCalendrier;
                auto* calendriers = AServie.Objet<TXiCalendrier>();
                TypeCalendrier c;
                calendriers->InitialiserArticle(&c);
                c.Libelle = ALibelle;
                c.EstParDefaut = ADefaut;
                return calendriers->AjouterArticle(c);
            });
    }
};

// ASeuil: the bytes reading side by side must spare (0: whenever sections may be;
// beyond the file: never). AServices: the base's services, when it has them. AEnSerie:
// the load's serial switch, whatever the process's default. AUtilisateurDeLaBase: the
// base asks for its connected user as the server's does (the call's, else the
// supervisor of the users base registered), rather than a fixed one.
TLectureSimultanee LireLectureSimultanee(const QByteArray& AImage, int64_t ASeuil,
                                         TServicesLectureSimultanee* AServices = nullptr,
                                         bool AEnSerie = false,
                                         const std::function<void(TNetBaseOV&)>& AAvantLecture = {},
                                         bool AUtilisateurDeLaBase = false) {
    TPorteeChargement portee(AEnSerie);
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
    if (!AUtilisateurDeLaBase) l.Connecte = Creer<test::TGestionUtilisateurConnecteFactice>(1u, 1u);
    l.Base = TBaseXi::Creer<TBaseXiOV>(0, l.Connecte.get(), TSchemaBaseXiOV::Planning());
    if (AServices) AServices->Servir(*l.Base);
    l.NetBase =
        std::make_unique<TNetBaseOV>(0, nullptr, PersonnalisationLectureSimultanee(), 0, l.Base.get());
    if (AAvantLecture) AAvantLecture(*l.NetBase);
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

// The file's bytes from a slow source, a small run at a time, ending after ACoupure of
// them (all when negative) while the whole image is announced.
class TFournisseurLentLectureSimultanee : public TFournisseurFluxLecture {
public:
    TFournisseurLentLectureSimultanee(const QByteArray& AOctets, int64_t ACoupure, int64_t AMorceau)
        : FSource(AOctets,
                  ACoupure < 0 ? test::TSourceOctets::Fin::Normale : test::TSourceOctets::Fin::Courte,
                  ACoupure, std::chrono::microseconds(20)),
          FTaille(AOctets.size()),
          FMorceau(AMorceau) {}

protected:
    std::unique_ptr<TStream> CreerFlux(IFichierNetBase*) override {
        auto flux = std::make_unique<TFluxArrivant>();
        flux->Recevoir(FSource, FTaille, FMorceau);
        return flux;
    }

private:
    test::TSourceOctets FSource;
    int64_t FTaille;
    int64_t FMorceau;
};

// A read of the base file over bytes arriving in runs of AMorceau from a slow source that
// ends after ACoupure of them (all when negative): the base is first read whole from its
// file, emptied, then read again from the slow source.
TLectureSimultanee LireLectureSimultaneeLente(const QByteArray& AImage, int64_t ASeuil, int64_t ACoupure,
                                              int64_t AMorceau) {
    TPorteeChargement portee(false);
    TLectureSimultanee l = LireLectureSimultanee(ImageLectureSimultanee(), int64_t(1) << 40);
    EXPECT_EQ(l.Exception, "");
    const int64_t seuilAvant = TNetDatabaseFormatter::EpargneLectureParallele;
    TNetDatabaseFormatter::EpargneLectureParallele = ASeuil;
    l.Messages.clear();
    l.NetBase->InitialiserApresChargement();
    Ref<IErreur> resultat;
    try {
        l.NetBase->LireBase(
            Ref<IFournisseurFluxLecture>(Creer<TFournisseurLentLectureSimultanee>(AImage, ACoupure, AMorceau))
                .get(),
            nullptr, resultat);
    } catch (const EExceptionNet& e) {
        // The provider's own error may have no message: its class tells it.
        l.Exception = std::string(typeid(e).name()) + ": " + e.Message().toStdString();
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

// The forms of the large tables, and of the small ones before the students, tell what
// their read touches, so that none of them holds back the sections after it.
TEST_F(LectureSimultaneeNetBaseTest, TheLargeFormsTellWhatTheirReadTouches) {
    TLectureSimultanee l = LireLectureSimultanee(ImageLectureSimultanee(), int64_t(1) << 40);
    // The parameters' section holds nothing: its blocks come with the file's head.
    {
        TDeclarationLecture declaration;
        ASSERT_NE(l.NetBase->GetNetDonneeParNom(u"PARAMBASE"_qs), nullptr);
        EXPECT_TRUE(
            TAccesLectureDonnee::Declaration(l.NetBase->GetNetDonneeParNom(u"PARAMBASE"_qs), declaration));
        EXPECT_TRUE(declaration.Consultes().empty());
    }
    for (const char* nom :
         {"ELEVE", "RSP", "REB", "RESSOURCE", "RelationRessourceEleve", "QUOTITEPROF",
          "DISPONIBILITERESSOURCE", "COURS", "RELATIONCOURS", "RELATIONFAMILLE", "PROTECTIONCOURS",
          "DISPONIBILITECOURS", "LIBELLESALLE", "SOURCEIMPORTAUTO",
          // the small lists before the students
          "COUTHORAIRE", "JOURFERIE", "LPA", "VILMOTH", "MATIERE", "MEMOCOURS", "MODALITEADMISSION", "PAYS",
          "LIEU", "PERSONNEL", "CALENDRIER", "FAMILLE", "FICHIEREXTERNE", "PONDERATION"}) {
        SCOPED_TRACE(nom);
        TCustomNetDonnee* donnee = l.NetBase->GetNetDonneeParNom(QString::fromLatin1(nom));
        ASSERT_NE(donnee, nullptr);
        TDeclarationLecture declaration;
        EXPECT_TRUE(TAccesLectureDonnee::Declaration(donnee, declaration));
        // with records, so that the reads compared below go through its conversion
        auto* table = dynamic_cast<TNetXi*>(donnee);
        ASSERT_NE(table, nullptr);
        EXPECT_GT(table->NombreArticles(), 0);
    }
}

// A form that tells what its read touches names every table its records refer to (the
// foreign keys of its SQL description): one left out would be read while it fills.
TEST_F(LectureSimultaneeNetBaseTest, AFormThatTellsWhatItTouchesNamesTheTablesItRefersTo) {
    TLectureSimultanee l = LireLectureSimultanee(ImageLectureSimultanee(), int64_t(1) << 40);
    TNetBaseOV& net = *l.NetBase;
    // Each table stands in the SQL structures under its class name and its SQL name.
    std::vector<std::unique_ptr<TStructureTable>> structures;
    std::map<const TStructureTable*, const void*> contenus;
    TypeStructuresTables parNom;
    for (int32_t i = 0; i < net.NombreNetTables(); ++i) {
        auto* t = dynamic_cast<TNetXiOV*>(net.GetNetTableParNum(i));
        if (!t || !t->Table()) continue;
        auto& s =
            structures.emplace_back(std::make_unique<TStructureTable>(TypeFormatSpecifiqueSQL::FSSQL_Aucun));
        s->AjouterChamp<TStructureChampCardinal>(u"IDENT"_qs);
        contenus[s.get()] = t->Table();
        parNom.insert(t->Table()->ClassName(), s.get());
        TStructureTable description(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
        if (t->DeclarerStructureSQL({}, description)) parNom.insert(description.NomTable(), s.get());
    }
    int32_t verifiees = 0;
    for (int32_t i = 0; i < net.NombreNetTables(); ++i) {
        auto* t = dynamic_cast<TNetXiOV*>(net.GetNetTableParNum(i));
        TDeclarationLecture declaration;
        if (!t || !t->Table() || !TAccesLectureDonnee::Declaration(t, declaration)) continue;
        const std::vector<const void*>& consultes = declaration.Tables;
        TStructureTable description(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
        if (!t->DeclarerStructureSQL(parNom, description)) continue;
        SCOPED_TRACE(t->Nom().toStdString());
        for (int32_t k = 0; k < description.NombreContraintesFK(); ++k) {
            const TStructureContrainteFK* fk = description.GetContrainteFK(k);
            const void* cible = contenus[fk->TableFK()];
            if (cible == t->Table()) continue;
            EXPECT_NE(std::find(consultes.begin(), consultes.end(), cible), consultes.end())
                << fk->Nom().toStdString();
            ++verifiees;
        }
    }
    EXPECT_GT(verifiees, 20);
}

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

// Where two images first differ, -1 when they are the same bytes.
int64_t PremierEcartLectureSimultanee(const QByteArray& A, const QByteArray& B) {
    const auto ecart = std::mismatch(A.begin(), A.end(), B.begin(), B.end());
    return ecart.first == A.end() && ecart.second == B.end() ? -1 : ecart.first - A.begin();
}

// The demo planning and one of the university's shape (the preset's large counts a
// fortieth, its short lists whole: the whole preset takes minutes under the sanitizers),
// each written once: read in series, and read with its sections side by side, each writes
// back the very bytes it was read from.
TEST_F(LectureSimultaneeNetBaseTest,
       TheDemoAndUniversityPlanningsReadInSeriesOrSideBySideWriteTheirOwnBytes) {
    const struct {
        const char* Nom;
        test::TDescriptionPlanning Description;
    } cas[] = {
        {"demo", test::TDescriptionPlanning::Demo()},
        {"university", test::ReduireDescriptionPlanning(test::TDescriptionPlanning::Universite(), 40)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        const QByteArray image = ImagePlanningLectureSimultanee(c.Description);
        TLectureSimultanee serie = LireLectureSimultanee(image, 0, nullptr, true);
        const int64_t sections = TNetDatabaseFormatter::SectionsLuesEnParallele();
        TLectureSimultanee cote = LireLectureSimultanee(image, 0);
        EXPECT_GE(TNetDatabaseFormatter::SectionsLuesEnParallele() - sections, 3);
        EXPECT_EQ(serie.Exception, "");
        EXPECT_EQ(cote.Exception, "");
        EXPECT_EQ(cote.Messages, serie.Messages);
        for (TLectureSimultanee* l : {&serie, &cote}) {
            const QByteArray relue = ImageDeLectureSimultanee(*l);
            EXPECT_EQ(PremierEcartLectureSimultanee(image, relue), -1)
                << (l == &serie ? "in series, " : "side by side, ") << image.size() << " bytes written, "
                << relue.size() << " written back";
        }
    }
}

// A load in series starts no work beside it, and a load side by side on a pool of one
// thread, or of none, takes back what no thread began: each ends as the read in order,
// over the whole file and over bytes still arriving.
TEST_F(LectureSimultaneeNetBaseTest, InSeriesOrOnASmallPoolTheLoadEndsAsInOrder) {
    const QByteArray& image = ImageLectureSimultanee();
    TLectureSimultanee enOrdre = LireLectureSimultanee(image, int64_t(1) << 40);
    const QByteArray attendue = ImageDeLectureSimultanee(enOrdre);
    {
        SCOPED_TRACE("in series");
        const int64_t sections = TNetDatabaseFormatter::SectionsLuesEnParallele();
        const uint64_t tables = TNetXi::NombreLecturesEnParallele();
        TLectureSimultanee serie = LireLectureSimultanee(image, 0, nullptr, true);
        EXPECT_EQ(TNetDatabaseFormatter::SectionsLuesEnParallele(), sections);
        EXPECT_EQ(TNetXi::NombreLecturesEnParallele(), tables);
        EXPECT_EQ(serie.Exception, "");
        EXPECT_EQ(enOrdre.Messages, serie.Messages);
        ComparerTablesLectureSimultanee(*enOrdre.Base, *serie.Base);
        EXPECT_EQ(attendue, ImageDeLectureSimultanee(serie));
    }
    for (const size_t fils : {size_t(1), size_t(0)}) {
        SCOPED_TRACE(fils);
        const size_t avant = TTacheDeFond::LimiterFils(fils);
        TLectureSimultanee cote = LireLectureSimultanee(image, 0);
        TLectureSimultanee lente = LireLectureSimultaneeLente(image, 0, -1, 1000);
        TTacheDeFond::LimiterFils(avant);
        for (TLectureSimultanee* l : {&cote, &lente}) {
            EXPECT_EQ(l->Exception, "");
            EXPECT_EQ(enOrdre.Messages, l->Messages);
            ComparerTablesLectureSimultanee(*enOrdre.Base, *l->Base);
            EXPECT_EQ(attendue, ImageDeLectureSimultanee(*l));
        }
    }
}

// Pairs by name: a form, and a table (its net datum's name) or a parameter block (its
// class name) that its read consults.
using TypeAccesNommesLectureSimultanee = std::set<std::pair<QString, QString>>;

// The base being read under observation, the pairs taken as left out of the forms'
// declarations, and the pairs the observer signalled.
std::mutex s_VerrouAccesLectureSimultanee;
TNetBaseOV* s_NetAccesLectureSimultanee = nullptr;
TypeAccesNommesLectureSimultanee s_RetraitsLectureSimultanee;
TypeAccesNommesLectureSimultanee s_AccesLectureSimultanee;  // under the lock

// The name of what fills or is AContenu in ANet: a net table's, or a block's class. The
// tables and blocks stay as they are while the sections are read.
QString NomAccesLectureSimultanee(TNetBaseOV& ANet, const void* AContenu) {
    for (int32_t i = 0; i < ANet.NombreNetTables(); ++i)
        if (TNetXi* t = ANet.GetNetTableParNum(i); t && t->Table() == AContenu) return t->Nom();
    for (int32_t i = 0; i < ANet.BaseXiOV()->NombreParametresBase(); ++i)
        if (TParametresBase* p = ANet.BaseXiOV()->GetParametresBaseFromIndex(i); p == AContenu)
            return p->ClassName();
    return u"?"_qs;
}
void NoterAccesLectureSimultanee(const void* AContenu, const void* AAtteint) {
    const std::pair<QString, QString> acces{
        NomAccesLectureSimultanee(*s_NetAccesLectureSimultanee, AContenu),
        NomAccesLectureSimultanee(*s_NetAccesLectureSimultanee, AAtteint)};
    std::lock_guard verrou(s_VerrouAccesLectureSimultanee);
    s_AccesLectureSimultanee.insert(acces);
}
bool RetirerAccesLectureSimultanee(const void* AContenu, const void* AAtteint) {
    return s_RetraitsLectureSimultanee.count(
        {NomAccesLectureSimultanee(*s_NetAccesLectureSimultanee, AContenu),
         NomAccesLectureSimultanee(*s_NetAccesLectureSimultanee, AAtteint)});
}

// AOptions on for ANet's read.
void OptionsAccesLectureSimultanee(TNetBaseOV& ANet, TypeOptionsNetBase AOptions) {
    for (int32_t o = 0; o < NombreOptionsNetBase; ++o)
        if (AOptions & (TypeOptionsNetBase(1) << o)) ANet.ActiverOption(o);
    // The courses of a base read in another grid record the places they moved.
    if (AOptions & cOptionNetBaseConversionGrille)
        ANet.BaseXiOV()->EnregistrerAnnexe(new TDonneePourConversionGrilleHoraire);
}

// The contents reached beyond their declarations by a load side by side, each pair of
// ARetraits taken as left out of its form's declaration; AOptions: the net base's options
// for the read.
[[maybe_unused]] TypeAccesNommesLectureSimultanee AccesNonDeclaresLectureSimultanee(
    const QByteArray& AImage, const TypeAccesNommesLectureSimultanee& ARetraits,
    TypeOptionsNetBase AOptions) {
    s_AccesLectureSimultanee.clear();
    s_RetraitsLectureSimultanee = ARetraits;
    const TSignalementAcces avant = DefinirSignalementAcces(&NoterAccesLectureSimultanee);
    DefinirRetraitAcces(&RetirerAccesLectureSimultanee);
    TLectureSimultanee l = LireLectureSimultanee(AImage, 0, nullptr, false, [AOptions](TNetBaseOV& ANet) {
        s_NetAccesLectureSimultanee = &ANet;
        OptionsAccesLectureSimultanee(ANet, AOptions);
    });
    DefinirRetraitAcces(nullptr);
    DefinirSignalementAcces(avant);
    s_NetAccesLectureSimultanee = nullptr;
    EXPECT_EQ(l.Exception, "");
    return s_AccesLectureSimultanee;
}

// What each form of ANet declares its read consults, by name: the tables, or the blocks.
[[maybe_unused]] TypeAccesNommesLectureSimultanee DeclaresLectureSimultanee(TNetBaseOV& ANet, bool ABlocs) {
    TypeAccesNommesLectureSimultanee declares;
    for (int32_t i = 0; i < ANet.NombreNetTables(); ++i) {
        TNetXi* t = ANet.GetNetTableParNum(i);
        TDeclarationLecture declaration;
        if (!t || !t->Table() || !TAccesLectureDonnee::Declaration(t, declaration)) continue;
        // Lookups by number or key are observed at the record table's root: the same address.
        EXPECT_EQ(static_cast<const void*>(static_cast<TXi*>(t->Table())),
                  static_cast<const void*>(t->Table()));
        for (const void* c : ABlocs ? declaration.Blocs : declaration.Tables)
            declares.insert({t->Nom(), NomAccesLectureSimultanee(ANet, c)});
    }
    return declares;
}

// Each form read beside others with its declaration reaches nothing else; with the tables
// or blocks it declares left out, the observer catches it at one of them, and with that one
// alone left out, at it alone. A read and its after-read step are both checked; the time
// parameters are read by the forms that convert a base written in another grid, the
// configuration by the after-read steps of the families.
TEST_F(LectureSimultaneeNetBaseTest, AReadBesideOthersThatReachesATableOrBlockItLeftOutIsCaught) {
#ifndef ORV_ACCES_OBSERVES
    GTEST_SKIP() << "optimised build: reads are not observed";
#else
    const QByteArray& image = ImageLectureSimultanee();
    struct TCas {
        const char* Nom;
        TypeOptionsNetBase Options;
        bool Blocs;  // the blocks declared, else the tables
    };
    for (const TCas& c :
         {TCas{"tables", 0, false}, TCas{"tables, old grid", cOptionNetBaseConversionGrille, false},
          TCas{"blocks, old grid", cOptionNetBaseConversionGrille, true}}) {
        SCOPED_TRACE(c.Nom);
        EXPECT_EQ(AccesNonDeclaresLectureSimultanee(image, {}, c.Options),
                  TypeAccesNommesLectureSimultanee{});
        // What the forms declare for a read with these options.
        TLectureSimultanee l =
            LireLectureSimultanee(image, int64_t(1) << 40, nullptr, false,
                                  [&c](TNetBaseOV& ANet) { OptionsAccesLectureSimultanee(ANet, c.Options); });
        const TypeAccesNommesLectureSimultanee tous = DeclaresLectureSimultanee(*l.NetBase, c.Blocs);
        std::set<QString> formes;
        for (const auto& [forme, consulte] : tous) formes.insert(forme);
        ASSERT_GT(formes.size(), c.Blocs ? 3u : 20u);
        std::map<QString, QString> unParForme;
        for (const auto& [forme, consulte] : AccesNonDeclaresLectureSimultanee(image, tous, c.Options))
            unParForme.emplace(forme, consulte);
        // The generated staff name no civility and no user copy: their form reaches nothing.
        formes.erase(u"PERSONNEL"_qs);
        for (const QString& forme : formes) EXPECT_TRUE(unParForme.count(forme)) << forme.toStdString();
        const TypeAccesNommesLectureSimultanee retraits(unParForme.begin(), unParForme.end());
        EXPECT_EQ(AccesNonDeclaresLectureSimultanee(image, retraits, c.Options), retraits);
    }
#endif
}

// The references no row of ABase sets, as "TXiCours.Proprietaire -> TXiCopieUtilisateur": for
// each table, each reference its rows may carry and each table that reference may name, when
// no row names an article there; "TXiCours : vide" for a table without rows.
[[maybe_unused]] std::set<std::string> ReferencesNonPoseesLectureSimultanee(TBaseXiOV& ABase) {
    std::set<std::string> r;
    for (int32_t i = 0; i < ABase.NombreTables(); ++i) {
        TXiClientServeur_* t = ABase.GetTableFromIndex(i);
        if (t->NombreArticles() == 0) {
            r.insert(t->ClassName().toStdString() + " : vide");
            continue;
        }
        for (const auto& reference : t->ReferencementsSortants()) {
            std::vector<TXiClientServeur_*> cibles;
            reference->TablesDest(cibles);
            std::set<TXiClientServeur_*> nommees;
            for (uint32_t n : t->Numeros()) {
                const void* article = t->ContenuArticle(t->Article(n));
                if (reference->NumeroReference(article)) nommees.insert(reference->TableDest(article));
            }
            for (TXiClientServeur_* cible : cibles)
                if (!nommees.count(cible))
                    r.insert((t->ClassName() + u'.' + reference->Champ()->FNomChamp + u" -> "_qs +
                              cible->ClassName())
                                 .toStdString());
        }
    }
    return r;
}

// Every table of a planning holds rows that name every table their references may name
// (the generator's preset), and that base is read beside others. No form reaches a table or
// block its declaration leaves out; and with all it declares left out, each form is caught
// reaching every one of them, so each declaration is put to the proof: a table a form
// reaches and does not declare would be named here, the form first.
TEST_F(LectureSimultaneeNetBaseTest, ABaseNamingEveryTableIsReadBesideOthersWithinEachFormsDeclaration) {
#ifndef ORV_ACCES_OBSERVES
    GTEST_SKIP() << "optimised build: reads are not observed";
#else
    const QByteArray& image = ImageToutesReferencesLectureSimultanee();
    {
        test::TPlanningGenere p = test::GenererPlanning(test::TDescriptionPlanning::ToutesReferences());
        EXPECT_EQ(ReferencesNonPoseesLectureSimultanee(*p.Base), std::set<std::string>{});
        // Read back, it names them all but what a session alone holds: the course a copy
        // was made from, the resource blamed for a failed placement.
        TLectureSimultanee lue = LireLectureSimultanee(image, int64_t(1) << 40);
        EXPECT_EQ(lue.Exception, "");
        EXPECT_EQ(lue.Messages, "");
        EXPECT_EQ(ReferencesNonPoseesLectureSimultanee(*lue.Base),
                  (std::set<std::string>{"TXiCours.NumeroCoursCopie -> TXiCours",
                                         "TXiCours.NumeroRessourceEchec -> TXiRessource"}));
    }
    struct TCas {
        const char* Nom;
        TypeOptionsNetBase Options;
        bool Blocs;  // the blocks declared, else the tables
    };
    for (const TCas& c :
         {TCas{"tables", 0, false}, TCas{"tables, old grid", cOptionNetBaseConversionGrille, false},
          TCas{"blocks, old grid", cOptionNetBaseConversionGrille, true}}) {
        SCOPED_TRACE(c.Nom);
        // "form -> table" for each pair of AAcces not in AHors.
        const auto noms = [](const TypeAccesNommesLectureSimultanee& AAcces,
                             const TypeAccesNommesLectureSimultanee& AHors) {
            std::set<std::string> r;
            for (const auto& [forme, atteint] : AAcces)
                if (!AHors.count({forme, atteint})) r.insert((forme + u" -> "_qs + atteint).toStdString());
            return r;
        };
        EXPECT_EQ(noms(AccesNonDeclaresLectureSimultanee(image, {}, c.Options), {}), std::set<std::string>{})
            << "reached and not declared";
        TLectureSimultanee l =
            LireLectureSimultanee(image, int64_t(1) << 40, nullptr, false,
                                  [&c](TNetBaseOV& ANet) { OptionsAccesLectureSimultanee(ANet, c.Options); });
        const TypeAccesNommesLectureSimultanee declares = DeclaresLectureSimultanee(*l.NetBase, c.Blocs);
        ASSERT_GT(declares.size(), c.Blocs ? 3u : 60u);
        EXPECT_EQ(noms(declares, AccesNonDeclaresLectureSimultanee(image, declares, c.Options)),
                  std::set<std::string>{})
            << "declared and never reached";
    }
#endif
}

// With a users base registered and the base asking for its connected user as the
// server's does, the rows read beside others (the resources first, whose defaults name an
// owner) never reach the users base, which is the main thread's: the owner is the one
// the file gives, as in the read in order.
TEST_F(LectureSimultaneeNetBaseTest, AReadBesideOthersNeverReachesTheUsersBase) {
#ifndef ORV_ACCES_OBSERVES
    GTEST_SKIP() << "optimised build: reads are not observed";
#else
    const QByteArray& image = ImageLectureSimultanee();
    TLectureSimultanee enOrdre = LireLectureSimultanee(image, int64_t(1) << 40);
    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.Enregistrer(utilisateurs.Profil(u"Planning"_qs, u"4000"_qs));
    ASSERT_NE(utilisateurs.Utilisateurs().NumeroSuperviseur(), 0u);
    const std::set<const void*> tablesUtilisateurs{&utilisateurs.Utilisateurs(), &utilisateurs.Groupes(),
                                                   &utilisateurs.Profils(), &utilisateurs.Affectations(),
                                                   &utilisateurs.Vilmoth()};
    static std::mutex verrou;
    static std::set<const void*> atteints;  // under the lock
    atteints.clear();
    const TSignalementAcces avant = DefinirSignalementAcces([](const void*, const void* AAtteint) {
        std::lock_guard garde(verrou);
        atteints.insert(AAtteint);
    });
    const int64_t sections = TNetDatabaseFormatter::SectionsLuesEnParallele();
    TLectureSimultanee cote = LireLectureSimultanee(image, 0, nullptr, false, {}, true);
    DefinirSignalementAcces(avant);
    EXPECT_GE(TNetDatabaseFormatter::SectionsLuesEnParallele() - sections, 3);
    EXPECT_EQ(cote.Exception, "");
    EXPECT_EQ(cote.Messages, enOrdre.Messages);
    for (const void* t : atteints) EXPECT_EQ(tablesUtilisateurs.count(t), 0u) << "users table reached";
    EXPECT_TRUE(atteints.empty()) << atteints.size() << " undeclared tables or blocks reached";
    EXPECT_EQ(ImageDeLectureSimultanee(cote), ImageDeLectureSimultanee(enOrdre));
#endif
}

// An initial record missing once a section is read: the after-read step that will ask a
// service for it says so beforehand (not when the service is missing: the step then only
// journals; nor when a file read only looks records up), and the read side by side ends
// as the read in order, the record made by each. As generated, no step reaches beyond.
TEST_F(LectureSimultaneeNetBaseTest, AMissingInitialRecordTakesItsStepBeyondItsTableAsInOrder) {
    struct TCas {
        const char* Nom;
        const char* EnLecture;    // whose step asks its service in a file read; nil: none
        const char* HorsLecture;  // whose step asks it when records may be made; nil: none
        std::function<void(TBaseXiOV&)> Changer;
    };
    const std::vector<TCas> cas = {
        {"as generated", nullptr, nullptr, {}},
        {"no default calendar", "CALENDRIER", "CALENDRIER",
         [](TBaseXiOV& b) {
             auto* calendriers = b.Objet<TXiCalendrier>();
             for (uint32_t n : calendriers->ListeNumeros()) {
                 TypeCalendrier c = *calendriers->GetPointeurArticle(n, TModeArticleAbsent::Nul);
                 c.EstParDefaut = false;
                 calendriers->Modifier(n, c);
             }
         }},
        {"no 60/60 weighting", nullptr, "PONDERATION",
         [](TBaseXiOV& b) {
             auto* ponderations = b.Objet<TXiPonderation>();
             const uint32_t n = ponderations->ChercherFraction(60, 60);
             ASSERT_NE(n, 0u);
             TypePonderation p = *ponderations->GetPointeurArticle(n, TModeArticleAbsent::Nul);
             p.Numerateur = 59;
             ponderations->Modifier(n, p);
         }},
    };
    const auto demander = [](TLectureSimultanee& ALue, const char* AAttendue) {
        for (const char* nom : {"CALENDRIER", "PONDERATION", "FAMILLE", "FICHIEREXTERNE", "CIVILITE"}) {
            SCOPED_TRACE(nom);
            EXPECT_EQ(TAccesLectureDonnee::ApresLectureHorsContenu(
                          ALue.NetBase->GetNetDonneeParNom(QString::fromLatin1(nom))),
                      AAttendue && std::strcmp(AAttendue, nom) == 0);
        }
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const QByteArray image = ImageLectureSimultaneeChangee(c.Changer);
        TServicesLectureSimultanee services;
        // Read with no service: nothing made, and no step reaches beyond.
        TLectureSimultanee sans = LireLectureSimultanee(image, int64_t(1) << 40);
        demander(sans, nullptr);
        // The services there, the step that will ask one says so, in a file read or not.
        services.Servir(*sans.Base);
        sans.NetBase->ActiverOption(onb_LectureDeFlux);
        demander(sans, c.EnLecture);
        sans.NetBase->DesactiverOption(onb_LectureDeFlux);
        demander(sans, c.HorsLecture);

        TLectureSimultanee enOrdre = LireLectureSimultanee(image, int64_t(1) << 40, &services);
        const int appelsEnOrdre = services.Appels();
        TLectureSimultanee cote = LireLectureSimultanee(image, 0, &services);
        EXPECT_EQ(appelsEnOrdre, c.EnLecture ? 1 : 0);
        EXPECT_EQ(services.Appels(), 2 * appelsEnOrdre);
        EXPECT_EQ(enOrdre.Exception, "");
        EXPECT_EQ(enOrdre.Exception, cote.Exception);
        EXPECT_EQ(enOrdre.Messages, cote.Messages);
        ComparerTablesLectureSimultanee(*enOrdre.Base, *cote.Base);
        EXPECT_EQ(ImageDeLectureSimultanee(enOrdre), ImageDeLectureSimultanee(cote));
    }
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
        // the resources unknown: every relation to them, read side by side, tells its own
        {"ressources inconnues", "RESSOURCE", true, 0, QByteArray("Q"), false},
        // the courses announce more articles than follow, their relations read beside them
        {"nombre des cours", "COURS", false, 4, QByteArray::fromHex("FFFFFF00"), true},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        QByteArray image = ImageLectureSimultanee();
        const TPlaceSectionLectureSimultanee place = PlaceSectionLectureSimultanee(image, c.Section);
        ASSERT_GT(place.Contenu, 0);
        image.replace(qsizetype((c.DansNom ? place.Nom : place.Contenu) + c.Decalage), c.Octets.size(),
                      c.Octets);
        TLectureSimultanee enOrdre = LireLectureSimultanee(image, int64_t(1) << 40);
        TLectureSimultanee cote = LireLectureSimultanee(image, 0);
        EXPECT_EQ(!enOrdre.Exception.empty(), c.Leve) << enOrdre.Exception;
        EXPECT_EQ(enOrdre.Exception, cote.Exception);
        EXPECT_EQ(enOrdre.Messages, cote.Messages);
        EXPECT_FALSE(enOrdre.Messages.empty());
        if (!c.Leve) ComparerTablesLectureSimultanee(*enOrdre.Base, *cote.Base);
    }
}

// The bytes arriving in small runs from a slow source while the sections are read side by
// side: the tables, errors and exception of the read in order over the same bytes, with
// the file whole, damaged in a section, or ending in the middle of one.
TEST_F(LectureSimultaneeNetBaseTest, SideBySideOverBytesStillArrivingReadsAsInOrder) {
    struct TCas {
        const char* Nom;
        const char* Section;
        int64_t Decalage;   // into its content
        QByteArray Octets;  // put there; empty: the bytes end there
        bool Leve;
    };
    const std::vector<TCas> cas = {
        {"whole", nullptr, 0, {}, false},
        {"damaged guardians", "RSP", 8, QByteArray("XXXX"), true},
        {"ends in the students", "ELEVE", 100, {}, true},
        {"ends in the courses", "COURS", 40, {}, true},
    };
    // A waiting reader takes back a section no pool thread has begun, so on a loaded
    // machine one case may read every section itself: the side-by-side path must have run
    // over the table, not in each case.
    const int64_t avant = TNetDatabaseFormatter::SectionsLuesEnParallele();
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        QByteArray image = ImageLectureSimultanee();
        int64_t coupure = -1;
        if (c.Section) {
            const TPlaceSectionLectureSimultanee place = PlaceSectionLectureSimultanee(image, c.Section);
            ASSERT_GT(place.Contenu, 0);
            if (c.Octets.isEmpty())
                coupure = place.Contenu + c.Decalage;
            else
                image.replace(qsizetype(place.Contenu + c.Decalage), c.Octets.size(), c.Octets);
        }
        for (const int64_t morceau : {int64_t(64), int64_t(1000)}) {
            SCOPED_TRACE(morceau);
            TLectureSimultanee enOrdre =
                LireLectureSimultaneeLente(image, int64_t(1) << 40, coupure, morceau);
            TLectureSimultanee cote = LireLectureSimultaneeLente(image, 0, coupure, morceau);
            EXPECT_EQ(!enOrdre.Exception.empty(), c.Leve) << enOrdre.Exception << enOrdre.Messages;
            EXPECT_EQ(enOrdre.Exception, cote.Exception);
            EXPECT_EQ(enOrdre.Messages, cote.Messages);
            if (!c.Leve) {
                ComparerTablesLectureSimultanee(*enOrdre.Base, *cote.Base);
                EXPECT_EQ(ImageDeLectureSimultanee(enOrdre), ImageDeLectureSimultanee(cote));
            }
        }
    }
    EXPECT_GE(TNetDatabaseFormatter::SectionsLuesEnParallele() - avant, 1);
}

}  // namespace
