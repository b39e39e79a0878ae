// Compiled by the ClasseOubliee tests, once per case: a class that forgets ORV_CLASSE
// must not build where tables, hooks, verifiers, applications and serialisable objects
// are made or registered, since it would answer its parent's class and name. Case 0
// declares every class and builds, so the other cases fail for that reason alone.
#include "foundation/application/ApplicationKestrany.h"
#include "foundation/types/Resultat.h"
#include "persistance/Verification.h"
#include "xi/BaseXi.h"

using namespace orv;

namespace {

struct TypeProbe {
    uint32_t Ident;
    uint32_t Code;
};
ORV_RECORD(TypeProbe, ORV_CHAMP(Ident), ORV_CHAMP(Code));

class TXiParent : public TXiClientServeur<TypeProbe> {
    ORV_CLASSE(TXiParent, TXiClientServeur<TypeProbe>)
};

#if ORV_CAS == 0
#define ORV_DECLARER(T, Parent) ORV_CLASSE(T, Parent)
#else
#define ORV_DECLARER(T, Parent)
#endif

class TXiFille : public TXiParent {
    ORV_DECLARER(TXiFille, TXiParent)
};
class TIndexFille : public TIndexCreation_ {
    ORV_DECLARER(TIndexFille, TIndexCreation_)
public:
    using TIndexCreation_::TIndexCreation_;
};
class TVerificateurFille : public TVerificateurTable {
    ORV_DECLARER(TVerificateurFille, TVerificateurTable)
public:
    using TVerificateurTable::TVerificateurTable;
};
class TApplicationFille : public TApplicationKestrany {
    ORV_DECLARER(TApplicationFille, TApplicationKestrany)
};
class TErreurFille : public TErreur {
    ORV_DECLARER(TErreurFille, TErreur)
public:
    using TErreur::TErreur;
};

class TBaseProbe : public TBaseXi {
public:
    TBaseProbe() : TBaseXi(0) {}
    void DeclarerTables() override {
#if ORV_CAS == 0 || ORV_CAS == 1
        AjouterTable(std::make_unique<TXiFille>());
#endif
    }
};

}  // namespace

void Probe() {
    auto base = TBaseXi::Creer<TBaseProbe>();
#if ORV_CAS == 0 || ORV_CAS == 2
    base->GetTableFromIndex(0)->CreerHook<TIndexFille>();
#endif
#if ORV_CAS == 0 || ORV_CAS == 3
    TVerificateurTable::CreerVerificateur<TVerificateurFille>(base.get(), nullptr, false);
#endif
#if ORV_CAS == 0 || ORV_CAS == 4
    TObjetInterfacable::Liberer(CreerApplication<TApplicationFille>());
#endif
#if ORV_CAS == 0 || ORV_CAS == 5
    Ref<IErreur> e(Creer<TErreurFille>(true));
#endif
#if ORV_CAS == 0 || ORV_CAS == 6
    (void)base->GetTableFromType<TXiFille>();
#endif
}
