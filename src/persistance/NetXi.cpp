#include "persistance/NetXi.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "foundation/runtime/AccesLecture.h"
#include "foundation/runtime/ChargementSerie.h"
#include "foundation/runtime/OptionsLibrairies.h"
#include "foundation/types/BinaryFormatter.h"
#include "load/ChargementIndexes.h"
#include "load/ChargeurTable.h"
#include "xi/BaseXi.h"
#include "xi/Hook.h"
#include "xi/IndexComparaison.h"

namespace orv {

namespace {

// Results travel inside exceptions: their readers must know them from the start.
const bool g_recensement = [] {
    for (const TClasse* c :
         {&TResultatBase::ClassType(), &TResultatBaseOperationTable::ClassType(),
          &TResultatBaseArticleInexistant::ClassType(), &TResultatBaseInfosIndex::ClassType(),
          &TResultatBaseCreationImpossible::ClassType(), &TResultatBaseModificationImpossible::ClassType(),
          &TResultatBaseSuppressionImpossible::ClassType(), &TResultatBaseArticleParDefaut::ClassType(),
          &TErreurAbandonLectureArticle::ClassType()})
        static_cast<const TClasseSerialisable*>(c)->DeclarerMetaInfoClasse();
    return true;
}();

Ref<IResultat> ErreurTexte(const QString& AMessage) {
    return NouveauResultat<TErreur>(AMessage);
}

void VersLE(uint32_t AValeur, uint8_t* AOctets) {
    for (int i = 0; i < 4; ++i) AOctets[i] = uint8_t(AValeur >> (8 * i));
}

uint32_t DepuisLE(const uint8_t* AOctets) {
    return uint32_t(AOctets[0]) | uint32_t(AOctets[1]) << 8 | uint32_t(AOctets[2]) << 16 |
           uint32_t(AOctets[3]) << 24;
}

// Raw bytes, whatever the formatter's error mode: false on a short read or write.
bool LireOctets(IFormatter* AFormatter, void* ATampon, int32_t ATaille) {
    try {
        return AFormatter->ReadBuffer(ATampon, ATaille) == ATaille;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // The contract answers false when the bytes cannot be read.
        return false;
    }
}

bool EcrireOctets(IFormatter* AFormatter, const void* ATampon, int32_t ATaille) {
    try {
        return AFormatter->WriteBuffer(ATampon, ATaille) == ATaille;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // The contract answers false when the bytes cannot be written.
        return false;
    }
}

// A record buffer of the table, given back however the scope ends.
class TTamponArticle {
public:
    explicit TTamponArticle(TXiClientServeur_* ATable)
        : FTable(ATable), FTampon(ATable ? ATable->AllouerTampon(true) : nullptr) {}
    ~TTamponArticle() {
        if (FTampon) FTable->LibererTampon(FTampon, true);
    }
    TTamponArticle(const TTamponArticle&) = delete;
    TTamponArticle& operator=(const TTamponArticle&) = delete;
    void* Get() const { return FTampon; }

private:
    TXiClientServeur_* FTable;
    void* FTampon;
};

// The table's prepared article (TChargeurTable::PreparerArticle) given back however a
// read ends.
class TArticlePrepareNetXi {
public:
    explicit TArticlePrepareNetXi(TXi* ATable) : FTable(ATable) {}
    ~TArticlePrepareNetXi() {
        if (FTable) TChargeurTable(FTable).AbandonnerArticlePrepare();
    }
    TArticlePrepareNetXi(const TArticlePrepareNetXi&) = delete;
    TArticlePrepareNetXi& operator=(const TArticlePrepareNetXi&) = delete;

private:
    TXi* FTable;
};

// The tables a read consults (AConsultes) made ready for the batches' threads to look at.
void PreparerConsultationNetXi(TBaseXi* ABase, const std::vector<const void*>& AConsultes) {
    for (int32_t i = 0; i < ABase->NombreTables(); ++i) {
        TXiClientServeur_* table = ABase->GetTableFromIndex(i);
        if (std::find(AConsultes.begin(), AConsultes.end(), static_cast<const void*>(table)) !=
            AConsultes.end())
            PreparerConsultationSimultanee(table);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Results

void TResultatBaseInfosIndex::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TResultatBaseOperationTable::Serialiser(AFormatter, AFormat);
    AFormatter->WriteString(FInfosIndex);
}

void TResultatBaseInfosIndex::Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TResultatBaseOperationTable::Deserialiser(AFormatter, AFormat);
    FInfosIndex.clear();
    AFormatter->ReadString(FInfosIndex);
}

QString TResultatBaseOperationTable::NomNetXi(TNetXi* ANetXi) {
    return ANetXi->Nom();
}

QString TResultatBaseInfosIndex::MessageAvecInfos(const TResourceString& AMessage) const {
    QString message = LoadResString(AMessage);
    if (!FInfosIndex.isEmpty() && OptionsLibrairies.debug)
        message += Format(LoadResString(ResultatBase_RS_InfosIndex),
                          {FInfosIndex, FNetXi ? FNomTable : QStringLiteral("???")});
    return message;
}

// ---------------------------------------------------------------------------
// TNetXi

TNetXi::TNetXi(TObjetInterfacable* ANetBase, TBaseXi* ABase, TXiClientServeur_* ATable, const QString& ATag,
               Ref<ISignalModificationNetXi> ASignal, const QByteArray& AVersion)
    : TCustomNetTable(ANetBase, {}, ATag), FTable(ATable), FBase(ABase), FSignal(std::move(ASignal)) {
    SetVersion(AVersion);
    const TypeOptionsNetBase options = InfosNetBase() ? InfosNetBase()->GetOptions() : 0;
    FDelegue = FTable && (options & cOptionNetBaseCopie) == 0;
    if (FDelegue) FTable->SetPersistance(Ref<IPersistanceXi>(static_cast<IPersistanceXi*>(this)));
}

TNetXi::~TNetXi() {
    if (FDelegue && FTable->GetPersistance().get() == static_cast<IPersistanceXi*>(this))
        FTable->SetPersistance(nullptr);
}

QString TNetXi::MessageArticleInexistant() {
    return Format(LoadResString(NetXi_RS_ArticleInexistant), {Nom(), NomClasseTable()});
}

void TNetXi::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    FNombreArticles = 0;
    if (FTable) {
        if (GetEnvoiPartiel()) {
            // Only the idents that still have an article, so that the header tells the truth.
            for (uint32_t ident : FIdentsAEnvoyer)
                if (FTable->NumeroParIdent(ident) != 0) ++FNombreArticles;
        } else {
            FNombreArticles = uint32_t(FTable->NombreArticles());
        }
    }
    TCustomNetTable::Serialiser(AFormatter, AFormat);
}

void TNetXi::EcrireEntete(IFormatter* AFormatter, Ref<IResultat>&) {
    uint8_t entete[8];
    VersLE(FTable ? FTable->DernierIdent() : 0, entete);
    VersLE(FNombreArticles, entete + 4);
    if (!EcrireOctets(AFormatter, entete, sizeof entete))
        throw EExceptionEcritureFichier(
            ErreurTexte(Format(LoadResString(NetXi_RS_ErreurEcritureEntete), {Nom()})));
}

void TNetXi::LireEntete(IFormatter* AFormatter, Ref<IResultat>&) {
    uint8_t entete[8];
    if (!LireOctets(AFormatter, entete, sizeof entete))
        throw EExceptionLectureStream(
            ErreurTexte(Format(LoadResString(NetXi_RS_ErreurLectureEntete), {Nom()})));
    if (FTable) FTable->SetDernierIdent(DepuisLE(entete));
    FNombreArticles = DepuisLE(entete + 4);
}

void TNetXi::EcrireDonnees(IFormatter* AFormatter, Ref<IResultat>& AErreur) {
    if (!FTable) return;
    uint32_t ecrits = 0;
    // Conversion errors of articles written all the same go to the open gathering, if any.
    TRecueilErreursConversionEcriture* recueil = TRecueilErreursConversionEcriture::Courant();
    Ref<IResultat> signalees;
    auto ecrire = [&](uint32_t n) {
        Ref<IResultat> erreur;
        bool refuse = false;
        const bool ecrit = EcrireArticle(AFormatter, n, erreur, refuse);
        if (ecrit) ++ecrits;
        if (erreur)
            AjouterResultatAErreurFmt(erreur.get(), recueil && ecrit && !refuse ? signalees : AErreur,
                                      LoadResString(NetXi_RS_ErreurEcritureDonnees), {Nom()});
    };
    if (GetEnvoiPartiel()) {
        for (uint32_t ident : FIdentsAEnvoyer)
            if (const uint32_t n = FTable->NumeroParIdent(ident)) ecrire(n);
    } else {
        for (uint32_t n : FTable->Numeros()) ecrire(n);
    }
    // A header that announces more or fewer articles than follow would shift every
    // later datum of the stream.
    if (ecrits != FNombreArticles)
        throw EExceptionEcritureFichier(
            ErreurTexte(Format(LoadResString(NetXi_RS_ErreurEcritureDonnees), {Nom()})));
    if (recueil) recueil->Ajouter(signalees.get());
}

bool TNetXi::EcrireArticle(IFormatter* AFormatter, uint32_t ANumero, Ref<IResultat>& AErreur, bool& ARefuse) {
    ARefuse = false;
    const TArticleXi_* article = FTable->Article(ANumero);
    if (!article) {
        AErreur = ErreurTexte(LoadResString(NetXi_RS_EcritureArticleInexistant));
        return false;
    }
    TConteneurParametre* conteneur = ConteneurArticle();
    Ref<IResultat> erreur;
    // Only a raised conversion refuses the article; errors the conversion merely reports
    // (an unresolved reference written as ident 0) are told, and the article is written.
    try {
        ConvertirArticleVersNet(FTable->ContenuArticle(article), conteneur, erreur, ANumero, false);
    } catch (const EExceptionSerialisationArticle& e) {
        // The record is refused with its error.
        erreur = ErreurTexte(e.Message());
        ARefuse = true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // The record is refused with its error.
        erreur = ErreurTexte(LoadResString(NetXi_RS_Exception) + MessageDe(e));
        ARefuse = true;
    }
    uint8_t marqueur[4];
    VersLE(ARefuse ? MarqueurArticleNonEcrit : MarqueurArticleEcrit, marqueur);
    if (!EcrireOctets(AFormatter, marqueur, sizeof marqueur))
        throw EExceptionEcritureFichier(
            ErreurTexte(Format(LoadResString(NetXi_RS_ErreurEcritureDonnees), {Nom()})));
    if (!ARefuse) EcrireArticleFlux(AFormatter, conteneur);
    AErreur = erreur;
    return true;
}

void TNetXi::EcrireArticleFlux(IFormatter* AFormatter, TConteneurParametre* AConteneur) {
    try {
        if (GetOptionsArticle().AvecConversionNet)
            EcrireArticleNet(AFormatter, AConteneur);
        else
            SerialisateurArticle()->Ecrire(AConteneur, AFormatter, false);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        throw EExceptionEcritureFichier(MessageDe(e));
    }
}

void TNetXi::LireArticleFlux(IFormatter* AFormatter, TConteneurParametre* AConteneur) {
    try {
        if (GetOptionsArticle().AvecConversionNet) {
            SerialisateurArticle()->Finaliser(AConteneur->AdresseValeur(), false);
            LireArticleNet(AFormatter, AConteneur);
        } else {
            SerialisateurArticle()->Lire(AConteneur, AFormatter, false);
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        throw EExceptionLectureFichier(MessageDe(e));
    }
}

void TNetXi::LireDonnees(IFormatter* AFormatter, Ref<IResultat>& AErreur) {
    TStream* flux = AFormatter->GetStream();
    // A table filled from empty takes its memory once. The count comes from the file:
    // every article takes at least a byte of what remains of the stream.
    if (FTable && FTable->NombreArticles() == 0 && FNombreArticles > 0) {
        const int64_t reste = flux ? flux->Reste() : 0;
        TChargeurTable(FTable).Reserver(uint32_t(std::min<int64_t>(FNombreArticles, reste)));
    }
    // Read from empty, a table whose read has no outside effect builds its unique indexes
    // once, at the end. A repeated key found then (a damaged file) reads the table again,
    // searching at each creation, so that refusals, their messages and the numbers given
    // are exactly those.
    if (FTable && flux && LectureSansEffetExterieur() && FTable->NumeroMax() == 0 &&
        !FTable->EstEnTransaction()) {
        const int64_t debut = flux->Position();
        const uint32_t dernierIdent = FTable->DernierIdent();
        std::exception_ptr echec;
        bool sansDoublon;
        {
            TChargementIndexes chargement(FTable);
            try {
                LireArticles(AFormatter, AErreur);
            } catch (...) {
                echec = std::current_exception();
            }
            sansDoublon = chargement.Terminer();
        }
        if (sansDoublon) {
            if (echec) std::rethrow_exception(echec);
            return;
        }
        FTable->Vider();
        FTable->SetDernierIdent(dernierIdent);
        AErreur = nullptr;
        flux->SetPosition(debut);
    }
    LireArticles(AFormatter, AErreur);
}

void TNetXi::LireArticles(IFormatter* AFormatter, Ref<IResultat>& AErreurs) {
    TArticlePrepareNetXi prepare(FTable);
    TPorteeResolutionsIdents resolutions;
    if (LireArticlesEnParallele(AFormatter, AErreurs)) return;
    for (uint32_t i = 0; i < FNombreArticles; ++i) LireArticle(AFormatter, AErreurs);
}

void TNetXi::LireArticle(IFormatter* AFormatter, Ref<IResultat>& AErreurs) {
    const TypeOptionsArticleNet& options = GetOptionsArticle();
    if (options.AvecCanary) {
        uint32_t marqueur = 0;
        LireMarqueurArticle(AFormatter, marqueur);
        if (marqueur != MarqueurArticleEcrit && marqueur != MarqueurArticleNonEcrit)
            throw EExceptionLectureFichier(
                ErreurTexte(Format(LoadResString(NetXi_RS_CanaryNonVerifie), {Nom()})));
        if (marqueur == MarqueurArticleNonEcrit) {
            SignalerErreurChargement(ErreurTexte(Format(LoadResString(NetXi_RS_ArticleNonEcrit), {Nom()})),
                                     AErreurs);
            return;
        }
    }
    // The record is read or converted where the table keeps it, once inserted.
    void* record = FTable ? TChargeurTable(FTable).PreparerArticle() : nullptr;
    bool direct = false;
    bool recordVierge = false;  // record holds the empty article
    if (FTable && !options.AvecConversionNet) {
        PreparerArticleLu(record);
        recordVierge = true;
        try {
            direct = LireArticleDirect(AFormatter, record);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            throw EExceptionLectureFichier(MessageDe(e));
        }
    }
    const void* net = nullptr;
    if (!direct) {
        net = LireNetEnPlace(AFormatter);
        if (!net) {
            TConteneurParametre* conteneur = ConteneurArticle();
            LireArticleFlux(AFormatter, conteneur);
            net = conteneur->AdresseValeur();
        }
        // Without a table the record is only skipped, so the stream stays aligned.
        if (!FTable) return;

        // A table that cannot read straight touched nothing.
        if (!recordVierge) PreparerArticleLu(record);
        Ref<IResultat> erreurConversion;
        try {
            NetVersArticle(net, record, erreurConversion, false);
        } catch (const EExceptionDeserialisationArticle& e) {
            // The conversion error is reported with the record.
            SignalerErreurConversion(ErreurTexte(e.Message()), AErreurs);
            return;
        }
        if (erreurConversion) {
            if (Supports<IAbandonLectureArticle>(erreurConversion.get())) return;
            // Reported; the article is still created with what was converted.
            SignalerErreurConversion(erreurConversion, AErreurs);
        }
    }
    InsererArticleLu(record, net, AErreurs);
}

namespace {
constexpr int32_t cArticlesTableReference = 256;
}  // namespace

void PreparerConsultationSimultanee(TXiClientServeur_* ATable) {
    if (ATable->NombreArticles() <= cArticlesTableReference) {
        for (int32_t i = 0; i < ATable->NombreHooks(); ++i)
            if (auto* index = dynamic_cast<TIndexComparaison_*>(ATable->Hook(i))) index->Nombre();
    } else if (TIndexComparaison_* index = ATable->IndexIdent()) {
        index->Nombre();
    }
    ATable->GetInfosChamps();
}

// A net table's steps, for the read of its articles in batches.
class TNetXi::TSourceParLots : public ILectureArticlesParLots {
public:
    TSourceParLots(TNetXi& ANetXi, const std::vector<const void*>& AConsultes)
        : FNetXi(ANetXi), FConsultes(AConsultes) {}
    void SurFilAide(const std::function<void()>& ATravail) override {
        // References resolve through this thread's own remembered numbers, in the tables
        // the form declared (checked in test builds).
        TPorteeResolutionsIdents resolutions;
        TPorteeAccesDeclares declares(FNetXi.Table(), FConsultes);
        ATravail();
    }
    void LireArticle(IFormatter* AFormatter, Ref<IResultat>& AErreurs) override {
        FNetXi.LireArticle(AFormatter, AErreurs);
    }
    void SignalerArticleNonEcrit(Ref<IResultat>& AErreurs) override {
        FNetXi.SignalerErreurChargement(
            ErreurTexte(Format(LoadResString(NetXi_RS_ArticleNonEcrit), {FNetXi.Nom()})), AErreurs);
    }
    void SignalerErreurConversion(const Ref<IResultat>& AErreur, Ref<IResultat>& AErreurs) override {
        FNetXi.SignalerErreurConversion(AErreur, AErreurs);
    }
    void InsererArticleConverti(TChargeurTable& AChargeur, TArticleXi_* AArticle,
                                const Ref<IResultat>& AErreurConversion, Ref<IResultat>& AErreurs) override {
        if (AErreurConversion) {
            if (Supports<IAbandonLectureArticle>(AErreurConversion.get())) {
                AChargeur.AbandonnerArticleReserve(AArticle, true);
                return;
            }
            // Reported; the article is still created with what was converted.
            FNetXi.SignalerErreurConversion(AErreurConversion, AErreurs);
        }
        // The step after conversion sees the article's container, as after a read
        // straight into the typed record, which leaves it as it was.
        FNetXi.InsererArticleLu(FNetXi.FTable->ContenuArticle(AArticle),
                                FNetXi.ConteneurArticle()->AdresseValeur(), AErreurs, AArticle, &AChargeur);
    }

private:
    TNetXi& FNetXi;
    const std::vector<const void*>& FConsultes;
};

bool TNetXi::LireArticlesEnParallele(IFormatter* AFormatter, Ref<IResultat>& AErreurs) {
    const TLectureArticlesEnParallele reglage = s_LectureEnParallele;
    // Without a helper, the walk would only add to the read.
    if (!FTable || !FBase || FNombreArticles < std::max<uint32_t>(reglage.MinArticles, 1) ||
        reglage.TailleLot < 1 || reglage.Aides < 1 || GetOptionsArticle().AvecConversionNet ||
        !LectureSansEffetExterieur() || ChargementEnSerie())
        return false;
    // Each thread reads the bytes where they lie with a binary formatter of its own: the
    // stream must be in memory, and read in place by a binary formatter, whose reads of
    // bytes and texts the walk below vouches are all the net records need.
    TStream* flux = AFormatter->GetStream();
    TMemoryStream* memoire = flux ? flux->Memoire() : nullptr;
    if (!memoire || !dynamic_cast<TBinaryFormatter*>(AFormatter) || !AFormatter->LireEnPlace(0)) return false;
    // What is set aside by article is bounded by what remains of the stream: each article
    // takes at least its marker, or a byte. A count beyond splits nothing.
    const bool canary = GetOptionsArticle().AvecCanary;
    if (FNombreArticles > flux->Reste() / (canary ? 4 : 1)) return false;
    TDeclarationLecture declaration;
    if (!TAccesLectureDonnee::Declaration(this, declaration)) return false;
    const std::vector<const void*> consultes = declaration.Consultes();
    // The net records of each thread: the reading thread's first, then the helpers'.
    std::vector<std::unique_ptr<TLotArticlesNet>> lecteurs(size_t(reglage.Aides) + 1);
    for (auto& l : lecteurs)
        if (!(l = CreerLotArticlesNet())) return false;
    PreparerConsultationNetXi(FBase, consultes);

    TChargeurTable chargeur(FTable);
    TSourceParLots source(*this, consultes);
    if (!LireArticlesParLots(source, chargeur, lecteurs, FNombreArticles, canary, reglage, AFormatter,
                             *memoire, AErreurs))
        return false;
    s_LecturesEnParallele.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void TNetXi::InsererArticleLu(void* ARecord, const void* ANet, Ref<IResultat>& AErreurs,
                              TArticleXi_* AReserve, TChargeurTable* AChargeur) {
    const auto rendre = [&] {
        if (AReserve) AChargeur->AbandonnerArticleReserve(AReserve, true);
    };
    const uint32_t ident = FTable->IdentDeContenu(ARecord);
    if (FTable->AvecIdents()) {
        if (ident == 0) {
            rendre();
            SignalerErreurChargement(ErreurTexte(Format(LoadResString(NetXi_RS_IdentNul), {Nom()})),
                                     AErreurs);
            return;
        }
        if (FTable->DernierIdent() < ident) FTable->SetDernierIdent(ident);
    }
    const uint32_t n = AReserve ? AChargeur->InsererArticleReserve(AReserve) : FTable->Inserer(ARecord);
    if (n == 0) {
        rendre();
        SignalerErreurChargement(
            ErreurTexte(Format(LoadResString(NetXi_RS_ErreurCreation), {Nom(), TexteRefus()})), AErreurs);
        return;
    }
    if (!ANet) return;
    Ref<IResultat> erreurApres;
    // The hooks only look at the net record, which may still lie in the stream.
    ApresConversionArticle(const_cast<void*>(ANet), n, erreurApres,
                           FTable->ContenuArticle(FTable->Article(n)));
    if (erreurApres) SignalerErreurConversion(erreurApres, AErreurs);
}

void TNetXi::SignalerErreurChargement(const Ref<IResultat>& AErreur, Ref<IResultat>& AErreurs) {
    AjouterResultatAErreurFmt(AErreur.get(), AErreurs, LoadResString(NetXi_RS_ErreurChargement), {Nom()});
}

void TNetXi::SignalerErreurConversion(const Ref<IResultat>& AErreur, Ref<IResultat>& AErreurs) {
    Ref<IResultat> titre;
    AjouterResultatAErreurFmt(AErreur.get(), titre, LoadResString(NetXi_RS_ErreurConvertion), {Nom()});
    SignalerErreurChargement(titre, AErreurs);
}

void TNetXi::ApresLecture(Ref<IResultat>&) {
    if (!FTable || !FBase) return;
    FBase->CreerArticlesInitiaux(FTable->ClasseTable(), InitiauxSansCreation());
}

bool TNetXi::ApresLectureHorsContenu() {
    return FTable && FBase && FBase->ArticlesInitiauxHorsTable(FTable->ClasseTable(), InitiauxSansCreation());
}

// A base read from a stream only looks its initial articles up.
bool TNetXi::InitiauxSansCreation() const {
    return InfosNetBase() && InfosNetBase()->EstEnLectureDeFlux();
}

QString TNetXi::TexteRefus() const {
    const THookXi* hook = FTable->HookRefus();
    return hook ? hook->TexteRefus() : QString();
}

void TNetXi::Signaler() {
    if (FSignal) FSignal->ArticleModifie(this);
}

uint32_t TNetXi::AjouterArticle(void* ARecord) {
    const bool avecIdents = FTable->AvecIdents();
    const uint32_t ident = FTable->DernierIdent() + 1;
    if (avecIdents) FTable->FixerIdentDeContenu(ARecord, ident);
    AvantOperationArticle(cOperationNetXiCreation, 0, ARecord);
    const uint32_t n = FTable->Inserer(ARecord);
    if (n == 0) {
        const QString infos = FTable->Statut() == cStatutCreationRefusee ? TexteRefus() : QString();
        NouveauResultat<TResultatBaseCreationImpossible>(this, infos)->Lever();
    }
    if (avecIdents) FTable->SetDernierIdent(ident);
    EnregistrerCommandeModification(cOperationNetXiCreation, n);
    Signaler();
    ApresOperationArticle(cOperationNetXiCreation, n);
    FTable->EssayerLireArticle(n, ARecord);
    return n;
}

void TNetXi::ModifierArticle(uint32_t ANumero, const void* ARecord) {
    AvantOperationArticle(cOperationNetXiModification, ANumero, ARecord);
    if (!FTable->Modifier(ANumero, ARecord)) {
        const QString infos = FTable->Statut() == cStatutModificationRefusee ? TexteRefus() : QString();
        NouveauResultat<TResultatBaseModificationImpossible>(this, infos)->Lever();
    }
    EnregistrerCommandeModification(cOperationNetXiModification, ANumero);
    Signaler();
    ApresOperationArticle(cOperationNetXiModification, ANumero);
    // The caller's record is read-only here: the stored article stays the reference.
}

void TNetXi::SupprimerArticle(uint32_t ANumero) {
    std::exception_ptr exceptionAvant;
    try {
        const TArticleXi_* article = FTable->Article(ANumero);
        AvantOperationArticle(cOperationNetXiSuppression, ANumero,
                              article ? FTable->ContenuArticle(article) : nullptr);
    } catch (...) {
        exceptionAvant = std::current_exception();
    }
    // No command for an article that is not there: the other end would delete nothing.
    // The command is made before the article goes, and kept only once it has gone.
    const bool existe = FTable->ArticleExiste(ANumero);
    if (existe) EnregistrerCommandeModification(cOperationNetXiSuppression, ANumero);
    bool supprime = false;
    try {
        supprime = existe && FTable->Supprimer(ANumero);
    } catch (...) {
        if (existe) TerminerCommandeSuppression(ANumero, false);
        throw;
    }
    if (existe) TerminerCommandeSuppression(ANumero, supprime);
    if (!supprime) NouveauResultat<TResultatBaseSuppressionImpossible>(this)->Lever();
    Signaler();
    ApresOperationArticle(cOperationNetXiSuppression, ANumero);
    if (exceptionAvant) std::rethrow_exception(exceptionAvant);
}

void TNetXi::ExporterArticle(uint32_t ANumero, uint32_t& AIdent, TConteneurParametre* AConteneur) {
    AIdent = 0;
    const TArticleXi_* article = FTable ? FTable->Article(ANumero) : nullptr;
    if (!article) return;
    const void* contenu = FTable->ContenuArticle(article);
    Ref<IResultat> erreur;
    // Only a raised conversion stops the export (and the change it records). An error the
    // conversion merely reports (an unresolved reference written as ident 0) leaves the
    // article exported as it stands, as the base's write does: it goes to the open
    // gathering, if any, else the next save of the base tells it.
    ConvertirArticleVersNet(contenu, AConteneur, erreur, ANumero, false);
    SignalerErreurExport(erreur.get());
    AIdent = FTable->AvecIdents() ? FTable->IdentDeContenu(contenu) : 0;
}

void TNetXi::SignalerErreurExport(IResultat* AErreur) {
    TRecueilErreursConversionEcriture* recueil = TRecueilErreursConversionEcriture::Courant();
    if (!AErreur || !recueil) return;
    Ref<IResultat> signalee;
    AjouterResultatAErreurFmt(AErreur, signalee, LoadResString(NetXi_RS_ErreurEcritureDonnees), {Nom()});
    recueil->Ajouter(signalee.get());
}

void TNetXi::EcrireArticleVersFlux(const void* ARecord, uint32_t ANumero, IFormatter* AFormatter) {
    TConteneurParametre* conteneur = ConteneurArticle();
    Ref<IResultat> erreur;
    ConvertirArticleVersNet(ARecord, conteneur, erreur, ANumero, false);
    if (erreur) throw EExceptionSerialisationArticle(erreur);
    EcrireArticleFlux(AFormatter, conteneur);
}

bool TNetXi::LireEtConvertirEnPlace(void* ARecord, IFormatter* AFormatter, Ref<IResultat>& AErreur) {
    const void* net = LireNetEnPlace(AFormatter);
    if (!net) return false;
    PreparerArticleLu(ARecord);
    NetVersArticle(net, ARecord, AErreur, false);
    return true;
}

void TNetXi::LireArticleDepuisFlux(void* ARecord, IFormatter* AFormatter) {
    Ref<IResultat> erreur;
    if (!LireEtConvertirEnPlace(ARecord, AFormatter, erreur)) {
        TConteneurParametre* conteneur = ConteneurArticle();
        LireArticleFlux(AFormatter, conteneur);
        PreparerArticleLu(ARecord);
        ConvertirNetVersArticle(conteneur, ARecord, erreur, false);
    }
    if (erreur) throw EExceptionDeserialisationArticle(erreur);
}

void TNetXi::ErreurConversion(const QString& AMessage, Ref<IResultat>& AResultat) {
    Ref<IResultat> erreur =
        ErreurTexte(Format(LoadResString(NetXi_RS_ErreurConversion), {Nom(), NomClasseTable()}));
    if (!AMessage.isEmpty()) erreur->AjouterResultat(ErreurTexte(AMessage).get());
    if (AResultat)
        AResultat->AjouterResultat(erreur.get());
    else
        AResultat = erreur;
}

void TNetXi::AppliquerCommande(TConteneurParametre* AConteneur, int32_t AGenre, uint32_t AIdent,
                               Ref<IResultat>& AErreur) {
    AErreur = nullptr;
    if (!FTable) return;
    if (AGenre != cOperationNetXiCreation && AGenre != cOperationNetXiModification &&
        AGenre != cOperationNetXiSuppression)
        return;
    uint32_t n = 0;
    if (AGenre != cOperationNetXiCreation) {
        n = FTable->NumeroParIdent(AIdent);
        if (n == 0) return;  // already gone here, or never known: nothing to do
    }
    const TypeOptionsNetBase options = InfosNetBase() ? InfosNetBase()->GetOptions() : 0;
    const bool direct = (options & cOptionNetBaseApplicationDirecte) != 0;
    // The hooks of a received change are told, but cannot stop it.
    if (!direct) try {
            AvantCommandeArticle(AGenre, n);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // A listener's failure must not stop the command; the table's own check follows.
        }
    TTamponArticle tampon(FTable);
    FTable->EssayerLireArticle(n, tampon.Get());
    if (AGenre != cOperationNetXiSuppression) {
        try {
            ConvertirNetVersArticle(AConteneur, tampon.Get(), AErreur, false);
        } catch (const EExceptionDeserialisationArticle& e) {
            // The conversion error is the command's answer.
            AErreur = ErreurTexte(e.Message());
        }
        if (AErreur) return;
    }
    if (!direct) try {
            AvantOperationArticle(AGenre, n, tampon.Get());
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // A listener's failure must not stop the command; the table's own check follows.
        }
    auto refus = [&](const TResourceString& AMessage) {
        AErreur = ErreurTexte(Format(LoadResString(AMessage), {Nom(), -FTable->Statut()}));
    };
    auto suivreIdent = [&] {
        if (!FTable->AvecIdents()) return;
        const uint32_t ident = FTable->IdentDeContenu(tampon.Get());
        if (FTable->DernierIdent() < ident) FTable->SetDernierIdent(ident);
    };
    auto apres = [&](int32_t AOperation, uint32_t ANumero) {
        if (direct)
            ApresConversionArticle(AConteneur->AdresseValeur(), ANumero, AErreur,
                                   FTable->ContenuArticle(FTable->Article(ANumero)));
        else
            ApresOperationArticle(AOperation, ANumero);
    };
    switch (AGenre) {
        case cOperationNetXiCreation:
            n = FTable->Inserer(tampon.Get());
            if (n == 0) {
                refus(NetXi_RS_CreationCommande);
                break;
            }
            suivreIdent();
            apres(AGenre, n);
            break;
        case cOperationNetXiModification:
            suivreIdent();
            if (!FTable->Modifier(n, tampon.Get())) {
                refus(NetXi_RS_ModificationCommande);
                break;
            }
            apres(AGenre, n);
            break;
        default:
            if (!FTable->Supprimer(n)) {
                refus(NetXi_RS_SuppressionCommande);
                break;
            }
            if (!direct) ApresOperationArticle(AGenre, 0);
            break;
    }
    if (!direct && !AErreur) ApresCommandeArticle(AGenre, n);
}

// ---------------------------------------------------------------------------
// Remembered idents

uint32_t TResolutionIdents::Chercher(uint32_t AIdent) {
    if (!FTable) return 0;
    const TIndexComparaison_* index = FTable->IndexIdent();
    const bool retenir = index && index->Unique() && FTable->ChampIdent();
    // Idents are handed out from 1 upwards: the map stays within a few times the table's
    // size, and an ident far beyond (a damaged reference) is simply not remembered.
    const uint64_t borne = 4 * uint64_t(FTable->NombreArticles()) + 1024;
    // Each search is a bisection over records spread in memory. Once a read has searched
    // a sixty-fourth of the table, it likely names most of it: one walk of the ident
    // index, in order, remembers every ident for about what that share cost.
    if (retenir && !FToutRetenu && ++FRecherches >= 64 &&
        uint64_t(FRecherches) * 64 >= uint64_t(FTable->NombreArticles())) {
        FToutRetenu = true;
        RetenirTout(borne);
        if (const uint32_t n = NumeroRetenu(AIdent)) return n;
    }
    const uint32_t n = FTable->NumeroParIdent(AIdent);
    if (n != 0 && retenir && AIdent < borne) {
        FOffsetIdent = FTable->ChampIdent()->FOffset;
        if (AIdent >= FNumeros.size()) Agrandir(size_t(AIdent) + 1 + FNumeros.size() / 2);
        FNumeros[AIdent] = n;
    }
    return n;
}

bool TResolutionIdents::IdentArticle(uint32_t ANumero, uint32_t& AIdent) const {
    const TArticleXi_* a = FTable->Article(ANumero);
    if (!a) return false;
    std::memcpy(&AIdent, static_cast<const char*>(FTable->ContenuArticle(a)) + FOffsetIdent, sizeof AIdent);
    return true;
}

void TResolutionIdents::RetenirTout(uint64_t ABorne) {
    std::vector<uint32_t> numeros;
    FTable->ListeNumerosParIdent(numeros);
    FOffsetIdent = FTable->ChampIdent()->FOffset;
    if (numeros.empty()) return;
    // Outside a load, the unique ident index holds each ident once, rising in entry
    // order: a run of entries whose end idents lie as far apart as the entries holds every
    // ident between, and those records need not be read (a table read from a file mostly
    // has such runs).
    uint32_t premier, dernier;
    if (!FTable->IndexIdent()->EnChargement() && IdentArticle(numeros.front(), premier) &&
        IdentArticle(numeros.back(), dernier)) {
        const size_t taille = size_t(std::min<uint64_t>(uint64_t(dernier) + 1, ABorne));
        if (taille > FNumeros.size()) Agrandir(taille);
        if (RetenirPlage(numeros, 0, premier, numeros.size() - 1, dernier, ABorne)) return;
    }
    // In ident order: the last entry within the bound gives the map its size.
    for (auto n = numeros.rbegin(); n != numeros.rend(); ++n) {
        uint32_t ident;
        if (IdentArticle(*n, ident)) Retenir(ident, *n, ABorne);
    }
}

// Entries ADebut to AFin of the ident index, whose end idents are known; false when an
// entry read has no article (the caller then reads every one).
bool TResolutionIdents::RetenirPlage(const std::vector<uint32_t>& ANumeros, size_t ADebut,
                                     uint32_t AIdentDebut, size_t AFin, uint32_t AIdentFin, uint64_t ABorne) {
    if (uint64_t(AIdentFin) - AIdentDebut == AFin - ADebut) {
        for (size_t k = ADebut; k <= AFin; ++k)
            Retenir(uint32_t(AIdentDebut + (k - ADebut)), ANumeros[k], ABorne);
        return true;
    }
    if (AFin - ADebut <= 1) {
        Retenir(AIdentDebut, ANumeros[ADebut], ABorne);
        Retenir(AIdentFin, ANumeros[AFin], ABorne);
        return true;
    }
    const size_t milieu = ADebut + (AFin - ADebut) / 2;
    uint32_t ident;
    return IdentArticle(ANumeros[milieu], ident) &&
           RetenirPlage(ANumeros, ADebut, AIdentDebut, milieu, ident, ABorne) &&
           RetenirPlage(ANumeros, milieu, ident, AFin, AIdentFin, ABorne);
}

void TRecueilErreursConversionEcriture::Ajouter(IResultat* AErreur) {
    AjouterResultatAErreurFmt(AErreur, FErreurs, LoadResString(NetXi_RS_ErreursConversionEcriture), {});
}

// Where a read's references reach the tables they refer to.
TResolutionIdents* TPorteeResolutionsIdents::Pour(TXiClientServeur_* ATable) {
    ORV_OBSERVER_ACCES(ATable);
    for (TResolutionIdents& r : FTables)
        if (r.Table() == ATable) return &r;
    return &FTables.emplace_back(ATable);
}

uint32_t TPorteeIdentsParNumero::Ident(TXiClientServeur_* ATable, uint32_t ANumero) {
    TIdents*& c = FCases[Case(ATable)];
    TIdents* t = c;
    if (!t || t->Table != ATable) {
        TIdents*& trouve = FParTable[ATable];
        if (!trouve) {
            trouve = &FTables.emplace_back();
            trouve->Table = ATable;
        }
        t = c = trouve;
    }
    if (t->ParNumero.empty() || t->Generation != ATable->Generation()) {
        // A walk over the whole table costs about what a sixteenth of it asked one by one.
        if (!ATable->AvecIdents() ||
            int64_t(++t->Demandes) < std::max<int64_t>(64, ATable->NombreArticles() / 16))
            return ATable->IdentParNumero(ANumero);
        Lire(*t);
    }
    return ANumero < t->ParNumero.size() ? t->ParNumero[ANumero] : ATable->IdentParNumero(ANumero);
}

void TPorteeIdentsParNumero::Lire(TIdents& AIdents) {
    TXiClientServeur_* table = AIdents.Table;
    ORV_OBSERVER_ACCES(table);
    const uint32_t emplacements = table->NumeroMax();
    AIdents.ParNumero.assign(size_t(emplacements) + 1, 0);
    for (uint32_t n = 1; n <= emplacements; ++n)
        if (const TArticleXi_* a = table->Article(n))
            AIdents.ParNumero[n] = table->IdentDeContenu(table->ContenuArticle(a));
    AIdents.Generation = table->Generation();
}

// ---------------------------------------------------------------------------
// TPersistanceBidonPourIdentsAuto

uint32_t TPersistanceBidonPourIdentsAuto::AjouterArticle(void* ARecord) {
    // The counter moves only once the insertion is done, so that a transaction level
    // the insertion opens saves the counter from before.
    const uint32_t ident = FTable->DernierIdent() + 1;
    FTable->FixerIdentDeContenu(ARecord, ident);
    const uint32_t n = FTable->Inserer(ARecord);
    if (n == 0) throw EExceptionCreationImpossible(FTable);
    FTable->SetDernierIdent(ident);
    return n;
}

void TPersistanceBidonPourIdentsAuto::ModifierArticle(uint32_t ANumero, const void* ARecord) {
    if (!FTable->Modifier(ANumero, ARecord))
        throw EExceptionModificationImpossible(XiCS_RS_ErreurModification);
}

void TPersistanceBidonPourIdentsAuto::SupprimerArticle(uint32_t ANumero) {
    if (!FTable->Supprimer(ANumero)) throw EExceptionArticleInexistant(FTable, ANumero);
}

QString TPersistanceBidonPourIdentsAuto::NomTable() {
    return FTable->ClassName() + QStringLiteral("_tmp");
}

}  // namespace orv
