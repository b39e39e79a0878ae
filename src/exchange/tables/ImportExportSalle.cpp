/*
 * Exports the rooms and imports them back, both directions drawing on one column table. On export,
 * the fields are declared, the list of rooms is fixed once at the start, then each call for a line
 * advances two counters, room and line within the room, and refills the fields only when the room
 * changes. On import, a line finds or creates its room by identifier or name, and the stored
 * values are then compared with the given ones so that services are called for differences. The
 * field pointers are set by the declaration methods, which must therefore run before lines are
 * handled.
 */
#include "exchange/tables/ImportExportSalle.h"

#include "exchange/planning/RechercheCreationOV.h"
#include "exchange/tables/ColonnesTable.h"
#include "exchange/tables/ValeursLigneImport.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresSite.h"
#include "model/planning/Partition.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "placement/ops/Occupation.h"
#include "placement/ops/OperationsRessources.h"
#include "placement/ops/Parcours.h"

namespace orv {

// The column table holds these captions by address, while the code below finds its columns by key
// such as "NUMERO", so rewording a caption leaves the field bindings untouched.
ORV_RESOURCESTRING(ExportSalle_RS_Numero, u"N° de salle");
ORV_RESOURCESTRING(ExportSalle_RS_Code, u"Code");
ORV_RESOURCESTRING(ExportSalle_RS_Nom, u"Nom");
ORV_RESOURCESTRING(ExportSalle_RS_LibLong, u"Libellé long");
ORV_RESOURCESTRING(ExportSalle_RS_Famille, u"Famille");
ORV_RESOURCESTRING(ExportSalle_RS_Capacite, u"Capacité");
ORV_RESOURCESTRING(ExportSalle_RS_Nombre, u"Nombre");
ORV_RESOURCESTRING(ExportSalle_RS_UID, u"UID-Identifiant");
ORV_RESOURCESTRING(ExportSalle_RS_NewUID, u"Nouvel UID-Identifiant");
ORV_RESOURCESTRING(ExportSalle_RS_AnTaux, u"Occupation : Taux");
ORV_RESOURCESTRING(ExportSalle_RS_AnDuree, u"Occupation : Durée de cours");
ORV_RESOURCESTRING(ExportSalle_RS_AnVol, u"Occupation : Volume horaire");
ORV_RESOURCESTRING(ExportSalle_RS_PerTaux, u"Occ. période : Taux");
ORV_RESOURCESTRING(ExportSalle_RS_PerDuree, u"Occ. période : Durée");
ORV_RESOURCESTRING(ExportSalle_RS_PerVol, u"Occ. période : Volume");
ORV_RESOURCESTRING(ExportSalle_RS_Proprio, u"Propriétaire");
ORV_RESOURCESTRING(ExportSalle_RS_Site, u"Site");
ORV_RESOURCESTRING(ExportSalle_RS_Resa, u"Accessible réservation");

namespace {

using TGenre = TypeGenreRessource;

// After the width come the field type for the export, then the one for the import. A side marked
// Aucun is either built by hand in that side's DeclarerChamps, because it needs a special class or
// extra arguments, or has no field there: NEW_ID is never exported and NUMERO never imported.
const TColonnesTable& ColonnesSalle() {
    using enum TypeGenreColonne;
    // The order of the rows matters: the occupation range below is given by position, so adding,
    // removing or moving a row before PER_VOL means adjusting both bounds.
    static const TColonnesTable c = {
        {u"NUMERO", &ExportSalle_RS_Numero, 10, Chaine},
        {u"CODE", &ExportSalle_RS_Code, 16},
        {u"NOM", &ExportSalle_RS_Nom, 30},
        {u"LIBLONG", &ExportSalle_RS_LibLong, 73, Aucun, Chaine},
        {u"FAMILLES", &ExportSalle_RS_Famille, 62, Aucun, Aucun, u"FAMILLE"},
        {u"CAPACITE", &ExportSalle_RS_Capacite, 8, Entier, Aucun, u"CAPA"},
        {u"NOMBRE", &ExportSalle_RS_Nombre, 8, Entier, Aucun, u"NBOCC"},
        {u"ID_EXT", &ExportSalle_RS_UID, 80, Chaine, Aucun, u"UID"},
        {u"NEW_ID", &ExportSalle_RS_NewUID, 80, Aucun, Chaine},
        {u"AN_TAUX", &ExportSalle_RS_AnTaux, 8, Aucun, Aucun, u"OCCTAUX"},
        {u"AN_DUREE", &ExportSalle_RS_AnDuree, 8, Aucun, Aucun, u"OCCDUREE"},
        {u"AN_VOL", &ExportSalle_RS_AnVol, 16, Aucun, Aucun, u"OCCVOL"},
        {u"PER_TAUX", &ExportSalle_RS_PerTaux, 8, Aucun, Aucun, u"OCCPETAUX"},
        {u"PER_DUREE", &ExportSalle_RS_PerDuree, 8, Aucun, Aucun, u"OCCPEDUREE"},
        {u"PER_VOL", &ExportSalle_RS_PerVol, 16, Aucun, Aucun, u"OCCPEVOL"},
        {u"PROPRIO", &ExportSalle_RS_Proprio, 32, Chaine, Aucun, u"PROP"},
        {u"SITE", &ExportSalle_RS_Site, 30},
        {u"AVECRESA", &ExportSalle_RS_Resa, 8, Booleen, Booleen},
    };
    return c;
}

// Rows 10 to 15 of the list.
constexpr size_t cPremiereOccupation = 9, cDerniereOccupation = 14;

// False without a base or without site parameters in it. Both DeclarerChamps ask this, and leave
// FSite null when the answer is no.
bool SitesGeres(TBaseXiOV* ABase) {
    const TParametresSite* sites = ABase ? ABase->Objet<TParametresSite>() : nullptr;
    return sites && sites->EstActive();
}

}  // namespace

// --- Export ---

TListeViewImportExportChamps TExportSalle::ConstruireListeViewChamps(bool ASurModeAutomatique) {
    // Works on a copy of the view, so the shared table stays whole. The occupation slots are
    // blanked rather than erased, which keeps the later positions: SITE stays at index 16 in both
    // modes.
    TListeViewImportExportChamps l = ColonnesSalle().Vue();
    if (ASurModeAutomatique)
        for (size_t i = cPremiereOccupation; i <= cDerniereOccupation; ++i) l[i] = {};
    return l;
}

void TExportSalle::DeclarerChamps() {
    TExportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesSalle();
    c.DeclarerExport(*this);
    // Binds the members to columns that have an export type in the table; the remaining ones are
    // made one by one below.
    c.Lier(*this, u"NUMERO", FNumero, u"ID_EXT", FIdent, u"PROPRIO", FProprio, u"CAPACITE", FCapacite,
           u"NOMBRE", FNombre, u"AVECRESA", FResa);
    FCode = c.Exporter<TChampExportSalleOV>(*this, u"CODE", false, FXiBase);
    FNom = c.Exporter<TChampExportSalleOV>(*this, u"NOM", false, FXiBase);
    FLibLong = c.Exporter<TChampExportLibelleSalleOV>(*this, u"LIBLONG", false, FXiBase);
    FFamilles =
        c.Exporter<TChampExportFamillesOV>(*this, u"FAMILLES", TypeGenreFamilles::GF_Salles, true, FXiBase);
    // The occupations stay empty: the engine computes none.
    for (const char16_t* nom : {u"AN_TAUX", u"AN_DUREE", u"AN_VOL"})
        c.Exporter<TChampExportOccAnnuelleOV>(*this, nom, false);
    for (const char16_t* nom : {u"PER_TAUX", u"PER_DUREE", u"PER_VOL"})
        c.Exporter<TChampExportOccPeriodeOV>(*this, nom, false);
    FSite = SitesGeres(FXiBase) ? c.Exporter<TChampExportSiteOV>(*this, u"SITE", false, FXiBase) : nullptr;
}

// Rewinds the export, so the same object can run again: the room counter goes back before the
// first room and the line counter to 1.
void TExportSalle::InitialiserExport(TCibleExport&) {
    TChampImportExport::SetLocaleMode(LCID_FRANCAIS);
    FCptData = 0;
    FCptSsLigne = 1;
    FListeSalles.clear();
    // Automatic mode sorts the rooms by name and code straight from the resource table. Otherwise
    // the display order is wanted, which takes an occupation built on a planning walk; both are
    // needed only while the list is made.
    if (SurExportAutomatique()) {
        std::vector<uint32_t> salles;
        auto& ressources = *FXiBase->ObjetRequis<TXiRessource>();
        ressources.ListerRessourcesDeGenre(TGenre::Salle, salles);
        ressources.TrierParGenreNomCode(salles, FListeSalles);
    } else {
        TParcoursPlanning parcours(*FXiBase);
        TOccupationRessource occupation(parcours);
        FListeSalles =
            TOperationsRessources(occupation).ListeRessourcesDeGenreOrdreAffichage(TGenre::Salle, true);
    }
    // The progress bar is optional, and its maximum counts rooms, not lines, of which a room may
    // have several.
    if (FProgression) {
        FProgression->SetValeurMax(uint32_t(FListeSalles.size()));
        FProgression->SetValeur(0);
    }
}

// Steps to the next line, or returns false once the rooms are used up. The families field is
// passed on only when its column is mapped, since otherwise it must not lead to extra lines.
bool TExportSalle::ProchainTupleExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp) {
    const bool uneParLigne = ACible.GetOptionsFormat()->FOptionListe == tfelUneParLigne;
    if (!AvancerLigneParFamilles(FCptData, FCptSsLigne, int(FListeSalles.size()), uneParLigne,
                                 ACorresp.ConcerneChamp(FFamilles) ? FFamilles : nullptr))
        return false;
    // A room's fields are filled on its first line only. With FCptData at 3 and FCptSsLigne at 2,
    // the third room is not read again and just the number is recomputed.
    if (FCptSsLigne == 1) RemplirLigne(ACible);
    FNumero->FVal = NumeroLigneParFamilles(FCptData, FCptSsLigne, uneParLigne);
    return true;
}

void TExportSalle::RemplirLigne(TCibleExport& ACible) {
    // FCptData counts from 1 and the list from 0: room 1 is FListeSalles[0]. Calling this before
    // the first advance would read outside the list.
    const uint32_t n = FListeSalles[size_t(FCptData - 1)];
    const TypeRessource& r = *FXiBase->ObjetRequis<TXiRessource>()->GetPointeurArticleExistant(n);
    FIdent->FVal = r.Identifiant;
    // Code and name are emptied before being set, so that no text of the previous room can remain.
    FCode->FVal.clear();
    FCode->SetValeurCode(n);
    FNom->FVal.clear();
    FNom->SetValeurNom(n);
    FLibLong->SetValeur(n);
    FFamilles->SetValeur(*ACible.GetOptionsFormat(), n, -1);
    FCapacite->FVal = r.EffectifSaisi;
    FNombre->FVal = r.NombreSalles;
    // Owner 0 means none, and a number whose user record is absent gives null instead of an error;
    // both export an empty name.
    const TypeCopieUtilisateur* proprio =
        r.Proprietaire ? FXiBase->ObjetRequis<TXiCopieUtilisateur>()->GetPointeurArticle(
                             r.Proprietaire, TModeArticleAbsent::Nul)
                       : nullptr;
    FProprio->FVal = proprio ? proprio->Nom : QString();
    FResa->SetVal(r.AccessibleALAReservation);
    if (FSite) FSite->SetValeur(r.NumeroSite);
}

TypeListeString TExportSalle::GetNomRefChampsParNomColonneAffichage(const QString&) {
    return {};
}

// --- Import ---

const std::vector<TypeViewImportExportPRS>& TImportSalle::ListeViewChamps() {
    return ColonnesSalle().Lignes();
}

void TImportSalle::DeclarerChamps() {
    TImportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesSalle();
    auto ident = c.ImporterAvecLargeur<TChampImportString>(u"ID_EXT", false);
    auto nom = c.ImporterAvecLargeur<TChampImportSalle>(u"NOM", false);
    // The raw pointers are taken before the moves below, which empty the local unique_ptrs. The
    // composite then owns the fields, and the members only refer to them.
    FIdent = ident.get();
    FNomSalle = nom.get();
    FNom = FNomSalle;
    std::vector<std::unique_ptr<TChampImportExport>> cle;
    cle.push_back(std::move(ident));
    cle.push_back(std::move(nom));
    // Each half of the key is optional but the composite is mandatory, so a room may be designated
    // by its identifier, its name or both.
    AjouterChamp(TChampImportExport::CreateComposite<TChampImportComposite>(std::move(cle), u"CLE"_qs, true));
    c.DeclarerImport(*this);
    c.Lier(*this, u"NEW_ID", FNewId, u"LIBLONG", FLibLong, u"AVECRESA", FResa);
    FCode = c.AjouterImportAvecLargeur<TChampImportSalle>(*this, u"CODE", false);
    FFamille = c.AjouterImport<TChampImportFamillesOV>(*this, u"FAMILLES", false,
                                                       TypeGenreFamilles::GF_Salles, FXiBase);
    FCapacite = c.AjouterImport<TChampImportInteger>(*this, u"CAPACITE", false, 0, 99999, 0);
    FNombre = c.AjouterImport<TChampImportInteger>(*this, u"NOMBRE", false, 0, 99, 1);
    FProprio = c.AjouterImport<TChampImportProprietaireOV>(*this, u"PROPRIO", false, FXiBase);
    FProprio->SetLongueurMax(c.Largeur(u"PROPRIO"));
    FSite =
        SitesGeres(FXiBase) ? c.AjouterImportAvecLargeur<TChampImportString>(*this, u"SITE", false) : nullptr;
}

// Handles one line: a dry run accepts it before anything is looked up or created. A false result
// does not undo earlier steps, so a room created here stays even if its update is refused.
bool TImportSalle::ValiderTuple(int, TCorrespondanceImport& ACorresp, const TypeHandlerImportExport&) {
    if (FEnSimulation) return true;
    const QString ident = Valeur(FIdent, ACorresp);
    const bool avecNom = Renseigne(FNomSalle, ACorresp);
    // A code alone does not designate a room.
    if (ident.isEmpty() && !avecNom) return false;
    const QString nom = avecNom ? FNomSalle->Salle() : QString();
    const QString code = Renseigne(FCode, ACorresp) ? FCode->Salle() : QString();
    bool cree = false;
    const uint32_t salle = FRecherche->TrouverOuCreerSalleParIdentifiant(nom, code, ident, cree);
    if (salle == 0) return false;
    if (cree) AjouterCreationEntite(u"Salle"_qs, true);
    bool modifie = false;
    const bool statut = MettreAJour(salle, cree, ACorresp, modifie);
    // A new room is reported as a creation only, never also as a modification. For an existing one
    // the report depends on what was written, not on the status: an identifier changed before a
    // refused record write still counts.
    if (!cree && modifie) AjouterModificationEntite(u"Salle"_qs, true);
    return statut;
}

// Applies the line in order: identifier, record, long label, families, group. Only a refused
// identifier or record write returns false and stops the rest; AModifie is raised as soon as a
// write succeeds.
bool TImportSalle::MettreAJour(uint32_t ASalle, bool ACree, const TCorrespondanceImport& ACorresp,
                               bool& AModifie) {
    auto& ressources = *FXiBase->ObjetRequis<TXiRessource>();
    const auto ecrire = [&](uint32_t ANumero, TypeRessource& ARessource) {
        return AppelerServiceDeLaBase<IServiceRessource>(
            FXiBase, [&](IServiceRessource& s) { s.Modifier(ANumero, ARessource); });
    };
    // Read in place: the record is copied only when something is to be written.
    const TypeRessource* actuel = ressources.GetPointeurArticleExistant(ASalle);
    // A new identifier renames; the line's own one only fills a room that has none.
    const QString newId = Valeur(FNewId, ACorresp), id = Valeur(FIdent, ACorresp);
    // With "A1" stored, a new identifier "B2" gives "B2", while a line identifier "C3" alone
    // changes nothing. With none stored and no new identifier, "C3" is taken. Empty here means
    // nothing to write.
    QString identifiant;
    if (!newId.isEmpty() && newId != actuel->Identifiant)
        identifiant = newId;
    else if (!id.isEmpty() && actuel->Identifiant.isEmpty())
        identifiant = id;
    if (!identifiant.isEmpty()) {
        if (!AppelerServiceDeLaBase<IServiceRessource>(
                FXiBase, [&](IServiceRessource& s) { s.ModifierIdentifiant(ASalle, identifiant); }))
            return false;
        AModifie = true;
        // The service has just changed the record, so the pointer is fetched again before the
        // comparisons below.
        actuel = ressources.GetPointeurArticleExistant(ASalle);
    }

    const bool avecNom = Renseigne(FNomSalle, ACorresp), avecCode = Renseigne(FCode, ACorresp);
    const bool avecCapacite = Renseigne(FCapacite, ACorresp), avecNombre = Renseigne(FNombre, ACorresp);
    const bool avecResa = ACorresp.ConcerneChamp(FResa);
    // A value counts only when the line supplies it and it differs. With 30 stored as capacity, an
    // unfilled cell or 30 leaves this false, and 35 makes it true.
    const bool valeurs = (avecCode && FCode->Salle() != actuel->Code) ||
                         (avecNom && FNomSalle->Salle() != actuel->Nom) ||
                         (avecCapacite && FCapacite->Val() != actuel->EffectifSaisi) ||
                         (avecNombre && FNombre->Val() != actuel->NombreSalles) ||
                         (avecResa && FResa->Val() != actuel->AccessibleALAReservation);
    // 0 stands for no owner given, so an import can replace an owner but not remove one.
    const uint32_t proprio = Renseigne(FProprio, ACorresp) ? FProprio->RefUser() : 0;
    uint32_t site = 0;
    if (Renseigne(FSite, ACorresp)) {
        bool cree = false;
        // The site is resolved even if the room ends up not taking it, because a group created
        // further down receives it too.
        site = FRecherche->TrouverOuCreerSite(FSite->Val(), cree);
        if (cree) AjouterCreationEntite(u"Site"_qs, false);
    }
    // The rooms of a group keep the group's site.
    const bool avecSite = site && site != actuel->NumeroSite &&
                          FXiBase->ObjetRequis<TRequetesSalles>()->GroupeDeSalle(ASalle) == 0;
    if (valeurs || (proprio && proprio != actuel->Proprietaire) || avecSite) {
        // The copy carries over the fields the line does not mention, and one write covers values,
        // owner and site, so they are accepted or refused together.
        TypeRessource r = *actuel;
        if (valeurs) {
            if (avecCode) r.Code = FCode->Salle();
            if (avecNom) r.Nom = FNomSalle->Salle();
            if (avecCapacite) r.EffectifSaisi = FCapacite->Val();
            if (avecNombre) r.NombreSalles = FNombre->Val();
            if (avecResa) r.AccessibleALAReservation = FResa->Val();
        }
        if (proprio) r.Proprietaire = proprio;
        if (avecSite) r.NumeroSite = site;
        if (!ecrire(ASalle, r)) return false;
        AModifie = true;
    }

    // The long label, written only when it differs, so that an unchanged line calls nothing.
    auto& libelles = *FXiBase->ObjetRequis<TXiLibelleSalle>();
    const uint32_t libelle = libelles.ChercherLibelleDeSalle(ASalle);
    const auto poserLibelle = [&](const QString& ATexte) {
        return AppelerServiceDeLaBase<IServiceSalle>(FXiBase, [&](IServiceSalle& s) {
            TNumero<TXiLibelleSalle> n;
            s.AjouterLibelleSalle(ASalle, ATexte, ACree, n);
        });
    };
    if (Renseigne(FLibLong, ACorresp)) {
        // The call stands on the left of the "or" so that it runs even when AModifie is already
        // true; the other way round, the short circuit would skip the label.
        if (!libelle || libelles.GetPointeurArticleExistant(libelle)->NomComplet != FLibLong->Val())
            AModifie = poserLibelle(FLibLong->Val()) || AModifie;
    } else if (ACree && !libelle) {
        // A room just created without a long label gets an empty one. This is part of the
        // creation, so AModifie is left alone.
        poserLibelle(QString());
    }
    if (Renseigne(FFamille, ACorresp)) FFamille->CreerEtAssocierFamilles(ASalle);

    // The group comes from the name's group part; the code's group part only completes it and
    // cannot bring in a group by itself.
    if (avecNom && !FNomSalle->Groupe().isEmpty()) {
        bool cree = false;
        const QString codeGroupe = avecCode ? FCode->Groupe() : QString();
        const uint32_t groupe =
            FRecherche->TrouverOuCreerGroupeDeSalles(FNomSalle->Groupe(), codeGroupe, cree);
        // Only a group created by this line takes the line's site and owner; an existing group
        // keeps its own.
        if (groupe && cree) {
            AjouterCreationEntite(u"GroupeSalle"_qs, false);
            TypeRessource g = *ressources.GetPointeurArticleExistant(groupe);
            if (site) g.NumeroSite = site;
            if (proprio) g.Proprietaire = proprio;
            if (site || proprio) ecrire(groupe, g);
        }
        // Attaches the room only if it is not already in that group, again with the call first so
        // that it is not skipped.
        if (groupe && FXiBase->ObjetRequis<TRequetesSalles>()->GroupeDeSalle(ASalle) != groupe)
            AModifie = FRecherche->RattacherSalleAuGroupe(groupe, ASalle) || AModifie;
    }
    return true;
}

}  // namespace orv
