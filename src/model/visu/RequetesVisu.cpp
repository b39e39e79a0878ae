#include "model/visu/RequetesVisu.h"

namespace orv {

QString NomPartitionSansNomPourTri() { return QString(43, u'z'); }

void TRequetesVisuMatiere::GetLibelleEtCouleur(uint32_t, const TypeParametresAffichage&, TColor&, const QString&,
                                               QString& ATexte) {
    ATexte.clear();
}
void TRequetesVisuMatiere::GetLibelle(uint32_t, const TypeParametresAffichage&, const QString&, QString& ATexte) {
    ATexte.clear();
}
void TRequetesVisuTypologieCours::GetLibelle(uint32_t, bool, QString& ATexte) { ATexte.clear(); }
void TRequetesVisuParametresTemps::DureeEnTexte(int32_t, QString& ATexte, const QString&) { ATexte.clear(); }
void TRequetesVisuParametresTemps::DureeEnTexteSimple(int32_t, QString& ATexte, const QString&) { ATexte.clear(); }
void TRequetesVisuAnnulationCours::GetLibelleTypologie(uint32_t, QString& ATexte) { ATexte.clear(); }
void TRequetesVisuAnnulationCours::GetLibelleMotif(uint32_t, QString& ATexte) { ATexte.clear(); }
void TRequetesVisuCours::GetDureeEnTexte(uint32_t, QString& ATexte) { ATexte.clear(); }
void TRequetesVisuCours::GetLibelleModifiant(TypeGenreModifiant, uint32_t, QString& ATexte,
                                             const TypeParametresAffichage&) {
    ATexte.clear();
}
void TRequetesVisuCours::GetTexteDates(uint32_t, const TypeDomaine&, QString& ATexte) { ATexte.clear(); }
void TRequetesVisuClasse::GetLibelleEtCouleurs(uint32_t, const TypeParametresAffichage&, TColor&, TColor&,
                                               const QString&, QString& ATexte) {
    ATexte.clear();
}
void TRequetesVisuClasse::GetLibelle(uint32_t, const TypeParametresAffichage&, const QString&, QString& ATexte) {
    ATexte.clear();
}
void TRequetesVisuClasse::Trier(const TCardinalDynArray&, TCardinalDynArray& ATriees, const TEnsembleOrdinal<0, 8>&) {
    ATriees.clear();
}
void TRequetesVisuClasse::GetValeursTri(uint32_t, int32_t, TypeTriRessource&) {}
QString TRequetesVisuClasse::GetNomPartitionPourTri(uint32_t) { return {}; }
void TRequetesVisuGroupe::GetLibelle(uint32_t, const TypeParametresAffichage&, const QString&, QString& ATexte) {
    ATexte.clear();
}
void TRequetesVisuGroupe::Trier(const TCardinalDynArray&, TCardinalDynArray& ATries, uint32_t) { ATries.clear(); }
void TrierRessourcesParCle(TXiRessource*, const TCardinalDynArray&, TCardinalDynArray& ATriees, uint32_t) {
    ATriees.clear();
}
void TRequetesVisuSalle::GetLibelle(uint32_t, const TypeParametresAffichage&, const QString&, QString& ATexte) {
    ATexte.clear();
}
void TRequetesVisuSalle::Trier(const TCardinalDynArray&, TCardinalDynArray& ATriees, uint32_t) { ATriees.clear(); }
QString TRequetesVisuRessources::GetNom(uint32_t) { return {}; }
void TRequetesVisuRessources::TrierSallesParLibelle(const TCardinalDynArray&, TCardinalDynArray& ATriees) {
    ATriees.clear();
}
void TRequetesVisuRessources::TrierParSite(const TCardinalDynArray&, TCardinalDynArray& ATriees) { ATriees.clear(); }
void TRequetesVisuRessources::TrierGroupesEtClasses(const TCardinalDynArray&, TCardinalDynArray& ATriees,
                                                    const TEnsembleOrdinal<0, 8>&, uint32_t) {
    ATriees.clear();
}
bool TRequetesVisuRessources::EstExtrait(uint32_t, bool, const TypeEnsembleCardinal&) { return false; }
QString TRequetesVisuFamille::GetNomFamille(uint32_t) { return {}; }
QString TRequetesVisuFamille::GetNomSousFamille(uint32_t) { return {}; }
void TRequetesVisuSites::GetNomsSites(const TCardinalDynArray&, QString& ATexte) { ATexte.clear(); }

}  // namespace orv
