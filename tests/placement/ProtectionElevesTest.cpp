/*
 * Checks, against a planning base that each test fills itself, whom a protected room shuts out,
 * which resources a student belongs to, which texts are read for a student, and which personal
 * subject stands in for a course's subject. The queried objects form a chain: Eleves is built on
 * the cursor object Parcours, and Matieres is built on Eleves. Positioning Parcours therefore
 * decides which room the RessourceCourante checks answer for. The tests write records, keep the
 * numbers AjouterArticle returns, and query by those numbers. In the lookups by number, 0 means
 * nothing found, and 9999 is used as a number with no record.
 */
#include <gtest/gtest.h>

#include "foundation/runtime/DateHeure.h"
#include "model/planning/AnnulationCours.h"
#include "model/planning/Eleve.h"
#include "model/planning/Matiere.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsRessource.h"
#include "model/reference/ListesPersonnes.h"
#include "model/users/CopieUtilisateur.h"
#include "placement/ops/ProtectionEleves.h"
#include "placement/ops/RelationRessourceMatiere.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/FabriqueRessources.h"
#include "support/FixturePoser.h"
#include "xi/BaseXi.h"

namespace orv {
namespace {

using G = TypeGenreRessource;

// googletest builds a new fixture for each TEST_F, so records, cursor positions and the student
// counter do not carry over from one test to the next. The base fixture is constructed first,
// which is why B can already be dereferenced in the initialiser list.
struct ProtectionElevesTest : test::FixturePoser {
    ProtectionElevesTest() : Parcours(*B), Eleves(Parcours), Matieres(Eleves) {}

    // Sets only the name and leaves NoOriginal as InitialiserArticle left it. A test that needs a
    // copy tied to a real user has to fill that field itself, as the group test does.
    uint32_t Copie(const QString& ANom) {
        auto* copies = B->ObjetRequis<TXiCopieUtilisateur>();
        TypeCopieUtilisateur c;
        copies->InitialiserArticle(&c);
        c.Nom = ANom;
        return copies->AjouterArticle(c);
    }
    // Always writes the record for a User, so a protection naming a group cannot be made with this
    // helper. The genre is read back from the resource so that it agrees with the number.
    uint32_t Proteger(uint32_t ARessource, uint32_t ACopie) {
        TypeProtectionRessource p;
        p.GenreRessource = Ressources->GetGenre(ARessource);
        p.NumeroRessource = ARessource;
        p.Administre = {TypeGenreAdministre::User, ACopie};
        return B->ObjetRequis<TXiProtectionRessource>()->AjouterArticle(p);
    }
    // Reads the record before changing it so that its other fields survive the write. The owner is
    // written on every call: leaving the argument out resets an earlier owner to 0.
    void Acces(uint32_t ARessource, TypeProtectionAcces AProtection, uint32_t AProprietaire = 0) {
        TypeRessource r;
        Ressources->LireArticle(ARessource, r);
        r.Protection = AProtection;
        r.Proprietaire = AProprietaire;
        Ressources->ModifierArticle(ARessource, r);
    }
    // The counter gives each student of a test a distinct name, Eleve1, Eleve2 and so on, whatever
    // identifier is passed.
    uint32_t Eleve(const QString& AIdentifiant = {}) {
        auto* eleves = B->ObjetRequis<TXiEleve>();
        TypeEleve e;
        eleves->InitialiserArticle(&e);
        e.Nom = QStringLiteral("Eleve%1").arg(++NombreEleves);
        e.Identifiant = AIdentifiant;
        return eleves->AjouterArticle(e);
    }
    // Returns the number of the enrolment record, not that of the student or the resource;
    // RelationEleveRessource is compared with it.
    uint32_t Inscrire(uint32_t AEleve, uint32_t ARessource) {
        TypeRelationRessourceEleve r;
        auto* relations = B->ObjetRequis<TXiRelationRessourceEleve>();
        relations->InitialiserArticle(&r);
        r.GenreRessource = Ressources->GetGenre(ARessource);
        r.NumeroRessource = ARessource;
        r.NumeroEleve = AEleve;
        return relations->AjouterArticle(r);
    }
    uint32_t Matiere(const QString& ANom) { return test::AjouterMatiere(B->ObjetRequis<TXiMatiere>(), ANom); }
    // Records that for ARessource the subject AMatiere is replaced by APerso. The pair is
    // directional: lookups by subject and by personal subject are separate methods.
    void Personnaliser(uint32_t ARessource, uint32_t AMatiere, uint32_t APerso) {
        auto* t = B->ObjetRequis<TXiRelationRessourceMatiere>();
        TypeRelationRessourceMatiere r;
        t->InitialiserArticle(&r);
        r.GenreRessource = Ressources->GetGenre(ARessource);
        r.NumeroRessource = ARessource;
        r.NumeroMatiere = AMatiere;
        r.NumeroMatierePerso = APerso;
        t->AjouterArticle(r);
    }

    // Members are initialised in declaration order, whatever the initialiser list says. Parcours
    // must stay before Eleves, and Eleves before Matieres, because each is passed to the
    // constructor of the next.
    TParcoursPlanning Parcours;
    TProtectionEleves Eleves;
    TRelationRessourceMatiere Matieres;
    int NombreEleves = 0;
};

// One room with an owner and one named user covers the ways in: being named, sharing the name of a
// named copy, and owning the room. Durand has none of these and is the one shut out.
TEST_F(ProtectionElevesTest, SeulesLesSallesSontProtegees) {
    const uint32_t salle = F.Salle();
    const uint32_t classe = F.Classe();
    const uint32_t homonyme = Copie(QStringLiteral("MARTIN"));
    const uint32_t martin = Copie(QStringLiteral("Martin"));
    const uint32_t durand = Copie(QStringLiteral("Durand"));
    const uint32_t proprietaire = Copie(QStringLiteral("Petit"));
    Acces(salle, TypeProtectionAcces::AccesProtege, proprietaire);
    Acces(classe, TypeProtectionAcces::AccesProtege);
    const uint32_t protection = Proteger(salle, martin);

    Parcours.PositionnerRessource(salle);
    EXPECT_FALSE(Eleves.RessourceCouranteEstProtegeePour(martin));
    // The next record in key order answers for a copy of the same name, case ignored.
    EXPECT_FALSE(Eleves.RessourceCouranteEstProtegeePour(homonyme));
    // The owner gets in without a protection record of his own; only martin was given one.
    EXPECT_FALSE(Eleves.RessourceCouranteEstProtegeePour(proprietaire));
    EXPECT_TRUE(Eleves.RessourceCouranteEstProtegeePour(durand));
    EXPECT_EQ(Eleves.ProtectionDeRessourcePourAdministre(salle, {TypeGenreAdministre::User, martin}),
              protection);
    EXPECT_EQ(Eleves.ProtectionDeRessourcePourAdministre(salle, {TypeGenreAdministre::User, durand}), 0u);
    // Same number as martin but another genre: the administered party is identified by genre and
    // number together, so a group that happens to share a user's number does not match.
    EXPECT_EQ(Eleves.ProtectionDeRessourcePourAdministre(salle, {TypeGenreAdministre::Grp, martin}), 0u);
    // Only the explicit record is listed. The owner is let in by the check above but does not
    // appear here.
    EXPECT_EQ(Eleves.AdministresDeRessource(salle, TypeGenreAdministre::User).Count(), 1);
    EXPECT_EQ(Eleves.AdministresDeRessource(salle, TypeGenreAdministre::Grp).Count(), 0);

    // A protected class is not protected by this check; nor a room of free access.
    Parcours.PositionnerRessource(classe);
    EXPECT_FALSE(Eleves.RessourceCouranteEstProtegeePour(durand));
    // This also clears the owner, since the argument is left out, so durand's entry on the next
    // check comes from the free access alone.
    Acces(salle, TypeProtectionAcces::AccesLibre);
    Parcours.PositionnerRessource(salle);
    EXPECT_FALSE(Eleves.RessourceCouranteEstProtegeePour(durand));
    EXPECT_FALSE(Eleves.RessourceEstProtegee(9999));
}

// The base in simulation for as long as the flag says.
class TSimulationProtectionEleves : public TObjetInterfacable, public virtual IBaseTransXi {
    ORV_INTERFACES(TObjetInterfacable, IBaseTransXi, IBaseTrans)
public:
    TSimulationProtectionEleves() : TObjetInterfacable(false) {}
    // Left empty because the test only needs the busy state; the reference passed in is not
    // touched.
    void DebuterTransaction(bool, Ref<ITransactionBase>&) override {}
    // The flag is read at each call, so a test can switch the state without registering the object
    // again.
    bool EstOccupee() override { return EnSimulation; }
    bool EnSimulation = false;
};

// The room and its protection stay the same throughout and only the flag changes. The third check
// expects protection to return, so an answer remembered from the simulation would fail here.
TEST_F(ProtectionElevesTest, SalleJamaisProtegeeDansUneCopieDeSimulation) {
    const uint32_t salle = F.Salle();
    Acces(salle, TypeProtectionAcces::AccesProtege, Copie(QStringLiteral("Petit")));
    EXPECT_TRUE(Eleves.RessourceEstProtegee(salle));
    TSimulationProtectionEleves simulation;
    TSetupBaseXi::SetBaseTrans(*B, &simulation);
    simulation.EnSimulation = true;
    EXPECT_FALSE(Eleves.RessourceEstProtegee(salle));
    simulation.EnSimulation = false;
    EXPECT_TRUE(Eleves.RessourceEstProtegee(salle));
    // The simulation object is a local and is destroyed before the fixture's base, so it is
    // detached first. The checks above are EXPECT and not ASSERT, so this line is reached even
    // when one of them fails.
    TSetupBaseXi::SetBaseTrans(*B, nullptr);
}

// Two sets of records are tied together by NoOriginal: the users and the group on one side, their
// copies in the planning base on the other. Martin's copy leads to martin, who is assigned to
// equipe, whose copy is the one named on the room.
TEST_F(ProtectionElevesTest, SalleOuverteAuGroupeDeLUtilisateur) {
    test::TBaseUtilisateursEssai utilisateurs;
    const uint32_t profil = utilisateurs.Profil(QStringLiteral("Planning"), QStringLiteral("1"));
    const uint32_t equipe = utilisateurs.Groupe(QStringLiteral("Equipe"), GA_Modif);
    const uint32_t martin = utilisateurs.Utilisateur(QStringLiteral("Martin"));
    const uint32_t seul = utilisateurs.Utilisateur(QStringLiteral("Seul"));
    utilisateurs.Affecter(martin, profil, equipe);
    utilisateurs.Enregistrer(profil);

    auto* copies = B->ObjetRequis<TXiCopieUtilisateur>();
    // Unlike the fixture's Copie, this one fills NoOriginal, without which the copy would not
    // point to a user who can belong to a group.
    const auto copie = [copies](const QString& ANom, uint32_t AOriginal) {
        TypeCopieUtilisateur c;
        copies->InitialiserArticle(&c);
        c.Nom = ANom;
        c.NoOriginal = AOriginal;
        return copies->AjouterArticle(c);
    };
    const uint32_t copieMartin = copie(QStringLiteral("Martin"), martin);
    const uint32_t copieSeul = copie(QStringLiteral("Seul"), seul);
    auto* copiesGroupes = B->ObjetRequis<TXiCopieGroupeUtilisateur>();
    TypeCopieGroupeUtilisateur copieEquipe;
    copiesGroupes->InitialiserArticle(&copieEquipe);
    copieEquipe.Nom = QStringLiteral("Equipe");
    copieEquipe.NoOriginal = equipe;
    const uint32_t numeroEquipe = copiesGroupes->AjouterArticle(copieEquipe);

    // Both rooms get the same access and owner. The group's record on the first is the only
    // difference, so the two answers for Martin must come from it.
    const uint32_t ouverte = F.Salle(), fermee = F.Salle();
    const uint32_t proprietaire = Copie(QStringLiteral("Petit"));
    Acces(ouverte, TypeProtectionAcces::AccesProtege, proprietaire);
    Acces(fermee, TypeProtectionAcces::AccesProtege, proprietaire);
    TypeProtectionRessource p;
    p.GenreRessource = G::Salle;
    p.NumeroRessource = ouverte;
    // The protection holds the number of the group's copy, not the number of the original group.
    p.Administre = {TypeGenreAdministre::Grp, numeroEquipe};
    B->ObjetRequis<TXiProtectionRessource>()->AjouterArticle(p);

    Parcours.PositionnerRessource(ouverte);
    EXPECT_FALSE(Eleves.RessourceCouranteEstProtegeePour(copieMartin));  // named through his group
    EXPECT_TRUE(Eleves.RessourceCouranteEstProtegeePour(copieSeul));     // in no group
    Parcours.PositionnerRessource(fermee);
    EXPECT_TRUE(Eleves.RessourceCouranteEstProtegeePour(copieMartin));
}

// The class has a TD part and an option part, and a separate group is linked to the TD. Student e
// is enrolled in the class and both parts, autre in the class only.
TEST_F(ProtectionElevesTest, AppartenancesDesEleves) {
    const uint32_t classe = F.Classe();
    const uint32_t td = Partie(classe, G::TD);
    const uint32_t option = Partie(classe, G::Option, QStringLiteral("Options"));
    const uint32_t groupe = F.Ressource(G::Groupe);
    Lier(groupe, td);
    const uint32_t e = Eleve();
    const uint32_t autre = Eleve();
    // Enrolled in the order option, TD, class, the reverse of the walk order expected below, so
    // that order cannot simply come from the order of enrolment.
    Inscrire(e, option);
    Inscrire(e, td);
    const uint32_t dansClasse = Inscrire(e, classe);
    Inscrire(autre, classe);

    EXPECT_TRUE(Eleves.EleveDansClasse(e, classe));
    // Being enrolled is not enough: the resource must also be of the right genre. The TD is
    // refused as a class here, and the class is refused as a part below.
    EXPECT_FALSE(Eleves.EleveDansClasse(e, td));
    EXPECT_TRUE(Eleves.EleveDansPartie(e, td));
    EXPECT_TRUE(Eleves.EleveDansPartie(e, option));
    EXPECT_FALSE(Eleves.EleveDansPartie(autre, td));
    EXPECT_FALSE(Eleves.EleveDansPartie(e, classe));
    // The resource comes first here and the student second, the opposite of EleveDansClasse and
    // EleveDansPartie. Both are uint32_t, so the compiler will not catch a swap.
    EXPECT_EQ(Eleves.RelationEleveRessource(classe, e), dansClasse);
    EXPECT_EQ(Eleves.RelationEleveRessource(td, autre), 0u);
    EXPECT_EQ(Eleves.PremiereRessourceEleve(e), std::min({classe, td, option}));
    EXPECT_EQ(Eleves.PremiereRessourceEleve(Eleve()), 0u);
    // No enrolment ties e to groupe; it is reached through the TD it is linked to. autre is not in
    // that TD and so has no group.
    EXPECT_TRUE(Eleves.GroupesEleve(e).Contains(groupe));
    EXPECT_EQ(Eleves.GroupesEleve(autre).Count(), 0);

    // Classes, then TD groups, then options; a True stops the walk; cursors come back.
    Parcours.PositionnerRessource(9);
    std::vector<uint32_t> vues;
    // The comma operator stores the current resource and then returns false, which lets the walk
    // go on to the next one.
    const auto noter = [&vues](TParcoursPlanning& p, void*) {
        return vues.push_back(p.RessourceCourante()), false;
    };
    // The walk returns false when no callback stopped it, and true when one did, as the next call
    // shows by stopping at td.
    EXPECT_FALSE(Eleves.ParcourirPromotionsEleve(e, noter, nullptr));
    EXPECT_EQ(vues, (std::vector<uint32_t>{classe, td, option}));
    EXPECT_TRUE(Eleves.ParcourirPromotionsEleve(
        e, [&](TParcoursPlanning& p, void*) { return p.RessourceCourante() == td; }, nullptr));
    EXPECT_EQ(Parcours.RessourceCourante(), 9u);
    vues.clear();
    Eleves.ParcourirRessourcesEleve(e, noter, nullptr);
    EXPECT_EQ(vues.size(), 3u);
    EXPECT_EQ(Eleves.RelationEleveCourante(), 0u);
}

// "abc12" differs from the first identifier by case and is only a prefix of the second, so a
// lookup that ignored case or matched prefixes would return a student instead of 0.
TEST_F(ProtectionElevesTest, RechercheParIdentifiantExacte) {
    const uint32_t e = Eleve(QStringLiteral("AbC12"));
    Eleve(QStringLiteral("abc12x"));
    EXPECT_EQ(Eleves.EleveParIdentifiant(QStringLiteral("AbC12")), e);
    EXPECT_EQ(Eleves.EleveParIdentifiant(QStringLiteral("abc12")), 0u);
    EXPECT_EQ(Eleves.EleveParIdentifiant(QString()), 0u);
    EXPECT_EQ(Eleves.IdentifiantEleve(e), QStringLiteral("AbC12"));
    EXPECT_EQ(Eleves.IdentifiantEleve(9999), QString());
}

TEST_F(ProtectionElevesTest, TextesDUnEleve) {
    TypePays pays;
    pays.Nom = QStringLiteral("Belgique");
    pays.Nationalite = QStringLiteral("belge");
    pays.Code = QStringLiteral("BE");
    // One country record serves two texts: NationaliteEleve expects its Nationalite, "belge", and
    // PaysEleve its Nom, "Belgique". Mixing up the two fields would show.
    const uint32_t be = B->ObjetRequis<TXiPays>()->AjouterArticle(pays);
    TypeLieu lieu;
    lieu.Libelle = QStringLiteral("Liège");
    lieu.NumeroPays = be;
    const uint32_t liege = B->ObjetRequis<TXiLieu>()->AjouterArticle(lieu);
    TypeModaliteAdmission m;
    m.Libelle = QStringLiteral("Sur dossier");
    const uint32_t dossier = B->ObjetRequis<TXiModaliteAdmission>()->AjouterArticle(m);

    auto* table = B->ObjetRequis<TXiEleve>();
    const uint32_t e = Eleve();
    TypeEleve x;
    table->LireArticle(e, x);
    x.InfoNaissance.Date = EncodeDate(2005, 3, 7);
    x.InfoNaissance.NumeroLieu = liege;
    x.InfoNaissance.Nationalite = be;
    x.InfoAnnee.NumeroModaliteAdmission = dossier;
    x.Adresse.Ville = liege;
    x.Adresse.NumeroPays = be;
    table->ModifierArticle(e, x);
    const uint32_t vide = Eleve();

    EXPECT_EQ(Eleves.DateNaissanceEleve(e), QStringLiteral("07/03/2005"));
    // The flag changes the separator only: day and month stay padded to two digits, in the order
    // day, month, year.
    EXPECT_EQ(Eleves.DateNaissanceEleve(e, true), QStringLiteral("07-03-2005"));
    EXPECT_EQ(Eleves.LieuNaissanceEleve(e), QStringLiteral("Liège"));
    EXPECT_EQ(Eleves.VilleEleve(e), QStringLiteral("Liège"));
    EXPECT_EQ(Eleves.NationaliteEleve(e), QStringLiteral("belge"));
    EXPECT_EQ(Eleves.PaysEleve(e), QStringLiteral("Belgique"));
    EXPECT_EQ(Eleves.ModaliteAdmissionEleve(e), QStringLiteral("Sur dossier"));
    // Both an existing student with these fields unset and an unknown number must give an empty
    // text.
    for (const QString& t :
         {Eleves.DateNaissanceEleve(vide), Eleves.CiviliteEleve(vide), Eleves.PaysEleve(vide),
          Eleves.ModaliteAdmissionEleve(vide), Eleves.NationaliteEleve(9999)})
        EXPECT_TRUE(t.isEmpty()) << t.toStdString();
    EXPECT_EQ(Eleves.ListerEleves(), (std::vector<uint32_t>{e, vide}));
}

// Each TD has its own replacement for maths, mathsA for td1 and mathsB for td2, while the class
// has none. Any mix-up between resources therefore gives a different subject number.
TEST_F(ProtectionElevesTest, MatieresPersonnelles) {
    const uint32_t maths = Matiere(QStringLiteral("Maths"));
    const uint32_t mathsA = Matiere(QStringLiteral("Maths A"));
    const uint32_t mathsB = Matiere(QStringLiteral("Maths B"));
    const uint32_t classe = F.Classe();
    const uint32_t td1 = Partie(classe, G::TD);
    const uint32_t td2 = Partie(classe, G::TD);
    const uint32_t prof = F.Professeur();
    Personnaliser(td1, maths, mathsA);
    Personnaliser(td2, maths, mathsB);
    Personnaliser(prof, maths, mathsB);

    EXPECT_EQ(Matieres.NumeroMatierePersoDeRessourceEtMatiere(td1, maths), mathsA);
    // The teacher does have a record replacing maths by mathsB, so getting maths back shows that
    // the record is passed over, not that it is absent.
    EXPECT_EQ(Matieres.NumeroMatierePersoDeRessourceEtMatiere(prof, maths), maths);  // teachers: the subject
    // With no record for the class, the last argument picks the fallback: true gives the subject
    // itself, false gives 0.
    EXPECT_EQ(Matieres.NumeroMatierePersoDeRessourceEtMatiere(classe, maths, true), maths);
    EXPECT_EQ(Matieres.NumeroMatierePersoDeRessourceEtMatiere(classe, maths, false), 0u);
    EXPECT_TRUE(Matieres.EstMatierePersoDeRessource(mathsA, td1));
    EXPECT_FALSE(Matieres.EstMatierePersoDeRessource(mathsA, td2));

    // The relation cursor, by subject or by personal subject; unmoved when none matches.
    ASSERT_TRUE(Matieres.PositionnerSurRelationRessourceMatiere(maths, G::TD, td1));
    const uint32_t relationTd1 = Matieres.RelationCourante();
    EXPECT_EQ(relationTd1, Matieres.RelationRessourceMatiere(G::TD, td1, maths));
    struct CasCurseur {
        bool ParPerso;
        uint32_t Matiere;
        G Genre;
        uint32_t Ressource;
    };
    // Each case has one thing that does not fit td1's relation: mathsA searched as the ordinary
    // subject, the genre Option, the personal subject of td2, and a personal subject of 0.
    for (const CasCurseur& c :
         {CasCurseur{false, mathsA, G::TD, td1}, CasCurseur{false, maths, G::Option, td1},
          CasCurseur{true, mathsB, G::TD, td1}, CasCurseur{true, 0, G::TD, td1}}) {
        EXPECT_FALSE(c.ParPerso
                         ? Matieres.PositionnerSurRelationMatierePerso(c.Matiere, c.Genre, c.Ressource)
                         : Matieres.PositionnerSurRelationRessourceMatiere(c.Matiere, c.Genre, c.Ressource))
            << c.ParPerso << ' ' << c.Matiere;
        EXPECT_EQ(Matieres.RelationCourante(), relationTd1);
    }
    ASSERT_TRUE(Matieres.PositionnerSurRelationMatierePerso(mathsB, G::TD, td2));
    EXPECT_EQ(Matieres.RelationCourante(), Matieres.RelationRessourceMatiere(G::TD, td2, maths));

    const uint32_t c = F.Cours(1, S(1, 52));
    Changer(c, [maths](TypeCours& x) { x.NumeroMatiere = maths; });
    F.Relier(c, prof);
    F.Relier(c, td2);
    F.Relier(c, td1);
    // The first argument says what the number is: false for a resource, true for a student. The
    // course's subject is the starting point, so td2 turns maths into mathsB and the teacher keeps
    // maths.
    EXPECT_EQ(Matieres.NumeroMatiereOuMatierePerso(false, prof, S(1, 52), c), maths);
    EXPECT_EQ(Matieres.NumeroMatiereOuMatierePerso(false, td2, S(1, 52), c), mathsB);
    EXPECT_EQ(Matieres.NumeroMatiereOuMatierePerso(false, td2, S(1, 52), 9999), 0u);

    // A student in both TD groups: they disagree, so his lowest-numbered one decides.
    const uint32_t e = Eleve();
    // Enrolled in td2 first, so that the order of enrolment differs from the order in which the
    // groups were created. The expected value is worked out from the numbers themselves.
    Inscrire(e, td2);
    Inscrire(e, td1);
    EXPECT_EQ(Matieres.NumeroMatiereOuMatierePerso(true, e, S(1, 52), c), td1 < td2 ? mathsA : mathsB);
    const uint32_t seul = Eleve();
    Inscrire(seul, td2);
    EXPECT_EQ(Matieres.NumeroMatiereOuMatierePerso(true, seul, S(1, 52), c), mathsB);
    // A student enrolled nowhere has no resource to personalise the subject, so the course's own
    // subject is returned.
    EXPECT_EQ(Matieres.NumeroMatiereOuMatierePerso(true, Eleve(), S(1, 52), c), maths);

    // A cancelled course: its own subject and resources.
    auto* annulations = B->ObjetRequis<TXiAnnulationCours>();
    TypeAnnulationCours a;
    annulations->InitialiserArticle(&a);
    const TypeCours cours = Lire(c);
    a.NumeroCours = c;
    a.NumeroMatiere = maths;
    a.NumeroPonderation = cours.NumeroPonderation;
    a.NumeroTypologie = cours.NumeroTypologie;
    a.DomaineAnnulation = S(3, 3);
    const uint32_t annulation = annulations->AjouterArticle(a);
    TypeRelationAnnulationCoursRessource r;
    r.NumeroAnnulationCours = annulation;
    // Only td2 is attached to the cancelled course, and only for the domain S(3, 3). The student
    // seul is linked to it through his enrolment in td2.
    r.NumeroRessource = td2;
    r.DomaineRelation = S(3, 3);
    B->ObjetRequis<TXiRelationAnnulationCoursRessource>()->AjouterArticle(r);
    EXPECT_EQ(Matieres.NumeroMatiereOuMatierePersoDeCoursAnnule(true, seul, S(1, 52), annulation), mathsB);
    // The domain 4 to 52 leaves out 3, the only value td2 is attached for, so its personal subject
    // no longer applies and maths is returned. With 1 to 52 above, 3 is included and mathsB wins.
    EXPECT_EQ(Matieres.NumeroMatiereOuMatierePersoDeCoursAnnule(true, seul, S(4, 52), annulation), maths);
    EXPECT_EQ(Matieres.NumeroMatiereOuMatierePersoDeCoursAnnule(false, td2, S(1, 52), 9999), 0u);
}

}  // namespace
}  // namespace orv
