/*
 * Checks how parameter objects, which carry a name, a flag, a number and a typed value, are
 * written, read back, copied, traced and linked to a data type. Small classes holding one integer
 * supply the value part, and the base class supplies the rest. The serialisation tests write with
 * a TBinaryFormatter and then build a Lecteur on the finished bytes. The link tests work on class
 * and data type descriptors, where the order in which classes are declared and the lifetime of the
 * descriptors decide the result.
 */
#include <gtest/gtest.h>

#include <QBuffer>

#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/ParametreType.h"
#include "foundation/types/ValeursTypees.h"
#include "support/Flux.h"

using namespace orv;
using namespace orv::literals;
using orv::test::Contenu;
using orv::test::Lecteur;

namespace {

constexpr TGUID kGuidEntierEssai = "{6A1E0C52-3D0B-4E55-9B7F-0D7C1F2E9A01}"_guid;
constexpr TGUID kGuidAutreEssai = "{6A1E0C52-3D0B-4E55-9B7F-0D7C1F2E9A02}"_guid;
// A separate identifier keeps this data type apart from the one of TParamEssaiEntier, so declaring
// the latter in another test cannot take the link that the first-declared test checks.
constexpr TGUID kGuidLienEssai = "{6A1E0C52-3D0B-4E55-9B7F-0D7C1F2E9A03}"_guid;

// A parameter holding one Integer.
class TParamEssaiEntier : public TCustomParametre {
    ORV_CLASSE(TParamEssaiEntier, TCustomParametre)
public:
    explicit TParamEssaiEntier(bool libererAZero) : TCustomParametre(libererAZero) {}
    TParamEssaiEntier(const QString& nom, bool libererAZero) : TCustomParametre(nom, libererAZero) {}
    // A derived class inherits this static method unless it has its own, so TParamEssaiEntierBis
    // shares the ENTIERESSAI data type.
    static Ref<IMetaInfo> DeclarerMetaInfoTypeDonnee() {
        return TSingletonMetaInfo::GetMetaInfo(kGuidEntierEssai, u"ENTIERESSAI"_qs);
    }
    // The value takes four bytes, lowest first: 5 gives 05 00 00 00. The format argument is
    // ignored, so the complete and the elements forms write the same value bytes.
    void SerialiserValeur(IFormatter* f, TypeClasseFormatSerialisation) override { f->WriteLongInt(Valeur); }
    void DeserialiserValeur(IFormatter* f, TypeClasseFormatSerialisation) override { f->ReadLongInt(Valeur); }
    QString TracerAttributs(TCustomTraceur* t) override {
        return t->TracerAttribut(u"Valeur", QString::number(Valeur));
    }
    int32_t Valeur = 0;
};

// A second parameter class for the same data type.
class TParamEssaiEntierBis : public TParamEssaiEntier {
    ORV_CLASSE(TParamEssaiEntierBis, TParamEssaiEntier)
public:
    using TParamEssaiEntier::TParamEssaiEntier;
};

// Two classes of one data type, declared by one test only.
class TParamEssaiLien : public TParamEssaiEntier {
    ORV_CLASSE(TParamEssaiLien, TParamEssaiEntier)
public:
    using TParamEssaiEntier::TParamEssaiEntier;
    // Hides the inherited declaration, so this class and, by inheritance, TParamEssaiLienBis
    // belong to LIENESSAI instead of ENTIERESSAI.
    static Ref<IMetaInfo> DeclarerMetaInfoTypeDonnee() {
        return TSingletonMetaInfo::GetMetaInfo(kGuidLienEssai, u"LIENESSAI"_qs);
    }
};
class TParamEssaiLienBis : public TParamEssaiLien {
    ORV_CLASSE(TParamEssaiLienBis, TParamEssaiLien)
public:
    using TParamEssaiLien::TParamEssaiLien;
};

Ref<IMetaInfoClasse> Declarer(const TClasse& c) {
    // The static_cast checks nothing at run time: c must be the descriptor of TCustomParametre or
    // of a class derived from it.
    return static_cast<const TClasseParametre&>(c).DeclarerMetaInfoClasse();
}

}  // namespace

TEST(Parametre, CompleteFormOfLargeurIsMarkerNameFlagNumberThenValue) {
    // With true the object ends with its last reference, so this Ref is what keeps it alive for
    // the test.
    Ref<ICustomParametre> p(Creer<TParamEssaiEntier>(u"Largeur"_qs, true));
    static_cast<TParamEssaiEntier*>(p->GetParametre())->Valeur = 5;
    TBinaryFormatter w(TEncoding::UTF8(), true);
    p->GetParametre()->Serialiser(&w, TFSComplet::Format());
    // Expected bytes: the 00 marker, the length 7 on four bytes, the seven letters, one flag byte,
    // the number 0 on four bytes and the value 5 on four bytes, that is 1 + 4 + 7 + 1 + 4 + 4 =
    // 21.
    EXPECT_EQ(Contenu(w).toHex(' '), QByteArray("00 07 00 00 00 ") + QByteArray("Largeur").toHex(' ') +
                                         " 00 00 00 00 00 05 00 00 00");
}

TEST(Parametre, WrittenAsObjectRoundTripsByUpperCaseClassName) {
    Ref<ICustomParametre> p(Creer<TParamEssaiEntierBis>(u"Hauteur"_qs, true));
    auto* param = static_cast<TParamEssaiEntier*>(p->GetParametre());
    param->Valeur = -3;
    param->SetLibererValeur(true);
    param->SetNumero(12);

    TBinaryFormatter w(TEncoding::UTF8(), true);
    w.WriteObject(p.get(), TFSComplet::Format());
    // 0x14 is 20, the length of the name that follows. It is the run-time class that gets written,
    // not TParamEssaiEntier, through which the test sets the value.
    EXPECT_TRUE(Contenu(w).startsWith(QByteArray::fromHex("14000000") + "TPARAMESSAIENTIERBIS"));

    Lecteur l(Contenu(w));
    Ref<IInterface> lu = l.f.ReadObject(TFSComplet::Format(), &TCustomParametre::ClassType());
    auto* copie = dynamic_cast<TParamEssaiEntierBis*>(lu.get());
    ASSERT_TRUE(copie);
    EXPECT_EQ(copie->GetNom(), u"Hauteur"_qs);
    EXPECT_TRUE(copie->LibererValeur());
    EXPECT_EQ(copie->Numero(), 12);
    EXPECT_EQ(copie->Valeur, -3);
    EXPECT_TRUE(copie->LibererAZero());  // ends with its last reference
    EXPECT_EQ(l.flux.Reste(), 0);
}

TEST(Parametre, ElementsFormIsClassNameAndValueAlone) {
    Ref<ICustomParametre> p(Creer<TParamEssaiEntier>(u"Largeur"_qs, true));
    static_cast<TParamEssaiEntier*>(p->GetParametre())->Valeur = 9;
    TBinaryFormatter w(TEncoding::UTF8(), true);
    w.WriteObject(p.get(), TFSElements::Format());
    // 0x11 is 17, the length of TPARAMESSAIENTIER, and the last four bytes are the value 9.
    // Marker, name, flag and number are absent.
    EXPECT_EQ(Contenu(w),
              QByteArray::fromHex("11000000") + "TPARAMESSAIENTIER" + QByteArray::fromHex("09000000"));

    Lecteur l(Contenu(w));
    Ref<IInterface> lu = l.f.ReadObject(TFSElements::Format());
    auto* copie = dynamic_cast<TParamEssaiEntier*>(lu.get());
    ASSERT_TRUE(copie);
    EXPECT_EQ(copie->Valeur, 9);
    // The elements form carries no parameter name, so the copy's name stays empty although the
    // source was called Largeur.
    EXPECT_EQ(copie->GetNom(), QString());
}

TEST(Parametre, TruncatedCompleteFormRaisesReadError) {
    Ref<ICustomParametre> p(Creer<TParamEssaiEntier>(u"Largeur"_qs, true));
    TBinaryFormatter w(TEncoding::UTF8(), true);
    w.WriteObject(p.get(), TFSComplet::Format());
    // Dropping two bytes leaves everything up to the value whole and cuts the four-byte value in
    // half, so the error has to come from the very last read.
    Lecteur l(Contenu(w).chopped(2));
    EXPECT_THROW(l.f.ReadObject(TFSComplet::Format()), EReadError);
}

TEST(Parametre, AssignerCopiesNameAndFlagButNotNumber) {
    // Possede owns the object itself, hence false: the end of the last counted reference must not
    // destroy it too.
    Possede<TParamEssaiEntier> source = CreerPossede<TParamEssaiEntier>(u"Source"_qs, false);
    source->SetLibererValeur(true);
    source->SetNumero(4);
    Possede<TParamEssaiEntier> cible = CreerPossede<TParamEssaiEntier>(u"Cible"_qs, false);
    cible->SetNumero(7);
    cible->Assigner(source.get());
    EXPECT_EQ(cible->GetNom(), u"Source"_qs);
    EXPECT_TRUE(cible->LibererValeur());
    EXPECT_EQ(cible->Numero(), 7);
}

TEST(Parametre, DataTypeStaysLinkedToTheFirstParameterClassDeclared) {
    // The order of these two calls decides the outcome. The derived class is declared first, and
    // declaring its parent afterwards must leave the data type's link where it is.
    Ref<IMetaInfoClasse> premiere = Declarer(TParamEssaiLienBis::ClassType());
    Ref<IMetaInfoClasse> seconde = Declarer(TParamEssaiLien::ClassType());
    Ref<IMetaInfo> type = TParamEssaiLien::DeclarerMetaInfoTypeDonnee();

    // Both class descriptors lead to the one data type, while the way back from the type, checked
    // below, leads to a single class.
    for (const auto& mc : {premiere, seconde}) {
        Ref<IAvecMetaInfoTypeDonnee> avec = Supports<IAvecMetaInfoTypeDonnee>(mc);
        ASSERT_TRUE(avec);
        EXPECT_TRUE(avec->GetMetaInfoTypeDonnee() == type);
    }
    Ref<IAvecClasseParametre> lien = Supports<IAvecClasseParametre>(type);
    ASSERT_TRUE(lien);
    EXPECT_TRUE(lien->GetMetaInfoClasseParametre() == premiere);

    // From the data type to a new parameter of that class.
    Ref<IInstanciateurParametre> inst = Supports<IInstanciateurParametre>(lien->GetMetaInfoClasseParametre());
    ASSERT_TRUE(inst);
    Ref<ICustomParametre> nouveau = inst->Instancier(u"Profondeur"_qs);
    ASSERT_TRUE(nouveau);
    EXPECT_EQ(nouveau->GetNom(), u"Profondeur"_qs);
    EXPECT_TRUE(dynamic_cast<TParamEssaiLienBis*>(nouveau->GetParametre()));
    EXPECT_TRUE(nouveau->GetParametre()->LibererAZero());
}

TEST(Parametre, AbstractBaseDeclaresNoDataType) {
    // The abstract base still has a descriptor and an instantiator, so finding the extension is
    // not enough: a caller must also test the pointer that CreerInstance returns.
    Ref<IMetaInfoClasse> mc = Declarer(TCustomParametre::ClassType());
    EXPECT_FALSE(Supports<IAvecMetaInfoTypeDonnee>(mc));
    Ref<IInstanciateur> inst = Supports<IInstanciateur>(mc);
    ASSERT_TRUE(inst);
    EXPECT_EQ(inst->CreerInstance(), nullptr);
}

TEST(Parametre, DestroyedClassDescriptorClearsTheDataTypeLinkToIt) {
    Ref<IMetaInfo> type(Creer<TMetaInfo>(kGuidAutreEssai, u"AUTREESSAI"_qs, true));
    Ref<IMetaInfoClasse> hote(Creer<TMetaInfoClasse>(u"HOTEESSAI"_qs, nullptr, nullptr));
    // The two extensions link class and data type both ways. They receive the class descriptor as
    // a plain pointer from get(), so the Ref hote is what keeps it alive.
    ASSERT_TRUE(hote->AjouterExtension(IAvecMetaInfoTypeDonnee::IID,
                                       Creer<TAvecMetaInfoTypeDonnee>(type, hote.get())));
    ASSERT_TRUE(type->AjouterExtension(IAvecClasseParametre::IID, Creer<TAvecClasseParametre>(hote.get())));
    Ref<IAvecClasseParametre> lien = Supports<IAvecClasseParametre>(type);
    EXPECT_TRUE(lien->GetMetaInfoClasseParametre() == hote);

    // The link object belongs to the data type and outlives the class descriptor, so it must
    // answer null instead of keeping an address that is no longer valid.
    hote.reset();
    EXPECT_EQ(lien->GetMetaInfoClasseParametre(), nullptr);
}

TEST(Parametre, TracesItsClassParagraphOnlyWhileTracingIsOn) {
    Ref<ICustomParametre> p(Creer<TParamEssaiEntier>(u"Largeur"_qs, true));
    TCustomParametre* param = p->GetParametre();
    static_cast<TParamEssaiEntier*>(param)->Valeur = 8;
    TCustomTraceur traceur;
    EXPECT_TRUE(param->GetTraceActive());
    // The run-time class name comes first, then the attributes indented by two spaces, with CR LF
    // after each line. The indentation must be back at 0 afterwards, or the next trace made with
    // the same tracer would be shifted.
    EXPECT_EQ(param->Tracer(true, &traceur), u"TParamEssaiEntier\r\n  Valeur = 8\r\n"_qs);
    EXPECT_EQ(traceur.Indentation(), 0);

    param->SetTraceActive(false);
    EXPECT_EQ(param->Tracer(true, &traceur), QString());
    EXPECT_EQ(param->TracerParDefaut(), QString());
}

TEST(Parametre, ReadAsOwnedInstanceStaysAliveForItsOwner) {
    Ref<ICustomParametre> p(Creer<TParamEssaiEntier>(u"Largeur"_qs, true));
    static_cast<TParamEssaiEntier*>(p->GetParametre())->Valeur = 6;
    TBinaryFormatter w(TEncoding::UTF8(), true);
    w.WriteObject(p.get(), TFSComplet::Format());

    Lecteur l(Contenu(w));
    // Here the caller receives sole ownership instead of a counted reference, so the object has to
    // survive the end of the references used while reading.
    Possede<TObjetInterfacable> instance = l.f.ReadObjectInstance(TFSComplet::Format());
    auto* lu = dynamic_cast<TParamEssaiEntier*>(instance.get());
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->GetNom(), u"Largeur"_qs);
    EXPECT_EQ(lu->Valeur, 6);
}

TEST(ParametreType, DataTypeTakesTheNextParameterClassWhenItsLinkedDescriptorIsGone) {
    Ref<IMetaInfo> type = TMethodesObject::DeclarerMetaInfo();  // held by the registry kept below
    auto declarer = [] {
        return static_cast<const TClasseParametre&>(TParametreObject::ClassType()).DeclarerMetaInfoClasse();
    };
    // The snapshot must precede the declaration: restoring it then drops the class descriptor that
    // declarer adds, while the data type, fetched earlier, stays.
    TListeMetaInfo garde = TSingletonMetaInfo::Sauvegarder();
    declarer();
    TSingletonMetaInfo::Restaurer(std::move(garde));  // the parameter class's descriptor goes
    Ref<IMetaInfoClasse> classe = declarer();
    Ref<IAvecClasseParametre> lien = Supports<IAvecClasseParametre>(type);
    ASSERT_TRUE(lien);
    EXPECT_EQ(lien->GetMetaInfoClasseParametre().get(), classe.get());
}
