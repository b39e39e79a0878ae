// The common base of the formatters that read and write a base file, and the list of
// formatter classes that finds the one accepting a given file. The concrete file
// formats derive from TNetFormatter and give its operations their content; here they
// have their neutral answers.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/Version.h"
#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/Resultat.h"
#include "persistance/NetBase.h"

namespace orv {

class TDonneesCommande;
class TNetFormatter;

// The format-specific questions of the base reader and writer. A command read is
// owned by the caller.
struct INetFormatter : virtual IInterface {
    ORV_INTERFACE_ID("{6B1E0D42-7A93-4C58-B2F1-3D9E8C5A7F06}");
    virtual void LireEnteteFichier(Ref<IResultat>& AResultat) = 0;
    virtual bool NetDonneeSuivante() = 0;
    virtual void LireNetDonnee(TCustomNetDonnee*& ADonnee, Ref<IResultat>& AResultat) = 0;
    virtual bool CommandeSuivante() = 0;
    virtual void LireCommandeModification(TDonneesCommande*& ACommande, Ref<IResultat>& AResultat) = 0;
    virtual void EcrireEnteteFichier(Ref<IResultat>& AResultat) = 0;
    virtual void EcrireNetDonnee(TCustomNetDonnee* ADonnee, Ref<IResultat>& AResultat) = 0;
    virtual void AjouterCommandeModification(TDonneesCommande* ACommande, Ref<IResultat>& AResultat) = 0;
};

// The name under which a net datum written by an older version is known now.
struct INetTranslateurNomNetDonnee : virtual IInterface {
    ORV_INTERFACE_ID("{C3A85F19-2E60-4D7B-9A14-E07B6D2C4F83}");
    virtual QString TraduireNomNetDonnee(const QString& ANom, const TypeVersion& AVersion) = 0;
};

// Class reference of net formatters: the class-level operations and the constructor
// over an open formatter.
class TClasseNetFormatter {
public:
    virtual ~TClasseNetFormatter() = default;
    virtual QString NomClasse() const = 0;
    virtual const TEncoding* Encodage() const = 0;
    // Whether the class reads that file, given its first 16-bit word.
    virtual bool AccepteFormat(uint16_t AFormat, const QString& ANomFichier,
                               TBinaryFormatter* AFormatter) const = 0;
    // A small number naming the kind of base the format holds.
    virtual int32_t GenreBaseFormat() const = 0;
    // A formatter of this class over AFormatter's stream, with its encoding.
    virtual Possede<TNetFormatter> Creer(TBinaryFormatter* AFormatter) const = 0;
};
using TNetFormatterClass = const TClasseNetFormatter*;

class TNetFormatter : public TBinaryFormatter,
                      public virtual INetFormatter,
                      public virtual INetTranslateurNomNetDonnee {
    ORV_CLASSE(TNetFormatter, TBinaryFormatter)
    ORV_INTERFACES(TBinaryFormatter, INetFormatter, INetTranslateurNomNetDonnee)
public:
    // Over the base file's own formatter, which takes the encoding of AEncodage (the
    // class's); the formatter holds the base file.
    TNetFormatter(IFichierNetBaseComplet* AFichier, const TEncoding* AEncodage);
    // A second formatter over the same stream with the same encoding, to try a class
    // on an open file.
    explicit TNetFormatter(TBinaryFormatter* AFormatter);

    void LireEnteteFichier(Ref<IResultat>& AResultat) override { AResultat = nullptr; }
    bool NetDonneeSuivante() override { return false; }
    void LireNetDonnee(TCustomNetDonnee*& ADonnee, Ref<IResultat>& AResultat) override {
        (void)ADonnee;
        AResultat = nullptr;
    }
    bool CommandeSuivante() override { return false; }
    void LireCommandeModification(TDonneesCommande*& ACommande, Ref<IResultat>& AResultat) override {
        (void)ACommande;
        AResultat = nullptr;
    }
    void EcrireEnteteFichier(Ref<IResultat>& AResultat) override { AResultat = nullptr; }
    void EcrireNetDonnee(TCustomNetDonnee*, Ref<IResultat>& AResultat) override { AResultat = nullptr; }
    void AjouterCommandeModification(TDonneesCommande*, Ref<IResultat>& AResultat) override {
        AResultat = nullptr;
    }
    QString TraduireNomNetDonnee(const QString& ANom, const TypeVersion&) override { return ANom; }

    // 1 when a version was read, -1 when reading failed.
    virtual int32_t LireVersion(TypeVersion& AVersion, int32_t& AGenreBase) = 0;

    // Class-level defaults that the concrete classes hide with their own.
    static const TEncoding* Encodage() { return TEncoding::UTF8(); }
    static bool AccepteFormat(uint16_t, const QString&, TBinaryFormatter*) { return false; }

    IFichierNetBaseComplet* Fichier() const { return FFichier.get(); }

private:
    Ref<IFichierNetBaseComplet> FFichier;
};

// The class reference of F, which gives Encodage, AccepteFormat and GenreBaseFormat as
// static members and a constructor over a TBinaryFormatter*.
template <class F>
class TClasseNetFormatterDe final : public TClasseNetFormatter {
public:
    QString NomClasse() const override { return F::ClassType().NomClasse(); }
    const TEncoding* Encodage() const override { return F::Encodage(); }
    bool AccepteFormat(uint16_t AFormat, const QString& ANomFichier,
                       TBinaryFormatter* AFormatter) const override {
        return F::AccepteFormat(AFormat, ANomFichier, AFormatter);
    }
    int32_t GenreBaseFormat() const override { return F::GenreBaseFormat(); }
    Possede<TNetFormatter> Creer(TBinaryFormatter* AFormatter) const override {
        return Possede<TNetFormatter>(::orv::Creer<F>(AFormatter));
    }
};

template <class F>
TNetFormatterClass ClasseNetFormatter() {
    static const TClasseNetFormatterDe<F> c;
    return &c;
}

// The formatter classes of a program, in order of preference, and the class new files
// are written in.
class TListeNetFormatterClass : public TObjetInterfacable, public virtual IListeNetFormatterClass {
    ORV_INTERFACES(TObjetInterfacable, IListeNetFormatterClass)
public:
    explicit TListeNetFormatterClass(bool ALibererAZero = true) : TObjetInterfacable(ALibererAZero) {}

    // IListeNetFormatterClass: a file read (code 1 of LireVersionFichier) answers 0, or 1
    // when its version is above the newest this program reads (three numbers); the
    // format identifier is the class's kind of base.
    void TesterFichier(const QString& AChemin, int32_t& ACode, uint32_t& AInfo, uint8_t& AIdentifiantFormat,
                       TypeVersion& AVersion) override;
    void TesterFichierOuvert(TFichierReseau* AFichier, int32_t& ACode, uint32_t& AInfo,
                             uint8_t& AIdentifiantFormat, TypeVersion& AVersion) override;
    uint8_t GetIdentifiantFormatCourant() override {
        return FClasseEcriture ? uint8_t(FClasseEcriture->GenreBaseFormat()) : 0;
    }
    // Nullptr when the program writes no file of this kind.
    TNetFormatterClass ClasseEcriture() const { return FClasseEcriture; }

    // The base file's name and formatter given to ChercherClasse.
    TNetFormatterClass ChercherClassePourFichier(IFichierNetBaseComplet* AFichier);
    // The first class that accepts the file's first 16-bit word (0 for a stream of
    // fewer than 2 bytes); nullptr when none does. The stream position is kept.
    TNetFormatterClass ChercherClasse(TBinaryFormatter* AFormatter, const QString& ANomFichier);
    // 1 when read; -3 a missing file, -1 no class accepts it, -2 it cannot be opened or
    // read. Opens the file shared with other readers and writers.
    int32_t LireVersionFichier(const QString& ANomFichier, TNetFormatterClass& AClasse, TypeVersion& AVersion,
                               int32_t& AGenreBase);
    // The same on an open formatter: its stream position is the same afterwards, even
    // when the read fails.
    int32_t LireVersionFlux(TBinaryFormatter* AFormatter, const QString& ANom, TNetFormatterClass& AClasse,
                            TypeVersion& AVersion, int32_t& AGenreBase);

    const std::vector<TNetFormatterClass>& Classes() const { return FClasses; }

protected:
    // Fills the classes; each program's list calls it from its constructor.
    virtual void DeclarerClasses() {}
    void DeclarerClasse(TNetFormatterClass AClasse) { FClasses.push_back(AClasse); }
    void DeclarerClasseEcriture(TNetFormatterClass AClasse) { FClasseEcriture = AClasse; }
    // Empty: no file is too new.
    void DeclarerVersionMax(TypeVersion AVersion) { FVersionMax = std::move(AVersion); }

private:
    void ConvertirCode(int32_t AGenreBase, int32_t& ACode, uint8_t& AIdentifiantFormat,
                       const TypeVersion& AVersion);

    std::vector<TNetFormatterClass> FClasses;
    TNetFormatterClass FClasseEcriture = nullptr;
    TypeVersion FVersionMax;
};

}  // namespace orv
