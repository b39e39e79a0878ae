// What a datum's read touches, declared for its read beside others', and the one way the
// loader reaches a datum's read in two halves.
//
// Where it is declared. A net datum's own interface (TCustomNetDonnee) knows nothing of
// loads: a datum that may be read beside others implements ILectureDeclaree, whose members
// only TAccesLectureDonnee (the loader's side) may call. Each planning form declares, beside
// the conversion that reaches them, the tables its read consults and the parameter blocks
// it reads (TDeclarationLecture: both kept apart, since blocks are filled with the file's
// head and tables by sections); the content it fills is its record table. A datum that
// declares nothing is read alone, in its place in the file. The declaration stays with the
// form rather than in a table of its own beside the forms' registration: the older forms a
// base's version picks inherit or restate it, it may depend on the base's options (a base
// read in another grid), and it sits next to the code whose reach it states.
//
// The after-read step (ApresLecture) stays on the calling thread, in file order. Whether it
// reaches beyond the datum's content is still decided at run time, once the read is done
// (ILectureDeclaree::ApresLectureHorsContenu): it depends on the records read (an initial
// record found missing makes the step ask a service), so a declaration made beforehand
// would either stall every load or be wrong. Such a step runs alone.
//
// The two halves of a read (AvantLecture, LireEntete, LireDonnees on a reading thread; then
// ApresLecture and the errors raised) are private to TCustomNetDonnee, whose one friend is
// TAccesLectureDonnee: nothing but the loader splits a read.
//
// In test builds the declaration is checked while the read runs beside others: every table
// and block it reaches is compared with it (foundation/runtime/AccesLecture.h).
#pragma once

#include <vector>

#include "foundation/types/NetDonnee.h"

namespace orv {

// What one read touches besides the content it fills.
struct TDeclarationLecture {
    // The record tables it looks references and values up in, whole before it begins.
    std::vector<const void*> Tables;
    // The parameter blocks it reads, settled with the file's head.
    std::vector<const void*> Blocs;

    // Tables, then blocks: all the read may reach besides its content.
    std::vector<const void*> Consultes() const {
        std::vector<const void*> c(Tables);
        c.insert(c.end(), Blocs.begin(), Blocs.end());
        return c;
    }
};

// A datum whose read may run beside others'. Only the loader asks.
class ILectureDeclaree {
public:
    virtual ~ILectureDeclaree() = default;

private:
    friend class TAccesLectureDonnee;
    // What the read fills (a net table's record table).
    virtual const void* ContenuLu() const = 0;
    // False when what the read touches is not known this time: the read keeps its place.
    // True when the read, ApresLecture included, changes nothing but ContenuLu and looks at
    // nothing but ContenuLu and what it adds to ADeclaration.
    virtual bool DeclarerLecture(TDeclarationLecture& ADeclaration) = 0;
    // Asked once its read is done and before its ApresLecture: true when that step reaches
    // beyond ContenuLu this time, into nothing a later section fills. The step then runs
    // alone: after every read under way has ended, before any other begins.
    virtual bool ApresLectureHorsContenu() { return false; }
};

// The loader's access to a datum's read.
class TAccesLectureDonnee {
public:
    // What ADonnee's read fills: its declared content, else the datum itself.
    static const void* Contenu(TCustomNetDonnee* ADonnee);
    // ADeclaration filled when ADonnee declares what its read touches (true).
    static bool Declaration(TCustomNetDonnee* ADonnee, TDeclarationLecture& ADeclaration);
    static bool ApresLectureHorsContenu(TCustomNetDonnee* ADonnee);
    // Deserialiser in two halves: AvantLecture, LireEntete and LireDonnees, their errors
    // gathered in ACollecte (nil on entry); then ApresLecture, and the errors raised as
    // Deserialiser raises them.
    static void LireSansTerminer(TCustomNetDonnee* ADonnee, IFormatter* AFormatter,
                                 Ref<IResultat>& ACollecte) {
        ADonnee->LireSansTerminer(AFormatter, ACollecte);
    }
    static void TerminerLecture(TCustomNetDonnee* ADonnee, Ref<IResultat>& ACollecte) {
        ADonnee->TerminerLecture(ACollecte);
    }
};

}  // namespace orv
