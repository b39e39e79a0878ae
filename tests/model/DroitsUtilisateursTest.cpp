// Usage-profile rights: the stored set and its record, the masks of each level, older
// sets, the rights of the connected user, and the changes of a group through the
// controller's services.
#include <gtest/gtest.h>

#include "model/schema/BaseXiOV.h"
#include "support/BaseUtilisateursFactice.h"

using namespace orv;
using namespace orv::test;

namespace {

TypeEnsembleDroits Ensemble(std::initializer_list<uint32_t> ADroits) {
    TypeEnsembleDroits r;
    for (uint32_t d : ADroits) r.Inclure(d);
    return r;
}

// The set numbers a record of these rights holds.
TypeEnsembleDroits Lu(const TypeEnsembleDroits& AStocke) {
    // Used for expected values, because reading a set into a record is not neutral: a set without
    // right 54 is taken for an older one and converted. An empty set comes back holding 6 to 23,
    // 26, 30 to 32, 54 and 103.
    return DroitsEnEnsemble(EnsembleEnDroits(AStocke));
}

}  // namespace

TEST(DroitsEnsemble, ASetIsStoredAs32BytesLeastSignificantBitFirst) {
    const QByteArray octets = DroitsEnOctets(Ensemble({1, 9, 54, 255}));
    // Right n is bit n % 8 of byte n / 8. So 9 is bit 1 of byte 1, 0x02; 54 is bit 6 of byte 6,
    // 0x40; and 255 is the top bit of byte 31, 0x80. The 32 bytes hold rights 0 to 255.
    QByteArray attendu(32, '\0');
    attendu[0] = '\x02';
    attendu[1] = '\x02';
    attendu[6] = '\x40';
    attendu[31] = '\x80';
    EXPECT_EQ(octets, attendu);
    EXPECT_EQ(OctetsEnDroits(octets), Ensemble({1, 9, 54, 255}));
    // Missing bytes read as 0, extra bytes are ignored.
    EXPECT_EQ(OctetsEnDroits(QByteArray("\x06", 1)), Ensemble({1, 2}));
    EXPECT_EQ(OctetsEnDroits(QByteArray()), TypeEnsembleDroits{});
    // If the eight bytes 0xFF after the 32nd were read, they would add rights beyond 255; the set
    // stays as it was.
    EXPECT_EQ(OctetsEnDroits(attendu + QByteArray(8, '\xFF')), Ensemble({1, 9, 54, 255}));
}

TEST(DroitsEnsemble, EachPositionOfTheRecordHasItsOwnNamedBit) {
    TypeEnsembleDroits vus;
    for (uint8_t b : BitsDroits) {
        // Checked before the bit is added: a bit used by two positions would vanish in the set,
        // and the comparison after the loop could not show it.
        EXPECT_FALSE(vus.Contient(b)) << int(b);
        vus.Inclure(b);
    }
    // The ranges hold 28 + 12 + 19 + 4 = 63 bits. Numbers 29, 42 to 49 and 69 to 99 belong to no
    // position, so a new right must extend this line as well as the table.
    EXPECT_EQ(vus, TypeEnsembleDroits::DePlages({{1, 28}, {30, 41}, {50, 68}, {100, 103}}));

    struct Cas {
        // A pointer to member lets one loop set and read a different field of the record for each
        // row.
        bool TypeDroitGroupeUtilisateurs::*champ;
        uint32_t bit;
    };
    for (const Cas& c : {Cas{&TypeDroitGroupeUtilisateurs::ActiverUsageExclusif, 1},
                         Cas{&TypeDroitGroupeUtilisateurs::ConsulterLesEnseignants, 100},
                         Cas{&TypeDroitGroupeUtilisateurs::ConsulterLesCours, 101},
                         Cas{&TypeDroitGroupeUtilisateurs::ModifierDesCours, 26},
                         Cas{&TypeDroitGroupeUtilisateurs::RepartirSalles, 33},
                         Cas{&TypeDroitGroupeUtilisateurs::FormatCourant, 54},
                         Cas{&TypeDroitGroupeUtilisateurs::ModifierCoutHoraire, 41}}) {
        SCOPED_TRACE(c.bit);
        TypeDroitGroupeUtilisateurs d{};
        d.*c.champ = true;
        // Writing a record adds nothing, not even right 54: the set holds the one bit that was
        // set. The marker comes from the reading direction.
        EXPECT_EQ(DroitsEnEnsemble(d), Ensemble({c.bit}));
        // The marker is included so that the set is read as it stands. Without it the conversion
        // of older sets would add rights, and a field could be true for that reason alone.
        EXPECT_TRUE(EnsembleEnDroits(Ensemble({c.bit, DroitFormatCourant})).*c.champ);
    }

    const TypeDroitGroupeUtilisateurs tous = EnsembleEnDroits(TousLesDroits);
    for (int32_t p = 0; p < TypeDroitGroupeUtilisateurs::NombrePositions; ++p)
        EXPECT_TRUE(tous.Position(p)) << p;
    // A round trip through the record always marks the current numbering.
    for (const TypeEnsembleDroits& s : {TypeEnsembleDroits{}, Ensemble({1, 2}), MasqueDroitsConsultation})
        EXPECT_TRUE(Lu(s).Contient(DroitFormatCourant));
}

TEST(DroitsEnsemble, TheMasksBoundEachLevelAndTheConsultationRightsAreOutsideModification) {
    const TypeDroitGroupeUtilisateurs modification = EnsembleEnDroits(MasqueDroitsModification);
    // p counts positions in the record, not bit numbers. Modification covers every position but
    // these four, so a position inserted before them shifts the numbers written here.
    for (int32_t p = 0; p < TypeDroitGroupeUtilisateurs::NombrePositions; ++p)
        EXPECT_EQ(modification.Position(p), p != 5 && p != 6 && p != 7 && p != 36) << p;
    const TypeDroitGroupeUtilisateurs consultation = EnsembleEnDroits(MasqueDroitsConsultation);
    EXPECT_TRUE(consultation.ConsulterLesEnseignants);
    EXPECT_TRUE(consultation.ConsulterCoutHoraire);
    EXPECT_FALSE(consultation.ModifierDesCours);
    EXPECT_FALSE(consultation.ModifierCoutHoraire);

    struct Cas {
        TypeGenreAutorisation niveau;
        TypeEnsembleDroits defaut;
        // A pointer, because the test compares addresses: MasqueDroitsAutorisation must return the
        // shared mask itself and not an equal set.
        const TypeEnsembleDroits* masque;
    };
    // The administrator's default is the whole modification mask. GA_ModifRestreinte has
    // modification in its name but takes both its default and its mask from consultation.
    for (const Cas& c : {Cas{GA_Admin, MasqueDroitsModification, &MasqueDroitsModification},
                         Cas{GA_Modif, DroitsParDefautModification, &MasqueDroitsModification},
                         Cas{GA_ModifRestreinte, DroitsParDefautConsultation, &MasqueDroitsConsultation},
                         Cas{GA_Consult, DroitsParDefautConsultation, &MasqueDroitsConsultation}}) {
        SCOPED_TRACE(int(c.niveau));
        EXPECT_EQ(DroitsParDefautAutorisation(c.niveau), c.defaut);
        EXPECT_EQ(&MasqueDroitsAutorisation(c.niveau), c.masque);
        EXPECT_EQ(c.defaut & *c.masque, c.defaut);  // a default never exceeds its mask
    }
}

TEST(DroitsEnsemble, AnOlderSetIsBroughtToTheCurrentNumbering) {
    // What each older set gains whatever it held before; the empty row gives exactly this. Right
    // 54 is part of it and marks the result as converted.
    const TypeEnsembleDroits etape1 =
        TypeEnsembleDroits::DePlages({{6, 23}}) | Ensemble({26, 30, 31, 32, 54, 103});
    struct Cas {
        const char* nom;
        TypeEnsembleDroits avant, apres;
    };
    // Some older rights bring others with them: 1 adds 27 and 33, and the pair 2 and 60 adds 24
    // and 25. The last row holds 1 and 2 as well but also 54, so it gains nothing. Converting a
    // set twice is therefore harmless.
    const Cas cas[] = {
        {"empty", {}, etape1},
        {"exclusive mode", Ensemble({1}), etape1 | Ensemble({1, 27, 33})},
        {"create and delete courses", Ensemble({2, 60}), etape1 | Ensemble({2, 60, 24, 25})},
        {"current numbering", Ensemble({1, 2, 54}), Ensemble({1, 2, 54})},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(MettreAuFormatCourant(c.avant), c.apres);
        // Reading into a record must apply the same conversion, so callers need not call
        // MettreAuFormatCourant first.
        EXPECT_EQ(Lu(c.avant), c.apres);
    }
}

namespace {

// Provides a users base with two server profiles, of which only profil is registered, and the
// numbers of three groups the base already holds. An assignment under autreProfil therefore
// concerns a planning other than the one in service.
class DroitsUtilisateurs : public ::testing::Test {
protected:
    DroitsUtilisateurs() {
        profil = e.Profil("Planning", "9001");
        autreProfil = e.Profil("Autre", "9002");
        e.Enregistrer(profil);
        admin = e.Groupes().NumeroGroupeAdministration();
        modif = e.Groupes().ChercherParNom("Modification");
        consult = e.Groupes().ChercherParNom("Consultation");
    }
    TBaseUtilisateursEssai e;
    uint32_t profil, autreProfil, admin, modif, consult;
};

}  // namespace

TEST_F(DroitsUtilisateurs, TheConnectedUserGetsTheRightsOfItsGroupInThePlanningInService) {
    const uint32_t modificateur = e.Utilisateur("Modificateur");
    e.Affecter(modificateur, profil, modif);
    const uint32_t ailleurs = e.Utilisateur("Ailleurs");
    e.Affecter(ailleurs, autreProfil, modif);
    e.Affecter(e.Utilisateurs().NumeroInvite(), profil, modif);
    // A consultation profile whose stored set holds creation rights, in both numberings.
    const QByteArray courant = DroitsEnOctets(Ensemble({24, 26, 54, 60, 100}));
    const QByteArray ancien = DroitsEnOctets(Ensemble({24, 26, 60, 100}));
    const uint32_t consultant = e.Utilisateur("Consultant");
    e.Affecter(consultant, profil, e.Groupe("Consultation courante", GA_Consult, &courant));
    const uint32_t ancienConsultant = e.Utilisateur("Ancien");
    e.Affecter(ancienConsultant, profil, e.Groupe("Consultation ancienne", GA_Consult, &ancien));

    struct Cas {
        const char* nom;
        uint32_t ident;
        TypeGenreAutorisation niveau;
        TypeEnsembleDroits droits;
    };
    // An unknown user gets the full consultation mask, not an empty set. The guest stays at
    // consultation even in a modification profile, with that profile's rights cut to the mask. For
    // the two consultation groups the mask removes 24 and 26. The older set gains 103 on
    // conversion, which the mask keeps, while 6 to 23 and 30 to 32 are gained and then removed.
    const Cas cas[] = {
        {"ident 0, which names nobody", 0, GA_Consult, MasqueDroitsConsultation},
        {"an ident no user holds", 9999, GA_Consult, MasqueDroitsConsultation},
        {"the supervisor, without assignment", e.Ident(e.Utilisateurs().NumeroSuperviseur()), GA_Admin,
         MasqueDroitsModification},
        {"a modification profile", e.Ident(modificateur), GA_Modif, DroitsParDefautModification},
        {"assigned only in another planning", e.Ident(ailleurs), GA_Consult, MasqueDroitsConsultation},
        {"the guest, in a modification profile", e.Ident(e.Utilisateurs().NumeroInvite()), GA_Consult,
         DroitsParDefautModification & MasqueDroitsConsultation},
        {"consultation, current set", e.Ident(consultant), GA_Consult, Ensemble({54, 60, 100})},
        {"consultation, older set", e.Ident(ancienConsultant), GA_Consult, Ensemble({54, 60, 100, 103})},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Every caller is given AutoriseModif, yet the levels differ: the level comes from the
        // users base and not from the status the caller carries.
        const TypeAppelant a(c.ident, AutoriseModif);
        EXPECT_EQ(AutorisationAppelant(a), c.niveau);
        EXPECT_EQ(DroitsEnEnsemble(DroitsAppelant(a)), Lu(c.droits));
        // Each shortcut answers for one right: 26, 24 and 38. The expected value is taken from the
        // row's set, so these checks follow the table when it changes.
        EXPECT_EQ(DroitModifierDesCours(a), c.droits.Contient(26));
        EXPECT_EQ(DroitCreerDesCours(a), c.droits.Contient(24));
        EXPECT_EQ(DroitCreerDesParents(a), c.droits.Contient(38));
    }
}

TEST_F(DroitsUtilisateurs, AGroupsRightsComeFromItsRowAndAMissingRowRaises) {
    // The administration group's row stores every right, as a later test reads back, but the
    // answer is limited to modification: the mask of the level is applied on reading.
    EXPECT_EQ(DroitsEnEnsemble(DroitsGroupe(admin)), Lu(MasqueDroitsModification));
    EXPECT_EQ(DroitsEnEnsemble(DroitsGroupe(consult)), Lu(DroitsParDefautConsultation));
    EXPECT_THROW(DroitsGroupe(999), EExceptionArticleInexistant);
    TypeUtilisateur u;
    // The supervisor's row is read while the base is still whole, since the following steps take
    // parts of it away.
    e.Utilisateurs().LireArticle(e.Utilisateurs().NumeroSuperviseur(), u);
    // Without its administration group the supervisor keeps the modification mask.
    e.Groupes().SetNumeroGroupeAdministration(0);
    EXPECT_EQ(DroitsEnEnsemble(DroitsUtilisateur(u)), Lu(MasqueDroitsModification));
    // Without a users base every group may do what modification allows.
    e.Gestion->Base = nullptr;
    // Group 999 raised just above. Without a base there is no row to look for, so the same number
    // is now answered.
    EXPECT_EQ(DroitsEnEnsemble(DroitsGroupe(999)), Lu(MasqueDroitsModification));
    // The default goes the other way for a caller: without a base, an ordinary ident drops to
    // consultation.
    EXPECT_EQ(AutorisationAppelant(TypeAppelant(5, AutoriseModif)), GA_Consult);
}

TEST_F(DroitsUtilisateurs, ARightsChangeReachesTheServiceOnlyWhenItChangesSomethingAllowed) {
    const QByteArray defautModif = DroitsEnOctets(DroitsParDefautModification);
    const QByteArray autres = DroitsEnOctets(Ensemble({26, 54}));
    const QByteArray vide;
    // This group has a row but an empty set, unlike group 999, which has no row at all. Both are
    // refused.
    const uint32_t sansDroits = e.Groupe("Jamais écrit", GA_Modif, &vide);

    struct Cas {
        const char* nom;
        uint32_t groupe;
        QByteArray octets;
        bool reussi;
    };
    // The first five rows are refused before the service is called. The third holds the bytes
    // already stored, so there is nothing to change. The fourth has 8 bytes where a full set has
    // 32.
    const Cas cas[] = {
        {"the administration profile", admin, autres, false},
        {"a group whose set was never written", sansDroits, autres, false},
        {"the same bytes", modif, defautModif, false},
        {"a shorter array", modif, autres.left(8), false},
        {"no such group", 999, autres, false},
        {"a real change", modif, autres, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Cleared for each row, so the size checked below counts the calls of that row alone, and
        // the comparison after the loop sees just the last one.
        e.ServiceGroupe->Journal.clear();
        EXPECT_EQ(ModifierDroitsGroupe(c.groupe, c.octets), c.reussi);
        EXPECT_EQ(e.ServiceGroupe->Journal.size(), c.reussi ? 1 : 0);
    }
    EXPECT_EQ(
        e.ServiceGroupe->Journal,
        QStringList{
            QStringLiteral("ModifierDroits(%1,%2)").arg(modif).arg(QString::fromLatin1(autres.toHex()))});
    // Nothing reached the groups table itself: the controller's copy comes back later.
    TypeGroupeUtilisateurs g;
    // Success means that the controller accepted the request, not that the local row has changed.
    // Code that reads the group right after a change still sees the old rights.
    e.Groupes().LireArticle(admin, g);
    EXPECT_EQ(g.Droits, DroitsEnOctets(TousLesDroits));
    e.Groupes().LireArticle(sansDroits, g);
    EXPECT_TRUE(g.Droits.isEmpty());

    // The whole record is written as a set.
    TypeDroitGroupeUtilisateurs d = EnsembleEnDroits(DroitsParDefautModification);
    // EnvoiSMS is right 34. The bytes sent must be those of the whole set, the default rights
    // included, and not of the changed right alone.
    d.EnvoiSMS = true;
    e.ServiceGroupe->Journal.clear();
    EXPECT_TRUE(EcrireDroitsGroupe(modif, d));
    EXPECT_EQ(e.ServiceGroupe->Journal.size(), 1);
    EXPECT_TRUE(e.ServiceGroupe->Journal.front().contains(
        QString::fromLatin1(DroitsEnOctets(Lu(DroitsParDefautModification) | Ensemble({34})).toHex())));

    // The level: never the administration profile's, never to the same level.
    e.ServiceGroupe->Journal.clear();
    EXPECT_FALSE(ModifierAutorisationsGroupe(admin, GA_Consult));
    EXPECT_FALSE(ModifierAutorisationsGroupe(modif, GA_Modif));
    EXPECT_TRUE(ModifierAutorisationsGroupe(modif, GA_ModifRestreinte));
    // The level is sent as a number: GA_ModifRestreinte goes out as 2.
    EXPECT_EQ(e.ServiceGroupe->Journal,
              QStringList{QStringLiteral("ModifierAutorisations(%1,2)").arg(modif)});

    // A refusal of the controller is an answer, not an exception.
    e.ServiceGroupe->Refus = {QStringLiteral("ModifierDroits"), QStringLiteral("ModifierNom")};
    EXPECT_FALSE(ModifierDroitsGroupe(modif, autres));
    EXPECT_FALSE(ModifierNomGroupe(modif, QStringLiteral("Autre nom")));
    uint32_t cree = 0;
    EXPECT_TRUE(CreerGroupeUtilisateurs(GA_Consult, QStringLiteral("Nouveau"), autres, {}, cree));
    EXPECT_EQ(cree, 1u);
    EXPECT_TRUE(ModifierDeconnexionAutoGroupe(modif, true, 600));
    EXPECT_EQ(e.ServiceGroupe->Journal.back(),
              QStringLiteral("ModifierOptionsDeconnexionAutomatique(%1,1,600)").arg(modif));

    // Without the service nothing is called and the answer is False.
    e.Base->SetProxiesServices(nullptr);
    // The same change succeeded just above; the one difference is that the base has no proxies any
    // more.
    EXPECT_FALSE(ModifierDeconnexionAutoGroupe(modif, false, 0));
}

TEST_F(DroitsUtilisateurs, DeletingAGroupDeletesEachOfItsDeletableUsersOnce) {
    const uint32_t groupe = e.Groupe("Vacataires", GA_Modif);
    const uint32_t un = e.Utilisateur("Un"), deux = e.Utilisateur("Deux");
    // Deux is assigned before Un although Un was created first. The expected deletions follow the
    // order of the assignments and not that of the user numbers.
    e.Affecter(deux, profil, groupe);
    e.Affecter(un, profil, groupe);
    e.Affecter(deux, autreProfil, groupe);                             // assigned twice, deleted once
    e.Affecter(e.Utilisateurs().NumeroInvite(), autreProfil, groupe);  // protected: stays

    EXPECT_TRUE(SupprimerGroupe(groupe, true));
    EXPECT_EQ(e.ServiceGroupe->Journal, QStringList{QStringLiteral("Supprimer(%1)").arg(groupe)});
    // The repeated assignment of Deux gives one call. The guest is assigned to the group too but
    // must not appear, since it is not deletable.
    EXPECT_EQ(e.ServiceUtilisateur->Journal, (QStringList{QStringLiteral("Supprimer(%1)").arg(deux),
                                                          QStringLiteral("Supprimer(%1)").arg(un)}));

    // Without its users only the group goes.
    e.ServiceGroupe->Journal.clear();
    e.ServiceUtilisateur->Journal.clear();
    // The same group can be deleted again because the fake services just note the calls and leave
    // the rows of the base in place.
    EXPECT_TRUE(SupprimerGroupe(groupe, false));
    EXPECT_EQ(e.ServiceGroupe->Journal.size(), 1);
    EXPECT_TRUE(e.ServiceUtilisateur->Journal.isEmpty());

    // A refusal stops the sequence; what was done stays done.
    e.ServiceGroupe->Journal.clear();
    e.ServiceUtilisateur->Refus = {QStringLiteral("Supprimer")};
    // The group is deleted first, then its users. Here the first user is refused: the group's
    // journal already holds its deletion, the users' journal holds the one attempt, and the second
    // user is not tried. A False answer can therefore come after the group is gone.
    EXPECT_FALSE(SupprimerGroupe(groupe, true));
    EXPECT_EQ(e.ServiceGroupe->Journal.size(), 1);
    EXPECT_EQ(e.ServiceUtilisateur->Journal.size(), 1);
}

namespace {

// A planning base of one table, and a transaction manager whose simulations are rolled
// back when they end, as simulated placements are.
struct TypeCoursDroits {
    uint32_t Ident;
    uint32_t Duree;
};
ORV_RECORD(TypeCoursDroits, ORV_CHAMP(Ident), ORV_CHAMP(Duree));

class TXiCoursDroits : public TXiClientServeur<TypeCoursDroits> {
    ORV_CLASSE(TXiCoursDroits, TXiClientServeur<TypeCoursDroits>)
};

// A transaction whose lifetime is that of the simulation: the constructor opens the tables'
// transaction and the destructor rolls it back. It shares the flag Ouverte of its manager by
// reference, so the manager must outlive it.
class TSimulationDroits : public TObjetInterfacable, public virtual ITransactionBase {
    ORV_INTERFACES(TObjetInterfacable, ITransactionBase)
public:
    TSimulationDroits(TBaseXi& ABase, bool& AOuverte) : TObjetInterfacable(true), FOuverte(AOuverte) {
        TSetupBaseXi::DebuterTransaction(ABase, FTables);
        FOuverte = true;
    }
    ~TSimulationDroits() override { Terminer(); }
    int32_t GetNiveau() override { return 0; }
    // Annuler and Valider do nothing, because the simulation ends when the last reference to it
    // goes.
    void Annuler() override {}
    void Valider() override {}
    void DebuterTransactionImbriquee(Ref<ITransactionBase>&) override {}
    void AjouterInfos(std::unique_ptr<TInfosTransactionSupplementaire>) override {}
    TInfosTransactionSupplementaire* ChercherInfos(const QString&) override { return nullptr; }
    Ref<ITransactionBase> GetParent() override { return {}; }
    bool EstSimulation() override { return true; }
    // Rolls the tables back and lowers the flag. The test at the top makes a second call harmless,
    // since the destructor calls this again even after an explicit end.
    void Terminer() {
        if (!FOuverte) return;
        FTables.Annuler();
        FOuverte = false;
    }

private:
    TypeTransactionBaseXi FTables;
    bool& FOuverte;
};

class TGestionnaireSimulationDroits : public TObjetInterfacable, public virtual IBaseTransXi {
    ORV_INTERFACES(TObjetInterfacable, IBaseTransXi, IBaseTrans)
public:
    explicit TGestionnaireSimulationDroits(TBaseXi& ABase) : TObjetInterfacable(false), FBase(ABase) {}
    // Both the first argument and the previous content of ATransaction are ignored: whatever is
    // asked for, the caller receives a new simulation.
    void DebuterTransaction(bool, Ref<ITransactionBase>& ATransaction) override {
        ATransaction = Ref<ITransactionBase>(Creer<TSimulationDroits>(FBase, Ouverte));
    }
    bool EstOccupee() override { return Ouverte; }
    bool Ouverte = false;

private:
    TBaseXi& FBase;
};

}  // namespace

TEST_F(DroitsUtilisateurs, UnderASimulationEveryoneMayCreateCoursesAndNothingOfItSurvivesTheSimulation) {
    TOrdreBaseXiOV ordre;
    ordre.Tables = {{"TXiCoursDroits", {}}};
    TSchemaBaseXiOV schema(ordre);
    schema.Ajouter(LigneTable<TXiCoursDroits>());
    auto planning = TBaseXi::Creer<TBaseXiOV>(0, nullptr, schema);
    TGestionnaireSimulationDroits gestionnaire(*planning);
    // The base needs its transaction manager before DebuterTransaction is called on it below.
    TSetupBaseXi::SetBaseTrans(*planning, &gestionnaire);
    Ref<TMajGlobalesTablesXiOV> globales(Creer<TMajGlobalesTablesXiOV>());
    // Publishes the planning base in the shared globals. The rights functions called below are
    // given a caller and no base. The last line of the test puts nullptr back before planning is
    // destroyed, so that the globals do not keep a dangling pointer.
    globales->MettreAJour(0, planning.get());
    TXiCoursDroits* cours = planning->Objet<TXiCoursDroits>();

    const uint32_t consultant = e.Utilisateur("Consultant");
    e.Affecter(consultant, profil, consult);
    const TypeAppelant a(e.Ident(consultant), AutoriseModif);
    // An ASSERT, because the rest proves nothing if this user may create courses without a
    // simulation.
    ASSERT_FALSE(DroitCreerDesCours(a));
    {
        Ref<ITransactionBase> simulation;
        planning->DebuterTransaction(true, simulation);
        ASSERT_TRUE(planning->EstEnSimulation());
        EXPECT_TRUE(DroitCreerDesCours(a));
        EXPECT_TRUE(DroitModifierDesCours(a));
        EXPECT_TRUE(DroitsGroupe(consult).ModifierDesMatieres);
        TypeCoursDroits c{0, 90};
        if (DroitCreerDesCours(a)) cours->AjouterArticle(c);
        EXPECT_EQ(cours->NombreArticles(), 1);
        // Dropping the reference destroys the simulation, whose destructor rolls the tables back.
        // The checks after the block need this to have happened.
        simulation = Ref<ITransactionBase>();  // the simulation ends
    }
    EXPECT_EQ(cours->NombreArticles(), 0);
    // The numbering is rolled back with the row: the last number is 0 again, not 1.
    EXPECT_EQ(cours->DernierIdent(), 0u);
    EXPECT_FALSE(DroitCreerDesCours(a));
    EXPECT_FALSE(DroitModifierDesCours(a));
    globales->MettreAJour(0, nullptr);
}

TEST(ServicesBaseUtilisateurs, EachServiceIsFoundInTheProxiesByItsIdentifierWithItsMethodsInSlotOrder) {
    TListeProxiesServicesInvocables liste;
    // A missing list and a list without the service both give an empty reference, so callers test
    // the result before using it.
    EXPECT_FALSE(GetServiceUtilisateur(nullptr));
    EXPECT_FALSE(GetServiceProfilServeur(&liste));
    Ref<TServiceProfilServeurFactice> profils(Creer<TServiceProfilServeurFactice>());
    Ref<TServiceAffectationUtilisateurFactice> affectations(Creer<TServiceAffectationUtilisateurFactice>());
    OffrirService<IServiceProfilServeur>(liste, profils.get());
    OffrirService<IServiceAffectationUtilisateur>(liste, affectations.get());
    ASSERT_TRUE(GetServiceProfilServeur(&liste));
    ASSERT_TRUE(GetServiceAffectationUtilisateur(&liste));
    EXPECT_FALSE(GetServiceGroupeUtilisateurs(&liste));

    GetServiceProfilServeur(&liste)->ModifierPlanningCharge(3, 0x7FFFFFFF, false, {});
    uint32_t cree = 0;
    GetServiceAffectationUtilisateur(&liste)->Creer(1, 2, 3, cree);
    // 0x7FFFFFFF is 2147483647, the largest 32-bit signed value, and must come through unchanged;
    // false is noted as 0.
    EXPECT_EQ(profils->Journal, QStringList{QStringLiteral("ModifierPlanningCharge(3,2147483647,0,)")});
    EXPECT_EQ(affectations->Journal, QStringList{QStringLiteral("Creer(1,2,3)")});
    EXPECT_EQ(cree, 1u);
    profils->Refus = {QStringLiteral("Supprimer")};
    // Called directly, the service reports a refusal by an exception. The rights functions tested
    // above turn it into False.
    EXPECT_THROW(GetServiceProfilServeur(&liste)->Supprimer(3), Exception);

    struct Cas {
        const TInterfaceDesc* desc;
        const char* guid;
        std::vector<const char*> methodes;
    };
    // The order of the names is what is being tested, since each method is known by its slot. A
    // method inserted in the middle moves the slots of those after it.
    const Cas cas[] = {
        {&DescInterface<IServiceUtilisateur>(),
         "{962FC43B-DBEB-4C81-901F-C9CC16B65FCD}",
         {"Creer", "ModifierCivilite", "ModifierNom", "ModifierPrenom", "ModifierLogin", "ModifierMotDePasse",
          "ModifierAdminPotentiel", "ModifierMDPModifiable", "ModifierEmail", "ModifierTelephonePortable",
          "ModifierTelephoneFixe", "ModifierIdentifiantLDAP", "ModifierIdentifiantCAS",
          "EffacerIdentifiantCASTableau", "Supprimer", "CreerVilmothUtilisateur"}},
        {&DescInterface<IServiceGroupeUtilisateurs>(),
         "{CB0D3342-BFD7-4E40-BF10-0431D89D0CD8}",
         {"Creer", "ModifierNom", "ModifierDroits", "ModifierDroitsTarquo", "ModifierAutorisations",
          "ModifierOptionsDeconnexionAutomatique", "Supprimer"}},
        {&DescInterface<IServiceProfilServeur>(),
         "{3EFE287E-A0DB-49B0-AC54-F5AD6AF3D4C0}",
         {"Creer", "ModifierNom", "ModifierPortTcp", "SupprimerAssociationPosteHote", "ModifierBaseAssociee",
          "ModifierPlanningCharge", "ModifierPlanningEnService", "Supprimer"}},
        {&DescInterface<IServiceAffectationUtilisateur>(),
         "{C6BA8A4C-97B3-4F82-9057-4BC9C5B9449B}",
         {"Creer", "ModifierGroupe", "Supprimer"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.guid);
        EXPECT_EQ(c.desc->IID, TGUID::TryParse(QString::fromLatin1(c.guid)).value());
        Ref<TProxyGeneriqueServiceInvocable> proxy(Creer<TProxyGeneriqueServiceInvocable>(*c.desc));
        // Three slots come before a service's own methods. Creer is thus slot 3 in each service,
        // and Supprimer, seventh for the groups, is slot 9 of 10. An ASSERT, so that the loop does
        // not compare slots of a table of the wrong size.
        ASSERT_EQ(proxy->NombreMethodes(), int32_t(c.methodes.size()) + 3);
        for (size_t i = 0; i < c.methodes.size(); ++i)
            EXPECT_EQ(proxy->IndiceMethode(QString::fromLatin1(c.methodes[i])), int32_t(i) + 3)
                << c.methodes[i];
    }
}

TEST_F(DroitsUtilisateurs, TheServersOwnWorkRunsAsTheSupervisorAndACallAsItsCaller) {
    const uint32_t superviseur = e.Utilisateurs().NumeroSuperviseur();
    // Built from the supervisor's row, so the server's own work passes the same rights checks as a
    // user's call and comes out as administrator.
    const TypeAppelant serveur = AppelantServeur();
    EXPECT_EQ(serveur.Ident, e.Ident(superviseur));
    EXPECT_EQ(serveur.Statut, AutoriseModif);
    EXPECT_EQ(serveur.Login.VersChaine(), QString::fromUtf16(LoginSuperviseur));
    EXPECT_EQ(AutorisationAppelant(serveur), GA_Admin);

    // A planning base with no fixed user: outside a call, nobody, and asking raises; inside,
    // the call's caller, and the rows the base makes are the caller's.
    auto planning = TBaseXi::Creer<TBaseXiOV>(0, nullptr);
    // Outside a call the base raises instead of answering with a default user, so work done
    // without a caller is noticed at once.
    EXPECT_THROW(AppelantDe(planning.get()), EContexteAppelAbsent);
    EXPECT_THROW(planning->UtilisateurConnecte()->GetNumeroArticle(), EContexteAppelAbsent);
    const uint32_t consultant = e.Utilisateur("Consultant");
    e.Affecter(consultant, profil, consult);
    {
        e.Connecter(consultant, planning.get());
        EXPECT_EQ(AppelantDe(planning.get()).Ident, e.Ident(consultant));
        // The connected user is known by the number of its row, while the caller just above
        // carries its ident; the two must not be exchanged.
        EXPECT_EQ(planning->UtilisateurConnecte()->GetNumeroArticle(), consultant);
        EXPECT_FALSE(DroitCreerDesCours(AppelantDe(planning.get())));
        // Ends the call. The check after the block shows that the caller does not stay attached to
        // the planning base.
        e.Deconnecter();
    }
    EXPECT_THROW(AppelantDe(planning.get()), EContexteAppelAbsent);
    // Without a users base there is nobody to name: ident 0, which may modify as the server's
    // own work alone; anyone else under ident 0 only consults.
    e.Gestion->Base = nullptr;
    EXPECT_EQ(AppelantServeur().Ident, 0u);
    EXPECT_EQ(AutorisationAppelant(AppelantServeur()), GA_Modif);
    EXPECT_EQ(DroitsEnEnsemble(DroitsAppelant(AppelantServeur())), Lu(MasqueDroitsModification));
    // The same ident 0, built by hand with AutoriseModif, just consults. The right to modify goes
    // with the caller made by AppelantServeur and cannot be had by passing 0.
    EXPECT_EQ(AutorisationAppelant(TypeAppelant(0, AutoriseModif)), GA_Consult);
    EXPECT_FALSE(DroitModifierDesCours(TypeAppelant(0, AutoriseModif)));
}
