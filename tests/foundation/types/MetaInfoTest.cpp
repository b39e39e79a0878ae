/*
 * Tests the registry of type descriptors and the reading and writing of objects that relies on it.
 * A descriptor is found by GUID, by name or by class; a formatter writes an object as its class
 * name followed by its body, and on reading looks the name up in the registry to know what to
 * create. The registry is shared by the tests of the process, so a class must be declared before
 * its name can be read back, and tests about restoring use classes reserved for them. Static
 * counters and counters owned by the tests show when objects end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/MetaInfo.h"
#include "support/Flux.h"

using namespace orv;
using namespace orv::literals;
using orv::test::Contenu;
using orv::test::Lecteur;

namespace {

// Serialisable classes of the tests.
class TEssaiObjet : public TObjetSerialisable {
    ORV_CLASSE(TEssaiObjet, TObjetSerialisable)
public:
    explicit TEssaiObjet(bool libererAZero) : TObjetSerialisable(libererAZero) { ++Vivants; }
    ~TEssaiObjet() override { --Vivants; }
    void Serialiser(IFormatter* f, TypeClasseFormatSerialisation) override {
        f->WriteInteger(Valeur);
        f->WriteString(Texte);
    }
    void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) override {
        f->ReadInteger(Valeur);
        f->ReadString(Texte);
    }
    int32_t Valeur = 0;
    QString Texte;
    // Counts living instances, derived ones included, so that a test can tell whether a failed
    // read left an object behind. Tests compare it with a value taken beforehand.
    static inline int Vivants = 0;
};

// Adds no data: what sets it apart is its class name, which a reader must use to create this class
// and not its parent.
class TEssaiDerive : public TEssaiObjet {
    ORV_CLASSE(TEssaiDerive, TEssaiObjet)
public:
    using TEssaiObjet::TEssaiObjet;
};

class TEssaiAutre : public TObjetSerialisable {
    ORV_CLASSE(TEssaiAutre, TObjetSerialisable)
public:
    using TObjetSerialisable::TObjetSerialisable;
};

// Declared by the registry-restoring test only.
class TEssaiRestaure : public TObjetSerialisable {
    ORV_CLASSE(TEssaiRestaure, TObjetSerialisable)
public:
    using TObjetSerialisable::TObjetSerialisable;
};

// Declared by the class-index test only, after a save.
class TEssaiApresSauvegarde : public TObjetSerialisable {
    ORV_CLASSE(TEssaiApresSauvegarde, TObjetSerialisable)
public:
    using TObjetSerialisable::TObjetSerialisable;
};

// Same name as TEssaiAutre, another class.
namespace ailleurs {
// The namespace keeps the two classes apart for the compiler, but both give the registry the same
// name.
class TEssaiAutre : public TObjetSerialisable {
    ORV_CLASSE(TEssaiAutre, TObjetSerialisable)
public:
    using TObjetSerialisable::TObjetSerialisable;
};
}  // namespace ailleurs

// Writes only its value when asked for its elements.
class TEssaiElements : public TEssaiObjet, public virtual IFSElements {
    ORV_CLASSE(TEssaiElements, TEssaiObjet)
    ORV_INTERFACES(TEssaiObjet, IFSElements)
public:
    using TEssaiObjet::TEssaiObjet;
    void Serialiser(IFormatter* f, TypeClasseFormatSerialisation fs) override {
        TEssaiObjet::Serialiser(f, fs);
    }
    void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation fs) override {
        TEssaiObjet::Deserialiser(f, fs);
    }
};

// Counts its destructions; extension of a descriptor.
struct IExtensionEssai : virtual IInterface {
    ORV_INTERFACE_ID("{0A0B0C0D-0000-0000-0000-000000000001}");
};
class TExtensionEssai : public TObjetInterfacable, public virtual IExtensionEssai {
    ORV_INTERFACES(TObjetInterfacable, IExtensionEssai)
public:
    // The counter belongs to the caller and must outlive the extension, whose destructor writes to
    // it.
    explicit TExtensionEssai(int* fins) : TObjetInterfacable(true), m_fins(fins) {}
    ~TExtensionEssai() override { ++*m_fins; }

private:
    int* m_fins;
};

}  // namespace

TEST(MetaInfo, DataTypeIsFoundByNameAndEveryAliasInAnyCase) {
    const TGUID guid = "{7E57CA8D-0000-4000-8000-000000000001}"_guid;
    // The names are given in capitals; the look-ups below show that case does not count for the
    // main name or for the aliases.
    Ref<IMetaInfo> m =
        TSingletonMetaInfo::GetMetaInfo(guid, u"CARDINAL"_qs, {u"LONGWORD"_qs, u"LONGCARD"_qs, u"UINT32"_qs});
    ASSERT_TRUE(m);
    for (const char16_t* nom : {u"CARDINAL", u"cardinal", u"LongWord", u"longcard", u"Uint32"})
        EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom(QString::fromUtf16(nom)), m)
            << QString::fromUtf16(nom).toStdString();
    EXPECT_EQ(TSingletonMetaInfo::GetGuidMetaInfo(m.get()), guid);

    // The same GUID again: the first descriptor; the new name is not registered.
    Ref<IMetaInfo> bis = TSingletonMetaInfo::GetMetaInfo(guid, u"AUTRENOM"_qs, {u"ALIAS2"_qs});
    // The GUID decides: a known one returns the existing descriptor and the name and aliases
    // passed with it are ignored.
    EXPECT_EQ(bis, m);
    EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(u"AUTRENOM"_qs));
    EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(u"ALIAS2"_qs));
}

TEST(MetaInfo, ClassDescriptorIsUniqueUpperCasedAndChainsToTheRoot) {
    Ref<IMetaInfoClasse> m = TSingletonMetaInfo::GetMetaInfoClasse(&TEssaiDerive::ClassType());
    EXPECT_EQ(m, TSingletonMetaInfo::GetMetaInfoClasse(&TEssaiDerive::ClassType()));
    EXPECT_EQ(m->GetNom(), u"TESSAIDERIVE");
    QStringList chaine;
    // GetParent gives null above the root, which ends the loop. The ancestors are reached from the
    // most derived class, though just that one was asked for.
    for (Ref<IMetaInfoClasse> c = m; c; c = c->GetParent()) chaine << c->GetNom();
    EXPECT_EQ(chaine.join(u' '), u"TESSAIDERIVE TESSAIOBJET TOBJETSERIALISABLE TOBJETINTERFACABLE TOBJECT");
    // A null class gives a null descriptor instead of raising.
    EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoClasse(nullptr));
}

TEST(MetaInfo, ClassesSharingANameAreToldApartButNotFoundByName) {
    Ref<IMetaInfoClasse> a = TSingletonMetaInfo::GetMetaInfoClasse(&TEssaiAutre::ClassType());
    Ref<IMetaInfoClasse> b = TSingletonMetaInfo::GetMetaInfoClasse(&ailleurs::TEssaiAutre::ClassType());
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetClasse(), &TEssaiAutre::ClassType());
    EXPECT_EQ(b->GetClasse(), &ailleurs::TEssaiAutre::ClassType());
    // With two classes under one name, the look-up by name gives nothing rather than choosing
    // between them; asking by class still tells them apart.
    EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(u"TEssaiAutre"_qs));
}

TEST(MetaInfo, ClassDescriptorGetsAStableGuidOnDemand) {
    Ref<IMetaInfoClasse> m = TSingletonMetaInfo::GetMetaInfoClasse(&TEssaiObjet::ClassType());
    // No GUID was supplied for this class, so the request itself assigns one, and the second
    // request must return the same.
    TGUID g = TSingletonMetaInfo::GetGuidMetaInfo(m.get());
    EXPECT_FALSE(g.EstNul());
    EXPECT_EQ(TSingletonMetaInfo::GetGuidMetaInfo(m.get()), g);
    // Now registered under that GUID too.
    EXPECT_EQ(TSingletonMetaInfo::GetMetaInfo(g, u"IGNORE"_qs), Ref<IMetaInfo>(m));
}

TEST(MetaInfo, ExtensionsAttachOnceLiveOnTheirHostAndEndWithIt) {
    int fins = 0;
    {
        Ref<IMetaInfo> hote(Creer<TMetaInfo>(TGUID{}, u"HOTE"_qs, false));
        Ref<IExtensionEssai> ext(Creer<TExtensionEssai>(&fins));
        // AjouterExtension takes the object and not its interface, hence the cast back from the
        // reference.
        auto* brute = dynamic_cast<TExtensionEssai*>(ext.get());
        EXPECT_TRUE(hote->AjouterExtension(IExtensionEssai::IID, brute));
        EXPECT_EQ(brute->Conteneur(),
                  static_cast<IInterface*>(static_cast<IInterfaceExtensible*>(hote.get())));
        // Reached through its host.
        EXPECT_EQ(Supports<IExtensionEssai>(hote), ext);
        // A second extension under the same identifier is refused; an extension that
        // already has a container too.
        Ref<IExtensionEssai> autre(Creer<TExtensionEssai>(&fins));
        EXPECT_FALSE(
            hote->AjouterExtension(IExtensionEssai::IID, dynamic_cast<TExtensionEssai*>(autre.get())));
        // The extension already lives on the first host, so a second one must refuse it although
        // it has nothing under that identifier.
        Ref<IMetaInfo> hote2(Creer<TMetaInfo>(TGUID{}, u"HOTE2"_qs, false));
        EXPECT_FALSE(hote2->AjouterExtension(IExtensionEssai::IID, brute));
        // Dropping this reference ends nothing, because the extension now lives as long as its
        // host.
        ext = nullptr;
        EXPECT_EQ(fins, 0);
    }
    // Both have ended by now: the attached extension with its host, and the refused one with its
    // own last reference. The refused one would be missing from the count if the failed attachment
    // had kept hold of it.
    EXPECT_EQ(fins, 2);
}

// Tests put the registry back after each other with these.
TEST(MetaInfo, RestoringTheRegistryDropsLaterDeclarationsAndKeepsGuidsGivenMeanwhile) {
    // Declared before the save, so this descriptor belongs to the saved state and must survive the
    // restoring.
    Ref<IMetaInfoClasse> garde = TSingletonMetaInfo::GetMetaInfoClasse(&TEssaiRestaure::ClassType());
    TListeMetaInfo avant = TSingletonMetaInfo::Sauvegarder();
    // The saved state does not hold this GUID yet. Restoring must keep it all the same, or the
    // descriptor and the registry would disagree about it.
    const TGUID guidGarde = TSingletonMetaInfo::GetGuidMetaInfo(garde.get());  // handed out after the save
    const TGUID guidNouveau = "{7E57CA8D-0000-4000-8000-00000000000F}"_guid;
    Ref<IMetaInfo> nouveau =
        TSingletonMetaInfo::GetMetaInfo(guidNouveau, u"TYPERESTAURE"_qs, {u"ALIASRESTAURE"_qs});
    ASSERT_EQ(TSingletonMetaInfo::GetMetaInfoParNom(u"aliasrestaure"_qs), nouveau);

    // The saved list is moved in, so avant is not to be used afterwards.
    TSingletonMetaInfo::Restaurer(std::move(avant));
    EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(u"TYPERESTAURE"_qs));
    EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(u"ALIASRESTAURE"_qs));
    // The local reference keeps the dropped descriptor alive, so the new one cannot sit at its
    // address and the two pointers differ for certain.
    EXPECT_NE(TSingletonMetaInfo::GetMetaInfo(guidNouveau, u"AUTRE"_qs), nouveau);  // declared afresh
    EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoClasse(&TEssaiRestaure::ClassType()), garde);
    // The kept descriptor remembers its GUID: the registry still finds it by that GUID.
    EXPECT_EQ(TSingletonMetaInfo::GetGuidMetaInfo(garde.get()), guidGarde);
    // The GUID leads back to the kept descriptor, so the name AUTRE passed here is ignored.
    EXPECT_EQ(TSingletonMetaInfo::GetMetaInfo(guidGarde, u"AUTRE"_qs).get(),
              static_cast<IMetaInfo*>(garde.get()));
}

// Descriptors are found by class without their name: the look-up by class must go and
// come back with the registry, or a restored registry would hand out a dropped descriptor
// that its name no longer finds.
TEST(MetaInfo, AClassDeclaredAfterASaveIsDeclaredAfreshOnceTheRegistryIsRestored) {
    // Saved before the class is first asked for, so the saved state knows it neither by name nor
    // by class.
    TListeMetaInfo avant = TSingletonMetaInfo::Sauvegarder();
    Ref<IMetaInfoClasse> premier = TSingletonMetaInfo::GetMetaInfoClasse(&TEssaiApresSauvegarde::ClassType());
    ASSERT_EQ(TSingletonMetaInfo::GetMetaInfoParNom(u"tessaiapressauvegarde"_qs), Ref<IMetaInfo>(premier));

    TSingletonMetaInfo::Restaurer(std::move(avant));
    EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(u"TESSAIAPRESSAUVEGARDE"_qs));
    Ref<IMetaInfoClasse> second = TSingletonMetaInfo::GetMetaInfoClasse(&TEssaiApresSauvegarde::ClassType());
    // The first descriptor is still held here, which rules out that the second merely reuses its
    // address.
    EXPECT_NE(second, premier);
    EXPECT_EQ(second->GetClasse(), &TEssaiApresSauvegarde::ClassType());
    EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom(u"TESSAIAPRESSAUVEGARDE"_qs), Ref<IMetaInfo>(second));
}

TEST(MetaInfo, RegistryLockIsReentrantAndExcludesOtherThreads) {
    TSingletonMetaInfo::EntrerSectionCritique();
    // Entering twice on one thread must not block, and it then takes two exits to free the lock.
    TSingletonMetaInfo::EntrerSectionCritique();
    std::atomic<bool> entre = false;
    // Waits for the lock in the guard's constructor, and sets the flag once it has it. The flag is
    // atomic because the two threads share it.
    std::thread autre([&] {
        TVerrouMetaInfo verrou;
        entre = true;
    });
    // Gives the other thread time to start and reach the lock before the flag is looked at.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(entre);
    TSingletonMetaInfo::SortirSectionCritique();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // One exit out of two leaves the lock with this thread, so the other must still be waiting.
    EXPECT_FALSE(entre);
    TSingletonMetaInfo::SortirSectionCritique();
    // Joining before the last check guarantees that the other thread has had its turn.
    autre.join();
    EXPECT_TRUE(entre);
}

// ---------------------------------------------------------------------------
// Objects through a formatter

TEST(FormatterObjets, SerialisableObjectRoundTripsByItsClassName) {
    TEssaiDerive::ClassType();
    // Puts the class into the registry, without which the name in the stream would lead nowhere
    // when read.
    static_cast<const TClasseSerialisable&>(TEssaiDerive::ClassType()).DeclarerMetaInfoClasse();
    Ref<IInterface> o(static_cast<IFSComplet*>(Creer<TEssaiDerive>(true)));
    auto* objet = dynamic_cast<TEssaiDerive*>(o.get());
    objet->Valeur = 42;
    objet->Texte = u"quarante-deux"_qs;
    TBinaryFormatter w(TEncoding::UTF8(), true);
    // The result counts the class name and not the body: 4 bytes of length and 12 letters. The
    // body adds an integer and a 13-letter string to the stream without entering this number.
    EXPECT_EQ(w.WriteObject(o.get(), TFSComplet::Format()), 4 + 12);
    EXPECT_TRUE(Contenu(w).startsWith(QByteArray::fromHex("0C000000") + "TESSAIDERIVE"));

    int vivants = TEssaiObjet::Vivants;
    {
        Lecteur l(Contenu(w));
        // The expected class is the parent; a derived class is accepted and is created as itself,
        // as the cast below confirms.
        Ref<IInterface> lu = l.f.ReadObject(TFSComplet::Format(), &TEssaiObjet::ClassType());
        auto* copie = dynamic_cast<TEssaiDerive*>(lu.get());
        ASSERT_TRUE(copie);
        EXPECT_EQ(copie->Valeur, 42);
        EXPECT_EQ(copie->Texte, u"quarante-deux"_qs);
        // Reading made exactly one more object, and it is held by lu.
        EXPECT_EQ(TEssaiObjet::Vivants, vivants + 1);
    }
    EXPECT_EQ(TEssaiObjet::Vivants, vivants);  // ended with its last reference

    Lecteur l(Contenu(w));
    // Reads the same bytes into an owned object instead of a counted interface reference.
    Possede<TObjetInterfacable> instance = l.f.ReadObjectInstance(TFSComplet::Format());
    ASSERT_TRUE(dynamic_cast<TEssaiDerive*>(instance.get()));
}

TEST(FormatterObjets, ClassNameWrittenInLowerCaseIsFound) {
    static_cast<const TClasseSerialisable&>(TEssaiObjet::ClassType()).DeclarerMetaInfoClasse();
    TBinaryFormatter w(TEncoding::UTF8(), true);
    // The stream is written by hand so that the name can be in lower case; the body follows in the
    // order Deserialiser expects.
    w.WriteString(u"tessaiobjet"_qs);
    w.WriteInteger(7);
    w.WriteString(u"x"_qs);
    Lecteur l(Contenu(w));
    Ref<IInterface> lu = l.f.ReadObject(TFSComplet::Format());
    ASSERT_TRUE(lu);
    EXPECT_EQ(dynamic_cast<TEssaiObjet*>(lu.get())->Valeur, 7);
}

TEST(FormatterObjets, UnknownNameRaisesTheMissingMetaInformationMessage) {
    TBinaryFormatter w(TEncoding::UTF8(), true);
    w.WriteString(u"TINCONNUE"_qs);
    Lecteur l(Contenu(w));
    // Caught by hand because the text of the message is checked, not just the kind of exception.
    try {
        l.f.ReadObject(TFSComplet::Format());
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  u"Les méta-informations de nom \"TINCONNUE\" sont incomplètes ou manquantes."_qs);
    }
}

TEST(FormatterObjets, DataTypeNameReadsAsNilWithoutConsumingMore) {
    // Registers the name as a data type, with no class behind it, so the reader finds a descriptor
    // but has nothing to create.
    TSingletonMetaInfo::GetMetaInfo("{7E57CA8D-0000-4000-8000-000000000002}"_guid, u"TYPEDONNEEESSAI"_qs);
    TBinaryFormatter w(TEncoding::UTF8(), true);
    w.WriteString(u"TYPEDONNEEESSAI"_qs);
    w.WriteInteger(9);
    Lecteur l(Contenu(w));
    EXPECT_EQ(l.f.ReadObject(TFSComplet::Format()), nullptr);
    // The name has been consumed and the integer 9, four bytes, is left for whoever reads next.
    EXPECT_EQ(l.flux.Reste(), 4);
}

TEST(FormatterObjets, ClassOutsideTheExpectedOneIsNeverCreated) {
    static_cast<const TClasseSerialisable&>(TEssaiObjet::ClassType()).DeclarerMetaInfoClasse();
    TBinaryFormatter w(TEncoding::UTF8(), true);
    // Name and body are complete and the class is declared, so the sole ground for refusal is that
    // TEssaiObjet is the parent of the expected class and not a descendant.
    w.WriteString(u"TESSAIOBJET"_qs);
    w.WriteInteger(1);
    w.WriteString(QString());
    int vivants = TEssaiObjet::Vivants;
    Lecteur l(Contenu(w));
    EXPECT_THROW(l.f.ReadObject(TFSComplet::Format(), &TEssaiDerive::ClassType()), EReadError);
    EXPECT_EQ(TEssaiObjet::Vivants, vivants);
}

TEST(FormatterObjets, BodyThatFailsToReadLeavesNoObjectBehind) {
    static_cast<const TClasseSerialisable&>(TEssaiObjet::ClassType()).DeclarerMetaInfoClasse();
    TBinaryFormatter w(TEncoding::UTF8(), true);
    w.WriteString(u"TESSAIOBJET"_qs);
    // The body reader wants an integer and then a string, so a lone SmallInt runs out in the
    // middle.
    w.WriteSmallInt(1);  // the body is cut short
    int vivants = TEssaiObjet::Vivants;
    // Runs both ways of reading, as a counted reference and as an owned object, since each has to
    // give up its half-read object.
    for (bool instance : {false, true}) {
        Lecteur l(Contenu(w));
        if (instance)
            EXPECT_THROW(l.f.ReadObjectInstance(TFSComplet::Format()), EReadError);
        else
            EXPECT_THROW(l.f.ReadObject(TFSComplet::Format()), EReadError);
        EXPECT_EQ(TEssaiObjet::Vivants, vivants);
    }
}

TEST(FormatterObjets, ElementsFormatFallsBackOnTheWholeObject) {
    // This class does not list IFSElements among its interfaces, which is what makes the elements
    // format fall back.
    Ref<IInterface> entier(static_cast<IFSComplet*>(Creer<TEssaiObjet>(true)));
    TBinaryFormatter w(TEncoding::UTF8(), true);
    SerialiserObjet(TFSElements::Format(), entier.get(), &w);
    // Eight bytes: four for the integer, and four for a string length of zero with no characters
    // after it.
    EXPECT_EQ(Contenu(w), QByteArray::fromHex("0000000000000000"));  // Integer 0, empty string
}

TEST(FormatterObjets, ClassReferenceTravelsByName) {
    static_cast<const TClasseSerialisable&>(TEssaiObjet::ClassType()).DeclarerMetaInfoClasse();
    TBinaryFormatter w(TEncoding::UTF8(), true);
    const TClasse* c = &TEssaiObjet::ClassType();
    w.Ecrire(c);
    // A null class reference can be written too and must read back as null.
    w.WriteClass(nullptr);
    Lecteur l(Contenu(w));
    const TClasse* lu = nullptr;
    // Starts out non-null, so the last check passes only if the read really stored null.
    const TClasse* nil = c;
    l.f.Lire(lu);
    l.f.ReadClass(nil);
    EXPECT_EQ(lu, c);
    EXPECT_EQ(nil, nullptr);
}
