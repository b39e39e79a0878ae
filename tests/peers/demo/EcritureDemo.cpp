// Writes the demo's two files: the planning base and the users file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <filesystem>

#include "basefiles/FichierNetBase.h"
#include "basefiles/ParametresNetBaseOV.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/InformationApplication.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresTaches.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Matiere.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/Ressource.h"
#include "model/planning/StatutProfesseur.h"
#include "model/reference/Calendrier.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/CopieUtilisateur.h"
#include "netforms/FormesNetPlanning.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetRelationsRessource.h"
#include "netforms/NetTablesMatieres.h"
#include "network/tables/PersonnalisationNetBaseSimple.h"
#include "network/users/GestionNetBaseUtilisateurs.h"
#include "peers/demo/PlanningDemo.h"
#include "services/registry/NetFichierParametresOV.h"
#include "services/registry/ProxiesServicesLocauxOV.h"

namespace orv::test {

namespace {

// The version bases are written at is the application's.
void DeclarerApplicationDemo() {
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    TSingletonDictionnaireExtensions::AjouterExtension(
        IInformationApplication::IID, static_cast<IInformationApplication*>(Creer<TInformationApplication>(
                                          VersionPlanningDemo(), NomProduitKestrany(PKX_OV))));
}

// The base-file library registers its file objects when it is linked; a program that
// removed them gets them back.
void ExigerFabriqueFichiersDemo() {
    if (!ExtensionEnregistree<IFabriqueFichiersNetBase>()) EnregistrerFabriqueFichiersNetBase();
}

// A planning base as the server's own file manager makes it: the planning file object,
// parameter section included, and the base-file library's format list.
Ref<IPersonnalisationNetBase> CreerPersonnalisationDemo() {
    return Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationNetBaseSimple>(
        PKX_OV, VersionPlanningDemo(),
        [] { return Ref<IFichierNetBaseComplet>(Creer<TNetFichierParametresOV>()); }));
}

// What reading or writing a planning base needs of the process.
void PreparerProcessusDemo() {
    DeclarerApplicationDemo();
    ExigerFabriqueFichiersDemo();
    DeclarerFormesNetPlanning();
}

// A file of the folder written under a hidden temporary name, then put in place by
// rename, so that a failed write leaves the former file as it was.
QString CheminTemporaireDemo(const QString& ACible) {
    const QFileInfo cible(ACible);
    return cible.dir().filePath(u'.' + cible.completeBaseName() + QStringLiteral("-nouveau.") +
                                cible.suffix());
}

void MettreEnPlaceDemo(const QString& ATemporaire, const QString& ACible) {
    std::error_code erreur;
    std::filesystem::rename(ATemporaire.toStdString(), ACible.toStdString(), erreur);
    if (erreur)
        throw Exception(u"Impossible de renommer %s en %s : %s",
                        {ATemporaire, ACible, QString::fromStdString(erreur.message())});
}

// The rows the course-kind, weighting and teacher-status services create in a new base;
// those services are not in this program, so they are written through the model, each
// only when missing.
void CreerArticlesInitiauxDemo(TBaseXiOV& B) {
    auto* typologies = B.ObjetRequis<TXiTypologieCours>();
    for (const char16_t* nom : TypologiesCoursInitiales()) {
        if (typologies->ChercherParNom(QString::fromUtf16(nom)) != 0) continue;
        TypeTypologieCours t;
        typologies->InitialiserArticle(&t);
        t.Nom = QString::fromUtf16(nom);
        const uint32_t n = typologies->AjouterArticle(t);
        typologies->AjouterTypologieInitiale(n);
        if (nom == TypologiesCoursInitiales().front() && typologies->TypologieParDefaut() == 0)
            typologies->SetTypologieParDefaut(n);
    }
    auto* ponderations = B.ObjetRequis<TXiPonderation>();
    for (int32_t numerateur : NumerateursPonderationsInitiales()) {
        uint32_t n = ponderations->ChercherFraction(numerateur, 60);
        if (n == 0) {
            TypePonderation p;
            ponderations->InitialiserArticle(&p);
            p.Numerateur = numerateur;
            p.Denominateur = 60;
            n = ponderations->AjouterArticle(p);
        }
        if (numerateur == 60 && ponderations->PonderationParDefaut() == 0)
            ponderations->SetPonderationParDefaut(n);
    }
    auto* statuts = B.ObjetRequis<TXiStatutProfesseur>();
    std::vector<uint32_t> numeros;
    statuts->ListeNumerosParIdent(numeros);
    const std::span<const TStatutProfesseurInitial> initiaux = StatutsProfesseurInitiaux();
    for (const TStatutProfesseurInitial& i : initiaux) {
        const QString nom = QString::fromUtf16(i.Nom);
        bool existe = false;
        for (uint32_t n : numeros) {
            TypeStatutProfesseur s;
            statuts->LireArticle(n, s);
            existe = existe || s.Nom.VersChaine().compare(nom, Qt::CaseInsensitive) == 0;
        }
        if (existe) continue;
        TypeStatutProfesseur s;
        statuts->InitialiserArticle(&s);
        s.Nom = nom;
        s.Quotite = i.Quotite;
        s.T1 = i.T1;
        s.T3 = i.T3;
        // PEG is the default when the base has none.
        s.Defaut = &i == initiaux.data() && statuts->GetStatutParDefaut() == 0;
        statuts->AjouterArticle(s);
    }
}

void CompleterPlanningDemo(const TDescriptionDemo& D, TPlanningGenere& P) {
    TBaseXiOV& B = *P.Base;
    // A table without a net form is not in the file: the demo holds only what its file
    // carries, so that a server reading it finds what orv-demo made.
    for (const TLigneNetBaseOV& ligne : TNetBaseOV::Lignes())
        if (!FormeNetTableOVDeclaree(QString::fromUtf16(ligne.Tag)))
            if (TXiClientServeur_* table = B.TableParNom(QString::fromUtf16(ligne.ClasseTable)))
                table->Vider();
    if (D.PremierLundi != 0) B.ObjetRequis<TParametresTemps>()->SetPremiereDate(D.PremierLundi);
    // The demo keeps its journal of course operations, so that a run shows what was done.
    B.ObjetRequis<TParametresConfiguration>()->SetConserverTrace(true);
    B.ObjetRequis<TParametresLibelleHeure>()->DefinirHoraires(0, H_Debut, D.HeureDebut, false, false);
    if (!D.RepertoireSauvegardeEchue.isEmpty())
        B.ObjetRequis<TParametresTaches>()->SetSauvegardeServeur(
            {true, 4, D.RepertoireSauvegardeEchue, Now() - 1});
    if (!P.Calendriers.empty()) {
        auto* calendriers = B.ObjetRequis<TXiCalendrier>();
        TypeCalendrier c;
        calendriers->LireArticle(P.Calendriers.front(), c);
        c.Libelle = D.Calendrier;
        // The holidays are the calendar's last two periods, named.
        const TypeGenreCalendrier periodes[] = {TypeGenreCalendrier::P4, TypeGenreCalendrier::P5};
        for (size_t i = 0; i < D.Vacances.size() && i < 2; ++i) {
            c.Calendrier[periodes[i]].Vider();
            c.Calendrier[periodes[i]].AjouterIntervalle(D.Vacances[i].SemaineDebut, D.Vacances[i].SemaineFin);
            c.LibPeriodes[periodes[i]] = D.Vacances[i].Nom;
        }
        calendriers->ModifierArticle(P.Calendriers.front(), c);
    }
    CreerArticlesInitiauxDemo(B);
    // The copies of users and groups name rows of the controller's users base, which a
    // planning file resolves by ident when it is read; the demo's are tied to none.
    if (auto* copies = B.Objet<TXiCopieUtilisateur>())
        for (uint32_t n : P.Utilisateurs) {
            TypeCopieUtilisateur c;
            if (copies->EssayerLireArticle(n, c) && c.NoOriginal != 0) {
                c.NoOriginal = 0;
                copies->ModifierArticleSansControle(n, c);
            }
        }
    if (auto* groupes = B.Objet<TXiCopieGroupeUtilisateur>()) {
        std::vector<uint32_t> numeros;
        groupes->ListeNumerosParIdent(numeros);
        for (uint32_t n : numeros) {
            TypeCopieGroupeUtilisateur g;
            if (groupes->EssayerLireArticle(n, g) && g.NoOriginal != 0) {
                g.NoOriginal = 0;
                groupes->ModifierArticleSansControle(n, g);
            }
        }
    }
    // A classification whose element went with a later step names nothing a file can
    // refer to.
    if (auto* relations = B.Objet<TXiRelationFamille>()) {
        std::vector<uint32_t> numeros;
        relations->ListeNumerosParIdent(numeros);
        for (uint32_t n : numeros) {
            TypeRelationFamille r;
            if (relations->EssayerLireArticle(n, r) && r.NumeroElement == 0) relations->SupprimerArticle(n);
        }
    }
    // A course in a file names who owns, created and last changed it: the first user
    // copy, as though it had entered them all.
    if (!P.Utilisateurs.empty()) {
        auto* cours = B.ObjetRequis<TXiCours>();
        for (uint32_t n : P.Cours) {
            TypeCours c;
            if (!cours->EssayerLireArticle(n, c)) continue;
            if (c.Proprietaire == 0) c.Proprietaire = P.Utilisateurs.front();
            if (c.Createur == 0) c.Createur = P.Utilisateurs.front();
            if (c.DernierModifiant == 0) c.DernierModifiant = P.Utilisateurs.front();
            cours->ModifierArticleSansControle(n, c);
        }
    }
}

void VerifierIdentsDemo(const TIdentsDemo& AAttendus, const TPlanningGenere& P) {
    auto* ressources = P.Base->ObjetRequis<TXiRessource>();
    auto* matieres = P.Base->ObjetRequis<TXiMatiere>();
    const auto premier = [](const std::vector<uint32_t>& AListe) {
        return AListe.empty() ? 0u : AListe.front();
    };
    const struct {
        const char* Nom;
        uint32_t Attendu, Genere;
    } cas[] = {
        {"ProfesseurOccupe", AAttendus.ProfesseurOccupe, ressources->IdentParNumero(P.ProfesseurOccupe)},
        {"Matiere", AAttendus.Matiere, matieres->IdentParNumero(premier(P.Matieres))},
        {"Classe", AAttendus.Classe, ressources->IdentParNumero(premier(P.Classes))},
        {"Salle", AAttendus.Salle, ressources->IdentParNumero(premier(P.Salles))},
    };
    for (const auto& c : cas)
        if (c.Attendu != 0 && c.Attendu != c.Genere)
            throw EDescriptionPlanning(u"Description de la démo : Idents.%s vaut %d, le planning généré a %d",
                                       {QString::fromLatin1(c.Nom), int(c.Attendu), int(c.Genere)});
}

}  // namespace

TPlanningGenere GenererPlanningDemo(const TDescriptionDemo& ADescription, bool AVerifierIdents) {
    TDescriptionPlanning planning = ADescription.Planning;
    if (planning.Noms.Sites.isEmpty())
        planning.Noms.Sites << ADescription.Site;
    else
        planning.Noms.Sites[0] = ADescription.Site;
    TPlanningGenere genere = GenererPlanning(planning);
    if (AVerifierIdents) VerifierIdentsDemo(ADescription.Idents, genere);
    CompleterPlanningDemo(ADescription, genere);
    return genere;
}

TBaseDemoLue LireBaseDemo(const QString& AChemin) {
    Ref<IErreur> resultat;
    return LireBaseDemo(AChemin, resultat);
}

namespace {
// An empty planning base with its net form, ready to be read into.
TBaseDemoLue BaseDemoALire(TypeOptionsNetBase AOptions) {
    PreparerProcessusDemo();
    TBaseDemoLue lue;
    lue.Connecte = Creer<TGestionUtilisateurConnecteFactice>(1u, 1u);
    lue.Base = TBaseXi::Creer<TBaseXiOV>(0, lue.Connecte.get(), TSchemaBaseXiOV::Planning());
    lue.NetBase =
        std::make_unique<TNetBaseOV>(0, nullptr, CreerPersonnalisationDemo(), AOptions, lue.Base.get());
    return lue;
}
}  // namespace

TBaseDemoLue LireBaseDemo(const QString& AChemin, Ref<IErreur>& AResultat) {
    TBaseDemoLue lue = BaseDemoALire(0);
    lue.NetBase->LireFichierBase(AChemin, {GOF_LectureSeule}, AResultat);
    return lue;
}

TBaseDemoLue LireBaseDemoDepuisFlux(IBinaryFormatter* AFormatter, Ref<IErreur>& AResultat) {
    // A client's copy: it replays the server's changes and records none of its own.
    TBaseDemoLue lue = BaseDemoALire(cOptionNetBaseApplicationDirecte);
    lue.NetBase->LireDepuisFlux(AFormatter, nullptr, AResultat);
    return lue;
}

QString EcrireBaseDemo(const TDescriptionDemo& ADescription, const QString& ADossier, bool AVerifierIdents) {
    PreparerProcessusDemo();
    TPlanningGenere genere = GenererPlanningDemo(ADescription, AVerifierIdents);

    const QString cible = QDir(ADossier).absoluteFilePath(ADescription.NomPlanning + QStringLiteral(".orv"));
    const QString temporaire = CheminTemporaireDemo(cible);
    QFile::remove(temporaire);
    {
        TNetBaseOV net(0, nullptr, CreerPersonnalisationDemo(), 0, genere.Base.get());
        net.SetVersion(VersionPlanningDemo(), true);
        // The base's own services, as a server gives them: the new base's initial rows that
        // are written through a service (the web-publication tree) are made now, so that
        // the file is the one the server would have saved and is served as it is.
        net.SetProxiesLocaux(std::make_unique<TProxiesServicesLocauxOV>(genere.Base.get(), &net));
        const auto sansServices = qScopeGuard([&net] { net.SetProxiesLocaux(nullptr); });
        Ref<IErreur> resultat;
        // Written, read back and written again: what is on disk is what a server reads.
        net.CreerBase(temporaire, {}, resultat, 0, 0, nullptr, nullptr);
        net.FermerFichier();
    }
    MettreEnPlaceDemo(temporaire, cible);
    return cible;
}

QString EcrireProfilsDemo(const TDescriptionDemo& ADescription, const QString& ADossier,
                          const QString& ACheminBase) {
    const QString cible =
        QDir(ADossier).absoluteFilePath(ADescription.NomPlanning + QStringLiteral(".profils"));
    const QString temporaire = CheminTemporaireDemo(cible);
    QFile::remove(temporaire);
    ExigerFabriqueFichiersDemo();
    {
        // The new file's supervisor is made with the description's password; a source the
        // program registered itself stays in place.
        const bool sourcePropre = !ExtensionEnregistree<ISourceMotDePasseSuperviseur>();
        if (sourcePropre)
            TSingletonDictionnaireExtensions::AjouterExtension(
                ISourceMotDePasseSuperviseur::IID,
                Ref<ISourceMotDePasseSuperviseur>(
                    Creer<TSourceMotDePasseSuperviseurFixe>(ADescription.MotDePasseSuperviseur)));
        const auto retirerSource = qScopeGuard([sourcePropre] {
            if (sourcePropre)
                TSingletonDictionnaireExtensions::SupprimerExtension(ISourceMotDePasseSuperviseur::IID);
        });
        TGestionBaseUtilisateurs gestion(
            InstanciateurBaseUtilisateursStandard(NomProduitKestrany(PKX_OV), nullptr), temporaire);
        if (!gestion.Charger(false)) throw Exception(u"Impossible de créer %s", {temporaire});
        TBaseXiUtilisateurs& base = *gestion.GetBaseXi();
        auto* utilisateurs = base.Utilisateurs();
        auto* groupes = base.Groupes();
        const auto utilisateur = [&](const char16_t* ALogin) {
            TypeLoginCrypte login;
            login.DepuisChaine(QString::fromUtf16(ALogin));
            return utilisateurs->ChercherParLogin(login);
        };
        const uint32_t spr = utilisateur(LoginSuperviseur);
        const uint32_t inv = utilisateur(LoginInvite);
        const uint32_t modification = groupes->ChercherParNom(QString::fromUtf16(NomGroupeModification));
        const uint32_t consultation = groupes->ChercherParNom(QString::fromUtf16(NomGroupeConsultation));
        if (!spr || !inv || !modification || !consultation)
            throw Exception(u"%s : utilisateurs ou groupes initiaux absents", {temporaire});

        TypeUtilisateur u;
        utilisateurs->LireArticle(spr, u);
        u.MotDePasse.SetValeur(ADescription.MotDePasseSuperviseur);
        utilisateurs->ModifierArticle(spr, u);
        // Only the supervisor may administer: a program that acts for others (the web front
        // end) is admitted with an account that may, and every new user may by default.
        utilisateurs->LireArticle(inv, u);
        u.AdminPotentiel = false;
        utilisateurs->ModifierArticle(inv, u);

        TypeProfilServeur p;
        base.ProfilsServeur()->InitialiserArticle(&p);
        p.Nom = ADescription.NomPlanning;
        p.PortTcpEcoute = QString::number(ADescription.Port);
        p.PosteHote.clear();
        p.BaseAssociee = QFileInfo(ACheminBase).absoluteFilePath();
        const uint32_t profil = base.ProfilsServeur()->AjouterArticle(p);

        utilisateurs->InitialiserArticle(&u);
        u.GenreUtilisateur = GU_Standard;
        u.Nom = ADescription.LoginDemo;
        u.LoginUtilisateur.DepuisChaine(ADescription.LoginDemo);
        u.MotDePasse.SetValeur(ADescription.MotDePasseDemo);
        u.AdminPotentiel = false;
        const uint32_t demo = utilisateurs->AjouterArticle(u);

        for (const auto& [qui, groupe] : {std::pair{inv, consultation}, std::pair{demo, modification}}) {
            TypeAffectationUtilisateur a;
            base.Affectations()->InitialiserArticle(&a);
            a.NumeroUtilisateur = qui;
            a.NumeroProfilServeur = profil;
            a.NumeroGroupeUtilisateurs = groupe;
            base.Affectations()->AjouterArticle(a);
        }
        if (!gestion.EnregistrerSiNecessaire()) throw Exception(u"Impossible d'écrire %s", {temporaire});
        gestion.Liberer();
    }
    MettreEnPlaceDemo(temporaire, cible);
    return cible;
}

void PointerProfilDemo(const QString& AChemin, const QString& ANomPlanning, uint16_t APort,
                       const QString& ACheminBase) {
    ExigerFabriqueFichiersDemo();
    TGestionBaseUtilisateurs gestion(
        InstanciateurBaseUtilisateursStandard(NomProduitKestrany(PKX_OV), nullptr), AChemin);
    if (!gestion.Charger(false)) throw Exception(u"Impossible de lire %s", {AChemin});
    TXiProfilServeur& profils = *gestion.GetBaseXi()->ProfilsServeur();
    const uint32_t n = profils.ChercherParNom(ANomPlanning);
    TypeProfilServeur p;
    if (!profils.EssayerLireArticle(n, &p))
        throw Exception(u"%s : pas de profil %s", {AChemin, ANomPlanning});
    p.PortTcpEcoute = QString::number(APort);
    p.BaseAssociee = QFileInfo(ACheminBase).absoluteFilePath();
    profils.ModifierArticle(n, p);
    if (!gestion.EnregistrerSiNecessaire()) throw Exception(u"Impossible d'écrire %s", {AChemin});
    gestion.Liberer();
}

void HebergerProfilDemo(const QString& AChemin, const QString& ANomPlanning, const QString& APoste) {
    ExigerFabriqueFichiersDemo();
    TGestionBaseUtilisateurs gestion(
        InstanciateurBaseUtilisateursStandard(NomProduitKestrany(PKX_OV), nullptr), AChemin);
    if (!gestion.Charger(false)) throw Exception(u"Impossible de lire %s", {AChemin});
    TXiProfilServeur& profils = *gestion.GetBaseXi()->ProfilsServeur();
    const uint32_t n = profils.ChercherParNom(ANomPlanning);
    TypeProfilServeur p;
    if (!profils.EssayerLireArticle(n, &p))
        throw Exception(u"%s : pas de profil %s", {AChemin, ANomPlanning});
    p.PosteHote = APoste;
    profils.ModifierArticle(n, p);
    if (!gestion.EnregistrerSiNecessaire()) throw Exception(u"Impossible d'écrire %s", {AChemin});
    gestion.Liberer();
}

}  // namespace orv::test
