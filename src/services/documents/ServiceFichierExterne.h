// The service that keeps a base's documents (attached documents, letters, print formats,
// import reports, photos...) as files in the folders of their kinds, each in step with
// its row of the external-files table. Creating, rewriting, renaming and deleting a file
// change the row with it; reading checks the file against the row's size and digest.
//
// Files changed while the base's commands are not written to its file get their first
// content saved, by the row's ident, in "_SysTransaction" under the base's main folder:
// reading the base file again rolls them back (IRetourArriereFichiersExternes), writing
// it drops the copies.
//
// Failures are TResultatFichierExterne refusals with their code (FichierExterne.h), or
// TResultatBaseArticleInexistant for a row that is not there.
//
// Every path is confined to its kind's folder (TPath::MakeConfine; for the files read in
// place, the same checks of the name and the system opening it beneath the folder): a
// relative path that would lead out of it, an absolute one or one with "..", is refused,
// as is a kind without a folder.
//
// IServiceFichierExterne is the server's own: a client calling it is refused. Clients
// read a file through IServiceFichierExterneServeur, and only while logged in with
// access to the served base.
#pragma once

#include <QString>
#include <vector>

#include "model/interfaces/services/ServicesDocuments.h"
#include "netforms/NetTablesDocuments.h"
#include "services/frame/ServicesBase.h"

namespace orv {

struct IControleBase;
class TMemoryStream;

// The folder of the saved copies, under the base's main folder.
inline constexpr char16_t cRepertoireRollBackFichiersExternes[] = u"_SysTransaction";

class TServiceFichierExterne : public TServicesBaseTransactionnel,
                               public virtual IServiceFichierExterne,
                               public virtual IServiceFichierExterneServeur,
                               public virtual IRetourArriereFichiersExternes {
    ORV_INTERFACES(TServicesBaseTransactionnel, IServiceFichierExterne, IServiceFichierExterneServeur,
                   IRetourArriereFichiersExternes)
public:
    // None is owned. AControle may be nil: copies are then always saved.
    TServiceFichierExterne(TListeProxiesServicesInvocables* AListe, TXiFichierExterne* ATable,
                           IControleBase* AControle, TBaseXi* ABase);

    // IServiceFichierExterne for the server alone (bit 31); IServiceFichierExterneServeur,
    // unless another is registered, for every client, GetStreamFichierServeur with the
    // option word 8 and its number as an article of the table.
    void DeclarerProxies() override;

    // --- IServiceFichierExterne
    void CreerFichier(const QString& ANomFichierRelatif, uint32_t AGenre, TFluxSerialisable* AStream,
                      uint32_t& ANumeroCree) override;
    void CreerEnregistrement(const QString& ANomFichierRelatif, uint32_t AGenre, int64_t ATaille,
                             const QString& ACheckSum, uint32_t& ANumeroCree) override;
    // Nothing is created, nor raised, when the file is not there.
    void CreerEnregistrementFichier(const QString& ANomFichierRelatif, uint32_t AGenre,
                                    TFluxSerialisable* AStream, uint32_t& ANumeroCree) override;
    // A move that fails leaves the row as it was and raises code 8.
    void ModifierNomFichier(uint32_t ANumeroFichierExterne, const QString& ANomFichierRelatif) override;
    void ModifierFichier(uint32_t ANumeroFichierExterne, TFluxSerialisable* AStream,
                         bool AFichierPhysiqueSeulement) override;
    bool ModifierEnregistrement(uint32_t ANumeroFichierExterne, TFluxSerialisable* AStream) override;
    // Never raises: False when a path leads out of the kind's folder or the move failed.
    bool RenommerFichierPhysique(const QString& AAncienFichierRelatif, const QString& ANouveauFichierRelatif,
                                 uint32_t AGenre) override;
    void GestionFichierPhysiqueAbsent(uint32_t ANumeroFichierExterne) override;
    // A file that cannot be deleted, or is missing without AAccepteFichierPhysiqueAbsent,
    // raises code 9 and the row stays.
    void SupprimerFichier(uint32_t ANumeroFichierExterne, bool AAccepteFichierPhysiqueAbsent) override;
    bool SupprimerFichierPhysique(uint32_t ANumeroFichierExterne) override;
    void SupprimerArticle(uint32_t ANumeroFichierExterne) override;
    void SupprimerFichiersObsoletes() override;
    void SupprimerRollBackInformations() override;
    // Each saved copy whose row still exists is written back to the row's file; a copy
    // that cannot be is skipped. The copies are then deleted.
    void RollBack() override;
    // Code 6 for a missing row, 2 for a missing file, 3 for a file another holder keeps
    // to itself, 5 when it cannot be read, 4 when size or digest differ, 1 otherwise.
    void GetStreamFichier(uint32_t ANumeroFichierExterne, TFluxSerialisable*& AStream) override;

    // --- IServiceFichierExterneServeur
    // As GetStreamFichier, for a caller logged in with access to the served base only.
    void GetStreamFichierServeur(TNumero<TXiFichierExterne> ANumeroFichierExterne,
                                 TFluxSerialisable*& AStream) override;

    // The folder of the saved copies; empty without a configuration.
    QString RepertoireRollBack() const;

protected:
    // Called before a file is written; nothing here.
    virtual void AvantEcritureFichier(const QString& ANomFichierRelatif, TFluxSerialisable* AStream);

private:
    // The file of ANomFichierRelatif in the kind's folder; raises "Contexte d'appel
    // incorrect" when it would lead out of it or the kind has no folder.
    QString CheminConfine(uint32_t AGenre, const QString& ANomFichierRelatif) const;
    // The row's file, confined as above.
    QString CheminFichier(const TypeFichierExterne& AFichier) const;
    // Creates the file's folder (code 7) and writes the whole stream into the file
    // (code 5; a file begun is removed).
    static void EcrireFichier(const QString& AChemin, TMemoryStream& AFlux);
    // The row's current content when copies are to be saved and it can be read; else nil.
    Possede<TFluxSerialisable> CopieSauvegarde(uint32_t n);
    // Writes the copy under the row's ident unless one is there already.
    void StockerCopie(uint32_t AIdent, TFluxSerialisable* ACopie);
    bool CopiesASauvegarder() const;
    const TypeFichierExterne& FichierExistant(uint32_t n) const;

    TXiFichierExterne* FTable;  // not owned
    IControleBase* FControle;   // not owned; may be nil
};

// "Droits insuffisants" unless the caller of AAppel, a call on ABase, is logged in with a
// granted status and, for a client's call, ABase is the base the server serves.
void ExigerAccesBaseServie(const TContexteAppel& AAppel, TBaseXi* ABase);

// The MD5 digest of the stream's whole content, 32 upper-case hexadecimal digits.
QString EmpreinteMD5FluxHexa(const TMemoryStream& AFlux);

// One file of LireFichiersEnPlace.
struct TLectureFichierEnPlace {
    uint32_t Numero = 0;    // the row in the external-files table
    char* Place = nullptr;  // room for the row's Taille bytes; the caller's
    bool Lu = false;        // set: Place holds the file's bytes, checked
};

// The files of the rows read straight into their places, many at once: each kind's folder
// is opened once, each file beneath it (the system keeping the path inside) with one read,
// and the files are read and checked side by side on the process's pool of threads (on
// this thread alone in a load in series, ChargementEnSerie). A file is Lu only when
// GetStreamFichier would answer those very bytes: its name is one MakeConfine accepts, it
// is a regular file within the kind's folder that no holder keeps, of the row's size (not
// 0) and digest. Any other (a missing row, file or folder, a name or a link refused, a file held,
// a size or digest that differ, a failed read) is left not Lu and its place undetermined:
// the caller reads it through GetStreamFichier, which tells why. Requires: the places do
// not overlap (checked: EAssertionFailed) and the table does not change during the call.
// Raises nothing else but std::bad_alloc.
void LireFichiersEnPlace(TXiFichierExterne& ATable, std::vector<TLectureFichierEnPlace>& ALectures);

}  // namespace orv
