#include "netforms/NetRelationsCours.h"

#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cursus.h"
#include "model/planning/Eleve.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/RequetesAdministreUtilisateur.h"
#include "netforms/ConversionGrilleHoraire.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetCours.h"
#include "netforms/NetParametresOV.h"
#include "netforms/StructureSQLNet.h"

namespace orv {

TNetRelationCours::TNetRelationCours(TObjetInterfacable* ANetBase, TBaseXi* ABase, TXiClientServeur_* ATable,
                                     const QString& ATag, Ref<ISignalModificationNetXi> ASignal,
                                     const QByteArray& AVersion)
    : TNetXiOVType(ANetBase, ABase, ATable, ATag, std::move(ASignal), AVersion),
      FCours(BaseOV()->Objet<TXiCours>()),
      FRessources(BaseOV()->Objet<TXiRessource>()) {}

void TNetRelationCours::ConvertirNetEnArticle(const TypeNetRelationCours& ANet, TypeRelationCours& AArticle,
                                              Ref<IResultat>& AErreur, bool) {
    AArticle.Ident = ANet.Ident;
    AArticle.DomaineRelation = ANet.DomaineRelation;
    AArticle.NumeroRessource =
        NumeroDepuisIdent(FRessources, ANet.IdentRessource, true, 0, false, AErreur, Table());
    AArticle.NumeroCours = NumeroDepuisIdent(FCours, ANet.IdentCours, true, 0, false, AErreur, Table());
    const TypeRessource* ressource = nullptr;
    if (FRessources && AArticle.NumeroRessource &&
        FRessources->TrouverPointeurArticle(AArticle.NumeroRessource, ressource))
        AArticle.Genre = ressource->Genre;
    AArticle.Persistance = TypePersistance::epBase;
}

void TNetRelationCours::ConvertirArticleEnNet(const TypeRelationCours& AArticle, TypeNetRelationCours& ANet,
                                              Ref<IResultat>& AErreur, uint32_t, bool) {
    // A local relation belongs to one client: it never reaches a file or another client.
    if (AArticle.Persistance == TypePersistance::epLocale)
        throw EExceptionSerialisationArticle(LoadResString(NetRelationsCours_RS_RelationLocale));
    ANet.Ident = AArticle.Ident;
    ANet.DomaineRelation = AArticle.DomaineRelation;
    ANet.IdentRessource =
        IdentDepuisNumero(FRessources, AArticle.NumeroRessource, true, 0, false, AErreur, Table());
    ANet.IdentCours = IdentDepuisNumero(FCours, AArticle.NumeroCours, true, 0, false, AErreur, Table());
}

void TNetRelationCours::MarquerCoursDeRelation(uint32_t ANumero) {
    TypeRelationCours r;
    if (FCours && Table() && ANumero && Table()->EssayerLireArticle(ANumero, &r))
        FCours->MarquerCoursModifie(r.NumeroCours);
}

void TNetRelationCours::AvantOperationArticle(int32_t AOperation, uint32_t ANumero, const void* ARecord) {
    MarquerCoursDeRelation(ANumero);
    TNetXiOVType::AvantOperationArticle(AOperation, ANumero, ARecord);
}

void TNetRelationCours::ApresOperationArticle(int32_t AOperation, uint32_t ANumero) {
    TNetXiOVType::ApresOperationArticle(AOperation, ANumero);
    MarquerCoursDeRelation(ANumero);
}

bool TNetRelationCours::DeclarerStructureSQL(const TypeStructuresTables& AStructures,
                                             TStructureTable& ATable) {
    TConstructeurSQLNet(AStructures, ATable, u"ORV_REL_COURS"_qs)
        .Cardinal(u"IDENT"_qs, true)
        .Reference(u"IDENTRESSOURCE"_qs, true)
        .Reference(u"IDENTCOURS"_qs, true)
        .Domaine(u"DOMAINERELATION"_qs)
        .ClePrimaire(u"PK_ORV_REL_COURS"_qs, {u"IDENT"})
        .CleEtrangere(u"FK_REL_COURSRESSOURCE"_qs, u"IDENTRESSOURCE"_qs, u"TXiRessource"_qs)
        .CleEtrangere(u"FK_REL_COURSCOURS"_qs, u"IDENTCOURS"_qs, u"TXiCours"_qs);
    return true;
}

void TNetRelationCours::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) {
    const auto& n = *static_cast<const TypeNetRelationCours*>(ANet);
    RemplirChampSQLNet(AChamps, u"IDENT"_qs, n.Ident);
    RemplirChampSQLNet(AChamps, u"IDENTRESSOURCE"_qs, n.IdentRessource);
    RemplirChampSQLNet(AChamps, u"IDENTCOURS"_qs, n.IdentCours);
    RemplirChampSQLNet(AChamps, u"DOMAINERELATION"_qs, n.DomaineRelation);
}

// ---------------------------------------------------------------------------

bool TNetRelationParenteCours::DeclarerStructureSQL(const TypeStructuresTables& AStructures,
                                                    TStructureTable& ATable) {
    TConstructeurSQLNet(AStructures, ATable, u"ORV_REL_PARENTECOURS"_qs)
        .Cardinal(u"IDENT"_qs, true)
        .Reference(u"IDENTCOURSPERE"_qs, true)
        .Reference(u"IDENTCOURSFILS"_qs, true)
        .ClePrimaire(u"PK_ORV_REL_PARENTECOURS"_qs, {u"IDENT"})
        .CleEtrangere(u"FK_RELPARENTECOURSCOURSPERE"_qs, u"IDENTCOURSPERE"_qs, u"TXiCours"_qs)
        .CleEtrangere(u"FK_RELPARENTECOURSCOURSFILS"_qs, u"IDENTCOURSFILS"_qs, u"TXiCours"_qs)
        .Index(u"IX_ORV_REL_PARENTECOURS"_qs, true, {u"IDENTCOURSFILS"});
    return true;
}

void TNetRelationParenteCours::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) {
    const auto& n = *static_cast<const TypeNetRelationParenteCours*>(ANet);
    RemplirChampSQLNet(AChamps, u"IDENT"_qs, n.Ident);
    RemplirChampSQLNet(AChamps, u"IDENTCOURSPERE"_qs, n.IdentCoursPere);
    RemplirChampSQLNet(AChamps, u"IDENTCOURSFILS"_qs, n.IdentCoursFils);
}

// ---------------------------------------------------------------------------

namespace {
// Marks course ACours modified when it is a course of the base (never raises).
void MarquerCoursNetRelations(TBaseXiOV* ABase, uint32_t ACours) {
    if (auto* cours = ABase ? ABase->Objet<TXiCours>() : nullptr; cours && ACours)
        cours->MarquerCoursModifie(ACours);
}
}  // namespace

bool TNetRelationMatieres::DeclarerStructureSQL(const TypeStructuresTables& AStructures,
                                                TStructureTable& ATable) {
    TConstructeurSQLNet(AStructures, ATable, u"ORV_REL_MATIERES"_qs)
        .Cardinal(u"IDENT"_qs, true)
        .Reference(u"IDENTMATIERE1"_qs, true)
        .Reference(u"IDENTMATIERE2"_qs, true)
        .ClePrimaire(u"PK_ORV_REL_MATIERES"_qs, {u"IDENT"})
        .CleEtrangere(u"FK_REL_MATIERESMATIERE1"_qs, u"IDENTMATIERE1"_qs, u"TXiMatiere"_qs)
        .CleEtrangere(u"FK_REL_MATIERESMATIERE2"_qs, u"IDENTMATIERE2"_qs, u"TXiMatiere"_qs)
        .Index(u"IX_ORV_REL_MATIERES"_qs, true, {u"IDENTMATIERE1", u"IDENTMATIERE2"});
    return true;
}

void TNetRelationMatieres::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) {
    const auto& n = *static_cast<const TypeNetRelationMatieres*>(ANet);
    RemplirChampSQLNet(AChamps, u"IDENT"_qs, n.Ident);
    RemplirChampSQLNet(AChamps, u"IDENTMATIERE1"_qs, n.IdentMatiere1);
    RemplirChampSQLNet(AChamps, u"IDENTMATIERE2"_qs, n.IdentMatiere2);
}

// ---------------------------------------------------------------------------

TXiClientServeur_* TNetRelationFamille::TableElement(TypeGenreFamilles AGenre) const {
    switch (AGenre) {
        case TypeGenreFamilles::GF_Matieres:
            return BaseOV()->Objet<TXiMatiere>();
        case TypeGenreFamilles::GF_Eleves:
            return BaseOV()->Objet<TXiEleve>();
        case TypeGenreFamilles::GF_Cursus:
            return BaseOV()->Objet<TXiCursus>();
        case TypeGenreFamilles::GF_Modules:
            return BaseOV()->Objet<TXiModule>();
        case TypeGenreFamilles::GF_Cours:
            return BaseOV()->Objet<TXiCours>();
        default:
            return BaseOV()->Objet<TXiRessource>();
    }
}

void TNetRelationFamille::ConvertirNetEnArticle(const TypeNetRelationFamille& ANet,
                                                TypeRelationFamille& AArticle, Ref<IResultat>& AErreur,
                                                bool) {
    AArticle.Ident = ANet.Ident;
    AArticle.GenreFamille = ANet.GenreFamille;
    AArticle.NumeroFamille =
        NumeroDepuisIdent(BaseOV()->Objet<TXiFamille>(), ANet.IdentFamille, true, 0, false, AErreur, Table());
    AArticle.NumeroSousFamille = NumeroDepuisIdent(BaseOV()->Objet<TXiSousFamille>(), ANet.IdentSousFamille,
                                                   true, 0, false, AErreur, Table());
    AArticle.NumeroElement = NumeroDepuisIdent(TableElement(ANet.GenreFamille), ANet.IdentElement, true, 0,
                                               false, AErreur, Table());
}

void TNetRelationFamille::ConvertirArticleEnNet(const TypeRelationFamille& AArticle,
                                                TypeNetRelationFamille& ANet, Ref<IResultat>& AErreur,
                                                uint32_t, bool) {
    ANet.Ident = AArticle.Ident;
    ANet.GenreFamille = AArticle.GenreFamille;
    ANet.IdentSousFamille = IdentDepuisNumero(BaseOV()->Objet<TXiSousFamille>(), AArticle.NumeroSousFamille,
                                              true, 0, false, AErreur, Table());
    ANet.IdentFamille = IdentDepuisNumero(BaseOV()->Objet<TXiFamille>(), AArticle.NumeroFamille, true, 0,
                                          false, AErreur, Table());
    ANet.IdentElement = IdentDepuisNumero(TableElement(AArticle.GenreFamille), AArticle.NumeroElement, true,
                                          0, false, AErreur, Table());
}

void TNetRelationFamille::MarquerCoursDeMembre(uint32_t ANumero) {
    TypeRelationFamille r;
    if (Table() && ANumero && Table()->EssayerLireArticle(ANumero, &r) &&
        r.GenreFamille == TypeGenreFamilles::GF_Cours)
        MarquerCoursNetRelations(BaseOV(), r.NumeroElement);
}

void TNetRelationFamille::AvantOperationArticle(int32_t AOperation, uint32_t ANumero, const void* ARecord) {
    MarquerCoursDeMembre(ANumero);
    TNetXiOVType::AvantOperationArticle(AOperation, ANumero, ARecord);
}

void TNetRelationFamille::ApresOperationArticle(int32_t AOperation, uint32_t ANumero) {
    TNetXiOVType::ApresOperationArticle(AOperation, ANumero);
    MarquerCoursDeMembre(ANumero);
}

bool TNetRelationFamille::DeclarerStructureSQL(const TypeStructuresTables& AStructures,
                                               TStructureTable& ATable) {
    TConstructeurSQLNet(AStructures, ATable, u"ORV_REL_FAMILLE"_qs)
        .Cardinal(u"IDENT"_qs, true)
        .Reference(u"IDENTELEMENT"_qs, true)
        .Chaine(u"GENREFAMILLE"_qs, 50)
        .Reference(u"IDENTFAMILLE"_qs, true)
        .Reference(u"IDENTSOUSFAMILLE"_qs, true)
        .ClePrimaire(u"PK_ORV_REL_FAMILLE"_qs, {u"IDENT"})
        .CleEtrangere(u"FK_REL_FAMILLEFAMILLE"_qs, u"IDENTFAMILLE"_qs, u"TXiFamille"_qs)
        .CleEtrangere(u"FK_REL_FAMILLESOUSFAMILLE"_qs, u"IDENTSOUSFAMILLE"_qs, u"TXiSousFamille"_qs)
        .Index(u"IX_ORV_REL_FAMILLE"_qs, true,
               {u"IDENTELEMENT", u"IDENTFAMILLE", u"GENREFAMILLE", u"IDENTSOUSFAMILLE"});
    return true;
}

void TNetRelationFamille::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) {
    const auto& n = *static_cast<const TypeNetRelationFamille*>(ANet);
    RemplirChampSQLNet(AChamps, u"IDENT"_qs, n.Ident);
    RemplirChampSQLNet(AChamps, u"IDENTELEMENT"_qs, n.IdentElement);
    RemplirChampSQLNet(AChamps, u"GENREFAMILLE"_qs, NomValeurEnumeration(n.GenreFamille));
    RemplirChampSQLNet(AChamps, u"IDENTFAMILLE"_qs, n.IdentFamille);
    RemplirChampSQLNet(AChamps, u"IDENTSOUSFAMILLE"_qs, n.IdentSousFamille);
}

// ---------------------------------------------------------------------------

void TNetRegroupementCours::ConvertirNetEnArticle(const TypeNetRegroupementCours& ANet,
                                                  TypeRegroupementCours& AArticle, Ref<IResultat>&, bool) {
    AArticle.Ident = ANet.Ident;
    AArticle.Nom = ANet.Nom;
}

void TNetRegroupementCours::ConvertirArticleEnNet(const TypeRegroupementCours& AArticle,
                                                  TypeNetRegroupementCours& ANet, Ref<IResultat>&, uint32_t,
                                                  bool) {
    ANet.Ident = AArticle.Ident;
    ANet.Nom = AArticle.Nom;
}

void TNetRegroupementCoursAvant8_0_0::ConvertirNetEnArticle(const TypeNetRegroupementCoursAvant8_0_0& ANet,
                                                            TypeRegroupementCours& AArticle, Ref<IResultat>&,
                                                            bool) {
    AArticle.Ident = ANet.Ident;
    AArticle.Nom = ANet.Nom.VersChaine();
}

bool TNetRegroupementCours::DeclarerStructureSQL(const TypeStructuresTables& AStructures,
                                                 TStructureTable& ATable) {
    TConstructeurSQLNet(AStructures, ATable, u"ORV_REGROUPEMENTCOURS"_qs)
        .Cardinal(u"IDENT"_qs, true)
        .Chaine(u"NOM"_qs, 8, true)
        .ClePrimaire(u"PK_ORV_REGROUPEMENTCOURS"_qs, {u"IDENT"})
        .Index(u"IX_ORV_REGROUPEMENTCOURS"_qs, true, {u"NOM"});
    return true;
}

void TNetRegroupementCours::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) {
    const auto& n = *static_cast<const TypeNetRegroupementCours*>(ANet);
    RemplirChampSQLNet(AChamps, u"IDENT"_qs, n.Ident);
    RemplirChampSQLNet(AChamps, u"NOM"_qs, n.Nom.VersChaine());
}

// ---------------------------------------------------------------------------

void TNetMemoCours::ConvertirNetEnArticle(const TypeNetMemoCours& ANet, TypeMemoCours& AArticle,
                                          Ref<IResultat>&, bool) {
    AArticle.Ident = ANet.Ident;
    AArticle.Texte = ANet.Texte;
}

void TNetMemoCours::ConvertirArticleEnNet(const TypeMemoCours& AArticle, TypeNetMemoCours& ANet,
                                          Ref<IResultat>&, uint32_t, bool) {
    ANet.Ident = AArticle.Ident;
    ANet.Texte = AArticle.Texte;
}

void TNetMemoCoursAvant8_0_0::ConvertirNetEnArticle(const TypeNetMemoCoursAvant8_0_0& ANet,
                                                    TypeMemoCours& AArticle, Ref<IResultat>&, bool) {
    AArticle.Ident = ANet.Ident;
    AArticle.Texte = ANet.Texte.VersChaine();
}

bool TNetMemoCours::DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) {
    TConstructeurSQLNet(AStructures, ATable, u"ORV_MEMOCOURS"_qs)
        .Cardinal(u"IDENT"_qs, true)
        .Chaine(u"TEXTE"_qs, 255, true)
        .ClePrimaire(u"PK_ORV_MEMOCOURS"_qs, {u"IDENT"});
    return true;
}

void TNetMemoCours::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) {
    const auto& n = *static_cast<const TypeNetMemoCours*>(ANet);
    RemplirChampSQLNet(AChamps, u"IDENT"_qs, n.Ident);
    RemplirChampSQLNet(AChamps, u"TEXTE"_qs, n.Texte);
}

// ---------------------------------------------------------------------------

void TNetDisponibiliteCours::ConvertirNetEnArticle(const TypeNetDisponibilite& ANet,
                                                   TypeDisponibiliteCours& AArticle, Ref<IResultat>& AErreur,
                                                   bool) {
    AArticle.Ident = ANet.Ident;
    AArticle.Genre = ANet.Genre;
    AArticle.PlaceDebut = ANet.PlaceDebut;
    AArticle.PlaceFin = ANet.PlaceFin;
    AArticle.DomaineDisponibilite = ANet.DomaineDisponibilite;
    AArticle.NumeroCours = NumeroDepuisIdent(BaseOV()->Objet<TXiCours>(), uint32_t(ANet.IdentArticle), true,
                                             0, false, AErreur, Table());
    if (InfosNetBase() && (InfosNetBase()->GetOptions() & cOptionNetBaseConversionGrille)) {
        const TGrilleHoraire nouveau =
            TGrilleHoraire::DepuisParametres(*BaseOV()->ObjetRequis<TParametresTemps>());
        if (!ConvertirPlageGrille(AArticle.PlaceDebut, AArticle.PlaceFin, AncienneGrilleHoraire(), nouveau))
            AArticle.NumeroCours = 0;
    }
}

void TNetDisponibiliteCours::ConvertirArticleEnNet(const TypeDisponibiliteCours& AArticle,
                                                   TypeNetDisponibilite& ANet, Ref<IResultat>& AErreur,
                                                   uint32_t, bool) {
    ANet.Ident = AArticle.Ident;
    ANet.Genre = AArticle.Genre;
    ANet.PlaceDebut = AArticle.PlaceDebut;
    ANet.PlaceFin = AArticle.PlaceFin;
    ANet.DomaineDisponibilite = AArticle.DomaineDisponibilite;
    ANet.IdentArticle = int32_t(IdentDepuisNumero(BaseOV()->Objet<TXiCours>(), AArticle.NumeroCours, true, 0,
                                                  false, AErreur, Table()));
}

void TNetDisponibiliteCours::MarquerCoursDeDisponibilite(uint32_t ANumero) {
    TypeDisponibiliteCours d;
    if (Table() && ANumero && Table()->EssayerLireArticle(ANumero, &d))
        MarquerCoursNetRelations(BaseOV(), d.NumeroCours);
}

void TNetDisponibiliteCours::AvantOperationArticle(int32_t AOperation, uint32_t ANumero,
                                                   const void* ARecord) {
    TNetXiOVType::AvantOperationArticle(AOperation, ANumero, ARecord);
    MarquerCoursDeDisponibilite(ANumero);
}

void TNetDisponibiliteCours::ApresOperationArticle(int32_t AOperation, uint32_t ANumero) {
    TNetXiOVType::ApresOperationArticle(AOperation, ANumero);
    MarquerCoursDeDisponibilite(ANumero);
}

bool TNetDisponibiliteCours::DeclarerStructureSQL(const TypeStructuresTables& AStructures,
                                                  TStructureTable& ATable) {
    TConstructeurSQLNet(AStructures, ATable, u"ORV_DISPONIBILITECOURS"_qs)
        .Cardinal(u"IDENT"_qs, true)
        .Reference(u"IDENTARTICLE"_qs, true)
        .Chaine(u"GENRE"_qs, 50)
        .Integer(u"PLACEDEBUT"_qs)
        .Integer(u"PLACEFIN"_qs)
        .Domaine(u"DOMAINEDISPONIBILITE"_qs)
        .ClePrimaire(u"PK_ORV_DISPONIBILITECOURS"_qs, {u"IDENT"})
        .CleEtrangere(u"FK_DISPONIBILITECOURSCOURS"_qs, u"IDENTARTICLE"_qs, u"TXiCours"_qs);
    return true;
}

void TNetDisponibiliteCours::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) {
    const auto& n = *static_cast<const TypeNetDisponibilite*>(ANet);
    RemplirChampSQLNet(AChamps, u"IDENT"_qs, n.Ident);
    RemplirChampSQLNet(AChamps, u"IDENTARTICLE"_qs, uint32_t(n.IdentArticle));
    RemplirChampSQLNet(AChamps, u"GENRE"_qs, NomValeurEnumeration(n.Genre));
    RemplirChampSQLNet(AChamps, u"PLACEDEBUT"_qs, n.PlaceDebut);
    RemplirChampSQLNet(AChamps, u"PLACEFIN"_qs, n.PlaceFin);
    RemplirChampSQLNet(AChamps, u"DOMAINEDISPONIBILITE"_qs, n.DomaineDisponibilite);
}

// ---------------------------------------------------------------------------

namespace {
void AjouterErreurAdministre(TNetXiOV& ATable, const Ref<IErreur>& AErreurAdministre, Ref<IResultat>& AErreur,
                             bool ALecture) {
    if (!AErreurAdministre) return;
    AjouterResultatAErreurFmt(
        AErreurAdministre.get(), AErreur,
        LoadResString(ALecture ? NetXiOV_RS_ErreurDeserialisation : NetXiOV_RS_ErreurSerialisation),
        {ATable.NomClasseTable()});
}
}  // namespace

void NetAdministreEnAdministre(TNetXiOV& ATable, const TypeNetAdministre& ANet, TypeAdministre& AAdministre,
                               Ref<IResultat>& AErreur) {
    Ref<IErreur> erreur;
    if (auto* requetes = ATable.BaseOV()->Objet<TRequetesAdministreUtilisateur>())
        requetes->NetEnAdministre(ANet, AAdministre, erreur);
    AjouterErreurAdministre(ATable, erreur, AErreur, true);
}

void AdministreEnNetAdministre(TNetXiOV& ATable, const TypeAdministre& AAdministre, TypeNetAdministre& ANet,
                               Ref<IResultat>& AErreur) {
    Ref<IErreur> erreur;
    if (auto* requetes = ATable.BaseOV()->Objet<TRequetesAdministreUtilisateur>())
        requetes->AdministreEnNet(AAdministre, ANet, erreur);
    AjouterErreurAdministre(ATable, erreur, AErreur, false);
}

void RemplirAdministreSQL(TDictionnaireStructureChamp& AChamps, const TypeNetAdministre& ANet) {
    QString genre;
    GenreAdministreEnChaine(ANet.Genre, genre);
    RemplirChampSQLNet(AChamps, u"GENREADMINISTRE"_qs, genre);
    // The columns serve every row: the other genre's column is emptied (NULL).
    const bool utilisateur = ANet.Genre == TypeGenreAdministre::User;
    const bool groupe = ANet.Genre == TypeGenreAdministre::Grp;
    RemplirChampSQLNet(AChamps, u"IDENTUTILISATEUR"_qs, utilisateur ? ANet.IdentAdministre : 0u);
    RemplirChampSQLNet(AChamps, u"IDENTGROUPE"_qs, groupe ? ANet.IdentAdministre : 0u);
}

void TNetProtectionCoursAvant8_0_0::ConvertirNetEnArticle(const TypeNetProtectionCoursAvant8_0_0& ANet,
                                                          TypeProtectionCours& AArticle,
                                                          Ref<IResultat>& AErreur, bool) {
    AArticle.Ident = ANet.Ident;
    AArticle.NumeroCours =
        NumeroDepuisIdent(BaseOV()->Objet<TXiCours>(), ANet.IdentCours, true, 0, false, AErreur, Table());
    const auto genre = uint8_t(ANet.NetAdministre.Genre);
    if (genre > uint8_t(TypeGenreAdministre::User))
        throw EExceptionDeserialisationArticle(
            Format(LoadResString(RequetesAdministre_RS_GenreHorsBornes), {int32_t(genre)}));
    AArticle.Administre.Genre = ANet.NetAdministre.Genre;
    AArticle.Administre.NumeroAdministre = 0;
}

void DeclarerProtectionSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable,
                           const QString& ANomTable, const QString& AColonne, const QString& AClePrimaire,
                           const QString& ACourt, const QString& ATableProtegee) {
    TConstructeurSQLNet(AStructures, ATable, ANomTable)
        .Cardinal(u"IDENT"_qs, true)
        .Reference(AColonne, true)
        .Chaine(u"GENREADMINISTRE"_qs, 25, true)
        .Reference(u"IDENTUTILISATEUR"_qs)
        .Reference(u"IDENTGROUPE"_qs)
        .ClePrimaire(AClePrimaire, {u"IDENT"})
        .CleEtrangere(u"FK_"_qs + ACourt + u"_COURS"_qs, AColonne, ATableProtegee)
        .CleEtrangere(u"FK_"_qs + ACourt + u"_USER"_qs, u"IDENTUTILISATEUR"_qs, u"TXiCopieUtilisateur"_qs)
        .CleEtrangere(u"FK_"_qs + ACourt + u"_GRPUSER"_qs, u"IDENTGROUPE"_qs,
                      u"TXiCopieGroupeUtilisateur"_qs);
}

bool TNetProtectionCours::DeclarerStructureSQL(const TypeStructuresTables& AStructures,
                                               TStructureTable& ATable) {
    DeclarerProtectionSQL(AStructures, ATable, u"ORV_PROTECTIONCOURS"_qs, u"IDENTCOURS"_qs,
                          u"PK_ORV_PROTECTIONCOURS"_qs, u"PROTECTIONCOURS"_qs, u"TXiCours"_qs);
    return true;
}

void TNetProtectionCours::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) {
    const auto& n = *static_cast<const TypeNetProtectionCours*>(ANet);
    RemplirChampSQLNet(AChamps, u"IDENT"_qs, n.Ident);
    RemplirChampSQLNet(AChamps, u"IDENTCOURS"_qs, n.IdentCours);
    RemplirAdministreSQL(AChamps, n.NetAdministre);
}

void DeclarerFormesNetRelationsCours() {
    DeclarerFormeNetTableOV(u"RELATIONCOURS"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetRelationCours>(u"RELATIONCOURS"_qs);
    });
    DeclarerFormeNetTableOV(u"RELATIONPARENTECOURS"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetRelationParenteCours>(u"RELATIONPARENTECOURS"_qs);
    });
    DeclarerFormeNetTableOV(u"RELATIONMATIERE"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetRelationMatieres>(u"RELATIONMATIERE"_qs);
    });
    DeclarerFormeNetTableOV(u"RELATIONFAMILLE"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetRelationFamille>(u"RELATIONFAMILLE"_qs);
    });
    DeclarerFormeNetTableOV(u"REGROUPEMENTCOURS"_qs, [](TNetBaseOV&, const TypeVersion& AVersion) {
        const QString tag = u"REGROUPEMENTCOURS"_qs;
        return FormeAncienneNetOV(AVersion, {8, 0, 0})
                   ? InstanciateurNetXiOV<TNetRegroupementCoursAvant8_0_0>(tag)
                   : InstanciateurNetXiOV<TNetRegroupementCours>(tag);
    });
    DeclarerFormeNetTableOV(u"MEMOCOURS"_qs, [](TNetBaseOV&, const TypeVersion& AVersion) {
        const QString tag = u"MEMOCOURS"_qs;
        return FormeAncienneNetOV(AVersion, {8, 0, 0}) ? InstanciateurNetXiOV<TNetMemoCoursAvant8_0_0>(tag)
                                                       : InstanciateurNetXiOV<TNetMemoCours>(tag);
    });
    DeclarerFormeNetTableOV(u"DISPONIBILITECOURS"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetDisponibiliteCours>(u"DISPONIBILITECOURS"_qs);
    });
    DeclarerFormeNetTableOV(u"PROTECTIONCOURS"_qs, [](TNetBaseOV&, const TypeVersion& AVersion) {
        const QString tag = u"PROTECTIONCOURS"_qs;
        return FormeAncienneNetOV(AVersion, {8, 0, 0})
                   ? InstanciateurNetXiOV<TNetProtectionCoursAvant8_0_0>(tag)
                   : InstanciateurNetXiOV<TNetProtectionCours>(tag);
    });
}

}  // namespace orv
