/*
 * Supplies the French sentences with which an import reports its results, chooses the base that
 * exports and imports work on, and looks up the name of a teacher status. The sentences are
 * declared first as resource strings, then gathered by MessagesRapportImportOV into one table
 * keyed by a kind name, and TImportOV::InitialiserImport hands that table to the report after the
 * parent class has set itself up. Both DeclarerChamps methods pick the base in the same way: a
 * fixed one if there is one, otherwise the one GetBaseXiOV gives. GetNomStatutProfesseur stands
 * apart and uses only the base it is passed.
 */
#include "exchange/planning/ImportExportOV.h"

#include "model/planning/StatutProfesseur.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

// The texts of the report, one to four per kind: one creation, several (with "%d"), one
// modification, several.
ORV_RESOURCESTRING(ImportExportOV_RS_MatiereCree, u"Une matière a été ajoutée");
// Every plural text holds exactly one "%d", at its start, and no singular text holds any: the
// singular already says "un" or "une". With three subjects created, this one reads "3 matières ont
// été ajoutées". A new or translated text has to keep that pattern, or the count is lost or has
// nowhere to go.
ORV_RESOURCESTRING(ImportExportOV_RS_MatiereCrees, u"%d matières ont été ajoutées");
ORV_RESOURCESTRING(ImportExportOV_RS_MatiereModif, u"Une modification a été apportée sur une matière");
// The number here counts modifications, not modified subjects, and the texts for students and
// teachers are worded the same way. Most other kinds count the modified items: 5 gives "5
// modifications ont été réalisées sur les matières" here but "5 cursus ont été modifiés" for
// Cursus.
ORV_RESOURCESTRING(ImportExportOV_RS_MatiereModifs, u"%d modifications ont été réalisées sur les matières");
ORV_RESOURCESTRING(ImportExportOV_RS_CursusCree, u"Un cursus a été ajouté");
ORV_RESOURCESTRING(ImportExportOV_RS_CursusCrees, u"%d cursus ont été ajoutés");
ORV_RESOURCESTRING(ImportExportOV_RS_CursusModif, u"Un cursus a été modifié");
ORV_RESOURCESTRING(ImportExportOV_RS_CursusModifs, u"%d cursus ont été modifiés");
ORV_RESOURCESTRING(ImportExportOV_RS_ModuleCree, u"Un module a été ajouté");
ORV_RESOURCESTRING(ImportExportOV_RS_ModuleCrees, u"%d modules ont été ajoutés");
ORV_RESOURCESTRING(ImportExportOV_RS_ModuleModif, u"Un module a été modifié");
ORV_RESOURCESTRING(ImportExportOV_RS_ModuleModifs, u"%d modules ont été modifiés");
// Calendars have creation texts only, so their row in the table stops after two texts. Their
// periods are a separate kind, with its own key and all four texts.
ORV_RESOURCESTRING(ImportExportOV_RS_CalendrierCree, u"Un calendrier a été ajoutée");
ORV_RESOURCESTRING(ImportExportOV_RS_CalendrierCrees, u"%d calendriers ont été ajoutées");
ORV_RESOURCESTRING(ImportExportOV_RS_PeriodeCree, u"Une période de calendrier a été ajoutée");
ORV_RESOURCESTRING(ImportExportOV_RS_PeriodeCrees, u"%d périodes de calendrier ont été ajoutées");
ORV_RESOURCESTRING(ImportExportOV_RS_PeriodeModif, u"Une période de calendrier a été modifiée");
ORV_RESOURCESTRING(ImportExportOV_RS_PeriodeModifs, u"%d période de calendrier ont été modifiées");
ORV_RESOURCESTRING(ImportExportOV_RS_SalleCree, u"Une salle a été ajoutée");
ORV_RESOURCESTRING(ImportExportOV_RS_SalleCrees, u"%d salles ont été ajoutées");
ORV_RESOURCESTRING(ImportExportOV_RS_SalleModif, u"Une salle a été modifiée");
ORV_RESOURCESTRING(ImportExportOV_RS_SalleModifs, u"%d salles ont été modifiées");
// Room groups are a different kind from the "Groupe" that follows, which is a regroupement of
// students' groups in the wording shown. This one has no modification texts.
ORV_RESOURCESTRING(ImportExportOV_RS_GroupeSalleCree, u"Un groupe de salles a été ajouté");
ORV_RESOURCESTRING(ImportExportOV_RS_GroupeSalleCrees, u"%d groupes de salles ont été ajoutés");
// The key is "Groupe" but the user reads "regroupement"; the components just below are counted
// under their own key, "Composante", and only when added.
ORV_RESOURCESTRING(ImportExportOV_RS_GroupeCree, u"Un regroupement a été ajouté");
ORV_RESOURCESTRING(ImportExportOV_RS_GroupeCrees, u"%d regroupements ont été ajoutés");
ORV_RESOURCESTRING(ImportExportOV_RS_GroupeModif, u"Un regroupement a été modifié");
ORV_RESOURCESTRING(ImportExportOV_RS_GroupeModifs, u"%d regroupements ont été modifiés");
ORV_RESOURCESTRING(ImportExportOV_RS_ComposanteCree, u"Une composante de regroupement a été ajoutée");
ORV_RESOURCESTRING(ImportExportOV_RS_ComposanteCrees, u"%d composantes de regroupement ont été ajoutées");
// The kind is keyed "Diplome" while the sentences say "promotion". Anyone starting from a sentence
// on screen has to search for the text, not for the key.
ORV_RESOURCESTRING(ImportExportOV_RS_DiplomeCree, u"Une promotion a été ajoutée");
ORV_RESOURCESTRING(ImportExportOV_RS_DiplomeCrees, u"%d promotions ont été ajoutées");
ORV_RESOURCESTRING(ImportExportOV_RS_DiplomeModif, u"Une promotion a été modifiée");
ORV_RESOURCESTRING(ImportExportOV_RS_DiplomeModifs, u"%d promotions ont été modifiées");
ORV_RESOURCESTRING(ImportExportOV_RS_TDCree, u"Un TD a été ajouté");
ORV_RESOURCESTRING(ImportExportOV_RS_TDCrees, u"%d TD ont été ajoutés");
ORV_RESOURCESTRING(ImportExportOV_RS_TDModif, u"Un TD a été modifié");
ORV_RESOURCESTRING(ImportExportOV_RS_TDModifs, u"%d TD ont été modifiés");
ORV_RESOURCESTRING(ImportExportOV_RS_OptionCree, u"Une option a été ajoutée");
ORV_RESOURCESTRING(ImportExportOV_RS_OptionCrees, u"%d options ont été ajoutées");
ORV_RESOURCESTRING(ImportExportOV_RS_OptionModif, u"Une option a été modifiée");
ORV_RESOURCESTRING(ImportExportOV_RS_OptionModifs, u"%d options ont été modifiées");
// Keyed "Eleve", worded "étudiant". As with subjects, the modification texts count changes made
// rather than students changed.
ORV_RESOURCESTRING(ImportExportOV_RS_EleveCree, u"Un étudiant a été ajouté");
ORV_RESOURCESTRING(ImportExportOV_RS_EleveCrees, u"%d étudiants ont été ajoutés");
ORV_RESOURCESTRING(ImportExportOV_RS_EleveModif, u"Une modification a été réalisée sur un étudiant");
ORV_RESOURCESTRING(ImportExportOV_RS_EleveModifs, u"%d modifications ont été réalisées sur les étudiants");
// Namesakes have a key of their own, "EleveHomonyme", so that the report can give them a sentence
// apart from ordinary student creations. There is no modification text for them.
ORV_RESOURCESTRING(ImportExportOV_RS_EleveHomonymeCree, u"Un étudiant homonyme a été créé");
ORV_RESOURCESTRING(ImportExportOV_RS_EleveHomonymeCrees, u"%d étudiants homonymes ont été créés");
// Keyed "Professeur", worded "enseignant".
ORV_RESOURCESTRING(ImportExportOV_RS_ProfesseurCree, u"Un enseignant a été ajouté");
ORV_RESOURCESTRING(ImportExportOV_RS_ProfesseurCrees, u"%d enseignants ont été ajoutés");
ORV_RESOURCESTRING(ImportExportOV_RS_ProfesseurModif, u"Une modification a été réalisée sur un enseignant");
ORV_RESOURCESTRING(ImportExportOV_RS_ProfesseurModifs,
                   u"%d modifications ont été réalisées sur les enseignants");
// Same arrangement as for student namesakes, under the key "ProfHomonyme": creation texts only.
ORV_RESOURCESTRING(ImportExportOV_RS_ProfHomonymeCree, u"Un enseignant homonyme a été créé");
ORV_RESOURCESTRING(ImportExportOV_RS_ProfHomonymeCrees, u"%d enseignants homonymes ont été créés");
ORV_RESOURCESTRING(ImportExportOV_RS_CoursCree, u"Un cours a été ajouté");
ORV_RESOURCESTRING(ImportExportOV_RS_CoursCrees, u"%d cours ont été ajoutés");
ORV_RESOURCESTRING(ImportExportOV_RS_CoursModif, u"Un cours a été modifié");
ORV_RESOURCESTRING(ImportExportOV_RS_CoursModifs, u"%d cours ont été modifiés");
// From here to the professional situations, the kinds have creation texts only. Giving one of them
// a modification message takes two more strings here and two more addresses at the end of its row
// in the table.
ORV_RESOURCESTRING(ImportExportOV_RS_PartitionCree, u"Une partition a été ajoutée");
ORV_RESOURCESTRING(ImportExportOV_RS_PartitionCrees, u"%d partitions ont été ajoutées");
ORV_RESOURCESTRING(ImportExportOV_RS_SiteCree, u"Un site a été ajouté");
ORV_RESOURCESTRING(ImportExportOV_RS_SiteCrees, u"%d sites ont été ajoutés");
ORV_RESOURCESTRING(ImportExportOV_RS_TypologieCoursCree, u"Une typologie de cours a été ajoutée");
ORV_RESOURCESTRING(ImportExportOV_RS_TypologieCoursCrees, u"%d typologies de cours ont été ajoutées");
ORV_RESOURCESTRING(ImportExportOV_RS_CiviliteCree, u"Une civilité a été ajoutée");
ORV_RESOURCESTRING(ImportExportOV_RS_CiviliteCrees, u"%d civilités ont été ajoutées");
ORV_RESOURCESTRING(ImportExportOV_RS_NationaliteCree, u"Une nationalité a été ajoutée");
ORV_RESOURCESTRING(ImportExportOV_RS_NationaliteCrees, u"%d nationalités ont été ajoutées");
ORV_RESOURCESTRING(ImportExportOV_RS_LieuCree, u"Un lieu a été ajouté");
ORV_RESOURCESTRING(ImportExportOV_RS_LieuCrees, u"%d lieux ont été ajoutés");
// Nothing is created in this case: the two creation places of the row carry the count of national
// numbers ignored because they already exist. The names ending in Cree and Crees tell the place in
// the row, not the meaning of the sentence.
ORV_RESOURCESTRING(ImportExportOV_RS_MauvaisNNICree, u"Un numéro national a été ignoré car il existe déjà");
ORV_RESOURCESTRING(ImportExportOV_RS_MauvaisNNICrees,
                   u"%d numéros nationaux ont été ignorés car déjà existant");
ORV_RESOURCESTRING(ImportExportOV_RS_VilleCree, u"Une ville a été ajoutée");
ORV_RESOURCESTRING(ImportExportOV_RS_VilleCrees, u"%d villes ont été ajoutées");
ORV_RESOURCESTRING(ImportExportOV_RS_ProvinceCree, u"Une province a été ajoutée");
ORV_RESOURCESTRING(ImportExportOV_RS_ProvinceCrees, u"%d provinces ont été ajoutées");
ORV_RESOURCESTRING(ImportExportOV_RS_AdmissionCree, u"Une modalité d'admission a été ajoutée");
ORV_RESOURCESTRING(ImportExportOV_RS_AdmissionCrees, u"%d modalités d'admission ont été ajoutées");
ORV_RESOURCESTRING(ImportExportOV_RS_PonderationCree, u"Une pondération a été ajoutée");
ORV_RESOURCESTRING(ImportExportOV_RS_PonderationCrees, u"%d pondérations ont été ajoutées");
ORV_RESOURCESTRING(ImportExportOV_RS_FamilleCree, u"Une famille a été ajoutée");
ORV_RESOURCESTRING(ImportExportOV_RS_FamilleCrees, u"%d familles ont été ajoutées");
// Keyed "SousFamille" but shown to the user as "rubrique", while "Famille" keeps its own word.
ORV_RESOURCESTRING(ImportExportOV_RS_SousFamilleCree, u"Une rubrique a été ajoutée");
ORV_RESOURCESTRING(ImportExportOV_RS_SousFamilleCrees, u"%d rubriques ont été ajoutées");
ORV_RESOURCESTRING(ImportExportOV_RS_LienTDOptionCree, u"Un lien entre TD ou Option a été ajouté");
ORV_RESOURCESTRING(ImportExportOV_RS_LienTDOptionCrees, u"%d liens ont entre TD et Options ont été ajoutés");
ORV_RESOURCESTRING(ImportExportOV_RS_PaysCree, u"Un pays a été ajouté");
ORV_RESOURCESTRING(ImportExportOV_RS_PaysCrees, u"%d pays ont été ajoutés");
ORV_RESOURCESTRING(ImportExportOV_RS_ParenteCree, u"Un lien de parenté à été ajouté");
ORV_RESOURCESTRING(ImportExportOV_RS_ParenteCrees, u"%d lien de parenté ont été ajoutés");
ORV_RESOURCESTRING(ImportExportOV_RS_ProfessionCree, u"Une profession a été ajoutée");
ORV_RESOURCESTRING(ImportExportOV_RS_ProfessionCrees, u"%d professions ont été ajoutées");
ORV_RESOURCESTRING(ImportExportOV_RS_SituationCree, u"Une situation professionnelle a été ajoutée");
ORV_RESOURCESTRING(ImportExportOV_RS_SituationCrees, u"%d situations professionnelles ont été ajoutées");
// Keyed "Responsable", worded "parent". The next two kinds complete it: "RespHomonyme" for
// namesakes added and "RespIgnore" for those left out.
ORV_RESOURCESTRING(ImportExportOV_RS_ResponsableCree, u"Un parent a été ajouté");
ORV_RESOURCESTRING(ImportExportOV_RS_ResponsableCrees, u"%d parents ont été ajoutés");
ORV_RESOURCESTRING(ImportExportOV_RS_ResponsableModif, u"Un parent a été modifié");
ORV_RESOURCESTRING(ImportExportOV_RS_ResponsableModifs, u"%d parents ont été modifiés");
ORV_RESOURCESTRING(ImportExportOV_RS_RespHomonymeCree, u"Un parent homonyme a été ajouté");
ORV_RESOURCESTRING(ImportExportOV_RS_RespHomonymeCrees, u"%d parents homonymes ont été ajoutés");
// Another kind whose creation places hold something other than a creation, here the parents that
// were ignored.
ORV_RESOURCESTRING(ImportExportOV_RS_RespIgnoreCree, u"Un parent a été ignoré");
ORV_RESOURCESTRING(ImportExportOV_RS_RespIgnoreCrees, u"%d parents ont été ignorés");
// Personalisations of a subject are counted under "MatierePerso", apart from the subjects
// themselves under "Matiere", so one import can report both.
ORV_RESOURCESTRING(ImportExportOV_RS_MatierePersoCree, u"Une personnalisation de matière a été ajoutée");
ORV_RESOURCESTRING(ImportExportOV_RS_MatierePersoCrees, u"%d personnalisations de matière ont été ajoutées");
ORV_RESOURCESTRING(ImportExportOV_RS_MatierePersoModif, u"Une personnalisation de matière a été modifiée");
ORV_RESOURCESTRING(ImportExportOV_RS_MatierePersoModifs,
                   u"%d personnalisations de matière ont été modifiées");
// Keyed "Logisticien", worded "appariteur".
ORV_RESOURCESTRING(ImportExportOV_RS_LogisticienCree, u"Un appariteur a été ajouté");
ORV_RESOURCESTRING(ImportExportOV_RS_LogisticienCrees, u"%d appariteurs ont été ajoutés");
ORV_RESOURCESTRING(ImportExportOV_RS_LogisticienModif, u"Un appariteur a été modifié");
ORV_RESOURCESTRING(ImportExportOV_RS_LogisticienModifs, u"%d appariteurs ont été modifiés");
ORV_RESOURCESTRING(ImportExportOV_RS_EntrepriseCree, u"Une entreprise a été ajoutée");
ORV_RESOURCESTRING(ImportExportOV_RS_EntrepriseCrees, u"%d entreprises ont été ajoutées");
ORV_RESOURCESTRING(ImportExportOV_RS_EntrepriseModif, u"Une entreprise a été modifiée");
ORV_RESOURCESTRING(ImportExportOV_RS_EntrepriseModifs, u"%d entreprises ont été modifiées");
ORV_RESOURCESTRING(ImportExportOV_RS_StageCree, u"Un stage a été ajouté");
ORV_RESOURCESTRING(ImportExportOV_RS_StageCrees, u"%d stages ont été ajoutés");
ORV_RESOURCESTRING(ImportExportOV_RS_StageModif, u"Un stage a été modifié");
ORV_RESOURCESTRING(ImportExportOV_RS_StageModifs, u"%d stages ont été modifiés");
// Counts import lines rejected because their student is not in the base, again through the
// creation places. The key "ErrStage" keeps these failures out of the "Stage" counts, so a report
// can say both "3 stages ont été ajoutés" and "2 lignes n'ont pas pu être importées…".
ORV_RESOURCESTRING(ImportExportOV_RS_ErrStageCree,
                   u"Une ligne n'a pas pu être importée car l'étudiant n'existe pas dans la base");
ORV_RESOURCESTRING(ImportExportOV_RS_ErrStageCrees,
                   u"%d lignes n'ont pas pu être importées car l'étudiant n'existe pas dans la base");
ORV_RESOURCESTRING(ImportExportOV_RS_MaitreDeStageCree, u"Un maître de stage a été ajouté");
ORV_RESOURCESTRING(ImportExportOV_RS_MaitreDeStageCrees, u"%d maîtres de stage ont été ajoutés");
ORV_RESOURCESTRING(ImportExportOV_RS_MaitreDeStageModif, u"Un maître de stage a été modifié");
ORV_RESOURCESTRING(ImportExportOV_RS_MaitreDeStageModifs, u"%d maîtres de stage ont été modifiés");
// Keyed "Activite", worded "domaine professionnel".
ORV_RESOURCESTRING(ImportExportOV_RS_ActiviteCree, u"Un domaine professionnel a été ajouté");
ORV_RESOURCESTRING(ImportExportOV_RS_ActiviteCrees, u"%d domaines professionnels ont été ajoutés");
ORV_RESOURCESTRING(ImportExportOV_RS_FonctionEntCree, u"Une fonction en entreprise a été ajoutée");
ORV_RESOURCESTRING(ImportExportOV_RS_FonctionEntCrees, u"%d fonctions en entreprise ont été ajoutées");
// An error kind that uses all four places: the first pair for a CAS identifier already in use when
// creating, the second pair for the same clash when modifying. The choice between the pairs
// therefore tells the user which operation failed.
ORV_RESOURCESTRING(ImportExportOV_RS_ErrIdCASCree, u"Une erreur pendant la création : Id CAS existe déjà");
ORV_RESOURCESTRING(ImportExportOV_RS_ErrIdCASCrees, u"%d erreurs pendant la création : Id CAS existe déjà");
ORV_RESOURCESTRING(ImportExportOV_RS_ErrIdCASModif, u"Une erreur en modification : Id CAS existe déjà");
ORV_RESOURCESTRING(ImportExportOV_RS_ErrIdCASModifs, u"%d erreurs en modification : Id CAS existe déjà");

// Returns the same table on each call, by constant reference, so a caller can keep the reference
// without copying the rows. A string declared above reaches the report only through a row here.
const std::vector<TypeMessageRapportImport>& MessagesRapportImportOV() {
    // Built once, on the first call, and kept until the program ends. Each row is the key, then
    // one creation, several, one modification, several; the order carries the meaning, so a
    // swapped pair would show the wrong sentence with no other sign. Rows with two texts leave the
    // modification places at their defaults. The keys are plain text and have to be matched to the
    // letter: "Mauvais NNI" has a space although its strings are named MauvaisNNI.
    static const std::vector<TypeMessageRapportImport> messages = {
        {u"Matiere"_qs, &ImportExportOV_RS_MatiereCree, &ImportExportOV_RS_MatiereCrees,
         &ImportExportOV_RS_MatiereModif, &ImportExportOV_RS_MatiereModifs},
        {u"Cursus"_qs, &ImportExportOV_RS_CursusCree, &ImportExportOV_RS_CursusCrees,
         &ImportExportOV_RS_CursusModif, &ImportExportOV_RS_CursusModifs},
        {u"Module"_qs, &ImportExportOV_RS_ModuleCree, &ImportExportOV_RS_ModuleCrees,
         &ImportExportOV_RS_ModuleModif, &ImportExportOV_RS_ModuleModifs},
        {u"Calendrier"_qs, &ImportExportOV_RS_CalendrierCree, &ImportExportOV_RS_CalendrierCrees},
        {u"Periode"_qs, &ImportExportOV_RS_PeriodeCree, &ImportExportOV_RS_PeriodeCrees,
         &ImportExportOV_RS_PeriodeModif, &ImportExportOV_RS_PeriodeModifs},
        {u"Salle"_qs, &ImportExportOV_RS_SalleCree, &ImportExportOV_RS_SalleCrees,
         &ImportExportOV_RS_SalleModif, &ImportExportOV_RS_SalleModifs},
        {u"GroupeSalle"_qs, &ImportExportOV_RS_GroupeSalleCree, &ImportExportOV_RS_GroupeSalleCrees},
        {u"Groupe"_qs, &ImportExportOV_RS_GroupeCree, &ImportExportOV_RS_GroupeCrees,
         &ImportExportOV_RS_GroupeModif, &ImportExportOV_RS_GroupeModifs},
        {u"Composante"_qs, &ImportExportOV_RS_ComposanteCree, &ImportExportOV_RS_ComposanteCrees},
        {u"Diplome"_qs, &ImportExportOV_RS_DiplomeCree, &ImportExportOV_RS_DiplomeCrees,
         &ImportExportOV_RS_DiplomeModif, &ImportExportOV_RS_DiplomeModifs},
        {u"TD"_qs, &ImportExportOV_RS_TDCree, &ImportExportOV_RS_TDCrees, &ImportExportOV_RS_TDModif,
         &ImportExportOV_RS_TDModifs},
        {u"Option"_qs, &ImportExportOV_RS_OptionCree, &ImportExportOV_RS_OptionCrees,
         &ImportExportOV_RS_OptionModif, &ImportExportOV_RS_OptionModifs},
        {u"Eleve"_qs, &ImportExportOV_RS_EleveCree, &ImportExportOV_RS_EleveCrees,
         &ImportExportOV_RS_EleveModif, &ImportExportOV_RS_EleveModifs},
        {u"EleveHomonyme"_qs, &ImportExportOV_RS_EleveHomonymeCree, &ImportExportOV_RS_EleveHomonymeCrees},
        {u"Professeur"_qs, &ImportExportOV_RS_ProfesseurCree, &ImportExportOV_RS_ProfesseurCrees,
         &ImportExportOV_RS_ProfesseurModif, &ImportExportOV_RS_ProfesseurModifs},
        {u"ProfHomonyme"_qs, &ImportExportOV_RS_ProfHomonymeCree, &ImportExportOV_RS_ProfHomonymeCrees},
        {u"Cours"_qs, &ImportExportOV_RS_CoursCree, &ImportExportOV_RS_CoursCrees,
         &ImportExportOV_RS_CoursModif, &ImportExportOV_RS_CoursModifs},
        {u"Partition"_qs, &ImportExportOV_RS_PartitionCree, &ImportExportOV_RS_PartitionCrees},
        {u"Site"_qs, &ImportExportOV_RS_SiteCree, &ImportExportOV_RS_SiteCrees},
        {u"TypologieCours"_qs, &ImportExportOV_RS_TypologieCoursCree, &ImportExportOV_RS_TypologieCoursCrees},
        {u"Civilite"_qs, &ImportExportOV_RS_CiviliteCree, &ImportExportOV_RS_CiviliteCrees},
        {u"Nationalite"_qs, &ImportExportOV_RS_NationaliteCree, &ImportExportOV_RS_NationaliteCrees},
        {u"Lieu"_qs, &ImportExportOV_RS_LieuCree, &ImportExportOV_RS_LieuCrees},
        {u"Mauvais NNI"_qs, &ImportExportOV_RS_MauvaisNNICree, &ImportExportOV_RS_MauvaisNNICrees},
        {u"Ville"_qs, &ImportExportOV_RS_VilleCree, &ImportExportOV_RS_VilleCrees},
        {u"Province"_qs, &ImportExportOV_RS_ProvinceCree, &ImportExportOV_RS_ProvinceCrees},
        {u"Admission"_qs, &ImportExportOV_RS_AdmissionCree, &ImportExportOV_RS_AdmissionCrees},
        {u"Ponderation"_qs, &ImportExportOV_RS_PonderationCree, &ImportExportOV_RS_PonderationCrees},
        {u"Famille"_qs, &ImportExportOV_RS_FamilleCree, &ImportExportOV_RS_FamilleCrees},
        {u"SousFamille"_qs, &ImportExportOV_RS_SousFamilleCree, &ImportExportOV_RS_SousFamilleCrees},
        {u"LienTDOption"_qs, &ImportExportOV_RS_LienTDOptionCree, &ImportExportOV_RS_LienTDOptionCrees},
        {u"Pays"_qs, &ImportExportOV_RS_PaysCree, &ImportExportOV_RS_PaysCrees},
        {u"Parente"_qs, &ImportExportOV_RS_ParenteCree, &ImportExportOV_RS_ParenteCrees},
        {u"Profession"_qs, &ImportExportOV_RS_ProfessionCree, &ImportExportOV_RS_ProfessionCrees},
        {u"Situation"_qs, &ImportExportOV_RS_SituationCree, &ImportExportOV_RS_SituationCrees},
        {u"Responsable"_qs, &ImportExportOV_RS_ResponsableCree, &ImportExportOV_RS_ResponsableCrees,
         &ImportExportOV_RS_ResponsableModif, &ImportExportOV_RS_ResponsableModifs},
        {u"RespHomonyme"_qs, &ImportExportOV_RS_RespHomonymeCree, &ImportExportOV_RS_RespHomonymeCrees},
        {u"RespIgnore"_qs, &ImportExportOV_RS_RespIgnoreCree, &ImportExportOV_RS_RespIgnoreCrees},
        {u"MatierePerso"_qs, &ImportExportOV_RS_MatierePersoCree, &ImportExportOV_RS_MatierePersoCrees,
         &ImportExportOV_RS_MatierePersoModif, &ImportExportOV_RS_MatierePersoModifs},
        {u"Logisticien"_qs, &ImportExportOV_RS_LogisticienCree, &ImportExportOV_RS_LogisticienCrees,
         &ImportExportOV_RS_LogisticienModif, &ImportExportOV_RS_LogisticienModifs},
        {u"Entreprise"_qs, &ImportExportOV_RS_EntrepriseCree, &ImportExportOV_RS_EntrepriseCrees,
         &ImportExportOV_RS_EntrepriseModif, &ImportExportOV_RS_EntrepriseModifs},
        {u"Stage"_qs, &ImportExportOV_RS_StageCree, &ImportExportOV_RS_StageCrees,
         &ImportExportOV_RS_StageModif, &ImportExportOV_RS_StageModifs},
        {u"ErrStage"_qs, &ImportExportOV_RS_ErrStageCree, &ImportExportOV_RS_ErrStageCrees},
        {u"MaitreDeStage"_qs, &ImportExportOV_RS_MaitreDeStageCree, &ImportExportOV_RS_MaitreDeStageCrees,
         &ImportExportOV_RS_MaitreDeStageModif, &ImportExportOV_RS_MaitreDeStageModifs},
        {u"Activite"_qs, &ImportExportOV_RS_ActiviteCree, &ImportExportOV_RS_ActiviteCrees},
        {u"FonctionEnt"_qs, &ImportExportOV_RS_FonctionEntCree, &ImportExportOV_RS_FonctionEntCrees},
        {u"ErrIdCAS"_qs, &ImportExportOV_RS_ErrIdCASCree, &ImportExportOV_RS_ErrIdCASCrees,
         &ImportExportOV_RS_ErrIdCASModif, &ImportExportOV_RS_ErrIdCASModifs},
    };
    return messages;
}

// Despite its name, this declares no field: it sets the base to export from and resets a flag. The
// base is chosen again on each call, so a base fixed after one call takes effect at the next.
void TExportOV::DeclarerChamps() {
    // A fixed base wins, and GetBaseXiOV is then not called at all.
    FXiBase = FBaseFixee ? FBaseFixee : GetBaseXiOV();
    // Set back to false on every call, so code that wants the flag on has to set it after this
    // method has run, not before.
    FSurExportAutomatique = false;
}

// Chooses the import's base by the same rule as the export; there is no automatic-export flag to
// reset here.
void TImportOV::DeclarerChamps() {
    FXiBase = FBaseFixee ? FBaseFixee : GetBaseXiOV();
}

// Extends the parent's start of an import with this application's sentences; ACorresp is passed on
// untouched and not used otherwise.
void TImportOV::InitialiserImport(TCorrespondanceImport& ACorresp) {
    // The parent runs first, so its own set-up is finished before the texts are handed over and
    // cannot come after them.
    TImportAvecRapport::InitialiserImport(ACorresp);
    InitialiserTexteRapport(MessagesRapportImportOV());
}

// Gives the name of the status numbered AStatut, or an empty string when there is no base, no
// status table or no such number. The caller cannot tell these cases apart, nor from a status
// whose name is itself empty.
QString GetNomStatutProfesseur(TBaseXiOV* ABase, uint32_t AStatut) {
    // Read by number: the table's cursor is left where it was.
    auto* statuts = ABase ? ABase->Objet<TXiStatutProfesseur>() : nullptr;
    // The Nul mode asks for a null pointer when the number is not in the table, which is why the
    // result is tested before its name is read.
    const TypeStatutProfesseur* s =
        statuts ? statuts->GetPointeurArticle(AStatut, TModeArticleAbsent::Nul) : nullptr;
    // The name is returned as a QString of its own, so the caller holds no pointer into the table.
    return s ? QString(s->Nom) : QString();
}

}  // namespace orv
