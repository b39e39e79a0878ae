#include "messaging/GestionInfosDynamiques.h"

#include <algorithm>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Empreintes.h"
#include "foundation/runtime/MessageSimple.h"
#include "foundation/settings/RegistreParametres.h"
#include "platform/Shell.h"

namespace orv {

using namespace Qt::StringLiterals;

namespace {

const QString cSeparateurLogins = u"\r\n"_s;

QString LoginsVus(const QByteArray& ACrypte) {
    return ACrypte.isEmpty() ? QString()
                             : DecrypterTamponEnChaine(ACrypte.constData(), size_t(ACrypte.size()));
}

QString LoginClair(const QString& ACle) {
    TypeLoginCrypte l;
    l.DepuisHexa(ACle);  // raises "Valeur héxadécimale incorrecte" without a user
    return l.VersChaine();
}

}  // namespace

// ---- State ---------------------------------------------------------------------------

TEtatInfosDynamiques::TEtatInfosDynamiques() = default;

bool TEtatInfosDynamiques::InformationsDisponibles() const {
    return !Thread && TFile::Exists(TInfosDynamiques::GetNomFichierCache());
}

void TEtatInfosDynamiques::NotificationUtilisateurChange(TypeEnsCibleInfosDyn ATypeUsers,
                                                         const TypeLoginCrypte& ALogin) {
    const QString cle = ALogin.VersHexa();
    if (ATypeUsers == FCibles && cle == FLoginUserConnecte) return;
    FMenusBaseNonChargee = false;
    FMenusBaseChargee = false;
    FLoginUserConnecte = cle;
    FCibles = ATypeUsers;
}

bool TEtatInfosDynamiques::IlYaDesMessagesAAfficher(TypeEnsemblePriorites& APriorites) const {
    bool resultat = false;
    if (APriorites.count(1) || APriorites.count(3)) {
        if (FMessagesPrioritairesVusParUtilisateurAnonyme) {
            APriorites.erase(1);
            APriorites.erase(3);
        } else {
            resultat = true;
        }
    }
    if (!APriorites.count(2)) return resultat;
    const QString liste = LoginsVus(FMessagesPrioritairesVusParCrypte);
    const QString login = LoginClair(FLoginUserConnecte);
    if (!(cSeparateurLogins + liste + cSeparateurLogins)
             .contains(cSeparateurLogins + login + cSeparateurLogins))
        resultat = true;
    return resultat;
}

void TEtatInfosDynamiques::MarquerLesMessagesPrioritairesVus(const TypeEnsemblePriorites& APriorites) {
    if (APriorites.count(1) || APriorites.count(3)) FMessagesPrioritairesVusParUtilisateurAnonyme = true;
    if (!APriorites.count(2)) return;
    QString liste = LoginsVus(FMessagesPrioritairesVusParCrypte);
    const QString login = LoginClair(FLoginUserConnecte);
    if ((cSeparateurLogins + liste + cSeparateurLogins)
            .contains(cSeparateurLogins + login + cSeparateurLogins))
        return;
    liste = liste.isEmpty() ? login : liste + cSeparateurLogins + login;
    QByteArray tampon(int(std::max<qsizetype>(16, 4 + 2 * liste.size())), '\0');
    CrypterChaineDansTampon(liste, tampon.data(), size_t(tampon.size()));
    FMessagesPrioritairesVusParCrypte = tampon;
}

// ---- Manager -------------------------------------------------------------------------

TGestionInfosDynamiques::TGestionInfosDynamiques()
    : TObjetInterfacable(true), FEtat(std::make_unique<TEtatInfosDynamiques>()) {}

TGestionInfosDynamiques::~TGestionInfosDynamiques() {
    // The thread shares its control block: it may end after us and posts to nobody.
    if (FEtat->Thread) TThreadInfosDynamiques::TermineEtFree(FEtat->Thread);
}

void TGestionInfosDynamiques::LancerRecuperation(const TypeDemandeInfosDynamiques& ADemande) {
    if (FStatut == 0 || FEtat->Thread) return;
    QString url;
    const QString test = LireValeurSession(u"infosdynserviceweb.urltest"_s).trimmed();
    if (LireValeurSession(u"infosdynserviceweb.urltestactive"_s) == u"1" && !test.isEmpty() &&
        MessageSimple(true, LoadResString(InfosDyn_RS_QuestionUrlTest) + test, QString(), MS_Question,
                      MS_BoutonsOuiNon) == 6)
        url = test;
    // The answer is stored here, on the main thread, once the thread has posted it; the
    // destructor sets Termine first, so `this` is alive whenever this runs.
    FEtat->Thread = TThreadInfosDynamiques::Lancer(ADemande, url, [this](const QString& AReponse) {
        FEtat->Thread.reset();
        if (!AReponse.isEmpty()) {
            try {
                TInfosDynamiques::MettreAJourCache(AReponse);
            } catch (const Exception&) {
                // An answer that does not read leaves the former cache: the feed never reports.
            }
        }
        if (OnRecuperationTerminee) OnRecuperationTerminee();
    });
}

std::unique_ptr<IHTMLAffichable> TGestionInfosDynamiques::CreerFiche() {
    return std::make_unique<TFicheSkinneeBrowser>();
}

void TGestionInfosDynamiques::AfficherInformations(const std::vector<int32_t>& APriorites,
                                                   bool AForceAffichage) {
    if (!FEtat->InformationsDisponibles() || FFiche) return;
    TypeEnsemblePriorites priorites(APriorites.begin(), APriorites.end());
    try {
        std::unique_ptr<IHTMLAffichable> fiche;
        if (priorites.empty()) {
            fiche = CreerFiche();
            FFiche = fiche.get();
            TAffichageInfosDynamiques::AfficheNewsStd(FEtat->FCibles, *fiche, priorites, QString(),
                                                      AForceAffichage);
        } else if (FEtat->IlYaDesMessagesAAfficher(priorites)) {
            fiche = CreerFiche();
            FFiche = fiche.get();
            TAffichageInfosDynamiques::AfficheNewsStd(FEtat->FCibles, *fiche, priorites,
                                                      FEtat->FLoginUserConnecte, AForceAffichage);
            FEtat->MarquerLesMessagesPrioritairesVus(priorites);
        }
    } catch (const Exception&) {
        // No user for priority 2, a window that failed: the news is not shown, as designed.
    }
    FFiche = nullptr;
}

void TGestionInfosDynamiques::ConstruireMenus(TMenuItem* AMenuAncre, bool ABaseChargee, bool ADetruire) {
    TMenuItem* menu = AMenuAncre ? AMenuAncre->Parent : nullptr;
    if (!menu) return;
    bool& fait = ABaseChargee ? FEtat->FMenusBaseChargee : FEtat->FMenusBaseNonChargee;
    if (ADetruire) {
        TAffichageInfosDynamiques::DetruireMenusDyn(menu);
        fait = false;
        return;
    }
    if (FStatut == 0 || !FEtat->InformationsDisponibles() || fait) return;
    int position = -1;
    for (size_t i = 0; i < menu->Items.size(); ++i)
        if (menu->Items[i].get() == AMenuAncre) position = int(i);
    Ref<IGestionInfosDynamiques> garde(this);
    TAffichageInfosDynamiques::ConstruireMenusStd(
        FEtat->FCibles, menu, [garde] { garde->AfficherInformations({}, true); }, position);
    fait = true;
}

void TGestionInfosDynamiques::NotificationUtilisateurChange(TypeEnsCibleInfosDyn ATypeUsers,
                                                            const TypeLoginCrypte& ALogin) {
    FEtat->NotificationUtilisateurChange(ATypeUsers, ALogin);
}

// ---- Display -------------------------------------------------------------------------

void TAffichageInfosDynamiques::AfficheNewsStd(TypeEnsCibleInfosDyn ACibles, IHTMLAffichable& AHTMLAffichable,
                                               const TypeEnsemblePriorites& APriorites, const QString& ALogin,
                                               bool AForceAffichage) {
    QString login = ALogin;
    if (login.isEmpty() && !APriorites.empty()) login = TypeLoginCrypte().VersHexa();  // the anonymous user
    TInfosDynamiques infos;
    TDocXml cache;
    infos.GetXMLCache(cache, true);
    if (!cache) return;
    infos.ChargerDepuisXML(cache.get(), TInfosDynamiques::PartieMessages);
    const TUserMessagesLus* lus = nullptr;
    QStringList affiches;
    if (!login.isEmpty()) {
        infos.ChargerMessagesLus(cache.get(), nullptr);
        lus = TrouverUtilisateurMessagesLus(infos.MessagesLus(), login);
    }
    const QString html =
        infos.Messages().GetHTML(ACibles, APriorites, lus, login.isEmpty() ? nullptr : &affiches);
    if (!AForceAffichage && html.isEmpty()) return;
    AHTMLAffichable.ChargerContenuHTML(u"<HTML><STYLE>%1 %2</STYLE><BODY>%3</BODY></HTML>"_s.arg(
        infos.FeuilleDeStyle().HTML(), AHTMLAffichable.StyleBarresDefilement(), html));
    AHTMLAffichable.SetCaseMessagesLusVisible(!APriorites.empty());
    AHTMLAffichable.AfficherModal();
    if (!AHTMLAffichable.CaseMessagesLusCochee() || login.isEmpty() || affiches.isEmpty()) return;
    if (lus) {
        lus->ModifierXML(cache.get(), affiches);
    } else {
        TUserMessagesLus nouveau;
        nouveau.SetLogin(login.toUpper());
        nouveau.Identifiants() = affiches;
        AjouterUtilisateurMessagesLus(cache.get(), nouveau);
    }
    TInfosDynamiques::SauverCache(cache.get());
}

int TAffichageInfosDynamiques::DetruireMenusDyn(TMenuItem* AMenuPere) {
    auto& items = AMenuPere->Items;
    const auto fin = std::remove_if(items.begin(), items.end(), [](const std::unique_ptr<TMenuItem>& AItem) {
        return dynamic_cast<const TMenuItemDynamique*>(AItem.get()) != nullptr;
    });
    const int n = int(items.end() - fin);
    items.erase(fin, items.end());
    return n;
}

namespace {
// Inserts at APosition, which moves on by one; -1 (or past the end) appends.
template <class T>
T* Inserer(TMenuItem* AMenu, std::unique_ptr<T> AItem, const QString& ACaption, int& APosition) {
    T* item = AItem.get();
    item->Caption = ACaption;
    item->Parent = AMenu;
    auto& items = AMenu->Items;
    if (APosition < 0 || APosition >= int(items.size())) {
        items.push_back(std::move(AItem));
    } else {
        items.insert(items.begin() + APosition, std::move(AItem));
    }
    if (APosition >= 0) ++APosition;
    return item;
}
}  // namespace

void TAffichageInfosDynamiques::AjouterMenuDynamique(const TMenusRSS& AMenus, TMenuItem* AMenuPere,
                                                     TypeEnsCibleInfosDyn ACibles, int APosition) {
    for (const auto& m : AMenus.Elements()) {
        if ((m->Cibles() & (ACibles | Cible(CID_Tous))) == 0) continue;
        if (!m->Menus()) {
            auto* item = Inserer(AMenuPere, std::make_unique<TMenuItemDynamiqueURL>(m->URL()), m->Caption(),
                                 APosition);
            item->OnClick = [url = m->URL()] { OuvrirURLMenu(url); };
        } else if (m->Menus()->CompterMenusPourCible(ACibles) > 0) {
            auto* item = Inserer(AMenuPere, std::make_unique<TMenuItemDynamiqueURL>(QString()), m->Caption(),
                                 APosition);
            AjouterMenuDynamique(*m->Menus(), item, ACibles, -1);
        }
    }
}

void TAffichageInfosDynamiques::ConstruireMenusStd(TypeEnsCibleInfosDyn ACibles, TMenuItem* AMenuPere,
                                                   std::function<void()> AOnClickNews, int APosition) {
    try {
        const int n = DetruireMenusDyn(AMenuPere);
        TInfosDynamiques infos;
        xmlDocPtr cache = TInfosDynamiques::CacheLu();
        if (!cache) return;
        infos.ChargerDepuisXML(cache, TInfosDynamiques::PartieMenus | TInfosDynamiques::PartieMessages);
        int position = APosition < 0 ? -1 : std::max(0, APosition - n);
        auto* news = Inserer(AMenuPere, std::make_unique<TMenuItemDynamique>(),
                             LoadResString(InfosDyn_RS_VoirInformations), position);
        news->OnClick = std::move(AOnClickNews);
        news->Enabled = infos.Messages().CompterMessagesPourCible(ACibles) >= 1;
        if (infos.Menus().CompterMenusPourCible(ACibles) > 0)
            AjouterMenuDynamique(infos.Menus(), AMenuPere, ACibles, position);
    } catch (const Exception&) {
        // A cache that fails to read adds no item: the menus never report.
    }
}

bool TAffichageInfosDynamiques::OuvrirURLMenu(const QString& AURL) {
    const QString u = AURL.trimmed();
    if (!u.startsWith(u"http://", Qt::CaseInsensitive) && !u.startsWith(u"https://", Qt::CaseInsensitive))
        return false;
    return platform::Shell::Open(u);
}

}  // namespace orv
