// Students that two parts share while no link joins them. Two TD of one class that are
// not linked may not share students, nor (when the base links across classes) two classes
// or TD of different classes. The verification of a base asks whether any such pair is
// left; resolving one is the user's choice between restoring the link and taking the
// students out of a part, on the screen of shared students: TElevesEnCommun holds what
// that screen shows and edits, the screen itself sits above the kit and is reached
// through the hook below.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/types/ConversionChaine.h"
#include "xi/XiType.h"

namespace orv {

class TBaseXiOV;

// Whether some pair shares students without a link: the TD of each class of ARessources
// (other resources are passed over; a class only when it links its parts by students,
// unless ATousLesClasses), then, when the base links across classes, every class and TD
// against those of another class. Nothing is changed.
bool ExisteElevesEnCommunSansLien(TBaseXiOV& ABase, std::span<const uint32_t> ARessources,
                                  bool ATousLesClasses = false);

// Every class of the base, ascending.
std::vector<uint32_t> ClassesDeLaBase(TBaseXiOV& ABase);

// The conformity check of the student groups of AClasses, without changes: True when some
// pair of parts shares students without a link (the classes that link their parts by
// students, and across classes).
bool VerifierConformiteGroupesEleves(TBaseXiOV& ABase, std::span<const uint32_t> AClasses);

// --- the working tables ---

enum class TypeEtatDuLien : uint8_t {
    Rien,           // no link, no shared student
    Bonhomme,       // shared students and no link: the pair to resolve
    Lien,           // link restored, students still shared
    LienSsBonhomme  // link, no shared student
};

// One pair of parts, or the line heading the pairs of a class (its four part fields 0).
struct TypePartieEleveEnCommun {
    uint32_t NumeroClasse = 0;  // 0 for the pairs found between classes
    uint32_t NumeroPartition1 = 0;
    uint32_t NumeroPartie1 = 0;  // a TD, or a class between classes
    uint32_t NumeroPartition2 = 0;
    uint32_t NumeroPartie2 = 0;
    TypeEtatDuLien EtatDuLien = TypeEtatDuLien::Rien;
};

// Membership bits: 2 in the first part of the pair, 1 in the second.
inline constexpr uint32_t cDansPartie1 = 2;
inline constexpr uint32_t cDansPartie2 = 1;
inline constexpr uint32_t cDansLesDeux = 3;

// One shared student of one pair.
struct TypeEleveEnCommun {
    uint32_t NumeroPartieEleve = 0;  // the pair row
    uint8_t EtatCoches = 0;          // membership as found
    uint32_t NumeroEleve = 0;
    uint32_t EtatCochesEdites = 0;  // as the user edited it; meaningful when EtatCoches is 3
};

class TXiPartieEleveEnCommun : public TXiTypee<TypePartieEleveEnCommun> {
public:
    using R = TypePartieEleveEnCommun;
    using TClePaire = TCle<Champ<&R::NumeroClasse>, Champ<&R::NumeroPartition1>, Champ<&R::NumeroPartie1>,
                           Champ<&R::NumeroPartition2>, Champ<&R::NumeroPartie2>>;
    TXiPartieEleveEnCommun() { Cle = CreerIndex<TClePaire>(true); }
    TIndexComparaison<R, TClePaire>* Cle;
};

class TXiEleveEnCommun : public TXiTypee<TypeEleveEnCommun> {
public:
    using R = TypeEleveEnCommun;
    using TCleEleve = TCle<Champ<&R::NumeroPartieEleve>, Champ<&R::EtatCoches, true>, Champ<&R::NumeroEleve>>;
    TXiEleveEnCommun() { Cle = CreerIndex<TCleEleve>(true); }
    TIndexComparaison<R, TCleEleve>* Cle;
};

// What the conformity did, handed back to its caller.
struct TypeResultMiseEnConformite {
    bool AActionAnnulee = false;
    uint32_t ANombreCoursDepositionnes = 0;
    uint32_t ANombreGroupesModifies = 0;
    uint32_t ANombreCoursModifies = 0;
    TypeEnsembleCardinal AListeGroupeAExtraire;
    TypeEnsembleCardinal AListeCoursAExtraire;
};

// The report after the screen: empty when every counter is 0.
QString TexteRapportMiseEnConformite(const TypeResultMiseEnConformite& AResultat);

// The pairs found by one check and their shared students, with the pair and student
// cursors the screen reads and moves. Made for one check; never saved.
class TElevesEnCommun {
public:
    explicit TElevesEnCommun(TBaseXiOV& ABase);

    TBaseXiOV& Base() const { return FBase; }
    TXiPartieEleveEnCommun& Paires() { return FPaires; }
    TXiEleveEnCommun& Eleves() { return FEleves; }

    // The search over ARessources (as ExisteElevesEnCommunSansLien, every class with
    // ATousLesClasses); the tables are emptied first. True when a pair was found.
    bool Chercher(std::span<const uint32_t> ARessources, bool ATousLesClasses);

    // Filling; a row whose key exists already is refused and 0 answered. The new row
    // becomes the current one.
    uint32_t AjouterLigneClasse(uint32_t AClasse);
    uint32_t AjouterLignePaire(uint32_t APartie1, uint32_t APartie2, uint32_t AClasse);
    void AjouterElevesEnCommun(uint32_t APaire, const TypeEnsembleCardinal& AEleves);

    // The pair rows in index order (class lines included).
    std::vector<uint32_t> LignesParties();
    int32_t NombreLignesParties() const { return FPaires.NombreArticles(); }

    // The current pair.
    uint32_t PaireCourante() const { return FPaire; }
    void AccederPaire(uint32_t APaire) { FPaire = APaire; }
    const TypePartieEleveEnCommun& Paire() const;
    bool EstLigneClasse() const;
    TypeEtatDuLien EtatDuLienCourant() const { return Paire().EtatDuLien; }
    void ModifierEtatDuLienCourant(TypeEtatDuLien AEtat);
    TColor CouleurPartition1() const;
    TColor CouleurPartition2() const;
    bool ExisteLienABonhomme();

    // The students of the current pair, in index order.
    std::vector<uint32_t> ElevesPaire(uint32_t APaire);
    int32_t NombreElevesPaire();
    int32_t NombreElevesDansLesDeuxParties();
    QString TexteNombreElevesEnCommun();
    bool PaireAElevesEnCommun(uint32_t APaire);
    bool PaireAElevesEnCommun() { return PaireAElevesEnCommun(FPaire); }
    // Moves the student cursor to the n-th student (from 0) of the current pair.
    bool AccederElevePaire(int32_t AN);
    uint32_t EleveCourant() const { return FEleve; }
    const TypeEleveEnCommun& Eleve() const;

    // Toggles the current student's membership of one part (AColonne 1 or 2), in every
    // pair of the current pair's class that holds that part; each pair whose edited
    // membership changed follows its shared students. Both cursors are put back.
    void BasculerCocheEleve(int AColonne);

    // Every Rien becomes LienSsBonhomme and every Bonhomme Lien.
    void RetablirTousLesLiens();
    // The double click on the link of the current pair: restores or removes it. False
    // when a link between two classes without shared students was asked (nothing changes).
    bool BasculerLien();
    // Both parts of the current pair are classes.
    bool EntreDeuxClasses() const;

private:
    TBaseXiOV& FBase;
    TXiPartieEleveEnCommun FPaires;
    TXiEleveEnCommun FEleves;
    uint32_t FPaire = 0;
    uint32_t FEleve = 0;
};

// The screen of shared students: shows the pairs, lets a person resolve them and applies
// the choices; answers False when the person cancelled.
class IEcranElevesEnCommun {
public:
    virtual ~IEcranElevesEnCommun() = default;
    virtual bool Afficher(TElevesEnCommun& ATables, TypeResultMiseEnConformite& AResultat) = 0;
};

// Who makes the screen. The server registers one when a person is at its display; none
// is registered in service mode.
class IFabriqueEcranElevesEnCommun {
public:
    virtual ~IFabriqueEcranElevesEnCommun() = default;
    virtual std::unique_ptr<IEcranElevesEnCommun> CreerEcran() = 0;
    // Shows the report of a conformity that changed something.
    virtual void AfficherRapport(const QString& ATexte) = 0;
};
// The registered maker, nil when none; the caller keeps it alive while registered.
void DefinirFabriqueEcranElevesEnCommun(IFabriqueEcranElevesEnCommun* AFabrique);
IFabriqueEcranElevesEnCommun* FabriqueEcranElevesEnCommun();

// The check: true when a pair was found (after AEcran, when given, has run on it).
bool VerifierElevesEnCommun(TBaseXiOV& ABase, std::span<const uint32_t> ARessources, bool ATousLesClasses,
                            TypeResultMiseEnConformite& AResultat, IEcranElevesEnCommun* AEcran);

// Bringing the student groups of AClasses into conformity: with the registered screen,
// every class is searched and a person resolves the pairs; AModifie tells whether a
// course or group had to change, and the report is shown then. Without a screen (service
// mode) nothing changes, AModifie is False, and the pairs stay for the check to report.
// False when the person cancelled.
bool MettreEnConformiteGroupesEleves(TBaseXiOV& ABase, std::span<const uint32_t> AClasses, bool& AModifie);

}  // namespace orv
