/*
 * Keeps letter templates and the letters sent from them, each a row that points to a stored
 * external file. Free functions give a template a path of its own when another template already
 * bears the name, and find or separate templates that share a file. The two services change rows
 * by copying, editing and writing back, and wrap work that also touches files in
 * DansTransactionFichiers so that row and file stand or fall together. Deleting a template first
 * detaches the templates, sent letters and absences that refer to it; deleting a person clears
 * numbers in sent letters but keeps the letters.
 */
#include "services/documents/ServiceLettres.h"

#include <algorithm>
#include <cerrno>
#include <map>

#include "foundation/runtime/Chemins.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/planning/Absences.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Messages.h"
#include "model/planning/MessagesEnvoyes.h"
#include "model/users/DroitsUtilisateurs.h"
#include "platform/Fichiers.h"
#include "services/documents/FichiersDocuments.h"
#include "services/documents/ServiceFichierExterne.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

// The tables are looked up by the type info of TypeGenreIndividuMessage, so the link between a
// genre and its table is held by the base and not repeated here.
std::vector<TXiClientServeur_*> TablesGenresIndividusMessage(TBaseXiOV& ABase) {
    return ABase.Genres().Tables(TypeInfo<TypeGenreIndividuMessage>());
}

// Tells the proxy that one parameter is a row number whose table depends on another parameter. In
// Creer, for example, ANumeroCible is read against the table that AGenreCible selects. Method and
// parameters are matched by their text, so they must be spelt as in the interface.
void DeclarerNumeroIndividuMessage(IProxyServiceInvocable* AProxy, TBaseXiOV& ABase, const char16_t* AMethode,
                                   const char16_t* ANumero, const char16_t* AGenre) {
    DeclarerSerialisateurNumeroEtGenreArticle(
        AProxy, QString::fromUtf16(AMethode), QString::fromUtf16(ANumero),
        int32_t(TypeGenreIndividuMessage::GIM_MaitreDeStage), TablesGenresIndividusMessage(ABase),
        QString::fromUtf16(AGenre));
}

// Passes the deletion of a person on to both kinds of message, letters and SMS. The genre travels
// with the number because the same number can exist in several person tables.
void GererSuppressionMessages(const TListeProxiesServicesInvocables& AListe, const TContexteAppel& AAppel,
                              TypeGenreIndividuMessage AGenre, uint32_t ANumero) {
    ServiceLocalRequis<IServiceLettreEnvoyee>(AListe, AAppel)
        ->GererSuppressionCibleOuDestinataire(AGenre, ANumero);
    ServiceLocalRequis<IServiceSMSEnvoye>(AListe, AAppel)
        ->GererSuppressionCibleOuDestinataire(AGenre, ANumero);
}

namespace {

TCardinalDynArray EnTableau(const std::vector<uint32_t>& ANumeros) {
    return TCardinalDynArray(ANumeros.begin(), ANumeros.end());
}

// A file name without its last extension: "x.doc" gives "x".
QString SansExtension(const QString& ANom) {
    const qsizetype point = ANom.lastIndexOf(u'.');
    // The test is on a position above 0, so a name that is only an extension stays whole: ".doc"
    // gives ".doc", while "a.b.doc" gives "a.b" and "x" gives "x".
    return point > 0 ? ANom.left(point) : ANom;
}

// The stored files of the letter templates, each with the first template that uses it: the
// row's number and its path.
struct TFichiersLettresTypes {
    std::map<uint32_t, uint32_t> ParNumero;  // file row -> first template
    std::map<QString, uint32_t> ParChemin;   // stored path -> first template
};

}  // namespace

// Gives the plain name while it is free, otherwise the same name in a folder named after the
// template: for template 12, "x.doc" taken elsewhere becomes "x.doc" in folder "12". The
// template's number is what keeps two such paths apart. AFichierPropre is the template's current
// file row, or 0 when it has none yet.
QString CheminFichierLettreType(TXiFichierExterne& AFichiers, uint32_t ALettre, uint32_t AFichierPropre,
                                const QString& ANom) {
    const QString nom = NomFichierLettreType(ANom);
    for (const uint32_t n : AFichiers.ListeNumeros()) {
        const TypeFichierExterne& f = *AFichiers.GetPointeurArticleExistant(n);
        // The template's own row is left out; without that, a template keeping its name would
        // collide with itself and be moved into a folder. Only files of the letter template kind
        // count, and the comparison respects case.
        if (n != AFichierPropre && f.Genre == GFEX_LettreType && f.CheminRelatif == nom)
            return TPath::Make(QString::number(ALettre), nom);
    }
    return nom;
}

// Lists the templates that must get a file of their own, leaving out the first user of each file.
// With templates 3, 5 and 8 all on file row 20, the result is 5 and 8. A base without one of the
// two tables gives an empty list.
std::vector<uint32_t> LettresTypesAFichierPartage(TBaseXiOV& ABase) {
    auto* lettres = ABase.Objet<TXiLettreType>();
    auto* fichiers = ABase.Objet<TXiFichierExterne>();
    std::vector<uint32_t> partagees;
    if (!lettres || !fichiers) return partagees;
    std::vector<uint32_t> numeros = lettres->ListeNumeros();
    // The order decides who keeps the file: sorted, it is the lowest number, whatever order the
    // table lists its rows in.
    std::sort(numeros.begin(), numeros.end());
    TFichiersLettresTypes vus;
    for (const uint32_t n : numeros) {
        const uint32_t fichier = lettres->GetPointeurArticleExistant(n)->NumeroFichierExterne;
        const TypeFichierExterne* f = fichiers->GetPointeurArticle(fichier, TModeArticleAbsent::Nul);
        // A template whose file row does not exist shares nothing and is passed over.
        if (!f) continue;
        // emplace reports false in second when the key is already there. Both tests are needed:
        // two templates can name the same file row, or two different rows that bear the same path.
        const bool memeLigne = !vus.ParNumero.emplace(fichier, n).second;
        const bool memeChemin = !vus.ParChemin.emplace(f->CheminRelatif, n).second;
        if (memeLigne || memeChemin) partagees.push_back(n);
    }
    return partagees;
}

// Gives the template a copy of its file in the folder named after its number, points it there and
// returns the new path. The content is read before anything is written, so a file that cannot be
// read leaves the template as it was.
QString SeparerFichierLettreType(TBaseXiOV& ABase, uint32_t ALettre) {
    auto& lettres = *ABase.ObjetRequis<TXiLettreType>();
    auto& fichiers = *ABase.ObjetRequis<TXiFichierExterne>();
    const TServiceLocal<IServiceFichierExterne> service =
        ServiceLocalRequis<IServiceFichierExterne>(*ABase.ProxiesServices(), ContexteEnCours());
    TypeLettreTypeCP l = *lettres.GetPointeurArticleExistant(ALettre);
    const uint32_t ancien = l.NumeroFichierExterne;
    TFluxSerialisable* lu = nullptr;
    service->GetStreamFichier(ancien, lu);
    // Takes over the stream received through the out-parameter, so it is held until the copy is
    // made and let go even if creating the file raises.
    const Possede<TFluxSerialisable> contenu(lu);
    const QString chemin = TPath::Make(QString::number(ALettre), fichiers.NomFichierPhysique(ancien));
    uint32_t copie = 0;
    service->CreerFichier(chemin, GFEX_LettreType, contenu.get(), copie);
    l.NumeroFichierExterne = copie;
    // Must come before the search below: until this write, the template itself still names the old
    // file, and the loop would find it and return at once without ever reaching the old row's
    // removal.
    lettres.ModifierArticle(ALettre, l);
    // A row of its own that named the shared path goes; the file on disk stays with the
    // template that keeps it.
    for (const uint32_t n : lettres.ListeNumeros())
        if (lettres.GetPointeurArticleExistant(n)->NumeroFichierExterne == ancien) return chemin;
    if (fichiers.EstSupprimable(ancien)) fichiers.SupprimerArticle(ancien);
    return chemin;
}

// ---------------------------------------------------------------------------
// Letter templates

TServiceLettreType::TServiceLettreType(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                       TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FLettres(ABaseOV->ObjetRequis<TXiLettreType>()),
      FFichiers(ABaseOV->ObjetRequis<TXiFichierExterne>()) {}

// One class answers for two interfaces, each registered with its own proxy. Only
// RecupererStreamFichier, on the server interface, gets the option word 12.
void TServiceLettreType::DeclarerProxies() {
    EnregistrerProxy(IServiceLettreType::IID, NouveauProxyAuto<IServiceLettreType>(), 4);

    const Ref<IProxyServiceInvocable> serveur = NouveauProxyAuto<IServiceLettreTypeServeur>();
    DefinirOptionsMethode(serveur.get(), u"RecupererStreamFichier"_qs, 12);
    EnregistrerProxy(IServiceLettreTypeServeur::IID, serveur, 4);
}

// The common path of the methods that change one field: right, optional lock check, copy, change,
// write back. AChanger works on the copy, so the table sees nothing until ModifierArticle, and an
// exception before it leaves the row intact. AVerifierModifiable is true for the label, the
// category and the header, and false for the fields that may change even on a locked template.
template <class C>
Ref<IResultat> TServiceLettreType::Modifier(uint32_t ANumeroLettreType, bool AVerifierModifiable,
                                            C&& AChanger) {
    ExigerDroit(DroitLettresEtSMSTypes(Appelant()));
    if (AVerifierModifiable) VerifierArticleModifiable(FLettres, ANumeroLettreType);
    TypeLettreTypeCP l = LigneExistante(FLettres, ANumeroLettreType);
    AChanger(l);
    FLettres->ModifierArticle(ANumeroLettreType, l);
    return nullptr;
}

// Renames the file and makes the label follow it: "Convocation.doc" gives the label "Convocation".
// The file, the label and the presence flag change in one transaction, so a refusal by any of them
// restores the old name.
Ref<IResultat> TServiceLettreType::ModifierNomFichier(TNumero<TXiLettreType> ANumeroLettreType,
                                                      const QString& ANomFichier) {
    ExigerDroit(DroitLettresEtSMSTypes(Appelant()));
    DansTransactionFichiers(*this, [&](TFichierDocument& f) {
        // Checked before the rename, although ModifierLibelle checks it again, so that a locked
        // template is refused before its file moves.
        VerifierArticleModifiable(FLettres, ANumeroLettreType);
        const QString nom = NomFichierClientConfine(FFichiers, GFEX_LettreType, ANomFichier);
        const uint32_t fichier = LigneExistante(FLettres, ANumeroLettreType).NumeroFichierExterne;
        f.Renommer(fichier, CheminFichierLettreType(*FFichiers, ANumeroLettreType, fichier, nom));
        // The label comes from the plain name and not from the path computed above, so the
        // numbered folder used on a name collision does not show in it.
        ModifierLibelle(ANumeroLettreType, SansExtension(nom));
        ModifierFichierPresent(ANumeroLettreType, true);
    });
    return nullptr;
}

Ref<IResultat> TServiceLettreType::ModifierStreamFichier(TNumero<TXiLettreType> ANumeroLettreType,
                                                         TFluxSerialisable* AStreamFichier,
                                                         bool AFichierPhysiqueSeulement) {
    if (!AStreamFichier) LeverRefus<TResultatBaseContexteIncorrect>();
    ExigerDroit(DroitLettresEtSMSTypes(Appelant()));
    DansTransactionFichiers(*this, [&](TFichierDocument& f) {
        f.Modifier(LigneExistante(FLettres, ANumeroLettreType).NumeroFichierExterne, AStreamFichier,
                   AFichierPhysiqueSeulement);
        // New content has just been stored, so a template marked as having lost its file becomes
        // present again.
        ModifierFichierPresent(ANumeroLettreType, true);
    });
    return nullptr;
}

// Replaces the content in two steps: the file on disk through ModifierStreamFichier, then the
// file's row through ModifierEnregistrement. The right is asked by the inner call, whose own
// transaction runs inside this one; the outer one makes a failure of the second step undo the
// first.
Ref<IResultat> TServiceLettreType::ModifierEnregistrementStreamFichier(
    TNumero<TXiLettreType> ANumeroLettreType, TFluxSerialisable* AStreamFichier) {
    if (!AStreamFichier) LeverRefus<TResultatBaseContexteIncorrect>();
    DansTransactionFichiers(*this, [&](TFichierDocument& f) {
        ModifierStreamFichier(ANumeroLettreType, AStreamFichier, true);
        f.Fichiers().ModifierEnregistrement(LigneExistante(FLettres, ANumeroLettreType).NumeroFichierExterne,
                                            AStreamFichier);
    });
    return nullptr;
}

Ref<IResultat> TServiceLettreType::ModifierLibelle(TNumero<TXiLettreType> ANumeroLettreType,
                                                   const QString& ALibelle) {
    return Modifier(ANumeroLettreType, true, [&](TypeLettreTypeCP& l) { l.Libelle = ALibelle; });
}

// The link holds the Ident of the following template, not its row number, and 0 stands for none.
// The lock is not checked, and Supprimer relies on this: a locked template that precedes the
// deleted one can still be detached from it.
Ref<IResultat> TServiceLettreType::ModifierIdentLettreTypeSuivante(TNumero<TXiLettreType> ANumeroLettreType,
                                                                   uint32_t AIdentLettreTypeSuivante) {
    return Modifier(ANumeroLettreType, false,
                    [&](TypeLettreTypeCP& l) { l.IdentLettreTypeSuivante = AIdentLettreTypeSuivante; });
}

Ref<IResultat> TServiceLettreType::ModifierDelaiLettreTypeSuivante(TNumero<TXiLettreType> ANumeroLettreType,
                                                                   uint32_t ADelaiLettreTypeSuivante) {
    return Modifier(ANumeroLettreType, false,
                    [&](TypeLettreTypeCP& l) { l.DelaiLettreTypeSuivante = ADelaiLettreTypeSuivante; });
}

Ref<IResultat> TServiceLettreType::ModifierProposeeParDefaut(TNumero<TXiLettreType> ANumeroLettreType,
                                                             bool AProposeeParDefaut) {
    return Modifier(ANumeroLettreType, false,
                    [&](TypeLettreTypeCP& l) { l.ProposeeParDefaut = AProposeeParDefaut; });
}

Ref<IResultat> TServiceLettreType::ModifierProposeeParDefautTableau(
    const TTableauNumeros<TXiLettreType>& ATableauLettresTypes, bool AProposeeParDefaut,
    TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    // Each number goes through the single-row method, so the right and the existence of the row
    // are checked element by element. AOption tells the runner how to go on after an error, and
    // the collector gathers the outcomes.
    return ExecuterOperationTableau(collecteur, FLettres, ATableauLettresTypes, AOption, [&](uint32_t n) {
        return ModifierProposeeParDefaut(n, AProposeeParDefaut);
    });
}

// Skips the lock check because this flag follows the state of the file and is updated by the file
// operations themselves, among them a plain read in RecupererStreamFichier.
Ref<IResultat> TServiceLettreType::ModifierFichierPresent(TNumero<TXiLettreType> ANumeroLettreType,
                                                          bool AFichierPresent) {
    return Modifier(ANumeroLettreType, false,
                    [&](TypeLettreTypeCP& l) { l.FichierPresent = AFichierPresent; });
}

Ref<IResultat> TServiceLettreType::ModifierEntete(TNumero<TXiLettreType> ANumeroLettreType,
                                                  uint32_t ANumeroEntete) {
    return Modifier(ANumeroLettreType, true, [&](TypeLettreTypeCP& l) { l.NumeroEntete = ANumeroEntete; });
}

Ref<IResultat> TServiceLettreType::RestaurerLettreOriginale(TNumero<TXiLettreType> ANumeroLettreType) {
    ExigerDroit(DroitLettresEtSMSTypes(Appelant()));
    const TypeLettreTypeCP l = LigneExistante(FLettres, ANumeroLettreType);
    // The originals live in a root folder of their own. Its absence gets a refusal distinct from
    // that of a single missing original, so the caller can tell which of the two it is.
    const QString repertoire = FFichiers->RepertoireRacine(GFEX_OriginalLettreType);
    if (repertoire.isEmpty() || !TDirectory::Exists(repertoire))
        LeverRefus<TResultatRepertoireLettresOriginalesInexistant>();
    // The stored name is a plain one; the original is looked for under it in that folder only.
    const QString original = TPath::MakeConfine(
        repertoire, NomFichierClient(FFichiers->NomFichierPhysique(l.NumeroFichierExterne)));
    QByteArray octets;
    int erreur = 0;
    // An empty path means the name could not be confined to the folder, and it is tested first so
    // that nothing is read for it. Every read error ends in the same refusal; the error code is
    // not told apart here.
    if (original.isEmpty() ||
        !platform::SystemeFichiers::Courant().LireTout(TPath::VersDisque(original), octets, erreur))
        LeverRefus<TResultatLettreOriginaleInexistante>();
    // The qualification is needed: inside this class a bare Creer names the member that creates a
    // template and hides the free function.
    const Ref<TFluxSerialisable> contenu = ::orv::Creer<TFluxSerialisable>();
    contenu->Flux().Charger(octets);
    // Goes on as an ordinary replacement of content, with its own transaction and the presence
    // flag set again.
    return ModifierStreamFichier(ANumeroLettreType, contenu.get(), false);
}

// Detaches whatever refers to the template, then deletes its row, then its file. Everything is in
// one transaction, so a refusal at the last step also gives the detached rows their links back.
Ref<IResultat> TServiceLettreType::Supprimer(TNumero<TXiLettreType> ANumeroLettreType) {
    ExigerDroit(DroitLettresEtSMSTypes(Appelant()));
    DansTransactionFichiers(*this, [&](TFichierDocument& f) {
        VerifierArticleSupprimable(FLettres, ANumeroLettreType);
        // A copy and not a reference, since Ident and NumeroFichierExterne are still needed and
        // the file number is read after the row is gone.
        const TypeLettreTypeCP l = LigneExistante(FLettres, ANumeroLettreType);
        for (const uint32_t precedente : FLettres->LettresTypesPrecedentes(l.Ident))
            ModifierIdentLettreTypeSuivante(precedente, 0);
        // The services and tables of sent letters and absences are optional: where one is lacking,
        // its step is left out and the deletion goes on. EnTableau fixes the list of numbers
        // before the rows change, and one row in error does not stop the next.
        if (const auto envoyees = LocalSiRecense<IServiceLettreEnvoyee>())
            if (auto* table = BaseOV()->Objet<TXiLettreEnvoyee>())
                envoyees->ModifierLettreTypeTableau(
                    EnTableau(table->LettresEnvoyeesDuModele(ANumeroLettreType)), 0,
                    TypeOptionOperationTableau::OOT_ContinuerSiErreur);
        if (const auto absences = LocalSiRecense<IServiceAbsenceEleve>())
            if (auto* table = BaseOV()->Objet<TXiAbsenceEleve>()) {
                // An absence can name one template for the pupil and another for the responsible
                // adults, so the two fields are searched and cleared separately.
                absences->ModifierLettreTypeEleveTableau(
                    EnTableau(table->AbsencesDeLettreTypeEleve(ANumeroLettreType)), 0,
                    TypeOptionOperationTableau::OOT_ContinuerSiErreur);
                absences->ModifierLettreTypeResponsableTableau(
                    EnTableau(table->AbsencesDeLettreTypeResponsable(ANumeroLettreType)), 0,
                    TypeOptionOperationTableau::OOT_ContinuerSiErreur);
            }
        FLettres->SupprimerArticle(ANumeroLettreType);
        // A template without a file number, or whose file row has already gone, can still be
        // deleted; only the file step is skipped.
        if (l.NumeroFichierExterne && FFichiers->ArticleExiste(l.NumeroFichierExterne))
            f.Supprimer(l.NumeroFichierExterne);
    });
    return nullptr;
}

Ref<IResultat> TServiceLettreType::SupprimerTableau(
    const TTableauNumeros<TXiLettreType>& ATableauLettresTypes, TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FLettres, ATableauLettresTypes, AOption,
                                    [&](uint32_t n) { return Supprimer(n); });
}

// Templates that may not be deleted are left out beforehand, so they are not reported as errors.
// The numbers are collected before the first deletion, which keeps the walk through the table
// apart from its changes.
Ref<IResultat> TServiceLettreType::SupprimerToutes(TypeOptionOperationTableau AOption) {
    TCardinalDynArray lettres;
    for (const uint32_t n : FLettres->ListeNumeros())
        if (FLettres->EstSupprimable(n)) lettres.append(n);
    return SupprimerTableau(lettres, AOption);
}

// Creates the file and the template row that points to it, and returns the new number in
// ANumeroCree. An empty name or a null stream is refused before the right is asked.
Ref<IResultat> TServiceLettreType::Creer(const QString& ANomFichier, TFluxSerialisable* AStreamFichier,
                                         TypeOrigineCreationLettreType AOrigineCreation,
                                         const QString& ALibelle, TypeCategorieMessage ACategorie,
                                         TDateTime ADateCreation, TypeGenreIndividuMessage AGenreDestinataire,
                                         TypeGenreIndividuMessage AGenreCible,
                                         TypeOptionsVisibiliteMessage AOptionsVisibilite,
                                         TNumero<TXiLettreType>& ANumeroCree) {
    if (ANomFichier.isEmpty() || !AStreamFichier) LeverRefus<TResultatBaseContexteIncorrect>();
    ExigerDroit(DroitLettresEtSMSTypes(Appelant()));
    DansTransactionFichiers(*this, [&](TFichierDocument& f) {
        const QString nom = NomFichierClientConfine(FFichiers, GFEX_LettreType, ANomFichier);
        TypeLettreTypeCP l;
        // Prepares the row before the fields are set. The fields whose name starts with an
        // underscore hold integers, which is why each enumeration or set passes through a
        // converter.
        FLettres->InitialiserArticle(&l);
        l._OrigineCreation = ValeurEnumereeEnEntier(AOrigineCreation);
        l.Libelle = ALibelle;
        l._Categorie = CategorieMessageEnEntier(ACategorie);
        l.DateCreation = ADateCreation;
        l._GenreDestinataire = GenreIndividuMessageEnEntier(AGenreDestinataire);
        l._GenreCible = GenreIndividuMessageEnEntier(AGenreCible);
        l.IdentLettreTypeSuivante = 0;
        l.DelaiLettreTypeSuivante = 0;
        l.ProposeeParDefaut = false;
        // The set is emptied and then given PKX_OV alone, whatever InitialiserArticle may have put
        // there.
        l.ProduitsUtilisateurs = TypeProduitsMessage{};
        l.ProduitsUtilisateurs.Inclure(int64_t(TypeProduitMessage::PKX_OV));
        l._OptionsVisibilite =
            TMethodesEnsembleOptionVisibiliteMessage::EnsembleEnCardinal(AOptionsVisibilite);
        l.FichierPresent = true;
        l.EstExtrait = true;
        l.NumeroEntete = 0;
        // A name another template's file bears: the file is made under its own name, then
        // moved under the new template's number, known once the template is added.
        const QString propre = NomFichierLettreType(nom);
        // With template 0 and own file 0, no row is left out of the collision test. If "x.doc" is
        // taken, the file first goes to "x.doc" in folder "0", a passing place until the number is
        // known.
        l.NumeroFichierExterne =
            f.Creer(CheminFichierLettreType(*FFichiers, 0, 0, propre), GFEX_LettreType, AStreamFichier);
        // The references are checked with the file number filled in. A bad one raises out of the
        // block, and the file just created is taken back with it.
        FLettres->VerifierReferences(&l);
        ANumeroCree = FLettres->AjouterArticle(l);
        // The same question with the real number and the template's own file left out. For
        // template 12 a taken name now gives folder "12", which differs from the stored folder "0"
        // and causes the move; a free name gives the same plain path as before, and nothing is
        // renamed.
        const QString chemin =
            CheminFichierLettreType(*FFichiers, ANumeroCree, l.NumeroFichierExterne, propre);
        if (chemin != FFichiers->GetPointeurArticleExistant(l.NumeroFichierExterne)->CheminRelatif)
            f.Renommer(l.NumeroFichierExterne, chemin);
    });
    return nullptr;
}

Ref<IResultat> TServiceLettreType::ModifierCategorie(TNumero<TXiLettreType> ANumeroLettreType,
                                                     TypeCategorieMessage ACategorie) {
    return Modifier(ANumeroLettreType, true,
                    [&](TypeLettreTypeCP& l) { l._Categorie = CategorieMessageEnEntier(ACategorie); });
}

// Reads a predefined letter by name from the letters folder. It returns false when there is no
// such folder, the name cannot be confined to it or the file does not exist, and raises on any
// other read error. AContenu holds something only when the result is true.
bool TServiceLettreType::LireFichierLettreTypePredefinie(const QString& ANomFichier, QByteArray& AContenu) {
    AContenu.clear();
    const QString repertoire = TXiLettreType::RepertoireCourriers();
    const QString chemin = repertoire.isEmpty() ? QString() : TPath::MakeConfine(repertoire, ANomFichier);
    if (chemin.isEmpty()) return false;
    int erreur = 0;
    if (platform::SystemeFichiers::Courant().LireTout(TPath::VersDisque(chemin), AContenu, erreur))
        return true;
    // A failed read may have left part of the file in the buffer; it is emptied before either way
    // out.
    AContenu.clear();
    // A folder or a file that is not there is the ordinary case of a data folder without them.
    if (erreur == ENOENT || erreur == ENOTDIR) return false;
    // A file that exists but cannot be read, for want of permission for example, must not pass for
    // an absent one, so the system's reason goes up with the path.
    throw EFOpenError(RTLConsts_SFOpenErrorEx, {chemin, platform::TexteErreurSysteme(erreur)});
}

Ref<IResultat> TServiceLettreType::RecupererStreamFichier(TNumero<TXiLettreType> ANumeroLettreType,
                                                          TFluxSerialisable*& AStreamFichier) {
    AStreamFichier = nullptr;
    // Any document of the base would otherwise go to any caller.
    ExigerAccesBaseServie(Appel(), Base());
    // A copy taken before the read: its FichierPresent is compared with the outcome, and the row
    // is written only when the two disagree. An ordinary successful read therefore changes
    // nothing.
    const TypeLettreTypeCP l = LigneExistante(FLettres, ANumeroLettreType);
    try {
        Local<IServiceFichierExterne>()->GetStreamFichier(l.NumeroFichierExterne, AStreamFichier);
    } catch (const Exception&) {
        // The template learns that its document could not be read, and the caller why.
        if (l.FichierPresent) ModifierFichierPresent(ANumeroLettreType, false);
        throw;
    }
    if (!l.FichierPresent) ModifierFichierPresent(ANumeroLettreType, true);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Letters sent

TServiceLettreEnvoyee::TServiceLettreEnvoyee(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                             TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FLettres(ABaseOV->ObjetRequis<TXiLettreEnvoyee>()),
      FModeles(ABaseOV->ObjetRequis<TXiLettreType>()),
      FFichiers(ABaseOV->ObjetRequis<TXiFichierExterne>()) {}

// Creer carries two persons, the recipient and the target, each with its own genre, so each number
// is tied to its genre separately. The deletion method carries one such pair.
void TServiceLettreEnvoyee::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceLettreEnvoyee>();
    IProxyServiceInvocable* p = proxy.get();
    DeclarerNumeroIndividuMessage(p, *BaseOV(), u"Creer", u"ANumeroDestinataire", u"AGenreDestinataire");
    DeclarerNumeroIndividuMessage(p, *BaseOV(), u"Creer", u"ANumeroCible", u"AGenreCible");
    DeclarerNumeroIndividuMessage(p, *BaseOV(), u"GererSuppressionCibleOuDestinataire",
                                  u"ANumeroCibleOuDestinataire", u"AGenreCibleOuDestinataire");
    EnregistrerProxy(IServiceLettreEnvoyee::IID, proxy, 4);

    const Ref<IProxyServiceInvocable> serveur = NouveauProxyAuto<IServiceLettreEnvoyeeServeur>();
    DefinirOptionsMethode(serveur.get(), u"RecupererStreamFichier"_qs, 12);
    EnregistrerProxy(IServiceLettreEnvoyeeServeur::IID, serveur, 4);
}

// The common path for changing one field of a sent letter. Unlike the one for templates, it checks
// the lock every time and asks only that the caller be more than a consulting one. The change is
// made on a copy and reaches the table through ModifierArticle.
template <class C>
Ref<IResultat> TServiceLettreEnvoyee::Modifier(uint32_t ANumeroLettreEnvoyee, C&& AChanger) {
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleModifiable(FLettres, ANumeroLettreEnvoyee);
    TypeLettreEnvoyeeCP l = LigneExistante(FLettres, ANumeroLettreEnvoyee);
    AChanger(l);
    FLettres->ModifierArticle(ANumeroLettreEnvoyee, l);
    return nullptr;
}

// Number 0 detaches the letter from its template, which is how a template's deletion uses it.
// LibelleLettreType is not touched, so the letter still tells the label given when it was created.
Ref<IResultat> TServiceLettreEnvoyee::ModifierLettreType(TNumero<TXiLettreEnvoyee> ANumeroLettreEnvoyee,
                                                         TNumero<TXiLettreType> ANumeroLettreType) {
    return Modifier(ANumeroLettreEnvoyee,
                    [&](TypeLettreEnvoyeeCP& l) { l.NumeroLettreType = ANumeroLettreType; });
}

Ref<IResultat> TServiceLettreEnvoyee::ModifierLettreTypeTableau(
    const TTableauNumeros<TXiLettreEnvoyee>& ATableauLettresEnvoyees,
    TNumero<TXiLettreType> ANumeroLettreType, TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FLettres, ATableauLettresEnvoyees, AOption,
                                    [&](uint32_t n) { return ModifierLettreType(n, ANumeroLettreType); });
}

Ref<IResultat> TServiceLettreEnvoyee::ModifierDateEnvoi(TNumero<TXiLettreEnvoyee> ANumeroLettreEnvoyee,
                                                        TDateTime ADateEnvoi) {
    return Modifier(ANumeroLettreEnvoyee, [&](TypeLettreEnvoyeeCP& l) { l.DateEnvoi = ADateEnvoi; });
}

Ref<IResultat> TServiceLettreEnvoyee::ModifierMedia(TNumero<TXiLettreEnvoyee> ANumeroLettreEnvoyee,
                                                    TypeMediaLettreEnvoyee AMedia) {
    return Modifier(ANumeroLettreEnvoyee, [&](TypeLettreEnvoyeeCP& l) { l.Media = AMedia; });
}

Ref<IResultat> TServiceLettreEnvoyee::ModifierMediaTableau(
    const TTableauNumeros<TXiLettreEnvoyee>& ATableauLettresEnvoyees, TypeMediaLettreEnvoyee AMedia,
    TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    // This lambda returns nothing, unlike those of the other array methods. No result is lost,
    // since ModifierMedia returns a null one and its refusals leave as exceptions.
    return ExecuterOperationTableau(collecteur, FLettres, ATableauLettresEnvoyees, AOption,
                                    [&](uint32_t n) { ModifierMedia(n, AMedia); });
}

Ref<IResultat> TServiceLettreEnvoyee::ChangeModeSuppressionFichierExterne(bool AOn, bool& AOnPrecedent) {
    // The mode stays on this service object for the calls that follow, and Supprimer reads it for
    // each letter. The former value is handed back so that the caller can restore it when done.
    AOnPrecedent = std::exchange(FModeSuppression, AOn);
    return nullptr;
}

Ref<IResultat> TServiceLettreEnvoyee::SupprimerToutesAvant(TDateTime ADateLimite,
                                                           TypeOptionOperationTableau AOption) {
    TCardinalDynArray lettres;
    // The comparison is strict: a letter dated exactly ADateLimite stays. The numbers are gathered
    // first and deleted afterwards, so the table is not changed while it is being walked.
    for (const uint32_t n : FLettres->ListeNumeros())
        if (FLettres->GetPointeurArticleExistant(n)->DateEnvoi < ADateLimite) lettres.append(n);
    return SupprimerNumeros(lettres, AOption);
}

Ref<IResultat> TServiceLettreEnvoyee::Supprimer(TNumero<TXiLettreEnvoyee> ANumeroLettreEnvoyee) {
    ExigerAppelantNonConsultant(Appelant());
    DansTransactionFichiers(*this, [&](TFichierDocument& f) {
        VerifierArticleSupprimable(FLettres, ANumeroLettreEnvoyee);
        // Read while the row still exists, as the next statement deletes it.
        const uint32_t fichier = LigneExistante(FLettres, ANumeroLettreEnvoyee).NumeroFichierExterne;
        FLettres->SupprimerArticle(ANumeroLettreEnvoyee);
        // Leaves the block only, not the method: a letter with no file, or whose file row has
        // gone, is deleted normally and the transaction ends without error.
        if (fichier == 0 || !FFichiers->ArticleExiste(fichier)) return;
        // True deletes the stored file as well; false removes only its row in the external files.
        if (FModeSuppression)
            f.Supprimer(fichier);
        else
            f.Fichiers().SupprimerArticle(fichier);
    });
    return nullptr;
}

// The three bulk deletions end here, and each letter passes through Supprimer with its own right
// check, lock check and transaction.
Ref<IResultat> TServiceLettreEnvoyee::SupprimerNumeros(const TCardinalDynArray& ALettres,
                                                       TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FLettres, ALettres, AOption,
                                    [&](uint32_t n) { return Supprimer(n); });
}

Ref<IResultat> TServiceLettreEnvoyee::SupprimerTableau(
    const TTableauNumeros<TXiLettreEnvoyee>& ATableauLettresEnvoyees, TypeOptionOperationTableau AOption) {
    return SupprimerNumeros(ATableauLettresEnvoyees, AOption);
}

Ref<IResultat> TServiceLettreEnvoyee::SupprimerToutes(TypeOptionOperationTableau AOption) {
    // Every letter is tried, the locked ones too; unlike the templates' SupprimerToutes, nothing
    // is filtered out first, so a refusal falls under AOption.
    return SupprimerNumeros(EnTableau(FLettres->ListeNumeros()), AOption);
}

Ref<IResultat> TServiceLettreEnvoyee::Creer(
    const QString& ANomFichier, TFluxSerialisable* AStreamFichier,
    TypeGenreIndividuMessage AGenreDestinataire, const QString& ANomDestinataire,
    uint32_t ANumeroDestinataire, TypeGenreIndividuMessage AGenreCible, const QString& ANomCible,
    const QString& ANomClasseCible, uint32_t ANumeroCible, TypeCategorieMessage ACategorie,
    TDateTime ADateEnvoi, const QString& ALibelleLettreType, TNumero<TXiLettreType> ANumeroLettreType,
    TNumero<TXiEntete> ANumeroEntete, TypeMediaLettreEnvoyee AMedia, TNumero<TXiLettreEnvoyee>& ANumeroCree) {
    if (ANomFichier.isEmpty() || !AStreamFichier) LeverRefus<TResultatBaseContexteIncorrect>();
    ExigerAppelantNonConsultant(Appelant());
    DansTransactionFichiers(*this, [&](TFichierDocument& f) {
        const QString nom = NomFichierClientConfine(FFichiers, GFEX_LettreEnvoyee, ANomFichier);
        TypeLettreEnvoyeeCP l;
        FLettres->InitialiserArticle(&l);
        l._GenreDestinataire = GenreIndividuMessageEnEntier(AGenreDestinataire);
        // The names are stored beside the numbers on purpose of use: when the person is deleted,
        // GererSuppressionCibleOuDestinataire sets the number to 0 and the name still says whom
        // the letter was for.
        l.NomDestinataire = ANomDestinataire;
        l.NumeroDestinataire = ANumeroDestinataire;
        l._GenreCible = GenreIndividuMessageEnEntier(AGenreCible);
        l.NomCible = ANomCible;
        l.NomClasseCible = ANomClasseCible;
        l.NumeroCible = ANumeroCible;
        l._Categorie = CategorieMessageEnEntier(ACategorie);
        l.DateEnvoi = ADateEnvoi;
        l.LibelleLettreType = ALibelleLettreType;
        l.NumeroLettreType = ANumeroLettreType;
        l.ProduitEnvoyeur = TypeProduitMessage::PKX_OV;
        l.NumeroEntete = ANumeroEntete;
        l.Media = AMedia;
        l.NumeroFichierExterne = f.Creer(NomFichierLettreEnvoyee(nom), GFEX_LettreEnvoyee, AStreamFichier);
        // Same order as for a template: the file exists by now, and a wrong reference raises out
        // of the block, which takes the file back.
        FLettres->VerifierReferences(&l);
        ANumeroCree = FLettres->AjouterArticle(l);
    });
    return nullptr;
}

void TServiceLettreEnvoyee::GererSuppressionCibleOuDestinataire(
    TypeGenreIndividuMessage AGenreCibleOuDestinataire, uint32_t ANumeroCibleOuDestinataire) {
    // Number 0 is no person: the letters that already lost theirs stay as they are.
    if (ANumeroCibleOuDestinataire == 0) return;
    ExigerAppelantNonConsultant(Appelant());
    // Only rows change here, so the plain transaction is enough. The two passes are one unit:
    // either the person disappears from both roles or from neither.
    DansTransaction([&] {
        for (const uint32_t n :
             FLettres->LettresEnvoyeesDuDestinataire(ANumeroCibleOuDestinataire, AGenreCibleOuDestinataire)) {
            TypeLettreEnvoyeeCP l = LigneExistante(FLettres, n);
            l.NumeroDestinataire = 0;
            FLettres->ModifierArticle(n, l);
        }
        for (const uint32_t n :
             FLettres->LettresEnvoyeesDeLaCible(ANumeroCibleOuDestinataire, AGenreCibleOuDestinataire)) {
            // The row is read again rather than kept from the first pass. If person 7 is both
            // recipient and target of letter 40, this copy already has NumeroDestinataire at 0,
            // and writing it back clears the target without undoing that.
            TypeLettreEnvoyeeCP l = LigneExistante(FLettres, n);
            l.NumeroCible = 0;
            FLettres->ModifierArticle(n, l);
        }
    });
}

Ref<IResultat> TServiceLettreEnvoyee::RecupererStreamFichier(TNumero<TXiLettreEnvoyee> ANumeroLettreEnvoyee,
                                                             TFluxSerialisable*& AStreamFichier) {
    AStreamFichier = nullptr;
    // Any document of the base would otherwise go to any caller.
    ExigerAccesBaseServie(Appel(), Base());
    // The stream comes straight from the external-file service. A sent letter has no presence flag
    // to maintain, so a read error goes up as it is, without the handling that templates need.
    Local<IServiceFichierExterne>()->GetStreamFichier(
        LigneExistante(FLettres, ANumeroLettreEnvoyee).NumeroFichierExterne, AStreamFichier);
    return nullptr;
}

}  // namespace orv
