/*
 * Holds the configuration settings of a base: their starting values, setters, command replay and
 * SQL row. A setter keeps the old state for open transactions, stores the value, then records its
 * command and announces the change where the setting calls for it. AppliquerParametre leads each
 * command number back to the setter that records it, so the numbers in both places must agree. The
 * trainer dates, FOldEffectifDesCoursCalcule and FBaseConsultable have no command, so replay does
 * not restore them; they do reach the SQL row.
 */
#include "model/parameters/ParametresConfiguration.h"

#include "model/parameters/HorlogeParametres.h"
#include "model/sql/StructureTable.h"

namespace orv {

// One sign only is removed: "++33" gives "+33".
QString SupprimerPlusInitial(const QString& ATexte) {
    return ATexte.startsWith(u'+') ? ATexte.mid(1) : ATexte;
}

// Fills the fields without going through the block's setters, so starting values are neither
// recorded nor announced.
void TParametresConfiguration::InitialiserValeurs() {
    FLienSelonAutresClasses = false;
    FModulesEtCursusActives = false;
    FSuiviModificationPageHTML = false;
    FActivationCFA = false;
    FNomEtablissementSPR.clear();
    // Empty without a persistence: the default then names no base.
    FNomFichierCompletHTML.SetNomComplet(
        TNomFichierCompletHTML::FichierCompletParDefaut(CheminFichierBase()));
    FGestionParEleves = true;
    FGestionEffectifSaisi = false;
    FConserverTrace = false;
    FJoursConservationJournaux = 5;
    // Kept with its "+", unlike a value that passes through SetIndicatifSMSDefaut; setting "+33"
    // on a new block is thus no change.
    FIndicatifSMSDefaut = QStringLiteral("+33");
    FGestionDesStages = true;
    FDeviseCoutHoraire = 0;
    FOldEffectifDesCoursCalcule = true;
    // A whole day number, without time of day; both dates start on the same day.
    FDatesFormateursDebut = uint32_t(JourEntier(AujourdhuiParametres()));
    FDatesFormateursDernierEnr = FDatesFormateursDebut;
    FBaseConsultable = false;
}

// Replays one command through the ordinary setter, so transaction copies and announcements happen
// as for a direct change, and SansEnregistrement decides whether it is recorded again. Each
// command carries a single value, under the empty name. A number outside 0 to 12 is ignored.
void TParametresConfiguration::AppliquerParametre(uint32_t ANumero, TDictionnaireParametres& AParametres) {
    const QString vide;
    switch (ANumero) {
        case 0:
            SetLienSelonAutresClasses(AParametres.GetBoolean(vide));
            break;
        case 1:
            SetModulesEtCursusActives(AParametres.GetBoolean(vide));
            break;
        case 2:
            SetSuiviModificationPageHTML(AParametres.GetBoolean(vide));
            break;
        case 3:
            SetActivationCFA(AParametres.GetBoolean(vide));
            break;
        case 4:
            SetNomEtablissementSPR(AParametres.GetChaine(vide));
            break;
        case 5:
            SetNomFichierCompletHTML(AParametres.GetChaine(vide));
            break;
        case 6:
            SetGestionParEleves(AParametres.GetBoolean(vide));
            break;
        case 7:
            SetGestionEffectifSaisi(AParametres.GetBoolean(vide));
            break;
        case 8:
            SetConserverTrace(AParametres.GetBoolean(vide));
            break;
        case 9:
            SetJoursConservationJournaux(AParametres.GetCardinal(vide));
            break;
        case 10:
            SetIndicatifSMSDefaut(AParametres.GetChaine(vide));
            break;
        case 11:
            SetGestionDesStages(AParametres.GetBoolean(vide));
            break;
        case 12:
            SetDeviseCoutHoraire(TypeDeviseCoutHoraire(AParametres.GetCardinal(vide)));
            break;
        default:
            break;
    }
}

// The lambda holds AChamp by reference and ModifierParametre runs it after the store, so the
// command carries the new value. An empty ATag means no announcement.
void TParametresConfiguration::ModifierBooleen(bool& AChamp, bool AValeur, int32_t ANumero,
                                               const QString& ATag) {
    ModifierParametre(
        AChamp, AValeur, ANumero, [&] { return ICustomParametres{CreerParametreBooleen(AChamp, {})}; }, ATag);
}

// No tag is passed: the text is stored and recorded, but not announced.
void TParametresConfiguration::ModifierChaine(QString& AChamp, const QString& AValeur, int32_t ANumero) {
    ModifierParametre(AChamp, AValeur, ANumero,
                      [&] { return ICustomParametres{CreerParametreString(AChamp, {})}; });
}

// For values outside the command numbering: open transactions still get their copy, but nothing is
// recorded or announced.
void TParametresConfiguration::ModifierSansCommande(bool& AChamp, bool AValeur) {
    if (AChamp == AValeur) return;
    AvantModification();
    AChamp = AValeur;
}

void TParametresConfiguration::SetLienSelonAutresClasses(bool AValeur) {
    ModifierBooleen(FLienSelonAutresClasses, AValeur, 0);
}

void TParametresConfiguration::SetModulesEtCursusActives(bool AValeur) {
    ModifierBooleen(FModulesEtCursusActives, AValeur, 1);
}

void TParametresConfiguration::SetSuiviModificationPageHTML(bool AValeur) {
    ModifierBooleen(FSuiviModificationPageHTML, AValeur, 2);
}

// Has no test for an unchanged value: each call records command 3 (unless recording is off) and
// tells the subscribers, even when true replaces true. ModifierBooleen would return early in that
// case.
void TParametresConfiguration::SetActivationCFA(bool AValeur) {
    AvantModification();
    FActivationCFA = AValeur;
    if (!SansEnregistrement()) EnregistrerCommande(3, {CreerParametreBooleen(FActivationCFA, {})}, false);
    NotifierApresModification(cTagActivationCFA, &FActivationCFA);
}

void TParametresConfiguration::SetNomEtablissementSPR(const QString& AValeur) {
    ModifierChaine(FNomEtablissementSPR, AValeur, 4);
}

// Written out because the text sits behind the accessors of a name object, while ModifierParametre
// needs the field itself. The name is stored as given; whoever writes to that file must first pass
// it through CheminConfine.
void TParametresConfiguration::SetNomFichierCompletHTML(const QString& AValeur) {
    if (FNomFichierCompletHTML.NomComplet() == AValeur) return;
    // Must precede the store, or the copy kept for open transactions would already hold the new
    // name.
    AvantModification();
    FNomFichierCompletHTML.SetNomComplet(AValeur);
    if (!SansEnregistrement()) EnregistrerCommande(5, {CreerParametreString(AValeur, {})}, false);
}

void TParametresConfiguration::SetGestionParEleves(bool AValeur) {
    ModifierBooleen(FGestionParEleves, AValeur, 6, cTagGestionParEleves);
}

void TParametresConfiguration::SetGestionEffectifSaisi(bool AValeur) {
    ModifierBooleen(FGestionEffectifSaisi, AValeur, 7);
    // Announced here and not through ModifierBooleen's tag: subscribers hear of each call, changed
    // or not, while command 7 is recorded on a change only. Passing the tag as well would announce
    // a change twice.
    NotifierApresModification(cTagGestionEffectifSaisi, &FGestionEffectifSaisi);
}

void TParametresConfiguration::SetConserverTrace(bool AValeur) {
    ModifierBooleen(FConserverTrace, AValeur, 8);
}

void TParametresConfiguration::SetJoursConservationJournaux(uint32_t AValeur) {
    ModifierParametre(FJoursConservationJournaux, AValeur, 9, [&] {
        return ICustomParametres{CreerParametreCardinal(FJoursConservationJournaux, {})};
    });
}

void TParametresConfiguration::SetIndicatifSMSDefaut(const QString& AValeur) {
    // The given text is compared, the stored one has no "+": "+41" over "41" records again.
    if (AValeur == FIndicatifSMSDefaut) return;
    AvantModification();
    // The command is built from the stripped text: "+41" is stored and recorded as "41", and
    // replaying "41" gives the same field.
    FIndicatifSMSDefaut = SupprimerPlusInitial(AValeur);
    if (!SansEnregistrement())
        EnregistrerCommande(10, {CreerParametreString(FIndicatifSMSDefaut, {})}, false);
}

void TParametresConfiguration::SetGestionDesStages(bool AValeur) {
    ModifierBooleen(FGestionDesStages, AValeur, 11, cTagGestionDesStages);
}

// Recorded as a number, whereas the SQL row shows it as text through DeviseEnTexte.
void TParametresConfiguration::SetDeviseCoutHoraire(TypeDeviseCoutHoraire AValeur) {
    ModifierParametre(FDeviseCoutHoraire, AValeur, 12,
                      [&] { return ICustomParametres{CreerParametreCardinal(FDeviseCoutHoraire, {})}; });
}

// Both dates change under one AvantModification, so a transaction's copy holds the old pair
// together. The call does nothing only when both are unchanged.
void TParametresConfiguration::SetDatesFormateurs(uint32_t ADebut, uint32_t ADernierEnr) {
    if (ADebut == FDatesFormateursDebut && ADernierEnr == FDatesFormateursDernierEnr) return;
    AvantModification();
    FDatesFormateursDebut = ADebut;
    FDatesFormateursDernierEnr = ADernierEnr;
}

void TParametresConfiguration::SetOldEffectifDesCoursCalcule(bool AValeur) {
    ModifierSansCommande(FOldEffectifDesCoursCalcule, AValeur);
}

void TParametresConfiguration::SetBaseConsultable(bool AValeur) {
    ModifierSansCommande(FBaseConsultable, AValeur);
}

// Declares seventeen columns: the thirteen settings that have a command and the four values that
// have none. The order here is that of the table, not of the command numbers. Each name must be
// spelled as in RemplirLigneSQL, which finds columns by name.
bool TParametresConfiguration::DeclarerStructureSQL(const TypeStructuresTables&, TStructureTable& ATable) {
    ATable.SetNomTable(QStringLiteral("ORV_PARAM_BASES_CONFIG"));
    const auto booleen = [&](const char* nom) {
        ATable.AjouterChamp<TStructureChampBoolean>(QString::fromLatin1(nom));
    };
    const auto cardinal = [&](const char* nom) {
        ATable.AjouterChamp<TStructureChampCardinal>(QString::fromLatin1(nom));
    };
    // sansBorne: a name, path or prefix as a user typed it.
    const auto texte = [&](const char* nom, int32_t taille, bool sansBorne = false) {
        ATable.AjouterChamp<TStructureChampChaine>(QString::fromLatin1(nom), taille, sansBorne);
    };
    booleen("LIENSELONAUTRESCLASSES");
    booleen("MODULESETCURSUSACTIVES");
    booleen("SUIVIMODIFICATIONPAGEHTML");
    booleen("ACTIVATIONCFA");
    texte("NOMETABLISSEMENTSPR", 255, true);
    texte("NOMFICHIERCOMPLETHTML", 255, true);
    booleen("CONSERVERTRACE");
    cardinal("JOURSCONSERVATIONJOURNAUX");
    booleen("OLDEFFECTIFDESCOURSCALCULE");
    cardinal("DATESFORMATEURSDEBUT");
    cardinal("DATESFORMATEURSDERNIERENR");
    booleen("GESTIONPARELEVES");
    booleen("GESTIONEFFECTIFSAISI");
    texte("INDICATIFSMSDEFAUT", 50, true);
    booleen("BASECONSULTABLE");
    booleen("GESTIONDESSTAGES");
    // Left bounded, since the text comes from DeviseEnTexte and not from a user's typing.
    texte("DEVISECOUTHORAIRE", 50);
    return true;
}

// The row number is ignored: any row asked for receives the same current values.
void TParametresConfiguration::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, int32_t) {
    const auto remplir = [&](const char* nom, const auto& valeur) {
        // The generic parameter lets one lambda pass booleans, numbers and texts to SetValeur. A
        // column that is not found is skipped without an error, so a misspelled name would just
        // stay unfilled.
        if (TStructureChamp* champ = AChamps.GetItem(QString::fromLatin1(nom))) champ->SetValeur(valeur);
    };
    remplir("LIENSELONAUTRESCLASSES", FLienSelonAutresClasses);
    remplir("MODULESETCURSUSACTIVES", FModulesEtCursusActives);
    remplir("SUIVIMODIFICATIONPAGEHTML", FSuiviModificationPageHTML);
    remplir("ACTIVATIONCFA", FActivationCFA);
    remplir("NOMETABLISSEMENTSPR", FNomEtablissementSPR);
    remplir("NOMFICHIERCOMPLETHTML", FNomFichierCompletHTML.NomComplet());
    remplir("CONSERVERTRACE", FConserverTrace);
    remplir("JOURSCONSERVATIONJOURNAUX", FJoursConservationJournaux);
    remplir("OLDEFFECTIFDESCOURSCALCULE", FOldEffectifDesCoursCalcule);
    remplir("DATESFORMATEURSDEBUT", FDatesFormateursDebut);
    remplir("DATESFORMATEURSDERNIERENR", FDatesFormateursDernierEnr);
    remplir("GESTIONPARELEVES", FGestionParEleves);
    remplir("GESTIONEFFECTIFSAISI", FGestionEffectifSaisi);
    remplir("INDICATIFSMSDEFAUT", FIndicatifSMSDefaut);
    remplir("BASECONSULTABLE", FBaseConsultable);
    remplir("GESTIONDESSTAGES", FGestionDesStages);
    remplir("DEVISECOUTHORAIRE", DeviseEnTexte(FDeviseCoutHoraire));
}

}  // namespace orv
