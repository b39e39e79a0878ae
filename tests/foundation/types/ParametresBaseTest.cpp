/*
 * Exercises the way a parameter block prepares, records and publishes a change to one of its
 * values. The setter of TBlocEssai goes through TParametresBase to a persistence object, here a
 * recorder with a journal, and then to a publisher that calls its subscribers. Block, persistence
 * and publisher live on the stack and are joined by address, so the tests detach the persistence
 * before it goes out of scope.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "foundation/types/ParametresBase.h"

using namespace orv;

namespace {

class TParamEssai : public TCustomParametre {
    ORV_CLASSE(TParamEssai, TCustomParametre)
public:
    explicit TParamEssai(bool libererAZero) : TCustomParametre(libererAZero) {}
    TParamEssai(const QString& nom, bool libererAZero) : TCustomParametre(nom, libererAZero) {}
    void SerialiserValeur(IFormatter*, TypeClasseFormatSerialisation) override {}
    void DeserialiserValeur(IFormatter*, TypeClasseFormatSerialisation) override {}
};

Ref<ICustomParametre> Parametre(const QString& nom) {
    return Ref<ICustomParametre>(Creer<TParamEssai>(nom, true));
}

// Records what the block asks of it.
class TPersistanceEssai : public TObjetInterfacable, public virtual IPersistanceParametresBase {
    ORV_INTERFACES(TObjetInterfacable, IPersistanceParametresBase)
public:
    // False keeps the reference count from destroying the object, which the tests create on the
    // stack.
    TPersistanceEssai() : TObjetInterfacable(false) {}
    void PreparerModification() override { journal << "preparer"; }
    void EnregistrerModification(int32_t indice, const ICustomParametres& valeurs, int32_t option) override {
        QStringList noms;
        for (const auto& v : valeurs) noms << v->GetNom();
        // An entry holds the index, the names joined by commas and the option: index 3, one
        // parameter Largeur and option 0 give "enregistrer 3 [Largeur] 0".
        journal << QString("enregistrer %1 [%2] %3").arg(indice).arg(noms.join(',')).arg(option);
    }
    bool ModificationNonEnregistree() override { return nonEnregistree; }
    QString CheminFichierBase() override { return "/donnees/Base.orv"; }
    QStringList journal;
    bool nonEnregistree = false;
};

// A block with one published parameter whose setter follows the blocks' order.
class TBlocEssai : public TParametresBase {
    ORV_CLASSE(TBlocEssai, TParametresBase)
public:
    void InitialiserValeurs() override { FLargeur = 5; }
    void AppliquerParametre(uint32_t, TDictionnaireParametres&) override {}
    void SetLargeur(int32_t valeur) {
        // Preparation runs while FLargeur still holds the old value; recording and publishing
        // follow the assignment.
        PreparerModification();
        FLargeur = valeur;
        // Without a persistence ModificationNonEnregistree answers true, so nothing is recorded.
        // With one, its own flag decides.
        if (!ModificationNonEnregistree()) EnregistrerModification(3, {Parametre("Largeur")}, 0);
        // Subscribers get the address of the field and read the new value through it, so the
        // assignment has to be done by now.
        if (FPublisher)
            FPublisher->NotifierParametreBase(this, cNotifApresModification, "LARGEUR", &FLargeur);
    }
    int32_t FLargeur = 0;
};

class TPublisherEssai : public TPublisherParametresBase {
public:
    // The setter test expects its subscriber to be called even though this answers true.
    bool NotificationsBloquees() override { return true; }
};

}  // namespace

TEST(ParametresBase, WithoutPersistenceChangesAreNotRecorded) {
    TBlocEssai bloc;
    EXPECT_TRUE(bloc.ModificationNonEnregistree());
    bloc.SetLargeur(7);  // nothing to call: no crash
    EXPECT_EQ(bloc.FLargeur, 7);
}

TEST(ParametresBase, SetterPreparesRecordsThroughThePersistenceAndPublishes) {
    TBlocEssai bloc;
    TPersistanceEssai persistance;
    TPublisherEssai pub;
    bloc.SetPersistance(&persistance);
    bloc.SetPublisher(&pub);
    struct TRecepteur {
        int32_t recu = 0;
        QStringList mots;
        void Recevoir(TPublisher*, TypeEvenement m, void* arg) {
            recu = *static_cast<int32_t*>(arg);
            mots = QStringList(m.begin(), m.end());
        }
    } recepteur;
    // The receiver casts the untyped argument back to int32_t, which holds because the block
    // publishes the address of an int32_t field.
    pub.GestionAbonnementParametreBase(true, {&recepteur, &TRecepteur::Recevoir}, &bloc, "", cNotifGenerique);

    bloc.SetLargeur(9);
    EXPECT_EQ(persistance.journal, (QStringList{"preparer", "enregistrer 3 [Largeur] 0"}));
    EXPECT_EQ(recepteur.recu, 9);
    EXPECT_EQ(recepteur.mots, (QStringList{"ApresModification", "LARGEUR"}));

    persistance.journal.clear();
    // With this flag set the setter still prepares the change but skips the recording, so the
    // journal gets one entry.
    persistance.nonEnregistree = true;
    bloc.SetLargeur(10);
    EXPECT_EQ(persistance.journal, QStringList{"preparer"});
    // A command is recorded although the flag is still set, and its true argument arrives as
    // option 1.
    bloc.EnregistrerCommande(4, {}, true);
    EXPECT_EQ(persistance.journal.last(), "enregistrer 4 [] 1");
    // Detaching gives back the block's reference, hence the count of 0. It is needed because
    // persistance, declared after bloc, is destroyed before it.
    bloc.SetPersistance(nullptr);
    EXPECT_EQ(persistance.Compteur(), 0);
}

TEST(ParametresBase, ParameterArrayGrowsByTenPlaces) {
    ICustomParametres tableau;
    int32_t nombre = 0;
    // The array's size is its capacity and nombre counts the places in use; the call updates both,
    // here from 0 and 0 to 10 and 1.
    TParametresBase::AjouterParametreAuTableau(tableau, Parametre("p0"), nombre);
    EXPECT_EQ(tableau.size(), 10);
    EXPECT_EQ(nombre, 1);
    EXPECT_EQ(tableau[0]->GetNom(), "p0");
    // Places 1 to 9 fill the first ten; the eleventh parameter, p10, finds the array full and
    // brings it to 20. Places 11 to 19 remain null.
    for (int i = 1; i < 11; ++i)
        TParametresBase::AjouterParametreAuTableau(tableau, Parametre(QString("p%1").arg(i)), nombre);
    EXPECT_EQ(tableau.size(), 20);
    EXPECT_EQ(nombre, 11);
    EXPECT_EQ(tableau[10]->GetNom(), "p10");
    EXPECT_FALSE(tableau[11]);
    // A negative count is refused with a range error before it can serve as a position.
    nombre = -1;
    EXPECT_THROW(TParametresBase::AjouterParametreAuTableau(tableau, Parametre("x"), nombre), ERangeError);
}

TEST(ParametresBase, BaseFilePathIsEmptyWithoutAPersistence) {
    TBlocEssai bloc;
    EXPECT_EQ(bloc.CheminFichierBase(), QString());
    TPersistanceEssai persistance;
    bloc.SetPersistance(&persistance);
    EXPECT_EQ(bloc.CheminFichierBase(), "/donnees/Base.orv");
    bloc.SetPersistance(nullptr);
}
