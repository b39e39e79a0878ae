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

#include "foundation/runtime/ChargementSerie.h"
#include "foundation/runtime/FilsDeFond.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/types/FluxArrivant.h"
#include "foundation/types/Formatter.h"
#include "load/DeclarationLecture.h"
#include "load/LectureSections.h"
#include "persistance/NetBase.h"
#include "persistance/NetXi.h"
#include "platform/CodePage.h"
#include "xi/IndexComparaison.h"

namespace orv {

namespace {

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

}  // namespace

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
                version.NomApplication = !info->Version().NomApplication.isEmpty()
                                             ? info->Version().NomApplication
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
        // The datum's refusal is this writer's result, read by the caller.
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
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // Whatever broke the read is a damaged file, reported as such.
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
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // A probe: no marker here means the position is restored and false answered.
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
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // A header that cannot be read is a damaged file, reported as such.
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

void TNetDatabaseFormatter::TraiterEchecSection(std::exception_ptr AEchec,
                                                const TypeSectionNetDonnee& ASection,
                                                Ref<IResultat>& AResultat) {
    try {
        std::rethrow_exception(AEchec);
    } catch (const EExceptionDeserializationNetDonnee& e) {
        // The datum's refusal is this section's result, read by the caller.
        AResultat = e.GetResultat();
        if (!AResultat) AResultat = Ref<IResultat>(NouvelleErreur(e.Message()));
    } catch (const EExceptionNet&) {
        throw;
    } catch (const std::bad_alloc&) {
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
    if (!section.Donnee) {
        flux->SetPosition(section.Fin);
        AResultat = Ref<IResultat>(
            NouvelleErreur(Format(LoadResString(FormatNetBase_RS_DonneeInconnue), {section.Nom})));
    } else {
        try {
            if (FClasseVues)
                DeserialiserSurVue(section);
            else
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

void TNetDatabaseFormatter::DeserialiserSurVue(const TypeSectionNetDonnee& ASection) {
    auto& arrivant = static_cast<TFluxArrivant&>(*GetStream());
    // Every byte of the section first: read through the arriving stream's calls, each
    // value would cost a virtual call and a copy, where a view is read in place.
    arrivant.Attendre(ASection.Fin);
    const std::unique_ptr<TMemoryStream> vue = arrivant.Vue();
    vue->SetPosition(ASection.Debut);
    Possede<TBinaryFormatter> brut = CreerPossede<TBinaryFormatter>(GetEncoding(), true, vue.get(), false);
    Possede<TNetFormatter> lecteur = FClasseVues->Creer(brut.get());
    if (auto* f = dynamic_cast<TNetDatabaseFormatter*>(lecteur.get())) f->Lier(FBase, FNomFichier);
    // The stream goes where the read stopped, as if it had read the section itself.
    try {
        ASection.Donnee->Deserialiser(lecteur.get(), TFSComplet::Format());
    } catch (...) {
        arrivant.SetPosition(vue->Position());
        throw;
    }
    arrivant.SetPosition(vue->Position());
}

void TNetDatabaseFormatter::LireNetDonnees(TNetFormatterClass AClasseParallele,
                                           const TypeSuiteNetDonnee& ASuite) {
    TStream* flux = GetStream();
    const bool arrivant = dynamic_cast<TFluxArrivant*>(flux) != nullptr;
    if (AClasseParallele && (flux->Memoire() || arrivant)) LireSectionsEnParallele(AClasseParallele, ASuite);
    // Sections left to the loop over bytes still arriving are each read over a view of
    // their own bytes, by a formatter of this class, where this one's transfers are the
    // plain formatter's.
    struct TPorteeVues {
        TNetFormatterClass& Classe;
        ~TPorteeVues() { Classe = nullptr; }
    } portee{FClasseVues};
    FClasseVues = AClasseParallele && arrivant && TransfertDirect() ? AClasseParallele : nullptr;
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
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // Left to the loop, which meets it after the sections before it, as in order.
        flux->SetPosition(position);
        return std::nullopt;
    }
}

// The format's steps for the sections read side by side.
class TNetDatabaseFormatter::TSectionsParallele : public IFormatSectionsParallele {
public:
    TSectionsParallele(TNetDatabaseFormatter& AFormat, TNetFormatterClass AClasse,
                       const TypeSuiteNetDonnee& ASuite)
        : FFormat(AFormat), FClasse(AClasse), FSuite(ASuite) {
        // The base's tables, which the forms' reads name as they are.
        TNetBase* base = AFormat.FBase;
        for (int32_t i = 0; i < base->NombreNetTables(); ++i)
            if (TNetXi* t = base->GetNetTableParNum(i); t && t->Table()) FTables.push_back(t->Table());
    }

    bool ReconnaitreSection(TCustomNetDonnee*& ADonnee, int64_t& ADebut, int64_t& AFin) override {
        const std::optional<TypeSectionNetDonnee> section = FFormat.ReconnaitreSection();
        if (!section) return false;
        FSections.push_back(*section);
        ADonnee = section->Donnee;
        ADebut = section->Debut;
        AFin = section->Fin;
        return true;
    }
    void Consultations(TCustomNetDonnee* ADonnee, TConsultationsSection& AConsultations) override {
        TConsultationsSection& c = AConsultations;
        c.Contenu = TAccesLectureDonnee::Contenu(ADonnee);
        TDeclarationLecture declaration;
        c.Connues = TAccesLectureDonnee::Declaration(ADonnee, declaration);
        c.Consultes = declaration.Consultes();
        // Hooks other than indexes may reach beyond the table at each insertion.
        if (auto* t = dynamic_cast<TNetXi*>(ADonnee); c.Connues && t && t->Table())
            for (int32_t h = 0; h < t->Table()->NombreHooks(); ++h)
                if (!dynamic_cast<TIndexComparaison_*>(t->Table()->Hook(h))) c.Connues = false;
    }
    void PreparerLecture(TCustomNetDonnee* ADonnee, const std::vector<const void*>& AConsultes) override {
        // A table asks the base about its format once, through counted references that
        // must not move on two threads at once: here, before the read.
        if (auto* table = dynamic_cast<TCustomNetTable*>(ADonnee)) {
            try {
                table->Preparer();
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception&) {
                // the read meets it again, where the read in file order meets it
            }
        }
        // What it consults is whole by now, and changes no more while it is read.
        for (const void* c : AConsultes)
            for (TXiClientServeur_* table : FTables)
                if (static_cast<const void*>(table) == c) PreparerConsultationSimultanee(table);
    }
    Possede<TBinaryFormatter> CreerLecteur(TBinaryFormatter* ABrut) override {
        Possede<TNetFormatter> lecteur = FClasse->Creer(ABrut);
        if (auto* f = dynamic_cast<TNetDatabaseFormatter*>(lecteur.get()))
            f->Lier(FFormat.FBase, FFormat.FNomFichier);
        return lecteur;
    }
    void Livrer(size_t ASection, TSectionLue& ALue) override {
        const TypeSectionNetDonnee& section = FSections[ASection];
        Ref<IResultat> resultat;
        if (!section.Donnee)
            resultat = Ref<IResultat>(
                NouvelleErreur(Format(LoadResString(FormatNetBase_RS_DonneeInconnue), {section.Nom})));
        else if (ALue.Echec)
            FFormat.TraiterEchecSection(ALue.Echec, section, resultat);
        ++FFormat.FNombreDonneesLues;
        if (section.Donnee && ALue.PositionFin != section.Fin)
            FFormat.ErreurLecture(Format(LoadResString(FormatNetBase_RS_TailleDonnee), {section.NomLu}));
        FSuite(section.Donnee, resultat);
    }

private:
    TNetDatabaseFormatter& FFormat;
    TNetFormatterClass FClasse;
    const TypeSuiteNetDonnee& FSuite;
    std::deque<TypeSectionNetDonnee> FSections;
    std::vector<TXiClientServeur_*> FTables;
};

void TNetDatabaseFormatter::LireSectionsEnParallele(TNetFormatterClass AClasse,
                                                    const TypeSuiteNetDonnee& ASuite) {
    TStream* flux = GetStream();
    const int64_t debut = flux->Position();
    // Decided from the file's size, known before its bytes are there: the threads then
    // begin with the first section, while the rest of the file comes. A small base is read
    // in order without a look at its heads, as is a load in series.
    if (!FBase || flux->Size() - debut < EpargneLectureParallele || ChargementEnSerie()) return;
    TSectionsParallele format(*this, AClasse, ASuite);
    orv::LireSectionsEnParallele(format, *flux);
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
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // A probe of the version: -1 tells the caller the stream is not of this format.
        code = -1;
    }
    flux->SetPosition(position);
    return code;
}

}  // namespace orv
