#include "services/tables/ServiceTests.h"

#include "basefiles/VerificationCours.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/CmdLine.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/types/BinaryFormatter.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/Cours.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "persistance/NetBase.h"
#include "persistance/Verification.h"
#include "placement/ops/OperationUtilisateur.h"
#include "placement/ops/PartieElevesEnCommun.h"
#include "platform/Fichiers.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

ORV_RESOURCESTRING(ServiceTests_RS_EnteteRapport,
                   u"Réparation de la base \"%s\" (v.%s) par %s effectuée le %s à %s :");
ORV_RESOURCESTRING(ServiceTests_RS_EcritureJournal, u"Impossible d'écrire le fichier %s");

namespace {

// The application name the version carries, a blank and its four numbers, or the numbers
// alone.
QString TexteVersion(const TypeVersion& AVersion) {
    const QString numeros = TypeVersion(AVersion, 4).EnChaine();
    return AVersion.NomApplication.isEmpty() ? numeros : AVersion.NomApplication + u' ' + numeros;
}

}  // namespace

TServiceTests::TServiceTests(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FCours(ABaseOV->ObjetRequis<TXiCours>()) {}

void TServiceTests::DeclarerProxies() {
    EnregistrerProxy(IServiceTests::IID, NouveauProxyAuto<IServiceTests>(), 4);
}

void TServiceTests::VerifierBase(TypeGenreVerification AGenreVerification,
                                 TTableauNumeros<TXiCours>& ATableauCoursRepares, bool& AResult) {
    ATableauCoursRepares.clear();
    auto* copies = BaseOV()->Objet<TXiCopieUtilisateur>();
    const Ref<INotifieurDebutFinOperationCours> operation = TOperationUtilisateur::SetOperation(
        TypeOperationUtilisateur::TO_VerificationBase, FCours,
        copies ? copies->NumeroCopieUtilisateurConnecte() : 0, TypeGenreModifiant::dmUtilisateur);
    TypeEnsembleCardinal repares;
    // The repaired courses that still exist, ascending, also when a step raises.
    struct TFin {
        const TypeEnsembleCardinal& Repares;
        TXiCours* Cours;
        TCardinalDynArray& Tableau;
        ~TFin() {
            for (const uint32_t n : Repares.GetItems())
                if (Cours->ArticleExiste(n)) Tableau.push_back(n);
        }
    } fin{repares, FCours, ATableauCoursRepares};

    ExigerAppelantNonConsultant(Appelant());
    AResult = false;
    if (IVerifiable* tables = NetBase() ? NetBase()->GetVerifiable() : nullptr) {
        TypeOptionsVerification options{OV_InvocationManuelle};
        if (AGenreVerification == TypeGenreVerification::AvecReparation)
            options = options + OV_AvecCorrection;
        if (AGenreVerification == TypeGenreVerification::AvecArret) options = options + OV_ArretSurErreur;
        Ref<IOptionsVerification> o;
        CreerOptionsVerification(options, o);
        Ref<IErreur> rapport;
        tables->Verifier(o.get(), rapport);
        AResult = bool(rapport);
    }
    if (VerifierCoursBaseEnMode(*BaseOV(), AGenreVerification, &repares)) AResult = true;
    // Parts sharing students without a link: a repair lets the person at the server's
    // display resolve them on the screen of shared students; without one they stay, and
    // what is left is reported as a defect, as a check without repair reports it.
    const auto* configuration = BaseOV()->Objet<TParametresConfiguration>();
    if (!configuration || !configuration->GestionParEleves()) return;
    const std::vector<uint32_t> classes = ClassesDeLaBase(*BaseOV());
    if (AGenreVerification == TypeGenreVerification::AvecReparation) {
        bool modifie = false;
        MettreEnConformiteGroupesEleves(*BaseOV(), classes, modifie);
        if (modifie) AResult = true;
    }
    if (VerifierConformiteGroupesEleves(*BaseOV(), classes)) AResult = true;
}

QString TServiceTests::CheminJournal() const {
    const QString fichier = NetBase() ? NetBase()->GetCheminFichier() : QString();
    return CheminSansExtension(fichier.isEmpty() ? TCmdLine::ParamStr(0) : fichier) + u".LOG"_qs;
}

QString TServiceTests::RapportVerification() const {
    const QString fichier = NetBase() ? NetBase()->GetCheminFichier() : QString();
    const Ref<IInformationApplication> application = InformationApplication();
    const TDateTime maintenant = Now();
    const QString entete = Format(
        LoadResString(ServiceTests_RS_EnteteRapport),
        {NomSansExtension(fichier), TexteVersion(NetBase() ? NetBase()->GetVersionBase() : TypeVersion()),
         TexteVersion(application ? application->Version() : TypeVersion()), DateToStr(maintenant),
         FormatDateTime(u"tt", maintenant)});
    QString causes;
    for (int64_t c = 0; c < InfoEnumeration<TypeCauseReparation>.Nombre; ++c)
        if (EtatVerificationCours().CausesTrouvees.Contient(TypeCauseReparation(c)))
            causes += u'\t' + NomValeurEnumeration(TypeCauseReparation(c));
    // The dashes run two fewer than the header with its CR LF.
    return entete + u"\r\n"_qs + QString(entete.size(), u'-') + u"\r\n"_qs + causes + u"\r\n"_qs;
}

void TServiceTests::EcrireInfosVerificationsBase() {
    TMemoryStream memoire;
    {
        TBinaryFormatter ecriture(TEncoding::UTF8(), true, &memoire, false);
        ecriture.WriteString(RapportVerification());
    }
    // The report is the log file's one record, the file made anew beside and renamed over
    // it: written over the old first bytes it would leave the old tail behind it, and a
    // missing file is created rather than refused.
    const QString chemin = CheminJournal();
    int erreur = 0;
    if (!platform::SystemeFichiers::Courant().EcrireEnRemplacant(chemin, memoire.Memory(), memoire.Size(),
                                                                 platform::cDroitsFichierPrive, erreur))
        throw EFCreateError(ServiceTests_RS_EcritureJournal, {chemin});
}

}  // namespace orv
