// Serialisation formats of command files. Commands written by earlier versions are
// read through the older forms; writing is only ever done in the current form.
#pragma once

#include "foundation/types/Formatter.h"

namespace orv {

ORV_RESOURCESTRING(FormatsCommandes_RS_AncienFormat, u"L'écriture dans un ancien format n'est pas supportée");

// What an object of a command file offers to be written and read in that file. The
// format argument tells which format calls (an older one may read through here).
struct IFSFichierCommandes : virtual IInterface {
    ORV_INTERFACE_ID("{E6ADD6D5-013E-48E1-A802-9EACCB18B426}");
    virtual void Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) = 0;
    virtual void Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) = 0;
};

struct IFSFichierCommandesPlusFormat : virtual IInterface {
    ORV_INTERFACE_ID("{0AC4070A-43C5-4752-BCAE-F31F25003DDD}");
    virtual void DeserialiserPlusFormat(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) = 0;
};

struct IFSFichierCommandesAvantArticleNetXiSerialise : virtual IInterface {
    ORV_INTERFACE_ID("{7200DF01-7484-4F81-9318-53C7E8302601}");
    virtual void DeserialiserAvantArticleNetXiSerialise(IFormatter* AFormatter,
                                                        TypeClasseFormatSerialisation AFormat) = 0;
};

// The command-file form; objects without it are written and read in the complete form.
class TFSFichierCommandes : public TFSComplet {
public:
    static TypeClasseFormatSerialisation Format();
    void Serialiser(IInterface* objet, IFormatter* formatter) const override;
    void Deserialiser(IInterface* objet, IFormatter* formatter) const override;
};

// Throws "L'écriture dans un ancien format n'est pas supportée".
[[noreturn]] void ErreurEcritureAncienFormat();

// Older forms: read only (writing raises), through the object's operation for that
// form, falling back on the command-file form.
template <class I, void (I::*Lire)(IFormatter*, TypeClasseFormatSerialisation)>
class TFSFichierCommandesAncien : public TFSFichierCommandes {
public:
    void Serialiser(IInterface*, IFormatter*) const override { ErreurEcritureAncienFormat(); }
    void Deserialiser(IInterface* objet, IFormatter* formatter) const override {
        if (Ref<I> o = Supports<I>(objet))
            (o.get()->*Lire)(formatter, this);
        else
            TFSFichierCommandes::Deserialiser(objet, formatter);
    }
};

class TFSFichierCommandesPlusFormat
    : public TFSFichierCommandesAncien<IFSFichierCommandesPlusFormat,
                                       &IFSFichierCommandesPlusFormat::DeserialiserPlusFormat> {
public:
    static TypeClasseFormatSerialisation Format();
};

class TFSFichierCommandesAvantArticleNetXiSerialise
    : public TFSFichierCommandesAncien<
          IFSFichierCommandesAvantArticleNetXiSerialise,
          &IFSFichierCommandesAvantArticleNetXiSerialise::DeserialiserAvantArticleNetXiSerialise> {
public:
    static TypeClasseFormatSerialisation Format();
};

}  // namespace orv
