/*
 * Switches the program's language by reading a resource module from a file and making it the
 * resource source of the registered code modules. A load takes the file name from Config.lng or
 * the caller, refreshes the file from the update address if there is one, parses it into a data
 * module, asks the registered objects for consent, attaches the module and then tells those
 * objects. The module registry, the cached Config.lng and the list of objects are process-wide
 * state shared by these steps. A data module's handle has one owner at a time: first the loader,
 * then the code module it is attached to.
 */
#include "foundation/application/ChangementDeLangue.h"

#include <QRegularExpression>
#include <map>
#include <memory>
#include <optional>

#include "foundation/application/ClientHttp.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Empreintes.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/FluxTexte.h"
#include "foundation/runtime/Traces.h"
#include "platform/CodePage.h"
#include "platform/Fichiers.h"
#include "platform/FluxFichier.h"
#include "platform/Locale.h"

namespace orv {

// The texts below carry their own spaces because they are joined directly to names: "Mise à jour
// de " + name + " depuis " + address.
ORV_RESOURCESTRING(ChangementDeLangue_RS_Chargement, u"Chargement de ");
ORV_RESOURCESTRING(ChangementDeLangue_RS_MiseAJourDe, u"Mise à jour de ");
ORV_RESOURCESTRING(ChangementDeLangue_RS_Depuis, u" depuis ");
ORV_RESOURCESTRING(ChangementDeLangue_RS_MD5OK, u" MD5 OK, pas de MAJ");
ORV_RESOURCESTRING(ChangementDeLangue_RS_MD5Invalide, u" MD5 invalide, mise à jour nécessaire");
ORV_RESOURCESTRING(ChangementDeLangue_RS_EstAJour, u" est à jour");
ORV_RESOURCESTRING(ChangementDeLangue_RS_EchecMiseAJour, u"Échec de la mise à jour de ");

namespace {

// ---- Data modules and code modules ------------------------------------------------

constexpr qint64 TailleMaxModule = 64 * 1024 * 1024;  // in bytes

struct Module {
    bool code = false;                   // a code module (never freed as data)
    TypeHandleModule ressources = 0;     // code module: its resource handle
    QHash<QString, QByteArray> contenu;  // resources by upper-case name
};

struct Registre {
    // Handles only count up from here and are not reused, so 0 can stand for "no module" and a
    // freed handle does not come to mean another module.
    TypeHandleModule suivant = 0x1000;
    std::map<TypeHandleModule, Module> modules;
    std::vector<TypeHandleModule> ordreCode;  // code modules in registration order
    TypeHandleModule principal = 0;

    // The main module takes the first handle, 0x1000, and points to itself: a code module whose
    // resource handle equals its own uses its own resources. The next module gets 0x1001.
    Registre() {
        principal = suivant++;
        modules[principal] = Module{true, principal, {}};
        ordreCode.push_back(principal);
    }
};

// The process-wide states below are never destroyed: finalisers that run at program
// end (the dictionary's, say) still reach them.
Registre& Modules() {
    static Registre* r = new Registre;
    return *r;
}

// Upper-cases the keys, as LireRessource looks names up in upper case; names that differ only in
// case end up as one entry.
QHash<QString, QByteArray> ParNomMajuscule(QHash<QString, QByteArray> ressources) {
    QHash<QString, QByteArray> r;
    for (auto it = ressources.begin(); it != ressources.end(); ++it) r.insert(it.key().toUpper(), it.value());
    return r;
}

// Splits a module file into its resources; false when it is not a module.
bool AnalyserModule(QByteArray octets, QHash<QString, QByteArray>& ressources) {
    if (octets.startsWith("\xEF\xBB\xBF")) octets.remove(0, 3);
    qsizetype finLigne = octets.indexOf('\n');
    if (finLigne < 0) finLigne = octets.size();
    QByteArray premiere = octets.left(finLigne);
    if (premiere.endsWith('\r')) premiere.chop(1);
    if (premiere != TModulesDeRessources::Signature) return false;

    // The marker includes the line feed before it, so a header counts only at the start of a line.
    // The search starts at the line feed ending the signature line, so a header on the second line
    // is found too.
    static const QByteArray marque = "\n#RESSOURCE ";
    qsizetype p = octets.indexOf(marque, finLigne);
    while (p >= 0) {
        qsizetype debutNom = p + marque.size();
        qsizetype finEnTete = octets.indexOf('\n', debutNom);
        if (finEnTete < 0) finEnTete = octets.size();
        const QString nom = QString::fromUtf8(octets.mid(debutNom, finEnTete - debutNom)).trimmed().toUpper();
        const qsizetype suivante = octets.indexOf(marque, finEnTete);
        qsizetype fin = suivante < 0 ? octets.size() : suivante;
        // The line break before the next header is not content: with "xyz\r\n#RESSOURCE B", fin
        // stands on the line feed, steps back over the carriage return, and the resource is "xyz".
        // The last resource keeps all its bytes to the end of the file, a final line break
        // included.
        if (suivante >= 0 && fin > finEnTete && octets[fin - 1] == '\r') --fin;
        // A header directly followed by another gives fin - debut = -1; the qMax below turns that
        // into an empty resource, where mid with a negative length would return the rest of the
        // file. The qMin covers a header that ends the file without a line feed.
        const qsizetype debut = qMin(finEnTete + 1, octets.size());
        // When a name occurs twice, its first content is kept.
        if (!ressources.contains(nom))
            ressources.insert(nom, octets.mid(debut, qMax<qsizetype>(0, fin - debut)));
        p = suivante;
    }
    return true;
}

// ---- Config.lng -------------------------------------------------------------------

struct EtatConfig {
    std::optional<QString> dossier;  // set by DefinirDossierModules
    std::optional<QString> texte;    // read once, empty when missing
};

EtatConfig& Config() {
    static EtatConfig* e = new EtatConfig;
    return *e;
}

// Reads the file at the first call only; a missing or unreadable file is remembered as empty text.
// The reference returned holds until DefinirDossierModules resets the cache.
const QString& TexteConfigLng() {
    EtatConfig& e = Config();
    if (!e.texte) {
        QByteArray octets;
        int erreur = 0;
        QString texte;
        if (platform::SystemeFichiers::Courant().LireTout(
                TChangementDeLangue::DossierModules() + QStringLiteral("Config.lng"), octets, erreur))
            texte = NormaliserSautsDeLigne(DepuisAnsi(octets));
        e.texte = texte;
    }
    return *e.texte;
}

// The key is found only after a line break, so not on the very first line of the file. Without a
// closing line break the length is -1, which makes mid take all that remains. An empty answer
// means that no update is tried.
QString CheminMiseAJour() {
    static const QString marque = QStringLiteral("\r\nCheminMiseAJour=");
    const QString& texte = TexteConfigLng();
    const qsizetype p = texte.indexOf(marque);
    if (p < 0) return {};
    const qsizetype debut = p + marque.size();
    const qsizetype fin = texte.indexOf(QStringLiteral("\r\n"), debut);
    return texte.mid(debut, fin < 0 ? -1 : fin - debut);
}

// The address as traced: without the user name and password it may carry.
QString SansIdentifiants(const QString& adresse) {
    // Takes everything after the scheme up to the last @ that comes before a slash, question mark
    // or hash; an @ further on, in the path, is left alone.
    static const QRegularExpression infosUtilisateur(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*://)[^/?#]*@"));
    QString r = adresse;
    return r.replace(infosUtilisateur, QStringLiteral("\\1"));
}

// ---- Registered objects --------------------------------------------------------------

std::unique_ptr<TListeNotifiables>& ListeNotifiables() {
    static auto* liste = new std::unique_ptr<TListeNotifiables>;
    return *liste;
}

// The process's list, made on demand; dropped at the end of the operation that leaves
// it empty.
class AccesListe {
public:
    AccesListe() {
        if (!ListeNotifiables()) ListeNotifiables() = std::make_unique<TListeNotifiables>();
    }
    ~AccesListe() {
        // Accesses can nest, when an object unregisters while a load is running: the inner access
        // may already have dropped the list, hence the null test in the outer one.
        if (ListeNotifiables() && ListeNotifiables()->EstVide()) ListeNotifiables().reset();
    }
    TListeNotifiables* operator->() const { return ListeNotifiables().get(); }
};

}  // namespace

// ---- TModulesDeRessources ---------------------------------------------------------------

TypeHandleModule TModulesDeRessources::ChargerCommeDonnees(const QString& ANomFichier) {
    platform::FluxFichier f(TPath::VersDisque(ANomFichier));
    if (!f.Ouvrir(QIODevice::ReadOnly) || f.size() > TailleMaxModule) return 0;
    // One byte more than the limit is asked for, so a file that grew after the size test is still
    // noticed and refused.
    const QByteArray octets = f.read(TailleMaxModule + 1);
    Module m;
    if (octets.size() > TailleMaxModule || !AnalyserModule(octets, m.contenu)) return 0;
    Registre& r = Modules();
    const TypeHandleModule h = r.suivant++;
    r.modules.emplace(h, std::move(m));
    return h;
}

// Frees data modules only: an unknown handle or a code module's handle is left alone and answers
// false.
bool TModulesDeRessources::Liberer(TypeHandleModule AHandle) {
    Registre& r = Modules();
    auto it = r.modules.find(AHandle);
    if (it == r.modules.end() || it->second.code) return false;
    r.modules.erase(it);
    return true;
}

int TModulesDeRessources::NombreCharges() {
    const Registre& r = Modules();
    // Holds because ordreCode lists exactly the code modules present in the map: 3 modules of
    // which 1 is code leave 2 data modules.
    return int(r.modules.size() - r.ordreCode.size());
}

// The case of the name does not matter, and AOctets is left untouched when the answer is false.
bool TModulesDeRessources::LireRessource(TypeHandleModule AHandle, const QString& ANom, QByteArray& AOctets) {
    const Registre& r = Modules();
    auto it = r.modules.find(AHandle);
    if (it == r.modules.end()) return false;
    auto res = it->second.contenu.constFind(ANom.toUpper());
    if (res == it->second.contenu.cend()) return false;
    AOctets = *res;
    return true;
}

// ---- TModulesDeCode -------------------------------------------------------------------

TypeHandleModule TModulesDeCode::ModulePrincipal() {
    return Modules().principal;
}

TypeHandleModule TModulesDeCode::Enregistrer(QHash<QString, QByteArray> ARessourcesPropres) {
    Registre& r = Modules();
    const TypeHandleModule h = r.suivant++;
    r.modules[h] = Module{true, h, ParNomMajuscule(std::move(ARessourcesPropres))};
    r.ordreCode.push_back(h);
    return h;
}

// The main module cannot be removed; unknown handles and data modules are ignored.
void TModulesDeCode::Desenregistrer(TypeHandleModule AInstance) {
    Registre& r = Modules();
    auto it = r.modules.find(AInstance);
    if (AInstance == r.principal || it == r.modules.end() || !it->second.code) return;
    // Pointing the module back to itself first frees the data module attached to it, which would
    // otherwise stay in the registry without an owner.
    DefinirHandleRessources(AInstance, AInstance);
    r.modules.erase(AInstance);
    std::erase(r.ordreCode, AInstance);
}

void TModulesDeCode::DefinirRessourcesPropres(TypeHandleModule AInstance,
                                              QHash<QString, QByteArray> ARessources) {
    auto it = Modules().modules.find(AInstance);
    if (it != Modules().modules.end() && it->second.code)
        it->second.contenu = ParNomMajuscule(std::move(ARessources));
}

std::vector<TypeModuleCode> TModulesDeCode::Liste() {
    std::vector<TypeModuleCode> liste;
    // Returns a snapshot in registration order, main module first, so a caller may change the
    // handles while going through it.
    for (TypeHandleModule h : Modules().ordreCode) liste.push_back({h, Modules().modules[h].ressources});
    return liste;
}

TypeHandleModule TModulesDeCode::HandleRessources(TypeHandleModule AInstance) {
    auto it = Modules().modules.find(AInstance);
    return it != Modules().modules.end() && it->second.code ? it->second.ressources : 0;
}

// The code module owns the data module attached to it, so replacing 0x1001 by 0x1002 frees 0x1001.
// Nothing is freed when the old handle is the module's own or when the same handle is set again.
// Two code modules must therefore not share a data module: the first to change would free it under
// the other.
void TModulesDeCode::DefinirHandleRessources(TypeHandleModule AInstance, TypeHandleModule AHandle) {
    auto it = Modules().modules.find(AInstance);
    if (it == Modules().modules.end() || !it->second.code) return;
    const TypeHandleModule ancien = std::exchange(it->second.ressources, AHandle);
    if (ancien != 0 && ancien != AInstance && ancien != AHandle) TModulesDeRessources::Liberer(ancien);
}

// ---- TModuleDeRessources --------------------------------------------------------------

TModuleDeRessources::TModuleDeRessources(const QString& ANomFichier, TCustomTraceur* ATraceur)
    : FNomFichier(ANomFichier), FTraceur(ATraceur) {}

TModuleDeRessources::~TModuleDeRessources() {
    // Non-zero only while the handle has not been given away, for instance when a registered
    // object refused the change.
    if (FDernierHandle != 0) TModulesDeRessources::Liberer(FDernierHandle);
}

// Loads the file on demand and keeps the handle for later calls. When the caller becomes the
// owner, the handle is forgotten here, so the next call reads the file again and makes a separate
// data module. Answers 0 when the file cannot be loaded, and the next call tries again.
TypeHandleModule TModuleDeRessources::Handle(bool AAppelantProprietaire) {
    if (FDernierHandle == 0) FDernierHandle = TModulesDeRessources::ChargerCommeDonnees(FNomFichier);
    const TypeHandleModule h = FDernierHandle;
    if (AAppelantProprietaire) FDernierHandle = 0;
    return h;
}

void TModuleDeRessources::AttacherATousLesModules() {
    // Each code module needs a data module of its own: with two of them, the first takes the
    // handle already loaded and the second makes Handle read the file once more.
    for (const TypeModuleCode& m : TModulesDeCode::Liste())
        TModulesDeCode::DefinirHandleRessources(m.Instance, Handle(true));
    // Traced once attached: the lookup of this text may build the dictionary, which
    // must then read the new module, not the one being replaced.
    if (FTraceur) FTraceur->TracerChaine(LoadResString(ChangementDeLangue_RS_Chargement) + FNomFichier);
}

// Answers true when the local file already matches the server's digest or has just been replaced.
// A reply other than 200 raises nothing here and leaves the answer false.
bool TModuleDeRessources::Telecharger(const QString& AAdresse, const QString& ANom) {
    TypeUrlDecomposee url;
    url.DecomposerUrl(AAdresse);
    TClientHttp client(url.NomServeur, url.PortIp);
    const QString enTetes = url.AutentificationBasique();
    bool aJour = false;
    const QString disque = TPath::VersDisque(FNomFichier);

    QString empreinteServie;  // the digest the server announces for its module
    if (TFile::Exists(disque)) {
        QByteArray local;
        int erreur = 0;
        TypeEmpreinteMD5 empreinte{};
        // A file that exists but cannot be read still has its digest requested, to check the
        // download against; lu then keeps the zeroed local digest from being compared.
        const bool lu = platform::SystemeFichiers::Courant().LireTout(disque, local, erreur);
        if (lu) EmpreinteMD5Octets(local, empreinte);
        TRequeteHttp requete(client, QStringLiteral("GET"), url.ParamUrl + QStringLiteral(".md5"), url.Https);
        requete.Executer({}, enTetes);
        if (requete.StatutReponse() == u"200") {
            empreinteServie = DepuisAnsi(requete.FReponse).trimmed();
            aJour = lu && empreinteServie.compare(EmpreinteMD5VersHexa(empreinte), Qt::CaseInsensitive) == 0;
        }
        TracerChaine(FTraceur, ANom + LoadResString(aJour ? ChangementDeLangue_RS_MD5OK
                                                          : ChangementDeLangue_RS_MD5Invalide));
    }

    if (!aJour) {
        TRequeteHttp requete(client, QStringLiteral("GET"), url.ParamUrl, url.Https);
        requete.Executer({}, enTetes);
        if (requete.StatutReponse() == u"200") {
            // Only a whole module, matching the digest served with it, replaces the old
            // file, and only once it is completely written beside it.
            QHash<QString, QByteArray> ressources;
            TypeEmpreinteMD5 recu{};
            EmpreinteMD5Octets(requete.FReponse, recu);
            const bool valide =
                AnalyserModule(requete.FReponse, ressources) &&
                (empreinteServie.isEmpty() ||
                 empreinteServie.compare(EmpreinteMD5VersHexa(recu), Qt::CaseInsensitive) == 0);
            if (valide) {
                int erreur = 0;
                // A failed write leaves aJour false, so the caller traces it as a failed update.
                aJour = platform::SystemeFichiers::Courant().EcrireEnRemplacant(
                    disque, requete.FReponse.constData(), requete.FReponse.size(), 0666, erreur);
            }
        }
    }

    return aJour;
}

bool TModuleDeRessources::MettreAJourDepuis(const QString& ACheminMiseAJour) {
    const QString nom = TPath::NomFichier(FNomFichier);
    // The two parts are joined as they are, so the update path has to end with its own separator.
    const QString adresse = ACheminMiseAJour + nom;
    TracerChaine(FTraceur, LoadResString(ChangementDeLangue_RS_MiseAJourDe) + nom +
                               LoadResString(ChangementDeLangue_RS_Depuis) + SansIdentifiants(adresse));

    bool aJour = false;
    try {
        aJour = Telecharger(adresse, nom);
    } catch (...) {
        TracerChaine(FTraceur, LoadResString(ChangementDeLangue_RS_EchecMiseAJour) + nom);
        // Traced here, then passed on: ChargerModuleDeRessources decides that a failed update does
        // not stop the load.
        throw;
    }
    TracerChaine(FTraceur, aJour ? nom + LoadResString(ChangementDeLangue_RS_EstAJour)
                                 : LoadResString(ChangementDeLangue_RS_EchecMiseAJour) + nom);
    return aJour;
}

// ---- TListeNotifiables ------------------------------------------------------------------

bool TListeNotifiables::Enregistrer(INotifiableChangementDeLangue* ANotifiable) {
    if (!ANotifiable) return false;
    // Duplicates are not filtered: an object registered twice is asked and told twice, and has to
    // be unregistered twice, since Desenregistrer removes one entry per call.
    FListe.emplace_back(ANotifiable);
    return true;
}

bool TListeNotifiables::Desenregistrer(INotifiableChangementDeLangue* ANotifiable) {
    for (auto it = FListe.begin(); it != FListe.end(); ++it) {
        if (it->get() == ANotifiable) {
            FListe.erase(it);
            return true;
        }
    }
    return false;
}

bool TListeNotifiables::ChargerModuleDeRessources(const QString& AFichierRessources,
                                                  const QString& ACheminMiseAJour, TCustomTraceur* ATraceur) {
    auto module = std::make_unique<TModuleDeRessources>(AFichierRessources, ATraceur);
    if (!ACheminMiseAJour.isEmpty()) {
        try {
            module->MettreAJourDepuis(ACheminMiseAJour);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // The load goes on with whatever file is present.
        }
    }
    // The handle stays with the local module object, so leaving early, on a refusal or an
    // exception, frees it through the destructor. A file that cannot be loaded ends here, before
    // any object is asked.
    const TypeHandleModule h = module->Handle(false);
    if (h == 0) return false;

    // A copy: an object may register or unregister while it is asked or told.
    const std::vector<Ref<INotifiableChangementDeLangue>> notifiables = FListe;
    // From here on only local variables are used: an object that unregisters in its callback can
    // empty the list, and the nested AccesListe then deletes this very TListeNotifiables.
    for (const auto& n : notifiables) {
        // One refusal cancels the change with the current resources still attached; objects that
        // had already agreed get no further call.
        if (!n->AvantChangementDeLangue(h)) return false;
    }
    // Must come before the second round, so that objects reloading their texts in
    // ApresChangementDeLangue read the new module. Handle h stays valid there, as it now belongs
    // to the first code module.
    module->AttacherATousLesModules();
    for (const auto& n : notifiables) n->ApresChangementDeLangue(h);
    return true;
}

// ---- TChangementDeLangue ----------------------------------------------------------------

bool TChangementDeLangue::EnregistrerNotifiable(INotifiableChangementDeLangue* ANotifiable) {
    // The temporary AccesListe lives until the end of the full expression, so the list exists
    // throughout the call and is dropped after it if empty.
    return AccesListe()->Enregistrer(ANotifiable);
}

bool TChangementDeLangue::DesenregistrerNotifiable(INotifiableChangementDeLangue* ANotifiable) {
    return AccesListe()->Desenregistrer(ANotifiable);
}

bool TChangementDeLangue::MenuChangementDeLangueAutorise() {
    return TexteConfigLng().contains(QStringLiteral("\r\nMenuChangementDeLangue=Visible"));
}

bool TChangementDeLangue::ChargerModuleDeRessources(const QString& AFichierRessources,
                                                    TCustomTraceur* ATraceur) {
    return AccesListe()->ChargerModuleDeRessources(AFichierRessources, CheminMiseAJour(), ATraceur);
}

bool TChangementDeLangue::ChargerModuleDeRessources(uint32_t ALocale, TCustomTraceur* ATraceur) {
    const QString nom = NomModulePourLaLocale(ALocale, true);
    // An empty name means that Config.lng is missing or empty: the answer is then false, without
    // an exception.
    return !nom.isEmpty() && ChargerModuleDeRessources(nom, ATraceur);
}

// The order of the lines in Config.lng decides, not how precise the key is. If the locale yields
// fr and FR, the keys accepted are fr-FR, fr and Defaut, and a usable Defaut line placed above the
// fr-FR line is the one chosen.
QString TChangementDeLangue::NomModulePourLaLocale(uint32_t ALocale, bool AAvecVerifPresenceDll) {
    const QString& texte = TexteConfigLng();
    if (texte.isEmpty()) return {};

    QString langue, pays;
    // For locale 0 both names stay empty, which leaves Defaut as the only key.
    if (ALocale != 0) NomsIsoLocale(ALocale, langue, pays);
    const QString cles[] = {langue.isEmpty() ? QString() : langue + u'-' + pays, langue,
                            QStringLiteral("Defaut")};
    const QString dossier = DossierModules();
    // With an update address a missing file is still a valid choice, since the load will try to
    // fetch it.
    const bool telechargeable = !CheminMiseAJour().isEmpty();

    for (QStringView ligne : QStringView(texte).split(u"\r\n")) {
        const qsizetype egal = ligne.indexOf(u'=');
        if (egal < 0) continue;
        const QStringView cle = ligne.left(egal);
        // Empty keys are skipped, otherwise a line starting with "=" would match whenever the
        // locale has no language name.
        if (std::none_of(std::begin(cles), std::end(cles),
                         [&](const QString& c) { return !c.isEmpty() && c == cle; }))
            continue;
        // A name from the file stays inside the modules folder.
        const QString candidat = TPath::MakeConfine(dossier, ligne.mid(egal + 1));
        if (candidat.isEmpty()) continue;
        if (!AAvecVerifPresenceDll || TFile::Exists(candidat) || telechargeable) return candidat;
    }
    // Reached only when Config.lng has text but no line gives a usable module.
    throw Exception(ChangementDeLangue_RS_ConfigIncorrect);
}

QString TChangementDeLangue::DossierModules() {
    const EtatConfig& e = Config();
    return e.dossier ? *e.dossier : DossierApplication();
}

void TChangementDeLangue::DefinirDossierModules(const QString& ADossier) {
    EtatConfig& e = Config();
    if (ADossier.isEmpty())
        e.dossier.reset();
    else
        e.dossier = ADossier.endsWith(u'/') ? ADossier : ADossier + u'/';
    // Drops the cached text so that the next lookup reads Config.lng from the new folder; setting
    // the same folder again therefore also forces a fresh read.
    e.texte.reset();
}

}  // namespace orv
