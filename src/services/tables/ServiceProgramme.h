// The programme services: a resource's teaching programmes with the teaching services they
// are associated with (a subject and resources sharing one link number), and the contents
// of a programme, ranked 1, 2, 3... as long as they are made and deleted here: a new
// content takes the next rank, a deletion closes the gap.
//
// The usage profile has no right of its own for programmes: a caller who only consults is
// refused ("Droits insuffisants") by every method that changes something.
// Refusals raise and roll the method's transaction back; EExceptionArticleInexistant for a
// row that is not there.
#pragma once

#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiMatiere;
class TXiProgramme;
class TXiProgrammeContenu;
class TXiRelationProgrammeRessource;
class TXiRessource;

class TServiceProgramme : public TServiceOV, public virtual IServiceProgramme {
    ORV_INTERFACES(TServiceOV, IServiceProgramme)
public:
    // The base must hold the programmes, their contents and links, the subjects and the
    // resources.
    TServiceProgramme(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void Creer(TNumero<TXiRessource> ANumeroRessource, const QString& ANom,
               TNumero<TXiProgramme>& ANumeroCree) override;
    void ModifierNom(TNumero<TXiProgramme> ANumeroProgramme, const QString& ANomProgramme) override;
    // Each programme in a transaction of its own: its services, its contents (their
    // documents detached), then the programme.
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiProgramme>& ATableauProgrammes,
                                    TypeOptionOperationTableau AOption) override;
    // One link per resource, then per teacher, all under the lowest link number free.
    void AssocierUnService(TNumero<TXiProgramme> ANumeroProgramme,
                           const TTableauNumeros<TXiRessource>& ATableauRessource,
                           const TTableauNumeros<TXiRessource>& ATableauProf,
                           TNumero<TXiMatiere> ANumeroMatiere) override;
    void EnleverLeServiceAssocie(TNumero<TXiProgramme> ANumeroProgramme) override;
    void EnleverLeServiceAssocieI(uint32_t AIdentRPR) override;

private:
    TXiProgramme* FProgrammes;              // not owned
    TXiProgrammeContenu* FContenus;         // not owned
    TXiRelationProgrammeRessource* FLiens;  // not owned
    TXiRessource* FRessources;              // not owned
    TXiMatiere* FMatieres;                  // not owned
};

class TServiceProgrammeContenu : public TServiceOV, public virtual IServiceProgrammeContenu {
    ORV_INTERFACES(TServiceOV, IServiceProgrammeContenu)
public:
    TServiceProgrammeContenu(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    // Empty description, one lesson, the next rank.
    void Creer(TNumero<TXiProgramme> ANumeroProgramme, const QString& ANom,
               TNumero<TXiProgrammeContenu>& ANumeroCree) override;
    // ANombre contents named ATexte and a number, the numbers going up from 1 past the
    // names taken. The tries are bounded by the programme's contents plus ANombre: past
    // them the call fails ("Création impossible"), ANumerosCrees holding what was made.
    void CreerXNouveaux(TNumero<TXiProgramme> ANumeroProgramme, uint32_t ANombre, const QString& ATexte,
                        TTableauNumeros<TXiProgrammeContenu>& ANumerosCrees) override;
    void ModifierNom(TNumero<TXiProgrammeContenu> ANumeroProgrammeContenu,
                     const QString& ANomProgrammeContenu) override;
    void ModifierDescription(TNumero<TXiProgrammeContenu> ANumeroProgrammeContenu,
                             const QString& ADescriptionProgrammeContenu) override;
    // Without inversion the rank is set, even one another content has; with it the
    // content of that rank takes the old one, and nothing changes when there is none.
    void ModifierNoOrdre(TNumero<TXiProgrammeContenu> ANumeroProgrammeContenu,
                         int32_t ANoOrdreProgrammeContenu, bool AAvecInversion) override;
    void ModifierNbSeance(TNumero<TXiProgrammeContenu> ANumeroProgrammeContenu,
                          int32_t ANbSeanceProgrammeContenu) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiProgrammeContenu>& ATableauProgrammeContenus,
                                    TypeOptionOperationTableau AOption) override;

private:
    template <class F>
    void ModifierContenu(uint32_t AContenu, F&& AChangement);

    TXiProgramme* FProgrammes;       // not owned
    TXiProgrammeContenu* FContenus;  // not owned
};

}  // namespace orv
