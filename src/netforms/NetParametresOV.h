// The parameter blocks of a planning base in net form: each block writes its values to
// a formatter in a fixed sequence and reads them back, choosing what to read by the
// version of the base that wrote them. The same writing and reading keep a copy of a
// block before a transaction's first change and put it back on rollback. The container
// "PARAMBASE" groups them.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "foundation/runtime/Version.h"
#include "foundation/types/SerialisateursParametres.h"
#include "load/DeclarationLecture.h"
#include "persistance/NetParametresBase.h"

namespace orv {

class TBaseXiOV;
class TParametresConfiguration;
class TParametresIndispoParDefaut;
class TParametresModificationTraduction;
class TParametresProprietes;
class TParametresEtablissementEntete;
class TParametresStatutProfesseur;
class TParametresTaches;
class TParametresTemps;
class TParametresLibelleHeure;
class TParametresDemiPension;
class TParametresSite;

// Options of a persisted base that the blocks read.
inline constexpr TypeOptionsNetBase cOptionNetBaseConversionGrille = 0x40;    // places in the old grid
inline constexpr TypeOptionsNetBase cOptionNetBaseSansDateEcriture = 0x2000;  // writing date kept at 0

// The container "PARAMBASE": a net datum that reads and writes nothing itself.
class TNetDonneeParametresBaseOV : public TNetDonneeParametresBase, public ILectureDeclaree {
    ORV_CLASSE(TNetDonneeParametresBaseOV, TNetDonneeParametresBase)
public:
    explicit TNetDonneeParametresBaseOV(TObjetInterfacable* ANetBase);

private:
    // Its section is empty: the blocks are read with the file's head.
    const void* ContenuLu() const override { return this; }
    bool DeclarerLecture(TDeclarationLecture&) override { return true; }
};

// Common class of the eleven blocks.
class TNetParametresBaseOV : public TNetParametresBase {
    ORV_CLASSE(TNetParametresBaseOV, TNetParametresBase)
public:
    // The net base's base of tables, when it has one, must be a planning base
    // (EInvalidCast otherwise). ANetBase may be nil: the block then reads the current form.
    TNetParametresBaseOV(TNetBase* ANetBase, const QString& ANom, TParametresBase* AParametres);

    // The name, compared without case; "Nom de paramètres de base incorrect (décalage ?)"
    // otherwise.
    void Lire(IFormatter* AFormatter) override;

    TBaseXiOV* BaseOV() const { return FBaseOV; }

protected:
    // The base's version, cut or padded to three numbers, is at least AVersion; always
    // true without a net base or a version (the current form).
    bool LuDepuis(std::initializer_list<uint8_t> AVersion) const;
    bool OptionBase(TypeOptionsNetBase AOption) const;

private:
    TBaseXiOV* FBaseOV = nullptr;  // not owned
};

// Reading values, each raising the formatter's reading error on a short read. Lengths
// and counts read are bounded by what remains of the stream.
class TLecteurParametresOV {
public:
    explicit TLecteurParametresOV(IFormatter* AFormatter) : F(AFormatter) {}
    bool Booleen();
    uint8_t Octet();
    int8_t OctetSigne();
    uint16_t Mot();
    int32_t Entier();
    uint32_t Cardinal();
    int64_t Int64();
    double Double();
    QString Chaine();
    QByteArray Tampon(uint32_t ATaille);
    // A count of elements of at least ATailleElement bytes each; larger than the rest of
    // the stream allows raises the reading error.
    int32_t Nombre(int32_t ATailleElement);

private:
    static void Verifier(int32_t AResultat);
    IFormatter* F;
};

class TNetParametresConfiguration : public TNetParametresBaseOV {
    ORV_CLASSE(TNetParametresConfiguration, TNetParametresBaseOV)
public:
    TNetParametresConfiguration(TNetBase* ANetBase, TParametresConfiguration* AParametres);
    void Lire(IFormatter* AFormatter) override;
    void Ecrire(IFormatter* AFormatter) override;

private:
    TParametresConfiguration* P;
};

// The establishment heading of the older bases, as read (a common-product heading record).
struct TypeNetEnteteCP {
    struct TLigne {
        QString Texte;
        bool Visible = false;
        QString Police;  // kept for lines 1 and 2 only
        uint16_t Taille = 0;
        uint16_t Style = 0;
        int32_t Couleur = 0;
    };
    QByteArray Logo;
    bool AfficherLogo = false;
    uint32_t LargeurLogo = 0;
    uint32_t HauteurLogo = 0;
    bool AfficherTexte = false;
    bool ConserverProportions = false;
    bool AfficherADroite = false;
    bool Cadre = false;
    uint32_t AlignementTexte = 0;
    std::array<TLigne, 5> Lignes;
};

// The converter that hands the heading read from an older base to the base's default
// heading row once the whole base is read.
inline const QString cNomConvertionParametreEnteteAvant10 =
    QStringLiteral("ConvertionParametreEnteteAvant10_0_0");
class TConvertionParametreEnteteAvant10 : public TObjetInterfacable,
                                          public virtual IConvertisseurPostLecture {
    ORV_CLASSE_RACINE(TConvertionParametreEnteteAvant10, TObjetInterfacable)
    ORV_INTERFACES(TObjetInterfacable, IConvertisseurPostLecture)
public:
    // AApplication: what updates the default heading row (the heading service); nil
    // leaves the values unused.
    using TApplication = std::function<void(const TypeNetEnteteCP&)>;
    explicit TConvertionParametreEnteteAvant10(TApplication AApplication = {})
        : TObjetInterfacable(false), FApplication(std::move(AApplication)) {}
    void SetEntete(const TypeNetEnteteCP& AEntete) {
        FEntete = AEntete;
        FLu = true;
    }
    bool EnteteLu() const { return FLu; }
    const TypeNetEnteteCP& Entete() const { return FEntete; }
    void TraiterPostLecture() override {
        if (FLu && FApplication) FApplication(FEntete);
    }

private:
    TApplication FApplication;
    TypeNetEnteteCP FEntete;
    bool FLu = false;
};

// The heading read from an older base written over ABase's principal header through the
// header service; without the service or the header, the values go unused.
void AppliquerEnteteAvant10(TBaseXiOV* ABase, const TypeNetEnteteCP& ALue);

class TNetParametresEtablissementEntete : public TNetParametresBaseOV {
    ORV_CLASSE(TNetParametresEtablissementEntete, TNetParametresBaseOV)
public:
    // Registers the heading converter in the net base's converters when the base is
    // older than 10.0.0 and converts.
    TNetParametresEtablissementEntete(TNetBase* ANetBase, TParametresEtablissementEntete* AParametres);
    void Lire(IFormatter* AFormatter) override;
    // Nothing at all: the heading lives in its own table now.
    void Ecrire(IFormatter*) override {}
    // What the last reading found.
    const TypeNetEnteteCP& EnteteLu() const { return FEntete; }

private:
    TypeNetEnteteCP FEntete;
};

class TNetParametresIndispoParDefaut : public TNetParametresBaseOV {
    ORV_CLASSE(TNetParametresIndispoParDefaut, TNetParametresBaseOV)
public:
    TNetParametresIndispoParDefaut(TNetBase* ANetBase, TParametresIndispoParDefaut* AParametres);
    void Lire(IFormatter* AFormatter) override;
    void Ecrire(IFormatter* AFormatter) override;

private:
    TParametresIndispoParDefaut* P;
};

class TNetParametresModificationTraduction : public TNetParametresBaseOV {
    ORV_CLASSE(TNetParametresModificationTraduction, TNetParametresBaseOV)
public:
    TNetParametresModificationTraduction(TNetBase* ANetBase, TParametresModificationTraduction* AParametres);
    void Lire(IFormatter* AFormatter) override;
    void Ecrire(IFormatter* AFormatter) override;

private:
    TParametresModificationTraduction* P;
};

class TNetParametresProprietes : public TNetParametresBaseOV {
    ORV_CLASSE(TNetParametresProprietes, TNetParametresBaseOV)
public:
    TNetParametresProprietes(TNetBase* ANetBase, TParametresProprietes* AParametres);
    void Lire(IFormatter* AFormatter) override;
    // The identity card is made from the planning base (empty without one).
    void Ecrire(IFormatter* AFormatter) override;

private:
    QString NomBaseOriginale() const;
    TParametresProprietes* P;
};

class TNetParametresStatutProfesseur : public TNetParametresBaseOV {
    ORV_CLASSE(TNetParametresStatutProfesseur, TNetParametresBaseOV)
public:
    TNetParametresStatutProfesseur(TNetBase* ANetBase, TParametresStatutProfesseur* AParametres);
    void Lire(IFormatter* AFormatter) override;
    void Ecrire(IFormatter* AFormatter) override;

private:
    TParametresStatutProfesseur* P;
};

class TNetParametresTaches : public TNetParametresBaseOV {
    ORV_CLASSE(TNetParametresTaches, TNetParametresBaseOV)
public:
    TNetParametresTaches(TNetBase* ANetBase, TParametresTaches* AParametres);
    void Lire(IFormatter* AFormatter) override;
    void Ecrire(IFormatter* AFormatter) override;

private:
    TParametresTaches* P;
};

class TNetParametresTemps : public TNetParametresBaseOV {
    ORV_CLASSE(TNetParametresTemps, TNetParametresBaseOV)
public:
    TNetParametresTemps(TNetBase* ANetBase, TParametresTemps* AParametres);
    void Lire(IFormatter* AFormatter) override;
    void Ecrire(IFormatter* AFormatter) override;

private:
    TParametresTemps* P;
};

class TNetParametresLibelleHeure : public TNetParametresBaseOV {
    ORV_CLASSE(TNetParametresLibelleHeure, TNetParametresBaseOV)
public:
    TNetParametresLibelleHeure(TNetBase* ANetBase, TParametresLibelleHeure* AParametres);
    // With the base's time-grid option, the labels are read in the old grid
    // (AncienneGrilleHoraire) and converted.
    void Lire(IFormatter* AFormatter) override;
    void Ecrire(IFormatter* AFormatter) override;

private:
    TParametresLibelleHeure* P;
};

class TNetParametresDemiPension : public TNetParametresBaseOV {
    ORV_CLASSE(TNetParametresDemiPension, TNetParametresBaseOV)
public:
    TNetParametresDemiPension(TNetBase* ANetBase, TParametresDemiPension* AParametres);
    void Lire(IFormatter* AFormatter) override;
    void Ecrire(IFormatter* AFormatter) override;

private:
    TParametresDemiPension* P;
};

class TNetParametresSite : public TNetParametresBaseOV {
    ORV_CLASSE(TNetParametresSite, TNetParametresBaseOV)
public:
    TNetParametresSite(TNetBase* ANetBase, TParametresSite* AParametres);
    void Lire(IFormatter* AFormatter) override;
    void Ecrire(IFormatter* AFormatter) override;

private:
    TParametresSite* P;
};

}  // namespace orv
