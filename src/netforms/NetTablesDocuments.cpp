/*
 * Reads and writes the rows of external files, import reports, automatic import sources and the
 * Vilmoth table between their net records and their articles. DeclarerFormesNetDocuments ties each
 * table tag to a lambda that picks the form from the net base it is given. The external-file form
 * does more than copy fields: after a read it may have the service roll files back, and after a
 * write it has the service drop the saved copies. Those two hooks depend on the options and
 * versions reported by InfosNetBase. The external-file and Vilmoth forms also declare an SQL table
 * and fill its columns from the net record, so their column names have to agree in both places.
 */
#include "netforms/NetTablesDocuments.h"

#include "foundation/runtime/Traces.h"
#include "model/users/TablesUtilisateurs.h"
#include "netforms/DescriptionSQLNet.h"
#include "netforms/FormesNetTables.h"
#include "netforms/LectureDirecteNet.h"
#include "network/users/NetBaseUtilisateurs.h"

namespace orv {

namespace {

// The external-file service's roll-back side, when the base's services hold it; nil
// otherwise, and journalled when AJournal.
Ref<IRetourArriereFichiersExternes> RetourArriereFichiers(TBaseXi* ABase, bool AJournal = true) {
    Ref<IInterface> service = ServiceFichierExterneRecense(ABase);
    if (!service) {
        if (AJournal)
            TraceurParDefaut()->TracerChaine(u"Fichiers externes : service non recensé, étape ignorée");
        return {};
    }
    // A service can be listed without offering the roll-back interface. That case has its own
    // trace line, so the journal tells it apart from a service that is not listed at all.
    Ref<IRetourArriereFichiersExternes> r = Supports<IRetourArriereFichiersExternes>(service);
    if (!r && AJournal)
        TraceurParDefaut()->TracerChaine(u"Fichiers externes : service sans retour arrière, étape ignorée");
    return r;
}

// Read straight into its typed record.
using TNetFichierExterneCP_Base =
    TNetXiLectureDirecte<TNetXiCommunProduitsType<TypeFichierExterne, TypeNetFichierExterneCP>,
                         TypeFichierExterne, TypeNetFichierExterneCP>;

// Current form of the external files. Rows read go through ConvertirNetLuEnArticle, which gives up
// the record, while ConvertirNetEnArticle leaves its record intact; both end in Convertir, so a
// field is mapped in one place for reading and in ConvertirArticleEnNet for writing.
class TNetFichierExterneCP : public TNetFichierExterneCP_Base, public virtual IGestionStructure {
    ORV_CLASSE(TNetFichierExterneCP, TNetXiCommunProduits)
    ORV_INTERFACES(TNetXiCommunProduits, IGestionStructure)
public:
    using TNetFichierExterneCP_Base::TNetFichierExterneCP_Base;

    // Fields copied; the table only rewrites the path it stores. The roll-back runs
    // once, after the whole read.
    bool LectureSansEffetExterieur() const override { return true; }
    void ConvertirNetEnArticle(const TypeNetFichierExterneCP& n, TypeFichierExterne& a, Ref<IResultat>&,
                               bool) override {
        Convertir(n, a);
    }
    void ConvertirArticleEnNet(const TypeFichierExterne& a, TypeNetFichierExterneCP& n, Ref<IResultat>&,
                               uint32_t, bool) override {
        n.Ident = a.Ident;
        n.Genre = a.Genre;
        n.CheminRelatif = a.CheminRelatif;
        n.Taille = a.Taille;
        n.Checksum = a.Checksum;
    }

    // Its own table: the records refer to no other.
    bool DeclarerLecture(TDeclarationLecture&) override { return true; }
    // A base read as this program writes it gets its files back as they were when it
    // was last written; a converted base is left alone.
    void ApresLecture(Ref<IResultat>& AErreur) override {
        // The inherited step comes first, so the files are touched only after it has finished.
        TNetFichierExterneCP_Base::ApresLecture(AErreur);
        if (!RetourArriereAttendu()) return;
        if (Ref<IRetourArriereFichiersExternes> r = RetourArriereFichiers(Base())) r->RollBack();
    }
    // The roll-back, when the service offers it, restores files through the service.
    bool ApresLectureHorsContenu() override {
        // This only asks whether the roll-back would take place, hence the false: the trace about
        // a service that is not there is left to ApresLecture, which performs the step. The
        // condition must stay the same as the one in ApresLecture, or the answer would no longer
        // match what the hook does.
        return TNetFichierExterneCP_Base::ApresLectureHorsContenu() ||
               (RetourArriereAttendu() && RetourArriereFichiers(Base(), false));
    }
    // Once the base is written, the file changes are final.
    void ApresEcriture(Ref<IResultat>& AErreur) override {
        TNetFichierExterneCP_Base::ApresEcriture(AErreur);
        IInfosNetBase* infos = InfosNetBase();
        // A copy of a base stops here: the saved files belong to the state of the base it was
        // copied from, which may still have to be rolled back. When there are no infos the
        // clean-up goes on, unlike RetourArriereAttendu, which then answers false.
        if (infos && (infos->GetOptions() & cOptionNetBaseSansCheminFichiers)) return;
        if (Ref<IRetourArriereFichiersExternes> r = RetourArriereFichiers(Base()))
            r->SupprimerRollBackInformations();
    }

    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        using G = TypeColonneSQLNet;
        // Built on the first call and shared by later ones, so it must hold nothing that depends
        // on s or t. A column renamed here must be renamed in RemplirLigneSQL too, which finds
        // columns by name.
        static const TDescriptionSQLNet d{
            u"ORV_FICHIEREXTERNE"_qs,
            {{u"IDENT"_qs, G::Cardinal, 0, true},
             {u"GENRE"_qs, G::Cardinal, 0, true},
             {u"CHEMINRELATIF"_qs, G::Chaine, 255, true},
             {u"TAILLE"_qs, G::Int64},
             {u"CHECKSUM"_qs, G::Chaine, 65}},
            {},
            {{u"IX_ORV_FICHIEREXTERNE"_qs, true, {u"GENRE"_qs, u"CHEMINRELATIF"_qs}}}};
        return DeclarerTableSQLNet(d, s, t);
    }
    // The true size, files over 2 GiB included.
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetFichierExterneCP*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"GENRE"_qs, n.Genre);
        RemplirColonneSQLNet(c, u"CHEMINRELATIF"_qs, n.CheminRelatif);
        // The size goes through the 64-bit column type itself. If the column is not of that type
        // the cast gives null and the size is left unset, without an error.
        if (auto* taille = dynamic_cast<TStructureChampInt64*>(c.GetItem(u"TAILLE"_qs)))
            taille->SetValeurInt64(n.Taille);
        RemplirColonneSQLNet(c, u"CHECKSUM"_qs, n.Checksum);
    }

protected:
    // The conversion sets every field: the record needs no empty article first.
    void PreparerArticleLu(void*) override {}
    void ConvertirNetLuEnArticle(TypeNetFichierExterneCP& n, TypeFichierExterne& a, Ref<IResultat>&,
                                 bool) override {
        // After this call the two texts of n have been moved from and must not be read again; its
        // numbers are still good.
        Convertir(std::move(n), a);
    }

private:
    // True only when infos exist, the 0x800 option is off, and the origin and writing versions are
    // equal once both are built with the same argument 3. Options 0xA00 give false because 0x800
    // is among them; 0x200 alone does not prevent the roll-back.
    bool RetourArriereAttendu() const {
        IInfosNetBase* infos = InfosNetBase();
        return infos && !(infos->GetOptions() & cOptionNetBaseSansRetourArriereFichiers) &&
               TypeVersion(infos->GetVersionOrigine(), 3) == TypeVersion(infos->GetVersionEcriture(), 3);
    }
    // N: const TypeNetFichierExterneCP& (texts copied) or TypeNetFichierExterneCP, a record
    // given up (texts moved out).
    template <class N>
    static void Convertir(N&& n, TypeFichierExterne& a) {
        // Each field of the article has to be assigned here. PreparerArticleLu does nothing, so a
        // field left out would keep whatever the article held before.
        a.Ident = n.Ident;
        a.Genre = n.Genre;
        // Forwarding n twice is sound because each use gives up a single member: the path here,
        // the digest below. With a const reference the same expressions copy.
        a.CheminRelatif = std::forward<N>(n).CheminRelatif;
        a.Taille = n.Taille;
        a.Checksum = std::forward<N>(n).Checksum;
    }
};

// Adds no behaviour, only a class of its own to instantiate for the FICHIEREXTERNE tag.
class TNetFichierExterne : public TNetFichierExterneCP {
    ORV_CLASSE(TNetFichierExterne, TNetFichierExterneCP)
public:
    using TNetFichierExterneCP::TNetFichierExterneCP;
};

// Read-only form for the records with short ANSI texts, which VersChaine turns into ordinary
// strings. It does not derive from TNetFichierExterneCP, so reading through it brings in neither
// the roll-back nor the clean-up hook.
class TNetFichierExterneOVAvant8_0_0
    : public TNetXiCommunProduitsType<TypeFichierExterne, TypeNetFichierExterneOVAvant8_0_0> {
    ORV_CLASSE(TNetFichierExterneOVAvant8_0_0, TNetXiCommunProduits)
public:
    using TNetXiCommunProduitsType::TNetXiCommunProduitsType;
    void ConvertirNetEnArticle(const TypeNetFichierExterneOVAvant8_0_0& n, TypeFichierExterne& a,
                               Ref<IResultat>&, bool) override {
        a.Ident = n.Ident;
        a.Genre = n.Genre;
        a.CheminRelatif = n.CheminRelatif.VersChaine();
        a.Taille = n.Taille;
        a.Checksum = n.Checksum.VersChaine();
    }
    // Both ways of writing, by untyped pointers and by typed records, are overridden and end in
    // the same call, and final keeps a derived form from reopening either.
    void ArticleVersNet(const void*, void*, Ref<IResultat>&, uint32_t, bool) final {
        LeverEcritureFormeAncienne(Nom());
    }
    void ConvertirArticleEnNet(const TypeFichierExterne&, TypeNetFichierExterneOVAvant8_0_0&, Ref<IResultat>&,
                               uint32_t, bool) final {
        LeverEcritureFormeAncienne(Nom());
    }
};

// These two forms have no hand-written conversion: their fields are mapped by the TCorrespondance
// specialisations in the header, so a new field is added there.
ORV_FORME_DECLAREE_COMMUNE(TNetRapportDImport, TypeRapportDImport, TypeNetRapportDImport);
ORV_FORME_DECLAREE_COMMUNE(TNetSourceImportAuto, TypeSourceImportAuto, TypeNetSourceImportAuto);

// The two conversions mirror each other over the same six fields. A field added to only one of
// them would be lost in the other direction.
class TNetVilmothCP : public TNetXiCommunProduitsType<TypeVilmoth, TypeNetVilmoth> {
    ORV_CLASSE(TNetVilmothCP, TNetXiCommunProduits)
public:
    using TNetXiCommunProduitsType::TNetXiCommunProduitsType;
    void ConvertirNetEnArticle(const TypeNetVilmoth& n, TypeVilmoth& a, Ref<IResultat>&, bool) override {
        a.Ident = n.Ident;
        a.Email = n.Email;
        a.MotDePasse = n.MotDePasse;
        a.Guid = n.Guid;
        a.Etat = n.Etat;
        a.Details = n.Details;
    }
    void ConvertirArticleEnNet(const TypeVilmoth& a, TypeNetVilmoth& n, Ref<IResultat>&, uint32_t,
                               bool) override {
        n.Ident = a.Ident;
        n.Email = a.Email;
        n.MotDePasse = a.MotDePasse;
        n.Guid = a.Guid;
        n.Etat = a.Etat;
        n.Details = a.Details;
    }
};

class TNetVilmoth : public TNetVilmothCP, public virtual IGestionStructure {
    ORV_CLASSE(TNetVilmoth, TNetVilmothCP)
    ORV_INTERFACES(TNetVilmothCP, IGestionStructure)
public:
    using TNetVilmothCP::TNetVilmothCP;
    // The planning's own table, its records referring to no other.
    bool DeclarerLecture(TDeclarationLecture&) override { return true; }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        using G = TypeColonneSQLNet;
        static const TDescriptionSQLNet d{u"ORV_VILMOTH"_qs,
                                          {{u"IDENT"_qs, G::Cardinal, 0, true},
                                           {u"EMAIL"_qs, G::Chaine, 255},
                                           {u"MOTDEPASSE"_qs, G::Chaine, 255},
                                           {u"GUID"_qs, G::Chaine, 255},
                                           {u"ETAT"_qs, G::Cardinal},
                                           {u"DETAILS"_qs, G::Chaine, 255}},
                                          {},
                                          {}};
        return DeclarerTableSQLNet(d, s, t);
    }
    // The password is never decrypted into an export: the column only tells whether one
    // is set.
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetVilmoth*>(ANet);
        // A password equal to the default value of its encrypted type counts as not set and gives
        // an empty column. Any other gives eight asterisks, a fixed count that says nothing about
        // its length.
        const bool avecMotDePasse = n.MotDePasse.FValeurCryptee != decltype(n.MotDePasse.FValeurCryptee){};
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"EMAIL"_qs, n.Email);
        RemplirColonneSQLNet(c, u"MOTDEPASSE"_qs, avecMotDePasse ? u"********"_qs : QString());
        RemplirColonneSQLNet(c, u"GUID"_qs, n.Guid);
        // The state is cast to match the Cardinal column declared above.
        RemplirColonneSQLNet(c, u"ETAT"_qs, uint32_t(n.Etat));
        RemplirColonneSQLNet(c, u"DETAILS"_qs, n.Details);
    }
};

// The version of introduction the net base gives the table of that tag for its product.
QByteArray VersionIntroductionNetDocuments(TNetBaseOV& ANetBase, const QString& ATag) {
    // The first line with the tag wins, and its version is worked out for the product of this net
    // base, so two products may get different answers.
    for (const TLigneNetBaseOV& l : TNetBaseOV::Lignes())
        if (QString::fromUtf16(l.Tag) == ATag)
            return TNetBaseOV::VersionIntroduction(l, ANetBase.GetProduitBase()).Numeros;
    // An unknown tag gives an empty array, which the callers pass on unchecked to the
    // instantiator.
    return {};
}

}  // namespace

// Nothing about a particular base is settled here, since each lambda receives its net base and
// version as arguments. The two checks concern the forms whose mapping is declared rather than
// written out.
void DeclarerFormesNetDocuments() {
    VerifierFormeDeclaree<TNetRapportDImport>();
    VerifierFormeDeclaree<TNetSourceImportAuto>();
    // Choosing this form has a side effect: the external-file table is first given the path of the
    // base, unless option 0x200 is set. Without a planning base or that table, the step is skipped
    // and the form is still chosen.
    DeclarerFormeNetTableOV(u"FICHIEREXTERNE"_qs, [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        const QString tag = u"FICHIEREXTERNE"_qs;
        // The table finds the files beside the base file.
        if (!(ANetBase.GetOptions() & cOptionNetBaseSansCheminFichiers))
            if (auto* fichiers =
                    ANetBase.BaseXiOV() ? ANetBase.BaseXiOV()->Objet<TXiFichierExterne>() : nullptr)
                fichiers->InitialiserConfiguration(ANetBase.GetChemin());
        // The current form comes first, then the 8.0.0 bound with the short-text form for older
        // bases. Both carry the same tag and the same introduction version, 7.0.0.0.
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetFichierExterne>(tag, "7.0.0.0"),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetFichierExterneOVAvant8_0_0>(tag, "7.0.0.0")}});
    });
    // The version read is ignored: a single record layout serves this table, and the same holds
    // for the two tables below.
    DeclarerFormeNetTableOV(u"RAPPORTDIMPORT"_qs, [](TNetBaseOV& ANetBase, const TypeVersion&) {
        const QString tag = u"RAPPORTDIMPORT"_qs;
        return InstanciateurNetXiOV<TNetRapportDImport>(tag, VersionIntroductionNetDocuments(ANetBase, tag));
    });
    DeclarerFormeNetTableOV(u"SOURCEIMPORTAUTO"_qs, [](TNetBaseOV& ANetBase, const TypeVersion&) {
        const QString tag = u"SOURCEIMPORTAUTO"_qs;
        return InstanciateurNetXiOV<TNetSourceImportAuto>(tag,
                                                          VersionIntroductionNetDocuments(ANetBase, tag));
    });
    // The introduction version is fixed here, whereas the two import tables look theirs up by
    // product.
    DeclarerFormeNetTableOV(u"VILMOTH"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetVilmoth>(u"VILMOTH"_qs, "10.0.0.0");
    });
}

}  // namespace orv
