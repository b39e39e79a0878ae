// The option set of the library switches (OptionsLibrairies): the descriptor of their
// record with the description of each option, and the set that edits and saves them
// under the name "Options Librairies".
#pragma once

#include "foundation/runtime/OptionsLibrairies.h"
#include "foundation/settings/OptionsWrapper.h"

namespace orv {

// The descriptor takes the value names as strings, so renaming a value of TypeOptionAssert also
// needs the matching text changed here by hand.
ORV_ENUMERATION(TypeOptionAssert, "cAssertStd", "cAssertAsmInt3", "cAssertDialogue");

// The descriptions are texts for the person who edits the options, in French, and are kept apart
// from the record. Each is declared once here and attached to its field by an ORV_OPTION line
// further down, so a new option needs both a text and a line in the descriptor of its record.
ORV_RESOURCESTRING(OptionsLibrairies_RS_Debug,
                   u"active le mode de debug (accès aux menus + infos détaillées)");
ORV_RESOURCESTRING(OptionsLibrairies_RS_TraceActif, u"activation des traces");
ORV_RESOURCESTRING(OptionsLibrairies_RS_DebugXi, u"debug des xi");
ORV_RESOURCESTRING(OptionsLibrairies_RS_DecalageNumeros,
                   u"décalage numéros articles des xi (désactivez pour cacher les bugs)");
ORV_RESOURCESTRING(OptionsLibrairies_RS_VerifXiModifie, u"vérification de non validation");
ORV_RESOURCESTRING(OptionsLibrairies_RS_VerifIndexes, u"vérification des indexes");
ORV_RESOURCESTRING(OptionsLibrairies_RS_IgnoreCheckCurrent, u"ignore interdiction usage article \"courant\"");
ORV_RESOURCESTRING(OptionsLibrairies_RS_AsmInt3, u"Point d'arrêt automatique sur assertion fausse");
ORV_RESOURCESTRING(OptionsLibrairies_RS_AffichageTrace,
                   u"Affichage du compte rendu de la lecture et écriture");
ORV_RESOURCESTRING(OptionsLibrairies_RS_VerificationPostLecture, u"Déclenche une vérification postlecture");
ORV_RESOURCESTRING(
    OptionsLibrairies_RS_CoutVerificateurs,
    u"trace dans le journal d'événements du débogueur la durée des vérificateurs les plus coûteux");
ORV_RESOURCESTRING(OptionsLibrairies_RS_Tracer,
                   u"trace dans le journal d'événements du débogueur chaque levée d'un résultat base");
ORV_RESOURCESTRING(
    OptionsLibrairies_RS_TracerPileAppel,
    u"trace dans le journal d'événements du débogueur la pile d'appels après chaque levée d'un "
    u"résultat base");
// The special value belongs to the option's meaning: -1 asks for the complete stack, so the field
// must stay signed and a negative depth must not be taken for an error.
ORV_RESOURCESTRING(OptionsLibrairies_RS_ProfondeurPileAppels,
                   u"Profondeur pile d'appels (-1 pour tracer la pile complète)");
ORV_RESOURCESTRING(OptionsLibrairies_RS_TracesThreadEcoute,
                   u"Active les traces du thread d'écoute du TServeurHttp");
// The unit appears in this text and not in the field's name: the number entered is in kilobytes,
// so code that wants bytes has to multiply it.
ORV_RESOURCESTRING(OptionsLibrairies_RS_TaillePaquetsFlux,
                   u"Taille des \"paquets\" lors de l'envoi de flux (en Ko)");
ORV_RESOURCESTRING(OptionsLibrairies_RS_TraceChargementBase, u"Trace des temps de transfert de flux");
ORV_RESOURCESTRING(OptionsLibrairies_RS_CalculEmpreinteFluxComplet,
                   u"Calcule une empreinte du flux complet côté serveur");

// The sub-records are described before TypeOptionsLibrairies, which takes them in as groups. They
// pass nullptr where that record passes a name, because they are parts of the set and not sets of
// their own.
ORV_RECORD_OPTIONS(TypeOptionsLibrairies::TypeOptionsTrace, nullptr,
                   ORV_OPTION(actif, OptionsLibrairies_RS_TraceActif));
ORV_RECORD_OPTIONS(TypeOptionsLibrairies::TypeOptionsXi, nullptr,
                   ORV_OPTION(debugxi, OptionsLibrairies_RS_DebugXi),
                   ORV_OPTION(decalagenumeros, OptionsLibrairies_RS_DecalageNumeros),
                   ORV_OPTION(verifximodifie, OptionsLibrairies_RS_VerifXiModifie),
                   ORV_OPTION(verifindexes, OptionsLibrairies_RS_VerifIndexes),
                   ORV_OPTION(IgnoreCheckCurrent, OptionsLibrairies_RS_IgnoreCheckCurrent));
ORV_RECORD_OPTIONS(TypeOptionsLibrairies::TypeOptionsAssertions, nullptr,
                   ORV_OPTION(asm_int_3, OptionsLibrairies_RS_AsmInt3));
ORV_RECORD_OPTIONS(TypeOptionsLibrairies::TypeOptionsNetbase, nullptr,
                   ORV_OPTION(affichageTrace, OptionsLibrairies_RS_AffichageTrace),
                   ORV_OPTION(verificationpostlecture, OptionsLibrairies_RS_VerificationPostLecture));
ORV_RECORD_OPTIONS(TypeOptionsLibrairies::TypeOptionsDatabase, nullptr,
                   ORV_OPTION(coutVerificateurs, OptionsLibrairies_RS_CoutVerificateurs));
// Three fields that work together: the first traces each raised result, the second adds the call
// stack after it, and the third bounds the depth of that stack.
ORV_RECORD_OPTIONS(TypeOptionsLibrairies::TypeOptionsResultatbase, nullptr,
                   ORV_OPTION(tracer, OptionsLibrairies_RS_Tracer),
                   ORV_OPTION(tracerpileappel, OptionsLibrairies_RS_TracerPileAppel),
                   ORV_OPTION(profondeurpileappels, OptionsLibrairies_RS_ProfondeurPileAppels));
ORV_RECORD_OPTIONS(TypeOptionsLibrairies::TypeOptionsServeurhttp, nullptr,
                   ORV_OPTION(TracesThreadEcoute, OptionsLibrairies_RS_TracesThreadEcoute));
ORV_RECORD_OPTIONS(TypeOptionsLibrairies::TypeOptionsReseau, nullptr,
                   ORV_OPTION(TaillePaquetsFlux, OptionsLibrairies_RS_TaillePaquetsFlux),
                   ORV_OPTION(TraceChargementBase, OptionsLibrairies_RS_TraceChargementBase));
ORV_RECORD_OPTIONS(TypeOptionsLibrairies::TypeOptionsGestionTransfertFlux, nullptr,
                   ORV_OPTION(CalculEmpreinteFluxComplet, OptionsLibrairies_RS_CalculEmpreinteFluxComplet));
// The outer record ties the set together: debug is its one direct option, and each of the nine
// sub-records above comes in through the field that holds it. A sub-record described above but not
// listed here would not be part of the set. The name is the one the options are saved under, so
// changing it would separate the set from values already saved.
ORV_RECORD_OPTIONS(TypeOptionsLibrairies, u"Options Librairies",
                   ORV_OPTION(debug, OptionsLibrairies_RS_Debug), ORV_GROUPE_OPTIONS(trace),
                   ORV_GROUPE_OPTIONS(xi), ORV_GROUPE_OPTIONS(assertions), ORV_GROUPE_OPTIONS(netbase),
                   ORV_GROUPE_OPTIONS(database), ORV_GROUPE_OPTIONS(resultatbase),
                   ORV_GROUPE_OPTIONS(serveurhttp), ORV_GROUPE_OPTIONS(reseau),
                   ORV_GROUPE_OPTIONS(GestionTransfertFlux));

// Bound to the process-wide OptionsLibrairies, defaults OptionsLibrairiesDefaut.
class TOptionsWrapperLibrairies : public TOptionsWrapperRTTI<TypeOptionsLibrairies> {
public:
    // The global record is passed by address, so the set works on the record that the rest of the
    // process reads and not on a private copy. Two instances of this class therefore share the
    // same values.
    TOptionsWrapperLibrairies() { LierEnregistrementGlobal(&OptionsLibrairies, OptionsLibrairiesDefaut); }
    // Written out as text, so it does not follow a renaming of the class.
    QString ClassName() const override { return QStringLiteral("TOptionsWrapperLibrairies"); }
};

}  // namespace orv
