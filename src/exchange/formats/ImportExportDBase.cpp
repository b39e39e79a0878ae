/*
 * Writes exported tuples as a dBASE table straight into a stream. InitialiserCible builds the
 * columns and writes the header, each tuple then becomes one record, and FinaliserCible ends the
 * table and drops it. The table object exists only between those two calls, so tuples can be
 * exported only after InitialiserCible has run.
 */
#include "exchange/formats/ImportExportDBase.h"

#include "exchange/formats/FormatsTexte.h"

namespace orv {

TCibleExportDBase::TCibleExportDBase(QIODevice* AStream, TOptionsFormatImportExport* AOptionsFormat)
    : FStream(AStream), FOptionsFormat(AOptionsFormat) {}

TCibleExportDBase::~TCibleExportDBase() = default;

TypeGenreChampDBase TCibleExportDBase::GetGenreChamp(const TChampExport*) const {
    return gcdChaine;
}

int TCibleExportDBase::GetLargeurChamp(const TChampExport* AChamp) const {
    return TCibleExportTxtColonnesFixes::Largeur(FTableLongueur, AChamp);
}

void TCibleExportDBase::InitialiserCible(TCorrespondanceExport& ACorresp) {
    ACorresp.InitialiserArbre(*FOptionsFormat);
    FFichierDBase.reset(Creer<TFichierDBase_>(QString()));
    // The reset above destroyed any earlier table along with the fields these pointers led to.
    FChampsDBase.clear();
    FChampsDBase.reserve(size_t(ACorresp.NbChampsExport()));
    ACorresp.InitialiserParcoursArbre();
    TChampExport* champ = nullptr;
    QString nom;
    while (ACorresp.GetNextNomColonne(champ, nom)) {
        // A column without a field (an empty entry) still has its place, with no width.
        FChampsDBase.push_back(FFichierDBase->CreerChamp(nom, champ ? GetGenreChamp(champ) : gcdChaine,
                                                         champ ? GetLargeurChamp(champ) : 0, 0, QString()));
    }
    ACorresp.FinaliserParcoursArbre();
    FFichierDBase->EcrireEntete(*FStream);
}

void TCibleExportDBase::ExporterTuple(TCorrespondanceExport& ACorresp) {
    ExporterValeurs(ValeursTuple(ACorresp, *FOptionsFormat));
}

void TCibleExportDBase::ExporterValeurs(const TValeursTupleExport& AValeurs) {
    FFichierDBase->ViderEnregistrement();
    // Values and columns are paired by position, and the shorter list ends the loop: five values
    // for three columns write the first three.
    for (size_t n = 0; n < AValeurs.size() && n < FChampsDBase.size(); ++n)
        FFichierDBase->EcrireValeur(*FChampsDBase[n], AValeurs[n].second, true);
    FFichierDBase->EcrireEnregistrement(*FStream);
}

void TCibleExportDBase::FinaliserCible() {
    // Does nothing when no table was started or it has already been ended.
    if (!FFichierDBase) return;
    FFichierDBase->TerminerFichier(*FStream);
    FFichierDBase.reset();
}

}  // namespace orv
