/*
 * Runs one automatic iCal export for one kind of resource and journals how it went. The public
 * entry point calls Executer, which returns an empty string for success or a reason for failure,
 * and turns that into the journal entry and the caller's message. Executer finds the served base,
 * checks the schedule, loads the content options from the settings tree, confines the folder,
 * collects the resource numbers and hands them to the exporter. The settings tree holds one
 * sub-tree per kind, under the key CleExportAutoIcal gives, and the options class reads and writes
 * such a sub-tree.
 */
#include "exchange/auto/ExportIcalAutomatique.h"

#include <set>

#include "exchange/files/ModeFichiersExport.h"
#include "exchange/text/UtilitaireXML.h"
#include "foundation/application/JournauxEvenements.h"
#include "foundation/runtime/Chemins.h"
#include "model/parameters/ParametresTaches.h"
#include "model/planning/Eleve.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "platform/Fichiers.h"

namespace orv {

// The key names a sub-tree of the saved settings file, so changing a string here makes settings
// already saved under the old one unreachable. Executer takes the empty result as its signal to
// refuse the kind.
QString CleExportAutoIcal(TypeGenreRessourceGrilleImp AGenre) {
    using I = TypeGenreRessourceGrilleImp;
    switch (AGenre) {
        case I::ProfesseurImp:
            return u"ImpEnseignantAutoIcal"_qs;
        case I::ClasseImp:
            return u"ImpDiplomeAutoIcal"_qs;
        case I::SalleImp:
            return u"ImpSalleAutoIcal"_qs;
        case I::EleveImp:
            return u"ImpEtudiantAutoIcal"_qs;
        default:
            return {};
    }
}

// --- options

void TOptionsCibleICALOV::EcrireProps(TProprietes& AProprietes) const {
    AProprietes.Affecter(u"GestionFuseauHoraire"_qs, FGestionFuseauHoraire);
    AProprietes.Affecter(u"IgnorerCalendrierVide"_qs, FIgnorerCalendrierVide);
    // The sub-tree has to exist before the next step, which dereferences what Get returns, and Get
    // is given a null default.
    if (!AProprietes.ProprieteExiste(u"RenduCours"_qs))
        AProprietes.Affecter(u"RenduCours"_qs, std::make_unique<TProprietes>());
    FRenduCours.EcrireProps(*AProprietes.Get(u"RenduCours"_qs, static_cast<TProprietes*>(nullptr)));
    // AffecterSet takes an address and a size in bytes, so the filter is copied into a 16-bit
    // local; the size 2 must stay the same as in LireProps.
    const uint16_t filtre = FFiltreCours;
    AProprietes.AffecterSet(u"FiltreCours"_qs, &filtre, 2);
    if (!AProprietes.ProprieteExiste(u"RenduEvenement"_qs))
        AProprietes.Affecter(u"RenduEvenement"_qs, std::make_unique<TProprietes>());
    FRenduEvenement.EcrireProps(*AProprietes.Get(u"RenduEvenement"_qs, static_cast<TProprietes*>(nullptr)));
}

void TOptionsCibleICALOV::LireProps(const TProprietes& AProprietes) {
    // The current value is passed as the default, so an absent key changes nothing.
    FGestionFuseauHoraire = AProprietes.Get(u"GestionFuseauHoraire"_qs, FGestionFuseauHoraire);
    FIgnorerCalendrierVide = AProprietes.Get(u"IgnorerCalendrierVide"_qs, FIgnorerCalendrierVide);
    if (const TProprietes* p = AProprietes.Get(u"RenduCours"_qs, static_cast<TProprietes*>(nullptr)))
        FRenduCours.LireProps(*p);
    // Unlike the other options, the filter is reset first, so an object read a second time does
    // not carry over its earlier filter when the key is absent.
    FFiltreCours = FiltreDe(impAvecClassePourClasse);
    uint16_t filtre = FFiltreCours;
    if (AProprietes.GetSet(u"FiltreCours"_qs, &filtre, 2)) FFiltreCours = filtre;
    if (const TProprietes* p = AProprietes.Get(u"RenduEvenement"_qs, static_cast<TProprietes*>(nullptr)))
        FRenduEvenement.LireProps(*p);
}

// --- settings file

std::unique_ptr<TProprietes> ChargerParametresExportIcal(const QString& AFichier) {
    auto arbre = std::make_unique<TProprietes>();
    // ChargerXML's result converts to true on an error, hence the test without a negation.
    TDocumentXml document;
    // A missing or unreadable file leaves the defaults: its error is dropped.
    if (TUtilitaireXML::ChargerXML(AFichier, document) || !document) return arbre;
    xmlNodePtr racine = xmlDocGetRootElement(document.get());
    // The root may be null in a document without elements, so it is tested before its name is
    // read.
    if (racine && QString::fromUtf8(reinterpret_cast<const char*>(racine->name)) == cRacineExportIcal)
        TSauvegardeurXML::LireXML(*arbre, racine);
    return arbre;
}

bool EnregistrerParametresExportIcal(const TProprietes& AProprietes, const QString& AFichier) {
    TDocumentXml document(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    if (!document) return false;
    // Makes libxml2 write standalone="yes" in the XML declaration.
    document->standalone = 1;
    xmlNodePtr racine = TUtilitaireXML::InitialiserEnteteFichierExport(document.get(), cRacineExportIcal,
                                                                       u"1.0"_qs, u"UTF-8"_qs);
    TSauvegardeurXML::EcrireXML(AProprietes, racine);
    xmlChar* texte = nullptr;
    int taille = 0;
    // libxml2 allocates this buffer and the caller must release it with xmlFree; the bytes are
    // copied into the QByteArray first, so no later return can leak it.
    xmlDocDumpFormatMemoryEnc(document.get(), &texte, &taille, "UTF-8", 1);
    if (!texte) return false;
    const QByteArray octets(reinterpret_cast<const char*>(texte), taille);
    xmlFree(texte);
    int erreur = 0;
    // The order matters: the folder is created first, and if that fails the && skips the write and
    // the result is false.
    return TDirectory::CreateDirectory(TPath::Dossier(AFichier)) &&
           platform::SystemeFichiers::Courant().EcrireEnRemplacant(
               AFichier, octets.constData(), octets.size(), cModeFichiersExport, erreur);
}

// --- the run

TExportICALAutomatiqueOV::TExportICALAutomatiqueOV(TypeBaseServie ABase) : FBase(std::move(ABase)) {}

QString TExportICALAutomatiqueOV::ExporterICALAutomatique(TypeGenreRessourceGrilleImp AGenre,
                                                          TypeFrequenceImportExport ADeclencheur,
                                                          bool AForcer) {
    // An empty reason means success: the entry gets the information priority and the caller gets
    // an empty string. Otherwise the same full message, prefix and reason, goes to both the
    // journal and the caller.
    const auto journaliser = [&](const QString& ARaison) {
        const QString message = ARaison.isEmpty()
                                    ? LoadResString(ExportIcalAutomatique_RS_Succes)
                                    : Format(LoadResString(ExportIcalAutomatique_RS_EchecRaison), {ARaison});
        if (const Ref<IJournauxEvenements> journaux = GetJournauxEvenements())
            journaux->AjouterEvenement(u"Export"_qs,
                                       LoadResString(ARaison.isEmpty() ? PrioriteInfo : PrioriteErreur),
                                       LoadResString(ExportIcalAutomatique_RS_Titre), message, 1);
        return ARaison.isEmpty() ? QString() : message;
    };
    QString raison;
    try {
        raison = Executer(AGenre, ADeclencheur, AForcer);
    } catch (const std::bad_alloc&) {
        // Passed on without a journal entry, since composing one would need memory too.
        throw;
    } catch (const Exception& e) {
        // Journaled as a failure with its text, then passed on to the caller.
        journaliser(e.Message());
        throw;
    } catch (...) {
        // The exception's type is unknown and offers no text, so the entry carries the general
        // failure wording as its reason.
        journaliser(LoadResString(ExportIcalAutomatique_RS_Echec));
        throw;
    }
    return journaliser(raison);
}

QString TExportICALAutomatiqueOV::Executer(TypeGenreRessourceGrilleImp AGenre,
                                           TypeFrequenceImportExport ADeclencheur, bool AForcer) {
    using F = TypeFrequenceImportExport;
    const QString cle = CleExportAutoIcal(AGenre);
    if (cle.isEmpty()) return LoadResString(ExportIcalAutomatique_RS_GenreNonExporte);
    QString cheminBase;
    TBaseXiOV* base = FBase ? FBase(cheminBase) : nullptr;
    if (!base) return LoadResString(ExportIcalAutomatique_RS_SansPlanning);
    TParametresTaches* taches = base->ObjetRequis<TParametresTaches>();
    // Must come before the settings are loaded, because their file name is derived from this path.
    if (cheminBase.isEmpty()) cheminBase = taches->CheminFichierBase();
    const TParametresExportAutoICAL p = taches->GetExportAutoICAL(AGenre);
    // AForcer skips the whole schedule test. Without it, an active export set to FE_HeureFixe and
    // triggered by FE_IntervalleRegulier stops here with a reason, as does any frequency other
    // than these two, even when it equals the trigger.
    if (!AForcer && (!p.Actif || p.Frequence != ADeclencheur ||
                     (p.Frequence != F::FE_HeureFixe && p.Frequence != F::FE_IntervalleRegulier)))
        return LoadResString(ExportIcalAutomatique_RS_NonProgramme);

    std::unique_ptr<TProprietes> arbre =
        ChargerParametresExportIcal(NomFichierExportAutoIcal(cheminBase, false));
    // Guarantees that the Get below finds a sub-tree to dereference. The addition stays in memory,
    // as this run does not save the tree; the options then keep their defaults.
    if (!arbre->ProprieteExiste(cle)) arbre->Affecter(cle, std::make_unique<TProprietes>());
    TOptionsCibleICALOV options;
    try {
        options.LireProps(*arbre->Get(cle, static_cast<TProprietes*>(nullptr)));
    } catch (const EExceptionPropriete&) {
        // A property of the wrong type: the options keep what was read before it.
    }

    // The folder is checked again here: the task parameters may come from a client.
    if (p.Repertoire.trimmed().isEmpty()) return LoadResString(ExportIcalAutomatique_RS_SansRepertoire);
    // An empty result means the folder was refused; the message then quotes the folder as it was
    // configured.
    const QString repertoire = taches->RepertoireConfine(p.Repertoire);
    if (repertoire.isEmpty())
        return Format(LoadResString(ExportIcalAutomatique_RS_RepertoireRefuse), {p.Repertoire});
    TExportIcalOV exportation(*base, cMasqueDomaine, options.FRenduEvenement, options.FRenduCours, repertoire,
                              false, options.FGestionFuseauHoraire, options.FIgnorerCalendrierVide);
    exportation.Horloge = Horloge;
    exportation.Fuseau = Fuseau;
    // Cancelled courses follow the filter's member, which the options' box sets.
    exportation.FAvecCoursAnnules = (options.FFiltreCours & FiltreDe(impAvecCoursAnnules)) != 0;
    // The exporter calls this with a folder and a file name. It captures the task parameters by
    // pointer, so they must outlive the export.
    exportation.Confiner = [taches](const QString& ARepertoire, const QString& ANom) {
        return taches->FichierConfine(ARepertoire, ANom);
    };
    // The set keeps the numbers unique and ascending, which fixes the order in which the exporter
    // receives them.
    std::set<uint32_t> numeros;
    // Students are held in their own table and are all taken; the other kinds share the resource
    // table and are picked out by their Genre.
    if (AGenre == TypeGenreRessourceGrilleImp::EleveImp) {
        exportation.FEstEleve = true;
        for (uint32_t n : base->ObjetRequis<TXiEleve>()->Numeros()) numeros.insert(n);
    } else {
        const TypeGenreRessource genre = GenreImpToGenreRessource(AGenre);
        auto* ressources = base->ObjetRequis<TXiRessource>();
        for (uint32_t n : ressources->Numeros())
            if (ressources->GetPointeurArticleExistant(n)->Genre == genre) numeros.insert(n);
    }
    // Tested before the exporter is started, so a kind without resources is reported as a failure
    // and not as an empty success.
    if (numeros.empty()) return LoadResString(ExportIcalAutomatique_RS_SansRessource);
    // A run whose export answers false (its folder could not be made) is a failure.
    if (!exportation.GenererICALTableauRessource({numeros.begin(), numeros.end()}, options.FFiltreCours,
                                                 p.NomFichierAvecUID, p.NomFichierAvecCleUnique))
        return Format(LoadResString(ExportIcalAutomatique_RS_RepertoireNonCree), {repertoire});
    return {};
}

}  // namespace orv
