// The rules of the usage profiles screen over a small users base whose service calls apply at
// once: new profiles, kinds, the rights' couplings, the refusals and the disconnection delay.
#include <gtest/gtest.h>

#include "BaseProfilsEssai.h"
#include "admin/users/ModeleProfilsUtilisateurs.h"

using namespace orv;
using namespace orv::test;

namespace {

// These tests click through TModeleProfilsUtilisateurs over a small users base and then compare
// what the model reports with what the base has stored. A box is reached by its name through
// CaseNommee, which records a failure and falls back on the first box when the name is unknown, so
// the test goes on with a valid reference. Stocke reads a profile's raw set, where rights that the
// model hides for the kind can still be seen. The model is built with the supervisor flag, and a
// profile has to be selected before its boxes are clicked. Loops over cases build a new base each
// time, so no case inherits another's changes.
const TCaseDroit& CaseNommee(const char* ANom) {
    for (const TCaseDroit& c : TModeleProfilsUtilisateurs::CasesDroits())
        if (qstrcmp(c.Nom, ANom) == 0) return c;
    ADD_FAILURE() << ANom;
    return TModeleProfilsUtilisateurs::CasesDroits().front();
}

// Decodes the record's own octets instead of asking the model, because Droits() leaves out rights
// that the profile's kind does not show.
TypeEnsembleDroits Stocke(const TBaseProfilsEssai& e, uint32_t AGroupe) {
    return OctetsEnDroits(e.Groupe(AGroupe).Droits);
}

}  // namespace

TEST(ModeleProfilsUtilisateurs, ANewProfileIsModifWithItsDefaultsAndANameIsUnique) {
    TBaseProfilsEssai e;
    TModeleProfilsUtilisateurs m(false);
    QString message;
    // Number 0 asks for a new profile, while a profile's own number renames it. The same call
    // serves both below.
    ASSERT_TRUE(m.EnregistrerNom(0, u"Secrétariat"_qs, message));
    const uint32_t n = e.b.Groupes().ChercherParNom(u"Secrétariat"_qs);
    ASSERT_NE(n, 0u);
    EXPECT_EQ(e.Groupe(n).Autorisations, GA_Modif);
    EXPECT_EQ(Stocke(e, n), DroitsParDefautModification);
    m.SelectionnerProfils({n});
    EXPECT_EQ(m.TitreAutorisations(), u" Autorisations du profil \"Secrétariat\" - Type MODIF"_qs);
    // Every right of bits 1 to 41 but five, every right of bits 50 to 68 but one.
    for (const char* sans :
         {"SBActiverEnvoiSMS1", "SBActiverGenerationPagesHTML1", "SBCreationDemandeReservation",
          "SBCreationDemandeReservationSiSalleOccupe", "SBModifierCoutHoraire", "SBConsulterCoutHoraire"})
        EXPECT_FALSE(m.Cochee(CaseNommee(sans))) << sans;
    // Both lists are needed: the first would pass on an empty set, the second on a full one.
    for (const char* avec : {"SBActiverUsageExclusif1", "SBRepartirSalles1", "SBCreerParent",
                             "SBCreerCalendriers", "SBAutoriserAccesStage", "SBServiceMatiere1"})
        EXPECT_TRUE(m.Cochee(CaseNommee(avec))) << avec;
    // Another profile's name is refused, its own accepted.
    EXPECT_FALSE(m.EnregistrerNom(0, u"Saisie"_qs, message));
    EXPECT_EQ(message, u"Groupe déjà existant"_qs);
    // Cleared so that the next check cannot pass on the text left by the previous refusal.
    message.clear();
    EXPECT_FALSE(m.EnregistrerNom(n, u"Lecture"_qs, message));
    EXPECT_EQ(message, u"Groupe déjà existant"_qs);
    message.clear();
    // The uniqueness check has to leave out the profile being saved, or confirming an unchanged
    // name would be refused as a duplicate.
    EXPECT_TRUE(m.EnregistrerNom(n, u"Secrétariat"_qs, message));
    EXPECT_TRUE(message.isEmpty());
}

// Switching the kind rewrites Autorisations and leaves the stored rights alone; Droits() only
// filters them by kind. The loss comes with the next click, which writes the filtered set back.
// The test therefore goes to CONSULT and back without loss, then to CONSULT again, clicks, and
// finds the rights gone on the return to MODIF.
TEST(ModeleProfilsUtilisateurs, ModifTurnedConsultHidesBitsOneToFortyOneUntilARightChanges) {
    TBaseProfilsEssai e;
    TModeleProfilsUtilisateurs m(false);
    m.SelectionnerProfils({e.Modification});
    ASSERT_TRUE(m.BasculerGenre(e.Modification));
    EXPECT_EQ(e.Groupe(e.Modification).Autorisations, GA_Consult);
    EXPECT_FALSE(m.Droits().CreerDesCours);
    EXPECT_FALSE(m.Droits().ActiverUsageExclusif);
    EXPECT_TRUE(m.Droits().Impression);
    EXPECT_EQ(m.Categories(GA_Consult).size(), 7u);
    // The stored set keeps them: back to MODIF before any change shows them again.
    EXPECT_EQ(Stocke(e, e.Modification), DroitsParDefautModification);
    ASSERT_TRUE(m.BasculerGenre(e.Modification));
    EXPECT_TRUE(m.Droits().CreerDesCours);
    // Back to CONSULT, since the click that follows must happen while bits 1 to 41 are hidden.
    ASSERT_TRUE(m.BasculerGenre(e.Modification));
    // A change of a right writes the consultation family's rights only.
    ASSERT_TRUE(m.Cliquer(CaseNommee("SBActiverImpressions1"), false));
    const TypeEnsembleDroits stocke = Stocke(e, e.Modification);
    for (uint32_t bit = 1; bit <= 41; ++bit) EXPECT_FALSE(stocke.Contient(bit)) << bit;
    // Bit 56 goes with the unticked box while bit 57 stays, so the click removes one right and
    // does not empty the consultation family.
    EXPECT_FALSE(stocke.Contient(56));
    EXPECT_TRUE(stocke.Contient(57));
    ASSERT_TRUE(m.BasculerGenre(e.Modification));
    // The kind is MODIF again, yet the right stays off: the click stored the set without it, and
    // switching the kind does not bring defaults back.
    EXPECT_FALSE(m.Droits().CreerDesCours);
}

// Each row sets up a profile, clicks one box and lists the rights expected afterwards, the clicked
// one and those it drags along. For instance, ticking SBModifierCoutHoraire also grants
// ConsulterCoutHoraire, and unticking it takes both away.
TEST(ModeleProfilsUtilisateurs, ClicksCarryTheirCouplingsAndTheLastWorkGroupStays) {
    struct Cas {
        const char* Nom;
        TypeGenreAutorisation Genre;
        bool Coche;
        // Pointers to members of the rights record with their values. Avant is laid over the
        // kind's defaults before the click, Apres is checked after it and must not be empty, since
        // its first pair is read again through the model.
        std::vector<std::pair<TChampDroitProfil, bool>> Avant, Apres;
    };
    using D = TypeDroitGroupeUtilisateurs;
    const Cas cas[] = {
        {"SBActiverUsageExclusif1",
         GA_Modif,
         false,
         {},
         {{&D::ActiverUsageExclusif, false}, {&D::LancerPlacementAuto, false}, {&D::RepartirSalles, false}}},
        {"SBConsulterEnseignant1",
         GA_Consult,
         false,
         {{&D::ConsulterServicesEnseignants, true}},
         {{&D::ConsulterLesEnseignants, false},
          {&D::AccederALeurOccupation, false},
          {&D::ConsulterServicesEnseignants, false}}},
        {"SBCreationDemandeReservation2",
         GA_Modif,
         false,
         {{&D::CreationDemande, true}, {&D::CreationDemandeSiOccupe, true}},
         {{&D::CreationDemande, false}, {&D::CreationDemandeSiOccupe, false}}},
        {"SBModifierCoutHoraire",
         GA_Modif,
         true,
         {},
         {{&D::ModifierCoutHoraire, true}, {&D::ConsulterCoutHoraire, true}}},
        {"SBModifierCoutHoraire",
         GA_Modif,
         false,
         {{&D::ModifierCoutHoraire, true}, {&D::ConsulterCoutHoraire, true}},
         {{&D::ModifierCoutHoraire, false}, {&D::ConsulterCoutHoraire, false}}},
        // The last right of the work groups stays ticked.
        {"SBAutoriserAccesStage",
         GA_Modif,
         false,
         {{&D::AutoriserAccesAbsences, false},
          {&D::AutoriserAccesPlanning, false},
          {&D::AutoriserAccesEtatRecap, false},
          {&D::AutoriserAccesCourrierSMS, false}},
         {{&D::AutoriserAccesStage, true}}},
        {"SBAutoriserAccesStage",
         GA_Modif,
         false,
         {{&D::AutoriserAccesAbsences, false}},
         {{&D::AutoriserAccesStage, false}, {&D::AutoriserAccesPlanning, true}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        TBaseProfilsEssai e;
        // Rows state only what differs from the defaults. With four work group rights switched
        // off, AutoriserAccesStage is the last one and its unticking has no effect; with only
        // AutoriserAccesAbsences off, AutoriserAccesPlanning remains, so AutoriserAccesStage can
        // go.
        D depart = EnsembleEnDroits(DroitsParDefautAutorisation(c.Genre));
        for (auto [d, v] : c.Avant) depart.*d = v;
        const QByteArray octets = DroitsEnOctets(DroitsEnEnsemble(depart));
        const uint32_t g = e.b.Groupe(u"Essai"_qs, c.Genre, &octets);
        TModeleProfilsUtilisateurs m(false);
        m.SelectionnerProfils({g});
        // The result is not looked at, because the rows are judged by the rights they end with,
        // including the row where the box must stay ticked.
        m.Cliquer(CaseNommee(c.Nom), c.Coche);
        // Read from the base by the profile's number, so a coupling applied only in the model's
        // memory would fail here.
        const D lu = DroitsGroupe(g);
        for (auto [d, v] : c.Apres) EXPECT_EQ(lu.*d, v) << TModeleProfilsUtilisateurs::PositionDroit(d);
        // The model must agree with the base straight after the click, without the profile being
        // selected again.
        EXPECT_EQ(m.Droits().*c.Apres.front().first, c.Apres.front().second);
    }
}

// A box whose Maitre right is off is inactive, and unticking the master also clears the rights
// that depend on it.
TEST(ModeleProfilsUtilisateurs, DependentSwitchesFollowTheirMaster) {
    TBaseProfilsEssai e;
    TModeleProfilsUtilisateurs m(false);
    m.SelectionnerProfils({e.Modification});
    EXPECT_TRUE(m.Active(CaseNommee("SBPlacementAutomatique1")));
    m.Cliquer(CaseNommee("SBActiverUsageExclusif1"), false);
    EXPECT_FALSE(m.Active(CaseNommee("SBPlacementAutomatique1")));
    EXPECT_FALSE(m.Active(CaseNommee("SBRepartirSalles1")));
    // The refusal lies in Cliquer itself, not just in the greyed box: a tick on an inactive box
    // returns false and the right stays off in the base.
    EXPECT_FALSE(m.Cliquer(CaseNommee("SBPlacementAutomatique1"), true));
    EXPECT_FALSE(DroitsGroupe(e.Modification).LancerPlacementAuto);
    // Only the consultation box's count of teachers hangs on consulting the teachers.
    EXPECT_EQ(CaseNommee("SBAutorisationProf1").Maitre,
              &TypeDroitGroupeUtilisateurs::ConsulterLesEnseignants);
    // A null Maitre marks a box that depends on no other right, so code that follows the pointer
    // has to test it first.
    EXPECT_EQ(CaseNommee("SBServiceProf1").Maitre, nullptr);
}

// The same verdict is checked in three places: PeutModifier with its message, the state of a box,
// and the click. Being supervisor lifts the refusal for a profile with users (third row) but not
// the one for Administration (fourth row).
TEST(ModeleProfilsUtilisateurs, AProfileWithUsersChangesOnlyForTheSupervisorAndAdministrationNever) {
    struct Cas {
        bool Superviseur, Affecte, Administration;
        bool Permis;
        const char16_t* Message;
    };
    const Cas cas[] = {
        {false, false, false, true, u""},
        {false, true, false, false,
         u"Impossible de modifier ou de supprimer un profil d'utilisation dans lequel sont affectés des "
         u"utilisateurs pour au moins un planning !"},
        {true, true, false, true, u""},
        {true, false, true, false,
         u"Il est impossible de modifier ou de supprimer le profil d'utilisation \"Administration\"."},
    };
    for (const Cas& c : cas) {
        TBaseProfilsEssai e;
        // Assigned in another planning than the one in service counts too.
        if (c.Affecte) e.b.Affecter(e.Alice, e.Autre, e.Modification);
        const uint32_t g = c.Administration ? e.Administration : e.Modification;
        TModeleProfilsUtilisateurs m(c.Superviseur);
        QString message;
        EXPECT_EQ(m.PeutModifier(g, message), c.Permis);
        // An allowed change leaves the message empty, which the rows express as u"".
        EXPECT_EQ(message, QString::fromUtf16(c.Message));
        m.SelectionnerProfils({g});
        EXPECT_EQ(m.Active(CaseNommee("SBActiverImpressions1")), c.Permis);
        EXPECT_EQ(m.Cliquer(CaseNommee("SBActiverImpressions1"), false), c.Permis);
    }
    // The deletion's question names the assigned users.
    TBaseProfilsEssai e;
    // Asked twice, before and after Alice is assigned, because the wording depends on whether the
    // profile has users at that moment.
    EXPECT_EQ(TModeleProfilsUtilisateurs::QuestionSuppression(e.Modification),
              u"Voulez-vous vraiment supprimer le profil d'utilisation 'Saisie'?"_qs);
    e.b.Affecter(e.Alice, e.Planning, e.Modification);
    EXPECT_EQ(
        TModeleProfilsUtilisateurs::QuestionSuppression(e.Modification),
        u"Des utilisateurs sont affectés dans le profil d'utilisation 'Saisie'.\r\nConfirmez-vous cette "
        u"suppression ?"_qs);
    // Built as supervisor because the profile now has a user, a case in which the rows above
    // refuse any change to others.
    TModeleProfilsUtilisateurs m(true);
    ASSERT_TRUE(m.Supprimer(e.Modification));
    EXPECT_FALSE(e.b.Groupes().ArticleExiste(e.Modification));
    // Deleting a profile must not delete the users assigned to it.
    EXPECT_TRUE(e.b.Utilisateurs().ArticleExiste(e.Alice));
}

// Minutes are entered and seconds stored: 1 gives 60 and 9999 gives 9999 * 60 = 599940. The rows
// stand on both sides of each bound, 0 and 10000 being the first refused values.
TEST(ModeleProfilsUtilisateurs, TheDelayTakesOneToNineThousandNineHundredNinetyNineMinutes) {
    struct Cas {
        int Minutes;
        bool Accepte;
        uint32_t Secondes;
    };
    for (const Cas& c : {Cas{0, false, 0}, Cas{1, true, 60}, Cas{9999, true, 599940}, Cas{10000, false, 0}}) {
        TBaseProfilsEssai e;
        TModeleProfilsUtilisateurs m(false);
        m.SelectionnerProfils({e.Modification});
        // Taken before the call, as a refused value must leave exactly this one in place.
        const uint32_t avant = e.Groupe(e.Modification).DelaiDeconnexion;
        EXPECT_EQ(m.ModifierDelai(c.Minutes), c.Accepte) << c.Minutes;
        // A refused delay leaves the stored one.
        EXPECT_EQ(e.Groupe(e.Modification).DelaiDeconnexion, c.Accepte ? c.Secondes : avant) << c.Minutes;
        if (c.Accepte) EXPECT_EQ(m.DelaiMinutes(), c.Minutes);
    }
    TBaseProfilsEssai e;
    TModeleProfilsUtilisateurs m(false);
    m.SelectionnerProfils({e.Modification});
    // The delay field opens only once automatic disconnection is on. ModifierDelai does not wait
    // for that: the loop above sets delays without ever switching it on.
    EXPECT_FALSE(m.DelaiActif());
    ASSERT_TRUE(m.BasculerDeconnexion());
    EXPECT_TRUE(e.Groupe(e.Modification).DeconnexionAuto);
    EXPECT_TRUE(m.DelaiActif());
    EXPECT_EQ(TModeleProfilsUtilisateurs::LibelleDeconnexion(),
              u"Déconnecter les utilisateurs de ce profil en cas d'inactivité supérieure à "_qs);
    EXPECT_EQ(TModeleProfilsUtilisateurs::LibelleFinDeconnexion(), u"mn."_qs);
}

// The chosen category is remembered across profiles as a category and not as a row, since the two
// kinds list different ones. Row 6 of a consultation profile is category 9, which is row 9 among
// the ten of a modification profile.
TEST(ModeleProfilsUtilisateurs, SelectionCategoriesAndTitles) {
    TBaseProfilsEssai e;
    TModeleProfilsUtilisateurs m(false);
    // With nothing selected, the title falls back on a general text without a profile name.
    EXPECT_EQ(m.TitreAutorisations(), u" Autorisations de profil de modification"_qs);
    m.SelectionnerProfils({e.Modification});
    ASSERT_TRUE(m.DetailsVisibles());
    ASSERT_EQ(m.CategoriesProfil().size(), 10u);
    m.ChoisirLigneCategorie(4);  // "Etudiants/Parents": a modification profile's only
    EXPECT_EQ(m.BoiteCourante(), bdEleveModif);
    // The consultation profile has no such category: the first one instead.
    m.SelectionnerProfils({e.Consultation});
    EXPECT_EQ(m.LigneCategorie(), 0);
    EXPECT_EQ(m.BoiteCourante(), bdGeneralites);
    m.ChoisirLigneCategorie(6);  // "Groupes de travail", remembered as category 9
    m.SelectionnerProfils({e.Modification});
    EXPECT_EQ(m.LigneCategorie(), 9);
    // Two profiles at once: no details.
    m.SelectionnerProfils({e.Modification, e.Consultation});
    EXPECT_FALSE(m.DetailsVisibles());
    // Profil() gives 0 as soon as the selection is not a single profile, so callers must not take
    // it for a number to read.
    EXPECT_EQ(m.Profil(), 0u);
    // The list in name order, captions as shown.
    const std::vector<uint32_t> profils = TModeleProfilsUtilisateurs::Profils();
    QStringList noms;
    for (uint32_t n : profils) noms << e.Groupe(n).Nom;
    QStringList tries = noms;
    tries.sort(Qt::CaseInsensitive);
    EXPECT_EQ(noms, tries);
    // The leading space and the "(*)" belong to the caption and are compared as they are.
    EXPECT_EQ(TModeleProfilsUtilisateurs::LibelleCase(
                  *std::find_if(TModeleProfilsUtilisateurs::CasesDroits().begin(),
                                TModeleProfilsUtilisateurs::CasesDroits().end(),
                                [](const TCaseDroit& c) { return qstrcmp(c.Nom, "SBModifierProf1") == 0; })),
              u" Modifier des enseignants (*)"_qs);
    EXPECT_EQ(TModeleProfilsUtilisateurs::LibelleCase(*std::find_if(
                  TModeleProfilsUtilisateurs::CasesDroits().begin(),
                  TModeleProfilsUtilisateurs::CasesDroits().end(),
                  [](const TCaseDroit& c) { return qstrcmp(c.Nom, "SBCreerCalendriers") == 0; })),
              u"Créer des calendriers"_qs);
}

// Comparing the two sets catches both mistakes: a right added to the record without a box, and a
// box placed on one of the two excluded rights.
TEST(ModeleProfilsUtilisateurs, EveryRightButTheOlderOnesHasABoxAndEachBoxItsRight) {
    // The positions of the record the screen shows: all but the older create-and-delete of
    // courses and the format marker.
    std::set<int> montrees;
    // As a set, two boxes on the same right count once, so the test does not demand one box per
    // right.
    for (const TCaseDroit& c : TModeleProfilsUtilisateurs::CasesDroits())
        montrees.insert(TModeleProfilsUtilisateurs::PositionDroit(c.Droit));
    std::set<int> attendues;
    for (int p = 0; p < TypeDroitGroupeUtilisateurs::NombrePositions; ++p) attendues.insert(p);
    attendues.erase(
        TModeleProfilsUtilisateurs::PositionDroit(&TypeDroitGroupeUtilisateurs::CreationSuppressionCours));
    attendues.erase(TModeleProfilsUtilisateurs::PositionDroit(&TypeDroitGroupeUtilisateurs::FormatCourant));
    EXPECT_EQ(montrees, attendues);
    // A box of one family holds rights its family keeps.
    for (const TCaseDroit& c : TModeleProfilsUtilisateurs::CasesDroits()) {
        // BitsDroits goes from a right's position in the record to its bit in the stored set. The
        // masks work on bits, so a position must not be passed to them directly.
        const uint32_t bit = BitsDroits[size_t(TModeleProfilsUtilisateurs::PositionDroit(c.Droit))];
        const bool consultation = c.Boite == bdMatiere || c.Boite == bdProf || c.Boite == bdDiplome ||
                                  c.Boite == bdSalle || c.Boite == bdCours;
        // A box in neither list, such as one of bdGeneralites, is not checked against a mask. A
        // new box type has to be added to the right list to be covered.
        const bool modification = c.Boite == bdGeneralitesModif || c.Boite == bdMatiereModif ||
                                  c.Boite == bdProfModif || c.Boite == bdDiplomeModif ||
                                  c.Boite == bdEleveModif || c.Boite == bdSalleModif ||
                                  c.Boite == bdCoursModif || c.Boite == bdCursusModif;
        if (consultation) EXPECT_TRUE(MasqueDroitsConsultation.Contient(bit)) << c.Nom;
        if (modification) EXPECT_TRUE(MasqueDroitsModification.Contient(bit)) << c.Nom;
    }
}
