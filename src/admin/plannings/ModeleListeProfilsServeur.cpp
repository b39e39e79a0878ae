/*
 * Decides what each planning row shows and which gestures the connected user may make, reading the
 * users-base tables afresh at each call. The object keeps a single state, the number of the
 * connected user; profiles are named by their record number, 0 standing for the creation row. A
 * gesture passes first through a request (rights), then through a check or question (state of the
 * planning), and last through the change, which calls a users-base service. Each step answers with
 * a decision or a bool, so the caller shows the messages and puts the questions. A profile that
 * can no longer be read stops the gesture without a message.
 */
#include "admin/plannings/ModeleListeProfilsServeur.h"

#include <algorithm>

#include "admin/frame/ContexteAdministration.h"
#include "admin/selection/SelectionPlanning.h"
#include "foundation/runtime/Format.h"
#include "model/interfaces/TraitementsBaseUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/users/ProfilsServeurPoste.h"

namespace orv {

namespace {

using C = TypeColonneProfil;

// Drops each U+0020, inside the text as well as at its ends: "49 500" becomes "49500". The
// parameter is a copy, so the caller's text stays as typed.
QString SansBlancsPlannings(QString ATexte) {
    ATexte.remove(u' ');
    return ATexte;
}

}  // namespace

// The rows follow the order of TypeColonneProfil, and the texts are loaded again at each call.
// Only the two shortened titles, "E." and "Administ.", carry a hint that spells them out.
std::vector<TColonneProfil> ColonnesProfils() {
    return {
        {C::Etat, u"Etat", 16, LoadResString(EcrListeProfilsServeur_RS_TitreEtat),
         LoadResString(EcrListeProfilsServeur_RS_BulleEtat)},
        {C::Nom, u"Nom", 150, LoadResString(SupSelectionPlanning_RS_Label), {}},
        {C::Base, u"Base", 150, LoadResString(EcrListeProfilsServeur_RS_TitreBase), {}},
        {C::Poste, u"Poste", 100, LoadResString(EcrListeProfilsServeur_RS_TitrePoste), {}},
        {C::Administrateurs, u"Administrateurs", 60,
         LoadResString(EcrListeProfilsServeur_RS_TitreAdministrateurs),
         LoadResString(EcrListeProfilsServeur_RS_BulleAdministrateurs)},
        {C::PortTcp, u"PortTcp", 60, LoadResString(EcrListeProfilsServeur_RS_TitrePort), {}},
    };
}

// Without the context's callback the number stays 0, which PeutCreer, EstSuperviseur and EstInvite
// treat as nobody connected. A model already built does not follow a later change of user.
TModeleListeProfilsServeur::TModeleListeProfilsServeur() {
    const TContexteAdministration& c = ContexteAdministration();
    FUtilisateur = c.UtilisateurConnecte ? c.UtilisateurConnecte() : 0;
}

TModeleListeProfilsServeur::TModeleListeProfilsServeur(uint32_t AUtilisateurCourant)
    : FUtilisateur(AUtilisateurCourant) {}

std::vector<uint32_t> TModeleListeProfilsServeur::Profils() const {
    TXiProfilServeur* profils = GetXiProfilServeur();
    return profils ? profils->ParNom() : std::vector<uint32_t>();
}

// The common gate of the methods that take a profile number: a missing table, the creation row's 0
// and a deleted record all give false. AProfil is to be used only after true.
bool TModeleListeProfilsServeur::LireProfil(uint32_t ANumero, TypeProfilServeur& AProfil) {
    TXiProfilServeur* profils = GetXiProfilServeur();
    return profils && ANumero != 0 && profils->EssayerLireArticle(ANumero, AProfil);
}

// Compares the profile's Ident, not its record number. An ident of 0 from the context means no
// planning in service, so the test on 0 keeps a profile whose Ident is 0 from matching it.
bool TModeleListeProfilsServeur::EstEnServiceIci(const TypeProfilServeur& AProfil) {
    const TContexteAdministration& c = ContexteAdministration();
    const uint32_t ident = c.IdentProfilServeurEnService ? c.IdentProfilServeurEnService() : 0;
    return ident != 0 && AProfil.Ident == ident;
}

bool TModeleListeProfilsServeur::EstSurCePoste(const TypeProfilServeur& AProfil) {
    const TContexteAdministration& c = ContexteAdministration();
    return !c.ProfilSurCePoste || c.ProfilSurCePoste(AProfil);
}

// Reads the user's record at each call, so a change of his flags counts at once. An unknown or
// unreadable user is not a supervisor.
bool TModeleListeProfilsServeur::EstSuperviseur() const {
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    TypeUtilisateur u;
    return utilisateurs && FUtilisateur != 0 && utilisateurs->EssayerLireArticle(FUtilisateur, u) &&
           TXiUtilisateur::EstSuperUtilisateur(u);
}

// Two signs are enough on their own: the number the table gives for the guest, or the kind
// GU_Invite in the record. The first needs no reading of the record.
bool TModeleListeProfilsServeur::EstInvite() const {
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    TypeUtilisateur u;
    return utilisateurs && FUtilisateur != 0 &&
           (FUtilisateur == utilisateurs->NumeroInvite() ||
            (utilisateurs->EssayerLireArticle(FUtilisateur, u) && u.GenreUtilisateur == GU_Invite));
}

// The guest test must stay ahead of the supervisor test: a guest whose record also passes for a
// super user would otherwise administer every planning.
bool TModeleListeProfilsServeur::EstAdministrateur(uint32_t AProfil) const {
    TXiAffectationUtilisateur* affectations = GetXiAffectationUtilisateur();
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    if (!affectations || !utilisateurs || !utilisateurs->ArticleExiste(FUtilisateur)) return false;
    // The guest only ever consults, whatever group a copy of the base gives it.
    if (EstInvite()) return false;
    return EstSuperviseur() || affectations->EstAdministrateur(FUtilisateur, AProfil);
}

// Same order as in EstAdministrateur: the guest is turned away before his flags are looked at, so
// AdminPotentiel gives him nothing.
bool TModeleListeProfilsServeur::PeutCreer() const {
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    TypeUtilisateur u;
    if (!utilisateurs || FUtilisateur == 0 || !utilisateurs->EssayerLireArticle(FUtilisateur, u))
        return false;
    if (EstInvite()) return false;
    return TXiUtilisateur::EstSuperUtilisateur(u) || u.AdminPotentiel;
}

QString TModeleListeProfilsServeur::TextePosteHote(const TypeProfilServeur& AProfil) {
    const uint32_t a = AProfil.AdresseHote.Adresse;
    if (a == 0) return {};
    // The address is kept in network order: its first byte in memory is the first shown.
    const auto* octets = reinterpret_cast<const uint8_t*>(&AProfil.AdresseHote.Adresse);
    return Format(u"%s (%d.%d.%d.%d)"_qs,
                  {AProfil.PosteHote, int(octets[0]), int(octets[1]), int(octets[2]), int(octets[3])});
}

// Walks through all the users and asks the assignments about each one. Super users are skipped
// because they administer without an assignment, so listing them would say nothing about this
// planning.
QString TModeleListeProfilsServeur::AdministrateursDuPlanning(uint32_t AProfil) {
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    TXiAffectationUtilisateur* affectations = GetXiAffectationUtilisateur();
    if (!utilisateurs || !affectations) return {};
    std::vector<std::pair<uint32_t, QString>> logins;
    for (uint32_t n : utilisateurs->ListeNumeros()) {
        TypeUtilisateur u;
        if (!utilisateurs->EssayerLireArticle(n, u)) continue;
        if (TXiUtilisateur::EstSuperUtilisateur(u) || u.GenreUtilisateur == GU_Invite ||
            n == utilisateurs->NumeroInvite())
            continue;
        if (affectations->EstAdministrateur(n, AProfil))
            logins.emplace_back(u.Ident, u.LoginUtilisateur.VersChaine());
    }
    // Sorts on Ident alone, which is a field of the record and not the number n used to read it.
    std::sort(logins.begin(), logins.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList textes;
    for (const auto& [ident, login] : logins) textes << login;
    return textes.join(u", "_qs);
}

// lastIndexOf gives -1 for a separator that is absent, so the largest of the three is the last one
// present. "C:\Data\a.db" has ":" at 1 and "\" at 7, and the text from 8 on is "a.db". With no
// separator, -1 + 1 = 0 keeps the whole text.
QString TModeleListeProfilsServeur::NomFichierBase(const QString& AChemin) {
    const qsizetype i =
        std::max({AChemin.lastIndexOf(u'\\'), AChemin.lastIndexOf(u'/'), AChemin.lastIndexOf(u':')});
    return AChemin.mid(i + 1);
}

// The state column has no text: its content is the picture named by ImageEtat, and its words are
// in the hint. The base is cut to its file name here, while BulleCellule gives the full path.
QString TModeleListeProfilsServeur::TexteCellule(uint32_t AProfil, TypeColonneProfil AColonne) const {
    TypeProfilServeur p;
    if (!LireProfil(AProfil, p)) return {};
    switch (AColonne) {
        case C::Etat:
            return {};
        case C::Nom:
            return p.Nom;
        case C::Base:
            return NomFichierBase(p.BaseAssociee);
        case C::Poste:
            return TextePosteHote(p);
        case C::Administrateurs:
            return AdministrateursDuPlanning(AProfil);
        case C::PortTcp:
            return p.PortTcpEcoute;
    }
    return {};
}

// The light background is settled in two passes, first by the state of the planning, then by the
// user's rights. A loaded planning not in service has Etat, Base and Poste light; a closed one
// only Base and Poste; one in service has all but Administrateurs. A profile that cannot be read
// gets the default drawing.
TDessinCelluleProfil TModeleListeProfilsServeur::DessinCellule(uint32_t AProfil,
                                                               TypeColonneProfil AColonne) const {
    TDessinCelluleProfil d;
    TypeProfilServeur p;
    if (!LireProfil(AProfil, p)) return d;
    const bool surCePoste = EstSurCePoste(p);
    d.Italique = !surCePoste;
    if (p.EnService)
        d.FondLeger = AColonne != C::Administrateurs;
    else if (p.Charge)
        d.FondLeger = AColonne != C::Nom && AColonne != C::Administrateurs && AColonne != C::PortTcp;
    else
        d.FondLeger = AColonne == C::Base || AColonne == C::Poste;
    // A known user who does not administer the planning gets the light shade on all its cells,
    // whatever the first pass chose. When the user's record does not exist, the shade of the first
    // pass stays.
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    if (utilisateurs && utilisateurs->ArticleExiste(FUtilisateur) && !EstSuperviseur() &&
        !EstAdministrateur(AProfil))
        d.FondLeger = true;
    // Independent of the column, so the whole row of this server's planning stands out.
    if (EstEnServiceIci(p)) {
        d.Gras = true;
        d.FondEnService = true;
    }
    // Only the host cell turns red, while the italic set above marks the whole row.
    d.TexteRouge = AColonne == C::Poste && !surCePoste;
    return d;
}

// EnService is tested before Charge, so a planning with both flags shows as published.
// BulleCellule and DessinCellule keep the same priority.
QString TModeleListeProfilsServeur::ImageEtat(const TypeProfilServeur& AProfil) {
    const bool ici = EstEnServiceIci(AProfil);
    if (AProfil.EnService) return ici ? u"PlanningPublieIci"_qs : u"PlanningPublie"_qs;
    if (AProfil.Charge) return ici ? u"PlanningChargeIci"_qs : u"PlanningCharge"_qs;
    return {};
}

QString TModeleListeProfilsServeur::BulleCellule(uint32_t AProfil, TypeColonneProfil AColonne,
                                                 bool& AToujours) const {
    // Set before the profile is read, so the caller gets a value even when the hint comes back
    // empty. These two columns need their hint at all times: one shows no text, the other only
    // part of the path.
    AToujours = AColonne == C::Etat || AColonne == C::Base;
    TypeProfilServeur p;
    if (!LireProfil(AProfil, p)) return {};
    switch (AColonne) {
        case C::Etat: {
            QString t = LoadResString(p.EnService ? EcrListeProfilsServeur_RS_PlanningEnService
                                      : p.Charge  ? EcrListeProfilsServeur_RS_PlanningArrete
                                                  : EcrListeProfilsServeur_RS_PlanningFerme);
            if (EstEnServiceIci(p)) t += u' ' + LoadResString(EcrListeProfilsServeur_RS_SurCeServeur);
            return t;
        }
        case C::Base:
            return p.BaseAssociee;
        default:
            return TexteCellule(AProfil, AColonne);
    }
}

// Builds one sentence from three pieces, AFin being its end: for the login xyz, "L'utilisateur xyz
// n'est pas un administrateur de ce planning !".
QString TModeleListeProfilsServeur::RefusUtilisateur(const TResourceString& AFin) const {
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    const QString login = utilisateurs ? utilisateurs->LireLogin(FUtilisateur).VersChaine() : QString();
    return LoadResString(EcrListeProfilsServeur_RS_LUtilisateur) + u' ' + login + u' ' + LoadResString(AFin);
}

TDecisionProfil TModeleListeProfilsServeur::RequeteCreation() const {
    if (PeutCreer()) return TDecisionProfil::Oui();
    return TDecisionProfil::Non(RefusUtilisateur(EcrListeProfilsServeur_RS_NePeutPasAdministrer));
}

// Checks the rights only. The state of the planning is left to PeutRenommer, PeutChangerPort and
// DemandeSuppressionPoste, which depend on the column edited.
TDecisionProfil TModeleListeProfilsServeur::RequeteModification(uint32_t AProfil,
                                                                TypeColonneProfil AColonne) const {
    // Tested before the rights, so that a gesture on the state cell stops in silence for everyone.
    if (AColonne == C::Etat) return TDecisionProfil::Non();
    if (EstAdministrateur(AProfil)) return TDecisionProfil::Oui();
    return TDecisionProfil::Non(RefusUtilisateur(EcrListeProfilsServeur_RS_PasAdministrateur));
}

// An open planning is refused here without a message; DemandeSuppression is the one that explains
// it.
TDecisionProfil TModeleListeProfilsServeur::RequeteSuppression(uint32_t AProfil) const {
    TypeProfilServeur p;
    if (!LireProfil(AProfil, p) || EstOuvert(p)) return TDecisionProfil::Non();
    if (EstAdministrateur(AProfil)) return TDecisionProfil::Oui();
    return TDecisionProfil::Non(RefusUtilisateur(EcrListeProfilsServeur_RS_PasAdministrateur));
}

// Moves two bounds inwards and copies once. Two spaces, "Plan A" and a tab make 9 characters: the
// bounds stop at 2 and 8, and the inner space is kept. A text of blanks only brings the bounds
// together and gives an empty name.
QString TModeleListeProfilsServeur::NomNettoye(const QString& ATexte) {
    qsizetype debut = 0, fin = ATexte.size();
    while (debut < fin && ATexte[debut].unicode() < 33) ++debut;
    while (fin > debut && ATexte[fin - 1].unicode() < 33) --fin;
    return ATexte.mid(debut, fin - debut);
}

bool TModeleListeProfilsServeur::PeutRenommer(uint32_t AProfil) const {
    if (AProfil == 0) return true;
    TypeProfilServeur p;
    return LireProfil(AProfil, p) && !EstEnServiceIci(p);
}

// AProfil 0 creates a planning, another number renames one. The name is trimmed before the search
// for a namesake, so added blanks do not get past the refusal. Finding the planning itself is no
// conflict.
TDecisionProfil TModeleListeProfilsServeur::Renommer(uint32_t AProfil, const QString& ATexte) {
    TXiProfilServeur* profils = GetXiProfilServeur();
    if (!profils || !PeutRenommer(AProfil)) return TDecisionProfil::Non();
    const QString nom = NomNettoye(ATexte);
    const uint32_t homonyme = profils->ChercherParNom(nom);
    if (homonyme != 0 && homonyme != AProfil)
        return TDecisionProfil::Non(LoadResString(EcrListeProfilsServeur_RS_NomDejaUtilise));
    // The service's own result becomes the decision: a failure there stops without a message.
    if (AProfil != 0) return {TraitementModifierNomProfilServeur(AProfil, nom), {}, {}, false};
    const QString port = QString::number(PortTcpLibre(*profils, cPortTcpPlanningDefaut));
    TypeProfilServeur demande;
    demande.Nom = nom;
    demande.PortTcpEcoute = port;
    uint32_t cree = 0;
    if (!TraitementCreerProfilServeur(demande, cree)) return TDecisionProfil::Non();
    // The creator who is not the supervisor administers the new planning; the supervisor
    // administers every planning without an assignment.
    TXiGroupeUtilisateurs* groupes = GetXiGroupeUtilisateurs();
    // Read back only to make sure the created record exists before a group is assigned on it; its
    // content is not used.
    TypeProfilServeur nouveau;
    if (groupes && groupes->NumeroGroupeAdministration() != 0 && LireProfil(cree, nouveau) &&
        GetXiUtilisateur()->ArticleExiste(FUtilisateur) && !EstSuperviseur())
        TraitementAffecterGroupe(FUtilisateur, groupes->NumeroGroupeAdministration(), cree);
    return TDecisionProfil::Oui();
}

// Only EnService blocks the port: a planning that is loaded but not in service may still change
// it.
TDecisionProfil TModeleListeProfilsServeur::PeutChangerPort(uint32_t AProfil) const {
    TypeProfilServeur p;
    if (!LireProfil(AProfil, p)) return TDecisionProfil::Non();
    if (p.EnService)
        return TDecisionProfil::Non(LoadResString(EcrListeProfilsServeur_RS_PlanningEnServiceMessage),
                                    LoadResString(EcrListeProfilsServeur_RS_ModificationImpossible));
    return TDecisionProfil::Oui();
}

// Repeats the check made before the entry, since the planning may have come into service while the
// port was being typed.
TDecisionProfil TModeleListeProfilsServeur::ChangerPort(uint32_t AProfil, const QString& ATexte) {
    TDecisionProfil d = PeutChangerPort(AProfil);
    if (!d.Accepte) return d;
    TypeProfilServeur p;
    // The result needs no test: PeutChangerPort has just read the same record, which also proves
    // that the table used below exists.
    LireProfil(AProfil, p);
    const QString port = SansBlancsPlannings(ATexte);
    // Must come after the blanks are dropped, so that "49 500" typed over "49500" counts as
    // unchanged and calls no service.
    if (port == p.PortTcpEcoute) return TDecisionProfil::Non();
    TXiProfilServeur* profils = GetXiProfilServeur();
    for (uint32_t n : profils->ListeNumeros()) {
        TypeProfilServeur autre;
        if (n != AProfil && profils->EssayerLireArticle(n, autre) && autre.PortTcpEcoute == port)
            return TDecisionProfil::Non(LoadResString(EcrListeProfilsServeur_RS_PortDejaUtilise));
    }
    return {TraitementModifierPortTcpProfilServeur(AProfil, port), {}, {}, false};
}

// Three outcomes, in this order: open, refused; nothing recorded, the explanation alone; otherwise
// the same explanation followed by the question.
TDecisionProfil TModeleListeProfilsServeur::DemandeSuppressionPoste(uint32_t AProfil) const {
    TypeProfilServeur p;
    if (!LireProfil(AProfil, p)) return TDecisionProfil::Non();
    const QString titre = LoadResString(EcrListeProfilsServeur_RS_PosteImpossible);
    if (EstOuvert(p))
        return TDecisionProfil::Non(LoadResString(EcrListeProfilsServeur_RS_PlanningOuvert),
                                    LoadResString(EcrListeProfilsServeur_RS_ModificationImpossible));
    const QString explication = LoadResString(EcrListeProfilsServeur_RS_PosteExplication);
    // Both the name and the address must be missing. A host name without an address still leads to
    // the question, although TextePosteHote shows nothing for it.
    if (p.PosteHote.isEmpty() && p.AdresseHote.Adresse == 0) return TDecisionProfil::Non(explication, titre);
    return TDecisionProfil::Demander(
        explication + u' ' + LoadResString(EcrListeProfilsServeur_RS_PosteQuestion), titre);
}

bool TModeleListeProfilsServeur::SupprimerPoste(uint32_t AProfil) {
    return TraitementSupprimerAssociationPosteHote(AProfil);
}

// Looks at the state only; the rights are answered by RequeteSuppression and SuppressionActive.
TDecisionProfil TModeleListeProfilsServeur::DemandeSuppression(uint32_t AProfil) const {
    TypeProfilServeur p;
    if (!LireProfil(AProfil, p)) return TDecisionProfil::Non();
    if (EstOuvert(p)) return TDecisionProfil::Non(LoadResString(EcrListeProfilsServeur_RS_SuppressionOuvert));
    return TDecisionProfil::Demander(LoadResString(EcrListeProfilsServeur_RS_SuppressionQuestion));
}

bool TModeleListeProfilsServeur::Supprimer(uint32_t AProfil) {
    TypeProfilServeur p;
    // Checked again at the call: the planning may have opened since the question.
    if (!LireProfil(AProfil, p) || EstOuvert(p)) return false;
    return TraitementSupprimerProfilServeur(AProfil);
}

// Needs exactly one row selected, and no administration right. A missing ModeService callback
// counts as not being in service mode. The size is tested first, which keeps the reading of
// ASelection[0] within bounds.
bool TModeleListeProfilsServeur::RaccourciActif(const std::vector<uint32_t>& ASelection) const {
    const TContexteAdministration& c = ContexteAdministration();
    TypeProfilServeur p;
    return ASelection.size() == 1 && !(c.ModeService && c.ModeService()) && LireProfil(ASelection[0], p) &&
           EstSurCePoste(p);
}

// The same conditions as RequeteSuppression, for a single selected row; keep the two in step, or
// the button and the list's own request would disagree.
bool TModeleListeProfilsServeur::SuppressionActive(const std::vector<uint32_t>& ASelection) const {
    TypeProfilServeur p;
    return ASelection.size() == 1 && LireProfil(ASelection[0], p) && EstAdministrateur(ASelection[0]) &&
           !EstOuvert(p);
}

// Outcome 0 is written out in full because Oui() carries no message. Question stays false in each
// case, so the text is only to be shown.
TDecisionProfil TModeleListeProfilsServeur::ResultatRaccourci(int AResultat) {
    switch (AResultat) {
        case 0:
            return {true, LoadResString(EcrListeProfilsServeur_RS_RaccourciCree), {}, false};
        case 1:
            return TDecisionProfil::Non(LoadResString(EcrListeProfilsServeur_RS_RaccourciEchec));
        case 2:
            return TDecisionProfil::Non(LoadResString(EcrListeProfilsServeur_RS_RaccourciExiste));
        case 3:
            return TDecisionProfil::Non(LoadResString(EcrListeProfilsServeur_RS_RaccourciCaracteres),
                                        LoadResString(EcrListeProfilsServeur_RS_RaccourciEchecTitre));
        default:
            return TDecisionProfil::Non();
    }
}

}  // namespace orv
