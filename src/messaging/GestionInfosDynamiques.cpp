/*
 * Fetches the information feed into a cache file and shows its messages in a modal window or
 * through menu entries. A download hands its answer to a callback that refreshes the cache, and
 * the display calls read only that file, so showing news never waits for the network. What may
 * still pop up depends on a flag and a scrambled login list held in memory, while the messages a
 * user has ticked as read are recorded in the cache itself. Windows and menus are reached through
 * one installed view pointer, which may be null. With the status at 0, neither a download nor a
 * menu build starts.
 */
#include "messaging/GestionInfosDynamiques.h"

#include <algorithm>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Empreintes.h"
#include "foundation/runtime/MessageSimple.h"
#include "foundation/settings/RegistreParametres.h"

namespace orv {

using namespace Qt::StringLiterals;

namespace {

const QString cSeparateurLogins = u"\r\n"_s;

IVueInfosDynamiques* g_vue = nullptr;  // the window layer's, when it installed one

QString LoginsVus(const QByteArray& ACrypte) {
    return ACrypte.isEmpty() ? QString()
                             : DecrypterTamponEnChaine(ACrypte.constData(), size_t(ACrypte.size()));
}

// Turns the hexadecimal key of the connected user back into the clear login, the form in which the
// seen list holds its entries.
QString LoginClair(const QString& ACle) {
    TypeLoginCrypte l;
    l.DepuisHexa(ACle);  // raises "Valeur héxadécimale incorrecte" without a user
    return l.VersChaine();
}

}  // namespace

void InstallerVueInfosDynamiques(IVueInfosDynamiques* AVue) {
    g_vue = AVue;
}

IVueInfosDynamiques* VueInfosDynamiques() {
    return g_vue;
}

// ---- State ---------------------------------------------------------------------------

TEtatInfosDynamiques::TEtatInfosDynamiques() = default;

// While a download runs the answer is false even if an older cache file exists, so no window or
// menu is built from it in the meantime.
bool TEtatInfosDynamiques::InformationsDisponibles() const {
    return !Thread && TFile::Exists(TInfosDynamiques::GetNomFichierCache());
}

// Clearing both menu flags lets the next ConstruireMenus rebuild for the new audience; an
// unchanged user returns early so that finished menus stay as they are. The seen flag and list are
// kept, so a user who comes back during the run is still known.
void TEtatInfosDynamiques::NotificationUtilisateurChange(TypeEnsCibleInfosDyn ATypeUsers,
                                                         const TypeLoginCrypte& ALogin) {
    const QString cle = ALogin.VersHexa();
    if (ATypeUsers == FCibles && cle == FLoginUserConnecte) return;
    FMenusBaseNonChargee = false;
    FMenusBaseChargee = false;
    FLoginUserConnecte = cle;
    FCibles = ATypeUsers;
}

// APriorites is changed for the caller, who then displays what is left: {1, 2} becomes {2} once
// the flag shared by 1 and 3 is set.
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
    // Without priority 2 the login is never decoded, so 1 and 3 can be answered with nobody
    // connected.
    if (!APriorites.count(2)) return resultat;
    const QString liste = LoginsVus(FMessagesPrioritairesVusParCrypte);
    const QString login = LoginClair(FLoginUserConnecte);
    // Framing both sides with the separator compares whole logins: "ANN" is not found in a list
    // that holds only "ANNE".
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
    // The stored list has no separator at either end; the searches add them.
    liste = liste.isEmpty() ? login : liste + cSeparateurLogins + login;
    // Two bytes per UTF-16 unit plus four, and at least 16: 5 characters give 14, raised to 16,
    // and 10 characters give 24.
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
    // The test address is used only when the session enables it, it is not blank and the question
    // is confirmed; otherwise url stays empty.
    if (LireValeurSession(u"infosdynserviceweb.urltestactive"_s) == u"1" && !test.isEmpty() &&
        MessageSimple(true, LoadResString(InfosDyn_RS_QuestionUrlTest) + test, QString(), MS_Question,
                      MS_BoutonsOuiNon) == 6)
        url = test;
    // The answer is stored here, on the main thread, once the thread has posted it; the
    // destructor sets Termine first, so `this` is alive whenever this runs.
    FEtat->Thread = TThreadInfosDynamiques::Lancer(ADemande, url, [this](const QString& AReponse) {
        // Released first, so that the cache counts as available again and a new download may start
        // from OnRecuperationTerminee.
        FEtat->Thread.reset();
        if (!AReponse.isEmpty()) {
            try {
                TInfosDynamiques::MettreAJourCache(AReponse);
            } catch (const Exception&) {
                // An answer that does not read leaves the former cache: the feed never reports.
            }
        }
        // Called for an empty or unreadable answer too, so whoever waits for the end is always
        // told.
        if (OnRecuperationTerminee) OnRecuperationTerminee();
    });
}

std::unique_ptr<IHTMLAffichable> TGestionInfosDynamiques::CreerFiche() {
    return g_vue ? g_vue->CreerFiche() : nullptr;
}

// FFiche doubles as a guard: the modal window keeps handling events, and a call arriving
// meanwhile, from a menu click for instance, returns at once. Empty APriorites asks for everything
// meant for the audience.
void TGestionInfosDynamiques::AfficherInformations(const std::vector<int32_t>& APriorites,
                                                   bool AForceAffichage) {
    if (!FEtat->InformationsDisponibles() || FFiche) return;
    TypeEnsemblePriorites priorites(APriorites.begin(), APriorites.end());
    try {
        std::unique_ptr<IHTMLAffichable> fiche;
        if (priorites.empty()) {
            fiche = CreerFiche();
            if (!fiche) return;  // no window layer: nobody to show it to
            FFiche = fiche.get();
            TAffichageInfosDynamiques::AfficheNewsStd(FEtat->FCibles, *fiche, priorites, QString(),
                                                      AForceAffichage);
        } else if (FEtat->IlYaDesMessagesAAfficher(priorites)) {
            fiche = CreerFiche();
            // Nobody can see them: they are not marked seen.
            if (!fiche) return;
            FFiche = fiche.get();
            TAffichageInfosDynamiques::AfficheNewsStd(FEtat->FCibles, *fiche, priorites,
                                                      FEtat->FLoginUserConnecte, AForceAffichage);
            // Marked only after the display has returned: an exception there skips this line and
            // the messages remain due.
            FEtat->MarquerLesMessagesPrioritairesVus(priorites);
        }
    } catch (const Exception&) {
        // No user for priority 2, a window that failed: the news is not shown, as designed.
    }
    FFiche = nullptr;
}

void TGestionInfosDynamiques::ConstruireMenus(TMenuItem* AMenuAncre, bool ABaseChargee, bool ADetruire) {
    // No menu without the window layer.
    if (!g_vue || !AMenuAncre) return;
    // Each of the two menu situations has its own flag, and the reference makes the code below
    // update the right one. The flag changes only when the view reports success, so a failed build
    // is tried again at the next call.
    bool& fait = ABaseChargee ? FEtat->FMenusBaseChargee : FEtat->FMenusBaseNonChargee;
    if (ADetruire) {
        if (g_vue->DetruireMenus(AMenuAncre)) fait = false;
        return;
    }
    if (FStatut == 0 || !FEtat->InformationsDisponibles() || fait) return;
    // The click handler holds a Ref instead of a bare this, for as long as the view keeps the
    // handler.
    Ref<IGestionInfosDynamiques> garde(this);
    if (g_vue->ConstruireMenus(AMenuAncre, FEtat->FCibles,
                               [garde] { garde->AfficherInformations({}, true); }))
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
    // An empty login together with empty priorities stays empty, which turns off both reading and
    // writing of the read marks below.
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
    // A forced display opens the window even when there is no message to show.
    if (!AForceAffichage && html.isEmpty()) return;
    // One arg call with three values substitutes in a single pass, so a "%1" inside the news text
    // is left alone.
    AHTMLAffichable.ChargerContenuHTML(u"<HTML><STYLE>%1 %2</STYLE><BODY>%3</BODY></HTML>"_s.arg(
        infos.FeuilleDeStyle().HTML(), AHTMLAffichable.StyleBarresDefilement(), html));
    AHTMLAffichable.SetCaseMessagesLusVisible(!APriorites.empty());
    AHTMLAffichable.AfficherModal();
    // Read marks are written only when the box is ticked, a login is known and at least one
    // message was listed.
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

}  // namespace orv
