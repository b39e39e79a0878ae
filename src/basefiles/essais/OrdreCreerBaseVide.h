// The order with which the client's automated tests start from an empty served base:
// the base is unloaded and an empty one is created under the test base's name with the
// creation parameters sent. Only test builds serve it, and only to the supervisor.
//
// Main thread only.
#pragma once

#ifndef ORV_ORDRES_ESSAIS
#error "Test builds only: link orv_basefiles_essais."
#endif

#include "basefiles/ParametresNetBaseOV.h"
#include "network/invocation/InvocationServices.h"

namespace orv {

ORV_RESOURCESTRING(OrdreCreerBaseVide_RS_CacheEcrase,
                   u"Le cache pour les tests unitaires va écraser la base courante... il faut relancer "
                   u"le serveur pour relancer les tests");
ORV_RESOURCESTRING(OrdreCreerBaseVide_RS_SuperviseurSeul,
                   u"Seul le superviseur peut créer la base vide des tests");
inline constexpr char16_t cNomBaseVideTests[] = u"BaseVideTests.orv";
inline constexpr char16_t cBaseDemandeeTests[] = u"base base unitaires";

// Request: base number (i32), use the cache (Boolean), the creation parameters (object,
// complete format; nil: the defaults). No answer beyond the common part.
class TOrdreCreerBaseVide : public TRequeteReseau {
    ORV_CLASSE(TOrdreCreerBaseVide, TRequeteReseau)
public:
    using TRequeteReseau::TRequeteReseau;
    // Refuses anyone but the supervisor, and a number other than the served base's.
    // With the cache and a cache made, the open base must already be the test base
    // (EExceptionArretServeurNecessaire otherwise) and is read back from the cache;
    // else a new empty base replaces it, and with the cache flag it is kept as the
    // cache. For the caller the end hands it.
    Ref<IResultat> TraiterPour(const TExecutionOrdre& AExecution) override;
    Ref<IResultat> Traiter() override { return TraiterPour(TExecutionOrdre{}); }
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    int32_t NumeroBase = 0;
    bool AvecCache = false;
    Ref<TSupParametrageCreationBase> Parametrage;

    // Where the test base is made: the data folder, or the program's when there is none.
    // A test may point it elsewhere; empty puts the default back.
    static void SetDossierBaseTests(const QString& ADossier);
    static QString CheminBaseTests();
    // Forgets the cache (kept for the process otherwise).
    static void OublierCache();
};

// Declares the order so that the server reads and executes it.
void DeclarerOrdreCreerBaseVide();

}  // namespace orv
