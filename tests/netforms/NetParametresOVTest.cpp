/*
 * Checks the exact bytes that the net blocks of a base's parameters write and accept, in the
 * current form and in older versions, and checks how places, durations and spans move between
 * timetable grids. A block test usually sets values on the objects of a TBlocsEssaiOV, wraps one
 * of them in its net block, then passes it to EcrireBlocOV or LireBlocOV, which work on a new
 * stream in memory each time. Streams to read are mostly spelt out value by value. The grid tests
 * compare results with tables worked by hand or with a second computation. The old grid is shared
 * state, which one test sets and then resets.
 */
#include <gtest/gtest.h>

#include <functional>

#include "foundation/types/BinaryFormatter.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresIndispoParDefaut.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresModificationTraduction.h"
#include "model/parameters/ParametresProprietes.h"
#include "model/parameters/ParametresSite.h"
#include "model/parameters/ParametresStatutProfesseur.h"
#include "model/parameters/ParametresTaches.h"
#include "model/parameters/ParametresTemps.h"
#include "netforms/ConversionGrilleHoraire.h"
#include "netforms/NetParametresOV.h"
#include "support/FormesAnciennesNet.h"
#include "support/NetBaseFactice.h"

using namespace orv;
using orv::test::TEcrivainFormesAnciennes;
using orv::test::TPersonnalisationFactice;

namespace {

// The eleven parameter objects of a base, and a net base whose version the test sets.
struct TBlocsEssaiOV {
    // The order matters: Libelles, DemiPension and Site receive the raw pointer of Temps, and
    // DemiPension that of Libelles too, so those two have to exist first. Members are destroyed in
    // the reverse order of their declaration, so Temps, declared first, outlives the objects that
    // were given its pointer.
    TBlocsEssaiOV() {
        Temps = CreerPossede<TParametresTemps>();
        Libelles = CreerPossede<TParametresLibelleHeure>(Temps.get());
        Configuration = CreerPossede<TParametresConfiguration>();
        Etablissement = CreerPossede<TParametresEtablissementEntete>();
        Indispo = CreerPossede<TParametresIndispoParDefaut>();
        Traduction = CreerPossede<TParametresModificationTraduction>();
        Proprietes = CreerPossede<TParametresProprietes>();
        Statut = CreerPossede<TParametresStatutProfesseur>();
        Taches = CreerPossede<TParametresTaches>();
        DemiPension = CreerPossede<TParametresDemiPension>(Libelles.get(), Temps.get());
        Site = CreerPossede<TParametresSite>(Temps.get());
    }
    // A net base at that version (none: the current form).
    TNetBase* Base(TypeVersion AVersion, TypeOptionsNetBase AOptions = 0) {
        // Each call replaces the net base held before, which would leave a block built on the
        // earlier one with a dangling pointer. The tests therefore call this once per fixture.
        FNetBase = std::make_unique<TNetBase>(
            0, nullptr, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationFactice>()), AOptions, nullptr);
        // The older forms are chosen by this version, so it is set before the base is handed to a
        // block that will read.
        FNetBase->SetVersion(AVersion, true);
        return FNetBase.get();
    }

    Possede<TParametresTemps> Temps;
    Possede<TParametresLibelleHeure> Libelles;
    Possede<TParametresConfiguration> Configuration;
    Possede<TParametresEtablissementEntete> Etablissement;
    Possede<TParametresIndispoParDefaut> Indispo;
    Possede<TParametresModificationTraduction> Traduction;
    Possede<TParametresProprietes> Proprietes;
    Possede<TParametresStatutProfesseur> Statut;
    Possede<TParametresTaches> Taches;
    Possede<TParametresDemiPension> DemiPension;
    Possede<TParametresSite> Site;
    // Declared last, so destroyed first, while the parameter objects are still alive. Base()
    // returns a plain pointer and ownership stays here.
    std::unique_ptr<TNetBase> FNetBase;
};

// The stream starts empty, so the result holds what this one block wrote and nothing else. A block
// that writes nothing gives an empty array, which the heading test relies on.
QByteArray EcrireBlocOV(TNetParametresBase& ABloc) {
    TBinaryFormatter f(TEncoding::UTF8(), true);
    ABloc.Ecrire(&f);
    return f.GetStream()->Memoire()->Donnees();
}

// Reads AOctets; the error's text, or empty. AReste: the bytes left unread.
QString LireBlocOV(TNetParametresBase& ABloc, const QByteArray& AOctets, int64_t* AReste = nullptr) {
    // The encoding and the flag are the same as in EcrireBlocOV; they have to stay alike for one
    // to read what the other wrote.
    TBinaryFormatter f(TEncoding::UTF8(), true);
    f.GetStream()->Memoire()->Charger(AOctets);
    try {
        ABloc.Lire(&f);
    } catch (const std::exception& e) {
        // AReste is left untouched on an error. Callers start it at -1, so their check for 0 then
        // fails too instead of passing by chance.
        return MessageDe(e);
    }
    // 0 means that the block took exactly its own bytes. A larger number reveals a field the
    // reader did not take, even though no error was raised.
    if (AReste) *AReste = f.GetStream()->Reste();
    return {};
}

// B is named by the caller and P is deduced. The block receives only the raw pointer and the
// fixture keeps ownership, so the fixture must be declared before the block and outlive it. A null
// ABase stands for the current form.
template <class B, class P>
Possede<B> BlocOV(TNetBase* ABase, P& AParametres) {
    return CreerPossede<B>(ABase, AParametres.get());
}

}  // namespace

// The expected bytes are built by hand, which fixes the order and width of each value. A round
// trip alone could not do that: a writer and a reader that swapped the same two fields would still
// agree with each other.
TEST(NetParametresOV, ConfigurationWritesItsFifteenValuesAndAlwaysTrueInThirteenth) {
    TBlocsEssaiOV s;
    TParametresConfiguration& c = *s.Configuration;
    c.SetLienSelonAutresClasses(true);
    c.SetActivationCFA(true);
    c.SetNomFichierCompletHTML(u"pub.html"_qs);
    c.SetGestionParEleves(false);
    c.SetJoursConservationJournaux(9);
    c.SetDatesFormateurs(40000, 40100);
    // The plus sign does not reach the stream: "+33" is written as the string "33".
    c.SetIndicatifSMSDefaut(u"+33"_qs);
    // This false is not what gets written: the thirteenth value after the name is still expected
    // to be true. The false for internships just below does go through, as the fourteenth value.
    c.SetBaseConsultable(false);
    c.SetGestionDesStages(false);
    c.SetDeviseCoutHoraire(3);
    auto bloc = BlocOV<TNetParametresConfiguration>(nullptr, s.Configuration);

    const QByteArray attendu = TEcrivainFormesAnciennes()
                                   .Nom(u"CFG"_qs)
                                   .Booleen(true)
                                   .Booleen(false)
                                   .Booleen(false)
                                   .Booleen(true)
                                   .Chaine(u"pub.html"_qs)
                                   .Booleen(false)
                                   .Booleen(false)
                                   .Booleen(false)
                                   .Cardinal(9)
                                   .Cardinal(40000)
                                   .Cardinal(40100)
                                   .Chaine(u"33"_qs)
                                   .Booleen(true)
                                   .Booleen(false)
                                   .Cardinal(3)
                                   .Octets();
    EXPECT_EQ(EcrireBlocOV(*bloc), attendu);
}

// The versions add up: each case holds the fields of the case before it plus its own, always at
// the end. What a version lacks must stay at the default of the object: an empty prefix, not
// consultable, internships managed, currency 0.
TEST(NetParametresOV, ConfigurationReadsWhatEachVersionHolds) {
    struct Cas {
        const char* Nom;
        TypeVersion Version;
        bool Indicatif, Consultable, Stages;
    } cas[] = {
        {"7.0.1 stops after the trainers' dates", {7, 0, 1}, false, false, false},
        {"7.0.2 adds the SMS prefix", {7, 0, 2}, true, false, false},
        {"7.0.7 adds the consultable flag", {7, 0, 7}, true, true, false},
        {"10.0.0 adds internships and currency", {10, 0, 0}, true, true, true},
    };
    for (const Cas& c : cas) {
        // New objects for each case; otherwise a value read by an earlier case could pass for a
        // default.
        TBlocsEssaiOV s;
        TEcrivainFormesAnciennes e;
        e.Nom(u"cfg"_qs)  // names compare without case
            .Booleen(true)
            .Booleen(true)
            .Booleen(true)
            .Booleen(false)
            .Chaine(u"x.html"_qs)
            .Booleen(true)
            .Booleen(true)
            .Booleen(true)
            .Cardinal(7)
            .Cardinal(1)
            .Cardinal(2);
        if (c.Indicatif) e.Chaine(u"+41"_qs);
        if (c.Consultable) e.Booleen(true);
        // The currency is written as 0x105, that is 261, and only its low byte is kept: 261 - 256
        // = 5, the value checked below.
        if (c.Stages) e.Booleen(false).Cardinal(0x105);
        auto bloc = BlocOV<TNetParametresConfiguration>(s.Base(c.Version), s.Configuration);
        int64_t reste = -1;
        EXPECT_EQ(LireBlocOV(*bloc, e.Octets(), &reste), QString()) << c.Nom;
        EXPECT_EQ(reste, 0) << c.Nom;
        // The second date is the last value that all four versions share, so finding 2 here shows
        // that the common part was read in step.
        EXPECT_EQ(s.Configuration->DatesFormateursDernierEnr(), 2u) << c.Nom;
        EXPECT_EQ(s.Configuration->IndicatifSMSDefaut(), c.Indicatif ? u"41"_qs : QString()) << c.Nom;
        EXPECT_EQ(s.Configuration->BaseConsultable(), c.Consultable) << c.Nom;
        // The stream carries false while the default is true, hence the inverted flag: 10.0.0 must
        // give false, the three earlier versions true.
        EXPECT_EQ(s.Configuration->GestionDesStages(), !c.Stages) << c.Nom;
        EXPECT_EQ(s.Configuration->DeviseCoutHoraire(), c.Stages ? 5 : 0) << c.Nom;
    }
}

// Every block, given values off their defaults, reads back what it wrote: writing the
// read copy gives the same bytes, and the reading takes them all.
TEST(NetParametresOV, EveryBlockRoundTripsThroughItsNetForm) {
    const auto remplir = [](TBlocsEssaiOV& s) {
        // The grid comes first because the label block has a start and an end for each place of
        // the day held in Temps. 4 places over 2 hours make 2 places an hour.
        s.Temps->SetPlacesParJour(4);
        s.Temps->SetHeuresParJour(2);
        s.Temps->SetPremiereDate(45000);
        s.Temps->SetClotureAutomatique(true);
        // 0x3E sets bits 1 to 5, the mask that the grid tests use for Monday to Friday.
        s.Temps->JoursOuvres()->SetValeur(0x3E);
        s.Libelles->InitialiserValeurs();  // every label set: an empty one reads back as midnight
        s.Libelles->SetHoraire(H_Debut, 1, u"09h30"_qs);
        s.Libelles->SetVisibleEcranPlanning(H_Fin, 3, true);
        s.Configuration->SetConserverTrace(true);
        TypeEnsembleInteger e;
        e.Add({3, 1, 7});
        s.Indispo->SetPromotionVoeu(e);
        s.Traduction->SetAvecRemplacement(false);
        s.Traduction->SetTraductions(u"Cours"_qs, u"Séance"_qs);
        s.Statut->SetEnteteFichier(17);
        s.Statut->SetMaxHSA(999);
        TParametresExportAutoSQL q;
        q.Repertoire = u"/sql"_qs;
        q.Encodage = TypeEncodageFichier::TEF_ANSI;
        s.Taches->SetExportAutoSQL(q);
        TypeParametresSauvegarde sauvegarde;
        sauvegarde.FrequenceSauvegarde = 4;  // 0 reads back as 1
        s.Taches->SetSauvegardeServeur(sauvegarde);
        TParametresExportAutoICAL ical;
        ical.NomFichier = u"agenda"_qs;
        ical.NomFichierAvecUID = true;
        s.Taches->SetExportAutoICAL(TypeGenreRessourceGrilleImp::MaitreDeStageImp, ical);
        s.DemiPension->SetActivation(true);
        s.DemiPension->SetGenresRessources(
            {TypeGenreRessourceEx::SalleEx, TypeGenreRessourceEx::PersonnelEx});
        s.DemiPension->SetPausePlace(4, 2);
        s.Site->SetActivation(TypeGenreActivation::SurPauses);
        s.Site->SetMaxChangementEleves(5);
    };
    using TFabrique = std::function<Possede<TNetParametresBase>(TBlocsEssaiOV&)>;
    // Each factory builds its block on whichever fixture it is given, so the same one serves to
    // write the source and to read into the copy. release() moves the pointer from an owner of the
    // derived type to an owner of the base type, which gives the entries one signature. The
    // heading and the properties are not listed: the first writes nothing and the second writes
    // the current date, so their bytes cannot be compared this way.
    const std::pair<const char*, TFabrique> blocs[] = {
        {"CFG",
         [](TBlocsEssaiOV& s) {
             return Possede<TNetParametresBase>(
                 BlocOV<TNetParametresConfiguration>(nullptr, s.Configuration).release());
         }},
        {"INDISPO",
         [](TBlocsEssaiOV& s) {
             return Possede<TNetParametresBase>(
                 BlocOV<TNetParametresIndispoParDefaut>(nullptr, s.Indispo).release());
         }},
        {"ModifTraduction",
         [](TBlocsEssaiOV& s) {
             return Possede<TNetParametresBase>(
                 BlocOV<TNetParametresModificationTraduction>(nullptr, s.Traduction).release());
         }},
        {"STPR",
         [](TBlocsEssaiOV& s) {
             return Possede<TNetParametresBase>(
                 BlocOV<TNetParametresStatutProfesseur>(nullptr, s.Statut).release());
         }},
        {"PT",
         [](TBlocsEssaiOV& s) {
             return Possede<TNetParametresBase>(BlocOV<TNetParametresTaches>(nullptr, s.Taches).release());
         }},
        {"TPS",
         [](TBlocsEssaiOV& s) {
             return Possede<TNetParametresBase>(BlocOV<TNetParametresTemps>(nullptr, s.Temps).release());
         }},
        {"LIBH",
         [](TBlocsEssaiOV& s) {
             return Possede<TNetParametresBase>(
                 BlocOV<TNetParametresLibelleHeure>(nullptr, s.Libelles).release());
         }},
        {"DP",
         [](TBlocsEssaiOV& s) {
             return Possede<TNetParametresBase>(
                 BlocOV<TNetParametresDemiPension>(nullptr, s.DemiPension).release());
         }},
        {"SIT",
         [](TBlocsEssaiOV& s) {
             return Possede<TNetParametresBase>(BlocOV<TNetParametresSite>(nullptr, s.Site).release());
         }},
    };
    for (const auto& [nom, fabrique] : blocs) {
        TBlocsEssaiOV source, copie;
        remplir(source);
        // The copy has the source's grid, as the time block is read before the others.
        copie.Temps->SetPlacesParJour(4);
        copie.Temps->SetHeuresParJour(2);
        const QByteArray octets = EcrireBlocOV(*fabrique(source));
        int64_t reste = -1;
        auto lecteur = fabrique(copie);
        EXPECT_EQ(LireBlocOV(*lecteur, octets, &reste), QString()) << nom;
        EXPECT_EQ(reste, 0) << nom;
        // Comparing bytes replaces a comparison object by object: a written value that was lost or
        // altered while reading changes what the copy writes in its turn.
        EXPECT_EQ(EcrireBlocOV(*lecteur), octets) << nom;
    }
    // These two checks concern the layout, which a round trip does not fix: the number of canaries
    // in the task block and the size of the label block. The latter is 4 bytes for the length of
    // the name, 4 for "LIBH" and 8 labels of 18 bytes, 152 in all.
    TBlocsEssaiOV s;
    remplir(s);
    // The canaries sit between the parts of the task block.
    const QByteArray pt = EcrireBlocOV(*BlocOV<TNetParametresTaches>(nullptr, s.Taches));
    EXPECT_EQ(pt.count(QByteArray("\xAB\xCD\xEF\xFF", 4)), 3);
    // The labels: 18 bytes each, start then end of each of the 4 places.
    EXPECT_EQ(EcrireBlocOV(*BlocOV<TNetParametresLibelleHeure>(nullptr, s.Libelles)).size(), 4 + 4 + 8 * 18);
}

TEST(NetParametresOV, StreamOutOfStepRaisesTheFileReadingErrors) {
    TBlocsEssaiOV s;
    auto cfg = BlocOV<TNetParametresConfiguration>(nullptr, s.Configuration);
    // The name is checked before any value is read, so nothing needs to follow it. Only a
    // different name is refused; a difference in case is accepted, as the version test shows with
    // "cfg".
    EXPECT_EQ(LireBlocOV(*cfg, TEcrivainFormesAnciennes().Nom(u"ETAB"_qs).Octets()),
              u"Nom de paramètres de base incorrect (décalage ?)"_qs);
    // A stream that ends inside the block.
    EXPECT_FALSE(
        LireBlocOV(*cfg, TEcrivainFormesAnciennes().Nom(u"CFG"_qs).Booleen(true).Octets()).isEmpty());

    auto pt = BlocOV<TNetParametresTaches>(nullptr, s.Taches);
    // The values follow the first part of the task block correctly up to the place of its canary,
    // where 12345 is found instead. The error is therefore the canary's and not the one for a
    // wrong name.
    const QByteArray sansCanari = TEcrivainFormesAnciennes()
                                      .Nom(u"PT"_qs)
                                      .Chaine(QString())
                                      .Booleen(false)
                                      .OctetSigne(0)
                                      .Double(0)
                                      .Entier(0)
                                      .OctetSigne(0)
                                      .Cardinal(12345)
                                      .Octets();
    EXPECT_EQ(LireBlocOV(*pt, sansCanari), u"Canary non vérifié (décalage ?)"_qs);

    // A count larger than the rest of the stream is refused before anything is allocated.
    auto indispo = BlocOV<TNetParametresIndispoParDefaut>(nullptr, s.Indispo);
    // 1 << 30 announces 1,073,741,824 entries with no byte behind them. Only the presence of an
    // error is checked, not its text.
    EXPECT_FALSE(LireBlocOV(*indispo, TEcrivainFormesAnciennes().Nom(u"INDISPO"_qs).Entier(1 << 30).Octets())
                     .isEmpty());
}

TEST(NetParametresOV, OlderFormsOfTeacherStatusesSitesAndTasksAreRead) {
    {
        // Each of the three scopes has its own fixture and net base, so values and version do not
        // carry over from one form to the next.
        TBlocsEssaiOV s;
        // Version 7.5.0 selects the layout used before 8: the name, then one fixed record. The
        // fields are given by name and the disposition decides where each one lies. The counts and
        // thresholds all differ, so a field read at the wrong offset does not give the expected 10
        // or 6 by accident.
        auto bloc = BlocOV<TNetParametresStatutProfesseur>(s.Base({7, 5, 0}), s.Statut);
        const QByteArray octets =
            TEcrivainFormesAnciennes()
                .Nom(u"STPR"_qs)
                .Forme(DispositionStatutProfesseurAvant8(), {{u"MONTANTSANNUELS"_qs, false},
                                                             {u"ENTETEFICHIER"_qs, 4},
                                                             {u"NBMOISPARDEFAUT"_qs, 10},
                                                             {u"T3MIN"_qs, 1},
                                                             {u"CYCLET1"_qs, 2},
                                                             {u"SEUILHSS"_qs, 3},
                                                             {u"MAXHSS"_qs, 4},
                                                             {u"SEUILHSA"_qs, 5},
                                                             {u"MAXHSA"_qs, 6}})
                .Octets();
        int64_t reste = -1;
        EXPECT_EQ(LireBlocOV(*bloc, octets, &reste), QString());
        EXPECT_EQ(reste, 0);
        EXPECT_FALSE(s.Statut->MontantsAnnuels());
        EXPECT_EQ(s.Statut->NbMoisParDefaut(), 10);
        EXPECT_EQ(s.Statut->MaxHSA(), 6);
    }
    {
        TBlocsEssaiOV s;
        auto bloc = BlocOV<TNetParametresSite>(s.Base({6, 2, 0}), s.Site);
        // No name, one 36-byte buffer with filler between the fields.
        const QByteArray octets = TEcrivainFormesAnciennes()
                                      .Forme(DispositionSiteAvant7(), {{u"ACTIVATION"_qs, 2},
                                                                       {u"PAUSE2ACTIVATION"_qs, true},
                                                                       {u"PAUSE2POSITION"_qs, 12},
                                                                       {u"MAXCHANGEMENTELEVES"_qs, 4}})
                                      .Octets();
        // ASSERT_EQ leaves the test at once: with a buffer of the wrong size, the checks on the
        // reading would mean nothing.
        ASSERT_EQ(octets.size(), 36);
        int64_t reste = -1;
        EXPECT_EQ(LireBlocOV(*bloc, octets, &reste), QString());
        EXPECT_EQ(reste, 0);
        // The raw activation value 2 has to come out as SurPauses.
        EXPECT_EQ(s.Site->Activation(), TypeGenreActivation::SurPauses);
        EXPECT_TRUE(s.Site->PauseActive(2));
        EXPECT_EQ(s.Site->PositionPause(2), 12);
        EXPECT_EQ(s.Site->MaxChangementEleves(), 4);
    }
    {
        // 8.0.3: one text export and one text import, without format names; no calendar
        // exports yet.
        TBlocsEssaiOV s;
        auto bloc = BlocOV<TNetParametresTaches>(s.Base({8, 0, 3}), s.Taches);
        TEcrivainFormesAnciennes e;
        // The three canaries cut this stream into four parts. When a field is added or removed,
        // the part it belongs to matters: a part of the wrong length makes the next canary fail
        // instead of silently shifting all that follows.
        e.Nom(u"PT"_qs)
            .Chaine(u"/sem"_qs)
            .Booleen(true)
            .OctetSigne(1)
            .Double(0.5)
            .Entier(30)
            .OctetSigne(0)
            .Canari()
            .Booleen(true)
            .Cardinal(0)
            .Chaine(u"  /sauv  "_qs)
            .Double(0)
            .Canari()
            .Booleen(false)
            .Double(0)
            .Cardinal(3)
            .Chaine(u" /arch"_qs)
            .Double(0)
            .Booleen(true)
            .Canari()
            .Chaine(u"/exp"_qs)
            .Chaine(u"cours"_qs)
            .Chaine(u"csv"_qs)
            .Booleen(true)
            .OctetSigne(2)
            .Double(0.25)
            .Entier(0)
            .Chaine(u"/imp"_qs)
            .Booleen(true)
            .OctetSigne(3)
            .Double(0)
            .Entier(60)
            .Booleen(true)
            .Chaine(u"/auto"_qs)
            .Cardinal(2)
            .Double(1)
            .Chaine(u"/sql"_qs)
            .Booleen(false)
            .OctetSigne(0)
            .Double(0)
            .Entier(0)
            .OctetSigne(1)
            .Chaine(u"f"_qs);
        int64_t reste = -1;
        EXPECT_EQ(LireBlocOV(*bloc, e.Octets(), &reste), QString());
        EXPECT_EQ(reste, 0);
        // This form has one text export and one text import, where the current object keeps one
        // setting per kind. The single export must land under teaCours and the single import under
        // tiaEnseignant, with 60, its last integer, as the interval.
        EXPECT_EQ(s.Taches->GetExportAutoASCII(TypeExportAsciiAutomatique::teaCours).Repertoire, u"/exp"_qs);
        EXPECT_EQ(s.Taches->GetImportAutoASCII(TypeImportAsciiAutomatique::tiaEnseignant).Intervalle, 60);
        EXPECT_EQ(s.Taches->SauvegardeServeur().RepertoireSauvegarde, u"/sauv"_qs);  // trimmed
        EXPECT_EQ(s.Taches->SauvegardeServeur().FrequenceSauvegarde, 1u);            // 0 becomes 1
        EXPECT_EQ(s.Taches->ExportAutoSQL().Encodage, TypeEncodageFichier::TEF_Utf8);
        EXPECT_EQ(s.Taches->ExportAutoSemravel().GestionGroupe,
                  TypeGestionGroupeExportVersSemravel::GGEP_Suppression);
    }
}

TEST(NetParametresOV, OlderHourLabelsGiveTheirTwoFlagsToThePlanningToo) {
    struct Cas {
        const char* Nom;
        TypeVersion Version;
        const TDispositionForme* Forme;
        bool AvecNom;
    } cas[] = {
        {"9.5: wide text, 16 bytes", {9, 5, 0}, &DispositionLibelleHeureAvant10(), true},
        {"7.5: ANSI text, 9 bytes", {7, 5, 0}, &DispositionLibelleHeureAvant8(), true},
        {"6.0: no name", {6, 0, 0}, &DispositionLibelleHeureAvant8(), false},
    };
    for (const Cas& c : cas) {
        TBlocsEssaiOV s;
        // Two places a day call for four labels, in this order: start of place 0, end of place 0,
        // start of place 1, end of place 1. The grid must be set before the reading, as the stream
        // does not give the number of labels.
        s.Temps->SetPlacesParJour(2);
        s.Temps->SetHeuresParJour(2);
        auto bloc = BlocOV<TNetParametresLibelleHeure>(s.Base(c.Version), s.Libelles);
        TEcrivainFormesAnciennes e;
        if (c.AvecNom) e.Nom(u"LIBH"_qs);
        // The first two labels carry opposite flags: the start is shown on screen and not in
        // print, the end the other way round. Taking one flag for the other, or a start for an
        // end, would make the checks below fail.
        e.Forme(*c.Forme, {{u"LIBELLE"_qs, u" 8h00 "_qs}, {u"ECRAN"_qs, true}, {u"IMPRESSION"_qs, false}})
            .Forme(*c.Forme, {{u"LIBELLE"_qs, QString()}, {u"ECRAN"_qs, false}, {u"IMPRESSION"_qs, true}})
            .Forme(*c.Forme, {{u"LIBELLE"_qs, u"9h00"_qs}})
            .Forme(*c.Forme, {{u"LIBELLE"_qs, u"10h00"_qs}});
        int64_t reste = -1;
        EXPECT_EQ(LireBlocOV(*bloc, e.Octets(), &reste), QString()) << c.Nom;
        EXPECT_EQ(reste, 0) << c.Nom;
        EXPECT_EQ(s.Libelles->GetHoraire(H_Debut, 0), u"8h00"_qs) << c.Nom;  // trimmed
        EXPECT_EQ(s.Libelles->GetHoraire(H_Fin, 0), u"00h00"_qs) << c.Nom;   // empty is midnight
        // The older label has a single pair of flags, and the planning accessors must return that
        // same pair, although the stream holds nothing specific to the planning.
        EXPECT_TRUE(s.Libelles->GetVisibleEcranPlanning(H_Debut, 0)) << c.Nom;
        EXPECT_FALSE(s.Libelles->GetVisibleImpressionPlanning(H_Debut, 0)) << c.Nom;
        EXPECT_TRUE(s.Libelles->GetVisibleImpressionPlanning(H_Fin, 0)) << c.Nom;
        EXPECT_EQ(s.Libelles->GetHoraire(H_Fin, 1), u"10h00"_qs) << c.Nom;
    }
}

TEST(NetParametresOV, TheHeadingOfAnOlderBaseGoesToItsConverterAndIsNeverWritten) {
    TBlocsEssaiOV s;
    TNetBase* base = s.Base({9, 2, 0});
    auto bloc = CreerPossede<TNetParametresEtablissementEntete>(base, s.Etablissement.get());
    // The values of this block are looked for in the converter held by the net base, found by its
    // name, and not in the Etablissement object.
    auto* convertisseur = dynamic_cast<TConvertionParametreEnteteAvant10*>(
        base->Convertisseurs()->Get(cNomConvertionParametreEnteteAvant10));
    // The cast gives null if no converter is found or if it is of another type; the test then
    // stops here, before the pointer is used.
    ASSERT_TRUE(convertisseur);
    TEcrivainFormesAnciennes e;
    // The logo is a length followed by that many bytes: 3, then 1, 2 and 3, found again below as a
    // three-byte array.
    e.Nom(u"ETAB"_qs).Cardinal(3).Octet(1).Octet(2).Octet(3).Booleen(true).Cardinal(80).Cardinal(40);
    e.Booleen(true).Booleen(false).Booleen(true).Booleen(false).Cardinal(2);
    // The colour is -i, which makes each of the five lines recognisable. The lines are stored from
    // index 0, so the one written with i = 5 is Lignes[4] and has colour -5.
    for (int i = 1; i <= 5; ++i)
        e.Chaine(u"ligne %1"_qs.arg(i)).Booleen(i % 2).Chaine(u"Arial"_qs).Mot(10).Mot(1).Entier(-i);
    int64_t reste = -1;
    EXPECT_EQ(LireBlocOV(*bloc, e.Octets(), &reste), QString());
    EXPECT_EQ(reste, 0);
    ASSERT_TRUE(convertisseur->EnteteLu());
    EXPECT_EQ(convertisseur->Entete().Logo, QByteArray("\x01\x02\x03"));
    // The stream gives the font "Arial" to all five lines. Index 1 keeps it while index 2 must end
    // up with an empty font.
    EXPECT_EQ(convertisseur->Entete().Lignes[1].Police, u"Arial"_qs);
    EXPECT_EQ(convertisseur->Entete().Lignes[2].Police, QString());  // read and dropped
    EXPECT_EQ(convertisseur->Entete().Lignes[4].Couleur, -5);
    // Not even the name is written, although the block has just read a full heading.
    EXPECT_TRUE(EcrireBlocOV(*bloc).isEmpty());
}

TEST(NetParametresOV, ATransactionPutsABlockBackAsItWasBeforeItsFirstChange) {
    TBlocsEssaiOV s;
    TDictionnaireNetParametresBase dictionnaire;
    // The dictionary becomes the owner of the block, but the block still points to s.Statut, so s
    // must be declared before the dictionary. The block is found again by its name, "STPR".
    dictionnaire.AjouterNetParametresBase(
        Possede<TNetParametresBase>(BlocOV<TNetParametresStatutProfesseur>(nullptr, s.Statut).release()));
    s.Statut->SetT3Min(111);
    TInfosRollbackParametresBase rollback(&dictionnaire);
    // The copy is taken from the present state, so it has to be requested before the change it
    // protects against: here it keeps 111.
    rollback.AddBackupSiNecessaire(dictionnaire.GetParametre(u"STPR"_qs));
    s.Statut->SetT3Min(222);
    rollback.AddBackupSiNecessaire(dictionnaire.GetParametre(u"STPR"_qs));  // the first copy stays
    s.Statut->SetT3Min(333);
    // Had the second request replaced the copy, 222 would come back. Getting 111 shows that one
    // rollback undoes both changes.
    rollback.Rollback();
    EXPECT_EQ(s.Statut->T3Min(), 111);
}

TEST(ConversionGrilleHoraire, PlacesMoveToTheNewGridOrFail) {
    // Monday to Friday, 10 places a day at 2 an hour, to Monday to Saturday, 20 at 4 an hour.
    TGrilleHoraire ancienne{10, 2, 50, 0x3E};
    // The four values are the places in a day, the places in an hour, the number that means "not
    // placed", and the mask of the days worked, where bit 1 is Monday and bit 6 Saturday. A place
    // is numbered by the rank of its day among the days worked, times the places in a day, plus
    // its position in the day.
    TGrilleHoraire nouvelle{20, 4, 120, 0x7E};
    struct Cas {
        const char* Nom;
        int32_t Ancienne, Duree;
        bool Reussi;
        int32_t Nouvelle;
    } cas[] = {
        {"Monday, first place", 0, 2, true, 0}, {"Tuesday, place 3 becomes place 6", 13, 2, true, 26},
        {"not placed", 50, 1, false, 0},        {"no longer fits the day", 9, 3, false, 0},
        {"fits exactly", 9, 2, true, 18},
    };
    // Place 13 has rank 1 and position 3 in the old grid; the position becomes 3 * 4 / 2 = 6 and
    // the result 1 * 20 + 6 = 26. The duration is already counted in new places: place 9 becomes
    // 18, and 2 places end on 19, the last of the day, while 3 would need place 20.
    for (const Cas& c : cas) {
        // Starting from -1 shows that a failed conversion does write its result: the table expects
        // 0 there.
        int32_t n = -1;
        EXPECT_EQ(ConvertirPlaceGrille(c.Ancienne, c.Duree, ancienne, nouvelle, n), c.Reussi) << c.Nom;
        EXPECT_EQ(n, c.Nouvelle) << c.Nom;
    }
    // A day the new grid no longer works fails.
    int32_t n = -1;
    // Place 2 is on Monday, bit 1, which 0x3C leaves out since it sets bits 2 to 5.
    EXPECT_FALSE(ConvertirPlaceGrille(2, 1, ancienne, TGrilleHoraire{20, 4, 100, 0x3C}, n));
}

// Grids that cut the hour alike keep a place in its day and a duration without dividing:
// the same places and durations as the general rule gives.
TEST(ConversionGrilleHoraire, GridsWithTheSamePlacesPerHourMoveAsTheGeneralRule) {
    const std::pair<TGrilleHoraire, TGrilleHoraire> paires[] = {
        {{10, 2, 50, 0x3E}, {10, 2, 50, 0x3E}},   // the same grid
        {{10, 2, 50, 0x3E}, {20, 2, 120, 0x7E}},  // longer days, Saturday added
        {{20, 2, 120, 0x7E}, {10, 2, 40, 0x3C}},  // shorter days, Friday and Saturday gone
        {{9, 3, 54, 0x7E}, {12, 3, 60, 0x3E}},
    };
    for (const auto& [ancienne, nouvelle] : paires) {
        const TConversionGrille conversion(ancienne, nouvelle);
        // As both grids have the same places in an hour, the formula gives the duration back: with
        // 2 an hour, 2 * 3 / 2 = 3.
        for (int32_t duree = 1; duree <= 4; ++duree)
            EXPECT_EQ(conversion.ConvertirDuree(duree),
                      nouvelle.PlacesParHeure * duree / ancienne.PlacesParHeure);
        // The range goes from a negative place to the first one past a week of seven days. It
        // therefore also covers the "not placed" number and the ranks beyond the last day worked.
        for (int32_t place = -1; place <= 7 * ancienne.PlacesParJour; ++place)
            for (int32_t duree = 1; duree <= 3; ++duree) {
                // The rule itself: the day's new rank, the place in the day through the hours.
                const int32_t rang =
                    place >= 0 && place / ancienne.PlacesParJour < 7
                        ? nouvelle.RangDeJour(ancienne.JourDeRang(place / ancienne.PlacesParJour))
                        : -1;
                // From {20, 2, 120, 0x7E} to {10, 2, 40, 0x3C}, place 25 has rank 1, Tuesday, and
                // position 5. Tuesday has rank 0 in the new grid, so the result is 5. Place 32 has
                // position 12, which does not fit a day of 10 places, and must fail.
                const int32_t h = place >= 0 ? PlaceDansJourConvertie(place, ancienne, nouvelle) : 0;
                const bool attenduReussi =
                    place != ancienne.PlaceIndefinie && rang >= 0 && h + duree - 1 < nouvelle.PlacesParJour;
                // As in the table test, a failure must overwrite the -1 with 0.
                int32_t n = -1;
                EXPECT_EQ(conversion.ConvertirPlace(place, duree, n), attenduReussi)
                    << ancienne.PlacesParJour << " place " << place << " duree " << duree;
                EXPECT_EQ(n, attenduReussi ? h + rang * nouvelle.PlacesParJour : 0)
                    << ancienne.PlacesParJour << " place " << place << " duree " << duree;
            }
    }
}

// A conversion made for a read looks each place of the week up; one made for a place
// alone, or for a week of too many places, works it out: the same answers either way.
TEST(ConversionGrilleHoraire, PlacesLookedUpMoveAsPlacesWorkedOut) {
    // In the third pair, 13 means "not placed" but would otherwise be position 4 of the second
    // day, so the table has to treat that number apart. In the last pair a week of seven days
    // would have 7 * 3000 = 21000 places.
    const std::pair<TGrilleHoraire, TGrilleHoraire> paires[] = {
        {{10, 2, 50, 0x3E}, {20, 4, 120, 0x7E}},      // twice the places, Saturday added
        {{20, 4, 120, 0x7E}, {10, 2, 40, 0x3C}},      // half, Friday and Saturday gone
        {{9, 3, 13, 0x7E}, {12, 4, 60, 0x3E}},        // "not placed" within the week
        {{12, 4, 60, 0x3E}, {12, 4, 60, 0x3E}},       // the same grid
        {{3000, 125, 0, 0x3E}, {1500, 60, 0, 0x7E}},  // too many places to look up
    };
    for (const auto& [ancienne, nouvelle] : paires) {
        // The third argument, false, asks for a conversion that computes each place; without it
        // the table is used when the week is small enough. Both objects must agree on success as
        // well as on the resulting place.
        const TConversionGrille tabulee(ancienne, nouvelle), calculee(ancienne, nouvelle, false);
        // The loop runs two places past the end of a seven-day week, so a place outside the table
        // must get the same answer as by computation.
        for (int32_t place = -1; place <= 7 * ancienne.PlacesParJour + 1; ++place)
            for (int32_t duree : {1, 3}) {
                int32_t t = -1, c = -1;
                EXPECT_EQ(tabulee.ConvertirPlace(place, duree, t), calculee.ConvertirPlace(place, duree, c))
                    << ancienne.PlacesParJour << " place " << place << " duree " << duree;
                EXPECT_EQ(t, c) << ancienne.PlacesParJour << " place " << place << " duree " << duree;
            }
    }
}

TEST(ConversionGrilleHoraire, SpansMoveTheirEndsPastDaysOff) {
    // Spans are converted end by end, and an end is not treated like a start. With twice the
    // places, 2 to 7 becomes 4 to 14. An end at 10, the first place of Tuesday, is brought back to
    // the last place of Monday, 19 in the new grid.
    TGrilleHoraire ancienne{10, 2, 50, 0x3E};  // Monday to Friday
    struct Cas {
        const char* Nom;
        TGrilleHoraire Nouvelle;
        int32_t Debut, Fin;
        bool Reussi;
        int32_t NouveauDebut, NouvelleFin;
    } cas[] = {
        {"same days, twice the places", {20, 4, 100, 0x3E}, 2, 7, true, 4, 14},
        {"an end on the first place closes the day before", {20, 4, 100, 0x3E}, 2, 10, true, 4, 19},
        {"a start on a day off moves to the next day", {20, 4, 80, 0x3C}, 3, 15, true, 0, 10},
        {"an end on a day off moves back", {10, 2, 40, 0x1E}, 12, 45, true, 12, 39},
        {"nothing worked in between", {10, 2, 10, 0x02}, 12, 25, false, 0, 0},
    };
    for (const Cas& c : cas) {
        // The function changes its two arguments in place, so it works on copies and the table
        // keeps its values.
        int32_t debut = c.Debut, fin = c.Fin;
        const bool r = ConvertirPlageGrille(debut, fin, ancienne, c.Nouvelle);
        EXPECT_EQ(r, c.Reussi) << c.Nom;
        // After a failure the two ends are not checked, so the zeros in the last case of the table
        // are only fillers.
        if (r && c.Reussi) {
            EXPECT_EQ(debut, c.NouveauDebut) << c.Nom;
            EXPECT_EQ(fin, c.NouvelleFin) << c.Nom;
        }
    }
}

TEST(NetParametresOV, HourLabelsReadInTheOldGridLandOnTheNewOne) {
    TBlocsEssaiOV s;
    // Old grid: 4 places a day at 1 an hour; new: 8 at 2 an hour.
    AncienneGrilleHoraire() = TGrilleHoraire{4, 1, 20, 0x3E};
    // Temps holds the new grid: 8 places over 4 hours, hence 2 places an hour. The stream below
    // still follows the old one, with 4 places.
    s.Temps->SetPlacesParJour(8);
    s.Temps->SetHeuresParJour(4);
    // The option on the net base is what asks for the conversion of the grid during the reading.
    auto bloc =
        BlocOV<TNetParametresLibelleHeure>(s.Base({10, 0, 0}, cOptionNetBaseConversionGrille), s.Libelles);
    TEcrivainFormesAnciennes e;
    e.Nom(u"LIBH"_qs);
    // Five hours bound four places: the end of place p is the start of place p + 1.
    const QString heures[] = {u"8h00"_qs, u"9h00"_qs, u"10h00"_qs, u"11h00"_qs, u"12h00"_qs};
    for (int p = 0; p < 4; ++p)
        e.Forme(DispositionLibelleHeure(), {{u"LIBELLE"_qs, heures[p]}, {u"ECRAN"_qs, true}})
            .Forme(DispositionLibelleHeure(), {{u"LIBELLE"_qs, heures[p + 1]}});
    int64_t reste = -1;
    EXPECT_EQ(LireBlocOV(*bloc, e.Octets(), &reste), QString());
    EXPECT_EQ(reste, 0);
    // Old place i starts new place 2i; the end of old place i - 1 ends new place 2i - 1.
    EXPECT_EQ(s.Libelles->GetHoraire(H_Debut, 2), u"9h00"_qs);
    EXPECT_TRUE(s.Libelles->GetVisibleEcranTarquo(H_Debut, 2));
    EXPECT_EQ(s.Libelles->GetHoraire(H_Fin, 1), u"9h00"_qs);
    // Old place 3 starts at 11h00 and becomes new place 6; old place 2 ends at 11h00 and closes
    // new place 5.
    EXPECT_EQ(s.Libelles->GetHoraire(H_Debut, 6), u"11h00"_qs);
    EXPECT_EQ(s.Libelles->GetHoraire(H_Fin, 5), u"11h00"_qs);
    // Without this reset the old grid would stay in place for whatever runs next in the same
    // process. The checks above are EXPECT ones, which let the test go on after a failure, so this
    // line is still reached.
    AncienneGrilleHoraire() = TGrilleHoraire();
}

TEST(NetParametresOV, LunchBreakGenresOfOlderBasesBecomeExtendedGenres) {
    struct Cas {
        const char* Nom;
        TypeVersion Version;
        bool Pauses;
    } cas[] = {
        {"8.0.1: old genres, breaks", {8, 0, 1}, true},
        {"6.5: old genres, no breaks", {6, 5, 0}, false},
    };
    for (const Cas& c : cas) {
        TBlocsEssaiOV s;
        auto bloc = BlocOV<TNetParametresDemiPension>(s.Base(c.Version), s.DemiPension);
        TEcrivainFormesAnciennes e;
        e.Nom(u"DP"_qs).Booleen(true).Cardinal(2).Cardinal(4).Cardinal(1);
        // The older set of genres is a mask with one bit per genre number. Only the class and the
        // room are set, yet four extended genres are expected after the reading.
        e.Cardinal(1u << int(TypeGenreRessource::Classe) | 1u << int(TypeGenreRessource::Salle));
        e.Booleen(false).Cardinal(0).Cardinal(0).Cardinal(0);
        // Each break is a flag and a byte. Only the one at index 1 is active, which is break 2 for
        // the accessor, as it counts from 1. In the 6.5 case nothing is written here, and the
        // reading must succeed without it, leaving break 2 inactive.
        if (c.Pauses)
            for (int i = 0; i < 4; ++i) e.Booleen(i == 1).Octet(uint8_t(i));
        int64_t reste = -1;
        EXPECT_EQ(LireBlocOV(*bloc, e.Octets(), &reste), QString()) << c.Nom;
        EXPECT_EQ(reste, 0) << c.Nom;
        const TypeGenresRessourcesEx genres = s.DemiPension->GenresRessources();
        // The class brings its groups and students.
        for (TypeGenreRessourceEx g : {TypeGenreRessourceEx::ClasseEx, TypeGenreRessourceEx::SalleEx,
                                       TypeGenreRessourceEx::GroupeEx, TypeGenreRessourceEx::EleveEx})
            EXPECT_TRUE(genres.Contient(g)) << c.Nom << " " << int(g);
        EXPECT_FALSE(genres.Contient(TypeGenreRessourceEx::ProfesseurEx)) << c.Nom;
        EXPECT_EQ(s.DemiPension->GetPauseActive(2), c.Pauses) << c.Nom;
    }
}

TEST(NetParametresOV, PropertiesReadTheWritingDateAndTheCardAroundTheirCanary) {
    TBlocsEssaiOV s;
    auto bloc = BlocOV<TNetParametresProprietes>(nullptr, s.Proprietes);
    const QByteArray octets = TEcrivainFormesAnciennes()
                                  .Nom(u"PROPRIETES"_qs)
                                  .Double(45123.5)
                                  .Canari()
                                  .Chaine(u"<CARTE/>"_qs)
                                  .Octets();
    int64_t reste = -1;
    EXPECT_EQ(LireBlocOV(*bloc, octets, &reste), QString());
    EXPECT_EQ(reste, 0);
    // 45123.5 has an exact binary form, so the date can be compared for strict equality.
    EXPECT_EQ(s.Proprietes->DateEnregistrement(), 45123.5);
    EXPECT_EQ(s.Proprietes->CarteIdentite(), u"<CARTE/>"_qs);
    // Without a planning base the card is empty; the date is now.
    const QByteArray ecrit = EcrireBlocOV(*bloc);
    // The canary starts after the length of the name (4), the 10 letters of "PROPRIETES" and the 8
    // bytes of the date: 4 + 10 + 8 = 22. The last 4 bytes of the total are the length of the
    // empty card, which makes 30. The date itself is not compared, as it changes from run to run.
    EXPECT_EQ(ecrit.mid(22, 4), QByteArray("\xAB\xCD\xEF\xFF", 4));
    EXPECT_EQ(ecrit.size(), 4 + 10 + 8 + 4 + 4);
}
