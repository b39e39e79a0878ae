// What a persisted base asks of the product, reduced to what tests watch: a work session
// that counts the writes, a base file object that fails when told to, and a
// customisation that makes them and journals the patches and the publishing. Needs
// orv_basefiles, which whoever includes this links.
#pragma once

#include <QStringList>
#include <memory>

#include "basefiles/FichierNetBase.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/InformationApplication.h"
#include "persistance/NetBase.h"
#include "persistance/NetXi.h"

namespace orv::test {

// Registers the application's information (the version bases are written in, the product
// name) in place of any earlier one.
inline void DefinirInformationApplication(const TypeVersion& AVersion,
                                          const QString& ALibelle = u"Essai"_qs) {
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    TSingletonDictionnaireExtensions::AjouterExtension(
        IInformationApplication::IID,
        static_cast<IInformationApplication*>(Creer<TInformationApplication>(AVersion, ALibelle)));
}

class TSessionFactice : public TObjetInterfacable,
                        public virtual ISessionDeTravail,
                        public virtual ISignalModificationNetXi {
    ORV_INTERFACES(TObjetInterfacable, ISessionDeTravail, ISignalModificationNetXi)
public:
    TSessionFactice() : TObjetInterfacable(true) {}
    // Told of a change, as the net tables and blocks tell the real session.
    void ArticleModifie(TNetXi*) override { Modifiee = true; }
    bool EstModifiee() override { return Modifiee; }
    void ApresEcriture() override {
        Modifiee = false;
        ++Ecritures;
    }
    void Fermer() override { Ouverte = false; }
    void Ouvrir() override { Ouverte = true; }
    bool EstOuverte() override { return Ouverte; }
    bool Modifiee = false;
    bool Ouverte = false;
    int Ecritures = 0;  // whole writes the base told
};

// What the file objects of one customisation refuse; the base and its copies share it.
struct TPannesNetBase {
    bool EchecEcriture = false;  // a whole write answers "disque plein"
    bool EchecFlush = false;  // writes are pending and a flush raises "disque retiré"; else the file's own
};

// The base file object, refusing any full path that ends with "refuse.base".
class TFichierNetBaseFactice : public TFichierNetBase {
public:
    explicit TFichierNetBaseFactice(std::shared_ptr<const TPannesNetBase> APannes)
        : FPannes(std::move(APannes)) {}
    Ref<IErreur> EcrireBase(TNetBase* ABase, TStream* AFlux) override {
        if (FPannes->EchecEcriture)
            return Ref<IErreur>(static_cast<IErreur*>(Creer<TErreur>(QStringLiteral("disque plein"))));
        return TFichierNetBase::EcrireBase(ABase, AFlux);
    }
    bool EcrituresEnAttente() override {
        return FPannes->EchecFlush || TFichierNetBase::EcrituresEnAttente();
    }
    void Flush() override {
        if (FPannes->EchecFlush) throw EExceptionEcritureFichierPhysique(QStringLiteral("disque retiré"));
        TFichierNetBase::Flush();
    }
    Ref<IErreur> SetNomFichierComplet(const QString& AChemin) override {
        if (AChemin.endsWith(QStringLiteral("refuse.base")))
            return Ref<IErreur>(static_cast<IErreur*>(Creer<TErreur>(QStringLiteral("refusé"))));
        return TFichierNetBase::SetNomFichierComplet(AChemin);
    }

private:
    std::shared_ptr<const TPannesNetBase> FPannes;
};

// Journals "patch <origin version> <conversion or -> <option 3 as 0 or 1>".
class TPatcheurFactice : public TObjetInterfacable, public virtual IPatcheurNetBase {
    ORV_INTERFACES(TObjetInterfacable, IPatcheurNetBase)
public:
    explicit TPatcheurFactice(QStringList* AJournal) : TObjetInterfacable(true), FJournal(AJournal) {}
    Ref<IErreur> Patcher(TNetBase* ABase, const TypeVersion& AVersionOrigine, bool AConversion) override {
        *FJournal << QStringLiteral("patch %1 %2 %3")
                         .arg(AVersionOrigine.EnChaine(),
                              AConversion ? QStringLiteral("conversion") : QStringLiteral("-"))
                         .arg(int(ABase->Option(onb_Conversion)));
        return nullptr;
    }

private:
    QStringList* FJournal;  // the customisation's
};

// Reads the planning-base format up to AVersionFormats. Counted.
class TPersonnalisationFactice : public TObjetInterfacable, public virtual IPersonnalisationNetBase {
    ORV_INTERFACES(TObjetInterfacable, IPersonnalisationNetBase)
public:
    explicit TPersonnalisationFactice(TypeVersion AVersionFormats = TypeVersion{7, 2, 0})
        : TObjetInterfacable(true), FVersionFormats(std::move(AVersionFormats)) {}
    Ref<IFichierNetBaseComplet> CreerFichier(TNetBase*) override {
        return Ref<IFichierNetBaseComplet>(Creer<TFichierNetBaseFactice>(FPannes));
    }
    Ref<ISessionDeTravail> CreerSessionDeTravail(TMulticastEventsManager*, TNetBase*,
                                                 IControleBase*) override {
        return Ref<ISessionDeTravail>(Creer<TSessionFactice>());
    }
    TListePatcheursNetBaseDynArray GetPatcheurs(TNetBase*) override {
        return {Ref<IPatcheurNetBase>(Creer<TPatcheurFactice>(&Journal))};
    }
    Ref<ITraitementApresLecture> GetTraitementApresLecture(TNetBase*) override { return nullptr; }
    void InitialiserBase(TNetBase*) override {}
    void PublierBase(TNetBase*) override { Journal << QStringLiteral("publier"); }
    void DepublierBase(TNetBase*) override { ++Depublications; }
    void AvantDechargement(TNetBase*) override {}
    Ref<IListeNetFormatterClass> GetListeFormats() override {
        return Ref<IListeNetFormatterClass>(
            static_cast<IListeNetFormatterClass*>(Creer<TListeNetFormatterClassMono>(
                ClasseNetFormatter<TSupFormatterOrvMonoFichier>(), FVersionFormats)));
    }
    bool RenouvelerIdentifiantCopie() override { return false; }

    TPannesNetBase& Pannes() { return *FPannes; }
    // The session this customisation made for ABase (each copy of a base has its own).
    static TSessionFactice* SessionDe(const TNetBase& ABase) {
        return dynamic_cast<TSessionFactice*>(ABase.Session());
    }

    int Depublications = 0;
    QStringList Journal;  // patches and publishing, in order

private:
    TypeVersion FVersionFormats;
    std::shared_ptr<TPannesNetBase> FPannes = std::make_shared<TPannesNetBase>();
};

}  // namespace orv::test
