// Message models and the history of sent messages: the keys on names, protected models,
// the conversions and texts of the enumerations, the folder of the predefined letters,
// the references of sent letters by kind of person, the gateway ids of sent SMS and the
// searches the services run when a person goes.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/runtime/ContexteProcessus.h"
#include "model/planning/Eleve.h"
#include "model/planning/Etablissement.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Messages.h"
#include "model/planning/MessagesEnvoyes.h"
#include "model/queries/RequetesMessage.h"
#include "support/BaseReferences.h"
#include "support/ContexteCourriers.h"

using namespace orv;

namespace {

using G = TypeGenreIndividuMessage;
using C = TypeCategorieMessage;

// Fixture with one helper per kind of record. The helpers fill a record, turning enumerations into
// its integer fields where it has them, add the row and return its number; a refusal reaches the
// test as an exception instead of a number.
class Messages : public ::testing::Test {
protected:
    uint32_t Fichier(const QString& chemin) {
        TypeFichierExterne f;
        f.CheminRelatif = chemin;
        return fichiers->AjouterArticle(f);
    }
    // suivante is the ident of the follow-up letter, not its number, and 0 means none. The
    // external file is added before the letter, so a refused letter still leaves its file row
    // behind.
    uint32_t Lettre(const QString& nom, G destinataire, C categorie = C::CM_Divers, uint32_t suivante = 0) {
        TypeLettreTypeCP l;
        l.Libelle = nom;
        l._GenreDestinataire = GenreIndividuMessageEnEntier(destinataire);
        l._Categorie = CategorieMessageEnEntier(categorie);
        l.IdentLettreTypeSuivante = suivante;
        // The counter ends each path differently, so two letters of the same name, such as the
        // Relevé for parents and the one for students, point at separate file rows.
        l.NumeroFichierExterne = Fichier(NomFichierLettreType(nom) + QString::number(++fichiersCrees));
        return lettres->AjouterArticle(l);
    }
    uint32_t SMS(const QString& nom, G destinataire, C categorie) {
        TypeSMSTypeCP s;
        s.Libelle = nom;
        s._GenreDestinataire = GenreIndividuMessageEnEntier(destinataire);
        s._Categorie = CategorieMessageEnEntier(categorie);
        return sms->AjouterArticle(s);
    }
    uint32_t Eleve(const QString& nom) {
        TypeEleve e;
        eleves->InitialiserArticle(&e);
        e.Nom = nom;
        return eleves->AjouterArticle(e);
    }
    // Recipient and target are each a kind plus a number, since a number alone does not tell a
    // student from a teacher. With modele left at 0 the letter refers to no model.
    uint32_t Envoi(G destinataire, uint32_t numero, G cible, uint32_t numeroCible, uint32_t modele = 0) {
        TypeLettreEnvoyeeCP l;
        l._GenreDestinataire = GenreIndividuMessageEnEntier(destinataire);
        l.NumeroDestinataire = numero;
        l._GenreCible = GenreIndividuMessageEnEntier(cible);
        l.NumeroCible = numeroCible;
        l.NumeroLettreType = modele;
        l.Media = {TypeMediaMessage::MLE_Lettre};
        return envoyees->AjouterArticle(l);
    }
    // The target's kind is fixed to student here, whatever the recipient's kind. The numbers may
    // be 0 because a sent SMS is stored without requiring that its people exist.
    uint32_t EnvoiSMS(const QString& id, G destinataire = G::GIM_Etudiant, uint32_t numero = 0,
                      uint32_t numeroCible = 0) {
        TypeSMSEnvoyeCP s;
        s.SMSMID = id;
        s._GenreDestinataire = GenreIndividuMessageEnEntier(destinataire);
        s.NumeroDestinataire = numero;
        s._GenreCible = GenreIndividuMessageEnEntier(G::GIM_Etudiant);
        s.NumeroCible = numeroCible;
        return smsEnvoyes->AjouterArticle(s);
    }

    test::TBaseReferences b{
        {"TXiLettreEnvoyee", "TXiSMSEnvoye", "TXiMailType", "TRequetesMessage", "TXiEleve"}};
    TXiFichierExterne* fichiers = b.Table<TXiFichierExterne>();
    TXiLettreType* lettres = b.Table<TXiLettreType>();
    TXiSMSType* sms = b.Table<TXiSMSType>();
    TXiMailType* mails = b.Table<TXiMailType>();
    TXiLettreEnvoyee* envoyees = b.Table<TXiLettreEnvoyee>();
    TXiSMSEnvoye* smsEnvoyes = b.Table<TXiSMSEnvoye>();
    TXiEleve* eleves = b.Table<TXiEleve>();
    int fichiersCrees = 0;
};

// A data folder of its own, registered as the running program's for the test's length.
using test::TContexteCourriers;

}  // namespace

TEST_F(Messages, ALetterModelNameIsUniquePerKindOfRecipient) {
    const uint32_t parents = Lettre("Relevé", G::GIM_Parent);
    const uint32_t etudiants = Lettre("Relevé", G::GIM_Etudiant);
    EXPECT_NE(parents, etudiants);
    // Neither case nor category makes a difference: RELEVÉ for parents under CM_Absence still
    // collides with Relevé for parents under CM_Divers.
    EXPECT_THROW(Lettre("RELEVÉ", G::GIM_Parent, C::CM_Absence), EExceptionCreationImpossible);
    EXPECT_EQ(lettres->ChercherParLibelle("Relevé", G::GIM_Etudiant), etudiants);
    EXPECT_EQ(lettres->ChercherParLibelle("Relevé", G::GIM_Enseignant), 0u);
}

TEST_F(Messages, AnSMSModelNameIsUniquePerCategoryWhateverTheRecipient) {
    SMS("Rentrée", G::GIM_Enseignant, C::CM_Divers);
    // Each attempt changes one thing from the stored model, first the recipient, then the
    // category, and both are refused. The SMS accepted afterwards has a label of its own.
    EXPECT_THROW(SMS("Rentrée", G::GIM_Etudiant, C::CM_Divers), EExceptionCreationImpossible);
    EXPECT_THROW(SMS("Rentrée", G::GIM_Enseignant, C::CM_Absence), EExceptionCreationImpossible);
    const uint32_t absence = SMS("Absence", G::GIM_Parent, C::CM_Absence);
    EXPECT_EQ(sms->ChercherParCategorieEtLibelle(C::CM_Absence, "Absence"), absence);

    TypeMailTypeCP m;
    m.Libelle = "Annulation";
    m._Categorie = CategorieModeleMailEnEntier(TypeCategorieModeleMail::CMM_Annulation);
    const uint32_t mail = mails->AjouterArticle(m);
    // The same record twice collides. With just the category changed it is accepted, so mail
    // models may share a label across categories, and the search needs the category to tell them
    // apart.
    EXPECT_THROW(mails->AjouterArticle(m), EExceptionCreationImpossible);
    m._Categorie = CategorieModeleMailEnEntier(TypeCategorieModeleMail::CMM_Divers);
    EXPECT_NE(mails->AjouterArticle(m), 0u);
    EXPECT_EQ(mails->ChercherParCategorieEtLibelle(TypeCategorieModeleMail::CMM_Annulation, "Annulation"),
              mail);
}

TEST_F(Messages, ProtectedModelsStayUntilTheTablesAreEmptied) {
    const uint32_t predefinie = Lettre("Mot de passe", G::GIM_Enseignant, C::CM_MotDePasse);
    const uint32_t libre = Lettre("Convocation", G::GIM_Enseignant);
    lettres->ProtegerLettreType(predefinie);
    // Protection blocks the deletion of a letter model but not its modification; for an SMS model
    // it blocks both.
    EXPECT_FALSE(lettres->EstSupprimable(predefinie));
    EXPECT_TRUE(lettres->EstSupprimable(libre));
    EXPECT_TRUE(lettres->EstModifiable(predefinie));

    const uint32_t exemple = SMS("Bonne rentrée", G::GIM_Enseignant, C::CM_Divers);
    sms->ProtegerSMSType(exemple);
    EXPECT_FALSE(sms->EstModifiable(exemple));
    EXPECT_FALSE(sms->EstSupprimable(exemple));

    lettres->Vider();
    sms->Vider();
    // The numbers name no row any more: the answer depends on the protection, which Vider clears
    // along with the rows.
    EXPECT_TRUE(lettres->EstSupprimable(predefinie));
    EXPECT_TRUE(sms->EstModifiable(exemple));
    EXPECT_TRUE(sms->EstSupprimable(exemple));
}

TEST_F(Messages, FollowUpLettersPointByIdentAndAreListedBackwards) {
    const uint32_t relance = Lettre("Relance", G::GIM_Parent);
    const uint32_t identRelance = lettres->IdentParNumero(relance);
    const uint32_t a = Lettre("Premier avis", G::GIM_Parent, C::CM_Absence, identRelance);
    Lettre("Autre", G::GIM_Parent);
    const uint32_t c = Lettre("Second avis", G::GIM_Parent, C::CM_Absence, identRelance);
    // Autre has no follow-up and stays out of the list. An ident that no letter bears is refused,
    // and a letter cannot be deleted while others name it as their follow-up.
    EXPECT_EQ(lettres->LettresTypesPrecedentes(identRelance), (std::vector<uint32_t>{a, c}));
    EXPECT_THROW(Lettre("Orpheline", G::GIM_Parent, C::CM_Divers, identRelance + 100),
                 EExceptionReferencementInvalide);
    EXPECT_THROW(lettres->SupprimerArticle(relance), EExceptionReferencementArticleSurSuppression);
}

TEST(MessagesConversions, OrdinalsAreCheckedAndTextsGiven) {
    EXPECT_EQ(CategorieMessageEnEntier(C::CM_Absenteisme), 4);
    EXPECT_EQ(GenreIndividuMessageEnEntier(G::GIM_MaitreDeStage), 5);
    try {
        // Category 4 is accepted above, so 5 is the first ordinal beyond the range; likewise 6 for
        // the kinds of person. The try block gives access to the message, and FAIL covers the case
        // where nothing is thrown.
        CategorieMessageEnEntier(TypeCategorieMessage(5));
        FAIL() << "ordinal 5 accepted";
    } catch (const ERangeError& e) {
        EXPECT_EQ(e.Message(), "Valeur hors limites");
    }
    EXPECT_THROW(GenreIndividuMessageEnEntier(TypeGenreIndividuMessage(6)), ERangeError);
    EXPECT_THROW(CategorieModeleMailEnEntier(TypeCategorieModeleMail(4)), ERangeError);
    try {
        ValeurEnumereeEnEntier(3.5);
        FAIL() << "a double converted";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "AValeur doit être un énuméré ou un ensemble");
    }

    // Converting to text is more lenient than converting to an integer: category 5, which raises
    // ERangeError above, gives an empty text here.
    const struct {
        QString Texte, Attendu;
    } textes[] = {
        {CategorieMessageEnString(C::CM_MotDePasse), "Mot de passe"},
        {CategorieMessageEnString(C::CM_Absenteisme), "Absentéisme"},
        {CategorieMessageEnString(TypeCategorieMessage(5)), ""},
        {GenreIndividuMessageEnString(G::GIM_ResponsableEntreprise), "Responsable d'entreprise"},
        {GenreIndividuMessageEnString(G::GIM_MaitreDeStage), "Maître de stage"},
        {CategorieModeleMailEnString(TypeCategorieModeleMail::CMM_DemandeResa), "Demande Réservation"},
        {CategorieModeleMailEnString(TypeCategorieModeleMail::CMM_Annulation), "Annulation de cours"},
        {OptionsVisibiliteMessageEnString({}), ""},
        {OptionsVisibiliteMessageEnString({TypeOptionVisibiliteMessage::OVM_Etudiants}), "Etudiants"},
    };
    for (const auto& t : textes) EXPECT_EQ(t.Texte, t.Attendu);

    using M = TMethodesEnsembleOptionVisibiliteMessage;
    EXPECT_EQ(M::EnsembleEnCardinal({TypeOptionVisibiliteMessage::OVM_Etudiants}), 1u);
    EXPECT_EQ(M::EnsembleEnCardinal({}), 0u);
    // Bit 0 stands for OVM_Etudiants. 0x101 also has bit 8 set, which matches no option and is
    // dropped; 0x100 has that bit alone and gives the empty set.
    EXPECT_TRUE(M::CardinalEnEnsemble(0x101).Contient(TypeOptionVisibiliteMessage::OVM_Etudiants));
    EXPECT_TRUE(M::CardinalEnEnsemble(0x100).EstVide());
}

TEST(MessagesCourriers, PredefinedLettersAreReadFromTheDataFolder) {
    // Without a registered context the answer is empty. The context object registers its data
    // folder when it is constructed, so this check has to come before it.
    EXPECT_EQ(TXiLettreType::RepertoireCourriers(), "");
    TContexteCourriers contexte;
    EXPECT_EQ(TXiLettreType::RepertoireCourriers(), contexte.RepertoireDonnees() + "Courrier");
}

TEST(MessagesMedia, LetterAndEmailTexts) {
    using M = TypeMediaMessage;
    const TypeMediaLettreEnvoyee lesDeux{M::MLE_Lettre, M::MLE_Courriel};
    const TypeMediaLettreEnvoyee lettre{M::MLE_Lettre};
    // A medium appears in the text when it is in the set and its flag is true. For a letter sent
    // both ways, Lettre false and Courriel true give e-mail; with a set that holds the letter
    // alone, the same flags give an empty text.
    const struct {
        TypeMediaLettreEnvoyee Media;
        bool Lettre, Courriel;
        const char* Attendu;
    } cas[] = {
        {lesDeux, true, true, "Courrier et e-mail"},
        {lesDeux, false, true, "e-mail"},
        {lesDeux, true, false, "Courrier"},
        {lettre, true, true, "Courrier"},
        {lettre, false, true, ""},
        {{}, true, true, ""},
    };
    for (const auto& c : cas) EXPECT_EQ(MediaEnString(c.Media, c.Lettre, c.Courriel), c.Attendu) << c.Attendu;
}

TEST_F(Messages, ASentLetterNamesExistingPeopleOfItsKindsAnSMSNeedNot) {
    const uint32_t eleve = Eleve("Martin");
    EXPECT_NE(Envoi(G::GIM_Etudiant, eleve, G::GIM_Etudiant, eleve), 0u);
    // The one student is eleve, so eleve + 1 names nobody: it is refused first as recipient, then
    // as target. The SMS is stored with eleve + 1 and eleve + 7 all the same.
    EXPECT_THROW(Envoi(G::GIM_Etudiant, eleve + 1, G::GIM_Etudiant, eleve), EExceptionReferencementInvalide);
    EXPECT_THROW(Envoi(G::GIM_Etudiant, eleve, G::GIM_Etudiant, eleve + 1), EExceptionReferencementInvalide);
    EXPECT_NE(EnvoiSMS("id-1", G::GIM_Etudiant, eleve + 1, eleve + 7), 0u);
    // A person still named by the history is not deleted behind the services' back.
    EXPECT_THROW(eleves->SupprimerArticle(eleve), EExceptionReferencementArticleSurSuppression);
}

TEST_F(Messages, SentSMSIdsAreUniqueButMayBeMissing) {
    const uint32_t premier = EnvoiSMS("MID-1");
    EXPECT_THROW(EnvoiSMS("MID-1"), EExceptionCreationImpossible);
    // Failed sends have no id: each one is still recorded.
    const uint32_t echec1 = EnvoiSMS("");
    const uint32_t echec2 = EnvoiSMS("");
    EXPECT_NE(echec1, 0u);
    EXPECT_NE(echec2, 0u);
    EXPECT_EQ(smsEnvoyes->ChercherParSMSMID("MID-1"), premier);
    EXPECT_EQ(smsEnvoyes->ChercherParSMSMID(""), 0u);
    // An id given later takes its place in the key.
    TypeSMSEnvoyeCP s;
    smsEnvoyes->LireArticle(echec1, s);
    s.SMSMID = "MID-2";
    smsEnvoyes->ModifierArticle(echec1, s);
    EXPECT_EQ(smsEnvoyes->ChercherParSMSMID("MID-2"), echec1);
    smsEnvoyes->LireArticle(echec2, s);
    s.SMSMID = "MID-1";
    EXPECT_THROW(smsEnvoyes->ModifierArticle(echec2, s), EExceptionModificationImpossible);
}

TEST_F(Messages, TheHistoryOfAPersonOrAModelIsFound) {
    const uint32_t martin = Eleve("Martin");
    const uint32_t durand = Eleve("Durand");
    const uint32_t modele = Lettre("Relevé", G::GIM_Etudiant);
    // l1 is to Martin with Durand as target, l2 the reverse, l3 has Martin as both, and l2 alone
    // has no model. A search that mixed up recipient and target would give another list.
    const uint32_t l1 = Envoi(G::GIM_Etudiant, martin, G::GIM_Etudiant, durand, modele);
    const uint32_t l2 = Envoi(G::GIM_Etudiant, durand, G::GIM_Etudiant, martin);
    const uint32_t l3 = Envoi(G::GIM_Etudiant, martin, G::GIM_Etudiant, martin, modele);
    using V = std::vector<uint32_t>;
    EXPECT_EQ(envoyees->LettresEnvoyeesDuDestinataire(martin, G::GIM_Etudiant), (V{l1, l3}));
    // A number is matched together with its kind: Martin's number among teachers finds nothing.
    EXPECT_EQ(envoyees->LettresEnvoyeesDuDestinataire(martin, G::GIM_Enseignant), V{});
    EXPECT_EQ(envoyees->LettresEnvoyeesDeLaCible(martin, G::GIM_Etudiant), (V{l2, l3}));
    EXPECT_EQ(envoyees->LettresEnvoyeesDuModele(modele), (V{l1, l3}));
    // 0 is a search like another and lists the letters sent without a model.
    EXPECT_EQ(envoyees->LettresEnvoyeesDuModele(0), V{l2});
    EXPECT_THROW(envoyees->LettresEnvoyeesDeLaCible(martin, TypeGenreIndividuMessage(9)), ERangeError);

    // The model stays while letters refer to it.
    EXPECT_THROW(lettres->SupprimerArticle(modele), EExceptionReferencementArticleSurSuppression);

    TypeLettreEnvoyeeCP lu;
    envoyees->LireArticle(l2, lu);
    EXPECT_EQ(TXiLettreEnvoyee::GenreDestinataireLettre(lu), G::GIM_Etudiant);

    const uint32_t s1 = EnvoiSMS("a", G::GIM_Parent, 4, martin);
    const uint32_t s2 = EnvoiSMS("b", G::GIM_Parent, 4, durand);
    // Same number 4 but another kind, so this one must stay out of the recipient's list. It still
    // counts among the three SMS without a model.
    EnvoiSMS("c", G::GIM_Enseignant, 4, durand);
    EXPECT_EQ(smsEnvoyes->SMSEnvoyesDuDestinataire(4, G::GIM_Parent), (V{s1, s2}));
    EXPECT_EQ(smsEnvoyes->SMSEnvoyesDeLaCible(martin, G::GIM_Etudiant), V{s1});
    EXPECT_EQ(smsEnvoyes->SMSEnvoyesDuModele(0).size(), 3u);
}
