/*
 * Binds one global record to the demonstration set by hand, field by field, where record sets do
 * it from a list. The same calls serve both directions: the mode decides whether values go from
 * the record to the set's tree or come back after editing.
 */
#include "foundation/settings/OptionsTestParametrables.h"

namespace orv {

TypeTestOptionsParametrables OptionsTestParametrables{};

void TOptionsWrapperTest::BindOptions(TypeModeLiaison AMode) {
    TypeTestOptionsParametrables& o = OptionsTestParametrables;
    const TypeTestOptionsParametrables& d = FDefauts;
    // The two groups exist before any dotted path under them is bound. On validation they are
    // already there and nothing is added.
    AddSubTree(u"MesOptions");
    AddSubTree(u"TesOptions");
    Bind(u"NotreBool", o.NotreBool, d.NotreBool, LoadResString(OptionsTest_RS_NotreBool), AMode);
    Bind(u"NotreInt", o.NotreInt, d.NotreInt, LoadResString(OptionsTest_RS_NotreInt), AMode);
    auto& m = o.MesOptions;
    const auto& dm = d.MesOptions;
    Bind(u"MesOptions.MaChaine", m.MaChaine, dm.MaChaine, LoadResString(OptionsTest_RS_MaChaine), AMode);
    BindEnum(u"MesOptions.MonEnum", m.MonEnum, dm.MonEnum, LoadResString(OptionsTest_RS_MonEnum), AMode);
    // No type description is given, so the bytes and their number are passed directly.
    BindSet(u"MesOptions.MesSemaines", m.MesSemaines.Octets().data(), dm.MesSemaines.Octets().data(),
            int(m.MesSemaines.Octets().size()), LoadResString(OptionsTest_RS_MesSemaines), AMode);
    Bind(u"MesOptions.UnCardinal", m.UnCardinal, dm.UnCardinal, LoadResString(OptionsTest_RS_UnCardinal),
         AMode);
    Bind(u"MesOptions.UnInt64", m.UnInt64, dm.UnInt64, LoadResString(OptionsTest_RS_UnInt64), AMode);
    Bind(u"MesOptions.UnExtended", m.UnExtended, dm.UnExtended, LoadResString(OptionsTest_RS_UnExtended),
         AMode);
    auto& t = o.TesOptions;
    const auto& dt = d.TesOptions;
    // With the type given, the editor shows member names: ordinals 0 and 3 read "[Un, Quatre]".
    BindSet(u"TesOptions.TonSetOfType", &t.TonSetOfType, &dt.TonSetOfType, int(sizeof(TypeSetPourTest)),
            TypeInfo<TypeSetPourTest>(), LoadResString(OptionsTest_RS_TonSetOfType), AMode);
    BindSet(u"TesOptions.TonSetOfNonType", t.TonSetOfNonType.Octets().data(),
            dt.TonSetOfNonType.Octets().data(), int(t.TonSetOfNonType.Octets().size()),
            LoadResString(OptionsTest_RS_TonSetOfNonType), AMode);
    BindDateTime(u"TesOptions.UneDate", t.UneDate, dt.UneDate, LoadResString(OptionsTest_RS_UneDate), AMode);
}

}  // namespace orv
