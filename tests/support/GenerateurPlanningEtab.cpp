// The generator's establishments, letterheads, print formats, message models and the
// history of sent letters and SMS, drawn from their own seed so that the rows the rest of
// the generator makes stay as they were.
#include <QString>

#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/Eleve.h"
#include "model/planning/Etablissement.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Messages.h"
#include "model/planning/MessagesEnvoyes.h"
#include "support/GenerateurPlanning.h"
#include "support/Planning.h"

namespace orv::test {

namespace {

// One instance serves one run: the steps write to B, and the number lists carry the headers and
// models created early to the sent messages that draw from them later. The constructor keeps
// references, so the base, the sizes and the planning must outlive the object.
class TGenerateurEtab {
public:
    // XOR with a constant gives a stream other than the one AGraine itself would start, while
    // equal seeds still give equal rows.
    TGenerateurEtab(TBaseXiOV& ABase, const TTaillesPlanning& ATailles, const TPlanningGenere& APlanning,
                    uint64_t AGraine)
        : B(ABase), T(ATailles), R(APlanning), Hasard{AGraine ^ 0x45746162ull} {}

    // The order matters twice. Headers come before letter models, and letter and SMS models before
    // the sent items, since Parmi yields 0 on a list not yet filled. All steps also share one
    // random stream, so a draw added in one step shifts the values of those after it. Without the
    // external file table nothing is generated, because Fichier uses the pointer unchecked.
    void Generer() {
        Fichiers = B.Objet<TXiFichierExterne>();
        if (!Fichiers) return;
        Etablissements();
        Entetes();
        FormatsImpression();
        ModelesLettres();
        ModelesSMS();
        ModelesMail();
        LettresEnvoyees();
        SMSEnvoyes();
    }

private:
    // Gives a value from 0 to n - 1. A zero n returns 0 without using up a draw, which also avoids
    // a modulo by zero.
    uint32_t Tirer(uint32_t n) { return n ? Hasard() % n : 0; }
    template <class V>
    uint32_t Parmi(const V& AListe) {
        // An empty list gives 0, which the callers store as "no number", and leaves the random
        // stream where it was.
        return AListe.empty() ? 0 : AListe[Tirer(uint32_t(AListe.size()))];
    }
    // Adds the external file's record and returns its number for the caller's
    // NumeroFichierExterne. The size runs from 1024 to 66559 and costs one draw per call.
    uint32_t Fichier(uint32_t AGenre, const QString& AChemin) {
        TypeFichierExterne f;
        f.Genre = AGenre;
        f.CheminRelatif = AChemin;
        f.Taille = 1024 + Tirer(64 * 1024);
        return Fichiers->AjouterArticle(f);
    }

    // The main establishment first, then secondary ones, a kind for every other one.
    void Etablissements() {
        auto* genres = B.Objet<TXiGenreEtablissement>();
        auto* etablissements = B.Objet<TXiEtablissement>();
        if (!genres || !etablissements || T.Etablissements <= 0) return;
        TypeGenreEtablissement universite{0, u"Université"};
        const uint32_t genre = genres->AjouterArticle(universite);
        TypeGenreEtablissement centre{0, u"Centre de formation"};
        genres->AjouterArticle(centre);
        etablissements->InitialiserEtablissementPrincipal();
        // Starts at 1 because the main establishment counts in the total: a size of 3 gives the
        // main one, Antenne 1 and Antenne 2.
        for (int32_t i = 1; i < T.Etablissements; ++i) {
            TypeEtablissement e;
            etablissements->InitialiserArticle(&e);
            e.Nom = QStringLiteral("Antenne %1").arg(i);
            e.RangEtablissement = 1;
            e.NumeroRNE = QStringLiteral("%1A").arg(750000 + i);
            // Antennes 1, 3, 5 get the first kind; the even ones keep 0, so both cases are
            // present.
            e.NumeroGenreEtablissement = i % 2 ? genre : 0;
            e.Ville = QStringLiteral("Ville %1").arg(i);
            etablissements->AjouterArticle(e);
        }
    }

    void Entetes() {
        auto* entetes = B.Objet<TXiEntete>();
        if (!entetes || T.Entetes <= 0) return;
        // The main header's number goes in the same list as the others, so letters can draw it
        // too. With a size of 0 the list stays empty and letters get header 0.
        NumerosEntetes.push_back(entetes->InitialiserEntetePrincipale());
        for (int32_t i = 1; i < T.Entetes; ++i) {
            TypeEnteteCP e;
            entetes->InitialiserArticle(&e);
            e.Libelle = QStringLiteral("En-tête %1").arg(i);
            e.Texte[0] = QStringLiteral("Service %1").arg(i);
            NumerosEntetes.push_back(entetes->AjouterArticle(e));
        }
    }

    void FormatsImpression() {
        auto* formats = B.Objet<TXiFormatImpression>();
        if (!formats) return;
        for (int32_t i = 0; i < T.FormatsImpression; ++i) {
            // Formats 1, 4, 7 and so on are models, the two between them personal formats.
            const auto genre = i % 3 == 0 ? TypeGenreFormatImpression::GFI_Modele
                                          : TypeGenreFormatImpression::GFI_FormatPerso;
            TypeFormatImpression f;
            formats->InitialiserArticle(&f);
            f.NomDuFormat = QStringLiteral("Format %1").arg(i + 1);
            f.GenreFormat = genre;
            f.DateModification = 45000.0 + i;
            // The file's genre and its path both follow from the format's own genre, so the three
            // must agree. The path is also built from NomDuFormat, which therefore has to be set
            // first.
            f.NumeroFichierExterne =
                Fichier(genre == TypeGenreFormatImpression::GFI_Modele ? GFEX_ModeleFormatImpression
                                                                       : GFEX_FormatImpression,
                        NomFichierFormat(f.NomDuFormat, genre));
            formats->AjouterArticle(f);
        }
    }

    // The predefined letters first, protected, then users' own models; each of the
    // first ones is followed up by the next for the same kind of recipient.
    void ModelesLettres() {
        auto* lettres = B.Objet<TXiLettreType>();
        if (!lettres) return;
        constexpr int32_t nombreGenres = InfoEnumeration<TypeGenreIndividuMessage>.Nombre;
        constexpr int32_t nombreCategories = InfoEnumeration<TypeCategorieMessage>.Nombre;
        constexpr int32_t nombreOrigines = InfoEnumeration<TypeOrigineCreationLettreType>.Nombre;
        for (int32_t i = 0; i < T.ModelesLettres; ++i) {
            TypeLettreTypeCP l;
            lettres->InitialiserArticle(&l);
            // Origins 1 to nombreOrigines - 1 are each used once, then 0 marks a user's model.
            // With 5 origins, i = 0 to 3 would get 1 to 4, and i = 4 onwards would get 0.
            const bool predefinie = i + 1 < nombreOrigines;
            l._OrigineCreation = predefinie ? i + 1 : 0;
            l.Libelle = QStringLiteral("Lettre %1").arg(i + 1);
            l._GenreDestinataire = i % nombreGenres;
            // Odd models are about a student whoever receives them; even ones are about the same
            // kind of person as the recipient.
            l._GenreCible = i % 2 ? int32_t(TypeGenreIndividuMessage::GIM_Etudiant) : l._GenreDestinataire;
            l._Categorie = i % nombreCategories;
            l.DateCreation = 45000.0 + i;
            l.ProduitsUtilisateurs.Inclure(int64_t(TypeProduitMessage::PKX_OV));
            l.FichierPresent = true;
            l.NumeroEntete = Parmi(NumerosEntetes);
            l.NumeroFichierExterne = Fichier(GFEX_LettreType, NomFichierLettreType(l.Libelle));
            const uint32_t n = lettres->AjouterArticle(l);
            // Protection needs the number that AjouterArticle returns, so it can only come after
            // the insertion.
            if (predefinie) lettres->ProtegerLettreType(n);
            // Appended for every model, so that position i in the list is model i; the follow-up
            // loop relies on this.
            NumerosLettres.push_back(n);
        }
        // Follow-ups: the model i + genres follows model i, for the first third.
        for (size_t i = 0; i + nombreGenres < NumerosLettres.size() && i < NumerosLettres.size() / 3; ++i) {
            // Recipient kinds repeat every nombreGenres models, so adding that step keeps the
            // kind. With 12 models and 4 kinds, models 0 to 3 would point to 4 to 7. The first
            // loop condition keeps the index inside the list when there are few models, and as
            // links only go forward they can't form a cycle.
            TypeLettreTypeCP l;
            // The stored article is read back whole before it is modified, so the fields set at
            // creation are kept.
            lettres->LireArticle(NumerosLettres[i], l);
            l.IdentLettreTypeSuivante = lettres->IdentParNumero(NumerosLettres[i + nombreGenres]);
            l.DelaiLettreTypeSuivante = 7;
            lettres->ModifierArticle(NumerosLettres[i], l);
        }
    }

    void ModelesSMS() {
        auto* sms = B.Objet<TXiSMSType>();
        if (!sms) return;
        constexpr int32_t nombreGenres = InfoEnumeration<TypeGenreIndividuMessage>.Nombre;
        constexpr int32_t nombreCategories = InfoEnumeration<TypeCategorieMessage>.Nombre;
        for (int32_t i = 0; i < T.ModelesSMS; ++i) {
            TypeSMSTypeCP s;
            sms->InitialiserArticle(&s);
            // Only the first SMS model has a nonzero origin, and the same test protects it below.
            s._OrigineCreation = i == 0 ? 1 : 0;
            s._GenreDestinataire = i % nombreGenres;
            s._Categorie = i % nombreCategories;
            s.Libelle = QStringLiteral("SMS %1").arg(i + 1);
            s.Texte = QStringLiteral("Message %1 : [Nom] est attendu.").arg(i + 1);
            s.ProduitsUtilisateurs.Inclure(int64_t(TypeProduitMessage::PKX_OV));
            const uint32_t n = sms->AjouterArticle(s);
            if (i == 0) sms->ProtegerSMSType(n);
            NumerosSMS.push_back(n);
        }
    }

    // The numbers of these models are not kept, as no later step draws from them.
    void ModelesMail() {
        auto* mails = B.Objet<TXiMailType>();
        if (!mails) return;
        constexpr int32_t nombreCategories = InfoEnumeration<TypeCategorieModeleMail>.Nombre;
        for (int32_t i = 0; i < T.ModelesMail; ++i) {
            TypeMailTypeCP m;
            mails->InitialiserArticle(&m);
            m._Categorie = i % nombreCategories;
            m.Libelle = QStringLiteral("Courriel %1").arg(i + 1);
            m.Objet = QStringLiteral("Objet %1").arg(i + 1);
            m.Texte = QStringLiteral("Bonjour,\n\nCordialement.");
            m.ProduitsUtilisateurs.Inclure(int64_t(TypeProduitMessage::PKX_OV));
            mails->AjouterArticle(m);
        }
    }

    // A person of the kinds the generator makes: teachers and students.
    void Personne(int32_t& AGenre, uint32_t& ANumero, QString& ANom) {
        // The draw happens only when both lists have people, and then picks a teacher one time in
        // four. If one list is empty the other is used.
        const bool enseignant = R.Eleves.empty() || (!R.Professeurs.empty() && Tirer(4) == 0);
        // Reached only when there are neither students nor teachers: the person is then number 0
        // with an empty name.
        if (enseignant && R.Professeurs.empty()) {
            AGenre = int32_t(TypeGenreIndividuMessage::GIM_Enseignant);
            ANumero = 0;
            ANom.clear();
            return;
        }
        AGenre = int32_t(enseignant ? TypeGenreIndividuMessage::GIM_Enseignant
                                    : TypeGenreIndividuMessage::GIM_Etudiant);
        ANumero = enseignant ? Parmi(R.Professeurs) : Parmi(R.Eleves);
        // The name is made from the number, not read from the person's record.
        ANom = QStringLiteral("Personne %1").arg(ANumero);
    }

    void LettresEnvoyees() {
        auto* envoyees = B.Objet<TXiLettreEnvoyee>();
        auto* lettres = B.Objet<TXiLettreType>();
        if (!envoyees || !lettres) return;
        for (int32_t i = 0; i < T.LettresEnvoyees; ++i) {
            TypeLettreEnvoyeeCP l;
            envoyees->InitialiserArticle(&l);
            // Recipient and target are drawn independently, so they may differ in kind or happen
            // to be the same person.
            Personne(l._GenreDestinataire, l.NumeroDestinataire, l.NomDestinataire);
            Personne(l._GenreCible, l.NumeroCible, l.NomCible);
            l._Categorie = int32_t(Tirer(InfoEnumeration<TypeCategorieMessage>.Nombre));
            // The day then the minute, one draw a statement (operands are evaluated in no fixed order).
            l.DateEnvoi = 45900.0 + Tirer(300);
            // The time is a fraction of a day: day 12 and minute 720 give 45912.5.
            l.DateEnvoi += Tirer(1440) / 1440.0;
            l.NumeroLettreType = Parmi(NumerosLettres);
            // The number is 0 when no letter model was made, and the lookup result is dereferenced
            // at once, so the test must come first.
            if (l.NumeroLettreType)
                l.LibelleLettreType = lettres->GetPointeurArticleExistant(l.NumeroLettreType)->Libelle;
            l.NumeroEntete = Parmi(NumerosEntetes);
            l.ProduitEnvoyeur = TypeProduitMessage::PKX_OV;
            // Two letters in three go out on paper, the rest by e-mail.
            l.Media.Inclure(Tirer(3) ? TypeMediaMessage::MLE_Lettre : TypeMediaMessage::MLE_Courriel);
            // One letter in four keeps its sent document.
            if (i % 4 == 0)
                l.NumeroFichierExterne = Fichier(
                    GFEX_LettreEnvoyee, NomFichierLettreEnvoyee(QStringLiteral("Envoi %1.doc").arg(i + 1)));
            envoyees->AjouterArticle(l);
        }
    }

    // One send in ten failed at the gateway and has no id.
    void SMSEnvoyes() {
        auto* envoyes = B.Objet<TXiSMSEnvoye>();
        if (!envoyes) return;
        for (int32_t i = 0; i < T.SMSEnvoyes; ++i) {
            TypeSMSEnvoyeCP s;
            envoyes->InitialiserArticle(&s);
            // Sends 10, 20, 30 and so on fail. This one flag drives the id, the status, the error
            // text and the cost, which keeps them consistent.
            const bool echec = i % 10 == 9;
            // The number is padded with zeros to eight digits, so the first send gets MID00000001.
            if (!echec) s.SMSMID = QStringLiteral("MID%1").arg(i + 1, 8, 10, QChar(u'0'));
            // The day then the minute, one draw a statement (operands are evaluated in no fixed order).
            s.DateEnvoi = 45900.0 + Tirer(300);
            s.DateEnvoi += Tirer(1440) / 1440.0;
            Personne(s._GenreDestinataire, s.NumeroDestinataire, s.NomDestinataire);
            Personne(s._GenreCible, s.NumeroCible, s.NomCible);
            // The drawn part runs from 10000000 to 99999998, so it has eight digits without
            // padding and the whole number has ten.
            s.TelDestinataire = QStringLiteral("06%1").arg(10000000 + Tirer(89999999));
            s.NumeroSMSType = Parmi(NumerosSMS);
            s.Texte = QStringLiteral("Message %1").arg(i + 1);
            s.CodeStatut = echec ? 1 : 0;
            if (echec) s.Erreur = QStringLiteral("Numéro invalide");
            s.Cout = echec ? 0 : 0.07;
            s.ProduitEnvoyeur = TypeProduitMessage::PKX_OV;
            envoyes->AjouterArticle(s);
        }
    }

    TBaseXiOV& B;
    const TTaillesPlanning& T;
    const TPlanningGenere& R;
    // The single stream behind every draw in the class.
    Lcg Hasard;
    // Set by Generer before the first step runs.
    TXiFichierExterne* Fichiers = nullptr;
    std::vector<uint32_t> NumerosEntetes, NumerosLettres, NumerosSMS;
};

}  // namespace

// Students and teachers must already be in APlanning for messages to have real recipients. The
// generator is a temporary that lives until Generer returns, so the references it holds stay
// valid.
void GenererEtablissementsEtMessages(TBaseXiOV& ABase, const TTaillesPlanning& ATailles,
                                     const TPlanningGenere& APlanning, uint64_t AGraine) {
    TGenerateurEtab(ABase, ATailles, APlanning, AGraine).Generer();
}

}  // namespace orv::test
