// The debugging switches of the planning application (OptionsDebug) and their set
// "Options OV Debug", bound by hand. At start the switches take one of two columns of
// start values, the second when the library option debug is on, and then the set's
// file is read.
#pragma once

#include <cstdint>

#include "foundation/settings/OptionsWrapper.h"

namespace orv {

struct TypeOptionsDebug {
    bool NumeroCoursDansColonne = false;
    bool NumeroCoursDansBloc = false;
    bool NumeroCoursDansFicheCours = false;
    bool SauvegardeEnMinutes = false;
    int32_t LimiteNbMessagesNouveauCalculateur = 0;
    bool NumeroMemoCours = false;
    bool AvecDemandeReservation = false;
    bool AncienneGrilleVisible = false;
    bool PageDebogageServiceWeb = false;
    bool EspaceMobileAppariteur = false;
};

// The process-wide switches. Written on the main thread by the option sets only.
extern TypeOptionsDebug OptionsDebug;

// The start values: all off, or with ADebug the developer's column.
TypeOptionsDebug OptionsDebugDeDemarrage(bool ADebug);
// At start: the start values for the library option debug, then the set's file
// (from ADossier when given, else the application's data folder).
void InitialiserOptionsDebug(const QString& ADossier = {});

ORV_RESOURCESTRING(OptionsDebug_RS_NumeroCoursDansColonne,
                   u"Active une colonne dans la liste avec le numéro du cours");
ORV_RESOURCESTRING(OptionsDebug_RS_NumeroCoursDansBloc, u"Ajoute dans chaque bloc le numéro du cours");
ORV_RESOURCESTRING(OptionsDebug_RS_NumeroCoursDansFicheCours,
                   u"Ajoute le numéro du cours et la place du gabarit dans le titre de la fiche cours");
ORV_RESOURCESTRING(
    OptionsDebug_RS_SauvegardeEnMinutes,
    u"Remplace les heures par des minutes dans les fréquences des sauvegardes (monoposte et serveur)");
ORV_RESOURCESTRING(
    OptionsDebug_RS_LimiteNbMessages,
    u"Limite le nb de messages (place, semaine) si l'évaluation diffère entre ancien et nouveau");
ORV_RESOURCESTRING(OptionsDebug_RS_NumeroMemoCours,
                   u"Affiche le numéro article du mémo cours dans la cellule mémo avant le mémo");
ORV_RESOURCESTRING(OptionsDebug_RS_AvecDemandeReservation,
                   u"Affiche l'onglet demande de réservation en monoposte");
ORV_RESOURCESTRING(OptionsDebug_RS_AncienneGrilleVisible, u"Affiche les anciennes grilles");
ORV_RESOURCESTRING(OptionsDebug_RS_PageDebogageServiceWeb,
                   u"Active ou désactive la page de débogage du service web sous /debug");
ORV_RESOURCESTRING(OptionsDebug_RS_EspaceMobileAppariteur, u"Activer l'espace mobile appariteur");

class TOptionsWrapperDebug : public TOptionsWrapper {
public:
    TOptionsWrapperDebug() { FNomOptions = QStringLiteral("Options OV Debug"); }
    QString ClassName() const override { return QStringLiteral("TOptionsWrapperDebug"); }

protected:
    void BindOptions(TypeModeLiaison AMode) override;

private:
    const TypeOptionsDebug FDefauts{};  // what the editor offers as defaults: all off
};

}  // namespace orv
