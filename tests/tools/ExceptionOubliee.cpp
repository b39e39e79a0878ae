// Compiled by the ExceptionOubliee tests, once per case: an exception class that forgets
// ORV_CLASSE_EXCEPTION (or, travelling, ORV_CLASSE_EXCEPTION_SERIALISABLE) must not build
// where it is registered to travel or where another exception declares it as its parent,
// since it would answer its parent's name. Case 0 declares every class and builds, so the
// other cases fail for that reason alone.
#include "foundation/types/Resultat.h"

using namespace orv;

namespace {

#if ORV_CAS == 0
#define ORV_DECLARER(Name, Base) ORV_CLASSE_EXCEPTION(Name, Base)
#define ORV_DECLARER_SERIALISABLE(Name, Base) ORV_CLASSE_EXCEPTION_SERIALISABLE(Name, Base)
#elif ORV_CAS == 3
#define ORV_DECLARER(Name, Base) ORV_CLASSE_EXCEPTION(Name, Base)
#define ORV_DECLARER_SERIALISABLE(Name, Base) ORV_CLASSE_EXCEPTION(Name, Base)
#else
#define ORV_DECLARER(Name, Base) public:
#define ORV_DECLARER_SERIALISABLE(Name, Base) public:
#endif

class EFille : public EConvertError {
    ORV_DECLARER(EFille, EConvertError)
    using EConvertError::EConvertError;
};

class EFilleSerialisable : public EExceptionNet {
    ORV_DECLARER_SERIALISABLE(EFilleSerialisable, EExceptionNet)
    using EExceptionNet::EExceptionNet;
};

#if ORV_CAS == 0 || ORV_CAS == 2
ORV_DECLARE_EXCEPTION(EPetiteFille, EFille);
#endif

}  // namespace

void Probe() {
#if ORV_CAS == 0 || ORV_CAS == 1
    TRegistreExceptions::Recenser<EFille>();
#endif
#if ORV_CAS == 0 || ORV_CAS == 3
    TRegistreExceptions::Recenser<EFilleSerialisable>();
#endif
#if ORV_CAS == 0 || ORV_CAS == 2
    throw EPetiteFille(QStringLiteral("x"));
#endif
}
