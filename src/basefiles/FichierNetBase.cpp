#include "basefiles/FichierNetBase.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <new>
#include <typeinfo>

#include "basefiles/FormatBaseUtilisateurs.h"
#include "foundation/application/ApplicationKestrany.h"
#include "foundation/application/JournauxEvenements.h"
#include "foundation/application/VueModele.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Format.h"
#include "persistance/NetXi.h"
#include "platform/Fichiers.h"

namespace orv {

namespace {

Ref<IErreur> ErreurFormatee(const QString& AModele, const QString& AArgument) {
    return NouvelleErreur(Format(AModele, {AArgument}));
}

class TFabriqueFichiersNetBase : public TObjetInterfacable, public virtual IFabriqueFichiersNetBase {
    ORV_INTERFACES(TObjetInterfacable, IFabriqueFichiersNetBase)
public:
    TFabriqueFichiersNetBase() : TObjetInterfacable(true) {}
    Ref<IFichierNetBaseComplet> CreerFichier(uint8_t AGenreProduit) override {
        if (AGenreProduit == PKX_BASEUTILISATEUR)
            return Ref<IFichierNetBaseComplet>(Creer<TNetFichierParametresUtilisateurs>());
        if (AGenreProduit != PKX_OV) return nullptr;
        return Ref<IFichierNetBaseComplet>(Creer<TFichierNetBase>());
    }
    Ref<IListeNetFormatterClass> CreerListeFormats(uint8_t AGenreProduit,
                                                   const TypeVersion& AVersionMax) override {
        // The users file is also read in its older, header-less form.
        if (AGenreProduit == PKX_BASEUTILISATEUR)
            return Ref<IListeNetFormatterClass>(static_cast<IListeNetFormatterClass*>(
                Creer<TListeNetFormatterClassBaseUtilisateurs>(AVersionMax)));
        TNetFormatterClass classe = nullptr;
        if (AGenreProduit == PKX_OV) classe = ClasseNetFormatter<TSupFormatterOrvMonoFichier>();
        if (!classe) return nullptr;
        return Ref<IListeNetFormatterClass>(
            static_cast<IListeNetFormatterClass*>(Creer<TListeNetFormatterClassMono>(classe, AVersionMax)));
    }
};

}  // namespace

void EnregistrerFabriqueFichiersNetBase() {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IFabriqueFichiersNetBase::IID,
        static_cast<IFabriqueFichiersNetBase*>(Creer<TFabriqueFichiersNetBase>()));
}

namespace {
// A program that links the file objects offers them to the layers below from its start.
const bool cFabriqueEnregistree = (EnregistrerFabriqueFichiersNetBase(), true);
}  // namespace

TFichierNetBase::TFichierNetBase(QString AExtension)
    : TObjetInterfacable(true),
      FExtension(std::move(AExtension)),
      FSimple(CreerPossede<TFichierNetBaseSimple>(QString())) {}

TFichierNetBase::~TFichierNetBase() {
    for (TCustomNetDonnee* d : FDonnees) d->OnDelete().Remove({this, &TFichierNetBase::Oublier});
}

// --- data ---

void TFichierNetBase::DeclarerNetDonnee(TCustomNetDonnee* ADonnee) {
    if (!ADonnee || std::find(FDonnees.begin(), FDonnees.end(), ADonnee) != FDonnees.end()) return;
    FDonnees.push_back(ADonnee);
    ADonnee->OnDelete().Add({this, &TFichierNetBase::Oublier});
    if (FEnvoiPartiel) ADonnee->SetEnvoiPartiel(true);
}

void TFichierNetBase::SetEnvoiPartiel(bool AValeur) {
    FEnvoiPartiel = AValeur;
    for (TCustomNetDonnee* d : FDonnees) d->SetEnvoiPartiel(AValeur);
}

void TFichierNetBase::Oublier(TCustomNetDonnee* ADonnee) {
    std::erase(FDonnees, ADonnee);
}

// --- the file on disk ---

bool TFichierNetBase::Existe() {
    return !FChemin.isEmpty() && TFile::Exists(FChemin);
}

bool TFichierNetBase::Supprimer() {
    Fermer();
    return FChemin.isEmpty() || FSimple->Supprimer();
}

void TFichierNetBase::SetFichierReseau(TFichierReseau* AFichierReseau) {
    FSimple->SetFichierReseau(AFichierReseau);
}

Ref<IErreur> TFichierNetBase::VerifierFichierCible(const QString& ACible) {
    return FSimple->VerifierFichierCible(ACible);
}

Ref<IErreur> TFichierNetBase::CopierFichierVers(const QString& ACible, bool AFichierLibre) {
    return FSimple->CopierFichierVers(ACible, AFichierLibre);
}

bool TFichierNetBase::AjouterAuZip(TCompresseurZip& AZipper) {
    return FSimple->AjouterAuZip(AZipper);
}

Ref<IErreur> TFichierNetBase::SetNomFichierComplet(const QString& AChemin) {
    if (AChemin == FChemin) return nullptr;
    Fermer();
    FChemin = AChemin;
    FNomFichier = TPath::NomFichier(AChemin);
    FSimple = CreerPossede<TFichierNetBaseSimple>(AChemin);
    FOctetsIgnores = 0;
    return nullptr;
}

Ref<IErreur> TFichierNetBase::Ouvrir(TypeModeOuvertureFichier AMode, bool ACreer) {
    const bool existe = Existe();
    if (FChemin.isEmpty() || (!ACreer && !existe))
        return ErreurFormatee(LoadResString(FichierNetBase_RS_FichierInexistant), FChemin);
    try {
        FSimple->Ouvrir(AMode, ACreer);
        FMode = AMode;
        return nullptr;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        FMode = GOF_Aucun;
        // The system's reason goes under the file's own message.
        Ref<IErreur> erreur;
        AjouterResultatAErreur(NouvelleErreur(MessageDe(e)).get(), erreur,
                               Format(LoadResString(existe ? FichierNetBase_RS_OuvertureImpossible
                                                           : FichierNetBase_RS_CreationImpossible),
                                      {FChemin}));
        return erreur;
    }
}

void TFichierNetBase::Fermer() {
    FSimple->Fermer();
    FMode = GOF_Aucun;
    FFlushNecessaire = false;
}

bool TFichierNetBase::EstOuvertValide() {
    TFichierReseau* f = GetFichierReseau();
    return f && f->EstFichierAccessible();
}

void TFichierNetBase::VerifierOuvert(bool ARouvrir, TypeModeOuvertureFichier AMode) {
    if (EstOuvertValide()) return;
    if (!ARouvrir)
        throw EExceptionEcritureFichier(
            Ref<IResultat>(NouvelleErreur(LoadResString(FichierNetBase_RS_FichierOuvertInvalide))));
    Fermer();
    if (Ref<IErreur> cause = Ouvrir(AMode, false)) {
        Ref<IErreur> erreur;
        AjouterResultatAErreur(cause.get(), erreur, LoadResString(FichierNetBase_RS_ReouvertureImpossible));
        throw EExceptionEcritureFichier(Ref<IResultat>(erreur));
    }
}

int64_t TFichierNetBase::GetTaille() {
    if (TFichierReseau* f = GetFichierReseau()) return f->Stream()->Size();
    return Existe() ? TFile::GetSize(FChemin) : 0;
}

void TFichierNetBase::EcrireDansFormatter(IBinaryFormatter* AFormatter) {
    const bool ouvrir = !GetFichierReseau();
    if (ouvrir)
        if (Ref<IErreur> e = Ouvrir(GOF_LectureSeule, false)) throw EExceptionNet(Ref<IResultat>(e));
    const auto fermer = qScopeGuard([&] {
        if (ouvrir) Fermer();
    });
    AFormatter->WriteStream(*GetFichierReseau()->Stream());
}

Ref<IErreur> TFichierNetBase::EcrireBaseDansFormatter(TNetBase* ABase, IBinaryFormatter* AFormatter,
                                                      const QStringList& AExclus) {
    TMemoryStream image;
    if (Ref<IErreur> e = Ecrire(ABase, &image, AExclus)) return e;
    AFormatter->WriteStream(image);
    return nullptr;
}

bool TFichierNetBase::TransmettreFlux(const TypeConsommateurFlux& AConsommateur) {
    TFichierReseau* f = GetFichierReseau();
    if (!f || !Existe() || !AConsommateur) return false;
    AConsommateur(FChemin, f->Stream(), 1);
    return true;
}

void TFichierNetBase::Reconnecter() {
    const TypeModeOuvertureFichier mode = FMode == GOF_Aucun ? GOF_LectureEcriture : FMode;
    Fermer();
    if (Ref<IErreur> e = Ouvrir(mode, false)) throw EExceptionEcritureFichier(Ref<IResultat>(e));
}

void TFichierNetBase::PrendreFichierOuvert(IFichierNetBaseComplet* ASource) {
    auto* source = dynamic_cast<TFichierNetBase*>(ASource);
    if (!source || source == this) return;
    Fermer();
    FChemin = source->FChemin;
    FNomFichier = source->FNomFichier;
    FSimple = std::move(source->FSimple);
    FMode = source->FMode;
    FOctetsIgnores = source->FOctetsIgnores;
    FCommandesAjoutees = source->FCommandesAjoutees;
    FVersionAnterieure = source->FVersionAnterieure;
    source->FMode = GOF_Aucun;
    source->FSimple = CreerPossede<TFichierNetBaseSimple>(source->FChemin);
}

void TFichierNetBase::Flush() {
    FFlushNecessaire = false;
    TFichierReseau* f = GetFichierReseau();
    auto* fichier = f ? dynamic_cast<TFileStream*>(f->Stream()) : nullptr;
    if (!fichier) return;
    if (!platform::SystemeFichiers::Courant().Synchroniser(fichier->Handle()))
        throw EExceptionEcritureFichierPhysique(
            Ref<IResultat>(ErreurFormatee(LoadResString(FichierNetBase_RS_FlushImpossible), FChemin)));
}

// --- writing ---

Possede<TNetDatabaseFormatter> TFichierNetBase::FormatterEcriture(TNetBase* ABase,
                                                                  TBinaryFormatter* AFormatter) {
    auto* liste = ABase ? dynamic_cast<TListeNetFormatterClass*>(ABase->ListeFormats()) : nullptr;
    TNetFormatterClass classe = liste ? liste->ClasseEcriture() : nullptr;
    if (!classe) return nullptr;
    Possede<TNetFormatter> f = classe->Creer(AFormatter);
    auto* ecriture = dynamic_cast<TNetDatabaseFormatter*>(f.get());
    if (!ecriture) return nullptr;
    (void)f.release();
    Possede<TNetDatabaseFormatter> resultat(ecriture);
    resultat->Lier(ABase, FNomFichier);
    resultat->EcrireParametres = [this](IFormatter* AFormatter) { EcrireParametres(AFormatter); };
    return resultat;
}

Ref<IErreur> TFichierNetBase::Ecrire(TNetBase* ABase, TStream* AFlux, const QStringList& AExclus) {
    FNetBase = ABase;
    const QString titre = Format(LoadResString(FichierNetBase_RS_ErreurEcriture), {FChemin});
    if (!AFlux && FChemin.isEmpty())
        return ErreurFormatee(LoadResString(FichierNetBase_RS_FichierInexistant), FChemin);
    Ref<IErreur> erreur;
    // What the tables' forms only reported (a reference written as 0) does not fail the
    // write; a save of the file journals it below.
    TRecueilErreursConversionEcriture conversions;
    // The whole image first: a failing serialisation leaves the file as it was.
    TMemoryStream memoire;
    memoire.ReserverCapacite(FTailleEcrite + FTailleEcrite / 8);  // a base rarely shrinks or leaps
    {
        TBinaryFormatter brut(TEncoding::UTF8(), true, &memoire, false);
        Possede<TNetDatabaseFormatter> ecriture = FormatterEcriture(ABase, &brut);
        if (!ecriture) {
            AjouterResultatAErreur(
                NouvelleErreur(LoadResString(FichierNetBase_RS_AucuneClasseEcriture)).get(), erreur, titre);
            return erreur;
        }
        try {
            std::vector<TCustomNetDonnee*> donnees = FDonnees;
            if (!AExclus.isEmpty())
                std::erase_if(donnees, [&](TCustomNetDonnee* d) { return AExclus.contains(d->Nom()); });
            ecriture->EcrireEnteteFichier(int32_t(donnees.size()));
            for (TCustomNetDonnee* d : donnees) {
                Ref<IResultat> r;
                ecriture->EcrireNetDonnee(d, r);
                if (r)
                    AjouterResultatAErreur(
                        r.get(), erreur,
                        Format(LoadResString(FichierNetBase_RS_ErreurEcritureDe), {d->Nom()}));
                if (FProgression) FProgression->Avancer();
            }
        } catch (const EExceptionNet& e) {
            // The write's failure becomes the error this function returns, with its title.
            AjouterResultatAErreur(
                e.GetResultat() ? e.GetResultat().get() : NouvelleErreur(e.Message()).get(), erreur, titre);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            // The write's failure becomes the error this function returns, with its title.
            AjouterResultatAErreur(NouvelleErreur(MessageDe(e)).get(), erreur, titre);
        }
    }
    if (erreur) return erreur;
    if (AFlux) {
        if (AFlux->Write(memoire.Memory(), memoire.Size()) != memoire.Size())
            return ErreurFormatee(LoadResString(FichierNetBase_RS_CreationImpossible), FChemin);
        return nullptr;
    }
    FTailleEcrite = memoire.Size();
    const TypeModeOuvertureFichier mode = FMode;
    if (!TFichiersAnnexesNetBase::EcrireFichierParTemporaire(
            FChemin, QByteArrayView(memoire.Memory(), memoire.Size())))
        return ErreurFormatee(LoadResString(FichierNetBase_RS_CreationImpossible), FChemin);
    JournaliserErreursConversion(conversions.Erreurs().get());
    ++FGenerationEcriture;
    FOctetsIgnores = 0;
    FVersionAnterieure = false;
    FFlushNecessaire = false;
    FCommandesAjoutees = false;
    if (mode != GOF_Aucun) return Ouvrir(mode, false);
    return nullptr;
}

void TFichierNetBase::EcrireCommandes(const std::vector<QByteArray>& AEntrees) {
    if (AEntrees.empty()) return;
    TFichierReseau* fichier = GetFichierReseau();
    const QString message = Format(LoadResString(FichierNetBase_RS_ErreurCommandes), {FChemin});
    if (!fichier || FMode == GOF_Aucun)
        throw EExceptionEcritureFichier(Ref<IResultat>(NouvelleErreur(message)));
    // Behind an unreadable tail, or in a file whose header is older than its commands
    // (which a later read would refuse), a command section would be lost: the base is
    // written whole instead. Through the base, so that its session and its skeleton
    // follow the new file.
    if ((FOctetsIgnores > 0 || FVersionAnterieure) && FNetBase) {
        FNetBase->EcrireBase(nullptr);
        return;
    }
    TMemoryStream memoire;
    try {
        TBinaryFormatter brut(TEncoding::UTF8(), true, &memoire, false);
        Possede<TNetDatabaseFormatter> ecriture = FormatterEcriture(FNetBase, &brut);
        if (!ecriture) {
            // Without a base to ask, the base's own format is the one the file is in.
            Possede<TNetFormatter> f(Creer<TSupFormatterOrvMonoFichier>(&brut));
            ecriture.reset(static_cast<TNetDatabaseFormatter*>(f.release()));
        }
        for (const QByteArray& e : AEntrees) ecriture->EcrireCommande(e);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        throw EExceptionEcritureCommande(Ref<IResultat>(NouvelleErreur(MessageDe(e))));
    }
    TStream* flux = fichier->Stream();
    const int64_t fin = flux->Seek(0, TSeekOrigin::soEnd);
    int64_t ecrit = -1;
    QString raison;
    try {
        ecrit = fin < 0 ? -1 : flux->Write(memoire.Memory(), memoire.Size());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // The reason goes into the write error raised below, once the file is cut back.
        raison = MessageDe(e);
    }
    FFlushNecessaire = true;
    if (ecrit == memoire.Size()) {
        FCommandesAjoutees = true;
        return;
    }
    if (raison.isEmpty()) raison = message;
    // A half-written section would stop the next read of the journal: cut it off.
    try {
        if (fin >= 0) flux->SetSize(fin);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // Best effort: the write error raised below is what the caller must hear of.
    }
    throw EExceptionEcritureFichier(Ref<IResultat>(NouvelleErreur(raison)));
}

void TFichierNetBase::JournaliserErreursConversion(IResultat* AErreurs) {
    if (!AErreurs) {
        FErreursConversionJournalisees.clear();
        return;
    }
    // Every message, depth first: the cause (the table, the reference) is only below.
    QString texte = FChemin;
    QStringList messages;
    for (const Ref<IResultat>& r : AErreurs->GetTousLesResultats())
        if (r && !r->GetMessage().isEmpty()) {
            texte += u" ; "_qs + r->GetMessage();
            messages.append(r->GetMessage());
        }
    // A base saved again and again while the same reference stays unresolved (a teacher
    // still without a civility) tells it once per read, and again when the errors change.
    if (texte == FErreursConversionJournalisees) return;
    FErreursConversionJournalisees = texte;
    const QString titre = LoadResString(FichierNetBase_RS_EcritAvecErreursConversion);
    Ref<IJournauxEvenements> journaux;
    if (JournauxEvenementsDisponibles(journaux))
        journaux->AjouterEvenement(LoadResString(IdBase), LoadResString(PrioriteErreur), titre, texte, 1);
    // Shown to the person at the screen as well, once, each row with what to do. Posted: a
    // save may run inside a client's call or a timer's backup, which a message box's own
    // loop must not interrupt; the headless view would only log the journal's entry again.
    if (!VueModele().Interactive() || !QCoreApplication::instance()) return;
    QStringList lignes{FChemin};
    QSet<QString> vus;
    int autres = 0;
    for (const QString& m : std::as_const(messages)) {
        if (vus.contains(m)) continue;
        vus.insert(m);
        if (lignes.size() <= cMessagesConversionAffiches)
            lignes.append(m);
        else
            ++autres;
    }
    if (autres > 0) lignes.append(Format(LoadResString(FichierNetBase_RS_AutresErreursConversion), {autres}));
    // Once for the person whatever file was written: a copy, then the save of the base itself,
    // report the same rows to fix.
    static QString s_affiches;
    const QString affiches = QStringList(lignes.mid(1)).join(u'\n');
    if (affiches == s_affiches) return;
    s_affiches = affiches;
    AfficherRapportConversion(titre, lignes.join(u'\n'), 0);
}

void TFichierNetBase::AfficherRapportConversion(const QString& ATitre, const QString& ATexte, int ADelai) {
    QTimer::singleShot(ADelai, QCoreApplication::instance(), [ATitre, ATexte] {
        // The save of a stop under way: the journal holds the report, and a box opened now
        // would hold the stop up.
        if (const TApplicationKestrany* app = TInstanceApplicationKestrany::Instance(); app && app->Termine())
            return;
        // A box opened inside a wait (a call to the controller, a dialog's own loop) would hold
        // that wait until answered, and with it what follows: at a start, the planning's going
        // in service. The report waits for the program's own loop, where its box holds nobody.
        if (QThread::currentThread()->loopLevel() > 0) {
            AfficherRapportConversion(ATitre, ATexte, cDelaiRapportConversion);
            return;
        }
        VueModele().Informer(ATitre, ATexte, false);
    });
}

// --- reading ---

void TFichierNetBase::SignalerJournalIncomplet(int64_t AOctets) {
    FOctetsIgnores = AOctets;
    Ref<IJournauxEvenements> journaux;
    if (JournauxEvenementsDisponibles(journaux))
        journaux->AjouterEvenement(LoadResString(IdBase), LoadResString(PrioriteErreur),
                                   LoadResString(FichierNetBase_RS_JournalIncomplet),
                                   Format(LoadResString(FichierNetBase_RS_OctetsIgnores), {AOctets, FChemin}),
                                   1);
}

Ref<IErreur> TFichierNetBase::SignalerCommandeNonRejouee(int32_t ARang, const std::exception& AEchec,
                                                         QString& ATexte) {
    Ref<IResultat> resultat;
    if (const auto* r = dynamic_cast<const EResultat*>(&AEchec)) resultat = r->GetResultat();
    // The cause whole: a refusal's message may be a title over the results that explain it.
    QString cause = MessageDe(AEchec);
    if (resultat)
        for (const Ref<IResultat>& sous : resultat->GetTousLesResultats()) {
            const QString m = sous ? sous->GetMessage() : QString();
            if (!m.isEmpty() && !cause.contains(m)) cause += (cause.isEmpty() ? QString() : u" : "_qs) + m;
        }
    if (cause.isEmpty()) cause = QString::fromUtf8(AEchec.what());
    ATexte = Format(LoadResString(FichierNetBase_RS_DetailCommandeNonRejouee), {ARang, FNomFichier, cause});
    Ref<IJournauxEvenements> journaux;
    if (JournauxEvenementsDisponibles(journaux))
        journaux->AjouterEvenement(LoadResString(IdBase), LoadResString(PrioriteErreur),
                                   LoadResString(FichierNetBase_RS_CommandeNonRejouee), ATexte, 1);
    Ref<IErreur> erreur = NouvelleErreur(ATexte);
    if (resultat) erreur->AjouterResultat(resultat.get());
    return erreur;
}

Ref<IErreur> TFichierNetBase::Lire(TNetBase* ABase, TypeListeString& AClassesTables) {
    FNetBase = ABase;
    FOctetsIgnores = 0;
    FVersionAnterieure = false;
    FErreursConversionJournalisees.clear();
    const QString titre = Format(LoadResString(FichierNetBase_RS_ErreurLecture), {FChemin});
    TFichierReseau* fichier = GetFichierReseau();
    if (!fichier)
        throw EExceptionLectureFichier(
            Ref<IResultat>(ErreurFormatee(LoadResString(FichierNetBase_RS_FichierInexistant), FChemin)));
    auto* brut = dynamic_cast<TBinaryFormatter*>(fichier->Formatter());
    auto* liste = dynamic_cast<TListeNetFormatterClass*>(ABase->ListeFormats());
    TNetFormatterClass classe = brut && liste ? liste->ChercherClasse(brut, FNomFichier) : nullptr;
    Possede<TNetFormatter> f = classe ? classe->Creer(brut) : nullptr;
    auto* lecteur = dynamic_cast<TNetDatabaseFormatter*>(f.get());
    if (!lecteur)
        throw EExceptionFormatFichierInconnu(
            Ref<IResultat>(NouvelleErreur(LoadResString(FichierNetBase_RS_FormatInconnu))));
    lecteur->Lier(ABase, FNomFichier);
    lecteur->LireParametres = [this](IFormatter* AFormatter) { LireParametres(AFormatter); };
    TStream* flux = lecteur->GetStream();

    Ref<IErreur> erreur;
    Ref<IErreur> echecRejeu;  // the command that stopped the replay
    QString texteRejeu;
    try {
        flux->SetPosition(0);
        Ref<IResultat> r;
        lecteur->LireEnteteFichier(r);
        FVersionAnterieure =
            TypeVersion(ABase->GetVersionBase(), 3) < TypeVersion(ABase->GetVersionEcriture(), 3);
        const QString titreDonnees = LoadResString(FichierNetBase_RS_ErreurLectureDonnees);
        // Sections may be read side by side only over the plain formatter, whose views
        // of the bytes the reading threads get.
        const bool brutSimple = typeid(*brut) == typeid(TBinaryFormatter);
        lecteur->LireNetDonnees(brutSimple ? classe : nullptr,
                                [&](TCustomNetDonnee* donnee, Ref<IResultat>& resultat) {
                                    if (resultat)
                                        AjouterResultatAErreur(resultat.get(), erreur, titreDonnees);
                                    if (auto* table = dynamic_cast<TNetXi*>(donnee))
                                        AClassesTables.Append(table->NomClasseTable());
                                    if (FProgression) FProgression->Avancer();
                                });
        const QString titreCommandes =
            Format(LoadResString(FichierNetBase_RS_ErreurLectureDe), {FNomFichier});
        bool premiere = true;
        int32_t rang = 0;
        for (;;) {
            const int64_t debut = flux->Position();
            if (!lecteur->CommandeSuivante()) {
                // What follows the last whole section: a crash in the middle of an append.
                if (flux->Reste() > 0) SignalerJournalIncomplet(flux->Size() - debut);
                break;
            }
            if (premiere &&
                TypeVersion(ABase->GetVersionBase(), 3) < TypeVersion(ABase->GetVersionEcriture(), 3))
                throw EExceptionLectureCommandesSurConversion(
                    Ref<IResultat>(NouvelleErreur(LoadResString(NetBase_RS_CommandeSurConversion))));
            premiere = false;
            QByteArray commande;
            if (!lecteur->LireCommande(commande)) {
                SignalerJournalIncomplet(flux->Size() - debut);
                break;
            }
            ++rang;
            try {
                ABase->RejouerEntreeJournal(commande);
            } catch (const EExceptionLectureCommandesSurConversion&) {
                throw;
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception& e) {
                // Every command of the journal was acknowledged: the base without one of
                // them, or without those after it, is not the base its clients were told
                // of. The read stops, saying which and why.
                Ref<IErreur> echec = SignalerCommandeNonRejouee(rang, e, texteRejeu);
                AjouterResultatAErreur(echec.get(), echecRejeu, titreCommandes);
                break;
            }
        }
    } catch (const EExceptionLectureCommandesSurConversion&) {
        throw;
    } catch (const EExceptionAbandonLecture&) {
        throw;
    } catch (const EExceptionFichierManquant&) {
        throw;
    } catch (const EExceptionNet& e) {
        Ref<IErreur> gathered;
        AjouterResultatAErreur(e.GetResultat() ? e.GetResultat().get() : NouvelleErreur(e.Message()).get(),
                               gathered, titre);
        if (erreur) AjouterResultatAErreur(erreur.get(), gathered, titre);
        throw EExceptionLectureFichier(Ref<IResultat>(gathered));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        Ref<IErreur> gathered;
        AjouterResultatAErreur(NouvelleErreur(MessageDe(e)).get(), gathered, titre);
        throw EExceptionLectureFichier(Ref<IResultat>(gathered));
    }
    if (echecRejeu) {
        Ref<IErreur> gathered;
        if (erreur) AjouterResultatAErreur(erreur.get(), gathered, titre);
        AjouterResultatAErreur(echecRejeu.get(), gathered, titre);
        EExceptionLectureFichier echec{Ref<IResultat>(gathered)};
        echec.SetMessage(titre + u"\r\n"_qs + texteRejeu);
        throw echec;
    }
    if (!erreur) return nullptr;
    Ref<IErreur> resultat;
    AjouterResultatAErreur(erreur.get(), resultat, titre);
    return resultat;
}

}  // namespace orv
