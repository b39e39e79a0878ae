// The bytes of remote calls, written by hand from the rules of the method tables: each
// value travels as its serialiser in the table says (a Boolean or an enumeration in its
// ordinal's size, a set in its bytes, a record field by field, a short string as its
// length and characters), whatever the C++ type's own type-driven form. Both ends run
// here: the caller's request and the executing side's answer are compared with the bytes
// a peer that follows the table would send and expect.
#include <gtest/gtest.h>

#include "foundation/types/ChaineCourte.h"
#include "foundation/types/SerialisateursParametres.h"
#include "foundation/types/TypeDomaine.h"
#include "support/InvocateurBoucleEssai.h"

using namespace orv;
using namespace orv::literals;
using orv::test::TInvocateurBoucleEssai;

namespace orv {
enum class TCouleurAppel : uint8_t { Rouge, Vert, Bleu };
ORV_ENUMERATION(TCouleurAppel, "Rouge", "Vert", "Bleu");

// Offsets in the table's layout: Actif 0, Couleur 1, Rang 2, Nom 4; 8 bytes.
struct TFicheAppel {
    bool Actif = false;
    TCouleurAppel Couleur = TCouleurAppel::Rouge;
    int16_t Rang = 0;
    QString Nom;
};
ORV_RECORD(TFicheAppel, ORV_CHAMP(Actif), ORV_CHAMP(Couleur), ORV_CHAMP(Rang), ORV_CHAMP(Nom));

struct IAppelMixte : virtual IInterface {
    ORV_INTERFACE_ID("{2E7B5A10-6C1D-4F42-9A83-5D0E1B7C4F01}");
    virtual bool Echanger(bool AActif, TCouleurAppel ACouleur, TEnsemble<TCouleurAppel> ACouleurs,
                          const TFicheAppel& AFiche, const QString& ATexte, TFicheAppel& ARetour) = 0;
    virtual void Tableaux(const std::vector<TCouleurAppel>& ACouleurs, std::span<const TCouleurAppel> AOuvert,
                          const QList<bool>& ADrapeaux, std::vector<TFicheAppel>& ASortie) = 0;
    virtual TCouleurAppel Speciaux(TypeDomaine ADomaine, TGUID AGuid, const TypeChaineCourte3& ACourte,
                                   TypeChaineCourte3& ARetour) = 0;
    virtual int32_t Entiers(int32_t A, const QString& ATexte, int32_t& ACumul) = 0;
};
ORV_INTERFACE(IAppelMixte, nullptr,
              ORV_METHODE(Echanger, "AActif", "ACouleur", "ACouleurs", "AFiche", "ATexte", "ARetour"),
              ORV_METHODE(Tableaux, "ACouleurs", "AOuvert", "ADrapeaux", "out ASortie"),
              ORV_METHODE(Speciaux, "ADomaine", "AGuid", "ACourte", "ARetour"),
              ORV_METHODE(Entiers, "A", "ATexte", "ACumul"));
}  // namespace orv

namespace {

constexpr TGUID cGuidAppelMixte = TGUID::FromText("{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}");

class TAppelMixte : public TObjetInterfacable, public virtual IAppelMixte {
    ORV_INTERFACES(TObjetInterfacable, IAppelMixte)
public:
    TAppelMixte() : TObjetInterfacable(true) {}
    bool Echanger(bool AActif, TCouleurAppel ACouleur, TEnsemble<TCouleurAppel> ACouleurs,
                  const TFicheAppel& AFiche, const QString& ATexte, TFicheAppel& ARetour) override {
        ARetour.Actif = AActif && !ARetour.Actif;
        ARetour.Couleur = ACouleur;
        ARetour.Rang = int16_t(ARetour.Rang + AFiche.Rang);
        ARetour.Nom = AFiche.Nom + ATexte;
        return ACouleurs.Contient(TCouleurAppel::Bleu) && AFiche.Actif &&
               AFiche.Couleur == TCouleurAppel::Vert;
    }
    void Tableaux(const std::vector<TCouleurAppel>& ACouleurs, std::span<const TCouleurAppel> AOuvert,
                  const QList<bool>& ADrapeaux, std::vector<TFicheAppel>& ASortie) override {
        EXPECT_TRUE(ASortie.empty());  // an out parameter does not travel in
        for (size_t i = 0; i < ACouleurs.size(); ++i)
            ASortie.push_back({ADrapeaux.value(qsizetype(i)), ACouleurs[i], int16_t(AOuvert.size()), {}});
        if (!AOuvert.empty()) ASortie.back().Couleur = AOuvert.front();
    }
    TCouleurAppel Speciaux(TypeDomaine ADomaine, TGUID AGuid, const TypeChaineCourte3& ACourte,
                           TypeChaineCourte3& ARetour) override {
        EXPECT_TRUE(ARetour.Vue().isEmpty());
        ARetour = ACourte.Vue().toString() + u"c"_qs;
        return ADomaine.Contient(8) && AGuid == cGuidAppelMixte ? TCouleurAppel::Vert : TCouleurAppel::Rouge;
    }
    int32_t Entiers(int32_t A, const QString& ATexte, int32_t& ACumul) override {
        ACumul += A;
        return int32_t(ATexte.size());
    }
};

// The executing side's list with the service, and a caller's proxy whose invoker loops
// into it.
struct TAppelsMixtes {
    TAppelsMixtes() {
        Liste.SetProxy(
            IAppelMixte::IID,
            NouveauProxyAuto<IAppelMixte>(Ref<IInterface>(static_cast<IAppelMixte*>(Creer<TAppelMixte>()))));
        Invocateur = Creer<TInvocateurBoucleEssai>(&Liste);
        Appelant = NouveauProxyAuto<IAppelMixte>();
        Appelant->SetInvocateur(Ref<IInvocateurService>(static_cast<IInvocateurService*>(Invocateur)));
    }
    TProxyServiceInvocable& Proxy() const { return *dynamic_cast<TProxyServiceInvocable*>(Appelant.get()); }
    const TInfoMethodeServiceInvocable& Table(const char* nom) const {
        auto* p = dynamic_cast<TProxyGeneriqueServiceInvocable*>(Liste.GetProxy(IAppelMixte::IID).get());
        return *p->Methode(p->IndiceMethode(QString::fromLatin1(nom)));
    }

    TListeProxiesServicesInvocables Liste{TGUID::FromText("{2E7B5A10-6C1D-4F42-9A83-5D0E1B7C4FFF}")};
    TInvocateurBoucleEssai* Invocateur = nullptr;  // held by Appelant
    Ref<IProxyServiceInvocable> Appelant;
};

// A proxy of our own that carries no method table: calls through it take this side's
// description of the method.
class TProxySansTableAppel : public TProxyServiceInvocable {
    ORV_CLASSE(TProxySansTableAppel, TProxyServiceInvocable)
public:
    void Invoquer(int32_t, IInterface*, const QByteArray&, QByteArray&, TPoigneeAppel) override {}
};

// Each parameter's table entry: mode, frame position and serialiser size.
struct TEntreeAppel {
    const char* nom;
    uint8_t mode;
    int32_t decalage;
    int32_t taille;
};

void VerifierTableAppel(const TInfoMethodeServiceInvocable& m, uint16_t taillePile,
                        std::initializer_list<TEntreeAppel> entrees) {
    EXPECT_EQ(m.TaillePile, taillePile) << m.Nom.toStdString();
    ASSERT_EQ(m.Parametres.NombreParametres(), int32_t(entrees.size()));
    int32_t i = 0;
    for (const TEntreeAppel& e : entrees) {
        const TInfoParametreServiceInvocable* p = m.Parametres.GetIemeParametre(i++);
        SCOPED_TRACE(e.nom);
        EXPECT_EQ(p->Nom, QString::fromLatin1(e.nom));
        EXPECT_EQ(p->Mode, e.mode);
        EXPECT_EQ(p->Decalage, e.decalage);
        EXPECT_EQ(p->Taille(), e.taille);
    }
}

}  // namespace

TEST(FormesAppel, BooleansEnumerationsSetsRecordsAndStringsTakeTheTablesBytes) {
    TAppelsMixtes a;
    // The numbers a peer lays its calls out from: the Boolean result in the register
    // (1 byte), the Boolean, the enumeration and the set of three values 1 byte each,
    // the 8-byte record const by address, the string const by value, the record var.
    VerifierTableAppel(a.Table("Echanger"), 28,
                       {{"Result", 2, 0, 1},
                        {"AActif", 1, 12, 1},
                        {"ACouleur", 1, 16, 1},
                        {"ACouleurs", 1, 20, 1},
                        {"AFiche", 5, 24, 8},
                        {"ATexte", 1, 28, 4},
                        {"ARetour", 7, 32, 8}});

    TFicheAppel retour{false, TCouleurAppel::Rouge, 5, u"x"_qs};
    const bool resultat = AppelerDistant<&IAppelMixte::Echanger>(
        a.Proxy(), true, TCouleurAppel::Bleu,
        TEnsemble<TCouleurAppel>{TCouleurAppel::Rouge, TCouleurAppel::Bleu},
        TFicheAppel{true, TCouleurAppel::Vert, -2, u"ab"_qs}, u"é"_qs, retour);
    EXPECT_EQ(a.Invocateur->Requetes.back().toHex(' '),
              QByteArray("01"                              // AActif: true
                         " 02"                             // ACouleur: Bleu
                         " 05"                             // ACouleurs: {Rouge, Bleu}, bits 0 and 2
                         " 01 01 fe ff 02 00 00 00 61 62"  // AFiche: true, Vert, -2, "ab"
                         " 02 00 00 00 c3 a9"              // ATexte: "é" in UTF-8
                         " 00 00 05 00 01 00 00 00 78"));  // ARetour: false, Rouge, 5, "x"
    // The var record, then the stdcall result.
    EXPECT_EQ(a.Invocateur->Reponses.back().toHex(' '), QByteArray("01 02 03 00 04 00 00 00 61 62 c3 a9 01"));
    EXPECT_TRUE(resultat);
    EXPECT_TRUE(retour.Actif);
    EXPECT_EQ(retour.Couleur, TCouleurAppel::Bleu);
    EXPECT_EQ(retour.Rang, 3);
    EXPECT_EQ(retour.Nom, u"abé"_qs);

    // The same bytes through a proxy without a table.
    const QByteArray requete = a.Invocateur->Requetes.back();
    Ref<IProxyServiceInvocable> sansTable(
        static_cast<IProxyServiceInvocable*>(Creer<TProxySansTableAppel>()));
    sansTable->SetIdentifiantService(IAppelMixte::IID);
    sansTable->SetInvocateur(a.Appelant->GetInvocateur());
    retour = {false, TCouleurAppel::Rouge, 5, u"x"_qs};
    EXPECT_TRUE(AppelerDistant<&IAppelMixte::Echanger>(
        *dynamic_cast<TProxyServiceInvocable*>(sansTable.get()), true, TCouleurAppel::Bleu,
        TEnsemble<TCouleurAppel>{TCouleurAppel::Rouge, TCouleurAppel::Bleu},
        TFicheAppel{true, TCouleurAppel::Vert, -2, u"ab"_qs}, u"é"_qs, retour));
    EXPECT_EQ(a.Invocateur->Requetes.back(), requete);
    EXPECT_EQ(retour.Nom, u"abé"_qs);
}

TEST(FormesAppel, ArraysCarryTheirElementsInTheElementsSerialisersBytes) {
    TAppelsMixtes a;
    VerifierTableAppel(
        a.Table("Tableaux"), 24,
        {{"ACouleurs", 1, 12, 4}, {"AOuvert", 1, 16, 8}, {"ADrapeaux", 1, 24, 4}, {"ASortie", 6, 28, 4}});
    const TInfoParametreServiceInvocable* drapeaux =
        a.Table("Tableaux").Parametres.GetParametre(u"ADrapeaux"_qs);
    EXPECT_EQ(drapeaux->SousParametre(u"Elements"_qs)->Taille(), 1);

    std::vector<TFicheAppel> sortie{{true, TCouleurAppel::Bleu, 9, u"ignoré"_qs}};
    const std::vector<TCouleurAppel> ouvert{TCouleurAppel::Bleu};
    AppelerDistant<&IAppelMixte::Tableaux>(
        a.Proxy(), std::vector<TCouleurAppel>{TCouleurAppel::Vert, TCouleurAppel::Rouge},
        std::span<const TCouleurAppel>(ouvert), QList<bool>{true, false, true}, sortie);
    EXPECT_EQ(a.Invocateur->Requetes.back().toHex(' '),
              QByteArray("02 00 00 00 01 00"         // a dynamic array: its count, then 1 byte each
                         " 00 00 00 00 02"           // an open array: its count minus one, then the elements
                         " 03 00 00 00 01 00 01"));  // Booleans: 1 byte each
    EXPECT_EQ(a.Invocateur->Reponses.back().toHex(' '),
              QByteArray("02 00 00 00"                  // the out array's count
                         " 01 01 01 00 00 00 00 00"     // true, Vert, 1, ""
                         " 00 02 01 00 00 00 00 00"));  // false, Bleu, 1, ""
    ASSERT_EQ(sortie.size(), 2u);
    EXPECT_TRUE(sortie[0].Actif);
    EXPECT_EQ(sortie[0].Couleur, TCouleurAppel::Vert);
    EXPECT_EQ(sortie[1].Couleur, TCouleurAppel::Bleu);
    EXPECT_EQ(sortie[1].Rang, 1);
    EXPECT_TRUE(sortie[1].Nom.isEmpty());
}

TEST(FormesAppel, WeekSetsGuidsAndShortStringsGoAsTheirSerialisersSay) {
    TAppelsMixtes a;
    // A week set is 8 raw bytes, a GUID a record of 16, a short string of width 3 a
    // record of its 16-bit length and three UTF-16 units (8 bytes, const by address).
    VerifierTableAppel(a.Table("Speciaux"), 36,
                       {{"Result", 2, 0, 1},
                        {"ADomaine", 1, 12, 8},
                        {"AGuid", 1, 20, 16},
                        {"ACourte", 5, 36, 8},
                        {"ARetour", 7, 40, 8}});
    TypeDomaine domaine;
    domaine.AjouterSemaine(1);
    domaine.AjouterSemaine(2);
    domaine.AjouterSemaine(8);
    ASSERT_EQ(domaine.Image(), 0x106);
    TypeChaineCourte3 retour;
    const TCouleurAppel couleur = AppelerDistant<&IAppelMixte::Speciaux>(a.Proxy(), domaine, cGuidAppelMixte,
                                                                         TypeChaineCourte3(u"ab"_qs), retour);
    EXPECT_EQ(a.Invocateur->Requetes.back().toHex(' '),
              QByteArray("06 01 00 00 00 00 00 00"                           // the weeks' image
                         " 81 35 9b c6 cd a8 b4 40 a2 2a 2e 1b 4d fb 30 b3"  // the GUID as it lies in memory
                         " 02 00 61 00 62 00 00 00"                          // "ab": length, then 3 units
                         " 00 00 00 00 00 00 00 00"));                       // the empty var short string
    EXPECT_EQ(a.Invocateur->Reponses.back().toHex(' '), QByteArray("03 00 61 00 62 00 63 00 01"));
    EXPECT_EQ(retour.Vue(), u"abc");
    EXPECT_EQ(couleur, TCouleurAppel::Vert);
}

TEST(FormesAppel, TypesWhoseBytesAgreeKeepTheirTypedForm) {
    TAppelsMixtes a;
    int32_t cumul = 10;
    EXPECT_EQ(AppelerDistant<&IAppelMixte::Entiers>(a.Proxy(), 5, u"abc"_qs, cumul), 3);
    EXPECT_EQ(cumul, 15);
    EXPECT_EQ(a.Invocateur->Requetes.back().toHex(' '),
              QByteArray("05 00 00 00 03 00 00 00 61 62 63 0a 00 00 00"));
    EXPECT_EQ(a.Invocateur->Reponses.back().toHex(' '), QByteArray("0f 00 00 00 03 00 00 00"));
    for (const TypeDesc* t :
         {TypeInfo<int32_t>(), TypeInfo<QString>(), TypeInfo<QByteArray>(), TypeInfo<TGUID>(),
          TypeInfo<TEnsemble<TCouleurAppel>>(), TypeInfo<std::vector<int64_t>>()})
        EXPECT_TRUE(FormeTypeeCommeSerialisateur(t)) << t->Nom.toStdString();
    for (const TypeDesc* t :
         {TypeInfo<bool>(), TypeInfo<TCouleurAppel>(), TypeInfo<TFicheAppel>(), TypeInfo<QList<bool>>(),
          TypeInfo<TypeDomaine>(), TypeInfo<TypeChaineCourte3>(), TypeInfo<char16_t>(), TypeInfo<Currency>()})
        EXPECT_FALSE(FormeTypeeCommeSerialisateur(t)) << t->Nom.toStdString();
}

TEST(FormesAppel, AnEnumerationOrdinalBeyondItsValuesIsARangeError) {
    TAppelsMixtes a;
    const int32_t indice =
        cNombreMethodesIInterface + DescInterface<IAppelMixte>().IndiceMethode(u"Echanger");
    struct Cas {
        const char* nom;
        const char* requete;
    };
    for (const Cas& c : {
             // ACouleur 3 names no colour.
             Cas{"parameter", "01 03 05 01 01 fe ff 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
             // AFiche.Couleur 7, inside a record.
             Cas{"record field", "01 02 05 01 07 fe ff 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
         }) {
        SCOPED_TRACE(c.nom);
        QByteArray reponse;
        EXPECT_THROW(a.Liste.InvoquerViaProxy(IAppelMixte::IID, indice, nullptr,
                                              QByteArray::fromHex(QByteArray(c.requete).replace(' ', "")), {},
                                              reponse),
                     ERangeError);
        EXPECT_TRUE(reponse.isEmpty());
    }
    // The same request with valid ordinals goes through; a Boolean byte above 1 reads as true.
    QByteArray reponse;
    a.Liste.InvoquerViaProxy(IAppelMixte::IID, indice, nullptr,
                             QByteArray::fromHex("02020501 01feff00000000 00000000 0000000000000000"), {},
                             reponse);
    EXPECT_EQ(reponse.toHex(' '), QByteArray("01 02 fe ff 00 00 00 00 01"));
}
