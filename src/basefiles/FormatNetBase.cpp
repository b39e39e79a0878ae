#include "basefiles/FormatNetBase.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <typeinfo>

#include "foundation/runtime/FilsDeFond.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/types/Formatter.h"
#include "platform/CodePage.h"
#include "xi/IndexComparaison.h"
#include "xi/NetBase.h"
#include "xi/NetXi.h"

namespace orv {

namespace format_net_base {

const QString cMarqueurParametres = QStringLiteral("PARAM");
const QString cMarqueurDonnee = QStringLiteral("DATA");
const QString cMarqueurCommande = QStringLiteral("CMD");

void EcrireU32(char* ADestination, uint32_t AValeur) {
    for (int i = 0; i < 4; ++i) ADestination[i] = char((AValeur >> (8 * i)) & 0xFF);
}

uint32_t LireU32(const char* ASource) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(ASource[i])) << (8 * i);
    return v;
}

}  // namespace format_net_base

using namespace format_net_base;

// ---------------------------------------------------------------------------
// Headers

TypeVersion VersionDepuisNetVersion(const TypeNetVersion& AVersion) {
    TypeVersion v = AVersion.VersTypeVersion();
    if (v.Numeros.size() == 4 && v.Numeros[3] == 0) v.Numeros.chop(1);
    return v;
}

QByteArray TypeEnteteNetFichier::Octets() const {
    QByteArray o(cTailleEnteteNetFichier, '\0');
    char* p = o.data();
    p[0] = char(Signature & 0xFF);
    p[1] = char(Signature >> 8);
    p[2] = char(VersionFichier);
    p[3] = char(SousVersionFichier);
    QByteArray version;
    VersionBase.EcrireOctets(version);
    std::memcpy(p + 4, version.constData(), size_t(TypeNetVersion::TailleOctets));
    return o;
}

TypeEnteteNetFichier TypeEnteteNetFichier::Depuis(const char* AOctets) {
    TypeEnteteNetFichier e;
    e.Signature = uint16_t(uint8_t(AOctets[0]) | (uint8_t(AOctets[1]) << 8));
    e.VersionFichier = uint8_t(AOctets[2]);
    e.SousVersionFichier = uint8_t(AOctets[3]);
    e.VersionBase.LireOctets(QByteArrayView(AOctets + 4, TypeNetVersion::TailleOctets));
    return e;
}

QByteArray TypeEnteteNetBase::Octets() const {
    QByteArray o(cTailleEnteteNetBase, '\0');
    EcrireU32(o.data(), uint32_t(NombreNetDonnees));
    QByteArray identifiant;
    IdentifiantBase.EcrireOctets(identifiant);
    std::memcpy(o.data() + 4, identifiant.constData(), size_t(identifiant.size()));
    return o;
}

TypeEnteteNetBase TypeEnteteNetBase::Depuis(const char* AOctets, int32_t ATaille) {
    TypeEnteteNetBase e;
    e.NombreNetDonnees = int32_t(LireU32(AOctets));
    if (ATaille >= cTailleEnteteNetBase)
        e.IdentifiantBase.LireOctets(QByteArrayView(AOctets + 4, decltype(e.IdentifiantBase)::TailleOctets));
    return e;
}

// ---------------------------------------------------------------------------
// TNetDatabaseFormatter

TNetDatabaseFormatter::TNetDatabaseFormatter(TBinaryFormatter* AFormatter) : TNetFormatter(AFormatter) {
    SetRaiseOnError(true);
}

bool TNetDatabaseFormatter::TransfertDirect() {
    const std::type_info& type = typeid(*this);
    return type == typeid(TNetDatabaseFormatter) || type == typeid(TSupFormatterOrvMonoFichier) ||
           type == typeid(TNetFormatterBaseUtilisateurs);
}

void TNetDatabaseFormatter::Lier(TNetBase* ABase, const QString& ANomFichier) {
    FBase = ABase;
    FNomFichier = ANomFichier;
}

int64_t TNetDatabaseFormatter::DebuterTaille() {
    const int64_t position = GetStream()->Position();
    if (WriteInteger(0) < 0) throw EExceptionEcritureFichier(QStringLiteral("size"));
    return position;
}

void TNetDatabaseFormatter::PatcherTaille(int64_t APositionTaille) {
    TStream* flux = GetStream();
    const int64_t fin = flux->Position();
    if (flux->Seek(APositionTaille, TSeekOrigin::soBeginning) != APositionTaille)
        throw EExceptionEcritureFichier(QStringLiteral("seek"));
    WriteInteger(int32_t(fin - APositionTaille - 4));
    flux->Seek(fin, TSeekOrigin::soBeginning);
}

void TNetDatabaseFormatter::EcrireEnteteFichier(int32_t ANombreDonnees) {
    TypeEnteteNetFichier entete;
    entete.Signature = SignatureFormat();
    if (FBase) {
        TypeVersion version = FBase->GetVersionBase();
        if (version.NomApplication.isEmpty())
            if (Ref<IInformationApplication> info = InformationApplication())
                // The application's own version names it; else its application name.
                version.NomApplication = !info->Version().NomApplication.isEmpty() ? info->Version().NomApplication
                                                                                   : info->NomLogiciel();
        entete.VersionBase = TypeNetVersion(version);
    }
    const QByteArray octets = entete.Octets();
    WriteRaw(octets.constData(), int32_t(octets.size()));
    FEntete = entete;
    if (GereEnteteNetBase()) {
        FEnteteBase.NombreNetDonnees = ANombreDonnees;
        FEnteteBase.IdentifiantBase = FBase ? FBase->GetIdentifiantBase() : QString();
        const QByteArray bloc = FEnteteBase.Octets();
        WriteRaw(bloc.constData(), int32_t(bloc.size()));
    }
    WriteString(cMarqueurParametres);
    const int64_t taille = DebuterTaille();
    try {
        if (EcrireParametres) EcrireParametres(this);
    } catch (...) {
        PatcherTaille(taille);
        throw;
    }
    PatcherTaille(taille);
}

void TNetDatabaseFormatter::EcrireNetDonnee(TCustomNetDonnee* ADonnee, Ref<IResultat>& AResultat) {
    AResultat = nullptr;
    WriteString(cMarqueurDonnee);
    WriteString(ADonnee->Nom());
    WriteString(ADonnee->ClassName());
    const int64_t taille = DebuterTaille();
    try {
        ADonnee->Serialiser(this, TFSComplet::Format());
    } catch (const EExceptionSerializationNetDonnee& e) {
        AResultat = e.GetResultat();
        if (!AResultat) AResultat = Ref<IResultat>(NouvelleErreur(e.Message()));
    }
    PatcherTaille(taille);
}

void TNetDatabaseFormatter::EcrireCommande(const QByteArray& ACommande) {
    GetStream()->Seek(0, TSeekOrigin::soEnd);
    WriteString(cMarqueurCommande);
    const int64_t taille = DebuterTaille();
    WriteRaw(ACommande.constData(), int32_t(ACommande.size()));
    PatcherTaille(taille);
}

void TNetDatabaseFormatter::ErreurLecture(const QString& AMessage) {
    throw EExceptionLectureStream(Ref<IResultat>(NouvelleErreur(AMessage)));
}

void TNetDatabaseFormatter::LireEnteteFichier(Ref<IResultat>& AResultat) {
    AResultat = nullptr;
    FNombreDonneesLues = 0;
    const QString erreur = Format(LoadResString(FormatNetBase_RS_ErreurEnteteFichier), {FNomFichier});
    TStream* flux = GetStream();
    try {
        char octets[cTailleEnteteNetFichier];
        if (flux->Reste() < cTailleEnteteNetFichier) ErreurLecture(erreur);
        ReadRaw(octets, cTailleEnteteNetFichier);
        FEntete = TypeEnteteNetFichier::Depuis(octets);
        FEnteteBase = TypeEnteteNetBase();
        if (GereEnteteNetBase()) {
            // Layout 1.0 had the count alone.
            const int32_t taille =
                FEntete.VersionFichier == 1 && FEntete.SousVersionFichier == 0 ? 4 : cTailleEnteteNetBase;
            if (flux->Reste() < taille) ErreurLecture(erreur);
            char bloc[cTailleEnteteNetBase] = {};
            ReadRaw(bloc, taille);
            FEnteteBase = TypeEnteteNetBase::Depuis(bloc, taille);
        }
        if (FBase) {
            FBase->SetIdentifiantBase(FEnteteBase.IdentifiantBase.TexteBorne());
            FBase->SetVersion(VersionDepuisNetVersion(FEntete.VersionBase), true);
        }
        QString marqueur;
        int32_t taille = 0;
        if (ReadString(marqueur) < 0 || marqueur != cMarqueurParametres || ReadInteger(taille) < 0 ||
            taille < 0 || taille > flux->Reste())
            ErreurLecture(erreur);
        const int64_t fin = flux->Position() + taille;
        if (LireParametres) LireParametres(this);
        if (flux->Position() != fin) ErreurLecture(erreur);
    } catch (const EExceptionLectureStream&) {
        throw;
    } catch (const EExceptionNet&) {
        throw;
    } catch (const std::exception&) {
        ErreurLecture(erreur);
    }
}

bool TNetDatabaseFormatter::SectionSuivante(const QString& AMarqueur) {
    TStream* flux = GetStream();
    const int64_t debut = flux->Position();
    QString marqueur;
    bool lu = false;
    SetRaiseOnError(false);
    try {
        lu = ReadString(marqueur) >= 0 && marqueur == AMarqueur;
    } catch (const std::exception&) {
        lu = false;
    }
    SetRaiseOnError(true);
    if (!lu) flux->SetPosition(debut);
    return lu;
}

bool TNetDatabaseFormatter::NetDonneeSuivante() {
    if (SectionSuivante(cMarqueurDonnee)) return true;
    if (GereEnteteNetBase() && FNombreDonneesLues != FEnteteBase.NombreNetDonnees)
        ErreurLecture(LoadResString(FormatNetBase_RS_NombreTables));
    return false;
}

TNetDatabaseFormatter::TypeSectionNetDonnee TNetDatabaseFormatter::LireEnteteSection() {
    TStream* flux = GetStream();
    TypeSectionNetDonnee section;
    QString classe;
    int32_t taille = 0;
    try {
        ReadString(section.NomLu);
        ReadString(classe);
        ReadInteger(taille);
    } catch (const std::exception&) {
        ErreurLecture(Format(LoadResString(FormatNetBase_RS_TailleDonnee), {section.NomLu}));
    }
    if (taille < 0 || taille > flux->Reste())
        ErreurLecture(Format(LoadResString(FormatNetBase_RS_TailleDonnee), {section.NomLu}));
    section.Debut = flux->Position();
    section.Fin = section.Debut + taille;
    // Older formats wrote some data under names they no longer have.
    section.Nom = FBase ? TraduireNomNetDonnee(section.NomLu, FBase->GetVersionOrigine()) : section.NomLu;
    section.Donnee = FBase ? FBase->GetNetDonneeParNom(section.Nom) : nullptr;
    return section;
}

void TNetDatabaseFormatter::TraiterEchecSection(std::exception_ptr AEchec, const TypeSectionNetDonnee& ASection,
                                                Ref<IResultat>& AResultat) {
    try {
        std::rethrow_exception(AEchec);
    } catch (const EExceptionDeserializationNetDonnee& e) {
        AResultat = e.GetResultat();
        if (!AResultat) AResultat = Ref<IResultat>(NouvelleErreur(e.Message()));
    } catch (const EExceptionNet&) {
        throw;
    } catch (const std::exception& e) {
        // The bytes of the section ran out or do not form the datum; what the datum met
        // (a value it refused) goes under it, so that the reader learns why.
        Ref<IErreur> erreur =
            NouvelleErreur(Format(LoadResString(FormatNetBase_RS_TailleDonnee), {ASection.NomLu}));
        erreur->AjouterResultat(NouvelleErreur(MessageDe(e)).get());
        throw EExceptionLectureStream(Ref<IResultat>(erreur));
    }
}

void TNetDatabaseFormatter::LireNetDonnee(TCustomNetDonnee*& ADonnee, Ref<IResultat>& AResultat) {
    ADonnee = nullptr;
    AResultat = nullptr;
    TStream* flux = GetStream();
    const TypeSectionNetDonnee section = LireEnteteSection();
    // No wait for the whole section: its reads each wait for the bytes they take, so
    // that a large section is parsed while the rest of the file still arrives.
    if (!section.Donnee) {
        flux->SetPosition(section.Fin);
        AResultat = Ref<IResultat>(
            NouvelleErreur(Format(LoadResString(FormatNetBase_RS_DonneeInconnue), {section.Nom})));
    } else {
        try {
            section.Donnee->Deserialiser(this, TFSComplet::Format());
        } catch (...) {
            TraiterEchecSection(std::current_exception(), section, AResultat);
        }
        ADonnee = section.Donnee;
    }
    ++FNombreDonneesLues;
    if (flux->Position() != section.Fin)
        ErreurLecture(Format(LoadResString(FormatNetBase_RS_TailleDonnee), {section.NomLu}));
}

void TNetDatabaseFormatter::LireNetDonnees(TNetFormatterClass AClasseParallele, const TypeSuiteNetDonnee& ASuite) {
    if (AClasseParallele && GetStream()->Memoire()) LireSectionsEnParallele(AClasseParallele, ASuite);
    // What follows the sections read above (all of them, or from a damaged or short one on).
    while (NetDonneeSuivante()) {
        TCustomNetDonnee* donnee = nullptr;
        Ref<IResultat> resultat;
        LireNetDonnee(donnee, resultat);
        ASuite(donnee, resultat);
    }
}

std::optional<TNetDatabaseFormatter::TypeSectionNetDonnee> TNetDatabaseFormatter::ReconnaitreSection() {
    TStream* flux = GetStream();
    const int64_t position = flux->Position();
    if (!SectionSuivante(cMarqueurDonnee)) return std::nullopt;
    try {
        return LireEnteteSection();
    } catch (const std::exception&) {
        // Left to the loop, which meets it after the sections before it, as in order.
        flux->SetPosition(position);
        return std::nullopt;
    }
}

namespace format_net_base {

// A few threads that read the sections handed to them, first handed first read. Ending
// drops the sections not begun and waits for those begun.
class TLecteursSections {
public:
    explicit TLecteursSections(int32_t AFils) {
        for (int32_t i = 0; i < AFils; ++i) {
            try {
                FFils.emplace_back([this] { Travailler(); });
            } catch (const std::system_error&) {
                break;  // those running do the rest; without any, the caller does
            }
        }
    }
    ~TLecteursSections() { Terminer(); }
    TLecteursSections(const TLecteursSections&) = delete;
    TLecteursSections& operator=(const TLecteursSections&) = delete;

    void Confier(std::function<void()> ATache) {
        if (FFils.empty()) {
            ATache();
            return;
        }
        {
            std::lock_guard verrou(FVerrou);
            FTaches.push_back(std::move(ATache));
        }
        FSignal.notify_one();
    }
    void Terminer() {
        {
            std::lock_guard verrou(FVerrou);
            FArret = true;
            FTaches.clear();
        }
        FSignal.notify_all();
        for (std::thread& t : FFils)
            if (t.joinable()) t.join();
    }

private:
    void Travailler() {
        for (;;) {
            std::function<void()> tache;
            {
                std::unique_lock verrou(FVerrou);
                FSignal.wait(verrou, [this] { return FArret || !FTaches.empty(); });
                if (FArret) return;
                tache = std::move(FTaches.front());
                FTaches.pop_front();
            }
            tache();
        }
    }
    std::mutex FVerrou;
    std::condition_variable FSignal;
    std::deque<std::function<void()>> FTaches;
    bool FArret = false;
    std::vector<std::thread> FFils;
};

// While the bytes arrive, the walk over the heads waits for them this long at a time, and
// gives each read that ended meanwhile its next step between the waits.
constexpr std::chrono::microseconds cAttenteOctetsSections{100};
// Room enough for a section's head (its marker, name and size).
constexpr int64_t cOctetsTeteSection = 4096;

// One section read on a thread of its own: a view of the stream's bytes, a formatter
// of the reading class over it, and what the read left.
struct TSectionLue {
    std::unique_ptr<TMemoryStream> Vue;
    Possede<TBinaryFormatter> Brut;
    Possede<TNetFormatter> Lecteur;
    Ref<IResultat> Collecte;
    std::exception_ptr Echec;  // what the read or its last step raised
    int64_t PositionFin = 0;
    bool Terminee = false;  // ApresLecture done (or skipped after a failed read)
};

// Whether two data's reads must keep their file order: one of them does not tell what
// it touches, or one fills what the other fills or consults. Two may consult one table:
// it is whole and settled before either begins (PreparerConsultationSimultanee), and a
// lookup then only moves its search hints.
struct TConsultationsSection {
    bool Connues = false;
    const void* Contenu = nullptr;  // nil: nothing read (an unknown datum)
    std::vector<const void*> Consultes;

    bool Touche(const void* AContenu) const {
        return AContenu && (AContenu == Contenu || std::find(Consultes.begin(), Consultes.end(), AContenu) !=
                                                       Consultes.end());
    }
    bool EnConflit(const TConsultationsSection& AAutre) const {
        if (!Connues || !AAutre.Connues) return true;
        return AAutre.Touche(Contenu) || Touche(AAutre.Contenu);
    }
};

}  // namespace format_net_base

void TNetDatabaseFormatter::LireSectionsEnParallele(TNetFormatterClass AClasse, const TypeSuiteNetDonnee& ASuite) {
    TMemoryStream* memoire = GetStream()->Memoire();
    const int64_t debut = memoire->Position();
    // Decided from the file's size, known before its bytes are there: the threads then
    // begin with the first section, while the rest of the file comes. A small base is read
    // in order without a look at its heads.
    if (!FBase || memoire->Size() - debut < EpargneLectureParallele) return;

    // The sections walked so far, each once its bytes are all there, and what they touch.
    // Every container a reading thread reaches into keeps its elements in place as it grows.
    std::deque<TypeSectionNetDonnee> sections;
    std::vector<TConsultationsSection> consultations;
    // A section begins once every section before it that it conflicts with is done,
    // ApresLecture included.
    std::vector<int32_t> attendues;
    std::vector<std::vector<size_t>> suivantes;
    // The base's tables by what their forms' reads name them.
    std::vector<std::pair<const void*, TXiClientServeur_*>> tables;
    for (int32_t i = 0; i < FBase->NombreNetTables(); ++i)
        if (TNetXi* t = FBase->GetNetTableParNum(i); t && t->Table())
            tables.emplace_back(t->ContenuLu(), t->Table());
    std::deque<TSectionLue> lues;
    std::mutex verrou;
    std::condition_variable signal;
    std::deque<size_t> finies;  // sections whose read ended, under verrou
    int32_t enCours = 0;        // reads handed to the threads and not ended, under verrou
    size_t suivante = 0;        // the first section not handed to ASuite
    // Ends before what its threads use.
    TLecteursSections lecteurs(std::clamp(TParallelismeChargement::ParDefaut().Fils, 2, 4));
    // The large tables' helpers and the sorts of their indexes run on kept threads, made
    // now, before those tables' blocks are being made ready (PreparerFils).
    TTacheDeFond::PreparerFils(size_t(2 * TParallelismeChargement::ParDefaut().Fils));

    const auto commencer = [&](size_t i) {
        const TypeSectionNetDonnee& section = sections[i];
        TSectionLue& l = lues[i];
        if (!section.Donnee) {
            std::lock_guard v(verrou);
            finies.push_back(i);
            return;
        }
        // A table asks the base about its format once, through counted references that
        // must not move on two threads at once: here, before the read.
        if (auto* table = dynamic_cast<TCustomNetTable*>(section.Donnee)) {
            try {
                table->Preparer();
            } catch (const std::exception&) {
                // the read meets it again, where the read in file order meets it
            }
        }
        // What it consults is whole by now, and changes no more while it is read.
        for (const void* c : consultations[i].Consultes)
            for (const auto& [contenu, table] : tables)
                if (contenu == c) PreparerConsultationSimultanee(table);
        // The section's bytes may still be arriving: its reads wait for those they take.
        l.Vue = TMemoryStream::VueSuivante(*memoire);
        l.Vue->SetPosition(section.Debut);
        l.Brut = CreerPossede<TBinaryFormatter>(TEncoding::UTF8(), true, l.Vue.get(), false);
        l.Lecteur = AClasse->Creer(l.Brut.get());
        if (auto* f = dynamic_cast<TNetDatabaseFormatter*>(l.Lecteur.get())) f->Lier(FBase, FNomFichier);
        const auto lire = [&l, donnee = section.Donnee] {
            try {
                donnee->LireSansTerminer(l.Lecteur.get(), l.Collecte);
            } catch (...) {
                l.Echec = std::current_exception();
            }
            l.PositionFin = l.Vue->Position();
        };
        // A datum that does not tell what it touches is read alone: here, with no thread
        // to wake and none to wait for.
        if (!consultations[i].Connues) {
            lire();
            std::lock_guard v(verrou);
            finies.push_back(i);
            return;
        }
        {
            std::lock_guard v(verrou);
            ++enCours;
        }
        lecteurs.Confier([lire, &verrou, &signal, &finies, &enCours, i] {
            lire();
            ++s_SectionsLuesEnParallele;
            {
                std::lock_guard v(verrou);
                --enCours;
                finies.push_back(i);
            }
            signal.notify_all();
        });
    };
    const auto ajouter = [&](const TypeSectionNetDonnee& ASection) {
        const size_t j = sections.size();
        sections.push_back(ASection);
        lues.emplace_back();
        TConsultationsSection& c = consultations.emplace_back();
        if (TCustomNetDonnee* d = ASection.Donnee) {
            c.Contenu = d->ContenuLu();
            c.Connues = d->ConsultationsLecture(c.Consultes);
            // Hooks other than indexes may reach beyond the table at each insertion.
            if (auto* t = dynamic_cast<TNetXi*>(d); c.Connues && t && t->Table())
                for (int32_t h = 0; h < t->Table()->NombreHooks(); ++h)
                    if (!dynamic_cast<TIndexComparaison_*>(t->Table()->Hook(h))) c.Connues = false;
        } else {
            c.Connues = true;
        }
        attendues.push_back(0);
        suivantes.emplace_back();
        for (size_t i = 0; i < j; ++i)
            if (!lues[i].Terminee && consultations[i].EnConflit(c)) {
                ++attendues[j];
                suivantes[i].push_back(j);
            }
        if (attendues[j] == 0) commencer(j);
    };
    // Each read that ends gets its ApresLecture here at once, so that what waits for it
    // may begin: a section read beside others changes nothing but its own content then,
    // and an undeclared one is alone. Results, counts and exceptions go out in file order.
    const auto terminer = [&](size_t i) {
        TSectionLue& l = lues[i];
        if (sections[i].Donnee && !l.Echec) {
            // A step reaching beyond what the read declared runs alone. No read begins
            // meanwhile: only this thread begins them.
            if (consultations[i].Connues && sections[i].Donnee->ApresLectureHorsContenu()) {
                std::unique_lock v(verrou);
                signal.wait(v, [&] { return enCours == 0; });
            }
            try {
                sections[i].Donnee->TerminerLecture(l.Collecte);
            } catch (...) {
                l.Echec = std::current_exception();
            }
        }
        l.Terminee = true;
        for (size_t j : suivantes[i])
            if (--attendues[j] == 0) commencer(j);
        for (; suivante < sections.size() && lues[suivante].Terminee; ++suivante) {
            const TypeSectionNetDonnee& section = sections[suivante];
            TSectionLue& t = lues[suivante];
            Ref<IResultat> resultat;
            if (!section.Donnee)
                resultat = Ref<IResultat>(
                    NouvelleErreur(Format(LoadResString(FormatNetBase_RS_DonneeInconnue), {section.Nom})));
            else if (t.Echec)
                TraiterEchecSection(t.Echec, section, resultat);
            ++FNombreDonneesLues;
            if (section.Donnee && t.PositionFin != section.Fin)
                ErreurLecture(Format(LoadResString(FormatNetBase_RS_TailleDonnee), {section.NomLu}));
            ASuite(section.Donnee, resultat);
            t = TSectionLue();
            t.Terminee = true;
        }
    };
    // The next read that ended, if any (AAttendre: waiting for one).
    const auto prendreFinie = [&](bool AAttendre) -> std::optional<size_t> {
        std::unique_lock v(verrou);
        if (AAttendre) signal.wait(v, [&] { return !finies.empty(); });
        if (finies.empty()) return std::nullopt;
        const size_t i = finies.front();
        finies.pop_front();
        return i;
    };
    try {
        // Heads are walked as the bytes arrive, each section handed out as soon as its head
        // is read: its read follows its bytes, and the rest of the file comes meanwhile.
        for (;;) {
            // The head's bytes, awaited a little at a time, so that a read ending meanwhile
            // gets its next step soon, however slowly the bytes come.
            const int64_t tete = std::min(memoire->Position() + cOctetsTeteSection, memoire->Size());
            while (!memoire->AttendrePendant(tete, cAttenteOctetsSections))
                while (const std::optional<size_t> i = prendreFinie(false)) terminer(*i);
            const std::optional<TypeSectionNetDonnee> section = ReconnaitreSection();
            if (!section) break;
            ajouter(*section);
            memoire->SetPosition(section->Fin);
        }
        while (suivante < sections.size()) terminer(*prendreFinie(true));
    } catch (...) {
        lecteurs.Terminer();
        throw;
    }
}

bool TNetDatabaseFormatter::CommandeSuivante() {
    return SectionSuivante(cMarqueurCommande);
}

bool TNetDatabaseFormatter::LireCommande(QByteArray& ACommande) {
    TStream* flux = GetStream();
    const int64_t debut = flux->Position();
    int32_t taille = -1;
    if (flux->Reste() < 4 || ReadInteger(taille) < 0 || taille < 0 || taille > flux->Reste()) {
        flux->SetPosition(debut);
        return false;
    }
    ACommande.resize(taille);
    if (ReadRaw(ACommande.data(), taille) != taille)
        ErreurLecture(Format(LoadResString(FormatNetBase_RS_ErreurCommande), {FNomFichier}));
    return true;
}

int32_t TNetDatabaseFormatter::LireVersion(TypeVersion& AVersion, int32_t& AGenreBase) {
    AGenreBase = GenreProduitFormat();
    TStream* flux = GetStream();
    const int64_t position = flux->Position();
    int32_t code = -1;
    try {
        char octets[cTailleEnteteNetFichier];
        flux->SetPosition(0);
        if (flux->Reste() >= cTailleEnteteNetFichier &&
            flux->Read(octets, cTailleEnteteNetFichier) == cTailleEnteteNetFichier) {
            AVersion = VersionDepuisNetVersion(TypeEnteteNetFichier::Depuis(octets).VersionBase);
            code = 1;
        }
    } catch (const std::exception&) {
        code = -1;
    }
    flux->SetPosition(position);
    return code;
}

}  // namespace orv
