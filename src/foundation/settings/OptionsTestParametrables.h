// The demonstration option set that the option editor's example button shows: one
// option of each kind the sets can bind, over the global OptionsTestParametrables.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/settings/OptionsWrapper.h"

namespace orv {

enum class TypeEnumPourTest : uint8_t { Un, Deux, Trois, Quatre, Cinq, Six, Sept };
// The names follow the ordinals, starting at 0: a stored 1 is shown as "Deux". Inserting a value
// in the middle would shift the meaning of numbers already saved.
ORV_ENUMERATION(TypeEnumPourTest, "Un", "Deux", "Trois", "Quatre", "Cinq", "Six", "Sept");

using TypeSetPourTest = TEnsemble<TypeEnumPourTest>;

// The initialisers give both the start values of the global and the defaults kept by the wrapper.
struct TypeTestOptionsParametrables {
    bool NotreBool = false;
    int32_t NotreInt = 3;
    struct TypeMesOptions {
        QString MaChaine = QStringLiteral("Yep");
        TypeEnumPourTest MonEnum = TypeEnumPourTest::Deux;
        TEnsembleOrdinal<0, 55> MesSemaines = SemainesDeTest();  // 7 bytes, a week set
        uint32_t UnCardinal = 1500;
        // Beyond the 32-bit range, whose unsigned maximum is 4294967295, so the option exercises
        // the 64-bit binding.
        int64_t UnInt64 = 99999999999;
        Extended UnExtended = 3.14159265358979323846;
    } MesOptions;
    struct TypeTesOptions {
        TypeSetPourTest TonSetOfType{TypeEnumPourTest::Un, TypeEnumPourTest::Quatre};
        // The members fall on both sides of a byte boundary: 1 to 3 in the first eight ordinals, 8
        // and 9 in the next.
        TEnsembleOrdinal<0, 31> TonSetOfNonType{1, 2, 3, 8, 9};  // 4 bytes
        TDateTime UneDate = EncodeDate(2001, 11, 5);
    } TesOptions;

    // Static, as it runs inside a member initialiser while the record is still being built. Weeks
    // 1 to 52 go in; 0 and 53 to 55 fit the range but stay out.
    static TEnsembleOrdinal<0, 55> SemainesDeTest() {
        TEnsembleOrdinal<0, 55> s;
        for (int semaine = 1; semaine <= 52; ++semaine) s.Inclure(semaine);
        return s;
    }
};

extern TypeTestOptionsParametrables OptionsTestParametrables;

ORV_RESOURCESTRING(OptionsTest_RS_NotreBool, u"ce que fait ce booleen");
ORV_RESOURCESTRING(OptionsTest_RS_NotreInt, u"une valeur entière");
ORV_RESOURCESTRING(OptionsTest_RS_MaChaine, u"chaine pour test");
ORV_RESOURCESTRING(OptionsTest_RS_MonEnum, u"enum pour test");
ORV_RESOURCESTRING(OptionsTest_RS_MesSemaines, u"des semaines");
ORV_RESOURCESTRING(OptionsTest_RS_UnCardinal, u"un cardinal");
ORV_RESOURCESTRING(OptionsTest_RS_UnInt64, u"un Int64");
ORV_RESOURCESTRING(OptionsTest_RS_UnExtended, u"un Extended");
ORV_RESOURCESTRING(OptionsTest_RS_TonSetOfType, u"set of typé");
ORV_RESOURCESTRING(OptionsTest_RS_TonSetOfNonType, u"set of non typé");
ORV_RESOURCESTRING(OptionsTest_RS_UneDate, u"une date");

// Bound by hand to OptionsTestParametrables; the editor names it.
class TOptionsWrapperTest : public TOptionsWrapper {
public:
    QString ClassName() const override { return QStringLiteral("TOptionsWrapperTest"); }

protected:
    void BindOptions(TypeModeLiaison AMode) override;

private:
    // A separate constant copy, so that editing the global never moves the defaults it is compared
    // with.
    const TypeTestOptionsParametrables FDefauts{};
};

}  // namespace orv
