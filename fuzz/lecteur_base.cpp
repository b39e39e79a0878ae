// The base-file reader on arbitrary bytes: the header and base block, the parameter
// section, the data sections and the command journal. A damaged file must be refused
// with a read error or read as far as it is whole.
#include <cstddef>
#include <cstdint>

#include "basefiles/FichierNetBase.h"
#include "foundation/types/FichierReseau.h"
#include "network/tables/PersonnalisationNetBaseSimple.h"

using namespace orv;

namespace {

class TDonneeFuzz : public TCustomNetDonnee {
    ORV_CLASSE(TDonneeFuzz, TCustomNetDonnee)
public:
    using TCustomNetDonnee::TCustomNetDonnee;
    void LireEntete(IFormatter*, Ref<IResultat>&) override {}
    void LireDonnees(IFormatter* AFormatter, Ref<IResultat>&) override {
        QString texte;
        int32_t n = 0;
        AFormatter->ReadString(texte);
        AFormatter->ReadInteger(n);
    }
    void EcrireEntete(IFormatter*, Ref<IResultat>&) override {}
    void EcrireDonnees(IFormatter*, Ref<IResultat>&) override {}
};

class TNetBaseFuzz : public TNetBase {
public:
    using TNetBase::TNetBase;
    void InstancierDonneesParametres() override {
        for (const char16_t* nom : {u"ALPHA", u"BETA"})
            DeclarerNetDonnee(Creer<TDonneeFuzz>(this, QString::fromUtf16(nom)));
    }
    // Touches every byte of each command replayed.
    void RejouerEntreeJournal(const QByteArray& AEntree) override {
        for (char c : AEntree) Somme += uint8_t(c);
    }
    uint32_t Somme = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TNetBaseFuzz base(
        0, nullptr,
        Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationNetBaseSimple>(PKX_OV, TypeVersion{7, 2, 0})), 0,
        nullptr);
    base.SetVersion(TypeVersion{7, 2, 0}, true);
    auto* fichier = dynamic_cast<TFichierNetBase*>(base.Fichier());
    auto* flux = new TMemoryStream;
    flux->Write(data, int64_t(size));
    Possede<TFichierReseau> reseau(Creer<TFichierReseau>(flux, ClasseFormatter<TBinaryFormatter>(), true));
    fichier->SetFichierReseau(reseau.get());
    try {
        TypeListeString classes;
        fichier->LireBase(&base, classes);
    } catch (const EExceptionNet&) {
    }
    fichier->SetFichierReseau(nullptr);
    return 0;
}
