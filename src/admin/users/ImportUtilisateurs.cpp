/*
 * Creates or updates user accounts from imported rows. InitialiserImport loads the existing users
 * into FConnus, then ValiderTuple handles each row: ChercherOuCreerUtilisateur finds or creates
 * its user, and MettreAJourUtilisateur sends the service only the values that differ. FConnus is
 * updated along with the service, so a later row sees what earlier rows did. A refused CAS
 * identifier is counted apart in the report and doesn't reject the row. The view classes declare
 * the columns offered for mapping and save the text format's options.
 */
#include "admin/users/ImportUtilisateurs.h"

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/planning/OptionsFormatOV.h"
#include "foundation/types/MotDePasse.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/interfaces/ServicesBaseUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "platform/Locale.h"

namespace orv {

namespace {

const QString cEntiteUtilisateurs = QStringLiteral("Utilisateurs");
const QString cEntiteCAS = QStringLiteral("IdCAS");

// Logins and names are indexed and looked up through this same conversion; using another on one
// side would make known users look new.
QString Majuscules(const QString& ATexte) {
    return AnsiUpperCase(ATexte);
}

}  // namespace

QString MasquerMotDePasseImport(const QString& AValeur) {
    // A fixed mask: not even the length of a password is shown.
    return AValeur.isEmpty() ? QString() : QStringLiteral("********");
}

// The users by number, and who holds each login, CAS identifier and upper-cased name.
struct TImportUtilisateurs::TConnus {
    std::map<uint32_t, TypeUtilisateur> Utilisateurs;
    QHash<QString, uint32_t> ParLogin;  // upper-cased clear login
    // Keys keep their case here, unlike logins and names: two CAS identifiers that differ only in
    // case are different.
    QHash<QString, uint32_t> ParCAS;
    // Several users may share a name, so this index keeps them all where the others keep one
    // holder for each key.
    QMultiHash<QString, uint32_t> ParNom;  // upper-cased name

    // Meant for a number not yet recorded: a second call for the same user would list it twice
    // under its name and make it look like its own homonym. If two users share a login, the last
    // one added holds it.
    void Ajouter(uint32_t n, const TypeUtilisateur& u) {
        Utilisateurs[n] = u;
        ParLogin.insert(Majuscules(u.LoginUtilisateur.VersChaine()), n);
        if (!u.IdentifiantCAS.isEmpty()) ParCAS.insert(u.IdentifiantCAS, n);
        ParNom.insert(Majuscules(u.Nom), n);
    }
    void ChangerCAS(uint32_t n, const QString& ACas) {
        TypeUtilisateur& u = Utilisateurs[n];
        // The key is removed only if it still points to this user. If two users were loaded with
        // the same identifier, the index knows the last one, and changing the other must not erase
        // that holder.
        if (!u.IdentifiantCAS.isEmpty() && ParCAS.value(u.IdentifiantCAS) == n)
            ParCAS.remove(u.IdentifiantCAS);
        u.IdentifiantCAS = ACas;
        if (!ACas.isEmpty()) ParCAS.insert(ACas, n);
    }
    // The holder of a CAS identifier; 0 for none.
    uint32_t PorteurCAS(const QString& ACas) const { return ParCAS.value(ACas, 0); }
};

TImportUtilisateurs::TImportUtilisateurs() = default;
TImportUtilisateurs::~TImportUtilisateurs() = default;

void TImportUtilisateurs::SetService(Ref<IServiceUtilisateur> AService) {
    FService = std::move(AService);
}

// Finds the service at first use and keeps it, unless SetService already gave one. With no service
// available it throws, so callers need no null test.
IServiceUtilisateur& TImportUtilisateurs::Service() {
    if (!FService) {
        TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
        FService = GetServiceUtilisateur(base ? base->ProxiesServices() : nullptr);
    }
    if (!FService) throw EExceptionImportExport(QStringLiteral("Service des utilisateurs indisponible"));
    return *FService;
}

void TImportUtilisateurs::DeclarerChamps() {
    // The returned pointer owns the field and goes to the import, while the member keeps a plain
    // pointer through which the row's values are read.
    auto texte = [](const char16_t* ANom, bool AObligatoire, TChampImportString*& AChamp) {
        auto c = std::make_unique<TChampImportString>(QString::fromUtf16(ANom), AObligatoire);
        AChamp = c.get();
        return c;
    };
    auto telephone = [](const char16_t* ANom, TChampImportString*& AChamp) {
        auto c = std::make_unique<TChampImportTelephone>(QString::fromUtf16(ANom), false);
        AChamp = c.get();
        return c;
    };
    // Login and Nom are obligatory inside an optional pair; that pair and CAS form the obligatory
    // group "CASouNOM". ValiderTuple applies the same rule to the values: a CAS identifier, or a
    // name with a login.
    std::vector<std::unique_ptr<TChampImportExport>> idEtNom;
    idEtNom.push_back(texte(u"Login", true, FLogin));
    idEtNom.push_back(texte(u"Nom", true, FNom));
    std::vector<std::unique_ptr<TChampImportExport>> casOuNom;
    casOuNom.push_back(texte(u"CAS", false, FIdCAS));
    casOuNom.push_back(TChampImportExport::CreateComposite<TChampImportComposite>(
        std::move(idEtNom), QStringLiteral("IDetNOM"), false));
    AjouterChamp(TChampImportExport::CreateComposite<TChampImportComposite>(
        std::move(casOuNom), QStringLiteral("CASouNOM"), true));
    AjouterChamp(texte(u"IDLDAP", false, FIdentLDAP));
    AjouterChamp(texte(u"Civ", false, FCiv));
    AjouterChamp(texte(u"Prenom", false, FPreNom));
    AjouterChamp(texte(u"NewCAS", false, FNewCAS));
    AjouterChamp(texte(cChampMotDePasseUtilisateur, false, FPwd));
    AjouterChamp(texte(u"Mail", false, FEmail));
    AjouterChamp(telephone(u"Fixe", FFixe));
    AjouterChamp(telephone(u"Port", FPort));
}

void TImportUtilisateurs::InitialiserImport(TCorrespondanceImport& ACorresp) {
    TImportAvecRapport::InitialiserImport(ACorresp);
    // The CAS entity has error texts in both its creation and its modification slots, so what
    // ValiderTuple adds under it counts failures, not accounts.
    InitialiserTexteRapport({
        {cEntiteUtilisateurs, &ImportUtilisateurs_RS_UnAjoute, &ImportUtilisateurs_RS_Ajoutes,
         &ImportUtilisateurs_RS_UnModifie, &ImportUtilisateurs_RS_Modifies},
        {cEntiteCAS, &ImportUtilisateurs_RS_UneErreurCreationCAS, &ImportUtilisateurs_RS_ErreursCreationCAS,
         &ImportUtilisateurs_RS_UneErreurModifCAS, &ImportUtilisateurs_RS_ErreursModifCAS},
    });
    // A fresh snapshot for each import, so nothing learned in a former run remains. Users that
    // can't be read are left out, and without a user base it stays empty.
    FConnus = std::make_unique<TConnus>();
    if (TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs()) {
        TXiUtilisateur& table = *base->Utilisateurs();
        for (uint32_t n : table.ListeNumeros()) {
            TypeUtilisateur u;
            if (table.EssayerLireArticle(n, &u)) FConnus->Ajouter(n, u);
        }
    }
}

// A field counts only if it is mapped and not empty, so an empty cell never erases a stored value.
// FCorresp is set only while ValiderTuple runs; outside it every field reads as not given.
bool TImportUtilisateurs::Renseigne(const TChampImportString* AChamp) const {
    return AChamp && FCorresp && FCorresp->ChampEstAssocie(AChamp) && !AChamp->Val().isEmpty();
}

QString TImportUtilisateurs::Valeur(const TChampImportString* AChamp) const {
    return Renseigne(AChamp) ? AChamp->Val() : QString();
}

bool TImportUtilisateurs::ValiderTuple(int, TCorrespondanceImport& ACorresp, const TypeHandlerImportExport&) {
    // A dry run accepts the row before any lookup, so it neither creates nor changes an account.
    if (EnSimulation()) return true;
    FCorresp = &ACorresp;
    // Clears FCorresp on every way out, exceptions included, because the mapping belongs to the
    // caller and may not outlive the call.
    struct TOublier {
        TCorrespondanceImport*& C;
        ~TOublier() { C = nullptr; }
    } oublier{FCorresp};
    if (!FConnus) FConnus = std::make_unique<TConnus>();
    const bool nomEtLogin = Renseigne(FNom) && Renseigne(FLogin);
    // A name without a login, or a login without a name, isn't enough unless the row also gives a
    // CAS identifier.
    if (!nomEtLogin && !Renseigne(FIdCAS)) return false;
    bool cree = false;
    const uint32_t n = ChercherOuCreerUtilisateur(Valeur(FNom), Valeur(FLogin), cree);
    if (n == 0) return false;
    if (cree) AjouterCreationEntite(cEntiteUtilisateurs, true);
    bool modifie = false, conflit = false;
    const bool ok = MettreAJourUtilisateur(n, modifie, conflit);
    // A new account counts only as created, even though the update that follows usually fills more
    // of its fields.
    if (ok && !cree && modifie) AjouterModificationEntite(cEntiteUtilisateurs, true);
    // The conflict goes to the slot that fits the row, creation or modification, and the row
    // itself is still accepted.
    if (ok && conflit) {
        if (cree)
            AjouterCreationEntite(cEntiteCAS, false);
        else
            AjouterModificationEntite(cEntiteCAS, false);
    }
    return ok;
}

// Tries the login, then the CAS identifier, then the name, and creates an account only if all
// three fail. Returns 0 when the row can't be tied to a user.
uint32_t TImportUtilisateurs::ChercherOuCreerUtilisateur(const QString& ANom, const QString& ALogin,
                                                         bool& ACree) {
    ACree = false;
    if (!FConnus) FConnus = std::make_unique<TConnus>();
    const QString nom = Majuscules(ANom);
    const QString prenom = Majuscules(Valeur(FPreNom));
    uint32_t n = 0;
    // Safe form: a login names one account, whatever the row's other columns say, so a row
    // that gives one is matched by it first.
    if (!ALogin.isEmpty()) {
        // The login passes through TypeLoginCrypte and back so that it is compared in the form
        // Ajouter indexed.
        TypeLoginCrypte l;
        l.DepuisChaine(ALogin);
        n = FConnus->ParLogin.value(Majuscules(l.VersChaine()), 0);
    }
    if (n == 0 && Renseigne(FIdCAS)) {
        n = FConnus->PorteurCAS(Valeur(FIdCAS));
        if (n) {
            const TypeUtilisateur& u = FConnus->Utilisateurs[n];
            // The CAS holder is dropped if the row's name contradicts it, or its first name when a
            // name is given too. A row with DURAND and the identifier of DUPONT goes on to the
            // search by name.
            if (!nom.isEmpty() && Majuscules(u.Nom) != nom)
                n = 0;
            else if (!nom.isEmpty() && !prenom.isEmpty() && Majuscules(u.Prenom) != prenom)
                n = 0;
        }
    }
    if (n == 0 && !nom.isEmpty()) {
        const QList<uint32_t> homonymes = FConnus->ParNom.values(nom);
        // With a first name, only a homonym who also bears it is taken; if none does, n stays 0
        // and a row with a login can create the account. Without one, the name must belong to a
        // single user.
        if (!prenom.isEmpty()) {
            for (uint32_t h : homonymes)
                if (Majuscules(FConnus->Utilisateurs[h].Prenom) == prenom) n = h;
        } else if (homonymes.size() > 1) {
            // Safe form: a name that fits several users without a login to choose between
            // them is refused, never taken as the first homonym's row.
            return 0;
        } else if (homonymes.size() == 1) {
            n = homonymes.front();
        }
    }
    // Creation needs both a name and a login, so a row with only an unknown CAS identifier ends
    // with 0.
    if (n == 0 && !nom.isEmpty() && !ALogin.isEmpty()) {
        TypeLoginCrypte l;
        l.DepuisChaine(ALogin);
        uint32_t cree = 0;
        Service().Creer(QString(), ANom, Valeur(FPreNom), l, GU_Standard, cree);
        // The number stays 0 if the service made no account, and nothing is then recorded.
        if (cree) {
            ACree = true;
            Service().ModifierAdminPotentiel(cree, false);
            TypeUtilisateur u;
            u.GenreUtilisateur = GU_Standard;
            u.Nom = ANom;
            u.Prenom = Valeur(FPreNom);
            u.LoginUtilisateur = l;
            // Recorded at once, so a second row with the same login updates this account instead
            // of creating it again. The fields left empty in u are those MettreAJourUtilisateur
            // still has to send.
            FConnus->Ajouter(cree, u);
            n = cree;
        }
    }
    return n;
}

bool TImportUtilisateurs::MettreAJourUtilisateur(uint32_t AUtilisateur, bool& AModifie, bool& ACasEnConflit) {
    AModifie = false;
    ACasEnConflit = false;
    if (!FConnus) return false;
    const auto it = FConnus->Utilisateurs.find(AUtilisateur);
    if (it == FConnus->Utilisateurs.end()) return false;
    // A reference into FConnus: writing to u keeps the snapshot in step with the service.
    TypeUtilisateur& u = it->second;
    IServiceUtilisateur& s = Service();
    // The service is called before the copy changes, so if it throws, the snapshot keeps the old
    // value and the field isn't marked as modified.
    const auto changer = [&](const TChampImportString* AChamp, QString& AValeurUtilisateur, auto AAppel) {
        if (!Renseigne(AChamp) || AChamp->Val() == AValeurUtilisateur) return;
        AAppel(AChamp->Val());
        AValeurUtilisateur = AChamp->Val();
        AModifie = true;
    };
    changer(FCiv, u.Civilite, [&](const QString& v) { s.ModifierCivilite(AUtilisateur, v); });
    changer(FPreNom, u.Prenom, [&](const QString& v) { s.ModifierPrenom(AUtilisateur, v); });
    try {
        const QString casActuel = u.IdentifiantCAS;
        // NewCAS may replace an identifier, but not take one that another user holds. The old one
        // is cleared before the new one is set.
        if (Renseigne(FNewCAS) && FNewCAS->Val() != casActuel) {
            const uint32_t porteur = FConnus->PorteurCAS(FNewCAS->Val());
            if (porteur != 0 && porteur != AUtilisateur) {
                ACasEnConflit = true;
            } else {
                if (!casActuel.isEmpty()) s.ModifierIdentifiantCAS(AUtilisateur, QString());
                s.ModifierIdentifiantCAS(AUtilisateur, FNewCAS->Val());
                FConnus->ChangerCAS(AUtilisateur, FNewCAS->Val());
                AModifie = true;
            }
        } else if (!Renseigne(FNewCAS) && Renseigne(FIdCAS) && casActuel.isEmpty()) {
            const uint32_t porteur = FConnus->PorteurCAS(FIdCAS->Val());
            if (porteur != 0 && porteur != AUtilisateur) {
                ACasEnConflit = true;
            } else {
                s.ModifierIdentifiantCAS(AUtilisateur, FIdCAS->Val());
                FConnus->ChangerCAS(AUtilisateur, FIdCAS->Val());
                AModifie = true;
            }
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory isn't a CAS conflict and must not be counted as one by the handler
        // below.
        throw;
    } catch (...) {
        // Any failure to set the CAS identifier is the conflict the report counts; the
        // row's other fields go on.
        ACasEnConflit = true;
    }
    changer(FIdentLDAP, u.IdentifiantLDAP,
            [&](const QString& v) { s.ModifierIdentifiantLDAP(AUtilisateur, v); });
    if (Renseigne(FPwd) && FPwd->Val() != u.MotDePasse.GetValeur()) {
        // The stored password is upper-case: one given in lower case is always sent.
        TypeMotDePasseCrypte mdp;
        // Handled outside changer because the account holds the password in its own type, not as
        // plain text.
        mdp.SetValeur(FPwd->Val());
        s.ModifierMotDePasse(AUtilisateur, mdp);
        u.MotDePasse = mdp;
        AModifie = true;
    }
    changer(FEmail, u.Email, [&](const QString& v) { s.ModifierEmail(AUtilisateur, v); });
    changer(FFixe, u.NumTelephoneFixe, [&](const QString& v) { s.ModifierTelephoneFixe(AUtilisateur, v); });
    changer(FPort, u.NumTelephonePortable,
            [&](const QString& v) { s.ModifierTelephonePortable(AUtilisateur, v); });
    return true;
}

// --- TViewImportBaseUtilisateurs ---

void TViewImportBaseUtilisateurs::DeclarerTables() {
    // Apart from the password's, which DeclarerChamps takes from a constant, these column names
    // are spelled as they are there; keep both lists in step. The function at the end builds the
    // import that handles the table.
    DeclarerTable(QStringLiteral("Users"), LoadResString(ImportUtilisateurs_RS_Utilisateurs), QString(),
                  std::vector<TypeViewImportExportPRS>{
                      {QStringLiteral("IDLDAP"), &ImportUtilisateurs_RS_IdentifiantLDAP, 255},
                      {QStringLiteral("Civ"), &ImportUtilisateurs_RS_Civilite, 255},
                      {QStringLiteral("Nom"), &ImportUtilisateurs_RS_Nom, 255},
                      {QStringLiteral("Prenom"), &ImportUtilisateurs_RS_Prenom, 255},
                      {QStringLiteral("CAS"), &ImportUtilisateurs_RS_IdentifiantCAS, 80},
                      {QStringLiteral("NewCAS"), &ImportUtilisateurs_RS_NouvelIdentifiantCAS, 80},
                      {QStringLiteral("Login"), &ImportUtilisateurs_RS_Login, 255},
                      {QStringLiteral("Pwd"), &ImportUtilisateurs_RS_MotDePasse, 255},
                      {QStringLiteral("Mail"), &ImportUtilisateurs_RS_Email, 255},
                      {QStringLiteral("Fixe"), &ImportUtilisateurs_RS_Fixe, 20},
                      {QStringLiteral("Port"), &ImportUtilisateurs_RS_Portable, 20},
                  },
                  [] { return std::unique_ptr<TImportExport>(TImportExport::Creer<TImportUtilisateurs>()); });
}

// Null when the current table isn't a user import, so the result must be tested before use.
TImportUtilisateurs* TViewImportBaseUtilisateurs::ImportUtilisateurs() const {
    return dynamic_cast<TImportUtilisateurs*>(Table());
}

// --- TViewImportSimulationUtilisateurs ---

TViewImportSimulationUtilisateurs::TViewImportSimulationUtilisateurs()
    : TViewImportSimulation(tsiTexteAvecSeparateur) {
    // Installed at construction so that LireOptions and EcrireOptions have format options to work
    // on.
    SetOptionsFormat(std::make_unique<TOptionsFormatImportOV>());
}

void TViewImportSimulationUtilisateurs::LireOptions(TProprietes& AProprietes) {
    TViewImportSimulation::LireOptions(AProprietes);
    // The format's options come from the same property group as the parent's, and are read after
    // them.
    if (OptionsFormat()) OptionsFormat()->LireOptions(AProprietes);
}

void TViewImportSimulationUtilisateurs::EcrireOptions(TProprietes& AProprietes) {
    TViewImportSimulation::EcrireOptions(AProprietes);
    if (OptionsFormat()) OptionsFormat()->EcrireOptions(AProprietes);
}

}  // namespace orv
