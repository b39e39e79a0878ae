/*
 * Moves room attendants between the base and a table in both directions, from one column catalogue
 * that the two share. The export lists the attendants once at the start, then refills the same
 * bound fields for each line. The import settles on a person for each line, by CAS identifier and
 * then by name, creates one when neither fits, writes the differing values through the staff
 * service and attaches the rooms last. Fields must be declared before a run starts, since both
 * directions work through the pointers bound at that time.
 */
#include "exchange/tables/ImportExportLogisticien.h"

#include "exchange/planning/RechercheCreationOV.h"
#include "exchange/tables/ColonnesTable.h"
#include "exchange/tables/ValeursLigneImport.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/RelationsRessource.h"
#include "model/queries/RequetesRessources.h"
#include "model/reference/ListesPersonnes.h"
#include "model/reference/Personnel.h"
#include "model/schema/BaseXiOV.h"
#include "model/visu/RequetesVisu.h"
#include "platform/Locale.h"

namespace orv {

ORV_RESOURCESTRING(ExportLogisticien_RS_Numero, u"N° d'appariteur");
ORV_RESOURCESTRING(ExportLogisticien_RS_Civilite, u"Civilité");
ORV_RESOURCESTRING(ExportLogisticien_RS_Nom, u"Nom");
ORV_RESOURCESTRING(ExportLogisticien_RS_Prenom, u"Prénom");
ORV_RESOURCESTRING(ExportLogisticien_RS_CAS, u"Identifiant CAS");
ORV_RESOURCESTRING(ExportLogisticien_RS_NewCAS, u"Nouvel identifiant CAS");
ORV_RESOURCESTRING(ExportLogisticien_RS_Email, u"Adresse e-mail");
ORV_RESOURCESTRING(ExportLogisticien_RS_Fixe, u"Téléphone fixe");
ORV_RESOURCESTRING(ExportLogisticien_RS_Mobile, u"Téléphone portable");
ORV_RESOURCESTRING(ExportLogisticien_RS_Salles, u"Salles attitrées");

namespace {

// Built once, at the first call, and read by the list views and the declarations of both
// directions. The first kind of a row serves the export, the second the import. A row without a
// kind for one direction is declared by hand there when it needs a special field: CAS, NOM and
// PRENOM sit in a composite on import, and Salles is a list.
const TColonnesTable& ColonnesLogisticien() {
    using enum TypeGenreColonne;
    static const TColonnesTable c = {
        {u"NUMERO", &ExportLogisticien_RS_Numero, 10, Chaine},
        {u"CIVILITE", &ExportLogisticien_RS_Civilite, 25, Chaine, Chaine},
        {u"NOM", &ExportLogisticien_RS_Nom, 255, Chaine},
        {u"PRENOM", &ExportLogisticien_RS_Prenom, 255, Chaine},
        {u"CAS", &ExportLogisticien_RS_CAS, 80, Chaine, Aucun, u"ID_CAS"},
        {u"NewCAS", &ExportLogisticien_RS_NewCAS, 80, Aucun, Chaine},
        {u"EMAIL", &ExportLogisticien_RS_Email, 60, Chaine, Chaine},
        {u"FIXE", &ExportLogisticien_RS_Fixe, 20, Chaine, Telephone},
        {u"MOBILE", &ExportLogisticien_RS_Mobile, 20, Chaine, Telephone, u"PORTABLE"},
        {u"Salles", &ExportLogisticien_RS_Salles, 255, Aucun, Aucun, u"SALLES"},
    };
    return c;
}

// Zero means no civility and is not looked up. A number whose article is absent also gives an
// empty string, so the export writes a blank cell.
QString NomCivilite(TBaseXiOV& ABase, uint32_t ACivilite) {
    const TypeCivilite* c =
        ACivilite ? ABase.ObjetRequis<TXiCivilite>()->GetPointeurArticle(ACivilite, TModeArticleAbsent::Nul)
                  : nullptr;
    return c ? c->Nom : QString();
}

// A staff call on the service of the base in the call under way; false when refused.
template <class F>
bool AppelPersonnel(TBaseXiOV* ABase, F&& AAppel) {
    return AppelerServiceDeLaBase<IServicePersonnel>(ABase, std::forward<F>(AAppel));
}

}  // namespace

// --- Export ---

TListeViewImportExportChamps TExportLogisticien::ConstruireListeViewChamps(bool) {
    return ColonnesLogisticien().Vue();
}

void TExportLogisticien::DeclarerChamps() {
    TExportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesLogisticien();
    c.DeclarerExport(*this);
    // The names given here must be those of the catalogue rows: each one ties a declared field to
    // the member that the line-by-line export fills.
    c.Lier(*this, u"NUMERO", FNumero, u"CIVILITE", FCivilite, u"NOM", FNom, u"PRENOM", FPrenom, u"CAS", FCAS,
           u"EMAIL", FEmail, u"FIXE", FFixe, u"MOBILE", FMobile);
    FSalles = c.Exporter<TChampExportListeSimple>(*this, u"Salles", false);
}

void TExportLogisticien::InitialiserExport(TCibleExport&) {
    // Set on the field class, not on one field, so it must come before the first line is
    // formatted.
    TChampImportExport::SetLocaleMode(LCID_FRANCAIS);
    // Zero and not one, because the counter is advanced before each line is read.
    FCptData = 0;
    FListePersonnes.clear();
    FXiBase->ObjetRequis<TXiPersonnel>()->ListeAppariteurs(FListePersonnes);
    if (FProgression) {
        FProgression->SetValeurMax(uint32_t(FListePersonnes.size()));
        FProgression->SetValeur(0);
    }
}

bool TExportLogisticien::ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) {
    if (++FCptData > int(FListePersonnes.size())) return false;
    // The fields live on from line to line. Without this reset, a person who can no longer be read
    // would go out with the values of the one before.
    for (TChampExportString* c : {FCivilite, FNom, FPrenom, FCAS, FEmail, FFixe, FMobile})
        c->InitialiserValeur();
    FSalles->FVal.clear();
    // The line's rank in this export, not the person's number in the base, which is n below.
    FNumero->FVal = QString::number(FCptData);
    const uint32_t n = FListePersonnes[size_t(FCptData - 1)];
    const TypePersonnel* p =
        FXiBase->ObjetRequis<TXiPersonnel>()->GetPointeurArticle(n, TModeArticleAbsent::Nul);
    // An attendant gone since the list was made still gives a line holding its number alone, so
    // the count stays in step with the list.
    if (!p) return true;
    FCivilite->FVal = NomCivilite(*FXiBase, p->NumeroCivilite);
    FNom->FVal = p->Nom;
    FPrenom->FVal = p->Prenoms;
    FCAS->FVal = p->IdentifiantCAS;
    FEmail->FVal = p->Email;
    FFixe->FVal = p->TelephoneFixe;
    // The number only: the prefix goes neither out nor in.
    FMobile->FVal = p->TelephonePortable.Numero;
    auto* visu = FXiBase->ObjetRequis<TRequetesVisuSalle>();
    // The label is asked with both the room's name and its group, which lets the import find the
    // group again.
    const TypeParametresAffichage affichage{TypeParametreAffichage::PAI_Nom,
                                            TypeParametreAffichage::PAI_GroupeSalle};
    for (const uint32_t salle :
         FXiBase->ObjetRequis<TXiRelationLogisticienSalle>()->ListerSallesDeLogisticien(n)) {
        QString texte;
        visu->GetLibelle(salle, affichage, QString(), texte);
        FSalles->FVal.append(texte);
    }
    return true;
}

TypeListeString TExportLogisticien::GetNomRefChampsParNomColonneAffichage(const QString&) {
    return {};
}

// --- Import ---

TImportLogisticien::TImportLogisticien(TBaseXiOV* ABase) : TImportOV(ABase) {}
TImportLogisticien::~TImportLogisticien() = default;

const std::vector<TypeViewImportExportPRS>& TImportLogisticien::ListeViewChamps() {
    return ColonnesLogisticien().Lignes();
}

void TImportLogisticien::DeclarerChamps() {
    TImportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesLogisticien();
    auto cas = c.ImporterAvecLargeur<TChampImportString>(u"CAS", false);
    auto nom = c.ImporterAvecLargeur<TChampImportString>(u"NOM", true);
    auto prenom = c.ImporterAvecLargeur<TChampImportString>(u"PRENOM", true);
    // The pointers are taken before the fields are moved into the composites: after std::move
    // these locals are null, while the objects live on under their new owner.
    FCAS = cas.get();
    FNom = nom.get();
    FPrenom = prenom.get();
    std::vector<std::unique_ptr<TChampImportExport>> nomEtPrenom;
    nomEtPrenom.push_back(std::move(nom));
    nomEtPrenom.push_back(std::move(prenom));
    std::vector<std::unique_ptr<TChampImportExport>> idOuNom;
    // Two ways to name a person: the identifier, or the name together with the first names. The
    // lookup below follows the same split.
    idOuNom.push_back(std::move(cas));
    idOuNom.push_back(TChampImportExport::CreateComposite<TChampImportComposite>(std::move(nomEtPrenom),
                                                                                 u"NomEtPrenom"_qs, false));
    AjouterChamp(
        TChampImportExport::CreateComposite<TChampImportComposite>(std::move(idOuNom), u"IdOuNom"_qs, true));
    c.DeclarerImport(*this);
    c.Lier(*this, u"CIVILITE", FCivil, u"NewCAS", FNewCAS, u"EMAIL", FEmail, u"FIXE", FFixe, u"MOBILE",
           FMobile);
    FSalles = c.AjouterImportAvecLargeur<TChampImportSalles>(*this, u"Salles", false);
}

void TImportLogisticien::InitialiserImport(TCorrespondanceImport& ACorresp) {
    TImportOV::InitialiserImport(ACorresp);
    FNbLigneIgnoree = 0;
    // Made at the first run and kept for the following ones. The civility, room and group lookups
    // all go through it.
    if (!FRecherche && FXiBase) FRecherche = std::make_unique<TRechercheCreationOV>(*FXiBase);
}

bool TImportLogisticien::ValiderTuple(int, TCorrespondanceImport& ACorresp, const TypeHandlerImportExport&) {
    // Leaves before the lookup, because the lookup itself can create a person.
    if (FEnSimulation) return true;
    bool cree = false;
    const uint32_t personnel = TrouverOuCreer(ACorresp, cree);
    if (personnel == 0) return false;
    if (cree) AjouterCreationEntite(u"Logisticien"_qs, true);
    bool modifie = false, erreurCAS = false;
    MettreAJour(personnel, ACorresp, modifie, erreurCAS);
    // A person made by this line counts as a creation only, even when his e-mail or telephone was
    // then written as a change.
    if (!cree && modifie) AjouterModificationEntite(u"Logisticien"_qs, true);
    // The conflict has a tally of its own, on the creation or the modification side according to
    // how the person was obtained. It does not refuse the line.
    if (erreurCAS) {
        if (cree)
            AjouterCreationEntite(u"ErrIdCAS"_qs, false);
        else
            AjouterModificationEntite(u"ErrIdCAS"_qs, false);
    }
    if (ChampRenseigne(FSalles, ACorresp)) AssocierSalles(personnel, ACorresp);
    return true;
}

// Example: the line bears identifier X with the name Durand Luc, but X belongs to Durand Paul. The
// identifier match is dropped, Durand Luc is searched by name and created if absent. The update
// step then sees X held by another person and reports the conflict instead of writing it.
uint32_t TImportLogisticien::TrouverOuCreer(const TCorrespondanceImport& ACorresp, bool& ACree) {
    ACree = false;
    auto& personnels = *FXiBase->ObjetRequis<TXiPersonnel>();
    const QString cas = ValeurRenseignee(FCAS, ACorresp), nom = ValeurRenseignee(FNom, ACorresp),
                  prenom = ValeurRenseignee(FPrenom, ACorresp);
    if (!cas.isEmpty()) {
        // Any staff member of that identifier, attendant or not: the identifier is unique
        // among all staff, so another could never be given it here.
        const uint32_t n = personnels.ChercherParIdentifiantCAS(cas);
        const TypePersonnel* p = n ? personnels.GetPointeurArticle(n, TModeArticleAbsent::Nul) : nullptr;
        // An empty name or first name in the line contradicts nothing, so an identifier alone is
        // enough to find someone already known.
        if (p && (nom.isEmpty() || AnsiSameText(nom, p->Nom)) &&
            (prenom.isEmpty() || AnsiSameText(prenom, p->Prenoms)))
            return n;
    }
    // An unknown identifier cannot create anyone by itself: both name parts are needed to search
    // or create, and 0 makes the caller refuse the line.
    if (nom.isEmpty() || prenom.isEmpty()) return 0;
    // The staff's key on name and first names is unique (case ignored): one at most bears
    // them, whatever his kind, and a new one of that name could not be made.
    if (const uint32_t n = personnels.ChercherParNomPrenoms(nom, prenom)) return n;
    // None of that name: a new one.
    TNumero<TXiPersonnel> cree;
    if (!AppelPersonnel(FXiBase, [&](IServicePersonnel& s) { s.Creer(nom, prenom, cree); })) return 0;
    // Creation is reported only when the service gave a number, so a zero result is not counted.
    ACree = cree != 0;
    return cree;
}

// Each filled value is compared with the stored one and the service is called only for a
// difference, so importing the same table twice changes nothing the second time. A refused call
// does not stop the values that follow.
void TImportLogisticien::MettreAJour(uint32_t APersonnel, const TCorrespondanceImport& ACorresp,
                                     bool& AModifie, bool& AErreurCAS) {
    auto& personnels = *FXiBase->ObjetRequis<TXiPersonnel>();
    // Fetches the article anew at each call, so that comparisons made after a service call see
    // what it wrote.
    const auto lire = [&]() -> const TypePersonnel* {
        return personnels.GetPointeurArticle(APersonnel, TModeArticleAbsent::Nul);
    };
    const TypePersonnel* p = lire();
    if (!p) return;
    // Only an accepted call marks the person as modified, and a later refusal does not clear the
    // mark.
    const auto changer = [&](auto&& AAppel) {
        if (AppelPersonnel(FXiBase, AAppel)) AModifie = true;
    };
    if (ChampRenseigne(FCivil, ACorresp)) {
        bool cree = false;
        const uint32_t civilite = FRecherche->TrouverOuCreerCivilite(FCivil->Val(), cree);
        if (cree) AjouterCreationEntite(u"Civilite"_qs, false);
        // Compared by number once the text has been resolved. Zero means that no civility was
        // found or made, and the present one is kept.
        if (civilite && civilite != p->NumeroCivilite)
            changer([&](IServicePersonnel& s) { s.ModifierCivilite(APersonnel, civilite); });
        p = lire();
    }

    // The CAS identifier: one another staff member holds is counted, never written.
    const QString ancien = p->IdentifiantCAS;
    // The new identifier has priority. The plain one mostly serves to find the person, and is
    // written only to someone who has none.
    const QString newCAS = ValeurRenseignee(FNewCAS, ACorresp), cas = ValeurRenseignee(FCAS, ACorresp);
    // The person himself is excluded, so his own identifier is not taken for a conflict.
    const auto autreTitulaire = [&](const QString& AIdentifiant) {
        const uint32_t t = personnels.ChercherParIdentifiantCAS(AIdentifiant);
        return t != 0 && t != APersonnel;
    };
    // With A stored and B as the new identifier, A is cleared and B set. If B is refused, A is set
    // again and the person is not marked as modified by this step.
    if (!newCAS.isEmpty() && newCAS != ancien) {
        if (autreTitulaire(newCAS)) {
            AErreurCAS = true;
        } else {
            // The service sets an identifier once: the old one is cleared first, and put back
            // when the new one is refused, so that he is never left without one.
            const auto poser = [&](const QString& AIdentifiant) {
                return AppelPersonnel(FXiBase, [&](IServicePersonnel& s) {
                    s.ModifierIdentifiantCAS(APersonnel, AIdentifiant);
                });
            };
            // Someone without an identifier needs no clearing, so the call is skipped. If the
            // clearing is refused, the new value is not tried.
            if (ancien.isEmpty() || poser(QString())) {
                if (poser(newCAS))
                    AModifie = true;
                else if (!ancien.isEmpty())
                    poser(ancien);
            }
        }
    } else if (!cas.isEmpty() && ancien.isEmpty()) {
        if (autreTitulaire(cas))
            AErreurCAS = true;
        else
            changer([&](IServicePersonnel& s) { s.ModifierIdentifiantCAS(APersonnel, cas); });
    }

    p = lire();
    if (!p) return;
    if (ChampRenseigne(FEmail, ACorresp) && FEmail->Val() != p->Email)
        changer([&](IServicePersonnel& s) { s.ModifierEmail(APersonnel, FEmail->Val()); });
    if (ChampRenseigne(FFixe, ACorresp) && FFixe->Val() != p->TelephoneFixe)
        changer([&](IServicePersonnel& s) { s.ModifierTelephoneFixe(APersonnel, FFixe->Val()); });
    // Only the number is compared and written, as in the export, so the stored prefix stays as it
    // is.
    if (ChampRenseigne(FMobile, ACorresp) && FMobile->Val() != p->TelephonePortable.Numero)
        changer([&](IServicePersonnel& s) { s.ModifierTelephonePortableNumero(APersonnel, FMobile->Val()); });
}

// Gathers the rooms first and hands them over in a single service call.
void TImportLogisticien::AssocierSalles(uint32_t APersonnel, const TCorrespondanceImport&) {
    TCardinalDynArray salles;
    for (int i = 0; i < FSalles->NbValeurs(); ++i) {
        const QString nom = FSalles->GetSalle(i).trimmed();
        if (nom.isEmpty()) continue;
        bool cree = false;
        const uint32_t salle = FRecherche->TrouverOuCreerSalle(nom, QString(), cree);
        if (cree) AjouterCreationEntite(u"Salle"_qs, false);
        // A room neither found nor made is left out without stopping the others.
        if (salle == 0) continue;
        if (const QString groupe = FSalles->GetGroupe(i).trimmed(); !groupe.isEmpty()) {
            const uint32_t g = FRecherche->TrouverOuCreerGroupeDeSalles(groupe, QString(), cree);
            if (cree) AjouterCreationEntite(u"GroupeSalle"_qs, false);
            // The room is attached only when its present group differs. If the group cannot be
            // had, the room is still given to the attendant.
            if (g && FXiBase->ObjetRequis<TRequetesSalles>()->GroupeDeSalle(salle) != g)
                FRecherche->RattacherSalleAuGroupe(g, salle);
        }
        salles.append(salle);
    }
    // A cell holding only blanks yields no room and makes no call, which leaves the present rooms
    // as they are.
    if (!salles.isEmpty())
        AppelPersonnel(FXiBase, [&](IServicePersonnel& s) { s.AssocierLesSalles(APersonnel, salles); });
}

}  // namespace orv
