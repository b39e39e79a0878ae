/*
 * Keeps replacement wordings by label code, with a flag for using them, and turns every change
 * into a numbered command. The setters call AvantModification, write, record the command unless
 * recording is off, then publish a tag. AppliquerParametre does the reverse: it reads the same
 * parameter names and goes back through the setters. For SQL, Colonnes derives the columns from
 * the dictionary's present content, and both the declaration and the row filling rely on it, so
 * their names agree as long as the dictionary does not change between them.
 */
#include "model/parameters/ParametresModificationTraduction.h"

#include <QSet>

#include "foundation/runtime/Format.h"
#include "model/sql/StructureTable.h"
#include "platform/Locale.h"

namespace orv {

namespace {

const QString cClef = QStringLiteral("AClef");
const QString cTraduction = QStringLiteral("ATraduction");
const QString cChaineNonUtilisee = QStringLiteral("AChaineNonUtilisee");
const QString cAvecRemplacement = QStringLiteral("AVECREMPLACEMENT");

// The number starts at 1, not 0: the first pair of a grouped change is AClef1 and ATraduction1,
// the eighth AClef8 and ATraduction8.
QString NomClef(int AIndice) {
    return Format(u"AClef%d", {AIndice});
}
QString NomTraduction(int AIndice) {
    return Format(u"ATraduction%d", {AIndice});
}

// Codes come from clients: only plain identifiers may become SQL column names.
bool EstNomColonneSur(const QString& ANom) {
    // Needed because the loop below would accept an empty name without testing anything.
    if (ANom.isEmpty()) return false;
    // Small letters are refused too, so the caller has to put the name in capitals first, as
    // Colonnes does.
    for (QChar c : ANom)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_')) return false;
    return true;
}

}  // namespace

// Writes the fields directly, so a reset records no command and publishes no tag.
void TParametresModificationTraduction::InitialiserValeurs() {
    FAvecRemplacement = true;
    FTraductions = TypeTraductions();
}

void TParametresModificationTraduction::AppliquerParametre(uint32_t ANumero,
                                                           TDictionnaireParametres& AParametres) {
    switch (ANumero) {
        case cCmdAvecRemplacement:
            SetAvecRemplacement(AParametres.GetBoolean(QString()));
            break;
        case cCmdTraduction: {
            const QString clef = AParametres.GetChaine(cClef);
            SetTraductions(clef, AParametres.GetChaine(cTraduction));
            break;
        }
        case cCmdTraductionsGroupees: {
            const QString marqueur = AParametres.GetChaine(cChaineNonUtilisee);
            TypePaires paires;
            // All eight pairs are read, used or not; SetTraductionsGroupees finds where the used
            // ones end from the marker.
            for (int i = 0; i < 8; ++i)
                paires[size_t(i)] = {AParametres.GetChaine(NomClef(i + 1)),
                                     AParametres.GetChaine(NomTraduction(i + 1))};
            SetTraductionsGroupees(marqueur, paires);
            break;
        }
        default:
            break;
    }
}

void TParametresModificationTraduction::SetAvecRemplacement(bool AValeur) {
    // The lambda captures by reference and reads the field when it is called, not when it is
    // built.
    ModifierParametre(
        FAvecRemplacement, AValeur, cCmdAvecRemplacement,
        [&] { return ICustomParametres{CreerParametreBooleen(FAvecRemplacement, {})}; },
        cTagAvecRemplacement);
}

bool TParametresModificationTraduction::AppliquerTraduction(const QString& AClef,
                                                            const QString& ATraduction) {
    const auto it = FTraductions.constFind(AClef);
    // An empty translation means removal, so an empty text is never stored and GetTraductions can
    // answer empty for "no translation".
    if (ATraduction.isEmpty()) {
        if (it == FTraductions.constEnd()) return false;
        FTraductions.remove(AClef);
        return true;
    }
    // The comparison is case-sensitive: going from "Room" to "ROOM" counts as a change.
    if (it != FTraductions.constEnd() && AnsiSameStr(*it, ATraduction)) return false;
    FTraductions.insert(AClef, ATraduction);
    return true;
}

void TParametresModificationTraduction::SetTraductions(const QString& AClef, const QString& ATraduction) {
    const auto it = FTraductions.constFind(AClef);
    // Works out beforehand what AppliquerTraduction would answer, because AvantModification has to
    // run before the dictionary is touched. Both tests must stay the same. Removing a code that
    // has no entry gives false, so nothing is recorded.
    const bool change = ATraduction.isEmpty()
                            ? it != FTraductions.constEnd()
                            : it == FTraductions.constEnd() || !AnsiSameStr(*it, ATraduction);
    if (change) {
        AvantModification();
        AppliquerTraduction(AClef, ATraduction);
        if (!SansEnregistrement())
            EnregistrerCommande(
                cCmdTraduction,
                {CreerParametreString(AClef, cClef), CreerParametreString(ATraduction, cTraduction)}, false);
    }
    NotifierApresModification(cTagTraduction, &FTraductions);
}

void TParametresModificationTraduction::SetTraductionsGroupees(const QString& AChaineNonUtilisee,
                                                               const TypePaires& APaires) {
    // Runs without first checking that a pair changes anything, and the command below is recorded
    // on the same terms.
    AvantModification();
    for (const auto& [clef, traduction] : APaires) {
        // With the marker "X" and the codes "A", "B", "x", "D", only "A" and "B" are applied: the
        // third ends the loop and "D" is not looked at.
        if (AnsiSameText(clef, AChaineNonUtilisee)) break;
        AppliquerTraduction(clef, traduction);
    }
    if (!SansEnregistrement()) {
        ICustomParametres parametres{CreerParametreString(AChaineNonUtilisee, cChaineNonUtilisee)};
        // The unused pairs are recorded as well, since replaying reads all eight and stops at the
        // same marker.
        for (int i = 0; i < 8; ++i) {
            parametres.append(CreerParametreString(APaires[size_t(i)].first, NomClef(i + 1)));
            parametres.append(CreerParametreString(APaires[size_t(i)].second, NomTraduction(i + 1)));
        }
        EnregistrerCommande(cCmdTraductionsGroupees, parametres, false);
    }
    NotifierApresModification(cTagTraduction, &FTraductions);
}

QList<std::pair<QString, QString>> TParametresModificationTraduction::Colonnes(
    QStringList* ALaissesDeCote) const {
    QList<std::pair<QString, QString>> colonnes;
    // The flag's column name counts as taken from the start, so a label code spelled the same
    // cannot declare that column twice.
    QSet<QString> pris{cAvecRemplacement};
    // QMap iterates by ascending key, which decides who wins a shared name: "ABC" sorts before
    // "Abc", takes the column ABC, and "Abc" is left out.
    for (auto it = FTraductions.constBegin(); it != FTraductions.constEnd(); ++it) {
        const QString nom = AnsiUpperCase(it.key());
        if (EstNomColonneSur(nom) && !pris.contains(nom)) {
            pris.insert(nom);
            // The original code goes with the column name because the dictionary is looked up by
            // exact code, which the capitals may have altered.
            colonnes.append({nom, it.key()});
        } else if (ALaissesDeCote) {
            ALaissesDeCote->append(it.key());
        }
    }
    return colonnes;
}

QStringList TParametresModificationTraduction::CodesSansColonneSQL() const {
    QStringList laisses;
    // Only the list of left-out codes matters here; the columns returned are dropped.
    Colonnes(&laisses);
    return laisses;
}

bool TParametresModificationTraduction::DeclarerStructureSQL(const TypeStructuresTables&,
                                                             TStructureTable& ATable) {
    ATable.SetNomTable(QStringLiteral("ORV_PARAM_BASES_MODIFTRADUC"));
    ATable.AjouterChamp<TStructureChampBoolean>(cAvecRemplacement);
    for (const auto& colonne : Colonnes())
        ATable.AjouterChamp<TStructureChampChaine>(colonne.first, 30, true);
    return true;
}

void TParametresModificationTraduction::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, int32_t) {
    // A column absent from the row is skipped.
    if (TStructureChamp* champ = AChamps.GetItem(cAvecRemplacement)) champ->SetValeur(FAvecRemplacement);
    for (const auto& [nom, clef] : Colonnes())
        if (TStructureChamp* champ = AChamps.GetItem(nom)) champ->SetValeur(FTraductions.value(clef));
}

}  // namespace orv
